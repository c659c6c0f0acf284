#include "fm/resample.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "fm/floor_shift.h"
#include "fm/sample_rates.h"

namespace talvex::fm {
namespace {

// 62,500 / 44,100 = 625 / 441: the output's positions fall on 441 fractions
// of an input sample, so each fraction's weights are worked out once.
constexpr int kRatesGcd = std::gcd(kChipRate, kCdRate);
constexpr long long kInputStep = kChipRate / kRatesGcd;  // 625
constexpr long long kOutputStep = kCdRate / kRatesGcd;   // 441
constexpr int kPhases = static_cast<int>(kOutputStep);

constexpr int kTapsEachSide = 48;
constexpr int kTaps = 2 * kTapsEachSide;
constexpr double kKaiserBeta = 9.0;
constexpr double kCutoffHz = 20'000.0;
constexpr double kPi = 3.14159265358979323846;

// The modified Bessel function of the first kind, order 0, by its series.
double besselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    const double quarterSquare = x * x / 4;
    for (int k = 1; term > sum * 1e-17; ++k) {
        term *= quarterSquare / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// The weights as fixed point, so that the dot products stay in integers:
// exact, alike on every platform, and quick. A weight w is
// (coarse x 2^10 + fine) / 2^24, coarse = round(w x 2^14) and |fine| <= 512.
// Both sums of 96 products with 16-bit samples fit in 32 bits: the weights'
// magnitudes add up to at most 2.2.
constexpr int kCoarseBits = 14;
constexpr int kFineBits = 10;
constexpr int kWeightBits = kCoarseBits + kFineBits;

struct FixedWeights {
    std::vector<std::int16_t> coarse;  // kTaps per phase
    std::vector<std::int16_t> fine;
};

// Weights of the taps at input samples floor(t) - 47 ... floor(t) + 48 for an
// output at input position t = floor(t) + phase / 441, each set summing to 1.
FixedWeights makeWeights() {
    FixedWeights weights;
    weights.coarse.resize(static_cast<std::size_t>(kPhases) * kTaps);
    weights.fine.resize(weights.coarse.size());
    const double cutoff = 2 * kCutoffHz / kChipRate;  // as a fraction of the input's Nyquist frequency
    const double windowScale = besselI0(kKaiserBeta);
    for (int phase = 0; phase < kPhases; ++phase) {
        double w[kTaps];
        double sum = 0;
        for (int tap = 0; tap < kTaps; ++tap) {
            const double distance = (tap - (kTapsEachSide - 1)) - static_cast<double>(phase) / kPhases;
            const double x = distance / kTapsEachSide;
            const double window = besselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1 - x * x))) / windowScale;
            const double sinc = distance == 0 ? 1.0 : std::sin(kPi * cutoff * distance) / (kPi * cutoff * distance);
            w[tap] = window * sinc;
            sum += w[tap];
        }
        // Rounded to 24 bits, with the largest tap taking up the rounding so
        // that a constant passes unchanged.
        long long fixed[kTaps];
        long long fixedSum = 0;
        int largest = 0;
        for (int tap = 0; tap < kTaps; ++tap) {
            fixed[tap] = std::llround(w[tap] / sum * (1 << kWeightBits));
            fixedSum += fixed[tap];
            if (fixed[tap] > fixed[largest]) largest = tap;
        }
        fixed[largest] += (1LL << kWeightBits) - fixedSum;
        for (int tap = 0; tap < kTaps; ++tap) {
            const long long coarse = floorShift(fixed[tap] + (1 << (kFineBits - 1)), kFineBits);
            const std::size_t i = static_cast<std::size_t>(phase) * kTaps + tap;
            weights.coarse[i] = static_cast<std::int16_t>(coarse);
            weights.fine[i] = static_cast<std::int16_t>(fixed[tap] - coarse * (1 << kFineBits));
        }
    }
    return weights;
}

const FixedWeights& phaseWeights() {
    static const FixedWeights weights = makeWeights();
    return weights;
}

std::int16_t toSample(long long fixedPoint) {
    // Rounded to the nearest, halves up; then clipped.
    const long long rounded = floorShift(fixedPoint + (1LL << (kWeightBits - 1)), kWeightBits);
    return static_cast<std::int16_t>(std::clamp<long long>(rounded, -32768, 32767));
}

}  // namespace

std::size_t resampledLength(std::size_t chipSamples) {
    return static_cast<std::size_t>(static_cast<unsigned long long>(chipSamples) * kOutputStep / kInputStep);
}

std::vector<std::int16_t> resampleTo44100(const std::vector<std::int16_t>& in) {
    const FixedWeights& weights = phaseWeights();
    // Silence either side, so that every output reads all its taps.
    std::vector<std::int16_t> padded(in.size() + 2 * kTaps);
    std::copy(in.begin(), in.end(), padded.begin() + kTaps);

    std::vector<std::int16_t> out(resampledLength(in.size()));
    for (std::size_t k = 0; k < out.size(); ++k) {
        const unsigned long long scaled = static_cast<unsigned long long>(k) * kInputStep;
        const std::size_t first = static_cast<std::size_t>(scaled / kOutputStep) + kTaps - (kTapsEachSide - 1);
        const std::size_t phase = static_cast<std::size_t>(scaled % kOutputStep) * kTaps;
        const std::int16_t* x = padded.data() + first;
        const std::int16_t* coarse = weights.coarse.data() + phase;
        const std::int16_t* fine = weights.fine.data() + phase;
        std::int32_t coarseSum = 0;
        std::int32_t fineSum = 0;
        for (int tap = 0; tap < kTaps; ++tap) {
            coarseSum += coarse[tap] * x[tap];
            fineSum += fine[tap] * x[tap];
        }
        out[k] = toSample(static_cast<long long>(coarseSum) * (1 << kFineBits) + fineSum);
    }
    return out;
}

}  // namespace talvex::fm
