#include "bank/input_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "bank/console.h"
#include "bank/describe.h"
#include "cli/file_name.h"
#include "patch/patch.h"

namespace talvex::bank {
namespace {

const std::string kTooLarge = "larger than 4 MiB: not a file of FB-01 dumps";

std::optional<std::string> readBounded(const std::string& path, Bytes& bytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(cli::filePath(path), error);
    if (fs::is_directory(status)) return "is a directory";
    // A regular file's size is known before a byte is read; a stream is
    // read up to the bound and one byte more.
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(cli::filePath(path), error);
        if (!error && size > kLargestInput) return kTooLarge + " (" + std::to_string(size) + " bytes)";
    }
    errno = 0;
    std::ifstream in(cli::filePath(path), std::ios::binary);
    if (!in.is_open()) return "cannot open: " + lastErrorText();
    char buffer[65536];
    while (bytes.size() <= kLargestInput) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < sizeof buffer) break;
    }
    if (in.bad()) return "cannot read: " + lastErrorText();
    if (bytes.size() > kLargestInput) return kTooLarge;
    return std::nullopt;
}

std::string faultText(Fault fault, ByteView bytes) {
    switch (fault) {
    case Fault::notAFileOfDumps:
        if (bytes.size == 0) return "empty file: no SysEx message, MIDI file or patch";
        return "not a SysEx, MIDI or patch file: it starts " + firstBytes(bytes);
    case Fault::badMidiFile:
        return "a Standard MIDI File whose chunks or events run past its end";
    default: {
        // A patch cut short: its header, then a bank of 3072 bytes, is the least the game loads.
        const std::size_t header = patch::kHeaderSize + (bytes.size >= 2 ? bytes[1] : 0);
        return "an SCI patch cut short: " + std::to_string(bytes.size) + " bytes, at least " +
               std::to_string(header + patch::kBankSize) + " needed";
    }
    }
}

}  // namespace

std::optional<std::string> readInputFile(const std::string& path, InputFile& input) {
    input.path = path;
    if (auto refusal = readBounded(path, input.bytes)) return refusal;
    Result<FileContents> contents = readFileContents(input.bytes);
    if (!contents.ok()) return faultText(contents.fault(), input.bytes);
    input.contents = std::move(contents.value());
    return std::nullopt;
}

}  // namespace talvex::bank
