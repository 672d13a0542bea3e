// The motion of simulated objects: sub-steps, derivatives, Euler integration, limits,
// motion hold, freezing, the warp and the per-frame weather and ground contact.
#include <cmath>

#include "core/math/angles.h"
#include "core/math/filters.h"
#include "core/math/intersect.h"
#include "core/math/matrix.h"
#include "core/sim/hooks.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundtype.h"
#include "core/weather/objweather.h"
#include "support/gtfo.h"

// In physics mode updateWeather rewrites this to 0 or 1 unless it is negative, so only a negative
// value lasts there. The wind term enters the air velocity from 1 up.
int windMode = 1;
int useStandardDay = 0;
// The two low bits decide here whether the collision hook runs and which mask the ground query
// uses.
int objectCollisions = 7;
int autoRevive = 0;
int ignoreSlopeWind = 0;
// Raises the sub-step rate when it exceeds 1 / maxStep_; 0 has no effect.
int minFrameRate = 0;
int objectFrozen = 0;

namespace {

constexpr double kThreshold = 0.0001;
constexpr double kKnotsToFeet = 1.689;
constexpr double kPi = 3.14159265358979323846;

WarpReportSink warpSink = nullptr;

// Clears values of at most 0.0001 in size, so rounding residue does not keep an object creeping.
// Not-a-number fails the comparison and passes through.
double zeroSmall(double v) { return std::fabs(v) <= kThreshold ? 0.0 : v; }
SVector zeroSmall(const SVector& v) { return {zeroSmall(v.x), zeroSmall(v.y), zeroSmall(v.z)}; }

// (pitch, heading, bank) of a body-to-world matrix.
SVector anglesOf(const SMatrix3x3& matrix) {
    SVector angles;
    angles.setAnglesFromMatrix(matrix);
    return angles;
}

// Scales v to the length, keeping its direction; a zero vector stays zero.
void scaleTo(SVector& v, double length) {
    const double l = v.length();
    if (l > 0.0) v = v * (length / l);
}

// The segment query: the situation's when there is one, else the terrain alone.
bool querySegment(const SPosition& from, const SPosition& to, int mask, CWorldObject* object, SSegmentHit& hit) {
    if (situation) return situation->intersectSegment(from, to, mask, object, hit);
    clearSegmentHit(hit);
    return globe && globe->intersectSegment(from, to, hit);
}

void motionFatal(int line, const char* text) { GTFO_AT("complexo", line, "%s", text); }

}  // namespace

void setWarpReportSink(WarpReportSink sink) { warpSink = sink; }

// ---- state vector ----

void CStateVector::copyFrom(const CStateVector& other) {
    // The four components are written only when one differs, while the gain is copied in either
    // case.
    const SQuaternion& q = other.orientation;
    if (q.w != orientation.w || q.q1 != orientation.q1 || q.q2 != orientation.q2 || q.q3 != orientation.q3)
        orientation = q;
    orientation.gain = q.gain;
    positionRate = other.positionRate;
    linearAcceleration = other.linearAcceleration;
    spare = other.spare;
    angularAcceleration = other.angularAcceleration;
    position = other.position;
}

// The fields do not hold what their names say here: linearAcceleration takes the world air
// velocity, spare the body air velocity and angularAcceleration the angular velocity. Code that
// reads such a state must treat them so.
void CStateVector::setFromObject(const CSimulatedObject& object) {
    copyPosition(position, object.cgPosition());
    const SQuaternion& q = object.quaternion();
    if (q.w != orientation.w || q.q1 != orientation.q1 || q.q2 != orientation.q2 || q.q3 != orientation.q3) {
        orientation.w = q.w;
        orientation.q1 = q.q1;
        orientation.q2 = q.q2;
        orientation.q3 = q.q3;
    }
    linearAcceleration = object.airVelocityWorld();
    spare = object.airVelocityBody();
    angularAcceleration = object.angularVelocity();
}

// ---- the frame ----

int CSimulatedObject::subStepCount(double frameSeconds) const {
    double rate = 1.0 / maxStep_;
    double period = maxStep_;
    if (static_cast<double>(minFrameRate) > rate) {
        rate = minFrameRate;
        period = 1.0 / minFrameRate;
    }
    if (frameSeconds <= period) return 1;
    // A huge rate or step would hang the frame in sub-steps or overflow the count.
    const double n = frameSeconds * rate;
    // Written as a negation so that a not-a-number also ends at the maximum instead of reaching
    // the integer conversion.
    if (!(n < kMaxSubSteps - 1)) return kMaxSubSteps;
    return static_cast<int>(n) + 1;
}

// Without a situation the frame is 0 seconds long, which still runs one sub-step of zero length.
void CSimulatedObject::simulateFrame() { simulateFrameFor(situation ? situation->getFrameSeconds() : 0.0); }

void CSimulatedObject::simulateFrameFor(double frameSeconds) {
    const int n = subStepCount(frameSeconds);
    subStepCount_ = n;
    // Weather, preStepHook and massPass run once per frame and see the whole frame time in
    // subStep_; only the loop sees the divided one.
    subStep_ = frameSeconds;
    updateWeather();
    preStepHook();
    massPass();
    subStep_ = frameSeconds / n;
    for (int i = 0; i < n; ++i) {
        subStepHook();
        step();
    }
    // Restored because postSimulatePhysics passes subStep_ to the warp as the time of the whole
    // frame.
    subStep_ = frameSeconds;
}

void CSimulatedObject::step() {
    // Contact is found before integration, so the forces of this sub-step work with the ground
    // under the current position.
    updateGroundContact();
    subStepCopy_ = subStep_;
    integrateStep();
    if (!children_) return;
    CSimulatedObjectIter walker(children_);
    while (CSimulatedObject* child = walker.getItem(true)) child->step();
}

void CSimulatedObject::eulerStep() {
    computeDerivatives();
    integrate(subStep_);
    limitAngularVelocity();
    afterIntegration();
}

// Advances half a step to get derivatives at the midpoint, then applies those over the full step
// from the saved starting state. subStep_ stays halved through both derivative passes, so
// hookHolder_ is updated twice by half a step, one full step in sum.
void CSimulatedObject::midpointStep() {
    CStateVector state;
    state.setFromObject(*this);
    const double full = subStep_;
    subStep_ = full * 0.5;
    computeDerivatives();
    advanceFromState(state, subStep_);
    afterIntegration();
    computeDerivatives();
    subStep_ = full;
    advanceFromState(state, full);
    afterIntegration();
    limitAngularVelocity();
}

void CSimulatedObject::computeDerivatives() {
    // A frozen object keeps its old rates; integrate returns early as well, so they are not
    // applied.
    if (frozen_) return;
    rates_.positionRate = velocityWorld_;
    rates_.orientation.derivative(quaternion_, angularVelocity_);
    // Position follows velocityWorld_ alone; the wind only changes the velocity relative to the
    // air.
    airVelocityWorld_ = windMode < 1 ? velocityWorld_ : velocityWorld_ + windTerm_;
    airVelocityBody_ = orientation_.transformTransposed(airVelocityWorld_);
    airPolar_.setFromVector(airVelocityWorld_);
    // The totals start from zero in each pass. Extra forces must therefore be added between here
    // and the sums below; anything put in earlier is lost.
    forceTotal_ = SVector();
    momentTotal_ = SVector();
    extraForce_ = SVector();
    extraMoment_ = SVector();
    addGravity();
    computeForces();
    applyHookForces();
    contactForces();
    if (objectCollisions & 3) objectCollisionHook();
    forceTotal_ = forceTotal_ + extraForce_;
    momentTotal_ = momentTotal_ + extraMoment_;
    computeAccelerations();
}

// Weight acts along world -y and is turned into body axes, in which the force total is kept. The
// moment is stored in gravityMoment_ and not added to momentTotal_ here.
void CSimulatedObject::addGravity() {
    const SVector gravity(0.0, -totalWeight_, 0.0);
    gravityForce_ = orientation_.transformTransposed(gravity);
    forceTotal_ = forceTotal_ + gravityForce_;
    gravityMoment_ = crossProduct(cgOffset_, gravityForce_);
}

void CSimulatedObject::applyHookForces() {
    if (!hookHolder_) return;
    hookHolder_->update(subStep_);
    forceTotal_ = forceTotal_ + hookHolder_->totalForce();
    momentTotal_ = momentTotal_ + hookHolder_->totalMoment();
}

// computeDerivatives adds these same two vectors at its end, so a call from within that pass would
// count them twice.
void CSimulatedObject::addExtraForces() {
    forceTotal_ = forceTotal_ + extraForce_;
    momentTotal_ = momentTotal_ + extraMoment_;
}

void CSimulatedObject::computeAccelerations() {
    SVector a;
    // The body force total is turned into world axes before the division; a massless object gets
    // no acceleration.
    if (totalMass_ != 0.0) a = zeroSmall(orientation_.transform(forceTotal_) * (1.0 / totalMass_));
    rates_.linearAcceleration = a;
    accelerationWorld_ = a;
    accelerationBody_ = zeroSmall(orientation_.transformTransposed(a));
    computeAngularAcceleration();
}

// Euler's rigid-body equations about the body axes, with the three principal inertias and no cross
// products of inertia. The difference terms couple the axes: a spin about two of them accelerates
// the third unless their inertias are equal. An axis with zero inertia gets 0 rather than a
// division by zero.
void CSimulatedObject::computeAngularAcceleration() {
    const SVector& m = momentTotal_;
    const SVector& i = inertia_;
    const double p = angularVelocity_.x, q = angularVelocity_.y, r = angularVelocity_.z;
    auto part = [](double moment, double inertia) { return inertia == 0.0 ? 0.0 : zeroSmall(moment / inertia); };
    rates_.angularAcceleration = SVector(part(m.x + (i.y - i.z) * q * r, i.x), part(m.y + (i.z - i.x) * r * p, i.y),
                                         part(m.z + (i.x - i.y) * q * p, i.z));
}

// One explicit Euler step: the position moves by the rate taken before this step's acceleration is
// applied. The CG is what gets integrated, and position_ is derived from it afterwards.
void CSimulatedObject::integrate(double dt) {
    if (frozen_) return;
    const SVector d = rates_.positionRate * dt;
    if (!motionHold_) {
        copyPosition(cgPosition_, addVector(cgPosition_, d));
    } else {
        // The latitude and longitude from before the move are needed to undo it when the position
        // is held; altitude has its own hold and may still change.
        SPosition before;
        copyPosition(before, cgPosition_);
        copyPosition(cgPosition_, addVector(cgPosition_, d));
        if (motionHold_->holdsAltitude()) {
            const double held = motionHold_->altitude;
            position_.altitude = held + (position_.altitude - cgPosition_.altitude);
            cgPosition_.altitude = held;
        }
        if (motionHold_->holdsPosition()) {
            cgPosition_.latitude = before.latitude;
            cgPosition_.longitude = before.longitude;
        }
    }
    // position_ lies at the CG minus the rotated CG offset, so a change of cgOffset_ shifts
    // position_ and leaves the CG path alone.
    const SVector cg = cgDesign_ + cgOffset_;
    copyPosition(position_, addVector(cgPosition_, orientation_.transform(cg) * -1.0));
    velocityWorld_ = zeroSmall(velocityWorld_ + rates_.linearAcceleration * dt);
    if (motionHold_ && motionHold_->holdsAnyVelocity()) {
        // Velocity holds are given in knots along body axes, so the world velocity is turned into
        // the body, overwritten per axis and turned back. A held 100 becomes 168.9 feet per
        // second.
        velocityBody_ = zeroSmall(orientation_.transformTransposed(velocityWorld_));
        if (motionHold_->holdsVelocity1()) velocityBody_.x = motionHold_->velocityX * kKnotsToFeet;
        if (motionHold_->holdsVelocity2()) velocityBody_.y = motionHold_->velocityY * kKnotsToFeet;
        if (motionHold_->holdsVelocity3()) velocityBody_.z = motionHold_->velocityZ * kKnotsToFeet;
        velocityWorld_ = zeroSmall(orientation_.transform(velocityBody_));
    }
    // Only the components are advanced here; the matrix follows in afterIntegration, which must
    // run before orientation_ is used as the new attitude.
    quaternion_.w += rates_.orientation.w * dt;
    quaternion_.q1 += rates_.orientation.q1 * dt;
    quaternion_.q2 += rates_.orientation.q2 * dt;
    quaternion_.q3 += rates_.orientation.q3 * dt;
    angularVelocity_ = zeroSmall(angularVelocity_ + rates_.angularAcceleration * dt);
    if (motionHold_) {
        // Held angles also lose their rate, otherwise moments would build up a spin that breaks
        // loose once the hold ends.
        if (motionHold_->holdsAngle3()) angularVelocity_.z = 0.0;
        if (motionHold_->holdsAngle1()) angularVelocity_.x = 0.0;
        if (motionHold_->holdsAngle2()) angularVelocity_.y = 0.0;
    }
}

// Scales the whole vector, which keeps the axis of rotation. With the limit k, a rate of (0, -2k,
// k) becomes (0, -k, k/2).
void CSimulatedObject::limitAngularVelocity() {
    // The component of largest magnitude decides, whatever its sign.
    const SVector& w = angularVelocity_;
    double m = w.x;
    if (std::fabs(w.y) > std::fabs(m)) m = w.y;
    if (std::fabs(w.z) > std::fabs(m)) m = w.z;
    const double size = std::fabs(m);
    if (size > kMaxAngularRate) angularVelocity_ = angularVelocity_ * (kMaxAngularRate / size);
}

void CSimulatedObject::afterIntegration() {
    velocityBody_ = zeroSmall(orientation_.transformTransposed(velocityWorld_));
    orientation_.setFromQuaternion(quaternion_);
    if (motionHold_ && motionHold_->holdsAnyAngle()) {
        // The angles are read back from the matrix so that the ones not held keep their integrated
        // values; held ones are given in degrees and replace theirs.
        SVector angles = anglesOf(orientation_);
        constexpr double kRadiansPerDegree = kPi / 180.0;
        if (motionHold_->holdsAngle1()) angles.x = motionHold_->pitch * kRadiansPerDegree;
        if (motionHold_->holdsAngle2()) angles.y = motionHold_->heading * kRadiansPerDegree;
        if (motionHold_->holdsAngle3()) angles.z = motionHold_->roll * kRadiansPerDegree;
        setOrientation(angles);
    }
}

void CSimulatedObject::preSimulatePhysics() {
    // Must be taken before the frame moves the object, so that it holds the place the frame
    // started from.
    copyPosition(previousPosition_, position_);
    airspeed_ = airVelocityWorld_.length();
    createCollisionSurfaces();
}

void CSimulatedObject::postSimulatePhysics() {
    // When the latitude check reports true, the CG is recomputed from position_ to keep the pair
    // together.
    if (checkLatitudeLimit()) updateCGPosition();
    angularPosition_ = anglesOf(orientation_);
    postStepHook();
    // The warp displacement comes on top of the motion already integrated, and applies only for
    // factors above 1.
    if (warp_.factor > 1) {
        updateWarp(velocityWorld_, subStep_);
        const SVector& d = warp_.displacement;
        if (d.x != 0.0 || d.y != 0.0 || d.z != 0.0) {
            copyPosition(position_, addVector(position_, d));
            updateCGPosition();
        }
    }
    postFrameHook();
}

void CSimulatedObject::updateWarp(const SVector& v, double seconds) {
    const float c = static_cast<float>(warp_.factor * seconds);
    auto moved = [](double x) { return std::fabs(x) <= 0.1 ? 0.0 : x; };
    warp_.displacement = SVector(moved(c * v.x), 0.0, moved(c * v.z));
    double s = std::sqrt(v.x * v.x + v.z * v.z);
    if (s < 10.0) s = 0.0;
    warp_.totalTime += static_cast<float>(seconds);
    warp_.totalDistance += static_cast<float>(c * s);
    warp_.averageSpeed =
        warp_.averageSpeed == 0.0f ? static_cast<float>(s) : static_cast<float>((s + warp_.averageSpeed) / 2.0);
}

// Converts feet to nautical miles (6076) and feet per second to knots for the sink. The totals are
// cleared even when there is no sink or no warp time, so the next warp starts from zero.
void CSimulatedObject::reportWarp() {
    if (warp_.totalTime > 0.0f && warpSink) {
        const double distance = warp_.totalDistance;
        const double time = warp_.totalTime;
        const double hours = warp_.averageSpeed != 0.0f ? distance / warp_.averageSpeed / 3600.0 : 0.0;
        warpSink(distance / 6076.0, time, distance / time / kKnotsToFeet, hours);
    }
    warp_.totalDistance = 0.0f;
    warp_.totalTime = 0.0f;
    warp_.averageSpeed = 0.0f;
}

// Returns distance over average speed, which is a time in seconds; 0 when no speed was recorded.
double CSimulatedObject::warpAverageSpeed() const {
    return warp_.averageSpeed != 0.0f ? warp_.totalDistance / warp_.averageSpeed : 0.0;
}

// ---- weather and ground ----

void CSimulatedObject::updateWeather() {
    if (!localWeather_) return;
    bool compute = false;
    if (isPhysicsMode()) {
        // A negative windMode is left alone and gives no wind. Otherwise the AI pilot decides, and
        // since the variable is global, the value written here is also seen by other objects.
        if (windMode < 0) {
        } else if (aiPilotOn_) {
            windMode = 0;
        } else {
            windMode = 1;
            compute = true;
        }
    } else {
        compute = windMode > 0;
    }
    if (!compute) {
        windTerm_ = SVector();
        windSpeed_ = 0.0;
    } else if (skipWindOnce_) {
        // Keeps the previous wind term for one update, then clears the request.
        skipWindOnce_ = 0;
    } else {
        windTerm_ = localWeather_->windAt(cgPosition_);
        windSpeed_ = windTerm_.length();
        // Speeds are still in knots here. The cap bounds the wind near the ground, and the lag
        // filter makes the change gradual: with ground contact but not on the ground, a wind of 40
        // is cut to 15 and approached over several frames.
        auto follow = [this](double cap) {
            if (windSpeed_ > cap) windSpeed_ = cap;
            lagFilterDouble(windSpeed_, 0.5, &windSpeedSmoothed_, subStep_);
            scaleTo(windTerm_, windSpeedSmoothed_);
        };
        if (isOnGround()) {
            follow(1.0);
        } else if (groundContact_) {
            // In free air the filter runs only while the smoothed speed is more than 2 off; closer
            // than that it snaps to the real value and windTerm_ keeps its full length.
            follow(15.0);
        } else if (std::fabs(windSpeedSmoothed_ - windSpeed_) > 2.0) {
            lagFilterDouble(windSpeed_, 0.5, &windSpeedSmoothed_, subStep_);
            scaleTo(windTerm_, windSpeedSmoothed_);
        } else {
            windSpeedSmoothed_ = windSpeed_;
        }
        // From here on the term is in feet per second, to match velocityWorld_. The smoothed speed
        // stays in knots, so this must follow the filtering.
        windTerm_ = windTerm_ * kKnotsToFeet;
        windSpeed_ = windTerm_.length();
        // The polar form's heading, without its pitch and its second length: 0 for no wind.
        windDirection_ = windSpeed_ == 0.0 ? 0.0 : wrap360(fullAtan2(windTerm_.x, windTerm_.z) * (180.0 / kPi));
    }
    windBody_ = orientation_.transformTransposed(windTerm_);
    localWeather_->updateAir(useStandardDay);
    localWeather_->update(cgPosition_);
}

void CSimulatedObject::updateGroundContact() {
    int s = size();
    if (s == 0) {
        computeBounds();
        s = size();
    }
    // Truncated arc-seconds: beyond +-324,000 (or not a number) is no latitude.
    const double latitude = cgPosition_.latitude;
    if (!(latitude > -324001.0 && latitude < 324001.0)) motionFatal(__LINE__, "SimObject: invalid latitude");
    const double longitude = cgPosition_.longitude;
    if (!(longitude > -1.0 && longitude < 1296001.0)) motionFatal(__LINE__, "SimObject: invalid longitude");
    // When the CG and position_ are further apart than the object's size, position_ wins and the
    // CG is recomputed from it.
    if (!cgPosition_.isNear(position_, s)) {
        SPosition same;
        copyPosition(same, position_);
        setPosition(same);
        updateCGPosition();
    }
    SPosition top, bottom;
    copyPosition(top, cgPosition_);
    copyPosition(bottom, cgPosition_);
    // The query runs straight down through the CG, from one size above it to one size below.
    top.altitude += s;
    bottom.altitude -= s;
    SSegmentHit hit;
    const int mask = (objectCollisions & 3) ? 251 : 1;
    if (querySegment(top, bottom, mask, this, hit) && hit.hasHit) {
        groundContact_ = 1;
        groundHeight_ = hit.position.altitude;
        groundNormal_ = hit.normal;
        groundType_ = 1;
        // The database is asked only for a terrain hit; standing on another object keeps type 1.
        if (!hit.object && groundTypeDatabaseExists()) groundType_ = groundTypeAt(cgPosition_);
        return;
    }
    groundHeight_ = groundAltitudeAt(cgPosition_);
    // Without a hit, contact is judged by height: with size 20 over ground at 100, it holds for a
    // CG below 122. The normal is then taken as straight up, and the type is -1 when out of
    // contact.
    groundContact_ = groundHeight_ + 1.1 * s > cgPosition_.altitude ? 1 : 0;
    groundType_ = groundContact_ ? groundTypeAt(cgPosition_) : -1;
    groundNormal_ = SVector(0.0, 1.0, 0.0);
}

// ---- animated mode ----

void CSimulatedObject::simulateAnimated() {
    // Without a situation the last step length stays in force.
    subStep_ = situation ? situation->getFrameSeconds() : subStep_;
    preStepHook();
    subStepHook();
    postStepHook();
    int s = size();
    if (s == 0) {
        computeBounds();
        s = size();
    }
    groundHeight_ = groundAltitudeAt(cgPosition_);
    groundContact_ = cgPosition_.altitude >= groundHeight_ + 1.1 * s ? 0 : 1;
    groundType_ = 0;
}

void CSimulatedObject::postSimulateAnimated() {
    // Here the angles are the source, and the matrix and quaternion are derived from them; after
    // physics it is the other way round.
    angularPosition_.y = wrapPi(angularPosition_.y);
    orientation_.setFromAngles(angularPosition_);
    quaternion_.setFromMatrix(orientation_);
    const double h = cgPosition_.altitude - groundHeight_;
    if (h >= 0.0) {
        airVelocityWorld_ = orientation_.transform(airVelocityBody_);
    } else {
        // Below ground, h is negative: a CG at 95 over ground at 100 gives -5, and both altitudes
        // rise by 5. The vertical speed is cleared first, so the move below does not push the
        // object down again.
        airVelocityWorld_.y = 0.0;
        airVelocityBody_ = zeroSmall(orientation_.transformTransposed(airVelocityWorld_));
        position_.altitude -= h;
        cgPosition_.altitude -= h;
    }
    airVelocityWorld_ = zeroSmall(airVelocityWorld_);
    airspeed_ = airVelocityWorld_.length();
    const SVector d = airVelocityWorld_ * subStep_;
    copyPosition(position_, addVector(position_, d));
    copyPosition(cgPosition_, addVector(cgPosition_, d));
    airPolar_.setFromVector(airVelocityWorld_);
}

// ---- freezing, holds and helpers ----

void CSimulatedObject::freeze() {
    if (isAnimatedMode()) return;
    frozen_ = 1;
    objectFrozen = 1;
    // With autoRevive set, revive ends in unfreeze, so the object does not stay frozen after this
    // call.
    if (autoRevive) revive();
}

void CSimulatedObject::unfreeze() {
    objectFrozen = 0;
    frozen_ = 0;
}

void CSimulatedObject::revive() {
    reviveHook();
    // Pitch and bank come from the parked attitude while the present heading is kept. Velocities,
    // forces and rates are cleared before unfreeze, so nothing from before the freeze is
    // integrated.
    setOrientation(SVector(parkAngles_.x, angularPosition_.y, parkAngles_.z));
    setForwardSpeed(0.0);
    angularVelocity_ = SVector();
    forceTotal_ = SVector();
    momentTotal_ = SVector();
    rates_.positionRate = SVector();
    rates_.linearAcceleration = SVector();
    rates_.angularAcceleration = SVector();
    unfreeze();
}

// Leaves a default hold allocated, unlike clearMotionHold, which returns the pointer to null.
void CSimulatedObject::resetMotionHold() { setMotionHold(SMotionHold()); }

void CSimulatedObject::setMotionHold(const SMotionHold& hold) {
    // The object owns this copy and reuses the block on later calls; the caller's hold is not
    // referenced afterwards.
    if (!motionHold_) motionHold_ = new SMotionHold;
    *motionHold_ = hold;
}

void CSimulatedObject::clearMotionHold() {
    delete motionHold_;
    motionHold_ = nullptr;
}

// Sets only the stored values, not rates_, so it does not affect the motion, and the next
// computeAccelerations overwrites it.
void CSimulatedObject::setAcceleration(const SVector& a) {
    accelerationWorld_ = a;
    accelerationBody_ = orientation_.transformTransposed(a);
}

// Adds the speed that rotation gives a point at r, in body axes; at r = 0 the result is the
// object's own air velocity.
SVector CSimulatedObject::bodyPointAirVelocity(const SVector& r) const {
    return airVelocityBody_ + crossProduct(angularVelocity_, r);
}
