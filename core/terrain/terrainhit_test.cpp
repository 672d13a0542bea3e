// The flat terrain at 0 ft: where a segment meets it, the generic tile list and the ground
// types.
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/intersect.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/tiledata.h"
#include "platform/testing/temp_folder.h"

namespace {

TEST(TerrainSegment, HitsWhereTheSegmentPassesGroundLevelGoingDown) {
    struct Case {
        double fromAltitude, toAltitude;
        bool hit;
        double t;
    } const cases[] = {
        {100.0, -100.0, true, 0.5},                          // through the ground
        {30.0, -10.0, true, 0.75},  {0.0, -5.0, true, 0.0},  // starting on the ground
        {100.0, 1.0, false, 0.0},                            // stays above
        {100.0, 0.0, false, 0.0},                            // ends on the ground: not through it
        {-10.0, -20.0, false, 0.0},                          // under the ground already
        {-10.0, 10.0, false, 0.0},                           // coming up out of it
    };
    const CGlobe globe;
    for (const Case& c : cases) {
        SSegmentHit hit;
        const SPosition from = makePosition(3600.0, 7200.0, c.fromAltitude);
        const SPosition to = makePosition(3700.0, 7400.0, c.toAltitude);
        EXPECT_EQ(globe.intersectSegment(from, to, hit), c.hit) << c.fromAltitude << " " << c.toAltitude;
        EXPECT_EQ(hit.hasHit, c.hit ? 1 : 0);
        if (!c.hit) continue;
        EXPECT_DOUBLE_EQ(hit.nearest, c.t);
        EXPECT_DOUBLE_EQ(hit.position.latitude, 3600.0 + 100.0 * c.t);
        EXPECT_DOUBLE_EQ(hit.position.longitude, 7200.0 + 200.0 * c.t);
        EXPECT_DOUBLE_EQ(hit.position.altitude, 0.0);
        EXPECT_DOUBLE_EQ(hit.normal.y, 1.0);
    }
}

TEST(TerrainSegment, KeepsANearerHitAndCrossesTheDateLine) {
    const CGlobe globe;
    SSegmentHit hit;
    hit.nearest = 0.25;
    hit.hasHit = 1;
    EXPECT_FALSE(globe.intersectSegment(makePosition(0, 0, 10.0), makePosition(0, 0, -10.0), hit));
    EXPECT_DOUBLE_EQ(hit.nearest, 0.25);

    SSegmentHit across;
    ASSERT_TRUE(globe.intersectSegment(makePosition(0, 1295990.0, 10.0), makePosition(0, 10.0, -10.0), across));
    EXPECT_DOUBLE_EQ(std::fmod(across.position.longitude, 1296000.0), 0.0);  // the meridian, not the far side
}

TEST(WorldTiles, TheSchemeAndAtMostAHundredTiles) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    readWorldTiles();
    EXPECT_EQ(worldTileCount, 0);

    std::string text = "<bgno>\n<schm>\n   v<<1>>.raw\n";
    for (int i = 0; i < 102; ++i)
        text += "<tile>\n<bgno>\n<pixl>\n" + std::to_string(i) + "\n<txti>\n7\n<tilc>\n3\n<endo>\n";
    text += "<endo>\n";
    folder.write("data/GenTiles.txt", text);
    readWorldTiles();
    EXPECT_EQ(worldTileCount, 100);
    EXPECT_EQ(worldTileTable[99].pixelValue, 99);
    EXPECT_EQ(worldTileTable[0].textureIndex, 7);
    EXPECT_STREQ(textureNameScheme, "v<<1>>.raw");
    worldTileCount = 0;
}

TEST(GroundTypes, KnownOnlyWhileTheDatabaseExists) {
    const bool existed = groundTypeDatabaseExists();
    groundTypeDatabaseDestroy();
    EXPECT_EQ(groundTypeAt(SPosition()), -1);
    ASSERT_TRUE(groundTypeDatabaseInit());
    EXPECT_EQ(groundTypeAt(SPosition()), kGroundTurf);
    if (!existed) groundTypeDatabaseDestroy();
}

}  // namespace
