// What the audition writes to the chip for one note of an FB-01 voice: the
// voice's fields in their registers, the note as a key code and the velocity
// folded into the operators' total levels. It plays on channel 0.
#pragma once

#include <cstdint>
#include <vector>

#include "fb01/voice.h"

namespace talvex::fm {

struct RegisterWrite {
    std::uint8_t address;
    std::uint8_t value;
};

// The FB-01 plays MIDI notes 15 (D#-1) to 110 (D7) and moves the others by
// octaves into that range: exactly the chip's 96 key codes.
constexpr int kLowestNote = 15;
constexpr int kHighestNote = 110;

// The key code (register 0x28) of a MIDI note (0-127, clamped) after a
// transpose in semitones.
std::uint8_t keyCode(int midiNote, int transpose);

// An operator's total level 0-127 at a MIDI velocity 1-127, for its velocity
// sensitivity 0-7.
int levelAtVelocity(int totalLevel, int sensitivity, int velocity);

// Everything up to the key-on, in order, for a chip just reset.
std::vector<RegisterWrite> noteSetup(const fb01::Voice& voice, int midiNote, int velocity);

// Keys on the voice's enabled operators; key off releases them all.
RegisterWrite keyOn(const fb01::Voice& voice);
RegisterWrite keyOff();

}  // namespace talvex::fm
