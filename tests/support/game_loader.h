// A patch file read the way the game engine's FB-01 driver reads it, from the
// engine's own rules rather than from this tool's writer:
// - byte 0 AND 0x7F is the resource type, 9 for a patch;
// - byte 1 counts further header bytes, which are skipped;
// - fewer than 3072 data bytes are fatal to the game;
// - the second bank is used only with at least 6146 data bytes and the
//   big-endian word 0xABCD at data offset 3072;
// - each 64-byte voice goes to the module as 128 nibbles, low half first,
//   with the checksum (minus the sum of the nibbles) AND 0x7F.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

struct SentVoice {
    Bytes nibbles;          // 128 transmitted bytes
    std::uint8_t checksum;  // transmitted after them
};

struct LoadedPatch {
    std::string fatal;                          // why the game refuses the patch, or empty
    std::vector<std::vector<SentVoice>> banks;  // one or two banks of 48 voices
};

LoadedPatch loadAsTheGame(const Bytes& patch);

// Empty if the game loads `patch` with two banks and sends for every voice
// exactly the data nibbles of that voice's package in `dump1` (first bank)
// and `dump2` (second bank), with the dump's own checksum wherever the dump's
// checksum is valid; otherwise what differs first.
std::string gameLoadMismatch(const Bytes& patch, const Bytes& dump1, const Bytes& dump2);

}  // namespace fixture
