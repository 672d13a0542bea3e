/*
 * Drives the designer's file readers and writers with small hand-written files and checks the
 * global designerModel or the bytes that come back. The fixture's helpers write a text under a
 * relative path, read it back, or push it through the .MDL reader. Round trips go text to model to
 * text, so a change in field order, number format or line ending shows as a text difference. The
 * refusal tests compare whole messages, so wording and limits are part of what is checked. Tests
 * that reach a prompt or an error box must supply the keys beforehand, since nobody is there to
 * press them.
 */
#include "shape/designerfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/models/modelworld.h"
#include "shape/displaylist.h"
#include "shape/shapetools.h"
#include "shape/testing/designer_script.h"

namespace {

// Paths are relative, so files land in whatever folder the test runs in. The constructor makes
// "models" up front because load() and the save calls open files there directly.
struct DesignerFiles : designertesting::DesignerFixture {
    DesignerFiles() { std::filesystem::create_directories("models"); }
    static void write(const std::string& path, const std::string& text) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be reopened at once. Binary mode keeps "\n" and "\r\n" exactly as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads the text as a .MDL model; the message when it is refused.
    static std::string load(const std::string& text) {
        // The text goes through a real file because the reader takes an open stream. The name
        // passed on is "T.MDL", which is why the expected messages and the model name show that
        // and not the path.
        write("models/t.mdl", text);
        std::FILE* f = std::fopen("models/t.mdl", "rb");
        std::string error;
        const bool read = readDesignerModelText(f, "T.MDL", error);
        std::fclose(f);
        // An empty result means the model was accepted, so callers compare with "" and a failed
        // check prints the reader's own message.
        return read ? "" : error;
    }
};

// Three vertices, one flat triangle of the letter x, one part, one colour.
const char* const kTriangle =
    "3\n0.000000,0.000000,0.000000\n1.000000,0.000000,0.000000\n0.000000,1.000000,0.000000\n"
    "1\n1,3,x\n0,0.000000,0.000000\n1,0.000000,0.000000\n2,0.000000,0.000000\n1\nWING\n0\n7\n";

TEST_F(DesignerFiles, AFlatTriangleRoundTripsLineForLine) {
    ASSERT_EQ(load(kTriangle), "");
    const DesignerPolygon& p = designerModel.polygons[0];
    EXPECT_EQ(p.kind, 1);
    EXPECT_EQ(p.vertexCount, 3);
    EXPECT_STREQ(p.textureName, "");
    // The 7 is the last line of the text, after the part count, the part name WING and the
    // polygon's part index 0.
    EXPECT_EQ(p.colour2, 7);
    EXPECT_STREQ(designerModel.modelName, "T.MDL");
    ASSERT_TRUE(saveDesignerModel("back.mdl"));
    std::string expected = kTriangle;
    // The source text ends its lines with "\n" and the writer with "\r\n". Inserting "\r" pushes
    // the newline to at + 1, so the step of two lands behind it; a step of one would find the same
    // newline again without end. In "3\n0" the newline at 1 moves to 2 and the search resumes at
    // 3.
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.insert(at, "\r");
    EXPECT_EQ(read("models/back.mdl"), expected);
}

TEST_F(DesignerFiles, FieldsAndCornersAreReadAsTheFormatSays) {
    // A source name without a texture name is written with an empty field, which vanishes.
    vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    designerModel.polygons[0] = polygon({0, 1, 2}, 2);
    setDesignerName(designerModel.polygons[0].sourceTextureName, "old.raw");
    // One value above and one below the texture range; after saving and loading, 300 comes back
    // just under 256 and -2 as 0.
    designerModel.polygons[0].u[0] = 300;
    designerModel.polygons[0].u[1] = -2;
    designerModel.polygonCount = 1;
    ASSERT_TRUE(saveDesignerModel("src.mdl"));
    EXPECT_NE(read("models/src.mdl").find("2,3,,old.raw\r\n"), std::string::npos);
    ASSERT_EQ(loadDesignerModel("src.mdl"), 1);
    const DesignerPolygon& p = designerModel.polygons[0];
    // The empty field between the two commas is lost on reading, so the source name moves up into
    // the texture name and the source name ends up empty.
    EXPECT_STREQ(p.textureName, "old.raw");
    EXPECT_STREQ(p.sourceTextureName, "");
    EXPECT_FLOAT_EQ(p.u[0], 255.99974f);
    EXPECT_EQ(p.u[1], 0);
    EXPECT_STREQ(designerModel.modelName, "SRC.MDL") << "the name is upper-cased";
    EXPECT_EQ(designerModel.partCount, 1) << "a model without parts gets one";
    EXPECT_STREQ(designerPartName(0), "BODY");
}

TEST_F(DesignerFiles, TheSeparatingPlaneTreeIsKeptAndWrittenDepthFirst) {
    // A tree line starts with the node's number and its kind; kind 0 is a leaf, and the third
    // number is its value.
    ASSERT_EQ(load(std::string(kTriangle) + "1,0,42\n"), "");
    ASSERT_TRUE(designerModel.tree);
    EXPECT_EQ(designerModel.tree->leaf, 42);
    ASSERT_TRUE(saveDesignerModel("leaf.mdl"));
    const std::string leaf = read("models/leaf.mdl");
    // The expected last line, "1,0,42" with its line ending, is exactly eight characters long.
    EXPECT_EQ(leaf.substr(leaf.size() - 8), "1,0,42\r\n");

    // Nodes are numbered so that the children of n are 2n and 2n + 1: node 1 has 2 and 3, node 3
    // has 6 and 7. The lines stand in depth-first order, left before right, so right->left is node
    // 6 with leaf value 7.
    const std::string tree = "1,3,1.000000,0.000000,0.000000,2.500000\n2,0,5\n3,4,0.000000,1.000000,0.000000,0.000000\n"
                             "6,0,7\n7,0,8\n";
    ASSERT_EQ(load(std::string(kTriangle) + tree), "");
    ASSERT_TRUE(designerModel.tree && designerModel.tree->right && designerModel.tree->right->left);
    EXPECT_EQ(designerModel.tree->kind, 3);
    EXPECT_FLOAT_EQ(designerModel.tree->plane[3], 2.5f);
    EXPECT_EQ(designerModel.tree->right->left->leaf, 7);
    ASSERT_TRUE(saveDesignerModel("tree.mdl"));
    std::string crlf = tree;
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
    const std::string written = read("models/tree.mdl");
    EXPECT_EQ(written.substr(written.size() - crlf.size()), crlf);
}

TEST_F(DesignerFiles, FilesThatDoNotFitTheTablesAreRefused) {
    std::string deep = kTriangle;
    // Forty inner nodes in a row, each the child of the one before, go past the limit of 31
    // levels.
    for (int i = 0; i < 40; ++i) deep += "1,1,0.0,0.0,0.0,0.0\n";
    // The oversized counts stand without the data they announce, so the reader must refuse on the
    // count itself and not after reading the entries. The index cases probe both ends: with one
    // vertex, 1 is the first index too high and -1 the first too low.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"30001\n", "Too many vertices in T.MDL (30001, max is 30000)"},
        {"0\n30001\n", "Too many polygons in T.MDL (30001, max is 30000)"},
        {"1\n0,0,0\n1\n1,17,x\n", "Too many corners in T.MDL (17, max is 16)"},
        {"1\n0,0,0\n1\n1,3,x\n0,0,0\n1,0,0\n0,0,0\n", "Bad vertex index in T.MDL (1)"},
        {"1\n0,0,0\n1\n1,3,x\n0,0,0\n-1,0,0\n0,0,0\n", "Bad vertex index in T.MDL (-1)"},
        {"0\n0\n501\n", "Too many parts in T.MDL (501, max is 500)"},
        {"1\n0,0,0\n1\n1,3,x\n0,0,0\n0,0,0\n0,0,0\n1\nA\n1\n", "Bad part index in T.MDL (1)"},
        {deep, "Tree too deep in T.MDL (max is 31 levels)"},
    };
    for (const auto& c : cases) EXPECT_EQ(load(c.text), c.message) << c.text.substr(0, 20);

    // Through the loader: the message in an error box, the model emptied.
    ASSERT_EQ(load(kTriangle), "");
    // The triangle loaded just before leaves a filled model, so the zero counts below prove that
    // the failed load emptied it.
    write("models/big.mdl", "30001\n");
    // Presses Enter whenever a screen is presented, which dismisses the error box. The handler
    // stays set for the two missing files further down.
    screen.onPresent = [](int) { pushKey(13); };
    EXPECT_EQ(loadDesignerModel("big.mdl"), 0);
    EXPECT_EQ(designerModel.vertexCount, 0);
    EXPECT_EQ(designerModel.polygonCount, 0);
    EXPECT_STREQ(designerModel.modelName, "");
    EXPECT_EQ(loadDesignerModel("missing.mdl"), 0);
    EXPECT_EQ(loadDesignerModel("missing.smf"), 0) << "reported, not fatal";
}

TEST_F(DesignerFiles, ASimpleModelGoesOutAndComesBackSmooth) {
    // The simple model reaches the designer's tables through the content tools.
    CShapeModelTools tools;
    // Hands out the shape tools as the world's model tools. It keeps a reference, so the tools
    // object is declared before it and outlives it.
    struct ToolsWorld : CModelWorld {
        explicit ToolsWorld(IModelTools& t) : shapeTools(t) {}
        IModelTools* tools() override { return &shapeTools; }
        IModelTools& shapeTools;
    } world{tools};
    CModelWorld* previous = setModelWorld(&world);
    vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    designerModel.polygons[0] = polygon({0, 2, 1}, 2, "skin.raw");
    designerModel.polygonCount = 1;
    setDesignerPartName(0, "BODY");
    designerModel.gouraud = 1;
    computeVertexNormals();
    // The file name with Enter and the key after it are queued before the menu call, which
    // consumes them.
    script("tri.smf\rS");
    saveDisplayListMenu(0);
    ASSERT_TRUE(std::filesystem::exists("models/tri.smf"));
    // Cleared so that what is checked after the load can come from the file alone.
    clearDesignerModel();
    ASSERT_EQ(loadDesignerModel("tri.smf"), 1);
    EXPECT_EQ(designerModel.gouraud, 1);
    EXPECT_EQ(designerModel.polygonCount, 1);
    EXPECT_EQ(designerModel.vertexCount, 3);
    EXPECT_STREQ(designerModel.modelName, "TRI.SMF");
    // The world and its tools are locals of this test; left installed, the global pointer would
    // dangle after it returns.
    setModelWorld(previous);
}

TEST_F(DesignerFiles, SavingSortsNamedPolygonsFirstWithoutRegardToCase) {
    vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const char* const names[] = {"", "b.raw", "A.raw", "", "a.RAW", "c.raw"};
    for (int i = 0; i < 6; ++i) {
        designerModel.polygons[i] = polygon({0, 1, 2}, names[i][0] ? 2 : 1, names[i]);
        // The colour carries the original position, so the order after sorting can be read back
        // even where names are equal or empty.
        designerModel.polygons[i].colour = i;
    }
    designerModel.polygonCount = 6;
    ASSERT_TRUE(saveDesignerModel("sorted.mdl"));
    // A.raw (2) and a.RAW (4) count as equal and keep their order, then come b.raw (1) and c.raw
    // (5), and last the two unnamed polygons 0 and 3 in their old order.
    const int order[] = {2, 4, 1, 5, 0, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(designerModel.polygons[i].colour, order[i]) << i;
}

TEST_F(DesignerFiles, TheCornerListHoldsVerticesAndIndices) {
    vertices({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Corners run backwards so that the expected line "3,2,1,0", the corner count and then the
    // indices, shows that the order is kept.
    designerModel.polygons[0] = polygon({2, 1, 0});
    designerModel.polygonCount = 1;
    writeInputList();
    EXPECT_EQ(read("models/input.lst"),
              "3\r\n1.000000,2.000000,3.000000\r\n4.000000,5.000000,6.000000\r\n7.000000,8.000000,9.000000\r\n1\r\n"
              "3,2,1,0\r\n");
}

// An .S3D of two parts: a textured triangle named by a full path and a flat one.
std::string s3d(const std::string& counts, const std::string& firstTexture) {
    // The counts are textures, triangles, vertices and parts, then three more. The fourth number
    // of a part line is its triangle count, so HULL takes the first triangle and FIN the second. A
    // triangle line is a texture index, -1 for a flat one, then index, u and v for each of three
    // corners.
    return "// exported\n103\n// counts\n" + counts +
           "\n// parts\n0,0,0,1,\"HULL\"\n0,0,0,1,\"FIN\"\n// textures\n" + firstTexture +
           "\n// triangles\n0,0,0.5,1.5,1,2.5,3.5,2,4,5\n-1,2,0,0,1,0,0,0,0,0\n// vertices\n0,0,0\n1,0,0\n0,1,0\n";
}

TEST_F(DesignerFiles, AnS3DImportTakesPartsTexturesAndTriangles) {
    write("models/ship.s3d", s3d("1,2,3,2,0,0,0", "C:\\work\\maps\\Skin.raw"));
    ASSERT_EQ(loadDesignerModel("ship.s3d"), 1);
    EXPECT_STREQ(designerModel.modelName, "SHIP.S3D");
    EXPECT_EQ(designerModel.partCount, 2);
    EXPECT_STREQ(designerPartName(1), "FIN");
    ASSERT_EQ(designerModel.polygonCount, 2);
    const DesignerPolygon& textured = designerModel.polygons[0];
    EXPECT_EQ(textured.kind, 2);
    // The folders are cut from the path and the letter case of the file name is kept.
    EXPECT_STREQ(textured.textureName, "Skin.raw");
    EXPECT_STREQ(textured.sourceTextureName, "Skin.raw");
    // The second corner's group in the first triangle line is 1,2.5,3.5, so its v is 3.5.
    EXPECT_FLOAT_EQ(textured.v[1], 3.5f);
    EXPECT_EQ(textured.part, 0);
    EXPECT_EQ(designerModel.polygons[1].kind, 1);
    EXPECT_STREQ(designerModel.polygons[1].textureName, "");
    EXPECT_EQ(designerModel.polygons[1].part, 1);
    EXPECT_EQ(designerModel.vertexCount, 3);
    EXPECT_FALSE(std::filesystem::exists("art")) << "no texture is copied for a name without a folder";
}

TEST_F(DesignerFiles, AnS3DRefreshesItsTexturesFromThePathsItNames) {
    write("maps/skin.raw", "texels");
    write("maps/skin.act", std::string(768, '\1'));
    std::filesystem::create_directories("art");
    // The path is relative and uses a backslash, so the refresh has to resolve it against the
    // current folder.
    write("in.s3d", s3d("1,2,3,2,0,0,0", "maps\\skin.raw"));
    std::FILE* f = std::fopen("in.s3d", "rb");
    std::string error;
    EXPECT_TRUE(readS3DText(f, "IN.S3D", kRefreshFromPaths, "", false, error)) << error;
    std::fclose(f);
    EXPECT_EQ(read("art/skin.raw"), "texels");
    EXPECT_STREQ(designerModel.polygons[0].textureName, "skin.raw");

    // Through the loader with a folder: the refresh question comes first; cancelled, no model.
    write("maps/ship.s3d", s3d("1,2,3,2,0,0,0", "maps\\skin.raw"));
    clearDesignerModel();
    // No key is scripted yet, so the refresh question counts as cancelled and the load gives 0.
    EXPECT_EQ(loadDesignerModel("maps\\ship.s3d"), 0);
    EXPECT_EQ(designerModel.polygonCount, 0);
    script("\r");  // "Do not refresh textures"
    EXPECT_EQ(loadDesignerModel("maps\\ship.s3d"), 1);
    EXPECT_STREQ(designerModel.modelName, "MAPS\\SHIP.S3D") << "the loader names it as typed, upper-cased";
    EXPECT_EQ(designerModel.polygonCount, 2);
}

TEST_F(DesignerFiles, AnS3DThatDoesNotFitIsRefused) {
    // The first line is skipped as a remark and the second must be the version. Six counts instead
    // of seven are corrupt, as is a triangle naming texture 0 when the texture count is 0.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"x\n102\n", "Invalid .S3D version: 102, we can only handle files version of 103"},
        {"x\nnone\n", "IN.S3D is corrupt."},
        {s3d("1,2,3,2,0,0", "a.raw"), "IN.S3D is corrupt."},
        {s3d("1,30001,3,2,0,0,0", "a.raw"), "Too many polygons: 30001, max is 30000"},
        {s3d("1,2,30001,2,0,0,0", "a.raw"), "Too many vertices: 30001, max is 30000"},
        {s3d("1,2,3,501,0,0,0", "a.raw"), "Too many parts: 501, max is 500"},
        {s3d("1,2,2,2,0,0,0", "a.raw"), "Bad vertex index in IN.S3D (2)"},
        {s3d("0,2,3,2,0,0,0", ""), "IN.S3D is corrupt."},
        {s3d("1,1,3,2,0,0,0", "a.raw"), "IN.S3D is corrupt."},  // the parts hold more triangles
    };
    for (const auto& c : cases) {
        write("in.s3d", c.text);
        std::FILE* f = std::fopen("in.s3d", "rb");
        std::string error;
        EXPECT_FALSE(readS3DText(f, "IN.S3D", kRefreshNone, "", false, error));
        std::fclose(f);
        EXPECT_EQ(error, c.message) << c.text.substr(0, 30);
    }
}

TEST_F(DesignerFiles, TexturesAreRefreshedOnlyFromInsideTheProgramFolder) {
    write("maps/skin.raw", "texels");
    write("maps/skin.act", std::string(768, '\1'));
    std::filesystem::create_directories("art");
    std::string error;
    EXPECT_TRUE(refreshTextureIntoArt("maps\\", "skin.raw", error)) << error;
    EXPECT_EQ(read("art/skin.raw"), "texels");
    EXPECT_TRUE(std::filesystem::exists("art/skin.act"));
    EXPECT_FALSE(std::filesystem::exists("art/skin.opa")) << "a missing .opa is accepted";

    // The file system's root lies outside whatever folder the program runs in.
    for (const std::string& folder : {std::string("..\\"), std::string("maps\\..\\..\\"), std::string("/")}) {
        // The second folder starts inside "maps" and climbs out again, so looking at the first
        // path element would not be enough to refuse it.
        EXPECT_FALSE(refreshTextureIntoArt(folder.c_str(), "other.raw", error)) << folder;
        EXPECT_NE(error.find("outside the program folder"), std::string::npos) << error;
    }
    // The folder is acceptable here and the .raw itself is absent; unlike a missing .opa, that
    // fails the refresh.
    EXPECT_FALSE(refreshTextureIntoArt("maps\\", "missing.raw", error));
}

}  // namespace
