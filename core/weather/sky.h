// The sky dome as the situation uses it: the date and time it shows, and from them the sun
// and moon (elevation and azimuth in radians), the night light and the moon factor. The
// astronomy comes with the sky; until then the bodies stay where they were set.
#pragma once

#include "core/base/qeltime.h"

class CSkyDome {
public:
    CSkyDome() = default;
    CSkyDome(const CSkyDome&) = delete;
    CSkyDome& operator=(const CSkyDome&) = delete;
    virtual ~CSkyDome() = default;

    // Forgets the sky of the previous situation before a file is read.
    virtual void reset();
    // Shows the time and computes the sun and moon for it.
    virtual void setTime(const CQelTime& time);

    // Places the bodies (radians), as the astronomy will.
    void setSun(double elevation, double azimuth);
    void setMoon(double elevation, double azimuth);

    const CQelTime& time() const { return time_; }
    double sunElevation() const { return sunElevation_; }
    double sunAzimuth() const { return sunAzimuth_; }
    double moonElevation() const { return moonElevation_; }
    double moonAzimuth() const { return moonAzimuth_; }
    float nightLight() const { return nightLight_; }
    float moonFactor() const { return moonFactor_; }
    void setNightLight(float value) { nightLight_ = value; }
    void setMoonFactor(float value) { moonFactor_ = value; }

private:
    CQelTime time_;
    double sunElevation_ = 0.7853981633974483;  // 45 degrees: a day sky until told otherwise
    double sunAzimuth_ = 3.141592653589793;
    double moonElevation_ = -0.7853981633974483;
    double moonAzimuth_ = 0.0;
    float nightLight_ = 0.0f;
    float moonFactor_ = 1.0f;
};

// The program's one sky.
extern CSkyDome skyDome;
