#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/groundgrid.h"
#include "core/terrain/halftile.h"
#include "core/terrain/imagedb.h"
#include "engine/pipeline_seams.h"
#include "engine/texturecache.h"
#include "engine/texturergb.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/testing/coast_files.h"
#include "core/terrain/testing/raster_files.h"
#include "core/terrain/tiling.h"
#include "platform/testing/temp_folder.h"

namespace {

// The 16-texel atlas of ground type 00: block (a, b) filled with index 4a + b, whose palette
// colour tells the block apart.
void writeAtlas() {
    std::filesystem::create_directories("system/globe");
    std::string pixels(64 * 64, '\0');
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = static_cast<char>(4 * (3 - y / 16) + x / 16);
    std::string palette(768, '\0');
    for (int i = 0; i < 16; ++i) {
        palette[i * 3] = static_cast<char>(10 * i);
        palette[i * 3 + 1] = static_cast<char>(200);
        palette[i * 3 + 2] = static_cast<char>(255 - 10 * i);
    }
    std::ofstream("system/globe/00FF1.RAW", std::ios::binary) << pixels;
    std::ofstream("system/globe/00FF1.ACT", std::ios::binary) << palette;
}

// Type 01's atlas: one colour throughout.
constexpr std::uint32_t kSouthColour = 0xFF123456u;
void writeSolidAtlas() {
    std::string palette(768, '\0');
    palette[0] = '\x12';
    palette[1] = '\x34';
    palette[2] = '\x56';
    std::ofstream("system/globe/01FF1.RAW", std::ios::binary) << std::string(64 * 64, '\0');
    std::ofstream("system/globe/01FF1.ACT", std::ios::binary) << palette;
}

// A 512 x 512 full texture file (path without extension) of one colour, and its texels.
void writeFullTexture(const std::string& path, std::uint32_t rgb) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string palette(768, '\0');
    palette[0] = static_cast<char>(rgb >> 16);
    palette[1] = static_cast<char>(rgb >> 8);
    palette[2] = static_cast<char>(rgb);
    std::ofstream(path + ".raw", std::ios::binary) << std::string(512 * 512, '\0');
    std::ofstream(path + ".act", std::ios::binary) << palette;
}

std::string fullTextureBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t fullTexel(const std::string& path, int x, int y) {
    const std::string raw = fullTextureBytes(path + ".raw"), act = fullTextureBytes(path + ".act");
    if (raw.size() != 512u * 512 || act.size() != 768) return 0;
    const int i = static_cast<std::uint8_t>(raw[static_cast<std::size_t>(y) * 512 + x]) * 3;
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(act[i])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(act[i + 1])) << 8 | static_cast<std::uint8_t>(act[i + 2]);
}

std::uint32_t blockColour(int a, int b) {
    const int i = 4 * a + b;
    return 0xFF000000u | static_cast<std::uint32_t>(10 * i) << 16 | 200u << 8 |
           static_cast<std::uint32_t>(255 - 10 * i);
}

// Each test in a folder of its own: the art one test writes is not there for the next.
class FullTexture : public ::testing::Test {
protected:
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};

    void SetUp() override { clearGroundTextureAtlas(); }
    void TearDown() override { clearGroundTextureAtlas(); }
};

TEST_F(FullTexture, EachCellShowsItsGroundTypeBlockNorthUpWithHalfACellOfBorder) {
    writeAtlas();
    CHalfGlobeTile tile;
    tile.originDetailColumn = 64 * 32;
    tile.originDetailRow = 320 * 32;
    CTextureRGB texture;
    tile.composeTexture(texture);
    ASSERT_EQ(texture.width, 512);
    ASSERT_EQ(texture.height, 512);
    ASSERT_NE(texture.pixels32, nullptr);
    // (texel x, y) -> the composite's cell: column j is detail column
    // origin - 1 + j, row i (from the top) detail row origin + 32 - i; the cell names sub-block
    // row (row + 4) & 3 and column (column + 4) & 3.
    const struct {
        int x, y;
    } cases[] = {{0, 0}, {8, 8}, {100, 40}, {255, 256}, {300, 511}, {511, 0}, {511, 511}, {7, 503}};
    // Each texel samples the cut's texel under its centre.
    auto cut = [](int t) { return 8 + static_cast<int>(t * 528.0 / 512 + 528.0 / 1024); };
    for (const auto& c : cases) {
        const int j = cut(c.x) / 16, i = cut(c.y) / 16;
        const int column = tile.originDetailColumn - 1 + j, row = tile.originDetailRow + 32 - i;
        EXPECT_EQ(texture.pixels32[c.y * 512 + c.x], blockColour((row + 4) & 3, (column + 4) & 3))
            << "texel " << c.x << ", " << c.y;
    }
}

TEST_F(FullTexture, MissingGroundArtGivesAPlainTextureInsteadOfStopping) {
    CHalfGlobeTile tile;
    tile.originDetailColumn = 32;
    tile.originDetailRow = 10464;
    CTextureRGB texture;
    tile.composeTexture(texture);
    ASSERT_NE(texture.pixels32, nullptr);
    for (int k = 0; k < 512 * 512; k += 997) EXPECT_EQ(texture.pixels32[k], 0xFF808080u);
}

// A ground-type tile's day texture at 128 texels: its base type's art for its sub-block,
// "system\globe\<type><b><3 - a>4D.RAW", handed to the texture cache under the tile's name.
TEST_F(FullTexture, AGroundTypeTileShowsItsBaseTypesArt) {
    std::filesystem::create_directories("system/globe");
    std::ofstream("system/globe/05214D.RAW", std::ios::binary) << std::string(128 * 128, '\x07');
    std::string palette(768, '\0');
    palette[7 * 3] = static_cast<char>(0x7C);
    std::ofstream("system/globe/05214D.ACT", std::ios::binary) << palette;
    initTexture(16);
    setTextureCache(&textureCacheEntries());
    STextureRef entry{};
    std::snprintf(entry.name, sizeof entry.name, "%s",
                  "0505000021"
                  "4D");
    // Sub-block row a = 2, column b = 2 (the name's digits); the top byte is the base type.
    const STileTextureRequest request{0x05050000u, 2, 2, nullptr, 128, 2, 0};
    const bool built = buildBaseGroundTexture(request, entry);
    const int cached = isTextureCached(entry);
    const int slot = gTextureCache ? gTextureCache->find(entry) : -1;
    const bool art = slot >= 0 && gTextureCache->slots[slot].pixels && gTextureCache->slots[slot].pixels[0] == 7 &&
                     gTextureCache->slots[slot].palette[21] == 0x7C;
    STextureRef missing{};
    std::snprintf(missing.name, sizeof missing.name, "%s", "0C0C0C0C004D");
    const bool none = buildBaseGroundTexture({0x0C0C0C0Cu, 0, 0, nullptr, 128, 2, 0}, missing);
    setTextureCache(nullptr);
    shutdownTexture();
    EXPECT_TRUE(built);
    EXPECT_EQ(cached, 1);
    EXPECT_TRUE(art);
    EXPECT_FALSE(none);  // no art for water here: nothing built, nothing stops
}

TEST_F(FullTexture, OnTheEquatorTheRowsSouthOfItFollowWithoutAGap) {
    writeAtlas();
    writeSolidAtlas();
    // A sparse world tile-type image: type 01 on the detail rows just south of the equator.
    std::filesystem::create_directories("data");
    std::ofstream("data/tileType.img", std::ios::binary).close();
    std::filesystem::resize_file("data/tileType.img", 16384ull * 16384);
    {
        std::fstream f("data/tileType.img", std::ios::in | std::ios::out | std::ios::binary);
        const std::string south(64, '\x01');
        for (int row = 8186; row < 8192; ++row) {
            f.seekp((16383 - row) * 16384ll + 2048 - 16);
            f.write(south.data(), static_cast<std::streamsize>(south.size()));
        }
    }
    openTileTypeImage();
    CHalfGlobeTile tile;
    tile.originDetailColumn = 64 * 32;
    tile.originDetailRow = 256 * 32;  // the equator
    CTextureRGB texture;
    tile.composeTexture(texture);
    tileTypeImage.close();
    ASSERT_NE(texture.pixels32, nullptr);
    // The bottom band is detail row 8191, right under the tile's first row 8192.
    auto cut = [](int t) { return 8 + static_cast<int>(t * 528.0 / 512 + 528.0 / 1024); };
    for (int x : {0, 200, 511})
        for (int y = 480; y < 512; ++y) {
            const int row = tile.originDetailRow + 32 - cut(y) / 16, column = tile.originDetailColumn - 1 + cut(x) / 16;
            const std::uint32_t expected = row < 8192 ? kSouthColour : blockColour((row + 4) & 3, (column + 4) & 3);
            EXPECT_EQ(texture.pixels32[y * 512 + x], expected) << "texel " << x << ", " << y;
        }
    EXPECT_EQ(cut(503) / 16, 32);
    EXPECT_EQ(cut(504) / 16, 33);
}

// Half tile (40, 300) is "DATA\d020150\fulltex1"; its neighbours west (39, 300), east (41,
// 300), north (40, 301) and south (40, 299) are d019150\fulltex2, d020150\fulltex2,
// d020150\fulltex3 and d020149\fulltex3. Without art the tiles compose plain grey.
TEST_F(FullTexture, OneHalfTileIsBuiltWithBordersFromItsNeighboursOutsideTheRectangle) {
    constexpr std::uint32_t kWest = 0xC00000, kEast = 0x0000C0, kNorth = 0x00C000, kOwn = 0xC0C000, kGrey = 0x808080;
    for (const bool skipExisting : {false, true}) {
        std::filesystem::remove_all("DATA");
        writeFullTexture("DATA/d019150/fulltex2", kWest);
        writeFullTexture("DATA/d020150/fulltex2", kEast);
        writeFullTexture("DATA/d020150/fulltex3", kNorth);
        writeFullTexture("DATA/d020150/fulltex1", kOwn);
        SPosition southWest = CGlobe::halfGlobeTileCorner(40, 300);
        southWest.latitude += 5;
        southWest.longitude.value += 5;
        SPosition northEast = southWest;
        northEast.latitude += 30;
        northEast.longitude.value += 30;
        EXPECT_EQ(CGlobe::buildFullTextures(southWest, northEast, skipExisting), 1);
        const std::string built = "DATA/d020150/fulltex1";
        EXPECT_EQ(fullTextureBytes(built + ".act").size(), 768u);
        EXPECT_EQ(fullTextureBytes(built + ".opa").size(), 512u * 512);
        const struct {
            int x, y;
            std::uint32_t colour;
        } texels[] = {
            {0, 8, kWest},    {7, 300, kWest},    {8, 300, skipExisting ? kOwn : kGrey},
            {511, 8, kEast},  {504, 503, kEast},  {503, 300, skipExisting ? kOwn : kGrey},
            {8, 0, kNorth},   {511, 7, kNorth},   {300, 8, skipExisting ? kOwn : kGrey},
            {8, 511, kGrey},  {300, 504, kGrey},  // the south neighbour has no file: composed
        };
        for (const auto& t : texels)
            EXPECT_EQ(fullTexel(built, t.x, t.y), t.colour) << skipExisting << " texel " << t.x << ", " << t.y;
        // The neighbours are read, not written.
        EXPECT_EQ(fullTexel("DATA/d019150/fulltex2", 3, 300), kWest);
        EXPECT_EQ(fullTexel("DATA/d019150/fulltex2", 508, 300), kWest);
        EXPECT_FALSE(std::filesystem::exists("DATA/d019150/fulltex2.opa"));
        EXPECT_FALSE(std::filesystem::exists("DATA/d020149"));
    }
}

// A file set for half tile (40, 300) whose cells show "rock.raw", but cell (3, 30) (column,
// row from the south) "sand.raw"; the art lies at 256 texels as "<name>5.RAW". Sand is
// clear on its west half, where the water's art shows.
TEST_F(FullTexture, AFileSetTileIsWrittenFromItsCellsArtNorthUp) {
    using namespace rastertesting;
    std::filesystem::remove_all("DATA");
    const std::string folder = "DATA/d020150/";
    std::vector<std::uint8_t> alt;
    for (int i = 0; i < 33 * 33; ++i) put32(alt, 0x41200000);  // 10 ft
    writeBytes(folder + "g00.alt", alt);
    std::string typ, ref;
    for (int i = 0; i < 1024; ++i) {
        typ += "type:0: 0,0\n";
        ref += i == 3 * 32 + 30 ? "1\n" : "0\n";
    }
    writeBytes(folder + "g00.typ", std::vector<std::uint8_t>(typ.begin(), typ.end()));
    writeBytes(folder + "g00.ref", std::vector<std::uint8_t>(ref.begin(), ref.end()));
    const std::string tex = "2\nrock.raw\nsand.raw\n";
    writeBytes(folder + "g00.tex", std::vector<std::uint8_t>(tex.begin(), tex.end()));
    writeBytes(folder + "g00.al2", {});
    constexpr std::uint32_t kRock = 0x606060, kSand = 0xE0C080;
    writeFullTexture(folder + "rock5", kRock);  // 512 x 512 reads as well as 256 x 256
    writeFullTexture(folder + "sand5", kSand);
    std::string opacity(512 * 512, '\xFF');
    for (int y = 0; y < 512; ++y) std::fill_n(opacity.begin() + y * 512, 256, '\0');
    std::ofstream(folder + "sand5.opa", std::ios::binary) << opacity;
    std::filesystem::create_directories("system/globe");
    std::string palette(768, '\0');
    palette[2] = '\xF0';
    std::ofstream("system/globe/0CFF1.RAW", std::ios::binary) << std::string(64 * 64, '\0');
    std::ofstream("system/globe/0CFF1.ACT", std::ios::binary) << palette;
    int kind = -1;
    std::unique_ptr<CHalfGlobeTile> tile(CHalfGlobeTile::Load(0, 0, 40, 300, kind));
    ASSERT_EQ(kind, 2);
    tile->buildFullTexture(false);
    // Cell (3, 30) is composite column 3, row 31 - 30 = 1: texels 48..63 across, 16..31 down.
    const struct {
        int x, y;
        std::uint32_t colour;
    } texels[] = {{56, 16, kSand}, {63, 31, kSand}, {48, 16, 0x0000F0}, {55, 31, 0x0000F0}, {47, 20, kRock},
                  {64, 20, kRock}, {56, 15, kRock}, {56, 32, kRock}, {0, 0, kRock},       {511, 511, kRock}};
    for (const auto& t : texels)
        EXPECT_EQ(fullTexel(folder + "fulltex1", t.x, t.y), t.colour) << "texel " << t.x << ", " << t.y;
}

// One colour for a ground type's whole atlas.
void writePlainAtlas(const char* type, std::uint32_t rgb) {
    std::filesystem::create_directories("system/globe");
    std::string palette(768, '\0');
    palette[0] = static_cast<char>(rgb >> 16);
    palette[1] = static_cast<char>(rgb >> 8);
    palette[2] = static_cast<char>(rgb);
    std::ofstream(std::string("system/globe/") + type + "FF1.RAW", std::ios::binary) << std::string(64 * 64, '\0');
    std::ofstream(std::string("system/globe/") + type + "FF1.ACT", std::ios::binary) << palette;
}

// Positions of a point given in detail cells (column, row and their fractions).
SPosition cellPoint(double x, double z) {
    const int row = static_cast<int>(std::floor(z));
    const double south = detailRowLatitude(row), north = detailRowLatitude(row + 1);
    return makePosition(south + (z - row) * (north - south), x * 1296000.0 / 16384, 0);
}

// The convex ring clipped to the square of cell (column, row), in cells.
std::vector<std::pair<double, double>> clipToCell(std::vector<std::pair<double, double>> ring, int column, int row) {
    const struct {
        int axis;
        double edge, sign;
    } sides[] = {{0, double(column), 1}, {0, column + 1.0, -1}, {1, double(row), 1}, {1, row + 1.0, -1}};
    for (const auto& side : sides) {
        std::vector<std::pair<double, double>> kept;
        auto inside = [&](const std::pair<double, double>& p) {
            return side.sign * ((side.axis ? p.second : p.first) - side.edge) >= 0;
        };
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % ring.size()];
            if (inside(a)) kept.push_back(a);
            if (inside(a) != inside(b)) {
                const double av = side.axis ? a.second : a.first, bv = side.axis ? b.second : b.first;
                const double t = (side.edge - av) / (bv - av);
                kept.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
            }
        }
        ring = kept;
        if (ring.empty()) break;
    }
    return ring;
}

// The sample world's lake: 7.5 cells round the centre of detail cell (406, 10638), in globe
// tile (6, 166). Each cell round it is a coastline cell: its land square and, over it, the
// part of the lake inside it.
TEST_F(FullTexture, TheComposedLakeShoreFollowsTheCircleWithinTwoTexels) {
    using namespace coasttesting;
    constexpr double kX = 406.5, kZ = 10638.5, kR = 7.5;
    constexpr std::uint32_t kLand = 0xFF30A030u, kLake = 0xFF2040E0u;
    writePlainAtlas("00", kLand);
    writePlainAtlas("0C", kLake);
    clearCoastFolder();
    std::vector<std::pair<double, double>> lake;
    for (int k = 0; k < 256; ++k)
        lake.push_back({kX + kR * std::cos(k * M_PI / 128), kZ + kR * std::sin(k * M_PI / 128)});
    std::vector<std::pair<int, int>> entries;
    std::vector<std::vector<std::uint8_t>> records;
    for (int row = 10629; row < 10649; ++row)
        for (int column = 397; column < 417; ++column) {
            CGroundTypePolygonSet set;
            auto absolute = [](const std::vector<std::pair<double, double>>& ring) {
                std::vector<std::pair<double, double>> out;
                for (const auto& [x, z] : ring) {
                    const SPosition p = cellPoint(x, z);
                    out.push_back({p.longitude.value, p.latitude});
                }
                return out;
            };
            addPolygon(set, absolute({{column, row}, {column + 1, row}, {column + 1, row + 1}, {column, row + 1}}), 0, 3);
            const auto water = clipToCell(lake, column, row);
            if (water.size() >= 3) addPolygon(set, absolute(water), 1, 8);
            entries.push_back({column - 6 * 64 + 64 * (row - 166 * 64), static_cast<int>(records.size())});
            records.push_back(cellRecord(&set, 6, 166));
        }
    rastertesting::writeBytes(coastPath(6, 166), coastTileFile(entries, records));

    CGroundTypeDatabase database;
    struct Installed {
        CGroundTypeDatabase* saved = groundTypeDatabase;
        explicit Installed(CGroundTypeDatabase* d) { groundTypeDatabase = d; }
        ~Installed() { groundTypeDatabase = saved; }
    } installed{&database};
    CHalfGlobeTile tile;
    tile.originDetailColumn = 12 * 32;
    tile.originDetailRow = 332 * 32;
    CTextureRGB texture;
    tile.composeTexture(texture);
    ASSERT_NE(texture.pixels32, nullptr);
    int wrong = 0, water = 0;
    auto cut = [](int t) { return 8 + static_cast<int>(t * 528.0 / 512 + 528.0 / 1024); };
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // The texel's place in cells: composite column j is detail column origin - 1 + j,
            // composite row i from the top detail row origin + 32 - i.
            const int cx = cut(x), cy = cut(y);
            const double px = tile.originDetailColumn - 1 + (cx + 0.5) / 16;
            const double pz = tile.originDetailRow + 32 - cy / 16 + (15 - cy % 16 + 0.5) / 16;
            const double fromShore = (std::hypot(px - kX, pz - kZ) - kR) * 16;
            const std::uint32_t texel = texture.pixels32[y * 512 + x];
            water += texel == kLake;
            if (std::fabs(fromShore) > 2 && texel != (fromShore < 0 ? kLake : kLand)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(water, 3 * 7 * 7 * 256);  // the lake is there, about pi r^2 cells of 256 texels
}

}  // namespace
