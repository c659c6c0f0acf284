// Windows only: text for a console window, which shows UTF-16 and nothing
// else whatever the code page.
#pragma once

#include <string>

namespace talvex::host {

enum class Stream { output, error };

// When `stream` (standard output or standard error) is a console, writes
// `text` (UTF-8, LF line ends) there as UTF-16 with CR LF line ends and
// returns true. Returns false, writing nothing, when it is a pipe or a file:
// those get the UTF-8 bytes.
bool printedOnConsole(Stream stream, const std::string& text);

}  // namespace talvex::host
