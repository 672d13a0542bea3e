/*
 * Checks the bitmap video back end in two stages: first in memory alone, through headers, colour
 * tables and row addresses, then through a window on SDL's dummy driver, by reading the presented
 * pixels back as 0x00RRGGBB. The tests share one writable palette, which the video objects read
 * through a pointer, so an edit to it stands for a palette change in the running program. Each
 * test starts from rampPalette(), which refills the table and so undoes the edits of the test
 * before. The last test goes through the video layer's global functions instead of the class and
 * needs its hooks, back end and main window set before the first mode.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "devbuild/dibvideo.h"
#include "platform/window.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"
#include "wincore/testing/video_state.h"
#include "wincore/testing/window_state.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

std::uint8_t greyRamp[768];

// Entry i is red i, green 7, blue 255 - i, so a shown colour tells which index made it: index 200
// gives C8 07 37, the pixel 0xC80737.
const std::uint8_t* rampPalette() {
    for (int i = 0; i < 256; ++i) greyRamp[3 * i] = static_cast<std::uint8_t>(i), greyRamp[3 * i + 1] = 7,
                                  greyRamp[3 * i + 2] = static_cast<std::uint8_t>(255 - i);
    return greyRamp;
}

// In the 16 and 32-bit modes the first three colour entries hold channel masks, not colours. Blue
// is the lowest byte: the mask 0xF800 is stored as blue 0x00, green 0xF8.
std::uint32_t maskOf(const SBitmapColour& c) {
    return std::uint32_t(c.blue) | std::uint32_t(c.green) << 8 | std::uint32_t(c.red) << 16 |
           std::uint32_t(c.reserved) << 24;
}

TEST(DibVideo, ModesGiveTheirHeaderMasksShiftsAndLosses) {
    struct Case {
        int bits;
        std::uint32_t compression;
        std::uint32_t masks[3];
        int shifts[3];
        // Loss is 8 minus the bits in the mask: five bits in 0xF800 lose 3, six bits in 0x07E0
        // lose 2, a full byte loses none.
        int losses[3];
    } cases[] = {
        {16, kBitmapBitFields, {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {3, 2, 3}},
        {32, kBitmapBitFields, {0xFF0000, 0xFF00, 0xFF}, {16, 8, 0}, {0, 0, 0}},
    };
    // One object takes both modes in turn, so the second case also fails if masks or sizes of the
    // first are left behind.
    CDibVideo video(rampPalette());
    for (const Case& c : cases) {
        ASSERT_TRUE(video.setScreenResolution(64, 32, c.bits));
        const SBitmapHeader& h = video.header();
        EXPECT_EQ(h.size, 40u);
        EXPECT_EQ(h.width, 64);
        EXPECT_EQ(h.height, -32);
        EXPECT_EQ(h.planes, 1);
        EXPECT_EQ(h.bitCount, c.bits);
        EXPECT_EQ(h.compression, c.compression);
        EXPECT_EQ(h.sizeImage, 64u * 32 * (c.bits / 8));
        const SDibChannel* channels[] = {&video.red(), &video.green(), &video.blue()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(maskOf(video.colours()[i]), c.masks[i]) << c.bits;
            EXPECT_EQ(channels[i]->shift, c.shifts[i]) << c.bits;
            EXPECT_EQ(channels[i]->loss, c.losses[i]) << c.bits;
        }
        EXPECT_EQ(video.logicalPalette(), nullptr);
    }
    // A mask with no bits has no lowest bit to look for; the expected answer is the full 32, not
    // 8.
    EXPECT_EQ(describeChannel(0).loss, 32);
    EXPECT_FATAL(video.setScreenResolution(64, 32, 24), "Invalid bitsPerPixel in createBitmap(): bitsPerPixel=24");
}

TEST(DibVideo, EightBitsTakeThePaletteAndAPaletteChangeRebuildsTheBitmap) {
    CDibVideo video(rampPalette());
    ASSERT_TRUE(video.setScreenResolution(16, 8, 8));
    EXPECT_EQ(video.header().compression, kBitmapRgb);
    ASSERT_NE(video.logicalPalette(), nullptr);
    // The samples lie on both sides of the limits: 9 and 246 must be unflagged, 10 and 245
    // reserved, which leaves ten entries at each end for the system's own colours.
    for (int i : {0, 9, 10, 200, 245, 246, 255}) {
        EXPECT_EQ(video.colours()[i].red, i);
        EXPECT_EQ(video.colours()[i].blue, 255 - i);
        EXPECT_EQ(video.logicalPalette()[i].flags, i >= 10 && i <= 245 ? kPaletteReserved : 0) << i;
    }
    video.frameRow(3)[5] = 77;
    const int before = video.bitmapGeneration();
    // The video holds a pointer to this table, so the edit needs only setColorTable16() to be
    // picked up.
    greyRamp[3 * 77] = 1;
    video.setColorTable16();
    EXPECT_GT(video.bitmapGeneration(), before);
    EXPECT_EQ(video.colours()[77].red, 1);
    EXPECT_EQ(video.frameRow(3)[5], 0);  // a new bitmap
}

TEST(DibVideo, RowsRunTopDownAndTheDepthBufferHoldsTheMode) {
    CDibVideo video(rampPalette());
    ASSERT_TRUE(video.initVideoMemory());
    ASSERT_TRUE(video.setScreenResolution(100, 50, 16));
    EXPECT_EQ(video.frameRow(0), video.pixels());
    EXPECT_EQ(video.frameRow(7), video.pixels() + 7 * 200);
    // Pointer difference counts depth values, not bytes: seven rows of 100 make 700, while the
    // frame row above moves by 7 * 200 bytes at two bytes a pixel.
    EXPECT_EQ(video.depthRow(7) - video.depthRow(0), 7 * 100);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(video.depthRow(0)) % 16, 0u);
    // 100 x 50 needs only 5000 values, so the minimum of 1024 x 768 = 786432 holds; 1280 x 1024 =
    // 1310720 goes beyond it and must enlarge the buffer.
    EXPECT_EQ(video.depthCapacity(), 786432u);
    ASSERT_TRUE(video.setScreenResolution(1280, 1024, 32));
    EXPECT_EQ(video.depthCapacity(), 1280u * 1024);
    video.depthRow(1023)[1279] = 5;  // the last value of the mode lies inside the buffer
}

class DibWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before initVideo(), which is when SDL picks its driver; with the dummy one
        // the tests need no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(platform::initVideo());
        window = platform::createWindow("Zylvane", quietProc);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        platform::destroyWindow(window);
        platform::shutdownVideo();
    }
    static platform::LResult quietProc(platform::WindowHandle w, std::uint32_t message, platform::WParam first,
                                       platform::LParam second) {
        return platform::defaultWindowProc(w, message, first, second);
    }
    // Gives 0xBAD when no frame can be read or the point lies outside it, a value that none of the
    // expected pixels has, so a failed read can't pass for a black pixel.
    std::uint32_t shownAt(int x, int y) {
        std::vector<std::uint32_t> back;
        int width = 0, height = 0;
        if (!platform::readPresentedFrame(window, back, width, height) || x >= width || y >= height) return 0xBAD;
        return back[static_cast<std::size_t>(y) * width + x];
    }
    platform::WindowHandle window = nullptr;
};

TEST_F(DibWindowTest, APixelWrittenIntoTheBitmapShowsAtItsPlace) {
    CDibVideo video(rampPalette());
    video.setWindow(window);
    struct Case {
        int bits;
        std::uint32_t shown;
    } cases[] = {{8, 0xC807'37u}, {16, 0xFF0000u}, {32, 0x123456u}};
    for (const Case& c : cases) {
        ASSERT_TRUE(video.setScreenResolution(40, 30, c.bits));
        std::uint8_t* p = video.frameRow(21) + 13 * (c.bits / 8);
        if (c.bits == 8) p[0] = 200;
        // Low byte first: 0x00, 0xF8 is the pixel 0xF800, full red in the 5-6-5 layout.
        if (c.bits == 16) p[0] = 0x00, p[1] = 0xF8;
        if (c.bits == 32) p[0] = 0x56, p[1] = 0x34, p[2] = 0x12, p[3] = 0xFF;
        video.showScreen();
        EXPECT_FALSE(video.paintPending());
        EXPECT_EQ(shownAt(13, 21), c.shown) << c.bits;
        // The untouched neighbour is index 0 of a cleared bitmap. In 8 bits that is palette entry
        // 0, red 0, green 7, blue 255, and not black.
        EXPECT_EQ(shownAt(12, 21), c.bits == 8 ? 0x0007FFu : 0u) << c.bits;
    }
}

TEST_F(DibWindowTest, EveryPixelOfTheFrameShowsToTheLastOne) {
    CDibVideo video(rampPalette());
    video.setWindow(window);
    struct Case {
        int width, height, bits;
    } cases[] = {{16, 16, 8}, {7, 3, 8}, {21, 13, 8}, {9, 5, 32}};  // every index; sizes no multiple of 8 or 16
    for (const Case& c : cases) {
        ASSERT_TRUE(video.setScreenResolution(c.width, c.height, c.bits));
        std::vector<std::uint32_t> expected;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int i = y * c.width + x;
                std::uint8_t* p = video.frameRow(y) + x * (c.bits / 8);
                if (c.bits == 8) {
                    // Counts down from 255, so the 256 pixels of the 16 x 16 case use every index
                    // once. At 21 x 13 there are 273 pixels and the cast wraps: i = 256 gives 255
                    // again.
                    const auto index = static_cast<std::uint8_t>(255 - i);
                    p[0] = index;
                    expected.push_back(std::uint32_t(index) << 16 | 0x07u << 8 | (255u - index));
                } else {
                    // A different colour for each pixel, so a shifted or repeated one is noticed.
                    // The largest, for 45 pixels, still fits in 24 bits.
                    const std::uint32_t shown = 0x10305u * static_cast<std::uint32_t>(i + 1);
                    std::memcpy(p, &shown, 4);
                    p[3] = 0xAB;  // the spare byte is never shown
                    expected.push_back(shown & 0xFFFFFF);
                }
            }
        video.showScreen();
        std::vector<std::uint32_t> back;
        int width = 0, height = 0;
        ASSERT_TRUE(platform::readPresentedFrame(window, back, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(back, expected) << c.width << " x " << c.height << " at " << c.bits;
    }
}

TEST_F(DibWindowTest, TheVideoLayersFrameIsTheBitmapShownInTheProgramsPalette) {
    ScopedWindowState windowState;
    ScopedVideoState videoState;
    // Static because the hook is a lambda without captures and can only reach a variable that
    // needs none; it is reset below as it outlives the test.
    static SVideoChannels rebuilt;
    rebuilt = SVideoChannels{};
    SScreenHooks hooks;
    hooks.palette = rampPalette();
    hooks.rebuildColours = [](int, const SVideoChannels& c) { rebuilt = c; };
    setScreenHooks(hooks);
    CDibVideoBackEnd backEnd;
    ScopedSeam<CVideoBackEnd> seam(setVideoBackEnd, &backEnd);
    mainWindow = window;
    appActive = 1;
    appInactive = 0;
    initVideoMemory();
    ASSERT_EQ(setScreenResolution(40, 30, 8), 1);
    ASSERT_EQ(frameBuffer(), backEnd.dib().frameRow(0));
    frameBuffer()[21 * 40 + 13] = 200;
    showScreen();
    EXPECT_EQ(shownAt(13, 21), 0xC80737u);
    // A palette set after the mode shows at the next present, the frame kept.
    greyRamp[3 * 200 + 1] = 0x99;
    showScreen();
    EXPECT_EQ(shownAt(13, 21), 0xC89937u);

    // 16 bits: the 2D layer's pixel tables follow the bitmap's masks.
    ASSERT_EQ(setScreenResolution(40, 30, 16), 1);
    EXPECT_EQ(depthBuffer(), backEnd.dib().depthRow(0));
    const SVideoChannel* channels[] = {&rebuilt.red, &rebuilt.green, &rebuilt.blue};
    const int shifts[] = {11, 5, 0}, losses[] = {3, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(channels[i]->shift, shifts[i]) << i;
        EXPECT_EQ(channels[i]->divisorLog, losses[i]) << i;
    }
    // Two bytes a pixel, and + 1 picks the high byte: 0xF8 there makes 0xF800, shown as pure red.
    frameBuffer()[(21 * 40 + 13) * 2 + 1] = 0xF8;
    showScreen();
    EXPECT_EQ(shownAt(13, 21), 0xFF0000u);
    EXPECT_EQ(shownAt(14, 21), 0u);
}

}  // namespace
