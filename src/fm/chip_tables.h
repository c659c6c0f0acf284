// The YM2164's fixed tables: log-sine and exponent for the operator output,
// block-7 phase increments and DT1 offsets for the phase generator.
#pragma once

#include <array>
#include <cstdint>

namespace talvex::fm {

constexpr int kTableSize = 256;                                        // entries of the log-sine and exponent tables
constexpr int kKeyFractions = 64;                                      // key fraction steps per semitone
constexpr int kPositionsPerOctave = 12;                                // semitone positions of a block
constexpr int kOctavePositions = kPositionsPerOctave * kKeyFractions;  // 768
constexpr int kKeyCode5Count = 32;                                     // block x 4 + top two bits of the note nibble

// Quarter-wave log-sine: L(i) = round(-log2(sin((i + 0.5) pi / 512)) x 256),
// an attenuation in 1/256 of a factor of two.
const std::array<std::uint16_t, kTableSize>& logSineTable();

// Exponent: E(j) = round((2^(j / 256) - 1) x 1024), which turns an
// attenuation back into a level.
const std::array<std::uint16_t, kTableSize>& exponentTable();

// The phase increment of block 7 at position 0-767 (semitone x 64 + key
// fraction), in 2^-20 of a sine cycle per sample.
int blockSevenIncrement(int position);

// The DT1 offset, in phase-increment units, for a 5-bit key code (0-31) and
// DT1 magnitude 0-3; the caller applies the sign.
int detune1Offset(int keyCode5, int magnitude);

}  // namespace talvex::fm
