#include "cli_fixture.h"

#include "support/console_text.h"

namespace {

using fixture::shown;

testing::AssertionResult endedNormally(const fixture::RunResult& run, int exitCode) {
    if (run.timedOut) return testing::AssertionFailure() << "timed out; printed " << shown(run.out);
    if (run.signal != 0) return testing::AssertionFailure() << "killed by signal " << run.signal;
    if (run.exitCode != exitCode)
        return testing::AssertionFailure() << "exit status " << run.exitCode << ", expected "
                                           << exitCode << "; printed " << shown(run.out);
    if (!run.err.empty()) return testing::AssertionFailure() << "standard error: " << shown(run.err);
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult ranAs(const fixture::RunResult& run, int exitCode, const std::string& out) {
    testing::AssertionResult ended = endedNormally(run, exitCode);
    if (!ended) return ended;
    if (run.out != consoleText(out))
        return testing::AssertionFailure() << "printed  " << shown(run.out) << "\nexpected "
                                           << shown(consoleText(out));
    return testing::AssertionSuccess();
}

testing::AssertionResult ranWithReason(const fixture::RunResult& run, const std::string& before,
                                       const std::string& prefix, const std::string& suffix) {
    testing::AssertionResult ended = endedNormally(run, 1);
    if (!ended) return ended;
    const std::string start = consoleText(before + prefix);
    const std::string end = consoleText(suffix + "\n");
    const bool shape = run.out.size() > start.size() + end.size() &&
                       run.out.compare(0, start.size(), start) == 0 &&
                       run.out.compare(run.out.size() - end.size(), end.size(), end) == 0 &&
                       run.out.find('\n', start.size()) == run.out.size() - 1;
    if (!shape)
        return testing::AssertionFailure() << "printed  " << shown(run.out) << "\nexpected "
                                           << shown(start) << " + reason + " << shown(end);
    return testing::AssertionSuccess();
}

testing::AssertionResult gameLoads(const std::string& path, const fixture::Bytes& dump1,
                                   const fixture::Bytes& dump2) {
    const std::string mismatch = fixture::gameLoadMismatch(fixture::readFile(path), dump1, dump2);
    if (!mismatch.empty()) return testing::AssertionFailure() << path << ": " << mismatch;
    return testing::AssertionSuccess();
}

CliTest::CliTest() {
    dir.write("bank0.syx", dump1);
    dir.write("bank1.syx", dump2);
}

fixture::RunResult CliTest::run(const std::vector<std::string>& args, const std::string& input) {
    fixture::RunOptions options;
    options.input = input;
    return run(args, options);
}

fixture::RunResult CliTest::run(const std::vector<std::string>& args, fixture::RunOptions options) {
    options.workDir = dir.root().string();
    return runTalvex(args, options);
}
