// talvex's stages, in the order main runs them. Each returns the text of
// its refusal, if it refuses, and leaves ending the run to main.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/dump_file.h"
#include "cli/patch_file.h"
#include "fb01/bank_dump.h"

namespace talvex::cli {

// What a refusing stage prints before the run ends with status 1.
using Refusal = std::optional<std::string>;

// Refuses the dump read from `path` unless it could be opened and read,
// starts with the header of bank `bank` and is exactly 6363 bytes long.
Refusal checkBankDump(const std::string& path, const DumpFile& dump, std::uint8_t bank);

// Refuses when `patfile` and `bankfile` name the same file by any spelling
// or link: writing the patch would destroy the dump. `patfile` exists.
Refusal refuseIfSameFile(const std::string& patfile, const std::string& bankfile);

// Does nothing if `patfile` does not exist (`status` is its status).
// Otherwise asks on the console whether to overwrite it; on "Y" or "y"
// empties it, says so and leaves `out` open on it for the patch; on any
// other answer or none refuses with "Aborting operation...". A directory,
// or a file that cannot be emptied, is refused with an error.
Refusal confirmOverwrite(const std::string& patfile, const std::filesystem::file_status& status,
                         PatchFile& out);

// The voices' data bytes of both checked dumps.
void readVoiceData(const DumpFile& dump1, const DumpFile& dump2, fb01::VoiceNibbles& data1,
                   fb01::VoiceNibbles& data2);

// Joins each pair of data bytes into one byte, for both banks.
void packNibbles(const fb01::VoiceNibbles& data1, const fb01::VoiceNibbles& data2, fb01::Bank& bank1,
                 fb01::Bank& bank2);

// Writes the patch of `bank1` and `bank2` through `out`, which is opened on
// `patfile` first if confirmOverwrite did not open it. Refuses a file that
// cannot be created or written; what a failed write left is emptied, and
// removed where it is a plain file of that name.
Refusal writePatchFile(const std::string& patfile, PatchFile& out, const fb01::Bank& bank1,
                       const fb01::Bank& bank2);

}  // namespace talvex::cli
