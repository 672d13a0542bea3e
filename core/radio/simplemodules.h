// The simplified autopilot modules, for a vehicle moved without the flight model (animated
// mode): instead of surface commands they write attitude steps (pitch, heading, bank, radians
// per step) and body velocity steps (lateral, vertical, forward, ft/s per step), each at most
// rateLimit x dt. Their targets have the units of their full counterparts.
#pragma once

#include <cstdint>

#include "core/radio/airplaneap.h"

// 'zpit' (4): pitch toward `target`; levels the aircraft below 30 kt.
class CAEzPitchHold : public CAirplaneAp {
public:
    CAEzPitchHold();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// 'zyaw' (2): bank toward `target` and turn at the rate of a coordinated turn.
class CAEzBankHold : public CAirplaneAp {
public:
    CAEzBankHold();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    double bankCommand() const override { return target; }
};

// 'zhdg' (1, 2): a heading through its bank hold.
class CAEzHeadingHold : public CAirplaneAp {
public:
    CAEzHeadingHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double bankCommand() const override { return bank.bankCommand(); }
    void assign(const CAirplaneAp& other) override;
    virtual double bankLimit() const { return bankLimit_; }

    CAEzBankHold bank;
    double bankLimit_;  // radians; 'bLim' in degrees
};

// 'zspd' (8, 32): the forward speed toward `target`, the sideways speed toward 0.
class CAEzSpeedHold : public CAirplaneAp {
public:
    CAEzSpeedHold();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// 'zaoa' (8): flies the speed that goes with the angle of attack `target`.
class CAEzAOAHold : public CAirplaneAp {
public:
    CAEzAOAHold();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// 'zvrh' (4): a vertical speed (ft/s) through its pitch hold.
class CAEzVerticalRateHold : public CAirplaneAp {
public:
    CAEzVerticalRateHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    void assign(const CAirplaneAp& other) override;

    CAEzPitchHold pitch;
    double aoaLimit = 0.0;  // radians; kept for the description, the law does not use it
};

// 'zalt' (4): an altitude through its vertical-rate hold; rateLimit is its gain.
class CAEzAltitudeHold : public CAirplaneAp {
public:
    CAEzAltitudeHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    void assign(const CAirplaneAp& other) override;

    CAEzVerticalRateHold verticalRate;
    double altitudeErrorLimit = 0.0;  // feet; kept for the description
    double climbRateLimit = 0.0;      // ft/s; 'upRL' in ft/min
    double descentRateLimit = 0.0;    // ft/s, negative; 'dnRL' in ft/min
};

// 'zagl' (4): a height above the ground through its altitude hold.
class CAEzAGLHold : public CAirplaneAp {
public:
    CAEzAGLHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    void assign(const CAirplaneAp& other) override;

    CAEzAltitudeHold altitudeHold;
};

// 'zlbs' (1, 2): onto `segment`'s course line and along it through its heading hold.
class CAEzLateralBeamSteering : public CAirplaneAp {
public:
    CAEzLateralBeamSteering();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double bankCommand() const override { return heading.bankCommand(); }
    void assign(const CAirplaneAp& other) override;
    // A level turn at the heading hold's bank limit, feet.
    virtual double turnRadius() const;

    CAEzHeadingHold heading;
};

// 'zvbs' (4): down `segment`'s descent path to the flare through its vertical-rate hold.
class CAEzVerticalBeamSteering : public CAirplaneAp {
public:
    CAEzVerticalBeamSteering();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    void assign(const CAirplaneAp& other) override;

    CAEzVerticalRateHold verticalRate;
    double altitudeError = 0.0;      // feet, positive below the path
    double altitudeErrorRate = 0.0;  // ft/s
    double flareHeight = 0.0;        // feet; 0 = no flare
};

// 'zgnd' (1): turns toward `target` on the ground, slower with speed.
class CAEzGroundSteering : public CAirplaneAp {
public:
    CAEzGroundSteering();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// 'zgds' (1): along a taxi segment through its ground steering.
class CAEzGroundSegmentSteering : public CAirplaneAp {
public:
    CAEzGroundSegmentSteering();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    void assign(const CAirplaneAp& other) override;

    CAEzGroundSteering steering;
};
