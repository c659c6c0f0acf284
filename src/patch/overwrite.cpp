#include "patch/overwrite.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "console.h"

namespace talvex {

void refuseIfSameFile(const std::string& patfile, const std::string& bankfile) {
    std::error_code error;  // a patfile that does not exist yet is no dump
    if (std::filesystem::equivalent(patfile, bankfile, error))
        refuse("Error: " + patfile + " is the same file as the bank dump " + bankfile +
               "; give the patch file another name.");
}

void confirmOverwrite(const std::string& patfile) {
    // Existence decides, not readability: a file that cannot be read can
    // still be replaced, and must not be replaced silently.
    std::error_code error;
    const auto status = std::filesystem::status(patfile, error);
    if (!std::filesystem::exists(status)) return;
    if (std::filesystem::is_directory(status))
        refuse("Error: " + patfile + " is a directory, not a patch file.");

    std::cout << "Output file already exists. Do you want to overwrite it? (Y/N): " << std::flush;
    std::string answer;
    std::cin >> answer;
    if (answer != "Y" && answer != "y") refuse("Aborting operation...");

    errno = 0;
    std::ofstream wipe(patfile, std::ios::trunc);
    if (wipe) wipe.close();
    // Stands where the wipe notice would, below the answer.
    if (!wipe) refuse("\nError: cannot wipe " + patfile + ": " + lastErrorText());
    std::cout << "\nFile " << patfile << " successfully wiped.\n" << std::endl;
}

}  // namespace talvex
