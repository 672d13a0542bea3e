// The vertical laws, a chain that ends in the pitch hold: a vertical-rate hold turns a climb
// or descent rate into a pitch from the flight-path geometry, an altitude hold turns an
// altitude error into a rate, an AGL hold moves the altitude target with the terrain, and a
// vertical beam steering follows a segment's descent path down to a flare.
#pragma once

#include "core/radio/attitudeholds.h"

// 'avrh': `target` is the vertical speed, ft/s, up positive.
class CAVerticalRateHold : public CAirplaneAp {
public:
    CAVerticalRateHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return pitch.pitchCommand(); }
    void assign(const CAirplaneAp& other) override;

    CAPitchHold pitch;
    double aoaLimit = 0.0;  // radians; 0 = none
    double pitchLimit;      // radians
};

// 'aalt': `target` is the altitude, feet above sea level.
class CAAltitudeHold : public CAirplaneAp {
public:
    CAAltitudeHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return verticalRate.pitchCommand(); }
    void assign(const CAirplaneAp& other) override;

    CAVerticalRateHold verticalRate;
    double altitudeErrorLimit = 0.0;  // feet; 0 = none
};

// 'aagl': `target` is the height above the ground, feet.
class CAAGLHold : public CAirplaneAp {
public:
    CAAGLHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return altitude.pitchCommand(); }
    void assign(const CAirplaneAp& other) override;

    CAAltitudeHold altitude;
};

// 'avbs': follows `segment`'s descent path to its far end.
class CAVerticalBeamSteering : public CAirplaneAp {
public:
    CAVerticalBeamSteering();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return verticalRate.pitchCommand(); }
    void assign(const CAirplaneAp& other) override;

    CAVerticalRateHold verticalRate;
    double altitudeError = 0.0;      // feet, positive below the path
    double altitudeErrorRate = 0.0;  // ft/s
    double flareHeight = 0.0;        // feet; 0 = no flare
};

// The vertical speed (ft/s) that follows the module's segment down its descent path with the
// module's gains, within twice the path's rate and 10 ft/s up; sets the altitude error (feet,
// positive below the path) and its rate (ft/s). Below `flareHeight` (0: no flare) the path
// flattens with the square of the height, to a descent of no less than one degree when
// `degreeFloor` is set. The owner must be present.
double verticalBeamRate(const CAirplaneAp& module, double flareHeight, bool degreeFloor, double& altitudeError,
                        double& altitudeErrorRate);

// The vertical beam's own description, full and simplified alike: its vertical-rate hold
// ('vrtr') and its flare height ('flar', written only above 0). The reader is true when the
// tag was one of them.
bool readVerticalBeamTag(std::uint32_t tag, CStream& stream, CAirplaneAp& verticalRate, double& flareHeight);
void writeVerticalBeamTags(CStream& stream, CAirplaneAp& verticalRate, double flareHeight);
