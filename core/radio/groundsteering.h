// Autopilot modules that steer an aircraft on the ground: toward a heading with the rudder
// (and the steered nose wheel), or along a taxi segment, cutting in at 45 or 90 degrees and
// then tracking its line.
#pragma once

#include "core/radio/airplaneap.h"

// 'gnds' (1): `target` is a heading in radians.
class CAGroundSteering : public CAirplaneAp {
public:
    CAGroundSteering();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// 'gdss' (1): steers along `segment` through its inner ground steering.
class CAGroundSegmentSteering : public CAirplaneAp {
public:
    CAGroundSegmentSteering();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    void assign(const CAirplaneAp& other) override;

    CAGroundSteering steering;
};

// The heading that brings the module's owner onto its segment's line and keeps it there, with
// the gains of the module; `crossTrack` gets the distance right of the line (feet). Edges of
// the zones count as inside. Shared by the simplified segment steering.
double taxiSegmentHeading(const CAirplaneAp& module, double& crossTrack);
