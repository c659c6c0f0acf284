// The eight algorithms' connections and carriers, and O1's feedback.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fm/render.h"
#include "fm_test_voice.h"

namespace {

namespace fm = talvex::fm;

constexpr std::size_t kSteady = 6250;  // 0.1 s: past the attack
constexpr std::size_t kLength = 12500;

// The chip's connections: which operators (blocks 0-3 = O1-O4) feed each
// operator directly, and which are carriers.
struct AlgorithmCase {
    int algorithm;
    int carriers;       // bit k: block k
    int modulators[4];  // of each block
};
const AlgorithmCase kAlgorithms[] = {
    {0, 0b1000, {0, 0b0001, 0b0010, 0b0100}},  // O1 > O2 > O3 > O4
    {1, 0b1000, {0, 0, 0b0011, 0b0100}},       // (O1 + O2) > O3 > O4
    {2, 0b1000, {0, 0, 0b0010, 0b0101}},       // (O1 + (O2 > O3)) > O4
    {3, 0b1000, {0, 0b0001, 0, 0b0110}},       // ((O1 > O2) + O3) > O4
    {4, 0b1010, {0, 0b0001, 0, 0b0100}},       // (O1 > O2) and (O3 > O4)
    {5, 0b1110, {0, 0b0001, 0b0001, 0b0001}},  // O1 > each of O2, O3, O4
    {6, 0b1110, {0, 0b0001, 0, 0}},            // (O1 > O2), O3, O4
    {7, 0b1111, {0, 0, 0, 0}},                 // all carriers
};

// All four operators at full level and MUL 1 (MUL 2 on modulators, so that
// modulation is plain to see); only the blocks in `enabled` keyed on.
std::vector<std::int16_t> renderAlgorithm(int algorithm, int enabled, int feedback = 0) {
    fmtest::VoiceFields f;
    f.algorithm = algorithm;
    f.feedback = feedback;
    f.enabledBlocks = enabled;
    for (fmtest::Block& b : f.blocks) {
        b.totalLevel = 0;
        b.multiple = 2;
    }
    f.blocks[3].multiple = 1;
    return fm::renderChipRate(fmtest::makeVoice(f), {69, 127, 0.2, 0.0});
}

TEST(FmAlgorithm, OnlyCarriersReachTheOutput) {
    for (const AlgorithmCase& a : kAlgorithms) {
        EXPECT_TRUE(fmtest::silent(renderAlgorithm(a.algorithm, 0b1111 & ~a.carriers)))
            << "algorithm " << a.algorithm << " with its carriers off";
        for (int block = 0; block < 4; ++block) {
            const bool carrier = (a.carriers >> block) & 1;
            EXPECT_EQ(fmtest::silent(renderAlgorithm(a.algorithm, 1 << block)), !carrier)
                << "algorithm " << a.algorithm << ", block " << block << " alone";
        }
    }
}

TEST(FmAlgorithm, EachModulatorChangesExactlyTheOperatorsItFeeds) {
    // A modulator keyed on with one carrier changes that carrier's sound only
    // if it feeds it directly; the carrier alone is the reference.
    for (const AlgorithmCase& a : kAlgorithms) {
        for (int carrier = 0; carrier < 4; ++carrier) {
            if (!((a.carriers >> carrier) & 1)) continue;
            const std::vector<std::int16_t> alone = renderAlgorithm(a.algorithm, 1 << carrier);
            for (int modulator = 0; modulator < 4; ++modulator) {
                if ((a.carriers >> modulator) & 1) continue;
                const bool feeds = (a.modulators[carrier] >> modulator) & 1;
                const std::vector<std::int16_t> both = renderAlgorithm(a.algorithm, 1 << carrier | 1 << modulator);
                EXPECT_EQ(both != alone, feeds)
                    << "algorithm " << a.algorithm << ": block " << modulator << " into block " << carrier;
            }
        }
    }
}

TEST(FmAlgorithm, FourCarriersAddUp) {
    // Four in-phase sines at full level: close to 4 x 8168.
    fmtest::VoiceFields f;
    for (fmtest::Block& b : f.blocks) b.totalLevel = 0;
    const std::vector<std::int16_t> s = fm::renderChipRate(fmtest::makeVoice(f), {69, 127, 0.1, 0.0});
    EXPECT_GE(fmtest::peak(s, 0, s.size()), 32640);
}

// Harmonic 2 against the fundamental, in dB, of O1 sounding alone.
double secondHarmonicDb(int feedback, int block) {
    fmtest::VoiceFields f = fmtest::sineVoice(block);
    f.feedback = feedback;
    const std::vector<std::int16_t> s = fm::renderChipRate(fmtest::makeVoice(f), {69, 127, 0.2, 0.0});
    const double f0 = 58784.0 / 8 * fm::kChipRate / (1 << 20);  // MIDI 69's increment
    return fmtest::decibels(fmtest::toneAmplitude(s, kSteady, kLength, 2 * f0, fm::kChipRate) /
                            fmtest::toneAmplitude(s, kSteady, kLength, f0, fm::kChipRate));
}

TEST(FmFeedback, FeedsO1BackIntoItselfMoreWithEachLevel) {
    EXPECT_LT(secondHarmonicDb(0, 0), -60);  // a pure sine
    // Feedback 1 and 2 swing the phase by about 0.06 pi and 0.12 pi at full
    // level; for so small a swing b, harmonic 2 is b / 2 of the fundamental.
    constexpr double kPi = 3.14159265358979323846;
    EXPECT_NEAR(secondHarmonicDb(1, 0), fmtest::decibels(0.06 * kPi / 2), 1.0);
    EXPECT_NEAR(secondHarmonicDb(2, 0), fmtest::decibels(0.12 * kPi / 2), 1.0);
    for (int feedback = 3; feedback <= 5; ++feedback) {
        EXPECT_GT(secondHarmonicDb(feedback, 0), secondHarmonicDb(feedback - 1, 0) + 2) << "feedback " << feedback;
    }
}

TEST(FmFeedback, LeavesTheOtherOperatorsAlone) {
    for (int block = 1; block < 4; ++block) {
        fmtest::VoiceFields f = fmtest::sineVoice(block);
        const std::vector<std::int16_t> plain = fm::renderChipRate(fmtest::makeVoice(f), {69, 127, 0.05, 0.0});
        f.feedback = 7;
        EXPECT_EQ(fm::renderChipRate(fmtest::makeVoice(f), {69, 127, 0.05, 0.0}), plain) << "block " << block;
    }
}

}  // namespace
