// The patch as bytes: built from two banks, and read back the way the game
// loads it.
#include "patch/patch.h"

#include <gtest/gtest.h>

#include "support/bank_fixture.h"
#include "support/fixture_bank.h"

namespace {

namespace fb01 = talvex::fb01;
namespace patch = talvex::patch;
using fixture::Bytes;
using talvex::patch::Fault;

TEST(BuildPatch, WritesHeaderBankMarkerBank) {
    // The result is copied into Bytes below so that both sides of the comparison have one type.
    const patch::PatchBytes built = patch::buildPatch(fixtureBank(0), fixtureBank(1));
    EXPECT_EQ(Bytes(built.begin(), built.end()), fixture::expectedPatch(0, 1));
}

TEST(ParsePatch, LoadsOneOrTwoBanksAsTheGameDoes) {
    const Bytes full = fixture::expectedPatch(2, 3);
    struct Case {
        std::string label;
        Bytes file;
        std::size_t headerSize;
        std::size_t banks;
    };
    // Byte 1 counts the further header bytes. With 3 of them, bank 0 starts at 2 + 3 = 5, and the
    // rest of the patch follows unchanged from its own byte 2.
    Bytes longHeader = {0x09, 0x03, 0xAA, 0xBB, 0xCC};
    longHeader.insert(longHeader.end(), full.begin() + 2, full.end());
    const std::vector<Case> cases = {
        {"a whole patch", full, 2, 2},
        {"with a tail",
         [&] {
             Bytes f = full;
             f.push_back(0);
             return f;
         }(),
         2, 2},
        {"three header bytes more, type without bit 7", longHeader, 5, 2},
        {"bank 0 alone", Bytes(full.begin(), full.begin() + 2 + 3072), 2, 1},
        {"second bank one byte short", Bytes(full.begin(), full.end() - 1), 2, 1},
        {"no marker",
         [&] {
             Bytes f = full;
             // Spoils the second byte of the marker, which sits at 3074 and 3075. All of the
             // second bank's data is present, but without the marker it is not loaded.
             f[3075] = 0xCE;
             return f;
         }(),
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = patch::parsePatch(c.file);
        // Has to stop the test here, since the lines below read value().
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(parsed.value().headerSize, c.headerSize);
        ASSERT_EQ(parsed.value().banks.size(), c.banks);
        // Bank 0 must come out the same in each case, whatever follows it and wherever the header
        // ends.
        EXPECT_EQ(parsed.value().banks[0], fixtureBank(2));
        if (c.banks == 2) {
            EXPECT_EQ(parsed.value().banks[1], fixtureBank(3));
        }
    }
}

TEST(ParsePatch, RefusesWhatTheGameRefuses) {
    const Bytes full = fixture::expectedPatch(2, 3);
    const std::vector<std::tuple<std::string, Bytes, Fault>> cases = {
        {"empty", {}, Fault::notAPatch},
        {"one byte", {0x89}, Fault::notAPatch},
        {"another resource type",
         [&] {
             Bytes f = full;
             f[0] = 0x88;
             return f;
         }(),
         Fault::notAPatch},
        {"bank 0 one byte short", Bytes(full.begin(), full.begin() + 2 + 3071), Fault::patchTooShort},
        {"header bytes eat into bank 0",
         [&] {
             Bytes f = full;
             // 3074 bytes are just enough for a 2-byte header and a bank. Setting byte 1 to 1
             // moves the bank's start to 3 and leaves it 3071 bytes, one too few.
             f.resize(3074);
             f[1] = 1;
             return f;
         }(),
         Fault::patchTooShort},
        {"header only", {0x89, 0x00}, Fault::patchTooShort},
    };
    for (const auto& [label, file, fault] : cases) {
        SCOPED_TRACE(label);
        const auto parsed = patch::parsePatch(file);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.fault(), fault);
    }
}

TEST(ExtractedBankName, SaysWhereTheBankCameFrom) {
    // The name comes back as eight characters, with the trailing space kept.
    EXPECT_EQ(fb01::bankName(patch::extractedBankName(0)), "PATCH 0 ");
    EXPECT_EQ(fb01::bankName(patch::extractedBankName(1)), "PATCH 1 ");
}

}  // namespace
