/*
 * Takes the banks out of a patch and writes each as a dump of its own. The patch is read and its
 * bank count is held against the outputs and names asked for; then each output is cleared and its
 * dump built in memory, and writeOutputs writes them together. Refusals are printed and end the
 * command with status 1.
 */
#include "bank/commands.h"
#include "bank/console.h"
#include "bank/input_file.h"
#include "bank/output_file.h"
#include "facts/describe.h"

namespace talvex::bank {

using namespace talvex::facts;

int runExtract(const ExtractOptions& options) {
    InputFile input;
    if (const auto refusal = readInputFile(options.patch, input)) {
        refuse(options.patch, *refusal);
        return 1;
    }
    if (!input.contents.patch) {
        refuse(options.patch, "not an SCI patch; talvex-bank relabel takes the banks of a file of dumps");
        return 1;
    }
    const std::vector<HeldBank> banks = heldBanks(input.contents);
    // A second file or name for a one-bank patch is refused rather than ignored.
    if (banks.size() == 1 && !options.outs[1].empty()) {
        refuse(options.patch, "holds one bank; name one output file for it");
        return 1;
    }
    if (banks.size() == 1 && options.names[1]) {
        refuse(options.patch, "holds one bank; --name1 names none");
        return 1;
    }

    // Every output is cleared before the first is written: a refusal
    // leaves all of them as they were.
    const std::size_t count = options.outs[1].empty() ? 1 : 2;
    std::vector<Output> outputs(count);
    std::vector<Bytes> dumps;
    for (std::size_t place = 0; place < count; ++place) {
        std::vector<std::string> others = {options.patch};
        // The second output must differ from the first as well as from the patch, or one dump
        // would replace the other.
        if (place == 1) others.push_back(options.outs[0]);
        Refusal refusal = refuseSameFile(options.outs[place], others);
        if (!refusal) refusal = clearOutput(options.outs[place], options.force, outputs[place]);
        if (refusal) {
            refuse(options.outs[place], *refusal);
            return 1;
        }
        // The index serves as bank number, name and output alike: place 1 is bank 1, names[1] and
        // outs[1].
        dumps.push_back(relabelledDump(banks[place], static_cast<std::uint8_t>(place), options.names[place]));
    }
    if (const auto failed = writeOutputs(outputs, dumps)) {
        refuse(options.outs[failed->place], failed->reason);
        return 1;
    }
    for (std::size_t place = 0; place < count; ++place) print(writtenText(options.outs[place], dumps[place]));
    // Leaving BANK1 out is allowed, so this is a warning and the status stays 0.
    if (banks.size() == 2 && count == 1)
        warn(options.patch, "bank 1 not written; name a second output file (BANK1) to write it");
    return 0;
}

}  // namespace talvex::bank
