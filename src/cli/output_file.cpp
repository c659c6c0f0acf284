#include <cerrno>
#include <filesystem>
#include <iostream>

#include "cli/console.h"
#include "cli/file_identity.h"
#include "cli/file_name.h"
#include "cli/stages.h"
#include "patch/patch.h"

namespace talvex::cli {
namespace {

constexpr auto kWriteMode = std::ios::binary | std::ios::trunc;

// A partial patch would still load in the game, with a bank cut short or
// missing, so it goes. Only a plain file is removed: a device or a link named
// as patfile is not this program's to delete.
void removeIncomplete(const std::string& patfile) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(filePath(patfile), error)))
        std::filesystem::remove(filePath(patfile), error);
}

}  // namespace

Refusal refuseIfSameFile(const std::string& patfile, const std::string& bankfile) {
    if (sameFile(patfile, bankfile))
        return "Error: " + patfile + " is the same file as the bank dump " + bankfile +
               "; give the patch file another name.\n";
    return std::nullopt;
}

Refusal confirmOverwrite(const std::string& patfile, const std::filesystem::file_status& status,
                         std::ofstream& out) {
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (std::filesystem::is_directory(status)) return "Error: " + patfile + " is a directory, not a patch file.\n";

    print("Output file already exists. Do you want to overwrite it? (Y/N): ");
    std::string answer;
    std::cin >> answer;
    if (answer != "Y" && answer != "y") return "Aborting operation...\n";

    // The wipe is the open that the patch is then written through: a FIFO
    // or device sees one open, and nothing can come between the two.
    errno = 0;
    out.open(filePath(patfile), kWriteMode);
    // Stands where the wipe notice would, below the answer.
    if (!out.is_open()) return "\nError: cannot wipe " + patfile + ": " + lastErrorText() + "\n";
    print("\nFile " + patfile + " successfully wiped.\n\n");
    return std::nullopt;
}

Refusal writePatchFile(const std::string& patfile, std::ofstream& out, const fb01::Bank& bank1,
                       const fb01::Bank& bank2) {
    errno = 0;
    if (!out.is_open()) out.open(filePath(patfile), kWriteMode);
    if (!out.is_open()) return "Error: cannot create " + patfile + ": " + lastErrorText() + "\n";

    const patch::PatchBytes bytes = patch::buildPatch(bank1, bank2);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Most of the file reaches the disk only when the stream is flushed on
    // closing, so a full disk shows up here.
    out.close();
    if (!out) {
        const std::string reason = lastErrorText();
        removeIncomplete(patfile);
        return "Error: cannot write " + patfile + ": " + reason + "\n";
    }
    return std::nullopt;
}

}  // namespace talvex::cli
