/*
 * Starts a child with pipes for its output, gathers both streams until they end or the deadline
 * passes, then waits for the child and records how it ended. The argument array and the user's ids
 * are prepared before the fork, so the child has only system calls left to make. It gets a process
 * group of its own, through which a timeout also reaches the processes it started.
 */
#include "run_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace fixture {
namespace {

// Reads errno, so it must directly follow the call it judges.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + " failed: " + std::strerror(errno));
}

// Runs in the forked child: plain system calls only, nothing that allocates,
// as another thread of the parent may have held a lock at the fork.
[[noreturn]] void execChild(char* const* argv, const RunOptions& options, int inFd, int outFd, int errFd,
                            const unsigned* ids) {
    // The parent makes the same call, so the group exists whichever of the two runs first.
    setpgid(0, 0);
    if (options.closeStdin) {
        close(0);
    } else {
        dup2(inFd, 0);
    }
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(126);
    if (options.fileSizeLimit >= 0) {
        // An ignored signal stays ignored across exec, so a write beyond the limit fails with an
        // error instead of ending the program.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // The user id goes last: without root's rights the two group calls would be refused.
    if (ids != nullptr && (setgroups(0, nullptr) != 0 || setgid(ids[1]) != 0 || setuid(ids[0]) != 0)) _exit(126);
    execvp(argv[0], argv);
    _exit(127);
}

}  // namespace

bool unprivilegedIds(unsigned& uid, unsigned& gid) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    return true;
}

RunResult runProcess(const std::vector<std::string>& argv, const RunOptions& options) {
    if (argv.empty()) throw std::invalid_argument("runProcess: no program");
    // Nothing reads the pipe while it is being filled, so input beyond its capacity would block
    // for good.
    if (options.input.size() > 32768) throw std::invalid_argument("runProcess: input too long");
    // getpwnam is not safe after fork; look the user up here.
    unsigned ids[2] = {0, 0};
    const bool dropIds = options.unprivileged && geteuid() == 0;
    if (dropIds) check(unprivilegedIds(ids[0], ids[1]), "getpwnam(nobody)");

    int in[2], out[2], err[2];
    check(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0, "pipe");
    // Closes the originals at exec; the copies dup2 makes do not inherit the flag. Otherwise the
    // program would hold spare write ends, and closing its own output would not end the stream.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) check(fcntl(fd, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
    // The input fits in the pipe, so it can be written whole before the child starts.
    check(write(in[1], options.input.data(), options.input.size()) == static_cast<ssize_t>(options.input.size()),
          "write");
    // This is the last write end, so the child meets the end of input after the final byte.
    close(in[1]);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) execChild(args.data(), options, in[0], out[1], err[1], dropIds ? ids : nullptr);
    check(pid >= 0, "fork");
    setpgid(pid, pid);
    // As long as the parent held these write ends, its reads would never see the end of the
    // output.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            // A negative pid signals the whole group.
            kill(-pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) check(false, "poll");
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, as a hang-up can come without POLLIN; the read then
            // returns 0 and closes the stream.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other stream carries on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace fixture
