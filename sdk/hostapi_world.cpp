// Host API entries 112 to 147: the world objects of the running situation by reference, their
// place, orientation and motion, the named parts of their models, names and tail numbers.
// Every entry resolves the reference first and answers 0 without acting when it names no
// object of the class it needs.
#include <cstring>

#include "core/flight/airplane.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/models/modelmanager.h"
#include "core/sim/modelobject.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/tag.h"

namespace {

// The SDK records hold tags as int32_t, so the cast from makeTag's result is kept in one place for
// the entries that fill them.
std::int32_t worldEntryTag(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

// SVector and SDLLVector are separate types, and these two helpers are the crossing between them.
// They copy field by field, with no change of unit or axis order.
SDLLVector worldEntryVector(const SVector& v) { return SDLLVector{v.x, v.y, v.z}; }
SVector hostVectorOf(const SDLLVector& v) { return SVector(v.x, v.y, v.z); }

// One element per listed object; the caller's head is the first (null for none).
template <class Accept>
std::int32_t listWorldObjects(SObject** head, Accept accept) {
    // A null head ends the call before anything is allocated, because the caller would have no way
    // to hand the nodes back. A real head is cleared next, so an early return leaves an empty list
    // and not the caller's old pointer.
    if (!head) return 0;
    *head = nullptr;
    if (!situation || !situation->allObjects) return 0;
    std::int32_t count = 0;
    SObject* last = nullptr;
    CWorldObjectList& objects = *situation->allObjects;
    // The object list counts from 1 and count() is itself a valid index: with three objects the
    // loop visits at(1), at(2) and at(3).
    for (std::uint32_t i = 1; i <= objects.count(); ++i) {
        CWorldObject* object = objects.at(i);
        if (!accept(object)) continue;
        // The caller owns these nodes and must return them through zylHostFreeObjectList, whose
        // delete matches this new. Value initialisation leaves prev and next null, so the last
        // node ends the chain without a further step.
        auto* element = new SObject{};
        // The node carries the serial number and not an address, so a later entry looks the object
        // up again and can find that it is gone.
        element->objectPtr = static_cast<std::int32_t>(object->serial());
        element->superSig = worldEntryTag("wobj");
        // The listed type comes from dllListedObjectType and can differ from what
        // zylHostGetObjectType answers: a plain simulated object is listed as 'mobj' but typed as
        // 'sobj', and an airport is 'airp' here but 'wobj' there.
        element->classSig = dllListedObjectType(object);
        element->prev = last;
        // The first accepted object becomes the head and each later one is hung behind the last,
        // so the list keeps the order of allObjects.
        if (last)
            last->next = element;
        else
            *head = element;
        last = element;
        ++count;
    }
    return count;
}

// The model manager of the reference's object that answers for its parts: the night one
// when the scene is not in day mode and there is one, else the day one.
CModelManager* partManagerOf(const SDLLObjectRef* ref) {
    // The lookup yields null when the serial names no model object, and a null reference ends the
    // same way, so callers have a single null to test.
    CModelObject* object = ref ? dllModelObject(ref->objectPtr) : nullptr;
    return object ? object->activeModelManager() : nullptr;
}

// A dynamic_cast of null is null, so one check in the caller covers a null reference, an object
// without a model, a missing manager and a manager of another kind.
CArticModelManager* articulatedManagerOf(const SDLLObjectRef* ref) {
    return dynamic_cast<CArticModelManager*>(partManagerOf(ref));
}

// The motion entries below share this lookup. They test its result together with their own pointer
// argument before they read or write anything.
CSimulatedObject* simulatedOf(const SDLLObjectRef* ref) { return ref ? dllSimulatedObject(ref->objectPtr) : nullptr; }

}  // namespace

extern "C" {

// The cast accepts CAirplane and classes derived from it. A helicopter is not one, so it appears
// only in the list of all objects.
std::int32_t zylHostGetAircraft(SObject** head) {
    return listWorldObjects(head, [](CWorldObject* object) { return dynamic_cast<CAirplane*>(object) != nullptr; });
}

std::int32_t zylHostGetObjects(SObject** head) {
    return listWorldObjects(head, [](CWorldObject*) { return true; });
}

// Walks forward along next only, so it must be given the head: from a middle element the earlier
// nodes would stay allocated and still point at freed ones. A null list is accepted, and the null
// answer lets the caller overwrite its own pointer in the same statement.
void* zylHostFreeObjectList(SObject* head) {
    while (head) {
        // The next pointer has to be read before the delete, since the node's memory is gone
        // afterwards.
        SObject* next = head->next;
        delete head;
        head = next;
    }
    return nullptr;
}

// The output is zeroed before the user object is looked up, so an answer of 0 with a non-null
// output leaves a reference that names nothing.
std::int32_t zylHostGetUserObject(SDLLObjectRef* out) {
    if (!out) return 0;
    *out = SDLLObjectRef{};
    // gCurrentObject counts only while a situation exists. The class tests that follow run from
    // simulated to model to plain object, so an object that passes both casts is reported as
    // 'comp'.
    CWorldObject* user = situation ? gCurrentObject : nullptr;
    if (!user) return 0;
    out->objectPtr = static_cast<std::int32_t>(user->serial());
    out->superSig = worldEntryTag("wobj");
    // Vehicles are simulated objects too: a user airplane is 'comp', not 'plan'.
    if (dynamic_cast<CSimulatedObject*>(user))
        out->classSig = worldEntryTag("comp");
    else if (dynamic_cast<CModelObject*>(user))
        out->classSig = worldEntryTag("mobj");
    else
        out->classSig = worldEntryTag("wobj");
    return 1;
}

// Gives the type from dllObjectType, which may differ from the classSig of zylHostGetUserObject:
// for a user airplane that one says 'comp' and this one 'plan'. On an answer of 0 the output is
// left as it was.
std::int32_t zylHostGetObjectType(const SDLLObjectRef* ref, std::int32_t* type) {
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    if (!object || !type) return 0;
    *type = dllObjectType(object);
    return 1;
}

// Only the serial number decides; superSig and classSig are not compared with the object. The &&
// binds tighter than the conditional, so a null reference answers 0 without a lookup.
std::int32_t zylHostIsObjectValid(const SDLLObjectRef* ref) { return ref && dllWorldObject(ref->objectPtr) ? 1 : 0; }

// A failed lookup returns an all-zero position, which is also a possible real one. A caller that
// must tell them apart asks zylHostIsObjectValid first.
SDLLPosition zylHostGetObjectPosition(const SDLLObjectRef* ref) {
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    if (!object) return SDLLPosition{};
    const SPosition& p = object->position();
    return SDLLPosition{p.latitude, p.longitude.value, p.altitude};
}

// Works on any world object, model or not. All three coordinates are replaced, so a caller that
// wants to move along one axis reads the position first and changes that field.
std::int32_t zylHostSetObjectPosition(const SDLLObjectRef* ref, const SDLLPosition* position) {
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    if (!object || !position) return 0;
    // The fields are assigned one by one so that the longitude passes through its own wrapping
    // type: -10 arc-seconds is stored as 1,295,990. Latitude and altitude are handed on as given.
    SPosition p;
    p.latitude = position->latitude;
    p.longitude = position->longitude;  // wraps into 0 .. 1,296,000
    p.altitude = position->altitude;
    object->setPosition(p);
    return 1;
}

// Orientation needs a model object, unlike position. A plain world object gives the zero vector,
// the same as an object whose three angles are zero.
SDLLVector zylHostGetObjectOrientation(const SDLLObjectRef* ref) {
    CModelObject* object = ref ? dllModelObject(ref->objectPtr) : nullptr;
    return object ? worldEntryVector(object->getAngularPosition()) : SDLLVector{};
}

std::int32_t zylHostSetObjectOrientation(const SDLLObjectRef* ref, const SDLLVector* angles) {
    CModelObject* object = ref ? dllModelObject(ref->objectPtr) : nullptr;
    if (!object || !angles) return 0;
    object->setAngularPosition(hostVectorOf(*angles));
    return 1;
}

// Velocity along the object's own axes; zylHostGetObjectInertialVelocity gives the world axes
// instead. Both need a simulated object and otherwise return zeros.
SDLLVector zylHostGetObjectBodyVelocity(const SDLLObjectRef* ref) {
    CSimulatedObject* object = simulatedOf(ref);
    return object ? worldEntryVector(object->velocityBody()) : SDLLVector{};
}

std::int32_t zylHostSetObjectBodyVelocity(const SDLLObjectRef* ref, const SDLLVector* velocity) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !velocity) return 0;
    // The vector is taken as an air velocity in body axes, and all three components are handed
    // over together.
    object->setAirVelocityBody(hostVectorOf(*velocity));
    return 1;
}

SDLLVector zylHostGetObjectInertialVelocity(const SDLLObjectRef* ref) {
    CSimulatedObject* object = simulatedOf(ref);
    return object ? worldEntryVector(object->velocityWorld()) : SDLLVector{};
}

// The components are in world axes with y vertical, so {0, 25, 0} is a pure climb and
// zylHostGetObjectAltitudeRate then reads 25.
std::int32_t zylHostSetObjectInertialVelocity(const SDLLObjectRef* ref, const SDLLVector* velocity) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !velocity) return 0;
    object->setAirVelocityWorld(hostVectorOf(*velocity));
    return 1;
}

SDLLVector zylHostGetObjectAngularVelocity(const SDLLObjectRef* ref) {
    CSimulatedObject* object = simulatedOf(ref);
    return object ? worldEntryVector(object->angularVelocity()) : SDLLVector{};
}

std::int32_t zylHostSetObjectAngularVelocity(const SDLLObjectRef* ref, const SDLLVector* rates) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !rates) return 0;
    object->setAngularVelocity(hostVectorOf(*rates));
    return 1;
}

// The speed is the length of the whole world velocity, so it is never negative and includes climb
// and drift: a velocity of (3, 4, 0) reads as 5.
std::int32_t zylHostGetObjectSpeed(const SDLLObjectRef* ref, float* speed) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !speed) return 0;
    *speed = static_cast<float>(object->velocityWorld().length());
    return 1;
}

// Sets the forward speed, while the getter measures the length of the full velocity. The speed
// comes by pointer, so a null can be refused before it is read.
std::int32_t zylHostSetObjectSpeed(const SDLLObjectRef* ref, const float* speed) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !speed) return 0;
    object->setForwardSpeed(static_cast<double>(*speed));
    return 1;
}

// World y points up, so the rate is positive in a climb and negative in a descent.
std::int32_t zylHostGetObjectAltitudeRate(const SDLLObjectRef* ref, float* rate) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !rate) return 0;
    *rate = static_cast<float>(object->velocityWorld().y);
    return 1;
}

SDLLVector zylHostGetObjectInertialAcceleration(const SDLLObjectRef* ref) {
    CSimulatedObject* object = simulatedOf(ref);
    return object ? worldEntryVector(object->accelerationWorld()) : SDLLVector{};
}

SDLLVector zylHostGetObjectBodyAcceleration(const SDLLObjectRef* ref) {
    CSimulatedObject* object = simulatedOf(ref);
    return object ? worldEntryVector(object->accelerationBody()) : SDLLVector{};
}

// This is the plain world y component; no share of the weight is added, unlike in the lateral
// entry below.
std::int32_t zylHostGetObjectAltitudeAcceleration(const SDLLObjectRef* ref, float* acceleration) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !acceleration) return 0;
    *acceleration = static_cast<float>(object->accelerationWorld().y);
    return 1;
}

// Adds the sideways pull of the weight, per unit of mass, to the acceleration along body x. With a
// mass of 2, a body-axis weight of 32 along x and an acceleration of 4, the result is 32 / 2 + 4 =
// 20.
std::int32_t zylHostGetObjectLateralAcceleration(const SDLLObjectRef* ref, float* acceleration) {
    CSimulatedObject* object = simulatedOf(ref);
    if (!object || !acceleration) return 0;
    // The weight pulls down (world y) and is seen in body axes; a massless object feels none.
    const SVector weightBody = object->rotateByOrientationTransposed(SVector(0.0, -object->totalWeight(), 0.0));
    const double mass = object->totalMass();
    // The test for zero keeps the division from giving a NaN or an infinity, and leaves just the
    // body acceleration for a massless object.
    const double fromWeight = mass != 0.0 ? weightBody.x / mass : 0.0;
    *acceleration = static_cast<float>(fromWeight + object->accelerationBody().x);
    return 1;
}

// There is no separate sign of failure: without an articulated manager the default-built vector is
// returned as it is.
SDLLVector zylHostGetObjectPartPosition(const SDLLObjectRef* ref, const char* part) {
    SVector out;
    CArticModelManager* manager = articulatedManagerOf(ref);
    if (manager) manager->getPartPosition(part, out);
    return worldEntryVector(out);
}

// An answer of 1 means that an articulated manager took the call. It does not say whether the
// manager knows a part of that name.
std::int32_t zylHostSetObjectPartPosition(const SDLLObjectRef* ref, const char* part, const SDLLVector* position) {
    CArticModelManager* manager = articulatedManagerOf(ref);
    if (!manager || !position) return 0;
    manager->setPartPosition(part, hostVectorOf(*position));
    return 1;
}

SDLLVector zylHostGetObjectPartOrientation(const SDLLObjectRef* ref, const char* part) {
    SVector out;
    CArticModelManager* manager = articulatedManagerOf(ref);
    if (manager) manager->getPartOrientation(part, out);
    return worldEntryVector(out);
}

std::int32_t zylHostSetObjectPartOrientation(const SDLLObjectRef* ref, const char* part, const SDLLVector* angles) {
    CArticModelManager* manager = articulatedManagerOf(ref);
    if (!manager || !angles) return 0;
    manager->setPartOrientation(part, hostVectorOf(*angles));
    return 1;
}

// Both vectors must be set before the call, because they are read as well as written.
std::int32_t zylHostGetObjectPartBodyOrientation(const SDLLObjectRef* ref, const char* part, SDLLVector* position,
                                                 SDLLVector* orientation) {
    CArticModelManager* manager = articulatedManagerOf(ref);
    if (!manager || !position || !orientation) return 0;
    // The caller's values go into p and o first, so whatever the manager leaves alone comes back
    // unchanged.
    SVector p = hostVectorOf(*position), o = hostVectorOf(*orientation);
    manager->getPartBodyFrame(part, p, o);
    *position = worldEntryVector(p);
    *orientation = worldEntryVector(o);
    return 1;
}

// Place and orientation are set together; if either pointer is null, neither is changed.
std::int32_t zylHostSetObjectPartBodyOrientation(const SDLLObjectRef* ref, const char* part,
                                                 const SDLLVector* position, const SDLLVector* orientation) {
    CArticModelManager* manager = articulatedManagerOf(ref);
    if (!manager || !position || !orientation) return 0;
    manager->setPartBodyFrame(part, hostVectorOf(*position), hostVectorOf(*orientation));
    return 1;
}

// The swap of the second and third angle is made here, so plug-ins keep the x, y, z order of the
// other entries: {1, 2, 3} reaches rotatePart as 1, 3, 2.
std::int32_t zylHostRotateObjectPart(const SDLLObjectRef* ref, const char* part, const SDLLVector* angles) {
    CArticModelManager* manager = articulatedManagerOf(ref);
    if (!manager || !angles) return 0;
    // The model manager takes the angles as first, third, second.
    manager->rotatePart(part, angles->x, angles->z, angles->y);
    return 1;
}

namespace {

// Serves both the show and the hide entry. It starts from partManagerOf and not
// articulatedManagerOf because keyframe models can show and hide parts too.
std::int32_t setObjectPartShown(const SDLLObjectRef* ref, const char* part, bool shown) {
    CModelManager* manager = partManagerOf(ref);
    if (auto* keyframed = dynamic_cast<CKeyframeModelManager*>(manager)) {
        // Keyframe parts are addressed by index, so the name is resolved first. A negative index
        // means no such part: nothing is changed, yet the answer is still 1, since the manager was
        // of a usable kind.
        const int index = keyframed->findPartIndex(part, makeTag("comp"));
        if (index >= 0) keyframed->setPartVisibility(index, shown ? 1.0f : 0.0f);
        return 1;
    }
    if (auto* articulated = dynamic_cast<CArticModelManager*>(manager)) {
        if (shown)
            articulated->showPart(part);
        else
            articulated->hidePart(part);
        return 1;
    }
    // Reached without a manager, or with one that is neither keyframed nor articulated.
    return 0;
}

}  // namespace

std::int32_t zylHostShowObjectPart(const SDLLObjectRef* ref, const char* part) {
    return setObjectPartShown(ref, part, true);
}

std::int32_t zylHostHideObjectPart(const SDLLObjectRef* ref, const char* part) {
    return setObjectPartShown(ref, part, false);
}

// Two things lead to 0: the object is not a model object, or copyHostText reports that it copied
// nothing.
std::int32_t zylHostGetObjectNameText(const SDLLObjectRef* ref, char* buffer, std::int32_t size) {
    CModelObject* object = ref ? dllModelObject(ref->objectPtr) : nullptr;
    if (!object) return 0;
    // The local string keeps the text alive until the copy is done.
    const StringSB name = object->getName();
    return copyHostText(buffer, size, name.text()) ? 1 : 0;
}

// Only a null text is refused; an empty one is passed on as a name.
std::int32_t zylHostSetObjectNameText(const SDLLObjectRef* ref, const char* text) {
    CModelObject* object = ref ? dllModelObject(ref->objectPtr) : nullptr;
    if (!object || !text) return 0;
    object->setName(text);
    return 1;
}

// Each buffer is optional. The results of the two copies are not looked at, so 1 means that the
// vehicle was found, even if neither text was written.
std::int32_t zylHostGetObjectTailNumber(const SDLLObjectRef* ref, char* buffer1, std::int32_t size1, char* buffer2,
                                        std::int32_t size2) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    if (!vehicle) return 0;
    copyHostText(buffer1, size1, vehicle->getAircraftId().text());
    copyHostText(buffer2, size2, vehicle->getShortCallSign().text());
    return 1;
}

// A null text leaves that one field as it is, so either can be changed alone; with both null the
// answer is still 1.
std::int32_t zylHostSetObjectTailNumber(const SDLLObjectRef* ref, const char* text1, const char* text2) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    if (!vehicle) return 0;
    if (text1) vehicle->setAircraftId(text1);
    if (text2) vehicle->setShortCallSign(text2);
    return 1;
}

}  // extern "C"

// Fills only the slots named here and leaves the rest of the caller's table alone. The table must
// be large enough for the highest of these indices.
void fillWorldObjectEntries(ZylHostEntry* table) {
    // The cast erases the function's type, so the compiler cannot notice a function put under the
    // wrong index; the pairs must be kept right by hand. A plug-in casts the slot back to the
    // entry's own type before it calls.
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostGetAircraft, zylHostGetAircraft);
    set(kHostGetObjects, zylHostGetObjects);
    set(kHostFreeObjectList, zylHostFreeObjectList);
    set(kHostGetUserObject, zylHostGetUserObject);
    set(kHostGetObjectType, zylHostGetObjectType);
    set(kHostIsObjectValid, zylHostIsObjectValid);
    set(kHostGetObjectPosition, zylHostGetObjectPosition);
    set(kHostSetObjectPosition, zylHostSetObjectPosition);
    set(kHostGetObjectOrientation, zylHostGetObjectOrientation);
    set(kHostSetObjectOrientation, zylHostSetObjectOrientation);
    set(kHostGetObjectBodyVelocity, zylHostGetObjectBodyVelocity);
    set(kHostSetObjectBodyVelocity, zylHostSetObjectBodyVelocity);
    set(kHostGetObjectInertialVelocity, zylHostGetObjectInertialVelocity);
    set(kHostSetObjectInertialVelocity, zylHostSetObjectInertialVelocity);
    set(kHostGetObjectAngularVelocity, zylHostGetObjectAngularVelocity);
    set(kHostSetObjectAngularVelocity, zylHostSetObjectAngularVelocity);
    set(kHostGetObjectSpeed, zylHostGetObjectSpeed);
    set(kHostSetObjectSpeed, zylHostSetObjectSpeed);
    set(kHostGetObjectAltitudeRate, zylHostGetObjectAltitudeRate);
    set(kHostGetObjectInertialAcceleration, zylHostGetObjectInertialAcceleration);
    set(kHostGetObjectBodyAcceleration, zylHostGetObjectBodyAcceleration);
    set(kHostGetObjectAltitudeAcceleration, zylHostGetObjectAltitudeAcceleration);
    set(kHostGetObjectLateralAcceleration, zylHostGetObjectLateralAcceleration);
    set(kHostGetObjectPartPosition, zylHostGetObjectPartPosition);
    set(kHostSetObjectPartPosition, zylHostSetObjectPartPosition);
    set(kHostGetObjectPartOrientation, zylHostGetObjectPartOrientation);
    set(kHostSetObjectPartOrientation, zylHostSetObjectPartOrientation);
    set(kHostGetObjectPartBodyOrientation, zylHostGetObjectPartBodyOrientation);
    set(kHostSetObjectPartBodyOrientation, zylHostSetObjectPartBodyOrientation);
    set(kHostRotateObjectPart, zylHostRotateObjectPart);
    set(kHostShowObjectPart, zylHostShowObjectPart);
    set(kHostHideObjectPart, zylHostHideObjectPart);
    set(kHostGetObjectNameText, zylHostGetObjectNameText);
    set(kHostSetObjectNameText, zylHostSetObjectNameText);
    set(kHostGetObjectTailNumber, zylHostGetObjectTailNumber);
    set(kHostSetObjectTailNumber, zylHostSetObjectTailNumber);
}
