/*
 * Drives the content tools end to end against real designer and crammer state, with a scripted
 * screen, keyboard and current folder standing in for the user. The fixture installs a model world
 * whose tools are the ones under test, so model code that asks the world for its tools reaches the
 * same designer tables the tests inspect directly. Those tables and the crammer's list are global,
 * so they are emptied before and after each test. Tests that need files work in a temporary folder
 * made current, because the names passed to the tools are relative. Modal boxes end because each
 * presented frame feeds a key press or a quit request.
 */
#include "shape/shapetools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/models/edmesh.h"
#include "core/models/material.h"
#include "core/models/modelworld.h"
#include "core/models/multipartmodel.h"
#include "core/models/simplemodel.h"
#include "core/models/simplepart.h"
#include "core/terrain/imagefile.h"
#include "platform/testing/temp_folder.h"
#include "shape/crammer.h"
#include "shape/designer.h"
#include "shape/edtools.h"
#include "shape/strlist.h"
#include "shape/testing/cram_display.h"
#include "shape/testing/scripted_toolkit.h"
#include "support/testing/fatal_testing.h"
#include "wincore/winmain.h"

namespace {

// Installs the content tools over an empty designer's model and crammer, and puts all back.
// The user answers every pick list and entry box with Esc.
struct ShapeToolsFixture : edtesting::ScriptedToolkit {
    // Declared before the world, which keeps a reference to it: members are built in this order
    // and destroyed in reverse, so the reference stays valid for the world's whole life.
    CShapeModelTools tools;
    struct ToolsWorld : CModelWorld {
        explicit ToolsWorld(IModelTools& tools) : shapeTools(tools) {}
        IModelTools* tools() override { return &shapeTools; }
        IModelTools& shapeTools;
    } world{tools};
    CModelWorld* previousWorld = nullptr;
    ShapeToolsFixture() {
        // Each presented frame presses Esc twice over, as scan code 1 in the key table and as
        // character 27 in the typed queue, so a loop that polls either one ends after its first
        // frame. A test that needs another answer replaces this callback.
        screen.onPresent = [](int) {
            keyDown[1] = 1;
            pushKey(27);
        };
        clearDesignerModel();
        resetCramList();
        // The world installed before is kept so that the destructor can put it back. That happens
        // in the destructor's body, while the tools and the world still exist.
        previousWorld = setModelWorld(&world);
    }
    ~ShapeToolsFixture() override {
        setModelWorld(previousWorld);
        clearDesignerModel();
        resetCramList();
        setCramSourceExtension(nullptr);
    }
    // Two parts into the designer: a wing quad, then a tail triangle on three of its corners.
    static void wingAndTailToDesigner() {
        CSimpleModel wing, tail;
        // Eight numbers a corner: position, normal, then u and v. The tail starts at quad + 1, so
        // it repeats corners 1, 2 and 3 with identical values. The designer then holds 4 + 3 = 7
        // vertices, three of them duplicates for a weld to find.
        const SVertex quad[4] = {
            {0, 0, 0, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 0, 1, 1, 0}, {2, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 1, 0, 1}};
        wing.addFace(4, quad);
        tail.addFace(3, quad + 1);
        wing.toDesigner();
        tail.toDesigner();
    }
};

TEST_F(ShapeToolsFixture, CramEntriesMergeByTextureAndHeightMapUpToTheLimit) {
    // The last four arguments are uMin, vMin, uMax and vMax. Entries a and b differ only in letter
    // case, so they merge into the union of their ranges: u from min(0, -1) = -1 to max(1, 0.5) =
    // 1, v from min(0, 0.5) = 0 to max(2, 3) = 3. The third has another height map and stays
    // separate.
    SCramEntry a, b, other;
    a.init("art\\skin.tif", "", 0, 0, 1, 2);
    b.init("ART\\SKIN.TIF", "", -1, 0.5f, 0.5f, 3);
    other.init("art\\skin.tif", "art\\skin_height.tif", 0, 0, 1, 1);
    EXPECT_TRUE(addCramEntry(a));
    EXPECT_TRUE(addCramEntry(b));
    EXPECT_TRUE(addCramEntry(other));
    ASSERT_EQ(cramEntryCount(), 2);
    const SCramEntry* merged = cramEntry(findCramEntry(b));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->uMin, -1);
    EXPECT_EQ(merged->uMax, 1);
    EXPECT_EQ(merged->vMin, 0);
    EXPECT_EQ(merged->vMax, 3);
    EXPECT_EQ(findCramEntry(other), 1);
    EXPECT_EQ(findCramTexture("art\\SKIN.tif"), 0);
    // Starts at 2 because the three adds above left two entries, so the loop fills the table to
    // exactly kCramMaxEntries and the next new texture is the first one too many.
    for (int i = 2; i < kCramMaxEntries; ++i) {
        SCramEntry e;
        e.init(("t" + std::to_string(i)).c_str(), "", 0, 0, 1, 1);
        EXPECT_TRUE(addCramEntry(e));
    }
    SCramEntry full;
    full.init("one too many", "", 0, 0, 1, 1);
    {
        // The catcher lets the fatal error arrive as an exception whose text can be compared.
        // Getting past the add without a throw is itself a failure, and the count afterwards shows
        // that the refused entry was not stored.
        ScopedFatalCatcher fatal;
        try {
            addCramEntry(full);
            ADD_FAILURE() << "a full table took another texture";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "Too many textures to cram, max is 250");
        }
    }
    EXPECT_EQ(cramEntryCount(), kCramMaxEntries);

    // A limit of 200 is cut to 80, and resetting the list also returns the limit to 16. A caller
    // that wants its own limit has to set it after the reset.
    setCramLimit(200);
    EXPECT_EQ(cramLimit(), 80);
    resetCramList();
    EXPECT_EQ(cramLimit(), 16);
    EXPECT_EQ(cramEntryCount(), 0);
    setCramSourceExtension("");
    EXPECT_STREQ(cramSourceExtension(), ".TIF");
    // The extension is stored in upper case with one leading dot, whether or not the caller gave
    // the dot: "raw" becomes ".RAW" and ".tga" becomes ".TGA".
    setCramSourceExtension("raw");
    EXPECT_STREQ(cramSourceExtension(), ".RAW");
    setCramSourceExtension(".tga");
    EXPECT_STREQ(cramSourceExtension(), ".TGA");

    SCramTexParams params;
    // Set before init to show that init overwrites what the record held: the page size comes back
    // as 0, not 1024.
    params.pageSize = 1024;
    params.init();
    const int expected[] = {0, 2, 95, 1, 1, 1, 1, 1, 0, 0};
    const int seen[] = {params.pageSize, params.padPixels,  params.coverage,  params.minSquareSize, params.mapCount,
                        params.spread,   params.showLayout, params.floodFill, params.timeLimit,     params.gloss};
    EXPECT_TRUE(std::equal(std::begin(seen), std::end(seen), std::begin(expected)));
    EXPECT_STREQ(params.baseName, "");

    SModelCramParams model;
    model.baseName = "plane";
    model.pageSize = 128;
    model.afterPageSize = 5;
    model.mapCount = 3;
    model.timeLimit = 7;
    model.last = 9;
    // The model tools' record uses other field names: afterPageSize arrives as padPixels and last
    // as gloss. Coverage has no source among the fields set here, so it shows the crammer's
    // default of 95.
    const SCramTexParams mapped = cramParamsOf(model);
    const int given[] = {mapped.pageSize,  mapped.padPixels, mapped.mapCount,
                         mapped.timeLimit, mapped.gloss,     mapped.coverage};
    const int wanted[] = {128, 5, 3, 7, 9, 95};
    EXPECT_TRUE(std::equal(std::begin(given), std::end(given), std::begin(wanted)));
    EXPECT_STREQ(mapped.baseName, "plane");
}

TEST_F(ShapeToolsFixture, AMeshCramOfAMissingTextureFailsAndKeepsItsMaterials) {
    CEdMesh mesh;
    mesh.setVertexCount(3);
    mesh.setFaceCount(1);
    mesh.setMaterialCount(1);
    mesh.setPartCount(1);
    for (int k = 0; k < 3; ++k) mesh.face(0).vertex[k] = k;
    // A value that a remap would be likely to change, so finding 0.75 again after the failure
    // shows that the face coordinates were left alone along with the texture name.
    mesh.face(0).u[1] = 0.75f;
    std::snprintf(mesh.material(0).texture, 256, "art\\skin.tif");
    char error[256] = {};
    EXPECT_FALSE(mesh.cram("plane", error));
    EXPECT_STREQ(error, "art\\skin.tif is no good: File not found");
    EXPECT_STREQ(mesh.material(0).texture, "art\\skin.tif");
    EXPECT_FLOAT_EQ(mesh.face(0).u[1], 0.75f);
    EXPECT_EQ(cramEntryCount(), 1) << "the texture reached the crammer's list";
    // The fixture's reset left the limit at 16, so the 64 seen here was set by the mesh's own
    // cram.
    EXPECT_EQ(cramLimit(), 64);
}

// Two materials on one page: each face's corners land in its own texture's box there.
TEST_F(ShapeToolsFixture, AMeshCramRemapsEachFaceByItsOwnTexture) {
    TempFolder dir;
    // Made after the temporary folder and therefore destroyed before it. The relative art names
    // written and read below resolve inside that folder.
    ScopedCurrentFolder here(dir.path());
    ScopedCramDisplay quiet;
    for (const char* name : {"left.tga", "right.tga"}) {
        SImageFile image;
        // Real image files are needed because the cram opens each texture by name; the test before
        // this one shows it failing when the file is absent.
        initImageRecordNamed(image, "art", name);
        image.width = image.height = 16;
        image.bitsPerPixel = 32;
        image.hasAlpha = 1;
        ASSERT_TRUE(allocImageBuffers(image));
        char error[256] = {};
        ASSERT_TRUE(createImageFile(image, error)) << error;
        clearImageRecord(image);
    }
    CEdMesh mesh;
    mesh.setVertexCount(3);
    mesh.setFaceCount(2);
    mesh.setMaterialCount(2);
    mesh.setPartCount(1);
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) mesh.face(f).vertex[k] = k;
        mesh.face(f).material = f;
        // The corners sit at (0,0), (1,0) and (1,1), the extremes of the texture, so after the
        // remap they should reach the edges of its box. A face mapped through the other texture's
        // entry would land outside the bounds checked below.
        mesh.face(f).u[0] = 0, mesh.face(f).u[1] = 1, mesh.face(f).u[2] = 1;
        mesh.face(f).v[0] = 0, mesh.face(f).v[1] = 0, mesh.face(f).v[2] = 1;
    }
    std::snprintf(mesh.material(0).texture, 256, "art\\left.tga");
    std::snprintf(mesh.material(1).texture, 256, "art\\right.tga");
    char error[256] = {};
    ASSERT_TRUE(mesh.cram("plane", error)) << error;
    // Both textures fit on one page, so both faces end up on material 0, whose texture is now the
    // page file: the base name plus ".TIF".
    ASSERT_EQ(getCramPageCount(), 1);
    EXPECT_STREQ(mesh.material(0).texture, "plane.TIF");
    for (int f = 0; f < 2; ++f) {
        const SCramEntry& e = *cramEntry(findCramTexture(f == 0 ? "art\\left.tga" : "art\\right.tga"));
        const float size = static_cast<float>(CEdMesh::cramPageSize);
        // A texture turned on the page takes up its height across and its width down, so the two
        // sides trade places before the bounds are checked.
        const float w = static_cast<float>(e.rotated ? e.pageHeight : e.pageWidth);
        const float h = static_cast<float>(e.rotated ? e.pageWidth : e.pageHeight);
        EXPECT_EQ(mesh.face(f).material, 0);
        for (int k = 0; k < 3; ++k) {
            // The face's u is a fraction of the page, so multiplying by the page size gives
            // pixels. The 0.01 allows for float rounding: a box at pageX 16 that is 16 wide
            // accepts 15.99 to 32.01.
            EXPECT_GE(mesh.face(f).u[k] * size, e.pageX - 0.01f) << f << " corner " << k;
            EXPECT_LE(mesh.face(f).u[k] * size, e.pageX + w + 0.01f) << f << " corner " << k;
            EXPECT_GE(mesh.face(f).v[k] * size, e.pageY - 0.01f) << f << " corner " << k;
            EXPECT_LE(mesh.face(f).v[k] * size, e.pageY + h + 0.01f) << f << " corner " << k;
        }
    }
}

// The model tools' warning and status are the toolkit's boxes, drawn on the frame; the
// warning waits for the user (the fixture's Esc).
TEST_F(ShapeToolsFixture, TheDesignerWarningAndStatusAreTheToolkitsBoxes) {
    showDesignerWarning("Improper vertex normals detected.");
    EXPECT_GT(screen.presents, 0);
    // The warning must have closed its own window by the time it returns. For the status box only
    // a further presented frame is checked.
    EXPECT_EQ(gEdTools->windowCount(), 0);
    const int before = screen.presents;
    showDesignerStatus("Welding vertices");
    EXPECT_GT(screen.presents, before);
}

TEST_F(ShapeToolsFixture, TheDesignerKeepsAModelsPartsAndGivesThemBack) {
    CSimpleModel wing, tail;
    const SVertex quad[4] = {
        {0, 0, 0, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 0, 1, 1, 0}, {2, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 1, 0, 1}};
    wing.addFace(4, quad);
    std::snprintf(wing.material.texture.name, sizeof wing.material.texture.name, "wing.raw");
    tail.addFace(3, quad + 1);
    std::snprintf(tail.material.texture.name, sizeof tail.material.texture.name, "tail.raw");
    wing.toDesigner();
    tail.toDesigner();
    // The quad is split into two triangles and the tail adds one, giving 3 polygons on 4 + 3
    // vertices. Each toDesigner call appends and moves the part number on, so it stands at 2, the
    // number for the next part, while the last polygon carries part 1.
    EXPECT_EQ(designerModel.vertexCount, 7);
    EXPECT_EQ(designerModel.polygonCount, 3);
    EXPECT_EQ(designerModel.partNumber, 2);
    const DesignerPolygon& last = designerModel.polygons[2];
    EXPECT_EQ(last.part, 1);
    EXPECT_EQ(last.kind, 2);
    EXPECT_STREQ(last.textureName, "tail.raw");
    EXPECT_STREQ(last.sourceTextureName, "tail.raw");
    // The wing's vertices take indexes 0 to 3, so the tail's corners start at 4 or later; corners
    // are not shared when a model is added.
    EXPECT_GE(last.vertexIndex[0], 4);
    EXPECT_FLOAT_EQ(last.normalZ, 1.0f) << "the plane is computed when registered";
    // The designer stores texture coordinates as whole numbers with 256 to one texture width: the
    // tail's first corner has u = 1, stored as 256.
    EXPECT_EQ(last.u[0], 256);

    CSimpleModel back;
    back.fromDesigner(1, 0, 0);
    ASSERT_EQ(back.faceCount, 1);
    EXPECT_STREQ(back.material.texture.name, "wing.raw") << "named by polygon 0";
    // The same model is filled a second time and holds three vertices afterwards, so the call
    // replaces the earlier face instead of adding to it. Corner 0 is the quad's corner 1 (x = 2)
    // and corner 1 is the quad's corner 2 (v = 1).
    back.fromDesigner(1, 2, 3);
    EXPECT_STREQ(back.material.texture.name, "tail.raw");
    ASSERT_EQ(back.vertexCount, 3);
    EXPECT_FLOAT_EQ(back.vertices[0].x, 2);
    EXPECT_FLOAT_EQ(back.vertices[1].v, 1);
}

// The multi-cram batch's round: each part taken out as a model of its own, one stored back as
// the whole model and written as the designer's model file.
TEST_F(ShapeToolsFixture, PartModelsComeOutOfTheDesignerByPartAndOneGoesBackAsTheWholeModel) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories("models");
    wingAndTailToDesigner();
    // The parts are named before they are taken, since a part model reports the name its part had
    // in the designer.
    tools.setDesignerPartName(0, "WING");
    tools.setDesignerPartName(1, "TAIL");
    ASSERT_TRUE(tools.takeDesignerPartModel(0));
    ASSERT_TRUE(tools.takeDesignerPartModel(1));
    EXPECT_EQ(tools.designerPartModelName(0), "WING");
    EXPECT_EQ(tools.designerPartModelName(1), "TAIL");
    EXPECT_EQ(tools.designerPartModelName(2), "") << "past the models taken";
    EXPECT_FALSE(tools.fitDesignerPartModel(1, "absent.bin")) << "no binary model to fit to";
    // Storing replaces everything in the designer: of the three polygons only the tail's triangle
    // remains. The save that follows therefore writes the tail alone, and the bare file name lands
    // under models.
    tools.storeDesignerPartModel(1);
    EXPECT_EQ(designerModel.polygonCount, 1);
    EXPECT_EQ(designerModel.polygons[0].vertexCount, 3);
    EXPECT_TRUE(tools.saveDesignerModel("tail.mdl"));
    EXPECT_TRUE(std::filesystem::exists("models/tail.mdl"));
    tools.freeDesignerPartModels();
    EXPECT_EQ(tools.designerPartModelName(0), "");
    EXPECT_FALSE(tools.loadDesignerModel("absent.bin"));
}

TEST_F(ShapeToolsFixture, TheQuietWeldJoinsTheCornersTwoPartsShare) {
    wingAndTailToDesigner();
    ASSERT_EQ(designerModel.vertexCount, 7);
    // Seven vertices minus the tail's three duplicates leaves four. Polygons are re-pointed at the
    // surviving vertices, so their count does not change.
    tools.weldDesignerVerticesQuietly(0.001, -1.0);
    EXPECT_EQ(designerModel.vertexCount, 4) << "the tail's three corners are the wing's";
    EXPECT_EQ(designerModel.polygonCount, 3) << "welding keeps every polygon";
}

TEST_F(ShapeToolsFixture, TheAircraftImportLoadsTheTrainersS3DIntoTheDesignerAndLightsIt) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::FILE* source = std::fopen(ZYL_SOURCE_DIR "/data/models/zylhawk.s3d", "rb");
    ASSERT_NE(source, nullptr);
    std::string text;
    char block[4096];
    // Reads up to 4096 bytes at a time until fread returns 0, and appends only the n bytes read,
    // so a short last block adds no stale bytes. The copy goes to models in the temporary folder,
    // where loadDesignerModel looks for a bare name.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, source)) > 0;) text.append(block, n);
    std::fclose(source);
    folder.write("models/zylhawk.s3d", text);
    ASSERT_TRUE(tools.loadDesignerModel("zylhawk.s3d"));
    ASSERT_EQ(tools.designerPartCount(), 16);
    EXPECT_EQ(tools.designerPartName(0), "body");
    EXPECT_EQ(tools.designerPartName(15), "rudder");
    EXPECT_EQ(tools.designerPolygonCount(), 268);
    tools.setDesignerGouraud(true);
    tools.computeDesignerNormals();
    float position[3], normal[3];
    ASSERT_TRUE(tools.designerVertex(0, position, normal));
    // The squared length of the normal, which must be 1 within 0.0001 whichever way the vertex
    // faces.
    EXPECT_NEAR(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2], 1.0f, 1e-4f);
    EXPECT_FALSE(tools.loadDesignerModel("none.s3d"));
}

TEST_F(ShapeToolsFixture, AMultiPartModelGoesThroughTheDesignerPartByPart) {
    const SVertex quad[4] = {
        {0, 0, 0, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 0, 1, 1, 0}, {2, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 1, 0, 1}};
    C3DModel model;
    model.allocMemory(2);
    const char* const names[2] = {"HULL", "FIN"};
    for (int i = 0; i < 2; ++i) {
        auto* part = dynamic_cast<CSimpleModelPart*>(model.part(i));
        ASSERT_NE(part, nullptr);
        // Part 0 gets all four corners and part 1 gets corners 1 to 3, the same quad and triangle
        // as the single-part tests use.
        part->model.addFace(4 - i, quad + i);
        std::snprintf(part->model.material.texture.name, sizeof part->model.material.texture.name, "%s.RAW", names[i]);
        model.setPartName(i, names[i]);
    }
    DesignerPolygon old;  // emptied first
    old.vertexCount = 3;
    old.vertexIndex[1] = 1;
    old.vertexIndex[2] = 2;
    // The vertex count is raised by hand because registering a polygon refuses corner indexes at
    // or past it. This leftover triangle would make the totals below 4 polygons and 10 vertices if
    // toDesigner did not empty the designer first.
    designerModel.vertexCount = 3;
    ASSERT_TRUE(registerDesignerPolygon(old));
    model.toDesigner();
    EXPECT_TRUE(designerModel.gouraud);
    EXPECT_EQ(designerModel.partCount, 2);
    EXPECT_STREQ(designerPartName(1), "FIN");
    EXPECT_EQ(designerModel.polygonCount, 3);  // two triangles of the quad, one of the triangle
    EXPECT_EQ(designerModel.polygons[2].part, 1);
    EXPECT_EQ(designerModel.vertexCount, 7);

    C3DModel back;
    // Rebuilds one model part for each designer part. The quad comes back as its two triangles,
    // not as one four-cornered face, while names and textures survive the round trip.
    back.fromDesigner();
    ASSERT_EQ(back.partCount(), 2);
    EXPECT_STREQ(back.partName(0), "HULL");
    EXPECT_EQ(back.part(0)->faceCount(), 2);
    EXPECT_EQ(back.part(1)->faceCount(), 1);
    EXPECT_EQ(back.part(1)->textureName(), "FIN.RAW");
}

TEST_F(ShapeToolsFixture, DesignerTablesRefuseWhatTheyCannotHold) {
    const float p[3] = {1, 2, 3}, n[3] = {0, 1, 0};
    EXPECT_FALSE(tools.setDesignerVertex(kDesignerMaxVertices, p, n));
    EXPECT_FALSE(tools.setDesignerVertex(-1, p, n));
    EXPECT_TRUE(tools.setDesignerVertex(0, p, n));
    // With one vertex in the table only index 0 is valid, so a corner index of 1 is the smallest
    // that must be refused.
    designerModel.vertexCount = 1;
    DesignerPolygon outside;
    outside.vertexCount = 3;
    outside.vertexIndex[2] = 1;
    EXPECT_FALSE(registerDesignerPolygon(outside));
    // The bad index is put right first, so the next refusal can only come from the corner count.
    outside.vertexIndex[2] = 0;
    outside.vertexCount = kDesignerMaxCorners + 1;  // more corners than a polygon holds
    EXPECT_FALSE(registerDesignerPolygon(outside));
    EXPECT_EQ(designerModel.polygonCount, 0);
    SDesignerPolygonView view;
    EXPECT_FALSE(tools.designerPolygon(0, view));
    EXPECT_FALSE(setDesignerPartName(kDesignerMaxParts, "one too many"));
    // Naming part 2 raises the part count to 3 and leaves parts 0 and 1 with empty names. The long
    // name is cut to 31 characters, not refused, and asking for part 7, past the count, gives an
    // empty name.
    EXPECT_TRUE(setDesignerPartName(2, "a part name longer than thirty-one characters"));
    EXPECT_EQ(designerModel.partCount, 3);
    EXPECT_EQ(std::strlen(designerPartName(2)), 31u);
    EXPECT_STREQ(designerPartName(0), "");
    EXPECT_STREQ(designerPartName(7), "");
}

TEST_F(ShapeToolsFixture, TheMaterialDialogIsCancelledAtOnce) {
    SMaterial material;
    // The dialog runs its own loop and ends on the fixture's Esc; the material must keep the
    // values it was constructed with.
    material.edit("wing");
    EXPECT_EQ(material.diffuse, 1.0f);
    EXPECT_EQ(material.transparent, 0);
}

// Whether any white pixel lies in rows top .. bottom - 1 of the presented frame.
bool whiteBetween(const edtesting::CScriptScreen& screen, int top, int bottom) {
    // Scans only the leftmost 320 pixels of each row, which is enough for text drawn from the left
    // edge.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 320; ++x)
            if (screen.rgb(x, y) == 0xFFFFFF) return true;
    return false;
}

TEST_F(ShapeToolsFixture, TheEditorMenuDrawsItsLinesAndAnswersTheTypedKeyUpperCased) {
    bool firstLine = false, belowLines = false;
    // Replaces the fixture's Esc callback. The findings are gathered over the presented frames,
    // and the key is typed only from pass 2 on, so the menu is drawn before it can be answered.
    screen.onPresent = [&](int pass) {
        firstLine = firstLine || whiteBetween(screen, 0, 9);
        belowLines = belowLines || whiteBetween(screen, 100, 480);
        if (pass >= 2) type("c");
    };
    EXPECT_EQ(tools.menuKey({"Simple model editor", "1. Load model"}), 'C');
    EXPECT_TRUE(firstLine);
    EXPECT_FALSE(belowLines);
    // With no key typed at all, the quit request alone must end the menu's loop.
    screen.onPresent = [](int) { quitRequested = 1; };
    EXPECT_EQ(tools.menuKey({"Simple model editor"}), 27) << "quitting answers Esc";
}

TEST_F(ShapeToolsFixture, TheTextScreenKeepsItsLinesAtTheirRowsUntilAKey) {
    EXPECT_EQ(tools.textScreenHeight(), 480);
    tools.clearTextScreen();
    tools.showTextLine(22, "Found model : tree");
    bool atRow = false, above = false;
    screen.onPresent = [&](int pass) {
        // The row given to showTextLine is a pixel row, not a line number: text shown at 22 has
        // white pixels within rows 22 to 30 and none in rows 0 to 20.
        atRow = atRow || whiteBetween(screen, 22, 31);
        above = above || whiteBetween(screen, 0, 21);
        if (pass >= 1) type("q");
    };
    // The key comes back as typed, in lower case here, unlike menuKey, which answers 'C' for a
    // typed c.
    EXPECT_EQ(tools.waitForAnyKey(), 'q');
    EXPECT_TRUE(atRow);
    EXPECT_FALSE(above);
    EXPECT_FALSE(isKeyWaiting()) << "the keyboard is flushed";
}

}  // namespace
