// talvex's stages that touch patfile, in the order main runs them (the
// dumps are checked and converted by convert/). Each returns the text of
// its refusal, if it refuses, and leaves ending the run to main.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "patch/patch.h"
#include "talvex/patch_file.h"

namespace talvex::cli {

// What a refusing stage prints before the run ends with status 1.
using Refusal = std::optional<std::string>;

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

// Writes `patch` through `out`, which is opened on
// `patfile` first if confirmOverwrite did not open it. Refuses a file that
// cannot be created or written; what a failed write left is emptied, and
// removed where it is a plain file of that name.
Refusal writePatchFile(const std::string& patfile, PatchFile& out, const patch::PatchBytes& patch);

}  // namespace talvex::cli
