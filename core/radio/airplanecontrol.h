// The airplane's autopilot command set: the layer between an airplane and its autopilot
// modules. Key commands, the airplane's description and callers such as the AI pilot engage
// and disengage holds and step their targets; once per sub-step the set runs the modules and
// hands their outputs to the airplane's control channels, or, for an airplane moved without
// integration, adds their steps to its attitude and velocity.
#pragma once

#include <cstdint>

#include "core/flight/airplane.h"
#include "core/radio/airplaneap.h"

class CController;
class CEventHandler;
class CSegment;
class CStream;
struct SCallbackItem;

class CAirplaneControl : public CAirplaneControlPart {
public:
    using KeyHandler = int (*)(CEventHandler*, SCallbackItem*, std::intptr_t);

    CAirplaneControl() = default;
    ~CAirplaneControl() override = default;
    CAirplaneControl(const CAirplaneControl& other) : CAirplaneControl() { *this = other; }
    // Takes the other set's airplane, manager and channels; the manager then flies that airplane.
    CAirplaneControl& operator=(const CAirplaneControl& other);

    // The airplane the set flies; channels bound for another airplane are dropped.
    void setAirplane(CAirplane* plane);

    int handleTag(const char* tagText, CStream& stream) override;
    // Nothing of the set is written back.
    void writeBody(CStream&) override {}

    virtual void disengageAll();
    // One sub-step: the modules run, then their outputs drive the channels (see the class note);
    // a primary channel is set to 0 once when its module lets go, then left to other drivers.
    virtual void update();
    virtual void removeUnownedModules();
    // Targets in the modules' units: ft/s, radians, feet.
    virtual void holdSpeed(double speed);
    virtual void holdAngleOfAttack(double angle);
    virtual void holdVerticalRate(double rate);
    virtual void holdHeading(double heading);
    virtual void holdAltitude(double altitude);
    virtual void holdAGL(double height);
    // Vertical, then lateral beam steering on the segment.
    virtual void followSegment(const CSegment& segment);
    virtual void steerGroundSegment(const CSegment& segment);
    virtual void steerGround(double heading);
    virtual void steerLateralBeam(const CSegment& segment);
    // Ignored while the manager uses the simplified modules.
    virtual void holdBrake(double target);
    virtual void holdReferenceSpeed();
    virtual void holdReferenceVerticalRate();
    // Disengages everything, then the airplane's own reset hook.
    virtual void reset();
    // The airplane's speed conversions (ft/s); the speed itself without an airplane.
    virtual double indicatedFromTrue(double speed) const;
    virtual double trueFromIndicated(double speed) const;
    virtual void bindKey(std::uint32_t tag, KeyHandler handler);
    virtual void releaseKey(std::uint32_t tag);
    void bindKeys() override;
    void releaseKeys() override;
    // One of the 26 key commands; other tags do nothing.
    virtual void keyCommand(std::uint32_t tag);

    // The channels: the mixer's aileron, elevator, rudder and trim controllers when the airplane
    // has a mixer, else its own control subsystems; the brake control either way.
    void bindChannels();

    // ---- as the airplane's part ----
    void setVehicle(CVehicle* vehicle) override;
    void afterPrepare() override { bindChannels(); }
    void subStep() override { update(); }
    CVehiclePart* clone() const override;

    CAirplane* airplane = nullptr;
    CAirplaneApManager manager;
    CController* aileronChannel = nullptr;
    CController* elevatorChannel = nullptr;
    CController* rudderChannel = nullptr;
    CController* aileronTrimChannel = nullptr;
    CController* elevatorTrimChannel = nullptr;
    CController* rudderTrimChannel = nullptr;
    CController* brakeChannel = nullptr;
    // Nothing attaches one: the modules' throttle output is not applied.
    void* throttleTarget = nullptr;

private:
    void driveChannels();
    void moveAnimated();
    double currentHeightAboveGround() const;

    // The primary channels the modules held at the last step.
    std::int32_t drivenChannels_ = 0;
};

// The command set an airplane read from its description; null for any other vehicle or none.
CAirplaneControl* airplaneControlOf(CVehicle* vehicle);
