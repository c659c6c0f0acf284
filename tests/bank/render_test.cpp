// talvex-bank render: the WAV file of one note, its settings and their
// bounds, and the voices it refuses.
#include <filesystem>

#include "bank_test.h"
#include "voice_fixture.h"

namespace {

using fixture::Bytes;

// The 44 bytes before the samples of a mono 16-bit PCM WAV.
Bytes wavHeader(std::uint32_t rate, std::uint32_t samples) {
    // WAV numbers are stored low byte first: 44100 is 0xAC44 and becomes 44 AC 00 00.
    const auto le32 = [](std::uint32_t v) {
        return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    };
    Bytes header = {'R', 'I', 'F', 'F'};
    const auto append = [&header](const Bytes& more) { header.insert(header.end(), more.begin(), more.end()); };
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus two bytes a sample. For
    // 88200 samples that is 176436.
    append(le32(36 + 2 * samples));
    // The format chunk is 16 bytes long and declares format 1, plain PCM, with one channel.
    append({'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0});
    append(le32(rate));
    // Bytes per second, at two bytes for each mono sample; the next field repeats the 2 as the
    // size of one frame, followed by 16 bits per sample.
    append(le32(2 * rate));
    append({2, 0, 16, 0, 'd', 'a', 't', 'a'});
    append(le32(2 * samples));
    return header;
}

class RenderTest : public BankTest {
protected:
    // Runs before each test, so each finds a new bank.syx. The array counts voices from 0 and the
    // command line from 1: voices[4] is bank.syx:5.
    void SetUp() override {
        Voices voices = fixtureVoices(3);
        voices[4] = Bytes(64, 0);  // voice 5: never given a sound
        dir.write("bank.syx", dumpOf(voices));
    }
};

TEST_F(RenderTest, WritesOneNoteAsAWavFileAtEitherRate) {
    struct Case {
        std::vector<std::string> args;
        std::uint32_t rate;
        std::uint32_t samples;
        std::string said;
    };
    // The first case shows the defaults: 1 s on and 1 s released make 125000 chip samples at 62500
    // Hz, and 125000 x 441 / 625 = 88200 at 44100 Hz. At --rate 62500 the count stays 125000. Zero
    // times are allowed and give a file with a header and no samples.
    const std::vector<Case> cases = {
        {{"bank.syx:2", "a.wav"},
         44100,
         88200,
         "note 60, velocity 127, 1 s on, 1 s released, 88200 samples at 44100 Hz"},
        {{"--rate", "62500", "--note", "69", "--velocity", "80", "bank.syx:2", "a.wav"},
         62500,
         125000,
         "note 69, velocity 80, 1 s on, 1 s released, 125000 samples at 62500 Hz"},
        // round(0.25 x 62500) + round(0.5 x 62500) chip samples, then floor(n x 441 / 625)
        {{"--on", "0.25", "--release", "0.5", "bank.syx:2", "a.wav"},
         44100,
         33075,
         "note 60, velocity 127, 0.25 s on, 0.5 s released, 33075 samples at 44100 Hz"},
        {{"--on", "0", "--release", "0", "bank.syx:2", "a.wav"},
         44100,
         0,
         "note 60, velocity 127, 0 s on, 0 s released, 0 samples at 44100 Hz"},
    };
    // Index 1 of the bank made with seed 3 is voice 2, the one rendered; its first seven bytes are
    // the name that the message quotes.
    const Bytes voice2 = fixture::voiceBytes(3, 1);
    const std::string name(voice2.begin(), voice2.begin() + 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = {"render", "--force"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_TRUE(ranAs(run(args), 0, "wrote a.wav: \"" + name + "\" from bank.syx:2, " + c.said + "\n"));
        const Bytes wav = read("a.wav");
        // The size is asserted first because the next line reads 44 bytes through iterators and
        // would run past the end of a shorter file.
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples);
        EXPECT_EQ(Bytes(wav.begin(), wav.begin() + 44), wavHeader(c.rate, c.samples));
        if (c.samples > 0) {
            EXPECT_NE(wav, Bytes(wav.size(), 0)) << "a voice with a sound is not silent";
        }
    }
}

// An all-zero voice is not refused: the run succeeds and writes the full default length, with each
// sample zero.
TEST_F(RenderTest, AVoiceNeverGivenASoundIsSilent) {
    ASSERT_EQ(run({"render", "bank.syx:5", "empty.wav"}).exitCode, 0);
    const Bytes wav = read("empty.wav");
    ASSERT_EQ(wav.size(), 44u + 2 * 88200);
    EXPECT_EQ(Bytes(wav.begin() + 44, wav.end()), Bytes(2 * 88200, 0));
}

TEST_F(RenderTest, RefusesSettingsOutOfRangeAsUsageErrors) {
    // The values lie just outside a bound or fail as numbers: nan is no usable time, 1s has a
    // trailing letter, and the twenty nines exceed 64 bits. 48000 is a common rate but not one of
    // the two offered.
    const std::vector<std::vector<std::string>> cases = {
        {"--note", "128"},    {"--note", "-1"},
        {"--velocity", "0"},  {"--velocity", "128"},
        {"--on", "-0.5"},     {"--on", "60.5"},
        {"--release", "nan"}, {"--release", "1s"},
        {"--rate", "48000"},  {"--note", "99999999999999999999"},
    };
    for (const auto& options : cases) {
        SCOPED_TRACE(testing::PrintToString(options));
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"bank.syx:1", "a.wav"});
        const fixture::RunResult result = run(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
    // One check after the loop is enough, since nothing in the loop removes a.wav and a file
    // written by any case would still be there.
    EXPECT_FALSE(std::filesystem::exists(dir.path("a.wav")));
}

TEST_F(RenderTest, TakesOneVoiceThatTheFileHolds) {
    struct Case {
        std::string voice;
        int exitCode;
        std::string errStart;
    };
    // A range or a missing voice number is a usage error, status 2. A well-formed name that the
    // file cannot satisfy, such as voice 49 in a bank of 48, gives status 1 and names the file.
    const std::vector<Case> cases = {
        {"bank.syx:1-2", 2, "VOICE: name one voice, such as FILE:1"},
        {"bank.syx", 2, "VOICE: name one voice, such as FILE:1"},
        {"bank.syx:49", 1, "talvex-bank: bank.syx: "},
        {"bank.syx:2:1", 1, "talvex-bank: bank.syx: "},
        {"missing.syx:1", 1, "talvex-bank: missing.syx: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        const fixture::RunResult result = run({"render", c.voice, "a.wav"});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, "");
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // error begins with errStart.
        EXPECT_EQ(result.err.rfind(c.errStart, 0), 0u) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path("a.wav")));
}

TEST_F(RenderTest, AsksBeforeReplacingAFile) {
    dir.write("a.wav", kOldFile);
    // The second argument is the user's answer on standard input. Declining ends with status 1,
    // with the question on standard output and the reason on standard error.
    EXPECT_TRUE(ranWithReason(run({"render", "bank.syx:1", "a.wav"}, "n\n"), 1, "a.wav: " + std::string(kQuestion),
                              "talvex-bank: a.wav: "));
    EXPECT_EQ(read("a.wav"), kOldFile);
}

}  // namespace
