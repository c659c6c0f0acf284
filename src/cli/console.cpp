#include "cli/console.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace talvex::cli {

void print(const std::string& text) { std::cout << text << std::flush; }

std::string lastErrorText() {
    // A stream may fail without a system call failing (errno then stays 0).
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

}  // namespace talvex::cli
