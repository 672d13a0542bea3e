// Moving a model object by hand: the slew handlers, the slew step and the latitude limit.
#include <cmath>
#include <numbers>

#include "core/base/framestep.h"
#include "core/math/angles.h"
#include "core/math/position.h"
#include "core/sim/flightevents.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// Moves and turns an object by hand. The handlers change either its angles at once or a pair of
// vectors, slewRates_ and slewDirection_, which stepSlew() multiplies into a move. The rates
// supply the size and the directions the sign, so the two have to be changed together. After the
// move the object is held between ground and ceiling and checked against the latitude limits, and
// angularPositionChanged() tells derived classes about the result.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kSlewCeiling = 100000.0;  // feet

// frameStep counts 1/65,536 of a second: 0x4000 gives 0.25.
double slewSeconds() { return static_cast<double>(frameStep) / 65536.0; }

double viewHeading() { return situation ? situation->getListenerOrientation().heading : 0.0; }

double rotationRateDegrees() { return situation ? static_cast<double>(situation->getRotationRate()) : 15.0; }

bool sceneryEditorOpen() { return situation && situation->isSceneryEditorActive(); }

// Zero counts as positive: a rate that grows away from zero in its own direction.
bool grewSameWay(double before, double after) {
    // From 0 to 12.5 counts as growth, from 0 to -12.5 does not because the signs differ, and from
    // -12.5 to -25 does.
    return (before >= 0.0) == (after >= 0.0) && std::fabs(after) > std::fabs(before);
}

}  // namespace

// a is a heading in radians, 0 being north. Each direction moves halfway to its new value, and
// only while its rate grows: repeated presses at a = 0 take north from 0 to 0.5 to 0.75. A rate
// being slowed keeps its old direction.
void CModelObject::slewAlong(double a) {
    const double t = slewSeconds();
    const double north = slewRates_.z;
    const double east = slewRates_.x;
    slewRates_.z += 50.0 * t * std::cos(a);
    slewRates_.x += 50.0 * t * std::sin(a);
    if (grewSameWay(north, slewRates_.z)) slewDirection_.z = (std::cos(a) + slewDirection_.z) / 2.0;
    if (grewSameWay(east, slewRates_.x)) slewDirection_.x = (std::sin(a) + slewDirection_.x) / 2.0;
}

void CModelObject::slewTurn(int axis, double radians) {
    double& angle = axis == 0 ? angularPosition_.x : axis == 1 ? angularPosition_.y : angularPosition_.z;
    angle = wrapTwoPi(angle + radians);
    // The orientation is rebuilt from the angles before the hook runs, so an override sees both in
    // agreement.
    recomputeOrientation();
    angularPositionChanged();
}

// The four directions follow the view's heading, not the object's own.
void CModelObject::slewForward() { slewAlong(viewHeading()); }

void CModelObject::slewBackward() { slewAlong(wrapTwoPi(viewHeading() + 180.0 * kRadiansPerDegree)); }

void CModelObject::slewLeft() { slewAlong(wrapTwoPi(viewHeading() + 270.0 * kRadiansPerDegree)); }

void CModelObject::slewRight() { slewAlong(wrapTwoPi(viewHeading() + 90.0 * kRadiansPerDegree)); }

// Outside the scenery editor the user turns whole vehicles: five times as fast.
void CModelObject::slewRotateLeft() {
    // A quarter second at 15 degrees a second turns 3.75 degrees in the editor and 18.75 outside
    // it.
    const double rate = rotationRateDegrees() * (sceneryEditorOpen() ? 1.0 : 5.0);
    slewTurn(1, -slewSeconds() * rate * kRadiansPerDegree);
}

void CModelObject::slewRotateRight() {
    const double rate = rotationRateDegrees() * (sceneryEditorOpen() ? 1.0 : 5.0);
    slewTurn(1, slewSeconds() * rate * kRadiansPerDegree);
}

void CModelObject::slewRotateLeft45() {
    reportKeyCommand(makeTag("srl4"));
    // Outside the editor the turn is zero, but the command is still reported and the hook still
    // runs.
    slewTurn(1, sceneryEditorOpen() ? -45.0 * kRadiansPerDegree : 0.0);
}

void CModelObject::slewRotateRight45() {
    reportKeyCommand(makeTag("srr4"));
    slewTurn(1, sceneryEditorOpen() ? 45.0 * kRadiansPerDegree : 0.0);
}

void CModelObject::slewBankLeft() { slewTurn(2, -2.5 * slewSeconds() * rotationRateDegrees() * kRadiansPerDegree); }

void CModelObject::slewBankRight() { slewTurn(2, 2.5 * slewSeconds() * rotationRateDegrees() * kRadiansPerDegree); }

void CModelObject::slewPitchUp() { slewTurn(0, 2.5 * slewSeconds() * rotationRateDegrees() * kRadiansPerDegree); }

void CModelObject::slewPitchDown() { slewTurn(0, -2.5 * slewSeconds() * rotationRateDegrees() * kRadiansPerDegree); }

void CModelObject::slewUp() {
    // Here the direction is a running count of presses up less presses down, not an average.
    slewRates_.y += slewSeconds();
    slewDirection_.y += 1.0;
}

// Down from rest makes the rate grow as up does; the count's sign gives the direction.
void CModelObject::slewDown() {
    // Two presses from rest give a count of -2 and a rate of +0.5 at a quarter second each.
    // stepSlew() drops the rate's sign, so the object sinks.
    if (slewDirection_.y > 0.0)
        slewRates_.y -= slewSeconds();
    else
        slewRates_.y += slewSeconds();
    slewDirection_.y -= 1.0;
}

void CModelObject::slewReorient() {
    angularPosition_ = SVector();
    recomputeOrientation();
    angularPositionChanged();
}

void CModelObject::stepSlew() {
    // The move is in feet for each call, with no time factor: a direction of 0.5 and a rate of
    // 22.5 move it 11.25 feet.
    const SVector m(slewDirection_.x * std::fabs(slewRates_.x), slewDirection_.y * std::fabs(slewRates_.y),
                    slewDirection_.z * std::fabs(slewRates_.z));
    SPosition moved = addVector(position_, m);
    // The ground is looked up at the new place, so moving sideways into rising ground lifts the
    // object onto it.
    const double ground = groundAltitudeAt(moved);
    if (ground > moved.altitude) {
        moved.altitude = ground;
        slewRates_.y = 0.0;
        slewDirection_.y = 0.0;
    } else if (moved.altitude > kSlewCeiling) {
        moved.altitude = kSlewCeiling;
        slewRates_.y = 0.0;
        slewDirection_.y = 0.0;
    }
    setPosition(moved);
    // A true result means the object was moved and the hook already called, so calling it here too
    // would report one step twice.
    if (checkLatitudeLimit())
        slewStop();
    else
        angularPositionChanged();
}

bool CModelObject::checkLatitudeLimit() {
    if (!globe) return false;
    if (!globe->clampNorth(position_) && !globe->clampSouth(position_)) return false;
    // The globe reports a band before its limit as beyond it; an object it does not move
    // back (already at the edge) is not turned around again, or it would flip every step.
    SPosition inside = position_;
    if (!globe->keepOffPoles(inside)) return false;
    // 648,000 arc seconds are 180 degrees, so the object goes to the opposite meridian: 1,000,000
    // becomes 1,648,000 and wraps to 352,000. The heading turns by half a circle as well.
    inside.longitude.value = wrapLongitudeArcsecPositive(inside.longitude.value + 648000.0);
    setPosition(inside);
    angularPosition_.y = wrapTwoPi(angularPosition_.y + std::numbers::pi);
    recomputeOrientation();
    angularPositionChanged();
    if (gestalt_ & gestalt::user)
        postFlightEvent(translateText("You have reached a latitude limit and have been relocated."), 3, this, 0, 5);
    return true;
}
