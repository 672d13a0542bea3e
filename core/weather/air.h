// The air state and the standard-atmosphere functions.
#pragma once

// A new air state runs in standard-day mode: the surface conditions are those of the
// standard day and setting others has no effect, so every ratio stays 1.
class CAir {
public:
    void setSurfaceConditions(double temperatureR, double pressurePsf);
    double densityRatio() const { return densityRatio_; }

private:
    bool standardDay_ = true;
    double surfaceTemperature_ = 518.67;  // degrees Rankine
    double surfacePressure_ = 2116.2;     // lb/ft^2
    double surfaceDensity_ = 0.0023769;   // slug/ft^3
    double densityRatio_ = 1.0;
};

double pressureAltitude(double staticPressurePsf);  // feet
double densityAltitude(double temperatureR, double pressureAltitude);
double seaLevelTemperature(double temperature, double altitudeFeet);
double densityAtAltitude(double altitude, double temperature, double temperatureAltitude);

// Air data over the standard atmosphere.
double pressureAltitudeInHg(double offset, double pressureInHg);
double densityAltitudeF(double temperatureF, double pressureAltitude);
double densityCorrected(double value, double temperature, double altitude, double temperatureAltitude);
