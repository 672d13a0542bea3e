// The sample world's coastline cells as the build makes them in the program folder (read
// only): the ground type follows the river's and the lake's shores inside cells that the
// tile-type image can only call all water or all land.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/terrain/groundtype.h"
#include "core/terrain/tiling.h"
#include "platform/testing/temp_folder.h"

namespace {

// A place in detail cells: u columns east of 0 degrees, v rows north of the southmost row.
SPosition sampleCoastPlace(double u, double v) {
    const int row = static_cast<int>(std::floor(v));
    const double south = detailRowLatitude(row);
    const double latitude = south + (v - row) * (detailRowLatitude(row + 1) - south);
    return makePosition(latitude, u * 1296000.0 / 16384, 0);
}

TEST(SampleCoast, GroundTypesFollowTheShoresWithinCoastlineCells) {
    const std::string folder = ZYL_PROGRAM_DIR;
    if (!std::filesystem::exists(folder + "/coast/v006166.gtp") || !std::filesystem::exists(folder + "/data/tileType.img"))
        GTEST_SKIP() << "no sample coast in " << folder;
    ScopedCurrentFolder here(folder);
    CGroundTypeDatabase database;
    struct Case {
        const char* what;
        double u, v;
        std::int32_t type;
    } cases[] = {
        {"lake centre", 406.5, 10638.5, kGroundWater},
        {"mid-river", 351.5, 10583.5, kGroundWater},
        {"land beside the lake", 416.5, 10638.5, kGroundDirt},
        {"land beside the river", 354.3, 10580.7, kGroundDirt},
        // Cell 411,10643 is water in the image; its north-east corner lies beyond the lake.
        {"lake shore, water side", 411.2, 10643.2, kGroundWater},
        {"lake shore, land side", 411.9, 10643.9, kGroundDirt},
        // Cell 349,10578 is land in the image; its north-west part lies in the river.
        {"river bank, water side", 349.1, 10578.9, kGroundWater},
        {"river bank, land side", 349.9, 10578.1, kGroundDirt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(database.groundTypeAt(sampleCoastPlace(c.u, c.v)), c.type) << c.what;
    }
    for (const auto& [column, row] : {std::pair{411, 10643}, std::pair{349, 10578}}) {
        CGroundArea area;
        area.polygons = new CGroundTypePolygonSet;
        EXPECT_TRUE(area.loadFromGTP(column, row)) << column << "," << row;
        EXPECT_GT(area.polygons->polygonCount(), 0);
    }
    // Wholly water or wholly land: no cell record.
    for (const auto& [column, row] : {std::pair{406, 10638}, std::pair{420, 10638}}) {
        CGroundArea area;
        area.polygons = new CGroundTypePolygonSet;
        EXPECT_FALSE(area.loadFromGTP(column, row)) << column << "," << row;
    }
}

}  // namespace
