/*
 * Puts the program's name and the file before each refusal or warning and hands it to
 * host::printError.
 */
#include "bank/console.h"

namespace talvex::bank {

void refuse(const std::string& file, const std::string& reason) {
    host::printError("talvex-bank: " + file + ": " + reason + "\n");
}

void warn(const std::string& file, const std::string& what) {
    host::printError("talvex-bank: warning: " + file + ": " + what + "\n");
}

}  // namespace talvex::bank
