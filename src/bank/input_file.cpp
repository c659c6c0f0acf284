/*
 * Reads a file into memory within a size bound and hands it to facts::parseInputFile. The first
 * step that fails gives its reason as text; an empty optional means `input` is filled.
 */
#include "bank/input_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "bank/console.h"
#include "host/file_name.h"

namespace talvex::bank {
namespace {

std::optional<std::string> readBounded(const std::string& path, Bytes& bytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(host::filePath(path), error);
    // Checked before opening, since on some platforms a directory opens as a stream and fails
    // later, at the read.
    if (fs::is_directory(status)) return "is a directory";
    // A regular file's size is known before a byte is read; a stream is
    // read up to the bound and one byte more.
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(host::filePath(path), error);
        if (!error && size > facts::kLargestInput) return facts::tooLargeText(size);
    }
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    std::ifstream in(host::filePath(path), std::ios::binary);
    if (!in.is_open()) return "cannot open: " + lastErrorText();
    char buffer[65536];
    while (bytes.size() <= facts::kLargestInput) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes.insert(bytes.end(), buffer, buffer + got);
        // A read that does not fill the buffer met the end or an error; bad() below tells which.
        if (got < sizeof buffer) break;
    }
    if (in.bad()) return "cannot read: " + lastErrorText();
    // The total size is unknown here, as reading stopped once past the bound.
    if (bytes.size() > facts::kLargestInput) return facts::tooLargeText(std::nullopt);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readInputFile(const std::string& path, InputFile& input) {
    input.path = path;
    if (auto refusal = readBounded(path, input.bytes)) return refusal;
    return facts::parseInputFile(input);
}

}  // namespace talvex::bank
