#include "engine/mini3d_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"

namespace {

// What the renderer's lit-list entry received: vertex copies and the flag word.
struct SLitList {
    std::vector<SLitVertex> vertices;
    std::vector<std::uint16_t> indices;
    int flags = 0;
};
std::vector<SLitList> lists;
std::vector<std::string> boundTextures;

int recordList(const SLitVertex* v, int n, const std::uint16_t* indices, int triangles, int flags) {
    lists.push_back(
        {std::vector<SLitVertex>(v, v + n), std::vector<std::uint16_t>(indices, indices + triangles * 3), flags});
    return 0;
}
void* recordTexture(STextureRef& ref, int) {
    boundTextures.emplace_back(ref.name);
    return nullptr;
}
void noUpdate(STextureRef&, const void*, int, int, const void*) {}
void noUpdateBGRA(STextureRef&, const void*, int, int) {}
bool notLoaded(STextureRef&) { return false; }
const STextureCache kRecordingCache = {&recordTexture, &noUpdate, &noUpdateBGRA, &notLoaded};

// A 640 x 480 view turned by a heading and a pitch, the current origin `ahead` feet along
// the line of sight, lit lists recorded.
class Points : public ::testing::Test {
protected:
    void SetUp() override {
        lists.clear();
        boundTextures.clear();
        rendererEntries.APIDLLpolyListD3DL = &recordList;
        rendererActive = 1;
        setTextureCache(&kRecordingCache);
    }
    static void view(float heading, float pitch, float ahead) {
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        const float ch = std::cos(heading), sh = std::sin(heading), cp = std::cos(pitch), sp = std::sin(pitch);
        // Rows give the world axes in view terms: heading about y, then pitch about x.
        const float m[9] = {ch, sh * sp, sh * cp, 0, cp, -sp, -sh, ch * sp, ch * cp};
        const float angles[3] = {pitch, heading, 0};
        CMini3D::setViewRotation(m, angles);
        // The view axis in world terms is the third column.
        CMini3D::translateTo(m[2] * ahead, m[5] * ahead, m[8] * ahead);
    }
    static SClipVertex project(const SLitVertex& v) {
        const float p[3] = {v.x, v.y, v.z};
        SClipVertex out;
        CMini3D::transformToEye(p, out);
        return out;
    }
    ScopedDrawState state_;
};

TEST_F(Points, APointIsTwoPixelsAcrossInThePaletteColour) {
    vgaPalette[7 * 3] = 0x12;
    vgaPalette[7 * 3 + 1] = 0x34;
    vgaPalette[7 * 3 + 2] = 0x56;
    for (float ahead : {50.0f, 5000.0f}) {
        lists.clear();
        view(0.5f, -0.2f, ahead);
        drawMini3DPoint(mini3DPaletteColour(7));
        ASSERT_EQ(lists.size(), 1u);
        const SLitList& list = lists[0];
        ASSERT_EQ(list.vertices.size(), 4u);
        EXPECT_EQ(list.indices, (std::vector<std::uint16_t>{0, 2, 1, 0, 3, 2}));
        EXPECT_EQ(list.flags & 0x01, 0) << "flat, untextured";
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const SLitVertex& v : list.vertices) {
            EXPECT_EQ(v.diffuse, 0xFF123456u);
            const SClipVertex s = project(v);
            ASSERT_EQ(s.outcode, 0);
            EXPECT_NEAR(s.z, ahead, ahead * 1e-4f) << "facing the viewer";
            left = std::min(left, s.sx);
            right = std::max(right, s.sx);
            top = std::min(top, s.sy);
            bottom = std::max(bottom, s.sy);
        }
        // Centred on the view; two pixels on the narrower axis.
        EXPECT_NEAR((left + right) / 2, CMini3D::viewportCenterX, 0.01f);
        EXPECT_NEAR((top + bottom) / 2, CMini3D::viewportCenterY, 0.01f);
        EXPECT_NEAR(std::min(right - left, bottom - top), 2.0f, 0.01f);
    }
    EXPECT_EQ(CMini3D::renderFlags, 0x205) << "the flag word is put back";
}

TEST_F(Points, NothingBehindTheEye) {
    view(0, 0, -100);
    drawMini3DPoint(0xFFFFFFFF);
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(mini3DRowsSpanned(10), -1);
}

TEST_F(Points, RowsSpannedFollowTheDepth) {
    view(0, 0, 100);
    // Scale y is 640/480 of the projection scale; half the viewport is 239.5 rows.
    EXPECT_EQ(mini3DRowsSpanned(10), static_cast<int>(10 * (640.0f / 480.0f) * 239.5f / 100));
    view(0, 0, 1000);
    EXPECT_EQ(mini3DRowsSpanned(1), 0);
}

TEST_F(Points, SquaresKeepTheirEdgeAndPutTheStateBack) {
    struct Case {
        bool textured, unfogged;
        int flagBits, clearBits;
    };
    // Flag word: 0x01 textured, 0x08 fog, 0x122 blending, 0x80 depth write.
    const Case cases[] = {
        {false, false, 0x08 | 0xC0, 0x01 | 0x122},
        {false, true, 0xC0, 0x01 | 0x08},
        {true, false, 0x01 | 0x08 | 0x122 | 0x40, 0x80},
        {true, true, 0x01 | 0x122 | 0x40, 0x08 | 0x80},
    };
    for (const Case& c : cases) {
        lists.clear();
        boundTextures.clear();
        view(-1.0f, 0.7f, 300);
        CMini3D::fogEnabled = 1;  // the recording renderer offers no fog entry to enable it by
        STextureRef smoke;
        std::strcpy(smoke.name, "smoke.raw");
        drawMini3DFacingSquare(8, 0x80FFFFFF, c.textured ? &smoke : nullptr, c.unfogged);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].flags & c.flagBits, c.flagBits) << c.textured << c.unfogged;
        EXPECT_EQ(lists[0].flags & c.clearBits, 0) << c.textured << c.unfogged;
        EXPECT_EQ(boundTextures, c.textured ? std::vector<std::string>{"smoke.raw"} : std::vector<std::string>{});
        const auto& v = lists[0].vertices;
        for (int i = 0; i < 4; ++i) {
            const SLitVertex& a = v[i];
            const SLitVertex& b = v[(i + 1) % 4];
            EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 8.0f, 1e-3f);
            EXPECT_NEAR(project(a).z, 300.0f, 0.05f);
        }
        // Texture corners span the whole texture.
        EXPECT_EQ(v[0].u, 1);
        EXPECT_EQ(v[2].u, 0);
        EXPECT_EQ(v[2].v, 1);
        EXPECT_EQ(CMini3D::fogEnabled, 1);
        EXPECT_EQ(CMini3D::blendingEnabled, 0);
        EXPECT_EQ(CMini3D::depthFlags, 0xC0);
        EXPECT_EQ(CMini3D::renderFlags, 0x205);
    }
}

}  // namespace
