/*
 * Turns a driver's steering and throttle into motion over the ground. Keys step the two values at
 * a limited rate and joystick axes overwrite them; the wheeled vehicle then lags them into a speed
 * and a wheel angle. From these computeForces derives the path's curvature and adds to the base
 * class's totals the forces and the yaw moment that reach the wanted motion within one substep.
 * Height does not come from forces: the vehicle is put back on the terrain at the end of each
 * computation.
 */
#include "core/flight/groundvehicle.h"

#include <algorithm>
#include <cmath>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/joycontrol.h"
#include "core/math/filters.h"
#include "support/gtfo.h"
#include "support/tag.h"

std::int32_t groundSteeringAccumulator = 0;
std::int32_t groundThrottleAccumulator = 0;

namespace {

constexpr double kGroundPi = 3.14159265358979323846;
constexpr std::int32_t kKeyRepeatTicks = 8193;  // 1/8 s of frame steps, and one tick more

// True when the key repeat has run long enough for the next step.
bool repeatDue(std::int32_t& accumulator) {
    // With frame steps of 1092, about 1/60 s, seven calls reach 7644 and the eighth 8736, which
    // lets one key step through. The excess is dropped, not carried over.
    accumulator += frameStep;
    if (accumulator < kKeyRepeatTicks) return false;
    accumulator = 0;
    return true;
}

template <void (CGroundVehicle::*Operation)()>
int groundKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    // The operation is a template argument, so each table entry is a plain function pointer. A
    // target that is not a ground vehicle is left alone, and the key still returns 1.
    if (auto* vehicle = dynamic_cast<CGroundVehicle*>(target)) (vehicle->*Operation)();
    return 1;
}

int groundKeyNothing(CEventHandler*, SCallbackItem*, std::intptr_t) { return 1; }

struct SGroundKey {
    const char* tag;
    int (*handler)(CEventHandler*, SCallbackItem*, std::intptr_t);
};
// Binding and releasing both walk this table, so a key added here is also released.
const SGroundKey kGroundKeys[] = {
    {"gctr", &groundKey<&CGroundVehicle::centerSteering>},
    {"gcta", &groundKey<&CGroundVehicle::centerControls>},
    {"strl", &groundKey<&CGroundVehicle::steerLeft>},
    {"strr", &groundKey<&CGroundVehicle::steerRight>},
    {"trup", &groundKey<&CGroundVehicle::throttleUp>},
    {"trdn", &groundKey<&CGroundVehicle::throttleDown>},
    {"maxs", &groundKeyNothing},
    {"mins", &groundKeyNothing},
};

}  // namespace

// ---- the ground vehicle ----

CGroundVehicle& CGroundVehicle::operator=(const CGroundVehicle& other) {
    CVehicle::operator=(other);
    steering = other.steering;
    throttle = other.throttle;
    steeringStep = other.steeringStep;
    throttleStep = other.throttleStep;
    return *this;
}

int CGroundVehicle::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("sStp"):
            stream.readFloat(steeringStep);
            return kHandled;
        case makeTag("tStp"):
            stream.readFloat(throttleStep);
            return kHandled;
        default:
            return CVehicle::handleTag(tagText, stream);
    }
}

void CGroundVehicle::Prepare() {
    // Defaults are filled in before the base class prepares, so it already sees them. Inertia is
    // replaced only when all three components are zero; one that is partly set keeps its zeros.
    if (inertia_.x == 0.0 && inertia_.y == 0.0 && inertia_.z == 0.0) inertia_ = SVector(1000.0, 1000.0, 1000.0);
    if (emptyMass_ == 0.0) {
        // Weight and mass are set together to keep mass equal to weight divided by gravity.
        emptyWeight_ = 1000.0;
        emptyMass_ = 1000.0 / kGravity;
    }
    CVehicle::Prepare();
}

void CGroundVehicle::bindKeys() {
    CVehicle::bindKeys();
    for (const SGroundKey& key : kGroundKeys) bindKeyCommand(makeTag(key.tag), key.handler);
}

void CGroundVehicle::releaseKeys() {
    CVehicle::releaseKeys();
    for (const SGroundKey& key : kGroundKeys) releaseKeyCommand(makeTag(key.tag));
}

void CGroundVehicle::readControls() {
    CVehicle::readControls();
    if (!controlManager_ || !controlEventManager) return;
    controlEventManager->readAxes(groundAxes);
    const float* axes = groundAxes.values();
    // An absent axis leaves the value set by the keys. A present one overwrites it on every call.
    if (axes[0] != kAxisAbsent) steering = axes[0];
    if (axes[1] != kAxisAbsent) throttle = axes[1];
}

void CGroundVehicle::steerLeft() {
    // Left and right share one accumulator, and the result is clamped: from -0.9 a step of 0.25
    // ends at -1.
    if (repeatDue(groundSteeringAccumulator)) steering = std::max(steering - steeringStep, -1.0f);
}

void CGroundVehicle::steerRight() {
    if (repeatDue(groundSteeringAccumulator)) steering = std::min(steering + steeringStep, 1.0f);
}

void CGroundVehicle::throttleUp() {
    if (repeatDue(groundThrottleAccumulator)) throttle = std::min(throttle + throttleStep, 1.0f);
}

void CGroundVehicle::throttleDown() {
    if (repeatDue(groundThrottleAccumulator)) throttle = std::max(throttle - throttleStep, 0.0f);
}

// ---- the wheeled vehicle ----

CWheeledVehicle& CWheeledVehicle::operator=(const CWheeledVehicle& other) {
    CGroundVehicle::operator=(other);
    maxSpeed = other.maxSpeed;
    maxSteeringAngle = other.maxSteeringAngle;
    frontAxle = other.frontAxle;
    rearAxle = other.rearAxle;
    heightAboveGround = other.heightAboveGround;
    lateralDamping = other.lateralDamping;
    maxLateralG = other.maxLateralG;
    steeringLag = other.steeringLag;
    speedLag = other.speedLag;
    // The lagged values are copied too, so a clone carries on at the same speed and wheel angle.
    speed = other.speed;
    steeringAngle = other.steeringAngle;
    return *this;
}

int CWheeledVehicle::handleTag(const char* tagText, CStream& stream) {
    float* field = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("spdX"):
            field = &maxSpeed;
            break;
        case makeTag("strX"):
            field = &maxSteeringAngle;
            break;
        case makeTag("fAxl"):
            field = &frontAxle;
            break;
        case makeTag("rAxl"):
            field = &rearAxle;
            break;
        case makeTag("fxHt"):
            field = &heightAboveGround;
            break;
        case makeTag("lvgn"):
            field = &lateralDamping;
            break;
        case makeTag("latG"):
            field = &maxLateralG;
            break;
        case makeTag("sLag"):
            field = &steeringLag;
            break;
        case makeTag("vLag"):
            field = &speedLag;
            break;
        default:
            return CGroundVehicle::handleTag(tagText, stream);
    }
    // Reached only with field set, because an unknown tag has already returned through the base
    // class.
    stream.readFloat(*field);
    return kHandled;
}

CWorldObject* CWheeledVehicle::clone() {
    auto* copy = new CWheeledVehicle;
    *copy = *this;
    return copy;
}

void CWheeledVehicle::holdOnTerrain() {
    SPosition at;
    getPosition(at);
    // Only the altitude is replaced; the horizontal position stays as the simulation left it.
    at.altitude = groundElevation() + heightAboveGround;
    setPosition(at);
}

void CWheeledVehicle::followGround() {
    CSimulatedObject::followGround();
    holdOnTerrain();
}

void CWheeledVehicle::computeForces() {
    CVehicle::computeForces();
    const auto dt = static_cast<float>(subStep_);
    // 1.4666667 turns mph into ft/s: a maxSpeed of 60 at half throttle aims for 44 ft/s.
    lagFilter(maxSpeed * throttle * 1.4666667f, speedLag, &speed, dt);
    lagFilter(maxSteeringAngle * steering, steeringLag, &steeringAngle, dt);
    const float wheelbase = frontAxle - rearAxle;
    // The front axle needs the larger z: 5 and -5 give a wheelbase of 10 ft. Zero would divide by
    // zero below, and a negative value would reverse the steering.
    if (wheelbase <= 0.0f) {
        GTFO_AT("gvehicle", __LINE__, "WheelVehicle: Invalid Axle Locations");
        return;
    }
    // Curvature is 1 / turn radius: wheels at 45 degrees on a 10 ft wheelbase give 0.1, a circle
    // of 10 ft radius.
    const double curvature = std::tan(steeringAngle * (kGroundPi / 180.0)) / wheelbase;
    double yawRate = curvature * speed;
    const double u = airVelocityBody_.z;
    // The acceleration that closes the whole speed gap in one substep, so dt must not be zero.
    const double longitudinal = (speed - u) / dt;
    if (curvature != 0.0) {
        float lateral = static_cast<float>(curvature) * static_cast<float>(u) * static_cast<float>(u);
        const float limit = maxLateralG * static_cast<float>(kGravity);
        if (maxLateralG > 0.0f && limit < std::fabs(lateral)) {
            const float sign = lateral < 0.0f ? -1.0f : 1.0f;
            lateral = sign * limit;
            // With the sideways acceleration a capped, the yaw rate must fit it: a = v * v * k and
            // rate = v * k give sqrt(a * k). For a limit of 10 and k = 0.1 that is 1 rad/s.
            yawRate = std::sqrt(std::fabs(limit * curvature)) * sign;
        }
        forceTotal_.x += lateral * totalMass_;
    }
    forceTotal_.z += longitudinal * totalMass_;
    momentTotal_.y += (yawRate - angularVelocity_.y) / dt * inertia_.y;
    // A negative damping, as by default, opposes the slide: 2 ft/s sideways gives -200 lb.
    forceTotal_.x += lateralDamping * airVelocityBody_.x;
    // Subtracting the weight, turned into body axes, cancels it, since holdOnTerrain and not a
    // ground force carries the vehicle.
    forceTotal_ = forceTotal_ - orientation_.transformTransposed(SVector(0.0, -totalWeight_, 0.0));
    holdOnTerrain();
}
