// Console text as the tests compare and report it.
#pragma once

#include <string>

namespace fixture {

// `text` with its LF line ends as CR LF, as a Windows program prints them.
std::string withCrLf(const std::string& text);

// `text` quoted, with line ends and other control bytes spelled out, for
// failure messages.
std::string shown(const std::string& text);

}  // namespace fixture
