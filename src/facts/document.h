// The one JSON document of what files hold: talvex-bank show --json prints
// it, and the page reads it. The words it carries are the listing's.
//
//   {"files": [FILE, ...]}
//   FILE: "file" (the name as given; U+FFFD for bytes that are not UTF-8),
//         "fileBytes" (the name's bytes, where it is not UTF-8), "size",
//         "kind" ("sysex", "midiFile", "patch"), then "messages" (and
//         "messageCount", "unlistedMessages") or "patch"; or, for a file
//         that cannot be read, "error" alone.
#pragma once

#include <string>

#include "facts/describe.h"
#include "facts/input_file.h"
#include "facts/json_writer.h"

namespace talvex::facts {

class FactsDocument {
public:
    explicit FactsDocument(Shell shell = Shell::posix);
    // A file read and taken apart.
    void add(const InputFile& input);
    // A file refused: its name and why.
    void addRefused(const std::string& path, const std::string& error);
    // The whole document, ending in a newline.
    std::string text();

private:
    void fileName(const std::string& path);
    Shell shell_;
    JsonWriter json_;
};

}  // namespace talvex::facts
