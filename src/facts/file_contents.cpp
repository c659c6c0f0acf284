#include "facts/file_contents.h"

#include <utility>

namespace talvex::facts {
namespace {

HeldMessage readMessage(fb01::SysexMessage message) {
    HeldMessage held;
    held.message = std::move(message);
    const ByteView bytes = held.message.bytes;
    const Result<fb01::BankDump> bank = fb01::parseBankDump(bytes);
    if (bank.ok()) {
        held.kind = MessageKind::bankDump;
        held.bank = bank.value();
        return held;
    }
    if (bank.fault() == Fault::wrongDumpLength) {
        held.kind = MessageKind::wrongLength;
        held.expectedSize = bytes[2] == fb01::kFb01 ? fb01::kStandardDumpSize : fb01::kOlderDumpSize;
        return held;
    }
    const Result<fb01::VoiceDump> voice = fb01::parseVoiceDump(bytes);
    if (voice.ok()) {
        held.kind = MessageKind::voiceDump;
        held.voice = voice.value();
    } else if (voice.fault() == Fault::wrongDumpLength) {
        held.kind = MessageKind::wrongLength;
        held.expectedSize = fb01::kVoiceDumpSize;
    }
    return held;
}

Result<FileContents> readMessages(fb01::FileKind kind, std::vector<fb01::SysexMessage> messages) {
    FileContents contents;
    contents.kind = kind;
    for (fb01::SysexMessage& message : messages) contents.messages.push_back(readMessage(std::move(message)));
    return contents;
}

}  // namespace

Result<FileContents> readFileContents(ByteView file) {
    switch (fb01::fileKind(file)) {
    case fb01::FileKind::sysex:
        return readMessages(fb01::FileKind::sysex, fb01::rawSysexMessages(file));
    case fb01::FileKind::midiFile: {
        Result<std::vector<fb01::SysexMessage>> messages = fb01::midiFileSysexMessages(file);
        if (!messages.ok()) return messages.fault();
        return readMessages(fb01::FileKind::midiFile, std::move(messages.value()));
    }
    case fb01::FileKind::patch: {
        const Result<patch::Patch> parsed = patch::parsePatch(file);
        if (!parsed.ok()) return parsed.fault();
        FileContents contents;
        contents.kind = fb01::FileKind::patch;
        contents.patch = parsed.value();
        return contents;
    }
    case fb01::FileKind::unknown:
        break;
    }
    return Fault::notAFileOfDumps;
}

std::vector<HeldBank> heldBanks(const FileContents& contents) {
    std::vector<HeldBank> banks;
    if (contents.patch) {
        for (std::size_t place = 0; place < contents.patch->banks.size(); ++place)
            banks.push_back({place, contents.patch->banks[place], std::nullopt, nullptr});
        return banks;
    }
    for (const HeldMessage& held : contents.messages)
        if (held.bank) banks.push_back({banks.size() + 1, held.bank->voices, held.bank->nameData, &held});
    return banks;
}

Bytes relabelledDump(const HeldBank& source, std::uint8_t bank, const std::optional<std::string>& name) {
    fb01::BankNameData nameData = source.nameData ? *source.nameData : patch::extractedBankName(source.pick);
    if (name) nameData = fb01::renamedBank(nameData, *name);
    return fb01::encodeBankDump(source.voices, bank, nameData);
}

}  // namespace talvex::facts
