#include <sstream>

#include "facts/describe.h"
#include "bank/show.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

// `text` right-aligned in `width` columns.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

const std::string kVoiceColumns = "algorithm  feedback  transpose  operators  name";

std::string voiceColumns(const fb01::Voice& voice) {
    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
    return right(std::to_string(s.algorithm), 9) + right(std::to_string(s.feedback), 10) +
           right(signedText(s.transpose), 11) + right(operatorsText(s), 11) + "  \"" + escaped(s.name) + "\"";
}

// One line a voice: its slot, the program it becomes as bankfile1 and as
// bankfile2, and the fields that tell it from others.
void voiceTable(std::ostream& out, const fb01::Bank& bank) {
    out << "  slot  bankfile1  bankfile2  " << kVoiceColumns << "\n";
    for (std::size_t k = 0; k < bank.size(); ++k)
        out << "  " << right(std::to_string(k + 1), 4) << right(std::to_string(k), 11)
            << right(std::to_string(k + fb01::kVoicesPerBank), 11) << "  " << voiceColumns(bank[k]) << "\n";
}

// The same for a bank of a patch, whose programs are fixed by its place.
void patchVoiceTable(std::ostream& out, const fb01::Bank& bank, std::size_t place) {
    out << "  slot  program  " << kVoiceColumns << "\n";
    for (std::size_t k = 0; k < bank.size(); ++k)
        out << "  " << right(std::to_string(k + 1), 4) << right(std::to_string(place * fb01::kVoicesPerBank + k), 9)
            << "  " << voiceColumns(bank[k]) << "\n";
}

std::string plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void showBankDump(std::ostream& out, const InputFile& input, const HeldBank& bank, std::size_t bankCount) {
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
    const std::vector<std::string> bad = badPackages(dump);
    out << "  packages: ";
    if (bad.empty()) out << "count bytes and checksums hold in all 49";
    for (std::size_t i = 0; i < bad.size(); ++i) out << (i == 0 ? "bad: " : ", ") << bad[i];
    out << "\n";
    const std::vector<std::string> high = packagesWithHighBits(dump);
    for (std::size_t i = 0; i < high.size(); ++i) out << (i == 0 ? "  high bits set, masked: " : ", ") << high[i];
    if (!high.empty()) out << "\n";
    if (!dump.endsWithF7) out << "  end: no F7\n";
    voiceTable(out, dump.voices);
    out << "  " << talvexFitText(talvexFit(input, bank, bankCount)) << "\n";
}

void showVoiceDump(std::ostream& out, const fb01::VoiceDump& dump) {
    out << "  system channel: " << int{dump.systemChannel} << "\n"
        << "  instrument: " << dump.instrument + 1 << "\n"
        << "  package: "
        << (dump.package.countOk && dump.package.checksumOk ? "count bytes and checksum hold" : "bad:")
        << (dump.package.countOk ? "" : " count bytes") << (dump.package.checksumOk ? "" : " checksum") << "\n";
    if (dump.package.highBitsSet) out << "  high bits set, masked\n";
    if (!dump.endsWithF7) out << "  end: no F7\n";
    out << "  " << kVoiceColumns << "\n  " << voiceColumns(dump.voice) << "\n";
}

void showMessages(std::ostream& out, const InputFile& input) {
    const FileContents& contents = input.contents;
    out << input.path << ": "
        << (contents.kind == fb01::FileKind::midiFile ? "Standard MIDI File" : "SysEx file") << ", "
        << plural(input.bytes.size(), "byte") << ", " << plural(contents.messages.size(), "SysEx message")
        << "\n";
    const std::vector<HeldBank> banks = heldBanks(contents);
    std::size_t bankIndex = 0;
    for (std::size_t m = 0; m < contents.messages.size(); ++m) {
        const HeldMessage& held = contents.messages[m];
        out << "message " << m + 1 << " at offset " << held.message.offset << ", "
            << plural(held.message.bytes.size(), "byte") << ": ";
        switch (held.kind) {
        case MessageKind::bankDump:
            out << "bank dump\n";
            showBankDump(out, input, banks[bankIndex++], banks.size());
            break;
        case MessageKind::voiceDump:
            out << "single voice dump\n";
            showVoiceDump(out, *held.voice);
            break;
        case MessageKind::wrongLength:
            out << "an FB-01 dump header, but the form is " << held.expectedSize << " bytes long: "
                << firstBytes(held.message.bytes) << "\n";
            break;
        case MessageKind::other:
            out << "not an FB-01 dump: " << firstBytes(held.message.bytes) << "\n";
            break;
        }
    }
}

void showPatch(std::ostream& out, const InputFile& input) {
    const patch::Patch& p = *input.contents.patch;
    const std::size_t further = p.headerSize - patch::kHeaderSize;
    out << input.path << ": SCI patch, " << plural(input.bytes.size(), "byte") << "\n"
        << "  header: " << hexBytes(ByteView(input.bytes).sub(0, p.headerSize)) << ", resource type "
        << int{patch::kResourceType} << ", " << (further == 0 ? "no" : std::to_string(further))
        << " further header bytes\n"
        << "  banks: " << p.banks.size() << (p.banks.size() == 1 ? " (no second bank marker AB CD after it)" : "")
        << "\n";
    const std::size_t used = p.headerSize + p.banks.size() * patch::kBankSize +
                             (p.banks.size() - 1) * patch::kSecondBankMarker.size();
    if (input.bytes.size() > used) out << "  after the banks: " << plural(input.bytes.size() - used, "byte") << " the game ignores\n";
    for (const HeldBank& bank : heldBanks(input.contents)) {
        out << "bank " << bank.pick << " of the patch (--pick " << bank.pick << ")\n";
        patchVoiceTable(out, bank.voices, bank.pick);
    }
    out << "  talvex: takes dumps, not a patch; the banks as dumps: " << extractCommand(input) << "\n";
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
