/*
 * Hands a file's bytes to readFileContents and stores the result beside them, or turns the fault
 * into words and leaves input.contents as it was.
 */
#include "facts/input_file.h"

#include "facts/describe.h"

namespace talvex::facts {

std::optional<std::string> parseInputFile(InputFile& input) {
    Result<FileContents> contents = readFileContents(input.bytes);
    if (!contents.ok()) return faultText(contents.fault(), input.bytes);
    input.contents = std::move(contents.value());
    return std::nullopt;
}

std::string tooLargeText(std::optional<std::uint64_t> size) {
    return "larger than " + std::to_string(kLargestInput >> 20) + " MiB: not a file of FB-01 dumps" +
           (size ? " (" + std::to_string(*size) + " bytes)" : "");
}

}  // namespace talvex::facts
