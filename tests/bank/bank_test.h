// Shared ground for the tests that run talvex-bank: a temporary working
// directory, the fixtures written into it, and exact checks of a run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bank_command.h"
#include "support/bank_fixture.h"
#include "support/console_text.h"
#include "support/temp_dir.h"

inline const std::string kQuestion = "Output file already exists. Do you want to overwrite it? (Y/N): ";

// Success when the run ended by itself with `exitCode` and printed exactly
// `out` and `err` (LF line ends; CR LF on a Windows build).
testing::AssertionResult ranAs(const fixture::RunResult& run, int exitCode, const std::string& out,
                               const std::string& err = "");

// Like ranAs, for standard error that starts with `errStart`, then a
// reason from the system, on one line.
testing::AssertionResult ranWithReason(const fixture::RunResult& run, int exitCode, const std::string& out,
                                       const std::string& errStart);

using fixture::shown;

class BankTest : public testing::Test {
protected:
    // Runs talvex-bank (or talvex) in the temporary directory.
    fixture::RunResult run(const std::vector<std::string>& args, const std::string& input = "");
    fixture::RunResult run(const std::vector<std::string>& args, fixture::RunOptions options);
    fixture::RunResult talvex(const std::vector<std::string>& args, const std::string& input = "");

    using Files = std::map<std::string, fixture::Bytes>;
    Files files() const { return dir.files(); }
    fixture::Bytes read(const std::string& name) const { return fixture::readFile(dir.path(name)); }

    fixture::TempDir dir;
};

// What talvex-bank says of a dump it wrote.
inline std::string wrote(const std::string& path, int bank, const std::string& name) {
    return "wrote " + path + ": bank " + std::to_string(bank) + ", \"" + name + "\"\n";
}
