// The flight plan of one vehicle: its waypoints, the current one, the filing state with ATC and
// the checklist ticks. It computes the legs' distances, courses and times, builds the segments
// the autopilot follows, sequences the current waypoint as the vehicle flies, and tells its
// subscribers of every change ('mckd', 'plan').
#pragma once
#include <cstdint>

#include "core/base/qeltime.h"
#include "core/base/streamable.h"
#include "core/navdb/fpwaypoint.h"
#include "core/object/senderreceiver.h"
#include "support/dslist.h"

class CFPWaypointList : public DSTypedList<CFPWaypoint> {
public:
    CFPWaypointList() : DSTypedList(true) {}
};
class CFPWaypointIter : public DSTypedIter<CFPWaypoint> {
    using DSTypedIter::DSTypedIter;
};

// What the plan reads from above it, filled by start-up; tests set their own.
struct SFlightPlanServices {
    CQelTime (*utcNow)() = nullptr;  // null: the host clock
    // The user's vehicle's planning speed (ft/s) and altitude (ft); null: unset (-1, -99999).
    void (*defaults)(double& speed, double& altitude) = nullptr;
    int (*turnAnticipationPeriod)() = nullptr;  // seconds; null: 25
};
void setFlightPlanServices(const SFlightPlanServices& services);
const SFlightPlanServices& getFlightPlanServices();

class CFlightPlan : public CStreamableObject, public CSender {
public:
    CFlightPlan();
    CFlightPlan(const CFlightPlan&) = delete;
    CFlightPlan& operator=(const CFlightPlan&) = delete;
    ~CFlightPlan() override;

    void readFinished() override { refresh(); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    CFPWaypoint* getFirstWaypoint() const { return waypoints.first(); }
    CFPWaypoint* getLastWaypoint() const { return waypoints.last(); }
    CFPWaypoint* getCurrentWaypoint() const;
    CFPWaypoint* getNextWaypoint() const;
    CFPWaypoint* getWaypointAfterNext() const;
    int getCurrentIndex() const { return static_cast<int>(cursor.position()); }
    CQelTime getOpenedTime() const { return openedTime; }
    CQelTime getClosedTime() const { return closedTime; }

    void clear();
    void notifyChanged();
    void updateTimesAndNotify();
    void refresh();
    void activate(bool force);
    void setCurrentIndex(int index);
    void reverse();
    int sequence(const SPosition& vehiclePosition, float speed);

    void computeTimes();
    void buildLegSegments();
    // The start time a plan not yet opened with ATC takes: half an hour on, to a half hour.
    static CQelTime startTimeFrom(const CQelTime& now);

    std::int32_t filingStatus = 0;
    CQelTime openedTime;
    CQelTime closedTime;
    CFPWaypointList waypoints;
    mutable CFPWaypointIter cursor{&waypoints};
    std::int32_t changeCount = 0;
    std::uint8_t checklistDone[5] = {};
    double warpDistance = 0.0;

private:
    void advance();
    void deleteWaypoints();
};
