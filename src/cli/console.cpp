#include "cli/console.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include "cli/windows_console.h"
#endif

namespace talvex::cli {

void print(const std::string& text) {
#ifdef _WIN32
    if (printedOnConsole(text)) return;
#endif
    std::cout << text << std::flush;
}

std::string lastErrorText() {
    // A stream may fail without a system call failing (errno then stays 0).
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

}  // namespace talvex::cli
