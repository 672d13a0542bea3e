/*
 * Runs the planner's maps from description text to zooming on a canvas, without a window.
 * Descriptions built as text go through the real reader into the run's one list, are nested by
 * buildMapTree or loadMapList, and are then looked up by title and handed to a CUIPlannerMaps over
 * a bare canvas and two layers. The list and the remembered name outlive each test, so the fixture
 * empties them afterwards and gives every test its own temporary current folder. Hooks stand in
 * for the planner's window: they count redraws and collect alerts.
 */
#include "ui/windows/planningmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "support/charstream.h"
#include "ui/toolkit/graphicobjects.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/testing/bmp_files.h"

namespace {

// Builds a description as alternating label and value lines. The box goes in as west, east, north,
// south, in the unit the units argument selects, which is a different order from the box helper
// further down.
std::string fpmText(const char* title, const char* image, int units, double west, double east, double north,
                    double south) {
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "Units\n%d\nWest\n%.6f\nEast\n%.6f\nNorth\n%.6f\nSouth\n%.6f\n", units, west,
                  east, north, south);
    return std::string("Title\n") + title + "\nImage\n" + image + "\n" + numbers;
}

// Feeds the text through the same reader the program uses, so a dropped description simply never
// reaches the run's list and has to be looked for there.
void readFpm(const std::string& text, const char* fileName) {
    CInStreamMemory in;
    in.attach(text.data(), static_cast<std::int32_t>(text.size()));
    readMapFile(in, fileName);
}

// Searches the run's flat list, not the tree, so nested maps are found too. With equal titles the
// first in list order is returned; null means the description was dropped or never read.
SPlanningMap* mapTitled(const char* title) {
    SPlanningMapIter walker(&planningMapList());
    while (SPlanningMap* map = walker.getItem(true))
        if (map->title == title) return map;
    return nullptr;
}

// A map without a children list gives an empty result, the same as one whose list is empty; a test
// that cares about the difference checks the pointer itself.
std::vector<std::string> titlesOf(SPlanningMapList* list) {
    std::vector<std::string> titles;
    if (!list) return titles;
    SPlanningMapIter walker(list);
    while (SPlanningMap* map = walker.getItem(true)) titles.emplace_back(map->title.text());
    return titles;
}

// Latitude comes first, and both values are arc seconds: 46.5 degrees is written 46.5 * 3600,
// which is 167400.
SPosition mapPos(double latitude, double longitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

// The run's map list and the remembered name are process-wide: every test leaves them empty.
class PlanningMapTest : public ::testing::Test {
protected:
    // Image names in the descriptions are relative, so they resolve against the temporary folder
    // only while it is the current one.
    void SetUp() override { here_ = std::make_unique<ScopedCurrentFolder>(folder_.path()); }
    // The list is emptied through the view, which also leaves it with no current map. The former
    // current folder comes back before the temporary one is removed.
    void TearDown() override {
        maps.freeMapList();
        rememberMapName("");
        here_.reset();
    }
    // Width comes before height, while the pixel rows are built height first. The tests look only
    // at the picture's size, never at its colour.
    void writeBmp(const char* name, int w, int h, std::uint32_t colour) {
        std::vector<std::vector<std::uint32_t>> rows(h, std::vector<std::uint32_t>(w, colour));
        bmpfiles::writeFile(folder_.path() + "/" + name, bmpfiles::bmp24(rows));
    }

    // The order of these members matters: the current folder needs the temporary one to exist, and
    // the map view keeps references to the canvas and both layers, so it is built after them and
    // destroyed before them.
    TempFolder folder_;
    std::unique_ptr<ScopedCurrentFolder> here_;
    CUILatLonCanvas canvas{nullptr};
    CUIGOSet boxes{true};
    CUIGOSet image{true};
    CUIPlannerMaps maps{canvas, boxes, image};
};

// Units 0 means degrees, turned into arc seconds by 3600: north 50 becomes 180000 and west 10
// becomes 36000. Units 1 takes the numbers as arc seconds already, and so does a negative value
// such as -3. Units 2 keeps the map out of the list.
TEST_F(PlanningMapTest, ReadsTheBoxInDegreesOrArcSecondsAndDropsOtherUnits) {
    struct SCase {
        const char* title;
        int units;
        double west, east, north, south;
        bool listed;
        SPosition northWest, southEast;
    } cases[] = {
        {"Degrees", 0, 10, 20, 50, 40, true, mapPos(180000, 36000), mapPos(144000, 72000)},
        {"Seconds", 1, 10, 20, 50, 40, true, mapPos(50, 10), mapPos(40, 20)},
        {"Negative", -3, 100, 200, 500, 400, true, mapPos(500, 100), mapPos(400, 200)},
        {"Unknown", 2, 10, 20, 50, 40, false, {}, {}},
    };
    // The mixed-case file name shows that the reader lower-cases it, which the comparison with
    // "map\\sub\\x.fpm" further down depends on.
    for (const SCase& c : cases)
        readFpm(fpmText(c.title, "map\\x.bmp", c.units, c.west, c.east, c.north, c.south), "MAP\\Sub\\X.FPM");
    for (const SCase& c : cases) {
        SPlanningMap* map = mapTitled(c.title);
        ASSERT_EQ(map != nullptr, c.listed) << c.title;
        if (!map) continue;
        EXPECT_TRUE(map->northWest.equals(c.northWest)) << c.title;
        EXPECT_TRUE(map->southEast.equals(c.southEast)) << c.title;
        EXPECT_EQ(std::string(map->fileName.text()), "map\\sub\\x.fpm") << c.title;
        EXPECT_EQ(std::string(map->imageFile.text()), "map\\x.bmp") << c.title;
    }
    // A description that ends early keeps what the reads gave: no box at all.
    readFpm("Title\nShort\nImage\n", "short.fpm");
    // The text stops before any units line, yet the map is listed: only a units value of 2 or more
    // drops a description.
    ASSERT_NE(mapTitled("Short"), nullptr);
    EXPECT_FALSE(mapTitled("Short")->northWest.isSet());
}

// Capitals sort before small letters, so "Zylvane" comes before "alps". Reading the same title
// twice makes two entries rather than replacing the first.
TEST_F(PlanningMapTest, TitlesOrderTheListWithLetterCaseAndEqualTitlesAreBothKeptSideBySide) {
    for (const char* title : {"alps", "Zylvane", "Alps", "Zylvane", "World"}) readFpm(fpmText(title, "m.bmp", 0, 1, 2, 3, 2), "m.fpm");
    EXPECT_EQ(titlesOf(&planningMapList()), (std::vector<std::string>{"Alps", "World", "Zylvane", "Zylvane", "alps"}));
}

// World sorts last by title but must still end up holding the others. Bridge spans latitudes
// -50000 to 50000 and longitudes 450000 to 550000, so it shares a corner area with East and
// another with South. East and South meet only at the point 0, 500000, and neither becomes a child
// of the other.
TEST_F(PlanningMapTest, DetailMapsNestByContainmentAndAnOverlappingMapJoinsBothItOverlaps) {
    // Titles decide the order of insertion; the tree must not depend on it.
    readFpm(fpmText("Inner", "i.bmp", 1, 30000, 60000, 180000, 150000), "inner.fpm");
    readFpm(fpmText("Detail", "d.bmp", 1, 20000, 100000, 200000, 100000), "detail.fpm");
    readFpm(fpmText("World", "w.bmp", 1, 10000, 1200000, 300000, -300000), "world.fpm");
    readFpm(fpmText("East", "e.bmp", 1, 500000, 600000, 100000, 0), "east.fpm");
    readFpm(fpmText("Bridge", "b.bmp", 1, 450000, 550000, 50000, -50000), "bridge.fpm");
    readFpm(fpmText("South", "s.bmp", 1, 400000, 500000, 0, -100000), "south.fpm");
    buildMapTree();
    // Bridge lies inside the world map too: it stays beside East and South, not below one of them.
    EXPECT_EQ(titlesOf(mapTitled("World")->children), (std::vector<std::string>{"Bridge", "Detail", "East", "South"}));
    // Inner lies inside World as well, but appears only under Detail, the smallest map around it.
    EXPECT_EQ(titlesOf(mapTitled("Detail")->children), (std::vector<std::string>{"Inner"}));
    EXPECT_EQ(titlesOf(mapTitled("East")->children), (std::vector<std::string>{"Bridge"}));
    EXPECT_EQ(titlesOf(mapTitled("South")->children), (std::vector<std::string>{"Bridge"}));
    EXPECT_EQ(mapTitled("Inner")->children, nullptr);
    EXPECT_EQ(planningMapList().count(), 6u) << "the run's list stays flat";

    // The deepest map under a position, and back up through the parents.
    SPlanningMap* world = mapTitled("World");
    // The depth argument limits how many levels the search goes down: 2 reaches Inner by way of
    // Detail, while 1 stops at Detail.
    EXPECT_EQ(maps.findMapAt(world, mapPos(160000, 40000), 2, false), mapTitled("Inner"));
    EXPECT_EQ(mapTitled("Detail")->parent, world);
    EXPECT_EQ(maps.findMapAt(world, mapPos(160000, 40000), 1, false), mapTitled("Detail"));
    // Depth 0 looks at no children. The position is outside Inner and Detail but inside World, so
    // the answer can only come from climbing the parents.
    EXPECT_EQ(maps.findMapAt(mapTitled("Inner"), mapPos(-200000, 900000), 0, true), world);
    // Latitude 310000 is north of World's edge at 300000, and without the upward search nothing is
    // left to try.
    EXPECT_EQ(maps.findMapAt(world, mapPos(310000, 40000), 3, false), nullptr);
}

// The result depends on which box comes first: b inside a gives 1, but the same pair swapped gives
// 0, just like boxes that lie apart.
TEST_F(PlanningMapTest, CompareMapBoxesTellsInsideOverlapAndApartAcrossLongitudeZero) {
    // Takes the corners in the order north, west, south, east.
    auto box = [](double north, double west, double south, double east) {
        SPlanningMap m;
        m.northWest = mapPos(north, west);
        m.southEast = mapPos(south, east);
        return m;
    };
    // In the last case the outer box runs from 1295000 through zero, where a full turn of 1296000
    // ends, to 2000, so it is 3000 wide and its west value exceeds its east value. Longitudes 100
    // to 500 lie inside it, which a plain west-to-east comparison would miss.
    struct SCase {
        const char* what;
        SPlanningMap a, b;
        int expected;
    } cases[] = {
        {"inside", box(100, 0, 0, 100), box(80, 20, 20, 80), 1},
        {"covering", box(80, 20, 20, 80), box(100, 0, 0, 100), 0},
        {"overlapping", box(100, 0, 0, 100), box(150, 50, 50, 150), -1},
        {"apart", box(100, 0, 0, 100), box(100, 200, 0, 300), 0},
        {"inside a map across zero", box(100, 1295000, 0, 2000), box(80, 100, 20, 500), 1},
    };
    for (SCase& c : cases) EXPECT_EQ(compareMapBoxes(c.a, c.b), c.expected) << c.what;
}

// A and B cover the same box, and C lies inside both.
TEST_F(PlanningMapTest, MapsThatAreEachOthersChildrenEndTheWalksInsteadOfGoingRound) {
    // Descriptions from elsewhere can tie maps into a ring; the tree and the lookups must end.
    readFpm(fpmText("A", "a.bmp", 1, 0, 1000, 1000, 0), "a.fpm");
    readFpm(fpmText("B", "b.bmp", 1, 0, 1000, 1000, 0), "b.fpm");
    readFpm(fpmText("C", "c.bmp", 1, 100, 200, 200, 100), "c.fpm");
    SPlanningMap* a = mapTitled("A");
    SPlanningMap* b = mapTitled("B");
    SPlanningMap* c = mapTitled("C");
    // These lists are made by hand because the ring is tied directly; freeMapList deletes them
    // with their maps in TearDown.
    a->children = new SPlanningMapList;
    b->children = new SPlanningMapList;
    a->children->append(b);
    b->children->append(a);
    // The parents form a ring as well, so the upward search is tested along with the downward one.
    a->parent = b;
    b->parent = a;
    SPlanningMapList top;
    top.append(a);
    insertMapIntoTree(top, c);
    EXPECT_EQ(top.count(), 1u) << "C went inside the ring";
    EXPECT_TRUE(a->children->findIndex(c) || b->children->findIndex(c)) << "and is not lost there";
    EXPECT_EQ(maps.findMapAt(a, mapPos(5000, 5000), 0, true), nullptr) << "outside all, up the ring of parents";
    // With a depth of 1000 the limit alone would let the walk go round many times. Any map holding
    // the position is accepted, since A, B and C all do.
    EXPECT_NE(maps.findMapAt(a, mapPos(150, 150), 1000, false), nullptr);
}

// Follows one trip down and back: a miss on World, a hit on the valley, the return to World, and a
// zoom out with nowhere left to go.
TEST_F(PlanningMapTest, ZoomingInOnADetailOutlineSelectsItAndZoomingOutGoesBackTheWayItCame) {
    writeBmp("world.bmp", 72, 36, 0x0000FF);
    writeBmp("detail.bmp", 40, 40, 0x00FF00);
    readFpm(fpmText("World", "world.bmp", 1, 0, 1295999, 324000, -324000), "Map\\World.fpm");
    readFpm(fpmText("Valley", "detail.bmp", 0, 5, 10, 48, 45), "map\\zylvane.fpm");
    buildMapTree();
    std::vector<std::string> alerts;
    int repaints = 0;
    maps.hooks.alert = [&](const char* text) { alerts.emplace_back(text); };
    maps.hooks.buildGridLayer = [&] { ++repaints; };
    canvas.setSize(36, 18);
    SPlanningMap* world = mapTitled("World");
    SPlanningMap* valley = mapTitled("Valley");
    maps.selectMap(world, false);
    ASSERT_EQ(maps.currentMap, world);
    // The rectangle is top, left, bottom, right, so a picture 72 wide and 36 high reads 0, 0, 36,
    // 72. The canvas is half that size each way and shows only part of it.
    EXPECT_EQ(canvas.getWorldRect(), (SUIRect{0, 0, 36, 72}));
    ASSERT_EQ(boxes.memberCount(), 1u) << "the valley's outline";

    // Outside every outline: the alert, and nothing changes.
    std::int32_t x = 0, y = 0;
    // About 28 degrees south and 167 degrees east, well away from the valley at 45 to 48 north and
    // 5 to 10 east.
    canvas.positionToPixel(mapPos(-100000, 600000), x, y);
    maps.zoomAt(x, y, false, false, true);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "No detail maps cover the requested area.\r\rTo zoom-in further, please turn off the map mode overlay.");
    EXPECT_EQ(maps.currentMap, world);
    EXPECT_EQ(repaints, 0);

    // The middle of the valley. World's picture has 72 pixels for 360 degrees, or 5 degrees a
    // pixel, so the valley's outline is only about one pixel in size and the position aimed at has
    // to be well inside it.
    canvas.positionToPixel(mapPos(46.5 * 3600, 7.5 * 3600), x, y);
    maps.zoomAt(x, y, false, false, true);
    EXPECT_EQ(maps.currentMap, valley);
    EXPECT_EQ(valley->parent, world);
    EXPECT_EQ(std::string(rememberedMapName()), "map\\zylvane.fpm");
    EXPECT_EQ(canvas.getWorldRect(), (SUIRect{0, 0, 40, 40})) << "the valley's image";
    EXPECT_EQ(image.memberCount(), 1u);
    EXPECT_EQ(repaints, 1);

    // Zooming out follows the parent recorded on the way in, here World, and clears it.
    maps.zoomAt(5, 5, true, false, true);
    EXPECT_EQ(maps.currentMap, world);
    EXPECT_EQ(valley->parent, nullptr) << "the way back is forgotten once taken";
    EXPECT_EQ(std::string(rememberedMapName()), "map\\world.fpm");
    EXPECT_EQ(repaints, 2);

    maps.zoomAt(5, 5, true, false, true);
    EXPECT_EQ(maps.currentMap, world) << "the top map stays";
    EXPECT_EQ(repaints, 2) << "and nothing is redrawn";
}

// World's picture has 2 pixels a degree and the valley's 40, so the two maps put the same position
// at very different pixels.
TEST_F(PlanningMapTest, CentringOutsideTheDetailMapGoesBackUpToTheMapHoldingThePosition) {
    writeBmp("world.bmp", 720, 360, 0x0000FF);
    writeBmp("detail.bmp", 200, 120, 0x00FF00);
    readFpm(fpmText("World", "world.bmp", 1, 0, 1296000, 324000, -324000), "world.fpm");
    readFpm(fpmText("Valley", "detail.bmp", 0, 5, 10, 48, 45), "zylvane.fpm");
    buildMapTree();
    int redraws = 0;
    maps.hooks.requestRedraw = [&] { ++redraws; };
    canvas.setSize(60, 40);
    SPlanningMap* world = mapTitled("World");
    SPlanningMap* valley = mapTitled("Valley");
    maps.selectMap(world, false);
    maps.selectMap(valley, false);
    // This parent is the way up that centring takes once the position is off the valley.
    ASSERT_EQ(valley->parent, world);

    std::int32_t x = 0, y = 0, left = 0, top = 0;
    maps.centreOn(mapPos(46.5 * 3600, 7 * 3600));  // inside the valley, in view or not
    EXPECT_EQ(maps.currentMap, valley);
    const SPosition far = mapPos(-20 * 3600, 100 * 3600);
    maps.centreOn(far);
    EXPECT_EQ(maps.currentMap, world);
    canvas.positionToPixel(far, x, y);
    canvas.scrollPosition(left, top);
    // On World, 100 degrees east is pixel 200 and 20 degrees south is pixel 220. Half the 60 by 40
    // canvas is 30 and 20, so the view starts at 170, 200.
    EXPECT_EQ(left, x - 30) << "the position in the middle of the visible part";
    EXPECT_EQ(top, y - 20);
    // One redraw for each of the two calls of centreOn; the selections above asked for none.
    EXPECT_EQ(redraws, 2);
    // Already in view: the view stays.
    canvas.positionToPixel(mapPos(-19 * 3600, 101 * 3600), x, y);
    // One degree away is 2 pixels, about 202, 218, which is still inside the view that starts at
    // 170, 200.
    maps.centreOn(mapPos(-19 * 3600, 101 * 3600));
    std::int32_t left2 = 0, top2 = 0;
    canvas.scrollPosition(left2, top2);
    EXPECT_EQ(left2, left);
    EXPECT_EQ(top2, top);
}

// The canvas has a size of its own beforehand, so the last check can tell a view left alone from
// one that was reset.
TEST_F(PlanningMapTest, AMapWhoseImageDoesNotLoadIsDroppedAndTheCanvasKeepsItsView) {
    readFpm(fpmText("Lost", "missing.bmp", 0, 5, 10, 48, 45), "lost.fpm");
    canvas.resizeImage(30, 20);
    maps.selectMap(mapTitled("Lost"), false);
    EXPECT_EQ(maps.currentMap, nullptr);
    EXPECT_EQ(image.memberCount(), 0u);
    EXPECT_EQ(canvas.getWorldRect(), (SUIRect{0, 0, 20, 30}));
}

// The visible part is 200 by 100. Halving a 300 by 150 picture would give 150 by 75, so it stops
// at 200 by 100; the 800 by 400 one halves freely. Offsets scale along with the size: top 40, left
// 80 become 10, 20 when zooming out by 4.
TEST_F(PlanningMapTest, CanvasZoomScalesThePictureButNeverBelowTheVisiblePart) {
    struct SCase {
        const char* what;
        SUIRect before;
        bool zoomOut, factor4;
        SUIRect after;
    } cases[] = {
        {"out of 1.5 times the view", {0, 0, 150, 300}, true, false, {0, 0, 100, 200}},
        {"out by 2", {0, 0, 400, 800}, true, false, {0, 0, 200, 400}},
        {"in by 4", {0, 0, 150, 300}, false, true, {0, 0, 600, 1200}},
        {"out by 4 from an offset corner", {40, 80, 840, 1680}, true, true, {10, 20, 210, 420}},
    };
    // Each case sets up the canvas afresh, since the zoom before it changed the rectangle.
    for (const SCase& c : cases) {
        canvas.setSize(200, 100);
        canvas.resizeImage(400, 200);
        // West and east are both 648000, which stands for a full turn starting at 180 degrees, not
        // for a box without width.
        canvas.setViewBox(mapPos(324000, 648000), mapPos(-324000, 648000));
        canvas.setWorldRect(c.before);
        // In the world view zoomAt scales the picture instead of changing maps, even though map
        // navigation is asked for and no map is current.
        maps.worldMode = 1;
        maps.zoomAt(10, 10, c.zoomOut, c.factor4, true);
        EXPECT_EQ(canvas.getWorldRect(), c.after) << c.what;
    }
}

// The valley's picture is 80 by 60 for 5 by 3 degrees, so a pixel is 225 arc seconds of longitude
// and 180 of latitude. At that scale the whole world is 5760 wide and 3600 high.
TEST_F(PlanningMapTest, EnteringTheWorldViewKeepsThePointAtTheTopLeftCorner) {
    writeBmp("detail.bmp", 80, 60, 0x00FF00);
    readFpm(fpmText("Valley", "detail.bmp", 0, 5, 10, 48, 45), "zylvane.fpm");
    canvas.setSize(20, 15);
    maps.selectMap(mapTitled("Valley"), false);
    canvas.scrollTo(33, 21, false);
    std::int32_t x = 0, y = 0;
    canvas.scrollPosition(x, y);
    const SPosition corner = canvas.pixelToPosition(x, y);
    const double lonScale = 80.0 / (5 * 3600), latScale = 60.0 / (3 * 3600);

    maps.setWorldMode(true, false);
    EXPECT_EQ(maps.worldMode, 1);
    EXPECT_EQ(canvas.getWorldRect(), (SUIRect{0, 0, static_cast<std::int32_t>(648000 * latScale),
                                               static_cast<std::int32_t>(1296000 * lonScale)}));
    // In the world view the buffer is twice the visible 20 by 15 in each direction.
    EXPECT_EQ(canvas.bufferWidth(), 40);
    EXPECT_EQ(canvas.bufferHeight(), 30);
    canvas.scrollPosition(x, y);
    const SPosition after = canvas.pixelToPosition(x, y);
    // Scroll positions are whole pixels, so the corner may shift by up to one pixel's worth of arc
    // seconds.
    EXPECT_NEAR(after.latitude, corner.latitude, 1.0 / latScale);
    EXPECT_NEAR(after.longitude.value, corner.longitude.value, 1.0 / lonScale);

    maps.setWorldMode(false, false);
    EXPECT_EQ(maps.worldMode, 0);
    EXPECT_EQ(canvas.getWorldRect(), (SUIRect{0, 0, 60, 80})) << "back on the map's image";
    canvas.scrollPosition(x, y);
    // Two pixels are allowed here, because the corner has been rounded to whole pixels on the way
    // in and again on the way back.
    EXPECT_NEAR(canvas.pixelToPosition(x, y).longitude.value, corner.longitude.value, 2.0 / lonScale);
}

// The limit counts the closing zero: 511 characters fill the 512 bytes exactly, and 600 do not
// fit.
TEST_F(PlanningMapTest, ARememberedNameThatDoesNotFitIsNotKeptCutShort) {
    const std::string fits(kRememberedMapNameSize - 1, 'a');
    const std::string tooLong(600, 'b');
    // Both maps need an image that loads, since a map without one is dropped on selection.
    writeBmp("m.bmp", 4, 4, 0);
    readFpm(fpmText("Fits", "m.bmp", 0, 5, 10, 48, 45), fits.c_str());
    readFpm(fpmText("Long", "m.bmp", 0, 15, 20, 48, 45), tooLong.c_str());
    // Selecting the fitting name first fills the buffer, so the empty result afterwards shows that
    // the old name is not left standing either.
    maps.selectMap(mapTitled("Fits"), false);
    EXPECT_EQ(std::string(rememberedMapName()), fits);
    maps.selectMap(mapTitled("Long"), false);
    EXPECT_EQ(std::string(rememberedMapName()), "");
}

TEST_F(PlanningMapTest, LoadsTheDescriptionsOfTheMapFolderOnceARun) {
    std::filesystem::create_directories(folder_.path() + "/map");
    // The stream is a temporary, so the file is closed and complete at the end of the statement,
    // before the folder is read.
    std::ofstream(folder_.path() + "/map/world.fpm", std::ios::binary)
        << fpmText("World", "map\\world.bmp", 0, 0, 359, 90, -90);
    std::ofstream(folder_.path() + "/map/Valley.FPM", std::ios::binary)
        << fpmText("Valley", "map\\v.bmp", 0, 5, 10, 48, 45);
    loadMapList();
    ASSERT_EQ(titlesOf(&planningMapList()), (std::vector<std::string>{"Valley", "World"}));
    // buildMapTree is not called here: loading nests the maps by itself. The capitals in
    // "Valley.FPM" do not hide the file.
    EXPECT_EQ(titlesOf(mapTitled("World")->children), (std::vector<std::string>{"Valley"}));
    // With the file gone, a second reading would find one map. The count stays at 2 because a list
    // that is not empty is not filled again.
    std::filesystem::remove(folder_.path() + "/map/world.fpm");
    loadMapList();
    EXPECT_EQ(planningMapList().count(), 2u) << "read once a run";
}

// Works on the program's own map folder, so a change to the shipped maps, such as another map
// inside World or an image of a different size, has to be matched here.
TEST_F(PlanningMapTest, TheShippedWorldMapZoomsInOntoTheValleyMap) {
    // Replaces the fixture's current folder for this test only and is undone before TearDown runs.
    ScopedCurrentFolder inProgramFolder(ZYL_PROGRAM_DIR);
    loadMapList();
    SPlanningMap* world = mapTitled("World");
    SPlanningMap* valley = mapTitled("Zylvane Valley");
    ASSERT_TRUE(world && valley);
    EXPECT_EQ(std::string(world->fileName.text()), "map\\world.fpm");
    EXPECT_EQ(titlesOf(world->children), (std::vector<std::string>{"Zylvane Valley"}));
    canvas.setSize(400, 300);
    maps.selectMap(world, false);
    ASSERT_EQ(maps.currentMap, world);
    EXPECT_EQ(canvas.getWorldRect(), (SUIRect{0, 0, 648, 1296}));
    // The alert is what a zoom that finds no detail map produces, so its arrival means the click
    // missed.
    maps.hooks.alert = [](const char*) { ADD_FAILURE() << "the valley's outline was missed"; };
    std::int32_t x = 0, y = 0;
    canvas.positionToPixel(mapPos(47.05 * 3600, 8.15 * 3600), x, y);  // the valley's airport
    maps.zoomAt(x, y, false, false, true);
    ASSERT_EQ(maps.currentMap, valley);
    // Four pixels a detail cell: larger than the planner's map area, which it fills.
    EXPECT_EQ(canvas.getWorldRect(), (SUIRect{0, 0, 1028, 1028}));
    EXPECT_EQ(maps.findMapAt(world, mapPos(47.05 * 3600, 8.15 * 3600), 1, false), valley);
}

}  // namespace
