// Console output shared by every stage: whole lines on standard output, and
// the one way out of a refusal.
#pragma once

#include <string>

namespace talvex {

// Writes `text` and a newline to standard output and flushes it, so that each
// line stands on the console before the next step can end the process.
void printLine(const std::string& text);

// Prints `text` as a line and ends the process with exit status 1.
[[noreturn]] void refuse(const std::string& text);

// The C library's description of the last failure (errno), for messages
// about files that could not be written.
std::string lastErrorText();

}  // namespace talvex
