// What a file brought to the tools holds: the messages of a SysEx or MIDI
// file read as FB-01 messages, or a patch; and the banks among them, each as
// a standard dump can be written again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fb01/bank_dump.h"
#include "fb01/bytes.h"
#include "fb01/sysex_file.h"
#include "fb01/voice_dump.h"
#include "patch/patch.h"

namespace talvex::facts {

enum class FileKind {
    sysex,     // holds at least one F0
    midiFile,  // starts with MThd
    patch,     // byte 0 is resource type 9 (an SCI patch resource), and no other format's magic number
    unknown,
};

// What a file holds, judged by its first bytes, then by any F0 in it.
FileKind fileKind(ByteView file);

// The format a file's first bytes name, where they are a known magic number
// of a format that holds no FB-01 dumps: "a PNG image", "a ZIP archive", ...
std::optional<std::string> otherFormat(ByteView file);

// Why a file holds nothing the tools can read.
enum class Fault {
    notAFileOfDumps,    // neither SysEx messages, a Standard MIDI File nor a patch (also an empty file)
    otherFormat,        // starts with the magic number of another format
    midiTrackCutShort,  // the faults of a Standard MIDI File (fb01::Fault)
    midiEventPastTrack,
    midiNoStatus,
    midiSystemMessage,
    notAPatch,  // the faults of a patch (patch::Fault)
    patchTooShort,
};

template <class T>
using Result = talvex::Result<T, Fault>;

enum class MessageKind {
    bankDump,       // a bank dump of either form
    voiceDump,      // a single voice dump
    wrongLength,    // the header of an FB-01 dump, but longer than its form, or a voice dump of another length
    cutBankDump,    // a bank dump header, and fewer bytes than its form
    configuration,  // an FB-01 configuration dump
    otherFb01,      // an FB-01 message of another kind
    other,          // any other System Exclusive message
};

struct HeldMessage {
    fb01::SysexMessage message;
    MessageKind kind = MessageKind::other;
    std::optional<fb01::BankDump> bank;
    std::optional<fb01::VoiceDump> voice;
    std::size_t expectedSize = 0;  // for wrongLength and cutBankDump: the length of the form its header names
    std::size_t number = 0;        // its place among the file's messages, from 1
    std::optional<fb01::CutBankDump> cutBank;  // for cutBankDump: what arrived whole
};

// Messages other than bank dumps listed at most; the rest are counted.
constexpr std::size_t kListedMessages = 1000;

struct FileContents {
    FileKind kind = FileKind::unknown;
    std::vector<HeldMessage> messages;  // of a SysEx or MIDI file, in file order
    std::optional<patch::Patch> patch;
    // Every message of the file; those after kListedMessages others, bank
    // dumps apart, are counted here and not kept.
    std::size_t messageCount = 0;
};

// Reads `file` by its kind.
Result<FileContents> readFileContents(ByteView file);

// A bank that a file holds, and the number that picks it: in a file of
// messages the bank dumps count from 1 in file order; in a patch a bank is
// picked by its place, 0 or 1.
struct HeldBank {
    std::size_t pick = 0;
    fb01::Bank voices{};
    std::optional<fb01::BankNameData> nameData;  // a patch keeps none
    const HeldMessage* message = nullptr;        // the dump it came from, if any
};

std::vector<HeldBank> heldBanks(const FileContents& contents);

// A standard dump of bank number `bank` holding the voices of `source`
// unchanged. Its name data is the source's, or extractedBankName for a bank
// of a patch; `name`, if given, replaces the first 8 bytes of it.
Bytes relabelledDump(const HeldBank& source, std::uint8_t bank, const std::optional<std::string>& name);

}  // namespace talvex::facts
