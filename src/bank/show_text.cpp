#include <sstream>

#include "bank/show.h"
#include "facts/describe.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

// `text` right-aligned in `width` columns.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

const std::string kVoiceColumns = "algorithm  feedback  transpose  operators  name";

std::string voiceColumns(const fb01::Voice& voice, const VoiceMark& mark) {
    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
    const std::string marked = markText(mark);
    return right(std::to_string(s.algorithm), 9) + right(std::to_string(s.feedback), 10) +
           right(signedText(s.transpose), 11) + right(operatorsText(s), 11) + "  \"" + escaped(s.name) + "\"" +
           (marked.empty() ? "" : "  " + marked);
}

// One line a voice: its slot, the program it becomes as bankfile1 and as
// bankfile2, and the fields that tell it from others.
void voiceTable(std::ostream& out, const HeldBank& bank, std::size_t bankCount, VoiceMarker& marker) {
    out << "  slot  bankfile1  bankfile2  " << kVoiceColumns << "\n";
    for (std::size_t k = 0; k < bank.voices.size(); ++k)
        out << "  " << right(std::to_string(k + 1), 4) << right(std::to_string(k), 11)
            << right(std::to_string(k + fb01::kVoicesPerBank), 11) << "  "
            << voiceColumns(bank.voices[k], marker.mark(bank.voices[k], voicePlace(bank, bankCount, false, k + 1)))
            << "\n";
}

// The same for a bank of a patch, whose programs are fixed by its place.
void patchVoiceTable(std::ostream& out, const HeldBank& bank, VoiceMarker& marker) {
    out << "  slot  program  " << kVoiceColumns << "\n";
    for (std::size_t k = 0; k < bank.voices.size(); ++k)
        out << "  " << right(std::to_string(k + 1), 4)
            << right(std::to_string(bank.pick * fb01::kVoicesPerBank + k), 9) << "  "
            << voiceColumns(bank.voices[k], marker.mark(bank.voices[k], voicePlace(bank, 2, true, k + 1))) << "\n";
}

void showBankDump(std::ostream& out, const InputFile& input, const HeldBank& bank, std::size_t bankCount,
                  VoiceMarker& marker) {
    const fb01::BankDump& dump = *bank.message->bank;
    out << "  form: " << formText(dump.form);
    if (bankCount > 1)
        out << ", bank " << bank.pick << " of " << bankCount << " in the file (--pick " << bank.pick << ")";
    out << "\n  system channel: " << int{dump.systemChannel} << "\n";
    if (dump.bank)
        out << "  bank byte: " << bankByteText(*dump.bank) << "\n";
    else
        out << "  bank byte: none in this form\n";
    out << "  bank name: \"" << escaped(fb01::bankName(dump.nameData)) << "\"\n";
    out << "  packages: " << packagesText(dump) << "\n";
    const std::vector<std::string> high = packagesWithHighBits(dump);
    for (std::size_t i = 0; i < high.size(); ++i) out << (i == 0 ? "  high bits set, masked: " : ", ") << high[i];
    if (!high.empty()) out << "\n";
    if (!dump.endsWithF7) out << "  end: no F7\n";
    voiceTable(out, bank, bankCount, marker);
    out << "  " << talvexFitText(talvexFit(input, bank, bankCount, kCommandShell)) << "\n";
}

void showVoiceDump(std::ostream& out, const HeldMessage& held, VoiceMarker& marker) {
    const fb01::VoiceDump& dump = *held.voice;
    out << "  system channel: " << int{dump.systemChannel} << "\n"
        << "  instrument: " << dump.instrument + 1 << "\n"
        << "  package: "
        << (dump.package.countOk && dump.package.checksumOk ? "count bytes and checksum hold" : "bad:")
        << (dump.package.countOk ? "" : " count bytes") << (dump.package.checksumOk ? "" : " checksum") << "\n";
    if (dump.package.highBitsSet) out << "  high bits set, masked\n";
    if (!dump.endsWithF7) out << "  end: no F7\n";
    out << "  " << kVoiceColumns << "\n  "
        << voiceColumns(dump.voice, marker.mark(dump.voice, "the voice dump at offset " + std::to_string(held.message.offset)))
        << "\n";
}

// The voices that arrived whole of a bank dump cut short.
void showCutBankDump(std::ostream& out, const fb01::CutBankDump& cut, VoiceMarker& marker) {
    if (cut.intactVoices.empty()) return;
    out << "  voices that arrived whole (count bytes and checksum holding):\n";
    out << "  slot  " << kVoiceColumns << "\n";
    for (const fb01::IntactVoice& voice : cut.intactVoices)
        out << "  " << right(std::to_string(voice.number), 4) << "  "
            << voiceColumns(voice.voice,
                            marker.mark(voice.voice, "voice " + std::to_string(voice.number) + " of the cut dump"))
            << "\n";
}

void showMessages(std::ostream& out, const InputFile& input) {
    const FileContents& contents = input.contents;
    out << fileNameText(input.path) << ": "
        << (contents.kind == FileKind::midiFile ? "Standard MIDI File" : "SysEx file") << ", "
        << plural(input.bytes.size(), "byte") << ", " << plural(contents.messageCount, "SysEx message") << "\n";
    const std::vector<HeldBank> banks = heldBanks(contents);
    std::size_t bankIndex = 0;
    VoiceMarker marker;
    for (const HeldMessage& held : contents.messages) {
        out << "message " << held.number << " at offset " << held.message.offset << ", "
            << plural(held.message.bytes.size(), "byte") << ": " << messageText(held) << "\n";
        if (held.kind == MessageKind::bankDump) showBankDump(out, input, banks[bankIndex++], banks.size(), marker);
        if (held.kind == MessageKind::voiceDump) showVoiceDump(out, held, marker);
        if (held.kind == MessageKind::cutBankDump) showCutBankDump(out, *held.cutBank, marker);
    }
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
    if (const std::size_t ignored = ignoredPatchBytes(input))
        out << "  after the banks: " << plural(ignored, "byte") << " the game ignores\n";
    VoiceMarker marker;
    for (const HeldBank& bank : heldBanks(input.contents)) {
        out << "bank " << bank.pick << " of the patch (--pick " << bank.pick << ")\n";
        patchVoiceTable(out, bank, marker);
    }
    out << "  talvex: takes dumps, not a patch; the banks as dumps: "
        << extractCommand(input, kCommandShell).value_or(kNoCommand) << "\n";
}

}  // namespace

std::string showText(const InputFile& input) {
    std::ostringstream out;
    if (input.contents.patch)
        showPatch(out, input);
    else
        showMessages(out, input);
    return out.str();
}

}  // namespace talvex::bank
