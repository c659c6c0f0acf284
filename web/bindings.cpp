// The page's way into the core: plain C functions over byte buffers that the
// page allocates in the module's memory. Each call leaves its answer (bytes
// or text) in one result buffer, which the page copies out before the next
// call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <map>
#include <vector>

#include "convert/check_bank_dump.h"
#include "convert/make_patch.h"
#include "facts/assemble.h"
#include "facts/document.h"
#include "facts/file_contents.h"
#include "facts/input_file.h"
#include "facts/json_writer.h"
#include "facts/recipe.h"
#include "facts/voice_list.h"
#include "fb01/bank_dump.h"
#include "fb01/printable.h"
#include "fm/render.h"
#include "fm/wav.h"
#include "patch/patch.h"

namespace {

using talvex::Bytes;
using talvex::ByteView;

Bytes result;

template <class Container>
void setResult(const Container& bytes) {
    result.assign(bytes.begin(), bytes.end());
}

// A chosen file as talvex reads it: `data` holds the file, or at least its
// start where the file is larger; `fileSize` is its size.
talvex::convert::DumpRead dumpFile(const std::uint8_t* data, std::size_t dataSize, double fileSize,
                                   bool opened = true) {
    talvex::convert::DumpRead dump =
        talvex::convert::dumpRead(ByteView(data, dataSize), static_cast<std::uint64_t>(fileSize));
    dump.opened = opened;
    return dump;
}

bool refused(const std::string& name, const std::uint8_t* file, std::size_t size, std::uint8_t bank) {
    return talvex::convert::checkBankDump(name, dumpFile(file, size, static_cast<double>(size)), bank).has_value();
}

// A bank that the file holds (`pick` counts the bank dumps of a file of
// messages from 0, a patch's banks by their place) as a standard dump of
// `bank`, exactly as talvex-bank relabel and extract write it. Returns 0,
// and leaves no result, where there is no such bank, or the file is not a
// patch when `ofPatch` asks for one (or is one when it does not).
int writeHeldBank(const std::uint8_t* file, std::size_t size, int pick, int bank, bool ofPatch) {
    result.clear();
    const auto contents = talvex::facts::readFileContents(ByteView(file, size));
    if (!contents.ok() || contents.value().patch.has_value() != ofPatch || pick < 0 || bank < 0 ||
        bank > talvex::fb01::kLastBank)
        return 0;
    const auto banks = talvex::facts::heldBanks(contents.value());
    const auto at = static_cast<std::size_t>(pick);
    if (at >= banks.size()) return 0;
    setResult(talvex::facts::relabelledDump(banks[at], static_cast<std::uint8_t>(bank), std::nullopt));
    return 1;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const std::uint8_t* talvex_result_data() { return result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t talvex_result_size() { return result.size(); }

// The largest file read whole, and how much of a larger one is read: enough
// for talvex's verdict on it.
EMSCRIPTEN_KEEPALIVE double talvex_largest_input() { return static_cast<double>(talvex::facts::kLargestInput); }
EMSCRIPTEN_KEEPALIVE double talvex_dump_read_size() { return static_cast<double>(talvex::convert::kKeptOfDump); }
// The voices of a bank: the programs each place of a patch plays.
EMSCRIPTEN_KEEPALIVE int talvex_voices_per_bank() { return static_cast<int>(talvex::fb01::kVoicesPerBank); }
// The rates talvex_render takes: the chip's own, and a WAV file's; and
// where the samples start in the WAV it returns.
EMSCRIPTEN_KEEPALIVE int talvex_chip_rate() { return talvex::fm::kChipRate; }
EMSCRIPTEN_KEEPALIVE int talvex_wav_rate() { return talvex::fm::kCdRate; }
EMSCRIPTEN_KEEPALIVE int talvex_wav_header_size() { return static_cast<int>(talvex::fm::kWavHeaderSize); }

// The facts of the file `name`, as talvex-bank show --json writes them (its
// commands quoted for a POSIX shell): `file` holds it whole, or is
// ignored where `fileSize` is over the largest input.
EMSCRIPTEN_KEEPALIVE void talvex_describe(const char* name, const std::uint8_t* file, std::size_t size,
                                          double fileSize) {
    talvex::facts::FactsDocument document;
    talvex::facts::InputFile input;
    input.path = name;
    const auto total = static_cast<std::uint64_t>(fileSize);
    if (total > talvex::facts::kLargestInput) {
        document.addRefused(name, talvex::facts::tooLargeText(total));
    } else {
        input.bytes.assign(file, file + size);
        if (const auto refusal = talvex::facts::parseInputFile(input))
            document.addRefused(name, *refusal);
        else
            document.add(input);
    }
    setResult(document.text());
}

// talvex's refusal of the file `name` as the dump of `bank`, word for word;
// empty text where talvex takes it. `data` holds the file or its start,
// `fileSize` is its size (a double: JavaScript's numbers reach past 4 GiB).
// `opened` is 0 for a file the browser could not read. Returns whether it
// is refused.
EMSCRIPTEN_KEEPALIVE int talvex_check(const char* name, const std::uint8_t* data, std::size_t dataSize, double fileSize,
                                      int bank, int opened) {
    const auto refusal = talvex::convert::checkBankDump(name, dumpFile(data, dataSize, fileSize, opened != 0),
                                                        static_cast<std::uint8_t>(bank));
    setResult(refusal.value_or(std::string()));
    return refusal.has_value();
}

// The patch talvex writes for two dumps it takes, by talvex's own steps.
// Returns 0, and leaves no result, if talvex would refuse either.
EMSCRIPTEN_KEEPALIVE int talvex_make_patch(const std::uint8_t* file1, std::size_t size1, const std::uint8_t* file2,
                                           std::size_t size2) {
    result.clear();
    if (refused("bankfile1", file1, size1, 0) || refused("bankfile2", file2, size2, 1)) return 0;
    setResult(talvex::convert::makePatch(dumpFile(file1, size1, static_cast<double>(size1)),
                                         dumpFile(file2, size2, static_cast<double>(size2))));
    return 1;
}

// The `pick`-th bank dump of a file of messages (0 first) as a standard dump
// of `bank` on system channel 0, its name data kept.
EMSCRIPTEN_KEEPALIVE int talvex_relabel(const std::uint8_t* file, std::size_t size, int pick, int bank) {
    return writeHeldBank(file, size, pick, bank, false);
}

// Bank `place` of a patch as the game loads it, as a standard dump of bank
// `place` named after it.
EMSCRIPTEN_KEEPALIVE int talvex_extract(const std::uint8_t* file, std::size_t size, int place) {
    return writeHeldBank(file, size, place, place, true);
}

}  // extern "C"

// --- building a patch voice by voice, and hearing a voice ------------------
//
// The page hands the module its library (the base among it) once, file by
// file; an assemble then names files and voices by reference, exactly as
// talvex-bank assemble reads them from a recipe, and the recipe the page
// offers is the very text the patch was built from.

namespace {

namespace facts = talvex::facts;

// A library file, read once, its voice groups pointing into its contents.
struct LibraryFile {
    facts::InputFile input;
    std::optional<std::string> refusal;
    std::vector<facts::VoiceGroup> groups;
};

std::map<std::string, LibraryFile> library;

// The recipe the page reads under this name: beside the patch, with the
// files it names, in one folder.
const std::string kRecipeName = "recipe.txt";

struct PendingAssemble {
    std::optional<std::string> base;
    std::string lines;
};
PendingAssemble pending;

void setText(const std::string& text) { setResult(text); }

std::string voiceName(const talvex::fb01::Voice& voice) {
    return talvex::fb01::escaped(std::string(voice.begin(), voice.begin() + talvex::fb01::kVoiceNameSize));
}

// Where an assemble stops: the words talvex-bank prints after "talvex-bank: ".
facts::Refusal fileRefusal(const std::string& file, const std::string& reason) { return {file + ": " + reason}; }

// The library file `name`, or why it cannot serve.
const LibraryFile* libraryFile(const std::string& name, std::optional<facts::Refusal>& refusal) {
    const auto found = library.find(name);
    if (found == library.end())
        refusal = fileRefusal(name, "not in the library");
    else if (found->second.refusal)
        refusal = fileRefusal(name, *found->second.refusal);
    return refusal ? nullptr : &found->second;
}

// talvex-bank assemble's steps for a recipe and no options.
facts::Outcome<facts::Assembled> assembleRecipe(const std::string& text) {
    const facts::Outcome<facts::Recipe> recipe =
        facts::parseRecipe(kRecipeName, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!recipe.ok()) return facts::Refusal{recipe.reason()};
    std::optional<facts::Refusal> refusal;
    facts::AssembleRequest request;
    for (const facts::RecipeSetting& setting : recipe.value().settings) {
        const facts::Outcome<facts::VoiceRef> ref = facts::parseVoiceRef(setting.source);
        if (!ref.ok()) return facts::Refusal{setting.place + ": " + ref.reason()};
        const facts::NumberRange& target = setting.target;
        if (ref.value().numbers && ref.value().numbers->count() != target.count())
            return facts::Refusal{setting.place + ": " + std::to_string(ref.value().numbers->count()) + " voices for " +
                                  std::to_string(target.count()) + " programs; the counts must match"};
        if (setting.name && !facts::isVoiceName(*setting.name))
            return facts::Refusal{setting.place + ": \"" + talvex::fb01::escaped(*setting.name) +
                                  "\" is not a voice name: up to 7 printable ASCII characters"};
        if (setting.name) request.renamings.push_back({target.first, *setting.name, setting.place});
    }
    if (recipe.value().base) {
        const LibraryFile* base = libraryFile(*recipe.value().base, refusal);
        if (!base) return *refusal;
        if (!base->input.contents.patch)
            return fileRefusal(*recipe.value().base, "not an SCI patch; a base is a patch");
        request.base = ByteView(base->input.bytes);
    }
    for (const facts::RecipeSetting& setting : recipe.value().settings) {
        const facts::VoiceRef ref = facts::parseVoiceRef(setting.source).value();
        const LibraryFile* source = libraryFile(ref.file, refusal);
        if (!source) return *refusal;
        const facts::Outcome<std::vector<facts::ListedVoice>> voices = facts::resolveVoiceRef(ref, source->groups);
        if (!voices.ok()) return fileRefusal(ref.file, voices.reason());
        if (voices.value().size() != setting.target.count())
            return fileRefusal(ref.file, "gives " + std::to_string(voices.value().size()) + " voices for the " +
                                             std::to_string(setting.target.count()) + " programs of " + setting.place);
        for (std::size_t i = 0; i < voices.value().size(); ++i)
            request.placements.push_back(
                {setting.target.first + i, voices.value()[i].voice, voices.value()[i].ref, setting.place});
    }
    return facts::assemblePatch(request);
}

Bytes assembledPatch;

}  // namespace

extern "C" {

// Puts the file `name` into the library (in place of one so named; `file`
// holds it whole, or is ignored where `fileSize` is over the largest input) and
// leaves its voices as JSON: {"voices": [{"reference", "name", "empty",
// "patch"}...]}, or {"refusal": why it cannot be read}. Returns how many
// voices it holds.
EMSCRIPTEN_KEEPALIVE int talvex_library_add(const char* name, const std::uint8_t* file, std::size_t size,
                                            double fileSize) {
    LibraryFile& entry = library[name] = LibraryFile{};
    entry.input.path = name;
    entry.input.bytes.assign(file, file + size);
    facts::JsonWriter json;
    json.beginObject();
    const auto total = static_cast<std::uint64_t>(fileSize);
    if (total > facts::kLargestInput) entry.refusal = facts::tooLargeText(total);
    if (!entry.refusal) entry.refusal = facts::parseInputFile(entry.input);
    if (entry.refusal) {
        json.member("refusal", *entry.refusal).endObject();
        setText(json.text());
        return 0;
    }
    entry.groups = facts::voiceGroups(entry.input.contents);
    const std::vector<facts::ListedVoice> voices = facts::fileVoices(name, entry.groups);
    json.member("patch", entry.input.contents.patch.has_value()).key("voices").beginArray();
    for (const facts::ListedVoice& voice : voices)
        json.beginObject()
            .member("reference", voice.ref)
            .member("name", voiceName(voice.voice))
            .member("empty", facts::isEmptyVoice(voice.voice))
            .endObject();
    json.endArray().endObject();
    setText(json.text());
    return static_cast<int>(voices.size());
}

EMSCRIPTEN_KEEPALIVE void talvex_library_remove(const char* name) { library.erase(name); }

// An assemble in three steps: the base (empty: none), each program's voice
// and new name (null: its own), then the patch.
EMSCRIPTEN_KEEPALIVE void talvex_assemble_begin(const char* base) {
    pending = PendingAssemble{};
    if (*base) pending.base = base;
}

EMSCRIPTEN_KEEPALIVE void talvex_assemble_set(int program, const char* source, const char* name) {
    const auto p = static_cast<std::size_t>(program);
    pending.lines += facts::recipeSettingLine({p, p}, source, name ? std::optional<std::string>(name) : std::nullopt);
}

// Builds the patch from the recipe of the steps, as talvex-bank assemble
// --recipe does. Leaves JSON: {"recipe", "changes": [lines], "patchText",
// "baseNote"} and returns 1, or {"recipe", "refusal"} and returns 0. The
// patch itself is then talvex_assembled().
EMSCRIPTEN_KEEPALIVE int talvex_assemble_finish() {
    std::string recipe =
        "# talvex-bank assemble --recipe " + kRecipeName + " OUT, in the folder of the files it names\n";
    if (pending.base) recipe += facts::recipeBaseLine(*pending.base);
    recipe += pending.lines;
    facts::JsonWriter json;
    json.beginObject().member("recipe", recipe);
    assembledPatch.clear();
    const facts::Outcome<facts::Assembled> assembled = assembleRecipe(recipe);
    if (assembled.ok()) {
        json.key("changes").beginArray();
        for (const std::string& line : assembled.value().changes) json.value(line);
        json.endArray().member("patchText", facts::patchText(assembled.value())).key("baseNote");
        if (assembled.value().baseNote)
            json.value(*assembled.value().baseNote);
        else
            json.null();
        assembledPatch = assembled.value().patch;
    } else {
        json.member("refusal", assembled.reason());
    }
    setText(json.endObject().text());
    return !assembledPatch.empty();
}

EMSCRIPTEN_KEEPALIVE void talvex_assembled() { setResult(assembledPatch); }

// One note of the voice `reference` names in `file` (the file whose name
// the reference starts with), as talvex-bank render --note --velocity
// --rate writes it: 1 s on, 1 s released, a WAV file whose samples start at
// byte 44; `rate` 44,100 Hz, or the chip's own 62,500. Returns 0 with the
// refusal in the result where the reference names no voice of the file.
EMSCRIPTEN_KEEPALIVE int talvex_render(const char* reference, const std::uint8_t* file, std::size_t size, int note,
                                       int velocity, int rate) {
    const facts::Outcome<facts::VoiceRef> ref = facts::parseVoiceRef(reference);
    if (!ref.ok()) {
        setText(ref.reason());
        return 0;
    }
    facts::InputFile input;
    input.path = ref.value().file;
    input.bytes.assign(file, file + size);
    const std::optional<std::string> refusal =
        size > facts::kLargestInput ? facts::tooLargeText(size) : facts::parseInputFile(input);
    if (refusal) {
        setText(ref.value().file + ": " + *refusal);
        return 0;
    }
    const std::vector<facts::VoiceGroup> groups = facts::voiceGroups(input.contents);
    const facts::Outcome<std::vector<facts::ListedVoice>> voices = facts::resolveVoiceRef(ref.value(), groups);
    if (!voices.ok() || voices.value().size() != 1) {
        setText(ref.value().file + ": " + (voices.ok() ? "the reference names more than one voice" : voices.reason()));
        return 0;
    }
    if (rate != talvex::fm::kCdRate && rate != talvex::fm::kChipRate) {
        setText("no such rate: " + std::to_string(rate));
        return 0;
    }
    const talvex::fm::Note played{note, velocity, 1.0, 1.0};
    setResult(talvex::fm::wavFile(talvex::fm::render(voices.value().front().voice, played, rate), rate));
    return 1;
}

}  // extern "C"
