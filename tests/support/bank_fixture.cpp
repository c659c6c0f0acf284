/*
 * Computes dumps, MIDI files and expected patches from a seed. voiceBytes is the common source of
 * a bank's voices: dumps carry them as nibbles in checksummed packages, while expectedPatch lays
 * the same bytes out plainly, so a conversion is compared with data that never went through a
 * dump. No function keeps state, so equal arguments give equal bytes.
 */
#include "bank_fixture.h"

#include <string>

namespace fixture {
namespace {

// The count bytes hold 7 bits each: 01 00 is 128 nibbles, 00 40 is 64. They are not checked
// against the data, and the checksum leaves them out.
void appendPackage(Bytes& dump, std::uint8_t countHigh, std::uint8_t countLow, const Bytes& data) {
    dump.push_back(countHigh);
    dump.push_back(countLow);
    dump.insert(dump.end(), data.begin(), data.end());
    dump.push_back(checksum(data));
}

Bytes dumpWithHeader(Bytes dump, int seed, std::string name) {
    // Also cuts a longer name, as the count 00 40 holds only for 32 bytes.
    name.resize(32, '\0');
    appendPackage(dump, 0x00, 0x40, toNibbles(Bytes(name.begin(), name.end())));
    for (int voice = 0; voice < 48; ++voice) appendPackage(dump, 0x01, 0x00, toNibbles(voiceBytes(seed, voice)));
    dump.push_back(0xF7);
    return dump;
}

}  // namespace

// 200 gives 81 48: the low seven bits go in first, then the higher ones are put before them. Zero
// still gives one byte.
Bytes variableLength(std::size_t value) {
    Bytes bytes = {static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return bytes;
}

Bytes voiceBytes(int seed, int voice) {
    const std::string number = std::to_string(voice + 1);
    const std::string name =
        std::string("TALV") + static_cast<char>('A' + seed % 26) + (number.size() == 1 ? "0" + number : number);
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
        // True only after the first bank, 48 voices of 64 bytes; after the second the size is
        // 6148.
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
    // A sum of 291 gives 93, and together they make 384, a multiple of 128.
    return static_cast<std::uint8_t>(-sum & 0x7F);
}

Bytes makeBankDump(std::uint8_t bank, int seed) {
    // 8 name characters, then zeros, as the FB-01 sends a bank it named.
    return makeBankDumpOn(0x00, bank, seed, "TALVEX " + std::to_string(bank));
}

Bytes makeBankDumpOn(std::uint8_t channel, std::uint8_t bank, int seed, const std::string& name) {
    return dumpWithHeader({0xF0, 0x43, 0x75, channel, 0x00, 0x00, bank}, seed, name);
}

Bytes makeOlderBankDump(std::uint8_t channel, int seed, const std::string& name) {
    return dumpWithHeader({0xF0, 0x43, channel, 0x0C}, seed, name);
}

Bytes makeVoiceDump(std::uint8_t channel, int instrument, const Bytes& voice) {
    Bytes dump = {0xF0, 0x43, 0x75, channel, static_cast<std::uint8_t>(0x08 + instrument), 0x00, 0x00};
    appendPackage(dump, 0x01, 0x00, toNibbles(voice));
    dump.push_back(0xF7);
    return dump;
}

Bytes joinMessages(const std::vector<Bytes>& messages, const Bytes& between) {
    Bytes file = between;
    for (const Bytes& message : messages) {
        file.insert(file.end(), message.begin(), message.end());
        file.insert(file.end(), between.begin(), between.end());
    }
    return file;
}

Bytes makeMidiFile(const std::vector<Bytes>& messages) {
    Bytes track;
    for (const Bytes& message : messages) {
        track.insert(track.end(), {0x00, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x00});
        track.insert(track.end(), {0x00, 0xF0});
        // The count leaves out F0, already written above: a 6363-byte dump gives 6362, or B1 5A. A
        // message must not be empty, or the subtraction wraps.
        const Bytes length = variableLength(message.size() - 1);
        track.insert(track.end(), length.begin(), length.end());
        track.insert(track.end(), message.begin() + 1, message.end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});  // end of track
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // Taken once the track is complete, as the length covers the end-of-track event too; high byte
    // first.
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<std::uint8_t>(track.size() >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace fixture
