/*
 * Drives an AI pilot through a trip between two airports 60 nm apart and checks, frame by frame,
 * its phase, its running sub-goal and the flight data they share. A PilotWorld supplies the plane,
 * radio, sites and recorded events. Real sub-goals are swapped for scripted ones, so a leg ends at
 * once with a chosen status and the phase saved under it comes up. Later tests pass the pilot
 * through its text form and hand it to the vehicle, where prepare has to resolve the route before
 * preStepHook runs the pilot and deletes it once it has ended.
 */
#include "ui/pilots/aipilot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/math/simutil.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/flightplanpart.h"
#include "support/stringsb.h"
#include "ui/pilots/testing/pilot_testing.h"

namespace {

using pilottesting::CScriptedPilotGoal;
using pilottesting::fieldPoint;
using pilottesting::kFeetPerMile;
using pilottesting::PilotWorld;

constexpr double kFarEast = 30.0 * kFeetPerMile;  // 30 nm from both airports

// The list counts from 1, so the loop includes count() itself; an empty list gives an empty
// vector.
std::vector<std::string> linesOf(const StringList& list) {
    std::vector<std::string> lines;
    for (std::uint32_t i = 1; i <= list.count(); ++i) lines.emplace_back(list.at(i)->text());
    return lines;
}

class AIPilotTest : public ::testing::Test {
protected:
    // The running sub-goal is replaced by a scripted one that ends with the status next frame.
    static CScriptedPilotGoal& endSubgoalWith(CAIPilot& pilot, std::int32_t status) {
        // Deleting a null sub-goal does nothing, so this also serves a pilot that has none yet.
        // The saved phases stay untouched: the one pushed last is what the pilot resumes when the
        // scripted goal ends.
        delete pilot.subgoal;
        auto* goal = new CScriptedPilotGoal;
        goal->init(pilot.flightInfo);
        goal->nextStatus = status;
        // From here the goal belongs to the pilot, so the returned reference is for use before the
        // frame in which the goal ends.
        pilot.subgoal = goal;
        return *goal;
    }
    // A pilot that has started its engines and checked its radio: it decides next frame.
    std::unique_ptr<CAIPilot> decidingPilot() {
        // The first frame pushes the engine start with the radio check saved under it, the second
        // ends the scripted goal and brings up the radio check, and the third passes that check
        // and leaves the pilot in kPhaseDecide. The decision falls in the caller's next frame, so
        // the plane's position and mode must be set before that.
        auto pilot = world.routedPilot();
        world.frame(*pilot);
        endSubgoalWith(*pilot, CPilotGoal::kSucceeded);
        world.frame(*pilot);
        world.frame(*pilot);
        return pilot;
    }
    // Gives the plane a plan of user waypoints in the order named. The plan hangs on the shared
    // plane and not on a pilot, so a change made through one pilot is still there for the next
    // pilot of the same test.
    CFlightPlan& planOf(std::initializer_list<const char*> names) {
        CFlightPlan* plan = attachFlightPlan(world.plane);
        for (const char* name : names) {
            auto* w = new CFPUserWaypoint;
            w->userName = name;
            plan->waypoints.append(w);
        }
        // Waypoint indexes count from 1, so this makes the first name the current waypoint.
        plan->setCurrentIndex(1);
        return *plan;
    }

    PilotWorld world;
};

TEST_F(AIPilotTest, WithComOneItStartsTheEnginesChecksTheRadioAndDecides) {
    auto pilot = world.routedPilot();
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseStart);
    EXPECT_EQ(pilot->delayTimer, 60.0f);
    world.frame(*pilot);
    ASSERT_NE(dynamic_cast<CPilotStartEngines*>(pilot->subgoal), nullptr);
    EXPECT_EQ(pilot->subgoal->flightInfo, pilot->flightInfo);
    // Starting the engines pushes one entry: count rises from 0 to 1 and savedPhases[0] holds the
    // phase to resume, not the one that is running.
    EXPECT_EQ(pilot->count, 1);
    EXPECT_EQ(pilot->savedPhases[0], CAIPilot::kPhaseRadioCheck);
    endSubgoalWith(*pilot, CPilotGoal::kSucceeded);
    // The frame in which a sub-goal ends only restores the saved phase. The radio check itself
    // runs a frame later, which is why the steps below need one frame each.
    world.frame(*pilot);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseRadioCheck);
    EXPECT_EQ(pilot->subgoal, nullptr);
    world.frame(*pilot);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseDecide);
    world.frame(*pilot);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseDepart) << "on the ground at the departure airport";
    EXPECT_EQ(pilot->status, CPilotGoal::kRunning);
}

// Only the user's own aircraft is stopped by a radio that is off.
TEST_F(AIPilotTest, ARadioSwitchedOffEndsOnlyTheUsersPilot) {
    world.com1->setActive(0);
    // The user round has to come last: the gestalt is set on the shared plane and is not set back.
    for (bool user : {false, true}) {
        SCOPED_TRACE(user);
        if (user) world.plane.setGestalt(gestalt::user);
        auto pilot = world.routedPilot();
        pilot->phase = CAIPilot::kPhaseRadioCheck;
        world.frame(*pilot);
        // The phase moves on in both rounds, so only the status tells a stopped pilot from a
        // running one.
        EXPECT_EQ(pilot->phase, CAIPilot::kPhaseDecide);
        EXPECT_EQ(pilot->status, user ? CPilotGoal::kFailed : CPilotGoal::kRunning);
        // The event record spans both rounds. It must still be empty after the first, so the
        // single event belongs to the user's round.
        EXPECT_EQ(world.events.count("finl"), user ? 1 : 0);
    }
    EXPECT_EQ(world.events.texts().back(), "Please turn on COM radio 1 first.");
}

TEST_F(AIPilotTest, OnTheGroundTheNearerAirportDecides) {
    struct Case {
        const char* where;
        SPosition at;
        std::int32_t phase;
        bool departs;
    };
    // The departure field is at the origin and the destination 60 nm along the first axis. The
    // third point is therefore 1.9 nm beside the destination and about 60 nm from the departure,
    // where the pilot counts as arrived and starts its ground delay instead of a departure.
    const Case cases[] = {
        {"inside the departure box", fieldPoint(4500.0, 800.0), CAIPilot::kPhaseDepart, true},
        {"1.9 nm from the departure", fieldPoint(-1.9 * kFeetPerMile, 0.0), CAIPilot::kPhaseDepart, true},
        {"1.9 nm from the destination", fieldPoint(60.0 * kFeetPerMile, 1.9 * kFeetPerMile), CAIPilot::kPhaseDelay,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The rounds share one plane, so it is moved before the new pilot gets as far as its
        // decision.
        world.plane.setPosition(c.at);
        auto pilot = decidingPilot();
        world.frame(*pilot);
        EXPECT_EQ(pilot->phase, c.phase);
        EXPECT_EQ(dynamic_cast<CPilotDepart*>(pilot->subgoal) != nullptr, c.departs);
        if (c.departs) {
            EXPECT_EQ(pilot->flightInfo->currentSite, world.departureSite);
            EXPECT_EQ(pilot->savedPhases[pilot->count - 1], CAIPilot::kPhaseDecide) << "resumes the decision";
        } else {
            EXPECT_EQ(pilot->delayTimer, 60.0f);
        }
    }
}

TEST_F(AIPilotTest, FarFromBothAPhysicsAircraftIsToldOnceAndWaits) {
    world.plane.setPosition(fieldPoint(kFarEast, 0.0));
    world.plane.setPhysicsMode();
    auto pilot = decidingPilot();
    // The pilot stays in kPhaseDecide and so decides again in each of the five frames; the message
    // must still come only once. The altitude check below shows that a physics aircraft is not
    // lifted.
    for (int i = 0; i < 5; ++i) world.frame(*pilot);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseDecide);
    EXPECT_EQ(world.events.count("tooF"), 1);
    EXPECT_EQ(world.events.texts().back(), "Too far from any known runway");
    EXPECT_DOUBLE_EQ(world.plane.position().altitude, 0.0);
}

TEST_F(AIPilotTest, FarFromBothAnAnimatedAircraftIsLiftedAndHeadsForTheDestination) {
    world.plane.setPosition(fieldPoint(kFarEast, 0.0));
    auto pilot = decidingPilot();
    world.frame(*pilot);
    // The lift has to move both the reported position and the centre of gravity; if one stayed at
    // 0 the two would disagree about where the plane is.
    EXPECT_DOUBLE_EQ(world.plane.position().altitude, 2000.0);
    EXPECT_DOUBLE_EQ(world.plane.cgPosition().altitude, 2000.0);
    EXPECT_EQ(world.events.count("tooF"), 0);
    // The lift leaves the choice of leg to the next decision, which depends on being airborne, so
    // the test clears the ground flag by hand.
    world.plane.onGround = false;
    world.frame(*pilot);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseFlyTo);
    ASSERT_NE(dynamic_cast<CPilotFlyTo*>(pilot->subgoal), nullptr);
    EXPECT_EQ(pilot->subgoal->flightInfo, pilot->flightInfo);
    // Arrival is saved under the leg, so the end of the cruise leads straight to it and not back
    // to the decision.
    EXPECT_EQ(pilot->savedPhases[pilot->count - 1], CAIPilot::kPhaseArrive);
    world.frame(*pilot);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseFlyTo) << "the leg is not started twice";
}

// The lift that ends above the ceiling gives the pilot up; the program goes on.
TEST_F(AIPilotTest, ALiftAboveTheCeilingEndsThePilotNotTheProgram) {
    // The ceiling of 1500 is below the 2000 that the lift goes to, as the test above shows for the
    // same position.
    readFromText(world.plane, "<bgno>\n<CEIL>\n1500.0\n<endo>\n", "sveh");
    world.plane.setPosition(fieldPoint(kFarEast, 0.0));
    auto pilot = decidingPilot();
    testing::internal::CaptureStderr();
    world.frame(*pilot);
    world.frame(*pilot);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pilot->status, CPilotGoal::kFailed);
    EXPECT_NE(log.find("AI pilot of ZYL2 gives up: Logic Hole"), std::string::npos) << log;
}

TEST_F(AIPilotTest, WithoutComOneThePilotEndsWithALogLine) {
    readFromText(*world.com1, "<bgno>\n<uNum>\n2\n<endo>\n", "sveh");  // COM 2 only
    // Capturing begins before the pilot is built, so the line is caught whether it is logged while
    // the route is resolved or in the first frame.
    testing::internal::CaptureStderr();
    auto pilot = world.routedPilot();
    world.frame(*pilot);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pilot->flightInfo->comRadio, nullptr);
    EXPECT_EQ(pilot->status, CPilotGoal::kFailed);
    EXPECT_NE(log.find("Aircraft must have a Com Radio Operating"), std::string::npos) << log;
}

TEST_F(AIPilotTest, AFailedCruiseTurnsTheFlightAround) {
    CFlightPlan& plan = planOf({"XZVA", "ZLV", "XZKR"});
    for (std::int32_t ending : {CPilotGoal::kSucceeded, CPilotGoal::kFailed}) {
        SCOPED_TRACE(ending);
        auto pilot = world.routedPilot();
        pilot->phase = CAIPilot::kPhaseFlyTo;
        // Sets up by hand what starting the cruise would leave behind: kPhaseArrive saved with no
        // goal to resume. Whichever way the scripted cruise ends, that phase comes up next.
        pilot->pushSubgoal(CAIPilot::kPhaseArrive, nullptr);
        endSubgoalWith(*pilot, ending);
        world.frame(*pilot);
        EXPECT_EQ(pilot->phase, CAIPilot::kPhaseArrive);
        const bool turned = ending == CPilotGoal::kFailed;
        EXPECT_EQ(pilot->flightInfo->departureAirport, turned ? world.destination : world.departure);
        EXPECT_EQ(pilot->flightInfo->destinationSite, turned ? world.departureSite : world.destinationSite);
        // Turning swaps both ends of the route and makes the new departure, the world's
        // destination, the current site. Without a turn the current site is still the world's
        // departure.
        EXPECT_EQ(pilot->flightInfo->currentSite == world.destinationSite, turned);
        EXPECT_STREQ(plan.getFirstWaypoint()->getName().text(), turned ? "XZKR" : "XZVA");
        // Starting the arrival moves currentSite to the flight's own destination, which after a
        // turn is the airport the plane first left.
        world.frame(*pilot);
        ASSERT_NE(dynamic_cast<CPilotArrive*>(pilot->subgoal), nullptr);
        EXPECT_EQ(pilot->flightInfo->currentSite, pilot->flightInfo->destinationSite);
        EXPECT_EQ(static_cast<CPilotArrive*>(pilot->subgoal)->vfr, 1);
        // The failed round has reversed the shared plan; reversing it again restores the order for
        // any round that might follow.
        if (turned) plan.reverse();
    }
}

// After arriving it waits 60 s of frame time on the ground, then departs back.
TEST_F(AIPilotTest, TheGroundDelayRunsOnlyOnTheGroundThenTheFlightTurns) {
    CFlightPlan& plan = planOf({"XZVA", "ZLV", "XZKR"});
    // The third of three waypoints is current, as at the end of the outbound flight, so the index
    // check at the end can tell a reset from an unchanged value.
    plan.setCurrentIndex(3);
    auto pilot = world.routedPilot();
    pilot->phase = CAIPilot::kPhaseDelay;
    // The timer starts at 60: this frame leaves 30, the airborne frame takes nothing, the next
    // ground frame reaches 0 and still waits, and the last 0.5 brings it below 0 and starts the
    // departure.
    world.frame(*pilot, 30.0f);
    EXPECT_FLOAT_EQ(pilot->delayTimer, 30.0f);
    world.plane.onGround = false;
    world.frame(*pilot, 30.0f);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseDecide) << "airborne: decide again";
    EXPECT_FLOAT_EQ(pilot->delayTimer, 30.0f);
    world.plane.onGround = true;
    // The airborne frame sent the pilot to its decision, so the phase is put back by hand. The
    // timer keeps its 30 because only the phase is written.
    pilot->phase = CAIPilot::kPhaseDelay;
    world.frame(*pilot, 30.0f);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseDelay) << "exactly 0 is not below 0";
    world.frame(*pilot, 0.5f);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseDepart);
    ASSERT_NE(dynamic_cast<CPilotDepart*>(pilot->subgoal), nullptr);
    EXPECT_EQ(pilot->delayTimer, 60.0f);
    EXPECT_EQ(pilot->flightInfo->departureAirport, world.destination);
    EXPECT_EQ(pilot->flightInfo->currentSite, world.destinationSite);
    // The delay is saved under the departure, with the timer already back at 60 for its next use.
    EXPECT_EQ(pilot->savedPhases[pilot->count - 1], CAIPilot::kPhaseDelay);
    EXPECT_STREQ(plan.getFirstWaypoint()->getName().text(), "XZKR");
    EXPECT_EQ(plan.getCurrentIndex(), 2) << "the reversed plan's first waypoint passed";
}

TEST_F(AIPilotTest, DescribeNamesThePhaseAndTheCurrentSite) {
    struct Case {
        std::int32_t phase;
        bool withSite;
        const char* line;
    };
    // A site changes the wording as well as adding a name: "Fly to XZVA" against "Fly To". Phase
    // 16 has no word and gives "?", and neither it nor 1001 shows the site although one is set.
    const Case cases[] = {
        {10, true, "(0: CAIPilot,Depart from XZVA) "},  {10, false, "(0: CAIPilot,Depart) "},
        {11, true, "(0: CAIPilot,Fly to XZVA) "},       {11, false, "(0: CAIPilot,Fly To) "},
        {12, true, "(0: CAIPilot,Arrive at XZVA) "},    {12, false, "(0: CAIPilot,Arrive) "},
        {13, false, "(0: CAIPilot,Delay before departure 60.000000) "},
        {16, true, "(0: CAIPilot,?) "},                 {1001, true, "(0: CAIPilot,success) "},
    };
    for (const Case& c : cases) {
        auto pilot = world.routedPilot();
        pilot->phase = c.phase;
        pilot->flightInfo->currentSite = c.withSite ? world.departureSite : nullptr;
        StringList list;
        pilot->describe(list, 0);
        EXPECT_EQ(linesOf(list), std::vector<std::string>{c.line}) << c.phase;
    }
    auto pilot = world.routedPilot();
    pilot->phase = CAIPilot::kPhaseDepart;
    pilot->flightInfo->currentSite = world.departureSite;
    // Hangs a second goal below the scripted one to get three levels. The number in front of each
    // line is the depth, counted from the 0 passed to describe. No frame runs here, so the status
    // 0 is never acted on.
    endSubgoalWith(*pilot, 0).subgoal = new CScriptedPilotGoal;
    StringList list;
    pilot->describe(list, 0);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"(0: CAIPilot,Depart from XZVA) ", "(1: Scripted,none) ",
                                                       "(2: Scripted,none) "}));
}

class CollectedText : public CDebugTextTarget {
public:
    // Each line arrives with its line break after it.
    void appendText(const char* text) override {
        // Dropping the bare line breaks leaves one entry per line, so tests can compare whole
        // vectors.
        if (std::string(text) != "\n") lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

TEST_F(AIPilotTest, TheDumpNamesTheAircraftTheRouteThePlanAndTheGoals) {
    planOf({"XZVA", "ZLV", "XZKR"});
    auto pilot = world.routedPilot();
    // This phase has no word, hence the "?" in the last expected line.
    pilot->phase = CAIPilot::kPhaseDecide;
    CollectedText text;
    pilot->dump(text);
    EXPECT_EQ(text.lines,
              (std::vector<std::string>{"AI Pilot ZYL2 : XZVA to XZKR", "XZVA -> ZLV -> XZKR", "(0: CAIPilot,?) "}));
}

// ---- the stream form and the vehicle ----

TEST_F(AIPilotTest, APilotWithANestedTreeRoundTrips) {
    auto pilot = world.routedPilot();
    pilot->phase = CAIPilot::kPhaseDepart;
    pilot->delayTimer = 12.5f;
    // Builds a tree with both kinds of child: the pilot saves a phase without a goal, while the
    // scripted goal saves phase 3 together with a goal and also has a running sub-goal.
    pilot->pushSubgoal(CAIPilot::kPhaseDecide, nullptr);
    CScriptedPilotGoal& depart = endSubgoalWith(*pilot, 0);
    depart.updates = 4;
    depart.pushSubgoal(3, new CScriptedPilotGoal);
    depart.subgoal = new CScriptedPilotGoal;
    const std::string text = writeToText(*pilot);
    EXPECT_NE(text.find("<strt> ---- leave XZVA ----\n\tXZVA\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<end_> ---- goto XZKR ----\n\tXZKR\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<dlyT> ---- delayTimer ----\n\t12.5\n"), std::string::npos) << text;

    CAIPilot* back = world.describedPilot(text);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->originKey.text(), "XZVA");
    EXPECT_STREQ(back->destinationKey.text(), "XZKR");
    EXPECT_EQ(back->flightInfo->vehicle, &world.plane);
    // Reading fills in only the two airport keys; the pointers to airports, sites and radio stay
    // null until prepare looks them up.
    EXPECT_EQ(back->flightInfo->departureAirport, nullptr) << "the route waits for prepare";
    world.plane.aiPilotPart()->prepare();
    EXPECT_EQ(back->flightInfo->departureAirport, world.departure);
    EXPECT_EQ(back->flightInfo->destinationSite, world.destinationSite);
    EXPECT_EQ(back->flightInfo->currentSite, world.departureSite);
    EXPECT_EQ(back->flightInfo->comRadio, world.com1.get());
    // Compared after prepare on purpose: resolving the route must not change what is written.
    EXPECT_EQ(writeToText(*back), text);
    auto* readDepart = dynamic_cast<CScriptedPilotGoal*>(back->subgoal);
    ASSERT_NE(readDepart, nullptr);
    EXPECT_EQ(readDepart->updates, 4);
    // Saved goals need the shared flightInfo as much as running ones, since they fly with it once
    // they are resumed.
    EXPECT_EQ(readDepart->savedGoals[0]->flightInfo, back->flightInfo);
}

// A saved pilot whose tree names a goal nothing can make starts its trip again instead of
// steering on a lost goal.
TEST_F(AIPilotTest, APilotWhoseTreeLostAGoalStartsAgain) {
    // The text describes a pilot in phase 11, flying to its destination, with phase 12, the
    // arrival, saved and a running goal of the unknown kind "qqqq". That goal has a body of its
    // own, which the reader must get past to reach the pilot's closing tags.
    CAIPilot* pilot = world.describedPilot(
        "<bgno>\n<strt>\nXZVA\n<end_>\nXZKR\n<cont>\n1\n<subs>\n12\nnull\n<phas>\n11\n<subg>\nqqqq\n"
        "<bgno>\n<phas>\n4\n<endo>\n<stts>\n0\n<endo>\n");
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseStart);
    EXPECT_EQ(pilot->count, 0);
    EXPECT_EQ(pilot->subgoal, nullptr);
    EXPECT_STREQ(pilot->destinationKey.text(), "XZKR") << "the route is kept";
    world.plane.aiPilotPart()->prepare();
    // One vehicle step is enough to show the restart: the pilot begins with the engines, as a new
    // one does.
    world.plane.preStepHook();
    ASSERT_NE(world.plane.aiPilotPart(), nullptr);
    EXPECT_NE(dynamic_cast<CPilotStartEngines*>(pilot->subgoal), nullptr);
}

// An airport key is an identifier: what follows anything else in it is cut off, so the key
// is written back as it was read.
TEST_F(AIPilotTest, AnAirportKeyFromAStreamKeepsOnlyItsIdentifier) {
    // Letters, digits, hyphen and underscore are kept; "#", a blank or a quote ends the key. A
    // leading quote therefore leaves nothing, and 20 letters are cut to the first 15.
    const std::pair<const char*, const char*> cases[] = {
        {"XZVA", "XZVA"}, {"XZ#VA", "XZ"}, {"K-1_a b", "K-1_a"}, {"\"XZVA\"", ""},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"}};
    for (const auto& [written, kept] : cases) {
        CAIPilot pilot;
        readFromText(pilot, std::string("<bgno>\n<strt>\n") + written + "\n<endo>\n");
        EXPECT_STREQ(pilot.originKey.text(), kept) << written;
    }
}

TEST_F(AIPilotTest, PreparingTheVehicleResolvesItsPilotsRoute) {
    CAIPilot* pilot = world.describedPilot();
    ASSERT_NE(pilot, nullptr);
    // Goes through the vehicle's own Prepare instead of calling the pilot part directly, so it
    // also covers the order in which the vehicle prepares its parts.
    world.plane.Prepare();
    EXPECT_EQ(pilot->flightInfo->departureAirport, world.departure);
    EXPECT_EQ(pilot->flightInfo->destinationAirport, world.destination);
    EXPECT_EQ(pilot->flightInfo->comRadio, world.com1.get()) << "the radios are listed by then";
}

TEST_F(AIPilotTest, ASiteIsHeldOncePerPilotAndGivenBackWithIt) {
    const std::int32_t before = world.departureSite->aiReferences;
    {
        auto pilot = world.routedPilot();
        EXPECT_EQ(world.departureSite->aiReferences, before + 1);
        // A second resolve must release the old reference as it takes the new one; otherwise the
        // count would stand at before + 2 and the site would stay held after the pilot is gone.
        pilot->resolveRoute();
        EXPECT_EQ(world.departureSite->aiReferences, before + 1) << "resolving again swaps the reference";
        EXPECT_EQ(world.departure->refCount, 3) << "the world's, the site's and the flight's";
    }
    EXPECT_EQ(world.departureSite->aiReferences, before);
    EXPECT_EQ(world.departure->refCount, 2);
}

TEST_F(AIPilotTest, AnUnknownAirportKeyEndsThePilotWithALogLine) {
    CAIPilot* pilot = world.describedPilot("<bgno>\n<strt>\nXXXX\n<end_>\nXZKR\n<endo>\n");
    ASSERT_NE(pilot, nullptr);
    testing::internal::CaptureStderr();
    world.plane.aiPilotPart()->prepare();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("gives up"), std::string::npos) << log;
    // The failed pilot survives prepare and is deleted only in this step, so the local pointer
    // must not be used after it.
    world.plane.preStepHook();
    EXPECT_EQ(world.plane.aiPilotPart(), nullptr) << "the vehicle deleted the pilot";
}

// The vehicle runs its pilot once a frame before the sub-steps and drops it once it has ended.
TEST_F(AIPilotTest, TheVehicleDeletesItsPilotOnceItHasEnded) {
    for (std::int32_t ending : {CPilotGoal::kSucceeded, CPilotGoal::kFailed}) {
        CAIPilot* pilot = world.describedPilot();
        ASSERT_NE(pilot, nullptr);
        world.plane.aiPilotPart()->prepare();
        world.plane.preStepHook();
        ASSERT_NE(world.plane.aiPilotPart(), nullptr) << "the pilot runs on";
        ASSERT_NE(dynamic_cast<CPilotStartEngines*>(pilot->subgoal), nullptr);
        // Phase, sub-goals and status are set together so that the pilot looks fully ended; a
        // leftover engine start would still count as work in progress.
        pilot->phase = ending == CPilotGoal::kSucceeded ? CPilotGoal::kPhaseSuccess : CPilotGoal::kPhaseFail;
        pilot->clearSubgoals();
        pilot->status = ending;
        // This call deletes the pilot, so the second round has to describe a new one.
        world.plane.preStepHook();
        EXPECT_EQ(world.plane.aiPilotPart(), nullptr) << ending;
    }
}

TEST_F(AIPilotTest, TheVehiclesDebugDisplayDumpsThePilotForItsTag) {
    world.describedPilot();
    world.plane.aiPilotPart()->prepare();
    // Another part's tag gives no pilot lines: an airplane answers it with its three R2A lines.
    CollectedText other;
    world.plane.partCommand(other, "engm", 0);
    ASSERT_EQ(other.lines.size(), 3u);
    EXPECT_EQ(other.lines.front(), "-- R2A (0) --");
    CollectedText text;
    world.plane.partCommand(text, "pilt", 0);
    ASSERT_FALSE(text.lines.empty());
    EXPECT_EQ(text.lines.front(), "AI Pilot ZYL2 : XZVA to XZKR");
}

}  // namespace
