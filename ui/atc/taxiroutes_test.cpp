/*
 * Checks taxi routes and the hold-short point on small taxiway graphs laid out by hand, in feet
 * around one origin, so that expected positions and lengths can be worked out on paper. The
 * fixture supplies a site with a runway but no nodes; each test adds the pavement it needs, and
 * calls attach only when it goes through the subscription instead of the site. A last test loads a
 * whole airport from the program folder and checks the same two results on real data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/airport/runway.h"
#include "core/flight/airplane.h"
#include "core/navdb/segment.h"
#include "core/sim/airport.h"
#include "platform/testing/temp_folder.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"

namespace {

// The graph's origin; x east and z north in feet from it.
const SPosition kRouteOrigin = makePosition(36000.0, 0.0, 0.0);

SPosition routePoint(double east, double north) { return addVector(kRouteOrigin, SVector(east, 0.0, north)); }

// A site on an airport with runway 09/27 from the origin 4000 ft east, 27 active.
class RouteSite : public ::testing::Test {
protected:
    RouteSite() {
        site.airport = new CAirport;
        runway = new CRunway(site.airport);
        runway->base.id = "09";
        runway->recip.id = "27";
        runway->base.pos = kRouteOrigin;
        runway->recip.pos = routePoint(4000.0, 0.0);
        // This is the whole vector from threshold to threshold, 4000 ft long and not a unit
        // vector, so the hold-short computation has to scale by its length.
        runway->alongVector = subtractPosition(runway->recip.pos, runway->base.pos);
        runway->length = 4000.0f;
        runway->width = 100.0f;
        site.airport->addRunway(runway);
        site.activeRunway = runway;
        site.activeEnd = &runway->recip;
        site.taxiGraph.origin = kRouteOrigin;
    }
    // Members are destroyed after this body runs, so the subscription no longer points at the
    // airplane when its own destructor starts.
    ~RouteSite() override { subscription.subscriber = nullptr; }

    CTaxiwayNode* node(double east, double north) {
        auto* n = new CTaxiwayNode;
        n->location = SVector(east, 0.0, north);
        site.taxiGraph.nodes.append(n);
        return n;
    }
    void attach(const SPosition& at) {
        plane.setPosition(at);
        subscription.site = &site;
        subscription.subscriber = &plane;
    }
    // Half a foot leaves room for the rounding in turning offsets into latitude and longitude and
    // back.
    static void expectNear(const SPosition& actual, const SPosition& expected) {
        EXPECT_LT(greatCircleDistance(actual, expected), 0.5)
            << actual.latitude << "," << actual.longitude.value << " vs " << expected.latitude << ","
            << expected.longitude.value;
    }

    CATCSite site;
    CRunway* runway = nullptr;
    CAirplane plane;
    CSegmentManager path;
    CATCSubscription subscription;
};

TEST_F(RouteSite, ARouteGivesOneSegmentPerWaypointAfterTheFirstInOrder) {
    CTaxiwayNode* ramp = node(3000.0, -600.0);
    CTaxiwayNode* bend = node(3000.0, -200.0);
    CTaxiwayNode* hold = node(3900.0, -200.0);
    site.taxiGraph.connect(ramp, bend, 50.0f, 1);
    site.taxiGraph.connect(bend, hold, 50.0f, 1);
    float length = 0.0f;
    // The start lies 100 ft south of the ramp node and the threshold beyond the hold node. Both
    // become waypoints, so three nodes give five points and four segments.
    ASSERT_EQ(site.routeToActiveEnd(routePoint(3000.0, -700.0), 0.0, path, length), 1);
    const std::vector<SPosition> expected = {routePoint(3000.0, -700.0), routePoint(3000.0, -600.0),
                                             routePoint(3000.0, -200.0), routePoint(3900.0, -200.0),
                                             routePoint(4000.0, 0.0)};
    ASSERT_EQ(path.count(), expected.size() - 1);
    // The path counts from 1 and the vector from 0, so segment i runs from expected[i - 1] to
    // expected[i].
    for (std::uint32_t i = 1; i <= path.count(); ++i) {
        SCOPED_TRACE(i);
        expectNear(path.at(i)->nearEnd, expected[i - 1]);
        expectNear(path.at(i)->farEnd, expected[i]);
    }
    // The last leg goes 100 ft east and 200 ft north, which is the square root of 50000, or 223.6
    // ft. The whole route is about 1623.6 ft.
    EXPECT_NEAR(length, 100.0 + 400.0 + 900.0 + 223.6, 1.0);
}

TEST_F(RouteSite, NoNodeOrNoRouteAnswersNothingAndLeavesThePathEmpty) {
    // A position that matches no node used here, so any write to it by a failed search would show.
    SPosition untouched = routePoint(1.0, 2.0);
    float length = 0.0f;
    // No nodes at all.
    EXPECT_EQ(site.buildTaxiRoute(routePoint(0.0, -500.0), routePoint(4000.0, 0.0), 0.0, path, length), 0);
    EXPECT_EQ(site.routeToNode(routePoint(0.0, -500.0), routePoint(4000.0, 0.0), 0.0, path, untouched), 0);
    EXPECT_EQ(path.count(), 0u);
    expectNear(untouched, routePoint(1.0, 2.0));
    // Two pieces of pavement that do not meet.
    site.taxiGraph.connect(node(0.0, -500.0), node(500.0, -500.0), 50.0f, 1);
    // Start and destination each have a node 100 ft away, but on different pieces. The failure
    // therefore comes from the missing connection and not from a missing node.
    site.taxiGraph.connect(node(3500.0, -500.0), node(4000.0, -500.0), 50.0f, 1);
    EXPECT_EQ(site.routeToNode(routePoint(0.0, -600.0), routePoint(4000.0, -600.0), 0.0, path, untouched), 0);
    EXPECT_EQ(path.count(), 0u);
    expectNear(untouched, routePoint(1.0, 2.0));

    // The subscription's routes start from an empty path whatever they find.
    attach(routePoint(0.0, -600.0));
    // A leftover segment is put in first, because an empty count afterwards proves clearing only
    // if there was something to clear.
    subscription.taxiPath->appendCopy(CSegment(routePoint(0.0, 0.0), routePoint(10.0, 0.0)));
    EXPECT_FALSE(subscription.routeToRunway());
    EXPECT_EQ(subscription.taxiPath->count(), 0u);
    // Without a site the call returns before any search, which shows that the path is cleared
    // ahead of that check.
    subscription.site = nullptr;
    subscription.taxiPath->appendCopy(CSegment(routePoint(0.0, 0.0), routePoint(10.0, 0.0)));
    EXPECT_FALSE(subscription.routeToNearestNode(untouched));
    EXPECT_EQ(subscription.taxiPath->count(), 0u);
}

TEST_F(RouteSite, TheNearestNodeIsWhereTheSubscriberTaxisToPark) {
    site.taxiGraph.connect(node(3000.0, -600.0), node(3000.0, -200.0), 50.0f, 1);
    // From here the first node is about 112 ft away and the second about 461 ft, so the choice is
    // not close.
    attach(routePoint(2900.0, -650.0));
    SPosition parking{};
    ASSERT_TRUE(subscription.routeToNearestNode(parking));
    expectNear(parking, routePoint(3000.0, -600.0));
    // The destination is the node itself, so the route is the single leg from the airplane to it,
    // with no extra segment of zero length.
    ASSERT_EQ(subscription.taxiPath->count(), 1u);
    expectNear(subscription.taxiPath->at(1)->nearEnd, routePoint(2900.0, -650.0));
    expectNear(subscription.taxiPath->at(1)->farEnd, parking);
}

TEST_F(RouteSite, HoldShortIsTheNodeNearestTheThresholdElse250FeetAcross) {
    struct Case {
        // With no nodes the point is computed from alongVector, which points east whichever end is
        // active. Both cases therefore lie 250 ft to the north.
        bool firstEnd;
        SPosition expected;
    } cases[] = {{false, routePoint(4000.0, 250.0)}, {true, routePoint(0.0, 250.0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstEnd);
        site.activeEnd = c.firstEnd ? &runway->base : &runway->recip;
        expectNear(site.holdShortPoint(), c.expected);
    }
    site.activeEnd = &runway->recip;
    // These nodes lie south of the runway, opposite the computed point, so the result shows that a
    // node takes precedence. The second is about 361 ft from the active threshold and the first
    // over 3900 ft.
    node(100.0, -300.0);
    node(3800.0, -300.0);
    expectNear(site.holdShortPoint(), routePoint(3800.0, -300.0));
}

}  // namespace

namespace {

// The sample airport's graph comes from the program folder under its facility ID.
TEST(SampleTaxiRoutes, ZylvaneValleyTaxisFromTheApronToRunway24) {
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
    CATCSite site;
    site.setup("XZVA");
    ASSERT_NE(site.airport, nullptr);
    ASSERT_EQ(site.taxiGraph.nodes.count(), 11u);
    CRunway* runway = nullptr;
    // Only the reciprocal end is compared, which is why activeEnd can be set to recip below
    // without asking which end matched.
    for (std::uint32_t i = 1; i <= site.airport->runways.count(); ++i)
        if (site.airport->runways.at(i)->recip.id == "24") runway = site.airport->runways.at(i);
    ASSERT_NE(runway, nullptr);
    site.activeRunway = runway;
    site.activeEnd = &runway->recip;
    const CTaxiwayNode* apron = site.taxiGraph.nearestSourceToVector({0.0, 0.0, 0.0});
    ASSERT_NE(apron, nullptr);
    const SPosition start = addVector(site.taxiGraph.origin, apron->location);
    CSegmentManager path;
    float length = 0.0f;
    ASSERT_EQ(site.routeToActiveEnd(start, 0.0, path, length), 1);
    ASSERT_GE(path.count(), 3u);
    // The route is built to the active end's position, so its last segment has to finish at the
    // threshold and not at the last taxiway node.
    EXPECT_LT(greatCircleDistance(path.at(path.count())->farEnd, runway->recip.pos), 1.0);
    // Holding short is the holding point by 24's threshold, off the runway to the side.
    const SPosition hold = site.holdShortPoint();
    // The absolute value accepts either side of the runway, and the tolerance allows offsets from
    // 220 to 280 ft.
    EXPECT_NEAR(std::fabs(runway->lateralOffsetFromEnd(hold, runway->recip)), 250.0, 30.0);
    EXPECT_LT(greatCircleDistance(hold, runway->recip.pos), 1000.0);
}

}  // namespace
