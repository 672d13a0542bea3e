// What the departure and landing goals ask of the aircraft beyond its state: its figures, the
// switches they work (configuration, brakes) and its runway.
#pragma once

class CAirplane;
class CATCSite;
class CRunway;
class CRunwayEndData;
class CSegment;
class CVehicle;

namespace pilotaircraft {

inline constexpr double kFeetPerSecondPerKnot = 1.689;

// The airplane of a vehicle; null for any other vehicle.
CAirplane* airplaneOf(CVehicle* vehicle);
// Presets 0 clean, 1 takeoff, 2 landing, 3 taxi, 4 rollout; nothing for other vehicles.
void setConfiguration(CVehicle* vehicle, int code);
// Releases every parking brake the wheels or struts hold; nothing when none is set.
void releaseParkingBrake(CVehicle* vehicle);
double approachSpeed(CVehicle* vehicle);
double cruiseSpeed(CVehicle* vehicle);
double stallSpeed(CVehicle* vehicle);
double bestClimbRate(CVehicle* vehicle);
double landingAngleOfAttack(CVehicle* vehicle);
// The indicated airspeed of the vehicle's true airspeed, ft/s.
double indicatedAirspeed(CVehicle* vehicle);

// The other end of the runway from `end`; null when `end` is neither of its ends.
CRunwayEndData* otherEnd(CRunway& runway, const CRunwayEndData& end);
// The active runway of the site from its active end's threshold to the other end's; null
// without an active runway and end. The caller owns it.
CSegment* newActiveRunwaySegment(const CATCSite* site);
// The half width of the corridor an aircraft lines up in: half the runway's width, never
// under 10 ft.
double lineUpHalfWidth(double runwayWidth);
// Within 15 degrees of the segment's course and inside the corridor off its line.
bool isLinedUp(const CVehicle& vehicle, const CSegment& runway, double runwayWidth);

}  // namespace pilotaircraft
