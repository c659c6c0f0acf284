// The resampler from 62,500 Hz to 44,100 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fm/resample.h"
#include "fm/sample_rates.h"
#include "fm_test_voice.h"

namespace {

namespace fm = talvex::fm;
constexpr double kPi = 3.14159265358979323846;

// The phase counts from sample 0 at the chip rate, so a test can work out the expected value at
// any output position. The cast does not clamp: amplitude has to stay within 16 bits.
std::vector<std::int16_t> sine(double hz, double amplitude, std::size_t samples) {
    std::vector<std::int16_t> s(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / fm::kChipRate)));
    }
    return s;
}

TEST(FmResample, MakesFloorOfN441Over625Samples) {
    struct Case {
        std::size_t in, out;
    };
    // The length is in * 441 / 625 rounded down: 2 samples give 1.41, so 1, and 1000 give 705.6,
    // so 705. One sample gives 0.71, so nothing comes out.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {625, 441}, {1000, 705}, {62500, 44100}, {125000, 88200}};
    for (const Case& c : cases) {
        EXPECT_EQ(fm::resampledLength(c.in), c.out) << c.in;
        EXPECT_EQ(fm::resampleTo44100(std::vector<std::int16_t>(c.in, 1000)).size(), c.out) << c.in;
    }
}

TEST(FmResample, CarriesAToneThroughAtItsFrequencyAndLevel) {
    for (double hz : {440.0, 1000.0, 5000.0, 15000.0}) {
        // One second in gives 44,100 samples out. Measuring from 1000 to 43000 leaves out both
        // ends, where the silence around the input pulls the level down.
        const std::vector<std::int16_t> out = fm::resampleTo44100(sine(hz, 10000, 62500));
        EXPECT_NEAR(fmtest::zeroCrossingFrequency(out, 1000, 43000, fm::kCdRate), hz, hz * 1e-5) << hz;
        EXPECT_NEAR(fmtest::toneAmplitude(out, 1000, 43000, hz, fm::kCdRate), 10000, 10) << hz;
    }
}

TEST(FmResample, SampleKIsTheInputAtPositionK625Over441) {
    // A slow sine is smooth enough that the sinc interpolates it exactly.
    const double hz = 100;
    const std::vector<std::int16_t> out = fm::resampleTo44100(sine(hz, 20000, 62500));
    // Output 441 falls exactly on input 625, while 442 falls at about 626.42, between two samples,
    // so both the direct and the interpolated case are covered.
    for (std::size_t k : {441u, 442u, 1000u, 12345u, 44000u}) {
        const double position = k * 625.0 / 441.0;
        EXPECT_NEAR(out[k], 20000 * std::sin(2 * kPi * hz * position / fm::kChipRate), 1.0) << k;
    }
}

TEST(FmResample, KeepsTheChipsUltrasonicContentOutOfTheAudibleBand) {
    // 25 and 30 kHz would fold back to 19.1 and 14.1 kHz.
    for (double hz : {25000.0, 30000.0}) {
        const std::vector<std::int16_t> out = fm::resampleTo44100(sine(hz, 10000, 62500));
        const double folded = fm::kCdRate - hz;
        // The limit is an amplitude of 10 from an input of 10000, which is 60 dB down. It is
        // measured at the folded frequency, since that is where a leak would be heard.
        EXPECT_LT(fmtest::toneAmplitude(out, 1000, 43000, folded, fm::kCdRate), 10000 * 1e-3) << hz;
    }
}

TEST(FmResample, AConstantPassesUnchangedAndTheEndsFadeIntoSilence) {
    const std::vector<std::int16_t> out = fm::resampleTo44100(std::vector<std::int16_t>(6250, 1234));
    // The 40 outputs skipped at each end span about 57 input samples. In between, the match is
    // exact, so the filter's gain must be 1 at every fractional position tested.
    for (std::size_t k = 40; k + 40 < out.size(); ++k) ASSERT_EQ(out[k], 1234) << k;
    EXPECT_NE(out.front(), 1234);  // the silence before the first sample weighs in
}

TEST(FmResample, ClipsOvershootToSixteenBits) {
    // A full-scale square rings past full scale at its edges.
    std::vector<std::int16_t> square(6250);
    // Each half of the square lasts 125 input samples, so the full period is 250 samples, or 250
    // Hz.
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 125) % 2 ? -32768 : 32767;
    const std::vector<std::int16_t> out = fm::resampleTo44100(square);
    int clippedHigh = 0, clippedLow = 0;
    for (std::size_t k = 100; k + 100 < out.size(); ++k) {
        // Finds which half of the square output k falls in. For k = 100, the input position is
        // 141; 141 / 125 = 1 is odd, so the low half, 16 samples past its edge.
        const bool high = ((k * 625 / 441) / 125) % 2 == 0;
        const int distance = static_cast<int>((k * 625 / 441) % 125);
        if (distance < 5 || distance > 120) continue;  // the edges themselves
        // Overshoot that wrapped would change sign: 33000 forced into 16 bits becomes -32536, in
        // the middle of a high half.
        ASSERT_EQ(out[k] > 0, high) << k;              // no wrap-around
        clippedHigh += out[k] == 32767;
        clippedLow += out[k] == -32768;
    }
    // Without outputs at both limits, the sign check above would say nothing about clipping.
    EXPECT_GT(clippedHigh, 0);
    EXPECT_GT(clippedLow, 0);
}

}  // namespace
