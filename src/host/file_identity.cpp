#include "host/file_identity.h"

#include "host/file_name.h"

#ifdef _WIN32
#include <windows.h>

#include <optional>
#include <tuple>
#else
#include <filesystem>
#endif

namespace talvex::host {

#ifdef _WIN32
namespace {

// The C runtime's stat cannot tell files apart on Windows (it has no inode
// number), and it gives names ending in .exe, .bat, .cmd or .com execute
// bits, so comparing stat results calls such a hard link another file.
// The open file itself knows its volume and index.
using Identity = std::tuple<DWORD, DWORD, DWORD>;  // volume serial number, file index high, low

std::optional<Identity> identityOf(const std::string& name) {
    // Attributes only, sharing everything: any file that can be looked at
    // opens, even one that another program holds open. Backup semantics
    // let a directory open too.
    const HANDLE file = CreateFileW(filePath(name).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) return std::nullopt;
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    const std::optional<Identity> first = identityOf(a);
    if (!first) return false;
    const std::optional<Identity> second = identityOf(b);
    return second && *first == *second;
}
#else
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(filePath(a), filePath(b), error);
}
#endif

}  // namespace talvex::host
