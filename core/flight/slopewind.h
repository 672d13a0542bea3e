// The air the terrain moves: wind blowing against a slope rises, wind blowing away from it
// sinks, and the flow along the slope is shaped by height, elevation, steepness and ground
// type. The vehicle's `_SWD` part; the vehicle adds its result to the wind once a frame.
#pragma once

#include <cstdint>

#include "core/math/vector.h"
#include "core/sim/vehicleparts.h"
#include "support/clone.h"

class CDebugTextTarget;
class CTable;

class CSlopeWind : public CVehiclePart {
public:
    // The table slots, in the order of the fields.
    enum Slot {
        kNormalByHeight,
        kTangentByHeight,
        kNormalByElevation,
        kTangentByElevation,
        kNormalByType,
        kNormalBySlope,
        kTangentBySlope,
        kSlotCount
    };

    CSlopeWind() = default;
    CSlopeWind(const CSlopeWind& other);
    CSlopeWind& operator=(const CSlopeWind& other);
    ~CSlopeWind() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream&) override {}
    CSlopeWind* clone() const override { return cloneOf(*this); }
    // Every present table not yet prepared.
    void prepare() override;
    bool slopeWind(const SSlopeWindInput& input, SVector& out) override;

    void setTimeStep(float seconds) { timeStep = seconds; }
    void setWind(const SVector& feetPerSecond) { wind = feetPerSecond; }
    void setElevation(float feet) { elevation = feet; }
    void setGroundNormal(const SVector& normal) { groundNormal = normal; }
    void setGroundType(int type) { groundType = type; }
    void setHeightAboveGround(float feet) { heightAboveGround = feet; }
    void update();
    // The read-out lines: the inputs, the last table values and the result.
    void debugPrint(CDebugTextTarget& target) const;
    // The slot's table goes; a new one is read from the stream.
    void readTable(int slot, CStream& stream);
    CTable* table(int slot) const { return tables[slot]; }

    CTable* tables[kSlotCount] = {};
    float maxWind = 168.9f;  // ft/s
    float minHeight = 0.0f;
    SVector wind;
    SVector groundNormal;
    float heightAboveGround = 0.0f;
    float elevation = 0.0f;
    float timeStep = 0.0f;
    int groundType = 0;
    float normalSpeed = 0.0f;
    float tangentSpeed = 0.0f;
    float normalRate = 5.0f;
    float tangentRate = 1.0f;
    SVector result;
    // The last values of the height, elevation and slope tables: nAGL, tAGL, nElv, tElv, nSlp, tSlp.
    float looked[6] = {};

private:
    void copyFrom(const CSlopeWind& other);
    void approachTargets(float tangentTarget, float normalTarget);
    void finishResult(const SVector& alongSlope);
};
