#include "engine/vertexlight.h"

#include <gtest/gtest.h>

#include "engine/fixmatrix.h"
#include "engine/polyscan.h"
#include "engine/testing/fixed_view.h"

namespace {

constexpr std::int32_t kUnitNormal = 0x10000;

class VertexLight : public ::testing::Test {
protected:
    ScopedFixedView view_;
};

TEST_F(VertexLight, AmbientAndDiffuse) {
    struct Case {
        const char* what;
        std::int32_t normal[3];
        std::int32_t light[3];
        std::int32_t intensity;
    };
    const Case cases[] = {
        {"facing away", {0, kUnitNormal, 0}, {0, kUnitNormal, 0}, 0x8000 / 16 + 256},  // 2304
        {"edge on", {kUnitNormal, 0, 0}, {0, -kUnitNormal, 0}, 2304},
        {"head on", {0, 0, kUnitNormal}, {0, 0, -kUnitNormal}, 0xFFFF / 16 + 256},  // 4351
        {"half the light", {0, 0, kUnitNormal}, {0, 0, -0x8000}, 3327},      // half of what ambient leaves
    };
    for (const Case& c : cases) {
        setLightVector16(c.light[0], c.light[1], c.light[2]);
        EXPECT_EQ(computeDiffuseIntensity(c.normal[0], c.normal[1], c.normal[2]), c.intensity) << c.what;
        setSpecularEnabled(0);
        EXPECT_EQ(computeVertexIntensity(c.normal[0], c.normal[1], c.normal[2]), c.intensity) << c.what;
        setSpecularEnabled(1);
    }
}

TEST_F(VertexLight, AmbientIsClampedToAShade) {
    for (auto [given, stored] : {std::pair{-5, 0}, {0x12345, 0xFFFF}, {0x4000, 0x4000}}) {
        setAmbientIntensity(given);
        EXPECT_EQ(ambientIntensity, stored) << given;
    }
    setAmbientIntensity(0);
    setLightVector16(0, kUnitNormal, 0);
    EXPECT_EQ(computeDiffuseIntensity(0, kUnitNormal, 0), 256);
}

// The light reflected off an upward normal runs along -z by the light's z; the eye straight
// along +z sees C equal to that z. At ambient 13 three units of highlight carry into the shade.
TEST_F(VertexLight, NoHighlightBelowTheThreshold) {
    setAmbientIntensity(13);
    eyeOffset[2] = 1000;
    struct Case {
        std::int32_t lightZ, intensity;
    };
    for (const Case& c : {Case{48000, 256}, Case{48001, 257}}) {
        setLightVector16(0, 44620, c.lightZ);  // from below the surface: no diffuse light
        EXPECT_EQ(computeVertexIntensity(0, kUnitNormal, 0), c.intensity) << c.lightZ;
    }
}

TEST_F(VertexLight, TheHighlightFollowsTheEye) {
    setLightVector16(0, 0, -kUnitNormal);
    eyeOffset[2] = 1000;  // the eye where the light reflects to
    EXPECT_EQ(computeVertexIntensity(0, 0, kUnitNormal), 8445);
    EXPECT_EQ(computeDiffuseIntensity(0, 0, kUnitNormal), 4351);
    eyeOffset[2] = -1000;  // the eye behind the surface
    EXPECT_EQ(computeVertexIntensity(0, 0, kUnitNormal), 4351);
    eyeOffset[2] = 1000;
    setSpecularEnabled(0);
    EXPECT_EQ(computeVertexIntensity(0, 0, kUnitNormal), 4351);
}

TEST_F(VertexLight, LightVertexStoresTheIntensityInTheVertex) {
    setLightVector16(0, 0, -kUnitNormal);
    const std::int32_t normal[3] = {0, 0, kUnitNormal};
    vertexList3D[12].rest[kPolyA] = 0;
    EXPECT_EQ(lightVertex(12, normal), 4351);  // the eye at the origin sees no highlight
    EXPECT_EQ(vertexList3D[12].rest[kPolyA], 4351);
}

}  // namespace
