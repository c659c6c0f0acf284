// talvex-bank's console: results on standard output; refusals and warnings
// on standard error, each "talvex-bank: " and the file it is about.
#pragma once

#include <string>

namespace talvex::bank {

// Writes `text` to standard output and flushes it.
void print(const std::string& text);

// "talvex-bank: FILE: REASON" on standard error.
void refuse(const std::string& file, const std::string& reason);

// "talvex-bank: warning: FILE: WHAT" on standard error.
void warn(const std::string& file, const std::string& what);

// The system's description of the last failure (errno).
std::string lastErrorText();

}  // namespace talvex::bank
