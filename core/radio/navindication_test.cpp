#include "core/radio/navindication.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/angles.h"

#include "core/radio/testing/gps_testing.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/receiver_testing.h"

namespace {

constexpr double kNm = 6076.0;

class NavIndication : public ReceiverWorld {};

TEST_F(NavIndication, SelectorsNameTheNavigationRadiosAndGpsReceiversByUnit) {
    CNavRadio& nav1 = addRadio<CNavRadio>(1);
    CNavRadio& nav2 = addRadio<CNavRadio>(2);
    CTestGPSRadio& gps1 = addRadio<CTestGPSRadio>(1);
    struct Case {
        std::int32_t selector;
        CRadio* radio;
    };
    for (const Case& c :
         {Case{1, &nav1}, Case{2, &nav2}, Case{-1, &gps1}, Case{-2, nullptr}, Case{0, nullptr}, Case{3, nullptr}})
        EXPECT_EQ(findRadioBySelector(&vehicle, c.selector), c.radio) << c.selector;
    EXPECT_EQ(findRadioBySelector(nullptr, 1), nullptr);
}

// A station ten miles north, moved east by some feet, and the vehicle at the origin: west of
// the course through the station is left of it, a negative deviation. Abeam (82.5 to 97.5
// degrees off the course) neither TO nor FROM shows and the needle lies at full scale.
TEST_F(NavIndication, AVorGivesToFromWithADeadBandAbeamAndTheNeedleTowardTheCourse) {
    struct Case {
        double east, north;
        std::int32_t course;
        std::int32_t state;
        double deviation;
    };
    // 1,000 ft east at ten miles is 0.943 degrees off north.
    for (const Case& c : {Case{0, 10, 0, navstate::kTo, 0.0}, Case{0, 10, 180, navstate::kFrom, 0.0},
                          Case{0, 10, 85, navstate::kNone, 1.0}, Case{0, 10, 90, navstate::kNone, 1.0},
                          Case{0, 10, 95, navstate::kNone, 1.0}, Case{0, 10, 265, navstate::kNone, -1.0},
                          Case{0, 10, 275, navstate::kNone, -1.0}, Case{0, 10, 82, navstate::kTo, 1.0},
                          Case{0, 10, 98, navstate::kFrom, 1.0}, Case{1000, 10, 0, navstate::kTo, -0.0943},
                          Case{1000, 10, 25, navstate::kTo, 1.0}, Case{1000, -10, 0, navstate::kFrom, -0.0943},
                          Case{-1000, -10, 0, navstate::kFrom, 0.0943}}) {
        CNavaid& vor = addNavaid("ZV", 113.0, 1, offsetFrom(receiverOrigin(), c.east, c.north * kNm, 1500));
        SNavIndication out;
        computeNavIndication(vehicle, &vor, nullptr, nullptr, c.course, out);
        EXPECT_EQ(out.toFrom, c.state) << c.east << " " << c.north << " " << c.course;
        EXPECT_NEAR(out.lateralDeviation, c.deviation, 0.002) << c.east << " " << c.north << " " << c.course;
        EXPECT_EQ(out.lateralFlag, c.state == navstate::kNone ? -1 : 0) << c.course;
        EXPECT_EQ(out.glideSlopeHidden, 1);
        EXPECT_NEAR(out.distance, std::hypot(c.east, c.north * kNm), 30.0);
    }
}

// The selected course is read against the station's own variation, whatever the vehicle's.
TEST_F(NavIndication, AVorCourseTurnsByTheStationsVariation) {
    struct Case {
        float stationVariation;
        double vehicleVariation;
        std::int32_t course;
        double deviation;
    };
    for (const Case& c : {Case{-5.0f, 0.0, 5, 0.0}, Case{-5.0f, 5.0, 5, 0.0}, Case{0.0f, 5.0, 5, 0.5},
                          Case{3.0f, -8.0, 0, 0.3}}) {
        CNavaid& vor = addNavaid("ZV", 113.0, 1, offsetFrom(receiverOrigin(), 0, 10 * kNm, 1500));
        vor.magneticVariation = c.stationVariation;
        vehicle.setMagneticVariation(c.vehicleVariation);
        SNavIndication out;
        computeNavIndication(vehicle, &vor, nullptr, nullptr, c.course, out);
        EXPECT_EQ(out.toFrom, navstate::kTo);
        EXPECT_NEAR(out.lateralDeviation, c.deviation, 0.002) << c.stationVariation << " " << c.vehicleVariation;
        // The bearing to the station stays the vehicle's magnetic one.
        EXPECT_NEAR(out.bearing * 180.0 / M_PI, wrap360(-c.vehicleVariation), 0.01);
    }
    vehicle.setMagneticVariation(0.0);
}

TEST_F(NavIndication, WithoutANavaidEverythingStaysReset) {
    SNavIndication out;
    out.toFrom = 1;
    out.lateralDeviation = 0.5;
    computeNavIndication(vehicle, nullptr, nullptr, nullptr, 0, out);
    EXPECT_EQ(out.toFrom, navstate::kNone);
    EXPECT_EQ(out.lateralDeviation, 0.0);
    EXPECT_EQ(out.lateralFlag, 1);
    EXPECT_EQ(out.glideSlopeHidden, 1);
}

// A localizer course of 0: the antenna north of the vehicle (south of it on the back course),
// the glide slope antenna beside it; both at 0 ft. The glide slope shows only on the front
// course with the localizer received, within 10 degrees of its 3-degree path, 1.4 degrees full
// scale: above the path the needle says fly down (negative), below it fly up.
TEST_F(NavIndication, ALocalizerAndGlideSlopeWithinRange) {
    struct Case {
        double east, north, height;
        std::int32_t state;
        double lateral;
        std::int32_t lateralFlag;
        std::int32_t hidden;
        double vertical;
    };
    // At 5 nm: 3 degrees is 1,592 ft, 3.35 degrees 1,778 ft, 2.65 degrees 1,406 ft; 5 degrees
    // off the course is full scale.
    for (const Case& c :
         {Case{0, 5, 1592, navstate::kLocalizer, 0.0, 0, 0, 0.0},
          Case{0, 5, 1778, navstate::kLocalizer, 0.0, 0, 0, -0.25},
          Case{0, 5, 1406, navstate::kLocalizer, 0.0, 0, 0, 0.25},
          Case{-2000, 5, 1592, navstate::kLocalizer, 0.754, 0, 0, 0.0},
          Case{-6000, 5, 1592, navstate::kLocalizer, 1.0, 0, 0, 0.041},
          Case{0, 5, 2700, navstate::kLocalizer, 0.0, 0, 0, -1.0},
          Case{0, 5, 1000, navstate::kLocalizer, 0.0, 0, 0, 0.796},
          Case{0, 5, 300, navstate::kLocalizer, 0.0, 0, 0, 1.0},
          // 14 degrees above the path hides it; 12.3 degrees below does too.
          Case{0, 5, 9400, navstate::kLocalizer, 0.0, 0, 1, 0.0},
          Case{0, 1, -1000, navstate::kLocalizer, 0.0, 0, 1, 0.0},
          // Out of range: the course error still says TO, no deviation.
          Case{0, 23, 1592, navstate::kTo, 0.0, -1, 1, 0.0}, Case{-2000, 30, 1592, navstate::kTo, 0.0, -1, 1, 0.0},
          // 81 degrees off the course: no indication, no glide slope.
          Case{-40000, 1, 1592, navstate::kNone, 0.0, 1, 1, 0.0},
          // The back course shows the localizer the right way round, but no glide slope.
          Case{0, -5, 1592, navstate::kLocalizer, 0.0, 0, 1, 0.0},
          Case{-2000, -5, 1592, navstate::kLocalizer, 0.754, 0, 1, 0.0}}) {
        const SPosition antenna = offsetFrom(receiverOrigin(), c.east, c.north * kNm, 0);
        CILS& localizer = addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna);
        CILS& glideSlope = addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
        localizer.localizerCourse = 0.0;
        moveTo(receiverOrigin(c.height));
        SNavIndication out;
        computeNavIndication(vehicle, &localizer, &localizer, &glideSlope, 240, out);
        EXPECT_EQ(out.toFrom, c.state) << c.east << " " << c.north << " " << c.height;
        EXPECT_NEAR(out.lateralDeviation, c.lateral, 0.01) << c.east << " " << c.north;
        EXPECT_EQ(out.lateralFlag, c.lateralFlag) << c.east << " " << c.north;
        EXPECT_EQ(out.glideSlopeHidden, c.hidden) << c.north << " " << c.height;
        EXPECT_NEAR(out.glideSlopeDeviation, c.vertical, 0.02) << c.east << " " << c.height;
    }
}

TEST_F(NavIndication, AGpsWaypointByCourseOrByDistanceOffTheLeg) {
    // The waypoint ten miles north, the vehicle 1,000 ft west of the leg 0 through it.
    const SPosition waypoint = offsetFrom(receiverOrigin(), 1000, 10 * kNm, 0);
    SNavIndication out;
    computeGpsIndication(vehicle, waypoint, 0.0, 0, 0.0, out);
    EXPECT_EQ(out.toFrom, navstate::kTo);
    EXPECT_NEAR(out.lateralDeviation, -0.0943, 0.002);
    computeGpsIndication(vehicle, waypoint, 0.0, 0, 5000.0, out);
    EXPECT_EQ(out.toFrom, navstate::kTo);
    EXPECT_NEAR(out.lateralDeviation, -0.2, 0.005);
    computeGpsIndication(vehicle, waypoint, 0.0, 180, 500.0, out);
    EXPECT_EQ(out.toFrom, navstate::kFrom);
    EXPECT_NEAR(out.lateralDeviation, -1.0, 1e-9);
}

}  // namespace
