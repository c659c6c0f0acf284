// The guard of every file talvex-bank writes: never over an input, an
// existing file only after the question or --force, and nothing but the old
// file or the whole new one at its path, whatever goes wrong.
#include <csignal>
#include <filesystem>

#include "bank_test.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

const Bytes kOld(7000, 0x5A);  // longer than a dump, so that a tail left over would show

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
        dir.write("out.syx", kOld);
        EXPECT_TRUE(ranAs(run(relabel, answer), 0, "out.syx: " + kQuestion + wrote("out.syx", 1, "TALVEX 0")));
        EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", out}}));
    }
    for (const std::string answer : {"n\n", "N\n", "yes\n", "", "\n\n"}) {
        SCOPED_TRACE(answer);
        dir.write("out.syx", kOld);
        EXPECT_TRUE(ranAs(run(relabel, answer), 1, "out.syx: " + kQuestion,
                          "talvex-bank: out.syx: exists; not replaced\n"));
        EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", kOld}}));
    }
}

TEST_F(OutputTest, ForceReplacesWithoutAsking) {
    dir.write("out.syx", kOld);
    std::vector<std::string> args = relabel;
    args.insert(args.begin() + 1, "--force");

    EXPECT_TRUE(ranAs(run(args, "n\n"), 0, wrote("out.syx", 1, "TALVEX 0")));
    EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", out}}));
}

// Both outputs of extract are cleared before either is written.
TEST_F(OutputTest, ExtractAsksAboutEachOutputFirst) {
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    dir.write("a.syx", kOld);
    dir.write("b.syx", kOld);
    const Files before = files();

    EXPECT_TRUE(ranAs(run({"extract", "PATCH.002", "a.syx", "b.syx"}, "y\nn\n"), 1,
                      "a.syx: " + kQuestion + "b.syx: " + kQuestion, "talvex-bank: b.syx: exists; not replaced\n"));
    EXPECT_EQ(files(), before);

    EXPECT_TRUE(ranAs(run({"extract", "PATCH.002", "a.syx", "b.syx"}, "y\ny\n"), 0,
                      "a.syx: " + kQuestion + "b.syx: " + kQuestion + wrote("a.syx", 0, "PATCH 0 ") +
                          wrote("b.syx", 1, "PATCH 1 ")));
    EXPECT_EQ(read("a.syx"), fixture::makeBankDumpOn(0, 0, 0, "PATCH 0 "));
}

TEST_F(OutputTest, NeverWritesOverTheInput) {
    fs::create_directory(dir.path("sub"));
    std::vector<std::pair<std::string, std::string>> cases = {{"in.syx", "in.syx"}, {"./in.syx", "in.syx"},
                                                              {"sub/../in.syx", "in.syx"}};
    fs::create_symlink("in.syx", dir.path("link.syx"));
    fs::create_hard_link(dir.path("in.syx"), dir.path("hard.syx"));
    cases.insert(cases.end(), {{"link.syx", "in.syx"}, {"hard.syx", "in.syx"}});
    const Files before = files();
    for (const auto& [path, input] : cases) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ranAs(run({"relabel", "--force", "--bank", "1", input, path}, "y\n"), 1, "",
                          "talvex-bank: " + path + ": is the same file as " + input +
                              "; give the output another name\n"));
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
    dir.write("sub/target.syx", kOld);
    fs::create_symlink("sub/target.syx", dir.path("out.syx"));

    EXPECT_TRUE(ranAs(run({"relabel", "--force", "--bank", "1", "in.syx", "out.syx"}), 0,
                      wrote("out.syx", 1, "TALVEX 0")));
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

        dir.write("out.syx", kOld);
        std::vector<std::string> forced = relabel;
        forced.insert(forced.begin() + 1, "--force");
        EXPECT_TRUE(ranWithReason(run(forced, options), 1, "", "talvex-bank: out.syx: cannot write: "));
        EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", kOld}}));
        fs::remove(dir.path("out.syx"));
    }
}

// A signal that arrives while a temporary file exists (as it is written,
// flushed to disk or renamed) waits until the new file is in place: the run
// ends by it, with the whole new file at the path and nothing beside it.
TEST_F(OutputTest, ASignalWaitsForTheNewFile) {
    SKIP_ON_WINDOWS("strace");
    if (!fixture::straceCanInject()) GTEST_SKIP() << "strace cannot trace here (missing, or ptrace not allowed)";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ}) {
        for (const std::string call : {"write", "fsync", "rename"}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " at " + call);
            dir.write("out.syx", kOld);
            std::vector<std::string> argv = {"strace", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0",
                                             "-e", "trace=" + call, "-e",
                                             "inject=" + call + ":signal=" + std::to_string(signal) + ":when=1",
                                             bankCommand().program, "relabel", "--force", "--bank", "1", "in.syx", "out.syx"};
            fixture::RunOptions options;
            options.workDir = dir.root().string();

            const fixture::RunResult result = fixture::runProcess(argv, options);

            EXPECT_EQ(result.signal, signal);
            EXPECT_EQ(files(), (Files{{"in.syx", in}, {"out.syx", out}}));  // a temporary file would show here
        }
    }
}

// The replaced file keeps its permissions.
TEST_F(OutputTest, KeepsThePermissionsOfTheFileItReplaces) {
    SKIP_ON_WINDOWS("POSIX permissions");
    dir.write("out.syx", kOld);
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir.path("out.syx"), mode);

    ASSERT_EQ(run({"relabel", "--force", "--bank", "1", "in.syx", "out.syx"}).exitCode, 0);
    EXPECT_EQ(fs::status(dir.path("out.syx")).permissions(), mode);
    EXPECT_EQ(read("out.syx"), out);
}

}  // namespace
