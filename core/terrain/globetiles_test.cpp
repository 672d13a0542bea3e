#include "core/terrain/globetiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "core/terrain/testing/coast_files.h"
#include "engine/texturecache.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// Art index of type t at pixel (x, y): below 64, as the art's first palette quarter holds it.
int artIndex(int type, int x, int y) { return (3 * x + y + type) % 64; }
// Palette entry i of type t.
void artColour(int type, int i, std::uint8_t (&rgb)[3]) {
    rgb[0] = static_cast<std::uint8_t>(type);
    rgb[1] = static_cast<std::uint8_t>(i);
    rgb[2] = 7;
}

// "system\globe\<type><b><3 - a><code><D|N>" at the edge, written only under that name.
void writeArt(int type, int a, int b, int edge, char kind = 'D') {
    std::filesystem::create_directories("system/globe");
    char base[64];
    std::snprintf(base, sizeof base, "system/globe/%.2X%d%d%d%c", type, b, 3 - a, textureSizeCode(edge), kind);
    std::string pixels(static_cast<std::size_t>(edge) * edge, '\0');
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge; ++x)
            pixels[static_cast<std::size_t>(y) * edge + x] = static_cast<char>(artIndex(type, x, y));
    std::string palette(768, '\0');
    for (int i = 0; i < 256; ++i) {
        std::uint8_t rgb[3];
        artColour(type, i, rgb);
        for (int c = 0; c < 3; ++c) palette[3 * i + c] = static_cast<char>(rgb[c]);
    }
    std::ofstream(std::string(base) + ".RAW", std::ios::binary) << pixels;
    std::ofstream(std::string(base) + ".ACT", std::ios::binary) << palette;
}

// Every sub-block of the types at the edge.
void writeAllArt(std::initializer_list<int> types, int edge) {
    for (int type : types)
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) writeArt(type, a, b, edge);
}

// The 16-pixel atlas of a type: palette entry 0 only, one colour.
std::uint32_t writeAtlas(int type) {
    std::filesystem::create_directories("system/globe");
    char base[64];
    std::snprintf(base, sizeof base, "system/globe/%.2XFF1", type);
    std::string palette(768, '\0');
    palette[0] = static_cast<char>(type);
    palette[1] = '\x40';
    palette[2] = '\x80';
    std::ofstream(std::string(base) + ".RAW", std::ios::binary) << std::string(64 * 64, '\0');
    std::ofstream(std::string(base) + ".ACT", std::ios::binary) << palette;
    return 0xFF000000u | static_cast<std::uint32_t>(type) << 16 | 0x4080u;
}

void writeWords(const std::string& path, const std::vector<std::int32_t>& words) {
    std::ofstream out(path, std::ios::binary);
    for (std::int32_t w : words)
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((w >> (8 * i)) & 0xFF));
}

// A mask file of one mask whose runs at 256, 128 and 16 pixels copy the pixels [from, to) of
// the tile, as fractions of its pixel count.
void writeBandMask(const std::string& path, double from, double to) {
    std::vector<std::int32_t> words = {1, 3, 0};
    for (int edge : {256, 128, 16}) {
        const int n = edge * edge, a = static_cast<int>(n * from), b = static_cast<int>(n * to);
        words.insert(words.end(), {3, a, b - a, n - b});
    }
    writeWords(path, words);
}

// The three layers' masks over the first, second and third quarter of the tile's pixels.
struct SQuarterMasks {
    CMask masks[3];
    SQuarterMasks() {
        for (int i = 0; i < 3; ++i) {
            const std::string name = "quarter" + std::to_string(i) + ".msk";
            writeBandMask(name, i / 4.0, (i + 1) / 4.0);
            masks[i].Load(name.c_str());
        }
    }
};

// A coastline cell whose land is the band 10 to 50 units east: the water shows west of it
// and east of it.
struct SBandArea {
    CGroundArea area;
    SBandArea() {
        area.polygons = new CGroundTypePolygonSet;
        coasttesting::addPolygon(*area.polygons, {{10, -1}, {50, -1}, {50, 81}, {10, 81}});
    }
    static bool isWater(int x, int edge) {
        return x < static_cast<int>(edge * (10 / kTileAreaUnits)) ||
               x >= static_cast<int>(edge * (50 / kTileAreaUnits));
    }
};

class GlobeTiles : public ::testing::Test {
protected:
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    void SetUp() override {
        clearGlobeTileCaches();
        clearGroundTextureAtlas();
    }
    void TearDown() override {
        clearGlobeTileCaches();
        clearGroundTextureAtlas();
    }
};

std::uint32_t code(int base, int layer1, int layer2, int layer3) {
    return static_cast<std::uint32_t>(base) << 24 | static_cast<std::uint32_t>(layer2) << 16 |
           static_cast<std::uint32_t>(layer1) << 8 | static_cast<std::uint32_t>(layer3);
}

TEST_F(GlobeTiles, FourEqualTypesGiveTheBaseWithWaterOutsideTheArea) {
    for (const int edge : {128, 256}) {
        SCOPED_TRACE(edge);
        writeArt(0x05, 2, 1, edge);
        writeArt(kWaterGroundType, 0, 0, edge);
        SQuarterMasks quarters;
        CTextureRGB tile;
        ASSERT_TRUE(composeTile(tile, 0x05050505u, 2, 1, nullptr, edge, 2, quarters.masks));
        ASSERT_EQ(tile.format, 0);
        ASSERT_EQ(tile.width, edge);
        EXPECT_EQ(tile.opacity, nullptr);
        int wrong = 0;
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x) wrong += tile.indices[y * edge + x] != artIndex(0x05, x, y);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(tile.palette[3 * 200], 0x05);

        SBandArea band;
        ASSERT_TRUE(composeTile(tile, 0x05050505u, 2, 1, &band.area, edge, 2, quarters.masks));
        ASSERT_NE(tile.opacity, nullptr);
        wrong = 0;
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x) {
                const bool water = SBandArea::isWater(x, edge);
                const int index = water ? artIndex(kWaterGroundType, x, y) + 64 : artIndex(0x05, x, y);
                wrong += tile.indices[y * edge + x] != index || tile.opacity[y * edge + x] != (water ? 0 : 255);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(tile.palette[3 * 64], kWaterGroundType);  // the water's quarter
        EXPECT_EQ(tile.palette[3 * 63], 0x05);
    }
    // At 16 pixels the tile is ARGB from the atlases, the water copied as it is.
    const std::uint32_t plateau = writeAtlas(0x05), water = writeAtlas(kWaterGroundType);
    SQuarterMasks quarters;
    SBandArea band;
    CTextureRGB tile;
    ASSERT_TRUE(composeTile(tile, 0x05050505u, 0, 0, &band.area, 16, 2, quarters.masks));
    ASSERT_EQ(tile.format, 2);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(tile.pixels32[5 * 16 + x], SBandArea::isWater(x, 16) ? water : plateau) << x;
}

// The water's rows take the area's crossings as the area gives them, on vertices and along
// edges that lie on a row line too.
TEST(GlobeTileWater, RowCrossingsAreTheAreasOwn) {
    CGroundArea area;
    area.polygons = new CGroundTypePolygonSet;
    coasttesting::addPolygon(*area.polygons, {{10, 20}, {60, 20}, {60, 60}, {10, 60}});
    coasttesting::addPolygon(*area.polygons, {{20, 30}, {50, 25}, {45, 50}, {30, 40}, {15, 45}});
    coasttesting::addPolygon(*area.polygons, {{70, -5}, {85, 40}, {70, 85}});
    const CAreaRowCrossings rows(area);
    std::vector<float> ours, theirs;
    for (const double height : {-5.0, 0.5, 20.0, 25.0, 30.0, 33.3, 40.0, 45.0, 59.99, 60.0, 79.0, 85.0, 90.0}) {
        EXPECT_EQ(
            rows.crossings(height, kTileAreaUnits, ours),
            area.edgeCrossings(makePosition(height, 0.0, 0.0), makePosition(height, kTileAreaUnits, 0.0), theirs));
        EXPECT_EQ(ours, theirs) << height;
    }
    CGroundArea empty;
    EXPECT_EQ(CAreaRowCrossings(empty).crossings(10.0, kTileAreaUnits, ours), 1);
}

TEST_F(GlobeTiles, WaterAloneStopsAtTheBaseAndOtherEdgesBuildNothing) {
    writeArt(kWaterGroundType, 0, 0, 128);
    writeArt(0x05, 0, 0, 128);
    SQuarterMasks quarters;
    CTextureRGB tile;
    ASSERT_TRUE(composeTile(tile, code(kWaterGroundType, 5, 5, 5), 0, 0, nullptr, 128, 2, quarters.masks));
    for (int x = 0; x < 128; ++x) EXPECT_EQ(tile.indices[x], artIndex(kWaterGroundType, x, 0)) << x;
    for (const int edge : {32, 64, 512})
        EXPECT_FALSE(composeTile(tile, 0x05050505u, 0, 0, nullptr, edge, 2, quarters.masks));
    EXPECT_EQ(tile.width, 128);  // untouched
}

TEST_F(GlobeTiles, ANightWaterRequestIsTheBlankTexture) {
    writeArt(kWaterGroundType, 0, 0, 128, 'N');
    writeArt(kWaterGroundType, 0, 0, 128, 'D');
    CGlobeTileCache cache;
    cache.create(4, 128);
    CTextureRGB* night = cache.get("0C", 0, 0, 1);
    ASSERT_EQ(night, &cache.blank());
    ASSERT_EQ(night->width, 128);
    ASSERT_EQ(night->format, 0);
    int lit = 0;
    for (int i = 0; i < 128 * 128; ++i) lit += night->indices[i] != 0;
    for (int i = 0; i < 768; ++i) lit += night->palette[i] != 0;
    EXPECT_EQ(lit, 0);
    // A night file that is not there is blank as well; the day water is the art.
    EXPECT_EQ(cache.get("05", 0, 0, 1), &cache.blank());
    CTextureRGB* day = cache.get("0C", 0, 0, 2);
    ASSERT_NE(day, &cache.blank());
    EXPECT_EQ(day->indices[5], artIndex(kWaterGroundType, 5, 0));
    EXPECT_EQ(cache.misses(), 1);
    // A missing day file stops the program.
    EXPECT_FATAL(cache.get("05", 0, 0, 2), "load - Bad texture length : system\\globe\\05034D.RAW,-1");
}

// Sub-block row a and column b name the file by b, then 3 - a, then the size code.
TEST_F(GlobeTiles, GroundTextureFilesNameTheColumnThenThreeLessTheRow) {
    const struct {
        int a, b, edge;
        const char* file;
    } cases[] = {{0, 1, 128, "system/globe/13134D.RAW"}, {2, 3, 256, "system/globe/13315D.RAW"}};
    for (const auto& c : cases) {
        writeArt(0x13, c.a, c.b, c.edge);
        ASSERT_TRUE(std::filesystem::exists(c.file)) << c.file;
        CTextureRGB scratch;
        CTextureRGB* art = getGroundTexture(0x13, c.a, c.b, c.edge, 2, scratch);
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->width, c.edge);
        EXPECT_EQ(art, getGroundTextureByName("13", c.a, c.b, c.edge, scratch));  // a hit
    }
    CTextureRGB scratch;
    EXPECT_EQ(getGroundTextureByName("1G", 0, 1, 128, scratch), nullptr);
    EXPECT_EQ(getGroundTexture(0x13, 0, 1, 64, 2, scratch), nullptr);
    EXPECT_EQ(globeTileCache128.hits(), 1);
    EXPECT_EQ(globeTileCache128.misses(), 1);
}

TEST_F(GlobeTiles, TheCacheReplacesTheLeastRecentlyUsedEntry) {
    for (int type : {1, 2, 3}) writeArt(type, 0, 0, 128);
    CGlobeTileCache cache;
    cache.create(2, 128);
    CTextureRGB* first = cache.get("01", 0, 0, 2);
    cache.get("02", 0, 0, 2);
    EXPECT_EQ(cache.get("01", 0, 0, 2), first);
    cache.get("03", 0, 0, 2);  // takes 02's entry
    EXPECT_EQ(cache.hits(), 1);
    EXPECT_EQ(cache.get("01", 0, 0, 2), first);
    EXPECT_EQ(cache.hits(), 2);
    CTextureRGB* again = cache.get("02", 0, 0, 2);
    EXPECT_EQ(cache.misses(), 4);
    EXPECT_EQ(again->indices[1], artIndex(2, 1, 0));
}

// Each laid layer takes its own palette quarter and adds its offset to its indices; a layer
// equal to the base, or water, is not laid.
TEST_F(GlobeTiles, EachLayerTakesItsPaletteQuarterThroughItsMask) {
    writeAllArt({0x10, 0x11, 0x12, 0x13, kWaterGroundType}, 128);
    SQuarterMasks quarters;
    SBandArea band;
    constexpr int kEdge = 128, kQuarterRows = kEdge / 4;
    // Per quarter of rows: the type shown and its palette offset (-1: the base).
    const struct {
        const char* what;
        std::uint32_t typeCode;
        bool byName, withArea;
        int types[4], offsets[4];
        int quarters[4];  // the type whose colours each palette quarter holds
        int skipped;
    } cases[] = {
        {"three layers",
         code(0x10, 0x11, 0x12, 0x13),
         false,
         false,
         {0x11, 0x12, 0x13, 0x10},
         {64, 128, 192, 0},
         {0x10, 0x11, 0x12, 0x13},
         0},
        {"an equal and a water layer",
         code(0x10, 0x10, kWaterGroundType, 0x13),
         false,
         false,
         {0x10, 0x10, 0x13, 0x10},
         {0, 0, 64, 0},
         {0x10, 0x13, 0x10, 0x10},
         0},
        // With water the third layer reuses the second's quarter: the second shows its colours.
        {"three layers and water",
         code(0x10, 0x11, 0x12, 0x13),
         false,
         true,
         {0x11, 0x12, 0x13, 0x10},
         {64, 128, 128, 0},
         {0x10, 0x11, 0x13, kWaterGroundType},
         0},
        {"a name: the last layer skipped",
         0,
         true,
         true,
         {0x11, 0x12, 0x10, 0x10},
         {64, 128, 0, 0},
         {0x10, 0x11, 0x12, kWaterGroundType},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTextureRGB tile;
        const CGroundArea* area = c.withArea ? &band.area : nullptr;
        if (c.byName)
            ASSERT_EQ(composeTileByName(tile, "1011121300", area, kEdge, quarters.masks), c.skipped);
        else
            ASSERT_TRUE(composeTile(tile, c.typeCode, 0, 0, area, kEdge, 2, quarters.masks));
        int wrong = 0;
        for (int y = 0; y < kEdge; ++y)
            for (int x = 0; x < kEdge; ++x) {
                if (c.withArea && SBandArea::isWater(x, kEdge)) {
                    wrong += tile.indices[y * kEdge + x] != artIndex(kWaterGroundType, x, y) + 192 ||
                             tile.opacity[y * kEdge + x] != 0;
                    continue;
                }
                const int q = y / kQuarterRows;
                wrong += tile.indices[y * kEdge + x] != artIndex(c.types[q], x, y) + c.offsets[q];
            }
        EXPECT_EQ(wrong, 0);
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(tile.palette[3 * (64 * q + 9)], c.quarters[q]) << q;
            // A laid quarter holds the layer's first 64 entries, the others the base's own.
            EXPECT_EQ(tile.palette[3 * (64 * q + 9) + 1], c.quarters[q] == 0x10 ? 64 * q + 9 : 9) << q;
        }
    }
}

// The runs of a mask index the tile: a mask number outside the masks lays nothing, and runs
// that end on the tile's last pixel lay it.
TEST_F(GlobeTiles, MaskRunsStayInsideTheTile) {
    writeAllArt({0x10, 0x11}, 128);
    CMask masks[3];
    writeBandMask("tail.msk", 0.75, 1.0);
    for (CMask& m : masks) m.Load("tail.msk");
    const struct {
        int selected;
        bool laid;
    } cases[] = {{0, true}, {1, false}, {31, false}, {32, false}, {-1, false}, {1 << 30, false}};
    for (const auto& c : cases) {
        for (CMask& m : masks) m.selected = c.selected;
        CTextureRGB tile;
        ASSERT_TRUE(composeTile(tile, code(0x10, 0x11, 0x10, 0x10), 0, 0, nullptr, 128, 2, masks));
        const int last = 128 * 128 - 1;
        EXPECT_EQ(tile.indices[last], c.laid ? artIndex(0x11, 127, 127) + 64 : artIndex(0x10, 127, 127)) << c.selected;
        EXPECT_EQ(tile.indices[0], artIndex(0x10, 0, 0)) << c.selected;
    }
}

// Runs of every length against the block steps of the copy: each laid pixel takes the layer,
// and the pixels on either side of a run keep the base.
TEST_F(GlobeTiles, RunsOfAnyLengthLayTheirPixelsAndNoOthers) {
    writeAllArt({0x10, 0x11}, 128);
    const std::vector<std::int32_t> runs = {3, 1,  2,  5, 1, 15, 7, 16, 16, 17, 9,  63, 1,
                                            64, 33, 65, 4, 130, 2, 31, 0, 32, 5, 200, 1, 14};
    // One mask, its lists at 256, 128 and 16 pixels; only the 128 one copies.
    std::vector<std::int32_t> words = {1, 3, 0, 1, 256 * 256, static_cast<std::int32_t>(runs.size())};
    words.insert(words.end(), runs.begin(), runs.end());
    words.insert(words.end(), {1, 16 * 16});
    writeWords("odd.msk", words);
    CMask masks[3];
    for (CMask& m : masks) m.Load("odd.msk");
    std::vector<bool> laid(128 * 128, false);
    std::size_t at = 0;
    for (std::size_t i = 0; i < runs.size(); ++i)
        for (int k = 0; k < runs[i]; ++k, ++at) laid[at] = i % 2 == 1;
    CTextureRGB tile;
    ASSERT_TRUE(composeTile(tile, code(0x10, 0x11, 0x10, 0x10), 0, 0, nullptr, 128, 2, masks));
    int wrong = 0;
    for (int i = 0; i < 128 * 128; ++i) {
        const int x = i % 128, y = i / 128;
        wrong += tile.indices[i] != (laid[i] ? artIndex(0x11, x, y) + 64 : artIndex(0x10, x, y));
    }
    EXPECT_EQ(wrong, 0);
}

// The water follows the coastline as it is at each composition: the same area moved in place,
// or at another edge, cuts its new spans (short ones at the tile's sides among them).
TEST_F(GlobeTiles, TheWaterFollowsTheCoastlineEachTime) {
    writeAllArt({0x05, kWaterGroundType}, 128);
    writeAllArt({0x05, kWaterGroundType}, 256);
    SQuarterMasks quarters;
    CGroundArea area;
    area.polygons = new CGroundTypePolygonSet;
    CGroundTypePolygon* band = coasttesting::addPolygon(*area.polygons, {{3, -1}, {78.5, -1}, {78.5, 81}, {3, 81}});
    const struct {
        int edge;
        double west, east;
    } cases[] = {{128, 3, 78.5}, {128, 3, 78.5}, {128, 10.3, 47}, {256, 10.3, 47}, {256, 3, 78.5}, {128, 3, 78.5}};
    CTextureRGB tile;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.edge) + " " + std::to_string(c.west) + " " + std::to_string(c.east));
        for (int k = 0; k < 4; ++k) band->vertexAt(k)->x = k == 0 || k == 3 ? c.west : c.east;
        ASSERT_TRUE(composeTile(tile, 0x05050505u, 0, 0, &area, c.edge, 2, quarters.masks));
        const int west = static_cast<int>(c.edge * (c.west / kTileAreaUnits));
        const int east = static_cast<int>(c.edge * (c.east / kTileAreaUnits));
        int wrong = 0;
        for (int y = 0; y < c.edge; ++y)
            for (int x = 0; x < c.edge; ++x) {
                const bool water = x < west || x >= east;
                const int i = y * c.edge + x;
                wrong += tile.indices[i] != (water ? artIndex(kWaterGroundType, x, y) + 64 : artIndex(0x05, x, y)) ||
                         tile.opacity[i] != (water ? 0 : 255);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The program's own art and masks: a plateau tile with lowland at its south-west corner shows
// the lowland exactly where the side mask copies, the plateau elsewhere.
TEST(GlobeTilesSample, ATileOfTwoTypesHoldsBothAlongItsMask) {
    const std::string folder = ZYL_PROGRAM_DIR;
    if (!std::filesystem::exists(folder + "/system/globe/blendsid.msk"))
        GTEST_SKIP() << "no sample world in " << folder;
    ScopedCurrentFolder here(folder);
    clearGlobeTileCaches();
    CMask masks[3];
    masks[0].Load("system\\globe\\blendsid.msk");
    masks[1].Load("system\\globe\\blendcnr.msk");
    masks[2].Load("system\\globe\\blendtop.msk");
    for (CMask& m : masks) m.selected = 5;
    CTextureRGB tile;
    ASSERT_TRUE(composeTile(tile, code(0x05, 0x00, 0x05, 0x05), 1, 2, nullptr, 256, 2, masks));
    std::vector<bool> copied(256 * 256, false);
    std::size_t at = 0;
    const std::vector<std::int32_t>& runs = masks[0].runs(5, 0);
    for (std::size_t i = 0; i < runs.size(); ++i)
        for (int k = 0; k < runs[i]; ++k, ++at)
            if (i % 2) copied[at] = true;
    CTextureRGB scratch;
    const CTextureRGB* lowland = getGroundTexture(0x00, 1, 2, 256, 2, scratch);
    ASSERT_NE(lowland, nullptr);
    std::vector<std::uint8_t> lowlandIndices(lowland->indices, lowland->indices + 256 * 256);
    const CTextureRGB* plateau = getGroundTexture(0x05, 1, 2, 256, 2, scratch);
    int wrong = 0, shown[2] = {};
    for (int i = 0; i < 256 * 256; ++i) {
        const int index = tile.indices[i];
        wrong += copied[i] ? index != lowlandIndices[static_cast<std::size_t>(i)] + 64 : index != plateau->indices[i];
        ++shown[copied[i] ? 1 : 0];
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(shown[0], 256 * 96);  // about half and half, north and south
    EXPECT_GT(shown[1], 256 * 96);
    EXPECT_FALSE(copied[0]);
    EXPECT_TRUE(copied[256 * 256 - 1]);
    // The lowland's green in the second quarter, the plateau's rock in the first.
    EXPECT_GT(tile.palette[3 * 96 + 1], tile.palette[3 * 96]);
    EXPECT_EQ(tile.palette[3 * 32], tile.palette[3 * 32 + 1] + 6);
    clearGlobeTileCaches();
}

// The seam: a tile of the grid builds its blended texture into the texture cache, ARGB with
// clear water where it has a coastline, indexed without; a type without art leaves the base.
TEST_F(GlobeTiles, TheTileBuilderHandsTheBlendToTheTextureCache) {
    writeAllArt({0x10, 0x11, kWaterGroundType}, 128);
    writeArt(0x10, 0, 0, 256);  // 0x11 has no 256-pixel art
    initTexture(16);
    setTextureCache(&textureCacheEntries());
    SBandArea band;
    const std::vector<CMask> saved(std::begin(blendMasks), std::end(blendMasks));
    writeBandMask("south.msk", 0.5, 1.0);
    blendMasks[0].Load("south.msk");
    const struct {
        int size;
        bool withArea;
        bool blended;
    } cases[] = {{128, false, true}, {128, true, true}, {256, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.withArea ? " with water" : ""));
        STextureRef entry{};
        std::snprintf(entry.name, sizeof entry.name, "tile%d%d", c.size, c.withArea);
        const STileTextureRequest request{
            code(0x10, 0x11, 0x10, 0x10), 0, 0, c.withArea ? &band.area : nullptr, c.size, 2, 0};
        EXPECT_TRUE(buildBlendedTileTexture(request, entry));
        const int slot = gTextureCache ? gTextureCache->find(entry) : -1;
        ASSERT_GE(slot, 0);
        const STextureSlot& s = gTextureCache->slots[slot];
        const int last = c.size * c.size - 1, x = c.size - 1, y = c.size - 1;
        if (c.withArea) {
            ASSERT_NE(s.pixels32, nullptr);
            EXPECT_EQ(s.pixels32[last] >> 24, 0u);  // water, clear
            const int land = (c.size - 1) * c.size + 40;
            EXPECT_EQ(s.pixels32[land],
                      0xFF000000u | 0x11u << 16 | static_cast<std::uint32_t>(artIndex(0x11, 40, y)) << 8 | 7);
        } else {
            ASSERT_NE(s.pixels, nullptr);
            EXPECT_EQ(s.pixels[last], c.blended ? artIndex(0x11, x, y) + 64 : artIndex(0x10, x, y));
            EXPECT_EQ(s.pixels[0], artIndex(0x10, 0, 0));
        }
    }
    std::copy(saved.begin(), saved.end(), std::begin(blendMasks));
    setTextureCache(nullptr);
    shutdownTexture();
}

// A test image of w x w: each pixel tells its tile and place.
std::uint32_t marker(int tile, int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(tile) << 16 | static_cast<std::uint32_t>(x) << 8 |
           static_cast<std::uint32_t>(y);
}
void writeMarkedTga(const std::string& name, int tile, int edge) {
    CTextureRGB t;
    t.format = 2;
    t.allocate(edge, edge);
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge; ++x) t.pixels32[y * edge + x] = marker(tile, x, y);
    t.writeTGA(name.c_str(), 32);
}

// A grid of n x n marked TGA tiles of 8 pixels with a border of 1.
void nameMarkedTiles(CCompositeTextureRGB& grid, int n) {
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const std::string name = "tile" + std::to_string(c + r * n) + ".tga";
            writeMarkedTga(name, c + r * n, 8);
            grid.AddTextureName(name.c_str(), c, r);
        }
}

TEST_F(GlobeTiles, ARegionOverFourTilesIsSeamlessAndOneInsideATileTouchesOnlyIt) {
    CCompositeTextureRGB grid;
    grid.create(2, 8, 1, 0);
    nameMarkedTiles(grid, 2);
    EXPECT_EQ(grid.interiorWidth(), 12);
    CTextureRGB region;
    grid.GetRegion(3.5, 2.2, 9.1, 10.7, region);  // x 3..10, y 2..11
    ASSERT_EQ(region.width, 7);
    ASSERT_EQ(region.height, 9);
    int wrong = 0;
    for (int dy = 0; dy < 9; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            const int x = dx + 3, y = dy + 2;
            wrong += region.pixels32[dy * 7 + dx] != marker(x / 6 + 2 * (y / 6), x % 6 + 1, y % 6 + 1);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(grid.loadedCount(), 4);

    CCompositeTextureRGB fresh;
    fresh.create(2, 8, 1, 0);
    nameMarkedTiles(fresh, 2);
    CTextureRGB inside;
    fresh.GetRegion(6.0, 0.5, 11.9, 5.5, inside);
    EXPECT_EQ(fresh.loadedCount(), 1);
    EXPECT_TRUE(fresh.isLoaded(1, 0));
    EXPECT_EQ(inside.pixels32[0], marker(1, 1, 1));
    // A region past the grid copies only what the grid holds.
    CTextureRGB past;
    fresh.GetRegion(10.0, 10.0, 14.0, 14.0, past);
    EXPECT_EQ(past.pixels32[0], marker(3, 5, 5));
    EXPECT_EQ(past.pixels32[3], 0u);
}

TEST_F(GlobeTiles, TheTileAfterTheLimitFreesTheLeastRecentlyUsedOne) {
    CCompositeTextureRGB grid;
    grid.create(3, 8, 1, 2);
    nameMarkedTiles(grid, 3);
    CTextureRGB pixel;
    auto use = [&](int c, int r) { grid.GetRegion(c * 6 + 1, r * 6 + 1, c * 6 + 2, r * 6 + 2, pixel); };
    use(0, 0);
    use(1, 0);
    use(0, 0);
    use(2, 0);  // the third: tile (1, 0) was used longest ago
    EXPECT_EQ(grid.loadedCount(), 2);
    EXPECT_TRUE(grid.isLoaded(0, 0));
    EXPECT_FALSE(grid.isLoaded(1, 0));
    EXPECT_TRUE(grid.isLoaded(2, 0));
    // At a limit of one each tile loaded is the one kept.
    CCompositeTextureRGB one;
    one.create(2, 8, 1, 1);
    nameMarkedTiles(one, 2);
    CTextureRGB p;
    one.GetRegion(1, 1, 2, 2, p);
    one.GetRegion(7, 7, 8, 8, p);
    EXPECT_EQ(one.loadedCount(), 1);
    EXPECT_TRUE(one.isLoaded(1, 1));
    EXPECT_EQ(p.pixels32[0], marker(3, 2, 2));
    CCompositeTextureRGB defaults;
    defaults.create(3, 8, 1, 0);
    EXPECT_EQ(defaults.limit(), 6);
}

// How a tile's name is read: a TGA; a RAW at 256 pixels beside the name, with the water where
// its opacity is clear; a water file; an unknown kind blank; a tile name composed.
TEST_F(GlobeTiles, EachKindOfTileNameLoadsItsOwnArt) {
    writeAllArt({kWaterGroundType}, 256);
    writeAtlas(0x05);
    // "rock.raw" is read as "rock5.RAW", clear on its left half.
    {
        std::string pixels(256 * 256, '\x03'), opacity(256 * 256, '\xFF'), palette(768, '\0');
        for (int y = 0; y < 256; ++y) std::fill_n(opacity.begin() + y * 256, 128, '\0');
        palette[9] = '\x60';
        std::ofstream("rock5.RAW", std::ios::binary) << pixels;
        std::ofstream("rock5.ACT", std::ios::binary) << palette;
        std::ofstream("rock5.OPA", std::ios::binary) << opacity;
    }
    writeMarkedTga("mark.tga", 9, 256);
    const struct {
        const char* name;
        int column, row;
        int x, y;  // interior pixel of the tile
        std::uint32_t expected;
    } cases[] = {
        {"mark.tga", 0, 0, 10, 20, marker(9, 12, 22)},
        {"rock.raw", 0, 0, 200, 5, 0xFF600000u},
        // Water files at 256 pixels: "0C<column % 4><row % 4>5D"
        {"rock.raw", 0, 0, 5, 7, 0xFF000000u | 0x0Cu << 16 | static_cast<std::uint32_t>(artIndex(12, 7, 9)) << 8 | 7},
        {"seaW.RAW", 1, 0, 3, 4, 0xFF000000u | 0x0Cu << 16 | static_cast<std::uint32_t>(artIndex(12, 5, 6)) << 8 | 7},
        {"odd.bmp", 0, 0, 3, 4, 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCompositeTextureRGB grid;
        grid.create(2, 256, 2, 0);
        grid.AddTextureName(c.name, c.column, c.row);
        CTextureRGB pixel;
        const double x = c.column * 252 + c.x, y = c.row * 252 + c.y;
        grid.GetRegion(x, y, x + 1, y + 1, pixel);
        EXPECT_EQ(pixel.pixels32[0], c.expected);
    }
    // A tile name at 16 pixels: the base type's atlas block, ARGB.
    CCompositeTextureRGB small;
    small.create(1, 16, 0, 0);
    small.AddTextureName("0505050512", 0, 0);
    CTextureRGB pixel;
    small.GetRegion(3, 3, 4, 4, pixel);
    EXPECT_EQ(pixel.pixels32[0], 0xFF054080u);
}

TEST_F(GlobeTiles, CompositeNamesAndRegionsAreChecked) {
    CCompositeTextureRGB grid;
    grid.create(2, 8, 1, 0);
    EXPECT_FATAL(grid.AddTextureName(std::string(64, 'n').c_str(), 0, 0),
                 "CCompositeTextureRGB::AddTextureName - name is too big (" + std::string(64, 'n') + ")");
    CTextureRGB pixel;
    EXPECT_FATAL(grid.GetRegion(0, 0, 1, 1, pixel), "CCompositeTexture:: no name given so can't load tile");
    nameMarkedTiles(grid, 2);
    grid.GetRegion(0, 0, 1, 1, pixel);
    grid.AddTextureName("tile0.tga", 0, 0);  // the same name: the tile stays
    EXPECT_TRUE(grid.isLoaded(0, 0));
    grid.AddTextureName("tile3.tga", 0, 0);
    EXPECT_FALSE(grid.isLoaded(0, 0));
    grid.GetRegion(0, 0, 1, 1, pixel);
    EXPECT_EQ(pixel.pixels32[0], marker(3, 1, 1));
    CTextureRGB small;
    small.format = 2;
    small.allocate(2, 2);
    EXPECT_FATAL(grid.GetRegion(0, 0, 2.5, 1, small),
                 "CCompositeTextureRGB::GetRegion() - destination texture isn't big enough");
}

TEST_F(GlobeTiles, DownsamplingAveragesEachSquareByItsArea) {
    // 2 x 2 tiles of one colour each, interiors of 4 pixels.
    const std::uint32_t colours[4] = {0xFF000000u, 0xFF0000F0u, 0xFF00F000u, 0xFFF00000u};
    CCompositeTextureRGB grid;
    grid.create(2, 6, 1, 0);
    for (int i = 0; i < 4; ++i) {
        CTextureRGB t;
        t.format = 2;
        t.allocate(6, 6);
        for (int k = 0; k < 36; ++k) t.pixels32[k] = colours[i];
        const std::string name = "plain" + std::to_string(i) + ".tga";
        t.writeTGA(name.c_str(), 32);
        grid.AddTextureName(name.c_str(), i % 2, i / 2);
    }
    CTextureRGB dest;
    dest.format = 2;
    dest.allocate(3, 3);
    grid.downsample(dest, 8.0 / 3);
    // Within one step of each channel: the average is a sum of weighted parts.
    auto near = [](std::uint32_t got, std::uint32_t expected) {
        for (int c = 0; c < 32; c += 8)
            if (std::abs(static_cast<int>(got >> c & 255) - static_cast<int>(expected >> c & 255)) > 1) return false;
        return true;
    };
    EXPECT_PRED2(near, dest.pixels32[0], colours[0]);
    EXPECT_PRED2(near, dest.pixels32[8], colours[3]);
    EXPECT_PRED2(near, dest.pixels32[1], 0xFF000078u);  // half of each of the top two
    EXPECT_PRED2(near, dest.pixels32[4], 0xFF3C3C3Cu);  // a quarter of each
    EXPECT_PRED2(near, dest.pixels32[5], 0xFF780078u);  // half of each of the right two
}

}  // namespace
