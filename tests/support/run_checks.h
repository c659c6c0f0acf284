// Exact checks of a finished run of a program under test: its exit status
// and every byte it printed, with LF line ends as written in the tests (CR
// LF on a Windows build, see consoleText).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/run_process.h"

// Success when the run ended by itself with `exitCode` and printed exactly
// `out` on standard output and `err` on standard error.
testing::AssertionResult ranAs(const fixture::RunResult& run, int exitCode, const std::string& out,
                               const std::string& err = "");

// Like ranAs, for standard error that is one line: `errStart`, then a
// reason from the system (talvex-bank's form of a refusal).
testing::AssertionResult ranWithReason(const fixture::RunResult& run, int exitCode, const std::string& out,
                                       const std::string& errStart);

// A run that ended with status 1 and nothing on standard error, whose
// standard output is `before`, then one line `prefix` + a reason from the
// system + `suffix` (talvex's form of a refusal).
testing::AssertionResult ranWithReason(const fixture::RunResult& run, const std::string& before,
                                       const std::string& prefix, const std::string& suffix = "");
