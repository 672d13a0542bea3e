/*
 * Steers an autopilot panel along a flight plan of one leg and checks what reaches the panel and
 * its receiver. The fixture ties a test vehicle, panel, receiver and attached plan together; a
 * test adds a leg, places the aircraft, runs the steering step and then reads the course, heading
 * bug, holds, auxiliary path and tuned frequency. The steering object remembers the range, the
 * side of a line and the plan's change count between steps, so the order of positions and steps
 * within a test matters.
 */
#include "core/radio/legsteering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "core/navdb/flightplan.h"
#include "core/navdb/navaid.h"
#include "core/navdb/segment.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "core/radio/testing/radio_testing.h"
#include "core/sim/flightplanpart.h"

namespace {

// A panel whose selector, course and holds the test reads and sets directly.
class CLegTestPanel : public CAutopilotPanel {
public:
    std::int32_t fcsSwitchPosition() const override { return selector; }
    double selectedCourse() const override { return course; }
    void setSelectedCourse(double degrees) override {
        course = degrees;
        // Counts calls, not changes, so a test can tell a step that set the same course again from
        // one that set nothing.
        ++courseSets;
    }
    // Passes the value on to the base class, which keeps the bug that headingBug() returns; the
    // override only adds the count.
    void setHeadingBug(std::int32_t v) override {
        CAutopilotPanel::setHeadingBug(v);
        ++bugSets;
    }
    void setHeadingHold(std::int32_t v) override { headingHold_ = v; }
    void setNavHold(std::int32_t v) override { navHold_ = v; }
    CRadio* navSourceRadio() const override { return radio; }
    double indicatedAltitude() const override { return altitude; }

    std::int32_t selector = 0;
    double course = 0.0;
    int courseSets = 0;
    int bugSets = 0;
    CRadio* radio = nullptr;
    // Lies below the 5000 of the altitude leg, so that leg starts short of its end.
    double altitude = 3000.0;
};

// A receiver that has a station tuned.
class CLegStationRadio : public CTestRadio {
public:
    // Keeps the bare pointer without taking a reference. The fixture's radio outlives a test's
    // locals, so a test that tunes a local station must tune nullptr before it returns.
    void tune(CBasicNavaid* station) { tunedStation_ = station; }
};

// Puts the frequency into the raw record bytes from which a navaid waypoint supplies it. The
// shifts fix the byte order, lowest byte first at 59, whatever the order of the host.
void writeRecordMHz(unsigned char* record, double mhz) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &mhz, sizeof bits);
    for (int i = 0; i < 8; ++i) record[59 + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The points share one longitude and height, so moving between them is due north or south.
// Positions take arc seconds: 47 degrees is passed as 169,200.
SPosition legPoint(double degrees) { return makePosition(degrees * 3600.0, 8.0 * 3600.0, 3000.0); }

class LegSteering : public ::testing::Test {
protected:
    void SetUp() override {
        panel.setOwner(&vehicle);
        panel.setActive(1);
        panel.radio = &radio;
        radio.setRange(108.0, 118.0);
        radio.setActiveFrequency(CFreq(113.0));
        // Cleared after the setup tuning, so that a later count of zero means the leg left the
        // receiver alone.
        radio.applied = 0;
        // South of the leg's start and 0.2 degree short of its fix at 47 N.
        vehicle.setPosition(legPoint(46.8));
        plan = attachFlightPlan(vehicle);
    }
    // The plan's only waypoint, current, with a leg northward from 46.9 N to 47 N.
    CFPWaypoint& leg(std::int32_t pathType, std::int32_t terminator, CFPWaypoint* w = new CFPUserWaypoint) {
        w->position = legPoint(47.0);
        w->routeData.pathType = pathType;
        w->routeData.terminator = terminator;
        w->routeData.setLegSegment(new CSegment(legPoint(46.9), legPoint(47.0)));
        plan->waypoints.append(w);
        // Waypoint indexes count from one, so 1 selects the waypoint just appended.
        plan->setCurrentIndex(1);
        return *w;
    }
    CFPWaypoint& navaidLeg(std::int32_t pathType, std::int32_t terminator, double mhz) {
        auto* w = new CFPNavaidWaypoint;
        writeRecordMHz(w->record, mhz);
        return leg(pathType, terminator, w);
    }
    CAutoNav& nav() { return *panel.autoNav(); }

    CTestApVehicle vehicle;
    CLegTestPanel panel;
    CLegStationRadio radio;
    CFlightPlan* plan = nullptr;
};

TEST_F(LegSteering, OnlyTheAuxiliarySelectorPositionFliesThePlan) {
    // A leg with both a course and a frequency would change the panel and the receiver, so the
    // zeros below come from the selector and not from an idle leg.
    CFPWaypoint& w = navaidLeg(2, 1, 110.3);
    w.routeData.courseRadial = 10.0f;
    for (std::int32_t selector : {1, 2, 3, 4, -1, -2}) {
        panel.selector = selector;
        EXPECT_EQ(nav().legStep(), -1) << selector;
    }
    EXPECT_EQ(panel.courseSets + panel.bugSets + radio.applied, 0);
    EXPECT_EQ(panel.navHold(), 0);
    EXPECT_EQ(panel.auxiliaryLateralPath(), nullptr);

    // The same leg and panel now act, with nothing changed but the selector.
    panel.selector = 0;
    nav().legStep();
    EXPECT_EQ(panel.navHold(), 1);
    EXPECT_EQ(panel.course, 10.0);
}

// Which legs set anything: heading legs engage heading hold, course legs NAV hold; the dashes
// of the table and the legs the panel cannot fly leave the panel alone.
TEST_F(LegSteering, EachPathAndTerminatorRunsItsStepOrNone) {
    struct Case {
        std::int32_t path, end;
        std::int32_t headingHold, navHold;
    } cases[] = {
        {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 3, 1, 0}, {1, 6, 1, 0}, {2, 0, 0, 0}, {2, 1, 1, 1}, {2, 4, 1, 1},
        {3, 0, 0, 0}, {3, 1, 0, 0}, {3, 5, 1, 1}, {3, 6, 1, 1}, {4, 1, 0, 0}, {5, 3, 0, 0}, {6, 1, 0, 0},
        {7, 2, 0, 0}, {8, 0, 1, 1}, {0, 4, 1, 1}, {9, 1, 1, 1},
    };
    for (const Case& c : cases) {
        plan->clear();
        // A new panel and a cleared plan for each row: holds left by an earlier row, or a plan
        // already seen by an 8/0 leg, would otherwise decide the result. This panel has no radio
        // set, so the rows also run without a receiver.
        CLegTestPanel fresh;
        fresh.setOwner(&vehicle);
        // Differs from the radial of 20 below, so a course leg meets a course it still has to
        // select.
        fresh.course = 0.0;
        CFPWaypoint& w = leg(c.path, c.end);
        w.routeData.legHeading = 200.0f;
        w.routeData.courseRadial = 20.0f;
        fresh.autoNav()->legStep();
        EXPECT_EQ(fresh.headingHold(), c.headingHold) << c.path << "/" << c.end;
        EXPECT_EQ(fresh.navHold(), c.navHold) << c.path << "/" << c.end;
    }
}

TEST_F(LegSteering, TheLegHeadingSetsTheBugTruncatedTowardZero) {
    struct Case {
        float heading;
        std::int32_t bug;
    } cases[] = {{359.7f, 359}, {0.9f, 0}, {181.5f, 181}};
    CFPWaypoint& w = leg(1, 3);
    for (const Case& c : cases) {
        // No row expects 90, so a step that left the bug alone would fail. The plan does not
        // change between rows, which also shows that a heading leg acts on every step.
        panel.setHeadingBug(90);
        w.routeData.legHeading = c.heading;
        nav().legStep();
        EXPECT_EQ(panel.headingBug(), c.bug) << c.heading;
        EXPECT_EQ(panel.headingHold(), 1);
    }
}

TEST_F(LegSteering, ACourseLegOnTheSelectedCourseStillRenewsThePathHoldAndRadio) {
    CFPWaypoint& w = navaidLeg(2, 3, 110.3);
    w.routeData.courseRadial = 45.7f;
    // Copied from the float field, because 45.7f widened to double is not equal to the literal
    // 45.7 and the leg would then see a new course.
    panel.course = w.routeData.courseRadial;
    panel.setHeadingBug(300);
    // Read after the bug was set to 300, so only calls made by the step can raise the count.
    const int bugSetsBefore = panel.bugSets;

    nav().legStep();
    EXPECT_EQ(panel.courseSets, 0);
    EXPECT_EQ(panel.bugSets, bugSetsBefore);
    ASSERT_NE(panel.auxiliaryLateralPath(), nullptr);
    EXPECT_NE(panel.auxiliaryLateralPath(), w.routeData.legSegment);  // the panel's own copy
    // The radial of 45.7 is cut to whole degrees, not rounded to 46.
    EXPECT_EQ(panel.auxiliaryLateralPath()->userWord, 45);
    EXPECT_DOUBLE_EQ(panel.auxiliaryLateralPath()->frequency, 110.3);
    EXPECT_EQ(panel.navHold(), 1);
    EXPECT_EQ(radio.activeCopy(), CFreq(110.3));

    // The pilot drops NAV: the next frame takes it back and renews the path.
    panel.setNavHold(0);
    panel.setAuxiliaryLateralPath(nullptr);
    nav().legStep();
    EXPECT_EQ(panel.navHold(), 1);
    EXPECT_NE(panel.auxiliaryLateralPath(), nullptr);
}

TEST_F(LegSteering, ACourseLegFromAWaypointWithoutFrequencyLeavesTheReceiverTuned) {
    CFPWaypoint& w = leg(2, 1);
    w.routeData.courseRadial = 10.0f;
    // A leftover value that the step must overwrite: a user waypoint supplies no frequency, so the
    // segment ends with 0.0 and the receiver stays on 113.0.
    w.routeData.legSegment->frequency = 112.0;
    nav().legStep();
    EXPECT_EQ(w.routeData.legSegment->frequency, 0.0);
    EXPECT_EQ(radio.applied, 0);
    EXPECT_EQ(radio.activeCopy(), CFreq(113.0));
    EXPECT_EQ(panel.navHold(), 1);
}

TEST_F(LegSteering, AFixToLegActsOncePerPlanChange) {
    CFPWaypoint& w = leg(8, 0);
    // A plan that has never changed still counts as new at the first look.
    plan->changeCount = 0;
    // Northward: 360 true, 349.5 magnetic with 10.5 east.
    vehicle.setMagneticVariation(10.5);
    nav().legStep();
    EXPECT_EQ(panel.headingBug(), 349);
    EXPECT_EQ(panel.navHold(), 1);
    ASSERT_NE(panel.auxiliaryLateralPath(), nullptr);

    // Undoes by hand all that the first step set. With the change count unmoved, the second step
    // must leave these values as they are, so a pilot's own settings survive on such a leg.
    panel.setNavHold(0);
    panel.setHeadingBug(10);
    panel.setAuxiliaryLateralPath(nullptr);
    nav().legStep();
    EXPECT_EQ(panel.navHold(), 0);
    EXPECT_EQ(panel.headingBug(), 10);
    EXPECT_EQ(panel.auxiliaryLateralPath(), nullptr);

    plan->notifyChanged();
    nav().legStep();
    EXPECT_EQ(panel.navHold(), 1);
    EXPECT_EQ(panel.auxiliaryLateralPath()->polar.heading, w.routeData.legSegment->polar.heading);
}

TEST_F(LegSteering, TheFixIsReachedOnceTheAircraftMovesAwayFromIt) {
    leg(2, 1);
    EXPECT_EQ(nav().legStep(), 0);  // the first look only stores the range
    vehicle.setPosition(legPoint(46.95));
    EXPECT_EQ(nav().legStep(), 0);
    vehicle.setPosition(legPoint(46.99));
    EXPECT_EQ(nav().legStep(), 0);
    // The distances to the fix run 0.2, 0.05, 0.01 and then 0.05 degree again on the far side. The
    // first growth, from 0.01 to 0.05, ends the leg.
    vehicle.setPosition(legPoint(47.05));
    EXPECT_EQ(nav().legStep(), 1);
}

TEST_F(LegSteering, AltitudeAndDistanceEndsCompareAsTheyStand) {
    CNavaid station;
    station.type = 4;
    station.position = legPoint(47.0);
    radio.tune(&station);
    CFPWaypoint& w = leg(1, 4);
    w.routeData.terminationAltitude = 5000.0f;
    EXPECT_EQ(nav().legStep(), 1);  // still climbing to it
    // The step gives 1 while 3000 is below the termination altitude of 5000, and 0 at 5200.
    panel.altitude = 5200.0;
    EXPECT_EQ(nav().legStep(), 0);

    // 0.2 degree of latitude is 72,912 ft.
    w.routeData.terminator = 5;
    w.routeData.terminationDistance = 80000.0f;
    EXPECT_EQ(nav().legStep(), 1);
    // The aircraft is 12 nm from the station, 12 * 6076 = 72,912 ft: inside the 80,000 of the step
    // before, beyond the 60,000 of this one.
    w.routeData.terminationDistance = 60000.0f;
    EXPECT_EQ(nav().legStep(), 0);
    EXPECT_NEAR(nav().stationDistance(), 72912.0, 300.0);

    station.type = 1;  // no distance from a VOR without DME
    EXPECT_EQ(nav().stationDistance(), 0.0);
    // The station is a local and dies before the fixture's radio does.
    radio.tune(nullptr);
}

TEST_F(LegSteering, AHeadingLegEndsWhenItsTerminationLineIsCrossed) {
    CFPWaypoint& w = leg(1, 6);
    // An east-west line through 47 N.
    w.routeData.setNextLegSegment(new CSegment(makePosition(47.0 * 3600.0, 7.9 * 3600.0, 3000.0), legPoint(47.0)));
    EXPECT_EQ(nav().legStep(), 0);
    vehicle.setPosition(legPoint(46.9));
    EXPECT_EQ(nav().legStep(), 0);
    // The aircraft was south of the line at 46.8 and 46.9 and is now north of it. The change of
    // side ends the leg, not the distance.
    vehicle.setPosition(legPoint(47.15));
    EXPECT_EQ(nav().legStep(), 1);
}

TEST_F(LegSteering, ACopiedPanelKeepsWhatItHasSeenOfThePlan) {
    leg(8, 0);
    nav().legStep();
    std::unique_ptr<CAutopilotPanel> copy(panel.clone());
    ASSERT_NE(copy->autoNav(), nullptr);
    // The copy must steer itself: a pointer left on the original would send the copy's settings to
    // the wrong panel.
    EXPECT_EQ(copy->autoNav()->panel(), copy.get());
    // With the count carried over, an 8/0 leg that has already acted does not act again in the
    // copy.
    EXPECT_EQ(copy->autoNav()->planChangeCount(), plan->changeCount);
}

TEST_F(LegSteering, ThePanelsFrameFliesTheLegFirst) {
    CFPWaypoint& w = leg(2, 3);
    w.routeData.courseRadial = 75.0f;
    float elapsed = 0.05f;
    // The test never runs the steering step itself, so the course and hold below can only come
    // from the panel's own frame.
    panel.poll(elapsed);
    EXPECT_EQ(panel.course, 75.0);
    EXPECT_EQ(panel.navHold(), 1);
}

}  // namespace
