/*
 * Sends simulated pointer input to the window at points given in its own pixels and checks where
 * it ends up. One test double records the events the window would send, the other the notices the
 * receiver would get, so a test can tell a button click from a click on the screen. The fixture
 * supplies a window template, a desktop and a clock that is advanced by hand, because clicks close
 * together count as double clicks.
 */
#include "ui/gps/gpswindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/sim/vehicle.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/gps/kln89gps.h"
#include "ui/toolkit/testing/template_text.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"

namespace {

// The window's events as they leave for the receiver.
class CRecordingGPSWindow : public CGPSWindow {
public:
    using CGPSWindow::CGPSWindow;
    std::vector<std::int32_t> sent;

protected:
    // Records without passing the event on, so a window with a null receiver still shows what its
    // buttons send.
    void sendEvent(std::int32_t event) override { sent.push_back(event); }
};

// A receiver that keeps the notices the window hands it, as its fields would see them.
class CNoticedReceiver : public CKLN89GPSRadio {
public:
    struct SSeen {
        CComponent* target;
        int x, y;  // in the receiver's own pixels
        std::uint32_t event;
    };
    // Stops the notice here: no field handles it. The receiver's position is taken off again, so
    // the stored point doesn't depend on where the receiver lies.
    void dispatchMouse(SMouseNotice& mouse) override {
        seen.push_back({mouse.target, mouse.x - x, mouse.y - y, mouse.event});
    }
    std::vector<SSeen> seen;
};

// The members are built before the constructor's body runs, so the template is written when the
// temporary folder is already current.
class GPSWindowTest : public ::testing::Test {
protected:
    GPSWindowTest() { writeTemplateFile("gps.win", kTemplate); }

    // The window's placement is the template's; the points below are the window's own.
    static void clickAt(const CGPSWindow& window, int wx, int wy, std::uint32_t button = kButtonLeft) {
        const int sx = window.absX() + wx, sy = window.absY() + wy;
        uitesting::move(sx, sy);
        uitesting::press(sx, sy, button);
        uitesting::release(sx, sy, button);
    }

    // The ID block gives the window its identifier, gpsw, which findGPSWindow and the tests look
    // for.
    static constexpr const char* kTemplate =
        "<bgno>\n<ID  >\ngpsw\n<wsiz>\n530\n166\n<ipos>\n3\n20\n3\n30\n<titl>\n0\n<bord>\n0\n<rsiz>\n0\n<endo>\n";

    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
    uitesting::ScopedTestClock clock_;
};

TEST_F(GPSWindowTest, ClicksOnTheFaceSendTheirButtonsEvents) {
    // VOR's x of 140 falls in key 1, which spans 135 to 163 and sends 15 + 1 = 16. OTH's 410 falls
    // in key 10, 387 to 415, which sends 25. The gap at 150 lies between MSG's last column, 145,
    // and OBS's first, 152.
    struct {
        int x, y;
        std::uint32_t button;
        std::vector<std::int32_t> sent;
    } cases[] = {
        {110, 140, kButtonLeft, {2}},   // MSG
        {140, 115, kButtonLeft, {16}},  // VOR
        {470, 50, kButtonLeft, {9}},    // CRSR
        {60, 120, kButtonLeft, {10}},   // power
        {89, 153, kButtonLeft, {10}},   // power's last pixel
        {300, 140, kButtonLeft, {6}},   // direct to
        {400, 140, kButtonLeft, {8}},   // ENT
        {107, 108, kButtonLeft, {15}},  // APT's corner
        {410, 120, kButtonLeft, {25}},  // OTH
        {470, 110, kButtonLeft, {1}},   // the knob, left
        {470, 110, kButtonRight, {0}},  // the knob, right
        {150, 140, kButtonLeft, {}},    // between MSG and OBS
        {20, 60, kButtonLeft, {}},      // the bezel
        {470, 110, kButtonMiddle, {}},  // the knob takes no middle click
    };
    CRecordingGPSWindow window(nullptr, nullptr);
    for (const auto& c : cases) {
        window.sent.clear();
        clock_.advance(2.0);  // no double clicks
        clickAt(window, c.x, c.y, c.button);
        EXPECT_EQ(window.sent, c.sent) << c.x << "," << c.y;
    }
}

TEST_F(GPSWindowTest, ADoubleClickSendsNothingMore) {
    CRecordingGPSWindow window(nullptr, nullptr);
    clickAt(window, 110, 140);
    // A tenth of a second, against the 2 seconds between the cases above: the second click now
    // arrives as a double click, which the buttons don't take as a click.
    clock_.advance(0.1);
    clickAt(window, 110, 140);
    EXPECT_EQ(window.sent, (std::vector<std::int32_t>{2}));
}

TEST_F(GPSWindowTest, TheScreenHandsThePointerToTheFieldUnderIt) {
    CNoticedReceiver receiver;
    static_cast<CComponent&>(receiver).setSize(322, 78);  // as the unit's start sizes it
    auto* field = new CComponent;
    field->addTo(&receiver, makeTag("fld1"));
    // The click below lands at (55, 25) on the screen, inside this field.
    field->setBounds(50, 20, 80, 38);
    CRecordingGPSWindow window(&receiver, nullptr);
    // The receiver moves about (the panel head draws it elsewhere): the point stays the screen's.
    static_cast<CComponent&>(receiver).setPosition(600, 500);
    // The constructor had put the receiver at the screen's origin. Had the window relied on that
    // position, the move to (600, 500) would spoil the coordinates checked below.
    clickAt(window, CGPSWindow::kScreenX + 55, CGPSWindow::kScreenY + 25);
    bool clicked = false;
    for (const auto& seen : receiver.seen) {
        EXPECT_EQ(seen.target, field);
        EXPECT_EQ(seen.x, 55);
        EXPECT_EQ(seen.y, 25);
        clicked = clicked || seen.event == kMouseClick;
    }
    // The loop checks nothing when no notice came, so this proves that the click did arrive.
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(window.sent.empty());

    // The buttons keep their clicks; beyond the screen's reach nothing goes on.
    for (const auto& [wx, wy] : {std::pair{110, 140}, std::pair{20, 20}, std::pair{CGPSWindow::kScreenX - 1, 30}}) {
        // MSG lies within the screen's reach but is claimed by its button. The other two points
        // fall left of the screen, the last by a single pixel: 101 - 102 = -1. The mask limits the
        // check to button events.
        receiver.seen.clear();
        clock_.advance(2.0);
        clickAt(window, wx, wy);
        for (const auto& seen : receiver.seen)
            EXPECT_EQ(seen.event & (kMouseButtonDown | kMouseButtonUp | kMouseClick), 0u) << wx << "," << wy;
    }
}

TEST_F(GPSWindowTest, AVehicleNoLongerTheUsersTakesItsReceiverAway) {
    CNoticedReceiver receiver;
    static_cast<CComponent&>(receiver).setSize(322, 78);
    CVehicle vehicle;  // no situation flies it
    CRecordingGPSWindow window(&receiver, &vehicle);
    EXPECT_EQ(window.receiver(), &receiver);
    // The first notice makes the window drop both pointers before anything is handed on, so the
    // receiver sees nothing.
    clickAt(window, CGPSWindow::kScreenX + 55, CGPSWindow::kScreenY + 25);
    EXPECT_TRUE(receiver.seen.empty());
    EXPECT_EQ(window.receiver(), nullptr);
    EXPECT_EQ(window.vehicle(), nullptr);
}

TEST_F(GPSWindowTest, MovingOverAPartMarksTheHoverUntilTheNextDraw) {
    CRecordingGPSWindow window(nullptr, nullptr);
    // A bare spot on the face belongs to the window's own parts, which don't count as hovering;
    // the button's area at (110, 140) does.
    uitesting::move(window.absX() + 20, window.absY() + 20);
    EXPECT_EQ(window.hoverChanged, 0u) << "the window itself";
    uitesting::move(window.absX() + 110, window.absY() + 140);
    EXPECT_EQ(window.hoverChanged, 1u) << "the MSG button";
    // With no vehicle the draw returns early, and that path has to clear the mark as well.
    window.draw();
    EXPECT_EQ(window.hoverChanged, 0u);
}

TEST_F(GPSWindowTest, TheWindowIsTheVehiclesGPSWindowAndTheCommandOpensNoneWithoutAReceiver) {
    auto* window = new CGPSWindow(nullptr, nullptr);
    EXPECT_EQ(window->id, makeTag("gpsw"));
    EXPECT_EQ(desktop->findById(makeTag("gpsw")), window);
    EXPECT_EQ(openGPSWindow(), window);
    // Deletes the window made above, so the test doesn't delete it itself.
    toggleGPSWindow();
    EXPECT_EQ(openGPSWindow(), nullptr) << "the command closes the open window";
    toggleGPSWindow();
    EXPECT_EQ(openGPSWindow(), nullptr) << "no situation, no receiver, no window";
}

TEST_F(GPSWindowTest, TheGpsWindowIsFoundByItsIdentifierInsideContainersToo) {
    CKLN89GPSRadio receiver;
    EXPECT_EQ(findGPSWindow(makeTag("gpsw"), *desktop), nullptr);
    auto* holder = new CContainer;
    desktop->addChild(holder);
    auto* inner = new CContainer;
    holder->addChild(inner);
    auto* window = new CGPSWindow(&receiver, nullptr);
    // The window starts out on the desktop. It is detached and put two containers down, where a
    // search of direct children would miss it.
    desktop->removeChild(window);
    inner->addChild(window);
    EXPECT_EQ(findGPSWindow(makeTag("gpsw"), *desktop), window);
    EXPECT_EQ(findGPSWindow(makeTag("gpsx"), *desktop), nullptr);
    delete holder;
}

TEST_F(GPSWindowTest, TheHeadsDoubleClickOpensOneGpsWindowAndThenRaisesIt) {
    CKLN89GPSRadio receiver;
    // Counts the desktop's direct children, so a second window opened by mistake would show as 2.
    const auto gpsWindows = [] {
        int count = 0;
        for (CComponent* child : desktop->children()) count += dynamic_cast<CGPSWindow*>(child) != nullptr;
        return count;
    };
    openOrRaiseGPSWindow(receiver, nullptr);
    ASSERT_EQ(gpsWindows(), 1);
    CGPSWindow* open = findGPSWindow(makeTag("gpsw"), *desktop);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->receiver(), &receiver);
    auto* other = new CContainer;
    desktop->addChild(other);
    // Another component goes to the front first; otherwise the window would already be there and
    // raising it would prove nothing.
    desktop->bringToFront(other);
    ASSERT_NE(desktop->children().front(), open);
    openOrRaiseGPSWindow(receiver, nullptr);
    EXPECT_EQ(gpsWindows(), 1);
    EXPECT_EQ(desktop->children().front(), open);
    delete open;
}

}  // namespace
