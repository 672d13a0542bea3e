// Host API entries 275 to 277 and 283 to 309: overlay records, the frame time, the panel sets,
// the camera's state, the realism and display switches the settings file holds, and the
// settings file itself.
#include "sdk/hostapi_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cockpit/framework/cockpit.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "platform/profile.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/seamslot.h"

namespace {

// Plug-in calls land in the extern "C" functions below, which fillSettingEntries places in the
// host table by index. The switch entries reduce their argument to the value to keep, write it
// through storeHostSetting into the variable the installed CHostSettings hands out, and return
// that same value. The profile entries do not use that store: they read and write
// kHostSettingsFile directly, and nothing here copies between the two. The overlay entries share
// SDLLOverlayList, while the frame time and camera entries read the current situation and must
// cope with there being none.
SeamSlot<CHostSettings> settingsSlot;

// A null from the store means it has no such variable. The value is then dropped without a sign,
// and the entries still return it as if it had been kept.
void storeHostSetting(const char* section, const char* key, int value) {
    if (int* variable = hostSettings().settingVariable(section, key)) *variable = value;
}

// A switch's low byte as a signed byte.
std::int32_t settingLowByte(std::int32_t value) { return static_cast<std::int8_t>(value & 0xFF); }

// Returns what was stored, not what was passed: 0x102 keeps 2, 256 keeps 0, and 0x1FF keeps 0xFF,
// which as a signed byte is -1.
std::int32_t storeSettingByte(const char* section, const char* key, std::int32_t value) {
    const std::int32_t stored = settingLowByte(value);
    storeHostSetting(section, key, stored);
    return stored;
}

// The "no..." switches: set when the low byte is 0.
std::int32_t storeSettingNegated(const char* section, const char* key, std::int32_t value) {
    // The entry's argument means "effect on" while the variable means "effect off", so the answer
    // is inverted too: 1 stores and returns 0, and 256, whose low byte is 0, stores and returns 1.
    const std::int32_t stored = (value & 0xFF) == 0 ? 1 : 0;
    storeHostSetting(section, key, stored);
    return stored;
}

// The vehicle is only asked to toggle, so the present set has to be checked first. fromIfr names
// the set to leave; if the other set is already in use, a request would switch the wrong way.
void requestHostPanelSet(bool fromIfr) {
    // The cast gives null both for no current object and for one that is not a vehicle, and either
    // way nothing is requested.
    auto* vehicle = dynamic_cast<CVehicle*>(gCurrentObject);
    if (vehicle && (useIFRPanels != 0) == fromIfr) vehicle->requestPanelToggle();
}

}  // namespace

extern "C" {

// A and B go to the plug-in's structure at byte offsets 16 and 20 before the record is kept.
void zylHostAddOverlay(std::int32_t kind, void* structure, std::int32_t a, std::int32_t b, void* library) {
    if (!structure) return;
    // The structure must have at least 24 writable bytes. Copying bytewise needs neither its type
    // nor any alignment.
    auto* bytes = static_cast<std::uint8_t*>(structure);
    std::memcpy(bytes + 16, &a, sizeof a);
    std::memcpy(bytes + 20, &b, sizeof b);
    // The record keeps the plug-in's pointer, not a copy, and zylHostRemoveOverlays later matches
    // on that address. Adding one structure twice makes two records.
    SDLLOverlayList.append(new SDLLOverlay{structure, library, kind});  // the list deletes what is left at exit
}

void zylHostRemoveOverlays(void* structure) {
    CDLLOverlayIter overlays(&SDLLOverlayList);
    while (!overlays.isDone()) {
        // The walk steps on inside getItem, before the comparison, so the continue cannot stall
        // the loop and a matching record is deleted only after the walk has passed it. There is no
        // early exit, so duplicates go too.
        SDLLOverlay* overlay = overlays.getItem(true);
        if (overlay->overlay != structure) continue;
        SDLLOverlayList.remove(overlay);
        delete overlay;
    }
}

// The frame step in 1/65536 s, times 1/65535.
float zylHostGetDeltaTime() {
    if (!situation) return 0.0f;
    // Worked out in double and narrowed last, since the factor differs from 1 by only about
    // 0.000015. A frame of 1 s answers 65536/65535.
    return static_cast<float>(static_cast<double>(situation->getFrameSeconds()) * 65536.0 / 65535.0);
}

// The argument is the set to leave, so choosing VFR passes true.
void zylHostSelectVFRPanels() { requestHostPanelSet(true); }
void zylHostSelectIFRPanels() { requestHostPanelSet(false); }

// The orientation goes out as pitch, heading, then the third value.
void zylHostGetCameraPosition(SDLLPosition* position, SDLLVector* orientation, SDLLVector* velocity) {
    // Without a situation the caller's structures keep what they held. Each of the three pointers
    // may be null and is skipped on its own.
    if (!situation) return;
    const SPosition& eye = situation->listenerPosition;
    const SPolar& turn = situation->listenerOrientation;
    const SVector& motion = situation->listenerVelocity;
    if (position) *position = SDLLPosition{eye.latitude, eye.longitude.value, eye.altitude};
    if (orientation) *orientation = SDLLVector{turn.pitch, turn.heading, turn.radius};
    if (velocity) *velocity = SDLLVector{motion.x, motion.y, motion.z};
}

std::int32_t zylHostSetDynamicScenery(std::int32_t on) {
    // A switch laid over a count: 2 gives 10, and 0x100 gives 0 because its low byte is 0.
    // zylHostSetDynamicSceneryCount writes the same variable, so the later call wins.
    const std::int32_t count = (on & 0xFF) ? 10 : 0;
    storeHostSetting("SIM", "numDynamicScenery", count);
    return count;
}

std::int32_t zylHostSetDynamicSceneryCount(std::int32_t count) {
    storeHostSetting("SIM", "numDynamicScenery", count);
    return count;
}

// Stored whole, unlike the byte switches: 0x1234 stays 0x1234.
std::int32_t zylHostSetAirShadows(std::int32_t value) {
    storeHostSetting("Graphics", "airShadowFlag", value);
    return value;
}

std::int32_t zylHostSetObjectCollisions(std::int32_t value) {
    storeHostSetting("SIM", "objectCollisions", value);
    return value;
}

// Both macros are expanded inside the extern "C" block, so the functions they make get the same
// linkage as those written out.
#define ZYL_BYTE_SETTING(function, section, key) \
    std::int32_t function(std::int32_t value) { return storeSettingByte(section, key, value); }
#define ZYL_NEGATED_SETTING(function, section, key) \
    std::int32_t function(std::int32_t value) { return storeSettingNegated(section, key, value); }
// A new switch needs a line here and a matching set line in fillSettingEntries.
ZYL_BYTE_SETTING(zylHostSetFiniteFuel, "SIM", "finiteFuel")
ZYL_BYTE_SETTING(zylHostSetFiniteBatteryLife, "SIM", "finiteBatteryLife")
ZYL_NEGATED_SETTING(zylHostSetPFactor, "SIM", "noPfactor")
ZYL_NEGATED_SETTING(zylHostSetPropTorque, "SIM", "noPropTorque")
ZYL_BYTE_SETTING(zylHostSetAutoMixture, "SIM", "autoMixture")
ZYL_BYTE_SETTING(zylHostSetIgnorePropIce, "SIM", "ignorePropIce")
ZYL_BYTE_SETTING(zylHostSetIgnoreEngineIce, "SIM", "ignoreEngineIce")
ZYL_BYTE_SETTING(zylHostSetIgnoreWingIce, "SIM", "ignoreWingIce")
ZYL_BYTE_SETTING(zylHostSetIgnorePitotIce, "SIM", "ignorePitotIce")
ZYL_NEGATED_SETTING(zylHostSetGyroDrift, "SIM", "noGyroDrift")
ZYL_BYTE_SETTING(zylHostSetSlaveRudderToAileron, "SIM", "slaveRudderToAileron")
ZYL_BYTE_SETTING(zylHostSetCoupleAirbrakeToBrake, "SIM", "coupleAirbrakeToBrake")
ZYL_BYTE_SETTING(zylHostSetMouseScrolling, "Cockpit", "mouseScrollingEnabled")
ZYL_BYTE_SETTING(zylHostSetShowServiceNames, "ATC", "showServiceNames")
ZYL_BYTE_SETTING(zylHostSetShowATCScrollingText, "ATC", "showATCScrollingText")
#undef ZYL_BYTE_SETTING
#undef ZYL_NEGATED_SETTING

// The integer's present value is the default.
std::int32_t zylHostReadSettingInt(const char* section, const char* key, std::int32_t* value) {
    // The 0 for a null pointer cannot be told from a setting whose value is 0.
    if (!value) return 0;
    *value = static_cast<std::int32_t>(platform::getPrivateProfileInt(section, key, *value, kHostSettingsFile));
    return *value;
}

// At most size - 1 characters and the end; nothing for a size of 0 or less.
std::int32_t zylHostReadSettingText(const char* section, const char* key, char* buffer, std::int32_t size) {
    // This test must come before the cast below, which would turn a size of -3 into 4294967293.
    if (!buffer || size <= 0) return 0;
    return static_cast<std::int32_t>(
        platform::getPrivateProfileString(section, key, "", buffer, static_cast<std::uint32_t>(size), kHostSettingsFile));
}

void zylHostWriteSettingInt(const char* section, const char* key, const std::int32_t* value) {
    if (!value) return;
    // The longest text, "-2147483648", takes 11 characters and the end, so 16 bytes hold every
    // 32-bit value.
    char text[16];
    std::snprintf(text, sizeof text, "%d", *value);
    platform::writePrivateProfileString(section, key, text, kHostSettingsFile);
}

std::int32_t zylHostWriteSettingText(const char* section, const char* key, const char* text) {
    return platform::writePrivateProfileString(section, key, text, kHostSettingsFile) ? 1 : 0;
}

}  // extern "C"

// The cast drops each function's signature, so a caller must cast the slot back to the exact type
// before calling. Only the slots named here are written.
void fillSettingEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto function) { table[index] = reinterpret_cast<ZylHostEntry>(function); };
    set(kHostAddOverlay, zylHostAddOverlay);
    set(kHostRemoveOverlays, zylHostRemoveOverlays);
    set(kHostGetDeltaTime, zylHostGetDeltaTime);
    set(kHostSelectVFRPanels, zylHostSelectVFRPanels);
    set(kHostSelectIFRPanels, zylHostSelectIFRPanels);
    set(kHostGetCameraPosition, zylHostGetCameraPosition);
    set(kHostSetDynamicScenery, zylHostSetDynamicScenery);
    set(kHostSetDynamicSceneryCount, zylHostSetDynamicSceneryCount);
    set(kHostSetAirShadows, zylHostSetAirShadows);
    set(kHostSetFiniteFuel, zylHostSetFiniteFuel);
    set(kHostSetFiniteBatteryLife, zylHostSetFiniteBatteryLife);
    set(kHostSetPFactor, zylHostSetPFactor);
    set(kHostSetPropTorque, zylHostSetPropTorque);
    set(kHostSetAutoMixture, zylHostSetAutoMixture);
    set(kHostSetIgnorePropIce, zylHostSetIgnorePropIce);
    set(kHostSetIgnoreEngineIce, zylHostSetIgnoreEngineIce);
    set(kHostSetIgnoreWingIce, zylHostSetIgnoreWingIce);
    set(kHostSetIgnorePitotIce, zylHostSetIgnorePitotIce);
    set(kHostSetGyroDrift, zylHostSetGyroDrift);
    set(kHostSetSlaveRudderToAileron, zylHostSetSlaveRudderToAileron);
    set(kHostSetCoupleAirbrakeToBrake, zylHostSetCoupleAirbrakeToBrake);
    set(kHostSetMouseScrolling, zylHostSetMouseScrolling);
    set(kHostSetShowServiceNames, zylHostSetShowServiceNames);
    set(kHostSetShowATCScrollingText, zylHostSetShowATCScrollingText);
    set(kHostSetObjectCollisions, zylHostSetObjectCollisions);
    set(kHostReadSettingInt, zylHostReadSettingInt);
    set(kHostReadSettingText, zylHostReadSettingText);
    set(kHostWriteSettingInt, zylHostWriteSettingInt);
    set(kHostWriteSettingText, zylHostWriteSettingText);
}

CHostSettings* setHostSettings(CHostSettings* settings) { return settingsSlot.install(settings); }
// storeHostSetting asks for the store on each call, so a newly installed one takes effect at the
// next setting entry.
CHostSettings& hostSettings() { return settingsSlot.get(); }
