/*
 * Drives the engine against the host object in ScopedJexaEngine, whose device names, formats and
 * refusals are set before a device is opened. Playback tests open a device, set a format, start
 * output and then advance the host by a number of frames. Refilling happens on the mixer thread,
 * so they poll for the result instead of checking at once. The last test swaps in SDL's own
 * device, and the conversion test needs no engine.
 */
#include "core/sound/jexadriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/sound/jexa.h"
#include "core/sound/testing/jexa_testing.h"
#include "platform/system.h"
#include "platform/testing/wait_for.h"

namespace {

// Reads names until getDeviceName answers 0, which is how it signals an index past the end.
std::vector<std::string> deviceTable() {
    std::vector<std::string> names;
    char name[128];
    for (int i = 0; JEXA::getDeviceName(i, name, sizeof name); ++i) names.emplace_back(name);
    return names;
}

// These outlive a single test, so a test that installs the box resets the count first and one that
// changes the answer puts it back.
int gWarningsShown = 0;
int gWarningAnswer = platform::idYes;
// Stands in for the message box, counting the calls and checking the caption as it goes.
int countingWarningBox(const char*, const char* caption, unsigned) {
    EXPECT_STREQ("No native DirectSound Driver.", caption);
    ++gWarningsShown;
    return gWarningAnswer;
}

}  // namespace

TEST(JexaDevices, LoopingEntriesComeFirstThenQueuedOnesUpToTen) {
    ScopedJexaEngine engine;
    // Six devices would make twelve entries; the limit of ten drops the last two queued ones.
    engine.host.devices = {"Primary", "Card B", "Card C", "Card D", "Card E", "Card F"};
    const std::vector<std::string> expected = {"DirectSound: Primary", "DirectSound: Card B", "DirectSound: Card C",
                                               "DirectSound: Card D",  "DirectSound: Card E", "DirectSound: Card F",
                                               "WavOut: Primary",      "WavOut: Card B",      "WavOut: Card C",
                                               "WavOut: Card D"};
    EXPECT_EQ(expected, deviceTable());
    EXPECT_EQ(1, JEXA::hasSoundDevice());
    // Eight bytes hold seven characters and the null, so the name is cut to "DirectS".
    char shortName[8];
    ASSERT_EQ(1, JEXA::getDeviceName(0, shortName, sizeof shortName));
    EXPECT_STREQ("DirectS", shortName);
    // The buffer still holds the earlier name here, so the empty string below shows that a failed
    // call clears it.
    EXPECT_EQ(0, JEXA::getDeviceName(10, shortName, sizeof shortName));
    EXPECT_STREQ("", shortName);
}

TEST(JexaDevices, QueuedDeviceNamesStopAtPunctuation) {
    const struct {
        const char* product;
        const char* cleaned;
    } cases[] = {
        {"Sound Blaster! Live", "Sound Blaster"},
        {"!Wow Card", ""},
        {"HDA Intel PCH  ", "HDA Intel PCH"},
        {"USB Audio (hw:1,0)", "USB Audio"},
    };
    for (const auto& c : cases) {
        char out[128];
        JEXA::cleanProductName(c.product, out, sizeof out);
        EXPECT_STREQ(c.cleaned, out) << c.product;
    }
    ScopedJexaEngine engine;
    // The leading bracket leaves nothing of the product name, so the queued entry takes the fixed
    // name while the looping entry keeps the host's own.
    engine.host.devices = {"(default)"};
    EXPECT_EQ((std::vector<std::string>{"DirectSound: (default)", "Unknown Sound Board"}), deviceTable());
}

TEST(JexaDevices, AnEmulatedDefaultDeviceGivesWayToAQueuedDeviceWithoutWarning) {
    ScopedJexaEngine engine;
    gWarningsShown = 0;
    // Installed to prove that it is not called: the emulated device is opened quietly and closed
    // again before the queued one is tried.
    JEXA::setWarningBox(countingWarningBox);
    engine.host.emulatedDevices = {"Capture Device"};
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    EXPECT_STREQ("WavOut: Capture Device", JEXA::state().deviceName);
    EXPECT_EQ(0, JEXA::state().waveOutDevice);
    EXPECT_EQ(0, gWarningsShown);
}

TEST(JexaDevices, TheEmulationWarningCanBeTurnedOffUntilANativeDriverOpens) {
    ScopedJexaEngine engine;
    gWarningsShown = 0;
    gWarningAnswer = platform::idNo;
    JEXA::setWarningBox(countingWarningBox);
    engine.host.emulatedDevices = {"Capture Device"};
    // With no standard format openWaveOut fails, and openDefaultDevice comes back to the looping
    // driver with the warning allowed.
    engine.host.formats = 0;  // no queued format: the looping driver it is, emulated
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    EXPECT_STREQ("DirectSound: Capture Device", JEXA::state().deviceName);
    EXPECT_EQ(1, JEXA::driverEmulated());
    EXPECT_EQ(1, gWarningsShown);
    EXPECT_EQ(0, JEXA::state().warnEmulDriver);

    JEXA::closeDevice();
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    EXPECT_EQ(1, gWarningsShown) << "answered No: not again";

    JEXA::closeDevice();
    // The device now counts as native, and opening it sets warnEmulDriver again despite the
    // earlier No.
    engine.host.emulatedDevices.clear();
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    EXPECT_EQ(1, JEXA::state().warnEmulDriver);
    gWarningAnswer = platform::idYes;
}

TEST(JexaDevices, AQueuedDeviceOffersItsStandardRates) {
    ScopedJexaEngine engine;
    engine.host.formats = 0x0FF;  // 11025 and 22050 Hz only
    // The lower-case name checks that entries are found regardless of case.
    ASSERT_EQ(1, JEXA::openDeviceEntry("wavout: capture device"));
    const JEXA::State& st = JEXA::state();
    EXPECT_EQ(11025, st.ranges[JEXA::range16Stereo].lowest);
    EXPECT_EQ(22050, st.ranges[JEXA::range16Stereo].highest);
    // Nothing at or above 30000 is offered, so the answer falls to the nearest rate below.
    EXPECT_EQ(22050, JEXA::probeRate(16, 30000, 2));
    // 8192 is the lowest rate probeRate accepts; the nearest offered rate above it is 11025.
    EXPECT_EQ(11025, JEXA::probeRate(8, 8192, 1));
    // The call succeeds although 44100 is not offered; outRate then shows the rate really used.
    ASSERT_EQ(1, JEXA::setOutputFormat(16, 44100, JEXA::STEREO));
    EXPECT_EQ(22050, st.outRate);
    EXPECT_EQ(0, JEXA::openDeviceEntry("WavOut: Nowhere"));
}

TEST(JexaOutput, TheLoopingDriverRefillsTheBlocksThePlayCursorLeft) {
    ScopedJexaEngine engine;
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    ASSERT_EQ(1, JEXA::setOutputFormat(8, 22050, JEXA::MONO));
    ASSERT_EQ(1, JEXA::startOutput());
    const int frames = JEXA::state().framesPerBlock;
    const int blocks = JEXA::state().blockCount;
    // Two steps more than there are blocks, so nextBlock has to wrap to the start and go on from
    // there.
    for (int played = 1; played <= blocks + 2; ++played) {
        engine.host.advance(frames);
        // After whole blocks have played, the cursor stands at the start of block played % blocks,
        // and refilling stops there. With four blocks, the fifth step expects 1.
        const int expected = played % blocks;
        // Waiting before the next advance lets the mixer thread catch up, so nextBlock trails the
        // cursor by one block at a time.
        EXPECT_TRUE(testwait::waitFor([&] {
            JEXA::Lock guard;
            return JEXA::state().nextBlock == expected;
        })) << played;
    }
    const auto captured = engine.host.captured();
    // A frame is one byte in 8-bit mono, so the frame count is also the byte count.
    ASSERT_EQ(static_cast<std::size_t>(frames * (blocks + 2)), captured.size());
    for (std::uint8_t b : captured) ASSERT_EQ(0x80, b) << "8-bit silence is mid-scale";
    EXPECT_EQ(1, JEXA::stopOutput(1));
    EXPECT_FALSE(engine.host.outputPlaying());
    EXPECT_FALSE(JEXA::state().mixerRunning);
}

TEST(JexaOutput, TheQueuedDriverQueuesEachBlockAgainOnceDrained) {
    ScopedJexaEngine engine;
    ASSERT_EQ(1, JEXA::openDeviceEntry("WavOut: Capture Device"));
    ASSERT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::STEREO));
    ASSERT_EQ(1, JEXA::startOutput());
    const JEXA::State& st = JEXA::state();
    const std::size_t bytes = static_cast<std::size_t>(st.blockCount) * st.bytesPerBlock;
    // One full round plays exactly the blocks that startDriver queued.
    engine.host.advance(st.blockCount * st.framesPerBlock);
    ASSERT_EQ(bytes, engine.host.captured().size());
    // Once the mixer thread has queued every block again, a second round plays whole.
    EXPECT_TRUE(testwait::waitFor([&] {
        // Advances a block per poll because the mixer thread may not have queued the next one yet.
        engine.host.advance(st.framesPerBlock);
        return engine.host.captured().size() >= 2 * bytes;
    }));
    // A remainder would mean that a block had been played in part.
    EXPECT_EQ(0u, engine.host.captured().size() % st.bytesPerBlock);
}

TEST(JexaCapture, SamplesConvertBetweenWidthsChannelsAndRates) {
    const JEXA::SampleFormat mono8{11025, 8, 1, 0}, stereo8{11025, 8, 2, 0};
    const JEXA::SampleFormat mono16{11025, 16, 1, 1}, stereo16{11025, 16, 2, 1};
    {
        const std::int16_t in[4] = {1000, -3001, 0x1234, 0x7FFF};
        std::uint8_t out[2];
        ASSERT_EQ(2, JEXA::convertSamples(in, 2, stereo16, out, mono8));
        EXPECT_EQ(0x7C, out[0]);  // the mean -1001 rounded down: high byte 0xFC, made unsigned
        // The sum 37427 halves to 18713, whose high byte is 73; adding 128 for the unsigned form
        // gives 201.
        EXPECT_EQ(((0x1234 + 0x7FFF) >> 1 >> 8) + 0x80, out[1]);
    }
    {
        // 0xC0 lies 64 above the unsigned middle 0x80 and 0x40 lies 64 below; times 256 that is
        // 0x4000 and -0x4000, copied to both channels.
        const std::uint8_t in[2] = {0xC0, 0x40};
        std::int16_t out[4];
        ASSERT_EQ(2, JEXA::convertSamples(in, 2, mono8, out, stereo16));
        EXPECT_EQ(0x4000, out[0]);
        EXPECT_EQ(0x4000, out[1]);
        EXPECT_EQ(-0x4000, out[2]);
        std::int16_t mono[1];
        // The same two bytes now serve as the left and right samples of one stereo frame.
        ASSERT_EQ(1, JEXA::convertSamples(in, 1, stereo8, mono, mono16));
        EXPECT_EQ(0, mono[0]) << "+64 and -64 about mid-scale";
    }
    {
        std::int16_t in[11025];
        // Each sample equals its index, so an output value tells which source frame was picked.
        for (int i = 0; i < 11025; ++i) in[i] = static_cast<std::int16_t>(i);
        std::int16_t out[8000];
        ASSERT_EQ(8000, JEXA::convertSamples(in, 11025, mono16, out, JEXA::SampleFormat{8000, 16, 1, 1}));
        EXPECT_EQ(0, out[0]);
        EXPECT_EQ(1, out[1]);  // 1 x 11025 / 8000
        // 7999 x 11025 / 8000 is 11023.6, rounded down; no interpolation takes place.
        EXPECT_EQ(11023, out[7999]);
    }
}

TEST(JexaCapture, ARequestTheCardLacksIsConverted) {
    ScopedJexaEngine engine;
    engine.host.recordFormats = 0x3;          // 11025 Hz 8-bit only
    engine.host.refusedCaptureFormats = 0x2;  // and its stereo form does not open
    engine.host.setCaptureSource({0xC0});
    // 8-bit mono scores 3 against this request and 8-bit stereo 5, so the mono form is tried first
    // and opens.
    ASSERT_EQ(1, JEXA::setCaptureFormat(2048, 8000, 16, 1, 1));
    ASSERT_EQ(1, JEXA::startCapture());
    EXPECT_EQ(11025, engine.host.captureFormat().rate);
    EXPECT_EQ(8, engine.host.captureFormat().bits);
    EXPECT_EQ(1, engine.host.captureFormat().channels);
    // Fewer than the 2048 frames of the ring, so the region does not wrap and comes in one part.
    engine.host.advance(1102);
    void *first, *second;
    int firstFrames, secondFrames;
    ASSERT_EQ(1, JEXA::readCapture(&first, &firstFrames, &second, &secondFrames));
    // 799 frames, since 799.6 is rounded down.
    EXPECT_EQ(1102 * 8000 / 11025, firstFrames);
    EXPECT_EQ(0, secondFrames);
    ASSERT_TRUE(first);
    const auto* samples = static_cast<const std::int16_t*>(first);
    for (int i = 0; i < firstFrames; ++i) ASSERT_EQ(0x4000, samples[i]) << i;
    JEXA::releaseCaptureRegion();
    // The host has not advanced since the last read, so the call succeeds with no frames.
    ASSERT_EQ(1, JEXA::readCapture(&first, &firstFrames, &second, &secondFrames));
    EXPECT_EQ(0, firstFrames) << "nothing new";
    EXPECT_EQ(1, JEXA::stopCapture());
}

TEST(JexaCapture, WithoutFullDuplexCaptureWaitsForOutputToStop) {
    ScopedJexaEngine engine;
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    ASSERT_EQ(1, JEXA::startOutput());
    ASSERT_EQ(1, JEXA::setCaptureFormat(1024, 11025, 8, 1, 0));
    EXPECT_EQ(0, JEXA::startCapture());
    JEXA::stopOutput(0);
    // No new setCaptureFormat is needed: the refused start left the stored request in place.
    EXPECT_EQ(1, JEXA::startCapture());
}

// SDL's own device (the dummy driver in tests) drains the looping buffer in real time; the
// mixer thread keeps refilling the blocks behind its cursor.
TEST(JexaOutput, PlaysThroughSdlsOwnDevice) {
    ScopedJexaEngine engine;
    // Null puts the platform's own host back in place of the test's.
    platform::setAudioHost(nullptr);
    // The table may still list the other host's devices, so it has to be rebuilt before opening.
    JEXA::forgetDeviceTable();
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    ASSERT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::STEREO));
    ASSERT_EQ(1, JEXA::startOutput());
    std::vector<int> seen;
    EXPECT_TRUE(testwait::waitFor([&] {
        JEXA::Lock guard;
        const int next = JEXA::state().nextBlock;
        // Notes changes of nextBlock. With four blocks the wait ends at five entries, such as 0,
        // 1, 2, 3, 0, which takes at least a full round of refills.
        if (seen.empty() || seen.back() != next) seen.push_back(next);
        return seen.size() > static_cast<std::size_t>(JEXA::state().blockCount);
    }));
    EXPECT_EQ(1, JEXA::stopOutput(1));
    JEXA::closeDevice();
}
