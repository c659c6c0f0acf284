// talvex's console: every message goes to standard output, a whole line at
// a time, flushed at once.
#pragma once

#include <string>

namespace talvex::cli {

// Writes `text` and flushes standard output; `text` carries its own line ends.
void print(const std::string& text);

// The system's description of the last failure (errno), for messages about
// files that could not be read, emptied or written.
std::string lastErrorText();

}  // namespace talvex::cli
