// What a listing of a file shows of each voice besides its fields: the
// reference that names it, and its mark (empty, or the same sound as a voice
// listed before it, named by that voice's reference).
#pragma once

#include <cstddef>
#include <string>

#include "facts/describe.h"
#include "facts/file_contents.h"
#include "facts/voice_list.h"
#include "fb01/voice.h"

namespace talvex::facts {

struct NamedVoice {
    std::string reference;
    VoiceMark mark;
};

// Voices are to be given in the order the listing shows them.
class ListingVoices {
public:
    ListingVoices(const std::string& file, const FileContents& contents) : names_(file, contents) {}

    // Voice `number` of the dump `held` (1 for a single voice dump's).
    NamedVoice ofMessage(const HeldMessage& held, std::size_t number, const fb01::Voice& voice) {
        return named(names_.of(held, number), voice);
    }
    // Program `program` of the patch.
    NamedVoice ofProgram(std::size_t program, const fb01::Voice& voice) {
        return named(names_.ofProgram(program), voice);
    }

private:
    NamedVoice named(std::string reference, const fb01::Voice& voice) {
        VoiceMark mark = marker_.mark(voice, reference);
        return {std::move(reference), std::move(mark)};
    }

    VoiceNames names_;
    VoiceMarker marker_;
};

}  // namespace talvex::facts
