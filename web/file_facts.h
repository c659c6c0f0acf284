// What a file chosen in the page holds, for the page to show: the same facts
// talvex-bank show gives, as one JSON document. Pure: bytes in, text out.
#pragma once

#include <string>

#include "fb01/bytes.h"

namespace talvex::web {

// The file's kind, size and first bytes; each message it carries (bank
// dumps with their form, channel, bank byte, name, package checks and 48
// voices; single voice dumps; anything else by its size); or, for a patch,
// its header and banks.
std::string fileFactsJson(ByteView file);

}  // namespace talvex::web
