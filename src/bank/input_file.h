// A file given to talvex-bank, read whole (within a bound) and taken apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fb01/bytes.h"
#include "patch/file_contents.h"

namespace talvex::bank {

// No file of FB-01 dumps comes near this; anything larger is refused before
// it is read, or as soon as a stream passes it.
constexpr std::uint64_t kLargestInput = 4 << 20;

struct InputFile {
    std::string path;
    Bytes bytes;
    FileContents contents;
};

// Reads and parses `path` into `input`; the reason it cannot, if it cannot.
std::optional<std::string> readInputFile(const std::string& path, InputFile& input);

}  // namespace talvex::bank
