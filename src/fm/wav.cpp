/*
 * Builds a mono 16-bit WAV image in one byte vector, front to back. The sample count is capped and
 * the sizes worked out first, so no header field needs patching afterwards. Numbers are appended
 * low byte first by shifting, whatever the machine's own byte order.
 */
#include "fm/wav.h"

#include <algorithm>

namespace talvex::fm {
namespace {

constexpr std::uint32_t kFmtChunkSize = 16;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerSample = kBitsPerSample / 8;
// "WAVE" and the two chunk headers, fmt's body: what the RIFF size counts
// besides the samples.
constexpr std::uint32_t kHeaderAfterRiffSize = 4 + 8 + kFmtChunkSize + 8;
// Keeps the RIFF size, 36 + data bytes, from wrapping past 32 bits.
constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderAfterRiffSize;
static_assert(8 + kHeaderAfterRiffSize == kWavHeaderSize);

// A literal of any length but four fails to compile; its terminating zero is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate) {
    // Whole samples only, at most 4,294,967,259 / 2 = 2,147,483,629, so the data size stays even
    // and the chunk needs no pad byte.
    const std::size_t count = std::min<std::size_t>(samples.size(), kMaxDataBytes / kBytesPerSample);
    const auto dataBytes = static_cast<std::uint32_t>(count * kBytesPerSample);
    const auto sampleRate = static_cast<std::uint32_t>(rate);

    std::vector<std::uint8_t> out;
    out.reserve(8 + kHeaderAfterRiffSize + dataBytes);
    putTag(out, "RIFF");
    put32(out, kHeaderAfterRiffSize + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, kFmtChunkSize);
    put16(out, kPcmFormat);
    put16(out, kChannels);
    put32(out, sampleRate);
    put32(out, sampleRate * kChannels * kBytesPerSample);  // bytes per second
    put16(out, kChannels * kBytesPerSample);               // bytes per sample frame
    put16(out, kBitsPerSample);
    putTag(out, "data");
    put32(out, dataBytes);
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
    for (std::size_t i = 0; i < count; ++i) put16(out, static_cast<std::uint16_t>(samples[i]));
    return out;
}

}  // namespace talvex::fm
