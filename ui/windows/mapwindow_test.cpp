/*
 * Drives the map window, its map control, its two menus and its chooser through real window
 * objects, and reads the results from the viewer, the menus and the desktop's children. The first
 * fixture lets each map control make a viewer of its own. The two later ones point 'lent' at a
 * member of the fixture and install kLending, so a window built in a test talks to an object whose
 * fields the test sets and reads. The installed maker is shared by all windows, so it must be in
 * place before a window is built, and null is put back afterwards.
 */
#include "ui/windows/mapwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/sim/mapviewermaker.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/mapviewer.h"
#include "ui/windows/testing/map_files.h"
#include "ui/windows/testing/plan_window.h"
#include "wincore/winmain.h"

namespace {

// The map control's template class is the program's: the test takes it back.
class MapWindowTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the relative "UI" already lies in the
    // temporary folder. The error code keeps a failed copy from throwing; it would show later, as
    // a control that is not found.
    MapWindowTest() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
        installMapWindows();
    }
    // Runs before the members are destroyed, so the installation is undone while the desktop and
    // the current folder still stand.
    ~MapWindowTest() override { removeMapWindows(); }

    // Looks at the desktop's direct children only, and by class, so a chooser or any other window
    // is not counted.
    static std::vector<CMapWindow*> openWindows() {
        std::vector<CMapWindow*> found;
        for (CComponent* child : desktop->children())
            if (auto* window = dynamic_cast<CMapWindow*>(child)) found.push_back(window);
        return found;
    }

    // The order of these members matters: the folder exists before here_ takes its path, and the
    // icon files are written before any viewer is made. They go in reverse, here_ before folder_.
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    // The map controls' viewers load their icon sets as they are made.
    bool icons_ = (maptesting::writeIconSets(4, 6), true);
    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
};

// The count goes 1, 0, 2: without alwaysNew a second command closes the open window, with it each
// command adds one.
TEST_F(MapWindowTest, TheCommandTogglesOneWindowUnlessManyAreAllowed) {
    toggleMapWindow(false);
    ASSERT_EQ(openWindows().size(), 1u);
    CMapWindow* window = openWindows().front();
    EXPECT_EQ(window->id, makeTag("mapw"));
    ASSERT_NE(window->map, nullptr);
    EXPECT_EQ(window->map->id, makeTag("map_"));
    EXPECT_NE(window->findById(makeTag("mbar")), nullptr);
    EXPECT_NE(window->map->viewer(), nullptr) << "each map control has its own";
    toggleMapWindow(false);
    EXPECT_TRUE(openWindows().empty());
    toggleMapWindow(true);
    toggleMapWindow(true);
    EXPECT_EQ(openWindows().size(), 2u);
}

// Each map control makes its viewer after reading and frees it with itself, through the maker
// that made it even when another has been installed since.
int viewersMade = 0, viewersFreed = 0;
CMapViewer* countedViewer() {
    ++viewersMade;
    return new CMapViewer;
}
// Must pair with countedViewer: what 'new' made there is deleted here, and the two counters agree
// once all windows are gone.
void freeCountedViewer(CMapViewer* viewer) {
    ++viewersFreed;
    delete viewer;
}

TEST_F(MapWindowTest, EachMapControlMakesItsOwnViewerAndFreesItWithItself) {
    // The counters outlive a test, so a repeated run would otherwise start from 2.
    viewersMade = viewersFreed = 0;
    const SMapViewerMaker counting = {countedViewer, freeCountedViewer};
    setMapControlViewerMaker(&counting);
    auto* first = new CMapWindow;
    auto* second = new CMapWindow;
    // Put back before either window is deleted. A control that asked the installed maker at that
    // moment would free through the plain one, and viewersFreed would stay at 0.
    setMapControlViewerMaker(nullptr);
    ASSERT_NE(first->viewer(), nullptr);
    EXPECT_NE(first->viewer(), second->viewer());
    EXPECT_EQ(viewersMade, 2);
    delete first;
    EXPECT_EQ(viewersFreed, 1);
    delete second;
    EXPECT_EQ(viewersFreed, 2);
}

TEST_F(MapWindowTest, WithoutAMapTheControlIsBlack) {
    // Starts white, so a black pixel can only have been drawn.
    std::vector<std::uint32_t> frame(800 * 600, 0x00FFFFFF);
    // The last argument is the length of a row in bytes, 800 * 4 = 3200; the clip bounds are
    // inclusive, hence 799 and 599.
    mapFrameBuffer(frame.data(), 800, 600, 32, 800 * 4);
    setClipWindow(0, 0, 799, 599);
    toggleMapWindow(false);
    ASSERT_EQ(openWindows().size(), 1u);
    desktop->drawAll();
    const CZylMap& map = *openWindows().front()->map;
    // A point two pixels in from the control's corner, in desktop coordinates: with the origin at
    // (10, 20) it is element 22 * 800 + 12 = 17612. The mask leaves the unused top byte out.
    EXPECT_EQ(frame[static_cast<std::size_t>(map.originY + 2) * 800 + map.originX + 2] & 0xFFFFFF, 0u);
}

}  // namespace

namespace {

// The map controls draw the test's own viewer, which outlives them.
CMapViewer* lent = nullptr;
// The first function hands out whatever 'lent' holds when a control is made, so several windows
// share one viewer. The second does nothing, because the viewer is a member of the fixture and
// must not be deleted.
const SMapViewerMaker kLending = {[] { return lent; }, [](CMapViewer*) {}};

// A viewer whose maps are names only: those at the aircraft, every map with its chart type,
// and the current one.
class NamedMapsViewer : public CMapViewer {
public:
    // Ignores the position and the last argument and hands over 'here' whole, duplicates included,
    // so any limit on the menu's length is the window's own.
    void listMapsAt(const SPosition&, std::vector<std::string>& names, int) const override { names = here; }
    // Type 0 takes every map, another type only exact matches. Names leave in the order of 'all',
    // so the sorted rows the chooser test expects are not this viewer's doing.
    void listMapNames(std::vector<std::string>& names, int type) const override {
        names.clear();
        for (const auto& [name, chart] : all)
            if (type == 0 || chart == type) names.push_back(name);
    }
    // Null stands for no current map. The pointer leads into 'current' and holds only until that
    // string changes.
    const char* getMapName() const override { return current.empty() ? nullptr : current.c_str(); }
    // Takes any name without looking it up, so a test sees exactly the text that the window
    // passed.
    void selectMapByName(const char* text) override { current = text; }

    std::vector<std::string> here;
    std::vector<std::pair<std::string, int>> all;
    std::string current;
};

// Takes the bytes from the highest down: 0x30303432 gives "0042". The shifts work on the unsigned
// value, and each cast to char keeps the lowest eight bits.
std::string tagText(std::int32_t id) {
    const auto tag = static_cast<std::uint32_t>(id);
    return {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
            static_cast<char>(tag)};
}

// A running situation with a plain user vehicle, whose map viewer the test gives.
class MapMenus : public PlanWindowTest {
protected:
    MapMenus() : PlanWindowTest("plan") {}
    // The lending maker goes in last; a window built before that would not get the test's viewer.
    // TearDown undoes these steps in reverse.
    void SetUp() override {
        installMapWindows();
        PlanWindowTest::SetUp();
        lent = &viewer;
        setMapControlViewerMaker(&kLending);
    }
    // A failed assertion can leave a test before its own delete, so windows still open go first,
    // while the viewer lent to them exists. The loop ends because a deleted window is no longer
    // found. The shared settings are put back as the option tests change them.
    void TearDown() override {
        while (CMapWindow* open = findDesktopWindow<CMapWindow>(makeTag("mapw"))) delete open;
        setMapControlViewerMaker(nullptr);
        PlanWindowTest::TearDown();
        removeMapWindows();
        mapViewerSettings = settings_;
    }
    // Null when the window has no menu bar under that tag, so callers check before they use the
    // menu.
    static CComponentMenu* menu(CMapWindow& window, const char* id) {
        auto* bar = dynamic_cast<CZylMenuBar*>(window.findById(makeTag("mbar")));
        return bar ? bar->findMenu(static_cast<std::int32_t>(makeTag(id))) : nullptr;
    }
    static std::vector<std::string> tags(const CComponentMenu& list) {
        std::vector<std::string> found;
        for (int i = 0; i < list.itemCount(); ++i) found.push_back(tagText(list.itemAt(i)->id));
        return found;
    }
    // Collects every checked item and not just the first, so a check too many fails the
    // comparison.
    static std::vector<std::string> checkedTags(const CComponentMenu& list) {
        std::vector<std::string> found;
        for (int i = 0; i < list.itemCount(); ++i)
            if (list.itemAt(i)->checked) found.push_back(tagText(list.itemAt(i)->id));
        return found;
    }
    // As a click on the item: the menu tells its bar, which tells the window.
    static void choose(CMapWindow& window, const char* menuId, const char* item) {
        CComponentMenu* from = menu(window, menuId);
        // A failed ASSERT_NE returns from this helper only, which is why it must return void; the
        // test itself goes on.
        ASSERT_NE(from, nullptr);
        from->chooseItem(static_cast<std::int32_t>(makeTag(item)));
    }
    // A missing list gives no rows, so the comparison in the test fails instead of a null pointer
    // being followed.
    static std::vector<std::string> listed(CSelectMapWindow& window) {
        auto* list = dynamic_cast<CTableList*>(window.findById(makeTag("list")));
        std::vector<std::string> rows;
        for (int row = 0; list && row < list->rowCount(); ++row) rows.push_back(list->getCellText(row, 0));
        return rows;
    }
    // A lower index is nearer the front; -1 means that the window is not a direct child of the
    // desktop.
    static int indexOnDesktop(const CComponent* window) {
        for (int i = 0; i < desktop->childCount(); ++i)
            if (desktop->childAt(i) == window) return i;
        return -1;
    }
    // Sends the button its own action notice, without any mouse. "ok__" and "canc" close the
    // chooser, so the reference passed in must not be used afterwards.
    static void press(CComponent& window, const char* id) {
        CComponent* button = window.findById(makeTag(id));
        ASSERT_NE(button, nullptr) << id;
        button->notice(button, kNoticeAction, 0);
    }

    // A viewer loads its icon sets as it is made.
    bool icons_ = (maptesting::writeIconSets(4, 6), true);
    NamedMapsViewer viewer;
    // Copied as the fixture is built, before a test can change the shared settings.
    SMapViewerSettings settings_ = mapViewerSettings;
};

TEST_F(MapMenus, TheViewMenuListsTheMapsAtTheAircraftAndChecksTheCurrentOneExactly) {
    // With no maps at the aircraft a current map adds no item. Of two items named "Beta" only the
    // first, "0001", is checked. "alpha" does not match "Alpha", since case counts.
    const struct {
        std::vector<std::string> here;
        std::string current;
        std::vector<std::string> tags;
        std::vector<std::string> checked;
    } cases[] = {
        {{}, "Alpha", {"slct", "----"}, {}},
        {{"Alpha", "Beta", "Beta"}, "Beta", {"slct", "----", "0000", "0001", "0002"}, {"0001"}},
        {{"Alpha"}, "alpha", {"slct", "----", "0000"}, {}},
    };
    for (const auto& c : cases) {
        viewer.here = c.here;
        viewer.current = c.current;
        auto* window = new CMapWindow;
        EXPECT_EQ(window->viewer(), &viewer);
        CComponentMenu* view = menu(*window, "view");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(tags(*view), c.tags) << c.current;
        EXPECT_EQ(checkedTags(*view), c.checked) << c.current;
        EXPECT_STREQ(view->itemAt(0)->text.get(), "Select Map...");
        EXPECT_EQ(view->itemAt(1)->text, nullptr) << "a separator";
        // Two fixed items come first, so map i is item i + 2: "Beta" at index 1 is item 3 and
        // carries the tag "0001".
        for (std::size_t i = 0; i < c.here.size(); ++i)
            EXPECT_EQ(view->itemAt(static_cast<int>(i) + 2)->text.get(), c.here[i]);
        delete window;
    }
}

TEST_F(MapMenus, AMapChosenFromTheViewMenuBecomesCurrentAndTakesTheCheck) {
    viewer.here = {"Alpha", "Beta"};
    viewer.current = "Alpha";
    // On the stack, so it is gone before TearDown looks for windows to delete.
    CMapWindow window;
    choose(window, "view", "0001");
    EXPECT_EQ(viewer.current, "Beta");
    EXPECT_EQ(checkedTags(*menu(window, "view")), std::vector<std::string>{"0001"});
}

TEST_F(MapMenus, OptionsFlipTheSharedSettingsAndOneZoomIsChecked) {
    // Starts from the defaults, whatever earlier code left in the shared settings.
    mapViewerSettings = SMapViewerSettings();
    CMapWindow window;
    // The pointer is used again after each choice, so the window has to update this menu in place;
    // replacing it would leave the test with a dead one.
    CComponentMenu* options = menu(window, "opti");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(checkedTags(*options), (std::vector<std::string>{"auto", "cntr", "user", "aiac", "100_"}));
    choose(window, "opti", "75__");
    EXPECT_EQ(mapViewerSettings.zoom, 75);
    EXPECT_EQ(checkedTags(*options), (std::vector<std::string>{"auto", "cntr", "user", "aiac", "75__"}));
    for (const char* flip : {"auto", "cntr", "user"}) choose(window, "opti", flip);
    EXPECT_EQ(mapViewerSettings.autoSelect, 0);
    EXPECT_EQ(mapViewerSettings.autoCentre, 0);
    EXPECT_EQ(mapViewerSettings.iconMode, 2);
    EXPECT_EQ(checkedTags(*options), (std::vector<std::string>{"aiac", "75__"}));
    // Both icon marks live in iconMode as separate bits: turning "user" off left 2, turning "aiac"
    // off leaves 0, and "user" on again gives 1.
    choose(window, "opti", "aiac");
    choose(window, "opti", "user");
    EXPECT_EQ(mapViewerSettings.iconMode, 1);
    // Every viewer shares them: a second window shows the same marks.
    CMapWindow second;
    EXPECT_EQ(checkedTags(*menu(second, "opti")), (std::vector<std::string>{"user", "75__"}));
}

TEST_F(MapMenus, ItemTagsAreTheIndexInFourDigitsAndNoMoreThanTheyCanTellApartAreListed) {
    EXPECT_EQ(tagText(static_cast<std::int32_t>(mapItemTag(0))), "0000");
    EXPECT_EQ(tagText(static_cast<std::int32_t>(mapItemTag(42))), "0042");
    EXPECT_EQ(tagText(static_cast<std::int32_t>(mapItemTag(9999))), "9999");
    // The loop includes its upper bound, so there are 10001 names and the last, "Map 10000", has
    // an index of five digits.
    for (int i = 0; i <= CMapWindow::kMaxListedMaps; ++i) viewer.here.push_back("Map " + std::to_string(i));
    // Cut to four characters, the index 10000 would read "1000", the tag of "Map 1000"; a check by
    // tag alone could land there.
    viewer.current = "Map 10000";
    CMapWindow window;
    CComponentMenu* view = menu(window, "view");
    ASSERT_EQ(view->itemCount(), CMapWindow::kMaxListedMaps + 2);
    EXPECT_EQ(tagText(view->itemAt(view->itemCount() - 1)->id), "9999");
    EXPECT_TRUE(checkedTags(*view).empty()) << "the map left out is not checked in another's place";
}

TEST_F(MapMenus, SelectMapOpensOneChooserWhoseTypeFiltersAndWhoseOKMakesAnyMapCurrent) {
    // Listed out of name order, and with only one map at the aircraft, so the test can tell
    // sorting and the wider choice apart from the view menu's list.
    viewer.all = {{"Zulu Terminal", 2}, {"Alpha Sectional", 1}, {"Bravo Terminal", 2}, {"Misc", 7}};
    viewer.here = {"Alpha Sectional"};
    viewer.current = "Alpha Sectional";
    auto* window = new CMapWindow;
    choose(*window, "view", "slct");
    CSelectMapWindow* chooser = window->selectWindow;
    ASSERT_NE(chooser, nullptr);
    // Kept by value, because the searches below run after the chooser has been destroyed.
    const std::uint32_t chooserId = chooser->id;
    // A plain window to put in front, so that choosing "slct" again has something to overtake.
    CZylWindow later(nullptr);
    desktop->bringToFront(&later);
    ASSERT_LT(indexOnDesktop(&later), indexOnDesktop(chooser)) << "the front comes first";
    choose(*window, "view", "slct");
    EXPECT_EQ(window->selectWindow, chooser) << "brought forward, not opened again";
    EXPECT_LT(indexOnDesktop(chooser), indexOnDesktop(&later));
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"Alpha Sectional", "Bravo Terminal", "Misc", "Zulu Terminal"}));

    auto* type = dynamic_cast<CPBGPopupMenu*>(chooser->findById(makeTag("type")));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getValue(), static_cast<int>(makeTag("all_")));
    // Setting the value must be enough to refill the list: the test sends no notice of its own.
    type->setValue(static_cast<int>(makeTag("tac_")));
    EXPECT_EQ(chooser->mapType, 2);
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"Bravo Terminal", "Zulu Terminal"}));
    auto* list = dynamic_cast<CTableList*>(chooser->findById(makeTag("list")));
    // Row 1 counts from 0 in the filtered list and is "Zulu Terminal"; in the full list it would
    // be "Bravo Terminal".
    list->selectRow(1, false, false);
    press(*chooser, "ok__");
    EXPECT_EQ(viewer.current, "Zulu Terminal") << "though it does not cover the aircraft";
    EXPECT_EQ(window->selectWindow, nullptr);
    EXPECT_EQ(findDesktopWindow<CSelectMapWindow>(chooserId), nullptr);

    choose(*window, "view", "slct");
    ASSERT_NE(window->selectWindow, nullptr);
    press(*window->selectWindow, "canc");
    EXPECT_EQ(window->selectWindow, nullptr);
    EXPECT_EQ(viewer.current, "Zulu Terminal");

    choose(*window, "view", "slct");
    // Deleted with the chooser still open, which has to take the chooser off the desktop too.
    delete window;
    EXPECT_EQ(findDesktopWindow<CSelectMapWindow>(chooserId), nullptr) << "the chooser goes with its map window";
}

// The codes go from 2 to 4 with no tag for 3. An unknown tag gives -1 and not 0, because 0 already
// means all maps.
TEST(MapChartTypes, TagsNameTheirCodesAndNoneNamesThree) {
    const struct {
        const char* tag;
        int code;
    } cases[] = {{"all_", 0}, {"sac_", 1}, {"tac_", 2}, {"star", 4}, {"diag", 5}, {"topo", 6},
                 {"misc", 7}, {"sid_", 8}, {"loen", 9}, {"hien", 10}, {"xxxx", -1}};
    for (const auto& c : cases) EXPECT_EQ(CSelectMapWindow::chartTypeOfTag(makeTag(c.tag)), c.code) << c.tag;
}

}  // namespace

namespace {

// A viewer that records what the map control asks of it.
class PointerViewer : public CMapViewer {
public:
    void beginMeasure(int px, int py) override {
        calls.push_back("down " + std::to_string(px) + " " + std::to_string(py));
    }
    void updateMeasure(int px, int py) override {
        calls.push_back("drag " + std::to_string(px) + " " + std::to_string(py));
    }
    void endMeasure() override { calls.push_back("up"); }
    void clickAt(int px, int py) override { calls.push_back("pick " + std::to_string(px) + " " + std::to_string(py)); }
    void setAutoCentre(int flag) override { calls.push_back("follow " + std::to_string(flag)); }
    // The one override that also keeps its values, so that the fields go on showing the scroll a
    // later Shift press would start from.
    void setScroll(int sx, int sy) override {
        scrollX = sx;
        scrollY = sy;
        calls.push_back("scroll " + std::to_string(sx) + " " + std::to_string(sy));
    }
    std::vector<std::string> calls;
};

class MapPointer : public PlanWindowTest {
protected:
    MapPointer() : PlanWindowTest("plan") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        installMapWindows();
        lent = &viewer;
        setMapControlViewerMaker(&kLending);
    }
    void TearDown() override {
        setMapControlViewerMaker(nullptr);
        removeMapWindows();
        // The key table is shared, so a Shift or Ctrl left down would change how later tests'
        // pointer notices are read.
        keyDown[kShift] = keyDown[kControl] = 0;
        PlanWindowTest::TearDown();
    }
    // A notice at the map's own point (px, py), with Shift and Ctrl as given.
    void send(CZylMap& map, std::uint32_t event, int clicks, int px, int py, bool shift, bool control) {
        // Both keys are written on every call, so no step inherits them from the one before.
        keyDown[kShift] = shift ? 1 : 0;
        keyDown[kControl] = control ? 1 : 0;
        SMouseNotice mouse;
        // The position is the point plus the control's own place in its parent; the recorded calls
        // show local points again. A plain move carries no button.
        mouse.set(&map, event, 0.0f, event == kMouseMove ? 0u : static_cast<std::uint32_t>(kButtonLeft), map.x + px,
                  map.y + py, clicks);
        map.mouseNotice(mouse);
    }

    static constexpr int kShift = 0x2A, kControl = 0x1D;
    bool icons_ = (maptesting::writeIconSets(4, 6), true);
    PointerViewer viewer;
    SMapViewerSettings settings_ = mapViewerSettings;
};

TEST_F(MapPointer, ShiftPansCtrlFollowsAndPlainPointsMeasureAndPick) {
    CMapWindow window;
    ASSERT_NE(window.map, nullptr);
    CZylMap& map = *window.map;
    EXPECT_EQ(map.typeTag(), makeTag("map_"));
    // The scroll that the Shift press remembers. The drag from (80, 30) to (30, 35) then gives 100
    // + 50 = 150 and 40 - 5 = 35.
    viewer.scrollX = 100;
    viewer.scrollY = 40;
    struct Step {
        std::uint32_t event;
        int clicks, x, y;
        bool shift, control;
    };
    // Eleven steps make ten calls, as the Ctrl press records nothing. Releasing ends the measure
    // even after a pan, a double click with Shift still picks, and a drag with Ctrl still
    // measures.
    const Step steps[] = {
        {kMouseButtonDown, 0, 80, 30, true, false}, {kMouseDrag, 0, 30, 35, true, false},
        {kMouseButtonUp, 0, 30, 35, true, false},   {kMouseButtonDown, 0, 5, 6, false, false},
        {kMouseDrag, 0, 9, 8, false, false},        {kMouseButtonUp, 0, 9, 8, false, false},
        {kMouseClick, 2, 7, 7, false, false},       {kMouseClick, 2, 7, 7, true, false},
        {kMouseClick, 2, 7, 7, false, true},        {kMouseButtonDown, 0, 1, 1, false, true},
        {kMouseDrag, 0, 2, 2, false, true},
    };
    for (const Step& s : steps) send(map, s.event, s.clicks, s.x, s.y, s.shift, s.control);
    // 50 pixels to the left scroll 50 further right
    const std::vector<std::string> expected = {"follow 0", "scroll 150 35", "up",       "down 5 6", "drag 9 8",
                                               "up",       "pick 7 7",      "pick 7 7", "follow 1", "drag 2 2"};
    EXPECT_EQ(viewer.calls, expected);
}

}  // namespace
