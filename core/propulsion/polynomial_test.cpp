/*
 * Checks polynomials read from text: their order, value, copy, size limit and written form. A last
 * test puts two plain engines in a manager and checks their numbering, the running queries and the
 * ignition switches.
 */
#include "core/propulsion/polynomial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/propulsion/enginemanager.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

TEST(PolynomialTest, EvaluatesTheCoefficientLine) {
    struct Case {
        const char* line;
        double x, expected;
        int order;
    };
    // A comma separates words just as a space does, so 0,2 at x = 3 is 0 + 2 x 3 = 6. An empty
    // line has order -1 and still evaluates to 0.
    const Case cases[] = {{"1 2 3", 2.0, 17.0, 2}, {"4", 9.0, 4.0, 0}, {"0,2", 3.0, 6.0, 1}, {"", 5.0, 0.0, -1}};
    for (const Case& c : cases) {
        CPolynomial p;
        readText(p, std::string("<coef>\n") + c.line + "\n<endo>\n");
        EXPECT_EQ(p.order(), c.order) << c.line;
        EXPECT_EQ(p.evaluate(c.x), c.expected) << c.line;
        std::unique_ptr<CPolynomial> copy(p.clone());
        EXPECT_EQ(copy->evaluate(c.x), c.expected) << c.line;
    }
}

TEST(PolynomialTest, TenCoefficientsAtMost) {
    CPolynomial ten;
    readText(ten, "<coef>\n0 1 2 3 4 5 6 7 8 9\n<endo>\n");
    EXPECT_EQ(ten.order(), 9);
    CPolynomial eleven;
    EXPECT_FATAL(readText(eleven, "<coef>\n0 1 2 3 4 5 6 7 8 9 10\n<endo>\n"),
                 "Polynomial: Specification exceeds Max Order");
}

TEST(PolynomialTest, WritesSinglePrecisionSixDecimals) {
    CPolynomial p;
    readText(p, "<coef>\n0.5 0.3333333333333\n<endo>\n");
    // Digits past the sixth decimal are lost on writing, so a reread gives 0.333333. A space
    // follows each number, the last one included.
    EXPECT_EQ(bodyText(p), "<coef> -- Polynomial Coefficients --\n0.500000 0.333333 \n");
}

TEST(EngineManagerTest, NumbersEnginesAndAnswersTheRunningQueries) {
    CEngineManager manager;
    manager.addEngine(new CEngine);
    manager.addEngine(new CEngine);
    EXPECT_EQ(manager.getEngineCount(), 2);
    // Engine numbers start at 1, so with two engines both 0 and 3 are out of range and give null.
    EXPECT_EQ(manager.getEngine(0), nullptr);
    EXPECT_EQ(manager.getEngine(3), nullptr);
    EXPECT_TRUE(manager.allEnginesStopped());
    EXPECT_TRUE(manager.noEngineRunning());
    manager.getEngine(1)->setStarter(1);
    EXPECT_FALSE(manager.noEngineRunning());  // motored by its starter
    EXPECT_FALSE(manager.allEnginesRunning());
    manager.startAllAtOnce();
    EXPECT_TRUE(manager.allEnginesRunning());
    // The state comes first and the selector second: turning on 2 leaves 1 and 3 reading 0.
    manager.getEngine(2)->setIgnition(1, 2);
    EXPECT_EQ(manager.getEngine(2)->getIgnition(2), 1);
    EXPECT_EQ(manager.getEngine(2)->getIgnition(1), 0);
    EXPECT_EQ(manager.getEngine(2)->getIgnition(3), 0);
}

}  // namespace
