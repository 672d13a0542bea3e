#include "editor/propertywindows.h"

#include <gtest/gtest.h>

#include <string>

#include "core/flight/groundvehicle.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/antenna.h"
#include "core/sim/windsock.h"
#include "editor/testing/editor_windows.h"
#include "support/tag.h"

namespace {

enum class EOpen { none, object, vehicle, beacon, tower };

// Reports the open window from the four globals and also checks that no more than one of them is
// set, so each call tests that rule too.
EOpen openWindow() {
    const int open = (gSEObjectPropertiesWindow ? 1 : 0) + (gSEVehiclePropertiesWindow ? 1 : 0) +
                     (gSEBeaconPropertiesWindow ? 1 : 0) + (gSETowerPropertiesWindow ? 1 : 0);
    EXPECT_LE(open, 1);
    if (gSEObjectPropertiesWindow) return EOpen::object;
    if (gSEVehiclePropertiesWindow) return EOpen::vehicle;
    if (gSEBeaconPropertiesWindow) return EOpen::beacon;
    if (gSETowerPropertiesWindow) return EOpen::tower;
    return EOpen::none;
}

// A model object whose box the test sets.
class SizedObject : public CModelObject {
public:
    void getBoundingBox(SVector& low, SVector& high) override {
        // Fractions and a negative depth make truncation visible: rounding would turn 25.7 into 26
        // and 40.9 into 41.
        low = SVector(-40.9, 0.0, 12.3);
        high = SVector(40.9, 25.7, -12.3);
    }
};

class PropertyWindows : public EditorWindowTest {
protected:
    // The destructor's body runs before the members are destroyed, so the windows close while the
    // fixture's objects still exist.
    ~PropertyWindows() override { deleteSceneryPropertyWindows(); }

    void open(EOpen kind) {
        switch (kind) {
            // The result of new can be dropped because the constructor stores the window in its
            // global, from which it is deleted later.
            case EOpen::object: new CSEObjectPropertiesWindow; break;
            case EOpen::vehicle: new CSEVehiclePropertiesWindow; break;
            case EOpen::beacon: new CSEBeaconPropertiesWindow; break;
            case EOpen::tower: new CSETowerPropertiesWindow; break;
            case EOpen::none: break;
        }
    }
    // Selecting the object tells the windows, as the editor does.
    void select(CWorldObject* object) {
        // The global is set before the sync because a window that the sync creates fills itself
        // from it.
        gSelectedObject = object;
        syncSceneryPropertyWindowsFor(object);
    }
    static std::string text(CZylWindow& window, const char* id) { return textOf(window.findById(makeTag(id))); }

    // The special objects load their own models: plain ones stand in.
    struct StandInModels {
        // models_ is declared ahead of the scenery objects, so these registrations are in place
        // before any of them is constructed, and the registry outlives them.
        StandInModels() {
            for (const char* kind : {"3dmd", "artc", "bspm", "keyf"})
                registry.add(category::modl, makeTag(kind), &newObject<TestModel>);
        }
        ScopedModelRegistry registry;
    } models_;
    CModelObject model;
    CWindsock windsock;
    CAirportBeacon beacon;
    CAntennaObject tower;
    CWheeledVehicle vehicle;
};

// Each row gives the open window, the selection and the window expected afterwards. An object
// window swaps to any special class, and a special window swaps back for a plain model, but a
// tower window stays for a beacon.
TEST_F(PropertyWindows, TheOpenWindowFollowsTheClassOfTheSelection) {
    struct {
        EOpen before;
        const char* selected;
        EOpen after;
    } cases[] = {
        {EOpen::object, "windsock", EOpen::none},   {EOpen::object, "tower", EOpen::tower},
        {EOpen::object, "beacon", EOpen::beacon},   {EOpen::object, "vehicle", EOpen::vehicle},
        {EOpen::tower, "beacon", EOpen::tower},     {EOpen::tower, "model", EOpen::object},
        {EOpen::beacon, "model", EOpen::object},    {EOpen::vehicle, "model", EOpen::object},
        {EOpen::vehicle, "none", EOpen::none},      {EOpen::object, "none", EOpen::object},
        {EOpen::none, "model", EOpen::none},        {EOpen::vehicle, "windsock", EOpen::vehicle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        SCOPED_TRACE(static_cast<int>(c.before));
        // Clears the selection first, so the window opens empty and the class change comes from
        // select alone.
        gSelectedObject = nullptr;
        open(c.before);
        const std::string which = c.selected;
        // A name outside the list, such as "none", ends at nullptr and tests an empty selection.
        CWorldObject* object = which == "windsock" ? static_cast<CWorldObject*>(&windsock)
                               : which == "tower"  ? &tower
                               : which == "beacon" ? &beacon
                               : which == "vehicle" ? &vehicle
                               : which == "model"  ? &model
                                                   : nullptr;
        select(object);
        EXPECT_EQ(openWindow(), c.after);
        // Closing here lets the next row start with no window open.
        deleteSceneryPropertyWindows();
    }
}

TEST_F(PropertyWindows, ATowerWindowKeptOpenForABeaconStillShowsTheTower) {
    tower.setLights(5, 1, 0);
    // No window is open yet, so this sync changes nothing; the window opened next picks the tower
    // up from gSelectedObject.
    select(&tower);
    open(EOpen::tower);
    CSETowerPropertiesWindow* window = gSETowerPropertiesWindow;
    select(&beacon);
    // The same pointer shows that the window was neither deleted nor rebuilt. The items below
    // still match setLights(5, 1, 0): number 5 and colour 1.
    ASSERT_EQ(gSETowerPropertiesWindow, window);
    EXPECT_EQ(window->getChildValue(makeTag("numb")), static_cast<int>(makeTag("5___")));
    EXPECT_EQ(window->getChildValue(makeTag("colr")), static_cast<int>(makeTag("wht_")));
}

TEST_F(PropertyWindows, LevellingSetsBothTheMarkerAndTheSelectedObjectToZero) {
    // Both start with three nonzero angles, so any component left unlevelled on either one would
    // show.
    marker->setAngularPosition(SVector(0.1, 1.2, -0.3));
    model.setAngularPosition(SVector(-0.2, 2.0, 0.4));
    select(&model);
    open(EOpen::object);
    press(*gSEObjectPropertiesWindow, "rest");
    for (const SVector& angles : {marker->getAngularPosition(), model.getAngularPosition()}) {
        EXPECT_EQ(angles.x, 0.0);
        EXPECT_EQ(angles.y, 0.0);
        EXPECT_EQ(angles.z, 0.0);
    }
}

TEST_F(PropertyWindows, TheObjectWindowShowsNothingWithoutASelectionAndAppliesOnlyOnApply) {
    open(EOpen::object);
    CSEObjectPropertiesWindow& window = *gSEObjectPropertiesWindow;
    EXPECT_EQ(text(window, "type"), "N/A");
    EXPECT_EQ(text(window, "size"), "N/A");
    EXPECT_FALSE(window.findById(makeTag("snap"))->isEnabled());
    press(window, "aply");  // nothing selected: nothing happens

    model.setName("Hangar");
    // One inverted flag and one plain flag: the set noGroundFollow must show as 'snap' off, the
    // set castsShadow as 'shdw' on.
    model.setGestalt(gestalt::noGroundFollow | gestalt::castsShadow);
    model.setDetailLevel(2);  // no item: the menu stays as it was
    select(&model);
    EXPECT_EQ(text(window, "type"), "Model object");
    EXPECT_EQ(text(window, "name"), "Hangar");
    EXPECT_EQ(window.getChildValue(makeTag("snap")), 0);  // it does not follow the ground
    EXPECT_EQ(window.getChildValue(makeTag("shdw")), 1);

    window.setChildValue(makeTag("snap"), 1);
    window.setChildValue(makeTag("sink"), 1);
    window.setChildValue(makeTag("shdw"), 0);
    window.setChildText(makeTag("name"), "Shed");
    // The box is already changed but the object is not, because nothing is written before 'aply'.
    EXPECT_TRUE(model.testGestalt(gestalt::noGroundFollow));
    press(window, "aply");
    // Turning 'snap' on must clear its flag, while 'sink' on sets its own and 'shdw' off clears
    // its own.
    EXPECT_FALSE(model.testGestalt(gestalt::noGroundFollow));
    EXPECT_TRUE(model.testGestalt(gestalt::lowered));
    EXPECT_FALSE(model.testGestalt(gestalt::castsShadow));
    EXPECT_STREQ(model.getName().text(), "Shed");
    // Level 2 survives the first apply because the menu holds no item from the table; choosing
    // 'comp' below stores 5.
    EXPECT_EQ(model.getDetailLevel(), 2);

    window.setChildValue(makeTag("deta"), static_cast<int>(makeTag("comp")));
    press(window, "aply");
    EXPECT_EQ(model.getDetailLevel(), 5);
}

TEST_F(PropertyWindows, TheObjectWindowShowsTheSizeTruncatedAndTheDayModelForAMissingNightOne) {
    // This object is local and dies before the fixture's destructor runs, so the test ends by
    // selecting null, which drops the pointer to it.
    SizedObject sized;
    sized.loadModel("hangar.smf", makeTag("comp"), 0, 0);
    select(&sized);
    open(EOpen::object);
    CSEObjectPropertiesWindow& window = *gSEObjectPropertiesWindow;
    EXPECT_EQ(text(window, "size"), "25 ft. tall x 40 ft. wide x -12 ft. deep");
    EXPECT_EQ(text(window, "dmdl"), "hangar.smf");
    EXPECT_EQ(text(window, "nmdl"), "hangar.smf");
    sized.loadNightModel("hangarN.smf", makeTag("comp"), 0, 0);
    // Loading a night model does not notify the window, so it has to be shown again to pick up the
    // new name.
    window.show(&sized);
    EXPECT_EQ(text(window, "nmdl"), "hangarN.smf");
    select(nullptr);
    EXPECT_EQ(text(window, "dmdl"), "");
}

TEST_F(PropertyWindows, TheVehicleWindowShowsTheVehicleAndAppliesItsNameFlag) {
    open(EOpen::vehicle);
    CSEVehiclePropertiesWindow& window = *gSEVehiclePropertiesWindow;
    EXPECT_EQ(text(window, "type"), "N/A");
    // A window opened without a selection holds a null vehicle; after select it must point at the
    // very object chosen.
    EXPECT_EQ(window.vehicle, nullptr);
    vehicle.setGestalt(gestalt::placed);
    select(&vehicle);
    EXPECT_EQ(window.vehicle, &vehicle);
    EXPECT_EQ(text(window, "type"), "Wheeled vehicle object");
    EXPECT_EQ(window.getChildValue(makeTag("snam")), 1);
    window.setChildValue(makeTag("snam"), 0);
    press(window, "aply");
    EXPECT_FALSE(vehicle.testGestalt(gestalt::placed));
}

TEST_F(PropertyWindows, TheTowerWindowChangesOnlyWhatItHasItemsFor) {
    // Number 3 has an item and colour 2 has none; type 1 has no control at all. Applying other
    // changes must leave the last two alone.
    tower.setLights(3, 2, 1);  // a colour without an item
    select(&tower);
    open(EOpen::tower);
    CSETowerPropertiesWindow& window = *gSETowerPropertiesWindow;
    EXPECT_EQ(window.getChildValue(makeTag("numb")), static_cast<int>(makeTag("3___")));
    window.setChildValue(makeTag("sped"), static_cast<int>(makeTag("fast")));
    window.setChildValue(makeTag("numb"), static_cast<int>(makeTag("5___")));
    press(window, "aply");
    EXPECT_EQ(tower.flashSpeed(), 1);
    EXPECT_EQ(tower.flashNumber(), 5);
    EXPECT_EQ(tower.flashType(), 1);
    EXPECT_EQ(tower.flashColour(), 2);
    // Once an item is chosen the colour does change: 'wht_' stands for 1.
    window.setChildValue(makeTag("colr"), static_cast<int>(makeTag("wht_")));
    press(window, "aply");
    EXPECT_EQ(tower.flashColour(), 1);
}

TEST_F(PropertyWindows, TheBeaconWindowShowsAndStoresTheLensType) {
    struct {
        std::int32_t lens;
        // The first two rows have items of their own; 2 and 9 lie outside 3 to 7 and fall back to
        // 'wg__'.
        const char* item;
    } cases[] = {{3, "yg__"}, {7, "g___"}, {2, "wg__"}, {9, "wg__"}};
    select(&beacon);
    open(EOpen::beacon);
    CSEBeaconPropertiesWindow& window = *gSEBeaconPropertiesWindow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lens);
        beacon.setLensSequence(c.lens);
        window.show(&beacon);
        EXPECT_EQ(window.getChildValue(makeTag("lens")), static_cast<int>(makeTag(c.item)));
    }
    // The way back: 'swg_' is stored as 5.
    window.setChildValue(makeTag("lens"), static_cast<int>(makeTag("swg_")));
    press(window, "aply");
    EXPECT_EQ(beacon.getLensSequence(), 5);
}

}  // namespace
