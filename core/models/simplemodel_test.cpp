/*
 * Drives CSimpleModel through text records put together from header, a material line and
 * kTriangle, or through its builder calls, then compares saved text, fields or the draw calls a
 * fake renderer has recorded. The drawing tests install the fake polyList and set rendererActive
 * before they draw, and read FakeRenderer::lists afterwards. The fake keeps the vertex pointer it
 * was given, not a copy, so a list drawn from the shared scratch memory has to be inspected before
 * freeFrameScratchList. Damaged records and bad indices are expected to end in a fatal report with
 * a given message.
 */
#include "core/models/simplemodel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/models/aircraftmodel.h"
#include "core/models/edmesh.h"
#include "core/models/simplepart.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "platform/testing/temp_folder.h"
#include "support/charstream.h"
#include "support/testing/fatal_testing.h"

namespace {

// The vertex count is per frame, so the record must go on with vertices times frames vertex lines,
// after the material and before the face lines. The leading 1 is the record version.
std::string header(int vertices, int frames, int faces) {
    return "1\n" + std::to_string(vertices) + "," + std::to_string(frames) + "," + std::to_string(faces) + ",0\n";
}

// No file name is passed to load, so the expected messages in the tests using this helper end
// without a name in brackets. The stream dies on return; the model may keep nothing that points
// into it.
void loadText(CSimpleModel& model, const std::string& text) {
    CInStreamMemory in;
    in.attach(text.data(), static_cast<std::int32_t>(text.size()));
    model.load(in);
}

std::string saved(CSimpleModel& model) {
    COutStreamMemory out;
    model.save(out);
    return std::string(reinterpret_cast<const char*>(out.data()), out.highWater());
}

// A vertex line holds position, normal, u and v, in that order. The three vertices all differ, so
// a builder that shares identical vertices still ends up with three.
const char* kTriangle =
    "1,2,3,4,5,6,0.5,0.25\n"
    "7,8,9,0,0,1,1,0\n"
    "-1,0,0,0,1,0,0,1\n"
    "0,1,2\n";

TEST(SimpleModel, AVersionZeroMaterialSavesAsVersionOneWithAnEmptyBumpLine) {
    CSimpleModel model;
    loadText(model, header(3, 1, 1) + "0.5,1,32,1,0, tex.raw\n" + kTriangle);
    EXPECT_STREQ(model.material.texture.name, "tex.raw");
    EXPECT_EQ(model.material.transparent, 1);
    EXPECT_EQ(model.boundsMax[0], 7);
    EXPECT_EQ(model.boundsMin[0], -1);
    // Only the material block changes: it gains the v1 line and the quoted bump name, and loses
    // the space before the texture name. Vertices and faces come back character for character.
    EXPECT_EQ(saved(model), header(3, 1, 1) + "v1\n0.5,1,32,1,0,tex.raw\n\"\"\n" + kTriangle);
    CSimpleModel again;
    loadText(again, saved(model));
    EXPECT_EQ(saved(again), saved(model));
}

TEST(SimpleModel, CorruptRecordsStopWithTheirMessages) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The two count cases fail in different ways. 3000000 vertices times 100 frames asks for 300
    // million vertices that the text does not hold, while 0 vertices times 2000000000 frames gives
    // a product of 0, so the frame count has to be refused on its own.
    const Case cases[] = {
        {"version", "2\n3,1,1,0\n", "CSimpleModel::load - Bad version : 2"},
        {"empty texture", header(3, 1, 1) + "1,1,32,0,0, \n" + kTriangle, "SMaterial::load - corrupt"},
        {"newer material", header(3, 1, 1) + "v2\n1,1,32,0,0, t.raw\n",
         "SMaterial::load - version 2, I can only handle up to version 1"},
        {"face past the vertices", header(3, 1, 1) + "1,1,32,0,0, t.raw\n" + std::string(kTriangle, 51) + "0,1,3\n",
         "CSimpleModel::load - corrupt"},
        {"counts beyond the file", header(3000000, 100, 5) + "1,1,32,0,0, t.raw\n" + kTriangle,
         "CSimpleModel::load - corrupt"},
        {"frames without vertices past the limit", header(0, 2000000000, 0) + "1,1,32,0,0, t.raw\n",
         "CSimpleModel::load - corrupt"},
        {"short vertex line", header(3, 1, 1) + "1,1,32,0,0, t.raw\n1,2,3\n7,8,9,0,0,1,1,0\n-1,0,0,0,1,0,0,1\n0,1,2\n",
         "CSimpleModel::load - corrupt"},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps whatever a stopped load left behind out of the next one.
        CSimpleModel model;
        EXPECT_FATAL(loadText(model, c.text), c.message);
    }
}

// Four frames of one triangle whose x is ten times the frame number.
void fourFrames(CSimpleModel& model) {
    std::string text = header(3, 4, 1) + "1,1,32,0,0, t.raw\n";
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 3; ++i) text += std::to_string(10 * f) + "," + std::to_string(i) + ",5,0,0,1,0,0\n";
    loadText(model, text + "0,1,2\n");
}

TEST(SimpleModel, FramesInterpolateThroughTheScratchListButFrameZeroDrawsItsOwn) {
    ScopedDrawState state;
    allocFrameScratchList();
    CSimpleModel model;
    fourFrames(model);
    struct Case {
        float frame;
        bool own;
        float x;
    };
    // Frame 2.5 lies halfway between x 20 and x 30, giving 25. Frame 3.5 wraps from the last frame
    // to the first, halfway between 30 and 0, giving 15. Frames -1 and 9 are out of range and fall
    // back to frame 0. A whole frame such as 2.0 still goes through the scratch list.
    for (const Case& c : {Case{2.5f, false, 25}, Case{3.5f, false, 15}, Case{-1, true, 0}, Case{9, true, 0},
                          Case{2.0f, false, 20}, Case{0.0f, true, 0}}) {
        FakeRenderer fake;
        rendererEntries.APIDLLpolyList = FakeRenderer::polyList;
        rendererActive = 1;
        model.render(c.frame);
        ASSERT_EQ(FakeRenderer::lists.size(), 1u) << c.frame;
        const auto* v = static_cast<const SVertex*>(FakeRenderer::lists[0].vertices);
        // Comparing addresses tells which list was drawn, which the coordinates alone could not
        // show for frame 0.
        EXPECT_EQ(v == model.vertices, c.own) << c.frame;
        EXPECT_FLOAT_EQ(v[1].x, c.x) << c.frame;
        EXPECT_FLOAT_EQ(v[1].y, 1) << c.frame;
    }
    freeFrameScratchList();
}

// Faces along a line of vertices going away from the eye: face i starts at vertex
// i * (vertices - 3) / (faces - 1), so the last face lies farthest.
void line(CSimpleModel& model, int vertices, int faces) {
    std::string text = header(vertices, 1, faces) + "1,1,32,0,0, t.raw\n";
    // Alternating x between 0 and 1 keeps three neighbouring vertices off a single line, and z
    // equal to the index makes a higher index lie farther away.
    for (int i = 0; i < vertices; ++i) text += std::to_string(i % 2) + ",0," + std::to_string(i) + ",0,0,1,0,0\n";
    for (int i = 0; i < faces; ++i) {
        // Needs at least two faces, or the division is by zero. With 299 vertices and 299 faces
        // the last face starts at 298 * 296 / 298 = 296 and ends at vertex 298, the last one.
        // Rounding down lets neighbouring faces coincide.
        const int a = i * (vertices - 3) / (faces - 1);
        text += std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + 2) + "\n";
    }
    loadText(model, text);
}

TEST(SimpleModel, DepthSortingStopsAtThreeHundred) {
    ScopedDrawState state;
    // The material that line writes is not transparent, so this flag alone asks for the sort.
    simpleModelDepthSort = 1;
    struct Case {
        int vertices, faces;
        bool sorted;
    };
    // Both counts must be below 300: reaching it with either vertices or faces leaves the faces in
    // file order, which starts at vertex 0. The sorted case starts at 296.
    for (const Case& c : {Case{299, 299, true}, Case{300, 299, false}, Case{299, 300, false}}) {
        CSimpleModel model;
        line(model, c.vertices, c.faces);
        FakeRenderer fake;
        rendererEntries.APIDLLpolyList = FakeRenderer::polyList;
        rendererActive = 1;
        model.render(0);
        ASSERT_EQ(FakeRenderer::lists.size(), 1u);
        const std::vector<std::uint16_t>& drawn = FakeRenderer::lists[0].indices;
        // Farthest first: a sorted list starts with the last face.
        EXPECT_EQ(drawn[0], c.sorted ? c.vertices - 3 : 0) << c.vertices << " " << c.faces;
    }
    simpleModelDepthSort = 0;
}

TEST(SimpleModel, BuildersShareOnlyIdenticalVerticesAndCheckTheirIndices) {
    CSimpleModel model;
    SVertex quad[4] = {
        {0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 1, 0, 1}};
    model.addFace(4, quad);
    EXPECT_EQ(model.vertexCount, 4);
    EXPECT_EQ(model.faceCount, 2);
    // The quad is split as a fan around its first corner, so corners 0 and 2 are used twice.
    const std::uint16_t expected[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(std::memcmp(model.faces, expected, sizeof expected), 0);
    SVertex other = quad[0];
    other.u = 0.5f;  // same place, other texture coordinates
    EXPECT_EQ(model.logVertex(other), 4);
    EXPECT_EQ(model.logVertex(quad[2]), 2);
    // Negative zero has different bits from zero but compares equal, so the lookup must treat the
    // two as one value and return the existing vertex.
    SVertex negativeZero = quad[0];
    negativeZero.x = -0.0f;
    EXPECT_EQ(model.logVertex(negativeZero), 0);

    // A textured polygon over positions 10..12 (first index 10) with texture coordinates in 8.24.
    const std::int32_t positions[9] = {256, 0, 0, 0, 512, 0, 0, 0, 768};
    // From word 6 each corner takes three words: position index, u and v. Index 10 less the first
    // index 10 picks the first position, whose 256 becomes x 1. In 8.24, 1 << 24 is 1 and 1 << 23
    // is 0.5. As no normals list is passed, the normal comes from the polygon itself, where 65536
    // stands for 1.
    std::int32_t polygon[6 + 9] = {14, 3, 0, 65536, 0, 0, 10, 1 << 24, 0, 11, 0, 1 << 23, 12, 0, 0};
    CSimpleModel mrgl;
    mrgl.addMRGLFace(polygon, positions, nullptr, 10, 3);
    ASSERT_EQ(mrgl.vertexCount, 3);
    EXPECT_FLOAT_EQ(mrgl.vertices[0].x, 1);
    EXPECT_FLOAT_EQ(mrgl.vertices[0].u, 1);
    EXPECT_FLOAT_EQ(mrgl.vertices[1].v, 0.5f);
    EXPECT_FLOAT_EQ(mrgl.vertices[2].ny, 1);
    // Word 12 is the third corner's index. 13 less 10 is 3, the first value not below
    // positionCount, and the report gives the index as it stood in the polygon.
    polygon[12] = 13;  // past the list
    EXPECT_FATAL(mrgl.addMRGLFace(polygon, positions, nullptr, 10, 3),
                 "CSimpleModel::addMRGLFace - bad vertex index 13");
}

TEST(SimpleModel, MeshConversionsKeepVerticesFacesAndNames) {
    CSimpleModel model;
    loadText(model, header(3, 1, 1) + "v1\n0.5,1,32,1,0,tex.raw\n\"bump.raw\"\n" + kTriangle);
    CEdMesh mesh;
    model.toEdMesh(mesh);
    EXPECT_EQ(mesh.vertexCount(), 3);
    EXPECT_STREQ(mesh.part(0).name, "TheOnlyPart");
    EXPECT_STREQ(mesh.material(0).heightMap, "bump.raw");
    EXPECT_FLOAT_EQ(mesh.face(0).u[0], 0.5f);
    CSimpleModel back;
    back.fromEdMesh(mesh);
    back.material.diffuse = 0.5f;  // only the names come from the mesh
    back.material.transparent = 1;
    // The texts agree because the face visits its three distinct vertices in the order 0, 1, 2, so
    // rebuilding numbers them the same way.
    EXPECT_EQ(saved(back), saved(model));
    EXPECT_NE(back.basis, nullptr);  // a bump name brings basis vectors
    mesh.setPartCount(2);
    EXPECT_FATAL(back.fromEdMesh(mesh), "CSimpleModel::fromEdMesh - material and part count must be 1");
}

TEST(SimpleModel, TheEnvironmentPassReflectsTheViewThroughTheNormals) {
    ScopedDrawState state;
    allocFrameScratchList();
    CSimpleModel model;
    // The record's texture coordinates are all 0, so a u of 0.5 can only come from the environment
    // pass.
    loadText(model,
             header(3, 1, 1) + "1,1,32,0,1, t.raw\n" + "0,0,5,0,0,-1,0,0\n1,0,5,0,0,-1,0,0\n0,1,5,0,0,-1,0,0\n0,1,2\n");
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::translateTo(0, 0, 10);
    FakeRenderer fake;
    rendererEntries.APIDLLpolyList = FakeRenderer::polyList;
    rendererActive = 1;
    model.envMap();
    ASSERT_EQ(FakeRenderer::lists.size(), 1u);
    // Only vertex 0 is checked, as it lies on the view axis; the other two are seen at an angle
    // and reflect elsewhere.
    const auto* v = static_cast<const SVertex*>(FakeRenderer::lists[0].vertices);
    // Looking straight at a face whose normal points back: the reflection points back too,
    // so u sits at the middle and v at the end of the map.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_NEAR(v[0].v, 0.0f, 1e-6);
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
    freeFrameScratchList();
}


// A model file cut short names itself in the fatal report: a program reads hundreds of them.
TEST(SimpleModel, ACutShortModelFileIsNamedInItsReport) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    const std::string whole = "CAircraftModel\n1\n1\nBody\n1.000000\n-1\n" + header(3, 1, 1) + "1,1,32,0,0, t.raw\n" +
                              std::string(kTriangle);
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    };
    // The first text stops after one of three promised vertex lines; the second has 2 where the
    // model record's version belongs. Both reports must carry the path below the models folder.
    const Case cases[] = {
        {"cut.acm", whole.substr(0, whole.find("7,8,9")), "CSimpleModel::load - corrupt (models\\cut.acm)"},
        {"newer.acm", "CAircraftModel\n1\n1\nBody\n1.000000\n-1\n2\n3,1,1,0\n",
         "CSimpleModel::load - Bad version : 2 (models\\newer.acm)"},
    };
    // The aircraft loader gets its part meshes from this program-wide maker, so the previous one
    // is put back at the end.
    const PartMeshMaker previous = setPartMeshMaker(&makeSimpleModelPart);
    for (const Case& c : cases) {
        folder.write(std::string("models/") + c.file, c.text);
        CAircraftModel model;
        EXPECT_FATAL(model.load(c.file), c.message);
    }
    setPartMeshMaker(previous);
}

}  // namespace
