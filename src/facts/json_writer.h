// A small writer of JSON text, enough for the one document of a file's
// facts: objects, arrays, strings, numbers, booleans and null. Arrays of
// numbers stay on one line; each object in an array starts a line of its
// own, so a listing of voices reads one voice a line and stays small.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "fb01/bytes.h"

namespace talvex::facts {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The key of the next member of an object.
    JsonWriter& key(const std::string& name);
    JsonWriter& value(const std::string& text);  // U+FFFD for bytes that are not UTF-8
    JsonWriter& value(const char* text) { return value(std::string(text)); }
    JsonWriter& value(bool flag);
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JsonWriter& value(T number) {
        return std::is_signed_v<T> ? signedNumber(static_cast<std::int64_t>(number))
                                   : unsignedNumber(static_cast<std::uint64_t>(number));
    }
    JsonWriter& null();
    // An array of the bytes as numbers.
    JsonWriter& bytes(ByteView bytes);
    // A member: key(name) and its value.
    template <class T>
    JsonWriter& member(const std::string& name, const T& v) {
        return key(name).value(v);
    }

    const std::string& text() const { return text_; }

private:
    JsonWriter& unsignedNumber(std::uint64_t number);
    JsonWriter& signedNumber(std::int64_t number);
    void beforeValue(bool isObject);
    void writeString(const std::string& text);

    struct Level {
        bool isObject;
        bool empty = true;
        bool brokeLine = false;  // some element started a line of its own
    };
    std::string text_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

// The length of the UTF-8 character at `at` in `text`, or 0 where the bytes
// there are not one.
std::size_t utf8Length(const std::string& text, std::size_t at);
// Whether `text` is valid UTF-8.
bool isUtf8(const std::string& text);

}  // namespace talvex::facts
