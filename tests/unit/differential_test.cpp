// talvex's steps over the core against the oracle, on thousands of spoiled
// dump pairs: the verdict on each dump and the exact patch of each pair that
// passes. A failure names the seed and what was done to the dumps.
#include <gtest/gtest.h>

#include "convert/check_bank_dump.h"
#include "convert/make_patch.h"
#include "support/oracle.h"

namespace {

namespace convert = talvex::convert;
using fixture::Verdict;

convert::DumpRead dumpOf(const fixture::File& file) {
    if (!file) return {};
    return convert::dumpRead(*file, file->size());
}

// The verdict by talvex's own words for it.
Verdict coreVerdict(const fixture::File& file, std::uint8_t bank) {
    const auto refusal = convert::checkBankDump("x", dumpOf(file), bank);
    if (!refusal) return Verdict::passes;
    if (refusal->find("not found") != std::string::npos) return Verdict::missing;
    return refusal->find("missing expected sysex header") != std::string::npos ? Verdict::badHeader : Verdict::badSize;
}

TEST(Differential, CoreAgainstTheOracle) {
    const unsigned seed = 20261218;
    std::mt19937 random(seed);
    int failures = 0;
    int converted = 0;
    for (int run = 0; run < 5000 && failures < 5; ++run) {
        const fixture::DumpPair pair = fixture::spoiledPair(random);
        const std::string replay = "seed " + std::to_string(seed) + ", run " + std::to_string(run) + ":" + pair.story;
        bool passes = true;
        for (int which = 0; which < 2; ++which) {
            const auto bank = static_cast<std::uint8_t>(which);
            const Verdict expected = fixture::dumpVerdict(pair.files[which], bank);
            if (coreVerdict(pair.files[which], bank) != expected) {
                ++failures;
                ADD_FAILURE() << replay << " verdict on bankfile" << which + 1 << " differs";
            }
            passes = passes && expected == Verdict::passes;
        }
        if (!passes) continue;
        ++converted;
        const auto patch = convert::makePatch(dumpOf(pair.files[0]), dumpOf(pair.files[1]));
        if (fixture::Bytes(patch.begin(), patch.end()) != fixture::oraclePatch(*pair.files[0], *pair.files[1])) {
            ++failures;
            ADD_FAILURE() << replay << " patch differs from the oracle's";
        }
    }
    EXPECT_GT(converted, 500);  // the pairs that convert are not a rare case
}

}  // namespace
