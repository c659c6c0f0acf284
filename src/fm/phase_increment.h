// The phase generator's step: how far an operator's phase accumulator moves
// each sample, from the channel's key code and the operator's detunes and
// multiple.
#pragma once

#include <cstdint>

namespace talvex::fm {

// The phase accumulator's bits 10-19 are the 10-bit sine index, so one unit
// of increment is 2^-20 of a sine cycle per sample.
constexpr int kPhaseFractionBits = 10;
constexpr int kPhaseIndexBits = 10;

struct PhaseSettings {
    int keyCode = 0;      // register 0x28: block in bits 6-4, note nibble in bits 3-0
    int keyFraction = 0;  // register 0x30 bits 7-2: 0-63, in 1/64 semitone
    int pitchOffset = 0;  // LFO pitch modulation, in 1/64 semitone, signed
    int detune1 = 0;      // register 0x40 bits 6-4: magnitude in bits 1-0, bit 2 negates
    int multiple = 1;     // register 0x40 bits 3-0: 0 is one half
    int detune2 = 0;      // register 0xC0 bits 7-6
};

std::uint32_t phaseIncrement(const PhaseSettings& settings);

// The 5-bit key code that picks DT1 offsets and key scaling of rates.
constexpr int keyCode5(int keyCode) { return (keyCode >> 2) & 31; }

}  // namespace talvex::fm
