// Spoiled dumps against an oracle: for every pair, the oracle predicts from
// the two file formats alone what talvex prints, its exit status and the
// exact patch. Seeded and bounded; a failure names the seed and the case, and
//   talvex_cli_tests --talvex=... --differential-seed=S --gtest_filter='*Differential*'
// replays it. The in-memory differential test runs thousands of such cases
// against the core; this one runs a few dozen through the real program.
#include "cli_fixture.h"
#include "support/oracle.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;
using fixture::File;
using fixture::Verdict;

struct Prediction {
    int exitCode;
    std::string out;
    Bytes patch;  // written only when exitCode is 0
};

// What talvex prints about `file` given as `name` for bank `bank`, or "" if it passes.
std::string verdictText(const std::string& name, const File& file, std::uint8_t bank) {
    switch (fixture::dumpVerdict(file, bank)) {
    case Verdict::missing: return notFound(name);
    case Verdict::badHeader: return noHeader(name);
    case Verdict::badSize: return wrongSize(name, std::to_string(file->size()));
    case Verdict::passes: break;
    }
    return "";
}

Prediction predict(const File& file1, const File& file2) {
    const std::string start = kBanner + "\n";
    for (const std::string& verdict : {verdictText("bank0.syx", file1, 0), verdictText("bank1.syx", file2, 1)})
        if (!verdict.empty()) return {1, start + verdict, {}};
    return {0, start + kSuccess, fixture::oraclePatch(*file1, *file2)};
}

TEST_F(CliTest, DifferentialAgainstAnOracle) {
    const unsigned seed = talvexCommand().differentialSeed;
    const int runs = talvexCommand().differentialRuns;
    std::mt19937 random(seed);
    int failures = 0;
    for (int run = 0; run < runs && failures < 5; ++run) {
        const fixture::DumpPair pair = fixture::spoiledPair(random);
        const File* files = pair.files;
        for (int which = 0; which < 2; ++which) {
            const std::string name = "bank" + std::to_string(which) + ".syx";
            if (files[which]) {
                dir.write(name, *files[which]);
            } else {
                fs::remove(dir.path(name));
            }
        }
        fs::remove(dir.path("out.002"));
        const Prediction expected = predict(files[0], files[1]);

        const fixture::RunResult result = CliTest::run({"bank0.syx", "bank1.syx", "out.002"}, "y\n");

        const std::string replay = "seed " + std::to_string(seed) + ", run " + std::to_string(run) + ":" + pair.story;
        testing::AssertionResult ok = ranAs(result, expected.exitCode, expected.out);
        const bool written = fs::exists(dir.path("out.002"));
        if (ok && written != (expected.exitCode == 0))
            ok = testing::AssertionFailure() << "patfile written: " << written;
        if (ok && written && fixture::readFile(dir.path("out.002")) != expected.patch)
            ok = testing::AssertionFailure() << "patch differs from the oracle's";
        if (ok && written) ok = gameLoads(dir.path("out.002"), *files[0], *files[1]);
        for (int which = 0; ok && which < 2; ++which) {
            const std::string name = "bank" + std::to_string(which) + ".syx";
            if (files[which] && fixture::readFile(dir.path(name)) != *files[which])
                ok = testing::AssertionFailure() << name << " changed";
        }
        if (!ok) {
            ++failures;
            ADD_FAILURE() << replay << "\n" << ok.message();
        }
    }
}

}  // namespace
