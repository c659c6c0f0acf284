// The chip's signed right shift: division by a power of two, rounding toward
// minus infinity. Written out so that it does not lean on how a C++17 compiler
// shifts negative numbers.
#pragma once

namespace talvex::fm {

template <typename Int>
constexpr Int floorShift(Int value, int bits) {
    return value >= 0 ? value >> bits : ~(~value >> bits);
}

}  // namespace talvex::fm
