// Shared ground for the tests that run the talvex binary: a temporary
// working directory holding two valid dumps (see support/binary_test.h).
#pragma once

#include <string>
#include <vector>

#include "support/binary_test.h"
#include "support/game_loader.h"
#include "talvex_command.h"

using namespace fixture::talvex_texts;
// An old patch at patfile (see kOldFile).
inline const fixture::Bytes& kOldPatch = fixture::kOldFile;

// Success when the game loads the patch file at `path` with both banks and
// sends the voices of `dump1` and `dump2` exactly (see game_loader.h).
testing::AssertionResult gameLoads(const std::string& path, const fixture::Bytes& dump1, const fixture::Bytes& dump2);

class CliTest : public fixture::BinaryTest {
protected:
    CliTest();

    // Runs talvex in the temporary directory, with `input` on standard input.
    fixture::RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
        return runIn("talvex", args, fixture::withInput(input));
    }
    fixture::RunResult run(const std::vector<std::string>& args, fixture::RunOptions options) {
        return runIn("talvex", args, options);
    }

    const fixture::Bytes dump1 = fixture::makeBankDump(0, 0);
    const fixture::Bytes dump2 = fixture::makeBankDump(1, 1);
    const fixture::Bytes patch = fixture::expectedPatch(0, 1);
};
