/*
 * Checks the vertical autopilot laws, their nested modules and their text descriptions. Flight
 * tests place a simulated aircraft by hand, set gains and limits on a module, engage it through
 * the manager, run an update and compare the inner target or the pitch command with values worked
 * out from the geometry; one test calls the beam law directly. Description tests write a module to
 * text, read it into another and compare the settings. The later tests also cover the heading,
 * bank and pitch holds and a manager that reads and flies two holds together.
 */
#include "core/radio/verticalholds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/radio/headinghold.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "core/radio/testing/ap_rig.h"
#include "support/tag.h"

namespace {

constexpr double kOneDegree = RADIANS_PER_DEGREE;

struct VerticalRig : ApTestRig<> {
    // Level flight at `speed` with the body at `aoaDegrees` to the flight path.
    void fly(double speed, double aoaDegrees, double climb = 0.0) {
        // The negative body component is what produces the angle of attack: 4 degrees at 200 ft/s
        // gives about -13.95 across the body and 199.5 along it.
        const double a = aoaDegrees * kOneDegree;
        plane.setBodyVelocity(SVector(0.0, -speed * std::sin(a), speed * std::cos(a)));
        // The horizontal part is what the climb leaves of the speed, so asin(climb / speed) is the
        // path angle. climb must not exceed speed, or the root is of a negative number.
        plane.setWorldVelocity(SVector(0.0, climb, std::sqrt(speed * speed - climb * climb)));
    }
};

// Climbs expect negative degrees, since nose up is negative. With 10 ft/s of climb already flown
// the lower path is about 2.87 degrees and the 5 degree limit allows -7.87; a 20 ft/s descent at 4
// degrees angle of attack needs the nose 1.74 degrees down.
TEST(VerticalRateHold, PitchesForTheCommandedPathAtThePresentAngleOfAttack) {
    struct Case {
        double target;      // ft/s
        double aoaLimit;    // degrees
        double pitchLimit;  // degrees
        double climb;       // ft/s, the present vertical speed
        double pitch;       // degrees commanded
    };
    const double gamma = std::asin(0.1) / kOneDegree;  // +20 ft/s at 200 ft/s, about 5.74
    const Case cases[] = {
        {0.0, 0.0, 10.0, 0.0, -4.0},
        {20.0, 0.0, 10.0, 0.0, -(4.0 + gamma)},  // about -9.74
        {20.0, 5.0, 10.0, 0.0, -5.0},            // at most 5 above the actual path of 0
        {20.0, 5.0, 10.0, 10.0, -(5.0 + std::asin(0.05) / kOneDegree)},
        {20.0, 0.0, 8.0, 0.0, -8.0},  // the pitch limit comes last
        {-20.0, 0.0, 10.0, 0.0, gamma - 4.0},
    };
    for (const Case& c : cases) {
        VerticalRig rig;
        CAVerticalRateHold* hold = rig.add<CAVerticalRateHold>();
        hold->aoaLimit = c.aoaLimit * kOneDegree;
        hold->pitchLimit = c.pitchLimit * kOneDegree;
        rig.fly(200.0, 4.0, c.climb);
        rig.manager.engageVerticalRateHold(c.target);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.pitchCommand() / kOneDegree, c.pitch, 1e-9) << c.target << " " << c.aoaLimit;
        EXPECT_DOUBLE_EQ(hold->error, c.target - c.climb);
    }
    // Standing still: no path angles, no angle of attack.
    VerticalRig rig;
    rig.add<CAVerticalRateHold>();
    rig.manager.engageVerticalRateHold(20.0);
    rig.manager.update();
    // This rig was never given a velocity, so the law must skip its division by speed; 20 / 0
    // would be an infinite ratio.
    EXPECT_EQ(rig.manager.pitchCommand(), 0.0);
}

// The first update shows both terms: 2000 ft of error limited to 500 gives 50 ft/s from the
// proportional gain and 100 from the derivative, 150 in all. Without a limit the same error gives
// 200 + 400 = 600.
TEST(AltitudeHold, CommandsARateFromTheLimitedErrorAndItsChange) {
    struct Case {
        double target, limit;
        double rate;  // ft/s commanded on the first step
    };
    // P 0.1, D 0.01, step 0.05 s; the first rate term starts from an error of 0.
    const Case cases[] = {
        {7000.0, 500.0, 0.1 * 500.0 + 0.01 * 500.0 / 0.05},
        {3000.0, 500.0, 0.1 * -500.0 + 0.01 * -500.0 / 0.05},
        {5100.0, 500.0, 0.1 * 100.0 + 0.01 * 100.0 / 0.05},
        {7000.0, 0.0, 0.1 * 2000.0 + 0.01 * 2000.0 / 0.05},
    };
    for (const Case& c : cases) {
        VerticalRig rig;
        CAAltitudeHold* hold = rig.add<CAAltitudeHold>();
        hold->proportionalGain = 0.1;
        hold->derivativeGain = 0.01;
        hold->altitudeErrorLimit = c.limit;
        rig.plane.setAltitudes(5000.0, 0.0);
        rig.fly(200.0, 0.0);
        rig.manager.engageAltitudeHold(c.target);
        rig.manager.update();
        EXPECT_NEAR(hold->verticalRate.target, c.rate, 1e-9) << c.target << " " << c.limit;
        // Same error again: only the proportional term is left.
        rig.manager.update();
        // The stored error is the limited one, so a 7000 ft target with a 500 ft limit expects 50
        // ft/s here, not 200.
        EXPECT_NEAR(hold->verticalRate.target, 0.1 * hold->error, 1e-9) << c.target << " " << c.limit;
    }
}

TEST(AGLHold, MovesTheAltitudeTargetWithTheGround) {
    VerticalRig rig;
    CAAGLHold* hold = rig.add<CAAGLHold>();
    rig.fly(200.0, 0.0);
    rig.plane.setAltitudes(2000.0, 1200.0);
    rig.manager.engageAGLHold(500.0);
    rig.manager.update();
    EXPECT_EQ(hold->altitude.target, 1700.0);
    rig.plane.setAltitudes(2000.0, 1300.0);
    rig.manager.update();
    EXPECT_EQ(hold->altitude.target, 1800.0);
}

// A descent path ending at the origin, `degrees` steep, starting five miles north; the
// aircraft on its line `above` feet higher (negative below), at 200 ft/s.
struct GlidePath {
    GlidePath(double degrees, double above) {
        const double length = 30000.0;
        SPosition start, end;
        start.latitude = length / FEET_PER_LATITUDE_DEGREE * 3600.0;
        // A 3 degree path starts about 1572 ft up. Negative degrees put the start below the end,
        // which makes a climbing path.
        start.altitude = length * std::tan(degrees * kOneDegree);
        path = CSegment(start, end);
        place = start;
        // Only the copy is raised; the segment was already built from start and keeps its line.
        place.altitude += above;
    }
    CSegment path;
    SPosition place;
};

// Starting from the path's -10.47 ft/s, 50 ft low at a gain of 0.05 adds 2.5 and gives -7.97. At
// 500 ft the error counts as 100, so a gain of 0.5 adds or removes 50: 39.5 is capped at 10 and
// -60.5 is held at -20.93.
TEST(VerticalBeam, StaysBetweenTwiceThePathRateAndTenFeetPerSecond) {
    const double pathRate = -200.0 * std::sin(3.0 * kOneDegree);  // about -10.47
    struct Case {
        double above;  // feet above the path
        double gain;
        double rate;  // ft/s commanded
    };
    const Case cases[] = {
        {0.0, 0.05, pathRate},
        {-50.0, 0.05, pathRate + 0.05 * 50.0},
        {-500.0, 0.5, 10.0},           // far below: climb back at 10 at most
        {500.0, 0.5, 2.0 * pathRate},  // far above: no steeper than twice the path
    };
    for (const Case& c : cases) {
        VerticalRig rig;
        CAVerticalBeamSteering* beam = rig.add<CAVerticalBeamSteering>();
        beam->proportionalGain = c.gain;
        const GlidePath glide(3.0, c.above);
        rig.plane.setPlace(glide.place);
        rig.plane.setAltitudes(glide.place.altitude, 0.0);
        rig.fly(200.0, 0.0);
        // Pitched onto the path: no rate term.
        rig.plane.setAngles(3.0 * kOneDegree, 0.0, 0.0);
        rig.manager.engageVerticalBeam(glide.path);
        rig.manager.update();
        // Measured across the path, so a little short of the height difference.
        EXPECT_NEAR(beam->altitudeError, -c.above, std::fabs(c.above) * 0.01 + 0.5) << c.above;
        // Pitch plus angle of attack equals the path angle here, so the derivative gain cannot
        // affect the commanded rate.
        EXPECT_NEAR(beam->altitudeErrorRate, 0.0, 1e-9);
        EXPECT_NEAR(beam->verticalRate.target, c.rate, 0.05) << c.above;
        EXPECT_GE(beam->verticalRate.target, -20.94);
        EXPECT_LE(beam->verticalRate.target, 10.0);
    }
}

TEST(VerticalBeam, TheTenFootCapLeavesARaisedFloorAlone) {
    // A climbing path: twice its rate is above 10 ft/s and wins.
    VerticalRig rig;
    CAVerticalBeamSteering* beam = rig.add<CAVerticalBeamSteering>();
    const GlidePath glide(-5.0, 0.0);
    rig.plane.setPlace(glide.place);
    rig.plane.setAltitudes(glide.place.altitude + 5000.0, 0.0);
    rig.fly(200.0, 0.0);
    rig.manager.engageVerticalBeam(glide.path);
    rig.manager.update();
    // The path climbs at 17.43 ft/s, so the floor is 34.86. The cap is tested only when the floor
    // did not apply, which is why 34.86 is not cut back to 10.
    EXPECT_NEAR(beam->verticalRate.target, 2.0 * 200.0 * std::sin(5.0 * kOneDegree), 1e-6);
}

TEST(VerticalBeam, BelowTheFlareHeightDescendsAtOneDegreeOrMore) {
    struct Case {
        double pathDegrees, height, flare;
        double rate;
    };
    const double oneDegreeRate = -200.0 * std::sin(kOneDegree);
    const double flattened = 3.0 * 0.9 * 0.9;  // 45 of 50 ft on a 3 degree path
    const Case cases[] = {
        {3.0, 25.0, 50.0, oneDegreeRate},   // 0.75 degrees raised to 1
        {-3.0, 25.0, 50.0, oneDegreeRate},  // a climbing path flares as a descent too
        {3.0, 45.0, 50.0, -200.0 * std::sin(flattened * kOneDegree)},
    };
    for (const Case& c : cases) {
        VerticalRig rig;
        CAVerticalBeamSteering* beam = rig.add<CAVerticalBeamSteering>();
        beam->flareHeight = c.flare;
        // A large gain shows that the flare ignores the altitude error: in the 3 degree cases the
        // aircraft is some 1500 ft below the line, which in normal tracking would ask for a climb
        // of 10 ft/s.
        beam->proportionalGain = 1.0;
        const GlidePath glide(c.pathDegrees, 0.0);
        rig.plane.setPlace(glide.place);
        rig.plane.setAltitudes(c.height, 0.0);
        rig.fly(200.0, 0.0);
        rig.manager.engageVerticalBeam(glide.path);
        rig.manager.update();
        EXPECT_NEAR(beam->verticalRate.target, c.rate, 1e-9) << c.pathDegrees << " " << c.height;
    }
    // Slow enough that the one-degree path's rate (-0.70 ft/s at 40 ft/s) is above -1: -1,
    // still above twice that rate. At 20 ft/s twice the rate (-0.70) is the floor and wins.
    VerticalRig rig;
    CAVerticalBeamSteering* beam = rig.add<CAVerticalBeamSteering>();
    beam->flareHeight = 50.0;
    const GlidePath glide(3.0, 0.0);
    rig.plane.setAltitudes(10.0, 0.0);
    rig.fly(40.0, 0.0);
    rig.manager.engageVerticalBeam(glide.path);
    rig.manager.update();
    EXPECT_EQ(beam->verticalRate.target, -1.0);
    rig.fly(20.0, 0.0);
    rig.manager.update();
    EXPECT_NEAR(beam->verticalRate.target, -2.0 * 20.0 * std::sin(kOneDegree), 1e-12);
}

TEST(VerticalBeam, TheSharedLawFloorsTheFlareAtOneDegreeOnlyWhenAsked) {
    // 25 of 50 ft on a 3 degree path flattens it to 0.75 degrees.
    struct Case {
        bool degreeFloor;
        double pathDegrees;
    };
    const Case cases[] = {{true, 1.0}, {false, 0.75}};
    for (const Case& c : cases) {
        VerticalRig rig;
        CAVerticalBeamSteering* beam = rig.add<CAVerticalBeamSteering>();
        beam->proportionalGain = 1.0;
        const GlidePath glide(3.0, 0.0);
        // The law is called directly and not through engageVerticalBeam, so the test must put the
        // path into the module itself. The module still comes from the rig because the law reads
        // its owner.
        beam->segment.copy(glide.path);
        rig.plane.setPlace(glide.place);
        rig.plane.setAltitudes(25.0, 0.0);
        rig.fly(200.0, 0.0);
        double error = 0.0, errorRate = 0.0;
        const double rate = verticalBeamRate(*beam, 50.0, c.degreeFloor, error, errorRate);
        // At 200 ft/s one degree is -3.49 ft/s and 0.75 degrees is -2.62. Both descend faster than
        // 1 ft/s, so the flare's fixed -1 does not hide the difference.
        EXPECT_NEAR(rate, -200.0 * std::sin(c.pathDegrees * kOneDegree), 1e-9) << c.degreeFloor;
        // Level flight against the flattened path.
        EXPECT_NEAR(errorRate, -200.0 * std::sin(c.pathDegrees * kOneDegree), 1e-9) << c.degreeFloor;
    }
}

TEST(VerticalHolds, ResetReachesTheWholeChain) {
    VerticalRig rig;
    CAAGLHold* hold = rig.add<CAAGLHold>();
    hold->altitude.proportionalGain = 0.1;
    // With an integral gain the trim can build up an integrator value, giving the reset something
    // to clear at the innermost level.
    hold->altitude.verticalRate.pitch.trim.integralGain = 1.0;
    rig.fly(200.0, 2.0);
    rig.manager.engageAGLHold(500.0);
    rig.manager.update();
    // Guards the checks below: if nothing had reached the pitch hold, its target would be 0 with
    // or without a reset.
    ASSERT_NE(hold->altitude.verticalRate.pitch.target, 0.0);
    rig.manager.disengageAll();
    EXPECT_EQ(hold->altitude.target, 0.0);
    EXPECT_EQ(hold->altitude.error, 0.0);
    EXPECT_EQ(hold->altitude.verticalRate.target, 0.0);
    EXPECT_EQ(hold->altitude.verticalRate.pitch.target, 0.0);
    EXPECT_EQ(hold->altitude.verticalRate.pitch.trim.integrator, 0.0);
}

TEST(VerticalHolds, TheAGLHoldDescribesAndCopiesItsAltitudeHold) {
    CAAGLHold hold;
    hold.altitude.proportionalGain = 0.06;
    hold.altitude.altitudeErrorLimit = 300.0;
    const std::string text = writeToText(hold, "sveh");
    EXPECT_NE(text.find("-- auto altitude --"), std::string::npos);
    CAAGLHold read;
    readFromText(read, text, "sveh");
    EXPECT_EQ(read.altitude.proportionalGain, 0.06);
    EXPECT_EQ(read.altitude.altitudeErrorLimit, 300.0);
    const std::unique_ptr<CAirplaneAp> copy(hold.clone());
    // The limit sits one level down, so this fails if clone copies only the AGL hold's own base
    // settings.
    EXPECT_EQ(static_cast<CAAGLHold&>(*copy).altitude.altitudeErrorLimit, 300.0);
    EXPECT_EQ(writeToText(hold, "levl").find("alth"), std::string::npos);
}

TEST(VerticalHolds, ADescriptionRoundTripKeepsTheChainAndItsLimits) {
    CAAltitudeHold hold;
    hold.proportionalGain = 0.08;
    hold.altitudeErrorLimit = 400.0;
    hold.verticalRate.aoaLimit = 6.0 * kOneDegree;
    hold.verticalRate.pitchLimit = 12.0 * kOneDegree;
    hold.verticalRate.pitch.proportionalGain = 2.5;
    hold.verticalRate.pitch.trim.integralGain = 0.04;
    const std::string text = writeToText(hold, "sveh");
    for (const char* comment : {"-- auto vertical rate --", "-- Altitude Error Limit --", "-- auto pitch --",
                                "-- AOA Limit --", "-- Pitch Limit (deg) --", "-- Pitch Trim --"})
        EXPECT_NE(text.find(comment), std::string::npos) << comment;

    // The hold that is cloned is a temporary and is gone after this line, so the clone must stand
    // on its own inner chain when it is read into.
    const std::unique_ptr<CAirplaneAp> copy(CAAltitudeHold().clone());
    readFromText(*copy, text, "sveh");
    const auto& read = static_cast<CAAltitudeHold&>(*copy);
    EXPECT_EQ(read.proportionalGain, 0.08);
    EXPECT_EQ(read.altitudeErrorLimit, 400.0);
    // Angles pass through degrees in the text, so they are compared with a tolerance; the values
    // that are not converted must match exactly.
    EXPECT_NEAR(read.verticalRate.aoaLimit, 6.0 * kOneDegree, 1e-12);
    EXPECT_NEAR(read.verticalRate.pitchLimit, 12.0 * kOneDegree, 1e-12);
    EXPECT_EQ(read.verticalRate.pitch.proportionalGain, 2.5);
    EXPECT_EQ(read.verticalRate.pitch.trim.integralGain, 0.04);

    // Without a limit none is written; an old 'ptrm' line in a vertical-rate hold is skipped.
    CAAltitudeHold plain;
    EXPECT_EQ(writeToText(plain, "sveh").find("altL"), std::string::npos);
    CAVerticalRateHold rate;
    // No value follows ptrm, so the vertical-rate hold must take the tag alone. If it read one, it
    // would swallow the pchL line and the limit would not become 7 degrees.
    readFromText(rate, "<bgno>\n<ptrm>\n<pchL>\n7\n<endo>\n", "sveh");
    EXPECT_NEAR(rate.pitchLimit, 7.0 * kOneDegree, 1e-12);
}

TEST(VerticalHolds, TheBeamWritesItsFlareHeightOnlyWhenItHasOne) {
    CAVerticalBeamSteering beam;
    EXPECT_EQ(writeToText(beam, "sveh").find("flar"), std::string::npos);
    beam.flareHeight = 40.0;
    // This setting belongs to the inner hold, so it checks that the vrtr block is written and read
    // whole alongside the flare height.
    beam.verticalRate.pitchLimit = 9.0 * kOneDegree;
    const std::string text = writeToText(beam, "sveh");
    EXPECT_NE(text.find("-- Flare Height (ft) --"), std::string::npos);
    CAVerticalBeamSteering read;
    readFromText(read, text, "sveh");
    EXPECT_EQ(read.flareHeight, 40.0);
    EXPECT_NEAR(read.verticalRate.pitchLimit, 9.0 * kOneDegree, 1e-12);
}

}  // namespace

namespace {

// Ties the constructors to the channel lookup: the channel bits a hold sets for itself must equal
// what airplaneApChannels gives for its tag, and the same goes for the listed inner holds.
TEST(HoldCreators, BuildEachHoldWithItsChannelsInnerChainAndDefaults) {
    auto pitch = std::make_unique<CAPitchHold>();
    auto heading = std::make_unique<CAHeadingHold>();
    auto beam = std::make_unique<CALateralBeamSteering>();
    auto rate = std::make_unique<CAVerticalRateHold>();
    auto altitude = std::make_unique<CAAltitudeHold>();
    auto agl = std::make_unique<CAAGLHold>();
    auto glide = std::make_unique<CAVerticalBeamSteering>();
    struct Case {
        const char* tag;
        CAirplaneAp* module;
        std::vector<const CAirplaneAp*> inner;
    };
    CABankHold bank;
    const Case cases[] = {
        {"ayaw", &bank, {}},
        {"apit", pitch.get(), {&pitch->trim}},
        {"ahdg", heading.get(), {&heading->bank}},
        {"albs", beam.get(), {&beam->heading, &beam->heading.bank}},
        {"avrh", rate.get(), {&rate->pitch, &rate->pitch.trim}},
        {"aalt", altitude.get(), {&altitude->verticalRate, &altitude->verticalRate.pitch}},
        {"aagl", agl.get(), {&agl->altitude, &agl->altitude.verticalRate}},
        {"avbs", glide.get(), {&glide->verticalRate, &glide->verticalRate.pitch.trim}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.module->classTag, makeTag(c.tag));
        EXPECT_EQ(c.module->channels, airplaneApChannels(makeTag(c.tag))) << c.tag;
        EXPECT_EQ(c.module->simplified, 0) << c.tag;
        for (const CAirplaneAp* member : c.inner)
            EXPECT_EQ(member->channels, airplaneApChannels(member->classTag)) << c.tag;
        // A clone is a module of the same class with the same settings.
        c.module->proportionalGain = 0.7;
        const std::unique_ptr<CAirplaneAp> copy(c.module->clone());
        // Applied to a reference to a polymorphic class, typeid gives the object's real class, so
        // a clone built as a base class would fail the comparison below.
        const CAirplaneAp& cloned = *copy;
        EXPECT_EQ(typeid(cloned), typeid(*c.module)) << c.tag;
        EXPECT_EQ(copy->proportionalGain, 0.7) << c.tag;
    }
    EXPECT_NEAR(heading->bankLimit(), 30.0 * kOneDegree, 1e-12);
    EXPECT_NEAR(beam->heading.bankLimit(), 30.0 * kOneDegree, 1e-12);
    EXPECT_EQ(beam->heading.isHalfBank(), 0);
    EXPECT_NEAR(rate->pitchLimit, 10.0 * kOneDegree, 1e-12);
    EXPECT_EQ(rate->aoaLimit, 0.0);
    // The trim inside every pitch hold trims.
    EXPECT_EQ(pitch->trim.trimEnabled, 1);
    EXPECT_EQ(glide->verticalRate.pitch.trim.trimEnabled, 1);
}

}  // namespace

namespace {

// Only the outer module's scope is switched on, so the inner holds add no points and the count is
// that of the module's own values.
TEST(HoldScopes, PlotTheirValuesWithTheirFullScales) {
    struct Case {
        const char* tag;
        std::vector<double> scales;
        std::function<CAirplaneAp*(VerticalRig&)> add;
    };
    const double fiveDegrees = 5.0 * kOneDegree;
    const Case cases[] = {
        {"ayaw", {2.0, 6.0}, [](VerticalRig& r) { return r.add<CABankHold>(); }},
        {"apit", {2.0, fiveDegrees, fiveDegrees}, [](VerticalRig& r) { return r.add<CAPitchHold>(); }},
        {"avrh", {20.0}, [](VerticalRig& r) { return r.add<CAVerticalRateHold>(); }},
        {"avbs", {20.0, 20.0}, [](VerticalRig& r) { return r.add<CAVerticalBeamSteering>(); }},
    };
    for (const Case& c : cases) {
        VerticalRig rig;
        CAirplaneAp* module = c.add(rig);
        module->scope = 1;
        rig.fly(200.0, 2.0);
        rig.manager.engage(makeTag(c.tag), 0.1);
        rig.manager.update();
        // Stops on a wrong count, because the loop below indexes the points by the expected
        // number. It also shows that points from the previous case were cleared.
        ASSERT_EQ(airplaneApScopeCount(), static_cast<int>(c.scales.size())) << c.tag;
        for (std::size_t i = 0; i < c.scales.size(); ++i)
            EXPECT_DOUBLE_EQ(airplaneApScopePoints()[i].scale, c.scales[i]) << c.tag << " " << i;
    }
}

}  // namespace

namespace {

TEST(HoldDescriptions, AManagerReadsRealHoldsWithTheirInnerHoldsAndFliesThem) {
    // Maps the two class tags in the description to the classes to build. It has to stay in scope
    // until the second manager has read its text at the end.
    ScopedApRegistry registry{{"ahdg", &newObject<CAHeadingHold>}, {"aalt", &newObject<CAAltitudeHold>}};
    // Each bgno and endo pair encloses one module's settings, and the ptrm block sits inside pich,
    // where it describes the trim. The altitude hold gets no derivative gain, so the first update
    // adds no rate term.
    const std::string description =
        "<bgno>\n"
        "<loop>\nahdg\n<bgno>\n<pGan>\n1\n<bank>\n<bgno>\n<pGan>\n2\n<dGan>\n0.5\n<endo>\n<bLim>\n25\n<endo>\n"
        "<loop>\naalt\n<bgno>\n<pGan>\n0.1\n<altL>\n300\n"
        "<vrtr>\n<bgno>\n<pchL>\n12\n<pich>\n<bgno>\n<pGan>\n3\n<ptrm>\n<bgno>\n<iGan>\n0.05\n<endo>\n<endo>\n<endo>\n"
        "<endo>\n"
        "<endo>\n";
    VerticalRig rig;
    readFromText(rig.manager, description, "sveh");
    ASSERT_EQ(rig.manager.moduleCount(), 2u);
    auto* heading = dynamic_cast<CAHeadingHold*>(rig.manager.moduleAt(1));
    auto* altitude = dynamic_cast<CAAltitudeHold*>(rig.manager.moduleAt(2));
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(altitude, nullptr);
    EXPECT_EQ(heading->bank.proportionalGain, 2.0);
    EXPECT_NEAR(heading->bankLimit(), 25.0 * kOneDegree, 1e-12);
    EXPECT_EQ(altitude->altitudeErrorLimit, 300.0);
    EXPECT_NEAR(altitude->verticalRate.pitchLimit, 12.0 * kOneDegree, 1e-12);
    EXPECT_EQ(altitude->verticalRate.pitch.proportionalGain, 3.0);
    EXPECT_EQ(altitude->verticalRate.pitch.trim.integralGain, 0.05);

    // Both engaged at once: the lateral and the vertical channels, each written by its chain.
    rig.fly(200.0, 3.0);
    // The commanded climb needs 3 + 8.63 = 11.63 degrees nose up. That fits under the 12 degree
    // limit from the description but would be cut at the default of 10, so the pitch check also
    // proves that the limit was read.
    rig.plane.setAltitudes(3000.0, 0.0);
    rig.manager.engageHeadingHold(20.0 * kOneDegree);
    EXPECT_EQ(rig.manager.engageAltitudeHold(3500.0), 1 | 2 | 4 | 256);
    rig.manager.update();
    // A heading error of 20 degrees at a gain of 1 asks for 20 degrees of bank, inside the 25
    // degree limit.
    EXPECT_NEAR(rig.manager.bankCommand(), 20.0 * kOneDegree, 1e-12);
    // 500 ft low, limited to 300: a 30 ft/s climb at 3 degrees angle of attack, nose up.
    EXPECT_NEAR(rig.manager.pitchCommand(), -(3.0 * kOneDegree + std::asin(30.0 / 200.0)), 1e-12);
    EXPECT_GT(rig.manager.outputs.aileron, 0.0);
    EXPECT_LT(rig.manager.outputs.elevator, 0.0);
    EXPECT_LT(rig.manager.outputs.elevatorTrim, 0.0);

    // Written and read again, the description stays the same.
    const std::string text = writeToText(rig.manager, "sveh");
    CAirplaneApManager again;
    readFromText(again, text, "sveh");
    // Comparing two written texts, and not the input, allows for what the writer adds, such as
    // comments and the angle-of-attack limit.
    EXPECT_EQ(writeToText(again, "sveh"), text);
}

}  // namespace
