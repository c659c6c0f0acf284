// The commands that write dumps. Each returns the exit status: 0, or 1
// after saying on standard error what it refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Lists every voice of `paths` (under directories too, if `recursive`), one
// line each or one JSON document. 1 if a file named was refused.
int runVoices(const std::vector<std::string>& paths, bool json, bool recursive);

struct AssembleOptions {
    std::optional<std::string> base;
    std::vector<std::string> sets;   // TARGET=SOURCE
    std::vector<std::string> names;  // PROGRAM=NAME
    std::optional<std::string> recipe;
    bool dryRun = false;
    bool force = false;
    std::string out;
};

// Builds a patch voice by voice and writes it to OUT. 2 for a usage error
// found in the settings, 1 for a file refused.
int runAssemble(const AssembleOptions& options);

struct RenderOptions {
    int note = 60;
    int velocity = 127;
    double onSeconds = 1.0;
    double releaseSeconds = 1.0;
    int rate = 44100;
    bool force = false;
    std::string voice;  // a reference to one voice, checked by the command line
    std::string out;
};

// Renders one note of the voice named and writes it to OUT as a WAV file.
int runRender(const RenderOptions& options);

}  // namespace talvex::bank
