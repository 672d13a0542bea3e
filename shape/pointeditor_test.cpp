#include "shape/pointeditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shape/designer.h"
#include "shape/faceteditor.h"
#include "shape/testing/designer_model.h"
#include "wincore/winmain.h"

namespace {

using designertesting::corners;
using designertesting::addPolygon;
using designertesting::vertex;
using namespace designerkeys;

struct PointEditorTest : designertesting::DesignerScreenTest {
    SPointView view;
    bool press(int key) {
        keyDown[key] = 1;
        const bool stays = servePointEditorKeys(view);
        std::memset(keyDown, 0, sizeof keyDown);
        return stays;
    }
};

TEST_F(PointEditorTest, DeletingAPointRenumbersCornersWithoutNamingAMissingVertex) {
    struct Case {
        int deleted;
        std::vector<int> before, after;
    } const cases[] = {
        {2, {1, 2, 3}, {1, 1, 2}},
        {0, {0, 1, 2}, {0, 0, 1}},  // vertex 0's corner names the new vertex 0, not -1
        {3, {0, 1, 2}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        for (int i = 0; i < 5; ++i) vertex(static_cast<float>(i), 0, 0);
        addPolygon({c.before[0], c.before[1], c.before[2]});
        ASSERT_TRUE(removeVertex(c.deleted));
        EXPECT_EQ(designerModel.vertexCount, 4);
        EXPECT_EQ(corners(0), c.after) << c.deleted;
        EXPECT_FLOAT_EQ(designerModel.vertices[c.deleted].x, static_cast<float>(c.deleted + 1));
    }
    EXPECT_FALSE(removeVertex(4));
    EXPECT_FALSE(removeVertex(-1));
    designertesting::emptyDesigner();
    vertex(0, 0, 0);
    addPolygon({0, 0, 0});
    ASSERT_TRUE(removeVertex(0));
    EXPECT_EQ(designerModel.polygonCount, 0);
}

TEST_F(PointEditorTest, KeysChangeTheViewZoomAndDeleteThroughThePrompt) {
    for (int i = 0; i < 4; ++i) vertex(static_cast<float>(i), 0, 0);
    addPolygon({1, 2, 3});
    press(kI), press(kI), press(kI);
    EXPECT_EQ(view.view, 0);
    press(kI);
    EXPECT_EQ(view.view, 1);
    view.zoom = 2048;
    press(kEquals), press(kEquals);
    EXPECT_EQ(view.zoom, 1024);
    press(kMinus);
    EXPECT_EQ(view.zoom, 2048);
    ASSERT_TRUE(typed("2\r", [this] { press(kD); }));
    EXPECT_EQ(corners(0), (std::vector<int>{1, 1, 2}));
    ASSERT_TRUE(typed("9\r", [this] { press(kD); }));  // past the last: nothing
    ASSERT_TRUE(typed("\r", [this] { press(kD); }));
    EXPECT_EQ(designerModel.vertexCount, 3);
    ASSERT_TRUE(typed("1\r", [this] { press(kM); }));
    EXPECT_EQ(view.mode, 1);
    EXPECT_EQ(view.point, 1);
    EXPECT_FALSE(press(kEsc));
}

TEST_F(PointEditorTest, TheCursorFollowsTheMouseOnTheViewsPlane) {
    view.view = 2;  // front: x across, y up
    mouseX = 640, mouseY = 0;
    drawPointEditorFrame(view);
    EXPECT_NEAR(view.cursor[0], 640.0 * 3 / 480 * 0.25 * 256, 1e-3);
    EXPECT_NEAR(view.cursor[1], 256, 1e-3);
    EXPECT_TRUE(shown("Insert at end"));
    mouseX = mouseY = 0;
}

}  // namespace
