// The magnetic variation at a position on the situation's date, from the spherical-harmonic
// magnetic model whose coefficients DATA\MAGVAR.DAT holds (the published coefficient format).
#pragma once

class CQelTime;
struct SPosition;

// Degrees east positive. The file is read on the first call of the run and never again;
// without a file the variation is 0.
double getMagneticVariation(const SPosition& position);

// The model is evaluated on the date of `navigationWorld().magneticDate` (position.h), the
// situation's; without one, on the model's own epoch.

// The published synthesis: entry 0 reads the file, entry 1 computes the field at a geodetic
// position (km, degrees; longitude as passed) and decimal year.
void computeGeomagneticField(int entry, int maxDegree, float altitudeKm, float latitude, float longitude,
                             float decimalYear, float& declination, float& inclination, float& intensity,
                             float& gridVariation);

// Forgets the model so the next call reads the file again; tests only.
void resetMagneticModelForTests();
