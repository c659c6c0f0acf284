/*
 * Takes GoogleTest's own flags out of the command line, then stores the remaining options in the
 * object behind talvexCommand(), which the tests read; parsing therefore has to end before
 * RUN_ALL_TESTS. An unknown argument or a missing program ends the run with status 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "talvex_command.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TalvexCommand& command = talvexCommand();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--talvex=", 0) == 0) {
            // Absolute, as the tests run it from their own working directories.
            command.program = std::filesystem::absolute(arg.substr(9)).string();
        } else if (arg.rfind("--via=", 0) == 0) {
            // Split at white space with no quoting, so a path with a space in it becomes two
            // words.
            std::istringstream words(arg.substr(6));
            for (std::string word; words >> word;) command.via.push_back(word);
        } else if (arg.rfind("--argv0=", 0) == 0) {
            command.argv0 = arg.substr(8);
        } else if (arg.rfind("--differential-runs=", 0) == 0) {
            command.differentialRuns = std::stoi(arg.substr(20));
        } else if (arg.rfind("--differential-seed=", 0) == 0) {
            command.differentialSeed = static_cast<unsigned>(std::stoul(arg.substr(20)));
        } else if (arg == "--windows") {
            command.windows = true;
        } else {
            std::cerr << "unknown argument: " << arg << "\n";
            return 2;
        }
    }
    // Listing the tests runs none of them, so it works without a program.
    if (command.program.empty() && !testing::GTEST_FLAG(list_tests)) {
        std::cerr << "usage: " << argv[0]
                  << " --talvex=PATH [--via=COMMAND] [--argv0=NAME] [--windows] [--differential-runs=N]"
                     " [--differential-seed=S]\n";
        return 2;
    }
    // Done after the loop, so --argv0 and --talvex can come in either order.
    if (command.argv0.empty()) command.argv0 = command.program;
    return RUN_ALL_TESTS();
}
