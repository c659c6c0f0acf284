/*
 * Decides whether a dump's first bytes and total size fit a given bank, and words the refusal when
 * they do not. Both the yes/no test and the worded one go through hasHeaderOf, so they agree on
 * the header.
 */
#include "convert/check_bank_dump.h"

#include <algorithm>

namespace talvex::convert {
namespace {

bool hasHeaderOf(ByteView start, std::uint8_t bank) {
    const fb01::BankHeader header = fb01::standardBankHeader(0x00, bank);
    // The size test comes first: a 3-byte file fails here, before std::equal could run past its
    // end.
    return start.size >= header.size() && std::equal(header.begin(), header.end(), start.begin());
}

}  // namespace

DumpRead dumpRead(ByteView bytes, std::uint64_t size) {
    DumpRead dump;
    dump.opened = true;
    const ByteView kept = bytes.sub(0, kKeptOfDump);
    dump.start.assign(kept.begin(), kept.end());
    dump.size = size;
    return dump;
}

bool isLoadableDump(ByteView start, std::uint64_t size, std::uint8_t bank) {
    return hasHeaderOf(start, bank) && size == fb01::kStandardDumpSize;
}

std::optional<std::string> checkBankDump(const std::string& path, const DumpRead& dump, std::uint8_t bank) {
    if (!dump.opened) return "Error: file " + path + " not found\n";
    if (dump.readFailed) return "Error: cannot read the voice data of " + path + "\n";
    // The header is tested before the size, so an empty file is refused for its header, not its
    // length.
    if (!hasHeaderOf(dump.start, bank))
        return "Error: " + path + " is not a valid FB-01 sysex bank file (missing expected sysex header).\n";
    if (dump.size == fb01::kStandardDumpSize) return std::nullopt;
    const std::string size =
        dump.longerThanCounted ? "more than " + std::to_string(kLongestCountedStream) : std::to_string(dump.size);
    return path + " is not the expected size (" + std::to_string(fb01::kStandardDumpSize) +
           " bytes). Not a valid FB-01 sysex bank file.\n" + "Actual size: " + size + "\n";
}

}  // namespace talvex::convert
