// The FB-01's System Exclusive dumps, byte by byte.
//
// Voice bank bulk dump, standard form, 6363 bytes:
//   offset        bytes  content
//   0             7      F0 43 75 <system channel> 00 00 <bank number>
//   7             67     bank name package
//   74 + 131 * k  131    voice k+1 (k = 0..47) package
//   6362          1      F7
// The older form some archives hold, 6360 bytes: F0 43 <system channel> 0C,
// then the same packages and F7.
// Single voice dump, 139 bytes: F0 43 75 <system channel> <08 + instrument>
// 00 00, one voice package, F7.
//
// A package is 2 count bytes (the number of data bytes, 7 bits each, high
// first), the data bytes, and a checksum: minus their sum, in 7 bits. Each
// byte of the module travels as two data bytes, low nibble first, each
// nibble in bits 0-3.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fb01/voice.h"

namespace talvex::fb01 {

constexpr std::uint8_t kSysexStart = 0xF0;
constexpr std::uint8_t kSysexEnd = 0xF7;
constexpr std::uint8_t kYamaha = 0x43;
constexpr std::uint8_t kFb01 = 0x75;
constexpr std::uint8_t kOlderBankForm = 0x0C;  // byte 3 of the older form
constexpr std::uint8_t kVoiceDumpBase = 0x08;  // byte 4 of a voice dump, plus the instrument

constexpr std::size_t kVoicesPerBank = 48;
constexpr std::size_t kBankNameSize = 8;       // the name shown, at the start of the name data
constexpr std::size_t kBankNameDataSize = 32;  // what the name package carries

constexpr std::size_t kCountSize = 2;
constexpr std::size_t kChecksumSize = 1;
constexpr std::size_t packageSize(std::size_t bytes) { return kCountSize + 2 * bytes + kChecksumSize; }
constexpr std::size_t kNamePackageSize = packageSize(kBankNameDataSize);
constexpr std::size_t kVoicePackageSize = packageSize(kVoiceSize);
constexpr std::size_t kVoiceNibbleCount = 2 * kVoiceSize;

constexpr std::size_t kStandardHeaderSize = 7;
constexpr std::size_t kOlderHeaderSize = 4;
constexpr std::size_t kBankPackagesSize = kNamePackageSize + kVoicesPerBank * kVoicePackageSize;
constexpr std::size_t kStandardDumpSize = kStandardHeaderSize + kBankPackagesSize + 1;
constexpr std::size_t kOlderDumpSize = kOlderHeaderSize + kBankPackagesSize + 1;
constexpr std::size_t kVoiceDumpSize = kStandardHeaderSize + kVoicePackageSize + 1;

// The first bytes of a standard bank dump: F0 43 75 <channel> 00 00 <bank>.
using BankHeader = std::array<std::uint8_t, kStandardHeaderSize>;
constexpr BankHeader standardBankHeader(std::uint8_t channel, std::uint8_t bank) {
    return {kSysexStart, kYamaha, kFb01, channel, 0x00, 0x00, bank};
}
// Byte 4 of a standard bank dump, and byte 5 of a bank or voice dump.
constexpr std::uint8_t kBankDumpByte4 = 0x00;
constexpr std::uint8_t kDumpByte5 = 0x00;
// Byte 5 of the FB-01's configuration dumps (byte 4 is 00): the current
// configuration, one of the configuration memory, all of it.
constexpr std::uint8_t kFirstConfigurationByte5 = 0x01;
constexpr std::uint8_t kLastConfigurationByte5 = 0x03;

// Where the data bytes of voice 1 begin in a standard dump.
constexpr std::size_t kFirstVoiceData = kStandardHeaderSize + kNamePackageSize + kCountSize;

// Header byte 6 of a standard dump: 0 and 1 are the FB-01's RAM banks, 2-6 its ROM banks.
constexpr std::uint8_t kLastRamBank = 1;
constexpr std::uint8_t kLastBank = 6;

static_assert(kStandardDumpSize == 6363 && kOlderDumpSize == 6360 && kVoiceDumpSize == 139);
static_assert(kFirstVoiceData == 76 && kVoicePackageSize == 131 && kNamePackageSize == 67);

}  // namespace talvex::fb01
