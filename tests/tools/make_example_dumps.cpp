// Writes the example dumps shipped in examples/: bank0.syx and bank1.syx,
// the same valid dumps the tests build.
#include <iostream>
#include <string>

#include "support/bank_fixture.h"
#include "support/temp_dir.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " DIRECTORY\n";
        return 2;
    }
    for (int bank = 0; bank < 2; ++bank) {
        const std::string path = std::string(argv[1]) + "/bank" + std::to_string(bank) + ".syx";
        const fixture::Bytes dump = fixture::makeBankDump(static_cast<std::uint8_t>(bank), bank);
        if (!fixture::writeFile(path, dump)) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
