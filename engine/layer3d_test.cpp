/*
 * Tests the layer on a small in-memory frame that ScopedLayerFrame sets up for each case. Vertices
 * are placed with transformVertex, one of the layer's functions is called, and the result is read
 * from the lit pixels, from the globals, or from the polygons PolygonRecorder catches when the
 * renderer is active. The recorder shows flags, kind and order, which pixels cannot, while the
 * frame shows colour, extent and depth. Since the layer's state is global, tests set the values
 * they depend on before drawing.
 */
#include "engine/layer3d.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/polyclip.h"
#include "engine/renderer.h"
#include "engine/testing/layer3d_state.h"
#include "engine/vertexlight.h"

namespace {

constexpr std::uint32_t kRed32 = 0x00FF0000;

// Vertex-list entries 0..3: a square of 400 units at z = 1000, inside the view.
void transformSquare(std::int32_t z = 1000) {
    // The corners run round the square, so the indices 0, 1, 2, 3 form its outline. With |x| and
    // |y| at 400 and z at 1000 they lie well inside the pyramid, where |x| and |y| may reach z.
    const std::int32_t corners[4][3] = {{-400, -400, z}, {400, -400, z}, {400, 400, z}, {-400, 400, z}};
    for (int i = 0; i < 4; ++i) transformVertex(i, corners[i]);
}

const std::int32_t kSquare[4] = {0, 1, 2, 3};

TEST(Layer3D, PlaneTestCountsEveryFaceAndKeepsZeroPlanesAndScreenCulling) {
    ScopedLayerFrame f(32);
    // An x offset of 100 puts the eye exactly on the plane whose d is 100 * 0x10000, so the
    // neighbouring case with d one smaller shows that the comparison is strict. The large z offset
    // drives the last case, whose product comes near 2^61.
    eyeOffset[0] = 100;
    eyeOffset[1] = -50;
    eyeOffset[2] = 0x40000000;
    struct Case {
        const char* what;
        std::int32_t plane[4];
        int cullMode;
        bool drawn;
    } cases[] = {
        {"zero plane, plane test on", {0, 0, 0, 0}, 0, true},
        {"eye in front", {0x10000, 0, 0, 100 * 0x10000 - 1}, 0, true},
        {"eye on the plane", {0x10000, 0, 0, 100 * 0x10000}, 0, false},
        {"eye behind", {-0x10000, 0, 0, 0}, 0, false},
        {"behind, but the screen decides", {-0x10000, 0, 0, 0}, 1, true},
        // c * ez alone passes 2^46: the sum is taken in 64 bits.
        {"large offsets", {0, 0, 0x7FFFFFFF, 0x7FFFFFFF}, 0, true},
    };
    for (const Case& c : cases) {
        polygonLayer.cullMode = c.cullMode;
        // Compared case by case, so that a culled face is shown to count just as a drawn one does.
        const std::int32_t before = polygonCount;
        EXPECT_EQ(isPlaneFacingEye(c.plane), c.drawn) << c.what;
        EXPECT_EQ(polygonCount, before + 1) << c.what;
    }
}

// Lines and flat faces read the same colour differently: 3 gives a line entry 4 of the palette and
// a flat face 255. The values 16, 1000 and INT_MAX must all stop at the map's last entry, 253. A
// colour of 0 and one of -255 both give 255, the first through the map and the second by negation.
TEST(Layer3D, DrawColourGivesLinesTheMapAndFlatFacesTheNegatedIndex) {
    ScopedLayerFrame f(32);
    struct Case {
        std::int32_t color;
        std::uint32_t line, flat;
    } cases[] = {
        {-7, 7, 0x07070707},  {3, 4, 0xFFFFFFFF},   {0, 255, 0xFFFFFFFF},    {15, 253, 0xFFFFFFFF},
        {16, 253, 0xFFFFFFFF}, {1000, 253, 0xFFFFFFFF}, {INT_MAX, 253, 0xFFFFFFFF}, {-255, 255, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        setDrawColor(c.color);
        refreshDrawColor();
        EXPECT_EQ(colorIndex, c.line) << c.color;
        EXPECT_EQ(flatColorWord(), c.flat) << c.color;
    }
}

TEST(Layer3D, AlphaTakesTheHighByteClamped) {
    ScopedLayerFrame f(32);
    // 0x1FF gives 1, so the low byte is cut off and not rounded. -5 and INT_MAX reach past either
    // end of the range and must be clamped.
    const std::int32_t cases[][2] = {{0x8000, 128}, {0x1FF, 1}, {-5, 0}, {INT_MAX, 255}, {0xFFFF, 255}};
    for (const auto& c : cases) {
        setAlpha(c[0]);
        EXPECT_EQ(alphaLevel, c[1]) << c[0];
    }
}

// The polygon of the gauges and guidance arrows: the current colour, lit at ambient.
TEST(Layer3D, Polygon3DFillsInTheCurrentColourAtEveryDepthWithinItsRows) {
    for (const int bits : {8, 16, 32}) {
        SCOPED_TRACE(bits);
        ScopedLayerFrame f(bits, 64, 64, 8);  // eight guard bytes after every row
        // Index 7 is pure red in both colour tables, and quickMap holds 7 throughout, so the
        // expected colour can be recognised at each depth whatever the shade.
        colorTable32[7] = kRed32;
        colorTable16[7] = 0xF800;
        std::memset(quickMap, 7, sizeof quickMap);
        colorIndex = 7;
        setAmbientIntensity(0x8000);
        transformSquare();
        drawPolygon3D(4, nullptr, kSquare);
        // 0x8000 >> 4 is 2048, plus 256 makes 2304.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(vertexList3D[i].rest[kPolyA], 2304) << i;
        // 400 / 1000 of the half width 31 around the centre 32: columns and rows 20 to 44.
        const auto lit = f.frame.lit();
        ASSERT_FALSE(lit.empty());
        for (const auto& [x, y] : lit) {
            // The exact edges are 32 - 12.4 and 32 + 12.4; the bounds leave a pixel more on each
            // side for rounding.
            EXPECT_GE(x, 19);
            EXPECT_LE(x, 45);
            EXPECT_GE(y, 19);
            EXPECT_LE(y, 45);
        }
        const std::uint32_t centre = f.frame.pixel(32, 32);
        if (bits == 8) {
            EXPECT_EQ(centre, 7u);
        }
        // Shading may darken the red, so only the green and blue bits, the low eleven, are
        // required to be 0.
        if (bits == 16) {
            EXPECT_EQ(centre & 0x07FF, 0u);
        }
        if (bits == 32) {
            EXPECT_EQ(centre & 0xFFFF, 0u);
        }
        // Needed beside the masked checks, which a black pixel would pass as well.
        EXPECT_NE(centre, 0u);
        // Nothing reaches past a row's own pixels.
        const int stride = 64 * bits / 8 + 8;
        // At 16 bits, for example, a row is 128 bytes of pixels and the stride 136; the eight
        // bytes between must still be 0.
        for (int y = 0; y < 64; ++y)
            for (int k = 0; k < 8; ++k) ASSERT_EQ(f.frame.bytes()[y * stride + 64 * bits / 8 + k], 0) << y;
    }
}

TEST(Layer3D, Polygon3DKeepsTheFacingTestOfANonZeroPlane) {
    ScopedLayerFrame f(32);
    colorIndex = 7;
    transformSquare();
    // With the eye offset at 0 the plane sum is 0, which is not greater than d = 65,536,000, so
    // the face is culled. The plane below has all signs turned, and 0 is greater than -65,536,000.
    const std::int32_t away[4] = {0, 0, 0x10000, 1000 * 0x10000};  // its front looks along +z
    drawPolygon3D(4, away, kSquare);
    EXPECT_TRUE(f.frame.lit().empty());
    const std::int32_t toward[4] = {0, 0, -0x10000, -1000 * 0x10000};
    drawPolygon3D(4, toward, kSquare);
    EXPECT_FALSE(f.frame.lit().empty());
    // The culled polygon is counted too.
    EXPECT_EQ(polygonCount, 2);
}

// Outside a locked frame polygons go to the renderer; inside one they are drawn into it.
TEST(Layer3D, PolygonsGoToTheRendererOnlyOutsideALockedFrame) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererEntries.APIDLLlockFrame = [] { return 1; };
    rendererEntries.APIDLLunlockFrame = [](int) { return 1; };
    rendererBitsPerPixel = 32;
    rendererActive = 1;
    colorIndex = 7;
    transformSquare();
    drawPolygon3D(4, nullptr, kSquare);
    EXPECT_EQ(PolygonRecorder::polygons.size(), 1u);
    EXPECT_TRUE(f.frame.lit().empty());

    drawOverFrame([] { drawPolygon3D(4, nullptr, kSquare); });
    // Still one: the second polygon went into the frame and not to the recorder.
    EXPECT_EQ(PolygonRecorder::polygons.size(), 1u);
    EXPECT_FALSE(f.frame.lit().empty());
}

// Two line ends and whether any of the line should appear; the plain and the depth-tested line
// tests share these cases.
struct LineCase {
    const char* what;
    std::int32_t a[3], b[3];
    bool drawn;
};

// The cases cover the ways through the clipper. Two ends left of the view share an outcode bit and
// are rejected at once. Ends on opposite sides share none, and at z = 1000 they are cut to x =
// -1000 and x = 1000. Both ends at the eye point pass the side planes and are stopped only by the
// z test.
const LineCase kLineCases[] = {
    {"inside", {-300, 0, 1000}, {300, 200, 1000}, true},
    {"both left of the view", {-3000, 0, 1000}, {-2000, 50, 1000}, false},
    {"from behind the eye to in front", {0, 0, -1000}, {100, 100, 1000}, true},
    {"across the view, both ends outside", {-3000, 0, 1000}, {3000, 0, 1000}, true},
    {"both behind the eye", {0, 0, -1000}, {100, 100, -10}, false},
    {"one end on the eye plane", {0, 0, 0}, {0, 0, 0}, false},
};

TEST(Layer3D, VertexLinesAreClippedToTheViewAndDrawnInTheMapColour) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        ScopedLayerFrame f(32);
        // Draw colour 3 maps to palette entry 4, so that is the entry made red.
        colorTable32[4] = kRed32;
        transformVertex(0, c.a);
        transformVertex(1, c.b);
        setDrawColor(3);
        const std::int32_t strip[2] = {0, 1};
        drawVertexLineStrip(2, strip);
        const auto lit = f.frame.lit();
        EXPECT_EQ(!lit.empty(), c.drawn);
        // Lines are not shaded, so each lit pixel must match the table colour exactly.
        for (const auto& [x, y] : lit) ASSERT_EQ(f.frame.pixel(x, y), kRed32);
    }
}

TEST(Layer3D, DepthLinesDrawOnlyWhereNearerThanTheDepthBuffer) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        ScopedLayerFrame f(32);
        transformVertex(0, c.a);
        transformVertex(1, c.b);
        // Set directly, because draw3dLine does not call refreshDrawColor as the strip does.
        colorIndex = 9;
        draw3dLine(vertexList3D[0], vertexList3D[1]);
        EXPECT_EQ(!f.frame.lit().empty(), c.drawn);
    }
    ScopedLayerFrame f(32);
    colorIndex = 9;
    const std::int32_t a[3] = {-300, 0, 1000}, b[3] = {300, 0, 1000};
    transformVertex(0, a);
    transformVertex(1, b);
    std::fill(f.depth.begin(), f.depth.end(), 0x7FFFFFFFu);  // something nearer everywhere
    draw3dLine(vertexList3D[0], vertexList3D[1]);
    EXPECT_TRUE(f.frame.lit().empty());
    // 0 is the farthest depth, so now the same line passes the test everywhere.
    std::fill(f.depth.begin(), f.depth.end(), 0u);
    draw3dLine(vertexList3D[0], vertexList3D[1]);
    EXPECT_FALSE(f.frame.lit().empty());
    // Both ends lie at z = 1000, so the depth is constant along the line and the centre must hold
    // 2,147,483.
    EXPECT_EQ(f.depthAt(32, 32), static_cast<std::uint32_t>(0x7FFFFFFF / 1000));
}

// A face of the batch: vertex entries from `first`, at depth z.
std::vector<std::int32_t> batchFace(int first, std::int32_t z) {
    // Overwrites the four entries from first on, so a later call with the same first replaces the
    // earlier face in the vertex list.
    const std::int32_t corners[4][3] = {{-400, -400, z}, {400, -400, z}, {400, 400, z}, {-400, 400, z}};
    for (int i = 0; i < 4; ++i) transformVertex(first + i, corners[i]);
    return {first, first + 1, first + 2, first + 3};
}

TEST(Layer3D, TheBatchKeeps2500FacesDrawsTheNextAtOnceAndFlushesFarthestFirst) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererActive = 1;
    needsClipping = 0;
    beginPolygonBatch();
    for (int i = 0; i < kTranslucentBatchSize; ++i) {
        // Only entries 0 to 399 are used, so each group of four serves 25 faces; this works
        // because the batch copies vertices. The depths are scattered between 1000 and 5999.
        const auto face = batchFace(4 * (i % 100), 1000 + (i * 7919) % 5000);
        vertexList3D[face[0]].rest[kPolyD] = 0x1234;
        alphaLevel = i % 256;
        ASSERT_TRUE(addToPolygonBatch(4, face.data())) << i;
    }
    const auto last = batchFace(400, 1000);
    EXPECT_FALSE(addToPolygonBatch(4, last.data()));  // the 2,501st is drawn by its caller
    const std::int32_t five[5] = {0, 1, 2, 3, 4};
    beginPolygonBatch();  // reopening empties it
    EXPECT_FALSE(addToPolygonBatch(5, five));
    EXPECT_EQ(polygonBatchCount(), 0);
    // Adding faces, and emptying the batch by reopening it, draws nothing.
    EXPECT_TRUE(PolygonRecorder::polygons.empty());

    // Added nearest first, at 2000, 3000 and 4000, so the flush has to reverse them. Each face has
    // its own alpha and blend word.
    for (int i = 0; i < 3; ++i) {
        const auto face = batchFace(4 * i, 2000 + 1000 * i);
        vertexList3D[face[0]].rest[kPolyD] = 0x1234;
        alphaLevel = 10 * i;
        destBlendWord = i;
        ASSERT_TRUE(addToPolygonBatch(4, face.data()));
    }
    flushPolygonBatch();
    ASSERT_EQ(PolygonRecorder::polygons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& p = PolygonRecorder::polygons[i];
        EXPECT_EQ(p.vertices[0].z, 4000 - 1000 * i);  // farthest first
        EXPECT_EQ(p.flags, 0x1E7);
        EXPECT_EQ(p.kind, 1);
        // The flush inverts this field, so 0x1234 arrives as 0xEDCB.
        EXPECT_EQ(p.vertices[0].rest[kPolyD], 0xFFFF - 0x1234);
    }
    EXPECT_EQ(alphaLevel, 0);  // the last drawn, the nearest, was added at alpha 0
    EXPECT_EQ(destBlendWord, 0);
    EXPECT_EQ(polygonBatchCount(), 0);
    EXPECT_FALSE(addToPolygonBatch(4, kSquare));  // closed
}

TEST(Layer3D, FacesOfDisplayListRecordsTakeTheColouredRouteWithTheirFlags) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererActive = 1;
    transformSquare();
    // Opcode, count, a plane of zeros so that the facing test passes, then four indices.
    const std::int32_t face[10] = {6, 4, 0, 0, 0, 0, 0, 1, 2, 3};
    drawFace(face, 0xC5, 0);
    // After the plane come triples of index, u and v: entry 1 gets u = 0x10000, entry 2 gets v =
    // 0x20000, and entry 3 gets 5 and 6.
    const std::int32_t textured[18] = {14, 4, 0, 0, 0, 0, 0, 1, 2, 1, 0x10000, 0, 2, 0, 0x20000, 3, 5, 6};
    drawTexturedFace(textured, 0x01, 1);
    ASSERT_EQ(PolygonRecorder::polygons.size(), 2u);
    EXPECT_EQ(PolygonRecorder::polygons[0].flags, 0xC5);
    EXPECT_EQ(PolygonRecorder::polygons[0].kind, 1);
    // Perspective alone gives kind 5, although the flags are only 0x01.
    EXPECT_EQ(PolygonRecorder::polygons[1].kind, 5);
    EXPECT_EQ(vertexList3D[1].rest[kPolyU], 0x10000);
    EXPECT_EQ(vertexList3D[2].rest[kPolyV], 0x20000);
    EXPECT_EQ(vertexList3D[3].rest[kPolyV], 6);
    // A face naming an entry past the vertex list is dropped, not read.
    const std::int32_t past[10] = {6, 4, 0, 0, 0, 0, 0, 1, 2, kVertexListSize};
    // kVertexListSize is one past the last valid index, the smallest value that must be refused.
    drawFace(past, 0xC5, 0);
    EXPECT_EQ(PolygonRecorder::polygons.size(), 2u);
}

}  // namespace
