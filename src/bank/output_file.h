// The guard of every file talvex-bank writes: never over an input, an
// existing file replaced only when the user says so, and the new file
// written beside it under another name and renamed into place, so that the
// path holds the old file or the whole new one, never part of a dump.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fb01/bytes.h"

namespace talvex::bank {

// The reason a step refuses, or nothing.
using Refusal = std::optional<std::string>;

// Refuses when `out` and one of `inputs` name the same file by any spelling
// or link.
Refusal refuseSameFile(const std::string& out, const std::vector<std::string>& inputs);

// An output cleared for writing: the path given, and the file the bytes go
// to (a symbolic link's target, so that the link stays).
struct Output {
    std::string path;
    std::string target;
};

// Clears `path`: nothing stands there, or the user answers Y or y to talvex's
// question (printed on standard output after the path), or `force`. A
// directory or anything but a regular file is refused, and so is any
// other answer or none.
Refusal clearOutput(const std::string& path, bool force, Output& output);

// Writes `bytes` to a new file in the target's directory and renames it over
// the target. On failure nothing of it stays behind.
Refusal writeOutput(const Output& output, const Bytes& bytes);

}  // namespace talvex::bank
