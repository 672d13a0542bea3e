// What every receiver page shows values with: the unit texts and factors of the receiver's
// unit settings, the two text colours, the time zones, fuel reserve arithmetic, identifier
// choice and the place-name abbreviations. Inside, distances and altitudes are feet, speeds
// feet per second and fuel pounds.
#pragma once
#include <cstddef>
#include <cstdint>

#include "support/stringsb.h"

class CAirport;
class CFPAirportWaypoint;
struct SPosition;
class CKLN89GPSRadio;

const char* distanceUnitText(const CKLN89GPSRadio& gps);
double distanceFactor(const CKLN89GPSRadio& gps);
const char* speedUnitText(const CKLN89GPSRadio& gps);
double speedFactor(const CKLN89GPSRadio& gps);
const char* altitudeUnitText(const CKLN89GPSRadio& gps);
double altitudeFactor(const CKLN89GPSRadio& gps);
const char* baroUnitText(const CKLN89GPSRadio& gps);
const char* fuelUnitText(const CKLN89GPSRadio& gps);
double fuelFactor(const CKLN89GPSRadio& gps);      // units per pound
double fuelUnitWeight(const CKLN89GPSRadio& gps);  // pounds per unit
// The reserve entry (in the fuel units) in pounds.
double reserveWeight(const CKLN89GPSRadio& gps, double reserve);
// Seconds the fuel above the reserve lasts at the fuel computer's flow; 0 while nothing flows.
double reserveTime(const CKLN89GPSRadio& gps, double reserve);
// Feet flown in that time at the present ground speed.
double reserveRange(const CKLN89GPSRadio& gps, double reserve);

struct SGPSColour {
    int red, green, blue;
};
SGPSColour brightColour();
// By the brightness level; levels outside 0 to 9 take the nearest end.
SGPSColour dimColour(const CKLN89GPSRadio& gps);
void setBrightColour();
void setDimColour(const CKLN89GPSRadio& gps);

const char* zoneShortName(int index);
// The "LCL" text goes through one program-wide buffer.
const char* zoneLongName(int index);
int zoneHours(int index);
constexpr int kTimeZoneCount = 20;

// Longitudes in arc-seconds, east positive (-648,000 to 648,000; 0 to 1,296,000 east of
// Greenwich all the way round is also taken).
double localHoursFromLongitude(double longitude);
double localHoursFromLongitudeWrapped(double longitude);

// The first of the two identifiers longer than 2 characters, else the empty text.
const char* recordIdentifier(const char* primary, const char* alternative);
// The same on the airport's ICAO (primary) and facility identifiers, as the airport
// database's identifier index keys them.
const char* airportIdentifier(const CAirport& airport);

// The same on a flight-plan airport's ICAO and facility identifiers.
StringSB planAirportIdentifier(const CFPAirportWaypoint& waypoint);

// The CAL pages' calculator: distance from p to q in feet, divided by a, times b; the air-data
// functions with temperatures entered in degrees Celsius.
double distanceRatio(double a, double b, const SPosition& p, const SPosition& q);
double computeFromAltitude(double offset, double pressureInHg);
double computeFromTemperature(double pressureAltitude, double celsius);
double computeFromTemperatures(double value, double temperature, double altitude, double celsius);

// Writes at most size - 1 characters and terminates.
void abbreviatePlaceName(const char* name, char* out, std::size_t size);
