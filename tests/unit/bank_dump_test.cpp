// The bank dump as bytes: what a dump says, what spoils it, what talvex asks
// of it, and the dump written back.
#include "fb01/bank_dump.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/bank_fixture.h"
#include "support/fixture_bank.h"

namespace {

using fixture::Bytes;
using talvex::fb01::Fault;
namespace fb01 = talvex::fb01;

// The older form: F0 43 <channel> 0C in place of the standard header.
Bytes olderForm(const Bytes& standard, std::uint8_t channel) {
    // Needs at least the 7 header bytes. What follows them is kept as it is but starts at byte 4
    // instead of 7, so the dump is 3 bytes shorter: 6360 for 6363. The first four bytes copied are
    // overwritten below.
    Bytes older(standard.begin() + 3, standard.end());  // header bytes 3-6 make room for 4
    const Bytes header = {0xF0, 0x43, channel, 0x0C};
    std::copy(header.begin(), header.end(), older.begin());
    return older;
}

TEST(ParseBankDump, ReadsTheStandardForm) {
    Bytes dump = fixture::makeBankDump(1, 5);
    dump[3] = 0x0A;  // any system channel

    const auto parsed = fb01::parseBankDump(dump);

    ASSERT_TRUE(parsed.ok());
    const fb01::BankDump& d = parsed.value();
    EXPECT_EQ(d.form, fb01::DumpForm::standard);
    EXPECT_EQ(d.systemChannel, 0x0A);
    EXPECT_EQ(d.bank, std::optional<std::uint8_t>(1));
    EXPECT_EQ(fb01::bankName(d.nameData), "TALVEX 1");
    EXPECT_EQ(d.voices, fixtureBank(5));
    EXPECT_TRUE(d.endsWithF7);
    // Package 0 holds the name data and packages 1 to 48 the voices, so a voice's number from 1 is
    // also its package index.
    for (const fb01::PackageCheck& p : d.packages) {
        EXPECT_TRUE(p.countOk);
        EXPECT_TRUE(p.checksumOk);
        EXPECT_FALSE(p.highBitsSet);
    }
}

TEST(ParseBankDump, ReadsTheOlderForm) {
    const auto parsed = fb01::parseBankDump(olderForm(fixture::makeBankDump(0, 2), 0x03));

    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value().form, fb01::DumpForm::older);
    EXPECT_EQ(parsed.value().systemChannel, 0x03);
    // The older header carries no bank number, so none may be reported, even though this dump was
    // made as bank 0 and its name says so.
    EXPECT_FALSE(parsed.value().bank.has_value());
    EXPECT_EQ(fb01::bankName(parsed.value().nameData), "TALVEX 0");
    EXPECT_EQ(parsed.value().voices, fixtureBank(2));
}

// Faults in the packages are noted in the value and never refuse the dump.
TEST(ParseBankDump, NotesBadPackagesAndKeepsTheVoices) {
    Bytes dump = fixture::makeBankDump(0, 3);
    // The name package takes 2 count bytes, 64 data bytes and a checksum, 67 in all, so the voices
    // start at 7 + 67 = 74. Each voice package is 2 + 128 + 1 = 131 bytes. Voice 5's checksum is
    // thus at 74 + 131 * 4 + 130 = 728, and the closing F7 at 74 + 131 * 48 = 6362.
    dump[74 + 131 * 4 + 130] ^= 0x01;  // voice 5's checksum
    dump[74 + 131 * 9] = 0x02;         // voice 10's count
    dump[76 + 131 * 47] |= 0x70;       // a high bit in voice 48
    dump[7 + 2 + 3] ^= 0x01;           // the name data, so its checksum fails
    dump[6362] = 0x00;                 // no F7

    const auto parsed = fb01::parseBankDump(dump);

    ASSERT_TRUE(parsed.ok());
    const fb01::BankDump& d = parsed.value();
    EXPECT_FALSE(d.packages[0].checksumOk);
    EXPECT_FALSE(d.packages[5].checksumOk);
    EXPECT_TRUE(d.packages[5].countOk);
    EXPECT_FALSE(d.packages[10].countOk);
    // The checksum covers the data bytes and not the count, so a wrong count leaves it good.
    EXPECT_TRUE(d.packages[10].checksumOk);
    EXPECT_TRUE(d.packages[48].highBitsSet);
    // The sum is taken over the bytes as they lie, before masking, so a stray high bit spoils it
    // even though the voice still reads right.
    EXPECT_FALSE(d.packages[48].checksumOk);
    EXPECT_FALSE(d.endsWithF7);
    EXPECT_EQ(d.voices, fixtureBank(3));  // high bits masked, as talvex masks them
    int bad = 0;
    // Adds at most 1 for a package, whichever of its checks fail: packages 0, 5, 10 and 48 make 4,
    // so no other package is blamed.
    for (const fb01::PackageCheck& p : d.packages) bad += !p.countOk || !p.checksumOk;
    EXPECT_EQ(bad, 4);
}

TEST(ParseBankDump, RefusesWhatIsNoBankDump) {
    const Bytes dump = fixture::makeBankDump(0, 1);
    // The header is judged before the length: the empty input and the 8-byte voice dump also have
    // a wrong length, yet must be called no dump at all.
    const std::vector<std::pair<std::string, std::function<Bytes()>>> cases = {
        {"empty", [] { return Bytes{}; }},
        {"not SysEx",
         [&] {
             Bytes d = dump;
             d[0] = 0xF1;
             return d;
         }},
        {"another maker",
         [&] {
             Bytes d = dump;
             d[1] = 0x41;
             return d;
         }},
        {"byte 4 set",
         [&] {
             Bytes d = dump;
             d[4] = 0x01;
             return d;
         }},
        {"byte 5 set",
         [&] {
             Bytes d = dump;
             d[5] = 0x01;
             return d;
         }},
        {"older form, byte 3 not 0C",
         [&] {
             Bytes d = olderForm(dump, 0);
             d[3] = 0x0D;
             return d;
         }},
        {"a voice dump", [] { return Bytes{0xF0, 0x43, 0x75, 0x00, 0x08, 0x00, 0x00, 0xF7}; }},
    };
    for (const auto& [label, make] : cases) {
        SCOPED_TRACE(label);
        const auto parsed = fb01::parseBankDump(make());
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.fault(), Fault::notAnFb01Dump);
    }
}

TEST(ParseBankDump, RefusesAWrongLength) {
    const Bytes dump = fixture::makeBankDump(0, 1);
    const Bytes older = olderForm(dump, 0);
    // Every row keeps a good header, so only the length is at fault, even for the 7 bytes of
    // header alone. The length is judged by form: an older dump filled up to 6363 bytes is
    // refused, although a standard dump has just that size.
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"standard, one short", Bytes(dump.begin(), dump.end() - 1)},
        {"standard, one more",
         [&] {
             Bytes d = dump;
             d.push_back(0xF7);
             return d;
         }()},
        {"standard header alone", Bytes(dump.begin(), dump.begin() + 7)},
        {"older, one short", Bytes(older.begin(), older.end() - 1)},
        {"older, as long as a standard dump",
         [&] {
             Bytes d = older;
             d.insert(d.end(), 3, 0);
             return d;
         }()},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        const auto parsed = fb01::parseBankDump(bytes);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.fault(), Fault::wrongDumpLength);
    }
}

TEST(EncodeBankDump, WritesTheStandardDump) {
    // Compared byte for byte with the fixture's dump, which pins the header, counts, checksums and
    // closing F7 along with the voices.
    EXPECT_EQ(fb01::encodeBankDump(fixtureBank(4), 1, fb01::bankNameData("TALVEX 1")), fixture::makeBankDump(1, 4));
    EXPECT_EQ(fb01::encodeBankDump(fixtureBank(0), 0, fb01::bankNameData("TALVEX 0")), fixture::makeBankDump(0, 0));
}

TEST(BankName, IsEightCharactersPaddedWithSpacesThenZeros) {
    // Bytes 0-2 hold the text, 3-7 spaces and 8-31 zeros; a name longer than 8 characters is cut,
    // not refused.
    const fb01::BankNameData data = fb01::bankNameData("Pno");
    EXPECT_EQ(fb01::bankName(data), "Pno     ");
    EXPECT_EQ(data[8], 0x00);
    EXPECT_EQ(data[31], 0x00);
    EXPECT_EQ(fb01::bankName(fb01::bankNameData("TOOLONGNAME")), "TOOLONGN");
}

TEST(PackNibbles, JoinsLowThenHighNibble) {
    // The first byte gives the low nibble and the second the high one, and the upper half of each
    // is dropped: 1F 13 gives F and 3, so 3F.
    const std::vector<std::pair<Bytes, std::uint8_t>> cases = {
        {{0x05, 0x0A}, 0xA5}, {{0x1F, 0x13}, 0x3F}, {{0x00, 0x00}, 0x00},
        {{0x0F, 0x0F}, 0xFF}, {{0xF0, 0x0F}, 0xF0}, {{0xFF, 0xF1}, 0x1F},
    };
    for (const auto& [pair, packed] : cases) {
        SCOPED_TRACE(testing::PrintToString(pair));
        const Bytes nibbles = {pair[0], pair[1], 0x01, 0x02, pair[0], pair[1], 0x0E};  // an odd one left over
        // Filled with a value no pair here packs to, so that a write past the third byte would
        // show.
        std::uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        fb01::packNibbles(nibbles, out);
        EXPECT_EQ(out[0], packed);
        EXPECT_EQ(out[1], 0x21);
        EXPECT_EQ(out[2], packed);
        EXPECT_EQ(out[3], 0xEE);  // a lone data byte makes no byte
    }
}

}  // namespace
