/*
 * Lays out one file as an indented text listing and returns it as a single string. showText
 * chooses between the patch and the message form, and the functions below it all write to the same
 * stream, in the order the reader sees. Every voice table, even one of a single voice, ends in
 * voiceRows, so the columns agree throughout. One ListingVoices is made for each file and passed
 * to all its tables, which take their references and marks from it.
 */
#include <algorithm>
#include <sstream>
#include <vector>

#include "bank/show.h"
#include "facts/describe.h"
#include "facts/listing_voices.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

// `text` right-aligned in `width` columns.
std::string right(const std::string& text, std::size_t width) {
    // The width is tested before the subtraction, which is unsigned and would wrap to a huge count
    // for a longer text. Such a text is returned whole and pushes the rest of its line to the
    // right.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The widths in voiceColumns are taken from this header: 9 for "algorithm", 10 for "feedback" with
// its two spaces, 11 each for "transpose" and "operators". Changing a heading or its spacing means
// changing them as well.
const std::string kVoiceColumns = "algorithm  feedback  transpose  operators  name";

std::string voiceColumns(const fb01::Voice& voice, const VoiceMark& mark) {
    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
    // An empty mark adds nothing, not even the two spaces, so unmarked lines do not end in blanks.
    const std::string marked = markText(mark);
    return right(std::to_string(s.algorithm), 9) + right(std::to_string(s.feedback), 10) +
           right(signedText(s.transpose), 11) + right(operatorsText(s), 11) + "  \"" + escaped(s.name) + "\"" +
           (marked.empty() ? "" : "  " + marked);
}

// `text` left-aligned in `width` columns.
std::string left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A table of voices: each line the voice's reference (what every command
// names it by), then `middle` (the programs it becomes) and its fields.
struct VoiceRow {
    NamedVoice named;
    std::string middle;
    // Points to a voice held elsewhere, which must stay alive and unmoved until voiceRows has
    // written the row.
    const fb01::Voice* voice;
};
void voiceRows(std::ostream& out, const std::string& middleHeader, const std::vector<VoiceRow>& rows) {
    // Starts at the length of the heading, so the column is at least 5 wide. References are
    // measured after fileNameText, as that is the form printed.
    std::size_t width = std::string("voice").size();
    for (const VoiceRow& row : rows) width = std::max(width, fileNameText(row.named.reference).size());
    out << "  " << left("voice", width) << "  " << middleHeader << kVoiceColumns << "\n";
    for (const VoiceRow& row : rows)
        out << "  " << left(fileNameText(row.named.reference), width) << "  " << row.middle
            << voiceColumns(*row.voice, row.named.mark) << "\n";
}

// A bank dump's voices, with the program each becomes as bankfile1 and as
// bankfile2.
void voiceTable(std::ostream& out, const HeldBank& bank, ListingVoices& voices) {
    std::vector<VoiceRow> rows;
    // The middle column is padded to sit under its header: 9 for "bankfile1", 11 for "bankfile2"
    // with the two spaces before it, then two spaces. References number the voices from 1,
    // programs from 0, so k = 0 is voice 1 and program 0 or kVoicesPerBank.
    for (std::size_t k = 0; k < bank.voices.size(); ++k)
        rows.push_back({voices.ofMessage(*bank.message, k + 1, bank.voices[k]),
                        right(std::to_string(k), 9) + right(std::to_string(k + fb01::kVoicesPerBank), 11) + "  ",
                        &bank.voices[k]});
    voiceRows(out, "bankfile1  bankfile2  ", rows);
}

// The same for a bank of a patch, whose programs are fixed by its place.
void patchVoiceTable(std::ostream& out, const HeldBank& bank, ListingVoices& voices) {
    std::vector<VoiceRow> rows;
    for (std::size_t k = 0; k < bank.voices.size(); ++k) {
        // The bank picked as 0 starts at program 0 and the one picked as 1 at kVoicesPerBank. The
        // width of 7 below is that of the heading "program".
        const std::size_t program = bank.pick * fb01::kVoicesPerBank + k;
        rows.push_back(
            {voices.ofProgram(program, bank.voices[k]), right(std::to_string(program), 7) + "  ", &bank.voices[k]});
    }
    voiceRows(out, "program  ", rows);
}

void showBankDump(std::ostream& out, const InputFile& input, const HeldBank& bank, std::size_t bankCount,
                  ListingVoices& voices) {
    // Needs a bank that came from a message; showMessages calls this for bank dumps only.
    const fb01::BankDump& dump = *bank.message->bank;
    out << "  form: " << formText(dump.form);
    if (bankCount > 1)
        out << ", bank " << bank.pick << " of " << bankCount << " in the file (--pick " << bank.pick << ")";
    // Converted to int because a byte-sized value would be streamed as a character and not as a
    // number.
    out << "\n  system channel: " << int{dump.systemChannel} << "\n";
    if (dump.bank)
        out << "  bank byte: " << bankByteText(*dump.bank) << "\n";
    else
        out << "  bank byte: none in this form\n";
    out << "  bank name: \"" << escaped(fb01::bankName(dump.nameData)) << "\"\n";
    out << "  packages: " << packagesText(dump) << "\n";
    const std::vector<std::string> high = packagesWithHighBits(dump);
    // The first entry brings the label and the later ones a comma, giving one line such as
    // "masked: a, b". With no entries nothing is written, which is why the newline below has its
    // own test.
    for (std::size_t i = 0; i < high.size(); ++i) out << (i == 0 ? "  high bits set, masked: " : ", ") << high[i];
    if (!high.empty()) out << "\n";
    if (!dump.endsWithF7) out << "  end: no F7\n";
    voiceTable(out, bank, voices);
    out << "  " << talvexFitText(talvexFit(input, bank, bankCount, kCommandShell)) << "\n";
}

void showVoiceDump(std::ostream& out, const HeldMessage& held, ListingVoices& voices) {
    const fb01::VoiceDump& dump = *held.voice;
    // Adding 1 makes the instrument count from 1 and also turns it into an int, so it prints as a
    // number. On the package line "bad:" is followed by each check that failed: a wrong checksum
    // alone reads "bad: checksum".
    out << "  system channel: " << int{dump.systemChannel} << "\n"
        << "  instrument: " << dump.instrument + 1 << "\n"
        << "  package: " << (dump.package.countOk && dump.package.checksumOk ? "count bytes and checksum hold" : "bad:")
        << (dump.package.countOk ? "" : " count bytes") << (dump.package.checksumOk ? "" : " checksum") << "\n";
    if (dump.package.highBitsSet) out << "  high bits set, masked\n";
    if (!dump.endsWithF7) out << "  end: no F7\n";
    // A table of one row, numbered voice 1, with no middle column because a lone voice is given no
    // program here.
    voiceRows(out, "", {{voices.ofMessage(held, 1, dump.voice), "", &dump.voice}});
}

// The voices that arrived whole of a bank dump cut short.
void showCutBankDump(std::ostream& out, const HeldMessage& held, ListingVoices& voices) {
    const fb01::CutBankDump& cut = *held.cutBank;
    // Returns before the heading, so that it never stands over an empty table.
    if (cut.intactVoices.empty()) return;
    out << "  voices that arrived whole (count bytes and checksum holding):\n";
    // Rows carry the number each voice has in the dump, not their position in this list, so a
    // voice that was lost leaves a gap in the numbering.
    std::vector<VoiceRow> rows;
    for (const fb01::IntactVoice& voice : cut.intactVoices)
        rows.push_back({voices.ofMessage(held, voice.number, voice.voice), "", &voice.voice});
    voiceRows(out, "", rows);
}

void showMessages(std::ostream& out, const InputFile& input) {
    const FileContents& contents = input.contents;
    out << fileNameText(input.path) << ": "
        << (contents.kind == FileKind::midiFile ? "Standard MIDI File" : "SysEx file") << ", "
        << plural(input.bytes.size(), "byte") << ", " << plural(contents.messageCount, "SysEx message") << "\n";
    // Fetched once and kept for the whole loop: the rows of each table point into these banks, and
    // bankIndex steps through them one bank dump at a time.
    const std::vector<HeldBank> banks = heldBanks(contents);
    std::size_t bankIndex = 0;
    ListingVoices voices(input.path, contents);
    for (const HeldMessage& held : contents.messages) {
        out << "message " << held.number << " at offset " << held.message.offset << ", "
            << plural(held.message.bytes.size(), "byte") << ": " << messageText(held) << "\n";
        if (held.kind == MessageKind::bankDump) showBankDump(out, input, banks[bankIndex++], banks.size(), voices);
        if (held.kind == MessageKind::voiceDump) showVoiceDump(out, held, voices);
        if (held.kind == MessageKind::cutBankDump) showCutBankDump(out, held, voices);
    }
    // messageCount covers the whole file, `messages` only those kept for listing. With 10 counted
    // and 8 kept, the last line speaks of 2 more. The subtraction is unsigned, so the count must
    // not be the smaller.
    const std::size_t unlisted = contents.messageCount - contents.messages.size();
    if (unlisted > 0)
        out << "and " << plural(unlisted, "more SysEx message") << ", none of them a bank dump, not listed (at most "
            << kListedMessages << " others are)\n";
}

void showPatch(std::ostream& out, const InputFile& input) {
    const patch::Patch& p = *input.contents.patch;
    out << fileNameText(input.path) << ": SCI patch, " << plural(input.bytes.size(), "byte") << "\n"
        << "  header: " << patchHeaderText(input) << "\n"
        << "  banks: " << patchBanksText(p) << "\n";
    // Zero means the file ends with its banks, and the line is left out.
    if (const std::size_t ignored = ignoredPatchBytes(input))
        out << "  after the banks: " << plural(ignored, "byte") << " the game ignores\n";
    ListingVoices voices(input.path, input.contents);
    for (const HeldBank& bank : heldBanks(input.contents)) {
        out << "bank " << bank.pick << " of the patch (--pick " << bank.pick << ")\n";
        patchVoiceTable(out, bank, voices);
    }
    // When there is no extract command to offer, kNoCommand stands in its place.
    out << "  talvex: takes dumps, not a patch; the banks as dumps: "
        << extractCommand(input, kCommandShell).value_or(kNoCommand) << "\n";
}

}  // namespace

// Tests for the patch itself and not the file kind, since showPatch follows that pointer without a
// test of its own.
std::string showText(const InputFile& input) {
    std::ostringstream out;
    if (input.contents.patch)
        showPatch(out, input);
    else
        showMessages(out, input);
    return out.str();
}

}  // namespace talvex::bank
