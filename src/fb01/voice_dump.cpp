/*
 * Tells a foreign message from a dump of the wrong length by testing the header first; a bad
 * count, checksum or last byte is only recorded, and the voice is still returned.
 */
#include "fb01/voice_dump.h"

#include "fb01/dump_layout.h"

namespace talvex::fb01 {

Result<VoiceDump> parseVoiceDump(ByteView m) {
    const bool header = m.size >= kStandardHeaderSize && m[0] == kSysexStart && m[1] == kYamaha && m[2] == kFb01 &&
                        (m[4] & ~0x07) == kVoiceDumpBase && m[5] == kDumpByte5 && m[6] == 0x00;
    if (!header) return Fault::notAnFb01Dump;
    // The exact length is settled before readPackage, which does not check bounds itself.
    if (m.size != kVoiceDumpSize) return Fault::wrongDumpLength;
    VoiceDump dump;
    dump.systemChannel = m[3];
    dump.instrument = m[4] - kVoiceDumpBase;
    dump.package = readPackage(m.sub(kStandardHeaderSize), dump.voice.data(), kVoiceSize);
    dump.endsWithF7 = m[m.size - 1] == kSysexEnd;
    return dump;
}

}  // namespace talvex::fb01
