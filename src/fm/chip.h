// The YM2164 as an audition uses it: registers in, one output sample at a
// time out. It keeps the chip's shared parts (LFO, envelope clock) and
// sounds channel 0 only; the registers of the other seven channels are
// stored but make no sound.
//
// Operators are numbered 0-3 in the order of the algorithm chains, O1-O4:
// register slots +0x00, +0x10, +0x08, +0x18 and key-on bits 3, 4, 5, 6.
// O1 is the one with self-feedback.
#pragma once

#include <array>
#include <cstdint>

#include "fm/envelope.h"
#include "fm/lfo.h"
#include "fm/phase_increment.h"

namespace talvex::fm {

constexpr int kOperators = 4;

class Chip {
public:
    // A chip just reset: every register and counter 0, every envelope silent.
    Chip();

    // A register write; it takes effect from the next sample on.
    void write(std::uint8_t address, std::uint8_t value);

    // The next output sample, in the DAC's format.
    std::int16_t nextSample();

    // The envelope attenuation (0-1023) of operator 0-3 of channel 0.
    int envelopeAttenuation(int op) const { return operators_[op].envelope.attenuation(); }

private:
    struct Operator {
        Envelope envelope;
        std::uint32_t phase = 0;
        bool keyedOn = false;
        // Worked out from the registers when they change:
        EnvelopeRates rates;
        PhaseSettings pitch;
        std::uint32_t increment = 0;  // at the current pitch offset
        int levelOffset = 0;          // the total level, in envelope steps
        bool amplitudeModulated = false;
    };

    std::uint8_t operatorRegister(int base, int op) const;
    int operatorLevel(unsigned sineIndex, int attenuation) const;
    void decodeRegisters();
    void updateIncrements(int pitchOffset);
    void applyKeyChanges();
    void updateEnvelopes();
    int computeChannel();

    const std::uint16_t* logSine_;
    const std::uint16_t* exponent_;
    std::array<std::uint8_t, 256> registers_{};
    bool registersChanged_ = true;
    bool lfoSettingsChanged_ = true;
    int amplitudeDepth_ = 0;  // register 0x19 holds AMD and PMD apart by bit 7
    int pitchDepth_ = 0;
    int keyOnBits_ = 0;    // channel 0's operators, bit k for operator k, as written
    int keyedOnBits_ = 0;  // and as the operators last saw them
    std::array<Operator, kOperators> operators_{};
    Lfo lfo_;
    int samplesToEnvelopeRun_ = 0;
    unsigned envelopeTick_ = 0;
    int pitchOffset_ = 0;            // the pitch offset the increments are for
    int amplitudeModulation_ = 0;    // this sample's AM offset
    std::array<int, 2> feedback_{};  // O1's last two outputs
};

// The DAC's format: a 10-bit mantissa and a 3-bit exponent, so larger
// samples lose their low bits.
std::int16_t dacFormat(int sample);

}  // namespace talvex::fm
