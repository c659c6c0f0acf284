#include "fm/render.h"

#include <algorithm>
#include <cmath>

#include "fm/chip.h"
#include "fm/resample.h"
#include "fm/voice_registers.h"

namespace talvex::fm {
namespace {

std::size_t chipSamples(double seconds) {
    // NaN and negative times are no time at all.
    const double clamped = seconds > 0 ? std::min(seconds, kMaxNoteSeconds) : 0.0;
    return static_cast<std::size_t>(std::llround(clamped * kChipRate));
}

}  // namespace

std::vector<std::int16_t> renderChipRate(const fb01::Voice& voice, const Note& note) {
    Chip chip;
    for (const RegisterWrite& w : noteSetup(voice, note.midiNote, note.velocity)) {
        chip.write(w.address, w.value);
    }
    const RegisterWrite on = keyOn(voice);
    chip.write(on.address, on.value);

    // With no time on, the key-off overwrites the key-on before the chip
    // sees it: a silent note.
    const std::size_t keyOffAt = chipSamples(note.onSeconds);
    std::vector<std::int16_t> samples(keyOffAt + chipSamples(note.releaseSeconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i == keyOffAt) {
            const RegisterWrite off = keyOff();
            chip.write(off.address, off.value);
        }
        samples[i] = chip.nextSample();
    }
    return samples;
}

std::vector<std::int16_t> render(const fb01::Voice& voice, const Note& note, int rate) {
    if (rate == kChipRate) return renderChipRate(voice, note);
    if (rate == kCdRate) return resampleTo44100(renderChipRate(voice, note));
    return {};
}

}  // namespace talvex::fm
