/*
 * Checks mesh editing against tiny flat meshes whose right answers can be counted by hand. The
 * helpers setFace, square and twoPieces build the input, then a test runs one or two operations
 * and compares counts, corner indices and names. The weld settings are static members that outlive
 * a mesh, so the test that changes them holds a guard that puts them back.
 */
#include "core/models/edmesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/testing/fatal_testing.h"

namespace {

// Restores the class-wide tool settings a test changes.
struct ScopedMeshSettings {
    // The initializers read the settings when the guard is constructed, so declare it before the
    // first change. The destructor restores them however the test body is left.
    float weld = CEdMesh::weldTolerance, normal = CEdMesh::normalTolerance;
    bool across = CEdMesh::weldAcrossParts;
    ~ScopedMeshSettings() {
        CEdMesh::weldTolerance = weld;
        CEdMesh::normalTolerance = normal;
        CEdMesh::weldAcrossParts = across;
    }
};

// Writes only the corners and their u; part and material stay as they were, so tests that need
// others set them separately.
void setFace(CEdMesh& mesh, int index, int a, int b, int c, float ua, float ub, float uc) {
    SMeshFace& f = mesh.face(index);
    f.vertex[0] = a;
    f.vertex[1] = b;
    f.vertex[2] = c;
    f.u[0] = ua;
    f.u[1] = ub;
    f.u[2] = uc;
}

// Two triangles (0, 1, 2) and (2, 1, 3) of a unit square.
void square(CEdMesh& mesh) {
    // The vertex count comes first because vertex() rejects an index at or past it. The two faces
    // still need setFace before use.
    mesh.setVertexCount(4);
    const double xy[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) mesh.vertex(i).position = SVector(xy[i][0], xy[i][1], 0);
    mesh.setFaceCount(2);
    mesh.setMaterialCount(1);
    mesh.setPartCount(1);
}

TEST(EdMesh, SharedCornersWithOtherCoordinatesAreSplit) {
    struct Case {
        const char* what;
        float second[3];
        int vertices;
    };
    // Face 1 lists vertex 2 first, so second[0] meets face 0's 0.25 and second[1] meets its 0.125.
    // With 0.5 and 0.75 both shared vertices split, 4 + 2 = 6. An offset of 1/8192 is half of
    // 1/4096 and splits nothing.
    for (const Case& c : {Case{"corners disagree", {0.5f, 0.75f, 1}, 6}, Case{"corners agree", {0.25f, 0.125f, 1}, 4},
                          Case{"within 1/4096", {0.25f + 1.0f / 8192, 0.125f, 1}, 4}}) {
        CEdMesh mesh;
        square(mesh);
        setFace(mesh, 0, 0, 1, 2, 0, 0.125f, 0.25f);
        setFace(mesh, 1, 2, 1, 3, c.second[0], c.second[1], c.second[2]);
        mesh.duplicateVerticesForUVs(true);
        EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.what;
        EXPECT_TRUE(mesh.isValid()) << c.what;
        // The 1/4096 margin is needed for the third case, where one vertex serves two u values
        // that lie 1/8192 apart.
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(mesh.vertex(mesh.face(f).vertex[k]).u, mesh.face(f).u[k], 1.0 / 4096) << c.what;
    }
}

TEST(EdMesh, WeldingMergesCloseVerticesWithinTheTolerances) {
    ScopedMeshSettings settings;
    struct Case {
        const char* what;
        float tolerance;
        bool acrossParts;
        int distinct;
    };
    // Two triangles have 6 corners. Merging the pairs at vertices 1 and 2 leaves 4; with no
    // merging, or with the pairs kept apart by part, 6 remain.
    const Case cases[] = {
        {"shared corners weld", 0.01f, true, 4},
        {"off", -1.0f, true, 6},
        {"other parts kept apart", 0.01f, false, 6},
    };
    for (const Case& c : cases) {
        CEdMesh::weldTolerance = c.tolerance;
        CEdMesh::weldAcrossParts = c.acrossParts;
        CEdMesh mesh;
        square(mesh);
        mesh.setPartCount(2);
        setFace(mesh, 0, 0, 1, 2, 0, 0, 0);
        setFace(mesh, 1, 2, 1, 3, 0, 0, 0);
        // Puts the faces in different parts, so that weldAcrossParts decides the outcome. The part
        // count was raised to 2 beforehand to make index 1 valid.
        mesh.face(1).part = 1;
        mesh.weldVertices();
        mesh.optimizeVertexOrder();
        EXPECT_EQ(mesh.vertexCount(), c.distinct) << c.what;
        // Both triangles lie in the z = 0 plane and wind the same way, so the normal is +z whether
        // or not corners were merged.
        EXPECT_NEAR(mesh.vertex(0).normal.z, 1.0, 1e-9) << c.what;
    }
}

TEST(EdMesh, ChecksNameTheBadIndexAndTheCount) {
    CEdMesh mesh;
    square(mesh);
    setFace(mesh, 0, 0, 1, 2, 0, 0, 0);
    // The last corner names vertex 7 of 4. In the message, "vertex 2" is the corner's place in the
    // face and 7 the bad index.
    setFace(mesh, 1, 2, 1, 7, 0, 0, 0);
    char error[256];
    EXPECT_FALSE(mesh.isValid(error));
    EXPECT_STREQ(error, "Face 1 vertex 2 has invalid vertex 7 (vertex count is 4)");
    // With a buffer isValid reports and returns false; without one the same finding is fatal.
    EXPECT_FATAL(mesh.isValid(),
                 "CEdMesh fails validity check: Face 1 vertex 2 has invalid vertex 7 (vertex count is 4)");
    EXPECT_FATAL(mesh.vertex(4), "CEdMesh::vertex - bogus vertex index 4, count is 4");
    EXPECT_FATAL(mesh.vertex(0, 1), "CEdMesh::vertex - bogus frame index 1, count is 1");
    EXPECT_FATAL(mesh.setPartCount(0), "CEdMesh::setPartCount - count of 0 is no bueno");
    mesh.setFrameCount(3);
    EXPECT_EQ(mesh.vertex(3, 2).position.x, 1.0);  // added frames copy the one before
}

// Two squares side by side: part 0 with material 1, part 1 with material 0; material 2 and
// part 2 are used by nothing.
void twoPieces(CEdMesh& mesh) {
    mesh.setVertexCount(6);
    // Integer division and remainder lay the vertices out in columns: 0 and 1 at x = 0, 2 and 3 at
    // x = 1, 4 and 5 at x = 2.
    for (int i = 0; i < 6; ++i) mesh.vertex(i).position = SVector(i / 2, i % 2, 0);
    mesh.setFaceCount(4);
    mesh.setMaterialCount(3);
    mesh.setPartCount(3);
    const int corners[4][3] = {{0, 2, 1}, {1, 2, 3}, {2, 4, 3}, {3, 4, 5}};
    for (int f = 0; f < 4; ++f) {
        setFace(mesh, f, corners[f][0], corners[f][1], corners[f][2], 0, 0, 0);
        // Part and material numbers run opposite ways, so an operation that confuses the two gives
        // a visibly wrong result.
        mesh.face(f).part = f < 2 ? 0 : 1;
        mesh.face(f).material = f < 2 ? 1 : 0;
    }
    for (int m = 0; m < 3; ++m) std::snprintf(mesh.material(m).texture, 256, "m%d.raw", m);
    for (int p = 0; p < 3; ++p) std::snprintf(mesh.part(p).name, 64, "p%d", p);
}

TEST(EdMesh, PiecesAreExtractedByPartAndMaterialWithTheirOwnVertices) {
    CEdMesh mesh;
    twoPieces(mesh);
    CEdMesh piece;
    // Selects faces 2 and 3, which use vertices 2 to 5. Vertices 2 and 3 also belong to the other
    // square, so the piece needs its own copies.
    mesh.extractOnePartOneMaterial(1, 0, piece);
    EXPECT_EQ(piece.faceCount(), 2);
    EXPECT_EQ(piece.vertexCount(), 4);
    EXPECT_STREQ(piece.part(0).name, "p1");
    EXPECT_STREQ(piece.material(0).texture, "m0.raw");
    EXPECT_EQ(piece.vertex(piece.face(0).vertex[0]).position.x, 1.0);  // source vertex 2
    mesh.extractOnePartOneMaterial(0, 0, piece);                       // nothing has that pair
    EXPECT_EQ(piece.faceCount(), 0);
    EXPECT_FATAL(mesh.extractOnePartOneMaterial(3, 0, piece),
                 "CEdMesh::extractOnePartOneMaterial - invalid partIndex 3, partCount=3");
}

TEST(EdMesh, UnusedMaterialsAndPartsAreDroppedAndAppendingOffsetsIndices) {
    CEdMesh mesh;
    twoPieces(mesh);
    mesh.discardUnusedMaterials();
    mesh.discardUnusedParts();
    EXPECT_EQ(mesh.materialCount(), 2);
    EXPECT_EQ(mesh.partCount(), 2);
    // Looks the texture up through the face, so the check holds even if the materials were
    // renumbered.
    EXPECT_STREQ(mesh.material(mesh.face(0).material).texture, "m1.raw");
    CEdMesh other;
    twoPieces(other);
    other.part(1).parent = 0;
    // The mesh now has 6 vertices, 4 faces, 2 materials and 2 parts, and these are the offsets
    // expected below. The other mesh's face 0 becomes face 4, and its part 1 with parent 0 becomes
    // part 3 with parent 2.
    mesh.appendMesh(other);
    EXPECT_EQ(mesh.faceCount(), 8);
    EXPECT_EQ(mesh.face(4).vertex[1], 6 + 2);
    EXPECT_EQ(mesh.face(4).part, 2);
    EXPECT_EQ(mesh.face(4).material, 2 + 1);
    EXPECT_EQ(mesh.part(2 + 1).parent, 2);
    EXPECT_TRUE(mesh.isValid());
}

TEST(EdMesh, OptimizeDropsDegenerateFacesAndWeldsWhatIsLeft) {
    CEdMesh mesh;
    square(mesh);
    mesh.setFaceCount(3);
    setFace(mesh, 0, 0, 1, 2, 0, 0, 0);
    setFace(mesh, 1, 2, 1, 3, 0, 0, 0);
    setFace(mesh, 2, 1, 1, 3, 0, 0, 0);  // degenerate
    mesh.optimize();
    mesh.optimizeVertexOrder();
    EXPECT_EQ(mesh.faceCount(), 2);
    EXPECT_EQ(mesh.vertexCount(), 4);
}

}  // namespace
