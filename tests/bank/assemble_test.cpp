// talvex-bank assemble through the binary: a recipe beside its files, the
// dry run, the edit in place, the round trips through show, extract and
// talvex, and every refusal leaving the files as they were.
#include <filesystem>

#include "bank_test.h"
#include "voice_fixture.h"

namespace {

using fixture::Bytes;

// `patch` with program `program` holding `voice`.
Bytes withVoice(Bytes patch, std::size_t program, const Bytes& voice) {
    // Programs count from 0. The offset skips the 2 header bytes and, from program 48 on, the 2
    // marker bytes as well: program 47 starts at 2 + 3008 = 3010, program 48 at 2 + 3072 + 2 =
    // 3076.
    const std::size_t at = 2 + program * 64 + (program >= 48 ? 2 : 0);
    std::copy(voice.begin(), voice.end(), patch.begin() + static_cast<long>(at));
    return patch;
}

const std::string kTwoBanks = "an SCI patch of 2 banks, programs 0-95, 6148 bytes";

class AssembleRoundTrip : public BankTest {
protected:
    // Skipping in SetUp keeps the test body from running, so these tests count as skipped and not
    // as failed where there is no talvex binary to compare with.
    void SetUp() override {
        if (bankCommand().talvex.empty()) GTEST_SKIP() << "no --talvex given";
    }
};

// Paths in a recipe are taken from the recipe's own directory, while the output path is taken from
// where the command runs: PATCH.002 is found in game/, yet out.002 lands beside game/.
TEST_F(BankTest, AssemblesFromARecipeBesideItsFiles) {
    std::filesystem::create_directories(dir.path("game"));
    std::filesystem::create_directories(dir.path("lib"));
    dir.write("game/PATCH.002", fixture::expectedPatch(3, 4));
    dir.write("lib/strings.syx", fixture::makeBankDump(0, 7));
    // The CR LF line ends are deliberate: a CR left on a line would spoil the last path or range
    // on it.
    dir.write("game/recipe.txt", std::string("# keep the drums at 0-4\r\n"
                                             "base = PATCH.002\r\n"
                                             "5 = ../lib/strings.syx:2 \"Strings\"\r\n"
                                             "6-7 = ../lib/strings.syx:10-11\r\n"));

    // Voices in a dump count from 1 and programs from 0, so strings.syx:2 is voiceBytes(7, 1), and
    // program 5 held the sixth voice, TALVD06. The letter in a fixture name follows the seed: 3
    // gives D, 4 gives E, 7 gives H.
    EXPECT_TRUE(
        ranAs(run({"assemble", "--recipe", "game/recipe.txt", "--name", "8=Horn", "out.002"}), 0,
              "program 5: \"Strings\" from game/../lib/strings.syx:2 (named \"TALVH02\" there), was \"TALVD06\"\n"
              "program 6: \"TALVH10\" from game/../lib/strings.syx:10, was \"TALVD07\"\n"
              "program 7: \"TALVH11\" from game/../lib/strings.syx:11, was \"TALVD08\"\n"
              "program 8: \"Horn   \" renamed, was \"TALVD09\"\n"
              "wrote out.002: " +
                  kTwoBanks + "\n"));
    Bytes expected = fixture::expectedPatch(3, 4);
    expected = withVoice(expected, 5, named(fixture::voiceBytes(7, 1), "Strings"));
    expected = withVoice(expected, 6, fixture::voiceBytes(7, 9));
    expected = withVoice(expected, 7, fixture::voiceBytes(7, 10));
    // A rename alone keeps the base's voice data: only the name of seed 3's ninth voice changes,
    // padded with spaces to 7 characters.
    expected = withVoice(expected, 8, named(fixture::voiceBytes(3, 8), "Horn"));
    EXPECT_EQ(read("out.002"), expected);
}

TEST_F(BankTest, AssembleDryRunWritesNothing) {
    dir.write("PATCH.002", fixture::expectedPatch(3, 4));
    // Two dumps in one file, so a source needs the dump's number too: lib.syx:2:1-2 means voices 1
    // and 2 of the second dump, made from seed 8.
    dir.write("lib.syx", fixture::joinMessages({fixture::makeBankDump(0, 7), fixture::makeBankDump(1, 8)}, {}));
    const Files before = files();

    // The output exists and is also the base, yet no question is expected, since a dry run
    // replaces nothing. Program 94 is voice 94 - 48 + 1 = 47 of the second bank, hence TALVE47.
    EXPECT_TRUE(
        ranAs(run({"assemble", "--dry-run", "--base", "PATCH.002", "--set", "94-95=lib.syx:2:1-2", "PATCH.002"}), 0,
              "program 94: \"TALVI01\" from lib.syx:2:1, was \"TALVE47\"\n"
              "program 95: \"TALVI02\" from lib.syx:2:2, was \"TALVE48\"\n"
              "dry run: PATCH.002 not written; it would be " +
                  kTwoBanks + "\n"));
    EXPECT_EQ(files(), before);
}

TEST_F(BankTest, AssemblesOverItsBaseOnlyWhenAsked) {
    const Bytes game = fixture::expectedPatch(3, 4);
    dir.write("PATCH.002", game);
    dir.write("lib.syx", fixture::makeBankDump(0, 7));
    const std::vector<std::string> args = {"assemble", "--base", "PATCH.002", "--set", "0=lib.syx:1", "PATCH.002"};
    const std::string change = "program 0: \"TALVH01\" from lib.syx:1, was \"TALVD01\"\n";

    // The changes are printed before the question, so the user answers knowing what would be
    // replaced. Any answer but yes must leave the base byte for byte as it was, with exit status
    // 1.
    EXPECT_TRUE(ranAs(run(args, "n\n"), 1, change + "PATCH.002: " + kQuestion,
                      "talvex-bank: PATCH.002: exists; not replaced\n"));
    EXPECT_EQ(read("PATCH.002"), game);

    EXPECT_TRUE(
        ranAs(run(args, "y\n"), 0, change + "PATCH.002: " + kQuestion + "wrote PATCH.002: " + kTwoBanks + "\n"));
    const Bytes edited = withVoice(game, 0, fixture::voiceBytes(7, 0));
    // Comparing the whole directory, not just the patch, also shows that no temporary file stays
    // behind and that the library is untouched.
    EXPECT_EQ(files(), (Files{{"PATCH.002", edited}, {"lib.syx", fixture::makeBankDump(0, 7)}}));

    // The base may give voices to itself: it is read whole before it is replaced.
    EXPECT_TRUE(ranAs(run({"assemble", "--force", "--base", "PATCH.002", "--set", "1=PATCH.002:95", "PATCH.002"}), 0,
                      "program 1: \"TALVE48\" from PATCH.002:95, was \"TALVD02\"\n"
                      "wrote PATCH.002: " +
                          kTwoBanks + "\n"));
    // Sources in a patch are addressed by program, from 0, unlike voices in a dump: PATCH.002:95
    // is the last voice of the second bank, index 95 - 48 = 47. Starting from `edited` checks that
    // the earlier change to program 0 survives, and --force is what leaves the question out.
    EXPECT_EQ(read("PATCH.002"), withVoice(edited, 1, fixture::voiceBytes(4, 47)));
}

TEST_F(BankTest, AssembleGivesABaseBackAsItWas) {
    const Bytes game = fixture::expectedPatch(3, 4);
    dir.write("PATCH.002", game);
    Bytes oneBank = game;
    // 3074 is the 2 header bytes and one bank of 3072, which cuts the patch just before the
    // marker.
    oneBank.resize(3074);
    dir.write("ONE.002", oneBank);
    Bytes longHeader = game;  // type 9 without bit 7, and one further header byte the game skips
    longHeader[0] = 0x09;
    longHeader[1] = 0x01;
    // The inserted byte moves all the data up by one, to 6149 bytes. A reader that assumed a
    // 2-byte header would take 0xEE as the first byte of voice 1.
    longHeader.insert(longHeader.begin() + 2, 0xEE);
    dir.write("LONG.002", longHeader);

    EXPECT_TRUE(ranAs(run({"assemble", "--base", "PATCH.002", "a.002"}), 0, "wrote a.002: " + kTwoBanks + "\n"));
    EXPECT_EQ(read("a.002"), game);
    EXPECT_TRUE(ranAs(run({"assemble", "--base", "ONE.002", "b.002"}), 0,
                      "wrote b.002: an SCI patch of 1 bank, programs 0-47, 3074 bytes\n"));
    EXPECT_EQ(read("b.002"), oneBank);
    // The odd header is accepted but not copied: the output has the usual 89 00 and equals `game`,
    // and the warning tells the user why the bytes differ from the base.
    EXPECT_TRUE(ranAs(run({"assemble", "--base", "LONG.002", "c.002"}), 0, "wrote c.002: " + kTwoBanks + "\n",
                      "talvex-bank: warning: LONG.002: not in the standard form (6149 bytes; 6148 for two banks): "
                      "the patch is written in the standard form\n"));
    EXPECT_EQ(read("c.002"), game);
}

TEST_F(AssembleRoundTrip, TwoWholeBanksGiveWhatTalvexWrites) {
    dir.write("b0.syx", fixture::makeBankDump(0, 5));
    dir.write("b1.syx", fixture::makeBankDump(1, 6));
    ASSERT_EQ(talvex({"b0.syx", "b1.syx", "TALVEX.002"}).exitCode, 0);

    // With no base, every program must be set, and the change lines carry no "was" part because
    // nothing is replaced.
    const fixture::RunResult result = run({"assemble", "--set", "0-47=b0.syx", "--set", "48-95=b1.syx", "OUT.002"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string first = "program 0: \"TALVF01\" from b0.syx:1\n";
    const std::string last = "program 95: \"TALVG48\" from b1.syx:48\nwrote OUT.002: " + kTwoBanks + "\n";
    // Only the first and last of the 96 change lines are checked, together with the closing line.
    // The comparison of the two files below covers the voices in between.
    EXPECT_EQ(result.out.substr(0, consoleText(first).size()), consoleText(first));
    EXPECT_EQ(result.out.substr(result.out.size() - consoleText(last).size()), consoleText(last));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read("OUT.002"), read("TALVEX.002"));

    // extract gives every voice back, in the dumps talvex took.
    ASSERT_EQ(run({"extract", "OUT.002", "x0.syx", "x1.syx"}).exitCode, 0);
    // A patch holds no bank names, so the dumps come back named after their place in the patch,
    // and the expected dumps are built with those names instead of the originals.
    EXPECT_EQ(read("x0.syx"), fixture::makeBankDumpOn(0, 0, 5, "PATCH 0 "));
    EXPECT_EQ(read("x1.syx"), fixture::makeBankDumpOn(0, 1, 6, "PATCH 1 "));

    // One bank set alone makes a patch of one, which extract also takes apart.
    ASSERT_EQ(run({"assemble", "--set", "0-47=b1.syx", "ONE.002"}).exitCode, 0);
    // The second seed does not matter here, as the resize drops the marker and the second bank.
    Bytes oneBank = fixture::expectedPatch(6, 6);
    oneBank.resize(3074);
    EXPECT_EQ(read("ONE.002"), oneBank);
    ASSERT_EQ(run({"extract", "ONE.002", "y0.syx"}).exitCode, 0);
    EXPECT_EQ(read("y0.syx"), fixture::makeBankDumpOn(0, 0, 6, "PATCH 0 "));
}

TEST_F(BankTest, AssembleTakesASpoiledDumpsVoicesAsTheyAreWithAWarning) {
    dir.write("PATCH.002", fixture::expectedPatch(3, 4));
    Bytes dump = fixture::makeBankDump(0, 7);
    // The first voice's block starts at 74 and each block takes 131 bytes: 2 count bytes, 128
    // nibbles and a checksum. Byte 4 is split into nibbles 8 and 9, low one first, so the index is
    // 74 + 262 + 2 + 8 = 346.
    dump[74 + 2 * 131 + 2 + 8] ^= 0x01;  // voice 3's byte 4, low nibble: its checksum no longer holds
    dir.write("bad.syx", dump);
    Bytes voice = fixture::voiceBytes(7, 2);
    // The same bit flipped in the unpacked voice. Byte 4 is the fifth letter of the name, so H
    // (0x48) becomes I (0x49), and the voice is reported as TALVI03 below.
    voice[4] ^= 0x01;

    // A failed checksum gives a warning and still exit status 0. Voice 4, from the same dump, must
    // arrive unchanged.
    EXPECT_TRUE(ranAs(run({"assemble", "--base", "PATCH.002", "--set", "10-11=bad.syx:3-4", "out.002"}), 0,
                      "program 10: \"TALVI03\" from bad.syx:3, was \"TALVD11\"\n"
                      "program 11: \"TALVH04\" from bad.syx:4, was \"TALVD12\"\n"
                      "wrote out.002: " +
                          kTwoBanks + "\n",
                      "talvex-bank: warning: bad.syx: bank dump 1 at offset 0: count bytes or checksums do not hold "
                      "(voice 3 checksum); taken as they are\n"));
    EXPECT_EQ(read("out.002"),
              withVoice(withVoice(fixture::expectedPatch(3, 4), 10, voice), 11, fixture::voiceBytes(7, 3)));
}

// Exit status 2 stands for a mistake in the arguments or the recipe itself, 1 for one that shows
// only in the files they name. A count mismatch can be either: 0-2=lib.syx:1-2 is wrong as
// written, while 0-9=lib.syx is wrong only once the file turns out to give 48 voices.
TEST_F(BankTest, AssembleRefusesAndWritesNothing) {
    dir.write("P.002", fixture::expectedPatch(3, 4));
    dir.write("lib.syx", fixture::makeBankDump(0, 7));
    dir.write("notes.txt", std::string("hello\n"));
    // A complete SysEx message that carries no voices, to tell "holds no voices" apart from the
    // unrecognised file type of notes.txt.
    dir.write("other.syx", Bytes{0xF0, 0x7E, 0x00, 0xF7});
    dir.write("based.txt", std::string("base = P.002\n"));
    dir.write("bad.txt", std::string("# fine\nstrings please\n"));
    const std::vector<std::tuple<std::vector<std::string>, int, std::string>> cases = {
        {{"--set", "5"}, 2, "--set 5: give TARGET=SOURCE"},
        {{"--name", "5"}, 2, "--name 5: give PROGRAM=NAME"},
        {{"--set", "96=lib.syx:1"}, 2, "--set 96=lib.syx:1: no program 96; the programs are 0-95"},
        {{"--set", "x=lib.syx:1"}, 2, "--set x=lib.syx:1: \"x\" is not a program 0-95 or a range A-B of them"},
        {{"--set", "0-2=lib.syx:1-2"}, 2, "--set 0-2=lib.syx:1-2: 2 voices for 3 programs; the counts must match"},
        {{"--set", "0=lib.syx:3-1"}, 2, "--set 0=lib.syx:3-1: lib.syx:3-1: the range 3-1 runs backwards; write 1-3"},
        {{"--base", "P.002", "--name", "5=Strings2"},
         2,
         "--name 5=Strings2: \"Strings2\" is not a voice name: up to 7 printable ASCII characters"},
        {{"--base", "P.002", "--name", "5-6=X"}, 2, "--name 5-6=X: a new name is for one program, not a range"},
        {{"--set", "0-47=lib.syx", "--set", "3=lib.syx:1"},
         2,
         "program 3 is set twice: by --set 0-47=lib.syx and by --set 3=lib.syx:1"},
        {{"--set", "0-46=lib.syx:1-47"},
         2,
         "program 47 has no voice: without a base, set every program of the patch (0-47)"},
        {{"--base", "P.002", "--recipe", "based.txt"},
         2,
         "the base is given twice: by --base P.002 and by based.txt:1"},
        {{"--recipe", "bad.txt"},
         2,
         "bad.txt:2: not a recipe line; a line is \"base = PATCH\" or \"TARGET = SOURCE\", with a quoted new name "
         "after SOURCE if wished"},
        {{"--base", "P.002", "--set", "0=lib.syx:49"}, 1, "lib.syx: has no voice 49; its voices are lib.syx:1-48"},
        {{"--base", "P.002", "--set", "0-9=lib.syx"},
         1,
         "lib.syx: gives 48 voices for the 10 programs of --set 0-9=lib.syx"},
        {{"--base", "lib.syx"}, 1, "lib.syx: not an SCI patch; a base is a patch"},
        {{"--base", "P.002", "--set", "0=notes.txt:1"},
         1,
         "notes.txt: not a SysEx, MIDI or patch file: it starts 68 65 6C 6C 6F 0A (\"hello.\")"},
        {{"--base", "P.002", "--set", "0=other.syx:1"},
         1,
         "other.syx: holds no voices: no bank dump, single voice dump or patch"},
    };
    // Taken after the last input is written: from here on, any difference is the command's doing.
    const Files before = files();
    for (const auto& [args, status, err] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::vector<std::string> all = {"assemble"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("out.002");
        EXPECT_TRUE(ranAs(run(all), status, "", "talvex-bank: " + err + "\n"));
        // Compared after each case, inside the trace, so that a stray file is blamed on the
        // arguments that made it.
        EXPECT_EQ(files(), before);
    }
    // A source or a recipe may not be the output, and this is refused without a question. Only the
    // base may be written over, as in AssemblesOverItsBaseOnlyWhenAsked.
    EXPECT_TRUE(ranAs(run({"assemble", "--base", "P.002", "--set", "0=lib.syx:1", "lib.syx"}), 1, "",
                      "talvex-bank: lib.syx: is the same file as lib.syx; give the output another name\n"));
    EXPECT_TRUE(ranAs(run({"assemble", "--recipe", "based.txt", "based.txt"}), 1, "",
                      "talvex-bank: based.txt: is the same file as based.txt; give the output another name\n"));
    // The expected text stops where the reason for the failed open begins.
    EXPECT_TRUE(ranWithReason(run({"assemble", "--recipe", "missing.txt", "out.002"}), 1, "",
                              "talvex-bank: missing.txt: cannot open: "));
    EXPECT_EQ(files(), before);
}

}  // namespace
