// What happens to an existing or unusable patfile: the question, its answers,
// and the refusals that keep the dumps and the old file safe.
#include <unistd.h>

#include <filesystem>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

// A relative name, so it resolves only in a run whose working directory is the test's temporary
// one.
const std::string kPatfile = "out.002";
const std::vector<std::string> kArgs = {"bank0.syx", "bank1.syx", kPatfile};

// Blanks around the letter and a missing line end are allowed, and only the first line counts:
// "y\nn\n" is still a yes.
TEST_F(CliTest, OverwritesOnYes) {
    for (const std::string answer : {"y\n", "Y\n", "  y  \n", "\ty", "y\nn\n"}) {
        SCOPED_TRACE("answer \"" + answer + "\"");
        // Written anew in each pass, since the pass before left a finished patch here; without
        // this, a run that wrote nothing would still pass the comparison of contents.
        dir.write(kPatfile, kOldPatch);

        EXPECT_TRUE(ranAs(run(kArgs, answer), 0, kBanner + "\n" + kQuestion + wiped(kPatfile) + kSuccess));
        EXPECT_EQ(files(), (Files{{"bank0.syx", dump1}, {"bank1.syx", dump2}, {kPatfile, patch}}));
    }
}

// The question hangs on whether the file exists, not on its size: zero bytes are asked about and
// reported as wiped like any others.
TEST_F(CliTest, AsksAboutAnEmptyFileToo) {
    dir.write(kPatfile, Bytes{});

    EXPECT_TRUE(ranAs(run(kArgs, "y\n"), 0, kBanner + "\n" + kQuestion + wiped(kPatfile) + kSuccess));
    EXPECT_EQ(fixture::readFile(dir.path(kPatfile)), patch);
}

// Only a lone y counts, so the full word "yes" aborts as well. The empty string stands for input
// that ends before any answer, and the last case for blank lines alone.
TEST_F(CliTest, AbortsOnAnyOtherAnswer) {
    dir.write(kPatfile, kOldPatch);
    const Files before = files();
    for (const std::string answer : {"N\n", "n\n", "yes\n", "Yes\n", "YY\n", "1\n", "", "   \n\n"}) {
        SCOPED_TRACE("answer \"" + answer + "\"");
        EXPECT_TRUE(ranAs(run(kArgs, answer), 1, kBanner + "\n" + kQuestion + kAborting));
        EXPECT_EQ(files(), before);
    }
}

// Writing the patch over a dump would destroy the dump before it is read.
TEST_F(CliTest, RefusesAPatfileThatIsADump) {
    // Needed by the case "sub/../bank1.syx", which resolves only if the directory exists.
    fs::create_directory(dir.path("sub"));
    fs::create_symlink("bank1.syx", dir.path("link.002"));
    fs::create_hard_link(dir.path("bank0.syx"), dir.path("hard.002"));
    const Files before = files();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"bank0.syx", "bank0.syx"},        {"bank1.syx", "bank1.syx"}, {"./bank0.syx", "bank0.syx"},
        {"sub/../bank1.syx", "bank1.syx"}, {"link.002", "bank1.syx"},  {"hard.002", "bank0.syx"},
    };
    for (const auto& [patfile, dump] : cases) {
        SCOPED_TRACE(patfile);
        // The "y" lies ready so that a program which asked first would go on to destroy the dump;
        // the refusal has to come without the question.
        EXPECT_TRUE(
            ranAs(run({"bank0.syx", "bank1.syx", patfile}, "y\n"), 1, kBanner + "\n" + sameFileAsDump(patfile, dump)));
        EXPECT_EQ(files(), before);
        // The link itself must survive too, not be replaced by a plain file of the same name.
        EXPECT_TRUE(fs::is_symlink(dir.path("link.002")));
    }
}

// Permissions bind root only through another user: these runs drop to
// "nobody" when the suite runs as root, with a copy of the program that
// "nobody" can reach wherever the build lies.
class PermissionTest : public CliTest {
protected:
    void SetUp() override {
        SKIP_ON_WINDOWS("POSIX permissions and users");
        unsigned uid = 0;
        unsigned gid = 0;
        // The ids serve only to find out whether the account exists. When the suite does not run
        // as root, the lookup is skipped and the tests go on.
        if (geteuid() == 0 && !fixture::unprivilegedIds(uid, gid)) GTEST_SKIP() << "no user \"nobody\"";
        // The other user must be able to create and remove files here, so that a refusal in a test
        // comes from the permissions that test sets.
        fs::permissions(dir.root(), fs::perms::all);
        // Execute without read or write lets others reach the program by its path, but not list or
        // change the directory.
        fs::permissions(binDir.root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        program = binDir.path("talvex");
        fs::copy_file(talvexCommand().program, program);
    }
    // Starts the copy in binDir, while the working directory stays that of the dumps, so relative
    // arguments name the same files as in the other tests.
    fixture::RunResult runUnprivileged(const std::vector<std::string>& args, const std::string& input,
                                       long long fileSizeLimit = -1) {
        fixture::RunOptions options;
        options.input = input;
        options.fileSizeLimit = fileSizeLimit;
        options.unprivileged = true;
        options.workDir = dir.root().string();
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        return fixture::runProcess(argv, options);
    }

    // Kept apart from dir so that the program's copy does not turn up among the files a test
    // compares.
    fixture::TempDir binDir;
    std::string program;
};

TEST_F(PermissionTest, AsksAboutAWriteOnlyFile) {
    dir.write(kPatfile, kOldPatch);
    // All three classes get the same bits, so the case is the same for the file's owner and for
    // "nobody". A program that looked for the file by opening it to read would take it for absent
    // and skip the question.
    fs::permissions(dir.path(kPatfile), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);

    EXPECT_TRUE(ranAs(runUnprivileged(kArgs, "n\n"), 1, kBanner + "\n" + kQuestion + kAborting));
    EXPECT_EQ(fixture::readFile(dir.path(kPatfile)), kOldPatch);

    // Runs on the file the refused run left behind, so it relies on the check before it.
    EXPECT_TRUE(ranAs(runUnprivileged(kArgs, "y\n"), 0, kBanner + "\n" + kQuestion + wiped(kPatfile) + kSuccess));
    EXPECT_EQ(fixture::readFile(dir.path(kPatfile)), patch);
}

TEST_F(PermissionTest, ReportsAFileThatCannotBeWiped) {
    dir.write(kPatfile, kOldPatch);
    const Files before = files();
    // The directory stays writable, so removing the file and creating it again would succeed; the
    // expected failure shows that the program opens the file that is there.
    fs::permissions(dir.path(kPatfile), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_TRUE(ranWithReason(runUnprivileged(kArgs, "y\n"), kBanner + "\n" + kQuestion, "\n" + cannotWipe("out.002")));
    EXPECT_EQ(files(), before);
}

TEST_F(PermissionTest, CallsAnUnreadableDumpNotFound) {
    const Files before = files();
    fs::permissions(dir.path("bank1.syx"), fs::perms::owner_write);

    EXPECT_TRUE(ranAs(runUnprivileged(kArgs, ""), 1, kBanner + "\n" + notFound("bank1.syx")));
    // Reading is given back before the comparison, because files() has to read this dump too when
    // the suite does not run as root.
    fs::permissions(dir.path("bank1.syx"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(files(), before);
}

// A failed write in a directory the user cannot change: the file cannot be
// removed, so it is emptied, and the message says so.
TEST_F(PermissionTest, SaysAFileThatCannotBeRemovedIsLeftEmpty) {
    fs::create_directory(dir.path("locked"));
    dir.write("locked/out.002", kOldPatch);
    fs::permissions(dir.path("locked/out.002"), fs::perms::all);
    // Removing a file needs write permission on its directory, not on the file, so the file can be
    // wiped and written while its name has to stay.
    fs::permissions(dir.path("locked"), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);

    // The limit of 4096 lies below the 6148 bytes of a patch, so the wipe succeeds and the write
    // then fails partway.
    const fixture::RunResult result = runUnprivileged({"bank0.syx", "bank1.syx", "locked/out.002"}, "y\n", 4096);

    EXPECT_TRUE(ranWithReason(result, kBanner + "\n" + kQuestion + wiped("locked/out.002"),
                              cannotWrite("locked/out.002"), kLeftEmpty));
    EXPECT_EQ(fixture::readFile(dir.path("locked/out.002")), Bytes{});
}

// The names Windows keeps for devices other than NUL hold no patch; NUL
// takes one and keeps nothing, as ever.
TEST_F(CliTest, RefusesTheNamesOfWindowsDevices) {
    if (!talvexCommand().windows) GTEST_SKIP() << "names of devices on Windows only";
    // The names are recognised in either case and with an extension: "con.syx" and "Lpt1.002" are
    // devices as much as "CON".
    for (const std::string patfile : {"CON", "AUX", "COM1", "con.syx", "Lpt1.002"}) {
        SCOPED_TRACE(patfile);
        EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", patfile}, "y\n"), 1,
                          kBanner + "\nError: " + patfile + " is a device, not a patch file.\n"));
    }
    // No answer is supplied, as NUL must be taken without the question.
    EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", "nul"}), 0, kBanner + "\n" + kSuccess));
}

}  // namespace
