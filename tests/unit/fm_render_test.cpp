// Whole notes: the length, level and pitch of a rendered voice, the note
// range and the velocity convention.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fm/render.h"
#include "fm_test_voice.h"

namespace {

namespace fm = talvex::fm;

const talvex::fb01::Voice kSine = fmtest::makeVoice(fmtest::sineVoice());

TEST(FmRender, OneCarrierPeaksAtFullLevelInTheDacFormat) {
    // An operator peaks at +-8168; the DAC keeps 10 bits of mantissa, so
    // 8168 shows as 8160 and -8168 as -8176.
    const std::vector<std::int16_t> s = fm::renderChipRate(kSine, {69, 127, 0.5, 0.0});
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 8160);
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -8176);
}

TEST(FmRender, Midi69SoundsAt437_99Hz) {
    // 7.8 cents flat of 440 Hz: the chip's A is clocked for 3.58 MHz.
    const std::vector<std::int16_t> s = fm::renderChipRate(kSine, {69, 127, 1.0, 0.0});
    EXPECT_NEAR(fmtest::zeroCrossingFrequency(s, 1000, s.size(), fm::kChipRate), 437.99, 0.05);
}

TEST(FmRender, NotesSoundAtTheirKeyCodesPhaseIncrement) {
    // The note (after transpose, and moved by octaves into 15-110) picks a
    // block and position; the pitch is the block-7 increment of that
    // position, shifted right by 7 - block, in 2^-20 cycles a sample.
    struct Case {
        int note, transpose;
        int increment;
    };
    const Case cases[] = {
        {81, 0, 58784 >> 2},   {57, 0, 58784 >> 4}, {60, 0, 69920 >> 4}, {69, 12, 58784 >> 2},
        {69, -24, 58784 >> 5}, {110, 0, 78464},     {111, 0, 41568},  // 111 plays as 99
        {15, 0, 41568 >> 7},   {14, 0, 78464 >> 7},                   // 14 plays as 26
    };
    for (const Case& c : cases) {
        fmtest::VoiceFields f = fmtest::sineVoice();
        f.transpose = c.transpose;
        const std::vector<std::int16_t> s = fm::renderChipRate(fmtest::makeVoice(f), {c.note, 127, 0.5, 0.0});
        const double hz = c.increment * double{fm::kChipRate} / (1 << 20);
        EXPECT_NEAR(fmtest::zeroCrossingFrequency(s, 1000, s.size(), fm::kChipRate), hz, hz * 2e-4)
            << c.note << " " << c.transpose;
    }
}

TEST(FmRender, LengthIsTheRoundedOnAndReleaseTimes) {
    struct Case {
        double on, release;
        std::size_t samples;
    };
    const Case cases[] = {
        {1.0, 1.0, 125000},     {0.0, 0.0, 0},
        {0.0, 0.5, 31250},      {0.00001, 0.00001, 2},  // 0.625 samples each, rounded up
        {0.000007, 0.5, 31250},                         // 0.4375, rounded down
        {60.0, 60.0, 7500000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fm::renderChipRate(kSine, {69, 127, c.on, c.release}).size(), c.samples)
            << c.on << " + " << c.release;
    }
}

TEST(FmRender, NoTimeOnIsASilentNote) { EXPECT_TRUE(fmtest::silent(fm::renderChipRate(kSine, {69, 127, 0.0, 0.2}))); }

TEST(FmRender, VelocityLowersTheLevelBySensitivity) {
    // Sensitivity 7 at velocity 64: 13 TL steps, 9.75 dB. Velocity 127 or
    // sensitivity 0: no change.
    fmtest::VoiceFields f = fmtest::sineVoice();
    f.blocks[3].velocitySensitivity = 7;
    const talvex::fb01::Voice sensitive = fmtest::makeVoice(f);
    const std::vector<std::int16_t> loud = fm::renderChipRate(kSine, {69, 127, 0.1, 0.0});
    const std::vector<std::int16_t> soft = fm::renderChipRate(sensitive, {69, 64, 0.1, 0.0});
    EXPECT_NEAR(fmtest::decibels(double(fmtest::peak(loud, 0, loud.size())) / fmtest::peak(soft, 0, soft.size())), 9.75,
                0.1);
    EXPECT_EQ(fm::renderChipRate(sensitive, {69, 127, 0.1, 0.0}), loud);
    EXPECT_EQ(fm::renderChipRate(kSine, {69, 1, 0.1, 0.0}), loud);
}

TEST(FmRender, VoiceOutputBitsDoNotSilenceTheAudition) {
    talvex::fb01::Voice voice = kSine;
    voice[12] &= 0x3F;  // neither output
    EXPECT_EQ(fm::renderChipRate(voice, {69, 127, 0.1, 0.0}), fm::renderChipRate(kSine, {69, 127, 0.1, 0.0}));
}

TEST(FmRender, RendersAtEitherRateAndNoOther) {
    const fm::Note note{60, 100, 1.0, 1.0};
    EXPECT_EQ(fm::render(kSine, note, fm::kChipRate), fm::renderChipRate(kSine, note));
    EXPECT_EQ(fm::render(kSine, note, fm::kCdRate).size(), 88200u);
    EXPECT_TRUE(fm::render(kSine, note, 48000).empty());
}

TEST(FmRender, EveryVoiceByteValueRendersAtTheRangeEnds) {
    // Any byte anywhere, at the notes and velocities at the ends of their
    // ranges: the render keeps its length (and, under the sanitizers, no
    // undefined behaviour).
    for (int value : {0x00, 0x55, 0xAA, 0xFF}) {
        talvex::fb01::Voice voice;
        voice.fill(static_cast<std::uint8_t>(value));
        for (const fm::Note& note : {fm::Note{0, 1, 0.01, 0.01}, fm::Note{127, 127, 0.01, 0.0}}) {
            EXPECT_EQ(fm::renderChipRate(voice, note).size(), note.releaseSeconds > 0 ? 1250u : 625u);
        }
    }
}

}  // namespace
