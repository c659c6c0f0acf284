// From the chip's 62,500 Hz to 44,100 Hz: a windowed-sinc interpolator
// (Kaiser window, beta 9, 48 input samples either side, cutoff 20 kHz), so
// that the chip's content above 22 kHz does not fold back into the audible
// band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvex::fm {

// floor(n x 44,100 / 62,500) samples for n in; sample k is the input at
// position k x 62,500 / 44,100, rounded and clipped to 16 bits. The input is
// taken as silent before its first sample and after its last.
std::vector<std::int16_t> resampleTo44100(const std::vector<std::int16_t>& chipRate);

// How many samples resampleTo44100 makes of `chipSamples`.
std::size_t resampledLength(std::size_t chipSamples);

}  // namespace talvex::fm
