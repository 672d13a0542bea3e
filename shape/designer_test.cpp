/*
 * Exercises the designer's geometry, menu commands, model files and screen clearing, and checks
 * what they leave in designerModel, on disk or on the screen. The geometry tests fill the model
 * with vertices() and polygon() and call the functions directly. The menu tests queue keys with
 * script() and hand designerWaitKey() to runDesignerMenuKey(), either once for a single command or
 * until it returns false. designerModel and the renderer entries are globals, so a test sets up
 * what it reads and puts back what it swaps.
 */
#include "shape/designer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "engine/testing/layer3d_state.h"
#include "shape/testing/designer_script.h"

namespace {

using designertesting::DesignerFixture;

// Eight characters is the longest name that is completed: "abcdefgh" gains ".MDL", while the nine
// of "abcdefghi" stay as typed. An empty name counts as short and becomes ".MDL".
TEST(DesignerNames, OnlyShortNamesWithoutADotGetTheExtension) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"abc", "abc.MDL"}, {"x.y", "x.y"}, {"abcdefgh", "abcdefgh.MDL"}, {"abcdefghi", "abcdefghi"}, {"", ".MDL"},
    };
    for (const auto& c : cases) {
        // The name is completed in place, so each literal is copied into a writable buffer, of the
        // same 41 bytes that the load and save commands use.
        char name[41];
        std::snprintf(name, sizeof name, "%s", c.typed);
        completeDesignerFileName(name, sizeof name, ".MDL");
        EXPECT_STREQ(name, c.kept) << c.typed;
    }
}

TEST_F(DesignerFixture, APlaneComesFromTheFirstThreeCorners) {
    vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 5}});
    DesignerPolygon square = polygon({0, 1, 2});
    computePolygonPlane(square);
    EXPECT_FLOAT_EQ(square.normalZ, 1);
    EXPECT_FLOAT_EQ(square.planeD, 0);
    // The first corner is (0, 0, 5), so the plane distance reduces to normalZ * 5. The cross
    // product of the edges is (-5, 0, -1) with length sqrt(26), which gives a normalZ of about
    // -0.196 and a planeD of about -0.98.
    DesignerPolygon raised = polygon({4, 2, 1});
    computePolygonPlane(raised);
    EXPECT_NEAR(raised.normalX * raised.normalX + raised.normalY * raised.normalY + raised.normalZ * raised.normalZ,
                1.0, 1e-6);
    EXPECT_NEAR(raised.planeD, raised.normalZ * 5, 1e-5);
    DesignerPolygon line = polygon({0, 1, 3});  // collinear
    // The nines make sure that zeros are really written for a polygon without area, not just left
    // over from its defaults.
    line.normalX = 9, line.planeD = 9;
    computePolygonPlane(line);
    EXPECT_EQ(line.normalX, 0);
    EXPECT_EQ(line.normalY, 0);
    EXPECT_EQ(line.normalZ, 0);
    EXPECT_EQ(line.planeD, 0);
}

// Vertex 1 lies on the front and the back triangle, so its sum is 1 - 1 = 0 and must stay zero
// instead of being divided by a zero length. Vertex 0 also lies on the third polygon: 1 - 1 + 1 =
// 1.
TEST_F(DesignerFixture, VertexNormalsSumTheirPolygonsAndCancelOut) {
    vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {7, 7, 7}});
    designerModel.polygons[0] = polygon({0, 1, 2});
    designerModel.polygons[1] = polygon({2, 1, 0});  // the same triangle facing back
    designerModel.polygons[2] = polygon({0, 2, 3});
    designerModel.polygonCount = 3;
    designerModel.normals[4] = {1, 1, 1};  // stale
    computeVertexNormals();
    const DesignerVertex& shared = designerModel.normals[1];  // front and back only
    EXPECT_EQ(shared.x, 0);
    EXPECT_EQ(shared.y, 0);
    EXPECT_EQ(shared.z, 0);
    EXPECT_FLOAT_EQ(designerModel.normals[3].z, 1);
    EXPECT_FLOAT_EQ(designerModel.normals[0].z, 1) << "the unit sum";
    EXPECT_EQ(designerModel.normals[4].x, 0) << "a vertex no polygon uses";
    EXPECT_FLOAT_EQ(designerModel.polygons[2].normalZ, 1) << "the planes are computed on the way";
}

TEST(DesignerEdges, TwoPolygonsShareAnEdgeWhenExactlyTwoIndicesMatch) {
    // a and b share 2 and 3 at different positions and in opposite order, a and c share just the
    // 3, and all three of a lie in d. The result is a yes or no, despite the function's name.
    const int a[] = {1, 2, 3}, b[] = {3, 2, 9}, c[] = {3, 8, 9}, d[] = {1, 2, 3, 4};
    EXPECT_TRUE(countSharedVertices(a, 3, b, 3));
    EXPECT_FALSE(countSharedVertices(a, 3, c, 3));
    EXPECT_FALSE(countSharedVertices(a, 3, d, 4)) << "three shared";
}

TEST_F(DesignerFixture, MenuCommandsChangeEveryVertex) {
    struct Case {
        const char* typed;
        DesignerVertex after;
    };
    // The expected values are for the first vertex, (1, -2, 3). J multiplies by 2, 3 and 4, giving
    // (2, -6, 12). The second vertex is there for D: its y of -4 is the lowest, so the first is
    // pulled down from -2 to -4.
    const Case cases[] = {
        {"7\r", {1, -2, 3}},            // an empty answer leaves the model
        {"72\r", {2, -4, 6}},           // scale
        {"CY", {1, 0, 3}},              // squash y
        {"CQ", {1, -2, 3}},             // not an axis
        {"J2,3,4\r", {2, -6, 12}},      // each axis its own factor
        {"J2,3\r", {1, -2, 3}},         // needs three numbers
        {"D\r", {1, -4, 3}},            // crush to the lowest y
    };
    for (const Case& c : cases) {
        // The vertices are set again for each case, or one command's scaling would carry over into
        // the next.
        vertices({{1, -2, 3}, {5, -4, 0}});
        // The Esc (27) at the end of each script makes runDesignerMenuKey() return false, which
        // ends the loop.
        script(c.typed + std::string(1, 27));
        while (runDesignerMenuKey(designerWaitKey())) {
        }
        const DesignerVertex& v = designerModel.vertices[0];
        EXPECT_FLOAT_EQ(v.x, c.after.x) << c.typed;
        EXPECT_FLOAT_EQ(v.y, c.after.y) << c.typed;
        EXPECT_FLOAT_EQ(v.z, c.after.z) << c.typed;
    }
}

TEST_F(DesignerFixture, CrushSearchesFrom9999) {
    // Both heights lie above the starting value of the search for the lowest y, so neither
    // replaces it and the vertices land on 9999 instead of 10000.
    vertices({{0, 10000, 0}, {0, 12000, 0}});
    script("D ");
    EXPECT_TRUE(runDesignerMenuKey(designerWaitKey()));
    EXPECT_FLOAT_EQ(designerModel.vertices[1].y, 9999);
}

TEST_F(DesignerFixture, CrushOfAnEmptyModelOnlyShowsItsMessage) {
    // The space answers the message's "Hit a key"; together with D that makes the two keys counted
    // below.
    script("D ");
    EXPECT_TRUE(runDesignerMenuKey(designerWaitKey()));
    EXPECT_TRUE(shown("Model crushed.  Hit a key..."));
    EXPECT_EQ(designerModel.vertexCount, 0);
    EXPECT_EQ(designertesting::nextKey, 2u) << "the message took the key after D";
}

TEST_F(DesignerFixture, MeshSmoothingSaysItIsNotAvailableAndChangesNothing) {
    vertices({{1, 2, 3}});
    script("T ");
    EXPECT_TRUE(runDesignerMenuKey(designerWaitKey()));
    EXPECT_TRUE(shown("Mesh smoothing is not available."));
    EXPECT_FALSE(shown("Mesh smoothed."));
    EXPECT_FLOAT_EQ(designerModel.vertices[0].x, 1);
    // Menu key 3 is checked the same way: a message, a key to dismiss it, and a true result that
    // keeps the menu running.
    script("3 ");
    EXPECT_TRUE(runDesignerMenuKey(designerWaitKey()));
    EXPECT_TRUE(shown("The Model Editor is not available.  Hit a key..."));
}

TEST_F(DesignerFixture, TheDesignerShowsItsMenuAndHelpPagesAndLeavesOnEsc) {
    std::filesystem::create_directories("art");
    std::filesystem::create_directories("help");
    {
        std::FILE* palette = std::fopen("art/vga.act", "wb");
        ASSERT_NE(palette, nullptr);
        // The palette has 256 entries of three bytes: red falls from 255 while green and blue rise
        // from 0. Entry 0 is therefore (255, 0, 0), which the check of vgaPalette[0] relies on.
        for (int i = 0; i < 768; ++i) std::fputc(i % 3 == 0 ? 255 - i / 3 : i / 3, palette);
        std::fclose(palette);
        std::FILE* help = std::fopen("help/editmain.hlp", "wt");
        ASSERT_NE(help, nullptr);
        for (int i = 0; i < 50; ++i) std::fprintf(help, "help line %d%s\r\n", i, i == 3 ? std::string(90, 'x').c_str() : "");
        std::fclose(help);
    }
    script("h12");  // help: two pages of 480 pixels; then a key without a row
    runShapeDesigner();
    EXPECT_EQ(designertesting::nextKey, 3u);
    ASSERT_FALSE(designertesting::texts.empty());
    EXPECT_EQ(designertesting::texts.front().rfind("Brimbel Shape Editor    Build date: ", 0), 0u);
    EXPECT_TRUE(shown("Z. Simple model editor"));
    EXPECT_TRUE(shown("help line 49"));
    EXPECT_TRUE(shown("help line 3" + std::string(79 - 11, 'x'))) << "lines are cut to 79 characters";
    EXPECT_EQ(designerModel.lightDirection[0], -46333);
    EXPECT_EQ(designerModel.backgroundColours[5], 252);
    EXPECT_EQ(designerModel.textColours[1], 248);
    EXPECT_EQ(vgaPalette[0], 255) << "the designer's palette";
    // The last screen is the menu: the rows of A and C hold text, the row of B between them none.
    const auto rowHasText = [&](int top) {
        // A row holds text if a pixel in its left 200 columns differs from the bottom right pixel,
        // which stands for the background.
        for (int y = top; y < top + kDesignerRowHeight; ++y)
            for (int x = 0; x < 200; ++x)
                if (screen.rgb(x, y) != screen.rgb(639, 479)) return true;
        return false;
    };
    const int rowA = kDesignerMenuTop + 9 * kDesignerRowHeight;
    EXPECT_TRUE(rowHasText(rowA));
    EXPECT_FALSE(rowHasText(rowA + kDesignerRowHeight));
    EXPECT_TRUE(rowHasText(rowA + 2 * kDesignerRowHeight));
}

}  // namespace

namespace {

TEST_F(DesignerFixture, TheCtrlCommandsSaveWriteAndLoadTheModel) {
    std::filesystem::create_directories("models");
    // The load's texture check keeps a name whose map is a square 8-bit one.
    std::filesystem::create_directories("art");
    // 65536 bytes are 256 rows of 256 pixels at one byte each.
    std::ofstream("art/box.raw", std::ios::binary) << std::string(65536, '\0');
    // A box of two quads, one textured.
    vertices({{-1, -2, -3}, {1, -2, -3}, {1, 2, -3}, {-1, 2, -3}, {-1, -2, 3}, {1, -2, 3}});
    designerModel.polygons[0] = polygon({0, 1, 2, 3}, 2, "box.raw");
    designerModel.polygons[1] = polygon({4, 5, 1, 0});
    designerModel.polygons[1].colour = 3;
    designerModel.polygonCount = 2;
    setDesignerPartName(0, "BOX");
    // The order matters, because the load at the end reads the .BIN that the second command wrote.
    // "barbox" is short and has no dot, so each writer adds its own extension, while the dot in
    // "barbox.bin" keeps that name as typed.
    script("^Sbarbox\r"          // the .MDL
           "^Bbarbox\rN5N"       // input.lst and the .BIN without textures
           "^Wbarbox\rX1Y"       // the listing
           "^Lbarbox.bin\r "     // read back; a key for its size
           "\x1b");
    while (runDesignerMenuKey(designerWaitKey())) {
    }
    EXPECT_TRUE(shown("Model name to save : "));
    EXPECT_TRUE(shown("Binary filename to write : "));
    EXPECT_TRUE(shown("Include texture maps? (Y/N) "));
    EXPECT_TRUE(std::filesystem::exists("models/barbox.MDL"));
    EXPECT_TRUE(std::filesystem::exists("models/input.lst"));
    EXPECT_TRUE(std::filesystem::exists("models/barbox.ASM"));
    ASSERT_TRUE(std::filesystem::exists("models/barbox.BIN"));
    // loadDesignerModel() turns the typed name into upper case before it stores it, hence the
    // capitals.
    EXPECT_STREQ(designerModel.modelName, "BARBOX.BIN");
    EXPECT_EQ(designerModel.vertexCount, 6);
    ASSERT_EQ(designerModel.polygonCount, 2);
    EXPECT_EQ(designerModel.polygons[1].colour, 3);
    EXPECT_STREQ(designerModel.polygons[0].textureName, "box.raw") << "no TEXTURE record: the name a writer set last";
    EXPECT_EQ(designerModel.polygons[0].kind, 2);
}

// With a renderer the clear of its surface leaves the rows the designer draws into: the
// designer's clear empties both, or each screen stays under the next.
TEST(DesignerScreen, TheClearEmptiesTheRowsUnderARendererToo) {
    ScopedLayerFrame frame(8, 64, 32);
    // A lambda without captures can still reach a static variable, and so can be stored as a plain
    // entry. The reset on the next line keeps the count right if the test runs twice in one
    // process.
    static int rendererClears = 0;
    rendererClears = 0;
    // The entries and the flag are global; they are put back at the end so that later tests don't
    // call this lambda.
    const SRendererEntries kept = rendererEntries;
    const int wasActive = rendererActive;
    rendererEntries.APIDLLclear = [] { return ++rendererClears; };
    // The count runs on over both rounds: the first adds nothing and the second adds one, so it
    // equals active each time.
    for (const int active : {0, 1}) {
        rendererActive = active;
        std::memset(rowTable[5], 7, 64);
        designerClearScreen();
        EXPECT_EQ(rowTable[5][10], 0) << active;
        EXPECT_EQ(rendererClears, active) << active;
    }
    rendererActive = wasActive;
    rendererEntries = kept;
}

}  // namespace
