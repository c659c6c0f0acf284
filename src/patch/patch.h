// The SCI FB-01 patch file: one SCI patch resource carrying two voice banks.
//
//   offset  bytes  content
//   0       2      89 00: resource type 9 (patch) with bit 7 set; no further header bytes
//   2       3072   first bank: 48 voices of 64 bytes, voice 1 first
//   3074    2      AB CD: a second bank follows
//   3076    3072   second bank
//
// No trailer, length field or checksum. The game reads byte 0 AND 0x7F as
// the type, skips as many further header bytes as byte 1 says, needs 3072
// data bytes after them, and takes the second bank only where the marker and
// all of its bytes follow.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fb01/bank_dump.h"
#include "fb01/bytes.h"

namespace talvex::patch {

// Why a file is not a patch the game loads.
enum class Fault {
    notAPatch,      // fewer than 2 bytes, or byte 0 is not resource type 9
    patchTooShort,  // fewer than 48 voices of data after the header
};

template <class T>
using Result = talvex::Result<T, Fault>;

constexpr std::uint8_t kResourceType = 9;
constexpr std::uint8_t kTypeByte = 0x80 | kResourceType;
constexpr std::size_t kHeaderSize = 2;
constexpr std::size_t kBankSize = fb01::kVoicesPerBank * fb01::kVoiceSize;
constexpr std::array<std::uint8_t, 2> kSecondBankMarker = {0xAB, 0xCD};
constexpr std::size_t kPatchSize = kHeaderSize + kBankSize + kSecondBankMarker.size() + kBankSize;
static_assert(kBankSize == 3072 && kPatchSize == 6148);

using PatchBytes = std::array<std::uint8_t, kPatchSize>;

// Whether `typeByte` is byte 0 of a patch: resource type 9, with or without bit 7.
constexpr bool isPatchType(std::uint8_t typeByte) { return (typeByte & 0x7F) == kResourceType; }
// The header's length where byte 1 is `furtherBytes`: 2 and the bytes it counts.
constexpr std::size_t headerSizeOf(std::uint8_t furtherBytes) { return kHeaderSize + furtherBytes; }
// The least a patch of that header holds: the header and one bank.
constexpr std::size_t leastPatchSize(std::uint8_t furtherBytes) { return headerSizeOf(furtherBytes) + kBankSize; }

// The patch of two banks: `first` plays as programs 0-47, `second` as 48-95.
PatchBytes buildPatch(const fb01::Bank& first, const fb01::Bank& second);

struct Patch {
    std::uint8_t typeByte = kTypeByte;
    std::size_t headerSize = kHeaderSize;  // 2 + the further header bytes byte 1 counts
    std::vector<fb01::Bank> banks;         // one or two
    // With one bank: the marker follows it, but fewer than 3072 bytes after it
    // (the game then loads the first bank only).
    bool secondBankCut = false;
    // The bytes the game reads: the header, the banks and the marker between them.
    std::size_t usedSize() const {
        return headerSize + banks.size() * kBankSize + (banks.size() - 1) * kSecondBankMarker.size();
    }
};

// Reads a patch the way the game loads it.
Result<Patch> parsePatch(ByteView file);

// A patch keeps no bank names: a bank taken out of one is named after where
// it came from, "PATCH 0" or "PATCH 1" by its place in the patch.
fb01::BankNameData extractedBankName(std::size_t place);

}  // namespace talvex::patch
