/*
 * Runs the texture steps against real files in a temporary folder, with typed answers scripted and
 * the shown texts recorded. Both the designer model and the crammer's list outlive a test, so the
 * fixture resets the list at both ends, and the one test without the fixture clears the model
 * itself. Expected coordinates are worked out by hand from small shapes, apart from the cram,
 * where only the box on the page is checked because the crammer chooses place and rotation.
 * Several tests go on with the polygons an earlier step left, and set a texture again where that
 * step renamed it.
 */
#include "shape/designertextures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/terrain/imagefile.h"
#include "platform/testing/temp_folder.h"
#include "shape/crammer.h"
#include "shape/designerfiles.h"
#include "shape/testing/cram_display.h"
#include "shape/testing/designer_script.h"

namespace {

using designertesting::texts;

// The designer's screens scripted, in a program folder of its own, with a quiet crammer.
struct DesignerTexturesFixture : designertesting::DesignerFixture {
    // Declared before the members below because the current folder is set from its path. Members
    // are destroyed in reverse order, so the folder object outlasts the one that uses it.
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    ScopedCramDisplay cramDisplay;
    // The list is shared by the whole program, so entries left by another test would be found
    // here.
    DesignerTexturesFixture() { resetCramList(); }
    ~DesignerTexturesFixture() override { resetCramList(); }

    // Builds a polygon and puts it at the index. Empty lists leave the coordinates as the polygon
    // helper set them.
    static void textured(int index, std::initializer_list<int> corners, const char* texture,
                         std::initializer_list<float> u, std::initializer_list<float> v) {
        DesignerPolygon p = polygon(corners, 2, texture);
        int k = 0;
        for (float value : u) p.u[k++] = value;
        k = 0;
        for (float value : v) p.v[k++] = value;
        designerModel.polygons[index] = p;
        // The count only grows, so replacing an earlier polygon does not cut off later ones.
        designerModel.polygonCount = std::max(designerModel.polygonCount, index + 1);
    }
    // Writes a square image of a single colour into the art folder, which the test must have as
    // its current folder's subfolder.
    static void writeTexture(const char* name, int size, std::uint32_t argb) {
        SImageFile image;
        initImageRecordNamed(image, "art", name);
        image.width = image.height = size;
        image.bitsPerPixel = 32;
        image.hasAlpha = 1;
        // An ASSERT leaves only this helper; the calling test goes on, marked as failed.
        ASSERT_TRUE(allocImageBuffers(image));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) putImagePixel(image, x, y, argb);
        char error[256] = {};
        EXPECT_TRUE(createImageFile(image, error)) << error;
        clearImageRecord(image);
    }
    // Counts exact matches, which lets a test prove that a line was shown once and not merely that
    // it appeared.
    static int shownCount(const std::string& text) {
        int n = 0;
        for (const std::string& t : texts) n += t == text;
        return n;
    }
};

TEST_F(DesignerTexturesFixture, TheLoadCheckListsEachBadTextureOnceAndEmptiesEveryBadName) {
    // 16384 bytes fit a 128 x 128 map, while the 10000 of the other file match none of the
    // accepted sizes.
    dir.write("art/good.raw", std::string(16384, '\0'));
    dir.write("art/odd.raw", std::string(10000, '\0'));
    vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    textured(0, {0, 1, 2}, "good.raw", {}, {});
    textured(1, {0, 1, 2}, "odd.raw", {}, {});
    // Ten polygons share one missing texture: it must give a single report line, yet all ten names
    // must be emptied.
    for (int i = 2; i < 12; ++i) textured(i, {0, 1, 2}, "gone.raw", {}, {});
    textured(12, {0, 1, 2}, "", {}, {});
    designerModel.polygons[12].part = 1;
    setDesignerPartName(1, "wing");
    textured(13, {0, 1, 2}, "", {}, {});

    EXPECT_EQ(checkTextures("art", 2), -1);
    // Four lines: the odd size, the missing file, and one for each of the two unmapped polygons,
    // which are not merged.
    EXPECT_EQ(checkTextures("art", 0), 4);
    EXPECT_TRUE(shown("WARNING: The following textures were invalid:"));
    EXPECT_EQ(shownCount("  odd.raw       (invalid texture size)"), 1);
    EXPECT_EQ(shownCount("  gone.raw      (texture not found)"), 1);
    EXPECT_TRUE(shown("  NO TEXTURE    (poly not mapped in object 'wing')"));
    EXPECT_TRUE(shown("  NO TEXTURE    (poly not mapped)"));
    EXPECT_TRUE(shown("Hit a key..."));
    EXPECT_STREQ(designerModel.polygons[0].textureName, "good.raw");
    for (int i = 1; i < 12; ++i) EXPECT_STREQ(designerModel.polygons[i].textureName, "") << i;

    // Mode 1 asks only for a Targa of the same name, of any size.
    textured(0, {0, 1, 2}, "skin.raw", {}, {});
    // Cuts the model down to the one polygon under test; the unmapped ones would add report lines.
    designerModel.polygonCount = 1;
    // A single byte is enough, as this mode looks only for the file. The lookup asks for the name
    // with ".TGA", so it also has to find the lower-case one.
    dir.write("art/skin.tga", "x");
    // Forgets the first check's texts, or its "Hit a key..." would still be found below.
    texts.clear();
    EXPECT_EQ(checkTextures("art", 1), 0);
    EXPECT_FALSE(shown("Hit a key..."));
    EXPECT_STREQ(designerModel.polygons[0].textureName, "skin.raw");
}

TEST(DesignerTextureTiles, EachPolygonMovesBackToTheFirstTile) {
    const struct {
        // The start values lie on both sides of the limit: 252 + 4 reaches the next tile and gives
        // -4, while 251 + 4 does not and stays. For -300 the start lies two tiles below zero, so
        // 512 is added, giving 212.
        float from, to, movedFrom;
    } cases[] = {{260, 300, 4}, {252, 300, -4}, {251, 300, 251}, {-20, 10, 236}, {-300, -280, 212}, {0, 255, 0}};
    clearDesignerModel();
    for (const auto& c : cases) {
        DesignerPolygon& p = designerModel.polygons[designerModel.polygonCount++];
        p.vertexCount = 3;
        p.u[0] = c.from, p.u[1] = c.to, p.u[2] = (c.from + c.to) / 2;
        // The lowest v is on corner 1 and the lowest u on corner 0, so the minimum must be found
        // for each axis separately and over all corners.
        p.v[0] = c.to, p.v[1] = c.from, p.v[2] = c.to;
    }
    normaliseTextureTiles();
    for (int i = 0; i < designerModel.polygonCount; ++i) {
        const auto& c = cases[i];
        const DesignerPolygon& p = designerModel.polygons[i];
        EXPECT_FLOAT_EQ(p.u[0], c.movedFrom) << c.from;
        EXPECT_FLOAT_EQ(p.u[1], c.movedFrom + (c.to - c.from)) << c.from;
        EXPECT_FLOAT_EQ(p.v[1], c.movedFrom) << "v moves alike " << c.from;
    }
    clearTextureNames();
    clearDesignerModel();
}

TEST_F(DesignerTexturesFixture, TheSimpleTextureMapsCornersOrProjectsAlongZ) {
    dir.write("art/t.raw", std::string(65536, '\0'));
    // The model spans -1 to 1 in x and 0 to 2 in y. Vertex 3 is at the middle of both, so it maps
    // to 128, and its different z must have no effect.
    vertices({{-1, 0, 3}, {1, 0, 3}, {1, 2, 3}, {0, 1, 7}});
    designerModel.polygons[0] = polygon({0, 1, 2, 3});
    designerModel.polygons[1] = polygon({3, 2, 1});
    designerModel.polygonCount = 2;

    // The return ends the name and the Y answers the face map question.
    script("t.raw\rY");
    applySimpleTexture();
    EXPECT_EQ(designerModel.polygons[1].kind, 2);
    EXPECT_STREQ(designerModel.polygons[1].textureName, "t.raw");
    EXPECT_FLOAT_EQ(designerModel.polygons[1].u[0], 128);  // vertex (0, 1, 7)
    EXPECT_FLOAT_EQ(designerModel.polygons[1].v[0], 128);
    EXPECT_FLOAT_EQ(designerModel.polygons[0].u[2], 255);
    EXPECT_FLOAT_EQ(designerModel.polygons[0].v[0], 1);

    script("t.raw\rN");
    applySimpleTexture();
    const float corners[4][2] = {{1, 1}, {255, 1}, {255, 255}, {1, 255}};
    // Polygon 1 is a triangle, yet its fourth slot is filled as well.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(designerModel.polygons[1].u[k], corners[k][0]) << k;
        EXPECT_FLOAT_EQ(designerModel.polygons[1].v[k], corners[k][1]) << k;
    }

    script("nothere.raw\r");
    applySimpleTexture();
    EXPECT_TRUE(shown("ERROR! Bad texture name!"));

    // A model flat in y gives the projection nothing to divide by.
    vertices({{-1, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    designerModel.polygons[0] = polygon({0, 1, 2});
    designerModel.polygonCount = 1;
    script("t.raw\rY");
    applySimpleTexture();
    // The refusal comes before any polygon is written, so the new polygon's name is still empty.
    EXPECT_STREQ(designerModel.polygons[0].textureName, "");
    EXPECT_TRUE(shown("The model has no extent in x or y to face map."));
}

TEST_F(DesignerTexturesFixture, CombiningMovesListedTexturesIntoTheCombinedMap) {
    // The second place stands on one line and the first on two, as any white space separates a
    // name from its numbers.
    dir.write("combine.txt", "big.raw\n512,256\n2\nleft.raw\n0,0,256,256\nright.raw 256,0,256,256\n");
    vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    textured(0, {0, 1, 2}, "left.raw", {0, 255, 255}, {0, 0, 255});
    textured(1, {0, 1, 2}, "right.raw", {0, 255, 255}, {0, 0, 255});
    textured(2, {0, 1, 2}, "RIGHT.raw", {10, 20, 30}, {0, 0, 0});
    script("combine.txt\r");
    combineTextureMaps();
    EXPECT_STREQ(designerModel.polygons[0].textureName, "big.raw");
    // The left half of a map 512 wide: (0 + 256 * 255 / 255) / 512 * 255 = 127.5. In v the place
    // covers the full height, so 255 stays 255.
    EXPECT_FLOAT_EQ(designerModel.polygons[0].u[1], 127.5f);
    EXPECT_FLOAT_EQ(designerModel.polygons[0].v[2], 255);
    EXPECT_STREQ(designerModel.polygons[1].textureName, "big.raw");
    EXPECT_FLOAT_EQ(designerModel.polygons[1].u[0], 127.5f);
    EXPECT_FLOAT_EQ(designerModel.polygons[1].u[1], 255);
    EXPECT_STREQ(designerModel.polygons[2].textureName, "RIGHT.raw") << "names match exactly";
    EXPECT_FLOAT_EQ(designerModel.polygons[2].u[0], 10);

    script("missing.txt\r");
    combineTextureMaps();
    EXPECT_TRUE(shown("Bad name"));
    // A width of 0 must be refused while reading, as the coordinates are divided by it.
    dir.write("flat.txt", "big.raw\n0,256\n1\nleft.raw\n0,0,1,1\n");
    // The earlier combine renamed this polygon, so it needs its source texture back for the check
    // that nothing changed.
    textured(0, {0, 1, 2}, "left.raw", {0, 255, 255}, {0, 0, 255});
    script("flat.txt\r");
    combineTextureMaps();
    EXPECT_TRUE(shown("Bad response file"));
    EXPECT_STREQ(designerModel.polygons[0].textureName, "left.raw");
}

// Two textured quads and a flat triangle: the textured ones name the page afterwards,
// remember their textures and map into their boxes on it.
TEST_F(DesignerTexturesFixture, TheCramHandOffRewritesTexturedPolygonsOntoThePages) {
    writeTexture("a.tga", 32, 0xFFFF0000u);
    writeTexture("b.tga", 32, 0xFF0000FFu);
    vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    textured(0, {0, 1, 2, 3}, "a.tga", {0, 256, 256, 0}, {0, 0, 256, 256});
    // Its u runs from 256 to 512, which must shift to 0 to 256 before the area is registered; the
    // entry's uMax of 1 shows that later.
    textured(1, {0, 1, 2, 3}, "b.tga", {256, 512, 512, 256}, {0, 0, 128, 128});  // the second tile
    // Without a texture it must pass through the cram unchanged.
    designerModel.polygons[2] = polygon({0, 1, 2});
    designerModel.polygonCount = 3;
    SCramTexParams params;
    params.pageSize = 64;
    std::snprintf(params.baseName, sizeof params.baseName, "plane");
    ASSERT_EQ(cramDesignerTextures(&params, false), 1);
    for (int i = 0; i < 2; ++i) {
        const DesignerPolygon& p = designerModel.polygons[i];
        EXPECT_STREQ(p.textureName, "plane.TIF") << i;
        const int entry = findCramTexture(i == 0 ? "art\\a.tga" : "art\\b.tga");
        ASSERT_GE(entry, 0);
        const SCramEntry& e = *cramEntry(entry);
        // Coordinates count 256 across a page and this page has 64 pixels, so one pixel is 4
        // units. A rotated entry has its width and height swapped on the page.
        const float w = static_cast<float>(e.rotated ? e.pageHeight : e.pageWidth) * 4;
        const float h = static_cast<float>(e.rotated ? e.pageWidth : e.pageHeight) * 4;
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(p.u[k], e.pageX * 4.0f - 0.01f) << i << " corner " << k;
            EXPECT_LE(p.u[k], e.pageX * 4.0f + w + 0.01f) << i << " corner " << k;
            EXPECT_GE(p.v[k], e.pageY * 4.0f - 0.01f) << i << " corner " << k;
            EXPECT_LE(p.v[k], e.pageY * 4.0f + h + 0.01f) << i << " corner " << k;
        }
    }
    EXPECT_STREQ(designerModel.polygons[0].sourceTextureName, "a.tga");
    EXPECT_STREQ(designerModel.polygons[1].sourceTextureName, "b.tga");
    EXPECT_FLOAT_EQ(cramEntry(findCramTexture("art\\b.tga"))->uMax, 1) << "the tile moved back before cramming";
    EXPECT_STREQ(designerModel.polygons[2].textureName, "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/art/plane.TIF"));
}

// The menu's cram loads the model it is given and crams with the defaults, named after it;
// a failed cram leaves the polygons' names.
TEST_F(DesignerTexturesFixture, TheMenuCramLoadsAModelAndCramsWithTheDefaults) {
    writeTexture("a.tga", 16, 0xFF00FF00u);
    vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    textured(0, {0, 1, 2}, "a.tga", {0, 255, 255}, {0, 0, 255});
    ASSERT_TRUE(saveDesignerModel("BOX.MDL"));
    // With the model cleared, the polygon checked below can only have come from the saved file.
    clearDesignerModel();
    script("BOX\r");
    cramTexturesMenu();
    ASSERT_EQ(designerModel.polygonCount, 1);
    // The base name is the typed model name without its extension.
    EXPECT_STREQ(designerModel.polygons[0].textureName, "BOX.TIF");
    EXPECT_STREQ(designerModel.polygons[0].sourceTextureName, "a.tga");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/art/BOX.TIF"));
    EXPECT_TRUE(shown("Hit a key..."));

    // The successful cram put the page's name here, so the texture is set again for the failing
    // run.
    textured(0, {0, 1, 2}, "a.tga", {0, 255, 255}, {0, 0, 255});
    std::filesystem::remove(dir.path() + "/art/a.tga");
    // The file exists, so the check lets it through, and the failure comes from the cram itself.
    // That is what proves the polygons are not rewritten after a failed cram.
    dir.write("art/a.TGA", "not an image");
    SCramTexParams params;
    params.pageSize = 32;
    EXPECT_EQ(cramDesignerTextures(&params, false), 0);
    EXPECT_STREQ(designerModel.polygons[0].textureName, "a.tga");

    script("NOSUCH\r");
    EXPECT_EQ(cramDesignerTextures(nullptr, true), 0) << "a model that does not load";
}

}  // namespace
