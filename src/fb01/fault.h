// Why bytes are not the FB-01 message or MIDI file they were taken for.
#pragma once

#include "fb01/bytes.h"

namespace talvex::fb01 {

enum class Fault {
    // a System Exclusive message read as an FB-01 bank or voice dump
    notAnFb01Dump,    // neither header of a bank dump nor of a voice dump
    wrongDumpLength,  // an FB-01 header, but not the length of its form
    // a Standard MIDI File
    midiTrackCutShort,   // a track chunk's length runs past the end of the file
    midiEventPastTrack,  // an event runs past the end of its track
    midiNoStatus,        // a data byte where no status byte came before it
    midiSystemMessage,   // a system message other than SysEx or meta, which no file holds
};

template <class T>
using Result = talvex::Result<T, Fault>;

}  // namespace talvex::fb01
