// talvex-bank extract, and the round trips through talvex: a patch's banks
// come back out as the dumps that made it, and go back in as the patch.
#include <random>

#include "bank_test.h"

namespace {

using fixture::Bytes;

class RoundTripTest : public BankTest {
protected:
    void SetUp() override {
        if (bankCommand().talvex.empty()) GTEST_SKIP() << "no --talvex given";
    }
};

TEST_F(BankTest, ExtractsBothBanksOfAPatch) {
    dir.write("PATCH.002", fixture::expectedPatch(3, 4));

    EXPECT_TRUE(ranAs(run({"extract", "PATCH.002", "a.syx", "b.syx"}), 0,
                      wrote("a.syx", 0, "PATCH 0 ") + wrote("b.syx", 1, "PATCH 1 ")));
    EXPECT_EQ(files(), (Files{{"PATCH.002", fixture::expectedPatch(3, 4)},
                              {"a.syx", fixture::makeBankDumpOn(0, 0, 3, "PATCH 0 ")},
                              {"b.syx", fixture::makeBankDumpOn(0, 1, 4, "PATCH 1 ")}}));
}

// One output for a patch of two banks: bank 0 is written, and the run says
// that bank 1 is not, and how to write it.
TEST_F(BankTest, SaysThatBank1IsNotWritten) {
    dir.write("PATCH.002", fixture::expectedPatch(3, 4));
    EXPECT_TRUE(ranAs(run({"extract", "PATCH.002", "a.syx"}), 0, wrote("a.syx", 0, "PATCH 0 "),
                      "talvex-bank: warning: PATCH.002: bank 1 not written; name a second output file (BANK1) to "
                      "write it\n"));
    EXPECT_EQ(files(), (Files{{"PATCH.002", fixture::expectedPatch(3, 4)},
                              {"a.syx", fixture::makeBankDumpOn(0, 0, 3, "PATCH 0 ")}}));
}

TEST_F(BankTest, ExtractsAsTheGameLoads) {
    Bytes longHeader = {0x09, 0x02, 0xEE, 0xEE};  // the game skips as many bytes as byte 1 says
    const Bytes full = fixture::expectedPatch(5, 6);
    longHeader.insert(longHeader.end(), full.begin() + 2, full.end());
    dir.write("long.002", longHeader);
    Bytes oneBank = full;
    oneBank.resize(3074 + 2 + 100);  // the second bank cut short: the game takes the first only
    dir.write("one.002", oneBank);

    EXPECT_TRUE(ranAs(run({"extract", "--name0", "LONG", "--name1", "HEADER", "long.002", "a.syx", "b.syx"}), 0,
                      wrote("a.syx", 0, "LONG    ") + wrote("b.syx", 1, "HEADER  ")));
    EXPECT_EQ(read("a.syx"), fixture::makeBankDumpOn(0, 0, 5, "LONG    "));
    EXPECT_EQ(read("b.syx"), fixture::makeBankDumpOn(0, 1, 6, "HEADER  "));

    EXPECT_TRUE(ranAs(run({"extract", "one.002", "c.syx"}), 0, wrote("c.syx", 0, "PATCH 0 ")));
    EXPECT_EQ(read("c.syx"), fixture::makeBankDumpOn(0, 0, 5, "PATCH 0 "));
}

TEST_F(BankTest, RefusesWhatItCannotExtract) {
    Bytes oneBank = fixture::expectedPatch(0, 1);
    oneBank.resize(3074);
    dir.write("one.002", oneBank);
    dir.write("bank0.syx", fixture::makeBankDump(0, 0));
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"one.002", "a.syx", "b.syx"}, "talvex-bank: one.002: holds one bank; name one output file for it\n"},
        {{"--name1", "X", "one.002", "a.syx"}, "talvex-bank: one.002: holds one bank; --name1 names none\n"},
        {{"bank0.syx", "a.syx"},
         "talvex-bank: bank0.syx: not an SCI patch; talvex-bank relabel takes the banks of a file of dumps\n"},
        {{"PATCH.002", "a.syx", "a.syx"},
         "talvex-bank: a.syx: is the same file as a.syx; give the output another name\n"},
        {{"PATCH.002", "a.syx", "./a.syx"},
         "talvex-bank: ./a.syx: is the same file as a.syx; give the output another name\n"},
        {{"PATCH.002", "a.syx", "PATCH.002"},
         "talvex-bank: PATCH.002: is the same file as PATCH.002; give the output another name\n"},
    };
    const Files before = files();
    for (const auto& [args, err] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::vector<std::string> all = {"extract"};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_TRUE(ranAs(run(all), 1, "", err));
        EXPECT_EQ(files(), before);
    }
}

// talvex's patch of two dumps with valid checksums, extracted with their
// names, gives the dumps back; the older form and dumps out of a file of
// several come back as the standard dumps talvex took.
TEST_F(RoundTripTest, ExtractGivesBackTheDumpsTalvexConverted) {
    struct Case {
        std::string label;
        Bytes bank0, bank1;
        std::string name0, name1;
    };
    const std::vector<Case> cases = {
        {"the example banks", fixture::makeBankDump(0, 0), fixture::makeBankDump(1, 1), "TALVEX 0", "TALVEX 1"},
        {"the same voices twice", fixture::makeBankDump(0, 7), fixture::makeBankDumpOn(0, 1, 7, "SAME    "), "TALVEX 0",
         "SAME    "},
        {"names of 8 characters", fixture::makeBankDumpOn(0, 0, 20, "12345678"),
         fixture::makeBankDumpOn(0, 1, 21, "~ ~ ~ ~ "), "12345678", "~ ~ ~ ~ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dir.write("in0.syx", c.bank0);
        dir.write("in1.syx", c.bank1);
        ASSERT_EQ(talvex({"in0.syx", "in1.syx", "PATCH.002"}, "y\n").exitCode, 0);

        EXPECT_TRUE(ranAs(
            run({"extract", "--force", "--name0", c.name0, "--name1", c.name1, "PATCH.002", "out0.syx", "out1.syx"}), 0,
            wrote("out0.syx", 0, c.name0) + wrote("out1.syx", 1, c.name1)));
        EXPECT_EQ(read("out0.syx"), c.bank0);
        EXPECT_EQ(read("out1.syx"), c.bank1);
    }
}

// Whatever voice bytes a patch of talvex's form holds, the two dumps that
// extract writes convert back into the same patch.
TEST_F(RoundTripTest, TalvexOfTheExtractedDumpsGivesThePatchBack) {
    std::mt19937 random(20261218);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Bytes patch(6148);
        for (std::uint8_t& byte : patch) byte = static_cast<std::uint8_t>(random());
        if (round == 0) std::fill(patch.begin(), patch.end(), 0xFF);
        if (round == 1) std::fill(patch.begin(), patch.end(), 0x00);
        patch[0] = 0x89;
        patch[1] = 0x00;
        patch[3074] = 0xAB;
        patch[3075] = 0xCD;
        dir.write("game.002", patch);

        ASSERT_EQ(run({"extract", "--force", "game.002", "bank0.syx", "bank1.syx"}).exitCode, 0);
        ASSERT_EQ(talvex({"bank0.syx", "bank1.syx", "PATCH.002"}, "y\n").exitCode, 0);
        EXPECT_EQ(read("PATCH.002"), patch);
    }
}

// Archive dumps that talvex refuses become, relabelled, dumps it converts
// into the patch of their voices.
TEST_F(RoundTripTest, RelabelledArchiveDumpsConvert) {
    const Bytes several = fixture::joinMessages(
        {fixture::makeOlderBankDump(0x03, 0, "OLD"), fixture::makeBankDumpOn(0x02, 0, 1, "ARCHIVE")}, {0x00});
    dir.write("archive.syx", several);

    ASSERT_EQ(run({"relabel", "--bank", "0", "--pick", "1", "archive.syx", "a.syx"}).exitCode, 0);
    ASSERT_EQ(run({"relabel", "--bank", "1", "--pick", "2", "archive.syx", "b.syx"}).exitCode, 0);
    EXPECT_EQ(talvex({"a.syx", "b.syx", "PATCH.002"}).exitCode, 0);
    EXPECT_EQ(read("PATCH.002"), fixture::expectedPatch(0, 1));
}

}  // namespace
