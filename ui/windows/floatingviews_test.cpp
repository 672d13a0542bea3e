/*
 * Checks the two floating views from outside: the pixels of the map's menu button, the camera and
 * placement passed from one window to the next, the sharing of a map viewer, and the calls that
 * mouse and modifier keys cause. A recording control and a recording viewer stand in for the real
 * ones and list what they are told. The views keep their memory in statics, so the fixture saves
 * these when it is built and writes them back when it is destroyed, which keeps the tests
 * independent of their order.
 */
#include "ui/windows/floatingviews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "engine/testing/pbm_files.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/mapviewer.h"
#include "ui/windows/testing/map_files.h"
#include "ui/windows/testing/plan_window.h"
#include "wincore/winmain.h"

namespace {

// The remembered placements and camera are the program's: each test puts them back.
class FloatingViews : public PlanWindowTest {
protected:
    FloatingViews() : PlanWindowTest("plan") { maptesting::writeIconSets(1, 4); }
    ~FloatingViews() override {
        CCameraViewWindow::placement = cameraPlace_;
        CCameraViewWindow::rememberedCamera = camera_;
        CMapViewWindow::placement = mapPlace_;
    }

    ScopedUiFrame frame_{800, 600};
    // These initialisers read the statics while the fixture is being built, before the test body
    // can change them.
    SViewPlacement cameraPlace_ = CCameraViewWindow::placement;
    std::uint32_t camera_ = CCameraViewWindow::rememberedCamera;
    SViewPlacement mapPlace_ = CMapViewWindow::placement;
};

TEST_F(FloatingViews, AMapViewDrawsItsMenuButtonAtItsTopLeft) {
    constexpr int kButtonInk = 4, kButtonWidth = 12, kButtonHeight = 10;
    pbmfiles::writePbm("art/popmenu.pbm", pbmfiles::solid(kButtonWidth, kButtonHeight, kButtonInk));
    CMapViewWindow window;
    window.setPosition(100, 120);
    window.setSize(200, 160);
    frame_.clear();
    window.draw();
    int buttonPixels = 0, elsewhere = 0;
    // The scan reaches ten pixels past the window on each side: the window covers 100 to 299 by
    // 120 to 279, the loops 90 to 309 by 110 to 289. Button ink drawn outside the window is
    // therefore caught as well.
    for (int y = 110; y < 290; ++y)
        for (int x = 90; x < 310; ++x) {
            const bool onButton = x >= 104 && x < 104 + kButtonWidth && y >= 122 && y < 122 + kButtonHeight;
            const bool inked = frame_.pixel(x, y) == static_cast<std::uint32_t>(kButtonInk);
            // Each bool adds 0 or 1, so every pixel of button ink lands in exactly one of the two
            // counts.
            buttonPixels += onButton && inked;
            elsewhere += !onButton && inked;
        }
    EXPECT_EQ(buttonPixels, kButtonWidth * kButtonHeight);
    EXPECT_EQ(elsewhere, 0);
}

// An input control that keeps the commands announced to it.
class AnnouncedCommands : public CControl {
public:
    AnnouncedCommands() : CControl(makeTag("anno")) {}
    // Reports no key and no command as held, so the only thing this control contributes is its
    // list of announcements.
    int isKeyDown(const CZylKey*) override { return 0; }
    int isCommandDown(std::uint32_t) override { return 0; }
    void noticeCommand(std::uint32_t command) override { noticed.push_back(command); }
    std::vector<std::uint32_t> noticed;
};

TEST_F(FloatingViews, TheNextCameraViewOpensWithTheLastCameraAndPlacement) {
    ScopedControlState controls;
    CControlEventManager events;
    auto* announced = new AnnouncedCommands;
    events.addControl(announced);
    auto* first = new CCameraViewWindow(vehicle);
    EXPECT_EQ(first->cameras->getCurrentCameraTag(), makeTag("spot"));
    int left, top, w, h;
    first->getRect(left, top, w, h);
    // 16 and 200 are the defaults of SViewPlacement, so this check depends on earlier tests having
    // put the static back.
    EXPECT_EQ(left, 16);
    EXPECT_EQ(w, 200);
    // Two steps from spot pass fly-by and reach the tower camera, the order in which the window
    // adds them.
    first->nextCamera();
    first->nextCamera();
    EXPECT_EQ(first->cameras->getCurrentCameraTag(), makeTag("towr"));
    first->setPosition(40, 50);
    first->setSize(300, 220);
    // The camera's tag is stored by the destructor, so the first window has to go before the
    // second is made.
    delete first;

    CCameraViewWindow second(vehicle);
    EXPECT_EQ(second.cameras->getCurrentCameraTag(), makeTag("towr"));
    second.getRect(left, top, w, h);
    EXPECT_EQ(left, 40);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 220);
    second.previousCamera();
    EXPECT_EQ(second.cameras->getCurrentCameraTag(), makeTag("flyb"));
    EXPECT_EQ(announced->noticed, (std::vector<std::uint32_t>{makeTag("camn"), makeTag("camn"), makeTag("camp")}));
}

TEST_F(FloatingViews, AMapViewSharesTheSituationsViewerAndLeavesItAlive) {
    CMapViewer* ownViewer = nullptr;
    // ownViewer stays null when the situation already has a viewer, so the delete below frees only
    // what this test created.
    if (!situation->mapViewer) situation->mapViewer = ownViewer = new CMapViewer;
    CMapViewer* shared = situation->mapViewer;
    auto* first = new CMapViewWindow;
    auto* second = new CMapViewWindow;
    EXPECT_EQ(first->viewer, shared);
    EXPECT_EQ(second->viewer, shared);
    EXPECT_FALSE(second->ownsViewer);
    delete second;
    delete first;
    ASSERT_EQ(situation->mapViewer, shared);
    EXPECT_FALSE(shared->hasMap());  // still a live viewer
    // With no viewer in the situation, the next window has to create and own one.
    situation->mapViewer = nullptr;
    delete ownViewer;

    CMapViewWindow alone;
    EXPECT_TRUE(alone.ownsViewer);
    ASSERT_NE(alone.viewer, nullptr);
    ASSERT_NE(alone.menu, nullptr);
    EXPECT_EQ(alone.menu->items.count(), 5u);
    int left, top, w, h;
    alone.getRect(left, top, w, h);
    EXPECT_EQ(w, 200);
    alone.setSize(20, 20);
    alone.getRect(left, top, w, h);
    EXPECT_EQ(w, 150) << "no smaller than 150 x 150";
}

// The calls a map view makes of its viewer.
class RecordingViewer : public CMapViewer {
public:
    void beginMeasure(int x, int y) override { calls.push_back("begin " + at(x, y)); }
    void updateMeasure(int x, int y) override { calls.push_back("move " + at(x, y)); }
    void endMeasure() override { calls.push_back("end"); }
    void clickAt(int x, int y) override { calls.push_back("info " + at(x, y)); }
    void setAutoCentre(int flag) override { calls.push_back("centre " + std::to_string(flag)); }
    // Fixed values give the pan a known starting scroll of 5,7.
    void getScroll(int& x, int& y) const override {
        x = 5;
        y = 7;
    }
    void setScroll(int x, int y) override { calls.push_back("scroll " + at(x, y)); }
    static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> calls;
};

// The key table's scan codes of the left Shift and Control keys.
constexpr int kHeldShift = 42, kHeldControl = 29;

// A modifier key held for the scope.
class HeldKey {
public:
    // Writes straight into the key table and remembers the former value, so leaving the scope
    // releases the key again.
    explicit HeldKey(int scan) : scan_(scan), was_(keyDown[scan]) { keyDown[scan] = 1; }
    ~HeldKey() { keyDown[scan_] = was_; }

private:
    int scan_;
    std::uint8_t was_;
};

TEST_F(FloatingViews, ShiftPansTheMapAPlainDragMeasuresAndCtrlDoubleClickRecentres) {
    // The viewer lives on the stack, so a window that deleted it would be an error here. The inner
    // block destroys the window while the viewer still exists.
    RecordingViewer viewer;
    CMapViewer* kept = situation->mapViewer;
    situation->mapViewer = &viewer;
    {
        CMapViewWindow window;
        window.setPosition(100, 100);
        CEventHandler* capture = nullptr;
        window.mouseDown(150, 160, 0, capture);
        window.mouseDrag(160, 170);
        window.mouseUp(160, 170);
        {
            HeldKey shift(kHeldShift);
            window.lastPressRegion = 0;
            window.mouseDown(150, 160, 0, capture);
            window.mouseDrag(140, 150);
        }
        window.lastPressRegion = 0;
        window.regionDoubleClicked(kRegionClient, 130, 120);
        {
            HeldKey control(kHeldControl);
            window.regionDoubleClicked(kRegionClient, 130, 120);
            // The title bar isn't the client region, so this double click must add no call.
            window.regionDoubleClicked(kRegionTitle, 130, 120);
        }
    }
    situation->mapViewer = kept;
    // With the window at 100,100, a press at 150,160 becomes 50,60. The pan gives 5 + 150 - 140 =
    // 15 and 7 + 160 - 150 = 17. The Shift drag is never released, so "end" appears once.
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{"begin 50,60", "move 60,70", "end", "centre 0", "scroll 15,17",
                                                      "info 30,20", "centre 1"}));
}

}  // namespace
