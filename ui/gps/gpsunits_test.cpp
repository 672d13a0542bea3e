/*
 * Checks the unit tables, colours, zones, identifiers, abbreviations and calculator against worked
 * values. The cases set the public settings on a plain radio object and call the free functions,
 * without building any page. Out-of-range settings are tried beside the valid ones, since the
 * fallbacks are part of the behaviour pages rely on.
 */
#include "ui/gps/gpsunits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/gps/kln89gps.h"
#include "core/sim/airport.h"

TEST(GPSUnits, FuelReservesWeighInPoundsByTheFuelUnit) {
    struct Case {
        int units;
        const char* text;
        double pounds;  // of a reserve of 10
    };
    // Each weight is ten times the unit's: 10 * 6 * 1.201 = 72.06 for IMP and 10 * 6 * 0.26417 =
    // 15.8502 for litres. Setting 9 lies outside the table and falls back to an empty text and a
    // weight of 1.
    const Case cases[] = {{0, "GAL", 60.0},    {1, " LB", 10.0},  {2, "IMP", 72.06},
                          {3, "  L", 15.8502}, {4, " KG", 22.05}, {9, "", 10.0}};
    CKLN89GPSRadio gps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        gps.fuelUnits = c.units;
        EXPECT_STREQ(fuelUnitText(gps), c.text);
        EXPECT_NEAR(reserveWeight(gps, 10.0), c.pounds, 1e-9);
        // Holds for the fallback as well, where both numbers are 1.
        EXPECT_NEAR(fuelFactor(gps) * fuelUnitWeight(gps), 1.0, 1e-12) << "the factor undoes the weight";
    }
}

TEST(GPSUnits, DistanceSpeedAndAltitudeFollowTheirSettings) {
    CKLN89GPSRadio gps;
    // Relies on a new radio starting with distanceUnits at 0.
    EXPECT_STREQ(distanceUnitText(gps), "nm");
    EXPECT_NEAR(6076.0 * distanceFactor(gps), 1.0, 1e-12);
    EXPECT_NEAR(1.689 * speedFactor(gps), 1.0, 1e-12);
    gps.distanceUnits = 1;
    gps.altitudeUnits = 1;
    EXPECT_STREQ(distanceUnitText(gps), "km");
    EXPECT_STREQ(speedUnitText(gps), ";<");
    EXPECT_STREQ(altitudeUnitText(gps), "m ");
    EXPECT_NEAR(6076.0 * distanceFactor(gps), 1.8519648, 1e-9);
    EXPECT_NEAR(100.0 * speedFactor(gps), 109.728, 1e-9);
    EXPECT_NEAR(1000.0 * altitudeFactor(gps), 304.8, 1e-9);
    // 2 is the first value past both settings' known choices, so the texts go empty and the
    // factors become 1.
    gps.distanceUnits = gps.altitudeUnits = 2;
    EXPECT_STREQ(distanceUnitText(gps), "");
    EXPECT_EQ(speedFactor(gps), 1.0);
    // The last entry belongs to setting 3, which takes the switch's default branch.
    const char* baro[] = {"\"", "mB", "hP", ""};
    for (int b = 0; b < 4; ++b) {
        gps.baroUnits = b;
        EXPECT_STREQ(baroUnitText(gps), baro[b]);
    }
}

TEST(GPSUnits, DimmedColourFollowsTheBrightnessLevel) {
    CKLN89GPSRadio gps;
    gps.brightnessLevel = 0;
    EXPECT_EQ(dimColour(gps).red, 180);
    gps.brightnessLevel = 5;
    EXPECT_EQ(dimColour(gps).green, 99);
    EXPECT_EQ(dimColour(gps).blue, 16);
    gps.brightnessLevel = 40;
    EXPECT_EQ(dimColour(gps).blue, 52) << "held to level 9";
    EXPECT_EQ(brightColour().green, 167);
}

TEST(GPSUnits, TimeZonesAndTheLocalZone) {
    EXPECT_STREQ(zoneShortName(0), "UTC");
    EXPECT_STREQ(zoneLongName(13), "  Alaska Std");
    EXPECT_EQ(zoneHours(15), -10);
    EXPECT_STREQ(zoneShortName(19), "LCL");
    // 19 is the local zone itself; the others are out of range and share its long name and zero
    // hours. Their short names differ, as the check after the loop shows for 20.
    for (int index : {19, 20, 400, -1}) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(zoneLongName(index), "Local=UTC+00:00");
        EXPECT_EQ(zoneHours(index), 0);
    }
    EXPECT_STREQ(zoneShortName(20), "");
}

// East of Greenwich the hours are ahead of UTC, not nearly a day behind.
TEST(GPSUnits, LocalHoursComeFromTheSignedLongitude) {
    struct Case {
        double arcSeconds;
        double hours;
    };
    // The second and third cases are the same meridian written both ways, 270 and -90 degrees, and
    // must agree on -90 / 15 = -6 hours.
    const Case cases[] = {
        {10.0 * 3600, 10.0 / 15}, {(360.0 - 90.0) * 3600, -6.0}, {-90.0 * 3600, -6.0}, {150.0 * 3600, 10.0}, {0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arcSeconds);
        EXPECT_NEAR(localHoursFromLongitude(c.arcSeconds), c.hours, 1e-9);
    }
    // These are the same longitudes as above, with results one hour higher: -6 becomes -5 and 10
    // becomes 11.
    EXPECT_NEAR(localHoursFromLongitudeWrapped((360.0 - 90.0) * 3600), -5.0, 1e-9);
    EXPECT_NEAR(localHoursFromLongitudeWrapped(150.0 * 3600), 11.0, 1e-9);
}

TEST(GPSUnits, IdentifiersLongerThanTwoCharactersWin) {
    EXPECT_STREQ(recordIdentifier("KDFW", "DFW"), "KDFW");
    EXPECT_STREQ(recordIdentifier("DF", "DFW"), "DFW");
    // Two characters are still too short, so neither text qualifies.
    EXPECT_STREQ(recordIdentifier("D", "DF"), "");
    EXPECT_STREQ(recordIdentifier(nullptr, nullptr), "");
    // An airport goes by its ICAO identifier, as the database's identifier index keys it, and
    // by its facility identifier only without one.
    struct Case {
        const char* facility;
        const char* icao;
        const char* shown;
    };
    CAirport* airport = new CAirport;
    // The third case has an ICAO text of only two characters, which counts as absent, and the last
    // has nothing long enough on either side.
    for (const Case& c : {Case{"7X", "XZVA", "XZVA"}, Case{"ZKR", "XZKR", "XZKR"}, Case{"ZVA", "XZ", "ZVA"},
                          Case{"ZVA", "", "ZVA"}, Case{"7X", "", ""}}) {
        airport->facilityId = c.facility;
        airport->icaoId = c.icao;
        EXPECT_STREQ(airportIdentifier(*airport), c.shown) << c.facility << " " << c.icao;
    }
    // The airport is given up through release(), not delete.
    airport->release();
}

TEST(GPSUnits, PlaceNamesAbbreviateWordByWord) {
    struct Case {
        const char* name;
        const char* written;
    };
    const Case cases[] = {
        {"Fort Worth International", "FT WRTH INTL"},
        {"The City Of London", " City Of London"},
        {"Greater north PORT", " N PT"},
        {"Saint Louis Regional", "ST Louis REGL"},
        {"Northwestern", "Northwestern"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        abbreviatePlaceName(c.name, out, sizeof out);
        EXPECT_STREQ(out, c.written) << c.name;
    }
    char small[6];
    // The buffer starts without a zero byte, so the comparison below depends on the function
    // terminating the text itself.
    std::memset(small, 'x', sizeof small);
    // Six bytes hold five characters and the terminator. The words after the cut add nothing.
    abbreviatePlaceName("Dallas Love Field", small, sizeof small);
    EXPECT_STREQ(small, "Dalla") << "cut to the buffer";
}

TEST(GPSUnits, WithoutAFuelFlowTheReserveLastsNoTime) {
    CKLN89GPSRadio gps;
    // A new radio reads no fuel flow, so the division is skipped, and the range is that zero time
    // multiplied by the ground speed.
    EXPECT_EQ(reserveTime(gps, 10.0), 0.0);
    EXPECT_EQ(reserveRange(gps, 10.0), 0.0);
}

TEST(GPSUnits, TheCalculatorWorksOnTheStandardDayInCelsius) {
    const SPosition p = makePosition(47.0 * 3600.0, 8.0 * 3600.0, 0.0);
    SPosition q;
    // q lies 6,076 feet from p, so the ratio below is 6076 / 6076 * 2 = 2.
    q.setFromCourseDistance(p, 6076.0, 0.0);
    EXPECT_NEAR(distanceRatio(6076.0, 2.0, p, q), 2.0, 1e-6) << "one nautical mile in miles, times two";
    EXPECT_NEAR(computeFromAltitude(0.0, 29.92), 0.0, 20.0) << "the standard pressure is sea level";
    EXPECT_NEAR(computeFromAltitude(500.0, 29.92), 500.0, 20.0);
    EXPECT_NEAR(computeFromTemperature(0.0, 15.0), 0.0, 50.0) << "15 C at sea level is the standard day";
    EXPECT_GT(computeFromTemperature(0.0, 35.0), 2000.0) << "hot air is thin";
    EXPECT_DOUBLE_EQ(computeFromTemperatures(120.0, 518.67, 5000.0, 10.0), 120.0) << "the standard-day state";
}
