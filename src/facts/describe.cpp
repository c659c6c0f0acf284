/*
 * Turns parsed dumps, messages, patches and file names into the English phrases and ready-to-type
 * commands of a listing. The pieces build on each other: badPackages feeds packagesText and
 * dumpWarnings, while fileNameText decides whether shellWord can quote a path, and shellWord feeds
 * the commands of talvexFit and extractCommand. VoiceMarker alone keeps state between calls, so
 * the order in which it is given voices matters. Many functions read an optional part of their
 * argument unchecked, so a caller first looks at the kind of message or file it holds.
 */
#include "facts/describe.h"

#include <algorithm>

#include "convert/check_bank_dump.h"
#include "facts/json_writer.h"

namespace talvex::facts {
namespace {

// Compares byte values, so the answer does not shift with the locale as that of std::isprint does;
// DEL (0x7F) falls just outside.
bool printable(std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }

// Package 0 carries the bank's name, so package k is voice k counted from 1 and the index needs no
// shift.
std::string packageName(std::size_t package) { return package == 0 ? "name" : "voice " + std::to_string(package); }

// The path with its last extension, if any, replaced by `suffix`; a name
// that is all extension (".syx") keeps it.
std::string besidePath(const std::string& path, const std::string& suffix) {
    // Either separator ends the folder part, so a Windows path splits as well as a POSIX one.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot before `name` belongs to a folder, and one right at `name` starts a name such as
    // ".syx"; neither begins an extension. With the suffix "-bank0.syx", "lib.d/bank" becomes
    // "lib.d/bank-bank0.syx" and "a/lib.syx" becomes "a/lib-bank0.syx". The npos test is needed
    // because npos is greater than any index.
    const bool hasExtension = dot != std::string::npos && dot > name;
    return (hasExtension ? path.substr(0, dot) : path) + suffix;
}

// The view points at the parameter itself, which lives until hexBytes has read it.
std::string hexByte(std::uint8_t byte) { return hexBytes(ByteView(&byte, 1)); }

}  // namespace

// Visible to other sources because the header declares it extern; a const at namespace scope is
// otherwise local to its own source file.
const char* const kNoCommand = "no command printed: the file's name cannot be typed as it shows";

// Adds a bare "s" for every count but 1, so 0 gives "0 bytes"; a word with an irregular plural
// does not fit here.
std::string plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string fileNameText(const std::string& path) {
    std::string text;
    // The loop header does not advance `at`; each branch does, by a whole character or by one
    // byte, so the loop ends.
    for (std::size_t at = 0; at < path.size();) {
        // Whole UTF-8 characters as they are, apart from the C0 and C1 controls and DEL.
        const std::size_t length = utf8Length(path, at);
        const auto lead = static_cast<std::uint8_t>(path[at]);
        // The C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8. The second byte is read
        // only once the length is known to be 2.
        const bool c1 = length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(path[at + 1]) < 0xA0;
        if (length > 0 && lead >= 0x20 && lead != 0x7F && !c1) {
            text.append(path, at, length);
            at += length;
        } else {
            // Escapes the lead byte alone; the byte after it is judged afresh in the next round,
            // so one bad byte does not swallow the good text behind it.
            text += "\\x" + hexByte(lead);
            ++at;
        }
    }
    return text;
}

std::string faultText(Fault fault, ByteView bytes) {
    switch (fault) {
    case Fault::notAFileOfDumps:
        // Said apart because firstBytes would have nothing to show but a pair of empty quotes.
        if (bytes.size == 0) return "empty file: no SysEx message, MIDI file or patch";
        return "not a SysEx, MIDI or patch file: it starts " + firstBytes(bytes);
    case Fault::otherFormat:
        // Relies on `fault` and `bytes` belonging to the same file: otherFormat has to name a
        // format for these bytes, as its result is dereferenced unchecked.
        return *otherFormat(bytes) + ", not a SysEx, MIDI or patch file: it starts " + firstBytes(bytes);
    case Fault::midiTrackCutShort: return "a Standard MIDI File cut short: a track runs past the end of the file";
    case Fault::midiEventPastTrack: return "a Standard MIDI File with an event that runs past the end of its track";
    case Fault::midiNoStatus: return "a Standard MIDI File with a data byte where no status byte came before it";
    case Fault::midiSystemMessage:
        return "a Standard MIDI File with a system message that no file holds (not SysEx or meta)";
    case Fault::notAPatch: return "not an SCI patch: it starts " + firstBytes(bytes);
    case Fault::patchTooShort: {
        // The least size depends on the second byte of the patch, so `bytes` must hold at least
        // two here.
        const std::size_t least = patch::leastPatchSize(bytes[1]);
        return "an SCI patch cut short: " + plural(bytes.size, "byte") + ", at least " + std::to_string(least) +
               " needed";
    }
    }
    // Reached only by a value that no case lists, since each case returns.
    return "not a SysEx, MIDI or patch file";
}

std::string firstBytes(ByteView bytes) {
    constexpr std::size_t kShown = 8;
    const ByteView shown = bytes.sub(0, kShown);
    std::string ascii;
    // A quote becomes a dot like the unprintable bytes, so the text cannot seem to close its own
    // quotes: 22 41 00 is shown as ".A.".
    for (const std::uint8_t byte : shown) ascii += printable(byte) && byte != '"' ? static_cast<char>(byte) : '.';
    return hexBytes(shown) + (bytes.size > kShown ? " ..." : "") + " (\"" + ascii + "\")";
}

std::string formText(fb01::DumpForm form) {
    return (form == fb01::DumpForm::standard ? "standard " : "older ") + std::to_string(fb01::dumpSize(form)) +
           "-byte dump";
}

std::string bankKindText(std::uint8_t bank) {
    switch (fb01::bankKind(bank)) {
    case fb01::BankKind::ram: return "ram";
    case fb01::BankKind::rom: return "rom";
    case fb01::BankKind::invalid: break;
    }
    return "invalid";
}

std::string bankByteText(std::uint8_t bank) {
    switch (fb01::bankKind(bank)) {
    case fb01::BankKind::ram: return std::to_string(bank) + ", a RAM bank";
    case fb01::BankKind::rom: return std::to_string(bank) + ", a ROM bank";
    case fb01::BankKind::invalid: break;
    }
    return std::to_string(bank) + ", invalid (the banks are 0-" + std::to_string(fb01::kLastBank) + ")";
}

// A package that fails both checks gets two entries, count bytes first, so the size of the list is
// not the number of bad packages.
std::vector<std::string> badPackages(const fb01::BankDump& dump) {
    std::vector<std::string> bad;
    for (std::size_t k = 0; k < dump.packages.size(); ++k) {
        if (!dump.packages[k].countOk) bad.push_back(packageName(k) + " count bytes");
        if (!dump.packages[k].checksumOk) bad.push_back(packageName(k) + " checksum");
    }
    return bad;
}

std::vector<std::string> packagesWithHighBits(const fb01::BankDump& dump) {
    std::vector<std::string> found;
    for (std::size_t k = 0; k < dump.packages.size(); ++k)
        if (dump.packages[k].highBitsSet) found.push_back(packageName(k));
    return found;
}

std::string packagesText(const fb01::BankDump& dump) {
    const std::vector<std::string> bad = badPackages(dump);
    // The number comes from the array of packages: one for the name and 48 for the voices make 49.
    if (bad.empty()) return "count bytes and checksums hold in all " + std::to_string(dump.packages.size());
    std::string text;
    for (std::size_t i = 0; i < bad.size(); ++i) text += (i == 0 ? "bad: " : ", ") + bad[i];
    return text;
}

namespace {

// The separator depends on whether text has been added yet, so an empty first item would get no
// comma after it; the package names joined here are not empty.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

// Gathers all packages with the same trouble into one warning, so a dump yields at most three, in
// a fixed order: checks, high bits, ending.
std::vector<std::string> dumpWarnings(const fb01::BankDump& dump) {
    std::vector<std::string> warnings;
    const std::vector<std::string> bad = badPackages(dump);
    if (!bad.empty())
        warnings.push_back("count bytes or checksums do not hold (" + joined(bad) + "); taken as they are");
    const std::vector<std::string> high = packagesWithHighBits(dump);
    if (!high.empty()) warnings.push_back("data bytes with high bits set (" + joined(high) + "); masked");
    if (!dump.endsWithF7) warnings.push_back("no F7 at the end");
    return warnings;
}

// A voice dump has a single package, so there is no package to name and both checks share one
// text.
std::vector<std::string> dumpWarnings(const fb01::VoiceDump& dump) {
    std::vector<std::string> warnings;
    if (!dump.package.countOk || !dump.package.checksumOk)
        warnings.push_back("count bytes or checksum do not hold; taken as they are");
    if (dump.package.highBitsSet) warnings.push_back("data bytes with high bits set; masked");
    if (!dump.endsWithF7) warnings.push_back("no F7 at the end");
    return warnings;
}

std::string messagePlace(const HeldMessage& held, std::size_t bankNumber) {
    return "bank dump " + std::to_string(bankNumber) + " at offset " + std::to_string(held.message.offset);
}

// Zero counts as positive and gets "+"; the minus of a negative number comes from std::to_string.
std::string signedText(int value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

// Index 0 is operator 1, and each operator keeps its column: on, on, off, on gives "12-4".
std::string operatorsText(const fb01::VoiceSummary& voice) {
    std::string text;
    for (std::size_t op = 0; op < voice.operatorsOn.size(); ++op)
        text += voice.operatorsOn[op] ? static_cast<char>('1' + op) : '-';
    return text;
}

std::optional<std::string> shellWord(const std::string& path, Shell shell) {
    // If fileNameText had to escape something, the printed name is not the real one and a command
    // typed from it would miss the file.
    if (fileNameText(path) != path) return std::nullopt;
    if (shell == Shell::posix) {
        const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_@%+=:,./-";
        // The empty path needs its own test: find_first_not_of finds nothing in it, and unquoted
        // it would vanish from the command instead of standing as ''.
        if (!path.empty() && path.find_first_not_of(plain) == std::string::npos) return path;
        std::string word = "'";
        // Inside POSIX single quotes the only special character is the quote itself, so it closes
        // the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
        for (const char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return word + "'";
    }
    // Inside double quotes cmd.exe expands %, PowerShell $ and `; a name
    // with them has no quoting that both take.
    const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_+:./\\-";
    if (!path.empty() && path.find_first_not_of(plain) == std::string::npos) return path;
    if (path.find_first_of("\"%$`") != std::string::npos) return std::nullopt;
    return "\"" + path + "\"";
}

std::string shellWord(const std::string& path) { return shellWord(path, Shell::posix).value_or(path); }

namespace {

// The words of a command that name files, with "--" before them where one
// starts with "-"; nothing where a name cannot be quoted.
std::optional<std::string> fileWords(const std::vector<std::string>& paths, Shell shell) {
    std::string words;
    bool dash = false;
    for (const std::string& path : paths) {
        const std::optional<std::string> word = shellWord(path, shell);
        // One path without a quoting voids the whole list, as a command that lacks one of its
        // files would mean something else.
        if (!word) return std::nullopt;
        // Looks at the path and not at the quoted word: the shell strips the quotes, so a quoted
        // "-a b.syx" would still reach the program as an option.
        dash = dash || (!path.empty() && path[0] == '-');
        words += " " + *word;
    }
    // One "--" covers all paths after it. The result begins with a space, so callers append it
    // straight to the command.
    return (dash ? " --" : "") + words;
}

// Why talvex does not take the dump of `bank` as the one of bank `place`.
std::string refusalReason(const HeldBank& bank, std::uint8_t place) {
    const fb01::BankDump& dump = *bank.message->bank;
    // Has to come first: the older form has no bank number, and the next test dereferences it.
    if (dump.form == fb01::DumpForm::older) return "the older form, which carries no bank number";
    if (*dump.bank != place)
        return "a dump of bank " + std::to_string(*dump.bank) + ", not of bank " + std::to_string(place);
    if (dump.systemChannel != 0) return "sent on system channel " + std::to_string(dump.systemChannel) + ", not 0";
    // Reached by elimination: form, bank and channel are all as wanted, yet the file as a whole
    // was refused.
    return "the dump comes with other bytes around it";
}

}  // namespace

std::string markText(const VoiceMark& mark) {
    if (mark.empty) return "empty";
    if (!mark.sameAs.empty()) return "same sound as " + mark.sameAs;
    return "";
}

VoiceMark VoiceMarker::mark(const fb01::Voice& voice, const std::string& place) {
    constexpr std::size_t kSoundStart = 8;  // name and user code apart
    VoiceMark mark;
    // Empty voices return before they are remembered; otherwise each empty slot after the first
    // would be reported as the same sound as that one. The name counts here, so a voice with a
    // name but no sound data is not empty.
    mark.empty = std::all_of(voice.begin(), voice.end(), [](std::uint8_t b) { return b == 0; });
    if (mark.empty) return mark;
    // emplace leaves an existing entry alone, so the first place stays on record: if voices 3, 5
    // and 9 share a sound, both 5 and 9 point to 3.
    const auto found = seen_.emplace(std::vector<std::uint8_t>(voice.begin() + kSoundStart, voice.end()), place);
    if (!found.second) mark.sameAs = found.first->second;
    return mark;
}

TalvexFit talvexFit(const InputFile& input, const HeldBank& bank, std::size_t bankCount, Shell shell) {
    TalvexFit fit;
    for (std::uint8_t place = 0; place < 2; ++place) {
        // Tests the whole file and not just this bank, so in a file with several messages a good
        // dump can still be refused for the bytes around it.
        fit.takes[place] = convert::isLoadableDump(input.bytes, input.bytes.size(), place);
        if (fit.takes[place]) continue;
        fit.reason[place] = refusalReason(bank, place);
        std::string command = "talvex-bank relabel --bank " + std::to_string(place);
        std::string suffix = "-bank" + std::to_string(place) + ".syx";
        if (bankCount > 1) {
            command += " --pick " + std::to_string(bank.pick);
            // Keeps the outputs of several banks apart: for pick 2 and place 0, lib.syx gives
            // "--pick 2" and the output lib-2-bank0.syx.
            suffix = "-" + std::to_string(bank.pick) + suffix;
        }
        // Without a quoting for both names the fix stays unset, and talvexFitText prints
        // kNoCommand in its place.
        if (const auto words = fileWords({input.path, besidePath(input.path, suffix)}, shell))
            fit.fix[place] = command + *words;
    }
    return fit;
}

std::string talvexFitText(const TalvexFit& fit) {
    std::string text = "talvex:";
    for (int place = 0; place < 2; ++place) {
        text += place == 0 ? " bankfile1 " : "; bankfile2 ";
        if (fit.takes[place])
            text += "yes";
        else
            text += "no (" + fit.reason[place] + "), fix: " + fit.fix[place].value_or(kNoCommand);
    }
    return text;
}

std::optional<std::string> extractCommand(const InputFile& input, Shell shell) {
    std::vector<std::string> paths = {input.path};
    for (std::size_t place = 0; place < input.contents.patch->banks.size(); ++place)
        paths.push_back(besidePath(input.path, "-bank" + std::to_string(place) + ".syx"));
    const auto words = fileWords(paths, shell);
    if (!words) return std::nullopt;
    return "talvex-bank extract" + *words;
}

std::string patchHeaderText(const InputFile& input) {
    const patch::Patch& p = *input.contents.patch;
    // Needs headerSize to be at least kHeaderSize, since the unsigned difference would otherwise
    // wrap to a huge count.
    const std::size_t further = p.headerSize - patch::kHeaderSize;
    return hexBytes(ByteView(input.bytes).sub(0, p.headerSize)) + ", resource type " +
           std::to_string(patch::kResourceType) + ", " + (further == 0 ? "no" : std::to_string(further)) +
           " further header " + (further == 1 ? "byte" : "bytes") +
           (further == 0 ? "" : " (unusual: a patch has none; the game skips them)");
}

// Two banks need no remark and give just the number; a single one is followed by the reason there
// is no second.
std::string patchBanksText(const patch::Patch& p) {
    std::string text = std::to_string(p.banks.size());
    if (p.banks.size() == 1)
        text += p.secondBankCut
                    ? " (the second bank after the marker AB CD is cut short; the game loads the first only)"
                    : " (no second bank marker AB CD after it)";
    return text;
}

std::size_t ignoredPatchBytes(const InputFile& input) {
    const patch::Patch& p = *input.contents.patch;
    if (p.secondBankCut) return 0;  // said of the second bank instead
    // Compared before subtracting, because the sizes are unsigned and a negative difference would
    // wrap.
    return input.bytes.size() > p.usedSize() ? input.bytes.size() - p.usedSize() : 0;
}

std::string messageText(const HeldMessage& held) {
    const ByteView bytes = held.message.bytes;
    switch (held.kind) {
    case MessageKind::bankDump: return "bank dump";
    case MessageKind::voiceDump: return "single voice dump";
    case MessageKind::cutBankDump: {
        const fb01::CutBankDump& cut = *held.cutBank;
        std::string text = "a bank dump cut short (" + formText(cut.form) + "): cut inside ";
        // The whole voices before the cut tell where it fell: 12 of them put it inside voice 13,
        // and all 48 put it in the ending. With none, the name data decides between the bank name
        // and voice 1.
        if (cut.wholeVoices < fb01::kVoicesPerBank)
            text += cut.wholeVoices == 0 && !cut.nameData ? "the bank name"
                                                          : "voice " + std::to_string(cut.wholeVoices + 1);
        else
            text += "its end, after voice " + std::to_string(cut.wholeVoices);
        // Counts intactVoices and not wholeVoices, which serves to place the cut.
        text += "; " + plural(cut.intactVoices.size(), "voice") + " arrived whole";
        return text;
    }
    case MessageKind::wrongLength:
        return "an FB-01 dump header, but the form is " + std::to_string(held.expectedSize) +
               " bytes long: " + firstBytes(bytes);
    case MessageKind::configuration: return "an FB-01 configuration dump, which holds no bank: " + firstBytes(bytes);
    case MessageKind::otherFb01: return "an FB-01 message of another kind, which holds no bank: " + firstBytes(bytes);
    case MessageKind::other: return "not an FB-01 message: " + firstBytes(bytes);
    }
    // Reached only by a kind that no case lists.
    return "";
}

std::string writtenText(const std::string& path, const Bytes& dump) {
    // Parses the bytes again, so the line tells what the dump itself holds. It must be a dump that
    // parses and is in the standard form, as the older form has no bank number to print.
    const fb01::BankDump written = fb01::parseBankDump(dump).value();
    return "wrote " + path + ": bank " + std::to_string(*written.bank) + ", \"" +
           escaped(fb01::bankName(written.nameData)) + "\"\n";
}

}  // namespace talvex::facts
