/*
 * Writes small S3D text files into a temporary folder, imports them into a CEdMesh and checks what
 * the mesh, the reason buffer and the tools' windows hold afterwards. The text comes from
 * SS3DText, whose defaults make up a model that imports, so a test changes just the sections it is
 * about. S3DImport carries the folder, the tools and the mesh through a test, and its import()
 * writes the text and reads it back by the same relative path. The last test needs none of this
 * and calls the field readers directly.
 */
#include "core/models/s3dfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/models/edmesh.h"
#include "core/models/testing/fake_model_tools.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// The tools' warning boxes and progress windows, kept.
struct S3DTools : FakeModelTools {
    std::vector<std::string> warnings;
    std::vector<std::string> progress;
    // Windows opened less windows closed: 0 after an import means that a read that failed halfway
    // has closed its window too.
    int openWindows = 0;
    void showWarning(const char* text) override { warnings.emplace_back(text); }
    // The titles keep the order in which they were opened, so a test can check the stages as well
    // as their texts.
    void openProgress(const char* title) override {
        progress.emplace_back(title);
        ++openWindows;
    }
    void closeProgress() override { --openWindows; }
};

// A two-part, two-texture S3D text model, section by section.
struct SS3DText {
    std::string version = "103";
    // Textures, triangles, vertices, parts and frames, then the counts for the origins and lights
    // sections. The reader goes by these counts and not by the heading lines, so a test that makes
    // a section longer or shorter changes them too.
    std::string counts = "2,2,4,2,1,0,0";
    // The third integer is the part's first triangle: "wing" starts at triangle 1. One line has a
    // blank before its quote and the other has none, and both must be read.
    std::string parts = "0,0,0,1, \"body\"\n0,0,1,1,\"wing\"\n";
    std::string textures = "art\\skin.raw\nart\\glass.raw\n";
    // A texture number, then vertex, u and v for each of the three corners.
    std::string triangles = "0,0,0,0,1,256,0,2,256,256\n-1,1,0,0, 2,128,128, 3,0,256\n";
    std::string vertices = "0,0,0\n1,0,0\n1,1,0\n0,1.5,-2\n";
    // With the last two counts at 0 the headings stand alone here.
    std::string skipped = "// origins\n// lights\n";
    // The number in the header counts the lines that follow it: here one parent for each of the
    // two parts.
    std::string extensions = "partTree 2\n-7\n0\n";

    // Joins the sections in the order the import reads them. Version and counts get their line
    // ends here; the other sections bring their own, so a replacement that lacks the last one
    // would run into the next heading.
    std::string text() const {
        return "// zylvane\n" + version + "\n// counts\n" + counts + "\n// parts\n" + parts + "// textures\n" + textures +
               "// triangles\n" + triangles + "// vertices\n" + vertices + skipped + extensions;
    }
};

struct S3DImport : ::testing::Test {
    TempFolder folder;
    // Built from the folder's path, so it must be declared after folder; being destroyed in
    // reverse order, it is also gone before the folder is.
    ScopedCurrentFolder here{folder.path()};
    S3DTools tools;
    CEdMesh mesh;
    // Handing this buffer to importS3D makes a fault come back as text and a false result; without
    // it the same fault is fatal.
    char reason[256] = {};

    // Repeated calls in one test use the same file name and the same mesh, so the text written
    // last is the one that is read.
    bool import(const SS3DText& file) {
        folder.write("models/test.s3d", file.text());
        return mesh.importS3D("models\\test.s3d", reason);
    }
};

TEST_F(S3DImport, ReadsPartsTexturesTrianglesVerticesAndTheTree) {
    ASSERT_TRUE(import({})) << reason;
    EXPECT_STREQ(mesh.name, "models\\test.s3d");
    ASSERT_EQ(mesh.partCount(), 2);
    EXPECT_STREQ(mesh.part(0).name, "body");
    EXPECT_STREQ(mesh.part(1).name, "wing");
    // A negative parent is brought to -1, the mark of a part without one.
    EXPECT_EQ(mesh.part(0).parent, -1);  // -7
    EXPECT_EQ(mesh.part(1).parent, 0);
    ASSERT_EQ(mesh.materialCount(), 2);
    EXPECT_STREQ(mesh.material(1).texture, "art\\glass.raw");
    ASSERT_EQ(mesh.faceCount(), 2);
    // Triangle 1 starts the second part; texture -1 becomes material 0; u and v in 256ths.
    EXPECT_EQ(mesh.face(0).part, 0);
    EXPECT_EQ(mesh.face(1).part, 1);
    EXPECT_EQ(mesh.face(1).material, 0);
    EXPECT_EQ(mesh.face(1).vertex[2], 3);
    // Corner 1 of triangle 0 has u 256, and 256 / 256 = 1; corner 1 of triangle 1 has v 128, which
    // gives 0.5.
    EXPECT_FLOAT_EQ(mesh.face(0).u[1], 1.0f);
    EXPECT_FLOAT_EQ(mesh.face(1).v[1], 0.5f);
    EXPECT_FLOAT_EQ(mesh.face(1).v[2], 1.0f);
    ASSERT_EQ(mesh.vertexCount(), 4);
    EXPECT_DOUBLE_EQ(mesh.vertex(3).position.y, 1.5);
    EXPECT_DOUBLE_EQ(mesh.vertex(3).position.z, -2.0);
    // With a single frame the title leaves the frame count out; the next test has the longer form.
    EXPECT_EQ(tools.progress, (std::vector<std::string>{"Reading 2 triangles...", "Reading 4 vertices..."}));
    EXPECT_EQ(tools.openWindows, 0);
}

TEST_F(S3DImport, ReadsEveryFrameAndNoTexturesGiveOneEmptyMaterial) {
    SS3DText file;
    // No textures, two frames, one origin and one light. Two frames of four vertices need eight
    // vertex lines, which is why four more are appended below.
    file.counts = "0,2,4,2,2,1,1";
    file.textures.clear();
    file.triangles = "0,0,0,0,1,0,0,2,0,0\n0,1,0,0,2,0,0,3,0,0\n";
    file.vertices += "5,0,0\n6,0,0\n7,0,0\n8,0,0\n";
    // One origin takes one line and one light takes five; a wrong number skipped would leave the
    // reader off the first extension header.
    file.skipped = "// origins\n1\n// lights\n1\n2\n3\n4\n5\n";
    // The first block has just the five head lines, as there are no textures to describe. The
    // unknown block must be passed over by its line count.
    file.extensions = "MATPROP2 5\n1\n2\n3\n4\n5\nsomethingElse 2\n9\n9\n\npartTree 2\n0\n0\n";
    ASSERT_TRUE(import(file)) << reason;
    ASSERT_EQ(mesh.materialCount(), 1);
    EXPECT_STREQ(mesh.material(0).texture, "");
    ASSERT_EQ(mesh.frameCount(), 2);
    // Vertex 3 of frame 1 is the eighth vertex line, "8,0,0".
    EXPECT_DOUBLE_EQ(mesh.vertex(3, 1).position.x, 8.0);
    EXPECT_EQ(tools.progress.back(), "Reading 4 vertices, 2 frames...");
    // The empty line ended the extensions before the tree that would have failed.
    EXPECT_EQ(mesh.part(1).parent, -1);
}

TEST_F(S3DImport, MaterialExtensionsKeepHeightMapsAndGroundTypes) {
    SS3DText file;
    // Fifteen lines are five head lines and five for each of two materials: diffuse, specular with
    // power, height map, detail texture and UV transform. In MatPropX a tag count comes before
    // each material's tags, so 2 + two tags + 1 + one tag make its five lines; blanks around key
    // and value are dropped and the unknown key is ignored.
    file.extensions =
        "matProp2 15\nh\nh\nh\nh\nh\n"
        "1,1,1\n0.5,0.5,0.5,8\n\"art\\skin_h.raw\"\n\"\"\n1,0,0,1,0,0\n"
        "1,1,1\n0.5,0.5,0.5,8\n\"\"\n\"detail.raw\"\n1,0,0,1,0,0\n"
        "MatPropX 5\n2\n  groundType :  \"grass\"  \nother: x\n1\nheightMap:glass_h.raw\n"
        "partUserTextList 3\n1\nlight red\n0\n";
    ASSERT_TRUE(import(file)) << reason;
    EXPECT_STREQ(mesh.material(0).heightMap, "art\\skin_h.raw");
    EXPECT_STREQ(mesh.material(0).groundType, "grass");
    // matProp2 gave this material an empty height map; the tag in the later extension fills it in.
    EXPECT_STREQ(mesh.material(1).heightMap, "glass_h.raw");
    EXPECT_EQ(mesh.part(0).userText, std::vector<std::string>{"light red"});
    EXPECT_TRUE(mesh.part(1).userText.empty());
    EXPECT_TRUE(tools.warnings.empty());
}

TEST_F(S3DImport, ABadDetailTextureEndsTheExtensionsWithAWarningOnly) {
    SS3DText file;
    // The detail texture of material 0 stands without quotes, which is the one fault here that
    // does not fail the import.
    file.extensions =
        "matProp2 15\nh\nh\nh\nh\nh\n"
        "1,1,1\n0.5,0.5,0.5,8\n\"skin_h.raw\"\ndetail.raw\n1,0,0,1,0,0\n"
        "partTree 2\n1\n1\n";
    ASSERT_TRUE(import(file)) << reason;
    // Read before the bad line, so it is kept.
    EXPECT_STREQ(mesh.material(0).heightMap, "skin_h.raw");
    EXPECT_EQ(tools.warnings,
              std::vector<std::string>{"S3D was produced with a buggy exporter.  Ignoring S3D extensions."});
    // The tree that follows would make part 1 its own parent and fail the import; success and -1
    // show that it was not read.
    EXPECT_EQ(mesh.part(1).parent, -1);
}

struct SFault {
    const char* what;
    std::function<void(SS3DText&)> change;
    // Compared as a whole, so the wording and the numbers in a message are part of the test.
    const char* reason;
};

TEST_F(S3DImport, FaultsLeaveTheMeshEmptyWithTheirReason) {
    // A key of 256 characters is refused, and the message leaves the key out.
    const std::string longKey(256, 'k');
    // Each entry spoils one thing in the default text. "textures short" claims 40 textures: the
    // reader takes headings, triangles, vertices and the tree as texture names, 15 lines numbered
    // 0 to 14, and the text ends at texture 15. "frames of nothing" has 0 vertices, so the product
    // of vertices and frames is 0 and the frame count must be refused by itself.
    const SFault faults[] = {
        {"version", [](SS3DText& f) { f.version = "102"; }, "File is version 102, must be version 103"},
        {"no version", [](SS3DText& f) { f.version = "x"; }, "Error reading version number"},
        {"short header", [](SS3DText& f) { f.counts = "2,2,4"; }, "Corrupt reading S3D header"},
        {"no parts", [](SS3DText& f) { f.counts = "2,2,4,0,1,0,0"; }, "Corrupt reading S3D header"},
        {"no frames", [](SS3DText& f) { f.counts = "2,2,4,2,0,0,0"; }, "Corrupt reading S3D header"},
        {"negative vertices", [](SS3DText& f) { f.counts = "2,2,-4,2,1,0,0"; }, "Corrupt reading S3D header"},
        {"huge triangles", [](SS3DText& f) { f.counts = "2,2000000000,4,2,1,0,0"; }, "Corrupt reading S3D header"},
        {"huge frames", [](SS3DText& f) { f.counts = "2,2,4,2,99999999,0,0"; }, "Corrupt reading S3D header"},
        {"frames of nothing", [](SS3DText& f) { f.counts = "2,2,0,2,99999999,0,0"; }, "Corrupt reading S3D header"},
        {"empty name", [](SS3DText& f) { f.parts = "0,0,0,1,\"\"\n0,0,1,1,\"wing\"\n"; }, "Corrupt reading part 0 of 2"},
        {"textures short", [](SS3DText& f) { f.counts = "40,2,4,2,1,0,0"; }, "Corrupt reading texture 15 of 40"},
        {"short triangle", [](SS3DText& f) { f.triangles = "0,0,0,0,1,256,0,2,256,256\n0,1,0,0,2,0,0,3,0\n"; },
         "Corrupt reading triangle 1 of 2"},
        {"short vertex", [](SS3DText& f) { f.vertices = "0,0,0\n1,0\n1,1,0\n0,1,0\n"; },
         "Corrupt reading frame 0, vertex 1"},
        {"texture T", [](SS3DText& f) { f.triangles = "2,0,0,0,1,0,0,2,0,0\n0,1,0,0,2,0,0,3,0,0\n"; },
         "Face 0 has invalid material 2 (material count is 2)"},
        {"vertex V", [](SS3DText& f) { f.triangles = "0,0,0,0,4,0,0,2,0,0\n0,1,0,0,2,0,0,3,0,0\n"; },
         "Face 0 vertex 1 has invalid vertex 4 (vertex count is 4)"},
        {"extension header", [](SS3DText& f) { f.extensions = "partTree\n"; },
         "Corrupt at extension header 1: 'partTree'"},
        {"tree lines", [](SS3DText& f) { f.extensions = "partTree 3\n-1\n0\n0\n"; },
         "partTree extension has 3 lines, I was expecting 2"},
        {"tree value", [](SS3DText& f) { f.extensions = "partTree 2\n-1\nx\n"; }, "Error parsing partTree part 1"},
        {"self parent", [](SS3DText& f) { f.extensions = "partTree 2\n-1\n1\n"; },
         "Invalid parent 1 for part 1 ('wing').  partCount=2"},
        {"parent P", [](SS3DText& f) { f.extensions = "partTree 2\n2\n0\n"; },
         "Invalid parent 2 for part 0 ('body').  partCount=2"},
        {"matProp2 lines", [](SS3DText& f) { f.extensions = "matProp2 5\n"; },
         "matProp2 extension has 5 lines, I was expecting 15"},
        {"diffuse", [](SS3DText& f) { f.extensions = "matProp2 15\nh\nh\nh\nh\nh\n1,1\n"; },
         "Error parsing matProp2 material 0 diffuse color"},
        {"specular", [](SS3DText& f) { f.extensions = "matProp2 15\nh\nh\nh\nh\nh\n1,1,1\n1,1,1\n"; },
         "Error parsing matProp2 material 0 specular color and power"},
        {"height map", [](SS3DText& f) { f.extensions = "matProp2 15\nh\nh\nh\nh\nh\n1,1,1\n1,1,1,1\n\"open\n"; },
         "Error parsing matProp2 material 0 height map"},
        {"uv transform",
         [](SS3DText& f) { f.extensions = "matProp2 15\nh\nh\nh\nh\nh\n1,1,1\n1,1,1,1\n\"\"\n\"\"\n1,0,0\n"; },
         "Error parsing matProp2 material 0 detail UV transform"},
        {"matPropX header", [](SS3DText& f) { f.extensions = "matPropX 2\n-1\n"; },
         "Error paring matPropX material 0 header"},
        {"matPropX runs out", [](SS3DText& f) { f.extensions = "matPropX 2\n0\n3\n"; },
         "MatPropX line count mismatch detected at material 1"},
        {"matPropX no key", [](SS3DText& f) { f.extensions = "matPropX 3\n1\n : x\n0\n"; },
         "Error paring matPropX material 0 tag 0"},
        {"matPropX no value", [](SS3DText& f) { f.extensions = "matPropX 3\n1\nheightMap:  \n0\n"; },
         "Error paring matPropX material 0 tag 0 'heightMap'"},
        {"matPropX long key", [&](SS3DText& f) { f.extensions = "matPropX 3\n1\n" + longKey + ":x\n0\n"; },
         "Error paring matPropX material 0 tag 0"},
        {"matPropX left over", [](SS3DText& f) { f.extensions = "matPropX 4\n0\n0\nx\nx\n"; },
         "MatPropX line count mismatch"},
        {"text lines", [](SS3DText& f) { f.extensions = "partUserTextList 1\n0\n"; },
         "partUserTextList extension has 1 lines, must be at least 2 (1 for each part)"},
        {"text header", [](SS3DText& f) { f.extensions = "partUserTextList 2\n0\nmany\n"; },
         "partUserTextList line count header for part 1 is invalid: 'many'"},
        {"text too many", [](SS3DText& f) { f.extensions = "partUserTextList 3\n0\n5\nx\n"; },
         "partUserTextList for part 1 contains 5 lines, but only 1 are supposed to be left in the extension"},
        {"text cut short", [](SS3DText& f) { f.extensions = "partUserTextList 3\n2\n"; },
         "Error parsing partUserTextList part 0 line 0"},
        {"text left over", [](SS3DText& f) { f.extensions = "partUserTextList 4\n0\n0\nx\nx\n"; },
         "partUserTextList line count mismatch - 2 lines claimed in extension but not used by parts"},
    };
    for (const SFault& fault : faults) {
        // Starts from the default text again, so that one fault cannot carry over into the next.
        SS3DText file;
        fault.change(file);
        EXPECT_FALSE(import(file)) << fault.what;
        EXPECT_STREQ(reason, fault.reason) << fault.what;
        EXPECT_EQ(mesh.faceCount(), 0) << fault.what;
        EXPECT_EQ(mesh.partCount(), 0) << fault.what;
        // Covers the faults inside triangles and vertices, where a progress window is open when
        // the read stops.
        EXPECT_EQ(tools.openWindows, 0) << fault.what;
    }
    EXPECT_FALSE(mesh.importS3D("models\\none.s3d", reason));
    EXPECT_STREQ(reason, "Can't open file");
}

TEST_F(S3DImport, WithoutAReasonBufferAFaultIsFatal) {
    SS3DText file;
    file.version = "7";
    // The block makes its folder and file itself. The stream is a temporary, closed at the end of
    // its statement, so the text is on disk before the import opens it.
    EXPECT_FATAL(
        {
            std::filesystem::create_directories("models");
            std::ofstream("models/bad.s3d") << file.text();
            mesh.importS3D("models\\bad.s3d");
        },
        "Can't import models\\bad.s3d:\nFile is version 7, must be version 103");
}

TEST(S3DFields, ReadAsFormattedInputReadsThem) {
    int ints[4] = {};
    float floats[4] = {};
    EXPECT_EQ(scanS3DFields("1, -2,3.5", "d,d,f", ints, floats), 3);
    EXPECT_EQ(ints[1], -2);
    // Integers and floats are counted apart, so the third field lands in floats[0].
    EXPECT_FLOAT_EQ(floats[0], 3.5f);
    EXPECT_EQ(scanS3DFields("1 ,2", "d,d", ints, floats), 1);  // a blank before the comma stops it
    EXPECT_EQ(scanS3DFields("4,", "d,d", ints, floats), 1);
    // A number too large for an int still counts as read and is held at the largest int.
    EXPECT_EQ(scanS3DFields("99999999999", "d", ints, floats), 1);
    EXPECT_EQ(ints[0], 2147483647);
    std::string name;
    EXPECT_TRUE(scanS3DPartLine("1,2,3,4, \"Canopy_GlassE\"", true, ints, name));
    EXPECT_EQ(name, "Canopy_GlassE");
    EXPECT_EQ(ints[3], 4);
    // The same kind of line as above, refused just because the blank before the quote is not
    // allowed here.
    EXPECT_FALSE(scanS3DPartLine("1,2,3,4, \"x\"", false, ints, name));
    int count = 0;
    EXPECT_TRUE(scanS3DExtensionHeader("posOrientList  62", name, count));
    EXPECT_EQ(name, "posOrientList");
    EXPECT_EQ(count, 62);
    EXPECT_TRUE(sameS3DName("PARTTREE", "partTree"));
}

}  // namespace
