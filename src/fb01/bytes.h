// Byte buffers as the formats see them, and the value-or-fault that every
// layer returns (each layer names its own faults). Nothing here touches a
// file or the console.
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

// A value, or the fault (of the layer's own fault type) that prevented it.
template <class T, class Fault>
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
