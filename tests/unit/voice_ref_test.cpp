// Voice references: how a word is taken apart and written again, and which
// voices it stands for in each kind of file.
#include "facts/voice_ref.h"

#include <gtest/gtest.h>

#include "facts/file_contents.h"
#include "facts/voice_list.h"
#include "support/bank_fixture.h"

namespace {

using fixture::Bytes;
using namespace talvex::facts;
namespace fb01 = talvex::fb01;

// The numbers are sought at the end of the word: N or A-B after the last colon, then a whole
// number K before it if there is one. What does not fit stays part of the file name, so a drive's
// colon or dir:1/a.syx survives. Printing the result gives the same word back, except that 05
// becomes 5.
TEST(VoiceRef, TakesTheLastNumbersOfTheWordAsTheReference) {
    struct Case {
        std::string word;
        std::string file;
        // K, the place of a voice group within the file, counted from 1.
        std::optional<std::size_t> group;
        // First and last number, both included; a single N is held as the pair N, N.
        std::optional<std::pair<std::size_t, std::size_t>> numbers;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"a.syx", "a.syx", {}, {}, "a.syx"},
        {"a.syx:5", "a.syx", {}, {{5, 5}}, "a.syx:5"},
        {"a.syx:5-7", "a.syx", {}, {{5, 7}}, "a.syx:5-7"},
        {"a.syx:2:5", "a.syx", 2, {{5, 5}}, "a.syx:2:5"},
        {"lib.syx:2:5-7", "lib.syx", 2, {{5, 7}}, "lib.syx:2:5-7"},
        {"PATCH.002:0-95", "PATCH.002", {}, {{0, 95}}, "PATCH.002:0-95"},
        {"PATCH.002:48", "PATCH.002", {}, {{48, 48}}, "PATCH.002:48"},
        {"C:\\banks\\a.syx:5", "C:\\banks\\a.syx", {}, {{5, 5}}, "C:\\banks\\a.syx:5"},
        {"C:\\banks\\a.syx:3:1-48", "C:\\banks\\a.syx", 3, {{1, 48}}, "C:\\banks\\a.syx:3:1-48"},
        {"C:\\banks\\a.syx", "C:\\banks\\a.syx", {}, {}, "C:\\banks\\a.syx"},
        {"C:a.syx", "C:a.syx", {}, {}, "C:a.syx"},
        {"D:\\12:7", "D:\\12", {}, {{7, 7}}, "D:\\12:7"},
        {"dir:1/a.syx", "dir:1/a.syx", {}, {}, "dir:1/a.syx"},
        {"odd:2-3:5", "odd:2-3", {}, {{5, 5}}, "odd:2-3:5"},  // a range is no K
        {"a.syx:", "a.syx:", {}, {}, "a.syx:"},
        {"a.syx:05", "a.syx", {}, {{5, 5}}, "a.syx:5"},
        {"a.syx:5-", "a.syx:5-", {}, {}, "a.syx:5-"},
        {"a.syx:1234567890", "a.syx:1234567890", {}, {}, "a.syx:1234567890"},  // no voice number is that long
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Outcome<VoiceRef> ref = parseVoiceRef(c.word);
        ASSERT_TRUE(ref.ok()) << ref.reason();
        EXPECT_EQ(ref.value().file, c.file);
        EXPECT_EQ(ref.value().group, c.group);
        // Asserted, not expected, because the block below dereferences numbers on the strength of
        // c.numbers.
        ASSERT_EQ(ref.value().numbers.has_value(), c.numbers.has_value());
        if (c.numbers) {
            EXPECT_EQ(ref.value().numbers->first, c.numbers->first);
            EXPECT_EQ(ref.value().numbers->last, c.numbers->second);
        }
        EXPECT_EQ(voiceRefText(ref.value()), c.printed);
    }
}

TEST(VoiceRef, RefusesAWordWithNoFileOrABackwardRange) {
    // Unlike a word without numbers, which is taken as a plain file name, these have readable
    // numbers and still fail. The reason opens with the word itself and, for 7-5, offers the range
    // turned round.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {":5", ":5: no file name before the voice number"},
        {":2:5", ":2:5: no file name before the voice number"},
        {"a.syx:7-5", "a.syx:7-5: the range 7-5 runs backwards; write 5-7"},
    };
    for (const auto& [word, reason] : cases) {
        SCOPED_TRACE(word);
        const Outcome<VoiceRef> ref = parseVoiceRef(word);
        ASSERT_FALSE(ref.ok());
        EXPECT_EQ(ref.reason(), reason);
    }
}

// Builds the expected voice from the fixture's seed and a k counted from 0. A bank dump numbers
// its voices from 1, so its f:5 is k 4; a patch counts programs from 0, so f:47 is k 47. The copy
// needs voiceBytes to give no more bytes than a Voice holds.
fb01::Voice voice(int seed, int k) {
    const Bytes bytes = fixture::voiceBytes(seed, k);
    fb01::Voice v;
    std::copy(bytes.begin(), bytes.end(), v.begin());
    return v;
}

// Returns the contents by value. The from pointers of listed voices refer into them, so a caller
// that uses those later must keep the result in a variable.
FileContents contentsOf(const Bytes& file) {
    const auto read = readFileContents(file);
    EXPECT_TRUE(read.ok());
    return read.value();
}

// Keeps the 2 leading bytes and the first bank: 3072 is 48 voices of 64 bytes. Both banks are made
// from the same seed.
Bytes patchOfOneBank(int seed) {
    Bytes patch = fixture::expectedPatch(seed, seed);
    patch.resize(2 + 3072);
    return patch;
}

// Bank 0 of seed 1 cut inside voice 39, voice 5's checksum broken: voices
// 1-4 and 6-38 arrived whole.
Bytes cutShortDump() {
    // Voice N starts at 74 + 131 * (N - 1), and its 131 bytes end with the checksum. The cut at
    // 5102 lies 50 bytes into voice 39, which starts at 5052. Voice 5 starts at 598, so flipping a
    // bit at 728 spoils its checksum and leaves its data as it was.
    Bytes cut = fixture::makeBankDump(0, 1);
    cut.resize(74 + 131 * 38 + 50);
    cut[74 + 131 * 4 + 130] ^= 1;
    return cut;
}

TEST(VoiceRef, StandsForTheVoicesItNamesInEachKindOfFile) {
    const Bytes single = fixture::makeVoiceDump(0, 2, fixture::voiceBytes(9, 3));
    const Bytes other = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    struct Case {
        std::string label;
        Bytes file;
        std::string word;
        std::vector<std::pair<std::string, fb01::Voice>> voices;
    };
    // In a two-bank patch, program 50 is voice 50 - 48 = 2 of the second bank, hence seed 4, k 2.
    // Unrelated messages form no group, so the bank dump between two of them still needs no K.
    // Single voice dumps do form one, which makes the lone voice after a bank dump f:2:1.
    const std::vector<Case> cases = {
        {"one bank dump", fixture::makeBankDump(0, 1), "f:5", {{"f:5", voice(1, 4)}}},
        {"one bank dump, a range",
         fixture::makeBankDump(0, 1),
         "f:47-48",
         {{"f:47", voice(1, 46)}, {"f:48", voice(1, 47)}}},
        {"the older form", fixture::makeOlderBankDump(0, 3, "OLD"), "f:1", {{"f:1", voice(3, 0)}}},
        {"several dumps",
         fixture::joinMessages({fixture::makeBankDump(0, 1), fixture::makeBankDump(1, 2)}, {}),
         "f:2:5",
         {{"f:2:5", voice(2, 4)}}},
        {"a two-bank patch, program 50", fixture::expectedPatch(3, 4), "f:50", {{"f:50", voice(4, 2)}}},
        {"a two-bank patch, program 0", fixture::expectedPatch(3, 4), "f:0", {{"f:0", voice(3, 0)}}},
        {"a one-bank patch", patchOfOneBank(5), "f:47", {{"f:47", voice(5, 47)}}},
        {"a single voice dump", single, "f:1", {{"f:1", voice(9, 3)}}},
        {"a single voice dump, whole", single, "f", {{"f:1", voice(9, 3)}}},
        {"a bank dump and a single voice dump",
         fixture::joinMessages({fixture::makeBankDump(0, 1), single}, {}),
         "f:2:1",
         {{"f:2:1", voice(9, 3)}}},
        {"a bank dump among other messages",
         fixture::joinMessages({other, fixture::makeBankDump(0, 1), other}, {}),
         "f:48",
         {{"f:48", voice(1, 47)}}},
        {"a dump cut short, voices that arrived whole",
         cutShortDump(),
         "f:37-38",
         {{"f:37", voice(1, 36)}, {"f:38", voice(1, 37)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FileContents contents = contentsOf(c.file);
        // The words here are well formed, so the parsed value is taken unchecked; what is under
        // test is the lookup.
        const Outcome<std::vector<ListedVoice>> voices =
            resolveVoiceRef(parseVoiceRef(c.word).value(), voiceGroups(contents));
        ASSERT_TRUE(voices.ok()) << voices.reason();
        // A shorter answer would make the loop read past its end.
        ASSERT_EQ(voices.value().size(), c.voices.size());
        for (std::size_t i = 0; i < c.voices.size(); ++i) {
            EXPECT_EQ(voices.value()[i].ref, c.voices[i].first);
            EXPECT_EQ(voices.value()[i].voice, c.voices[i].second);
        }
    }
}

TEST(VoiceRef, AFileAloneIsEveryVoiceOfItsOneBankOrPatch) {
    // Each row gives the first, second and last reference expected; the last one also selects the
    // count below.
    const std::vector<std::pair<Bytes, std::vector<std::string>>> cases = {
        {fixture::makeBankDump(0, 1), {"f:1", "f:2", "f:48"}},
        {fixture::expectedPatch(1, 2), {"f:0", "f:1", "f:95"}},
        {patchOfOneBank(1), {"f:0", "f:1", "f:47"}},
    };
    for (const auto& [file, refs] : cases) {
        SCOPED_TRACE(refs.back());
        // The temporary contents live until this statement ends, long enough for resolveVoiceRef
        // to use groups that point into them. A from pointer in the result must not be followed
        // afterwards.
        const Outcome<std::vector<ListedVoice>> voices =
            resolveVoiceRef(parseVoiceRef("f").value(), voiceGroups(contentsOf(file)));
        ASSERT_TRUE(voices.ok()) << voices.reason();
        // f:95 ends a patch of 96 programs; f:48 counts from 1 and f:47 from 0, so both end a list
        // of 48 voices.
        const std::size_t count = refs.back() == "f:95" ? 96 : 48;
        ASSERT_EQ(voices.value().size(), count);
        EXPECT_EQ(voices.value()[0].ref, refs[0]);
        EXPECT_EQ(voices.value()[1].ref, refs[1]);
        EXPECT_EQ(voices.value()[count - 1].ref, refs[2]);
        // The last voice has k 47 in its own bank: in the two-bank patch that bank is the second,
        // made from seed 2, and in the other files it is seed 1.
        EXPECT_EQ(voices.value()[count - 1].voice, voice(count == 96 ? 2 : 1, 47));
    }
}

TEST(VoiceRef, RefusesWhatAFileDoesNotHold) {
    const Bytes single = fixture::makeVoiceDump(0, 0, fixture::voiceBytes(9, 3));
    const Bytes two = fixture::joinMessages({fixture::makeBankDump(0, 1), fixture::makeBankDump(1, 2)}, {});
    // A range is refused as a whole, naming its first number that fails: 0-3 names 0, 2:40-49
    // names 49, and 4-6 of the cut dump names the damaged 5. K is refused where there is one group
    // and required where there are several. Single voice dumps share one group, so a bank dump and
    // two singles make K 1-2, not 1-3.
    const std::vector<std::tuple<Bytes, std::string, std::string>> cases = {
        {fixture::makeBankDump(0, 1), "f:49", "has no voice 49; its voices are f:1-48"},
        {fixture::makeBankDump(0, 1), "f:0-3", "has no voice 0; its voices are f:1-48"},
        {fixture::makeBankDump(0, 1), "f:2:5", "holds one bank dump; name its voices f:1-48, without a K"},
        {two, "f:5", "holds 2 bank dumps; name a voice f:K:N, K 1-2"},
        {two, "f", "holds 2 bank dumps; name a voice f:K:N, K 1-2"},
        {two, "f:3:1", "has no K 3: it holds 2 bank dumps; name a voice f:K:N, K 1-2"},
        {two, "f:2:40-49", "has no voice 49; its voices are f:2:1-48"},
        {fixture::joinMessages({fixture::makeBankDump(0, 1), single, single}, {}), "f:7",
         "holds K 1: a bank dump and K 2: its 2 single voice dumps; name a voice f:K:N, K 1-2"},
        {fixture::expectedPatch(1, 2), "f:96", "has no program 96; its programs are f:0-95 (a patch of two banks)"},
        {patchOfOneBank(1), "f:48-50", "has no program 48; its programs are f:0-47 (a patch of one bank)"},
        {patchOfOneBank(1), "f:1:5", "is an SCI patch; name its voices f:0-47, without a K"},
        {single, "f:2", "has no voice 2; its voices are f:1"},
        {Bytes{0xF0, 0x7E, 0x00, 0xF7}, "f:1", "holds no voices: no bank dump, single voice dump or patch"},
        {cutShortDump(), "f:39", "voice 39 of the dump cut short did not arrive whole"},
        {cutShortDump(), "f:4-6", "voice 5 of the dump cut short did not arrive whole"},
    };
    for (const auto& [file, word, reason] : cases) {
        SCOPED_TRACE(word + " / " + reason);
        const Outcome<std::vector<ListedVoice>> voices =
            resolveVoiceRef(parseVoiceRef(word).value(), voiceGroups(contentsOf(file)));
        ASSERT_FALSE(voices.ok());
        EXPECT_EQ(voices.reason(), reason);
    }
}

TEST(VoiceList, ListsEveryVoiceUnderTheReferenceThatNamesIt) {
    const Bytes single = fixture::makeVoiceDump(0, 0, fixture::voiceBytes(9, 3));
    // Held in a variable because the last check compares an address inside contents.messages.
    const FileContents contents = contentsOf(fixture::joinMessages({fixture::makeBankDump(0, 1), single}, {}));
    const std::vector<ListedVoice> listed = fileVoices("C:\\x.syx", voiceGroups(contents));
    // 48 bank voices and the single one. With two groups the references carry K, and the drive's
    // colon in the path does not disturb them.
    ASSERT_EQ(listed.size(), 49u);
    EXPECT_EQ(listed[0].ref, "C:\\x.syx:1:1");
    EXPECT_EQ(listed[47].ref, "C:\\x.syx:1:48");
    EXPECT_EQ(listed[48].ref, "C:\\x.syx:2:1");
    EXPECT_EQ(listed[48].voice, voice(9, 3));
    EXPECT_EQ(listed[48].from, &contents.messages[1]);
}

TEST(VoiceList, MarksEmptyVoicesAndRepeatedSounds) {
    fb01::Voice empty{};
    fb01::Voice a = voice(1, 0);
    // Differs from a only in the seven name bytes and the user code, none of which count as sound.
    fb01::Voice renamed = a;
    std::copy_n("Other!!", 7, renamed.begin());
    renamed[7] = 0x55;  // the user code is no part of the sound
    fb01::Voice changed = a;
    // One bit in the last of the 64 bytes is enough to make another sound.
    changed[63] ^= 1;
    // Has the same zero sound bytes as the empty voice but carries a name, and that alone keeps it
    // from counting as empty.
    fb01::Voice silentNamed{};
    std::copy_n("Named  ", 7, silentNamed.begin());

    EXPECT_TRUE(isEmptyVoice(empty));
    EXPECT_FALSE(isEmptyVoice(silentNamed));
    EXPECT_TRUE(sameSound(a, renamed));
    EXPECT_FALSE(sameSound(a, changed));

    SoundIndex index;
    // firstOfSound gives null for a new sound and records it under ref; for a known one it gives
    // the reference recorded first.
    const auto first = [&index](const fb01::Voice& v, const std::string& ref) {
        const std::string* found = index.firstOfSound(v, ref);
        return found ? *found : std::string("none");
    };
    EXPECT_EQ(first(a, "x:1"), "none");
    EXPECT_EQ(first(empty, "x:2"), "none");
    EXPECT_EQ(first(renamed, "y:7"), "x:1");
    EXPECT_EQ(first(changed, "y:8"), "none");
    // Empty voices are not recorded: a second one finds nothing, and neither does silentNamed,
    // whose sound bytes match theirs.
    EXPECT_EQ(first(empty, "y:9"), "none");
    EXPECT_EQ(first(silentNamed, "y:10"), "none");
    // Gives x:1 again, not y:7: a repeat does not replace the first reference.
    EXPECT_EQ(first(a, "z:1"), "x:1");
    // These are a, changed and silentNamed; renamed counts under a, and the empty voices are left
    // out.
    EXPECT_EQ(index.size(), 3u);

    // Thousands of sounds, each met twice: the second time gives the first.
    SoundIndex many;
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 5000; ++n) {
            fb01::Voice v{};
            // n is split over bytes 8 and 9, so 4999 (0x1387) becomes 0x87 and 0x13, and no two
            // sounds in a round agree. Byte 0 belongs to the name, so changing it with the round
            // must not hide the repeat.
            v[8] = static_cast<std::uint8_t>(n);
            v[9] = static_cast<std::uint8_t>(n >> 8);
            v[10] = 1;  // never an empty voice
            v[0] = static_cast<std::uint8_t>(round);
            const std::string* found = many.firstOfSound(v, std::to_string(n));
            if (round == 0) {
                EXPECT_EQ(found, nullptr) << n;
            } else {
                // Stops before the dereference below if the repeat was missed.
                ASSERT_NE(found, nullptr) << n;
                EXPECT_EQ(*found, std::to_string(n));
            }
        }
    }
    EXPECT_EQ(many.size(), 5000u);

    // byte 11 0x48: bits 3 and 6, operators 1 and 4 whichever end counts first; byte 12 0x2B: feedback 5, algorithm 4;
    // byte 15 0xF4: -12
    fb01::Voice listed{};
    std::copy_n("Br\"as\\\x01", 7, listed.begin());
    listed[11] = 0x48;
    // 0x2B is 00 101 011 in binary: 101 is feedback 5, and 011 is 3, shown as algorithm 4 because
    // the listing counts from 1. In the next byte set, 0xF4 read as signed is 244 - 256 = -12.
    listed[12] = 0x2B;
    listed[15] = 0xF4;
    const std::string operators = "1--4";
    // The second argument is the earlier reference with the same sound; null leaves that ending
    // off the line.
    EXPECT_EQ(voiceLine({"a.syx:3", listed, nullptr}, nullptr),
              "a.syx:3  \"Br\\\"as\\\\\\x01\"  algorithm 4  feedback 5  transpose -12  operators " + operators);
    const std::string earlier = "b.syx:1";
    EXPECT_EQ(voiceLine({"a.syx:4", listed, nullptr}, &earlier),
              "a.syx:4  \"Br\\\"as\\\\\\x01\"  algorithm 4  feedback 5  transpose -12  operators " + operators +
                  "  same sound as b.syx:1");
    // Zero bytes still print in full: algorithm 0 shows as 1, transpose 0 carries a plus sign, and
    // the line ends with the word empty.
    EXPECT_EQ(voiceLine({"a.syx:5", empty, nullptr}, nullptr),
              "a.syx:5  \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"  algorithm 1  feedback 0  transpose +0  operators ---- "
              " empty");
}

}  // namespace
