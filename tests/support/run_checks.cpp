/*
 * Judges a finished run step by step: how it ended, then what it printed. A step runs only if
 * those before it succeeded, so the message tells of the first failure. Expected text goes through
 * consoleText before it is compared, while the run's own output is taken as it came.
 */
#include "support/run_checks.h"

#include "support/console_text.h"
#include "support/tested_programs.h"

namespace {

using fixture::shown;

// The timeout is asked about first: such a run was killed, so its signal or exit status would only
// hide the real cause.
testing::AssertionResult endedWith(const fixture::RunResult& run, int exitCode) {
    if (run.timedOut) return testing::AssertionFailure() << "timed out; printed " << shown(run.out);
    if (run.signal != 0) return testing::AssertionFailure() << "killed by signal " << run.signal;
    if (run.exitCode != exitCode)
        return testing::AssertionFailure() << "exit status " << run.exitCode << ", expected " << exitCode << "; stdout "
                                           << shown(run.out) << "; stderr " << shown(run.err);
    return testing::AssertionSuccess();
}

testing::AssertionResult printed(const char* stream, const std::string& text, const std::string& expected) {
    if (text != consoleText(expected))
        return testing::AssertionFailure()
               << stream << "   " << shown(text) << "\nexpected " << shown(consoleText(expected));
    return testing::AssertionSuccess();
}

// `text` is `start`, a reason of at least one character, and `end`, with
// no line end before the last one.
testing::AssertionResult printedWithReason(const char* stream, const std::string& text, const std::string& before,
                                           const std::string& suffix) {
    const std::string start = consoleText(before);
    const std::string end = consoleText(suffix + "\n");
    // The strict size test leaves room for a reason and keeps `start` and `end` from overlapping.
    // With "E: " and "\n", the text "E: \n" fails (4 is not above 4) and "E: x\n" passes. It also
    // keeps the subtraction below from wrapping. The search for a line end begins after `start`,
    // which may hold line ends of its own.
    const bool shape = text.size() > start.size() + end.size() && text.compare(0, start.size(), start) == 0 &&
                       text.compare(text.size() - end.size(), end.size(), end) == 0 &&
                       text.find('\n', start.size()) == text.size() - 1;
    if (!shape)
        return testing::AssertionFailure()
               << stream << "   " << shown(text) << "\nexpected " << shown(start) << " + reason + " << shown(end);
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult ranAs(const fixture::RunResult& run, int exitCode, const std::string& out,
                               const std::string& err) {
    testing::AssertionResult check = endedWith(run, exitCode);
    if (check) check = printed("stdout", run.out, out);
    if (check) check = printed("stderr", run.err, err);
    return check;
}

testing::AssertionResult ranWithReason(const fixture::RunResult& run, int exitCode, const std::string& out,
                                       const std::string& errStart) {
    testing::AssertionResult check = endedWith(run, exitCode);
    if (check) check = printed("stdout", run.out, out);
    if (check) check = printedWithReason("stderr", run.err, errStart, "");
    return check;
}

testing::AssertionResult ranWithReason(const fixture::RunResult& run, const std::string& before,
                                       const std::string& prefix, const std::string& suffix) {
    testing::AssertionResult check = endedWith(run, 1);
    // Standard error comes before standard output here, so an unexpected message there is reported
    // first.
    if (check) check = printed("stderr", run.err, "");
    if (check) check = printedWithReason("stdout", run.out, before + prefix, suffix);
    return check;
}
