// The traffic search of flight following: the airplanes near a subscriber, as a controller
// would call them out.
#include <cmath>

#include "core/math/angles.h"
#include "core/math/position.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"

namespace {

// The cap holds however much room the caller offers: a capacity of 10 still yields at most 3
// records, and a capacity of 2 yields at most 2.
constexpr int kMaxTrafficRecords = 3;
constexpr double kTrafficRangeFeet = 30380.0;  // 5 nm
constexpr double kTrafficFloorFeet = 50.0;
constexpr double kRadiansPerDegreeTraffic = 0.017453292519943295;
constexpr double kDegreesPerRadianTraffic = 57.295779513082321;

// An object that is not a CSimulatedObject has no ground height to subtract, so its plain altitude
// stands in for its height.
double heightAboveGround(CWorldObject& object) {
    auto* simulated = dynamic_cast<CSimulatedObject*>(&object);
    const double altitude = object.position().altitude;
    return simulated ? altitude - simulated->groundHeight() : altitude;
}

}  // namespace

int CATCSite::collectTraffic(const CATCSubscription& subscription, STrafficRecord* out, int capacity) const {
    const CVehicle* subscriber = subscription.subscriber;
    if (!out || capacity <= 0 || !subscriber || !situation || !situation->airplanes) return 0;
    const int limit = capacity < kMaxTrafficRecords ? capacity : kMaxTrafficRecords;
    const SPosition& from = subscriber->position();
    const double heading = wrapTwoPi(subscriber->trueHeading() * kRadiansPerDegreeTraffic);
    CWorldObjectList& planes = *situation->airplanes;
    int found = 0;
    // The list counts from 1. Records come out in list order, not by distance, and the search
    // stops as soon as the limit is reached.
    for (std::uint32_t i = 1; i <= planes.count() && found < limit; ++i) {
        CWorldObject* other = planes.at(i);
        if (!other || other == subscriber || other->position().equals(from)) continue;
        if (heightAboveGround(*other) <= kTrafficFloorFeet) continue;
        const SPosition& at = other->position();
        const double feet = greatCircleDistance(from, at);
        if (feet >= kTrafficRangeFeet) continue;
        // The second wrap brings a negative difference back into one turn: a course of 10 degrees
        // on a heading of 350 gives -340, which becomes 20 degrees to the right.
        const double relative = wrapTwoPi(wrapTwoPi(from.courseTo(at)) - heading);
        const int bearing = static_cast<int>(relative * kDegreesPerRadianTraffic);
        // Integer division gives each hour the 30 degrees that start at its mark: 95 degrees is
        // 1140 / 360 = 3, while 0 to 29 degrees give 0, which is called 12.
        int clock = bearing * 12 / 360;
        if (clock == 0) clock = 12;
        STrafficRecord& record = out[found++];
        record.clock = clock;
        record.distance = static_cast<std::int32_t>(feet);
        // Adding 500 before the cut rounds to the nearest thousand: 4600 ft becomes 5000 and 4400
        // ft becomes 4000.
        record.altitude = static_cast<float>(static_cast<int>((at.altitude + 500.0) * 0.001) * 1000);
        // The serial stays with the airplane from frame to frame: answered traffic is known by it.
        record.id = static_cast<std::int32_t>(other->serial());
    }
    return found;
}

int CATCSubscription::collectTraffic(STrafficRecord* out, int capacity) const {
    return site ? site->collectTraffic(*this, out, capacity) : 0;
}
