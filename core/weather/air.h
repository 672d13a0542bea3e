// The air state of the standard atmosphere: from a surface (reference) temperature and
// pressure, the temperature, pressure, density and speed of sound and their ratios at an
// altitude. Feet, seconds, lb/ft^2, degrees Rankine, slug/ft^3 and ft/s throughout.
#pragma once

#include "core/base/streamable.h"

namespace air {
inline constexpr double kSurfacePressure = 2116.2;
inline constexpr double kSurfaceTemperature = 518.6663193;
inline constexpr double kSurfaceDensity = 0.002377;
inline constexpr double kSpeedOfSound = 1116.39;
inline constexpr double kLapse = 0.00356616;  // degrees per foot, falling with height
inline constexpr double kGasConstant = 53.35;
inline constexpr double kGravity = 32.174;
inline constexpr double kTropopause = 36089.0;
inline constexpr double kPressureAltitudeScale = 145441.12415;
// n = R x (-lapse), about -0.190254636.
extern const double exponentN;
// k = -n / (n + 1), about 0.2349556.
double densityAltitudeExponent();
}  // namespace air

// A new air state runs on the standard day at altitude 0 with every value at its surface
// value. While on the standard day its reference cannot be changed.
class CAir : public CStreamableObject {
public:
    CAir() = default;
    CAir(const CAir& other) : CStreamableObject(other) { *this = other; }
    // Every value but the altitude, which keeps its own (0 in a fresh copy, so the copy
    // recomputes at its next setAltitude).
    CAir& operator=(const CAir& other);

    virtual CAir* clone() const;
    // Altitude 0 also marks the values as due for recomputation.
    virtual void setAltitude(double altitude);

    void setStandardDay(int flag);
    void setSurfaceConditions(double temperatureR, double pressurePsf);
    double pressureAltitudeOf() const;
    double densityAltitude() const;

    double getPressure() const { return pressure_; }
    double getTemperature() const { return temperature_; }
    double getDensity() const { return density_; }
    double getPressureRatio() const { return pressureRatio_; }
    double getTemperatureRatio() const { return temperatureRatio_; }
    double densityRatio() const { return densityRatio_; }
    double getAltitude() const { return altitude_; }
    double getSpeedOfSound() const { return speedOfSound_; }
    double getSurfacePressure() const { return surfacePressure_; }
    double getSurfaceTemperature() const { return surfaceTemperature_; }
    double getSurfaceDensity() const { return surfaceDensity_; }
    double getSurfaceSpeedOfSound() const { return surfaceSpeedOfSound_; }
    int isStandardDay() const { return standardDay_; }

private:
    double pressure_ = air::kSurfacePressure;
    double temperature_ = air::kSurfaceTemperature;
    double density_ = air::kSurfaceDensity;
    double pressureRatio_ = 1.0;
    double temperatureRatio_ = 1.0;
    double densityRatio_ = 1.0;
    double altitude_ = 0.0;
    double speedOfSound_ = air::kSpeedOfSound;
    double surfacePressure_ = air::kSurfacePressure;
    double surfaceTemperature_ = air::kSurfaceTemperature;
    double surfaceDensity_ = air::kSurfaceDensity;
    double surfaceSpeedOfSound_ = air::kSpeedOfSound;
    int standardDay_ = 1;
};

// A temperature at altitude h carried down to sea level on the lapse rate.
double seaLevelTemperature(float temperature, float altitudeFeet);
// A pressure measured at altitude h where the temperature is tF degrees F, reduced to sea level.
double seaLevelPressure(float pressure, float temperatureF, float altitudeFeet);
double standardPressureFromStation(float pressure, float temperatureF, float altitudeFeet);
double pressureAltitude(float staticPressurePsf);  // feet
// The altitude at which the standard day has the density of air at altitude h whose sea
// level temperature is T (degrees Rankine).
double densityAltitude(float temperatureR, float altitudeFeet);
// Standard-day density carried along the standard lapse from the surface.
double densityAtAltitude(double altitude, double temperature, double temperatureAltitude);

// Air data over the standard atmosphere.
double pressureAltitudeInHg(double offset, double pressureInHg);
double densityAltitudeF(double temperatureF, double pressureAltitude);
double densityCorrected(double value, double temperature, double altitude, double temperatureAltitude);
