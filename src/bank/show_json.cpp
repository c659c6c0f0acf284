/*
 * Builds the JSON object that describes one file already read. showJson sets the fields common to
 * all files, then hands over to patchJson for a patch or to messagesJson for anything else. Both
 * lead through voicesJson to voiceJson for the voices of a bank, while a single voice dump goes to
 * voiceJson directly. The objects are ordered_json, so keys appear in the order they are inserted
 * here, and moving a line moves its key in the output.
 */
#include "facts/describe.h"
#include "bank/show.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

using Json = nlohmann::ordered_json;

// The bytes as numbers, for names that escaping would hide from a script.
Json byteArray(const std::string& bytes) {
    // Starting from an explicit array makes an empty name come out as [] and not null. The cast
    // below keeps high bytes positive: 0xE9 gives 233, where a signed char would give -23.
    Json array = Json::array();
    for (const char c : bytes) array.push_back(static_cast<std::uint8_t>(c));
    return array;
}

// The name is given twice: escaped for reading, and as byte numbers for a script that needs it
// exactly.
Json voiceJson(const fb01::Voice& voice) {
    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
    return {
        {"name", escaped(s.name)},
        {"nameBytes", byteArray(s.name)},
        {"algorithm", s.algorithm},
        {"feedback", s.feedback},
        {"transpose", s.transpose},
        {"operators", s.operatorsOn},
        {"userCode", s.userCode},
        {"lfoSpeed", s.lfoSpeed},
        {"lfoLoad", s.lfoLoad},
        {"lfoSync", s.lfoSync},
        {"lfoWave", s.lfoWave},
        {"amplitudeModulationDepth", s.amplitudeModulationDepth},
        {"pitchModulationDepth", s.pitchModulationDepth},
        {"amplitudeModulationSensitivity", s.amplitudeModulationSensitivity},
        {"pitchModulationSensitivity", s.pitchModulationSensitivity},
        {"leftOut", s.leftOut},
        {"rightOut", s.rightOut},
        {"mono", s.mono},
        {"portamentoTime", s.portamentoTime},
        {"pitchBendRange", s.pitchBendRange},
    };
}

// Each voice with its slot and the programs it becomes; a patch's bank
// plays at the programs of its place only.
Json voicesJson(const fb01::Bank& bank, std::optional<std::size_t> place) {
    Json voices = Json::array();
    for (std::size_t k = 0; k < bank.size(); ++k) {
        Json voice = {{"slot", k + 1}};
        // Slots count from 1 and programs from 0. The third voice (k = 2) is slot 3; in place 1 of
        // a patch it is program kVoicesPerBank + 2, while in a dump it is listed as 2 for
        // bankfile1 and kVoicesPerBank + 2 for bankfile2.
        if (place)
            voice["program"] = *place * fb01::kVoicesPerBank + k;
        else
            voice["programs"] = {{"bankfile1", k}, {"bankfile2", k + fb01::kVoicesPerBank}};
        // Merged in after the slot and programs, so that those lead each object.
        voice.update(voiceJson(bank[k]));
        voices.push_back(voice);
    }
    return voices;
}

// The first two values are true when the package is good, the third when something was found in
// it.
Json packageJson(const fb01::PackageCheck& check) {
    return {{"countBytesHold", check.countOk}, {"checksumHolds", check.checksumOk}, {"highBitsSet", check.highBitsSet}};
}

// Needs a bank that came from a message, since the pointer is followed untested; the banks of a
// patch go through patchJson.
Json bankDumpJson(const InputFile& input, const HeldBank& bank, std::size_t bankCount) {
    const fb01::BankDump& dump = *bank.message->bank;
    Json json = {
        {"form", dump.form == fb01::DumpForm::standard ? "standard" : "older"},
        {"pick", bank.pick},
        {"banksInFile", bankCount},
        {"systemChannel", dump.systemChannel},
    };
    // Both keys are present in either form, as null when the dump has no bank byte, so a script
    // need not test for them.
    json["bank"] = dump.bank ? Json(*dump.bank) : Json(nullptr);
    json["bankKind"] = dump.bank ? Json(bankKindText(*dump.bank)) : Json(nullptr);
    const std::string name = fb01::bankName(dump.nameData);
    json["name"] = escaped(name);
    json["nameBytes"] = byteArray(name);
    json["nameData"] = dump.nameData;
    json["badPackages"] = badPackages(dump);
    json["highBits"] = packagesWithHighBits(dump);
    json["endsWithF7"] = dump.endsWithF7;
    // A dump may be used as either bankfile, so no place is passed and each voice lists both
    // programs.
    json["voices"] = voicesJson(dump.voices, std::nullopt);
    const TalvexFit fit = talvexFit(input, bank, bankCount);
    Json talvex = {{"bankfile1", fit.takes[0]}, {"bankfile2", fit.takes[1]}};
    // An explicit object, so that a dump both places take shows {} here. Otherwise only the places
    // that refuse it get an entry.
    Json fixes = Json::object();
    for (int place = 0; place < 2; ++place)
        if (!fit.takes[place]) fixes[place == 0 ? "bankfile1" : "bankfile2"] = fit.fix[place];
    talvex["fixes"] = fixes;
    json["talvex"] = talvex;
    return json;
}

Json messagesJson(const InputFile& input) {
    const std::vector<HeldBank> banks = heldBanks(input.contents);
    // Moves on only at a bank dump, which pairs each one with its entry in `banks`. This relies on
    // heldBanks keeping the order of the messages, with one entry for each bank dump.
    std::size_t bankIndex = 0;
    Json messages = Json::array();
    for (const HeldMessage& held : input.contents.messages) {
        Json json = {{"offset", held.message.offset}, {"size", held.message.bytes.size()}};
        switch (held.kind) {
        case MessageKind::bankDump:
            json["kind"] = "bankDump";
            json.update(bankDumpJson(input, banks[bankIndex++], banks.size()));
            break;
        case MessageKind::voiceDump:
            json["kind"] = "voiceDump";
            json["systemChannel"] = held.voice->systemChannel;
            // The instrument is stored from 0 and shown from 1, as in the text listing.
            json["instrument"] = held.voice->instrument + 1;
            json["package"] = packageJson(held.voice->package);
            json["endsWithF7"] = held.voice->endsWithF7;
            json["voice"] = voiceJson(held.voice->voice);
            break;
        case MessageKind::wrongLength:
            json["kind"] = "wrongLength";
            json["expectedSize"] = held.expectedSize;
            json["startsWith"] = hexBytes(ByteView(held.message.bytes).sub(0, 8));
            break;
        case MessageKind::other:
            json["kind"] = "other";
            json["startsWith"] = hexBytes(ByteView(held.message.bytes).sub(0, 8));
            break;
        }
        messages.push_back(json);
    }
    return messages;
}

Json patchJson(const InputFile& input) {
    const patch::Patch& p = *input.contents.patch;
    // For a patch the pick is also the place, so passing it on gives each voice a single program.
    Json banks = Json::array();
    for (const HeldBank& bank : heldBanks(input.contents))
        banks.push_back({{"place", bank.pick}, {"pick", bank.pick}, {"voices", voicesJson(bank.voices, bank.pick)}});
    // A patch is not taken as a bankfile as it stands, so both answers are fixed at false and the
    // command that extracts its banks is given beside them.
    return {
        {"typeByte", p.typeByte},
        {"headerSize", p.headerSize},
        {"banks", banks},
        {"talvex", {{"bankfile1", false}, {"bankfile2", false}, {"extract", extractCommand(input)}}},
    };
}

}  // namespace

Json showJson(const InputFile& input) {
    const fb01::FileKind kind = input.contents.kind;
    Json json = {
        {"file", input.path},
        {"size", input.bytes.size()},
        {"kind", kind == fb01::FileKind::patch ? "patch" : kind == fb01::FileKind::midiFile ? "midiFile" : "sysex"},
    };
    if (input.contents.patch)
        json["patch"] = patchJson(input);
    else
        json["messages"] = messagesJson(input);
    return json;
}

}  // namespace talvex::bank
