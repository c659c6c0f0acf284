/*
 * Arranges the voices of a file in numbered groups, names each voice by a reference, and finds
 * voices again from one. voiceGroups fixes the order of the groups, and the naming, visiting and
 * resolving code counts K from that order, writing a K only where there are several groups. Groups
 * built from messages point back into the FileContents, which must therefore stay alive and in
 * place. Apart from this, SoundIndex remembers the first reference of each sound, so that
 * appendVoiceLine can be told which earlier voice sounds the same.
 */
#include "facts/voice_list.h"

#include <algorithm>
#include <cstring>

#include "facts/describe.h"

namespace talvex::facts {
namespace {

using Kind = VoiceGroup::Kind;

// The two vectors run in step: entry i of `voices` and of `from` both belong to voice firstNumber
// + i.
VoiceGroup bankGroup(const fb01::Bank& bank, std::size_t firstNumber, Kind kind, const HeldMessage* from) {
    VoiceGroup group;
    group.kind = kind;
    group.firstNumber = firstNumber;
    group.voices.assign(bank.begin(), bank.end());
    group.from.assign(bank.size(), from);
    return group;
}

// Needs a group with at least one voice, as the subtraction is unsigned. A patch of 96 voices
// counted from 0 ends at 95.
std::size_t lastNumber(const VoiceGroup& group) { return group.firstNumber + group.voices.size() - 1; }

std::string plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// What the K of a file of several groups count: "3 bank dumps", or each
// named where they are not all bank dumps.
std::string groupsText(const std::vector<VoiceGroup>& groups) {
    if (std::all_of(groups.begin(), groups.end(), [](const VoiceGroup& g) { return g.kind == Kind::bankDump; }))
        return plural(groups.size(), "bank dump");
    std::string text;
    // Three groups read, for example, "K 1: a bank dump, K 2: a bank dump cut short and K 3: its 4
    // single voice dumps".
    for (std::size_t k = 0; k < groups.size(); ++k) {
        text += k == 0 ? "" : k + 1 == groups.size() ? " and " : ", ";
        text += "K " + std::to_string(k + 1) + ": ";
        switch (groups[k].kind) {
        case Kind::bankDump: text += "a bank dump"; break;
        case Kind::cutShortDump: text += "a bank dump cut short"; break;
        case Kind::voiceDumps: text += "its " + plural(groups[k].voices.size(), "single voice dump"); break;
        case Kind::patch: text += "a patch"; break;
        }
    }
    return text;
}

// "a.syx:1-48", "a.syx:2:1-3", "PATCH.002:0-95": every number of a group.
std::string groupRange(const std::string& file, std::optional<std::size_t> k, const VoiceGroup& group) {
    return voiceRefText({file, k, NumberRange{group.firstNumber, lastNumber(group)}});
}

// What a file of one group holds, for a reference that gave it a K.
std::string oneGroupText(const VoiceGroup& group) {
    switch (group.kind) {
    case Kind::patch: return "is an SCI patch";
    case Kind::bankDump: return "holds one bank dump";
    case Kind::cutShortDump: return "holds one bank dump, cut short";
    case Kind::voiceDumps: return "holds " + plural(group.voices.size(), "single voice dump");
    }
    return "";
}

}  // namespace

std::optional<std::vector<std::optional<fb01::Voice>>> cutShortDumpVoices(const HeldMessage& held) {
    if (!held.cutBank) return std::nullopt;
    // Numbered as in a whole dump: the voices lost at the cut, or whose
    // package does not hold, are there as none.
    std::vector<std::optional<fb01::Voice>> voices(fb01::kVoicesPerBank);
    // Intact voices are numbered from 1, so voice 3 fills slot 2; slots that no voice fills stay
    // without a value.
    for (const fb01::IntactVoice& intact : held.cutBank->intactVoices) voices[intact.number - 1] = intact.voice;
    return voices;
}

// The groups come in a fixed order: whole bank dumps, then cut-short dumps, then one group of all
// the single voice dumps. A file with a voice dump, a cut-short dump and a bank dump, in that
// order, gives the bank dump K 1, the cut-short dump K 2 and the voice dump K 3.
std::vector<VoiceGroup> voiceGroups(const FileContents& contents) {
    std::vector<VoiceGroup> groups;
    if (contents.patch) {
        VoiceGroup group;
        group.kind = Kind::patch;
        // Programs count from 0 straight through the banks, so the second bank goes on where the
        // first ends.
        group.firstNumber = 0;
        for (const fb01::Bank& bank : contents.patch->banks)
            group.voices.insert(group.voices.end(), bank.begin(), bank.end());
        group.from.assign(group.voices.size(), nullptr);
        groups.push_back(std::move(group));
        return groups;
    }
    // The whole bank dumps first, so that K is the number --pick takes.
    std::vector<VoiceGroup> cutShort;
    VoiceGroup voiceDumps;
    voiceDumps.kind = Kind::voiceDumps;
    for (const HeldMessage& held : contents.messages) {
        if (held.bank) {
            groups.push_back(bankGroup(held.bank->voices, 1, Kind::bankDump, &held));
        } else if (held.voice) {
            voiceDumps.voices.push_back(held.voice->voice);
            // A single voice dump is numbered by its place in this group, not by its place among
            // the messages.
            voiceDumps.from.push_back(&held);
        } else if (held.cutBank && !held.cutBank->intactVoices.empty()) {
            VoiceGroup group;
            group.kind = Kind::cutShortDump;
            group.voices = *cutShortDumpVoices(held);
            group.from.assign(group.voices.size(), &held);
            cutShort.push_back(std::move(group));
        }
    }
    // Appended only after the loop, since a whole bank dump may still follow a cut-short one in
    // the file.
    for (VoiceGroup& group : cutShort) groups.push_back(std::move(group));
    if (!voiceDumps.voices.empty()) groups.push_back(std::move(voiceDumps));
    return groups;
}

VoiceNames::VoiceNames(const std::string& file, const FileContents& contents)
    : file_(file), groups_(voiceGroups(contents)) {}

// Finds the message by its address, so `held` must be the very element of the contents given to
// the constructor; a copy would not be found. For a single voice dump the `number` passed in is
// ignored and its place in the group is used.
std::string VoiceNames::of(const HeldMessage& held, std::size_t number) const {
    for (std::size_t k = 0; k < groups_.size(); ++k) {
        const VoiceGroup& g = groups_[k];
        const std::optional<std::size_t> group = groups_.size() > 1 ? std::optional<std::size_t>(k + 1) : std::nullopt;
        for (std::size_t i = 0; i < g.from.size(); ++i) {
            if (g.from[i] != &held) continue;
            return voiceRefText(file_, group, g.kind == Kind::voiceDumps ? i + 1 : number);
        }
    }
    return voiceRefText(file_, std::nullopt, number);  // a message that holds no voice: not asked for
}

std::string VoiceNames::ofProgram(std::size_t program) const { return voiceRefText(file_, std::nullopt, program); }

// The string given to `visit` is one buffer, overwritten for each voice, so a visitor that wants
// to keep a reference has to copy it.
void forEachVoice(const std::string& file, const std::vector<VoiceGroup>& groups,
                  const std::function<void(const std::string& ref, const fb01::Voice& voice)>& visit) {
    std::string ref;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const std::optional<std::size_t> group = groups.size() > 1 ? std::optional<std::size_t>(k + 1) : std::nullopt;
        const VoiceGroup& g = groups[k];
        // "FILE:" or "FILE:K:", then each number.
        std::string prefix = voiceRefText(file, group, 0);
        // Drops the 0 just written, so "a.syx:2:0" leaves "a.syx:2:" as the start of each
        // reference in the group.
        prefix.pop_back();
        for (std::size_t i = 0; i < g.voices.size(); ++i) {
            // A missing voice is passed over, but the number still moves on, so the voices after
            // it keep the numbers they have in the whole dump.
            if (!g.voices[i]) continue;
            ref.assign(prefix);
            ref += std::to_string(g.firstNumber + i);
            visit(ref, *g.voices[i]);
        }
    }
}

std::vector<ListedVoice> fileVoices(const std::string& file, const std::vector<VoiceGroup>& groups) {
    std::vector<ListedVoice> listed;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const std::optional<std::size_t> group = groups.size() > 1 ? std::optional<std::size_t>(k + 1) : std::nullopt;
        const VoiceGroup& g = groups[k];
        for (std::size_t i = 0; i < g.voices.size(); ++i)
            if (g.voices[i]) listed.push_back({voiceRefText(file, group, g.firstNumber + i), *g.voices[i], g.from[i]});
    }
    return listed;
}

// Settles the group first, then the numbers, then collects the voices. A reference must give a K
// when there are several groups and must not when there is one; each refusal of this kind shows
// the form that would be accepted.
Outcome<std::vector<ListedVoice>> resolveVoiceRef(const VoiceRef& ref, const std::vector<VoiceGroup>& groups) {
    const std::string& file = ref.file;
    if (groups.empty()) return Refusal{"holds no voices: no bank dump, single voice dump or patch"};
    std::size_t k = 0;
    if (groups.size() == 1) {
        if (ref.group)
            return Refusal{oneGroupText(groups[0]) + "; name its voices " + groupRange(file, std::nullopt, groups[0]) +
                           ", without a K"};
    } else {
        const std::string choose = "; name a voice " + file + ":K:N, K 1-" + std::to_string(groups.size());
        if (!ref.group) return Refusal{"holds " + groupsText(groups) + choose};
        // K counts from 1, so 0 has to be refused before 1 is taken from it.
        if (*ref.group < 1 || *ref.group > groups.size())
            return Refusal{"has no K " + std::to_string(*ref.group) + ": it holds " + groupsText(groups) + choose};
        k = *ref.group - 1;
    }
    const VoiceGroup& group = groups[k];
    const std::optional<std::size_t> shownK = groups.size() > 1 ? ref.group : std::nullopt;
    const bool patch = group.kind == Kind::patch;
    // A reference without numbers means the whole group.
    const NumberRange numbers = ref.numbers.value_or(NumberRange{group.firstNumber, lastNumber(group)});
    // Testing the two ends is enough, because every number between them is then in the group as
    // well.
    for (const std::size_t n : {numbers.first, numbers.last}) {
        if (n < group.firstNumber || n > lastNumber(group)) {
            const std::string what = patch ? "program " : "voice ";
            std::string reason = "has no " + what + std::to_string(n) + "; its " + (patch ? "programs" : "voices") +
                                 " are " + groupRange(file, shownK, group);
            if (patch)
                reason +=
                    group.voices.size() == fb01::kVoicesPerBank ? " (a patch of one bank)" : " (a patch of two banks)";
            return Refusal{reason};
        }
    }
    std::vector<ListedVoice> voices;
    for (std::size_t n = numbers.first; n <= numbers.last; ++n) {
        const std::size_t i = n - group.firstNumber;
        // A lost voice matters only if it was asked for by number. Where voice 3 was lost, a
        // reference to the whole dump gives the others, while 1-5 is refused at 3.
        if (!group.voices[i]) {
            if (!ref.numbers) continue;  // the whole of a cut-short dump: the voices that arrived
            return Refusal{"voice " + std::to_string(n) + " of the dump cut short did not arrive whole"};
        }
        voices.push_back({voiceRefText(file, shownK, n), *group.voices[i], group.from[i]});
    }
    return voices;
}

// Looks at every byte, including those before kSoundStart, so a voice with zeros for its sound but
// something set ahead of it is not empty.
bool isEmptyVoice(const fb01::Voice& voice) {
    return std::all_of(voice.begin(), voice.end(), [](std::uint8_t b) { return b == 0; });
}

// Takes the bytes from kSoundStart to the end; voices that differ only before that point yield
// equal sounds.
Sound soundOf(const fb01::Voice& voice) {
    Sound sound;
    std::copy(voice.begin() + kSoundStart, voice.end(), sound.begin());
    return sound;
}

bool sameSound(const fb01::Voice& a, const fb01::Voice& b) {
    return std::equal(a.begin() + kSoundStart, a.end(), b.begin() + kSoundStart);
}

namespace {

std::uint64_t soundHash(const Sound& sound) {
    // The 56 bytes as 7 words, each mixed in with a multiply and a shift.
    static_assert(sizeof(Sound) % sizeof(std::uint64_t) == 0);
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (std::size_t at = 0; at < sound.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, because an array of bytes need not be
        // aligned for a 64-bit word. The assertion above keeps the last copy inside the array.
        std::memcpy(&word, sound.data() + at, sizeof word);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        // Brings the high bits down into the low ones, which are the bits the slot mask uses.
        hash ^= hash >> 32;
    }
    return hash;
}

}  // namespace

// The size starts at 1024 and doubles, so it stays a power of two and a mask can stand in for a
// remainder. A slot's position depends on that mask, so each used slot is placed anew, by its
// stored hash.
void SoundIndex::grow() {
    // Kept at most half full, so that a probe ends soon.
    std::vector<Slot> slots(slots_.empty() ? 1024 : 2 * slots_.size());
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : slots_) {
        // Entry 0 marks a free slot; used slots hold the index in sounds_ plus one.
        if (slot.entry == 0) continue;
        std::size_t at = slot.hash & mask;
        while (slots[at].entry != 0) at = (at + 1) & mask;
        slots[at] = slot;
    }
    slots_ = std::move(slots);
}

// Returns the reference under which this sound was first given, or records the voice and returns
// null. The order of calls therefore decides which voice counts as the first. The string returned
// belongs to the index.
const std::string* SoundIndex::firstOfSound(const fb01::Voice& voice, const std::string& ref) {
    // Empty voices are neither looked up nor recorded, so they are not reported as the same sound
    // as each other.
    if (isEmptyVoice(voice)) return nullptr;
    // Done before the search, which needs a table that exists and a free slot to stop at. With
    // 1024 slots and 512 sounds, 2 * 513 is 1026, so the table grows to 2048.
    if (2 * (sounds_.size() + 1) > slots_.size()) grow();
    const Sound sound = soundOf(voice);
    const std::uint64_t hash = soundHash(sound);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at].entry != 0; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        // The hash rules out most other sounds cheaply; the bytes decide, since different sounds
        // can share a hash.
        if (slot.hash == hash && sounds_[slot.entry - 1] == sound) return &refs_[slot.entry - 1];
    }
    sounds_.push_back(sound);
    refs_.push_back(ref);
    // `at` is the free slot where the search stopped. The size after the push is the new index
    // plus one, so the first sound gets entry 1.
    slots_[at] = {hash, static_cast<std::uint32_t>(sounds_.size())};
    return nullptr;
}

// Appends to `out` instead of returning a string, so a long listing can grow in one buffer.
void appendVoiceLine(std::string& out, const std::string& ref, const fb01::Voice& voice,
                     const std::string* sameSoundAs) {
    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
    out += ref;
    out += "  \"";
    out += escaped(s.name);
    out += "\"  algorithm ";
    // Writes a single character, which is a digit for values 0 to 9; the feedback below is written
    // the same way.
    out += static_cast<char>('0' + s.algorithm);
    out += "  feedback ";
    out += static_cast<char>('0' + s.feedback);
    out += "  transpose ";
    out += signedText(s.transpose);
    out += "  operators ";
    out += operatorsText(s);
    if (isEmptyVoice(voice)) out += "  empty";
    if (sameSoundAs) (out += "  same sound as ") += *sameSoundAs;
    out += '\n';
}

std::string voiceLine(const ListedVoice& voice, const std::string* sameSoundAs) {
    std::string line;
    appendVoiceLine(line, voice.ref, voice.voice, sameSoundAs);
    // Takes off the newline that appendVoiceLine puts at the end of each line.
    line.pop_back();
    return line;
}

}  // namespace talvex::facts
