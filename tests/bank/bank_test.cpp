/*
 * Runs the programs in the test's temporary directory and judges how they ended. Both checks go
 * through endedWith for the ending and stdout, and look at stderr only when that passes. Expected
 * texts are written with plain LF and put through consoleText before they are compared.
 */
#include "bank_test.h"

namespace {

testing::AssertionResult endedWith(const fixture::RunResult& run, int exitCode, const std::string& out) {
    // Timeout and signal come first, since an exit status says little of a run that did not end by
    // itself.
    if (run.timedOut) return testing::AssertionFailure() << "timed out; printed " << shown(run.out);
    if (run.signal != 0) return testing::AssertionFailure() << "killed by signal " << run.signal;
    if (run.exitCode != exitCode)
        return testing::AssertionFailure() << "exit status " << run.exitCode << ", expected " << exitCode
                                           << "; stdout " << shown(run.out) << "; stderr " << shown(run.err);
    if (run.out != consoleText(out))
        return testing::AssertionFailure() << "stdout   " << shown(run.out) << "\nexpected " << shown(consoleText(out))
                                           << "\nstderr " << shown(run.err);
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult ranAs(const fixture::RunResult& run, int exitCode, const std::string& out,
                               const std::string& err) {
    testing::AssertionResult ended = endedWith(run, exitCode, out);
    if (!ended) return ended;
    if (run.err != consoleText(err))
        return testing::AssertionFailure() << "stderr   " << shown(run.err) << "\nexpected " << shown(consoleText(err));
    return testing::AssertionSuccess();
}

testing::AssertionResult ranWithReason(const fixture::RunResult& run, int exitCode, const std::string& out,
                                       const std::string& errStart) {
    testing::AssertionResult ended = endedWith(run, exitCode, out);
    if (!ended) return ended;
    const std::string start = consoleText(errStart);
    const std::string end = consoleText("\n");
    // Only the frame of the message is checked: the given start, at least one character of reason,
    // and a line end that is the only one after the start. With start "x: " and LF, "x: no\n"
    // passes, "x: \n" is too short (4 is not above 4), and "x: a\nb\n" has a line end too early,
    // at 4 instead of 6.
    const bool shape = run.err.size() > start.size() + end.size() && run.err.compare(0, start.size(), start) == 0 &&
                       run.err.compare(run.err.size() - end.size(), end.size(), end) == 0 &&
                       run.err.find('\n', start.size()) == run.err.size() - 1;
    if (!shape)
        return testing::AssertionFailure() << "stderr   " << shown(run.err) << "\nexpected " << shown(start)
                                           << " + reason + " << shown(end);
    return testing::AssertionSuccess();
}

fixture::RunResult BankTest::run(const std::vector<std::string>& args, const std::string& input) {
    fixture::RunOptions options;
    options.input = input;
    return run(args, options);
}

fixture::RunResult BankTest::run(const std::vector<std::string>& args, fixture::RunOptions options) {
    // Replaces a directory the caller may have set; options came by value, so the caller's own
    // stays unchanged.
    options.workDir = dir.root().string();
    return runBank(args, options);
}

fixture::RunResult BankTest::talvex(const std::vector<std::string>& args, const std::string& input) {
    fixture::RunOptions options;
    options.input = input;
    options.workDir = dir.root().string();
    return runTalvex(args, options);
}
