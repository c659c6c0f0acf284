/*
 * Builds one JSON document with an entry for each file, either its facts or the error that refused
 * it. The constructor leaves the outer object and its "files" array open, add and addRefused
 * append entries, and text closes a copy. Within an entry the control goes to the patch or the
 * message branch, and both come down to the same voice and mark writers. These helpers write into
 * an object their caller has opened, so the order of calls is the order of members. One
 * ListingVoices is handed through all voices of a file to give their references and marks.
 */
#include "facts/document.h"

#include "facts/listing_voices.h"

namespace talvex::facts {
namespace {

// These strings are values in the output, so changing one changes what a reader of the JSON has to
// match.
const char* kindName(FileKind kind) {
    switch (kind) {
    case FileKind::sysex: return "sysex";
    case FileKind::midiFile: return "midiFile";
    case FileKind::patch: return "patch";
    case FileKind::unknown: break;
    }
    return "unknown";
}

const char* messageKindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::bankDump: return "bankDump";
    case MessageKind::voiceDump: return "voiceDump";
    case MessageKind::wrongLength: return "wrongLength";
    case MessageKind::cutBankDump: return "cutBankDump";
    case MessageKind::configuration: return "configuration";
    case MessageKind::otherFb01: return "otherFb01";
    case MessageKind::other: return "other";
    }
    return "other";
}

// The name escaped, and its bytes where escaping hides them.
void nameMembers(JsonWriter& json, const std::string& name) {
    const std::string shown = escaped(name);
    json.member("name", shown);
    // nameBytes appears only when escaping changed something; without it, a reader can take "name"
    // as the exact name.
    if (shown != name)
        json.key("nameBytes").bytes(ByteView(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
}

void markMembers(JsonWriter& json, const VoiceMark& mark) {
    json.member("empty", mark.empty);
    // The key is written for every voice, with null where no earlier voice sounds the same, so
    // readers need not test for its presence.
    json.key("sameSoundAs");
    if (mark.sameAs.empty())
        json.null();
    else
        json.value(mark.sameAs);
}

void voiceMembers(JsonWriter& json, const fb01::Voice& voice) {
    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
    nameMembers(json, s.name);
    json.member("algorithm", s.algorithm).member("feedback", s.feedback).member("transpose", s.transpose);
    // Booleans in operator order, where index 0 is operator 1.
    json.key("operators").beginArray();
    for (const bool on : s.operatorsOn) json.value(on);
    json.endArray();
    json.member("pitchBendRange", s.pitchBendRange);
}

// Each voice with its slot, the programs it becomes and its mark; a patch's
// bank plays at the programs of its place only.
void voicesMembers(JsonWriter& json, const HeldBank& bank, bool ofPatch, ListingVoices& voices) {
    json.key("voices").beginArray();
    for (std::size_t k = 0; k < bank.voices.size(); ++k) {
        // Used for a patch only, where pick is the bank's place: index 2 of bank 1 is program 1 *
        // 48 + 2 = 50.
        const std::size_t program = bank.pick * fb01::kVoicesPerBank + k;
        // Asked once for each voice, in slot order. A mark speaks of the voices before it, so keep
        // the walk through the file in that order.
        const NamedVoice named = ofPatch ? voices.ofProgram(program, bank.voices[k])
                                         : voices.ofMessage(*bank.message, k + 1, bank.voices[k]);
        json.beginObject().member("reference", named.reference).member("slot", k + 1);
        if (ofPatch) {
            json.member("program", program);
        } else {
            // A dump can be loaded in either place, so both programs are given, counted from 0:
            // slot 5 is program 4 as bankfile1 and 52 as bankfile2.
            json.key("programs").beginObject().member("bankfile1", k).member("bankfile2", k + fb01::kVoicesPerBank);
            json.endObject();
        }
        voiceMembers(json, bank.voices[k]);
        markMembers(json, named.mark);
        json.endObject();
    }
    json.endArray();
}

// Writes a bare value, so the caller must have written the key just before. An empty list comes
// out as an empty array, not null.
void stringArray(JsonWriter& json, const std::vector<std::string>& texts) {
    json.beginArray();
    for (const std::string& text : texts) json.value(text);
    json.endArray();
}

void packageMembers(JsonWriter& json, const fb01::PackageCheck& check) {
    json.member("countBytesHold", check.countOk).member("checksumHolds", check.checksumOk);
    json.member("highBitsSet", check.highBitsSet);
}

void bankDumpMembers(JsonWriter& json, const InputFile& input, const HeldBank& bank, std::size_t bankCount, Shell shell,
                     ListingVoices& voices) {
    const fb01::BankDump& dump = *bank.message->bank;
    json.member("form", dump.form == fb01::DumpForm::standard ? "standard" : "older");
    json.member("formText", formText(dump.form));
    json.member("pick", bank.pick).member("banksInFile", bankCount).member("systemChannel", dump.systemChannel);
    // The older form carries no bank number. Its entry still has all three keys, with null for the
    // first two, so both forms read alike.
    if (dump.bank)
        json.member("bank", *dump.bank)
            .member("bankKind", bankKindText(*dump.bank))
            .member("bankText", bankByteText(*dump.bank));
    else
        json.key("bank").null().key("bankKind").null().member("bankText", "none in this form");
    nameMembers(json, fb01::bankName(dump.nameData));
    json.key("nameData").bytes(dump.nameData);
    json.key("badPackages");
    stringArray(json, badPackages(dump));
    json.key("highBits");
    stringArray(json, packagesWithHighBits(dump));
    json.member("packagesText", packagesText(dump));
    json.member("endsWithF7", dump.endsWithF7);
    json.key("warnings");
    stringArray(json, dumpWarnings(dump));
    voicesMembers(json, bank, false, voices);
    const TalvexFit fit = talvexFit(input, bank, bankCount, shell);
    json.key("talvex").beginObject().member("bankfile1", fit.takes[0]).member("bankfile2", fit.takes[1]);
    json.key("reasons").beginObject();
    // A place that is taken has no key under "reasons", so the object is empty when the dump fits
    // both.
    for (int place = 0; place < 2; ++place)
        if (!fit.takes[place]) json.member(place == 0 ? "bankfile1" : "bankfile2", fit.reason[place]);
    json.endObject().key("fixes").beginObject();
    // A place with a reason but no fix is one whose command could not be quoted for the shell.
    for (int place = 0; place < 2; ++place)
        if (!fit.takes[place] && fit.fix[place]) json.member(place == 0 ? "bankfile1" : "bankfile2", *fit.fix[place]);
    json.endObject().member("text", talvexFitText(fit)).endObject();
}

void cutBankMembers(JsonWriter& json, const HeldMessage& held, ListingVoices& voices) {
    const fb01::CutBankDump& cut = *held.cutBank;
    json.member("form", cut.form == fb01::DumpForm::standard ? "standard" : "older");
    json.member("systemChannel", cut.systemChannel);
    json.key("bank");
    // Null where the dump gave no bank number.
    if (cut.bank)
        json.value(*cut.bank);
    else
        json.null();
    json.member("wholeVoices", cut.wholeVoices);
    json.key("intactVoices").beginArray();
    for (const fb01::IntactVoice& voice : cut.intactVoices) {
        // The slot is the voice's own number and not its position in this list, so a voice that is
        // left out shows as a gap in the numbers.
        const NamedVoice named = voices.ofMessage(held, voice.number, voice.voice);
        json.beginObject().member("reference", named.reference).member("slot", voice.number);
        voiceMembers(json, voice.voice);
        markMembers(json, named.mark);
        json.endObject();
    }
    json.endArray();
}

void messagesMembers(JsonWriter& json, const InputFile& input, Shell shell, ListingVoices& voices) {
    const std::vector<HeldBank> banks = heldBanks(input.contents);
    // Steps through `banks` in parallel with the messages: each bankDump message takes the next
    // one. This holds as long as heldBanks gives one bank for each such message, in the same
    // order.
    std::size_t bankIndex = 0;
    json.member("messageCount", input.contents.messageCount);
    // messageCount may exceed the messages kept: 10 counted and 8 kept gives 2 unlisted.
    json.member("unlistedMessages", input.contents.messageCount - input.contents.messages.size());
    json.key("messages").beginArray();
    for (const HeldMessage& held : input.contents.messages) {
        json.beginObject().member("number", held.number).member("offset", held.message.offset);
        json.member("size", held.message.bytes.size()).member("kind", messageKindName(held.kind));
        json.member("text", messageText(held));
        switch (held.kind) {
        case MessageKind::bankDump:
            bankDumpMembers(json, input, banks[bankIndex++], banks.size(), shell, voices);
            break;
        case MessageKind::voiceDump: {
            // The instrument is stored from 0 and shown from 1.
            json.member("systemChannel", held.voice->systemChannel).member("instrument", held.voice->instrument + 1);
            json.key("package").beginObject();
            packageMembers(json, held.voice->package);
            json.endObject().member("endsWithF7", held.voice->endsWithF7);
            json.key("warnings");
            stringArray(json, dumpWarnings(*held.voice));
            // A single voice dump holds one voice, so it is asked for as voice 1 and needs no slot
            // member.
            const NamedVoice named = voices.ofMessage(held, 1, held.voice->voice);
            json.key("voice").beginObject().member("reference", named.reference);
            voiceMembers(json, held.voice->voice);
            markMembers(json, named.mark);
            json.endObject();
            break;
        }
        case MessageKind::cutBankDump:
            json.member("expectedSize", held.expectedSize);
            cutBankMembers(json, held, voices);
            // The same first eight bytes that firstBytes shows, but as hex alone, without the
            // ASCII beside it.
            json.member("startsWith", hexBytes(ByteView(held.message.bytes).sub(0, 8)));
            break;
        case MessageKind::wrongLength:
            json.member("expectedSize", held.expectedSize);
            json.member("startsWith", hexBytes(ByteView(held.message.bytes).sub(0, 8)));
            break;
        case MessageKind::configuration:
        case MessageKind::otherFb01:
        case MessageKind::other: json.member("startsWith", hexBytes(ByteView(held.message.bytes).sub(0, 8))); break;
        }
        json.endObject();
    }
    json.endArray();
}

void patchMembers(JsonWriter& json, const InputFile& input, Shell shell, ListingVoices& voices) {
    const patch::Patch& p = *input.contents.patch;
    json.key("patch").beginObject();
    json.member("typeByte", p.typeByte).member("headerSize", p.headerSize).member("headerText", patchHeaderText(input));
    json.member("unusualHeader", p.headerSize != patch::kHeaderSize);
    json.member("secondBankCut", p.secondBankCut).member("banksText", patchBanksText(p));
    json.member("ignoredBytes", ignoredPatchBytes(input));
    const std::vector<HeldBank> banks = heldBanks(input.contents);
    json.key("banks").beginArray();
    for (const HeldBank& bank : banks) {
        // Both members hold the same number here; "pick" is repeated so that a patch's bank can be
        // chosen by the same key as a bank dump.
        json.beginObject().member("place", bank.pick).member("pick", bank.pick);
        voicesMembers(json, bank, true, voices);
        json.endObject();
    }
    json.endArray();
    const std::optional<std::string> extract = extractCommand(input, shell);
    // Fixed at false, since a patch is not a bank dump and can be neither bankfile as it stands.
    // The extract command stands in for the fixes of a dump, and is null where a name cannot be
    // quoted.
    json.key("talvex").beginObject().member("bankfile1", false).member("bankfile2", false).key("extract");
    if (extract)
        json.value(*extract);
    else
        json.null();
    json.endObject().endObject();
}

}  // namespace

// Leaves the object and the array open for the entries to come; text supplies the two closing
// calls.
FactsDocument::FactsDocument(Shell shell) : shell_(shell) { json_.beginObject().key("files").beginArray(); }

void FactsDocument::fileName(const std::string& path) {
    json_.member("file", path);
    // Bytes that are not UTF-8 have no exact form in a JSON string, so the raw ones are added to
    // let a reader tell the true name.
    if (!isUtf8(path))
        json_.key("fileBytes").bytes(ByteView(reinterpret_cast<const std::uint8_t*>(path.data()), path.size()));
}

void FactsDocument::add(const InputFile& input) {
    json_.beginObject();
    fileName(input.path);
    json_.member("size", input.bytes.size()).member("kind", kindName(input.contents.kind));
    // Made anew for each file, so a voice is not marked as the same sound as one in another file.
    ListingVoices voices(input.path, input.contents);
    // Everything but a patch takes the message branch; a file with no messages gets a count of 0
    // and an empty array.
    if (input.contents.patch)
        patchMembers(json_, input, shell_, voices);
    else
        messagesMembers(json_, input, shell_, voices);
    json_.endObject();
}

// Such an entry has "error" and neither size nor kind, which is how a reader tells it from a file
// that was read.
void FactsDocument::addRefused(const std::string& path, const std::string& error) {
    json_.beginObject();
    fileName(path);
    json_.member("error", error).endObject();
}

std::string FactsDocument::text() {
    // Closes a copy, so json_ stays open: text can be called after one add, then again after the
    // next, and gives a complete document both times.
    JsonWriter done = json_;
    done.endArray().endObject();
    return done.text() + "\n";
}

}  // namespace talvex::facts
