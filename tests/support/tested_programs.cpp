/*
 * Turns the test program's arguments into one shared set of settings, from which the command lines
 * of the programs under test are built. binaryTestMain fills the settings before any test runs;
 * later calls read them afresh each time. A program that was not given has an empty path, which is
 * refused at the start only if the suite requires it.
 */
#include "support/tested_programs.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "support/console_text.h"

namespace fixture {
namespace {

// Searching backwards from position 0 can match only there, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::string usage(const std::string& suite, const std::vector<std::string>& required) {
    std::string line = "usage: " + suite;
    for (const std::string& name : programNames()) {
        // With only talvex required, the line has --talvex=PATH bare and [--talvex-bank=PATH] in
        // brackets.
        const bool needed = std::find(required.begin(), required.end(), name) != required.end();
        line += needed ? " --" + name + "=PATH" : " [--" + name + "=PATH]";
    }
    return line + " [--via=COMMAND] [--windows] [--argv0=NAME] [--differential-runs=N] [--differential-seed=S]";
}

}  // namespace

TestedPrograms& testedPrograms() {
    static TestedPrograms programs;
    return programs;
}

const std::vector<std::string>& programNames() {
    static const std::vector<std::string> names = {"talvex", "talvex-bank"};
    return names;
}

const std::string& programPath(const std::string& name) {
    // Static, so the reference returned for an unknown name stays valid.
    static const std::string none;
    const auto& paths = testedPrograms().paths;
    const auto found = paths.find(name);
    return found == paths.end() ? none : found->second;
}

std::string parseTestedPrograms(const std::vector<std::string>& args, TestedPrograms& programs) {
    for (const std::string& arg : args) {
        bool named = false;
        for (const std::string& name : programNames()) {
            // The "=" keeps --talvex-bank=... from being taken for the talvex option.
            const std::string option = "--" + name + "=";
            if (!startsWith(arg, option)) continue;
            // Absolute, as the tests run the programs from their own working directories.
            programs.paths[name] = std::filesystem::absolute(arg.substr(option.size())).string();
            named = true;
        }
        if (named) continue;
        // Each number passed to substr below is the length of its option's text, such as 6 for
        // "--via=", and must change with it.
        if (startsWith(arg, "--via=")) {
            // Splits at white space without regard to quotes, and a repeated option adds its words
            // to the earlier ones.
            std::istringstream words(arg.substr(6));
            for (std::string word; words >> word;) programs.via.push_back(word);
        } else if (startsWith(arg, "--argv0=")) {
            programs.argv0 = arg.substr(8);
        } else if (startsWith(arg, "--differential-runs=")) {
            programs.differentialRuns = std::stoi(arg.substr(20));
        } else if (startsWith(arg, "--differential-seed=")) {
            programs.differentialSeed = static_cast<unsigned>(std::stoul(arg.substr(20)));
        } else if (arg == "--windows") {
            programs.windows = true;
        } else {
            return "unknown argument: " + arg;
        }
    }
    // Done after the loop, so the order of the arguments does not matter.
    if (programs.argv0.empty()) programs.argv0 = programs.paths["talvex"];
    return "";
}

int binaryTestMain(int argc, char** argv, const std::vector<std::string>& required) {
    // Must come first: it takes GoogleTest's own flags out of argv, which would otherwise be
    // refused as unknown.
    testing::InitGoogleTest(&argc, argv);
    const std::string wrong = parseTestedPrograms(std::vector<std::string>(argv + 1, argv + argc), testedPrograms());
    if (!wrong.empty()) {
        std::cerr << wrong << "\n";
        return 2;
    }
    for (const std::string& name : required) {
        // Listing the tests runs none of them, so it needs no paths.
        if (programPath(name).empty() && !testing::GTEST_FLAG(list_tests)) {
            std::cerr << usage(argv[0], required) << "\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}

std::vector<std::string> commandLine(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> argv = testedPrograms().via;
    argv.push_back(programPath(name));
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

RunResult runProgram(const std::string& name, const std::vector<std::string>& args, const RunOptions& options) {
    return runProcess(commandLine(name, args), options);
}

RunResult runShell(const std::filesystem::path& dir, const std::string& script, const std::string& name) {
    RunOptions options;
    options.workDir = dir.string();
    // The last "bash" becomes $0 and the command's words follow from $1, so a script starts the
    // program with "$@". With pipefail, a failure early in a pipeline still shows in the exit
    // status.
    std::vector<std::string> argv = {"bash", "-c", "set -o pipefail; " + script, "bash"};
    const std::vector<std::string> command = commandLine(name, {});
    argv.insert(argv.end(), command.begin(), command.end());
    return runProcess(argv, options);
}

std::string consoleText(const std::string& text) { return testedPrograms().windows ? withCrLf(text) : text; }

}  // namespace fixture
