#include "bank/console.h"

#include <iostream>

namespace talvex::bank {

void refuse(const std::string& file, const std::string& reason) {
    std::cerr << "talvex-bank: " << file << ": " << reason << "\n" << std::flush;
}

void warn(const std::string& file, const std::string& what) {
    std::cerr << "talvex-bank: warning: " << file << ": " << what << "\n" << std::flush;
}

}  // namespace talvex::bank
