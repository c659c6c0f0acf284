// The game-side reading of a patch used by the tests that run talvex: it must
// catch the faults a writer could make, or its verdicts mean nothing.
#include "support/game_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/bank_fixture.h"

namespace {

using fixture::Bytes;

// The numbers 3 and 4 must agree between the patch and the two dumps, in the same order; the
// swapped case below shows that order matters.
TEST(GameLoader, AcceptsTheVoicesOfBothDumps) {
    EXPECT_EQ(fixture::gameLoadMismatch(fixture::expectedPatch(3, 4), fixture::makeBankDump(0, 3),
                                        fixture::makeBankDump(1, 4)),
              "");
}

TEST(GameLoader, CatchesWhatAWriterCouldGetWrong) {
    const Bytes dump1 = fixture::makeBankDump(0, 3);
    const Bytes dump2 = fixture::makeBankDump(1, 4);
    const std::vector<std::pair<std::string, std::function<void(Bytes&)>>> cases = {
        {"banks swapped", [](Bytes& p) { p = fixture::expectedPatch(4, 3); }},
        {"voices one package late",
         [](Bytes& p) { std::rotate(p.begin() + 2, p.begin() + 2 + 3072 - 64, p.begin() + 2 + 3072); }},
        {"nibbles swapped", [](Bytes& p) { p[10] = static_cast<std::uint8_t>(p[10] << 4 | p[10] >> 4); }},
        {"marker missing", [](Bytes& p) { p[3074] = 0x00; }},
        {"second bank cut short", [](Bytes& p) { p.pop_back(); }},
        {"first bank cut short", [](Bytes& p) { p.resize(3073); }},
        {"not a patch resource", [](Bytes& p) { p[0] = 0x88; }},
        {"a header byte too many", [](Bytes& p) { p[1] = 0x01; }},
    };
    for (const auto& [label, spoil] : cases) {
        SCOPED_TRACE(label);
        // A fresh patch for each case, so that the faults do not add up.
        Bytes patch = fixture::expectedPatch(3, 4);
        spoil(patch);
        EXPECT_NE(fixture::gameLoadMismatch(patch, dump1, dump2), "");
    }
}

TEST(GameLoader, SendsNibblesLowFirstWithTheirChecksum) {
    Bytes patch = fixture::expectedPatch(0, 1);
    // The first data byte of bank 0. 0xA5 has two different halves, so sending the high one first
    // would show.
    patch[2] = 0xA5;
    const fixture::LoadedPatch loaded = fixture::loadAsTheGame(patch);
    ASSERT_EQ(loaded.fatal, "");
    ASSERT_EQ(loaded.banks.size(), 2u);
    EXPECT_EQ(loaded.banks[0][0].nibbles[0], 0x05);
    EXPECT_EQ(loaded.banks[0][0].nibbles[1], 0x0A);
    // Ending right after bank 0 still loads, with one bank; one byte less is fatal.
    EXPECT_EQ(fixture::loadAsTheGame(Bytes(patch.begin(), patch.begin() + 2 + 3072)).banks.size(), 1u);
    EXPECT_EQ(fixture::loadAsTheGame(Bytes(patch.begin(), patch.begin() + 2 + 3071)).fatal,
              "fewer than 3072 data bytes");
}

}  // namespace
