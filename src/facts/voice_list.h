// Every voice a file holds under its reference, the voices a reference
// stands for, and the marks a listing gives a voice: empty, or the same
// sound as one listed before it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "facts/file_contents.h"
#include "facts/outcome.h"
#include "facts/voice_ref.h"
#include "fb01/voice.h"

namespace talvex::facts {

// The voices a reference numbers together: a patch's programs, a bank
// dump's voices, the voices of a cut-short dump that arrived whole, or a
// file's single voice dumps.
struct VoiceGroup {
    enum class Kind { patch, bankDump, cutShortDump, voiceDumps };
    Kind kind = Kind::bankDump;
    std::size_t firstNumber = 1;                     // 0 for a patch's programs
    std::vector<std::optional<fb01::Voice>> voices;  // by number; none for a voice that did not arrive whole
    std::vector<const HeldMessage*> from;            // the dump of each voice; none in a patch
};

// A file's groups, as references count them: a patch is one group; a file
// of messages has one group per whole bank dump in file order (K is the
// number --pick takes), then one per dump cut short of which some voice
// arrived whole, then one for all its single voice dumps if it has any. A file of
// one group names its voices FILE:N, a file of several FILE:K:N.
std::vector<VoiceGroup> voiceGroups(const FileContents& contents);

// The voices of a bank dump cut short that arrived whole, by voice number
// 1-48 (none for a voice that did not), or nothing when `held` is not such
// a dump.
std::optional<std::vector<std::optional<fb01::Voice>>> cutShortDumpVoices(const HeldMessage& held);

// The reference of each voice of a file by where it stands, for the
// listings that walk a file's messages or a patch's banks.
class VoiceNames {
public:
    VoiceNames(const std::string& file, const FileContents& contents);
    // Voice `number` (1-48) of the bank dump or dump cut short `held`; for a
    // single voice dump, its voice (`number` 1).
    std::string of(const HeldMessage& held, std::size_t number) const;
    // Program `program` of the patch.
    std::string ofProgram(std::size_t program) const;

private:
    std::string file_;
    std::vector<VoiceGroup> groups_;
};

struct ListedVoice {
    std::string ref;
    fb01::Voice voice{};
    const HeldMessage* from = nullptr;  // the dump it came from; none in a patch
};

// Every voice of the file named `file`, in order, under its reference.
std::vector<ListedVoice> fileVoices(const std::string& file, const std::vector<VoiceGroup>& groups);
// The same, one voice at a time, with the reference in a buffer reused from
// voice to voice: for a listing of an archive.
void forEachVoice(const std::string& file, const std::vector<VoiceGroup>& groups,
                  const std::function<void(const std::string& ref, const fb01::Voice& voice)>& visit);

// The voices `ref` stands for in the file whose contents are `contents`,
// each under the reference of that one voice. Refused, in words about the
// file: a file that holds no voices, a K or a number past the end, K for a
// file of one group, none for a file of several, and a voice of a cut-short
// dump that did not arrive whole.
Outcome<std::vector<ListedVoice>> resolveVoiceRef(const VoiceRef& ref, const std::vector<VoiceGroup>& groups);

// All 64 bytes zero: a slot the module was never given a voice for.
bool isEmptyVoice(const fb01::Voice& voice);

// Bytes 0-6 are the name and byte 7 the user code; from byte 8 on the bytes
// make the sound. Two voices with the same bytes there sound the same.
constexpr std::size_t kSoundStart = 8;
using Sound = std::array<std::uint8_t, fb01::kVoiceSize - kSoundStart>;
Sound soundOf(const fb01::Voice& voice);
bool sameSound(const fb01::Voice& a, const fb01::Voice& b);

// The reference of the first voice of each sound met: all a listing keeps,
// however many files it goes through. An open table of the sounds' hashes,
// small enough to stay in the cache over an archive of thousands of banks.
class SoundIndex {
public:
    // The reference of an earlier voice of the same sound, or null (then
    // `ref` is kept as the first of its sound). Empty voices are not indexed.
    // The text stays valid as long as the index.
    const std::string* firstOfSound(const fb01::Voice& voice, const std::string& ref);
    std::size_t size() const { return sounds_.size(); }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t entry = 0;  // 1 + the index into sounds_ and refs_; 0 for a free slot
    };
    void grow();
    std::vector<Slot> slots_;
    std::vector<Sound> sounds_;
    std::vector<std::string> refs_;
};

// A listing's line for one voice, without a line end:
// REF  "NAME"  algorithm A  feedback F  transpose +T  operators 12-4[  empty][  same sound as REF]
std::string voiceLine(const ListedVoice& voice, const std::string* sameSoundAs);
// The same line appended to `out`, with its line end: for a listing of an
// archive, which builds one for every voice.
void appendVoiceLine(std::string& out, const std::string& ref, const fb01::Voice& voice,
                     const std::string* sameSoundAs);

}  // namespace talvex::facts
