// The FB-01 voice bank bulk dump as a value (layout in dump_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "fb01/bytes.h"
#include "fb01/dump_layout.h"
#include "fb01/package.h"
#include "fb01/voice.h"

namespace talvex::fb01 {

// 48 voices, voice 1 first: what a bank dump carries and a patch holds.
using Bank = std::array<Voice, kVoicesPerBank>;
// The name package's data: the bank name, then bytes the module keeps.
using BankNameData = std::array<std::uint8_t, kBankNameDataSize>;

enum class DumpForm { standard, older };

struct BankDump {
    DumpForm form = DumpForm::standard;
    std::uint8_t systemChannel = 0;
    std::optional<std::uint8_t> bank;  // header byte 6; the older form has none
    BankNameData nameData{};
    Bank voices{};
    // Package 0 is the bank name, packages 1-48 the voices.
    std::array<PackageCheck, 1 + kVoicesPerBank> packages{};
    bool endsWithF7 = true;
};

// Reads one System Exclusive message as a bank dump of either form. Bad
// count bytes or checksums, high bits in the nibbles and a missing F7 are
// noted in the value, not refused.
Result<BankDump> parseBankDump(ByteView message);

// A standard 6363-byte dump of `bank` on system channel 0, with correct
// count bytes, checksums and F7.
Bytes encodeBankDump(const Bank& voices, std::uint8_t bank, const BankNameData& nameData);

// Name data holding `name` (up to 8 characters, padded with spaces) and
// zeros after it, as the FB-01 sends a bank it named.
BankNameData bankNameData(const std::string& name);
// The 8 name bytes as they are.
std::string bankName(const BankNameData& nameData);
// Whether `name` can stand as a bank name: up to 8 printable ASCII characters.
bool isBankName(const std::string& name);
// `nameData` with its first 8 bytes set to `name`, padded with spaces; the
// bytes after them are kept.
BankNameData renamedBank(const BankNameData& nameData, const std::string& name);

// What header byte 6 of a standard dump stands for.
enum class BankKind { ram, rom, invalid };
BankKind bankKind(std::uint8_t bank);

}  // namespace talvex::fb01
