// The situation's stack of floating windows: cascade placement, activation and order, closing
// by pointer, identifier or all at once, the close queue, the modal window and the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sim/screen/floatingwindows.h"
#include "core/sim/screen/mainwindow.h"
#include "core/sim/screen/screenworld.h"
#include "core/sim/situation.h"
#include "core/sim/testing/situation_testing.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "support/testing/scoped_seam.h"

namespace {

// A window that remembers where it was put, whether it is active, its radio index, and
// counts its own deletion.
class StackWindow : public CManagedWindow {
public:
    // With no counter given, the deletion goes uncounted. `deleted` is what deleteOnClose answers:
    // when false, closing takes the window off the stack but the test must delete it.
    explicit StackWindow(const char* id = "wind", int* deletions = nullptr, bool deleted = true)
        : tag_(makeTag(id)), deletions_(deletions), deleted_(deleted) {}
    ~StackWindow() override {
        if (deletions_) ++*deletions_;
    }
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
    bool deleteOnClose() override { return deleted_; }
    int hitTest(int, int) override { return 0; }
    int mouseDown(int, int, int, CEventHandler*&) override { return 0; }
    int mouseDrag(int, int) override { return 0; }
    int mouseOver(int, int) override { return 0; }
    int mouseUp(int, int) override { return 0; }
    std::uint32_t windowTag() const override { return tag_; }
    bool wantsAutoPlacement() const override { return placed; }
    // Stores the place without drawing anything. x and y start at -1, so a test can tell a window
    // that was never moved from one put at a real place.
    void moveWindowTo(int screenX, int screenY) override {
        x = screenX;
        y = screenY;
    }
    bool isRadioWindow() const override { return radio; }
    void setRadioIndex(int index) override { radioIndex = index; }
    bool isVehicleWindow() const override { return vehicle; }
    // The counter is optional, so a test can watch one chosen window for the warning.
    void aboutToClose() override {
        if (aboutToCloseCount) ++*aboutToCloseCount;
    }

    bool active = false;
    bool placed = true;
    bool radio = false;
    bool vehicle = false;
    int* aboutToCloseCount = nullptr;
    int radioIndex = -1;
    int x = -1, y = -1;

private:
    std::uint32_t tag_;
    int* deletions_;
    bool deleted_;
};

// Holds its window by value, so the situation must not keep a pointer to it once the test ends.
// Tests that install it set mainWindow back to null before this local object is destroyed.
class TestMainWindow : public CMainWindowLink {
public:
    CManagedWindow* managedWindow() override { return &window; }
    bool isPartial() const override { return partial; }
    void updateViewport(bool) override { ++viewportUpdates; }
    bool isChanged() const override { return changed; }
    void markChanged() override { changed = true; }
    void screenSizeChanged() override {}
    void drawFrame() override {}
    StackWindow window{"main"};
    bool partial = false;
    bool changed = false;
    int viewportUpdates = 0;
};

class WindowStackTest : public ::testing::Test {
protected:
    // Gives each test the same screen size to start from; a test that needs a smaller screen sets
    // its own afterwards.
    void SetUp() override {
        xSize = 640;
        ySize = 480;
    }
    // Windows made by the test; those the situation deletes count themselves.
    StackWindow* make(const char* id = "wind", bool deleted = true) { return new StackWindow(id, &deletions, deleted); }
    CSituation& s() { return world_.world(); }

    // Declared before `world_`, so the drawing state is set up before the situation and outlives
    // it.
    ScopedDrawState draw_;
    ScopedSituation world_;
    int deletions = 0;
};

// `open` is the number of windows already open. The expected places start from 16 * (open + 1) on
// both axes, so 1 open gives 32, 32, before any wrapping.
struct CascadeCase {
    int open, width, height;
    int x, y;
};

// The last row needs several wraps. Five open start at 96, 96. 96 + 200 passes 230, giving 16,
// 112; 112 + 150 passes 170, giving 32, 16; 32 + 200 passes 230 again, giving 16, 32, which is too
// low once more. No place fits, so the answer must be the first one.
TEST(CascadePlace, StepsDownAndRightAndWrapsInsideTheScreen) {
    const CascadeCase cases[] = {
        {0, 640, 480, 16, 16},
        {1, 640, 480, 32, 32},
        // 64 + 150 is not below 200: x grows to 80 and y starts again at 16.
        {3, 320, 200, 80, 16},
        // 480 + 200 reaches 640: back to the left, one row down, which is off the bottom, so
        // one column right at the top.
        {29, 640, 480, 32, 16},
        // Only the bottom is reached: one column right of where it started, at the top.
        {10, 640, 200, 192, 16},
        // Smaller than any place: the first place, not an endless walk.
        {0, 200, 150, 16, 16},
        {5, 230, 170, 16, 16},
    };
    for (const CascadeCase& c : cases) {
        const SWindowPlace place = cascadePlace(c.open, c.width, c.height);
        EXPECT_EQ(place.x, c.x) << c.open << " open on " << c.width << " x " << c.height;
        EXPECT_EQ(place.y, c.y) << c.open << " open on " << c.width << " x " << c.height;
    }
}

TEST_F(WindowStackTest, TheFourthCascadedWindowOnASmallScreenGoesTo80By16AndIsTheOnlyActiveOne) {
    // Replaces the size from SetUp, so that the fourth window, added with three open, meets the
    // 320 x 200 row of the table above.
    xSize = 320;
    ySize = 200;
    std::vector<StackWindow*> windows;
    for (int i = 0; i < 4; ++i) windows.push_back(make());
    // The first flag asks for a cascaded place and the second for activation. Each activation
    // takes the active state from the window before it.
    for (StackWindow* w : windows) s().addWindow(w, true, true);
    EXPECT_EQ(windows[0]->x, 16);
    EXPECT_EQ(windows[1]->x, 32);
    EXPECT_EQ(windows[1]->y, 32);
    EXPECT_EQ(windows[3]->x, 80);
    EXPECT_EQ(windows[3]->y, 16);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(windows[i]->active);
    EXPECT_TRUE(windows[3]->active);
    EXPECT_EQ(s().floatingWindows.last(), windows[3]);
    EXPECT_EQ(s().stepped, 0);  // activation clears the step flag

    // Without the cascade flag, or for a window that places itself, nothing moves; without
    // activation the active window stays.
    StackWindow* quiet = make();
    s().addWindow(quiet, false, false);
    StackWindow* self = make();
    self->placed = false;
    s().addWindow(self, true, false);
    EXPECT_EQ(quiet->x, -1);
    EXPECT_EQ(self->x, -1);
    EXPECT_TRUE(windows[3]->active);
    // Added without activation, the two new windows lie above windows[3] in the stack, yet it
    // remains the active one: the active window need not be the last.
    EXPECT_EQ(s().activeWindow(), windows[3]);
}

// Queueing must not delete at once, as the window may still be in use by its caller. The second
// step shows that no stale pointer is left in the queue.
TEST_F(WindowStackTest, AWindowQueuedTwiceIsDeletedOnceAtTheStartOfTheStep) {
    StackWindow* window = make();
    s().addWindow(window, false, true);
    s().queueWindowClose(window);
    s().queueWindowClose(window);
    EXPECT_EQ(deletions, 0);
    s().step();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(s().floatingWindows.count(), 0u);
    EXPECT_TRUE(s().closingWindows.empty());
    s().step();
    EXPECT_EQ(deletions, 1);

    // Closed (and so deleted) before the step comes: the queue forgets it.
    StackWindow* closed = make();
    s().addWindow(closed, false, false);
    s().queueWindowClose(closed);
    s().closeFloatingWindow(closed, true);
    EXPECT_EQ(deletions, 2);
    // Had the queue kept the pointer, this step would touch a window already deleted; the
    // unchanged count shows that it does not.
    s().step();
    EXPECT_EQ(deletions, 2);

    // Queued on a situation that is not the running one (its farewell reaches no situation):
    // still deleted once and out of the stack.
    StackWindow* stray = make();
    s().addWindow(stray, false, false);
    s().queueWindowClose(stray);
    CSituation* running = situation;
    // A window's destructor normally tells the running situation, which drops it from the stack.
    // With the global null, deleteClosingWindows has to take it off the stack itself.
    situation = nullptr;
    s().deleteClosingWindows();
    // Restored before the checks, so the fixture is torn down with its situation in place even
    // when one fails.
    situation = running;
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(s().floatingWindows.count(), 0u);
}

// A screen world that records the windows it is told of.
class RecordingScreenWorld : public CScreenWorld {
public:
    void windowDestroyed(CManagedWindow* window) override { destroyed.push_back(window); }
    std::vector<CManagedWindow*> destroyed;
};

TEST(ScreenWorld, TheSituationsStandsWhileItLivesAndTheOneBeforeComesBackAfter) {
    const ScopedDrawState draw;
    RecordingScreenWorld before;
    // Installed before the situation is made, so that `before` is the world to be put back when
    // the situation ends.
    const ScopedSeam<CScreenWorld> seam(setScreenWorld, &before);
    {
        const ScopedSituation world;
        auto* window = new StackWindow;
        situation->addWindow(window, false, true);
        // Deleted directly, not closed through the situation, so only the notice sent from its
        // destruction can take it off the stack.
        delete window;
        EXPECT_EQ(situation->floatingWindows.count(), 0u) << "a destroyed window leaves the situation's stack";
        EXPECT_TRUE(before.destroyed.empty());
    }
    CManagedWindow* const after = new StackWindow;
    delete after;
    ASSERT_EQ(before.destroyed.size(), 1u) << "with the situation gone the one before hears of the windows";
    // The pointer is compared only and never followed, because the window is already gone.
    EXPECT_EQ(before.destroyed[0], after);
}

// Both windows are added active, so the lower one loses its state to the upper and must get it
// back. With the stack empty, activeWindow() falls back on the main window, and on null once that
// is taken away.
TEST_F(WindowStackTest, ClosingTheTopWindowActivatesTheOneBelowAndTheLastLeavesTheMainWindow) {
    TestMainWindow main;
    s().mainWindow = &main;
    StackWindow* below = make();
    StackWindow* top = make();
    s().addWindow(below, false, true);
    s().addWindow(top, false, true);
    EXPECT_FALSE(below->active);
    s().closeFloatingWindow(top, true);
    EXPECT_TRUE(below->active);
    EXPECT_EQ(s().activeWindow(), below);
    s().closeFloatingWindow(below, true);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(s().floatingWindows.count(), 0u);
    EXPECT_EQ(s().activeWindow(), &main.window);
    // Null is accepted by both calls and leaves the stack alone.
    s().closeFloatingWindow(nullptr, true);
    s().removeFloatingWindow(nullptr, true);
    s().mainWindow = nullptr;
    EXPECT_EQ(s().activeWindow(), nullptr);
}

// The three windows are added bottom to top as map1, gps, map2, with the two matches apart, so
// closing them must go on past a window that stays.
TEST_F(WindowStackTest, WindowsAreFoundCountedAndClosedByEveryMatchOfTheirIdentifier) {
    StackWindow* map1 = make("mapw");
    StackWindow* gps = make("gpsw");
    StackWindow* map2 = make("mapw");
    for (StackWindow* w : {map1, gps, map2}) s().addWindow(w, false, false);
    EXPECT_EQ(s().findWindow("mapw"), map1);       // bottom to top
    EXPECT_EQ(s().findWindow("mapwindow"), map1);  // the first four characters
    EXPECT_EQ(s().findWindow("vect"), nullptr);
    EXPECT_EQ(s().findWindow("ma"), nullptr);  // short: padded, not read past its end
    EXPECT_EQ(s().countWindowsWithId("mapw"), 2);
    EXPECT_TRUE(s().hasWindow(gps));
    s().closeWindowsWithId("mapw");
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(s().countWindowsWithId("mapw"), 0);
    ASSERT_EQ(s().floatingWindows.count(), 1u);
    // Positions in the list count from 1, so at(1) is the bottom window.
    EXPECT_EQ(s().floatingWindows.at(1), gps);

    StackWindow* kept = make("keep", false);  // not deleted on close: leaves the stack only
    s().addWindow(kept, false, false);
    s().closeAllWindows();
    // Two maps and now gps; `kept` shares the same counter but has not been deleted.
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(s().floatingWindows.count(), 0u);
    EXPECT_FALSE(s().hasWindow(kept));
    delete kept;
}

// Radio numbers start at 0 and run from bottom to top, skipping other windows: plain lies between
// the two radios yet they get 0 and 1.
TEST_F(WindowStackTest, OrderActivationAndRadioNumberingFollowTheStack) {
    StackWindow* radioA = make("radi");
    StackWindow* plain = make();
    StackWindow* radioB = make("radi");
    radioA->radio = radioB->radio = true;
    for (StackWindow* w : {radioA, plain, radioB}) s().addWindow(w, false, false);
    EXPECT_EQ(radioA->radioIndex, 0);
    EXPECT_EQ(radioB->radioIndex, 1);

    s().bringWindowToFront(radioA);
    EXPECT_EQ(s().floatingWindows.last(), radioA);
    s().sendWindowToBack(radioA);
    EXPECT_EQ(s().floatingWindows.at(1), radioA);
    // The stack goes from plain, radioB, radioA to radioA, plain, radioB and then to radioB,
    // radioA, plain, so the two radio numbers must swap. The explicit renumbering keeps the check
    // from relying on the move to do it.
    s().sendWindowToBack(radioB);
    s().numberRadioWindows();
    EXPECT_EQ(radioB->radioIndex, 0);
    EXPECT_EQ(radioA->radioIndex, 1);
    // Removing a radio window renumbers those left; it stays alive.
    s().removeFloatingWindow(radioB, false);
    EXPECT_EQ(radioA->radioIndex, 0);
    EXPECT_EQ(deletions, 0);
    // Removed with the delete flag false, so the test still owns it.
    delete radioB;

    s().activateWindow(plain);
    EXPECT_TRUE(plain->active);
    // Activating one window ends the other's active state; the caller does not have to do it.
    s().activateWindow(radioA);
    EXPECT_FALSE(plain->active);
    EXPECT_TRUE(radioA->active);
}

// A window counts as modal in two ways: by being shown as the modal window or by being the capture
// target. Closing the dialog must also clear focusWindow, or it would point at a deleted window.
TEST_F(WindowStackTest, TheModalWindowTakesThePointerUntilItCloses) {
    StackWindow* dialog = make("dlog");
    dialog->x = 5;
    EXPECT_EQ(s().showModalWindow(dialog), dialog);
    EXPECT_EQ(dialog->x, 5);  // never cascaded
    EXPECT_FALSE(dialog->active);
    EXPECT_TRUE(s().isModalWindow(dialog));
    StackWindow other;
    EXPECT_FALSE(s().isModalWindow(&other));
    s().captureTarget = &other;
    EXPECT_TRUE(s().isModalWindow(&other));
    // Cleared by hand because `other` is a local and the situation would outlive it.
    s().captureTarget = nullptr;
    s().closeFloatingWindow(dialog, true);
    EXPECT_EQ(s().focusWindow, nullptr);
}

// The first call has a full-size main window and changes nothing. The second has a partial one,
// which sets the redraw counter to 8 and updates the viewport once.
TEST_F(WindowStackTest, AMainWindowShortOfTheScreenHasTheScreenRedrawnForEightFrames) {
    TestMainWindow main;
    s().mainWindow = &main;
    s().refreshMainWindow(false);
    EXPECT_EQ(s().fullRedrawFrames, 0);
    EXPECT_EQ(main.viewportUpdates, 0);
    main.partial = true;
    s().refreshMainWindow(true);
    EXPECT_EQ(s().fullRedrawFrames, 8);
    EXPECT_EQ(main.viewportUpdates, 1);
    s().invalidateMainWindow();
    EXPECT_TRUE(main.changed);
    // `main` is destroyed before the fixture's situation, so the pointer is taken back first.
    s().mainWindow = nullptr;
}

// The window that stays lies between the two that close. gps is active at first, so once it is
// gone the active state must pass to map and not to the closed cockpit.
TEST_F(WindowStackTest, TheVehiclesWindowsCloseBeforeItChangesAndTheOthersStay) {
    StackWindow* cockpit = make("ckpt");
    StackWindow* map = make("mapw");
    StackWindow* gps = make("gpsw");
    cockpit->vehicle = gps->vehicle = true;
    for (StackWindow* w : {cockpit, map, gps}) s().addWindow(w, false, true);
    int warnings = 0;
    // Only gps carries a counter, so the single warning expected is its own; cockpit closes
    // uncounted.
    gps->aboutToCloseCount = &warnings;
    s().closeVehicleWindows();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(warnings, 1);
    ASSERT_EQ(s().floatingWindows.count(), 1u);
    EXPECT_EQ(s().floatingWindows.at(1), map);
    EXPECT_TRUE(map->active);  // the window left on top becomes active
}

}  // namespace

namespace {

// A window that logs its drawing, and may close itself while drawn.
class DrawnWindow : public StackWindow {
public:
    // The log is held by reference and must outlive the drawing. No deletion counter is passed, so
    // these windows leave the fixture's count untouched.
    DrawnWindow(const char* id, std::vector<std::string>& log, bool view) : StackWindow(id), log_(log), view_(view) {}
    void drawWindow() override {
        log_.push_back(std::string("draw ") + id_());
        // Queued and not closed at once: the situation is still walking its stack when this runs,
        // and deleting the window here would pull it out from under the loop.
        if (closeWhenDrawn && situation) situation->queueWindowClose(this);
    }
    bool has3DView() const override { return view_; }
    void draw3DView() override { log_.push_back(std::string("view ") + id_()); }
    bool closeWhenDrawn = false;

private:
    std::string id_() const {
        // Four characters of the tag and the terminator.
        char text[5];
        tagToString(windowTag(), text);
        return text;
    }
    std::vector<std::string>& log_;
    bool view_;
};

}  // namespace

// The camera window logs its 3D view before its own drawing, so the frame drawn by drawWindow lies
// over the view.
TEST_F(WindowStackTest, TheTwoDPassDrawsEveryWindowBottomToTopEachViewFirst) {
    std::vector<std::string> log;
    auto* first = new DrawnWindow("frst", log, false);
    auto* camera = new DrawnWindow("cvwn", log, true);
    auto* last = new DrawnWindow("last", log, false);
    for (CManagedWindow* window : {static_cast<CManagedWindow*>(first), static_cast<CManagedWindow*>(camera),
                                   static_cast<CManagedWindow*>(last)})
        s().addWindow(window, false, false);
    // The lowest window asks to close during the pass, yet the two above must still be drawn in
    // the same pass.
    first->closeWhenDrawn = true;
    s().drawFloatingWindows();
    EXPECT_EQ(log, (std::vector<std::string>{"draw frst", "view cvwn", "draw cvwn", "draw last"}));
    // Does by hand what the step does at its start, so the second pass runs without a whole step.
    s().deleteClosingWindows();
    log.clear();
    s().drawFloatingWindows();
    EXPECT_EQ(log, (std::vector<std::string>{"view cvwn", "draw cvwn", "draw last"})) << "the closed window is gone";
    // The remaining two are deleted here, while the `log` they refer to still exists.
    s().closeAllWindows();
}
