// talvex-bank, and talvex for the round trips through both, as the harness
// starts them (see support/tested_programs.h), under the names the tests
// of talvex-bank use:
//   talvex_bank_tests --talvex-bank=PATH [--talvex=PATH] [--via="COMMAND ARG..."] [--windows]
#pragma once

#include <string>
#include <vector>

#include "support/run_checks.h"
#include "support/strace.h"
#include "support/tested_programs.h"

// The harness's settings, seen from talvex-bank's side.
struct BankCommand {
    std::string& program;           // talvex-bank
    std::string& talvex;            // talvex, or empty
    std::vector<std::string>& via;  // a command to run them through, e.g. an emulator
    bool& windows;                  // Windows builds: lines end in CR LF, no POSIX tricks
};

inline BankCommand& bankCommand() {
    fixture::TestedPrograms& programs = fixture::testedPrograms();
    static BankCommand command{programs.paths["talvex-bank"], programs.paths["talvex"], programs.via, programs.windows};
    return command;
}
