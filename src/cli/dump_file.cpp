#include "cli/dump_file.h"

#include <filesystem>
#include <fstream>

#include "cli/file_name.h"
#include "fb01/dump_layout.h"

namespace talvex::cli {
namespace {

constexpr std::size_t kKept = fb01::kStandardDumpSize + 1;  // enough to tell "too long"

// Reads what is left of a stream that cannot seek, counting up to the limit.
void countRest(std::ifstream& in, DumpFile& dump) {
    char buffer[16384];
    while (dump.size <= kLongestCountedStream &&
           in.read(buffer, sizeof buffer).gcount() > 0)
        dump.size += static_cast<std::uint64_t>(in.gcount());
    if (dump.size > kLongestCountedStream) dump.longerThanCounted = true;
}

}  // namespace

DumpFile readDumpFile(const std::string& path) {
    DumpFile dump;
    std::ifstream in;
    // Unbuffered: the one read below goes straight into `start`.
    in.rdbuf()->pubsetbuf(nullptr, 0);
    in.open(filePath(path), std::ios::binary);
    // A directory holds no bytes: to talvex it is a file without a header,
    // whether the system opens it for reading (POSIX) or not (Windows).
    std::error_code error;
    if (!in.is_open()) {
        dump.opened = std::filesystem::is_directory(filePath(path), error);
        return dump;
    }
    dump.opened = true;
    const auto type = std::filesystem::status(filePath(path), error).type();
    if (type == std::filesystem::file_type::directory) return dump;

    dump.start.resize(kKept);
    in.read(reinterpret_cast<char*>(dump.start.data()), kKept);
    dump.start.resize(static_cast<std::size_t>(in.gcount()));
    dump.size = dump.start.size();
    dump.readFailed = in.bad();  // a read the system failed, not the end of the file
    in.clear();

    if (type == std::filesystem::file_type::regular) {
        // The end's offset, from one seek: the size without reading the rest.
        const auto end = static_cast<std::streamoff>(in.rdbuf()->pubseekoff(0, std::ios::end, std::ios::in));
        const auto fileSize = static_cast<std::uint64_t>(end);
        // Fewer bytes than the file holds, and fewer than were asked for: a read failed.
        dump.readFailed = dump.readFailed || end < 0 || (dump.size < kKept && fileSize > dump.size);
        dump.size = fileSize;
    } else if (dump.size == kKept) {
        countRest(in, dump);
    }
    return dump;
}

}  // namespace talvex::cli
