/*
 * Checks how a 64-byte voice is unpacked, first field by field and then out of a single voice
 * dump. The summary test packs known values into shared bytes and expects them back apart. The
 * parsing test builds a valid dump from fixture bytes and afterwards shortens it, so its checks
 * depend on the order of the steps.
 */
#include "fb01/voice.h"

#include <gtest/gtest.h>

#include "fb01/voice_dump.h"
#include "support/bank_fixture.h"

namespace {

namespace fb01 = talvex::fb01;
using fixture::Bytes;

TEST(SummarizeVoice, ReadsTheFieldsOfAListing) {
    fb01::Voice voice{};
    const std::string name = "Piano 1";
    std::copy(name.begin(), name.end(), voice.begin());
    voice[7] = 0x05;
    voice[8] = 0x7F;
    // Bytes 9 and 10 each hold a flag in bit 7 above a 7-bit depth; the flag is set here for load
    // and clear in byte 10 for sync.
    voice[9] = 0x80 | 0x12;
    voice[10] = 0x00 | 0x34;
    voice[11] = 0x48;                 // operators 1 and 4
    voice[12] = 0x80 | (5 << 3) | 6;  // left only, feedback 5, algorithm 7
    voice[13] = (3 << 4) | 2;
    voice[14] = 2 << 5;
    voice[15] = 0xF4;  // -12
    voice[58] = 0x80 | 0x21;
    // The upper four bits are set to show that they are masked off: 0xF7 must give a bend range of
    // 7.
    voice[59] = 0xF7;

    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);

    EXPECT_EQ(s.name, "Piano 1");
    EXPECT_EQ(s.userCode, 5);
    EXPECT_EQ(s.lfoSpeed, 127);
    EXPECT_TRUE(s.lfoLoad);
    EXPECT_EQ(s.amplitudeModulationDepth, 0x12);
    EXPECT_FALSE(s.lfoSync);
    EXPECT_EQ(s.pitchModulationDepth, 0x34);
    EXPECT_EQ(s.operatorsOn, (std::array<bool, 4>{true, false, false, true}));
    EXPECT_TRUE(s.leftOut);
    EXPECT_FALSE(s.rightOut);
    EXPECT_EQ(s.feedback, 5);
    EXPECT_EQ(s.algorithm, 7);
    EXPECT_EQ(s.pitchModulationSensitivity, 3);
    EXPECT_EQ(s.amplitudeModulationSensitivity, 2);
    EXPECT_EQ(s.lfoWave, 2);
    EXPECT_EQ(s.transpose, -12);
    EXPECT_TRUE(s.mono);
    EXPECT_EQ(s.portamentoTime, 0x21);
    EXPECT_EQ(s.pitchBendRange, 7);
}

TEST(ParseVoiceDump, ReadsOneVoice) {
    const Bytes voice = fixture::voiceBytes(2, 9);
    // Channel 2 stands in byte 3 and instrument 3 in the low bits of 0x0B. The count 01 00 is 1 *
    // 128 + 0, the number of nibbles that 64 voice bytes make.
    Bytes dump = {0xF0, 0x43, 0x75, 0x02, 0x0B, 0x00, 0x00, 0x01, 0x00};
    const Bytes nibbles = fixture::toNibbles(voice);
    dump.insert(dump.end(), nibbles.begin(), nibbles.end());
    dump.push_back(fixture::checksum(nibbles));
    dump.push_back(0xF7);
    // 9 leading bytes + 128 nibbles + checksum + F7.
    ASSERT_EQ(dump.size(), 139u);

    const auto parsed = fb01::parseVoiceDump(dump);

    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value().systemChannel, 2);
    EXPECT_EQ(parsed.value().instrument, 3);
    EXPECT_EQ(Bytes(parsed.value().voice.begin(), parsed.value().voice.end()), voice);
    EXPECT_TRUE(parsed.value().package.checksumOk);
    EXPECT_TRUE(parsed.value().package.countOk);

    // Without F7 the dump is 138 bytes and fails on its length; a bank dump is another kind of
    // message and gets the other fault.
    dump.pop_back();
    EXPECT_EQ(fb01::parseVoiceDump(dump).fault(), talvex::fb01::Fault::wrongDumpLength);
    EXPECT_EQ(fb01::parseVoiceDump(fixture::makeBankDump(0, 0)).fault(), talvex::fb01::Fault::notAnFb01Dump);
}

}  // namespace
