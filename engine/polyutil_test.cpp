/*
 * Checks the clipping and tessellation helpers against shapes small enough to work out by hand.
 * The tests build a few vertices, run a helper and compare counts, positions, colour bytes or the
 * message of a fatal error. Several output counts start at -1, so that a helper which never writes
 * them is noticed. The output arrays are fixed and sized for these inputs, so a larger input needs
 * larger arrays.
 */
#include "engine/polyutil.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/testing/fatal_testing.h"

namespace {

// Specular is non-zero so that an expected 0 in a result proves the helper cleared it.
SLitVertex lit(float x, float y, float z, std::uint32_t colour = 0xFF808080u, float u = 0, float v = 0) {
    SLitVertex r{};
    r.x = x;
    r.y = y;
    r.z = z;
    r.diffuse = colour;
    r.specular = 0x12345678u;
    r.u = u;
    r.v = v;
    return r;
}

TEST(LitMidpoint, MeansPositionsAndHalvesColourBytes) {
    const SLitVertex p = lit(0, 2, 4, 0xFF102030u, 0, 0);
    const SLitVertex q = lit(2, 4, 8, 0x01203041u, 1, 0.5f);
    SLitVertex m;
    litMidpoint(&p, &q, &m);
    EXPECT_FLOAT_EQ(m.u, 0.5f);
    EXPECT_FLOAT_EQ(m.v, 0.25f);
    EXPECT_FLOAT_EQ(m.x, 1);
    EXPECT_FLOAT_EQ(m.z, 6);
    // Bytes are added before halving, and the half is cut off: the top byte is (0xFF + 0x01) / 2 =
    // 0x80, where halving first would give 0x7F, and the lowest is (0x30 + 0x41) / 2 = 0x38.
    EXPECT_EQ(m.diffuse, 0x80182838u);
    EXPECT_EQ(m.specular, 0u);
}

TEST(ClipPolygonToPlane, InsideKeptOutsideDroppedStraddlingCut) {
    SVertex square[4] = {};
    const float xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        square[i].x = xy[i][0];
        square[i].y = xy[i][1];
        square[i].u = xy[i][0];
    }
    SVertex out[8];
    int n = -1;
    // The kept side is where a*x + b*y + c*z + d is at most 0. The list clipper tested further
    // down takes its plane the other way round: (1, 0, 0, 5) keeps x >= 5.
    clipPolygonToPlane(square, 4, out, &n, 1, 0, 0, -5);  // x <= 5: all inside
    ASSERT_EQ(n, 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i].x, square[i].x);
    clipPolygonToPlane(square, 4, out, &n, 1, 0, 0, 5);  // x <= -5: none
    EXPECT_EQ(n, 0);
    clipPolygonToPlane(square, 4, out, &n, 1, 0, 0, 0);  // x <= 0
    // The two corners at x = -1 stay and the two edges crossing x = 0 add a point each.
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(out[i].x, 0.0f);
        EXPECT_FLOAT_EQ(out[i].u, out[i].x) << "attributes follow the cut";
    }
}

TEST(ClipEdge, ParallelSegmentIsFatal) {
    SVertex p{}, q{}, out{};
    // Both ends have x = 0, so the edge has no extent along the normal and no crossing can be
    // computed.
    q.y = 1;
    EXPECT_FATAL(clipEdge(&p, &q, &out, 1, 0, 0, 0), "PolyUtil BAD CLIP");
}

struct ClipListCase {
    float d;  // keeps x >= d
    int vertices, triangles;
};

class ClipPolyList : public ::testing::TestWithParam<ClipListCase> {};

TEST_P(ClipPolyList, KeepsThePartOnThePlanesSide) {
    const SLitVertex tri[3] = {lit(0, 0, 0, 0xFF000000u), lit(10, 0, 0, 0xFFFFFFFFu), lit(0, 10, 0)};
    const std::uint16_t idx[3] = {0, 1, 2};
    SLitVertex out[8];
    std::uint16_t outIdx[12];
    int nv = -1, nt = -1;
    // With d = 5 just (10, 0) is inside; the cuts at (5, 0) and (5, 5) complete the single
    // triangle.
    clipPolyListToPlane(tri, 3, idx, 1, out, &nv, outIdx, &nt, 1, 0, 0, GetParam().d);
    EXPECT_EQ(nv, GetParam().vertices);
    EXPECT_EQ(nt, GetParam().triangles);
    for (int i = 0; i < nv; ++i) EXPECT_GE(out[i].x, GetParam().d - 1e-4f);
    for (int i = 0; i < nt * 3; ++i) EXPECT_LT(outIdx[i], nv);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipPolyList,
                         ::testing::Values(ClipListCase{-1, 3, 1},  // all inside
                                           ClipListCase{5, 3, 1},   // two corners outside: one smaller triangle
                                           ClipListCase{-1e9f, 3, 1}, ClipListCase{20, 0, 0}));

TEST(ClipPolyList, OneCornerOutsideGivesTwoTriangles) {
    const SLitVertex tri[3] = {lit(0, 0, 0), lit(10, 0, 0), lit(10, 10, 0)};
    const std::uint16_t idx[3] = {0, 1, 2};
    SLitVertex out[8];
    std::uint16_t outIdx[12];
    int nv = 0, nt = 0;
    clipPolyListToPlane(tri, 3, idx, 1, out, &nv, outIdx, &nt, 1, 0, 0, 5);  // corner 0 is out
    // Corners 1 and 2 stay and the cuts at (5, 0) and (5, 5) join them, so the four-sided rest
    // needs two triangles.
    EXPECT_EQ(nv, 4);
    EXPECT_EQ(nt, 2);
}

TEST(ClipLitEdge, InterpolatesColourBytesAndClearsSpecular) {
    setClipPlane(1, 0, 0, 5);
    const SLitVertex p = lit(0, 0, 0, 0x00000000u), q = lit(10, 0, 0, 0xFFFFFFFFu);
    SLitVertex out;
    // The numbers 0 and 10 are the ends' distances along the normal, so the cut lies at (5 - 0) /
    // (10 - 0) = 0.5 and each byte becomes 127.5, cut to 0x7F. Equal distances, as in the last
    // call, leave nothing to divide by.
    clipLitEdge(&p, &q, 0, 10, &out);
    EXPECT_FLOAT_EQ(out.x, 5);
    EXPECT_EQ(out.diffuse, 0x7F7F7F7Fu);
    EXPECT_EQ(out.specular, 0u);
    EXPECT_FATAL(clipLitEdge(&p, &q, 3, 3, &out), "PolyUtil BAD CLIP");
}

TEST(ClipPolyList, TooManyVerticesIsFatal) {
    std::vector<SLitVertex> v(kClipMaxVertices + 1);
    int nv, nt;
    // The null buffers require the count to be refused before anything is read or written.
    EXPECT_FATAL(clipPolyList(v.data(), kClipMaxVertices + 1, nullptr, 0, nullptr, &nv, nullptr, &nt),
                 "Hard coded max of 2000 vertices for clipping polys to a plane");
}

TEST(Tessellate, NeighboursShareTheMidpointOfTheirCommonEdge) {
    std::vector<SLitVertex> v(64);
    v[0] = lit(0, 0, 0);
    v[1] = lit(1, 0, 0);
    v[2] = lit(0, 1, 0);
    v[3] = lit(1, 1, 0);
    std::vector<std::uint16_t> t = {0, 1, 2, 2, 1, 3};
    // Each level turns a triangle into four, so two levels make 2 * 16 triangles, which fill these
    // 96 indices exactly.
    t.resize(6 * 16);
    int nv = 4, nt = 2;
    tessellate(v.data(), &nv, t.data(), &nt, 1);
    EXPECT_EQ(nt, 8);
    EXPECT_EQ(nv, 4 + 5) << "five distinct edges, one shared";
    int nv2 = 4, nt2 = 2;
    std::vector<std::uint16_t> t2 = {0, 1, 2, 2, 1, 3};
    t2.resize(6 * 16);
    tessellate(v.data(), &nv2, t2.data(), &nt2, 2);
    EXPECT_EQ(nt2, 32);
    for (int i = 0; i < nt2 * 3; ++i) EXPECT_LT(t2[i], nv2);
}

TEST(Tessellate, LevelZeroChangesNothing) {
    SLitVertex v[3] = {lit(0, 0, 0), lit(1, 0, 0), lit(0, 1, 0)};
    std::uint16_t t[3] = {0, 1, 2};
    int nv = 3, nt = 1;
    tessellate(v, &nv, t, &nt, 0);
    EXPECT_EQ(nv, 3);
    EXPECT_EQ(nt, 1);
    EXPECT_EQ(t[2], 2);
}

TEST(Tessellate, RefusesWhatTheEdgeTableCannotHold) {
    std::vector<SLitVertex> v(600);
    std::vector<std::uint16_t> t(6000);
    int nv = 167, nt = 0;
    EXPECT_FATAL(tessellate(v.data(), &nv, t.data(), &nt, 1), "Too many vertices to tesselate");
    // Under the first limit, but the midpoints run past index 499.
    nv = 160;
    nt = 100;
    for (int i = 0; i < 100; ++i) {
        t[i * 3] = static_cast<std::uint16_t>(i);
        t[i * 3 + 1] = static_cast<std::uint16_t>(i + 1);
        t[i * 3 + 2] = static_cast<std::uint16_t>(i + 50);
    }
    // The triangles have 300 distinct edges, so the first level ends at 160 + 300 = 460 vertices
    // and it takes the second to overrun.
    EXPECT_FATAL(tessellate(v.data(), &nv, t.data(), &nt, 2), "Too many vertices to tesselate");
}

}  // namespace
