/*
 * Converts gauge values between unit codes by way of one base unit per kind: feet, litres, metres
 * per second and psi, with temperatures passing through Fahrenheit. The code indexes a factor
 * table, which also gives its kind, and the preferred unit is picked by that kind from the global
 * settings. Callers normally ask preferredUnitCode for the target and hand it to convertUnits, as
 * convertToPreferredUnits does in one step. Separately, a small scanner walks printf formats and
 * rejects any conversion outside the permitted set, so that a format can be checked before it is
 * used.
 */
#include "cockpit/framework/gaugeunits.h"

#include <cstring>

#include "core/math/units.h"
#include "support/gtfo.h"

// These settings hold unit codes, not flags. Each must stay within its own kind, or
// convertToPreferredUnits would run into the fatal mismatch in convertUnits.
int unitsFeet = 1;
int unitsVolume = 5;
int unitsTemp = 7;
int unitsPressure = 19;
int unitsSpeed = 13;
int unitsInch = 3;

namespace {

// kKindNone and kKindPlain differ in convertUnits: two different codes of no kind give 0, while
// plain values come back unchanged.
enum EUnitKind { kKindNone, kKindDistance, kKindVolume, kKindTemperature, kKindSpeed, kKindPressure, kKindPlain };

// Multiplications into and out of the kind's base unit, applied in order; a zero factor ends
// the list. Temperatures are affine and handled apart.
struct SUnitFactors {
    EUnitKind kind;
    double toBase[3];
    double fromBase[3];
};

constexpr double kFeetPerMetre = 3.280839895013123;

// The row number is the unit code, so rows must keep their places, unused codes included. The size
// has to match the upper bound in unitKind.
const SUnitFactors kUnitFactors[27] = {
    {kKindNone, {}, {}},                                                  // 0
    {kKindDistance, {1.0}, {1.0}},                                        // 1 feet
    {kKindDistance, {kFeetPerMetre}, {0.3048}},                           // 2 metres
    {kKindDistance, {1.0 / 12.0}, {12.0}},                                // 3 inches
    {kKindDistance, {kFeetPerMetre, 0.01}, {0.3048, 100.0}},              // 4 centimetres
    {kKindVolume, {3.785411784}, {0.26417205}},                           // 5 gallons
    {kKindVolume, {1.0}, {1.0}},                                          // 6 litres
    {kKindTemperature, {}, {}},                                           // 7 Fahrenheit
    {kKindTemperature, {}, {}},                                           // 8 Celsius
    {kKindNone, {}, {}},                                                  // 9
    {kKindDistance, {6076.0}, {1.0 / 6076.0}},                            // 10 nautical miles
    {kKindDistance, {6076.0 / 5280.0, 6076.0}, {5280.0 / 6076.0, 1.0 / 6076.0}},  // 11 miles
    {kKindSpeed, {0.44704}, {2.2369362920544025}},                        // 12 miles per hour
    {kKindSpeed, {0.51444444444}, {1.943844492457398}},                   // 13 knots
    {kKindSpeed, {1.0}, {1.0}},                                           // 14 metres per second
    {kKindSpeed, {1.0 / 3.6}, {3.6}},                                     // 15 km/h
    {kKindSpeed, {0.3048}, {kFeetPerMetre}},                              // 16 feet per second
    {kKindSpeed, {0.3048, 60.0}, {}},                                     // 17 feet per minute
    {kKindNone, {}, {}},                                                  // 18
    {kKindPressure, {1.0 / 144.0, 1.0 / 0.01414}, {2.03616}},             // 19 inches of mercury
    {kKindPressure, {1.0 / 144.0, 1.0 / 0.01414, 0.029515938606847696}, {2.03616, 33.88}},  // 20 millibar
    {kKindPressure, {1.0 / 144.0, 1.0 / 0.01414, 0.029515938606847696}, {2.03616, 33.88}},  // 21 hectopascal
    {kKindPressure, {1.0}, {1.0}},                                        // 22 psi
    {kKindNone, {}, {}},                                                  // 23
    {kKindNone, {}, {}},                                                  // 24
    {kKindPlain, {}, {}},                                                 // 25 angular degrees
    {kKindPlain, {}, {}},                                                 // 26 percent
};

// Negative codes and codes above 26 count as having no kind, which keeps the table index in range.
EUnitKind unitKind(std::int32_t code) { return code >= 0 && code <= 26 ? kUnitFactors[code].kind : kKindNone; }

// Entries left out of a row are zero, so an empty list returns the value unchanged.
double applyFactors(double value, const double (&factors)[3]) {
    for (double f : factors) {
        if (f == 0.0) break;
        value *= f;
    }
    return value;
}

}  // namespace

double convertUnits(double value, std::int32_t from, std::int32_t to) {
    // Comes before the kind checks, so a code of no kind converted to itself keeps its value.
    if (from == to || from == 0 || to == 0) return value;
    const EUnitKind kind = unitKind(from);
    if (kind != unitKind(to)) {
        GTFO("Can't convert units that aren't the same type of unit");
        return value;
    }
    if (kind == kKindNone) return 0.0;
    if (kind == kKindPlain || to == 17) return value;
    if (kind == kKindTemperature) {
        // Everything passes through Fahrenheit: 100 Celsius becomes 212, and 50 Fahrenheit to
        // Celsius is 18 * 0.5556, or 10.
        const double fahrenheit = from == 8 ? value * 1.8 + 32.0 : value;
        return to == 8 ? (fahrenheit - 32.0) * 0.5555555555555556 : fahrenheit;
    }
    // 100 knots to miles per hour: 100 * 0.51444 is 51.444 metres per second, times 2.23694 is
    // about 115.08.
    return applyFactors(applyFactors(value, kUnitFactors[from].toBase), kUnitFactors[to].fromBase);
}

std::int32_t preferredUnitCode(std::int32_t code) {
    switch (unitKind(code)) {
        case kKindDistance:
            return unitsFeet;
        case kKindVolume:
            return unitsVolume;
        case kKindTemperature:
            return unitsTemp;
        case kKindSpeed:
            return unitsSpeed;
        case kKindPressure:
            return unitsPressure;
        default:
            return code;
    }
}

// The fraction is dropped after the conversion: 1 metre is 3.28 feet and gives 3, and -1 gives -3.
std::int32_t convertUnitsInt(std::int32_t value, std::int32_t from, std::int32_t to) {
    return truncToInt32(convertUnits(static_cast<double>(value), from, to));
}

double convertToPreferredUnits(double value, std::int32_t code) {
    return convertUnits(value, code, preferredUnitCode(code));
}

std::int32_t preferredSmallLengthCode() { return unitsInch; }

// Walks each conversion in printf order: flags, width, precision, optional 'l', then the type
// letter. A '*' is not skipped, so it reaches the letter test and is refused unless `conversions`
// lists it; it would make printf read an extra argument.
int countFormatConversions(const char* format, const char* conversions, bool allowLong) {
    if (!format) return -1;
    int count = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            ++p;
            // The fourth digit fails. Leading zeros were already taken as flags and do not count.
            if (++digits > 3) return -1;
        }
        if (*p == '.') {
            ++p;
            digits = 0;
            while (*p >= '0' && *p <= '9') {
                ++p;
                if (++digits > 3) return -1;
            }
        }
        // Takes one 'l' only; the second in "%llf" fails the letter test below.
        if (allowLong && *p == 'l') ++p;
        // The test for 0 is needed because strchr also finds the terminator. Without it a format
        // ending in '%' would pass, and the loop would step beyond its end.
        if (*p == 0 || !std::strchr(conversions, *p)) return -1;
        ++count;
    }
    return count;
}

// Text without a conversion is accepted, since printf ignores a spare argument. A null format
// counts as -1 and is refused.
bool isSafeValueFormat(const char* format) {
    const int count = countFormatConversions(format, "fFeEgGaA", true);
    return count >= 0 && count <= 1;
}
