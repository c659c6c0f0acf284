#include "facts/input_file.h"

#include "facts/describe.h"
#include "patch/patch.h"

namespace talvex::facts {
namespace {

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

std::optional<std::string> parseInputFile(InputFile& input) {
    Result<FileContents> contents = readFileContents(input.bytes);
    if (!contents.ok()) return faultText(contents.fault(), input.bytes);
    input.contents = std::move(contents.value());
    return std::nullopt;
}

std::string tooLargeText(std::optional<std::uint64_t> size) {
    return "larger than 4 MiB: not a file of FB-01 dumps" + (size ? " (" + std::to_string(*size) + " bytes)" : "");
}

}  // namespace talvex::facts
