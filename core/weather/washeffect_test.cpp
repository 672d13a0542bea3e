#include "core/weather/washeffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/math/matrix.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/testing/effect_drawing.h"

namespace {

SPosition washPlace(double east, double north, double altitude) {
    return addVector(makePosition(-90000.0, 540000.0, altitude), SVector(east, 0.0, north));
}

// The terrain handed to the wash: flat at a level the test sets, water or land everywhere;
// display-list items are counted. The animation starts as the program's does.
struct SWashTerrain {
    double level = 0.0;
    std::int32_t type = 8;
    double asked = -1.0;  // altitude of the last ground-type question
    int listed = 0;
    void* data = nullptr;
    SPosition listedAt;
    int value = 0;
    float frameSeconds = 0.5f;
};
SWashTerrain& washTerrain() {
    static SWashTerrain t;
    return t;
}
// The terrain the scene (or the rotor) hands the wash.
class CWashGround : public CGroundProbe {
public:
    double groundAltitude(const SPosition&) const override { return washTerrain().level; }
    std::int32_t groundType(const SPosition& at) const override {
        washTerrain().asked = at.altitude;
        return washTerrain().type;
    }
};
const CGroundProbe& washGround() {
    static const CWashGround ground;
    return ground;
}
class CWashList : public CEffectDisplayList {
public:
    bool addBox(EffectDrawFunction, void*, const SPosition&, const SFloatMatrix3x3&, const SVector&, const SVector&,
                int) override {
        return false;
    }
    bool addObject(EffectDrawFunction, void* data, const SPosition& at, int value) override {
        ++washTerrain().listed;
        washTerrain().data = data;
        washTerrain().listedAt = at;
        washTerrain().value = value;
        return true;
    }
};
// The frame the scene hands the wash: its time, the terrain and the display list.
SCloudFrame washFrame() {
    static CWashList list;
    SCloudFrame frame;
    frame.seconds = washTerrain().frameSeconds;
    frame.ground = &washGround();
    frame.displayList = &list;
    return frame;
}

class WashEffect : public ::testing::Test {
protected:
    WashEffect() : savedAnimation_(washAnimation) {
        washTerrain() = SWashTerrain{};
        washAnimation = SWashAnimation{};
    }
    ~WashEffect() override { washAnimation = savedAnimation_; }
    // One frame as the program runs it: the draw queues, the rotor reports, the scene ages.
    bool frame(bool rotorReports) {
        const int before = washTerrain().listed;
        manager_.queueDraw(washFrame());
        if (rotorReports) manager_.addSpot(washPlace(0, 0, 10), SVector(), 15.0f, 75.0f, washGround());
        manager_.age();
        return washTerrain().listed > before;
    }
    SWashAnimation savedAnimation_;
    SWashEffectManager manager_;
};

TEST_F(WashEffect, ARotorOverLandMakesNothing) {
    washTerrain().type = 3;
    washTerrain().level = 4.0;
    EXPECT_EQ(manager_.addSpot(washPlace(0, 0, 10), SVector(), 15.0f, 75.0f, washGround()), 3);
    EXPECT_EQ(washTerrain().asked, 4.0) << "the ground type is asked at the terrain's height";
    EXPECT_EQ(manager_.activeCount, 0);
    EXPECT_EQ(manager_.spots, nullptr);
    manager_.age();
    manager_.queueDraw(washFrame());
    EXPECT_EQ(washTerrain().listed, 0);
}

TEST_F(WashEffect, OverWaterASpotIsListedUntilTenFramesAfterTheRotorStops) {
    EXPECT_EQ(manager_.addSpot(washPlace(0, 0, 10), SVector(0.1, 0.2, 0.3), 15.0f, 75.0f, washGround()), 8);
    ASSERT_NE(manager_.spots, nullptr);
    const SWashEffect& spot = *manager_.spots->first();
    EXPECT_EQ(spot.active, 1);
    EXPECT_EQ(spot.age, 0);
    EXPECT_EQ(spot.size, 15.0f);
    EXPECT_EQ(spot.reach, 75.0f);
    EXPECT_EQ(spot.orientation.y, 0.2);
    manager_.age();
    for (int i = 0; i < 20; ++i) frame(true);
    manager_.queueDraw(washFrame());
    EXPECT_EQ(washTerrain().data, &manager_);
    EXPECT_EQ(washTerrain().value, 16);
    EXPECT_TRUE(washTerrain().listedAt.equals(washPlace(0, 0, 10)));
    int shown = 0;
    for (int i = 0; i < 30; ++i) shown += frame(false) ? 1 : 0;
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(manager_.activeCount, 0);
}

TEST_F(WashEffect, SpotsTheRotorKeepsReplacingRetireEarlyAndAreReused) {
    struct Case {
        double feetPerFrame;
        int mostActive;  // after the rotor's report
    };
    // A spot turning four is retired by the one a frame old when that lies within a tenth of
    // its size (1.5 ft), two frames' travel away: hovering, four spots at most; moving faster,
    // each spot lives its ten frames.
    for (const Case& c : {Case{0.0, 4}, Case{0.7, 4}, Case{0.8, 11}, Case{10.0, 11}}) {
        manager_.clear();
        int most = 0;
        for (int i = 0; i < 60; ++i) {
            manager_.addSpot(washPlace(i * c.feetPerFrame, 0, 10), SVector(), 15.0f, 75.0f, washGround());
            most = std::max(most, static_cast<int>(manager_.activeCount));
            manager_.age();
        }
        EXPECT_EQ(most, c.mostActive) << c.feetPerFrame;
        EXPECT_EQ(manager_.spots->count(), static_cast<std::uint32_t>(c.mostActive)) << "spots are recycled in place";
    }
}

class WashDrawing : public WashEffect {
protected:
    ScopedEffectDrawing drawing_{washPlace(0, -200, 40)};
    static std::vector<SDrawnEffectList>& lists() { return ScopedEffectDrawing::lists(); }
    // A spot made this frame, aged once and queued with the frame: drawn with its animated layer.
    void spotAt(double altitude, float size = 15.0f, float reach = 75.0f, const SVector& angles = SVector()) {
        manager_.addSpot(washPlace(0, 0, altitude), angles, size, reach, washGround());
        manager_.age();
        manager_.queueDraw(washFrame());
    }
};

TEST_F(WashDrawing, TheWashShowsOnlyWhileTheWaterIsWithinReachOfTheHub) {
    struct Case {
        double hubAltitude;
        std::size_t lists;
    };
    for (const Case& c : {Case{5, 2}, Case{40, 2}, Case{74.9, 2}, Case{75, 0}, Case{80, 0}}) {
        lists().clear();
        manager_.clear();
        spotAt(c.hubAltitude);
        drawWashEffects(&manager_);
        EXPECT_EQ(lists().size(), c.lists) << c.hubAltitude;
    }
    lists().clear();
    manager_.clear();
    washTerrain().level = 100.0;
    spotAt(170.0);
    manager_.age();  // no longer the newest: the base disc alone
    drawWashEffects(&manager_);
    EXPECT_EQ(lists().size(), 1u) << "70 ft over water lying at 100 ft";
}

TEST_F(WashDrawing, TheDiscsLieOnTheWaterFadingToTheReach) {
    // Water 3 ft under a hub with a 6 ft disc: every corner lies sqrt(36 + 9 + 36) = 9 ft away.
    washTerrain().level = 100.0;
    struct Case {
        float reach;
        std::uint32_t colour;
    };
    for (const Case& c : {Case{9.0f, 0x00FFFFFFu}, Case{8.0f, 0x00FFFFFFu}, Case{9.5f, 0x0DFFFFFFu}}) {
        lists().clear();
        manager_.clear();
        washAnimation = SWashAnimation{};
        spotAt(103.0, 6.0f, c.reach);
        drawWashEffects(&manager_);
        ASSERT_EQ(lists().size(), 2u);
        for (const SDrawnEffectList& l : lists()) {
            ASSERT_EQ(l.vertices.size(), 4u);
            EXPECT_EQ(l.indices, (std::vector<std::uint16_t>{0, 3, 2, 0, 2, 1}));
            EXPECT_EQ(l.depthFlags, 0);
            EXPECT_EQ(l.destBlend, 1);
            EXPECT_EQ(l.blending, 1);
            const float corners[4][2] = {{-6, -6}, {6, -6}, {6, 6}, {-6, 6}};
            const float uv[4][2] = {
                {1 / 64.0f, 63 / 64.0f}, {63 / 64.0f, 63 / 64.0f}, {63 / 64.0f, 1 / 64.0f}, {1 / 64.0f, 1 / 64.0f}};
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(l.vertices[k].x, corners[k][0], 1e-5) << k;
                EXPECT_FLOAT_EQ(l.vertices[k].y, -3.0f) << k;
                EXPECT_NEAR(l.vertices[k].z, corners[k][1], 1e-5) << k;
                EXPECT_EQ(l.vertices[k].u, uv[k][0]);
                EXPECT_EQ(l.vertices[k].v, uv[k][1]);
                EXPECT_EQ(l.vertices[k].diffuse, c.colour) << c.reach;
            }
        }
        EXPECT_EQ(lists()[0].texture, "RAD00.RAW");
    }
    EXPECT_EQ(CMini3D::depthFlags, 192);
    EXPECT_EQ(CMini3D::destBlend, 0);
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
}

TEST_F(WashDrawing, AHighHubWidensTheDiscAndTiltsItsCentreWithTheRotor) {
    // 30 ft up: the disc grows to 15 x (1 + 1.5 x 30 / 75) = 24 ft, its centre 30 ft down the
    // hub's axis, which the pitch leans along the north-south line.
    spotAt(30.0, 15.0f, 75.0f, SVector(0.3, 0.0, 0.0));
    drawWashEffects(&manager_);
    ASSERT_FALSE(lists().empty());
    const std::vector<SLitVertex>& v = lists()[0].vertices;
    double x = 0, z = 0;
    for (const SLitVertex& p : v) {
        x += p.x / 4;
        z += p.z / 4;
        EXPECT_FLOAT_EQ(p.y, -30.0f) << "on the water";
    }
    SMatrix3x3 hub;
    hub.setFromAngles(SVector(0.3, 0.0, 0.0));
    const SVector axis = hub.transform(SVector(0.0, -30.0, 0.0));
    EXPECT_NEAR(x, axis.x, 1e-4);
    EXPECT_NEAR(z, axis.z, 1e-4);
    EXPECT_GT(std::abs(z), 5.0);
    EXPECT_NEAR(std::abs(v[1].x - v[0].x), 48.0, 1e-3);
}

TEST_F(WashDrawing, TheNewestSpotsLayerCyclesThroughElevenFramesAndTheDiscsTurn) {
    spotAt(10.0);
    std::vector<std::string> shown;
    for (int i = 0; i < 13; ++i) {
        lists().clear();
        drawWashEffects(&manager_);
        ASSERT_EQ(lists().size(), 2u);
        shown.push_back(lists()[1].texture);
    }
    const std::vector<std::string> expected = {"RAD01.RAW",  "RAD02.RAW", "RAD03.RAW", "RAD04.RAW", "RAD05.RAW",
                                               "RAD06.RAW",  "RAD07.RAW", "RAD08.RAW", "RAD09.RAW", "RAD010.RAW",
                                               "RAD011.RAW", "RAD01.RAW", "RAD02.RAW"};
    EXPECT_EQ(shown, expected);
    // Half a second a frame at 20 degrees a second, opposite ways; a whole turn starts again.
    EXPECT_FLOAT_EQ(washAnimation.angle1, 130.0f);
    EXPECT_FLOAT_EQ(washAnimation.angle2, -130.0f);
    washAnimation.angle1 = 359.0f;
    washAnimation.angle2 = -359.0f;
    drawWashEffects(&manager_);
    EXPECT_EQ(washAnimation.angle1, 0.0f);
    EXPECT_EQ(washAnimation.angle2, 0.0f);
}

}  // namespace
