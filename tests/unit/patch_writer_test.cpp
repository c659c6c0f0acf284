/*
 * Writes patch files into a temporary directory, reads them back and compares every byte with the
 * expected header, first buffer, marker and second buffer. concat builds that expectation and ramp
 * fills the banks with data that shows shifts and swaps. The failure cases match the error text,
 * which differs between a file that cannot be created and one that cannot be written.
 */
#include "patch/patch_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console_capture.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Values step by 3 modulo 256, so neighbours differ and the pattern repeats only after 256 bytes.
// Ramps with different starts differ at every index, which exposes swapped banks.
Bytes ramp(std::size_t size, std::uint8_t start) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(start + i * 3);
    return bytes;
}

TEST(WritePatchFile, WritesHeaderBankMarkerBank) {
    fixture::TempDir dir;
    const Bytes bank1 = ramp(3072, 0);
    const Bytes bank2 = ramp(3072, 1);
    // Longer than the 6148 bytes to be written, so any old bytes left at the end would change the
    // size.
    const std::string patfile = dir.write("out.002", Bytes(10000, 0xEE));  // a longer old file
    CoutCapture console;

    talvex::writePatchFile(patfile, bank1, bank2);

    const Bytes written = fixture::readFile(patfile);
    ASSERT_EQ(written.size(), 6148u);
    EXPECT_EQ(written, concat({{0x89, 0x00}, bank1, {0xAB, 0xCD}, bank2}));
    EXPECT_EQ(console.text(), "");
}

TEST(WritePatchFile, WritesBuffersWithTheirOwnLengths) {
    fixture::TempDir dir;
    const std::string patfile = dir.path("out.002");
    const Bytes unpacked1 = ramp(6144, 7);
    const Bytes unpacked2 = ramp(6144, 9);

    // The writer takes each buffer at its given length: 6144 bytes here, twice a bank of 3072.
    talvex::writePatchFile(patfile, unpacked1, unpacked2);
    EXPECT_EQ(fixture::readFile(patfile), concat({{0x89, 0x00}, unpacked1, {0xAB, 0xCD}, unpacked2}));

    // Replaces the 12292 bytes of the call above with 5, the first buffer adding nothing between
    // header and marker.
    talvex::writePatchFile(patfile, {}, {0x01});
    EXPECT_EQ(fixture::readFile(patfile), (Bytes{0x89, 0x00, 0xAB, 0xCD, 0x01}));
}

TEST(WritePatchFile, RefusesAFileThatCannotBeWritten) {
    fixture::TempDir dir;
    const Bytes bank = ramp(3072, 0);
    // On Linux this device opens normally but fails writes as if the disk were full, so the error
    // comes after the open. Systems without it skip the check.
    if (std::filesystem::is_character_file("/dev/full")) {
        EXPECT_REFUSAL(talvex::writePatchFile("/dev/full", bank, bank),
                       "^Error: cannot write /dev/full: No space left on device\n$");
    }
    // The parent directory does not exist, so this one fails at the open.
    const std::string missing = dir.path("missing/out.002");
    EXPECT_REFUSAL(talvex::writePatchFile(missing, bank, bank),
                   "^Error: cannot create .*missing/out.002: No such file or directory\n$");
}

}  // namespace
