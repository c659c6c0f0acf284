// The facts layer on bytes: what a message is, the voices it holds and how
// they are marked, and the words and commands that describe them.
#include <gtest/gtest.h>

#include <tuple>

#include "facts/describe.h"
#include "facts/file_contents.h"
#include "facts/json_writer.h"
#include "support/bank_fixture.h"

namespace {

using fixture::Bytes;
using talvex::facts::MessageKind;
namespace facts = talvex::facts;
namespace fb01 = talvex::fb01;

// One row a fixture of a shape the listing names: the kind, the words.
TEST(Facts, NamesEachMessageForWhatItIs) {
    // A whole standard dump is 74 + 131 x 48 + 1 = 6363 bytes, each voice a 131-byte block ending
    // in its checksum. Voice 39 starts at 74 + 131 x 38 = 5052, so this dump stops at 5102.
    Bytes cut = fixture::makeBankDump(0, 0);
    cut.resize(74 + 131 * 38 + 50);  // inside voice 39
    cut[74 + 131 * 4 + 130] ^= 1;    // voice 5's checksum fails
    const Bytes stray = {0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7};
    Bytes configuration = {0xF0, 0x43, 0x75, 0x00, 0x00, 0x01, 0x00};
    configuration.resize(170, 0x00);
    configuration.push_back(0xF7);
    const Bytes otherFb01 = {0xF0, 0x43, 0x75, 0x00, 0x18, 0x04, 0x02, 0xF7};
    // No filler goes between the messages, and the cut dump has no F7 of its own, so it has to end
    // where the next F0 stands.
    const Bytes file = fixture::joinMessages({cut, stray, configuration, otherFb01}, {});

    const auto read = facts::readFileContents(file);

    ASSERT_TRUE(read.ok());
    const auto& m = read.value().messages;
    ASSERT_EQ(m.size(), 4u);
    // The texts quote at most eight bytes: the 171-byte configuration gets an ellipsis, the 8-byte
    // message is shown whole.
    const std::vector<std::tuple<MessageKind, std::string>> expected = {
        {MessageKind::cutBankDump,
         "a bank dump cut short (standard 6363-byte dump): cut inside voice 39; 37 voices arrived whole"},
        {MessageKind::other, "not an FB-01 message: F0 01 02 03 04 05 F7 (\".......\")"},
        {MessageKind::configuration,
         "an FB-01 configuration dump, which holds no bank: F0 43 75 00 00 01 00 00 ... (\".Cu.....\")"},
        {MessageKind::otherFb01,
         "an FB-01 message of another kind, which holds no bank: F0 43 75 00 18 04 02 F7 (\".Cu.....\")"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].kind, std::get<0>(expected[i]));
        EXPECT_EQ(facts::messageText(m[i]), std::get<1>(expected[i]));
    }
    const fb01::CutBankDump& arrived = *m[0].cutBank;
    // Counted by length alone; the list of intact voices also leaves out the one whose checksum
    // fails, hence 38 against 37.
    EXPECT_EQ(arrived.wholeVoices, 38u);
    ASSERT_EQ(arrived.intactVoices.size(), 37u);
    // Numbers count from 1 and keep the voice's place in the bank, so after a gap the index no
    // longer gives the number.
    EXPECT_EQ(arrived.intactVoices[3].number, 4u);
    EXPECT_EQ(arrived.intactVoices[4].number, 6u);  // voice 5 did not hold
    const Bytes six(arrived.intactVoices[4].voice.begin(), arrived.intactVoices[4].voice.end());
    EXPECT_EQ(six, fixture::voiceBytes(0, 5));
}

TEST(Facts, NumbersOperatorsFromBit6) {
    // The bits run down from operator 1 at 0x40 to operator 4 at 0x08. 0x87 sets just the four
    // bits outside that range, which must not show.
    const std::vector<std::pair<std::uint8_t, std::string>> cases = {
        {0x40, "1---"}, {0x20, "-2--"}, {0x10, "--3-"}, {0x08, "---4"}, {0x78, "1234"}, {0x87, "----"},
    };
    for (const auto& [byte, text] : cases) {
        SCOPED_TRACE(text);
        fb01::Voice voice{};
        voice[11] = byte;
        EXPECT_EQ(facts::operatorsText(fb01::summarizeVoice(voice)), text);
    }
}

TEST(Facts, MarksEmptyVoicesAndRepeatedSounds) {
    // The marker remembers sounds from call to call, so the order of the calls below matters: a
    // repeat is named after the voice first marked with that sound.
    facts::VoiceMarker marker;
    fb01::Voice a{};
    a[8] = 1;
    fb01::Voice renamed = a;
    renamed[0] = 'X';
    renamed[7] = 9;  // the user code is no part of the sound
    fb01::Voice other = a;
    other[63] = 1;
    EXPECT_EQ(facts::markText(marker.mark(a, "voice 1")), "");
    EXPECT_EQ(facts::markText(marker.mark(fb01::Voice{}, "voice 2")), "empty");
    EXPECT_EQ(facts::markText(marker.mark(renamed, "voice 3")), "same sound as voice 1");
    EXPECT_EQ(facts::markText(marker.mark(other, "voice 4")), "");
    // A second blank voice is still called empty, not the same sound as voice 2.
    EXPECT_EQ(facts::markText(marker.mark(fb01::Voice{}, "voice 5")), "empty");
}

TEST(Facts, QuotesCommandWordsForEachShell) {
    using facts::Shell;
    // An empty optional means that no word is offered for the path. A single quote cannot stand
    // inside POSIX single quotes, so it's.syx closes them, adds an escaped quote and opens them
    // again. On Windows, cmd expands % and PowerShell expands $ even between double quotes, so
    // neither gets a word.
    const std::vector<std::tuple<std::string, Shell, std::optional<std::string>>> cases = {
        {"bank.syx", Shell::posix, "bank.syx"},
        {"my bank.syx", Shell::posix, "'my bank.syx'"},
        {"it's.syx", Shell::posix, "'it'\\''s.syx'"},
        {"my bank.syx", Shell::windows, "\"my bank.syx\""},
        {"C:\\dumps\\a.syx", Shell::windows, "C:\\dumps\\a.syx"},
        {"100%.syx", Shell::windows, std::nullopt},
        {"$x.syx", Shell::windows, std::nullopt},
        {"bad\x1B[31m.syx", Shell::posix, std::nullopt},
        {"\xC3.syx", Shell::posix, std::nullopt},
        {"caf\xC3\xA9.syx", Shell::posix, "'caf\xC3\xA9.syx'"},
    };
    for (const auto& [path, shell, word] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(facts::shellWord(path, shell), word);
    }
    // Text for display escapes what a command word refuses: control characters and the stray C3
    // become \x and two hex digits, so the name stays on one line.
    EXPECT_EQ(facts::fileNameText("a\x1B[31m\nb\xC3.syx"), "a\\x1B[31m\\x0Ab\\xC3.syx");
}

// Memory grows with what is listed: a file of one-byte messages keeps
// kListedMessages records and counts the rest.
TEST(Facts, CountsMessagesPastTheListed) {
    // Each F0 starts a new message and so ends the one before it.
    const Bytes file(100000, 0xF0);
    const auto read = facts::readFileContents(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().messageCount, 100000u);
    EXPECT_EQ(read.value().messages.size(), facts::kListedMessages);
    EXPECT_EQ(read.value().messages.back().number, facts::kListedMessages);
}

TEST(Facts, SaysWhatIsWrongWithEachFault) {
    Bytes cutPatch = fixture::expectedPatch(0, 1);
    cutPatch.resize(3000);
    // The PNG starts with 89, as the patch does, so its signature has to be recognised before the
    // bytes are judged as a patch.
    const std::vector<std::tuple<std::string, Bytes, std::string>> cases = {
        {"one byte 09", {0x09}, "not a SysEx, MIDI or patch file: it starts 09 (\".\")"},
        {"a PNG image",
         {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0},
         "a PNG image, not a SysEx, MIDI or patch file: it starts 89 50 4E 47 0D 0A 1A 0A ... (\".PNG....\")"},
        {"a patch cut short", cutPatch, "an SCI patch cut short: 3000 bytes, at least 3074 needed"},
    };
    for (const auto& [label, bytes, text] : cases) {
        SCOPED_TRACE(label);
        facts::InputFile input;
        input.bytes = bytes;
        EXPECT_EQ(facts::parseInputFile(input), text);
    }
}

// The writer's text, byte for byte: strings escaped (bytes that are not
// UTF-8 as U+FFFD), numbers on one line, each object of an array on a line.
TEST(JsonWriter, WritesEscapedStringsAndKeepsNumberArraysOnOneLine) {
    facts::JsonWriter json;
    // C3 opens a two-byte UTF-8 sequence, but ( cannot continue one: only the C3 is replaced and
    // the ( is kept, while the valid C3 A9 passes through unescaped.
    json.beginObject().member("name", "a\"\\\n\x01\xC3(\xC3\xA9").key("bytes").bytes(Bytes{1, 255});
    json.member("signed", -12).member("on", true).key("none").null();
    json.key("list").beginArray();
    json.beginObject().member("k", 1u).endObject();
    json.beginObject().endObject();
    json.endArray().endObject();
    EXPECT_EQ(json.text(),
              "{\"name\":\"a\\\"\\\\\\n\\u0001\xEF\xBF\xBD(\xC3\xA9\",\"bytes\":[1,255],\"signed\":-12,\"on\":true,"
              "\"none\":null,\"list\":[\n    {\"k\":1},\n    {}\n  ]}");
    EXPECT_FALSE(facts::isUtf8("\xC3("));
    EXPECT_FALSE(facts::isUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(facts::isUtf8("\xC0\xAF"));      // an overlong form
    EXPECT_TRUE(facts::isUtf8("caf\xC3\xA9 \xF0\x9F\x8E\xB9"));
}

}  // namespace
