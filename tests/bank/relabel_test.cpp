// talvex-bank relabel: a bank from any source becomes the standard dump of
// the bank asked for, voices unchanged; what it cannot take is refused.
#include "bank_test.h"

namespace {

using fixture::Bytes;

// A standard dump of `bank` on system channel 0, named `name` as the FB-01
// names a bank: the name, then zeros.
Bytes standardOf(std::uint8_t bank, int seed, const std::string& name) {
    // The tests give this the same seed as the input, so an equal result shows that the voices
    // came through unchanged while the channel, bank byte or name did not.
    return fixture::makeBankDumpOn(0x00, bank, seed, name);
}

// Each case runs relabel on one input and compares the whole output with a standard dump built
// from the same voice seed. The sources are standard dumps on any channel, the older form, several
// dumps in one file, a MIDI file and a patch.
TEST_F(BankTest, RelabelsABankFromAnySource) {
    const Bytes archive = fixture::makeBankDumpOn(0x00, 0, 1, "ARCHIVE");
    // The voice dump between the two bank dumps is not counted by --pick: the older dump is the
    // third message here, yet --pick 2 takes it.
    const Bytes several =
        fixture::joinMessages({fixture::makeBankDump(0, 2), fixture::makeVoiceDump(0, 0, fixture::voiceBytes(9, 9)),
                               fixture::makeOlderBankDump(0x04, 3, "OLDER")},
                              {0x00, 0x00});
    // The field said holds the exact text expected on standard output, where a zero byte of the
    // name shows as the four characters \x00.
    struct Case {
        std::string label;
        Bytes in;
        std::vector<std::string> options;
        Bytes expected;
        std::string said;
    };
    // Dumps are picked from 1 but the banks of a patch from 0, so --pick 1 on the patch takes the
    // second bank, seed 7. A bank that keeps its name keeps its zeros, while --name pads with
    // spaces: GAME becomes GAME and four spaces. An empty --name is still a new name, giving eight
    // spaces.
    const std::vector<Case> cases = {
        {"archive bank 0 to bank 1",
         archive,
         {"--bank", "1"},
         standardOf(1, 1, "ARCHIVE"),
         wrote("out.syx", 1, "ARCHIVE\\x00")},
        {"any channel and ROM bank",
         fixture::makeBankDumpOn(0x0F, 5, 4, "ROM 5"),
         {"--bank", "0"},
         standardOf(0, 4, "ROM 5"),
         wrote("out.syx", 0, "ROM 5\\x00\\x00\\x00")},
        {"older form",
         fixture::makeOlderBankDump(0x07, 5, "OLDFORM "),
         {"--bank", "1"},
         standardOf(1, 5, "OLDFORM "),
         wrote("out.syx", 1, "OLDFORM ")},
        {"second of several",
         several,
         {"--bank", "0", "--pick", "2"},
         standardOf(0, 3, "OLDER"),
         wrote("out.syx", 0, "OLDER\\x00\\x00\\x00")},
        {"first of several",
         several,
         {"--pick", "1", "--bank", "6"},
         standardOf(6, 2, "TALVEX 0"),
         wrote("out.syx", 6, "TALVEX 0")},
        {"in a MIDI file",
         fixture::makeMidiFile({archive}),
         {"--bank", "1"},
         standardOf(1, 1, "ARCHIVE"),
         wrote("out.syx", 1, "ARCHIVE\\x00")},
        {"bank 1 of a patch",
         fixture::expectedPatch(6, 7),
         {"--bank", "0", "--pick", "1"},
         standardOf(0, 7, "PATCH 1 "),
         wrote("out.syx", 0, "PATCH 1 ")},
        {"a patch, named",
         fixture::expectedPatch(6, 7),
         {"--bank", "1", "--pick", "0", "--name", "GAME"},
         standardOf(1, 6, "GAME    "),
         wrote("out.syx", 1, "GAME    ")},
        {"renamed",
         archive,
         {"--bank", "1", "--name", "MY BANK"},
         standardOf(1, 1, "MY BANK "),
         wrote("out.syx", 1, "MY BANK ")},
        {"renamed to nothing",
         archive,
         {"--bank", "1", "--name", ""},
         standardOf(1, 1, "        "),
         wrote("out.syx", 1, "        ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dir.write("in.syx", c.in);
        // The options go before the two file names, and the cases give --bank and --pick in either
        // order.
        std::vector<std::string> args = {"relabel"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"in.syx", "out.syx"});

        EXPECT_TRUE(ranAs(run(args), 0, c.said));
        // Comparing the whole directory also shows that the input is untouched and that no other
        // file is left beside the output.
        EXPECT_EQ(files(), (Files{{"in.syx", c.in}, {"out.syx", c.expected}}));
        // The command runs without --force, so the output has to go before the next case writes
        // the same name.
        std::filesystem::remove(dir.path("out.syx"));
    }
}

// A dump relabelled to its own bank and name is the same dump.
TEST_F(BankTest, RelabelToItsOwnBankIsTheIdentity) {
    // The identity needs dumps on system channel 0, because relabel writes channel 0 whatever the
    // source had. The names cover a full 32 bytes and bytes that do not print. The explicit length
    // 8 carries the string past its inner zero and takes in the literal's closing zero as the
    // eighth byte; without it the name would stop after two bytes.
    const std::vector<Bytes> dumps = {fixture::makeBankDump(0, 0), fixture::makeBankDump(1, 11),
                                      standardOf(4, 12, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
                                      standardOf(0, 13, std::string("\x01\x7F\x00 nul", 8))};
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE(i);
        dir.write("in.syx", dumps[i]);
        // Byte 6 of a standard dump is the bank byte. It is passed back as a decimal number, so
        // the third dump is relabelled with --bank 4.
        const std::string bank = std::to_string(dumps[i][6]);
        // The second and later dumps find out.syx already there, hence --force. The assert stops
        // the test before an output left by an earlier dump could be compared.
        ASSERT_EQ(run({"relabel", "--force", "--bank", bank, "in.syx", "out.syx"}).exitCode, 0);
        EXPECT_EQ(read("out.syx"), dumps[i]);
    }
}

// A new name takes the 8 bytes shown; the rest of the name data stays.
TEST_F(BankTest, RenamingKeepsTheRestOfTheNameData) {
    dir.write("in.syx", standardOf(0, 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));

    EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "--name", "NEW", "in.syx", "out.syx"}), 0,
                      wrote("out.syx", 1, "NEW     ")));
    EXPECT_EQ(read("out.syx"), standardOf(1, 3, "NEW     IJKLMNOPQRSTUVWXYZ012345"));
}

// What the user has is what is written: bad checksums and counts are
// warned of and written correct, high bits masked as talvex masks them.
TEST_F(BankTest, RelabelsASpoiledDumpAsItIs) {
    // Voice packets start at offset 74 and take 131 bytes each: 2 count bytes, 128 data bytes and
    // a checksum. Voice 5 is the packet at index 4, so its checksum lies at 74 + 131 * 4 + 130 =
    // 728.
    Bytes dump = fixture::makeBankDump(0, 0);
    dump[74 + 131 * 4 + 130] ^= 0x01;  // voice 5's checksum
    dump[74 + 131 * 9 + 1] = 0x7F;     // voice 10's count
    // The first data byte of voice 1 is at 76, after the two count bytes. Setting high bits there
    // also upsets the sum, so the warning lists voice 1's checksum although that byte was not
    // changed.
    dump[76 + 131 * 0 + 5] |= 0x30;    // high bits in voice 1
    dir.write("bad.syx", dump);

    EXPECT_TRUE(ranAs(run({"relabel", "--bank", "1", "bad.syx", "out.syx"}), 0, wrote("out.syx", 1, "TALVEX 0"),
                      "talvex-bank: warning: bad.syx: bank dump 1 at offset 0: count bytes or checksums do not hold "
                      "(voice 1 checksum, voice 5 checksum, voice 10 count bytes); taken as they are\n"
                      "talvex-bank: warning: bad.syx: bank dump 1 at offset 0: data bytes with high bits set "
                      "(voice 1); masked\n"));
    // The damage touched no low four bits of voice data, so masking and fresh counts and checksums
    // give back exactly the clean dump, now for bank 1.
    EXPECT_EQ(read("out.syx"), standardOf(1, 0, "TALVEX 0"));
}

// The command line is well formed in these cases, but the file does not settle which bank is meant
// or lacks the one asked for. That gives status 1 and a list of the banks on offer, if there are
// any.
TEST_F(BankTest, RefusesABankItCannotPick) {
    const Bytes several =
        fixture::joinMessages({fixture::makeBankDump(0, 2), fixture::makeOlderBankDump(0x04, 3, "OLDER"),
                               fixture::makeBankDumpOn(0, 5, 4, "ROM\x01")},
                              {});
    dir.write("several.syx", several);
    dir.write("voice.syx", fixture::makeVoiceDump(0, 0, fixture::voiceBytes(0, 0)));
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    // At 3074 bytes the patch is taken to hold bank 0 alone, so --pick 1, good for the full patch,
    // is refused here.
    Bytes oneBank = fixture::expectedPatch(0, 1);
    oneBank.resize(3074);
    dir.write("one.002", oneBank);
    // The messages end in a colon, so the list opens with the line break. The offsets follow from
    // the sizes, as the dumps lie end to end: 6363 + 6360 = 12723.
    const std::string severalList =
        "\n  --pick 1: standard 6363-byte dump at offset 0, bank byte 0, \"TALVEX 0\"\n"
        "  --pick 2: older 6360-byte dump at offset 6363, \"OLDER\\x00\\x00\\x00\"\n"
        "  --pick 3: standard 6363-byte dump at offset 12723, bank byte 5, \"ROM\\x01\\x00\\x00\\x00\\x00\"\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"several.syx"}, "talvex-bank: several.syx: holds 3 banks; choose one with --pick 1 to 3:" + severalList},
        {{"--pick", "4", "several.syx"},
         "talvex-bank: several.syx: has no bank --pick 4; it offers --pick 1 to 3:" + severalList},
        {{"--pick", "0", "several.syx"},
         "talvex-bank: several.syx: has no bank --pick 0; it offers --pick 1 to 3:" + severalList},
        {{"PATCH.002"},
         "talvex-bank: PATCH.002: holds 2 banks; choose one with --pick 0 or 1:\n"
         "  --pick 0: bank 0 of the patch\n  --pick 1: bank 1 of the patch\n"},
        {{"--pick", "1", "one.002"},
         "talvex-bank: one.002: has no bank --pick 1; it offers --pick 0:\n  --pick 0: bank 0 of the patch\n"},
        {{"voice.syx"}, "talvex-bank: voice.syx: holds no bank dump\n"},
    };
    // The snapshot is taken after the inputs are written, so any later difference comes from a
    // refused run.
    const Files before = files();
    for (const auto& [args, err] : cases) {
        SCOPED_TRACE(args.back() + " " + args.front());
        // A valid --bank is given each time, which leaves the choice of source bank as the only
        // thing to refuse.
        std::vector<std::string> all = {"relabel", "--bank", "1"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("out.syx");
        EXPECT_TRUE(ranAs(run(all), 1, "", err));
        EXPECT_EQ(files(), before);
    }
}

// A wrong command line: what is wrong on standard error, status 2, no file.
TEST_F(BankTest, RefusesAWrongCommandLine) {
    dir.write("in.syx", fixture::makeBankDump(0, 0));
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    // The second string is only a part that the error text must contain, not the whole message.
    // NINE CHAR is nine characters, one too many; the name ending in \xC3\xA9 is just five bytes
    // and so fails for not being ASCII, not for its length.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "A command (show, voices, relabel, extract, assemble or render) is required"},
        {{"convert", "in.syx"}, "convert"},
        {{"relabel", "in.syx", "out.syx"}, "--bank"},
        {{"relabel", "--bank", "7", "in.syx", "out.syx"}, "7"},
        {{"relabel", "--bank", "-1", "in.syx", "out.syx"}, "-1"},
        {{"relabel", "--bank", "one", "in.syx", "out.syx"}, "one"},
        {{"relabel", "--bank", "1", "in.syx"}, "OUT"},
        {{"relabel", "--bank", "1", "--name", "NINE CHAR", "in.syx", "out.syx"}, "8 printable ASCII"},
        {{"relabel", "--bank", "1", "--name", "caf\xC3\xA9", "in.syx", "out.syx"}, "8 printable ASCII"},
        {{"relabel", "--bank", "1", "--pick", "x", "in.syx", "out.syx"}, "x"},
        {{"relabel", "--bank", "1", "in.syx", "out.syx", "more.syx"}, "more.syx"},
        {{"extract", "PATCH.002"}, "BANK0"},
        {{"extract", "--name0", "TOO LONG!", "PATCH.002", "a.syx"}, "8 printable ASCII"},
        {{"extract", "PATCH.002", "a.syx", "b.syx", "c.syx"}, "c.syx"},
        {{"show"}, "FILE"},
        {{"show", "--xml", "in.syx"}, "--xml"},
    };
    const Files before = files();
    for (const auto& [args, mention] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const fixture::RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        // A usage error leaves standard output empty, so a script reading it gets no partial
        // answer.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(mention), std::string::npos) << shown(r.err);
        EXPECT_EQ(files(), before);
    }
}

// A number out of range, or with a sign, is a usage error: never wrapped
// round into another number.
TEST_F(BankTest, RefusesANumberOutOfRange) {
    dir.write("in.syx", fixture::makeBankDump(0, 0));
    dir.write("PATCH.002", fixture::expectedPatch(0, 1));
    const std::string help = "Run with --help for more information.\n";
    // The large values are chosen because wrapping would make them valid. 18446744073709551617 is
    // 2^64 + 1 and would become 1, as would -18446744073709551615, and PATCH.002 does have a bank
    // 1. Likewise 4294967296 is 2^32 and would become bank 0 in 32 bits. +1 is refused for its
    // sign alone.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--pick", "-1", "PATCH.002"}, "--pick: -1 is not a whole number from 0 to 18446744073709551615\n"},
        {{"--pick", "18446744073709551617", "PATCH.002"},
         "--pick: 18446744073709551617 is not a whole number from 0 to 18446744073709551615\n"},
        {{"--pick", "-18446744073709551615", "PATCH.002"},
         "--pick: -18446744073709551615 is not a whole number from 0 to 18446744073709551615\n"},
        {{"--pick", "+1", "PATCH.002"}, "--pick: +1 is not a whole number from 0 to 18446744073709551615\n"},
        {{"--bank", "-1", "in.syx"}, "--bank: Value -1 not in range 0 to 6\n"},
        {{"--bank", "4294967296", "in.syx"}, "--bank: Value 4294967296 not in range 0 to 6\n"},
    };
    const Files before = files();
    for (const auto& [options, err] : cases) {
        SCOPED_TRACE(testing::PrintToString(options));
        std::vector<std::string> args = {"relabel"};
        args.insert(args.end(), options.begin(), options.end());
        // The --pick cases need the required --bank too, or its absence would be an error of its
        // own. It goes in right after the command; the --bank cases already carry theirs.
        if (args[1] == "--pick") args.insert(args.begin() + 1, {"--bank", "1"});
        args.push_back("out.syx");
        EXPECT_TRUE(ranAs(run(args), 2, "", err + help));
        EXPECT_EQ(files(), before);
    }
}

// Both options must work without the arguments a command otherwise requires, and the empty prefix
// tries them with no command at all.
TEST_F(BankTest, AnswersHelpAndVersionForEachCommand) {
    for (const std::vector<std::string>& prefix :
         std::vector<std::vector<std::string>>{{}, {"show"}, {"relabel"}, {"extract"}}) {
        SCOPED_TRACE(testing::PrintToString(prefix));
        std::vector<std::string> version = prefix;
        version.push_back("--version");
        EXPECT_TRUE(ranAs(run(version), 0, "talvex-bank 1.00\n"));
        std::vector<std::string> help = prefix;
        help.push_back("--help");
        const fixture::RunResult r = run(help);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        // The usage line must name the command asked about, such as "Usage: talvex-bank relabel";
        // with no command only the program name is looked for.
        EXPECT_NE(r.out.find("Usage: talvex-bank" + (prefix.empty() ? "" : " " + prefix[0])), std::string::npos)
            << r.out;
    }
}

}  // namespace
