// The warnings `show` prints about a dump whose bytes do not all hold, for
// the commands that take voices out of it.
#pragma once

#include <string>

#include "facts/file_contents.h"

namespace talvex::bank {

// Warns on standard error of what is wrong in `held`, one of the messages
// of `contents`, the file at `path`.
void warnOfDump(const std::string& path, const facts::FileContents& contents, const facts::HeldMessage& held);

}  // namespace talvex::bank
