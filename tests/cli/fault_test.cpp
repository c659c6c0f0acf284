// Faults from outside the program: full disks, size limits, failing reads,
// a closed console, directories where files belong. Whatever happens, the
// run ends with a message and status 1, the dumps stay as they were and no
// success is claimed.
#include <unistd.h>

#include <filesystem>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

TEST_F(CliTest, ReportsAPatchThatCannotBeWritten) {
    struct Case {
        std::string label, patfile;
        bool posixOnly;           // a device or a limit that a Windows build does not have
        long long fileSizeLimit;  // -1: none
        std::string before;       // what stands between the banner and the error
        std::string error;
    };
    const std::vector<Case> cases = {
        // /dev/full exists, so it is asked about and wiped first.
        {"disk full", "/dev/full", true, -1, kQuestion + wiped("/dev/full"), cannotWrite("/dev/full")},
        {"file size limit below a patch", "out.002", true, 4096, "", cannotWrite("out.002")},
        {"file size limit 0", "out.002", true, 0, "", cannotWrite("out.002")},
        {"missing directory", "missing/out.002", false, -1, "", cannotCreate("missing/out.002")},
        {"path under a regular file", "bank0.syx/out.002", false, -1, "", cannotCreate("bank0.syx/out.002")},
    };
    const Files before = files();
    // Without the device, "/dev/full" would be an ordinary new file.
    const bool haveDevFull = fs::is_character_file("/dev/full");
    for (const Case& c : cases) {
        if (c.posixOnly && talvexCommand().windows) continue;
        if (c.patfile == "/dev/full" && !haveDevFull) continue;
        SCOPED_TRACE(c.label);
        fixture::RunOptions options = fixture::withInput("y\n");
        options.fileSizeLimit = c.fileSizeLimit;

        EXPECT_TRUE(
            ranWithReason(run({"bank0.syx", "bank1.syx", c.patfile}, options), kBanner + "\n" + c.before, c.error));
        EXPECT_EQ(files(), before);  // nothing left of an incomplete patch
    }
    EXPECT_EQ(fs::is_character_file("/dev/full"), haveDevFull);  // a device is never removed
}

// A write that fails part way: what it left is emptied through the open
// file, and removed only where it is a plain file of patfile's own name; a
// file that stays says so.
TEST_F(CliTest, EmptiesWhatAFailedWriteLeft) {
    SKIP_ON_WINDOWS("file size limits and symbolic links");
    const Bytes old(100, 0x5A);
    fs::create_directory(dir.path("keep"));
    dir.write("target.bin", old);
    fs::create_symlink("target.bin", dir.path("link.002"));
    dir.write("keep/other.bin", old);
    fs::create_hard_link(dir.path("keep/other.bin"), dir.path("hard.002"));
    fixture::RunOptions options = fixture::withInput("y\n");
    options.fileSizeLimit = 4096;  // a patch is cut after 4096 bytes

    const fixture::RunResult viaSymlink = run({"bank0.syx", "bank1.syx", "link.002"}, options);
    EXPECT_TRUE(
        ranWithReason(viaSymlink, kBanner + "\n" + kQuestion + wiped("link.002"), cannotWrite("link.002"), kLeftEmpty));
    EXPECT_TRUE(fs::is_symlink(dir.path("link.002")));
    EXPECT_EQ(fixture::readFile(dir.path("target.bin")), Bytes{});

    const fixture::RunResult viaHardLink = run({"bank0.syx", "bank1.syx", "hard.002"}, options);
    EXPECT_TRUE(ranWithReason(viaHardLink, kBanner + "\n" + kQuestion + wiped("hard.002"), cannotWrite("hard.002"),
                              kLeftEmptyUnderOtherNames));
    EXPECT_FALSE(fs::exists(dir.path("hard.002")));
    EXPECT_EQ(fixture::readFile(dir.path("keep/other.bin")), Bytes{});
}

// The same on a disk that is really full: a tmpfs of one page, where the
// test may mount one (a Windows build writes to it through its emulator).
TEST_F(CliTest, EmptiesWhatAWriteToAFullDiskLeft) {
    fs::create_directory(dir.path("full"));
    const std::vector<std::string> mount = {"mount", "-t", "tmpfs", "-o", "size=4096", "talvex-full", dir.path("full")};
    if (geteuid() != 0 || fixture::runProcess(mount).exitCode != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    const bool symlinks = !talvexCommand().windows;
    const fixture::RunResult plain = run({"bank0.syx", "bank1.syx", "full/out.002"}, "y\n");
    const bool plainLeft = fs::exists(dir.path("full/out.002"));
    fixture::RunResult viaSymlink;
    Bytes target;
    if (symlinks) {
        dir.write("full/target.bin", Bytes(100, 0x5A));
        fs::create_symlink("full/target.bin", dir.path("link.002"));
        viaSymlink = run({"bank0.syx", "bank1.syx", "link.002"}, "y\n");
        target = fixture::readFile(dir.path("full/target.bin"));
    }
    fixture::runProcess({"umount", dir.path("full")});

    EXPECT_TRUE(ranWithReason(plain, kBanner + "\n", cannotWrite("full/out.002")));
    EXPECT_FALSE(plainLeft);
    if (symlinks) {
        EXPECT_TRUE(ranWithReason(viaSymlink, kBanner + "\n" + kQuestion + wiped("link.002"), cannotWrite("link.002"),
                                  kLeftEmpty));
        EXPECT_EQ(target, Bytes{});
    }
}

// Each dump is read once, into memory, in one read of its whole size.
TEST_F(CliTest, ReportsAReadErrorInADump) {
    SKIP_UNLESS_STRACE_CAN_INJECT();
    for (const std::string dump : {"bank0.syx", "bank1.syx"}) {
        SCOPED_TRACE(dump);
        std::filesystem::remove(dir.path("out.002"));
        // Only the reads of the one dump count.
        const fixture::Injection injection = {"read", fixture::errorFault("EIO"), dir.path(dump)};
        fixture::RunOptions options;
        options.workDir = dir.root().string();

        EXPECT_TRUE(ranAs(fixture::runInjected("talvex", injection, {"bank0.syx", "bank1.syx", "out.002"}, options), 1,
                          kBanner + "\n" + cannotReadVoiceData(dump)));
        EXPECT_EQ(files(), (Files{{"bank0.syx", dump1}, {"bank1.syx", dump2}}));
    }
}

TEST_F(CliTest, AbortsWithStandardInputClosed) {
    dir.write("out.002", std::string("old patch"));
    const Files before = files();
    fixture::RunOptions options;
    options.closeStdin = true;

    EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", "out.002"}, options), 1, kBanner + "\n" + kQuestion + kAborting));
    EXPECT_EQ(files(), before);
}

TEST_F(CliTest, RefusesDirectoriesWhereFilesBelong) {
    fs::create_directory(dir.path("folder"));
    // A directory opens for reading on POSIX systems and not on Windows;
    // either way it has no header.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"folder", "bank1.syx", "out.002"}, noHeader("folder")},
        {{"bank0.syx", "folder", "out.002"}, noHeader("folder")},
        {{"bank0.syx", "bank1.syx", "folder"}, isADirectory("folder")},
    };
    const Files before = files();
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        EXPECT_TRUE(ranAs(run(args, "y\n"), 1, kBanner + "\n" + message));
        EXPECT_EQ(files(), before);
        EXPECT_TRUE(fs::is_directory(dir.path("folder")));
    }
}

}  // namespace
