// talvex-bank: shows what FB-01 dumps and SCI patches hold, relabels a bank
// as a standard dump of another bank number, and takes the banks out of a
// patch.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "bank/commands.h"
#include "bank/console.h"
#include "bank/show.h"
#include "facts/voice_ref.h"
#include "fb01/bank_dump.h"
#include "fm/render.h"
#include "host/entry_point.h"

namespace {

// Given for a command line that does not parse, whatever code CLI11 has for the error.
constexpr int kUsageError = 2;
const std::string kVersion = std::string("talvex-bank ") + TALVEX_VERSION;

// As with the other validators here, CLI11 takes an empty string as "accepted" and anything else
// as the text of the error.
const CLI::Validator kBankName(
    [](std::string& name) {
        return talvex::fb01::isBankName(name) ? std::string() : "up to 8 printable ASCII characters";
    },
    "NAME");

// A time of a note: 0 to 60 seconds (NaN is none of them).
const CLI::Validator kSeconds(
    [](std::string& text) {
        double seconds = 0;
        try {
            std::size_t used = 0;
            // stod stops at the first character it cannot use: "1.5s" gives 1.5 with `used` 3 of 4
            // characters, and is refused for the rest.
            seconds = std::stod(text, &used);
            if (used != text.size()) return std::string("a number of seconds");
        } catch (const std::exception&) {
            // stod throws both for text that is no number ("abc") and for one out of a double's
            // range ("1e999"); either gets the same answer.
            return std::string("a number of seconds");
        }
        // Asked as "inside the range" because NaN fails both comparisons and so is refused. The
        // opposite test, below 0 or above the limit, would let it through.
        return seconds >= 0 && seconds <= talvex::fm::kMaxNoteSeconds ? std::string() : "from 0 to 60 seconds";
    },
    "SECONDS");

// A reference to one voice: FILE:N or FILE:K:N, not a range or a whole file.
const CLI::Validator kOneVoice(
    [](std::string& word) {
        // Checks the form of the reference alone. The file is not opened here, so whether it holds
        // such a voice is left to the render command.
        const auto ref = talvex::facts::parseVoiceRef(word);
        if (!ref.ok()) return ref.reason();
        // FILE by itself has no numbers, and FILE:1-3 counts three; both are turned away here.
        if (!ref.value().numbers || ref.value().numbers->count() != 1)
            return std::string("name one voice, such as FILE:1");
        return std::string();
    },
    "VOICE");

// A file name: never empty, which names no file.
const CLI::Validator kFileName(
    [](std::string& name) { return name.empty() ? std::string("a file name, not empty") : std::string(); }, "FILE");

// A whole number: decimal digits only (no sign), no larger than the option
// holds, so that nothing is wrapped round into another number.
const CLI::Validator kNumber(
    [](std::string& text) {
        std::size_t value = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no leading space or plus sign and reports a number too large as an
        // error. For "12x" it succeeds but stops before the end, hence the comparison of `stop`
        // with `end`.
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        const bool digits = !text.empty() && text[0] >= '0' && text[0] <= '9';
        if (digits && error == std::errc() && stop == end) return std::string();
        return text + " is not a whole number from 0 to " + std::to_string(SIZE_MAX);
    },
    "K");

// Creates a subcommand that answers --version as the program itself does.
CLI::App* command(CLI::App& app, const std::string& name, const std::string& what) {
    CLI::App* sub = app.add_subcommand(name, what);
    sub->set_version_flag("--version", kVersion);
    return sub;
}

// Declares the commands, parses the line, then runs the one command named. CLI11 is bound to the
// local variables by reference and fills them during parse, so they must be declared before it and
// live until the dispatch at the end.
int runBank(int argc, char* argv[]) {
    using namespace talvex::bank;

    CLI::App app(
        "See what FB-01 voice bank dumps and SCI FB-01 patches hold, list their voices,\n"
        "relabel dumps, get the banks back out of a patch, build a patch voice by voice,\nand hear a voice.",
        "talvex-bank");
    app.set_version_flag("--version", kVersion);
    // Zero is allowed here because the lack of a command is checked after parse, with its own
    // message; two commands in one run are refused.
    app.require_subcommand(0, 1);

    std::vector<std::string> showFiles;
    bool json = false;
    CLI::App* show = command(app, "show", "Show what each file is and what it holds.");
    show->add_flag("--json", json, "Print the same facts as one JSON document");
    show->add_option("FILE", showFiles, "A bank dump, a file of SysEx messages, a MIDI file or a patch")
        ->required()
        ->check(kFileName);

    RelabelOptions relabel;
    // --pick and --name land in plain variables and move to the optional fields of `relabel` after
    // parse, if they were given. That keeps "--pick 0", which kNumber accepts, apart from no
    // --pick at all.
    std::size_t pick = 0;
    std::string name;
    CLI::App* relabelCommand =
        command(app, "relabel", "Write a bank that IN holds as a standard dump of bank N on system channel 0.");
    relabelCommand->add_option("--bank", relabel.bank, "The bank number to write: 0 or 1 for talvex, up to 6")
        ->required()
        ->check(CLI::Range(0, 6));
    // The option is kept so that its count() can be asked after parse.
    CLI::Option* pickOption =
        relabelCommand
            ->add_option("--pick", pick,
                         "Which bank of IN: the K-th bank dump of a file of several (from 1), or bank K of a patch")
            ->check(kNumber);
    CLI::Option* nameOption =
        relabelCommand->add_option("--name", name, "A new bank name, up to 8 printable ASCII characters")
            ->check(kBankName);
    relabelCommand->add_flag("--force", relabel.force, "Replace an existing OUT without asking");
    // Words without an option name are handed out in the order of declaration, so IN must be added
    // before OUT.
    relabelCommand->add_option("IN", relabel.in, "The file that holds the bank")->required()->check(kFileName);
    relabelCommand->add_option("OUT", relabel.out, "The dump to write")->required()->check(kFileName);

    ExtractOptions extract;
    std::string names[2];
    CLI::App* extractCommand =
        command(app, "extract", "Write the banks of a patch as standard dumps of banks 0 and 1.");
    // Index 0 belongs to --name0 and 1 to --name1, matching `names` and extract.names, so one loop
    // can copy them after parse.
    CLI::Option* nameOptions[2] = {
        extractCommand->add_option("--name0", names[0], "The name of bank 0 (default \"PATCH 0\")")->check(kBankName),
        extractCommand->add_option("--name1", names[1], "The name of bank 1 (default \"PATCH 1\")")->check(kBankName),
    };
    extractCommand->add_flag("--force", extract.force, "Replace existing output files without asking");
    extractCommand->add_option("PATCH", extract.patch, "The patch file")->required()->check(kFileName);
    extractCommand->add_option("BANK0", extract.outs[0], "The dump of the patch's bank 0 to write")
        ->required()
        ->check(kFileName);
    // Not required: left out, outs[1] stays empty, which runExtract reads as "one output". The
    // check keeps an empty name typed by the user from meaning the same.
    extractCommand->add_option("BANK1", extract.outs[1], "The dump of the patch's bank 1 to write")->check(kFileName);

    std::vector<std::string> voiceFiles;
    // Separate from show's `json`, since each command has its own --json flag.
    bool voicesJson = false;
    bool recursive = false;
    CLI::App* voices = command(app, "voices", "List every voice of each file, one line each, for grep and assemble.");
    voices->add_flag("--json", voicesJson, "Print the same facts as one JSON document");
    voices->add_flag("-r,--recursive", recursive, "List the files under each directory, in sorted order");
    voices->add_option("FILE", voiceFiles, "A file of dumps, a patch, or with -r a directory")
        ->required()
        ->check(kFileName);

    AssembleOptions assemble;
    // Like --pick, --base and --recipe are copied to their optional fields after parse, so that an
    // absent option stays absent.
    std::string base;
    std::string recipe;
    CLI::App* assembleCommand = command(app, "assemble", "Build an SCI patch voice by voice and write it to OUT.");
    CLI::Option* baseOption =
        assembleCommand->add_option("--base", base, "A patch whose voices fill every program not set")
            ->check(kFileName);
    // An option bound to a vector would otherwise take the words that follow as further values,
    // and "--set 0=a.syx:1 out.pat" would lose its OUT. With one value each, --set is repeated for
    // more settings.
    assembleCommand
        ->add_option("--set", assemble.sets, "TARGET=SOURCE: program(s) A or A-B get the voice(s) SOURCE names")
        ->allow_extra_args(false);
    // One value for each --name, for the same reason.
    assembleCommand
        ->add_option("--name", assemble.names, "PROGRAM=NAME: rename the voice at PROGRAM, up to 7 characters")
        ->allow_extra_args(false);
    CLI::Option* recipeOption =
        assembleCommand->add_option("--recipe", recipe, "A file of settings, one a line")->check(kFileName);
    assembleCommand->add_flag("--dry-run", assemble.dryRun, "Print what would change and write nothing");
    assembleCommand->add_flag("--force", assemble.force, "Replace an existing OUT without asking");
    assembleCommand->add_option("OUT", assemble.out, "The patch to write; it may be the base")
        ->required()
        ->check(kFileName);

    // The defaults named in the help texts below are those set in RenderOptions; change the two
    // together.
    RenderOptions render;
    CLI::App* renderCommand =
        command(app, "render", "Play one note of a voice as the FB-01's chip computes it, into a WAV file.");
    renderCommand->add_option("--note", render.note, "The MIDI note, 0-127 (default 60, middle C)")
        ->check(CLI::Range(0, 127));
    renderCommand->add_option("--velocity", render.velocity, "The velocity, 1-127 (default 127)")
        ->check(CLI::Range(1, 127));
    renderCommand->add_option("--on", render.onSeconds, "Seconds the key is held, up to 60 (default 1)")
        ->check(kSeconds);
    renderCommand
        ->add_option("--release", render.releaseSeconds,
                     "Seconds rendered after the key is released, up to 60 (default 1)")
        ->check(kSeconds);
    // No rate between or beyond these two is accepted.
    renderCommand->add_option("--rate", render.rate, "Samples a second: 44100, or 62500 for the chip's own stream")
        ->check(CLI::IsMember({44100, 62500}));
    renderCommand->add_flag("--force", render.force, "Replace an existing OUT without asking");
    renderCommand
        ->add_option("VOICE", render.voice, "The voice, as show and voices name it: FILE:V, FILE:P or FILE:K:V")
        ->required()
        ->check(kOneVoice);
    renderCommand->add_option("OUT", render.out, "The WAV file to write")->required()->check(kFileName);

    try {
        // Throws for --help and --version too, not just for errors, so the handler below serves
        // both.
        app.parse(argc, argv);
        // Checked here rather than by CLI11, so that a mistyped command is
        // named as the argument that was not expected.
        if (app.get_subcommands().empty())
            throw CLI::RequiredError("A command (show, voices, relabel, extract, assemble or render)");
    } catch (const CLI::ParseError& error) {
        // Through the console, which shows the names in a message as given.
        std::ostringstream out;
        std::ostringstream err;
        // exit() writes help and version text to `out` with status 0, and an error's message to
        // `err` with another status. CLI11's own error codes are then folded into kUsageError.
        const int status = app.exit(error, out, err);
        print(out.str());
        talvex::host::printError(err.str());
        return status == 0 ? 0 : kUsageError;
    }

    // At most one command was parsed, so the order of these tests does not matter.
    if (show->parsed()) return runShow(showFiles, json);
    if (renderCommand->parsed()) return runRender(render);
    if (voices->parsed()) return runVoices(voiceFiles, voicesJson, recursive);
    if (assembleCommand->parsed()) {
        // count() is above 0 when the option was on the command line.
        if (baseOption->count() > 0) assemble.base = base;
        if (recipeOption->count() > 0) assemble.recipe = recipe;
        return runAssemble(assemble);
    }
    if (relabelCommand->parsed()) {
        if (pickOption->count() > 0) relabel.pick = pick;
        if (nameOption->count() > 0) relabel.name = name;
        return runRelabel(relabel);
    }
    // Reached when no other command was parsed, which leaves extract. A name not given stays an
    // empty optional, so --name1 can be used without --name0.
    for (int place = 0; place < 2; ++place)
        if (nameOptions[place]->count() > 0) extract.names[place] = names[place];
    return runExtract(extract);
}

}  // namespace

// Runs the program and turns exceptions into a message and status 1.
int toolMain(int argc, char* argv[]) {
    // The value that stands if runBank throws before giving one.
    int status = 1;
    // Anything this program did not foresee ends the run with a message,
    // never an abort.
    try {
        status = runBank(argc, argv);
    } catch (const std::exception& error) {
        talvex::host::printError(std::string("talvex-bank: ") + error.what() + "\n");
    } catch (...) {
        talvex::host::printError("talvex-bank: an unexpected failure\n");
    }
    // Reached after success and failure alike. The exit status is what this returns, not `status`
    // itself, so trouble with standard output can still count.
    return talvex::host::closeStandardOutput(status, "talvex-bank: standard output: ");
}
