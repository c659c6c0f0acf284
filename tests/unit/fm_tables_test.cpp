// The chip's tables and number formats against the values and formulas of
// the chip's description.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "fm/chip.h"
#include "fm/chip_tables.h"
#include "fm/phase_increment.h"
#include "fm/voice_registers.h"

namespace {

namespace fm = talvex::fm;
constexpr double kPi = 3.14159265358979323846;

TEST(FmTables, LogSineIsTheRoundedLogOfTheQuarterWave) {
    const auto& table = fm::logSineTable();
    for (int i = 0; i < 256; ++i) {
        const double expected = std::round(-std::log2(std::sin((i + 0.5) * kPi / 512)) * 256);
        ASSERT_EQ(table[i], expected) << "entry " << i;
    }
    EXPECT_EQ(table[0], 2137);  // the quietest step of the quarter wave
    EXPECT_EQ(table[255], 0);   // the crest
}

TEST(FmTables, ExponentGivesTheOperatorItsFullLevelOf8168) {
    const auto& table = fm::exponentTable();
    for (int j = 0; j < 256; ++j) {
        ASSERT_EQ(table[j], std::round((std::exp2(j / 256.0) - 1) * 1024)) << "entry " << j;
    }
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ((1024 + table[255]) * 4, 8168);  // attenuation 0
}

fm::PhaseSettings atKeyCode(int keyCode, int keyFraction = 0) {
    fm::PhaseSettings s;
    s.keyCode = keyCode;
    s.keyFraction = keyFraction;
    return s;
}

TEST(FmPhaseIncrement, Block7MatchesTheChipTable) {
    struct Case {
        int keyCode, keyFraction;
        std::uint32_t increment;
    };
    const Case cases[] = {
        {0x70, 0, 41568},  // position 0
        {0x70, 8, 41568 + 32 * 9},
        {0x76, 32, 55488 + 32 * 51},  // nibble 6 = position 5
        {0x7A, 0, 65984},             // nibble 10 = position 8
        {0x7C, 63, 69920 + 32 * 126},
        {0x7E, 63, 78464 + 32 * 141},  // the top of the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fm::phaseIncrement(atKeyCode(c.keyCode, c.keyFraction)), c.increment)
            << std::hex << c.keyCode << std::dec << " KF " << c.keyFraction;
    }
}

TEST(FmPhaseIncrement, TheTableIsEqualTemperedWithinItsStatedCents) {
    // Each entry lies 2.5 cents below to 0.2 cents above the equal-tempered
    // value at the 3.58 MHz reference rate, and the table rises throughout.
    std::uint32_t previous = 0;
    for (int e = 0; e < 768; ++e) {
        const int nibble = e / 64 + e / 64 / 3;  // positions 0-11 as nibbles
        const std::uint32_t increment = fm::phaseIncrement(atKeyCode(0x70 | nibble, e % 64));
        const double tempered = 440 * std::exp2((e / 64.0 - 8) / 12) * 8 * (1 << 20) / 55930.4;
        const double cents = 1200 * std::log2(increment / tempered);
        ASSERT_GE(cents, -2.55) << "position " << e;
        ASSERT_LE(cents, 0.25) << "position " << e;
        ASSERT_GT(increment, previous) << "position " << e;
        previous = increment;
    }
}

TEST(FmPhaseIncrement, LowerBlocksHalveThePhaseStepPerOctave) {
    EXPECT_EQ(fm::phaseIncrement(atKeyCode(0x48)), 58784u >> 3);  // MIDI 69: 437.98 Hz
    EXPECT_EQ(fm::phaseIncrement(atKeyCode(0x08)), 58784u >> 7);
}

TEST(FmPhaseIncrement, Detune1AddsOrSubtractsItsOffsetByKeyCode) {
    struct Case {
        int keyCode, detune1;
        int offset;
    };
    const Case cases[] = {
        {0x7E, 3, 22}, {0x7E, 7, -22}, {0x7E, 1, 8},  // kc5 31
        {0x40, 2, 5},  {0x40, 6, -5},                 // kc5 16
        {0x45, 3, 8},                                 // kc5 17
        {0x00, 1, 0},  {0x00, 3, 2},                  // kc5 0
        {0x4A, 0, 0},  {0x4A, 4, 0},                  // magnitude 0 either sign
    };
    for (const Case& c : cases) {
        fm::PhaseSettings plain = atKeyCode(c.keyCode);
        fm::PhaseSettings detuned = plain;
        detuned.detune1 = c.detune1;
        EXPECT_EQ(static_cast<int>(fm::phaseIncrement(detuned)) - static_cast<int>(fm::phaseIncrement(plain)), c.offset)
            << std::hex << c.keyCode << std::dec << " DT1 " << c.detune1;
    }
}

TEST(FmPhaseIncrement, MultipleZeroHalvesAndDetune2CarriesIntoTheNextBlock) {
    fm::PhaseSettings s = atKeyCode(0x7A);
    s.multiple = 0;
    EXPECT_EQ(fm::phaseIncrement(s), 65984u / 2);
    s.multiple = 15;
    EXPECT_EQ(fm::phaseIncrement(s), 65984u * 15);

    // Nibble 14 (position 11) + 608 steps of DT2 = 1312: block 5, position 544
    // = 8 x 64 + 32.
    fm::PhaseSettings carried = atKeyCode(0x4E);
    carried.detune2 = 3;
    EXPECT_EQ(fm::phaseIncrement(carried), (65984u + 32 * 60) >> 2);
}

TEST(FmKeyCode, MidiNotesMapOntoTheChipsCodesTwoSemitonesUp) {
    struct Case {
        int note, transpose;
        int keyCode;
    };
    const Case cases[] = {
        {60, 0, 0x3C},  {69, 0, 0x48},    // the stated examples
        {15, 0, 0x00},  {110, 0, 0x7E},   // the ends of the FB-01's range
        {48, 12, 0x3C}, {72, -12, 0x3C},  // the voice's transpose
        {14, 0, 0x0E},  {3, 0, 0x00},     // below the range: up by octaves
        {111, 0, 0x70}, {127, 0, 0x75},   // above: down by octaves
        {0, -24, 0x0C}, {100, 24, 0x71},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fm::keyCode(c.note, c.transpose), c.keyCode) << c.note << " " << c.transpose;
    }
}

TEST(FmDac, LargerSamplesLoseLowBits) {
    struct Case {
        int in, out;
    };
    const Case cases[] = {
        {511, 511},     {-512, -512},   {513, 512},       {-513, -514},   {1027, 1024},
        {2055, 2048},   {4111, 4096},   {8168, 8160},     {-8168, -8176},  // one carrier's peaks
        {16415, 16384}, {32767, 32704}, {-32768, -32768}, {-1, -1},       {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(fm::dacFormat(c.in), c.out) << c.in;
}

}  // namespace
