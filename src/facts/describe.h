// The words the tools use for what a file holds, shared by talvex-bank's
// text and JSON listings, its warnings and refusals, and the page.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "facts/file_contents.h"
#include "facts/input_file.h"
#include "fb01/bank_dump.h"
#include "fb01/printable.h"
#include "fb01/voice.h"

namespace talvex::facts {

using fb01::escaped;
using fb01::hexBytes;

// "1 byte", "2 bytes".
std::string plural(std::size_t n, const std::string& word);

// Up to the first 8 bytes in hex, "..." after them if there are more, and
// their printable ASCII in quotes: 4D 54 68 64 ... ("MThd....").
std::string firstBytes(ByteView bytes);

// A file name as a listing shows it: as given, but control characters and
// bytes that are not UTF-8 as \xHH, so that no name can move the cursor,
// colour the terminal or split a line.
std::string fileNameText(const std::string& path);

// Why a file cannot be read, for each fault of readFileContents.
std::string faultText(Fault fault, ByteView bytes);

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
// "count bytes and checksums hold in all 49", or "bad: voice 3 checksum, ...".
std::string packagesText(const fb01::BankDump& dump);

// What is wrong in a dump, one warning text each (none for an intact dump).
std::vector<std::string> dumpWarnings(const fb01::BankDump& dump);
std::vector<std::string> dumpWarnings(const fb01::VoiceDump& dump);

// "bank dump 2 at offset 6363": a message of a file, in warnings.
std::string messagePlace(const HeldMessage& held, std::size_t bankNumber);

// What a message is, as its line in the listing says after the colon:
// "bank dump", "single voice dump", "a bank dump cut short: ...", ...
std::string messageText(const HeldMessage& held);

// "+0", "-12".
std::string signedText(int value);
// Operators 1-4 that are on, "-" for one that is off: "12-4".
std::string operatorsText(const fb01::VoiceSummary& voice);

// How a voice stands among the voices before it in the same file.
struct VoiceMark {
    bool empty = false;  // all 64 bytes zero
    std::string sameAs;  // where an earlier voice of the same sound is (bytes 8-63 equal), or ""
};
// "", "empty", "same sound as bank.syx:3".
std::string markText(const VoiceMark& mark);
// Marks the voices of a file in file order: each voice is given with the
// reference a later one names it by.
class VoiceMarker {
public:
    VoiceMark mark(const fb01::Voice& voice, const std::string& place);

private:
    std::map<std::vector<std::uint8_t>, std::string> seen_;
};

// The shell a printed command is for.
enum class Shell {
    posix,    // sh and its kin: single quotes
    windows,  // cmd.exe and PowerShell alike: double quotes
};

// A path as the shell reads it: as it is where it is plain, else quoted;
// nothing where no quoting of it works there (or the name cannot be typed
// as printed: control characters, bytes that are not UTF-8).
std::optional<std::string> shellWord(const std::string& path, Shell shell);
std::string shellWord(const std::string& path);  // POSIX, for a plain listing

// Where talvex stands with bank `bank` of the `bankCount` in a file of
// messages: whether it takes the file as bankfile1 and as bankfile2, why
// not, and the relabel command that makes a dump it takes.
struct TalvexFit {
    bool takes[2] = {false, false};
    std::string reason[2];              // for a place talvex does not take: "a dump of bank 1, not of bank 0"
    std::optional<std::string> fix[2];  // the command, where it can be printed
};
TalvexFit talvexFit(const InputFile& input, const HeldBank& bank, std::size_t bankCount, Shell shell = Shell::posix);
// The line that says it: "talvex: bankfile1 yes; bankfile2 no (...), fix: ...".
std::string talvexFitText(const TalvexFit& fit);

// The extract command for a patch: its banks beside it as dumps; nothing
// where the name cannot be quoted.
std::optional<std::string> extractCommand(const InputFile& input, Shell shell = Shell::posix);
// What the listing says in place of a command it cannot print.
extern const char* const kNoCommand;

// The header of a patch and what follows the banks, as the listing says them.
std::string patchHeaderText(const InputFile& input);
std::string patchBanksText(const patch::Patch& patch);
// The bytes after the banks that the game ignores (0 if none).
std::size_t ignoredPatchBytes(const InputFile& input);

// What a command says of a dump it wrote: "wrote OUT: bank 1, \"NAME\"\n".
std::string writtenText(const std::string& path, const Bytes& dump);

}  // namespace talvex::facts
