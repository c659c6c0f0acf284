#include "fm/phase_increment.h"

#include "fm/chip_tables.h"

namespace talvex::fm {
namespace {

constexpr int kHighestBlock = 7;
// DT2 raises the pitch by 0, 600, 781 or 950 cents, in 1/64 semitone.
constexpr int kDetune2Offsets[4] = {0, 384, 500, 608};

}  // namespace

std::uint32_t phaseIncrement(const PhaseSettings& s) {
    int block = (s.keyCode >> 4) & kHighestBlock;
    const int nibble = s.keyCode & 15;
    // The nibble skips every fourth code: 0,1,2,4,5,6,... are positions 0-11.
    int position =
        (nibble - (nibble >> 2)) * kKeyFractions + s.keyFraction + kDetune2Offsets[s.detune2 & 3] + s.pitchOffset;
    // Past the octave the position carries into the block, either way.
    if (position < 0) {
        const int octavesDown = (kOctavePositions - 1 - position) / kOctavePositions;
        block -= octavesDown;
        position += octavesDown * kOctavePositions;
    } else {
        block += position / kOctavePositions;
        position %= kOctavePositions;
    }

    int increment;
    if (block < 0) {
        increment = blockSevenIncrement(0) >> kHighestBlock;  // the lowest value of block 0
    } else if (block > kHighestBlock) {
        increment = blockSevenIncrement(kOctavePositions - 1);  // the highest of block 7
    } else {
        increment = blockSevenIncrement(position) >> (kHighestBlock - block);
    }

    const int detune = detune1Offset(keyCode5(s.keyCode), s.detune1 & 3);
    increment += (s.detune1 & 4) ? -detune : detune;

    // MUL 0 halves, MUL 1-15 multiplies: (step x 2 MUL) / 2 in integers.
    const int doubledMultiple = (s.multiple & 15) == 0 ? 1 : 2 * (s.multiple & 15);
    return static_cast<std::uint32_t>(increment * doubledMultiple) >> 1;
}

}  // namespace talvex::fm
