// Mutated dumps against an oracle: for every pair, the oracle predicts from
// the two file formats alone what talvex prints, its exit status and the
// exact patch. Seeded and bounded; a failure names the seed and the case, and
//   talvex_cli_tests --talvex=... --differential-seed=S --gtest_filter='*Differential*'
// replays it.
#include <optional>
#include <random>
#include <sstream>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;
using File = std::optional<Bytes>;  // nullopt: the file does not exist

struct Prediction {
    int exitCode;
    std::string out;
    Bytes patch;  // written only when exitCode is 0
};

// What the dump check says about `file` as bank `bank`, or "" if it passes.
std::string dumpVerdict(const std::string& name, const File& file, std::uint8_t bank) {
    if (!file) return "Error: file " + name + " not found\n";
    const Bytes header = {0xF0, 0x43, 0x75, 0x00, 0x00, 0x00, bank};
    if (file->size() < 7 || !std::equal(header.begin(), header.end(), file->begin()))
        return "Error: " + name + " is not a valid FB-01 sysex bank file (missing expected sysex header).\n";
    if (file->size() != 6363)
        return name + " is not the expected size (6363 bytes). Not a valid FB-01 sysex bank file.\n" +
               "Actual size: " + std::to_string(file->size()) + "\n";
    return "";
}

// The 48 voices of a dump: voice k's 128 data bytes start at 7 + 67 + 131 k
// + 2, and each pair of them carries one byte, low nibble first.
void appendBank(Bytes& patch, const Bytes& dump) {
    for (std::size_t voice = 0; voice < 48; ++voice) {
        const std::size_t data = 7 + 67 + 131 * voice + 2;
        for (std::size_t i = 0; i < 64; ++i)
            patch.push_back(static_cast<std::uint8_t>((dump[data + 2 * i + 1] & 0x0F) << 4 |
                                                      (dump[data + 2 * i] & 0x0F)));
    }
}

Prediction predict(const File& file1, const File& file2) {
    const std::string start = kBanner + "\n";
    for (const std::string& verdict : {dumpVerdict("bank0.syx", file1, 0), dumpVerdict("bank1.syx", file2, 1)})
        if (!verdict.empty()) return {1, start + verdict, {}};
    Bytes patch = {0x89, 0x00};
    appendBank(patch, *file1);
    patch.insert(patch.end(), {0xAB, 0xCD});
    appendBank(patch, *file2);
    return {0, start + kSuccess, patch};
}

// Changes `file` in one of the ways a download, a librarian or a user's
// mix-up would, and says how.
std::string mutate(File& file, std::mt19937& random) {
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Bytes& bytes = *file;
    std::ostringstream how;
    const std::size_t kind = below(6);
    if (bytes.empty() && kind != 1 && kind != 5) return "left empty";  // nothing to cut or change
    switch (kind) {
        case 0: {  // truncate, often near either end
            const std::size_t size = bytes.size();
            const std::size_t near = below(3);
            const std::size_t keep = near == 0   ? below(std::min<std::size_t>(12, size))
                                     : near == 1 ? size - 1 - below(std::min<std::size_t>(8, size))
                                                 : below(size);
            bytes.resize(keep);
            how << "truncated to " << keep;
            break;
        }
        case 1: {  // extend with random bytes
            const std::size_t extra = below(4) == 0 ? 1 + below(8000) : 1 + below(16);
            for (std::size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
            how << "extended by " << extra;
            break;
        }
        case 2: {  // one of the seven header bytes
            const std::size_t at = below(7);
            const auto value = static_cast<std::uint8_t>(below(4) == 0 ? random() : bytes[at] ^ (1u << below(8)));
            how << "header byte " << at << " set to " << static_cast<int>(value);
            bytes[at] = value;
            break;
        }
        case 3:
        case 4: {  // any byte
            const std::size_t at = below(bytes.size());
            const auto value = static_cast<std::uint8_t>(random());
            how << "byte " << at << " set to " << static_cast<int>(value);
            bytes[at] = value;
            break;
        }
        default:
            file.reset();
            return "removed";
    }
    return how.str();
}

TEST_F(CliTest, DifferentialAgainstAnOracle) {
    const unsigned seed = talvexCommand().differentialSeed;
    const int runs = talvexCommand().differentialRuns;
    std::mt19937 random(seed);
    int failures = 0;
    for (int run = 0; run < runs && failures < 5; ++run) {
        File files[2] = {fixture::makeBankDump(0, static_cast<int>(random() % 26)),
                         fixture::makeBankDump(1, static_cast<int>(random() % 26))};
        std::string story;
        for (int which = 0; which < 2; ++which) {
            // Each dump: untouched in a third of the runs, otherwise one or two changes.
            const int changes = static_cast<int>(random() % 3);
            for (int i = 0; i < changes && files[which]; ++i)
                story += " bankfile" + std::to_string(which + 1) + " " + mutate(files[which], random) + ";";
        }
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

        const std::string replay = "seed " + std::to_string(seed) + ", run " + std::to_string(run) + ":" + story;
        testing::AssertionResult ok = ranAs(result, expected.exitCode, expected.out);
        const bool written = fs::exists(dir.path("out.002"));
        if (ok && written != (expected.exitCode == 0)) ok = testing::AssertionFailure() << "patfile written: " << written;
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
