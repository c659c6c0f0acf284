// What a file chosen in the page holds, for the page to show: the same facts
// talvex-bank show gives, as one JSON document. Pure: bytes in, text out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fb01/bank_dump.h"
#include "fb01/bytes.h"

namespace talvex::web {

struct FoundBank {
    std::size_t offset;  // where its message starts in the file
    fb01::BankDump dump;
};

// Every System Exclusive message of a .syx or MIDI file that reads as a bank
// dump, in file order. None for a patch, a bad MIDI file or anything else.
std::vector<FoundBank> banksInFile(ByteView file);

// The file's kind, size and first bytes; each message it carries (bank
// dumps with their form, channel, bank byte, name, package checks and 48
// voices; single voice dumps; anything else by its size); or, for a patch,
// its header and banks.
std::string fileFactsJson(ByteView file);

}  // namespace talvex::web
