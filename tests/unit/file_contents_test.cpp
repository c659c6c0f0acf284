// What a file holds, as talvex-bank and the web page read it: every message
// of a SysEx or MIDI file taken for what it is, the banks among them with
// the number that picks each, and a bank of any source written again.
#include "facts/file_contents.h"

#include <gtest/gtest.h>

#include "support/bank_fixture.h"
#include "support/fixture_bank.h"

namespace {

using fixture::Bytes;
using talvex::facts::Fault;
using talvex::facts::MessageKind;
namespace fb01 = talvex::fb01;

// 32 bytes of name data: `name`, then zeros.
fb01::BankNameData nameData(const std::string& name) {
    // The braces zero the whole array, and the name's bytes are then copied over its start. The
    // copy checks no length, so a name must fit in the 32 bytes.
    fb01::BankNameData data{};
    std::copy(name.begin(), name.end(), data.begin());
    return data;
}

TEST(ReadFileContents, TakesEveryMessageOfASysexFileForWhatItIs) {
    const Bytes standard = fixture::makeBankDumpOn(0x05, 3, 1, "ARCHIVE1");
    const Bytes older = fixture::makeOlderBankDump(0x02, 2, "OLD ONE");
    const Bytes voice = fixture::makeVoiceDump(0x00, 3, fixture::voiceBytes(4, 9));
    // The first 3000 bytes of the standard dump, with no F7 to close them.
    const Bytes cut(standard.begin(), standard.begin() + 3000);
    const Bytes other = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    // The two filler bytes belong to no message, so the reader has to skip them. They stand before
    // the first message and after each one, the last included.
    Bytes file = fixture::joinMessages({standard, older, voice, other}, {0x00, 0x12});
    file.insert(file.end(), cut.begin(), cut.end());  // the file ends inside this one

    const auto read = talvex::facts::readFileContents(file);

    ASSERT_TRUE(read.ok());
    const auto& messages = read.value().messages;
    ASSERT_EQ(messages.size(), 5u);
    // The offsets count from the start of the file, filler included: 2, then 2 + 6363 + 2 = 6367,
    // 12729, 12870 and 12878. The sums spell out each message's length, so a wrong one can be
    // traced to the message before it.
    const std::vector<std::pair<MessageKind, std::size_t>> expected = {
        {MessageKind::bankDump, 2},
        {MessageKind::bankDump, 2 + 6363 + 2},
        {MessageKind::voiceDump, 2 + 6363 + 2 + 6360 + 2},
        {MessageKind::other, 2 + 6363 + 2 + 6360 + 2 + 139 + 2},
        {MessageKind::cutBankDump, 2 + 6363 + 2 + 6360 + 2 + 139 + 2 + 6 + 2},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i + 1));
        EXPECT_EQ(messages[i].kind, expected[i].first);
        EXPECT_EQ(messages[i].message.offset, expected[i].second);
    }
    EXPECT_EQ(messages[0].bank->systemChannel, 0x05);
    EXPECT_EQ(messages[0].bank->bank, std::optional<std::uint8_t>(3));
    EXPECT_EQ(messages[1].bank->form, fb01::DumpForm::older);
    // The name comes back as all 8 bytes, the zero after the seven letters included. The explicit
    // length keeps that zero in the expected string.
    EXPECT_EQ(fb01::bankName(messages[1].bank->nameData), std::string("OLD ONE\0", 8));
    EXPECT_EQ(messages[2].voice->instrument, 3);
    const Bytes voiceBytes(messages[2].voice->voice.begin(), messages[2].voice->voice.end());
    EXPECT_EQ(voiceBytes, fixture::voiceBytes(4, 9));
    // The length of the whole form, not the 3000 bytes that arrived.
    EXPECT_EQ(messages[4].expectedSize, 6363u);
}

TEST(ReadFileContents, NamesTheLengthOfEachFormCutShort) {
    const std::vector<std::tuple<Bytes, std::size_t, MessageKind>> cases = {
        {fixture::makeBankDump(0, 0), 6363, MessageKind::cutBankDump},
        {fixture::makeOlderBankDump(0, 0, "X"), 6360, MessageKind::cutBankDump},
        {fixture::makeVoiceDump(0, 0, fixture::voiceBytes(0, 0)), 139, MessageKind::wrongLength},
    };
    for (const auto& [dump, size, kind] : cases) {
        SCOPED_TRACE(size);
        // Drops the last data byte and the F7, then puts the F7 back, so each message is closed
        // but one byte short: 6362, 6359 and 138 bytes. The older form must still be told from a
        // shortened standard one, and a voice dump counts as a wrong length, not as a cut bank.
        Bytes shorter(dump.begin(), dump.end() - 2);
        shorter.push_back(0xF7);
        const auto read = talvex::facts::readFileContents(shorter);
        ASSERT_TRUE(read.ok());
        ASSERT_EQ(read.value().messages.size(), 1u);
        EXPECT_EQ(read.value().messages[0].kind, kind);
        EXPECT_EQ(read.value().messages[0].expectedSize, size);
    }
}

TEST(ReadFileContents, ReadsTheDumpsOfAMidiFile) {
    const Bytes dumps[2] = {fixture::makeBankDump(0, 6), fixture::makeOlderBankDump(0, 7, "MIDI")};
    // The file is a temporary that is gone after this statement, so the contents read from it must
    // not refer back to its bytes.
    const auto read = talvex::facts::readFileContents(fixture::makeMidiFile({dumps[0], dumps[1]}));

    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().kind, talvex::facts::FileKind::midiFile);
    const std::vector<talvex::facts::HeldBank> banks = talvex::facts::heldBanks(read.value());
    ASSERT_EQ(banks.size(), 2u);
    EXPECT_EQ(banks[0].voices, fixtureBank(6));
    EXPECT_EQ(banks[1].voices, fixtureBank(7));
    // A MIDI file stores a length after the F0 of a SysEx event. The message must come back
    // without it, byte for byte as the dump was.
    EXPECT_EQ(banks[0].message->message.bytes, dumps[0]);
}

TEST(ReadFileContents, RefusesWhatHoldsNoDumps) {
    Bytes badMidi = fixture::makeMidiFile({fixture::makeBankDump(0, 0)});
    // The track header still states the full length, so the track now runs past the end of the
    // file.
    badMidi.resize(badMidi.size() - 100);
    // Two rows start with 0x89 and differ in their fault: the PNG signature makes another format,
    // while 3000 bytes without it are taken for a patch that is too short.
    const std::vector<std::tuple<std::string, Bytes, Fault>> cases = {
        {"empty", {}, Fault::notAFileOfDumps},
        {"text", {'h', 'e', 'l', 'l', 'o'}, Fault::notAFileOfDumps},
        {"MIDI file cut short", badMidi, Fault::midiTrackCutShort},
        {"patch cut short", Bytes(3000, 0x89), Fault::patchTooShort},
        {"a PNG image", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Fault::otherFormat},
        {"a ZIP archive", {'P', 'K', 3, 4, 0, 0}, Fault::otherFormat},
        {"one byte 09", {0x09}, Fault::notAFileOfDumps},
    };
    for (const auto& [label, file, fault] : cases) {
        SCOPED_TRACE(label);
        const auto read = talvex::facts::readFileContents(file);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.fault(), fault);
    }
}

TEST(HeldBanks, PicksDumpsFromOneAndPatchBanksByPlace) {
    const Bytes file = fixture::joinMessages({fixture::makeVoiceDump(0, 0, fixture::voiceBytes(0, 0)),
                                              fixture::makeBankDump(0, 1), fixture::makeOlderBankDump(0, 2, "B")},
                                             {});
    const auto messages = talvex::facts::readFileContents(file);
    ASSERT_TRUE(messages.ok());
    const auto fromMessages = talvex::facts::heldBanks(messages.value());
    // The voice dump comes first in the file but is no bank, so it takes no pick number and the
    // first bank dump still gets 1.
    ASSERT_EQ(fromMessages.size(), 2u);
    EXPECT_EQ(fromMessages[0].pick, 1u);
    EXPECT_EQ(fromMessages[1].pick, 2u);
    EXPECT_EQ(fromMessages[1].voices, fixtureBank(2));
    EXPECT_EQ(fromMessages[1].nameData, nameData("B"));

    const auto patch = talvex::facts::readFileContents(fixture::expectedPatch(3, 4));
    ASSERT_TRUE(patch.ok());
    const auto fromPatch = talvex::facts::heldBanks(patch.value());
    ASSERT_EQ(fromPatch.size(), 2u);
    // The banks of a patch are picked by place, from 0, where dumps count from 1. They come from
    // no message and carry no name data, so both of those stay unset.
    EXPECT_EQ(fromPatch[0].pick, 0u);
    EXPECT_EQ(fromPatch[1].pick, 1u);
    EXPECT_EQ(fromPatch[1].voices, fixtureBank(4));
    EXPECT_FALSE(fromPatch[1].nameData.has_value());
    EXPECT_EQ(fromPatch[1].message, nullptr);
}

// The dump written from any source: the fixture's own dump of the bank
// asked for, with the name data the source carries or the name given.
TEST(RelabelledDump, WritesTheStandardDumpOfAnyBank) {
    const Bytes older = fixture::makeOlderBankDump(0x09, 5, "OLDER");
    const Bytes several = fixture::joinMessages({fixture::makeBankDump(3, 8), older}, {0x00});
    const auto read = talvex::facts::readFileContents(several);
    ASSERT_TRUE(read.ok());
    const auto banks = talvex::facts::heldBanks(read.value());
    const auto patchRead = talvex::facts::readFileContents(fixture::expectedPatch(6, 7));
    ASSERT_TRUE(patchRead.ok());
    const auto patchBanks = talvex::facts::heldBanks(patchRead.value());

    // The bank is the number to write into the dump, whatever number the source had; without a
    // name the source's own name data is kept.
    struct Case {
        std::string label;
        talvex::facts::HeldBank source;
        std::uint8_t bank;
        std::optional<std::string> name;
        Bytes expected;
    };
    // A kept name is copied as it is, so OLDER stays followed by zeros, while a new one is padded
    // with spaces to 8 characters. A patch bank without a name is called after its place in the
    // patch, not after its target: the second bank written as bank 0 is still PATCH 1. The dumps
    // made from the older form and the patch are expected on system channel 0.
    const std::vector<Case> cases = {
        {"standard dump to its own bank", banks[0], 3, std::nullopt, fixture::makeBankDump(3, 8)},
        {"older form to bank 1", banks[1], 1, std::nullopt, fixture::makeBankDumpOn(0, 1, 5, "OLDER")},
        {"renamed", banks[1], 0, "NEW", fixture::makeBankDumpOn(0, 0, 5, "NEW     ")},
        {"patch bank 0", patchBanks[0], 0, std::nullopt, fixture::makeBankDumpOn(0, 0, 6, "PATCH 0 ")},
        {"patch bank 1 as bank 0", patchBanks[1], 0, std::nullopt, fixture::makeBankDumpOn(0, 0, 7, "PATCH 1 ")},
        {"patch bank named", patchBanks[1], 1, "TALVEX 1", fixture::makeBankDump(1, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(talvex::facts::relabelledDump(c.source, c.bank, c.name), c.expected);
    }
}

// A new name covers the 8 bytes shown and leaves what the module keeps
// after them.
TEST(RenamedBank, ReplacesOnlyTheFirstEightBytes) {
    fb01::BankNameData data;
    // The bytes run from 0x41 to 0x60, each different, so a tail that was cleared or shifted would
    // show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(0x41 + i);
    fb01::BankNameData expected = data;
    // Two letters and six spaces fill the 8 bytes; the 24 after them must stay as they were.
    const std::string shown = "ab      ";
    std::copy(shown.begin(), shown.end(), expected.begin());

    EXPECT_EQ(fb01::renamedBank(data, "ab"), expected);
}

TEST(IsBankName, TakesUpToEightPrintableCharacters) {
    for (const std::string name : {"", "A", "TALVEX 1", "~!@ #$%^", "        "}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fb01::isBankName(name));
    }
    // Strings are built here because a plain literal would end at the zero inside the second name.
    // Nine characters are too many; the others fit in 8 bytes and fail for a byte outside 0x20 to
    // 0x7E, such as the two that encode the accented letter.
    for (const std::string& name :
         std::vector<std::string>{"NINE CHAR", std::string("A\0B", 3), "tab\there", "caf\xC3\xA9", "\x7F"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fb01::isBankName(name));
    }
}

TEST(BankKind, SplitsRamRomAndInvalid) {
    // The rows stand on both sides of each border: 1 and 2 between RAM and ROM, 6 and 7 between
    // ROM and invalid. The numbers are kept as int so that the trace prints digits and not
    // characters.
    const std::vector<std::pair<int, fb01::BankKind>> cases = {
        {0, fb01::BankKind::ram}, {1, fb01::BankKind::ram},     {2, fb01::BankKind::rom},
        {6, fb01::BankKind::rom}, {7, fb01::BankKind::invalid}, {0x7F, fb01::BankKind::invalid},
    };
    for (const auto& [bank, kind] : cases) {
        SCOPED_TRACE(bank);
        EXPECT_EQ(fb01::bankKind(static_cast<std::uint8_t>(bank)), kind);
    }
}

}  // namespace
