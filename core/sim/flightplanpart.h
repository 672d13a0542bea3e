// A vehicle's flight plan as one of its parts: read under 'plan' or from the file 'fplf' names,
// written under 'plan', and sequenced once a frame with the vehicle's position and speed.
#pragma once
#include <cstdint>

#include "core/navdb/flightplan.h"
#include "core/sim/vehicleparts.h"

class CFlightPlanPart : public CVehiclePart {
public:
    void setVehicle(CVehicle* owner) override { vehicle_ = owner; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override { plan.writeBody(stream); }
    // The plan refreshes itself after reading, and once more for its vehicle, which tells its
    // subscribers.
    void readFinished() override;
    void postStep(double) override;

    CFlightPlan plan;

private:
    CVehicle* vehicle_ = nullptr;
};

// The part for 'plan' and 'fplf'; null for every other tag.
CVehiclePart* makeFlightPlanPart(std::uint32_t tag, CVehicle& vehicle);
// The vehicle's plan, or null when it has none.
CFlightPlan* vehicleFlightPlan(const CVehicle& vehicle);
// The vehicle's plan, a new empty one attached when it has none.
CFlightPlan* attachFlightPlan(CVehicle& vehicle);
