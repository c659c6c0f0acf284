// Reads a file given to talvex-bank, whole (within a bound), and takes it apart.
#pragma once

#include <optional>
#include <string>

#include "facts/input_file.h"

namespace talvex::bank {

using facts::InputFile;

// Reads and parses `path` into `input`; the reason it cannot, if it cannot.
std::optional<std::string> readInputFile(const std::string& path, InputFile& input);

}  // namespace talvex::bank
