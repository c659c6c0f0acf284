// The page's way into the core: plain C functions over byte buffers that the
// page allocates in the module's memory. Each call leaves its answer (bytes
// or text) in one result buffer, which the page copies out before the next
// call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/check_bank_dump.h"
#include "convert/make_patch.h"
#include "fb01/bank_dump.h"
#include "facts/document.h"
#include "facts/file_contents.h"
#include "facts/input_file.h"
#include "patch/patch.h"

namespace {

using talvex::Bytes;
using talvex::ByteView;

Bytes result;

template <class Container>
void setResult(const Container& bytes) { result.assign(bytes.begin(), bytes.end()); }

// A chosen file as talvex reads it: `data` holds the file, or at least its
// start where the file is larger; `fileSize` is its size.
talvex::convert::DumpRead dumpFile(const std::uint8_t* data, std::size_t dataSize, double fileSize,
                                   bool opened = true) {
    talvex::convert::DumpRead dump = talvex::convert::dumpRead(ByteView(data, dataSize),
                                                               static_cast<std::uint64_t>(fileSize));
    dump.opened = opened;
    return dump;
}

bool refused(const std::string& name, const std::uint8_t* file, std::size_t size, std::uint8_t bank) {
    return talvex::convert::checkBankDump(name, dumpFile(file, size, static_cast<double>(size)), bank).has_value();
}

// A bank that the file holds (`pick` counts the bank dumps of a file of
// messages from 0, a patch's banks by their place) as a standard dump of
// `bank`, exactly as talvex-bank relabel and extract write it. Returns 0,
// and leaves no result, where there is no such bank, or the file is not a
// patch when `ofPatch` asks for one (or is one when it does not).
int writeHeldBank(const std::uint8_t* file, std::size_t size, int pick, int bank, bool ofPatch) {
    result.clear();
    const auto contents = talvex::facts::readFileContents(ByteView(file, size));
    if (!contents.ok() || contents.value().patch.has_value() != ofPatch || pick < 0 || bank < 0 ||
        bank > talvex::fb01::kLastBank)
        return 0;
    const auto banks = talvex::facts::heldBanks(contents.value());
    const auto at = static_cast<std::size_t>(pick);
    if (at >= banks.size()) return 0;
    setResult(talvex::facts::relabelledDump(banks[at], static_cast<std::uint8_t>(bank), std::nullopt));
    return 1;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const std::uint8_t* talvex_result_data() { return result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t talvex_result_size() { return result.size(); }

// The largest file read whole, and how much of a larger one is read: enough
// for talvex's verdict on it.
EMSCRIPTEN_KEEPALIVE double talvex_largest_input() { return static_cast<double>(talvex::facts::kLargestInput); }
EMSCRIPTEN_KEEPALIVE double talvex_dump_read_size() { return static_cast<double>(talvex::convert::kKeptOfDump); }
// The voices of a bank: the programs each place of a patch plays.
EMSCRIPTEN_KEEPALIVE int talvex_voices_per_bank() { return static_cast<int>(talvex::fb01::kVoicesPerBank); }

// The facts of the file `name`, as talvex-bank show --json writes them (its
// commands quoted for a POSIX shell): `file` holds it whole, or is
// ignored where `fileSize` is over the largest input.
EMSCRIPTEN_KEEPALIVE void talvex_describe(const char* name, const std::uint8_t* file, std::size_t size,
                                          double fileSize) {
    talvex::facts::FactsDocument document;
    talvex::facts::InputFile input;
    input.path = name;
    const auto total = static_cast<std::uint64_t>(fileSize);
    if (total > talvex::facts::kLargestInput) {
        document.addRefused(name, talvex::facts::tooLargeText(total));
    } else {
        input.bytes.assign(file, file + size);
        if (const auto refusal = talvex::facts::parseInputFile(input))
            document.addRefused(name, *refusal);
        else
            document.add(input);
    }
    setResult(document.text());
}

// talvex's refusal of the file `name` as the dump of `bank`, word for word;
// empty text where talvex takes it. `data` holds the file or its start,
// `fileSize` is its size (a double: JavaScript's numbers reach past 4 GiB).
// `opened` is 0 for a file the browser could not read. Returns whether it
// is refused.
EMSCRIPTEN_KEEPALIVE int talvex_check(const char* name, const std::uint8_t* data, std::size_t dataSize,
                                      double fileSize, int bank, int opened) {
    const auto refusal = talvex::convert::checkBankDump(name, dumpFile(data, dataSize, fileSize, opened != 0),
                                                    static_cast<std::uint8_t>(bank));
    setResult(refusal.value_or(std::string()));
    return refusal.has_value();
}

// The patch talvex writes for two dumps it takes, by talvex's own steps.
// Returns 0, and leaves no result, if talvex would refuse either.
EMSCRIPTEN_KEEPALIVE int talvex_make_patch(const std::uint8_t* file1, std::size_t size1, const std::uint8_t* file2,
                                           std::size_t size2) {
    result.clear();
    if (refused("bankfile1", file1, size1, 0) || refused("bankfile2", file2, size2, 1)) return 0;
    setResult(talvex::convert::makePatch(dumpFile(file1, size1, static_cast<double>(size1)),
                                         dumpFile(file2, size2, static_cast<double>(size2))));
    return 1;
}

// The `pick`-th bank dump of a file of messages (0 first) as a standard dump
// of `bank` on system channel 0, its name data kept.
EMSCRIPTEN_KEEPALIVE int talvex_relabel(const std::uint8_t* file, std::size_t size, int pick, int bank) {
    return writeHeldBank(file, size, pick, bank, false);
}

// Bank `place` of a patch as the game loads it, as a standard dump of bank
// `place` named after it.
EMSCRIPTEN_KEEPALIVE int talvex_extract(const std::uint8_t* file, std::size_t size, int place) {
    return writeHeldBank(file, size, place, place, true);
}

}  // extern "C"
