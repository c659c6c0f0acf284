// The chip's one LFO, shared by all channels: a counter read as 256
// positions a cycle, four waveforms, and the depths and sensitivities that
// turn the waveform into an envelope offset and a pitch offset.
#pragma once

#include <cstdint>

namespace talvex::fm {

enum class LfoWave { Saw = 0, Square = 1, Triangle = 2, Noise = 3 };

class Lfo {
public:
    // One output sample. `frequency` is register 0x18; `hold` is bit 1 of the
    // test register, which keeps the counter at 0. True when the position or
    // the waveform changed, and with them the LFO's values.
    bool step(int frequency, LfoWave wave, bool hold);

    int position() const { return position_; }  // 0-255, one cycle
    int amplitudeWave() const;                  // 0-255
    int pitchWave() const;                      // -128..127

private:
    LfoWave wave_ = LfoWave::Saw;
    std::uint32_t counter_ = 0;
    int position_ = 0;
    std::uint32_t noise_ = 1;  // shift register
    int lastNoiseByte_ = 0;
    int heldNoise_ = 0;  // sample and hold: one value per position
};

// The envelope offset of an operator with its AM bit set, from AMD (0-127)
// and the channel's AMS (0-3).
int amplitudeOffset(int amplitudeWave, int depth, int sensitivity);

// The pitch offset in 1/64 semitone, from PMD (0-127) and the channel's PMS (0-7).
int pitchOffset(int pitchWave, int depth, int sensitivity);

}  // namespace talvex::fm
