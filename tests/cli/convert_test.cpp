// The conversion as a user runs it: arguments, the dumps' refusals and the
// patch written, checked byte for byte.
#include <functional>

#include "cli_fixture.h"

namespace {

using fixture::Bytes;
namespace fs = std::filesystem;

TEST_F(CliTest, ConvertsTwoBanksIntoThePatch) {
    const fixture::RunResult result = run({"bank0.syx", "bank1.syx", "out.002"});

    EXPECT_TRUE(ranAs(result, 0, kBanner + "\n" + kSuccess));
    // Checks the expected patch itself first: a fixture of the wrong size stops the test before
    // the files are compared with it.
    ASSERT_EQ(patch.size(), 6148u);
    // Compares the whole directory, so a changed dump or a stray extra file fails the test as
    // surely as a wrong patch.
    EXPECT_EQ(files(), (Files{{"bank0.syx", dump1}, {"bank1.syx", dump2}, {"out.002", patch}}));
}

TEST_F(CliTest, ConvertsTheShippedExamples) {
    const std::string examples = TALVEX_EXAMPLES_DIR;
    const fixture::RunResult result = run({examples + "/bank0.syx", examples + "/bank1.syx", "PATCH.002"});

    EXPECT_TRUE(ranAs(result, 0, kBanner + "\n" + kSuccess));
    EXPECT_EQ(fixture::readFile(dir.path("PATCH.002")), patch);  // the examples are the fixture dumps
}

TEST_F(CliTest, WrongArgumentCountPrintsUsage) {
    // The counts 0, 1, 2, 4 and 5 surround the one valid count, 3. The first two names in the
    // longer lists are valid dumps, so only the count can be what is refused.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"bank0.syx"},
                                                         {"bank0.syx", "bank1.syx"},
                                                         {"bank0.syx", "bank1.syx", "out.002", "x"},
                                                         {"bank0.syx", "bank1.syx", "out.002", "x", "y"}};
    const Files before = files();
    for (const auto& args : cases) {
        SCOPED_TRACE(std::to_string(args.size()) + " arguments");
        EXPECT_TRUE(ranAs(run(args), 1, kBanner + usageLine(talvexCommand().argv0)));
        EXPECT_EQ(files(), before);
    }
}

// Dumps that the tool takes as they are: nothing but the header, the size
// and the low nibble of each voice data byte is read.
TEST_F(CliTest, ConvertsWhateverItDoesNotRead) {
    // Voice k takes 131 bytes from offset 74 + 131 * k: two count bytes, 128 data bytes from 76 +
    // 131 * k, and a checksum at +130. For the last voice, k = 47, the checksum is at 74 + 6157 +
    // 130 = 6361, just before the dump's final byte at 6362.
    const std::vector<std::pair<std::string, std::function<void(Bytes&)>>> cases = {
        {"voice checksums wrong",
         [](Bytes& d) {
             // XOR with a nonzero value changes the byte whatever it held, so each of the 48
             // checksums is sure to differ from the fixture's.
             for (int k = 0; k < 48; ++k) d[74 + 131 * k + 130] ^= 0x55;
         }},
        {"count bytes wrong",
         [](Bytes& d) {
             // Offset 7 is the first byte after the seven header bytes, which do have to match.
             d[7] = d[8] = 0x7F;
             d[74] = d[75] = 0x00;
         }},
        {"last byte not F7", [](Bytes& d) { d[6362] = 0x00; }},
        {"bank name changed", [](Bytes& d) { d[9] = 0x0F; }},
        {"high bits set in every data byte",
         [](Bytes& d) {
             // OR leaves the low nibble alone: 0x05 becomes 0xF5 and still gives the same patch.
             for (int k = 0; k < 48; ++k)
                 for (int i = 0; i < 128; ++i) d[76 + 131 * k + i] |= 0xF0;
         }},
    };
    for (const auto& [label, mutate] : cases) {
        SCOPED_TRACE(label);
        // A fresh copy for each case keeps the changes from adding up.
        Bytes changed = dump1;
        mutate(changed);
        dir.write("changed.syx", changed);
        // A patch left by the case before would bring up the overwrite question, and its equal
        // bytes could hide a run that wrote nothing.
        std::filesystem::remove(dir.path("out.002"));

        EXPECT_TRUE(ranAs(run({"changed.syx", "bank1.syx", "out.002"}), 0, kBanner + "\n" + kSuccess));
        EXPECT_EQ(fixture::readFile(dir.path("out.002")), patch);
    }
}

// Names that are no plain file of their own: the patch goes where they lead.
TEST_F(CliTest, WritesThroughALinkToAFileStillToBeMadeAndToADevice) {
    if (talvexCommand().windows) {
        // NUL is no file on disk: nothing to ask about, lock or empty.
        EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", "NUL"}), 0, kBanner + "\n" + kSuccess));
        return;
    }
    // The relative target is looked up from the link's own directory, so the patch belongs in
    // made.002 beside it. That file does not exist yet, and the run is expected to ask nothing.
    fs::create_symlink("made.002", dir.path("link.002"));
    EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", "link.002"}), 0, kBanner + "\n" + kSuccess));
    EXPECT_TRUE(fs::is_symlink(dir.path("link.002")));
    EXPECT_EQ(fixture::readFile(dir.path("made.002")), patch);

    // The device exists already, so here the question and the wipe notice come before the success
    // line.
    EXPECT_TRUE(ranAs(run({"bank0.syx", "bank1.syx", "/dev/null"}, "y\n"), 0,
                      kBanner + "\n" + kQuestion + wiped("/dev/null") + kSuccess));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

struct Refusal {
    std::string label;
    std::string bankfile1, bankfile2;
    std::string message;  // what follows the banner and its empty line
};

TEST_F(CliTest, RefusesBadDumpsOneFaultPerRun) {
    Bytes longer = dump1;
    // One byte more than the 6363 of a valid dump gives the 6364 in the expected message; the
    // short dump gives 6362.
    longer.push_back(0xF7);
    Bytes shorter = dump2;
    shorter.pop_back();
    Bytes channel1 = dump1;
    channel1[3] = 0x01;
    Bytes junk(100, 0x20);
    dir.write("long.syx", longer);
    dir.write("short.syx", shorter);
    dir.write("channel1.syx", channel1);
    dir.write("empty.syx", Bytes{});
    dir.write("three.syx", Bytes{0xF0, 0x43, 0x75});
    dir.write("junk.syx", junk);
    // Taken once all the bad dumps are in place, so that any later difference comes from a run.
    const Files before = files();

    // Where two things are wrong, the expected message shows which check comes first. junk.syx has
    // 100 bytes, a wrong size too, yet its header is reported, and that before the missing second
    // dump is noticed.
    const std::vector<Refusal> cases = {
        {"both dumps missing", "none0.syx", "none1.syx", notFound("none0.syx")},
        {"bankfile2 missing", "bank0.syx", "none1.syx", notFound("none1.syx")},
        {"bank 0 given twice", "bank0.syx", "bank0.syx", noHeader("bank0.syx")},
        {"banks in the wrong order", "bank1.syx", "bank0.syx", noHeader("bank1.syx")},
        {"other system channel", "channel1.syx", "bank1.syx", noHeader("channel1.syx")},
        {"one byte too long", "long.syx", "bank1.syx", wrongSize("long.syx", "6364")},
        {"one byte short", "bank0.syx", "short.syx", wrongSize("short.syx", "6362")},
        {"empty file", "empty.syx", "bank1.syx", noHeader("empty.syx")},
        {"shorter than a header", "three.syx", "bank1.syx", noHeader("three.syx")},
        {"header tested before size", "junk.syx", "none1.syx", noHeader("junk.syx")},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(ranAs(run({c.bankfile1, c.bankfile2, "out.002"}, "y\n"), 1, kBanner + "\n" + c.message));
        EXPECT_EQ(files(), before);
    }
}

TEST_F(CliTest, RefusesEachChangedHeaderByte) {
    for (int offset = 0; offset < 7; ++offset) {
        SCOPED_TRACE("header byte " + std::to_string(offset));
        Bytes changed = dump2;
        // Flipping the lowest bit gives the smallest change of value, so a byte that is compared
        // only loosely would show up here.
        changed[offset] ^= 0x01;
        dir.write("changed.syx", changed);

        EXPECT_TRUE(ranAs(run({"bank0.syx", "changed.syx", "out.002"}), 1, kBanner + "\n" + noHeader("changed.syx")));
        // Looks for the patch alone, as changed.syx differs in every round and one snapshot of the
        // directory would not fit them all.
        EXPECT_FALSE(std::filesystem::exists(dir.path("out.002")));
    }
}

}  // namespace
