/*
 * Prints the warnings facts::dumpWarnings finds in one message, each with the file and the dump it
 * concerns. A voice dump is placed by its byte offset, a bank dump by its number among the file's
 * banks.
 */
#include "bank/dump_warnings.h"

#include "bank/console.h"
#include "facts/describe.h"

namespace talvex::bank {

void warnOfDump(const std::string& path, const facts::FileContents& contents, const facts::HeldMessage& held) {
    if (held.voice) {
        for (const std::string& w : facts::dumpWarnings(*held.voice))
            warn(path, "voice dump at offset " + std::to_string(held.message.offset) + ": " + w);
        return;
    }
    if (!held.bank) return;
    std::size_t bankNumber = 0;
    // Counts bank dumps from 1 and skips other messages: for voice, bank, bank, the last is number
    // 2. The match is by address, so `held` must be an element of contents.messages, not a copy.
    for (const facts::HeldMessage& m : contents.messages) {
        if (m.bank) ++bankNumber;
        if (&m == &held) break;
    }
    for (const std::string& w : facts::dumpWarnings(*held.bank))
        warn(path, facts::messagePlace(held, bankNumber) + ": " + w);
}

}  // namespace talvex::bank
