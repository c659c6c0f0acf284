// talvex's conversion: the voices of two dumps it took, as one patch.
#pragma once

#include "convert/dump_read.h"
#include "fb01/bank_dump.h"
#include "patch/patch.h"

namespace talvex::convert {

// The 48 voices of a dump that checkBankDump took, their data bytes joined
// by packNibbles as the dump parser reads every package.
fb01::Bank readVoiceData(const DumpRead& dump);

// The patch of two dumps that checkBankDump took as banks 0 and 1.
patch::PatchBytes makePatch(const DumpRead& bankfile1, const DumpRead& bankfile2);

}  // namespace talvex::convert
