/*
 * Carries values between the selected object and the window controls, using tables that pair a
 * menu item or check box with a stored value or flag. Each window enters itself in its global
 * pointer when constructed and fills itself from gSelectedObject; its destructor clears the
 * pointer, so the four pointers record which window is open. A change of selection arrives through
 * syncSceneryPropertyWindowsFor, which refills the open window, closes it or swaps it for another.
 * Edits travel back when an 'aply' notice reaches the base eventNotice, which hands
 * gSelectedObject to the window's apply. A new window reads the global, not an argument, so
 * gSelectedObject must be set before the sync runs.
 */
#include "editor/propertywindows.h"

#include <cstdio>
#include <string>

#include "core/flight/groundvehicle.h"
#include "core/models/modelmanager.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/antenna.h"
#include "core/sim/editobject.h"
#include "core/sim/modelobject.h"
#include "core/sim/windsock.h"
#include "editor/sceneryeditor.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"

// The windows are owned through these pointers: the code below drops the result of new, and
// deleteWindow later deletes through the pointer that the constructor filled.
CSEObjectPropertiesWindow* gSEObjectPropertiesWindow = nullptr;
CSEVehiclePropertiesWindow* gSEVehiclePropertiesWindow = nullptr;
CSEBeaconPropertiesWindow* gSEBeaconPropertiesWindow = nullptr;
CSETowerPropertiesWindow* gSETowerPropertiesWindow = nullptr;

namespace {

// Ties a check box to one gestalt flag. With onWhenSet false the box shows the opposite of the
// flag, and show and apply both honour that, so an inverted box needs no special code.
struct SFlagBox {
    const char* id;
    std::uint32_t flag;
    bool onWhenSet;
};

// 'snap' is on while the object follows the ground, that is while its flag is clear.
constexpr SFlagBox kObjectFlagBoxes[] = {
    {"snap", gestalt::noGroundFollow, false}, {"towr", gestalt::tower, true},
    {"snam", gestalt::placed, true},          {"hide", gestalt::distanceHidden, true},
    {"sink", gestalt::lowered, true},         {"ligh", gestalt::editor2, true},
    {"shdw", gestalt::castsShadow, true},
};

// Pairs a menu item's tag text with the number stored in the object. Both directions search the
// same table, so a new item needs just one new row.
struct SMenuValue {
    const char* item;
    std::int32_t value;
};

constexpr SMenuValue kDetailItems[] = {{"spar", 1}, {"norm", 3}, {"comp", 5}};
constexpr SMenuValue kLensItems[] = {{"wg__", 2}, {"yg__", 3}, {"wgy_", 4}, {"swg_", 5}, {"y___", 6}, {"g___", 7}};
constexpr SMenuValue kColourItems[] = {{"red_", 0}, {"wht_", 1}};
constexpr SMenuValue kSpeedItems[] = {{"slow", 0}, {"fast", 1}};
constexpr SMenuValue kNumberItems[] = {{"1___", 1}, {"3___", 3}, {"5___", 5}};

// Finds the menu item for a stored value, or 0 when no row has it; showMenuValue takes that 0 as
// "no item". With kDetailItems, 3 gives the tag of "norm" and 2 gives 0.
template <std::size_t N>
std::uint32_t itemForValue(const SMenuValue (&table)[N], std::int32_t value) {
    for (const SMenuValue& entry : table)
        if (entry.value == value) return makeTag(entry.item);
    return 0;
}

// The reverse search. On a miss it returns false and leaves value untouched, so a caller can load
// value with a default first, as the tower window's apply does.
template <std::size_t N>
bool valueForItem(const SMenuValue (&table)[N], std::uint32_t item, std::int32_t& value) {
    for (const SMenuValue& entry : table)
        if (makeTag(entry.item) == item) {
            value = entry.value;
            return true;
        }
    return false;
}

// Values without an item leave the menu as it was.
template <std::size_t N>
void showMenuValue(CZylWindow& window, const char* menu, const SMenuValue (&table)[N], std::int32_t value) {
    if (const std::uint32_t item = itemForValue(table, value)) window.setChildValue(makeTag(menu), static_cast<int>(item));
}

// Reads the item now chosen in the menu and turns it into its stored value; false means that the
// menu holds nothing the table knows.
template <std::size_t N>
bool chosenValue(CZylWindow& window, const char* menu, const SMenuValue (&table)[N], std::int32_t& value) {
    return valueForItem(table, static_cast<std::uint32_t>(window.getChildValue(makeTag(menu))), value);
}

// Copied at once: the manager hands out one shared text for every call.
std::string managerModelName(const CModelManager* manager, bool& found) {
    // A missing manager and a manager without a name both give found = false. A name whose text is
    // null still counts as found but comes back as an empty string.
    const StringSB* name = manager ? manager->currentModelName() : nullptr;
    found = name != nullptr;
    return name && name->text() ? std::string(name->text()) : std::string();
}

// The day model's name, and the night model's (the day one's without a night model).
void showModelNames(CZylWindow& window, const CModelObject& object) {
    bool hasDay = false, hasNight = false;
    const std::string day = managerModelName(object.dayModelManager(), hasDay);
    const std::string night = managerModelName(object.nightModelManager(), hasNight);
    window.setChildText(makeTag("dmdl"), day.c_str());
    // The choice rests on hasNight, not on the text being empty, so a night model with an empty
    // name shows as empty and not as the day model.
    window.setChildText(makeTag("nmdl"), hasNight ? night.c_str() : day.c_str());
}

void setFlag(CWorldObject& object, std::uint32_t flag, bool set) {
    if (set)
        object.setGestalt(flag);
    else
        object.clearGestalt(flag);
}

// Takes the count separately because the id arrays decay to pointers here; callers pass std::size
// of the same array.
void enableAll(CZylWindow& window, const char* const* ids, std::size_t count, bool flag) {
    for (std::size_t i = 0; i < count; ++i) window.enableChild(makeTag(ids[i]), flag);
}

std::string childText(CZylWindow& window, const char* id) {
    char text[256] = {};
    // The string is built from the returned pointer, not from the buffer, and a null return
    // becomes an empty string.
    const char* got = window.getChildText(makeTag(id), text, sizeof text);
    return got ? std::string(got) : std::string();
}

// Takes the pointer by reference so that the caller's global itself ends up null. Deleting null
// does nothing, so callers can name windows that are not open.
template <class T>
void deleteWindow(T*& window) {
    delete window;  // the destructor clears the pointer
    window = nullptr;
}

}  // namespace

// Lets the toolkit handle the notice first, then acts on an action from the 'aply' child alone. It
// returns 1 in each case.
int CSEPropertyWindowBase::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this || source->id != makeTag("aply")) return 1;
    // The object written is the current selection, which need not be the one on display: a tower
    // window stays open when a beacon is selected. Each apply therefore casts the object again and
    // does nothing when the cast fails.
    if (gSelectedObject) apply(gSelectedObject);
    return 1;
}

// ---- model objects ----

namespace {
constexpr const char* kObjectControls[] = {"type", "dmdl", "nmdl", "size", "name", "snap", "towr",
                                           "snam", "hide", "sink", "ligh", "shdw", "deta", "aply", "rest"};
}

// Registers the window before filling it. Called from the constructor, show runs this class's own
// version.
CSEObjectPropertiesWindow::CSEObjectPropertiesWindow() : CSEPropertyWindowBase("editobpr.win") {
    gSEObjectPropertiesWindow = this;
    show(gSelectedObject);
}

CSEObjectPropertiesWindow::~CSEObjectPropertiesWindow() {
    // The check keeps a window that is going away from clearing the pointer of another that has
    // since taken its place.
    if (gSEObjectPropertiesWindow == this) gSEObjectPropertiesWindow = nullptr;
}

void CSEObjectPropertiesWindow::show(CWorldObject* object) {
    auto* model = dynamic_cast<CModelObject*>(object);
    // Null, or an object that is not a CModelObject, disables the whole list, 'aply' and 'rest'
    // included.
    enableAll(*this, kObjectControls, std::size(kObjectControls), model != nullptr);
    if (!model) {
        setChildText(makeTag("type"), "N/A");
        setChildText(makeTag("size"), "N/A");
        for (const char* id : {"name", "dmdl", "nmdl"}) setChildText(makeTag(id), "");
        // The light and shadow boxes are only disabled.
        for (const char* id : {"snap", "towr", "snam", "hide", "sink"}) setChildValue(makeTag(id), 0);
        return;
    }
    setChildText(makeTag("type"), "Model object");
    setChildText(makeTag("name"), model->getName().text() ? model->getName().text() : "");
    SVector low, high;
    model->getBoundingBox(low, high);
    char size[96];
    // The casts cut towards zero instead of rounding: 25.7 shows as 25 and -12.3 as -12.
    std::snprintf(size, sizeof size, "%d ft. tall x %d ft. wide x %d ft. deep", static_cast<int>(high.y),
                  static_cast<int>(high.x), static_cast<int>(high.z));
    setChildText(makeTag("size"), size);
    showModelNames(*this, *model);
    for (const SFlagBox& box : kObjectFlagBoxes) {
        const bool set = model->testGestalt(box.flag) != 0;
        // The box is on when the flag's state equals onWhenSet. For 'snap' a set noGroundFollow
        // compares true with false and gives 0; a clear one gives 1.
        setChildValue(makeTag(box.id), set == box.onWhenSet ? 1 : 0);
    }
    showMenuValue(*this, "deta", kDetailItems, model->getDetailLevel());
}

void CSEObjectPropertiesWindow::apply(CWorldObject* object) {
    auto* model = dynamic_cast<CModelObject*>(object);
    if (!model) return;
    // The name is written unconditionally, so an emptied field empties the object's name.
    model->setName(childText(*this, "name").c_str());
    for (const SFlagBox& box : kObjectFlagBoxes) {
        const bool on = getChildValue(makeTag(box.id)) != 0;
        // Inverts the comparison in show: 'snap' on compares true with false, so noGroundFollow is
        // cleared; 'snap' off sets it.
        setFlag(*model, box.flag, on == box.onWhenSet);
    }
    std::int32_t level = 0;
    // A menu without a known item leaves the level alone, so an object at level 2 is not forced to
    // 1, 3 or 5.
    if (chosenValue(*this, "deta", kDetailItems, level)) model->setDetailLevel(level);
}

int CSEObjectPropertiesWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeAction && source && source != this && source->id == makeTag("rest")) {
        // Goes straight to CZylWindow, since the base class would add nothing but the 'aply' test,
        // which cannot match here.
        CZylWindow::eventNotice(source, event, data);
        // The selected object rides with the edit object, so both are levelled.
        if (auto* selected = dynamic_cast<CModelObject*>(gSelectedObject)) {
            // While the marker is the current object, updateSceneryEditor copies its angles to the
            // selected object at each pass, so levelling the object alone would be undone at the
            // next one.
            if (gEditObject) gEditObject->setAngularPosition(SVector());
            selected->setAngularPosition(SVector());
        }
        return 1;
    }
    return CSEPropertyWindowBase::eventNotice(source, event, data);
}

// ---- wheeled vehicles ----

namespace {
constexpr const char* kVehicleControls[] = {"type", "dmdl", "nmdl", "path", "name", "snam", "aply"};
}

CSEVehiclePropertiesWindow::CSEVehiclePropertiesWindow() : CSEPropertyWindowBase("editwvpr.win") {
    gSEVehiclePropertiesWindow = this;
    show(gSelectedObject);
}

CSEVehiclePropertiesWindow::~CSEVehiclePropertiesWindow() {
    if (gSEVehiclePropertiesWindow == this) gSEVehiclePropertiesWindow = nullptr;
}

void CSEVehiclePropertiesWindow::show(CWorldObject* object) {
    // The pointer is replaced at each call and becomes null for anything that is not a wheeled
    // vehicle; the rest of the method tests it.
    vehicle = dynamic_cast<CWheeledVehicle*>(object);
    enableAll(*this, kVehicleControls, std::size(kVehicleControls), vehicle != nullptr);
    if (!vehicle) {
        setChildText(makeTag("type"), "N/A");
        for (const char* id : {"name", "dmdl", "nmdl", "path"}) setChildText(makeTag(id), "");
        setChildValue(makeTag("snam"), 0);
        return;
    }
    setChildText(makeTag("type"), "Wheeled vehicle object");
    setChildText(makeTag("name"), vehicle->getName().text() ? vehicle->getName().text() : "");
    showModelNames(*this, *vehicle);
    const char* path = vehicle->getPathFileName().text();
    setChildText(makeTag("path"), path ? path : "");
    setChildValue(makeTag("snam"), vehicle->testGestalt(gestalt::placed) ? 1 : 0);
}

// The name and the placed flag are the two things written back; both belong to CModelObject, so
// the cast goes no further. The model and path names are display only.
void CSEVehiclePropertiesWindow::apply(CWorldObject* object) {
    auto* model = dynamic_cast<CModelObject*>(object);
    if (!model) return;
    model->setName(childText(*this, "name").c_str());
    setFlag(*model, gestalt::placed, getChildValue(makeTag("snam")) != 0);
}

// ---- airport beacons ----

CSEBeaconPropertiesWindow::CSEBeaconPropertiesWindow() : CSEPropertyWindowBase("editbcnp.win") {
    gSEBeaconPropertiesWindow = this;
    show(dynamic_cast<CAirportBeacon*>(gSelectedObject));
}

CSEBeaconPropertiesWindow::~CSEBeaconPropertiesWindow() {
    if (gSEBeaconPropertiesWindow == this) gSEBeaconPropertiesWindow = nullptr;
}

void CSEBeaconPropertiesWindow::show(CWorldObject* object) {
    auto* beacon = dynamic_cast<CAirportBeacon*>(object);
    enableChild(makeTag("lens"), beacon != nullptr);
    enableChild(makeTag("aply"), beacon != nullptr);
    // Values from 3 to 7 are looked up; anything else, and no beacon at all, shows 'wg__'. So 3
    // shows 'yg__', while 2 and 9 both show 'wg__'.
    const std::int32_t lens = beacon ? beacon->getLensSequence() : 2;
    setChildValue(makeTag("lens"), static_cast<int>(lens >= 3 && lens <= 7 ? itemForValue(kLensItems, lens)
                                                                           : makeTag("wg__")));
}

void CSEBeaconPropertiesWindow::apply(CWorldObject* object) {
    auto* beacon = dynamic_cast<CAirportBeacon*>(object);
    std::int32_t lens = 0;
    // The setter is reached only with a beacon and a known menu item, so the 0 that lens starts
    // with is never stored.
    if (beacon && chosenValue(*this, "lens", kLensItems, lens)) beacon->setLensSequence(lens);
}

// ---- antenna towers ----

CSETowerPropertiesWindow::CSETowerPropertiesWindow() : CSEPropertyWindowBase("edittwrp.win") {
    gSETowerPropertiesWindow = this;
    show(dynamic_cast<CAntennaObject*>(gSelectedObject));
}

CSETowerPropertiesWindow::~CSETowerPropertiesWindow() {
    if (gSETowerPropertiesWindow == this) gSETowerPropertiesWindow = nullptr;
}

void CSETowerPropertiesWindow::show(CWorldObject* object) {
    auto* tower = dynamic_cast<CAntennaObject*>(object);
    for (const char* id : {"colr", "sped", "numb", "aply"}) enableChild(makeTag(id), tower != nullptr);
    // Without a tower the menus are disabled but keep their last items.
    if (!tower) return;
    showMenuValue(*this, "colr", kColourItems, tower->flashColour());
    showMenuValue(*this, "sped", kSpeedItems, tower->flashSpeed());
    showMenuValue(*this, "numb", kNumberItems, tower->flashNumber());
}

void CSETowerPropertiesWindow::apply(CWorldObject* object) {
    auto* tower = dynamic_cast<CAntennaObject*>(object);
    if (!tower) return;
    // Starts from the tower's own values because chosenValue leaves them alone on a miss. A tower
    // with colour 2, which has no item, keeps colour 2 while its number and speed change.
    std::int32_t colour = tower->flashColour(), speed = tower->flashSpeed(), number = tower->flashNumber();
    chosenValue(*this, "colr", kColourItems, colour);
    chosenValue(*this, "sped", kSpeedItems, speed);
    chosenValue(*this, "numb", kNumberItems, number);
    // Number, colour and type are set in one call, so the type, which has no control here, is read
    // from the tower and passed back unchanged.
    tower->setLights(number, colour, tower->flashType());
    tower->setFlashSpeed(speed);
}

// ---- keeping in step ----

void syncSceneryPropertyWindowsFor(CWorldObject* selected) {
    // With no selection the three special windows close, but the object window stays open and
    // shows its "N/A" state.
    if (!selected) {
        deleteWindow(gSETowerPropertiesWindow);
        deleteWindow(gSEBeaconPropertiesWindow);
        deleteWindow(gSEVehiclePropertiesWindow);
        if (gSEObjectPropertiesWindow) gSEObjectPropertiesWindow->show(nullptr);
        return;
    }
    // The special classes are tested before the general case, because a wheeled vehicle, for one,
    // is also a CModelObject and would otherwise get the object window.
    if (dynamic_cast<CAntennaObject*>(selected)) {
        if (gSETowerPropertiesWindow) {
            gSETowerPropertiesWindow->show(selected);
        } else if (gSEObjectPropertiesWindow) {
            // Only an open object window is swapped for a tower window; an open beacon or vehicle
            // window stays as it is, and with nothing open nothing opens. The old window goes
            // before the new one is made, so two are never open together.
            deleteWindow(gSEObjectPropertiesWindow);
            deleteWindow(gSEVehiclePropertiesWindow);
            deleteWindow(gSEBeaconPropertiesWindow);
            new CSETowerPropertiesWindow;
        }
    } else if (dynamic_cast<CWindsock*>(selected)) {
        // A windsock has no window of its own. It closes the object window and leaves any other
        // open with its former contents.
        deleteWindow(gSEObjectPropertiesWindow);
    } else if (dynamic_cast<CAirportBeacon*>(selected)) {
        if (gSEBeaconPropertiesWindow) {
            gSEBeaconPropertiesWindow->show(selected);
        } else if (gSEObjectPropertiesWindow) {
            deleteWindow(gSEObjectPropertiesWindow);
            deleteWindow(gSEVehiclePropertiesWindow);
            deleteWindow(gSETowerPropertiesWindow);
            new CSEBeaconPropertiesWindow;
        }
    } else if (dynamic_cast<CWheeledVehicle*>(selected)) {
        if (gSEVehiclePropertiesWindow) {
            gSEVehiclePropertiesWindow->show(selected);
        } else if (gSEObjectPropertiesWindow) {
            deleteWindow(gSEObjectPropertiesWindow);
            deleteWindow(gSEBeaconPropertiesWindow);
            deleteWindow(gSETowerPropertiesWindow);
            new CSEVehiclePropertiesWindow;
        }
    } else if (gSEObjectPropertiesWindow) {
        // From here on the object has none of the special classes. An open object window is
        // refilled; an open special window gives way to a new object window, which fills itself
        // from gSelectedObject.
        gSEObjectPropertiesWindow->show(selected);
    } else if (gSETowerPropertiesWindow) {
        deleteWindow(gSETowerPropertiesWindow);
        deleteWindow(gSEBeaconPropertiesWindow);
        deleteWindow(gSEVehiclePropertiesWindow);
        new CSEObjectPropertiesWindow;
    } else if (gSEBeaconPropertiesWindow) {
        deleteWindow(gSEBeaconPropertiesWindow);
        deleteWindow(gSEVehiclePropertiesWindow);
        new CSEObjectPropertiesWindow;
    } else if (gSEVehiclePropertiesWindow) {
        deleteWindow(gSEVehiclePropertiesWindow);
        new CSEObjectPropertiesWindow;
    }
}

void showScenerySelectedProperties(CWorldObject* selected) {
    // With a window open the sync rules decide, so a double click does not force the window of the
    // object's own class.
    if (gSEObjectPropertiesWindow || gSEVehiclePropertiesWindow || gSEBeaconPropertiesWindow ||
        gSETowerPropertiesWindow) {
        syncSceneryPropertyWindowsFor(selected);
        return;
    }
    if (!selected || dynamic_cast<CWindsock*>(selected)) return;
    // Same class order as in the sync, with the general window last. The pointers come back
    // through the globals that the constructors set.
    if (dynamic_cast<CAntennaObject*>(selected))
        new CSETowerPropertiesWindow;
    else if (dynamic_cast<CAirportBeacon*>(selected))
        new CSEBeaconPropertiesWindow;
    else if (dynamic_cast<CWheeledVehicle*>(selected))
        new CSEVehiclePropertiesWindow;
    else
        new CSEObjectPropertiesWindow;
}

void deleteSceneryPropertyWindows() {
    deleteWindow(gSEObjectPropertiesWindow);
    deleteWindow(gSEVehiclePropertiesWindow);
    deleteWindow(gSEBeaconPropertiesWindow);
    deleteWindow(gSETowerPropertiesWindow);
}
