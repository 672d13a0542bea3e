/*
 * Exercises CMini3D's aligned vertex blocks, its tangent basis and its drawing pipeline. The
 * pipeline keeps its state in static fields and globals, among them the rendererEntries table and
 * rendererActive, so each Pipeline test opens with a ScopedDrawState before it changes them. A
 * test then sets the view or plugs in the fake entries it needs, and checks where the call went:
 * to a renderer entry, to the software path or to a fatal message.
 */
#include "engine/mini3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "support/testing/fatal_testing.h"

namespace {

// A 640 x 480 view looking down +z with a 90-degree field.
void standardView() {
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::translateTo(0, 0, 0);
}

// Blocks are counted in vertices of 32 bytes, with 1 to 500000 accepted, and the bytes just before
// the returned pointer describe the block. free32 and realloc32 check that header, so a pointer
// moved off the 32-byte grid or a changed header is fatal.
TEST(AlignedBlocks, HeaderChecks) {
    ScopedFatalCatcher catcher;
    auto* p = static_cast<std::uint8_t*>(CMini3D::alloc32(10));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 32, 0u);
    EXPECT_FATAL(CMini3D::alloc32(500001), "CMini3D::alloc32 - vertexCount=500001");
    EXPECT_FATAL(CMini3D::alloc32(0), "CMini3D::alloc32 - vertexCount=0");
    EXPECT_FATAL(CMini3D::free32(p + 16), "CMini3D::free32 - pointer isn't aligned!");
    EXPECT_FATAL(CMini3D::realloc32(p, -1), "CMini3D::realloc32 - vertexCount=-1");
    // Ten vertices of 32 bytes fill 320 bytes; after the shrink to four, the first 128 must have
    // survived.
    for (int i = 0; i < 320; ++i) p[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(CMini3D::realloc32(p, 10), p);  // same count: unchanged
    auto* q = static_cast<std::uint8_t*>(CMini3D::realloc32(p, 4));
    for (int i = 0; i < 128; ++i) ASSERT_EQ(q[i], static_cast<std::uint8_t>(i));
    // A broken header is caught before anything is freed.
    std::uint8_t saved = q[-5];
    // This byte holds the diff that the messages print: 40 shows up as diff=40 while the size
    // stays 4. It has to be restored below, or the last realloc32 would stop on the same check.
    q[-5] = 40;
    EXPECT_FATAL(CMini3D::free32(q), "CMini3D::free32 - memory corrupt (diff=40, sz=4)");
    EXPECT_FATAL(CMini3D::realloc32(q, 8), "CMini3D::realloc32 - memory corrupt (diff=40, sz=4)");
    q[-5] = saved;
    EXPECT_EQ(CMini3D::realloc32(q, 0), nullptr);
    EXPECT_EQ(CMini3D::realloc32(nullptr, 0), nullptr);
    CMini3D::free32(nullptr);
    void* big = CMini3D::alloc32(500000);
    CMini3D::free32(big);
}

// Each SVertex lists position, normal, then u and v. The quad is 2 units wide while u runs only
// from 0 to 1, so the raw change of position per u is 2; the expected 1 shows that the vectors
// come out at unit length.
TEST(TangentBasis, FollowsTheTextureDirections) {
    // A quad in the x-y plane, u growing with x and v with y, facing +z.
    const SVertex quad[4] = {
        {0, 0, 0, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 0, 1, 1, 0}, {2, 2, 0, 0, 0, 1, 1, 1}, {0, 2, 0, 0, 0, 1, 0, 1}};
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    SUVBasisVectors basis[4];
    computeTangentBasis(quad, 4, indices, 2, basis);
    for (const auto& b : basis) {
        EXPECT_NEAR(b.s[0], 1, 1e-6);
        EXPECT_NEAR(b.s[1], 0, 1e-6);
        EXPECT_NEAR(b.t[1], 1, 1e-6);
        EXPECT_NEAR(b.t[0], 0, 1e-6);
    }
    // Equal texture coordinates give nothing to build on.
    SVertex flat[3] = {quad[0], quad[1], quad[2]};
    // With one u and v for the whole triangle its texture area is zero, so there is no direction
    // to solve for and no division by that area may take place.
    for (auto& v : flat) v.u = v.v = 0.5f;
    computeTangentBasis(flat, 3, indices, 1, basis);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(basis[i].s[k] + basis[i].t[k], 0.0f);
    computeTangentBasis(flat, 3, indices, 1, nullptr);  // no output: nothing to do
}

TEST(Pipeline, InitAllocatesTheAlignedBufferAndFreeReleasesIt) {
    ScopedDrawState state;
    // Remembers whether the buffer existed before this test, since init succeeds either way and
    // only a buffer that came from here is freed at the end.
    const bool had = CMini3D::vertexBuffer != nullptr;
    EXPECT_EQ(CMini3D::init(), 1);
    ASSERT_NE(CMini3D::vertexBuffer, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CMini3D::vertexBuffer) % 32, 0u);
    CMini3D::workList();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CMini3D::workVertexList) % 64, 0u);
    if (!had) {
        CMini3D::free();
        EXPECT_EQ(CMini3D::vertexBuffer, nullptr);
        EXPECT_EQ(CMini3D::workVertexList, nullptr);
    }
}

TEST(Pipeline, ZoomRoundTripsAndTheStackGuardsItsDepth) {
    ScopedDrawState state;
    CMini3D::setZoom(30);
    EXPECT_FLOAT_EQ(CMini3D::getZoom(), 30);
    EXPECT_FATAL(popMini3DMatrix(), "Matrix unbalance2");
    // Nine pushes reach the greatest depth; the tenth is fatal whichever of the two push functions
    // makes it.
    for (int i = 0; i < 9; ++i) pushMini3DTranslation(0, 0, 0);
    EXPECT_EQ(CMini3D::matrixDepth, 9);
    EXPECT_FATAL(pushMini3DTranslation(0, 0, 0), "Matrix unbalance");
    EXPECT_FATAL(pushMini3DMatrix(0, 0, 0, 0, 0, 0), "Matrix unbalance");
    // Nine pops are enough only if the refused pushes left the depth at 9.
    for (int i = 0; i < 9; ++i) popMini3DMatrix();
    EXPECT_EQ(CMini3D::currentMatrix, CMini3D::matrixStack);
}

TEST(Pipeline, PushByMatrixTurnsByItsTranspose) {
    ScopedDrawState state;
    standardView();
    CMini3D::setEyePosition(0, 0, 0);
    CMini3D::translateTo(0, 0, 0);
    const float m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    float angles[3] = {};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    CMini3D::setProjectionScale(1);
    CMini3D::setViewport(0, 0, 99, 99);  // square: no vertical scale
    CMini3D::setViewRotation(identity, angles);
    pushMini3DMatrixRotation(m, 1, 0, 0);
    const float* r = CMini3D::currentMatrix->rotation;
    const float transpose[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(r[i], transpose[i]) << i;
    // The eye: R (parent eye - origin) = R (-1, 0, 0), R's rows being M's columns.
    EXPECT_FLOAT_EQ(CMini3D::currentMatrix->eye[0], 0);
    // Row 1 of R is (1, 0, 0), which gives 1 * -1 = -1. Using M without transposing it would give
    // -1 * -1 = 1, so the sign tells the two apart.
    EXPECT_FLOAT_EQ(CMini3D::currentMatrix->eye[1], -1);
    popMini3DMatrix();
}

// Clamping comes first, and the level, the top byte of drawColor and the renderer all take the
// clamped value: 1.5 becomes 1.0, level 255 and 255 in the top byte.
TEST(Pipeline, AlphaIsClampedAndItsLevelFollows) {
    ScopedDrawState state;
    FakeRenderer fake;
    rendererEntries.APIDLLsetLightConstants = FakeRenderer::setLightConstants;
    rendererActive = 1;
    CMini3D::setAlpha(1.5f);
    EXPECT_EQ(CMini3D::alpha, 1.0f);
    EXPECT_EQ(alphaLevel, 255);
    EXPECT_EQ(drawColor >> 24, 255u);
    EXPECT_EQ(FakeRenderer::lastAlpha, 1.0f);
    CMini3D::setAlpha(-0.2f);
    EXPECT_EQ(CMini3D::alpha, 0.0f);
    EXPECT_EQ(alphaLevel, 0);
    EXPECT_EQ(drawColor >> 24, 0u);
}

// With rendererActive at 0, the blend and light colour entries are still called when they are set,
// and the 7 from the blend entries is passed back. setFog also asks for an active renderer, so it
// is missing from the recorded calls.
TEST(Pipeline, SomeEntriesSkipTheActiveTest) {
    ScopedDrawState state;
    FakeRenderer fake;
    rendererEntries.APIDLLsetMultiTextureBlend = FakeRenderer::setMultiTextureBlend;
    rendererEntries.APIDLLsetDestBlend = FakeRenderer::setDestBlend;
    rendererEntries.APIDLLsetLightColor = FakeRenderer::setLightColor;
    rendererEntries.APIDLLsetFog = FakeRenderer::setFog;
    rendererActive = 0;
    EXPECT_EQ(CMini3D::setMultiTextureBlend(3), 7);
    EXPECT_EQ(setMini3DDestBlend(2), 7);
    CMini3D::setLightColor(1, 1, 1);
    CMini3D::setFog(1, 2, 3, 0, 100);  // this one waits for an active renderer
    EXPECT_EQ(FakeRenderer::calls, (std::vector<std::string>{"setMultiTextureBlend", "setDestBlend", "setLightColor"}));
    rendererEntries = {};
    EXPECT_EQ(CMini3D::setMultiTextureBlend(3), 0);
    EXPECT_EQ(setMini3DDestBlend(2), 2);
    EXPECT_EQ(setMini3DCulling(1), 1);
}

TEST(Pipeline, FogNeedsTheEntryOnlyWhenARendererIsActive) {
    ScopedDrawState state;
    // With an active renderer but no fog entry, enableFog leaves the flag at 0; with no active
    // renderer the software path takes over and the flag is set.
    rendererActive = 1;
    CMini3D::enableFog();
    EXPECT_EQ(CMini3D::fogEnabled, 0);
    rendererActive = 0;
    CMini3D::enableFog();
    EXPECT_EQ(CMini3D::fogEnabled, 1);
    bitsPerPixel = 16;
    CMini3D::setFog(255, 128, 0, 10, 110);
    EXPECT_EQ(CMini3D::getFogColor(), 0xFF8000);
    EXPECT_EQ(CMini3D::softwareFogColor, 0xFF8000u);
    // The scale is 1 / (110 - 10) = 0.01, so depth 60 gives (60 - 10) * 0.01 = 0.5, and depth 500
    // would give 4.9 but is capped at 1.
    EXPECT_FLOAT_EQ(CMini3D::fogScale, 0.01f);
    EXPECT_FLOAT_EQ(CMini3D::fogFactor(60), 0.5f);
    EXPECT_FLOAT_EQ(CMini3D::fogFactor(500), 1.0f);
}

TEST(Pipeline, ProjectionTests) {
    ScopedDrawState state;
    standardView();
    const float nearPoint[3] = {0, 0, 0.5f};
    EXPECT_FLOAT_EQ(CMini3D::projectedSize(nearPoint, 10), 479);
    const float farPoint[3] = {0, 0, 10};
    EXPECT_FLOAT_EQ(CMini3D::projectedSize(farPoint, 10), 240);
    const float beyond[3] = {0, 0, 1600 + 20};
    EXPECT_EQ(CMini3D::isSphereVisible(beyond, 10), 0);
    EXPECT_EQ(CMini3D::isSphereVisible(farPoint, 1), 1);
    const float right[3] = {20, 0, 10};
    // x = 20 is greater than z = 10, which is outside the right side of a 90-degree view and sets
    // bit 1.
    EXPECT_EQ(CMini3D::clipCodes(right), 1);
    const float behind[3] = {0, 0, -1};
    // Masked because a point behind the eye can fail the side tests as well.
    EXPECT_EQ(CMini3D::clipCodes(behind) & 0x10, 0x10);
    EXPECT_EQ(CMini3D::clipCodesWithDepth(nearPoint), 0x10);
    EXPECT_EQ(CMini3D::clipCodesWithDepth(beyond), 0x20);
}

// The vertex limit applies when the pipeline has to handle the list itself: 10001 vertices are
// fatal without a renderer but are passed on once an active one has a polyList entry.
TEST(Pipeline, TooManyVerticesStopUnlessTheRendererTakesTheListWhole) {
    ScopedDrawState state;
    FakeRenderer fake;
    standardView();
    std::vector<SVertex> vertices(10001, SVertex{0, 0, 10, 0, 0, -1, 0, 0});
    const std::uint16_t indices[3] = {0, 1, 2};
    EXPECT_FATAL(CMini3D::drawPolyList(vertices.data(), 10001, indices, 1),
                 "CMini3D::polyList - Too many verticies : 10001");
    rendererEntries.APIDLLpolyList = FakeRenderer::polyList;
    rendererActive = 1;
    CMini3D::drawPolyList(vertices.data(), 10001, indices, 1);
    ASSERT_EQ(FakeRenderer::lists.size(), 1u);
    EXPECT_EQ(FakeRenderer::lists[0].n, 10001);
    EXPECT_EQ(FakeRenderer::lists[0].flags, 0x205 | 0xC0);
}

TEST(Pipeline, ListsTakeTheFullestEntryAndTheLitListKeepsThePreviousFlags) {
    ScopedDrawState state;
    FakeRenderer fake;
    standardView();
    SVertex vertices[3] = {{0, 0, 10, 0, 0, -1, 0, 0}, {1, 0, 10, 0, 0, -1, 1, 0}, {0, 1, 10, 0, 0, -1, 0, 1}};
    const std::uint16_t indices[3] = {0, 1, 2};
    rendererEntries.APIDLLpolyListD3DL = FakeRenderer::polyListD3DL;
    rendererEntries.APIDLLpolyListL = FakeRenderer::polyListL;
    rendererActive = 1;
    CMini3D::enableBlending();
    CMini3D::drawPolyList(vertices, 3, indices, 1);
    ASSERT_EQ(FakeRenderer::lists.size(), 1u);
    EXPECT_EQ(FakeRenderer::lists[0].entry, "polyListL");
    EXPECT_EQ(FakeRenderer::lists[0].flags, 0x205 | 0xC0 | 0x122);
    // Lit by the software lighting: head-on light plus ambient, capped at 1.
    const auto* lit = static_cast<const SColorVertex*>(FakeRenderer::lists[0].vertices);
    EXPECT_FLOAT_EQ(lit[0].red, 0.5f);  // no light vector yet: ambient only
    // Blending is switched off, yet the next call must still carry 0x122: drawPolyListL reuses the
    // flags that the last drawPolyList worked out.
    CMini3D::disableBlending();
    SColorVertex colored[3] = {};
    CMini3D::drawPolyListL(colored, 3, indices, 1);
    EXPECT_EQ(FakeRenderer::lists[1].flags, 0x205 | 0xC0 | 0x122);  // not recomputed
    EXPECT_EQ(CMini3D::listsDrawn, 1);                              // the renderer's lit route is not counted
    rendererEntries.APIDLLpolyListL = nullptr;
    CMini3D::drawPolyList(vertices, 3, indices, 1);
    EXPECT_EQ(FakeRenderer::lists[2].entry, "polyListD3DL");
    const auto* packed = static_cast<const SLitVertex*>(FakeRenderer::lists[2].vertices);
    // The ambient 0.5 becomes 0.5 * 255 = 127.5, cut down to 0x7F in each colour byte, with full
    // alpha on top.
    EXPECT_EQ(packed[0].diffuse, 0xFF7F7F7Fu);
}

TEST(Pipeline, MemoryTargetRefusesTallBlocksAndPutsTheRowsBack) {
    ScopedDrawState state;
    std::vector<std::uint32_t> pixels(4 * 1441);
    std::uint8_t* before = rowTable[3];
    EXPECT_FATAL(CMini3D::beginRenderToMemory(4, 1441, pixels.data(), 1),
                 "CMini3D::beginRenderToMemory - ySize too big!");
    EXPECT_EQ(CMini3D::drawingToMemory, 0);
    CMini3D::beginRenderToMemory(4, 1440, pixels.data(), 1);
    // Rows are 4 pixels wide, so row 3 starts at pixel 3 * 4 = 12.
    EXPECT_EQ(rowTable[3], reinterpret_cast<std::uint8_t*>(pixels.data() + 12));
    EXPECT_EQ(CMini3D::orthographic, 1);
    EXPECT_FLOAT_EQ(CMini3D::viewportRight, 3);
    CMini3D::endRenderToMemory();
    EXPECT_EQ(rowTable[3], before);
    EXPECT_EQ(CMini3D::orthographic, 0);
}

}  // namespace

namespace {

// A 100 x 100 view, so x and y scale alike: the centre is at 49.5 and a point with x = z lands at
// 49.5 + 49.5 = 99.
void squareView() {
    CMini3D::setViewport(0, 0, 99, 99);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::translateTo(0, 0, 0);
}

TEST(Pipeline, LineListsWithoutARendererDrawThroughTheTwoDLayer) {
    ScopedDrawState state;
    MappedFrame frame(100, 100, 8);
    squareView();
    // From the centre to far beyond the right side: clipped at x = z, then clamped to 98.
    SLitVertex line[2] = {{0, 0, 10, 0, 6, 0, 0, 0}, {50, 0, 10, 0, 6, 0, 0, 0}};
    CMini3D::drawLineList(line, 2);
    const auto lit = frame.lit();
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.front(), std::make_pair(49, 49));
    EXPECT_EQ(lit.back(), std::make_pair(98, 49));
    EXPECT_EQ(frame.pixel(60, 49), 6u);
    // A segment wholly outside draws nothing.
    SLitVertex outside[2] = {{50, 0, 10, 0, 7, 0, 0, 0}, {60, 0, 10, 0, 7, 0, 0, 0}};
    // Both ends have x beyond z = 10 on the same side, so no part can enter the view and the count
    // of lit pixels must not change.
    CMini3D::drawLineList(outside, 2);
    EXPECT_EQ(frame.lit().size(), lit.size());
}

// Cuts the same triangle twice, with drawingToMemory at 0 and at 1. The vertex at x = 30, z = 10
// is cut where x = z, a third of the way along the edge from a, so u becomes about 1/3 off memory;
// into memory only the position moves and u stays 0 or 1.
TEST(Pipeline, ClippingIntoMemoryMovesThePositionOnly) {
    ScopedDrawState state;
    squareView();
    // Static, because a lambda that converts to a plain function pointer cannot capture locals;
    // cleared because it outlives one run of the test.
    static std::vector<SClipVertex> seen;
    seen.clear();
    static const SSoftwareRasterizer recording = {[](const SClipVertex& a, const SClipVertex& b, const SClipVertex& c) {
                                                      seen.insert(seen.end(), {a, b, c});
                                                  },
                                                  [](const SClipVertex*, int) {},
                                                  [](EMemoryList, const void*, int, const std::uint16_t*, int) {}};
    setSoftwareRasterizer(&recording);
    setMini3DCulling(2);
    SClipVertex a{}, b{}, c{};
    CMini3D::transformToEye(std::array<float, 3>{0, 0, 10}.data(), a);
    CMini3D::transformToEye(std::array<float, 3>{30, 0, 10}.data(), b);
    CMini3D::transformToEye(std::array<float, 3>{0, 5, 10}.data(), c);
    a.u = 0;
    b.u = 1;
    c.u = 0;
    for (int memory : {0, 1}) {
        seen.clear();
        CMini3D::drawingToMemory = memory;
        CMini3D::clipTriangle(a, b, c);
        // The batch has to be flushed before seen is read, or triangles still waiting in it would
        // be missed.
        CMini3D::flushBatch();
        ASSERT_FALSE(seen.empty());
        bool between = false;
        for (const SClipVertex& p : seen) {
            EXPECT_LE(p.x, p.z + 1e-4f);
            between = between || (p.u > 0 && p.u < 1);
        }
        EXPECT_EQ(between, memory == 0) << memory;  // u follows the cut only off memory
    }
    CMini3D::drawingToMemory = 0;
}

// Both calls reset the dynamic light, but the one made while drawing into memory is kept from the
// renderer's viewport entry, hence 2 resets and 1 viewport.
TEST(Pipeline, ViewportForwardsUnlessDrawingIntoMemory) {
    ScopedDrawState state;
    static int viewports, resets;
    viewports = resets = 0;
    rendererEntries.APIDLLsetViewport = [](float, float, float, float, float, float) { return ++viewports; };
    rendererEntries.APIDLLresetDynamicLight = [] { return ++resets; };
    rendererActive = 1;
    CMini3D::setViewport(10, 20, 109, 69);
    // (109 - 10) / 2 = 49.5 and (69 - 20) / 2 = 24.5; adding the left and top edges gives the
    // centre 59.5, 44.5.
    EXPECT_FLOAT_EQ(CMini3D::viewportHalfWidth, 49.5f);
    EXPECT_FLOAT_EQ(CMini3D::viewportNegHalfHeight, -24.5f);
    EXPECT_FLOAT_EQ(CMini3D::viewportCenterX, 59.5f);
    EXPECT_FLOAT_EQ(CMini3D::viewportCenterY, 44.5f);
    CMini3D::drawingToMemory = 1;
    CMini3D::setViewport(0, 0, 9, 9);
    CMini3D::drawingToMemory = 0;
    EXPECT_EQ(viewports, 1);
    EXPECT_EQ(resets, 2);
}

}  // namespace
