#include "host/file_identity.h"

#include <filesystem>

#include "host/file_name.h"

#ifdef _WIN32
#include <windows.h>

#include <optional>
#include <tuple>
#else
#include <sys/stat.h>
#endif

namespace talvex::host {
namespace {

namespace fs = std::filesystem;

// The directory that holds `name`, its links followed as far as it exists,
// and the name in it; the spelling where even that cannot be told.
fs::path placeOf(const std::string& name) {
    std::error_code error;
    fs::path path = fs::absolute(filePath(name), error);
    if (error) return filePath(name).lexically_normal();
    const fs::path place = fs::weakly_canonical(path, error);
    return (error ? path : place).lexically_normal();
}

}  // namespace

#ifdef _WIN32
namespace {

// The C runtime's stat cannot tell files apart on Windows (it has no inode
// number), and it gives names ending in .exe, .bat, .cmd or .com execute
// bits, so comparing stat results calls such a hard link another file.
// The open file itself knows its volume and index.
using Identity = std::tuple<DWORD, DWORD, DWORD>;  // volume serial number, file index high, low

std::optional<Identity> identityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info) == 0) return std::nullopt;
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::optional<Identity> identityOf(const std::string& name) {
    // Attributes only, sharing everything: any file that can be looked at
    // opens, even one that another program holds open. Backup semantics
    // let a directory open too.
    const HANDLE file = CreateFileW(filePath(name).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<Identity> identity = identityOf(file);
    CloseHandle(file);
    return identity;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    const std::optional<Identity> first = identityOf(a);
    if (!first) return false;
    const std::optional<Identity> second = identityOf(b);
    return second && *first == *second;
}

bool samePlace(const std::string& a, const std::string& b) {
    if (sameFile(a, b)) return true;
    const std::wstring first = placeOf(a).native();
    const std::wstring second = placeOf(b).native();
    return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

const char* standardStreamOf(const std::string& name) {
    const std::optional<Identity> named = identityOf(name);
    if (!named) return nullptr;
    for (const auto& [handle, what] :
         {std::pair{STD_OUTPUT_HANDLE, "standard output"}, std::pair{STD_ERROR_HANDLE, "standard error"}}) {
        const HANDLE stream = GetStdHandle(handle);
        if (stream == INVALID_HANDLE_VALUE || stream == nullptr || GetFileType(stream) == FILE_TYPE_CHAR) continue;
        if (identityOf(stream) == named) return what;
    }
    return nullptr;
}
#else
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(filePath(a), filePath(b), error);
}

bool samePlace(const std::string& a, const std::string& b) { return sameFile(a, b) || placeOf(a) == placeOf(b); }

const char* standardStreamOf(const std::string& name) {
    struct stat named;
    if (stat(name.c_str(), &named) != 0 || S_ISCHR(named.st_mode) || S_ISBLK(named.st_mode)) return nullptr;
    for (const auto& [fd, what] : {std::pair{1, "standard output"}, std::pair{2, "standard error"}}) {
        struct stat stream;
        if (fstat(fd, &stream) == 0 && stream.st_dev == named.st_dev && stream.st_ino == named.st_ino) return what;
    }
    return nullptr;
}
#endif

}  // namespace talvex::host
