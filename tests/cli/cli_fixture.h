// Shared ground for the tests that run the talvex binary: a temporary
// working directory holding two valid dumps, and exact checks of a run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/bank_fixture.h"
#include "support/game_loader.h"
#include "support/temp_dir.h"
#include "talvex_command.h"

// The banner line, preceded by its empty line.
inline const std::string kBanner = "\nTALVEX  v1.00  by the TALVEX project, 2026\n";
inline const std::string kQuestion = "Output file already exists. Do you want to overwrite it? (Y/N): ";
inline const std::string kSuccess = "SCI FB-01 Patch created successfully!\n";

// Success when the run ended by itself with `exitCode`, printed exactly
// `out` (LF line ends; CR LF on a Windows build) and nothing on standard error.
testing::AssertionResult ranAs(const fixture::RunResult& run, int exitCode, const std::string& out);

// Like ranAs, for output that ends in a line `prefix` + a system's reason
// + `suffix`.
testing::AssertionResult ranWithReason(const fixture::RunResult& run, const std::string& before,
                                       const std::string& prefix, const std::string& suffix = "");

// Success when the game loads the patch file at `path` with both banks and
// sends the voices of `dump1` and `dump2` exactly (see game_loader.h).
testing::AssertionResult gameLoads(const std::string& path, const fixture::Bytes& dump1,
                                   const fixture::Bytes& dump2);

class CliTest : public testing::Test {
protected:
    CliTest();

    // Runs talvex in the temporary directory, with `input` on standard input.
    fixture::RunResult run(const std::vector<std::string>& args, const std::string& input = "");
    fixture::RunResult run(const std::vector<std::string>& args, fixture::RunOptions options);

    using Files = std::map<std::string, fixture::Bytes>;
    // The files of the directory, to compare after a run that must change nothing.
    Files files() const { return dir.files(); }

    fixture::TempDir dir;
    const fixture::Bytes dump1 = fixture::makeBankDump(0, 0);
    const fixture::Bytes dump2 = fixture::makeBankDump(1, 1);
    const fixture::Bytes patch = fixture::expectedPatch(0, 1);
};
