// talvex's test of a bank dump, and its exact words when it refuses one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "convert/dump_read.h"
#include "fb01/bytes.h"

namespace talvex::convert {

// What talvex asks of the dump of `bank`: the first 7 bytes are F0 43 75 00
// 00 00 <bank>, then the whole file is exactly 6363 bytes. `start` holds the
// file's first bytes (all of them, or at least 7); `size` is its size.
bool isLoadableDump(ByteView start, std::uint64_t size, std::uint8_t bank);

// The text talvex prints when it refuses the dump read from `path` as the
// dump of bank `bank`, or nothing when it takes it: it must have been
// opened and read, start with the header of that bank and be 6363 bytes.
std::optional<std::string> checkBankDump(const std::string& path, const DumpRead& dump, std::uint8_t bank);

}  // namespace talvex::convert
