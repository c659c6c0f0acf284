/*
 * Checks how a dump that was read is judged and unpacked before a patch is made: whether it can be
 * loaded, the words that refuse it, and how its nibbles join into voices. The tests take a good
 * fixture dump, spoil single bytes or flags and hand it on. The size is given apart from the
 * bytes, so a case can state a length the bytes at hand do not have.
 */
#include <gtest/gtest.h>

#include "convert/check_bank_dump.h"
#include "convert/make_patch.h"
#include "support/bank_fixture.h"
#include "support/talvex_texts.h"

namespace {

namespace convert = talvex::convert;
using fixture::Bytes;
using namespace fixture::talvex_texts;

convert::DumpRead readOf(const Bytes& bytes, std::uint64_t size) { return convert::dumpRead(bytes, size); }

TEST(IsLoadableDump, AsksForTheHeaderFirstThenTheSize) {
    const Bytes dump = fixture::makeBankDump(1, 0);
    struct Case {
        std::string label;
        Bytes start;
        std::uint64_t size;
        std::uint8_t bank;
        bool loadable;
    };
    const Bytes header(dump.begin(), dump.begin() + 7);
    // The first 7 bytes and the stated size are enough for a yes. The bank must be the one asked
    // for, and system channel 1 is refused here, though parseBankDump reads a dump from any
    // channel.
    const std::vector<Case> cases = {
        {"the dump of bank 1", dump, 6363, 1, true},
        {"only the first bytes at hand", header, 6363, 1, true},
        {"asked as bank 0", dump, 6363, 0, false},
        {"one byte more", dump, 6364, 1, false},
        {"5 GiB", header, 5ull << 30, 1, false},
        {"one byte short", Bytes(dump.begin(), dump.end() - 1), 6362, 1, false},
        {"shorter than a header", Bytes(dump.begin(), dump.begin() + 6), 6363, 1, false},
        {"empty", {}, 0, 1, false},
        {"system channel 1",
         [&] {
             Bytes d = dump;
             d[3] = 1;
             return d;
         }(),
         6363, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(convert::isLoadableDump(c.start, c.size, c.bank), c.loadable);
    }
}

TEST(CheckBankDump, RefusesInTalvexsWords) {
    const Bytes dump = fixture::makeBankDump(0, 0);
    // A DumpRead left at its defaults stands for a file that was not found.
    convert::DumpRead missing;
    convert::DumpRead unreadable = readOf(dump, 6363);
    unreadable.readFailed = true;
    // A size of 1048577 with this flag set is not reported as a number but as "more than 1048576".
    convert::DumpRead endless = readOf(dump, (1 << 20) + 1);
    endless.longerThanCounted = true;
    struct Case {
        std::string label;
        convert::DumpRead dump;
        std::uint8_t bank;
        std::optional<std::string> text;
    };
    // The 6-byte dump is wrong in both header and size, and the header's text must win.
    const std::vector<Case> cases = {
        {"taken", readOf(dump, 6363), 0, std::nullopt},
        {"not found", missing, 0, notFound("a.syx")},
        {"read failed", unreadable, 0, cannotReadVoiceData("a.syx")},
        {"header before size", readOf(Bytes(dump.begin(), dump.begin() + 6), 6), 0, noHeader("a.syx")},
        {"another bank", readOf(dump, 6363), 1, noHeader("a.syx")},
        {"one byte more", readOf(dump, 6364), 0, wrongSize("a.syx", "6364")},
        {"a stream past the count", endless, 0, wrongSize("a.syx", "more than 1048576")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(convert::checkBankDump("a.syx", c.dump, c.bank), c.text);
    }
}

TEST(ReadVoiceData, JoinsTheDataBytesOfEachVoicePackage) {
    Bytes dump = fixture::makeBankDump(0, 7);
    // Only the low nibbles count: 5 from 0x15 and A from 0x0A join to 0xA5. The checksum is not
    // mended, and the join does not depend on it.
    dump[76] = 0x15;  // voice 1, byte 0: a high bit the join ignores
    dump[77] = 0x0A;
    dump[76 + 131 * 47 + 127] = 0x0C;  // voice 48, high nibble of byte 63
    const talvex::fb01::Bank bank = convert::readVoiceData(readOf(dump, dump.size()));
    for (int voice = 0; voice < 48; ++voice)
        for (int i = 0; i < 64; ++i) {
            const int at = 76 + 131 * voice + 2 * i;
            ASSERT_EQ(bank[voice][i], (dump[at + 1] & 0x0F) << 4 | (dump[at] & 0x0F)) << voice << ":" << i;
        }
    EXPECT_EQ(bank[0][0], 0xA5);
    // Only the high nibble's byte was replaced (127 = 2 * 63 + 1), so only that half has a known
    // value here.
    EXPECT_EQ(bank[47][63] >> 4, 0x0C);
}

}  // namespace
