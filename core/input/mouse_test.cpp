/*
 * Checks both mouse devices without real input. The window-message device is driven by setting the
 * window's pointer variables, and the DirectInput one by a scripted mouse that the factory hands
 * to its constructor. Both read global state such as the screen size, the desktop cursor and the
 * factory, so the fixtures set it before a test and put values back afterwards. Button checks go
 * through the queue, since the mask changes when an event is taken.
 */
#include "core/input/mouse.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/input/cursor.h"
#include "wincore/syscursor.h"
#include "wincore/testing/window_state.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

struct Step {
    std::int32_t button, down;
};

// Gives each test a window-message device with the pointer at 120, 80.
class WinMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getState just compares the handle with null, so any non-null value will do to make it
        // report the pointer.
        mainWindow = reinterpret_cast<platform::WindowHandle>(0x1000);
        mouseX = 120;
        mouseY = 80;
    }
    void TearDown() override { desktopCursor = savedCursor_; }

    ScopedWindowState window_;
    // Copied while the fixture is built, before a test body can change the global.
    SDesktopCursor savedCursor_ = desktopCursor;
    CWinMouseInputDevice mouse;
};

TEST_F(WinMouseTest, TheMaskChangesOneEventAtATimeAtEachEventsPosition) {
    mouse.addEventAt(1, 2, kMouseLeft, 1);
    mouse.addEventAt(3, 4, kMouseRight, 1);
    mouse.addEventAt(5, 6, kMouseLeft, 0);
    ASSERT_EQ(mouse.eventCount(), 3);
    // The mask builds up as events are taken: 1 for left, 1 | 2 = 3 once right is down too, then 2
    // when left is released. Had it changed on queuing, the first event would already show 2.
    struct Out {
        std::int32_t x, y, buttons;
    } expected[] = {{1, 2, kMouseLeft}, {3, 4, kMouseLeft | kMouseRight}, {5, 6, kMouseRight}};
    for (const Out& e : expected) {
        std::int32_t x = 0, y = 0, b = 0;
        ASSERT_EQ(mouse.nextEvent(x, y, b), 1);
        EXPECT_EQ(x, e.x);
        EXPECT_EQ(y, e.y);
        EXPECT_EQ(b, e.buttons);
    }
    // The odd starting values show that an empty queue leaves the outputs alone.
    std::int32_t x = -7, y = -7, b = -7;
    EXPECT_EQ(mouse.nextEvent(x, y, b), 0);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(b, -7);
}

TEST_F(WinMouseTest, RepeatedPressesAndStrayReleasesLeaveTheMaskSound) {
    // The second press sets a bit already set, and the two releases name bits that are clear, so
    // the mask ends as 1. A release that toggled its bit instead would turn middle and right on.
    const std::vector<Step> steps = {{kMouseLeft, 1}, {kMouseLeft, 1}, {kMouseMiddle, 0}, {kMouseRight, 0}};
    for (const Step& s : steps) mouse.addEvent(s.button, s.down);
    std::int32_t x, y, b;
    while (mouse.nextEvent(x, y, b)) {
    }
    EXPECT_EQ(mouse.buttons, kMouseLeft);
    EXPECT_TRUE(mouse.isLeftDown());
    EXPECT_FALSE(mouse.isRightDown());
    EXPECT_FALSE(mouse.isMiddleDown());
    mouse.addEvent(kMouseLeft, 0);
    mouse.nextEvent(x, y, b);
    EXPECT_EQ(b, 0);
}

TEST_F(WinMouseTest, EventsWithoutAPositionTakeThePointersAndStateReadsTheWindow) {
    // addEvent asks getPosition, which reads the window's pointer, so the event is stamped 120,
    // 80.
    mouse.addEvent(kMouseMiddle, 1);
    std::int32_t x, y, b;
    mouse.nextEvent(x, y, b);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    mouse.getState(x, y, b);
    EXPECT_EQ(b, kMouseMiddle);
    mainWindow = nullptr;
    mouse.getState(x, y, b);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(WinMouseTest, OneShowOrHideOutweighsAnyNumberOfTheOther) {
    // Each hide lowers the display count even when the cursor is already hidden, so the single
    // show below has to make several system calls to bring it back.
    for (int i = 0; i < 5; ++i) mouse.hideCursor();
    EXPECT_FALSE(systemCursorVisible());
    mouse.showCursor();
    EXPECT_TRUE(systemCursorVisible());
    EXPECT_TRUE(desktopCursor.shown);
    for (int i = 0; i < 5; ++i) mouse.showCursor();
    mouse.hideCursor();
    EXPECT_FALSE(systemCursorVisible());
    EXPECT_FALSE(desktopCursor.shown);
    EXPECT_EQ(mouse.doubleClickTime(), 500u);
}

TEST_F(WinMouseTest, AnEditorTakesTheMouseFromTheDesktopAndGivesItBackAsItWas) {
    // Both starting states are needed: with false alone, a return that left the cursor hidden
    // would also pass.
    for (const bool shown : {true, false}) {
        desktopCursor.shown = shown;
        mouse.takeFromDesktop();
        EXPECT_EQ(mouse.feedsDesktop, 0);
        EXPECT_FALSE(desktopCursor.shown);
        // With the cursor shown at first, a second take that saved again would record false, and
        // the return would leave it hidden.
        mouse.takeFromDesktop();  // taken twice, given back once
        mouse.returnToDesktop();
        EXPECT_EQ(mouse.feedsDesktop, 1);
        EXPECT_EQ(desktopCursor.shown, shown);
        mouse.returnToDesktop();
        EXPECT_EQ(desktopCursor.shown, shown) << "giving back what the desktop has changes nothing";
    }
}

TEST_F(WinMouseTest, SettingACursorHandsTheDesktopItsImageAndHotSpot) {
    CMouseCursor hand("mphand.csr");
    hand.imageName = "hand.pbm";
    hand.hotX = 6;
    hand.hotY = 1;
    mouse.setCursor(&hand);
    EXPECT_EQ(CMouseInputDevice::currentCursor, &hand);
    EXPECT_STREQ(desktopCursor.imageName.text(), "hand.pbm");
    EXPECT_EQ(desktopCursor.hotX, 6);
    desktopCursor.imageName = "";
    // Copies the name from the current cursor again, after the desktop's own copy was overwritten.
    mouse.refreshCursor();
    EXPECT_STREQ(desktopCursor.imageName.text(), "hand.pbm");
    // The current cursor is static, so constructing a second device clears it for the first one
    // too.
    CWinMouseInputDevice another;
    EXPECT_EQ(CMouseInputDevice::currentCursor, nullptr) << "a new device starts without a cursor";
}

TEST(MouseDevice, DeletingADeviceHidesTheDesktopCursorAndFreesItsEvents) {
    ScopedWindowState window;
    const SDesktopCursor saved = desktopCursor;
    auto* mouse = new CWinMouseInputDevice;
    mouse->showCursor();
    mouse->addEventAt(0, 0, kMouseLeft, 1);
    delete mouse;
    EXPECT_FALSE(desktopCursor.shown);
    // Restored after the delete, because the destructor itself changes the shown flag.
    desktopCursor = saved;
}

TEST(MouseDevice, PreparingMakesOneCentredWindowDeviceAndReleasingEndsIt) {
    const int savedWidth = screenWidth, savedHeight = screenHeight;
    screenWidth = 800;
    // An odd height pins the rounding: 601 / 2 gives 300.
    screenHeight = 601;
    CMouseInputDevice* mouse = prepareMouseInput();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(currentMouseDevice, mouse);
    EXPECT_NE(dynamic_cast<CWinMouseInputDevice*>(mouse), nullptr);
    EXPECT_EQ(mouse->x, 400);
    EXPECT_EQ(mouse->y, 300);
    EXPECT_EQ(prepareMouseInput(), mouse) << "an existing device is kept";
    mouse->showCursor();
    releaseMouseInput();
    EXPECT_EQ(currentMouseDevice, nullptr);
    EXPECT_FALSE(desktopCursor.shown);
    releaseMouseInput();  // none left: nothing to do
    screenWidth = savedWidth;
    screenHeight = savedHeight;
}

// A buffered mouse that hands out scripted reads.
struct ScriptedMouse : CBufferedMouse {
    struct Read {
        ReadResult result;
        std::vector<SMouseDeviceData> records;
    };
    // Static because the device creates and owns the mouse through the factory; the test can
    // script reads and count acquisitions without holding the instance.
    static std::deque<Read> reads;
    static int acquires;
    static bool refuse;
    // Counts the attempt even when it is refused.
    bool acquire() override { return ++acquires, !refuse; }
    void unacquire() override {}
    ReadResult read(SMouseDeviceData* records, int& count) override {
        // An exhausted script acts as a mouse with nothing new: a good read of no records.
        if (reads.empty()) {
            count = 0;
            return kRead;
        }
        Read r = reads.front();
        reads.pop_front();
        count = static_cast<int>(r.records.size());
        // Copies by the script's own size, not the count passed in, so a scripted read must hold
        // at most kBufferRecords records.
        for (int i = 0; i < count; ++i) records[i] = r.records[static_cast<std::size_t>(i)];
        return r.result;
    }
};
std::deque<ScriptedMouse::Read> ScriptedMouse::reads;
int ScriptedMouse::acquires = 0;
bool ScriptedMouse::refuse = false;

CBufferedMouse* makeScripted() { return new ScriptedMouse; }

class DXMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script is static and outlasts a test, so leftovers from an earlier one are cleared
        // here.
        ScriptedMouse::reads.clear();
        ScriptedMouse::acquires = 0;
        ScriptedMouse::refuse = false;
        // Must be in place before a test constructs its device, as the constructor calls the
        // factory.
        setBufferedMouseFactory(&makeScripted);
        screenWidth = 640;
        screenHeight = 480;
    }
    void TearDown() override {
        // Null puts the default factory back, which makes no mouse.
        setBufferedMouseFactory(nullptr);
        screenWidth = savedWidth_;
        screenHeight = savedHeight_;
    }

    const int savedWidth_ = screenWidth;
    const int savedHeight_ = screenHeight;

    using D = SMouseDeviceData;
};

TEST_F(DXMouseTest, ThePositionStaysOnTheScreenHoweverFarTheMouseMoves) {
    CDXMouseInputDevice mouse;
    mouse.acquire();
    mouse.setPosition(320, 240);
    // From 320, 240 the first read clamps to 640, 0. The overshoot is not remembered, so the next
    // -30 moves x at once to 610, while y climbs from 0 and stops at 480.
    ScriptedMouse::reads = {{CBufferedMouse::kRead, {{D::kX, 1000000}, {D::kY, -2147483647}}},
                            {CBufferedMouse::kRead, {{D::kX, -30}, {D::kY, 2147483647}}}};
    mouse.poll();
    std::int32_t x, y, b;
    mouse.getState(x, y, b);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 0);
    mouse.poll();
    mouse.getState(x, y, b);
    EXPECT_EQ(x, 610);
    EXPECT_EQ(y, 480);
}

TEST_F(DXMouseTest, ButtonRecordsQueueEventsAtTheDevicesOwnPosition) {
    CDXMouseInputDevice mouse;
    mouse.acquire();
    mouse.setPosition(10, 20);
    // The right press is queued at x 10, the move makes it 15, and the middle press is queued
    // there. The wheel record queues nothing, hence two events; the masks are 2 and then 2 | 4 =
    // 6.
    ScriptedMouse::reads = {
        {CBufferedMouse::kRead, {{D::kButton1, 0x80}, {D::kX, 5}, {D::kButton2, 0x80}, {D::kWheel, 120}}}};
    mouse.poll();
    ASSERT_EQ(mouse.eventCount(), 2);
    std::int32_t x, y, b;
    mouse.nextEvent(x, y, b);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(b, kMouseRight);
    mouse.nextEvent(x, y, b);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(b, kMouseRight | kMouseMiddle);
    mouse.addEventAt(99, 99, kMouseLeft, 1);
    mouse.nextEvent(x, y, b);
    EXPECT_EQ(x, 15) << "a given position is ignored";
}

TEST_F(DXMouseTest, LostInputReacquiresAndOtherFailuresDropTheRead) {
    CDXMouseInputDevice mouse;
    mouse.acquire();
    // Both reads carry a press that must not reach the queue, since records are used only when the
    // result is kRead.
    ScriptedMouse::reads = {{CBufferedMouse::kInputLost, {{D::kButton0, 0x80}}},
                            {CBufferedMouse::kOverflow, {{D::kButton0, 0x80}}}};
    mouse.poll();
    // One acquisition from the test and one from poll after the lost input.
    EXPECT_EQ(ScriptedMouse::acquires, 2);
    EXPECT_TRUE(mouse.acquired);
    mouse.poll();
    EXPECT_EQ(mouse.eventCount(), 0);
}

TEST_F(DXMouseTest, WithoutADeviceItReportsNothing) {
    setBufferedMouseFactory(nullptr);
    CDXMouseInputDevice mouse;
    mouse.acquire();
    // The position is stored, yet getState reports zeros while there is no acquired device; the -1
    // values below prove that it writes them.
    mouse.setPosition(5, 5);
    mouse.poll();
    std::int32_t x = -1, y = -1, b = -1;
    mouse.getState(x, y, b);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(mouse.eventCount(), 0);
}

TEST_F(DXMouseTest, ARefusedAcquisitionReadsNothing) {
    ScriptedMouse::refuse = true;
    CDXMouseInputDevice mouse;
    mouse.acquire();
    // The refused device stays unacquired, so poll returns before reading and this press remains
    // in the script.
    ScriptedMouse::reads = {{CBufferedMouse::kRead, {{D::kButton0, 0x80}}}};
    mouse.poll();
    EXPECT_EQ(mouse.eventCount(), 0);
}

}  // namespace
