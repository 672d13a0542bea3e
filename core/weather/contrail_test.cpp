#include "core/weather/contrail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/weather.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "core/weather/testing/effect_list.h"
#include "core/weather/testing/sky_testing.h"

namespace {

constexpr double kTrailDegree = 3.14159265358979323846 / 180.0;

// What the contrail hands the renderer and the display list, and the day phase it sees.
struct STrailRecord {
    struct SList {
        std::vector<SLitVertex> vertices;
        std::vector<std::uint16_t> indices;
        int triangles;
        std::string texture;
        int depthFlags, blending, destBlend;
    };
    std::vector<SList> lists;
    std::string bound;
    int dayPhase = 1;
};
STrailRecord& trail() {
    static STrailRecord record;
    return record;
}

// Every test sees the eye at 30,000 ft looking north level, a recording renderer and display
// list, and daylight unless it says otherwise; all of it is put back after.
class Contrail : public ::testing::Test {
protected:
    static int recordList(const SLitVertex* v, int n, const std::uint16_t* indices, int triangles, int) {
        trail().lists.push_back({std::vector<SLitVertex>(v, v + n),
                                 std::vector<std::uint16_t>(indices, indices + triangles * 3), triangles, trail().bound,
                                 CMini3D::depthFlags, CMini3D::blendingEnabled, CMini3D::destBlend});
        return 0;
    }
    static void* bind(STextureRef& ref, int) {
        trail().bound = ref.name;
        return nullptr;
    }

    void SetUp() override {
        trail() = STrailRecord{};
        savedEye_ = SViewPoint::eye;
        rendererEntries.APIDLLpolyListD3DL = &recordList;
        rendererActive = 1;
        static const STextureCache cache = {&bind, [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return false; }};
        setTextureCache(&cache);
        lookLevelAlongZ();
        SViewPoint::setEye(ahead(0.0));
    }
    void TearDown() override {
        SViewPoint::setEye(savedEye_);
    }

    // Feet north of the eye's place (east for a sideways offset).
    static SPosition ahead(double north, double east = 0.0) {
        return addVector(makePosition(180000.0, 36000.0, 30000.0), SVector(east, 0.0, north));
    }
    // Lays a trail running away north from 1,000 ft ahead, one segment every 10 ft, the
    // oldest first so the newest is nearest.
    static void layTrail(CContrail& c, int segments) {
        for (int i = segments - 1; i >= 0; --i)
            c.addPointDefault(ahead(1000.0 + 10.0 * i), SVector(), trail().dayPhase);
    }
    static int chainLength(const CContrail& c) {
        int n = 0;
        for (const CContrail::SSegment* s = c.newest(); s; s = s->next) ++n;
        return n;
    }
    static double halfWidth(const CContrail::SSegment& s) { return s.rightEdge.length(); }
    static int drawnVertices() {
        int n = 0;
        for (const auto& list : trail().lists) n += static_cast<int>(list.vertices.size());
        return n;
    }

    ScopedDrawState state_;
    SPosition savedEye_;
    CRecordingEffectList list_;  // as the engine hands it to the trail
};

TEST_F(Contrail, AtFifteenUnitsASecondASegmentLivesAboutOnePointSixSevenSeconds) {
    const double lifetime = 25.0 / 15.0;
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.25f}) {
        CContrail c;
        c.addPointDefault(ahead(1000.0), SVector(), trail().dayPhase);
        int updates = 0;
        while (c.liveSegments() > 0 && updates < 1000) {
            c.update(dt);
            ++updates;
        }
        const double lived = updates * static_cast<double>(dt);
        EXPECT_GE(lived, lifetime - 1e-4) << dt;
        EXPECT_LT(lived, lifetime + dt) << dt;
    }
}

// The growth ends at b = 0.35, after 0.583 s; by then the half-width stands at the full 50 ft
// within one frame's growth (85.7 ft a second), frames landing where they may.
TEST_F(Contrail, ASegmentReachesFiftyFeetHalfWidthAfterAboutPointFiveEightSeconds) {
    const double growth = 0.35 / 0.04 / 15.0;
    for (const float dt : {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.05f}) {
        CContrail c;
        c.addPointDefault(ahead(1000.0), SVector(), trail().dayPhase);
        int updates = 0;
        while (c.newest()->age * 0.04f < 0.35f && updates < 1000) {
            c.update(dt);
            ++updates;
        }
        const double reached = updates * static_cast<double>(dt);
        EXPECT_GE(reached, growth - 1e-4) << dt;
        EXPECT_LT(reached, growth + dt) << dt;
        EXPECT_NEAR(halfWidth(*c.newest()), 50.0, 0.35 + 85.72 * dt) << dt;
    }
}

// Before b = 0.35 the half-width is set from the age; after it, b is added on every update,
// so the same time in more updates spreads wider.
TEST_F(Contrail, GrowthPastTheFullWidthFollowsTheNumberOfUpdates) {
    struct Case {
        float dt;
        int updates;
        double halfWidth;
    };
    const double atThreeTenths = 0.3 * 50.0 * 2.857143;
    const Case cases[] = {
        {0.5f, 1, atThreeTenths},
        {0.5f, 2, atThreeTenths + 0.6},
        {0.25f, 4, atThreeTenths + 0.45 + 0.6},
        {0.25f, 6, atThreeTenths + 0.45 + 0.6 + 0.75 + 0.9},
    };
    for (const Case& k : cases) {
        CContrail c;
        c.addPointDefault(ahead(1000.0), SVector(), trail().dayPhase);
        for (int i = 0; i < k.updates; ++i) c.update(k.dt);
        const CContrail::SSegment& s = *c.newest();
        EXPECT_NEAR(halfWidth(s), k.halfWidth, 1e-3) << k.dt << " x " << k.updates;
        EXPECT_NEAR(s.leftEdge.x, -k.halfWidth, 1e-3) << "the left edge mirrors the right";
    }
}

// The cross-section turns with the vehicle: level north the right edge is east and the fin
// half a foot up; heading east it is south; banked 90 degrees left it points down and the
// fin east.
TEST_F(Contrail, TheEdgesAndTheFinFollowTheOrientation) {
    struct Case {
        SVector angles;
        SVector right, fin;
    };
    const Case cases[] = {
        {SVector(), SVector(1, 0, 0), SVector(0, 0.5, 0)},
        {SVector(0, 90 * kTrailDegree, 0), SVector(0, 0, -1), SVector(0, 0.5, 0)},
        {SVector(0, 0, -90 * kTrailDegree), SVector(0, -1, 0), SVector(0.5, 0, 0)},
    };
    for (const Case& k : cases) {
        CContrail c;
        c.addPointDefault(ahead(1000.0), k.angles, trail().dayPhase);
        const CContrail::SSegment& s = *c.newest();
        EXPECT_NEAR(s.rightEdge.x, k.right.x, 1e-5);
        EXPECT_NEAR(s.rightEdge.y, k.right.y, 1e-5);
        EXPECT_NEAR(s.rightEdge.z, k.right.z, 1e-5);
        EXPECT_NEAR(s.leftEdge.x, -k.right.x, 1e-5);
        EXPECT_NEAR(s.leftEdge.z, -k.right.z, 1e-5);
        EXPECT_NEAR(s.fin.x, k.fin.x, 1e-5);
        EXPECT_NEAR(s.fin.y, k.fin.y, 1e-5);
        EXPECT_NEAR(s.fin.z, k.fin.z, 1e-5);
    }
}

TEST_F(Contrail, TheFiveHundredAndFirstPointIsIgnored) {
    CContrail c;
    layTrail(c, 500);
    const CContrail::SSegment* head = c.newest();
    c.addPointDefault(ahead(900.0), SVector(), trail().dayPhase);
    EXPECT_EQ(c.liveSegments(), 500);
    EXPECT_EQ(c.newest(), head);
    EXPECT_EQ(chainLength(c), 500);
    EXPECT_TRUE(c.newest()->position.equals(ahead(1000.0)));
}

TEST_F(Contrail, TheLastSegmentDyingEmptiesTheChainAndTheNextPointStartsANewOne) {
    CContrail c;
    c.addPointDefault(ahead(1010.0), SVector(), trail().dayPhase);
    c.update(1.0f);  // the older one is 15 units ahead of the newer
    c.addPointDefault(ahead(1000.0), SVector(), trail().dayPhase);
    c.update(0.7f);
    EXPECT_EQ(c.liveSegments(), 1) << "the older one died first";
    EXPECT_EQ(chainLength(c), 1);
    EXPECT_EQ(c.newest()->next, nullptr);
    c.update(1.0f);
    EXPECT_EQ(c.liveSegments(), 0);
    EXPECT_EQ(c.newest(), nullptr);
    c.addPointDefault(ahead(2000.0), SVector(), trail().dayPhase);
    ASSERT_NE(c.newest(), nullptr);
    EXPECT_EQ(c.newest()->next, nullptr);
    EXPECT_EQ(chainLength(c), 1);
    EXPECT_TRUE(c.newest()->position.equals(ahead(2000.0)));
}

TEST_F(Contrail, SetAgeRateReachesEverySegmentAndTheNextOnes) {
    CContrail c;
    layTrail(c, 3);
    c.setAgeRate(30.0f);
    c.addPointDefault(ahead(990.0), SVector(), trail().dayPhase);
    for (const CContrail::SSegment* s = c.newest(); s; s = s->next) EXPECT_FLOAT_EQ(s->ageRate, 30.0f);
    c.update(0.5f);
    EXPECT_FLOAT_EQ(c.newest()->age, 15.0f);
}

TEST_F(Contrail, ClearFreesEverySegment) {
    CContrail c;
    layTrail(c, 500);
    c.clear();
    EXPECT_EQ(c.liveSegments(), 0);
    EXPECT_EQ(c.newest(), nullptr);
    layTrail(c, 500);
    EXPECT_EQ(chainLength(c), 500) << "all 500 are free again";
}

TEST_F(Contrail, TheColourIsScaledByTheLightOfTheDayPhase) {
    struct Case {
        int phase;
        int red, green, blue, alpha;
        std::uint32_t colour;
        int noAlpha;
    };
    const Case cases[] = {
        {1, 255, 255, 255, 255, 0xFFFFFFFFu, 0},  // day
        {0, 255, 128, 10, 200, 0xC87F4005u, 0},   // dawn, 0.5
        {2, 255, 255, 255, 1, 0x017F7F7Fu, 0},    // dusk
        {3, 255, 255, 255, 0, 0x003F3F3Fu, 1},    // night, 0.25, made white
    };
    for (const Case& k : cases) {
        trail().dayPhase = k.phase;
        CContrail c;
        c.addPoint(ahead(1000.0), SVector(), k.red, k.green, k.blue, k.alpha, trail().dayPhase);
        EXPECT_EQ(c.newest()->colour, k.colour) << k.phase;
        EXPECT_EQ(c.newest()->noAlpha, k.noAlpha) << k.phase;
    }
}

TEST_F(Contrail, WhiteAtNightIsDrawnSixtyThreeGrey) {
    trail().dayPhase = 3;
    CContrail c;
    for (int i = 2; i >= 0; --i) c.addPointWhite(ahead(1000.0 + 10.0 * i), SVector(), trail().dayPhase);
    c.draw();
    ASSERT_EQ(trail().lists.size(), 1u);
    for (const SLitVertex& v : trail().lists[0].vertices) EXPECT_EQ(v.diffuse & 0x00FFFFFFu, 0x003F3F3Fu);
}

TEST_F(Contrail, FewerThanThreeSegmentsDrawNothing) {
    struct Case {
        int segments;
        std::size_t vertices;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 12}, {4, 18}};
    for (const Case& k : cases) {
        trail().lists.clear();
        CContrail c;
        layTrail(c, k.segments);
        CMini3D::setZBufferMode(192);
        CMini3D::disableBlending();
        c.draw();
        EXPECT_EQ(static_cast<std::size_t>(drawnVertices()), k.vertices) << k.segments;
        EXPECT_EQ(CMini3D::depthFlags, 192) << "put back for what the display list draws next";
        EXPECT_EQ(CMini3D::blendingEnabled, 0);
        if (k.vertices) {
            const STrailRecord::SList& list = trail().lists[0];
            EXPECT_EQ(list.triangles, static_cast<int>(k.vertices / 6 * 8));
            EXPECT_EQ(list.texture, "con00.raw");
            EXPECT_EQ(list.blending, 1);
            EXPECT_EQ(list.destBlend, 0);
            EXPECT_EQ(list.depthFlags, 64) << "depth test without depth write";
        }
    }
}

// Each pair of segments is a ridge of two quads seen from both sides: every triangle is
// there in both windings, and all of them lie between the pair's six vertices.
TEST_F(Contrail, EachPairDrawsBothQuadsFromBothSides) {
    CContrail c;
    layTrail(c, 3);
    c.draw();
    ASSERT_EQ(trail().lists.size(), 1u);
    const auto& ix = trail().lists[0].indices;
    ASSERT_EQ(ix.size(), 2u * 8 * 3);
    for (std::size_t t = 0; t < ix.size(); t += 3) {
        const int pairBase = static_cast<int>(t / 24) * 6;
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(ix[t + k], pairBase);
            EXPECT_LT(ix[t + k], pairBase + 6);
        }
        bool mirrored = false;
        for (std::size_t u = 0; u < ix.size(); u += 3)
            mirrored |= ix[u] == ix[t] && ix[u + 1] == ix[t + 2] && ix[u + 2] == ix[t + 1];
        EXPECT_TRUE(mirrored) << "triangle " << t / 3;
    }
    // The left edge–fin quad: left and fin of both segments; the fin–right quad likewise.
    const std::vector<std::uint16_t> firstFour(ix.begin(), ix.begin() + 12);
    EXPECT_EQ(firstFour, (std::vector<std::uint16_t>{0, 5, 3, 0, 2, 5, 2, 4, 5, 2, 1, 4}));
}

// The newest segment's vertices are clear, each other one fades with its own age; u runs
// across the ribbon, v along it.
TEST_F(Contrail, VerticesFadeInBehindTheExhaustAndOutWithAge) {
    CContrail c;
    c.addPointDefault(ahead(1020.0), SVector(), trail().dayPhase);
    c.update(0.4f);  // 6 units
    c.addPointDefault(ahead(1010.0), SVector(), trail().dayPhase);
    c.update(0.2f);  // 9 and 3
    c.addPointDefault(ahead(1000.0), SVector(), trail().dayPhase);
    c.draw();
    ASSERT_EQ(trail().lists.size(), 1u);
    const auto& v = trail().lists[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    const auto alpha = [&](int i) { return static_cast<int>(v[i].diffuse >> 24); };
    const int alphaAt3 = static_cast<int>((25.0f - 3.0f) * 0.04f * 255.0f);
    const int alphaAt9 = static_cast<int>((25.0f - 9.0f) * 0.04f * 255.0f);
    const int expected[12] = {0,        0,        0,        alphaAt3, alphaAt3, alphaAt3,
                              alphaAt3, alphaAt3, alphaAt3, alphaAt9, alphaAt9, alphaAt9};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(alpha(i), expected[i]) << i;
    for (int i = 0; i < 12; i += 3) {
        EXPECT_FLOAT_EQ(v[i].u, 1.0f / 32.0f);
        EXPECT_FLOAT_EQ(v[i + 1].u, 31.0f / 32.0f);
        EXPECT_FLOAT_EQ(v[i + 2].u, 0.5f);
    }
    // Positions from the eye: the newest's centre is 1,000 ft ahead, its fin half a foot up.
    EXPECT_NEAR(v[2].z, 1000.0f, 0.05f);
    EXPECT_NEAR(v[2].y, 0.5f, 0.05f);
    EXPECT_NEAR(v[5].z, 1010.0f, 0.05f);
}

// The texture slides along the head: the newer v of the first ten pairs and the older v of
// the first two add an offset that steps 0.3 a pair and wraps past 1.
TEST_F(Contrail, TheTextureOffsetSlidesAlongTheFirstPairs) {
    CContrail c;
    layTrail(c, 13);
    c.draw();
    const auto& v = trail().lists.at(0).vertices;
    ASSERT_EQ(v.size(), 12u * 6);
    struct Case {
        int pair;
        float newer, older;
    };
    const Case cases[] = {
        {0, 0.96875f, 0.03125f},        {1, 0.96875f + 0.3f, 0.03125f + 0.3f}, {2, 0.96875f + 0.6f, 0.03125f},
        {3, 0.96875f + 0.9f, 0.03125f}, {4, 0.96875f + 0.2f, 0.03125f},        {10, 0.96875f, 0.03125f},
        {11, 0.96875f, 0.03125f},
    };
    for (const Case& k : cases) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[k.pair * 6 + i].v, k.newer, 1e-4) << k.pair;
            EXPECT_NEAR(v[k.pair * 6 + 3 + i].v, k.older, 1e-4) << k.pair;
        }
    }
    // Twelve steps of 0.3 from 0, dropping the whole part each time it passes 1.
    EXPECT_NEAR(c.textureOffset(), 0.6f, 1e-4);
}

TEST_F(Contrail, AFullChainIsDrawnInBatchesOfNineHundredNinetySixVertices) {
    CContrail c;
    layTrail(c, 500);
    c.draw();
    std::vector<std::size_t> sizes;
    for (const auto& list : trail().lists) sizes.push_back(list.vertices.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{996, 996, 996, 6}));
}

TEST_F(Contrail, SegmentsOutsideTheViewAreSkipped) {
    CContrail c;
    c.addPointDefault(ahead(-1000.0), SVector(), trail().dayPhase);  // behind the eye
    c.addPointDefault(ahead(1020.0), SVector(), trail().dayPhase);
    c.addPointDefault(ahead(1010.0, 5000.0), SVector(), trail().dayPhase);  // far off to the right
    c.addPointDefault(ahead(1000.0), SVector(), trail().dayPhase);
    c.draw();
    // Pairs start at the newest, the one off to the right and the one ahead: only the first
    // and the last start in view.
    EXPECT_EQ(drawnVertices(), 12);
}

TEST_F(Contrail, QueueDrawListsTheNewestPositionWhileSegmentsLive) {
    CContrail c;
    c.queueDraw(list_);
    EXPECT_TRUE(list_.objects.empty());
    layTrail(c, 3);
    c.queueDraw(list_);
    ASSERT_EQ(list_.objects.size(), 1u);
    const CRecordingEffectList::SObject& q = list_.objects[0];
    EXPECT_TRUE(q.position.equals(ahead(1000.0)));
    EXPECT_EQ(q.value, 128);
    q.draw(q.data);
    EXPECT_EQ(drawnVertices(), 12) << "the listed entry draws this contrail";
}

TEST_F(Contrail, ACopyKeepsItsOwnChainAndFreeStore) {
    CContrail original;
    original.setWidth(80.0f);
    layTrail(original, 3);
    original.update(0.1f);
    CContrail copy(original);
    EXPECT_EQ(copy.liveSegments(), 3);
    EXPECT_FLOAT_EQ(copy.getWidth(), 80.0f);
    const auto owned = [&](const CContrail::SSegment* s) {
        return s >= copy.segmentAt(0) && s <= copy.segmentAt(CContrail::kSegments - 1);
    };
    int walked = 0;
    for (const CContrail::SSegment* s = copy.newest(); s; s = s->next, ++walked) {
        EXPECT_TRUE(owned(s)) << walked;
        EXPECT_FLOAT_EQ(s->age, 1.5f);
    }
    EXPECT_EQ(walked, 3);
    // The original's segments going away leave the copy whole, and the copy's free store
    // hands out its own segments.
    original.clear();
    CContrail mine(copy);
    mine.addPointDefault(ahead(990.0), SVector(), trail().dayPhase);
    EXPECT_GE(mine.newest(), mine.segmentAt(0));
    EXPECT_LE(mine.newest(), mine.segmentAt(CContrail::kSegments - 1));
    EXPECT_EQ(chainLength(mine), 4);
    layTrail(mine, 500);
    EXPECT_EQ(chainLength(mine), 500);
    EXPECT_EQ(chainLength(copy), 3);
}

TEST_F(Contrail, TheSharedBufferLivesAsLongAsAnyContrail) {
    const int before = CContrail::liveContrails();
    {
        CContrail first;
        EXPECT_EQ(CContrail::liveContrails(), before + 1);
        SLitVertex* const buffer = CContrail::sharedVertices();
        ASSERT_NE(buffer, nullptr);
        {
            const CContrail second(first);
            EXPECT_EQ(CContrail::liveContrails(), before + 2);
            EXPECT_EQ(CContrail::sharedVertices(), buffer);
        }
        EXPECT_EQ(CContrail::sharedVertices(), buffer) << "the first still holds it";
    }
    EXPECT_EQ(CContrail::liveContrails(), before);
    if (before == 0) {
        EXPECT_EQ(CContrail::sharedVertices(), nullptr);
    }
}

}  // namespace
