// The runway art the build writes into the program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/airport/runwaysurface.h"
#include "core/terrain/imagefile.h"
#include "engine/texturecache.h"
#include "engine/modelfile.h"
#include "platform/testing/temp_folder.h"

namespace {

// The fixture makes the program folder current before each test body runs, so relative names such
// as art/redlite.raw resolve there.
class RunwayArt : public ::testing::Test {
protected:
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
};

TEST_F(RunwayArt, GlyphModelsFillTheirBoxesFromTheNearLeftCorner) {
    const struct {
        const char* file;
        int width, length;
    } glyphs[] = {{"rwy0.bin", 20, 60},    {"rwy1.bin", 7, 60},  {"rwy2.bin", 20, 60},    {"rwy3.bin", 20, 60},
                  {"rwy4.bin", 20, 60},    {"rwy5.bin", 20, 60}, {"rwy6.bin", 20, 63},    {"rwy7.bin", 23, 60},
                  {"rwy8.bin", 20, 60},    {"rwy9.bin", 20, 60}, {"rwyleft.bin", 20, 60}, {"rwyright.bin", 20, 60},
                  {"rwycent.bin", 20, 60}, {"rwy1b.bin", 20, 60}};
    // The extents hold the lowest x, y, z in e[0] to e[2] and the highest in e[3] to e[5]. Width
    // has only an upper limit, while length must also come within a foot of its box: for 60 ft,
    // e[5] lies between 59 * 256 = 15104 and 60 * 256 = 15360.
    for (const auto& g : glyphs) {
        std::int32_t* block = loadModelFile(g.file);
        ASSERT_NE(block, nullptr) << g.file;
        std::int32_t e[kExtentsCount];
        getModelExtents(e, block);
        // Flat on the ground, in 1/256 ft.
        EXPECT_EQ(e[1], 0) << g.file;
        EXPECT_EQ(e[4], 0) << g.file;
        EXPECT_GE(e[0], 0) << g.file;
        EXPECT_GE(e[2], 0) << g.file;
        EXPECT_LE(e[3], g.width * 256) << g.file;
        EXPECT_LE(e[5], g.length * 256) << g.file;
        EXPECT_GE(e[5], (g.length - 1) * 256) << g.file;
        // loadModelFile's block is released here in each round, after the last use of its extents.
        freeModelStruct(block);
    }
}

TEST_F(RunwayArt, LightGlowsAreRoundAndSoft) {
    for (const char* name : {"redlite.raw", "ylwlite.raw", "grnlite.raw", "whtlite.raw", "blulite.raw"}) {
        std::FILE* f = std::fopen((std::string("art/") + name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        // One byte more than a 32 x 32 image of four-byte pixels needs, so a file that is too long
        // reads as 4097 bytes and fails just as a short one does.
        std::vector<std::uint8_t> bytes(32 * 32 * 4 + 1);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), 32u * 32 * 4) << name;
        std::fclose(f);
        // Alpha is the fourth byte of each pixel: (15, 8) is at (8 * 32 + 15) * 4 + 3 = 1087. The
        // samples run from near the centre, through a point seven rows away, to the corner, which
        // must be fully transparent.
        auto alpha = [&](int x, int y) { return bytes[(y * 32 + x) * 4 + 3]; };
        EXPECT_GT(alpha(15, 15), 200) << name;
        EXPECT_EQ(alpha(0, 0), 0) << name;
        EXPECT_GT(alpha(15, 8), 0) << name;
        EXPECT_LT(alpha(15, 8), alpha(15, 15)) << name;  // soft towards the rim
    }
}

// Every texture the surface table names is there, whole and opaque.
TEST_F(RunwayArt, EveryPavementTheSurfaceTableNamesIsWritten) {
    CRunwaySurfaceList table;
    table.load();
    ASSERT_EQ(table.surfaceCount, 3);
    std::vector<std::string> names;
    // findSurface falls back to code 1 for an unknown code, so the count of three is asserted
    // first. A surface with fewer than three unique textures puts the same name in the list more
    // than once, which only repeats a check.
    for (std::int32_t code : {1, 2, 4}) {
        const CRunwaySurface& surface = table.findSurface(code);
        names.emplace_back(surface.repeatTexture);
        for (int stretch = 0; stretch < 3; ++stretch) names.emplace_back(surface.textureForStretch(stretch));
    }
    for (const std::string& name : names) {
        std::FILE* f = std::fopen(("art/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        std::vector<std::uint8_t> bytes(32 * 32 * 4 + 1);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), 32u * 32 * 4) << name;
        std::fclose(f);
        // The alpha byte of the first pixel.
        EXPECT_EQ(bytes[3], 255) << name;
    }
}

// The taxiways' textures read as the texture cache reads them: opaque yellow and grey.
TEST_F(RunwayArt, TaxiwayMarkingAndConcreteReadAsTextures) {
    const struct {
        const char* name;
        int red, green, blue;  // within 10
    } textures[] = {{"ylwmark.raw", 250, 200, 30}, {"taxicmnt.tif", 153, 151, 140}};
    // Both file types go through the same reader and must come out in the same layout.
    for (const auto& t : textures) {
        STextureImage image;
        char error[512] = {};
        ASSERT_TRUE(readTextureImage("art", t.name, image, error)) << t.name << ": " << error;
        EXPECT_EQ(image.width, 32) << t.name;
        EXPECT_EQ(image.height, 32) << t.name;
        // Asserted rather than expected, since the pixel offset below assumes four bytes per
        // pixel.
        ASSERT_EQ(image.bitsPerPixel, 32) << t.name;
        // Column 7 of row 5, at byte (5 * 32 + 7) * 4 = 668.
        const std::uint8_t* p = image.pixels.get() + (5 * 32 + 7) * 4;  // blue, green, red, alpha
        EXPECT_NEAR(p[2], t.red, 10) << t.name;
        EXPECT_NEAR(p[1], t.green, 10) << t.name;
        EXPECT_NEAR(p[0], t.blue, 10) << t.name;
        EXPECT_EQ(p[3], 255) << t.name;
    }
}

}  // namespace
