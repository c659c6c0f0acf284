// The guard of every file talvex-bank writes: never over an input, an
// existing file only after the question or --force, and nothing but the old
// file or the whole new one at its path, whatever goes wrong.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "bank_test.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Runs a shell command line in `dir`, with "$@" talvex-bank (through its
// emulator, if any); the script's own output is the result's.
fixture::RunResult runShell(const fs::path& dir, const std::string& script) {
    return fixture::runShell(dir, script, "talvex-bank");
}

class OutputTest : public BankTest {
protected:
    OutputTest() { dir.write("in.syx", in); }
    const Bytes in = fixture::makeBankDump(0, 0);
    const Bytes out = fixture::makeBankDumpOn(0, 1, 0, "TALVEX 0");  // the name is kept
    const std::vector<std::string> relabel = {"relabel", "--bank", "1", "in.syx", "out.syx"};
};

TEST_F(OutputTest, ReplacesAnExistingFileOnlyOnYes) {
    for (const std::string answer : {"y\n", "Y\n", "  y \n"}) {
        SCOPED_TRACE(answer);
        dir.write("out.syx", kOldFile);
        EXPECT_TRUE(ranAs(run(relabel, answer), 0, "out.syx: " + kQuestion + wrote("out.syx", 1, "TALVEX 0")));
        EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", out}}));
    }
    for (const std::string answer : {"n\n", "N\n", "yes\n", "", "\n\n"}) {
        SCOPED_TRACE(answer);
        dir.write("out.syx", kOldFile);
        EXPECT_TRUE(
            ranAs(run(relabel, answer), 1, "out.syx: " + kQuestion, "talvex-bank: out.syx: exists; not replaced\n"));
        EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", kOldFile}}));
    }
}

TEST_F(OutputTest, ForceReplacesWithoutAsking) {
    dir.write("out.syx", kOldFile);
    std::vector<std::string> args = relabel;
    args.insert(args.begin() + 1, "--force");

    EXPECT_TRUE(ranAs(run(args, "n\n"), 0, wrote("out.syx", 1, "TALVEX 0")));
    EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", out}}));
}

// Both outputs of extract are cleared before either is written.
TEST_F(OutputTest, ExtractAsksAboutEachOutputFirst) {
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    dir.write("a.syx", kOldFile);
    dir.write("b.syx", kOldFile);
    const Files before = files();

    EXPECT_TRUE(ranAs(run({"extract", "PATCH.002", "a.syx", "b.syx"}, "y\nn\n"), 1,
                      "a.syx: " + kQuestion + "b.syx: " + kQuestion, "talvex-bank: b.syx: exists; not replaced\n"));
    EXPECT_EQ(files(), before);

    EXPECT_TRUE(ranAs(
        run({"extract", "PATCH.002", "a.syx", "b.syx"}, "y\ny\n"), 0,
        "a.syx: " + kQuestion + "b.syx: " + kQuestion + wrote("a.syx", 0, "PATCH 0 ") + wrote("b.syx", 1, "PATCH 1 ")));
    EXPECT_EQ(read("a.syx"), fixture::makeBankDumpOn(0, 0, 0, "PATCH 0 "));
}

TEST_F(OutputTest, NeverWritesOverTheInput) {
    fs::create_directory(dir.path("sub"));
    std::vector<std::pair<std::string, std::string>> cases = {
        {"in.syx", "in.syx"}, {"./in.syx", "in.syx"}, {"sub/../in.syx", "in.syx"}};
    fs::create_symlink("in.syx", dir.path("link.syx"));
    fs::create_hard_link(dir.path("in.syx"), dir.path("hard.syx"));
    cases.insert(cases.end(), {{"link.syx", "in.syx"}, {"hard.syx", "in.syx"}});
    const Files before = files();
    for (const auto& [path, input] : cases) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(
            ranAs(run({"relabel", "--force", "--bank", "1", input, path}, "y\n"), 1, "",
                  "talvex-bank: " + path + ": is the same file as " + input + "; give the output another name\n"));
        EXPECT_EQ(files(), before);
    }
}

TEST_F(OutputTest, RefusesWhatIsNoFileToReplace) {
    fs::create_directory(dir.path("dir.syx"));
    EXPECT_TRUE(ranAs(run({"relabel", "--force", "--bank", "1", "in.syx", "dir.syx"}), 1, "",
                      "talvex-bank: dir.syx: is a directory\n"));
    if (!bankCommand().windows && fs::is_character_file("/dev/null")) {
        EXPECT_TRUE(ranAs(run({"relabel", "--force", "--bank", "1", "in.syx", "/dev/null"}), 1, "",
                          "talvex-bank: /dev/null: is a device, not a file; not replaced\n"));
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
    EXPECT_TRUE(ranWithReason(run({"relabel", "--bank", "1", "in.syx", "missing/out.syx"}), 1, "",
                              "talvex-bank: missing/out.syx: cannot create a file beside it: "));
    EXPECT_EQ(files(), (Files{{"in.syx", in}}));
}

// A link stays a link: the file it points at is replaced.
TEST_F(OutputTest, ReplacesTheTargetOfALink) {
    SKIP_ON_WINDOWS("symbolic links");
    fs::create_directory(dir.path("sub"));
    dir.write("sub/target.syx", kOldFile);
    fs::create_symlink("sub/target.syx", dir.path("out.syx"));

    EXPECT_TRUE(
        ranAs(run({"relabel", "--force", "--bank", "1", "in.syx", "out.syx"}), 0, wrote("out.syx", 1, "TALVEX 0")));
    EXPECT_TRUE(fs::is_symlink(dir.path("out.syx")));
    EXPECT_EQ(files(), (Files{{"in.syx", in}, {"sub/target.syx", out}}));
}

// A write that fails leaves the old file, or no file, and nothing beside it.
TEST_F(OutputTest, AFailedWriteLeavesTheOldFileOrNothing) {
    SKIP_ON_WINDOWS("file size limits");
    for (const long long limit : {0LL, 4096LL}) {
        SCOPED_TRACE(limit);
        fixture::RunOptions options;
        options.fileSizeLimit = limit;
        EXPECT_TRUE(ranWithReason(run(relabel, options), 1, "", "talvex-bank: out.syx: cannot write: "));
        EXPECT_EQ(files(), (Files{{"in.syx", in}}));

        dir.write("out.syx", kOldFile);
        std::vector<std::string> forced = relabel;
        forced.insert(forced.begin() + 1, "--force");
        EXPECT_TRUE(ranWithReason(run(forced, options), 1, "", "talvex-bank: out.syx: cannot write: "));
        EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", kOldFile}}));
        fs::remove(dir.path("out.syx"));
    }
}

// A signal that arrives while a temporary file exists (as it is written,
// flushed to disk or renamed) waits until the new file is in place: the run
// ends by it, with the whole new file at the path and nothing beside it.
// Every signal that would end the run is held, not only the usual three.
TEST_F(OutputTest, ASignalWaitsForTheNewFile) {
    SKIP_UNLESS_STRACE_CAN_INJECT();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ}) {
        for (const std::string call : {"write", "fsync", "rename"}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " at " + call);
            dir.write("out.syx", kOldFile);
            const fixture::Injection injection = {call, fixture::signalFault(signal), ""};
            fixture::RunOptions options;
            options.workDir = dir.root().string();

            const fixture::RunResult result = fixture::runInjected(
                "talvex-bank", injection, {"relabel", "--force", "--bank", "1", "in.syx", "out.syx"}, options);

            EXPECT_EQ(result.signal, signal);
            // The first write may be another's (a sanitizer's) before the
            // temporary file exists; fsync and rename are only the file's.
            // A temporary file left behind would show here.
            const Files written = {{"in.syx", in}, {"out.syx", out}};
            if (call == "write" && files() != written)
                EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", kOldFile}}));
            else
                EXPECT_EQ(files(), written);
        }
    }
}

// The replaced file keeps its permissions.
TEST_F(OutputTest, KeepsThePermissionsOfTheFileItReplaces) {
    SKIP_ON_WINDOWS("POSIX permissions");
    dir.write("out.syx", kOldFile);
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir.path("out.syx"), mode);

    ASSERT_EQ(run({"relabel", "--force", "--bank", "1", "in.syx", "out.syx"}).exitCode, 0);
    EXPECT_EQ(fs::status(dir.path("out.syx")).permissions(), mode);
    EXPECT_EQ(read("out.syx"), out);
}

// A file-size limit stops the write of the temporary file: the run says so
// and ends by itself, and the old file stays, with nothing beside it.
TEST_F(OutputTest, AFileSizeLimitEndsInAReport) {
    SKIP_ON_WINDOWS("file size limits");
    dir.write("out.syx", kOldFile);
    // The limit in blocks of 1024 bytes, its signal left as it is.
    const fixture::RunResult result =
        runShell(dir.root(), "ulimit -f 2; \"$@\" relabel --force --bank 1 in.syx out.syx; echo $?");

    EXPECT_EQ(result.out, "1\n");
    EXPECT_EQ(result.err, "talvex-bank: out.syx: cannot write: File too large\n");
    EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", kOldFile}}));
}

// The outputs of one run are distinct files, however they are spelled.
TEST_F(OutputTest, RefusesTwoOutputsThatAreOneFile) {
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    std::vector<std::pair<std::string, std::string>> cases;
    if (bankCommand().windows) {
        cases = {{"a.syx", "A.SYX"}, {"a.syx", "sub/../A.syx"}};
    } else {
        fs::create_directory(dir.path("real"));
        fs::create_directory_symlink("real", dir.path("link"));
        cases = {{"link/a.syx", "real/a.syx"}, {"b.syx", "/proc/self/cwd/b.syx"}, {"real/../c.syx", "link/../c.syx"}};
    }
    fs::create_directory(dir.path("sub"));
    const Files before = files();
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(first + " " + second);
        EXPECT_TRUE(
            ranAs(run({"extract", "PATCH.002", first, second}), 1, "",
                  "talvex-bank: " + second + ": is the same file as " + first + "; give the output another name\n"));
        EXPECT_EQ(files(), before);
    }
}

// An output that is where standard output or standard error goes is
// refused: it would be replaced by a file that is no log, or mixed with it.
TEST_F(OutputTest, RefusesAnOutputThatIsStandardOutputOrError) {
    SKIP_ON_WINDOWS("/dev/stdout");
    dir.write("log.txt", "log\n");
    const std::string standardOutput = "is standard output; give the output another name\n";
    const std::string standardError = "talvex-bank: /dev/stderr: is standard error; give the output another name\n";
    struct Case {
        std::string tail;  // OUT and the redirections
        std::string err;   // on the script's standard error
        std::string log;   // log.txt afterwards
    };
    const std::vector<Case> cases = {
        {"/dev/stdout >> log.txt", "talvex-bank: /dev/stdout: " + standardOutput, "log\n"},
        {"/proc/self/fd/1 >> log.txt", "talvex-bank: /proc/self/fd/1: " + standardOutput, "log\n"},
        {"/dev/stderr 2>> log.txt", "", "log\n" + standardError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        const fixture::RunResult result =
            runShell(dir.root(), "\"$@\" relabel --force --bank 1 in.syx " + c.tail + "; echo $?");
        EXPECT_EQ(result.out, "1\n");
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(read("log.txt"), bytesOf(c.log));
        dir.write("log.txt", "log\n");
    }
    // Through a pipe, as the tests run it.
    EXPECT_TRUE(ranAs(run({"relabel", "--force", "--bank", "1", "in.syx", "/dev/stdout"}), 1, "",
                      "talvex-bank: /dev/stdout: is standard output; give the output another name\n"));
    EXPECT_EQ(files(), (Files{{"in.syx", in}, {"log.txt", bytesOf("log\n")}}));
}

// The same on Windows, with standard output a file as cmd.exe makes it.
TEST_F(OutputTest, RefusesAnOutputThatIsStandardOutputOnWindows) {
    if (!bankCommand().windows || bankCommand().via.empty()) GTEST_SKIP() << "a Windows build under an emulator";
    dir.write("log.txt", "log\n");
    // "$1" is the emulator, "$2" the program, as cmd.exe names it.
    const fixture::RunResult result =
        runShell(dir.root(),
                 "exe=$(\"$1\" winepath -w \"$2\" | tr -d '\\r'); "
                 "\"$1\" cmd /c \"$exe relabel --force --bank 1 in.syx log.txt >> log.txt\" < /dev/null; echo $?");
    EXPECT_EQ(result.out, "1\n");
    EXPECT_EQ(result.err, consoleText("talvex-bank: log.txt: is standard output; give the output another name\n"));
    EXPECT_EQ(read("log.txt"), bytesOf("log\n"));
}

// extract writes both temporary files before it renames either, and says
// what it wrote only then: a console gone meanwhile ends the run after both.
TEST_F(OutputTest, ExtractWritesBothBanksWhenTheConsoleIsGone) {
    SKIP_ON_WINDOWS("POSIX pipes and signals");
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    dir.write("a.syx", kOldFile);
    dir.write("b.syx", kOldFile);
    ASSERT_EQ(mkfifo(dir.path("answer").c_str(), 0600), 0);
    const std::string first = "a.syx: " + kQuestion;
    const std::string second = "b.syx: " + kQuestion;
    // The reader answers the first question, takes the second, then closes
    // its end of the pipe before the second answer is given.
    const std::string script =
        "\"$@\" extract PATCH.002 a.syx b.syx <> answer | "
        "{ head -c " +
        std::to_string(first.size()) +
        " > shown; echo y > answer; "
        "head -c " +
        std::to_string(second.size()) +
        " >> shown; exec 0<&-; echo y > answer; }; "
        "echo \"${PIPESTATUS[0]}\"";

    const fixture::RunResult result = runShell(dir.root(), script);

    EXPECT_EQ(result.out, std::to_string(128 + SIGPIPE) + "\n");
    EXPECT_EQ(read("shown"), bytesOf(first + second));
    EXPECT_EQ(read("a.syx"), fixture::makeBankDumpOn(0, 0, 0, "PATCH 0 "));
    EXPECT_EQ(read("b.syx"), fixture::makeBankDumpOn(0, 1, 1, "PATCH 1 "));
}

// An empty name names no file: a usage error, whichever name it is.
TEST_F(OutputTest, AnEmptyNameIsAUsageError) {
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"relabel", "--force", "--bank", "1", "in.syx", ""}, "OUT: a file name, not empty\n"},
        {{"relabel", "--bank", "1", "", "out.syx"}, "IN: a file name, not empty\n"},
        {{"extract", "PATCH.002", "", "b.syx"}, "BANK0: a file name, not empty\n"},
        {{"extract", "PATCH.002", "a.syx", ""}, "BANK1: a file name, not empty\n"},
        {{"show", "in.syx", ""}, "FILE: a file name, not empty\n"},
    };
    const Files before = files();
    for (const auto& [args, err] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_TRUE(ranAs(run(args), 2, "", err + "Run with --help for more information.\n"));
        EXPECT_EQ(files(), before);
    }
}

// A working directory removed under the run leaves no place for a relative
// OUT: a refusal, not an abort.
TEST_F(OutputTest, RefusesARelativeOutputInARemovedDirectory) {
    SKIP_ON_WINDOWS("a removed working directory");
    const std::string in = dir.path("in.syx");
    const std::string script =
        "mkdir gone && cd gone && rmdir ../gone && \"$@\" relabel --bank 1 '" + in + "' out.syx; echo $?";
    const fixture::RunResult result = runShell(dir.root(), script);
    EXPECT_EQ(result.out, "1\n");
    EXPECT_EQ(result.err, "talvex-bank: out.syx: cannot create a file beside it: No such file or directory\n");
}

// A failure to write standard output is the run's failure (the output it
// was run for is lost), whatever else went well.
TEST_F(OutputTest, AFullStandardOutputIsAnError) {
    SKIP_ON_WINDOWS("/dev/full");
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const std::string command : {"show in.syx", "show --json in.syx", "relabel --bank 1 in.syx out.syx"}) {
        SCOPED_TRACE(command);
        const fixture::RunResult result = runShell(dir.root(), "\"$@\" " + command + " > /dev/full; echo $?");
        EXPECT_EQ(result.out, "1\n");
        EXPECT_EQ(result.err, "talvex-bank: standard output: No space left on device\n");
    }
}

// A symbolic link to nothing yet stays, and its file is made.
TEST_F(OutputTest, WritesThroughALinkToNothing) {
    SKIP_ON_WINDOWS("symbolic links");
    fs::create_symlink("nowhere.syx", dir.path("dangling.syx"));
    EXPECT_TRUE(
        ranAs(run({"relabel", "--bank", "1", "in.syx", "dangling.syx"}), 0, wrote("dangling.syx", 1, "TALVEX 0")));
    EXPECT_TRUE(fs::is_symlink(dir.path("dangling.syx")));
    EXPECT_EQ(fs::read_symlink(dir.path("dangling.syx")), "nowhere.syx");
    EXPECT_EQ(read("nowhere.syx"), out);
}

// Any name the file system takes is an output: the temporary file beside
// it has a shorter name where its usual one would not fit.
TEST_F(OutputTest, WritesAnOutputWithTheLongestName) {
    for (const std::size_t length : {240, 244, 250, 255}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".syx";
        EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "in.syx", name}), 0, wrote(name, 1, "TALVEX 0")));
        EXPECT_EQ(files(), (Files{{"in.syx", in}, {name, out}}));
        fs::remove(dir.path(name));
    }
}

// The names Windows keeps for devices are no files to replace.
TEST_F(OutputTest, RefusesTheNamesOfWindowsDevices) {
    if (!bankCommand().windows) GTEST_SKIP() << "names of devices on Windows only";
    for (const std::string name : {"NUL", "CON", "AUX", "COM1", "con.syx", "Lpt1.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ranAs(run({"relabel", "--force", "--bank", "1", "in.syx", name}), 1, "",
                          "talvex-bank: " + name + ": is a device, not a file; not replaced\n"));
        EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "in.syx", name}), 1, "",
                          "talvex-bank: " + name + ": is a device, not a file; not replaced\n"));
    }
    EXPECT_EQ(files(), (Files{{"in.syx", in}}));
}

}  // namespace
