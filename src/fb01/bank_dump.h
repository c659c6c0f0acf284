// The Yamaha FB-01 voice bank bulk dump: one System Exclusive message of 6363
// bytes, stored unchanged as a file.
//
//   offset        bytes  content
//   0             7      F0 43 75 <system channel 00> 00 00 <bank number>
//   7             67     bank name package: 2 count bytes, 64 data bytes, checksum
//   74 + 131 * k  131    voice k+1 (k = 0..47): 2 count bytes, 128 data bytes, checksum
//   6362          1      F7
//
// Each of a voice's 64 bytes travels as two data bytes, low nibble first, each
// nibble in bits 0-3. Only the header and the voices' data bytes are read.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace talvex {

// Bytes of one bank's voices: 6144 in nibble form as read, 3072 once packed.
using VoiceData = std::vector<std::uint8_t>;

// Refuses the dump at `path`, unless it can be opened, starts with the header
// of bank `bank` and is exactly 6363 bytes long; `dump` is the caller's binary
// stream on `path`. Prints the first fault and exits with status 1; on return
// `dump` is positioned at offset 0.
void checkBankDump(const std::string& path, std::istream& dump, std::uint8_t bank);

// Appends the 128 data bytes of each of the 48 voices of `dump1` to `data1`
// and of `dump2` to `data2`, voice 1 first. A block that cannot be read in
// full is refused with a message naming its dump, and exit status 1.
void readVoiceData(const std::string& bankfile1, std::istream& dump1,
                   const std::string& bankfile2, std::istream& dump2,
                   VoiceData& data1, VoiceData& data2);

// Packs each pair of nibbles into one byte, in place, halving both buffers.
// Buffers of different sizes are reported and left as they are; buffers of
// equal but unexpected size are reported and packed. Never ends the run.
void packNibbles(VoiceData& data1, VoiceData& data2);

}  // namespace talvex
