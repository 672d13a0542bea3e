#include "core/sim/damage.h"

#include <gtest/gtest.h>

#include "core/base/testing/streamtext.h"

namespace {

CDamageData ratedFor(const std::string& body, const char* type = "sveh") {
    CDamageData d;
    readFromText(d, "<bgno>\n" + body + "<endo>\n", type);
    return d;
}

TEST(DamageData, APartWithoutHistoryStartsNew) {
    CDamageData d = ratedFor("<perd>\n2000\n<rpar>\n0.3\n");
    EXPECT_DOUBLE_EQ(d.lifeFraction(), 1.0);
    EXPECT_DOUBLE_EQ(d.wearFraction(), 0.0);
    EXPECT_FALSE(d.isWornOut());
    CDamageData none;
    EXPECT_DOUBLE_EQ(none.lifeFraction(), 1.0);
    EXPECT_FALSE(none.isWornOut());
}

TEST(DamageData, ALifeBeyondTheMeterStopsAtItsEnds) {
    struct Case {
        const char* value;
        double hours;
    };
    const Case cases[] = {{"1e30", 2147483647.0}, {"-5", 0.0}, {"nan", 0.0}, {"12.5", 12.5}};
    for (const Case& c : cases) {
        const CDamageData d = ratedFor(std::string("<perd>\n") + c.value + "\n");
        EXPECT_DOUBLE_EQ(d.ratedLife.hours(), c.hours) << c.value;
        EXPECT_GE(d.ratedLife.wholeHours, 0) << c.value;
    }
}

TEST(DamageData, ConsumesAndRestoresLifeWithinItsBounds) {
    CDamageData d = ratedFor("<perd>\n10\n");
    d.consumeSeconds(3600.0f * 8.0f);
    EXPECT_NEAR(d.lifeFraction(), 0.2, 1e-6);
    EXPECT_TRUE(d.isWornOut());
    d.consumeHours(5.5f);
    EXPECT_DOUBLE_EQ(d.lifeLeft.hours(), 0.0);
    d.restoreSeconds(3600.0f * 50.0f);
    EXPECT_DOUBLE_EQ(d.lifeLeft.hours(), 10.0);
    d.setWearFraction(0.75f);
    EXPECT_NEAR(d.lifeFraction(), 0.25, 1e-6);
    d.enabled = 0;
    d.consumeSeconds(100.0f);
    EXPECT_NEAR(d.lifeFraction(), 0.25, 1e-6);
    EXPECT_FALSE(d.isWornOut());
}

TEST(DamageData, HistoryKeepsOnlyTheLifeLeft) {
    CDamageData d = ratedFor("<perd>\n10\n<timr>\n4.5\n");
    EXPECT_NEAR(d.lifeFraction(), 0.45, 1e-6);
    EXPECT_EQ(writeToText(d, "sveh").find("timr"), std::string::npos);
    const std::string history = writeToText(d, "hist");
    EXPECT_NE(history.find("<timr> -- Total Usage Time (hours) --"), std::string::npos);
    CDamageData back = ratedFor("<perd>\n10\n");
    readFromText(back, history, "hist");
    EXPECT_NEAR(back.lifeFraction(), 0.45, 1e-6);
    CDamageData ignored = ratedFor("<perd>\n3\n", "hist");  // a history names no rated life
    EXPECT_DOUBLE_EQ(ignored.ratedLife.hours(), 0.0);
}

TEST(DamageData, ACrashReadsFullyWorn) {
    CDamageData d = ratedFor("<perd>\n10\n");
    CDamageData::crashState = 1;
    EXPECT_DOUBLE_EQ(d.lifeFraction(), 0.0);
    EXPECT_DOUBLE_EQ(d.wearFraction(), 1.0);
    CDamageData::crashState = 0;
    EXPECT_DOUBLE_EQ(d.lifeFraction(), 1.0);
}

TEST(DamageData, ConsumingBorrowsHoursNormally) {
    struct Case {
        std::int32_t hours;
        float seconds;
        float consumed;
        std::int32_t hoursLeft;
        float secondsLeft;
    };
    const Case cases[] = {
        {3, 0.0f, 1800.0f, 2, 1800.0f},  {2, 0.0f, 5400.0f, 0, 1800.0f},
        {1, 100.0f, 200.0f, 0, 3500.0f}, {1, 1000.0f, 200.0f, 1, 800.0f},
        {0, 100.0f, 200.0f, 0, 0.0f},    {500, 0.0f, 3600.0f * 400.0f, 100, 0.0f},  // far past 101 borrows
        {2, 0.0f, 1e30f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        CDamageData d = ratedFor("<perd>\n1000\n");
        d.lifeLeft = SHourMeter{c.hours, c.seconds};
        d.consumeSeconds(c.consumed);
        EXPECT_EQ(d.lifeLeft.wholeHours, c.hoursLeft) << c.hours << " h " << c.seconds << " s - " << c.consumed;
        EXPECT_FLOAT_EQ(d.lifeLeft.secs, c.secondsLeft) << c.hours << " h " << c.seconds << " s - " << c.consumed;
    }
}

TEST(DamageData, NormalizingCarriesWholeHoursAndKeepsAFullHourOfSeconds) {
    struct Case {
        std::int32_t hours;
        float seconds;
        std::int32_t wantHours;
        float wantSeconds;
    };
    const Case cases[] = {{0, 7200.0f, 1, 3600.0f}, {0, 7201.0f, 2, 1.0f}, {0, 3600.0f * 500.0f, 499, 3600.0f}};
    for (const Case& c : cases) {
        SHourMeter m{c.hours, c.seconds};
        m.normalize();
        EXPECT_EQ(m.wholeHours, c.wantHours) << c.seconds;
        EXPECT_FLOAT_EQ(m.secs, c.wantSeconds) << c.seconds;
    }
    CDamageData d = ratedFor("<perd>\n10\n");
    d.consumeHours(1.5f);
    EXPECT_EQ(d.lifeLeft.wholeHours, 8);
    EXPECT_FLOAT_EQ(d.lifeLeft.secs, 1800.0f);
    d.consumeHours(1e30f);
    EXPECT_DOUBLE_EQ(d.lifeLeft.hours(), 0.0);
}

}  // namespace
