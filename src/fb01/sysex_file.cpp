/*
 * Finds System Exclusive messages by two routes. The raw route scans for start and end bytes; the
 * MIDI route walks the chunks by their lengths and gives each track a new TrackReader, so neither
 * running status nor a half-joined message passes into the next track. Both hand messages to a
 * callback as they are found, and the vector versions pass a callback that copies them into a
 * list.
 */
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

bool hasTag(ByteView file, std::size_t at, const char* tag) {
    return file.size >= at + kChunkTagSize && std::memcmp(file.data + at, tag, kChunkTagSize) == 0;
}

// Reads events of one MTrk chunk; the fault where they are not whole.
class TrackReader {
public:
    TrackReader(ByteView track, std::size_t offset, const TakeMessage& take)
        : track_(track), offset_(offset), take_(take) {}

    std::optional<Fault> readAll() {
        std::uint8_t running = 0;  // the last channel status
        while (at_ < track_.size) {
            std::size_t ignored;
            if (!readNumber(ignored) || at_ >= track_.size) return Fault::midiEventPastTrack;  // delta time
            const std::size_t eventStart = at_;
            std::uint8_t status = track_[at_];
            if (status & 0x80) {
                ++at_;
            } else if (running == 0) {
                return Fault::midiNoStatus;
            } else {
                // at_ stays where it is, because this byte is already the event's first data byte.
                // In 00 90 3C 40 00 3C 00 the second 3C is read under status 90.
                status = running;
            }
            if (status == kSysexStart || status == kSysexEnd) {
                std::size_t length;
                // at_ never passes track_.size, so the subtraction cannot wrap around.
                if (!readNumber(length) || length > track_.size - at_) return Fault::midiEventPastTrack;
                const ByteView data = track_.sub(at_, length);
                at_ += length;
                if (status == kSysexStart) {
                    // A message still waiting for its end is handed on unfinished before the new
                    // one replaces it.
                    flush();
                    pending_ = Bytes{kSysexStart};
                    // The offset is that of the F0 in the file; the length bytes after it are not
                    // part of the joined message.
                    pendingOffset_ = offset_ + eventStart;
                }
                // An F7 event with no message waiting is skipped, since it continues nothing.
                if (pending_) {
                    pending_->insert(pending_->end(), data.begin(), data.end());
                    // An empty event has no last byte to look at and leaves the message waiting.
                    if (length > 0 && data[length - 1] == kSysexEnd) flush();
                }
            } else if (status == kMeta) {
                std::size_t length;
                if (at_ >= track_.size) return Fault::midiEventPastTrack;
                ++at_;  // meta type
                if (!readNumber(length) || length > track_.size - at_) return Fault::midiEventPastTrack;
                at_ += length;
            } else if (status >= 0xF0) {
                return Fault::midiSystemMessage;
            } else {
                running = status;
                const std::size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;  // Cx and Dx take one
                if (dataBytes > track_.size - at_) return Fault::midiEventPastTrack;
                at_ += dataBytes;
            }
        }
        // A message that never got its F7 is still handed on at the end of the track; the returns
        // with a fault above drop it.
        flush();
        return std::nullopt;
    }

private:
    // A variable-length number: 7 bits a byte, high first, at most 4 bytes.
    bool readNumber(std::size_t& value) {
        // 81 00 gives 1 << 7 | 0 = 128. The result is false if the track ends inside the number or
        // the fourth byte still has bit 7 set.
        value = 0;
        for (int i = 0; i < 4 && at_ < track_.size; ++i) {
            const std::uint8_t byte = track_[at_++];
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80)) return true;
        }
        return false;
    }

    // Hands on the message being joined, whole or as far as it came.
    void flush() {
        if (pending_) take_(pendingOffset_, *pending_);
        pending_.reset();
    }

    ByteView track_;
    std::size_t offset_;
    const TakeMessage& take_;
    std::size_t at_ = 0;
    std::optional<Bytes> pending_;  // a message that waits for its F7 continuation
    std::size_t pendingOffset_ = 0;
};

std::size_t bigEndian32(ByteView file, std::size_t at) {
    // Each high byte is widened before its shift, as a byte promoted to int could be shifted into
    // the sign bit.
    return static_cast<std::size_t>(file[at]) << 24 | static_cast<std::size_t>(file[at + 1]) << 16 |
           static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
}

}  // namespace

bool isMidiFile(ByteView file) { return hasTag(file, 0, kMidiHeader); }

void forEachRawSysexMessage(ByteView file, const TakeMessage& take) {
    const std::uint8_t* at = std::find(file.begin(), file.end(), kSysexStart);
    while (at != file.end()) {
        // The search starts after the F0, so a second F0 ends this message and begins the next: F0
        // 43 F0 01 F7 gives F0 43 at 0 and F0 01 F7 at 2.
        const std::uint8_t* end = at + 1;
        while (end != file.end() && *end != kSysexEnd && *end != kSysexStart) ++end;
        if (end != file.end() && *end == kSysexEnd) ++end;
        take(static_cast<std::size_t>(at - file.begin()), ByteView(at, static_cast<std::size_t>(end - at)));
        at = std::find(end, file.end(), kSysexStart);
    }
}

std::vector<SysexMessage> rawSysexMessages(ByteView file) {
    std::vector<SysexMessage> found;
    forEachRawSysexMessage(file, [&](std::size_t offset, ByteView m) {
        found.push_back({offset, Bytes(m.begin(), m.end())});
    });
    return found;
}

std::optional<Fault> forEachMidiFileSysexMessage(ByteView file, const TakeMessage& take) {
    std::size_t at = 0;
    while (at < file.size) {
        // The first test keeps the length read inside the file and the second subtraction from
        // wrapping.
        const bool whole = file.size - at >= kChunkHeaderSize &&
                           bigEndian32(file, at + kChunkTagSize) <= file.size - at - kChunkHeaderSize;
        if (!whole) {
            // At 0 the header chunk itself is incomplete, which is reported as the same fault as a
            // cut track.
            if (at == 0 || hasTag(file, at, kMidiTrack)) return Fault::midiTrackCutShort;
            break;  // bytes after the last whole chunk
        }
        const std::size_t length = bigEndian32(file, at + kChunkTagSize);
        const std::size_t body = at + kChunkHeaderSize;
        // Chunks with another tag, the header included, are stepped over by their length.
        if (hasTag(file, at, kMidiTrack))
            if (const auto fault = TrackReader(file.sub(body, length), body, take).readAll()) return fault;
        at = body + length;
    }
    return std::nullopt;
}

Result<std::vector<SysexMessage>> midiFileSysexMessages(ByteView file) {
    std::vector<SysexMessage> found;
    const auto fault = forEachMidiFileSysexMessage(file, [&](std::size_t offset, ByteView m) {
        found.push_back({offset, Bytes(m.begin(), m.end())});
    });
    // The messages found before the fault are dropped here, while a caller of the callback version
    // has already received them.
    if (fault) return *fault;
    return found;
}

}  // namespace talvex::fb01
