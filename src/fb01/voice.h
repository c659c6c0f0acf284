// One FB-01 voice: 64 bytes, as the module stores it and as a patch carries it.
//
//   byte   content
//   0-6    name, 7 ASCII characters
//   7      user code
//   8      LFO speed
//   9      bit 7 LFO load, bits 0-6 amplitude modulation depth
//   10     bit 7 LFO sync, bits 0-6 pitch modulation depth
//   11     operator enable: bit 6 operator 1, bit 5 operator 2, bit 4 operator 3, bit 3 operator 4
//   12     bit 7 left out, bit 6 right out, bits 3-5 feedback, bits 0-2 algorithm
//   13     pitch modulation sensitivity bits 4-6, amplitude modulation sensitivity bits 0-1
//   14     LFO wave bits 5-6
//   15     transpose, signed
//   16-47  four operator blocks of 8 bytes
//   58     bit 7 mono, bits 0-6 portamento time
//   59     pitch-bend range bits 0-3
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace talvex::fb01 {

constexpr std::size_t kVoiceSize = 64;
constexpr std::size_t kVoiceNameSize = 7;

using Voice = std::array<std::uint8_t, kVoiceSize>;

// The fields of a voice that tell one voice from another in a listing.
struct VoiceSummary {
    std::string name;  // the 7 name bytes as they are
    int userCode;
    int lfoSpeed;
    bool lfoLoad;
    int amplitudeModulationDepth;
    bool lfoSync;
    int pitchModulationDepth;
    std::array<bool, 4> operatorsOn;  // operators 1-4
    bool leftOut;
    bool rightOut;
    int feedback;   // 0-7
    int algorithm;  // 1-8, as the FB-01 shows it
    int pitchModulationSensitivity;
    int amplitudeModulationSensitivity;
    int lfoWave;    // 0-3
    int transpose;  // signed semitones
    bool mono;
    int portamentoTime;
    int pitchBendRange;
};

VoiceSummary summarizeVoice(const Voice& voice);

}  // namespace talvex::fb01
