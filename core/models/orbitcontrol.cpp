/*
 * Turns held keys and the frame time into changes of an orbiting eye, then derives the eye's
 * position, angles and zoom for the 3D pipeline. handleKeys changes the masked components and ends
 * by limiting them; computeView only reads them, and apply passes its results on to the pipeline's
 * static state. Keys come from the shared keyState and the speed from the shared frameStep, so
 * both must be up to date before handleKeys runs.
 */
#include "core/models/orbitcontrol.h"

#include <algorithm>
#include <numbers>

#include "core/base/framestep.h"
#include "core/math/matrix.h"
#include "core/math/vector.h"
#include "core/models/keystate.h"
#include "engine/mini3d.h"

namespace {
COrbitControl theOrbitControl;

// Scan codes of the keys the control reads.
enum : int {
    kKeyMinus = 12, kKeyEquals = 13, kKeyQ = 16, kKeyA = 30, kKeyLeftShift = 42, kKeySlash = 53, kKeyPadStar = 55,
    kKeyAlt = 56, kKeyPad8 = 72, kKeyPadMinus = 74, kKeyPad4 = 75, kKeyPad5 = 76, kKeyPad6 = 77, kKeyPadPlus = 78,
    kKeyPad2 = 80, kKeyPad0 = 82, kKeyPadDot = 83,
};
}  // namespace

COrbitControl* orbitControl = &theOrbitControl;

// Components outside the mask keep their values, and the target is never reset.
void COrbitControl::reset(int mask) {
    if (mask & kOrbitPitch) pitch = defaultPitch;
    if (mask & kOrbitHeading) heading = defaultHeading;
    if (mask & kOrbitDistance) distance = defaultDistance;
    if (mask & kOrbitPan) {
        panX = defaultPanX;
        panY = defaultPanY;
    }
    if (mask & kOrbitZoom) zoom = defaultZoom;
}

void COrbitControl::handleKeys(int mask) {
    CKey& keys = *keyState;
    // Alt is tested first, so it wins when Shift is held too.
    const float speed = keys.isDown(kKeyAlt) ? 0.05f : keys.isDown(kKeyLeftShift) ? 4.0f : 1.0f;
    // A frameStep of 65536 is one second. At 32768 and normal speed the step is 0.5, which turns
    // the angles by pi/2.
    const float step = speed * static_cast<float>(frameStep) * (1.0f / 65536.0f);
    const float angleStep = step * std::numbers::pi_v<float>;
    // Pan and distance steps grow with the distance, so the motion looks alike near and far; the
    // floor of 1 keeps the eye moving when it is close. From 12, half a second gives a pan of 6
    // and a distance change of 9.
    const float panStep = step * std::max(distance, 1.0f);
    const float distanceStep = step * std::max(1.5f * distance, 1.0f);
    const float zoomFactor = 1.1f * speed;
    const auto held = [&keys](int code) { return keys.isDown(code) != 0; };
    if (mask & kOrbitHeading) {
        if (held(kKeyPad0)) heading += angleStep;
        if (held(kKeyPadDot)) heading -= angleStep;
        if (held(kKeySlash)) heading += angleStep;
        if (held(kKeyPadStar)) heading -= angleStep;
    }
    if (mask & kOrbitPitch) {
        if (held(kKeyPadMinus)) pitch += angleStep;
        if (held(kKeyPadPlus)) pitch -= angleStep;
    }
    if (mask & kOrbitPan) {
        if (held(kKeyPad4)) panX -= panStep;
        if (held(kKeyPad6)) panX += panStep;
        if (held(kKeyQ)) panY += panStep;
        if (held(kKeyA)) panY -= panStep;
    }
    if (mask & kOrbitDistance) {
        if (held(kKeyPad8)) distance -= distanceStep;
        if (held(kKeyPad2)) distance += distanceStep;
    }
    if (mask & kOrbitZoom) {
        // Taking the key makes zoom one step per press, whatever the frame time, unlike the held
        // keys above.
        if (keys.takeDown(kKeyEquals)) zoom /= zoomFactor;
        if (keys.takeDown(kKeyMinus)) zoom *= zoomFactor;
    }
    // Comes after the moves, so a reset overrides them in the same frame.
    if (keys.takeDown(kKeyPad5)) reset(mask);
    clampLimits();
}

void COrbitControl::clampLimits() {
    constexpr float pi = std::numbers::pi_v<float>;
    // One wrap each way; the keys never move the heading more than a turn a frame.
    if (heading < -pi) heading += 2 * pi;
    if (heading > pi) heading -= 2 * pi;
    pitch = std::clamp(pitch, -pi / 2, pi / 2);
    distance = std::clamp(distance, 0.1f, 10000.0f);
    zoom = std::clamp(zoom, 0.01f, 100.0f);
}

void COrbitControl::computeView(double* position, double* angles, float* zoomOut) const {
    if (angles) {
        angles[0] = pitch;
        angles[1] = heading;
        angles[2] = 0.0;
    }
    if (position) {
        SFloatMatrix3x3 rotation;
        rotation.setFromAngles(SVector{pitch, heading, 0.0});
        // The eye sits the distance behind the target along the turned view axis, and the pan
        // shifts it sideways and up in the view's own directions. Unturned, a target z of -10 and
        // a distance of 5 put the eye at -15.
        const SVector offset = rotation.transform(SVector{panX, panY, -distance});
        position[0] = target[0] + offset.x;
        position[1] = target[1] + offset.y;
        position[2] = target[2] + offset.z;
    }
    if (zoomOut) *zoomOut = zoom * 18.0f;
}

void COrbitControl::apply() const {
    double position[3], angles[3];
    float pipelineZoom = 0.0f;
    computeView(position, angles, &pipelineZoom);
    CMini3D::setZoom(pipelineZoom);
    CMini3D::setEyePosition(position[0], position[1], position[2]);
    CMini3D::setViewAngles(angles[0], angles[1], angles[2]);
}
