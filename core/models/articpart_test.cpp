#include "core/models/articpart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/models/model.h"
#include "core/models/testing/artic_testing.h"
#include "core/models/testing/fake_model_tools.h"
#include "engine/fixmatrix.h"
#include "engine/testing/layer3d_state.h"

namespace articpart_test {

using namespace artictesting;

// The index counts 32-bit words, not bytes, and the lowest byte comes first: 00 00 01 00 reads as
// 65536. The value is built unsigned so that the shifts are well defined for negative words too.
// There is no bounds check, so callers assert the size of the file before they read from it.
std::int32_t wordAt(const std::string& bytes, std::size_t index) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[index * 4 + static_cast<std::size_t>(b)]);
    return static_cast<std::int32_t>(v);
}

// Nothing here calls computePlanes, so the planes have to be ready when fillPart returns.
TEST(ArticPart, PlanesOfTrianglesIncludingDegenerateOnes) {
    CArticPart part;
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 5}, {0, 0, 5}}, {{0, 1, 2}, {3, 3, 3}, {4, 1, 2}});
    // A triangle of one point has no direction: the zero normal and distance 0.
    const CPartPolygon& degenerate = part.polygon(1);
    // The comparison is exact on purpose: dividing by the zero length of this cross product would
    // give NaN, which equals nothing, and the check would fail.
    EXPECT_EQ(degenerate.normal[0], 0.0f);
    EXPECT_EQ(degenerate.normal[1], 0.0f);
    EXPECT_EQ(degenerate.normal[2], 0.0f);
    EXPECT_EQ(degenerate.distance, 0.0f);
    const CPartPolygon& flat = part.polygon(0);
    // The edges (1,0,0) and (0,1,0) have the cross product (0,0,1), so a triangle that runs
    // counterclockwise seen from +z gets a normal towards +z.
    EXPECT_FLOAT_EQ(flat.normal[2], 1.0f);
    EXPECT_FLOAT_EQ(flat.distance, 0.0f);
    // The plane through (0,0,5), (1,0,0), (1,1,0): d is the normal dot the first point.
    const CPartPolygon& slanted = part.polygon(2);
    // The edges (1,0,-5) and (0,1,0) give the cross product (5,0,1) of length 5.099, hence the
    // unit normal (0.981, 0, 0.196) and the distance 0.196 * 5 = 0.981.
    const float length = std::sqrt(slanted.normal[0] * slanted.normal[0] + slanted.normal[1] * slanted.normal[1] +
                                   slanted.normal[2] * slanted.normal[2]);
    EXPECT_NEAR(length, 1.0f, 1e-6);
    EXPECT_NEAR(slanted.distance, slanted.normal[2] * 5.0f, 1e-6);
}

TEST(ArticPart, AReferenceEqualToTheVertexCountIsFatalWithItsFourValues) {
    CArticPart part;
    part.setName("wing");
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}});
    // With three vertices the valid references are 0 to 2, so 3 is the smallest one out of range.
    // It is set after fillPart, so that the report comes from the call under test.
    part.polygon(0).refs[2] = 3;
    EXPECT_EQ(fatalMessage([&] { part.ComputeIntensities(); }),
              "ComputeIntensities: part (wing), face 0 refers to vertex 3 is out of range of 3");
}

TEST(ArticPart, VertexNormalsAverageTheirPolygonsAndCancelToZero) {
    CArticPart part;
    // Vertices 0-2 carry two faces of opposite windings; 3-5 two coplanar ones; 6 none.
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {9, 9, 9}},
             {{0, 1, 2}, {2, 1, 0}, {3, 4, 5}, {3, 4, 5}});
    // The normals stay null until ComputeIntensities has run, so the assertion has to stop the
    // test before the pointer is indexed.
    const std::int32_t* n = part.normals();
    ASSERT_NE(n, nullptr);
    // The faces on 0 to 2 add +z and -z to a zero sum, and vertex 6 gets no sum at all. Both must
    // stay zero instead of being scaled to unit length.
    for (int v : {0, 1, 2, 6})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(n[v * 3 + c], 0) << "vertex " << v;
    // Two equal normals sum to (0,0,2) and are brought back to length 1, which is 65536 in 16.16.
    for (int v : {3, 4, 5}) EXPECT_EQ(n[v * 3 + 2], 65536) << "vertex " << v;
}

// Two faces folded at a right angle along the edge 1-2, and a flat face across vertex 0.
void roof(CArticPart& part) {
    // The first face has the normal +z and the second +x, 90 degrees apart. They share vertices 1
    // and 2, so a full split turns four vertices into six.
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, -1}}, {{0, 1, 2}, {1, 3, 2}});
}

TEST(ArticPart, SplitCreasesCopiesOnlyVerticesOfCreasesSharperThanTheAngle) {
    struct Case {
        float angle;
        // 91 and 89 lie on either side of the 90 degree fold, so rounding in the angle cannot
        // decide a case. 180 and 200 show that angles no fold can exceed leave the mesh alone.
        int vertices;
    } const cases[] = {{180.0f, 4}, {200.0f, 4}, {91.0f, 4}, {89.0f, 6}, {0.0f, 6}};
    for (const Case& c : cases) {
        CArticPart part;
        roof(part);
        part.splitCreases(c.angle);
        EXPECT_EQ(part.vertexCount(), c.vertices) << c.angle;
        // The faces no longer share a vertex once split.
        if (c.vertices == 6) {
            // Each corner of one face is compared with each corner of the other, since a split
            // that missed one end of the edge would still leave a shared reference.
            for (int k = 0; k < 3; ++k)
                for (int m = 0; m < 3; ++m) EXPECT_NE(part.polygon(0).refs[k], part.polygon(1).refs[m]);
            // Vertex 4 is the first copy and its normal is +x, so the second face took the copies
            // while the first kept the originals. Averaged over both faces, x would be about 46341
            // instead. The normals are read without another call, so the split has to refresh
            // them.
            EXPECT_EQ(part.normals()[4 * 3 + 0], 65536);  // the copies take their own face's normal
        }
    }
    CArticPart flat;
    roof(flat);
    // A flat polygon does not use vertex normals, so its edge needs no copies even at the angle 0
    // that split the smooth pair above.
    flat.polygon(1).shading = 1;
    flat.splitCreases(0.0f);
    EXPECT_EQ(flat.vertexCount(), 4);
}

TEST(ArticPart, RemovingTwoUnusedVerticesShiftsTheReferencesAboveThemByTwo) {
    CArticPart part;
    // Vertices 1 and 2 are unused and adjacent, which catches a removal that steps past the vertex
    // sliding into the freed place. The old references 3, 4 and 5 become 1, 2 and 3, while 0
    // stays.
    fillPart(part, {{0, 0, 0}, {5, 5, 5}, {6, 6, 6}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 3, 4}, {0, 4, 5}});
    part.removeUnusedVertices();
    ASSERT_EQ(part.vertexCount(), 4);
    EXPECT_EQ(part.vertex(1).x, 1.0f);
    const std::vector<int> first(part.polygon(0).refs, part.polygon(0).refs + 3);
    const std::vector<int> second(part.polygon(1).refs, part.polygon(1).refs + 3);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(second, (std::vector<int>{0, 2, 3}));
}

TEST(ArticPart, MergingKeepsTwoTrianglesOfASquareAndDropsAStraightVertex) {
    CArticPart square;
    fillPart(square, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    // The two triangles share an edge and lie in one plane, yet they stay apart. A caller
    // therefore cannot take it for granted that the face count drops after a merge.
    square.mergePolygons(0, 1);
    EXPECT_EQ(square.faceCount(), 2);
    EXPECT_EQ(square.polygon(0).vertexCount, 3);

    // A unit quad and a triangle to its right: the union's vertex (1,0) lies on a straight line.
    CArticPart part;
    // The shared edge is 1-2, and the outline of the union is 0, 1, 4, 2, 3. Vertex 1 lies between
    // (0,0) and (2,0) and is dropped, which leaves the four corners 2, 3, 0, 4.
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2, 3}, {1, 4, 2}});
    // This coordinate belongs to vertex 4, which ends up as corner 3 of the merged polygon, so it
    // shows that coordinates move along with their references.
    part.polygon(1).u[1] = 0.75f;
    part.mergePolygons(0, 1);
    ASSERT_EQ(part.faceCount(), 1);
    const CPartPolygon& merged = part.polygon(0);
    ASSERT_EQ(merged.vertexCount, 4);
    EXPECT_EQ(std::vector<int>(merged.refs, merged.refs + 4), (std::vector<int>{2, 3, 0, 4}));
    EXPECT_EQ(merged.u[3], 0.75f);  // each corner keeps its coordinates
    EXPECT_FLOAT_EQ(merged.normal[2], 1.0f);

    CArticPart same;
    // The same triangle in both windings shares three vertices, so there is no single common edge
    // to remove and the merge is fatal.
    fillPart(same, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 0}});
    EXPECT_EQ(fatalMessage([&] { same.mergePolygons(0, 1); }), "ERROR: Polygons share more than 2 vertices!");
}

TEST(ArticPart, BoundsOfAnEmptyPartAreTheirStartingValues) {
    CArticPart part;
    SVector low, high;
    part.getBounds(low, high);
    // The minimum starts high and the maximum low, so that the first vertex replaces both. With no
    // vertex the box stays inverted, and a caller can recognise an empty part by a minimum above
    // its maximum.
    EXPECT_EQ(low.x, 1000000.0);
    EXPECT_EQ(low.z, 1000000.0);
    EXPECT_EQ(high.y, -1000000.0);
    unitSquare(part);
    part.centre();
    part.getBounds(low, high);
    EXPECT_EQ(low.x, -0.5);
    EXPECT_EQ(high.y, 0.5);
}

TEST(ArticPart, AStreamRoundTripKeepsTheMeshAndCutsLongNames) {
    CArticPart part;
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    part.setName("tailfin");
    CPartPolygon& p = part.polygon(0);
    // The values set here differ from the defaults, so a field lost in the stream would show. 0.5
    // and 0.25 are exact in binary, which lets them be compared for equality after the trip
    // through text.
    p.transparent = 1;
    p.u[2] = 0.5f;
    p.v[3] = 0.25f;
    std::string text = writeText(part, "part");
    const std::string longName = "abcdefghijklmnopqrst";
    // The name is lengthened in the text because setTexture would already have cut it. If the name
    // had not been written, find would return npos and replace would throw.
    text.replace(text.find("skin.raw"), 8, longName);
    CArticPart back;
    readText(back, text, "part");
    EXPECT_STREQ(back.name(), "tailfin");
    ASSERT_EQ(back.vertexCount(), 4);
    ASSERT_EQ(back.faceCount(), 1);
    EXPECT_EQ(back.vertex(2).y, 1.0f);
    const CPartPolygon& q = back.polygon(0);
    // The field holds 16 bytes, so 15 of the 20 letters fit in front of the terminating zero.
    EXPECT_STREQ(q.texture, "abcdefghijklmno");
    EXPECT_EQ(q.vertexCount, 4);
    EXPECT_EQ(q.refs[3], 3);
    EXPECT_EQ(q.u[2], 0.5f);
    EXPECT_EQ(q.v[3], 0.25f);
    EXPECT_EQ(q.transparent, 1);
    EXPECT_FLOAT_EQ(q.normal[2], 1.0f);  // planes and normals come with the end of the read
    ASSERT_NE(back.normals(), nullptr);
}

TEST(ArticPart, StreamCountsPastTheArraysAreRefused) {
    auto polygonWith = [](const char* tag, int count, bool refused) {
        std::string text = "<bgno>\n<";
        text += tag;
        text += ">\n" + std::to_string(count) + "\n";
        // A reference takes one line and a texture coordinate two. A refused count gets no values,
        // since the reader has to stop at the count itself; this also keeps the 1 << 30 case from
        // building a huge text.
        const int lines = refused ? 0 : std::strcmp(tag, "vref") == 0 ? count : 2 * count;
        for (int i = 0; i < lines; ++i) text += "0\n";
        return text + "<endo>\n";
    };
    struct Case {
        const char* tag;
        int count;
        bool refused;
    } const cases[] = {{"vref", 16, false}, {"vref", 17, true}, {"texc", 17, true},
                       {"vref", -1, true},  {"texc", 3, false}, {"vref", 1 << 30, true}};
    for (const Case& c : cases) {
        CPartPolygon polygon;
        const std::string message = fatalMessage([&] { readText(polygon, polygonWith(c.tag, c.count, c.refused), "part"); });
        EXPECT_EQ(!message.empty(), c.refused) << c.tag << " " << c.count << ": " << message;
        // The count must be checked before it is stored, because later loops over the corners
        // trust it to fit the arrays of 16.
        EXPECT_LE(polygon.vertexCount, CPartPolygon::kMaxVertices);
    }
    std::string many = "<bgno>\n";
    // The loop runs to and including the capacity, which makes 5001 vertices. The last one is
    // fatal, and the count stays at 5000 instead of pointing past the array.
    for (int i = 0; i <= CArticPart::kMaxVertices; ++i) many += "<vert>\n<bgno>\n<vert>\n1\n2\n3\n<endo>\n";
    many += "<endo>\n";
    CArticPart part;
    EXPECT_EQ(fatalMessage([&] { readText(part, many, "part"); }), "Too many vertices");
    EXPECT_EQ(part.vertexCount(), CArticPart::kMaxVertices);
}

TEST(ArticPartTexture, RawDataLargerThanItsBlockIsRefused) {
    // The raw bytes follow their tag with no line break after them, so the reader finds the next
    // tag only by taking exactly the stated size.
    auto textureText = [](int size, int bytes) {
        return "<bgno>\n<txnm>\nwing.raw\n<rwsz>\n" + std::to_string(size) + "\n<rawb>\n" +
               std::string(static_cast<std::size_t>(bytes), 'A') + "<endo>\n";
    };
    CPartTexture small;
    EXPECT_EQ(fatalMessage([&] { readText(small, textureText(4, 4), "fedf"); }), "");
    EXPECT_STREQ(small.name, "wing.raw");
    EXPECT_EQ(small.raw[3], 'A');
    // The block starts out zeroed, so a zero after the fourth byte shows that the read stopped at
    // the stated size.
    EXPECT_EQ(small.raw[4], 0);
    // 65537 is one more than the block holds, and -1 would turn into a huge length if it were
    // taken as unsigned. The first byte still being zero shows that the size is refused before
    // anything is copied.
    for (int size : {65537, -1}) {
        CPartTexture big;
        EXPECT_NE(fatalMessage([&] { readText(big, textureText(size, 8), "fedf"); }), "") << size;
        EXPECT_EQ(big.raw[0], 0);
    }
}

TEST(ArticPart, FacetTypesFollowTheFlags) {
    struct Case {
        // A transparent textured polygon gets 65 even when it uses the default or is flat, so
        // transparency is decided first. Without it, the default flag yields the facet passed in.
        // The remaining rows depend on texture, shading and z buffer, and combinations without a
        // code give -1, such as textured and smooth without z buffer.
        int useDefault, textured, transparent, shading, zBuffer, facet;
    } const cases[] = {{1, 1, 0, 2, 1, 41}, {1, 1, 1, 2, 1, 65}, {0, 1, 1, 1, 1, 65}, {0, 1, 0, 2, 1, 41},
                       {0, 1, 0, 2, 0, -1}, {0, 1, 0, 1, 1, 24}, {0, 1, 0, 1, 0, 14}, {0, 1, 0, 3, 1, -1},
                       {0, 0, 0, 2, 1, 27}, {0, 0, 0, 2, 0, 6},  {0, 0, 0, 1, 1, 25}, {0, 0, 0, 1, 0, 5},
                       {0, 0, 0, 0, 1, -1}};
    for (const Case& c : cases) {
        CPartPolygon p;
        p.useDefaultFacet = c.useDefault;
        p.textured = c.textured;
        p.transparent = c.transparent;
        p.shading = c.shading;
        p.zBuffer = c.zBuffer;
        EXPECT_EQ(p.facetType(41), c.facet) << c.useDefault << c.textured << c.transparent << c.shading << c.zBuffer;
    }
}

TEST(ArticPart, TheBinaryModelWritesOneTextureRecordForPolygonsSharingATexture) {
    SScratchFolder scratch;
    CArticPart part;
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    part.polygon(1).u[1] = 0.5f;
    // The plane passes through the origin, so its own distance is 0 and would hide a wrong scale.
    // The value set by hand reaches the file, which means that writing does not recompute the
    // planes.
    part.polygon(0).distance = 0.5f;
    ASSERT_EQ(part.writeBinary("wing.bin", 10), 1);
    const std::string bytes = scratch.read("models/wing.bin");
    // header, vertex list, vertices, normal list, normals, texture, two facets, end
    ASSERT_EQ(bytes.size(), (2 + 3 + 12 + 3 + 12 + 6 + 2 * (6 + 9) + 1) * 4u);
    // Vertex base 10 and count 4 appear in both list records. Coordinates are in 1/256 units, so
    // 1.0 is written as 256.
    const std::int32_t expect[] = {20, 65536, 2, 10, 4, 0, 0, 0, 256, 0, 0, 256, 256, 0, 0, 256, 0, 3, 10, 4};
    for (std::size_t i = 0; i < std::size(expect); ++i) EXPECT_EQ(wordAt(bytes, i), expect[i]) << i;
    EXPECT_EQ(wordAt(bytes, 20 + 2), 65536);  // the first vertex normal's z
    // The texture record starts at word 2 + 3 + 12 + 3 + 12 = 32. Its name begins two words later
    // and fills four, which puts the first facet at word 38.
    EXPECT_EQ(wordAt(bytes, 32), 13);
    EXPECT_EQ(bytes.substr(34 * 4, 9), std::string("skin.raw\0", 9));
    // facet: type, count, normal times 65535, d times 16,776,960, then index, u, v
    const std::int32_t facet[] = {41, 3, 0, 0, 65535, 8388480, 10, 0, 0, 11, 0, 0, 12, 0, 0};
    for (std::size_t i = 0; i < std::size(facet); ++i) EXPECT_EQ(wordAt(bytes, 38 + i), facet[i]) << i;
    EXPECT_EQ(wordAt(bytes, 38 + 15), 41);  // the second facet has no texture record before it
    // A facet has six leading words and then three for each corner, so word 10 is the u of its
    // second corner: 0.5 in 16.16 is 32768.
    EXPECT_EQ(wordAt(bytes, 38 + 15 + 10), 32768);
    EXPECT_EQ(wordAt(bytes, 38 + 30), 0);

    // The extension is replaced by .bin, so this call overwrites the file read above. The flat
    // form has no normal list and a vertex base of 0, which moves the texture record to word 17
    // and the first facet to word 23.
    ASSERT_EQ(part.writeBinaryFlat("wing.mdl"), 1);
    const std::string flat = scratch.read("models/wing.bin");
    ASSERT_EQ(flat.size(), (2 + 3 + 12 + 6 + 2 * (6 + 9) + 1) * 4u);
    EXPECT_EQ(wordAt(flat, 3), 0);
    EXPECT_EQ(wordAt(flat, 17), 13);
    EXPECT_EQ(wordAt(flat, 23), 62);
    EXPECT_EQ(wordAt(flat, 30), 8388608);
}

TEST(ArticPart, SegmentsHitTheNearestPolygonInside) {
    CArticPart part;
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}},
             {{0, 1, 2, 3}, {4, 5, 6, 7}});
    SModelHit hit;
    // The segment runs from z 5 to z -5 and crosses the squares at z 2 and z 0, at the fractions
    // 0.3 and 0.5 of its length. The smaller fraction wins although its polygon comes second in
    // the array.
    ASSERT_TRUE(part.segmentHitNearest(SVector(0.25, 0.75, 5), SVector(0.25, 0.75, -5), hit));
    EXPECT_DOUBLE_EQ(hit.point.z, 2.0);
    EXPECT_DOUBLE_EQ(hit.point.y, 0.75);
    EXPECT_DOUBLE_EQ(hit.best, 0.3);
    SModelHit miss;
    EXPECT_FALSE(part.segmentHitNearest(SVector(1.5, 0.5, 5), SVector(1.5, 0.5, -5), miss));
    EXPECT_FALSE(miss.hit);
    SModelHit shortOne;
    // The line would reach z 2 if it went on, but the segment ends at z 3, so a crossing beyond
    // its end must not count.
    EXPECT_FALSE(part.segmentHitNearest(SVector(0.5, 0.5, 5), SVector(0.5, 0.5, 3), shortOne));
}

TEST(ArticPart, TrianglesTakeTheirTexturesFromTheImportList) {
    // The list is global to the program, so it is emptied before use to make the positions start
    // at 0, and again at the end to leave no names to later tests.
    clearImportTextures();
    addImportTexture("a.raw");
    addImportTexture("b.raw");
    CArticPart part;
    for (int i = 0; i < 3; ++i) part.addVertex(0, 0, 0);
    part.addTriangle(1, 0, 0.1f, 0.2f, 1, 0.3f, 0.4f, 2, 0.5f, 0.6f);
    part.addTriangle(7, 0, 0, 0, 1, 0, 0, 2, 0, 0);
    EXPECT_STREQ(part.polygon(0).texture, "b.raw");
    EXPECT_EQ(part.polygon(0).v[2], 0.6f);
    EXPECT_STREQ(part.polygon(1).texture, "");  // past the list: no texture
    clearImportTextures();
    EXPECT_EQ(importTextureCount(), 0);
}

}  // namespace articpart_test

namespace articpart_view_test {

using namespace artictesting;

// The screen point of a point of the current frame (feet), through a spare list entry.
struct SScreen {
    float x, y;
};
// Needs a frame set up beforehand, since the projection follows it. The last list entry is
// overwritten on each call and read back at once; its screen coordinates are 16.16 and become
// pixels here.
SScreen screenOf(double x, double y, double z) {
    const double at[3] = {x, y, z};
    transformVertexDouble(kVertexListSize - 1, at);
    return {static_cast<float>(vertexList3D[kVertexListSize - 1].rest[1] / 65536.0),
            static_cast<float>(vertexList3D[kVertexListSize - 1].rest[2] / 65536.0)};
}

// The layer's eye sits at the origin looking along +z. Polygon 0: a near square (z 5, -1..1)
// facing the eye; 1: a far one (z 10, -3..3) facing it; 2: a square nearer still (z 3,
// 0.2..0.6) turned away.
void threeSquares(CArticPart& part) {
    // Corner order decides the facing: the first two squares have normals towards -z, where the
    // eye is, and the third has one towards +z.
    fillPart(part,
             {{-1, -1, 5},
              {-1, 1, 5},
              {1, 1, 5},
              {1, -1, 5},
              {-3, -3, 10},
              {-3, 3, 10},
              {3, 3, 10},
              {3, -3, 10},
              {0.2f, 0.2f, 3},
              {0.6f, 0.2f, 3},
              {0.6f, 0.6f, 3},
              {0.2f, 0.6f, 3}},
             {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}});
}

TEST(ArticPartPick, ThePolygonNearestTheEyeThatFacesItAndLiesNearerThanTheLimit) {
    ScopedLayerFrame f(32, 128, 128);
    CArticPart part;
    threeSquares(part);
    // Seen from the eye, the first point also falls inside both facing squares, at (0.67, 0.67) on
    // z 5 and (1.33, 1.33) on z 10, so depth has to choose between them.
    const SScreen middle = screenOf(0.4, 0.4, 3), outer = screenOf(2, 2, 10), beside = screenOf(8, 8, 10);
    const struct {
        const char* what;
        SScreen at;
        std::int32_t limit;
        int polygon;
    } cases[] = {
        {"the near square covers the turned-away one", middle, 1073741824, 0},
        {"only the far square there", outer, 1073741824, 1},
        {"a limit behind both keeps the nearer", middle, 11 * 256, 0},
        {"a limit at the near square's depth finds nothing nearer", middle, 5 * 256, -1},
        {"nothing under the point", beside, 1073741824, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t depth = c.limit;
        EXPECT_EQ(part.pickPolygon(c.at.x, c.at.y, depth), c.polygon);
        // Depths are in 1/256 ft, so z 5 is 1280. The limit is lowered on a hit and left untouched
        // on a miss, and a polygon exactly at the limit does not count as nearer.
        EXPECT_EQ(depth, c.polygon == 0 ? 5 * 256 : c.polygon == 1 ? 10 * 256 : c.limit);
    }
}

TEST(ArticPartPick, TheNearestProjectedVertexOfAPolygonFacingTheEye) {
    ScopedLayerFrame f(32, 128, 128);
    CArticPart part;
    threeSquares(part);
    // (0.6, 0.6, 3) and (1, 1, 5) lie on the same ray from the eye, as 0.6/3 = 1/5, so vertices 10
    // and 2 share a screen point and facing alone decides for 2.
    const SScreen nearCorner = screenOf(1, 1, 5), awayCorner = screenOf(0.6, 0.6, 3), farCorner = screenOf(3, -3, 10);
    EXPECT_EQ(part.pickVertex(nearCorner.x + 1, nearCorner.y), 2);
    EXPECT_EQ(part.pickVertex(farCorner.x, farCorner.y - 2), 7);
    // The turned-away square's corner projects there, but the near square's corner wins.
    EXPECT_EQ(part.pickVertex(awayCorner.x, awayCorner.y), 2);

    CArticPart behind;  // all behind the eye: nothing projects
    fillPart(behind, {{-1, -1, -5}, {-1, 1, -5}, {1, 1, -5}}, {{0, 1, 2}});
    EXPECT_EQ(behind.pickVertex(64, 64), -1);
}

TEST(ArticPartNormals, SmoothPolygonsDrawVertexNormalsFlatOnesTheFaceNormalOnlyFacingTheEye) {
    // The colours 250 and 249 appear in this 32-bit frame as greys with that value in each
    // channel, 0xFA and 0xF9.
    const std::uint32_t vertexColour = 0xFAFAFAu, faceColour = 0xF9F9F9u;
    const struct {
        const char* what;
        int shading;
        bool facing;
        std::uint32_t drawn, absent;
    } cases[] = {
        {"smooth", 2, true, vertexColour, faceColour},
        {"flat", 1, true, faceColour, vertexColour},
        {"turned away", 2, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLayerFrame f(32, 128, 128);
        CArticPart part;
        // Off the view axis, so normals along z show as lines.
        if (c.facing)
            fillPart(part, {{1, 1, 5}, {1, 2, 5}, {2, 2, 5}, {2, 1, 5}}, {{0, 1, 2, 3}});
        else
            fillPart(part, {{1, 1, 5}, {2, 1, 5}, {2, 2, 5}, {1, 2, 5}}, {{0, 1, 2, 3}});
        part.polygon(0).shading = c.shading;
        part.drawNormals();
        int drawn = 0, absent = 0;
        for (const auto& pixel : f.frame.lit()) {
            drawn += f.frame.pixel(pixel.first, pixel.second) == c.drawn;
            absent += f.frame.pixel(pixel.first, pixel.second) == c.absent;
        }
        if (c.facing) {
            EXPECT_GT(drawn, 3);
            EXPECT_EQ(absent, 0);
        } else {
            EXPECT_TRUE(f.frame.lit().empty());
        }
    }
}

// Records what reaches the designer; the weld and merge leave only the first triangle.
struct DesignerRecorder : FakeModelTools {
    std::vector<std::string> calls;
    int verticesSeen = -1;
    bool saveDesignerModel(const char* fileName) override {
        calls.push_back(std::string("save ") + fileName);
        // The count is taken during the save, because the buffers may change once the call
        // returns. The initial -1 marks that no save took place.
        verticesSeen = vertexCount;
        return true;
    }
    void weldDesignerVertices(double tolerance, double second) override {
        calls.push_back("weld " + std::to_string(tolerance) + " " + std::to_string(second));
        keepFirstTriangle();
    }
    void mergeDesignerPolygons(double angle) override {
        calls.push_back("merge " + std::to_string(angle));
        keepFirstTriangle();
    }
    void keepFirstTriangle() {
        // The corner and coordinate arrays are cut together, since they run in parallel. The
        // vertices are left alone, so the part comes back with as many as it sent.
        polygons.resize(1);
        polygons[0].corners.resize(3);
        polygons[0].u.resize(3);
        polygons[0].v.resize(3);
    }
};

TEST(ArticPartDesigner, SaveWeldAndMergeGoThroughTheBuffersAndComeBack) {
    const struct {
        const char* what;
        void (*run)(CArticPart&);
        const char* call;
        int corners;
    } cases[] = {
        {"save", [](CArticPart& p) { p.saveThroughDesigner("wing.mdl"); }, "save wing.mdl", 4},
        {"weld", [](CArticPart& p) { p.weldThroughDesigner(0.5, -1.0); }, "weld 0.500000 -1.000000", 3},
        {"merge", [](CArticPart& p) { p.mergeCoplanarThroughDesigner(2.0); }, "merge 2.000000", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerRecorder tools;
        // If the export added to this leftover instead of replacing it, a save would bring back
        // two faces, and a weld or merge would keep the wrong polygon.
        tools.polygons.push_back({});  // what the designer held goes first
        CArticPart part;
        // No polygon uses the fifth vertex, so its return shows that the trip carries the whole
        // vertex array and drops nothing unused.
        fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 4}}, {{0, 1, 2, 3}});
        c.run(part);
        EXPECT_EQ(tools.calls, (std::vector<std::string>{c.call}));
        ASSERT_EQ(part.faceCount(), 1);
        // Three corners after a weld or merge prove that the part was rebuilt from the changed
        // buffers, while a save brings the quad back whole.
        EXPECT_EQ(part.polygon(0).vertexCount, c.corners);
        EXPECT_EQ(part.vertexCount(), 5);
        EXPECT_EQ(part.vertex(4).z, 4.0f);
        EXPECT_STREQ(part.polygon(0).texture, "skin.raw");
    }
    DesignerRecorder tools;
    CArticPart part;
    unitSquare(part);
    part.saveThroughDesigner("a.mdl");
    EXPECT_EQ(tools.verticesSeen, 4) << "the part alone was in the buffers when saved";
}

// Without content tools nothing is written and the part stays as it was.
TEST(ArticPartDesigner, WithoutTheDesignerThePartStays) {
    CArticPart part;
    unitSquare(part);
    part.saveThroughDesigner("a.mdl");
    EXPECT_EQ(part.faceCount(), 1);
    EXPECT_EQ(part.vertexCount(), 4);
}

}  // namespace articpart_view_test
