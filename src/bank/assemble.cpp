// talvex-bank assemble: reads every input named by the options and the
// recipe, builds the patch with the facts layer's one function, and writes
// it (over the base too, once everything is read).
#include <fstream>
#include <map>
#include <set>

#include "bank/commands.h"
#include "bank/console.h"
#include "bank/dump_warnings.h"
#include "bank/input_file.h"
#include "bank/output_file.h"
#include "facts/assemble.h"
#include "facts/describe.h"
#include "facts/recipe.h"
#include "facts/voice_list.h"
#include "host/file_name.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

// The settings themselves are at fault, as against status 1 for a file that cannot be used.
constexpr int kUsageError = 2;

// What went wrong, and how the command ends for it.
struct Stop {
    // The message is already on standard error when this is thrown, so the catch in runAssemble
    // just returns the number.
    int status;
};

// Prints, then throws out of the whole command. Being [[noreturn]], it lets callers use a checked
// value on the next line without an else branch.
[[noreturn]] void usageError(const std::string& what) {
    host::printError("talvex-bank: " + what + "\n");
    throw Stop{kUsageError};
}

// The counterpart of usageError for a file: refuse() puts the file's name before the reason, and
// the command ends with status 1.
[[noreturn]] void refused(const std::string& file, const std::string& reason) {
    refuse(file, reason);
    throw Stop{1};
}

// TARGET gets SOURCE, as said at `place`.
struct Setting {
    NumberRange target;
    VoiceRef source;
    // For an option, the option as typed, such as "--set 0-3=a.syx:1-4"; for a recipe line, the
    // place parseRecipe gave it. Messages start with it or quote it.
    std::string place;
};

// The options and the recipe merged into one list of work. Settings from options come before those
// of the recipe, and both have passed the same checks in addSetting and addRenaming.
struct Request {
    std::optional<std::string> base;
    std::string basePlace;
    std::vector<Setting> settings;
    std::vector<Renaming> renamings;
};

// The two sides of "A=B" given to an option.
std::pair<std::string, std::string> splitOption(const std::string& option, const std::string& value,
                                                const std::string& form) {
    // Splits at the first '=', so "5=a=b.syx:1" gives "5" and "a=b.syx:1": a file name or a new
    // voice name may hold '=' itself. Either side may come back empty; the checks of the caller
    // deal with that.
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) usageError(option + " " + value + ": give " + form);
    return {value.substr(0, equals), value.substr(equals + 1)};
}

// Parses SOURCE and queues the setting. No voice file is opened here, so a mistyped setting ends
// the command before the base or a source is read.
void addSetting(Request& request, const NumberRange& target, const std::string& source, const std::string& place) {
    const Outcome<VoiceRef> ref = parseVoiceRef(source);
    if (!ref.ok()) usageError(place + ": " + ref.reason());
    // A source with voice numbers can be counted now: five voices for four programs stop here. One
    // without numbers stands for what its file holds, so assemble() compares the counts once that
    // file is read.
    if (ref.value().numbers && ref.value().numbers->count() != target.count())
        usageError(place + ": " + std::to_string(ref.value().numbers->count()) + " voices for " +
                   std::to_string(target.count()) + " programs; the counts must match");
    request.settings.push_back({target, ref.value(), place});
}

// Shared by --name and the recipe, so a name from either is held to the same rule. escaped() is
// applied because the refused name may hold characters that do not print.
void addRenaming(Request& request, std::size_t program, const std::string& name, const std::string& place) {
    if (!isVoiceName(name))
        usageError(place + ": \"" + escaped(name) + "\" is not a voice name: up to 7 printable ASCII characters");
    request.renamings.push_back({program, name, place});
}

// Parses the program side of a setting, and on failure ends the command with a message that names
// `place`.
NumberRange programs(const std::string& text, const std::string& place) {
    const Outcome<NumberRange> range = parseProgramRange(text);
    if (!range.ok()) usageError(place + ": " + range.reason());
    return range.value();
}

// Reads the recipe whole, within the size bound. A recipe that cannot be read is a file refused
// (status 1), while one that does not parse is a usage error (status 2, in readRequest).
Bytes readRecipe(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(host::filePath(path), error)) refused(path, "is a directory");
    std::ifstream in(host::filePath(path), std::ios::binary);
    if (!in.is_open()) refused(path, "cannot open: " + lastErrorText());
    Bytes bytes;
    char buffer[65536];
    // The test is on gcount(), not on the stream, because the last, short read sets the fail state
    // and yet delivers bytes. The read after it delivers none and ends the loop. The size is
    // tested before each read, so at most one buffer goes past the bound.
    while (bytes.size() <= facts::kLargestInput && in.read(buffer, sizeof buffer).gcount() > 0)
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    // bad() and not fail(): reaching the end of the file sets the fail state too, and that is no
    // error here.
    if (in.bad()) refused(path, "cannot read: " + lastErrorText());
    if (bytes.size() > facts::kLargestInput) refused(path, "larger than 4 MiB: not a recipe");
    return bytes;
}

// Gathers the options first and then the recipe, checking each setting as it comes. The first one
// that does not hold ends the command.
Request readRequest(const AssembleOptions& options) {
    Request request;
    if (options.base) {
        request.base = options.base;
        request.basePlace = "--base " + *options.base;
    }
    for (const std::string& value : options.sets) {
        const std::string place = "--set " + value;
        const auto [target, source] = splitOption("--set", value, "TARGET=SOURCE");
        addSetting(request, programs(target, place), source, place);
    }
    for (const std::string& value : options.names) {
        const std::string place = "--name " + value;
        const auto [program, name] = splitOption("--name", value, "PROGRAM=NAME");
        const NumberRange range = programs(program, place);
        if (range.count() != 1) usageError(place + ": a new name is for one program, not a range");
        addRenaming(request, range.first, name, place);
    }
    if (options.recipe) {
        const Outcome<Recipe> recipe = parseRecipe(*options.recipe, readRecipe(*options.recipe));
        if (!recipe.ok()) usageError(recipe.reason());
        if (recipe.value().base) {
            // A second base is refused even when both name the same file; basePlace was kept so
            // that the message can say where each was given.
            if (request.base)
                usageError("the base is given twice: by " + request.basePlace + " and by " + recipe.value().basePlace);
            request.base = recipe.value().base;
            request.basePlace = recipe.value().basePlace;
        }
        for (const RecipeSetting& setting : recipe.value().settings) {
            addSetting(request, setting.target, setting.source, setting.place);
            // The name goes to the first program of the setting's target.
            if (setting.name) addRenaming(request, setting.target.first, *setting.name, setting.place);
        }
    }
    return request;
}

// Reads and parses a voice file or the base, ending the command with status 1 if it cannot.
InputFile readOrRefuse(const std::string& path) {
    InputFile input;
    if (const auto refusal = readInputFile(path, input)) refused(path, *refusal);
    return input;
}

// A file read once, however many settings name it.
struct Source {
    InputFile input;
    std::vector<VoiceGroup> groups;
};

// Caches files by the path as written, so two spellings of one file are two entries. It has to be
// a container whose elements stay put, as std::map's do: assemble() holds references and pointers
// into earlier entries while later ones are added.
class Sources {
public:
    const Source& operator[](const std::string& path) {
        auto found = sources_.find(path);
        if (found == sources_.end()) {
            // A file that is refused throws here, before anything is entered in the map.
            Source source{readOrRefuse(path), {}};
            found = sources_.emplace(path, std::move(source)).first;
            // The groups point into the input, which now stays where it is.
            found->second.groups = voiceGroups(found->second.input.contents);
        }
        return found->second;
    }
    // The paths read so far, for the check that OUT is none of them.
    std::vector<std::string> paths() const {
        std::vector<std::string> paths;
        for (const auto& [path, source] : sources_) paths.push_back(path);
        return paths;
    }

private:
    std::map<std::string, Source> sources_;
};

// Runs the command in a fixed order: settings, base, sources, the patch in memory, then the
// output. Nothing is written until all input has been read and assemblePatch has accepted it.
int assemble(const AssembleOptions& options) {
    Request request = readRequest(options);
    AssembleRequest core;
    // Declared at this level because core.base is made over its bytes and is used as late as
    // assemblePatch.
    std::optional<InputFile> base;
    if (request.base) {
        base = readOrRefuse(*request.base);
        if (!base->contents.patch) refused(*request.base, "not an SCI patch; a base is a patch");
        core.base = ByteView(base->bytes);
    }
    Sources sources;
    // Dumps already warned of, told apart by address, which holds because Sources keeps its
    // entries in place. Ten settings that draw on one dump give its warnings once.
    std::set<const HeldMessage*> warned;
    for (const Setting& setting : request.settings) {
        const Source& source = sources[setting.source.file];
        const Outcome<std::vector<ListedVoice>> voices = resolveVoiceRef(setting.source, source.groups);
        if (!voices.ok()) refused(setting.source.file, voices.reason());
        // For a source without numbers this is the first point at which its count is known.
        if (voices.value().size() != setting.target.count())
            refused(setting.source.file, "gives " + std::to_string(voices.value().size()) + " voices for the " +
                                             std::to_string(setting.target.count()) + " programs of " + setting.place);
        // Voices and programs pair up in order: with target.first 10 and three voices, i runs from
        // 0 to 2 and programs 10, 11 and 12 get them.
        for (std::size_t i = 0; i < voices.value().size(); ++i) {
            const ListedVoice& voice = voices.value()[i];
            // A null `from` means there is no dump to warn about; insert().second is true the
            // first time a dump is met.
            if (voice.from && warned.insert(voice.from).second)
                warnOfDump(setting.source.file, source.input.contents, *voice.from);
            core.placements.push_back({setting.target.first + i, voice.voice, voice.ref, setting.place});
        }
    }
    core.renamings = request.renamings;

    const Outcome<Assembled> assembled = assemblePatch(core);
    // The files have been read and accepted by now, so a failure here is put down to the settings
    // and ends with status 2.
    if (!assembled.ok()) usageError(assembled.reason());
    if (assembled.value().baseNote) warn(*request.base, *assembled.value().baseNote);

    if (!options.dryRun) {
        // OUT may be the base, which is wholly read by now; no other input.
        std::vector<std::string> inputs;
        if (options.recipe) inputs.push_back(*options.recipe);
        for (const std::string& path : sources.paths())
            if (!request.base || !refuseSameFile(path, {*request.base})) inputs.push_back(path);
        if (const Refusal refusal = refuseSameFile(options.out, inputs)) refused(options.out, *refusal);
    }
    std::string changes;
    for (const std::string& line : assembled.value().changes) changes += line + "\n";
    // Comes before clearOutput, so the changes are shown before the question about replacing OUT.
    print(changes);
    if (options.dryRun) {
        print("dry run: " + options.out + " not written; it would be " + patchText(assembled.value()) + "\n");
        return 0;
    }
    Output output;
    // Must precede writeOutput: it fills output.target, the path that is written.
    Refusal refusal = clearOutput(options.out, options.force, output);
    if (!refusal) refusal = writeOutput(output, assembled.value().patch);
    if (refusal) refused(options.out, *refusal);
    print("wrote " + options.out + ": " + patchText(assembled.value()) + "\n");
    return 0;
}

}  // namespace

// Turns a Stop into the exit status. Other exceptions pass through to the caller.
int runAssemble(const AssembleOptions& options) {
    try {
        return assemble(options);
    } catch (const Stop& stop) {
        return stop.status;
    }
}

}  // namespace talvex::bank
