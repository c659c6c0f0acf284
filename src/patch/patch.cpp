/*
 * Builds the two-bank patch and reads a patch back into one or two banks. Building moves one
 * output pointer forward through the array, so the copies must run in file order. Reading takes
 * header length and bank count from the bytes themselves, and an incomplete second bank is no
 * Fault: the first is still returned.
 */
#include "patch/patch.h"

#include <algorithm>
#include <string>

namespace talvex::patch {
namespace {

std::uint8_t* copyBank(const fb01::Bank& bank, std::uint8_t* out) {
    for (const fb01::Voice& voice : bank) out = std::copy(voice.begin(), voice.end(), out);
    return out;
}

// Needs at least kBankSize bytes in `data`; parsePatch checks that before both calls.
fb01::Bank readBank(ByteView data) {
    fb01::Bank bank;
    for (std::size_t k = 0; k < bank.size(); ++k) {
        const ByteView voice = data.sub(k * fb01::kVoiceSize, fb01::kVoiceSize);
        std::copy(voice.begin(), voice.end(), bank[k].begin());
    }
    return bank;
}

}  // namespace

PatchBytes buildPatch(const fb01::Bank& first, const fb01::Bank& second) {
    PatchBytes patch;
    patch[0] = kTypeByte;
    patch[1] = 0x00;
    std::uint8_t* out = copyBank(first, patch.data() + kHeaderSize);
    out = std::copy(kSecondBankMarker.begin(), kSecondBankMarker.end(), out);
    copyBank(second, out);
    return patch;
}

Result<Patch> parsePatch(ByteView file) {
    // The size test comes first, because byte 0 and byte 1 are read next.
    if (file.size < kHeaderSize || !isPatchType(file[0])) return Fault::notAPatch;
    Patch patch;
    patch.typeByte = file[0];
    patch.headerSize = headerSizeOf(file[1]);
    const ByteView data = file.sub(patch.headerSize);
    if (data.size < kBankSize) return Fault::patchTooShort;
    patch.banks.push_back(readBank(data));
    const ByteView rest = data.sub(kBankSize);
    // A marker with 3071 bytes after it leaves one bank and sets secondBankCut; other trailing
    // bytes are ignored.
    const bool marked = rest.size >= kSecondBankMarker.size() &&
                        std::equal(kSecondBankMarker.begin(), kSecondBankMarker.end(), rest.begin());
    if (marked && rest.size >= kSecondBankMarker.size() + kBankSize)
        patch.banks.push_back(readBank(rest.sub(kSecondBankMarker.size())));
    else
        patch.secondBankCut = marked;
    return patch;
}

fb01::BankNameData extractedBankName(std::size_t place) { return fb01::bankNameData("PATCH " + std::to_string(place)); }

}  // namespace talvex::patch
