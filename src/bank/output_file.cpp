#include "bank/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <random>

#include "bank/console.h"
#include "host/file_identity.h"
#include "host/file_name.h"

namespace talvex::bank {
namespace {

namespace fs = std::filesystem;


// The system calls for the temporary file, under their names on each
// system. The signal handler removes it by a name kept ready beforehand.
#ifdef _WIN32
using PathChar = wchar_t;
int openNew(const std::string& path) {
    return _wopen(host::filePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int writeSome(int fd, const std::uint8_t* bytes, std::size_t count) {
    return _write(fd, bytes, static_cast<unsigned>(count));
}
int flushToDisk(int fd) { return _commit(fd); }
int closeFile(int fd) { return _close(fd); }
int removeFile(const PathChar* path) { return _wunlink(path); }
#else
using PathChar = char;
int openNew(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); }
int writeSome(int fd, const std::uint8_t* bytes, std::size_t count) {
    return static_cast<int>(write(fd, bytes, count));
}
int flushToDisk(int fd) { return fsync(fd); }
int closeFile(int fd) { return close(fd); }
int removeFile(const PathChar* path) { return unlink(path); }
#endif

// The temporary file of the write in progress, for the signal handler to
// remove: an interrupted run leaves no stray file behind.
PathChar pendingPath[4096];
volatile std::sig_atomic_t pending = 0;

extern "C" void removePendingAndDie(int signal) {
    if (pending) removeFile(pendingPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void guardAgainstSignals() {
    for (const int signal : {SIGINT, SIGTERM
#ifdef SIGHUP
                             , SIGHUP
#endif
         })
        std::signal(signal, removePendingAndDie);
}

// A name beside `target` that no file has: ".NAME.XXXXXX.tmp", opened.
int createTemporary(const std::string& target, std::string& name) {
    const fs::path targetPath = host::filePath(target);
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 6; ++i) suffix += letters[random() % letters.size()];
        const fs::path path = targetPath.parent_path() /
                              host::filePath("." + targetPath.filename().u8string() + "." + suffix + ".tmp");
        name = path.u8string();
        const auto& native = path.native();
        if (native.size() >= std::size(pendingPath)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // Named for the signal handler only once it is ours.
        std::copy(native.begin(), native.end(), pendingPath);
        pendingPath[native.size()] = 0;
        errno = 0;
        const int fd = openNew(name);
        if (fd >= 0) pending = 1;
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const int wrote = writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

Refusal refuseSameFile(const std::string& out, const std::vector<std::string>& inputs) {
    // By identity where both exist; by spelling where one does not yet.
    const auto spelled = [](const std::string& path) { return fs::absolute(host::filePath(path)).lexically_normal(); };
    for (const std::string& input : inputs) {
        if (host::sameFile(out, input) || spelled(out) == spelled(input)) return "is the same file as " + input + "; give the output another name";
    }
    return std::nullopt;
}

Refusal clearOutput(const std::string& path, bool force, Output& output) {
    output.path = path;
    output.target = path;
    std::error_code error;
    const fs::path named = host::filePath(path);
    const fs::file_status status = fs::status(named, error);
    if (!fs::exists(status)) return std::nullopt;
    if (fs::is_directory(status)) return "is a directory";
    if (!fs::is_regular_file(status)) return "is not a regular file; not replaced";
    if (fs::is_symlink(fs::symlink_status(named, error))) {
        const fs::path target = fs::canonical(named, error);
        if (error) return "cannot follow the link: " + error.message();
        output.target = target.u8string();
    }
    if (force) return std::nullopt;
    print(path + ": " + host::kOverwriteQuestion);
    if (!host::answeredYes()) return "exists; not replaced";
    return std::nullopt;
}

Refusal writeOutput(const Output& output, const Bytes& bytes) {
    guardAgainstSignals();
    std::string temporary;
    const int fd = createTemporary(output.target, temporary);
    if (fd < 0) return "cannot create a file beside it: " + lastErrorText();
    const bool written = writeAll(fd, bytes) && flushToDisk(fd) == 0;
    const std::string writeError = lastErrorText();
    const bool closed = closeFile(fd) == 0;
    std::error_code error;
    if (written && closed) {
        // A file replaced keeps its permissions.
        const fs::path target = host::filePath(output.target);
        const fs::file_status old = fs::status(target, error);
        if (fs::exists(old)) fs::permissions(host::filePath(temporary), old.permissions(), error);
        fs::rename(host::filePath(temporary), target, error);
        if (!error) {
            pending = 0;
            return std::nullopt;
        }
    }
    const std::string reason = !written ? writeError : !closed ? lastErrorText() : error.message();
    removeFile(pendingPath);
    pending = 0;
    return "cannot write: " + reason;
}

}  // namespace talvex::bank
