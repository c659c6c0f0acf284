// The console of the command-line tools: results on standard output, each
// piece flushed at once, refusals of talvex-bank on standard error, and the
// one question they ask.
#pragma once

#include <optional>
#include <string>

namespace talvex::host {

// What a step of either tool says when it refuses, for the tool to print
// before it ends with status 1; nothing when it goes on.
using Refusal = std::optional<std::string>;

// Writes `text` and flushes standard output; `text` carries its own line ends.
void print(const std::string& text);

// The same on standard error. On Windows both reach a console as the names
// were given.
void printError(const std::string& text);

// The system's description of the last failure (errno), for messages about
// files that could not be read, emptied or written.
std::string lastErrorText();

// Asked before an existing file is replaced.
inline constexpr char kOverwriteQuestion[] = "Output file already exists. Do you want to overwrite it? (Y/N): ";

// Reads the answer to it: one word from standard input (white space before
// it skipped), of which at most 4096 characters are read, so that an endless
// input costs no more. True only for exactly "Y" or "y".
bool answeredYes();

// Ends the run's use of standard output: flushes and closes it. A write to
// it that failed, now or earlier, is a failure of the run: `messageStart`
// and the reason go to standard error, and the status becomes 1. Otherwise
// returns `status`.
int closeStandardOutput(int status, const std::string& messageStart);

}  // namespace talvex::host
