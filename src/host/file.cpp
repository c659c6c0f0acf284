// What the file layer does alike on every system: the temporary file's name.
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "host/file.h"
#include "host/file_name.h"

namespace talvex::host {
namespace {

// Longest file name (one path component) the common file systems take, in
// bytes on POSIX systems and in UTF-16 units on Windows.
constexpr std::size_t kLongestName = 255;
constexpr int kTemporaryAttempts = 100;
constexpr int kRandomLetters = 6;

// Letters that no other run is likely to choose at the same moment. Not
// std::random_device, which may throw where the system has no source.
std::uint64_t nextRandom() {
    static std::uint64_t state =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
        reinterpret_cast<std::uintptr_t>(&state);
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
}

}  // namespace

bool createTemporary(const std::string& target, File& file, std::string& name) {
    const std::filesystem::path targetPath = filePath(target);
    const std::string base = targetPath.filename().u8string();
    const std::string suffixFrame = "." + std::string(kRandomLetters, 'x') + ".tmp";
    // ".NAME" when it fits beside the suffix, else a name of its own.
    const bool fits = filePath("." + base + suffixFrame).native().size() <= kLongestName;
    const std::string stem = fits ? "." + base : ".talvex";
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        std::string suffix = ".";
        for (int i = 0; i < kRandomLetters; ++i) suffix += letters[nextRandom() % (sizeof letters - 1)];
        name = (targetPath.parent_path() / filePath(stem + suffix + ".tmp")).u8string();
        errno = 0;
        if (file.open(name, OpenMode::createNew)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

bool isDanglingLink(const std::string& name) {
    std::error_code error;
    const std::filesystem::path path = filePath(name);
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) &&
           !std::filesystem::exists(std::filesystem::status(path, error));
}

std::string linkTarget(const std::string& name) {
    namespace fs = std::filesystem;
    constexpr int kLongestChain = 40;  // as the system's own limit on links followed
    std::error_code error;
    fs::path path = filePath(name);
    for (int link = 0; link < kLongestChain && fs::is_symlink(fs::symlink_status(path, error)); ++link) {
        const fs::path next = fs::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : (path.parent_path() / next).lexically_normal();
    }
    return path.u8string();
}

bool File::writeAll(ByteView bytes) {
    std::size_t done = 0;
    while (done < bytes.size) {
        const long wrote = writeSome(bytes.data + done, bytes.size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

File::Leftover File::leftoverOf(bool emptied, bool removed, bool otherLinks) {
    // Removed with no other name, nothing is left, emptied or not.
    if (removed && !otherLinks) return Leftover::nothing;
    if (!emptied) return Leftover::unknown;
    return removed ? Leftover::emptyUnderOtherNames : Leftover::empty;
}

}  // namespace talvex::host
