// Files as the user names them: in any script, through links with any
// extension. On a POSIX system a name is its bytes; a Windows build must
// carry the same names (UTF-8 here) through its wide arguments, its wide
// file calls and its messages, and tell files apart by identity.
#include <filesystem>

#include "cli_fixture.h"
#include "support/utf8_locale.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

bool namesReachTheProgram() { return !talvexCommand().windows || fixture::utf8Locale(); }

#define SKIP_UNLESS_NAMES_REACH_THE_PROGRAM() \
    if (!namesReachTheProgram())              \
    GTEST_SKIP() << "the locale is not UTF-8, so the emulator would change the names (set LC_ALL=C.UTF-8)"

// Windows' C runtime gives names ending in .exe, .bat, .cmd or .com execute
// bits, so a check that compares what stat says calls such a link another
// file and wipes the dump. The names are longer than six characters, as
// Wine's runtime looks at the extension only then.
TEST_F(CliTest, RefusesALinkToADumpWhateverItsExtension) {
    const Files before = files();
    for (const std::string link : {"hard", "symbolic"}) {
        for (const std::string dump : {"bank0.syx", "bank1.syx"}) {
            for (const std::string patfile :
                 {"PATCH.EXE", "patch.exe", "PATCH.bat", "PATCH.CMD", "PATCH.com", "PATCH.002", "long name.Exe"}) {
                SCOPED_TRACE(patfile + ", a " + link + " link to " + dump);
                if (link == "hard") {
                    fs::create_hard_link(dir.path(dump), dir.path(patfile));
                } else {
                    fs::create_symlink(dump, dir.path(patfile));
                }

                EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", patfile}, "y\n"), 1,
                                  kBanner + "\n" + sameFileAsDump(patfile, dump)));
                fs::remove(dir.path(patfile));
                EXPECT_EQ(files(), before);
                dir.write(dump, dump == "bank0.syx" ? dump1 : dump2);  // a wiped dump spoils no other case
            }
        }
    }
}

// The same test the other way round: a file that only shares the dump's
// contents, size and extension is another file, and is asked about.
TEST_F(CliTest, AsksAboutACopyOfADumpWhateverItsExtension) {
    for (const std::string patfile : {"PATCH.EXE", "PATCH.bat", "PATCH.CMD", "PATCH.com"}) {
        SCOPED_TRACE(patfile);
        dir.write(patfile, dump1);

        EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", patfile}, "y\n"), 0,
                          kBanner + "\n" + kQuestion + wiped(patfile) + kSuccess));
        EXPECT_EQ(files(), (Files{{"bank0.syx", dump1}, {"bank1.syx", dump2}, {patfile, patch}}));
        fs::remove(dir.path(patfile));
    }
}

// Next to each name lies the one a code page would make of it: were any
// name to lose a character on the way, the wrong dump would be read or the
// wrong file written.
class ScriptNamesTest : public CliTest {
protected:
    void SetUp() override {
        SKIP_UNLESS_NAMES_REACH_THE_PROGRAM();
        dir.write("Ωmega0.syx", dump1);
        dir.write("银行1.syx", dump2);
        dir.write("🎹0.syx", dump1);
        fs::create_directory(dir.path("ψ"));
        dir.write("ψ/ō1.syx", dump2);
        dir.write("Omega0.syx", fixture::makeBankDump(0, 7));
        dir.write("Ox.002", kUnrelated);
    }

    const Bytes kUnrelated = Bytes(6148, 0x33);
};

TEST_F(ScriptNamesTest, ConvertsDumpsNamedInAnyScript) {
    struct Case {
        std::string bankfile1, bankfile2, patfile;
        bool exists;  // patfile is there before the run, and is overwritten
    };
    const std::vector<Case> cases = {
        {"Ωmega0.syx", "bank1.syx", "out.002", false}, {"Ωmega0.syx", "银行1.syx", "Ωx.002", false},
        {"Ωmega0.syx", "银行1.syx", "Ωx.002", true},   {"🎹0.syx", "ψ/ō1.syx", "银行.002", false},
        {"🎹0.syx", "ψ/ō1.syx", "ψ/🎹.002", true},       {"bank0.syx", "bank1.syx", "Ωx.002", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bankfile1 + " " + c.bankfile2 + " " + c.patfile + (c.exists ? " (exists)" : ""));
        if (c.exists) dir.write(c.patfile, kUnrelated);
        Files expected = files();
        expected[c.patfile] = patch;
        const std::string question = c.exists ? kQuestion + wiped(c.patfile) : "";

        EXPECT_TRUE(ranAs(run({c.bankfile1, c.bankfile2, c.patfile}, "y\n"), 0, kBanner + "\n" + question + kSuccess));
        EXPECT_EQ(files(), expected);
        fs::remove(dir.path(c.patfile));
    }
}

TEST_F(ScriptNamesTest, NamesThemAsGivenInEveryRefusal) {
    Bytes shorter = dump2;
    shorter.pop_back();
    dir.write("Ωshort.syx", shorter);
    dir.write("银行.txt", std::string("not a dump"));
    dir.write("Ωx.002", kUnrelated);
    fs::create_directory(dir.path("Ωfolder"));
    fs::create_hard_link(dir.path("银行1.syx"), dir.path("银行 link.EXE"));
    const Files before = files();

    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"Ωmissing.syx", "银行1.syx", "Ωx.002"}, notFound("Ωmissing.syx")},
        {{"Ωmega0.syx", "银行0.syx", "Ωx.002"}, notFound("银行0.syx")},
        {{"银行.txt", "银行1.syx", "Ωx.002"}, noHeader("银行.txt")},
        {{"Ωfolder", "银行1.syx", "Ωx.002"}, noHeader("Ωfolder")},
        {{"Ωmega0.syx", "Ωshort.syx", "Ωx.002"}, wrongSize("Ωshort.syx", "6362")},
        {{"Ωmega0.syx", "银行1.syx", "银行 link.EXE"}, sameFileAsDump("银行 link.EXE", "银行1.syx")},
        {{"Ωmega0.syx", "银行1.syx", "Ωfolder"}, isADirectory("Ωfolder")},
        {{"Ωmega0.syx", "银行1.syx", "Ωx.002"}, kQuestion + kAborting},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        EXPECT_TRUE(ranAs(run(args, "n\n"), 1, kBanner + "\n" + message));
        EXPECT_EQ(files(), before);
    }
}

// The program's own name, as the system gives it, heads the usage line.
TEST_F(ScriptNamesTest, ShowsItsOwnNameInAnyScript) {
    const std::string program = dir.path(talvexCommand().windows ? "Ωtalvex银行.exe" : "Ωtalvex银行");
    fs::copy_file(talvexCommand().program, program);
    std::string shownName = program;
    if (talvexCommand().windows) {
        // Wine gives a program its Windows path: ask it which.
        std::vector<std::string> argv = talvexCommand().via;
        argv.insert(argv.end(), {"winepath", "-w", program});
        const fixture::RunResult path = fixture::runProcess(argv);
        if (path.exitCode != 0 || path.out.empty()) GTEST_SKIP() << "cannot tell the emulator's name for it";
        shownName = path.out.substr(0, path.out.find_first_of("\r\n"));
    }
    std::vector<std::string> argv = talvexCommand().via;
    argv.insert(argv.end(), {program, "Ωmega0.syx"});

    EXPECT_TRUE(ranAs(fixture::runProcess(argv), 1, kBanner + usageLine(shownName)));
}

}  // namespace
