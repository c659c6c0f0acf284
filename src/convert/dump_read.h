// A bank dump file as talvex reads it: what the reading found, with at most
// one byte more than a dump kept in memory.
#pragma once

#include <cstdint>

#include "fb01/bytes.h"
#include "fb01/dump_layout.h"

namespace talvex::convert {

// A stream longer than this is not counted to its end.
constexpr std::uint64_t kLongestCountedStream = 1 << 20;
// Enough of a file to tell a dump from one a byte too long.
constexpr std::size_t kKeptOfDump = fb01::kStandardDumpSize + 1;

struct DumpRead {
    bool opened = false;             // found; a directory counts as opened, and empty
    bool readFailed = false;         // the system failed a read: the bytes are not the file's
    Bytes start;                     // the file's first bytes, at most kKeptOfDump
    std::uint64_t size = 0;          // the file's size in bytes
    bool longerThanCounted = false;  // a stream that went on past kLongestCountedStream
};

// A file that was read, as far as `bytes` go, and is `size` bytes long.
DumpRead dumpRead(ByteView bytes, std::uint64_t size);

}  // namespace talvex::convert
