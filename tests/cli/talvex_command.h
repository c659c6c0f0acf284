// The program under test and how to start it, given on the test binary's
// command line, so that the same tests can run a native build or a Windows
// build through an emulator:
//   talvex_cli_tests --talvex=PATH [--via="COMMAND ARG..."] [--argv0=NAME] [--windows]
//                    [--differential-runs=N] [--differential-seed=S]
#pragma once

#include <string>
#include <vector>

#include "support/run_process.h"

struct TalvexCommand {
    std::string program;           // the talvex executable
    std::vector<std::string> via;  // a command to run it through, e.g. an emulator
    std::string argv0;             // its own name as it sees it (an emulator may translate it)
    bool windows = false;          // a Windows build: lines end in CR LF, no POSIX tricks
    int differentialRuns = 40;     // spoiled dump pairs run against the oracle
    unsigned differentialSeed = 20261218;
};

TalvexCommand& talvexCommand();

// Runs talvex with `args` after the program name.
fixture::RunResult runTalvex(const std::vector<std::string>& args,
                             const fixture::RunOptions& options = {});

// `text`, written with LF line ends, as the program under test prints it.
std::string consoleText(const std::string& text);

// Skips the current test when the program under test is a Windows build.
#define SKIP_ON_WINDOWS(why) \
    if (talvexCommand().windows) GTEST_SKIP() << "not on a Windows build: " << (why)
