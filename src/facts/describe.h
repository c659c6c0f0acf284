// The words talvex-bank uses for what a file holds, shared by the text and
// the JSON listing, the warnings and the refusals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "facts/input_file.h"
#include "fb01/bank_dump.h"
#include "fb01/printable.h"
#include "fb01/voice.h"
#include "facts/file_contents.h"

namespace talvex::facts {

using fb01::escaped;
using fb01::hexBytes;

// Up to the first 8 bytes in hex, "..." after them if there are more, and
// their printable ASCII in quotes: 4D 54 68 64 ... ("MThd....").
std::string firstBytes(ByteView bytes);

// "standard 6363-byte dump" or "older 6360-byte dump".
std::string formText(fb01::DumpForm form);
// "ram", "rom" or "invalid".
std::string bankKindText(std::uint8_t bank);
// "0, a RAM bank", "3, a ROM bank", "9, invalid (the banks are 0-6)".
std::string bankByteText(std::uint8_t bank);

// The packages of a dump whose count bytes or checksum do not hold, as
// "name checksum", "voice 3 count bytes", ... ; with high bits set.
std::vector<std::string> badPackages(const fb01::BankDump& dump);
std::vector<std::string> packagesWithHighBits(const fb01::BankDump& dump);

// What is wrong in a dump, one warning text each (none for a sound dump).
std::vector<std::string> dumpWarnings(const fb01::BankDump& dump);
std::vector<std::string> dumpWarnings(const fb01::VoiceDump& dump);

// "bank dump 2 at offset 6363": a message of a file, in warnings.
std::string messagePlace(const HeldMessage& held, std::size_t bankNumber);

// "+0", "-12".
std::string signedText(int value);
// Operators 1-4 that are on, "-" for one that is off: "12-4".
std::string operatorsText(const fb01::VoiceSummary& voice);

// A path as a POSIX shell reads it: as it is, or in single quotes.
std::string shellWord(const std::string& path);

// Where talvex stands with bank `bank` of the `bankCount` in a file of
// messages: whether it takes the file as bankfile1 and as bankfile2, and
// otherwise the relabel command that makes a dump it takes.
struct TalvexFit {
    bool takes[2] = {false, false};
    std::string fix[2];  // for a place talvex does not take
};
TalvexFit talvexFit(const InputFile& input, const HeldBank& bank, std::size_t bankCount);
// The line that says it: "talvex: bankfile1 yes; bankfile2 no, fix: ...".
std::string talvexFitText(const TalvexFit& fit);

// The extract command for a patch: its banks beside it as dumps.
std::string extractCommand(const InputFile& input);

// What a command says of a dump it wrote: "wrote OUT: bank 1, \"NAME\"\n".
std::string writtenText(const std::string& path, const Bytes& dump);

}  // namespace talvex::facts
