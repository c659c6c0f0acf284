/*
 * Builds JSON by appending to one string, with a stack of the open objects and arrays. Keys,
 * values and opening brackets go through beforeValue, which uses the top of the stack to write the
 * comma or line break due. The caller gives one value after each key and pairs each begin with its
 * end, since an end pops a level.
 */
#include "facts/json_writer.h"

namespace talvex::facts {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

// `at` must lie inside the text. The lead byte sets the length and the least code point that needs
// it. E2 82 AC has length 3: the mask leaves 2 of E2, and six bits from each following byte make
// 0x20AC, which is above 0x800, so the result is 3.
std::size_t utf8Length(const std::string& s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, least = 0x10000;
    else
        return 0;
    if (at + length > s.size()) return 0;
    unsigned code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Refuses code points written longer than needed (E0 80 80 gives 0, below 0x800), those past
    // the Unicode range, and surrogates.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool isUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Length(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// A value right after its key needs no separator, as the key wrote the comma. `isObject` is true
// only for an object that is an element of an array.
void JsonWriter::beforeValue(bool isObject) {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) text_ += ',';
    level.empty = false;
    if (isObject) {
        // The indent follows the depth: an object in an array that is a member of the outermost
        // object has two levels open, so it gets 4 spaces.
        text_ += '\n' + std::string(2 * levels_.size(), ' ');
        level.brokeLine = true;
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue(!levels_.empty() && !levels_.back().isObject);
    text_ += '{';
    levels_.push_back({true});
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    levels_.pop_back();
    text_ += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue(false);
    text_ += '[';
    levels_.push_back({false});
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    // Read before the level is popped; the closing bracket then takes the indent of the level
    // outside.
    const bool brokeLine = levels_.back().brokeLine;
    levels_.pop_back();
    if (brokeLine) text_ += '\n' + std::string(2 * levels_.size(), ' ');
    text_ += ']';
    return *this;
}

JsonWriter& JsonWriter::key(const std::string& name) {
    beforeValue(false);
    writeString(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& s) {
    beforeValue(false);
    writeString(s);
    return *this;
}

void JsonWriter::writeString(const std::string& s) {
    text_ += '"';
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t length = utf8Length(s, at);
        // Replaces one byte and tries again at the next, so a stray FF before "a" costs only
        // itself.
        if (length == 0) {
            text_ += kReplacement;
            ++at;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[at]);
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += static_cast<char>(c);
        } else if (c == '\n') {
            text_ += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            text_ += "\\u00";
            text_ += kHexDigits[c >> 4];
            text_ += kHexDigits[c & 0x0F];
        } else {
            text_.append(s, at, length);
        }
        at += length;
    }
    text_ += '"';
}

JsonWriter& JsonWriter::value(bool flag) {
    beforeValue(false);
    text_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::unsignedNumber(std::uint64_t number) {
    beforeValue(false);
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::signedNumber(std::int64_t number) {
    beforeValue(false);
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue(false);
    text_ += "null";
    return *this;
}

JsonWriter& JsonWriter::bytes(ByteView bytes) {
    beginArray();
    // A std::uint8_t picks the integer template of value, so byte 0x43 is written as 67, not as a
    // character.
    for (const std::uint8_t byte : bytes) value(byte);
    return endArray();
}

}  // namespace talvex::facts
