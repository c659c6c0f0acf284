/*
 * Builds one JSON object about a file's bytes by joining strings by hand, from small helpers that
 * each return a complete value. The kind is settled first: a patch goes to patchJson, while other
 * kinds are read into messages that messageJson writes out one by one. No state is kept between
 * calls. Names go through fb01::escaped and then quoted, an order that keeps the result valid
 * JSON.
 */
#include "file_facts.h"

#include <cstdint>

#include "fb01/printable.h"
#include "fb01/voice.h"
#include "facts/file_contents.h"
#include "patch/patch.h"

namespace talvex::web {

using namespace talvex::facts;
namespace {

// Applies both to the whole file and to a message that is neither a bank nor a voice dump.
constexpr std::size_t kFirstBytesShown = 8;

// A JSON string of ASCII text (escaped leaves nothing else).
std::string quoted(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        // A backslash already in the text is doubled, so the reader gets the same characters back
        // instead of a JSON escape: a\b is written as "a\\b".
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    return json + "\"";
}

const char* kindName(fb01::FileKind kind) {
    switch (kind) {
    case fb01::FileKind::sysex: return "sysex";
    case fb01::FileKind::midiFile: return "midiFile";
    case fb01::FileKind::patch: return "patch";
    case fb01::FileKind::unknown: break;
    }
    // Reached for unknown and for a value outside the enum. With no default label, a compiler can
    // warn when a new kind lacks a case.
    return "unknown";
}

std::string boolean(bool value) { return value ? "true" : "false"; }

std::string firstBytes(ByteView file) { return quoted(fb01::hexBytes(file.sub(0, kFirstBytesShown))); }

std::string voiceJson(const fb01::Voice& voice) {
    const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
    return "{\"name\":" + quoted(fb01::escaped(s.name)) + ",\"algorithm\":" + std::to_string(s.algorithm) +
           ",\"feedback\":" + std::to_string(s.feedback) + ",\"transpose\":" + std::to_string(s.transpose) + "}";
}

std::string voicesJson(const fb01::Bank& voices) {
    std::string json = "[";
    // A size of 1 means only the opening bracket is there, so the first voice gets no comma; an
    // empty bank gives [].
    for (const fb01::Voice& voice : voices) json += (json.size() > 1 ? "," : "") + voiceJson(voice);
    return json + "]";
}

std::string packageJson(const fb01::PackageCheck& check) {
    return "{\"countOk\":" + boolean(check.countOk) + ",\"checksumOk\":" + boolean(check.checksumOk) +
           ",\"highBitsSet\":" + boolean(check.highBitsSet) + "}";
}

std::string bankJson(const fb01::BankDump& dump) {
    std::string json = "{\"form\":";
    json += dump.form == fb01::DumpForm::standard ? "\"standard\"" : "\"older\"";
    json += ",\"channel\":" + std::to_string(dump.systemChannel);
    // Without a bank byte this is a bare null, which the page can tell apart from bank 0.
    json += ",\"bank\":" + (dump.bank ? std::to_string(*dump.bank) : "null");
    json += ",\"name\":" + quoted(fb01::escaped(fb01::bankName(dump.nameData)));
    json += ",\"packages\":[";
    for (std::size_t i = 0; i < dump.packages.size(); ++i) json += (i ? "," : "") + packageJson(dump.packages[i]);
    json += "],\"endsWithF7\":" + boolean(dump.endsWithF7);
    return json + ",\"voices\":" + voicesJson(dump.voices) + "}";
}

std::string messageJson(const HeldMessage& held) {
    const fb01::SysexMessage& message = held.message;
    std::string json = "{\"offset\":" + std::to_string(message.offset) + ",\"size\":" +
                       std::to_string(message.bytes.size());
    // Each branch closes the object opened above; the voice branch ends with two braces because
    // voiceDump is nested. A bank takes precedence if both are set.
    if (held.bank) return json + ",\"bank\":" + bankJson(*held.bank) + "}";
    if (held.voice) {
        const fb01::VoiceDump& v = *held.voice;
        return json + ",\"voiceDump\":{\"channel\":" + std::to_string(v.systemChannel) +
               ",\"instrument\":" + std::to_string(v.instrument) + ",\"package\":" + packageJson(v.package) +
               ",\"endsWithF7\":" + boolean(v.endsWithF7) + ",\"voice\":" + voiceJson(v.voice) + "}}";
    }
    return json + ",\"first\":" + firstBytes(message.bytes) + "}";
}

std::string patchJson(ByteView file) {
    const auto patch = patch::parsePatch(file);
    // Every fault except notAPatch is reported as patchTooShort, so a new parsePatch fault needs
    // its own branch here.
    if (!patch.ok())
        return patch.fault() == Fault::notAPatch ? "{\"fault\":\"notAPatch\"}" : "{\"fault\":\"patchTooShort\"}";
    std::string json = "{\"typeByte\":" + std::to_string(patch.value().typeByte) +
                       ",\"headerSize\":" + std::to_string(patch.value().headerSize) + ",\"banks\":[";
    for (std::size_t k = 0; k < patch.value().banks.size(); ++k)
        json += (k ? "," : "") + voicesJson(patch.value().banks[k]);
    return json + "]}";
}

}  // namespace

std::string fileFactsJson(ByteView file) {
    const fb01::FileKind kind = fb01::fileKind(file);
    std::string json = "{\"kind\":\"" + std::string(kindName(kind)) + "\",\"size\":" +
                       std::to_string(file.size) + ",\"first\":" + firstBytes(file);
    // Returns before the messages are read, so a patch's JSON has no "messages" key.
    if (kind == fb01::FileKind::patch) return json + ",\"patch\":" + patchJson(file) + "}";
    const Result<FileContents> contents = readFileContents(file);
    if (!contents.ok() && contents.fault() == Fault::badMidiFile) return json + ",\"badMidiFile\":true}";
    json += ",\"messages\":[";
    // Failures other than badMidiFile also arrive here and give an empty list, just like a file
    // without messages; value() is read only after success.
    if (contents.ok())
        for (std::size_t i = 0; i < contents.value().messages.size(); ++i)
            json += (i ? "," : "") + messageJson(contents.value().messages[i]);
    return json + "]}";
}

}  // namespace talvex::web
