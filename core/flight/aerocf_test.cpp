/*
 * Checks coefficients and airfoils read from short tagged texts: which source wins, how two sets
 * blend, and that copies stand on their own. The sources are constants and straight lines, so each
 * expected value can be worked out by hand.
 */
#include "core/flight/aerocf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/base/testing/streamtext.h"

namespace {

// The body holds just the coefficient's own tags; the begin and end tags around them are added
// here.
CAeroCf coefficientFrom(const std::string& body) {
    CAeroCf cf;
    readFromText(cf, "<bgno>\n" + body + "<endo>\n");
    return cf;
}

// Two points make each table a straight line, 10x and 30x, so at 0.5 they read 5 and 15.
const char* kTable1 = "<tbl1>\n<bgno>\n<fmt1>\n0 0\n1 10\n<endf>\n<endo>\n";
const char* kTable2 = "<tbl2>\n<bgno>\n<fmt1>\n0 0\n1 30\n<endf>\n<endo>\n";

TEST(AeroCoefficient, ASlopeIsProportionalToTheInput) {
    CAeroCf cf = coefficientFrom("<cof1>\n0.1\n");
    EXPECT_FLOAT_EQ(cf.evaluate(0.2f, 1.0f), 0.02f);
    EXPECT_FLOAT_EQ(cf.evaluate(0.2f, 3.0f), 0.06f);
}

TEST(AeroCoefficient, SourcesRankTableThenPolynomialThenSlope) {
    CAeroCf both = coefficientFrom(std::string(kTable1) + "<ply1>\n<bgno>\n<coef>\n5\n<endo>\n<cof1>\n7\n");
    EXPECT_FLOAT_EQ(both.evaluate(0.5f, 1.0f), 5.0f);
    CAeroCf poly = coefficientFrom("<ply1>\n<bgno>\n<coef>\n1 2\n<endo>\n<cof1>\n7\n");
    // The coefficients run from the constant upwards: 1 + 2 * 0.5 = 2, doubled by the scale to 4.
    // The slope would have given 7.
    EXPECT_FLOAT_EQ(poly.evaluate(0.5f, 2.0f), 4.0f);
}

TEST(AeroCoefficient, BlendsTheSecondSet) {
    CAeroCf cf = coefficientFrom(std::string(kTable1) + kTable2);
    cf.setBlend(1.0f);
    EXPECT_FLOAT_EQ(cf.evaluate(0.5f, 1.0f), 15.0f);
    cf.setBlend(0.25f);
    EXPECT_TRUE(cf.isBlend(0.25f));
    EXPECT_FLOAT_EQ(cf.evaluate(0.5f, 1.0f), 5.0f + 0.25f * (15.0f - 5.0f));
    CAeroCf one = coefficientFrom(kTable1);
    one.setBlend(0.25f);
    // The factor is ignored without a second set. Blending with an empty one would have given 5 -
    // 5 * 0.25 = 3.75.
    EXPECT_FLOAT_EQ(one.evaluate(0.5f, 1.0f), 5.0f);
    CAeroCf slope2 = coefficientFrom("<cof1>\n1\n<cof2>\n3\n");
    EXPECT_EQ(slope2.hasSet2, 1);
    slope2.setBlend(1.0f);
    EXPECT_FLOAT_EQ(slope2.evaluate(2.0f, 1.0f), 6.0f);
}

TEST(AeroCoefficient, CloneEvaluatesLikeItsSourceAfterTheSourceIsGone) {
    auto source = std::make_unique<CAeroCf>(coefficientFrom(std::string(kTable1) + kTable2));
    source->setBlend(0.5f);
    const float expected = source->evaluate(0.3f, 2.0f);
    std::unique_ptr<CAeroCf> copy(source->clone());
    // Destroying the source frees its tables, so the copy can pass only with tables of its own.
    // The value is halfway between 3 and 9, times the scale of 2, which is 12.
    source.reset();
    EXPECT_FLOAT_EQ(copy->evaluate(0.3f, 2.0f), expected);
}

TEST(Airfoil, ReadsItsCoefficientsReadyToEvaluate) {
    CAirfoil foil;
    readFromText(foil, "<bgno>\n<name>\nNACA 2412\n<lift>\n<bgno>\n<cof1>\n5.7\n<endo>\n<drag>\n<bgno>\n" +
                           std::string(kTable1) +
                           "<endo>\n<samx>\n0.28\n<lMch>\n<bgno>\n<fmt1>\n0 1\n<endf>\n<endo>\n<endo>\n");
    EXPECT_EQ(foil.name, "NACA 2412");
    EXPECT_FLOAT_EQ(foil.lift.evaluate(0.1f, 1.0f), 0.57f);
    EXPECT_FLOAT_EQ(foil.drag.evaluate(0.5f, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ(foil.stallAngleMax, 0.28f);
    ASSERT_NE(foil.liftMach, nullptr);
    std::unique_ptr<CAirfoil> copy(foil.clone());
    EXPECT_EQ(copy->name, "NACA 2412");
    // Different pointers show that the Mach table was cloned and not shared, which would have both
    // airfoils delete it.
    EXPECT_NE(copy->liftMach, foil.liftMach);
}

TEST(SurfaceCode, ExactNamesOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"FLAP", "flap"},    {"RUDDER", "rudr"}, {"AILERON", "ailr"}, {"ELEVATOR", "elvr"},
        {"SPOILER", "splr"}, {"Rudder", ""},     {"RUDDERS", ""},     {"", ""}};
    for (const auto& [name, code] : cases) {
        char out[8];
        // The buffer starts full of letters, so the zero bytes checked below must come from the
        // function.
        std::memset(out, 'x', sizeof out);
        surfaceCodeFromName(name, out);
        EXPECT_STREQ(out, code) << name;
        EXPECT_EQ(out[7], 0);
    }
}

}  // namespace
