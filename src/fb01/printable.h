// Bytes of a dump as text a listing can show, whatever they hold.
#pragma once

#include <string>

#include "fb01/bytes.h"

namespace talvex::fb01 {

// Printable ASCII as it is, a backslash or double quote after a backslash,
// any other byte as \xHH: a name shows as it is, and safely.
std::string escaped(const std::string& bytes);

// Bytes in hex, a space between them: "89 00".
std::string hexBytes(ByteView bytes);

}  // namespace talvex::fb01
