/*
 * Calls the movie, cloud texture, light and sky model entries and reads back the globals they
 * write or the windows they open. SkyEntries resets the texture names, light scalars and swap flag
 * after each test, because they outlive a situation and would leak into the next test.
 * MovieEntries records a short movie of its own, so playback needs no file from elsewhere, and it
 * moves a test clock forward instead of waiting.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/weather/cloudlayer.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "engine/testing/draw_state.h"
#include "sdk/testing/hostapi_testing.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/windows/moviewindow.h"
#include "ui/windows/movies.h"

namespace {

// Three names in the 64-byte fields a plug-in passes.
struct SNameFields {
    // The fields lie one after another, at bytes 0, 64 and 128, which is the layout the entries
    // read from a single pointer. Zeroing the array and copying at most 63 characters leaves each
    // field terminated.
    char field[3][64] = {};
    SNameFields(const std::string& a, const std::string& b, const std::string& c) {
        std::strncpy(field[0], a.c_str(), 63);
        std::strncpy(field[1], b.c_str(), 63);
        std::strncpy(field[2], c.c_str(), 63);
    }
};

// Returning a std::string makes the comparisons below compare text and not addresses.
std::string cloudName(int which) { return cloudTexture(which).name; }

class SkyEntries : public HostApiSituationTest {
protected:
    void TearDown() override {
        resetCloudTextureNames();
        // These are constants, not values saved at set-up: whatever a test stored, the next one
        // starts from 0.5, 1, 0.5 and 0.25.
        lightScalarDawn = 0.5f, lightScalarDay = 1.0f, lightScalarDusk = 0.5f, lightScalarNight = 0.25f;
        randomlySwapSkies = 1;
        HostApiSituationTest::TearDown();
    }
};

TEST_F(SkyEntries, TextureSettersFillTheirTablesCutToFifteenAndLeaveTheLightning) {
    // Forty characters fit the 64-byte field but not the texture record, so the cut to 15 happens
    // in the host and not in this helper.
    const SNameFields broken(std::string(40, 'B'), "BRK2.RAW", "BRK3.RAW");
    entry<ZylSetTextureNamesFn>(kHostSetBrokenCloudTextures)(&broken.field[0][0]);
    EXPECT_EQ(cloudName(kTexBroken1), std::string(15, 'B'));
    EXPECT_EQ(cloudName(kTexBroken2), "BRK2.RAW");
    EXPECT_EQ(cloudName(kTexBroken3), "BRK3.RAW");

    // A field without an end is read within its 64 bytes.
    SNameFields panels("", "P2.RAW", "P3.RAW");
    // This also overwrites the terminator the constructor left. The byte after the field is the
    // first letter of the next name, so a read that went on would run into it.
    std::memset(panels.field[0], 'P', 64);
    entry<ZylSetTextureNamesFn>(kHostSetCloudPanelTextures)(&panels.field[0][0]);
    EXPECT_EQ(cloudName(kTexPanel1), std::string(15, 'P'));
    EXPECT_EQ(cloudName(kTexPanel2), "P2.RAW");
    EXPECT_EQ(cloudName(kTexPanel3), "P3.RAW");

    // The overcast entry takes one plain string, not three fields, so a short literal is enough.
    entry<ZylSetTextureNamesFn>(kHostSetOvercastCloudTextures)("GREY.RAW");
    EXPECT_EQ(cloudName(kTexOvercast), "GREY.RAW");

    const SNameFields lightning("L1.RAW", "L2.RAW", "L3.RAW");
    // This entry ignores its argument, so the built-in names must still be there.
    entry<ZylSetTextureNamesFn>(kHostSetLightningTextures)(&lightning.field[0][0]);
    EXPECT_EQ(cloudName(kTexLightning1), "LTNING1.RAW");
    EXPECT_EQ(cloudName(kTexLightning2), "LTNING2.RAW");
    EXPECT_EQ(cloudName(kTexLightning3), "LTNING3.RAW");
}

TEST_F(SkyEntries, TheAmbientMultiplierIsKeptAndOneWithoutASituation) {
    entry<ZylSetAmbientLightMultiplierFn>(kHostSetAmbientLightMultiplier)(0.75f);
    EXPECT_FLOAT_EQ(entry<ZylGetAmbientLightMultiplierFn>(kHostGetAmbientLightMultiplier)(), 0.75f);
    // The level is written straight into the situation because the tested entries only read it.
    situation->ambientLevel = 0.4f;
    EXPECT_FLOAT_EQ(entry<ZylGetAmbientLightLevelFn>(kHostGetAmbientLightLevel)(), 0.4f);
    situation->brightness = 1.0f;

    // The global is taken away for a moment and must be back before TearDown uses it. The checks
    // in between are EXPECTs, which do not leave the test early on failure.
    CSituation* running = situation;
    situation = nullptr;
    EXPECT_FLOAT_EQ(entry<ZylGetAmbientLightMultiplierFn>(kHostGetAmbientLightMultiplier)(), 1.0f);
    EXPECT_FLOAT_EQ(entry<ZylGetAmbientLightLevelFn>(kHostGetAmbientLightLevel)(), 0.0f);
    entry<ZylSetAmbientLightMultiplierFn>(kHostSetAmbientLightMultiplier)(3.0f);  // nothing to store in
    situation = running;
}

TEST_F(SkyEntries, LightScalarsRoundTripUnclamped) {
    // 1.5 and -0.25 lie outside 0 to 1, so clamping would show. All four values are exact binary
    // fractions and can be compared for equality.
    entry<ZylSetLightScalarsFn>(kHostSetLightScalars)(1.5f, -0.25f, 0.75f, 0.125f);
    float dawn = 0, day = 0, dusk = 0, night = 0;
    entry<ZylGetLightScalarsFn>(kHostGetLightScalars)(&dawn, &day, &dusk, &night);
    EXPECT_EQ((std::array<float, 4>{dawn, day, dusk, night}), (std::array<float, 4>{1.5f, -0.25f, 0.75f, 0.125f}));
    entry<ZylSetLightScalarsFn>(kHostSetLightScalars)(0.5f, 1.0f, 0.5f, 0.25f);
    EXPECT_EQ(lightScalarDawn, 0.5f);
    EXPECT_EQ(lightScalarDay, 1.0f);
    EXPECT_EQ(lightScalarDusk, 0.5f);
    EXPECT_EQ(lightScalarNight, 0.25f);
}

TEST_F(SkyEntries, SkyModelsSelectByNameAndSwappingToggles) {
    // No sky file: one default sky.
    entry<ZylLoadSkyModelsFn>(kHostLoadSkyModels)(nullptr);
    const int count = skyModelCount();
    ASSERT_EQ(count, 1);
    // A failed lookup answers the number of models, here 1, while success answers 0. The two stay
    // distinct as long as at least one model is loaded.
    EXPECT_EQ(entry<ZylSelectSkyModelFn>(kHostSelectSkyModel)("no such sky"), count);
    EXPECT_EQ(entry<ZylSelectSkyModelFn>(kHostSelectSkyModel)(nullptr), count);
    EXPECT_EQ(entry<ZylSelectSkyModelFn>(kHostSelectSkyModel)(skyModel(count - 1).name), 0);
    EXPECT_EQ(skyBlend().source, count - 1);

    randomlySwapSkies = 1;
    // The entry answers the value from before the switch: 1 while turning swapping off, then 0
    // while turning it on again.
    EXPECT_EQ(entry<ZylRandomlySwapSkiesFn>(kHostRandomlySwapSkies)(), 1);
    EXPECT_EQ(entry<ZylRandomlySwapSkiesFn>(kHostRandomlySwapSkies)(), 0);
    EXPECT_EQ(randomlySwapSkies, 1);
}

TEST_F(SkyEntries, ReservedEntriesAnswerZeroAndAMissingMovieDoesNotOpen) {
    for (int index : {kHostSetSkyBackdrop, kHostShowSkyBackdrop, kHostSetDomeRGBSaturation, kHostGetDomeRGBSaturation,
                      kHostReservedSetting})
        EXPECT_EQ(entry<ZylReservedOperationFn>(index)(), 0) << index;
    EXPECT_EQ(entry<ZylOpenMovieFn>(kHostOpenMovie)("movies\\missing.mov"), nullptr);
}

TEST_F(SkyEntries, PlayMovieAddsItsWindowEvenWhenTheMovieDoesNotOpen) {
    entry<ZylPlayMovieFn>(kHostPlayMovie)("movies\\missing.mov", 10, 20, 1);
    auto* window = dynamic_cast<CMovieWindow*>(situation->findWindow("moov"));
    ASSERT_NE(window, nullptr);
    // The failed open leaves a window without a player, so code using the window has to allow for
    // a null player.
    EXPECT_EQ(window->player, nullptr);
    EXPECT_TRUE(window->closeAtEnd);
    situation->closeAllWindows();
}

// The intro movie as the program records it: three tenths of a second of the frame buffer
// through the movie recorder, at 16 x 12.
class MovieEntries : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        startMovieCapture(kIntro, 16, 12, 10);
        ASSERT_EQ(isMovieCapturing(), 1);
        // Three frames at 10 a second make 0.3 seconds. The tests rely on this: 0.15 lands inside
        // the movie and 1.0 passes its end.
        for (int k = 0; k < 3; ++k) captureMovieFrame();
        stopMovieCapture();
    }
    static constexpr const char* kIntro = "movies\\zylintro.mov";
    // These members are constructed before SetUp runs, so the frame buffer exists when the capture
    // reads it.
    ScopedDrawState draw_;
    MappedFrame screen_{320, 200, 32};  // recorded, and for the windows to fit
    uitesting::ScopedTestClock clock_;
};

TEST_F(MovieEntries, AStartedMovieIsPlayingUntilItsEnd) {
    void* player = entry<ZylOpenMovieFn>(kHostOpenMovie)(kIntro);
    ASSERT_NE(player, nullptr);
    const auto action = [&](int index) { entry<ZylMovieActionFn>(index)(player); };
    const auto playing = [&] { return entry<ZylIsMoviePlayingFn>(kHostIsMoviePlaying)(player); };
    action(kHostStartMovie);
    clock_.advance(0.15);
    action(kHostRunMovieTask);
    EXPECT_EQ(playing(), 1);
    EXPECT_GT(static_cast<SMoviePlayer*>(player)->movie.time, 0u);
    action(kHostStopMovie);
    clock_.advance(1.0);
    action(kHostRunMovieTask);
    // The entry tells whether the end has been reached, not whether time is running. The stopped
    // movie does not move on during the second that passes, so it still answers 1.
    EXPECT_EQ(playing(), 1) << "stopped before its end";
    action(kHostStartMovie);
    clock_.advance(1.0);
    action(kHostRunMovieTask);
    EXPECT_EQ(playing(), 0);
    action(kHostFreeMovie);
}

TEST_F(MovieEntries, PlayMovieClosesAtTheEndOnlyWhenAskedAndNotPaused) {
    struct Case {
        std::int32_t closeWhenDone;
        bool paused, closes;
    };
    // The third case asks for closing but pauses at the end, and the pause wins: the window stays.
    for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}}) {
        entry<ZylPlayMovieFn>(kHostPlayMovie)(kIntro, 10, 20, c.closeWhenDone);
        auto* window = dynamic_cast<CMovieWindow*>(situation->findWindow("moov"));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->player, nullptr);
        EXPECT_EQ(window->getX(), 10);
        EXPECT_EQ(window->getY(), 20);
        EXPECT_EQ(window->getWidth(), 16);
        // At its end, and then paused or not by the user.
        clock_.advance(1.0);
        runMovieTask(window->player);
        EXPECT_EQ(isMoviePlaying(window->player), 0);
        if (c.paused) window->regionDoubleClicked(kRegionClient, 1, 1);
        // Closing is decided while drawing, so the window has to be drawn once after its movie
        // ends. It leaves the situation's list at once, but the object is deleted later, by
        // deleteClosingWindows.
        window->draw();
        EXPECT_EQ(situation->hasWindow(window), !c.closes) << c.closeWhenDone << c.paused;
        situation->deleteClosingWindows();
        situation->closeAllWindows();
    }
}

}  // namespace
