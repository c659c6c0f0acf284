/*
 * Unpacks a stored voice into plain numbers and flags, with no range checks beyond the width of
 * each bit field. The operator blocks are not read.
 */
#include "fb01/voice.h"

namespace talvex::fb01 {
namespace {

// Byte 11: operator 1 in bit 6, down to operator 4 in bit 3.
constexpr int kOperator1Bit = 6;

int bits(std::uint8_t byte, int low, int count) { return (byte >> low) & ((1 << count) - 1); }

}  // namespace

VoiceSummary summarizeVoice(const Voice& v) {
    VoiceSummary s;
    s.name.assign(v.begin(), v.begin() + kVoiceNameSize);
    s.userCode = v[7];
    s.lfoSpeed = v[8];
    s.lfoLoad = bits(v[9], 7, 1) != 0;
    s.amplitudeModulationDepth = bits(v[9], 0, 7);
    s.lfoSync = bits(v[10], 7, 1) != 0;
    s.pitchModulationDepth = bits(v[10], 0, 7);
    for (int op = 0; op < 4; ++op) s.operatorsOn[op] = bits(v[11], kOperator1Bit - op, 1) != 0;
    // A byte 12 of 0xED gives both outputs on, feedback 5 and algorithm 6, as the stored 5 counts
    // from 0.
    s.leftOut = bits(v[12], 7, 1) != 0;
    s.rightOut = bits(v[12], 6, 1) != 0;
    s.feedback = bits(v[12], 3, 3);
    s.algorithm = bits(v[12], 0, 3) + 1;
    s.pitchModulationSensitivity = bits(v[13], 4, 3);
    s.amplitudeModulationSensitivity = bits(v[13], 0, 2);
    s.lfoWave = bits(v[14], 5, 2);
    // The cast restores the sign: 0xF4 becomes -12, where the plain byte would give 244.
    s.transpose = static_cast<std::int8_t>(v[15]);
    s.mono = bits(v[58], 7, 1) != 0;
    s.portamentoTime = bits(v[58], 0, 7);
    s.pitchBendRange = bits(v[59], 0, 4);
    return s;
}

}  // namespace talvex::fb01
