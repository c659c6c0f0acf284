/*
 * Runs the two checks made before an output file is written, against real files in a temporary
 * directory. confirmOverwrite reads its answer from std::cin, so CinFeed puts a string in its
 * place and later shows how much was consumed, while CoutCapture collects the prompts. Both have
 * to be alive before the call. Refusals are matched by their message, and the file's size
 * afterwards shows whether it was touched.
 */
#include "patch/overwrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "console_capture.h"
#include "support/temp_dir.h"

namespace {

// Feeds std::cin from a string while it lives.
class CinFeed {
public:
    // Members are initialised in declaration order, so text_ must stay declared before saved_: its
    // buffer is handed to std::cin while saved_ is being set.
    explicit CinFeed(const std::string& text) : text_(text), saved_(std::cin.rdbuf(text_.rdbuf())) {}
    // The body runs before text_ is destroyed, so std::cin never keeps a pointer to a dead buffer.
    ~CinFeed() { std::cin.rdbuf(saved_); }
    // Takes everything still unread, white space included, so a second call gets nothing.
    std::string rest() { return std::string(std::istreambuf_iterator<char>(text_), {}); }

private:
    std::istringstream text_;
    std::streambuf* saved_;
};

TEST(ConfirmOverwrite, AsksNothingWhenTheFileIsAbsent) {
    fixture::TempDir dir;
    // An answer that would refuse: if it were read, rest() would come back shorter.
    CinFeed input("n\n");
    CoutCapture console;

    talvex::confirmOverwrite(dir.path("out.002"));

    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(input.rest(), "n\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.002")));
}

TEST(ConfirmOverwrite, EmptiesTheFileOnYes) {
    fixture::TempDir dir;
    const std::string patfile = dir.write("out.002", std::string(500, 'x'));
    // The space before the answer is skipped, and reading stops right after the y, leaving the
    // rest for a later prompt.
    CinFeed input(" y rest");
    CoutCapture console;

    talvex::confirmOverwrite(patfile);

    EXPECT_EQ(console.text(), "Output file already exists. Do you want to overwrite it? (Y/N): \nFile " +
                                  patfile + " successfully wiped.\n\n");
    EXPECT_EQ(std::filesystem::file_size(patfile), 0u);
    EXPECT_EQ(input.rest(), " rest");
}

TEST(ConfirmOverwrite, AbortsOnAnyOtherAnswer) {
    fixture::TempDir dir;
    const std::string patfile = dir.write("out.002", std::string(500, 'x'));
    // The whole word counts, not its first letter, so "yes" is refused too. The last case is end
    // of input with no answer. All three share one file, which must survive each of them.
    for (const char* answer : {"n", "yes", ""}) {
        SCOPED_TRACE(answer);
        CinFeed input(answer);
        EXPECT_REFUSAL(talvex::confirmOverwrite(patfile),
                       "^Output file already exists. Do you want to overwrite it\\? \\(Y/N\\): "
                       "Aborting operation...\n$");
    }
    EXPECT_EQ(std::filesystem::file_size(patfile), 500u);
}

TEST(RefuseIfSameFile, ComparesFilesNotNames) {
    fixture::TempDir dir;
    // The two files hold the same bytes, so equal contents must not count as the same file.
    const std::string dump = dir.write("bank0.syx", std::string("dump"));
    const std::string other = dir.write("other.syx", std::string("dump"));
    CoutCapture console;

    talvex::refuseIfSameFile(other, dump);
    // The output does not exist yet, which is the normal case and must pass.
    talvex::refuseIfSameFile(dir.path("new.002"), dump);
    EXPECT_EQ(console.text(), "");

    // The extra "." makes the path text differ while it still leads to the same file, so comparing
    // strings would miss it.
    const std::string spelled = (dir.root() / "." / "bank0.syx").string();
    EXPECT_REFUSAL(talvex::refuseIfSameFile(spelled, dump),
                   "^Error: .*bank0.syx is the same file as the bank dump .*bank0.syx; give the patch "
                   "file another name.\n$");
}

}  // namespace
