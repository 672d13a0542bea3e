#include "core/radio/groundsteering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/radio/testing/ap_airplane.h"
#include "core/radio/testing/ap_rig.h"
#include "support/tag.h"

namespace {

constexpr double kTaxiDeg = RADIANS_PER_DEGREE;
// At the equator one arc-second of either latitude or longitude is this many feet.
constexpr double kFeetPerArcsec = 6076.0 / 60.0;

struct TaxiRig : ApTestRig<> {
    TaxiRig() {
        steering = add<CAGroundSegmentSteering>();
        // A northbound taxi line along the equator's meridian 0.
        path.setEnds(makePosition(0.0, 0.0, 0.0), makePosition(3600.0, 0.0, 0.0));
    }
    // The aircraft halfway along, `feetRight` east of the line, heading north.
    void placeRight(double feetRight) {
        plane.setPlace(makePosition(1800.0, feetRight / kFeetPerArcsec, 0.0));
        plane.setAngles(0.0, 0.0, 0.0);
        plane.flyLevel(10.0);
    }
    double headingCommand() {
        manager.engageGroundSegment(path);
        manager.update();
        return wrapPi(steering->steering.target);
    }
    CAGroundSegmentSteering* steering;
    CSegment path;
};

TEST(GroundSteering, TheRudderTakesTheHeadingErrorUpToNinetyDegrees) {
    struct Case {
        double target;
        double yawRate;
        double rudder;
    };
    // P 1, D -2; heading 0.
    const Case cases[] = {
        {120.0 * kTaxiDeg, 0.0, 90.0 * kTaxiDeg},
        {-120.0 * kTaxiDeg, 0.0, -90.0 * kTaxiDeg},
        {30.0 * kTaxiDeg, 0.1, 30.0 * kTaxiDeg - 0.2},
        {350.0 * kTaxiDeg, 0.0, -10.0 * kTaxiDeg},  // wrapped the short way
        {200.0 * kTaxiDeg, 0.0, -90.0 * kTaxiDeg},
    };
    for (const Case& c : cases) {
        ApTestRig<> rig;
        auto* steering = rig.add<CAGroundSteering>();
        steering->proportionalGain = 1.0;
        steering->derivativeGain = -2.0;
        rig.plane.setRates(0.0, c.yawRate, 0.0);
        rig.manager.engageGroundSteering(c.target);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.outputs.rudder, c.rudder, 1e-9) << c.target / kTaxiDeg;
    }
}

// Without widths the zones come from the turn radius, at least 25 ft; an aircraft without
// wheels turns within 30 ft, so it tracks within 60 ft and cuts in at 45 degrees within 90.
TEST(GroundSteering, TheTaxiSteeringCutsInByZonesOfTheTurnRadius) {
    struct Case {
        double feetRight;
        double command;  // degrees from the course
    };
    const Case cases[] = {
        {100.0, -90.0}, {-100.0, 90.0}, {75.0, -45.0}, {-75.0, 45.0}, {40.0, -30.0}, {-40.0, 30.0}, {0.0, 0.0},
    };
    for (const Case& c : cases) {
        TaxiRig rig;
        rig.steering->proportionalGain = -1.0;  // 40 ft off: -40 rad, limited to 30 degrees
        rig.placeRight(c.feetRight);
        EXPECT_NEAR(rig.headingCommand(), c.command * kTaxiDeg, 1e-6) << c.feetRight;
    }
}

TEST(GroundSteering, TheTurnRadiusOfTheZonesIsAtLeastTwentyFiveFeet) {
    struct Case {
        double radius;
        double feetRight;
        double command;  // degrees from the course
    };
    const Case cases[] = {
        {20.0, 100.0, -90.0},  // beyond 3 x 25
        {20.0, 70.0, -45.0},   // within 3 x 25, though beyond 3 x 20
        {40.0, 100.0, -45.0},
        {40.0, 70.0, -30.0},   // within 2 x 40: tracking, the correction limited
    };
    for (const Case& c : cases) {
        TaxiRig rig;
        rig.steering->proportionalGain = -1.0;
        rig.placeRight(c.feetRight);
        rig.plane.rollOnWheels(10.0, c.radius);
        ASSERT_NEAR(rig.plane.minimumTurnRadius(), c.radius, 1e-9);
        EXPECT_NEAR(rig.headingCommand(), c.command * kTaxiDeg, 1e-6) << c.radius << " " << c.feetRight;
    }
}

TEST(GroundSteering, WidthsOfTheSegmentCountTheirEdgesAsInside) {
    struct Case {
        double captureOver;    // the capture width over the cross-track distance
        double interceptOver;  // the intercept width over it
        double command;        // degrees from the course
    };
    const Case cases[] = {
        {1.0, 3.0, 0.0},    // on the capture edge: tracks
        {0.5, 1.0, -45.0},  // on the intercept edge: 45 degrees
        {0.3, 0.9, -90.0},
    };
    for (const Case& c : cases) {
        TaxiRig rig;
        rig.placeRight(60.0);
        const double crossTrack = rig.path.crossTrackDistance(rig.plane.position());
        ASSERT_NEAR(crossTrack, 60.0, 0.5);
        rig.path.setWidths(crossTrack * c.captureOver, crossTrack * c.interceptOver);
        EXPECT_NEAR(rig.headingCommand(), c.command * kTaxiDeg, 1e-6) << c.captureOver;
    }
}

TEST(GroundSteering, TheTaxiSteeringCommandsItsInnerSteeringAndKeepsItInTheDescription) {
    TaxiRig rig;
    rig.steering->steering.proportionalGain = 2.0;
    rig.placeRight(100.0);
    rig.manager.engageGroundSegment(rig.path);
    rig.manager.update();
    // Heading 0, command -90 degrees: the rudder is P x -90 degrees.
    EXPECT_NEAR(rig.manager.outputs.rudder, 2.0 * -90.0 * kTaxiDeg, 1e-6);

    const std::string text = writeToText(*rig.steering);
    EXPECT_NE(text.find("-- Ground Steering --"), std::string::npos);
    CAGroundSegmentSteering back;
    readFromText(back, text);
    EXPECT_DOUBLE_EQ(back.steering.proportionalGain, 2.0);
}

}  // namespace
