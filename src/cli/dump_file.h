// A bank dump file as talvex reads it: opened once, read once, at most one
// byte more than a dump kept in memory.
#pragma once

#include <cstdint>
#include <string>

#include "fb01/bytes.h"

namespace talvex::cli {

// A stream longer than this is not counted to its end.
constexpr std::uint64_t kLongestCountedStream = 1 << 20;

struct DumpFile {
    bool opened = false;          // found; a directory counts as opened, and empty
    bool readFailed = false;      // the system failed a read: the bytes are not the file's
    Bytes start;                  // the file's first bytes, at most a dump's size and one more
    std::uint64_t size = 0;       // the file's size in bytes
    bool longerThanCounted = false;  // a stream that went on past kLongestCountedStream
};

// Reads the dump at `path`. A regular file's size comes from the file
// system; a pipe or other stream is counted to its end, without keeping
// what lies past `start`.
DumpFile readDumpFile(const std::string& path);

}  // namespace talvex::cli
