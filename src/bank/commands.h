// The commands that write dumps. Each returns the exit status: 0, or 1
// after saying on standard error what it refused.
#pragma once

#include <optional>
#include <string>

namespace talvex::bank {

struct RelabelOptions {
    int bank = 0;                     // 0-6
    std::optional<std::size_t> pick;  // which bank of IN
    std::optional<std::string> name;
    bool force = false;
    std::string in;
    std::string out;
};

// Writes OUT as a standard dump of bank `bank` on system channel 0 holding
// a bank of IN, voices unchanged.
int runRelabel(const RelabelOptions& options);

struct ExtractOptions {
    std::optional<std::string> names[2];
    bool force = false;
    std::string patch;
    std::string outs[2];  // the second may be empty
};

// Writes the banks of a patch as standard dumps of banks 0 and 1.
int runExtract(const ExtractOptions& options);

}  // namespace talvex::bank
