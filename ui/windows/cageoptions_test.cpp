// The caging window: what a ticked box holds and shows, what Apply stores, the approach mode and
// the two settings boxes.
#include "ui/windows/cageoptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/math/simutil.h"
#include "core/sim/simobject.h"
#include "support/testing/scoped_value.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/windows/testing/plan_window.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tests drive the window through notices from its own controls, as a user would, and then read
// the hold, the fields and the boxes.
class CageOptions : public PlanWindowTest {
protected:
    CageOptions() : PlanWindowTest("plan") {}
    void TearDown() override {
        for (CComponent* child : desktop->children())
            if (dynamic_cast<CZylWindow*>(child)) delete child;
        PlanWindowTest::TearDown();
    }
    // A user's click on the box: its new state, then its notice.
    static void tick(CCageOptions& window, const char* box, bool on) {
        // A box missing from the template fails here by name, before it is used.
        auto* check = dynamic_cast<CPBGCheckBox*>(window.findById(makeTag(box)));
        ASSERT_NE(check, nullptr) << box;
        // The state is set by hand because sending the notice doesn't tick the box.
        check->setState(on ? 1 : 0);
        check->notice(check, on ? kNoticeCheck : kNoticeUncheck, 0);
    }
    // Changes the text without a notice, so the hold learns of it only through Apply.
    static void type(CCageOptions& window, const char* field, const char* text) {
        window.setChildText(makeTag(field), text);
    }
    static void apply(CCageOptions& window) {
        CComponent* button = window.findById(makeTag("aply"));
        ASSERT_NE(button, nullptr);
        button->notice(button, kNoticeAction, 0);
    }
    static std::string field(CCageOptions& window, const char* id) { return textOf(window.findById(makeTag(id))); }
    // A missing child counts as disabled.
    static bool enabled(CCageOptions& window, const char* id) {
        CComponent* child = window.findById(makeTag(id));
        return child && child->isEnabled();
    }
    // Alerts stay on the desktop, so callers compare the count before and after.
    static int alertCount() {
        int n = 0;
        for (CComponent* child : desktop->children()) n += dynamic_cast<CAlert*>(child) != nullptr;
        return n;
    }
    // Both settings are globals that the window writes; each test starts them at 0, and the scoped
    // values put the old ones back.
    ScopedValue<int> standardDay_{useStandardDay, 0};
    ScopedValue<int> wind_{windMode, 0};
};

TEST_F(CageOptions, ATickedBoxHoldsTheValueItShowsAndClearingLetsGo) {
    // pi/36 radians is 5 degrees, the value the pitch field must show.
    vehicle->setAngularPosition(SVector{kPi / 36.0, 0.0, 0.0});
    CCageOptions window;
    ASSERT_NE(window.hold(), nullptr) << "a hold is made for the vehicle";
    EXPECT_FALSE(enabled(window, "cpit"));
    tick(window, "pitc", true);
    EXPECT_EQ(field(window, "cpit"), "5.000000");
    EXPECT_TRUE(enabled(window, "cpit"));
    EXPECT_NEAR(window.hold()->pitch, 5.0, 1e-9);
    EXPECT_EQ(window.hold()->flags, 8);
    tick(window, "LLoc", true);
    // Pitch is 8 and position 1, so both together give 9, and clearing pitch leaves 1.
    EXPECT_EQ(window.hold()->flags, 9) << "position needs no field";
    tick(window, "pitc", false);
    EXPECT_EQ(window.hold()->flags, 1);
    EXPECT_FALSE(enabled(window, "cpit"));
}

TEST_F(CageOptions, ApplyStoresOnlyTheTickedQuantitiesAsSinglePrecision) {
    CCageOptions window;
    tick(window, "roll", true);
    type(window, "crol", "12.3");
    // Yaw's box isn't ticked, so this text must be passed over by Apply.
    type(window, "cyaw", "45");
    type(window, "cpit", "");
    apply(window);
    // 12.3 has no exact binary form, so 12.3f and 12.3 differ and an exact comparison proves the
    // rounding.
    EXPECT_EQ(window.hold()->roll, static_cast<double>(12.3f));
    EXPECT_EQ(window.hold()->heading, 0.0) << "yaw is not held";
    type(window, "crol", "");
    apply(window);
    EXPECT_EQ(window.hold()->roll, static_cast<double>(12.3f)) << "an empty field is left as it is";
    type(window, "crol", "junk");
    apply(window);
    // Text without a number does overwrite the value, with 0, where empty text did not.
    EXPECT_EQ(window.hold()->roll, 0.0);
}

TEST_F(CageOptions, ApproachModeHoldsTheAttitudeOfTheGlidePath) {
    CCageOptions window;
    const std::int32_t yawBefore = window.hold()->flags & 16;
    tick(window, "ccnc", true);
    // The five bits add up to 236; yaw's 16 is missing although its box is shown ticked with the
    // rest.
    EXPECT_EQ(window.hold()->flags, 4 | 8 | 32 | 64 | 128) << "yaw's bit stays as it was";
    EXPECT_EQ(window.hold()->flags & 16, yawBefore);
    for (const char* box : {"roll", "pitc", "yaw_", "xvel", "yvel", "zvel"}) {
        EXPECT_FALSE(enabled(window, box)) << box;
        EXPECT_EQ(window.findById(makeTag(box))->getValue(), 1) << box;
    }
    type(window, "caoa", "3");
    type(window, "cspd", "100");
    type(window, "cvsi", "500");
    apply(window);
    // 500 ft/min against 100 knots is a path of 2.828 degrees, less the 3 of alpha.
    EXPECT_NEAR(window.hold()->pitch, -0.172, 5e-4);
    EXPECT_EQ(window.hold()->roll, 0.0);
    EXPECT_EQ(window.hold()->velocityX, 0.0);
    EXPECT_NEAR(window.hold()->velocityY, 0.30, 0.005);
    EXPECT_NEAR(window.hold()->velocityZ, 100.0, 0.005);
    // A value already rounded to single precision survives another round trip unchanged.
    EXPECT_EQ(window.hold()->velocityY, static_cast<double>(static_cast<float>(window.hold()->velocityY)));
    // The cosine of so small an angle leaves about 99.9995, so the text starts with 99.99 and not
    // 100.
    EXPECT_EQ(field(window, "cz_V").substr(0, 5), "99.99");
    EXPECT_EQ(field(window, "crol"), "0.000000");

    tick(window, "ccnc", false);
    // Yaw was never held here, so leaving the mode empties the flags.
    EXPECT_EQ(window.hold()->flags, 0);
    EXPECT_TRUE(enabled(window, "pitc"));
}

TEST_F(CageOptions, AnApproachWithoutAFlightPathAngleStoresNothingAndSaysSo) {
    struct Case {
        const char* speed;
        const char* climb;
    } cases[] = {{"0", "500"}, {"", "0"}, {"10", "-2000"}, {"10", "2000"}};
    for (const Case& c : cases) {
        // The window is new for each case, but the hold stays with the vehicle, flags included.
        CCageOptions window;
        tick(window, "ccnc", true);
        // Marker values that a rejected Apply must leave in place.
        window.hold()->pitch = 2.0;
        window.hold()->velocityZ = 80.0;
        type(window, "caoa", "3");
        type(window, "cspd", c.speed);
        type(window, "cvsi", c.climb);
        const int before = alertCount();
        apply(window);
        EXPECT_EQ(alertCount(), before + 1) << c.speed << " kt, " << c.climb << " fpm";
        EXPECT_EQ(window.hold()->pitch, 2.0);
        EXPECT_EQ(window.hold()->velocityZ, 80.0);
        EXPECT_EQ(window.approachMode(), 1) << "the hold stays";
        EXPECT_EQ(window.hold()->flags & 8, 8);
    }
}

TEST_F(CageOptions, TheSettingsBoxesWorkWithoutAVehicleAndTheWindowFollowsTheUser) {
    gCurrentObject = nullptr;
    CCageOptions window;
    EXPECT_EQ(window.hold(), nullptr);
    tick(window, "sday", true);
    tick(window, "wind", true);
    // Without a hold this tick must pass quietly; the last check shows that it left no pitch bit
    // behind.
    tick(window, "pitc", true);
    EXPECT_EQ(useStandardDay, 1);
    EXPECT_EQ(windMode, 1);
    tick(window, "wind", false);
    EXPECT_EQ(windMode, 0);

    gCurrentObject = vehicle;
    // One idle is enough for the window to see the new user and get its hold.
    window.idle();
    ASSERT_NE(window.hold(), nullptr);
    tick(window, "altc", true);
    EXPECT_EQ(vehicle->motionHold()->flags, 2);
}

}  // namespace
