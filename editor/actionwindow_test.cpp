/*
 * Tests the action window by sending button presses and menu choices to it and checking the
 * marker, the world, the selection and the window globals. The ActionWindow fixture swaps in a key
 * manager whose Ctrl state the tests set, installs the real window set and undoes both afterwards.
 * Much of the tested state is global, so each test that points a global at a local object must
 * reset it before that object goes out of scope. The last two tests run a whole editor session,
 * from start to stop and release.
 */
#include "editor/actionwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/input/keys.h"
#include "core/terrain/sceneryfile.h"
#include "editor/gotowindows.h"
#include "editor/infowindows.h"
#include "editor/pathwindows.h"
#include "editor/placemodel.h"
#include "editor/placevehicle.h"
#include "editor/propertywindows.h"
#include "editor/substitution.h"
#include "editor/templates.h"
#include "editor/testing/editor_windows.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"

namespace {

// Ctrl reads as held while it is set.
class ControlKeys : public CZylKeyManager {
public:
    bool isControlDown() const override { return control; }
    bool control = false;
};

// The tests create the action window with new and mostly leave it. The destructor deletes it
// through its global, which works because the window registers itself on construction.
class ActionWindow : public EditorWindowTest {
protected:
    // The old key manager is remembered before the test's own one replaces it, so the destructor
    // can put it back.
    ActionWindow() : previousKeys_(keyManager) {
        keyManager = &keys;
        installSceneryEditorWindows();
    }
    ~ActionWindow() override {
        delete gSEActionWindow;
        delete gSELocationWindow;
        delete gSETileInfoWindow;
        delete gSESubtileInfoWindow;
        // The window set is taken out after the windows are deleted, and the slewing flag is
        // cleared so that a test ending in mid-slew does not affect the next one.
        removeSceneryEditorWindows();
        gButtonSlewing = 0;
        keyManager = previousKeys_;
    }

    // Nearer the front: earlier among the desktop's children.
    static bool inFrontOf(CComponent* a, CComponent* b) {
        const auto all = desktop->children();
        return std::find(all.begin(), all.end(), a) < std::find(all.begin(), all.end(), b);
    }
    // The marker's turn about the vertical axis, in radians. A left turn makes it smaller.
    double heading() const { return marker->getAngularPosition().y; }

    ControlKeys keys;

private:
    CZylKeyManager* previousKeys_;
};

TEST_F(ActionWindow, TurningWithControlHeldIsFortyFiveDegreesAPressWithoutRepeat) {
    world.setSceneryEditorActive(true);
    auto* window = new CSEActionWindow;
    ASSERT_NE(window->rotateLeftButton, nullptr);
    ASSERT_NE(window->rotateRightButton, nullptr);
    keys.control = true;
    const double start = heading();
    press(*window, "rotl");
    // The Ctrl press itself switches repeat off, so this is checked after one press and before the
    // second.
    EXPECT_EQ(window->rotateLeftButton->autoRepeat, 0);
    press(*window, "rotl");
    // Two left presses of 45 degrees add up to minus a quarter turn. std::remainder brings the
    // difference into the range from -pi to pi, so a heading that wraps past a full turn still
    // compares correctly.
    EXPECT_NEAR(std::remainder(heading() - start, 2 * M_PI), -M_PI / 2, 1e-9);
    press(*window, "rotr");
    // One press to the right takes back half of it: -90 + 45 = -45 degrees from the start.
    EXPECT_NEAR(std::remainder(heading() - start, 2 * M_PI), -M_PI / 4, 1e-9);

    // Without Ctrl the button repeats and turns at the slew rate, not by a step.
    keys.control = false;
    const double before = heading();
    press(*window, "rotl");
    EXPECT_NE(window->rotateLeftButton->autoRepeat, 0);
    // The sum is near zero only if the turn was exactly 45 degrees to the left, so a clear
    // distance from zero shows that the plain press did not make the fixed step.
    EXPECT_GT(std::fabs(std::remainder(heading() - before, 2 * M_PI) + M_PI / 4), 1e-3);
    world.setSceneryEditorActive(false);
}

TEST_F(ActionWindow, AHeldSlewButtonMovesTheMarkerEachRepeatAndItsReleaseStopsItAtTheNextEvent) {
    world.setSceneryEditorActive(true);
    auto* window = new CSEActionWindow;
    CZylButton* forward = window->slewButtons[0];
    ASSERT_NE(forward, nullptr);
    EXPECT_NE(forward->autoRepeat, 0);
    EXPECT_FLOAT_EQ(forward->repeatInterval, 0.01f);
    marker->setPosition(makePosition(100000.0, 30000.0, 0.0));
    // The pressed state is set by hand because eventNotice reads it from the button to tell a held
    // button from a released one.
    forward->pressed = 1;
    press(*window, "slup");
    EXPECT_EQ(gButtonSlewing, 1);
    // Kept to compare with the next action: the second one must move the marker on from here, not
    // merely leave it away from the start.
    const SPosition once = marker->position();
    EXPECT_NE(once.latitude, 100000.0);
    press(*window, "slup");
    EXPECT_NE(marker->position().latitude, once.latitude);

    forward->pressed = 0;
    // Any event from a button other than the slew ones would do. It finds no slew button pressed
    // while the flag is still 1, and that stops the slew.
    press(*window, "lite");
    EXPECT_EQ(gButtonSlewing, 0);
    const SPosition stopped = marker->position();
    // A direct step after the stop must leave the marker in place. This shows that the marker's
    // own slewing has ended and not just the flag.
    marker->stepSlew();
    EXPECT_EQ(marker->position().latitude, stopped.latitude);
    world.setSceneryEditorActive(false);
}

TEST_F(ActionWindow, EachInfoWindowOpensOnceAndComesToTheFrontWhenChosenAgain) {
    auto* window = new CSEActionWindow;
    // Each row holds the address of a window's global rather than its value, since the globals are
    // still null here and are filled only when the menu item is chosen.
    const struct {
        const char* item;
        CZylWindow* const* open;
    } cases[] = {
        {"loca", reinterpret_cast<CZylWindow* const*>(&gSELocationWindow)},
        {"tile", reinterpret_cast<CZylWindow* const*>(&gSETileInfoWindow)},
        {"stil", reinterpret_cast<CZylWindow* const*>(&gSESubtileInfoWindow)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        choose(*window, "wind", c.item);
        CZylWindow* first = *c.open;
        ASSERT_NE(first, nullptr);
        // A new window starts in front of the others. It covers the first one, so the second
        // choice has something to bring that window back over.
        auto* other = new CZylWindow("editgoto.win");
        ASSERT_TRUE(inFrontOf(other, first));
        choose(*window, "wind", c.item);
        EXPECT_EQ(*c.open, first);
        // Counting by id catches a second copy even if the global still points to the first
        // window.
        int copies = 0;
        for (CComponent* child : desktop->children())
            if (dynamic_cast<CZylWindow*>(child) && child->id == first->id) ++copies;
        EXPECT_EQ(copies, 1);
        EXPECT_TRUE(inFrontOf(first, other));
    }
    // Closed, a window lets the menu build a new one.
    delete gSELocationWindow;
    // The destructor must clear the global, or the next choice would try to raise a deleted
    // window.
    EXPECT_EQ(gSELocationWindow, nullptr);
    choose(*window, "wind", "loca");
    EXPECT_NE(gSELocationWindow, nullptr);
}

TEST_F(ActionWindow, TheEditButtonsFollowTheSelection) {
    auto* window = new CSEActionWindow;
    CModelObject placed;
    // The flags "others" and "trash" are the expected results: "others" covers the property and
    // both rotate buttons. The middle row matters most, since gathered objects alone must enable
    // the trash button and nothing else.
    struct {
        bool selected;
        bool gathered;
        bool others;
        bool trash;
    } cases[] = {{true, false, true, true}, {false, true, false, true}, {false, false, false, false}};
    for (const auto& c : cases) {
        gSelectedObject = c.selected ? &placed : nullptr;
        // Emptied in each round, or the object gathered in the second case would still enable the
        // trash button in the third.
        gSelection.removeAll();
        if (c.gathered) gSelection.append(&placed);
        window->refresh();
        EXPECT_EQ(window->propButton->isEnabled(), c.others);
        EXPECT_EQ(window->rotateLeftButton->isEnabled(), c.others);
        EXPECT_EQ(window->rotateRightButton->isEnabled(), c.others);
        EXPECT_EQ(window->trashButton->isEnabled(), c.trash);
    }
    // The object lives on the stack, so no global may still point to it when the test returns.
    gSelectedObject = nullptr;
    gSelection.removeAll();
}

TEST_F(ActionWindow, DeleteTakesTheSelectedObjectElseTheGatheredOnesElseNothing) {
    auto* window = new CSEActionWindow;
    // Both objects are in the world in each case, so "removed" also checks that the others were
    // left alone: with one selected, exactly one of the two must go.
    struct {
        const char* name;
        bool selectOne;
        int gather;
        int removed;
    } cases[] = {{"selected", true, 0, 1}, {"gathered", false, 2, 2}, {"none", false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CModelObject*> placed;
        for (int i = 0; i < 2; ++i) {
            auto* object = new CModelObject;
            object->setGestalt(gestalt::scenery);
            world.addObject(object);
            placed.push_back(object);
        }
        // The globals are set directly, which skips the editor's own selecting and leaves only the
        // delete path under test.
        if (c.selectOne) gSelectedObject = placed[0];
        for (int i = 0; i < c.gather; ++i) gSelection.append(placed[static_cast<std::size_t>(i)]);
        press(*window, "trsh");
        int gone = 0;
        for (CModelObject* object : placed)
            if (!world.containsObject(object)) ++gone;
        EXPECT_EQ(gone, c.removed);
        // Both kinds of selection must be empty after each case, so that nothing still refers to a
        // removed object.
        EXPECT_EQ(gSelectedObject, nullptr);
        EXPECT_EQ(gSelection.count(), 0u);
        // Takes out what the press left behind, so the next case starts without objects from this
        // one. The queued objects are then deleted for good.
        for (CModelObject* object : placed)
            if (world.containsObject(object)) world.removeObject(object, 1);
        world.deleteQueuedObjects(true);
    }
}

TEST_F(ActionWindow, PropertiesOpenOneWindowForTheSelectedObjectAndNoneWithoutIt) {
    auto* window = new CSEActionWindow;
    press(*window, "prop");
    // Without a selected object the press is ignored and no empty window appears.
    EXPECT_EQ(gSEObjectPropertiesWindow, nullptr);

    CModelObject placed;
    placed.setGestalt(gestalt::scenery);
    gSelectedObject = &placed;
    press(*window, "prop");
    CSEObjectPropertiesWindow* open = gSEObjectPropertiesWindow;
    ASSERT_NE(open, nullptr);
    press(*window, "prop");
    // The same pointer after a second press means the open window was used again.
    EXPECT_EQ(gSEObjectPropertiesWindow, open);
    // Cleared before the property windows are deleted and before the local object ends.
    gSelectedObject = nullptr;
    deleteSceneryPropertyWindows();
}

// A manager whose save answers as told, counting the saves.
class AnsweringSceneryManager : public CSceneryManager {
public:
    bool saveEditedScenery() override {
        ++saves;
        return answer;
    }
    bool answer = true;
    int saves = 0;
};

// Notes whether the blinking objects were shown when the save wrote them.
class WatchingSceneryManager : public CSceneryManager {
public:
    bool saveEditedScenery() override {
        selectedShown = gSelectedObject && gSelectedObject->testGestalt(gestalt::visible);
        // The selection counts from 1, so its only member is at(1). The states are read during the
        // save, because looking after the press would not show that the objects were made visible
        // before the write.
        gatheredShown = gSelection.count() == 1 && gSelection.at(1)->testGestalt(gestalt::visible);
        return true;
    }
    bool selectedShown = false, gatheredShown = false;
};

TEST_F(ActionWindow, BlinkingObjectsAreSavedShown) {
    CModelObject selected, gathered;
    selected.setGestalt(gestalt::scenery);
    gathered.setGestalt(gestalt::scenery);
    // Both objects start in the hidden half of the blink, which is the state that must not reach
    // the file.
    selected.clearGestalt(gestalt::visible);
    gathered.clearGestalt(gestalt::visible);
    gSelectedObject = &selected;
    gSelection.append(&gathered);
    WatchingSceneryManager manager;
    CSceneryManager* const previous = currentSceneryManager;
    currentSceneryManager = &manager;
    auto* window = new CSEActionWindow;
    press(*window, "save");
    delete window;
    // The manager is a local object, so the global goes back to the old one before the checks and
    // before the test returns.
    currentSceneryManager = previous;
    gSelectedObject = nullptr;
    gSelection.removeAll();
    EXPECT_TRUE(manager.selectedShown);
    EXPECT_TRUE(manager.gatheredShown);
}

TEST_F(ActionWindow, SavingTellsTheUserWhetherTheChangesAreSaved) {
    const struct {
        bool hasManager, written;
        const char* message;
    } cases[] = {
        {false, false, "Scenery changes saved."},
        {true, true, "Scenery changes saved."},
        {true, false, "Scenery changes could not be saved."},
    };
    CSceneryManager* const previous = currentSceneryManager;
    for (const auto& c : cases) {
        AnsweringSceneryManager manager;
        manager.answer = c.written;
        currentSceneryManager = c.hasManager ? &manager : nullptr;
        auto* window = new CSEActionWindow;
        press(*window, "save");
        // Stays empty if no alert turns up, so a missing alert fails the comparison.
        std::string message;
        for (CComponent* child : desktop->children())
            if (auto* alert = dynamic_cast<CAlert*>(child)) {
                message = textOf(alert->findById(makeTag("mesg")));
                // The alert is deleted so the next case cannot read the old message. The loop ends
                // right after, since the desktop's children have just changed.
                delete alert;
                break;
            }
        delete window;
        currentSceneryManager = previous;
        EXPECT_EQ(message, c.message) << c.hasManager << c.written;
        // One press must save exactly once, and not at all when there is no manager.
        EXPECT_EQ(manager.saves, c.hasManager ? 1 : 0);
    }
}

TEST_F(ActionWindow, TheActionWindowExistsExactlyWhileTheEditorRuns) {
    // The fixture's marker is removed and the globals cleared, so the editor starts with no edit
    // object and no current object.
    delete marker;
    marker = nullptr;
    gEditObject = nullptr;
    gCurrentObject = nullptr;
    startSceneryEditor();
    ASSERT_NE(gSEActionWindow, nullptr);
    EXPECT_NE(gSELocationWindow, nullptr);
    // Both windows open at the start, and the action window must end up in front.
    EXPECT_TRUE(inFrontOf(gSEActionWindow, gSELocationWindow));
    choose(*gSEActionWindow, "wind", "tile");
    ASSERT_NE(gSETileInfoWindow, nullptr);
    // The press deletes the window that is handling it, so this also runs the path on which
    // eventNotice must return without touching its members.
    press(*gSEActionWindow, "exit");
    EXPECT_FALSE(world.isSceneryEditorActive());
    EXPECT_EQ(gSEActionWindow, nullptr);
    EXPECT_EQ(gSELocationWindow, nullptr);
    EXPECT_EQ(gSETileInfoWindow, nullptr);
    releaseSceneryEditor();
}

// Every window that places into the world or moves the marker closes with the editor: left
// open, its buttons would act on an editor that no longer runs.
TEST_F(ActionWindow, LeavingTheEditorClosesTheWindowsOpenedFromItsActionWindow) {
    // As in the test before, the session must start without the fixture's marker.
    delete marker;
    marker = nullptr;
    gEditObject = nullptr;
    gCurrentObject = nullptr;
    startSceneryEditor();
    ASSERT_NE(gSEActionWindow, nullptr);
    // The rows cover the place, template, goto, substitution, plotter and subtile windows. They
    // are read through the addresses of their globals, once after opening and again after the
    // editor stops.
    const struct {
        const char* menu;  // none: a button of the window
        const char* item;
        CZylWindow* const* open;
    } cases[] = {
        {nullptr, "bldg", reinterpret_cast<CZylWindow* const*>(&gSEPlaceModelWindow)},
        {nullptr, "vehi", reinterpret_cast<CZylWindow* const*>(&gSEPlaceVehicleWindow)},
        {nullptr, "towr", reinterpret_cast<CZylWindow* const*>(&gSEPlaceTowerWindow)},
        {"edit", "dtpl", reinterpret_cast<CZylWindow* const*>(&gSEDefineTemplateWindow)},
        {"edit", "ptpl", reinterpret_cast<CZylWindow* const*>(&gSEPlaceTemplateWindow)},
        {"wind", "goto", reinterpret_cast<CZylWindow* const*>(&gSEGotoLocationWindow)},
        {"wind", "gtoa", reinterpret_cast<CZylWindow* const*>(&gSEGotoAirportWindow)},
        {"wind", "subs", reinterpret_cast<CZylWindow* const*>(&gSESubstituteBldgWindow)},
        {"wind", "plot", reinterpret_cast<CZylWindow* const*>(&gSEPathPlotterWindow)},
        {"wind", "stil", reinterpret_cast<CZylWindow* const*>(&gSESubtileInfoWindow)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        if (c.menu)
            choose(*gSEActionWindow, c.menu, c.item);
        else
            press(*gSEActionWindow, c.item);
        // Checked before the stop, since a window that never opened would pass the closing check
        // for nothing.
        EXPECT_NE(*c.open, nullptr);
    }
    // Called directly here, while the test before leaves through the "exit" button.
    stopSceneryEditor();
    EXPECT_FALSE(world.isSceneryEditorActive());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(*c.open, nullptr);
    }
    releaseSceneryEditor();
}

}  // namespace
