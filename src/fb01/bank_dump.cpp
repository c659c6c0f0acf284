#include "fb01/bank_dump.h"

#include <array>
#include <fstream>
#include <iostream>

#include "console.h"

namespace talvex {
namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr std::size_t kBankNamePackageSize = 2 + 64 + 1;
constexpr std::size_t kVoiceDataSize = 128;
constexpr std::size_t kVoicePackageSize = 2 + kVoiceDataSize + 1;
constexpr std::size_t kVoiceCount = 48;
constexpr std::int64_t kDumpSize =
    kHeaderSize + kBankNamePackageSize + kVoiceCount * kVoicePackageSize + 1;
constexpr std::size_t kFirstVoiceData = kHeaderSize + kBankNamePackageSize + 2;
constexpr std::size_t kBankDataSize = kVoiceCount * kVoiceDataSize;

static_assert(kDumpSize == 6363 && kFirstVoiceData == 76 && kBankDataSize == 6144);

std::array<std::uint8_t, kHeaderSize> expectedHeader(std::uint8_t bank) {
    return {0xF0, 0x43, 0x75, 0x00, 0x00, 0x00, bank};
}

void appendVoiceBlock(const std::string& path, std::istream& dump, std::size_t offset,
                      VoiceData& data) {
    std::array<char, kVoiceDataSize> block;
    dump.seekg(static_cast<std::streamoff>(offset));
    dump.read(block.data(), block.size());
    if (!dump) refuse("Error: cannot read the voice data of " + path);
    data.insert(data.end(), block.begin(), block.end());
}

void printSizes(std::size_t len1, std::size_t len2) {
    printLine("data1 size = " + std::to_string(len1));
    printLine("data2 size = " + std::to_string(len2));
}

}  // namespace

void checkBankDump(const std::string& path, std::istream& dump, std::uint8_t bank) {
    {
        // A separate plain probe, so that any file that cannot be opened for
        // reading gets the same message, whatever the caller's stream did.
        std::ifstream probe(path);
        if (!probe.good()) refuse("Error: file " + path + " not found");
    }

    std::array<char, kHeaderSize> header{};
    dump.seekg(0);
    dump.read(header.data(), header.size());
    const auto expected = expectedHeader(bank);
    bool headerOk = static_cast<bool>(dump);
    for (std::size_t i = 0; headerOk && i < kHeaderSize; ++i)
        headerOk = static_cast<std::uint8_t>(header[i]) == expected[i];
    if (!headerOk)
        refuse("Error: " + path +
               " is not a valid FB-01 sysex bank file (missing expected sysex header).");

    dump.seekg(0, std::ios::end);
    const std::int64_t size = dump.tellg();
    dump.seekg(0);
    if (size != kDumpSize) {
        printLine(path + " is not the expected size (6363 bytes). Not a valid FB-01 sysex bank file.");
        refuse("Actual size: " + std::to_string(size));
    }
}

void readVoiceData(const std::string& bankfile1, std::istream& dump1,
                   const std::string& bankfile2, std::istream& dump2,
                   VoiceData& data1, VoiceData& data2) {
    for (std::size_t voice = 0; voice < kVoiceCount; ++voice) {
        const std::size_t offset = kFirstVoiceData + voice * kVoicePackageSize;
        appendVoiceBlock(bankfile1, dump1, offset, data1);
        appendVoiceBlock(bankfile2, dump2, offset, data2);
    }
}

void packNibbles(VoiceData& data1, VoiceData& data2) {
    const std::size_t len1 = data1.size();
    const std::size_t len2 = data2.size();
    if (len1 != len2) {
        printLine("Error: data vectors have different sizes");
        printSizes(len1, len2);
        return;
    }
    if (len1 != kBankDataSize) {
        printLine("Error: data vectors not the expected size (6144)");
        printSizes(len1, len2);
    }
    // Byte j is built from pair 2j, 2j+1, which lies at or after j: packing
    // in place never overwrites a pair still to be read.
    for (std::size_t j = 0; 2 * j + 1 < len1; ++j) {
        data1[j] = static_cast<std::uint8_t>(data1[2 * j + 1] << 4 | (data1[2 * j] & 0x0F));
        data2[j] = static_cast<std::uint8_t>(data2[2 * j + 1] << 4 | (data2[2 * j] & 0x0F));
    }
    data1.resize(len1 / 2);
    data2.resize(len2 / 2);
}

}  // namespace talvex
