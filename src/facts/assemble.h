// A patch built voice by voice: from an optional base patch, each program
// set to a voice of any file and renamed if wished. One function does it for
// talvex-bank assemble and for the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "facts/outcome.h"
#include "facts/voice_ref.h"
#include "fb01/bytes.h"
#include "fb01/dump_layout.h"
#include "fb01/voice.h"

namespace talvex::facts {

// A patch has room for two banks: programs 0-47 and 48-95.
constexpr std::size_t kProgramCount = 2 * fb01::kVoicesPerBank;
constexpr std::size_t kLastProgram = kProgramCount - 1;

// Reads a program "P" or a range "A-B" within 0-95; refused in words.
Outcome<NumberRange> parseProgramRange(const std::string& text);

// Whether `name` can stand as a voice name: up to 7 printable ASCII characters.
bool isVoiceName(const std::string& name);

// Program `program` to hold `voice`, from the reference `source`, as said
// at `place` (such as "--set 10=lib.syx:5" or "recipe.txt:3").
struct Placement {
    std::size_t program = 0;
    fb01::Voice voice{};
    std::string source;
    std::string place;
};

// The voice at `program` renamed `name` (padded with spaces to 7).
struct Renaming {
    std::size_t program = 0;
    std::string name;
    std::string place;
};

struct AssembleRequest {
    std::optional<ByteView> base;  // the bytes of a patch whose voices fill the programs not set
    std::vector<Placement> placements;
    std::vector<Renaming> renamings;
};

struct Assembled {
    Bytes patch;  // 89 00 and one bank, or the 6148 bytes of two
    std::size_t banks = 0;
    // One line for each program whose voice changes, in program order:
    // program 10: "Strings" from lib.syx:5, was "Horn   "
    std::vector<std::string> changes;
    // Set when the base is not in the standard form, which the patch then
    // is: why the patch differs from the base where no program changed.
    std::optional<std::string> baseNote;
};

// Builds the patch. The patch has two banks when a program of 48-95 is set
// or the base has two, one otherwise. Every program of the banks written
// must have a voice: set, or from the base. Refused, in words that name the
// place of each setting involved: a program or name outside its bounds, a
// program set or renamed twice, a program with no voice, a base that is not
// a patch.
Outcome<Assembled> assemblePatch(const AssembleRequest& request);

// "an SCI patch of 2 banks, programs 0-95, 6148 bytes".
std::string patchText(const Assembled& assembled);

}  // namespace talvex::facts
