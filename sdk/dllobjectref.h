// How the host finds the world object a plug-in names: by the serial number in an object
// reference (or in the object word of a record). The situation keeps its objects by serial,
// so a lookup costs the same however many objects the world holds. The class variants answer
// null when the object is of another class.
#pragma once

#include <cstdint>

#include "sdk/include/zylsdk.h"

class CWorldObject;
class CModelObject;
class CSimulatedObject;
class CVehicle;
class CAirplane;
class CHelicopter;

CWorldObject* dllWorldObject(std::int32_t serial);
CModelObject* dllModelObject(std::int32_t serial);
CSimulatedObject* dllSimulatedObject(std::int32_t serial);
CVehicle* dllVehicle(std::int32_t serial);
CAirplane* dllAirplane(std::int32_t serial);
CHelicopter* dllHelicopter(std::int32_t serial);

// The type tag a list of references gives an object: 'plan', 'heli', 'airp', 'nmdl', 'mobj'
// or 'wobj'.
std::int32_t dllListedObjectType(const CWorldObject* object);
// The type tag of an object reference's owner: the most specific of 'plan', 'heli', 'vehi',
// 'sobj', 'mobj', 'wobj'.
std::int32_t dllObjectType(const CWorldObject* object);
