/*
 * Drives the video layer against a fake display, fake renderers and a fake back end, and judges it
 * by what they recorded. The fixture resets the window globals and installs screen hooks that
 * write into one shared log. A typical test sets a mode with setScreenResolution, draws or
 * switches owner, then reads the log, a fake's call list or the pixels on the fake display. Call
 * lists are compared in order, so a test fails on an added or reordered call as well as on a lost
 * one. State carries over from one case to the next inside a test, which is why the lists are
 * cleared just before the step under test.
 */
#include "wincore/video.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/testing/scoped_seam.h"
#include "wincore/testing/fake_video.h"
#include "wincore/testing/video_state.h"
#include "wincore/testing/window_state.h"
#include "wincore/winmain.h"

namespace {

// What the 2D layer is told.
struct SHookLog {
    // Written by both attach and pointRows, so it holds the latest drawing target whichever hook
    // set it.
    void* rows = nullptr;
    int stride = 0;
    int attaches = 0;
    int bits = 0;
    SVideoChannels channels;
    std::vector<std::string> lines;
};
// The hooks are lambdas without captures and can reach the log only because it is a global.
SHookLog hookLog;

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        hookLog = SHookLog{};
        mainWindow = nullptr;
        // With appActive set and appInactive clear, pumpMessages returns once the queue is empty.
        // The zero in waitWhileInactive makes it return even after a test clears appActive, so no
        // test is held there.
        appActive = 1;
        appInactive = 0;
        waitWhileInactive = 0;
        quitRequested = 0;
        SScreenHooks hooks;
        hooks.attach = [](void* first, int, int, int, int stride, std::uint32_t*) {
            hookLog.rows = first;
            hookLog.stride = stride;
            ++hookLog.attaches;
        };
        hooks.pointRows = [](void* first, int stride) {
            hookLog.rows = first;
            hookLog.stride = stride;
        };
        hooks.rebuildColours = [](int bits, const SVideoChannels& c) {
            hookLog.bits = bits;
            hookLog.channels = c;
        };
        // Row and text are joined, so one string comparison checks both: text at row 22 is logged
        // as "22 You are ...".
        hooks.writeLine = [](const char* text, int row) { hookLog.lines.push_back(std::to_string(row) + " " + text); };
        hooks.palette = palette_;
        // Red rises, green falls and blue runs at half speed, so a mixed-up channel shows. Entry
        // 10 is (10, 245, 5), or 0x0AF505, and entry 0 is pure green, 0x00FF00; the 8-bit
        // presentation case relies on both.
        for (int i = 0; i < 256; ++i) {
            palette_[i * 3] = static_cast<std::uint8_t>(i);
            palette_[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
            palette_[i * 3 + 2] = static_cast<std::uint8_t>(i / 2);
        }
        setScreenHooks(hooks);
        setVideoDisplay(&display_);
        initVideoMemory();
    }

    // The display outlives the state that releases the video layer through it.
    CFakeDisplay display_;
    // 256 entries of three bytes. The hooks keep a pointer to it, and as it is declared before
    // video_ it is destroyed after it.
    std::uint8_t palette_[768] = {};
    ScopedWindowState window_;
    ScopedVideoState video_;
};

// Each case lets the display accept only some modes and checks which one the layer settles on. A
// 32-bit request may end in a 24-bit mode, while a refused 16-bit request fails outright.
TEST_F(VideoTest, ModesTheDisplayRefusesReachTheFallbacks) {
    struct Case {
        const char* name;
        std::function<bool(int, int, int)> accepts;
        int width, height, bits;
        int result;
        // The mode the display should end up in, which can differ from the one requested.
        SVideoDisplayMode mode;
        bool fallback24;
    };
    // Offsets are half the unused space: 320 x 200 in 640 x 480 gives (640 - 320) / 2 = 160 and
    // (480 - 200) / 2 = 140.
    const Case cases[] = {
        {"shown as asked", [](int, int, int) { return true; }, 800, 600, 16, 1, {800, 600, 16, 0, 0}, false},
        {"small size centred in 640 x 480",
         [](int w, int, int) { return w == 640; },
         320,
         200,
         32,
         1,
         {640, 480, 32, 160, 140},
         false},
        {"no 32-bit modes", [](int, int, int b) { return b != 32; }, 1024, 768, 32, 1, {1024, 768, 24, 0, 0}, true},
        {"small, centred, then 24 bits",
         [](int w, int, int b) { return w == 640 && b == 24; },
         320,
         200,
         32,
         1,
         {640, 480, 24, 160, 140},
         true},
        {"no 16-bit modes", [](int, int, int b) { return b != 16; }, 1024, 768, 16, 0, {}, false},
        {"nothing at all", [](int, int, int) { return false; }, 320, 200, 32, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display_.accepts = c.accepts;
        EXPECT_EQ(setScreenResolution(c.width, c.height, c.bits), c.result);
        // The expected mode of a refused case is left empty, so there is nothing more to compare.
        if (c.result != 1) continue;
        const SVideoDisplayMode& m = videoDisplayMode();
        EXPECT_EQ(m.width, c.mode.width);
        EXPECT_EQ(m.height, c.mode.height);
        EXPECT_EQ(m.bits, c.mode.bits);
        EXPECT_EQ(m.xOffset, c.mode.xOffset);
        EXPECT_EQ(m.yOffset, c.mode.yOffset);
        EXPECT_EQ(videoIn24BitFallback(), c.fallback24);
        // The screen globals keep what the caller asked for even when the display runs something
        // else: 320 x 200 x 32 is still reported on a 640 x 480 x 24 display.
        EXPECT_EQ(screenWidth, c.width);
        EXPECT_EQ(screenHeight, c.height);
        EXPECT_EQ(screenBitsPerPixel, c.bits);
    }
}

// A refused request must leave the former mode usable: same buffers, same globals, surfaces still
// open to drawing.
TEST_F(VideoTest, RefusedDepthsAndHeightsKeepTheFrameBuffer) {
    ASSERT_EQ(setScreenResolution(640, 480, 32), 1);
    std::uint8_t* frame = frameBuffer();
    const std::uint32_t* depth = depthBuffer();
    // 24 bits is refused here although the display may be put into it as a fallback, since it is
    // no depth a caller may request.
    for (int bits : {15, 24, 4}) EXPECT_EQ(setScreenResolution(320, 200, bits), 0) << bits;
    EXPECT_EQ(frameBuffer(), frame);
    EXPECT_EQ(depthBuffer(), depth);
    EXPECT_EQ(screenWidth, 640);
    EXPECT_EQ(screenBitsPerPixel, 32);

    // Too tall for the row tables: refused before anything is released or asked of the display.
    ASSERT_EQ(setScreenResolution(640, 480, 32), 1);
    // Read again because the mode was set anew, and the earlier pointer need not be the current
    // one.
    frame = frameBuffer();
    // Emptied so that the check below proves the refusal came before any call to the display.
    display_.calls.clear();
    EXPECT_EQ(setScreenResolution(1920, 1441, 32), 0);
    EXPECT_TRUE(display_.calls.empty());
    EXPECT_EQ(frameBuffer(), frame);
    EXPECT_NE(openScreenDevice(), 0u);  // the surfaces are still there
    closeScreenDevice();
    // 1440 rows are still accepted, which together with the refused 1441 pins the limit from both
    // sides.
    EXPECT_EQ(setScreenResolution(1920, 1440, 32), 1);
}

TEST_F(VideoTest, BuffersFollowTheModeAndTheDepthBufferIsAligned) {
    ASSERT_EQ(setScreenResolution(320, 200, 16), 1);
    EXPECT_EQ(hookLog.rows, frameBuffer());
    // Two bytes a pixel at 16 bits: 320 * 2 = 640 bytes a row.
    EXPECT_EQ(hookLog.stride, 640);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(depthBuffer()) % 16, 0u);
    // Three blank flips of the chain, all at the display's size.
    EXPECT_EQ(display_.presents, 3);
    EXPECT_EQ(display_.width, 320);
    // The last pixel of the last row, so the blanking must have covered the whole surface.
    EXPECT_EQ(display_.at(319, 199), 0u);
}

// The chain is tried with two buffers, then one, both in video memory, and last with one in system
// memory.
TEST_F(VideoTest, FlipChainFallsBackToFewerBuffersThenSystemMemory) {
    // Accepts just the last attempt, so every earlier one has to show up in the call list.
    display_.chainAccepts = [](int n, bool videoMemory) { return n == 1 && !videoMemory; };
    display_.calls.clear();
    ASSERT_EQ(setScreenResolution(640, 480, 8), 1);
    const std::vector<std::string> expected = {"mode 640x480x8", "chain 2 video", "chain 1 video", "chain 1 system"};
    EXPECT_EQ(display_.calls, expected);
    // With no chain at all the mode switch fails, and openScreenDevice reports 0 because there is
    // no surface to draw into.
    display_.chainAccepts = [](int, bool) { return false; };
    EXPECT_EQ(setScreenResolution(640, 480, 8), 0);
    EXPECT_EQ(openScreenDevice(), 0u);
}

TEST_F(VideoTest, ChannelLayoutsOfTheBackBuffer) {
    struct Case {
        int bits;
        SVideoChannel red, green, blue;
    };
    // Each channel is shift, divisor and the divisor's base-2 logarithm. In 5-6-5 an 8-bit red of
    // 255 becomes 255 / 8 = 31, placed at 31 << 11 = 0xF800; green keeps six bits and so is
    // divided by 4.
    const Case cases[] = {
        {16, {11, 8, 3}, {5, 4, 2}, {0, 8, 3}},
        {32, {16, 1, 0}, {8, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        ASSERT_EQ(setScreenResolution(640, 480, c.bits), 1);
        EXPECT_EQ(hookLog.bits, c.bits);
        const SVideoChannel* got[] = {&hookLog.channels.red, &hookLog.channels.green, &hookLog.channels.blue};
        const SVideoChannel* want[] = {&c.red, &c.green, &c.blue};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i]->shift, want[i]->shift) << i;
            EXPECT_EQ(got[i]->divisor, want[i]->divisor) << i;
            EXPECT_EQ(got[i]->divisorLog, want[i]->divisorLog) << i;
        }
    }
}

// One pixel written into the frame at each depth comes out in 32-bit colour where the
// display shows the drawing.
TEST_F(VideoTest, PresentShowsTheFrameInEveryDepthAndFallback) {
    struct Case {
        const char* name;
        std::function<bool(int, int, int)> accepts;
        int width, height, bits;
        std::vector<std::uint8_t> pixel;
        std::uint32_t shown;
        int x, y;  // where frame pixel (1, 2) lands
    };
    // Pixels are given as bytes in memory order. 0x1F, 0xF8 reads as 0xF81F: red 31, green 0, blue
    // 31, shown as 0xFF00FF. In the 24-bit cases the fourth byte, 0x7F, belongs to no colour and
    // must leave 0x112233 unchanged. Centring moves (1, 2) to (161, 142).
    const Case cases[] = {
        {"8 bits through the palette", [](int, int, int) { return true; }, 64, 480, 8, {10}, 0x0AF505u, 1, 2},
        {"16 bits 5-6-5", [](int, int, int) { return true; }, 64, 480, 16, {0x1F, 0xF8}, 0xFF00FFu, 1, 2},
        {"32 bits", [](int, int, int) { return true; }, 64, 480, 32, {0x33, 0x22, 0x11, 0}, 0x112233u, 1, 2},
        {"32 bits centred",
         [](int w, int, int) { return w == 640; },
         320,
         200,
         32,
         {0x33, 0x22, 0x11, 0},
         0x112233u,
         161,
         142},
        {"32 bits on a 24-bit display",
         [](int, int, int b) { return b == 24; },
         64,
         480,
         32,
         {0x33, 0x22, 0x11, 0x7F},
         0x112233u,
         1,
         2},
        {"32 bits on a 24-bit display, centred",
         [](int w, int, int b) { return w == 640 && b == 24; },
         320,
         200,
         32,
         {0x33, 0x22, 0x11, 0x7F},
         0x112233u,
         161,
         142},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display_.accepts = c.accepts;
        ASSERT_EQ(setScreenResolution(c.width, c.height, c.bits), 1);
        const int bytes = c.bits / 8;
        // Frame rows are packed at the requested width, not the display's: at 64 x 480 x 32 pixel
        // (1, 2) starts at byte (2 * 64 + 1) * 4 = 516.
        std::memcpy(frameBuffer() + (2 * c.width + 1) * bytes, c.pixel.data(), c.pixel.size());
        showScreen();
        EXPECT_EQ(display_.at(c.x, c.y) & 0xFFFFFFu, c.shown);
        // The left neighbour must still be background, which catches a picture shifted or smeared
        // by a pixel. At 8 bits background is palette entry 0, green; otherwise it is black.
        EXPECT_EQ(display_.at(c.x - 1, c.y) & 0xFFFFFFu, c.bits == 8 ? 0x00FF00u : 0u);
    }
}

// Between openScreenDevice and closeScreenDevice drawing goes to the back buffer itself, and the
// next showScreen must flip it without copying the frame buffer over it.
TEST_F(VideoTest, DrawingIntoTheBackBufferIsFlipped) {
    display_.accepts = [](int w, int, int) { return w == 640; };
    ASSERT_EQ(setScreenResolution(320, 200, 32), 1);
    const std::uintptr_t first = openScreenDevice();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(hookLog.rows), first);
    // While the device is open a row is as long as the display's 640 pixels, not the 320
    // requested.
    EXPECT_EQ(hookLog.stride, 640 * 4);
    // The address is that of the picture's first pixel, after centring, so index 3 lands at (160 +
    // 3, 140).
    reinterpret_cast<std::uint32_t*>(first)[3] = 0xABCDEF;
    closeScreenDevice();
    EXPECT_EQ(hookLog.rows, frameBuffer());
    EXPECT_EQ(hookLog.stride, 320 * 4);
    showScreen();
    EXPECT_EQ(display_.at(163, 140), 0xABCDEFu);
    // The next frame goes back to the copy of the frame buffer.
    showScreen();
    EXPECT_EQ(display_.at(163, 140), 0u);

    // In the 24-bit fallback the frame buffer stays the target.
    display_.accepts = [](int, int, int b) { return b == 24; };
    ASSERT_EQ(setScreenResolution(320, 200, 32), 1);
    // Cleared first, so that a hook call pointing the rows at a buffer would be noticed.
    hookLog.rows = nullptr;
    // The answer is 1, which is not an address but still non-zero, so callers that test for 0 go
    // on drawing.
    EXPECT_EQ(openScreenDevice(), 1u);
    EXPECT_EQ(hookLog.rows, nullptr);
}

TEST_F(VideoTest, NothingIsPresentedWhileInactive) {
    ASSERT_EQ(setScreenResolution(64, 48, 32), 1);
    const int before = display_.presents;
    appActive = 0;
    showScreen();
    EXPECT_EQ(display_.presents, before);
    appActive = 1;
    showScreen();
    // Exactly one more: the frame skipped while inactive is not made up for later.
    EXPECT_EQ(display_.presents, before + 1);
}

TEST_F(VideoTest, AccelerationAtEightBitsSwitchesToSixteenAndTheRendererTakesOver) {
    CFakeRenderer renderer;
    setVideoRenderer(&renderer);
    ASSERT_EQ(setScreenResolution(640, 480, 8), 1);
    // The message asks for a key, so one is put into the ring beforehand; waitKey on an empty ring
    // goes on until a key or a quit request comes.
    pushKey(0x1C);
    forceAccelerationBitDepth();
    const std::vector<std::string> lines = {
        "0 You have hit a kludge in the program.", "22 You are setting acceleration mode without setting",
        "33 the appropriate bit depth first.", "44 I am forcing the screen to switch to 16bpp mode.",
        "66 Press any key to continue."};
    EXPECT_EQ(hookLog.lines, lines);
    EXPECT_EQ(renderer.calls, std::vector<std::string>{"mode 640x480x16"});
    // The display's mode given back and its presenting let go before the renderer takes over.
    ASSERT_GE(display_.calls.size(), 2u);
    // Just the last two calls are compared, as the list still holds those from setting the 8-bit
    // mode.
    EXPECT_EQ(std::vector<std::string>(display_.calls.end() - 2, display_.calls.end()),
              (std::vector<std::string>{"restore", "yield"}));
    // The renderer presents from now on.
    showScreen();
    EXPECT_EQ(renderer.calls.back(), "present");
}

// The way back from a renderer: it is told to let go, then the display gets its mode and flip
// chain again, because both were given up when the renderer took over.
TEST_F(VideoTest, LeavingAccelerationGivesTheScreenBackToTheSoftwareFrameBuffer) {
    CFakeRenderer renderer;
    setVideoRenderer(&renderer);
    ASSERT_EQ(setScreenResolution(800, 600, 32), 1);
    // Without acceleration the call answers 0 and leaves the renderer alone.
    EXPECT_EQ(leaveAcceleration(), 0) << "no renderer draws yet";
    EXPECT_TRUE(renderer.calls.empty());
    forceAccelerationBitDepth();
    renderer.calls.clear();
    display_.calls.clear();
    const int presents = display_.presents;

    EXPECT_EQ(leaveAcceleration(), 1);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"desktop", "state bound inactive"}));
    EXPECT_EQ(display_.calls, (std::vector<std::string>{"mode 800x600x32", "chain 2 video"}));
    EXPECT_EQ(display_.presents, presents + 3) << "the chain blanked";
    showScreen();
    EXPECT_EQ(display_.presents, presents + 4) << "the software frame buffer presents";
    // Still the two calls from leaving, so the last showScreen did not reach the renderer.
    EXPECT_EQ(renderer.calls.size(), 2u);
}

// When the renderer refuses the mode it is marked unbound, and the software surfaces must remain
// usable.
TEST_F(VideoTest, ARefusingRendererLeavesTheSoftwareFrameBuffer) {
    CFakeRenderer renderer;
    renderer.acceptsMode = false;
    setVideoRenderer(&renderer);
    ASSERT_EQ(setScreenResolution(800, 600, 16), 1);
    forceAccelerationBitDepth();
    // At 16 bits the depth already suits acceleration, so no message is written and no key is
    // needed.
    EXPECT_TRUE(hookLog.lines.empty());
    const std::vector<std::string> calls = {"mode 800x600x16", "state unbound inactive"};
    EXPECT_EQ(renderer.calls, calls);
    EXPECT_EQ(screenWidth, 800);
    EXPECT_NE(openScreenDevice(), 0u);
    closeScreenDevice();
}

TEST_F(VideoTest, SwitchingAwayUsesTheRenderersOwnEntriesOrItsModes) {
    struct Case {
        bool hasEntries, openGL, acceptsMode;
        std::vector<std::string> calls;
    };
    // A renderer with its own entries is suspended and resumed through its state. One without them
    // goes to the desktop and has its mode set again, ending unbound if that is refused. With
    // openGL set, neither happens.
    const Case cases[] = {
        {true, false, true, {"save", "state bound inactive", "restore", "state bound active", "textures"}},
        {false, false, true, {"save", "desktop", "restore", "mode 640x480x32"}},
        {false, true, true, {"save", "restore"}},
        {false, false, false, {"save", "desktop", "restore", "mode 640x480x32", "state unbound inactive"}},
    };
    for (const Case& c : cases) {
        CFakeRenderer renderer;
        SCOPED_TRACE(c.calls.size());
        renderer.hasEntries = c.hasEntries;
        renderer.openGL = c.openGL;
        setVideoRenderer(&renderer);
        ASSERT_EQ(setScreenResolution(640, 480, 32), 1);
        saveVideo();  // no acceleration asked for yet: nothing
        videoRestore();
        EXPECT_TRUE(renderer.calls.empty());
        forceAccelerationBitDepth();
        renderer.calls.clear();
        // Changed only now, because a refusal during forceAccelerationBitDepth would have kept the
        // renderer from taking over at all.
        renderer.acceptsMode = c.acceptsMode;
        saveVideo();
        videoRestore();
        EXPECT_EQ(renderer.calls, c.calls);
        // The renderer is local to this pass of the loop, so the layer must drop its pointer
        // before it is destroyed. Releasing and initialising then gives the next case a fresh
        // layer.
        setVideoRenderer(nullptr);
        releaseVideo();
        initVideoMemory();
    }
}

// A back end with a frame of its own; it counts what it is asked.
class CFakeBackEnd : public CVideoBackEnd {
public:
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint32_t> depth;
    int tables = 0, presents = 0;
    // Sizes the frame for the mode and hands out pointers into it: 64 x 32 x 16 takes 4096 bytes
    // in rows of 128. Assigning may move the vectors, so pointers from an earlier mode must not be
    // kept.
    bool setMode(int w, int h, int bits, SVideoBackEndFrame& frame) override {
        pixels.assign(static_cast<std::size_t>(w * h * bits / 8), 0);
        depth.assign(static_cast<std::size_t>(w * h), 0);
        frame.firstRow = pixels.data();
        frame.rowBytes = w * bits / 8;
        frame.depth = depth.data();
        frame.channels.red = {7, 2, 1};  // unlike any mask's, to tell where the layout came from
        return true;
    }
    // Fills in green only. With red coming from setMode, the test can tell that the layout reached
    // the hook after both calls.
    void setColourTable(SVideoBackEndFrame& frame) override {
        ++tables;
        frame.channels.green = {9, 4, 2};
    }
    void present() override { ++presents; }
};

TEST_F(VideoTest, ABackEndsFrameIsDrawnIntoAndShownInPlaceOfTheLayersOwn) {
    CFakeBackEnd backEnd;
    CFakeRenderer renderer;
    // A renderer that is installed but not in use must not stop the back end from presenting.
    renderer.bound_ = false;
    setVideoRenderer(&renderer);
    {
        // The back end is installed for this block only; the checks after it depend on it being
        // gone.
        ScopedSeam<CVideoBackEnd> seam(setVideoBackEnd, &backEnd);
        display_.calls.clear();
        ASSERT_EQ(setScreenResolution(64, 32, 16), 1);
        EXPECT_EQ(frameBuffer(), backEnd.pixels.data());
        EXPECT_EQ(depthBuffer(), backEnd.depth.data());
        EXPECT_EQ(hookLog.rows, backEnd.pixels.data());
        EXPECT_EQ(hookLog.stride, 128);
        EXPECT_EQ(backEnd.tables, 1);
        EXPECT_EQ(hookLog.channels.red.shift, 7);
        EXPECT_EQ(hookLog.channels.green.shift, 9);
        EXPECT_TRUE(display_.calls.empty());  // neither the display's mode nor its flip chain
        // Drawing goes straight into the back end's frame, which is shown as it stands.
        EXPECT_EQ(openScreenDevice(), reinterpret_cast<std::uintptr_t>(backEnd.pixels.data()));
        closeScreenDevice();
        EXPECT_EQ(hookLog.rows, backEnd.pixels.data());
        const int shown = display_.presents;
        showScreen();
        EXPECT_EQ(backEnd.presents, 1);
        EXPECT_EQ(display_.presents, shown);
        // A renderer in use still presents instead.
        renderer.bound_ = renderer.active_ = true;
        showScreen();
        EXPECT_EQ(backEnd.presents, 1);
        EXPECT_EQ(renderer.calls.back(), "present");
        // Put out of use again, or the final showScreen would go to the renderer and not to the
        // display.
        renderer.bound_ = renderer.active_ = false;
    }
    // Without it the next mode is the layer's own again.
    ASSERT_EQ(setScreenResolution(64, 32, 16), 1);
    EXPECT_NE(frameBuffer(), backEnd.pixels.data());
    const int shown = display_.presents;
    showScreen();
    EXPECT_EQ(display_.presents, shown + 1);
    EXPECT_EQ(backEnd.presents, 1);
}

}  // namespace
