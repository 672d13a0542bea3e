// What the pilot goals ask of the aircraft they fly: its autopilot command set, its figures,
// heading and height, and the few switches (configuration, brakes, engines) the goals work.
#pragma once

class CAirplane;
class CAirplaneControl;
class CATCSite;
class CRunway;
class CRunwayEndData;
class CSegment;
class CVehicle;

namespace pilotaircraft {

inline constexpr double kFeetPerSecondPerKnot = 1.689;

// The airplane of a vehicle; null for any other vehicle.
CAirplane* airplaneOf(CVehicle* vehicle);
// The airplane's command set; null without one.
CAirplaneControl* controlOf(CVehicle* vehicle);
// The frame step in seconds; 0 without a situation.
double frameSeconds();
// The true heading of the world position, radians.
double headingRadians(const CVehicle& vehicle);
double heightAboveGround(CVehicle& vehicle);
// Presets 0 clean, 1 takeoff, 2 landing, 3 taxi, 4 rollout; nothing for other vehicles.
void setConfiguration(CVehicle* vehicle, int code);
// Releases every parking brake the wheels or struts hold; nothing when none is set.
void releaseParkingBrake(CVehicle* vehicle);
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
