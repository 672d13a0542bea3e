// The model tools over the content tools: cramming, height maps, copies between meshes, the
// designer's model and the material dialog.
#include "core/models/modeltools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/models/edmesh.h"
#include "core/models/material.h"
#include "core/models/simplemodel.h"
#include "core/models/testing/fake_model_tools.h"
#include "support/testing/fatal_testing.h"

namespace {

// Copies CEdMesh's static cram settings when declared and puts them back in the destructor. The
// settings are shared by the whole process, so without this a test that changes them, or leaves
// early through an ASSERT, would alter the outcome of the tests that run after it.
struct ScopedCramSettings {
    int page = CEdMesh::cramPageSize, time = CEdMesh::cramTimeLimit, extra = CEdMesh::cramExtra;
    float clamp = CEdMesh::tileClampLimit;
    bool warn = CEdMesh::warnOnClamp;
    ~ScopedCramSettings() {
        CEdMesh::cramPageSize = page;
        CEdMesh::cramTimeLimit = time;
        CEdMesh::cramExtra = extra;
        CEdMesh::tileClampLimit = clamp;
        CEdMesh::warnOnClamp = warn;
    }
};

// Two triangles over four vertices: face 0 with material 0 spanning u 0..4 and v 0..1,
// face 1 with material 1 within 0..1; a third, unused material.
void twoMaterials(CEdMesh& mesh) {
    mesh.setVertexCount(4);
    mesh.setFaceCount(2);
    mesh.setMaterialCount(3);
    mesh.setPartCount(1);
    // The triangles share the edge between vertices 1 and 2. Texture coordinates belong to face
    // corners, not vertices, so vertex 1 can have u 4 in face 0 and u 0.5 in face 1.
    const int corners[2][3] = {{0, 1, 2}, {2, 1, 3}};
    const float us[2][3] = {{0, 4, 0}, {0.25f, 0.5f, 1}};
    const float vs[2][3] = {{0, 0, 1}, {0, 0.5f, 0.5f}};
    for (int f = 0; f < 2; ++f) {
        SMeshFace& face = mesh.face(f);
        for (int k = 0; k < 3; ++k) {
            face.vertex[k] = corners[f][k];
            face.u[k] = us[f][k];
            face.v[k] = vs[f][k];
        }
        face.material = f;
    }
    std::snprintf(mesh.material(0).texture, 256, "art\\wing.tif");
    std::snprintf(mesh.material(1).texture, 256, "art\\body.tif");
    std::snprintf(mesh.material(2).texture, 256, "art\\unused.tif");
    std::snprintf(mesh.name, sizeof mesh.name, "models\\plane.s3d");
}

TEST(MeshCram, TilingTooMuchClampsAndAsksBeforeCramming) {
    ScopedCramSettings settings;
    CEdMesh::tileClampLimit = 3.0f;
    CEdMesh::warnOnClamp = true;
    // No picks are queued, so the tiling warning is not accepted and the cram ends there with the
    // cancelled message.
    FakeModelTools tools;
    CEdMesh mesh;
    twoMaterials(mesh);
    char error[256] = {};
    EXPECT_FALSE(mesh.cram(nullptr, error));
    EXPECT_STREQ(error, "Canceled because something tiled too much.");
    ASSERT_EQ(tools.shown.size(), 1u);
    EXPECT_EQ(tools.shown[0].title, "WARNING!\nSome textures tiled too much and UVs were clamped.\n");
    EXPECT_EQ(tools.shown[0].rows, std::vector<std::string>{"art\\wing.tif\t4.0x1.0"});
    EXPECT_EQ(tools.shown[0].ok, "Cram it anyway");
    EXPECT_EQ(tools.shown[0].cancel, "Forget about it");
    ASSERT_EQ(tools.cramList.size(), 2u) << "the unused material is dropped";
    // Face 0 reaches u 4.0, which the limit of 3.0 cuts down in the list handed to the crammer.
    // The warning row still reports the size before the clamp, 4.0x1.0.
    EXPECT_FLOAT_EQ(tools.cramList[0].maxU, 3.0f) << "u is clamped to the limit";
    EXPECT_FLOAT_EQ(tools.cramList[0].maxV, 1.0f) << "v is not";
    EXPECT_EQ(tools.cramLimit, 64);
    EXPECT_EQ(tools.sourceExtension, ".tif");
    EXPECT_TRUE(tools.crams.empty());
    // The clamp applies to the cram list and not to the mesh, so backing out leaves u at 4.
    // Dropping the unused material is different: it happens before the question and stays done,
    // which is why two of the three materials remain.
    EXPECT_FLOAT_EQ(mesh.face(0).u[1], 4.0f) << "a cancelled cram keeps the coordinates";
    EXPECT_EQ(mesh.materialCount(), 2);
}

TEST(MeshCram, PagesReplaceTheMaterialsAndCoordinatesMoveIntoThem) {
    ScopedCramSettings settings;
    // A page size of 0 makes cram ask for one, which is the second list this test expects. The
    // tiling limit and the warning switch are left as they stand, so the first list depends on
    // their current values flagging a u of 4.
    CEdMesh::cramPageSize = 0;
    CEdMesh::cramTimeLimit = 42;
    CEdMesh::cramExtra = 7;
    FakeModelTools tools;
    tools.picks = {0, 2};  // cram it anyway, 256x256
    CEdMesh mesh;
    twoMaterials(mesh);
    char error[256] = {};
    ASSERT_TRUE(mesh.cram(nullptr, error)) << error;
    ASSERT_EQ(tools.shown.size(), 2u);
    EXPECT_EQ(tools.shown[1].title, "Select cram size");
    EXPECT_EQ(tools.shown[1].rows.back(), "1024x1024");
    ASSERT_EQ(tools.crams.size(), 1u);
    const SModelCramParams& p = tools.crams[0];
    EXPECT_EQ(p.pageSize, 256);
    EXPECT_EQ(p.afterPageSize, 5);
    EXPECT_EQ(p.mapCount, 1);
    EXPECT_EQ(p.timeLimit, 42);
    EXPECT_EQ(p.last, 7);
    EXPECT_EQ(p.baseName, "plane") << "the mesh name's file part";
    ASSERT_EQ(mesh.materialCount(), 2);
    EXPECT_STREQ(mesh.material(1).texture, "plane_1.tif");
    EXPECT_STREQ(mesh.material(1).heightMap, "plane_h1.tif");
    EXPECT_EQ(mesh.face(1).material, 1);
    // Before the cram this corner had u 1 and the corner checked next had v 0.5. They come back as
    // 1.5 and 0.25, which shows that the crammer's remapping was written into the mesh.
    EXPECT_FLOAT_EQ(mesh.face(1).u[2], 1.5f) << "remapped into page 1";
    EXPECT_FLOAT_EQ(mesh.face(1).v[1], 0.25f);
}

TEST(MeshCram, EveryRefusalReturnsFalseWithItsReason) {
    // Each row breaks one condition of a successful cram and leaves the others in order, so the
    // reason that comes back can be tied to that condition.
    struct Case {
        const char* what;
        bool installed;
        int pageSize;
        const char* meshName;
        bool refuse;
        const char* reason;
    } cases[] = {
        {"no content tools", false, 256, "plane", false, "Canceled."},
        {"page size not chosen", true, 0, "plane", false, "Canceled."},
        {"base name not given", true, 256, "", false, "Canceled."},
        {"crammer refuses", true, 256, "plane", true, "Pages too small"},
    };
    for (const Case& c : cases) {
        ScopedCramSettings settings;
        CEdMesh::cramPageSize = c.pageSize;
        // Face 0 tiles four times across, so with the warning on, the tiling question could end
        // the cram first and hide the refusal under test.
        CEdMesh::warnOnClamp = false;
        // Creating the fake is what installs it, so a null pointer here gives the case without
        // content tools.
        std::unique_ptr<FakeModelTools> tools(c.installed ? new FakeModelTools : nullptr);
        if (tools) tools->refuseCram = c.refuse;
        CEdMesh mesh;
        twoMaterials(mesh);
        std::snprintf(mesh.name, sizeof mesh.name, "%s", c.meshName);
        char error[256] = {};
        EXPECT_FALSE(mesh.cram(nullptr, error)) << c.what;
        EXPECT_STREQ(error, c.reason) << c.what;
        // Whatever the reason for refusing, the first material must still have its own texture, so
        // no page may replace a material before the cram has succeeded.
        EXPECT_STREQ(mesh.material(0).texture, "art\\wing.tif") << c.what;
    }
}

TEST(MeshCram, TheBaseNameIsGivenOrTakenFromTheMeshOrAsked) {
    // The rows follow the order of precedence: a name passed in wins, then the file part of the
    // mesh name without folder and extension, and last a prompt. An empty string passed in counts
    // as no name, just as nullptr does.
    const struct {
        const char* given;
        const char* meshName;
        const char* expected;
        bool asked;
    } cases[] = {{"given", "models\\plane.s3d", "given", false},
                 {nullptr, "models\\plane.s3d", "plane", false},
                 {"", "", "hangar", true}};
    for (const auto& c : cases) {
        ScopedCramSettings settings;
        CEdMesh::warnOnClamp = false;
        FakeModelTools tools;
        // The answer is queued in all three cases. A prompt that should not appear would therefore
        // get a reply and not fail by itself, so the recorded prompts are compared as well.
        tools.strings = {"hangar"};
        CEdMesh mesh;
        twoMaterials(mesh);
        std::snprintf(mesh.name, sizeof mesh.name, "%s", c.meshName);
        char error[256] = {};
        ASSERT_TRUE(mesh.cram(c.given, error)) << c.expected;
        EXPECT_EQ(tools.crams.at(0).baseName, c.expected);
        EXPECT_EQ(tools.prompts == std::vector<std::string>{"Enter cram base name"}, c.asked) << c.expected;
    }
}

TEST(MeshCram, AMaterialTheCrammerDoesNotKnowIsFatal) {
    // Only the lookup is overridden. The cram itself still goes through the base fake, so the
    // failure comes from looking up a material of the mesh afterwards.
    struct Forgetful : FakeModelTools {
        int findCramEntry(const SModelCramEntry&) override { return -1; }
    } tools;
    ScopedCramSettings settings;
    CEdMesh::warnOnClamp = false;
    CEdMesh::cramPageSize = 64;
    CEdMesh mesh;
    twoMaterials(mesh);
    char error[256] = {};
    EXPECT_FATAL(mesh.cram("base", error), "Hell froze - material not in cram list");
}

TEST(MeshHeightMaps, OnlyAFoundNonEmptyFileBesideTheTextureIsTaken) {
    std::filesystem::create_directories("tex");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the search looks at its size.
    std::ofstream("tex/a_height.tif") << "x";
    std::ofstream("tex/b_height.tif");  // empty
    std::ofstream("tex/c_height.tif") << "x";
    CEdMesh mesh;
    mesh.setMaterialCount(4);
    // The four textures cover a usable height map, an empty file, a usable file for a material
    // that already has a height map, and no file at all. The names use backslashes although the
    // files were made with forward slashes, so the search has to cope with that form, and the name
    // it stores keeps it.
    const char* textures[4] = {"tex\\a.tif", "tex\\b.tif", "tex\\c.tif", "tex\\d.tif"};
    for (int m = 0; m < 4; ++m) std::snprintf(mesh.material(m).texture, 256, "%s", textures[m]);
    std::snprintf(mesh.material(2).heightMap, 256, "kept.tif");
    mesh.findHeightMaps();
    EXPECT_STREQ(mesh.material(0).heightMap, "tex\\a_height.tif");
    EXPECT_STREQ(mesh.material(1).heightMap, "");
    EXPECT_STREQ(mesh.material(2).heightMap, "kept.tif");
    EXPECT_STREQ(mesh.material(3).heightMap, "");
}

TEST(MeshCopies, AVertexOfAnotherMeshIsCopiedInEveryFrame) {
    CEdMesh source, target;
    source.setFrameCount(2);
    source.setVertexCount(3);
    // The two frames hold different values for the same vertex, so copying one frame into both
    // would be noticed.
    source.vertex(2, 0).position = SVector(1, 2, 3);
    source.vertex(2, 1).position = SVector(4, 5, 6);
    source.vertex(2, 1).u = 0.5f;
    target.setFrameCount(2);
    target.setVertexCount(1);
    EXPECT_EQ(target.addDuplicateVertexFromOtherMesh(source, 2), 1);
    EXPECT_EQ(target.vertexCount(), 2);
    EXPECT_EQ(target.vertex(1, 0).position.z, 3);
    EXPECT_EQ(target.vertex(1, 1).position.x, 4);
    EXPECT_EQ(target.vertex(1, 1).u, 0.5f);

    // The source has vertices 0 to 2, so 3 is the first index out of range.
    EXPECT_FATAL(target.addDuplicateVertexFromOtherMesh(source, 3),
                 "CEdMesh::addDuplicateVertex - invalid srcVertex 3, vertexCount = 3");
    CEdMesh oneFrame;
    oneFrame.setVertexCount(1);
    // Index 0 is valid in the source, which leaves the differing frame counts as the one cause of
    // failure. The message gives the target's count first.
    EXPECT_FATAL(oneFrame.addDuplicateVertexFromOtherMesh(source, 0),
                 "CEdMesh::addDuplicateVertexFromOtherMesh - frame count mismatch (1 and 2)");
}

void designerVertex(FakeModelTools& tools, float x, float y) {
    // The new vertex goes in at the old count, and the count is raised afterwards. The two vectors
    // are temporaries that live until the end of this statement, so their pointers are good for
    // the call alone.
    tools.setDesignerVertex(tools.vertexCount, std::vector<float>{x, y, 0}.data(), std::vector<float>{0, 0, 1}.data());
    ++tools.vertexCount;
}

SDesignerPolygonView polygon(const char* texture, std::vector<int> corners, int part) {
    SDesignerPolygonView p;
    p.texture = texture;
    p.corners = corners;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        p.u.push_back(static_cast<int>(64 * k));
        p.v.push_back(256);
    }
    p.part = part;
    return p;
}

TEST(SimpleModelDesigner, APartsPolygonsAreFannedAndBadCornersLeftOut) {
    FakeModelTools tools;
    // Corners take u from their place in the polygon, so polygons 0 and 3 share no vertex.
    for (int i = 0; i < 5; ++i) designerVertex(tools, static_cast<float>(i), static_cast<float>(i * i));
    // Five vertices exist, so corner 9 of polygon 2 is out of range and that polygon has to be
    // left out whole. Polygon 1 belongs to part 0, the others to part 1.
    tools.polygons = {polygon("gear.raw", {0, 1, 2, 3}, 1), polygon("other.raw", {0, 1, 4}, 0),
                      polygon("gear.raw", {1, 2, 9}, 1), polygon("gear.raw", {2, 3, 4}, 1)};
    struct Case {
        int first, last, faces, vertices;
        const char* texture;
    } cases[] = {{0, 0, 3, 7, "gear.raw"}, {0, 1, 2, 4, "gear.raw"}, {1, 4, 1, 3, "other.raw"}};
    for (const Case& c : cases) {
        CSimpleModel model;
        model.fromDesigner(1, c.first, c.last);
        EXPECT_EQ(model.faceCount, c.faces) << c.first << ".." << c.last;
        EXPECT_EQ(model.vertexCount, c.vertices) << c.first << ".." << c.last;
        EXPECT_STREQ(model.material.texture.name, c.texture);
    }
    CSimpleModel quad;
    quad.fromDesigner(1, 0, 1);
    EXPECT_FLOAT_EQ(quad.vertices[1].u, 0.25f);
    EXPECT_FLOAT_EQ(quad.vertices[3].y, 9.0f);
    EXPECT_FLOAT_EQ(quad.vertices[3].v, 1.0f);
    EXPECT_FLOAT_EQ(quad.vertices[3].nz, 1.0f);
}

TEST(SimpleModelDesigner, AModelGoesToTheDesignerAsItsNextPartAndComesBack) {
    FakeModelTools tools;
    // These three vertices take indices 0 to 2 and lie at a position the quad does not use, so a
    // polygon that pointed at them by mistake would show up in the checks below.
    for (int i = 0; i < 3; ++i) designerVertex(tools, -1, -1);
    tools.partNumber = 2;
    CSimpleModel model;
    // Each row is position, normal, then u and v. The last v is 0.5 and not 1, so the round trip
    // also has to bring back a fraction.
    SVertex quad[4] = {
        {0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 1, 0, 0.5f}};
    model.addFace(4, quad);
    std::snprintf(model.material.texture.name, sizeof model.material.texture.name, "skin.raw");
    model.toDesigner();
    EXPECT_EQ(tools.vertexCount, 7);
    EXPECT_EQ(tools.partNumber, 3);
    ASSERT_EQ(tools.polygons.size(), 2u);
    for (const SDesignerPolygonView& p : tools.polygons) {
        EXPECT_EQ(p.kind, 2);
        // The model gets the part number that was current before the call, 2, and the designer's
        // counter then moves on to 3.
        EXPECT_EQ(p.part, 2);
        EXPECT_EQ(p.texture, "skin.raw");
        for (int corner : p.corners) EXPECT_GE(corner, 3) << "after the designer's own vertices";
    }
    CSimpleModel back;
    back.fromDesigner(2, 0, 0);
    ASSERT_EQ(back.vertexCount, 4);
    EXPECT_EQ(back.faceCount, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(back.vertices[i].x, quad[i].x);
        EXPECT_FLOAT_EQ(back.vertices[i].v, quad[i].v);
    }
}

TEST(MaterialDialog, ChoicesAskOrToggleUntilCancelled) {
    FakeModelTools tools;
    // The picks are rows: diffuse, power, transparent, specular. After the fourth the queue is
    // empty, which ends the dialog, so the list is shown five times. The transparent row toggles
    // without asking, so three numbers are enough for four picks.
    tools.picks = {0, 2, 3, 1};
    tools.numbers = {1.5, 250.0, 3.0};  // a diffuse value, a power out of range, a specular out of range
    SMaterial material;
    material.edit("wing");
    EXPECT_FLOAT_EQ(material.diffuse, 1.5f);
    EXPECT_FLOAT_EQ(material.power, 32.0f) << "a refused entry changes nothing";
    EXPECT_FLOAT_EQ(material.specular, 1.0f);
    EXPECT_EQ(material.transparent, 1);
    EXPECT_EQ(material.environmentMapped, 0);
    ASSERT_EQ(tools.shown.size(), 5u);
    EXPECT_EQ(tools.shown[0].title, "Part : wing");
    EXPECT_EQ(tools.shown[0].rows,
              (std::vector<std::string>{"Diffuse constant\t1.00", "Specular constant\t1.00", "Specular power\t32.00",
                                        "Transparent\tNo", "Environment map me\tNo"}));
    EXPECT_EQ(tools.shown[1].rows[0], "Diffuse constant\t1.50");
    EXPECT_EQ(tools.shown[4].rows[3], "Transparent\tYes");
    EXPECT_EQ(tools.shown[4].startRow, 1) << "the list opens on the last choice";
    EXPECT_EQ(tools.prompts, (std::vector<std::string>{"Enter diffuse value", "Enter power", "Enter specular value"}));
    EXPECT_EQ(tools.proposed[1], 32.0) << "the current value is proposed";
}

}  // namespace
