#include "fm/lfo.h"

#include "fm/floor_shift.h"

namespace talvex::fm {
namespace {

constexpr int kPositionShift = 22;  // the position is bits 22-29 of the counter
constexpr int kHalfCycle = 128;
constexpr int kNoiseByteShift = 17;  // the noise value is bits 17-24 of the shift register
constexpr int kDepthShift = 7;       // depths are 0-127 of 128

}  // namespace

bool Lfo::step(int frequency, LfoWave wave, bool hold) {
    const bool waveChanged = wave != wave_;
    wave_ = wave;
    // The noise register steps twice a sample, whatever the waveform.
    for (int i = 0; i < 2; ++i) {
        noise_ <<= 1;
        noise_ |= ((noise_ >> 17) ^ (noise_ >> 14) ^ 1u) & 1u;
    }
    if (hold) {
        counter_ = 0;
    } else {
        counter_ += static_cast<std::uint32_t>(16 + (frequency & 15)) << ((frequency >> 4) & 15);
    }
    const int position = static_cast<int>((counter_ >> kPositionShift) & 255);
    // A new position holds the noise of the last sample spent at the one before.
    const bool moved = position != position_;
    if (moved) heldNoise_ = lastNoiseByte_;
    lastNoiseByte_ = static_cast<int>((noise_ >> kNoiseByteShift) & 255);
    position_ = position;
    return moved || waveChanged;
}

int Lfo::amplitudeWave() const {
    const int i = position_;
    switch (wave_) {
    case LfoWave::Saw: return 255 - i;
    case LfoWave::Square: return i < kHalfCycle ? 255 : 0;
    case LfoWave::Triangle: return i < kHalfCycle ? 254 - 2 * i : 2 * i - 256;
    case LfoWave::Noise: return heldNoise_;
    }
    return 0;
}

int Lfo::pitchWave() const {
    const int i = position_;
    switch (wave_) {
    case LfoWave::Saw: return i < kHalfCycle ? i : i - 256;
    case LfoWave::Square: return i < kHalfCycle ? 127 : -128;
    case LfoWave::Triangle:
        // +1..+127, +126..0, -1..-127, -128..-2, in steps of 2
        if (i < 64) return 2 * i + 1;
        if (i < 128) return 254 - 2 * i;
        if (i < 192) return 255 - 2 * i;
        return 2 * i - 512;
    case LfoWave::Noise: return heldNoise_ < 128 ? heldNoise_ : heldNoise_ - 256;
    }
    return 0;
}

int amplitudeOffset(int amplitudeWave, int depth, int sensitivity) {
    if (sensitivity == 0) return 0;
    return ((amplitudeWave * depth) >> kDepthShift) << (sensitivity - 1);
}

int pitchOffset(int pitchWave, int depth, int sensitivity) {
    if (sensitivity == 0) return 0;
    const int raw = floorShift(pitchWave * depth, kDepthShift);
    // Sensitivities 1-5 divide, 6 and 7 multiply.
    return sensitivity <= 5 ? floorShift(raw, 6 - sensitivity) : raw * (1 << (sensitivity - 5));
}

}  // namespace talvex::fm
