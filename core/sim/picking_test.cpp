// The pointer as the situation routes it: the floating windows top-most first, drags by the
// frame, the close box, the cursor over the 3D view, and double clicks on what lies under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/cursor.h"
#include "core/input/testing/input_testing.h"
#include "core/math/intersect.h"
#include "core/models/camera.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/frameservices.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/view_testing.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// A window with a 10-pixel title bar, an 8-pixel close box at its top-right corner and a
// 4-pixel right edge; it writes down what it is given.
class LoggedWindow : public CManagedWindow {
public:
    LoggedWindow(std::vector<std::string>* log, const char* name, int left, int top, int width, int height)
        : log_(log), name_(name), left_(left), top_(top), width_(width), height_(height) {}
    ~LoggedWindow() override { log_->push_back(name_ + " deleted"); }
    bool isActive() const override { return active_; }
    void setActive(bool on) override { active_ = on; }
    bool deleteOnClose() override { return true; }
    int hitTest(int x, int y) override {
        if (x < left_ || x > left_ + width_ || y < top_ || y > top_ + height_) return 0;
        if (y < top_ + 10) return x > left_ + width_ - 8 ? 3 : 2;
        return x > left_ + width_ - 4 ? 5 : 1;
    }
    int mouseDown(int x, int y, int, CEventHandler*& capture) override {
        log_->push_back(name_ + " press");
        const int code = hitTest(x, y);
        capture = code == 1 ? nullptr : this;
        return code;
    }
    int mouseDrag(int, int) override { return 1; }
    int mouseOver(int, int) override {
        ++hovers;
        return takesHover;
    }
    int mouseUp(int x, int y) override { return hitTest(x, y); }
    void getBounds(int& left, int& top, int& width, int& height) const override {
        left = left_;
        top = top_;
        width = width_;
        height = height_;
    }
    void moveWindowTo(int left, int top) override {
        left_ = left;
        top_ = top;
    }
    void resizeTo(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    bool isMovable() const override { return true; }
    bool isResizable() const override { return true; }
    bool snapsToGrid() const override { return snaps; }

    int takesHover = 1;
    int hovers = 0;
    bool snaps = false;
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }

private:
    std::vector<std::string>* log_;
    std::string name_;
    bool active_ = false;
    int left_, top_, width_, height_;
};

// Counts the detail windows and the editor's picks.
struct PickServices : CFrameServices {
    void openVehicleDetail(CWorldObject* vehicle) override { details.push_back(vehicle); }
    void sceneryEditorSelect(CWorldObject* object) override { selected.push_back(object); }
    void sceneryEditorSecondPick(CWorldObject* object) override { secondPicks.push_back(object); }
    std::vector<CWorldObject*> details, selected, secondPicks;
};

// A vehicle every line through the world hits halfway.
class HitVehicle : public CVehicle {
public:
    HitVehicle() : CVehicle("plan") {}
    int intersectSegment(const SPosition& from, const SPosition&, SSegmentHit& hit) override {
        if (hit.nearest <= 0.5) return 0;
        hit.hasHit = 1;
        hit.nearest = 0.5;
        hit.position = from;
        return 1;
    }
};

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFrameServices(&services);
        startSituation();
        ASSERT_NE(situation, nullptr);
        situation->mouseDevice = mouse = new TestMouse;  // the situation owns it
        screenWidth_ = xSize;
        screenHeight_ = ySize;
        xSize = 320;
        ySize = 200;
    }
    void TearDown() override {
        stopSituation();
        setFrameServices(nullptr);
        xSize = screenWidth_;
        ySize = screenHeight_;
    }
    LoggedWindow* open(const char* name, int left, int top, int width, int height) {
        auto* window = new LoggedWindow(&log, name, left, top, width, height);
        situation->floatingWindows.append(window);
        return window;
    }
    // One poll of the mouse with the pointer and buttons there.
    void pointer(int x, int y, int buttons) {
        mouse->x = x;
        mouse->y = y;
        mouse->buttons = buttons;
        situation->pollMouse();
    }

    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedAttentionObjects attention_;
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
    PickServices services;
    TestMouse* mouse = nullptr;
    std::vector<std::string> log;

private:
    std::int32_t screenWidth_ = 0, screenHeight_ = 0;
};

TEST_F(PickingTest, APressRaisesTheWindowUnderItAndOnlyAnInactiveOneIsReordered) {
    LoggedWindow* back = open("back", 10, 10, 100, 100);
    LoggedWindow* front = open("front", 50, 50, 100, 100);
    front->setActive(true);

    pointer(20, 40, kMouseLeft);  // only the back window is there
    EXPECT_TRUE(back->isActive());
    EXPECT_FALSE(front->isActive());
    EXPECT_EQ(situation->floatingWindows.last(), back);
    EXPECT_EQ(log, std::vector<std::string>{"back press"});
    pointer(20, 40, 0);

    // Where both lie the top one takes it; pressing it again keeps the order.
    log.clear();
    pointer(60, 60, kMouseLeft);
    pointer(60, 60, 0);
    pointer(60, 60, kMouseLeft);
    pointer(60, 60, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"back press", "back press"}));
    EXPECT_EQ(situation->floatingWindows.at(1), front);
}

TEST_F(PickingTest, TheFrameDragsMoveAndResizeWithinTheScreen) {
    LoggedWindow* window = open("w", 40, 40, 100, 60);
    window->setActive(true);

    // The title bar moves the window with the pointer's offset kept.
    pointer(60, 45, kMouseLeft);
    EXPECT_EQ(situation->dragMode, 2);
    pointer(90, 75, kMouseLeft);
    EXPECT_EQ(window->left(), 70);
    EXPECT_EQ(window->top(), 70);
    pointer(90, 75, 0);
    EXPECT_EQ(situation->dragWindow, nullptr);

    // A snapping window lands on the 4-pixel grid.
    window->snaps = true;
    pointer(90, 75, kMouseLeft);
    pointer(97, 82, kMouseLeft);
    EXPECT_EQ(window->left(), 76);
    EXPECT_EQ(window->top(), 76);
    pointer(97, 82, 0);

    // The right edge dragged past the screen stops at its last column.
    window->moveWindowTo(40, 40);
    pointer(139, 60, kMouseLeft);
    EXPECT_EQ(situation->dragMode, 5);
    pointer(1000, 60, kMouseLeft);
    EXPECT_EQ(window->left() + window->width(), xSize - 1);
    pointer(1000, 60, 0);
    EXPECT_TRUE(log.empty()) << "frame drags are the situation's, not the window's";
}

TEST_F(PickingTest, TheCloseBoxClosesOnlyWhenReleasedOverIt) {
    LoggedWindow* window = open("w", 40, 40, 100, 60);
    window->setActive(true);

    // Pressed, then released after leaving the box: the window says where, and stays.
    pointer(136, 44, kMouseLeft);
    EXPECT_EQ(situation->dragWindow, window);
    pointer(100, 80, kMouseLeft);
    pointer(100, 80, 0);
    EXPECT_EQ(situation->floatingWindows.count(), 1u);

    pointer(136, 44, kMouseLeft);
    pointer(136, 44, 0);
    EXPECT_EQ(situation->floatingWindows.count(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"w press", "w press", "w deleted"}));
    EXPECT_EQ(situation->dragWindow, nullptr);
}

TEST_F(PickingTest, TheCursorFollowsWhatLiesUnderThePointer) {
    LoggedWindow* window = open("w", 40, 40, 100, 60);
    ASSERT_NE(situation->crossCursor, nullptr);
    ASSERT_NE(situation->rangeCursor, situation->crossCursor);
    struct Case {
        int x, takesHover, pickHelp;
        CMouseCursor* cursor;
    } const cases[] = {
        {200, 1, 0, situation->crossCursor},  // the 3D view
        {200, 1, 1, situation->rangeCursor},  // the 3D view with pick help
        {60, 0, 0, situation->arrowCursor},   // a window that leaves the cursor alone
    };
    int x = 0;
    for (const Case& c : cases) {
        window->takesHover = c.takesHover;
        situation->pickHelp = c.pickHelp;
        CMouseInputDevice::currentCursor = nullptr;
        pointer(c.x + (x++ % 2), 60, 0);  // a move each time
        EXPECT_EQ(CMouseInputDevice::currentCursor, c.cursor) << c.x << " " << c.pickHelp;
    }
}

TEST_F(PickingTest, AModalWindowTakesTheHoverAndTheCursorAlone) {
    LoggedWindow* other = open("other", 10, 10, 100, 100);
    auto* dialog = new LoggedWindow(&log, "dialog", 200, 100, 60, 40);
    situation->showModalWindow(dialog);
    dialog->takesHover = 0;
    situation->pickHelp = 1;

    // Over the other window, over the 3D view and over the dialog: only the dialog is asked,
    // and its answer leaves the cursor as it was.
    for (const int x : {50, 150, 220}) {
        CMouseInputDevice::currentCursor = nullptr;
        pointer(x, 120 + x % 2, 0);
        EXPECT_EQ(CMouseInputDevice::currentCursor, nullptr) << x;
    }
    EXPECT_EQ(other->hovers, 0);
    EXPECT_EQ(dialog->hovers, 3);

    // Another window cannot change the cursor; the dialog can.
    situation->setWindowCursor(situation->crossCursor, other);
    EXPECT_EQ(CMouseInputDevice::currentCursor, nullptr);
    situation->setWindowCursor(situation->crossCursor, dialog);
    EXPECT_EQ(CMouseInputDevice::currentCursor, situation->crossCursor);

    // Closed, the hover walks the stack again.
    situation->closeFloatingWindow(dialog, true);
    pointer(50, 60, 0);
    EXPECT_EQ(other->hovers, 1);
}

TEST_F(PickingTest, TwoClicksWithinTheIntervalOpenOneDetailWindowAndAThirdStartsAPair) {
    ScopedDrawState drawState;
    lookBackAlongZ(10.0f);
    CCamera camera(makeTag("spot"));
    CCamera* previousCamera = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(makePosition(0.0, 0.0, 1000.0));
    auto* vehicle = new HitVehicle;
    vehicle->setPosition(makePosition(0.0, 0.0, 1000.0));
    situation->addObject(vehicle);

    auto click = [&](std::int32_t ms) {
        situation->elapsedMs = ms;
        pointer(200, 100, kMouseLeft);
        pointer(200, 100, 0);
    };
    click(1000);
    EXPECT_TRUE(services.details.empty());
    click(1400);
    EXPECT_EQ(services.details, std::vector<CWorldObject*>{vehicle});
    click(1600);
    EXPECT_EQ(services.details.size(), 1u) << "the third click starts a new pair";
    click(2200);
    EXPECT_EQ(services.details.size(), 1u) << "too late for a pair";
    click(2300);
    EXPECT_EQ(services.details.size(), 2u);

    // In the scenery editor every click selects, a double click picks a second time.
    situation->setSceneryEditorActive(true);
    click(5000);
    click(5100);
    EXPECT_EQ(services.selected.size(), 2u);
    EXPECT_EQ(services.secondPicks, std::vector<CWorldObject*>{vehicle});
    situation->setSceneryEditorActive(false);
    CCamera::currentCamera = previousCamera;
}

}  // namespace

namespace {

// A situation whose 3D view writes down the releases it is given.
class ReleasingSituation : public CSituation {
public:
    std::vector<std::int32_t> releases;

protected:
    void viewPointerUp(std::int32_t, std::int32_t, std::int32_t buttons) override { releases.push_back(buttons); }
};

TEST(PickingDevice, ADeviceGoingAwayEndsThePressTheViewHoldsFirst) {
    ScopedJoystickManager joysticks;
    ScopedKeyManager keys;
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
    ReleasingSituation world;
    CMouseInputDevice* device = world.createMouseDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(world.createMouseDevice(), device) << "made once";
    EXPECT_EQ(currentMouseDevice, device);
    EXPECT_EQ(device->x, xSize / 2);
    device->buttons = kMouseLeft;
    world.mouseCapture = 1;
    world.releaseMouseDevice();
    EXPECT_EQ(world.releases, std::vector<std::int32_t>{kMouseLeft});
    EXPECT_EQ(world.mouseDevice, nullptr);
    EXPECT_EQ(currentMouseDevice, nullptr);
    world.releaseMouseDevice();  // none left: nothing
    EXPECT_EQ(world.releases.size(), 1u);
}

}  // namespace
