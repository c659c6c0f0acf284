// Guards the output path before anything is written to it.
#pragma once

#include <string>

namespace talvex {

// Refuses, with exit status 1, when `patfile` and `bankfile` name the same
// file by any spelling or link: writing the patch would destroy the dump.
void refuseIfSameFile(const std::string& patfile, const std::string& bankfile);

// Returns at once if `patfile` does not exist. Otherwise asks on the console
// whether to overwrite it; on "Y" or "y" empties the file and says so, on any
// other answer or none prints "Aborting operation..." and exits with status 1.
// A directory, or a file that cannot be emptied, is refused with an error.
void confirmOverwrite(const std::string& patfile);

}  // namespace talvex
