/*
 * Reads bank dumps of two header forms, whole or cut short, writes the standard form, and edits
 * bank names. Both parsers recognise the header first and then go by length: parseBankDump takes
 * the exact size of the form and parseCutBankDump anything shorter, so no message is accepted by
 * both. The first keeps every voice beside the check of its package, while the second keeps only
 * what passed.
 */
#include "fb01/bank_dump.h"

#include <algorithm>

namespace talvex::fb01 {
namespace {

constexpr std::uint8_t kNameFill = ' ';

bool startsWith(ByteView bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Channel and bank (bytes 3 and 6) vary from dump to dump, so they are left out of the comparison.
// The size is tested before bytes 4 and 5 are read, because ByteView does not check an index.
bool isStandardBankHeader(ByteView m) {
    const BankHeader header = standardBankHeader(0, 0);
    return startsWith(m, {header[0], header[1], header[2]}) && m.size >= kStandardHeaderSize && m[4] == header[4] &&
           m[5] == header[5];
}

// Byte 2 is the channel here but 75 in a standard header. Without that test, a message starting F0
// 43 75 0C, on channel 12, would pass as the older form.
bool isOlderBankHeader(ByteView m) {
    return startsWith(m, {kSysexStart, kYamaha}) && m.size >= kOlderHeaderSize && m[2] != kFb01 &&
           m[3] == kOlderBankForm;
}

// Needs a message whose header was already matched to `form`. The older form carries no bank
// number, so `bank` stays empty.
template <class Dump>
void readHeader(ByteView message, DumpForm form, Dump& dump) {
    dump.form = form;
    if (form == DumpForm::standard) {
        dump.systemChannel = message[3];
        dump.bank = message[6];
    } else {
        dump.systemChannel = message[2];
    }
}

// In the standard form voice 1 (k = 0) is at 7 + 67 = 74 and voice 48 at 74 + 47 * 131 = 6231,
// ending at 6362, where the F7 belongs.
std::size_t voicePackageAt(DumpForm form, std::size_t k) {
    return headerSize(form) + kNamePackageSize + k * kVoicePackageSize;
}

}  // namespace

std::optional<DumpForm> bankHeaderForm(ByteView message) {
    if (isStandardBankHeader(message)) return DumpForm::standard;
    if (isOlderBankHeader(message)) return DumpForm::older;
    return std::nullopt;
}

Result<BankDump> parseBankDump(ByteView message) {
    const std::optional<DumpForm> form = bankHeaderForm(message);
    if (!form) return Fault::notAnFb01Dump;
    // The exact length keeps every package offset and the last byte read below inside the message.
    if (message.size != dumpSize(*form)) return Fault::wrongDumpLength;
    BankDump dump;
    readHeader(message, *form, dump);
    const std::size_t packages = headerSize(*form);
    dump.packages[0] = readPackage(message.sub(packages), dump.nameData.data(), kBankNameDataSize);
    for (std::size_t k = 0; k < kVoicesPerBank; ++k) {
        // Entry 0 belongs to the name, so voice k + 1 has its check at 1 + k.
        dump.packages[1 + k] = readPackage(message.sub(voicePackageAt(*form, k)), dump.voices[k].data(), kVoiceSize);
    }
    dump.endsWithF7 = message[message.size - 1] == kSysexEnd;
    return dump;
}

Result<CutBankDump> parseCutBankDump(ByteView message) {
    const std::optional<DumpForm> form = bankHeaderForm(message);
    if (!form) return Fault::notAnFb01Dump;
    if (message.size >= dumpSize(*form)) return Fault::wrongDumpLength;
    CutBankDump dump;
    readHeader(message, *form, dump);
    const std::size_t packages = headerSize(*form);
    if (message.size >= packages + kNamePackageSize) {
        BankNameData name{};
        const PackageCheck check = readPackage(message.sub(packages), name.data(), kBankNameDataSize);
        // A name that fails its check is dropped, but the voices after it are still read.
        if (check.countOk && check.checksumOk) dump.nameData = name;
    }
    // Stops at the first package that runs past the end. A standard dump cut to 400 bytes gives
    // two voices, ending at 205 and 336, as the third would need 467.
    for (std::size_t k = 0; k < kVoicesPerBank && voicePackageAt(*form, k) + kVoicePackageSize <= message.size; ++k) {
        IntactVoice voice{k + 1, {}};
        const PackageCheck check = readPackage(message.sub(voicePackageAt(*form, k)), voice.voice.data(), kVoiceSize);
        // Counted before the check is looked at, so a damaged voice adds to wholeVoices yet is
        // absent from intactVoices. That is why each intact voice carries its own number.
        dump.wholeVoices = k + 1;
        if (check.countOk && check.checksumOk) dump.intactVoices.push_back(voice);
    }
    return dump;
}

Bytes encodeBankDump(const Bank& voices, std::uint8_t bank, const BankNameData& nameData) {
    const BankHeader header = standardBankHeader(0x00, bank);
    Bytes dump(header.begin(), header.end());
    dump.reserve(kStandardDumpSize);
    appendPackage(dump, nameData.data(), nameData.size());
    for (const Voice& voice : voices) appendPackage(dump, voice.data(), voice.size());
    dump.push_back(kSysexEnd);
    return dump;
}

BankNameData bankNameData(const std::string& name) {
    BankNameData data{};
    std::fill_n(data.begin(), kBankNameSize, kNameFill);
    // A longer name is cut to 8 characters. "PIANO" becomes those five letters, three spaces and
    // 24 zeros.
    std::copy_n(name.begin(), std::min(name.size(), kBankNameSize), data.begin());
    return data;
}

// The padding is not trimmed: all 8 characters come back, trailing spaces included.
std::string bankName(const BankNameData& nameData) {
    return std::string(nameData.begin(), nameData.begin() + kBankNameSize);
}

// An empty name passes, and bankNameData turns it into 8 spaces.
bool isBankName(const std::string& name) {
    return name.size() <= kBankNameSize &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

BankNameData renamedBank(const BankNameData& nameData, const std::string& name) {
    // Padding the new name first lets a short one overwrite all of a longer old one.
    const BankNameData named = bankNameData(name);
    BankNameData data = nameData;
    std::copy_n(named.begin(), kBankNameSize, data.begin());
    return data;
}

BankKind bankKind(std::uint8_t bank) {
    if (bank <= kLastRamBank) return BankKind::ram;
    if (bank <= kLastBank) return BankKind::rom;
    return BankKind::invalid;
}

}  // namespace talvex::fb01
