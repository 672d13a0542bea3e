// The observation tree: splitting, quadrants, radius queries, lookups by station.
#include "core/weather/observation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/base/stream.h"

namespace {

// Observations the test owns, at given places.
struct Owned {
    // The pointers own the observations and the tree is handed raw ones, so this vector has to
    // keep them alive for as long as a test queries the tree. Growing it moves the owning pointers
    // but not the observations, so earlier raw pointers stay valid.
    std::vector<std::unique_ptr<CWeatherObservation>> all;
    CWeatherObservation* at(double latitude, double longitude) {
        all.push_back(std::make_unique<CWeatherObservation>());
        all.back()->position = makePosition(latitude, longitude, 0);
        return all.back().get();
    }
};

TEST(ObservationTree, TheLeafAfterTwoHundredFiftySplits) {
    CWOTree tree;
    tree.setBounds(makePosition(3600, 0, 0), makePosition(0, 3600, 0));
    Owned o;
    // The last of these lies at latitude 100 + 13 * 249 = 3337 and longitude 50 + 14 * 249 = 3536,
    // so the whole run stays inside the 3600 by 3600 area and no insert is refused for its place.
    for (int i = 0; i < 250; ++i) ASSERT_TRUE(tree.insert(o.at(100 + 13 * i, 50 + 14 * i)));
    EXPECT_FALSE(tree.isSubdivided());
    EXPECT_FALSE(tree.insert(o.all[7].get()));  // already there
    // The 251st observation is the one that makes the leaf split.
    ASSERT_TRUE(tree.insert(o.at(3000, 3000)));
    ASSERT_TRUE(tree.isSubdivided());
    EXPECT_EQ(tree.count(), 251);
    // After the split each observation must lie within the bounds of the child that holds it. The
    // comparisons include the edges, since an observation can stand exactly on a mid line.
    for (int q = 0; q < 4; ++q) {
        const CWOTree& child = *tree.childAt(q);
        if (!child.leafList()) continue;
        for (const CWeatherObservation* w : *child.leafList()) {
            EXPECT_LE(w->position.latitude, child.northWest.latitude);
            EXPECT_GE(w->position.latitude, child.southEast.latitude);
            EXPECT_GE(w->position.longitude.value, child.northWest.longitude.value);
            EXPECT_LE(w->position.longitude.value, child.southEast.longitude.value);
        }
    }
    // Mid lines go south and east.
    int row = -1, column = -1;
    // 1800 is the exact middle of 0 to 3600 on both axes, so this point could belong to four
    // quadrants; row 1, column 1 is the south-east one.
    ASSERT_TRUE(tree.quadrantOf(makePosition(1800, 1800, 0), row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    EXPECT_TRUE(tree.remove(o.all[0].get()));
    EXPECT_EQ(tree.count(), 250);
}

TEST(ObservationTree, ManyAtOnePointStopSplittingAtTheDepthLimit) {
    CWOMasterTree tree;
    Owned o;
    // Splitting can't separate observations at one point: they go to the same child again and
    // again. Without a depth limit the tree would subdivide endlessly.
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(tree.insert(o.at(170000, 29000)));
    EXPECT_EQ(tree.count(), 600);
    const CWOTree* node = &tree;
    while (node->isSubdivided()) {
        int row, column;
        node->quadrantOf(makePosition(170000, 29000, 0), row, column);
        // Children are numbered row by row, so row 1, column 0 is child 2.
        node = node->childAt(row * 2 + column);
    }
    EXPECT_EQ(node->depth(), CWOTree::kMaxDepth);
    // At the deepest level the leaf takes more than the 250 that make a shallower one split.
    EXPECT_EQ(node->leafList()->size(), 600u);
    CWeatherObservationList near;
    // A radius of zero still finds observations at distance zero, so the comparison with the
    // radius includes equality.
    tree.collectWithinRadius(near, makePosition(170000, 29000, 0), 0.0f);
    EXPECT_EQ(near.size(), 600u);
    for (const auto& w : o.all) EXPECT_TRUE(tree.remove(w.get()));
    EXPECT_EQ(tree.count(), 0);
}

TEST(ObservationTree, RadiusQueriesMeasureAndReachAcrossLongitudeZero) {
    CWOMasterTree tree;
    Owned o;
    CWeatherObservation* here = o.at(180000, 100);
    CWeatherObservation* west = o.at(180000, 1295950);  // 150 arc-seconds west, across 0
    CWeatherObservation* far = o.at(180000, 648000);
    for (CWeatherObservation* w : {here, west, far}) tree.insert(w);
    CWeatherObservationList list;
    tree.collectWithinRadius(list, here->position, 0.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], here);
    EXPECT_EQ(here->distance, 0.0f);
    list.clear();
    // The box around this circle has to continue on the other side of longitude 0, or the western
    // neighbour at 1295950 would be missed.
    tree.collectWithinRadius(list, here->position, 20000.0f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(std::find(list.begin(), list.end(), west), list.end());
    EXPECT_NEAR(west->distance, greatCircleDistance(here->position, west->position), 1.0);
    // Box queries and lookups by station.
    list.clear();
    tree.collectInBox(list, makePosition(170000, 600000, 0), makePosition(190000, 700000, 0));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], far);
    far->status.setStationId("xzva");
    // Station lookup distinguishes upper and lower case.
    EXPECT_EQ(tree.findById("XZVA"), nullptr);
    EXPECT_EQ(tree.findById("xzva"), far);
    for (CWeatherObservation* w : {here, west, far}) tree.remove(w);
}

// The radius query finds exactly what the exact distance finds, wherever the circle lies:
// across longitude 0, near and over a pole, and with observations right at its edge.
TEST(ObservationTree, RadiusQueriesFindExactlyWhatTheDistanceFinds) {
    CWOMasterTree tree;
    Owned o;
    // 73 latitudes times 180 longitudes give 13140 observations, including full rows at both
    // poles, where many longitudes share one place.
    for (double lat = -324000; lat <= 324000; lat += 9000)
        for (double lon = 0; lon < 1296000; lon += 7200) tree.insert(o.at(lat, lon));
    struct Case {
        const char* what;
        SPosition centre;
        float radius;
    };
    const Case cases[] = {
        {"on the equator", makePosition(0, 3600, 0), 2000000.0f},
        {"across longitude 0", makePosition(45000, 1295990, 0), 3000000.0f},
        {"near the north pole", makePosition(318000, 100000, 0), 4000000.0f},
        {"at the south pole", makePosition(-324000, 0, 0), 2500000.0f},
        {"half the earth", makePosition(100000, 500000, 0), 60000000.0f},
        {"a point", makePosition(9000, 7200, 0), 0.0f},
        {"none", makePosition(9000, 7200, 0), -5.0f},
    };
    for (const Case& c : cases) {
        // Observations right at the edge: the radius given by their own distance.
        std::vector<float> radii = {c.radius};
        for (const auto& w : o.all) {
            const float d = static_cast<float>(greatCircleDistance(c.centre, w->position));
            // Up to three more radii are taken from distances in the outer half of the circle. For
            // the radii 0 and -5 no distance can meet both conditions, so those cases run once.
            if (d > c.radius * 0.5f && d < c.radius && radii.size() < 4) radii.push_back(d);
        }
        for (const float radius : radii) {
            CWeatherObservationList found;
            tree.collectWithinRadius(found, c.centre, radius);
            std::vector<const CWeatherObservation*> expected;
            for (const auto& w : o.all)
                if (static_cast<float>(greatCircleDistance(c.centre, w->position)) <= radius)
                    expected.push_back(w.get());
            // The tree returns its finds in its own order, so both lists are sorted by address and
            // compared as sets.
            std::vector<const CWeatherObservation*> got(found.begin(), found.end());
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected) << c.what << ", radius " << radius;
            for (const CWeatherObservation* w : found)
                EXPECT_EQ(w->distance, static_cast<float>(greatCircleDistance(c.centre, w->position))) << c.what;
        }
    }
}

TEST(WeatherObservation, ProvisionalIdsCountUpAndStreamsCarryTheStatus) {
    CWeatherObservation a, b;
    const unsigned first = std::stoul(a.status.stationId, nullptr, 16);
    // The provisional id is a hexadecimal number that wraps at 16 bits: after FFFF comes 0.
    EXPECT_EQ(std::stoul(b.status.stationId, nullptr, 16), (first + 1) & 0xFFFF);
    a.position = makePosition(170000, 29000, 1480);
    a.status.setStationId("XZVA");
    a.status.temperature = 23;
    a.time.setDate(7, 4, 2026);
    CMemoryStream out(16384u, "wthr", 1, CStream::kTextMode);
    a.writeTo(out, nullptr, nullptr);
    // The reader gets just the bytes written so far, not the whole 16384-byte buffer.
    CMemoryStream in(out.getData(), out.tell(), "wthr", 1, CStream::kTextMode);
    CWeatherObservation back;
    back.readFrom(in, 1);
    EXPECT_STREQ(back.status.stationId, "XZVA");
    EXPECT_EQ(back.status.temperature, 23);
    EXPECT_TRUE(back.positionKnown);
    EXPECT_TRUE(back.statusKnown);
    EXPECT_TRUE(back.position.equals(a.position));
    // Months are stored from zero, so July, set as 7, reads back as 6.
    EXPECT_EQ(back.time.month, 6);
}

}  // namespace
