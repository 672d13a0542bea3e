/*
 * Runs the map viewer against small charts written to a temporary folder and checks map choice,
 * scrolling, measuring, the notice and the pixels drawn. The fixture makes that folder current
 * first, since each viewer finds its charts under the relative path "maps/" and so has to be
 * constructed after they are written. Two georeferenced charts, one inside the other, serve most
 * tests; the last uses a tiny chart with no grid and a frame buffer in memory. Two plain tests
 * need no fixture because they call free functions.
 */
#include "ui/windows/mapviewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "engine/blit.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "ui/windows/testing/map_files.h"

namespace {

using maptesting::kDegreeChartTags;
using maptesting::kDegreeCorners;
using maptesting::mapText;

// A chart of half a degree inside the degree chart, 512 pixels each way.
const std::vector<maptesting::SGridPoint> kInnerCorners = {{"45 45'N", "121 45'W", 0, 0},
                                                           {"45 45'N", "121 15'W", 512, 0},
                                                           {"45 15'N", "121 45'W", 0, 512},
                                                           {"45 15'N", "121 15'W", 512, 512}};
// The area runs from the south-west corner to the north-east one. Half a degree over 512 pixels is
// the degree chart's scale, 1024 pixels a degree, so the two charts differ in the ground they
// cover and not in detail.
const char* const kInnerTags =
    "<name>\nInner\n<prfx>\ninner\n<tile>\n256\n<size>\n512\n512\n<plot>\n1\n"
    "<area>\n45 15'N\n121 45'W\n45 45'N\n121 15'W\n";

// Positions are in seconds of arc, with longitude counted eastward through the full circle of
// 1,296,000. 121.5 W becomes 1,296,000 - 437,400 = 858,600.
SPosition chartPlace(double latitudeDegrees, double westDegrees) {
    return makePosition(latitudeDegrees * 3600, 1296000 - westDegrees * 3600, 0);
}

// The shared settings and the frame step are the program's: every test puts them back.
class MapViewerTest : public ::testing::Test {
protected:
    // The folder has to change before the icon sets and maps are written, as their paths are
    // relative. The notice is switched off so that only its own test sees it drawn and counted
    // down.
    void SetUp() override {
        here_ = std::make_unique<ScopedCurrentFolder>(folder_.path());
        mapViewerSettings = SMapViewerSettings();
        mapViewerSettings.noticeShown = false;
        maptesting::writeIconSets(4, 6);
    }
    void TearDown() override {
        mapViewerSettings = savedSettings_;
        frameStep = savedStep_;
        here_.reset();
    }
    void writeMap(const char* name, const std::string& text) { maptesting::writeFile(std::string("maps/") + name, text); }

    // The folder is declared before the object that makes it current, so destruction in reverse
    // order leaves the folder before it is removed. The saved values are taken at construction,
    // before SetUp overwrites the settings.
    TempFolder folder_;
    std::unique_ptr<ScopedCurrentFolder> here_;
    SMapViewerSettings savedSettings_ = mapViewerSettings;
    std::int32_t savedStep_ = frameStep;
};

TEST(MapClick, TheNearerPlaceOpensWithAMileGivenToAirports) {
    const double nm = 6076.0;
    // Two limits meet here: a place must be nearer than 3 NM (18,228 ft), and an airport may be up
    // to one mile farther than the navaid and still win. With 2.5 and 2 NM the airport is half a
    // mile farther and opens; with 3.2 and 3.4 NM both are out of range and nothing does.
    struct Case {
        double airport, navaid;  // feet, negative for none
        int want;
    } cases[] = {
        {2.5 * nm, 2 * nm, 1},   // a VOR nearer, the airport within a mile more
        {3.5 * nm, 2 * nm, 2},   // the airport too far beyond the VOR
        {1 * nm, 0.5 * nm, 1},
        {3.2 * nm, -1, 0},       // out of range, no navaid
        {3.2 * nm, 3.4 * nm, 0}, // the airport nearer but out of range
        {-1, 2.9 * nm, 2},
        {-1, 3 * nm, 0},         // 18,228 ft is not nearer than itself
        {2 * nm, 2 * nm, 1},     // as far: the airport
        {-1, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseMapClickTarget(c.airport, c.navaid), c.want) << c.airport << " " << c.navaid;
}

TEST(MapMeasure, LabelsAreTenthsOfNauticalMiles) {
    EXPECT_EQ(std::string(measureLabelText(12152).text()), "2.0 NM");
    EXPECT_EQ(std::string(measureLabelText(3038).text()), "0.5 NM");
    EXPECT_EQ(std::string(measureLabelText(0).text()), "0.0 NM");
}

TEST_F(MapViewerTest, TheSmallerMapContainingThePositionWins) {
    writeMap("a_outer.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    writeMap("b_inner.map", mapText(kInnerTags, 2, 2, kInnerCorners));
    writeMap("c_outer.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    CMapViewer viewer;
    ASSERT_EQ(viewer.maps.count(), 3u);
    // Both outer charts and the inner one cover this point, so only their size can decide.
    viewer.selectMapFor(chartPlace(45.5, 121.5));
    ASSERT_TRUE(viewer.hasMap());
    EXPECT_STREQ(viewer.getMapName(), "Inner");
    // The inner chart ends at 45 45'N and 121 45'W, so 45.9 N, 121.9 W lies beyond it on both axes
    // and the two equal charts remain.
    viewer.selectMapFor(chartPlace(45.9, 121.9));  // outside the inner chart: the first of two equals
    EXPECT_EQ(viewer.currentMap, viewer.maps.at(1));
    viewer.selectMapFor(chartPlace(10, 10));
    EXPECT_FALSE(viewer.hasMap());

    std::vector<std::string> names;
    // Type 0 filters nothing, while type 2 below leaves Inner out. Charts that share a name are
    // both listed.
    viewer.listMapsAt(chartPlace(45.9, 121.9), names, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Chart", "Chart"}));
    names.clear();
    viewer.listMapNames(names, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"Chart", "Chart"}));
}

TEST_F(MapViewerTest, LeavingAMapChoosesAnotherOnTheNextFrameAndDropsItsTiles) {
    writeMap("a_outer.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    writeMap("b_inner.map", mapText(kInnerTags, 2, 2, kInnerCorners));
    CMapViewer viewer;
    viewer.setViewRect(0, 0, 199, 149);
    ASSERT_EQ(viewer.draw(chartPlace(45.5, 121.5)), 1);
    CMapFile* inner = viewer.currentMap;
    EXPECT_STREQ(inner->mapName.text(), "Inner");
    EXPECT_GT(inner->tiles.count(), 0u);
    // The inner chart's east edge is 121 15'W, so at 121.1 W this one call has to drop it, pick
    // the outer chart and still draw. The pointer to the inner chart stays usable because the
    // viewer's list keeps the map and only its tiles go.
    EXPECT_EQ(viewer.draw(chartPlace(45.5, 121.1)), 1);  // east of the inner chart
    EXPECT_STREQ(viewer.getMapName(), "Chart");
    EXPECT_EQ(inner->tiles.count(), 0u);
    EXPECT_EQ(viewer.draw(chartPlace(50, 121.1)), 0);
}

TEST_F(MapViewerTest, AMapChosenByNameStaysThoughTheAircraftIsElsewhere) {
    writeMap("a_outer.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    writeMap("b_inner.map", mapText(kInnerTags, 2, 2, kInnerCorners));
    CMapViewer viewer;
    viewer.setViewRect(0, 0, 199, 149);
    viewer.draw(chartPlace(45.9, 121.9));
    viewer.selectMapByName("Chart");  // already current: nothing changes
    EXPECT_EQ(viewer.getAutoSelect(), 1);
    viewer.selectMapByName("inner");  // names are compared with their case
    EXPECT_STREQ(viewer.getMapName(), "Chart");
    // Choosing another map by name turns automatic selection off. Without that the next draw would
    // return to Chart, as the aircraft is outside Inner.
    viewer.selectMapByName("Inner");
    EXPECT_EQ(viewer.getAutoSelect(), 0);
    EXPECT_EQ(viewer.draw(chartPlace(45.9, 121.9)), 1);
    EXPECT_STREQ(viewer.getMapName(), "Inner");
}

TEST_F(MapViewerTest, TheViewFollowsTheAircraftWithinTheMap) {
    writeMap("chart.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    CMapViewer viewer;
    viewer.setViewRect(0, 0, 400, 300);
    viewer.selectMapFor(chartPlace(45.5, 121.5));
    SPosition nearLeft;
    // Taking the position from a pixel lets the expected scroll be worked out in pixels. The
    // tolerance of 2 below allows for rounding on the way to a position and back.
    viewer.currentMap->pixelToPosition(10, 512, nearLeft);
    ASSERT_EQ(viewer.draw(nearLeft), 1);
    int x = -1, y = -1;
    viewer.getScroll(x, y);
    // Centring would put x at 10 - 200 = -190, which is held at 0, while y has room: 512 - 150 =
    // 362. The aircraft therefore sits 10 pixels from the left edge but at half the height.
    EXPECT_EQ(x, 0);
    EXPECT_NEAR(y, 512 - 150, 2);
    int dx = 0, dy = 0;
    viewer.viewOffset(nearLeft, dx, dy);
    EXPECT_NEAR(dx, 10, 2);
    EXPECT_NEAR(dy, 150, 2);

    SPosition farCorner;
    viewer.currentMap->pixelToPosition(1020, 1020, farCorner);
    viewer.draw(farCorner);
    viewer.getScroll(x, y);
    // The largest scroll is the map size less right - left. Centring on 1020 asks for 820 and 870,
    // which are held at 624 and 724.
    EXPECT_EQ(x, 1024 - 400);
    EXPECT_EQ(y, 1024 - 300);
}

TEST_F(MapViewerTest, AMapSmallerThanTheViewIsDrawnFromItsOrigin) {
    writeMap("inner.map", mapText(kInnerTags, 2, 2, kInnerCorners));
    CMapViewer viewer;
    // The 512-pixel map leaves a negative scroll range, 512 - 799 and 512 - 599. Zero has to win
    // over that limit, both when following and when the scroll is set by hand.
    viewer.setViewRect(0, 0, 799, 599);
    viewer.draw(chartPlace(45.5, 121.5));
    int x = -1, y = -1;
    viewer.getScroll(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    viewer.setScroll(100, 100);
    viewer.getScroll(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    viewer.viewOrigin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(MapViewerTest, PanningKeysFirstStopTheFollowingThenMoveAHundredPixelsASecond) {
    writeMap("chart.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    CMapViewer viewer;
    viewer.setViewRect(0, 0, 199, 149);
    viewer.panUp();  // no map: nothing
    EXPECT_EQ(viewer.getAutoCentre(), 1);
    viewer.selectMapFor(chartPlace(45.5, 121.5));
    // 13107 / 65,536 of a second at 100 pixels a second is 19.9997 pixels. The fraction is cut
    // after the step is applied, so going up from 50 gives 30.0003 and 30, while going down gives
    // 69.9997 and 69.
    frameStep = 13107;  // 0.2 s
    viewer.setScroll(40, 50);
    // This first press is spent on switching the following off, so the scroll stays at 50.
    viewer.panUp();
    EXPECT_EQ(viewer.getAutoCentre(), 0);
    int x = 0, y = 0;
    viewer.getScroll(x, y);
    EXPECT_EQ(y, 50);
    struct Case {
        void (CMapViewer::*key)();
        int wantX, wantY;
    } cases[] = {
        {&CMapViewer::panUp, 40, 30},   {&CMapViewer::panDown, 40, 69}, {&CMapViewer::panLeft, 20, 50},
        {&CMapViewer::panRight, 59, 50},
    };
    for (const Case& c : cases) {
        viewer.setScroll(40, 50);
        (viewer.*c.key)();
        viewer.getScroll(x, y);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
    // From 5 and 872 a step of about 20 would pass both limits, so the results are 0 and 875.
    viewer.setScroll(5, 1024 - 149 - 3);  // the map's edges hold
    viewer.panLeft();
    viewer.panDown();
    viewer.getScroll(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1024 - 149);
}

TEST_F(MapViewerTest, AMeasuringLineRunsBetweenMapPixels) {
    writeMap("chart.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    CMapViewer viewer;
    viewer.setViewRect(0, 0, 199, 149);
    viewer.beginMeasure(5, 5);  // no map yet
    EXPECT_FALSE(viewer.measuring);
    viewer.selectMapFor(chartPlace(45.5, 121.5));
    // A scroll other than zero tells map pixels from view points: the start is stored as 10 + 100
    // = 110 and the end as 120 + 200 = 320.
    viewer.setScroll(100, 200);
    viewer.beginMeasure(10, 20);
    EXPECT_TRUE(viewer.measuring);
    viewer.updateMeasure(10, 120);
    EXPECT_EQ(viewer.measureStartX, 110);
    EXPECT_EQ(viewer.measureEndY, 320);
    const double feet = viewer.currentMap->pixelDistance(110, 220, 110, 320);
    EXPECT_EQ(std::string(viewer.measureLabel().text()), std::string(measureLabelText(feet).text()));
    // The line runs north to south, where a degree is 60 NM: 100 / 1024 x 60 = 5.86, shown as 5.9.
    EXPECT_EQ(std::string(viewer.measureLabel().text()), "5.9 NM");  // 100 of 1024 pixels of 60 NM
    viewer.endMeasure();
    EXPECT_FALSE(viewer.measuring);
}

TEST_F(MapViewerTest, TheNoticeShowsForThreeSecondsOfDrawing) {
    writeMap("chart.map", mapText(kDegreeChartTags, 2, 2, kDegreeCorners));
    mapViewerSettings.noticeShown = true;
    CMapViewer viewer;
    viewer.setViewRect(0, 0, 199, 149);
    // One second a frame uses up the default 196,608 in three draws. Zero left still counts as
    // shown; the fourth draw goes below it, which hides the notice and sets the time back to 0.
    frameStep = 65536;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(mapViewerSettings.noticeShown) << frame;
        viewer.draw(chartPlace(45.5, 121.5));
    }
    EXPECT_TRUE(mapViewerSettings.noticeShown);  // exactly 0 left
    viewer.draw(chartPlace(45.5, 121.5));
    EXPECT_FALSE(mapViewerSettings.noticeShown);
    EXPECT_EQ(mapViewerSettings.noticeTime, 0);
}

TEST_F(MapViewerTest, TilesAreDrawnAtTheirPlaceInTheView) {
    // Tile 1 is index 1, tile 2 index 2; a 4-pixel tile map, 8 x 4.
    writeMap("two.map", mapText("<name>\nTwo\n<prfx>\ntwo\n<tile>\n4\n<size>\n8\n4\n", 0, 0, {}));
    // Tile files are named by the prefix and a number from 1, and hold one palette index per
    // pixel, 4 x 4 = 16 bytes.
    maptesting::writeFile("maps/two1.raw", std::string(16, '\x01'));
    maptesting::writeFile("maps/two2.raw", std::string(16, '\x02'));
    // The palette file has three bytes, red, green and blue, for each of 256 indices, so index 2
    // starts at byte 6 and its green is byte 7.
    std::string act(768, '\0');
    act[3] = '\x80';      // index 1 red
    act[3 * 2 + 1] = '\x80';  // index 2 green
    maptesting::writeFile("maps/two.act", act);
    ScopedDrawState state;
    std::vector<std::uint32_t> frame(32 * 16, 0);
    mapFrameBuffer(frame.data(), 32, 16, 32, 32 * 4);
    setClipWindow(0, 0, 31, 15);
    // The colour tables follow the bitmap palette only when it changes: another test's may linger.
    std::memset(bitmapPalette, 0xFF, sizeof bitmapPalette);
    CMapViewer viewer;
    viewer.setViewRect(10, 5, 20, 12);
    // Choosing by name matters here: the chart has no grid, so a position could not select it, and
    // automatic selection goes off with the choice. With centring off as well, the scroll stays 0
    // and tile 1 starts at the view's corner, 10, 5.
    viewer.selectMapByName("Two");
    viewer.setAutoCentre(0);
    ASSERT_EQ(viewer.draw(SPosition()), 1);
    const auto pixel = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 32 + x]; };
    // Tile 1 covers x 10 to 13 and tile 2 x 14 to 17, both over y 5 to 8. The probes lie on either
    // side of those edges.
    EXPECT_NE(pixel(11, 6), 0u);
    EXPECT_EQ(pixel(11, 6), pixel(13, 8));   // both in tile 1
    EXPECT_NE(pixel(13, 8), pixel(15, 8));   // tile 2 starts 4 pixels right of the view
    EXPECT_EQ(pixel(15, 8), pixel(17, 5));
    EXPECT_EQ(pixel(15, 9), 0u);             // below the map
    EXPECT_EQ(pixel(9, 6), 0u);              // left of the view
    EXPECT_EQ(pixel(19, 6), 0u);             // right of the map
}

}  // namespace
