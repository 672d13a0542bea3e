/*
 * Tests the KLN 89 head with mouse calls against a receiver that records each control it gets. The
 * receiver is put straight into head.radio and update() is not called, since that would replace
 * the pointer by a lookup through the link. Time has two sources here: the frame step moves the
 * knob's repeat timer, and elapsedMs dates the clicks.
 */
#include "cockpit/gauges/kinggps.h"

#include <gtest/gtest.h>
#include <vector>

#include "cockpit/gauges/testing/king_heads.h"
#include "engine/testing/draw_state.h"
#include "ui/gps/gpswindow.h"
#include "ui/toolkit/testing/template_text.h"
#include "ui/toolkit/testing/ui_frame.h"

using namespace kingtesting;

namespace {

class KingTestGps : public CKLN89GPSRadio {
public:
    void command(std::int32_t control) override {
        controls.push_back(control);
        // The real handler runs as well, so isPowerOn() follows the recorded controls.
        CKLN89GPSRadio::command(control);
    }
    std::vector<std::int32_t> controls;
};

int gpsWindowsOnTheDesktop() {
    int count = 0;
    for (CComponent* child : desktop->children()) count += dynamic_cast<CGPSWindow*>(child) != nullptr;
    return count;
}

}  // namespace

TEST(KLN89Head, KnobDragStepsByFortyPixelsAfterTheFirstWait) {
    ScopedCockpitWorld world;
    // 4096 units are 1/16 s, so 13 drags take the timer from -40960 to exactly 12288. The head
    // fires only above that, on the 14th drag; from 0 again, three drags reach 12288 and the
    // fourth fires.
    KingFrameStep step(4096);
    struct {
        int offset;
        // The controls expected at each firing: 0 turns right, 1 turns left.
        std::vector<std::int32_t> perStep;
    } cases[] = {{85, {0, 0}}, {39, {}}, {-40, {1}}, {0, {}}};
    for (const auto& c : cases) {
        CBKGPSKLN89Gauge head;
        KingTestGps gps;
        head.radio = &gps;
        head.setPosition(100, 0);
        head.area(9)->setRect(0, 0, 200, 20);  // centre at panel x 200
        const int px = 200 + c.offset;
        head.mouseDown(px, 5, 4, nullptr);  // neither left nor right: no control
        EXPECT_TRUE(gps.controls.empty());
        // -0.625 s + 0.8125 s reaches the 0.1875 s mark without passing it.
        for (int i = 0; i < 13; ++i) head.mouseDrag(px, 5, 4);
        EXPECT_TRUE(gps.controls.empty()) << c.offset;
        std::vector<std::int32_t> expected;
        for (int firing = 0; firing < 3; ++firing) {
            head.mouseDrag(px, 5, 4);
            expected.insert(expected.end(), c.perStep.begin(), c.perStep.end());
            EXPECT_EQ(gps.controls, expected) << c.offset << " firing " << firing;
            for (int i = 0; i < 3; ++i) head.mouseDrag(px, 5, 4);  // 0.1875 s, not past it
            EXPECT_EQ(gps.controls, expected) << c.offset;
        }
    }
}

TEST(KLN89Head, ButtonsActOnReleasePagesAndPowerOnPress) {
    ScopedCockpitWorld world;
    CBKGPSKLN89Gauge head;
    KingTestGps gps;
    head.radio = &gps;
    for (int n : {3, 9, 12, 22}) placeKingArea(head, n);
    CEventHandler* target = nullptr;
    EXPECT_EQ(head.mouseDown(kingAreaX(3), 5, 1, &target), 1);
    EXPECT_TRUE(gps.controls.empty());
    head.mouseUp(kingAreaX(3), 5, 1);
    EXPECT_EQ(head.mouseDown(kingAreaX(12), 5, 1, &target), 0);  // 'ca12': the third page key
    EXPECT_EQ(head.mouseDown(kingAreaX(22), 5, 1, &target), 0);
    head.mouseUp(kingAreaX(22), 5, 1);
    EXPECT_EQ(head.mouseDown(kingAreaX(9), 5, 2, &target), 1);
    // In order: button 3 on its release, page area 12, power, and the knob pressed with the right
    // button. The release over area 22 adds nothing.
    EXPECT_EQ(gps.controls, (std::vector<std::int32_t>{4, 17, 10, 0}));
    EXPECT_TRUE(gps.isPowerOn());
}

TEST(KLN89Head, TwoQuickPressesOnTheBareFaceOpenTheWindowOnce) {
    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    ScopedDesktop screen{800, 600};
    writeTemplateFile("gps.win", "<bgno>\n<ID  >\ngpsw\n<wsiz>\n530\n166\n<endo>\n");
    CBKGPSKLN89Gauge head;
    KingTestGps gps;
    head.radio = &gps;
    // Presses at 10000, 10200 and 20000 ms: the gap of 200 opens the window, the gap of 9800 does
    // not. No area is placed, so they hit the bare face.
    world.world().elapsedMs = 10000;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(gpsWindowsOnTheDesktop(), 0);
    world.world().elapsedMs = 10200;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(gpsWindowsOnTheDesktop(), 1);
    world.world().elapsedMs = 20000;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(gpsWindowsOnTheDesktop(), 1);
}
