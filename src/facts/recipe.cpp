/*
 * Reads a recipe line by line into a Recipe, and writes such lines. parseRecipe splits a line at
 * its first equals sign, reads the left side as "base" or a program range, and sends the right
 * side of a setting through splitName and parseVoiceRef. File names are joined to the recipe's
 * folder as they are read, so later users need not know where it lay. The first line that cannot
 * be taken ends the reading, and its place opens the refusal.
 */
#include "facts/recipe.h"

#include "facts/assemble.h"

namespace talvex::facts {
namespace {

constexpr char kComment = '#';
constexpr char kQuote = '"';
constexpr char kEscape = '\\';
const std::string kBlanks = " \t";
const std::string kByteOrderMark = "\xEF\xBB\xBF";

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone has no first character to cut from, so it is answered before the
    // arithmetic below.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Reads a quoted name that runs from `text[at]` to the end of `text`, with
// \" and \\ for a quote and a backslash in it.
std::optional<std::string> quotedTail(const std::string& text, std::size_t at) {
    if (text[at] != kQuote) return std::nullopt;
    std::string name;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // Whatever follows a backslash is taken as it stands, so an escaped quote does not close
        // the name.
        if (text[i] == kEscape && i + 1 < text.size()) {
            name += text[++i];
        } else if (text[i] == kQuote) {
            // A quote that closes before the end of the text means that this was not the last
            // quoted part; splitName then looks further right.
            if (i + 1 != text.size()) return std::nullopt;
            return name;
        } else {
            name += text[i];
        }
    }
    return std::nullopt;
}

struct SourceAndName {
    std::string source;
    std::optional<std::string> name;
};

// "lib.syx:5" or "lib.syx:5 "Strings"": the name is the quoted text that
// ends the line, after a blank.
SourceAndName splitName(const std::string& right) {
    if (right.empty() || right.back() != kQuote) return {right, std::nullopt};
    // Tries each quote after a blank, from the left, until one runs to the end. In my "old"
    // lib.syx:5 "New" the first try closes too early, and the second gives the name New and leaves
    // the rest as the source.
    for (std::size_t at = 1; at < right.size(); ++at) {
        if (kBlanks.find(right[at - 1]) == std::string::npos) continue;
        if (const auto name = quotedTail(right, at)) return {trimmed(right.substr(0, at)), name};
    }
    return {right, std::nullopt};
}

// A drive letter with a colon is enough, with or without a slash after it, and both kinds of slash
// count as a root.
bool fromRoot(const std::string& name) {
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return drive || (!name.empty() && (name[0] == '/' || name[0] == '\\'));
}

// Escapes just what quotedTail takes back, so a name survives being written and read.
std::string quotedRecipeName(const std::string& name) {
    std::string text(1, kQuote);
    for (const char c : name) {
        if (c == kQuote || c == kEscape) text += kEscape;
        text += c;
    }
    return text + kQuote;
}

}  // namespace

std::string besideRecipe(const std::string& recipePath, const std::string& name) {
    // The last slash of either kind ends the folder: "lib.syx" in the recipe "sets/a.txt" becomes
    // "sets/lib.syx". A recipe path with no slash leaves names alone.
    const std::size_t slash = recipePath.find_last_of("/\\");
    if (slash == std::string::npos || fromRoot(name)) return name;
    return recipePath.substr(0, slash + 1) + name;
}

Outcome<Recipe> parseRecipe(const std::string& path, ByteView text) {
    Recipe recipe;
    std::string all(text.begin(), text.end());
    // A byte order mark would otherwise stick to the first line and hide its "base" or its #.
    if (all.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) all.erase(0, kByteOrderMark.size());
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        // For a last line without a newline this steps past the size, which ends the loop.
        start = end + 1;
        ++lineNumber;
        // kBlanks has no carriage return, so one left here would make a blank line look filled and
        // hide the quote that ends a name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = trimmed(line);
        const std::string place = path + ":" + std::to_string(lineNumber);
        if (line.empty() || line[0] == kComment) continue;
        // Only the first equals sign divides, so a file name after it may hold others.
        const std::size_t equals = line.find('=');
        const std::string left = equals == std::string::npos ? "" : trimmed(line.substr(0, equals));
        const std::string right = equals == std::string::npos ? "" : trimmed(line.substr(equals + 1));
        if (left.empty() || right.empty())
            return Refusal{place +
                           ": not a recipe line; a line is \"base = PATCH\" or \"TARGET = SOURCE\", "
                           "with a quoted new name after SOURCE if wished"};
        if (left == "base") {
            if (recipe.base) return Refusal{place + ": a second base; the first is at " + recipe.basePlace};
            recipe.base = besideRecipe(path, right);
            recipe.basePlace = place;
            continue;
        }
        const Outcome<NumberRange> target = parseProgramRange(left);
        if (!target.ok()) return Refusal{place + ": " + target.reason()};
        SourceAndName split = splitName(right);
        if (split.name && target.value().count() != 1)
            return Refusal{place + ": a new name is for one program, not the range " + numberRangeText(target.value())};
        if (split.source.empty()) return Refusal{place + ": no voice before the name"};
        Outcome<VoiceRef> ref = parseVoiceRef(split.source);
        if (!ref.ok()) return Refusal{place + ": " + ref.reason()};
        // Only the file part is moved to the recipe's folder; voiceRefText then writes the
        // reference again around it.
        ref.value().file = besideRecipe(path, ref.value().file);
        recipe.settings.push_back({target.value(), voiceRefText(ref.value()), split.name, place});
    }
    return recipe;
}

std::string recipeBaseLine(const std::string& base) { return "base = " + base + "\n"; }

std::string recipeSettingLine(const NumberRange& target, const std::string& source,
                              const std::optional<std::string>& name) {
    return numberRangeText(target) + " = " + source + (name ? " " + quotedRecipeName(*name) : "") + "\n";
}

}  // namespace talvex::facts
