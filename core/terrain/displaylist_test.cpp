/*
 * Drives a real globe object through its display list and records which callbacks run, in what
 * order and with what fade or origin. The fixture puts the eye at a known place with one half tile
 * loaded; each test then narrows the fog, draw distance or detail radius it is about, adds items
 * at set distances and checks what was listed or drawn. Several values used here are global (the
 * user object, the pipeline matrix, the scene and globe pointers), so they are put back after use.
 */
#include "core/terrain/displaylist.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/math/matrix.h"
#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "core/terrain/scene.h"
#include "core/terrain/testing/globe_settings.h"
#include "core/terrain/testing/raster_files.h"
#include "core/terrain/testing/scene_weather.h"
#include "core/terrain/tiling.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr double kMile = 5280.0;

// A globe whose eye looks north from 1,000 ft with the eye's half tile loaded, no fog within
// 100 miles; the pipeline's view is the identity (z north).
class DisplayListTest : public ::testing::Test {
protected:
    // The view position has to be set before loadHalfTileAt, which reads g.eyePosition. With
    // eyeVector at zero, fog and transparent order are measured from the eye itself. The
    // recorder's list is static and outlives the fixture, so it is emptied here for each test.
    void SetUp() override {
        rastertesting::clearDataFolder();
        CMini3D::resetState();
        g.setViewPosition(makePosition(160000.0, 300000.0, 1000.0));
        g.drawDistance = 100 * kMile;
        g.fogStart = 100 * kMile;
        g.fogEnd = 101 * kMile;
        g.eyeVector = SVector{0, 0, 0};
        for (SLoadedTileRecord& r : g.current) r = SLoadedTileRecord{};
        loadHalfTileAt(g.eyePosition);
        drawn.clear();
        setDisplayListUserObject(nullptr);
    }
    void TearDown() override {
        setDisplayListUserObject(nullptr);
        CMini3D::resetState();
    }

    // Takes the first record with a negative column, which marks it unused. SetUp's reset records
    // must therefore start negative, and with none left the call changes nothing.
    void loadHalfTileAt(const SPosition& p) {
        for (SLoadedTileRecord& r : g.current)
            if (r.column < 0) {
                r.column = halfGlobeTileX(p);
                r.row = detailTileZ(p) / 32;
                return;
            }
    }
    // A place straight ahead (north) of the eye, or to the east with a negative angle.
    SPosition ahead(double feet, double altitude = 1000.0, double eastFeet = 0.0) const {
        // Offsets are x east, y up, z north. The altitude is given above sea level and turned into
        // a difference from the eye, so the default 1,000 ft is level with it.
        return addVector(g.eyePosition, SVector{eastFeet, altitude - g.eyePosition.altitude, feet});
    }

    // Static so that it fits DisplayDrawFunction, which has no room for an object pointer; that is
    // why the list it fills is static too. Null data is recorded as an empty name.
    static int record(void* data) {
        drawn.push_back(data ? static_cast<const char*>(data) : "");
        return 7;
    }

    ScopedGlobeSettings savedSettings;
    CGlobe g;
    static std::vector<std::string> drawn;
};
std::vector<std::string> DisplayListTest::drawn;

// Items need data that outlive the frame; names are the data.
const char* name(const std::string& s) {
    // A set never moves its elements when it grows, so the returned pointers stay valid to the end
    // of the program, and equal labels share one pointer.
    static std::set<std::string> names;
    return names.insert(s).first->c_str();
}

TEST_F(DisplayListTest, TheTwelveThousandthItemStopsTheProgram) {
    ScopedFatalCatcher fatal;
    for (int i = 0; i < kDisplayListPool - 1; ++i) ASSERT_TRUE(g.addPositioned(&record, nullptr, 0));
    EXPECT_EQ(g.displayList.count, 11999);
    // The catcher turns the program's stop into an exception. The check in nextItem runs before
    // anything is stored, so the list is still sound afterwards.
    try {
        g.addPositioned(&record, nullptr, 0);
        FAIL() << "the 12,000th item was added";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "max display list items exceeded");
    }
    // The frame's clearing makes the whole pool usable again.
    g.clearDisplayList();
    EXPECT_EQ(g.displayList.count, 0);
    EXPECT_TRUE(g.addPositioned(&record, nullptr, 0));
}

TEST_F(DisplayListTest, PassesDrawKindsInTheirOrderAndEachItemOnce) {
    // Puts the limit at 52,800 ft; the three items at 11 miles (58,080 ft) fall outside it and are
    // dropped.
    medDetailRadius = 10;
    struct Case {
        const char* label;
        int kind;
        double feet;
    };
    // Listed out of order on purpose; transparent items far to near.
    const Case cases[] = {
        {"general0", 0, 1000},          {"late64", 64, 1200},
        {"transNear", 1024, 900},       {"model", 1, 2000},
        {"first", 2048, 3000},          {"third", 512, 2500},
        {"transFar", 1024, 5000},       {"airport", 2, 4000},
        {"propeller", 128, 800},        {"general16", 16, 1500},
        {"cumulus", 384, 3000},         {"farGeneral", 0, 11 * kMile},
        {"farFirst", 2048, 11 * kMile}, {"farTrans", 1024, 11 * kMile},
    };
    for (const Case& c : cases) {
        // addPositioned copies this global at the call, so it is set anew for each item.
        displayModelPosition = ahead(c.feet);
        g.addPositioned(&record, const_cast<char*>(name(c.label)), c.kind);
    }
    g.sortDisplayList();
    g.drawDisplayList();
    // Kinds 2048, 2, 512 and 1 each have a step of their own; then the general kinds follow in
    // sorted order, 0 before 16. Transparent items come last by distance, 5,000 ft before 900 ft,
    // although they were listed the other way round.
    const std::vector<std::string> main = {"first",    "airport",   "third",    "model",
                                           "general0", "general16", "transFar", "transNear"};
    EXPECT_EQ(drawn, main);
    drawn.clear();
    g.drawLateItems();
    // Late kinds in ascending kind; items skipped for distance are never drawn.
    const std::vector<std::string> late = {"late64", "propeller", "cumulus"};
    EXPECT_EQ(drawn, late);
    drawn.clear();
    // The drawn marks stay until the list is cleared, so a second round over the same frame draws
    // nothing.
    g.drawDisplayList();
    g.drawLateItems();
    EXPECT_TRUE(drawn.empty());
    // Eight items in the main passes and three late ones; the three dropped for distance are
    // marked drawn but not counted.
    EXPECT_EQ(g.displayList.drawnCount, 11);
}

TEST_F(DisplayListTest, AirportsAreDrawnWithinTwentyMilesWhateverTheDetailRadius) {
    // With 30 miles the general limit is 158,400 ft and lets all three distances through, so the
    // airport pass's own limit of 105,600 ft decides: 19.9 miles is 105,072 ft, 21 miles is
    // 110,880 ft.
    medDetailRadius = 30;
    const struct {
        double miles;
        bool drawnWanted;
    } cases[] = {{15, true}, {19.9, true}, {21, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miles);
        g.clearDisplayList();
        drawn.clear();
        displayModelPosition = ahead(c.miles * kMile);
        g.addPositioned(&record, const_cast<char*>(name("airport")), kDisplayAirport);
        g.sortDisplayList();
        g.drawDisplayList();
        EXPECT_EQ(drawn.size(), c.drawnWanted ? 1u : 0u);
    }
}

TEST_F(DisplayListTest, CullingByViewDistanceFogAndLoadedTerrain) {
    g.fogStart = 2000;
    g.fogEnd = 5000;
    // Used below with a 2,000 ft radius, which is exempt from the fog test, and at 40 miles it is
    // inside the 100-mile draw distance. Only the missing half tile can reject it.
    const SPosition unloaded = addVector(g.eyePosition, SVector{0, 0, 40 * kMile});
    const struct {
        const char* label;
        SPosition place;
        int radius;
        bool added;
    } cases[] = {
        {"near and small", ahead(1000), 10 * 256, true},
        {"small in full fog", ahead(6000), 10 * 256, false},
        {"large in full fog", ahead(6000), 2000 * 256, true},
        {"behind the eye", ahead(-1500), 10 * 256, false},
        {"far to the side", ahead(1000, 1000, 3000), 10 * 256, false},
        {"side but wide", ahead(1000, 1000, 1500), 600 * 256, true},
        {"half tile not loaded", unloaded, 2000 * 256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g.clearDisplayList();
        EXPECT_EQ(g.addObject(&record, nullptr, c.place, c.radius), c.added);
        EXPECT_EQ(g.displayList.count, c.added ? 1 : 0);
        EXPECT_EQ(g.isVisible(c.place, c.radius), c.added);
    }
}

TEST_F(DisplayListTest, BeyondTheDrawDistanceIsNotAdded) {
    g.drawDistance = 3000;
    EXPECT_TRUE(g.addModel(&record, nullptr, ahead(2500), 0));
    EXPECT_FALSE(g.addModel(&record, nullptr, ahead(3500), 0));
    // The near edge counts: 3,500 - 600 = 2,900 ft, inside the 3,000 ft limit.
    EXPECT_TRUE(g.addModel(&record, nullptr, ahead(3500), 600 * 256));
}

TEST_F(DisplayListTest, AnOvercastHidesByBandOrByAltitude) {
    // The eye at 1,000 ft under an overcast from 1,200 to 2,800 ft (flat ground at 0 ft).
    CGlobe* previousGlobe = globe;
    globe = nullptr;
    CScene layered;
    scenetesting::updateWith(layered, scenetesting::statusWith({{5, 1200.0f}}));
    ASSERT_TRUE(layered.solidAbove());
    CScene* previous = scene;
    scene = &layered;
    // A world object's whole band counts; a model only its altitude.
    EXPECT_TRUE(g.addObject(&record, nullptr, ahead(2000, 2900), 200 * 256));
    // The object at 3,100 ft reaches down to 2,900 ft, wholly above the layer's top at 2,800. The
    // one before reaches 2,700 ft and so stays visible. The model at 2,900 ft is hidden although
    // its radius would reach as low.
    EXPECT_FALSE(g.addObject(&record, nullptr, ahead(2000, 3100), 200 * 256));
    EXPECT_FALSE(g.addModel(&record, nullptr, ahead(2000, 2900), 200 * 256));
    EXPECT_TRUE(g.addModel(&record, nullptr, ahead(2000, 2700), 0));
    // The scene is a local object, so the global pointer must be put back before it goes out of
    // scope.
    scene = previous;
    globe = previousGlobe;
}

TEST_F(DisplayListTest, TheUserVehicleIsNeverFadedPastHalf) {
    g.fogStart = 1000;
    g.fogEnd = 2000;
    static int user = 0, other = 0;
    setDisplayListUserObject(&user);
    struct Seen {
        // drawItem passes the callback's result back, so returning the global shows the fade as a
        // model would see it while being drawn.
        static int fade(void*) { return displayFadeLevel; }
    };
    const struct {
        void* data;
        double feet;
        int fade;
    } cases[] = {{&user, 1900, 32768}, {&other, 1900, 58981}, {&user, 500, 0}, {&other, 1500, 32767}};
    // The ramp runs from 1,000 to 2,000 ft: 1,900 ft gives 0.9 x 65,535 = 58,981, which the user
    // object has cut to 32,768. Nearer than 1,000 ft there is no fade, so the cap does nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feet);
        g.clearDisplayList();
        displayModelPosition = ahead(c.feet);
        g.addPositioned(&Seen::fade, c.data, kDisplayLate);
        g.sortDisplayList();
        // The tolerance of 70 is about one foot along this ramp.
        EXPECT_NEAR(g.drawItem(*g.displayList.items[0]), c.fade, 70);
    }
}

TEST_F(DisplayListTest, SelfPlacedKindsKeepThePipelineOrigin) {
    float before[3];
    for (int i = 0; i < 3; ++i) before[i] = CMini3D::currentMatrix->eye[i];
    displayModelPosition = ahead(1000);
    g.addPositioned(&record, const_cast<char*>(name("self")), kDisplayPlacedSelf);
    g.drawItem(*g.displayList.items[0]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CMini3D::currentMatrix->eye[i], before[i]);
    g.addPositioned(&record, const_cast<char*>(name("placed")), kDisplayWorldObject);
    g.drawItem(*g.displayList.items[1]);
    // An origin 1,000 ft ahead is the same as the eye standing 1,000 ft further back from it,
    // hence the minus sign.
    EXPECT_NEAR(CMini3D::currentMatrix->eye[2], before[2] - 1000.0f, 1.0f);
}

TEST_F(DisplayListTest, APlacedItemGivesBothPipelinesItsOriginFromTheEye) {
    // 1,000 ft ahead, 200 ft east and 30 ft up: the float pipeline's eye sits that far behind
    // the origin, and the fixed-point layer's eye offset is the same in 1/256 ft.
    const SPosition at = ahead(1000, 1030, 200);
    float before[3];
    for (int i = 0; i < 3; ++i) before[i] = CMini3D::currentMatrix->eye[i];
    displayModelPosition = at;
    g.addPositioned(&record, const_cast<char*>(name("placed")), kDisplayWorldObject);
    g.drawItem(*g.displayList.items[0]);
    const SVector d = subtractPosition(at, g.eyePosition);
    const double want[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(CMini3D::currentMatrix->eye[i], before[i] - want[i], 0.01) << i;
        EXPECT_NEAR(eyeOffset[i], -want[i] * 256.0, 1.0) << i;
    }
    EXPECT_TRUE(SViewPoint::modelOrigin.equals(at));
    // The fixed-point eye offset is global and drawItem has moved it; TearDown does not call this.
    resetFixedViewState();
}

TEST_F(DisplayListTest, MoreThanAThousandTransparentItemsAreAllDrawnFarToNear) {
    std::vector<float> order;
    // A member function of a local struct cannot reach the test's automatic variables, so the
    // vector is passed through a static pointer.
    static std::vector<float>* seen = nullptr;
    seen = &order;
    struct Depth {
        static int draw(void* data) {
            seen->push_back(*static_cast<float*>(data));
            return 0;
        }
    };
    std::vector<float> feet(1500);
    for (int i = 0; i < 1500; ++i) {
        // 7919 shares no factor with 1500, so the remainders take each value from 0 to 1,499 once.
        // The distances start 200, 4,390, 8,580 and fill 200 to 15,190 ft in 10 ft steps, in
        // shuffled order and without repeats.
        feet[i] = 200.0f + static_cast<float>((i * 7919) % 1500) * 10.0f;
        displayModelPosition = ahead(feet[i]);
        g.addPositioned(&Depth::draw, &feet[i], kDisplayTransparent);
    }
    g.sortDisplayList();
    g.drawDisplayList();
    ASSERT_EQ(order.size(), 1500u);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_GE(order[i - 1], order[i]);
}

TEST_F(DisplayListTest, AirportSurfaceNeedsALoadedCornerAndAVisibleQuad) {
    const auto quad = [&](double south, double north, double west, double east, SPosition(&c)[4]) {
        // Runs south-west, south-east, north-east, north-west. addAirportSurface takes corners 0
        // and 2 as the box's minimum and maximum, so this order is needed.
        c[0] = ahead(south, 0, west);
        c[1] = ahead(south, 0, east);
        c[2] = ahead(north, 0, east);
        c[3] = ahead(north, 0, west);
    };
    SPosition visible[4], behind[4], unloaded[4];
    quad(2000, 8000, -1000, 1000, visible);
    quad(-8000, -2000, -1000, 1000, behind);
    quad(40 * kMile, 41 * kMile, -1000, 1000, unloaded);
    EXPECT_FALSE(g.addAirportSurface(&record, nullptr, behind));
    EXPECT_FALSE(g.addAirportSurface(&record, nullptr, unloaded));
    ASSERT_TRUE(g.addAirportSurface(&record, nullptr, visible));
    const SDisplayListItem& item = *g.displayList.items[0];
    EXPECT_EQ(item.kind, kDisplayAirport);
    EXPECT_EQ(item.radius, -1);
    EXPECT_EQ(item.position.latitude, visible[0].latitude);
    // The box spans the eye's column and lies north: its near row is the south edge's.
    EXPECT_EQ(item.nearColumn, g.eyeDetailColumn);
    EXPECT_EQ(item.nearRow, detailTileZ(visible[0]));
}

TEST_F(DisplayListTest, ABoxIsListedUnlessWhollyOutsideTheView) {
    SFloatMatrix3x3 level;
    SFloatMatrix3x3 turned;
    // A quarter turn about the vertical axis lays the box's long side east-west. Unturned, the box
    // 700 ft behind reaches 800 ft in front of the eye; turned, it stays about 700 ft behind
    // throughout and is rejected.
    turned.setFromAngles(SVector{0, 3.14159265 / 2, 0});
    const struct {
        const char* label;
        double feet, east;
        const SFloatMatrix3x3* orientation;
        SVector lo, hi;
        bool added;
    } cases[] = {
        {"ahead", 1000, 0, &level, {-10, -10, -10}, {10, 10, 10}, true},
        {"behind", -1000, 0, &level, {-10, -10, -10}, {10, 10, 10}, false},
        {"long box reaching into view", -1000, 0, &level, {-10, -10, -10}, {10, 10, 2000}, true},
        {"behind, reaching forward", -700, 0, &level, {-10, -10, -10}, {10, 10, 1500}, true},
        {"behind, turned across", -700, 0, &turned, {-10, -10, -10}, {10, 10, 1500}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g.clearDisplayList();
        EXPECT_EQ(g.addBox(&record, nullptr, ahead(c.feet, 1000, c.east), *c.orientation, c.lo, c.hi, 384), c.added);
        // Rejected boxes must pop their matrix as well as listed ones.
        EXPECT_EQ(CMini3D::matrixDepth, 0);
    }
}

TEST_F(DisplayListTest, PlainEntriesAddNothingWithoutAGlobe) {
    // The free functions act on this global, so it is saved and must be put back before the
    // fixture's globe is destroyed.
    CGlobe* previous = globe;
    globe = nullptr;
    EXPECT_FALSE(globeDisplayListAddPositioned(&record, nullptr, 0));
    EXPECT_FALSE(globeDisplayListAddObject(&record, nullptr, ahead(1000), 0));
    globe = &g;
    EXPECT_TRUE(globeDisplayListAddObject(&record, nullptr, ahead(1000), 0));
    globeClearDisplayList();
    EXPECT_EQ(g.displayList.count, 0);
    globe = previous;
}

TEST_F(DisplayListTest, PlainWorldObjectEntriesAreCulledAndDrawnInTheGeneralPass) {
    static std::vector<void*> seen;
    seen.clear();
    static int near = 0, behind = 0;
    // A lambda without captures converts to the plain callback type, and it can still reach seen
    // because that is static. The size of 50 is in feet.
    g.addDrawEntry([](void* object) { seen.push_back(object); }, &near, ahead(2000), 50);
    g.addDrawEntry([](void* object) { seen.push_back(object); }, &behind, ahead(-2000), 50);
    ASSERT_EQ(g.displayList.count, 1);
    EXPECT_EQ(g.displayList.items[0]->kind, kDisplayWorldObject);
    EXPECT_EQ(g.displayList.items[0]->radius, 50 * 256);
    g.sortDisplayList();
    g.drawDisplayList();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &near);
    // A pool record reused by another entry draws through its own callback.
    g.clearDisplayList();
    displayModelPosition = ahead(1000);
    g.addPositioned(&record, const_cast<char*>(name("reused")), kDisplayWorldObject);
    drawn.clear();
    g.sortDisplayList();
    g.drawDisplayList();
    EXPECT_EQ(drawn, std::vector<std::string>{"reused"});
}

}  // namespace
