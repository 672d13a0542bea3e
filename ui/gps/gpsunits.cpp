/*
 * Turns the receiver's unit settings into label texts and multipliers, and holds the lookups and
 * sums that go with them. A caller multiplies an internal value by the factor and prints the text
 * beside it, so the text and factor of one setting have to change together. The reserve functions
 * build on each other: weight feeds time, and time feeds range. Settings are read from the radio
 * at each call, and the one thing kept between calls is the buffer for the local zone's name.
 */
#include "ui/gps/gpsunits.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "ui/gps/kln89gps.h"
#include "core/sim/airport.h"
#include "core/weather/air.h"
#include "engine/drawsurface.h"

namespace {
// The two numbers are reciprocals and must stay so: weight turns an entry into pounds, factor
// turns pounds back into the shown unit.
struct SFuelUnit {
    const char* text;
    double weight;  // pounds per unit
    double factor;  // units per pound
};
const SFuelUnit kFuelUnits[] = {
    {"GAL", 6.0, 1.0 / 6.0},
    {" LB", 1.0, 1.0},
    {"IMP", 6.0 * 1.201, 1.0 / 1.201 * (1.0 / 6.0)},
    {"  L", 6.0 * 0.26417, 1.0 / 0.26417 * (1.0 / 6.0)},
    {" KG", 2.205, 1.0 / 2.205},
};
const SFuelUnit kNoFuelUnit = {"", 1.0, 1.0};
// The bound 5 is the table's length and has to grow with it.
const SFuelUnit& fuelUnit(int setting) { return setting >= 0 && setting < 5 ? kFuelUnits[setting] : kNoFuelUnit; }

const int kDimRed[10] = {180, 188, 198, 208, 215, 226, 236, 245, 255, 255};
const int kDimGreen[10] = {64, 70, 77, 84, 90, 99, 108, 115, 124, 127};
const int kDimBlue[10] = {0, 0, 0, 0, 0, 16, 27, 35, 44, 52};

struct SZone {
    const char* shortName;
    const char* longName;
    int hours;
};
// Daylight time has its own entry, one hour ahead of the standard one, so no date is consulted:
// EST is -5 and EDT is -4.
const SZone kZones[19] = {
    {"UTC", "Cord Univers/Z", 0}, {"GST", "Greenland Std", -3}, {"GDT", "Greenland Day", -2},
    {"ATS", " Atlantic Std", -4}, {"ATD", " Atlantic Day", -3}, {"EST", " Eastern Std", -5},
    {"EDT", " Eastern Day", -4},  {"CST", " Central Std", -6},  {"CDT", " Central Day", -5},
    {"MST", " Mountain Std", -7}, {"MDT", " Mountain Day", -6}, {"PST", " Pacific Std", -8},
    {"PDT", " Pacific Day", -7},  {"AKS", "  Alaska Std", -9},  {"AKD", "  Alaska Day", -8},
    {"HAS", "  Hawaii Std", -10}, {"HAD", "  Hawaii Day", -9},  {"SST", "  Samoa Std", -11},
    {"SDT", "  Samoa Day", -10},
};
char localZoneText[24];

struct SAbbreviation {
    const char* word;
    const char* written;
};
const SAbbreviation kAbbreviations[] = {
    {"North", "N"},       {"South", "S"},
    {"East", "E"},        {"West", "W"},
    {"Northwest", "NW"},  {"Northeast", "NE"},
    {"Southwest", "SW"},  {"Southeast", "SE"},
    {"Point", "PT"},      {"Port", "PT"},
    {"Fort", "FT"},       {"Saint", "ST"},
    {"General", "GEN"},   {"International", "INTL"},
    {"Regional", "REGL"}, {"Worth", "WRTH"},
};

// Appends within the buffer, always terminated.
void appendBounded(char* out, std::size_t size, std::size_t& used, const char* text, std::size_t length) {
    while (length-- && *text && used + 1 < size) out[used++] = *text++;
    // The loop stops with used at size - 1 at the latest, so this write stays in the buffer
    // provided size is at least 1.
    out[used] = 0;
}

// Degrees east of Greenwich, -180 to 180, from arc-seconds given either signed or 0 to 360.
double signedDegrees(double arcSeconds) {
    double degrees = arcSeconds / 3600.0;
    // 972,000 arc-seconds are 270 degrees and become -90; exactly 180 stays 180.
    if (degrees > 180.0) degrees -= 360.0;
    return degrees;
}
}  // namespace

const char* distanceUnitText(const CKLN89GPSRadio& gps) {
    return gps.distanceUnits == 0 ? "nm" : gps.distanceUnits == 1 ? "km" : "";
}
double distanceFactor(const CKLN89GPSRadio& gps) {
    // 6,076 feet come out as 1 nautical mile or 1.8519648 km. Other settings leave the feet
    // unchanged, with an empty text to match.
    return gps.distanceUnits == 0 ? 1.0 / 6076.0 : gps.distanceUnits == 1 ? 0.3048 * 0.001 : 1.0;
}
const char* speedUnitText(const CKLN89GPSRadio& gps) {
    return gps.distanceUnits == 0 ? "kt" : gps.distanceUnits == 1 ? ";<" : "";
}
double speedFactor(const CKLN89GPSRadio& gps) {
    // A knot is taken as 1.689 feet per second. At setting 1, 100 feet per second give 100 *
    // 0.3048 * 0.001 * 3600 = 109.728 km/h.
    return gps.distanceUnits == 0 ? 1.0 / 1.689 : gps.distanceUnits == 1 ? 0.3048 * 0.001 * 3600.0 : 1.0;
}
const char* altitudeUnitText(const CKLN89GPSRadio& gps) {
    return gps.altitudeUnits == 0 ? "ft" : gps.altitudeUnits == 1 ? "m " : "";
}
double altitudeFactor(const CKLN89GPSRadio& gps) {
    return gps.altitudeUnits == 0 ? 1.0 : gps.altitudeUnits == 1 ? 0.3048 : 1.0;
}
const char* baroUnitText(const CKLN89GPSRadio& gps) {
    switch (gps.baroUnits) {
        case 0:
            return "\"";
        case 1:
            return "mB";
        case 2:
            return "hP";
        default:
            return "";
    }
}
const char* fuelUnitText(const CKLN89GPSRadio& gps) { return fuelUnit(gps.fuelUnits).text; }
double fuelFactor(const CKLN89GPSRadio& gps) { return fuelUnit(gps.fuelUnits).factor; }
double fuelUnitWeight(const CKLN89GPSRadio& gps) { return fuelUnit(gps.fuelUnits).weight; }
double reserveWeight(const CKLN89GPSRadio& gps, double reserve) { return reserve * fuelUnitWeight(gps); }
double reserveTime(const CKLN89GPSRadio& gps, double reserve) {
    const double flow = gps.fuelFlowReading();
    // Written as a negated test so that a NaN flow is turned away too, along with zero and
    // negative readings.
    if (!(flow > 0.0)) return 0.0;
    // With 300 pounds on board, a reserve of 10 GAL (60 pounds) and a flow of 0.02 pounds per
    // second, this is 240 / 0.02 = 12,000 seconds. It goes negative once the fuel is below the
    // reserve, and so does the range.
    return (gps.fuelOnBoardReading() - reserveWeight(gps, reserve)) / flow;
}
double reserveRange(const CKLN89GPSRadio& gps, double reserve) { return reserveTime(gps, reserve) * gps.groundSpeed(); }

SGPSColour brightColour() { return {255, 167, 102}; }
SGPSColour dimColour(const CKLN89GPSRadio& gps) {
    // The colour tables have ten entries each, so the level is clamped before it is used as an
    // index.
    const int level = gps.brightnessLevel < 0 ? 0 : gps.brightnessLevel > 9 ? 9 : gps.brightnessLevel;
    return {kDimRed[level], kDimGreen[level], kDimBlue[level]};
}
void setBrightColour() {
    const SGPSColour c = brightColour();
    CDrawSurface::setColor(c.red, c.green, c.blue);
}
void setDimColour(const CKLN89GPSRadio& gps) {
    const SGPSColour c = dimColour(gps);
    CDrawSurface::setColor(c.red, c.green, c.blue);
}

const char* zoneShortName(int index) {
    if (index >= 0 && index < 19) return kZones[index].shortName;
    // Index 19, one past the table, stands for local time.
    return index == 19 ? "LCL" : "";
}
const char* zoneLongName(int index) {
    if (index >= 0 && index < 19) return kZones[index].longName;
    // Reached for index 19 and for indexes out of range alike. The 15 characters fit the buffer,
    // which the next such call writes again.
    std::snprintf(localZoneText, sizeof localZoneText, "Local=UTC+%02d:%02d", 0, 0);
    return localZoneText;
}
int zoneHours(int index) { return index >= 0 && index < 19 ? kZones[index].hours : 0; }

double localHoursFromLongitude(double longitude) { return signedDegrees(longitude) / 15.0; }
double localHoursFromLongitudeWrapped(double longitude) { return signedDegrees(longitude) / 15.0 + 1.0; }

const char* recordIdentifier(const char* primary, const char* alternative) {
    // The result is one of the two pointers passed in or a literal, so the caller's text must
    // outlive its use.
    if (primary && std::strlen(primary) > 2) return primary;
    if (alternative && std::strlen(alternative) > 2) return alternative;
    return "";
}

const char* airportIdentifier(const CAirport& airport) {
    return recordIdentifier(airport.icaoId.text(), airport.facilityId.text());
}

double distanceRatio(double a, double b, const SPosition& p, const SPosition& q) {
    return CKLN89GPSRadio::distanceBetween(p, q) / a * b;
}
namespace {
double fahrenheit(double celsius) { return celsius * 1.8 + 32.0; }
}  // namespace
double computeFromAltitude(double offset, double pressureInHg) { return pressureAltitudeInHg(offset, pressureInHg); }
double computeFromTemperature(double pressureAltitude, double celsius) {
    // The entry is converted first because the density function takes Fahrenheit: 15 C goes in as
    // 59.
    return densityAltitudeF(fahrenheit(celsius), pressureAltitude);
}
double computeFromTemperatures(double value, double temperature, double altitude, double celsius) {
    return densityCorrected(value, temperature, altitude, fahrenheit(celsius));
}

// Walks the name one space-separated word at a time: "Fort Worth International" becomes "FT WRTH
// INTL". A null name gives an empty text.
void abbreviatePlaceName(const char* name, char* out, std::size_t size) {
    if (!out || size == 0) return;
    out[0] = 0;
    if (!name) return;
    std::size_t used = 0;
    const char* word = name;
    for (;;) {
        const char* end = std::strchr(word, ' ');
        const std::size_t length = end ? static_cast<std::size_t>(end - word) : std::strlen(word);
        const char* written = nullptr;
        // Lengths are compared first so that only whole words match, in either case: "PORT"
        // becomes "PT", while "Northwestern" is left alone.
        for (const SAbbreviation& a : kAbbreviations)
            if (std::strlen(a.word) == length && strncasecmp(a.word, word, length) == 0) written = a.written;
        const bool dropped = (length == 7 && std::strncmp(word, "City Of", 7) == 0) ||
                             (length == 7 && std::strncmp(word, "Greater", 7) == 0) ||
                             (length == 3 && std::strncmp(word, "The", 3) == 0);
        if (written)
            appendBounded(out, size, used, written, std::strlen(written));
        else if (!dropped)
            appendBounded(out, size, used, word, length);
        if (!end) break;
        // The space is written even after a dropped word, so "Greater north PORT" becomes " N PT"
        // with a leading blank.
        appendBounded(out, size, used, " ", 1);
        word = end + 1;
    }
}
