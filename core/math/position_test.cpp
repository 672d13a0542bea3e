/*
 * Checks positions held as latitude and longitude in arc-seconds plus an altitude: how they are
 * stored and compared, great-circle distances and courses, flat local offsets, and the text form.
 * Courses are radians clockwise from north and distances are feet, except that courseAndDistance
 * reports its distance in radians. A minute of arc counts as 6076 feet, and many expected values
 * come straight from that number. Many cases sit on the seam between 1296000 and 0, at the poles
 * or exactly on a limit, where wrapping and branch choices show.
 */
#include "core/math/position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/stringsb.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A longitude from 0 to 1296000 is stored as given, both ends included, so a full turn stays
// 1296000 and is not folded to 0. Values outside move by whole turns: 2592001 loses two and
// becomes 1. Beyond 180 turns (233280000) either way, or for NaN, the stored value is 222.
TEST(Longitude, StoreRuleKeepsTheRangeAndFlagsGarbage) {
    struct Case {
        double in, stored;
    } cases[] = {
        {-1, 1295999},        {1296000, 1296000},    {2592001, 1},      {0, 0},
        {-1296000, 0},        {233280001, 222},      {-233280001, 222}, {kNaN, 222},
        {233280000, 1296000}, {-648000.5, 647999.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makePosition(0, c.in, 0).longitude.value, c.stored) << c.in;
        EXPECT_EQ(wrapLongitudeArcsec(c.in), c.stored) << c.in;
    }
    const SPosition p = makePosition(1, -1, 2);
    EXPECT_EQ(p.reserved, 0);
}

TEST(Longitude, DifferencesAndWraps) {
    const SLongitude a(100), b(1295900);
    EXPECT_EQ(a.subtract(b).value, 200);  // eastward, never negative
    EXPECT_EQ(b.add(a).value, 1296000);
    // wrapLongitude gives the signed short way round: 1295980 lies 20 arc-seconds west of the
    // seam, hence -20. Exactly half a turn keeps its positive sign.
    EXPECT_EQ(wrapLongitude(1295980), -20);
    EXPECT_EQ(wrapLongitude(-1295980), 20);
    EXPECT_EQ(wrapLongitude(648000), 648000);
    EXPECT_EQ(wrapLongitudeArcsecPositive(-10), 1295990);
    // Unlike the store rule, this wrap has no cut-off at 180 turns: 1e12 is reduced to its
    // remainder and not replaced by 222.
    EXPECT_EQ(wrapLongitudeArcsecPositive(1e12), std::fmod(1e12, 1296000.0));
    // Values that are not finite must still end.
    EXPECT_TRUE(std::isnan(wrapLongitude(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(wrapLongitudeArcsecPositive(kNaN)));
}

TEST(Position, CopyKeepsTheTargetsReservedWord) {
    SPosition target = makePosition(1, 2, 3);
    target.reserved = 77;
    copyPosition(target, makePosition(4, 5, 6));
    EXPECT_EQ(target.latitude, 4);
    EXPECT_EQ(target.longitude.value, 5);
    EXPECT_EQ(target.altitude, 6);
    EXPECT_EQ(target.reserved, 77);
}

TEST(Position, TileCornersAndComparisons) {
    SPosition p;
    // The first argument counts columns of 1.40625 degrees eastward, the second rows of 0.703125
    // degrees down from 90 north. Row 128 is 90 degrees down, the equator; column 255 is 358.59375
    // degrees, or 1290937.5 arc-seconds.
    p.setFromTile(255, 128);
    EXPECT_EQ(p.latitude, (90 - 128 * 0.703125) * 3600);
    EXPECT_EQ(p.longitude.value, 255 * 3600 * 1.40625);
    EXPECT_FALSE(SPosition().isSet());
    EXPECT_TRUE(makePosition(0, 1, 0).isSet());
    // Altitude does not make a position set, so a real place at exactly 0, 0 reads the same as an
    // empty record.
    EXPECT_FALSE(makePosition(0, 0, 1000).isSet());
    EXPECT_TRUE(makePosition(1, 2, 3).equals(makePosition(1, 2, 3)));
    EXPECT_TRUE(makePosition(1, 2, 3).differs(makePosition(1, 2, 4)));
}

TEST(Geodesy, GreatCircleDistance) {
    const SPosition a = makePosition(162000, 300000, 0);
    EXPECT_EQ(greatCircleDistance(a, a), 0.0);
    EXPECT_EQ(greatCircleDistance(a, makePosition(162000, 300000, 5000)), 0.0);
    EXPECT_NEAR(greatCircleDistance(makePosition(0, 0, 0), makePosition(60, 0, 0)), 6076.0, 1e-6);
    // Across the seam: the short way, 20 arc-seconds.
    const double seam = greatCircleDistance(makePosition(0, 1295990, 0), makePosition(0, 10, 0));
    EXPECT_NEAR(seam, 20 * 6076.0 / 60, 1e-6);
    EXPECT_NEAR(seam, 2025.3, 0.05);
}

// The quick answer must be the full test's everywhere, the limit's own edge included.
TEST(Geodesy, WithinADistanceAnswersAsTheDistanceDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The expected answer uses a strict less-than, so a distance equal to the limit is outside,
    // and a limit of 0 fails even for a point and itself. 5280 feet is 5280 * 60 / 6076 = 52.14
    // arc-seconds, the offset of the two cases on the limit.
    struct Case {
        SPosition a, b;
        double feet;
    } cases[] = {
        {makePosition(162000, 300000, 0), makePosition(162000, 300000, 900), 5280},      // one above the other
        {makePosition(162000, 300000, 0), makePosition(162000, 300000, 0), 0},           // no distance, no limit
        {makePosition(162000, 300000, 0), makePosition(162010, 300010, 0), 5280},        // well inside
        {makePosition(0, 1295995, 0), makePosition(0, 5, 0), 5280},                     // over the seam, 1,013 ft
        {makePosition(0, 0, 0), makePosition(5280.0 * 60 / 6076, 0, 0), 5280},          // on the limit north
        {makePosition(0, 0, 0), makePosition(0, 5280.0 * 60 / 6076, 0), 5280},          // on the limit east
        {makePosition(0, 0, 0), makePosition(30, 30, 0), 5280},                         // sum just over, distance under
        {makePosition(300000, 0, 0), makePosition(300000, 200, 0), 5280},               // far north, east shrinks
        {makePosition(323990, 0, 0), makePosition(323990, 648000, 0), 5280},            // over the pole
        {makePosition(0, 0, 0), makePosition(100000, 0, 0), 1e12},                      // a huge limit
        {makePosition(nan, 0, 0), makePosition(0, 0, 0), 5280},
        {makePosition(0, 0, 0), makePosition(0, 10, 0), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWithinGreatCircleDistance(c.a, c.b, c.feet), greatCircleDistance(c.a, c.b) < c.feet)
            << c.a.latitude << " " << c.a.longitude.value << " to " << c.b.latitude << " " << c.b.longitude.value;
    // A sweep of offsets about the limit, in every direction and at several latitudes.
    for (const double latitude : {0.0, 150000.0, 300000.0, -320000.0})
        for (int k = 0; k < 720; ++k) {
            // The offset runs from 40 to 64 arc-seconds, on both sides of the 52.14 that make up
            // the limit, while 720 half-degree steps go once round the circle.
            const double angle = k * M_PI / 360.0, r = 40.0 + (k % 13) * 2.0;  // arc-seconds
            const SPosition a = makePosition(latitude, 500000, 0);
            const SPosition b = makePosition(latitude + r * std::sin(angle), 500000 + r * std::cos(angle), 0);
            EXPECT_EQ(isWithinGreatCircleDistance(a, b, 5280), greatCircleDistance(a, b) < 5280) << latitude << " " << k;
        }
}

TEST(Geodesy, CoursesInTheQuarterTurns) {
    const SPosition origin = makePosition(0, 0, 0);
    EXPECT_NEAR(origin.courseTo(makePosition(0, 3600, 0)), M_PI / 2, 1e-9);
    EXPECT_EQ(origin.courseTo(makePosition(3600, 0, 0)), TWO_PI);  // north is 2 pi, not 0
    EXPECT_NEAR(origin.courseTo(makePosition(-3600, 0, 0)), M_PI, 1e-9);
    EXPECT_NEAR(origin.courseTo(makePosition(0, 1296000 - 3600, 0)), 3 * M_PI / 2, 1e-9);
    // Both outputs start at 5 so that the zeros below can only come from the call.
    double course = 5, distance = 5;
    origin.courseAndDistance(origin, course, distance);
    EXPECT_EQ(course, 0);
    EXPECT_EQ(distance, 0);
    origin.courseAndDistance(makePosition(60, 0, 0), course, distance);
    EXPECT_NEAR(distance, 6076 * RADIANS_PER_FOOT, 1e-15);
}

// From a pole, and toward the opposite point of the globe, the direction is not unique, so this
// asks only for a number above 0 and up to 2 pi.
TEST(Geodesy, PolesAndAntipodesDoNotFail) {
    const SPosition pole = makePosition(324000, 0, 0);
    const double c1 = pole.courseTo(makePosition(0, 100, 0));
    EXPECT_FALSE(std::isnan(c1));
    EXPECT_GT(c1, 0);
    EXPECT_LE(c1, TWO_PI);
    const double c2 = makePosition(0, 0, 0).courseTo(makePosition(0, 648000, 0));
    EXPECT_FALSE(std::isnan(c2));
    EXPECT_GT(c2, 0);
    EXPECT_LE(c2, TWO_PI);
}

TEST(Geodesy, WalkAlongACourse) {
    const SPosition origin = makePosition(162000, 300000, 1234);
    SPosition p;
    p.setFromCourseDistance(origin, 0, 1.0);
    EXPECT_TRUE(p.equals(origin));
    p.setFromCourseDistance(origin, -5, 1.0);
    EXPECT_TRUE(p.equals(origin));

    const double courses[] = {0.3, 2.0, 4.0, 6.0};
    for (double c : courses) {
        p.setFromCourseDistance(origin, 100000, c);
        // Distance and course are read back with the inverse functions, so an error common to both
        // would pass here; destinationByVectors gives the independent check.
        EXPECT_NEAR(greatCircleDistance(origin, p), 100000, 1e-3) << c;
        EXPECT_NEAR(origin.courseTo(p), c, 1e-7) << c;
        EXPECT_EQ(p.altitude, 1234);
    }
    // West across the prime meridian lands near the top of the longitude range.
    p.setFromCourseDistance(makePosition(0, 10, 0), 20 * 6076.0 / 60, 3 * M_PI / 2);
    EXPECT_NEAR(p.longitude.value, 1295990, 1e-6);
    // A third of the earth uses the arc-tangent branch and still goes the right way.
    p.setFromCourseDistance(makePosition(0, 0, 0), EARTH_CIRCUMFERENCE_FEET / 3, M_PI / 2);
    // A third of 1296000 is 432000, or 120 degrees: past the quarter turn, where an arc sine alone
    // cannot tell the two sides apart.
    EXPECT_NEAR(p.longitude.value, 432000, 1e-3);
    EXPECT_NEAR(p.latitude, 0, 1e-6);
}

// The destination built another way: the origin's unit vector turned by d toward the course
// direction in the plane of its north and east tangents.
SPosition destinationByVectors(const SPosition& origin, double feet, double course) {
    const double lat = origin.latitude * RADIANS_PER_ARCSEC, lon = origin.longitude.value * RADIANS_PER_ARCSEC;
    const double d = feet * RADIANS_PER_FOOT;
    const double p[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    // The three vectors have unit length and stand at right angles, with x through longitude 0 on
    // the equator and z through the north pole. At a pole, north and east still follow from the
    // stored longitude, so no special case is needed.
    const double north[3] = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
    const double east[3] = {-std::sin(lon), std::cos(lon), 0};
    double q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = p[i] * std::cos(d) + (north[i] * std::cos(course) + east[i] * std::sin(course)) * std::sin(d);
    // atan2 answers between -pi and pi, so western longitudes arrive negative; makePosition brings
    // them into the stored range.
    return makePosition(std::asin(q[2]) * ARCSEC_PER_RADIAN, std::atan2(q[1], q[0]) * ARCSEC_PER_RADIAN,
                        origin.altitude);
}

TEST(Geodesy, PathsPastTheTopOfTheirGreatCircleLandOnTheFarSide) {
    constexpr double kFeetPerDegree = 60 * 6076.0;
    // Angles are in degrees. In the polar cases 1000 feet is 1000 / 364560 = 0.002743 degrees:
    // 0.001 reaches the pole and the other 0.001743 goes down the opposite meridian, giving
    // latitude 89.998257 and longitude 10 + 180 = 190.
    struct Case {
        double latitudeDegrees, longitudeDegrees, feet, courseDegrees, wantLatitude, wantLongitude;
    } cases[] = {
        // 80 degrees of arc from 60 N on a course of 10: past the top, on the far side.
        {60, 0, 80 * kFeetPerDegree, 10, 39.44275, 167.20631},
        // Due north over the pole, 0.001 degrees short of it.
        {89.999, 10, 1000, 0, 89.998257, 190},
        {89.999, 10, 1000, 360, 89.998257, 190},
        // Paths whose longitude turns less than a quarter, east and west across the seam.
        {45, 100, 50 * kFeetPerDegree, 60, 46.49856, 174.52399},
        {-30, 20, 40 * kFeetPerDegree, 300, -6.00913, 345.96176},
    };
    for (const Case& c : cases) {
        const SPosition origin = makePosition(c.latitudeDegrees * 3600, c.longitudeDegrees * 3600, 55);
        SPosition p;
        p.setFromCourseDistance(origin, c.feet, c.courseDegrees * RADIANS_PER_DEGREE);
        EXPECT_NEAR(p.latitude / 3600, c.wantLatitude, 1e-4) << c.latitudeDegrees << " " << c.courseDegrees;
        EXPECT_NEAR(p.longitude.value / 3600, c.wantLongitude, 1e-4) << c.latitudeDegrees << " " << c.courseDegrees;
        EXPECT_EQ(p.altitude, 55);
    }
}

TEST(Geodesy, TheDestinationIsRightAtEveryDistanceAndCourse) {
    const double latitudes[] = {-89.5, -60, -20, 0, 35, 70, 89.9};
    // 89 and 91 bracket the quarter circle, where the cosine of the arc changes sign; 179 stops
    // short of the antipode, where all courses end at one place.
    const double arcs[] = {0.001, 1, 30, 89, 91, 120, 179};  // degrees of arc
    for (double lat : latitudes) {
        const SPosition origin = makePosition(lat * 3600, 1295000, 0);
        for (double arc : arcs) {
            for (int step = 0; step < 24; ++step) {
                const double course = step * 15 * RADIANS_PER_DEGREE;
                const double feet = arc * 60 * 6076.0;
                SPosition p;
                p.setFromCourseDistance(origin, feet, course);
                const SPosition want = destinationByVectors(origin, feet, course);
                // The answers are compared by the feet between them, because close to a pole a
                // large longitude difference can be a tiny distance.
                EXPECT_LT(greatCircleDistance(p, want), 0.05) << lat << " " << arc << " " << step * 15;
            }
        }
    }
}

// At a pole the course is exact and the same for each stored longitude and target: pi from the
// north pole, 0 from the south pole. So 0 is a real course there, while due north from the equator
// reads 2 pi.
TEST(Geodesy, TheCourseFromAPoleIsSouthOrNorth) {
    const double longitudes[] = {0, 100, 324000, 648000, 1000000, 1295999};
    const SPosition targets[] = {makePosition(0, 100, 0), makePosition(320000, 700000, 0),
                                 makePosition(-300000, 1200000, 0), makePosition(10, 5, 0)};
    for (double lon : longitudes) {
        const SPosition north = makePosition(324000, lon, 0), south = makePosition(-324000, lon, 0);
        for (const SPosition& target : targets) {
            EXPECT_EQ(north.courseTo(target), M_PI) << lon << " " << target.latitude;
            EXPECT_EQ(south.courseTo(target), 0) << lon << " " << target.latitude;
            EXPECT_EQ(north.polarTo(target).heading, M_PI);
            EXPECT_EQ(south.polarTo(target).heading, 0);
        }
    }
}

TEST(Geodesy, PolarOffsets) {
    const SPosition origin = makePosition(162000, 300000, 1000);
    // Points one above the other give an all-zero polar, so the 4000 feet between them do not show
    // in the radius.
    SPolar straightUp = origin.polarTo(makePosition(162000, 300000, 5000));
    EXPECT_EQ(straightUp.radius, 0);
    EXPECT_EQ(straightUp.pitch, 0);
    EXPECT_EQ(straightUp.heading, 0);

    SPosition target;
    target.setFromPolar(origin, SPolar(20000, -0.1, 1.0));
    EXPECT_NEAR(target.altitude, 1000 + std::sin(0.1) * 20000, 1e-9);  // above: negative pitch
    const SPolar back(origin, target);
    EXPECT_NEAR(back.heading, 1.0, 1e-7);
    EXPECT_LT(back.pitch, 0);
    // setFromPolar walks the full radius over the ground and adds the height on top, so the radius
    // read back is longer: 20000 along and sin(0.1) * 20000 = 1996.67 up make about 20099.4.
    EXPECT_NEAR(back.radius, std::sqrt(20000.0 * 20000 + std::pow(std::sin(0.1) * 20000, 2)), 1e-3);
}

TEST(Geodesy, LocalFlatConversion) {
    const SPosition b = makePosition(162000, 1295995, 100);
    const SPosition a = makePosition(162010, 5, 150);
    // x is east, y up and z north, at 6076 / 60 = 101.2667 feet per arc-second. The longitude
    // difference 5 - 1295995 is taken the short way as 10, and x shrinks by the cosine of the
    // latitude of b, the position subtracted.
    const SVector v = subtractPosition(a, b);
    EXPECT_NEAR(v.x, 10 * 101.26666666666667 * std::cos(45 * M_PI / 180), 1e-6);
    EXPECT_NEAR(v.z, 10 * 101.26666666666667, 1e-6);
    EXPECT_EQ(v.y, 50);
    const SPosition back = addVector(b, v);
    EXPECT_NEAR(back.latitude, a.latitude, 1e-9);
    EXPECT_NEAR(back.longitude.value, a.longitude.value, 1e-6);
    EXPECT_EQ(back.altitude, 150);
    EXPECT_EQ(back.reserved, 0);
    // A westward offset wraps on its own before it is added.
    const SPosition west = addVector(makePosition(0, 5, 0), SVector(-10 * 101.26666666666667, 0, 0));
    EXPECT_NEAR(west.longitude.value, 1295995, 1e-6);
    // Taking the vector back uses the moved position's latitude for the longitude scale.
    const SPosition undone = back.subtractVector(v);
    EXPECT_NEAR(undone.latitude, b.latitude, 1e-9);
    // The scale is taken at latitude 162010 instead of 162000, which shifts the 10 arc-second
    // offset by about 0.0005, hence the wider tolerance.
    EXPECT_NEAR(undone.longitude.value, b.longitude.value, 1e-3);
    EXPECT_NEAR(undone.altitude, 100, 1e-12);
}

TEST(Geodesy, NearAndInsideAcrossTheSeam) {
    const SPosition p = makePosition(0, 1295999, 0);
    // The comparison is strict: a range of 0 excludes even the point itself, and a longitude
    // difference of exactly 3 fails a range of 3.
    EXPECT_FALSE(p.isNear(p, 0));
    EXPECT_TRUE(p.isNear(makePosition(1, 1, 0), 3));
    EXPECT_FALSE(p.isNear(makePosition(1, 2, 0), 3));
    EXPECT_TRUE(p.isNear(makePosition(kNaN, 1, 0), 3));

    // The west edge is numerically above the east edge; the box spans 2000 arc-seconds over the
    // seam, and its southwest corner counts as inside.
    const SPosition sw = makePosition(0, 1295000, 0);
    const SPosition ne = makePosition(100, 1000, 0);
    EXPECT_TRUE(isInsideBox(makePosition(50, 500, 0), sw, ne));
    EXPECT_TRUE(isInsideBox(makePosition(0, 1295000, 0), sw, ne));
    EXPECT_FALSE(isInsideBox(makePosition(50, 2000, 0), sw, ne));
    EXPECT_FALSE(isInsideBox(makePosition(101, 500, 0), sw, ne));
    EXPECT_TRUE(isRectangleInsideBox(makePosition(10, 1295500, 0), makePosition(90, 900, 0), sw, ne));
    EXPECT_FALSE(isRectangleInsideBox(makePosition(10, 1295500, 0), makePosition(90, 1100, 0), sw, ne));
}

TEST(PositionText, LatitudeAndLongitudeAreTruncatedNotRounded) {
    // Seconds are cut, so 163815.5 prints as 15.49 once the figure worked out on the way falls
    // just under .5. Longitudes above half a turn print as west, 359.5 degrees as 0 30' W, while
    // exactly 180 stays east.
    struct Case {
        double latitude, longitude;
        bool shortForm;
        const char* latText;
        const char* lonText;
    } cases[] = {
        {-163815.25, 359.5 * 3600, false, "45 30'15.25\"S", "  0 30'00.00\"W"},
        {-163815.25, 359.5 * 3600, true, " 45 30'15S", "  0 30'00W"},
        {-163815.5, 180 * 3600, false, "45 30'15.49\"S", "180 00'00.00\"E"},
        {3600 * 5.5, 3600 * 122.25, false, " 5 30'00.00\"N", "122 15'00.00\"E"},
    };
    for (const Case& c : cases) {
        const SPosition p = makePosition(c.latitude, c.longitude, 0);
        StringSB text;
        formatLatitude(p, text, c.shortForm);
        EXPECT_STREQ(text.text(), c.latText);
        formatLongitude(p, text, c.shortForm);
        EXPECT_STREQ(text.text(), c.lonText);
    }
}

TEST(PositionText, LatitudesBeyondTheIntRangeAreHeldAtItsEnd) {
    // a latitude from a file may be anything; the text stays defined
    StringSB text;
    formatLatitude(makePosition(1e300, 0, 0), text, false);
    EXPECT_STREQ(text.text(), "2147483647 00'00.00\"N");
    formatLatitude(makePosition(std::nan(""), 0, 0), text, true);
    EXPECT_STREQ(text.text(), "  0 00'00S");  // not north of anything
}

TEST(PositionText, ParseDegreesMinutesSeconds) {
    // The sign hangs on the letter after the seconds: without an N, 45 30'15 gives -163815. With
    // no seconds the result stays positive, 45 * 3600 + 30 * 60 = 163800.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"45 30'15.5N", 163815.5},    {"45-30-15.5S", -163815.5}, {"45 30'15", -163815},
        {"   45 30'15.5N", 163815.5}, {"45 30'", 163800},         {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseLatitude(c.text), c.expected) << c.text;
    EXPECT_EQ(parseLongitude("122 15'30.25E"), 440130.25);
    EXPECT_EQ(parseLongitude("122 15'30.25W"), -440130.25);
    // A text longer than the working copy is cut, not overrun.
    EXPECT_EQ(parseLatitude("45 30'15.5000000000000000000000000000000000N"), -163815.5);
}

TEST(PositionText, ParseTokens) {
    // Here a missing letter means positive, and only a capital S turns the sign.
    EXPECT_EQ(parseArcSeconds("45 30 15.5 S"), -163815.5);
    EXPECT_EQ(parseArcSeconds("45 30"), 163800);
    EXPECT_EQ(parseArcSeconds("45 30 15.5 s"), 163815.5);  // the letter is case-sensitive
    EXPECT_EQ(parseArcSeconds(""), 0);
    SPosition p;
    p.setFromText("10 0 0 S", "1 0 0 W", 500);
    EXPECT_EQ(p.latitude, -36000);
    // 1 0 0 W is -3600 arc-seconds, which storing wraps to 1292400.
    EXPECT_EQ(p.longitude.value, 1296000 - 3600);
    EXPECT_EQ(p.altitude, 500);
}

}  // namespace
