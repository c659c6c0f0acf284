// Files that carry System Exclusive messages: raw messages one after another
// (as librarians save them, with anything between them ignored), or a
// Standard MIDI File whose SysEx events hold them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "fb01/bytes.h"
#include "fb01/fault.h"

namespace talvex::fb01 {

struct SysexMessage {
    std::size_t offset;  // where it starts in the file
    Bytes bytes;         // F0 up to and with F7; without F7 if the file ends first
};

// Whether `file` starts as a Standard MIDI File does: MThd.
bool isMidiFile(ByteView file);

// Called with each message found: where it starts in the file, and its bytes
// (valid for the call only).
using TakeMessage = std::function<void(std::size_t offset, ByteView message)>;

// Every message in raw bytes: from each F0 up to the next F7, or up to the
// next F0 or the end where no F7 comes first.
void forEachRawSysexMessage(ByteView file, const TakeMessage& take);
std::vector<SysexMessage> rawSysexMessages(ByteView file);

// Every SysEx event of a Standard MIDI File, as the message it carries (F0
// and the event's data; a message split over F7 continuation events is
// joined), in the order of the tracks. Bytes after the last whole chunk
// that do not begin a track are ignored, as MIDI readers do; running status
// carries over meta and SysEx events. The fault, if the file is damaged.
std::optional<Fault> forEachMidiFileSysexMessage(ByteView file, const TakeMessage& take);
Result<std::vector<SysexMessage>> midiFileSysexMessages(ByteView file);

}  // namespace talvex::fb01
