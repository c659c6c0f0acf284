// A mono 16-bit PCM WAV file in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvex::fm {

// The bytes before the samples: "RIFF" and its size, "WAVE", the fmt chunk
// (8 + 16 bytes) and the data chunk's header.
constexpr std::size_t kWavHeaderSize = 8 + 4 + 8 + 16 + 8;

// The RIFF header, a 16-byte fmt chunk and the data chunk, all little-endian.
// Samples beyond what a RIFF size field can count are left out.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate);

}  // namespace talvex::fm
