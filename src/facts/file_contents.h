// What a file brought to the tools holds: the messages of a SysEx or MIDI
// file read as FB-01 dumps, or a patch; and the banks among them, each as a
// standard dump can be written again.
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

enum class MessageKind {
    bankDump,     // a bank dump of either form
    voiceDump,    // a single voice dump
    wrongLength,  // the header of an FB-01 dump, but not the length of its form
    other,        // any other System Exclusive message
};

struct HeldMessage {
    fb01::SysexMessage message;
    MessageKind kind = MessageKind::other;
    std::optional<fb01::BankDump> bank;
    std::optional<fb01::VoiceDump> voice;
    std::size_t expectedSize = 0;  // for wrongLength: the length of the form its header names
};

struct FileContents {
    fb01::FileKind kind = fb01::FileKind::unknown;
    std::vector<HeldMessage> messages;  // of a SysEx or MIDI file, in file order
    std::optional<patch::Patch> patch;
};

// Reads `file` by its kind. Faults: notAFileOfDumps (also for an empty
// file), badMidiFile, and those of parsePatch.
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
