#include "ui/windows/floatingviews.h"

#include <gtest/gtest.h>

#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/mapviewer.h"
#include "ui/windows/testing/map_files.h"
#include "ui/windows/testing/plan_window.h"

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
    SViewPlacement cameraPlace_ = CCameraViewWindow::placement;
    std::uint32_t camera_ = CCameraViewWindow::rememberedCamera;
    SViewPlacement mapPlace_ = CMapViewWindow::placement;
};

TEST_F(FloatingViews, TheNextCameraViewOpensWithTheLastCameraAndPlacement) {
    auto* first = new CCameraViewWindow(vehicle);
    EXPECT_EQ(first->cameras->getCurrentCameraTag(), makeTag("spot"));
    int left, top, w, h;
    first->getRect(left, top, w, h);
    EXPECT_EQ(left, 16);
    EXPECT_EQ(w, 200);
    first->nextCamera();
    first->nextCamera();
    EXPECT_EQ(first->cameras->getCurrentCameraTag(), makeTag("towr"));
    first->setPosition(40, 50);
    first->setSize(300, 220);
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
}

TEST_F(FloatingViews, AMapViewSharesTheSituationsViewerAndLeavesItAlive) {
    CMapViewer* ownViewer = nullptr;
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

}  // namespace
