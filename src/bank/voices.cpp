// talvex-bank voices: one line per voice of every file given, or found under
// a directory, streamed: all it keeps from file to file is the first
// reference of each sound.

#include <algorithm>
#include <filesystem>

#include "bank/commands.h"
#include "bank/console.h"
#include "bank/input_file.h"
#include "facts/describe.h"
#include "facts/json_writer.h"
#include "facts/voice_list.h"
#include "host/file_name.h"

namespace talvex::bank {

using namespace talvex::facts;
namespace {

namespace fs = std::filesystem;

// The listing as it goes: text lines or the members of one JSON array,
// printed a file at a time.
class Listing {
public:
    explicit Listing(bool json) : json_(json) {
        if (json_) print("{\"voices\": [");
    }

    void add(const std::string& ref, const fb01::Voice& voice) {
        const std::string* same = sounds_.firstOfSound(voice, ref);
        if (!json_) {
            appendVoiceLine(pending_, ref, voice, same);
            return;
        }
        // One object a voice, each on a line of its own (a path need not be
        // UTF-8; the writer keeps JSON text valid).
        const fb01::VoiceSummary s = fb01::summarizeVoice(voice);
        JsonWriter json;
        json.beginObject().member("reference", ref).member("name", escaped(s.name));
        json.member("algorithm", s.algorithm).member("feedback", s.feedback).member("transpose", s.transpose);
        json.key("operators").beginArray();
        for (const bool on : s.operatorsOn) json.value(on);
        json.endArray().member("empty", isEmptyVoice(voice)).key("sameSoundAs");
        if (same)
            json.value(*same);
        else
            json.null();
        json.endObject();
        pending_ += (listed_ == 0 ? "\n  " : ",\n  ") + json.text();
        ++listed_;
    }

    void flush() {
        if (!pending_.empty()) print(pending_);
        pending_.clear();
    }

    void finish(std::size_t passedOver) {
        flush();
        if (json_)
            print(std::string(listed_ == 0 ? "" : "\n") + "], \"passedOver\": " + std::to_string(passedOver) + "}\n");
    }

private:
    bool json_;
    std::size_t listed_ = 0;
    std::string pending_;
    SoundIndex sounds_;
};

struct Walk {
    Listing& listing;
    std::size_t passedOver = 0;
    int status = 0;
};

void warnOfDump(const std::string& path, const FileContents& contents, const HeldMessage& held) {
    if (held.voice) {
        for (const std::string& w : dumpWarnings(*held.voice))
            warn(path, "voice dump at offset " + std::to_string(held.message.offset) + ": " + w);
        return;
    }
    if (!held.bank) return;
    std::size_t bankNumber = 0;
    for (const HeldMessage& m : contents.messages) {
        if (m.bank) ++bankNumber;
        if (&m == &held) break;
    }
    for (const std::string& w : dumpWarnings(*held.bank)) warn(path, messagePlace(held, bankNumber) + ": " + w);
}

// A file named on the command line that holds no voices is refused; one
// found in a directory is passed over and counted.
void listFile(Walk& walk, const std::string& path, bool found) {
    InputFile input;
    std::optional<std::string> refusal = readInputFile(path, input);
    const std::vector<VoiceGroup> groups = refusal ? std::vector<VoiceGroup>{} : voiceGroups(input.contents);
    if (!refusal && groups.empty()) refusal = "holds no voices: no bank dump, single voice dump or patch";
    // A file that cannot be opened or read is a fault wherever it was found.
    const bool unreadable = refusal && refusal->rfind("cannot ", 0) == 0;
    if (refusal && found && !unreadable) {
        ++walk.passedOver;
        return;
    }
    if (refusal) {
        refuse(path, *refusal);
        walk.status = 1;
        return;
    }
    for (const HeldMessage& held : input.contents.messages) warnOfDump(path, input.contents, held);
    forEachVoice(path, groups,
                 [&walk](const std::string& ref, const fb01::Voice& voice) { walk.listing.add(ref, voice); });
    walk.listing.flush();
}

void listDirectory(Walk& walk, const std::string& path) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(host::filePath(path), error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error) {
        refuse(path, "cannot read the directory: " + error.message());
        walk.status = 1;
        return;
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().u8string();
        std::error_code typeError;
        // A link to a directory is not followed: it could lead back up.
        if (entry.is_directory(typeError)) {
            if (!entry.is_symlink(typeError)) listDirectory(walk, name);
        } else {
            listFile(walk, name, true);
        }
    }
}

}  // namespace

int runVoices(const std::vector<std::string>& paths, bool json, bool recursive) {
    Listing listing(json);
    Walk walk{listing};
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::is_directory(fs::status(host::filePath(path), error))) {
            listFile(walk, path, false);
        } else if (recursive) {
            listDirectory(walk, path);
        } else {
            refuse(path, "is a directory; -r lists the files under it");
            walk.status = 1;
        }
    }
    listing.finish(walk.passedOver);
    if (walk.passedOver > 0)
        host::printError("talvex-bank: passed over " + std::to_string(walk.passedOver) +
                         (walk.passedOver == 1 ? " file that holds" : " files that hold") + " no voices\n");
    return walk.status;
}

}  // namespace talvex::bank
