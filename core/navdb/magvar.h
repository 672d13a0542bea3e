// The magnetic variation at a position on the situation's date, from the spherical-harmonic
// magnetic model whose coefficients DATA\MAGVAR.DAT holds (the published coefficient format).
#pragma once

class CQelTime;
struct SPosition;

// Degrees east positive. The file is read on the first call of the run and never again;
// without a file the variation is 0.
double getMagneticVariation(const SPosition& position);

// The date the model is evaluated on: the situation's, installed at start-up. Returns false
// when there is none, and the model's own epoch is used.
using MagneticDateSource = bool (*)(CQelTime& date);
void setMagneticDateSource(MagneticDateSource source);

// The published synthesis: entry 0 reads the file, entry 1 computes the field at a geodetic
// position (km, degrees; longitude as passed) and decimal year.
void computeGeomagneticField(int entry, int maxDegree, float altitudeKm, float latitude, float longitude,
                             float decimalYear, float& declination, float& inclination, float& intensity,
                             float& gridVariation);

// Forgets the model so the next call reads the file again; tests only.
void resetMagneticModelForTests();
