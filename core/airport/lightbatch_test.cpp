/*
 * Checks the light sprites, their colour lists, the line walk and the colour rules of light lines
 * against a camera that looks along z. Tests set the view, add points or draw a line, and then
 * read the shared lists back through small helpers that recover count, size and centre from the
 * raw vertices. The batch and its lists are process-wide, so the fixture makes and empties them
 * before a test and frees them after it, and a test resets the batch between cases that count
 * lights. Lines belong to a bare runway with no airport, whose length, markings and light
 * intensity the tests set directly.
 */
#include "core/airport/lightbatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/airport/runway.h"
#include "core/airport/testing/eye_view.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"

namespace {

// Tests that pass a tall viewport keep a pixel far smaller than a light, so sprite sizes show as
// they are.
using airporttesting::lookAlongZ;

// Lists made and freed around a test, and the pipeline put back.
class LightBatchTest : public ::testing::Test {
protected:
    LightBatchTest() {
        createLightLists();
        runwayLightBatch.reset();
        // Fog is moved far beyond the depths the tests use, so it dims nothing unless a test sets
        // its own range.
        CMini3D::fogStart = 1e6f;
        CMini3D::fogEnd = 2e6f;
    }
    ~LightBatchTest() override { freeLightLists(); }

    // A light is two triangles, so the triangle count is twice the number of lights.
    static int lights(int list) { return lightLists[list]->triangleCount / 2; }
    static int allLights() {
        int n = 0;
        for (int i = 0; i < kLightListCount; ++i) n += lights(i);
        return n;
    }
    // The half size of sprite i of a list, from its corners and the camera's axes.
    static float halfSize(int list, int i) {
        // Each sprite owns four consecutive vertices, and corners 0 and 2 are diagonally opposite.
        // That diagonal is twice the half size times the sum of the camera's two screen axes, so
        // dividing by twice the length of that sum gives the half size back for any camera
        // direction.
        const SLitVertex* v = lightLists[list]->vertices + 4 * i;
        const float* m = CMini3D::getInverseMatrix();
        const float ax = m[0] + m[1], ay = m[4] + m[5], az = m[8] + m[9];
        const float dx = v[0].x - v[2].x, dy = v[0].y - v[2].y, dz = v[0].z - v[2].z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) / (2 * std::sqrt(ax * ax + ay * ay + az * az));
    }
    // The sprite centres of a list, z only.
    static std::vector<float> centresZ(int list) {
        std::vector<float> out;
        for (int i = 0; i < lights(list); ++i) {
            const SLitVertex* v = lightLists[list]->vertices + 4 * i;
            out.push_back((v[0].z + v[2].z) / 2);
        }
        return out;
    }

    // Being a member, this is built before the fixture's constructor body changes the fog and is
    // destroyed after the lists are freed.
    ScopedDrawState state_;
    CRunway runway_{nullptr};
};

TEST_F(LightBatchTest, PointsAreSizedByDepthAndIntensity) {
    lookAlongZ(0, 0, 0, 99999);
    struct Case {
        bool large;
        float depth, intensity;
        float size;  // 0: nothing drawn
    } const cases[] = {
        {false, 2500, 0.5f, 2},    {false, 40000, 0.5f, 0}, {false, 36000, 0.1f, 1}, {false, 1000, 1.0f, 4},
        {true, 30000, 1.0f, 5},    {true, 3000, 1.0f, 5},   {true, 2000, 1.0f, 5},   {true, 40000, 0.2f, 0},
        {true, 40000, 1.0f, 0.0f}, {true, 10000, 1.0f, 5},
    };
    // Each case starts from an empty list, so sprite 0 is the one just added. Of the small points,
    // one at 36,000 ft and intensity 0.1 still has size 1, while at 40,000 ft neither kind is
    // drawn.
    for (const Case& c : cases) {
        runwayLightBatch.reset();
        if (c.large)
            runwayLightBatch.addLargePoint(0, 0, c.depth, 255, c.intensity);
        else
            runwayLightBatch.addPoint(0, 0, c.depth, 255, c.intensity);
        SCOPED_TRACE(testing::Message() << c.large << " " << c.depth << " " << c.intensity);
        // This has to stop the test on failure: halfSize would otherwise read vertices of a sprite
        // that was not added.
        ASSERT_EQ(lights(kWhiteLights), c.size > 0 ? 1 : 0);
        if (c.size > 0) {
            EXPECT_NEAR(halfSize(kWhiteLights, 0), c.size, 1e-3);
        }
    }
    // A large point at 30,000 ft with intensity 2: k is 0, so the floor of 5 holds.
    runwayLightBatch.reset();
    runwayLightBatch.addLargePoint(0, 0, 15000, 255, 2.0f);
    EXPECT_NEAR(halfSize(kWhiteLights, 0), 5, 1e-3);  // k = 1, size 2, raised to 5
}

TEST_F(LightBatchTest, SpriteFacesTheCameraAndNeverShrinksBelowAPixel) {
    lookAlongZ(0, 0, 0, 480);
    runwayLightBatch.addPoint(0, 0, 24000, 249, 1.0f);  // size 1, a pixel is 100 ft there
    ASSERT_EQ(lights(kRedLights), 1);
    // With 480 rows the scale is 240 pixels per unit of slope, so a pixel at 24,000 ft spans 24000
    // / 240 = 100 ft. The sprite's own size of 1 would be lost, so its half size is raised to that
    // one pixel.
    EXPECT_NEAR(halfSize(kRedLights, 0), 24000.0f / 240.0f, 0.01);
    const SLitVertex* v = lightLists[kRedLights]->vertices;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i].z, 24000);  // in the screen's plane
    // The corners go round the square in this order, which is why 0 and 2 are opposite. The
    // coordinates stop 1/32 short of the texture's edges.
    const float uv[4][2] = {{31.f / 32, 1.f / 32}, {1.f / 32, 1.f / 32}, {1.f / 32, 31.f / 32}, {31.f / 32, 31.f / 32}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, uv[i][0]);
        EXPECT_FLOAT_EQ(v[i].v, uv[i][1]);
        // Alpha is masked off because it carries the fade. The colour bits stay white even though
        // this light is in the red list.
        EXPECT_EQ(v[i].diffuse & 0xFFFFFFu, 0xFFFFFFu);
    }
    // Both triangles wind clockwise on screen, the winding the renderer keeps.
    for (int k = 0; k < 2; ++k) {
        SClipVertex p[3];
        for (int j = 0; j < 3; ++j) CMini3D::transformToEye(&v[lightLists[kRedLights]->triangles[k * 3 + j]].x, p[j]);
        // Right then down is a clockwise turn on screen: for the points (0,0), (1,0), (0,1) the
        // result is 1, so positive means clockwise.
        const float cross = (p[1].sx - p[0].sx) * (p[2].sy - p[0].sy) - (p[1].sy - p[0].sy) * (p[2].sx - p[0].sx);
        EXPECT_GT(cross, 0) << k;  // y grows downwards
    }
    // Clipped or behind the eye: nothing.
    runwayLightBatch.addPoint(0, 0, -100, 249, 1.0f);
    // At a depth of 100 ft, 5,000 ft to the side is far outside the view.
    runwayLightBatch.addPoint(5000, 0, 100, 249, 1.0f);
    EXPECT_EQ(lights(kRedLights), 1);
}

TEST_F(LightBatchTest, ColourValuesAndTheirAliasesChooseTheList) {
    lookAlongZ(0, 0, 0);
    const struct {
        int colour, list;
    } cases[] = {{249, kRedLights}, {1, kRedLights},     {251, kYellowLights}, {3, kYellowLights}, {250, kGreenLights},
                 {2, kGreenLights}, {255, kWhiteLights}, {7, kWhiteLights},    {252, kBlueLights}, {4, kBlueLights}};
    for (const auto& c : cases) {
        runwayLightBatch.reset();
        runwayLightBatch.addPoint(0, 0, 1000, c.colour, 1.0f);
        EXPECT_EQ(lights(c.list), 1) << c.colour;
        EXPECT_EQ(allLights(), 1) << c.colour;
    }
    runwayLightBatch.reset();
    runwayLightBatch.addPoint(0, 0, 1000, 0, 1.0f);  // unlit
    EXPECT_EQ(allLights(), 0);
    // These sit just outside the accepted values and in the gaps between them: 5 and 6 lie between
    // the aliases 4 and 7, and 253 and 254 between 252 and 255.
    for (int illegal : {5, 6, 248, 253, 254, 256, -1})
        EXPECT_FATAL(runwayLightBatch.addPoint(0, 0, 1000, illegal, 1.0f), "illegal runway light color");
}

TEST_F(LightBatchTest, AListHoldsHalfItsTriangleLimitInLights) {
    lookAlongZ(0, 0, 0);
    const struct {
        int colour, list, most;
    } cases[] = {{249, kRedLights, 250},
                 {251, kYellowLights, 250},
                 {250, kGreenLights, 1200},
                 {255, kWhiteLights, 500},
                 {252, kBlueLights, 1200}};
    for (const auto& c : cases) {
        runwayLightBatch.reset();
        for (int i = 0; i < c.most + 30; ++i) {
            // Checked before the add, so at step i the list holds i lights until it is full. With
            // a limit of 250 the answer turns true at i = 250, and the 30 further adds must be
            // dropped without a write past the end.
            EXPECT_EQ(lightListsFull(), i >= c.most) << c.colour << " " << i;
            runwayLightBatch.addPoint(static_cast<float>(i % 40), 0, 1000, c.colour, 1.0f);
        }
        EXPECT_EQ(lights(c.list), c.most);
        EXPECT_TRUE(lightListsFull());
        runwayLightBatch.reset();
        EXPECT_FALSE(lightListsFull());
        // A reset list has to take lights again, not just report that it has room.
        runwayLightBatch.addPoint(0, 0, 1000, c.colour, 1.0f);
        EXPECT_EQ(lights(c.list), 1);
    }
}

TEST_F(LightBatchTest, AlphaFadesWithFogAndDistance) {
    lookAlongZ(0, 0, 0);
    // The fade runs from 0 at 12,152 ft to 0.75 at 30,380 ft. At 21,266 ft it is halfway, so 0.375
    // is taken away and 223 * 0.625 = 139.375 is cut to 139.
    const ScopedValue<float> fadeMin(runwayLightDistanceFadeMinFeet, 12152), fadeMax(runwayLightDistanceFadeMaxFeet, 30380),
        ratio(runwayLightDistanceFadeMaxRatio, 0.75f), penetration(runwayLightFogPenetration, 1000);
    const struct {
        float fogStart, fogEnd, depth;
        unsigned alpha;
    } cases[] = {
        {1e6f, 2e6f, 1000, 223},  {1e6f, 2e6f, 36000, 55},                         // 223 - 167.25, cut
        {1e6f, 2e6f, 21266, 139},                                                  // g = 0.375
        {1000, 3000, 2500, 111},                                                   // f = 0.5
        {1000, 3000, 4000, 0},    {1000, 3000, 1000, 223}, {1000, 3000, 3900, 7},  // f = 29/30
    };
    // The penetration of 1,000 ft pushes the end of the fog out from 3,000 to 4,000 ft. At 2,500
    // ft the fogged part is 1500 / 3000 = 0.5, leaving 111. At 4,000 ft nothing is left, yet the
    // sprite is still added with alpha 0.
    for (const auto& c : cases) {
        runwayLightBatch.reset();
        CMini3D::fogStart = c.fogStart;
        CMini3D::fogEnd = c.fogEnd;
        runwayLightBatch.addLargePoint(0, 0, c.depth, 255, 1.0f);
        ASSERT_EQ(lights(kWhiteLights), 1);
        EXPECT_EQ(lightLists[kWhiteLights]->vertices[0].diffuse >> 24, c.alpha) << c.depth;
    }
}

TEST_F(LightBatchTest, FlushDrawsEachFilledColourOnceAndKeepsTheLists) {
    lookAlongZ(0, 0, 0);
    FakeRenderer fake;
    rendererEntries.APIDLLpolyListD3DL = &FakeRenderer::polyListD3DL;
    rendererEntries.APIDLLsetDestBlend = &FakeRenderer::setDestBlend;
    rendererActive = 1;
    // Blue goes in first but must be drawn last: lists are drawn in the order of the enum, not in
    // the order of adding. Colours 1 and 249 share the red list.
    runwayLightBatch.addPoint(0, 0, 1000, 252, 1.0f);
    runwayLightBatch.addPoint(0, 0, 1000, 1, 1.0f);
    runwayLightBatch.addPoint(10, 0, 1000, 249, 1.0f);
    // The second pass shows that a flush leaves the lists filled, so the same lights can be drawn
    // again.
    for (int pass = 0; pass < 2; ++pass) {
        FakeRenderer::lists.clear();
        FakeRenderer::calls.clear();
        runwayLightBatch.flush();
        ASSERT_EQ(FakeRenderer::lists.size(), 2u);  // red, then blue
        // Comparing pointers shows that the list's own vertex buffer is handed to the renderer.
        // Two red lights make 4 triangles over 8 vertices.
        EXPECT_EQ(FakeRenderer::lists[0].vertices, lightLists[kRedLights]->vertices);
        EXPECT_EQ(FakeRenderer::lists[0].triangles, 4);
        EXPECT_EQ(FakeRenderer::lists[0].n, 8);
        EXPECT_EQ(FakeRenderer::lists[1].vertices, lightLists[kBlueLights]->vertices);
        EXPECT_EQ(FakeRenderer::lists[1].triangles, 2);
        // The blend mode is set before the first list and put back after the last, and the checks
        // below expect the pipeline state to be back at 0.
        EXPECT_EQ(FakeRenderer::calls.front(), "setDestBlend");
        EXPECT_EQ(FakeRenderer::calls.back(), "setDestBlend");
        EXPECT_EQ(CMini3D::destBlend, 0);
        EXPECT_EQ(CMini3D::blendingEnabled, 0);
        EXPECT_EQ(CMini3D::depthFlags, 0);
    }
    runwayLightBatch.reset();
    FakeRenderer::lists.clear();
    runwayLightBatch.flush();
    EXPECT_TRUE(FakeRenderer::lists.empty());
}

TEST_F(LightBatchTest, WalkGivesBothEndsAndEvenSteps) {
    lookAlongZ(-100, 20, 0);
    const struct {
        float z1, z2, spacing;
        std::vector<float> at;
    } cases[] = {
        {200, 1000, 200, {200, 400, 600, 800, 1000}},
        {200, 350, 200, {200, 350}},
        {1000, 200, 400, {1000, 600, 200}},
        {300, 300, 50, {300, 300}},  // no length: one step
    };
    // The number of steps is a whole number of at least one, so the step is fitted to the line:
    // 150 ft at a spacing of 200 becomes one step of 150. A line given from far to near is walked
    // backwards.
    for (const auto& c : cases) {
        SLightLineDuvudo walk;
        walk.start(0, 0, c.z1, 0, 0, c.z2, c.spacing);
        double p[3], e[3];
        float t;
        std::vector<float> got, ts;
        while (walk.next(p, e, t)) {
            got.push_back(static_cast<float>(p[2]));
            ts.push_back(t);
            EXPECT_NEAR(e[2], p[2], 1e-3);  // the eye sits at z 0 looking along z
            // The camera stands at x = -100, so eye-space x is 100 more than world x.
            EXPECT_NEAR(e[0], p[0] + 100, 1e-3);
        }
        ASSERT_EQ(got.size(), c.at.size()) << c.z1 << " " << c.z2;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.at[i], 1e-3);
        EXPECT_EQ(ts.front(), 0.0f);
        // The call to next that ends the walk is counted too, hence one more than the positions
        // given.
        EXPECT_EQ(walk.count, static_cast<int>(got.size()) + 1);
    }
    // Both ends beyond one side of the view: over at once.
    SLightLineDuvudo out;
    out.start(-5000, 0, 100, -4000, 0, 900, 10);
    double p[3], e[3];
    float t;
    EXPECT_FALSE(out.next(p, e, t));
}

TEST_F(LightBatchTest, LinesPlaceTheirLightsAndMergeThoseOnTopOfEachOther) {
    lookAlongZ(-100, 20, 0);
    CLightLine line(&runway_, 0, 200, 0, 1000, 200);
    line.colour = 250;
    line.draw();
    EXPECT_EQ(centresZ(kGreenLights), (std::vector<float>{200, 400, 600, 800, 1000}));
    runwayLightBatch.reset();
    CLightLine shortLine(&runway_, 0, 200, 0, 350, 200);
    shortLine.colour = 250;
    shortLine.draw();
    EXPECT_EQ(centresZ(kGreenLights), (std::vector<float>{200, 350}));
    // Seen end on from far away the lights fall on one pixel: the first stands for them all.
    runwayLightBatch.reset();
    // The line has 1000 / 10 + 1 = 101 lights, seen from 20,000 ft behind its start.
    lookAlongZ(0, 5, -20000);
    CLightLine far(&runway_, 0, 0, 0, 1000, 10);
    far.colour = 255;
    far.draw();
    EXPECT_EQ(lights(kWhiteLights), 1);
    // A row does the same at its own size.
    runwayLightBatch.reset();
    lookAlongZ(-100, 20, 0);
    addLightRow(0, 200, 0, 1000, 200, 255, 1.0f, runwayLightBatch);
    EXPECT_EQ(centresZ(kWhiteLights), (std::vector<float>{200, 400, 600, 800, 1000}));
}

TEST_F(LightBatchTest, LineLightSizeReachesFarther) {
    lookAlongZ(0, 0, 0, 499999);
    runway_.lightIntensity = 0.1f;
    const struct {
        double depth;
        int size;
    } cases[] = {{0, 1}, {2000, 1}, {105599, 1}, {105600, 0}, {200000, 0}};
    for (const auto& c : cases) {
        CLightLine line(&runway_, 0, 0, 0, 0, 10);
        // lightSize reads its depth from eyePos, which a walk normally fills; setting it here
        // tests the size without drawing. The cut-off itself, 105,600 ft, already gives 0.
        line.eyePos[2] = c.depth;
        EXPECT_EQ(line.lightSize(), c.size) << c.depth;
    }
    runway_.lightIntensity = 1.0f;
    CLightLine line(&runway_, 0, 0, 0, 0, 10);
    line.eyePos[2] = 0;
    EXPECT_EQ(line.lightSize(), 4);
    line.eyePos[2] = 5000;
    EXPECT_EQ(line.lightSize(), 2);
    // A row's lights stop at 36,960 ft instead.
    runwayLightBatch.reset();
    // Start and end coincide, so the walk gives the same point twice and the second light is
    // skipped as lying on the first.
    addLightRow(0, 36000, 0, 36000, 10, 255, 0.1f, runwayLightBatch);
    EXPECT_EQ(lights(kWhiteLights), 1);
    runwayLightBatch.reset();
    addLightRow(0, 37000, 0, 37000, 10, 255, 0.1f, runwayLightBatch);
    EXPECT_EQ(lights(kWhiteLights), 0);
}

TEST_F(LightBatchTest, CentrelineColoursCountDownToEachEnd) {
    runway_.length = 10000;
    lookAlongZ(0, 10, 5000);
    CCenterlineLights line(&runway_, 0, 0, 0, 10000, 50);
    const struct {
        double z, eyeZ;
        int colour;
    } cases[] = {
        {100, 5000, 249},  {950, 5000, 249},  {1050, 5000, 249}, {1100, 5000, 255}, {2950, 5000, 249},
        {3000, 5000, 255}, {5000, 4000, 255}, {7000, 5000, 255}, {7100, 5000, 255}, {7050, 5000, 249},
        {8900, 5000, 255}, {8950, 5000, 249}, {9000, 5000, 249}, {9950, 5000, 249}, {100, 50, 255},
        {1050, 1000, 255}, {9950, 9990, 255}, {8950, 9000, 255},
    };
    // Distance is counted to the runway end on the far side of the light from the eye. Up to 1,000
    // ft it is red, and from there to 3,000 ft every other 50 ft step is red: 1,050 ft is step 1
    // and red, 1,100 ft is step 2 and white. The light at 100 is red from 5000 but white from 50,
    // where 9,900 ft still lie beyond it.
    for (const auto& c : cases) {
        lookAlongZ(0, 10, c.eyeZ);
        line.lightPos[2] = c.z;
        EXPECT_EQ(line.lightColour(), c.colour) << c.z << " from " << c.eyeZ;
    }
    lookAlongZ(30, 10, 5000);
    EXPECT_TRUE(line.isLightVisible(0, 5100));
    // The eye is 30 ft to the side. A light 100 ft along shows; at 20 ft, and at exactly 30 ft, it
    // does not.
    EXPECT_FALSE(line.isLightVisible(0, 5020));
    EXPECT_FALSE(line.isLightVisible(0, 5030));
}

TEST_F(LightBatchTest, CentrelineDrawShowsRedNearTheFarEnd) {
    runway_.length = 10000;
    lookAlongZ(-20, 40, 5000);
    CCenterlineLights line(&runway_, 0, 0, 0, 10000, 50);
    line.draw();
    for (float z : centresZ(kRedLights)) {
        // Repeats the colour rule for the end at 10,000: a light at 8,950 has 1,050 ft left, step
        // 1, which is odd and so red.
        const bool alternating = z > 7000 && z < 9000 && static_cast<int>((10000 - z - 1000) / 50) % 2 == 1;
        EXPECT_TRUE(z >= 9000 || alternating) << z;
    }
    for (float z : centresZ(kWhiteLights)) EXPECT_LT(z, 9000) << z;
    // Without these two checks the loops above would pass on empty lists.
    EXPECT_GT(lights(kRedLights), 0);
    EXPECT_GT(lights(kWhiteLights), 0);
}

TEST_F(LightBatchTest, EdgeLightsTurnYellowInTheCautionZone) {
    runway_.length = 8000;
    CEdgeLight edge(&runway_, 0, 0, 0, 8000, 200);
    edge.cautionZoneLength = 2000;
    const struct {
        int baseMarks, recipMarks;
        double z, eyeZ;
        int colour;
    } cases[] = {
        {7, 0, 7000, 1000, 251}, {9, 0, 6000, 1000, 251},  {10, 0, 6000, 6500, 255},
        {3, 0, 7000, 1000, 255}, {0, 10, 1000, 7000, 251}, {0, 7, 2000, 7000, 251},
        {0, 9, 2100, 7000, 255}, {0, 4, 1000, 7000, 255},  {10, 10, 4000, 1000, 255},
    };
    // The markings that count are those of the end the eye looks from: base when the light lies at
    // a greater z than the eye, recip otherwise. Of the values tried, 7, 9 and 10 give a caution
    // zone and 3 and 4 do not. The zone's edge is included: at 6,000 of 8,000 ft exactly 2,000
    // remain and the light is yellow.
    for (const auto& c : cases) {
        runway_.base.markings = c.baseMarks;
        runway_.recip.markings = c.recipMarks;
        lookAlongZ(0, 10, c.eyeZ);
        edge.lightPos[2] = c.z;
        EXPECT_EQ(edge.lightColour(), c.colour) << c.baseMarks << c.recipMarks << " " << c.z;
    }
}

}  // namespace
