#include "host/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>

#ifdef _WIN32
#include "host/windows_console.h"
#endif

namespace talvex::host {
namespace {

// The first failure to write standard output, kept for the end of the run.
int outputError = 0;

}  // namespace

void print(const std::string& text) {
#ifdef _WIN32
    if (printedOnConsole(Stream::output, text)) return;
#endif
    if (!std::cout) return;
    errno = 0;
    std::cout << text << std::flush;
    if (!std::cout && outputError == 0) outputError = errno != 0 ? errno : EIO;
}

void printError(const std::string& text) {
#ifdef _WIN32
    if (printedOnConsole(Stream::error, text)) return;
#endif
    std::cerr << text << std::flush;
}

bool answeredYes() {
    constexpr int kLongestAnswer = 4096;
    std::string answer;
    std::cin >> std::setw(kLongestAnswer + 1) >> answer;
    return answer == "Y" || answer == "y";
}

std::string lastErrorText() {
    // A stream may fail without a system call failing (errno then stays 0).
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

int closeStandardOutput(int status, const std::string& messageStart) {
    errno = 0;
    std::cout.flush();
    if (!std::cout && outputError == 0) outputError = errno != 0 ? errno : EIO;
    // A standard output closed from the start (EBADF) took nothing that was lost.
    errno = 0;
    if (std::fclose(stdout) != 0 && outputError == 0 && errno != EBADF) outputError = errno != 0 ? errno : EIO;
    if (outputError == 0) return status;
    printError(messageStart + std::strerror(outputError) + "\n");
    return 1;
}

}  // namespace talvex::host
