// The sky dome as the situation uses it: the date and time it shows, and from them the sun
// (its place for the date, the time and the eye's position) and the moon (elevation and azimuth
// in radians), the night light and the moon factor. The moon, the stars and the dome's colours
// come with the rest of the sky; until then the moon stays where it was set.
#pragma once

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "core/math/vector.h"

class CSkyDome {
public:
    CSkyDome() = default;
    CSkyDome(const CSkyDome&) = delete;
    CSkyDome& operator=(const CSkyDome&) = delete;
    virtual ~CSkyDome() = default;

    // Forgets the sky of the previous situation before a file is read.
    virtual void reset();
    // Shows the time (UTC) and places the bodies for it at the eye (SViewPoint); the same time
    // at the same eye again leaves them where they stand.
    virtual void setTime(const CQelTime& time);

    // The astronomy's clock: the Julian date, its centuries since J2000.0 and the sidereal
    // angles at the eye's position.
    void setJulianDate(double julianDate);
    // Reads the eye again and places the sun for the Julian date set last.
    void updatePositions();

    // Places the bodies (radians) where a caller wants them, until the time or the eye changes.
    void setSun(double elevation, double azimuth);
    void setMoon(double elevation, double azimuth);

    const CQelTime& time() const { return time_; }
    double julianDate() const { return julianDate_; }
    double centuries() const { return centuries_[0]; }
    double siderealAngle() const { return siderealAngle_; }  // Greenwich, radians 0..2 pi
    double sunElevation() const { return sunElevation_; }
    double sunAzimuth() const { return sunAzimuth_; }  // from north through east
    double sunRightAscension() const { return sunRightAscension_; }
    double sunDeclination() const { return sunDeclination_; }
    double sunLongitude() const { return sunLongitude_; }
    // From the sun to the viewer (x east, y up, z north).
    const SVector& sunDirection() const { return sunDirection_; }
    // 1 from 10 degrees up, 0 from 10 degrees down, 0.5 on the horizon.
    double sunLightFactor() const { return sunLightFactor_; }
    double sunDistance() const { return sunDistance_; }  // km
    double moonElevation() const { return moonElevation_; }
    double moonAzimuth() const { return moonAzimuth_; }
    float nightLight() const { return nightLight_; }
    float moonFactor() const { return moonFactor_; }
    void setNightLight(float value) { nightLight_ = value; }
    void setMoonFactor(float value) { moonFactor_ = value; }

private:
    void readEye();
    void updateSun();

    CQelTime time_;
    SPosition placedEye_;
    bool placed_ = false;
    double julianDate_ = 2451545.0;
    double centuries_[4] = {};       // T, T squared, cubed, to the fourth
    double siderealAngle_ = 0.0;     // Greenwich mean sidereal angle
    double eyeColatitude_ = 0.0;     // pi/2 - latitude
    double localSiderealAngle_ = 0.0;
    double eyeLatitude_ = 0.0;       // radians
    double eyeWestLongitude_ = 0.0;  // radians, 2 pi - east longitude
    double sunElevation_ = 0.7853981633974483;  // 45 degrees: a day sky until told otherwise
    double sunAzimuth_ = 3.141592653589793;
    double sunRightAscension_ = 0.0;
    double sunDeclination_ = 0.0;
    double sunLongitude_ = 0.0;
    SVector sunDirection_;
    double sunLightFactor_ = 1.0;
    double sunDistance_ = 149597900.0;
    double moonElevation_ = -0.7853981633974483;
    double moonAzimuth_ = 0.0;
    float nightLight_ = 0.0f;
    float moonFactor_ = 1.0f;
};

// The program's one sky.
extern CSkyDome skyDome;
