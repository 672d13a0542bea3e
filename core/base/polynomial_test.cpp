/*
 * Checks reading, evaluating, writing and cloning of polynomials. Input goes through the stream
 * reader as a small tagged block, so tag handling and word splitting are exercised along with the
 * arithmetic. The fatal case relies on the catcher turning the report into an exception.
 */
#include "core/base/polynomial.h"

#include <gtest/gtest.h>

#include "core/base/testing/streamtext.h"
#include "support/testing/fatal_testing.h"

namespace {

TEST(Polynomial, EvaluatesAscendingPowersFromACoefLine) {
    // "1 2 3" at x = 2 is 1 + 2*2 + 3*4 = 17. The doubled comma adds no word, so the order stays
    // 2, and an empty line gives order -1.
    struct Case {
        const char* line;
        double x;
        double value;
        int order;
    } cases[] = {
        {"1 2 3", 2.0, 17.0, 2},
        {"1,2,,3", 2.0, 17.0, 2},
        {"4.5", -100.0, 4.5, 0},
        {"", 7.0, 0.0, -1},
        {"1 x 1", 3.0, 10.0, 2},  // a word that is not a number reads as 0
        {"0 0 0 0 0 0 0 0 0 1", 2.0, 512.0, 9},
    };
    for (const Case& c : cases) {
        CPolynomial p;
        readFromText(p, std::string("<bgno>\n<coef>\n") + c.line + "\n<endo>\n");
        EXPECT_EQ(p.getOrder(), c.order) << c.line;
        EXPECT_DOUBLE_EQ(p.evaluate(c.x), c.value) << c.line;
    }
}

TEST(Polynomial, ElevenCoefficientsAreFatal) {
    ScopedFatalCatcher fatal;
    CPolynomial p;
    try {
        readFromText(p, "<bgno>\n<coef>\n1 2 3 4 5 6 7 8 9 10 11\n<endo>\n");
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Polynomial: Specification exceeds Max Order");
    }
}

TEST(Polynomial, WritesSinglePrecisionSixDecimalsAndReadsThemBack) {
    CPolynomial p;
    // The third value is below six decimals and is written as 0.000000; it still counts as a word,
    // so the order read back stays 2.
    const double c[] = {0.5, 1.0 / 3.0, 0.0000001};
    p.setCoefficients(c, 3);
    const std::string text = writeToText(p);
    EXPECT_NE(text.find("<coef> -- Polynomial Coefficients --\n\t0.500000 0.333333 0.000000 \n"), std::string::npos)
        << text;
    CPolynomial back;
    readFromText(back, text);
    EXPECT_EQ(back.getOrder(), 2);
    EXPECT_DOUBLE_EQ(back.coefficient(1), 0.333333);
    EXPECT_DOUBLE_EQ(back.coefficient(2), 0.0);
}

TEST(Polynomial, CloneKeepsOrderTextAndCoefficients) {
    CPolynomial p;
    readFromText(p, "<bgno>\n<coef>\n1 -2 0.25\n<endo>\n");
    CPolynomial* copy = p.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getOrder(), 2);
    EXPECT_EQ(copy->getText(), p.getText());
    EXPECT_DOUBLE_EQ(copy->evaluate(4.0), p.evaluate(4.0));
    delete copy;
}

}  // namespace
