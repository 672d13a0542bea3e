// Host API entries 148 to 176: the air data and ground state of simulated objects and
// vehicles, their radios, and where an object is. Each entry resolves its reference and
// answers 0 without acting when it names no object of the class it needs; otherwise it
// writes the out value and answers 1. Float results are the object's values rounded.
#include <cmath>
#include <cstdint>
#include <strings.h>

#include "core/math/position.h"
#include "core/navdb/freq.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/objweather.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

// Both resolvers give null for a null reference, so one test in the entries covers a missing
// reference, an unknown object and one of the wrong class. The helpers stand before the extern "C"
// block because a template cannot have C linkage.
CSimulatedObject* stateSimulated(const SDLLObjectRef* ref) { return ref ? dllSimulatedObject(ref->objectPtr) : nullptr; }
CVehicle* stateVehicle(const SDLLObjectRef* ref) { return ref ? dllVehicle(ref->objectPtr) : nullptr; }

// The value of the reference's simulated object, rounded into the out float.
template <class Read>
std::int32_t stateFloat(const SDLLObjectRef* ref, float* out, Read read) {
    CSimulatedObject* object = stateSimulated(ref);
    // Tested before the read, so the reader gets a resolved object and a refused call leaves the
    // plug-in's variable as it was.
    if (!object || !out) return 0;
    *out = static_cast<float>(read(*object));
    return 1;
}

// Vector counterpart of stateFloat. The components are copied one by one into the plug-in's own
// struct without a rounding cast: brace initialisation would refuse to compile if a member of
// SDLLVector were too narrow for v's.
template <class Read>
std::int32_t stateVector(const SDLLObjectRef* ref, SDLLVector* out, Read read) {
    CSimulatedObject* object = stateSimulated(ref);
    if (!object || !out) return 0;
    const SVector v = read(*object);
    *out = SDLLVector{v.x, v.y, v.z};
    return 1;
}

template <class Read>
std::int32_t stateInt(const SDLLObjectRef* ref, std::int32_t* out, Read read) {
    CSimulatedObject* object = stateSimulated(ref);
    if (!object || !out) return 0;
    *out = static_cast<std::int32_t>(read(*object));
    return 1;
}

// Yes-or-no questions that need a vehicle. For any other object the answer is 0 and out is left
// alone, so a plug-in has to look at the return value before it reads out.
template <class Read>
std::int32_t vehicleInt(const SDLLObjectRef* ref, std::int32_t* out, Read read) {
    CVehicle* vehicle = stateVehicle(ref);
    if (!vehicle || !out) return 0;
    *out = read(*vehicle) ? 1 : 0;
    return 1;
}

// An altitude from the air data of the object's surroundings; none without local weather.
template <class Read>
std::int32_t airAltitude(const SDLLObjectRef* ref, float* out, Read read) {
    CSimulatedObject* object = stateSimulated(ref);
    // A missing object carries through as missing air data, so the single test below covers an
    // unresolved reference and an object that has no weather around it.
    CObjectWeatherData* air = object ? object->localWeather() : nullptr;
    if (!air || !out) return 0;
    *out = static_cast<float>(read(*air, object->position()));
    return 1;
}

}  // namespace

extern "C" {

std::int32_t zylHostGetObjectAGL(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.heightAboveGround(); });
}
std::int32_t zylHostGetObjectMSL(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.position().altitude; });
}
std::int32_t zylHostGetObjectBodyGravity(const SDLLObjectRef* ref, SDLLVector* out) {
    return stateVector(ref, out, [](CSimulatedObject& o) { return o.gravityForce(); });
}
std::int32_t zylHostGetObjectTotalWeight(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.totalMass() * CSimulatedObject::kGravity; });
}

std::int32_t zylHostGetObjectPressureAltitude(const SDLLObjectRef* ref, float* out) {
    return airAltitude(ref, out, [](CObjectWeatherData& air, const SPosition& at) { return air.getPressureAltitude(at); });
}
std::int32_t zylHostGetObjectDensityAltitude(const SDLLObjectRef* ref, float* out) {
    return airAltitude(ref, out, [](CObjectWeatherData& air, const SPosition& at) { return air.getDensityAltitude(at); });
}

// Velocity and wind are both taken in the world frame here, and both in the body frame in the
// entry below; mixing the two would subtract along axes that do not match.
std::int32_t zylHostGetObjectInertialGroundSpeed(const SDLLObjectRef* ref, SDLLVector* out) {
    return stateVector(ref, out, [](CSimulatedObject& o) { return o.velocityWorld() - o.windTerm(); });
}
std::int32_t zylHostGetObjectBodyGroundSpeed(const SDLLObjectRef* ref, SDLLVector* out) {
    return stateVector(ref, out, [](CSimulatedObject& o) { return o.velocityBody() - o.windBody(); });
}
// Length of the vector the body ground speed entry writes. All three components count: a
// difference of (2, 3, 6) gives sqrt(4 + 9 + 36) = 7, where x and z alone would give about 6.3.
std::int32_t zylHostGetObjectGroundSpeed(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) {
        const SVector v = o.velocityBody() - o.windBody();
        return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    });
}
std::int32_t zylHostGetObjectInertialWindVector(const SDLLObjectRef* ref, SDLLVector* out) {
    return stateVector(ref, out, [](CSimulatedObject& o) { return o.windTerm(); });
}
std::int32_t zylHostGetObjectBodyWindVector(const SDLLObjectRef* ref, SDLLVector* out) {
    return stateVector(ref, out, [](CSimulatedObject& o) { return o.windBody(); });
}
std::int32_t zylHostGetObjectWindSpeed(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.windSpeed(); });
}
std::int32_t zylHostGetObjectWindHeading(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.windDirection(); });
}
std::int32_t zylHostGetObjectHeadWind(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return -o.windBody().z; });
}
std::int32_t zylHostGetObjectTailWind(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.windBody().z; });
}
std::int32_t zylHostGetObjectOutsideAirTemperature(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.outsideTemperature(); });
}
std::int32_t zylHostGetObjectOutsideAirPressure(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.staticPressure(); });
}
std::int32_t zylHostGetObjectTotalAirTemperature(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.totalTemperature(); });
}
std::int32_t zylHostGetObjectMachNumber(const SDLLObjectRef* ref, float* out) {
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.mach(); });
}
std::int32_t zylHostGetObjectModelRadius(const SDLLObjectRef* ref, float* out) {
    // The model keeps its radius in 1/256 ft.
    return stateFloat(ref, out, [](CSimulatedObject& o) { return o.getRadius() / 256.0; });
}
std::int32_t zylHostIsObjectNearGround(const SDLLObjectRef* ref, std::int32_t* out) {
    return stateInt(ref, out, [](CSimulatedObject& o) { return o.groundContact(); });
}
std::int32_t zylHostGetObjectGroundType(const SDLLObjectRef* ref, std::int32_t* out) {
    return stateInt(ref, out, [](CSimulatedObject& o) { return o.groundType(); });
}

std::int32_t zylHostAreObjectWheelsOnGround(const SDLLObjectRef* ref, std::int32_t* out) {
    return vehicleInt(ref, out, [](CVehicle& v) { return v.isOnGround(); });
}
// Up and down are two separate questions to the vehicle, and neither is derived from the other: a
// vehicle without gear answers 1 to both.
std::int32_t zylHostIsObjectGearUp(const SDLLObjectRef* ref, std::int32_t* out) {
    return vehicleInt(ref, out, [](CVehicle& v) { return v.isGearUp(); });
}
std::int32_t zylHostIsObjectGearDown(const SDLLObjectRef* ref, std::int32_t* out) {
    return vehicleInt(ref, out, [](CVehicle& v) { return v.isGearDown(); });
}
std::int32_t zylHostAreObjectBrakesOn(const SDLLObjectRef* ref, std::int32_t* out) {
    return vehicleInt(ref, out, [](CVehicle& v) { return v.areBrakesOn(); });
}

// Unit 0 stands for unit 1, so both reach the same radio. The answer is 0 when the reference names
// no vehicle; otherwise it is what tuneRadio returns, such as 1 for a tuned radio and -1 when no
// active radio has that tag and unit. It must not be read as a plain true or false.
std::int32_t zylHostTuneObjectRadio(const SDLLObjectRef* ref, std::int32_t radioTag, std::int32_t unit, float mhz) {
    CVehicle* vehicle = stateVehicle(ref);
    if (!vehicle) return 0;
    return tuneRadio(findRadio(vehicle, static_cast<std::uint32_t>(radioTag), 0, unit == 0 ? 1 : unit), CFreq(mhz), 0);
}

// corner1 is the south-west corner and corner2 the north-east one. Only latitude and longitude are
// compared, so the corners' altitudes do not limit the box. The return is the finding itself: 0
// covers both "outside" and "could not test", and only flag, written when the test ran, tells the
// two apart.
std::int32_t zylHostIsObjectInBox(const SDLLObjectRef* ref, const SDLLPosition* corner1, const SDLLPosition* corner2,
                                  std::int32_t* flag) {
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    if (!object || !corner1 || !corner2) return 0;
    const SPosition a = makePosition(corner1->latitude, corner1->longitude, corner1->altitude);
    const SPosition b = makePosition(corner2->latitude, corner2->longitude, corner2->altitude);
    // Longitudes run round a circle, so the sign of the wrapped difference is used and not a
    // direct comparison. With a full turn of 1296000, a west edge at 1295900, an object at 1295990
    // and an east edge at 100, the west difference is -90 and the east one, 1295890, wraps to
    // -110; both are below zero, so the object is inside.
    const SPosition& p = object->position();
    // Strict: a point on an edge is outside.
    const bool inside = a.latitude < p.latitude && p.latitude < b.latitude &&
                        wrapLongitude(a.longitude.value - p.longitude.value) < 0.0 &&
                        wrapLongitude(p.longitude.value - b.longitude.value) < 0.0;
    if (flag) *flag = inside ? 1 : 0;
    return inside ? 1 : 0;
}

// Needs a situation with its airport list. The first airport whose key matches decides. An unknown
// key gives 0 and leaves flag untouched, while an object outside a found airport gives 0 and sets
// flag to 0.
std::int32_t zylHostIsObjectInAirport(const SDLLObjectRef* ref, const char* airportKey, std::int32_t* flag) {
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    if (!object || !airportKey || !situation || !situation->airportObjects) return 0;
    CWorldObjectList& airports = *situation->airportObjects;
    // The list counts from 1, so the last valid index is count() itself; a loop from 0 to below
    // count() would miss the last airport.
    for (std::uint32_t i = 1; i <= airports.count(); ++i) {
        auto* airport = dynamic_cast<CAirport*>(airports.at(i));
        if (!airport || strcasecmp(airport->key.text(), airportKey) != 0) continue;
        const std::int32_t inside = airport->contains(object->position()) ? 1 : 0;
        if (flag) *flag = inside;
        return inside;
    }
    return 0;
}

}  // extern "C"

// Writes only this group's slots, so table must already reach the highest index used here. The
// cast drops each function's signature, and the compiler no longer checks it: a caller has to cast
// the slot back to the function's exact type, so a changed parameter list needs the same change in
// that type.
void fillObjectStateEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostGetObjectAGL, zylHostGetObjectAGL);
    set(kHostGetObjectMSL, zylHostGetObjectMSL);
    set(kHostGetObjectBodyGravity, zylHostGetObjectBodyGravity);
    set(kHostGetObjectTotalWeight, zylHostGetObjectTotalWeight);
    set(kHostGetObjectPressureAltitude, zylHostGetObjectPressureAltitude);
    set(kHostGetObjectDensityAltitude, zylHostGetObjectDensityAltitude);
    set(kHostGetObjectInertialGroundSpeed, zylHostGetObjectInertialGroundSpeed);
    set(kHostGetObjectBodyGroundSpeed, zylHostGetObjectBodyGroundSpeed);
    set(kHostGetObjectGroundSpeed, zylHostGetObjectGroundSpeed);
    set(kHostGetObjectInertialWindVector, zylHostGetObjectInertialWindVector);
    set(kHostGetObjectBodyWindVector, zylHostGetObjectBodyWindVector);
    set(kHostGetObjectWindSpeed, zylHostGetObjectWindSpeed);
    set(kHostGetObjectWindHeading, zylHostGetObjectWindHeading);
    set(kHostGetObjectHeadWind, zylHostGetObjectHeadWind);
    set(kHostGetObjectTailWind, zylHostGetObjectTailWind);
    set(kHostGetObjectOutsideAirTemperature, zylHostGetObjectOutsideAirTemperature);
    set(kHostGetObjectOutsideAirPressure, zylHostGetObjectOutsideAirPressure);
    set(kHostGetObjectTotalAirTemperature, zylHostGetObjectTotalAirTemperature);
    set(kHostGetObjectMachNumber, zylHostGetObjectMachNumber);
    set(kHostGetObjectModelRadius, zylHostGetObjectModelRadius);
    set(kHostIsObjectNearGround, zylHostIsObjectNearGround);
    set(kHostAreObjectWheelsOnGround, zylHostAreObjectWheelsOnGround);
    set(kHostIsObjectGearUp, zylHostIsObjectGearUp);
    set(kHostIsObjectGearDown, zylHostIsObjectGearDown);
    set(kHostAreObjectBrakesOn, zylHostAreObjectBrakesOn);
    set(kHostGetObjectGroundType, zylHostGetObjectGroundType);
    set(kHostTuneObjectRadio, zylHostTuneObjectRadio);
    set(kHostIsObjectInBox, zylHostIsObjectInBox);
    set(kHostIsObjectInAirport, zylHostIsObjectInAirport);
}
