// The one function that builds a patch voice by voice, for the command and
// the page: each case a base (or none), settings and renamings, and the
// patch, the change lines or the refusal it must give.
#include "facts/assemble.h"

#include <gtest/gtest.h>

#include "support/bank_fixture.h"

namespace {

using fixture::Bytes;
using namespace talvex::facts;
namespace fb01 = talvex::fb01;

// Voice `k`, counted from 0, of the bank of `seed`, as the value a Placement carries. The copy
// checks no bound, so voiceBytes must give no more bytes than fb01::Voice holds.
fb01::Voice voice(int seed, int k) {
    const Bytes bytes = fixture::voiceBytes(seed, k);
    fb01::Voice v;
    std::copy(bytes.begin(), bytes.end(), v.begin());
    return v;
}

// Programs first..first+count-1 get voices start.. of the bank of `seed`.
std::vector<Placement> bankAt(std::size_t first, int seed, std::size_t count = 48, int start = 0) {
    std::vector<Placement> placements;
    // Programs and `start` count from 0, but the source label counts voices from 1, as the change
    // lines show them: bankAt(48, 2) begins with program 48 taking voice 0, labelled "s2.syx:1".
    // The last field is the request's origin, which a refusal quotes when a program is set twice.
    for (std::size_t i = 0; i < count; ++i)
        placements.push_back({first + i, voice(seed, start + static_cast<int>(i)),
                              "s" + std::to_string(seed) + ".syx:" + std::to_string(start + i + 1), "--set"});
    return placements;
}

// `a` is taken by value, so appending touches only the copy; the placements of `a` stay ahead of
// those of `b`.
std::vector<Placement> joined(std::vector<Placement> a, const std::vector<Placement>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Cuts a two-bank patch after its 2-byte header and 48 voices of 64 bytes (3072), 3074 bytes in
// all. The second bank and the two bytes before it go, so the second seed passed here leaves no
// trace.
Bytes oneBankPatch(int seed) {
    Bytes patch = fixture::expectedPatch(seed, seed);
    patch.resize(2 + 3072);
    return patch;
}

// `patch` with voice `k` of its program list replaced by `v`.
Bytes withVoice(Bytes patch, std::size_t program, const fb01::Voice& v) {
    // The first 2 is the header; programs from 48 on lie 2 bytes further, past the bytes between
    // the banks. Program 10 is at 2 + 640 = 642, program 60 at 2 + 3840 + 2 = 3844.
    const std::size_t at = 2 + program * 64 + (program >= 48 ? 2 : 0);
    std::copy(v.begin(), v.end(), patch.begin() + static_cast<long>(at));
    return patch;
}

// Writes over the start of the program's voice, where its name lies. Only name.size() bytes
// change, so callers pass all 7 characters, padded with spaces ("Bass   "); a shorter text would
// leave the end of the old name standing.
Bytes withName(Bytes patch, std::size_t program, const std::string& name) {
    const std::size_t at = 2 + program * 64 + (program >= 48 ? 2 : 0);
    std::copy(name.begin(), name.end(), patch.begin() + static_cast<long>(at));
    return patch;
}

// The lines of programs first..first+47 set to the bank of `seed` where
// nothing was before.
std::vector<std::string> newLines(std::size_t first, int seed) {
    std::vector<std::string> lines;
    // The fixture names a voice by its seed's letter and its number from 1 in two digits: k = 8
    // gives "09", k = 9 gives "10". So newLines(48, 4) begins with program 48: "TALVE01" from
    // s4.syx:1. There is no ", was" part, since no voice is replaced.
    for (int k = 0; k < 48; ++k) {
        const std::string number = (k < 9 ? "0" : "") + std::to_string(k + 1);
        lines.push_back("program " + std::to_string(first + k) + ": \"TALV" + static_cast<char>('A' + seed) + number +
                        "\" from s" + std::to_string(seed) + ".syx:" + std::to_string(k + 1));
    }
    return lines;
}

// One row of the table. Without a `base` the patch is built from nothing, and `changes` is then
// left empty and not compared. `baseNote` is set only where the base is readable but not in the
// standard form.
struct Case {
    std::string label;
    std::optional<Bytes> base;
    std::vector<Placement> placements;
    std::vector<Renaming> renamings;
    Bytes patch;
    std::vector<std::string> changes;
    std::optional<std::string> baseNote;
};

TEST(AssemblePatch, BuildsThePatchAndSaysWhatChanged) {
    // Programs 0-47 hold the bank of seed 3 (names TALVD01 to TALVD48), programs 48-95 that of
    // seed 4 (TALVE01 to TALVE48); the "was" names below follow from this.
    const Bytes two = fixture::expectedPatch(3, 4);
    // Three header bytes in place of two push every voice one byte on and make 6149 bytes; the
    // voices are those of `two`, so `two` is what must come out.
    Bytes longHeader = {0x09, 0x01, 0xEE};
    longHeader.insert(longHeader.end(), two.begin() + 2, two.end());
    // 3074 bytes and 3 more make 3077: still one bank, and the extra bytes must not reach the
    // patch.
    Bytes trailing = oneBankPatch(3);
    trailing.insert(trailing.end(), {1, 2, 3});
    fb01::Voice shortName = voice(7, 0);
    // Takes exactly the 7 name characters, without the literal's closing zero, which would
    // otherwise fall on the voice byte after the name.
    std::copy_n("Str    ", 7, shortName.begin());
    // Change lines come in program order, not in the order asked: the row that renames 60 before 2
    // expects the line for 2 first. A program both set and renamed gets a single line with its new
    // name, the source's name and the old one; program 60 was TALVE13, as 60 - 48 + 1 = 13.
    // Setting or renaming to what is already there gives no line.
    const std::vector<Case> cases = {
        {"the base alone gives it back", two, {}, {}, two, {}, {}},
        {"a one-bank base alone gives it back", oneBankPatch(3), {}, {}, oneBankPatch(3), {}, {}},
        {"one voice set on a base",
         two,
         {{10, voice(7, 4), "lib.syx:5", "--set 10=lib.syx:5"}},
         {},
         withVoice(two, 10, voice(7, 4)),
         {"program 10: \"TALVH05\" from lib.syx:5, was \"TALVD11\""},
         {}},
        {"set to the voice already there: no change",
         two,
         {{10, voice(3, 10), "same.syx:11", "--set 10=same.syx:11"}},
         {},
         two,
         {},
         {}},
        {"set and renamed; another renamed only",
         two,
         {{60, voice(7, 0), "lib.syx:1", "--set 60=lib.syx:1"}},
         {{60, "Strings", "--name 60=Strings"}, {2, "Bass", "--name 2=Bass"}},
         withName(withVoice(withName(two, 2, "Bass   "), 60, voice(7, 0)), 60, "Strings"),
         {"program 2: \"Bass   \" renamed, was \"TALVD03\"",
          "program 60: \"Strings\" from lib.syx:1 (named \"TALVH01\" there), was \"TALVE13\""},
         {}},
        {"a name with quotes and backslashes, escaped in the line",
         oneBankPatch(3),
         {},
         {{0, "a\"b\\", "recipe.txt:2"}},
         withName(oneBankPatch(3), 0, "a\"b\\   "),
         {"program 0: \"a\\\"b\\\\   \" renamed, was \"TALVD01\""},
         {}},
        {"the same name: no change", two, {}, {{0, "TALVD01", "--name 0=TALVD01"}}, two, {}, {}},
        {"two banks from nothing, as talvex writes them",
         {},
         joined(bankAt(0, 1), bankAt(48, 2)),
         {},
         fixture::expectedPatch(1, 2),
         {},
         {}},
        {"one bank from nothing", {}, bankAt(0, 5), {}, oneBankPatch(5), {}, {}},
        {"a one-bank base grows a second bank when all of 48-95 is set",
         oneBankPatch(3),
         bankAt(48, 4),
         {},
         fixture::expectedPatch(3, 4),
         newLines(48, 4),
         {}},
        {"a base in another form comes out in the standard one",
         longHeader,
         {},
         {},
         two,
         {},
         "not in the standard form (6149 bytes; 6148 for two banks): the patch is written in the standard form"},
        {"a one-bank base with bytes after it",
         trailing,
         {{1, shortName, "x.syx:1", "--set 1=x.syx:1"}},
         {},
         withVoice(oneBankPatch(3), 1, shortName),
         {"program 1: \"Str    \" from x.syx:1, was \"TALVD02\""},
         "not in the standard form (3077 bytes; 3074 for one bank): the patch is written in the standard form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AssembleRequest request;
        // Left unset for a row without a base, which asks for a patch from nothing, where every
        // program needs a placement.
        if (c.base) request.base = talvex::ByteView(*c.base);
        request.placements = c.placements;
        request.renamings = c.renamings;
        const Outcome<Assembled> assembled = assemblePatch(request);
        // Ends the test on a refusal, printing its reason, because the checks below need a value.
        ASSERT_TRUE(assembled.ok()) << assembled.reason();
        EXPECT_EQ(assembled.value().patch, c.patch);
        // Two banks take 2 + 3072 + 2 + 3072 = 6148 bytes; the other expected patches in the table
        // are all 3074 bytes long.
        EXPECT_EQ(assembled.value().banks, c.patch.size() == 6148 ? 2u : 1u);
        // A build from nothing does report changes, one for each program set; the next test checks
        // them, so these rows need not spell out 48 or 96 lines.
        if (c.base) {
            EXPECT_EQ(assembled.value().changes, c.changes);
        }
        EXPECT_EQ(assembled.value().baseNote, c.baseNote);
    }
}

// Covers what the table above passes over: 48 placements and no base give 48 lines, none of them
// with a "was" name.
TEST(AssemblePatch, WithoutABaseEverySetProgramIsAChange) {
    AssembleRequest request;
    request.placements = bankAt(0, 5);
    const Outcome<Assembled> assembled = assemblePatch(request);
    ASSERT_TRUE(assembled.ok()) << assembled.reason();
    EXPECT_EQ(assembled.value().changes, newLines(0, 5));
    EXPECT_EQ(patchText(assembled.value()), "an SCI patch of 1 bank, programs 0-47, 3074 bytes");
}

// Each row breaks one rule and pins the whole refusal, including the program and the origin it
// names, so a changed wording fails here too.
TEST(AssemblePatch, RefusesWhatCannotMakeAPatch) {
    const Bytes two = fixture::expectedPatch(3, 4);
    // The first gap is the one named, and the range asked for depends on the highest program set.
    // bankAt(0, 1, 47) fills 0-46, so 47 is missing from 0-47; adding program 50 to a full first
    // bank asks for 0-95, and 48 is the first gap. On a one-bank base, 48-94 leaves 95 open.
    // "Strings2" fails by length with 8 characters, but the accented name is only 5 bytes long and
    // fails for its two bytes outside ASCII, shown escaped.
    const std::vector<
        std::tuple<std::string, std::optional<Bytes>, std::vector<Placement>, std::vector<Renaming>, std::string>>
        cases = {
            {"nothing set, no base",
             {},
             {},
             {},
             "program 0 has no voice: without a base, set every program of the patch (0-47)"},
            {"a bank short of one",
             {},
             bankAt(0, 1, 47),
             {},
             "program 47 has no voice: without a base, set every program of the patch (0-47)"},
            {"one of 48-95 set, no base",
             {},
             joined(bankAt(0, 1), bankAt(50, 2, 1)),
             {},
             "program 48 has no voice: without a base, set every program of the patch (0-95)"},
            {"only the second bank, no base",
             {},
             bankAt(48, 2),
             {},
             "program 0 has no voice: without a base, set every program of the patch (0-95)"},
            {"part of 48-95 on a one-bank base",
             oneBankPatch(3),
             bankAt(48, 2, 47),
             {},
             "program 95 has no voice: the base has one bank, so a voice set in 48-95 needs all of 48-95 set"},
            {"set twice",
             two,
             {{5, voice(1, 0), "a.syx:1", "--set 0-47=a.syx"}, {5, voice(1, 1), "b.syx:2", "recipe.txt:4"}},
             {},
             "program 5 is set twice: by --set 0-47=a.syx and by recipe.txt:4"},
            {"renamed twice",
             two,
             {},
             {{7, "A", "--name 7=A"}, {7, "B", "recipe.txt:2"}},
             "program 7 is renamed twice: by --name 7=A and by recipe.txt:2"},
            {"a name too long",
             two,
             {},
             {{7, "Strings2", "--name 7=Strings2"}},
             "--name 7=Strings2: \"Strings2\" is not a voice name: up to 7 printable ASCII characters"},
            {"a name not ASCII",
             two,
             {},
             {{7, "Cor\xC3\xA9", "r.txt:1"}},
             "r.txt:1: \"Cor\\xC3\\xA9\" is not a voice name: up to 7 printable ASCII characters"},
            {"a program past 95",
             two,
             {{96, voice(1, 0), "a.syx:1", "--set 96=a.syx:1"}},
             {},
             "--set 96=a.syx:1: no program 96; the programs are 0-95"},
            {"a renaming past the one bank",
             oneBankPatch(3),
             {},
             {{50, "X", "--name 50=X"}},
             "--name 50=X: program 50 is not in the patch: it has one bank, programs 0-47"},
            {"a base that is not a patch", fixture::makeBankDump(0, 1), {}, {}, "the base is not an SCI patch"},
        };
    for (const auto& [label, base, placements, renamings, reason] : cases) {
        SCOPED_TRACE(label);
        AssembleRequest request;
        if (base) request.base = talvex::ByteView(*base);
        request.placements = placements;
        request.renamings = renamings;
        const Outcome<Assembled> assembled = assemblePatch(request);
        // Stops before reason() is read if a patch was made after all.
        ASSERT_FALSE(assembled.ok());
        EXPECT_EQ(assembled.reason(), reason);
    }
}

TEST(AssemblePatch, ReadsProgramsAndRanges) {
    // A number past 95 gets its own message, naming the offending number, here the end of 90-100;
    // text that is no number, an empty text and a range that runs backwards share the other. A
    // range of one program is written back as the single number.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0", "0"},
        {"95", "95"},
        {"48-95", "48-95"},
        {"7-7", "7"},
        {"96", "no program 96; the programs are 0-95"},
        {"90-100", "no program 100; the programs are 0-95"},
        {"5-3", "\"5-3\" is not a program 0-95 or a range A-B of them"},
        {"x", "\"x\" is not a program 0-95 or a range A-B of them"},
        {"", "\"\" is not a program 0-95 or a range A-B of them"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const Outcome<NumberRange> range = parseProgramRange(text);
        // Folds both outcomes into one text, the range written back or the refusal, so that one
        // expected column serves for both.
        EXPECT_EQ(range.ok() ? numberRangeText(range.value()) : range.reason(), expected);
    }
}

}  // namespace
