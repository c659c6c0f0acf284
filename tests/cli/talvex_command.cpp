/*
 * Puts together the command line for talvex, any emulator words first, then the program, then the
 * test's arguments, and gives expected text CR LF line ends for a Windows build.
 */
#include "talvex_command.h"

#include "support/console_text.h"

TalvexCommand& talvexCommand() {
    static TalvexCommand command;
    return command;
}

fixture::RunResult runTalvex(const std::vector<std::string>& args,
                             const fixture::RunOptions& options) {
    std::vector<std::string> argv = talvexCommand().via;
    argv.push_back(talvexCommand().program);
    argv.insert(argv.end(), args.begin(), args.end());
    return fixture::runProcess(argv, options);
}

std::string consoleText(const std::string& text) {
    return talvexCommand().windows ? fixture::withCrLf(text) : text;
}
