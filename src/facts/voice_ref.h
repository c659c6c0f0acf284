// A name for every voice a file holds, as every command and the page write
// it: the file, then its last ":N" or ":K:N", so that a Windows path such as
// C:\banks\a.syx:5 reads as file and voice.
//
//   FILE:P      a patch: program P, 0-95 (0-47 in a patch of one bank)
//   FILE:V      a file holding one bank dump (or a cut-short one): voice 1-48
//   FILE:K:V    a file holding several: the K-th, from 1 as --pick counts
//   FILE:1      a single voice dump
//   FILE:5-7    a range, for several voices in order
//   FILE        every voice of a file holding one bank, or of a patch
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "facts/outcome.h"

namespace talvex::facts {

// A number, or the numbers first to last: "5" or "5-7".
struct NumberRange {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t count() const { return last - first + 1; }
};

// Reads "N" or "A-B" (decimal digits); nothing if the text is not one. A
// range that runs backwards, such as "7-5", is not one either.
std::optional<NumberRange> parseNumberRange(std::string_view text);
// "5" or "5-7".
std::string numberRangeText(const NumberRange& range);

struct VoiceRef {
    std::string file;
    std::optional<std::size_t> group;    // K of FILE:K:V
    std::optional<NumberRange> numbers;  // none: every voice of the file
};

// Takes a reference apart. Refused: no file name before the numbers, and a
// range that runs backwards.
Outcome<VoiceRef> parseVoiceRef(const std::string& word);

// The reference as it is written: the inverse of parseVoiceRef.
std::string voiceRefText(const VoiceRef& ref);
// The reference of one voice: "FILE:N" or "FILE:K:N".
std::string voiceRefText(const std::string& file, std::optional<std::size_t> group, std::size_t number);

}  // namespace talvex::facts
