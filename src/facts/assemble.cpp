/*
 * Builds an SCI patch from an optional base, voices placed at programs and new names for programs,
 * and lists what changed. assemblePatch checks the settings, lays the placements over a copy of
 * the base's voices, refuses gaps, and renames last, so that a new name lands on the voice just
 * placed. The outcome is then compared with the base program by program and written out by
 * standardPatch. Program numbers index fixed arrays, so their range checks have to stay ahead of
 * everything that uses them.
 */
#include "facts/assemble.h"

#include <algorithm>
#include <array>

#include "fb01/printable.h"
#include "patch/patch.h"

namespace talvex::facts {
namespace {

constexpr char kNameFill = ' ';

// Bytes above 7F fail whether char is signed (they are negative) or unsigned (they exceed '~').
bool printable(char c) { return c >= ' ' && c <= '~'; }

std::string quotedName(const fb01::Voice& voice) {
    return "\"" + fb01::escaped(std::string(voice.begin(), voice.begin() + fb01::kVoiceNameSize)) + "\"";
}

// The patch of `banks` in the standard form: 89 00, the first bank, and AB
// CD and the second where there is one, exactly as talvex writes it.
Bytes standardPatch(const std::vector<fb01::Bank>& banks) {
    if (banks.size() == 2) {
        const patch::PatchBytes bytes = patch::buildPatch(banks[0], banks[1]);
        return Bytes(bytes.begin(), bytes.end());
    }
    // A single bank ends after its last voice, with no AB CD behind it. `banks` must hold at least
    // one bank.
    Bytes bytes = {patch::kTypeByte, 0x00};
    for (const fb01::Voice& voice : banks[0]) bytes.insert(bytes.end(), voice.begin(), voice.end());
    return bytes;
}

// One bank gives "0-47", two give "0-95".
std::string programsText(std::size_t banks) { return "0-" + std::to_string(banks * fb01::kVoicesPerBank - 1); }

// Whatever program number a setting names: where two name the same one.
template <class Setting>
std::optional<Refusal> settingTwice(const std::vector<Setting>& settings, const std::string& what) {
    // One slot per program, holding the first setting that named it so that the refusal can cite
    // both places. Settings must already be range-checked, as the number is used as an index.
    std::array<const Setting*, kProgramCount> seen{};
    for (const Setting& setting : settings) {
        const Setting*& first = seen[setting.program];
        if (first)
            return Refusal{"program " + std::to_string(setting.program) + " is " + what + " twice: by " + first->place +
                           " and by " + setting.place};
        first = &setting;
    }
    return std::nullopt;
}

}  // namespace

Outcome<NumberRange> parseProgramRange(const std::string& text) {
    const std::optional<NumberRange> range = parseNumberRange(text);
    if (!range)
        return Refusal{"\"" + text + "\" is not a program 0-" + std::to_string(kLastProgram) +
                       " or a range A-B of them"};
    if (range->last > kLastProgram)
        return Refusal{"no program " + std::to_string(range->last) + "; the programs are 0-" +
                       std::to_string(kLastProgram)};
    return *range;
}

// An empty name passes, and renaming with it leaves a name of blanks only.
bool isVoiceName(const std::string& name) {
    return name.size() <= fb01::kVoiceNameSize && std::all_of(name.begin(), name.end(), printable);
}

Outcome<Assembled> assemblePatch(const AssembleRequest& request) {
    std::vector<fb01::Bank> baseBanks;
    if (request.base) {
        const patch::Result<patch::Patch> base = patch::parsePatch(*request.base);
        if (!base.ok()) return Refusal{"the base is not an SCI patch"};
        baseBanks = base.value().banks;
    }
    for (const Placement& placement : request.placements)
        if (placement.program > kLastProgram)
            return Refusal{placement.place + ": no program " + std::to_string(placement.program) +
                           "; the programs are 0-" + std::to_string(kLastProgram)};
    for (const Renaming& renaming : request.renamings) {
        if (renaming.program > kLastProgram)
            return Refusal{renaming.place + ": no program " + std::to_string(renaming.program) +
                           "; the programs are 0-" + std::to_string(kLastProgram)};
        if (!isVoiceName(renaming.name))
            return Refusal{renaming.place + ": \"" + fb01::escaped(renaming.name) +
                           "\" is not a voice name: up to 7 printable ASCII characters"};
    }
    if (auto twice = settingTwice(request.placements, "set")) return *twice;
    if (auto twice = settingTwice(request.renamings, "renamed")) return *twice;

    const bool upperSet = std::any_of(request.placements.begin(), request.placements.end(),
                                      [](const Placement& p) { return p.program >= fb01::kVoicesPerBank; });
    // Only a placement can add the second bank: over a one-bank base, one at program 50 makes this
    // 2 and `programs` 96. Renamings have no say here.
    const std::size_t banks = upperSet || baseBanks.size() == 2 ? 2 : 1;
    const std::size_t programs = banks * fb01::kVoicesPerBank;

    // An empty entry means that the program has no voice. `before` stays as the base had it for
    // the comparison below, while `after` takes the settings.
    std::array<std::optional<fb01::Voice>, kProgramCount> before{};
    for (std::size_t b = 0; b < baseBanks.size(); ++b)
        for (std::size_t k = 0; k < fb01::kVoicesPerBank; ++k) before[b * fb01::kVoicesPerBank + k] = baseBanks[b][k];
    std::array<std::optional<fb01::Voice>, kProgramCount> after = before;
    std::array<const Placement*, kProgramCount> placed{};
    for (const Placement& placement : request.placements) {
        after[placement.program] = placement.voice;
        placed[placement.program] = &placement;
    }
    // A patch holds whole banks, so a gap is refused: a one-bank base with only program 50 placed
    // stops at program 48. Past this loop every entry of `after` below `programs` has a voice and
    // may be dereferenced.
    for (std::size_t p = 0; p < programs; ++p) {
        if (after[p]) continue;
        std::string reason = "program " + std::to_string(p) + " has no voice: ";
        if (baseBanks.empty())
            reason += "without a base, set every program of the patch (" + programsText(banks) + ")";
        else
            reason += "the base has one bank, so a voice set in 48-95 needs all of 48-95 set";
        return Refusal{reason};
    }
    std::array<const Renaming*, kProgramCount> renamed{};
    for (const Renaming& renaming : request.renamings) {
        if (renaming.program >= programs)
            return Refusal{renaming.place + ": program " + std::to_string(renaming.program) +
                           " is not in the patch: it has one bank, programs 0-47"};
        fb01::Voice& voice = *after[renaming.program];
        // Blanks go in first so that nothing of a longer old name survives: "AB" over "STRINGS"
        // becomes "AB" and five spaces. The voice's other bytes stay as they are.
        std::fill_n(voice.begin(), fb01::kVoiceNameSize, kNameFill);
        std::copy(renaming.name.begin(), renaming.name.end(), voice.begin());
        renamed[renaming.program] = &renaming;
    }

    Assembled assembled;
    assembled.banks = banks;
    std::vector<fb01::Bank> out(banks);
    for (std::size_t p = 0; p < programs; ++p) {
        // Program 50 goes to bank 1, voice 2.
        out[p / fb01::kVoicesPerBank][p % fb01::kVoicesPerBank] = *after[p];
        // Whole voices are compared, so placing a voice identical to the base's gives no line.
        // Without a base every entry of `before` is empty, and every program is listed.
        if (before[p] == after[p]) continue;
        std::string line = "program " + std::to_string(p) + ": " + quotedName(*after[p]);
        if (placed[p]) {
            line += " from " + placed[p]->source;
            // Renaming altered only the copy in `after`, so the placement still has the name the
            // voice bore in its source.
            if (renamed[p]) line += " (named " + quotedName(placed[p]->voice) + " there)";
        } else {
            // A voice that differs without having been placed can only have been renamed.
            line += " renamed";
        }
        if (before[p]) line += ", was " + quotedName(*before[p]);
        assembled.changes.push_back(line);
    }
    assembled.patch = standardPatch(out);
    if (request.base) {
        // Writing the base's own banks out again shows whether its bytes were already in the
        // standard form. Only a difference sets the note, whatever the settings changed.
        const Bytes standardBase = standardPatch(baseBanks);
        const ByteView base = *request.base;
        if (!std::equal(base.begin(), base.end(), standardBase.begin(), standardBase.end()))
            assembled.baseNote = "not in the standard form (" + std::to_string(base.size) + " bytes; " +
                                 std::to_string(standardBase.size()) + " for " +
                                 (baseBanks.size() == 1 ? "one bank" : "two banks") +
                                 "): the patch is written in the standard form";
    }
    return assembled;
}

std::string patchText(const Assembled& assembled) {
    return "an SCI patch of " + std::string(assembled.banks == 1 ? "1 bank" : "2 banks") + ", programs " +
           programsText(assembled.banks) + ", " + std::to_string(assembled.patch.size()) + " bytes";
}

}  // namespace talvex::facts
