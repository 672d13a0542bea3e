/*
 * Works the teleport windows as a user would: fields are set by id, buttons send their notice, and
 * idle() is called by hand so that the passes can be counted. The vehicle's position tells whether
 * a teleport took place. Some windows delete themselves, which a SafePtr makes visible; the others
 * are deleted by the test that made them.
 */
#include "ui/windows/teleport.h"

#include <gtest/gtest.h>

#include <string>

#include "core/navdb/fpwaypoint.h"
#include "core/terrain/tiling.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/testing/plan_window.h"

namespace {

class TeleportTest : public PlanWindowTest {
protected:
    TeleportTest() : PlanWindowTest("tele") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        situation->loaded = 1;  // a flight to move in
    }

    static std::string field(CContainer* window, const char* id) {
        char text[64] = {};
        window->getChildText(makeTag(id), text, sizeof text);
        return text;
    }
    // The button of the id inside the window, which has the id 'goto' itself.
    static CComponent* control(CContainer* window, const char* id) {
        for (int i = 0; i < window->childCount(); ++i)
            if (CComponent* found = window->childAt(i)->findById(makeTag(id))) return found;
        return nullptr;
    }
    static void press(CContainer* window, const char* id) {
        CComponent* button = control(window, id);
        ASSERT_NE(button, nullptr) << id;
        // This guards the helper's purpose: a notice from the window itself would not start a
        // teleport.
        ASSERT_NE(button, window);
        button->notice(button, kNoticeAction, 0);
    }
    // The message of the last alert on the desktop; empty when there is none.
    static std::string alertText() {
        std::string text;
        for (CComponent* child : desktop->children())
            if (auto* alert = dynamic_cast<CAlert*>(child)) text = field(alert, "mesg");
        return text;
    }
    static void closeAlerts() {
        for (CComponent* child : desktop->children())
            if (dynamic_cast<CAlert*>(child)) {
                delete child;
                // Deleting a child can change the list being walked, so the loop is left at once
                // and the search starts over until no alert is found.
                return closeAlerts();
            }
    }
};

TEST_F(TeleportTest, FieldsShowTheVehicleAndReadBackToTheSecond) {
    // The first row is south and west with a fraction of a second to lose. The second sits exactly
    // on 180 degrees, which must still read as east, and half a second past a full degree.
    const struct {
        double latitude, longitude;
        const char *lath, *latm, *lats, *lonh, *lonm, *lons;
        bool south, west;
    } cases[] = {
        {-(40 * 3600 + 30 * 60 + 15.7), 1296000.0 - (75 * 3600 + 10 * 60 + 5), "40", "30", "15", "75", "10", "5", true,
         true},
        {3600 * 47 + 0.5, 648000.0, "47", "0", "0", "180", "0", "0", false, false},
    };
    for (const auto& c : cases) {
        vehicle->setPosition(makePosition(c.latitude, c.longitude, 500));
        auto* window = new CUITeleportLatLon;
        EXPECT_EQ(field(window, "lath"), c.lath);
        EXPECT_EQ(field(window, "latm"), c.latm);
        EXPECT_EQ(field(window, "lats"), c.lats);
        EXPECT_EQ(field(window, "lonh"), c.lonh);
        EXPECT_EQ(field(window, "lonm"), c.lonm);
        EXPECT_EQ(field(window, "lons"), c.lons);
        EXPECT_EQ(window->getChildValue(makeTag("dirS")), c.south ? 1 : 0);
        EXPECT_EQ(window->getChildValue(makeTag("dirN")), c.south ? 0 : 1);
        EXPECT_EQ(window->getChildValue(makeTag("dirW")), c.west ? 1 : 0);
        SPosition read;
        ASSERT_TRUE(window->positionFromFields(read));
        // The fields hold the size of the angle cut toward zero, so -145815.7 comes back as
        // -145815. The longitudes are whole seconds and return unchanged.
        EXPECT_EQ(read.latitude, std::trunc(c.latitude)) << "to the second";
        EXPECT_EQ(read.longitude.value, c.longitude);
        EXPECT_EQ(read.altitude, 0.0);
        delete window;
    }
}

TEST_F(TeleportTest, TheFirstFailingCheckIsShownAndNothingMoves) {
    // Rows with two faults fix the order of the checks: 60 minutes with 99 seconds reports the
    // minutes, and 86 degrees with longitude 200 reports the latitude. The row at 85 degrees and 1
    // second is just over the limit, 306001 against 306000. The empty message marks the one row
    // that must be accepted.
    const struct {
        const char *lath, *latm, *lats, *lonh, *lonm, *lons;
        const char* message;
    } cases[] = {
        {"10", "60", "99", "5", "0", "0", "Latitude minutes must be between 0 and 59."},
        {"10", "5", "60", "5", "99", "0", "Latitude seconds must be between 0 and 59."},
        {"10", "5", "5", "5", "60", "0", "Longitude minutes must be between 0 and 59."},
        {"10", "5", "5", "5", "5", "60", "Longitude seconds must be between 0 and 59."},
        {"86", "0", "0", "200", "0", "0", "Latitude must be within 0 to 85 degrees."},
        {"85", "0", "1", "0", "0", "0", "Latitude must be within 0 to 85 degrees."},
        {"-1", "0", "0", "0", "0", "0", "Latitude must be within 0 to 85 degrees."},
        {"84", "59", "59", "180", "0", "1", "Longitude must be within 0 to 180 degrees."},
        {"84", "59", "58.5x", "180", "junk", "", ""},
    };
    const SPosition start = makePosition(1000, 2000, 300);
    for (const auto& c : cases) {
        vehicle->setPosition(start);
        auto* window = new CUITeleportLatLon;
        const char* ids[] = {"lath", "latm", "lats", "lonh", "lonm", "lons"};
        const char* texts[] = {c.lath, c.latm, c.lats, c.lonh, c.lonm, c.lons};
        // The direction controls keep what the start position gave them, north and east, so only
        // the six numbers differ between rows.
        for (int i = 0; i < 6; ++i) window->setChildText(makeTag(ids[i]), texts[i]);
        SPosition read;
        EXPECT_EQ(window->positionFromFields(read), *c.message == 0) << c.message;
        EXPECT_EQ(alertText(), c.message);
        if (!*c.message) {
            // "58.5x" is read as 58.5, so the total is 302400 + 3540 + 58.5 = 305998.5, still
            // under the limit.
            EXPECT_EQ(read.latitude, 84 * 3600 + 59 * 60 + 58.5) << "decimal up to the first odd character";
            EXPECT_EQ(read.longitude.value, 648000.0) << "text without a number reads as 0";
        }
        // An alert left up would be found by alertText() in the next row.
        closeAlerts();
        EXPECT_EQ(vehicle->position().latitude, 1000);
        delete window;
    }
}

TEST_F(TeleportTest, TeleportWaitsFourPassesUnderTheAlertThenMovesAndCloses) {
    // From the zero position all the fields start at 0, so only the two typed below count.
    vehicle->setPosition(makePosition(0, 0, 0));
    auto* window = new CUITeleportLatLon;
    SafePtr<CComponent> alive(window);
    window->setChildText(makeTag("lath"), "10");
    window->setChildText(makeTag("latm"), "13");
    press(window, "goto");
    ASSERT_TRUE(window->teleportAlert);
    EXPECT_EQ(alertText(), "Teleporting, please wait...");
    // A pointer of the test's own is needed, because the window's member goes away with the
    // window.
    SafePtr<CComponent> alert(window->teleportAlert.get());
    // Three passes bring the countdown from 4 to 1, and nothing may have moved yet.
    for (int pass = 0; pass < 3; ++pass) window->idle();
    EXPECT_TRUE(alive);
    EXPECT_EQ(vehicle->position().latitude, 0.0);
    window->idle();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(alert);
    // 10 degrees and 13 minutes are 36000 + 780 = 36780 arc-seconds.
    EXPECT_EQ(vehicle->position().latitude, 10 * 3600 + 13 * 60);
}

TEST_F(TeleportTest, ARefusedTeleportRemovesTheAlertAndKeepsTheWindow) {
    auto* window = new CUITeleportLatLon;
    SafePtr<CComponent> alive(window);
    // 77 minutes are over the limit of 59, so the fourth pass refuses the move.
    window->setChildText(makeTag("latm"), "77");
    press(window, "goto");
    SafePtr<CComponent> alert(window->teleportAlert.get());
    for (int pass = 0; pass < 4; ++pass) window->idle();
    EXPECT_TRUE(alive);
    EXPECT_FALSE(alert);
    EXPECT_FALSE(window->teleportAlert);
    EXPECT_EQ(field(window, "latm"), "77") << "fields unchanged";
    // The range message is an alert apart from the please-wait one and is still up here.
    closeAlerts();
    delete window;
}

TEST_F(TeleportTest, TheGroundWindowTakesTheLowEightBitsOfTheTile) {
    // The corner of a tile must be counted as part of that same tile for the fields to show 17 and
    // 140.
    vehicle->setPosition(globeTileOrigin(17, 140));
    auto* window = new CUITeleportGround;
    EXPECT_EQ(field(window, "gndX"), "17");
    EXPECT_EQ(field(window, "gndZ"), "140");
    window->setChildText(makeTag("gndX"), "300");
    window->setChildText(makeTag("gndZ"), "x");
    // Called directly, this moves the vehicle but does not close the window, since the delete is
    // done by idle().
    ASSERT_TRUE(window->performTeleport());
    // 300 keeps its low eight bits, 44, and a column is 1296000 / 256 = 5062.5 arc-seconds wide,
    // which puts the corner at 222750. The "x" reads as 0 and gives row 0.
    EXPECT_DOUBLE_EQ(vehicle->position().longitude.value, 44 * 1296000.0 / 256);
    EXPECT_DOUBLE_EQ(vehicle->position().latitude, globeRowSouthLatitude(0));
    delete window;
}

TEST_F(TeleportTest, ADirectoryChoiceFillsWithoutMovingAndItsTeleportClosesTheWindow) {
    vehicle->setPosition(makePosition(100, 100, 0));
    auto* window = new CUITeleportLatLon;
    SafePtr<CComponent> alive(window);
    const CFPUserWaypoint chosen(makePosition(-(12 * 3600 + 34 * 60 + 56), 3 * 3600, 0));
    // This goes past notify(), whose 'wsel' event would need a real directory as its datum.
    window->showWaypoint(chosen);
    EXPECT_EQ(field(window, "lath"), "12");
    EXPECT_EQ(field(window, "latm"), "34");
    EXPECT_EQ(field(window, "lats"), "56");
    EXPECT_EQ(window->getChildValue(makeTag("dirS")), 1);
    EXPECT_EQ(vehicle->position().latitude, 100);
    // An event the window does not know, from the right subject, must leave it open.
    window->notify(makeTag("redy"), makeTag("selw"), nullptr);
    EXPECT_TRUE(alive);
    window->notify(makeTag("warp"), makeTag("selw"), nullptr);
    EXPECT_FALSE(alive);
}

TEST_F(TeleportTest, LeftShiftChoosesTheGroundWindow) {
    for (bool shift : {false, true}) {
        CUITeleport* window = openTeleportWindow(shift);
        EXPECT_EQ(dynamic_cast<CUITeleportGround*>(window) != nullptr, shift);
        EXPECT_EQ(dynamic_cast<CUITeleportLatLon*>(window) != nullptr, !shift);
        // Both kinds of window carry the id of their own button, which is why eventNotice()
        // compares the source with the window first.
        EXPECT_EQ(window->id, makeTag("goto"));
        delete window;
    }
}

}  // namespace
