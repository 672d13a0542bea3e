/*
 * Exercises the goal base class and its free helpers, mostly through a scripted goal whose phase,
 * update count and next status the tests set by hand. The stack and update tests build a parent
 * with saved pairs and a sub-goal, take one step or pop, and look at what the parent resumes. The
 * stream tests write goals to text and read them back, or read hand-written text with tags that
 * cannot be made or too many pairs. A reading goal needs its flight info set before the read,
 * because it passes that pointer on to the goals it reads.
 */
#include "ui/pilots/pilotgoal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/navdb/segment.h"
#include "support/stringsb.h"
#include "support/testing/fatal_testing.h"
#include "ui/pilots/testing/pilot_testing.h"

namespace {

using pilottesting::CScriptedPilotGoal;

std::vector<std::string> describedLines(const CPilotGoal& goal) {
    StringList list;
    goal.describe(list, 0);
    std::vector<std::string> lines;
    // The list counts from 1, so the last valid index is count() itself.
    for (std::uint32_t i = 1; i <= list.count(); ++i) lines.emplace_back(list.at(i)->text());
    return lines;
}

// The written text without the indentation of nested objects.
std::string flatText(CStreamableObject& object) {
    std::string text = writeToText(object);
    std::erase(text, '\t');
    return text;
}

// Returns a goal the caller owns; the tests hand it to a parent as saved or running goal, and the
// parent then deletes it.
CScriptedPilotGoal* scripted(std::int32_t phase, std::int32_t updates = 0) {
    auto* goal = new CScriptedPilotGoal;
    // Has to come before the assignments, since init clears the phase.
    goal->init(nullptr);
    goal->phase = phase;
    goal->updates = updates;
    return goal;
}

// The array has 20 slots, yet a push stops at the 20th pair, so 19 is the deepest stack that
// pushing can build. The refused push must leave the count as it was.
TEST(PilotGoalStack, NineteenPushesPassAndTheTwentiethStops) {
    CPilotGoal goal;
    // Odd steps save a goal and even ones null. The top pair is therefore (118, null) and the one
    // below it (117, goal with phase 17), which the two pops check in that order.
    for (int i = 0; i < 19; ++i) goal.pushSubgoal(100 + i, i % 2 ? scripted(i) : nullptr);
    EXPECT_EQ(goal.count, 19);
    EXPECT_FATAL(goal.pushSubgoal(7, nullptr), "Push: Pilot Goal stack overflow");
    EXPECT_EQ(goal.count, 19);
    std::int32_t phase = 0;
    CPilotGoal* popped = nullptr;
    goal.popSubgoal(phase, popped);
    EXPECT_EQ(phase, 118);
    EXPECT_EQ(popped, nullptr);
    goal.popSubgoal(phase, popped);
    EXPECT_EQ(phase, 117);
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(static_cast<CScriptedPilotGoal*>(popped)->updates, 0);
    EXPECT_EQ(popped->phase, 17);
    // A popped goal no longer belongs to the stack, so the test deletes it; the 17 pairs left go
    // with the parent.
    delete popped;
}

TEST(PilotGoalStack, PoppingAnEmptyStackStops) {
    CPilotGoal goal;
    std::int32_t phase = 5;
    CPilotGoal* popped = nullptr;
    EXPECT_FATAL(goal.popSubgoal(phase, popped), "Pop: Pilot Goal stack empty");
}

TEST(PilotGoalStack, ClearingDeletesTheStackAndTheSubgoalButKeepsPhaseAndStatus) {
    CPilotGoal goal;
    goal.pushSubgoal(3, scripted(1));
    goal.pushSubgoal(4, scripted(2));
    goal.subgoal = scripted(5);
    // Phase and status get values other than their defaults, so that a reset by mistake would
    // show.
    goal.phase = 9;
    goal.status = 2;
    goal.clearSubgoals();
    EXPECT_EQ(goal.count, 0);
    EXPECT_EQ(goal.subgoal, nullptr);
    EXPECT_EQ(goal.phase, 9);
    EXPECT_EQ(goal.status, 2);
}

// The base step: an ended sub-goal is deleted and the saved pair resumes; a running one stays.
TEST(PilotGoalUpdate, AnEndedSubgoalResumesTheSavedPhaseAndGoal) {
    struct Case {
        std::int32_t subgoalStatus;
        std::int32_t phaseAfter;
        bool resumedSaved;
    };
    // Success and failure of a sub-goal are treated alike: both pop (12, saved) over phase 40 and
    // empty the stack. A sub-goal that still runs leaves phase 40 and the one saved pair alone.
    const Case cases[] = {{CPilotGoal::kRunning, 40, false}, {CPilotGoal::kSucceeded, 12, true},
                          {CPilotGoal::kFailed, 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subgoalStatus);
        CPilotGoal goal;
        CScriptedPilotGoal* saved = scripted(77);
        goal.pushSubgoal(12, saved);
        goal.phase = 40;
        CScriptedPilotGoal* running = scripted(0);
        running->nextStatus = c.subgoalStatus;
        goal.subgoal = running;
        goal.update();
        EXPECT_EQ(goal.phase, c.phaseAfter);
        // When the sub-goal has ended, update has deleted it, so from here on the test compares
        // with the saved goal and no longer touches the running one.
        EXPECT_EQ(goal.subgoal == saved, c.resumedSaved);
        EXPECT_EQ(goal.count, c.resumedSaved ? 0 : 1);
        EXPECT_EQ(goal.status, CPilotGoal::kRunning) << "the parent goes on";
    }
}

TEST(PilotGoalUpdate, TheSharedSuccessAndFailPhasesSetTheStatus) {
    // Phases 1001 and 1002 map to status 1 and 2. The transmit phase 1000 and a phase of a class's
    // own, such as 15, leave the goal running.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {1000, 0}, {1001, 1}, {1002, 2}, {15, 0}};
    for (const auto& [phase, status] : cases) {
        CPilotGoal goal;
        goal.phase = phase;
        goal.update();
        EXPECT_EQ(goal.status, status) << phase;
    }
}

TEST(PilotGoalDescribe, EachGoalOfTheChainGivesOneLineWithItsDepthAndPhaseWord) {
    // The base has words for three phases; 1000 gets "?" like any phase it does not know.
    const std::pair<std::int32_t, const char*> words[] = {{0, "none"}, {1001, "success"}, {1002, "fail"},
                                                          {1000, "?"}, {7, "?"}};
    for (const auto& [phase, word] : words) {
        CScriptedPilotGoal goal;
        goal.phase = phase;
        EXPECT_EQ(describedLines(goal), std::vector<std::string>{std::string("(0: Scripted,") + word + ") "});
    }
    CScriptedPilotGoal top;
    top.phase = 1001;
    top.pushSubgoal(3, scripted(1002));  // suspended goals are not described
    top.subgoal = scripted(0);
    // Makes a chain of three goals, so depths 0, 1 and 2 appear with the words of phases 1001, 0
    // and 1002.
    top.subgoal->subgoal = scripted(1002);
    EXPECT_EQ(describedLines(top),
              (std::vector<std::string>{"(0: Scripted,success) ", "(1: Scripted,none) ", "(2: Scripted,fail) "}));
}

// ---- the stream form ----

class PilotGoalStream : public ::testing::Test {
protected:
    // Nested goals stand in the stream as tags, so a registry must be there to make them. Both
    // members outlive the goals local to a test body, which keep a pointer to the flight info.
    pilottesting::ScopedPilotRegistry registry_;
    CFlightInfo info_;
};

TEST_F(PilotGoalStream, AnEmptyGoalWritesOnlyItsPhaseAndStatus) {
    CScriptedPilotGoal goal;
    goal.phase = 33;
    goal.status = 1;
    const std::string text = flatText(goal);
    EXPECT_NE(text.find("<phas> --phase \n33"), std::string::npos) << text;
    EXPECT_NE(text.find("<stts> --status \n1"), std::string::npos) << text;
    // Count, saved pairs and sub-goal are left out when there are none, so a reader must take
    // their absence as empty.
    for (const char* absent : {"<cont>", "<subs>", "<subg>"}) EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_F(PilotGoalStream, ANestedTreeRoundTripsWithItsStacksAndFlightInfo) {
    CScriptedPilotGoal tree;
    tree.init(&info_);
    tree.phase = 21;
    // Covers both kinds of saved pair, one with null and one with a goal, and gives the running
    // sub-goal a stack and a sub-goal of its own.
    tree.pushSubgoal(4, nullptr);
    tree.pushSubgoal(5, scripted(66, 3));
    CScriptedPilotGoal* middle = scripted(8, 9);
    middle->pushSubgoal(1001, scripted(2, 4));
    middle->subgoal = scripted(1002, 5);
    tree.subgoal = middle;
    const std::string flat = flatText(tree);
    // The count comes before the pairs, and each pair is its phase followed by either "null" or
    // the goal's tag and object.
    EXPECT_NE(flat.find("<cont>  -- stack item count\n2\n<subs>  -- subgoals\n4\nnull\n5\nscpg\n"),
              std::string::npos)
        << flat;
    EXPECT_NE(flat.find("<subg> - subgoal Scripted \nscpg\n"), std::string::npos);
    const std::string text = writeToText(tree);

    CScriptedPilotGoal back;
    back.init(&info_);
    readFromText(back, text);
    // Writing the copy again compares the streamed fields of the whole tree at once. The flight
    // info has no stream form, so the checks below look at that pointer in each restored goal.
    EXPECT_EQ(writeToText(back), text);
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back.savedPhases[0], 4);
    EXPECT_EQ(back.savedGoals[0], nullptr);
    ASSERT_NE(back.savedGoals[1], nullptr);
    EXPECT_EQ(back.savedGoals[1]->flightInfo, &info_) << "read goals share the reader's flight info";
    auto* readMiddle = dynamic_cast<CScriptedPilotGoal*>(back.subgoal);
    ASSERT_NE(readMiddle, nullptr);
    EXPECT_EQ(readMiddle->updates, 9);
    EXPECT_EQ(readMiddle->flightInfo, &info_);
    ASSERT_NE(readMiddle->subgoal, nullptr);
    EXPECT_EQ(readMiddle->subgoal->phase, 1002);
    EXPECT_EQ(readMiddle->subgoal->flightInfo, &info_);
}

// A tag nothing can make is passed over and the goal that named it starts again; the goals
// around it are read as written.
TEST_F(PilotGoalStream, AnUnknownGoalTagIsSkippedAndTheGoalStartsAgain) {
    // The object under the unknown tag holds a complete goal of its own, so skipping has to match
    // nested begin and end tags; stopping at the first end tag would take the rest for the
    // parent's fields.
    const char* const unknownSubgoal =
        "<bgno>\n<phas>\n40\n<subg>\nzzzz\n<bgno>\n<phas>\n3\n<subg>\nscpg\n<bgno>\n<endo>\n<endo>\n<stts>\n0\n<endo>\n";
    // Here the unknown goal is in the first saved pair. The good pair (6, null), phase 40 and the
    // good sub-goal after it are read, and then dropped by the restart.
    const char* const unknownSaved =
        "<bgno>\n<cont>\n2\n<subs>\n5\nzzzz\n<bgno>\n<phas>\n1\n<endo>\n6\nnull\n<phas>\n40\n<subg>\nscpg\n<bgno>\n"
        "<phas>\n7\n<endo>\n<endo>\n";
    for (const char* text : {unknownSubgoal, unknownSaved}) {
        SCOPED_TRACE(text);
        CScriptedPilotGoal outer;
        outer.init(&info_);
        // Puts the damaged goal one level down, so the test can tell a restart of that goal from
        // one of its parent, which must keep phase 12.
        std::string wrapped = std::string("<bgno>\n<phas>\n12\n<subg>\nscpg\n") + text + "<endo>\n";
        readFromText(outer, wrapped);
        EXPECT_EQ(outer.phase, 12) << "the outer goal is untouched";
        ASSERT_NE(outer.subgoal, nullptr);
        EXPECT_EQ(outer.subgoal->phase, 0) << "restarted";
        EXPECT_EQ(outer.subgoal->subgoal, nullptr);
        EXPECT_EQ(outer.subgoal->count, 0);
    }
}

TEST_F(PilotGoalStream, ACountAboveTheSlotsIsRefusedAndTheRestIsRead) {
    CScriptedPilotGoal goal;
    goal.init(&info_);
    std::string text = "<bgno>\n<cont>\n21\n<subs>\n";
    // 21 pairs for 20 slots: each must still be consumed, or its numbers would be taken for tags
    // and the update count behind them would be lost.
    for (int i = 0; i < 21; ++i) text += std::to_string(i) + "\nnull\n";
    text += "<upds>\n17\n<endo>\n";
    readFromText(goal, text);
    EXPECT_EQ(goal.count, 0);
    EXPECT_EQ(goal.updates, 17) << "the tags after the refused pairs are read";
    EXPECT_EQ(goal.phase, 0);
    CScriptedPilotGoal full;
    full.init(&info_);
    // The limit for reading is the number of slots, one more than pushing allows.
    std::string twenty = "<bgno>\n<cont>\n20\n<subs>\n";
    for (int i = 0; i < 20; ++i) twenty += std::to_string(i) + "\nnull\n";
    readFromText(full, twenty + "<phas>\n3\n<endo>\n");
    EXPECT_EQ(full.count, 20) << "twenty slots are there to read into";
    EXPECT_EQ(full.phase, 3);
}

TEST_F(PilotGoalStream, EveryWrittenGoalClassIsMadeByItsTag) {
    const char* const tags[] = {"tran", "arrv", "vfrl", "ifrl", "ifra", "vfra", "flyt", "dprt", "tkof",
                                "txtk", "txpk", "txsg", "dead", "seng", "txoc", "txtc", "land"};
    for (const char* tag : tags) {
        CPilotGoal* goal = makePilotGoal(makeTag(tag));
        ASSERT_NE(goal, nullptr) << tag;
        // A goal is written under the tag it reports and made again from that tag, so the two must
        // agree or a saved flight would come back with other goals.
        EXPECT_EQ(goal->getTag(), makeTag(tag));
        delete goal;
    }
    EXPECT_EQ(makePilotGoal(makeTag("pilt")), nullptr) << "the vehicle makes the pilot itself";
}

// ---- keeping above the ground and alignment ----

TEST(PilotGoalGround, OnlyAnAnimatedVehicleBelowTheMinimumIsRaised) {
    struct Case {
        bool animated;
        double height;
        bool raised;
        double after;
    };
    // With a minimum of 100 ft, 40 ft is raised to exactly 100, while 100 ft itself is not below
    // the minimum and stays. In physics mode even 40 ft is left alone.
    const Case cases[] = {{true, 40.0, true, 100.0}, {true, 100.0, false, 100.0}, {true, 150.0, false, 150.0},
                          {false, 40.0, false, 40.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        pilottesting::CPilotTestPlane plane;
        if (c.animated)
            plane.setAnimatedMode();
        else
            plane.setPhysicsMode();
        plane.setPosition(makePosition(36000.0, 0.0, c.height));
        CPilotGoal goal;
        EXPECT_EQ(goal.keepAboveGround(&plane, 100), c.raised);
        EXPECT_DOUBLE_EQ(plane.position().altitude, c.after);
        EXPECT_DOUBLE_EQ(plane.cgPosition().altitude, c.after) << "both altitude copies";
    }
}

TEST(PilotGoalAlignment, TheWorldHeadingCountsNearTheGroundAndTheSimulatedOneAbove) {
    const SPosition start = makePosition(36000.0, 0.0, 0.0);
    CSegment segment(start, addVector(start, SVector(0.0, 0.0, 10000.0)));  // due north
    pilottesting::CPilotTestPlane plane;
    // The offset is 30 ft to the side, 5 ft up and 2000 ft along the segment. The height keeps the
    // first checks below the 10 ft limit, where the world heading counts.
    plane.setPosition(addVector(start, SVector(30.0, 5.0, 2000.0)));
    plane.setAngularPosition(SVector(0.0, segment.polar.heading + 0.05, 0.0));
    // Brings the simulated state into line with the 0.05 rad offset. The later turn is not
    // followed by this call, so the two headings then differ.
    plane.syncAfterMove();
    EXPECT_TRUE(isAlignedWithSegment(&plane, segment, 0.1, 50.0));
    EXPECT_FALSE(isAlignedWithSegment(&plane, segment, 0.1, 20.0)) << "30 ft off the line";
    // The heading is 0.05 rad off, inside the 0.1 limit above and outside 0.04.
    EXPECT_FALSE(isAlignedWithSegment(&plane, segment, 0.04, 50.0));
    // The world heading turns away; near the ground it counts, at 10 ft and above it does not.
    plane.setAngularPosition(SVector(0.0, segment.polar.heading + 1.0, 0.0));
    EXPECT_FALSE(isAlignedWithSegment(&plane, segment, 0.1, 50.0));
    SPosition up = plane.position();
    // Exactly 10 ft already counts as above, so the heading 1.0 rad off no longer matters and the
    // simulated 0.05 decides.
    up.altitude = 10.0;
    plane.setPosition(up);
    EXPECT_TRUE(isAlignedWithSegment(&plane, segment, 0.1, 50.0)) << "the simulated state still heads north";
}

}  // namespace
