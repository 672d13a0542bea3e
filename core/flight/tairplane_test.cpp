/*
 * Checks the table airplane's air data, coefficient sums, axis rotation and stall-angle round trip
 * against values worked out by hand. A rig subclass writes the protected motion members directly,
 * so no simulation step is needed. Most tests set the air velocity, call updateAirData and then
 * read the results, because the later functions depend on what that call stores.
 */
#include "core/flight/tairplane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/testing/streamtext.h"

namespace {

constexpr double kTableDeg = 3.1415926535898 / 180.0;

// A table airplane whose motion the test sets.
class TableRig : public TAirplane {
public:
    // Decides whether updateAirData clamps the angle of attack.
    bool onGround = false;
    bool isOnGround() const override { return onGround; }
    // Both members are needed: updateAirData measures the vector, while the coefficient and moment
    // functions read airspeed_, which updateAirData does not set.
    void setAir(const SVector& v) {
        airVelocityBody_ = v;
        airspeed_ = v.length();
    }
    void setRates(const SVector& w) { angularVelocity_ = w; }
    void setAcceleration(const SVector& a) override { accelerationBody_ = a; }
};

// Every term a slope of 1, so each coefficient is its argument (times its scale).
std::string unitTerms() {
    // The first three values are the wing area 174, span 36 and mean chord 5 that the expected
    // sums below use again.
    std::string text = "<bgno>\n<000a>\n174\n<001a>\n36\n<002a>\n5\n";
    // The list skips 5, as the tag numbering does.
    for (int n : {4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                  23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "%03da", n);
        text += std::string("<") + tag + ">\n<bgno>\n<cof1>\n1\n<endo>\n";
    }
    return text + "<endo>\n";
}

TEST(TableAirplane, AirDataClampsTheGroundAngleAndDividesSideslipByAtLeastTen) {
    struct Case {
        SVector air;
        bool ground;
        double alpha, beta;
    };
    // 25 degrees lies beyond the 19-degree ground limit, so the first two cases differ only in the
    // ground flag and in whether the clamp acts.
    const double s25 = std::sin(25.0 * kTableDeg), c25 = std::cos(25.0 * kTableDeg);
    const Case cases[] = {
        {SVector(0.0, -100.0 * s25, 100.0 * c25), true, 19.0 * kTableDeg, 0.0},
        {SVector(0.0, -100.0 * s25, 100.0 * c25), false, 25.0 * kTableDeg, 0.0},
        {SVector(3.0, 0.0, 4.0), false, 0.0, 3.0 / 10.0},  // 5 ft/s: divided by 10, not 5
        {SVector(30.0, 0.0, 40.0), false, 0.0, 30.0 / 50.0},
        {SVector(0.5, 0.0, 0.5), false, 0.0, 0.0},  // below 1 ft/s everything is 0
    };
    for (const Case& c : cases) {
        TableRig plane;
        plane.onGround = c.ground;
        plane.setAir(c.air);
        plane.updateAirData();
        EXPECT_NEAR(plane.alpha(), c.alpha, 1e-12);
        EXPECT_NEAR(plane.beta(), c.beta, 1e-12);
    }
}

TEST(TableAirplane, RatesFollowTheAccelerationOverTheSquaredSpeedAtLeast100) {
    TableRig plane;
    // The squared speeds are 26 and 29, above the cutoff of 1 but under the floor of 100, so both
    // rates divide by 100: -0.17 and 0.01.
    plane.setAir(SVector(2.0, -1.0, 5.0));
    plane.setAcceleration(SVector(1.0, 3.0, 2.0));
    plane.updateAirData();
    EXPECT_DOUBLE_EQ(plane.alphaRate(), (-1.0 * 2.0 - 5.0 * 3.0) / 100.0);
    EXPECT_DOUBLE_EQ(plane.betaRate(), (5.0 * 1.0 - 2.0 * 2.0) / 100.0);
}

TEST(TableAirplane, TheTermsSumWithTheirSignsAndNoMomentsAtRest) {
    TableRig plane;
    readFromText(plane, unitTerms());
    // Zeroes the control deflections, so the aileron, elevator, rudder and flap terms drop out of
    // every expected sum.
    plane.Prepare();
    plane.setAir(SVector(0.0, 0.0, 0.0));
    plane.updateAirData();
    EXPECT_EQ(plane.aeroMoments().length(), 0.0) << "at an airspeed of 0 every moment is 0";

    // The speed is about 100.02, well above the floors of 10 and 100, so the expected values can
    // use the plain airspeed.
    plane.setAir(SVector(1.0, -2.0, 100.0));
    plane.setRates(SVector(0.1, 0.2, 0.3));  // q, r, p
    plane.updateAirData();
    const SVector c = plane.aeroCoefficients();
    const double a = plane.alpha(), b = plane.beta(), m = plane.machNumber();
    // Half the chord of 5 over the airspeed, about 0.025.
    const double k = 5.0 * 0.5 / plane.airspeed();
    EXPECT_NEAR(c.y, a + plane.alphaRate() * k + m - 0.1 * k, 1e-6);
    EXPECT_NEAR(c.z, a + m + b, 1e-6);
    EXPECT_NEAR(c.x, b + plane.betaRate() * k + 0.3 * k + 0.2 * k, 1e-6);

    const SVector moments = plane.aeroMoments();
    const double qS = 174.0 * plane.getDynamicPressure(), qSb = qS * 36.0, qSc = qS * 5.0;
    const double vm = plane.airspeed();
    const double eb = 36.0 * 0.5 / vm * qSb, ec = 5.0 * 0.5 / vm * qSc;
    // The tolerance grows with the moment scale because value() passes its arguments as floats,
    // which leaves a relative error rather than a fixed one.
    EXPECT_NEAR(moments.z, -b * qSb + 0.3 * eb - 0.2 * eb + plane.betaRate() * eb, 1e-6 * qSb);
    EXPECT_NEAR(moments.x, -a * qSc + 0.1 * ec - plane.alphaRate() * ec, 1e-6 * qSc);
    EXPECT_NEAR(moments.y, b * qSb + 0.2 * eb - 0.3 * eb + plane.betaRate() * eb, 1e-6 * qSb);
}

TEST(TableAirplane, WindForcesTurnIntoBodyAxesByTheAngleOfAttack) {
    TableRig plane;
    const double s = std::sin(10.0 * kTableDeg), c = std::cos(10.0 * kTableDeg);
    // Moving downward through the air at this slope gives an angle of attack of +10 degrees.
    plane.setAir(SVector(0.0, -100.0 * s, 100.0 * c));
    plane.updateAirData();
    const SVector body = plane.rotateToBody(SVector(0.0, 1.0, 0.0));
    EXPECT_NEAR(body.y, c, 1e-12) << "lift up";
    EXPECT_NEAR(body.z, s, 1e-12) << "and forward with the airflow from below";
    const SVector drag = plane.rotateToBody(SVector(0.0, 0.0, 1.0));
    // Positive wind-axis drag must come out pointing backward along body z.
    EXPECT_NEAR(drag.z, -c, 1e-12);
}

TEST(TableAirplane, TheStallAngleIsWrittenOnlyWhenGiven) {
    TableRig plain;
    EXPECT_NEAR(plain.getStallAoa(), 20.0 * kTableDeg, 1e-12);
    EXPECT_EQ(writeToText(plain).find("<saoa>"), std::string::npos);
    TableRig given;
    readFromText(given, "<bgno>\n<saoa>\n16\n<endo>\n");
    const std::string text = writeToText(given);
    EXPECT_NE(text.find("<saoa>"), std::string::npos);
    TableRig again;
    // Reading back what was written checks both conversions, degrees to radians and back, hence
    // the looser tolerance.
    readFromText(again, text);
    EXPECT_NEAR(again.getStallAoa(), 16.0 * kTableDeg, 1e-9);
    // Terms are written only under the "sveh" tag, so finding the first one also shows that
    // writeBody got past that check.
    EXPECT_NE(text.find("<004a> - clu -"), std::string::npos) << text;
    EXPECT_EQ(text.find("<005a>"), std::string::npos);
}

}  // namespace
