// Files that are no file of dumps: each refused by name, with what it looks
// like, by every command, and no output file left.
#include <cstdio>
#include <filesystem>
#include <random>

#include "bank_test.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

struct BadInput {
    std::string label;
    std::string name;
    Bytes bytes;
    std::string reason;
};

std::vector<BadInput> badInputs() {
    std::mt19937 random(7);
    Bytes noise(300);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random() % 0xF0 & 0x7F) | 0x10;
    noise[0] = 0x4D;  // no F0 anywhere, no patch type byte first
    Bytes midi = fixture::makeMidiFile({fixture::makeBankDump(0, 0)});
    midi.resize(midi.size() - 10);
    Bytes patch = fixture::expectedPatch(0, 1);
    patch.resize(1000);
    return {
        {"empty", "empty.syx", {}, "empty file: no SysEx message, MIDI file or patch"},
        {"text",
         "notes.txt",
         {'F', 'B', '-', '0', '1', ' ', '"', 'x', '"', '\n'},
         "not a SysEx, MIDI or patch file: it starts 46 42 2D 30 31 20 22 78 ... (\"FB-01 .x\")"},
        {"random bytes", "noise.bin", noise,
         "not a SysEx, MIDI or patch file: it starts " +
             [&] {
                 std::string hex;
                 for (int i = 0; i < 8; ++i) {
                     char two[4];
                     std::snprintf(two, sizeof two, "%02X ", noise[i]);
                     hex += two;
                 }
                 std::string ascii;
                 for (int i = 0; i < 8; ++i)
                     ascii +=
                         noise[i] >= 0x20 && noise[i] < 0x7F && noise[i] != '"' ? static_cast<char>(noise[i]) : '.';
                 return hex + "... (\"" + ascii + "\")";
             }()},
        {"MIDI file cut short", "cut.mid", midi,
         "a Standard MIDI File cut short: a track runs past the end of the file"},
        {"patch cut short", "cut.002", patch, "an SCI patch cut short: 1000 bytes, at least 3074 needed"},
    };
}

TEST_F(BankTest, RefusesWhatIsNoFileOfDumps) {
    for (const BadInput& bad : badInputs()) {
        SCOPED_TRACE(bad.label);
        dir.write(bad.name, bad.bytes);
        const Files before = files();
        const std::string err = "talvex-bank: " + bad.name + ": " + bad.reason + "\n";
        EXPECT_TRUE(ranAs(run({"show", bad.name}), 1, "", err));
        EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", bad.name, "out.syx"}), 1, "", err));
        EXPECT_TRUE(ranAs(run({"extract", bad.name, "a.syx", "b.syx"}), 1, "", err));
        EXPECT_EQ(files(), before);
    }
}

// A dump cut short is seen for what it is; there is no bank to relabel.
TEST_F(BankTest, RefusesToRelabelADumpCutShort) {
    Bytes cut = fixture::makeBankDump(0, 0);
    cut.resize(5000);
    dir.write("cut.syx", cut);

    const fixture::RunResult shown = run({"show", "cut.syx"});
    const std::string head =
        "cut.syx: SysEx file, 5000 bytes, 1 SysEx message\n"
        "message 1 at offset 0, 5000 bytes: a bank dump cut short (standard 6363-byte dump): "
        "cut inside voice 38; 37 voices arrived whole\n"
        "  voices that arrived whole (count bytes and checksum holding):\n"
        "  voice       algorithm  feedback  transpose  operators  name\n"
        "  cut.syx:1   ";
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.out.substr(0, consoleText(head).size()), consoleText(head));
    EXPECT_EQ(std::count(shown.out.begin(), shown.out.end(), '\n'), 4 + 37);
    EXPECT_NE(shown.out.find(consoleText("\n  cut.syx:37  ")), std::string::npos);
    EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "cut.syx", "out.syx"}), 1, "",
                      "talvex-bank: cut.syx: holds no bank dump\n"));
    EXPECT_FALSE(fs::exists(dir.path("out.syx")));
}

// A file of several GiB that holds nothing (sparse) is refused by its size,
// before a byte of it is read.
TEST_F(BankTest, RefusesAHugeFileByItsSize) {
    dir.write("huge.syx", Bytes{});
    const std::uintmax_t size = 6ULL << 30;
    std::error_code error;
    fs::resize_file(dir.path("huge.syx"), size, error);
    if (error) GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
    const std::string err = "talvex-bank: huge.syx: larger than 4 MiB: not a file of FB-01 dumps (6442450944 bytes)\n";

    EXPECT_TRUE(ranAs(run({"show", "huge.syx"}), 1, "", err));
    EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "huge.syx", "out.syx"}), 1, "", err));
    EXPECT_TRUE(ranAs(run({"extract", "huge.syx", "a.syx"}), 1, "", err));
    EXPECT_FALSE(fs::exists(dir.path("out.syx")));
    EXPECT_FALSE(fs::exists(dir.path("a.syx")));
}

// A stream has no size to go by: it is read up to the bound, and no further.
TEST_F(BankTest, RefusesAnEndlessStream) {
    SKIP_ON_WINDOWS("POSIX devices");
    if (!fs::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "/dev/zero", "out.syx"}), 1, "",
                      "talvex-bank: /dev/zero: larger than 4 MiB: not a file of FB-01 dumps\n"));
    EXPECT_FALSE(fs::exists(dir.path("out.syx")));
}

TEST_F(BankTest, RefusesWhatCannotBeRead) {
    fs::create_directory(dir.path("folder.syx"));
    EXPECT_TRUE(ranAs(run({"show", "folder.syx"}), 1, "", "talvex-bank: folder.syx: is a directory\n"));
    EXPECT_TRUE(ranAs(run({"relabel", "--bank", "0", "missing.syx", "out.syx"}), 1, "",
                      "talvex-bank: missing.syx: cannot open: No such file or directory\n"));
    EXPECT_FALSE(fs::exists(dir.path("out.syx")));
}

// show goes on past a file it refuses, and says so in its status.
TEST_F(BankTest, ShowsTheOtherFilesPastARefusedOne) {
    dir.write("empty.syx", Bytes{});
    dir.write("voice.syx", fixture::makeVoiceDump(0, 0, fixture::voiceBytes(0, 0)));

    const fixture::RunResult r = run({"show", "empty.syx", "voice.syx"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, consoleText("talvex-bank: empty.syx: empty file: no SysEx message, MIDI file or patch\n"));
    EXPECT_EQ(r.out.rfind(consoleText("voice.syx: SysEx file, 139 bytes, 1 SysEx message\n"), 0), 0u) << shown(r.out);
}

}  // namespace

namespace {

// A stream is read to its end like a file: here a dump through a pipe.
TEST_F(BankTest, RelabelsADumpFromAPipe) {
    SKIP_ON_WINDOWS("/dev/stdin");
    const Bytes dump = fixture::makeBankDump(0, 3);

    EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "/dev/stdin", "out.syx"}, std::string(dump.begin(), dump.end())),
                      0, wrote("out.syx", 1, "TALVEX 0")));
    EXPECT_EQ(read("out.syx"), fixture::makeBankDumpOn(0, 1, 3, "TALVEX 0"));
}

}  // namespace
