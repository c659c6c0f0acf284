// A file brought to the tools, by name, with its bytes and what they hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "facts/file_contents.h"
#include "fb01/bytes.h"

namespace talvex::facts {

// No file of FB-01 dumps comes near this; anything larger is refused before
// it is read, or as soon as a stream passes it.
constexpr std::uint64_t kLargestInput = 4 << 20;

struct InputFile {
    std::string path;
    Bytes bytes;
    FileContents contents;
};

// Takes apart `input.bytes` into `input.contents`; the reason it cannot, if
// it cannot.
std::optional<std::string> parseInputFile(InputFile& input);

// Why a file larger than kLargestInput is refused (`size`, if known).
std::string tooLargeText(std::optional<std::uint64_t> size);

}  // namespace talvex::facts
