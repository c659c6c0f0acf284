/*
 * Maps text byte by byte into two other forms, one to compare with Windows output and one to print
 * in messages.
 */
#include "support/console_text.h"

#include <sstream>

namespace fixture {

std::string withCrLf(const std::string& text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

std::string shown(const std::string& text) {
    std::ostringstream out;
    // Unsigned, so byte 0xE9 prints as \xe9 and not as a sign-extended ffffffe9.
    for (unsigned char c : text) {
        if (c == '\n') {
            out << "\\n\n";
        } else if (c == '\r') {
            out << "\\r";
        } else if (c < 0x20 || c >= 0x7F) {
            out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
        } else {
            out << c;
        }
    }
    return "\"" + out.str() + "\"";
}

}  // namespace fixture
