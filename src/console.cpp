#include "console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace talvex {

void printLine(const std::string& text) { std::cout << text << std::endl; }

void refuse(const std::string& text) {
    printLine(text);
    std::exit(1);
}

std::string lastErrorText() {
    // A stream may fail without a system call failing (errno then stays 0).
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

}  // namespace talvex
