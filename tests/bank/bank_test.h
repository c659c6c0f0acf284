// Shared ground for the tests that run talvex-bank: a temporary working
// directory, the fixtures written into it (see support/binary_test.h).
#pragma once

#include <string>
#include <vector>

#include "bank_command.h"
#include "support/binary_test.h"

using fixture::kOldFile;
using fixture::shown;
using namespace fixture::talvex_texts;

class BankTest : public fixture::BinaryTest {
protected:
    // Runs talvex-bank (or talvex) in the temporary directory.
    fixture::RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
        return runIn("talvex-bank", args, fixture::withInput(input));
    }
    fixture::RunResult run(const std::vector<std::string>& args, fixture::RunOptions options) {
        return runIn("talvex-bank", args, options);
    }
    fixture::RunResult talvex(const std::vector<std::string>& args, const std::string& input = "") {
        return runIn("talvex", args, fixture::withInput(input));
    }
};

// What talvex-bank says of a dump it wrote.
inline std::string wrote(const std::string& path, int bank, const std::string& name) {
    return "wrote " + path + ": bank " + std::to_string(bank) + ", \"" + name + "\"\n";
}
