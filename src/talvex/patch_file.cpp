#include "talvex/patch_file.h"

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

#include "host/file_name.h"

namespace talvex::cli {
namespace {

enum class OpenMode { createNew, existing, either };

#ifdef _WIN32
using FileStatus = struct _stat64;

int openFile(const std::string& path, OpenMode mode) {
    const int create = mode == OpenMode::createNew ? _O_CREAT | _O_EXCL : mode == OpenMode::either ? _O_CREAT : 0;
    return _wopen(host::filePath(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT | create, _S_IREAD | _S_IWRITE);
}

bool lockFile(int fd) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (GetFileType(file) != FILE_TYPE_DISK) return true;  // NUL, a console: nothing to share
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) return true;
    // A file system without locks: write as an unlocked file.
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) return true;
    errno = EACCES;
    return false;
}

int statusOf(int fd, FileStatus& status) { return _fstat64(fd, &status); }
bool isPlainFile(const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
int emptyFile(int fd) { return _chsize(fd, 0); }
long writeSome(int fd, const std::uint8_t* bytes, std::size_t size) {
    return _write(fd, bytes, static_cast<unsigned>(size));
}
int closeFile(int fd) { return _close(fd); }
bool removeFile(const std::string& path) { return _wunlink(host::filePath(path).c_str()) == 0; }

// Removes `path` only where it is the file itself, not a symbolic link or
// junction to it (a reparse point); each hard link is its own entry.
bool removeName(const std::string& path, const FileStatus&) {
    const DWORD attributes = GetFileAttributesW(host::filePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && removeFile(path);
}
#else
using FileStatus = struct stat;

int openFile(const std::string& path, OpenMode mode) {
    const int create = mode == OpenMode::createNew ? O_CREAT | O_EXCL : mode == OpenMode::either ? O_CREAT : 0;
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | create, 0666);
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
bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

// Removes `path` only where it is the written file itself under that name,
// not a symbolic link to it.
bool removeName(const std::string& path, const FileStatus& written) {
    struct stat named;
    return lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) && named.st_dev == written.st_dev &&
           named.st_ino == written.st_ino && removeFile(path);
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
        fd_ = openFile(path, OpenMode::createNew);
        created = fd_ >= 0;
        if (!created && errno != EEXIST) return false;
    }
    // A name that is there after all (a link to a file still to be made,
    // say) is opened as it is.
    if (!created) {
        fd_ = openFile(path, isNew ? OpenMode::either : OpenMode::existing);
        if (fd_ < 0) return false;
    }
    // Another run writing the same file goes first; until the lock is held
    // nothing has changed, so the wait can still be interrupted. Even a file
    // this run created may have been written by another run meanwhile; and
    // on Windows a device such as NUL "creates" as a new file.
    bool ok = lockFile(fd_);
    if (ok) {
        signals_.begin();  // the wipe
        FileStatus status;
        ok = statusOf(fd_, status) == 0 && (!isPlainFile(status) || emptyFile(fd_) == 0);
    }
    if (!ok) {
        const int error = errno;
        closeFile(fd_);
        fd_ = -1;
        if (created) removeFile(path);  // an empty patch file is no better than a partial one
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
        fd_ = openFile(path_, OpenMode::existing);
        errno = error;
        return false;
    }
    signals_.end();
    return true;
}

PatchFile::Leftover PatchFile::discard() {
    Leftover left = Leftover::unknown;
    FileStatus status;
    if (isOpen() && statusOf(fd_, status) == 0) {
        if (!isPlainFile(status)) {
            left = Leftover::nothing;  // a device or FIFO keeps nothing
        } else {
            const bool emptied = emptyFile(fd_) == 0;
            closeFile(fd_);  // Windows removes no file that is open
            fd_ = -1;
            if (!removeName(path_, status)) {
                left = emptied ? Leftover::empty : Leftover::unknown;
            } else if (status.st_nlink > 1) {
                left = emptied ? Leftover::emptyUnderOtherNames : Leftover::unknown;
            } else {
                left = Leftover::nothing;
            }
        }
    }
    if (isOpen()) closeFile(fd_);
    fd_ = -1;
    signals_.end();
    return left;
}

}  // namespace talvex::cli
