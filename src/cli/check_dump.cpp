/*
 * Words the refusal for a dump that has already been read, and passes the voice bytes of two dumps
 * on to the fb01 functions. What readVoiceData stores in data1 and data2 is the input of
 * packNibbles, so it has to run first.
 */
#include <string>

#include "cli/stages.h"

namespace talvex::cli {

Refusal checkBankDump(const std::string& path, const DumpFile& dump, std::uint8_t bank) {
    if (!dump.opened) return "Error: file " + path + " not found\n";
    if (dump.readFailed) return "Error: cannot read the voice data of " + path + "\n";
    const auto fault = fb01::checkLoadableDump(dump.start, dump.size, bank);
    if (!fault) return std::nullopt;
    if (*fault == Fault::notTheExpectedHeader)
        return "Error: " + path + " is not a valid FB-01 sysex bank file (missing expected sysex header).\n";
    // Past the counting limit dump.size is only where counting stopped, so the text gives the
    // bound instead: "more than 1048576".
    const std::string size = dump.longerThanCounted ? "more than " + std::to_string(kLongestCountedStream)
                                                    : std::to_string(dump.size);
    return path + " is not the expected size (6363 bytes). Not a valid FB-01 sysex bank file.\n" +
           "Actual size: " + size + "\n";
}

void readVoiceData(const DumpFile& dump1, const DumpFile& dump2, fb01::VoiceNibbles& data1,
                   fb01::VoiceNibbles& data2) {
    data1 = fb01::voiceNibbles(dump1.start);
    data2 = fb01::voiceNibbles(dump2.start);
}

void packNibbles(const fb01::VoiceNibbles& data1, const fb01::VoiceNibbles& data2, fb01::Bank& bank1,
                 fb01::Bank& bank2) {
    bank1 = fb01::packNibbles(data1);
    bank2 = fb01::packNibbles(data2);
}

}  // namespace talvex::cli
