// Shadows: the point along the light, the planar projection and its list, the shadow texture's
// scale, reduction and border, and the decal's coordinates.
#include "core/sim/modelshadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/math/xform.h"
#include "core/models/aircraftmodel.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/models/partmesh.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/situation.h"
#include "core/sim/testing/flat_globe.h"
#include "core/sim/testing/lit_list_recorder.h"
#include "core/sim/testing/object_testing.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A mesh of loose triangles, drawn as an unlit list.
class TriangleMesh : public CPartMesh {
public:
    void load(CStream&) override {}
    void save(CStream&) override {}
    int vertexCount() const override { return static_cast<int>(points.size()); }
    SVector vertex(int index) const override { return points[static_cast<std::size_t>(index)]; }
    bool isTransparent() const override { return false; }
    // Hands drawPolyList three vertices of its own for each triangle, with indices simply 0, 1, 2
    // and so on. The cast to 16 bits wraps past index 65,535, so this suits meshes below that
    // size.
    void render(float) override {
        std::vector<SVertex> v;
        for (const SVector& p : points)
            v.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0, 1, 0, 0, 0});
        std::vector<std::uint16_t> indices;
        for (int i = 0; i < vertexCount(); ++i) indices.push_back(static_cast<std::uint16_t>(i));
        CMini3D::drawPolyList(v.data(), vertexCount(), indices.data(), vertexCount() / 3);
    }
    int faceCount() const override { return vertexCount() / 3; }
    // Corners are not shared between faces: face 2 has vertices 6, 7 and 8. This matches the order
    // in which addTriangle appends them.
    void face(int index, int corners[3]) const override {
        for (int k = 0; k < 3; ++k) corners[k] = 3 * index + k;
    }
    void addTriangle(const SVector& a, const SVector& b, const SVector& c) {
        points.push_back(a);
        points.push_back(b);
        points.push_back(c);
    }
    std::vector<SVector> points;
};

// A model of one part, named "body".
class BodyModel : public TestModel {
public:
    // Index 0 is the one part; null for other indices ends a loop that walks the parts until it
    // gets null. The method is const but has to return a mutable mesh, hence the cast.
    CPartMesh* getPartModel(int index) const override { return index == 0 ? const_cast<TriangleMesh*>(&mesh) : nullptr; }
    int findPartIndex(const char* name) const override { return std::strcmp(name, "body") == 0 ? 0 : -1; }
    TriangleMesh mesh;
};

// n small triangles 10 ft up.
void fillTriangles(TriangleMesh& mesh, int n) {
    for (int i = 0; i < n; ++i) {
        // Rows of 100: the integer division makes z the row, so triangle 250 starts at x = 50, z =
        // 2.
        const double x = i % 100, z = i / 100;
        mesh.addTriangle(SVector(x, 10, z), SVector(x + 1, 10, z), SVector(x, 10, z + 1));
    }
}

// Writes the light straight into the current matrix entry, unnormalized, since that is where the
// planar projection takes its direction from.
void setLightInEntry(const SVector& s) {
    CMini3D::currentMatrix->light[0] = static_cast<float>(s.x);
    CMini3D::currentMatrix->light[1] = static_cast<float>(s.y);
    CMini3D::currentMatrix->light[2] = static_cast<float>(s.z);
}

class PlanarShadowTest : public ::testing::Test {
protected:
    ScopedDrawState drawState_;
    LitListRecorder recorder_;
    BodyModel model_;
};

TEST_F(PlanarShadowTest, AProjectionGrazingThePlaneDrawsNothing) {
    fillTriangles(model_.mesh, 2);
    // The light's component along the plane's normal decides: 0.149 in size draws nothing and 0.15
    // draws. Its sign does not matter, as the last case with a light pointing up is drawn too.
    struct Case {
        SVector s;
        bool drawn;
    } const cases[] = {{{1.0, -0.1, 0.0}, false}, {{1.0, 0.149, 0.0}, false}, {{1.0, -0.15, 0.0}, true},
                       {{0.0, -1.0, 0.0}, true}, {{0.3, 0.9, 0.0}, true}};
    for (const Case& c : cases) {
        // The recorder's lists are static and would otherwise still hold the previous case's list.
        LitListRecorder::lists.clear();
        setLightInEntry(c.s);
        drawPlanarShadow(&model_, SVector(0, 1, 0), SVector(0, 0, 0));
        ASSERT_EQ(LitListRecorder::lists.size(), c.drawn ? 1u : 0u) << c.s.y;
        if (c.drawn) {
            EXPECT_EQ(LitListRecorder::lists[0].texture, "shadow.raw");
        }
    }
}

TEST_F(PlanarShadowTest, VerticesMoveAlongTheEntrysLightOntoThePlane) {
    model_.mesh.addTriangle(SVector(0, 10, 0), SVector(4, 20, 0), SVector(0, 30, 6));
    const SVector s(0.5, -1.0, 0.25);
    setLightInEntry(s);
    // A tilted plane that misses the origin, so a projection that just set a fixed height would
    // fail. The first vertex (0, 10, 0) has to move 15 / 0.9 = 16.67 times s, to about (8.33,
    // -6.67, 4.17).
    const SVector n = SVector(0.2, 1.0, 0.0).normalized();
    const SVector p(0, -5, 0);
    drawPlanarShadow(&model_, n, p);
    ASSERT_EQ(LitListRecorder::lists.size(), 1u);
    const SRecordedLitList& list = LitListRecorder::lists[0];
    ASSERT_EQ(list.vertices.size(), 3u);
    EXPECT_EQ(list.indices, (std::vector<std::uint16_t>{0, 1, 2}));
    for (std::size_t i = 0; i < 3; ++i) {
        const SLitVertex& v = list.vertices[i];
        const SVector out(v.x, v.y, v.z);
        // Zero distance along the normal means the vertex lies on the plane. That alone would
        // accept any point of the plane, so the next check also ties the vertex to its starting
        // point.
        EXPECT_NEAR((out - p).dot(n), 0.0, 1e-3) << i;
        // The cross product of two parallel vectors is zero, so this holds just when the vertex
        // moved along the light.
        const SVector moved = out - model_.mesh.points[i];
        EXPECT_NEAR(crossProduct(moved, s).length(), 0.0, 1e-3) << i;  // along s
        // Every vertex takes the same middle point of the shadow texture, so the texture adds no
        // pattern of its own.
        EXPECT_FLOAT_EQ(v.u, 0.5f);
        EXPECT_FLOAT_EQ(v.v, 0.5f);
    }
}

TEST_F(PlanarShadowTest, FiftyTrianglesGrowTheListInStepsOfAHundred) {
    fillTriangles(model_.mesh, 50);
    freePlanarShadowList();  // other models may have grown it already
    setLightInEntry(SVector(0, -1, 0));
    drawPlanarShadow(&model_, SVector(0, 1, 0), SVector(0, 0, 0));
    // The pointer is fetched once and read again after the second draw, so the test also relies on
    // the list object staying the same one between calls.
    const SGrowableTriangleList* list = planarShadowList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->vertexCount, 150);
    EXPECT_EQ(list->triangleCount, 50);
    EXPECT_EQ(list->vertexCapacity, 200);  // to 100 at the first vertex, to 200 at the 100th
    EXPECT_EQ(list->triangleCapacity, 100);
    // The next call starts empty and keeps what it has.
    model_.mesh.points.resize(3);
    // Three points are left, which faceCount turns into a single triangle. The count drops to 3
    // while the capacity of 200 stays, so no new growth is needed for a smaller model.
    drawPlanarShadow(&model_, SVector(0, 1, 0), SVector(0, 0, 0));
    EXPECT_EQ(list->vertexCount, 3);
    EXPECT_EQ(list->vertexCapacity, 200);
}

// 16-bit indices name at most 65,536 vertices; past that they would wrap onto the first ones.
TEST_F(PlanarShadowTest, AModelPastTheIndexLimitStopsAddingTriangles) {
    fillTriangles(model_.mesh, 22000);  // 66,000 vertices
    setLightInEntry(SVector(0, -1, 0));
    drawPlanarShadow(&model_, SVector(0, 1, 0), SVector(0, 0, 0));
    ASSERT_EQ(LitListRecorder::lists.size(), 1u);
    const SRecordedLitList& list = LitListRecorder::lists[0];
    EXPECT_LE(list.vertices.size(), static_cast<std::size_t>(kPlanarShadowVertexLimit));
    // The division drops a triangle that would not fit whole: with a limit of 65,536 that leaves
    // 21,845 triangles and 65,535 indices.
    EXPECT_EQ(list.indices.size(), 3u * (kPlanarShadowVertexLimit / 3));
    // Each triangle is its own three vertices, in order: no index wrapped.
    for (std::size_t i = 0; i < list.indices.size(); ++i) ASSERT_EQ(list.indices[i], i) << i;
}

// The trainer's parts hang from one another: each shadow vertex is its part's vertex where the
// part's transform puts it, dropped straight onto the plane.
TEST_F(PlanarShadowTest, TheTrainersPartsAreProjectedWhereTheirTransformsPutThem) {
    TempFolder folder;
    {
        // Opened as binary so that no byte of the model file is changed on the way into the
        // temporary folder.
        std::ifstream in(ZYL_SOURCE_DATA "/models/zylhawk.acm", std::ios::binary);
        folder.write("models/zylhawk.acm",
                     std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    // The model is loaded by its bare name, so the folder holding "models" has to be the current
    // one. Declared after the temporary folder, this object is destroyed before it.
    ScopedCurrentFolder here(folder.path());
    CKeyframeModel trainer;
    trainer.load("zylhawk.acm");
    setLightInEntry(SVector(0, -1, 0));
    drawPlanarShadow(&trainer, SVector(0, 1, 0), SVector(0, -6, 0));
    ASSERT_EQ(LitListRecorder::lists.size(), 1u);
    const SRecordedLitList& list = LitListRecorder::lists[0];
    // Runs on across all parts, so the shadow list has to hold the vertices in the order of part,
    // face and corner.
    std::size_t at = 0;
    int nested = 0;
    for (int i = 0; const CPartMesh* mesh = trainer.getPartModel(i); ++i) {
        // Counts the parts whose parent has a parent itself; a negative parent index ends the
        // chain.
        nested += trainer.aircraft()->parent(i) >= 0 && trainer.aircraft()->parent(trainer.aircraft()->parent(i)) >= 0;
        SXform matrix;
        trainer.getPartMatrix(i, matrix);
        for (int f = 0; f < mesh->faceCount(); ++f) {
            int corners[3];
            mesh->face(f, corners);
            for (int k = 0; k < 3; ++k, ++at) {
                // Stops the test before a list that is too short would be read past its end.
                ASSERT_LT(at, list.vertices.size());
                // With the light straight down, x and z stay as the part's transform gives them
                // and y becomes the plane's -6.
                const SVector want = matrix.transformPoint(mesh->vertex(corners[k]));
                const SLitVertex& got = list.vertices[at];
                ASSERT_NEAR(got.x, want.x, 1e-3) << i;
                ASSERT_NEAR(got.y, -6.0, 1e-3) << i;
                ASSERT_NEAR(got.z, want.z, 1e-3) << i;
            }
        }
    }
    // The loop above would not notice extra vertices at the end of the list; this does.
    EXPECT_EQ(at, list.vertices.size());
    // Keeps the test meaningful: without a part two levels down, a projection that applied just
    // the direct parent's transform could pass as well.
    EXPECT_GT(nested, 0);  // parts two levels down
}

TEST(ShadowScale, TheBodysHeightAndTheRendererChooseTheScale) {
    ScopedDrawState drawState;
    // A body over 100 ft takes scale 2, one of 100 ft or less takes 12. With the renderer off the
    // zoom is 8 for both heights, while the decal's scale still follows the height.
    struct Case {
        double height;
        int renderer;
        int scale;
        int zoom;
    } const cases[] = {{101.0, 1, 2, 2}, {100.0, 1, 12, 12}, {101.0, 0, 2, 8}, {20.0, 0, 12, 8}};
    for (const Case& c : cases) {
        TriangleMesh body;
        // The height is split around zero, so it has to be measured from the lowest to the highest
        // vertex: 101 ft runs from -50.5 to 50.5, and the top alone would look like a small body.
        body.addTriangle(SVector(0, -c.height / 2, 0), SVector(1, c.height / 2, 0), SVector(0, 0, 1));
        rendererActive = c.renderer;
        EXPECT_EQ(shadowDecalScale(body), c.scale) << c.height;
        EXPECT_EQ(shadowRenderZoom(body), c.zoom) << c.height << " " << c.renderer;
    }
}

TEST(ShadowImage, TheReductionAveragesBlocksAndClearsTheBorder) {
    // Every 2 x 2 block gets the same four pixels, so every texel inside the border must come out
    // with the same value wherever it lies.
    std::vector<std::uint32_t> render(kShadowRenderSize * kShadowRenderSize);
    for (int y = 0; y < kShadowRenderSize; y += 2)
        for (int x = 0; x < kShadowRenderSize; x += 2) {
            render[y * kShadowRenderSize + x] = 0xFF804020u;
            render[y * kShadowRenderSize + x + 1] = 0xFF000000u;
            render[(y + 1) * kShadowRenderSize + x] = 0x80FF0010u;
            render[(y + 1) * kShadowRenderSize + x + 1] = 0x80FF0010u;
        }
    // Filled with a value that is neither the expected average nor zero, so a texel the reduction
    // skips shows up, in the border as well as inside it.
    std::vector<std::uint32_t> out(kShadowTextureSize * kShadowTextureSize, 0x12345678u);
    reduceShadowImage(render.data(), out.data());
    // Per channel: ((a/2 + b/2)/2) + ((c/2 + d/2)/2), each halving rounding down.
    // alpha (127+127)/2 + (64+64)/2 = 191; red (64+0)/2 + (127+127)/2 = 159; green 16 + 0;
    // blue 8 + 8.
    const std::uint32_t inside = 0xBF9F1010u;
    for (int y = 0; y < kShadowTextureSize; ++y)
        for (int x = 0; x < kShadowTextureSize; ++x) {
            // The border is two texels wide on each side: for a 256-texel texture, columns and
            // rows 0, 1, 254 and 255.
            const bool border = x < 2 || y < 2 || x >= kShadowTextureSize - 2 || y >= kShadowTextureSize - 2;
            ASSERT_EQ(out[y * kShadowTextureSize + x], border ? 0u : inside) << x << "," << y;
        }
}

// A texture cache that keeps the last image uploaded.
struct UploadRecorder {
    // Static, because the cache's callbacks are plain functions and have no object to keep their
    // results in.
    static inline std::string name;
    static inline std::vector<std::uint32_t> pixels;
    static inline int width = 0;
    static void upload(STextureRef& ref, const void* p, int w, int h) {
        name = ref.name;
        width = w;
        // Copies the pixels, so the test can read them after the caller's buffer is gone. A later
        // upload replaces them.
        pixels.assign(static_cast<const std::uint32_t*>(p), static_cast<const std::uint32_t*>(p) + w * h);
    }
    static void* use(STextureRef& ref, int) { return &ref; }
    static bool loaded(STextureRef&) { return true; }
};

class ShadowTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the address given to setTextureCache stays valid after SetUp returns.
        static const STextureCache cache = {&UploadRecorder::use, nullptr, &UploadRecorder::upload,
                                            &UploadRecorder::loaded};
        setTextureCache(&cache);
        // The recorder outlives a single test. Without this, the test that expects no upload would
        // see the image left by an earlier one.
        UploadRecorder::pixels.clear();
        startSituation();
        ASSERT_NE(situation, nullptr);
        manager_.insertEntry("body.acm", model_, makeTag("comp"), 0);
        // Values chosen to be recognizable, so the test can tell whether rendering the shadow put
        // the viewport, projection scale and eye back.
        CMini3D::setViewport(10, 20, 630, 470);
        CMini3D::setProjectionScale(1.5f);
        CMini3D::setEyePosition(3, 4, 5);
    }
    void TearDown() override { stopSituation(); }

    ScopedDrawState drawState_;
    ScopedAttentionObjects attention_;
    BodyModel* model_ = new BodyModel;
    CKeyframeModelManager manager_;
};

TEST_F(ShadowTextureTest, TheBodyIsRenderedFromTheLightWithAClearBorder) {
    situation->lightDirection = SVector(0, -1, 0);
    // A 10-ft square plate east of the origin: seen from above it lies right of the centre.
    TriangleMesh& body = model_->mesh;
    // The plate reaches from 5 to 15 ft in x and from -5 to 5 ft in z, so its middle is at (10, 0,
    // 0) and the origin stays uncovered.
    body.addTriangle(SVector(5, 0, -5), SVector(15, 0, -5), SVector(15, 0, 5));
    body.addTriangle(SVector(5, 0, -5), SVector(15, 0, 5), SVector(5, 0, 5));
    // The same square again with the corners in the opposite order, so the plate is drawn
    // whichever winding is culled.
    body.addTriangle(SVector(5, 0, -5), SVector(15, 0, 5), SVector(15, 0, -5));  // both faces
    body.addTriangle(SVector(5, 0, -5), SVector(5, 0, 5), SVector(15, 0, 5));
    // And a smaller one north of it.
    body.addTriangle(SVector(-2, 0, 20), SVector(2, 0, 20), SVector(2, 0, 24));
    body.addTriangle(SVector(-2, 0, 20), SVector(2, 0, 24), SVector(2, 0, 20));
    body.addTriangle(SVector(-2, 0, 20), SVector(2, 0, 24), SVector(-2, 0, 24));
    body.addTriangle(SVector(-2, 0, 20), SVector(-2, 0, 24), SVector(2, 0, 24));
    // A view the camera made from a matrix of its own, not from angles.
    const float tilted[9] = {0.8f, 0.0f, -0.6f, 0.0f, 1.0f, 0.0f, 0.6f, 0.0f, 0.8f};
    const float named[3] = {0.0f, 0.0f, 0.0f};
    CMini3D::setViewRotation(tilted, named);
    // Compares with what the matrix entry holds after the call rather than with the input array,
    // since setViewRotation may store it in another form.
    float rotation[9];
    std::memcpy(rotation, CMini3D::currentMatrix->rotation, sizeof rotation);
    const SPosition origin = SViewPoint::modelOrigin;
    renderShadowTexture(&manager_, SVector(), origin);
    // Compared exactly, not within a tolerance: the rotation has to come back bit for bit in
    // value, which a detour through angles would not guarantee.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(CMini3D::currentMatrix->rotation[i], rotation[i]) << i;
    ASSERT_EQ(UploadRecorder::width, kShadowTextureSize);
    EXPECT_EQ(UploadRecorder::name, manager_.shadowImageName());
    const auto at = [](int x, int y) { return UploadRecorder::pixels[static_cast<std::size_t>(y * 256 + x)]; };
    // Combining the eight texels with OR gives zero just when all of them are clear, so one
    // assertion covers both rows and both columns at each edge.
    for (int i = 0; i < kShadowTextureSize; ++i) {
        ASSERT_EQ(at(i, 0) | at(i, 1) | at(0, i) | at(1, i) | at(i, 255) | at(i, 254) | at(255, i) | at(254, i), 0u);
    }
    // Zoom 8 without a renderer: 8 render pixels a foot, 4 texels. The decal's coordinates of
    // the plate's middle (10 ft east) point at the texels it was drawn into.
    SVector right, up;
    shadowLightFrame(situation->lightDirection, right, up);
    float u = 0, v = 0;
    // Ten feet at scale 8 is 80 of 512 render pixels, or 0.15625. If right points east, u is
    // 0.65625 and tx is 168, 40 texels from the centre.
    shadowDecalCoordinates(SVector(10, 0, 0), right, up, 8, u, v);
    const int tx = static_cast<int>(u * 256), ty = static_cast<int>(v * 256);
    EXPECT_NE(at(tx, ty), 0u) << tx << "," << ty;
    // The mirrored texel: for tx = 168 this looks at 88.
    EXPECT_EQ(at(128 - (tx - 128), ty), 0u);  // nothing on the other side
    // The centre stands for the origin, which neither plate covers.
    EXPECT_EQ(at(128, 128), 0u);
    // At 22 ft the step is 22 * 8 / 512 = 0.34375, so with up pointing north v is 0.15625 and ny
    // is 40. The mirrored row is then 216.
    shadowDecalCoordinates(SVector(0, 0, 22), right, up, 8, u, v);
    const int nx = static_cast<int>(u * 256), ny = static_cast<int>(v * 256);
    EXPECT_NE(at(nx, ny), 0u) << nx << "," << ny;
    EXPECT_EQ(at(nx, 128 - (ny - 128)), 0u);  // not mirrored south
    // A low sun from the south-west: the plates are still where the decal looks for them.
    situation->lightDirection = SVector(0.5, -0.6, 0.6);
    renderShadowTexture(&manager_, SVector(), origin);
    // The frame depends on the light, so it has to be taken anew after the light changes; the old
    // axes would point at the wrong texels.
    shadowLightFrame(situation->lightDirection, right, up);
    for (const SVector& point : {SVector(10, 0, 0), SVector(0, 0, 22)}) {
        shadowDecalCoordinates(point, right, up, 8, u, v);
        EXPECT_NE(at(static_cast<int>(u * 256), static_cast<int>(v * 256)), 0u) << point.x << "," << point.z;
    }
    // The pipeline's view is put back.
    float l, t, r, b;
    CMini3D::getViewport(&l, &t, &r, &b);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(b, 470);
    EXPECT_FLOAT_EQ(CMini3D::projectionScale, 1.5f);
    SVector eye;
    CMini3D::getEyePosition(eye);
    EXPECT_NEAR(eye.x, 3, 1e-6);
    // Drawing has to be switched back from the memory image, or whatever is drawn next would still
    // go there.
    EXPECT_EQ(CMini3D::drawingToMemory, 0);
}

TEST_F(ShadowTextureTest, AModelWithoutABodyGetsNoTexture) {
    // The part and its triangle are still there, only the name lookup fails. So it is the name
    // that decides, not the absence of geometry.
    struct NoBody : BodyModel {
        int findPartIndex(const char*) const override { return -1; }
    };
    CKeyframeModelManager other;
    auto* model = new NoBody;
    model->mesh.addTriangle(SVector(0, 0, 0), SVector(1, 0, 0), SVector(0, 0, 1));
    other.insertEntry("plain.acm", model, makeTag("comp"), 0);
    renderShadowTexture(&other, SVector(), SViewPoint::modelOrigin);
    // SetUp cleared the recorder, so an empty image means that no upload took place.
    EXPECT_TRUE(UploadRecorder::pixels.empty());
    EXPECT_EQ(shadowBodyOf(&other), nullptr);
    // Compares addresses: the function has to return the part's own mesh, not a copy.
    EXPECT_EQ(shadowBodyOf(&manager_), &model_->mesh);
}

TEST(ShadowDecal, TheCentreIsTheMiddleAndTheScaleSetsTheReach) {
    const SVector light = SVector(0.3, -0.8, 0.5).normalized();
    SVector right, up;
    shadowLightFrame(light, right, up);
    // Both axes have to be perpendicular to the light. That is what makes points along one ray
    // fall on the same texel.
    EXPECT_NEAR(right.dot(light), 0.0, 1e-6);
    EXPECT_NEAR(up.dot(light), 0.0, 1e-6);
    // A step along an axis times the scale, divided by 512, is the change of the coordinate. At
    // scale 12, 256 / 12 ft to the right adds 0.5 to u; at scale 2, 64 ft up takes 0.25 from v,
    // which runs downward.
    struct Case {
        SVector offset;
        int scale;
        float u, v;
    } const cases[] = {{{0, 0, 0}, 12, 0.5f, 0.5f},
                       {right * (256.0 / 12), 12, 1.0f, 0.5f},
                       {up * (128.0 / 2), 2, 0.5f, 0.25f},
                       {light * 500.0, 2, 0.5f, 0.5f}};  // along the light: the same texel
    for (const Case& c : cases) {
        float u = 0, v = 0;
        shadowDecalCoordinates(c.offset, right, up, c.scale, u, v);
        EXPECT_NEAR(u, c.u, 1e-5);
        EXPECT_NEAR(v, c.v, 1e-5);
    }
}

TEST(ShadowDecal, TrianglesWhollyPastAnEdgeAreLeftOut) {
    // Sets just the texture coordinates; the braces zero the other fields, which the cases do not
    // vary.
    const auto at = [](float u, float v) {
        SLitVertex p{};
        p.u = u;
        p.v = v;
        return p;
    };
    // A triangle is left out when all three corners are past the same edge. The limits lie a
    // little inside 0 and 1, as 0.995 and 0.009 already count as past. Corners past different
    // edges may still span the texture, so those triangles stay.
    struct Case {
        float u[3], v[3];
        bool outside;
    } const cases[] = {
        {{0.995f, 1.2f, 3.0f}, {0.5f, 0.5f, 0.5f}, true},     // right of the texture
        {{0.5f, 0.6f, 0.4f}, {-0.5f, 0.0f, 0.009f}, true},    // above it
        {{0.5f, 0.6f, 0.4f}, {0.995f, 1.5f, 2.0f}, true},     // below it
        {{-1.0f, 0.005f, 0.0f}, {0.2f, 0.3f, 0.4f}, true},    // left of it
        {{0.995f, 0.5f, 3.0f}, {0.5f, 0.5f, 0.5f}, false},    // one corner inside
        {{-1.0f, 2.0f, 0.5f}, {0.5f, 0.5f, 0.5f}, false},     // across the whole texture
        {{0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, false},      // corners past different edges
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOutsideDecal(at(c.u[0], c.v[0]), at(c.u[1], c.v[1]), at(c.u[2], c.v[2])), c.outside)
            << c.u[0] << " " << c.v[0];
}

class ShadowPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        startSituation();
        ASSERT_NE(situation, nullptr);
        // Built here rather than with the fixture, because the flat globe needs the situation to
        // exist first. The optional also lets TearDown end it before the situation stops.
        ground_.emplace();
    }
    void TearDown() override {
        ground_.reset();  // the situation deletes the globe it made
        stopSituation();
    }
    ScopedAttentionObjects attention_;
    std::optional<ScopedFlatGlobe> ground_;
};

TEST_F(ShadowPointTest, TheGroundPointLiesAlongTheLightWithin3000Feet) {
    // The distance is measured along the light, not downward: from 1,200 ft with a light falling
    // 0.6 per foot it is 1,200 / 0.6 = 2,000 ft. A point below the ground gets the positive
    // distance back to the surface.
    struct Case {
        double altitude;
        SVector light;
        bool found;
        double distance;
    } const cases[] = {{2000.0, {0, -1, 0}, true, 2000.0},
                       {2999.0, {0, -1, 0}, true, 2999.0},
                       {3001.0, {0, -1, 0}, false, 0.0},  // over a cliff edge: nothing in reach
                       {1200.0, {0.8, -0.6, 0}, true, 2000.0},
                       {-50.0, {0, -1, 0}, true, 50.0}};  // 100 ft back toward the sun still counts
    for (const Case& c : cases) {
        situation->lightDirection = c.light;
        CShadow shadow;
        // Starts the shadow somewhere else, so a hit has to overwrite the position to pass the
        // altitude check below.
        shadow.setPosition(makePosition(10.0, 20.0, 777.0));
        const SPosition p = makePosition(0.0, 0.0, c.altitude);
        EXPECT_EQ(shadow.placeAlongLight(p), c.found) << c.altitude;
        EXPECT_EQ(shadow.groundPointFound(), c.found);
        EXPECT_NEAR(shadow.distance(), c.distance, 0.01) << c.altitude;
        if (c.found) {
            EXPECT_NEAR(shadow.position().altitude, 0.0, 1e-6);
        }
    }
}

TEST_F(ShadowPointTest, TheLengthFollowsTheSunsElevation) {
    // The length is the height times the light's horizontal part over its vertical part, in whole
    // feet: 100 * 1.732 gives 173 and 40.4 * 1 gives 40. A light that points upward gives no
    // length.
    struct Case {
        SVector light;
        float height, length;
    } const cases[] = {{{0, -1, 1}, 100.0f, 100.0f}, {{0, -1, std::sqrt(3.0)}, 100.0f, 173.0f},
                       {{-1, -1, 0}, 40.4f, 40.0f}, {{0, 1, 1}, 100.0f, 0.0f}};
    for (const Case& c : cases) {
        situation->lightDirection = c.light;
        EXPECT_FLOAT_EQ(shadowLength(c.height), c.length) << c.light.z;
    }
}

TEST_F(ShadowPointTest, ACloneKeepsThePointAndTheRadius) {
    CShadow shadow;
    shadow.setPosition(makePosition(10.0, 20.0, 30.0));
    shadow.setRadius(5120);
    // The caller owns the object that clone() returns. The cast then checks that the copy is a
    // whole CShadow and not just a base object.
    std::unique_ptr<CWorldObject> copy(shadow.clone());
    auto* clone = dynamic_cast<CShadow*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->position().equals(shadow.position()));
    EXPECT_EQ(clone->radius(), 5120);
}

}  // namespace
