// Feeds arbitrary bytes to the controller settings reader as "control.txt": the manager's
// interfaces, devices, calibrations and compatibility slots, and the game's block of axis
// sets and button mappings, read through the joystick control as the program loads it. No
// hardware: two hand-built interfaces of one name stand in for the device driver. Whatever
// is read is driven with raw values, written out and read back, which must give the same
// mappings and calibrations.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/input/epic.h"
#include "support/testing/fuzz_testing.h"
#include "core/input/joycontrol.h"
#include "wincore/joystick.h"
#include "core/input/keys.h"
#include "support/stringsb.h"

namespace {

using Joystick::joystickManager;

void check(bool condition) {
    if (!condition) std::abort();
}

struct SAxisSpec {
    const char* name;
    std::int32_t role;
};

Joystick::SDevice* makeDevice(const char* deviceName, std::initializer_list<SAxisSpec> axes, int hats, int buttons) {
    auto* d = new Joystick::SDevice;
    d->setName(deviceName);
    for (const SAxisSpec& a : axes) {
        auto* axis = new Joystick::SAxis(a.role);
        axis->setName(a.name);
        d->addAxis(axis);
    }
    for (int i = 0; i < hats; ++i) {
        auto* hat = new Joystick::SHat;
        hat->setName(("POV Hat " + std::to_string(i)).c_str());
        d->addHat(hat);
    }
    for (int i = 0; i < buttons; ++i) {
        auto* button = new Joystick::SButton;
        button->setName(("Button " + std::to_string(i)).c_str());
        d->addButton(button);
    }
    return d;
}

// Two interfaces of one name, as two drivers of one kind would be: both read the same
// blocks of the file. Their devices are named apart so that every element has one address.
Joystick::CJoyInterface* sticks = nullptr;
Joystick::CJoyInterface* pedals = nullptr;
CJoystickControl* control = nullptr;
// Every element of the devices freshDevices made (reading a file only calibrates them).
std::vector<Joystick::SElement*> elements;

void freshDevices() {
    for (Joystick::CJoyInterface* face : {sticks, pedals}) face->stop();
    sticks->addDevice(makeDevice("Stick",
                                 {{"X Axis", Joystick::kRoleX},
                                  {"Y Axis", Joystick::kRoleY},
                                  {"Slider 0", Joystick::kRoleThrottle},
                                  {"RZ Axis", Joystick::kRoleRudder}},
                                 1, 4));
    pedals->addDevice(makeDevice("Pedals", {{"RZ Axis", Joystick::kRoleRudder}, {"Toe", 13}, {"Trim", 16}}, 0, 2));
    for (Joystick::CJoyInterface* face : {sticks, pedals})
        for (Joystick::SDevice* d = face->devices; d; d = d->next) d->open();
    joystickManager->clearCompatibility();
    joystickManager->refreshCompatibility();
    elements.clear();
    for (Joystick::CJoyInterface* face : {sticks, pedals})
        for (Joystick::SDevice* d = face->devices; d; d = d->next)
            for (Joystick::SElement* list : {d->axes, d->hats, d->buttons})
                for (Joystick::SElement* e = list; e; e = e->next) elements.push_back(e);
}

bool known(const Joystick::SElement* e) {
    return !e || std::find(elements.begin(), elements.end(), e) != elements.end();
}

struct SState {
    std::vector<const Joystick::SElement*> mapped;  // compatibility slots, then the axis sets
    std::vector<std::pair<std::uint32_t, const Joystick::SElement*>> buttons;
    std::vector<std::int32_t> calibration;

    bool operator==(const SState&) const = default;
};

SState snapshot() {
    SState s;
    for (const Joystick::SElement* e : joystickManager->compatAxes) s.mapped.push_back(e);
    s.mapped.push_back(joystickManager->compatHat);
    for (const Joystick::SElement* e : joystickManager->compatButtons) s.mapped.push_back(e);
    for (SAxisAccess* set : std::initializer_list<SAxisAccess*>{&aircraftAxes, &helicopterAxes, &groundAxes})
        for (int i = 0; i < set->count(); ++i) s.mapped.push_back(set->element(i));
    for (std::uint32_t i = 1; i <= control->buttonMaps.count(); ++i)
        s.buttons.emplace_back(control->buttonMaps.at(i)->id, control->buttonMaps.at(i)->element);
    for (Joystick::SElement* e : elements) {
        s.calibration.insert(s.calibration.end(), {e->min, e->max, e->center});
        if (auto* a = dynamic_cast<Joystick::SAxis*>(e))
            s.calibration.insert(s.calibration.end(), {a->minZone, a->maxZone, a->swap});
    }
    return s;
}

void checkAxes() {
    for (SAxisAccess* set : std::initializer_list<SAxisAccess*>{&aircraftAxes, &helicopterAxes, &groundAxes}) {
        for (int i = 0; i < set->count(); ++i) {
            const float v = control->getAxis(i, *set);
            check(std::isfinite(v));
            const Joystick::SElement* e = set->element(i);
            if (v != kAxisAbsent && e && e->min < e->max) check(v >= -1.0f && v <= 1.0f);
        }
    }
}

// Moves every element through its range as a device would report it.
void drive() {
    static const std::int32_t kAxisValues[] = {0, 1, 16384, 32767, 32768, 65535};
    static const std::int32_t kHatValues[] = {-1, 0, 45, 90, 180, 315, 359};
    for (std::size_t step = 0; step < std::size(kAxisValues); ++step) {
        for (Joystick::SElement* e : elements) {
            if (dynamic_cast<Joystick::SAxis*>(e))
                e->update(kAxisValues[step]);
            else if (dynamic_cast<Joystick::SHat*>(e))
                e->update(kHatValues[step % std::size(kHatValues)]);
            else if (!dynamic_cast<Joystick::SPOVButton*>(e))
                e->update(static_cast<std::int32_t>(step & 1));
        }
        checkAxes();
        std::int32_t index = -1;
        joystickManager->findMovedAxis(&index);
        joystickManager->findPressedButton(&index);
        for (std::uint32_t i = 1; i <= control->buttonMaps.count(); ++i) {
            const std::uint32_t id = control->buttonMaps.at(i)->id;
            control->isCommandDown(id);
            control->getButtonName(id);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("joystick_fuzz");
    keyManager->buildDefaultSets();
    sticks = new Joystick::CJoyInterface("Test");
    pedals = new Joystick::CJoyInterface("Test");
    joystickManager->addInterface(sticks);
    joystickManager->addInterface(pedals);
    joystickManager->fileName = "control.txt";
    control = new CJoystickControl;  // also adds the card interface, which finds no card
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    freshDevices();
    std::FILE* f = std::fopen("control.txt", "wb");
    if (!f) std::abort();
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) std::abort();

    control->load();
    const SState read = snapshot();
    for (const Joystick::SElement* e : read.mapped) check(known(e));
    for (const auto& [id, e] : read.buttons) check(known(e));
    drive();
    joystickManager->writeDump("dump.txt");

    // What was read, written and read again is the same, whatever the file held.
    joystickManager->loaded = 1;
    joystickManager->writeFile();
    joystickManager->loaded = 0;
    const SState beforeReread = snapshot();
    check(joystickManager->readFile());
    check(snapshot() == beforeReread);

    aircraftAxes.clearElements();
    helicopterAxes.clearElements();
    groundAxes.clearElements();
    for (Joystick::CJoyInterface* face : {sticks, pedals}) face->stop();
    control->makeDefaultButtons();  // no buttons left: the mappings go
    return 0;
}
