/*
 * Checks the impact puff manager by driving a private instance through its life: spawn puts a puff
 * in the pool its type selects, update moves its frame on until the pool's limit ends it, submit
 * lists the manager for the scene and drawPuffs sends the quads. The pools and counts are read
 * directly after these steps. Rates come from a shared random generator, so the fixture seeds it
 * before each test. A second fixture records the drawn lists from an eye level with the impacts,
 * to check textures, corners and blend state.
 */
#include "core/weather/impactpuffs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/weather/effectspawn.h"
#include "core/weather/testing/effect_drawing.h"
#include "core/weather/testing/effect_list.h"
#include "platform/random.h"

namespace {

// East and north are offsets from one fixed base point, while the altitude is absolute: the
// vector's middle component, up, stays 0.
SPosition impactPlace(double east, double north, double altitude) {
    return addVector(makePosition(162000.0, 450000.0, altitude), SVector(east, 0.0, north));
}

// A manager of the test's own (the program's is left alone) and a known random sequence.
class ImpactPuffs : public ::testing::Test {
protected:
    void SetUp() override { platform::seedRandom(5); }
    CImpactPuffs puffs_;
};

TEST_F(ImpactPuffs, EachTypeGoesToItsPoolAtItsRate) {
    struct Case {
        int type;
        int pool;  // -1: no puff
        float slowest, fastest;
    };
    // The limits are the ends of the rate formula tested below with r from 0 to 1: type 8 gives 16
    // x 1 to 16 x 2, pool 1 gives 25 x 0.4 = 10 to 25 x 0.75 = 18.75, pool 2 gives 32 x 0.4 = 12.8
    // to 32 x 0.75 = 24.
    const Case cases[] = {{8, 0, 16.0f, 32.0f}, {0, 1, 10.0f, 18.75f}, {1, 1, 10.0f, 18.75f}, {5, 1, 10.0f, 18.75f},
                          {2, 2, 12.8f, 24.0f}, {3, 2, 12.8f, 24.0f},  {4, 2, 12.8f, 24.0f},  {6, 2, 12.8f, 24.0f},
                          {7, -1, 0, 0},        {9, -1, 0, 0},         {-1, -1, 0, 0}};
    for (const Case& c : cases) {
        for (int repeat = 0; repeat < 30; ++repeat) {
            puffs_.clear();
            puffs_.spawn(impactPlace(0, 0, 100), c.type, 3.0f);
            if (c.pool < 0) {
                EXPECT_EQ(puffs_.liveCount(), 0) << c.type;
                EXPECT_FALSE(puffs_.lastPosition.isSet()) << c.type;
                continue;
            }
            ASSERT_EQ(puffs_.activeCounts[c.pool], 1) << c.type;
            const SImpactPuff& p = puffs_.pools[c.pool][0];
            EXPECT_EQ(p.active, 1);
            EXPECT_EQ(p.frame, 0.0f);
            EXPECT_EQ(p.colour, 0xFFFFFFFFu);
            EXPECT_GE(p.rate, c.slowest) << c.type;
            EXPECT_LE(p.rate, c.fastest) << c.type;
        }
    }
}

TEST_F(ImpactPuffs, RatesFollowTheGeneratorsDraw) {
    for (int type : {8, 0, 2}) {
        // Seeding twice with 99 makes spawn meet the same first number that is drawn here for the
        // expected value. This holds only while the rate uses the first draw spawn makes.
        platform::seedRandom(99);
        const float r = static_cast<float>(platform::nextRandom()) / 32767.0f;
        const float expected = type == 8 ? 16.0f * (1.0f + r) : (type == 0 ? 25.0f : 32.0f) * (0.4f + 0.35f * r);
        platform::seedRandom(99);
        puffs_.clear();
        puffs_.spawn(impactPlace(0, 0, 0), type, 1.0f);
        EXPECT_FLOAT_EQ(puffs_.pools[CImpactPuffs::poolOfType(type)][0].rate, expected) << type;
    }
}

TEST_F(ImpactPuffs, AFullPoolDropsItsTwentyFirstPuffWhileTheOthersStillStart) {
    // The explosion pool takes three types; together they fill it.
    const int types[3] = {0, 1, 5};
    // Twenty spawns go round the three types, 7 of type 0, 7 of type 1 and 6 of type 5, so the
    // limit counts per pool and not per type.
    for (int i = 0; i < CImpactPuffs::kPoolSize; ++i) puffs_.spawn(impactPlace(i, 0, 0), types[i % 3], 1.0f);
    ASSERT_EQ(puffs_.activeCounts[1], 20);
    const SPosition last = puffs_.lastPosition;
    puffs_.spawn(impactPlace(500, 0, 0), 5, 1.0f);
    EXPECT_EQ(puffs_.activeCounts[1], 20);
    EXPECT_TRUE(puffs_.lastPosition.equals(last)) << "a dropped puff is not the last one";
    puffs_.spawn(impactPlace(600, 0, 0), 3, 1.0f);
    puffs_.spawn(impactPlace(700, 0, 0), 8, 1.0f);
    EXPECT_EQ(puffs_.activeCounts[2], 1);
    EXPECT_EQ(puffs_.activeCounts[0], 1);
    EXPECT_EQ(puffs_.liveCount(), 22);
    EXPECT_TRUE(puffs_.lastPosition.equals(impactPlace(700, 0, 0)));

    // A freed place is the next one taken, from the front of the pool.
    puffs_.pools[1][7].rate = 1000.0f;
    // Slot 7 moves 1000 x 0.03 = 30 frames and passes its limit of 25; the others, at 32 frames a
    // second at most, move less than one frame, so a single gap opens.
    puffs_.update(0.03f);
    ASSERT_EQ(puffs_.activeCounts[1], 19);
    puffs_.spawn(impactPlace(800, 0, 0), 1, 1.0f);
    EXPECT_EQ(puffs_.activeCounts[1], 20);
    EXPECT_EQ(puffs_.pools[1][7].active, 1);
    EXPECT_EQ(puffs_.pools[1][7].frame, 0.0f);
}

TEST_F(ImpactPuffs, SizeRaisesThePuffAndANegativeOneTakesTheDefault) {
    struct Case {
        float size, expected;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{-1.0f, 10.0f}, Case{-0.001f, 10.0f}, Case{4.5f, 4.5f}}) {
        puffs_.clear();
        puffs_.spawn(impactPlace(0, 0, 250.0), 8, c.size);
        const SImpactPuff& p = puffs_.pools[0][0];
        EXPECT_EQ(p.size, c.expected) << c.size;
        EXPECT_DOUBLE_EQ(p.position.altitude, 250.0 + c.expected) << c.size;
        EXPECT_DOUBLE_EQ(puffs_.lastPosition.altitude, 250.0) << "the impact altitude";
    }
}

TEST_F(ImpactPuffs, APuffDiesWhenItsFrameReachesItsPoolsLimit) {
    struct Case {
        int type;
        float limit;
    };
    for (const Case& c : {Case{8, 16.0f}, Case{1, 25.0f}, Case{6, 25.0f}}) {
        puffs_.clear();
        puffs_.spawn(impactPlace(0, 0, 0), c.type, 1.0f);
        const int pool = CImpactPuffs::poolOfType(c.type);
        SImpactPuff& p = puffs_.pools[pool][0];
        p.rate = 16.0f;
        p.frame = c.limit - 0.5f;
        // Moves 16 x 0.03125 x 0.875 = 0.4375 frames, which ends 0.0625 short of the limit, so the
        // puff must live.
        puffs_.update(0.03125f * 0.875f);
        EXPECT_FLOAT_EQ(p.frame, c.limit - 0.0625f) << c.type;
        EXPECT_EQ(p.active, 1) << c.type;
        // Set back so that the full half frame lands exactly on the limit: reaching it is enough
        // to end the puff.
        p.frame = c.limit - 0.5f;
        puffs_.update(0.03125f);  // exactly half a frame at 16 a second
        EXPECT_EQ(p.active, 0) << c.type;
        EXPECT_EQ(puffs_.activeCounts[pool], 0) << c.type;
        // An update that did not skip dead slots could take the count down to -1.
        puffs_.update(1.0f);
        EXPECT_EQ(puffs_.activeCounts[pool], 0) << "a dead puff is counted once";
    }
}

TEST_F(ImpactPuffs, TheGroundContactDispatchSpawnsIntoTheProgramsManager) {
    // The dispatch reaches the manager through this global, so it points at the fixture's own for
    // the three calls and goes back before the fixture is destroyed.
    CImpactPuffs* saved = gImpactPuffs;
    gImpactPuffs = &puffs_;
    SEffectSpawn spawn;
    initEffectSpawn(spawn);
    // Kinds 2 and 3 both lead to a puff, with the variant as its type: 8 goes to pool 0, 4 to pool
    // 2, and 7 starts none.
    spawn.kind = 2;
    spawn.variant = 8;
    spawn.size = 2.0f;
    updateEffectSpawn(spawn, impactPlace(10, 20, 30), 1);
    spawn.kind = 3;
    spawn.variant = 4;
    updateEffectSpawn(spawn, impactPlace(10, 20, 30), 1);
    spawn.variant = 7;
    updateEffectSpawn(spawn, impactPlace(10, 20, 30), 1);
    gImpactPuffs = saved;
    EXPECT_EQ(puffs_.activeCounts[0], 1);
    EXPECT_EQ(puffs_.activeCounts[2], 1);
    EXPECT_EQ(puffs_.liveCount(), 2);
    EXPECT_DOUBLE_EQ(puffs_.pools[0][0].position.altitude, 32.0);
}

TEST_F(ImpactPuffs, SubmitListsOneItemAtTheLastPlaceOnlyWhileAPuffLives) {
    CRecordingEffectList list;  // as the scene hands it down
    puffs_.submit(list);
    EXPECT_TRUE(list.objects.empty()) << "nothing lives";
    puffs_.spawn(impactPlace(0, 0, 10), 8, 1.0f);
    puffs_.spawn(impactPlace(40, 0, 12), 2, 1.0f);
    puffs_.submit(list);
    ASSERT_EQ(list.objects.size(), 1u);
    const CRecordingEffectList::SObject& item = list.objects[0];
    EXPECT_EQ(item.data, &puffs_);
    EXPECT_EQ(item.value, 400);
    EXPECT_TRUE(item.position.equals(impactPlace(40, 0, 12)));
    EXPECT_EQ(item.draw, &CImpactPuffs::draw);
    // Ten seconds at the lowest rate, 12.8, make 128 frames, far past either pool's limit.
    puffs_.update(10.0f);
    list.objects.clear();
    puffs_.submit(list);
    EXPECT_TRUE(list.objects.empty()) << "all have died";
}

class ImpactPuffDrawing : public ImpactPuffs {
protected:
    static SPosition eye() { return impactPlace(0, 0, 100); }
    ScopedEffectDrawing drawing_{eye()};
    static std::vector<SDrawnEffectList>& lists() { return ScopedEffectDrawing::lists(); }
    // A puff at a place ahead of the eye, its frame set.
    void puffAt(int type, double north, float frame, float size = 2.0f) {
        // Spawn fills the first free slot, which is the one at the old count only while the pool
        // has no gap, so no puff may have died since the last clear.
        int pool = CImpactPuffs::poolOfType(type);
        const int before = puffs_.activeCounts[pool];
        puffs_.spawn(impactPlace(0, north, 100), type, size);
        puffs_.pools[pool][before].frame = frame;
    }
};

TEST_F(ImpactPuffDrawing, PuffsAreDrawnHighestFrameFirstInBatchesOfOneTexture) {
    // The nearest whole frame picks the texture: 3.2 and 3.4 share splash03, 9.7 takes splash10,
    // and 15.6 is held at splash15. The spawn order is mixed so that the sort has work to do.
    puffAt(8, 30, 3.2f);
    puffAt(8, 40, 9.7f, 5.0f);
    puffAt(8, 50, 3.4f);
    puffAt(8, 60, 15.6f);
    puffs_.drawPuffs();
    ASSERT_EQ(lists().size(), 3u);
    EXPECT_EQ(lists()[0].texture, "splash15.raw");
    EXPECT_EQ(lists()[1].texture, "splash10.raw");
    EXPECT_EQ(lists()[2].texture, "splash03.raw");
    ASSERT_EQ(lists()[2].vertices.size(), 8u);
    EXPECT_EQ(lists()[2].indices, (std::vector<std::uint16_t>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}));
    // The frame 3.4 puff (north 50) before the 3.2 one (north 30).
    EXPECT_NEAR(lists()[2].vertices[0].z, 50.0, 0.01);
    EXPECT_NEAR(lists()[2].vertices[4].z, 30.0, 0.01);

    // Right is east and up is up: corners bottom left, bottom right, top right, top left.
    const SLitVertex* v = lists()[1].vertices.data();
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float uv[4][2] = {
        {1 / 128.0f, 127 / 128.0f}, {127 / 128.0f, 127 / 128.0f}, {127 / 128.0f, 1 / 128.0f}, {1 / 128.0f, 1 / 128.0f}};
    const SImpactPuff& p = puffs_.pools[0][1];
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[k].x, p.eyeVector[0] + corners[k][0] * 5.0, 1e-3) << k;
        EXPECT_NEAR(v[k].y, p.eyeVector[1] + corners[k][1] * 5.0, 1e-3) << k;
        EXPECT_NEAR(v[k].z, p.eyeVector[2], 1e-3) << k;
        EXPECT_EQ(v[k].u, uv[k][0]) << k;
        EXPECT_EQ(v[k].v, uv[k][1]) << k;
        EXPECT_EQ(v[k].diffuse, 0xFFFFFFFFu) << k;
    }
    // The puff stands its size above the impact, 40 ft north of the eye.
    EXPECT_NEAR(p.eyeVector[1], 5.0, 1e-6);
    EXPECT_NEAR(p.eyeVector[2], 40.0, 0.01);
}

TEST_F(ImpactPuffDrawing, ExplosionsStepThroughTheirSequenceAndTheSecondPoolAdds) {
    struct Case {
        int type;
        float frame;
        const char* texture;
        int destBlend;
    };
    // The number in the name is twice the step plus one: 7.4 gives step 7 and 0015, 16 gives 0033.
    // It stops at step 20, so 24.4 and 24.6 both give 0041 though the puff lives to 25.
    const Case cases[] = {{0, 0.0f, "xplo0001.raw", 0},  {1, 7.4f, "xplo0015.raw", 0},  {5, 15.0f, "xplo0031.raw", 0},
                          {2, 16.0f, "xplo0033.raw", 1}, {3, 24.4f, "xplo0041.raw", 1}, {6, 24.6f, "xplo0041.raw", 1}};
    for (const Case& c : cases) {
        lists().clear();
        puffs_.clear();
        puffAt(c.type, 30, c.frame);
        puffs_.drawPuffs();
        ASSERT_EQ(lists().size(), 1u) << c.frame;
        EXPECT_EQ(lists()[0].texture, c.texture) << c.frame;
        EXPECT_EQ(lists()[0].destBlend, c.destBlend) << c.type;
        EXPECT_EQ(lists()[0].blending, 1);
        EXPECT_EQ(lists()[0].depthFlags, 64);
    }
    EXPECT_EQ(CMini3D::destBlend, 0);
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
    EXPECT_EQ(CMini3D::depthFlags, 192);
}

TEST_F(ImpactPuffDrawing, PoolsAreDrawnSplashesFirstEachWithItsOwnTable) {
    // Spawned in the order of pools 2, 0, 1 to show that drawing goes by pool. Both explosions
    // reach the same texture, 2 x 2 + 1 = 5, yet stay in two lists because their blend differs.
    puffAt(3, 30, 2.0f);
    puffAt(8, 30, 2.0f);
    puffAt(1, 30, 2.0f);
    puffs_.drawPuffs();
    ASSERT_EQ(lists().size(), 3u);
    EXPECT_EQ(lists()[0].texture, "splash02.raw");
    EXPECT_EQ(lists()[1].texture, "xplo0005.raw");
    EXPECT_EQ(lists()[1].destBlend, 0);
    EXPECT_EQ(lists()[2].texture, "xplo0005.raw");
    EXPECT_EQ(lists()[2].destBlend, 1);
}

}  // namespace
