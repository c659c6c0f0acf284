/*
 * Starts talvex-bank or talvex by one rule: the configured via command, then the program, then its
 * arguments. Expected texts pass through consoleText, which gives them CR LF line ends for a
 * Windows build.
 */
#include "bank_command.h"

#include "support/console_text.h"

namespace {

fixture::RunResult runVia(const std::string& program, const std::vector<std::string>& args,
                          const fixture::RunOptions& options) {
    // A copy, so appending leaves the shared settings alone; with via empty, the program itself
    // comes first.
    std::vector<std::string> argv = bankCommand().via;
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    return fixture::runProcess(argv, options);
}

}  // namespace

BankCommand& bankCommand() {
    static BankCommand command;
    return command;
}

fixture::RunResult runBank(const std::vector<std::string>& args, const fixture::RunOptions& options) {
    return runVia(bankCommand().program, args, options);
}

fixture::RunResult runTalvex(const std::vector<std::string>& args, const fixture::RunOptions& options) {
    return runVia(bankCommand().talvex, args, options);
}

std::string consoleText(const std::string& text) {
    return bankCommand().windows ? fixture::withCrLf(text) : text;
}
