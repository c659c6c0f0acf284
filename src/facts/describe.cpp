#include "facts/describe.h"

#include "convert/check_bank_dump.h"

namespace talvex::facts {
namespace {

bool printable(std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }

std::string packageName(std::size_t package) {
    return package == 0 ? "name" : "voice " + std::to_string(package);
}

// The path with its last extension, if any, replaced by `suffix`.
std::string besidePath(const std::string& path, const std::string& suffix) {
    const std::size_t name = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name + 1);
    return (hasExtension ? path.substr(0, dot) : path) + suffix;
}

}  // namespace

std::string firstBytes(ByteView bytes) {
    constexpr std::size_t kShown = 8;
    const ByteView shown = bytes.sub(0, kShown);
    std::string ascii;
    for (const std::uint8_t byte : shown) ascii += printable(byte) && byte != '"' ? static_cast<char>(byte) : '.';
    return hexBytes(shown) + (bytes.size > kShown ? " ..." : "") + " (\"" + ascii + "\")";
}

std::string formText(fb01::DumpForm form) {
    return form == fb01::DumpForm::standard ? "standard 6363-byte dump" : "older 6360-byte dump";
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
    return std::to_string(bank) + ", invalid (the banks are 0-6)";
}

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

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

std::vector<std::string> dumpWarnings(const fb01::BankDump& dump) {
    std::vector<std::string> warnings;
    const std::vector<std::string> bad = badPackages(dump);
    if (!bad.empty()) warnings.push_back("count bytes or checksums do not hold (" + joined(bad) + "); taken as they are");
    const std::vector<std::string> high = packagesWithHighBits(dump);
    if (!high.empty()) warnings.push_back("data bytes with high bits set (" + joined(high) + "); masked");
    if (!dump.endsWithF7) warnings.push_back("no F7 at the end");
    return warnings;
}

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

std::string signedText(int value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

std::string operatorsText(const fb01::VoiceSummary& voice) {
    std::string text;
    for (std::size_t op = 0; op < voice.operatorsOn.size(); ++op)
        text += voice.operatorsOn[op] ? static_cast<char>('1' + op) : '-';
    return text;
}

std::string shellWord(const std::string& path) {
    const std::string plain =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_@%+=:,./-";
    if (!path.empty() && path.find_first_not_of(plain) == std::string::npos) return path;
    std::string word = "'";
    for (const char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

TalvexFit talvexFit(const InputFile& input, const HeldBank& bank, std::size_t bankCount) {
    TalvexFit fit;
    for (std::uint8_t place = 0; place < 2; ++place) {
        fit.takes[place] = convert::isLoadableDump(input.bytes, input.bytes.size(), place);
        if (fit.takes[place]) continue;
        std::string command = "talvex-bank relabel --bank " + std::to_string(place);
        std::string suffix = "-bank" + std::to_string(place) + ".syx";
        if (bankCount > 1) {
            command += " --pick " + std::to_string(bank.pick);
            suffix = "-" + std::to_string(bank.pick) + suffix;
        }
        fit.fix[place] = command + " " + shellWord(input.path) + " " + shellWord(besidePath(input.path, suffix));
    }
    return fit;
}

std::string talvexFitText(const TalvexFit& fit) {
    std::string text = "talvex:";
    for (int place = 0; place < 2; ++place) {
        text += place == 0 ? " bankfile1 " : "; bankfile2 ";
        text += fit.takes[place] ? "yes" : "no, fix: " + fit.fix[place];
    }
    return text;
}

std::string extractCommand(const InputFile& input) {
    std::string command = "talvex-bank extract " + shellWord(input.path);
    for (std::size_t place = 0; place < input.contents.patch->banks.size(); ++place)
        command += " " + shellWord(besidePath(input.path, "-bank" + std::to_string(place) + ".syx"));
    return command;
}

std::string writtenText(const std::string& path, const Bytes& dump) {
    const fb01::BankDump written = fb01::parseBankDump(dump).value();
    return "wrote " + path + ": bank " + std::to_string(*written.bank) + ", \"" +
           escaped(fb01::bankName(written.nameData)) + "\"\n";
}

}  // namespace talvex::facts
