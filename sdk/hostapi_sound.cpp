// Host API entries 57 to 74: a plug-in's sounds through the flight sound engine, the
// plug-in cursors, its gauges' values and light, key bindings on its objects and the
// joystick state the control event manager collects. Each forwards to one operation.
#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "core/input/axisaccess.h"
#include "core/input/controls.h"
#include "core/input/joycontrol.h"
#include "core/math/position.h"
#include "core/models/camera.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sound/soundengine.h"
#include "sdk/dllmanager.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/tag.h"
#include "ui/toolkit/floating.h"
#include "wincore/winmain.h"

namespace {

constexpr unsigned kSoundEntryFlags = 31;  // bits 0 to 4

// The pointer is looked up in the host's list before any of its fields is read. findIndex answers
// 0 for a pointer that is not listed, so listed records count from 1.
bool soundEntryListed(const SDLLObject* record) {
    return record && SDLLObjectList.findIndex(const_cast<SDLLObject*>(record)) != 0;
}

bool soundEntryHasFamily(const SDLLObject* record, const char* family) {
    // The order of the two tests matters: familyTag is read only once the record is known to be
    // listed.
    return soundEntryListed(record) && record->familyTag == static_cast<std::int32_t>(makeTag(family));
}

CGauge* soundEntryGauge(const SDLLObject* record) {
    if (!soundEntryHasFamily(record, "gage") || !record->object) return nullptr;
    // reinterpret_cast does not adjust the address, so the type named here must be the base class
    // the record's address was stored as. dynamic_cast then yields null when the object is not a
    // gauge.
    return dynamic_cast<CGauge*>(reinterpret_cast<CStreamableObject*>(record->object));
}

CCamera* soundEntryCamera(const SDLLObject* record) {
    if (!soundEntryHasFamily(record, "came") || !record->object) return nullptr;
    return dynamic_cast<CCamera*>(reinterpret_cast<CStreamableObject*>(record->object));
}

CFloatingWindow* soundEntryWindow(const SDLLObject* record) {
    if (!soundEntryHasFamily(record, "wind") || !record->object) return nullptr;
    // Window records are read through CManagedWindow, unlike gauges and cameras, which go through
    // CStreamableObject. Swapping the two would give dynamic_cast a wrong address.
    return dynamic_cast<CFloatingWindow*>(reinterpret_cast<CManagedWindow*>(record->object));
}

// A world object's controls, for a record the host lists.
CControlManager* soundEntryObjectControls(const SDLLObject* record) {
    // No family is required here, unlike in the lookups above, so the key entries try this one
    // last.
    return soundEntryListed(record) ? objectControlsOfRecord(record) : nullptr;
}

std::uint32_t soundEntryKeyId(std::int32_t code, std::int32_t modifiers) {
    // The low four modifier bits go to bits 16 to 19 and the low 16 bits of the code go below
    // them. Code 0x41 with modifiers 2 gives 0x20041; higher bits, such as those of a negative
    // code, are dropped.
    return ((static_cast<std::uint32_t>(modifiers) & 0xFu) << 16) | (static_cast<std::uint32_t>(code) & 0xFFFFu);
}

// A press of a key bound here reaches the plug-in manager's key callback with the record.
void soundEntryToManager(std::uint32_t keyId, std::uint32_t keyCode, std::intptr_t record) {
    if (!dllManager) return;
    // Undoes the packing of soundEntryKeyId for the key that was pressed: 0x20041 becomes code
    // 0x41 and modifiers 2. The id of the binding is passed on whole, and the user value turns
    // back into the record pointer it was bound with.
    dllManager->keyCallback(static_cast<std::int32_t>(keyId), static_cast<std::int32_t>(keyCode & 0xFFFFu),
                            static_cast<std::int32_t>((keyCode >> 16) & 0xFu), reinterpret_cast<SDLLObject*>(record));
}

void soundEntryGaugeKey(std::uint32_t keyId, std::uint32_t keyCode, std::int32_t, std::intptr_t user) {
    // When no key code comes with the press, the binding's own id stands in. It has the same
    // layout, so the manager still receives a code and modifiers.
    soundEntryToManager(keyId, keyCode ? keyCode : keyId, user);
}

void soundEntryWindowKey(std::uint32_t keyTag, std::uint32_t keyCode, CControlEvent* binding) {
    // Here the record travels in the binding's value, so a press without a binding is dropped.
    if (binding) soundEntryToManager(keyTag, keyCode ? keyCode : keyTag, binding->value);
}

// The plug-in keys of gauges and windows go to the manager from the first binding on.
void soundEntryInstallKeyCallbacks() {
    // Binding a key to a gauge or a window calls this each time, with the same two functions.
    setGaugeKeyCallback(&soundEntryGaugeKey);
    setFloatingKeyCallback(&soundEntryWindowKey);
}

}  // namespace

extern "C" {

std::uint32_t zylHostPlaySoundFile(const char* fileName) {
    if (!gFlightSoundEngine || !fileName) return 0;
    // Handle 0 means that nothing was started, so the flags are added only to a real handle.
    const std::uint32_t handle = gFlightSoundEngine->playSound(fileName);
    if (handle) gFlightSoundEngine->addSoundFlags(handle, kSoundEntryFlags);
    return handle;
}

// The engine's operations answer nothing: 1 when it knew the handle.
std::int32_t zylHostStopSound(std::uint32_t handle) {
    if (!gFlightSoundEngine) return 0;
    // Must be asked before the stop, since afterwards the sound no longer counts as playing and
    // the answer would be 0. The stop itself is sent for an unknown handle too.
    const bool known = gFlightSoundEngine->isSoundPlaying(handle);
    gFlightSoundEngine->stopSound(handle);
    return known ? 1 : 0;
}

std::int32_t zylHostIsSoundValid(std::uint32_t handle) {
    // Handle 0 is refused without asking the engine. The setters below use this as their only test
    // for a missing engine, so it must keep answering 0 when there is none.
    return gFlightSoundEngine && handle && gFlightSoundEngine->isSoundPlaying(handle) ? 1 : 0;
}

std::int32_t zylHostSetSoundVolume(std::uint32_t handle, float volume) {
    if (!zylHostIsSoundValid(handle)) return 0;
    gFlightSoundEngine->setSoundVolume(handle, volume);
    return 1;
}

std::int32_t zylHostSetSoundPosition(std::uint32_t handle, const SDLLPosition* position) {
    if (!position || !zylHostIsSoundValid(handle)) return 0;
    const SPosition at = makePosition(position->latitude, position->longitude, position->altitude);
    // The engine takes altitude as its second coordinate, while the plug-in's position lists it
    // last.
    gFlightSoundEngine->setSoundLocation(handle, at.latitude, at.altitude, at.longitude.value);
    return 1;
}

std::int32_t zylHostSetSoundDirection(std::uint32_t handle, const SDLLVector* vector) {
    if (!vector || !zylHostIsSoundValid(handle)) return 0;
    gFlightSoundEngine->setSoundDirection(handle, vector->x, vector->y, vector->z);
    return 1;
}

std::int32_t zylHostSetSoundVelocity(std::uint32_t handle, const SDLLVector* vector) {
    if (!vector || !zylHostIsSoundValid(handle)) return 0;
    gFlightSoundEngine->setSoundVelocity(handle, vector->x, vector->y, vector->z);
    return 1;
}

std::int32_t zylHostSetSoundFrequency(std::uint32_t handle, float frequency) {
    if (!zylHostIsSoundValid(handle)) return 0;
    // The plug-in's number is passed to the engine's pitch unscaled.
    gFlightSoundEngine->setSoundPitch(handle, frequency, 0.0f);
    return 1;
}

void zylHostSetCursor(std::int32_t number) {
    // Cursors are numbered 0 to 14. For any other number, or one without a cursor, the current
    // cursor stays as it is.
    if (number < 0 || number > 14 || !situation || !dllManager) return;
    if (CMouseCursor* cursor = dllManager->cursor(number)) situation->setWindowCursor(cursor, dllManager);
}

double zylHostGetGaugeValue(SDLLObject* record) {
    const CGauge* gauge = soundEntryGauge(record);
    // A gauge that reads 0 and a record that is not a gauge give the same answer, so the caller
    // cannot tell them apart.
    return gauge ? gauge->getValue() : 0.0;
}

float zylHostGetGaugeBrightness(SDLLObject* record) {
    const CGauge* gauge = soundEntryGauge(record);
    return gauge ? gauge->getBrightness() : 0.0f;
}

// Picks the target by what the record stands for: camera, gauge, window, then any listed object
// with controls. The record's address is stored as the binding's user value, which is how a later
// press finds its way back to the record. Answers 0 when no target fits.
std::int32_t zylHostBindKey(std::int32_t code, std::int32_t modifiers, SDLLObject* record) {
    const std::uint32_t key = soundEntryKeyId(code, modifiers);
    const auto user = reinterpret_cast<std::intptr_t>(record);
    if (CCamera* camera = soundEntryCamera(record)) {
        // The camera takes code and modifiers apart, so they are masked here to the same widths as
        // in the packed id. The gauge gets both values unmasked.
        camera->bindPluginKeyCode(static_cast<std::uint32_t>(code) & 0xFFFFu,
                                  static_cast<std::uint32_t>(modifiers) & 0xFu, user);
        return 1;
    }
    if (CGauge* gauge = soundEntryGauge(record)) {
        soundEntryInstallKeyCallbacks();
        gauge->bindKeyCode(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(modifiers), user);
        return 1;
    }
    if (CFloatingWindow* window = soundEntryWindow(record)) {
        soundEntryInstallKeyCallbacks();
        window->bindKey(key, user);
        return 1;
    }
    if (CControlManager* controls = soundEntryObjectControls(record)) {
        controls->bindSdkKey(key, &objectKeyBinding, user);
        // The controls are reattached after each change to their bindings, here and when
        // unbinding.
        reattachControls(controls);
        return 1;
    }
    return 0;
}

// The targets must be tried in the same order as in zylHostBindKey, or a key could be removed from
// a different place than it was bound to. The answer 1 means that a target was found, not that the
// key had been bound.
std::int32_t zylHostUnbindKey(std::int32_t code, std::int32_t modifiers, SDLLObject* record) {
    const std::uint32_t key = soundEntryKeyId(code, modifiers);
    if (CCamera* camera = soundEntryCamera(record)) {
        camera->unbindPluginKeyCode(static_cast<std::uint32_t>(code) & 0xFFFFu,
                                    static_cast<std::uint32_t>(modifiers) & 0xFu);
        return 1;
    }
    if (CGauge* gauge = soundEntryGauge(record)) {
        gauge->unbindKeyCode(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(modifiers));
        return 1;
    }
    if (CFloatingWindow* window = soundEntryWindow(record)) {
        window->unbindKey(key);
        return 1;
    }
    if (CControlManager* controls = soundEntryObjectControls(record)) {
        controls->unbind(key);
        reattachControls(controls);
        return 1;
    }
    return 0;
}

std::int32_t zylHostReleaseKey(std::int32_t code, std::int32_t) {
    // Masking makes a negative code a positive index, and the comparison keeps that index inside
    // keyDown. The code comes back unchanged even when no key was cleared, and the modifiers play
    // no part.
    const std::uint32_t index = static_cast<std::uint32_t>(code) & 0xFFFFu;
    if (index < static_cast<std::uint32_t>(kKeyCodeCount)) keyDown[index] = 0;
    return code;
}

std::int32_t zylHostHasJoystickAxis(std::int32_t axis) {
    return controlEventManager && controlEventManager->hasAxis(axis, aircraftAxes) ? 1 : 0;
}

float zylHostGetJoystickAxis(std::int32_t axis) {
    // Without a manager the answer is kAxisAbsent and not 0, so a caller has to compare with that
    // constant before using the value.
    return controlEventManager ? controlEventManager->getAxis(axis, aircraftAxes) : kAxisAbsent;
}

std::int32_t zylHostGetJoystickButtonCount() { return controlEventManager ? controlEventManager->getButtonCount() : 0; }

std::int32_t zylHostIsJoystickButtonPressed(std::int32_t button) {
    const int state = controlEventManager ? controlEventManager->getButtonState(button) : -1;
    // A state of -1, which also stands for a missing manager, is reported as not pressed.
    return state == -1 ? 0 : state;
}

}  // extern "C"

// The casts erase the signatures, so the compiler cannot notice a mismatch. A changed parameter
// list must also be changed in the type callers cast the slot back to. Slots not named here are
// left as they were.
void fillSoundEntries(ZylHostEntry* table) {
    table[kHostPlaySoundFile] = reinterpret_cast<ZylHostEntry>(zylHostPlaySoundFile);
    table[kHostStopSound] = reinterpret_cast<ZylHostEntry>(zylHostStopSound);
    table[kHostIsSoundValid] = reinterpret_cast<ZylHostEntry>(zylHostIsSoundValid);
    table[kHostSetSoundVolume] = reinterpret_cast<ZylHostEntry>(zylHostSetSoundVolume);
    table[kHostSetSoundPosition] = reinterpret_cast<ZylHostEntry>(zylHostSetSoundPosition);
    table[kHostSetSoundDirection] = reinterpret_cast<ZylHostEntry>(zylHostSetSoundDirection);
    table[kHostSetSoundVelocity] = reinterpret_cast<ZylHostEntry>(zylHostSetSoundVelocity);
    table[kHostSetSoundFrequency] = reinterpret_cast<ZylHostEntry>(zylHostSetSoundFrequency);
    table[kHostSetCursor] = reinterpret_cast<ZylHostEntry>(zylHostSetCursor);
    table[kHostGetGaugeValue] = reinterpret_cast<ZylHostEntry>(zylHostGetGaugeValue);
    table[kHostGetGaugeBrightness] = reinterpret_cast<ZylHostEntry>(zylHostGetGaugeBrightness);
    table[kHostBindKey] = reinterpret_cast<ZylHostEntry>(zylHostBindKey);
    table[kHostUnbindKey] = reinterpret_cast<ZylHostEntry>(zylHostUnbindKey);
    table[kHostReleaseKey] = reinterpret_cast<ZylHostEntry>(zylHostReleaseKey);
    table[kHostHasJoystickAxis] = reinterpret_cast<ZylHostEntry>(zylHostHasJoystickAxis);
    table[kHostGetJoystickAxis] = reinterpret_cast<ZylHostEntry>(zylHostGetJoystickAxis);
    table[kHostGetJoystickButtonCount] = reinterpret_cast<ZylHostEntry>(zylHostGetJoystickButtonCount);
    table[kHostIsJoystickButtonPressed] = reinterpret_cast<ZylHostEntry>(zylHostIsJoystickButtonPressed);
}
