#include "host/console.h"

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>

#ifdef _WIN32
#include "host/windows_console.h"
#endif

namespace talvex::host {

void print(const std::string& text) {
#ifdef _WIN32
    if (printedOnConsole(text)) return;
#endif
    std::cout << text << std::flush;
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

}  // namespace talvex::host
