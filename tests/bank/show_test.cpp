// talvex-bank show: the listing of each form, byte for byte, the warnings of
// a spoiled dump, and the same facts as JSON.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "bank_test.h"

namespace {

using fixture::Bytes;

// The voice line the byte map gives: byte 12 bits 0-2 algorithm (shown
// 1-8), bits 3-5 feedback; byte 15 transpose, signed; byte 11 bit 6
// operator 1, bit 5 operator 2, bit 4 operator 3, bit 3 operator 4.
std::string voiceColumns(const Bytes& v) {
    // The loop goes from bit 6 down to bit 3, so operator 1 comes out leftmost, and an operator
    // that is off leaves a dash in its place. For 0x50 bits 6 and 4 are set, which gives "1-3-".
    std::string ops;
    for (int op = 0; op < 4; ++op) ops += (v[11] >> (6 - op) & 1) ? static_cast<char>('1' + op) : '-';
    // The byte is two's complement and must pass through int8_t before it widens: 0xF4 is -12,
    // where a plain conversion would give 244.
    const int transpose = static_cast<std::int8_t>(v[15]);
    char line[128];
    // The widths 9, 10, 11 and 11 are those of the four headings with the two spaces between them.
    // Sign and digits are joined first so that they are padded as one word; zero prints as "+0".
    // The name goes through %s unescaped, so this suits voices whose seven name bytes are
    // printable; tests with other names spell the line out.
    std::snprintf(line, sizeof line, "%9d%10d%11s%11s  \"%s\"", (v[12] & 7) + 1, v[12] >> 3 & 7,
                  ((transpose >= 0 ? "+" : "") + std::to_string(transpose)).c_str(), ops.c_str(),
                  std::string(v.begin(), v.begin() + 7).c_str());
    return line;
}

// A listing's first column: the reference of each voice, "FILE:N" or
// "FILE:K:N", padded to the longest of the table (or to "voice").
std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }
// `last` has to be the largest number in the table: padded() subtracts the text's length from the
// width, and an unsigned result below zero would ask for an enormous string. "bank0.syx:" with 48
// gives 10 + 2 = 12; the floor of 5 is the length of "voice".
std::size_t refWidth(const std::string& prefix, int last) {
    return std::max<std::size_t>(5, prefix.size() + std::to_string(last).size());
}

// `prefix` is the reference before the voice's number: "bank0.syx:".
std::string voiceTable(const std::string& prefix, int seed) {
    const std::size_t width = refWidth(prefix, 48);
    std::string table =
        "  " + padded("voice", width) + "  bankfile1  bankfile2  algorithm  feedback  transpose  operators  name\n";
    for (int k = 0; k < 48; ++k) {
        char programs[64];
        // A voice has two program numbers, k with the bank as bankfile1 and k + 48 with it as
        // bankfile2, while its reference counts from 1. Voice 17 is thus listed with programs 16
        // and 64.
        std::snprintf(programs, sizeof programs, "%9d%11d  ", k, k + 48);
        table += "  " + padded(prefix + std::to_string(k + 1), width) + "  " + programs +
                 voiceColumns(fixture::voiceBytes(seed, k)) + "\n";
    }
    return table;
}

// In a patch the number in the reference is the program number itself, counted from 0 through both
// banks, so place 1 begins at 48. `lastProgram` is that of the whole patch, 95 with two banks or
// 47 with one, which gives the tables of one file the same column width.
std::string patchTable(const std::string& file, int seed, int place, int lastProgram) {
    const std::size_t width = refWidth(file + ":", lastProgram);
    std::string table = "  " + padded("voice", width) + "  program  algorithm  feedback  transpose  operators  name\n";
    for (int k = 0; k < 48; ++k) {
        char program[64];
        std::snprintf(program, sizeof program, "%7d  ", place * 48 + k);
        table += "  " + padded(file + ":" + std::to_string(place * 48 + k), width) + "  " + program +
                 voiceColumns(fixture::voiceBytes(seed, k)) + "\n";
    }
    return table;
}

// The 49 are the name package and the 48 voice packages. With two count bytes, the data as nibbles
// and a checksum they take 67 and 131 bytes, so 7 header bytes + 67 + 48 * 131 + the closing F7
// make 6363.
const std::string kAllHold = "  packages: count bytes and checksums hold in all 49\n";

// Covers the three verdicts on a file that is one standard dump: it suits bankfile1, bankfile2 or
// neither. A fix is printed just for a place the dump does not suit, and its output name is the
// input's stem plus the new bank, so bank0.syx leads to bank0-bank1.syx.
TEST_F(BankTest, ShowsAStandardDump) {
    dir.write("bank0.syx", fixture::makeBankDump(0, 0));
    dir.write("bank1.syx", fixture::makeBankDump(1, 1));
    // The name has five characters for a field of eight; the three zero bytes after it must show
    // as \x00 and not vanish.
    dir.write("rom.syx", fixture::makeBankDumpOn(0x03, 4, 2, "ROM 4"));

    EXPECT_TRUE(ranAs(run({"show", "bank0.syx", "bank1.syx", "rom.syx"}), 0,
                      "bank0.syx: SysEx file, 6363 bytes, 1 SysEx message\n"
                      "message 1 at offset 0, 6363 bytes: bank dump\n"
                      "  form: standard 6363-byte dump\n"
                      "  system channel: 0\n"
                      "  bank byte: 0, a RAM bank\n"
                      "  bank name: \"TALVEX 0\"\n" +
                          kAllHold + voiceTable("bank0.syx:", 0) +
                          "  talvex: bankfile1 yes; bankfile2 no (a dump of bank 0, not of bank 1), fix: talvex-bank "
                          "relabel --bank 1 bank0.syx "
                          "bank0-bank1.syx\n"
                          "\n"
                          "bank1.syx: SysEx file, 6363 bytes, 1 SysEx message\n"
                          "message 1 at offset 0, 6363 bytes: bank dump\n"
                          "  form: standard 6363-byte dump\n"
                          "  system channel: 0\n"
                          "  bank byte: 1, a RAM bank\n"
                          "  bank name: \"TALVEX 1\"\n" +
                          kAllHold + voiceTable("bank1.syx:", 1) +
                          "  talvex: bankfile1 no (a dump of bank 1, not of bank 0), fix: talvex-bank relabel --bank 0 "
                          "bank1.syx bank1-bank0.syx; "
                          "bankfile2 yes\n"
                          "\n"
                          "rom.syx: SysEx file, 6363 bytes, 1 SysEx message\n"
                          "message 1 at offset 0, 6363 bytes: bank dump\n"
                          "  form: standard 6363-byte dump\n"
                          "  system channel: 3\n"
                          "  bank byte: 4, a ROM bank\n"
                          "  bank name: \"ROM 4\\x00\\x00\\x00\"\n" +
                          kAllHold + voiceTable("rom.syx:", 2) +
                          "  talvex: bankfile1 no (a dump of bank 4, not of bank 0), fix: talvex-bank relabel --bank 0 "
                          "rom.syx rom-bank0.syx; "
                          "bankfile2 no (a dump of bank 4, not of bank 1), fix: talvex-bank relabel --bank 1 rom.syx "
                          "rom-bank1.syx\n"));
}

// Every message of a file of several, each for what it is; the bank dumps
// with the number that picks them.
TEST_F(BankTest, ShowsEveryMessageOfAFileOfSeveral) {
    const Bytes other = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    // The cut keeps the 74 bytes of header and name package and 26 of voice 1's 131, then closes
    // with F7. It must be reported as cut and take no --pick number, although it starts like a
    // standard dump.
    Bytes cut = fixture::makeBankDump(0, 0);
    cut.resize(100);
    cut.push_back(0xF7);
    Bytes voice = fixture::voiceBytes(5, 0);
    voice[12] = 0x3F;  // feedback 7, algorithm 8
    voice[15] = 0xF4;  // transpose -12
    voice[11] = 0x50;  // operators 1 and 3
    voice[1] = 0x01;   // a name byte outside printable ASCII
    voice[2] = '"';
    // The zero byte stands before each message and after the last, so the first begins at offset 1
    // and the second at 1 + 6360 + 1 = 6362. Six zeros bring the 12969 bytes of the messages to
    // 12975, and none of them may be listed as a message.
    const Bytes file = fixture::joinMessages(
        {fixture::makeOlderBankDump(0x02, 3, "OLD ONE "), other, fixture::makeVoiceDump(0x01, 2, voice), cut,
         fixture::makeBankDumpOn(0x00, 9, 4, "BAD BANK")},
        {0x00});
    dir.write("all.syx", file);

    // The number in a reference is not the message number. Whole bank dumps are counted first, so
    // message 5 is all.syx:2, the same 2 that --pick takes, and the single voice of message 3
    // comes after both as all.syx:3:1. Output names carry the pick too, which keeps the fixes for
    // the two banks from writing to one file.
    EXPECT_TRUE(ranAs(run({"show", "all.syx"}), 0,
                      "all.syx: SysEx file, 12975 bytes, 5 SysEx messages\n"
                      "message 1 at offset 1, 6360 bytes: bank dump\n"
                      "  form: older 6360-byte dump, bank 1 of 2 in the file (--pick 1)\n"
                      "  system channel: 2\n"
                      "  bank byte: none in this form\n"
                      "  bank name: \"OLD ONE \"\n" +
                          kAllHold + voiceTable("all.syx:1:", 3) +
                          "  talvex: bankfile1 no (the older form, which carries no bank number), fix: talvex-bank "
                          "relabel --bank 0 --pick 1 all.syx "
                          "all-1-bank0.syx; bankfile2 no (the older form, which carries no bank number), fix: "
                          "talvex-bank relabel --bank 1 --pick 1 all.syx "
                          "all-1-bank1.syx\n"
                          "message 2 at offset 6362, 6 bytes: not an FB-01 message: F0 7E 00 06 01 F7 (\".~..."
                          ".\")\n"
                          "message 3 at offset 6369, 139 bytes: single voice dump\n"
                          "  system channel: 1\n"
                          "  instrument: 3\n"
                          "  package: count bytes and checksum hold\n"
                          "  voice        algorithm  feedback  transpose  operators  name\n"
                          "  all.syx:3:1          8         7        -12       1-3-  \"T\\x01\\\"VF01\"\n"
                          "message 4 at offset 6509, 101 bytes: a bank dump cut short (standard 6363-byte dump): cut "
                          "inside voice 1; 0 voices arrived whole\n"
                          "message 5 at offset 6611, 6363 bytes: bank dump\n"
                          "  form: standard 6363-byte dump, bank 2 of 2 in the file (--pick 2)\n"
                          "  system channel: 0\n"
                          "  bank byte: 9, invalid (the banks are 0-6)\n"
                          "  bank name: \"BAD BANK\"\n" +
                          kAllHold + voiceTable("all.syx:2:", 4) +
                          "  talvex: bankfile1 no (a dump of bank 9, not of bank 0), fix: talvex-bank relabel --bank 0 "
                          "--pick 2 all.syx "
                          "all-2-bank0.syx; bankfile2 no (a dump of bank 9, not of bank 1), fix: talvex-bank relabel "
                          "--bank 1 --pick 2 all.syx "
                          "all-2-bank1.syx\n"));
}

// A dump inside a MIDI file is listed like a bare one, but neither bankfile can take the file
// itself. This dump is of bank 1 already and still gets a fix for bankfile2: there relabel serves
// to write the dump to a file of its own.
TEST_F(BankTest, ShowsAMidiFile) {
    dir.write("song.mid", fixture::makeMidiFile({fixture::makeBankDump(1, 6)}));

    // The message counts 6363 bytes with its F0, while a MIDI file stores F0, a length, here of
    // two bytes, and the 6362 bytes that follow. From offset 31 that makes 31 + 1 + 2 + 6362 =
    // 6396, and four bytes for the end of the track give 6400.
    EXPECT_TRUE(ranAs(run({"show", "song.mid"}), 0,
                      "song.mid: Standard MIDI File, 6400 bytes, 1 SysEx message\n"
                      "message 1 at offset 31, 6363 bytes: bank dump\n"
                      "  form: standard 6363-byte dump\n"
                      "  system channel: 0\n"
                      "  bank byte: 1, a RAM bank\n"
                      "  bank name: \"TALVEX 1\"\n" +
                          kAllHold + voiceTable("song.mid:", 6) +
                          "  talvex: bankfile1 no (a dump of bank 1, not of bank 0), fix: talvex-bank relabel --bank 0 "
                          "song.mid song-bank0.syx; "
                          "bankfile2 no (the dump comes with other bytes around it), fix: talvex-bank relabel --bank 1 "
                          "song.mid song-bank1.syx\n"));
}

// A patch of two banks and one of a single bank go through one run. The first is 2 header bytes,
// 3072 bytes of voices, the marker AB CD and 3072 more, 6148 in all.
TEST_F(BankTest, ShowsAPatch) {
    dir.write("PATCH.002", fixture::expectedPatch(7, 8));
    Bytes oneBank = fixture::expectedPatch(9, 9);
    // 3074 is 2 + 48 * 64, so the cut falls right before the second bank's marker. The three bytes
    // appended below then stand where AB CD would, and must not begin with it, or they would read
    // as the start of a second bank.
    oneBank.resize(3074);
    // 0x89 and 0x09 share their low seven bits, so the type shown is 9 for both.
    oneBank[0] = 0x09;
    oneBank.insert(oneBank.end(), {0x11, 0x22, 0x33});
    dir.write("one bank.002", oneBank);

    // The space in the second name forces quotes in its printed command, and their form follows
    // the shell: double quotes for a Windows build, single ones for sh.
    EXPECT_TRUE(ranAs(run({"show", "PATCH.002", "one bank.002"}), 0,
                      "PATCH.002: SCI patch, 6148 bytes\n"
                      "  header: 89 00, resource type 9, no further header bytes\n"
                      "  banks: 2\n"
                      "bank 0 of the patch (--pick 0)\n" +
                          patchTable("PATCH.002", 7, 0, 95) + "bank 1 of the patch (--pick 1)\n" +
                          patchTable("PATCH.002", 8, 1, 95) +
                          "  talvex: takes dumps, not a patch; the banks as dumps: talvex-bank extract PATCH.002 "
                          "PATCH-bank0.syx PATCH-bank1.syx\n"
                          "\n"
                          "one bank.002: SCI patch, 3077 bytes\n"
                          "  header: 09 00, resource type 9, no further header bytes\n"
                          "  banks: 1 (no second bank marker AB CD after it)\n"
                          "  after the banks: 3 bytes the game ignores\n"
                          "bank 0 of the patch (--pick 0)\n" +
                          patchTable("one bank.002", 9, 0, 47) +
                          "  talvex: takes dumps, not a patch; the banks as dumps: talvex-bank extract " +
                          (bankCommand().windows ? "\"one bank.002\" \"one bank-bank0.syx\"\n"
                                                 : "'one bank.002' 'one bank-bank0.syx'\n")));
}

// A spoiled dump is shown as it is, naming each bad package, with a
// warning on standard error.
TEST_F(BankTest, ShowsAndWarnsOfASpoiledDump) {
    Bytes dump = fixture::makeBankDump(0, 0);
    // Voice packages start at 74, after 7 header bytes and the 67-byte name package, and are 131
    // bytes apart. Voice 3 is therefore at 336, and its checksum is the last byte of the package,
    // offset 130 within it.
    dump[74 + 131 * 2 + 130] ^= 0x01;  // voice 3's checksum
    // The checksum covers the data nibbles and not the count, so the listing names voice 7 for its
    // count bytes alone.
    dump[74 + 131 * 6] = 0x02;         // voice 7's count
    // Byte 13 is the fifth data byte of the name, past the two count bytes. The bit is masked
    // before the name is read, which therefore still shows TALVEX 0, but the checksum is taken
    // over the byte as it came.
    dump[7 + 2 + 4] |= 0x40;           // a high bit in the name data: its checksum fails too
    dump[6362] = 0x00;                 // no F7
    dir.write("bad.syx", dump);

    const fixture::RunResult shown = run({"show", "bad.syx"});

    // None of the four changes touches a voice's data, so the table is that of the undamaged dump.
    // Bad packages are named in file order, the name first and then voices by number.
    const std::string expected =
        "bad.syx: SysEx file, 6363 bytes, 1 SysEx message\n"
        "message 1 at offset 0, 6363 bytes: bank dump\n"
        "  form: standard 6363-byte dump\n"
        "  system channel: 0\n"
        "  bank byte: 0, a RAM bank\n"
        "  bank name: \"TALVEX 0\"\n"
        "  packages: bad: name checksum, voice 3 checksum, voice 7 count bytes\n"
        "  high bits set, masked: name\n"
        "  end: no F7\n" +
        voiceTable("bad.syx:", 0) +
        "  talvex: bankfile1 yes; bankfile2 no (a dump of bank 0, not of bank 1), fix: talvex-bank relabel --bank 1 "
        "bad.syx "
        "bad-bank1.syx\n";
    // The exit status stays 0: damage of this sort brings one warning for each kind and does not
    // refuse the file.
    EXPECT_TRUE(ranAs(shown, 0, expected,
                      "talvex-bank: warning: bad.syx: bank dump 1 at offset 0: count bytes or checksums do not hold "
                      "(name checksum, voice 3 checksum, voice 7 count bytes); taken as they are\n"
                      "talvex-bank: warning: bad.syx: bank dump 1 at offset 0: data bytes with high bits set (name); "
                      "masked\n"
                      "talvex-bank: warning: bad.syx: bank dump 1 at offset 0: no F7 at the end\n"));
}

// A Windows build can end its lines with CR LF, while the expected texts here use a bare line
// feed. Removing the carriage returns lets one expectation serve both.
std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Checks the JSON field by field against the voice bytes. The file that cannot be opened shows
// that an error sets the exit status but costs neither the other entries nor its own place in the
// list.
TEST_F(BankTest, ShowsTheSameFactsAsJson) {
    Bytes voice = fixture::voiceBytes(2, 0);
    voice[0] = 0xC3;  // not UTF-8 on its own
    // With no separator the single voice dump follows the bank dump directly. Two sources of
    // voices in one file give the references their longer form, two.syx:1:N and two.syx:2:1.
    dir.write("two.syx", fixture::joinMessages({fixture::makeBankDump(1, 1), fixture::makeVoiceDump(0, 7, voice)}, {}));
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));

    const fixture::RunResult shown = run({"show", "--json", "two.syx", "PATCH.002", "missing.syx"});

    ASSERT_EQ(shown.exitCode, 1);
    EXPECT_EQ(withoutCarriageReturns(shown.err), "talvex-bank: missing.syx: cannot open: No such file or directory\n");
    const auto json = nlohmann::json::parse(withoutCarriageReturns(shown.out));
    const auto& files = json.at("files");
    // ASSERT stops the test here, because the lines below read by index and a constant JSON array
    // does not check an index that is out of range.
    ASSERT_EQ(files.size(), 3u);

    const auto& two = files[0];
    EXPECT_EQ(two.at("file"), "two.syx");
    EXPECT_EQ(two.at("size"), 6363 + 139);
    EXPECT_EQ(two.at("kind"), "sysex");
    const auto& bank = two.at("messages")[0];
    EXPECT_EQ(bank.at("kind"), "bankDump");
    EXPECT_EQ(bank.at("form"), "standard");
    EXPECT_EQ(bank.at("pick"), 1);
    EXPECT_EQ(bank.at("bank"), 1);
    EXPECT_EQ(bank.at("bankKind"), "ram");
    EXPECT_EQ(bank.at("name"), "TALVEX 1");
    EXPECT_EQ(bank.at("badPackages"), nlohmann::json::array());
    EXPECT_EQ(bank.at("talvex").at("bankfile1"), false);
    EXPECT_EQ(bank.at("talvex").at("bankfile2"), false);  // the file holds more than the dump
    EXPECT_EQ(bank.at("talvex").at("fixes").at("bankfile2"), "talvex-bank relabel --bank 1 two.syx two-bank1.syx");
    ASSERT_EQ(bank.at("voices").size(), 48u);
    for (int k : {0, 17, 47}) {
        SCOPED_TRACE(k);
        const Bytes v = fixture::voiceBytes(1, k);
        const auto& listed = bank.at("voices")[k];
        // Slots count from 1 and programs from 0: for k = 17 the slot is 18 and the programs are
        // 17 and 65.
        EXPECT_EQ(listed.at("slot"), k + 1);
        EXPECT_EQ(listed.at("reference"), "two.syx:1:" + std::to_string(k + 1));
        EXPECT_EQ(listed.at("programs").at("bankfile1"), k);
        EXPECT_EQ(listed.at("programs").at("bankfile2"), k + 48);
        EXPECT_EQ(listed.at("name"), std::string(v.begin(), v.begin() + 7));
        EXPECT_EQ(listed.at("algorithm"), (v[12] & 7) + 1);
        EXPECT_EQ(listed.at("feedback"), v[12] >> 3 & 7);
        EXPECT_EQ(listed.at("transpose"), static_cast<std::int8_t>(v[15]));
        // This value has no column in the text listing. It is the low half of byte 59, and the
        // high half must not leak into it.
        EXPECT_EQ(listed.at("pitchBendRange"), v[59] & 0x0F);
        // operator 1 in bit 6, down to operator 4 in bit 3
        EXPECT_EQ(listed.at("operators"),
                  (nlohmann::json{(v[11] & 0x40) != 0, (v[11] & 0x20) != 0, (v[11] & 0x10) != 0, (v[11] & 0x08) != 0}));
        EXPECT_EQ(listed.at("empty"), false);
    }
    const auto& single = two.at("messages")[1];
    EXPECT_EQ(single.at("kind"), "voiceDump");
    // Instruments are shown counting from 1, so the 7 given to the fixture becomes 8.
    EXPECT_EQ(single.at("instrument"), 8);
    EXPECT_EQ(single.at("voice").at("reference"), "two.syx:2:1");
    // A JSON string has to be valid UTF-8, so the byte C3 appears in the name as the four
    // characters \xC3, while nameBytes keeps its value.
    EXPECT_EQ(single.at("voice").at("name"), "\\xC3ALVC01");
    EXPECT_EQ(single.at("voice").at("nameBytes")[0], 0xC3);

    const auto& patch = files[1];
    EXPECT_EQ(patch.at("kind"), "patch");
    EXPECT_EQ(patch.at("patch").at("typeByte"), 0x89);
    ASSERT_EQ(patch.at("patch").at("banks").size(), 2u);
    // The second bank goes on from the first: its first voice is program 48, and the reference
    // carries the same number.
    EXPECT_EQ(patch.at("patch").at("banks")[1].at("voices")[0].at("program"), 48);
    EXPECT_EQ(patch.at("patch").at("banks")[1].at("voices")[0].at("reference"), "PATCH.002:48");
    EXPECT_EQ(patch.at("patch").at("talvex").at("extract"),
              "talvex-bank extract PATCH.002 PATCH-bank0.syx PATCH-bank1.syx");

    // Comparing the whole object also proves that an unreadable file gets no further field, such
    // as a size or a kind.
    EXPECT_EQ(files[2], (nlohmann::json{{"file", "missing.syx"}, {"error", "cannot open: No such file or directory"}}));
}

// The command after "fix: " (or "dumps: ") on the line of `marker`, to its end.
std::string printedCommand(const std::string& out, const std::string& marker) {
    // The marker has to be one whose command ends its line, as the result runs to the line feed; a
    // bankfile1 fix followed by "; bankfile2" would bring that text along. A missing marker gives
    // an empty string, which fails the caller's comparison.
    const std::size_t at = out.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t start = at + marker.size();
    return withoutCarriageReturns(out.substr(start, out.find('\n', start) - start));
}

// Runs `command` as a user pastes it: into sh, or on a Windows build into
// cmd.exe (a batch file of that one line), in the test's directory.
fixture::RunResult runPrinted(const fixture::TempDir& dir, const std::string& command) {
    fixture::RunOptions options;
    options.workDir = dir.root().string();
    // The process runs in the test's directory, from which a relative path to the program would no
    // longer lead to it.
    const std::filesystem::path program = std::filesystem::absolute(bankCommand().program);
    // The command starts with the bare word talvex-bank, so the program's directory is put first
    // in PATH for that one command. "$PATH" is left for sh to expand.
    if (!bankCommand().windows)
        return fixture::runProcess(
            {"/bin/sh", "-c", "PATH='" + program.parent_path().string() + "':\"$PATH\" " + command}, options);
    // cmd looks in the current directory before PATH, so a copy under the name the command uses is
    // enough. overwrite_existing is needed because one test calls this several times in the same
    // directory.
    std::filesystem::copy_file(program, dir.path("talvex-bank.exe"), std::filesystem::copy_options::overwrite_existing);
    const std::string line = "@" + command + "\r\n";
    dir.write("fix.bat", Bytes(line.begin(), line.end()));
    std::vector<std::string> argv = bankCommand().via;
    argv.insert(argv.end(), {"cmd", "/c", "fix.bat"});
    return fixture::runProcess(argv, options);
}

// A printed fix, pasted as it is, runs: names that start with "-", a name
// that is all extension, quotes, spaces.
TEST_F(BankTest, PrintsCommandsThatRunAsPrinted) {
    const bool windows = bankCommand().windows;
    // Each case gives the file's name, the command for sh, the one for cmd, and the file it
    // writes. A leading dash needs "--" so that the name is not read as an option. ".syx" counts
    // as a stem without extension, hence .syx-bank1.syx. For sh the apostrophe closes the quotes,
    // is written as \' and opens them again; inside the double quotes for cmd it needs nothing.
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
        {"-mine.syx", "talvex-bank relabel --bank 1 -- -mine.syx -mine-bank1.syx",
         "talvex-bank relabel --bank 1 -- -mine.syx -mine-bank1.syx", "-mine-bank1.syx"},
        {".syx", "talvex-bank relabel --bank 1 .syx .syx-bank1.syx", "talvex-bank relabel --bank 1 .syx .syx-bank1.syx",
         ".syx-bank1.syx"},
        {"it's mine.syx", "talvex-bank relabel --bank 1 'it'\\''s mine.syx' 'it'\\''s mine-bank1.syx'",
         "talvex-bank relabel --bank 1 \"it's mine.syx\" \"it's mine-bank1.syx\"", "it's mine-bank1.syx"},
    };
    for (const auto& [name, posix, cmd, out] : cases) {
        SCOPED_TRACE(name);
        dir.write(name, fixture::makeBankDump(0, 0));
        // A dump of bank 0 suits bankfile1, so its one fix stands at the end of the line, as
        // printedCommand needs.
        const std::string printed = printedCommand(run({"show", "--", name}).out, "not of bank 1), fix: ");
        EXPECT_EQ(printed, windows ? cmd : posix);
        const fixture::RunResult ran = runPrinted(dir, printed);
        EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
        Bytes relabelled = fixture::makeBankDump(0, 0);
        // The bank byte lies in the header, outside the packages, so their checksums stay valid
        // and the rest of the file must be identical.
        relabelled[6] = 1;  // the same dump, of bank 1
        EXPECT_EQ(read(out), relabelled);
    }
    // No name here needs quotes, so one text serves both shells. The last check looks for the
    // second output, which the command reaches only if it handles both banks.
    dir.write("-p.002", fixture::expectedPatch(0, 1));
    const std::string extract = printedCommand(run({"show", "--", "-p.002"}).out, "the banks as dumps: ");
    EXPECT_EQ(extract, "talvex-bank extract -- -p.002 -p-bank0.syx -p-bank1.syx");
    EXPECT_EQ(runPrinted(dir, extract).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path("-p-bank1.syx")));
}

// A name that would colour the terminal or split a line is shown escaped,
// and no command names it; in JSON its bytes stay recoverable.
TEST_F(BankTest, EscapesFileNamesAndPrintsNoCommandThatCannotBeTyped) {
    SKIP_ON_WINDOWS("names of these bytes");
    // The name holds an ESC sequence for red, a line feed, and C3 without the byte that UTF-8
    // requires after it.
    const std::string name = "a\x1B[31m\nb\xC3.syx";
    dir.write(name, fixture::makeBankDump(0, 0));
    const fixture::RunResult shown = run({"show", name});
    EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')),
              "a\\x1B[31m\\x0Ab\\xC3.syx: SysEx file, 6363 bytes, 1 SysEx message");
    EXPECT_NE(shown.out.find("bankfile2 no (a dump of bank 0, not of bank 1), fix: no command printed: the file's name "
                             "cannot be typed as it shows\n"),
              std::string::npos);
    // The expression refers into a temporary document, so the entry is copied with auto; a
    // reference would dangle after this statement.
    const auto json = nlohmann::json::parse(run({"show", "--json", name}).out).at("files")[0];
    // JSON can escape ESC and the line feed, so both survive parsing, but the lone C3 becomes
    // U+FFFD, which is EF BF BD in UTF-8. That loses the byte, so the name is rebuilt from
    // fileBytes below.
    EXPECT_EQ(json.at("file"), "a\x1B[31m\nb\xEF\xBF\xBD.syx");
    std::string bytes;
    for (const auto& b : json.at("fileBytes")) bytes += static_cast<char>(b.get<int>());
    EXPECT_EQ(bytes, name);
    EXPECT_EQ(json.at("messages")[0].at("talvex").at("fixes"), nlohmann::json::object());
}

// What real files showed: a dump cut inside a voice package with a stray
// message after it, a configuration dump, empty and repeated voices.
TEST_F(BankTest, ShowsADumpCutShortAndMarksEmptyAndRepeatedVoices) {
    Bytes cut = fixture::makeBankDump(0, 0);
    // 74 + 2 * 131 + 40 = 376: two whole voice packages and 40 bytes of the third. There is no F7,
    // so the message ends where the next F0 starts.
    cut.resize(74 + 131 * 2 + 40);
    Bytes configuration = {0xF0, 0x43, 0x75, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7};
    // The mark expected for this voice, "same sound as cut.syx:1:2", shows that names are left out
    // of the comparison and that voices from a cut dump take part in it.
    Bytes voice = fixture::voiceBytes(0, 1);
    voice[0] = 'Z';  // only the name differs from voice 2 of the cut dump
    Bytes empty(64, 0x00);
    const Bytes file = fixture::joinMessages({cut,
                                              {0xF0, 0x7D, 0xF7},
                                              configuration,
                                              fixture::makeVoiceDump(0, 0, voice),
                                              fixture::makeVoiceDump(0, 1, empty)},
                                             {});
    dir.write("cut.syx", file);

    const std::string v1 = voiceColumns(fixture::voiceBytes(0, 0));
    const std::string v2 = voiceColumns(fixture::voiceBytes(0, 1));
    // The cut dump is number 1 in the references, since two of its voices are listed; the one in
    // all.syx, with no whole voice, had no number. The single voice dumps share number 2 as its
    // voices 1 and 2. Offsets follow without gaps: 376 + 3 = 379, + 9 = 388, + 139 = 527.
    EXPECT_TRUE(
        ranAs(run({"show", "cut.syx"}), 0,
              "cut.syx: SysEx file, " + std::to_string(file.size()) +
                  " bytes, 5 SysEx messages\n"
                  "message 1 at offset 0, 376 bytes: a bank dump cut short (standard 6363-byte dump): cut inside "
                  "voice 3; 2 voices arrived whole\n"
                  "  voices that arrived whole (count bytes and checksum holding):\n"
                  "  voice        algorithm  feedback  transpose  operators  name\n"
                  "  cut.syx:1:1  " +
                  v1 +
                  "\n"
                  "  cut.syx:1:2  " +
                  v2 +
                  "\n"
                  "message 2 at offset 376, 3 bytes: not an FB-01 message: F0 7D F7 (\".}.\")\n"
                  "message 3 at offset 379, 9 bytes: an FB-01 configuration dump, which holds no bank: F0 43 75 00 "
                  "00 01 00 00 ... (\".Cu.....\")\n"
                  "message 4 at offset 388, 139 bytes: single voice dump\n"
                  "  system channel: 0\n"
                  "  instrument: 1\n"
                  "  package: count bytes and checksum hold\n"
                  "  voice        algorithm  feedback  transpose  operators  name\n"
                  "  cut.syx:2:1  " +
                  voiceColumns(voice) +
                  "  same sound as cut.syx:1:2\n"
                  "message 5 at offset 527, 139 bytes: single voice dump\n"
                  "  system channel: 0\n"
                  "  instrument: 2\n"
                  "  package: count bytes and checksum hold\n"
                  "  voice        algorithm  feedback  transpose  operators  name\n"
                  "  cut.syx:2:2          1         0         +0       ----  \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"  "
                  "empty\n"));

    const auto json = nlohmann::json::parse(run({"show", "--json", "cut.syx"}).out).at("files")[0].at("messages");
    EXPECT_EQ(json[0].at("kind"), "cutBankDump");
    EXPECT_EQ(json[0].at("wholeVoices"), 2);
    ASSERT_EQ(json[0].at("intactVoices").size(), 2u);
    EXPECT_EQ(json[0].at("intactVoices")[1].at("slot"), 2);
    EXPECT_EQ(json[2].at("kind"), "configuration");
    EXPECT_EQ(json[0].at("intactVoices")[1].at("reference"), "cut.syx:1:2");
    EXPECT_EQ(json[3].at("voice").at("reference"), "cut.syx:2:1");
    EXPECT_EQ(json[3].at("voice").at("sameSoundAs"), "cut.syx:1:2");
    EXPECT_EQ(json[4].at("voice").at("empty"), true);
}

// A patch cut inside its second bank, one with further header bytes, and
// files of other formats that start as a patch would.
TEST_F(BankTest, ShowsWhatIsUnusualInAPatchAndRefusesOtherFormats) {
    Bytes cut = fixture::expectedPatch(0, 1);
    // Two bytes short of 6148, so the marker is there but the bank behind it has 3070 of its 3072
    // bytes. Such a bank does not count: the header reports one.
    cut.resize(6146);
    dir.write("cut.002", cut);
    Bytes further = fixture::expectedPatch(0, 1);
    // Byte 1 gives the number of further header bytes. Setting it to 1 and inserting one byte
    // moves the voices from offset 2 to 3, and the resize to 3075 leaves one complete bank.
    further[1] = 1;
    further.insert(further.begin() + 2, 0x00);
    further.resize(2 + 1 + 3072);
    dir.write("further.002", further);
    // A PNG image starts with 89 as a patch does, so that byte alone must not decide. Nine bytes
    // are one more than the message quotes, which brings out the dots.
    dir.write("x.png", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00});

    const std::string shown = withoutCarriageReturns(run({"show", "cut.002", "further.002"}).out);
    EXPECT_NE(shown.find("cut.002: SCI patch, 6146 bytes\n"
                         "  header: 89 00, resource type 9, no further header bytes\n"
                         "  banks: 1 (the second bank after the marker AB CD is cut short; the game loads the first "
                         "only)\nbank 0 of the patch"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("further.002: SCI patch, 3075 bytes\n"
                         "  header: 89 01 00, resource type 9, 1 further header byte (unusual: a patch has none; "
                         "the game skips them)\n"),
              std::string::npos)
        << shown;
    EXPECT_TRUE(ranAs(run({"extract", "x.png", "a.syx"}), 1, "",
                      "talvex-bank: x.png: a PNG image, not a SysEx, MIDI or patch file: it starts 89 50 4E 47 0D 0A "
                      "1A 0A ... (\".PNG....\")\n"));
    // The type byte of a patch with nothing behind it must be refused as well.
    dir.write("09", Bytes{0x09});
    EXPECT_TRUE(
        ranAs(run({"show", "09"}), 1, "", "talvex-bank: 09: not a SysEx, MIDI or patch file: it starts 09 (\".\")\n"));
}

// 4 MiB of F0 bytes: a listing of the first messages and a count of the rest.
TEST_F(BankTest, ListsAtMostSoManyMessagesOfAFileOfThem) {
    // Each F0 starts a new message, so the file holds 4 * 1048576 = 4194304 messages of one byte.
    dir.write("f0.syx", Bytes(4 << 20, 0xF0));
    const fixture::RunResult ran = run({"show", "f0.syx"});
    EXPECT_EQ(ran.exitCode, 0);
    const std::string shown = withoutCarriageReturns(ran.out);
    EXPECT_EQ(shown.substr(0, shown.find('\n')), "f0.syx: SysEx file, 4194304 bytes, 4194304 SysEx messages");
    // One line for the file, 1000 for messages and one for the rest: the listing must not grow
    // with the file.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1 + 1000 + 1);
    EXPECT_NE(shown.find("\nmessage 1000 at offset 999, 1 byte: not an FB-01 message: F0 (\".\")\n"
                         "and 4193304 more SysEx messages, none of them a bank dump, not listed (at most 1000 "
                         "others are)\n"),
              std::string::npos);
    const auto json = nlohmann::json::parse(run({"show", "--json", "f0.syx"}).out).at("files")[0];
    EXPECT_EQ(json.at("messageCount"), 4194304);
    EXPECT_EQ(json.at("unlistedMessages"), 4194304 - 1000);
}

}  // namespace
