/*
 * Drives the receiver with event codes and frame updates, then checks the page shown, the codes
 * its pages received, its timers, readings, saved text, copies and drawn pixels. A recording
 * subclass sits in the one path codes take to a page, so tests can compare both the order of
 * deliveries and the page type that got each. The fixture starts a receiver on the power-on page
 * at status 1. Tests that need the page keys set status 4 first, because at status 1 those keys
 * are ignored. The text flags and the blink timer are shared by all receivers, so the tests treat
 * them as common state.
 */
#include "ui/gps/kln89gps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/radio/testing/receiver_testing.h"
#include "engine/testing/draw_state.h"
#include "ui/gps/testing/gps_screen.h"
#include "ui/gps/testing/kln89_testing.h"

namespace {

constexpr double kGpsTestNm = 6076.0;
constexpr double kGpsTestKnot = 1.689;  // ft/s

// A receiver that notes every code handed to its pages with the type of the page it reached.
class CNotingGPS : public CKLN89GPSRadio {
public:
    // Pairs of page type and event code, in order of arrival: {12, 31} means code 31 reached the
    // page of type 12.
    std::vector<std::pair<std::int32_t, std::int32_t>> delivered;

protected:
    void toPage(std::int32_t code) override {
        // Noted before forwarding, because the page's handler may change the current page or send
        // further codes. Noting afterwards could record the wrong page type and would list nested
        // codes ahead of the one that caused them.
        delivered.emplace_back(currentPage->pageType(), code);
        CKLN89GPSRadio::toPage(code);
    }
};

using Deliveries = std::vector<std::pair<std::int32_t, std::int32_t>>;

class KLN89Receiver : public ReceiverWorld {
protected:
    // Started as the vehicle starts it: initialised, powered, on the power-on page.
    CNotingGPS& startedGps() {
        CNotingGPS& gps = addRadio<CNotingGPS>(1);
        gps.start();
        // Starting shows a page and so may deliver codes; dropping them leaves a test with only
        // the deliveries it causes itself.
        gps.delivered.clear();
        return gps;
    }
    // Sets the world velocity from a speed in knots and a heading: x takes the sine and z the
    // cosine. Heading 0 is therefore along +z, and 100 knots at heading 90 gives about 168.9 ft/s
    // along x.
    void flyAt(double knots, double headingDegrees = 0.0) {
        const double speed = knots * kGpsTestKnot;
        vehicle.setVelocityWorld(SVector{speed * std::sin(headingDegrees * RADIANS_PER_DEGREE), 0.0,
                                         speed * std::cos(headingDegrees * RADIANS_PER_DEGREE)});
    }

    ScopedDigitFont font_{std::vector<std::uint8_t>(64512, 0)};
    // The blink timer outlives a receiver, so each test sets it to 0; the expected blink times
    // below count from there.
    ScopedGPSBlink blink_{0.0f};
};

TEST_F(KLN89Receiver, PowerOnShowsThePowerOnPageAndPageKeysWaitUntilTheStatusChanges) {
    CNotingGPS& gps = startedGps();
    EXPECT_EQ(gps.currentPage, &gps.powerOnPage);
    EXPECT_EQ(gps.status, 1);
    EXPECT_STREQ(gps.statusText(), "INIT");
    for (int code = 15; code <= 27; ++code) {
        gps.command(code);
        EXPECT_EQ(gps.currentPage, &gps.powerOnPage) << code;
    }
    gps.setStatus(4);
    // The last two rows must stay in this order: the DUP page reports the type of the page it was
    // opened from, and the check after the loop expects 22, the CTR page's.
    const struct {
        std::int32_t code;
        CGPSPage* page;
    } cases[] = {{15, &gps.aptPage}, {16, &gps.vorPage}, {17, &gps.ndbPage}, {18, &gps.intPage},
                 {19, &gps.usrPage}, {20, &gps.actPage}, {21, &gps.navPage}, {22, &gps.fplPage},
                 {23, &gps.calPage}, {24, &gps.setPage}, {25, &gps.othPage}, {4, &gps.altPage},
                 {5, &gps.nrstPage}, {2, &gps.msgPage},  {26, &gps.ctrPage}, {27, &gps.dupPage}};
    for (const auto& c : cases) {
        gps.command(c.code);
        EXPECT_EQ(gps.currentPage, c.page) << c.code;
        EXPECT_TRUE(c.page->isVisible()) << c.code;
    }
    int visible = 0;
    // The loop above only shows that the new page is visible. Counting the visible children also
    // proves that each change hid the page before it.
    for (CComponent* child : gps.children()) visible += child->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1) << "one page at a time";
    EXPECT_EQ(gps.dupPage.pageType(), 22) << "DUP stands in for the CTR page it came from";
}

// Codes 8, 9, 30 and 31 go to the page in the first step and 10 to 14 act at status 1; the
// others wait for the status. Each code reaches the page once.
TEST_F(KLN89Receiver, AtStatusOneOnlyEnterCursorAndTheStartUpCodesAct) {
    CNotingGPS& gps = startedGps();
    // Leaves out 8, 9, 30 and 31, which reach the page even at status 1, and 10, which would
    // switch the unit off.
    for (std::int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 29}) gps.command(code);
    EXPECT_EQ(gps.currentPage, &gps.powerOnPage);
    EXPECT_TRUE(gps.delivered.empty());
    gps.command(8);
    ASSERT_FALSE(gps.delivered.empty());
    // Only the first delivery is fixed, since the page's answer to ENT may bring more. For the
    // same reason the page type is read again below before the cursor key is tried.
    EXPECT_EQ(gps.delivered.front(), (std::pair<std::int32_t, std::int32_t>{1, 8}));
    gps.delivered.clear();
    const std::int32_t cursorBefore = gps.cursorOn;
    const std::int32_t typeBefore = gps.currentPage->pageType();
    gps.command(9);
    EXPECT_NE(gps.cursorOn, cursorBefore);
    EXPECT_EQ(gps.delivered, (Deliveries{{typeBefore, 9}}));
    const struct {
        std::int32_t code;
        CGPSPage* page;
    } startUp[] = {{12, &gps.initializationPage},
                   {13, &gps.databasePage},
                   {14, &gps.fuelOnBoardPage},
                   {11, &gps.selfTestPage}};
    for (const auto& c : startUp) {
        gps.delivered.clear();
        CGPSPage* before = gps.currentPage;
        // The sequence checked below needs a real change of page, so the key must not name the
        // page already shown.
        ASSERT_NE(before, c.page);
        gps.command(c.code);
        EXPECT_EQ(gps.currentPage, c.page) << c.code;
        EXPECT_EQ(gps.previousPage, before) << c.code;
        EXPECT_EQ(c.page->returnPageType, before->pageType()) << c.code;
        ASSERT_GE(gps.delivered.size(), 2u) << c.code;
        // Code 31 goes out while the old page is still current and 30 once the new one is.
        // Swapping the page first would send 31 to the wrong one. Later deliveries depend on the
        // page and are not compared.
        EXPECT_EQ(Deliveries(gps.delivered.begin(), gps.delivered.begin() + 2),
                  (Deliveries{{before->pageType(), 31}, {c.page->pageType(), 30}}))
            << c.code;
    }
    EXPECT_NE(gps.cursorOn, cursorBefore) << "status 1 keeps the cursor through page changes";
}

TEST_F(KLN89Receiver, DirectToReachesThePageThenShowsDirectToAndObsDoesNothing) {
    CNotingGPS& gps = startedGps();
    gps.setStatus(4);
    gps.command(21);
    gps.delivered.clear();
    gps.command(6);
    EXPECT_EQ(gps.currentPage, &gps.directToPage);
    // Traced from the NAV page, type 12: it gets the button itself (6), then the notice of leaving
    // (31), and the DIRECT TO page, type 19, gets the notice of entry (30).
    EXPECT_EQ(gps.delivered, (Deliveries{{12, 6}, {12, 31}, {19, 30}}));
    EXPECT_EQ(gps.directToPage.returnPageType, 12);

    gps.delivered.clear();
    gps.command(6);
    EXPECT_EQ(gps.currentPage, &gps.directToPage) << "direct-to on the DIRECT TO page";
    gps.command(3);
    EXPECT_EQ(gps.currentPage, &gps.directToPage);
    // Neither the repeated direct-to button nor OBS is passed to the DIRECT TO page, and no 31 or
    // 30 is sent because the page did not change.
    EXPECT_TRUE(gps.delivered.empty());

    gps.command(2);
    EXPECT_EQ(gps.delivered, (Deliveries{{19, 31}, {21, 30}})) << "MSG from elsewhere: only 31 to the old page";
    gps.delivered.clear();
    // On the MSG page the same button is an ordinary key: it goes to the page as code 2 instead of
    // opening it again.
    gps.command(2);
    gps.command(7);
    gps.command(0);
    ASSERT_GE(gps.delivered.size(), 3u);
    EXPECT_EQ(Deliveries(gps.delivered.begin(), gps.delivered.begin() + 3), (Deliveries{{21, 2}, {21, 7}, {21, 0}}));
}

TEST_F(KLN89Receiver, AClickOnAFieldTurnsTheCursorOnAndAPageChangeTurnsItOff) {
    CNotingGPS& gps = startedGps();
    gps.setStatus(4);
    gps.command(15);
    // The cursor is on in a new receiver, so 0 here comes from the page change at status 4. At
    // status 1 a page change leaves the cursor alone.
    EXPECT_EQ(gps.cursorOn, 0);
    gps.delivered.clear();
    gps.command(kGPSFieldClick);
    EXPECT_EQ(gps.cursorOn, 1);
    EXPECT_EQ(gps.delivered, (Deliveries{{6, kGPSFieldClick}}));
}

TEST_F(KLN89Receiver, EventsBeforeInitialisationAreDroppedAndTheSwitchStopsTheFrame) {
    CNotingGPS& gps = addRadio<CNotingGPS>(1);
    // An unstarted receiver has powerOn at 1 already; had the code been acted on, the switch would
    // have toggled it to 0.
    gps.command(10);
    EXPECT_EQ(gps.powerOn, 1) << "not initialised";
    gps.start();
    gps.setStatus(4);
    gps.command(10);
    EXPECT_EQ(gps.powerOn, 0);
    EXPECT_EQ(gps.status, 0);
    EXPECT_STREQ(gps.statusText(), "");
    gps.update(0.5f);
    EXPECT_EQ(gps.pageTime, 0.0f) << "switched off, the frame stops at once";
    EXPECT_EQ(gpsBlinkTime(), 0.0f);
    gps.command(10);
    EXPECT_EQ(gps.status, 1);
    EXPECT_EQ(gps.currentPage, &gps.powerOnPage);

    gps.setStatus(4);
    // This takes away the radio's power while the unit's own switch stays on. The two are
    // separate, and page keys need both.
    gps.setActive(0);
    gps.delivered.clear();
    gps.command(15);
    gps.command(7);
    EXPECT_EQ(gps.currentPage, &gps.powerOnPage) << "page keys need the radio's power";
    EXPECT_TRUE(gps.delivered.empty());
    // A frame without radio power clears the current page. With the switch still on it then starts
    // over at status 1, and previousPage is null because no page was current when the power-on
    // page was shown.
    gps.update(0.1f);
    EXPECT_EQ(gps.status, 1) << "the switch is on: the unit restarts on the power-on page";
    EXPECT_EQ(gps.currentPage, &gps.powerOnPage);
    EXPECT_EQ(gps.previousPage, nullptr) << "the page was cleared first";
    // The switch works even without radio power; the next frame then clears the page and does not
    // restart the unit.
    gps.command(10);
    gps.update(0.1f);
    EXPECT_EQ(gps.currentPage, nullptr) << "switched off without power: no page";
    EXPECT_EQ(gps.status, 0);
}

// 1.0 nm at 100 kt is 36.4 s; the alert is on below 36 s.
TEST_F(KLN89Receiver, TheWaypointAlertIsOnAt100KnotsAboutAMileOutAndOffWhenStill) {
    CNotingGPS& gps = startedGps();
    // At 100 knots, 0.95 nm takes about 34.2 s and 1.05 nm about 37.8 s, either side of the limit.
    // The third row flies at 1 ft/s and is 0.6 s from the waypoint, yet the alert stays off
    // because the speed is too low to count as moving; 2 knots, about 3.4 ft/s, is enough. The
    // last row is 18 s out, but mode 2 gives no guidance and so no alert.
    const struct {
        double knots, nm;
        std::int32_t mode;
        std::int32_t alert;
    } cases[] = {{100.0, 0.95, 0, 1}, {100.0, 1.05, 0, 0}, {1.0 / kGpsTestKnot, 0.0001, 0, 0},
                 {2.0, 0.0001, 0, 1}, {100.0, 0.5, 2, 0}};
    for (const auto& c : cases) {
        flyAt(c.knots);
        steerDirectTo(gps, offsetFrom(receiverOrigin(), 0.0, c.nm * kGpsTestNm, 5000.0), 1, 0.0);
        // Set after the helper, so that the frame sees the row's mode whatever the helper left
        // there.
        gps.navigationMode = c.mode;
        // A value the alert never takes, so a 0 or 1 afterwards must have been written by this
        // frame.
        gps.waypointAlertAnnouncer.setValue(-1);
        gps.update(0.1f);
        EXPECT_EQ(gps.waypointAlert(), c.alert != 0) << c.knots << " kt " << c.nm << " nm mode " << c.mode;
        if (c.mode != 2) {
            EXPECT_EQ(gps.waypointAlertAnnouncer.getValue(), c.alert) << c.knots << " kt " << c.nm;
        }
    }
    EXPECT_EQ(gps.messageAnnouncer.getValue(), 0);
}

TEST_F(KLN89Receiver, DepartureIsTakenOnceAsTheAircraftStartsToMove) {
    CNotingGPS& gps = startedGps();
    situation->situationTime.hour = 9;
    situation->situationTime.minute = 41;
    // Moving means faster than 30 ft/s: 30.0 does not count and 30.5 does. The time is taken only
    // on the change from still to moving, so it stays at minute 41 through 50 ft/s and the
    // slowdown to 29, and becomes 50 when the aircraft starts again at 31.
    const struct {
        double feetPerSecond;
        std::int32_t moving;
        std::int32_t departureMinute;
    } cases[] = {{30.0, 0, 0}, {30.5, 1, 41}, {50.0, 1, 41}, {29.0, 0, 41}, {31.0, 1, 50}};
    for (const auto& c : cases) {
        vehicle.setVelocityWorld(SVector{0.0, 0.0, c.feetPerSecond});
        // The situation clock is moved before the frame, because the frame copies the departure
        // time from it.
        if (c.departureMinute == 50) situation->situationTime.minute = 50;
        if (c.feetPerSecond == 50.0) situation->situationTime.minute = 45;  // moving on: no new departure
        gps.update(0.1f);
        EXPECT_EQ(gps.moving, c.moving) << c.feetPerSecond;
        EXPECT_EQ(gps.departureTime.minute, c.departureMinute) << c.feetPerSecond;
    }
}

// Every receiver's frame moves the program's one blink timer on; it is lit for the first
// second of each 1.2 s.
TEST_F(KLN89Receiver, EveryFrameMovesTheOneBlinkTimerAndEveryPageIsUpdated) {
    CNotingGPS& first = startedGps();
    CNotingGPS& second = startedGps();
    // The frames add up across both receivers: 0.5, then 0.5 + 0.4 = 0.9, then 0.9 + 0.2 = 1.1,
    // which is past the lit first second. Both receivers must agree after each step, whichever one
    // was updated.
    const struct {
        CNotingGPS* gps;
        float dt;
        float blink;
        bool lit;
    } cases[] = {{&first, 0.5f, 0.5f, true}, {&second, 0.4f, 0.9f, true}, {&first, 0.2f, 1.1f, false}};
    for (const auto& c : cases) {
        c.gps->update(c.dt);
        EXPECT_NEAR(gpsBlinkTime(), c.blink, 1e-5);
        EXPECT_EQ(first.blinkOn(), c.lit);
        EXPECT_EQ(second.blinkOn(), c.lit);
    }
    // Unlike the blink timer, these belong to one receiver: 0.5 + 0.2 = 0.7, without the other's
    // 0.4. The acquisition timer starts at its limit of 5, so the unit is not acquiring until
    // something sets the timer back.
    EXPECT_NEAR(first.pageTime, 0.7f, 1e-5);
    EXPECT_NEAR(first.acquisitionTimer, 5.7f, 1e-5);
    EXPECT_FALSE(first.acquiring());
    first.acquisitionTimer = 1.0f;
    EXPECT_TRUE(first.acquiring());
}

TEST_F(KLN89Receiver, DisplayAndTextSizesGiveTheScreenAndCellSizes) {
    CNotingGPS& gps = startedGps();
    // The display size also picks the text size: mode 0 gives large text and the other modes tried
    // give small. Mode 2 therefore has no screen size but still has a cell of 7 by 9.
    const struct {
        std::int32_t mode, width, height, cellWidth, cellHeight;
        std::uint8_t sizeFlag;
    } cases[] = {{0, 322, 78, 14, 18, kGPSTextLarge}, {1, 161, 39, 7, 9, kGPSTextSmall}, {2, 0, 0, 7, 9, kGPSTextSmall}};
    for (const auto& c : cases) {
        gps.setDisplaySize(c.mode);
        EXPECT_EQ(gps.displayWidth(), c.width) << c.mode;
        EXPECT_EQ(gps.displayHeight(), c.height) << c.mode;
        EXPECT_EQ(gps.cellWidth(), c.cellWidth) << c.mode;
        EXPECT_EQ(gps.cellHeight(), c.cellHeight) << c.mode;
        EXPECT_EQ(gpsTextFlags & (kGPSTextLarge | kGPSTextSmall), c.sizeFlag) << c.mode;
    }
    // An unknown text size gives an empty cell instead of keeping the last one.
    gps.setTextSize(5);
    EXPECT_EQ(gps.cellWidth(), 0);
    EXPECT_EQ(gps.cellHeight(), 0);
}

TEST_F(KLN89Receiver, PagesByTypeStatusTextsAndTheClassIdentity) {
    CNotingGPS& gps = startedGps();
    // Start-up pages such as type 1 exist but are not found by type, so a null result does not
    // mean that no page has that type.
    const struct {
        std::int32_t type;
        CGPSPage* page;
    } cases[] = {{6, &gps.aptPage},   {12, &gps.navPage},       {19, &gps.directToPage}, {20, &gps.dupPage},
                 {21, &gps.msgPage},  {22, &gps.ctrPage},       {5, nullptr},            {1, nullptr},
                 {23, nullptr},       {-1, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(gps.pageByType(c.type), c.page) << c.type;
    const char* const texts[] = {"", "INIT", "ACQ", "TRAN", "NAV", "NAV A", "NAV D", "DEGRD", "FAILR", ""};
    for (int n = 0; n <= 9; ++n) {
        gps.setStatus(n);
        EXPECT_STREQ(gps.statusText(), texts[n]) << n;
    }
    char signature[5] = {};
    gps.CKLN89GPSRadio::classSignature(signature);
    EXPECT_STREQ(signature, "gpsr");
    StringList help;
    gps.CKLN89GPSRadio::addHelpLines(help);
    ASSERT_GE(help.count(), 3u);
    // The list counts from 1, and the lines run from the most derived class to its bases.
    EXPECT_STREQ(help.at(1)->text(), "CKLN89GPSRadio");
    EXPECT_STREQ(help.at(2)->text(), "CGPSRadio");
    EXPECT_STREQ(help.at(3)->text(), "CRadio");
    EXPECT_TRUE(gps.isKind(radiokind::kGPS));
}

// The unit's links survive a save of the level and a copy; without them the readings are 0
// and -1.
TEST_F(KLN89Receiver, TheLinksAreWrittenForTheLevelAndCopiedWithTheLeg) {
    CNotingGPS& gps = startedGps();
    readFromText(gps,
                 "<bgno>\n<mFMS>\n<bgno>\n<ID__>\nfuel\n<endo>\n<mSpd>\n<bgno>\n<ID__>\ngetd\n<endo>\n<endo>\n",
                 "sveh");
    ASSERT_NE(gps.fuelComputerLink, nullptr);
    ASSERT_NE(gps.airspeedLink, nullptr);
    // Neither identifier leads to an instrument here, so the links exist while the readings fall
    // back to 0 for fuel and -1 for airspeed.
    gps.connect();
    EXPECT_EQ(gps.fuelOnBoardReading(), 0.0);
    EXPECT_EQ(gps.fuelFlowReading(), 0.0);
    EXPECT_EQ(gps.fuelTimeReading(), 0.0);
    EXPECT_EQ(gps.trueAirspeed(), -1.0);
    EXPECT_EQ(gps.indicatedAirspeed(), -1.0);

    const std::string level = writeToText(gps, "levl");
    EXPECT_NE(level.find("<mFMS> -- Fuel Management System --"), std::string::npos) << level;
    EXPECT_NE(level.find("<mSpd> -- Airspeed Indicator --"), std::string::npos) << level;
    EXPECT_NE(level.find("<arpt> -- Airport Page --"), std::string::npos) << level;
    CKLN89GPSRadio reread;
    readFromText(reread, level, "levl");
    ASSERT_NE(reread.airspeedLink, nullptr);
    EXPECT_EQ(reread.airspeedLink->id, gps.airspeedLink->id);
    const std::string vehicleFile = writeToText(gps, "sveh");
    // The vehicle form leaves the links out; only the level form carries them.
    EXPECT_EQ(vehicleFile.find("mFMS"), std::string::npos);

    // The leg must exist before the copy is made, or there would be nothing to compare.
    steerDirectTo(gps, offsetFrom(receiverOrigin(), 0.0, 10 * kGpsTestNm, 0.0), 1, 0.0);
    std::unique_ptr<CKLN89GPSRadio> copy(gps.clone());
    ASSERT_NE(copy->fuelComputerLink, nullptr);
    ASSERT_NE(copy->airspeedLink, nullptr);
    // The receiver owns its links, so the copy needs objects of its own; a shared one would be
    // released twice. The leg is likewise a separate object with the same far end, while the
    // vehicle is shared.
    EXPECT_NE(copy->fuelComputerLink, gps.fuelComputerLink);
    ASSERT_NE(copy->heldLeg(), nullptr);
    EXPECT_NE(copy->heldLeg(), gps.heldLeg());
    EXPECT_TRUE(copy->heldLeg()->farEnd.equals(gps.heldLeg()->farEnd));
    EXPECT_EQ(copy->ownerVehicle(), gps.ownerVehicle());
}

// The airport page's remarks and the user waypoints' remarks travel apart in a situation.
TEST_F(KLN89Receiver, TheTwoRemarkListsAreSavedWithTheLevelUnderTheirOwnPages) {
    CNotingGPS& gps = startedGps();
    // Different identifiers in the two lists, so that a mix-up on reading shows even though each
    // list holds one entry.
    storeRemark(gps.aptPage.remarkList, "XZVA", {"FUEL", "", ""});
    storeRemark(gps.usrPage.remarks, "HOME", {"GATE", "", ""});
    const std::string level = writeToText(gps, "levl");
    EXPECT_NE(level.find("<usrp> -- User Page --"), std::string::npos) << level;
    CKLN89GPSRadio reread;
    readFromText(reread, level, "levl");
    ASSERT_EQ(reread.aptPage.remarkList.count(), 1u);
    ASSERT_EQ(reread.usrPage.remarks.count(), 1u);
    EXPECT_STREQ(reread.aptPage.remarkList.at(1)->identifier.text(), "XZVA");
    EXPECT_STREQ(reread.usrPage.remarks.at(1)->identifier.text(), "HOME");
}

// Switched off, the unit's rectangle is black at either size and nothing around it changes;
// with power the current page draws there.
TEST_F(KLN89Receiver, DrawAtPaintsThePageOrABlackScreenOnlyInsideTheDisplay) {
    const ScopedDrawState drawState;
    CNotingGPS& gps = startedGps();
    const struct {
        std::int32_t size;
        bool switchedOn;
        int width, height;
    } cases[] = {{0, false, 322, 78}, {1, false, 161, 39}, {0, true, 322, 78}};
    for (const auto& c : cases) {
        // Code 10 toggles the switch, so it is sent only when the state differs from the row's.
        if ((gps.powerOn != 0) != c.switchedOn) gps.command(10);
        gps.setDisplaySize(c.size);
        gps.pageTime = 1.0f;
        MappedFrame frame(400, 160, 32);
        // Every pixel starts lit, so black shows exactly where the unit painted. On the large
        // display 322 by 78 is 25116 of 64000 pixels, and the other 38884 must still be lit.
        frame.bytes().assign(frame.bytes().size(), 0xFF);
        gps.drawAt(40, 30);
        const int lit = gpsInkCount(frame, 40, 30, 40 + c.width, 30 + c.height);
        EXPECT_EQ(gpsInkCount(frame, 0, 0, 400, 160) - lit, 400 * 160 - c.width * c.height)
            << "outside untouched, size " << c.size;
        if (c.switchedOn)
            EXPECT_LT(lit, c.width * c.height) << "the page cleared and drew its screen";
        else
            EXPECT_EQ(lit, 0) << "black, size " << c.size;
        EXPECT_EQ(gps.CComponent::width, c.width);
        EXPECT_EQ(gps.CComponent::height, c.height);
    }
}

// A page shown between frames has its fields where the last frame put the unit, so the mouse
// finds them before the next frame draws them.
TEST_F(KLN89Receiver, APageShownBetweenFramesIsPlacedWhereTheUnitWasDrawn) {
    const ScopedDrawState drawState;
    CNotingGPS& gps = startedGps();
    gps.setStatus(4);
    gps.command(15);
    const MappedFrame frame(400, 160, 32);
    gps.drawAt(40, 30);
    // The APT page was current when the unit was drawn, so none of these pages has been drawn at
    // (40, 30); their fields must get that offset from the page change alone.
    for (std::int32_t key : {21, 16, 22}) {
        gps.command(key);
        const CGPSPage& page = *gps.currentPage;
        EXPECT_EQ(page.pageNumberField.absX(), 40 + page.x + page.pageNumberField.x) << key;
        EXPECT_EQ(page.pageNumberField.absY(), 30 + page.y + page.pageNumberField.y) << key;
    }
}

// Mouse notices reach the fields only while the radio has power.
TEST_F(KLN89Receiver, AClickReachesAFieldOnlyWhileTheRadioHasPower) {
    CNotingGPS& gps = startedGps();
    gps.setStatus(4);
    gps.command(15);
    CGPSPageField& field = gps.aptPage.identifierField;
    ASSERT_TRUE(field.isVisible());
    for (int powered : {0, 1}) {
        // No frame runs between the two rounds: an update without radio power would clear the APT
        // page, and the second click would have no field to hit.
        gps.setActive(powered);
        gps.delivered.clear();
        gps.cursorOn = 0;
        field.lastMouse = SMouseNotice{};
        SMouseNotice click;
        // Three pixels inside the field, given from the unit's corner through the page's own
        // offset.
        click.set(nullptr, kMouseClick, 0.0f, kButtonLeft, gps.aptPage.x + field.x + 3, gps.aptPage.y + field.y + 3, 1);
        gps.dispatchMouse(click);
        EXPECT_EQ(field.lastMouse.event == kMouseClick, powered == 1) << powered;
        EXPECT_EQ(gps.cursorOn, powered) << powered;
        EXPECT_EQ(gps.delivered.empty(), powered == 0) << powered;
    }
}

}  // namespace
