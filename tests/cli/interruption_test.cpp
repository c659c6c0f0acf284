// Whatever comes between the wipe and the last byte of the patch (a signal,
// a console that went away, another run writing the same file, an endless
// answer), patfile ends as one whole patch, or as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

const std::string kWiped = wiped("out.002");
using fixture::runShell;

class InterruptionTest : public CliTest {
protected:
    void SetUp() override { SKIP_ON_WINDOWS("POSIX signals, pipes and locks"); }
};

// Each signal, sent as the file is emptied and as the patch is written: the
// patch is completed first, then the signal takes effect.
TEST_F(InterruptionTest, FinishesThePatchBeforeASignalEndsTheRun) {
    SKIP_UNLESS_STRACE_CAN_INJECT();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ}) {
        for (const std::string call : {"ftruncate", "write"}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " at " + call);
            dir.write("out.002", kOldPatch);
            // Only the calls on patfile; the signal arrives as the call starts.
            const fixture::Injection injection = {call, fixture::signalFault(signal), dir.path("out.002")};
            fixture::RunOptions options = fixture::withInput("y\n");
            options.workDir = dir.root().string();

            const fixture::RunResult result =
                fixture::runInjected("talvex", injection, {"bank0.syx", "bank1.syx", "out.002"}, options);

            EXPECT_EQ(result.signal, signal);
            EXPECT_EQ(result.out, kBanner + "\n" + kQuestion + kWiped);
            EXPECT_EQ(fixture::readFile(dir.path("out.002")), patch);
        }
    }
}

// Each signal, sent as a new patfile is created: the file is not left
// empty, the patch is completed first.
TEST_F(InterruptionTest, FinishesANewPatchBeforeASignalEndsTheRun) {
    SKIP_UNLESS_STRACE_CAN_INJECT();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGXFSZ}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(dir.path("new.002"));
        // -P matches the file as spelled.
        const fixture::Injection injection = {"openat", fixture::signalFault(signal), dir.path("new.002")};
        fixture::RunOptions options;
        options.workDir = dir.root().string();

        const fixture::RunResult result =
            fixture::runInjected("talvex", injection, {"bank0.syx", "bank1.syx", dir.path("new.002")}, options);

        EXPECT_EQ(result.signal, signal);
        EXPECT_EQ(result.out, kBanner + "\n");
        EXPECT_EQ(fixture::readFile(dir.path("new.002")), patch);
    }
}

// A file-size limit stops the write: the run says so and ends by itself,
// and nothing of the patch stays, whether patfile was new or wiped.
TEST_F(InterruptionTest, AFileSizeLimitEndsInAReport) {
    // The limit in blocks of 1024 bytes, its signal left as it is.
    const fixture::RunResult created = runShell(dir.root(), "ulimit -f 4; \"$@\" bank0.syx bank1.syx new.002; echo $?");
    EXPECT_EQ(created.out, kBanner + "\nError: cannot write new.002: File too large\n1\n");
    EXPECT_FALSE(fs::exists(dir.path("new.002")));

    dir.write("out.002", kOldPatch);
    const fixture::RunResult wiped =
        runShell(dir.root(), "echo y | { ulimit -f 4; \"$@\" bank0.syx bank1.syx out.002; }; echo $?");
    EXPECT_EQ(wiped.out, kBanner + "\n" + kQuestion + kWiped + "Error: cannot write out.002: File too large\n1\n");
    EXPECT_FALSE(fs::exists(dir.path("out.002")));
}

// patfile where standard output or standard error goes is refused: the
// patch would be mixed with the messages.
TEST_F(InterruptionTest, RefusesAPatfileThatIsStandardOutputOrError) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/dev/stdout", "standard output"}, {"/proc/self/fd/1", "standard output"}, {"/dev/stderr", "standard error"}};
    for (const auto& [patfile, stream] : cases) {
        SCOPED_TRACE(patfile);
        EXPECT_TRUE(
            ranAs(run({"bank0.syx", "bank1.syx", patfile}, "y\n"), 1,
                  kBanner + "\nError: " + patfile + " is " + stream + "; give the patch file a name of its own.\n"));
    }
    // Standard output a file, as the shell makes it.
    const fixture::RunResult result =
        runShell(dir.root(), "echo y | \"$@\" bank0.syx bank1.syx /dev/stdout > so.002; echo $?");
    EXPECT_EQ(result.out, "1\n");
    const std::string said =
        kBanner + "\nError: /dev/stdout is standard output; give the patch file a name of its own.\n";
    EXPECT_EQ(fixture::readFile(dir.path("so.002")), Bytes(said.begin(), said.end()));
}

// The same on Windows, with standard output a file as cmd.exe makes it.
TEST_F(CliTest, RefusesAPatfileThatIsStandardOutputOnWindows) {
    if (!talvexCommand().windows || talvexCommand().via.empty()) GTEST_SKIP() << "a Windows build under an emulator";
    // "$1" is the emulator, "$2" the program, as cmd.exe names it.
    const fixture::RunResult result =
        runShell(dir.root(),
                 "exe=$(\"$1\" winepath -w \"$2\" | tr -d '\\r'); "
                 "\"$1\" cmd /c \"$exe bank0.syx bank1.syx so.002 > so.002\" < /dev/null; echo $?");
    EXPECT_EQ(result.out, "1\n");
    const std::string said =
        consoleText(kBanner + "\nError: so.002 is standard output; give the patch file a name of its own.\n");
    EXPECT_EQ(fixture::readFile(dir.path("so.002")), Bytes(said.begin(), said.end()));
}

// Standard output that cannot be written is a failure of the run, said on
// standard error; the patch is written all the same.
TEST_F(InterruptionTest, AFullStandardOutputIsAnError) {
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const fixture::RunResult result = runShell(dir.root(), "\"$@\" bank0.syx bank1.syx new.002 > /dev/full; echo $?");
    EXPECT_EQ(result.out, "1\n");
    EXPECT_EQ(result.err, "Error: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(fixture::readFile(dir.path("new.002")), patch);
}

// A patfile that another program makes between the look and the creation
// is an existing one: the same-file check and the question are for it.
TEST_F(InterruptionTest, TakesAPatfileMadeMeanwhileAsAnExistingOne) {
    SKIP_UNLESS_STRACE_CAN_INJECT();
    const auto runMissingAtFirst = [&](const std::string& input) {
        // The first look at out.002 finds nothing, as if it were made just after.
        // -P matches the file as spelled.
        const fixture::Injection injection = {"%stat,%fstat", fixture::errorFault("ENOENT"), dir.path("out.002")};
        fixture::RunOptions options;
        options.workDir = dir.root().string();
        options.input = input;
        return fixture::runInjected("talvex", injection, {"bank0.syx", "bank1.syx", dir.path("out.002")}, options);
    };
    dir.write("out.002", kOldPatch);
    EXPECT_TRUE(ranAs(runMissingAtFirst("n\n"), 1, kBanner + "\n" + kQuestion + "Aborting operation...\n"));
    EXPECT_EQ(fixture::readFile(dir.path("out.002")), kOldPatch);

    fs::remove(dir.path("out.002"));
    fs::create_hard_link(dir.path("bank0.syx"), dir.path("out.002"));
    EXPECT_TRUE(ranAs(runMissingAtFirst("y\n"), 1,
                      kBanner + "\nError: " + dir.path("out.002") +
                          " is the same file as the bank dump bank0.syx; give the patch file another name.\n"));
    EXPECT_EQ(fixture::readFile(dir.path("bank0.syx")), dump1);
}

// The console goes away as the question is answered: the notice and the
// success line cannot be shown, and the patch is written all the same.
TEST_F(InterruptionTest, WritesThePatchWhenTheConsoleIsGone) {
    dir.write("out.002", kOldPatch);
    ASSERT_EQ(mkfifo(dir.path("answer").c_str(), 0600), 0);
    const std::string shown = kBanner + "\n" + kQuestion;
    // The reader takes what comes up to the question, then closes its end
    // of the pipe before the answer is given.
    const std::string script =
        "\"$@\" bank0.syx bank1.syx out.002 <> answer | "
        "{ head -c " +
        std::to_string(shown.size()) +
        " > shown; exec 0<&-; echo y > answer; }; "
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
    EXPECT_TRUE(
        ranAs(result, 0,
              kBanner + "\n" + kQuestion + "Waiting: another program is writing out.002...\n" + kWiped + kSuccess));
    EXPECT_EQ(fixture::readFile(dir.path("out.002")), patch);
}

// The wait for another run's lock changes nothing yet: a signal then ends
// the run and leaves the old file as it was.
TEST_F(InterruptionTest, AWaitForTheLockCanBeInterrupted) {
    dir.write("out.002", kOldPatch);
    const int held = open(dir.path("out.002").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // Ended by SIGTERM once it says that it waits.
    const std::string script =
        "\"$@\" bank0.syx bank1.syx out.002 <<< y > shown & pid=$!; "
        "for i in $(seq 6000); do grep -q Waiting shown && break; sleep 0.01; done; "
        "kill -TERM $pid; wait $pid; echo $?";

    const fixture::RunResult result = runShell(dir.root(), script);
    close(held);

    EXPECT_EQ(result.out, std::to_string(128 + SIGTERM) + "\n");
    const std::string shown = kBanner + "\n" + kQuestion + "Waiting: another program is writing out.002...\n";
    EXPECT_EQ(fixture::readFile(dir.path("shown")), Bytes(shown.begin(), shown.end()));
    EXPECT_EQ(fixture::readFile(dir.path("out.002")), kOldPatch);
}

// An answer without end is read only so far, and is no "Y".
TEST_F(CliTest, ReadsABoundedAnswer) {
    dir.write("out.002", kOldPatch);
    dir.write("long-yes", std::string(100000, 'y'));
    for (const std::string input : {"/dev/zero", "long-yes"}) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(ranAs(runShell(dir.root(), "\"$@\" bank0.syx bank1.syx out.002 < " + input), 1,
                          kBanner + "\n" + kQuestion + kAborting));
        EXPECT_EQ(fixture::readFile(dir.path("out.002")), kOldPatch);
    }
}

}  // namespace
