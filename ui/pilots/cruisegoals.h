// Cruise to the destination (CPilotFlyTo) and a dead-reckoned leg (CPilotDeadReckon).
#pragma once
#include "core/math/position.h"
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotFlyTo : public CPilotGoal {
public:
    CPilotFlyTo() = default;
    explicit CPilotFlyTo(CFlightInfo* info);

    std::uint32_t getTag() const override { return makeTag("flyt"); }
    const char* getName() const override { return "Fly To"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Also picks the cruise altitude and speed, heads for the destination and makes its site
    // the current one.
    void init(CFlightInfo* info) override;
    // Flies the plan's legs (else straight to the destination) and ends at the top of descent.
    void update() override;

    // Thousands of feet: 80 % of the ceiling plus 500 ft, made even heading 0-180 degrees
    // true and odd otherwise.
    static float cruiseAltitude(float ceilingFeet, double headingDegrees);

    float desiredHeading = 0.0f;  // radians true
    float desiredSpeed = 0.0f;    // ft/s
    float desiredAltitude = 0.0f;  // feet
    float elevationTimer = 0.0f;
};

class CPilotDeadReckon : public CPilotGoal {
public:
    enum : std::int32_t { kEndByRange = 2, kEndByTime = 5 };

    CPilotDeadReckon();

    std::uint32_t getTag() const override { return makeTag("dead"); }
    const char* getName() const override { return "Dead reckon"; }
    void update() override;

    // Heading in degrees magnetic; range in feet; speed in ft/s. Phase 10.
    virtual void setup(CFlightInfo* info, int mode, double range, float headingDegrees, float altitude, float speed);
    virtual void setMode(int value) { mode = value; }
    virtual void setRange(double value) { range = value; }
    virtual void setHeading(float degrees) { desiredHeading = degrees; }
    virtual void setSpeed(float value) { desiredSpeed = value; }
    virtual void setAltitude(float value) { desiredAltitude = value; }

    std::int32_t mode = kEndByRange;
    double range = 0.0;
    float desiredHeading = 0.0f;
    float desiredSpeed = 0.0f;
    float desiredAltitude = 0.0f;
    SPosition startPosition;
    float timeLeft = 0.0f;

protected:
    const char* phaseWord(int phaseValue) const override;
};
