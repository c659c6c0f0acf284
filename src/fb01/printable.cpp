/*
 * Builds text byte by byte: escaped spells out only what a listing cannot show, hexBytes spells
 * out everything, and both take their two digits from hexByte.
 */
#include "fb01/printable.h"

namespace talvex::fb01 {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string hexByte(std::uint8_t byte) { return {kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]}; }
bool printable(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

}  // namespace

std::string escaped(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Tested before printable(), which accepts both characters and would let them through
        // without their backslash.
        if (c == '\\' || c == '"') {
            text += '\\';
            text += c;
        } else if (printable(byte)) {
            text += c;
        } else {
            text += "\\x" + hexByte(byte);
        }
    }
    return text;
}

std::string hexBytes(ByteView bytes) {
    std::string hex;
    for (const std::uint8_t byte : bytes) hex += (hex.empty() ? "" : " ") + hexByte(byte);
    return hex;
}

}  // namespace talvex::fb01
