// Host API entries 104 to 111: the user vehicle's flight plan as flat waypoint records, and
// the plan's sequencing from a position the plug-in gives.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "sdk/hostapi.h"
#include "sdk/hostapi_navrecords.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

// The bytes of a waypoint record before its chain words.
constexpr std::size_t kPlanRecordBody = offsetof(SFlightPlanWaypoint, previous);

// Null both when there is no current object and when that object is not a vehicle, as dynamic_cast
// passes null through.
CVehicle* planVehicle() { return dynamic_cast<CVehicle*>(gCurrentObject); }

// Looked up afresh on each call, so an entry follows whichever vehicle is current at that moment.
CFlightPlan* userFlightPlan() {
    CVehicle* vehicle = planVehicle();
    return vehicle ? vehicleFlightPlan(*vehicle) : nullptr;
}

// The fields are copied without conversion. Month and day therefore keep the plan's count from 0:
// 15 March comes out as month 2, day 14.
void planTime(SFlightPlanTime& out, const CQelTime& time) {
    out = SFlightPlanTime{time.month, time.day, time.year, time.hour, time.minute, time.second};
}

// Taking the array by reference keeps its size, so sizeof gives 4 and not the size of a pointer.
// That is room for an end such as "24L" and its terminator.
void planEndId(char (&out)[4], const StringSB& id) { copyHostText(out, sizeof out, id.text()); }

// Every field of the record but its chain words, which stay as they are. Whatever the record
// held before is overwritten, never freed: a plug-in's own record may hold anything.
void fillPlanWaypoint(SFlightPlanWaypoint& out, const CFPWaypoint& waypoint) {
    // Stops short of the chain words, so a record already linked into a list stays linked. It also
    // clears the union, leaving no old bytes beside the member that is filled below.
    std::memset(&out, 0, kPlanRecordBody);
    out.pos = SDLLPosition{waypoint.position.latitude, waypoint.position.longitude.value, waypoint.position.altitude};
    planTime(out.time1, waypoint.arrivalTime);
    planTime(out.time2, waypoint.departureTime);
    const SDuration& d = waypoint.arrivalExtension;
    out.duration = SFlightPlanDuration{d.years, d.months, d.days, d.hours, d.minutes, d.seconds, d.ms};
    out.value1 = static_cast<float>(waypoint.legDistance);
    out.value2 = static_cast<float>(waypoint.legCourse);
    out.speed = static_cast<float>(waypoint.speed);
    out.altitude = static_cast<float>(waypoint.altitude);
    out.value3 = static_cast<float>(waypoint.effectiveSpeed);
    out.value4 = static_cast<float>(waypoint.effectiveAltitude);
    out.value5 = waypoint.magneticVariation;
    // The waypoint's class decides kind, and kind tells a reader which union member is valid: 1
    // airport, 2 navaid, 3 fix, 4 a name only.
    if (const auto* airport = dynamic_cast<const CFPAirportWaypoint*>(&waypoint)) {
        out.kind = 1;
        out.u.airport.value = airport->stopFlag;
        const SDuration& s = airport->stopOver;
        // The stopover has six words here, without the milliseconds that the arrival extension
        // above keeps: 45 minutes 30.5 seconds becomes 0, 0, 0, 0, 45, 30.
        const std::int32_t stop[6] = {s.years, s.months, s.days, s.hours, s.minutes, s.seconds};
        std::memcpy(out.u.airport.duration, stop, sizeof stop);
        // A temporary airport is built from the database key just to fill the record, then
        // released. The record is left with lists of its own, which freePlanRecord gives back, so
        // an airport record has to be freed through the host.
        auto* built = new CAirport(waypoint.databaseKey.text(), true, nullptr);
        fillAirportRecord(out.u.airport.airport, *built);
        built->release();
        planEndId(out.u.airport.departureRunway, airport->departureRunwayEnd);
        planEndId(out.u.airport.arrivalRunway, airport->arrivalRunwayEnd);
    } else if (const auto* navaid = dynamic_cast<const CFPNavaidWaypoint*>(&waypoint)) {
        out.kind = 2;
        auto* built = new CNavaid(navaid->record);
        fillNavaidRecord(out.u.navaid, *built);
        built->release();
    } else if (const auto* fix = dynamic_cast<const CFPWaypointWaypoint*>(&waypoint)) {
        out.kind = 3;
        auto* built = new CNavWaypoint(fix->record);
        fillWaypointRecord(out.u.waypoint, *built);
        built->release();
    } else {
        // Any other class ends here, so kind is never 0 in a filled record.
        out.kind = 4;
        copyHostText(out.u.userName, sizeof out.u.userName, waypoint.getName().text());
    }
}

// Entries 106 to 110: the waypoint chosen from the plan, or the record's body zeroed; a
// record without a user vehicle or plan stays as it was.
template <class Choose>
void copyChosenWaypoint(SFlightPlanWaypoint* out, Choose choose) {
    // choose runs only when there is both a plan and a place to write, so the lambdas passed in
    // need no null checks of their own.
    CFlightPlan* plan = userFlightPlan();
    if (!out || !plan) return;
    if (const CFPWaypoint* waypoint = choose(*plan)) {
        fillPlanWaypoint(*out, *waypoint);
    } else {
        // A zeroed kind is how the caller sees that the plan had no such waypoint, since real ones
        // are 1 to 4.
        std::memset(out, 0, kPlanRecordBody);
    }
}

void freePlanRecord(SFlightPlanWaypoint* record) {
    // The lists go first because the pointers to them lie in the block freed next. The test relies
    // on kind being as the host wrote it: a changed kind would leak the lists or free union bytes
    // that are no lists.
    if (record->kind == 1) freeAirportLists(record->u.airport.airport);
    std::free(record);
}

}  // namespace

extern "C" {

// Hands the caller a doubly linked chain in plan order that it owns and returns through
// zylHostFreeFlightPlan. The head is cleared before anything can fail, so without a user vehicle
// or plan the caller gets null and not its old pointer.
void zylHostGetFlightPlan(SFlightPlanWaypoint** head) {
    if (!head) return;
    *head = nullptr;
    CFlightPlan* plan = userFlightPlan();
    if (!plan) return;
    SFlightPlanWaypoint* last = nullptr;
    // The waypoint list is indexed from 1, so the last index is count itself.
    for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i) {
        // calloc pairs with the std::free in freePlanRecord. Its zeros also matter for the links,
        // which fillPlanWaypoint does not write: the last record's next stays null and ends the
        // chain.
        auto* record = static_cast<SFlightPlanWaypoint*>(std::calloc(1, sizeof(SFlightPlanWaypoint)));
        // When memory runs out, the records linked so far still form a complete, shorter chain.
        if (!record) break;
        fillPlanWaypoint(*record, *plan->waypoints.at(i));
        record->previous = last;
        if (last)
            last->next = record;
        else
            *head = record;
        last = record;
    }
}

// Walks forward only, so it must be given the first record; those before a middle one would not be
// freed. Null does nothing.
void zylHostFreeFlightPlan(SFlightPlanWaypoint* head) {
    while (head) {
        // Read before the free, as the link lies inside the record being released.
        SFlightPlanWaypoint* next = head->next;
        freePlanRecord(head);
        head = next;
    }
}

void zylHostGetFirstFlightPlanWaypoint(SFlightPlanWaypoint* out) {
    copyChosenWaypoint(out, [](const CFlightPlan& plan) { return plan.getFirstWaypoint(); });
}

void zylHostGetLastFlightPlanWaypoint(SFlightPlanWaypoint* out) {
    copyChosenWaypoint(out, [](const CFlightPlan& plan) { return plan.getLastWaypoint(); });
}

void zylHostPeekCurrentFlightPlanWaypoint(SFlightPlanWaypoint* out) {
    copyChosenWaypoint(out, [](const CFlightPlan& plan) -> CFPWaypoint* {
        // Reads the raw cursor, which may lie outside the plan, so both ends are checked: with
        // five waypoints, position 6 or 0 gives a zeroed record.
        const std::uint32_t at = plan.cursor.position();
        return at >= 1 && at <= plan.waypoints.count() ? plan.waypoints.at(at) : nullptr;
    });
}

void zylHostGetCurrentFlightPlanWaypoint(SFlightPlanWaypoint* out) {
    copyChosenWaypoint(out, [](const CFlightPlan& plan) -> CFPWaypoint* {
        // Asks the plan for its current index instead of reading the cursor, and fetches the
        // waypoint only for a non-empty plan and an index above 0.
        const int at = plan.getCurrentIndex();
        return plan.waypoints.count() > 0 && at > 0 ? plan.getCurrentWaypoint() : nullptr;
    });
}

void zylHostGetWaypointAfterNext(SFlightPlanWaypoint* out) {
    copyChosenWaypoint(out, [](const CFlightPlan& plan) { return plan.getWaypointAfterNext(); });
}

void zylHostUpdateFlightPlanPosition(const SDLLPosition* position) {
    CVehicle* vehicle = planVehicle();
    CFlightPlan* plan = userFlightPlan();
    // A plan exists only if planVehicle found a vehicle, so this check also covers the use of
    // vehicle below.
    if (!position || !plan) return;
    const SVector& v = vehicle->velocityWorld();
    // The position comes from the plug-in but the speed from the vehicle itself, and from x and z
    // only: a velocity of (3, 10, 4) gives 5.
    const double speed = std::sqrt(v.x * v.x + v.z * v.z);
    plan->sequence(makePosition(position->latitude, position->longitude, position->altitude),
                   static_cast<float>(speed));
}

}  // extern "C"

void fillFlightPlanEntries(ZylHostEntry* table) {
    // The auto parameter lets one lambda take entries of different signatures, each cast to the
    // table's common type.
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostGetFlightPlan, zylHostGetFlightPlan);
    set(kHostFreeFlightPlan, zylHostFreeFlightPlan);
    set(kHostGetFirstFlightPlanWaypoint, zylHostGetFirstFlightPlanWaypoint);
    set(kHostGetLastFlightPlanWaypoint, zylHostGetLastFlightPlanWaypoint);
    set(kHostPeekCurrentFlightPlanWaypoint, zylHostPeekCurrentFlightPlanWaypoint);
    set(kHostGetCurrentFlightPlanWaypoint, zylHostGetCurrentFlightPlanWaypoint);
    set(kHostGetWaypointAfterNext, zylHostGetWaypointAfterNext);
    set(kHostUpdateFlightPlanPosition, zylHostUpdateFlightPlanPosition);
}
