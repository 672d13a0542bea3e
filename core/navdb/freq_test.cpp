/*
 * Checks the arithmetic of the frequency classes, which keep a value as a whole part and
 * thousandths beside settings for spacing, limits and digit base. Expected values are compared as
 * text from freqText, so a lost leading zero shows up as a mismatch. Where a constructor would
 * snap the value first, rawFreq plants it directly in the fields. The tests share no objects and
 * can run in any order.
 */
#include "core/navdb/freq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Adding 1000 and dropping the first character pads the fraction to three digits: 50 becomes 1050,
// then "050". This holds for fractions below 1000.
std::string freqText(const CFreq& f) {
    return std::to_string(f.whole) + "." + std::to_string(1000 + f.fraction).substr(1);
}

// A frequency of the given spacing holding a raw value, not yet snapped.
CFreq rawFreq(std::uint32_t whole, std::uint32_t fraction, std::uint32_t spacing) {
    // The fields are written after construction, so the constructor's own snapping cannot alter
    // them.
    CFreq f(0.0, 1);
    f.whole = whole;
    f.fraction = fraction;
    f.spacing = spacing;
    return f;
}

}  // namespace

// Spacing 2 gives steps of 25 and spacing 3 steps of 50. So 962, which is 12 from 950 and 13 from
// 975, goes down while 963 goes up, and 75, equally far from 50 and 100, takes 50.
TEST(Freq, SnapsToTheNearestChannelKeepingTheFirstOfATie) {
    const struct {
        std::uint32_t spacing, whole, fraction;
        const char* expected;
    } cases[] = {
        {1, 118, 4, "118.000"},    // as near 0 as 8: the first wins
        {1, 118, 13, "118.017"},
        {1, 118, 96, "118.092"},   // as near 92 as the next hundred: it stays
        {1, 118, 97, "118.100"},
        {1, 118, 997, "119.000"},  // the next hundred is the next whole unit
        {1, 118, 500, "118.500"},
        {3, 118, 74, "118.050"},
        {3, 118, 75, "118.050"},
        {3, 118, 76, "118.100"},
        {2, 118, 962, "118.950"},
        {2, 118, 963, "118.975"},
        {0, 118, 975, "118.000"},  // no spacing: no fraction
    };
    for (const auto& c : cases) {
        CFreq f = rawFreq(c.whole, c.fraction, c.spacing);
        f.snapToChannel();
        EXPECT_EQ(freqText(f), c.expected) << c.spacing << " " << c.fraction;
    }
    CFreq odd = rawFreq(118, 13, 7);  // an unknown spacing leaves the value alone
    odd.snapToChannel();
    EXPECT_EQ(freqText(odd), "118.013");
}

TEST(Freq, DoublesAreTruncatedAndSnappedOnlyWithDefaults) {
    // 118.1 has no exact binary form and its fraction lies just under 0.1, so cutting to
    // thousandths leaves 99. With defaults, that 99 is then snapped to 100.
    EXPECT_EQ(freqText(CFreq(118.1, 0)), "118.099");
    EXPECT_EQ(freqText(CFreq(118.1, 1)), "118.100");
    // What a damaged file holds is no frequency, whatever the class.
    for (double bad : {std::nan(""), -1.0, -0.5, 1e30, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(freqText(CFreq(bad, 1)), "0.000") << bad;
        EXPECT_EQ(freqText(CFreq(bad, 0)), "0.000") << bad;
        EXPECT_EQ(freqText(CNavFreq(bad)), "0.000") << bad;
        EXPECT_EQ(freqText(CComFreq(bad)), "0.000") << bad;
        EXPECT_EQ(CNDBFreq(bad).whole, 0u) << bad;
        EXPECT_EQ(CTransponderFreq(bad).whole, 0u) << bad;
    }
}

TEST(Freq, ChannelStepsWrapTheTenthsWithinTheWholePart) {
    CFreq f = rawFreq(118, 975, 2);
    f.snapToChannel();
    // The step returns the new fraction. 975 plus 25 comes round to 0 and the whole part stays
    // 118, so the step back restores 975.
    EXPECT_EQ(f.nextChannel(), 0u);
    EXPECT_EQ(freqText(f), "118.000");
    EXPECT_EQ(f.previousChannel(), 975u);
    EXPECT_EQ(freqText(f), "118.975");
    // On the fine grid 92 is the last channel of a hundred, so the next one after 492 is 500, a
    // step of 8.
    CFreq fine = rawFreq(121, 492, 1);
    fine.snapToChannel();
    fine.nextChannel();
    EXPECT_EQ(freqText(fine), "121.500");
    CNavFreq nav(117.95);
    nav.nextChannel();
    EXPECT_EQ(freqText(nav), "117.000");
}

// Position 0 is the units digit, positive positions lie to its left and negative ones in the
// fraction. A COM or NAV result past a limit comes back at the other end with its fraction kept:
// 137.975 becomes 118.975, and 107.500 becomes 117.500. Transponder digits count in octal and turn
// alone, so 1277 gives 1270 and not 1300.
TEST(Freq, DigitStepsCarryAndWrapAtTheLimits) {
    const struct {
        const char* label;
        std::unique_ptr<CFreq> f;
        int position;
        bool up;
        const char* expected;
    } cases[] = {
        {"COM past the top", std::make_unique<CComFreq>(136.975), 0, true, "118.975"},
        {"NAV tenths carry", std::make_unique<CNavFreq>(117.95), -1, true, "108.050"},
        {"NAV below the bottom", std::make_unique<CNavFreq>(108.5), 0, false, "117.500"},
        {"COM tens carry into hundreds", std::make_unique<CComFreq>(121.092), -2, true, "121.102"},
        {"transponder without carry", std::make_unique<CTransponderFreq>(1277.0), 0, true, "1270.000"},
        {"transponder borrow wraps the digit", std::make_unique<CTransponderFreq>(777.0), 3, false, "7777.000"},
        {"NDB hundreds", std::make_unique<CNDBFreq>(350.0), 2, true, "450.000"},
    };
    for (const auto& c : cases) {
        if (c.up)
            c.f->incrementDigit(c.position);
        else
            c.f->decrementDigit(c.position);
        EXPECT_EQ(freqText(*c.f), c.expected) << c.label;
    }
    // Without a high limit every nonzero whole part is past it after a step.
    CFreq plain;
    plain.whole = 5;
    // The range test accepts this value, yet the step that follows drops its whole part: 5.000
    // would become 5.001 and ends as 0.001.
    EXPECT_TRUE(plain.isInRange());
    plain.incrementDigit(-3);
    EXPECT_EQ(freqText(plain), "0.001");
    // A borrow from nothing ends instead of running through every digit.
    CFreq empty(0.0, 1);
    empty.highWhole = 0;
    // No higher digit can lend to this zero. The point is that the call returns, so the resulting
    // value is not checked.
    empty.decrementDigit(0);
    SUCCEED();
}

TEST(Freq, TypedDigitsAndPlainSteppers) {
    CComFreq f(121.5);
    f.setDigit(1, 13);  // the digit modulo 10
    EXPECT_EQ(freqText(f), "131.500");
    // A typed digit is not snapped: 507 is no channel and still stays as entered.
    f.setDigit(-3, 7);
    EXPECT_EQ(freqText(f), "131.507");
    CTransponderFreq code(1277.0);
    // The result tells whether the digit wrapped: 7 to 0 and 0 to 7 give true, 7 to 6 gives false.
    EXPECT_TRUE(code.stepDigitUp(0));
    EXPECT_EQ(code.whole, 1270u);
    EXPECT_TRUE(code.stepDigitDown(0));
    EXPECT_EQ(code.whole, 1277u);
    EXPECT_FALSE(code.stepDigitDown(0));
    EXPECT_EQ(code.whole, 1276u);
}

TEST(Freq, RangesAndClampingTakeTheClassSettings) {
    // Zero is no frequency for the plain and COM classes but is a valid transponder code. 1238
    // fails because 8 is not an octal digit, although the number lies below 7777.
    EXPECT_FALSE(CFreq(0.0, 1).isInRange());
    EXPECT_FALSE(CComFreq(0.0).isInRange());
    EXPECT_TRUE(CTransponderFreq(0.0).isInRange());
    EXPECT_FALSE(CTransponderFreq(1238.0).isInRange());
    EXPECT_FALSE(CTransponderFreq(8000.0).isInRange());
    EXPECT_TRUE(CTransponderFreq(7777.0).isInRange());

    // A converted COM value snaps to the NAV grid and takes the NAV limits.
    const CNavFreq converted(CComFreq(121.5));
    // Conversion snaps without clamping, so the value survives outside the NAV limits until
    // clampToRange is called.
    EXPECT_EQ(freqText(converted), "121.500");
    EXPECT_FALSE(converted.isInRange());

    CNavFreq nav(108.0);
    nav.whole = 121;
    nav.spacing = 1;  // a setting the clamp replaces
    // The result is 1 when the value had to be moved and 0 when it was already in range. The clamp
    // goes to the limit with its fraction, 117.950, and restores the class settings on the way.
    EXPECT_EQ(nav.clampToRange(), 1);
    EXPECT_EQ(freqText(nav), "117.950");
    EXPECT_EQ(nav.spacing, 3u);
    EXPECT_EQ(nav.lowWhole, 108u);
    EXPECT_EQ(nav.clampToRange(), 0);

    CComFreq low(118.0);
    low.whole = 100;
    EXPECT_EQ(low.clampToRange(), 1);
    EXPECT_EQ(freqText(low), "118.000");

    // The whole-unit classes give the limit's fraction only without defaults.
    CNDBFreq ndb(300.0);
    ndb.highFraction = 500;
    CFreq limit;
    // The limit is written into the caller's object along with the range settings, which is why
    // lowWhole can be read from it below.
    EXPECT_EQ(freqText(ndb.highLimit(limit, 0)), "1799.500");
    EXPECT_EQ(freqText(ndb.highLimit(limit, 1)), "1799.000");
    EXPECT_EQ(limit.lowWhole, 200u);
}

TEST(Freq, SetMHzGivesAnyClassThePlainDefaults) {
    CNavFreq nav(110.3);
    // On the NAV grid this value would have become 121.500. It keeps its 508 because setMHz
    // switches the object to the fine spacing first.
    nav.setMHz(121.508);
    EXPECT_EQ(freqText(nav), "121.508");
    EXPECT_EQ(nav.spacing, 1u);
    EXPECT_EQ(nav.highWhole, 9999u);
    nav = 110.33;  // the NAV assignment snaps to NAV channels
    EXPECT_EQ(freqText(nav), "110.350");
    EXPECT_EQ(nav.spacing, 3u);
    CTransponderFreq code;
    code = 1200.9;
    EXPECT_EQ(freqText(code), "1200.000");
    EXPECT_EQ(code.digitBase, 8u);
}

TEST(Freq, ClonesArePlainWithTheValueAndSettings) {
    const CNavFreq nav(117.95);
    // The caller owns the clone. Its dynamic type is the base class, so the NAV behaviour survives
    // only as copied settings.
    std::unique_ptr<CFreq> copy(nav.clone());
    const CFreq& made = *copy;
    EXPECT_EQ(typeid(made), typeid(CFreq));
    EXPECT_EQ(*copy, nav);
    EXPECT_EQ(copy->spacing, 3u);
    EXPECT_EQ(copy->lowWhole, 108u);
    EXPECT_EQ(nav.selfTest(), nav.selfTest());  // no state of its own
    EXPECT_EQ(freqText(nav), "117.950");
}

TEST(Freq, FormatsCutDigitsAndStayInTheBuffer) {
    const struct {
        std::uint32_t whole, fraction;
        int wholeDigits, fractionDigits;
        const char* expected;
    } cases[] = {
        {118, 275, 3, 2, "118.27"}, {118, 275, 0, 3, ".275"}, {118, 275, 3, 1, "118.2"},
        {350, 0, 4, 0, "0350"},     {118, 50, 3, 3, "118.050"}, {118, 50, 3, 4, "118.0050"},
    };
    for (const auto& c : cases) {
        char buffer[32];
        // Digits are cut, not rounded: 275 at two digits is 27. Zero whole digits leave the point
        // in front, zero fraction digits drop the point too, and wider fields are filled with
        // zeros on the left.
        rawFreq(c.whole, c.fraction, 0).format(buffer, sizeof buffer, c.wholeDigits, c.fractionDigits);
        EXPECT_STREQ(buffer, c.expected) << c.whole << "." << c.fraction;
    }
    // The buffer starts without a terminator, so the zero found at its end must have been put
    // there by format, even with 200 digits asked for in five bytes.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    CFreq(118.275, 0).format(small, sizeof small, 200, 3);
    EXPECT_EQ(small[4], 0);
}

TEST(Freq, ComparisonsUseTheValueOnly) {
    const CComFreq com(121.5);
    const CNavFreq nav(121.5);
    // The two objects differ in spacing and limits, which the comparison ignores.
    EXPECT_TRUE(com == nav);
    EXPECT_TRUE(com <= nav && com >= nav);
    EXPECT_TRUE(CFreq(121.45, 1) < com);
    EXPECT_TRUE(CFreq(122.0, 1) > com);
    EXPECT_EQ(com.toKHz(), 121500);
    EXPECT_DOUBLE_EQ(com.toMHz(), 121.5);
}
