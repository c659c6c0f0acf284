/*
 * Parses the kept bytes of two accepted dumps and builds one patch, passing bankfile1's voices
 * first.
 */
#include "convert/make_patch.h"

namespace talvex::convert {

fb01::Bank readVoiceData(const DumpRead& dump) { return fb01::parseBankDump(dump.start).value().voices; }

patch::PatchBytes makePatch(const DumpRead& bankfile1, const DumpRead& bankfile2) {
    return patch::buildPatch(readVoiceData(bankfile1), readVoiceData(bankfile2));
}

}  // namespace talvex::convert
