#include "core/radio/headinghold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/math/angles.h"
#include "core/math/polar.h"
#include "core/math/units.h"
#include "core/radio/testing/ap_rig.h"
#include "support/tag.h"

namespace {

constexpr double kDegree = RADIANS_PER_DEGREE;

// A test airplane whose wind the test sets (world axes; with no rotation, body axes too).
// A course due north from the origin, ten miles long, and a place `feet` east of its line.
CSegment northCourse() {
    SPosition nearEnd, farEnd;
    farEnd.latitude = 600.0;
    return CSegment(nearEnd, farEnd);
}
SPosition eastOfTheLine(double feet) {
    SPosition p;
    p.longitude.value = feet / FEET_PER_LONGITUDE_DEGREE * 3600.0;
    return p;
}

class LateralTestPlane : public CApTestAirplane {
public:
    void setWind(const SVector& wind) { windTerm_ = wind; }
};

struct LateralRig : ApTestRig<LateralTestPlane> {
    // Flying at `speed` ft/s on a true track, level.
    void fly(double speed, double trackDegrees) {
        const SVector v(speed * std::sin(trackDegrees * kDegree), 0.0, speed * std::cos(trackDegrees * kDegree));
        plane.setWorldVelocity(v);
        plane.setBodyVelocity(SVector(0.0, 0.0, speed));
        plane.setAngles(0.0, trackDegrees * kDegree, 0.0);
    }
    // Flying north at 200 ft/s `east` feet right of the north course, with capture and
    // intercept widths of 1,000 and 5,000 ft, steering engaged on it.
    CSegment followNorthCourse(double east) {
        fly(200.0, 0.0);
        plane.setPlace(eastOfTheLine(east));
        CSegment course = northCourse();
        course.setWidths(1000.0, 5000.0);
        manager.engageLateralBeam(course);
        return course;
    }
};

TEST(HeadingHold, CommandsABankFromTheTrackErrorWithinTheBankLimit) {
    struct Case {
        double target, track;  // degrees
        int halfBank;
        double gain;
        double bank;  // degrees
    };
    const Case cases[] = {
        {60.0, 0.0, 0, 1.0, 30.0},       // 45 limited to 30
        {60.0, 0.0, 1, 1.0, 15.0},       // half bank
        {-60.0, 0.0, 0, 1.0, -30.0},     //
        {20.0, 0.0, 0, 1.0, 20.0},       //
        {60.0, 0.0, 0, 0.5, 22.5},       // the error is limited to 45 before the gain
        {170.0, -170.0, 0, 1.0, -20.0},  // the short way round
    };
    for (const Case& c : cases) {
        LateralRig rig;
        CAHeadingHold* hold = rig.add<CAHeadingHold>();
        hold->proportionalGain = c.gain;
        rig.fly(200.0, c.track);
        rig.manager.setHalfBank(c.halfBank);
        rig.manager.engageHeadingHold(c.target * kDegree);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.bankCommand(), c.bank * kDegree, 1e-9) << c.target << " " << c.halfBank;
        EXPECT_EQ(hold->isHalfBank(), c.halfBank);
    }
}

TEST(LateralBeam, InterceptsAtFortyFiveOrNinetyDegreesOutsideTheCaptureWidth) {
    struct Case {
        double captureWidth, interceptWidth, crossTrack;
        double offset;  // degrees from the course; NAN = tracking
    };
    const double tracking = NAN;
    const Case cases[] = {
        {1000.0, 5000.0, 3000.0, -45.0},
        {1000.0, 5000.0, -3000.0, 45.0},
        {1000.0, 5000.0, 6000.0, -90.0},
        {1000.0, 5000.0, -6000.0, 90.0},
        {1000.0, 5000.0, 999.0, tracking},
        {1000.0, 5000.0, 1000.0, -45.0},  // the edges belong outside
        {1000.0, 5000.0, -5000.0, 90.0},
        {1000.0, 5000.0, 0.0, tracking},
        // No widths: at 200 ft/s and 30 degrees the turn radius is about 2153 ft.
        {0.0, 0.0, 1076.0, tracking},
        {0.0, 0.0, -1077.5, 45.0},
        {0.0, 0.0, 4306.0, -45.0},
        {0.0, 0.0, 4307.5, -90.0},
    };
    for (const Case& c : cases) {
        LateralRig rig;
        CALateralBeamSteering* beam = rig.add<CALateralBeamSteering>();
        rig.fly(200.0, 0.0);
        beam->segment.copy(northCourse());
        beam->segment.setWidths(c.captureWidth, c.interceptWidth);
        const double heading = beam->interceptHeading(c.crossTrack, 0.25);
        if (std::isnan(c.offset)) {
            EXPECT_EQ(beam->captureState(), 2) << c.crossTrack;
            EXPECT_NEAR(heading, 0.25, 1e-12) << c.crossTrack;
        } else {
            EXPECT_EQ(beam->captureState(), 1) << c.crossTrack;
            EXPECT_NEAR(heading, c.offset * kDegree, 1e-12) << c.crossTrack;
        }
    }
}

// The zones both lateral beam steerings share, on a course of 170 degrees.
TEST(LateralBeam, TheSharedInterceptLimitsTheCorrectionAndWrapsTheHeading) {
    struct Case {
        double crossTrack;
        double correction;  // radians
        bool tracking;
        double heading;  // degrees
    };
    const Case cases[] = {
        {0.0, 2.0, true, -100.0},  // 170 + 90, the correction's limit
        {-99.0, -0.5, true, 170.0 - 0.5 / kDegree},
        {100.0, 0.0, false, 125.0},    // the capture edge is outside: a 45 degree cut
        {-100.0, 0.0, false, -145.0},  // 170 + 45, wrapped
        {500.0, 0.0, false, 80.0},
        {-500.0, 0.0, false, -100.0},
    };
    for (const Case& c : cases) {
        bool tracking = !c.tracking;
        const double heading =
            courseInterceptHeading(170.0 * kDegree, c.crossTrack, c.correction, 100.0, 500.0, tracking);
        EXPECT_EQ(tracking, c.tracking) << c.crossTrack;
        EXPECT_NEAR(heading, c.heading * kDegree, 1e-12) << c.crossTrack;
    }
}

TEST(LateralBeam, TheTurnRadiusFollowsTheSpeedAndTheBankLimitInForce) {
    LateralRig rig;
    CALateralBeamSteering* beam = rig.add<CALateralBeamSteering>();
    rig.fly(200.0, 0.0);
    EXPECT_NEAR(beam->turnRadius(), 2153.4, 0.1);
    beam->setHalfBank(1);
    EXPECT_NEAR(beam->turnRadius(), 40000.0 / 32.174 / std::tan(15.0 * kDegree), 1e-6);
    rig.fly(0.0, 0.0);
    EXPECT_EQ(beam->turnRadius(), 0.0);
}

TEST(LateralBeam, TurnsTowardTheLineFromEitherSideAndTracksWithTheCorrection) {
    struct Case {
        double east;     // feet right of the line
        double heading;  // degrees commanded
    };
    // Inside the capture width the correction is -32.174 (P x XT) / forward speed.
    const double gain = 0.001;
    const Case cases[] = {
        {3000.0, -45.0},
        {-3000.0, 45.0},
        {500.0, -32.174 * gain * 500.0 / 200.0 / kDegree},
        {-500.0, 32.174 * gain * 500.0 / 200.0 / kDegree},
    };
    for (const Case& c : cases) {
        LateralRig rig;
        CALateralBeamSteering* beam = rig.add<CALateralBeamSteering>();
        beam->proportionalGain = gain;
        rig.followNorthCourse(c.east);
        rig.manager.update();
        EXPECT_NEAR(beam->heading.target, c.heading * kDegree, 1e-3) << c.east;
    }
}

TEST(LateralBeam, UnderDistanceCompressionFliesAtTheFarEnd) {
    LateralRig rig;
    CALateralBeamSteering* beam = rig.add<CALateralBeamSteering>();
    rig.plane.setWarpFactor(4);
    const CSegment course = rig.followNorthCourse(300.0);  // well inside the capture width
    const SPosition place = eastOfTheLine(300.0);
    rig.manager.update();
    EXPECT_DOUBLE_EQ(beam->heading.target, wrapPi(place.polarTo(course.farEnd).heading));
    EXPECT_LT(beam->heading.target, 0.0);
}

TEST(LateralBeam, ASuspendedTrackCommandsNothing) {
    LateralRig rig;
    CALateralBeamSteering* beam = rig.add<CALateralBeamSteering>();
    rig.followNorthCourse(3000.0);
    rig.manager.update();
    const double before = beam->heading.target;
    beam->setTrackSuspended(1);
    rig.plane.setPlace(eastOfTheLine(-3000.0));
    rig.manager.update();
    EXPECT_EQ(beam->heading.target, before);
    beam->setTrackSuspended(0);
    rig.manager.update();
    EXPECT_NEAR(beam->heading.target, 45.0 * kDegree, 1e-9);
}

TEST(LateralBeam, TheTrackingIntegratorRunsOnlyWhileTheCrossTrackSpeedIsSmall) {
    LateralRig rig;
    CALateralBeamSteering* beam = rig.add<CALateralBeamSteering>();
    beam->integralGain = 1e-5;
    rig.followNorthCourse(200.0);
    rig.manager.update();
    rig.manager.update();
    const double twoSteps = beam->integrator;
    EXPECT_NEAR(twoSteps, -2.0 * 200.0 * 1e-5, 1e-5);
    EXPECT_NEAR(beam->heading.target, twoSteps, 1e-12);
    // A 15 ft/s crosswind: held, not zeroed.
    rig.plane.setWind(SVector(15.0, 0.0, 0.0));
    rig.manager.update();
    EXPECT_EQ(beam->integrator, twoSteps);
    // Out of the capture zone it starts again from 0.
    rig.plane.setPlace(eastOfTheLine(3000.0));
    rig.manager.update();
    EXPECT_EQ(beam->integrator, 0.0);
    EXPECT_EQ(beam->captureState(), 1);
}

TEST(LateralBeam, ADescriptionRoundTripKeepsTheHeadingAndBankHoldsInside) {
    CALateralBeamSteering beam;
    beam.proportionalGain = 0.002;
    beam.heading.proportionalGain = 1.5;
    beam.heading.bankLimit_ = 25.0 * kDegree;
    beam.heading.bank.integralGain = 0.3;
    beam.heading.bank.filterConstant = 2.0;
    const std::string text = writeToText(beam, "sveh");
    for (const char* comment : {"-- auto heading --", "-- auto bank --", "-- bank limit --"})
        EXPECT_NE(text.find(comment), std::string::npos) << comment;

    const std::unique_ptr<CAirplaneAp> copy(CALateralBeamSteering().clone());
    readFromText(*copy, text, "sveh");
    const auto& read = static_cast<CALateralBeamSteering&>(*copy);
    EXPECT_EQ(read.proportionalGain, 0.002);
    EXPECT_EQ(read.heading.proportionalGain, 1.5);
    EXPECT_NEAR(read.heading.bankLimit(), 25.0 * kDegree, 1e-12);
    EXPECT_EQ(read.heading.bank.integralGain, 0.3);
    EXPECT_EQ(read.heading.bank.filterConstant, 2.0);
}

}  // namespace
