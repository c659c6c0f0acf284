// Runs a program as a child process, the way a user's shell would, and
// collects everything it did: standard output and error, exit status or
// signal. POSIX only: the tests always run on a POSIX host, even when the
// program under test is a Windows build run through an emulator.
#pragma once

#include <string>
#include <vector>

namespace fixture {

struct RunOptions {
    std::string input;             // standard input, then end of input
    bool closeStdin = false;       // run with standard input closed (`<&-`)
    long long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; -1: none
    bool unprivileged = false;     // when run as root, drop to user and group "nobody"
    std::string workDir;           // working directory; empty: the current one
    int timeoutSeconds = 60;       // then the child is killed and `timedOut` set
};

struct RunResult {
    int exitCode = -1;  // -1 unless the child exited normally
    int signal = 0;     // the signal that ended the child, 0 if none
    bool timedOut = false;
    std::string out;
    std::string err;
};

RunResult runProcess(const std::vector<std::string>& argv, const RunOptions& options = {});

// The uid and gid the child takes for `unprivileged`: those of "nobody".
bool unprivilegedIds(unsigned& uid, unsigned& gid);

}  // namespace fixture
