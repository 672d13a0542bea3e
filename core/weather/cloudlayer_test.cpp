/*
 * Checks the deck by drawing it into a fake renderer that copies each vertex list together with
 * the draw state in force, and by reading back the deck's own accessors. The fixture resets shared
 * static records, seeds the random sequence and places the eye before each test, so a test only
 * has to write its map files, build a deck, and call kind before index. Lightning tests step the
 * deck with a fixed frame time and collect what the listener hears in a record. The last test
 * swaps the fake renderer for a counting software rasteriser to check which way the triangles
 * face.
 */
#include "core/weather/cloudlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/math/viewpoint.h"
#include "core/weather/cumulus.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "platform/random.h"
#include "support/stringsb.h"
#include "core/weather/testing/sky_testing.h"

namespace {

using MapFill = std::function<std::uint8_t(int row, int column)>;

// Must run before the deck's kind or index is set, since those calls read the file. A size below
// the full 65,536 bytes makes a map that is too short to load. The ASSERT leaves only this helper,
// not the calling test.
void writeCloudMap(const std::string& name, const MapFill& fill, std::size_t size = kCloudMapBytes) {
    std::filesystem::create_directories("art");
    std::vector<std::uint8_t> bytes(size);
    // Rows run first in the file: byte 515 is row 2, column 3.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = fill(static_cast<int>(i / 256 % 256), static_cast<int>(i % 256));
    std::FILE* f = std::fopen(("art/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A map where every texel differs from its neighbours.
std::uint8_t patterned(int row, int column) { return static_cast<std::uint8_t>(row * 7 + column * 13 + 1); }

// The deck's world: terrain from 0 to 1,000 ft, a known frame time, the lightning it reports.
struct SWorldRecord {
    // Twenty steps a second. The frame handed to the deck and the step count in runStorm both read
    // this value, so changing it keeps the two in line.
    float frameSeconds = 0.05f;
    std::vector<std::pair<float, int>> flashes;  // brightness, thunder
    std::vector<SPosition> flashPlaces;
    int ends = 0;
};
// One record for the whole process, shared by the listener and the tests, so it has to be cleared
// before flashes or ends are counted.
SWorldRecord& worldRecord() {
    static SWorldRecord record;
    return record;
}

// The situation hearing the lightning, into the record.
class CRecordedLightning : public CLightningListener {
public:
    void flashLightning(const SPosition& at, float level, int thunder) override {
        worldRecord().flashes.emplace_back(level, thunder);
        worldRecord().flashPlaces.push_back(at);
    }
    void endLightning() override { ++worldRecord().ends; }
};

// The frame the scene hands the deck: the record's frame time, a fog and a sky colour.
SCloudFrame deckFrame() {
    // Static because the frame carries only a pointer to it, and the deck holds on to the listener
    // of its last lightning step after the frame itself is gone.
    static CRecordedLightning lightning;
    SCloudFrame frame;
    frame.lowestGround = 0.0f;
    // A deck can be the storm deck only if its top is above this height: a top of 4,600 ft
    // qualifies, one of 600 ft does not.
    frame.highestGround = 1000.0f;
    frame.seconds = worldRecord().frameSeconds;
    frame.fogColour = 0x00405060u;
    frame.skyColour = 0xFF80A0C0u;
    frame.lightning = &lightning;
    return frame;
}

// Every test gets daylight, a known random sequence, the eye over a fixed place looking north
// and a recording renderer; all of it is put back after.
class CloudDeck : public ::testing::Test {
protected:
    // One list as it reached the renderer. The vertices are copied and the state is taken during
    // the call, because the deck sets depth, culling and fog for its own list and changes them
    // again before draw returns.
    struct SList {
        std::vector<SLitVertex> vertices;
        int triangles;
        std::string texture;
        int depthFlags, cullMode, blending;
        float fogStart, fogEnd;
    };
    static std::vector<SList>& lists() {
        static std::vector<SList> recorded;
        return recorded;
    }
    // Name of the last texture bound. A list gets whatever name stands here, so it relies on the
    // bind coming before the draw.
    static std::string& bound() {
        static std::string name;
        return name;
    }
    static int record(const SLitVertex* v, int n, const std::uint16_t*, int triangles, int) {
        lists().push_back({std::vector<SLitVertex>(v, v + n), triangles, bound(), CMini3D::depthFlags,
                           CMini3D::cullMode, CMini3D::blendingEnabled, CMini3D::fogStart, CMini3D::fogEnd});
        return 0;
    }
    static void* bind(STextureRef& ref, int) {
        bound() = ref.name;
        return nullptr;
    }

    // The eye is saved before anything moves it, and the seed is set before the random table is
    // filled, so each test starts from the same sequence whatever ran before it.
    void SetUp() override {
        savedEye_ = SViewPoint::eye;
        lists().clear();
        worldRecord() = SWorldRecord{};
        rendererEntries.APIDLLpolyListD3DL = &record;
        rendererActive = 1;
        // Static because the texture cache is handed over by address and has to outlive this
        // function.
        static const STextureCache cache = {&bind, [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return false; }};
        setTextureCache(&cache);
        lookLevelAlongZ();
        platform::seedRandom(11);
        fillCloudRandomTable();
        SViewPoint::setEye(place(0, 0, 2000));
    }
    void TearDown() override {
        // The texture names are global, so the plug-in names one test sets would otherwise show up
        // in the texture checks of the next.
        resetCloudTextureNames();
        SViewPoint::setEye(savedEye_);
    }
    // Feet east and north of a point at 40 degrees north.
    static SPosition place(double east, double north, double altitude) {
        // Latitude is in arc seconds: 144,000 / 3,600 = 40 degrees. The offsets are added in feet,
        // so distances between two places can be compared directly with deck distances.
        return addVector(makePosition(144000.0, 300000.0, altitude), SVector(east, 0.0, north));
    }
    // Moves from where the eye is now, so repeated calls add up.
    static void moveEye(double east, double north) {
        SPosition eye = addVector(SViewPoint::eye, SVector(east, 0.0, north));
        SViewPoint::setEye(eye);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans everything
    // the fixture changes.
    ScopedDrawState state_;
    SPosition savedEye_;
};

TEST_F(CloudDeck, ABrokenDeckTakesItsTextureAndMapFromItsIndex) {
    struct Case {
        int index;
        const char* texture;
        const char* map;
    };
    // The map number is the index plus one, while the three textures repeat: index 4 gives map 5,
    // and 4 mod 3 = 1 gives the second texture.
    const Case cases[] = {{0, "BRKN1.RAW", "brkn1.opa"}, {4, "BRKN2.RAW", "brkn5.opa"}, {5, "BRKN3.RAW", "brkn6.opa"}};
    int marker = 10;
    for (const Case& c : cases) {
        // Gives the maps the values 50, 90 and 130, so a deck that loaded the wrong file shows a
        // wrong transparency. The second loop restarts the marker to arrive at the same values;
        // index 0 then expects (255 - 50) / 255, about 0.80.
        const int value = marker += 40;
        writeCloudMap(c.map, [value](int, int) { return static_cast<std::uint8_t>(value); });
    }
    marker = 10;
    for (const Case& c : cases) {
        const int value = marker += 40;
        lists().clear();
        CNewCloudLayer deck;
        deck.setBase(5000);
        deck.setKind(kCloudBroken);
        deck.setIndex(c.index);
        ASSERT_TRUE(deck.hasOpacityMap()) << c.map;
        EXPECT_FLOAT_EQ(deck.transparencyAt(1234, -987), (255 - value) / 255.0f) << c.map;
        deck.draw(deckFrame());
        ASSERT_EQ(lists().size(), 1u);
        EXPECT_EQ(lists()[0].texture, c.texture);
    }
}

TEST_F(CloudDeck, AMissingOrShortMapLeavesABrokenDeckFullyCovered) {
    // One byte short of a full map, which has to be refused whole and not used in part.
    writeCloudMap(
        "brkn2.opa", [](int, int) { return 0; }, kCloudMapBytes - 1);
    // Index 7 asks for brkn8.opa, which no test here writes. It has to stay that way, because map
    // files remain in the folder from test to test.
    for (int index : {1, 7}) {  // short, missing
        CNewCloudLayer deck;
        deck.setKind(kCloudBroken);
        deck.setIndex(index);
        EXPECT_FALSE(deck.hasOpacityMap());
        EXPECT_EQ(deck.transparencyAt(0, 0), 0.0f);
        EXPECT_EQ(deck.coverageAt(place(0, 0, 2000)), 1.0f);
    }
}

TEST_F(CloudDeck, TheKindDecidesTheMapAndOnlyOvercastIsSolid) {
    writeCloudMap("brkn1.opa", patterned);
    writeCloudMap("overcast.opa", patterned);
    CNewCloudLayer deck;
    deck.setBase(3000);
    struct Case {
        std::int32_t kind;
        bool seeThrough, map;
    };
    // The broken case comes first so that the next one has a loaded map to drop. Changing the kind
    // to overcast does not load overcast.opa, even though the file is there.
    for (const Case& c : {Case{kCloudBroken, true, true}, Case{kCloudOvercast, false, false},
                          Case{kCloudFog, false, false}, Case{kCloudNone, false, false}}) {
        deck.setKind(c.kind);
        EXPECT_EQ(deck.isSeeThrough(), c.seeThrough) << c.kind;
        EXPECT_EQ(deck.hasOpacityMap(), c.map) << c.kind;
    }
    // The index reloads for an overcast deck too.
    deck.setKind(kCloudOvercast);
    // Setting the index is what loads the overcast map, so the kind has to be set before it.
    deck.setIndex(0);
    EXPECT_TRUE(deck.hasOpacityMap());
    EXPECT_DOUBLE_EQ(deck.getTop(), 4600.0);

    CCumulus cumulus;
    CHighCloudModel high;
    for (std::int32_t kind : {2, 3, 4, 5}) {
        cumulus.setKind(kind);
        high.setKind(kind);
        EXPECT_TRUE(cumulus.isSeeThrough());
        EXPECT_TRUE(high.isSeeThrough());
    }
    cumulus.setBase(3000);
    // A cumulus layer's top is its base, whereas the deck adds 1,600 ft.
    EXPECT_DOUBLE_EQ(cumulus.getTop(), 3000.0);
}

TEST_F(CloudDeck, LayersMatchTheWeatherWithinAHundredFeetAndTheirKindPair) {
    struct Case {
        std::int32_t kind;
        float base;
        std::int32_t weatherKind;
        float weatherBase;
        bool matches;
    };
    // The limit is inclusive: 2,900 against 3,000 is exactly 100 ft and matches, 2,899 does not.
    // Kinds 3 and 4 are neighbours but belong to different pairs, so they fail even at the same
    // base.
    const Case cases[] = {
        {4, 3000, 5, 3090, true}, {4, 3000, 4, 3110, false}, {4, 3000, 4, 2900, true}, {4, 3000, 4, 2899, false},
        {2, 3000, 3, 3000, true}, {3, 3000, 4, 3000, false}, {5, 3000, 4, 3050, true}, {5, 3000, 2, 3000, false},
    };
    for (const Case& c : cases) {
        CCumulus layer;
        layer.setKind(c.kind);
        layer.setReportedBase(c.base);
        EXPECT_EQ(layer.matchesWeather(c.weatherKind, c.weatherBase), c.matches)
            << c.kind << "@" << c.base << " vs " << c.weatherKind << "@" << c.weatherBase;
    }
}

TEST_F(CloudDeck, TheMapRepeatsEverySixMilesWestAndSouthOfTheOriginToo) {
    writeCloudMap("brkn1.opa", patterned);
    CNewCloudLayer deck;
    deck.setKind(kCloudBroken);
    deck.setIndex(0);
    const SVector origin = deck.getGridOrigin();
    // The expected rows and columns below are worked out from this origin, so nothing after it
    // means much if it differs.
    ASSERT_DOUBLE_EQ(origin.x, -253440.0);
    const auto at = [](int row, int column) { return (255 - patterned(row, column)) / 255.0f; };
    struct Case {
        std::int32_t east, north;
        int row, column;
    };
    // A texel is 31,680 / 256 = 123.75 ft. East -300,000 is -46,560 ft from the origin, which
    // wraps to 16,800 and gives column 135. One foot west of the origin has to wrap to column 255,
    // where plain truncation towards zero would give 0.
    const Case cases[] = {
        {-253440, -253440, 0, 0}, {-253441, -253440, 0, 255},     {-253440, -253441, 255, 0},
        {-300000, 12, 0, 135},    {-1000000, -2000000, 222, 111},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(deck.transparencyAt(c.east, c.north), at(c.row, c.column)) << c.east << "," << c.north;
        // One tile east and one tile south has to land on the same texel.
        EXPECT_FLOAT_EQ(deck.transparencyAt(c.east + 31680, c.north - 31680), at(c.row, c.column));
    }
}

TEST_F(CloudDeck, TheDeckIsSixteenTilesSquareAroundTheEyeInOneList) {
    writeCloudMap("brkn1.opa", patterned);
    struct Case {
        double eyeAltitude;
        int cull;
    };
    // With the base at 5,000 ft the top is 6,600 ft, so the two eyes stand above and below the
    // deck and need opposite culling.
    for (const Case& c : {Case{8000, 0}, Case{2000, 1}}) {
        lists().clear();
        SViewPoint::setEye(place(0, 0, c.eyeAltitude));
        CNewCloudLayer deck;
        deck.setBase(5000);
        deck.setKind(kCloudOvercast);
        deck.draw(deckFrame());
        ASSERT_EQ(lists().size(), 1u);
        const SList& l = lists()[0];
        EXPECT_EQ(l.texture, "OVERCAST.RAW");
        // 16 x 16 tiles with four vertices of their own make 1,024, and two triangles a tile make
        // 512.
        ASSERT_EQ(l.vertices.size(), 1024u);
        EXPECT_EQ(l.triangles, 512);
        EXPECT_EQ(l.cullMode, c.cull);
        EXPECT_EQ(l.depthFlags, 64);
        EXPECT_TRUE(l.blending);
        float lowX = 1e9f, highX = -1e9f;
        for (const SLitVertex& v : l.vertices) {
            lowX = std::min(lowX, v.x);
            highX = std::max(highX, v.x);
            EXPECT_EQ(v.y, 0.0f);
            EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        }
        EXPECT_FLOAT_EQ(lowX, -253440.0f);
        EXPECT_FLOAT_EQ(highX, 253440.0f);
        // Each tile's texture coordinates stop 1/128 short of the texture's edges, which is two
        // texels of 256.
        EXPECT_FLOAT_EQ(l.vertices[0].u, 1.0f / 128);
        EXPECT_FLOAT_EQ(l.vertices[2].u, 127.0f / 128);
        // The list was drawn with depth flags 64 and blending on, but neither may remain set for
        // whatever is drawn next.
        EXPECT_EQ(CMini3D::cullMode, 0);
        EXPECT_EQ(CMini3D::depthFlags, 192);
        EXPECT_FALSE(CMini3D::blendingEnabled);
    }
}

TEST_F(CloudDeck, ThePictureStaysOverTheGroundAsTheEyeMoves) {
    writeCloudMap("brkn1.opa", patterned);
    struct Case {
        double east, north;
    };
    for (const Case& move : {Case{31680, 0}, Case{5000.4, -777.3}, Case{-45000, 61000}}) {
        SViewPoint::setEye(place(0, 0, 2000));
        CNewCloudLayer deck;
        deck.setKind(kCloudBroken);
        deck.setIndex(0);
        // The first draw fixes the eye position that later scrolling is measured from; without it
        // the move below would not count as motion.
        deck.draw(deckFrame());
        const SVector before = deck.getGridOrigin();
        // Texel centres over the ground, as the eye saw them before the move.
        std::vector<std::pair<double, double>> ground;
        std::vector<float> seen;
        for (int k = 0; k < 40; ++k) {
            // Points are texel centres, almost 62 ft from the nearest texel edge, so cutting to
            // whole feet cannot push a sample into the next texel. The multipliers 37 and 53
            // spread the 40 points over several tiles.
            const double e = before.x + (k * 37 % 2000 + 0.5) * 123.75, n = before.z + (k * 53 % 2000 + 0.5) * 123.75;
            ground.emplace_back(e, n);
            seen.push_back(deck.transparencyAt(static_cast<std::int32_t>(e), static_cast<std::int32_t>(n)));
        }
        moveEye(move.east, move.north);
        deck.draw(deckFrame());
        // The move is measured back from the two positions, not taken from the case, so any
        // rounding in the position arithmetic is included.
        const SVector d = subtractPosition(SViewPoint::eye, place(0, 0, 2000));
        for (std::size_t k = 0; k < ground.size(); ++k) {
            const double e = ground[k].first - d.x, n = ground[k].second - d.z;
            EXPECT_FLOAT_EQ(deck.transparencyAt(static_cast<std::int32_t>(e), static_cast<std::int32_t>(n)), seen[k])
                << move.east << "," << move.north << " point " << k;
        }
        // After exactly one tile the grid is back where it was, yet the scroll reads -31,680: it
        // runs against the eye's motion and is not wrapped to 0 here.
        if (move.east == 31680) {
            EXPECT_EQ(deck.getGridOrigin().x, before.x);  // exactly one tile on
            EXPECT_EQ(deck.getGridOrigin().z, before.z);
            EXPECT_EQ(deck.scrollEast(), -31680);
        }
    }
}

TEST_F(CloudDeck, SlowMotionStillScrollsTheTexture) {
    CNewCloudLayer deck;
    deck.setKind(kCloudOvercast);
    deck.draw(deckFrame());
    // 0.6 ft a frame for 100 frames: whole feet taken one frame at a time would move nothing.
    for (int i = 0; i < 100; ++i) {
        moveEye(0.6, -0.3);
        deck.draw(deckFrame());
    }
    // 100 steps of 0.6 ft are 60 ft. The tolerance of 1 allows for the fraction of a foot still
    // being carried.
    EXPECT_NEAR(deck.scrollEast(), -60, 1);
    EXPECT_NEAR(deck.scrollNorth(), 30, 1);
}

TEST_F(CloudDeck, TheFogLayerFogsThickBelowItsBaseAndTexturedAbove) {
    // Odd distances and a colour unlike the frame's, so it shows afterwards that the distances are
    // restored while the colour becomes the frame's.
    CMini3D::setFog(1, 2, 3, 1000.0f, 90000.0f);
    struct Case {
        double eyeAltitude;
        const char* texture;
        float start, end;
    };
    // The change comes at the base, not the top: 3,000 ft is still under this layer's top of 3,100
    // ft, yet already gets the textured look. The distances are a tenth of a mile, then 40 and 60
    // miles.
    for (const Case& c : {Case{500, "BBWHITE.RAW", 0.0f, 528.0f}, Case{3000, "FOG.RAW", 211200.0f, 316800.0f}}) {
        lists().clear();
        SViewPoint::setEye(place(0, 0, c.eyeAltitude));
        CNewCloudLayer deck;
        deck.setKind(kCloudFog);
        deck.setBase(1500);
        deck.draw(deckFrame());
        ASSERT_EQ(lists().size(), 1u);
        EXPECT_EQ(lists()[0].texture, c.texture);
        EXPECT_EQ(lists()[0].fogStart, c.start);
        EXPECT_EQ(lists()[0].fogEnd, c.end);
        // The fog distances come back, in the situation's fog colour.
        EXPECT_EQ(CMini3D::fogStart, 1000.0f);
        EXPECT_EQ(CMini3D::fogEnd, 90000.0f);
        EXPECT_EQ(CMini3D::getFogColor(), 0x405060);
    }
    // A layer of kind 1 draws nothing.
    lists().clear();
    CNewCloudLayer clear;
    clear.setKind(kCloudNone);
    clear.draw(deckFrame());
    EXPECT_TRUE(lists().empty());
}

TEST_F(CloudDeck, TransmissionAndCoverageAcrossTheTop) {
    writeCloudMap("brkn1.opa", [](int, int column) { return column < 128 ? 255 : 0; });
    CNewCloudLayer deck;
    deck.setBase(3000);  // top 4,600 ft
    struct Case {
        std::int32_t kind;
        double fromAltitude, toAltitude, toEast;
        float transmission;
    };
    // The eye stands eight tiles east of the grid origin, on column 0: opaque.
    const Case cases[] = {
        {kCloudOvercast, 2000, 6000, 0, 0.0f},   {kCloudOvercast, 2000, 3000, 0, 1.0f},
        {kCloudOvercast, 5000, 9000, 0, 1.0f},   {kCloudBroken, 2000, 7200, 0, 0.0f},
        {kCloudBroken, 2000, 7200, 40000, 1.0f},  // crosses at 20,000 ft east: column 161
    };
    for (const Case& c : cases) {
        deck.setKind(c.kind);
        deck.setIndex(0);
        EXPECT_FLOAT_EQ(deck.transmission(place(0, 0, c.fromAltitude), place(c.toEast, 0, c.toAltitude)),
                        c.transmission)
            << c.kind << " " << c.fromAltitude << " to " << c.toAltitude << " at " << c.toEast;
    }
    deck.setKind(kCloudBroken);
    deck.setIndex(0);
    // Above the top nothing covers the point; below it the map decides, and an overcast deck
    // without a map covers everything.
    EXPECT_EQ(deck.coverageAt(place(0, 0, 5000)), 0.0f);
    EXPECT_EQ(deck.coverageAt(place(0, 0, 4000)), 1.0f);
    EXPECT_EQ(deck.coverageAt(place(20000, 0, 4000)), 0.0f);
    deck.setKind(kCloudOvercast);
    EXPECT_EQ(deck.coverageAt(place(20000, 0, 4000)), 1.0f);
}

TEST_F(CloudDeck, FadeValuesRampBetweenTheRadii) {
    CNewCloudLayer deck;
    deck.setFadeRadius(1000.0f, 3000.0f);
    struct Case {
        float east, north;
        std::int32_t value;
    };
    // Inside the inner radius the value is 0, then it jumps to 512 and rises to 65,023. Halfway,
    // 512 + 64,511 / 2 = 32,767.5 is cut to 32,767. The last point is 5,000 ft out, past the outer
    // radius.
    for (const Case& c : {Case{500, 0, 0}, Case{1000, 0, 512}, Case{0, 2000, 32767}, Case{3000, 4000, 65023}})
        EXPECT_EQ(deck.fadeValue(c.east, c.north), c.value) << c.east << "," << c.north;
    // Equal radii leave a ramp of no width, and a point beyond them still has to get the full
    // value.
    deck.setFadeRadius(2000.0f, 2000.0f);
    EXPECT_EQ(deck.fadeValue(2500, 0), 65023);
}

TEST_F(CloudDeck, PuffsShowWithinSixtyFourHundredFeetOfTheTopAndFadeOnTheWay) {
    struct Case {
        double aboveTop;
        float strength;  // the strongest puff
    };
    // Heights are counted from the top at 4,600 ft, so -2,000 puts the eye at 2,600 ft, below the
    // base as well.
    const Case cases[] = {{6401, 0.0f}, {4800, 0.0f}, {4000, 0.5f}, {3000, 1.0f}, {-2000, 1.0f}};
    for (const Case& c : cases) {
        lists().clear();
        SViewPoint::setEye(place(0, 0, 4600 + c.aboveTop));
        CNewCloudLayer deck;
        deck.setBase(3000);
        deck.setThickness(1500);
        deck.setKind(kCloudOvercast);
        deck.drawSecondPass(deckFrame());
        if (c.strength == 0.0f) {
            EXPECT_EQ(deck.puffCount(), 0) << c.aboveTop;
            EXPECT_TRUE(lists().empty());
            continue;
        }
        ASSERT_GT(deck.puffCount(), 0) << c.aboveTop;
        float strongest = 0.0f;
        for (int i = 0; i < deck.puffCount(); ++i) {
            const SDeckPuff& p = deck.puff(i);
            strongest = std::max(strongest, p.alpha);
            EXPECT_GT(p.depth, 0.0f);
            EXPECT_LT(p.depth, 35000.0f);
            // Puffs stand at the middle of the layer's thickness, not at its top: 3,000 + 1,500 /
            // 2 = 3,750 ft. From an eye at 8,600 ft that is -4,850.
            EXPECT_FLOAT_EQ(p.up, static_cast<float>(3750 - (4600 + c.aboveTop)));
            if (i) {
                // Blended puffs have to be drawn far to near, or a near one would be mixed in
                // before what lies behind it.
                EXPECT_GE(deck.puff(i - 1).depth, p.depth);
            }  // far to near
        }
        EXPECT_FLOAT_EQ(strongest, c.strength) << c.aboveTop;
        int topAlpha = 0;
        for (const SList& l : lists()) {
            EXPECT_EQ(l.depthFlags, 64);
            EXPECT_EQ(l.texture.substr(0, 4), "panl");
            for (const SLitVertex& v : l.vertices) topAlpha = std::max(topAlpha, static_cast<int>(v.diffuse >> 24));
            // Sky 0x80A0C0 halved plus 175, daylight.
            EXPECT_EQ(l.vertices[0].diffuse & 0xFFFFFF, 0xEFFFFFu);
        }
        EXPECT_EQ(topAlpha, static_cast<int>(c.strength * 255.0f));
    }
    // A deck with no cloud has no puffs either.
    SViewPoint::setEye(place(0, 0, 7600));
    // The eye is 3,000 ft above the top, where an overcast deck shows puffs at full strength, so
    // only the kind can account for their absence.
    CNewCloudLayer clear;
    clear.setBase(3000);
    clear.setKind(kCloudNone);
    clear.drawSecondPass(deckFrame());
    EXPECT_EQ(clear.puffCount(), 0);
}

TEST_F(CloudDeck, PuffsStandOnlyUnderTheOpaquePartOfABrokenDeck) {
    writeCloudMap("brkn1.opa", [](int, int column) { return column < 128 ? 255 : 0; });
    SViewPoint::setEye(place(0, 0, 5000));
    CNewCloudLayer deck;
    deck.setBase(3000);
    deck.setKind(kCloudBroken);
    deck.setIndex(0);
    deck.drawSecondPass(deckFrame());
    ASSERT_GT(deck.puffCount(), 0);
    for (int i = 0; i < deck.puffCount(); ++i) {
        const SDeckPuff& p = deck.puff(i);
        // The map holds only 0 and 255, so transparency is either 1 or 0 and the bound separates
        // the two cleanly.
        EXPECT_LE(deck.transparencyAt(static_cast<std::int32_t>(p.east), static_cast<std::int32_t>(p.north)),
                  127.0f / 255.0f);
    }
}

// Runs the scene's lightning pass over one storm deck for a while.
struct SFlashTimes {
    std::vector<float> begins, ends;
};
// Notes the deck's running time whenever the flash goes on or off. The deck must not be flashing
// at the start, and a flash still on at the last step leaves one more begin than ends.
SFlashTimes runStorm(CNewCloudLayer& deck, float storm, float seconds) {
    SFlashTimes times;
    CCloudLayer* layers[1] = {&deck};
    bool wasOn = false;
    const int steps = static_cast<int>(seconds / worldRecord().frameSeconds);
    for (int i = 0; i < steps; ++i) {
        float overcastTop = 0.0f;
        EXPECT_EQ(updateLightning(layers, 1, storm, overcastTop, deckFrame()), &deck);
        EXPECT_FLOAT_EQ(overcastTop, 4600.0f);
        if (deck.flashActive() && !wasOn) times.begins.push_back(deck.runningTime());
        if (!deck.flashActive() && wasOn) times.ends.push_back(deck.runningTime());
        wasOn = deck.flashActive();
    }
    return times;
}

TEST_F(CloudDeck, AHalfStormFlashesEveryFiveToTenSeconds) {
    CNewCloudLayer deck;
    deck.setBase(3000);
    deck.setKind(kCloudOvercast);
    const SFlashTimes t = runStorm(deck, 0.5f, 600.0f);
    const float step = worldRecord().frameSeconds;
    // Storm 0.5 gives an interval of (1 - 0.5) x 20 = 10 s, and gaps run from half of that to all
    // of it. With flashes of up to 2.5 s, 600 s hold at least 47 of them.
    ASSERT_GE(t.begins.size(), 40u);
    EXPECT_GE(t.begins[0], 5.0f);
    EXPECT_LE(t.begins[0], 10.0f + 2 * step + 1e-3f);  // scheduled after the first step
    for (std::size_t i = 0; i < t.ends.size(); ++i) {
        const float length = t.ends[i] - t.begins[i];
        EXPECT_GE(length, 0.5f - 1e-3f);
        EXPECT_LE(length, 2.5f + step + 1e-3f);
        if (i + 1 < t.begins.size()) {
            // The wait is counted from the end of one flash to the start of the next, not from
            // start to start.
            const float gap = t.begins[i + 1] - t.ends[i];
            EXPECT_GE(gap, 5.0f - 1e-3f) << i;
            EXPECT_LE(gap, 10.0f + step + 1e-3f) << i;
        }
    }
    // One thunder a flash, and every flash ends.
    const SWorldRecord& w = worldRecord();
    const auto thunders = std::count_if(w.flashes.begin(), w.flashes.end(), [](auto f) { return f.second == 1; });
    EXPECT_EQ(static_cast<std::size_t>(thunders), t.begins.size());
    EXPECT_EQ(static_cast<std::size_t>(w.ends), t.ends.size());
    for (const SPosition& at : w.flashPlaces) {
        const SVector d = subtractPosition(at, SViewPoint::eye);
        // East and north each stay within 20 nautical miles, so a corner of that square can be the
        // square root of 2 times as far.
        EXPECT_LE(std::hypot(d.x, d.z), 121520.0 * 1.4143);
        EXPECT_DOUBLE_EQ(at.altitude, 4600.0);
    }
}

TEST_F(CloudDeck, TheFlashStopsWhenTheStormEndsOrTheEyeRisesAboveTheDeck) {
    struct Case {
        float storm;
        double eyeAltitude;
    };
    for (const Case& c : {Case{0.0f, 2000}, Case{0.5f, 6000}}) {
        SViewPoint::setEye(place(0, 0, 2000));
        // Cleared for each case, because the number of ends is checked to be exactly one.
        worldRecord() = SWorldRecord{};
        CNewCloudLayer deck;
        deck.setBase(3000);
        deck.setKind(kCloudOvercast);
        CCloudLayer* layers[1] = {&deck};
        float top = 0.0f;
        // 400 steps of 0.05 s are 20 s, about twice the longest wait for a first flash at this
        // storm value.
        for (int i = 0; i < 400 && !deck.flashActive(); ++i) updateLightning(layers, 1, 0.5f, top, deckFrame());
        ASSERT_TRUE(deck.flashActive());
        SViewPoint::setEye(place(0, 0, c.eyeAltitude));
        // A single step has to be enough to end the flash, whichever of the two reasons applies.
        updateLightning(layers, 1, c.storm, top, deckFrame());
        EXPECT_FALSE(deck.flashActive()) << c.storm << " " << c.eyeAltitude;
        EXPECT_EQ(worldRecord().ends, 1);
    }
}

TEST_F(CloudDeck, NoStormDeckUnderTheTerrainOrWhenTheTopIsAmongTheHills) {
    CNewCloudLayer low, high;
    low.setBase(-1000);  // top 600: among the terrain from 0 to 1,000 ft
    low.setKind(kCloudOvercast);
    high.setBase(500);  // top 2,100
    high.setKind(kCloudBroken);
    CCloudLayer* layers[2] = {&low, &high};
    float top = 0.0f;
    // The low deck is overcast but tops out at 600 ft, under the 1,000 ft hills; the high one
    // clears them but is broken. The overcast top is still reported although there is no storm
    // deck.
    EXPECT_EQ(updateLightning(layers, 2, 0.5f, top, deckFrame()), nullptr);
    EXPECT_FLOAT_EQ(top, 600.0f);
    // An overcast deck in the hills never flashes, asked directly.
    for (int i = 0; i < 1000; ++i) low.setLightningInterval(1.0f, deckFrame());
    EXPECT_FALSE(low.flashActive());
    // The step returns before it advances the clock, so no waiting time builds up while the deck
    // is among the hills.
    EXPECT_EQ(low.runningTime(), 0.0f);
}

TEST_F(CloudDeck, TheFlashIsDrawnOverTheDeckInItsLightningTexture) {
    CNewCloudLayer deck;
    deck.setBase(3000);
    deck.setKind(kCloudOvercast);
    deck.drawEffects();
    EXPECT_TRUE(lists().empty());
    CCloudLayer* layers[1] = {&deck};
    float top = 0.0f;
    for (int i = 0; i < 400 && !deck.flashActive(); ++i) updateLightning(layers, 1, 0.5f, top, deckFrame());
    ASSERT_TRUE(deck.flashActive());
    deck.drawEffects();
    ASSERT_EQ(lists().size(), 1u);
    const SList& l = lists()[0];
    EXPECT_EQ(l.texture, "LTNING" + std::to_string(deck.flashTexture() + 1) + ".RAW");
    ASSERT_EQ(l.vertices.size(), 4u);
    // The billboard reaches as far to each side as the deck's top is high, 4,600 ft.
    EXPECT_FLOAT_EQ(l.vertices[1].x - l.vertices[0].x, 2 * 4600.0f);
    EXPECT_EQ(l.vertices[0].diffuse & 0xFFFFFF, 0xFFFFFFu);
    // Only an upper bound: the alpha may be lower than the flash's brightness but never above it.
    EXPECT_LE(l.vertices[0].diffuse >> 24, static_cast<std::uint32_t>(deck.flashBrightness() * 255.0f));
    EXPECT_EQ(l.depthFlags, 64);
    EXPECT_EQ(CMini3D::depthFlags, 192);
}

TEST_F(CloudDeck, StreamsItsBaseKindAndNumber) {
    writeCloudMap("brkn3.opa", patterned);
    CNewCloudLayer deck;
    // 4,321.5 is exact in a float, so it can be compared exactly after the trip through text.
    deck.setBase(4321.5f);
    deck.setKind(kCloudBroken);
    deck.setIndex(2);
    CMemoryStream out(4096u, "levl", 1, CStream::kTextMode);
    deck.writeTo(out, nullptr, nullptr);
    const std::string text(out.getData(), out.tell());
    EXPECT_NE(text.find("<balt> ---- base altitude ----"), std::string::npos);
    EXPECT_NE(text.find("<lnum> ---- layer number ----"), std::string::npos);
    CMemoryStream in(out.getData(), out.tell(), "levl", 1, CStream::kTextMode);
    CNewCloudLayer back;
    // Starts as a different kind, so the broken kind and its map can only have come from the
    // stream.
    back.setKind(kCloudOvercast);
    back.readFrom(in, 0);
    EXPECT_DOUBLE_EQ(back.getBase(), 4321.5);
    EXPECT_EQ(back.getKind(), kCloudBroken);
    EXPECT_EQ(back.getIndex(), 2);
    EXPECT_TRUE(back.hasOpacityMap());  // the map followed the kind and number read
}

TEST_F(CloudDeck, PlugInTextureNamesAreCutToFifteenCharacters) {
    char names[3 * 64] = {};
    std::snprintf(names, 64, "mybroken.raw");
    // Reading this field as an ordinary string would run on into the third name, so the copy has
    // to stop by length.
    std::memset(names + 64, 'x', 64);  // a field without its terminating zero
    std::snprintf(names + 128, 64, "short.raw");
    setBrokenCloudTextures(names);
    EXPECT_STREQ(cloudTexture(kTexBroken1).name, "mybroken.raw");
    EXPECT_STREQ(cloudTexture(kTexBroken2).name, std::string(15, 'x').c_str());
    EXPECT_STREQ(cloudTexture(kTexBroken3).name, "short.raw");
    setOvercastCloudTexture("a-very-long-overcast-name.raw");
    EXPECT_EQ(std::strlen(cloudTexture(kTexOvercast).name), 15u);
    StringList files;
    CNewCloudLayer().addArtFiles(files);
    ASSERT_GE(files.count(), 10u);
    // The art list follows the replaced name, in upper case and with its folder in front.
    EXPECT_STREQ(files.at(1)->text(), "art\\MYBROKEN.RAW");
}

}  // namespace

namespace {

// Triangles reaching the software rasteriser, sorted by whether they face the viewer under
// the culling in force.
struct SFacing {
    int front = 0, back = 0;
};
SFacing& facing() {
    static SFacing counts;
    return counts;
}

TEST_F(CloudDeck, TheDeckFacesTheEyeFromAboveAndFromBelow) {
    static const SSoftwareRasterizer counting = {
        [](const SClipVertex& a, const SClipVertex& b, const SClipVertex& c) {
            // The two products are the halves of the triangle's signed screen area; comparing them
            // gives its winding. Cull mode 1 keeps one winding and the other modes the opposite
            // one, and a triangle of no area counts as back.
            const float m = (b.sy - a.sy) * (c.sx - b.sx), o = (b.sx - a.sx) * (c.sy - b.sy);
            const bool kept = CMini3D::cullMode == 1 ? m > o : m < o;
            ++(kept ? facing().front : facing().back);
        },
        [](const SClipVertex*, int) {}, [](EMemoryList, const void*, int, const std::uint16_t*, int) {}};
    // With the renderer inactive and its entries cleared, triangles go through clipping to the
    // software rasteriser instead of the recording function.
    rendererActive = 0;
    rendererEntries = {};
    setSoftwareRasterizer(&counting);
    struct Case {
        double eyeAltitude;
        float view[9];  // looking straight down, north up; looking straight up
    };
    const Case cases[] = {{9000, {1, 0, 0, 0, 0, -1, 0, 1, 0}}, {2000, {1, 0, 0, 0, 0, 1, 0, -1, 0}}};
    for (const Case& c : cases) {
        facing() = SFacing{};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(c.view, angles);
        SViewPoint::setEye(place(0, 0, c.eyeAltitude));
        CNewCloudLayer deck;
        deck.setBase(5000);
        deck.setKind(kCloudOvercast);
        // Moves the drawing origin to the deck's height, so the point 0, 0, 0 lies on the deck
        // straight above or below the eye.
        SViewPoint::setOriginAboveEye(static_cast<float>(deck.getTop()));
        const float plane[3] = {0, 0, 0};
        // Guards the matrices: with the deck behind the view no triangle would arrive, and a back
        // count of 0 would prove nothing.
        ASSERT_GT(CMini3D::depthOf(plane), 0.0f) << "the view looks at the deck";
        deck.draw(deckFrame());
        EXPECT_GT(facing().front, 0) << c.eyeAltitude;
        EXPECT_EQ(facing().back, 0) << c.eyeAltitude;
    }
    // The puffs face the eye looking north over the deck.
    facing() = SFacing{};
    const float north[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(north, angles);
    // 3,000 ft above the top at 6,600 ft, a height at which the puffs have full strength.
    SViewPoint::setEye(place(0, 0, 9600));
    CNewCloudLayer deck;
    deck.setBase(5000);
    deck.setKind(kCloudOvercast);
    deck.drawSecondPass(deckFrame());
    ASSERT_GT(deck.puffCount(), 0);
    EXPECT_GT(facing().front, 0);
    EXPECT_EQ(facing().back, 0);
}

}  // namespace
