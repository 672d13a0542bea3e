/*
 * Drives the store through CGlobe::assignSubtile and checks what comes out: interpolated
 * altitudes, the saved lists and the far texture. Each test starts with an empty store inside its
 * own temporary current folder, so entry counts and relative DATA paths belong to that test alone.
 */
#include "core/terrain/subtilestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/terrain/globe.h"
#include "platform/paths.h"
#include "platform/testing/temp_folder.h"

namespace {

// The store is static and outlives a test, so it is emptied on both sides of each one.
struct StoreFolder {
    TempFolder folder;
    // Must stay declared after folder: members are initialised in order of declaration, and this
    // one needs the path.
    ScopedCurrentFolder here{folder.path()};
    StoreFolder() { clearAssignedSubtiles(); }
    ~StoreFolder() { clearAssignedSubtiles(); }
};

TEST(SubtileStore, AssignedSamplesGiveTheAltitudeAcrossTheCell) {
    StoreFolder f;
    const double ramp[] = {0, 100, 40, 140};  // south-west, south-east, north-west, north-east
    CGlobe::assignSubtile(nullptr, ramp, 2, 7, 140, 3, 5);
    const SPosition sw = CGlobe::detailCorner(7 * 64 + 3, 140 * 64 + 5), ne = CGlobe::detailCorner(7 * 64 + 4, 140 * 64 + 6);
    struct Case {
        double east, north, feet;
    };
    // At (0.999, 0.999) the south row gives 99.9 and the north row 139.9, blended to about 139.86.
    // The fractions stop short of 1 because the far edge belongs to the neighbouring cell, which
    // has no samples.
    for (const Case& k : {Case{0.25, 0.0, 25}, Case{0.5, 0.5, 70}, Case{0.999, 0.999, 139.8}, Case{0.0, 0.75, 30}}) {
        const SPosition p = makePosition(sw.latitude + k.north * (ne.latitude - sw.latitude),
                                         sw.longitude.value + k.east * (ne.longitude.value - sw.longitude.value), 0);
        double feet = -1;
        ASSERT_TRUE(assignedSubtileAltitude(p, feet));
        EXPECT_NEAR(feet, k.feet, 0.5) << k.east << "," << k.north;
    }
    double unused;
    // The store is not empty here, so this reaches the lookup and fails because cell 10 has no
    // entry.
    EXPECT_FALSE(assignedSubtileAltitude(CGlobe::detailCorner(7 * 64 + 10, 140 * 64 + 5), unused));
    // A texture handed over later keeps the samples.
    CGlobe::assignSubtile("0465E87C.RAW", nullptr, 0, 7, 140, 3, 5);
    const SAssignedSubtile* cell = assignedSubtile(7 * 64 + 3, 140 * 64 + 5);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->texture, "0465E87C.RAW");
    EXPECT_EQ(cell->samplesPerSide, 2);
}

TEST(SubtileStore, SavingWritesTheChangedGlobeTilesLists) {
    StoreFolder f;
    const double flat[] = {8, 8, 8, 8};
    CGlobe::assignSubtile("A.RAW", flat, 2, 7, 140, 3, 5);
    EXPECT_TRUE(CGroundGrid::saveTerrainData());
    std::string disk;
    ASSERT_TRUE(platform::resolvePath("DATA\\D007140\\D007140.alt", disk));
    std::ifstream alt(disk);
    std::string line;
    std::getline(alt, line);
    // Column, row, samples per side, then the four heights. getline strips only the line feed, so
    // the carriage return of the file's line ending remains.
    EXPECT_EQ(line, "3 5 2 8 8 8 8\r");
    ASSERT_TRUE(platform::resolvePath("DATA\\D007140\\D007140.tex", disk));
    std::ifstream tex(disk);
    std::getline(tex, line);
    EXPECT_EQ(line, "3 5 A.RAW\r");
    // Out-of-range cells and oversized grids are refused.
    CGlobe::assignSubtile("B.RAW", nullptr, 0, 7, 140, 64, 0);
    // Column 64 would land on cell 0 of the next globe tile and make a second entry if it were not
    // refused.
    EXPECT_EQ(assignedSubtileCount(), 1);
}

TEST(SubtileStore, ACellWhoseListsCannotBeWrittenIsSavedAtTheNextSave) {
    StoreFolder f;
    const double flat[] = {8, 8, 8, 8};
    CGlobe::assignSubtile("A.RAW", flat, 2, 7, 140, 3, 5);
    // A folder where the elevation list belongs.
    std::filesystem::create_directories("DATA/D007140/D007140.alt");
    // The texture list can still be opened, but one failed list is enough to report false and keep
    // the cell marked as changed.
    EXPECT_FALSE(CGroundGrid::saveTerrainData());
    std::filesystem::remove("DATA/D007140/D007140.alt");
    // Nothing is assigned in between, so this save has work only because the mark survived the
    // failed one.
    EXPECT_TRUE(CGroundGrid::saveTerrainData());
    std::ifstream alt("DATA/D007140/D007140.alt");
    std::string line;
    std::getline(alt, line);
    EXPECT_EQ(line, "3 5 2 8 8 8 8\r");
}

}  // namespace

namespace {

TEST(SubtileStore, FarTextureIsBuiltOnlyForAWhollyTexturedHalfTile) {
    StoreFolder f;
    // Half tile (200, 300): globe tile (100, 150), its cells 0..31 x 0..31, each a 128-pixel
    // day texture of palette entry 0, red.
    std::string palette(768, '\0');
    palette[0] = static_cast<char>(255);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "C%02d%02d", i, j);
            // The files carry the extra 5 that the builder inserts, while the names assigned below
            // do not.
            f.folder.write(std::string("DATA/D100150/") + name + "5.RAW", std::string(128 * 128, '\0'));
            f.folder.write(std::string("DATA/D100150/") + name + "5.ACT", palette);
            // The last cell's files exist but its name is held back, so only the missing
            // assignment stops the first build.
            if (i == 31 && j == 31) continue;
            CGlobe::assignSubtile((std::string(name) + ".RAW").c_str(), nullptr, 0, 100, 150, i, j);
        }
    const SPosition from = CGlobe::detailCorner(200 * 32, 300 * 32);
    // Cell 31 is still in the same half tile, so the range covers exactly one.
    SPosition to = CGlobe::detailCorner(200 * 32 + 31, 300 * 32 + 31);
    EXPECT_EQ(CGlobe::generateFarTextures(from, to, false), 0);  // one cell without a texture
    CGlobe::assignSubtile("C3131.RAW", nullptr, 0, 100, 150, 31, 31);
    EXPECT_EQ(CGlobe::generateFarTextures(from, to, false), 1);
    std::string disk;
    ASSERT_TRUE(platform::resolvePath("DATA\\D100150\\H200300.OPA", disk));
    std::ifstream in(disk, std::ios::binary);
    const std::string tga((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An 18-byte header and three bytes for each of 256 x 256 pixels.
    ASSERT_EQ(tga.size(), 18u + 256u * 256u * 3u);
    EXPECT_EQ(static_cast<unsigned char>(tga[18 + 2]), 255);  // red, in blue-green-red order
    EXPECT_EQ(static_cast<unsigned char>(tga[18]), 0);
    // The file from the previous call exists, so it is skipped and not counted as built.
    EXPECT_EQ(CGlobe::generateFarTextures(from, to, true), 0);  // kept
}

}  // namespace
