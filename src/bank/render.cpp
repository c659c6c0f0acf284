// talvex-bank render: one note of a voice, as the FB-01's chip computes it,
// written as a WAV file.
#include <cmath>
#include <cstdio>

#include "bank/commands.h"
#include "bank/console.h"
#include "bank/dump_warnings.h"
#include "bank/input_file.h"
#include "bank/output_file.h"
#include "facts/voice_list.h"
#include "fb01/printable.h"
#include "fm/render.h"
#include "fm/wav.h"

namespace talvex::bank {
namespace {

// "1", "0.25": a time as the user would write it.
std::string secondsText(double seconds) {
    // %g drops trailing zeros and keeps six significant digits, so 1.0 gives "1" and 0.25 gives
    // "0.25". Its longest result, with sign and exponent, is well under 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

int runRender(const RenderOptions& options) {
    const facts::Outcome<facts::VoiceRef> ref = facts::parseVoiceRef(options.voice);
    // Checked by the command line already: one voice, named by its number.
    InputFile input;
    if (const auto refusal = readInputFile(ref.value().file, input)) {
        refuse(ref.value().file, *refusal);
        return 1;
    }
    const std::vector<facts::VoiceGroup> groups = facts::voiceGroups(input.contents);
    // The reference is looked up among the voices the file really holds, so a well-formed
    // reference can still fail here, and the reason is then reported against the input file.
    const facts::Outcome<std::vector<facts::ListedVoice>> voices = facts::resolveVoiceRef(ref.value(), groups);
    if (!voices.ok()) {
        refuse(ref.value().file, voices.reason());
        return 1;
    }
    const facts::ListedVoice& voice = voices.value().front();
    // A voice with no source message has no dump to warn about, so the pointer is tested before it
    // is followed.
    if (voice.from) warnOfDump(ref.value().file, input.contents, *voice.from);

    // One refusal is carried through the same-file test, the clearing and the writing; each runs
    // only while it is still empty, so the first reason is the one reported, and against the
    // output path.
    Refusal refusal = refuseSameFile(options.out, {ref.value().file});
    Output output;
    if (!refusal) refusal = clearOutput(options.out, options.force, output);
    const fm::Note note{options.note, options.velocity, options.onSeconds, options.releaseSeconds};
    const std::vector<std::int16_t> samples = fm::render(voice.voice, note, options.rate);
    if (!refusal) refusal = writeOutput(output, fm::wavFile(samples, options.rate));
    if (refusal) {
        refuse(options.out, *refusal);
        return 1;
    }
    // The name is the first kVoiceNameSize bytes of the voice, copied by length so that a zero
    // byte does not cut it short, and escaped before it is printed.
    const std::string name(voice.voice.begin(), voice.voice.begin() + fb01::kVoiceNameSize);
    print("wrote " + options.out + ": \"" + fb01::escaped(name) + "\" from " + voice.ref + ", note " +
          std::to_string(options.note) + ", velocity " + std::to_string(options.velocity) + ", " +
          secondsText(options.onSeconds) + " s on, " + secondsText(options.releaseSeconds) + " s released, " +
          std::to_string(samples.size()) + " samples at " + std::to_string(options.rate) + " Hz\n");
    return 0;
}

}  // namespace talvex::bank
