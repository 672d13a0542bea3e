/*
 * Drives both goals frame by frame through the service fixture and checks the phrases they say,
 * the runway's holder and the pilot's queue. The multicom tests inject reports or choose menu
 * lines. The centre tests place a vehicle relative to a plan and silence the checks that are not
 * under test, through the course timer, the waypoint name or a world-wide sector. CenterSectorTest
 * adds that sector on disk, because without a centre database the sector step ends the service
 * before course and waypoint are reached.
 */
#include "ui/atc/multicom.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/navdb/centerdb.h"
#include "core/navdb/centerwriter.h"
#include "core/navdb/quadtree.h"
#include "core/sim/testing/situation_testing.h"
#include "support/tag.h"
#include "ui/atc/testing/service_testing.h"

namespace {

class MulticomTest : public servicetesting::ServiceFixture {
protected:
    MulticomTest() : ServiceFixture(CComm::kMulticom, 122.9) {}
    // Detaches the goal and clears runwayUser, which may still point at a plane local to a test.
    ~MulticomTest() override {
        multicom_.reset(nullptr);
        site_.runwayUser = nullptr;
    }
    CGoalMulticom multicom_;
};

using servicetesting::chooseLine;

}  // namespace

TEST_F(MulticomTest, RunwayReportsClaimAndFreeTheActiveRunway) {
    multicom_.reset(&subscription_);
    servicetesting::ServicePlane other;
    // Each row gives the holder before and after one report. The second "take" shows that a runway
    // held by another plane is not taken over, and "trfn" that an unrelated report leaves the
    // holder in place.
    struct Case {
        const char* report;
        CVehicle* holderBefore;
        CVehicle* holderAfter;
    } cases[] = {
        {"take", nullptr, &plane_},
        {"take", &other, &other},
        {"drtr", &plane_, nullptr},
        {"dpta", &plane_, nullptr},
        {"trfn", &plane_, &plane_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        site_.runwayUser = c.holderBefore;
        request(c.report);
        frame(multicom_);
        EXPECT_EQ(site_.runwayUser, c.holderAfter);
        // Holds for "trfn" too: reports without effect are consumed as well.
        EXPECT_TRUE(subscription_.pilotQueue.isEmpty());
        EXPECT_TRUE(said(multicom_).empty());
    }
}

TEST_F(MulticomTest, AReportWaitsForAFreeFrequency) {
    multicom_.reset(&subscription_);
    EXPECT_EQ(chooseLine(multicom_, 4), 1);
    EXPECT_STREQ(subscription_.messageUnderConstruction.phrases[0].tag, "take");
    EXPECT_EQ(chooseLine(multicom_, 1), 0) << "the report just sent holds the frequency";
    clearFrequencySpectrum();
    // One past the seven reports, so it is refused although the frequency is free again.
    EXPECT_EQ(chooseLine(multicom_, 8), 0);
    EXPECT_EQ(chooseLine(multicom_, -1), 1);
}

namespace {

class CenterTest : public servicetesting::ServiceFixture {
protected:
    CenterTest() : ServiceFixture(CComm::kCenter, 127.35) {}
    ~CenterTest() override {
        // Releases the destination while the fixture's airport still exists, which balances the
        // retain made in a test.
        center_.reset(nullptr);
        center_.destinationAirport = nullptr;
    }
    CGoalCenter center_;
};

}  // namespace

TEST_F(CenterTest, WithoutAPlanTheCentreDoesNothing) {
    center_.reset(&subscription_);
    request("hirr");
    // update returns before it looks at the queue when there is no current waypoint, so the
    // request is still there after ten frames.
    for (int i = 0; i < 10; ++i) frame(center_);
    EXPECT_EQ(center_.phase, CGoalCenter::kFlying);
    EXPECT_FALSE(subscription_.pilotQueue.isEmpty());
}

TEST_F(CenterTest, ANonAirplaneIsHandedOverInsideTheDescentDistance) {
    // A vehicle that is no airplane descends at 100 kt: 10,000 ft take 16.7 nm.
    CVehicle helicopter;
    subscription_.subscriber = &helicopter;
    addComm(CComm::kApproach, 124.5);
    const SPosition field = runway_.base.pos;
    attachFlightPlan(helicopter);
    CFlightPlan* plan = vehicleFlightPlan(helicopter);
    // User waypoints carry no airport key, so reset finds no destination and the test sets one by
    // hand below. Index 2 makes the second waypoint current, which update needs to run at all.
    plan->waypoints.append(new CFPUserWaypoint(field));
    plan->waypoints.append(new CFPUserWaypoint(field));
    plan->setCurrentIndex(2);
    center_.reset(&subscription_);
    // The goal releases its destination later, so it must be given a reference of its own.
    site_.airport->retain();
    center_.destinationAirport = site_.airport;
    // The limit is about 16.67 nm, and the rows lie just outside and just inside it.
    struct Case {
        double nm;
        bool handedOver;
    } cases[] = {{16.8, false}, {16.6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nm);
        // The first case already ends the service, so phase, pending output and sub-goal are put
        // back before the next.
        center_.phase = CGoalCenter::kFlying;
        center_.clear();
        delete center_.subgoal;
        center_.subgoal = nullptr;
        SPosition at = addVector(field, SVector(0.0, 0.0, -c.nm * servicetesting::kFeetPerNm));
        at.altitude = 10000.0;
        helicopter.setPosition(at);
        // Keeps the course check from coming due, while the matching name below keeps the waypoint
        // check quiet.
        center_.courseCheckTimer = 1000.0f;
        center_.currentWaypointName = plan->getCurrentWaypoint()->getName();
        frame(center_);
        const std::vector<servicetesting::SPhrase> words = said(center_);
        if (c.handedOver) {
            ASSERT_FALSE(words.empty());
            EXPECT_EQ(words.front(), (servicetesting::SPhrase{2510, "capp"}));
            EXPECT_EQ(nextPhase(center_), 0);
        } else {
            // No centre database here: the sector step ends the service instead.
            ASSERT_FALSE(words.empty());
            EXPECT_EQ(words.front(), (servicetesting::SPhrase{1000, "trmd"}));
        }
    }
    subscription_.subscriber = &plane_;
}

// The first line is the cap at work: 201 miles out the result is 200, which checkTopOfDescent
// finds no greater than the distance, so no hand-off follows.
TEST_F(CenterTest, DescentDistanceNeverComesBeyondTwoHundredMiles) {
    EXPECT_FLOAT_EQ(descentDistance(10000.0f, 0.0f, 100.0f, 201.0f), 200.0f);
    EXPECT_NEAR(descentDistance(10000.0f, 0.0f, 100.0f, 100.0f), 16.67f, 0.01f);
}

namespace {

// One centre over the whole world on the subscription's own frequency, in the test's folder.
class CenterSectorTest : public CenterTest {
protected:
    // Writes one boundary and an index whose single root leaf lists record 1. The frequency equals
    // the one CenterTest tunes, so checkSector stays silent. Destroying the database last keeps
    // look-ups from using one loaded before the files were written.
    CenterSectorTest() {
        std::filesystem::create_directories("database");
        SCenterBoundary world{"ZYLVANE CENTER", 127.35, {rectangleRing(-179, -89, 179, 89)}};
        EXPECT_TRUE(writeCenterBoundaries("database", {world}));
        CQuadTreeIndex index;
        index.root = std::make_unique<CQuadTreeIndexNode>();
        index.root->region = CFloatRegion(-180, -90, 180, 90);
        index.root->nodeNumber = 0;
        setLeafRecords(*index.root, {1});
        EXPECT_TRUE(writeQuadTreeIndex("database", index));
        destroyCenterDatabase();
    }
    ~CenterSectorTest() override { destroyCenterDatabase(); }
};

}  // namespace

// At 4 nm off the leg, checks about 120, 240 and 360 seconds in give three warnings; at 2.5 nm the
// same checks give none. The ten seconds beyond six minutes leave room for frames in which the
// timer stands still.
TEST_F(CenterSectorTest, OffCourseAtMostEveryTwoMinutesAndOnlyBeyondThreeMiles) {
    const SPosition from = runway_.base.pos;
    const SPosition to = addVector(from, SVector(0.0, 0.0, -100.0 * servicetesting::kFeetPerNm));
    givePlan(from, to);
    center_.reset(&subscription_);
    struct Case {
        double acrossNm;
        int warnings;
    } cases[] = {{2.5, 0}, {4.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acrossNm);
        // The leg runs along negative z, so the x offset is the cross-track distance, 30 nm down a
        // 100 nm leg.
        SPosition at = addVector(from, SVector(c.acrossNm * servicetesting::kFeetPerNm, 0.0, -30.0 * servicetesting::kFeetPerNm));
        at.altitude = 8000.0;
        plane_.setPosition(at);
        center_.courseCheckTimer = CGoalCenter::kCourseCheckSeconds;
        int warnings = 0;
        // Six minutes and a little.
        for (int i = 0; i < static_cast<int>(370.0f / servicetesting::kServiceFrame); ++i) {
            frame(center_);
            const std::vector<servicetesting::SPhrase> words = said(center_);
            if (!words.empty()) {
                EXPECT_EQ(words, (std::vector<servicetesting::SPhrase>{{7510, "offc"}}));
                ++warnings;
                readBack(center_);
            }
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(center_.phase, CGoalCenter::kFlying);
    }
}

TEST_F(CenterSectorTest, ANewWaypointGetsOneVector) {
    const SPosition from = runway_.base.pos;
    CFlightPlan& plan = givePlan(from, addVector(from, SVector(0.0, 0.0, -50.0 * servicetesting::kFeetPerNm)));
    plan.waypoints.append(new CFPUserWaypoint(addVector(from, SVector(0.0, 0.0, -100.0 * servicetesting::kFeetPerNm))));
    center_.reset(&subscription_);
    SPosition at = addVector(from, SVector(0.0, 0.0, -49.0 * servicetesting::kFeetPerNm));
    at.altitude = 8000.0;
    plane_.setPosition(at);
    for (int i = 0; i < 4; ++i) frame(center_);
    EXPECT_TRUE(said(center_).empty());
    // The plan's waypoints share one name; a vector comes once the name changes.
    center_.currentWaypointName = "elsewhere";
    frame(center_);
    ASSERT_FALSE(said(center_).empty());
    EXPECT_EQ(said(center_).front().tag, "vcwy");
    readBack(center_);
    // The vector stored the new name, so the same waypoint is not announced again.
    for (int i = 0; i < 10; ++i) frame(center_);
    EXPECT_TRUE(said(center_).empty());
}
