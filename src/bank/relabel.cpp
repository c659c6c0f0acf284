/*
 * Takes one bank out of an input file and writes it to another path as a dump relabelled with the
 * bank number and name from the options. Reading the input, choosing the bank and clearing the
 * output path all come before the dump is built, and the first of them to fail is reported and
 * ends the run with status 1. The two text helpers serve the refusals, so that the user sees which
 * picks the file has.
 */
#include <algorithm>

#include "bank/commands.h"
#include "bank/console.h"
#include "bank/input_file.h"
#include "bank/output_file.h"
#include "facts/describe.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

// "--pick 1 to 3", "--pick 0 or 1": the picks a file offers.
std::string pickRange(const std::vector<HeldBank>& banks) {
    // front() and back() need a bank to exist; runRelabel refuses an empty list before it can get
    // here. The text gives the two ends only, so it relies on the picks being in rising order.
    const std::string first = std::to_string(banks.front().pick);
    const std::string last = std::to_string(banks.back().pick);
    if (banks.size() == 1) return "--pick " + first;
    return "--pick " + first + (banks.size() == 2 ? " or " : " to ") + last;
}

// One line for each bank a file offers, to choose from.
std::string bankList(const std::vector<HeldBank>& banks) {
    std::string list;
    for (const HeldBank& bank : banks) {
        list += "\n  --pick " + std::to_string(bank.pick) + ": ";
        // A bank without a message comes from a patch and has no dump to describe, so this must be
        // settled before the pointer is followed below.
        if (!bank.message) {
            list += "bank " + std::to_string(bank.pick) + " of the patch";
            continue;
        }
        const fb01::BankDump& dump = *bank.message->bank;
        list += formText(dump.form) + " at offset " + std::to_string(bank.message->message.offset);
        if (dump.bank) list += ", bank byte " + std::to_string(*dump.bank);
        list += ", \"" + escaped(fb01::bankName(dump.nameData)) + "\"";
    }
    return list;
}

}  // namespace

int runRelabel(const RelabelOptions& options) {
    InputFile input;
    if (const auto refusal = readInputFile(options.in, input)) {
        refuse(options.in, *refusal);
        return 1;
    }
    const std::vector<HeldBank> banks = heldBanks(input.contents);
    if (banks.empty()) {
        refuse(options.in, "holds no bank dump");
        return 1;
    }
    // A lone bank is taken without asking, but among several the choice is left to the user.
    if (!options.pick && banks.size() > 1) {
        refuse(options.in, "holds " + std::to_string(banks.size()) + " banks; choose one with " + pickRange(banks) +
                               ":" + bankList(banks));
        return 1;
    }
    // The pick is matched by value and not used as an index, since picks may start at 0 or at 1.
    const auto picked = options.pick ? std::find_if(banks.begin(), banks.end(),
                                                    [&](const HeldBank& b) { return b.pick == *options.pick; })
                                     : banks.begin();
    if (picked == banks.end()) {
        refuse(options.in, "has no bank --pick " + std::to_string(*options.pick) + "; it offers " + pickRange(banks) +
                               ":" + bankList(banks));
        return 1;
    }
    if (picked->message)
        for (const std::string& w : dumpWarnings(*picked->message->bank))
            warn(options.in, messagePlace(*picked->message, picked->pick) + ": " + w);

    // The same-file test comes first, so the user is never asked to agree to replacing the input
    // itself.
    Refusal refusal = refuseSameFile(options.out, {options.in});
    Output output;
    if (!refusal) refusal = clearOutput(options.out, options.force, output);
    if (refusal) {
        refuse(options.out, *refusal);
        return 1;
    }
    const Bytes dump = relabelledDump(*picked, static_cast<std::uint8_t>(options.bank), options.name);
    if (const Refusal failed = writeOutput(output, dump)) {
        refuse(options.out, *failed);
        return 1;
    }
    print(writtenText(options.out, dump));
    return 0;
}

}  // namespace talvex::bank
