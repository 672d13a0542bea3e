/*
 * Checks the angle, date and time records as plain values, and then the fields built on them. The
 * field tests bind a field to a receiver and read either the texts of its sub-fields or, with an
 * identity font, the characters found in a mapped frame. The date test replaces the simulation
 * date before binding, because the field reads it at that moment.
 */
#include "ui/gps/gpsposfields.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/qeltime.h"
#include "ui/gps/kln89gps.h"
#include "core/sim/testing/situation_testing.h"
#include "ui/gps/testing/gps_screen.h"

namespace {
std::string latitudeText(double arcSeconds) {
    char out[32];
    SGPSAngle(SGPSAngle::kLatitude, arcSeconds).formatLatitude(out, sizeof out);
    return out;
}
std::string longitudeText(double arcSeconds) {
    char out[32];
    SGPSAngle(SGPSAngle::kLongitude, arcSeconds).formatLongitude(out, sizeof out);
    return out;
}
// What a latitude or longitude field reads across its eleven cells.
std::string fieldText(CGPSLatLonField& field) {
    // Drawing comes first because it is draw that writes the hemisphere letter into its sub-field.
    field.draw();
    std::string cells(11, ' ');
    auto put = [&cells](const CGPSPageField& part) {
        // Copies no more than the part's length, so the result shows what fits its cells, starting
        // at the part's own column.
        for (int j = 0; j < part.length && part.text()[j]; ++j) cells[part.column + j] = part.text()[j];
    };
    put(field.hemisphere);
    put(field.degrees);
    put(field.minutes);
    put(field.hundredths);
    // These three glyphs are painted by draw and belong to no sub-field's text, so the helper
    // fills them in. The drawing test below checks them on the screen.
    cells[4] = '^';
    cells[7] = '.';
    cells[10] = '\'';
    return cells;
}
}  // namespace

TEST(GPSAngle, SplitsArcSecondsIntoHemisphereDegreesMinutesAndHundredths) {
    struct Case {
        double arcSeconds;
        const char* latitude;
        const char* longitude;
    };
    // Latitude and longitude get the same input to show that only longitude wraps. 648450 is
    // 180.125 degrees: N180^07.50' as a latitude, but 360 - 180.125 = 179.875, or W179^52.50', as
    // a longitude. A full turn stays 360 north and becomes 0 east.
    const Case cases[] = {
        {-120600.0, "S 33^30.00'", "W 33^30.00'"},
        {869400.0, "N241^30.00'", "W118^30.00'"},
        {37.5083 * 3600.0, "N 37^30.49'", "E 37^30.49'"},  // 30.498 minutes: truncated
        {648000.0, "N180^00.00'", "E180^00.00'"},          // exactly 180 is east
        {648000.0 + 450.0, "N180^07.50'", "W179^52.50'"},
        {0.0, "N  0^00.00'", "E  0^00.00'"},
        {1296000.0, "N360^00.00'", "E  0^00.00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arcSeconds);
        EXPECT_EQ(latitudeText(c.arcSeconds), c.latitude);
        EXPECT_EQ(longitudeText(c.arcSeconds), c.longitude);
    }
    SGPSAngle angle(SGPSAngle::kLatitude, -120600.0);
    angle.clear();
    EXPECT_EQ(angle.hemisphere + angle.degrees + angle.minutes + angle.hundredths, 0);
}

TEST(GPSAngle, OutsideInputStaysWithinTheText) {
    // Huge values are limited or reduced to one turn and NaN reads as 0, so the full eleven
    // characters are never exceeded.
    const double values[] = {1e300, -1e300, std::nan(""), 1e12};
    for (double v : values) {
        char out[16];
        SGPSAngle(SGPSAngle::kLatitude, v).formatLatitude(out, sizeof out);
        EXPECT_LE(std::string(out).size(), 11u) << v;
        SGPSAngle(SGPSAngle::kLongitude, v).formatLongitude(out, sizeof out);
        EXPECT_LE(std::string(out).size(), 11u) << v;
    }
}

TEST(GPSLatLonField, ShowsTheValueInItsCellsAndClampsTheDegreesText) {
    CKLN89GPSRadio gps;
    CGPSLatitudeField latitude;
    CGPSLongitudeField longitude;
    latitude.setOwner(&gps);
    longitude.setOwner(&gps);
    int width = 0, height = 0;
    latitude.getSize(width, height);
    EXPECT_EQ(width, 11 * 14);
    EXPECT_EQ(height, 18);
    // Binding already shows zero; no setValue is needed before the first draw.
    EXPECT_EQ(fieldText(latitude), "N  0^00.00'");

    latitude.setValue(-120600.0);
    EXPECT_EQ(fieldText(latitude), "S 33^30.00'");
    longitude.setValue(869400.0);
    EXPECT_EQ(fieldText(longitude), "W118^30.00'");
    longitude.setValue(648000.0);
    EXPECT_EQ(fieldText(longitude), "E179^00.00'") << "the field's degrees stop at 179";
    EXPECT_EQ(longitude.angle.degrees, 180);
    latitude.setValue(100.0 * 3600.0);
    // 100 degrees is cut to the latitude's limit of 89, while minutes and hundredths keep their
    // own values.
    EXPECT_EQ(fieldText(latitude), "N 89^00.00'");

    EXPECT_EQ(longitude.degrees.cursor, CGPSPageField::kCursorSetByProgram);
    EXPECT_EQ(longitude.degrees.value, 0) << "the stored number is not the shown one";
    EXPECT_EQ(longitude.degrees.maximum, 179);
    EXPECT_EQ(latitude.degrees.maximum, 89);
    // The last value was 180 degrees, which counts as east, so the state is back at 0 after the
    // west value before it.
    EXPECT_EQ(longitude.hemisphere.state, 0);

    // The row comes first and the column second, hence x from 4 and y from 3.
    longitude.moveToCell(3, 4);
    longitude.getSize(width, height);
    EXPECT_EQ(longitude.x, 4 * 14);
    EXPECT_EQ(longitude.y, 3 * 18);
    EXPECT_EQ(width, 11 * 14) << "moving keeps the size";
}

TEST(GPSLatLonField, DrawsItsFixedGlyphsBetweenTheSubFieldsWhereThePagePutsIt) {
    // With this font the characters can be read back from the pixels by gpsRowText.
    const ScopedDigitFont font(identityDigitFont());
    ScopedDrawState drawState;
    ScopedSituation world;
    CKLN89GPSRadio gps;
    CGPSContainerField page;
    page.setOwner(&gps);
    page.setMinimumSize(1, 1);
    page.setSize(322, 78);
    CGPSLatitudeField latitude;
    CGPSLongitudeField longitude;
    for (CGPSLatLonField* field : {static_cast<CGPSLatLonField*>(&latitude), static_cast<CGPSLatLonField*>(&longitude)}) {
        field->setOwner(&gps);
        page.addChild(field);
    }
    latitude.moveToCell(2, 1);
    longitude.moveToCell(3, 1);
    latitude.setValue(-120600.0);
    longitude.setValue(869400.0);
    const MappedFrame frame(322, 78, 32);
    page.updateClip();
    page.redraw();
    // The field starts at column 1, so the twelve cells read are one blank and its eleven.
    EXPECT_EQ(gpsRowText(frame, 2, 0, 12), " S 33^30.00'");
    EXPECT_EQ(gpsRowText(frame, 3, 0, 12), " W118^30.00'");
    // Both fields are locals declared after page and are destroyed before it, so they must leave
    // its children first.
    page.removeChild(&latitude);
    page.removeChild(&longitude);
}

TEST(GPSDateField, TakesTheSimulationDateAndTheDayMaximumFollowsTheMonth) {
    ScopedSituation world;
    // The arguments are month, day, year.
    world.world().situationTime.setDate(2, 28, 2002);
    CKLN89GPSRadio gps;
    CGPSDateField date;
    date.setOwner(&gps);
    EXPECT_STREQ(date.day.text(), "28");
    EXPECT_STREQ(date.month.text(), "FEB");
    EXPECT_STREQ(date.year.text(), "2002");
    EXPECT_EQ(date.day.maximum, 28);
    EXPECT_EQ(date.year.length, 4);
    EXPECT_EQ(date.month.column, 3);
    EXPECT_EQ(date.year.column, 7);

    date.month.setState(0);
    // State 0 is January, so the maximum rises from February's 28 to 31.
    EXPECT_EQ(date.day.maximum, 31);
    date.day.setValue(31);
    date.month.setState(3);
    EXPECT_EQ(date.day.maximum, 30);
    EXPECT_EQ(date.day.value, 31) << "clamped only at the day's next change";
    // Writing the same number back is enough to apply the new maximum, here 30 for April.
    date.day.setValue(date.day.value);
    EXPECT_EQ(date.day.value, 30);
    date.day.setValue(0);
    EXPECT_EQ(date.day.value, 1);
}

TEST(GPSTimeRecords, WrapAndFormat) {
    struct Wrap {
        int n, hours, minutes;
    };
    // The same number goes through both functions. -24 must give hour 0 and not 24, and -25 gives
    // hour 23 and minute 35.
    const Wrap wraps[] = {{-5, 19, 55}, {24, 0, 24}, {23, 23, 23}, {-24, 0, 36}, {-25, 23, 35}, {61, 13, 1}};
    for (const Wrap& w : wraps) {
        EXPECT_EQ(wrapHours(w.n), w.hours) << w.n;
        EXPECT_EQ(wrapMinutes(w.n), w.minutes) << w.n;
    }

    CQelTime clock;
    clock.setDate(12, 15, 2002);
    clock.setTime(22, 7, 9, 0);
    const SGPSTime t = timeOfDay(clock);
    char out[32];
    t.formatHourMinute(out, sizeof out, 3);
    // 22 + 3 = 25 wraps to 01, and below 22 - 23 = -1 wraps to 23; minutes and seconds stay as
    // they were.
    EXPECT_STREQ(out, "0107");
    t.formatHourMinuteSecond(out, sizeof out, -23);
    EXPECT_STREQ(out, "2307:09");
    dateOf(clock).formatDate(out, sizeof out);
    EXPECT_STREQ(out, "15 DEC 2002");
    // The other members keep their defaults, day 1 and year 0, which the text pads to 01 and 0000.
    SGPSDate unknown;
    unknown.month = 13;
    unknown.formatDate(out, sizeof out);
    EXPECT_STREQ(out, "01 --- 0000");
}
