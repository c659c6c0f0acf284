// The FB-01 voice bank bulk dump as a value (layout in dump_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fb01/bytes.h"
#include "fb01/dump_layout.h"
#include "fb01/fault.h"
#include "fb01/package.h"
#include "fb01/voice.h"

namespace talvex::fb01 {

// 48 voices, voice 1 first: what a bank dump carries and a patch holds.
using Bank = std::array<Voice, kVoicesPerBank>;
// The name package's data: the bank name, then bytes the module keeps.
using BankNameData = std::array<std::uint8_t, kBankNameDataSize>;

enum class DumpForm { standard, older };

// The length of a whole dump of `form`: 6363 or 6360 bytes.
constexpr std::size_t dumpSize(DumpForm form) {
    return form == DumpForm::standard ? kStandardDumpSize : kOlderDumpSize;
}
// Where the packages begin in a dump of `form`: after its header.
constexpr std::size_t headerSize(DumpForm form) {
    return form == DumpForm::standard ? kStandardHeaderSize : kOlderHeaderSize;
}
// The form whose header `message` starts with, if any.
std::optional<DumpForm> bankHeaderForm(ByteView message);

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

// What arrived of a bank dump cut short: its header, and each voice whose
// package came whole with its count bytes and checksum holding.
struct IntactVoice {
    std::size_t number = 0;  // 1-48
    Voice voice{};
};
struct CutBankDump {
    DumpForm form = DumpForm::standard;
    std::uint8_t systemChannel = 0;
    std::optional<std::uint8_t> bank;
    std::optional<BankNameData> nameData;   // where the name package came whole and holds
    std::size_t wholeVoices = 0;            // voice packages that came whole: the cut is in the next
    std::vector<IntactVoice> intactVoices;  // of those, the ones whose package holds
};

// Reads a message that has a bank dump header but is shorter than its form.
// Fault: notAnFb01Dump where it has no bank header, wrongDumpLength where it
// is not shorter.
Result<CutBankDump> parseCutBankDump(ByteView message);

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
