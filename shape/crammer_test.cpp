/*
 * Runs whole crams on small textures generated in a temporary folder, then checks the entry table,
 * the remapped coordinates, the report and the page files against values worked out by hand. The
 * usual path is to write images into "art", add them to the table, call cramTextures and read the
 * results back through cramEntry and cramPageName. The table and the page extension belong to the
 * crammer and are shared by all tests, so the fixture resets both. The stamping and flood-fill
 * tests skip that path and call the page functions directly on tiny buffers.
 */
#include "shape/crammer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/terrain/imagefile.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "shape/crampages.h"
#include "shape/testing/cram_display.h"
#include "support/testing/fatal_testing.h"

namespace {

// A program folder of its own with an empty crammer; textures are written into its "art".
struct CramFixture : ::testing::Test {
    // Declaration order matters here: the folder has to exist before the next member makes it the
    // current one, and, as members are destroyed in reverse, it outlasts that member.
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    ScopedCramDisplay display;
    CramFixture() { resetCramList(); }
    // A test that picks "tga" or ".raw" would otherwise pass its extension on to the next one, and
    // the naming test counts on the default .TIF.
    ~CramFixture() override {
        resetCramList();
        setCramSourceExtension(nullptr);
    }

    // A 32-bit texture art\name of w x h, each pixel from colour(x, y).
    static void writeTexture(const char* name, int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper;
        // the calling test carries on.
        SImageFile image;
        initImageRecordNamed(image, "art", name);
        image.width = w;
        image.height = h;
        image.bitsPerPixel = 32;
        image.hasAlpha = 1;
        ASSERT_TRUE(allocImageBuffers(image));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) putImagePixel(image, x, y, colour(x, y));
        char error[256] = {};
        EXPECT_TRUE(createImageFile(image, error)) << error;
        clearImageRecord(image);
    }
    static void writeSolid(const char* name, int w, int h, std::uint32_t argb = 0xFFFF0000u) {
        writeTexture(name, w, h, [=](int, int) { return argb; });
    }
    // In 8.24 fixed point 1 << 24 is 1.0, so the entry uses its whole texture.
    static void add(const char* name) { ASSERT_TRUE(addCramTexture(name, 0, 0, 1 << 24, 1 << 24)); }

    // Sets only what the tests vary; the other fields keep the defaults from init, so a test that
    // depends on one of them must set it itself.
    static SCramTexParams params(int pageSize, int pad, int maps, const char* base = "page") {
        SCramTexParams p;
        p.pageSize = pageSize;
        p.padPixels = pad;
        p.mapCount = maps;
        std::snprintf(p.baseName, sizeof p.baseName, "%s", base);
        return p;
    }
    // Binary mode keeps the string's length equal to the file's size in bytes, which the raw page
    // test compares. A missing file reads as an empty string.
    std::string read(const std::string& relative) const {
        std::ifstream in(dir.path() + "/" + relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(dir.path() + "/" + relative); }
};

// One set of textures with the packing expected for it; the textures are named t0.tga, t1.tga and
// so on in the order of the sizes.
struct SPackCase {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
    int pageSize, pad, maps;
    int pages;   // pages used
    int square;  // side found, 0 when not checked
    int spread = 1;
};

class CramPacking : public CramFixture, public ::testing::WithParamInterface<SPackCase> {};

// Every texture lies inside its page and the square, and no two of one page overlap, in
// the square and in page pixels.
TEST_P(CramPacking, PlacesEveryTextureInsideItsPageWithoutOverlap) {
    const SPackCase& c = GetParam();
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        const std::string name = "t" + std::to_string(i) + ".tga";
        // The index goes into the blue byte in steps of 40, so a set may hold at most seven
        // textures before the value (6 * 40 = 240) spills into green.
        writeSolid(name.c_str(), c.sizes[i].first, c.sizes[i].second, 0xFF000000u | static_cast<std::uint32_t>(i * 40));
        add(("art\\" + name).c_str());
    }
    char error[256] = {};
    SCramTexParams p = params(c.pageSize, c.pad, c.maps);
    p.spread = c.spread;
    ASSERT_TRUE(cramTextures(p, error)) << error;
    EXPECT_EQ(getCramPageCount(), c.pages);
    const std::string report = read("shape/CramTex.txt");
    int square = 0;
    // The side of the square found is the number that opens the report's last line. Starting at
    // size - 2 steps over the final newline, which would otherwise be the match; a report of a
    // single line gives npos and is read from its start.
    const std::size_t found = report.rfind('\n', report.size() - 2);
    ASSERT_EQ(std::sscanf(report.c_str() + (found == std::string::npos ? 0 : found + 1), "%dx", &square), 1) << report;
    if (c.square) {
        EXPECT_EQ(square, c.square) << report;
    }
    for (int i = 0; i < cramEntryCount(); ++i) {
        const SCramEntry& a = *cramEntry(i);
        SCOPED_TRACE(c.what + std::string(" texture ") + std::to_string(i));
        EXPECT_GE(a.page, 0);
        EXPECT_LT(a.page, c.pages);
        // Placed sizes are kept in the texture's own orientation, so a turned one swaps them to
        // get its extent in the square: a 10 x 20 texture that is turned takes up 20 across and 10
        // down.
        const int w = a.rotated ? a.placedHeight : a.placedWidth, h = a.rotated ? a.placedWidth : a.placedHeight;
        // At least the box, not exactly the box, because spread lets a texture grow into free
        // space around it.
        EXPECT_GE(w, a.rotated ? a.boxHeight : a.boxWidth);
        EXPECT_LE(a.x + w, square);
        EXPECT_LE(a.y + h, square);
        // Scaling down can push a corner off the page. On a 4-pixel page a speck at 64 in a square
        // of 65 lands at 64 * 4 / 65 = 3.94, which rounds to 4, while the last pixel is 3.
        EXPECT_LE(a.pageX, c.pageSize - 1);
        EXPECT_LE(a.pageY, c.pageSize - 1);
        if (a.boxWidth == a.boxHeight) {
            EXPECT_EQ(a.rotated, 0) << "a square is never turned";
        }
        for (int j = 0; j < i; ++j) {
            const SCramEntry& b = *cramEntry(j);
            if (a.page != b.page) continue;
            const int bw = b.rotated ? b.placedHeight : b.placedWidth, bh = b.rotated ? b.placedWidth : b.placedHeight;
            // The comparisons are strict, so boxes that only touch pass: with 10-wide boxes at x 0
            // and x 10, the test 10 < 0 + 10 is false.
            EXPECT_FALSE(a.x < b.x + bw && b.x < a.x + w && a.y < b.y + bh && b.y < a.y + h) << "overlaps " << j;
            const int pw = a.rotated ? a.pageHeight : a.pageWidth, ph = a.rotated ? a.pageWidth : a.pageHeight;
            const int qw = b.rotated ? b.pageHeight : b.pageWidth, qh = b.rotated ? b.pageWidth : b.pageHeight;
            // Without a gap, rounding to whole pixels may let neighbours share one, so page boxes
            // are compared only when padding keeps them apart. The square above is held to the
            // rule in every case.
            if (c.pad > 0) {
                EXPECT_FALSE(a.pageX < b.pageX + qw && b.pageX < a.pageX + pw && a.pageY < b.pageY + qh &&
                             b.pageY < a.pageY + ph)
                    << "overlaps " << j << " on the page";
            }
        }
    }
}

// The expected sides follow from the sizes: two 10 x 10 textures need 20 on one page but 10 on
// two, and 20 x 10 with 10 x 20 fills 20 x 20 exactly once one is turned. The two mixed sets leave
// the side at 0, so only page count, bounds and overlap are checked for them.
INSTANTIATE_TEST_SUITE_P(
    Sets, CramPacking,
    ::testing::Values(SPackCase{"one", {{16, 16}}, 16, 0, 1, 1, 16},
                      SPackCase{"two on two pages", {{10, 10}, {10, 10}}, 16, 0, 2, 2, 10},
                      SPackCase{"two side by side", {{10, 10}, {10, 10}}, 32, 0, 1, 1, 20},
                      SPackCase{"turned to fit", {{20, 10}, {10, 20}}, 32, 0, 1, 1, 20},
                      SPackCase{"a speck at the top edge", {{64, 64}, {1, 1}}, 4, 0, 1, 1, 65, 0},
                      SPackCase{"a speck spread", {{64, 64}, {1, 1}}, 4, 0, 1, 1, 65},
                      SPackCase{"mixed with a gap", {{32, 16}, {16, 16}, {8, 24}, {24, 8}, {12, 12}, {40, 20}, {6, 6}},
                                128, 2, 1, 1, 0},
                      SPackCase{"mixed on three pages", {{32, 32}, {32, 32}, {32, 32}, {16, 8}, {8, 16}, {20, 4}},
                                64, 2, 3, 3, 0}),
    [](const ::testing::TestParamInfo<SPackCase>& info) {
        // Test names may hold only letters, digits and underscores, so "two on two pages" becomes
        // "two_on_two_pages". Two descriptions must not become the same name.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(CramFixture, ATurnedTextureRemapsItsCornersIntoItsTurnedBox) {
    writeSolid("wide.tga", 20, 10);
    writeSolid("tall.tga", 10, 20);
    add("art\\wide.tga");
    add("art\\tall.tga");
    char error[256] = {};
    ASSERT_TRUE(cramTextures(params(32, 0, 1), error)) << error;
    // The name was added in lower case, so this also checks that the lookup ignores case.
    const int tall = findCramTexture("ART\\TALL.TGA");
    ASSERT_GE(tall, 0);
    const SCramEntry& e = *cramEntry(tall);
    ASSERT_EQ(e.rotated, 1) << "the second texture fits the 20 x 20 square only turned";
    // In a turned box u runs down the page and v runs from right to left: x = pageX + (1 - v) *
    // pageHeight and y = pageY + u * pageWidth. So (1, 0) reaches the far end on both axes and (0,
    // 1) gives the box's origin.
    float u = 1, v = 0;
    fixupCramUV(tall, u, v);
    EXPECT_FLOAT_EQ(v, static_cast<float>(e.pageY + e.pageWidth) / 32);
    EXPECT_FLOAT_EQ(u, static_cast<float>(e.pageX + e.pageHeight) / 32);
    u = 0, v = 1;
    fixupCramUV(tall, u, v);
    EXPECT_FLOAT_EQ(u, static_cast<float>(e.pageX) / 32);
    EXPECT_FLOAT_EQ(v, static_cast<float>(e.pageY) / 32);
    u = -3, v = 0.5f;  // clamped into the box first
    fixupCramUV(tall, u, v);
    EXPECT_FLOAT_EQ(v, static_cast<float>(e.pageY) / 32);
    const int wide = findCramTexture("art\\wide.tga");
    // The first texture is placed unturned, so u follows pageWidth and v follows pageHeight, and
    // the middle of the texture stays the middle of the box.
    u = 0.5f, v = 0.5f;
    fixupCramUV(wide, u, v);
    const SCramEntry& w = *cramEntry(wide);
    EXPECT_FLOAT_EQ(u, (w.pageX + 0.5f * w.pageWidth) / 32);
    EXPECT_FLOAT_EQ(v, (w.pageY + 0.5f * w.pageHeight) / 32);
}

TEST_F(CramFixture, APointBoxCoversOneTexelAndTheRandomGeneratorIsGivenBack) {
    writeSolid("dot.tga", 64, 64);
    // 0.2 of 64 texels is 12.8, inside texel 12. The empty box must therefore widen to that one
    // texel, 12/64 to 13/64.
    const std::int32_t at = static_cast<std::int32_t>(0.2 * (1 << 24));
    ASSERT_TRUE(addCramTexture("art\\dot.tga", at, at, at, at));
    // The cram takes one value and seeds the generator with it at the end.
    platform::seedRandom(1234);
    // Repeats by hand what the cram does to the generator, then takes the value that should
    // follow. The generator is seeded with 1234 again below so that the cram starts from the same
    // state.
    platform::seedRandom(static_cast<std::uint32_t>(platform::nextRandom()));
    const int expected = platform::nextRandom();
    platform::seedRandom(1234);
    char error[256] = {};
    ASSERT_TRUE(cramTextures(params(16, 0, 1), error)) << error;
    EXPECT_EQ(cramEntry(0)->boxWidth, 1);
    EXPECT_EQ(cramEntry(0)->boxHeight, 1);
    EXPECT_FLOAT_EQ(cramEntry(0)->uMin, 12.0f / 64);
    EXPECT_FLOAT_EQ(cramEntry(0)->uMax, 13.0f / 64);
    EXPECT_EQ(platform::nextRandom(), expected);
}

TEST_F(CramFixture, InputsTheCallerCanFixFailWithTheirMessage) {
    char error[256] = {};
    EXPECT_FALSE(cramTextures(params(32, 2, 1), error));
    EXPECT_STREQ(error, "Nothing to cram!");
    add("art\\missing.tga");
    EXPECT_FALSE(cramTextures(params(32, 2, 1), error));
    EXPECT_STREQ(error, "art\\missing.tga is no good: File not found");
    // The missing image has to leave the table, or the calls below could stop at it instead of at
    // their own bad parameter.
    resetCramList();
    writeSolid("a.tga", 8, 8);
    add("art\\a.tga");
    EXPECT_FALSE(cramTextures(params(32, 2, 10), error));
    EXPECT_STREQ(error, "Number of maps (10) is not valid.  Must be between 1 and 9");
    EXPECT_FALSE(cramTextures(params(0, 2, 1), error));
    EXPECT_STREQ(error, "Page size (0) is not valid.");
    // With no buffer the same message goes through the fatal path behind the prefix "CramTex
    // failed: ". The catcher turns that into an exception, so the line after the call is reached
    // only if cramTextures returned.
    ScopedFatalCatcher fatal;
    try {
        cramTextures(params(32, 2, 10), nullptr);
        ADD_FAILURE() << "no buffer and no end";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "CramTex failed: Number of maps (10) is not valid.  Must be between 1 and 9");
    }
}

struct SNameCase {
    const char* base;
    int maps;
    const char* first;
    const char* second;  // null when only one page, "" when the cram fails
};

// The longest names accepted have 15 characters: 11 plus ".TIF" for a single page, or 10 plus a
// page digit plus ".TIF" for several. The underscore before the digit gives way when it does not
// fit: "abcdefghij_1.TIF" would be 16. An extension in the base name, as in "abcd.mdl", is
// dropped.
TEST_F(CramFixture, PagesAreNamedFromTheBaseNameWithinTheLongestName) {
    writeSolid("a.tga", 10, 10);
    writeSolid("b.tga", 10, 10);
    const SNameCase cases[] = {
        {"abcd.mdl", 2, "abcd_1.TIF", "abcd_2.TIF"}, {"abcdefghij", 2, "abcdefghij1.TIF", "abcdefghij2.TIF"},
        {"abcdefghijk", 2, "", ""},                  {"abcdefghijk", 1, "abcdefghijk.TIF", nullptr},
        {"abcdefghijkl", 1, "", ""},
    };
    for (const SNameCase& c : cases) {
        SCOPED_TRACE(c.base);
        // Each round needs the reset, which also puts the longest file name back to the 16 that
        // these limits rest on.
        resetCramList();
        add("art\\a.tga");
        add("art\\b.tga");
        char error[256] = {};
        const bool ok = cramTextures(params(16, 0, c.maps, c.base), error);
        if (!c.first[0]) {
            EXPECT_FALSE(ok);
            char expected[256];
            std::snprintf(expected, sizeof expected, "Cram base name '%s' is too long, max is %d chars", c.base,
                          c.maps > 1 ? 10 : 11);
            EXPECT_STREQ(error, expected);
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_STREQ(cramPageName(0, 0), c.first);
        EXPECT_TRUE(exists(std::string("art/") + c.first));
        EXPECT_STREQ(cramPageName(0, 1), "") << "no height map, no normal page";
        if (c.second) {
            EXPECT_STREQ(cramPageName(1, 0), c.second);
        }
    }
}

TEST_F(CramFixture, AHeightMapGivesANormalPageAndGlossTheOthers) {
    writeSolid("skin.tga", 8, 8, 0xFF00FF00u);
    writeSolid("skin_h.tga", 8, 8, 0xC8808080u);  // flat, alpha 200
    writeSolid("plain.tga", 8, 8, 0xFF0000FFu);
    SCramEntry bumped;
    bumped.init("art\\skin.tga", "art\\skin_h.tga", 0, 0, 1, 1);
    ASSERT_TRUE(addCramEntry(bumped));
    add("art\\plain.tga");
    setCramSourceExtension("tga");
    SCramTexParams p = params(16, 0, 1, "abcd");
    // 77 is 0x4D, the alpha expected in the normal page where a texture has no height map. The
    // bumped texture takes its alpha from the height map instead, 200 or 0xC8. Both are flat, so
    // their normal is 8080FF.
    p.gloss = 77;
    p.floodFill = 0;
    char error[256] = {};
    ASSERT_TRUE(cramTextures(p, error)) << error;
    EXPECT_STREQ(cramPageName(0, 1), "abcd_bump.TGA");
    SImageFile normals;
    initImageRecordNamed(normals, "art", "abcd_bump.TGA");
    ASSERT_TRUE(openImageFile(normals, error)) << error;
    for (int i = 0; i < 2; ++i) {
        const SCramEntry& e = *cramEntry(i);
        // Away from the stamped bottom row.
        const std::uint32_t expected = e.bumpName[0] ? 0xC8808080u | 0xFFu : 0x4D8080FFu;
        EXPECT_EQ(imagePixel(normals, e.pageX + 1, e.pageY + 1), expected) << i;
    }
    clearImageRecord(normals);
    SImageFile colour;
    initImageRecordNamed(colour, "art", "abcd.TGA");
    ASSERT_TRUE(openImageFile(colour, error)) << error;
    const SCramEntry& plain = *cramEntry(1);
    // Only the colour is compared; the mask drops the alpha byte.
    EXPECT_EQ(imagePixel(colour, plain.pageX + 1, plain.pageY + 1) & 0xFFFFFF, 0x0000FFu);
    clearImageRecord(colour);
    EXPECT_TRUE(exists("art/$$cram$$.tga"));
    EXPECT_TRUE(exists("art/$$cram_bump$$.tga"));
}

TEST_F(CramFixture, ARawPageWritesIndicesAndPaletteAndDropsAStaleOpacityPlane) {
    // Left over from an imagined earlier cram of the same base name. If it stayed, it would be
    // taken for the opacity of the new, opaque page.
    dir.write("art/page.opa", "old");
    writeSolid("a.tga", 8, 8);
    add("art\\a.tga");
    setCramSourceExtension(".raw");
    char error[256] = {};
    ASSERT_TRUE(cramTextures(params(16, 0, 1, "page"), error)) << error;
    EXPECT_STREQ(cramPageName(0, 0), "page.RAW");
    // One index byte for each pixel of the 16 x 16 page; the palette beside it holds 256 colours
    // of three bytes, 768 in all.
    EXPECT_EQ(read("art/page.raw").size(), 256u);
    EXPECT_EQ(read("art/page.act").size(), 768u);
    EXPECT_FALSE(exists("art/page.opa")) << "an opaque page has no opacity plane";

    // The reset empties the table but keeps the extension, so the second cram writes raw pages
    // too. Its texture is transparent in the left half, which is what calls for an opacity plane.
    resetCramList();
    writeTexture("holes.tga", 8, 8, [](int x, int) { return x < 4 ? 0x00FF0000u : 0xFFFF0000u; });
    add("art\\holes.tga");
    ASSERT_TRUE(cramTextures(params(16, 0, 1, "page"), error)) << error;
    EXPECT_EQ(read("art/page.opa").size(), 256u);
}

// A 32-pixel page of two palette colours, 1 above row 16 and 2 below, with a palette where
// colour 3 lies nearest to 1 and colour 4 nearest to 2.
TEST(CramStamp, EdgeLinesCarryTheirTextsBitByBit) {
    std::uint8_t palette[768] = {};
    const int rgb[5][3] = {{0, 0, 0}, {200, 0, 0}, {0, 0, 200}, {190, 0, 0}, {0, 0, 190}};
    // Entries from 5 up are pure green, far from the reds and blues under test. Colours 1 and 3
    // are only 10 apart in red, as are 2 and 4 in blue, so each is the other's nearest.
    for (int k = 5; k < 256; ++k) palette[k * 3 + 1] = 255;
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < 3; ++c) palette[k * 3 + c] = static_cast<std::uint8_t>(rgb[k][c]);
    EXPECT_EQ(cram::nearestOtherColour(palette, 1), 3);
    EXPECT_EQ(cram::nearestOtherColour(palette, 2), 4);
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        const std::size_t n = static_cast<std::size_t>(size) * size;
        std::vector<std::uint8_t> indices(n), opacity(n, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) indices[static_cast<std::size_t>(y) * size + x] = y < size / 2 ? 1 : 2;
        // The texts belong to the top row, left column, right column and bottom row. Bits run from
        // the lowest of each byte, and a set bit swaps the pixel for its nearest other colour:
        // 0x80 0x01 marks pixels 7 and 8, 0x03 the first two. An empty text leaves its line
        // unchanged.
        const char* texts[4] = {"\x01", "\x03", "", "\x80\x01"};
        cram::stampPage(size, palette, indices.data(), opacity.data(), texts);
        const auto at = [&](int x, int y) { return indices[static_cast<std::size_t>(y) * size + x]; };
        // Bottom row: bits 7 and 8 set.
        for (int x = 0; x < size; ++x) EXPECT_EQ(at(x, size - 1), x == 7 || x == 8 ? 4 : 2) << x;
        if (size == 16) {
            for (int x = 0; x < size; ++x) EXPECT_EQ(at(x, 0), 1) << "no top line on a small page";
            continue;
        }
        // The top row's first bit was then overwritten by the left column's.
        for (int x = 1; x < size; ++x) EXPECT_EQ(at(x, 0), 1) << x;
        EXPECT_EQ(at(0, 0), 3);
        EXPECT_EQ(at(0, 1), 3);
        EXPECT_EQ(at(0, 2), 1);
        // Stops one short because the last pixel of the column belongs to the bottom row, checked
        // above.
        for (int y = 0; y < size - 1; ++y) EXPECT_EQ(at(size - 1, y), y < size / 2 ? 1 : 2) << y;
    }
}

TEST(CramFloodFill, GapsTakeTheirNearestBoxsPixels) {
    const int size = 4;
    std::vector<std::uint8_t> mask(16, 0), indices(16, 0), opacity(16, 0);
    std::vector<std::uint32_t> normals(16, 0);
    mask[5] = 2;  // (1, 1)
    indices[5] = 9;
    opacity[5] = 100;
    normals[5] = 0x12345678u;
    cram::floodFillGaps(size, mask, indices.data(), opacity.data(), normals.data());
    // The far corner does not touch the one filled pixel, so this holds only if passes repeat
    // until no gap is left.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(indices[static_cast<std::size_t>(k)], 9) << k;
        EXPECT_EQ(opacity[static_cast<std::size_t>(k)], 100) << k;
        EXPECT_EQ(normals[static_cast<std::size_t>(k)], 0x12345678u) << k;
    }
    // Between two boxes a gap takes its left neighbour first; a pixel filled in this pass
    // gives nothing until the next.
    std::vector<std::uint8_t> two(9, 0), colours(9, 0), seen(9, 255);
    two[3] = two[5] = 2;
    colours[3] = 5;
    colours[5] = 7;
    cram::floodFillGaps(3, two, colours.data(), seen.data(), nullptr);
    // The first pass gives the right corners 7 from the box pixel between them. Were pixels usable
    // as soon as they are filled, a row-by-row pass would carry 5 along the top row and the right
    // corner would take it from its left. The middle column has 5 on its left and 7 on its right,
    // and takes 5.
    const std::vector<std::uint8_t> expected = {5, 5, 7, 5, 5, 7, 5, 5, 7};
    EXPECT_EQ(colours, expected);
}

TEST_F(CramFixture, EscAtTheFirstCheckKeepsTheFirstCompleteLayout) {
    // Enough textures that the search tries more than a hundred places.
    const int sizes[][2] = {{23, 17}, {19, 13}, {17, 11}, {15, 15}, {13, 7}, {11, 9}, {9, 5}, {7, 7}, {6, 3}, {5, 5}, {3, 2}};
    int k = 0;
    for (const auto& s : sizes) {
        const std::string name = "s" + std::to_string(k++) + ".tga";
        writeSolid(name.c_str(), s[0], s[1]);
        add(("art\\" + name).c_str());
    }
    // 27 is Esc, queued before the cram starts so that the first look at the keys finds it.
    display.keys.push_back(27);
    SCramTexParams p = params(64, 0, 1);
    // The textures cover 1383 texels, so full coverage means a square of about 37 a side with
    // nothing wasted, a tight start that keeps the search busy.
    p.coverage = 100;
    char error[256] = {};
    // Esc ends the search, not the cram: the pages are still written from the layout kept.
    ASSERT_TRUE(cramTextures(p, error)) << error;
    // Without this check a search that finished before its first look at the keys would pass
    // unnoticed.
    EXPECT_GE(display.polls, 1) << "the search never looked at the keys";
    EXPECT_EQ(getCramPageCount(), 1);
    EXPECT_NE(display.last.heading.find("VizoVor AZ result:  N=11  Map 1/1"), std::string::npos) << display.last.heading;
    EXPECT_EQ(display.last.hint, "Done.  Press a key...");
}

}  // namespace
