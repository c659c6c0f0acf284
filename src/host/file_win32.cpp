// The file layer on Windows, through the C runtime's descriptors and the
// system's own calls where the runtime has none.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cwctype>

#include "host/file.h"
#include "host/file_name.h"

namespace talvex::host {
namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Whether `fd` is a plain file (not a device such as NUL or a console).
bool isPlainFile(int fd) {
    struct _stat64 status;
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

// The name's last part without its extension and trailing spaces, in capitals.
std::wstring deviceStem(const std::string& name) {
    std::wstring stem = filePath(name).filename().native();
    const std::size_t dot = stem.find(L'.');
    if (dot != std::wstring::npos) stem.resize(dot);
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
    return stem;
}

bool isNumberedDevice(const std::wstring& stem, const wchar_t* prefix) {
    return stem.size() == 4 && stem.compare(0, 3, prefix) == 0 && stem[3] >= L'1' && stem[3] <= L'9';
}

}  // namespace

File::~File() {
    if (isOpen()) _close(fd_);
}

bool File::open(const std::string& name, OpenMode mode) {
    if (isOpen()) close();
    const int create = mode == OpenMode::createNew ? _O_CREAT | _O_EXCL : mode == OpenMode::either ? _O_CREAT : 0;
    fd_ = _wopen(filePath(name).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT | create, _S_IREAD | _S_IWRITE);
    return fd_ >= 0;
}

Lock File::lock(bool wait) {
    const HANDLE file = handleOf(fd_);
    if (GetFileType(file) != FILE_TYPE_DISK) return Lock::held;  // NUL, a console: nothing to share
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole)) return Lock::held;
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return Lock::busy;
    // A file system without locks: written as an unlocked file.
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) return Lock::held;
    errno = EACCES;
    return Lock::failed;
}

unsigned long long File::size() const {
    struct _stat64 status;
    return _fstat64(fd_, &status) == 0 ? static_cast<unsigned long long>(status.st_size) : 0;
}

bool File::empty() { return !isPlainFile(fd_) || _chsize_s(fd_, 0) == 0; }

long File::writeSome(const std::uint8_t* bytes, std::size_t size) {
    return _write(fd_, bytes, static_cast<unsigned>(size));
}

bool File::flush() { return _commit(fd_) == 0; }

bool File::close() {
    const int fd = fd_;
    fd_ = -1;
    return _close(fd) == 0;
}

File::Leftover File::discard(const std::string& name) {
    if (!isOpen()) fd_ = _wopen(filePath(name).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    Leftover left = Leftover::unknown;
    struct _stat64 written;
    if (isOpen() && _fstat64(fd_, &written) == 0) {
        if ((written.st_mode & _S_IFMT) != _S_IFREG) {
            left = Leftover::nothing;  // a device keeps nothing
        } else {
            const bool emptied = _chsize_s(fd_, 0) == 0;
            close();  // Windows removes no file that is open
            // Only the file itself, not a symbolic link or junction to it
            // (a reparse point); each hard link is its own entry.
            const DWORD attributes = GetFileAttributesW(filePath(name).c_str());
            const bool removed = attributes != INVALID_FILE_ATTRIBUTES &&
                                 !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && removeName(name);
            left = leftoverOf(emptied, removed, written.st_nlink > 1);
        }
    }
    if (isOpen()) close();
    return left;
}

bool renameOver(const std::string& from, const std::string& to) {
    if (MoveFileExW(filePath(from).c_str(), filePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

bool removeName(const std::string& name) { return _wunlink(filePath(name).c_str()) == 0; }

bool isDevice(const std::string& name) { return deviceStem(name) == L"NUL" || isReservedDeviceName(name); }

bool isReservedDeviceName(const std::string& name) {
    const std::wstring stem = deviceStem(name);
    return stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"CONIN$" || stem == L"CONOUT$" ||
           isNumberedDevice(stem, L"COM") || isNumberedDevice(stem, L"LPT");
}

}  // namespace talvex::host
