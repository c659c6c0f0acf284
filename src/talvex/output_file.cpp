#include <cerrno>
#include <filesystem>

#include "host/console.h"
#include "host/file.h"
#include "host/file_identity.h"
#include "talvex/stages.h"

namespace talvex::cli {
namespace {

// How the line about a failed write ends: what is left of the file.
const char* leftoverText(PatchFile::Leftover left) {
    switch (left) {
    case PatchFile::Leftover::nothing: break;
    case PatchFile::Leftover::empty: return "; the file is left empty";
    case PatchFile::Leftover::emptyUnderOtherNames: return "; the file is left empty under its other names";
    case PatchFile::Leftover::unknown: return "; what is left of the file could not be emptied";
    }
    return "";
}

}  // namespace

Refusal refuseIfSameFile(const std::string& patfile, const std::string& bankfile) {
    if (host::sameFile(patfile, bankfile))
        return "Error: " + patfile + " is the same file as the bank dump " + bankfile +
               "; give the patch file another name.\n";
    return std::nullopt;
}

Refusal refuseIfStandardStream(const std::string& patfile) {
    if (const char* stream = host::standardStreamOf(patfile))
        return "Error: " + patfile + " is " + stream + "; give the patch file a name of its own.\n";
    return std::nullopt;
}

Refusal refuseIfDevice(const std::string& patfile) {
    if (host::isReservedDeviceName(patfile)) return "Error: " + patfile + " is a device, not a patch file.\n";
    return std::nullopt;
}

Refusal confirmOverwrite(const std::string& patfile, const std::filesystem::file_status& status, PatchFile& out) {
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (std::filesystem::is_directory(status)) return "Error: " + patfile + " is a directory, not a patch file.\n";

    host::print(host::kOverwriteQuestion);
    if (!host::answeredYes()) return "Aborting operation...\n";

    // The wipe is the open that the patch is then written through: a FIFO
    // or device sees one open, and nothing can come between the two.
    errno = 0;
    // Stands where the wipe notice would, below the answer.
    if (!out.open(patfile, OpenMode::existing))
        return "\nError: cannot wipe " + patfile + ": " + host::lastErrorText() + "\n";
    host::print("\nFile " + patfile + " successfully wiped.\n\n");
    return std::nullopt;
}

Refusal createPatchFile(const std::string& patfile, PatchFile& out) {
    errno = 0;
    if (out.open(patfile, OpenMode::createNew) || errno == EEXIST) return std::nullopt;
    return "Error: cannot create " + patfile + ": " + host::lastErrorText() + "\n";
}

Refusal writePatchFile(const std::string& patfile, PatchFile& out, const patch::PatchBytes& patch) {
    if (out.writeAndClose(patch)) return std::nullopt;
    // A partial patch would still load in the game, with a bank cut short or
    // missing, so nothing of it may stay.
    const std::string reason = host::lastErrorText();
    return "Error: cannot write " + patfile + ": " + reason + leftoverText(out.discard()) + "\n";
}

}  // namespace talvex::cli
