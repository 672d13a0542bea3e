/*
 * Sets damage figures on a test vehicle and reads the resulting bars, text, icon and button from
 * the window. Most cases build a new window, which refreshes itself on construction; the others
 * call refresh() or press 'live' directly.
 */
#include "ui/windows/damagereport.h"

#include <gtest/gtest.h>

#include "support/tag.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/windows/testing/loaded_vehicle.h"

namespace {

class DamageReport : public LoadedVehicleTest {
protected:
    static float bar(CContainer& window, const char* id) {
        // Expects the child to exist and to be a slider; the cast is not checked.
        return dynamic_cast<CSlider*>(window.findById(makeTag(id)))->value;
    }
};

TEST_F(DamageReport, LevelsFollowInOrderCatastrophicMajorMinorNone) {
    struct Case {
        bool frozen, damaged;
        double overall;
        const char* note;
    } cases[] = {
        {true, true, 0.1, "Catastrophic Damage"},
        {false, true, 0.26, "Major Damage"},
        {false, true, 0.25, "Minor Damage"},
        {false, false, 0.0, "No Damage"},
    };
    // The first row shows that a frozen vehicle is catastrophic even at 0.1 overall; the second
    // and third sit on either side of the 0.25 limit.
    for (const Case& c : cases) {
        vehicle->setFrozenForTest(c.frozen);
        vehicle->damaged = c.damaged;
        vehicle->overall = c.overall;
        // A new window has shown no level yet, so each case writes its own text.
        CUIDamageReport window;
        EXPECT_EQ(textOf(window, "note"), c.note);
        EXPECT_EQ(window.findById(makeTag("live"))->isEnabled(), c.damaged) << c.note;
        EXPECT_NE(dynamic_cast<CPicture*>(window.findById(makeTag("icon")))->bitmap, nullptr) << c.note;
    }
}

TEST_F(DamageReport, BarsShowPercentAndAPartTheVehicleLacksShowsNothing) {
    vehicle->damaged = true;
    vehicle->engine = 0.3;
    vehicle->overall = 0.3;
    CUIDamageReport window;
    EXPECT_FLOAT_EQ(bar(window, "engn"), 30.0f);
    // The engine's 0.3 is read just before the wings, so a value carried over would show up here
    // as 30.
    EXPECT_EQ(bar(window, "wing"), 0.0f) << "no wings";
    EXPECT_EQ(textOf(window, "note"), "Major Damage");
}

TEST_F(DamageReport, TheTextIsOnlyRewrittenWhenTheLevelChanges) {
    vehicle->damaged = true;
    CUIDamageReport window;
    // A marker text: it survives only if refresh() leaves the line alone.
    window.setChildText(makeTag("note"), "kept");
    window.refresh();
    EXPECT_EQ(textOf(window, "note"), "kept") << "the same level costs nothing";
    vehicle->overall = 0.5;
    window.refresh();
    EXPECT_EQ(textOf(window, "note"), "Major Damage");
    EXPECT_EQ(window.shownLevel, 3);
}

TEST_F(DamageReport, RepairWithoutAnAirportRepairsInPlaceAndCloses) {
    vehicle->damaged = true;
    vehicle->engine = 0.4;
    const SPosition before = vehicle->position();
    // Made with new, because the button makes the window delete itself.
    auto* window = new CUIDamageReport;
    // Tells after the click whether the window is gone, without touching it.
    CComponentGuard alive(window);
    window->eventNotice(window->findById(makeTag("live")), kNoticeAction, 0);
    EXPECT_EQ(vehicle->repairs, 1);
    EXPECT_FALSE(vehicle->isDamaged());
    EXPECT_EQ(vehicle->position().latitude, before.latitude) << "no airport to go to";
    EXPECT_EQ(vehicle->position().longitude.value, before.longitude.value);
    EXPECT_FALSE(alive.alive) << "the window deletes itself";
}

}  // namespace
