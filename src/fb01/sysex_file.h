// Files that carry System Exclusive messages: raw messages one after another
// (as librarians save them, with anything between them ignored), or a
// Standard MIDI File whose SysEx events hold them.
#pragma once

#include <cstddef>
#include <vector>

#include "fb01/bytes.h"

namespace talvex::fb01 {

enum class FileKind {
    sysex,     // holds at least one F0
    midiFile,  // starts with MThd
    patch,     // byte 0 is resource type 9 (an SCI patch resource)
    unknown,
};

struct SysexMessage {
    std::size_t offset;  // where it starts in the file
    Bytes bytes;         // F0 up to and with F7; without F7 if the file ends first
};

// What a file holds, judged by its first bytes, then by any F0 in it.
FileKind fileKind(ByteView file);

// Every message in raw bytes: from each F0 up to the next F7, or up to the
// next F0 or the end where no F7 comes first.
std::vector<SysexMessage> rawSysexMessages(ByteView file);

// Every SysEx event of a Standard MIDI File, as the message it carries (F0
// and the event's data; a message split over F7 continuation events is
// joined), in the order of the tracks.
Result<std::vector<SysexMessage>> midiFileSysexMessages(ByteView file);

}  // namespace talvex::fb01
