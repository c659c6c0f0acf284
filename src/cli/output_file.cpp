#include <cerrno>
#include <filesystem>

#include "cli/console.h"
#include "cli/file_identity.h"
#include "cli/stages.h"
#include "patch/patch.h"

namespace talvex::cli {
namespace {

// How the line about a failed write ends: what is left of the file.
const char* leftoverText(PatchFile::Leftover left) {
    switch (left) {
        case PatchFile::Leftover::nothing:
            break;
        case PatchFile::Leftover::empty:
            return "; the file is left empty";
        case PatchFile::Leftover::emptyUnderOtherNames:
            return "; the file is left empty under its other names";
        case PatchFile::Leftover::unknown:
            return "; what is left of the file could not be emptied";
    }
    return "";
}

}  // namespace

Refusal refuseIfSameFile(const std::string& patfile, const std::string& bankfile) {
    if (sameFile(patfile, bankfile))
        return "Error: " + patfile + " is the same file as the bank dump " + bankfile +
               "; give the patch file another name.\n";
    return std::nullopt;
}

Refusal confirmOverwrite(const std::string& patfile, const std::filesystem::file_status& status,
                         PatchFile& out) {
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (std::filesystem::is_directory(status)) return "Error: " + patfile + " is a directory, not a patch file.\n";

    print(kOverwriteQuestion);
    if (!answeredYes()) return "Aborting operation...\n";

    // The wipe is the open that the patch is then written through: a FIFO
    // or device sees one open, and nothing can come between the two.
    errno = 0;
    // Stands where the wipe notice would, below the answer.
    if (!out.open(patfile, false)) return "\nError: cannot wipe " + patfile + ": " + lastErrorText() + "\n";
    print("\nFile " + patfile + " successfully wiped.\n\n");
    return std::nullopt;
}

Refusal writePatchFile(const std::string& patfile, PatchFile& out, const fb01::Bank& bank1,
                       const fb01::Bank& bank2) {
    errno = 0;
    if (!out.isOpen() && !out.open(patfile, true))
        return "Error: cannot create " + patfile + ": " + lastErrorText() + "\n";

    const patch::PatchBytes bytes = patch::buildPatch(bank1, bank2);
    if (out.writeAndClose(bytes)) return std::nullopt;
    // A partial patch would still load in the game, with a bank cut short or
    // missing, so nothing of it may stay.
    const std::string reason = lastErrorText();
    return "Error: cannot write " + patfile + ": " + reason + leftoverText(out.discard()) + "\n";
}

}  // namespace talvex::cli
