// The page's way into the core: plain C functions over byte buffers that the
// page allocates in the module's memory. Each call leaves its answer (bytes
// or text) in one result buffer, which the page copies out before the next
// call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/dump_file.h"
#include "cli/stages.h"
#include "fb01/bank_dump.h"
#include "file_facts.h"
#include "patch/patch.h"

namespace {

using talvex::Bytes;
using talvex::ByteView;

Bytes result;

template <class Container>
void setResult(const Container& bytes) { result.assign(bytes.begin(), bytes.end()); }

// A chosen file as talvex reads it: opened, its first bytes kept (as many as
// talvex keeps: a dump and one more), its size.
talvex::cli::DumpFile dumpFile(const std::uint8_t* file, std::size_t size, bool opened = true) {
    talvex::cli::DumpFile dump;
    dump.opened = opened;
    const ByteView start = ByteView(file, size).sub(0, talvex::fb01::kStandardDumpSize + 1);
    dump.start.assign(start.begin(), start.end());
    dump.size = size;
    return dump;
}

bool refused(const std::string& name, const std::uint8_t* file, std::size_t size, std::uint8_t bank) {
    return talvex::cli::checkBankDump(name, dumpFile(file, size), bank).has_value();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const std::uint8_t* talvex_result_data() { return result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t talvex_result_size() { return result.size(); }

// The facts of a file, as JSON text.
EMSCRIPTEN_KEEPALIVE void talvex_describe(const std::uint8_t* file, std::size_t size) {
    setResult(talvex::web::fileFactsJson(ByteView(file, size)));
}

// talvex's refusal of the file `name` as the dump of `bank`, word for word;
// empty text where talvex takes it. `opened` is 0 for a file the browser
// could not read. Returns whether it is refused.
EMSCRIPTEN_KEEPALIVE int talvex_check(const char* name, const std::uint8_t* file, std::size_t size, int bank,
                                      int opened) {
    const auto refusal = talvex::cli::checkBankDump(name, dumpFile(file, size, opened != 0),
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
    const auto bank1 = talvex::fb01::packNibbles(talvex::fb01::voiceNibbles(ByteView(file1, size1)));
    const auto bank2 = talvex::fb01::packNibbles(talvex::fb01::voiceNibbles(ByteView(file2, size2)));
    setResult(talvex::patch::buildPatch(bank1, bank2));
    return 1;
}

// The `pick`-th bank dump of the file (0 first, see banksInFile) as a
// standard dump of `bank` on system channel 0, its name data kept. Returns
// 0, and leaves no result, where there is no such bank.
EMSCRIPTEN_KEEPALIVE int talvex_relabel(const std::uint8_t* file, std::size_t size, int pick, int bank) {
    result.clear();
    const auto banks = talvex::web::banksInFile(ByteView(file, size));
    if (pick < 0 || static_cast<std::size_t>(pick) >= banks.size() || bank < 0 || bank > talvex::fb01::kLastBank)
        return 0;
    const talvex::fb01::BankDump& dump = banks[static_cast<std::size_t>(pick)].dump;
    setResult(talvex::fb01::encodeBankDump(dump.voices, static_cast<std::uint8_t>(bank), dump.nameData));
    return 1;
}

// Bank `place` of a patch as the game loads it, as a standard dump of bank
// `place` named after it. Returns 0, and leaves no result, where the patch
// is refused or has no such bank.
EMSCRIPTEN_KEEPALIVE int talvex_extract(const std::uint8_t* file, std::size_t size, int place) {
    result.clear();
    const auto patch = talvex::patch::parsePatch(ByteView(file, size));
    if (!patch.ok() || place < 0 || static_cast<std::size_t>(place) >= patch.value().banks.size()) return 0;
    const auto at = static_cast<std::size_t>(place);
    setResult(talvex::fb01::encodeBankDump(patch.value().banks[at], static_cast<std::uint8_t>(place),
                                           talvex::patch::extractedBankName(at)));
    return 1;
}

}  // extern "C"
