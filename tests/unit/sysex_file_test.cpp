// Finding the messages in what archives hold: raw SysEx files with several
// messages and junk between them, and Standard MIDI Files.
#include "fb01/sysex_file.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/bank_fixture.h"

namespace {

namespace fb01 = talvex::fb01;
using fixture::Bytes;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

using fixture::variableLength;

Bytes chunk(const std::string& tag, const Bytes& body) {
    Bytes bytes(tag.begin(), tag.end());
    const std::size_t n = body.size();
    for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(n >> shift));
    return concat({bytes, body});
}

Bytes midiFile(const Bytes& events) {
    return concat({chunk("MThd", {0x00, 0x00, 0x00, 0x01, 0x00, 0x60}), chunk("MTrk", events)});
}

TEST(RawSysexMessages, FindsEachMessageAndSkipsWhatLiesBetween) {
    const Bytes a = {0xF0, 0x43, 0x01, 0xF7};
    const Bytes b = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    const Bytes unterminated = {0xF0, 0x43, 0x02};
    const Bytes file = concat({{0x00, 0x90}, a, {0x12, 0x34}, b, unterminated, {0xF0, 0x11}});

    const std::vector<fb01::SysexMessage> found = fb01::rawSysexMessages(file);

    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].offset, 2u);
    EXPECT_EQ(found[0].bytes, a);
    EXPECT_EQ(found[1].offset, 8u);
    EXPECT_EQ(found[1].bytes, b);
    EXPECT_EQ(found[2].bytes, unterminated);         // cut off by the next F0
    EXPECT_EQ(found[3].bytes, (Bytes{0xF0, 0x11}));  // cut off by the end
    EXPECT_TRUE(fb01::rawSysexMessages(Bytes{0x01, 0x02}).empty());
}

TEST(MidiFileSysexMessages, TakesTheSysexEventsOfEveryTrack) {
    const Bytes dump = fixture::makeBankDump(1, 3);
    const Bytes data(dump.begin() + 1, dump.end());  // the event's data leaves out F0
    const Bytes firstHalf(data.begin(), data.begin() + 3000);
    const Bytes secondHalf(data.begin() + 3000, data.end());
    const Bytes events = concat({
        {0x00, 0xFF, 0x03, 0x02, 'F', 'B'},          // a track name
        {0x00, 0x90, 0x40, 0x7F, 0x10, 0x40, 0x00},  // a note, then running status
        {0x00, 0xC0, 0x05},                          // one data byte
        {0x00, 0xF0},
        variableLength(data.size()),
        data,  // a whole dump
        {0x00, 0xF0},
        variableLength(firstHalf.size()),
        firstHalf,  // a dump in two packets
        {0x60, 0xF7},
        variableLength(secondHalf.size()),
        secondHalf,
        {0x00, 0xFF, 0x2F, 0x00},
    });
    const Bytes file =
        concat({midiFile(events), chunk("XTRA", {1, 2, 3}), chunk("MTrk", concat({{0x00, 0xF0, 0x02, 0x43, 0xF7}}))});

    const auto found = fb01::midiFileSysexMessages(file);

    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found.value().size(), 3u);
    EXPECT_EQ(found.value()[0].bytes, dump);
    EXPECT_EQ(found.value()[1].bytes, dump);
    EXPECT_EQ(found.value()[2].bytes, (Bytes{0xF0, 0x43, 0xF7}));
    EXPECT_EQ(found.value()[0].offset, 14u + 8 + 6 + 7 + 3 + 1);  // its F0, after the delta time
}

// Each fault of a damaged file is named for what it is.
TEST(MidiFileSysexMessages, NamesWhatIsWrongInADamagedFile) {
    using Fault = fb01::Fault;
    const std::vector<std::tuple<std::string, Bytes, Fault>> cases = {
        {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0}, Fault::midiTrackCutShort},
        {"track longer than the file",
         concat({chunk("MThd", {0, 0, 0, 1, 0, 0x60}), {'M', 'T', 'r', 'k', 0, 0, 0, 9, 0}}), Fault::midiTrackCutShort},
        {"sysex longer than its track", midiFile({0x00, 0xF0, 0x05, 0x43}), Fault::midiEventPastTrack},
        {"delta time never ends", midiFile({0x80, 0x80, 0x80, 0x80, 0x00}), Fault::midiEventPastTrack},
        {"running status with none", midiFile({0x00, 0x40, 0x40}), Fault::midiNoStatus},
        {"note cut short", midiFile({0x00, 0x90, 0x40}), Fault::midiEventPastTrack},
        {"meta cut short", midiFile({0x00, 0xFF}), Fault::midiEventPastTrack},
        {"a system message", midiFile({0x00, 0xF2, 0x00, 0x00}), Fault::midiSystemMessage},
    };
    for (const auto& [label, file, fault] : cases) {
        SCOPED_TRACE(label);
        const auto found = fb01::midiFileSysexMessages(file);
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.fault(), fault);
    }
}

// What most MIDI readers take: padding after the last whole chunk, and
// running status carried over a meta event.
TEST(MidiFileSysexMessages, TakesPaddingAfterTheLastChunkAndRunningStatusAfterMeta) {
    const Bytes events = {0x00, 0x90, 0x40, 0x7F, 0x00, 0xFF, 0x01, 0x01, 'x',
                          0x10, 0x40, 0x00, 0x00, 0xF0, 0x02, 0x43, 0xF7};
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"two padding bytes", concat({midiFile(events), {0x00, 0x00}})},
        {"a cut chunk of another kind", concat({midiFile(events), {'X', 'T', 'R', 'A', 0, 0, 0, 9, 1}})},
        {"running status after meta", midiFile(events)},
    };
    for (const auto& [label, file] : cases) {
        SCOPED_TRACE(label);
        const auto found = fb01::midiFileSysexMessages(file);
        ASSERT_TRUE(found.ok());
        ASSERT_EQ(found.value().size(), 1u);
        EXPECT_EQ(found.value()[0].bytes, (Bytes{0xF0, 0x43, 0xF7}));
    }
}

}  // namespace
