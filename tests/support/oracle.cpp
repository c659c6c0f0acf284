/*
 * Predicts the verdict on a dump and the patch two dumps give, and makes spoiled dumps to try the
 * prediction on. A spoiled pair starts as two generated dumps, each then sent through mutate up to
 * twice. The random choices all come from the caller's generator, so the same generator state
 * leads to the same choices.
 */
#include "support/oracle.h"

#include <algorithm>
#include <sstream>

namespace fixture {
namespace {

// Reads as far as offset 76 + 131 * 47 + 127 = 6360 unchecked, so the dump should have passed
// dumpVerdict first.
void appendBank(Bytes& patch, const Bytes& dump) {
    for (std::size_t voice = 0; voice < 48; ++voice) {
        const std::size_t data = 7 + 67 + 131 * voice + 2;
        // The low nibble comes first: 0x05 then 0x0A become 0xA5.
        for (std::size_t i = 0; i < 64; ++i)
            patch.push_back(
                static_cast<std::uint8_t>((dump[data + 2 * i + 1] & 0x0F) << 4 | (dump[data + 2 * i] & 0x0F)));
    }
}

}  // namespace

Verdict dumpVerdict(const File& file, std::uint8_t bank) {
    if (!file) return Verdict::missing;
    const Bytes header = {0xF0, 0x43, 0x75, 0x00, 0x00, 0x00, bank};
    // The header is judged before the size: six bytes give badHeader, while the seven right bytes
    // alone give badSize. The length test keeps std::equal inside the file.
    if (file->size() < 7 || !std::equal(header.begin(), header.end(), file->begin())) return Verdict::badHeader;
    if (file->size() != 6363) return Verdict::badSize;
    return Verdict::passes;
}

Bytes oraclePatch(const Bytes& dump1, const Bytes& dump2) {
    Bytes patch = {0x89, 0x00};
    appendBank(patch, dump1);
    patch.insert(patch.end(), {0xAB, 0xCD});
    appendBank(patch, dump2);
    return patch;
}

// `file` must hold a value on entry; it may hold none on return.
std::string mutate(File& file, std::mt19937& random) {
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Bytes& bytes = *file;
    std::ostringstream how;
    const std::size_t kind = below(6);
    if (bytes.empty() && kind != 1 && kind != 5) return "left empty";  // nothing to cut or change
    switch (kind) {
    case 0: {  // truncate, often near either end
        const std::size_t size = bytes.size();
        const std::size_t near = below(3);
        // Always shorter than before: of 6363 bytes, the first way keeps 0 to 11 and the second
        // 6355 to 6362.
        const std::size_t keep = near == 0   ? below(std::min<std::size_t>(12, size))
                                 : near == 1 ? size - 1 - below(std::min<std::size_t>(8, size))
                                             : below(size);
        bytes.resize(keep);
        how << "truncated to " << keep;
        break;
    }
    case 1: {  // extend with random bytes
        const std::size_t extra = below(4) == 0 ? 1 + below(8000) : 1 + below(16);
        for (std::size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
        how << "extended by " << extra;
        break;
    }
    case 2: {  // one of the seven header bytes
        const std::size_t at = below(7);
        const auto value = static_cast<std::uint8_t>(below(4) == 0 ? random() : bytes[at] ^ (1u << below(8)));
        how << "header byte " << at << " set to " << static_cast<int>(value);
        bytes[at] = value;
        break;
    }
    case 3:
    case 4: {  // any byte
        const std::size_t at = below(bytes.size());
        const auto value = static_cast<std::uint8_t>(random());
        how << "byte " << at << " set to " << static_cast<int>(value);
        bytes[at] = value;
        break;
    }
    // Returns at once, as `bytes` refers to the contents that reset has just destroyed.
    default: file.reset(); return "removed";
    }
    return how.str();
}

DumpPair spoiledPair(std::mt19937& random) {
    DumpPair pair{{makeBankDump(0, static_cast<int>(random() % 26)), makeBankDump(1, static_cast<int>(random() % 26))},
                  ""};
    for (int which = 0; which < 2; ++which) {
        const int changes = static_cast<int>(random() % 3);
        // Stops once the file is removed, since mutate needs contents to work on.
        for (int i = 0; i < changes && pair.files[which]; ++i)
            pair.story += " bankfile" + std::to_string(which + 1) + " " + mutate(pair.files[which], random) + ";";
    }
    return pair;
}

}  // namespace fixture
