/*
 * Draws the moving map into a 480 by 480 frame and compares pixels, label texts, hover results and
 * cached icons with values worked out by hand. The base fixture holds the world, the frame, a data
 * manager and the surface; derived fixtures add traffic or icon files. A typical test adds
 * records, writes the flag word, draws and reads pixels back, often at coordinates from `project`,
 * which needs a draw or `computeCorners` first. Roses and runways fade by the world's clock, so
 * their tests draw, advance it by 3000 ms and draw again. The data manager and the current object
 * are globals, swapped by scoped objects that restore them on destruction.
 */
#include "cockpit/glass/navaidmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "core/base/testing/streamtext.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "ui/gps/kln89gps.h"
#include "core/radio/radiomanager.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "engine/packedbitmap.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "engine/testing/surface_font.h"
#include "support/testing/file_info_hooks.h"
#include "ui/toolkit/testing/bmp_files.h"

namespace {

// Positions are in arcseconds: 50 degrees times 3600 is 180000. Sixty of them make one nautical
// mile of latitude, so the offsets in these tests divide by 60 to give miles.
constexpr double kMapTestLat = 180000.0;   // 50 N
constexpr double kMapTestLon = 1000000.0;  // east of Greenwich

// Offsets are from the map's centre, north and east positive. At zoom 1 the surface spans 18000
// arcseconds over 480 pixels, 37.5 each, so 600 is 16 pixels, 1800 is 48 and 3000 is 80.
SPosition mapTestPlace(double northArcsec, double eastArcsec) {
    return makePosition(kMapTestLat + northArcsec, kMapTestLon + eastArcsec, 0.0);
}

// Gets the pixel value by really selecting the colour, so it leaves the current drawing colour
// changed. Code that relies on a colour set earlier must set it again after this call.
std::uint32_t mapTestRgb(int r, int g, int b) {
    CDrawSurface::setColor(r, g, b);
    return CDrawSurface::currentPixel();
}

// A manager of the test's own records, put in place for the test.
class MapTestManager : public CNavDataManager {
public:
    // The old pointer is saved in the initialiser list, before the body overwrites the global.
    // Managers must therefore be destroyed in the reverse order of their creation, or a stale
    // pointer is put back.
    MapTestManager() : previous_(gDBCache) { gDBCache = this; }
    ~MapTestManager() override { gDBCache = previous_; }

    // Hands back the stored record so that a test can go on to add runways or widen the corners.
    // An empty `icao` is allowed and gives an airport the map must leave out.
    CAirport& addAirport(const char* icao, const char* name, const SPosition& at) {
        auto* airport = new CAirport;
        airport->icaoId = icao;
        airport->key = icao;
        airport->name = name;
        airport->setPosition(at);
        // Both corners start on the same point, so the airport has no extent. A test that adds
        // runways has to move the corners itself.
        airport->northWest = airport->southEast = at;
        airports.append(airport);
        return *airport;
    }
    // The type is a bit: these tests pass 1 for a VOR and 8 for an NDB.
    CNavaid& addNavaid(const char* id, const char* name, std::uint32_t type, double mhz, const SPosition& at) {
        auto* navaid = new CNavaid;
        navaid->identifier = id;
        navaid->name = name;
        navaid->type = type;
        navaid->frequency.setMHz(mhz);
        navaid->position = at;
        navaids.append(navaid);
        return *navaid;
    }

private:
    CNavDataManager* previous_;
};

// 150 nm over 240 pixels on a 480 by 480 surface at the top-left of the frame: 300 nm across.
class NavaidMapTest : public ::testing::Test {
protected:
    NavaidMapTest() {
        // Range and pixel radius keep the surface's defaults, 911400 feet (150 times 6076) over
        // 240 pixels, which makes the half width of this viewport exactly 150 miles.
        map.surface.setViewport(0, 0, 480, 480, nullptr);
        map.setCenter(mapTestPlace(0, 0));
        // With steps from 0 to 128 a zoom fraction f lands on step 128 f, so tests can write the
        // step they want as a fraction, such as 45/128.
        map.setMinZoomStep(0);
        map.setMaxZoomStep(128);
        // The mouse is parked off the surface, so nothing is under it until a test moves it there.
        world.world().mouseX = world.world().mouseY = -100;
    }
    void draw() {
        // The clip window's bounds are inclusive, hence 479 for a frame 480 wide.
        const CClipWindowScope whole(0, 0, 479, 479);
        map.draw();
    }

    // The order of these members matters. The map is declared last and so destroyed first, while
    // the manager, the frame and the world it draws from still exist.
    ScopedCockpitWorld world;
    ScopedDrawState state;
    MappedFrame frame{480, 480, 32};
    MapTestManager manager;
    CNavaidVectorSurface map;
};

TEST_F(NavaidMapTest, ProjectsOnAPlainGridOfThreeHundredMilesAcross) {
    // Nothing has been drawn yet, so the corners that `project` reads have to be computed
    // explicitly.
    map.computeCorners();
    EXPECT_FLOAT_EQ(map.latitudeExtent(), 18000.0f);
    EXPECT_FLOAT_EQ(map.longitudeExtent(), 18000.0f) << "no cosine correction at 50 N";
    const struct {
        double north, east;
        int x, y;
    } cases[] = {{0, 0, 240, 240}, {60, 0, 240, 238}, {-60, 0, 240, 241}, {0, 60, 241, 240}, {9000, -9000, 0, 0}};
    // Sixty arcseconds are 1.6 pixels, and the fraction is cut off, not rounded: 60 north gives
    // 240 - 1.6 = 238.4, so 238, while 60 south gives 241.6, so 241. The last case is the
    // north-west corner itself.
    for (const auto& c : cases) {
        int x, y;
        map.project(mapTestPlace(c.north, c.east), x, y);
        EXPECT_EQ(x, c.x) << c.north << " N " << c.east << " E";
        EXPECT_EQ(y, c.y) << c.north << " N " << c.east << " E";
    }
}

TEST_F(NavaidMapTest, PlacementAtTheBottomPutsTheCentreOnTheBottomEdgeAndAnyOtherModeKeepsTheCorners) {
    map.setCentreAtBottom();
    map.computeCorners();
    int x, y;
    map.project(mapTestPlace(0, 0), x, y);
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 480);
    // Mode 1 must ignore both the new centre and the new pan. Repeating the computation three
    // times would show a pan that is added to the corners again on each draw.
    map.setPlacement(1);
    map.setCenter(mapTestPlace(3000, 3000));
    map.setPanOffset(48, 48);
    for (int draw = 0; draw < 3; ++draw) {
        map.computeCorners();
        map.project(mapTestPlace(0, 0), x, y);
        EXPECT_EQ(x, 240) << "mode 1 keeps the previous corners, draw " << draw;
        EXPECT_EQ(y, 480) << "mode 1 keeps the previous corners, draw " << draw;
    }
    // Back in centred mode the centre and pan set above take effect together: the new centre would
    // fall on (240, 240), and the pan of 48 shifts it to (192, 288).
    map.setCentred();
    map.computeCorners();
    map.project(mapTestPlace(3000, 3000), x, y);
    EXPECT_EQ(x, 240 - 48) << "a pan east moves the picture west";
    EXPECT_EQ(y, 240 + 48) << "a pan north moves it south";
}

TEST_F(NavaidMapTest, ZoomStepsScaleByOneAndAHalfTwentiethAndStayInTheirRange) {
    // Each step multiplies the zoom by 1.05, and 1.05 to the 14th power is about 1.98, so 14 steps
    // roughly double the scale.
    for (int i = 0; i < 14; ++i) map.zoomIn();
    EXPECT_EQ(map.zoomStep(), 14);
    EXPECT_NEAR(map.zoom(), std::pow(1.05, 14), 1e-4);
    EXPECT_NEAR(map.zoom(), 1.98, 0.005);
    map.setZoomFraction(0.25f);
    EXPECT_EQ(map.zoomStep(), 32);
    EXPECT_FLOAT_EQ(map.zoomFraction(), 0.25f);
    map.setZoomFraction(1.0f);
    // The fraction 1 already stands on step 128, so this further step has to be swallowed by the
    // cap.
    map.zoomIn();
    EXPECT_EQ(map.zoomStep(), 128) << "capped at the maximum";
    // The fraction follows the new lower bound, so 0 now means step -2, and zooming out from there
    // must not move. A negative step divides: 1 / 1.05 / 1.05 is about 0.907.
    map.setMinZoomStep(-2);
    map.setZoomFraction(0.0f);
    map.zoomOut();
    EXPECT_EQ(map.zoomStep(), -2) << "floored at the minimum";
    EXPECT_NEAR(map.zoom(), 1.0 / 1.05 / 1.05, 1e-5);
}

TEST_F(NavaidMapTest, TheRoseGrowsAndShrinksInTenthsOfAMileBetweenOneAndFiveMiles) {
    EXPECT_FLOAT_EQ(map.roseRadiusFeet(), 12152.0f);
    // From two miles, 30 steps of a tenth reach the five-mile limit of 30380 feet; the other ten
    // must have no effect. Going down, 40 of the 60 steps reach one mile, 6076 feet.
    for (int i = 0; i < 40; ++i) map.growRose();
    EXPECT_FLOAT_EQ(map.roseRadiusFeet(), 30380.0f);
    for (int i = 0; i < 60; ++i) map.shrinkRose();
    EXPECT_FLOAT_EQ(map.roseRadiusFeet(), 6076.0f);
}

TEST(NavaidMapFrames, TheTrafficFrameFollowsTheHeadingAndWrapsAtAFullTurn) {
    const double twoPi = 2.0 * 3.1415926535898;
    const struct {
        double heading;
        int frame;
    } cases[] = {{0.0, 0}, {twoPi - 1e-6, 35}, {twoPi, 0}, {twoPi / 2, 18}, {-twoPi / 36 * 1.5, 34}};
    // With 36 frames each covers ten degrees and the position within a frame is cut off, so a
    // heading just short of a full turn is still frame 35. Minus one and a half frames wraps to
    // 34.5, which gives 34.
    for (const auto& c : cases) EXPECT_EQ(CNavaidVectorSurface::headingFrame(c.heading, 36), c.frame) << c.heading;
    // No frames must give index 0 and not a division by zero.
    EXPECT_EQ(CNavaidVectorSurface::headingFrame(1.0, 0), 0) << "a set without frames";
}

TEST_F(NavaidMapTest, LabelsHoldWhatTheFlagWordAsksFor) {
    // The label methods work from the record and the flag word alone, so nothing is drawn here and
    // all three records can share one position.
    CNavaid& vor = manager.addNavaid("ZLV", "ZYLVANE", 1, 116.8, mapTestPlace(0, 0));
    CNavaid& ndb = manager.addNavaid("ZN", "ZEENA", 8, 350.0, mapTestPlace(0, 0));
    CAirport& airport = manager.addAirport("XZAA", "ALPHA FIELD", mapTestPlace(0, 0));
    using S = CNavaidVectorSurface;
    const struct {
        std::uint32_t flags;
        const char *vor, *ndb, *airport;
    } cases[] = {
        {S::kLabels | S::kVorNames | S::kVorIds | S::kVorFrequencies | S::kNdbNames | S::kNdbIds | S::kAirportNames |
             S::kAirportIds,
         "ZYLVANE (ZLV) 116.80", "ZEENA (ZN)", "ALPHA FIELD (XZAA)"},
        {S::kLabels | S::kVorFrequencies | S::kNdbIds | S::kAirportIds, "116.80", "ZN", "XZAA"},
        {S::kLabels | S::kVorIds | S::kVorFrequencies | S::kAirportNames, "ZLV 116.80", "", "ALPHA FIELD"},
        {S::kVorNames | S::kNdbNames | S::kAirportNames, "", "", ""},
    };
    // The identifier gets brackets only when a name stands before it, and the frequency is written
    // with two decimals. The last row asks for names without `kLabels`, which switches every text
    // off.
    for (const auto& c : cases) {
        map.flags = c.flags;
        char text[128];
        map.vorLabel(vor, text);
        EXPECT_STREQ(text, c.vor) << std::hex << c.flags;
        map.ndbLabel(ndb, text);
        EXPECT_STREQ(text, c.ndb) << std::hex << c.flags;
        map.airportLabel(airport, text);
        EXPECT_STREQ(text, c.airport) << std::hex << c.flags;
    }
}

TEST_F(NavaidMapTest, AirportsWithoutIdentifierAreLeftOutAndZoomingOutTurnsAirportsIntoDotsForGood) {
    manager.addAirport("XZAA", "ALPHA", mapTestPlace(0, 0));
    manager.addAirport("", "NOBODY", mapTestPlace(600, 600));
    map.flags = CNavaidVectorSurface::kAirports;
    // Step 20 is far enough out for the draw itself to set `kDots`, although the test never does.
    // The zoom there is about 2.65, so the second airport lies some 42 pixels away from the first
    // in each direction.
    map.setZoomFraction(20.0f / 128.0f);
    draw();
    const std::uint32_t yellow = mapTestRgb(255, 255, 0);
    // These projections use the corners of the draw just made, so they give the exact pixels it
    // used for the airports.
    int x, y, nx, ny;
    map.project(mapTestPlace(0, 0), x, y);
    map.project(mapTestPlace(600, 600), nx, ny);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(frame.pixel(x + dx, y + dy), yellow) << dx << "," << dy;
    EXPECT_EQ(frame.pixel(x + 2, y), 0u);
    EXPECT_EQ(frame.pixel(nx, ny), 0u) << "no identifier, no dot";
    EXPECT_TRUE(map.flags & CNavaidVectorSurface::kDots);
    // Step 64 is well zoomed in, yet the bit stays set: the draw only ever adds it, and whoever
    // owns the map must clear it to see airport symbols again.
    map.setZoomFraction(0.5f);
    draw();
    EXPECT_TRUE(map.flags & CNavaidVectorSurface::kDots) << "only the client clears the dots";
}

TEST_F(NavaidMapTest, VorsAndNdbsAreSmallSquaresInTheirColoursOrAllInTheSingleColour) {
    manager.addNavaid("ZLV", "", 1, 116.8, mapTestPlace(0, 0));
    manager.addNavaid("ZN", "", 8, 350.0, mapTestPlace(0, 600));  // at (256, 240)
    for (const bool mono : {false, true}) {
        // The second round draws on the same pixels, so the frame is cleared to keep the first
        // round's colours from showing through.
        frame.bytes().assign(frame.bytes().size(), 0);
        map.flags = CNavaidVectorSurface::kVors | CNavaidVectorSurface::kNdbs |
                    (mono ? CNavaidVectorSurface::kSingleColor : 0u);
        // The single colour is set in both rounds, which also shows that it has no effect without
        // `kSingleColor`.
        map.setMonoColor(10, 20, 30);
        draw();
        // Each symbol is a 3 by 3 outline, so corners are read: up and left of the VOR at (240,
        // 240), down and right of the NDB at (256, 240).
        EXPECT_EQ(frame.pixel(239, 239), mono ? mapTestRgb(10, 20, 30) : mapTestRgb(0, 255, 0)) << "mono " << mono;
        EXPECT_EQ(frame.pixel(257, 241), mono ? mapTestRgb(10, 20, 30) : mapTestRgb(255, 0, 0)) << "mono " << mono;
        EXPECT_EQ(frame.pixel(240, 240), 0u) << "an outline";
    }
}

TEST_F(NavaidMapTest, TheOwnPositionMarkIsAnOrangeDiamondInBlack) {
    map.flags = CNavaidVectorSurface::kOwnPosition;
    draw();
    const std::uint32_t black = mapTestRgb(0, 0, 0), orange = mapTestRgb(215, 90, 0);
    EXPECT_EQ(frame.pixel(240, 240), orange);
    EXPECT_EQ(frame.pixel(238, 240), orange);
    EXPECT_EQ(frame.pixel(237, 240), black);
    // A black edge cannot be told from a cleared frame, so the mark is drawn again over bytes of
    // 0xFF, where black has to come from the draw.
    frame.bytes().assign(frame.bytes().size(), 0xFF);
    draw();
    EXPECT_EQ(frame.pixel(240, 237), black);
    EXPECT_EQ(frame.pixel(243, 240), black);
    // The edge lies three pixels from the middle, counted across plus down. This pixel is 2 + 2 =
    // 4 away, so a square would cover it and a diamond does not.
    EXPECT_NE(frame.pixel(242, 238), black) << "outside the diamond";
}

TEST_F(NavaidMapTest, AFarPanShowsAnArrowInTheCornerPointingBackToTheCentre) {
    const std::uint32_t red = mapTestRgb(255, 0, 0);
    // The arrow's box is (430, 430) .. (459, 459): its head toward the middle of the side it
    // points to, its shaft 6 px wide toward the opposite side.
    const struct {
        int panX, panY;
        int headX, headY, shaftX, shaftY, besideX, besideY;
    } cases[] = {{480, 0, 437, 445, 455, 445, 455, 440}, {0, -480, 445, 437, 445, 455, 450, 455}};
    // The flag word stays 0 throughout, so the pan alone brings up the arrow. A pan of 480 east
    // puts the centre at x = -240 and the arrow points left; 480 south puts it at y = -240 and the
    // arrow points up.
    for (const auto& c : cases) {
        frame.bytes().assign(frame.bytes().size(), 0);
        map.setPanOffset(c.panX, c.panY);
        draw();
        EXPECT_EQ(frame.pixel(c.headX, c.headY), red) << "pan " << c.panX << "," << c.panY;
        EXPECT_EQ(frame.pixel(c.shaftX, c.shaftY), red) << "pan " << c.panX << "," << c.panY;
        EXPECT_EQ(frame.pixel(c.besideX, c.besideY), 0u) << "pan " << c.panX << "," << c.panY;
    }
    frame.bytes().assign(frame.bytes().size(), 0);
    map.setPanOffset(0, 0);
    draw();
    for (int y = 430; y < 460; ++y)
        for (int x = 430; x < 460; ++x) ASSERT_EQ(frame.pixel(x, y), 0u) << "no arrow without a pan";
}

// The current object for the while, put back afterwards.
class MapTestCurrentObject {
public:
    // Declare it after the object it points to: it is then destroyed first, and the global never
    // refers to a vehicle that has gone.
    explicit MapTestCurrentObject(CWorldObject* object) : previous_(gCurrentObject) { gCurrentObject = object; }
    ~MapTestCurrentObject() { gCurrentObject = previous_; }
    // A copy would write the saved pointer back a second time, at the end of its own life.
    MapTestCurrentObject(const MapTestCurrentObject&) = delete;
    MapTestCurrentObject& operator=(const MapTestCurrentObject&) = delete;

private:
    CWorldObject* previous_;
};

// Counts over a rectangle whose four bounds are all inclusive, so 242 to 244 both ways is nine
// pixels.
int mapTestBlackIn(const MappedFrame& frame, int left, int top, int right, int bottom) {
    int black = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) black += frame.pixel(x, y) == mapTestRgb(0, 0, 0) ? 1 : 0;
    return black;
}

TEST_F(NavaidMapTest, TheObjectUnderTheMouseIsHighlightedOverAStippleAndForgottenAtTheNextDraw) {
    CNavaid& vor = manager.addNavaid("ZLV", "", 1, 116.8, mapTestPlace(0, 0));
    const std::uint32_t labelled =
        CNavaidVectorSurface::kVors | CNavaidVectorSurface::kLabels | CNavaidVectorSurface::kVorIds;
    const struct {
        std::uint32_t flags;
        int mouseX;
        bool hovered;
    } cases[] = {{labelled | CNavaidVectorSurface::kHover, 238, true},
                 {labelled, 238, false},
                 {labelled | CNavaidVectorSurface::kHover, 400, false}};
    // The hovered case comes first on purpose. The next two draws, one without `kHover` and one
    // with the mouse away, must then drop the object that the first one remembered.
    for (const auto& c : cases) {
        frame.bytes().assign(frame.bytes().size(), 0xFF);
        map.flags = c.flags;
        world.world().mouseX = c.mouseX;
        world.world().mouseY = 238;
        draw();
        EXPECT_EQ(map.hoveredNavaid(), c.hovered ? &vor : nullptr) << "case " << std::hex << c.flags;
        EXPECT_EQ(map.hoverKind(), c.hovered ? CNavaidVectorSurface::kHoverVor : CNavaidVectorSurface::kHoverNone);
        // Between the symbol and the box's lower right edge: every other pixel black.
        const int black = mapTestBlackIn(frame, 242, 242, 244, 244);
        if (c.hovered)
            EXPECT_TRUE(black == 4 || black == 5) << black << " black of 9";
        else
            EXPECT_EQ(black, 0);
    }
}

TEST_F(NavaidMapTest, AnAirportDotsBoxReachesDiagonallyAwayFromTheCentreOnlyWithLabelsOn) {
    CAirport& airport = manager.addAirport("XZAA", "", mapTestPlace(600, -600));  // up and left
    int x, y;
    // The mouse has to be placed relative to the airport before the first draw, so the corners are
    // computed by hand. The airport comes out at (224, 224).
    map.computeCorners();
    map.project(airport.position(), x, y);
    using S = CNavaidVectorSurface;
    // Without text the box is 12 px (6 + 6) further up and left with labels on, 6 px around
    // the dot with them off.
    const struct {
        std::uint32_t flags;
        int mouseDx, mouseDy;
        bool hovered;
    } cases[] = {{S::kLabels, -10, -10, true}, {S::kLabels, 5, 5, true}, {S::kLabels, 8, 8, false},
                 {0u, -10, -10, false},        {0u, 5, 5, true},         {S::kLabels, -13, 0, false}};
    // `kDots` is set directly, which gives the dot's box without depending on the zoom. With
    // labels on, (-10, -10) is inside and (-13, 0) is just past the 12 pixels; with them off, the
    // first of these misses too.
    for (const auto& c : cases) {
        map.flags = S::kHover | S::kAirports | S::kDots | c.flags;
        world.world().mouseX = x + c.mouseDx;
        world.world().mouseY = y + c.mouseDy;
        draw();
        EXPECT_EQ(map.hoveredAirport(), c.hovered ? &airport : nullptr)
            << std::hex << c.flags << std::dec << " mouse " << c.mouseDx << "," << c.mouseDy;
    }
}

TEST_F(NavaidMapTest, AVorRoseIsAtLeastThirtyPixelsWithItsBoxesAboveItWhenNoVehicleIsCurrent) {
    const MapTestCurrentObject none(nullptr);
    manager.addNavaid("ZLV", "", 1, 116.8, mapTestPlace(0, 0));
    map.flags = CNavaidVectorSurface::kVors | CNavaidVectorSurface::kRoses;
    // This draw only starts the rose's fade. Without it there would be nothing for the clock to
    // advance.
    draw();
    world.world().elapsedMs += 3000;  // faded in
    frame.bytes().assign(frame.bytes().size(), 0);
    draw();
    // Two miles are just 3.2 pixels here. The accessor reports that true size, while the drawn
    // rose is enlarged, as the line pixel 15 above the centre shows.
    EXPECT_NEAR(map.roseRadiusPixels(), 12152.0 / 911400.0 * 240.0, 1e-3) << "two miles, before the minimum";
    EXPECT_EQ(frame.pixel(240, 225), mapTestRgb(0, 255, 0)) << "the north line, 29 px long";
    EXPECT_EQ(frame.pixel(240, 240 - 45), 0u) << "inside the radial box, cleared";
    // Both boxes sit 40 px up (ρ and β are 0): the bearing box ("181") over the radial box.
    const int top = 240 - 40 - (CDrawSurface::fontHeight() + 4) / 2;
    EXPECT_EQ(frame.pixel(240, top), mapTestRgb(0, 0, 255));
    for (int y = 180; y < 215; ++y)
        for (int x = 215; x < 265; ++x) ASSERT_NE(frame.pixel(x, y), mapTestRgb(255, 0, 0)) << x << "," << y;

    map.flags |= CNavaidVectorSurface::kRoseFading;  // and the zoom step 0 is below 42
    // A fade runs in both directions: this draw starts it toward invisible and the next one, 3000
    // ms later, finds it finished. Only the VOR's own 3 by 3 symbol may then remain.
    draw();
    world.world().elapsedMs += 3000;
    frame.bytes().assign(frame.bytes().size(), 0);
    draw();
    for (int y = 180; y < 300; ++y)
        for (int x = 180; x < 300; ++x)
            if (std::abs(x - 240) > 1 || std::abs(y - 240) > 1) {
                ASSERT_EQ(frame.pixel(x, y), 0u) << x << "," << y;
            }
}

TEST_F(NavaidMapTest, ThePlanIsDrawnGreyBeforeTheCurrentWaypointAndWhiteFromIt) {
    CVehicle vehicle("plan");
    const MapTestCurrentObject user(&vehicle);
    CFlightPlan* plan = attachFlightPlan(vehicle);
    for (const SPosition& p : {mapTestPlace(0, -3000), mapTestPlace(0, 0), mapTestPlace(3000, 0)})
        plan->waypoints.append(new CFPUserWaypoint(p));  // at (160, 240), (240, 240), (240, 160)
    // Waypoints count from 1, so index 2 is the middle one. The leg from 1 to 2 is already behind
    // and turns grey, the leg from 2 to 3 white.
    plan->setCurrentIndex(2);
    const std::uint32_t white = mapTestRgb(255, 255, 255), grey = mapTestRgb(128, 128, 128);
    for (const bool mono : {false, true}) {
        frame.bytes().assign(frame.bytes().size(), 0);
        map.flags = CNavaidVectorSurface::kRoute | (mono ? CNavaidVectorSurface::kSingleColor : 0u);
        draw();
        EXPECT_EQ(frame.pixel(200, 240), grey) << "the leg before the current waypoint";
        EXPECT_EQ(frame.pixel(240, 200), white) << "the leg from it";
        // One pixel diagonally from the waypoint lies inside both sizes of square, two pixels only
        // inside the larger one, so this pair tells the sizes apart.
        EXPECT_EQ(frame.pixel(161, 241), white) << "an end square";
        EXPECT_EQ(frame.pixel(162, 242), mono ? 0u : white) << "5 by 5, or 3 by 3 in the single colour";
    }
    // The third waypoint goes first because removing the first would renumber the rest. The
    // removed objects come back to the caller, which deletes them. The one left sits at (240,
    // 240), where an end square would show.
    delete plan->waypoints.removeAt(3);
    delete plan->waypoints.removeAt(1);
    frame.bytes().assign(frame.bytes().size(), 0);
    draw();
    EXPECT_EQ(frame.pixel(241, 241), 0u) << "one waypoint is no route";
}

TEST_F(NavaidMapTest, TheGpsModeWordChoosesItsLegThePlanOrNothing) {
    CVehicle vehicle("plan");
    {
        ScopedVehiclePartMaker maker(makeRadioTestPart);
        readFromText(vehicle, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    }
    const MapTestCurrentObject user(&vehicle);
    CKLN89GPSRadio gps;
    readFromText(gps, "<bgno>\n<uNum>\n1\n<endo>\n", "sveh");
    radioManagerOf(&vehicle)->addRadio(&gps);
    // If the GPS could not be found on the vehicle, the cases expecting no leg would pass for the
    // wrong reason, so the test stops here.
    ASSERT_EQ(findRadioByKind(&vehicle, 32u, 1), &gps);
    CFlightPlan* plan = attachFlightPlan(vehicle);
    plan->waypoints.append(new CFPUserWaypoint(mapTestPlace(0, -3000)));  // (160, 240)
    plan->waypoints.append(new CFPUserWaypoint(mapTestPlace(0, 0)));      // (240, 240)
    gps.origin.position = mapTestPlace(0, 3000);              // (320, 240)
    gps.activeWaypoint.position = mapTestPlace(-3000, 3000);  // (320, 320)
    const struct {
        std::int32_t mode, legActive;
        bool leg, route;
    } cases[] = {{0, 1, true, false}, {0, 0, false, false}, {1, 1, false, true}, {2, 1, false, false}};
    // The GPS leg runs down x = 320 and the plan along y = 240 up to x = 240, so the two midpoints
    // probed never overlap. Mode 0 shows the leg only while it is active, mode 1 the plan even
    // with an active leg, and mode 2 neither.
    for (const auto& c : cases) {
        gps.navigationMode = c.mode;
        if (c.legActive)
            gps.makeLeg();
        else
            gps.clearActiveLegPath();
        frame.bytes().assign(frame.bytes().size(), 0);
        map.flags = CNavaidVectorSurface::kRoute;
        draw();
        EXPECT_EQ(frame.pixel(320, 280) != 0, c.leg) << "mode " << c.mode << " leg " << c.legActive;
        EXPECT_EQ(frame.pixel(200, 240) != 0, c.route) << "mode " << c.mode << " leg " << c.legActive;
    }
}

// Four traffic sets of four 4 x 4 frames, frame i of index i + 1; set s colours index k as
// (40 k, 60 s, 0). The shared sets are emptied again at the end.
// A font whose only glyph, 'N', is a solid 3 x 5 block.
std::string mapTestFontPixels() {
    std::string raw = std::string(3, '\x02') + '\xff';
    for (int line = 0; line < 5; ++line) raw += std::string(3, '\x64') + '\xff';
    return raw + std::string(3, '\x02') + '\xff';
}

class NavaidMapTrafficTest : public NavaidMapTest {
protected:
    NavaidMapTrafficTest() {
        // One font serves both states, so a name can be drawn whether or not its vehicle is
        // highlighted.
        map.setLabelFont(&labels.font);
        map.setHighlightFont(&labels.font);
        std::filesystem::create_directories("art");
        // The order must match the indices of `trafficSet`: large, large own, small, small own.
        // The palette's second channel encodes that index, so a pixel tells which set it came
        // from.
        const char* names[4] = {"mapicon", "mapiconx", "mapsmall", "mapsmalx"};
        for (int set = 0; set < 4; ++set) {
            std::vector<pbmfiles::Rows> frames;
            for (int i = 0; i < 4; ++i) frames.push_back(pbmfiles::solid(4, 4, i + 1));
            pbmfiles::writePbg(std::string("art/") + names[set] + ".pbg", frames);
            std::vector<std::uint8_t> act(768, 0);
            for (int k = 1; k <= 4; ++k) {
                act[3 * k] = static_cast<std::uint8_t>(40 * k);
                act[3 * k + 1] = static_cast<std::uint8_t>(60 * set);
            }
            pbmfiles::writeAct(std::string("art/") + names[set] + ".ACT", act);
        }
        // `activate` loads the shared sets only the first time. Emptying them makes it read the
        // files written above instead of keeping sets loaded earlier in the process.
        for (int set = 0; set < 4; ++set) CNavaidVectorSurface::trafficSet(set).free();
        map.activate();
        world.world().airVehicles->append(&own);
        world.world().airVehicles->append(&other);
        own.setPosition(mapTestPlace(0, 0));
        // The extra 0.01 keeps the heading clear of the border between frames 0 and 1 at a quarter
        // turn, where a rounding error could choose either.
        own.setOrientation(SVector{0.0, 3.1415926535898 / 2 + 0.01, 0.0});  // frame 1 of 4
        other.setPosition(mapTestPlace(0, 1800));                           // at (288, 240)
        other.setName("NN");
        map.flags = CNavaidVectorSurface::kTraffic;
    }
    ~NavaidMapTrafficTest() override {
        // The world belongs to the base fixture and outlives both vehicles. Left in its list, they
        // would be dangling pointers while the base is torn down.
        world.world().airVehicles->remove(&own);
        world.world().airVehicles->remove(&other);
        for (int set = 0; set < 4; ++set) CNavaidVectorSurface::trafficSet(set).free();
    }

    // Members are built before the constructor's body runs, so the relative "art" folder is
    // created inside this font's folder.
    ScopedSurfaceFont labels{"nfont", mapTestFontPixels(), 4, 7, 'N', 'N', 0};  // its folder current
    CVehicle own{"plan"};
    CVehicle other{"plan"};
    // Must stay below `own`, whose address it takes. It makes that vehicle the user's, which
    // selects the own set for it.
    MapTestCurrentObject current{&own};
};

TEST_F(NavaidMapTrafficTest, EachVehicleShowsItsHeadingsFrameFromItsSetWithItsNameBelow) {
    ASSERT_EQ(CNavaidVectorSurface::trafficSet(1).count, 4);
    draw();
    // Frame 1 is filled with index 2, so red is 40 times 2 = 80, and set 1 gives green 60. The
    // other vehicle shows frame 0 of set 2: red 40, green 120.
    EXPECT_EQ(frame.pixel(238, 238), mapTestRgb(80, 60, 0)) << "the user's own large set, frame 1";
    EXPECT_EQ(frame.pixel(241, 241), mapTestRgb(80, 60, 0));
    EXPECT_EQ(frame.pixel(242, 240), 0u) << "4 px wide, from x - 2";
    EXPECT_EQ(frame.pixel(287, 239), mapTestRgb(40, 120, 0)) << "another vehicle: the small set, heading 0";
    ASSERT_TRUE(labels.loaded);
    int ink = 0, inkLeft = 480, inkRight = -1;
    // The search starts at row 242, just below the icon's last row 241, so every pixel counted
    // belongs to the name.
    for (int y = 242; y < 262; ++y)
        for (int x = 270; x < 306; ++x)
            if (frame.pixel(x, y) != 0) {
                ++ink;
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            }
    EXPECT_GT(ink, 10) << "its name under it";
    EXPECT_LE(std::abs((inkLeft + inkRight) / 2 - 288), 1) << "centred on it";
    EXPECT_EQ(map.hoveredTraffic(), nullptr);
    // (289, 241) is the last pixel of the other vehicle's icon, which runs from 286 to 289 across
    // and 238 to 241 down.
    world.world().mouseX = 289;
    world.world().mouseY = 241;
    draw();
    EXPECT_EQ(map.hoveredTraffic(), &other);
    // The mouse has not moved, so the hovered vehicle must be dropped because traffic is no longer
    // drawn, not because the pointer left it.
    map.flags |= CNavaidVectorSurface::kOwnPosition;
    frame.bytes().assign(frame.bytes().size(), 0);
    draw();
    EXPECT_EQ(frame.pixel(287, 239), 0u) << "no traffic with the own-position mark";
    EXPECT_EQ(map.hoveredTraffic(), nullptr);
}

TEST_F(NavaidMapTest, CloseUpAnAirportIsItsRunwaysFadingInWithItsLabelCentredAboveThem) {
    ScopedSurfaceFont labels{"nfont", mapTestFontPixels(), 4, 7, 'N', 'N', 0};
    ASSERT_TRUE(labels.loaded);
    map.setLabelFont(&labels.font);
    map.setZoomFraction(45.0f / 128.0f);  // step 45: 422 ft a pixel
    CAirport& airport = manager.addAirport("N", "NN", mapTestPlace(0, 0));
    auto* runway = new CRunway(&airport);
    runway->width = 2000.0f;  // 4 px
    runway->base.pos = mapTestPlace(-60, 0);
    runway->recip.pos = mapTestPlace(60, 0);
    airport.runways.append(runway);
    // The corners have to span the runway by hand. Both ends share a longitude, so the box has
    // height but no width, and its top is the runway's north end.
    airport.southEast = runway->base.pos;
    airport.northWest = runway->recip.pos;
    map.flags = CNavaidVectorSurface::kAirports | CNavaidVectorSurface::kLabels | CNavaidVectorSurface::kAirportIds;
    draw();
    EXPECT_EQ(frame.pixel(240, 240), 0u) << "the fade has only started";
    world.world().elapsedMs += 3000;
    draw();
    int northX, northY, southX, southY;
    map.project(runway->recip.pos, northX, northY);
    map.project(runway->base.pos, southX, southY);
    // The runway is two miles long, about 29 pixels at this zoom. The check keeps the row loop
    // below from passing over an almost empty span.
    ASSERT_GT(southY - northY, 20);
    const std::uint32_t yellow = mapTestRgb(255, 255, 0);
    for (int y = northY + 1; y < southY; ++y) EXPECT_EQ(frame.pixel(240, y), yellow) << "row " << y;
    EXPECT_EQ(frame.pixel(240, southY + 1), 0u);
    // The label: its top two pixels under the box's top, which is the text's height and six
    // pixels above the north end.
    int inkTop = 480, inkBottom = -1, inkLeft = 480, inkRight = -1;
    for (int y = northY - 30; y < northY; ++y)
        for (int x = 200; x < 280; ++x)
            if (frame.pixel(x, y) != 0) {
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            }
    const int fontHeight = labels.font.textHeight("N");
    // The text begins two pixels inside its box, whose top is the font's height plus six above the
    // runway. The tolerance of 1 allows for coordinates cut to whole pixels.
    EXPECT_NEAR(inkTop, northY - fontHeight - 6 + 2, 1);
    EXPECT_NEAR((inkLeft + inkRight) / 2, 240, 1);
}

class NavaidMapIconTest : public NavaidMapTest {
protected:
    NavaidMapIconTest() {
        std::filesystem::create_directories("Icons");
        // VOR icons: 3 by 3, a red corner without green (transparent), the rest greenish.
        const std::uint32_t key = 0xFF00FF, c = 0xFFFFFF, g = 0x08F808;
        bmpfiles::writeFile("Icons/Fp-Ico05.bmp", bmpfiles::bmp24({{0xFF0000, g, key}, {g, c, g}, {key, g, 0x000000}}));
        manager.addNavaid("ZLV", "", 1, 116.8, mapTestPlace(0, 0));
        map.flags = CNavaidVectorSurface::kVors | CNavaidVectorSurface::kIcons;
    }
};

TEST_F(NavaidMapIconTest, IconsAreDrawnCentredWithoutGreenlessPixelsAndLoadOnce) {
    draw();
    // Colours lose their low bits on the way to the frame: 0xFF and 0xF8 both arrive as 247, and 8
    // arrives as 7.
    EXPECT_EQ(frame.pixel(240, 240), mapTestRgb(247, 247, 247)) << "31 of 31 is 247";
    EXPECT_EQ(frame.pixel(240, 239), mapTestRgb(7, 247, 7));
    EXPECT_EQ(frame.pixel(239, 239), 0u) << "red without green is see-through";
    EXPECT_EQ(frame.pixel(241, 239), 0u) << "the key colour";
    EXPECT_EQ(frame.pixel(241, 241), 0u) << "black";
    // A second draw must find the icon by name and leave a single entry in the list. The name is
    // compared with its backslash, as the map builds it.
    draw();
    ASSERT_EQ(map.iconList(1).count(), 1u);
    EXPECT_STREQ(map.iconList(1).at(1)->name.text(), "Icons\\Fp-Ico05.bmp");
}

TEST_F(NavaidMapIconTest, AShortIconFileDrawsNothingButKeepsItsEntry) {
    auto bytes = bmpfiles::bmp24({{0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}});
    // The file ends two bytes before its full length, which must reject the whole picture and not
    // draw the rows that are there.
    bytes.resize(bytes.size() - 2);
    bmpfiles::writeFile("Icons/Fp-Ico05.bmp", bytes);
    draw();
    for (int y = 236; y <= 244; ++y)
        for (int x = 236; x <= 244; ++x) EXPECT_EQ(frame.pixel(x, y), 0u) << x << "," << y;
    // The empty entry is what stops the map from trying the same bad file again on every draw.
    ASSERT_EQ(map.iconList(1).count(), 1u);
    EXPECT_TRUE(map.iconList(1).at(1)->isEmpty());
}

// A global, because the hook is a plain function and has no object to keep its count in.
int mapTestLookups = 0;
int mapTestCountingHook(SFileInfo& info) {
    ++mapTestLookups;
    // Passes the look-up on to the disk, so counting changes nothing about what the map finds.
    return diskFileInfoHook(info);
}

TEST_F(NavaidMapTest, DrawingReadsNoFileOnceEveryIconIsCached) {
    // Close enough for taxiways and runway designators, in every mode.
    map.setZoomFraction(0.5f);
    std::filesystem::create_directories("Icons");
    // The icon the VOR tests use, Fp-Ico05.bmp, is not written here. Looking up a missing icon
    // must also happen once only, through its empty entry.
    bmpfiles::writeFile("Icons/Fp-Ico13.bmp", bmpfiles::bmp24({{0xFFFFFF}}));
    for (int i = 0; i < 5; ++i) manager.addAirport(("XZ0" + std::to_string(i)).c_str(), "A", mapTestPlace(30 * i, 0));
    manager.addNavaid("ZLV", "Z", 1, 116.8, mapTestPlace(0, 0));
    const std::uint32_t modes[] = {0u, CNavaidVectorSurface::kDots, CNavaidVectorSurface::kIcons};
    for (const std::uint32_t mode : modes) {
        map.flags = CNavaidVectorSurface::kAirports | CNavaidVectorSurface::kVors | CNavaidVectorSurface::kLabels |
                    CNavaidVectorSurface::kAirportIds | CNavaidVectorSurface::kRoses | mode;
        draw();  // icons load on first sight, the fades start
        world.world().elapsedMs += 3000;
        // The count starts after the first draw, which is allowed to read files. The hook lives
        // for one round only, so the next mode's first draw goes uncounted as well.
        mapTestLookups = 0;
        ScopedFileInfoHook counting(mapTestCountingHook);
        draw();
        EXPECT_EQ(mapTestLookups, 0) << std::hex << mode;
    }
}

}  // namespace
