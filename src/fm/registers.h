// The YM2164's register addresses, as far as one channel's sound needs them.
#pragma once

#include <cstdint>

namespace talvex::fm::reg {

constexpr std::uint8_t kTest = 0x01;   // bit 1 holds the LFO at 0
constexpr std::uint8_t kKeyOn = 0x08;  // bits 6-3 operators, bits 2-0 channel
constexpr std::uint8_t kNoise = 0x0F;
constexpr std::uint8_t kLfoFrequency = 0x18;
constexpr std::uint8_t kModulationDepth = 0x19;  // bit 7: 0 AMD, 1 PMD; bits 6-0 depth
constexpr std::uint8_t kLfoWave = 0x1B;          // bits 1-0
// Per channel (+ channel 0-7):
constexpr std::uint8_t kRouting = 0x20;      // bits 7-6 outputs, 5-3 feedback, 2-0 algorithm
constexpr std::uint8_t kKeyCode = 0x28;      // bits 6-4 block, 3-0 note nibble
constexpr std::uint8_t kKeyFraction = 0x30;  // bits 7-2
constexpr std::uint8_t kSensitivity = 0x38;  // bits 6-4 PMS, 1-0 AMS
// Per operator (+ slot offset + channel):
constexpr std::uint8_t kDetuneMultiple = 0x40;  // bits 6-4 DT1, 3-0 MUL
constexpr std::uint8_t kTotalLevel = 0x60;      // bits 6-0
constexpr std::uint8_t kAttack = 0x80;          // bits 7-6 KS, 4-0 AR
constexpr std::uint8_t kDecay1 = 0xA0;          // bit 7 AM enable, 4-0 D1R
constexpr std::uint8_t kDecay2 = 0xC0;          // bits 7-6 DT2, 4-0 D2R
constexpr std::uint8_t kRelease = 0xE0;         // bits 7-4 SL, 3-0 RR

constexpr int kKeyOnShift = 3;  // key-on bit 3 + k is operator k (chain order)
constexpr std::uint8_t kBothOutputs = 0xC0;

// Register slot of operators O1-O4: the addresses run M1, M2, C1, C2, the
// chains O1 = M1, O2 = C1, O3 = M2, O4 = C2.
constexpr std::uint8_t kSlotOffsets[4] = {0x00, 0x10, 0x08, 0x18};

}  // namespace talvex::fm::reg
