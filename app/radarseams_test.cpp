/*
 * Checks that, while the radar seams are installed, radarMapWorld() hands out a new
 * CNavaidVectorSurface at each call, and that removing them brings back a world that makes none.
 */
#include "app/radarseams.h"

#include <gtest/gtest.h>

#include <memory>

#include "cockpit/glass/navaidmap.h"
#include "core/subsystems/radarmap.h"

TEST(RadarSeams, EachRadarGetsAMovingMapOfItsOwnWhileInstalled) {
    installRadarSeams();
    std::unique_ptr<CRadarNavaidMap> first(radarMapWorld().makeRadarNavaidMap());
    std::unique_ptr<CRadarNavaidMap> second(radarMapWorld().makeRadarNavaidMap());
    EXPECT_NE(dynamic_cast<CNavaidVectorSurface*>(first.get()), nullptr);
    // Both maps are still owned here, so differing addresses mean two separate objects.
    EXPECT_NE(first.get(), second.get());
    removeRadarSeams();
    EXPECT_EQ(radarMapWorld().makeRadarNavaidMap(), nullptr) << "no overlay without the program";
}
