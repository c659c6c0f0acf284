#include "host/windows_console.h"

#include <windows.h>

namespace talvex::host {

bool printedOnConsole(Stream stream, const std::string& text) {
    const HANDLE out = GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || out == nullptr || GetConsoleMode(out, &mode) == 0) return false;

    // Line ends as the C runtime's text mode writes them to a pipe or file.
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    std::wstring wide;
    const int size = MultiByteToWideChar(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), nullptr, 0);
    if (size > 0) {
        wide.resize(static_cast<std::size_t>(size));
        MultiByteToWideChar(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), wide.data(), size);
    }
    // A console may take less than all of it in one call.
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const auto left = static_cast<DWORD>(wide.size() - done);
        if (WriteConsoleW(out, wide.data() + done, left, &written, nullptr) == 0 || written == 0) break;
        done += written;
    }
    return true;
}

}  // namespace talvex::host
