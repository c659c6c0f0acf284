// talvex's stages that touch patfile, in the order main runs them (the
// dumps are checked and converted by convert/). Each returns the text of
// its refusal, if it refuses, and leaves ending the run to main.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/console.h"
#include "patch/patch.h"
#include "talvex/patch_file.h"

namespace talvex::cli {

using host::Refusal;

// Refuses when `patfile` and `bankfile` name the same file by any spelling
// or link: writing the patch would destroy the dump. `patfile` exists.
Refusal refuseIfSameFile(const std::string& patfile, const std::string& bankfile);

// Refuses when `patfile` is the file or pipe that standard output or
// standard error goes to: the patch would be mixed with the messages.
Refusal refuseIfStandardStream(const std::string& patfile);

// Refuses a name that Windows keeps for a device other than NUL (CON, AUX,
// COM1, con.syx): no patch can be written there.
Refusal refuseIfDevice(const std::string& patfile);

// Does nothing if `patfile` does not exist (`status` is its status).
// Otherwise asks on the console whether to overwrite it; on "Y" or "y"
// empties it, says so and leaves `out` open on it for the patch; on any
// other answer or none refuses with "Aborting operation...". A directory,
// or a file that cannot be emptied, is refused with an error.
Refusal confirmOverwrite(const std::string& patfile, const std::filesystem::file_status& status, PatchFile& out);

// Creates `patfile`, which did not exist, and leaves `out` open on it.
// Refuses a file that cannot be created. Where another program made the
// file meanwhile, leaves `out` closed: patfile is then an existing one.
Refusal createPatchFile(const std::string& patfile, PatchFile& out);

// Writes `patch` through `out`, open on `patfile`. Refuses a file that
// cannot be written; what a failed write left is emptied, and removed where
// it is a plain file of that name.
Refusal writePatchFile(const std::string& patfile, PatchFile& out, const patch::PatchBytes& patch);

}  // namespace talvex::cli
