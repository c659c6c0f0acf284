/*
 * Puts a strace command line in front of a program's own and runs both through runProcess.
 */
#include "support/strace.h"

#include "support/tested_programs.h"

namespace fixture {

std::string signalFault(int signal) { return "signal=" + std::to_string(signal); }

std::string errorFault(const std::string& error) { return "error=" + error; }

std::vector<std::string> straceCommand(const Injection& injection, const std::vector<std::string>& command) {
    // A sanitizer's leak check cannot run under ptrace, hence ASAN_OPTIONS.
    std::vector<std::string> argv = {"strace", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0"};
    if (!injection.onlyOn.empty()) argv.insert(argv.end(), {"-P", injection.onlyOn});
    // For "write" and "error=EIO" this gives trace=write and inject=write:error=EIO:when=1.
    argv.insert(argv.end(), {"-e", "trace=" + injection.call, "-e",
                             "inject=" + injection.call + ":" + injection.fault + ":when=1"});
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

RunResult runInjected(const std::string& name, const Injection& injection, const std::vector<std::string>& args,
                      const RunOptions& options) {
    // Takes the bare path, without the `via` words commandLine would put first.
    std::vector<std::string> command = {programPath(name)};
    command.insert(command.end(), args.begin(), args.end());
    return runProcess(straceCommand(injection, command), options);
}

bool straceCanInject() {
    // Where strace is missing, the child exits with 127, which also counts as no.
    return runProcess(straceCommand({"getpid", errorFault("EPERM"), ""}, {"true"})).exitCode == 0;
}

}  // namespace fixture
