/*
 * Checks the loading screen by reading pixels back from a mapped frame and by the loaded picture's
 * name. The fixture copies the UI and art folders into the working directory, since the pictures
 * are opened by relative path. After each test it frees the picture and the fonts, which are
 * globals and would otherwise carry over.
 */
#include "app/loadingscreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/settings.h"
#include "engine/packedbitmap.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/shellwindows.h"
#include "wincore/testing/window_state.h"
#include "wincore/winmain.h"

namespace {

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an error code passed, a failed copy does not throw.
        std::error_code ignored;
        for (const char* folder : {"UI", "art"})
            std::filesystem::copy(
                std::filesystem::path(ZYL_PROGRAM_DIR) / folder, folder,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ignored);
    }
    void TearDown() override {
        freeLoadingScreen();
        unloadUIFonts();
    }
    ScopedWindowState window_;
    // Binds to the setting and keeps a copy of its value, which the destructor writes back even
    // when an assertion ends the test early.
    struct Restore {
        int& value;
        int saved;
        ~Restore() { value = saved; }
    } restoreAsk_{askUserForGraphicSettings, askUserForGraphicSettings};
    ScopedDrawState draw_;
};

TEST_F(LoadingScreenTest, ThePictureIsDrawnCentredOverAClearedFrame) {
    MappedFrame frame(640, 480, 8);
    // A colour other than 0 everywhere, so that a 0 in the corner later proves the clearing.
    fillRect(0, 0, 639, 479, 9);
    quitRequested = 0;
    showLoadingScreen();
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_STREQ(loadingScreen->name, "UI\\Loading Screen\\opening.pbm");
    showTitleText(0);
    EXPECT_EQ(frame.pixel(0, 0), 0u) << "cleared";
    // The picture's top-left corner lands at (160, 140); each pixel is the picture's own.
    EXPECT_EQ(frame.pixel(160, 140), static_cast<std::uint32_t>(loadingScreen->getPixel(0, 0)));
    // The picture's last pixel: 160 + 319 = 479 and 140 + 199 = 339.
    EXPECT_EQ(frame.pixel(479, 339), static_cast<std::uint32_t>(loadingScreen->getPixel(319, 199)));
    EXPECT_EQ(frame.pixel(159, 140), 0u);
}

TEST_F(LoadingScreenTest, TheVersionLineAndTheHintAreWrittenInWhite) {
    MappedFrame frame(640, 480, 32);
    // Only entries 0 and 255 are set, the two colours the text is drawn in.
    std::memset(vgaPalette, 0, 3);
    std::memset(vgaPalette + 3 * 255, 255, 3);
    quitRequested = 0;
    askUserForGraphicSettings = 0;
    setColorTable16();
    loadUIFonts();
    ASSERT_NE(uiFontTall, nullptr);
    showTitleText(0);
    const std::uint32_t white = colorTable32[255];
    ASSERT_NE(white, 0u);
    // Counts exactly white pixels from row top up to, but not including, row bottom.
    auto inkIn = [&](int top, int bottom) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 640; ++x) ink += frame.pixel(x, y) == white;
        return ink;
    };
    EXPECT_GT(inkIn(28, 54), 20) << "the version line";
    EXPECT_EQ(inkIn(60, 130), 0);
    // The hint starts 25 rows above the bottom edge, at 480 - 25 = 455.
    EXPECT_GT(inkIn(455, 480), 20) << "the hint, with the graphics question off";
}

TEST_F(LoadingScreenTest, QuittingLoadsTheLeavingPicture) {
    quitRequested = 1;
    showLoadingScreen();
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_STREQ(loadingScreen->name, "UI\\Loading Screen\\leaving.pbm");
    CPackedBitmap* shown = loadingScreen;
    // The second call returns early, so the pointer must not change.
    showLoadingScreen();
    EXPECT_EQ(loadingScreen, shown) << "one picture until it is freed";
}

}  // namespace
