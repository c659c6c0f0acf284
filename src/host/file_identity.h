// Whether two names lead to one file, whatever their spelling or links.
#pragma once

#include <string>

namespace talvex::host {

// True when `a` and `b` both exist and are the same file: by device and
// inode on POSIX systems, by volume serial number and file index on Windows.
// False when either cannot be examined.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace talvex::host
