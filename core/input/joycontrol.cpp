/*
 * Turns joystick elements into game input: buttons send key IDs through a list of maps, and axes
 * are scaled from the slots of three global axis sets. load builds default mappings from axis
 * roles and button order, then lets the manager read its file, which comes back through
 * joystickSettings into readGameBlock and overrides them. The assign methods change the mapping in
 * memory and then ask the manager to write the file, which reaches writeGameBlock by the same
 * route. The axis sets are shared globals that outlive the control, while the button maps belong
 * to it. Both only point at elements and never delete them.
 */
#include "core/input/joycontrol.h"

#include <cstring>
#include <string>

#include "core/input/epic.h"
#include "core/input/keys.h"
#include "support/tag.h"

using Joystick::joystickManager;

// ---- axis sets ----

namespace {

template <class Set>
Set emptySet(std::initializer_list<int> bipolarAxes) {
    // The record has no initialisers, so s starts with indeterminate contents and the loops must
    // fill all three arrays.
    Set s;
    for (auto& v : s.values) v = kAxisAbsent;
    for (auto& e : s.elements) e = nullptr;
    for (auto& b : s.bipolar) b = 0;
    for (int i : bipolarAxes) s.bipolar[i] = 1;
    return s;
}

}  // namespace

// Slots 0 to 2 (XAxis, YAxis, RudderAxis in the name table) run from -1 to +1, the other fifteen
// from 0 to 1.
template <>
SAircraftAxes TMakeDefault<SAircraftAxes>() {
    return emptySet<SAircraftAxes>({0, 1, 2});
}
template <>
SHelicopterAxes TMakeDefault<SHelicopterAxes>() {
    return emptySet<SHelicopterAxes>({0, 1, 2});
}
// Only slot 0 is bipolar here; slots 1 and 2 run from 0 to 1.
template <>
SGroundAxes TMakeDefault<SGroundAxes>() {
    return emptySet<SGroundAxes>({0});
}

// The constructors of these sets call TMakeDefault, so they must stay below its specialisations:
// C++ wants a specialisation declared before its first use.
CAircraftAxisAccess aircraftAxes;
CHelicopterAxisAccess helicopterAxes;
CGroundAxisAccess groundAxes;

namespace {

// The position is the slot index. It must agree with the slots chosen in makeDefaultAxes and with
// the numbers saved in the "Aircraft Axis" lines, so reordering the names would change what a
// saved file means.
const char* const kAircraftAxisNames[18] = {
    "XAxis",         "YAxis",         "RudderAxis",    "TrimAxis",      "RBrakeAxis",   "LBrakeAxis",
    "Throttle1Axis", "Throttle2Axis", "Throttle3Axis", "Throttle4Axis", "Mixture1Axis", "Mixture2Axis",
    "Mixture3Axis",  "Mixture4Axis",  "Prop1Axis",     "Prop2Axis",     "Prop3Axis",    "Prop4Axis"};

}  // namespace

const char* aircraftAxisName(int index) { return index >= 0 && index < 18 ? kAircraftAxisNames[index] : nullptr; }

int aircraftAxisIndex(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < 18; ++i)
        if (std::strcmp(kAircraftAxisNames[i], name) == 0) return i;
    return -1;
}

// ---- the control ----

CJoystickControl* currentJoystickControl = nullptr;
CJoystickSettings joystickSettings;

// The manager holds this small object, not the control, so it finds the control at the time of the
// call. Without one, nothing is written.
void CJoystickSettings::write(std::FILE* file) {
    if (currentJoystickControl) currentJoystickControl->writeGameBlock(file);
}

void CJoystickSettings::read(std::FILE* file) {
    if (currentJoystickControl) currentJoystickControl->readGameBlock(file);
}

CControl* createJoystickControl() { return new CJoystickControl; }

// The joystick manager must exist before this runs. The newest control becomes the current one.
CJoystickControl::CJoystickControl() : CControl(makeTag("joys")) {
    currentJoystickControl = this;
    // From now on the file is written when a mapping changes, not at start and stop.
    joystickManager->saveEnabled = 0;
    joystickManager->setGameSettings(&joystickSettings);
    createEpicInterface();
}

CJoystickControl::~CJoystickControl() {
    joystickManager->clearGameSettings(&joystickSettings);
    // A newer control may have taken over; its pointer must survive the end of an older one.
    if (currentJoystickControl == this) currentJoystickControl = nullptr;
    deleteMaps();
}

// The list counts from 1, so count() is the index of the last record.
void CJoystickControl::deleteMaps() {
    while (buttonMaps.count()) delete buttonMaps.removeAt(buttonMaps.count());
}

// An ID may sit in several maps, since assignButton can retag one map while another already has
// the ID. The first in list order is returned.
SButtonMap* CJoystickControl::firstMap(std::uint32_t id) const {
    for (std::uint32_t i = 1; i <= buttonMaps.count(); ++i)
        if (buttonMaps.at(i)->id == id) return buttonMaps.at(i);
    return nullptr;
}

int CJoystickControl::isKeyDown(const CZylKey* key) { return key ? isCommandDown(key->idValue()) : 0; }

int CJoystickControl::isCommandDown(std::uint32_t id) {
    SButtonMap* map = firstMap(id);
    return map && map->element && map->element->value() != 0;
}

// Goes through the whole list because several buttons may send the same ID; stopping at the first
// would leave the others sending it from poll.
void CJoystickControl::releaseCommand(std::uint32_t id) {
    for (std::uint32_t i = 1; i <= buttonMaps.count(); ++i) {
        SButtonMap* map = buttonMaps.at(i);
        if (map->id == id && map->element) map->element->release();
    }
}

bool CJoystickControl::hasAxis(int index, SAxisAccess& set) { return set.element(index) != nullptr; }

// Scales the raw value to the slot's range. With min 0 and max 65535, raw 16384 gives t = 0.25,
// which is returned as 0.25 for a one-sided slot and as 2 * 0.25 - 1 = -0.5 for a bipolar one. An
// empty slot returns kAxisAbsent.
float CJoystickControl::getAxis(int index, SAxisAccess& set) {
    Joystick::SElement* e = set.element(index);
    if (!e) return kAxisAbsent;
    float v = static_cast<float>(e->value());
    const float lo = static_cast<float>(e->min);
    const float hi = static_cast<float>(e->max);
    if (lo <= hi) v = v < lo ? lo : v > hi ? hi : v;
    // Equal ends would make the division below divide by zero.
    if (lo == hi) return kAxisAbsent;
    const float t = (v - lo) / (hi - lo);
    return set.isBipolar(index) ? 2.0f * t - 1.0f : t;
}

void CJoystickControl::update() { joystickManager->update(); }
int CJoystickControl::getButtonCount() { return joystickManager->buttonCount(); }

int CJoystickControl::getButtonState(int index) {
    Joystick::SButton* b = joystickManager->buttonAt(index);
    return b ? b->value() : 0;
}

StringSB CJoystickControl::getButtonName(std::uint32_t id) {
    StringSB label;
    if (SButtonMap* map = firstMap(id)) joystickManager->elementLabel(map->element, label);
    return label;
}

void CJoystickControl::poll() {
    if (!controlEventManager) return;
    // A binding's callback may change the maps; the index is checked again each time.
    for (std::uint32_t i = 1; i <= buttonMaps.count(); ++i) {
        SButtonMap* map = buttonMaps.at(i);
        // A held button sends its ID on each poll, not just when it goes down. This must stay the
        // last use of map, because the callback may delete it.
        if (map->element && map->element->value() != 0) controlEventManager->dispatchKeyId(map->id);
    }
}

// The defaults must come first: readGameBlock leaves them alone when the block has another
// version, and falls back on a default button map when the saved element is not found.
void CJoystickControl::load() {
    makeDefaultAxes();
    makeDefaultButtons();
    joystickManager->readFile();
}

bool CJoystickControl::isAvailable() { return true; }

void CJoystickControl::makeDefaultAxes() {
    aircraftAxes.clearElements();
    helicopterAxes.clearElements();
    groundAxes.clearElements();
    // An index of -1 means the role has no slot in that set. A filled slot is kept, so of two axes
    // with role 4 the one the manager lists first gets aircraft slot 6.
    auto mapTo = [](SAxisAccess& set, int index, Joystick::SElement* axis) {
        if (index >= 0 && !set.element(index)) set.setElement(index, axis);
    };
    for (std::int32_t i = 0;; ++i) {
        Joystick::SAxis* axis = joystickManager->axisAt(i);
        if (!axis) break;
        const std::int32_t role = axis->defaultRole;
        int aircraft = -1, helicopter = -1, ground = -1;
        switch (role) {
            case 1:
                aircraft = helicopter = ground = 0;
                break;
            case 2:
                aircraft = helicopter = 1;
                break;
            // Both roles want slot 2; the axis that comes first in the manager's order gets it.
            case 3:
            case 8:
                aircraft = helicopter = 2;
                break;
            case 4:
                aircraft = 6;
                helicopter = 5;
                ground = 1;
                break;
            case 5:
            case 6:
            case 7:
                // Roles 5, 6 and 7 go to slots 7, 8 and 9, Throttle2Axis to Throttle4Axis.
                aircraft = role + 2;
                break;
            case 13:
                aircraft = 5;
                ground = 2;
                break;
            case 14:
                aircraft = 4;
                break;
            case 16:
                aircraft = 3;
                break;
            case 26:
                // Shares slot 5 with role 4, so it counts only when no axis of that role came
                // earlier.
                helicopter = 5;
                break;
            default:
                // Role 18 goes to slot 10 (Mixture1Axis) and role 25 to slot 17 (Prop4Axis).
                if (role >= 18 && role <= 25) aircraft = role - 8;
                break;
        }
        mapTo(aircraftAxes, aircraft, axis);
        mapTo(helicopterAxes, helicopter, axis);
        mapTo(groundAxes, ground, axis);
    }
}

void CJoystickControl::makeDefaultButtons() {
    deleteMaps();
    if (joystickManager->buttonCount() == 0) return;
    static const char* const kOrdinary[] = {"mike", "afrt", "afex", "abrk", "aabk", "agtg", "atct",
                                            "cock", "hveh", "camn", "camp", "cam1", "cam2", "cam3",
                                            "cam4", "cam5", "cam6", "anlt", "allt", "acpl", "ckhm"};
    static const char* const kHatDirections[] = {"cplf", "cprt", "cpup", "cpdn", "ckup",
                                                 "ckdn", "cklf", "ckri", "chpu", "chpd"};
    // Gives each ID the next button of the wanted kind, in manager order, and skips the other
    // kind. Once the buttons run out, the remaining IDs get no map. Four ordinary buttons and a
    // hat with eight directions make 4 + 8 = 12 maps.
    auto pass = [this](const char* const* ids, int count, bool hatButtons) {
        std::int32_t index = 0;
        for (int n = 0; n < count; ++n) {
            Joystick::SButton* b = joystickManager->buttonAt(index);
            while (b && b->isPovButton() != hatButtons) b = joystickManager->buttonAt(++index);
            if (b) buttonMaps.append(new SButtonMap{makeTag(ids[n]), b});
            ++index;
        }
    };
    // The counts must match the lengths of the two arrays; a larger one would read past the end.
    pass(kOrdinary, 21, false);
    pass(kHatDirections, 10, true);
}

namespace {

// Writes all three lines even for an unmapped slot, because readReference expects them in this
// number and order.
void writeReference(std::FILE* file, const Joystick::SElement* e) {
    const char* interfaceName = "";
    const char* deviceName = "";
    const char* elementName = "";
    if (e) {
        elementName = e->getName() ? e->getName() : "";
        if (e->device) {
            deviceName = e->device->getName() ? e->device->getName() : "";
            if (e->device->interface && e->device->interface->getName())
                interfaceName = e->device->interface->getName();
        }
    }
    Joystick::writeLine(file, "  Interface: %s", interfaceName);
    Joystick::writeLine(file, "  Device: %s", deviceName);
    Joystick::writeLine(file, "  Element: %s", elementName);
}

Joystick::SElement* findIn(Joystick::SElement* list, const std::string& name) {
    for (Joystick::SElement* e = list; e; e = e->next)
        if (e->getName() && name == e->getName()) return e;
    return nullptr;
}

// Returns null both for a malformed reference and for an element that is not connected, so callers
// cannot tell these apart. A line with the wrong prefix has already been consumed by then.
Joystick::SElement* readReference(std::FILE* file) {
    static const char* const kPrefixes[3] = {"  Interface: ", "  Device: ", "  Element: "};
    std::string names[3];
    for (int n = 0; n < 3; ++n) {
        std::string line;
        if (!Joystick::readLine(file, line) || !Joystick::startsWith(line, kPrefixes[n])) return nullptr;
        names[n] = line.substr(std::strlen(kPrefixes[n]));
    }
    for (Joystick::CJoyInterface* i = joystickManager->interfaces; i; i = i->next) {
        if (!i->getName() || names[0] != i->getName()) continue;
        for (Joystick::SDevice* d = i->devices; d; d = d->next) {
            if (!d->getName() || names[1] != d->getName()) continue;
            // If this device lacks the element, the search goes on to the next device of the same
            // name.
            for (Joystick::SElement* list : {d->axes, d->buttons, d->hats})
                if (Joystick::SElement* e = findIn(list, names[2])) return e;
        }
    }
    return nullptr;
}

bool numberAfter(const std::string& line, const char* prefix, long long& out) {
    if (!Joystick::startsWith(line, prefix)) return false;
    char* end = nullptr;
    const char* digits = line.c_str() + std::strlen(prefix);
    out = std::strtoll(digits, &end, 10);
    // strtoll leaves end at digits when it finds no number. Text after the number is ignored.
    return end != digits;
}

}  // namespace

void CJoystickControl::writeGameBlock(std::FILE* file) {
    Joystick::writeLine(file, "*** Begin Zyl Settings");
    Joystick::writeLine(file, "Version: %d", Joystick::kVersion);
    // The blank line matches no prefix, so readGameBlock passes over it.
    Joystick::writeLine(file, "%s", "");
    auto writeSet = [file](SAxisAccess& set, const char* label) {
        for (int i = 0; i < set.count(); ++i) {
            Joystick::writeLine(file, "%s %d", label, i);
            writeReference(file, set.element(i));
        }
    };
    writeSet(aircraftAxes, "Aircraft Axis");
    writeSet(helicopterAxes, "Helicopter Axis");
    writeSet(groundAxes, "Ground Axis");
    for (std::uint32_t i = 1; i <= buttonMaps.count(); ++i) {
        const SButtonMap* map = buttonMaps.at(i);
        // IDs are saved as signed decimals, "mike" as 1835625317. An ID with the top bit set comes
        // out negative, and the cast to uint32_t in readGameBlock restores it.
        Joystick::writeLine(file, "Button %d", static_cast<std::int32_t>(map->id));
        writeReference(file, map->element);
    }
    Joystick::writeLine(file, "*** End Zyl Settings");
}

// The checks on the first two lines return before any mapping is touched, so a refused block
// leaves the current mappings whole.
void CJoystickControl::readGameBlock(std::FILE* file) {
    std::string line;
    long long version = 0;
    if (!Joystick::readLine(file, line) || line != "*** Begin Zyl Settings") return;
    if (!Joystick::readLine(file, line) || !numberAfter(line, "Version: ", version) || version != Joystick::kVersion)
        return;

    struct Section {
        const char* prefix;
        SAxisAccess* set;
        // 18 is the size of the largest set, so every slot index fits.
        bool seen[18];
    } sections[] = {{"Aircraft Axis ", &aircraftAxes, {}},
                    {"Helicopter Axis ", &helicopterAxes, {}},
                    {"Ground Axis ", &groundAxes, {}}};
    // The current maps are set aside, not deleted, so that a button line can take its old map back
    // and the list ends up in the file's order.
    SButtonMapList aside;
    while (buttonMaps.count()) aside.append(buttonMaps.removeAt(1));

    while (Joystick::readLine(file, line) && !Joystick::startsWith(line, "*** End Zyl Settings")) {
        long long number = 0;
        bool axisLine = false;
        for (Section& s : sections) {
            if (!numberAfter(line, s.prefix, number)) continue;
            axisLine = true;
            // The reference is read before the range check so that its three lines are consumed
            // even when the slot number is dropped.
            Joystick::SElement* e = readReference(file);
            if (number >= 0 && number < s.set->count()) {
                s.set->setElement(static_cast<int>(number), e);
                s.seen[number] = true;
            }
            break;
        }
        if (axisLine || !numberAfter(line, "Button ", number)) continue;
        const auto id = static_cast<std::uint32_t>(number);
        if (!keyManager->findKey(id)) continue;  // its reference lines pass as unknown lines
        Joystick::SElement* e = readReference(file);
        SButtonMap* kept = nullptr;
        for (std::uint32_t i = 1; i <= aside.count(); ++i) {
            if (aside.at(i)->id == id) {
                kept = aside.removeAt(i);
                break;
            }
        }
        // A known ID whose element is not found keeps its old button, whereas an axis slot becomes
        // null in that case. A repeated ID finds no map left aside and adds a second one if its
        // element exists.
        if (kept) {
            if (e) kept->element = e;
            buttonMaps.append(kept);
        } else if (e) {
            buttonMaps.append(new SButtonMap{id, e});
        }
    }
    // Slots the block did not name lose their defaults, and so do the button maps still set aside.
    for (Section& s : sections)
        for (int i = 0; i < s.set->count(); ++i)
            if (!s.seen[i]) s.set->setElement(i, nullptr);
    while (aside.count()) delete aside.removeAt(aside.count());
}

// Keeps an element in at most one slot of the given set; the other sets are not searched. A null
// element empties the slot, and an index out of range changes and saves nothing.
void CJoystickControl::assignAxis(int index, SAxisAccess& set, Joystick::SElement* element) {
    if (index < 0 || index >= set.count()) return;
    for (int i = 0; i < set.count(); ++i)
        if (i != index && element && set.element(i) == element) set.setElement(i, nullptr);
    set.setElement(index, element);
    joystickManager->writeFile();
}

void CJoystickControl::restoreDefaultButtons() {
    makeDefaultButtons();
    joystickManager->writeFile();
}

void CJoystickControl::assignButton(const char* id, Joystick::SElement* element) { assignButton(makeTag(id), element); }

// Changes only the first map that has either the ID or the element. If the ID matches, the map
// takes the new element, or is deleted when that is null; if only the element matches, the map
// takes the new ID. Without a match a new map is added, unless the element is null, and then
// nothing is saved.
void CJoystickControl::assignButton(std::uint32_t id, Joystick::SElement* element) {
    bool changed = false;
    for (std::uint32_t i = 1; i <= buttonMaps.count(); ++i) {
        SButtonMap* map = buttonMaps.at(i);
        if (map->id != id && (!element || map->element != element)) continue;
        if (map->id == id) {
            if (element) {
                map->element = element;
            } else {
                delete buttonMaps.removeAt(i);
            }
        } else {
            map->id = id;
        }
        changed = true;
        break;
    }
    if (!changed && element) {
        buttonMaps.append(new SButtonMap{id, element});
        changed = true;
    }
    if (changed) joystickManager->writeFile();
}
