/*
 * Holds the receiver's settings and its active leg. Both setActiveLeg forms store the waypoint,
 * its kind and an angle in degrees, then hand the same leg to the base as a path; activeLeg gives
 * that path out only while the kind says there is one. Cloning goes through copyGpsFrom, which
 * copies base state, path and settings in turn.
 */
#include "core/radio/kln89gps.h"

#include <cstring>

#include "core/math/angles.h"
#include "core/math/units.h"
#include "support/tag.h"

const SClassInfo CKLN89GPSRadio::classRecord("CKLN89GPSRadio", makeTag("gpsr"), nullptr, &CGPSRadio::classRecord, 0);

CKLN89GPSRadio::CKLN89GPSRadio() : CKLN89GPSRadio(nullptr) {}

CKLN89GPSRadio::CKLN89GPSRadio(CVehicle* owner) : CGPSRadio(owner, makeTag("gpsr")) {}

void CKLN89GPSRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "gpsr", 5); }

CKLN89GPSRadio* CKLN89GPSRadio::clone() const {
    auto* copy = new CKLN89GPSRadio(ownerVehicle());
    copy->copyGpsFrom(*this);
    return copy;
}

void CKLN89GPSRadio::copyGpsFrom(const CKLN89GPSRadio& other) {
    if (&other == this) return;
    assign(other);
    copyLegFrom(other);
    // The kind bits are fixed to GPS here rather than taken from the other radio.
    kindBits_ = radiokind::kGPS;
    powerOn_ = other.powerOn_;
    screenMode_ = other.screenMode_;
    selectedCourse_ = other.selectedCourse_;
    navigationMode_ = other.navigationMode_;
    activeWaypointKind_ = other.activeWaypointKind_;
    activeWaypoint_ = other.activeWaypoint_;
    legAngle_ = other.legAngle_;
    distanceUnits = other.distanceUnits;
    altitudeUnits = other.altitudeUnits;
    baroUnits = other.baroUnits;
    fuelUnits = other.fuelUnits;
    brightnessLevel = other.brightnessLevel;
}

void CKLN89GPSRadio::pressControl(std::int32_t control) {
    if (control == kPowerSwitch) powerOn_ = powerOn_ ? 0 : 1;
}

std::int32_t CKLN89GPSRadio::screenWidth() const {
    // The panel scale is half the window's, 161 against 322; an unknown mode gives 0.
    return screenMode_ == kWindowScreen ? 322 : screenMode_ == kPanelScreen ? 161 : 0;
}

std::int32_t CKLN89GPSRadio::screenHeight() const {
    return screenMode_ == kWindowScreen ? 78 : screenMode_ == kPanelScreen ? 39 : 0;
}

// The pages draw the screen; without them there is nothing on it.
void CKLN89GPSRadio::drawScreen(std::int32_t /*x*/, std::int32_t /*y*/) {}

const CSegment* CKLN89GPSRadio::activeLeg() const {
    // The kind is tested first: a leg stored with kind kNoWaypoint stays hidden even if the base
    // holds a path.
    return activeWaypointKind_ == kNoWaypoint ? nullptr : CGPSRadio::activeLeg();
}

namespace {
// Only the course of a leg given by its waypoint and angle counts: one nautical mile of it.
constexpr double kGpsLegReferenceFeet = 6076.0;
}  // namespace

void CKLN89GPSRadio::setActiveLeg(const SPosition& waypoint, std::int32_t kind, double angle) {
    activeWaypoint_ = waypoint;
    activeWaypointKind_ = kind;
    legAngle_ = angle;
    // The path takes its heading in radians, so 37.5 degrees goes in as about 0.654.
    setActiveLegPath(CSegment(waypoint, SPolar(kGpsLegReferenceFeet, 0.0, angle * RADIANS_PER_DEGREE), 1), "");
}

void CKLN89GPSRadio::setActiveLeg(const SPosition& from, const SPosition& to, std::int32_t kind,
                                  const char* waypointName) {
    const CSegment leg(from, to);
    activeWaypoint_ = to;
    activeWaypointKind_ = kind;
    // Stored in degrees and wrapped, so a heading of -90 degrees would be kept as 270.
    legAngle_ = wrap360(leg.polar.heading * DEGREES_PER_RADIAN);
    setActiveLegPath(leg, waypointName);
}

void CKLN89GPSRadio::clearActiveLeg() {
    activeWaypointKind_ = kNoWaypoint;
    clearActiveLegPath();
}
