// talvex-bank's console: results on standard output; refusals and warnings
// on standard error, each "talvex-bank: " and the file it is about.
#pragma once

#include <string>

#include "host/console.h"

namespace talvex::bank {

using host::lastErrorText;
using host::print;

// "talvex-bank: FILE: REASON" on standard error.
void refuse(const std::string& file, const std::string& reason);

// "talvex-bank: warning: FILE: WHAT" on standard error.
void warn(const std::string& file, const std::string& what);

}  // namespace talvex::bank
