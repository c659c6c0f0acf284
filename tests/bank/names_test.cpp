// Files as the user names them: in any script, and through links with any
// extension. A Windows build must carry the names (UTF-8 here) through its
// wide arguments, its wide file calls and its output, and tell files apart
// by identity.
#include <filesystem>

#include "bank_test.h"
#include "support/utf8_locale.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

class NamesTest : public BankTest {
protected:
    void SetUp() override {
        if (bankCommand().windows && !fixture::utf8Locale())
            GTEST_SKIP() << "the locale is not UTF-8, so the emulator would change the names (set LC_ALL=C.UTF-8)";
    }
};

TEST_F(NamesTest, ReadsAndWritesNamesInAnyScript) {
    const Bytes in = fixture::makeBankDump(0, 3);
    const Bytes decoy = fixture::makeBankDump(0, 4);
    dir.write("Ωmega0.syx", in);
    dir.write("Omega0.syx", decoy);  // what a code page would make of the name

    EXPECT_TRUE(
        ranAs(run({"relabel", "--bank", "1", "Ωmega0.syx", "银行1.syx"}), 0, wrote("银行1.syx", 1, "TALVEX 0")));
    EXPECT_TRUE(ranAs(talvex({"Ωmega0.syx", "银行1.syx", "Ωx.002"}), 0, kBanner + "\n" + kSuccess));
    EXPECT_TRUE(
        ranAs(run({"extract", "--name0", "TALVEX 0", "Ωx.002", "βack0.syx"}), 0, wrote("βack0.syx", 0, "TALVEX 0"),
              "talvex-bank: warning: Ωx.002: bank 1 not written; name a second output file (BANK1) to write it\n"));

    EXPECT_EQ(files(), (Files{{"Ωmega0.syx", in},
                              {"Omega0.syx", decoy},
                              {"银行1.syx", fixture::makeBankDumpOn(0, 1, 3, "TALVEX 0")},
                              {"Ωx.002", fixture::expectedPatch(3, 3)},
                              {"βack0.syx", in}}));
}

// Windows' C runtime gives names ending in .exe, .bat, .cmd or .com execute
// bits, so comparing what stat says would call such a link another file.
TEST_F(NamesTest, NeverWritesOverTheInputThroughALink) {
    const Bytes in = fixture::makeBankDump(0, 0);
    dir.write("in.syx", in);
    for (const std::string out : {"BANKS.EXE", "banks.bat", "BANKS.CMD", "银行.com", "copy.syx"}) {
        SCOPED_TRACE(out);
        fs::create_hard_link(dir.path("in.syx"), dir.path(out));

        EXPECT_TRUE(ranAs(run({"relabel", "--force", "--bank", "1", "in.syx", out}), 1, "",
                          "talvex-bank: " + out + ": is the same file as in.syx; give the output another name\n"));
        fs::remove(dir.path(out));
        EXPECT_EQ(files(), (Files{{"in.syx", in}}));
    }
}

}  // namespace
