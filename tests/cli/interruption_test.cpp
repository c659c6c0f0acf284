// Whatever comes between the wipe and the last byte of the patch (a signal,
// a console that went away, another run writing the same file, an endless
// answer), patfile ends as one whole patch, or as it was.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

const std::string kWiped = "\nFile out.002 successfully wiped.\n\n";
const Bytes kOldPatch(7000, 0x5A);

// Runs a shell command line in the test's directory, with "$@" the program
// under test (through its emulator, if any).
fixture::RunResult runShell(const fs::path& dir, const std::string& script) {
    fixture::RunOptions options;
    options.workDir = dir.string();
    std::vector<std::string> argv = {"bash", "-c", script, "bash"};
    argv.insert(argv.end(), talvexCommand().via.begin(), talvexCommand().via.end());
    argv.push_back(talvexCommand().program);
    return fixture::runProcess(argv, options);
}

class InterruptionTest : public CliTest {
protected:
    void SetUp() override { SKIP_ON_WINDOWS("POSIX signals, pipes and locks"); }
};

// Each signal, sent as the file is emptied and as the patch is written: the
// patch is completed first, then the signal takes effect.
TEST_F(InterruptionTest, FinishesThePatchBeforeASignalEndsTheRun) {
    if (!fixture::straceCanInject()) GTEST_SKIP() << "strace cannot trace here (missing, or ptrace not allowed)";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        for (const std::string call : {"ftruncate", "write"}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " at " + call);
            dir.write("out.002", kOldPatch);
            // -P: only the calls on patfile; the signal arrives as the call starts.
            const std::vector<std::string> argv = {
                "strace", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-P", dir.path("out.002"),
                "-e", "trace=" + call, "-e", "inject=" + call + ":signal=" + std::to_string(signal) + ":when=1",
                talvexCommand().program, "bank0.syx", "bank1.syx", "out.002"};
            fixture::RunOptions options;
            options.workDir = dir.root().string();
            options.input = "y\n";

            const fixture::RunResult result = fixture::runProcess(argv, options);

            EXPECT_EQ(result.signal, signal);
            EXPECT_EQ(result.out, kBanner + "\n" + kQuestion + kWiped);
            EXPECT_EQ(fixture::readFile(dir.path("out.002")), patch);
        }
    }
}

// The console goes away as the question is answered: the notice and the
// success line cannot be shown, and the patch is written all the same.
TEST_F(InterruptionTest, WritesThePatchWhenTheConsoleIsGone) {
    dir.write("out.002", kOldPatch);
    ASSERT_EQ(mkfifo(dir.path("answer").c_str(), 0600), 0);
    const std::string shown = kBanner + "\n" + kQuestion;
    // The reader takes what comes up to the question, then closes its end
    // of the pipe before the answer is given.
    const std::string script = "\"$@\" bank0.syx bank1.syx out.002 <> answer | "
                               "{ head -c " + std::to_string(shown.size()) + " > shown; exec 0<&-; echo y > answer; }; "
                               "echo \"${PIPESTATUS[0]}\"";

    const fixture::RunResult result = runShell(dir.root(), script);

    EXPECT_EQ(result.out, std::to_string(128 + SIGPIPE) + "\n");
    EXPECT_EQ(fixture::readFile(dir.path("shown")), Bytes(shown.begin(), shown.end()));
    EXPECT_EQ(fixture::readFile(dir.path("out.002")), patch);
}

// The whole of /proc/locks, where a blocked lock request shows as "->".
std::string procLocks() {
    std::ifstream in("/proc/locks");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Another run holding patfile: this one waits before emptying it, then
// writes its whole patch.
TEST_F(InterruptionTest, WaitsForAnotherRunWritingTheSameFile) {
    if (!fs::exists("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see the wait";
    dir.write("out.002", kOldPatch);
    const int held = open(dir.path("out.002").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    fixture::RunResult result;
    std::thread other([&] { result = run({"bank0.syx", "bank1.syx", "out.002"}, "y\n"); });
    bool waiting = false;
    for (int i = 0; i < 3000 && !waiting; ++i) {
        waiting = procLocks().find("-> FLOCK") != std::string::npos;
        if (!waiting) usleep(10000);
    }
    const Bytes duringTheWait = fixture::readFile(dir.path("out.002"));
    flock(held, LOCK_UN);
    close(held);
    other.join();

    EXPECT_TRUE(waiting);
    EXPECT_EQ(duringTheWait, kOldPatch);
    EXPECT_TRUE(ranAs(result, 0,
                      kBanner + "\n" + kQuestion + "Waiting: another program is writing out.002...\n" + kWiped + kSuccess));
    EXPECT_EQ(fixture::readFile(dir.path("out.002")), patch);
}

// An answer without end is read only so far, and is no "Y".
TEST_F(CliTest, ReadsABoundedAnswer) {
    dir.write("out.002", kOldPatch);
    dir.write("long-yes", std::string(100000, 'y'));
    for (const std::string input : {"/dev/zero", "long-yes"}) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(ranAs(runShell(dir.root(), "\"$@\" bank0.syx bank1.syx out.002 < " + input), 1,
                          kBanner + "\n" + kQuestion + "Aborting operation...\n"));
        EXPECT_EQ(fixture::readFile(dir.path("out.002")), kOldPatch);
    }
}

}  // namespace
