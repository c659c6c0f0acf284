/*
 * Sorts a file by its bytes into SysEx, Standard MIDI File, patch or unknown, and reads what it
 * holds. readFileContents asks fileKind first; for a file of messages the fb01 walkers then hand
 * each message to a MessageTaker, which counts it and, within a limit, stores what readMessage
 * made of it. heldBanks later picks the whole banks out of that result, and relabelledDump encodes
 * one of them again. A HeldBank from a message points into the FileContents it came from, so that
 * object must outlive it and keep its messages in place.
 */
#include "facts/file_contents.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace talvex::facts {
namespace {

struct Magic {
    const char* bytes;
    std::size_t size;
    const char* format;
};

// First bytes of formats that people keep beside their dumps; a PNG image
// and a text file starting with a tab begin as a patch would.
const Magic kOtherFormats[] = {
    {"\x89PNG", 4, "a PNG image"},
    {"GIF8", 4, "a GIF image"},
    {"\xFF\xD8\xFF", 3, "a JPEG image"},
    {"PK\x03\x04", 4, "a ZIP archive"},
    {"PK\x05\x06", 4, "a ZIP archive"},
    {"RIFF", 4, "a RIFF file (WAV, AVI, ...)"},
    {"%PDF", 4, "a PDF document"},
    {"\x1F\x8B", 2, "a gzip file"},
    {"\x7F"
     "ELF",
     4, "an ELF executable"},
    {"MZ", 2, "a Windows executable"},
};

// Tests only the size and bytes 4 and 5: readMessage calls it after isFb01Message has matched the
// first three.
bool isConfiguration(ByteView m) {
    return m.size >= fb01::kStandardHeaderSize && m[4] == fb01::kBankDumpByte4 &&
           m[5] >= fb01::kFirstConfigurationByte5 && m[5] <= fb01::kLastConfigurationByte5;
}

bool isFb01Message(ByteView m) {
    return m.size >= 3 && m[0] == fb01::kSysexStart && m[1] == fb01::kYamaha && m[2] == fb01::kFb01;
}

// Tries the narrower readings first: a whole bank dump, a bank dump of the wrong length, a voice
// dump, then any FB-01 message. What matches none keeps the default kind, other.
HeldMessage readMessage(std::size_t offset, ByteView bytes) {
    HeldMessage held;
    held.message = {offset, Bytes(bytes.begin(), bytes.end())};
    const fb01::Result<fb01::BankDump> bank = fb01::parseBankDump(bytes);
    if (bank.ok()) {
        held.kind = MessageKind::bankDump;
        held.bank = bank.value();
        return held;
    }
    if (bank.fault() == fb01::Fault::wrongDumpLength) {
        // Dereferenced without a test, which relies on the bank parser giving wrongDumpLength only
        // when the header names a form.
        const fb01::DumpForm form = *fb01::bankHeaderForm(bytes);
        held.expectedSize = fb01::dumpSize(form);
        const fb01::Result<fb01::CutBankDump> cut = fb01::parseCutBankDump(bytes);
        held.kind = cut.ok() ? MessageKind::cutBankDump : MessageKind::wrongLength;
        if (cut.ok()) held.cutBank = cut.value();
        return held;
    }
    const fb01::Result<fb01::VoiceDump> voice = fb01::parseVoiceDump(bytes);
    if (voice.ok()) {
        held.kind = MessageKind::voiceDump;
        held.voice = voice.value();
    } else if (voice.fault() == fb01::Fault::wrongDumpLength) {
        held.kind = MessageKind::wrongLength;
        held.expectedSize = fb01::kVoiceDumpSize;
    } else if (isFb01Message(bytes)) {
        held.kind = isConfiguration(bytes) ? MessageKind::configuration : MessageKind::otherFb01;
    }
    return held;
}

// Takes each message as it is found: a record for every bank dump and for
// the first kListedMessages others, a count for the rest, so that memory
// grows with what is listed, not with the number of messages.
class MessageTaker {
public:
    explicit MessageTaker(FileContents& contents) : contents_(contents) {}

    // The number is taken before the limit is tested, so a record kept after skipped messages
    // still has its true place. After 1000 voice dumps, a voice dump at 1001 is only counted,
    // while a bank dump at 1002 is stored with number 1002.
    void operator()(std::size_t offset, ByteView bytes) {
        const std::size_t number = ++contents_.messageCount;
        const bool bankDump = fb01::parseBankDump(bytes).ok();
        if (!bankDump && others_ == kListedMessages) return;
        if (!bankDump) ++others_;
        contents_.messages.push_back(readMessage(offset, bytes));
        contents_.messages.back().number = number;
    }

private:
    // A reference, because the walkers are given a temporary MessageTaker: the records have to
    // land in the caller's object.
    FileContents& contents_;
    std::size_t others_ = 0;
};

Fault midiFault(fb01::Fault fault) {
    switch (fault) {
    case fb01::Fault::midiTrackCutShort: return Fault::midiTrackCutShort;
    case fb01::Fault::midiEventPastTrack: return Fault::midiEventPastTrack;
    case fb01::Fault::midiNoStatus: return Fault::midiNoStatus;
    case fb01::Fault::midiSystemMessage: return Fault::midiSystemMessage;
    case fb01::Fault::notAnFb01Dump:
    case fb01::Fault::wrongDumpLength: break;  // faults of a message, not of a file
    }
    return Fault::notAFileOfDumps;
}

}  // namespace

std::optional<std::string> otherFormat(ByteView file) {
    for (const Magic& magic : kOtherFormats)
        if (file.size >= magic.size && std::memcmp(file.data, magic.bytes, magic.size) == 0) return magic.format;
    return std::nullopt;
}

// The order of the tests decides. An empty file leaves before file[0] is read. Magic numbers are
// tested before the patch type, which some of them would also match. The search for an F0 anywhere
// comes last: it lets a SysEx file have other bytes ahead of its first message, but does not claim
// a ZIP archive that happens to contain an F0.
FileKind fileKind(ByteView file) {
    if (file.size == 0) return FileKind::unknown;
    if (fb01::isMidiFile(file)) return FileKind::midiFile;
    if (file[0] == fb01::kSysexStart) return FileKind::sysex;
    if (otherFormat(file)) return FileKind::unknown;
    if (file.size >= patch::kHeaderSize && patch::isPatchType(file[0])) return FileKind::patch;
    if (std::find(file.begin(), file.end(), fb01::kSysexStart) != file.end()) return FileKind::sysex;
    return FileKind::unknown;
}

Result<FileContents> readFileContents(ByteView file) {
    FileContents contents;
    contents.kind = fileKind(file);
    switch (contents.kind) {
    case FileKind::sysex: fb01::forEachRawSysexMessage(file, MessageTaker(contents)); return contents;
    case FileKind::midiFile:
        // A fault in the MIDI file is returned instead of the contents, so messages taken before
        // it are dropped.
        if (const auto fault = fb01::forEachMidiFileSysexMessage(file, MessageTaker(contents)))
            return midiFault(*fault);
        return contents;
    case FileKind::patch: {
        const patch::Result<patch::Patch> parsed = patch::parsePatch(file);
        if (!parsed.ok()) return parsed.fault() == patch::Fault::notAPatch ? Fault::notAPatch : Fault::patchTooShort;
        contents.patch = parsed.value();
        return contents;
    }
    case FileKind::unknown: break;
    }
    // fileKind answers unknown for both cases, so the magic numbers are asked again to choose the
    // reason.
    return otherFormat(file) ? Fault::otherFormat : Fault::notAFileOfDumps;
}

std::vector<HeldBank> heldBanks(const FileContents& contents) {
    std::vector<HeldBank> banks;
    if (contents.patch) {
        for (std::size_t place = 0; place < contents.patch->banks.size(); ++place)
            banks.push_back({place, contents.patch->banks[place], std::nullopt, nullptr});
        return banks;
    }
    // The pick counts banks, not messages: a bank dump, a voice dump and another bank dump give
    // picks 1 and 2.
    for (const HeldMessage& held : contents.messages)
        if (held.bank) banks.push_back({banks.size() + 1, held.bank->voices, held.bank->nameData, &held});
    return banks;
}

Bytes relabelledDump(const HeldBank& source, std::uint8_t bank, const std::optional<std::string>& name) {
    // Only banks of a patch come from heldBanks without name data, so the pick used here is the
    // place of the bank in its patch.
    fb01::BankNameData nameData = source.nameData ? *source.nameData : patch::extractedBankName(source.pick);
    if (name) nameData = fb01::renamedBank(nameData, *name);
    return fb01::encodeBankDump(source.voices, bank, nameData);
}

}  // namespace talvex::facts
