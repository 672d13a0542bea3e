/*
 * Checks the waypoints in two groups. The plain tests need no database: they build user waypoints
 * or route data, pass them through the text form and compare the result with the original or with
 * a waypoint read from an empty body. The SampleWaypoints tests run inside the program folder and
 * look real keys up, so they depend on the sample records found there.
 */
#include "core/navdb/fpwaypoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/navdb/segment.h"
#include "platform/testing/temp_folder.h"

namespace {

TEST(FPWaypoint, MagneticAndTrueCoursesUseTheVariation) {
    CFPUserWaypoint waypoint;
    // East is positive, so magnetic is true minus 20, and 0 wraps to 340.
    waypoint.magneticVariation = 20.0f;  // east
    EXPECT_DOUBLE_EQ(waypoint.toMagnetic(0.0f), 340.0);
    EXPECT_NEAR(waypoint.toTrue(340.0f), 0.0, 1e-9);
    // A quarter turn is 90 degrees, less 20 is 70. The tolerance is wider here because the course
    // passes through a float.
    waypoint.legCourse = 3.14159265358979323846 / 2;
    EXPECT_NEAR(waypoint.getLegMagneticCourse(), 70.0, 1e-4);
}

TEST(FPWaypoint, RouteDataNamesReadOnlyFromTheirOwnTable) {
    struct Case {
        const char* path;
        const char* term;
        int pathType;
        int terminator;
    };
    // "Radial" is given for both tags and must come out as 0 in one table and 2 in the other. The
    // last case uses lower-case names.
    for (const Case& c :
         {Case{"Radial", "Radial", 0, 2}, Case{"FixTo", "Intercept", 8, 6}, Case{"directto", "fix", 0, 0}}) {
        SCOPED_TRACE(c.path);
        CRouteData route;
        readFromText(route,
                     std::string("<bgno>\n<path>\n") + c.path + "\n<term>\n" + c.term + "\n<cDME>\n1200.5\n<endo>\n");
        EXPECT_EQ(route.pathType, c.pathType);
        EXPECT_EQ(route.terminator, c.terminator);
        // 1200.5 has an exact float value, so plain equality holds.
        EXPECT_EQ(route.courseDistance, 1200.5f);
    }
}

TEST(FPWaypoint, UnsetAltitudeAndSpeedReadAsIfAbsentAndZeroExtensionIsNotWritten) {
    CFPUserWaypoint written;
    written.altitude = -99999.0;
    written.speed = -1.0;
    const std::string text = writeToText(written, "levl");
    EXPECT_EQ(text.find("<extd>"), std::string::npos);
    CFPUserWaypoint back, absent;
    readFromText(back, text, "levl");
    // An empty body leaves the defaults, which is what the written marks must read back as.
    readFromText(absent, "<bgno>\n<endo>\n", "levl");
    EXPECT_EQ(back.altitude, absent.altitude);
    EXPECT_EQ(back.speed, absent.speed);
    EXPECT_EQ(back.altitude, CFPWaypoint::kAltitudeUnset);
    EXPECT_EQ(back.speed, CFPWaypoint::kSpeedUnset);
}

TEST(FPWaypoint, UserWaypointsKeepTheirNamesThroughAFile) {
    CFPUserWaypoint made(makePosition(169000, 29000, 3000));
    // A nonzero extension, so that the tag is written this time.
    made.arrivalExtension.minutes = 5;
    ASSERT_EQ(made.getName().text()[0], 'W');
    const std::string text = writeToText(made, "levl");
    EXPECT_NE(text.find("<extd>"), std::string::npos);
    CFPUserWaypoint back;
    readFromText(back, text, "levl");
    EXPECT_STREQ(back.getName().text(), made.getName().text());
    EXPECT_STREQ(back.type, "usrw");
    EXPECT_EQ(back.arrivalExtension.minutes, 5);
    EXPECT_EQ(back.position.latitude, 169000.0);
}

class SampleWaypoints : public ::testing::Test {
protected:
    // Switches the current folder before each test body runs, because the lookups depend on it.
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
};

TEST_F(SampleWaypoints, AnAirportWaypointReadsItsRecordsAndItsCloneStopsOver) {
    CFPAirportWaypoint xzva("XZVA", "XZVA0624", "24", "", "");
    EXPECT_STREQ(xzva.getName().text(), "ZYLVANE VALLEY");
    EXPECT_STREQ(xzva.getIdentifier().text(), "ZVA");
    // 47 degrees 3 minutes in seconds of arc, 169380.
    EXPECT_NEAR(xzva.position.latitude, 47 * 3600 + 180, 1e-6);
    EXPECT_EQ(xzva.position.altitude, 1480.0);
    EXPECT_EQ(xzva.variationComputed, 0);
    EXPECT_EQ(xzva.departureRunwayRecord[4], 'X');
    // The waypoint takes the segment over, so the test doesn't delete it. The clone must show null
    // below, or both would own one segment.
    xzva.routeData.setLegSegment(new CSegment(xzva.position, makePosition(169000, 29000, 0)));
    std::unique_ptr<CFPWaypoint> copy(xzva.clone());
    auto* airport = static_cast<CFPAirportWaypoint*>(copy.get());
    EXPECT_EQ(airport->stopOver.minutes, 15);
    EXPECT_EQ(airport->routeData.legSegment, nullptr);
    EXPECT_EQ(airport->departureRunwayRecord[4], 'X');
    EXPECT_STREQ(airport->departureRunwayEnd.text(), "24");

    // The name tag of an airport waypoint is dropped: its name is the record's.
    CFPAirportWaypoint read;
    // The text supplies only keys; the records are checked after loadRecords.
    readFromText(read, "<bgno>\n<name>\nELSEWHERE\n<dbky>\nXZVA\n<depr>\nXZVA0624\n<endo>\n", "levl");
    read.loadRecords();
    EXPECT_STREQ(read.getName().text(), "ZYLVANE VALLEY");
    EXPECT_EQ(read.departureRunwayRecord[4], 'X');
}

TEST_F(SampleWaypoints, AFixWithoutAStoredVariationHasItComputed) {
    CFPWaypointWaypoint zyran("ZYRAN");
    EXPECT_STREQ(zyran.getName().text(), "ZYRAN");
    EXPECT_EQ(zyran.variationComputed, 1);
    EXPECT_GT(zyran.position.latitude, 46 * 3600.0);
    CFPNavaidWaypoint zlv("ZLV");
    EXPECT_STREQ(zlv.getIdentifier().text(), "ZLV");
    EXPECT_NEAR(zlv.getFrequency(), 114.85, 1e-6);
    EXPECT_EQ(zlv.variationComputed, 0);
    // An unknown key leaves the waypoint as it was.
    CFPNavaidWaypoint none("NOWHERE");
    // The position is still unset, which is how a caller can tell that the lookup found nothing.
    EXPECT_FALSE(none.position.isSet());
}

}  // namespace
