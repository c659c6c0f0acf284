// One package of a dump: count bytes, nibble data, checksum.
#pragma once

#include <cstdint>

#include "fb01/bytes.h"

namespace talvex::fb01 {

// What a package's own bytes say about it.
struct PackageCheck {
    bool countOk = true;       // the count bytes give the number of data bytes
    bool checksumOk = true;    // data bytes and checksum add up to 0 in 7 bits
    bool highBitsSet = false;  // some data byte has bits 4-7 set; they are ignored
};

// One byte from the two data bytes that carry it; only bits 0-3 of each count.
constexpr std::uint8_t joinNibbles(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::uint8_t>((high & 0x0F) << 4 | (low & 0x0F));
}

// Joins each pair of data bytes of `nibbles` into one byte at `out`, low
// nibble first: nibbles.size / 2 bytes. Every package is decoded here.
void packNibbles(ByteView nibbles, std::uint8_t* out);

// Decodes the package starting `package` into `size` bytes at `out`: each
// from two data bytes, low nibble first, the high bits of each masked off.
// `package` holds at least packageSize(size) bytes.
PackageCheck readPackage(ByteView package, std::uint8_t* out, std::size_t size);

// Appends a package of `size` bytes to `dump`, with its count bytes and checksum.
void appendPackage(Bytes& dump, const std::uint8_t* bytes, std::size_t size);

}  // namespace talvex::fb01
