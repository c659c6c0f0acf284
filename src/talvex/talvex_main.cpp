// talvex: turns two FB-01 voice bank dumps (banks 0 and 1) into the SCI FB-01
// patch file. The stages run in a fixed order; the first refusal ends the run.
#include <filesystem>
#include <string>

#include "convert/check_bank_dump.h"
#include "convert/make_patch.h"
#include "host/console.h"
#include "host/entry_point.h"
#include "host/file_name.h"
#include "talvex/dump_file.h"
#include "talvex/stages.h"

namespace {

constexpr const char* kCredit = "  by the TALVEX project, 2026";

int runTalvex(int argc, char* argv[]) {
    using namespace talvex::cli;
    using namespace talvex::convert;
    namespace host = talvex::host;

    host::print(std::string("\nTALVEX  v") + TALVEX_VERSION + kCredit + "\n");
    if (argc != 4) {
        const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "talvex";
        host::print(std::string("   usage:  ") + program + "   bankfile1   bankfile2   patfile\n");
        return 1;
    }
    host::print("\n");

    const std::string bankfile1 = argv[1];
    const std::string bankfile2 = argv[2];
    const std::string patfile = argv[3];
    const auto refused = [](const Refusal& refusal) {
        if (refusal) host::print(*refusal);
        return refusal.has_value();
    };

    // bankfile2 is read only once bankfile1 has passed: one fault per run.
    // Both are read whole before patfile is touched, so nothing that happens
    // to a dump later can leave an emptied patfile behind.
    const DumpRead dump1 = readDumpFile(bankfile1);
    if (refused(checkBankDump(bankfile1, dump1, 0))) return 1;
    const DumpRead dump2 = readDumpFile(bankfile2);
    if (refused(checkBankDump(bankfile2, dump2, 1))) return 1;

    if (refused(refuseIfDevice(patfile))) return 1;
    // Existence decides, not readability: a file that cannot be read can
    // still be replaced, and must not be replaced silently. A patfile that
    // does not exist yet is no dump. One that another program creates while
    // this run would create it is an existing one: the checks and the
    // question are for it too.
    PatchFile out;
    while (!out.isOpen()) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(host::filePath(patfile), error);
        if (std::filesystem::exists(status) &&
            (refused(refuseIfSameFile(patfile, bankfile1)) || refused(refuseIfSameFile(patfile, bankfile2)) ||
             refused(refuseIfStandardStream(patfile))))
            return 1;
        if (refused(confirmOverwrite(patfile, status, out))) return 1;
        if (!std::filesystem::exists(status) && refused(createPatchFile(patfile, out))) return 1;
    }

    // readVoiceData and packNibbles: the voices of both dumps, in one patch.
    if (refused(writePatchFile(patfile, out, makePatch(dump1, dump2)))) return 1;
    host::print("SCI FB-01 Patch created successfully!\n");
    return 0;
}

}  // namespace

int toolMain(int argc, char* argv[]) {
    return talvex::host::closeStandardOutput(runTalvex(argc, argv), "Error: cannot write to standard output: ");
}
