/*
 * Turns a voice reference into its file, group and numbers, and back into text. Parsing works from
 * the right end of the word: what follows the last colon is tried as a number or range, and only
 * if it is one does the next colon to the left get tried as a group. Text that fails as a number
 * stays part of the file name; a backwards range or a number with no file before it is refused.
 */
#include "facts/voice_ref.h"

namespace talvex::facts {
namespace {

// More digits than any program or voice number needs, and few enough that
// the number cannot overflow.
constexpr std::size_t kMostDigits = 9;

std::optional<std::size_t> parseNumber(std::string_view text) {
    // An empty text is no number, so "a.syx:" keeps its colon as part of the file name.
    if (text.empty() || text.size() > kMostDigits) return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// The range as written, whether or not it runs backwards.
std::optional<NumberRange> parseAnyRange(std::string_view text) {
    const std::size_t dash = text.find('-');
    // With no dash, `dash` is npos and substr takes the whole text. "-5" fails here on its empty
    // first part, and "1-2-3" fails below because "2-3" is not all digits.
    const std::optional<std::size_t> first = parseNumber(text.substr(0, dash));
    if (!first) return std::nullopt;
    if (dash == std::string_view::npos) return NumberRange{*first, *first};
    const std::optional<std::size_t> last = parseNumber(text.substr(dash + 1));
    if (!last) return std::nullopt;
    return NumberRange{*first, *last};
}

}  // namespace

std::optional<NumberRange> parseNumberRange(std::string_view text) {
    const std::optional<NumberRange> range = parseAnyRange(text);
    // A backwards range must stop here, since count() on 7-5 would wrap around below zero.
    if (!range || range->last < range->first) return std::nullopt;
    return range;
}

std::string numberRangeText(const NumberRange& range) {
    const std::string first = std::to_string(range.first);
    return range.first == range.last ? first : first + "-" + std::to_string(range.last);
}

Outcome<VoiceRef> parseVoiceRef(const std::string& word) {
    VoiceRef ref;
    ref.file = word;
    const std::size_t colon = word.rfind(':');
    if (colon == std::string::npos) return ref;
    const std::optional<NumberRange> numbers = parseAnyRange(std::string_view(word).substr(colon + 1));
    if (!numbers) return ref;  // a colon of the file name, as in C:\banks\a.syx
    // parseAnyRange lets 7-5 through so that the refusal can show both the range and its turned
    // form, 5-7.
    if (numbers->last < numbers->first)
        return Refusal{word + ": the range " + std::to_string(numbers->first) + "-" + std::to_string(numbers->last) +
                       " runs backwards; write " + numberRangeText({numbers->last, numbers->first})};
    ref.numbers = numbers;
    ref.file = word.substr(0, colon);
    const std::size_t groupColon = ref.file.rfind(':');
    if (groupColon != std::string::npos) {
        const std::string_view group = std::string_view(ref.file).substr(groupColon + 1);
        if (group.find('-') == std::string_view::npos) {
            // "a.syx:2:5-7" arrives here as "a.syx:2" and leaves as file a.syx, group 2. `group`
            // views ref.file, so it is read before the resize cuts that text off.
            if (const std::optional<std::size_t> k = parseNumber(group)) {
                ref.group = k;
                ref.file.resize(groupColon);
            }
        }
    }
    // Tested after the group is gone, so that ":2:5" is refused as well as ":5".
    if (ref.file.empty()) return Refusal{word + ": no file name before the voice number"};
    return ref;
}

std::string voiceRefText(const VoiceRef& ref) {
    std::string text = ref.file;
    if (ref.group) text += ":" + std::to_string(*ref.group);
    if (ref.numbers) text += ":" + numberRangeText(*ref.numbers);
    return text;
}

std::string voiceRefText(const std::string& file, std::optional<std::size_t> group, std::size_t number) {
    // Built in place: a listing writes one for every voice of an archive.
    std::string text;
    // Room for a suffix such as ":12:48"; a longer one only makes the string grow.
    text.reserve(file.size() + 8);
    text += file;
    if (group) (text += ':') += std::to_string(*group);
    (text += ':') += std::to_string(number);
    return text;
}

}  // namespace talvex::facts
