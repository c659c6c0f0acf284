/*
 * Turns the nibble-coded packages of a dump into bytes and back. Reading takes the count, data and
 * checksum from fixed places and records what disagrees in the PackageCheck without stopping, so a
 * damaged package still yields its bytes.
 */
#include "fb01/package.h"

#include "fb01/dump_layout.h"

namespace talvex::fb01 {
namespace {

constexpr std::uint8_t kSevenBits = 0x7F;
constexpr std::uint8_t kNibble = 0x0F;

// Negating modulo 128 makes sum and checksum cancel: a sum of 200 gives 56, and 256 in 7 bits is
// 0.
std::uint8_t checksumOf(unsigned sum) { return static_cast<std::uint8_t>(-sum & kSevenBits); }

}  // namespace

void packNibbles(ByteView nibbles, std::uint8_t* out) {
    for (std::size_t i = 0; 2 * i + 1 < nibbles.size; ++i) out[i] = joinNibbles(nibbles[2 * i], nibbles[2 * i + 1]);
}

PackageCheck readPackage(ByteView package, std::uint8_t* out, std::size_t size) {
    const std::size_t count = 2 * size;
    PackageCheck check;
    // The caller's size decides what is read, so wrong count bytes change only the report. For 64
    // bytes the count is 128, sent as 01 00.
    check.countOk = (static_cast<std::size_t>(package[0]) << 7 | package[1]) == count;
    const ByteView data = package.sub(kCountSize, count);
    unsigned sum = 0;
    for (const std::uint8_t nibble : data) {
        sum += nibble;
        if (nibble & ~kNibble) check.highBitsSet = true;
    }
    packNibbles(data, out);
    check.checksumOk = checksumOf(sum) == package[kCountSize + count];
    return check;
}

void appendPackage(Bytes& dump, const std::uint8_t* bytes, std::size_t size) {
    const std::size_t count = 2 * size;
    dump.push_back(static_cast<std::uint8_t>(count >> 7 & kSevenBits));
    dump.push_back(static_cast<std::uint8_t>(count & kSevenBits));
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t low = bytes[i] & kNibble;
        const std::uint8_t high = bytes[i] >> 4;
        dump.push_back(low);
        dump.push_back(high);
        sum += low + high;
    }
    dump.push_back(checksumOf(sum));
}

}  // namespace talvex::fb01
