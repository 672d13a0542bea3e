/*
 * Keeps a flight plan's waypoints, its current position, and the times and leg geometry derived
 * from them. Waypoints are counted from one, and a cursor of 0 means that none is current. Methods
 * that move along or reorder the plan end in notifyChanged(), which tells listeners by broadcast.
 * computeTimes() and buildLegSegments() each walk the list in order and store a leg's results in
 * the waypoint where the leg starts. refresh() runs both after the waypoints have loaded their
 * records. handleTag() and writeBody() read and write the plan as tagged stream entries.
 */
#include "core/navdb/flightplan.h"

#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "core/navdb/segment.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Shared by all plans. Each hook may be unset: the time then comes from the system clock, the turn
// period is 25, and speed and altitude start out unset.
SFlightPlanServices planServices;

CQelTime utcNow() {
    if (planServices.utcNow) return planServices.utcNow();
    CQelTime now;
    now.setNow();
    return now;
}

// Adds field by field with no carry, so 50 and 20 minutes give 70 minutes.
SDuration sum(const SDuration& a, const SDuration& b) {
    return SDuration(a.years + b.years, a.months + b.months, a.days + b.days, a.hours + b.hours, a.minutes + b.minutes,
                     a.seconds + b.seconds, a.ms + b.ms);
}

// With the altitude at zero, the distances in sequence() ignore height differences.
SPosition flat(const SPosition& p) {
    SPosition out = p;
    out.altitude = 0.0;
    return out;
}

}  // namespace

void setFlightPlanServices(const SFlightPlanServices& services) { planServices = services; }
const SFlightPlanServices& getFlightPlanServices() { return planServices; }

CFlightPlan::CFlightPlan() = default;

// The waypoints are deleted before the broadcast, so a listener that looks at the plan finds it
// empty.
CFlightPlan::~CFlightPlan() {
    deleteWaypoints();
    filingStatus = 0;
    broadcast(makeTag("gone"), makeTag("plan"), nullptr);
}

// The plan owns its waypoints. The cursor is not touched, so clear() resets it as well.
void CFlightPlan::deleteWaypoints() {
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) delete waypoints.at(i);
    waypoints.removeAll();
}

CFPWaypoint* CFlightPlan::getCurrentWaypoint() const { return waypoints.at(cursor.position()); }

// With the cursor at 0 this is the first waypoint; on the last one it is null.
CFPWaypoint* CFlightPlan::getNextWaypoint() const {
    const std::uint32_t at = cursor.position();
    return at < waypoints.count() ? waypoints.at(at + 1) : nullptr;
}

CFPWaypoint* CFlightPlan::getWaypointAfterNext() const {
    const std::uint32_t at = cursor.position() + 2;
    return at <= waypoints.count() ? waypoints.at(at) : nullptr;
}

void CFlightPlan::clear() {
    deleteWaypoints();
    cursor.setPosition(0);
    filingStatus = 0;
}

void CFlightPlan::notifyChanged() {
    ++changeCount;
    broadcast(makeTag("mckd"), makeTag("plan"), nullptr);
}

void CFlightPlan::updateTimesAndNotify() {
    computeTimes();
    notifyChanged();
}

void CFlightPlan::refresh() {
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) waypoints.at(i)->loadRecords();
    buildLegSegments();
    computeTimes();
    notifyChanged();
}

// Moves to the first waypoint unless the plan is already further along: at waypoint 3 the cursor
// stays unless force is set. Listeners are told even if nothing moved.
void CFlightPlan::activate(bool force) {
    const std::uint32_t at = cursor.position();
    if (waypoints.count() && (at == 0 || at == 1 || force)) cursor.setPosition(1);
    notifyChanged();
}

void CFlightPlan::setCurrentIndex(int index) {
    cursor.setPosition(static_cast<std::uint32_t>(index));
    notifyChanged();
}

void CFlightPlan::reverse() {
    if (waypoints.count() < 2) return;
    // Taken before the reversal so that the same waypoint stays current: the second of five
    // becomes the fourth.
    CFPWaypoint* current = getCurrentWaypoint();
    waypoints.reverse();
    cursor.setPosition(current ? waypoints.findIndex(current) : 0);
    notifyChanged();
}

void CFlightPlan::advance() {
    cursor.setPosition(cursor.position() + 1);
    notifyChanged();
}

// Moves on to the next waypoint when the current leg is flown. The result is 1 only for a warp
// gate; an ordinary advance also returns 0.
int CFlightPlan::sequence(const SPosition& vehiclePosition, float speed) {
    const std::uint32_t at = cursor.position();
    if (at == 0 || at >= waypoints.count()) return 0;
    CFPWaypoint* current = waypoints.at(at);
    CFPWaypoint* next = waypoints.at(at + 1);
    if (!current || !next) return 0;
    const SPosition v = flat(vehiclePosition), n = flat(next->position), c = flat(current->position);
    if (current->warpGate) {
        // Has to be measured before advance() moves the cursor, and uses the full positions, not
        // the flattened ones.
        warpDistance = greatCircleDistance(current->position, next->position);
        advance();
        return 1;
    }
    const int period = planServices.turnAnticipationPeriod ? planServices.turnAnticipationPeriod() : 25;
    if (period > 0 && speed > 1.0f) {
        // Whole time units to the next waypoint: at speed 200 a distance of 5100 gives 25 and
        // waits for a period of 25, while 4990 gives 24 and advances. A slow vehicle or a period
        // of 0 falls through to the distance test below.
        const double t = std::trunc(subtractPosition(n, v).length() / speed);
        if (t < period) advance();
        return 0;
    }
    // Zero over zero compares false: a vehicle sitting on two coincident waypoints stays.
    const double ratio = subtractPosition(v, c).length() / subtractPosition(n, c).length();
    if (ratio > 1.0) advance();
    return 0;
}

// Adds half an hour, then moves to a full or half hour: 10:05 becomes 10:35 and gives 10:30, while
// 10:00 becomes 10:30 and gives 11:00. Adding the hour with plus() lets the date roll over after
// 23:00.
CQelTime CFlightPlan::startTimeFrom(const CQelTime& now) {
    CQelTime start = now.plus(SDuration(0, 0, 0, 0, 30, 0, 0));
    int hour = 0, minute = 0, second = 0;
    start.getTime(hour, minute, second);
    if (minute <= 30) {
        start.setTime(hour, 0, 0, 0);
        start = start.plus(SDuration(0, 0, 0, 1, 0, 0, 0));
    } else {
        start.setTime(hour, 30, 0, 0);
    }
    return start;
}

// Walks forward because each arrival builds on the departure before it. A waypoint without its own
// speed or altitude takes over the last one in force.
void CFlightPlan::computeTimes() {
    double runningSpeed = CFPWaypoint::kSpeedUnset, runningAltitude = CFPWaypoint::kAltitudeUnset;
    if (planServices.defaults) planServices.defaults(runningSpeed, runningAltitude);
    // An opened plan keeps its recorded start; otherwise each call takes a new start from the
    // clock.
    const CQelTime start = filingStatus == 1 ? openedTime : startTimeFrom(utcNow());
    CFPWaypoint* previous = nullptr;
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) {
        CFPWaypoint* w = waypoints.at(i);
        w->legDistance = 0.0;
        w->legCourse = 0.0;
        w->effectiveAltitude = w->altitude != CFPWaypoint::kAltitudeUnset ? w->altitude : runningAltitude;
        w->effectiveSpeed = w->speed != CFPWaypoint::kSpeedUnset ? w->speed : runningSpeed;
        runningAltitude = w->effectiveAltitude;
        runningSpeed = w->effectiveSpeed;
        CQelTime arrival = start, departure = start;
        if (previous) {
            const SPolar offset = previous->position.polarTo(w->position);
            // The cosine of the pitch reduces the slant distance to its horizontal part.
            previous->legDistance = offset.radius * std::cos(offset.pitch);
            std::int32_t seconds = 0;
            if (previous->effectiveSpeed > 0.0) {
                const double t = std::trunc(previous->legDistance / previous->effectiveSpeed);
                // The limit is checked before the cast because converting a double too large for
                // the integer is undefined. A distance of 10000 at speed 300 gives 33 seconds; a
                // speed of 0 leaves 0.
                seconds = t < 2147483647.0 ? static_cast<std::int32_t>(t) : 2147483647;
            }
            previous->legCourse = offset.heading;
            previous->legTime = sum(SDuration(0, 0, 0, 0, 0, seconds, 0), w->arrivalExtension);
            SDuration ground;
            // The four type characters decide the cast, so "sarw" may be set on airport waypoints
            // alone.
            auto* airport = std::memcmp(w->type, "sarw", 4) == 0 ? static_cast<CFPAirportWaypoint*>(w) : nullptr;
            if (airport && airport->stopFlag) ground = airport->stopOver;
            arrival = previous->departureTime.plus(previous->legTime);
            departure = arrival.plus(ground);
        }
        w->arrivalTime = arrival;
        w->departureTime = departure;
        previous = w;
    }
}

// Works in two passes, since fitting a leg to the next one needs both segments to exist.
void CFlightPlan::buildLegSegments() {
    CFPWaypoint* previous = nullptr;
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) {
        CFPWaypoint* w = waypoints.at(i);
        w->routeData.setLegSegment(nullptr);
        w->routeData.setNextLegSegment(nullptr);
        if (previous) {
            const std::int32_t path = previous->routeData.pathType;
            // Path types 0 and above 7 join the two positions directly, and 2 and 3 follow a
            // course from the start. The remaining types get no segment, and the second pass skips
            // them.
            if (path == 0 || path > 7) {
                previous->routeData.setLegSegment(new CSegment(previous->position, w->position));
            } else if (path == 2 || path == 3) {
                const double course = previous->toTrue(previous->routeData.courseRadial);
                previous->routeData.setLegSegment(new CSegment(previous->position, SPolar(6076.0, 0.0, course), 1));
            }
        }
        previous = w;
    }
    previous = nullptr;
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) {
        CFPWaypoint* w = waypoints.at(i);
        if (previous && w->routeData.legSegment) {
            if (CSegment* own = previous->routeData.legSegment) {
                SPosition meet;
                own->intersectReversed(meet, *w->routeData.legSegment);
                // The leg keeps its start and heading; only its length changes, so that it ends
                // where it meets the next leg.
                const double length = greatCircleDistance(own->nearEnd, meet);
                previous->routeData.setLegSegment(
                    new CSegment(own->nearEnd, SPolar(length, 0.0, own->polar.heading), 0));
            }
            // A clone gives each waypoint a segment of its own. It is taken before the next round
            // refits the original.
            previous->routeData.setNextLegSegment(w->routeData.legSegment->clone());
        }
        previous = w;
    }
}

int CFlightPlan::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("wpnt"): {
            const std::uint32_t code = stream.readCode();
            CStreamableObject* made = gZylInstance ? gZylInstance->create(category::sway, code) : nullptr;
            auto* waypoint = dynamic_cast<CFPWaypoint*>(made);
            if (!waypoint) {
                delete made;
                GTFO_AT("core\\fplan", 0, "No memory to create waypoint");
                CFPUserWaypoint scratch;  // should the program go on, the entry is read past
                scratch.readFrom(stream, 1);
                return kHandled;
            }
            waypoint->readFrom(stream, 1);
            // Set after readFrom() from the code the object was created by, high byte first;
            // computeTimes() relies on it to recognise airports.
            for (int i = 0; i < 4; ++i) waypoint->type[i] = static_cast<char>(code >> (24 - 8 * i));
            waypoints.append(waypoint);
            return kHandled;
        }
        case makeTag("indx"): {
            std::int32_t index = 0;
            stream.readInt(index);
            // Checked against the waypoints read so far, so "indx" has to follow the "wpnt"
            // entries, as writeBody() writes them. With three waypoints, an index of 4 becomes 0.
            if (index < 0 || static_cast<std::uint32_t>(index) > waypoints.count()) index = 0;
            cursor.setPosition(static_cast<std::uint32_t>(index));
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CFlightPlan::writeBody(CStream& stream) {
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) {
        CFPWaypoint* w = waypoints.at(i);
        stream.writeTag("wpnt", "---- waypoint ----");
        stream.writeCode(w->type);
        w->writeTo(stream, nullptr, nullptr);
    }
    stream.writeTag("indx", "---- current waypoint index (one based) ----");
    stream.writeInt(static_cast<std::int32_t>(cursor.position()));
}
