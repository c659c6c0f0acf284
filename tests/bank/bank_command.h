// The programs under test and how to start them, given on the test binary's
// command line, so that the same tests can run a native build or a Windows
// build through an emulator:
//   talvex_bank_tests --talvex-bank=PATH [--talvex=PATH] [--via="COMMAND ARG..."] [--windows]
// talvex, when given, runs the round trips through both tools.
#pragma once

#include <string>
#include <vector>

#include "support/run_process.h"

struct BankCommand {
    std::string program;           // talvex-bank
    std::string talvex;            // talvex, or empty
    std::vector<std::string> via;  // a command to run them through, e.g. an emulator
    bool windows = false;          // a Windows build: lines end in CR LF, no POSIX tricks
};

BankCommand& bankCommand();

// Runs talvex-bank, or talvex, with `args` after the program name.
fixture::RunResult runBank(const std::vector<std::string>& args, const fixture::RunOptions& options = {});
fixture::RunResult runTalvex(const std::vector<std::string>& args, const fixture::RunOptions& options = {});

// `text`, written with LF line ends, as the program under test prints it.
std::string consoleText(const std::string& text);

#define SKIP_ON_WINDOWS(why) \
    if (bankCommand().windows) GTEST_SKIP() << "not on a Windows build: " << (why)
