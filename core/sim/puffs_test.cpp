/*
 * Checks the puff pool in two layers: slots, ageing and colours by reading the pool directly, and
 * drawing by catching what reaches the renderer. Both fixtures work on the global pool, so it is
 * emptied before and after each test and the random sequence is seeded anew. The drawing fixture
 * builds on the first, replacing the renderer's list entry and the texture cache with static
 * recorders, then placing the eye at the point from which the puffs are measured.
 */
#include "core/sim/puffs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/weather/weather.h"
#include "engine/mini3d.h"
#include "engine/mini3d_points.h"
#include "engine/testing/draw_state.h"
#include "platform/random.h"
#include "support/testing/scoped_seam.h"

namespace {

// A clean pool, a known random sequence and daylight; the pool emptied again after.
class Puffs : public ::testing::Test {
protected:
    void SetUp() override {
        puffPool.clear();
        platform::seedRandom(7);
    }
    void TearDown() override {
        puffPool.clear();
        mini3DGreyScale = 0;
    }
    // The situation's day phase as a test hands it in, day until then.
    int phase_ = 1;
    // One unit of the first coordinate is taken as 101.27 feet, so tests can place puffs in feet
    // north of a fixed point at altitude 500.
    static SPosition at(double northFeet) { return makePosition(160000.0 + northFeet / 101.27, -440000.0, 500.0); }
};

TEST_F(Puffs, ThePoolRefusesTheTwoHundredAndFirstPuff) {
    for (int i = 0; i < kPuffCount; ++i) ASSERT_EQ(spawnSurfacePuff(at(i), 0, 1.0f, phase_), i);
    EXPECT_EQ(spawnSurfacePuff(at(500), 0, 1.0f, phase_), kPuffCount);
    EXPECT_EQ(puffPool.activeCount(), kPuffCount);
    // The refused spawn at 500 must not have replaced the position of the last successful one.
    EXPECT_TRUE(puffPool.lastSpawnPosition().equals(at(kPuffCount - 1)));
    // A freed slot is the one the next spawn takes.
    EXPECT_EQ(removePuffAt(at(37)), kPuffCount - 1);
    // Slot 37 is the only free one among 200, so the search has to stop there.
    EXPECT_EQ(spawnSurfacePuff(at(600), 0, 1.0f, phase_), 37);
}

TEST_F(Puffs, BaseSizeDefaultsToTwoFeetAndSetsTheStartingDrift) {
    // A negative base size asks for the default of 2, which puts the starting height at 1 and
    // limits the sideways drift to 1 either way.
    const int slot = spawnSurfacePuff(at(0), 0, -1.0f, phase_);
    const SPuff& p = puffPool.puff(slot);
    EXPECT_FLOAT_EQ(p.baseSize, 2.0f);
    EXPECT_DOUBLE_EQ(p.drift[1], 1.0);
    EXPECT_LE(std::abs(p.drift[0]), 1.0);
    EXPECT_LE(std::abs(p.drift[2]), 1.0);
    EXPECT_GE(p.growthRate, 6.4f);
    EXPECT_LE(p.growthRate, 32.0f);
    EXPECT_FLOAT_EQ(puffPool.puff(spawnSurfacePuff(at(1), 0, 0.0f, phase_)).baseSize, 0.0f);
}

TEST_F(Puffs, APuffGrowingAtTheSlowestRateLivesTwoAndAHalfSecondsAndRisesMeanwhile) {
    const int slot = spawnColouredPuff(at(0), 10, 20, 30, 255, 4.0f, phase_);
    // The random rate is overwritten so the lifetime is known: 24 steps of 0.1 seconds reach
    // 15.36, and the 25th brings the size to 16 and ends the puff.
    puffPool.puff(slot).growthRate = 6.4f;
    for (int i = 0; i < 24; ++i) updatePuffs(0.1f);
    ASSERT_TRUE(puffPool.puff(slot).active);
    // Base size 4 starts the puff 2 feet up, and 2.4 seconds at 2 feet a second add 4.8.
    EXPECT_NEAR(puffPool.puff(slot).drift[1], 2.0 + 2.0 * 2.4, 1e-4);
    updatePuffs(0.1f);
    EXPECT_FALSE(puffPool.puff(slot).active);
    EXPECT_EQ(puffPool.activeCount(), 0);
}

TEST_F(Puffs, ARecyclingPuffRestartsSmallAndLowUntilRemoved) {
    const int slot = spawnRecyclingSurfacePuff(at(0), 3, 4.0f, phase_);
    updatePuffs(0.5f);
    EXPECT_GT(puffPool.puff(slot).drift[1], 2.0);
    // Even the slowest rate adds 64 in ten seconds. The size must still come back as exactly 0,
    // because the excess is discarded.
    updatePuffs(10.0f);  // past full size whatever the rate
    const SPuff& p = puffPool.puff(slot);
    ASSERT_TRUE(p.active);
    EXPECT_FLOAT_EQ(p.size, 0.0f);
    EXPECT_DOUBLE_EQ(p.drift[1], 2.0);
    EXPECT_EQ(removePuffAt(at(0)), 0);
    // The slot's next puff, spawned plain, ends as plain puffs do.
    ASSERT_EQ(spawnSurfacePuff(at(1), 0, 4.0f, phase_), slot);
    // The slot held a recycling puff before, so this fails if a spawn leaves the old recycle flag
    // in place.
    updatePuffs(10.0f);
    EXPECT_FALSE(puffPool.puff(slot).active);
}

TEST_F(Puffs, RemovingEndsOnlyAPuffSpawnedExactlyThere) {
    spawnSurfacePuff(at(0), 0, 1.0f, phase_);
    spawnSurfacePuff(at(0), 0, 1.0f, phase_);
    SPosition near = at(0);
    near.altitude += 0.001;
    // A thousandth in altitude is enough to miss, and the returned count shows that both puffs
    // remain.
    EXPECT_EQ(removePuffAt(near), 2);
    EXPECT_EQ(removePuffAt(at(0)), 1);
    // Two puffs share the position; one call ends one of them, the lower slot first.
    EXPECT_FALSE(puffPool.puff(0).active);
    EXPECT_TRUE(puffPool.puff(1).active);
}

TEST_F(Puffs, ColoursFollowTheDayPhaseAndTheSurface) {
    struct Case {
        int phase, surface;
        std::uint32_t colour;  // of a white puff
    };
    // White shows the light factor directly: half of 255 is 127.5 and rounds to 128, or 0x80, and
    // a quarter is 63.75 and rounds to 64, or 0x40. Alpha is not dimmed.
    for (const Case& c :
         {Case{1, 0, 0x80FFFFFFu}, Case{0, 0, 0x80808080u}, Case{2, 1, 0x80808080u}, Case{3, 0, 0x80404040u}}) {
        phase_ = c.phase;
        puffPool.clear();
        EXPECT_EQ(puffPool.puff(spawnSurfacePuff(at(0), c.surface, 1.0f, phase_)).colour, c.colour) << c.phase;
    }
    // Dust at night is a quarter of the same dust by day: same random weight for both.
    for (int surface : {2, 3, 4}) {
        phase_ = 1;
        platform::seedRandom(11);
        puffPool.clear();
        const std::uint32_t day = puffPool.puff(spawnSurfacePuff(at(0), surface, 1.0f, phase_)).colour;
        phase_ = 3;
        // Seeding again repeats the same draws in the same order, so the night puff gets the
        // weight the day puff had and only the light differs.
        platform::seedRandom(11);
        puffPool.clear();
        const std::uint32_t night = puffPool.puff(spawnSurfacePuff(at(0), surface, 1.0f, phase_)).colour;
        EXPECT_EQ(day >> 24, 128u);
        EXPECT_EQ(night >> 24, 128u);
        for (int shift : {16, 8, 0}) {
            const int d = static_cast<int>((day >> shift) & 255), n = static_cast<int>((night >> shift) & 255);
            EXPECT_EQ(n, static_cast<int>(std::lround(d / 4.0))) << shift;
        }
        // Dust lightens toward white, never below its base colour.
        EXPECT_GE((day >> 8) & 255, 200u);
        EXPECT_GE(day & 255, 148u);
    }
}

TEST_F(Puffs, GreyScaleTurnsRandomisedDustGrey) {
    mini3DGreyScale = 1;
    const std::uint32_t c = puffPool.puff(spawnSurfacePuff(at(0), 2, 1.0f, phase_)).colour;
    // Equal neighbours, compared pairwise, mean that all three channels match.
    EXPECT_EQ((c >> 16) & 255, (c >> 8) & 255);
    EXPECT_EQ((c >> 8) & 255, c & 255);
}

// Drawing: a 640 x 480 view looking north from the eye, the lit lists and bound textures kept.
class PuffDrawing : public Puffs {
protected:
    struct SList {
        std::vector<SLitVertex> vertices;
        std::vector<std::uint16_t> indices;
        std::string texture;
        int depthFlags;
    };
    // The recorders are static because the renderer and the texture cache take plain function
    // pointers, which carry no fixture. What they keep therefore outlives a test, and SetUp clears
    // the lists.
    static std::vector<SList>& lists() {
        static std::vector<SList> recorded;
        return recorded;
    }
    static std::string& bound() {
        static std::string name;
        return name;
    }
    static int record(const SLitVertex* v, int n, const std::uint16_t* idx, int triangles, int) {
        // The vertices are copied, since the pool writes its next batch over the same buffer. The
        // texture name and depth mode are taken at this moment for the same reason: both change
        // later.
        lists().push_back({std::vector<SLitVertex>(v, v + n), std::vector<std::uint16_t>(idx, idx + triangles * 3),
                           bound(), CMini3D::depthFlags});
        return 0;
    }
    static void* bind(STextureRef& ref, int) {
        bound() = ref.name;
        return nullptr;
    }
    void SetUp() override {
        Puffs::SetUp();
        lists().clear();
        rendererEntries.APIDLLpolyListD3DL = &record;
        rendererActive = 1;
        // The cache is handed over by address, so it is static to stay valid after SetUp returns.
        static const STextureCache cache = {&bind, [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return false; }};
        setTextureCache(&cache);
        savedEye_ = SViewPoint::eye;
        SViewPoint::setEye(at(0));
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        // With no rotation, right is east, up is up and depth is north, so vertex coordinates can
        // be compared with feet directly.
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
    }
    void TearDown() override {
        setTextureCache(nullptr);
        SViewPoint::setEye(savedEye_);
        Puffs::TearDown();
    }
    ScopedDrawState state_;
    SPosition savedEye_;
};

TEST_F(PuffDrawing, OnlyPuffsMoreThanAFootAheadAreDrawn) {
    // Base size 0: no sideways drift, and the puff rises straight up from where it was spawned.
    for (double north : {-50.0, -0.5, 0.5, 2.0, 80.0}) spawnSurfacePuff(at(north), 0, 0.0f, phase_);
    puffPool.drawPuffs();
    // The two puffs left both have size 0 and so share a texture, which makes one list of eight
    // vertices.
    ASSERT_EQ(lists().size(), 1u);
    const SList& l = lists()[0];
    ASSERT_EQ(l.vertices.size(), 8u);
    std::vector<double> norths;
    // Corners 0 and 2 lie opposite each other, so their average is the centre of the square. The
    // centres are sorted because puffs of equal size may come in either order.
    for (int k = 0; k < 2; ++k) norths.push_back((l.vertices[k * 4].z + l.vertices[k * 4 + 2].z) / 2);
    std::sort(norths.begin(), norths.end());
    EXPECT_NEAR(norths[0], 2.0, 0.1);
    EXPECT_NEAR(norths[1], 80.0, 0.5);
    // Depth mode 64 holds while the list is sent, and 192 is set again afterwards.
    EXPECT_EQ(l.depthFlags, 64);
    EXPECT_EQ(CMini3D::depthFlags, 192);
    EXPECT_FALSE(CMini3D::blendingEnabled);
}

TEST_F(PuffDrawing, SquaresFaceTheEyeLargestFirstWithInsetCorners) {
    const float sizes[3] = {3.5f, 12.2f, 3.9f};
    // Sizes are set by hand after spawning, so no update is needed to reach a given texture. The
    // alpha of 0 passed here is ignored, which the 0x80 in the expected colour below shows.
    for (int i = 0; i < 3; ++i)
        puffPool.puff(spawnColouredPuff(at(100 + i), 10, 20, 30, 0, 1.0f, phase_)).size = sizes[i];
    puffPool.drawPuffs();
    ASSERT_EQ(lists().size(), 2u);  // sizes 12, then 3 and 3 together
    // The number in a texture name is twice its index: size 12.2 gives index 12 and 24, sizes 3.5
    // and 3.9 give index 3 and 06.
    EXPECT_EQ(lists()[0].texture, "puff24.RAW");
    EXPECT_EQ(lists()[1].texture, "puff06.RAW");
    ASSERT_EQ(lists()[1].vertices.size(), 8u);
    ASSERT_EQ(lists()[1].indices.size(), 12u);
    EXPECT_EQ(puffPool.batchesDrawn(), 2);
    const SLitVertex* v = lists()[0].vertices.data();
    const float h = 12.2f * 0.3125f + 1.0f;
    // Right is east, up is up: top right, top left, bottom left, bottom right.
    const float corners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const float uv[4][2] = {
        {0.984375f, 0.015625f}, {0.015625f, 0.015625f}, {0.015625f, 0.984375f}, {0.984375f, 0.984375f}};
    const SPuff& big = puffPool.puff(1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[k].x, big.viewOffset[0] + corners[k][0] * h, 1e-3) << k;
        EXPECT_NEAR(v[k].y, big.viewOffset[1] + corners[k][1] * h, 1e-3) << k;
        EXPECT_NEAR(v[k].z, big.viewOffset[2], 1e-3) << k;
        EXPECT_FLOAT_EQ(v[k].u, uv[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].v, uv[k][1]) << k;
        EXPECT_EQ(v[k].diffuse, 0x800A141Eu) << k;
    }
    // The second batch: the larger of the two small puffs first.
    EXPECT_GT(lists()[1].vertices[0].z, lists()[1].vertices[4].z);
}

TEST_F(PuffDrawing, NothingIsDrawnWhenEveryPuffIsBehindTheEye) {
    // Drift of up to half a foot cannot bring a puff 30 feet behind the eye into view, so drawing
    // returns before it changes the depth mode.
    spawnSurfacePuff(at(-30), 0, 1.0f, phase_);
    puffPool.drawPuffs();
    EXPECT_TRUE(lists().empty());
    EXPECT_EQ(CMini3D::depthFlags, 192);
}

}  // namespace
