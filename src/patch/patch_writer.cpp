#include "patch/patch_writer.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "console.h"

namespace talvex {
namespace {

constexpr char kResourceHeader[] = {'\x89', '\x00'};
constexpr char kSecondBankMarker[] = {'\xAB', '\xCD'};

void writeBytes(std::ofstream& out, const std::vector<std::uint8_t>& bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A partial patch would still load in the game, with a bank cut short or
// missing, so it goes. Only a plain file is removed: a device or a link named
// as patfile is not this program's to delete.
void removeIncomplete(const std::string& patfile) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(patfile, error)))
        std::filesystem::remove(patfile, error);
}

}  // namespace

void writePatchFile(const std::string& patfile, const std::vector<std::uint8_t>& data1,
                    const std::vector<std::uint8_t>& data2) {
    errno = 0;
    // A freshly truncated stream already stands at offset 0; seeking there
    // would only make a non-seekable target such as a pipe fail.
    std::ofstream out(patfile, std::ios::binary | std::ios::trunc);
    if (!out) refuse("Error: cannot create " + patfile + ": " + lastErrorText());

    out.write(kResourceHeader, sizeof kResourceHeader);
    writeBytes(out, data1);
    out.write(kSecondBankMarker, sizeof kSecondBankMarker);
    writeBytes(out, data2);
    // Most of the file reaches the disk only when the stream is flushed on
    // closing, so a full disk shows up here.
    out.close();
    if (!out) {
        const std::string reason = lastErrorText();
        removeIncomplete(patfile);
        refuse("Error: cannot write " + patfile + ": " + reason);
    }
}

}  // namespace talvex
