/*
 * Checks the chart code of mapfile.h from the text of a position to the pixels of a drawn tile.
 * The fixture gives a test a folder of its own, where it writes a small ".map" description, loads
 * it into a CMapFile and looks at the grid, the conversions, the tile window or the raw tiles that
 * result. Descriptions that cannot be drawn from must leave the map empty. The ECW tests swap in a
 * reader that records what it is asked for, and that reader is process-wide state, so their
 * fixture has to put the default back afterwards.
 */
#include "ui/windows/mapfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "ui/windows/testing/map_files.h"

namespace {

using maptesting::mapText;
using maptesting::SGridPoint;
using maptesting::writeFile;
const std::vector<SGridPoint>& kCorners = maptesting::kDegreeCorners;
const char* const kPlottedTags = maptesting::kDegreeChartTags;

// CMapFile looks in "maps" relative to the current folder, so the tests run with a temporary
// folder as the current one. An override of SetUp or TearDown has to call these, or its files land
// elsewhere.
class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override { here_ = std::make_unique<ScopedCurrentFolder>(folder_.path()); }
    void TearDown() override { here_.reset(); }

    void writeMap(const char* name, const std::string& text) { writeFile(std::string("maps/") + name, text); }

    TempFolder folder_;
    // Built on the path of folder_ and declared after it, so it is let go first, both in TearDown
    // and when the members are destroyed.
    std::unique_ptr<ScopedCurrentFolder> here_;
};

// The first text is 45 degrees, 30.25 minutes: 45 * 3600 + 30 * 60 + 0.25 * 60 = 163815. South
// turns the latitude negative, but west is counted on eastward round the globe: 122 degrees 30
// minutes is 441000, and 1296000 - 441000 = 855000. Longitudes therefore stay from 0 up, and a
// text of neither form gives 0 instead of an error.
TEST(MapLatLon, TextsOfEitherFormGiveArcSeconds) {
    struct Case {
        const char* latitude;
        const char* longitude;
        double wantLatitude, wantLongitude;
    } cases[] = {
        {"45.30.25'N", "122.30'W", 163815, 855000},
        {"45.30.25'S", "122 30'00\"W", -163815, 855000},
        {"45 30'15\"N", "122 30'E", 163815, 441000},
        {"45 30'S", "8 15'30\"E", -163800, 29730},
        {"45X30'N", "122", 0, 0},        // neither form
        {"45.30N", "122.30W", 0, 0},     // no minute mark
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        const SPosition p = parseMapLatLon(c.latitude, c.longitude);
        EXPECT_DOUBLE_EQ(p.latitude, c.wantLatitude) << c.latitude;
        EXPECT_DOUBLE_EQ(p.longitude.value, c.wantLongitude) << c.longitude;
        EXPECT_EQ(p.altitude, 0.0);
    }
}

TEST(MapLatLon, OnlyTheFirst255CharactersAreRead) {
    // The minute mark lies past the bound: the text reads as one without a mark.
    const std::string latitude = "45 " + std::string(300, '1') + "'N";
    const std::string longitude = "122 " + std::string(300, '1') + "'W";
    const SPosition p = parseMapLatLon(latitude.c_str(), longitude.c_str());
    EXPECT_EQ(p.latitude, 0.0);
    EXPECT_EQ(p.longitude.value, 0.0);
}

TEST_F(MapFileTest, ADescriptionReadsItsTagsAndScaledGrid) {
    writeMap("chart.map", mapText(kPlottedTags, 2, 2, kCorners));
    CMapFile map;
    // Loading must apply the scale kept here: the 256-pixel tile edge comes out as 128 and the
    // grid point at pixel 1024 as 512.
    map.setScale(0.5f);  // no description yet: only the scale is kept
    map.load("chart.map");
    EXPECT_EQ(std::string(map.mapName.text()), "Chart");
    EXPECT_EQ(map.type, 2);
    EXPECT_EQ(map.getTileSize(), 128);
    EXPECT_EQ(map.width, 1024);  // never scaled
    EXPECT_EQ(map.tileColumns, 4);
    EXPECT_EQ(map.point(1, 1)->x, 512);
    EXPECT_EQ(map.point(1, 1)->y, 512);
    // The 121 degrees west of the corner, counted eastward: 1296000 - 435600 = 860400.
    EXPECT_DOUBLE_EQ(map.point(1, 0)->longitude, 1296000 - 121 * 3600);
    EXPECT_DOUBLE_EQ(map.southWest.latitude, 45 * 3600);

    map.setScale(1.0f);
    EXPECT_EQ(map.getTileSize(), 256);
    EXPECT_EQ(map.point(1, 1)->x, 1024);
    map.updateTiles(0, 0);
    // Tiles are loaded for one scale, so a real change makes them useless. Setting an equal scale
    // must not throw them away, or it would cost a reload.
    map.setScale(1.0f);  // the same scale: the tiles stay
    EXPECT_GT(map.tiles.count(), 0u);
}

TEST_F(MapFileTest, AFileThatDoesNotOpenLeavesTheMapAsItIs) {
    CMapFile map;
    map.load("none.map");
    EXPECT_EQ(map.mapName.length(), 0);
    EXPECT_EQ(map.width, 0);
    EXPECT_FALSE(map.contains(SPosition()));
}

TEST_F(MapFileTest, DescriptionsTheMapCannotBeDrawnFromAreRefused) {
    // The two upper corners differ by a degree of longitude but by no pixel across, so no distance
    // per pixel can be worked out from them.
    const std::vector<SGridPoint> sameX = {{"46 00'N", "122 00'W", 0, 0},
                                           {"46 00'N", "121 00'W", 0, 0},
                                           {"45 00'N", "122 00'W", 0, 1024},
                                           {"45 00'N", "121 00'W", 1024, 1024}};
    const std::string area = "<area>\n45 00'N\n122 00'W\n46 00'N\n121 00'W\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"tile 0", mapText("<name>\nA\n<prfx>\na\n<tile>\n0\n<size>\n64\n64\n" + area, 0, 0, {})},
        {"no size", mapText("<name>\nA\n<prfx>\na\n<tile>\n64\n" + area, 0, 0, {})},
        {"grid below 2x2",
         mapText("<name>\nA\n<prfx>\na\n<tile>\n64\n<size>\n64\n64\n<plot>\n1\n" + area, 2, 1,
                 {kCorners[0], kCorners[1]})},
        {"corners sharing an x",
         mapText("<name>\nA\n<prfx>\na\n<tile>\n64\n<size>\n64\n64\n<plot>\n1\n" + area, 2, 2, sameX)},
        {"tile count beyond an int",
         mapText("<name>\nA\n<prfx>\na\n<tile>\n1\n<size>\n2000000000\n2000000000\n" + area, 0, 0, {})},
        {"grid count beyond the file",
         "<bgno>\n<name>\nA\n<prfx>\na\n<tile>\n64\n<size>\n64\n64\n<grid>\n100000\n100000\n<endo>\n"},
        {"prefix leaving maps", mapText("<name>\nA\n<prfx>\n..\\a\n<tile>\n64\n<size>\n64\n64\n" + area, 0, 0, {})},
        {"image leaving maps", mapText("<name>\nA\n<file>\n..\n<tile>\n256\n<size>\n64\n64\n" + area, 0, 0, {})},
    };
    // The cases with an area would contain the position asked about below if they were accepted,
    // so a false answer there shows that the corners were dropped as well as the name and the
    // size.
    for (const Case& c : cases) {
        writeMap("bad.map", c.text);
        CMapFile map;
        map.load("bad.map");
        EXPECT_EQ(map.mapName.length(), 0) << c.what;
        EXPECT_EQ(map.width, 0) << c.what;
        EXPECT_FALSE(map.contains(makePosition(45.5 * 3600, 1296000 - 121.5 * 3600, 0))) << c.what;
        map.updateTiles(0, 0);
        EXPECT_EQ(map.tiles.count(), 0u) << c.what;
    }
}

TEST_F(MapFileTest, AMapAsWideAsAnIntCountsItsTiles) {
    // 2147483647 / 256 is just under 8388608 and must round up to it. Adding 255 before dividing
    // would overflow an int, so the count needs another way to round. The 300 rows of pixels take
    // two tiles, the second partly filled.
    writeMap("wide.map", mapText("<name>\nW\n<prfx>\nw\n<tile>\n256\n<size>\n2147483647\n300\n", 0, 0, {}));
    CMapFile map;
    map.load("wide.map");
    EXPECT_EQ(map.tileColumns, 8388608);
    EXPECT_EQ(map.tileRows, 2);
}

// The area includes its borders. As longitudes grow eastward, a step west is a smaller value, and
// 0.001 arc-seconds is enough to fall outside.
TEST_F(MapFileTest, TheSouthWestCornerIsContainedAndAHairWestOfItIsNot) {
    writeMap("chart.map", mapText(kPlottedTags, 2, 2, kCorners));
    CMapFile map;
    map.load("chart.map");
    const SPosition corner = map.southWest;
    EXPECT_TRUE(map.contains(corner));
    SPosition west = corner;
    west.longitude = corner.longitude.value - 0.001;
    EXPECT_FALSE(map.contains(west));
    EXPECT_TRUE(map.contains(map.northEast));
    SPosition north = map.northEast;
    north.latitude += 0.001;
    EXPECT_FALSE(map.contains(north));
}

TEST_F(MapFileTest, PositionsAndPixelsConvertThroughTheTwoNearestPoints) {
    writeMap("chart.map", mapText(kPlottedTags, 2, 2, kCorners));
    CMapFile map;
    map.load("chart.map");
    struct Case {
        int x, y;
    } pixels[] = {{512, 512}, {100, 900}, {1000, 20}};
    // Going to a position and back may lose a few pixels, since feet per pixel are derived from
    // the grid and the result is rounded to whole pixels. Eight pixels are allowed on each axis.
    for (const Case& c : pixels) {
        SPosition p;
        map.pixelToPosition(c.x, c.y, p);
        EXPECT_TRUE(map.contains(p));
        int x = -1, y = -1;
        map.positionToPixel(p, x, y);
        EXPECT_NEAR(x, c.x, 8) << c.x;
        EXPECT_NEAR(y, c.y, 8) << c.y;
    }
    // One degree of latitude is 60 NM over 1024 pixels.
    EXPECT_NEAR(map.pixelDistance(0, 0, 0, 1024), 60 * 6076.0, 60 * 6076.0 * 0.01);
    EXPECT_DOUBLE_EQ(map.pixelDistance(0, 0, 3, 4), map.pixelDistance(3, 4, 0, 0));
    EXPECT_GT(map.areaSize(), 0.0);
}

TEST_F(MapFileTest, TheTileWindowFollowsTheCentre) {
    writeMap("wide.map", mapText("<name>\nWide\n<prfx>\nw\n<tile>\n256\n<size>\n4096\n512\n", 0, 0, {}));
    CMapFile map;
    map.load("wide.map");
    ASSERT_EQ(map.tileColumns, 16);
    ScopedFatalCatcher fatal;  // missing raw tiles are blank, not fatal
    map.updateTiles(100, 100);
    // Lists the columns of row 0 alone, so a column held in both rows shows up once. The list
    // counts from 1.
    auto columns = [&] {
        std::vector<int> seen;
        for (std::uint32_t i = 1; i <= map.tiles.count(); ++i)
            if (map.tiles.at(i)->row == 0) seen.push_back(map.tiles.at(i)->column);
        return seen;
    };
    // The window is five columns wide. Pixel 100 lies in column 0, and the window is moved to the
    // right to stay in the map instead of being cut to three columns. Pixel 2000 lies in column 7
    // (2000 / 256), which gives two columns on either side, 5 to 9.
    EXPECT_EQ(columns(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(map.tiles.count(), 10u);  // rows 0 and 1 only: the map's far edge
    map.updateTiles(2000, 100);
    EXPECT_EQ(columns(), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(map.findTile(4, 0), nullptr);
    // Making the map active keeps the tiles it has; making it inactive drops them.
    map.setActive(1);
    EXPECT_EQ(map.tiles.count(), 10u);
    map.setActive(0);
    EXPECT_EQ(map.tiles.count(), 0u);
}

TEST_F(MapFileTest, RawTilesAreNumberedRowByRowFromOne) {
    writeMap("usa.map", mapText("<name>\nUSA\n<prfx>\nusa\n<tile>\n4\n<size>\n16\n8\n", 0, 0, {}));
    CMapFile map;
    map.load("usa.map");
    ScopedFatalCatcher fatal;
    map.updateTiles(0, 0);
    // The map is 16 / 4 = 4 tiles wide, so column 2 of row 1 is number 1 * 4 + 2 + 1 = 7.
    const CMapTile* tile = map.findTile(2, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(std::string(tile->fileName.text()), "maps\\usa7.raw");
    EXPECT_TRUE(static_cast<const CPackedMapTile*>(tile)->bitmap.isEmpty());
}

TEST_F(MapFileTest, ARawTileIsResampledWithThePalette) {
    // A 2x2 source tile of indices 1..4 drawn at 4x4.
    writeMap("t.map", mapText("<name>\nT\n<prfx>\nt\n<tile>\n2\n<size>\n2\n2\n", 0, 0, {}));
    writeFile("maps/t1.raw", std::string("\x01\x02\x03\x04", 4));
    std::string act(768, '\0');
    // The palette has three bytes an entry, red first, so entry i starts at byte 3 * i. Entry 4
    // has red 240, which is looked for again at the end of the test.
    for (int i = 1; i <= 4; ++i) act[3 * i] = static_cast<char>(60 * i);  // red = 60 i
    writeFile("maps/t.act", act);
    CMapFile map;
    map.load("t.map");
    map.setScale(2.0f);
    map.updateTiles(0, 0);
    auto* tile = static_cast<CPackedMapTile*>(map.findTile(0, 0));
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->bitmap.width, 4);
    // Each source pixel covers a 2x2 block of the scaled tile, so the four corners show the
    // indices 1 to 4 unchanged. Indices must be picked and not blended, as a value between two of
    // them would name an unrelated colour.
    EXPECT_EQ(tile->bitmap.getPixel(0, 0), 1);
    EXPECT_EQ(tile->bitmap.getPixel(3, 0), 2);
    EXPECT_EQ(tile->bitmap.getPixel(0, 3), 3);
    EXPECT_EQ(tile->bitmap.getPixel(3, 3), 4);
    std::uint8_t palette[768];
    tile->bitmap.getPalette(palette);
    EXPECT_EQ(palette[3 * 4], 240);
}

// ---- ECW tiles through a reader of the test's own ----

struct SFakeECW {
    // The reader is a pair of plain function pointers without a context argument, so the fakes can
    // share data with the tests through statics only. The views pile up until a test clears them.
    static inline int width = 600, height = 1000;
    static inline std::vector<std::vector<int>> views;  // x0, y0, x1, y1, w, h
};

bool fakeInfo(CECWImage& image, const char* file) {
    image.fileName = file;
    image.imageWidth = SFakeECW::width;
    image.imageHeight = SFakeECW::height;
    image.bands = 3;
    return true;
}

// Fills the buffer supplied by the tile without gaps, outputWidth values to a row. A tile that
// asks for a narrower part has to spread the rows itself.
bool fakeImage(CECWImage& image, const char*) {
    SFakeECW::views.push_back(
        {image.x0, image.y0, image.x1, image.y1, image.outputWidth, image.outputHeight});
    for (int i = 0; i < image.outputWidth * image.outputHeight; ++i) image.buffer[i] = 0xFF102030u;
    return true;
}

// The reader is a member, so it lives from SetUp until TearDown has put the default back.
// ECWWithoutLibrary depends on that step, as the fakes would give it pixels.
class ECWTileTest : public MapFileTest {
protected:
    void SetUp() override {
        MapFileTest::SetUp();
        SFakeECW::views.clear();
        setECWReader(&reader_);
    }
    void TearDown() override {
        setECWReader(nullptr);
        MapFileTest::TearDown();
    }
    const SECWReader reader_{fakeInfo, fakeImage};
};

TEST_F(ECWTileTest, EdgeTilesDecodeOnlyThePartTheImageHas) {
    const int s = 128;
    for (int column = 0; column < 3; ++column) {
        CECWMapTile tile;
        tile.load("maps\\sat.ecw", "", column, 0, 256, s);
        ASSERT_TRUE(tile.pixels) << column;
    }
    ASSERT_EQ(SFakeECW::views.size(), 3u);
    EXPECT_EQ(SFakeECW::views[0], (std::vector<int>{0, 0, 256, 256, s, s}));
    EXPECT_EQ(SFakeECW::views[1], (std::vector<int>{256, 0, 512, 256, s, s}));
    EXPECT_EQ(SFakeECW::views[2], (std::vector<int>{512, 0, 599, s, 87, s}));

    CECWMapTile edge;
    edge.load("maps\\sat.ecw", "", 2, 0, 256, s);
    // The last tile's decoded part is 87 pixels wide while a row of the tile has 128. Index 87
    // being zero shows that the rows were not left packed, and the last row, starting at 127 *
    // 128, is filled to the same column.
    EXPECT_EQ(edge.pixels[86], 0xFF102030u);
    EXPECT_EQ(edge.pixels[87], 0u);
    EXPECT_EQ(edge.pixels[static_cast<std::size_t>(s - 1) * s + 86], 0xFF102030u);

    SFakeECW::views.clear();
    CECWMapTile outside;
    // Column 3 starts at pixel 768 of an image 600 wide. Such a tile still has a buffer, unlike
    // one whose image cannot be read.
    outside.load("maps\\sat.ecw", "", 3, 0, 256, s);  // past the image: zeroed, nothing decoded
    ASSERT_TRUE(outside.pixels);
    EXPECT_TRUE(SFakeECW::views.empty());
    EXPECT_EQ(outside.pixels[0], 0u);
}

TEST_F(ECWTileTest, TilesDrawTheirPixelsIntoTheClippedFrame) {
    ScopedDrawState state;
    std::vector<std::uint32_t> frame(64 * 32, 0);
    mapFrameBuffer(frame.data(), 64, 32, 32, 64 * 4);
    CECWMapTile tile;
    tile.load("maps\\sat.ecw", "", 0, 0, 256, 16);
    // The tile covers columns -4 to 11 and rows 10 to 25. Its first four columns fall left of the
    // clip, so columns 0 to 7 remain, and the clip bottom of 100 must be cut to the 32 rows of the
    // frame.
    tile.draw(-4, 10, 0, 0, 8, 100);  // clip right 8 is not drawn; the bottom is the frame's
    // The shifts are taken from the display, so the test holds for whichever channel order the
    // frame has.
    const std::uint32_t want = (0x10u << displayChannels32.redShift) | (0x20u << displayChannels32.greenShift) |
                               (0x30u << displayChannels32.blueShift);
    EXPECT_EQ(frame[10 * 64 + 0], want);
    EXPECT_EQ(frame[10 * 64 + 7], want);
    EXPECT_EQ(frame[10 * 64 + 8], 0u);
    EXPECT_EQ(frame[25 * 64 + 0], want);
    EXPECT_EQ(frame[26 * 64 + 0], 0u);  // the tile's 16 rows end
    EXPECT_EQ(frame[9 * 64 + 0], 0u);
}

TEST(ECWWithoutLibrary, TilesHoldNoPixels) {
    CECWMapTile tile;
    tile.load("maps\\sat.ecw", "", 0, 0, 256, 64);
    EXPECT_FALSE(tile.pixels);
    tile.draw(0, 0, 0, 0, 10, 10);  // draws nothing
}

}  // namespace
