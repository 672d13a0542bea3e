/*
 * Drives the editor through its free functions and program-wide variables, with a world and a set
 * of windows that stand in for the running game. The fixture makes that world the current
 * situation, puts a user object in it and undoes this afterwards. A typical test places objects at
 * offsets from the user, starts the editor, then imitates a click by calling the function it leads
 * to, with mouseButtons or the keyboard table set first where a button or modifier matters.
 * Results are read from the editor's variables, the objects' positions and flags, and what the
 * windows recorded.
 */
#include "editor/sceneryeditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/input/mouse.h"
#include "core/math/viewpoint.h"
#include "core/sim/editobject.h"
#include "core/sim/frameservices.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "core/sim/testing/flat_globe.h"
#include "core/sim/testing/view_testing.h"
#include "core/terrain/scenerydetail.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

// A world whose mouse stands over a chosen ground point, over the 3D view or over a window.
class EditorWorld : public CSituation {
public:
    // Ignores the mouse coordinates and reports success with the chosen point, so a drag has an
    // exact target. The drag test relies on this pick while overWorld stays false.
    int pickGroundPoint(int, int, SPosition& out) override {
        out = ground;
        return 1;
    }
    bool isMouseOverWorldView() override { return overWorld; }

    SPosition ground;
    bool overWorld = false;
};

// Logs window calls in order and keeps the last text written to each location field, so tests can
// check both the sequence and the final contents.
class RecordingEditorWindows : public CSceneryEditorWindows {
public:
    void openLocationWindow() override { calls.push_back("location"); }
    void openActionWindow() override { calls.push_back("action"); }
    void deleteEditorWindows() override { calls.push_back("delete"); }
    void syncPropertyWindows(CWorldObject* selected) override { calls.push_back(selected ? "sync" : "sync none"); }
    // The base class answers false; an open window is claimed here so that the field tests have
    // texts to look at.
    bool locationWindowOpen() override { return true; }
    void setLocationField(std::uint32_t id, const char* text) override {
        // Four characters of the tag and a terminator, since the buffer is then used as a string
        // key such as "mlat".
        char name[5];
        tagToString(id, name);
        fields[name] = text;
    }

    std::vector<std::string> calls;
    std::map<std::string, std::string> fields;
};

// Lets the situation ask which object the editor holds as its marker. It takes effect only after
// setFrameServices installs it.
class EditedObjectServices : public CFrameServices {
public:
    CWorldObject* sceneryEditorObject() override { return getEditedObject(); }
};

// The editor's state is program-wide: each test starts from none and puts it all back.
class SceneryEditorTest : public ::testing::Test {
protected:
    // The initialisers read the globals before the body overwrites them; setting the situation or
    // making the user current any earlier would save the test's own values.
    SceneryEditorTest()
        : previousSituation_(situation),
          previousCurrent_(gCurrentObject),
          previousCamera_(gCameraObject),
          previousFocus_(gFocusObject),
          previousDetail_(sceneryDetailLevel) {
        situation = &world;
        setSceneryEditorWindows(&windows);
        user = new CModelObject;
        user->setGestalt(gestalt::selectable);
        // The third argument is the altitude, so the user starts at height zero.
        user->setPosition(makePosition(100000.0, 800000.0, 0.0));
        world.addObject(user);
        user->makeCurrent(1, 1);
    }
    ~SceneryEditorTest() override {
        // Must come first: stopping the editor still needs the test's world as the situation and
        // the recording windows in place.
        releaseSceneryEditor();
        gSelectedObject = nullptr;
        gSelection.removeAll();
        gCircleSelecting = gDraggingSelected = gShowVehicleTrack = gPathPlotterOpen = gDraggingPathPoint = 0;
        gSavedCurrentObject = gSavedUserObject = nullptr;
        sceneryEditorShown = 0;
        // The windows object is a member and dies after this body, so the editor must drop its
        // pointer here.
        setSceneryEditorWindows(nullptr);
        // Comes after the release because stopping the editor writes back the level saved at its
        // start, which would otherwise overwrite this one.
        setSceneryDetailLevel(previousDetail_);
        gCurrentObject = previousCurrent_;
        gCameraObject = previousCamera_;
        gFocusObject = previousFocus_;
        situation = previousSituation_;
    }

    // A placed scenery object at the offset (ft) from the user.
    CModelObject* placeObject(const SVector& offset, std::uint32_t flags = gestalt::scenery) {
        auto* object = new CModelObject;
        object->setGestalt(flags);
        object->setPosition(addVector(user->position(), offset));
        world.addObject(object);
        return object;
    }

    // Compares only east and north, to 0.05 ft; height is left unchecked. A mismatch is reported
    // without ending the test.
    static void expectOffset(const SPosition& at, const SPosition& from, const SVector& offset) {
        const SVector actual = subtractPosition(at, from);
        EXPECT_NEAR(actual.x, offset.x, 0.05);
        EXPECT_NEAR(actual.z, offset.z, 0.05);
    }

    EditorWorld world;
    RecordingEditorWindows windows;
    CModelObject* user = nullptr;

private:
    CSituation* previousSituation_;
    CWorldObject* previousCurrent_;
    CWorldObject* previousCamera_;
    CWorldObject* previousFocus_;
    int previousDetail_;
};

// The level to restore is taken afresh at each start: 3 goes to 5 and back to 3, then 1 goes to 5
// and back to 1. The marker keeps its address, as stopping takes it out of the world without
// deleting it.
TEST_F(SceneryEditorTest, StartingAgainReusesTheMarkerAndTheDetailLevelComesBackAfterEachStop) {
    setSceneryDetailLevel(3);
    startSceneryEditor();
    CEditObject* marker = gEditObject;
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(world.isSceneryEditorActive());
    EXPECT_EQ(sceneryDetailLevel, 5);
    EXPECT_EQ(gCurrentObject, marker);
    EXPECT_EQ(gCameraObject, marker);
    EXPECT_NE(user->getHolder(), nullptr);
    EXPECT_TRUE(world.containsObject(marker));
    expectOffset(marker->position(), user->position(), SVector());
    // The comparison covers order and number of calls: both windows open before the property
    // windows are told that nothing is selected.
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"location", "action", "sync none"}));

    stopSceneryEditor();
    EXPECT_FALSE(world.isSceneryEditorActive());
    EXPECT_EQ(sceneryDetailLevel, 3);
    EXPECT_EQ(gCurrentObject, user);
    EXPECT_EQ(gCameraObject, user);
    EXPECT_EQ(user->getHolder(), nullptr);
    EXPECT_FALSE(world.containsObject(marker));
    EXPECT_EQ(windows.calls.back(), "delete");

    setSceneryDetailLevel(1);
    startSceneryEditor();
    EXPECT_EQ(gEditObject, marker);
    EXPECT_EQ(sceneryDetailLevel, 5);
    stopSceneryEditor();
    EXPECT_EQ(sceneryDetailLevel, 1);
}

TEST_F(SceneryEditorTest, TheSituationKeepsTheMarkerWhileTheEditorRuns) {
    EditedObjectServices services;
    setFrameServices(&services);
    startSceneryEditor();
    // The removal is refused because the frame services name this object as the one being edited;
    // once the editor stops, the marker does leave the world.
    world.removeObject(gEditObject, 0);
    EXPECT_TRUE(world.containsObject(gEditObject));
    stopSceneryEditor();
    EXPECT_FALSE(world.containsObject(gEditObject));
    // The services are a local object and the fixture does not reset them, so the pointer must be
    // cleared before the scope ends.
    setFrameServices(nullptr);
}

TEST_F(SceneryEditorTest, ASecondClickDragsTheSelectedObjectAlongTheMousesGroundPoint) {
    CModelObject* house = placeObject(SVector(100.0, 0.0, 200.0));
    startSceneryEditor();
    selectSceneryObject(house);
    EXPECT_EQ(gSelectedObject, house);
    EXPECT_EQ(gDraggingSelected, 0);
    EXPECT_NEAR(gEditOffset.x, 100.0, 0.05);
    EXPECT_NEAR(gEditOffset.z, 200.0, 0.05);

    // The first click only selects and records the offset; clicking the object already selected is
    // what begins a drag.
    selectSceneryObject(house);
    EXPECT_EQ(gDraggingSelected, 1);
    world.ground = addVector(gEditObject->position(), SVector(-300.0, 0.0, 50.0));
    // The button has to be down when the frame step runs, since a step that finds it up ends the
    // drag.
    world.mouseButtons = kMouseLeft;
    updateSceneryEditor();
    expectOffset(house->position(), world.ground, SVector());
    EXPECT_NEAR(gEditOffset.x, -300.0, 0.05);
    EXPECT_NEAR(gEditOffset.z, 50.0, 0.05);

    // Released: the object keeps its new offset as the marker moves on.
    world.mouseButtons = 0;
    updateSceneryEditor();
    EXPECT_EQ(gDraggingSelected, 0);
    // The marker goes 1000 ft east and the next step places the house from gEditOffset again, so
    // it travels the same 1000 ft and stays 300 ft west and 50 ft north of the marker.
    gEditObject->setPosition(addVector(gEditObject->position(), SVector(1000.0, 0.0, 0.0)));
    updateSceneryEditor();
    expectOffset(house->position(), gEditObject->position(), SVector(-300.0, 0.0, 50.0));
}

TEST_F(SceneryEditorTest, OverAWindowTheMouseFieldsHaveNoPlace) {
    placeObject(SVector(100.0, 0.0, 0.0));
    placeObject(SVector(20000.0, 0.0, 0.0));
    world.overWorld = false;
    startSceneryEditor();
    updateSceneryEditor();
    // The count of 4 is the user, the two placed objects and the marker. The mouse's elevation
    // falls back to "0.0", unlike its other fields.
    const std::map<std::string, std::string> expected = {{"mlat", "N/A"}, {"mlon", "N/A"}, {"mele", "0.0"},
                                                         {"mtex", "N/A"}, {"mgxz", "N/A"}, {"mtxz", "N/A"},
                                                         {"nobj", "4"},   {"nob2", "3"}};
    // Indexing the map creates an empty text for a field that was never written, so a missing
    // field fails here as well.
    for (const auto& [id, text] : expected) EXPECT_EQ(windows.fields[id], text) << id;
    EXPECT_FALSE(windows.fields["lati"].empty());
    EXPECT_NE(windows.fields["lati"][0], ' ');
}

TEST_F(SceneryEditorTest, DeselectingLevelsTheMarkerButKeepsItsHeading) {
    // The mast does not follow the ground, and selecting it passes that flag to the marker;
    // deselecting must take it off again.
    CModelObject* mast = placeObject(SVector(50.0, 0.0, 0.0), gestalt::scenery | gestalt::noGroundFollow);
    startSceneryEditor();
    selectSceneryObject(mast);
    EXPECT_NE(gEditObject->testGestalt(gestalt::noGroundFollow), 0u);
    gEditObject->setAngularPosition(SVector(0.1, 0.2, 0.3));
    // Imitates the hidden half of the blink, to prove that deselecting never leaves an object
    // invisible.
    mast->clearGestalt(gestalt::visible);
    deselectSceneryObject();
    EXPECT_EQ(gSelectedObject, nullptr);
    const SVector angles = gEditObject->getAngularPosition();
    EXPECT_EQ(angles.x, 0.0);
    EXPECT_DOUBLE_EQ(angles.y, 0.2);
    EXPECT_EQ(angles.z, 0.0);
    EXPECT_EQ(gEditObject->testGestalt(gestalt::noGroundFollow), 0u);
    EXPECT_NE(mast->testGestalt(gestalt::visible), 0u);
}

// Either the scenery or the editor1 flag is enough by itself; the placed flag alone is not.
// Deselecting after each case keeps one result from carrying into the next.
TEST_F(SceneryEditorTest, OnlyPlacedSceneryAndEditorVehiclesCanBeSelected) {
    struct Case {
        std::uint32_t flags;
        bool selected;
    } cases[] = {{gestalt::scenery, true}, {gestalt::editor1, true}, {0, false}, {gestalt::placed, false}};
    startSceneryEditor();
    for (const Case& c : cases) {
        CModelObject* object = placeObject(SVector(10.0, 0.0, 10.0), c.flags);
        selectSceneryObject(object);
        EXPECT_EQ(gSelectedObject == object, c.selected) << c.flags;
        deselectSceneryObject();
    }
}

// With the edge 100 ft from the centre, the object at 50 ft is gathered and the one at 150 ft is
// not. The one at 10 ft lies inside but lacks the scenery flag, so the count stays at one.
TEST_F(SceneryEditorTest, ACircleGathersThePlacedObjectsWithinItWhileTheButtonIsDown) {
    ScopedDrawState state;
    CModelObject* near = placeObject(SVector(50.0, 0.0, 0.0));
    placeObject(SVector(0.0, 0.0, 150.0));
    placeObject(SVector(10.0, 0.0, 0.0), 0);
    startSceneryEditor();
    clickSceneryGround(user->position());
    EXPECT_EQ(gCircleSelecting, 1);
    gCircleEdge = addVector(user->position(), SVector(100.0, 0.0, 0.0));
    world.mouseButtons = kMouseLeft;
    drawSceneryEditorOverlay();
    ASSERT_EQ(gSelection.count(), 1u);
    // Positions in this list start at 1.
    EXPECT_EQ(gSelection.at(1), near);

    // Drawing the overlay with the button up closes the circle but keeps what it gathered.
    world.mouseButtons = 0;
    drawSceneryEditorOverlay();
    EXPECT_EQ(gCircleSelecting, 0);
    EXPECT_EQ(gSelection.count(), 1u);
    updateSceneryEditor();
    EXPECT_EQ(near->testGestalt(gestalt::visible), 0u);  // it blinks
    deselectSceneryObject();
    EXPECT_EQ(gSelection.count(), 0u);
    EXPECT_NE(near->testGestalt(gestalt::visible), 0u);
}

}  // namespace

namespace {

TEST_F(SceneryEditorTest, ADeletedObjectIsLetGoAndADeletedMarkerEndsTheEditor) {
    setSceneryDetailLevel(3);
    CModelObject* house = placeObject(SVector(100.0, 0.0, 0.0));
    startSceneryEditor();
    selectSceneryObject(house);
    // Called by hand while the house still exists, so the editor drops its pointer before the
    // object is removed and freed.
    sceneryObjectDestroyed(house);
    EXPECT_EQ(gSelectedObject, nullptr);
    world.removeObject(house, 0);
    delete house;

    // The flight ends with the editor on: the situation deletes the marker with its world.
    CEditObject* marker = gEditObject;
    // The active flag is dropped before the marker goes, so the detail level and the windows must
    // be put right by the marker's deletion and not by a normal stop.
    world.setSceneryEditorActive(false);
    world.removeObject(marker, 0);
    delete marker;
    EXPECT_EQ(gEditObject, nullptr);
    EXPECT_EQ(sceneryDetailLevel, 3);
    EXPECT_EQ(sceneryEditorShown, 0);
    EXPECT_EQ(windows.calls.back(), "delete");
}

}  // namespace

namespace {

// Holds Shift or Ctrl down on the keyboard table while it lives.
class HeldModifier {
public:
    // The old value is read before the 1 is written, and the destructor puts it back, so nested or
    // earlier key states survive.
    explicit HeldModifier(int scanCode) : code_(scanCode), previous_(keyDown[scanCode]) { keyDown[code_] = 1; }
    ~HeldModifier() { keyDown[code_] = previous_; }
    // A copy would restore the key when it died, releasing it while the first holder still lives.
    HeldModifier(const HeldModifier&) = delete;
    HeldModifier& operator=(const HeldModifier&) = delete;

private:
    int code_;
    std::uint8_t previous_;
};

constexpr int kLeftShiftCode = 42;
constexpr int kControlCode = 29;

TEST_F(SceneryEditorTest, ShiftMovesTheMarkerOntoTheObjectOrTheGroundPoint) {
    CModelObject* house = placeObject(SVector(400.0, 0.0, -250.0));
    house->setAngularPosition(SVector(0.0, 1.25, 0.0));
    startSceneryEditor();
    // Held to the end of the test, so it changes both clicks: the marker jumps to the house and
    // takes its heading, leaving a zero offset, then jumps to the ground point.
    HeldModifier shift(kLeftShiftCode);
    selectSceneryObject(house);
    EXPECT_EQ(gSelectedObject, house);
    expectOffset(gEditObject->position(), house->position(), SVector());
    EXPECT_DOUBLE_EQ(gEditObject->getAngularPosition().y, 1.25);
    EXPECT_EQ(gEditOffset.x, 0.0);
    EXPECT_EQ(gEditOffset.z, 0.0);

    const SPosition there = addVector(user->position(), SVector(-800.0, 0.0, 900.0));
    clickSceneryGround(there);
    expectOffset(gEditObject->position(), there, SVector());
    EXPECT_EQ(gSelectedObject, house);  // the selection stays
}

TEST_F(SceneryEditorTest, CtrlClickOnTheGroundCopiesTheSelectedObjectThereButNoSimulatedOne) {
    CModelObject* house = placeObject(SVector(100.0, 0.0, 0.0));
    house->setName("House");
    startSceneryEditor();
    selectSceneryObject(house);
    const std::int32_t before = world.objectCount();
    const SPosition there = addVector(user->position(), SVector(0.0, 0.0, 600.0));
    {
        // The inner scope releases Ctrl before the next object is selected, which keeps that a
        // plain click.
        HeldModifier control(kControlCode);
        clickSceneryGround(there);
    }
    // Fatal, because the lines below dereference the selection.
    ASSERT_NE(gSelectedObject, nullptr);
    ASSERT_NE(gSelectedObject, house);
    EXPECT_EQ(world.objectCount(), before + 1);
    EXPECT_TRUE(world.containsObject(gSelectedObject));
    EXPECT_STREQ(static_cast<CModelObject*>(gSelectedObject)->getName().text(), "House");
    expectOffset(gSelectedObject->position(), there, SVector());
    expectOffset(house->position(), user->position(), SVector(100.0, 0.0, 0.0));
    EXPECT_NE(gSelectedObject->getHolder(), nullptr);

    // A simulated object with the scenery flag can be selected, but Ctrl-click must neither add an
    // object nor change the selection.
    auto* moving = new CSimulatedObject;
    moving->setGestalt(gestalt::scenery);
    world.addObject(moving);
    selectSceneryObject(moving);
    ASSERT_EQ(gSelectedObject, moving);
    const std::int32_t withMoving = world.objectCount();
    {
        HeldModifier control(kControlCode);
        clickSceneryGround(there);
    }
    EXPECT_EQ(world.objectCount(), withMoving);
    EXPECT_EQ(gSelectedObject, moving);
}

}  // namespace

namespace {

// The lines the pipeline hands the renderer, each a pair of ends with its colour.
struct RecordedEditorLines {
    // Static because the renderer's entry is a plain function pointer and cannot carry an object.
    static inline std::vector<SLitVertex> ends;
    static void record(SLitVertex* v, int n, int) { ends.insert(ends.end(), v, v + n); }
};

TEST_F(SceneryEditorTest, TheGlobesPassDrawsTheMarkerAtTheUserObjectUnlessItIsHidden) {
    ScopedDrawState state;
    rendererEntries.APIDLLlineListD3DL = &RecordedEditorLines::record;
    rendererActive = 1;
    startSceneryEditor();
    struct Case {
        // Six ends are three lines; a hidden marker must produce none.
        std::int32_t shown;
        std::size_t ends;
    } cases[] = {{1, 6}, {0, 0}};
    for (const Case& c : cases) {
        gShowEditMarker = c.shown;
        RecordedEditorLines::ends.clear();
        drawSceneryEditorPass();
        ASSERT_EQ(RecordedEditorLines::ends.size(), c.ends) << c.shown;
        float reach = 0.0f;
        for (const SLitVertex& v : RecordedEditorLines::ends) reach = std::max({reach, v.x, v.y, v.z});
        if (c.ends) {
            EXPECT_FLOAT_EQ(reach, 25.0f);
        }
    }
    // The fixture does not reset this variable, so the marker is shown again here for later tests.
    gShowEditMarker = 1;
}

}  // namespace

namespace {

// The mouse at the bottom edge of a 640 x 480 view looks down at some angle; the ground
// below is found up to 105,600 ft along that ray, no farther.
TEST_F(SceneryEditorTest, TheMousesGroundPointLiesWithinTheHoverRay) {
    ScopedDrawState state;
    ScopedFlatGlobe flat;
    const SPosition previousEye = SViewPoint::eye;
    lookBackAlongZ(0.0f);
    float point[3];
    CMini3D::screenToWorld(320.0f, 479.0f, point);
    SVector eye;
    CMini3D::getEyePosition(eye);
    SVector ray{point[0] - eye.x, point[1] - eye.y, point[2] - eye.z};
    ASSERT_LT(ray.y, 0.0);
    // How far a ray of full length descends. If it falls 0.3 ft per foot, the drop is 31,680 ft.
    // An eye at 0.9 of the drop reaches the ground after 95,040 ft and finds it; at 1.1 it would
    // need 116,160 ft, beyond the limit.
    const double drop = kSceneryHoverRay * -ray.y / ray.length();
    startSceneryEditor();
    world.overWorld = true;
    world.mouseX = 320;
    world.mouseY = 479;
    struct Case {
        double altitude;
        bool found;
    } cases[] = {{0.9 * drop, true}, {1.1 * drop, false}};
    for (const Case& c : cases) {
        // Only the height changes between cases; the viewing direction and mouse pixel must stay
        // those used to compute the drop.
        SViewPoint::eye = makePosition(100000.0, 800000.0, c.altitude);
        updateSceneryEditor();
        EXPECT_EQ(windows.fields["mlat"] != "N/A", c.found) << c.altitude;
        EXPECT_EQ(windows.fields["mgxz"] != "N/A", c.found) << c.altitude;
    }
    SViewPoint::eye = previousEye;
}

}  // namespace
