// The file layer on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/file.h"

namespace talvex::host {
namespace {

// A write past the file-size limit fails with EFBIG ("File too large"),
// which the tool reports, and raises SIGXFSZ, which the signal guard holds:
// that one is dropped, so that the run ends with the report. (Ignoring a
// pending signal discards it.)
void dropFileSizeSignal() {
    sigset_t pending;
    if (sigpending(&pending) != 0 || sigismember(&pending, SIGXFSZ) != 1) return;
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous);
    sigaction(SIGXFSZ, &previous, nullptr);
}

}  // namespace

File::~File() {
    if (isOpen()) ::close(fd_);
}

bool File::open(const std::string& name, OpenMode mode) {
    if (isOpen()) close();
    const int create = mode == OpenMode::createNew ? O_CREAT | O_EXCL : mode == OpenMode::either ? O_CREAT : 0;
    fd_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | create, 0666);
    return fd_ >= 0;
}

Lock File::lock(bool wait) {
    while (flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return Lock::busy;
        // A file system without locks: written as an unlocked file.
        return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL ? Lock::held : Lock::failed;
    }
    return Lock::held;
}

unsigned long long File::size() const {
    struct stat status;
    return fstat(fd_, &status) == 0 ? static_cast<unsigned long long>(status.st_size) : 0;
}

bool File::empty() {
    struct stat status;
    return fstat(fd_, &status) == 0 && (!S_ISREG(status.st_mode) || ftruncate(fd_, 0) == 0);
}

long File::writeSome(const std::uint8_t* bytes, std::size_t size) {
    const ssize_t wrote = ::write(fd_, bytes, size);
    if (wrote < 0 && errno == EFBIG) {
        dropFileSizeSignal();
        errno = EFBIG;
    }
    return static_cast<long>(wrote);
}

bool File::flush() { return fsync(fd_) == 0; }

bool File::close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

File::Leftover File::discard(const std::string& name) {
    if (!isOpen()) fd_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    Leftover left = Leftover::unknown;
    struct stat written;
    if (isOpen() && fstat(fd_, &written) == 0) {
        if (!S_ISREG(written.st_mode)) {
            left = Leftover::nothing;  // a device or FIFO keeps nothing
        } else {
            const bool emptied = ftruncate(fd_, 0) == 0;
            // Only the written file itself under that name, not a link to it.
            struct stat named;
            const bool removed = lstat(name.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
                                 named.st_dev == written.st_dev && named.st_ino == written.st_ino &&
                                 unlink(name.c_str()) == 0;
            left = leftoverOf(emptied, removed, written.st_nlink > 1);
        }
    }
    if (isOpen()) close();
    return left;
}

bool renameOver(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool removeName(const std::string& name) { return unlink(name.c_str()) == 0; }

bool isDevice(const std::string& name) {
    struct stat status;
    return stat(name.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
}

bool isReservedDeviceName(const std::string&) { return false; }

}  // namespace talvex::host
