// Host API entries for vehicles a plug-in finds, creates, routes and disposes of, their
// headings and engines, the checklist runner of the current vehicle, and object gestalt flags.
#include <cstdint>

#include "core/flight/airplane.h"
#include "core/flight/groundvehicle.h"
#include "core/flight/helicopter.h"
#include "core/radio/airplanecontrol.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/vehicleparts.h"
#include "core/sim/worldobject.h"
#include "core/systems/checklist.h"
#include "core/systems/systems.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/tag.h"

namespace {

// References hold their tags as signed 32-bit integers, so the value of makeTag is cast here once
// for all uses below.
std::int32_t vehicleEntryTag(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

// A reference carries the object's serial number, not its address. The entries below look the
// object up again from objectPtr on each call and test the answer for null, so a reference that
// names nothing gives a plain "no" instead of a stray pointer.
SDLLObjectRef referenceTo(const CWorldObject& object, std::int32_t classSig) {
    return SDLLObjectRef{static_cast<std::int32_t>(object.serial()), vehicleEntryTag("wobj"), classSig};
}

// A vehicle that is none of the three listed classes falls through to "vehi".
std::int32_t createdVehicleType(const CVehicle* vehicle) {
    if (dynamic_cast<const CAirplane*>(vehicle)) return vehicleEntryTag("plan");
    if (dynamic_cast<const CHelicopter*>(vehicle)) return vehicleEntryTag("heli");
    if (dynamic_cast<const CGroundVehicle*>(vehicle)) return vehicleEntryTag("gveh");
    return vehicleEntryTag("vehi");
}

// The checklist runner of the current vehicle's systems; null without one.
CCheckSetManager* currentChecklistRunner() {
    // gCurrentObject is looked at only while a situation exists, and the cast turns a current
    // object that is not a vehicle into null.
    auto* vehicle = situation ? dynamic_cast<CVehicle*>(gCurrentObject) : nullptr;
    if (!vehicle || !vehicle->systems()) return nullptr;
    // systems() gives a vehicle part; the CSystems behind it is reached through the part's event
    // handler, and another kind of handler ends in null.
    auto* systems = dynamic_cast<CSystems*>(vehicle->systems()->eventHandler());
    return systems ? systems->checklists() : nullptr;
}

// Walks the situation's list and gives the first entry whose file matches, as a pointer into that
// list and not a copy. The comparison is left to sameFileAs, which takes "World\HAWK.NFO" for
// "hawk.nfo".
CVehicleInfo* vehicleInfoOfFile(const char* fileName) {
    if (!situation || !situation->vehicleInfos || !fileName) return nullptr;
    CVehicleInfoIter walker(situation->vehicleInfos);
    while (CVehicleInfo* info = walker.getItem(true))
        if (info->sameFileAs(fileName)) return info;
    return nullptr;
}

// One angle of the referenced vehicle into out: 1, or 0 without a vehicle or an out record.
template <class Read>
std::int32_t readVehicleAngle(const SDLLObjectRef* ref, float* out, Read read) {
    const CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    // A failed call leaves out as the caller had it, so the return value has to be tested before
    // the angle is used.
    if (!vehicle || !out) return 0;
    *out = static_cast<float>(read(*vehicle));
    return 1;
}

}  // namespace

extern "C" {

// Writes out only when a model object of the name is found; on 0 the caller's record keeps its old
// content, unlike in zylHostCreateVehicle, which clears it first.
std::int32_t zylHostGetObject(const char* name, SDLLObjectRef* out) {
    CModelObject* model = out ? firstModelNamed(name) : nullptr;
    if (!model) return 0;
    *out = referenceTo(*model, dllListedObjectType(model));
    return 1;
}

// 0 covers both an idle runner and no runner at all.
std::int32_t zylHostIsChecklistRunning() {
    const CCheckSetManager* runner = currentChecklistRunner();
    return runner && runner->isRunning() ? 1 : 0;
}

void zylHostRunChecklist(const char* name) {
    CCheckSetManager* runner = currentChecklistRunner();
    // A checklist in progress is never replaced: a second request is dropped without a report, and
    // the caller can ask zylHostIsChecklistRunning beforehand.
    if (!runner || runner->isRunning()) return;
    runner->start(StringSB(name ? name : ""));
}

// Returns the caller's own out pointer in all cases, so success shows in the record, not in the
// return value. The record is zeroed before the first step that can fail and filled only after the
// last one.
SDLLObjectRef* zylHostCreateVehicle(SDLLObjectRef* out, const char* vehicleFile, const char* pathFile) {
    if (!out) return out;
    *out = SDLLObjectRef{};
    CVehicleInfo* info = vehicleInfoOfFile(vehicleFile);
    if (!info) return out;
    // The clone is taken from the info's main vehicle, so that one is created first if it does not
    // exist yet; later calls for the same file go straight to cloning.
    if (!info->mainVehicle() && !info->createVehicle(false)) return out;
    CVehicle* vehicle = info->cloneVehicle(false);
    if (!vehicle) return out;
    // The situation needs no test here, since vehicleInfoOfFile finds nothing without one. Id,
    // preparation, state bit and path are all set before addObject, so the vehicle is complete
    // when it enters the object list.
    situation->assignObjectId(vehicle);
    vehicle->Prepare();
    vehicle->setStateBits(CWorldObject::kStatePrepared);
    vehicle->setPathFile(pathFile);
    situation->addObject(vehicle);
    *out = referenceTo(*vehicle, createdVehicleType(vehicle));
    return out;
}

void zylHostDisposeVehicle(const SDLLObjectRef* ref) {
    // The situation is tested before the lookup because the removal below goes through it.
    CWorldObject* object = ref && situation ? dllWorldObject(ref->objectPtr) : nullptr;
    if (object) situation->removeObject(object, 1);
}

// The 1 says that the reference named a vehicle; it tells nothing about the path file itself.
std::int32_t zylHostSetVehiclePath(const SDLLObjectRef* ref, const char* pathFile) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    if (!vehicle) return 0;
    vehicle->setPathFile(pathFile);
    return 1;
}

// The headings and variation of a vehicle, in degrees.
std::int32_t zylHostGetObjectTrueHeading(const SDLLObjectRef* ref, float* out) {
    return readVehicleAngle(ref, out, [](const CVehicle& vehicle) { return vehicle.trueHeading(); });
}

// A true heading of 350 with a variation of -20 gives 10: 350 + 20 = 370, brought back into the
// circle.
std::int32_t zylHostGetObjectMagneticHeading(const SDLLObjectRef* ref, float* out) {
    return readVehicleAngle(ref, out, [](const CVehicle& vehicle) { return vehicle.magneticHeading(); });
}

std::int32_t zylHostGetObjectMagneticVariation(const SDLLObjectRef* ref, float* out) {
    return readVehicleAngle(ref, out, [](const CVehicle& vehicle) { return vehicle.getMagneticVariation(); });
}

// Engine n's state code; for n of 0 or less 1 when every engine's code is 1, else 5.
std::int32_t zylHostGetObjectEngineState(const SDLLObjectRef* ref, std::int32_t engine) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    if (!vehicle) return 0;
    const CVehiclePart* engines = vehicle->engineManager();
    // A vehicle without an engine manager answers 1 for whatever engine number is asked.
    if (!engines) return 1;
    if (engine > 0) return engines->engineState(engine);
    // Engines are numbered from 1 up to and including engineCount. With codes 1 and 3 the loop
    // stops at the second engine and answers 5; with a count of zero it does not run and the
    // answer is 1.
    for (int n = 1; n <= engines->engineCount(); ++n)
        if (engines->engineState(n) != 1) return 5;
    return 1;
}

// 0 also stands for a reference that names no vehicle.
std::int32_t zylHostObjectAllEnginesRunning(const SDLLObjectRef* ref) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    return vehicle ? vehicle->allEnginesRunning() : 0;
}

// An airplane's autopilot lets go of every hold; other vehicles have none to let go.
void zylHostObjectTurnOffAutopilots(const SDLLObjectRef* ref) {
    // Both casts can end in null, for an object that is not an airplane and for an airplane
    // without a CAirplaneControl, and either way nothing happens.
    CAirplane* plane = ref ? dllAirplane(ref->objectPtr) : nullptr;
    if (auto* autopilot = plane ? dynamic_cast<CAirplaneControl*>(plane->airplaneControl()) : nullptr)
        autopilot->disengageAll();
}

// Gives back the flags of the mask that are set, not a yes or no: with 0x100000 set, a mask of
// 0x300000 gives 0x100000. A mask of -1 becomes all 32 bits in the cast.
std::int32_t zylHostGetObjectGestalt(const SDLLObjectRef* ref, std::int32_t mask) {
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    return object ? static_cast<std::int32_t>(object->testGestalt(static_cast<std::uint32_t>(mask))) : 0;
}

void zylHostSetObjectGestalt(const SDLLObjectRef* ref, std::int32_t flags) {
    if (CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr)
        object->setGestalt(static_cast<std::uint32_t>(flags));
}

// Flags go only when all those asked for are set: clearing 0x300000 while just 0x100000 is set
// changes nothing.
void zylHostClearObjectGestalt(const SDLLObjectRef* ref, std::int32_t flags) {
    if (CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr)
        object->clearGestalt(static_cast<std::uint32_t>(flags));
}

}  // extern "C"

// The casts drop each function's signature, so the compiler cannot check a slot against its user.
// Whoever calls through the table must cast back to the exact type, and a changed parameter list
// has to be changed on both sides. The table must reach at least to the highest index used here.
void fillVehicleEntries(ZylHostEntry* table) {
    table[kHostGetObject] = reinterpret_cast<ZylHostEntry>(zylHostGetObject);
    table[kHostIsChecklistRunning] = reinterpret_cast<ZylHostEntry>(zylHostIsChecklistRunning);
    table[kHostRunChecklist] = reinterpret_cast<ZylHostEntry>(zylHostRunChecklist);
    table[kHostCreateVehicle] = reinterpret_cast<ZylHostEntry>(zylHostCreateVehicle);
    table[kHostDisposeVehicle] = reinterpret_cast<ZylHostEntry>(zylHostDisposeVehicle);
    table[kHostSetVehiclePath] = reinterpret_cast<ZylHostEntry>(zylHostSetVehiclePath);
    table[kHostGetObjectTrueHeading] = reinterpret_cast<ZylHostEntry>(zylHostGetObjectTrueHeading);
    table[kHostGetObjectMagneticHeading] = reinterpret_cast<ZylHostEntry>(zylHostGetObjectMagneticHeading);
    table[kHostGetObjectMagneticVariation] = reinterpret_cast<ZylHostEntry>(zylHostGetObjectMagneticVariation);
    table[kHostGetObjectEngineState] = reinterpret_cast<ZylHostEntry>(zylHostGetObjectEngineState);
    table[kHostObjectAllEnginesRunning] = reinterpret_cast<ZylHostEntry>(zylHostObjectAllEnginesRunning);
    table[kHostObjectTurnOffAutopilots] = reinterpret_cast<ZylHostEntry>(zylHostObjectTurnOffAutopilots);
    table[kHostGetObjectGestalt] = reinterpret_cast<ZylHostEntry>(zylHostGetObjectGestalt);
    table[kHostSetObjectGestalt] = reinterpret_cast<ZylHostEntry>(zylHostSetObjectGestalt);
    table[kHostClearObjectGestalt] = reinterpret_cast<ZylHostEntry>(zylHostClearObjectGestalt);
}
