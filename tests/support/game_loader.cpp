/*
 * Replays a patch as the nibbles and checksums sent for each voice, then holds them against two
 * bank dumps. The patch is first split into one or two banks; the comparison needs both and takes
 * them in order, so its text names the first difference.
 */
#include "game_loader.h"

namespace fixture {
namespace {

constexpr std::size_t kBankBytes = 48 * 64;

// Reads 3072 bytes from `start` without a check of its own, so the caller must make sure they are
// there.
std::vector<SentVoice> sendBank(const Bytes& data, std::size_t start) {
    std::vector<SentVoice> voices;
    for (std::size_t voice = 0; voice < 48; ++voice) {
        SentVoice sent{{}, 0};
        unsigned sum = 0;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint8_t byte = data[start + voice * 64 + i];
            sent.nibbles.push_back(byte & 0x0F);
            sent.nibbles.push_back(byte >> 4);
            sum += (byte & 0x0F) + (byte >> 4);
        }
        // The low seven bits of the negated sum: a sum of 200 gives 56, and 200 + 56 = 256 has
        // those bits clear.
        sent.checksum = static_cast<std::uint8_t>(-sum & 0x7F);
        voices.push_back(sent);
    }
    return voices;
}

std::string bankMismatch(const std::vector<SentVoice>& sent, const Bytes& dump, const std::string& bank) {
    // The last byte read is voice 48's checksum, at 74 + 131 * 47 + 130 = 6361.
    if (dump.size() < 6362) return bank + ": dump too short to compare";
    for (std::size_t voice = 0; voice < 48; ++voice) {
        const std::size_t package = 74 + 131 * voice;
        const std::string where = bank + " voice " + std::to_string(voice + 1);
        unsigned sum = 0;
        for (std::size_t i = 0; i < 128; ++i) {
            const std::uint8_t data = dump[package + 2 + i];
            // The whole byte counts in the sum, while only its low nibble is compared.
            sum += data;
            if (sent[voice].nibbles[i] != (data & 0x0F)) return where + ": nibble " + std::to_string(i) + " differs";
        }
        const std::uint8_t stored = dump[package + 130];
        const bool validInDump = ((sum + stored) & 0x7F) == 0;
        if (validInDump && sent[voice].checksum != stored) return where + ": checksum differs";
    }
    return "";
}

}  // namespace

LoadedPatch loadAsTheGame(const Bytes& patch) {
    LoadedPatch loaded;
    if (patch.size() < 2 || (patch[0] & 0x7F) != 9) {
        loaded.fatal = "not a patch resource";
        return loaded;
    }
    const std::size_t dataStart = 2 + static_cast<std::size_t>(patch[1]);
    const std::size_t dataSize = patch.size() >= dataStart ? patch.size() - dataStart : 0;
    if (dataSize < kBankBytes) {
        loaded.fatal = "fewer than 3072 data bytes";
        return loaded;
    }
    loaded.banks.push_back(sendBank(patch, dataStart));
    const std::size_t marker = dataStart + kBankBytes;
    // The size is tested first, so the marker bytes are read only where they exist.
    if (dataSize >= kBankBytes + 2 + kBankBytes && patch[marker] == 0xAB && patch[marker + 1] == 0xCD)
        loaded.banks.push_back(sendBank(patch, marker + 2));
    return loaded;
}

std::string gameLoadMismatch(const Bytes& patch, const Bytes& dump1, const Bytes& dump2) {
    const LoadedPatch loaded = loadAsTheGame(patch);
    if (!loaded.fatal.empty()) return "the game refuses the patch: " + loaded.fatal;
    if (loaded.banks.size() != 2) return "the game loads only the first bank";
    const std::string first = bankMismatch(loaded.banks[0], dump1, "first bank");
    return first.empty() ? bankMismatch(loaded.banks[1], dump2, "second bank") : first;
}

}  // namespace fixture
