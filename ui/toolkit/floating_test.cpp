/*
 * Drives floating windows and popup menus directly, calling their press, drag, draw and key
 * methods and checking the returned regions, the pixels in a small frame, the cursor, the pointer
 * capture and the window list. The fixture writes art of known sizes and inks, then builds a fresh
 * situation on top of it, so expected coordinates can be worked out by hand. Tests move the clock
 * and the mouse themselves. Windows on the stack are tested alone, while heap windows go onto the
 * situation's list, where closing, deactivating or deleting them must leave no stale pointer
 * behind.
 */
#include "ui/toolkit/floating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// Chrome of known sizes and palette indices: a title bar 14 high, a close box 10 x 10
// (frame 0 index 3, frame 1 index 4), a size box 12 x 12.
constexpr int kTitleHeight = 14, kCloseSize = 10, kSizeBoxSize = 12;
// The inks all differ, so one pixel read tells which image was drawn there, and for the close box
// which of its two frames.
constexpr int kTitleInk = 2, kCloseInk = 3, kClosePressedInk = 4, kSizeBoxInk = 5;

// The paths are relative, so the current folder must already be the temporary one. The files must
// also exist before the situation is created, because it loads them.
void writeChrome() {
    pbmfiles::writePbm("art/titlebar.pbm", pbmfiles::solid(8, kTitleHeight, kTitleInk));
    pbmfiles::writePbm("art/sizebox.pbm", pbmfiles::solid(kSizeBoxSize, kSizeBoxSize, kSizeBoxInk));
    pbmfiles::writePbg("art/closebox.pbg", {pbmfiles::solid(kCloseSize, kCloseSize, kCloseInk),
                                            pbmfiles::solid(kCloseSize, kCloseSize, kClosePressedInk)});
}

// A running situation of its own (its clock, its window list, its cursors) over a 320 x 240
// frame, the built-in key sets (the menu keys among them) and a control event manager that
// dispatches keys.
class FloatingWindowTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the temporary folder is already
    // current when the art is written. previous_ takes the global before the body replaces it.
    FloatingWindowTest() : previous_(situation) {
        writeChrome();
        world_ = new CSituation;
        situation = world_;
        situation->mouseDevice = new TestMouse;  // the situation deletes it
        // Two globals name the same mouse: the situation's own and this one. Tests that place the
        // pointer go through this one.
        currentMouseDevice = situation->mouseDevice;
        // After the situation, which then makes no controls of its own.
        events_ = std::make_unique<CControlEventManager>();
    }
    // The world is deleted first, while the event manager and the global situation pointer are
    // still in place for whatever its deletion reaches through them. The cursor pointer is static
    // and would otherwise carry over into the next test.
    ~FloatingWindowTest() override {
        delete world_;
        events_.reset();
        situation = previous_;
        CMouseInputDevice::currentCursor = nullptr;
    }

    // Order matters here: members are built from top to bottom and destroyed in reverse, so the
    // folder exists before it becomes current and outlives the object that switched to it.
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    ScopedKeyManager keys_{true};
    ScopedControlState controlState_;
    ScopedUiFrame frame_{320, 240};
    CSituation* previous_;
    CSituation* world_ = nullptr;
    std::unique_ptr<CControlEventManager> events_;
};

// Remembers double presses and menu choices.
class RecordingWindow : public CFloatingWindow {
public:
    using CFloatingWindow::CFloatingWindow;
    // Neither override calls the base class; the vectors keep the order and number of calls, so a
    // double delivery shows up as an extra element.
    void regionDoubleClicked(int region, int, int) override { doubled.push_back(region); }
    void menuSelected(CPopupMenu*, int index) override { chosen.push_back(index); }
    std::vector<int> doubled;
    std::vector<int> chosen;
};

TEST_F(FloatingWindowTest, EachPointFallsInItsRegionWithBothEdgesOfTheRectangleInside) {
    // Left 20, top 30, right 120, bottom 110.
    struct Case {
        const char* what;
        std::uint8_t frameFlags;
        bool movable, resizable;
        int x, y, region;
    };
    constexpr std::uint8_t all = kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges;
    // The right edge is 20 + 100 = 120 and counts as inside, so a width of 100 covers 101 columns.
    // The close box starts at 120 - 4 - 10 = 106 and covers 106 to 115, which is why (110, 35)
    // tests its area. The size box starts at (108, 98), and the last title row is 43.
    const Case cases[] = {
        {"right edge column", all, true, true, 120, 60, kRegionRightEdge},
        {"one beyond the right edge", all, true, true, 121, 60, kRegionOutside},
        {"bottom row", all, true, true, 60, 110, kRegionBottomEdge},
        {"one below the bottom", all, true, true, 60, 111, kRegionOutside},
        {"left edge strip", all, true, true, 27, 60, kRegionLeftEdge},
        {"client", all, true, true, 60, 60, kRegionClient},
        {"title", all, true, true, 60, 30 + kTitleHeight - 1, kRegionTitle},
        {"close box", all, true, true, 120 - 4 - kCloseSize, 32, kRegionCloseBox},
        {"size box corner", all, true, true, 120 - kSizeBoxSize, 110 - kSizeBoxSize, kRegionSizeBox},
        {"close box area without a close box, movable", kFrameTitleBar, true, true, 110, 35, kRegionTitle},
        {"the same, neither movable nor titled: the edge tests", 0, false, true, 115, 35, kRegionRightEdge},
        {"not resizable: an edge is client", all, true, false, 118, 60, kRegionClient},
        {"not resizable: the size box is client", all, true, false, 118, 108, kRegionClient},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps flags from carrying over. They are assigned after
        // construction, replacing whatever the constructor chose.
        CFloatingWindow window(20, 30, 100, 80, makeTag("test"));
        window.frameFlags = c.frameFlags;
        window.movable = c.movable ? 1 : 0;
        window.resizable = c.resizable ? 1 : 0;
        EXPECT_EQ(window.hitTest(c.x, c.y), c.region) << c.what;
    }
}

TEST_F(FloatingWindowTest, ASecondTitlePressWithinTheDoubleClickTimeIsADoubleClick) {
    struct Case {
        int delayMs;
        int second;
        bool doubled;
    };
    // The limit is inclusive: with the first press at 1000, a second at 1500 still pairs and one
    // at 1501 does not. A press that completes a pair returns 0 instead of its region.
    const Case cases[] = {{499, 0, true}, {500, 0, true}, {501, kRegionTitle, false}};
    for (const Case& c : cases) {
        // The window is made anew for each delay, so no press remembered from an earlier case can
        // pair with this one's first press.
        RecordingWindow window(20, 30, 100, 80, makeTag("test"));
        situation->elapsedMs = 1000;
        CEventHandler* capture = nullptr;
        EXPECT_EQ(window.mouseDown(60, 35, 0, capture), kRegionTitle);
        EXPECT_EQ(capture, static_cast<CEventHandler*>(&window)) << "the title takes the pointer";
        situation->elapsedMs += c.delayMs;
        EXPECT_EQ(window.mouseDown(60, 35, 0, capture), c.second) << c.delayMs;
        EXPECT_EQ(window.doubled, c.doubled ? std::vector<int>{kRegionTitle} : std::vector<int>{}) << c.delayMs;
        // The variable still holds the window from the first press, so null here proves that the
        // double click actively gave the pointer back.
        EXPECT_EQ(capture, c.doubled ? nullptr : static_cast<CEventHandler*>(&window)) << c.delayMs;
        if (c.doubled) {
            // The pair is used up: the next press starts a new one.
            EXPECT_EQ(window.mouseDown(60, 35, 0, capture), kRegionTitle);
        }
    }
}

TEST_F(FloatingWindowTest, PressesOnDifferentRegionsNeverMakeADoubleClick) {
    // The clock is not moved in this test, so all the presses fall within the double-click time
    // and only the change of region keeps them apart. The third press is on the title again, yet
    // the edge press between them has replaced the first one.
    RecordingWindow window(20, 30, 100, 80, makeTag("test"));
    CEventHandler* capture = nullptr;
    EXPECT_EQ(window.mouseDown(60, 35, 0, capture), kRegionTitle);
    EXPECT_EQ(window.mouseDown(120, 60, 0, capture), kRegionRightEdge);
    EXPECT_EQ(window.mouseDown(60, 35, 0, capture), kRegionTitle);
    EXPECT_TRUE(window.doubled.empty());
    // The earlier presses left the window in this variable; it is cleared so that the check below
    // shows what the client press does by itself.
    capture = nullptr;
    EXPECT_EQ(window.mouseDown(60, 60, 0, capture), kRegionClient);
    EXPECT_EQ(capture, nullptr) << "a client press leaves the capture to the window's contents";
}

TEST_F(FloatingWindowTest, TheCloseBoxShowsPressedWhileThePointerStaysOnIt) {
    CFloatingWindow window(20, 30, 100, 80, makeTag("test"));
    window.setActive(true);
    // The box's top left pixel is (106, 32). Its right side is 4 columns in from the window's
    // right edge, and its top is 2 rows below the window's top.
    const int boxX = 120 - 4 - kCloseSize, boxY = 32;
    CEventHandler* capture = nullptr;
    window.mouseDown(boxX + 1, boxY + 1, 0, capture);
    frame_.clear();
    window.draw();
    EXPECT_EQ(frame_.pixel(boxX, boxY), static_cast<std::uint32_t>(kClosePressedInk));
    // The point is in the client area. Leaving the box only changes the frame drawn; the press
    // stays alive, so coming back and releasing still counts as a close.
    window.mouseDrag(60, 60);
    frame_.clear();
    window.draw();
    EXPECT_EQ(frame_.pixel(boxX, boxY), static_cast<std::uint32_t>(kCloseInk)) << "dragged off the box";
    window.mouseDrag(boxX, boxY);
    EXPECT_EQ(window.mouseUp(boxX, boxY), kRegionCloseBox);
    // The release must lower the pressed flag as well as answer the region, or the box would go on
    // being drawn pressed.
    EXPECT_EQ(window.frameFlags & kFrameClosePressed, 0);
}

TEST_F(FloatingWindowTest, TheActiveChromeReachesTheRightAndBottomEdgeColumns) {
    CFloatingWindow window(20, 30, 100, 80, makeTag("test"));
    window.setActive(true);
    frame_.clear();
    window.draw();
    EXPECT_EQ(frame_.pixel(20, 30), static_cast<std::uint32_t>(kTitleInk));
    // The title image is 8 wide and is repeated from column 20, so the last copy starts at 20 + 12
    // * 8 = 116 and would run to 123. Column 119 lies in that copy, so it would stay empty if only
    // whole copies were drawn.
    EXPECT_EQ(frame_.pixel(119, 30), static_cast<std::uint32_t>(kTitleInk)) << "the last copy is cut, not left out";
    EXPECT_EQ(frame_.pixel(120, 30 + kTitleHeight + 5), static_cast<std::uint32_t>(0)) << "the outer right edge";
    EXPECT_EQ(frame_.pixel(60, 110), static_cast<std::uint32_t>(0)) << "the outer bottom edge";
    EXPECT_EQ(frame_.pixel(21, 60), 255u) << "the inner frame";
    EXPECT_EQ(frame_.pixel(60, 30 + kTitleHeight + 1), 255u) << "the inner frame starts below the title";
    EXPECT_EQ(frame_.pixel(120 - kSizeBoxSize, 110 - kSizeBoxSize), static_cast<std::uint32_t>(kSizeBoxInk));
    EXPECT_EQ(frame_.pixel(121, 60), static_cast<std::uint32_t>(kInkOther)) << "nothing beyond the rectangle";

    // Without the edges the title itself fills column 120: the last copy keeps 5 of its 8 columns,
    // 116 to 120, and column 121 stays untouched.
    window.frameFlags &= static_cast<std::uint8_t>(~kFrameEdges);
    frame_.clear();
    window.draw();
    EXPECT_EQ(frame_.pixel(120, 30), static_cast<std::uint32_t>(kTitleInk)) << "the title's last column";
    EXPECT_EQ(frame_.pixel(121, 30), static_cast<std::uint32_t>(kInkOther));
    // The edges are switched on again so that the black top row checked next is the inactive frame
    // and not a side effect of the cleared flag.
    window.frameFlags |= kFrameEdges;

    window.setActive(false);
    frame_.clear();
    window.draw();
    EXPECT_EQ(frame_.pixel(60, 30), static_cast<std::uint32_t>(0)) << "inactive: a black top edge, no title";
    EXPECT_EQ(frame_.pixel(21, 60), static_cast<std::uint32_t>(0));
}

TEST_F(FloatingWindowTest, ThePointerShowsTheCursorOfItsRegionUnlessAnotherHolderHasTheCapture) {
    CFloatingWindow window(20, 30, 100, 80, makeTag("test"));
    window.setActive(true);
    struct Case {
        int x, y;
        CMouseCursor* cursor;
        int result;
    };
    // mouseOver returns 1 only for the close box among these points, and there the arrow is shown.
    // Both side edges share one cursor, so (120, 60) and (21, 60) expect the same pointer.
    const Case cases[] = {
        {60, 35, window.moveCursor, 0},   {120 - kSizeBoxSize, 110 - kSizeBoxSize, window.sizeHVCursor, 0},
        {120, 60, window.sizeHCursor, 0}, {21, 60, window.sizeHCursor, 0},
        {60, 110, window.sizeVCursor, 0}, {120 - 4 - kCloseSize, 32, situation->arrowCursor, 1},
    };
    for (const Case& c : cases) {
        // Cleared before each point: two neighbouring cases expect the same cursor, and a leftover
        // from the first would let the second pass without the call setting anything.
        CMouseInputDevice::currentCursor = nullptr;
        EXPECT_EQ(window.mouseOver(c.x, c.y), c.result) << c.x << "," << c.y;
        EXPECT_EQ(CMouseInputDevice::currentCursor, c.cursor) << c.x << "," << c.y;
    }
    // If the cursor were null, the title case above would pass with nothing set, and the null
    // checks below could not tell a shown cursor from none.
    ASSERT_NE(window.moveCursor, nullptr);

    CEventHandler other;
    situation->captureTarget = &other;
    CMouseInputDevice::currentCursor = nullptr;
    window.mouseOver(60, 35);
    EXPECT_EQ(CMouseInputDevice::currentCursor, nullptr) << "another object holds the pointer";
    situation->captureTarget = &window;
    window.mouseOver(60, 35);
    EXPECT_EQ(CMouseInputDevice::currentCursor, window.moveCursor) << "the window holds it itself";
    // The capture is released so that the next check depends on the window being inactive and on
    // nothing else. It also keeps the situation, which outlives this body, from holding the
    // address of a local.
    situation->captureTarget = nullptr;

    window.setActive(false);
    CMouseInputDevice::currentCursor = nullptr;
    window.mouseOver(60, 35);
    EXPECT_EQ(CMouseInputDevice::currentCursor, nullptr) << "an inactive window leaves the cursor";
}

TEST_F(FloatingWindowTest, FittingToTheScreenKeepsTheWindowInsideIt) {
    struct Case {
        int x, y, w, h;
        int fx, fy, fw, fh;
    };
    // The far edges count as inside, so on a 320 x 240 screen x + width may reach 319 and y +
    // height 239. A window 50 wide at 300 moves to 319 - 50 = 269, and one 400 wide shrinks to 319
    // at x 0. Sizes below 10 are raised to 10, as the 2 x 3 window shows.
    const Case cases[] = {
        {-5, -7, 50, 40, 0, 0, 50, 40},
        {300, 230, 50, 40, 269, 199, 50, 40},
        {10, 10, 400, 300, 0, 0, 319, 239},
        {10, 10, 2, 3, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        // The fields are written directly after construction, so fitToScreen receives the
        // out-of-range values exactly as listed.
        CFloatingWindow window(makeTag("test"));
        window.x = c.x;
        window.y = c.y;
        window.width = c.w;
        window.height = c.h;
        window.fitToScreen();
        int x, y, w, h;
        window.getRect(x, y, w, h);
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas inside would split the macro's arguments.
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.fx, c.fy, c.fw, c.fh}))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// The callback is a plain function with no object to store into, so the keys go to this global. It
// survives from test to test and has to be cleared before use.
std::vector<std::uint32_t> keysHeard;
void hearFloatingKey(std::uint32_t keyTag, std::uint32_t, CControlEvent*) { keysHeard.push_back(keyTag); }

TEST_F(FloatingWindowTest, ABoundKeyReachesThePluginOnlyWhileTheWindowIsActive) {
    keysHeard.clear();
    setFloatingKeyCallback(hearFloatingKey);
    {
        // The inner block destroys the window while the event manager is still alive, so the count
        // after it can show that the bindings were taken out.
        CFloatingWindow window(20, 30, 100, 80, makeTag("dllw"));
        window.bindKey(makeTag("zz01"), 7);
        events_->dispatchKeyId(makeTag("zz01"));
        EXPECT_TRUE(keysHeard.empty()) << "inactive";
        window.setActive(true);
        events_->dispatchKeyId(makeTag("zz01"));
        EXPECT_EQ(keysHeard, std::vector<std::uint32_t>{makeTag("zz01")});
        window.unbindKey(makeTag("zz01"));
        events_->dispatchKeyId(makeTag("zz01"));
        EXPECT_EQ(keysHeard.size(), 1u) << "unbound";
        window.bindKey(makeTag("zz02"), 0);
        // The key is bound while the window is already active, so its key set must still be
        // registered without another activation. An index of 0 means not found.
        EXPECT_NE(events_->managers().findIndex(window.keys), 0u) << "still active after a change";
    }
    EXPECT_EQ(events_->managers().count(), 0u) << "the window's bindings leave with it";
    // The callback is global and would otherwise stay installed for the tests that follow.
    setFloatingKeyCallback(nullptr);
}

// ---- popup menus ----

CPopupMenu* openQuitMenu(CFloatingWindow* target) {
    // Rows count from 0: Open is 0, the separator 1 and Quit 2. The menu comes back unlisted and
    // inactive, so the caller has to put it on the situation's list or delete it.
    auto* menu = new CPopupMenu(target, makeTag("file"), "File");
    menu->addItem("Open", 0, 0, 0);
    menu->addItem("-", 0, 0, 0);
    menu->addItem("Quit", 0, 0, 0);
    return menu;
}

TEST_F(FloatingWindowTest, TheMenuKeysStepOverTheSeparator) {
    CPopupMenu* menu = openQuitMenu(nullptr);
    situation->floatingWindows.append(menu);
    // The menu must be active before keys are dispatched, because its key bindings are heard only
    // then.
    menu->setActive(true);
    // The codes are looked up by tag, so the test follows whatever keys the built-in set assigns
    // to the menu.
    const std::uint32_t down = keyManager->findKey(makeTag("mnud"))->code();
    const std::uint32_t up = keyManager->findKey(makeTag("mnuu"))->code();
    menu->highlighted = 0;
    events_->dispatchKey(down, 0);
    EXPECT_EQ(menu->getHighlighted(), 2) << "down from Open to Quit";
    events_->dispatchKey(down, 0);
    EXPECT_EQ(menu->getHighlighted(), 2) << "not beyond the last";
    events_->dispatchKey(up, 0);
    EXPECT_EQ(menu->getHighlighted(), 0) << "up from Quit to Open";
    events_->dispatchKey(up, 0);
    EXPECT_EQ(menu->getHighlighted(), 0) << "not above the first";
}

TEST_F(FloatingWindowTest, MovingUpOntoALeadingSeparatorGoesToTheRowBelowIt) {
    CPopupMenu menu(nullptr, makeTag("edit"), "Edit");
    menu.addItem("-", 0, 0, 0);
    menu.addItem("Undo", 0, 0, 0);
    // Row 0 is the separator and there is no row above it to step on to, so the move has to turn
    // back and settle on row 1.
    menu.moveUp();
    EXPECT_EQ(menu.getHighlighted(), 1);
}

TEST_F(FloatingWindowTest, AMenuIsWideEnoughForItsWidestTextKeyNameAndMargins) {
    // A key name of the built-in font 20 pixels wide and a text 30 wide.
    keyManager->findKey(makeTag("mnua"))->setCode(0x44);  // "F10"
    const StringSB keyName = keyManager->keyNameOf(makeTag("mnua"));
    CDrawSurface::setFont(nullptr);
    const char* text = "Pause";
    // Both widths are asserted first because the expected menu width rests on them; with a
    // different font the test stops here rather than failing on an unexplained total.
    ASSERT_EQ(CDrawSurface::textWidth(keyName.text()), 20) << keyName.text();
    ASSERT_EQ(CDrawSurface::textWidth(text), 30);
    CPopupMenu menu(nullptr, makeTag("flit"), "Flight");
    menu.addItem("Quit", 0, 0, 0);
    menu.addItem(text, makeTag("mnua"), 0, 0);
    // The text takes 30 and the key name 20, which leaves 60 for the margins. The height is two
    // rows of font height plus 4 each, and 8 more for the whole menu.
    EXPECT_EQ(menu.getWidth(), 110);
    EXPECT_EQ(menu.getHeight(), 2 * (CDrawSurface::fontHeight() + 4) + 8);
}

TEST_F(FloatingWindowTest, AReleasePicksTheFirstEnabledRowUnderThePointer) {
    // The owner is declared outside the loop and so outlives each menu that points to it.
    RecordingWindow owner(0, 0, 100, 100, makeTag("main"));
    struct Case {
        int row;
        bool deliverOnClose;
        int selection, answer;
    };
    const int rows = CDrawSurface::fontHeight() + 4;
    // Disabled rows and separators leave the selection at -1, yet the release still answers as a
    // close. Only the last case differs: a menu that does not deliver on close answers with the
    // code asking for its removal.
    const Case cases[] = {
        {0, true, -1, kRegionCloseBox},  // "Open" is disabled
        {1, true, -1, kRegionCloseBox},  // the separator
        {2, true, 2, kRegionCloseBox},
        {2, false, 2, kMenuReleaseRemoves},
    };
    for (const Case& c : cases) {
        CPopupMenu* menu = new CPopupMenu(&owner, makeTag("file"), "File");
        menu->addItem("Open", 0, kMenuItemDisabled, 0);
        menu->addItem("-", 0, 0, 0);
        menu->addItem("Quit", 0, 0, 0);
        menu->setPosition(50, 40);
        menu->setDeliverOnClose(c.deliverOnClose);
        // A stale selection is planted so that the check after the press proves mouseDown resets
        // it to -1; otherwise a release on a disabled row could deliver an old choice.
        menu->setSelection(1);
        CEventHandler* capture = nullptr;
        EXPECT_EQ(menu->mouseDown(60, 50, 0, capture), 1);
        EXPECT_EQ(menu->getSelection(), -1);
        // The rows begin 4 below the menu's top at 40, and the extra 2 puts the pointer inside the
        // row and not on its border.
        EXPECT_EQ(menu->mouseUp(60, 40 + 4 + c.row * rows + 2), c.answer) << c.row;
        EXPECT_EQ(menu->getSelection(), c.selection) << c.row;
        delete menu;
    }
}

TEST_F(FloatingWindowTest, AMenuDeliveringOnCloseIsClosedAndDeletedWhenItGoesInactive) {
    // The owner stays on the situation's list after this body ends, so it has to be on the heap; a
    // local would leave the list pointing at a dead object.
    RecordingWindow* owner = new RecordingWindow(0, 0, 100, 100, makeTag("main"));
    situation->floatingWindows.append(owner);
    CPopupMenu* menu = openQuitMenu(owner);
    situation->floatingWindows.append(menu);
    situation->openMenu = menu;
    menu->setActive(true);
    menu->setSelection(2);
    // The watch pointer turns null when its target is deleted, so the test can check for deletion
    // without touching the freed menu.
    SafePtr<CFloatingWindow> watch(menu);

    // The window manager closes it: the deactivation closes it again from inside, which must
    // neither delete it twice nor deliver twice.
    situation->closeFloatingWindow(menu, true);
    EXPECT_EQ(watch.get(), nullptr) << "deleted";
    EXPECT_EQ(owner->chosen, std::vector<int>{2});
    EXPECT_EQ(situation->openMenu, nullptr);
    EXPECT_EQ(situation->floatingWindows.count(), 1u);
    EXPECT_TRUE(owner->isActive()) << "the next window takes over";

    // Going inactive by itself (a click elsewhere) closes it the same way.
    menu = openQuitMenu(owner);
    situation->floatingWindows.append(menu);
    menu->setActive(true);
    menu->setSelection(0);
    watch = menu;
    menu->setActive(false);
    EXPECT_EQ(watch.get(), nullptr);
    // The second menu adds its own choice, 0 for Open, exactly once after the 2 from the first.
    EXPECT_EQ(owner->chosen, (std::vector<int>{2, 0}));
    EXPECT_EQ(situation->floatingWindows.count(), 1u);
}

TEST_F(FloatingWindowTest, AMenuKeptAfterClosingIsRemovedAndDeliversAtOnce) {
    RecordingWindow owner(0, 0, 100, 100, makeTag("main"));
    CPopupMenu* menu = openQuitMenu(&owner);
    menu->setDeliverOnClose(false);
    situation->floatingWindows.append(menu);
    menu->setActive(true);
    menu->setSelection(2);
    // Removal takes the menu off the list and delivers the choice, but leaves the object alive, so
    // the test still has to delete it.
    situation->removeFloatingWindow(menu, false);
    EXPECT_EQ(owner.chosen, std::vector<int>{2});
    EXPECT_EQ(situation->floatingWindows.count(), 0u);
    delete menu;
    EXPECT_EQ(owner.chosen, std::vector<int>{2}) << "nothing more on deletion";
}

TEST_F(FloatingWindowTest, AWindowDeletedWhileListedLeavesTheSituation) {
    auto* window = new CFloatingWindow(0, 0, 50, 50, makeTag("test"));
    situation->floatingWindows.append(window);
    situation->openMenu = window;
    situation->captureTarget = window;
    // The list, the open menu and the capture all name this window, and nobody closes it first, so
    // the destructor alone has to clear all three.
    delete window;
    EXPECT_EQ(situation->floatingWindows.count(), 0u);
    EXPECT_EQ(situation->openMenu, nullptr);
    EXPECT_EQ(situation->captureTarget, nullptr);
}

TEST_F(FloatingWindowTest, TheMenuHighlightsTheRowUnderThePointerAndTicksItsItem) {
    CPopupMenu menu(nullptr, makeTag("file"), "File");
    menu.addItem("Open", 0, kMenuItemTicked, 0);
    menu.addItem("Quit", 0, 0, 0);
    menu.setPosition(50, 40);
    const int rows = CDrawSurface::fontHeight() + 4;
    const int quitTop = 40 + 4 + rows;
    // Only the mouse is moved before drawing, with no mouseOver call, so it is draw() that picks
    // the highlighted row from the pointer's position.
    currentMouseDevice->setPosition(60, quitTop + 2);
    frame_.clear();
    menu.draw();
    EXPECT_EQ(menu.getHighlighted(), 1);
    EXPECT_EQ(frame_.pixel(50 + 3, quitTop), 128u) << "the highlight starts 3 inside the left edge";
    EXPECT_NE(frame_.pixel(50 + 2, quitTop), 128u);
    // The ticked item is row 0, whose top is 40 + 4 = 44; the tick's corner is 11 columns in from
    // the menu's left edge and 9 rows below that top, at (61, 53).
    EXPECT_EQ(frame_.pixel(50 + 11, 40 + 4 + 9), static_cast<std::uint32_t>(kInkBlack)) << "the tick's corner";
}

TEST_F(FloatingWindowTest, TheSituationLoadsTheChromeAndListsItWithTheArt) {
    ASSERT_NE(floatingWindowImages, nullptr);
    EXPECT_EQ(floatingWindowImages->titleBar.height, kTitleHeight);
    EXPECT_EQ(floatingWindowImages->closeBox.count, 2);
    StringList list(false);
    situation->listArtFiles(list);
    std::vector<std::string> names;
    // The list is indexed from 1 up to and including its count.
    for (std::uint32_t i = 1; i <= list.count(); ++i) names.push_back(list.at(i)->text());
    // The comparison is exact, so the upper-case names and the backslash matter, even though the
    // fixture wrote the files with lower-case names.
    for (const char* name : {"art\\TITLEBAR.PBM", "art\\SIZEBOX.PBM", "art\\CLOSEBOX.PBG"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(ShippedFloatingWindowArt, TheChromeAndTheWindowCursorsOfTheProgramFolderLoad) {
    ScopedCurrentFolder inProgramFolder(ZYL_PROGRAM_DIR);
    // This test has no fixture, so it sets the global aside, loads into an empty one, and puts the
    // old pointer back after freeing its own images.
    SFloatingWindowImages* const saved = floatingWindowImages;
    floatingWindowImages = nullptr;
    loadFloatingWindowImages();
    EXPECT_FALSE(floatingWindowImages->titleBar.isEmpty());
    EXPECT_FALSE(floatingWindowImages->sizeBox.isEmpty());
    ASSERT_EQ(floatingWindowImages->closeBox.count, 2);
    EXPECT_EQ(floatingWindowImages->closeBox.frames[0].width, floatingWindowImages->closeBox.frames[1].width);
    freeFloatingWindowImages();
    floatingWindowImages = saved;

    for (const char* name :
         {"mparrow.csr", "mphand.csr", "mpfinger.csr", "mpmove.csr", "mpsizeh.csr", "mpsizev.csr", "mpsizehv.csr"}) {
        CMouseCursor cursor(name);
        EXPECT_NE(cursor.id, 0u) << name;
        ASSERT_FALSE(cursor.imageName.isEmpty()) << name;
        SCursorSpec spec;
        // The cursor file gives only the image's name, so the art folder is put in front before
        // the image is loaded with the cursor's hot spot.
        spec.set((std::string("art\\") + cursor.imageName.text()).c_str(), cursor.hotX, cursor.hotY);
        ASSERT_TRUE(spec.hasImage()) << name;
        EXPECT_GE(spec.image.getPixel(cursor.hotX, cursor.hotY), 0) << name << ": the hot spot is on the shape";
    }
}

}  // namespace

// A window added with cascade lands at the next cascade place, is found by its tag and closed
// by it; a popup menu stays where it was put.
TEST_F(FloatingWindowTest, TheSituationCascadesFindsAndClosesToolkitWindowsByTheirTag) {
    // Both windows ask for (200, 200), so the positions 16 and 32 below can only come from the
    // cascade, which moves on by 16 for each window.
    auto* first = new CFloatingWindow(200, 200, 60, 40, makeTag("mapw"));
    auto* second = new CFloatingWindow(200, 200, 60, 40, makeTag("mapw"));
    situation->addWindow(first, true, true);
    situation->addWindow(second, true, true);
    EXPECT_EQ(first->getX(), 16);
    EXPECT_EQ(second->getX(), 32);
    EXPECT_EQ(second->getY(), 32);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    auto* menu = new CPopupMenu(nullptr, makeTag("file"), "File");
    menu->setPosition(100, 7);
    // A cascade is requested here too, and the menu keeps its x of 100 regardless. The last
    // argument leaves it inactive, so it does not take over from the second window.
    situation->addWindow(menu, true, false);
    EXPECT_EQ(menu->getX(), 100);
    // With two windows under one tag the search returns the one added first, while closing by tag
    // removes both and leaves only the menu.
    EXPECT_EQ(situation->findWindow("mapw"), first);
    situation->closeWindowsWithId("mapw");
    EXPECT_EQ(situation->countWindowsWithId("mapw"), 0);
    ASSERT_EQ(situation->floatingWindows.count(), 1u);
    situation->closeAllWindows();
    EXPECT_EQ(situation->floatingWindows.count(), 0u);
}

// A popup menu closes itself as it goes inactive: activating the active menu again leaves it
// open rather than closing it under the caller.
TEST_F(FloatingWindowTest, ActivatingTheActiveMenuAgainKeepsItOpen) {
    auto* menu = new CPopupMenu(nullptr, makeTag("file"), "File");
    situation->addWindow(menu, false, true);
    // The menu was already activated when it was added. Were it deactivated first on the way to
    // being activated again, it would close and delete itself, and this pointer would be dead.
    situation->activateWindow(menu);
    EXPECT_TRUE(situation->hasWindow(menu));
    EXPECT_TRUE(menu->isActive());
    situation->closeAllWindows();
    EXPECT_EQ(situation->floatingWindows.count(), 0u);
}
