// An independent model of talvex, from the two file formats alone, and the
// ways a dump gets spoiled: the differential tests run both and compare.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "support/bank_fixture.h"

namespace fixture {

using File = std::optional<Bytes>;  // nullopt: the file does not exist

enum class Verdict { missing, badHeader, badSize, passes };

// What talvex's check says of `file` given as the dump of bank `bank`.
Verdict dumpVerdict(const File& file, std::uint8_t bank);

// The patch of two dumps that pass: voice k's 128 data bytes start at
// 7 + 67 + 131 k + 2, and each pair of them carries one byte, low nibble first.
Bytes oraclePatch(const Bytes& dump1, const Bytes& dump2);

// Changes `file` in one of the ways a download, a librarian or a user's
// mix-up would, and says how.
std::string mutate(File& file, std::mt19937& random);

// A pair of dumps of banks 0 and 1, each left alone in a third of the cases
// and otherwise changed once or twice; `story` says what was done.
struct DumpPair {
    File files[2];
    std::string story;
};
DumpPair spoiledPair(std::mt19937& random);

}  // namespace fixture
