// What talvex prints, word for word, written once for every test that
// compares its output: the binary's tests and the core's, whose refusals
// are the binary's. Each refusal is a function of the names it quotes;
// `using namespace fixture::talvex_texts` brings them all.
#pragma once

#include <string>

namespace fixture::talvex_texts {

// The banner line, preceded by its empty line.
inline const std::string kBanner = "\nTALVEX  v1.00  by the TALVEX project, 2026\n";
// Asked about an existing output file, by talvex and by talvex-bank.
inline const std::string kQuestion = "Output file already exists. Do you want to overwrite it? (Y/N): ";
inline const std::string kSuccess = "SCI FB-01 Patch created successfully!\n";
inline const std::string kAborting = "Aborting operation...\n";

// The usage line, right after the banner, for the name talvex sees as its own.
inline std::string usageLine(const std::string& argv0) {
    return "   usage:  " + argv0 + "   bankfile1   bankfile2   patfile\n";
}

// After a "Y": the existing patfile emptied.
inline std::string wiped(const std::string& patfile) { return "\nFile " + patfile + " successfully wiped.\n\n"; }

// The refusals of a bank dump.
inline std::string notFound(const std::string& dump) { return "Error: file " + dump + " not found\n"; }
inline std::string noHeader(const std::string& dump) {
    return "Error: " + dump + " is not a valid FB-01 sysex bank file (missing expected sysex header).\n";
}
// `actual` as talvex says it: a count, or "more than N" of a stream.
inline std::string wrongSize(const std::string& dump, const std::string& actual) {
    return dump + " is not the expected size (6363 bytes). Not a valid FB-01 sysex bank file.\n" +
           "Actual size: " + actual + "\n";
}
inline std::string cannotReadVoiceData(const std::string& dump) {
    return "Error: cannot read the voice data of " + dump + "\n";
}

// The refusals of a patfile.
inline std::string sameFileAsDump(const std::string& patfile, const std::string& dump) {
    return "Error: " + patfile + " is the same file as the bank dump " + dump + "; give the patch file another name.\n";
}
inline std::string isADirectory(const std::string& patfile) {
    return "Error: " + patfile + " is a directory, not a patch file.\n";
}

// Errors that go on with a reason from the system: the words before it,
// and what may follow it on the line.
inline std::string cannotCreate(const std::string& patfile) { return "Error: cannot create " + patfile + ": "; }
inline std::string cannotWrite(const std::string& patfile) { return "Error: cannot write " + patfile + ": "; }
inline std::string cannotWipe(const std::string& patfile) { return "Error: cannot wipe " + patfile + ": "; }
inline const std::string kLeftEmpty = "; the file is left empty";
inline const std::string kLeftEmptyUnderOtherNames = "; the file is left empty under its other names";

}  // namespace fixture::talvex_texts
