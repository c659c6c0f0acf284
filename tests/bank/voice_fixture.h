// Files of chosen voices, for the tests of voices and assemble: a bank dump,
// a patch and a single voice dump of any 64-byte voices.
#pragma once

#include <string>
#include <vector>

#include "support/bank_fixture.h"

using Voices = std::vector<fixture::Bytes>;

// The 48 voices of the fixture bank of `seed`.
inline Voices fixtureVoices(int seed) {
    Voices voices;
    for (int k = 0; k < 48; ++k) voices.push_back(fixture::voiceBytes(seed, k));
    return voices;
}

// A standard 6363-byte dump of bank 0 named "CHOSEN", with correct count
// bytes and checksums, of `voices` (48 of them).
inline fixture::Bytes dumpOf(const Voices& voices) {
    fixture::Bytes dump = {0xF0, 0x43, 0x75, 0x00, 0x00, 0x00, 0x00};
    const auto package = [&dump](std::uint8_t high, std::uint8_t low, const fixture::Bytes& bytes) {
        const fixture::Bytes nibbles = fixture::toNibbles(bytes);
        dump.insert(dump.end(), {high, low});
        dump.insert(dump.end(), nibbles.begin(), nibbles.end());
        dump.push_back(fixture::checksum(nibbles));
    };
    fixture::Bytes name = {'C', 'H', 'O', 'S', 'E', 'N', ' ', ' '};
    name.resize(32, 0);
    package(0x00, 0x40, name);
    for (const fixture::Bytes& voice : voices) package(0x01, 0x00, voice);
    dump.push_back(0xF7);
    return dump;
}

// 89 00, the voices of the first bank, and AB CD and those of the second
// if there are 96.
inline fixture::Bytes patchOf(const Voices& voices) {
    fixture::Bytes patch = {0x89, 0x00};
    for (std::size_t k = 0; k < voices.size(); ++k) {
        if (k == 48) patch.insert(patch.end(), {0xAB, 0xCD});
        patch.insert(patch.end(), voices[k].begin(), voices[k].end());
    }
    return patch;
}

// `voice` with its 7 name bytes replaced by `name`, padded with spaces.
inline fixture::Bytes named(fixture::Bytes voice, std::string name) {
    name.resize(7, ' ');
    std::copy(name.begin(), name.end(), voice.begin());
    return voice;
}
