#include "fb01/sysex_file.h"

#include <algorithm>
#include <cstring>

#include "fb01/dump_layout.h"

namespace talvex::fb01 {
namespace {

constexpr char kMidiHeader[] = "MThd";
constexpr char kMidiTrack[] = "MTrk";
constexpr std::size_t kChunkTagSize = 4;
constexpr std::size_t kChunkHeaderSize = kChunkTagSize + 4;
constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kPatchType = 9;  // an SCI patch resource, with or without bit 7

bool hasTag(ByteView file, std::size_t at, const char* tag) {
    return file.size >= at + kChunkTagSize && std::memcmp(file.data + at, tag, kChunkTagSize) == 0;
}

// Reads events of one MTrk chunk; false where they run past its end.
class TrackReader {
public:
    TrackReader(ByteView track, std::size_t offset) : track_(track), offset_(offset) {}

    bool readAll(std::vector<SysexMessage>& found) {
        std::uint8_t status = 0;
        while (at_ < track_.size) {
            std::size_t ignored;
            if (!readNumber(ignored) || at_ >= track_.size) return false;  // delta time
            const std::size_t eventStart = at_;
            std::uint8_t byte = track_[at_];
            if (byte & 0x80) {
                ++at_;
                status = byte;
            } else if (status == 0 || status >= 0xF0) {
                return false;  // running status only follows a channel message
            }
            if (status == kSysexStart || status == kSysexEnd) {
                std::size_t length;
                if (!readNumber(length) || length > track_.size - at_) return false;
                const ByteView data = track_.sub(at_, length);
                at_ += length;
                if (status == kSysexStart) {
                    found.push_back({offset_ + eventStart, Bytes{kSysexStart}});
                    pending_ = true;
                }
                if (pending_) {
                    Bytes& message = found.back().bytes;
                    message.insert(message.end(), data.begin(), data.end());
                    pending_ = !(length > 0 && data[length - 1] == kSysexEnd);
                }
                status = 0;
            } else if (status == kMeta) {
                std::size_t length;
                if (at_ >= track_.size) return false;
                ++at_;  // meta type
                if (!readNumber(length) || length > track_.size - at_) return false;
                at_ += length;
                status = 0;
            } else if (status >= 0xF0) {
                return false;  // no other system message belongs in a file
            } else {
                const std::size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;  // Cx and Dx take one
                if (dataBytes > track_.size - at_) return false;
                at_ += dataBytes;
            }
        }
        return true;
    }

private:
    // A variable-length number: 7 bits a byte, high first, at most 4 bytes.
    bool readNumber(std::size_t& value) {
        value = 0;
        for (int i = 0; i < 4 && at_ < track_.size; ++i) {
            const std::uint8_t byte = track_[at_++];
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80)) return true;
        }
        return false;
    }

    ByteView track_;
    std::size_t offset_;
    std::size_t at_ = 0;
    bool pending_ = false;  // a message waits for its F7 continuation
};

std::size_t bigEndian32(ByteView file, std::size_t at) {
    return static_cast<std::size_t>(file[at]) << 24 | static_cast<std::size_t>(file[at + 1]) << 16 |
           static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
}

}  // namespace

FileKind fileKind(ByteView file) {
    if (file.size == 0) return FileKind::unknown;
    if (hasTag(file, 0, kMidiHeader)) return FileKind::midiFile;
    if (file[0] == kSysexStart) return FileKind::sysex;
    if ((file[0] & 0x7F) == kPatchType) return FileKind::patch;
    if (std::find(file.begin(), file.end(), kSysexStart) != file.end()) return FileKind::sysex;
    return FileKind::unknown;
}

std::vector<SysexMessage> rawSysexMessages(ByteView file) {
    std::vector<SysexMessage> found;
    const std::uint8_t* at = std::find(file.begin(), file.end(), kSysexStart);
    while (at != file.end()) {
        const std::uint8_t* end = at + 1;
        while (end != file.end() && *end != kSysexEnd && *end != kSysexStart) ++end;
        if (end != file.end() && *end == kSysexEnd) ++end;
        found.push_back({static_cast<std::size_t>(at - file.begin()), Bytes(at, end)});
        at = std::find(end, file.end(), kSysexStart);
    }
    return found;
}

Result<std::vector<SysexMessage>> midiFileSysexMessages(ByteView file) {
    std::vector<SysexMessage> found;
    std::size_t at = 0;
    while (at < file.size) {
        if (file.size - at < kChunkHeaderSize) return Fault::badMidiFile;
        const std::size_t length = bigEndian32(file, at + kChunkTagSize);
        const std::size_t body = at + kChunkHeaderSize;
        if (length > file.size - body) return Fault::badMidiFile;
        if (hasTag(file, at, kMidiTrack) && !TrackReader(file.sub(body, length), body).readAll(found))
            return Fault::badMidiFile;
        at = body + length;
    }
    return found;
}

}  // namespace talvex::fb01
