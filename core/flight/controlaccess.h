// The airplane's access to its control subsystems: which role each control plays (the autopilot
// panel's too), its deflection in degrees, and the axis, centring and automatic-rudder commands.
#pragma once

#include "core/flight/airplane.h"

class CProgramControlAccess : public CAeroControlAccess {
public:
    int role(CSubsystem* subsystem) override;
    double position(CSubsystem* subsystem) override;
    double steering(CSubsystem* subsystem) override;
    double extension(CSubsystem* subsystem) override;
    void setFromAxis(CSubsystem* subsystem, float value) override;
    void releaseAxis(CSubsystem* subsystem) override;
    void setBrakeAxis(CSubsystem* subsystem, int side, float value) override;
    void releaseBrakeAxis(CSubsystem* subsystem, int side) override;
    void center(CSubsystem* subsystem) override;
    void driveTo(CSubsystem* subsystem, double position) override;
    // The stall warning's ratio and off state; the gear warning's lamp.
    double level(CSubsystem* subsystem) override;
    bool isOff(CSubsystem* subsystem) override;
    std::int32_t stateWord(CSubsystem* subsystem) override;
};
