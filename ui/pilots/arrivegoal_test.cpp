/*
 * Steps the arrival goal through its phases on an ArrivalRig and checks the decision taken at each
 * one. Most cases set the phase directly instead of flying there, call update() once or twice, and
 * read back the phase, the sub-goal and the phase saved beneath it. Radio instructions come in
 * through hear() and timeouts through run(). Since update() returns early while a sub-goal runs,
 * tests that reuse one goal clear its sub-goals between cases.
 */
#include "ui/pilots/arrivegoal.h"

#include <gtest/gtest.h>

#include "core/base/testing/streamtext.h"
#include "ui/pilots/approachgoals.h"
#include "ui/pilots/pilotlanding.h"
#include "ui/pilots/taxigoals.h"
#include "ui/pilots/testing/arrival_rig.h"

using arrivaltesting::ArrivalRig;

namespace {

// The rig is declared first because the goal points into its flight info and must be destroyed
// before it.
class ArriveTest : public ::testing::Test {
protected:
    ArriveTest() { arrive_.init(&rig_.info); }
    ArrivalRig rig_;
    CPilotArrive arrive_;
};

// Distance is tested before height: 9.9 nm lands at once, while 10.1 nm at 20000 ft no longer has
// room to descend and so picks an approach. At 50 nm and 1500 ft there is distance to spare. At
// 250 nm not even 30000 ft starts a descent.
TEST_F(ArriveTest, CruiseStartsTheDescentByDistanceAndLandsStraightInsideTenMiles) {
    const struct {
        const char* name;
        double nm;
        double altitude;
        int phase;
    } cases[] = {
        {"9.9 nm lands at once", 9.9, 3000.0, CPilotArrive::kLand},
        {"high at 10.1 nm descends", 10.1, 20000.0, CPilotArrive::kChooseApproach},
        {"low at 50 nm cruises on", 50.0, 1500.0, CPilotArrive::kCruise},
        {"past 200 nm never descends", 250.0, 30000.0, CPilotArrive::kCruise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrive_.init(&rig_.info);
        rig_.placeAt(c.nm, 0.0, c.altitude);
        arrive_.update();
        EXPECT_EQ(arrive_.phase, c.phase);
        // Cruise just changes the phase; the sub-goal for it is created on the next update.
        EXPECT_EQ(arrive_.subgoal, nullptr);
        EXPECT_EQ(rig_.plane.control->speed, 200.0);
        // Cruise commands the altitude the aircraft already has, in the cases that leave cruise as
        // well.
        EXPECT_EQ(rig_.plane.control->altitude, c.altitude);
    }
}

// Each of the two conditions is dropped in turn. Only class 3 together with an approach frequency
// gives the instrument approach and clears `vfr`; either one missing gives the visual one.
TEST(ArriveChoice, ApproachIsInstrumentOnlyForLargerAircraftAtAnAirportWithApproachControl) {
    const struct {
        const char* name;
        int classification;
        bool approachControl;
        bool ifr;
    } cases[] = {
        {"class 3 with approach", 3, true, true},
        {"class 2 with approach", 2, true, false},
        {"class 3 without approach", 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, as an approach frequency added for one would still be there in
        // the next.
        ArrivalRig rig;
        if (c.approachControl) rig.addComm(CComm::kApproach, 124.5);
        rig.setClassification(c.classification);
        CPilotArrive arrive;
        arrive.init(&rig.info);
        arrive.phase = CPilotArrive::kChooseApproach;
        arrive.update();
        EXPECT_EQ(arrive.vfr, c.ifr ? 0 : 1);
        EXPECT_EQ(arrive.phase, c.ifr ? CPilotArrive::kIFRApproach : CPilotArrive::kVFRApproach);
        if (c.ifr)
            EXPECT_NE(dynamic_cast<CPilotIFRApproach*>(arrive.subgoal), nullptr);
        else
            EXPECT_NE(dynamic_cast<CPilotVFRApproach*>(arrive.subgoal), nullptr);
        ASSERT_EQ(arrive.count, 1);
        // Whichever approach was chosen, landing is the phase that follows it.
        EXPECT_EQ(arrive.savedPhases[0], CPilotArrive::kLand);
    }
}

TEST_F(ArriveTest, LandingGoalFollowsTheApproachKind) {
    for (int vfr : {1, 0}) {
        // Without this the landing started in the first pass would still be running, and update()
        // would return before reaching kLand.
        arrive_.clearSubgoals();
        arrive_.phase = CPilotArrive::kLand;
        arrive_.vfr = vfr;
        arrive_.update();
        if (vfr) {
            auto* land = dynamic_cast<CPilotVFRLand*>(arrive_.subgoal);
            ASSERT_NE(land, nullptr);
            EXPECT_EQ(land->patternAltitudeAGL, 1000.0f);
            EXPECT_EQ(land->leftPattern, 1);
        } else {
            EXPECT_NE(dynamic_cast<CPilotIFRLand*>(arrive_.subgoal), nullptr);
        }
        ASSERT_EQ(arrive_.count, 1);
        EXPECT_EQ(arrive_.savedPhases[0], CPilotArrive::kLanded);
    }
}

// Only the airborne aircraft that was not handed over tries again. The other two go on to ground
// and have the ground hold set, the second one despite still reading as airborne.
TEST_F(ArriveTest, AfterLandingInTheAirItApproachesAgainUnlessHandedToGround) {
    const struct {
        const char* name;
        bool onGround;
        int handed;
        int phase;
        int hold;
    } cases[] = {
        {"in the air", false, 0, CPilotArrive::kChooseApproach, 0},
        {"in the air, handed to ground", false, 1, CPilotArrive::kContactGround, 1},
        {"on the ground", true, 0, CPilotArrive::kContactGround, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig_.plane.onGround = c.onGround;
        // Reset so that a hold of 1 can only come from this case's update.
        rig_.plane.setGroundHold(0);
        arrive_.phase = CPilotArrive::kLanded;
        arrive_.handedToGround = c.handed;
        arrive_.update();
        EXPECT_EQ(arrive_.phase, c.phase);
        EXPECT_EQ(rig_.plane.groundHold, c.hold);
    }
}

// Both orders of "cgnd" and "txtp" leave handedToGround at 1, but the phase comes from whichever
// stands last. Tags the arrival does not know leave the phase as it was, even between ones it
// does.
TEST_F(ArriveTest, ListensEveryFrameAndTheLastMatchingEntryWins) {
    const struct {
        const char* name;
        std::initializer_list<const char*> tags;
        int phase;
        int handed;
    } cases[] = {
        {"ground then taxi", {"cgnd", "txtp"}, CPilotArrive::kTaxiToParking, 1},
        {"taxi then ground", {"txtp", "cgnd"}, CPilotArrive::kContactGround, 1},
        {"terminated", {"rogr", "trmd", "xxxx"}, CPilotArrive::kDone, 0},
        {"clearance", {"ccld"}, CPilotArrive::kDone, 0},
        {"nothing for the arrival", {"rogr"}, CPilotArrive::kWaitForReply, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrive_.init(&rig_.info);
        arrive_.phase = CPilotArrive::kWaitForReply;
        // A running sub-goal does not stop the listening.
        auto* taxi = new CPilotTaxiToParking;
        // The running taxi also keeps update() from acting on the new phase, so the value read
        // below is the one listen() set. Without it kContactGround would already have moved on to
        // the taxi.
        taxi->init(&rig_.info);
        arrive_.subgoal = taxi;
        rig_.hear(c.tags);
        arrive_.update();
        EXPECT_EQ(arrive_.phase, c.phase);
        EXPECT_EQ(arrive_.handedToGround, c.handed);
        // Seen by every goal of the tree and needing no answer, it leaves the queue.
        EXPECT_TRUE(rig_.radio.incomingQueue().isEmpty());
        // Removes the taxi goal before the next case initialises the arrival and assigns a new
        // one.
        arrive_.clearSubgoals();
    }
}

// The rig has neither facility here, so the first update clears the subscription and the second
// starts the taxi. Starting it also releases the aircraft's controls from the cruise holds.
TEST_F(ArriveTest, WithoutGroundOrMulticomItTaxisInWithoutASubscription) {
    arrive_.phase = CPilotArrive::kContactGround;
    arrive_.update();
    EXPECT_EQ(rig_.info.subscription, nullptr);
    EXPECT_EQ(arrive_.phase, CPilotArrive::kTaxiToParking);
    arrive_.update();
    EXPECT_TRUE(rig_.plane.control->released);
    EXPECT_NE(dynamic_cast<CPilotTaxiToParking*>(arrive_.subgoal), nullptr);
    ASSERT_EQ(arrive_.count, 1);
    EXPECT_EQ(arrive_.savedPhases[0], CPilotArrive::kDoneTaxiing);
}

// The reply limit is exclusive: 30 s pass without failure and one more update goes over it.
TEST_F(ArriveTest, GroundSilenceForThirtySecondsFailsTheArrival) {
    arrive_.phase = CPilotArrive::kWaitForReply;
    rig_.run(arrive_, 30);
    EXPECT_EQ(arrive_.status, CPilotGoal::kRunning);
    arrive_.update();
    EXPECT_EQ(arrive_.status, CPilotGoal::kFailed);
}

// The runway is released as soon as the aircraft has stopped, not after the wait. The wait then
// lasts just over 30 s, and kDone needs an update of its own to report success.
TEST_F(ArriveTest, AtTheParkingPlaceItStopsWaitsForTheHandoffAndFreesTheRunway) {
    rig_.site.runwayUser = &rig_.plane;
    arrive_.phase = CPilotArrive::kDoneTaxiing;
    arrive_.update();
    EXPECT_EQ(rig_.plane.control->speed, 0.0);
    EXPECT_EQ(arrive_.phase, CPilotArrive::kWaitForHandoff);
    EXPECT_EQ(rig_.site.runwayUser, nullptr);
    rig_.run(arrive_, 30);
    EXPECT_EQ(arrive_.phase, CPilotArrive::kWaitForHandoff);
    arrive_.update();
    EXPECT_EQ(arrive_.phase, CPilotArrive::kDone);
    arrive_.update();
    EXPECT_EQ(arrive_.status, CPilotGoal::kSucceeded);

    // Without a subscription there is no handoff to wait for.
    CPilotArrive alone;
    alone.init(&rig_.info);
    // Cleared after init() and before the update, because kDoneTaxiing looks at the subscription
    // at that moment to decide whether to wait.
    rig_.info.subscription = nullptr;
    alone.phase = CPilotArrive::kDoneTaxiing;
    alone.update();
    EXPECT_EQ(alone.phase, CPilotArrive::kDone);
}

TEST_F(ArriveTest, ItsFieldsComeBackFromTheStream) {
    // Both values are the opposite of the defaults, 0 and 1, so a field that was not read back
    // would be noticed.
    arrive_.handedToGround = 1;
    arrive_.vfr = 0;
    arrive_.phase = CPilotArrive::kWaitForHandoff;
    const std::string text = writeToText(arrive_);
    // Pins the text form itself: the tag, its label and then the value on a line of its own after
    // a tab.
    EXPECT_NE(text.find("<hndd> ---- handedToGround ----\n\t1\n"), std::string::npos);
    EXPECT_NE(text.find("<vfr_> ---- vfr ----\n\t0\n"), std::string::npos);
    CPilotArrive back;
    back.init(&rig_.info);
    // Read after init(), which would set handedToGround back to 0.
    readFromText(back, text);
    EXPECT_EQ(back.handedToGround, 1);
    EXPECT_EQ(back.vfr, 0);
}

}  // namespace

namespace {

// A phase without a word shows as "?", while phase 0 shows as "none". The number in front is the
// depth passed to describe().
TEST_F(ArriveTest, DescribeNamesItsPhasesAndTheRunningGoal) {
    const struct {
        int phase;
        const char* line;
    } cases[] = {
        {CPilotArrive::kVFRApproach, "(1: Arrive,VFR approach) "},
        {CPilotArrive::kContactGround, "(1: Arrive,contact ground) "},
        {CPilotArrive::kWaitForHandoff, "(1: Arrive,wait for handoff) "},
        {CPilotArrive::kChooseApproach, "(1: Arrive,?) "},
        {CPilotArrive::kCruise, "(1: Arrive,none) "},
    };
    for (const auto& c : cases) {
        arrive_.phase = c.phase;
        StringList lines;
        arrive_.describe(lines, 1);
        ASSERT_GE(lines.count(), 1u);
        EXPECT_STREQ(lines.at(1)->text(), c.line);
    }
    // startLanding() leaves the phase at kLand, so the arrival's line says "land" while the new
    // sub-goal adds a second line one level deeper. It is the VFR landing because `vfr` still has
    // its default of 1.
    arrive_.phase = CPilotArrive::kLand;
    arrive_.update();
    StringList lines;
    arrive_.describe(lines, 0);
    ASSERT_EQ(lines.count(), 2u);
    EXPECT_STREQ(lines.at(1)->text(), "(0: Arrive,land) ");
    EXPECT_STREQ(lines.at(2)->text(), "(1: VFR Land,none) ");
}

}  // namespace
