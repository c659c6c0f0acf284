#include "cli/patch_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

#include "cli/file_name.h"

namespace talvex::cli {
namespace {

#ifdef _WIN32
using FileStatus = struct _stat64;

int openFile(const std::string& path, bool create) {
    const int flags = _O_WRONLY | _O_BINARY | _O_NOINHERIT | (create ? _O_CREAT | _O_EXCL : 0);
    return _wopen(filePath(path).c_str(), flags, _S_IREAD | _S_IWRITE);
}

bool lockFile(int fd) {
    OVERLAPPED whole{};
    return LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD,
                      MAXDWORD, &whole) != 0;
}

int statusOf(int fd, FileStatus& status) { return _fstat64(fd, &status); }
bool isPlainFile(const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
int emptyFile(int fd) { return _chsize(fd, 0); }
long writeSome(int fd, const std::uint8_t* bytes, std::size_t size) {
    return _write(fd, bytes, static_cast<unsigned>(size));
}
int closeFile(int fd) { return _close(fd); }

// Windows keeps no symbolic link behind a name opened this way, and every
// name of the file is its own entry.
bool removeName(const std::string& path, const FileStatus&) { return _wunlink(filePath(path).c_str()) == 0; }
#else
using FileStatus = struct stat;

int openFile(const std::string& path, bool create) {
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0666);
}

bool lockFile(int fd) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks: write as an unlocked file.
        return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
    }
    return true;
}

int statusOf(int fd, FileStatus& status) { return fstat(fd, &status); }
bool isPlainFile(const FileStatus& status) { return S_ISREG(status.st_mode); }
int emptyFile(int fd) { return ftruncate(fd, 0); }
long writeSome(int fd, const std::uint8_t* bytes, std::size_t size) { return ::write(fd, bytes, size); }
int closeFile(int fd) { return ::close(fd); }

// Removes `path` only where it is the written file itself under that name,
// not a symbolic link to it.
bool removeName(const std::string& path, const FileStatus& written) {
    struct stat named;
    return lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) && named.st_dev == written.st_dev &&
           named.st_ino == written.st_ino && unlink(path.c_str()) == 0;
}
#endif

}  // namespace

PatchFile::~PatchFile() {
    if (isOpen()) closeFile(fd_);
}

bool PatchFile::open(const std::string& path, bool isNew) {
    path_ = path;
    bool created = false;
    if (isNew) {
        // Creating the file is the first change: from here on it is held.
        signals_.begin();
        fd_ = openFile(path, true);
        created = fd_ >= 0;
        if (!created && errno != EEXIST) return false;
    }
    if (!created) {
        signals_.end();
        fd_ = openFile(path, false);
        if (fd_ < 0) return false;
    }
    // Another run writing the same file goes first; until the lock is held
    // nothing has changed, so the wait can still be interrupted. A file this
    // run created is a plain file, though another run may have written it
    // while this one waited.
    bool ok = lockFile(fd_);
    if (ok) {
        signals_.begin();  // the wipe
        FileStatus status;
        ok = created ? emptyFile(fd_) == 0
                     : statusOf(fd_, status) == 0 && (!isPlainFile(status) || emptyFile(fd_) == 0);
    }
    if (!ok) {
        const int error = errno;
        closeFile(fd_);
        fd_ = -1;
        errno = error;
    }
    return ok;
}

bool PatchFile::writeAndClose(ByteView bytes) {
    std::size_t done = 0;
    while (done < bytes.size) {
        const long wrote = writeSome(fd_, bytes.data + done, bytes.size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    const int fd = fd_;
    fd_ = -1;
    if (closeFile(fd) != 0) {
        // Nothing is known of what reached the file: open it again to discard it.
        const int error = errno;
        fd_ = openFile(path_, false);
        errno = error;
        return false;
    }
    signals_.end();
    return true;
}

bool PatchFile::discard() {
    bool gone = true;
    FileStatus status;
    if (isOpen() && statusOf(fd_, status) == 0 && isPlainFile(status)) {
        emptyFile(fd_);
        gone = removeName(path_, status) && status.st_nlink <= 1;
    }
    if (isOpen()) closeFile(fd_);
    fd_ = -1;
    signals_.end();
    return gone;
}

}  // namespace talvex::cli
