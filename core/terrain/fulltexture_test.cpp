#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/terrain/groundgrid.h"
#include "core/terrain/halftile.h"
#include "engine/pipeline_seams.h"
#include "engine/texturecache.h"
#include "engine/texturergb.h"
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
    // (texel x, y) -> the composite's cell (8 + 528/512 of the way): column j is detail column
    // origin - 1 + j, row i (from the top) detail row origin + 32 - i; the cell names sub-block
    // row (row + 4) & 3 and column (column + 4) & 3.
    const struct {
        int x, y;
    } cases[] = {{0, 0}, {8, 8}, {100, 40}, {255, 256}, {300, 511}, {511, 0}, {511, 511}, {7, 503}};
    for (const auto& c : cases) {
        const int j = (8 + c.x * 528 / 512) / 16, i = (8 + c.y * 528 / 512) / 16;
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

}  // namespace
