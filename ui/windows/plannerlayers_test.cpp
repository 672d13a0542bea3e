/*
 * Builds the planner map's layers without opening a window and checks what they draw, hide, hit
 * and count. Tests about pixels give a CUILatLonCanvas a picture and a view box, draw into it and
 * read pixels back, while the others build through CUIPlannerLayers and inspect the members of the
 * resulting set. What the planner would ask of its surroundings, such as the clock, the flight
 * plan or the weather observations, comes from lambdas put into planner.hooks. The overlay
 * settings live outside the planner object, so tests that change them hold a
 * ScopedPlannerOverlaySettings.
 */
#include "ui/windows/plannerlayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numbers>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "core/navdb/displaycache.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/weather/observation.h"
#include "platform/testing/temp_folder.h"
#include "ui/toolkit/testing/bmp_files.h"
#include "ui/windows/planningmap.h"
#include "ui/windows/testing/planner_settings.h"

namespace {

// Compares without tolerance, so expected colours have to be written with the truncation already
// applied. In the braces used below the order is alpha, red, green, blue.
bool sameColour(const SUIColor& a, const SUIColor& b) {
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Takes arc-seconds, latitude first: 3600 is one degree, 324000 the north pole, 1296000 the full
// circle of longitude.
SPosition at(double latitude, double longitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

// Symbol files written in a folder of the test's own.
class PlannerFilesTest : public ::testing::Test {
protected:
    // The order of these members matters: current is initialised from dir.path(), so dir must be
    // declared before it. Destruction runs backwards, so current is gone before the folder object
    // is.
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    ScopedPlannerOverlaySettings overlays_;
};

// Truncation happens at each call and so adds up. 32767 * 1.5 = 49150.5 becomes 0xBFFE, whereas
// scaling 0xFFFF by 0.75 in one go would give 49151.25 and thus 0xBFFF. The grid's emphasised
// colour depends on this two-step result.
TEST(PlannerColours, ScalingTruncatesEveryChannel) {
    EXPECT_TRUE(sameColour(scaleColour(kColourWhite, 0.5f), {0, 0x7FFF, 0x7FFF, 0x7FFF}));
    EXPECT_TRUE(sameColour(scaleColour(scaleColour(kColourWhite, 0.5f), 1.5f), {0, 0xBFFE, 0xBFFE, 0xBFFE}));
    EXPECT_TRUE(sameColour(scaleColour(kColourGreen, 0.25f), {0, 0, 0x3FFF, 0}));
}

// Runs the same box through a shown and a hidden layer, because visible has to govern painting and
// hit testing alike. A layer that was hidden but still hit would answer clicks on something the
// user can't see.
TEST(PlannerLayerSets, AHiddenLayerIsNeitherDrawnNorHit) {
    for (bool shown : {false, true}) {
        CUILatLonCanvas canvas(nullptr);
        canvas.resizeImage(1296, 648);
        // Equal longitudes on both sides stand for the full circle, not for an empty view. 1296000
        // arc-seconds over 1296 columns and 648000 over 648 rows make 1,000 arc-seconds a pixel
        // both ways.
        canvas.setViewBox(at(324000, 0), at(-324000, 0));
        GUISet layer(true);
        auto* box = new CUILatLonBox(at(36000, 36000), at(0, 72000));
        box->fill = box->outline = kColourWhite;
        layer.add(box);
        layer.visible = shown;
        layer.draw(canvas);
        std::int32_t x, y;
        // The middle of the box, at column 54 and row (324000 - 18000) / 1000 = 306, well away
        // from its outline so that rounding at the edges can't decide the result.
        canvas.positionToPixel(at(18000, 54000), x, y);
        EXPECT_EQ(canvas.pixelAt(x, y) != 0, shown);
        EXPECT_EQ(layer.hitTest(canvas, x, y), shown ? 2 : 0);
    }
}

// The picture is three pixels wide: one in the key colour 0xFF00FF, then two white. Centred on x
// it covers x - 1 to x + 1, so the key pixel leaves x - 1 black and x + 2 lies outside. An
// uncentred picture would fail at one of these columns.
TEST_F(PlannerFilesTest, ASymbolIsCentredLeavesItsKeyColourOutAndRepeatsAtEveryPoint) {
    // A missing file yields a null symbol rather than an error, so code that uses the result has
    // to be ready for null.
    EXPECT_EQ(makeSymbol("no such symbol.bmp"), nullptr);
    bmpfiles::writeFile("symbol.bmp", bmpfiles::bmp24({{0xFF00FF, 0xFFFFFF, 0xFFFFFF}}));
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(1296, 648);
    canvas.setViewBox(at(324000, 0), at(-324000, 0));
    CUILatLonRepeater repeater;
    repeater.setPrototype(makeSymbol("symbol.bmp"), true);
    ASSERT_NE(repeater.getPrototype(), nullptr);
    // One prototype serves both points, which land on columns 100 and 200 of the equator's row.
    repeater.addPoint(at(0, 100000));
    repeater.addPoint(at(0, 200000));
    repeater.draw(canvas);
    for (double longitude : {100000.0, 200000.0}) {
        std::int32_t x, y;
        canvas.positionToPixel(at(0, longitude), x, y);
        EXPECT_EQ(canvas.pixelAt(x - 1, y), 0) << "key colour at " << longitude;
        // 0x7FFF is white in the canvas's 16-bit pixels, with five bits for each of the three
        // channels.
        EXPECT_EQ(canvas.pixelAt(x, y), 0x7FFF) << "white at " << longitude;
        EXPECT_EQ(canvas.pixelAt(x + 1, y), 0x7FFF) << "white at " << longitude;
        EXPECT_EQ(canvas.pixelAt(x + 2, y), 0) << "centred on its point " << longitude;
        EXPECT_EQ(repeater.hitTest(canvas, x, y), 2);
        // hitTest has a side effect here: it moves the repeater's own position1 to the point that
        // was hit, which is how a caller learns which of the many points it was.
        EXPECT_EQ(repeater.position1.longitude.value, longitude) << "the repeater holds the point hit";
    }
    // Far from both points, so a repeater must not report a hit merely because it has points.
    EXPECT_EQ(repeater.hitTest(canvas, 5, 5), 0);
}

// The picture is written under a relative path, which works because the fixture has made its own
// folder the current one.
TEST_F(PlannerFilesTest, TheUsersAircraftIsShownWhereItIs) {
    std::filesystem::create_directories("UI/FlightPlanner");
    bmpfiles::writeFile("UI/FlightPlanner/icon_userscraft2.bmp", bmpfiles::bmp24({{0xFFFFFF}}));
    for (bool vehicle : {false, true}) {
        CUIPlannerLayers planner;
        // The hook fills in a position even when it returns false. The empty layer in that case
        // proves that the return value decides, not whether a position was written.
        planner.hooks.userVehiclePosition = [vehicle](SPosition& out) {
            out = at(1800, 900);
            return vehicle;
        };
        planner.buildVehicleLayer();
        GUISet& layer = planner.layers[kLayerVehicle];
        ASSERT_EQ(layer.memberCount(), vehicle ? 1u : 0u);
        if (!vehicle) continue;
        // The cast checks the kind of member as well: a null here means the layer holds something
        // other than a symbol.
        auto* symbol = dynamic_cast<CUILatLonSymbol*>(layer.memberAt(0));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->isPoint, 1);
        EXPECT_DOUBLE_EQ(symbol->position1.latitude, 1800.0);
        EXPECT_DOUBLE_EQ(symbol->position1.longitude.value, 900.0);
    }
}

// The background and the map image share one choice, the world mode, so switching one on or off
// also sets the other. Both places that hold the state, the layers' visible flags and
// overlayState, have to agree after the call.
TEST(PlannerOverlays, BackgroundAndMapImageAreAlwaysOpposite) {
    struct SCase {
        bool mapCurrent;
        const char* tag;
        bool on;
        bool background;
    };
    const SCase cases[] = {
        {true, "back", true, true},   {true, "back", false, false}, {true, "omap", true, false},
        {true, "omap", false, true},  {false, "omap", true, true},  {false, "back", false, true},
    };
    for (const SCase& c : cases) {
        // overlayState is shared by successive planners, so each case takes its own guard, and
        // takes it before the planner is constructed.
        ScopedPlannerOverlaySettings scoped;
        CUIPlannerLayers planner;
        std::vector<std::pair<std::string, bool>> checks;
        // Stands in for the maps object and returns the world mode that results, which may differ
        // from the one asked for. Without a current map it answers true whatever is asked: for
        // omap switched on with no map, the planner asks to leave world mode, gets true back and
        // must keep the background.
        planner.hooks.setWorldMode = [&c](bool on) { return on || !c.mapCurrent; };
        planner.hooks.checkOverlay = [&checks](const char* tag, bool on) { checks.emplace_back(tag, on); };
        EXPECT_TRUE(planner.setOverlayByTag(c.tag, c.on));
        EXPECT_EQ(planner.layers[kLayerBackground].visible, c.background) << c.tag << c.on << c.mapCurrent;
        EXPECT_EQ(planner.layers[kLayerMapImage].visible, !c.background) << c.tag << c.on << c.mapCurrent;
        EXPECT_EQ(overlayState[kLayerBackground], c.background ? 1 : 0);
        EXPECT_EQ(overlayState[kLayerMapImage], c.background ? 0 : 1);
        // One switch reports one overlay to the check hook, the one named by the tag, although two
        // layers change.
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].first, c.tag);
    }
    ScopedPlannerOverlaySettings scoped;
    CUIPlannerLayers planner;
    // An unknown tag is refused by the return value. The known tag grid flips a layer that starts
    // out visible and must also schedule a redraw with the full countdown, or the picture would
    // keep showing the old state.
    EXPECT_FALSE(planner.toggleOverlay("nope"));
    EXPECT_TRUE(planner.toggleOverlay("grid"));
    EXPECT_FALSE(planner.layers[kLayerGrid].visible);
    EXPECT_EQ(planner.redrawPending, 1);
    EXPECT_EQ(planner.redrawCountdown, CUIPlannerLayers::kFullRedrawTicks);
}

// One airport setting governs two symbols twelve apart: switching entry 3 off hides 3 and 15. The
// military switch hides the whole upper dozen, 12 to 23, whatever the single entries say. Navaid
// settings map one to one onto their four symbols.
TEST(PlannerOverlays, SymbolClassesFollowTheirSettings) {
    struct SCase {
        int airportEntryOff;  // -1: none
        bool military;
        int navaidOff;
        std::vector<int> airportsHidden;
    };
    const SCase cases[] = {
        {-1, true, -1, {24}},
        {3, true, 2, {3, 15, 24}},
        {-1, false, 0, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
    };
    for (const SCase& c : cases) {
        ScopedPlannerOverlaySettings scoped;
        airportOverlaysMilitary = c.military;
        if (c.airportEntryOff >= 0) airportOverlays[c.airportEntryOff] = 0;
        // The navaid table holds pointers to the settings, unlike the airport table, which holds
        // the values themselves.
        if (c.navaidOff >= 0) *navaidOverlays[c.navaidOff] = 0;
        CUIPlannerLayers planner;
        // Hidden by hand beforehand and expected in every list of hidden symbols, which shows that
        // applyAirportOverlays leaves this one as it found it.
        planner.airportSymbols[24].visible = false;  // no class of its own
        planner.applyAirportOverlays();
        planner.applyNavaidOverlays();
        std::vector<int> hidden;
        for (int i = 0; i < 25; ++i)
            if (!planner.airportSymbols[i].visible) hidden.push_back(i);
        EXPECT_EQ(hidden, c.airportsHidden) << c.airportEntryOff << c.military;
        // With navaidOff at -1 no index matches, so all four have to stay visible.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(planner.navaidSymbols[i].visible, i != c.navaidOff) << i;
    }
}

// Drives the countdown with a clock of its own, so the test needs no waiting. The time that has
// passed between two readings is taken off the countdown, and the repaint falls due when nothing
// is left.
TEST(PlannerRedraw, ARequestRepaintsOnceItsCountdownHasRunOut) {
    std::uint32_t clock = 1000;
    CUIPlannerLayers planner;
    planner.hooks.readTicks = [&clock] { return clock; };
    planner.requestRedraw(true);
    EXPECT_EQ(planner.redrawCountdown, 0x90000);
    clock += 0x40000;
    // Only the kind of redraw changes here, from full to partial; the time left isn't set back. If
    // each request restarted the countdown, a steady stream of requests could put off the repaint
    // for good.
    planner.requestRedraw(false);  // a running countdown goes on
    EXPECT_EQ(planner.fullRedraw, 0);
    planner.runRedrawCountdown();
    // 0x90000 - 0x40000 leaves 0x50000, so the time before the second request has counted as well.
    EXPECT_EQ(planner.redrawCountdown, 0x50000);
    EXPECT_EQ(planner.redrawPending, 1);
    clock += 0x50000;
    planner.runRedrawCountdown();
    EXPECT_EQ(planner.redrawPending, 0);
    EXPECT_EQ(planner.redrawCountdown, 0);
    // The stored tick goes back to 0 together with the countdown, so the next request doesn't
    // count from an old reading.
    EXPECT_EQ(planner.redrawLastTick, 0u);
}

// Plays the same rule through a real CUIPlannerMaps instead of a hook. Asking for the map image
// has an effect once currentMap is set; until then the planner stays in world mode with the
// background shown.
TEST(PlannerOverlays, TheMapImageStaysOffWithoutACurrentMap) {
    ScopedPlannerOverlaySettings scoped;
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(400, 200);
    canvas.setViewBox(at(324000, 0), at(-324000, 0));
    CUIPlannerLayers planner(&canvas);
    // The maps object works on two layers that belong to the planner, so the planner is declared
    // first and outlives it. attachMaps then gives the planner the way back, which setOverlayByTag
    // needs to change the world mode.
    CUIPlannerMaps maps(canvas, planner.layers[kLayerMapBox], planner.layers[kLayerMapImage]);
    planner.attachMaps(maps);
    maps.worldMode = 1;

    planner.setOverlayByTag("omap", true);
    EXPECT_FALSE(planner.layers[kLayerMapImage].visible);
    EXPECT_TRUE(planner.layers[kLayerBackground].visible);

    SPlanningMap valley;
    // From 48 to 45 degrees north and from 5 to 10 degrees east.
    valley.northWest = at(172800, 18000);
    valley.southEast = at(162000, 36000);
    maps.currentMap = &valley;
    planner.setOverlayByTag("omap", true);
    EXPECT_TRUE(planner.layers[kLayerMapImage].visible);
    EXPECT_FALSE(planner.layers[kLayerBackground].visible);
    EXPECT_EQ(maps.worldMode, 0);
    planner.setOverlayByTag("back", true);
    EXPECT_FALSE(planner.layers[kLayerMapImage].visible);
    EXPECT_EQ(overlayState[kLayerBackground], 1);
    EXPECT_EQ(overlayState[kLayerMapImage], 0);
    // valley is declared after maps and is therefore destroyed first. Clearing the pointer keeps
    // maps from holding the address of a dead object while it is destroyed itself.
    maps.currentMap = nullptr;
}

// The limits are exclusive: 0 degrees already has a brighter blue than -20. There is no upper end
// either, as 40 and 45 must still get the red that 39 has, instead of running past the last band.
TEST(PlannerWeather, TemperatureBandsTakeTheFirstGreaterLimit) {
    struct SCase {
        std::int32_t celsius;
        SUIColor colour;
    };
    const SCase cases[] = {
        {-20, {0x7FFF, 0, 0, 0xBFFF}},       {0, {0x7FFF, 0, 0, 0xFFFF}},
        {10, {0x7FFF, 0, 0xBFFF, 0xBFFF}},   {39, {0x7FFF, 0xFFFF, 0, 0}},
        {40, {0x7FFF, 0xFFFF, 0, 0}},        {45, {0x7FFF, 0xFFFF, 0, 0}},
    };
    for (const SCase& c : cases) EXPECT_TRUE(sameColour(temperatureBandColour(c.celsius), c.colour)) << c.celsius;
}

// The observations are locals and the hook hands out their addresses, so they are declared before
// the planner that reads them.
TEST(PlannerWeather, TurningTheTemperatureOverlayOnBuildsItFromTheObservations) {
    CWeatherObservation cold, hot;
    cold.status.temperature = 10;
    cold.position = at(36000.0, 7200.0);
    hot.status.temperature = 45;
    hot.position = at(-3600.0, 72000.0);
    ScopedPlannerOverlaySettings scoped;
    CUIPlannerLayers planner;
    planner.hooks.observations = [&] { return std::vector<CWeatherObservation*>{&cold, &hot}; };
    planner.layers[kLayerTemperature].visible = false;
    // Refreshing a hidden layer does nothing. This saves work while the weather changes, and it is
    // why switching the overlay on has to build the layer.
    planner.refreshTemperatureLayer();
    EXPECT_EQ(planner.layers[kLayerTemperature].memberCount(), 0u) << "hidden: not built";
    // The second round finds the members of the first still to be dealt with: the count has to be
    // 2 again, not 4, so a rebuild must empty the layer before it adds.
    for (int round = 0; round < 2; ++round) {
        planner.setOverlayByTag("temp", true);
        GUISet& layer = planner.layers[kLayerTemperature];
        ASSERT_EQ(layer.memberCount(), 2u);
        auto* first = dynamic_cast<CUILatLonEllipse*>(layer.memberAt(0));
        auto* second = dynamic_cast<CUILatLonEllipse*>(layer.memberAt(1));
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(sameColour(first->fill, {0x7FFF, 0, 0xBFFF, 0xBFFF}));
        EXPECT_TRUE(sameColour(second->fill, {0x7FFF, 0xFFFF, 0, 0}));
        // Each ellipse reaches one degree, 3600, from its observation in all directions. position1
        // is the north-west corner, 36000 + 3600 by 7200 - 3600, and position2 the south-east one.
        EXPECT_DOUBLE_EQ(first->position1.latitude, 39600.0);
        EXPECT_DOUBLE_EQ(first->position1.longitude.value, 3600.0);
        EXPECT_DOUBLE_EQ(first->position2.latitude, 32400.0);
        EXPECT_DOUBLE_EQ(first->position2.longitude.value, 10800.0);
        planner.setOverlayByTag("temp", false);
        EXPECT_EQ(overlayState[kLayerTemperature], 0);
    }
}

// The result is the heading less 90 degrees, in radians and brought back into the circle: heading
// 0 must give 270 degrees, not -90. The tolerance allows for a result in single precision.
TEST(PlannerWeather, WindFlagsPointAQuarterTurnLeftOfTheWind) {
    const double kDegree = std::numbers::pi / 180.0;
    const std::pair<int, double> cases[] = {{0, 270.0}, {90, 0.0}, {180, 90.0}, {359, 269.0}};
    for (const auto& [heading, degrees] : cases)
        EXPECT_NEAR(windFlagDirection(heading), degrees * kDegree, 1e-6) << heading;
}

// Repeaters 0 to 3 belong to kind 0x2000 and 4 to 7 to kind 0x4000. Within a group the highest set
// bit of the intensity chooses: 0x3 counts as 2 and gives 1, 0xF counts as 8 and gives 4 + 3 = 7.
// No intensity or no kind gives -1, for which nothing is to be drawn.
TEST(PlannerWeather, PrecipitationAndCloudPickTheirRepeater) {
    struct SCase {
        std::int32_t kind;
        std::int32_t intensity;
        int repeater;
    };
    const SCase cases[] = {
        {0x2000, 0x1, 0}, {0x2000, 0x3, 1}, {0x2000, 0x8, 3}, {0x4000, 0x2, 5},
        {0x4000, 0xF, 7}, {0x2000, 0x0, -1}, {0, 0x4, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(precipitationRepeaterIndex(c.kind, c.intensity), c.repeater) << c.kind << " " << c.intensity;
    // Covers 2 to 5 map to 0 to 3. The values just outside, 1 and 6, must give -1, since an index
    // taken from them would miss the repeaters.
    const int clouds[][2] = {{1, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, -1}};
    for (const auto& c : clouds) EXPECT_EQ(cloudRepeaterIndex(c[0]), c[1]) << c[0];
}

// In degrees the expected spacings are 20, 2, 2, a half and 5. Views of 6 and 7 degrees share a
// spacing because values between two steps are cut, and a view just half a degree high still gets
// the smallest step of 1800.
TEST(PlannerGrid, SpacingIsCutToWholeStepsAndLimited) {
    struct SCase {
        double degreesHigh;
        std::int32_t spacing;
    };
    // 100 pixels high, the same scale both ways.
    const SCase cases[] = {{90, 72000}, {6, 7200}, {7, 7200}, {0.5, 1800}, {20, 18000}};
    for (const SCase& c : cases) {
        // Arc-seconds a pixel: 90 degrees over 100 pixels make 3240.
        const double perPixel = c.degreesHigh * 3600.0 / 100.0;
        EXPECT_EQ(gridSpacing(100, perPixel, perPixel), c.spacing) << c.degreesHigh;
    }
}

// The order of the members is the drawing order, so the equator and the prime meridian come last
// to lie on top of the plain lines.
TEST(PlannerGrid, TheLayerHasMeridiansParallelsAndTheEmphasisedLinesLast) {
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(200, 100);
    canvas.width = 200;
    canvas.height = 100;
    canvas.setViewBox(at(324000, 0), at(0, 648000));  // 90 degrees high: steps of 20 degrees
    CUIPlannerLayers planner(&canvas);
    planner.buildGridLayer();
    GUISet& grid = planner.layers[kLayerGrid];
    // The grid covers the whole world although the view shows a part of it. Steps of 20 degrees
    // give 360 / 20 + 1 = 19 meridians, with both 0 and 360 counted, and 180 / 20 + 1 = 10
    // parallels. Members 0 to 18 are meridians, 19 to 28 parallels, then come the two emphasised
    // lines.
    ASSERT_EQ(grid.memberCount(), 19u + 10u + 2u);
    auto* second = dynamic_cast<CUILatLonLine*>(grid.memberAt(1));
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->position1.longitude.value, 72000.0);
    EXPECT_TRUE(sameColour(second->colour, {0, 0x7FFF, 0x7FFF, 0x7FFF}));
    auto* equator = dynamic_cast<CUILatLonLine*>(grid.memberAt(29));
    auto* meridian = dynamic_cast<CUILatLonLine*>(grid.memberAt(30));
    ASSERT_TRUE(equator && meridian);
    EXPECT_DOUBLE_EQ(equator->position1.latitude, 0.0);
    // The far end has to keep the value 1296000. Wrapped to 0 it would equal the near end, and the
    // line would have no length.
    EXPECT_DOUBLE_EQ(equator->position2.longitude.value, 1296000.0);
    EXPECT_DOUBLE_EQ(meridian->position1.latitude, 324000.0);
    EXPECT_TRUE(sameColour(meridian->colour, {0, 0xBFFE, 0xBFFE, 0xBFFE}));
}

TEST(PlannerGrid, TheWorldViewsGridIsUprightMeridiansAndLevelParallels) {
    // The planner's world view: 1,000 arc-seconds a pixel, its west edge at 180 degrees.
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(1296, 648);
    canvas.width = 640;
    canvas.height = 400;
    canvas.setViewBox(at(324000, 648000), at(-324000, 648000));
    CUIPlannerLayers planner(&canvas);
    planner.buildGridLayer();
    planner.layers[kLayerGrid].draw(canvas);
    // Steps of 20 degrees, 72 pixels: the lines land on every 72nd column and row and on the
    // equator's row, nowhere else. The 180 degree meridian falls on the picture's east edge and
    // is clipped onto its last column; column 0 is left out. A line leaves out its end point.
    const auto onGrid = [](std::int32_t x, std::int32_t y) { return x % 72 == 0 || x == 1295 || y % 72 == 0 || y == 324; };
    int stray = 0;
    for (std::int32_t y = 0; y < 648; ++y)
        for (std::int32_t x = 1; x < 1296; ++x) stray += !onGrid(x, y) && canvas.pixelAt(x, y) != 0;
    // Counting stray pixels over the whole picture catches a line that slants or jumps across the
    // map, which samples on the lines themselves would miss.
    EXPECT_EQ(stray, 0) << "no line leaves its meridian or parallel";
    // The last step is 71 instead of 72, so the loop goes from column 1224 to 1295, where the
    // clipped meridian lies, and then ends.
    for (std::int32_t x = 72; x < 1296; x += x == 1224 ? 71 : 72) {
        int lit = 0;
        for (std::int32_t y = 0; y < 648; ++y) lit += canvas.pixelAt(x, y) != 0;
        EXPECT_GE(lit, 647) << "the meridian at column " << x << " whole";
    }
    // Row 324 is the equator. It needs its own entry because parallels counted from the pole in
    // steps of 72 rows pass it by, at 288 and 360.
    for (std::int32_t y : {72, 144, 216, 288, 324, 360, 432, 504, 576}) {
        int lit = 0;
        for (std::int32_t x = 1; x < 1296; ++x) lit += canvas.pixelAt(x, y) != 0;
        // The loop looks at 1295 columns, and one may be dark for the end point that a line leaves
        // out.
        EXPECT_GE(lit, 1294) << "the parallel at row " << y << " whole";
    }
    std::int32_t x = 0, y = 0;
    canvas.positionToPixel(at(0, 0), x, y);
    // Row 100 and column 100 lie on no other grid line, so each pixel shows its emphasised line
    // alone. 0x5EF7 is 23 in each five-bit channel, which is 0xBFFE cut to its top five bits; a
    // plain line's 0x7FFF would give 15.
    EXPECT_EQ(canvas.pixelAt(x, 100), 0x5EF7) << "the prime meridian emphasised";
    EXPECT_EQ(canvas.pixelAt(100, y), 0x5EF7) << "the equator emphasised";
}

// A leg gets a direction when one way round is shorter than the other. From 1292400 to 3600 it is
// 7200 eastward across longitude 0, though the numbers fall. At exactly 648000 neither way is
// shorter, and both flags have to be false.
TEST(PlannerRoute, LegsRunTheShortWayRound) {
    struct SCase {
        double from;
        double to;
        bool eastward;
        bool westward;
    };
    const SCase cases[] = {
        {644400, 651600, true, false},    // 179 E to 179 W across 180
        {651600, 644400, false, true},
        {1292400, 3600, true, false},     // across longitude 0
        {0, 648000, false, false},        // exactly half the world
        {324000, 972000, false, false},
    };
    for (const SCase& c : cases) {
        // Both start as true, so the cases without a direction show that legDirection clears the
        // flags and doesn't just leave them alone.
        bool east = true, west = true;
        legDirection(c.from, c.to, east, west);
        EXPECT_EQ(east, c.eastward) << c.from << " " << c.to;
        EXPECT_EQ(west, c.westward) << c.from << " " << c.to;
    }
}

// The ends fall near columns 1292 and 3, so the leg has to be drawn in two pieces, one up to the
// right edge and one from the left edge on. Joining the two columns directly would run a line
// through the middle of the map.
TEST(PlannerRoute, ALegAcrossTheMapEdgeIsDrawnThereNotAcrossTheMap) {
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(1296, 648);  // 1,000 arc-seconds a pixel, west edge at longitude 0
    canvas.setViewBox(at(324000, 0), at(-324000, 0));
    CUILatLonRouteLine leg(at(0, 1292400), at(0, 3600));
    leg.colour = kColourRed;
    // The drawing relies on these flags, so they have to be set from the leg's own ends before
    // draw is called.
    legDirection(leg.position1.longitude, leg.position2.longitude, leg.eastward, leg.westward);
    ASSERT_TRUE(leg.eastward);
    leg.draw(canvas);
    std::int32_t x, y;
    // Gives the equator's row, along which the whole leg runs.
    canvas.positionToPixel(at(0, 0), x, y);
    EXPECT_NE(canvas.pixelAt(1294, y), 0) << "east of the first end";
    EXPECT_NE(canvas.pixelAt(1, y), 0) << "again past the edge";
    EXPECT_EQ(canvas.pixelAt(648, y), 0) << "not the long way";
}

// Four waypoints make three legs. With index 3 current and a user vehicle present, the first leg
// is green and the other two are red; without a vehicle there is no progress to show and the three
// stay red.
TEST(PlannerRoute, LegsBeforeTheCurrentWaypointAreGreen) {
    CFlightPlan plan;
    for (int i = 0; i < 4; ++i) plan.waypoints.append(new CFPUserWaypoint(at(3600.0 * i, 3600.0 * i)));
    plan.setCurrentIndex(3);
    struct SCase {
        bool vehicle;
        std::vector<bool> green;
    };
    const SCase cases[] = {{true, {true, false, false}}, {false, {false, false, false}}};
    for (const SCase& c : cases) {
        CUIPlannerLayers planner;
        planner.hooks.flightPlan = [&plan] { return &plan; };
        planner.hooks.hasUserVehicle = [&c] { return c.vehicle; };
        planner.buildRouteLayer();
        std::vector<bool> green;
        GUISet& route = planner.layers[kLayerRoute];
        // The layer may hold members other than legs, so the cast picks the legs out and the
        // colours are compared in leg order.
        for (std::size_t i = 0; i < route.memberCount(); ++i)
            if (auto* leg = dynamic_cast<CUILatLonRouteLine*>(route.memberAt(i))) {
                EXPECT_EQ(leg->lineWidth, 2);
                green.push_back(sameColour(leg->colour, kColourGreen));
                if (!green.back()) {
                    EXPECT_TRUE(sameColour(leg->colour, kColourRed));
                }
            }
        EXPECT_EQ(green, c.green) << c.vehicle;
    }
}

// The body's colour goes by rank: highlight before departure, departure before arrival, and dark
// blue when no key matches. An end is marked when both the runway key and the end's name match, so
// the arrival end 27 stays unmarked where the arrival key is empty.
TEST(PlannerRunways, ColourAndEndMarksFollowTheRunwayKeys) {
    struct SCase {
        const char* departureKey;
        const char* arrivalKey;
        const char* highlight;
        SUIColor colour;
        bool mark1;
        bool mark2;
    };
    const SCase cases[] = {
        {"R1", "R1", "", kColourCyan, false, true},  // arrival end over departure end
        {"R1", "", "", kColourCyan, true, false},
        {"", "R1", "", kColourYellow, false, true},
        {"R1", "R1", "R1", kColourGreen, false, true},
        {"", "", "", {0, 0, 0, 0x7FFF}, false, false},
    };
    for (const SCase& c : cases) {
        CFPAirportWaypoint airport("A1", c.departureKey, "09", c.arrivalKey, "27");
        SRunwayShape runway;
        runway.key = "R1";
        runway.end1 = "09";
        runway.end2 = "27";
        runway.position1 = at(0.0, 0.0);
        runway.position2 = at(0.0, 36.0);
        runway.widthFeet = 200;
        CUIGOSet set(true);
        SUILatLon box;
        addRunwayShapes(airport, {runway}, set, box, StringSB(c.highlight));
        // A runway adds three polygons whether or not an end is marked: the body, then the two end
        // marks. drawEdges tells whether a mark shows, so the positions in the set stay fixed.
        ASSERT_EQ(set.memberCount(), 3u);
        auto* body = dynamic_cast<CUILatLonPolygon*>(set.memberAt(0));
        auto* end1 = dynamic_cast<CUILatLonPolygon*>(set.memberAt(1));
        auto* end2 = dynamic_cast<CUILatLonPolygon*>(set.memberAt(2));
        ASSERT_TRUE(body && end1 && end2);
        EXPECT_TRUE(sameColour(body->edgeColour, c.colour)) << c.departureKey << c.arrivalKey << c.highlight;
        EXPECT_EQ(end1->drawEdges, c.mark1) << c.departureKey << c.arrivalKey;
        EXPECT_EQ(end2->drawEdges, c.mark2) << c.departureKey << c.arrivalKey;
        // An east-west runway 200 ft wide: the corners lie half its width north and south.
        const double half = 100.0 * kRunwayArcSecondsPerFoot;
        ASSERT_EQ(body->count(), 4);
        // Corner 1 lies north and corner 3 south of the centre line, each by 100 feet turned into
        // arc-seconds.
        EXPECT_NEAR(body->positions.at(1)->latitude, half, 1e-9);
        EXPECT_NEAR(body->positions.at(3)->latitude, -half, 1e-9);
        // The box is filled in by the same call and spans the runway's two ends, so a caller can
        // frame the view with it.
        EXPECT_DOUBLE_EQ(box.position1.longitude.value, 0.0);
        EXPECT_DOUBLE_EQ(box.position2.longitude.value, 36.0);
    }
}

class PlannerSymbolsTest : public NavDBTest {
public:
    // The caches below are opened under the folder system, so it has to exist before a test body
    // runs.
    PlannerSymbolsTest() { std::filesystem::create_directories(dir / "system"); }
    ScopedPlannerOverlaySettings overlays_;
};

// Checks two limits that work separately: how many points one repeater takes, and how many records
// one turn adds.
TEST_F(PlannerSymbolsTest, ARepeaterStopsAtItsLimitAndRecordsComeInTurns) {
    writeDb(airportSchema(), {airport("A00000")}, 77);
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", "system\\airports.dat");
    // Loads the file step by step until the cache lets go of its database, the sign that loading
    // is finished. The upper bound makes a cache that doesn't finish fail at the next assertion
    // instead of hanging the test.
    for (int i = 0; i < 100000 && cache.database; ++i) cache.idleStep();
    ASSERT_EQ(cache.database, nullptr);
    DisplayAirportData record;
    // Class 0 past its limit, then one of class 1.
    for (std::uint32_t i = 1; i <= CUIPlannerLayers::kMaxRepeaterPoints + 1; ++i) {
        record.position = at(i % 3600, i % 7200);
        cache.append(record);
    }
    record.iconCategory = 1;
    cache.append(record);
    const std::uint32_t total = cache.count();
    // One record from the file, the limit plus one of class 0, and one of class 1.
    ASSERT_EQ(total, CUIPlannerLayers::kMaxRepeaterPoints + 3);

    CUIPlannerLayers planner;
    planner.airportCache = &cache;
    // The first build adds no points and just marks the records as pending; addNewAirports then
    // brings them in turn by turn, which keeps a large database from blocking the window.
    planner.buildAirportLayer();
    EXPECT_EQ(planner.airportsShown, 0u);
    EXPECT_EQ(planner.airportsPending, 1);
    EXPECT_EQ(planner.addNewAirports(), 1000u) << "a turn adds 1,000 records";
    while (planner.airportsPending) planner.addNewAirports();
    // airportsShown counts the records dealt with, including those a full repeater turned away. If
    // it counted points, it would stay below the total and the turns would not come to an end.
    EXPECT_EQ(planner.airportsShown, total);
    EXPECT_EQ(planner.airportSymbols[0].count(), static_cast<int>(CUIPlannerLayers::kMaxRepeaterPoints));
    EXPECT_EQ(planner.airportSymbols[1].count(), 1);

    // A rebuild puts back what was shown.
    planner.buildAirportLayer();
    // A rebuild restores in one go what was shown before, with no further turns needed, and the
    // repeater's limit holds there too.
    EXPECT_EQ(planner.airportsShown, total);
    EXPECT_EQ(planner.airportSymbols[0].count(), static_cast<int>(CUIPlannerLayers::kMaxRepeaterPoints));
    planner.clearAirportLayer();
    EXPECT_EQ(planner.airportsShown, 0u);
    EXPECT_EQ(planner.airportSymbols[0].count(), 0);
}

// New symbols are painted into the present picture at once, and a repaint is scheduled to follow.
// With no full redraw waiting the countdown is 0x48000, half the full one; a full redraw already
// asked for must survive and keeps its 0x90000.
TEST_F(PlannerSymbolsTest, NewRecordsAreDrawnStraightIntoTheShownMapAndRepaintedSoon) {
    writeDb(airportSchema(), {airport("A00000", "", 3600, 7200), airport("A00001", "", -3600, 72000)}, 78);
    bmpfiles::writeFile("symbol.bmp", bmpfiles::bmp24({{0xFFFFFF}}));
    struct SCase {
        bool fullPending;
        std::int32_t countdown;
    };
    for (const SCase c : {SCase{false, 0x48000}, SCase{true, 0x90000}}) {
        SDisplayCache cache(EDisplayCacheKind::kAirport);
        cache.open("airport", "system\\airports.dat");
        for (int i = 0; i < 100000 && cache.database; ++i) cache.idleStep();
        CUILatLonCanvas canvas(nullptr);
        canvas.resizeImage(1296, 648);
        canvas.setViewBox(at(324000, 0), at(-324000, 0));
        CUIPlannerLayers planner(&canvas);
        planner.airportCache = &cache;
        planner.buildAirportLayer();
        // Set after the build and before any record is added, so that the direct drawing has a
        // picture to paint: one white pixel for an airport.
        planner.airportSymbols[0].setPrototype(makeSymbol("symbol.bmp"), true);
        // A countdown that is already running isn't restarted, so it is cleared here to make the
        // values checked below come from addNewAirports alone.
        planner.redrawPending = 0;
        planner.redrawCountdown = 0;
        planner.fullRedraw = c.fullPending;
        EXPECT_EQ(planner.addNewAirports(), 2u);
        EXPECT_EQ(planner.airportsPending, 0) << "the cache is complete";
        EXPECT_EQ(planner.redrawPending, 1);
        EXPECT_EQ(planner.fullRedraw, c.fullPending ? 1 : 0);
        EXPECT_EQ(planner.redrawCountdown, c.countdown);
        std::int32_t x, y;
        // The first airport, one degree north and two east, falls on about column 7 and row 320.
        canvas.positionToPixel(at(3600, 7200), x, y);
        EXPECT_NE(canvas.pixelAt(x, y), 0) << "drawn without a repaint";
    }
}

// Reads runways from a database and checks the selection, the colours and the frame. Of four
// records, one belongs to another airport and one has both ends at 0, 0; a runway at that spot
// would stretch the frame down to longitude 0.
TEST_F(PlannerSymbolsTest, ARunwayDiagramDrawsTheAirportsRunwaysAndFramesThem) {
    const SDBSchema& schema = runwaySchema();
    // Width and end names are the same for all records, so the keys and the positions of the ends
    // alone make the difference.
    auto runway = [&schema](const char* key, const char* airportKey, double lat1, double lon1, double lat2,
                            double lon2) {
        DBRecord r = newRecord(schema);
        setRecordText(schema, r, "rkey", key);
        setRecordText(schema, r, "rapt", airportKey);
        setRecordInt(schema, r, "rwid", 150);
        setRecordText(schema, r, "beid", "09");
        setRecordText(schema, r, "reid", "27");
        setRecordDouble(schema, r, "blat", lat1);
        setRecordDouble(schema, r, "blon", lon1);
        setRecordDouble(schema, r, "rlat", lat2);
        setRecordDouble(schema, r, "rlon", lon2);
        return r;
    };
    writeDb(schema, {runway("KAA1", "KAA", 3600, 7200, 3600, 10800), runway("KAA2", "KAA", 0, 7200, 7200, 7200),
                     runway("KAA3", "KAA", 0, 0, 0, 0), runway("KAB1", "KAB", 90000, 90000, 90100, 90100)});
    CFPAirportWaypoint airport("KAA", "KAA2", "27", "", "");
    CUIGOSet set(true);
    SUILatLon box;
    StringSB highlight("KAA1");
    buildRunwayDiagram(airport, set, box, highlight);
    ASSERT_EQ(set.memberCount(), 6u) << "two runways of three polygons; the one without ends and KAB's left out";
    std::vector<SUIColor> bodies;
    // Three polygons a runway, the body first, so steps of three visit the bodies.
    for (std::size_t i = 0; i < set.memberCount(); i += 3)
        bodies.push_back(dynamic_cast<CUILatLonPolygon*>(set.memberAt(i))->edgeColour);
    // Sorting by blue makes the check independent of the order in which the runways were read:
    // green has no blue and comes before cyan.
    std::sort(bodies.begin(), bodies.end(), [](const SUIColor& a, const SUIColor& b) { return a.blue < b.blue; });
    EXPECT_TRUE(sameColour(bodies[0], kColourGreen)) << "the highlighted runway";
    EXPECT_TRUE(sameColour(bodies[1], kColourCyan)) << "the departure runway";
    // The runways span latitudes 0 to 7200 and longitudes 7200 to 10800. The frame adds 360 on all
    // four sides, a twentieth of the larger extent, so the longitudes get the same margin as the
    // latitudes.
    EXPECT_DOUBLE_EQ(box.position1.latitude, 7560.0);
    EXPECT_DOUBLE_EQ(box.position1.longitude.value, 6840.0);
    EXPECT_DOUBLE_EQ(box.position2.latitude, -360.0);
    EXPECT_DOUBLE_EQ(box.position2.longitude.value, 11160.0);
}

}  // namespace
