// Whether two names lead to one file, whatever their spelling or links.
#pragma once

#include <string>

namespace talvex::host {

// True when `a` and `b` both exist and are the same file: by device and
// inode on POSIX systems, by volume serial number and file index on Windows.
// False when either cannot be examined.
bool sameFile(const std::string& a, const std::string& b);

// True when `a` and `b` are the same file, or, where one does not exist
// yet, name the same place: the same directory (its links followed) and the
// same name in it (on Windows regardless of case).
bool samePlace(const std::string& a, const std::string& b);

// "standard output" or "standard error" when `name` is the very file or
// pipe that one of them writes to; nullptr otherwise, and for a terminal or
// other device, which keeps nothing of what is written.
const char* standardStreamOf(const std::string& name);

}  // namespace talvex::host
