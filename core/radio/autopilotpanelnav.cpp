// The autopilot panel's coupling to its navigation sources: the paths it builds from a VOR,
// a localizer and its glide slope, a GPS leg or the flight plan's leg, their capture, and
// the watch that drops the modes once the source no longer agrees with the path.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/navdb/segment.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/gpsradio.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/navigationgage.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// One nautical mile: the length of the reference leg a path is built on.
constexpr double kNavPathReferenceFeet = 6076.0;
// Two nautical miles off the path: closer than this an armed mode captures it.
constexpr double kNavLateralCaptureFeet = 12152.0;
// The comparison is strict, so a deviation of exactly 100 feet does not yet capture.
constexpr double kNavVerticalCaptureFeet = 100.0;
// A GPS leg continues the path when it starts this close to the path's end.
constexpr double kNavLegJoinArcsec = 10.0;

// Null means either no station or one that is no localizer; callers that have a station then steer
// by the selected course instead.
const CILS* navLocalizerOf(const CBasicNavaid* station) {
    if (!station || std::strcmp(station->kindTag, "nils") != 0) return nullptr;
    return dynamic_cast<const CILS*>(station);
}

// A deviation from a path, measured again only when the vehicle moved since the last time.
double navCachedDeviation(const CSegment& path, double (CSegment::*measure)(const SPosition&) const,
                          const CVehicle* vehicle, SPosition& cachedAt, double& cachedValue, bool& known) {
    const SPosition at = vehicle ? vehicle->position() : SPosition{};
    // The cache is keyed on position alone, not on the path, so a new path measured at an
    // unchanged position needs the known flag reset first.
    if (!known || !at.equals(cachedAt)) {
        cachedAt = at;
        cachedValue = (path.*measure)(at);
        known = true;
    }
    return cachedValue;
}

}  // namespace

// The caller owns the returned copy, and a null path gives null, so an absent path can be copied
// without a test.
CSegment* CAutopilotPanel::copyPath(const CSegment* path) {
    if (!path) return nullptr;
    auto* copy = new CSegment;
    copy->copy(*path);
    // Set apart from copy() so that the copy surely carries the course word that checkNavSource
    // compares later.
    copy->userWord = path->userWord;
    return copy;
}

void CAutopilotPanel::stationName(const CBasicNavaid& station, StringSB& out) {
    // A navaid with an empty name falls through to the later choices and ends with its key.
    if (const auto* navaid = dynamic_cast<const CNavaid*>(&station); navaid && navaid->name.length() > 0)
        out = navaid->name.text();
    else if (const auto* ils = dynamic_cast<const CILS*>(&station))
        out = ils->identifier.text();
    else
        out = station.key.text();
}

const CSegment* CAutopilotPanel::gpsActiveLeg(CRadio* radio) const {
    // The cast gives null for a null radio as well as for one of another kind, so callers need no
    // check of their own.
    const auto* gps = dynamic_cast<const CGPSRadio*>(radio);
    return gps ? gps->activeLeg() : nullptr;
}

void CAutopilotPanel::postMessage(const char* text) {
    postFlightEvent(translateText(text), 3, vehicle(), makeTag("tune"), 5);
}

// ---- sources ----

void CAutopilotPanel::dropNavSource() {
    // Clears first and then chooses anew from the switch position, so a source that cannot deliver
    // a path leaves none behind from the previous one.
    navSourceRadio_ = nullptr;
    clearPaths();
    switch (fcsSwitchPosition_) {
        case -2:
        case -1:
            // The GPS positions count downward: -1 is receiver 1 and -2 is receiver 2.
            navSourceRadio_ = findRadioByKind(vehicle(), radiokind::kGPS, -fcsSwitchPosition_);
            if (navSourceRadio_) buildGpsPath();
            break;
        case 0: useAuxiliarySource(); break;
        case 1:
        case 2:
            navSourceRadio_ = findRadioByKind(vehicle(), radiokind::kNav, fcsSwitchPosition_);
            if (navSourceRadio_) buildRadioPath();
            break;
        // Positions 3 and 4 have a course gauge but no source here, so they end without radio and
        // path.
        default: break;
    }
}

void CAutopilotPanel::buildRadioPath() {
    CRadio* radio = navSourceRadio_;
    if (!radio) return;
    CBasicNavaid* station = radio->tunedStation();
    // The checks here and below return before clearPaths, so a failed build by itself leaves the
    // paths as they were.
    if (!station) {
        postMessage("Nav Radio: Low Signal Strength");
        return;
    }
    const CFreq frequency = radio->navFrequency(0);
    const CVehicle* v = vehicle();
    const SPosition at = v ? v->position() : SPosition{};
    if (!station->receive(frequency, at)) {
        StringSB name;
        stationName(*station, name);
        postMessage(name.text());
        return;
    }
    const CILS* localizer = navLocalizerOf(station);
    bool wantsGlideSlope = false;
    double course = 0.0;
    if (localizer) {
        // A localizer fixes its own course; the selected course and the magnetic variation play no
        // part in the path's direction.
        course = localizer->localizerCourse;
        if (backCourse_)
            course += 180.0;
        else
            wantsGlideSlope = verticalModeEnabled_ && approach_;
    } else {
        // Rounded, not truncated: a westerly variation would otherwise lose a degree.
        course = selectedCourse() + std::floor(station->magneticVariation + 0.5);
    }
    const double heading = wrap360(course) * RADIANS_PER_DEGREE;
    clearPaths();
    // The closing 1 puts the station at the far end, so the reference leg runs up to the station
    // along the course.
    lateralPath_ = new CSegment(station->position, SPolar(kNavPathReferenceFeet, 0.0, heading), 1);
    // Frequency and course word record what the path was built from; checkNavSource drops the
    // modes when the radio or the selected course departs from them.
    lateralPath_->frequency = frequency.toMHz();
    lateralPath_->userWord = static_cast<std::int16_t>(selectedCourse());
    lateralPath_->type = localizer ? 13 : 4;
    if (!wantsGlideSlope) return;
    // Without a glide slope source the lateral path stands alone, and checkVerticalCapture then
    // has nothing to capture.
    if (const CBasicNavaid* glideSlope = radio->glideSlopeSource()) {
        const auto* ils = dynamic_cast<const CILS*>(glideSlope);
        // A source that is not a CILS gets a 3 degree slope.
        const double angle = (ils ? ils->glideSlopeAngle : 3.0) * RADIANS_PER_DEGREE;
        verticalPath_ = new CSegment(glideSlope->position, SPolar(kNavPathReferenceFeet, angle, heading), 1);
    }
}

void CAutopilotPanel::buildGpsPath() {
    const CSegment* leg = gpsActiveLeg(navSourceRadio_);
    if (!leg) return;
    clearPaths();
    // A copy keeps the flown path unchanged when the receiver moves to another leg, which is how
    // checkNavSource can tell the two apart.
    lateralPath_ = copyPath(leg);
}

void CAutopilotPanel::useAuxiliarySource() {
    // If auxRadio_ is null, checkNavSource returns at once and these paths are not watched.
    navSourceRadio_ = auxRadio_;
    clearPaths();
    // Copies again, so that clearing the flown paths leaves the saved ones for the next selection.
    lateralPath_ = copyPath(savedLateralPath_);
    verticalPath_ = copyPath(savedVerticalPath_);
}

void CAutopilotPanel::setAuxiliaryLateralPath(const CSegment* segment) {
    if (segment == savedLateralPath_) return;
    // Null clears the saved leg. The flown path changes only when useAuxiliarySource next runs.
    CSegment* copy = copyPath(segment);
    delete savedLateralPath_;
    savedLateralPath_ = copy;
}

// ---- the selected course ----

CNavigationGage* CAutopilotPanel::courseGauge() const {
    // Positions 1 to 4 use gauges 0 to 3 and position 0 uses the last slot, 4; the GPS positions
    // have none.
    if (fcsSwitchPosition_ >= 1 && fcsSwitchPosition_ <= 4) return navGauges_[fcsSwitchPosition_ - 1];
    if (fcsSwitchPosition_ == 0) return navGauges_[4];
    return nullptr;
}

double CAutopilotPanel::selectedCourse() const {
    if (fcsSwitchPosition_ < 0 || fcsSwitchPosition_ > 4) return 0.0;
    const CNavigationGage* gauge = courseGauge();
    return gauge ? gauge->obsHeading() : ownCourse_;
}

void CAutopilotPanel::setSelectedCourse(double degrees) {
    if (fcsSwitchPosition_ < 0 || fcsSwitchPosition_ > 4) return;
    // Fractions are cut off, so 365.7 becomes 365, which ownCourse_ would keep as 5.
    const auto whole = static_cast<std::int32_t>(degrees);
    if (CNavigationGage* gauge = courseGauge())
        gauge->setObsHeading(whole);
    else
        ownCourse_ = wrap360i(whole);
}

double CAutopilotPanel::selectedCourseTrue() const {
    const CVehicle* v = vehicle();
    return v ? wrap360(selectedCourse() + v->getMagneticVariation()) : selectedCourse();
}

void CAutopilotPanel::setSelectedCourseFromTrue(double degrees) {
    const CVehicle* v = vehicle();
    // True is magnetic plus variation, so it is subtracted here: 100 true with a variation of -10
    // selects 110.
    setSelectedCourse(wrap360(degrees - (v ? v->getMagneticVariation() : 0.0)));
}

// ---- deviations ----

double CAutopilotPanel::lateralDeviation() {
    // Zero also reads as exactly on the path, so the capture checks test the path pointer before
    // they trust the value.
    if (!lateralPath_) return 0.0;
    return navCachedDeviation(*lateralPath_, &CSegment::crossTrackDistance, vehicle(), lateralDeviationAt_,
                              lateralDeviationValue_, lateralDeviationKnown_);
}

double CAutopilotPanel::verticalDeviation() {
    if (!verticalPath_) return 0.0;
    return navCachedDeviation(*verticalPath_, &CSegment::verticalDeviation, vehicle(), verticalDeviationAt_,
                              verticalDeviationValue_, verticalDeviationKnown_);
}

// ---- capture ----

void CAutopilotPanel::checkLateralCapture() {
    if (lateralPath_ && interceptActive_ && std::fabs(lateralDeviation()) < kNavLateralCaptureFeet)
        captureLateralPath();
}

void CAutopilotPanel::checkVerticalCapture() {
    // The glide slope waits for the lateral path: it cannot be captured before lateralCoupled_ is
    // set.
    if (verticalPath_ && lateralCoupled_ && std::fabs(verticalDeviation()) < kNavVerticalCaptureFeet)
        captureVerticalPath();
}

void CAutopilotPanel::updateArmWindow(double* dt) {
    if (!navHold_ && !approach_ && !backCourse_) {
        captureWindowTimer_ = 0.0f;
        return;
    }
    // The countdown stands still during an intercept, and a timer at zero means that no window is
    // open.
    if (interceptActive_ || captureWindowTimer_ <= 0.0f) return;
    captureWindowTimer_ -= static_cast<float>(*dt);
    // Blinks on odd whole seconds left: 3.5 gives 3 and lights it, 2.5 gives 2 and does not.
    armWindowBlink_ = static_cast<std::int32_t>(captureWindowTimer_) % 2 != 0 ? 1 : 0;
    if (captureWindowTimer_ <= 0.0f) {
        clearLateralModes(0);
        reevaluateModes();
    }
}

bool CAutopilotPanel::pathWithinRange(const SPosition& position) const {
    if (!lateralPath_) return false;
    // Only the path's far end counts. The wrap keeps two points on either side of the 180 degree
    // meridian from seeming a full turn apart.
    return std::fabs(position.latitude - lateralPath_->farEnd.latitude) <= kNavLegJoinArcsec &&
           std::fabs(wrapLongitude(position.longitude.value - lateralPath_->farEnd.longitude.value)) <= kNavLegJoinArcsec;
}

// ---- the source watch ----

void CAutopilotPanel::checkNavSource() {
    if (!lateralPath_ || !navSourceRadio_) return;
    CRadio* radio = navSourceRadio_;
    const CVehicle* v = vehicle();
    const SPosition at = v ? v->position() : SPosition{};
    if (radio->isKind(radiokind::kNav)) {
        const CFreq frequency = radio->navFrequency(0);
        // Compared in whole kHz, with rounding, because the MHz value times 1000 may land just
        // below the whole number.
        if (frequency.toKHz() != static_cast<std::int32_t>(std::lround(lateralPath_->frequency * 1000.0))) {
            dropLateralModes();
            return;
        }
        CBasicNavaid* station = radio->tunedStation();
        if (!station) return;
        // A localizer is exempt because its path never depended on the selected course. Both sides
        // are cut to whole degrees, so a change within one degree passes.
        if (!navLocalizerOf(station) && lateralPath_->userWord != static_cast<std::int16_t>(selectedCourse())) {
            dropLateralModes();
            return;
        }
        if (!station->receive(frequency, at)) {
            StringSB name;
            stationName(*station, name);
            postMessage(name.text());
            dropLateralModes();
        }
        return;
    }
    if (!radio->isKind(radiokind::kGPS)) return;
    const CSegment* leg = gpsActiveLeg(radio);
    if (!leg) {
        dropLateralModes();
        return;
    }
    // Exact equality works because the path is a copy of the leg: the headings stay identical
    // while the leg does.
    if (leg->polar.heading == lateralPath_->polar.heading) return;
    if (!pathWithinRange(leg->nearEnd)) {
        dropLateralModes();
        return;
    }
    // The next leg goes on from this one: cut in at 45 degrees toward it.
    const double legCourse = leg->polar.heading * DEGREES_PER_RADIAN;
    const double magnetic = v ? v->trueToMagnetic(legCourse) : wrap360(legCourse);
    const double heading = v ? v->magneticHeading() : 0.0;
    // The bug goes to the near side of the leg: flying 0 toward a leg of 90 gives side 1 and a bug
    // of 45.
    const double side = wrap180(magnetic - heading) >= 0.0 ? 1.0 : -1.0;
    setHeadingBug(static_cast<std::int32_t>(wrap360(magnetic - side * 45.0)));
    // Puts the path on the new leg, so the heading comparison above matches again on the next
    // call.
    reevaluateModes();
}

// ---- VNAV ----

void CAutopilotPanel::updateVnav() {
    if (!vnav_ || !lateralPath_) return;
    const CVehicle* v = vehicle();
    const SPosition at = v ? v->position() : SPosition{};
    // Measured on the lateral path itself, since verticalDeviation() reads the glide slope's path.
    // Positive is above, so altitude minus d is the path's altitude here.
    const double d = lateralPath_->verticalDeviation(at);
    const double altitude = vehicleAltitude();
    if (altitudeCaptureActive_) {
        altitudePreselect_ = std::trunc(altitude - d + 0.5);
    } else if (std::fabs(d) > 1000.0) {
        // Beyond 1000 feet the clamp always yields a full 1000 feet per minute up or down; the
        // manager takes feet per second, hence the division by 60.
        verticalSpeedCommand_ = std::trunc(std::clamp(-d, -1000.0, 1000.0));
        manager_.engageVerticalRateHold(verticalSpeedCommand_ / 60.0);
    } else {
        // Recomputed on each call, so the held altitude sinks or climbs along with the path.
        heldAltitude_ = std::trunc(altitude - d + 0.5);
        altitudePreselect_ = heldAltitude_;
        verticalSpeedCommand_ = std::trunc(verticalSpeedFps() * 60.0 + 0.5);
        manager_.engageAltitudeHold(baroCorrection_ + heldAltitude_);
    }
}
