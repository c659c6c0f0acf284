// The SCI FB-01 patch file: one SCI patch resource carrying two voice banks.
//
//   offset  bytes  content
//   0       2      89 00: resource type 9 (patch) with bit 7 set; no further header bytes
//   2       3072   first bank: 48 voices of 64 bytes, voice 1 first
//   3074    2      AB CD: a second bank follows
//   3076    3072   second bank
//
// 6148 bytes in all, with no trailer, length field or checksum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvex {

// Creates or truncates `patfile` and writes the header, `data1`, the marker
// and `data2`, each buffer with its own length. If the file cannot be opened,
// written or closed, prints an error naming `patfile` and exits with status 1;
// a plain file left incomplete is removed first.
void writePatchFile(const std::string& patfile, const std::vector<std::uint8_t>& data1,
                    const std::vector<std::uint8_t>& data2);

}  // namespace talvex
