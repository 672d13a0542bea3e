// The plan manager of the windows: finds the user vehicle's flight plan (attaching an empty
// one when it has none), relays every notice of that plan to its own receivers, and keeps the
// waypoint the user selected in a plan window, announcing each change of it.
#pragma once
#include <cstdint>

#include "core/math/position.h"
#include "core/navdb/flightplan.h"
#include "core/object/senderreceiver.h"

class CVehicle;

class CUIPlanManager : public CSender, public CReceiver {
public:
    CUIPlanManager() = default;
    CUIPlanManager(const CUIPlanManager&) = delete;
    CUIPlanManager& operator=(const CUIPlanManager&) = delete;
    ~CUIPlanManager() override = default;

    // None without a user vehicle; subscribes to the plan on first use.
    CFlightPlan* getFlightPlan();
    static CVehicle* getUserVehicle();
    CFPWaypointList* getWaypointList();
    int getWaypointCount();
    CFPWaypoint* getSelectedWaypoint() const { return selected; }
    // The selected waypoint's position, else the user vehicle's (and none is answered).
    CFPWaypoint* getSelectedPosition(SPosition& out) const;
    void selectWaypoint(CFPWaypoint* waypoint);
    void selectNextWaypoint();
    void selectPreviousWaypoint();
    void clearPlan();

    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;

    std::uint8_t subscribed = 0;
    CFPWaypoint* selected = nullptr;  // not owned
    // The selection was a waypoint of the user's plan: once the plan lets it go, it is freed.
    std::uint8_t selectedInPlan = 0;

private:
    static bool heldByUserPlan(CFPWaypoint* waypoint);
    void forgetSelection();
};

// The windows' one plan manager, for the whole run.
extern CUIPlanManager* uiPlanManager;
