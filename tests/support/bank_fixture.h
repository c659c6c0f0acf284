// Valid FB-01 voice bank bulk dumps built in code, so that every test states
// the bytes it feeds the tool and can break exactly one of them.
#pragma once

#include <cstdint>
#include <vector>

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// The 64 bytes of voice `voice` (0..47) of the bank made with `seed`: a
// 7-letter name such as "TALVA01", then bytes that differ from those of every
// other voice, and from the same voice under another seed.
Bytes voiceBytes(int seed, int voice);

// A 6363-byte dump of bank number `bank` holding voiceBytes(seed, 0..47):
// header, bank name package, 48 voice packages (each byte sent as two
// nibbles, low half first), correct count bytes and checksums, F7.
Bytes makeBankDump(std::uint8_t bank, int seed);

// The patch of the banks made with `seed1` and `seed2`, assembled from the
// voice records themselves: 89 00, 48 voices, AB CD, 48 voices.
Bytes expectedPatch(int seed1, int seed2);

// The 128 transmitted nibbles of `voice` in a dump: the low nibble of each
// byte, then the high one.
Bytes toNibbles(const Bytes& voice);

// A package checksum: minus the sum of the data bytes, in 7 bits.
std::uint8_t checksum(const Bytes& data);

}  // namespace fixture
