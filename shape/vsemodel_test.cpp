/*
 * Checks that a part survives extraction, centring, storing back and fitting, and that the vertex
 * limit stops the program. The fixture's small two-part model has shared vertices and out-of-order
 * indices, so a mistake in the renumbering shows up in the expected corner numbers. The tests fill
 * the global designer model, extract into the fixture's own model and compare the two.
 */
#include "shape/vsemodel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "shape/displaylist.h"
#include "shape/testing/designer_script.h"
#include "support/testing/fatal_testing.h"

namespace {

struct PartModel : designertesting::DesignerFixture {
    // Kept on the heap because the object holds arrays of 5000 vertices and 5000 polygons.
    std::unique_ptr<CVSEModel> model = std::make_unique<CVSEModel>();
    // Two parts: "LEFT" a quad of vertices 4..7 and a triangle sharing two of them, "RIGHT" a
    // triangle of 0..2.
    static void twoParts() {
        vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}});
        designerModel.polygons[0] = polygon({0, 1, 2});
        designerModel.polygons[0].part = 1;
        designerModel.polygons[1] = polygon({7, 6, 5, 4});
        designerModel.polygons[2] = polygon({6, 7, 3});
        designerModel.polygonCount = 3;
        setDesignerPartName(0, "LEFT");
        setDesignerPartName(1, "RIGHT");
        // A name without polygons, for the case of an empty part.
        setDesignerPartName(2, "UNUSED");
    }
};

TEST_F(PartModel, APartIsTakenOutWithItsVerticesRenumbered) {
    twoParts();
    model->fromDesignerPart(0);
    EXPECT_STREQ(model->name, "LEFT");
    ASSERT_EQ(model->polygonCount, 2);
    ASSERT_EQ(model->vertexCount, 5) << "the shared vertices are stored once";
    // Numbers follow first use: the quad's 7, 6, 5, 4 become 0, 1, 2, 3, so the triangle's 6, 7, 3
    // become 1, 0 and the new 4.
    const int quad[] = {0, 1, 2, 3}, triangle[] = {1, 0, 4};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(model->polygons[0].vertexIndex[k], quad[k]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(model->polygons[1].vertexIndex[k], triangle[k]);
    EXPECT_FLOAT_EQ(model->vertices[0].x, 2);
    EXPECT_FLOAT_EQ(model->vertices[4].x, 9);

    // The same object is filled again, which shows that the counts of the previous part do not
    // linger.
    model->fromDesignerPart(2);
    EXPECT_STREQ(model->name, "UNUSED");
    EXPECT_EQ(model->polygonCount, 0);
    EXPECT_EQ(model->vertexCount, 0);
}

TEST_F(PartModel, APartGoesBackAsTheWholeModelAndIsCentred) {
    twoParts();
    model->fromDesignerPart(0);
    model->centreVertices();
    // The middle of x is 5.5, so the corner at 2 moves to -3.5.
    EXPECT_FLOAT_EQ(model->vertices[0].x, -3.5f);  // x 2..9, y 0..9, z 0..9
    EXPECT_FLOAT_EQ(model->vertices[4].z, 4.5f);
    model->storeToDesigner();
    EXPECT_EQ(designerModel.partCount, 1);
    EXPECT_STREQ(designerPartName(0), "LEFT");
    EXPECT_EQ(designerModel.vertexCount, 5);
    EXPECT_EQ(designerModel.polygonCount, 2);
    EXPECT_EQ(designerModel.polygons[1].part, 0);
    // Vertex 3 belongs to the quad alone, which lies flat in z, so its normal points straight
    // along that axis.
    EXPECT_FLOAT_EQ(designerModel.normals[3].z, -1) << "the normals are computed again";
}

TEST_F(PartModel, APartOfFiveThousandVerticesStopsTheProgram) {
    const auto fill = [](int count) {
        designerModel.vertexCount = count;
        designerModel.polygonCount = 0;
        for (int i = 0; i < count; i += 3) {
            DesignerPolygon p;
            // The last triangle repeats the final vertex where the count is no multiple of three:
            // for 5000 it is 4998, 4999, 4999. So every vertex is used and none beyond the count.
            for (int k = 0; k < 3; ++k) p.vertexIndex[p.vertexCount++] = std::min(i + k, count - 1);
            designerModel.polygons[designerModel.polygonCount++] = p;
        }
    };
    fill(4999);
    model->fromDesignerPart(0);
    EXPECT_EQ(model->vertexCount, 4999);
    fill(5000);
    EXPECT_FATAL(model->fromDesignerPart(0), "CVSEModel::logVertex - too many vertices, MAX_VSE_POINTS is 5000");
}

TEST_F(PartModel, FittingScalesEachAxisToABinaryModel) {
    std::filesystem::create_directories("models");
    vertices({{-10, 0, 0}, {10, 2, 4}, {0, -2, -4}});  // 20 x 4 x 8 feet
    designerModel.polygons[0] = polygon({0, 1, 2});
    designerModel.polygonCount = 1;
    // Written from the designer model as it stands, so the target shape must be saved before
    // twoParts replaces it.
    ASSERT_TRUE(writeDisplayList("target.bin", 'N', 5, 1, 'Y'));
    twoParts();
    model->fromDesignerPart(0);  // 7 x 9 x 9 feet
    // Centring alone would move this x from 4 to -1.5, so an unchanged value shows that the
    // missing file is noticed before any vertex is touched.
    const DesignerVertex before = model->vertices[2];
    EXPECT_FALSE(model->fitToModel("absent.bin"));
    EXPECT_FLOAT_EQ(model->vertices[2].x, before.x) << "a missing file leaves the vertices";
    ASSERT_TRUE(model->fitToModel("target.bin"));
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < model->vertexCount; ++i) {
        const float c[3] = {model->vertices[i].x, model->vertices[i].y, model->vertices[i].z};
        for (int a = 0; a < 3; ++a) low[a] = std::min(low[a], c[a]), high[a] = std::max(high[a], c[a]);
    }
    // Each side of the box may be rounded by 1/256, about 0.004, so 0.01 leaves room for both.
    EXPECT_NEAR(high[0] - low[0], 20, 0.01);  // the engine's box, to its 1/256 ft
    EXPECT_NEAR(high[1] - low[1], 4, 0.01);
    EXPECT_NEAR(high[2] - low[2], 8, 0.01);
    EXPECT_NEAR(high[0] + low[0], 0, 1e-3) << "centred";
}

}  // namespace
