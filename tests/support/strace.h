// Faults and signals injected into a run of a program under test by strace,
// at the first of its calls of one kind. POSIX builds only: a Windows build
// runs through an emulator that strace would see instead.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/tested_programs.h"

namespace fixture {

struct Injection {
    std::string call;    // the system call, e.g. "write"
    std::string fault;   // what its first call does instead: signalFault(...) or errorFault(...)
    std::string onlyOn;  // a path: count only the calls on it; empty: every call
};

std::string signalFault(int signal);               // the call is made, with `signal` arriving as it starts
std::string errorFault(const std::string& error);  // the call fails with `error`, e.g. "EIO"

// strace's command line that runs `command` with `injection`.
std::vector<std::string> straceCommand(const Injection& injection, const std::vector<std::string>& command);

// Runs program `name` (see tested_programs.h) with `args` under strace.
RunResult runInjected(const std::string& name, const Injection& injection, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Whether strace is there and may trace here (ptrace may be forbidden).
bool straceCanInject();

}  // namespace fixture

// Skips the current test unless strace can inject into the programs under test.
#define SKIP_UNLESS_STRACE_CAN_INJECT() \
    SKIP_ON_WINDOWS("strace");          \
    if (!fixture::straceCanInject()) GTEST_SKIP() << "strace cannot trace here (missing, or ptrace not allowed)"
