#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "bank_command.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    BankCommand& command = bankCommand();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Absolute, as the tests run the programs from their own working directories.
        if (arg.rfind("--talvex-bank=", 0) == 0) {
            command.program = std::filesystem::absolute(arg.substr(14)).string();
        } else if (arg.rfind("--talvex=", 0) == 0) {
            command.talvex = std::filesystem::absolute(arg.substr(9)).string();
        } else if (arg.rfind("--via=", 0) == 0) {
            std::istringstream words(arg.substr(6));
            for (std::string word; words >> word;) command.via.push_back(word);
        } else if (arg == "--windows") {
            command.windows = true;
        } else {
            std::cerr << "unknown argument: " << arg << "\n";
            return 2;
        }
    }
    if (command.program.empty() && !testing::GTEST_FLAG(list_tests)) {
        std::cerr << "usage: " << argv[0] << " --talvex-bank=PATH [--talvex=PATH] [--via=COMMAND] [--windows]\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
