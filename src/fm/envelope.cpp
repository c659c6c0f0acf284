#include "fm/envelope.h"

#include <algorithm>
#include <cstdint>

namespace talvex::fm {
namespace {

// Attack rates 62 and 63 jump straight to full level at key-on.
constexpr int kInstantAttackRate = 62;

// Increments over eight consecutive updates.
using Pattern = std::uint8_t[8];
constexpr Pattern kStill = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr Pattern kSlowPatterns[4] = {  // rates 8-47 by rate mod 4; 2-7 borrow two of them
    {0, 1, 0, 1, 0, 1, 0, 1},
    {0, 1, 0, 1, 1, 1, 0, 1},
    {0, 1, 1, 1, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1}};
constexpr Pattern kFastPatterns[4] = {  // rates 48-59 by rate mod 4, doubled every 4 rates
    {1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 2, 1, 1, 1, 2},
    {1, 2, 1, 2, 1, 2, 1, 2},
    {1, 2, 2, 2, 1, 2, 2, 2}};
constexpr int kFastestIncrement = 8;  // rates 60-63

constexpr int patternIncrement(int rate, int index) {
    if (rate < 2) return kStill[index];
    if (rate < 6) return kSlowPatterns[0][index];
    if (rate < 8) return kSlowPatterns[2][index];
    if (rate < 48) return kSlowPatterns[rate % 4][index];
    if (rate < 60) return kFastPatterns[rate % 4][index] << ((rate - 48) / 4);
    return kFastestIncrement;
}

struct IncrementTable {
    std::uint8_t step[kMaxRate + 1][8];
};

constexpr IncrementTable makeIncrementTable() {
    IncrementTable table{};
    for (int rate = 0; rate <= kMaxRate; ++rate) {
        for (int index = 0; index < 8; ++index) {
            table.step[rate][index] = static_cast<std::uint8_t>(patternIncrement(rate, index));
        }
    }
    return table;
}

constexpr IncrementTable kIncrements = makeIncrementTable();

}  // namespace

int effectiveRate(int rawRate, int keyScaling) { return rawRate == 0 ? 0 : std::min(kMaxRate, rawRate + keyScaling); }

int envelopeIncrement(int rate, unsigned tick) {
    // From rate 44 up the envelope moves on every EG run; each 4 rates below
    // that halve how often.
    const int shift = std::max(0, 11 - (rate >> 2));
    if ((tick & ((1u << shift) - 1)) != 0) return 0;
    return kIncrements.step[rate][(tick >> shift) & 7];
}

void Envelope::keyOn(const EnvelopeRates& rates) {
    state_ = EnvelopeState::Attack;
    if (rates.attack >= kInstantAttackRate) attenuation_ = 0;
}

void Envelope::keyOff() { state_ = EnvelopeState::Release; }

void Envelope::update(unsigned tick, const EnvelopeRates& rates) {
    // Both changes of state are checked first, so sustain level 0 skips decay 1.
    if (state_ == EnvelopeState::Attack && attenuation_ == 0) state_ = EnvelopeState::Decay1;
    if (state_ == EnvelopeState::Decay1 && attenuation_ >= rates.sustainLevel) {
        state_ = EnvelopeState::Decay2;
    }

    int rate = rates.release;
    switch (state_) {
    case EnvelopeState::Attack: rate = rates.attack; break;
    case EnvelopeState::Decay1: rate = rates.decay1; break;
    case EnvelopeState::Decay2: rate = rates.decay2; break;
    case EnvelopeState::Release: break;
    }
    const int increment = envelopeIncrement(rate, tick);
    if (increment == 0) return;

    if (state_ == EnvelopeState::Attack) {
        // An exponential approach to 0 in the log domain: fast, then slower.
        if (rate < kInstantAttackRate) attenuation_ -= ((attenuation_ + 1) * increment + 15) / 16;
    } else {
        attenuation_ = std::min(kMaxAttenuation, attenuation_ + increment);
    }
}

}  // namespace talvex::fm
