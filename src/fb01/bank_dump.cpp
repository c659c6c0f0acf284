#include "fb01/bank_dump.h"

#include <algorithm>

namespace talvex::fb01 {
namespace {

constexpr std::uint8_t kNameFill = ' ';

bool startsWith(ByteView bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool isStandardBankHeader(ByteView m) {
    return startsWith(m, {kSysexStart, kYamaha, kFb01}) && m.size >= kStandardHeaderSize &&
           m[4] == 0x00 && m[5] == 0x00;
}

bool isOlderBankHeader(ByteView m) {
    return startsWith(m, {kSysexStart, kYamaha}) && m.size >= kOlderHeaderSize && m[2] != kFb01 &&
           m[3] == kOlderBankForm;
}

}  // namespace

Result<BankDump> parseBankDump(ByteView message) {
    BankDump dump;
    std::size_t packages = 0;
    if (isStandardBankHeader(message)) {
        if (message.size != kStandardDumpSize) return Fault::wrongDumpLength;
        dump.form = DumpForm::standard;
        dump.systemChannel = message[3];
        dump.bank = message[6];
        packages = kStandardHeaderSize;
    } else if (isOlderBankHeader(message)) {
        if (message.size != kOlderDumpSize) return Fault::wrongDumpLength;
        dump.form = DumpForm::older;
        dump.systemChannel = message[2];
        packages = kOlderHeaderSize;
    } else {
        return Fault::notAnFb01Dump;
    }
    dump.packages[0] = readPackage(message.sub(packages), dump.nameData.data(), kBankNameDataSize);
    for (std::size_t k = 0; k < kVoicesPerBank; ++k) {
        const std::size_t at = packages + kNamePackageSize + k * kVoicePackageSize;
        dump.packages[1 + k] = readPackage(message.sub(at), dump.voices[k].data(), kVoiceSize);
    }
    dump.endsWithF7 = message[message.size - 1] == kSysexEnd;
    return dump;
}

Bytes encodeBankDump(const Bank& voices, std::uint8_t bank, const BankNameData& nameData) {
    Bytes dump = {kSysexStart, kYamaha, kFb01, 0x00, 0x00, 0x00, bank};
    dump.reserve(kStandardDumpSize);
    appendPackage(dump, nameData.data(), nameData.size());
    for (const Voice& voice : voices) appendPackage(dump, voice.data(), voice.size());
    dump.push_back(kSysexEnd);
    return dump;
}

BankNameData bankNameData(const std::string& name) {
    BankNameData data{};
    std::fill_n(data.begin(), kBankNameSize, kNameFill);
    std::copy_n(name.begin(), std::min(name.size(), kBankNameSize), data.begin());
    return data;
}

std::string bankName(const BankNameData& nameData) {
    return std::string(nameData.begin(), nameData.begin() + kBankNameSize);
}

bool isBankName(const std::string& name) {
    return name.size() <= kBankNameSize &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

BankNameData renamedBank(const BankNameData& nameData, const std::string& name) {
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
