/*
 * Checks the atmosphere model from outside, through CAir's accessors and the free functions,
 * against numbers worked out in the tests themselves. EXPECT_EQ marks values that must come out
 * exactly, such as the surface constants; the near checks leave room for rounding or for a looser
 * reference. The CAir tests take an object through setAltitude, setStandardDay and
 * setSurfaceConditions in a chosen order, because what a call yields depends on the altitude and
 * reference left by the calls before it.
 */
#include "core/weather/air.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The offset is expected to be added in feet to the altitude the pressure gives. 59 degrees F is
// the standard surface temperature, so at pressure altitude 0 it gives about 0, and a 100-degree
// day must add more than 2000 feet.
TEST(AirData, StandardDayLeavesDensityCorrectionAlone) {
    EXPECT_NEAR(pressureAltitudeInHg(0.0, 29.92), 0.0, 20.0);
    EXPECT_NEAR(pressureAltitudeInHg(100.0, 29.92), pressureAltitudeInHg(0.0, 29.92) + 100.0, 1e-9);
    EXPECT_NEAR(densityAltitudeF(59.0, 0.0), 0.0, 50.0);
    EXPECT_GT(densityAltitudeF(100.0, 0.0), 2000.0);
    EXPECT_EQ(densityCorrected(123.0, 520.0, 5000.0, 0.0), 123.0);
}

TEST(Air, ConstantsOfTheModel) {
    EXPECT_DOUBLE_EQ(air::exponentN, 53.35 * -0.00356616);
    EXPECT_NEAR(air::exponentN, -0.190254636, 1e-12);
    EXPECT_DOUBLE_EQ(air::densityAltitudeExponent(), 0.190254636 / (1.0 - 0.190254636));
    // 518.6663193 / 0.00356616 is about 145441.12 feet, the height at which the lapse carried on
    // in a straight line would reach zero temperature; a change to either constant must change the
    // scale too.
    EXPECT_NEAR(air::kSurfaceTemperature / air::kLapse, air::kPressureAltitudeScale, 1e-4);
}

TEST(Air, AltitudeZeroGivesTheExactSurfaceValues) {
    CAir a;
    a.setAltitude(12000.0);
    EXPECT_LT(a.getDensity(), air::kSurfaceDensity);
    a.setAltitude(0.0);
    EXPECT_EQ(a.getPressure(), 2116.2);
    EXPECT_EQ(a.getTemperature(), 518.6663193);
    EXPECT_EQ(a.getDensity(), 0.002377);
    EXPECT_EQ(a.getSpeedOfSound(), 1116.39);
    EXPECT_EQ(a.getPressureRatio(), 1.0);
    EXPECT_EQ(a.getTemperatureRatio(), 1.0);
    EXPECT_EQ(a.densityRatio(), 1.0);
}

// setSurfaceConditions leaves the altitude at 0, so the setAltitude(0.0) after it asks for the
// altitude already stored and must still bring in the new surface. Its density is p / (T R g):
// 2000 / (500 x 53.35 x 32.174), about 0.00233.
TEST(Air, AltitudeZeroAfterANewReferenceGivesTheNewSurface) {
    CAir a;
    a.setStandardDay(0);
    a.setAltitude(5000.0);
    a.setSurfaceConditions(500.0, 2000.0);
    a.setAltitude(0.0);
    EXPECT_EQ(a.getPressure(), 2000.0);
    EXPECT_EQ(a.getTemperature(), 500.0);
    EXPECT_EQ(a.getDensity(), 2000.0 / (500.0 * 53.35 * 32.174));
    EXPECT_EQ(a.densityRatio(), 1.0);
}

TEST(Air, TroposphereFollowsTheLapse) {
    CAir a;
    a.setAltitude(10000.0);
    // theta is 1 - 35.6616 / 518.6663, about 0.9312; raised to 1 / 0.190254636 it gives a delta of
    // about 0.6877, so a pressure near 1455 and a density ratio near 0.738.
    const double theta = 1.0 - 0.00356616 * 10000.0 / 518.6663193;
    const double delta = std::pow(theta, 1.0 / 0.190254636);
    EXPECT_DOUBLE_EQ(a.getTemperatureRatio(), theta);
    EXPECT_NEAR(a.getPressureRatio(), delta, 1e-12);
    EXPECT_NEAR(a.densityRatio(), delta / theta, 1e-12);
    EXPECT_NEAR(a.getPressure(), 1456.0, 2.0);  // the standard atmosphere at 10,000 ft
    // the speed of sound follows sqrt(theta) of the reference
    EXPECT_DOUBLE_EQ(a.getSpeedOfSound(), std::sqrt(theta) * 1116.39);
    // below sea level the same branch applies
    a.setAltitude(-1000.0);
    EXPECT_GT(a.getTemperatureRatio(), 1.0);
    EXPECT_GT(a.getPressure(), 2116.2);
}

TEST(Air, BranchesMeetAtTheTropopause) {
    CAir below;
    below.setAltitude(36088.999999);
    CAir at;
    at.setAltitude(36089.0);
    EXPECT_NEAR(at.getPressureRatio(), below.getPressureRatio(), 1e-7);
    EXPECT_NEAR(at.densityRatio(), below.densityRatio(), 1e-7);
    EXPECT_NEAR(at.getTemperature(), below.getTemperature(), 1e-6);

    // above it the temperature holds and the pressure decays with e kept to single precision
    CAir high;
    high.setAltitude(50000.0);
    EXPECT_DOUBLE_EQ(high.getTemperatureRatio(), at.getTemperatureRatio());
    const double theta = at.getTemperatureRatio();
    // The exponent is about -0.669, so e is near 0.512. The comparisons below are exact, so the
    // order counts: round to float first, then multiply, with the density ratio divided by theta
    // before the decay is applied.
    const float e = static_cast<float>(std::exp(-(50000.0 - 36089.0) / (theta * 518.6663193 * 53.35)));
    EXPECT_EQ(high.getPressureRatio(), at.getPressureRatio() * static_cast<double>(e));
    EXPECT_EQ(high.densityRatio(), at.getPressureRatio() / theta * static_cast<double>(e));
}

TEST(Air, SameAltitudeTwiceComputesNothingUntilTheReferenceChanges) {
    CAir a;
    a.setStandardDay(0);
    a.setAltitude(5000.0);
    const double p = a.getPressure();
    a.setAltitude(5000.0);
    EXPECT_EQ(a.getPressure(), p);
    // The reference temperature stays the same, so the ratio at 5000 feet does too, and the
    // pressure only scales with the surface's, by 2000 / 2116.2.
    a.setSurfaceConditions(518.6663193, 2000.0);
    EXPECT_EQ(a.getAltitude(), 0.0);
    a.setAltitude(5000.0);
    EXPECT_NEAR(a.getPressure(), p * 2000.0 / 2116.2, 1e-9);
}

TEST(Air, SurfaceConditionsOnlyOffTheStandardDay) {
    CAir a;
    a.setAltitude(3000.0);
    a.setSurfaceConditions(500.0, 2000.0);
    EXPECT_EQ(a.getSurfaceTemperature(), 518.6663193);
    EXPECT_EQ(a.getSurfacePressure(), 2116.2);
    EXPECT_EQ(a.getSurfaceDensity(), 0.002377);
    EXPECT_EQ(a.getAltitude(), 3000.0);  // not even marked for recomputation

    a.setStandardDay(0);
    a.setSurfaceConditions(500.0, 2000.0);
    EXPECT_EQ(a.getSurfaceDensity(), 2000.0 / (500.0 * 53.35 * 32.174));
    EXPECT_EQ(a.getSurfaceSpeedOfSound(), 1116.39);  // not scaled with temperature

    // back on the standard day the reference returns
    a.setStandardDay(1);
    EXPECT_EQ(a.getSurfacePressure(), 2116.2);
    EXPECT_EQ(a.getSurfaceTemperature(), 518.6663193);
    EXPECT_EQ(a.getSurfaceDensity(), 0.002377);
}

TEST(Air, CopyKeepsItsOwnAltitude) {
    CAir a;
    a.setAltitude(8000.0);
    CAir b(a);
    EXPECT_EQ(b.getAltitude(), 0.0);
    EXPECT_EQ(b.getPressure(), a.getPressure());
    b.setAltitude(8000.0);  // recomputed, to the same values
    EXPECT_EQ(b.getPressure(), a.getPressure());
    CAir c;
    c.setAltitude(100.0);
    c = a;
    EXPECT_EQ(c.getAltitude(), 100.0);
    CAir& same = c;  // self-assignment, through a reference so the compiler lets it be
    c = same;
    EXPECT_EQ(c.getPressure(), a.getPressure());
    std::unique_ptr<CAir> d(a.clone());
    EXPECT_EQ(d->getDensity(), a.getDensity());
}

TEST(Air, PressureAltitude) {
    // the argument is single precision, so the standard pressure lands within a hair of 0
    EXPECT_NEAR(pressureAltitude(2116.2f), 0.0, 1e-3);
    EXPECT_EQ(pressureAltitude(static_cast<float>(2116.2)), pressureAltitude(2116.2f));
    EXPECT_GT(pressureAltitude(2000.0f), 0.0);
    EXPECT_LT(pressureAltitude(2200.0f), 0.0);
    CAir a;
    a.setAltitude(4000.0);
    EXPECT_NEAR(a.pressureAltitudeOf(), 4000.0, 1e-3);
}

TEST(Air, DensityAltitudeOfTheStandardDayIsTheAltitude) {
    CAir a;
    for (double h : {1000.0, 5000.0, 20000.0}) {
        a.setAltitude(h);
        EXPECT_NEAR(a.densityAltitude(), h, h * 1e-4) << h;
    }
    // warmer reference air is thinner: higher density altitude
    EXPECT_GT(densityAltitude(560.0f, 5000.0f), 5000.0);
}

TEST(Air, SeaLevelReductions) {
    EXPECT_NEAR(seaLevelTemperature(500.0f, 1000.0f), 500.0 + 3.56616, 1e-4);
    // a station pressure below sea level reduces to a higher sea-level pressure
    EXPECT_GT(seaLevelPressure(2000.0f, 50.0f, 1500.0f), 2000.0);
    EXPECT_EQ(seaLevelPressure(2000.0f, 50.0f, 0.0f), 2000.0);
    EXPECT_NEAR(standardPressureFromStation(2116.2f, 59.0f, 0.0f), 2116.2, 1e-3);
}

TEST(Air, DensityAtAltitudeFollowsTheLapse) {
    EXPECT_EQ(densityAtAltitude(0.0, 518.67, 0.0), 0.002377);
    EXPECT_LT(densityAtAltitude(10000.0, 518.67, 0.0), 0.002377);
    // The lapse over 1e9 feet would take off some 3.57 million degrees, far more than the 518.67
    // there are, and a fractional power of a negative ratio is NaN.
    EXPECT_EQ(densityAtAltitude(1e9, 518.67, 0.0), 0.002377);  // no air left: the surface value
}

}  // namespace
