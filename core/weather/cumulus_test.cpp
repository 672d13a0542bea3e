/*
 * Checks how low puff layers and a high streak layer are built, moved with the eye, coloured and
 * drawn, without a real renderer. The fixture replaces the polygon and texture entries and the
 * display list with functions that write to one shared record, which the tests read back. A
 * typical test builds a layer, draws it, moves the eye until a chosen puff lies at a wanted place,
 * clears the record and draws again. A move shows in the field places at the next draw, and an
 * uncleared record would mix two draws. A fixed random seed keeps sizes and places repeatable.
 */
#include "core/weather/cumulus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "platform/random.h"
#include "core/weather/testing/sky_testing.h"

namespace {

// What reached the pipeline: one entry a list.
struct SFieldList {
    // Copies of the vertices as submitted, four to a quad. Corners 0 and 2 lie opposite each
    // other, so their mean is the quad's centre and their difference its size.
    std::vector<SLitVertex> vertices;
    std::string texture;
    int depthFlags, cullMode, blending, fog;
    double originAltitude;
    float flipY;  // the current rotation's up column, -1 in the reflected pass
};
struct SListedBox {
    EffectDrawFunction draw;
    void* data;
    SPosition position;
    SVector boxMin, boxMax;
    int kind;
};
struct SFieldRecord {
    std::vector<SFieldList> lists;
    std::vector<SListedBox> boxes;
    // Name of the texture bound last. Binding and drawing reach the fixture as separate calls, so
    // the name waits here until the next polygon list takes it.
    std::string bound;
    bool windshield = false;
};
// One record for the whole program, because the renderer entries are plain function pointers with
// no place for a test object. SetUp empties it, so nothing carries over from the test before.
SFieldRecord& fieldRecord() {
    static SFieldRecord record;
    return record;
}

constexpr double kFieldGroundAltitude = 400.0;

// The display list as the scene hands it down: the boxes listed, recorded.
class CFieldDisplayList : public CEffectDisplayList {
public:
    bool addBox(EffectDrawFunction draw, void* data, const SPosition& at, const SFloatMatrix3x3&, const SVector& lo,
                const SVector& hi, int kind) override {
        fieldRecord().boxes.push_back({draw, data, at, lo, hi, kind});
        return true;
    }
    bool addObject(EffectDrawFunction, void*, const SPosition&, int) override { return false; }
};

// The frame the scene hands the layers: the sky's colour, the ground at 400 ft under the eye,
// the record's windshield and display list.
SCloudFrame fieldFrame() {
    static CFieldDisplayList list;
    SCloudFrame frame;
    frame.skyColour = 0xFF80A0C0u;
    frame.groundBelowEye = kFieldGroundAltitude;
    frame.userWindshieldInView = fieldRecord().windshield;
    frame.displayList = &list;
    return frame;
}

// Daylight, a known random sequence, the eye over a fixed place looking north at 2,000 ft, a
// recording renderer and a world with ground at 400 ft; all of it put back after.
class CloudField : public ::testing::Test {
protected:
    // Stands in for the renderer's polygon entry. The draw state is read at the moment of the
    // call, since the layer may change it again before the test looks. The index list is ignored,
    // so the tests work on vertices alone.
    static int record(const SLitVertex* v, int n, const std::uint16_t*, int, int) {
        fieldRecord().lists.push_back({std::vector<SLitVertex>(v, v + n), fieldRecord().bound, CMini3D::depthFlags,
                                       CMini3D::cullMode, CMini3D::blendingEnabled, CMini3D::fogEnabled,
                                       SViewPoint::modelOrigin.altitude,
                                       CMini3D::currentMatrix->rotation[4] < 0 ? -1.0f : 1.0f});
        return 0;
    }
    static void* bind(STextureRef& ref, int) {
        fieldRecord().bound = ref.name;
        return nullptr;
    }

    // Saves the globals the tests change before touching them, then installs the recording
    // entries. The seed comes before a test can build a layer, so that the sequence starts at the
    // same point each time.
    void SetUp() override {
        savedEye_ = SViewPoint::eye;
        savedFew_ = fewCloudCount;
        savedScattered_ = scatteredCloudCount;
        savedSky_ = gDomeSky;
        fieldRecord() = SFieldRecord{};
        rendererEntries.APIDLLpolyListD3DL = &record;
        rendererEntries.APIDLLsetFog = [](float, float, float, float, float) { return 0; };
        rendererActive = 1;
        // Static, since setTextureCache is given its address and draws use it after SetUp has
        // returned.
        static const STextureCache cache = {&bind, [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return false; }};
        setTextureCache(&cache);
        lookLevelAlongZ();
        platform::seedRandom(11);
        SViewPoint::setEye(place(0, 0, 2000));
    }
    void TearDown() override {
        gDomeSky = savedSky_;
        fewCloudCount = savedFew_;
        scatteredCloudCount = savedScattered_;
        SViewPoint::setEye(savedEye_);
    }
    static SPosition place(double east, double north, double altitude) {
        return addVector(makePosition(144000.0, 300000.0, altitude), SVector(east, 0.0, north));
    }
    // East and north go through addVector, while the climb is added to the altitude alone. Moves
    // add up over a test until the eye is set again.
    static void moveEye(double east, double north, double up = 0.0) {
        SPosition eye = addVector(SViewPoint::eye, SVector(east, 0.0, north));
        eye.altitude += up;
        SViewPoint::setEye(eye);
    }
    // A field of `count` puffs of a few layer at 6,000 ft, 2,000 ft thick.
    static void buildFew(CCumulus& layer, int count) {
        // The settings come before buildPuffs, which takes the number of puffs from the count that
        // belongs to the layer's kind.
        fewCloudCount = count;
        layer.setKind(kCloudFew);
        layer.setBase(6000);
        layer.setThickness(2000);
        layer.buildPuffs();
    }
    // Moves the eye (at the next draw) so the puff's field place becomes the given one.
    static void bringPuffTo(const SCumulusPuff& p, double east, double north) {
        // A puff's field place falls by as much as the eye advances: with the puff at 320,000 and
        // 316,800 wanted, the eye goes 3,200 ft east. The tests draw the layer once before calling
        // this, so that the following draw sees the move.
        moveEye(p.east - east, p.north - north);
    }
    // How far apart two field coordinates lie, across the field's edge too (0 and 633,600 are
    // one place).
    static double apart(double a, double b) {
        // For 10 and 633,590 the plain difference is 633,580 ft; the shorter way round is 20 ft,
        // and that is returned. The fmod takes off whole turns of the field first.
        const double d = std::fmod(std::fabs(a - b), kCloudFieldSize);
        return std::min(d, kCloudFieldSize - d);
    }
    static std::vector<SFieldList> listsOf(const char* texture) {
        std::vector<SFieldList> out;
        for (const SFieldList& l : fieldRecord().lists)
            if (l.texture == texture) out.push_back(l);
        return out;
    }

    ScopedDrawState state_;
    SPosition savedEye_;
    std::int32_t savedFew_ = 0, savedScattered_ = 0;
    CDomeSky* savedSky_ = nullptr;
};

TEST_F(CloudField, TheSettingsGiveWholeCloudsOfFourPuffsForFewAndScatteredLayersOnly) {
    struct Case {
        std::int32_t kind, few, scattered;
        int puffs;
    };
    // The two counts differ so that the result shows which one was read: few with 6 and 500 has to
    // give 4 puffs, the one whole cloud in 6. Scattered with 11 gives two clouds, or 8 puffs, and
    // a count of 3 or less gives none.
    const Case cases[] = {{kCloudFew, 6, 500, 4},      {kCloudFew, 3, 500, 0},       {kCloudFew, 4, 0, 4},
                          {kCloudFew, 248, 3, 248},    {kCloudScattered, 6, 11, 8},  {kCloudScattered, 248, 2, 0},
                          {kCloudBroken, 248, 500, 0}, {kCloudOvercast, 248, 500, 0}};
    for (const Case& c : cases) {
        fewCloudCount = c.few;
        scatteredCloudCount = c.scattered;
        CCumulus layer;
        layer.setKind(c.kind);
        layer.buildPuffs();
        EXPECT_EQ(layer.puffCount(), c.puffs) << c.kind << " " << c.few << " " << c.scattered;
    }
    // Six makes one cloud: four puffs close together, all knowing the cloud's widest puff.
    CCumulus one;
    buildFew(one, 6);
    ASSERT_EQ(one.puffCount(), 4);
    float widest = 0.0f;
    double east[2] = {1e9, -1e9}, north[2] = {1e9, -1e9};
    for (int i = 0; i < 4; ++i) {
        widest = std::max(widest, one.puff(i).halfWidth);
        east[0] = std::min(east[0], one.puff(i).east);
        east[1] = std::max(east[1], one.puff(i).east);
        north[0] = std::min(north[0], one.puff(i).north);
        north[1] = std::max(north[1], one.puff(i).north);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(one.puff(i).cloudHalfWidth, widest);
    EXPECT_LE(east[1] - east[0], 2500.0);
    EXPECT_LE(north[1] - north[0], 4500.0);
    // An empty layer draws nothing, nor does one whose kind became broken or overcast.
    CCumulus none;
    buildFew(none, 3);
    none.draw(fieldFrame());
    // The kind is changed after the puffs were built and without a rebuild, so drawing itself has
    // to heed the kind. Back as a scattered layer, the same puffs appear again.
    for (std::int32_t kind : {kCloudBroken, kCloudOvercast}) {
        one.setKind(kind);
        one.draw(fieldFrame());
    }
    EXPECT_TRUE(fieldRecord().lists.empty());
    EXPECT_TRUE(fieldRecord().boxes.empty());
    one.setKind(kCloudScattered);
    one.draw(fieldFrame());
    EXPECT_FALSE(fieldRecord().lists.empty() && fieldRecord().boxes.empty());
}

TEST_F(CloudField, PuffSizesFollowTheirTextureAndTheThickness) {
    // Half-height range over the thickness and the half-width's factor, by texture number.
    struct Size {
        float lowAbove, highAbove, widthFactor;
    };
    // At a thickness of 2,000 ft texture 0 gives a half-height of (2,000 + 500..1,500) / 2, so
    // 1,250..1,750 ft, and a half-width of twice that. Texture 3 gives 1,000..1,025 ft and three
    // times that.
    const Size sizes[7] = {{500, 1500, 2}, {0, 300, 2}, {0, 300, 2}, {0, 50, 3},
                           {0, 1500, 2},   {0, 500, 2}, {0, 500, 2}};
    CCumulus layer;
    // Enough puffs that all seven textures turn up; the last loop checks that they did, since an
    // unseen texture would leave its row untested.
    buildFew(layer, 400);
    bool seen[7] = {};
    for (float thickness : {2000.0f, 3000.0f, 600.0f}) {
        // No rebuild follows, so setThickness has to resize the puffs already there. Going up to
        // 3,000 and down to 600 shows that sizes start from the thickness and not from the former
        // size.
        layer.setThickness(thickness);
        for (int i = 0; i < layer.puffCount(); ++i) {
            const SCumulusPuff& p = layer.puff(i);
            ASSERT_GE(p.texture, 0);
            ASSERT_LE(p.texture, 6);
            seen[p.texture] = true;
            const Size& s = sizes[p.texture];
            EXPECT_GE(p.halfHeight, (thickness + s.lowAbove) / 2 - 1e-3f) << p.texture;
            EXPECT_LE(p.halfHeight, (thickness + s.highAbove) / 2 + 1e-3f) << p.texture;
            EXPECT_FLOAT_EQ(p.halfWidth, s.widthFactor * p.halfHeight) << p.texture;
            // Puffs of one cloud stand four in a row, and the count is a multiple of four, so i +
            // 3 stays in range.
            if (i % 4 == 0) {
                for (int k = 1; k < 4; ++k) EXPECT_NE(layer.puff(i + k).cloudHalfWidth, 0.0f);
            }
        }
    }
    for (int t = 0; t < 7; ++t) EXPECT_TRUE(seen[t]) << t;
}

TEST_F(CloudField, APuffIsDrawnCentredHalfItsHalfHeightAboveTheBase) {
    CCumulus layer;
    buildFew(layer, 200);
    for (int i = 0; i < layer.puffCount(); ++i) EXPECT_GE(layer.puff(i).halfHeight, 1000.0f);
    // Straight north of the eye and near, so it is drawn.
    layer.draw(fieldFrame());
    bringPuffTo(layer.puff(0), kCloudFieldCentre, kCloudFieldCentre + 30000);
    fieldRecord().lists.clear();
    layer.draw(fieldFrame());
    const SCumulusPuff& p = layer.puff(0);
    EXPECT_FLOAT_EQ(p.altitude, 6000.0f + p.halfHeight / 2);
    // Its quad, the one centred 30,000 ft north: looking north, up is y.
    bool found = false;
    for (const SFieldList& l : fieldRecord().lists)
        for (std::size_t q = 0; q + 4 <= l.vertices.size(); q += 4) {
            const SLitVertex* v = &l.vertices[q];
            const float cx = (v[0].x + v[2].x) / 2, cz = (v[0].z + v[2].z) / 2;
            // Skips the quads of other puffs; the wanted one is known by its centre, due north at
            // 30,000 ft.
            if (std::fabs(cx) > 1.0f || std::fabs(cz - 30000.0f) > 1.0f) continue;
            found = true;
            // Heights in the lists are relative to the eye at 2,000 ft. A half-height of 1,000 ft
            // puts the centre at 6,500 ft, thus 4,500 above the eye.
            EXPECT_NEAR((v[0].y + v[2].y) / 2, 6000.0 + p.halfHeight / 2 - 2000.0, 0.01);
            EXPECT_NEAR(v[2].y - v[0].y, 2 * p.halfHeight, 0.01);
            EXPECT_NEAR(v[2].x - v[0].x, 2 * p.halfWidth, 0.01);
        }
    EXPECT_TRUE(found);
}

TEST_F(CloudField, MovingTheEyeOnceRoundTheFieldPutsEveryPuffAndStreakBack) {
    struct Case {
        double east, north;
        int steps;
    };
    // The same way round in one stride and in many: 633,600 ft in 12 steps is 52,800 ft a step.
    // Negative and diagonal trips cross the other edges as well.
    const Case cases[] = {{kCloudFieldSize, 0, 1},
                          {kCloudFieldSize, 0, 12},
                          {0, -kCloudFieldSize, 7},
                          {-kCloudFieldSize, kCloudFieldSize, 5}};
    for (const Case& c : cases) {
        SViewPoint::setEye(place(0, 0, 2000));
        CCumulus layer;
        buildFew(layer, 248);
        CHighCloudModel high;
        // This draw fixes the places for the eye's starting point; the copies taken next are what
        // the end of the trip is compared with.
        layer.draw(fieldFrame());
        high.draw(fieldFrame());
        std::vector<SCumulusPuff> puffs;
        for (int i = 0; i < layer.puffCount(); ++i) puffs.push_back(layer.puff(i));
        std::vector<SHighCloudStreak> streaks;
        for (int i = 0; i < high.streakCount(); ++i) streaks.push_back(high.streak(i));
        for (int s = 0; s < c.steps; ++s) {
            moveEye(c.east / c.steps, c.north / c.steps);
            layer.draw(fieldFrame());
            high.draw(fieldFrame());
        }
        for (int i = 0; i < layer.puffCount(); ++i) {
            ASSERT_LT(apart(layer.puff(i).east, puffs[i].east), 0.5) << i << " of " << c.east << "," << c.steps;
            ASSERT_LT(apart(layer.puff(i).north, puffs[i].north), 0.5) << i << " of " << c.north << "," << c.steps;
            // Going right round carries each puff across an edge at least once, so its flag must
            // be set at the end.
            ASSERT_TRUE(layer.puff(i).wrapped) << i;
        }
        for (int i = 0; i < high.streakCount(); ++i) {
            ASSERT_LT(apart(high.streak(i).east, streaks[i].east), 0.5) << i;
            ASSERT_LT(apart(high.streak(i).north, streaks[i].north), 0.5) << i;
        }
    }
}

TEST_F(CloudField, PuffsFadeOverTheLastFourMilesBeforeTheFieldsEdge) {
    struct Case {
        double east, north;  // from the eye
        int alpha;
    };
    // The alpha falls in a straight line over the last 21,120 ft before the edge at 316,800 ft: at
    // 300,000 ft there are 16,800 left, and 255 * 16,800 / 21,120 is 202. With both directions in
    // the band the north one decides, so 310,000 east and 300,000 north still gives 202, not the
    // 82 that 6,800 ft would give.
    const Case cases[] = {{0, 0, 255},          {295680, 0, 255},      {300000, 0, 202},
                          {0, 300000, 202},     {-306240, 0, 127},     {0, -316700, 1},
                          {300000, 310000, 82}, {310000, 300000, 202}, {-295000, 295000, 255}};
    for (const Case& c : cases) {
        CCumulus layer;
        buildFew(layer, 4);
        layer.draw(fieldFrame());
        bringPuffTo(layer.puff(0), kCloudFieldCentre + c.east, kCloudFieldCentre + c.north);
        layer.draw(fieldFrame());
        const SCumulusPuff& p = layer.puff(0);
        ASSERT_NEAR(p.relativeEast, c.east, 0.5);
        ASSERT_NEAR(p.relativeNorth, c.north, 0.5);
        EXPECT_NEAR(p.alpha, c.alpha, 1) << c.east << "," << c.north;
        EXPECT_EQ(p.colour >> 24, static_cast<std::uint32_t>(p.alpha));
    }
}

TEST_F(CloudField, PuffsAreDrawnFarToNearInTheSkysPaleColourDimmedByTheDayPhase) {
    gDomeSky = nullptr;  // the world's sky colour, 0x80A0C0
    struct Case {
        int phase;
        // For phase 1 the red is 64 + 175 = 239, or 0xEF, while green and blue reach the limit of
        // 255. Phase 2 halves these to 119 and 127, phase 3 quarters them to 59 and 63, fractions
        // dropped.
        std::uint32_t rgb;
    };
    // 7-bit fields 64, 80, 96 plus 175, at most 255, times 1, 0.5 and 0.25.
    for (const Case& c : {Case{1, 0xEFFFFFu}, Case{2, 0x777F7Fu}, Case{3, 0x3B3F3Fu}}) {
        fieldRecord().lists.clear();
        CCumulus layer;
        buildFew(layer, 500);
        SCloudFrame frame = fieldFrame();
        frame.dayPhase = c.phase;
        layer.draw(frame);
        // Carried from list to list: a change of texture starts a new list, but the order from far
        // to near has to hold across them.
        float lastDepth = 1e30f;
        int quads = 0;
        for (const SFieldList& l : fieldRecord().lists) {
            EXPECT_EQ(l.depthFlags, 64);
            EXPECT_TRUE(l.blending);
            EXPECT_TRUE(l.fog);
            bool puffTexture = false;
            for (int t = 0; t < 7; ++t) puffTexture |= l.texture == cloudTexture(kTexCumulus0 + t).name;
            EXPECT_TRUE(puffTexture) << l.texture;
            for (std::size_t q = 0; q + 4 <= l.vertices.size(); q += 4) {
                const float depth = (l.vertices[q].z + l.vertices[q + 2].z) / 2;
                EXPECT_LE(depth, lastDepth + 0.01f);
                lastDepth = depth;
                EXPECT_EQ(l.vertices[q].diffuse & 0xFFFFFFu, c.rgb) << c.phase;
                ++quads;
            }
        }
        // The rest lie behind the camera and went to the display list.
        EXPECT_GT(quads, 0);
        EXPECT_EQ(quads + static_cast<int>(fieldRecord().boxes.size()), layer.puffCount());
        for (int i = 1; i < layer.puffCount(); ++i) EXPECT_GE(layer.sortedPuff(i - 1).depth, layer.sortedPuff(i).depth);
        // The lists are cleared at the head of the loop and the boxes here; left over, they would
        // spoil the next phase's sum.
        fieldRecord().boxes.clear();
    }
}

TEST_F(CloudField, PuffsBehindTheCameraGoToTheDisplayListWhichDrawsThemLater) {
    CCumulus layer;
    buildFew(layer, 4);
    layer.draw(fieldFrame());
    // South of the eye: behind a camera looking north.
    bringPuffTo(layer.puff(0), kCloudFieldCentre + 500, kCloudFieldCentre - 20000);
    fieldRecord().lists.clear();
    fieldRecord().boxes.clear();
    layer.draw(fieldFrame());
    const SCumulusPuff& p = layer.puff(0);
    // The puff's own address is passed along as data, so it must stay in place until the display
    // list has drawn it.
    const auto listed = std::find_if(fieldRecord().boxes.begin(), fieldRecord().boxes.end(),
                                     [&](const SListedBox& b) { return b.data == &p; });
    ASSERT_NE(listed, fieldRecord().boxes.end());
    EXPECT_EQ(listed->kind, 384);
    EXPECT_FLOAT_EQ(static_cast<float>(listed->boxMin.x), -p.halfWidth);
    EXPECT_FLOAT_EQ(static_cast<float>(listed->boxMax.y), p.halfHeight);
    EXPECT_EQ(listed->boxMin.z, 0.0);
    EXPECT_NEAR(listed->position.altitude, 6000.0 + p.halfHeight / 2, 0.01);
    const SVector d = subtractPosition(listed->position, SViewPoint::eye);
    EXPECT_NEAR(d.x, 500.0, 0.5);
    EXPECT_NEAR(d.z, -20000.0, 0.5);
    // The list draws it from its own origin: one quad of its texture and colour.
    const std::size_t before = fieldRecord().lists.size();
    SViewPoint::setModelOrigin(listed->position);
    EXPECT_EQ(listed->draw(listed->data), 1);
    ASSERT_EQ(fieldRecord().lists.size(), before + 1);
    const SFieldList& l = fieldRecord().lists.back();
    EXPECT_EQ(l.texture, cloudTexture(kTexCumulus0 + p.texture).name);
    ASSERT_EQ(l.vertices.size(), 4u);
    EXPECT_EQ(l.vertices[0].diffuse, p.colour);
    EXPECT_FLOAT_EQ(l.vertices[2].x - l.vertices[0].x, 2 * p.halfWidth);
    EXPECT_EQ(CMini3D::matrixDepth, 0);
}

TEST_F(CloudField, QuadsFaceTheCameraWhicheverWayItLooks) {
    struct View {
        float right[3], forward[3];  // up is always up
    };
    const View views[] = {{{1, 0, 0}, {0, 0, 1}}, {{0, 0, -1}, {1, 0, 0}}, {{-1, 0, 0}, {0, 0, -1}}};
    for (const View& view : views) {
        // Row k holds component k of the right, up and forward axes.
        const float m[9] = {view.right[0], 0, view.forward[0], view.right[1], 1, view.forward[1],
                            view.right[2], 0, view.forward[2]};
        const float angles[3] = {0, 0, 0};
        // For the view east, right is south and forward is east, so the rows become 0 0 1, 0 1 0
        // and -1 0 0.
        CMini3D::setViewRotation(m, angles);
        // Positive lies in front of the camera, where a quad is expected; negative lies behind it,
        // where the puff must go to the display list.
        for (double along : {30000.0, -30000.0}) {
            CCumulus layer;
            buildFew(layer, 4);
            layer.draw(fieldFrame());
            const double east = view.forward[0] * along, north = view.forward[2] * along;
            bringPuffTo(layer.puff(0), kCloudFieldCentre + east, kCloudFieldCentre + north);
            fieldRecord().lists.clear();
            fieldRecord().boxes.clear();
            layer.draw(fieldFrame());
            const SCumulusPuff& p = layer.puff(0);
            const float up = p.altitude - 2000.0f;
            const SLitVertex* quad = nullptr;
            for (const SFieldList& l : fieldRecord().lists)
                for (std::size_t q = 0; q + 4 <= l.vertices.size(); q += 4) {
                    const SLitVertex* v = &l.vertices[q];
                    if (std::fabs((v[0].x + v[2].x) / 2 - east) < 1 && std::fabs((v[0].z + v[2].z) / 2 - north) < 1)
                        quad = v;
                }
            const bool listed = std::any_of(fieldRecord().boxes.begin(), fieldRecord().boxes.end(),
                                            [&](const SListedBox& b) { return b.data == &p; });
            EXPECT_EQ(quad != nullptr, along > 0) << view.forward[0] << "," << view.forward[2];
            EXPECT_EQ(listed, along < 0) << view.forward[0] << "," << view.forward[2];
            if (!quad) continue;
            for (int c = 0; c < 4; ++c) {
                const double dx = quad[c].x - east, dy = quad[c].y - up, dz = quad[c].z - north;
                // The corner's offset has no part along the view, so the quad stands square to it;
                // across and up it measures the half-width and the half-height.
                EXPECT_NEAR(dx * view.forward[0] + dz * view.forward[2], 0.0, 0.05) << c;
                EXPECT_NEAR(std::fabs(dx * view.right[0] + dz * view.right[2]), p.halfWidth, 0.05) << c;
                EXPECT_NEAR(std::fabs(dy), p.halfHeight, 0.05) << c;
            }
        }
    }
}

TEST_F(CloudField, InsideACloudInTheLayerAWhiteVeilHangsBeforeTheEye) {
    struct Case {
        double up;  // from 2,000 ft; the layer lies at 6,000..8,000 ft
        bool inside;
        bool veil;
    };
    // The climbs put the eye at 7,000, 9,000 and 5,000 ft: within the layer, above it and below
    // it. eyeInCloud answers for the ground position alone and is true in the three cases, but the
    // veil needs the height too.
    for (const Case& c : {Case{5000, true, true}, Case{7000, true, false}, Case{3000, true, false}}) {
        SViewPoint::setEye(place(0, 0, 2000));
        CCumulus layer;
        buildFew(layer, 4);
        layer.draw(fieldFrame());
        // The eye just north-east of the puff's place, within the cloud's width.
        const SCumulusPuff& p = layer.puff(0);
        bringPuffTo(p, kCloudFieldCentre - 10, kCloudFieldCentre - 10);
        moveEye(0, 0, c.up);
        fieldRecord().lists.clear();
        layer.draw(fieldFrame());
        EXPECT_EQ(layer.eyeInCloud(), c.inside) << c.up;
        const std::vector<SFieldList> veils = listsOf("white.raw");
        ASSERT_EQ(veils.size(), c.veil ? 1u : 0u) << c.up;
        if (!c.veil) continue;
        const SLitVertex* v = veils[0].vertices.data();
        EXPECT_EQ(v[0].diffuse, 0xBEFFFFFFu);
        EXPECT_NEAR(v[0].z, 20.0, 0.01);
        EXPECT_NEAR(v[2].x - v[0].x, 3000.0, 0.01);
        EXPECT_NEAR(v[2].y - v[0].y, 3000.0, 0.01);
        EXPECT_EQ(veils[0].depthFlags, 64);
    }
    // Away from every cloud there is none.
    CCumulus layer;
    buildFew(layer, 4);
    layer.draw(fieldFrame());
    bringPuffTo(layer.puff(0), kCloudFieldCentre + 100000, kCloudFieldCentre + 100000);
    layer.draw(fieldFrame());
    EXPECT_FALSE(layer.eyeInCloud());
}

TEST_F(CloudField, AHighLayerAlwaysHasTwentyStreaksWhateverItsKind) {
    for (std::int32_t kind : {kCloudFew, kCloudScattered, kCloudBroken, kCloudOvercast}) {
        CHighCloudModel high;
        high.setKind(kind);
        high.setBase(25000);
        high.setReportedBase(25000);
        EXPECT_EQ(high.streakCount(), 20) << kind;
        EXPECT_DOUBLE_EQ(high.getThickness(), 175.0);
        EXPECT_EQ(high.getMode(), 2);
        for (int i = 0; i < high.streakCount(); ++i) {
            const SHighCloudStreak& s = high.streak(i);
            EXPECT_DOUBLE_EQ(s.east, 316800.0 / 20 * i);
            EXPECT_TRUE(s.length == 132000.0f || (s.length >= 105600.0f && s.length <= 211200.0f)) << s.length;
            EXPECT_GE(s.width, 132000.0f);
            EXPECT_GE(s.width, s.length);
            EXPECT_GE(s.north, 0.0);
            EXPECT_LE(s.north, 475200.0);
            EXPECT_TRUE(s.variant == 0 || s.variant == 1);
        }
    }
}

TEST_F(CloudField, AStreakIsDrawnOverTheEyeAndAgainMirroredAtTheGround) {
    struct Case {
        float ambient;
        std::uint32_t first, second;
    };
    // Ambient light is held to 0..1 and scaled to 255, which gives the alpha; the grey is that
    // plus 127, at most 255. For 0.2 these are 51 (0x33) and 178 (0xB2), and the mirror image has
    // a quarter of the alpha, 12 (0x0C).
    const Case cases[] = {{0.5f, 0x7FFEFEFEu, 0x1FFEFEFEu},
                          {-1.0f, 0x007F7F7Fu, 0x007F7F7Fu},
                          {1.5f, 0xFFFFFFFFu, 0x3FFFFFFFu},
                          {0.2f, 0x33B2B2B2u, 0x0CB2B2B2u}};
    for (const Case& c : cases) {
        CMini3D::ambientLight = c.ambient;
        CHighCloudModel high;
        high.setBase(25000);
        fieldRecord().lists.clear();
        high.draw(fieldFrame());
        // Streak i gives two lists in a row, 2i for the sky and 2i + 1 for the mirror image; the
        // size is asserted first because the loop indexes by it.
        ASSERT_EQ(fieldRecord().lists.size(), 40u);
        for (int i = 0; i < 20; ++i) {
            const SFieldList& over = fieldRecord().lists[2 * i];
            const SFieldList& mirror = fieldRecord().lists[2 * i + 1];
            const SHighCloudStreak& s = high.streak(i);
            const char* name = s.variant ? "hwisp3.raw" : "hwisp2.raw";
            EXPECT_EQ(over.texture, name);
            EXPECT_EQ(mirror.texture, name);
            EXPECT_EQ(over.vertices[0].diffuse, c.first) << c.ambient;
            EXPECT_EQ(mirror.vertices[0].diffuse, c.second) << c.ambient;
            EXPECT_DOUBLE_EQ(over.originAltitude, 25000.0);
            EXPECT_DOUBLE_EQ(mirror.originAltitude, kFieldGroundAltitude - 25000.0);
            EXPECT_EQ(over.flipY, 1.0f);
            EXPECT_EQ(mirror.flipY, -1.0f);
            EXPECT_EQ(over.cullMode, 1);  // seen from below
            EXPECT_EQ(mirror.cullMode, 0);
            EXPECT_EQ(over.depthFlags, 64);
            EXPECT_FLOAT_EQ(over.vertices[0].x, static_cast<float>(s.east - 316800.0));
            // Length runs east and width runs north, from a corner counted from the field's
            // centre: a streak at east 0 starts at -316,800 ft.
            EXPECT_FLOAT_EQ(over.vertices[2].z, static_cast<float>(s.north - 316800.0) + s.width);
            EXPECT_FLOAT_EQ(over.vertices[2].x - over.vertices[0].x, s.length);
        }
    }
    EXPECT_EQ(CMini3D::matrixDepth, 0);
    // Kinds 0 and 1 draw nothing.
    CHighCloudModel none;
    none.setKind(kCloudNone);
    fieldRecord().lists.clear();
    none.draw(fieldFrame());
    EXPECT_TRUE(fieldRecord().lists.empty());
}

TEST_F(CloudField, UnderAStreakTheEyeIsInItsColumnAndInsideItOnlyWithinTheLayer) {
    struct Case {
        double altitude;
        bool windshield;
        bool column, inside, veil;
    };
    // The layer reaches from 25,000 to 25,175 ft, its top included. Below it the eye is in the
    // column but not inside; above, at 26,000 ft, it is in neither, though eyeOverStreak stays
    // true since that ignores height. The veil also needs the windshield in view.
    const Case cases[] = {{20000, true, true, false, false},
                          {25100, true, true, true, true},
                          {25100, false, true, true, false},
                          {25175, true, true, true, true},
                          {26000, true, false, false, false}};
    for (const Case& c : cases) {
        SViewPoint::setEye(place(0, 0, 2000));
        CHighCloudModel high;
        high.setBase(25000);
        high.draw(fieldFrame());
        // Bring the last streak's south-west corner just south-west of the eye.
        const SHighCloudStreak& s = high.streak(19);
        // The corner ends 10 ft south and west of the field's centre, where the eye is, so the
        // streak stretches over the eye. moveEye adds the climb to the 2,000 ft start, hence the
        // subtraction.
        moveEye(s.east - (kCloudFieldCentre - 10), s.north - (kCloudFieldCentre - 10), c.altitude - 2000);
        fieldRecord().windshield = c.windshield;
        fieldRecord().lists.clear();
        high.draw(fieldFrame());
        EXPECT_TRUE(high.eyeOverStreak()) << c.altitude;
        EXPECT_EQ(high.isEyeInColumn(), c.column) << c.altitude;
        EXPECT_EQ(high.isEyeInside(), c.inside) << c.altitude;
        const std::vector<SFieldList> veils = listsOf("white.raw");
        ASSERT_EQ(veils.size(), c.veil ? 1u : 0u) << c.altitude << c.windshield;
        if (c.veil) {
            EXPECT_NEAR(veils[0].vertices[0].z, 20.0, 0.01);
            EXPECT_NEAR(veils[0].vertices[2].x - veils[0].vertices[0].x, 5000.0, 0.01);
            EXPECT_LE(veils[0].vertices[0].diffuse >> 24, 255u);
        }
    }
}

}  // namespace
