// The WAV encoder's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fm/wav.h"

namespace {

// Numbers of more than one byte are stored low byte first: 88,200 is 0x15888, hence 88 58 01 00,
// and the sample -2 is FE FF in two's complement. The byte rate is the sample rate times the 2
// bytes of a frame.
TEST(FmWav, WritesAMono16BitPcmFile) {
    const std::vector<std::uint8_t> expected = {
        'R',  'I',  'F',  'F', 42, 0, 0, 0, 'W',  'A',  'V',  'E',               // 36 + 6 data bytes
        'f',  'm',  't',  ' ', 16, 0, 0, 0, 1,    0,                             // PCM
        1,    0,                                                                 // mono
        0x44, 0xAC, 0,    0,                                                     // 44,100 Hz
        0x88, 0x58, 0x01, 0,                                                     // 88,200 bytes a second
        2,    0,                                                                 // bytes per frame
        16,   0,                                                                 // bits per sample
        'd',  'a',  't',  'a', 6,  0, 0, 0, 0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12,  // 1, -2, 0x1234
    };
    EXPECT_EQ(talvex::fm::wavFile({1, -2, 0x1234}, 44100), expected);
}

TEST(FmWav, CarriesTheChipRateAndAnEmptyDataChunk) {
    const std::vector<std::uint8_t> wav = talvex::fm::wavFile({}, 62500);
    // Stops the test on a wrong size, because the slices below index up to byte 44.
    ASSERT_EQ(wav.size(), 44u);
    // The RIFF size leaves out the 8 bytes up to and including itself: 44 - 8 = 36.
    EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 4, wav.begin() + 8), (std::vector<std::uint8_t>{36, 0, 0, 0}));
    // Both rate fields must follow the rate argument, not stay at the CD values.
    EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 24, wav.begin() + 32),
              (std::vector<std::uint8_t>{0x24, 0xF4, 0, 0, 0x48, 0xE8, 0x01, 0}));  // 62,500; 125,000
    EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 40, wav.end()), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

}  // namespace
