/*
 * Flies a test take-off by feeding stick and switch inputs to the airplane and reading its
 * attitude, speed and wheel contacts back. A caller attaches an airplane, calls startEngine before
 * each frame until it returns false, then brackets every frame of the roll and climb with
 * climbControls before and afterFrame after. keyboardControls is the other way to fly: it moves no
 * axis but returns key codes for the caller to press. Both share the rotation latch, the last
 * pitch and the lift-off distance that afterFrame finds, so a single run should keep to one of
 * them.
 */
#include "app/testing/takeoff_script.h"

#include <cmath>

#include "core/flight/airplane.h"
#include "core/flight/wheel.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/object/eventmsg.h"
#include "core/propulsion/enginemanager.h"
#include "core/subsystems/controller.h"
#include "support/tag.h"
#include "wincore/joystick.h"

namespace {

// climbControls and afterFrame integrate and differentiate with this fixed step, so their
// distances and rates hold only when they run once per 1/60 s frame. keyboardControls takes its
// own interval instead.
constexpr double kScriptFrame = 1.0 / 60.0;
constexpr double kFpsPerKnot = 1.689;
constexpr double kDegrees = 57.29577951308232;

class CScriptInterface : public Joystick::CJoyInterface {
public:
    CScriptInterface() : CJoyInterface("Script") {}
};

// A stick position as the device reports it over its full range, 0 to 65535.
std::int32_t rawAxis(double value) {
    // Out-of-range values stop at the ends: -1 gives 0, 1 gives 65535, and 0 gives 32767.5, which
    // rounds to 32768.
    const double v = std::fmax(-1.0, std::fmin(1.0, value));
    return static_cast<std::int32_t>(std::lround((v + 1.0) * 0.5 * 65535.0));
}

}  // namespace

void CTakeoffScript::plugInJoystick() {
    auto* face = new CScriptInterface;  // the joystick manager deletes it with its device
    Joystick::joystickManager->addInterface(face);
    auto* device = new Joystick::SDevice;
    device->setName("Stick");
    // The order of the roles matters, because the axes are fetched below by position: pitch at 0,
    // rudder at 1.
    for (std::int32_t role : {Joystick::kRoleY, Joystick::kRoleRudder}) device->addAxis(new Joystick::SAxis(role));
    face->addDevice(device);
    device->open();
    pitchAxis = Joystick::joystickManager->axisAt(0);
    rudderAxis = Joystick::joystickManager->axisAt(1);
}

// A null airplane clears the wheels too and leaves the rest alone. Otherwise the current pitch and
// bank become the last ones, so the first rate computed afterwards doesn't jump. The roll, the
// lift-off, the speed error and the rotation latch are not reset here.
void CTakeoffScript::attach(CAirplane* p, double fieldAltitude) {
    plane = p;
    field_ = fieldAltitude;
    wheels = plane ? dynamic_cast<CWheelManager*>(plane->wheelManager()) : nullptr;
    if (!plane) return;
    heading_ = plane->orientation().transform(SVector(0.0, 0.0, 1.0));
    lastPitch_ = pitchDegrees();
    lastBank_ = bankDegrees();
    beside_ = 0.0;
}

int CTakeoffScript::pressKey(CControlEventManager& events, const char* id) {
    const CZylKey* key = keyManager->findKey(makeTag(id));
    // An id without a key gives 0, with nothing dispatched.
    return key ? events.dispatchKey(key->code(), 0) : 0;
}

void CTakeoffScript::setSwitch(const char* unit, const char* dataTag, std::int32_t value) {
    EventMessage m(plane);
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    m.setIntValue(value);
    m.send(kMessageSetData, makeTag(unit), 0);
}

// False means either ready to roll or failed, so the caller has to look at `failure` to tell them
// apart.
bool CTakeoffScript::startEngine(CControlEventManager& events, const char*& failure) {
    failure = nullptr;
    auto* engines = plane ? dynamic_cast<CEngineManager*>(plane->engineManager()) : nullptr;
    if (!engines || !wheels) {
        failure = "the airplane has its engines and wheels";
        return false;
    }
    ++startFrames_;
    fly(0.0, 0.0);
    enum { kParked, kStarting, kCatching };
    switch (startPhase_) {
        case kParked:
            // The same key sets and releases the brake, so it is pressed only when the brake is
            // off; pressing it on a set brake would let it go.
            if (!wheels->isParkingBrakeSet()) pressKey(events, "pbrk");
            if (!wheels->isParkingBrakeSet()) {
                failure = "the parking brake key sets the brake";
                return false;
            }
            setSwitch("mstr", "st8t", 1);
            startPhase_ = kStarting;
            startFrames_ = 0;
            return true;
        case kStarting:
            setSwitch("ignS", "igns", 4);
            // The count restarts at each phase change, so this is the 180th call in the phase, 3 s
            // at 60 frames a second.
            if (startFrames_ == 180) {
                setSwitch("ignS", "igns", 3);
                startPhase_ = kCatching;
                startFrames_ = 0;
            }
            return true;
        default:
            if (engines->getEngineStatus(1) == CEngine::RUNNING) {
                pressKey(events, "amat");
                pressKey(events, "pbrk");
                if (wheels->isParkingBrakeSet()) {
                    failure = "the parking brake key lets the brake off";
                    return false;
                }
                // Takes the heading, pitch and bank again, since the airplane may have shifted
                // while the engine started.
                attach(plane, field_);
                return false;
            }
            // Ten seconds of frames without a running engine end the attempt.
            if (startFrames_ > 600) failure = "the engine runs";
            return !failure;
    }
}

void CTakeoffScript::fly(double pitch, double rudder) {
    pitchAxis->update(rawAxis(pitch));
    rudderAxis->update(rawAxis(rudder));
}

void CTakeoffScript::climbControls() {
    const double kias = knots();
    const double pitch = pitchDegrees();
    const double rate = (pitch - lastPitch_) / kScriptFrame;
    lastPitch_ = pitch;
    // This latches: falling back below 55 knots doesn't lower the nose again.
    if (kias > 55.0) rotating = true;
    double target = 0.0;
    if (rotating) {
        // The error accumulates only in the air; otherwise the slow ground roll would wind it up
        // far below zero before the climb.
        speedError += (kias - 74.0) * kScriptFrame * (liftOff > 0.0 ? 1.0 : 0.0);
        // At 80 knots with an accumulated error of 5 the sum is 10 + 6 + 1 = 17, held to 15. At 70
        // knots with -5 it is 5, which the floor below raises to 6 near the runway.
        target = liftOff > 0.0 ? std::fmax(0.0, std::fmin(15.0, 10.0 + 1.0 * (kias - 74.0) + 0.2 * speedError)) : 8.0;
        // Close to the runway the nose stays up while the speed builds.
        if (plane->position().altitude - field_ < 50.0) target = std::fmax(target, 6.0);
    }
    const double gain = liftOff > 0.0 ? 0.25 : 0.1;
    // On the ground, with target 8, pitch 3 and the nose rising 2 degrees a second, the stick is
    // 0.1 * 5 - 0.08 * 2 = 0.34.
    const double stick = rotating ? gain * (target - pitch) - 0.08 * rate : 0.0;
    const SVector f = plane->orientation().transform(SVector(0.0, 0.0, 1.0));
    // The horizontal cross product of runway heading and nose: negative with the nose to the
    // right. Times 8, it reaches full pedal about 7 degrees off.
    const double drift = heading_.x * f.z - heading_.z * f.x;
    fly(std::fmax(-1.0, std::fmin(1.0, stick)), std::fmax(-1.0, std::fmin(1.0, 8.0 * drift)));
}

void CTakeoffScript::afterFrame() {
    // Once set, the lift-off distance stays, even if a wheel touches again.
    if (liftOff >= 0.0) return;
    const SVector& v = plane->velocityWorld();
    roll += std::hypot(v.x, v.z) * kScriptFrame;
    if (touching() == 0) liftOff = roll;
}

CTakeoffScript::SFlyingKeys CTakeoffScript::keyboardControls(double seconds) {
    constexpr std::uint32_t kInsert = 0x52, kDelete = 0x53, kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;
    using R = CAeroControlAccess;
    SFlyingKeys keys;
    CController* rudder = plane->controller(R::kRudder);
    CController* aileron = plane->controller(R::kAileron);
    CController* elevator = plane->controller(R::kElevator);
    // Leaving here keeps the stored state unchanged and keeps the divisions by `seconds` below
    // from dividing by zero.
    if (!rudder || !aileron || !elevator || seconds <= 0.0) return keys;
    const SVector& v = plane->velocityWorld();
    const SVector f = plane->orientation().transform(SVector(0.0, 0.0, 1.0));
    beside_ += (heading_.x * v.z - heading_.z * v.x) * seconds;
    // Right pedal (Delete) moves the rudder negative.
    const double drift = heading_.x * f.z - heading_.z * f.x;
    // With the nose straight and the airplane 6 feet left of the line, this is 0.3; a right pedal
    // at 0.1 is below 0.25, so Delete is chosen. Inside the 0.05 band no key is pressed, which
    // avoids hunting.
    const double wantRight = std::fmax(-1.0, std::fmin(1.0, 8.0 * drift + 0.05 * beside_));
    const double right = -rudder->getPilotInput();
    if (right < wantRight - 0.05)
        keys.rudder = kDelete;
    else if (right > wantRight + 0.05)
        keys.rudder = kInsert;
    // The bank reads positive with the left wing down.
    const double bank = bankDegrees();
    const double bankRate = (bank - lastBank_) / seconds;
    lastBank_ = bank;
    const double wantAileron = std::fmax(-1.0, std::fmin(1.0, 0.05 * bank + 0.02 * bankRate));
    if (aileron->getPilotInput() < wantAileron - 0.03)
        keys.aileron = kRight;
    else if (aileron->getPilotInput() > wantAileron + 0.03)
        keys.aileron = kLeft;
    // The keys walk the elevator towards what a damped stick would hold (nose up is negative).
    const double kias = knots();
    const double pitch = pitchDegrees();
    const double pitchRate = (pitch - lastPitch_) / seconds;
    lastPitch_ = pitch;
    if (kias > 55.0) rotating = true;
    if (rotating) {
        const double target = liftOff > 0.0 ? std::fmax(4.0, std::fmin(12.0, 10.0 + (kias - 74.0))) : 8.0;
        // Target 8, pitch 3 and no pitch rate give -0.5; an elevator at 0 lies above -0.47, so the
        // Down key is chosen.
        const double wantElevator = -std::fmax(-1.0, std::fmin(1.0, 0.1 * (target - pitch) - 0.08 * pitchRate));
        const double now = elevator->getPilotInput();
        if (now < wantElevator - 0.03)
            keys.elevator = kUp;
        else if (now > wantElevator + 0.03)
            keys.elevator = kDown;
    }
    return keys;
}

double CTakeoffScript::knots() const {
    return plane->calibratedAirspeed(plane->airVelocityBody().length()) / kFpsPerKnot;
}

double CTakeoffScript::pitchDegrees() const {
    const SVector f = plane->orientation().transform(SVector(0.0, 0.0, 1.0));
    return std::atan2(f.y, std::hypot(f.x, f.z)) * kDegrees;
}

double CTakeoffScript::bankDegrees() const {
    const SVector r = plane->orientation().transform(SVector(1.0, 0.0, 0.0));
    // The clamp keeps a rounding excess over 1 from making asin return NaN.
    return std::asin(std::fmax(-1.0, std::fmin(1.0, r.y))) * kDegrees;
}

int CTakeoffScript::touching() const {
    int n = 0;
    // Wheels are numbered from 1.
    for (int i = 1; i <= wheels->wheelCount(); ++i) n += wheels->getWheel(i)->contactCount > 0 ? 1 : 0;
    return n;
}
