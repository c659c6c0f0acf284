// talvex: turns two FB-01 voice bank dumps (banks 0 and 1) into the SCI FB-01
// patch file. Every stage prints its own refusal and ends the process.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

#include "console.h"
#include "fb01/bank_dump.h"
#include "patch/overwrite.h"
#include "patch/patch_writer.h"

namespace {

constexpr double kVersion = TALVEX_VERSION;
constexpr const char* kCredit = "  by the TALVEX project, 2026";

}  // namespace

int main(int argc, char* argv[]) {
    using namespace talvex;

    // Shows the version as 1.00; every later number printed is an integer.
    std::cout << std::fixed << std::setprecision(2);
    std::cout << "\nTALVEX  v" << kVersion << kCredit << std::endl;
    if (argc != 4) {
        const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "talvex";
        std::cout << "   usage:  " << program << "   bankfile1   bankfile2   patfile\n";
        return 1;
    }
    std::cout << std::endl;

    const std::string bankfile1 = argv[1];
    const std::string bankfile2 = argv[2];
    const std::string patfile = argv[3];

    // bankfile2 is opened only once bankfile1 has passed: one fault per run.
    std::ifstream dump1(bankfile1, std::ios::binary);
    checkBankDump(bankfile1, dump1, 0);
    std::ifstream dump2(bankfile2, std::ios::binary);
    checkBankDump(bankfile2, dump2, 1);

    refuseIfSameFile(patfile, bankfile1);
    refuseIfSameFile(patfile, bankfile2);
    confirmOverwrite(patfile);

    VoiceData data1;
    VoiceData data2;
    readVoiceData(bankfile1, dump1, bankfile2, dump2, data1, data2);
    dump1.close();
    dump2.close();

    packNibbles(data1, data2);
    writePatchFile(patfile, data1, data2);
    printLine("SCI FB-01 Patch created successfully!");
    return 0;
}
