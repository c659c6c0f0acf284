// The recipe of a patch: what talvex-bank assemble's options say, one line
// each, in a file the page can write and the command can read.
//
//   # drums stay, strings at 5
//   base = PATCH.002
//   5 = library.syx:2:17 "Strings"
//   48-95 = effects.syx
//
// File names are relative to the recipe's folder; blank lines and lines
// starting with # say nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "facts/outcome.h"
#include "facts/voice_ref.h"
#include "fb01/bytes.h"

namespace talvex::facts {

struct RecipeSetting {
    NumberRange target;
    std::string source;               // a voice reference, its file as seen from where the recipe was read
    std::optional<std::string> name;  // for a target of one program
    std::string place;                // "FILE:LINE"
};

struct Recipe {
    std::optional<std::string> base;  // as seen from where the recipe was read
    std::string basePlace;
    std::vector<RecipeSetting> settings;
};

// Reads the recipe `text` of the file `path`. Refused, with the line's
// place: a line of neither form, a program outside 0-95, a name that is not
// closed or is given to a range, a second base.
Outcome<Recipe> parseRecipe(const std::string& path, ByteView text);

// `name` as a file in the folder of `recipePath`; a name from the root or a
// drive stays as it is.
std::string besideRecipe(const std::string& recipePath, const std::string& name);

// The lines as a recipe writes them, each with its line end.
std::string recipeBaseLine(const std::string& base);
std::string recipeSettingLine(const NumberRange& target, const std::string& source,
                              const std::optional<std::string>& name);

}  // namespace talvex::facts
