/*
 * Pins the printed forms of raw bytes: quoted text with escapes, and spaced hex pairs.
 */
#include "fb01/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Escaped, ShowsEveryByteSafely) {
    // The D2 E1 literal is split so its hex escape cannot swallow the d and a that follow; LIB1A
    // passes length 8 to keep its trailing NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Piano 1", "Piano 1"},
        {std::string("\xD2\xE1"
                     "dar 1"),
         "\\xD2\\xE1dar 1"},
        {std::string("LIB1A  \0", 8), "LIB1A  \\x00"},
        {"say \"hi\" \\ ~", "say \\\"hi\\\" \\\\ ~"},
        {"\x7F\x1F\n", "\\x7F\\x1F\\x0A"},
    };
    for (const auto& [bytes, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(talvex::fb01::escaped(bytes), shown);
    }
}

TEST(HexBytes, SpacesTheBytes) {
    const std::vector<std::uint8_t> bytes = {0x89, 0x00, 0xAB, 0x0F};
    EXPECT_EQ(talvex::fb01::hexBytes(bytes), "89 00 AB 0F");
    EXPECT_EQ(talvex::fb01::hexBytes(talvex::ByteView()), "");
}

}  // namespace
