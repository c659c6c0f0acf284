// The guard of every file talvex-bank writes: never over an input or another
// output of the run, an existing file replaced only when the user says so,
// and each new file written beside its target under another name and renamed
// into place once all of them are whole, so that each path holds the old
// file or the whole new one, never part of a dump.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fb01/bytes.h"
#include "host/console.h"

namespace talvex::bank {

using host::Refusal;

// Refuses when `out` and one of `others` (the inputs and the outputs before
// it) name the same file by any spelling or link, or the same place where
// one is still to be made; and when `out` is where standard output or
// standard error goes.
Refusal refuseSameFile(const std::string& out, const std::vector<std::string>& others);

// An output cleared for writing: the path given, and the file the bytes go
// to (a symbolic link's target, so that the link stays).
struct Output {
    std::string path;
    std::string target;
};

// Clears `path`: nothing stands there, or the user answers Y or y to talvex's
// question (printed on standard output after the path), or `force`. A
// directory, a device or anything but a regular file is refused, and so is
// any other answer or none.
Refusal clearOutput(const std::string& path, bool force, Output& output);

// A refusal of one of the outputs: which one, and why.
struct OutputRefusal {
    std::size_t place;
    std::string reason;
};

// Writes `dumps[i]` to a new file beside the target of `outputs[i]`, each of
// them, and only then renames them over their targets. On failure nothing
// of the new files stays behind, and no output is replaced unless a rename
// itself fails after others succeeded.
std::optional<OutputRefusal> writeOutputs(const std::vector<Output>& outputs, const std::vector<Bytes>& dumps);

// The same for a run of one output.
Refusal writeOutput(const Output& output, const Bytes& bytes);

}  // namespace talvex::bank
