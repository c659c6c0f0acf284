// Envelope times against the table of rate to time at 62,500 Hz, run on the
// chip as the renderer sets it up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fm/chip.h"
#include "fm/render.h"
#include "fm/voice_registers.h"
#include "fm_test_voice.h"

namespace {

namespace fm = talvex::fm;

constexpr int kCarrier = 3;  // block 3 = operator O4

fm::Chip keyedOnChip(const fmtest::VoiceFields& fields, int midiNote) {
    const talvex::fb01::Voice voice = fmtest::makeVoice(fields);
    fm::Chip chip;
    for (const fm::RegisterWrite& w : fm::noteSetup(voice, midiNote, 127)) chip.write(w.address, w.value);
    const fm::RegisterWrite on = fm::keyOn(voice);
    chip.write(on.address, on.value);
    return chip;
}

// Milliseconds of samples until the carrier's attenuation reaches `target`.
double msUntil(fm::Chip& chip, int target, double limitMs) {
    const int limit = static_cast<int>(limitMs * fm::kChipRate / 1000);
    for (int n = 1; n <= limit; ++n) {
        chip.nextSample();
        if (chip.envelopeAttenuation(kCarrier) == target) return n * 1000.0 / fm::kChipRate;
    }
    return -1;
}

// The table's first update can fall one update period early or late: the
// EG runs every 3 samples, rate R every 2^(11 - R / 4)-th run below 44.
double toleranceMs(int rate) { return 3.0 * (1 << std::max(0, 11 - rate / 4)) * 1000 / fm::kChipRate + 0.01; }

// Notes whose 5-bit key code is 0 and 1: with KS 3, key scaling adds 0 or 1.
constexpr int kNoteAddingNothing = 15;
constexpr int kNoteAddingOne = 18;

struct RateCase {
    int rate;   // the effective rate: 2 x the voice's rate + key scaling
    double ms;  // from the table
};

int noteFor(int rate) { return rate % 2 ? kNoteAddingOne : kNoteAddingNothing; }

TEST(FmEnvelope, AttackTimesMatchTheRateTable) {
    const RateCase cases[] = {{11, 2039.81}, {20, 445.44}, {41, 11.14}, {50, 2.45}, {57, 0.77}};
    for (const RateCase& c : cases) {
        fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
        f.blocks[kCarrier].attackRate = c.rate / 2;
        f.blocks[kCarrier].keyScaling = 3;
        fm::Chip chip = keyedOnChip(f, noteFor(c.rate));
        EXPECT_NEAR(msUntil(chip, 0, 2 * c.ms + 10), c.ms, toleranceMs(c.rate)) << "rate " << c.rate;
    }
}

TEST(FmEnvelope, AttackRates62And63StartAtFullLevel) {
    for (int note : {kNoteAddingNothing, kNoteAddingOne}) {
        fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
        f.blocks[kCarrier].keyScaling = 3;
        fm::Chip chip = keyedOnChip(f, note);
        chip.nextSample();
        EXPECT_EQ(chip.envelopeAttenuation(kCarrier), 0) << note;
    }
}

TEST(FmEnvelope, DecayTimesMatchTheRateTable) {
    // Full level at once, then sustain level 0 hands straight over to decay 2.
    const RateCase cases[] = {{21, 5025.79}, {32, 785.28}, {47, 56.11}, {53, 19.68}, {60, 6.14}};
    for (const RateCase& c : cases) {
        fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
        f.blocks[kCarrier].decay1Rate = 31;  // never used
        f.blocks[kCarrier].decay2Rate = c.rate / 2;
        f.blocks[kCarrier].keyScaling = 3;
        fm::Chip chip = keyedOnChip(f, noteFor(c.rate));
        EXPECT_NEAR(msUntil(chip, 1023, 2 * c.ms + 10), c.ms, toleranceMs(c.rate)) << "rate " << c.rate;
    }
}

TEST(FmEnvelope, Decay1StopsAtTheSustainLevel) {
    // SL 5 is 15 dB, 160 steps; decay 2 at rate 0 then holds it there.
    fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
    f.blocks[kCarrier].decay1Rate = 30;
    f.blocks[kCarrier].sustainLevel = 5;
    fm::Chip chip = keyedOnChip(f, kNoteAddingNothing);
    EXPECT_GT(msUntil(chip, 160, 20), 0);
    for (int n = 0; n < 6250; ++n) chip.nextSample();
    EXPECT_EQ(chip.envelopeAttenuation(kCarrier), 160);
}

TEST(FmEnvelope, ReleaseStartsAtKeyOffAndRunsAtFourTimesRRPlusTwo) {
    // RR 7 at a key code adding nothing is rate 30: 1046.78 ms for 96 dB.
    fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
    f.blocks[kCarrier].releaseRate = 7;
    fm::Chip chip = keyedOnChip(f, kNoteAddingNothing);
    for (int n = 0; n < 10000; ++n) chip.nextSample();
    ASSERT_EQ(chip.envelopeAttenuation(kCarrier), 0);

    const fm::RegisterWrite off = fm::keyOff();
    chip.write(off.address, off.value);
    EXPECT_NEAR(msUntil(chip, 1023, 2500), 1046.78, toleranceMs(30));
}

TEST(FmEnvelope, KeyOffTakesEffectAtTheRoundedOnTime) {
    // RR 15 falls to silence (past 84 dB) in about 5.4 ms: the last samples
    // before key-off are at full level, those 7 ms after it are silent.
    fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
    const fm::Note note{69, 127, 0.1, 0.1};  // key-off at sample 6250
    const std::vector<std::int16_t> s = fm::renderChipRate(fmtest::makeVoice(f), note);
    ASSERT_EQ(s.size(), 12500u);
    EXPECT_GE(fmtest::peak(s, 6250 - 150, 6250), 8160);
    EXPECT_FALSE(fmtest::silent(s, 6250, 6250 + 100));
    EXPECT_TRUE(fmtest::silent(s, 6250 + 440, s.size()));
}

}  // namespace
