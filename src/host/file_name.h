// File names as the tools hold them: UTF-8 text, as the command line gave
// them (on Windows, converted from the wide arguments).
#pragma once

#include <filesystem>
#include <string>

namespace talvex::host {

// The path that `name` names. Every file the tools open, examine or remove
// goes through here: on Windows a path built from a plain string would go
// through the code page and lose every character outside it, while this one
// reaches the system as UTF-16. On POSIX systems the bytes pass unchanged.
inline std::filesystem::path filePath(const std::string& name) { return std::filesystem::u8path(name); }

}  // namespace talvex::host
