/*
 * Lets the airplane work its control subsystems through base pointers: role() sorts a subsystem
 * into a slot, and the other calls cast the pointer back to the class they need. A pointer that is
 * null or of another class is no error: queries answer 0 or false and commands do nothing, so the
 * caller need not know which controls an aircraft has. No state is kept here; values come straight
 * from the subsystems and go straight to them.
 */
#include "core/flight/controlaccess.h"

#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/gearcontrol.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/steeringcontrol.h"
#include "support/tag.h"

namespace {
CController* controller(CSubsystem* subsystem) { return dynamic_cast<CController*>(subsystem); }

// The autopilot panel's class lies above the airplane: its class record names it.
bool isAutopilotPanel(const CSubsystem* subsystem) {
    // The walk starts at the object's own record and climbs through the parents, so a class
    // derived from the tagged one counts as a panel too.
    for (const SClassInfo* c = subsystem->classInfo(); c; c = c->parent)
        if (c->tag == makeTag("appl")) return true;
    return false;
}
}  // namespace

// The first test that fits decides, so where one control class derives from another the derived
// one must be tested first.
int CProgramControlAccess::role(CSubsystem* s) {
    // The panel at unit 1 goes in the airplane's panel slot; any other plays no role.
    if (s && isAutopilotPanel(s)) return s->unitNumber() == 1 ? kAutopilotPanel : kNone;
    if (dynamic_cast<CRudderControl*>(s)) return kRudder;
    if (dynamic_cast<CAileronControl*>(s)) return kAileron;
    if (dynamic_cast<CElevatorControl*>(s)) return kElevator;
    if (dynamic_cast<CRudderTrimControl*>(s)) return kRudderTrim;
    if (dynamic_cast<CAileronTrimControl*>(s)) return kAileronTrim;
    if (dynamic_cast<CElevatorTrimControl*>(s)) return kElevatorTrim;
    if (dynamic_cast<CFlapControl*>(s)) return kFlap;
    if (dynamic_cast<CHighLiftControl*>(s)) return kHighLift;
    if (dynamic_cast<CGearControl*>(s)) return kGear;
    if (dynamic_cast<CBrakeControl*>(s)) return kBrake;
    if (dynamic_cast<CSteeringControl*>(s)) return kSteering;
    if (dynamic_cast<CAirBrakeControl*>(s)) return kAirBrake;
    if (dynamic_cast<CStallWarning*>(s)) return kStallWarning;
    if (dynamic_cast<CGearWarning*>(s)) return kGearWarning;
    // The lights have no class of their own to cast to, so the object itself is asked which one it
    // controls.
    if (auto* d = dynamic_cast<CDependent*>(s)) {
        if (d->isLandingLightControl()) return kLandingLight;
        if (d->isNavLightControl()) return kNavLight;
    }
    return kNone;
}

// This reads the control's angle, while steering() and extension() read its position; the two
// scales must not be mixed.
double CProgramControlAccess::position(CSubsystem* s) {
    CController* c = controller(s);
    return c ? c->getAngle() : 0.0;
}

// The nose wheel follows the rudder's position, -1 to 1.
double CProgramControlAccess::steering(CSubsystem* s) {
    CController* c = controller(s);
    return c ? c->getPosition() : 0.0;
}

double CProgramControlAccess::extension(CSubsystem* s) {
    CController* c = controller(s);
    return c ? c->getPosition() : 0.0;
}

void CProgramControlAccess::setFromAxis(CSubsystem* s, float value) {
    if (CController* c = controller(s)) c->setJoystickInput(value);
}

void CProgramControlAccess::releaseAxis(CSubsystem* s) {
    if (CController* c = controller(s)) c->clearJoystickInput();
}

// A toe brake brakes its side; a released one leaves the brakes to the keys and the autopilot.
void CProgramControlAccess::setBrakeAxis(CSubsystem* s, int side, float value) {
    if (auto* brakes = dynamic_cast<CBrakeControl*>(s)) brakes->applyBrake(value, side);
}

void CProgramControlAccess::releaseBrakeAxis(CSubsystem* s, int) {
    if (CController* c = controller(s)) c->clearJoystickInput();
}

void CProgramControlAccess::center(CSubsystem* s) {
    if (CController* c = controller(s)) c->center();
}

void CProgramControlAccess::driveTo(CSubsystem* s, double position) {
    if (CController* c = controller(s)) c->setPositionLinear(position);
}

double CProgramControlAccess::level(CSubsystem* s) {
    auto* warning = dynamic_cast<CStallWarning*>(s);
    return warning ? warning->stallRatio() : 0.0;
}

// False also comes back when there is no stall warning at all, so it does not prove that one is
// present and switched on.
bool CProgramControlAccess::isOff(CSubsystem* s) {
    auto* warning = dynamic_cast<CStallWarning*>(s);
    return warning && warning->isOff() != 0;
}

std::int32_t CProgramControlAccess::stateWord(CSubsystem* s) {
    auto* warning = dynamic_cast<CGearWarning*>(s);
    return warning ? warning->isActive() : 0;
}
