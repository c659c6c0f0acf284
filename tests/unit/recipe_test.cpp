// The recipe file: each line read as assemble's options would say it, its
// file names taken from the recipe's folder, and the lines the page writes.
#include "facts/recipe.h"

#include <gtest/gtest.h>

namespace {

using namespace talvex::facts;

// Hands the text over as bytes; path supplies the prefix of the places, such as r.txt:2, and the
// folder that relative names are joined to.
Outcome<Recipe> read(const std::string& path, const std::string& text) {
    return parseRecipe(path, talvex::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(Recipe, ReadsEveryLineWithItsPlace) {
    const Outcome<Recipe> recipe = read("games/kq/recipe.txt",
                                        "\xEF\xBB\xBF# keep the drums\r\n"
                                        "base = PATCH.002\r\n"
                                        "\n"
                                        "   5 = lib.syx:2:17 \"Strings\"\r\n"
                                        "48-95=fx.syx\n"
                                        "6 = /abs/a b.syx:3   \"a \\\"q\\\\\"\n"
                                        "7 = C:\\banks\\x.syx:4\n"
                                        "8 = odd \"name.syx:1\n"
                                        "9 = d\\y.syx:1");
    ASSERT_TRUE(recipe.ok()) << recipe.reason();
    EXPECT_EQ(recipe.value().base, std::optional<std::string>("games/kq/PATCH.002"));
    EXPECT_EQ(recipe.value().basePlace, "games/kq/recipe.txt:2");
    struct Expected {
        std::string target, source;
        std::optional<std::string> name;
        std::string place;
    };
    const std::vector<Expected> expected = {
        {"5", "games/kq/lib.syx:2:17", "Strings", "games/kq/recipe.txt:4"},
        {"48-95", "games/kq/fx.syx", {}, "games/kq/recipe.txt:5"},
        {"6", "/abs/a b.syx:3", "a \"q\\", "games/kq/recipe.txt:6"},
        {"7", "C:\\banks\\x.syx:4", {}, "games/kq/recipe.txt:7"},
        {"8", "games/kq/odd \"name.syx:1", {}, "games/kq/recipe.txt:8"},
        {"9", "games/kq/d\\y.syx:1", {}, "games/kq/recipe.txt:9"},
    };
    // Stops here on a wrong count, since the loop indexes settings by the expected size.
    ASSERT_EQ(recipe.value().settings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].place);
        const RecipeSetting& s = recipe.value().settings[i];
        EXPECT_EQ(numberRangeText(s.target), expected[i].target);
        EXPECT_EQ(s.source, expected[i].source);
        EXPECT_EQ(s.name, expected[i].name);
        EXPECT_EQ(s.place, expected[i].place);
    }
}

// With no folder in the recipe's path there is nothing to prepend. besideRecipe also takes a
// backslash as a folder separator, and leaves a name with its own drive alone.
TEST(Recipe, ARecipeInTheCurrentFolderKeepsItsNames) {
    const Outcome<Recipe> recipe = read("recipe.txt", "base = P.002\n0 = a.syx:1\n");
    ASSERT_TRUE(recipe.ok()) << recipe.reason();
    EXPECT_EQ(recipe.value().base, std::optional<std::string>("P.002"));
    EXPECT_EQ(recipe.value().settings.at(0).source, "a.syx:1");
    EXPECT_EQ(besideRecipe("C:\\games\\r.txt", "a.syx"), "C:\\games\\a.syx");
    EXPECT_EQ(besideRecipe("C:\\games\\r.txt", "D:\\b.syx"), "D:\\b.syx");
}

TEST(Recipe, RefusesALineItCannotRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0 = a.syx:1\nbogus\n",
         "r.txt:2: not a recipe line; a line is \"base = PATCH\" or \"TARGET = SOURCE\", "
         "with a quoted new name after SOURCE if wished"},
        {"= a.syx\n",
         "r.txt:1: not a recipe line; a line is \"base = PATCH\" or \"TARGET = SOURCE\", "
         "with a quoted new name after SOURCE if wished"},
        {"5 =\n",
         "r.txt:1: not a recipe line; a line is \"base = PATCH\" or \"TARGET = SOURCE\", "
         "with a quoted new name after SOURCE if wished"},
        {"base = a.002\nbase = b.002\n", "r.txt:2: a second base; the first is at r.txt:1"},
        {"96 = a.syx:1\n", "r.txt:1: no program 96; the programs are 0-95"},
        {"strings = a.syx:1\n", "r.txt:1: \"strings\" is not a program 0-95 or a range A-B of them"},
        {"5-7 = a.syx:1-3 \"Strings\"\n", "r.txt:1: a new name is for one program, not the range 5-7"},
        {"5 = a.syx:9-7\n", "r.txt:1: a.syx:9-7: the range 9-7 runs backwards; write 7-9"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        const Outcome<Recipe> recipe = read("r.txt", text);
        ASSERT_FALSE(recipe.ok());
        EXPECT_EQ(recipe.reason(), reason);
    }
}

TEST(Recipe, ReadsBackTheLinesItWrites) {
    const std::string text = recipeBaseLine("PATCH.002") + recipeSettingLine({5, 5}, "lib.syx:2:17", "a \"b\\") +
                             recipeSettingLine({48, 95}, "my fx.syx", std::nullopt);
    EXPECT_EQ(text, "base = PATCH.002\n5 = lib.syx:2:17 \"a \\\"b\\\\\"\n48-95 = my fx.syx\n");
    const Outcome<Recipe> recipe = read("recipe.txt", text);
    ASSERT_TRUE(recipe.ok()) << recipe.reason();
    ASSERT_EQ(recipe.value().settings.size(), 2u);
    EXPECT_EQ(recipe.value().settings[0].name, std::optional<std::string>("a \"b\\"));
    EXPECT_EQ(recipe.value().settings[1].source, "my fx.syx");
}

}  // namespace
