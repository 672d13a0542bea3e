// Host API entries 483 to 490 and 494 to 504: the current vehicle's damage, the lock-out of a
// vehicle's flight controls, visible moisture, the distance to a named object, speech and the
// EPIC card. Nothing here reports an error: a missing vehicle, part, speech engine or card
// library answers 0.
#include <cstdint>
#include <cstring>

#include "core/input/epic.h"
#include "core/math/position.h"
#include "core/sim/modelobject.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "wincore/speech.h"

namespace {

// Null when there is no current object and also when that object is not a vehicle, so callers need
// a single test. This is the current object, not the viewed one that the camera entries use.
CVehicle* damagedVehicle() { return dynamic_cast<CVehicle*>(gCurrentObject); }

// One part's report of the current vehicle, 0 without a vehicle or a report.
template <class Report>
float partDamage(Report report) {
    // The report is a pointer to a virtual member, so the call still reaches the override of the
    // vehicle's own class. Its value counts only when the report returns true.
    CVehicle* vehicle = damagedVehicle();
    double value = 0.0;
    if (!vehicle || !(vehicle->*report)(value)) return 0.0f;
    return static_cast<float>(value);
}

}  // namespace

extern "C" {

std::int32_t zylHostUserNeedsRepair() {
    CVehicle* vehicle = damagedVehicle();
    // The && binds before the ?:, so a missing vehicle gives 0 without isDamaged() being called.
    return vehicle && vehicle->isDamaged() ? 1 : 0;
}

// 1 says that a vehicle was there to repair, not that it had any damage.
std::int32_t zylHostRepairUser() {
    CVehicle* vehicle = damagedVehicle();
    if (!vehicle) return 0;
    vehicle->repair();
    return 1;
}

// The mean over the five parts that answer; the airframe is not one of them.
float zylHostReportAllDamage() {
    // A part that does not answer is left out of both the sum and the count, so it does not pull
    // the mean down as a 0 would. With engine 0.5, wing 0 and wheels 0 the result is 0.5 / 3,
    // about 0.167, not 0.5 / 5.
    CVehicle* vehicle = damagedVehicle();
    if (!vehicle) return 0.0f;
    double sum = 0.0, value = 0.0;
    int count = 0;
    for (auto report : {&CVehicle::rotorDamage, &CVehicle::propellerDamage, &CVehicle::engineDamage,
                        &CVehicle::wheelDamage, &CVehicle::wingDamage})
        if ((vehicle->*report)(value)) sum += value, ++count;
    // With no answering part the count is 0, and this avoids the division.
    return count ? static_cast<float>(sum / count) : 0.0f;
}

// In these five a 0 can mean an undamaged part, a part that does not report or no vehicle; a
// caller cannot tell them apart.
float zylHostReportRotorDamage() { return partDamage(&CVehicle::rotorDamage); }
float zylHostReportPropellerDamage() { return partDamage(&CVehicle::propellerDamage); }
float zylHostReportEngineDamage() { return partDamage(&CVehicle::engineDamage); }
float zylHostReportWingDamage() { return partDamage(&CVehicle::wingDamage); }
float zylHostReportWheelDamage() { return partDamage(&CVehicle::wheelDamage); }

// Acts on the vehicle that the reference names, which need not be the current one. A null
// reference, or one that does not lead to a vehicle, does nothing.
void zylHostObjectLockoutUserControl(const SDLLObjectRef* ref) {
    if (CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr) vehicle->lockoutUserControl();
}

std::int32_t zylHostVisibleMoisture(std::int32_t* out) {
    if (out) *out = 0;
    return 0;
}

// The result is written only together with the answer 1; on 0 the caller's variable keeps its old
// value. With several objects of the same name the first one found is measured.
std::int32_t zylHostNamedObjectDistance(const char* name, const SDLLPosition* position, float* out) {
    CModelObject* model = firstModelNamed(name);
    if (!model || !position || !out) return 0;
    const SPosition to = makePosition(position->latitude, position->longitude, position->altitude);
    *out = static_cast<float>(greatCircleDistance(model->position(), to));
    return 1;
}

// Past the check the answer is speakText's own, which can also be 0 for a text that was accepted
// and queued, so 0 alone does not prove that nothing will be spoken.
std::int32_t zylHostTextToSpeech(const char* text) {
    if (!text || !isSpeechAvailable()) return 0;
    return speakText(text);
}

std::int32_t zylHostTextToSpeechAvailable() { return isSpeechAvailable(); }

std::int32_t zylHostEpicAvailable() { return epicIsOpen(); }
std::int32_t zylHostEpicRead(std::int32_t a, std::int32_t b, std::int32_t c) { return epicRead(a, b, c); }
std::int32_t zylHostEpicWrite(std::int32_t a, std::int32_t b, std::int32_t c) { return epicWrite(a, b, c); }

std::int32_t zylHostEpicSendEvent(const std::uint8_t* record) {
    if (!record) return 0;
    // The card call gets a local copy, so the plug-in's const record is never handed on. The
    // record must have at least 8 readable bytes, as no length comes with it.
    std::uint8_t copy[8];
    std::memcpy(copy, record, sizeof copy);
    return epicSendEvent(copy);
}

std::int32_t zylHostEpicSendPH(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
    return epicSendPH(a, b, c, d, e);
}

std::int32_t zylHostEpicSendQP(std::int32_t a) { return epicSendQP(a); }

}  // extern "C"

// The table must reach up to the highest index set here.
void fillDamageEntries(ZylHostEntry* table) {
    // The functions differ in signature, so each is stored under one common pointer type and must
    // be cast back to its exact type before a call. The compiler cannot notice an index paired
    // with the wrong function.
    const auto set = [table](int index, auto function) { table[index] = reinterpret_cast<ZylHostEntry>(function); };
    set(kHostUserNeedsRepair, zylHostUserNeedsRepair);
    set(kHostRepairUser, zylHostRepairUser);
    set(kHostReportAllDamage, zylHostReportAllDamage);
    set(kHostReportRotorDamage, zylHostReportRotorDamage);
    set(kHostReportPropellerDamage, zylHostReportPropellerDamage);
    set(kHostReportEngineDamage, zylHostReportEngineDamage);
    set(kHostReportWingDamage, zylHostReportWingDamage);
    set(kHostReportWheelDamage, zylHostReportWheelDamage);
    set(kHostObjectLockoutUserControl, zylHostObjectLockoutUserControl);
    set(kHostVisibleMoisture, zylHostVisibleMoisture);
    set(kHostNamedObjectDistance, zylHostNamedObjectDistance);
    set(kHostTextToSpeech, zylHostTextToSpeech);
    set(kHostTextToSpeechAvailable, zylHostTextToSpeechAvailable);
    set(kHostEpicAvailable, zylHostEpicAvailable);
    set(kHostEpicRead, zylHostEpicRead);
    set(kHostEpicWrite, zylHostEpicWrite);
    set(kHostEpicSendEvent, zylHostEpicSendEvent);
    set(kHostEpicSendPH, zylHostEpicSendPH);
    set(kHostEpicSendQP, zylHostEpicSendQP);
}
