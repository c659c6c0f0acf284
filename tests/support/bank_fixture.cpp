#include "bank_fixture.h"

#include <string>

namespace fixture {
namespace {

void appendPackage(Bytes& dump, std::uint8_t countHigh, std::uint8_t countLow, const Bytes& data) {
    dump.push_back(countHigh);
    dump.push_back(countLow);
    dump.insert(dump.end(), data.begin(), data.end());
    dump.push_back(checksum(data));
}

}  // namespace

Bytes voiceBytes(int seed, int voice) {
    const std::string number = std::to_string(voice + 1);
    const std::string name = std::string("TALV") + static_cast<char>('A' + seed % 26) +
                             (number.size() == 1 ? "0" + number : number);
    Bytes bytes(name.begin(), name.end());
    for (int i = static_cast<int>(bytes.size()); i < 64; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7 + voice * 61 + seed * 29 + i * voice));
    return bytes;
}

Bytes expectedPatch(int seed1, int seed2) {
    Bytes patch = {0x89, 0x00};
    for (int seed : {seed1, seed2}) {
        for (int voice = 0; voice < 48; ++voice) {
            const Bytes bytes = voiceBytes(seed, voice);
            patch.insert(patch.end(), bytes.begin(), bytes.end());
        }
        if (patch.size() == 2 + 3072) patch.insert(patch.end(), {0xAB, 0xCD});
    }
    return patch;
}

Bytes toNibbles(const Bytes& voice) {
    Bytes nibbles;
    for (std::uint8_t byte : voice) {
        nibbles.push_back(byte & 0x0F);
        nibbles.push_back(byte >> 4);
    }
    return nibbles;
}

std::uint8_t checksum(const Bytes& data) {
    unsigned sum = 0;
    for (std::uint8_t byte : data) sum += byte;
    return static_cast<std::uint8_t>(-sum & 0x7F);
}

Bytes makeBankDump(std::uint8_t bank, int seed) {
    Bytes dump = {0xF0, 0x43, 0x75, 0x00, 0x00, 0x00, bank};

    // 8 name characters, then zeros, as the FB-01 sends a bank it named.
    std::string bankName = "TALVEX " + std::to_string(bank);
    bankName.resize(32, '\0');
    appendPackage(dump, 0x00, 0x40, toNibbles(Bytes(bankName.begin(), bankName.end())));

    for (int voice = 0; voice < 48; ++voice)
        appendPackage(dump, 0x01, 0x00, toNibbles(voiceBytes(seed, voice)));
    dump.push_back(0xF7);
    return dump;
}

}  // namespace fixture
