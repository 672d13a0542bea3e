#include "sdk/dllobjectref.h"

#include "core/flight/airplane.h"
#include "core/flight/helicopter.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/navaidmodel.h"
#include "core/sim/simobject.h"
#include "core/sim/sim.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "support/tag.h"

CWorldObject* dllWorldObject(std::int32_t serial) {
    return findWorldObjectBySerial(static_cast<std::uint32_t>(serial));
}

CModelObject* dllModelObject(std::int32_t serial) { return dynamic_cast<CModelObject*>(dllWorldObject(serial)); }

CSimulatedObject* dllSimulatedObject(std::int32_t serial) {
    return dynamic_cast<CSimulatedObject*>(dllWorldObject(serial));
}

CVehicle* dllVehicle(std::int32_t serial) { return dynamic_cast<CVehicle*>(dllWorldObject(serial)); }

CAirplane* dllAirplane(std::int32_t serial) { return dynamic_cast<CAirplane*>(dllWorldObject(serial)); }

CHelicopter* dllHelicopter(std::int32_t serial) { return dynamic_cast<CHelicopter*>(dllWorldObject(serial)); }

std::int32_t dllListedObjectType(const CWorldObject* object) {
    if (dynamic_cast<const CAirplane*>(object)) return static_cast<std::int32_t>(makeTag("plan"));
    if (dynamic_cast<const CHelicopter*>(object)) return static_cast<std::int32_t>(makeTag("heli"));
    if (dynamic_cast<const CAirport*>(object)) return static_cast<std::int32_t>(makeTag("airp"));
    if (dynamic_cast<const CNavaidModelObject*>(object)) return static_cast<std::int32_t>(makeTag("nmdl"));
    if (dynamic_cast<const CModelObject*>(object)) return static_cast<std::int32_t>(makeTag("mobj"));
    return static_cast<std::int32_t>(makeTag("wobj"));
}

std::int32_t dllObjectType(const CWorldObject* object) {
    if (dynamic_cast<const CAirplane*>(object)) return static_cast<std::int32_t>(makeTag("plan"));
    if (dynamic_cast<const CHelicopter*>(object)) return static_cast<std::int32_t>(makeTag("heli"));
    if (dynamic_cast<const CVehicle*>(object)) return static_cast<std::int32_t>(makeTag("vehi"));
    if (dynamic_cast<const CSimulatedObject*>(object)) return static_cast<std::int32_t>(makeTag("sobj"));
    if (dynamic_cast<const CModelObject*>(object)) return static_cast<std::int32_t>(makeTag("mobj"));
    return static_cast<std::int32_t>(makeTag("wobj"));
}
