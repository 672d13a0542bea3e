// The glass altitude display: a round altimeter dial with the hundreds pointer, the altitude
// in digits at its centre, a vertical speed scale inside the dial with its pointer and the
// target mark, and the selected altitude, the vertical speed target and the barometric
// setting in its corners. Its altimeter, vertical speed indicator and autopilot panel links
// supply the values; without them it shows the owner's own altitude and vertical speed.
#pragma once

#include <cstdint>

#include "cockpit/glass/glassdisplay.h"

class CCollinsAD : public CGlassDisplay, public ICollinsAD {
public:
    static const SClassInfo classRecord;

    CCollinsAD();
    CCollinsAD(const CCollinsAD& other) : CCollinsAD() { *this = other; }
    CCollinsAD& operator=(const CCollinsAD& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CDependent* clone() const override;

    // Also draws the compass-rose labels in the smallest font and makes it current.
    void activate() override;
    void updateTimers() override;
    void draw() override;

    // Hundreds of feet selected on the autopilot panel, 0 without one; setting it needs one.
    int altitudePreselect() const;
    void setAltitudePreselect(int feet);
    // Feet per minute: the autopilot panel's target when linked, else the kept one.
    float verticalSpeedTarget() const;
    void setVerticalSpeedTarget(float feetPerMinute);
    float dialRadius() const { return dialRadius_; }

    // What the showing gauge calls.
    float verticalSpeed() override { return verticalSpeedTarget(); }
    void setVerticalSpeed(float value) override { setVerticalSpeedTarget(value); }
    float baro() override { return baro_; }
    // Inches of mercury, held within 22..32.
    int setBaro(float inches) override;
    int baroUnits() override { return baroUnits_; }
    int setBaroUnits(int units) override;
    int selectedAltitude() override { return altitudePreselect(); }
    void setSelectedAltitude(int feet) override { setAltitudePreselect(feet); }

    // The vertical speed scale: feet per minute to the angle counter-clockwise from +x
    // (radians) and the pointer's clockwise turn (degrees). 0 points left, +2000 up, -2000
    // down, and both ends (+-6000) right.
    static void verticalSpeedAngle(float feetPerMinute, double& angle, double& turn);

private:
    double altitude() const;
    float verticalSpeedNow() const;
    void drawDial(int cx, int cy, int radius) const;
    void drawDigitalAltitude(double feet) const;
    void drawHundredsPointer(int cx, int cy, int radius, double feet) const;
    void drawCornerTexts() const;
    void drawVerticalSpeedScale(int cx, int cy, int radius) const;

    float dialRadius_ = 0.0f;
    std::int32_t baroUnits_ = 0;
    float baro_ = 29.92f;
    float verticalSpeedTarget_ = 0.0f;
};
