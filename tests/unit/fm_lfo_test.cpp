// The LFO: its rate, its waveforms, and the depths and sensitivities of
// amplitude and pitch modulation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fm/lfo.h"
#include "fm/render.h"
#include "fm_test_voice.h"

namespace {

namespace fm = talvex::fm;

constexpr int kCarrier = 3;

// The sine voice with a square LFO on its amplitude: the first half of each
// LFO cycle attenuated by AM x 2^(AMS - 1), the second half not at all.
fmtest::VoiceFields squareAmplitudeVoice(int lfoSpeed, int sensitivity) {
    fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
    f.lfoSpeed = lfoSpeed;
    f.lfoWave = 1;
    f.amplitudeDepth = 127;
    f.amplitudeSensitivity = sensitivity;
    f.blocks[kCarrier].amplitudeModulation = true;
    return f;
}

// Lengths of the runs of silent and of sounding samples.
std::vector<std::size_t> silenceRuns(const std::vector<std::int16_t>& s) {
    std::vector<std::size_t> runs{1};
    for (std::size_t i = 1; i < s.size(); ++i) {
        if ((s[i] == 0) == (s[i - 1] == 0)) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    return runs;
}

TEST(FmLfo, RunsAtTheStatedFrequencies) {
    // The full-depth square AM silences the sine for half of each cycle (a
    // full-level sine never outputs exactly 0), so the runs of silence and of
    // sound each last half a cycle.
    struct Case {
        int speed;
        double hz;
    };
    const Case cases[] = {{175, 1.85}, {200, 5.72}, {205, 6.91}, {224, 15.3}, {240, 30.5}, {255, 59.1}};
    for (const Case& c : cases) {
        const std::vector<std::int16_t> s =
            fm::renderChipRate(fmtest::makeVoice(squareAmplitudeVoice(c.speed, 3)), {69, 127, 2.5, 0.0});
        const std::vector<std::size_t> runs = silenceRuns(s);
        ASSERT_GE(runs.size(), 4u) << "speed " << c.speed;
        ASSERT_EQ(s[0], 0) << "the first half cycle is the attenuated one";
        // Whole runs only: not the first (the LFO starts at key-on) nor the last.
        std::size_t samples = 0;
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) samples += runs[i];
        const double hz = fm::kChipRate * (runs.size() - 2) / (2.0 * samples);
        EXPECT_NEAR(hz, c.hz, c.hz * 0.006) << "speed " << c.speed;
    }
}

TEST(FmLfo, AmplitudeSensitivitySetsTheDepth) {
    // AM 255 at AMD 127 is 253 envelope steps: 23.7 dB, x2 at AMS 2.
    struct Case {
        int sensitivity;
        double db;
    };
    const Case cases[] = {{1, 23.7}, {2, 47.4}};
    for (const Case& c : cases) {
        const std::vector<std::int16_t> s =
            fm::renderChipRate(fmtest::makeVoice(squareAmplitudeVoice(224, c.sensitivity)), {69, 127, 0.3, 0.0});
        // Speed 224 is 4096 samples a cycle; the first half is the quiet one.
        const double quiet = fmtest::peak(s, 4096 + 200, 4096 + 1900);
        const double loud = fmtest::peak(s, 4096 + 2048 + 200, 4096 + 2048 + 1900);
        EXPECT_NEAR(fmtest::decibels(loud / quiet), c.db, 0.5) << "AMS " << c.sensitivity;
    }
}

TEST(FmLfo, AmplitudeModulationOnlyReachesOperatorsWithTheirAmBitSet) {
    fmtest::VoiceFields f = squareAmplitudeVoice(224, 3);
    f.blocks[kCarrier].amplitudeModulation = false;
    const std::vector<std::int16_t> s = fm::renderChipRate(fmtest::makeVoice(f), {69, 127, 0.3, 0.0});
    EXPECT_GE(fmtest::peak(s, 200, 1900), 8160);
}

// The sine voice with a square LFO on its pitch, speed 224: 2048 samples
// at the upper pitch, then 2048 at the lower one.
double squarePitchCents(int sensitivity, int depth) {
    fmtest::VoiceFields f = fmtest::sineVoice(kCarrier);
    f.lfoSpeed = 224;
    f.lfoWave = 1;
    f.pitchDepth = depth;
    f.pitchSensitivity = sensitivity;
    const std::vector<std::int16_t> s = fm::renderChipRate(fmtest::makeVoice(f), {69, 127, 0.2, 0.0});
    const double high = fmtest::zeroCrossingFrequency(s, 4096 + 100, 4096 + 2000, fm::kChipRate);
    const double low = fmtest::zeroCrossingFrequency(s, 4096 + 2048 + 100, 4096 + 4000, fm::kChipRate);
    return 1200 * std::log2(high / low);
}

TEST(FmLfo, PitchSensitivitySetsTheDepth) {
    // Peaks of about 5, 11, 23, 48, 98, 397 and 794 cents either way at PMD 127.
    struct Case {
        int sensitivity;
        double cents;
    };
    const Case cases[] = {{0, 0}, {3, 2 * 23}, {5, 2 * 98}, {6, 2 * 397}, {7, 2 * 794}};
    for (const Case& c : cases) {
        EXPECT_NEAR(squarePitchCents(c.sensitivity, 127), c.cents, 6 + c.cents * 0.01) << "PMS " << c.sensitivity;
    }
    EXPECT_NEAR(squarePitchCents(6, 64), 397, 8);  // half the depth, half the swing
}

void stepTo(fm::Lfo& lfo, int position, fm::LfoWave wave) {
    do {
        lfo.step(224, wave, false);
    } while (lfo.position() != position);
}

TEST(FmLfo, WaveformsHaveTheirStatedShapes) {
    struct Case {
        fm::LfoWave wave;
        int position;
        int amplitude;
        int pitch;
    };
    const Case cases[] = {
        {fm::LfoWave::Saw, 0, 255, 0},           {fm::LfoWave::Saw, 127, 128, 127},
        {fm::LfoWave::Saw, 128, 127, -128},      {fm::LfoWave::Saw, 255, 0, -1},
        {fm::LfoWave::Square, 5, 255, 127},      {fm::LfoWave::Square, 200, 0, -128},
        {fm::LfoWave::Triangle, 0, 254, 1},      {fm::LfoWave::Triangle, 63, 128, 127},
        {fm::LfoWave::Triangle, 64, 126, 126},   {fm::LfoWave::Triangle, 127, 0, 0},
        {fm::LfoWave::Triangle, 128, 0, -1},     {fm::LfoWave::Triangle, 191, 126, -127},
        {fm::LfoWave::Triangle, 192, 128, -128}, {fm::LfoWave::Triangle, 255, 254, -2},
    };
    for (const Case& c : cases) {
        fm::Lfo lfo;
        stepTo(lfo, c.position, c.wave);
        EXPECT_EQ(lfo.amplitudeWave(), c.amplitude) << int(c.wave) << " at " << c.position;
        EXPECT_EQ(lfo.pitchWave(), c.pitch) << int(c.wave) << " at " << c.position;
    }
}

TEST(FmLfo, NoiseHoldsOneValuePerPosition) {
    fm::Lfo lfo;
    lfo.step(224, fm::LfoWave::Noise, false);  // 16 samples a position
    int previousPosition = 0;
    int held = lfo.amplitudeWave();
    EXPECT_EQ(held, 0);  // position 0 reads 0 until the LFO has wrapped once
    int changes = 0;
    bool wrapped = false;
    for (int n = 1; n < 256 * 16 + 100; ++n) {
        lfo.step(224, fm::LfoWave::Noise, false);
        const int value = lfo.amplitudeWave();
        if (lfo.position() == previousPosition) {
            ASSERT_EQ(value, held) << "sample " << n;
        } else {
            changes += value != held;
        }
        wrapped = wrapped || lfo.position() < previousPosition;
        if (lfo.position() == 0 && !wrapped) {
            ASSERT_EQ(value, 0) << "sample " << n;
        }
        ASSERT_EQ(lfo.pitchWave(), value < 128 ? value : value - 256);
        previousPosition = lfo.position();
        held = value;
    }
    EXPECT_GT(changes, 200);  // a new value at nearly every step
}

}  // namespace
