/*
 * Checks how a CArticModel tree enters and leaves storage: tagged text bodies, .arm files, .s3d
 * imports, and keyframe imports with their mesh file. A test feeds a small literal text to a
 * reader, inspects the tree it builds, and compares fatal reports word for word through
 * fatalMessage(), which yields an empty string when nothing was reported. The purpose string given
 * to a stream decides what is exchanged: fedf carries parts inside the stream, while levl makes
 * the reader load the geometry a node refers to. Tests on files write and read names under models/
 * in a scratch folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/testing/artic_testing.h"
#include "core/models/testing/model_testing.h"
#include "support/tag.h"

namespace articfile_test {

using namespace artictesting;

// Pi rounded to float and widened again, about 3.14159274. The reader turns angle units into
// radians with this value, so the exact comparisons below would fail with pi in double precision.
constexpr double kSinglePi = static_cast<double>(3.14159265358979f);

// Returns the body alone, without the bgno and endo lines a reader needs around it. The length
// comes from tell(), since the text fills just part of the 65536-byte buffer.
std::string bodyOf(CArticModel& model, const char* purpose) {
    CMemoryStream out(1u << 16, purpose, 0, CStream::kTextMode);
    model.writeBody(out);
    return std::string(out.getData(), out.tell());
}

// Positions are stored in units of 1/256 and angles in units of pi/32768, both rounded to whole
// numbers: -2.5 becomes -640, and 0.25 rad is 2607.6 units, written as 2608. Whether a block is
// written depends on the value before rounding: 0.001 gives 0.256, which rounds to 0, yet the cntr
// block is there.
TEST(ArticFile, OnlyAPlacedNodeWritesItsPlacement) {
    struct Case {
        SVector position, angles;
        bool centre, angle;
        const char* written;
    } const cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, false, ""},
        {{0.001, 0, 0}, {0, 0, 0}, true, false, "<cntr>\n0\n0\n0\n"},
        {{1, -2.5, 0.5}, {0, 0, 0}, true, false, "<cntr>\n256\n-640\n128\n"},
        // Written first, third, second.
        {{0, 0, 0}, {kSinglePi / 2, 0.25, -0.5}, false, true, "<angl>\n16384\n-5215\n2608\n"},
    };
    for (const Case& c : cases) {
        CArticModel node;
        node.setPartName("flap");
        node.setBasePlacement(c.angles, c.position);
        const std::string body = bodyOf(node, "levl");
        EXPECT_EQ(body.find("<cntr>") != std::string::npos, c.centre) << body;
        EXPECT_EQ(body.find("<angl>") != std::string::npos, c.angle) << body;
        // An empty string is found in any text, so the case without a placement has nothing to
        // search for.
        if (*c.written) {
            EXPECT_NE(body.find(c.written), std::string::npos) << body;
        }
        CArticModel back;
        readText(back, "<bgno>\n" + body + "<endo>\n", "levl");
        // The position comes back on the 1/256 grid: 0.001 returns as 0, while the other positions
        // used here are exact multiples.
        EXPECT_EQ(back.basePosition().x, std::round(c.position.x * 256.0) / 256.0);
        // One angle unit is about 0.000096 rad. Rounding costs at most half of that, which stays
        // inside the tolerance.
        EXPECT_NEAR(back.baseOrientation().y, c.angles.y, 1e-4);
        EXPECT_NEAR(back.baseOrientation().z, c.angles.z, 1e-4);
    }
    CArticModel quiet;
    EXPECT_EQ(bodyOf(quiet, "sveh"), "");  // only model files and the editor's stream
}

TEST(ArticFile, AnglesReadBackFirstThirdSecondInSinglePrecisionPi) {
    CArticModel node;
    // The three numbers go to x, z and y in that order, so the last one, -32768, lands in y as
    // minus half a turn.
    readText(node, "<bgno>\n<angl>\n16384\n0\n-32768\n<endo>\n", "levl");
    EXPECT_EQ(node.baseOrientation().x, kSinglePi / 2);
    EXPECT_EQ(node.baseOrientation().y, -kSinglePi);
    EXPECT_EQ(node.baseOrientation().z, 0.0);
    // The node transform follows the angles once the read ends.
    SVector angles, position;
    // The inverse is decomposed because the node transform takes parent coordinates into the node,
    // while a placement says where the node stands in its parent.
    node.nodeTransform().decomposeInverse(angles, position);
    EXPECT_NEAR(angles.x, kSinglePi / 2, 1e-6);
}

TEST(ArticFile, AGeometryReferenceLoadsOutsideTheEditorStream) {
    ScopedModelRegistry registry;
    // Without the cast the lambda would return a TestModel pointer instead of the base type.
    registry.add(category::modl, makeTag("3dmd"), [] { return static_cast<CStreamableObject*>(new TestModel); });
    const std::string text = "<bgno>\n<name>\nwheel\n<mdnm>\nwheel.BIN\n<endo>\n";
    CArticModel editor;
    readText(editor, text, "fedf");
    // Under fedf the reference stays a name and nothing is loaded. The same text under levl gives
    // a loaded model, and the upper-case extension is accepted.
    EXPECT_EQ(editor.loadedModel(), nullptr);
    EXPECT_STREQ(editor.fileName(), "wheel.BIN");
    CArticModel file;
    readText(file, text, "levl");
    ASSERT_NE(file.loadedModel(), nullptr);
    EXPECT_EQ(file.part(), nullptr);
    CArticModel none;
    // A name without an extension makes a node without geometry, whereas wheel.3ds below is
    // reported as unresolved.
    readText(none, "<bgno>\n<mdnm>\npivot\n<endo>\n", "levl");
    EXPECT_EQ(none.loadedModel(), nullptr);
    EXPECT_EQ(none.part(), nullptr);
    CArticModel wrong;
    EXPECT_EQ(fatalMessage([&] { readText(wrong, "<bgno>\n<mdnm>\nwheel.3ds\n<endo>\n", "levl"); }),
              "Could not resolve model reference wheel.3ds");
}

TEST(ArticFile, ChildrenPastTheLimitOfAParentAreRefused) {
    auto withChildren = [](int count) {
        std::string text = "<bgno>\n";
        for (int i = 0; i < count; ++i) text += "<chld>\n<bgno>\n<name>\nc" + std::to_string(i) + "\n<endo>\n";
        return text + "<endo>\n";
    };
    CArticModel full;
    // 44 children is the largest count that passes; the 45th below brings the report.
    EXPECT_EQ(fatalMessage([&] { readText(full, withChildren(44), "levl"); }), "");
    EXPECT_EQ(full.childCount(), 44);
    CArticModel over;
    EXPECT_EQ(fatalMessage([&] { readText(over, withChildren(45), "levl"); }), "Too many children per parent");
    // addChild() releases the child it refuses, so the first 44 stay and the count does not pass
    // the limit.
    EXPECT_EQ(over.childCount(), 44);
}

TEST(ArticFile, TreesNestedDeeperThanAnyDrawCanHoldAreRefused) {
    std::string text;
    // Forty nodes each open a child and one more sits innermost. That makes 41 levels, hence the
    // 41 closing lines.
    for (int i = 0; i < 40; ++i) text += "<bgno>\n<chld>\n";
    text += "<bgno>\n<name>\ndeep\n";
    for (int i = 0; i <= 40; ++i) text += "<endo>\n";
    CArticModel model;
    EXPECT_EQ(fatalMessage([&] { readText(model, text, "levl"); }), "Model tree deeper than 32 levels");
    CArticModel again;  // the reader's depth starts afresh
    EXPECT_EQ(fatalMessage([&] { readText(again, "<bgno>\n<chld>\n<bgno>\n<endo>\n<endo>\n", "levl"); }), "");
    EXPECT_EQ(again.childCount(), 1);
}

TEST(ArticFile, TheEditorStreamCarriesPartsAndAnArmFileRoundTrips) {
    SScratchFolder scratch;
    CArticModel root;
    root.setPartName("body");
    // setPart(), addChild() and addDamageRegion() hand ownership to the tree, so the test deletes
    // none of these pointers.
    auto* part = new CArticPart;
    unitSquare(*part);
    root.setPart(part);
    auto* mast = new CArticModel;
    mast->setPartName("mast");
    // Orientation comes first and position second: the mast is turned by 0.5 and stands at y = 10.
    mast->setBasePlacement(SVector(0, 0.5, 0), SVector(0, 10, 0));
    mast->setTransparent(1);
    root.addChild(mast);
    auto* region = new CDamageRegion;
    region->name = "pole";
    mast->addDamageRegion(region);

    const std::string editor = writeText(root, "fedf");
    EXPECT_NE(editor.find("<part>"), std::string::npos);
    CArticModel fromEditor;
    readText(fromEditor, editor, "fedf");
    ASSERT_NE(fromEditor.part(), nullptr);
    EXPECT_EQ(fromEditor.part()->faceCount(), 1);

    // Saving supplies the .arm extension when the name has none. The file holds no part, unlike
    // the editor stream above.
    saveArticulatedModel(root, "tower");
    const std::string file = scratch.read("models/tower.arm");
    EXPECT_EQ(file.find("<part>"), std::string::npos);
    EXPECT_NE(file.find("\r\n"), std::string::npos);  // text written the Windows way
    // The upper-case name finds the file that was saved in lower case.
    std::unique_ptr<CArticModel> back(loadArticulatedModel("TOWER.ARM"));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->partName(), "body");
    ASSERT_EQ(back->childCount(), 1);
    const CArticModel* mastBack = back->child(0);
    // Nodes are numbered from the root at 0, so its child has index 1 and parent index 0.
    EXPECT_EQ(mastBack->index(), 1);
    EXPECT_EQ(mastBack->parentIndex(), 0);
    EXPECT_EQ(mastBack->parent(), back.get());
    EXPECT_EQ(mastBack->transparent(), 1);
    // 10 is 2560 units of 1/256 and returns exactly, whereas 0.5 rad is stored as 5215 units and
    // needs a tolerance.
    EXPECT_EQ(mastBack->basePosition().y, 10.0);
    EXPECT_NEAR(mastBack->baseOrientation().y, 0.5, 1e-4);
    ASSERT_EQ(mastBack->getDamageRegionCount(), 1);
    EXPECT_STREQ(mastBack->getDamageRegion(0)->name.text(), "pole");

    EXPECT_EQ(fatalMessage([&] { saveArticulatedModel(root, "tower.bin"); }), "File should have .arm extension");
    // A site name gives a null model although no such file was written, while the missing gone.arm
    // below is reported.
    EXPECT_EQ(loadArticulatedModel("site1.arm"), nullptr);
    // Loading demands the extension that saving would have added.
    EXPECT_EQ(fatalMessage([&] { delete loadArticulatedModel("tower"); }), "Model file name needs extension");
    EXPECT_EQ(fatalMessage([&] { delete loadArticulatedModel("gone.arm"); }), "Could not open file .\\models\\gone.arm");
}

// Two parts: a body of one triangle and a flap under it, offset by its placement.
const char* const kS3D =
    "// s3d\n103\n// counts\n2,6,2,2,0,1,1\n// parts\n0,3,0,1,\"body\"\n3,3,1,1,\"flap\"\n// textures\n"
    "skin.tga\nXglass.bmp\n// triangles\n0,0,0.0,0.0,1,1.0,0.0,2,1.0,1.0\n1,3,0.5,0.5,4,0.0,0.0,5,0.0,1.0\n"
    "// vertices\n0,0,0\n1,0,0\n1,1,0\n5,0,0\n6,0,0\n6,1,0\n// skip\none line\n// skip five\n1\n2\n3\n4\n5\n"
    "Unknown 2\na\nb\npartTree 2\n-1\n0\nposOrientList 1\n0,0,0,0,0,0\n5,0,0,0,0,0\n";

TEST(ArticFile, AnS3DFileBuildsItsTreeAndPlacesItsParts) {
    SScratchFolder scratch;
    // The counts line announces 2 textures, 6 vertices, 2 triangles and 2 parts. A part row gives
    // first vertex, vertex count, first triangle and triangle count, so the flap owns vertices 3
    // to 5 and triangle 1.
    scratch.write("models/plane.s3d", kS3D);
    std::unique_ptr<CArticModel> root(importS3DModel("plane.s3d"));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->partName(), "body");
    ASSERT_EQ(root->childCount(), 1);
    const CArticModel* flap = root->child(0);
    EXPECT_STREQ(flap->partName(), "flap");
    // The short posOrientList still gives the flap its line: it stands 5 ft out, and its
    // vertices come into its own frame.
    EXPECT_EQ(flap->basePosition().x, 5.0);
    ASSERT_EQ(flap->part()->vertexCount(), 3);
    // The flap's second vertex stands at x = 6 in the file; less the part's offset of 5 that is 1.
    EXPECT_EQ(flap->part()->vertex(1).x, 1.0f);
    const CPartPolygon& glass = flap->part()->polygon(0);
    EXPECT_STREQ(glass.texture, "Xglass.raw");
    // The file's references 3, 4 and 5 become 0, 1 and 2, because a part counts from its own first
    // vertex.
    EXPECT_EQ(std::vector<int>(glass.refs, glass.refs + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(glass.u[0], 0.5f);
    EXPECT_STREQ(root->part()->polygon(0).texture, "skin.raw");
    clearImportTextures();
}

TEST(ArticFile, S3DFilesOfAnotherVersionOrCutShortAreRefused) {
    SScratchFolder scratch;
    // Each text is good up to the section its message names, so the reader gets that far before it
    // reports. The part row fails because its name lacks quotes, the texture list because two are
    // announced and one follows.
    struct Case {
        const char* text;
        const char* message;
    } const cases[] = {
        {"// s3d\n102\n", "Invalid .S3D version: 102, we can only handle file version of 103"},
        {"// s3d\nabc\n", "Input file is corrupt."},
        {"// s3d\n103\n// counts\n1,2,3\n", "Attempt to read counts failed.  File is corrupt"},
        {"// s3d\n103\n// counts\n0,0,0,1,0,0,0\n// parts\n0,3,0,1,body\n", "Corrupt firstVertex line"},
        {"// s3d\n103\n// counts\n2,0,0,0,0,0,0\n// parts\n// textures\na.tga\n", "Corrupt texture list"},
        {"// s3d\n103\n// counts\n0,3,1,1,0,0,0\n// parts\n0,3,0,1,\"b\"\n// textures\n// triangles\n0,0\n",
         "Corrupt triangle"},
        // Each part's mesh takes 1.5 MB: no more parts than a keyframe import's nodes.
        {"// s3d\n103\n// counts\n0,0,0,65,0,0,0\n", "Too many models!"},
        // Parents that name each other leave no root.
        {"// s3d\n103\n// counts\n0,0,0,2,0,0,0\n// parts\n0,0,0,0,\"a\"\n0,0,0,0,\"b\"\n//\n//\n//\n//\n//\n"
         "partTree 2\n1\n0\n",
         "Bad model tree"},
    };
    for (const Case& c : cases) {
        scratch.write("models/bad.s3d", c.text);
        EXPECT_EQ(fatalMessage([] { delete importS3DModel("bad.s3d"); }), c.message) << c.text;
    }
    EXPECT_EQ(fatalMessage([] { delete importS3DModel("none.s3d"); }), "Unable to open none.s3d");
}

// Two nodes: a fuselage and a rudder hinged at its pivot, both frames at the identity.
const char* const kKeyframe =
    "2\nbody -1\nrudder 0\n"
    "node body\n0 0 0\n3\n0 0 0 9 9\n1 0 0 9 9\n1 0 2 9 9\n1\n0 1 2 7\n"
    "node rudder\n1 2 0\n3\n0 0 0 9 9\n0 1 0 9 9\n0 1 1 9 9\n1\n0 1 2 7\n"
    "0\nframe\n1 0 0 0\n0 1 0 0\n0 0 1 0\nframe\n1 0 0 0\n0 1 0 0\n0 0 1 0\n";
// U 1.5 and V -1 fall outside 0 to 1 and exercise the clamping. The second object leaves out the
// Tri-mesh line and the edge flags of its face, and is still accepted.
const char* const kAsc =
    "Named object: \"body\"\nTri-mesh, Vertices: 3 Faces: 1\nMapped Vertex list:\n"
    "Vertex 0: X:0 Y:0 Z:0 U:0 V:0\nVertex 1: X:1 Y:0 Z:0 U:1.5 V:0\nVertex 2: X:1 Y:2 Z:0 U:0.5 V:-1\n"
    "Face list:\nFace 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\nMaterial:\"XWING\"\n"
    "Named object: \"rudder\"\nMapped Vertex list:\nVertex 0: X:0 Y:0 Z:0 U:0.25 V:0.75\n"
    "Vertex 1: X:0 Y:0 Z:1 U:0 V:0\nVertex 2: X:0 Y:1 Z:1 U:0 V:0\nFace list:\nFace 0: A:0 B:1 C:2\n"
    "Material: \"FIN\"\n";

TEST(ArticFile, AKeyframeImportSwapsAxesReversesFacesAndTakesTheMeshMaterials) {
    SScratchFolder scratch;
    scratch.write("models/plane.txt", kKeyframe);
    scratch.write("models/plane.asc", kAsc);
    std::unique_ptr<CArticModel> root(importKeyframeModel("plane.txt", "plane.asc"));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->fileName(), "body");
    ASSERT_EQ(root->childCount(), 1);
    const CArticPart* body = root->part();
    ASSERT_EQ(body->vertexCount(), 3);
    EXPECT_EQ(body->vertex(2).y, 2.0f);  // the file's third value
    EXPECT_EQ(body->vertex(2).z, 0.0f);
    const CPartPolygon& face = body->polygon(0);
    // Swapping two axes mirrors the mesh, so the corner order is reversed to keep the face turned
    // the same way: 0 1 2 becomes 2 1 0.
    EXPECT_EQ(std::vector<int>(face.refs, face.refs + 3), (std::vector<int>{2, 1, 0}));
    EXPECT_STREQ(face.texture, "XWING.RAW");
    EXPECT_STREQ(face.originalTexture, "XWING.RAW");
    EXPECT_EQ(face.transparent, 1);
    EXPECT_EQ(face.u[1], 0.999999f);  // vertex 1's U, held below 1
    EXPECT_EQ(face.v[0], 0.0f);       // vertex 2's V, held above 0
    const CArticModel* rudder = root->child(0);
    EXPECT_EQ(rudder->part()->polygon(0).transparent, 0);
    EXPECT_STREQ(rudder->part()->polygon(0).texture, "FIN.RAW");
    // After the reversal the file's first corner comes last, so u[2] belongs to vertex 0.
    EXPECT_EQ(rudder->part()->polygon(0).u[2], 0.25f);
    // The pivot (1, 0, 2) ft in 1/256 units moves the rudder's frame there; its mesh follows.
    EXPECT_EQ(rudder->basePosition().x, 256.0);
    EXPECT_EQ(rudder->basePosition().z, 512.0);
    // The vertex at the origin reads -256 in the moved frame, and 256 - 256 leaves it where it was
    // in the model.
    EXPECT_EQ(rudder->part()->vertex(0).x, -256.0f);

    // One node more than the 64 an import accepts, with each row well formed, so the count alone
    // is refused.
    std::string many = "65\n";
    for (int i = 0; i < 65; ++i) many += "n -1\n";
    scratch.write("models/many.txt", many);
    EXPECT_EQ(fatalMessage([] { delete importKeyframeModel("many.txt", "plane.asc"); }), "Too many models!");
    EXPECT_EQ(fatalMessage([] { delete importKeyframeModel("gone.txt", "plane.asc"); }),
              "Unable to open keyframe.txt");
    // This mesh file ends right after the vertex heading, so the search for the first X: runs out
    // of text.
    scratch.write("models/short.asc", "Named object: \"body\"\nMapped Vertex list:\n");
    EXPECT_EQ(fatalMessage([] { delete importKeyframeModel("plane.txt", "short.asc"); }),
              "Hit end looking for modelial : X:");
}

TEST(ArticFile, ImportedNamesAreCutToTheirFields) {
    SScratchFolder scratch;
    const std::string longName(100, 'n');
    scratch.write("models/long.txt", "1\n" + longName + " -1\nnode\n0 0 0\n0\n0\n0\n");
    // The one node has no vertices and no faces, and the import succeeds although no none.asc was
    // written.
    std::unique_ptr<CArticModel> keyframed(importKeyframeModel("long.txt", "none.asc"));
    ASSERT_NE(keyframed, nullptr);
    // Two limits apply to the same text: the node keeps 32 characters of it and the part 15.
    EXPECT_EQ(std::string(keyframed->fileName()), longName.substr(0, 32));
    EXPECT_EQ(std::string(keyframed->part()->name()), longName.substr(0, 15));
    scratch.write("models/long.s3d", "//\n103\n//\n0,0,0,1,0,0,0\n//\n0,0,0,0,\"" + longName + "\"\n");
    std::unique_ptr<CArticModel> s3d(importS3DModel("long.s3d"));
    ASSERT_NE(s3d, nullptr);
    EXPECT_EQ(std::string(s3d->partName()), longName.substr(0, 32));
    EXPECT_EQ(std::string(s3d->part()->name()), longName.substr(0, 15));
}

}  // namespace articfile_test
