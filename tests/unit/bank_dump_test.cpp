#include "fb01/bank_dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console_capture.h"
#include "support/bank_fixture.h"
#include "support/temp_dir.h"

namespace {

using fixture::Bytes;
using talvex::VoiceData;

std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class BankDumpTest : public testing::Test {
protected:
    fixture::TempDir dir;
    const Bytes dump1 = fixture::makeBankDump(0, 0);
    const Bytes dump2 = fixture::makeBankDump(1, 1);
};

TEST_F(BankDumpTest, AcceptsAValidDumpAndRewindsIt) {
    const std::string path = dir.write("bank1.syx", dump2);
    std::ifstream dump(path, std::ios::binary);
    dump.seekg(100);
    CoutCapture console;

    talvex::checkBankDump(path, dump, 1);

    EXPECT_EQ(console.text(), "");
    EXPECT_TRUE(dump.good());
    EXPECT_EQ(dump.tellg(), 0);
}

TEST_F(BankDumpTest, RefusesTheFirstFault) {
    Bytes longer = dump1;
    longer.push_back(0);
    const std::string bank0 = dir.write("bank0.syx", dump1);
    const std::string longPath = dir.write("long.syx", longer);
    const std::string missing = dir.path("missing.syx");

    std::ifstream none(missing, std::ios::binary);
    EXPECT_REFUSAL(talvex::checkBankDump(missing, none, 0), "^Error: file .*missing.syx not found\n$");

    std::ifstream wrongBank(bank0, std::ios::binary);
    EXPECT_REFUSAL(talvex::checkBankDump(bank0, wrongBank, 1),
                   "^Error: .*bank0.syx is not a valid FB-01 sysex bank file \\(missing expected "
                   "sysex header\\).\n$");

    std::ifstream tooLong(longPath, std::ios::binary);
    EXPECT_REFUSAL(talvex::checkBankDump(longPath, tooLong, 0),
                   "^.*long.syx is not the expected size \\(6363 bytes\\). Not a valid FB-01 sysex "
                   "bank file.\nActual size: 6364\n$");
}

TEST_F(BankDumpTest, ReadsThe128DataBytesOfEachVoicePackage) {
    std::istringstream in1(asString(dump1));
    std::istringstream in2(asString(dump2));
    VoiceData data1;
    VoiceData data2;

    talvex::readVoiceData("bank0.syx", in1, "bank1.syx", in2, data1, data2);

    Bytes expected1;
    Bytes expected2;
    for (int voice = 0; voice < 48; ++voice) {
        const int start = 76 + 131 * voice;
        expected1.insert(expected1.end(), dump1.begin() + start, dump1.begin() + start + 128);
        expected2.insert(expected2.end(), dump2.begin() + start, dump2.begin() + start + 128);
    }
    ASSERT_EQ(expected1.size(), 6144u);
    EXPECT_EQ(data1, expected1);
    EXPECT_EQ(data2, expected2);
}

TEST_F(BankDumpTest, RefusesVoiceDataThatCannotBeReadInFull) {
    const Bytes cut(dump1.begin(), dump1.begin() + 3000);
    std::istringstream whole1(asString(dump1));
    std::istringstream short2(asString(cut));
    VoiceData data1;
    VoiceData data2;
    EXPECT_REFUSAL(talvex::readVoiceData("bank0.syx", whole1, "bank1.syx", short2, data1, data2),
                   "^Error: cannot read the voice data of bank1.syx\n$");

    // Voice 48's data end 3 bytes before the end of the dump, at 6360.
    std::istringstream short1(asString(Bytes(dump1.begin(), dump1.end() - 3)));
    std::istringstream whole2(asString(dump2));
    EXPECT_REFUSAL(talvex::readVoiceData("bank0.syx", short1, "bank1.syx", whole2, data1, data2),
                   "^Error: cannot read the voice data of bank0.syx\n$");
}

TEST(PackNibbles, JoinsLowThenHighNibble) {
    struct Case {
        Bytes pair;
        std::uint8_t packed;
    };
    const Case cases[] = {
        {{0x05, 0x0A}, 0xA5}, {{0x1F, 0x13}, 0x3F}, {{0x00, 0x00}, 0x00},
        {{0x0F, 0x0F}, 0xFF}, {{0xF0, 0x0F}, 0xF0}, {{0xFF, 0xF1}, 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pair));
        VoiceData data1 = c.pair;
        VoiceData data2 = c.pair;
        CoutCapture console;

        talvex::packNibbles(data1, data2);

        EXPECT_EQ(data1, Bytes{c.packed});
        EXPECT_EQ(data2, Bytes{c.packed});
        EXPECT_EQ(console.text(), "Error: data vectors not the expected size (6144)\n"
                                  "data1 size = 2\ndata2 size = 2\n");
    }
}

TEST(PackNibbles, PacksTwoFullBanksSilently) {
    VoiceData data1;
    VoiceData data2;
    Bytes voices1;
    Bytes voices2;
    for (int voice = 0; voice < 48; ++voice) {
        const Bytes v1 = fixture::voiceBytes(0, voice);
        const Bytes v2 = fixture::voiceBytes(1, voice);
        voices1.insert(voices1.end(), v1.begin(), v1.end());
        voices2.insert(voices2.end(), v2.begin(), v2.end());
        const Bytes n1 = fixture::toNibbles(v1);
        const Bytes n2 = fixture::toNibbles(v2);
        data1.insert(data1.end(), n1.begin(), n1.end());
        data2.insert(data2.end(), n2.begin(), n2.end());
    }
    CoutCapture console;

    talvex::packNibbles(data1, data2);

    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(data1.size(), 3072u);
    EXPECT_EQ(data1, voices1);
    EXPECT_EQ(data2, voices2);
}

TEST(PackNibbles, ReportsBuffersOfDifferentSizesAndLeavesThem) {
    VoiceData data1(6144, 0x01);
    VoiceData data2 = {0x05, 0x0A, 0x07};
    CoutCapture console;

    talvex::packNibbles(data1, data2);

    EXPECT_EQ(console.text(), "Error: data vectors have different sizes\ndata1 size = 6144\ndata2 size = 3\n");
    EXPECT_EQ(data1, VoiceData(6144, 0x01));
    EXPECT_EQ(data2, (VoiceData{0x05, 0x0A, 0x07}));
}

TEST(PackNibbles, PacksOddLengthsRoundingDown) {
    VoiceData data1 = {0x01, 0x02, 0x03, 0x04, 0x09};
    VoiceData data2 = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
    CoutCapture console;

    talvex::packNibbles(data1, data2);

    EXPECT_EQ(console.text(), "Error: data vectors not the expected size (6144)\ndata1 size = 5\ndata2 size = 5\n");
    EXPECT_EQ(data1, (VoiceData{0x21, 0x43}));
    EXPECT_EQ(data2, (VoiceData{0xBA, 0xDC}));
}

}  // namespace
