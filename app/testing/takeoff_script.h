// The sample airplane's scripted take-off, shared by the flight tests: a joystick of the
// test's own (the stick's pitch axis and the rudder pedals), the program's keys and panel
// switches, and the pitch script that rotates at 55 KIAS and trades pitch for speed to hold
// 74 KIAS in the climb while the pedals keep the runway heading.
#pragma once

#include <cstdint>

#include "core/math/vector.h"

class CAirplane;
class CControlEventManager;
class CWheelManager;
namespace Joystick {
struct SAxis;
}

class CTakeoffScript {
public:
    // Plugs the script's stick into the joystick manager: before the flight starts, so the
    // program's joystick control maps its axes by their roles.
    void plugInJoystick();
    // The airplane to fly from a runway at that altitude; the runway heading is the one it
    // has now.
    void attach(CAirplane* plane, double fieldAltitude);

    // A key pressed on the keyboard: its code from the key sets, through the control events.
    static int pressKey(CControlEventManager& events, const char* id);
    // A setd to a subsystem through the vehicle, as a panel switch sends it.
    void setSwitch(const char* unit, const char* dataTag, std::int32_t value);
    // The stick's pitch and the rudder pedals, -1 to 1, as the joystick gives them.
    void fly(double pitch, double rudder);

    // The engine started as a pilot starts it, one call before each frame from the parked
    // airplane: parking brake and master on, the key held at START for 3 s, then at BOTH
    // until the engine runs; then full throttle, the brake off and the script attached afresh
    // for the roll. True while the start goes on; false once the airplane may roll, or with
    // `failure` saying what went wrong.
    bool startEngine(CControlEventManager& events, const char*& failure);
    // Before a frame of the take-off: the stick from the pitch script, the pedals on the heading.
    void climbControls();
    // After that frame: the ground roll and the lift-off.
    void afterFrame();

    // The flying keys' codes a pilot at the keyboard presses before the next stretch of
    // `seconds` of the take-off (0 where none): the pedals towards the runway's centre line,
    // the ailerons to hold the wings level, and from 55 KIAS the elevator to raise the nose to
    // 8 degrees, then to trade pitch for about 74 KIAS in the climb. The controls must be off
    // their axes (no stick), since the keys only step them.
    struct SFlyingKeys {
        std::uint32_t rudder = 0, aileron = 0, elevator = 0;
    };
    SFlyingKeys keyboardControls(double seconds);
    // How far the airplane has run beside the centre line (feet, signed) as the keys fly it.
    double besideCentreLine() const { return beside_; }

    double knots() const;
    double pitchDegrees() const;
    double bankDegrees() const;
    int touching() const;

    Joystick::SAxis* pitchAxis = nullptr;
    Joystick::SAxis* rudderAxis = nullptr;
    CAirplane* plane = nullptr;
    CWheelManager* wheels = nullptr;
    double roll = 0.0;      // ground roll in feet until lift-off
    double liftOff = -1.0;  // the roll at lift-off; negative while a wheel touches
    double speedError = 0.0;
    double worstSpeedError = 0.0;  // once the script tracks it (set climbing)
    bool rotating = false;

private:
    int startPhase_ = 0;  // parked, starting, catching
    int startFrames_ = 0;
    double field_ = 0.0;
    double lastPitch_ = 0.0;
    double lastBank_ = 0.0;
    double beside_ = 0.0;
    SVector heading_;
};
