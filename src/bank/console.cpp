#include "bank/console.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace talvex::bank {

void print(const std::string& text) { std::cout << text << std::flush; }

void refuse(const std::string& file, const std::string& reason) {
    std::cerr << "talvex-bank: " << file << ": " << reason << "\n" << std::flush;
}

void warn(const std::string& file, const std::string& what) {
    std::cerr << "talvex-bank: warning: " << file << ": " << what << "\n" << std::flush;
}

std::string lastErrorText() {
    // A stream may fail without a system call failing (errno then stays 0).
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

}  // namespace talvex::bank
