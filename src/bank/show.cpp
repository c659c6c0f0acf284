/*
 * Shows the given files in order: each is read, its dumps are checked for warnings, and its
 * listing is printed or added to a JSON document. Text goes out file by file, while the JSON is
 * printed once after the loop. A refused file sets the status to 1 but does not stop the files
 * after it.
 */
#include "bank/show.h"

#include "bank/console.h"
#include "facts/describe.h"
#include "facts/document.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

void warnOfDumps(const InputFile& input) {
    // Counts bank dumps only, so a voice dump between two banks does not shift the second from
    // number 2.
    std::size_t bankNumber = 0;
    for (const HeldMessage& held : input.contents.messages) {
        if (held.bank) {
            ++bankNumber;
            for (const std::string& w : dumpWarnings(*held.bank))
                warn(input.path, messagePlace(held, bankNumber) + ": " + w);
        } else if (held.voice) {
            for (const std::string& w : dumpWarnings(*held.voice))
                warn(input.path, "voice dump at offset " + std::to_string(held.message.offset) + ": " + w);
        }
    }
}

}  // namespace

int runShow(const std::vector<std::string>& paths, bool json) {
    int status = 0;
    bool shownAny = false;
    FactsDocument document(kCommandShell);
    for (const std::string& path : paths) {
        InputFile input;
        if (const auto refusal = readInputFile(path, input)) {
            refuse(path, *refusal);
            document.addRefused(path, *refusal);
            status = 1;
            continue;
        }
        warnOfDumps(input);
        if (json)
            document.add(input);
        else
            print((shownAny ? "\n" : "") + showText(input));
        shownAny = true;
    }
    if (json) print(document.text());
    return status;
}

}  // namespace talvex::bank
