// Writes an archive of bank dumps for bench/voices-archive: COUNT standard
// dumps of the fixture banks, a hundred to a folder, as an archive of real
// dumps might lie on a disk.
//
//   make_voice_archive DIRECTORY COUNT
#include <filesystem>
#include <iostream>
#include <string>

#include "support/bank_fixture.h"
#include "support/temp_dir.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " DIRECTORY COUNT\n";
        return 2;
    }
    const int count = std::stoi(argv[2]);
    for (int seed = 0; seed < count; ++seed) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / ("set" + std::to_string(seed / 100));
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / ("bank" + std::to_string(seed) + ".syx");
        const fixture::Bytes dump = fixture::makeBankDump(static_cast<std::uint8_t>(seed % 7), seed);
        if (!fixture::writeFile(path.string(), dump)) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
