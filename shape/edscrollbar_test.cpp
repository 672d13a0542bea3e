/*
 * Runs a scroll bar on mouse globals and a clock set by hand, and checks its layout, stepping,
 * paging, dragging and capture. The fixture builds a bar at position 50 with range 100 and page
 * 10, whose thumb therefore starts at row 200. Its two helpers set the mouse and then make a
 * single update, so a press, its repeats and its release are separate polls. Capture is shared by
 * all controls, so the fixture drops it at the end along with the changed mouse state.
 */
#include <gtest/gtest.h>

#include <string>

#include "shape/edtools.h"
#include "support/testing/fatal_testing.h"
#include "ui/toolkit/testing/ui_input.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace {

// The mouse as the window procedure leaves it, put back afterwards.
struct EdScrollBarTest : ::testing::Test {
    uitesting::ScopedTestClock clock;
    // Initialised before the constructor's body runs, so these hold the values from before the
    // test.
    int savedX = mouseX, savedY = mouseY, savedButtons = mouseButtons;
    CEdScrollBar bar;

    // A vertical bar 16 wide: arrows 15 squares, track 115..285 on screen rows.
    EdScrollBarTest() {
        bar.setPosition(600, 100, 615, 300);
        bar.range = 100;
        bar.page = 10;
        bar.position = 50;
        bar.computeThumb();
    }
    ~EdScrollBarTest() override {
        // Releases whichever control holds the mouse, so a test that stops in the middle of a
        // press leaves none behind. With no holder it changes nothing.
        CEditorTools::releaseCapture(CEditorTools::capture());
        mouseX = savedX, mouseY = savedY, mouseButtons = savedButtons;
    }
    // The first call on the bar begins a press; a further call while the bar holds the mouse
    // continues it.
    void hold(int x, int y) {
        mouseX = x, mouseY = y, mouseButtons = 1;
        bar.update();
    }
    void letGo() {
        mouseButtons = 0;
        bar.update();
    }
};

TEST_F(EdScrollBarTest, LaysOutTheTrackBetweenTheArrows) {
    EXPECT_EQ(bar.horizontal, 0);
    EXPECT_EQ(bar.right, 616);
    EXPECT_EQ(bar.bottom, 301);
    EXPECT_EQ(bar.trackStart, 115);
    EXPECT_EQ(bar.trackEnd, 286);
    // Thumb 10/100 of 171 = 17, at least the bar's 16; at 50 of 90 along the other 154.
    EXPECT_EQ(bar.thumbEnd - bar.thumbStart, 17);
    // Integer arithmetic: 154 * 50 / 90 is 85, which puts the start at 200.
    EXPECT_EQ(bar.thumbStart, 115 + 154 * 50 / 90);
    bar.page = 200;
    bar.computeThumb();
    EXPECT_EQ(bar.thumbStart, bar.trackStart) << "a page over the range fills the track";
    EXPECT_EQ(bar.thumbEnd, bar.trackEnd);

    CEdScrollBar wide;
    // 16 pixels high, so the arrows take 15: the track runs from 10 + 15 to 200 - 15 + 1.
    wide.setPosition(10, 10, 200, 25);
    EXPECT_EQ(wide.horizontal, 1);
    EXPECT_EQ(wide.trackStart, 25);
    EXPECT_EQ(wide.trackEnd, 186);
}

TEST_F(EdScrollBarTest, TooSmallABarStops) {
    ScopedFatalCatcher fatal;
    struct Size {
        int right, bottom;
    };
    // Too narrow, too flat, and a track of 3 between the arrow squares.
    for (const Size size : {Size{2, 100}, Size{100, 2}, Size{10, 22}}) {
        CEdScrollBar small;
        std::string message;
        try {
            small.setPosition(0, 0, size.right, size.bottom);
        } catch (const FatalError& e) {
            message = e.what();
        }
        resetGtfoForTests();
        EXPECT_EQ(message, "CEdScrollBar::setPosition - invalid dimensions.") << size.right << " x " << size.bottom;
    }
}

TEST_F(EdScrollBarTest, PressesStepPageOrDrag) {
    struct Case {
        const char* what;
        int y;
        int position;
    };
    // The thumb covers 200..216, so its middle is row 208.
    const int thumbMiddle = (bar.thumbStart + bar.thumbEnd) / 2;
    const Case cases[] = {
        {"top arrow", 105, 49},
        {"bottom arrow", 295, 51},
        {"track above the thumb", 120, 40},
        {"track below the thumb", 280, 60},
        {"thumb", thumbMiddle, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back for each case, as the previous press may have stepped it and the expected
        // values all count from 50.
        bar.position = 50;
        bar.computeThumb();
        hold(607, c.y);
        EXPECT_EQ(CEditorTools::capture(), &bar);
        EXPECT_EQ(bar.position, c.position);
        letGo();
        EXPECT_EQ(CEditorTools::capture(), nullptr);
    }
}

TEST_F(EdScrollBarTest, HeldArrowRepeatsAfterAQuarterSecondAndKeepsThePointer) {
    hold(607, 105);
    EXPECT_EQ(bar.position, 49);
    clock.advance(0.2);
    // Moved right off the bar; the capture keeps the press going all the same.
    mouseX = 500, mouseY = 50;
    bar.update();
    EXPECT_EQ(bar.position, 49) << "no repeat before 0.25 s";
    EXPECT_EQ(mouseX, 607) << "the pointer goes back to the press";
    EXPECT_EQ(mouseY, 105);
    // 0.26 seconds in all, just past the first delay.
    clock.advance(0.06);
    bar.update();
    EXPECT_EQ(bar.position, 48);
    // A thirtieth of a second is about 0.033: one advance of 0.02 falls short of it and the second
    // goes past.
    clock.advance(0.02);
    bar.update();
    EXPECT_EQ(bar.position, 48);
    clock.advance(0.02);
    bar.update();
    EXPECT_EQ(bar.position, 47) << "then about 30 a second";
}

TEST_F(EdScrollBarTest, PagingStopsWhenTheThumbReachesThePointer) {
    bar.position = 0;
    bar.computeThumb();
    hold(607, 200);
    EXPECT_EQ(bar.position, 10);
    // Each 0.3 seconds outlasts either delay, so each round pages once. At position 40 the thumb
    // covers 183..199, still short of row 200; at 50 it covers 200..216 and the paging ends. The
    // limit of 20 rounds stops the loop if the capture is not released.
    for (int i = 0; i < 20 && CEditorTools::capture() == &bar; ++i) {
        clock.advance(0.3);
        mouseButtons = 1;
        bar.update();
    }
    EXPECT_EQ(CEditorTools::capture(), nullptr);
    EXPECT_EQ(mouseButtons & 1, 0) << "the click is taken";
    EXPECT_LT(bar.thumbStart, 201);
    EXPECT_GT(bar.thumbEnd, 200);
}

TEST_F(EdScrollBarTest, DraggingFollowsThePointerAlongTheTrackOnly) {
    const int pressY = (bar.thumbStart + bar.thumbEnd) / 2;
    const int startAtPress = bar.thumbStart;
    hold(607, pressY);
    mouseX = 560, mouseY = pressY + 40;
    bar.update();
    EXPECT_EQ(mouseX, 607) << "held on the press line";
    // From 200 to 240 is 125 pixels into the track, and 125 * 90 / 154 gives 73.
    EXPECT_EQ(bar.position, (startAtPress + 40 - 115) * 90 / 154);
    mouseY = 2000;
    bar.update();
    EXPECT_EQ(bar.position, 90);
    // The pointer stops at 208 + 69 = 277, where the thumb touches the end of the track.
    EXPECT_EQ(mouseY, pressY + (115 + 154 - startAtPress)) << "within the thumb's travel";
    mouseY = -50;
    bar.update();
    EXPECT_EQ(bar.position, 0);
    mouseY = pressY;
    bar.update();
    EXPECT_EQ(bar.position, 50) << "an unmoved thumb keeps the press position";
}

TEST_F(EdScrollBarTest, ABarLeavesTheMouseToTheControlHoldingIt) {
    CEdButton button;
    CEditorTools::setCapture(&button);
    hold(607, 105);
    // The press is on the upper arrow, which would have made this 49.
    EXPECT_EQ(bar.position, 50);
    EXPECT_EQ(CEditorTools::capture(), &button);
    CEditorTools::releaseCapture(&button);
    {
        // In a block of its own, so that the bar is destroyed while it still holds the mouse.
        CEdScrollBar gone;
        gone.setPosition(600, 100, 615, 300);
        mouseX = 607, mouseY = 105, mouseButtons = 1;
        gone.update();
        EXPECT_EQ(CEditorTools::capture(), &gone);
    }
    EXPECT_EQ(CEditorTools::capture(), nullptr) << "destroying the holder releases the mouse";
}

}  // namespace
