// The two sample rates of an audition.
#pragma once

namespace talvex::fm {

// The FB-01 clocks its YM2164 at 4 MHz, and the chip makes one output sample
// every 64 clocks.
constexpr int kChipRate = 4'000'000 / 64;  // 62,500 Hz
constexpr int kCdRate = 44'100;

}  // namespace talvex::fm
