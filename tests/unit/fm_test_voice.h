// FB-01 voices built field by field, and measurements of rendered samples,
// for the FM renderer's tests.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fb01/voice.h"

namespace fmtest {

struct Block {  // one operator block, bytes 16-47 of a voice
    int totalLevel = 127;
    int velocitySensitivity = 0;
    int detune1 = 0;
    int multiple = 1;
    int keyScaling = 0;
    int attackRate = 31;
    bool amplitudeModulation = false;
    int decay1Rate = 0;
    int detune2 = 0;
    int decay2Rate = 0;
    int sustainLevel = 0;
    int releaseRate = 15;
};

struct VoiceFields {
    int lfoSpeed = 0;
    int amplitudeDepth = 0;
    int pitchDepth = 0;
    int enabledBlocks = 0xF;  // bit k: block k
    int feedback = 0;
    int algorithm = 7;
    int pitchSensitivity = 0;
    int amplitudeSensitivity = 0;
    int lfoWave = 0;
    int transpose = 0;
    std::array<Block, 4> blocks{};
};

inline talvex::fb01::Voice makeVoice(const VoiceFields& f) {
    talvex::fb01::Voice v{};
    v[8] = static_cast<std::uint8_t>(f.lfoSpeed);
    v[9] = static_cast<std::uint8_t>(f.amplitudeDepth);
    v[10] = static_cast<std::uint8_t>(f.pitchDepth);
    v[11] = static_cast<std::uint8_t>(f.enabledBlocks << 3);
    v[12] = static_cast<std::uint8_t>(f.feedback << 3 | f.algorithm);  // output bits left off
    v[13] = static_cast<std::uint8_t>(f.pitchSensitivity << 4 | f.amplitudeSensitivity);
    v[14] = static_cast<std::uint8_t>(f.lfoWave << 5);
    v[15] = static_cast<std::uint8_t>(f.transpose & 0xFF);
    for (int k = 0; k < 4; ++k) {
        const Block& b = f.blocks[k];
        std::uint8_t* p = v.data() + 16 + 8 * k;
        p[0] = static_cast<std::uint8_t>(b.totalLevel);
        p[1] = static_cast<std::uint8_t>(b.velocitySensitivity << 4);
        p[3] = static_cast<std::uint8_t>(b.detune1 << 4 | b.multiple);
        p[4] = static_cast<std::uint8_t>(b.keyScaling << 6 | b.attackRate);
        p[5] = static_cast<std::uint8_t>((b.amplitudeModulation ? 0x80 : 0) | b.decay1Rate);
        p[6] = static_cast<std::uint8_t>(b.detune2 << 6 | b.decay2Rate);
        p[7] = static_cast<std::uint8_t>(b.sustainLevel << 4 | b.releaseRate);
    }
    return v;
}

// One sine: algorithm 7 with block `block` alone on, TL 0, MUL 1, AR 31 and
// no decay, so that it holds full level while the key is on.
inline VoiceFields sineVoice(int block = 3) {
    VoiceFields f;
    f.enabledBlocks = 1 << block;
    f.blocks[block].totalLevel = 0;
    return f;
}

inline bool silent(const std::vector<std::int16_t>& s, std::size_t from = 0,
                   std::size_t to = static_cast<std::size_t>(-1)) {
    for (std::size_t i = from; i < s.size() && i < to; ++i) {
        if (s[i] != 0) return false;
    }
    return true;
}

inline int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(int{s[i]}));
    return p;
}

// The frequency of a steady tone from its rising zero crossings, placed by
// linear interpolation.
inline double zeroCrossingFrequency(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, double rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double t = static_cast<double>(i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

// The amplitude of the component at `hz` over a stretch, Hann windowed.
inline double toneAmplitude(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, double hz,
                            double rate) {
    constexpr double kPi = 3.14159265358979323846;
    double re = 0, im = 0, windowSum = 0;
    const double n = static_cast<double>(to - from);
    for (std::size_t i = from; i < to; ++i) {
        const double k = static_cast<double>(i - from);
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * k / n);
        const double phase = 2 * kPi * hz * static_cast<double>(i) / rate;
        re += w * s[i] * std::cos(phase);
        im += w * s[i] * std::sin(phase);
        windowSum += w;
    }
    return 2 * std::hypot(re, im) / windowSum;
}

inline double decibels(double ratio) { return 20 * std::log10(ratio); }

}  // namespace fmtest
