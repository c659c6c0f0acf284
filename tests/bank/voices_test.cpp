// talvex-bank voices: a line per voice, byte for byte, its marks across
// every file listed, the walk of directories, and the same as JSON.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

#include "bank_test.h"
#include "voice_fixture.h"

namespace {

using fixture::Bytes;

// The operators on for the byte 11 values these tests use: bits 3-6 set in
// shapes that read the same from either end.
std::string operators(std::uint8_t byte11) {
    // 0x48 is bits 6 and 3, operators 1 and 4 from either end, so the expectation does not depend
    // on which end operator 1 is at. Another pattern records a failure and the test goes on with
    // an empty string.
    switch (byte11 & 0x78) {
    case 0x78: return "1234";
    case 0x48: return "1--4";
    case 0x30: return "-23-";
    case 0x00: return "----";
    }
    ADD_FAILURE() << "operators not symmetric: " << int{byte11};
    return "";
}

// A voice of the fixture bank whose operators read the same either way.
Bytes voiceOf(int seed, int k) {
    Bytes voice = fixture::voiceBytes(seed, k);
    const std::uint8_t shapes[] = {0x78, 0x48, 0x30, 0x00};
    // 0x87 keeps bits 0-2 and 7 as the fixture made them and clears the four operator bits before
    // a shape is set. Voice 1 has all four on, voice 2 has 1--4, voice 3 has -23-, voice 4 none,
    // and so on in turn.
    voice[11] = static_cast<std::uint8_t>((voice[11] & 0x87) | shapes[k % 4]);
    return voice;
}

Voices bankOf(int seed) {
    Voices voices;
    for (int k = 0; k < 48; ++k) voices.push_back(voiceOf(seed, k));
    return voices;
}

// The line the byte map gives: byte 12 bits 0-2 algorithm (shown 1-8),
// bits 3-5 feedback; byte 15 transpose, signed.
std::string line(const std::string& ref, const Bytes& v, const std::string& marks = "") {
    const int transpose = static_cast<std::int8_t>(v[15]);
    char text[256];
    // %s stops at a zero byte and escapes nothing, so a voice with an empty or unprintable name
    // cannot go through here; the test of empty voices writes those lines by hand.
    std::snprintf(text, sizeof text, "%s  \"%s\"  algorithm %d  feedback %d  transpose %s%d  operators %s%s\n",
                  ref.c_str(), std::string(v.begin(), v.begin() + 7).c_str(), (v[12] & 7) + 1, v[12] >> 3 & 7,
                  transpose >= 0 ? "+" : "", transpose, operators(v[11]).c_str(), marks.c_str());
    return text;
}

// `file` may already end in a bank number, as "two.syx:1" for a file of several dumps. Numbers
// start at 1 for dumps; a patch passes 0, since it is numbered by program.
std::string lines(const std::string& file, const Voices& voices, std::size_t firstNumber = 1) {
    std::string text;
    for (std::size_t k = 0; k < voices.size(); ++k)
        text += line(file + ":" + std::to_string(firstNumber + k), voices[k]);
    return text;
}

std::string separator() { return bankCommand().windows ? "\\" : "/"; }

TEST_F(BankTest, VoicesListsEveryVoiceOfEachFile) {
    const Voices bank = bankOf(1);
    Voices patch = bankOf(2);
    // The second bank of the patch repeats bank.syx voice for voice. As bank.syx is named first,
    // its voices stay unmarked and PATCH.002:48 points back to bank.syx:1.
    patch.insert(patch.end(), bank.begin(), bank.end());
    dir.write("bank.syx", dumpOf(bank));
    dir.write("PATCH.002", patchOf(patch));
    const Bytes single = voiceOf(3, 0);
    dir.write("one.syx", fixture::makeVoiceDump(0, 0, single));
    dir.write("two.syx", fixture::joinMessages({dumpOf(bankOf(4)), dumpOf(bankOf(5))}, {}));

    std::string expected = lines("bank.syx", bank) + lines("PATCH.002", bankOf(2), 0);
    for (std::size_t k = 0; k < 48; ++k)
        expected +=
            line("PATCH.002:" + std::to_string(48 + k), bank[k], "  same sound as bank.syx:" + std::to_string(k + 1));
    expected += line("one.syx:1", single) + lines("two.syx:1", bankOf(4)) + lines("two.syx:2", bankOf(5));
    EXPECT_TRUE(ranAs(run({"voices", "bank.syx", "PATCH.002", "one.syx", "two.syx"}), 0, expected));
}

TEST_F(BankTest, VoicesMarksEmptyVoicesAndTheFirstOfEachSound) {
    Voices bank = bankOf(1);
    const Bytes empty(64, 0);
    // Two voices of zeros are equal, yet each is marked empty and neither as the same sound as the
    // other.
    bank[2] = empty;
    bank[3] = empty;
    bank[9] = named(bank[0], "Copy");
    bank[10] = bank[1];
    bank[10][7] = 0x42;  // the user code is no part of the sound
    bank[11] = bank[1];
    bank[11][63] ^= 0x01;  // nor is it the same sound for one byte off
    dir.write("a.syx", dumpOf(bank));
    // Voice 1, its renamed copy at 10 and this one are the same sound. The mark has to name the
    // first, a.syx:1, and not the nearest.
    dir.write("b.syx", fixture::makeVoiceDump(0, 0, named(bank[0], "Later")));

    std::string expected;
    for (std::size_t k = 0; k < 48; ++k) {
        const std::string ref = "a.syx:" + std::to_string(k + 1);
        std::string marks = k == 2 || k == 3 ? "  empty"
                            : k == 9         ? "  same sound as a.syx:1"
                            : k == 10        ? "  same sound as a.syx:2"
                                             : "";
        if (k == 2 || k == 3)
            expected += ref +
                        "  \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"  algorithm 1  feedback 0  transpose +0  operators "
                        "----  empty\n";
        else
            expected += line(ref, bank[k], marks);
    }
    expected += line("b.syx:1", named(bank[0], "Later"), "  same sound as a.syx:1");
    EXPECT_TRUE(ranAs(run({"voices", "a.syx", "b.syx"}), 0, expected));
}

// The walk goes down into a directory before it moves on: a/deep/x.syx comes before a/y.syx, and
// both before b/z.syx. Marks follow that order, so top.syx, named after the directory, points to
// the file in b.
TEST_F(BankTest, VoicesWalksDirectoriesInSortedOrder) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.path("archive/b"));
    fs::create_directories(dir.path("archive/a/deep"));
    const Bytes v1 = voiceOf(1, 0), v2 = voiceOf(2, 1), v3 = voiceOf(3, 2);
    dir.write("archive/b/z.syx", fixture::makeVoiceDump(0, 0, v1));
    dir.write("archive/a/deep/x.syx", fixture::makeVoiceDump(0, 0, v2));
    dir.write("archive/a/y.syx", fixture::makeVoiceDump(0, 0, v3));
    // This and the next two files are the three passed over: plain text, SysEx without a voice,
    // and a file of no bytes. Found by the walk, they add to a count on standard error and leave
    // the exit status at 0.
    dir.write("archive/a/README.txt", std::string("not a dump\n"));
    dir.write("archive/c.mid", fixture::makeMidiFile({{0xF0, 0x7E, 0x00, 0xF7}}));
    dir.write("archive/empty.syx", Bytes{});
    dir.write("top.syx", fixture::makeVoiceDump(0, 0, v1));
    const std::string s = separator();

    EXPECT_TRUE(ranAs(run({"voices", "-r", "archive", "top.syx"}), 0,
                      line("archive" + s + "a" + s + "deep" + s + "x.syx:1", v2) +
                          line("archive" + s + "a" + s + "y.syx:1", v3) +
                          line("archive" + s + "b" + s + "z.syx:1", v1) +
                          line("top.syx:1", v1, "  same sound as archive" + s + "b" + s + "z.syx:1"),
                      "talvex-bank: passed over 3 files that hold no voices\n"));
    EXPECT_TRUE(ranAs(run({"voices", "--recursive", "archive/b"}), 0, line("archive/b" + s + "z.syx:1", v1)));
}

// Files named on the command line are held to more than those a walk finds: each one that cannot
// be listed gets its own reason, and the exit status is 1. one.syx, in the midst of them, is still
// listed.
TEST_F(BankTest, VoicesRefusesWhatItIsNamedAndCannotList) {
    std::filesystem::create_directories(dir.path("archive"));
    dir.write("notes.txt", std::string("hello\n"));
    dir.write("other.syx", Bytes{0xF0, 0x7E, 0x00, 0xF7});
    const Bytes v = voiceOf(1, 0);
    dir.write("one.syx", fixture::makeVoiceDump(0, 0, v));

    EXPECT_TRUE(
        ranAs(run({"voices", "notes.txt", "one.syx", "other.syx", "archive"}), 1, line("one.syx:1", v),
              "talvex-bank: notes.txt: not a SysEx, MIDI or patch file: it starts 68 65 6C 6C 6F 0A (\"hello.\")\n"
              "talvex-bank: other.syx: holds no voices: no bank dump, single voice dump or patch\n"
              "talvex-bank: archive: is a directory; -r lists the files under it\n"));
    EXPECT_TRUE(ranWithReason(run({"voices", "missing.syx"}), 1, "", "talvex-bank: missing.syx: cannot open: "));
}

TEST_F(BankTest, VoicesListsASpoiledDumpWithShowsWarning) {
    Bytes dump = dumpOf(bankOf(1));
    // The package of voice 3 starts at 74 + 2 * 131; after its 2 count
    // bytes, data byte 8 is the low nibble of the voice's byte 4.
    dump[74 + 2 * 131 + 2 + 8] ^= 0x01;
    // The listing takes the damaged data as it is. Flipping the lowest bit of byte 4 turns the B
    // of the name into a C, and the checksum, left as it was, brings the warning.
    Voices voices = bankOf(1);
    voices[2][4] ^= 0x01;
    dir.write("bad.syx", dump);

    EXPECT_TRUE(ranAs(run({"voices", "bad.syx"}), 0, lines("bad.syx", voices),
                      "talvex-bank: warning: bad.syx: bank dump 1 at offset 0: count bytes or checksums do "
                      "not hold (voice 3 checksum); taken as they are\n"));
}

TEST_F(BankTest, VoicesGivesTheSameFactsAsJson) {
    Voices bank = bankOf(1);
    bank[1] = Bytes(64, 0);
    // Six characters, padded to seven: the JSON name must keep the trailing space and write the
    // byte 01 as the text \x01.
    bank[2] = named(bank[0], "Again\x01");
    dir.write("a.syx", dumpOf(bank));
    dir.write("notes.txt", std::string("hello\n"));
    std::filesystem::create_directories(dir.path("empty"));

    // notes.txt is named, not found by the walk, so it sets exit status 1 and leaves passedOver at
    // 0.
    const fixture::RunResult result = run({"voices", "--json", "-r", "a.syx", "empty", "notes.txt"});
    EXPECT_EQ(result.exitCode, 1);
    const nlohmann::json doc = nlohmann::json::parse(result.out);
    ASSERT_EQ(doc["voices"].size(), 48u);
    EXPECT_EQ(doc["passedOver"], 0);
    const std::int8_t transpose = static_cast<std::int8_t>(bank[0][15]);
    EXPECT_EQ(
        doc["voices"][0],
        nlohmann::json::parse("{\"reference\": \"a.syx:1\", \"name\": \"TALVB01\", \"algorithm\": " +
                              std::to_string((bank[0][12] & 7) + 1) + ", \"feedback\": " +
                              std::to_string(bank[0][12] >> 3 & 7) + ", \"transpose\": " + std::to_string(transpose) +
                              ", \"operators\": [true, true, true, true], \"empty\": false, \"sameSoundAs\": null}"));
    EXPECT_EQ(doc["voices"][1]["empty"], true);
    EXPECT_EQ(doc["voices"][1]["sameSoundAs"], nullptr);
    EXPECT_EQ(doc["voices"][2]["name"], "Again\\x01 ");
    EXPECT_EQ(doc["voices"][2]["sameSoundAs"], "a.syx:1");

    // A directory without files is no error: the exit status is 0 and the list is empty.
    const fixture::RunResult none = run({"voices", "--json", "-r", "empty"});
    EXPECT_TRUE(ranAs(none, 0, "{\"voices\": [], \"passedOver\": 0}\n"));
}

}  // namespace
