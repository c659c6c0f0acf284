// The FB-01 single voice dump (layout in dump_layout.h) as a value.
#pragma once

#include <cstdint>

#include "fb01/bytes.h"
#include "fb01/fault.h"
#include "fb01/package.h"
#include "fb01/voice.h"

namespace talvex::fb01 {

struct VoiceDump {
    std::uint8_t systemChannel = 0;
    int instrument = 0;  // 0-7: the instrument whose voice was sent
    Voice voice{};
    PackageCheck package;
    bool endsWithF7 = true;
};

// Reads one System Exclusive message as a single voice dump.
Result<VoiceDump> parseVoiceDump(ByteView message);

}  // namespace talvex::fb01
