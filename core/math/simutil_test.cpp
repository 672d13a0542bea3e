/*
 * Checks the simulator's small helpers against worked values, from random numbers, rounding and
 * digits to sets, border ordering, hold flags and list parsing. Every test builds its own objects,
 * so the tests can run in any order. The one shared state is the random generator, which the first
 * test reseeds before it relies on a draw. Input that a helper refuses with a fatal error is
 * checked with EXPECT_FATAL and the expected message.
 */
#include "core/math/simutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/testing/fatal_testing.h"
#include "platform/random.h"

namespace {

TEST(Random, HelpersFollowTheWindowsGenerator) {
    // x = x * 214013 + 2531011, bits 16..30: seed 1 gives 41, 18467, 6334.
    platform::seedRandom(1);
    // Each helper takes one draw, so these three calls must stay in this order. 41 maps onto 0..1,
    // 18467 onto -1..1 (about 0.127) and 6334 onto 10..20 (about 11.933).
    EXPECT_EQ(randomUnit(), 41.0f / 32767.0f);
    EXPECT_EQ(randomSigned(), 2.0f * 18467.0f / 32767.0f - 1.0f);
    EXPECT_EQ(randomRange(10.0f, 20.0f), 10.0f + 6334.0f / 32767.0f * 10.0f);
    platform::seedRandom(12345);
    std::uint32_t x = 12345;
    for (int i = 0; i < 5; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator depends on; the same overflow
        // in a signed int would be undefined.
        x = x * 214013u + 2531011u;
        EXPECT_EQ(platform::nextRandom(), static_cast<int>((x >> 16) & 0x7FFF));
    }
}

TEST(Numbers, Helpers) {
    // Half linear and half squared, computed on the magnitude with the sign put back: 0.5 * 2 +
    // 0.5 * 4 = 3, so -2 gives -3.
    EXPECT_DOUBLE_EQ(expoCurve(0.5, -2.0), -(0.5 * 2 + 0.5 * 4));
    EXPECT_EQ(powerOfTen(3), 1000.0);
    // A negative exponent gives 1, not 0.01.
    EXPECT_EQ(powerOfTen(-2), 1.0);
    EXPECT_EQ(powerOfTenInt(0), 1);
    EXPECT_EQ(powerOfTenInt(4), 10000);
    EXPECT_DOUBLE_EQ(roundToDecimals(1.2345, 2), 1.23);
    EXPECT_DOUBLE_EQ(roundToDecimals(1.235, 1), 1.2);
    double v = 15;
    roundUpToStep(&v, 10);
    EXPECT_EQ(v, 20);
    // A value already on a step still moves on to the next one, so 20 becomes 30.
    roundUpToStep(&v, 10);
    EXPECT_EQ(v, 30);
    v = 7;
    roundUpToStep(&v, 0);  // no step: left alone
    EXPECT_EQ(v, 7);
    v = 2147483647.0;
    // The next multiple is one past the largest 32-bit int, so the step count cannot be raised in
    // 32 bits.
    roundUpToStep(&v, 1);
    EXPECT_EQ(v, 2147483648.0);
    v = -2147483648.0;
    roundUpToStep(&v, -1);  // the quotient does not fit in 32 bits
    EXPECT_EQ(v, -2147483649.0);
    // Digits count from 0 at the units place; a position beyond the top digit reads as 0.
    EXPECT_EQ(decimalDigit(12345, 0), 5u);
    EXPECT_EQ(decimalDigit(12345, 3), 2u);
    EXPECT_EQ(decimalDigit(12345, 7), 0u);
    unsigned n = 12345;
    // The return value is the digit that was replaced: the hundreds digit 3 becomes 9.
    EXPECT_EQ(setDecimalDigit(&n, 2, 9), 3u);
    EXPECT_EQ(n, 12945u);
    // Only the last digit of 17 is stored, so nothing carries into the tens: 12945 becomes 12947.
    EXPECT_EQ(setDecimalDigit(&n, 0, 17), 5u);
    EXPECT_EQ(n, 12947u);
    EXPECT_DOUBLE_EQ(scaledRatio(3, 4, 8), 6);
}

TEST(Numbers, LimitLargestComponent) {
    SVector v(3, 4, 12);
    // The largest component, 12, is over the limit of 6, so all three are halved and the direction
    // is kept.
    EXPECT_TRUE(limitLargestComponent(v, 6));
    EXPECT_DOUBLE_EQ(v.x, 1.5);
    EXPECT_DOUBLE_EQ(v.y, 2);
    EXPECT_DOUBLE_EQ(v.z, 6);
    SVector w(-100, 1, 2);  // the largest signed component is 2
    EXPECT_FALSE(limitLargestComponent(w, 6));
    EXPECT_EQ(w.x, -100);
}


TEST(IntSet, CopiesAreDeep) {
    IntSet a(4);
    a.items[0] = 7;
    a.items[1] = 9;
    a.count = 2;
    // The clone keeps the capacity of 4, not just the two items in use, and the caller has to
    // delete it.
    IntSet* b = a.clone();
    EXPECT_EQ(b->capacity, 4);
    EXPECT_EQ(b->count, 2);
    EXPECT_NE(b->items, a.items);
    EXPECT_EQ(b->items[1], 9);
    delete b;
    IntSet empty(0);
    EXPECT_EQ(empty.items, nullptr);
    // The target has no storage yet, so assign must allocate before it copies.
    empty.assign(a);
    EXPECT_EQ(empty.items[0], 7);
    IntSet none(-3);
    EXPECT_EQ(none.items, nullptr);
}

TEST(BorderPatrol, WalksClockwiseFromTheSouthernmostPoint) {
    UBorderPatrol b;
    b.clear();
    // Slot 0 belongs to the start, so an empty border already counts 1. Four added points bring it
    // to 5, and one more is fatal.
    EXPECT_EQ(b.count, 1);
    b.addPoint(makePosition(-10, 0, 0));      // south
    b.addPoint(makePosition(0, 10, 0));       // east
    b.addPoint(makePosition(10, 0, 0));       // north
    b.addPoint(makePosition(0, 1295990, 0));  // west, across the seam
    EXPECT_EQ(b.count, 5);
    EXPECT_FATAL(b.addPoint(makePosition(1, 1, 0)), "UBorderPatrol: too many points");
    b.setStart(makePosition(0, 0, 0));
    EXPECT_EQ(b.count, 1);
    // Going clockwise from the south point in slot 1, the walk meets west (slot 4), north (slot 3)
    // and east (slot 2), which get orders 2, 3 and 4.
    EXPECT_EQ(b.points[1].order, 0.0f);
    EXPECT_EQ(b.points[1].weight, 1.875f);
    EXPECT_EQ(b.points[4].order, 2.0f);
    EXPECT_EQ(b.points[3].order, 3.0f);
    EXPECT_EQ(b.points[2].order, 4.0f);
    EXPECT_EQ(b.points[0].order, 0.0f);

    UBorderPatrol again = b;
    for (SBorderPoint& p : again.points) p.order = 0.0f;
    EXPECT_TRUE(again.orderBorder());

    UBorderPatrol lowest;
    lowest.clear();
    for (int i = 1; i <= 4; ++i) lowest.addPoint(makePosition(10.0 * i, 0, 0));
    lowest.points[0].latitude = -5;  // the start itself is the southernmost point
    EXPECT_FALSE(lowest.orderBorder());

    // A walk that comes back to the start fails.
    UBorderPatrol back;
    back.clear();
    back.addPoint(makePosition(100, 100, 0));
    back.addPoint(makePosition(-50, 50, 0));
    back.addPoint(makePosition(100, 0, 0));
    back.addPoint(makePosition(0, 200, 0));
    EXPECT_FALSE(back.orderBorder());
}

TEST(FuelGrade, NamesAndCodes) {
    EXPECT_STREQ(fuelGradeName(8), "AVGAS_100LL");
    EXPECT_STREQ(fuelGradeName(1024), "AUTOMOTIVE");
    EXPECT_STREQ(fuelGradeName(3), "Unknown");
    EXPECT_EQ(parseFuelGrade("JET_A1PLUS"), 128);
    // Names match exactly: lower case or a trailing space gives 0, the answer for no match.
    EXPECT_EQ(parseFuelGrade("jet_a"), 0);
    EXPECT_EQ(parseFuelGrade("JET_A "), 0);
}

TEST(MotionHold, FlagsAndValues) {
    SMotionHold h;
    h.setHoldsAngle2(true);
    EXPECT_EQ(h.flags, 16);
    EXPECT_TRUE(h.holdsAnyAngle());
    EXPECT_FALSE(h.holdsAnyVelocity());
    h.setHoldsVelocity3(true);
    // Clearing one hold must leave the others set: 16 + 128 without 16 is 128.
    h.setHoldsAngle2(false);
    EXPECT_EQ(h.flags, 128);
    EXPECT_TRUE(h.holdsVelocity3());
    h.setHeldAltitude(1500.5f);
    h.setHeldAngle3(0.25f);
    EXPECT_EQ(h.altitude, 1500.5f);
    EXPECT_EQ(h.roll, 0.25);
}

std::vector<std::string> texts(const StringList& list) {
    std::vector<std::string> out;
    // List positions run from 1 up to and including count().
    for (std::uint32_t i = 1; i <= list.count(); ++i) out.emplace_back(list.at(i)->text());
    return out;
}

TEST(ListValues, SplitAndParse) {
    StringList list;
    // Commas, blanks and tabs all separate, and a run of them yields no empty entries.
    splitStringList(" NAV1,, NAV2\tCOM1 ,", list);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"NAV1", "NAV2", "COM1"}));

    struct Case {
        const char* text;
        int result;
        const char* first;
        const char* rest;
    } cases[] = {
        {"NAV1, NAV2 COM1", 3, "NAV1", "NAV2 COM1"},
        {"NAV1,NAV2", 2, "NAV1", "NAV2"},
        {"  NAV1  ", 1, "NAV1", "-"},
        {"A,B,C,D", 3, "A", "B C D"},
    };
    // The result is the number of pieces but stops at 3, so four pieces also give 3. Everything
    // after the first piece is joined again with single blanks.
    for (const Case& c : cases) {
        StringSB first, rest("-");  // one piece leaves rest alone
        EXPECT_EQ(parseStringList(c.text, first, rest), c.result) << c.text;
        EXPECT_STREQ(first.text(), c.first);
        EXPECT_STREQ(rest.text(), c.rest);
    }
    StringSB first, rest;
    // Text made only of separators has no first piece, which is fatal rather than a result of 0.
    EXPECT_FATAL(parseStringList(" , ", first, rest), "Invalid format");
    // The marker counts even with other text around it.
    EXPECT_TRUE(isEndOfFileMarker("abc <endf> def"));
    EXPECT_FALSE(isEndOfFileMarker("<END>"));
}

}  // namespace
