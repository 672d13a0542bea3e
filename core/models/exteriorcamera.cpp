/*
 * Computes where the eye of each outside view stands and which way it looks. An update runs the
 * base camera's update, has the services describe the target, carries out a pending placement,
 * sets the eye and finishes with setView; without a description it stops before moving the eye.
 * Key commands change only the stored placement or the zoom, and a later update turns the
 * placement into an eye position. The optional service calls are tested for null before use, and
 * needsPlacement_ carries a request for a fresh start from one update to the next.
 */
#include "core/models/exteriorcamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/framestep.h"
#include "core/terrain/globe.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "core/models/cameraworld.h"

namespace {

// Has null in every call, so callers test single members and never the record itself.
const SExteriorCameraServices noExteriorServices;

constexpr double kDegrees = kCameraPi / 180.0;  // one degree in radians
constexpr double kFeetPerMile = 6076.0;         // the tower's nautical mile

// The step counts 1/65,536 s, so 32,768 is half a second.
double secondsOfStep() { return frameStep / 65536.0; }

double groundUnder(const SPosition& position) {
    return exteriorCameraServices().groundElevation ? exteriorCameraServices().groundElevation(position) : groundAltitudeAt(position);
}

// Without the service the simulation counts as stopped, which freezes the demo timer and the
// fly-by countdown.
bool simulationRunning() { return exteriorCameraServices().simulationRunning && exteriorCameraServices().simulationRunning(); }

// The negated test also catches NaN. A zero vector comes back unchanged instead of being divided
// by zero, so the result may be shorter than asked.
SVector scaledTo(const SVector& v, double length) {
    const double now = v.length();
    if (!(now > 0.0)) return v;  // no direction to keep
    return v * (length / now);
}

}  // namespace

const SExteriorCameraServices& exteriorCameraServices() {
    const SExteriorCameraServices* services = cameraWorld().exteriorCameras();
    return services ? *services : noExteriorServices;
}

// The demo camera inherits the spot camera's isCyclable, so this switch governs both.
std::int32_t spotCamCyclable = 1;
std::int32_t flyByCamCyclable = 1;
std::int32_t towerCamCyclable = 1;
std::int32_t chaseCamCyclable = 1;

// ---- the exterior base ----

const CCamera::SKeyBinding CExteriorCam::kKeys[kKeyCount] = {
    {makeTag("cplf"), [](CCamera& c) { static_cast<CExteriorCam&>(c).panLeft(); }, false},
    {makeTag("cprt"), [](CCamera& c) { static_cast<CExteriorCam&>(c).panRight(); }, false},
    {makeTag("cpup"), [](CCamera& c) { static_cast<CExteriorCam&>(c).panUp(); }, false},
    {makeTag("cpdn"), [](CCamera& c) { static_cast<CExteriorCam&>(c).panDown(); }, false},
    {makeTag("czin"), [](CCamera& c) { static_cast<CExteriorCam&>(c).moveIn(); }, false},
    {makeTag("czot"), [](CCamera& c) { static_cast<CExteriorCam&>(c).moveOut(); }, false},
    {makeTag("czis"), [](CCamera& c) { static_cast<CExteriorCam&>(c).moveInSlow(); }, false},
    {makeTag("czos"), [](CCamera& c) { static_cast<CExteriorCam&>(c).moveOutSlow(); }, false},
    {makeTag("czif"), [](CCamera& c) { static_cast<CExteriorCam&>(c).moveInFast(); }, false},
    {makeTag("czof"), [](CCamera& c) { static_cast<CExteriorCam&>(c).moveOutFast(); }, false},
    {makeTag("czri"), [](CCamera& c) { static_cast<CExteriorCam&>(c).zoomIn(); }, true},
    {makeTag("czro"), [](CCamera& c) { static_cast<CExteriorCam&>(c).zoomOut(); }, true},
};

void CExteriorCam::setZoom(std::int32_t zoom) {
    exteriorCamZoom = zoom;
    applyZoom();
}

void CExteriorCam::bindKeys() {
    // The commands static_cast the camera they receive to CExteriorCam, so the table may be bound
    // only for cameras of that family. They call virtual methods, which is how a derived camera's
    // own rates take effect.
    for (const SKeyBinding& key : kKeys) bindKey(key.tag, key.command, key.acknowledge);
}

void CExteriorCam::unbindKeys() {
    for (const SKeyBinding& key : kKeys) unbindKey(key.tag);
}

// The four presets look from the diagonals, 100 ft out at a pitch of 20 degrees; the first becomes
// the current placement.
void CExteriorCam::setDefaults() {
    const double headings[4] = {45.0, 135.0, 225.0, 315.0};
    for (int i = 0; i < 4; ++i) presets_[i] = SPolar(100.0, 20.0 * kDegrees, headings[i] * kDegrees);
    placement_ = presets_[0];
    CCamera::setDefaults();
}

void CExteriorCam::saveUserView(CCameraPos& record) {
    record.type = getType();
    record.defined = 1;
    record.polar = placement_;
}

// A record of another camera type, or one never filled in, leaves the placement alone.
void CExteriorCam::restoreUserView(const CCameraPos& record) {
    if (record.type != getType() || !record.defined) return;
    placement_ = record.polar;
    if (exteriorCameraServices().refreshViews) exteriorCameraServices().refreshViews();
}

void CExteriorCam::assign(const CCamera& other) {
    if (&other == this) return;
    CCamera::assign(other);
    // Any camera can be the source, but only an exterior one has a placement to copy.
    if (const auto* exterior = dynamic_cast<const CExteriorCam*>(&other)) placement_ = exterior->placement_;
}

// The base update, the target described, and a new target fitted into the view.
bool CExteriorCam::beginFittedUpdate(CWorldObject* target, SCameraTarget& t) {
    // Read before the base update, which may store the new target; read afterwards, a change could
    // go unnoticed and the radius would not be refitted.
    CWorldObject* previous = target_;
    CCamera::update(target);
    if (!describeTarget(target, t)) return false;
    if (target != previous) fitRadius(t.radius);
    return true;
}

bool CExteriorCam::describeTarget(CWorldObject* target, SCameraTarget& out) {
    return target && exteriorCameraServices().describe && exteriorCameraServices().describe(target, out);
}

void CExteriorCam::fitToTarget(CWorldObject* target) {
    SCameraTarget described;
    if (describeTarget(target, described)) fitRadius(described.radius);
}

void CExteriorCam::fitRadius(double boundingRadius) {
    // The 3D layer's perspective in integers: the view's focal length in pixels (16.16, before
    // the zoom) over the span in pixels at the zoom, on the radius in 8.8 feet.
    std::int32_t width = static_cast<std::int32_t>(CMini3D::viewportHalfWidth * 2.0f);
    if (width <= 0) width = 640;  // no viewport yet: the smallest screen
    // 0xB000 / 65536 is 11/16, so a width of 640 gives a span of 440 pixels.
    const std::int32_t span = static_cast<std::int32_t>((static_cast<std::int64_t>(width) * 0xB000) >> 16);
    const std::int64_t scale = static_cast<std::int64_t>(width / 2) << 16;
    const std::int32_t zoom = getZoom();
    const std::int64_t below = static_cast<std::int64_t>(span) * zoom;
    // A radius no world holds (or none at all) fits nothing.
    if (below <= 0 || !(boundingRadius >= 0.0 && boundingRadius < 1.0e7)) return;
    // The limit of 1.0e7 ft keeps the 64-bit product below in range: at width 640 it reaches about
    // 5.4e16. The check is written so that NaN fails it too.
    const std::int64_t radius256 = static_cast<std::int64_t>(boundingRadius * 256.0);
    // Multiplying before dividing keeps the fraction. For a radius of 50 ft, width 640 and zoom
    // 65536: 12800 * 320 / 440 = 9309 in whole numbers, or about 36.36 ft.
    placement_.radius = static_cast<double>(radius256 * scale / below) / 256.0;
}

// The placement points from the eye to the target, so callers can hand the same pitch and heading
// to setView.
void CExteriorCam::placeEye(const SPosition& target, const SPolar& placement) {
    SVector along;
    along.setFromPolar(placement);
    eye_ = target.subtractVector(along);
}

void CExteriorCam::clampToGround(double lift, bool whenBelowTerrain) {
    const double ground = groundUnder(eye_);
    // With ground at 100 and a lift of 3, an eye at 101 rises to 103 by default but stays put with
    // whenBelowTerrain; an eye at 99 rises to 103 either way.
    if ((whenBelowTerrain ? ground : ground + lift) > eye_.altitude) eye_.altitude = ground + lift;
}

void CExteriorCam::turn(double headingDegreesPerSecond, double pitchDegreesPerSecond) {
    const double dt = secondsOfStep();
    if (headingDegreesPerSecond != 0.0) {
        // fmod keeps the sign of its first operand, hence the correction below. In half a second
        // at -60 degrees per second, 10 becomes -20 and then 340.
        double heading = std::fmod(placement_.heading / kDegrees + headingDegreesPerSecond * dt, 360.0);
        if (heading < 0.0) heading += 360.0;
        placement_.heading = heading * kDegrees;
    }
    if (pitchDegreesPerSecond != 0.0) {
        double pitch = placement_.pitch / kDegrees + pitchDegreesPerSecond * dt;
        // Only the limit in the direction of motion is applied: 89.99 going up, -90 going down.
        pitch = pitchDegreesPerSecond > 0.0 ? std::min(pitch, 89.99) : std::max(pitch, -90.0);
        placement_.pitch = pitch * kDegrees;
    }
}

void CExteriorCam::stretch(double feetPerSecond, Floor floor) {
    double lowest = 0.0;
    if (floor == kHalfTargetRadius) {
        SCameraTarget described;
        // The floor depends on the target's size, so without a description the move is dropped
        // rather than made unbounded.
        if (!describeTarget(target_, described)) return;
        lowest = described.radius / 2.0;
    }
    double radius = placement_.radius + feetPerSecond * secondsOfStep();
    // The floor also pulls outward: with a target radius of 50, a placement already at 10 ft jumps
    // to 25 on the next move in.
    if (floor != kNoFloor) radius = std::max(radius, lowest);
    placement_.radius = radius;
}

void CExteriorCam::panLeft() { turn(60.0, 0.0); }
void CExteriorCam::panRight() { turn(-60.0, 0.0); }
void CExteriorCam::panUp() { turn(0.0, 45.0); }
void CExteriorCam::panDown() { turn(0.0, -45.0); }
void CExteriorCam::moveIn() { stretch(-30.0, kHalfTargetRadius); }
void CExteriorCam::moveOut() { stretch(30.0, kNoFloor); }
void CExteriorCam::moveInFast() { stretch(-500.0, kHalfTargetRadius); }
void CExteriorCam::moveInSlow() { stretch(-5.0, kHalfTargetRadius); }
void CExteriorCam::moveOutFast() { stretch(500.0, kNoFloor); }
void CExteriorCam::moveOutSlow() { stretch(10.0, kNoFloor); }
// Zoom value, limit and setter are all virtual, so the tower camera zooms its own value within its
// own minimum through this same code.
void CExteriorCam::zoomIn() { setZoom(zoomInStep(getZoom(), getMinZoom())); }
void CExteriorCam::zoomOut() { setZoom(zoomOutStep(getZoom(), getMaxZoom())); }

// ---- spot and demo ----

void CSpotCam::update(CWorldObject* target) {
    SCameraTarget t;
    if (!beginFittedUpdate(target, t)) return;
    if (needsPlacement_) {
        needsPlacement_ = 0;
        // Fits again because beginFittedUpdate does so only for a changed target, while a
        // placement can be requested for the same one.
        fitRadius(t.radius);
        placement_.pitch = 20.0 * kDegrees;
        placement_.heading = 90.0 * kDegrees;
    }
    // The placement turns with the target.
    SPolar working = placement_;
    // Added to a copy: put into placement_, the target's heading would pile up with every update.
    working.heading += t.heading;
    placeEye(t.position, working);
    clampToGround(1.0);
    setView(working.pitch, 0.0, working.heading);
}

void CDemoCam::update(CWorldObject* target) {
    if (simulationRunning()) timer_ += frameStep;
    // 0x50000 is 5 * 65,536, so a new placement is drawn after more than five seconds of running
    // simulation.
    if (timer_ > 0x50000 || needsPlacement_) {
        if (needsPlacement_) fitToTarget(target);
        timer_ = 0;
        // Must be cleared before CSpotCam::update, which would otherwise overwrite the random
        // angles with its own starting ones.
        needsPlacement_ = 0;
        // Separate statements fix the order of the draws: pitch takes the first, heading the
        // second.
        const int r1 = platform::nextRandom();
        const int r2 = platform::nextRandom();
        // A draw of 0 gives a pitch of -30 degrees and 32767 gives 60; the heading likewise runs
        // from 0 to 359.
        placement_.pitch = (r1 / 32767.0 * 90.0 - 30.0) * kDegrees;
        placement_.heading = (r2 / 32767.0 * 359.0) * kDegrees;
    }
    CSpotCam::update(target);
}

// ---- observer ----

void CObserverCam::update(CWorldObject* target) {
    SCameraTarget t;
    if (!beginFittedUpdate(target, t)) return;
    if (needsPlacement_) {
        needsPlacement_ = 0;
        fitRadius(t.radius);
        placement_.pitch = 10.0 * kDegrees;
        // The target's heading enters once, here. Later updates use the stored bearing as it is.
        placement_.heading = 90.0 * kDegrees + t.heading;
    }
    // The bearing stays fixed in the world while the target turns; no ground clamp.
    placeEye(t.position, placement_);
    setView(placement_.pitch, 0.0, placement_.heading);
}

// ---- chase ----

void CChaseCam::update(CWorldObject* target) {
    SCameraTarget t;
    if (!beginFittedUpdate(target, t)) return;
    // Without the gestalt bit or the spring data the pointer is null, and the camera follows
    // rigidly at its placement.
    CChaseCamData* spring = (t.gestalt & 0x40000000u) ? t.chase : nullptr;
    if (needsPlacement_) {
        needsPlacement_ = 0;
        fitRadius(t.radius);
        placement_.pitch = 10.0 * kDegrees;
        placement_.heading = 0.0;
        if (spring) {
            // Clears the swing left from earlier, so that it does not displace the new placement.
            spring->offset = SVector();
            spring->filtered = SVector();
        }
    }
    SPolar working = placement_;
    working.heading += t.heading;
    if (spring) {
        // The spring's inputs have to be in place before step(), whose offset is then read as feet
        // in x, degrees of pitch in y and degrees of heading in z. The offset goes into the
        // working copy, so the user's placement survives.
        spring->heading = static_cast<float>(working.heading);
        spring->acceleration = t.acceleration;
        spring->minimumDistance = static_cast<float>(t.radius / 2.0);
        spring->step(secondsOfStep());
        working.pitch = std::clamp(placement_.pitch + spring->offset.y * kDegrees, -89.0 * kDegrees, 89.0 * kDegrees);
        // Shifting by half a turn around the fmod wraps the heading into -180 to 180 degrees: 200
        // becomes 380, then 20, then -160.
        double heading = std::fmod(working.heading + spring->offset.z * kDegrees + kCameraPi, 2.0 * kCameraPi);
        if (heading < 0.0) heading += 2.0 * kCameraPi;
        working.heading = heading - kCameraPi;
        working.radius = placement_.radius + spring->offset.x;
    }
    placeEye(t.position, working);
    clampToGround(1.0);
    setView(working.pitch, 0.0, working.heading);
}

// ---- fly-by ----

void CFlyByCam::update(CWorldObject* target) {
    CCamera::update(target);
    SCameraTarget t;
    if (!describeTarget(target, t) || !(t.gestalt & 0x40000000u)) return;
    const double reach = 2.0 * t.radius;
    if (needsPlacement_) {
        // Wait ahead of the vehicle, off to its side.
        needsPlacement_ = 0;
        // At 200 ft/s and a lead of 3 s the eye waits 600 ft ahead. A slow vehicle gets at least
        // two bounding radii instead, so the eye does not start inside it.
        SVector ahead = t.velocity * static_cast<double>(lead_);
        if (ahead.length() < reach) ahead = scaledTo(ahead, reach);
        // Swapping x and z with one sign changed gives a level vector at right angles to the
        // velocity: (0, 0, 200) becomes (200, 0, 0) before scaling. For a vehicle at rest both
        // vectors are zero, and the push below moves the eye out.
        const SVector aside = scaledTo(SVector(t.velocity.z, 0.0, -t.velocity.x), reach);
        eye_ = addVector(t.position, ahead + aside);
        previousEye_ = eye_;
    }
    // Too near: pushed away along the vehicle's own x axis, the way it is already off.
    const SVector d = subtractPosition(eye_, t.position);
    const double distance = d.length();
    if (distance < reach) {
        // The push fades with distance: a full reach at distance 0, half a reach at half that
        // distance, nothing at the edge.
        double f = 1.0 - distance / reach;
        // The transposed rotation takes the offset into body axes, where the sign of x tells the
        // side; the plain rotation brings the push back to world axes.
        const SVector body = t.rotation.transformTransposed(d);
        const SVector u = t.rotation.transform(SVector(body.x < 0.0 ? -reach : reach, 0.0, 0.0));
        if (d.dot(t.velocity) < 0.0) f = -f;
        eye_ = addVector(eye_, u * f);
    }
    clampToGround(3.0, true);

    const SVector r = subtractPosition(t.position, eye_);
    const double heading = units16ToRadians(radiansTo16(std::atan2(r.x, r.z)));
    // Negated so that a target above the eye gives a negative pitch: 100 ft up at 100 ft away is
    // -45 degrees.
    const double pitch = units16ToRadians(radiansTo16(-std::atan2(r.y, std::sqrt(r.x * r.x + r.z * r.z))));
    setView(pitch, 0.0, heading);

    if (simulationRunning()) {
        // Runs from lead_ down past -lead_, so with a lead of 3 s the eye waits a little over six
        // seconds of running time. At steady speed the vehicle draws level about halfway. The new
        // place is chosen in the following update.
        countdown_ -= static_cast<float>(t.frameSeconds);
        if (countdown_ < -lead_) {
            needsPlacement_ = 1;
            countdown_ = lead_;
        }
    }
}

// Switching on always asks for a new place, since the vehicle may have moved far from the old one;
// switching off changes nothing here.
void CFlyByCam::setActive(bool on) {
    CExteriorCam::setActive(on);
    if (!on) return;
    needsPlacement_ = 1;
    previousEye_ = eye_;
}

void CFlyByCam::restoreUserView(const CCameraPos& record) {
    CExteriorCam::restoreUserView(record);
    // The next running update asks for a fresh placement; the one after makes it.
    countdown_ = -lead_;
}

void CFlyByCam::assign(const CCamera& other) {
    if (&other == this) return;
    CExteriorCam::assign(other);
    if (const auto* flyBy = dynamic_cast<const CFlyByCam*>(&other)) {
        // The countdown is copied with the lead, so a duplicate is due for its next place at the
        // same moment.
        lead_ = flyBy->lead_;
        countdown_ = flyBy->countdown_;
    }
}

// ---- tower ----

void CTowerCam::setZoom(std::int32_t zoom) {
    // Stored in the tower's own variable, the one its getZoom returns, and not in the zoom of the
    // other exterior cameras.
    towerCamZoom = zoom;
    applyZoom();
}

void CTowerCam::setActive(bool on) {
    CExteriorCam::setActive(on);
    if (on) needsPlacement_ = 1;
}

void CTowerCam::placeAtFallback(const SPosition& target) {
    eye_.setFromPolar(target, SPolar(kFeetPerMile * 0.5, 0.0, kCameraPi));
    // The terrain is looked up under the new eye, so the horizontal position has to be set first.
    eye_.altitude = groundUnder(eye_) + 100.0;
}

void CTowerCam::placeOnTower(const SPosition& target) {
    SPosition reference;
    CAirport* airport = exteriorCameraServices().nearestAirport ? exteriorCameraServices().nearestAirport(target, reference) : nullptr;
    if (!airport) {
        placeAtFallback(target);
        return;
    }
    eye_ = reference;
    std::vector<STowerObject> towers;
    if (exteriorCameraServices().towerObjects) exteriorCameraServices().towerObjects(towers);
    const STowerObject* best = nullptr;
    double bestDistance = 0.0;
    for (const STowerObject& tower : towers) {
        // The north-south distance from the reference point, in whole feet.
        const double northSouth = std::fabs(std::trunc(subtractPosition(tower.position, reference).z));
        const bool inside = exteriorCameraServices().insideAirport && exteriorCameraServices().insideAirport(airport, tower.position);
        // A tower inside the airport qualifies at any distance, one outside only within 6,076 ft
        // north or south. At 7,000 ft the first stays and the second is skipped.
        if (!inside && !(northSouth < kFeetPerMile)) continue;
        // The strict comparison keeps the earlier tower when two are equally near.
        if (!best || northSouth < bestDistance) {
            best = &tower;
            bestDistance = northSouth;
        }
    }
    // Released only after the loop, which still hands the airport to insideAirport, and before the
    // branch below, so both outcomes give the reference back.
    if (exteriorCameraServices().releaseAirport) exteriorCameraServices().releaseAirport(airport);
    if (!best) {
        placeAtFallback(target);
        return;
    }
    eye_ = best->position;
    // Raises the eye by the bounding radius: a tower at 50 ft with a radius of 120 puts it at 170
    // ft. The pointer refers into the local vector and is not kept.
    eye_.altitude += best->radius;
}

void CTowerCam::update(CWorldObject* target) {
    CWorldObject* previous = target_;
    CCamera::update(target);
    SCameraTarget t;
    if (!describeTarget(target, t)) return;
    if (target != previous) {
        // A new target resets the placement, but the eye does not follow from it here: it stands
        // where placeOnTower or the fallback put it.
        fitRadius(t.radius);
        placement_.pitch = 20.0 * kDegrees;
        placement_.heading = 180.0 * kDegrees;
    }
    // Between placements the eye stays put and only the view turns after the target.
    if (needsPlacement_) {
        needsPlacement_ = 0;
        placeOnTower(t.position);
    }
    // Too far north or south of the target: the fallback place again.
    if (std::fabs(std::trunc(subtractPosition(eye_, t.position).z)) > 5.0 * kFeetPerMile) placeAtFallback(t.position);
    const SPolar view = eye_.polarTo(t.position);
    clampToGround(1.0);
    setView(view.pitch, 0.0, view.heading);
}

// ---- editor ----

void CEditorCam::update(CWorldObject* target) {
    CCamera::update(target);
    SCameraTarget t;
    if (!describeTarget(target, t)) return;
    if (needsPlacement_) {
        needsPlacement_ = 0;
        // The target's heading is never added in this camera, so a heading of 0 stays fixed in the
        // world however the target turns.
        placement_ = SPolar(2500.0, 75.0 * kDegrees, 0.0);
    }
    const double r = placement_.radius, p = placement_.pitch, h = placement_.heading;
    // With the starting values the eye is about 2,415 ft above the target and 647 ft from it
    // horizontally, towards negative z.
    eye_ =
        addVector(t.position, SVector(-std::cos(p) * r * std::sin(h), r * std::sin(p), -std::cos(p) * r * std::cos(h)));
    clampToGround(1.0);
    setView(p, 0.0, h);
}

// ---- intro ----

CIntroCam::~CIntroCam() {
    // Gives back the reference that the first successful update may have taken; it is held for the
    // camera's whole life.
    if (nearestAirport_ && exteriorCameraServices().releaseAirport) exteriorCameraServices().releaseAirport(nearestAirport_);
}

void CIntroCam::update(CWorldObject* target) {
    SCameraTarget t;
    if (!beginFittedUpdate(target, t)) return;
    // Set-up happens once per object, after the first update that has a described target. It
    // starts in orbit at the fitted distance, which is remembered because later moves change
    // placement_.radius.
    if (!started_) {
        started_ = true;
        fitRadius(t.radius);
        orbitDistance = placement_.radius;
        accelerating = 1;
        speed = 0.0;
        phase = 1;
        heading = 90.0;
        placement_.pitch = 30.0 * kDegrees;
        placement_.heading = heading * kDegrees;
        if (exteriorCameraServices().nearestAirport) {
            SPosition reference;
            nearestAirport_ = exteriorCameraServices().nearestAirport(t.position, reference);
        }
    }
    if (accelerating) {
        // Each update adds a tenth of the remaining gap: from 0 to 121.5, then to about 230.9. The
        // minimum of 1 lets the speed arrive instead of creeping closer forever, and the test
        // below cuts off any excess.
        speed += std::max(0.1 * (targetSpeed - speed), 1.0);
        if (speed >= targetSpeed) {
            speed = targetSpeed;
            accelerating = 0;
        }
    }
    const double dt = secondsOfStep();
    const double distanceStep = dt * speed;
    // The approach ends within one step of the orbit. With an orbit of 100 and steps of 20, 150
    // goes to 130 and then 110, which switches the phase; the next update lands on exactly 100.
    if (phase == 0) {
        advanceHeading(dt * headingRate);
        placement_.radius -= distanceStep;
        placeAround(t);
        if (placement_.radius <= orbitDistance + distanceStep) phase = 1;
        return;
    }
    // Both branches stop at orbitDistance without passing it, so a radius changed by the move keys
    // drifts back.
    if (placement_.radius < orbitDistance)
        placement_.radius = std::min(placement_.radius + distanceStep, orbitDistance);
    else
        placement_.radius = std::max(placement_.radius - distanceStep, orbitDistance);
    advanceHeading(dt * headingRate);
    placeAround(t);
}

// The heading member in degrees is the master and overwrites placement_.heading, so panning does
// not last. One subtraction is enough while a step stays under a full turn.
void CIntroCam::advanceHeading(double step) {
    heading += step;
    if (heading >= 360.0) heading -= 360.0;
    placement_.heading = heading * kDegrees;
}

void CIntroCam::placeAround(const SCameraTarget& target) {
    SPolar working = placement_;
    working.heading += target.heading;
    placeEye(target.position, working);
    clampToGround(1.0);
    setView(working.pitch, 0.0, working.heading);
}
