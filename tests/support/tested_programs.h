// The programs under test and how to start them, given on a binary test
// suite's command line, so that the same tests run a native build or a
// Windows build through an emulator:
//   SUITE --talvex=PATH [--talvex-bank=PATH] [--via="COMMAND ARG..."] [--windows]
//         [--argv0=NAME] [--differential-runs=N] [--differential-seed=S]
// Each program is known by its name ("talvex", "talvex-bank"); a suite says
// which it needs, and runs the others' tests only when they are given.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace fixture {

struct TestedPrograms {
    std::map<std::string, std::string> paths;  // absolute, by program name; empty: not given
    std::vector<std::string> via;              // a command to run them through, e.g. an emulator
    std::string argv0;                         // talvex's own name as it sees it (an emulator may translate it)
    bool windows = false;                      // Windows builds: lines end in CR LF, no POSIX tricks
    int differentialRuns = 40;                 // spoiled dump pairs run against the oracle
    unsigned differentialSeed = 20261218;
};

TestedPrograms& testedPrograms();

// The names a suite's command line takes a path for: --NAME=PATH.
const std::vector<std::string>& programNames();

// The path given for program `name`, or "" when none was.
const std::string& programPath(const std::string& name);

// Reads a suite's own arguments (those GoogleTest left) into `programs`;
// returns what is wrong with them, or "".
std::string parseTestedPrograms(const std::vector<std::string>& args, TestedPrograms& programs);

// A suite's main: GoogleTest's flags, then the suite's own, then the tests.
// Exits 2 with a usage line unless every program in `required` is given.
int binaryTestMain(int argc, char** argv, const std::vector<std::string>& required);

// The command line that runs program `name` with `args` (through the emulator, if any).
std::vector<std::string> commandLine(const std::string& name, const std::vector<std::string>& args);

RunResult runProgram(const std::string& name, const std::vector<std::string>& args, const RunOptions& options = {});

// Runs a bash command line in `dir`, with "$@" the command of program
// `name` (through its emulator, if any) and pipefail set.
RunResult runShell(const std::filesystem::path& dir, const std::string& script, const std::string& name = "talvex");

// `text`, written with LF line ends, as the programs under test print it.
std::string consoleText(const std::string& text);

}  // namespace fixture

using fixture::consoleText;

// Runs talvex, or talvex-bank, with `args` after the program name.
inline fixture::RunResult runTalvex(const std::vector<std::string>& args, const fixture::RunOptions& options = {}) {
    return fixture::runProgram("talvex", args, options);
}
inline fixture::RunResult runBank(const std::vector<std::string>& args, const fixture::RunOptions& options = {}) {
    return fixture::runProgram("talvex-bank", args, options);
}

// Skips the current test when the programs under test are Windows builds.
#define SKIP_ON_WINDOWS(why) \
    if (fixture::testedPrograms().windows) GTEST_SKIP() << "not on a Windows build: " << (why)
