// One note of an FB-01 voice, rendered the way the FB-01's YM2164 would play
// it: the chip just reset, the voice's registers written, key-on at the
// first sample and key-off after the note's on time. Samples are the chip's
// own 16-bit numbers in the DAC's format, unscaled: one carrier at full
// level peaks near -12 dBFS.
#pragma once

#include <cstdint>
#include <vector>

#include "fb01/voice.h"
#include "fm/sample_rates.h"

namespace talvex::fm {

constexpr double kMaxNoteSeconds = 60.0;

// The caller keeps the fields in range (note 0-127, velocity 1-127, times
// 0-60 s); values outside are clamped into it.
struct Note {
    int midiNote = 60;
    int velocity = 127;
    double onSeconds = 1.0;       // key-on to key-off
    double releaseSeconds = 1.0;  // rendered after key-off
};

// round(on x 62,500) + round(release x 62,500) samples at the chip's rate;
// key-off takes effect at sample round(on x 62,500).
std::vector<std::int16_t> renderChipRate(const fb01::Voice& voice, const Note& note);

// The note at kChipRate or at kCdRate (resampled); any other rate gives no
// samples.
std::vector<std::int16_t> render(const fb01::Voice& voice, const Note& note, int rate);

}  // namespace talvex::fm
