// talvex as the harness starts it (see support/tested_programs.h), under
// the names the tests of talvex use:
//   talvex_cli_tests --talvex=PATH [--via="COMMAND ARG..."] [--argv0=NAME] [--windows]
//                    [--differential-runs=N] [--differential-seed=S]
#pragma once

#include <string>
#include <vector>

#include "support/run_checks.h"
#include "support/strace.h"
#include "support/tested_programs.h"

// The harness's settings, seen from talvex's side.
struct TalvexCommand {
    std::string& program;           // the talvex executable
    std::vector<std::string>& via;  // a command to run it through, e.g. an emulator
    std::string& argv0;             // its own name as it sees it (an emulator may translate it)
    bool& windows;                  // a Windows build: lines end in CR LF, no POSIX tricks
    int& differentialRuns;          // spoiled dump pairs run against the oracle
    unsigned& differentialSeed;
};

inline TalvexCommand& talvexCommand() {
    fixture::TestedPrograms& programs = fixture::testedPrograms();
    static TalvexCommand command{
        programs.paths["talvex"], programs.via, programs.argv0, programs.windows, programs.differentialRuns,
        programs.differentialSeed};
    return command;
}
