/*
 * Keeps a list of the host's game controllers in step with what is plugged in, and feeds their
 * readings into generic joystick elements. Starting the interface enumerates the host and builds
 * one device per accepted controller, whose axes, hats and buttons carry data offsets; polling
 * uses those offsets to pick values out of one state snapshot. A device owns its host device
 * through inputDevice, and null there means not open. At most one host device also plays force
 * effects, and it has to be withdrawn from them before it is deleted.
 */
#include "wincore/dinput.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/translate.h"
#include "wincore/forceeffect.h"

namespace {

// Byte offsets in the joystick state, whose axis values lie four bytes apart: 8 is axes[2] and 24
// is axes[6].
constexpr std::int32_t kZAxisOffset = 8;
constexpr std::int32_t kFirstSliderOffset = 24;

std::string numbered(const char* word, std::int32_t number) {
    char text[128];
    std::snprintf(text, sizeof text, "%s %d", translateText(word), number);
    return text;
}

// SDIElement is a second base unrelated to SElement, so the pointer has to go down to the full
// element type first. The kind must match the list the element came from, because static_cast does
// not check it.
SDIElement* diPart(Joystick::SElement* e, int kind) {
    if (kind == 0) return static_cast<SDIAxis*>(e);
    if (kind == 1) return static_cast<SDIHat*>(e);
    return static_cast<SDIButton*>(e);
}

}  // namespace

void SDIAxis::print(std::FILE* file) {
    SAxis::print(file);
    Joystick::writeLine(file, "  DI Field:     %d", dataOffset);
    if (fakeZAxis) Joystick::writeLine(file, "                ***Fake Z-Axis");
}

// The display name adds the instance GUID in hex without leading zeros, which tells two
// controllers of one product apart. seen starts at 1 so that a device made during a refresh
// survives that refresh's sweep.
SDIDevice::SDIDevice(const char* productName, const platform::JoystickGuid& guid) : instanceGuid(guid), seen(1) {
    setName(productName);
    char text[400];
    const auto& g = guid;
    std::snprintf(text, sizeof text, "%s (%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X)", productName ? productName : "", g.data1,
                  g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6],
                  g.data4[7]);
    displayName = new char[std::strlen(text) + 1];
    std::strcpy(displayName, text);
}

SDIDevice::~SDIDevice() {
    releaseInputDevice();
    delete[] displayName;
}

const char* SDIDevice::getName() const { return displayName; }

// Effects are taken off the device before it is deleted, because they hold haptic objects made
// from it. Clearing the pointer makes a second call, as from close() and then the destructor, do
// nothing.
void SDIDevice::releaseInputDevice() {
    if (!inputDevice) return;
    if (forceFeedbackDevice() == inputDevice) setForceFeedbackDevice(nullptr);
    inputDevice->unacquire();
    delete inputDevice;
    inputDevice = nullptr;
}

bool SDIDevice::open() {
    SDevice::open();
    if (!inputDevice) {
        disableAll();
        return true;
    }
    // Objects the host could not name stay disabled, as their set-up left them.
    for (int kind = 0; kind < 3; ++kind) {
        Joystick::SElement* list = kind == 0 ? axes : kind == 1 ? hats : buttons;
        int n = 0;
        for (Joystick::SElement* e = list; e; e = e->next, ++n) {
            if (kind == 2 && n >= buttonStateCount) break;  // hat direction buttons follow
            if (!diPart(e, kind)->hasObjectInfo) e->disable();
        }
    }
    return true;
}

bool SDIDevice::close() {
    releaseInputDevice();
    disableAll();
    return true;
}

bool SDIDevice::poll() {
    if (!inputDevice) return false;
    platform::JoystickState state;
    // When the read fails, the elements keep their last values.
    if (!inputDevice->poll(state)) return false;
    for (SDIAxis* a = static_cast<SDIAxis*>(axisList()); a; a = static_cast<SDIAxis*>(a->next)) {
        // Offsets 0 to 28 in steps of 4 select axes[0] to axes[7]; an offset outside that pattern
        // reads as 0.
        const std::int32_t offset = a->dataOffset;
        a->update(offset >= 0 && offset <= 28 && offset % 4 == 0 ? state.axes[offset / 4] : 0);
    }
    for (SDIHat* h = static_cast<SDIHat*>(hatList()); h; h = static_cast<SDIHat*>(h->next)) {
        const std::int32_t slot = (h->dataOffset - 32) / 4;
        // The host reports hundredths of a degree, so 9000 becomes 90. Low 16 bits all set mean
        // centred, which has to be tested before the division or 0xFFFF would come out as 655.
        std::uint32_t pov = slot >= 0 && slot < platform::kJoystickHatSlots ? state.hats[slot] : platform::kHatCentred;
        h->update((pov & 0xFFFF) == 0xFFFF ? -1 : static_cast<std::int32_t>(pov / 100));
    }
    std::int32_t n = 0;
    // The count ends the walk before the hat direction buttons, which carry no data offset to cast
    // to.
    for (Joystick::SElement* e = buttons; e && n < buttonStateCount; e = e->next, ++n) {
        const std::int32_t slot = static_cast<SDIButton*>(static_cast<Joystick::SButton*>(e))->dataOffset - 48;
        e->update(slot >= 0 && slot < platform::kJoystickButtonSlots && state.buttons[slot] ? 1 : 0);
    }
    return true;
}

CDIInterface::CDIInterface() : CJoyInterface("DirectInput") {}

CDIInterface::~CDIInterface() { stop(); }

// Stopping first lets a second start begin afresh. directInput has to be set before
// refreshDevices(), which gives up without it. A failed enumeration does not fail the start.
bool CDIInterface::start() {
    stop();
    if (!platform::joystickSystem().start()) return false;
    directInput = true;
    refreshDevices(true);
    CJoyInterface::start();
    return true;
}

// The base goes first, since closing a device still calls into the host. The flag ties the host
// system's stop to a start that succeeded.
void CDIInterface::stop() {
    CJoyInterface::stop();
    if (directInput) platform::joystickSystem().stop();
    directInput = false;
}

// Works as mark and sweep: listed devices are marked unseen, those found again are marked seen,
// and the rest are removed. If enumeration fails, nothing is removed. The missing ones are
// collected first, so that removal cannot disturb the list while it is walked.
bool CDIInterface::refreshDevices(bool deleteMissing) {
    for (Joystick::SDevice* d = devices; d; d = d->next) static_cast<SDIDevice*>(d)->seen = 0;
    if (!directInput) return false;
    std::vector<platform::JoystickDeviceInfo> found;
    if (!platform::joystickSystem().enumerate(found)) return false;
    for (const auto& info : found) setUpDevice(info);
    std::vector<Joystick::SDevice*> missing;
    for (Joystick::SDevice* d = devices; d; d = d->next)
        if (!static_cast<SDIDevice*>(d)->seen) missing.push_back(d);
    for (Joystick::SDevice* d : missing) removeDevice(d, deleteMissing);
    return true;
}

// Devices match by instance GUID, and the one already listed is kept. On false the caller still
// owns the new device and has to delete it.
bool CDIInterface::addIfNew(SDIDevice* device) {
    for (Joystick::SDevice* d = devices; d; d = d->next) {
        auto* listed = static_cast<SDIDevice*>(d);
        if (listed->instanceGuid == device->instanceGuid) {
            listed->seen = 1;
            return false;
        }
    }
    return addDevice(device);
}

// Until the SDIDevice holds the host device, an early exit has to delete it directly; after that,
// deleting the SDIDevice releases both.
void CDIInterface::setUpDevice(const platform::JoystickDeviceInfo& info) {
    platform::JoystickDevice* input = platform::joystickSystem().createDevice(info.instance);
    if (!input) return;
    platform::JoystickCaps caps;
    if (!input->capabilities(caps) || caps.buttonCount > platform::kJoystickButtonSlots ||
        (caps.deviceType & 0xFF) <= platform::kJoystickTypeLastNonGame) {
        delete input;
        return;
    }
    char product[260] = {};
    if (!input->productName(product, sizeof product)) product[0] = 0;

    auto* device = new SDIDevice(product, info.instance);
    device->inputDevice = input;
    device->enableAll();
    if (!addIfNew(device)) {
        delete device;
        return;
    }
    // This comes before the acquire, so a device that cannot be acquired is still listed with its
    // elements.
    makeElements(device);
    // A device that cannot be acquired is released and stays listed as not open: its
    // polls answer false and nothing touches the host device again.
    if (!input->acquire()) {
        device->releaseInputDevice();
        return;
    }
    // The first force-feedback joystick plays the effects.
    if (caps.forceFeedback && !forceFeedbackDevice()) setForceFeedbackDevice(input);
}

void CDIInterface::makeElements(SDIDevice* device) {
    using platform::JoystickObjectType;
    platform::JoystickDevice* input = device->inputDevice;
    for (const platform::JoystickObject& object : input->objects()) {
        switch (object.type) {
            case JoystickObjectType::xAxis:
            case JoystickObjectType::yAxis:
            case JoystickObjectType::zAxis:
            case JoystickObjectType::rxAxis:
            case JoystickObjectType::ryAxis:
            case JoystickObjectType::rzAxis: {
                // The index is the distance from xAxis, so the rows must keep the order of the
                // enum: yAxis is one step on and gets offset 4 and role 2.
                static const struct {
                    const char* name;
                    std::int32_t offset, role;
                    std::uint8_t swap;
                } kAxes[] = {{"X Axis", 0, 1, 0},   {"Y Axis", 4, 2, 0},   {"Z Axis", 8, 4, 1},
                             {"RX Axis", 12, 0, 0}, {"RY Axis", 16, 0, 0}, {"RZ Axis", 20, 8, 0}};
                const auto& a = kAxes[static_cast<int>(object.type) - static_cast<int>(JoystickObjectType::xAxis)];
                auto* axis = new SDIAxis(a.role, a.offset);
                axis->swap = a.swap;
                axis->setName(translateText(a.name));
                device->addAxis(axis);
                break;
            }
            case JoystickObjectType::slider: {
                // Two sliders take offsets 24 and 28; a third would land on 32, where the hats
                // begin. This break leaves the switch, not the loop.
                if (device->sliderCount >= 2) break;
                const std::int32_t number = device->sliderCount++;
                auto* axis = new SDIAxis(number == 0 ? Joystick::kRoleThrottle : Joystick::kRoleNone,
                                         kFirstSliderOffset + 4 * number);
                axis->swap = 1;
                axis->setName(numbered("Slider", number).c_str());
                device->addAxis(axis);
                break;
            }
            case JoystickObjectType::pov: {
                const std::int32_t number = device->hatCount;
                auto* hat = new SDIHat(32 + 4 * number);
                hat->setName(numbered("POV Hat", number).c_str());
                device->addHat(hat);
                break;
            }
            case JoystickObjectType::button: {
                const std::int32_t number = device->buttonCount;
                auto* button = new SDIButton(48 + number);
                button->setName(numbered("Button", number).c_str());
                device->addButton(button);
                // Kept apart from buttonCount, which later takes in the hat direction buttons too:
                // two buttons and one hat end as 2 here and 10 there.
                ++device->buttonStateCount;
                break;
            }
            default:
                break;
        }
    }

    char objectName[260];
    // Both arguments are the same element, seen through its two unrelated bases. When the host has
    // no name, the translated one set above stays.
    auto nameFromHost = [&](Joystick::SElement* e, SDIElement* di) {
        if (input->objectName(di->dataOffset, objectName, sizeof objectName)) {
            e->setName(objectName);
        } else {
            di->hasObjectInfo = 0;
            e->disable();
        }
    };
    for (auto* a = static_cast<SDIAxis*>(device->axisList()); a; a = static_cast<SDIAxis*>(a->next)) {
        std::int32_t min = 0, max = 65535;
        if (!input->axisRange(a->dataOffset, min, max)) {
            min = 0;
            max = 65535;
        }
        a->setMin(min);
        a->setMax(max);
        // The Z axis and the sliders get centre 0 and the others the middle of their range: 1000
        // to 9000 gives 5000.
        a->setCenter(a->dataOffset == kZAxisOffset || a->dataOffset >= kFirstSliderOffset ? 0 : min + (max - min) / 2);
        nameFromHost(a, a);
    }
    for (auto* h = static_cast<SDIHat*>(device->hatList()); h; h = static_cast<SDIHat*>(h->next)) nameFromHost(h, h);
    // The cast needs a list made up of SDIButtons alone, so this has to run before hat direction
    // buttons join it.
    for (Joystick::SElement* e = device->buttons; e; e = e->next) {
        auto* b = static_cast<SDIButton*>(static_cast<Joystick::SButton*>(e));
        nameFromHost(b, b);
    }
}
