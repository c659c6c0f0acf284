#include "fm/voice_registers.h"

#include <algorithm>

#include "fm/chip.h"
#include "fm/registers.h"

namespace talvex::fm {
namespace {

constexpr std::uint8_t kChannel = 0;

// Voice bytes.
constexpr int kLfoSpeed = 8;
constexpr int kAmplitudeDepth = 9;   // bit 7 LFO load
constexpr int kPitchDepth = 10;      // bit 7 LFO sync
constexpr int kOperatorEnable = 11;  // bit 3 + k enables block k: the key-on layout
constexpr int kRouting = 12;         // bits 7-6 outputs, 5-3 feedback, 2-0 algorithm
constexpr int kSensitivities = 13;   // the layout of register 0x38
constexpr int kLfoWave = 14;         // bits 6-5
constexpr int kTranspose = 15;       // signed semitones
constexpr int kFirstBlock = 16;
constexpr int kBlockSize = 8;
// Bytes of an operator block. Blocks 0-3 are operators O1-O4.
constexpr int kBlockTotalLevel = 0;
constexpr int kBlockVelocity = 1;  // bits 6-4 velocity sensitivity for level
constexpr int kBlockDetuneMultiple = 3;
constexpr int kBlockAttack = 4;
constexpr int kBlockDecay1 = 5;
constexpr int kBlockDecay2 = 6;
constexpr int kBlockRelease = 7;

constexpr int kMaxTotalLevel = 127;
constexpr int kMaxVelocity = 127;
constexpr int kSemitones = 12;
// Positions 0-11 of an octave as note nibbles: every fourth code is unused.
constexpr std::uint8_t kNoteNibbles[kSemitones] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

}  // namespace

std::uint8_t keyCode(int midiNote, int transpose) {
    int note = std::clamp(midiNote, 0, 127) + transpose;
    if (note < kLowestNote) note += kSemitones * ((kLowestNote - note + kSemitones - 1) / kSemitones);
    if (note > kHighestNote) note -= kSemitones * ((note - kHighestNote + kSemitones - 1) / kSemitones);
    const int block = (note - kLowestNote) / kSemitones;
    return static_cast<std::uint8_t>(block << 4 | kNoteNibbles[(note - kLowestNote) % kSemitones]);
}

int levelAtVelocity(int totalLevel, int sensitivity, int velocity) {
    // [guess] The FB-01's firmware does not document its velocity curve. The
    // audition's convention: velocity 127 leaves the level alone, and each
    // step below adds sensitivity / 32 of a TL step (VS 7 at velocity 64:
    // 13 steps, 9.75 dB).
    const int softer = sensitivity * (kMaxVelocity - std::clamp(velocity, 1, kMaxVelocity)) / 32;
    return std::min(kMaxTotalLevel, totalLevel + softer);
}

std::vector<RegisterWrite> noteSetup(const fb01::Voice& voice, int midiNote, int velocity) {
    std::vector<RegisterWrite> writes;
    auto write = [&writes](int address, int value) {
        writes.push_back({static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(value)});
    };

    write(reg::kTest, 0x00);  // the LFO runs
    write(reg::kNoise, 0x00);
    // [guess] LFO load and sync: the voice's LFO settings always go to the
    // chip, and the LFO starts at phase 0 because the chip starts from reset.
    write(reg::kLfoFrequency, voice[kLfoSpeed]);
    write(reg::kModulationDepth, voice[kAmplitudeDepth] & 0x7F);
    write(reg::kModulationDepth, 0x80 | (voice[kPitchDepth] & 0x7F));
    write(reg::kLfoWave, (voice[kLfoWave] >> 5) & 3);
    // [guess] A mono audition sends the channel to both outputs, whatever the
    // voice's own output bits say.
    write(reg::kRouting + kChannel, reg::kBothOutputs | (voice[kRouting] & 0x3F));
    write(reg::kSensitivity + kChannel, voice[kSensitivities] & 0x73);

    // [guess] Keyboard level scaling, its "adjust" nibble and velocity
    // sensitivity for attack rate are left out, and MIDI volume and the
    // instrument's output level taken as full: what the firmware does with
    // them is not known.
    for (int op = 0; op < kOperators; ++op) {
        const std::uint8_t* block = voice.data() + kFirstBlock + kBlockSize * op;
        const int slot = reg::kSlotOffsets[op] + kChannel;
        const int level = levelAtVelocity(block[kBlockTotalLevel] & 0x7F, (block[kBlockVelocity] >> 4) & 7, velocity);
        write(reg::kDetuneMultiple + slot, block[kBlockDetuneMultiple] & 0x7F);
        write(reg::kTotalLevel + slot, level);
        write(reg::kAttack + slot, block[kBlockAttack] & 0xDF);
        write(reg::kDecay1 + slot, block[kBlockDecay1] & 0x9F);
        write(reg::kDecay2 + slot, block[kBlockDecay2] & 0xDF);
        write(reg::kRelease + slot, block[kBlockRelease]);
    }

    // [guess] No key fraction corrects the 7.8 cents that the 4 MHz clock
    // leaves the FB-01 flat.
    const int transpose = voice[kTranspose] < 128 ? voice[kTranspose] : voice[kTranspose] - 256;
    write(reg::kKeyCode + kChannel, keyCode(midiNote, transpose));
    write(reg::kKeyFraction + kChannel, 0);
    return writes;
}

RegisterWrite keyOn(const fb01::Voice& voice) {
    return {reg::kKeyOn, static_cast<std::uint8_t>((voice[kOperatorEnable] & 0x78) | kChannel)};
}

RegisterWrite keyOff() { return {reg::kKeyOn, kChannel}; }

}  // namespace talvex::fm
