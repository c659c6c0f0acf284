// Byte buffers as the formats see them, and the faults they can report.
// Nothing here touches a file or the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace talvex {

using Bytes = std::vector<std::uint8_t>;

// A read-only window on bytes owned elsewhere.
struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    ByteView() = default;
    ByteView(const std::uint8_t* bytes, std::size_t count) : data(bytes), size(count) {}
    template <class Container>
    ByteView(const Container& bytes) : data(bytes.data()), size(bytes.size()) {}

    std::uint8_t operator[](std::size_t i) const { return data[i]; }
    const std::uint8_t* begin() const { return data; }
    const std::uint8_t* end() const { return data + size; }
    // The bytes from `offset` on, at most `count` of them.
    ByteView sub(std::size_t offset, std::size_t count = static_cast<std::size_t>(-1)) const {
        if (offset > size) offset = size;
        if (count > size - offset) count = size - offset;
        return {data + offset, count};
    }
};

// Why bytes are not what they were taken for.
enum class Fault {
    // a System Exclusive message read as an FB-01 bank or voice
    notAnFb01Dump,         // neither header of a bank dump nor of a voice dump
    wrongDumpLength,       // an FB-01 header, but not the length of its form
    // a file of messages
    notAFileOfDumps,       // neither SysEx messages, a Standard MIDI File nor a patch
    badMidiFile,           // a Standard MIDI File whose chunks or events run past its end
    // a patch read as the game reads it
    notAPatch,             // byte 0 is not resource type 9
    patchTooShort,         // fewer than 48 voices of data after the header
};

// A value, or the fault that prevented it.
template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Fault fault) : state_(fault) {}

    bool ok() const { return state_.index() == 0; }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    Fault fault() const { return std::get<1>(state_); }

private:
    std::variant<T, Fault> state_;
};

}  // namespace talvex
