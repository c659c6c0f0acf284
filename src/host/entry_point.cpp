#include "host/entry_point.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Invalid UTF-16 (a lone surrogate) becomes U+FFFD: no file is named so
// that a user could type.
std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string converted(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    converted.pop_back();  // the terminating zero
    return converted;
}

}  // namespace

// The wide arguments carry every name as given; the narrow ones would have
// gone through the code page, which has no room for most scripts.
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(utf8(argv[i]));
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return toolMain(argc, pointers.data());
}
#else
int main(int argc, char* argv[]) { return toolMain(argc, argv); }
#endif
