/*
 * Drives the main window and the frame-rate window over a simulated 1024 x 768 frame and checks
 * the rectangles, viewport, pixels, graph scale, traces and file that come out. Both windows work
 * through globals: the remembered rectangle, the screen size, the current situation, the frame
 * rates and the frame step. The fixture therefore saves those it replaces, gives each test fresh
 * ones and puts the old ones back. Tests that alter the screen size restore it themselves before
 * they go on.
 */
#include "ui/windows/mainwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/base/framestep.h"
#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/testing/situation_testing.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// The remembered rectangle, put back after each test.
class ScopedRememberedRect {
public:
    ScopedRememberedRect() : saved_{mainWinXPos, mainWinYPos, mainWinXSize, mainWinYSize} {}
    ~ScopedRememberedRect() { set(saved_[0], saved_[1], saved_[2], saved_[3]); }
    // Serves both the tests and the destructor. The cases use -1 for a value that is not
    // remembered.
    static void set(int x, int y, int w, int h) {
        mainWinXPos = x;
        mainWinYPos = y;
        mainWinXSize = w;
        mainWinYSize = h;
    }

private:
    // In the order of set's parameters: x, y, width, height.
    std::int32_t saved_[4];
};

// A situation of its own over a 1024 x 768 frame, the program's templates, and the frame
// rates and frame step of its own.
class MainWindows : public ::testing::Test {
protected:
    // The old globals are copied here, before the body replaces them.
    MainWindows() : previous_(situation), samples_(frameRateSamples), step_(frameStep) {
        std::error_code ignored;
        // The target "UI" is relative and lands in the temporary folder, because the member
        // current_ is built before this body runs.
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        world_ = new CSituation;
        situation = world_;
        events_ = std::make_unique<CControlEventManager>();
        frameRateSamples = SFrameRateSamples{};
    }
    // The test's situation is deleted while the global still points at it; only then does the
    // previous one come back.
    ~MainWindows() override {
        deleteTestSituation(world_);
        events_.reset();
        situation = previous_;
        frameRateSamples = samples_;
        frameStep = step_;
        CMouseInputDevice::currentCursor = nullptr;
    }
    // Adds one sample the way a ring fills. Below kSize the count grows and start stays; once
    // full, start + count wraps round to start, so the oldest entry is overwritten and start moves
    // on. With 100 places the 101st sample goes to index 0 and start becomes 1.
    static void addRate(float rate) {
        SFrameRateSamples& s = frameRateSamples;
        const int index = (s.start + s.count) % SFrameRateSamples::kSize;
        s.rate[index] = rate;
        // Half the rate, so a test can tell which of the two rings a trace reads.
        s.smoothed[index] = rate / 2;
        if (s.count < SFrameRateSamples::kSize)
            ++s.count;
        else
            s.start = (s.start + 1) % SFrameRateSamples::kSize;
    }

    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    ScopedKeyManager keys_{true};
    ScopedControlState controlState_;
    ScopedUiFrame frame_{1024, 768};
    ScopedRememberedRect remembered_;
    CSituation* previous_;
    SFrameRateSamples samples_;
    std::int32_t step_;
    CSituation* world_ = nullptr;
    std::unique_ptr<CControlEventManager> events_;
};

struct SRect {
    int x, y, w, h;
    bool operator==(const SRect&) const = default;
};
// Lets a failed comparison print the rectangles in readable form.
std::ostream& operator<<(std::ostream& out, const SRect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}
SRect rectOf(const CMainWindow& window) {
    return {window.getX(), window.getY(), window.getWidth(), window.getHeight()};
}

TEST_F(MainWindows, ARememberedRectangleIsHeldInsideTheScreen) {
    struct Case {
        const char* what;
        SRect remembered;
        SRect placed;
    };
    // The position is held first, then the size is cut to what is left: x 2000 becomes 1024 - 100
    // = 924, which leaves 100 of the 300 width. From (100, 50) a size of 2000 x 2000 shrinks to
    // 924 x 718. One missing value discards the whole remembered rectangle.
    const Case cases[] = {
        {"nothing remembered", {-1, -1, -1, -1}, {0, 0, 1024, 768}},
        {"one value missing", {10, 10, 300, -1}, {0, 0, 1024, 768}},
        {"x past the screen", {2000, 10, 300, 200}, {924, 10, 100, 200}},
        {"y past the screen", {10, 900, 300, 200}, {10, 668, 300, 100}},
        {"too large", {100, 50, 2000, 2000}, {100, 50, 924, 718}},
        {"the whole screen", {0, 0, 1024, 768}, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        ScopedRememberedRect::set(c.remembered.x, c.remembered.y, c.remembered.w, c.remembered.h);
        CMainWindow window;
        EXPECT_EQ(rectOf(window), c.placed) << c.what;
        EXPECT_EQ(window.isPartial(), !(c.placed == SRect{0, 0, 1024, 768})) << c.what;
        // Maximised is set even when the window opens on a partial rectangle; the screen change
        // test relies on this.
        EXPECT_TRUE(window.getMaximized()) << c.what;
        EXPECT_EQ(window.tag, makeTag("main")) << c.what;
    }
}

TEST_F(MainWindows, MovesAndResizesAreRememberedAndMarkTheWindowChanged) {
    CMainWindow window;
    EXPECT_FALSE(window.isChanged());
    window.setPosition(40, 30);
    // Only the position is compared; the -1 on both sides just fills the size.
    EXPECT_EQ((SRect{mainWinXPos, mainWinYPos, -1, -1}), (SRect{40, 30, -1, -1}));
    EXPECT_TRUE(window.isChanged());
    window.updateViewport(false);
    EXPECT_TRUE(window.isChanged()) << "only a viewport update that reads the flag clears it";
    window.updateViewport(true);
    EXPECT_FALSE(window.isChanged());
    window.setSize(500, 400);
    EXPECT_EQ(mainWinXSize, 500);
    EXPECT_EQ(mainWinYSize, 400);
    EXPECT_TRUE(window.isChanged());
    window.setSize(20, 20);
    EXPECT_EQ(rectOf(window), (SRect{40, 30, 100, 100})) << "never below 100 x 100";

    // The next flight's main window opens where this one was left.
    CMainWindow next;
    // The size raised to 100 x 100 is what was remembered, not the 20 x 20 that was asked for.
    EXPECT_EQ(rectOf(next), (SRect{40, 30, 100, 100}));
}

TEST_F(MainWindows, TheViewportFollowsTheWindow) {
    CMainWindow window;
    window.setPosition(40, 30);
    window.setSize(500, 400);
    window.updateViewport(true);
    // The viewport holds edges, not a size: right is 40 + 500 = 540 and bottom 30 + 400 = 430.
    float l = 0, t = 0, r = 0, b = 0;
    CMini3D::getViewport(&l, &t, &r, &b);
    EXPECT_EQ((SRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)}),
              (SRect{40, 30, 540, 430}));
}

TEST_F(MainWindows, MaximisingAndScreenChangesCoverOrHoldTheScreen) {
    ScopedRememberedRect::set(600, 400, 300, 200);
    CMainWindow window;
    ASSERT_EQ(rectOf(window), (SRect{600, 400, 300, 200}));

    // A smaller screen (only its size matters here).
    const std::int32_t wide = xSize, high = ySize;
    {
        xSize = 640;
        ySize = 480;
        // Clears the changed flag left by construction or earlier calls, so that the check below
        // can only see what screenSizeChanged sets.
        window.updateViewport(true);
        window.screenSizeChanged();
        EXPECT_TRUE(window.isChanged());
        // Maximised stays set from construction: a maximised window covers the new screen.
        EXPECT_EQ(rectOf(window), (SRect{0, 0, 640, 480}));
        xSize = wide;
        ySize = high;
    }
    // With the flag off, the next screen change holds the window inside the screen instead of
    // covering it.
    window.maximized = 0;
    window.setPosition(600, 400);
    window.setSize(300, 200);
    xSize = 640;
    ySize = 480;
    window.screenSizeChanged();
    xSize = wide;
    ySize = high;
    // On 640 x 480 the position is held to 640 - 100 = 540 and 480 - 100 = 380, and the size is
    // cut from 300 x 200 to the 100 x 100 left there.
    EXPECT_EQ(rectOf(window), (SRect{540, 380, 100, 100}));
    // Clears the flag again, so that the check after zoom shows zoom's own effect. The wide screen
    // is already back, hence 1024 x 768.
    window.updateViewport(true);
    window.zoom(1);
    EXPECT_EQ(rectOf(window), (SRect{0, 0, 1024, 768}));
    EXPECT_TRUE(window.getMaximized());
    EXPECT_TRUE(window.isChanged());
    EXPECT_FALSE(window.isPartial());
}

TEST_F(MainWindows, TheFrameIsDrawnOnlyForTheCurrentMainWindowShortOfTheScreen) {
    ScopedRememberedRect::set(100, 100, 200, 150);
    auto* window = new CMainWindow;
    world_->mainWindow = window;
    frame_.clear();
    // A direct call draws nothing although the world already points at this window; the frame
    // appears through drawMainWindowFrame.
    window->drawFrame();
    EXPECT_EQ(frame_.pixel(100, 100), kInkOther) << "not the current main window";

    world_->drawMainWindowFrame();
    EXPECT_EQ(frame_.pixel(100, 100), 255) << "outer rectangle";
    // The last pixel inside: 100 + 200 - 1 = 299 across and 100 + 150 - 1 = 249 down.
    EXPECT_EQ(frame_.pixel(299, 249), 255) << "its last corner";
    EXPECT_EQ(frame_.pixel(101, 101), kInkBlack) << "inner rectangle";
    EXPECT_EQ(frame_.pixel(150, 150), kInkOther) << "the view inside is left alone";
    EXPECT_EQ(frame_.pixel(300, 250), kInkOther) << "nothing beyond the window";

    window->zoom(1);
    frame_.clear();
    world_->drawMainWindowFrame();
    EXPECT_EQ(frame_.pixel(0, 0), kInkOther) << "covering the screen, no frame";
    EXPECT_EQ(frame_.pixel(1023, 767), kInkOther);
}

TEST_F(MainWindows, TheGraphScaleRisesToTheNextTenAndNeverShrinks) {
    CFrameRateWindow window;
    ASSERT_NE(window.graph, nullptr);
    ASSERT_NE(window.rateLabel, nullptr);
    EXPECT_EQ(window.graph->traceCount(), 2);
    EXPECT_EQ(window.graph->gridYMax, 30.0f);

    struct Step {
        float rate;
        float top;
    };
    // A rate equal to the top leaves it alone, 50.5 lifts it to 60, and the 20 after 47 does not
    // bring it down. Both traces must share the graph's top, though the smoothed rates are only
    // half as high.
    const Step steps[] = {{12.0f, 30.0f}, {30.0f, 30.0f}, {47.0f, 50.0f}, {20.0f, 50.0f}, {50.0f, 50.0f}, {50.5f, 60.0f}};
    for (const Step& s : steps) {
        addRate(s.rate);
        window.idle();
        EXPECT_EQ(window.graph->gridYMax, s.top) << s.rate;
        for (CFrameRateSamples* trace : window.samples) EXPECT_EQ(trace->yMax, s.top) << s.rate;
    }
    // 65536 / step, the step a whole number of 1/65536 s.
    frameStep = 65536 / 40;
    // 65536 / 40 is cut to 1638, and 65536 / 1638 is 40.0098, hence 40.01 and not 40.00.
    window.idle();
    EXPECT_EQ(textOf(window.rateLabel), "40.01");
}

TEST_F(MainWindows, TheTracesReadTheRingsFromTheOldestSample) {
    // Rates 0 to 104 go into 100 places, so 0 to 4 are lost and start stands at 5. Position 0 then
    // reads 5 and position 99 reads 104.
    for (int i = 0; i < 105; ++i) addRate(static_cast<float>(i));
    CFrameRateWindow window;
    ASSERT_NE(window.samples[0], nullptr);
    EXPECT_EQ(window.samples[0]->pointCount(), 100);
    CTrace::SPoint p;
    ASSERT_TRUE(window.samples[0]->getPoint(p, 0));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 5.0f) << "the first five were overwritten";
    ASSERT_TRUE(window.samples[1]->getPoint(p, 99));
    EXPECT_EQ(p.y, 104.0f / 2);
    // Position 100 is one past the last sample and is refused.
    EXPECT_FALSE(window.samples[0]->getPoint(p, 100));
}

TEST_F(MainWindows, TheRateFileHoldsEveryEntryInStorageOrder) {
    addRate(25.5f);
    addRate(60.0f);
    writeFrameRateFile();
    // Binary mode keeps the carriage returns visible to the comparison.
    std::ifstream file("rate.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string expected = "25.500000\r\n60.000000\r\n";
    // The fixture zeroed the rings, so the 98 places without a sample are written as zeros.
    for (int i = 2; i < 100; ++i) expected += "0.000000\r\n";
    EXPECT_EQ(text.str(), expected);
}

}  // namespace
