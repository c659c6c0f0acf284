#include "fm/chip.h"

#include <algorithm>

#include "fm/chip_tables.h"
#include "fm/floor_shift.h"
#include "fm/phase_increment.h"
#include "fm/registers.h"

namespace talvex::fm {
namespace {

constexpr int kEnvelopeDivider = 3;       // the EG runs on every third sample
constexpr int kQuietAttenuation = 896;    // an envelope past 84 dB silences its operator
constexpr int kTotalLevelShift = 3;       // one TL step is 8 EG steps, 0.75 dB
constexpr int kSustainStep = 32;          // SL steps are 3 dB ...
constexpr int kLowestSustainLevel = 992;  // ... and SL 15 is 93 dB
constexpr int kSineIndexMask = (1 << kPhaseIndexBits) - 1;
constexpr int kSampleMin = -32768;
constexpr int kSampleMax = 32767;

// For algorithms 0-7: the operators that modulate each operator, as two
// indices into the operator outputs (kNone reads as 0; two are summed), and
// the carriers, bit k for operator k.
constexpr std::uint8_t kNone = kOperators;
struct Algorithm {
    std::uint8_t modulators[kOperators][2];
    std::uint8_t carriers;
};
constexpr Algorithm kAlgorithms[8] = {
    {{{kNone, kNone}, {0, kNone}, {1, kNone}, {2, kNone}}, 8},                  // O1 > O2 > O3 > O4
    {{{kNone, kNone}, {kNone, kNone}, {0, 1}, {2, kNone}}, 8},                  // (O1 + O2) > O3 > O4
    {{{kNone, kNone}, {kNone, kNone}, {1, kNone}, {0, 2}}, 8},                  // (O1 + (O2 > O3)) > O4
    {{{kNone, kNone}, {0, kNone}, {kNone, kNone}, {1, 2}}, 8},                  // ((O1 > O2) + O3) > O4
    {{{kNone, kNone}, {0, kNone}, {kNone, kNone}, {2, kNone}}, 2 | 8},          // O1 > O2, O3 > O4
    {{{kNone, kNone}, {0, kNone}, {0, kNone}, {0, kNone}}, 2 | 4 | 8},          // O1 > each of O2-O4
    {{{kNone, kNone}, {0, kNone}, {kNone, kNone}, {kNone, kNone}}, 2 | 4 | 8},  // O1 > O2; O3; O4
    {{{kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}}, 1 | 2 | 4 | 8}};

int clipToSample(int value) { return std::clamp(value, kSampleMin, kSampleMax); }

}  // namespace

Chip::Chip() : logSine_(logSineTable().data()), exponent_(exponentTable().data()) {}

// One operator's level for a 10-bit sine index and a 10-bit attenuation.
int Chip::operatorLevel(unsigned sineIndex, int attenuation) const {
    constexpr unsigned kQuarter = kTableSize;   // bit 8 mirrors the quarter wave
    constexpr unsigned kHalf = 2 * kTableSize;  // bit 9 is the sign
    const unsigned inQuarter = sineIndex & (kQuarter - 1);
    const int sineAttenuation = logSine_[(sineIndex & kQuarter) ? kQuarter - 1 - inQuarter : inQuarter];
    // The envelope counts in 4/256 of a factor of two, the log-sine in 1/256.
    const int total = sineAttenuation + 4 * attenuation;
    const int magnitude = ((1024 + exponent_[kTableSize - 1 - (total & (kTableSize - 1))]) << 2) >> (total >> 8);
    return (sineIndex & kHalf) ? -magnitude : magnitude;
}

void Chip::write(std::uint8_t address, std::uint8_t value) {
    registers_[address] = value;
    registersChanged_ = true;
    lfoSettingsChanged_ = true;
    if (address == reg::kModulationDepth) {
        (value & 0x80 ? pitchDepth_ : amplitudeDepth_) = value & 0x7F;
    } else if (address == reg::kKeyOn && (value & 7) == 0) {
        keyOnBits_ = (value >> reg::kKeyOnShift) & 15;
    }
}

std::uint8_t Chip::operatorRegister(int base, int op) const { return registers_[base + reg::kSlotOffsets[op]]; }

void Chip::decodeRegisters() {
    const int keyCode = registers_[reg::kKeyCode] & 0x7F;
    for (int op = 0; op < kOperators; ++op) {
        Operator& o = operators_[op];
        const int attack = operatorRegister(reg::kAttack, op);
        const int decay1 = operatorRegister(reg::kDecay1, op);
        const int decay2 = operatorRegister(reg::kDecay2, op);
        const int release = operatorRegister(reg::kRelease, op);
        const int detuneMultiple = operatorRegister(reg::kDetuneMultiple, op);

        const int keyScaling = keyCode5(keyCode) >> (3 - (attack >> 6));
        o.rates.attack = effectiveRate(2 * (attack & 31), keyScaling);
        o.rates.decay1 = effectiveRate(2 * (decay1 & 31), keyScaling);
        o.rates.decay2 = effectiveRate(2 * (decay2 & 31), keyScaling);
        o.rates.release = effectiveRate(4 * (release & 15) + 2, keyScaling);
        const int sustain = release >> 4;
        o.rates.sustainLevel = sustain == 15 ? kLowestSustainLevel : kSustainStep * sustain;

        o.pitch.keyCode = keyCode;
        o.pitch.keyFraction = registers_[reg::kKeyFraction] >> 2;
        o.pitch.detune1 = (detuneMultiple >> 4) & 7;
        o.pitch.multiple = detuneMultiple & 15;
        o.pitch.detune2 = decay2 >> 6;

        o.levelOffset = (operatorRegister(reg::kTotalLevel, op) & 0x7F) << kTotalLevelShift;
        o.amplitudeModulated = decay1 & 0x80;
    }
    updateIncrements(pitchOffset_);
    registersChanged_ = false;
}

void Chip::updateIncrements(int pitchOffset) {
    pitchOffset_ = pitchOffset;
    for (Operator& o : operators_) {
        o.pitch.pitchOffset = pitchOffset;
        o.increment = phaseIncrement(o.pitch);
    }
}

void Chip::applyKeyChanges() {
    if (keyOnBits_ == keyedOnBits_) return;
    keyedOnBits_ = keyOnBits_;
    for (int op = 0; op < kOperators; ++op) {
        Operator& o = operators_[op];
        const bool on = (keyOnBits_ >> op) & 1;
        if (on && !o.keyedOn) {
            o.envelope.keyOn(o.rates);
            o.phase = 0;
        } else if (!on && o.keyedOn) {
            o.envelope.keyOff();
        }
        o.keyedOn = on;
    }
}

void Chip::updateEnvelopes() {
    if (++samplesToEnvelopeRun_ < kEnvelopeDivider) return;
    samplesToEnvelopeRun_ = 0;
    ++envelopeTick_;
    for (Operator& o : operators_) o.envelope.update(envelopeTick_, o.rates);
}

int Chip::computeChannel() {
    const int routing = registers_[reg::kRouting];
    const Algorithm& algorithm = kAlgorithms[routing & 7];
    const int feedback = (routing >> 3) & 7;

    std::array<int, kOperators + 1> out{};  // and a 0 for "no modulator"
    for (int op = 0; op < kOperators; ++op) {
        const Operator& o = operators_[op];
        const int envelope = o.envelope.attenuation();
        if (envelope > kQuietAttenuation) continue;

        // Phase modulation in sine-index steps: half the modulators' 14-bit sum,
        // or for O1 its own last two outputs scaled by the feedback level.
        int modulation;
        if (op == 0) {
            modulation = feedback == 0 ? 0 : floorShift(feedback_[0] + feedback_[1], 10 - feedback);
        } else {
            const std::uint8_t* m = algorithm.modulators[op];
            modulation = floorShift(out[m[0]] + out[m[1]], 1);
        }

        const int attenuation =
            std::min(kMaxAttenuation, envelope + o.levelOffset + (o.amplitudeModulated ? amplitudeModulation_ : 0));
        const unsigned index = ((o.phase >> kPhaseFractionBits) + static_cast<unsigned>(modulation)) & kSineIndexMask;
        out[op] = operatorLevel(index, attenuation);
    }
    feedback_[1] = feedback_[0];
    feedback_[0] = out[0];

    // O4 is a carrier in every algorithm; the others join in chain order.
    int sum = out[3];
    for (int op = 0; op < 3; ++op) {
        if ((algorithm.carriers >> op) & 1) sum = clipToSample(sum + out[op]);
    }
    // A mono listener hears the channel on whichever output it is switched to.
    return (routing & reg::kBothOutputs) ? sum : 0;
}

std::int16_t Chip::nextSample() {
    if (registersChanged_) decodeRegisters();
    applyKeyChanges();
    updateEnvelopes();

    // The LFO's values change only with its position.
    const int sensitivity = registers_[reg::kSensitivity];
    if (lfo_.step(registers_[reg::kLfoFrequency], static_cast<LfoWave>(registers_[reg::kLfoWave] & 3),
                  registers_[reg::kTest] & 2) ||
        lfoSettingsChanged_) {
        lfoSettingsChanged_ = false;
        amplitudeModulation_ = amplitudeOffset(lfo_.amplitudeWave(), amplitudeDepth_, sensitivity & 3);
        const int pitch = pitchOffset(lfo_.pitchWave(), pitchDepth_, (sensitivity >> 4) & 7);
        if (pitch != pitchOffset_) updateIncrements(pitch);
    }
    for (Operator& o : operators_) o.phase += o.increment;

    return dacFormat(computeChannel());
}

std::int16_t dacFormat(int sample) {
    // Low bits lost by magnitude / 512: none below 512, one more for each
    // doubling, at most 6.
    constexpr std::uint8_t kDroppedBits[64] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5,
                                               5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
                                               6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    const int value = clipToSample(sample);
    const int magnitude = value >= 0 ? value : -value - 1;  // 0-32767
    return static_cast<std::int16_t>(value & ~((1 << kDroppedBits[magnitude >> 9]) - 1));
}

}  // namespace talvex::fm
