/*
 * Tests a taxiway tile from its stream bytes to the triangles and lights it draws, with a fake
 * renderer recording the calls. Surface and light blocks are built as word vectors and either
 * handed straight to a tile, which skips the load checks, or sent through a memory stream so that
 * handleTag sees them. Drawing tests place the eye first, because the fades are worked out from
 * it. The light lists and the renderer's record are shared state, so tests clear them between
 * cases that count.
 */
#include "core/airport/taxiwaytile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/airport/testing/eye_view.h"
#include "core/airport/testing/taxiway_tiles.h"
#include "core/base/stream.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"

using airporttesting::lookAlongZ;
using namespace taxiwaytesting;

namespace {

// Gives each test fresh light lists and sends the renderer's entry points to the fake.
class TaxiwayTileTest : public ::testing::Test {
protected:
    TaxiwayTileTest() {
        createLightLists();
        taxiwayLightBatch.reset();
        // Puts fog far beyond the distances used here, which stay within a few thousand feet.
        CMini3D::fogStart = 1e6f;
        CMini3D::fogEnd = 2e6f;
        rendererEntries.APIDLLpolyListD3DL = &FakeRenderer::polyListD3DL;
        rendererEntries.APIDLLpolyList = &FakeRenderer::polyList;
        rendererActive = 1;
    }
    ~TaxiwayTileTest() override { freeLightLists(); }

    // A light is drawn as two triangles, so half the triangle count is the number of lights.
    static int lightsIn(int list) { return lightLists[list]->triangleCount / 2; }

    // Being a member, this is built before the constructor body changes the draw globals and
    // destroyed after the destructor body has run.
    ScopedDrawState state_;
    FakeRenderer fake_;
};

// Reads a tile back from the bytes a stream holds.
struct SReadTile {
    CTaxiwayTile tile;
    explicit SReadTile(std::vector<char> bytes) : data(std::move(bytes)) {
        CMemoryStream in(data.data(), static_cast<std::uint32_t>(data.size()), "none", 1, CStream::kBinaryMode);
        tile.readFrom(in, 1);
    }
    std::vector<char> data;
};

// Writes the tile twice: a counting pass finds the length, then a second pass fills a buffer one
// byte larger. The tile must not change in between, as the first count decides how many bytes are
// returned.
std::vector<char> writtenTile(CTaxiwayTile& tile) {
    CCountingStream counting("none", 1, CStream::kBinaryMode);
    tile.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "none", 1, CStream::kBinaryMode);
    tile.writeTo(out, nullptr, nullptr);
    return {out.getData(), out.getData() + counting.getCount()};
}

}  // namespace

TEST_F(TaxiwayTileTest, PavementTakesTextureAcrossTheTileAndMarkingsTurnGrey) {
    CTaxiwayTile tile;
    tile.cellX = 2;
    tile.cellZ = 3;
    const SVector lowerLeft{-1000, 0, -500};  // the cell spans x -200..200, z 700..1100
    std::vector<std::int32_t> pave = surfaceBlock({square(-200, 700, 400), {{0, 800}, {50, 800}, {60, 850}, {25, 900}, {-10, 850}}});
    // Inserted before the last word, which has to stay the end word or the walk would stop early.
    pave.insert(pave.end() - 1, {20, 7});  // a scale record between, skipped
    give(tile.pavementBlock, pave);
    give(tile.centrelineBlock, surfaceBlock({square(0, 750, 2)}));
    tile.convertModels(lowerLeft, 400.0f);

    EXPECT_FALSE(tile.pavementBlock);
    EXPECT_FALSE(tile.centrelineBlock);
    ASSERT_EQ(tile.pavementList.vertexCount, 9);
    // Square: two fan triangles; pentagon: three, all from its first corner.
    ASSERT_EQ(tile.pavementList.triangleCount, 5);
    // The pentagon's indices start at 4 because vertices are numbered on from the square's four.
    const std::vector<std::uint16_t> fans(tile.pavementList.triangles, tile.pavementList.triangles + 15);
    EXPECT_EQ(fans, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 4, 7, 8}));
    // Vertex 4 lies 200 ft right of and 100 ft above the tile's corner (-200, 700), so u is 4 *
    // 200 / 400 + 0.001 = 2.001 and v is 1.001.
    const struct {
        int vertex;
        float x, z, u, v;
    } corners[] = {{0, -200, 700, 0.001f, 0.001f}, {2, 200, 1100, 4.001f, 4.001f}, {3, 200, 700, 4.001f, 0.001f},
                   {4, 0, 800, 2.001f, 1.001f}};
    for (const auto& c : corners) {
        const SLitVertex& v = tile.pavementList.vertices[c.vertex];
        SCOPED_TRACE(c.vertex);
        EXPECT_FLOAT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_FLOAT_EQ(v.z, c.z);
        EXPECT_NEAR(v.u, c.u, 1e-5);
        EXPECT_NEAR(v.v, c.v, 1e-5);
        EXPECT_EQ(v.diffuse, 0x3F800000u);
        EXPECT_EQ(v.reserved, 0u);
        EXPECT_EQ(v.specular, 0u);
    }
    // Markings take fixed texture coordinates, so the cell's place in the grid has no effect on
    // them.
    ASSERT_EQ(tile.centrelineList.vertexCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tile.centrelineList.vertices[i].diffuse, 0xFF7F7F7Fu);
        EXPECT_EQ(tile.centrelineList.vertices[i].u, 0.5f);
        EXPECT_EQ(tile.centrelineList.vertices[i].v, 0.5f);
    }
    // No edge block was given, so that list stays empty.
    EXPECT_EQ(tile.edgeList.triangleCount, 0);
}

TEST_F(TaxiwayTileTest, AnMRGLKindOutsideTheThreeStopsTheConversion) {
    CTaxiwayTile tile;
    std::vector<std::int32_t> block = surfaceBlock({square(0, 0, 10)});
    // Placed after the vertices and the polygon, so the conversion gets through known records
    // before it meets this one.
    block.insert(block.end() - 1, {10, 0x00FF00});  // a colour record
    give(tile.edgeBlock, block);
    EXPECT_FATAL(tile.ConvertMRGL2Mini3D(tile.edgeBlock, tile.edgeList),
                 "CTaxiwayTile::ConvertMRGL2Mini3D - Unexpected MRGL type");
}

TEST_F(TaxiwayTileTest, OnlyPavementTrianglesCountAsPavement) {
    // Has markings but no pavement, to show that a point on a marking does not count.
    CTaxiwayTile bare;
    give(bare.centrelineBlock, surfaceBlock({square(0, 0, 100)}));
    bare.convertModels({}, 100.0f);
    CTaxiwayTile paved;
    give(paved.pavementBlock, surfaceBlock({square(0, 0, 100)}));
    paved.convertModels({}, 100.0f);
    // The probe reaches 1 ft up and down: a point at 0.5 ft covers -0.5 to 1.5 and crosses the
    // surface, while one at 3 ft covers 2 to 4 and misses. The last two points lie 1 ft outside
    // the square.
    const struct {
        SVector point;
        bool on;
    } cases[] = {{{50, 0, 50}, true}, {{1, 0.5, 99}, true}, {{50, 3, 50}, false}, {{101, 0, 50}, false},
                 {{50, 0, -1}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
        EXPECT_EQ(paved.isOnPavement(c.point), c.on);
        EXPECT_FALSE(bare.isOnPavement(c.point));
    }
    EXPECT_EQ(bare.pavementList.triangleCount, 0);
}

TEST_F(TaxiwayTileTest, MarkingsFadeWithDistanceAndEyeHeight) {
    // Alpha is the distance part times the height part times 255, cut to a whole number. 2700 ft
    // is halfway through the fade, giving 127; an eye at 500 ft halves that again to 63; at 900 ft
    // a tenth is left, giving 25.
    const struct {
        double distance, eyeHeight;
        unsigned alpha;  // each vertex's
        int drawn;       // triangles reaching the renderer
    } cases[] = {
        {0, 0, 255, 1},    {2400, 0, 255, 1}, {2700, 0, 127, 1}, {3000, 0, 0, 0},
        {3500, 0, 0, 0},   {0, 500, 127, 1},  {2700, 500, 63, 1}, {100, 900, 25, 1},
    };
    CMini3D::ambientLight = 0.4f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " ft at " << c.eyeHeight << " ft");
        CTaxiwayTile tile;
        // Three corners on a circle around the eye's foot, all at the one distance.
        const double d = c.distance;
        // With equal distances the three corners share one alpha. At distance 0 they fall on one
        // point, and the triangle is still sent because nothing here drops it for having no area.
        give(tile.edgeBlock, surfaceBlock({{{d, 0}, {0, d}, {-d, 0}}}));
        tile.convertModels({}, 1000.0f);
        lookAlongZ(0, c.eyeHeight, 0);
        // The record is static and would otherwise still hold the previous case's call.
        FakeRenderer::lists.clear();
        tile.drawFaded(tile.edgeList);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(tile.edgeList.vertices[k].diffuse >> 24, c.alpha);
            EXPECT_EQ(tile.edgeList.vertices[k].diffuse & 0xFFFFFFu, 0x666666u);  // 0.4 of full
        }
        // When no triangle is left, the renderer is not called at all, rather than called with an
        // empty list.
        ASSERT_EQ(FakeRenderer::lists.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(FakeRenderer::lists[0].entry, "polyListD3DL");
            EXPECT_EQ(FakeRenderer::lists[0].triangles, 1);
            EXPECT_EQ(FakeRenderer::lists[0].n, 3);
        }
    }
}

TEST_F(TaxiwayTileTest, FadedDrawingLeavesOutOnlyTrianglesWhollyFadedOut) {
    CTaxiwayTile tile;
    // Near, straddling the far edge, and wholly beyond it.
    give(tile.centrelineBlock,
         surfaceBlock({square(0, 10, 5), {{0, 2990}, {10, 2990}, {0, 3100}}, {{0, 3200}, {10, 3200}, {0, 3300}}}));
    tile.convertModels({}, 1000.0f);
    lookAlongZ(0, 0, 0);
    tile.drawFaded(tile.centrelineList);
    ASSERT_EQ(FakeRenderer::lists.size(), 1u);
    // Two triangles from the square and one straddling the limit. Its near corners, at about 2990
    // ft, keep a slight opacity of 10 / 600, which is enough to keep it.
    EXPECT_EQ(FakeRenderer::lists[0].triangles, 3);
    // Corners are copied per triangle, so the square's four vertices become six and the total is 3
    // * 3.
    EXPECT_EQ(FakeRenderer::lists[0].n, 9);
    const auto* drawn = static_cast<const SLitVertex*>(FakeRenderer::lists[0].vertices);
    EXPECT_FLOAT_EQ(drawn[8].z, 3100.0f);  // the straddling triangle's copies come last
}

TEST_F(TaxiwayTileTest, LightBlockWithAnUnknownPrimitiveStopsTheProgram) {
    CTaxiwayTile tile;
    // Five words make the 20 bytes passed below. The length is enough for a single light, so it is
    // the type that stops the check.
    const std::vector<std::int32_t> three = {3, 0, 0, 0, 0};
    EXPECT_FATAL(tile.MassageModel(three.data(), 20), "Need a new case in CTaxiwayTile::MassageModel");
    const std::vector<std::int32_t> good = SLightBlock().single(true, 1, 2).line(false, 0, 0, 100, 0, 50).done();
    EXPECT_TRUE(tile.MassageModel(good.data(), static_cast<std::int32_t>(good.size() * 4)));
    // Drawing meets the same block unchecked: it stops too.
    give(tile.lightBlock, three);
    EXPECT_FATAL(drawTaxiwayTileLights(tile), "Unknown airport primitive type");
}

TEST_F(TaxiwayTileTest, DamagedBlocksAreRefused) {
    const std::vector<std::int32_t> square10 = surfaceBlock({square(0, 0, 10)});
    std::vector<std::int32_t> pastVertices = square10;
    // Skips 3 header words and 12 coordinates of the vertex record, then 6 header words of the
    // polygon, to its third index. Valid indices are 0 to 3.
    pastVertices[3 + 12 + 6 + 2] = 4;  // the polygon's third index names a fifth vertex
    std::vector<std::int32_t> longCount = square10;
    longCount[2] = 100;  // more vertices than the block holds
    // Without the end word the block is refused, even though the loader pads it with zeros.
    std::vector<std::int32_t> noEnd(square10.begin(), square10.end() - 1);
    // A light line needs 28 bytes and this holds 20.
    const std::vector<std::int32_t> cutLine = {2, 1, 0, 0, 0};  // a light line five words long
    const std::vector<std::int32_t> tinySpacing =
        SLightBlock().line(true, 0, 0, 1000, 0, 1e-6f).done();  // a billion lights
    // The bias makes the count disagree with the bytes that follow: 1000 asks for more than the
    // stream holds, and -10000 makes the count negative. Both have to be refused before any memory
    // is allocated.
    const struct {
        const char* tag;
        std::vector<std::int32_t> words;
        std::int32_t countBias;  // added to the byte count written before the block
        bool refused;
    } cases[] = {
        {"pave", square10, 0, false},    {"pave", pastVertices, 0, true}, {"edmk", longCount, 0, true},
        {"cntr", noEnd, 0, true},        {"pave", square10, 1000, true},  {"pave", square10, -10000, true},
        {"lite", cutLine, 0, true},      {"lite", tinySpacing, 0, true},
        {"lite", SLightBlock().single(false, 5, 5).done(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << &c - cases);
        CMemoryStream out(4096, "none", 1, CStream::kBinaryMode);
        out.writeTag("indx", nullptr);
        out.writeInt(1);
        out.writeInt(1);
        out.writeTag(c.tag, nullptr);
        out.writeInt(static_cast<std::int32_t>(c.words.size() * 4) + c.countBias);
        // Writes the true number of bytes whatever the count said, so only the count is wrong in
        // the biased cases.
        out.writeBytes(c.words.data(), static_cast<std::uint32_t>(c.words.size() * 4));
        out.writeTag("endo", nullptr);
        const std::uint32_t length = out.tell();
        // Only the bytes written are passed on, not the whole 4096-byte buffer, so the stream's
        // length gives the loader a true limit.
        SReadTile read(std::vector<char>(out.getData(), out.getData() + length));
        EXPECT_EQ(read.tile.isRefused(), c.refused);
        const bool kept = read.tile.pavementBlock || read.tile.edgeBlock || read.tile.centrelineBlock ||
                          read.tile.lightBlock;
        // A tile carries one block per case, so a refusal must leave none and a good read must
        // keep it.
        EXPECT_EQ(kept, !c.refused);
    }
}

TEST_F(TaxiwayTileTest, WritesItsBlocksAndAfterConversionOnlyIndexAndLights) {
    CTaxiwayTile tile;
    tile.cellX = 5;
    tile.cellZ = 6;
    std::vector<std::int32_t> pave = surfaceBlock({square(0, 0, 10)});
    pave.insert(pave.end(), {0, 0});  // slack past the end word is not written
    give(tile.pavementBlock, pave);
    give(tile.edgeBlock, surfaceBlock({square(1, 1, 1)}));
    give(tile.centrelineBlock, surfaceBlock({square(2, 2, 1)}));
    const std::vector<std::int32_t> lights = SLightBlock().single(true, 3, 4).line(false, 0, 0, 50, 0, 25).done();
    give(tile.lightBlock, lights);

    SReadTile back(writtenTile(tile));
    EXPECT_FALSE(back.tile.isRefused());
    EXPECT_EQ(back.tile.cellX, 5);
    EXPECT_EQ(back.tile.cellZ, 6);
    ASSERT_TRUE(back.tile.pavementBlock && back.tile.edgeBlock && back.tile.centrelineBlock && back.tile.lightBlock);
    // The two slack words are missing after the round trip because the writer measures up to the
    // end word.
    EXPECT_EQ(back.tile.pavementBlock.bytes, static_cast<std::int32_t>((pave.size() - 2) * 4));
    EXPECT_EQ(0, std::memcmp(back.tile.pavementBlock.words, pave.data(), (pave.size() - 2) * 4));
    EXPECT_EQ(back.tile.lightBlock.bytes, static_cast<std::int32_t>(lights.size() * 4));
    EXPECT_EQ(0, std::memcmp(back.tile.lightBlock.words, lights.data(), lights.size() * 4));

    // Conversion frees the surface blocks, so the second write has nothing to store for them.
    tile.convertModels({}, 100.0f);
    const std::vector<char> bytes = writtenTile(tile);
    const std::string text(bytes.begin(), bytes.end());
    for (const char* gone : {"<pave>", "<edmk>", "<cntr>"}) EXPECT_EQ(text.find(gone), std::string::npos) << gone;
    EXPECT_NE(text.find("<indx>"), std::string::npos);
    // The light block has to come through unchanged, since conversion does not touch it.
    SReadTile converted(bytes);
    EXPECT_FALSE(converted.tile.pavementBlock);
    ASSERT_TRUE(converted.tile.lightBlock);
    EXPECT_EQ(0, std::memcmp(converted.tile.lightBlock.words, lights.data(), lights.size() * 4));
}

TEST_F(TaxiwayTileTest, LightFadeFallsWithDistanceSquaredAndEyeHeight) {
    // At 1000 ft of a 2000 ft reach the squared ratio is 0.25, so 0.125 falls to 0.09375. An eye
    // at 500 ft of 1000 halves the fade to 0.0625, and at 250 ft with intensity 1 it is 0.75.
    const struct {
        double eyeX, eyeY;
        float intensity;
        float fade;
    } cases[] = {
        {1000, 0, 0.125f, 0.09375f}, {0, 0, 0.125f, 0.125f},  {2000, 0, 0.125f, 0.0f},  {2500, 0, 0.125f, 0.0f},
        {0, 1000, 0.125f, 0.0f},     {0, 1200, 0.125f, 0.0f}, {0, 500, 0.125f, 0.0625f}, {0, 250, 1.0f, 0.75f},
    };
    for (const auto& c : cases) {
        lookAlongZ(c.eyeX, c.eyeY, 0);
        EXPECT_NEAR(taxiwayLightFade(0, 0, c.intensity), c.fade, 1e-6) << c.eyeX << " " << c.eyeY;
    }
}

TEST_F(TaxiwayTileTest, TileLightsGoToTheirColoursWhileTheirFadeShows) {
    lookAlongZ(0, 5, -1000);
    CTaxiwayTile tile;
    give(tile.lightBlock, SLightBlock()
                              .single(true, 0, 0)        // 1000 ft ahead: fade 0.094
                              .single(false, 10, 0)      // green beside it
                              .single(true, 0, 1100)     // 2100 ft: faded out
                              .line(true, -100, 0, 100, 0, 50)  // five lights across the view
                              .done());
    drawTaxiwayTileLights(tile);
    // One single light and five from the line, at x -100, -50, 0, 50 and 100. The blue light 2100
    // ft away is beyond the reach and is not counted.
    EXPECT_EQ(lightsIn(kBlueLights), 6);
    EXPECT_EQ(lightsIn(kGreenLights), 1);
    EXPECT_EQ(lightsIn(kWhiteLights), 0);

    // Above the viewable height nothing fades in.
    taxiwayLightBatch.reset();
    // At exactly 1000 ft the early return is not taken; the height factor itself comes to zero.
    lookAlongZ(0, 1000, -1000);
    drawTaxiwayTileLights(tile);
    EXPECT_EQ(lightsIn(kBlueLights) + lightsIn(kGreenLights), 0);
}

TEST_F(TaxiwayTileTest, LineLightsShrinkWithDepthButStayVisibleNear) {
    // Depth 2500 gives 10000 / 2500 = 4, and nearer depths are capped at 6 before the intensity
    // scales them: 6 * 0.5 = 3. At 30000 the sum rounds to 0 and is raised to 1, while 40000 is
    // past the 36960 limit and stays 0.
    const struct {
        double depth;
        float intensity;
        int size;
    } cases[] = {{0, 0.125f, 1},    {1000, 0.125f, 1}, {1000, 1.0f, 6},  {2500, 1.0f, 4},
                 {30000, 0.125f, 1}, {40000, 0.125f, 0}, {1000, 0.5f, 3}};
    for (const auto& c : cases) {
        // Made anew in each pass, so one case's intensity does not carry over to the next.
        const ScopedValue<float> intensity(lightIntensityTaxiway, c.intensity);
        CTaxiwayLightLine line(0, 0, 0, 0, 10, 4);
        // Set by hand because no drawing walk runs here; lightSize takes its depth from this third
        // component.
        line.eyePos[2] = c.depth;
        EXPECT_EQ(line.lightSize(), c.size) << c.depth << " " << c.intensity;
    }
}
