#include "talvex/dump_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/file_name.h"

namespace talvex::cli {
namespace {

using convert::DumpRead;
using convert::kKeptOfDump;
using convert::kLongestCountedStream;

// Reads what is left of a stream that cannot seek, counting up to the limit.
void countRest(std::ifstream& in, DumpRead& dump) {
    char buffer[16384];
    while (dump.size <= kLongestCountedStream && in.read(buffer, sizeof buffer).gcount() > 0)
        dump.size += static_cast<std::uint64_t>(in.gcount());
    if (dump.size > kLongestCountedStream) dump.longerThanCounted = true;
}

}  // namespace

DumpRead readDumpFile(const std::string& path) {
    DumpRead dump;
    std::ifstream in;
    // Unbuffered: the read below goes straight into `start`.
    in.rdbuf()->pubsetbuf(nullptr, 0);
    in.open(host::filePath(path), std::ios::binary);
    // A directory holds no bytes: to talvex it is a file without a header,
    // whether the system opens it for reading (POSIX) or not (Windows).
    std::error_code error;
    if (!in.is_open()) {
        dump.opened = std::filesystem::is_directory(host::filePath(path), error);
        return dump;
    }
    dump.opened = true;
    // One look at the file system tells a regular file and its size, a
    // directory, or a stream whose size only reading can tell.
    const std::uintmax_t fileSize = std::filesystem::file_size(host::filePath(path), error);
    if (error == std::errc::is_a_directory) return dump;
    const bool regular = !error;

    // A regular file is asked for exactly what is kept of it: one read.
    const std::size_t wanted =
        regular ? static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, kKeptOfDump)) : kKeptOfDump;
    dump.start.resize(wanted);
    in.read(reinterpret_cast<char*>(dump.start.data()), static_cast<std::streamsize>(wanted));
    dump.start.resize(static_cast<std::size_t>(in.gcount()));
    dump.size = dump.start.size();
    // A read the system failed, or fewer bytes than the file holds.
    dump.readFailed = in.bad() || (regular && dump.size < wanted);
    in.clear();
    if (regular) {
        dump.size = fileSize;
    } else if (dump.size == kKeptOfDump) {
        countRest(in, dump);
    }
    return dump;
}

}  // namespace talvex::cli
