// The envelope generator of one operator: attack, decay 1, decay 2 and
// release, as an attenuation of 0-1023 (0.094 dB a step).
#pragma once

namespace talvex::fm {

constexpr int kMaxAttenuation = 1023;  // about 96 dB: silence
constexpr int kMaxRate = 63;

enum class EnvelopeState { Attack, Decay1, Decay2, Release };

// Effective rates 0-63, key scaling included, and the sustain level as an
// attenuation.
struct EnvelopeRates {
    int attack = 0;
    int decay1 = 0;
    int decay2 = 0;
    int release = 0;
    int sustainLevel = 0;
};

// A raw rate of 0 stays still; any other is raised by the key scaling, up to 63.
int effectiveRate(int rawRate, int keyScaling);

// How far an envelope at this rate moves on EG tick `tick`: 0 on ticks that
// the rate skips.
int envelopeIncrement(int rate, unsigned tick);

class Envelope {
public:
    void keyOn(const EnvelopeRates& rates);
    void keyOff();
    // One EG run: the chip makes one on every third sample.
    void update(unsigned tick, const EnvelopeRates& rates);

    int attenuation() const { return attenuation_; }
    EnvelopeState state() const { return state_; }

private:
    // A chip just reset holds every envelope at silence.
    EnvelopeState state_ = EnvelopeState::Release;
    int attenuation_ = kMaxAttenuation;
};

}  // namespace talvex::fm
