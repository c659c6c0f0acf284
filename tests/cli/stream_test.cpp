// Dumps and patch files that are not plain files: pipes, FIFOs, standard
// input, process substitution, and files too large to read.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

using fixture::runShell;

class StreamTest : public CliTest {
protected:
    void SetUp() override { SKIP_ON_WINDOWS("POSIX pipes and FIFOs"); }
};

// Opening a FIFO waits for the other end, so the writer in the FIFO case runs in the background;
// in the foreground it would block before the program starts.
TEST_F(StreamTest, ConvertsDumpsThatArriveThroughPipes) {
    ASSERT_EQ(mkfifo(dir.path("fifo1.syx").c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"standard input", "\"$@\" /dev/stdin bank1.syx out.002 < bank0.syx"},
        {"process substitution", "\"$@\" <(cat bank0.syx) <(cat bank1.syx) out.002"},
        {"a FIFO", "cat bank1.syx > fifo1.syx & \"$@\" bank0.syx fifo1.syx out.002"},
        {"a pipe as both", "cat bank0.syx | \"$@\" /dev/stdin <(cat bank1.syx) out.002"},
    };
    for (const auto& [label, script] : cases) {
        SCOPED_TRACE(label);
        // An output left by the case before would bring up the question, which the expected text
        // does not have.
        fs::remove(dir.path("out.002"));
        EXPECT_TRUE(ranAs(runShell(dir.root(), script), 0, kBanner + "\n" + kSuccess));
        EXPECT_EQ(fixture::readFile(dir.path("out.002")), patch);
    }
}

TEST_F(StreamTest, CountsAStreamOfTheWrongLengthUpToALimit) {
    // Exactly 1 << 20 = 1048576 bytes is the longest stream still reported by its count. The case
    // with one more byte, from printf, must already say "more than".
    Bytes exactlyOneMiB = dump1;
    exactlyOneMiB.resize(1 << 20, 0x00);
    dir.write("mib.syx", exactlyOneMiB);
    Bytes longer = dump1;
    longer.push_back(0xF7);
    dir.write("long.syx", longer);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cat long.syx", "6364"},
        {"head -c 6000 bank0.syx", "6000"},
        {"cat mib.syx", "1048576"},
        {"cat mib.syx; printf x", "more than 1048576"},
        {"cat bank0.syx /dev/zero", "more than 1048576"},  // never ends
    };
    for (const auto& [producer, size] : cases) {
        SCOPED_TRACE(producer);
        // The number in /dev/fd/N is the shell's choice, so sed puts a fixed word in place of the
        // path before the texts are compared.
        const std::string script = "\"$@\" <(" + producer + ") bank1.syx out.002 | sed 's|/dev/fd/[0-9]*|DUMP|'";
        EXPECT_TRUE(ranAs(runShell(dir.root(), script), 1, kBanner + "\n" + wrongSize("DUMP", size)));
        EXPECT_FALSE(fs::exists(dir.path("out.002")));
    }
}

// The size of a large file comes from the file system, not from reading it.
TEST_F(CliTest, ReportsTheSizeOfAHugeSparseFile) {
    // Starts as a valid dump, so that the size is the only thing wrong with it.
    dir.write("huge.syx", dump1);
    // 5 GiB is 5368709120, beyond 32 bits: a size cut to 32 bits would be shown as 1073741824.
    const std::uintmax_t huge = 5ull << 30;
    std::error_code error;
    fs::resize_file(dir.path("huge.syx"), huge, error);
    if (error) GTEST_SKIP() << "no sparse 5 GiB file here: " << error.message();

    const fixture::RunResult result = run({"huge.syx", "bank1.syx", "out.002"});
    fs::remove(dir.path("huge.syx"));

    EXPECT_TRUE(ranAs(result, 1, kBanner + "\n" + wrongSize("huge.syx", "5368709120")));
    EXPECT_FALSE(fs::exists(dir.path("out.002")));
}

// The wipe and the write are one open: a reader of a FIFO sees one whole patch.
TEST_F(StreamTest, WritesThroughTheOpenThatWiped) {
    ASSERT_EQ(mkfifo(dir.path("out.002").c_str(), 0600), 0);
    Bytes received;
    // The reader needs its own thread, since each side's open waits for the other. It stops at end
    // of file, so a wipe that closed the FIFO before the write would leave it with nothing.
    std::thread reader([&] { received = fixture::readStream(dir.path("out.002")); });

    const fixture::RunResult result = run({"bank0.syx", "bank1.syx", "out.002"}, "y\n");
    // Must come before the checks: until the thread has ended, received may still be changing.
    reader.join();

    EXPECT_TRUE(ranAs(result, 0, kBanner + "\n" + kQuestion + wiped("out.002") + kSuccess));
    EXPECT_EQ(received, patch);
    // The patch must go through the FIFO, not into a plain file put in its place.
    EXPECT_TRUE(fs::is_fifo(dir.path("out.002")));
}

}  // namespace
