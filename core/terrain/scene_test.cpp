/*
 * Feeds the scene made-up weather and reads back its layers, visible range, precipitation and the
 * renderer calls it causes. The fixture points the program's globals at its own globe, line test
 * and smoke, prepares a scene, and puts the globals back afterwards. A case places the eye, runs
 * an update with a status, then looks at the scene; the drawing cases go on to call draw. Heights
 * in the tables are feet above the ground under the eye, while layers stand at altitudes, so
 * ground_ is added wherever the two meet.
 */
#include "core/terrain/scene.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "core/terrain/globedraw.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/raster_files.h"
#include "core/terrain/testing/scene_weather.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/cumulus.h"
#include "core/weather/precipitation.h"
#include "core/weather/domesky.h"
#include "core/weather/lensflare.h"
#include "engine/drawlast.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "engine/testing/fixed_view.h"
#include "support/stringsb.h"
#include "support/testing/scoped_value.h"
#include "support/testing/scoped_seam.h"

namespace {

using scenetesting::statusWith;

constexpr float kMileFeet = 5280.0f;
// The precipitation word holds the kind in a high bit and the intensity in the low ones, so the
// cases combine them with OR: kRain | 2 is 0x1002.
constexpr std::int32_t kRain = 0x1000;
constexpr std::int32_t kSnow = 0x4000;

// The drawing log, in call order: litList and the tests' own display items both append to it, so
// one comparison proves the sequence.
std::vector<std::string> order;

// Takes the place of the renderer's lit triangle list entry. Each call becomes "vertices/triangles
// colour", the colour being that of the first vertex: a cube in the fog colour gives "8/12
// FF010203". An empty list is logged with colour 0, and its vertex pointer is not read.
int litList(const SLitVertex* v, int n, const std::uint16_t*, int t, int) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d %08X", n, t, n ? v[0].diffuse : 0u);
    order.push_back(text);
    return 0;
}

// What the scene asked of the line test, and what it answers.
struct SLineAsk {
    SPosition from, to;
    int mask = 0;
    bool ignoreUser = false;
};
// File-wide because the terrain override writes them and the test bodies read them; SetUp resets
// all three before each test.
std::vector<SLineAsk> lineAsks;
bool lineAnswer = false;
int smokeAdvances = 0;

// The situation's frame: 1/60 s.
SCloudFrame sceneFrame() {
    SCloudFrame frame;
    frame.seconds = 1.0f / 60.0f;
    return frame;
}

// The same 1/60 s frame goes with every status, so one call is one frame of smoothing.
void updateWith(CScene& scene, const CWeatherStatus& status) { scenetesting::updateWith(scene, status, sceneFrame()); }

// The line test and the smoke, recorded.
class CSceneTerrain : public CTerrainWorld {
public:
    // Gives one fixed answer whatever the line, so a test decides beforehand what the ray meets
    // and checks the request separately.
    bool lineHits(const SPosition& from, const SPosition& to, int mask, bool ignoreUser) override {
        lineAsks.push_back({from, to, mask, ignoreUser});
        return lineAnswer;
    }
    void advanceSmoke(float) override { ++smokeAdvances; }
};

// A globe whose eye stands 5,000 ft up over terrain from 0 to 500 ft, frames of 1/60 s, no global
// weather, the line test and the smoke recorded; a prepared scene.
class SceneTest : public ::testing::Test {
protected:
    // The globals are saved before the first of them is changed. Prepare comes last because it
    // starts from the globe's visible range and runs a full update, which needs the globe, its
    // altitude range and the recording terrain in place.
    void SetUp() override {
        rastertesting::clearDataFolder();
        savedEye_ = SViewPoint::eye;
        savedGlobe_ = globe;
        savedWeather_ = weather;
        savedRain_ = gRainEffect;
        savedSnow_ = gSnowEffect;
        savedWindshield_ = gWindshieldEffects;
        weather = nullptr;
        g_.setViewPosition(makePosition(160000.0, 300000.0, 5000.0));
        // Loaded terrain between sea level and 500 ft.
        g_.setAltitudeRange(0.0f, 500.0f);
        globe = &g_;
        ground_ = groundAltitudeAt(SViewPoint::eye);
        lineAsks.clear();
        lineAnswer = false;
        // Zeroed before Prepare, so the update inside the preparation is counted as well.
        smokeAdvances = 0;
        scene_.Prepare(sceneFrame());
    }
    void TearDown() override {
        gRainEffect = savedRain_;
        gSnowEffect = savedSnow_;
        gWindshieldEffects = savedWindshield_;
        weather = savedWeather_;
        globe = savedGlobe_;
        SViewPoint::eye = savedEye_;
    }
    // The eye this many feet above the ground under it.
    void eyeAt(double feet) {
        // Only the altitude changes. The ground was measured once, in SetUp, at this east and
        // north, so the result is right only while the eye has not been moved sideways.
        SPosition p = SViewPoint::eye;
        p.altitude = ground_ + feet;
        SViewPoint::eye = p;
    }

    // Members are built in this order and destroyed in reverse: the seam needs terrain_ to exist
    // already, and the recording terrain stays installed for the whole life of scene_.
    CSceneTerrain terrain_;
    const ScopedSeam<CTerrainWorld> seam_{setTerrainWorld, &terrain_};
    CGlobe g_;
    CScene scene_;
    // Altitude in feet of the ground under the eye, the zero of the heights in the case tables.
    double ground_ = 0.0;

private:
    SPosition savedEye_;
    CGlobe* savedGlobe_ = nullptr;
    CWeather* savedWeather_ = nullptr;
    SRainEffect savedRain_;
    SSnowEffect savedSnow_;
    CWindshieldEffects savedWindshield_;
};

// Ten miles or more, give or take 0.001, counts as unlimited and becomes 316,800 ft, which is 60
// miles of 5,280 ft. Nine miles stays a real range of 47,520 ft.
TEST_F(SceneTest, TheVisibleRangeJumpsToFarChangesAndToUnlimited) {
    const struct {
        float miles;
        float feet;
    } cases[] = {
        {10.0f, 316800.0f},    // exactly ten miles is unlimited
        {10.0005f, 316800.0f}, // within 0.001 of ten too
        {50.0f, 316800.0f},
        {9.0f, 47520.0f},      // 36,960 ft away: applied at once
    };
    eyeAt(1000.0);  // under the fog's ceiling, where thick air is seen
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miles);
        // Every case starts from two miles, 10,560 ft, so the second update is a large change and
        // must land in a single frame.
        updateWith(scene_, statusWith({}, 2.0f));
        EXPECT_EQ(scene_.visibleRange(), 2.0f * kMileFeet);
        EXPECT_EQ(g_.visibility, 2.0f * kMileFeet);
        updateWith(scene_, statusWith({}, c.miles));
        EXPECT_EQ(scene_.visibleRange(), c.feet);
        EXPECT_EQ(g_.visibility, c.feet) << "the globe is told";
    }
}

TEST_F(SceneTest, AOneMileChangeCreepsAtTwentyFiveFeetAFrame) {
    eyeAt(1000.0);
    // Starting from unlimited makes the drop to two miles a far change, applied at once, so the
    // creep begins at an exact 10,560 ft.
    updateWith(scene_, statusWith({}, 10.0f));
    updateWith(scene_, statusWith({}, 2.0f));
    EXPECT_EQ(scene_.visibleRange(), 10560.0f) << "eight miles less at once";
    updateWith(scene_, statusWith({}, 3.0f));
    // 10,560 + 25: a step of 25 ft in 1/60 s is a rate of 1,500 ft a second.
    EXPECT_NEAR(scene_.visibleRange(), 10585.0f, 0.01f);
    EXPECT_NEAR(g_.getVisibility(), 10585.0f, 0.01f);
    // The update just checked is the first frame of the climb. The bound of 1,000 ends the loop
    // should the range stall short of three miles.
    int frames = 1;
    while (scene_.visibleRange() != 15840.0f && frames < 1000) {
        const float before = scene_.visibleRange();
        updateWith(scene_, statusWith({}, 3.0f));
        EXPECT_LE(scene_.visibleRange() - before, 25.01f);
        ++frames;
    }
    // 5,280 / 25 is 211.2, so 211 full steps cover 5,275 ft and the 212th covers the last 5 ft,
    // landing exactly on 15,840.
    EXPECT_EQ(frames, 212) << "5,280 ft at 25 ft a frame, the last step closing the gap";
    updateWith(scene_, statusWith({}, 1.0f));
    EXPECT_NEAR(scene_.visibleRange(), 15815.0f, 0.01f) << "down creeps as well";
}

// The globe's range and the scene's smoothed one part here: over the overcast the globe gets 12
// miles, 63,360 ft, while the smoothed range keeps its 10,560 ft for the return below the deck.
TEST_F(SceneTest, AboveAnOvercastTheGlobeSeesTwelveMilesAndTheSmoothedRangeWaits) {
    const struct {
        double eyeFeet;
        float globeFeet;
    } cases[] = {{5000.0, 63360.0f}, {1000.0, 10560.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eyeFeet);
        // The range is settled at two miles from under the fog's ceiling before the eye goes to
        // its height; well above the ceiling the view would count as clear and the smoothed range
        // would not be 10,560 ft.
        eyeAt(1000.0);
        updateWith(scene_, statusWith({}, 10.0f));
        updateWith(scene_, statusWith({}, 2.0f));
        eyeAt(c.eyeFeet);
        updateWith(scene_, statusWith({{5, 1200.0f}}, 2.0f));
        // The deck at 1,200 ft is taken to reach 1,600 ft higher, to 2,800, so only the eye at
        // 5,000 ft has solid cloud below it.
        EXPECT_EQ(scene_.solidBelow(), c.eyeFeet > 2800.0);
        EXPECT_EQ(g_.getVisibility(), c.globeFeet);
        EXPECT_EQ(scene_.visibleRange(), 10560.0f);
    }
}

TEST_F(SceneTest, FogFromTheLowestTerrainHidesTheFarViewOnlyUnderItsCeiling) {
    float lowest = 0.0f, highest = 0.0f;
    // The fog's ceiling is measured from the lowest loaded terrain, not from the ground under the
    // eye, so the expected base comes from the globe's range.
    globeAltitudeRange(lowest, highest);
    eyeAt(200.0);
    updateWith(scene_, statusWith({}, 3.0f));
    ASSERT_EQ(scene_.fogLayer()->getKind(), 6);
    EXPECT_EQ(scene_.fogLayer()->getBase(), lowest + 1500.0f);
    const double ceiling = scene_.fogLayer()->getBase();
    EXPECT_EQ(scene_.isInFog(), ceiling > SViewPoint::eye.altitude);
    EXPECT_EQ(scene_.visibleRange(), 3.0f * kMileFeet);

    SPosition over = SViewPoint::eye;
    over.altitude = ceiling + 150.0;
    SViewPoint::eye = over;
    // The weather still reports three miles: only the eye's height over the ceiling, 150 ft, makes
    // the range unlimited, and the fog layer itself stays where it was.
    updateWith(scene_, statusWith({}, 3.0f));
    EXPECT_FALSE(scene_.isInFog());
    EXPECT_EQ(scene_.visibleRange(), 316800.0f) << "more than 100 ft over the fog the view is clear";
    EXPECT_EQ(scene_.fogLayer()->getBase(), ceiling);

    updateWith(scene_, statusWith({}, 4.0f));
    // Between three and four miles the fog goes out: the layer object remains but its kind turns
    // from 6 to 1, and isInFog is false whatever the eye's height.
    EXPECT_EQ(scene_.fogLayer()->getKind(), 1);
    EXPECT_FALSE(scene_.isInFog());
}

// A reported layer is matched to a deck the scene already holds when both are of the layered sort
// and their bases differ by less than about 100 ft. 3,090 is 90 ft off, so the deck keeps its
// reported 3,000 and takes the new kind and thickness; 3,110 is 110 ft off and makes a new deck.
TEST_F(SceneTest, ALayerFollowsItsWeatherLayerWithinAHundredFeet) {
    const struct {
        float base;
        std::int32_t kind;
        float keptReportedBase;
        bool layered;
        double thickness;
    } cases[] = {
        {3090.0f, 5, 3000.0f, true, 1200.0},   // the same deck, now overcast and thicker
        {2910.0f, 4, 3000.0f, true, 1200.0},
        {3110.0f, 5, 3110.0f, true, 1500.0},   // too far: a new deck of its own thickness
        {3000.0f, 3, 3000.0f, false, 1200.0},  // another kind: a new cumulus layer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        // An empty report first, so that the deck at 3,000 ft is built afresh and not carried over
        // from the case before.
        updateWith(scene_, statusWith({}));
        updateWith(scene_, statusWith({{4, 3000.0f, 1000.0f}}));
        ASSERT_EQ(scene_.layerCount(), 1);
        updateWith(scene_, statusWith({{c.kind, c.base, 1200.0f}}));
        ASSERT_EQ(scene_.layerCount(), 1);
        const CCloudLayer* layer = scene_.layer(0);
        EXPECT_EQ(layer->getKind(), c.kind);
        EXPECT_EQ(layer->getReportedBase(), c.keptReportedBase);
        EXPECT_EQ(layer->getThickness(), c.thickness);
        EXPECT_EQ(dynamic_cast<const CNewCloudLayer*>(layer) != nullptr, c.layered);
    }
}

// The class depends on height before kind: from 18,000 ft up each kind tried becomes a high cloud,
// and one foot lower kinds 2 and 5 split into cumulus and layered deck. With 700 ft reported, high
// kinds 4 and 5 keep a quarter, 175 ft, and a new layered deck takes its own 1,500 ft.
TEST_F(SceneTest, EachKindAndHeightMakesItsLayerClass) {
    enum { kDeck, kCumulus, kHigh };
    const struct {
        std::int32_t kind;
        float base;
        int made;
        double thickness;
    } cases[] = {
        {2, 18000.0f, kHigh, 700.0}, {3, 30000.0f, kHigh, 700.0},   {4, 18000.0f, kHigh, 175.0},
        {5, 18000.0f, kHigh, 175.0},   {2, 17999.0f, kCumulus, 700.0}, {5, 17999.0f, kDeck, 1500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.base);
        updateWith(scene_, statusWith({}));
        updateWith(scene_, statusWith({{c.kind, c.base, 700.0f}}));
        ASSERT_EQ(scene_.layerCount(), 1);
        const CCloudLayer* layer = scene_.layer(0);
        // The casts are tried in turn, and a layer that is neither high cloud nor cumulus counts
        // as a deck.
        const int made = dynamic_cast<const CHighCloudModel*>(layer) ? kHigh
                         : dynamic_cast<const CCumulus*>(layer)      ? kCumulus
                                                                     : kDeck;
        EXPECT_EQ(made, c.made);
        // The status gives the base above the ground; the layer stores it as an altitude.
        EXPECT_EQ(layer->getBase(), c.base + ground_);
        EXPECT_EQ(layer->getThickness(), c.thickness);
    }
}

TEST_F(SceneTest, TheEleventhLayerAndKindsOutsideTwoToFiveAreIgnored) {
    // n % 4 runs the kinds through 2, 3, 4, 5 and each base is 1,000 ft higher, so the layer
    // turned away is the one at 10,000 ft and slot 9 holds 9,000. Calling addCloudLayer directly
    // leaves out the matching done by an update.
    for (int n = 0; n < 11; ++n) scene_.addCloudLayer(statusWith({{2 + n % 4, 1000.0f * n}}), 0);
    EXPECT_EQ(scene_.layerCount(), 10);
    EXPECT_EQ(scene_.layer(9)->getReportedBase(), 9000.0f);
    EXPECT_EQ(scene_.layer(10), nullptr);

    // A scene with free slots, so the refusal here can only come from the kind.
    CScene fresh;
    for (std::int32_t kind : {0, 1, 6, 7}) fresh.addCloudLayer(statusWith({{kind, 2000.0f}}), 0);
    EXPECT_EQ(fresh.layerCount(), 0);
}

// The status lists the layers out of order, and the scene must hold them by base: 2,000, 6,000,
// 8,000. The overcast therefore has index 1 in every case. An eye inside it, at 7,599 ft with the
// top at 7,600, counts as having solid cloud above, not below.
TEST_F(SceneTest, LayersSortByBaseAndOnlyOvercastIsSolid) {
    const struct {
        double eyeFeet;
        bool above, below;
        int firstAbove, firstBelow;
        double closeness;
    } cases[] = {
        {1000.0, true, false, 1, 0, 0.0},    // under the overcast at 6,000
        {7700.0, false, true, 0, 1, 0.8},    // 100 ft over its top at 7,600
        {8500.0, false, true, 0, 1, 0.0},    // far over it, over the broken deck too
        {7599.0, true, false, 1, 0, 0.0},    // just under its top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eyeFeet);
        eyeAt(c.eyeFeet);
        updateWith(scene_, statusWith({{5, 6000.0f}, {4, 8000.0f}, {2, 2000.0f}}));
        ASSERT_EQ(scene_.layerCount(), 3);
        EXPECT_EQ(scene_.layer(0)->getKind(), 2);
        EXPECT_EQ(scene_.layer(1)->getKind(), 5);
        EXPECT_EQ(scene_.layer(2)->getKind(), 4);
        EXPECT_EQ(scene_.solidAbove(), c.above);
        EXPECT_EQ(scene_.solidBelow(), c.below);
        if (c.above) {
            // The index is compared only when there is such a layer; the 0 in the other rows is a
            // filler.
            EXPECT_EQ(scene_.firstSolidAbove(), c.firstAbove);
        }
        if (c.below) {
            EXPECT_EQ(scene_.firstSolidBelow(), c.firstBelow);
        }
        EXPECT_NEAR(scene_.topCloseness(), c.closeness, 1e-9);
        EXPECT_TRUE(scene_.overcastPresent());
        EXPECT_NEAR(scene_.overcastTop(), 7600.0 + ground_, 0.01);
    }
}

// A band is hidden only when the whole of it lies beyond the solid layer. From 5,000 ft, 2,000 to
// 2,999 is hidden by a base at 3,000, but a band reaching to 3,001 touches the deck and is not.
TEST_F(SceneTest, ASolidLayerHidesWhatLiesBeyondIt) {
    const double base = 3000.0, top = 4600.0;
    const struct {
        double eyeFeet, low, high;
        bool hidden;
    } cases[] = {
        {5000.0, 2000.0, 2999.0, true},   // wholly under the deck below the eye
        {5000.0, 2000.0, 3001.0, false},  // reaching into it
        {1000.0, 4601.0, 5000.0, true},   // wholly over the deck above the eye
        {1000.0, 4599.0, 5000.0, false},
        {1000.0, 0.0, 100.0, false},      // on the eye's side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eyeFeet << ": " << c.low << ".." << c.high);
        eyeAt(c.eyeFeet);
        updateWith(scene_, statusWith({{5, static_cast<float>(base)}}));
        EXPECT_EQ(scene_.isHiddenByLayer(ground_ + c.low, ground_ + c.high), c.hidden);
    }
    // The eye is still at 1,000 ft from the last case, and the band lies wholly over the deck's
    // top, so an overcast here would hide it.
    updateWith(scene_, statusWith({{4, static_cast<float>(base)}}));
    EXPECT_FALSE(scene_.isHiddenByLayer(ground_ + 4700.0, ground_ + top + 1000.0)) << "a broken deck hides nothing";
}

// Intensity 0 gives the same counts as 1, not an absence of rain: the kind bit alone switches the
// rain on. At 8 the drops reach the effect's limit.
TEST_F(SceneTest, RainCountsFollowTheIntensityUnderADeckWhoseRayIsClear) {
    const struct {
        std::int32_t intensity;
        int drops, windshield;
    } cases[] = {{0, 150, 50}, {1, 150, 50}, {2, 200, 50}, {4, 500, 100}, {8, SRainEffect::kMostDrops, 149}};
    eyeAt(1000.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        // The counts and requests left by the previous intensity go first, so what is read below
        // comes from this one update.
        gRainEffect.clear();
        gWindshieldEffects = CWindshieldEffects();
        lineAsks.clear();
        updateWith(scene_, statusWith({{5, 3000.0f, 1000.0f}}, 50.0f, kRain | c.intensity));
        ASSERT_TRUE(scene_.rainOn());
        EXPECT_EQ(gRainEffect.dropCount, c.drops);
        EXPECT_EQ(gWindshieldEffects.dropCount(), c.windshield);
        ASSERT_EQ(lineAsks.size(), 1u);
        EXPECT_EQ(lineAsks[0].mask, 250);
        EXPECT_TRUE(lineAsks[0].ignoreUser);
        // The deck starts 2,000 ft over the eye, so the ray is cut at its 1,000 ft limit.
        EXPECT_NEAR(lineAsks[0].to.altitude - lineAsks[0].from.altitude, 1000.0, 1e-6)
            << "straight up in calm air, at most 1,000 ft";
    }
    EXPECT_FALSE(scene_.snowOn());
}

// The ray means opposite things for the two sorts of cloud. Under a layered deck it uses mask 250,
// leaves out the user's own object, and a hit hides the snow; under cumulus it uses mask 4 and a
// hit is what shows the snow.
TEST_F(SceneTest, PrecipitationShowsByWhatTheRayAgainstItsFallMeets) {
    const struct {
        std::int32_t kind;
        float base;
        double eyeFeet;
        bool hit;
        bool shown;
        int mask;
    } cases[] = {
        {4, 1200.0f, 1000.0, false, true, 250}, {4, 1200.0f, 1000.0, true, false, 250},
        {5, 1200.0f, 1000.0, false, true, 250}, {2, 3000.0f, 1000.0, true, true, 4},
        {3, 3000.0f, 1000.0, false, false, 4},  {5, 3000.0f, 4200.0, false, false, 0},  // in the upper quarter of a new deck, 1,500 ft thick
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.hit ? " hit" : " clear"));
        eyeAt(c.eyeFeet);
        updateWith(scene_, statusWith({}));
        // Cleared after the empty update, so the single request expected below belongs to the
        // case's own weather.
        lineAsks.clear();
        lineAnswer = c.hit;
        updateWith(scene_, statusWith({{c.kind, c.base, 1000.0f}}, 50.0f, kSnow | 4));
        EXPECT_EQ(scene_.snowOn(), c.shown);
        EXPECT_FALSE(scene_.rainOn());
        if (c.mask == 0) {
            // The deck runs from 3,000 to 4,500 ft, so its upper quarter begins at 4,125; at 4,200
            // ft the answer is already no and the line test is not asked.
            EXPECT_TRUE(lineAsks.empty());
            continue;
        }
        ASSERT_EQ(lineAsks.size(), 1u);
        EXPECT_EQ(lineAsks[0].mask, c.mask);
        EXPECT_EQ(lineAsks[0].ignoreUser, c.mask == 250);
        const double top = ground_ + c.base + 1000.0, eye = ground_ + c.eyeFeet;
        // Cumulus is probed to a tenth over the altitude of its top: with the ground at 0, a top
        // of 4,000 and the eye at 1,000 the ray climbs 4,400 - 1,000 = 3,400 ft. Under a deck the
        // climb stops at 1,000 ft.
        const double reach = c.mask == 4 ? top * 1.1 - eye : std::min(top - eye, 1000.0);
        EXPECT_NEAR(lineAsks[0].to.altitude - lineAsks[0].from.altitude, reach, 1e-6);
        if (c.shown) {
            EXPECT_EQ(gSnowEffect.flakeCount, 300);
        }
    }
}

// The counts do not rise steadily: intensity 0 gives 250 flakes, more than the 100 of intensity 2.
TEST_F(SceneTest, SnowCountsFollowTheIntensity) {
    const struct {
        std::int32_t intensity;
        int flakes;
    } cases[] = {{0, 250}, {2, 100}, {4, 300}, {8, 1000}};
    eyeAt(1000.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        updateWith(scene_, statusWith({{5, 3000.0f}}, 50.0f, kSnow | c.intensity));
        ASSERT_TRUE(scene_.snowOn());
        EXPECT_EQ(gSnowEffect.flakeCount, c.flakes);
    }
}

TEST_F(SceneTest, TheSnowsFlakeArtIsListedBeforeTheSmoke) {
    StringList list;
    scene_.addArtFiles(list);
    int snow = 0, smoke = 0;
    // The list counts from 1, so the last index is included and 0 is free to mean not found.
    for (std::size_t i = 1; i <= list.count(); ++i) {
        if (std::string(list.at(i)->text()) == "art\\SNOFLAKS.RAW") snow = static_cast<int>(i);
        if (std::string(list.at(i)->text()) == "art\\SMOKEC.RAW") smoke = static_cast<int>(i);
    }
    ASSERT_GT(snow, 1) << "after the deck textures";
    EXPECT_EQ(smoke, snow + 1);
}

TEST_F(SceneTest, EveryUpdateAdvancesTheSmoke) {
    updateWith(scene_, statusWith({}));
    updateWith(scene_, statusWith({}));
    EXPECT_EQ(smokeAdvances, 3) << "the preparation's update and two more";
}

TEST_F(SceneTest, OnlyLayeredDecksCutTheLightBetweenTwoPoints) {
    eyeAt(1000.0);
    const SPosition low = SViewPoint::eye;
    SPosition high = low;
    high.altitude = ground_ + 20000.0;
    EXPECT_EQ(scene_.cloudTransmission(low, high), 1.0f) << "no layers";
    updateWith(scene_, statusWith({{2, 2000.0f}}));
    EXPECT_EQ(scene_.cloudTransmission(low, high), 1.0f) << "cumulus";
    updateWith(scene_, statusWith({{2, 2000.0f}, {5, 5000.0f}}));
    EXPECT_EQ(scene_.cloudTransmission(low, high), 0.0f) << "through the overcast";
    SPosition under = low;
    under.altitude = ground_ + 3000.0;
    // The cumulus at 2,000 ft lies between these two points and still lets all the light through;
    // the overcast at 5,000 is above both.
    EXPECT_EQ(scene_.cloudTransmission(low, under), 1.0f) << "both under it";
}

TEST_F(SceneTest, TheStormDeckIsTheOvercastAboveTheTerrain) {
    CWeatherStatus storm = statusWith({{4, 2000.0f}, {5, 6000.0f}});
    storm.lightning = 0.5f;
    updateWith(scene_, storm);
    // The flashes come after an update, because the update is what builds the decks and finds the
    // overcast. Of the two layered decks it is the one at index 1, at 6,000 ft, that must have a
    // flash scheduled.
    scene_.updateLightning(sceneFrame());
    EXPECT_NEAR(scene_.overcastTop(), ground_ + 7600.0, 0.01);
    const auto* deck = dynamic_cast<const CNewCloudLayer*>(scene_.layer(1));
    ASSERT_NE(deck, nullptr);
    EXPECT_GT(deck->nextFlashTime(), 0.0f) << "a flash is scheduled";
}

// A sun's flare of one layer, its four rays round the light.
void writeSunFlare() {
    const std::string text =
        "// type\n1\n// position\n0,0,0\n// master radius\n1.0\n// number of layers\n1\n// layer data\n"
        "flare1.raw, 1.0, 0.5, 0, 0, 256, 256\n// number of rays\n4\n// rays\n"
        "100, 0, 0\n-100, 0, 0\n0, 100, 0\n0, -100, 0\n";
    rastertesting::writeBytes("data/sun.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST_F(SceneTest, TheArtFilesAreTheDecksThenTheSmokeAndLightningThenTheSunsFlare) {
    writeSunFlare();
    // The flare file must exist by now, since the list names both the file and the texture read
    // from it.
    StringList list(false);
    scene_.addArtFiles(list);
    gSunFlare.clear();
    std::vector<std::string> names;
    // Taking the first name each time keeps the order and empties the list; a removed string
    // belongs to the caller, who deletes it.
    while (StringSB* name = list.removeAt(1)) {
        names.push_back(name->text());
        delete name;
    }
    const std::vector<std::string> last = {"art\\SMOKEC.RAW",  "art\\LTNING1.RAW", "art\\LTNING2.RAW",
                                           "art\\LTNING3.RAW", "data\\sun.txt",    "art\\FLARE1.RAW"};
    ASSERT_GT(names.size(), last.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - 6, names.end()), last);
    EXPECT_EQ(strcasecmp(names.front().c_str(), (std::string("art\\") + cloudTexture(kTexBroken1).name).c_str()), 0)
        << "the deck textures first";
}

// ---- drawing ----

class SceneDrawTest : public SceneTest {
protected:
    // The log is cleared last, after the base fixture has prepared the scene, and the fog colour
    // is set to bytes 1, 2, 3 so that whatever is drawn in it appears as FF010203.
    void SetUp() override {
        SceneTest::SetUp();
        CMini3D::resetState();
        rendererEntries.APIDLLpolyListD3DL = litList;
        rendererActive = 1;
        savedFrame_ = globeFrame;
        globeFrame.fogColor[0] = 1;
        globeFrame.fogColor[1] = 2;
        globeFrame.fogColor[2] = 3;
        order.clear();
    }
    void TearDown() override {
        globeFrame = savedFrame_;
        CMini3D::resetState();
        SceneTest::TearDown();
    }
    ScopedDrawState state_;
    ScopedFixedView view_;
    SGlobeFrame savedFrame_;
};

TEST_F(SceneDrawTest, SkyGroundPlaneTerrainPutOffItemsThenLateItems) {
    displayModelPosition = addVector(g_.eyePosition, SVector{0, 0, 1000});
    g_.addPositioned([](void*) { return order.push_back("general"), 1; }, nullptr, kDisplayWorldObject);
    g_.addPositioned([](void*) { return order.push_back("late"), 1; }, nullptr, kDisplayLate);
    // Added after the late item yet expected before it: the put-off list is drawn between the
    // terrain's general items and the late ones.
    drawLastList.add([](void*) { order.push_back("put off"); }, nullptr);
    // The dome's upper and mirrored half, ringed in the fog colour, then the sun (the moon is
    // down).
    CDomeSky sky;
    sky.buildDome();
    sky.setMoon(-0.5, 0.0);
    CDomeSky* const programSky = gDomeSky;
    gDomeSky = &sky;
    scene_.draw(sceneFrame());
    gDomeSky = programSky;
    // The backdrop cube, the dome, the ground plane twice, the horizon skirt with the terrain.
    const std::vector<std::string> wanted = {"8/12 FF010203", "1089/2048 FF010203", "1089/2048 FF010203",
                                             "4/2 FF7F7F7F",  "8/8 FF010203",       "8/8 FF010203",
                                             "8/8 FF010203",  "general",            "put off",
                                             "late"};
    EXPECT_EQ(order, wanted);
    // Drawing must also use up the put-off list, or its items would come again next frame, and
    // leave the matrix stack as deep as it was.
    EXPECT_EQ(drawLastList.count(), 0);
    EXPECT_EQ(CMini3D::matrixDepth, 0);
}

TEST_F(SceneDrawTest, UnderTheFogCeilingAGreyWallStandsBeforeTheTerrain) {
    eyeAt(200.0);
    // One mile of visibility brings the fog layer in; the kind 1 entry adds no cloud, as kinds
    // outside 2 to 5 are ignored.
    updateWith(scene_, statusWith({{1, 15000.0f}}, 1.0f));
    ASSERT_TRUE(scene_.isInFog());
    displayModelPosition = addVector(g_.eyePosition, SVector{0, 0, 1000});
    g_.addPositioned([](void*) { return order.push_back("general"), 1; }, nullptr, kDisplayWorldObject);
    scene_.draw(sceneFrame());
    const auto wall = std::find(order.begin(), order.end(), "16/16 FFFFFFFF");
    const auto terrain = std::find(order.begin(), order.end(), "general");
    ASSERT_NE(wall, order.end());
    EXPECT_LT(wall - order.begin(), terrain - order.begin());
}

TEST_F(SceneDrawTest, OverAnOvercastAboveTheTerrainAVeilCoversTheView) {
    // Static, because the renderer's entry is a plain function pointer and a lambda that captures
    // could not be stored in it.
    static std::vector<int> veils;
    veils.clear();
    rendererEntries.APIDLLdrawPolygon = [](SPolygonVertex*, int count, int flags) {
        // Packs both arguments into one number: 409 is a polygon of four corners drawn with flags
        // 9.
        veils.push_back(count * 100 + flags);
        return 1;
    };
    const struct {
        std::int32_t kind;
        double eyeFeet;
        bool veiled;
    } cases[] = {{5, 5000.0, true}, {5, 1000.0, false}, {4, 5000.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from " << c.eyeFeet);
        veils.clear();
        eyeAt(c.eyeFeet);
        updateWith(scene_, statusWith({{c.kind, 1200.0f}}));
        scene_.draw(sceneFrame());
        EXPECT_EQ(veils, c.veiled ? std::vector<int>{409} : std::vector<int>{});
    }
}

TEST_F(SceneDrawTest, WithoutTerrainThePutOffItemsStillDraw) {
    // With no globe there is no terrain to draw, but the put-off list must still be drawn and
    // emptied.
    globe = nullptr;
    drawLastList.add([](void*) { order.push_back("put off"); }, nullptr);
    scene_.draw(sceneFrame());
    EXPECT_NE(std::find(order.begin(), order.end(), "put off"), order.end());
    EXPECT_EQ(drawLastList.count(), 0);
}

// Two layered decks are kept at least 5,000 ft apart when the scene draws, not when it updates:
// 6,000 is 3,000 over the lower deck and moves to 8,000. The cumulus at 9,000 stays, though it is
// then only 1,000 ft above.
TEST_F(SceneDrawTest, ADeckTooCloseOverAnotherIsPushedUpAtTheNextDraw) {
    eyeAt(1000.0);
    updateWith(scene_, statusWith({{4, 3000.0f}, {5, 6000.0f}, {2, 9000.0f}}));
    ASSERT_EQ(scene_.layer(1)->getBase(), ground_ + 6000.0);
    scene_.draw(sceneFrame());
    EXPECT_EQ(scene_.layer(1)->getBase(), ground_ + 8000.0) << "5,000 ft over the lower deck";
    EXPECT_EQ(scene_.layer(1)->getKind(), 5);
    EXPECT_EQ(scene_.layer(2)->getBase(), ground_ + 9000.0);
    // The weather still says 6,000 ft. The moved deck must be recognised as that layer, or a
    // second one would be built at the old height.
    updateWith(scene_, statusWith({{4, 3000.0f}, {5, 6000.0f}, {2, 9000.0f}}));
    EXPECT_EQ(scene_.layer(1)->getBase(), ground_ + 8000.0) << "the weather matches it where it went";
}

// The sun's flare after the world: a unit toward the sun, seen by its rays and drawn as bright
// as that and the sun's light make it; not with the setting off, nor under a solid layer.
TEST_F(SceneDrawTest, TheSunsFlareShowsWhenTheSettingIsOnAndNoSolidLayerIsAbove) {
    writeSunFlare();
    gSunFlare.load("sun.txt");
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    // Level and unturned, the view looks north, where the sun is set below, so all the flare's
    // rays fall inside the viewport.
    CMini3D::setViewRotation(identity, angles);
    CDomeSky sky;
    sky.setSun(0.0, 0.0);  // on the northern horizon, straight ahead, at half its light
    sky.setMoon(-0.5, 0.0);
    CDomeSky* const programSky = gDomeSky;
    gDomeSky = &sky;
    const int savedSetting = useLensFlare;
    const struct {
        const char* what;
        bool setting;
        double overcastBase;  // 0: none
        bool drawn;
    } cases[] = {{"on, clear", true, 0.0, true},
                 {"off", false, 0.0, false},
                 {"on, under an overcast", true, 8000.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useLensFlare = c.setting ? 1 : 0;
        // An overcast stays in the scene once added, so the case that has one comes last and the
        // earlier two run under the clear sky left by Prepare.
        if (c.overcastBase > 0.0) updateWith(scene_, statusWith({{5, static_cast<float>(c.overcastBase)}}));
        order.clear();
        scene_.draw(sceneFrame());
        // All four rays in view, so half seen, by half the sun's light: alpha 0x3F.
        const bool flare = std::find(order.begin(), order.end(), "4/2 3FFFFFFF") != order.end();
        EXPECT_EQ(flare, c.drawn);
    }
    std::int32_t x = 0, y = 0, z = 0;
    gSunFlare.getPosition(x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The position is in 16.16 fixed point, where 65,536 is one unit.
    EXPECT_EQ(z, 65536) << "north of the eye, a unit away";
    gDomeSky = programSky;
    gSunFlare.clear();
    useLensFlare = savedSetting;
}

}  // namespace

// The cumulus layer finds out whether the eye is under one of its clouds while it is drawn, and
// the next update uses that for the rain. Each step therefore moves the eye, draws the layer, then
// updates.
TEST_F(SceneDrawTest, RainFallsUnderACumulusCloudTheLayerFoundOverTheEye) {
    const std::int32_t savedFew = fewCloudCount;
    // Four puffs make one cloud, so no second cloud can happen to stand over the eye after it has
    // moved away.
    fewCloudCount = 4;  // one cloud
    eyeAt(1000.0);
    lineAnswer = false;  // nothing the line test knows stands above the eye
    updateWith(scene_, statusWith({{2, 3000.0f, 1000.0f}}, 50.0f, kRain | 2));
    auto* cumulus = dynamic_cast<CCumulus*>(scene_.layer(0));
    ASSERT_NE(cumulus, nullptr);
    ASSERT_EQ(cumulus->puffCount(), 4);
    // The layer came with the rain, so its cloud stands over the eye.
    cumulus->draw(sceneFrame());
    ASSERT_TRUE(cumulus->eyeInCloud());
    updateWith(scene_, statusWith({{2, 3000.0f, 1000.0f}}, 50.0f, kRain | 2));
    EXPECT_TRUE(scene_.rainOn()) << "under the cloud the rain was reported from";
    // Twenty miles on, away from the cloud.
    SViewPoint::eye = addVector(SViewPoint::eye, SVector(0.0, 0.0, 20.0 * 6076.0));
    // This draw also renews the puffs' offsets from the eye, which the way back below relies on.
    cumulus->draw(sceneFrame());
    ASSERT_FALSE(cumulus->eyeInCloud());
    updateWith(scene_, statusWith({{2, 3000.0f, 1000.0f}}, 50.0f, kRain | 2));
    EXPECT_FALSE(scene_.rainOn()) << "away from the cloud";
    // The eye just north-east of the cloud's first puff, within its width.
    const SCumulusPuff& p = cumulus->puff(0);
    // The offsets are measured from the eye as last drawn, so adding them brings it to the puff,
    // and 10 ft more each way keeps it off the exact centre.
    SViewPoint::eye = addVector(SViewPoint::eye, SVector(p.relativeEast + 10.0, 0.0, p.relativeNorth + 10.0));
    cumulus->draw(sceneFrame());
    ASSERT_TRUE(cumulus->eyeInCloud());
    updateWith(scene_, statusWith({{2, 3000.0f, 1000.0f}}, 50.0f, kRain | 2));
    EXPECT_TRUE(scene_.rainOn()) << "under the cloud";
    fewCloudCount = savedFew;
}
