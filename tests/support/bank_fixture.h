// Valid FB-01 voice bank bulk dumps built in code, so that every test states
// the bytes it feeds the tool and can break exactly one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// The forms archives hold, built the same way:
// - a standard dump on system channel `channel`, whose name data is `name`
//   followed by zeros up to 32 bytes;
Bytes makeBankDumpOn(std::uint8_t channel, std::uint8_t bank, int seed, const std::string& name);
// - the older 6360-byte form: F0 43 <channel> 0C, then the same packages and F7;
Bytes makeOlderBankDump(std::uint8_t channel, int seed, const std::string& name);
// - a 139-byte single voice dump of `voice` (64 bytes) from instrument 0-7;
Bytes makeVoiceDump(std::uint8_t channel, int instrument, const Bytes& voice);
// - several messages in one file, `between` before each and after the last;
Bytes joinMessages(const std::vector<Bytes>& messages, const Bytes& between);
// - a Standard MIDI File, format 0, one track whose SysEx events (F0, a
//   variable-length count, the rest of the message) carry `messages`, each
//   after a delta time of 0 and a note on/off pair between them.
Bytes makeMidiFile(const std::vector<Bytes>& messages);

// A variable-length number as a MIDI file writes it: 7 bits a byte, high
// first, bit 7 set on all but the last.
Bytes variableLength(std::size_t value);

// A package checksum: minus the sum of the data bytes, in 7 bits.
std::uint8_t checksum(const Bytes& data);

}  // namespace fixture
