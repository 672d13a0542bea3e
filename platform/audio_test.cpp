/*
 * Checks the table of format bits, the simulated host's playing, queueing and recording, and SDL's
 * own host. In the simulated host time passes only through advance, so bytes and cursors can be
 * compared exactly; the SDL tests poll until a stream has moved. The last test starts this same
 * program again with an environment variable set: a static initializer sees it, opens the output
 * three times and exits before gtest runs, handing its result back as exit status and stderr text.
 */
#include "platform/audio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>

#include "platform/testing/temp_folder.h"
#include "platform/testing/wait_for.h"

namespace {

// Run by the test below in a copy of this program (the environment asks for it), before any
// test: SDL's default output opened three times on a machine without a sound card.
const bool noSoundCardRun = [] {
    if (!std::getenv("ZYL_NO_SOUND_CARD_RUN")) return false;
    int opened = 0;
    // Each stream is a temporary destroyed before the next pass, so the opens follow one another
    // and never overlap.
    for (int i = 0; i < 3; ++i)
        if (platform::audioHost().openOutput("", {22050, 16, 2}, nullptr)) ++opened;
    // _Exit leaves at once, so main and the tests never run in the copy; the parent reads 0 as
    // three successful opens.
    std::_Exit(opened == 3 ? 0 : 1);
}();

}  // namespace

TEST(AudioFormats, TheTwelveStandardFormatsEachHaveTheirBit) {
    // A bit's position is four times the rate's place, plus 2 for 16 bits, plus 1 for stereo:
    // 44100 Hz, 8-bit stereo gives 8 + 0 + 1 = 9, so 0x200. The last three rows each break one
    // part (rate, bits, channels) and must give 0.
    const struct {
        int rate, bits, channels, bit;
    } cases[] = {
        {11025, 8, 1, 0x1},  {11025, 8, 2, 0x2},   {11025, 16, 1, 0x4},  {11025, 16, 2, 0x8},
        {22050, 8, 1, 0x10}, {22050, 16, 2, 0x80}, {44100, 8, 2, 0x200}, {44100, 16, 2, 0x800},
        {48000, 16, 2, 0},   {22050, 24, 2, 0},    {22050, 16, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bit, platform::standardFormatBit(c.rate, c.bits, c.channels)) << c.rate << " " << c.bits;
}

TEST(CaptureAudioHost, PullsTheLoopingBufferAtItsCursorRoundAndRound) {
    platform::CaptureAudioHost host;
    std::uint8_t bytes[8];
    std::iota(bytes, bytes + 8, 1);
    platform::LoopingAudioBuffer loop;
    loop.data = bytes;
    loop.bytes = 8;
    auto stream = host.openOutput("", {22050, 8, 1}, &loop);
    ASSERT_TRUE(stream);
    EXPECT_FALSE(host.openOutput("", {22050, 8, 1}, &loop)) << "one output at a time";
    host.advance(3);
    EXPECT_TRUE(host.captured().empty()) << "nothing plays while paused";
    stream->play(true);
    host.advance(6);
    // A frame is one byte here. The first six leave the cursor at 6; these four take 7 and 8,
    // wrap, then take 1 and 2, so the cursor ends at 10 mod 8 = 2.
    host.advance(4);
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2}), host.captured());
    EXPECT_EQ(2u, loop.cursor.load());
    // A stream has no close call; destroying it is what frees the host's single output.
    stream.reset();
    EXPECT_FALSE(host.outputOpen());
}

TEST(CaptureAudioHost, DrainsQueuedBlocksInOrder) {
    platform::CaptureAudioHost host;
    auto stream = host.openOutput("Capture Device", {11025, 16, 2}, nullptr);
    ASSERT_TRUE(stream);
    const std::int16_t a[4] = {1, -1, 2, -2};
    const std::int16_t b[2] = {3, -3};
    stream->queue(a, sizeof a);
    stream->queue(b, sizeof b);
    stream->play(true);
    host.advance(2);
    EXPECT_EQ(4u, stream->queuedBytes());
    // A frame is 4 bytes, so the first advance used up the 8 bytes of the first block. Five frames
    // are asked for but one is left: the total is 12 bytes, with no silence added.
    host.advance(5);
    EXPECT_EQ(0u, stream->queuedBytes());
    EXPECT_EQ(12u, host.captured().size());
    EXPECT_FALSE(host.openOutput("Another Card", {11025, 16, 2}, nullptr)) << "unknown devices do not open";
}

TEST(CaptureAudioHost, RecordsItsSourceIntoACaptureBuffer) {
    platform::CaptureAudioHost host;
    host.setCaptureSource({10, 20, 30});
    std::uint8_t bytes[4] = {};
    platform::LoopingAudioBuffer loop;
    loop.data = bytes;
    loop.bytes = 4;
    // Bit 0x1 is 11025 Hz, 8-bit mono, so the first open fails while 22050 Hz (0x10) still works.
    host.refusedCaptureFormats = 0x1;
    EXPECT_FALSE(host.openCapture({11025, 8, 1}, &loop));
    auto stream = host.openCapture({22050, 8, 1}, &loop);
    ASSERT_TRUE(stream);
    stream->play(true);
    // Five bytes are recorded from the repeating source: 10, 20, 30, 10, 20. The buffer holds
    // four, so the fifth overwrites the first and the cursor stops at 1.
    host.advance(5);
    EXPECT_EQ((std::vector<std::uint8_t>{20, 20, 30, 10}), std::vector<std::uint8_t>(bytes, bytes + 4));
    EXPECT_EQ(1u, loop.cursor.load());
}

// SDL's own device (the dummy driver in tests) plays both kinds of output.
TEST(SdlAudioHost, PlaysALoopingBufferAndDrainsQueuedBlocks) {
    platform::AudioHost& host = platform::audioHost();
    const auto devices = host.outputDevices();
    ASSERT_FALSE(devices.empty());
    std::vector<std::uint8_t> bytes(4096, 0);
    platform::LoopingAudioBuffer loop;
    loop.data = bytes.data();
    loop.bytes = static_cast<std::uint32_t>(bytes.size());
    {
        // The bytes and the loop are declared outside this block because the host's thread uses
        // them until the stream is destroyed.
        auto looping = host.openOutput("", {22050, 16, 2}, &loop);
        ASSERT_TRUE(looping);
        looping->play(true);
        EXPECT_TRUE(testwait::waitFor([&] { return loop.cursor.load() != 0; }));
    }
    // The first name is the default device, so a second one, if present, also tries opening by
    // name.
    auto queued = host.openOutput(devices.size() > 1 ? devices[1] : "", {11025, 8, 1}, nullptr);
    ASSERT_TRUE(queued);
    ASSERT_TRUE(queued->queue(bytes.data(), 2048));
    // The stream is still paused, so nothing can have drained yet.
    EXPECT_EQ(2048u, queued->queuedBytes());
    queued->play(true);
    EXPECT_TRUE(testwait::waitFor([&] { return queued->queuedBytes() == 0; }));
}

// Without a sound card the program runs on in silence: every open of the default output
// works, and all it says is that sound is off, once; nothing of ALSA's own complaints.
TEST(SdlAudioHost, WithoutASoundCardSoundIsOffSaidOnceAndQuietly) {
    TempFolder folder;
    folder.write("asound.conf", "");  // ALSA without a single device, whatever the machine has
    const std::string errors = folder / "errors.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ZYL_NO_SOUND_CARD_RUN", "1", 1);
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = open("/dev/null", O_WRONLY);
        if (err < 0 || nothing < 0) _exit(2);
        dup2(err, 2);
        dup2(nothing, 1);
        // Running the program afresh drops any SDL state inherited through fork, so the variables
        // set above are in place before SDL's audio starts.
        execl("/proc/self/exe", "audio_test", static_cast<char*>(nullptr));
        // Reached only when execl fails; 3 tells that apart from a failed open (1) and failed
        // redirection (2).
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string said = folder.read("errors.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an open of the default output failed\n" << said;
    int alsaLines = 0, soundOff = 0;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("ALSA lib") != std::string::npos) ++alsaLines;
        // rfind from position 0 matches only at the start of the line.
        if (line.rfind("Zylvane: sound is off", 0) == 0) ++soundOff;
    }
    EXPECT_EQ(alsaLines, 0) << said;
    EXPECT_EQ(soundOff, 1) << said;
}
