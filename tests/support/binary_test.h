// The ground of every test that runs a program under test: a temporary
// working directory, the programs run in it, and the harness's checks and
// talvex's texts at hand.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/bank_fixture.h"
#include "support/console_text.h"
#include "support/run_checks.h"
#include "support/strace.h"
#include "support/talvex_texts.h"
#include "support/temp_dir.h"
#include "support/tested_programs.h"

namespace fixture {

// A file already at an output path: longer than a patch or a dump, so that
// a tail left over would show.
inline const Bytes kOldFile(7000, 0x5A);

// Options with `input` on standard input.
inline RunOptions withInput(const std::string& input) {
    RunOptions options;
    options.input = input;
    return options;
}

class BinaryTest : public testing::Test {
protected:
    // Runs program `name` (see tested_programs.h) in the temporary directory.
    RunResult runIn(const std::string& name, const std::vector<std::string>& args, RunOptions options = {}) const {
        options.workDir = dir.root().string();
        return runProgram(name, args, options);
    }

    using Files = std::map<std::string, Bytes>;
    // The files of the directory, to compare after a run that must change nothing.
    Files files() const { return dir.files(); }
    Bytes read(const std::string& name) const { return readFile(dir.path(name)); }

    TempDir dir;
};

}  // namespace fixture
