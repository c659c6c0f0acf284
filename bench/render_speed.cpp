// How fast the audition renders: a few voices as 2 s notes at 44,100 Hz
// (what the command line and the page ask for), and every voice of a
// synthetic 48-voice bank at the chip's 62,500 Hz. Targets: at most 20 ms a
// note at 44,100 Hz, at most 1 s for the bank. Run a release build.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fb01/voice.h"
#include "fm/render.h"

namespace {

namespace fb01 = talvex::fb01;
namespace fm = talvex::fm;

constexpr int kRuns = 20;
constexpr int kBankVoices = 48;

// A deterministic spread of voices: every algorithm, feedback level and LFO
// waveform, all four operators on.
fb01::Voice syntheticVoice(unsigned seed) {
    std::uint32_t state = 2463534242u ^ (seed * 2654435761u);
    auto next = [&state] {  // xorshift32
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    fb01::Voice v{};
    v[8] = static_cast<std::uint8_t>(next());          // LFO speed
    v[9] = static_cast<std::uint8_t>(next() & 0x7F);   // AMD
    v[10] = static_cast<std::uint8_t>(next() & 0x7F);  // PMD
    v[11] = 0x78;
    v[12] = static_cast<std::uint8_t>(0xC0 | ((seed % 8) << 3) | (seed % 8));
    v[13] = static_cast<std::uint8_t>(next() & 0x73);
    v[14] = static_cast<std::uint8_t>((seed % 4) << 5);
    for (int op = 0; op < 4; ++op) {
        std::uint8_t* b = v.data() + 16 + 8 * op;
        b[0] = static_cast<std::uint8_t>(op == 3 ? 0 : next() % 40);
        b[3] = static_cast<std::uint8_t>(next() & 0x7F);
        b[4] = static_cast<std::uint8_t>(next() & 0xDF);
        b[5] = static_cast<std::uint8_t>(next() & 0x9F);
        b[6] = static_cast<std::uint8_t>(next() & 0xDF);
        b[7] = static_cast<std::uint8_t>(next());
    }
    return v;
}

struct Times {
    double medianMs;
    double minMs;
};

template <typename Work>
Times measure(Work work) {
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

}  // namespace

int main() {
    const fm::Note note{60, 127, 1.0, 1.0};
    std::size_t checksum = 0;  // keeps the work from being optimised away

    std::printf("2 s notes at %d Hz, %d runs each:\n", fm::kCdRate, kRuns);
    for (unsigned seed : {1u, 4u, 7u, 13u}) {
        const fb01::Voice voice = syntheticVoice(seed);
        const Times cd = measure([&] { checksum += fm::render(voice, note, fm::kCdRate).size(); });
        const Times chip = measure([&] { checksum += fm::render(voice, note, fm::kChipRate).size(); });
        std::printf("  voice %2u (algorithm %u): median %6.2f ms, min %6.2f ms (at %d Hz: %.2f, %.2f)\n", seed,
                    seed % 8, cd.medianMs, cd.minMs, fm::kChipRate, chip.medianMs, chip.minMs);
    }

    std::vector<fb01::Voice> bank;
    for (unsigned k = 0; k < kBankVoices; ++k) bank.push_back(syntheticVoice(100 + k));
    const Times t = measure([&] {
        for (const fb01::Voice& voice : bank) checksum += fm::render(voice, note, fm::kChipRate).size();
    });
    std::printf("%d voices, 2 s each at %d Hz, %d runs: median %.1f ms, min %.1f ms\n", kBankVoices, fm::kChipRate,
                kRuns, t.medianMs, t.minMs);
    return checksum == 0;
}
