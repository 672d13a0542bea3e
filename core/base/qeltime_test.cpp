/*
 * Pins down calendar times, durations, time spans and the tick timer, for the greater part by
 * comparing printed text. A test builds a time through date() or by parsing, changes it and hands
 * it to text(), so that one comparison covers the date, the clock and the milliseconds together.
 * Dates are given and printed with month and day counted from 1, while the fields hold them from
 * 0; tests that touch the fields count accordingly.
 */
#include "core/base/qeltime.h"

#include <gtest/gtest.h>

#include <string>

#include "support/testing/fatal_testing.h"
#include "wincore/clock.h"

namespace {

CQelTime date(int month, int day, int year, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    CQelTime t;
    t.setDate(month, day, year);
    t.setTime(hour, minute, second, ms);
    return t;
}

// Milliseconds appear only when they are not 0, as a fourth clock field of three digits: 7 ms ends
// the text in ":007".
std::string text(const CQelTime& t) {
    char d[64], c[64];
    t.formatDate(d, sizeof d);
    t.formatTime(c, sizeof c);
    return std::string(d) + " " + c;
}

// Units that are 0 are left out and a printed one ends in a space, so a duration of nothing gives
// an empty text.
std::string text(const SDuration& d) {
    char out[256];
    d.formatDuration(out, sizeof out);
    return out;
}

TEST(QelTime, NewTimeIsFirstOfJanuaryYearOne) { EXPECT_EQ(text(CQelTime()), "1/1/0001 0:00:00"); }

TEST(QelTime, ParsesDateAndTimeTokens) {
    CQelTime t;
    t.parse("7/4/2001 13:45:10:5");
    // The last clock field is a decimal fraction of a second, so 5 means 500 ms.
    EXPECT_EQ(text(t), "7/4/2001 13:45:10:500");
    EXPECT_EQ(t.month, 6);
    EXPECT_EQ(t.day, 3);

    // The third case traced: the nine digits kept are 123456789 ms, or 34:17:36.789; added to
    // 1:02:03 this makes 35:19:39.789, which is one day and 11:19:39:789.
    const struct {
        const char* input;
        const char* result;
    } cases[] = {
        {"10:30", "1/1/0001 0:10:30"},                             // one colon is minute:second
        {"1/1/2000 1:2:3:05", "1/1/2000 1:02:03:050"},             // 05 gives 50 ms
        {"1/1/2000 1:2:3:123456789999", "1/2/2000 11:19:39:789"},  // nine digits read, carried
        {"12/31/1999 23:59:60", "1/1/2000 0:00:00"},
        {"  1/1/2000  ignored 12:00:00", "1/1/2000 12:00:00"},
        {"1/1/000000000000000000000000000000000002001", "1/1/2001 0:00:00"},
    };
    for (const auto& c : cases) {
        CQelTime p;
        p.parse(c.input);
        EXPECT_EQ(text(p), c.result) << c.input;
    }
}

TEST(QelTime, InvalidDatesAreFatal) {
    // 1528 divides by four, yet its 29 February is refused: before 1532 that alone does not make a
    // leap year.
    for (const char* input :
         {"2/30/2001", "2/29/1900", "2/29/1528", "0/1/2001", "13/1/2001", "1/32/2001", "1/1/0", "1/1/2000 1:0:0:0:0"}) {
        CQelTime t;
        const std::string expected = std::string(input).find("0:0:0:0") != std::string::npos
                                         ? "Too many delimiters"
                                         : std::string("Illegal time/date ") + input;
        EXPECT_FATAL(t.parse(input), expected);
    }
    CQelTime ok;
    ok.parse("2/29/2000");
    EXPECT_TRUE(ok.isValid());
}

TEST(QelTime, NormaliseCarriesEveryField) {
    // The full second held in the milliseconds must carry through second, minute, hour, day and
    // month into the year.
    CQelTime t = date(12, 31, 1999, 23, 59, 59, 1000);
    t.normalise();
    EXPECT_EQ(text(t), "1/1/2000 0:00:00");
    t = date(1, 1, 2001);
    t.month = 13;  // a month outside the year is carried, not walked forever
    // Counted from 0, month 13 of 2001 is February 2002 and day 40 is the 41st day; the 28 days of
    // that February leave 13 March.
    t.day = 40;
    t.normalise();
    EXPECT_EQ(text(t), "3/13/2002 0:00:00");
}

TEST(QelTime, HugeFieldsNeitherHangNorOverflow) {
    CQelTime t = date(1, 1, 1600);
    // Day 0 is the first of the month, so this value is itself the distance from 1 January 1600,
    // and daysBetween must give it back. Carrying month by month would take some seventy million
    // steps.
    t.day = 2147483646;
    t.normalise();
    EXPECT_TRUE(t.isValid());
    EXPECT_EQ(t.daysBetween(date(1, 1, 1600)), 2147483646);
    t = date(1, 1, 1000);
    t.subtractDuration(SDuration(0, 0, 2147483647, 0, 0, 0, 0));
    EXPECT_EQ(date(1, 1, 1000).daysBetween(t), 2147483647);
    t.year = 2147483647;
    t.month = 11;
    t.day = 2147483647;
    t.normalise();
    EXPECT_EQ(t.year, 2147483647);  // clamped, not wrapped
}

TEST(QelTime, LeapRule) {
    // 1200, a multiple of 400, is leap although it lies before 1532, where 1528 is not.
    const struct {
        int year;
        bool leap;
    } cases[] = {{2000, true},  {1900, false}, {2004, true}, {2001, false}, {1600, true},
                 {1528, false}, {1200, true},  {1532, true}, {1536, true},  {1700, false}};
    for (const auto& c : cases) EXPECT_EQ(CQelTime::isLeapYear(c.year), c.leap) << c.year;
    // The month counts from 0: 1 is February and 3 is April. 12 lies outside the year and gives 0
    // days.
    EXPECT_EQ(CQelTime::daysInMonth(1, 2000), 29);
    EXPECT_EQ(CQelTime::daysInMonth(3, 2001), 30);
    EXPECT_EQ(CQelTime::daysInMonth(12, 2001), 0);
}

TEST(QelTime, Formats) {
    EXPECT_EQ(text(date(7, 4, 2001, 9, 5, 3)), "7/4/2001 9:05:03");
    EXPECT_EQ(text(date(7, 4, 2001, 9, 5, 3, 7)), "7/4/2001 9:05:03:007");
    EXPECT_STREQ(date(12, 25, 987, 23, 59, 0).formatDate().text(), "12/25/0987");
    EXPECT_STREQ(date(12, 25, 987, 23, 59, 0).formatTime().text(), "23:59:00");
    // The least int is written as a difference because 2147483648 does not fit an int.
    EXPECT_STREQ(SDuration(-1, 0, 0, 0, 0, 0, -2147483647 - 1).formatDuration().text(), "-1 years -2147483648 msec ");
}

TEST(QelTime, AddAndSubtractDurations) {
    CQelTime t = date(12, 31, 2001, 23);
    // 23 + 25 is hour 48, two whole days after the start of 31 December.
    t.addDuration(SDuration(0, 0, 0, 25, 0, 0, 0));
    EXPECT_EQ(text(t), "1/2/2002 0:00:00");

    CQelTime noon = date(1, 1, 2000, 12);
    // The borrowed second must leave ms at 0, not at 1000 with the second one too low.
    noon.subtractDuration(SDuration(0, 0, 0, 0, 0, 0, 1000));
    EXPECT_EQ(text(noon), "1/1/2000 11:59:59");
    EXPECT_EQ(noon.ms, 0);

    CQelTime newYear = date(1, 1, 2000);
    EXPECT_EQ(text(newYear.minus(SDuration(0, 0, 1, 0, 0, 0, 1))), "12/30/1999 23:59:59:999");
    // One year and 13 months are 25 months, from January 2000 back to December 1997. minus leaves
    // newYear itself as it was, so both checks start from the same time.
    EXPECT_EQ(text(newYear.minus(SDuration(1, 13, 0, 0, 0, 0, 0))), "12/1/1997 0:00:00");
    // a month is added without clamping the day
    CQelTime endOfJanuary = date(1, 31, 2001);
    endOfJanuary.addDuration(SDuration(0, 1, 0, 0, 0, 0, 0));
    EXPECT_EQ(endOfJanuary.month, 1);
    EXPECT_EQ(endOfJanuary.day, 30);
    EXPECT_FALSE(endOfJanuary.isValid());
}

TEST(QelTime, DifferenceWalksMonthsBack) {
    // Sixteen calendar days less one hour: the missing hour is borrowed from the days, giving 15
    // days and 23 hours.
    const SDuration d = date(1, 5, 2000, 1).difference(date(12, 20, 1999, 2));
    EXPECT_EQ(d.years, 0);
    EXPECT_EQ(d.months, 0);
    EXPECT_EQ(d.days, 15);
    EXPECT_EQ(d.hours, 23);
    // The whole year is taken first, to 28 February 2001, and one day remains; the leap day of
    // 2000 does not show.
    const SDuration year = date(3, 1, 2001).difference(date(2, 28, 2000));
    EXPECT_EQ(year.years, 1);
    EXPECT_EQ(year.months, 0);
    EXPECT_EQ(year.days, 1);
}

TEST(QelTime, CalendarDays) {
    EXPECT_EQ(date(1, 5, 2000).daysBetween(date(12, 20, 1999)), 16);
    // Only the dates count: the 23 hours do not make it 17 days. The sign follows the order of the
    // two times.
    EXPECT_EQ(date(12, 20, 1999).daysBetween(date(1, 5, 2000, 23)), -16);
    EXPECT_EQ(date(1, 1, 1533).daysBetween(date(1, 1, 1531)), 731);  // 1532 is the first leap year by fours

    const struct {
        CQelTime t;
        int weekday;
    } weekdays[] = {{date(7, 27, 1997), 1},
                    {date(7, 26, 1997), 7},
                    {date(7, 20, 1997), 1},
                    {date(1, 1, 2000), 7},
                    {date(7, 4, 2001), 4}};
    // Weekdays run from 1 for Sunday to 7 for Saturday.
    for (const auto& c : weekdays) EXPECT_EQ(c.t.dayOfWeek(), c.weekday) << text(c.t);

    EXPECT_EQ(date(1, 1, 2001).dayOfYear(), 1);
    EXPECT_EQ(date(12, 31, 2000).dayOfYear(), 366);
    EXPECT_EQ(date(12, 31, 1900).dayOfYear(), 365);
}

TEST(QelTime, JulianDay) {
    EXPECT_DOUBLE_EQ(date(1, 1, 2000, 12).julianDay(), 2451545.0);
    // Julian days begin at noon: 19:26:24 is 26784 seconds past it, and 26784 / 86400 is 0.31.
    EXPECT_DOUBLE_EQ(date(10, 4, 1957, 19, 26, 24).julianDay(), 2436116.31);
}

TEST(QelTime, Comparisons) {
    const CQelTime a = date(1, 1, 2000, 10, 0, 0, 1);
    const CQelTime b = date(1, 1, 2000, 10, 0, 0, 2);
    EXPECT_TRUE(a.isBefore(b));
    EXPECT_TRUE(a.isAtOrBefore(a));
    EXPECT_FALSE(a.isAfter(b));
    EXPECT_TRUE(b.isAtOrAfter(a));
    EXPECT_TRUE(date(12, 31, 1999).isBefore(date(1, 1, 2000)));
}

TEST(QelTime, SetSecondsDoesNotWrapHours) {
    CQelTime t;
    t.ms = 5;
    // 90061 is 25 * 3600 + 60 + 1. The hours stay at 25 instead of passing into the day, and ms is
    // cleared.
    t.setSeconds(90061);
    EXPECT_EQ(t.hour, 25);
    EXPECT_EQ(t.minute, 1);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.ms, 0);
}

TEST(Duration, ParsesUnitPairsAndClockForms) {
    const struct {
        const char* input;
        const char* result;
    } cases[] = {
        {"2 hours 30 min", "2 hours 30 min "},
        {"2 days 1 week", "9 days "},
        {"1 week 2 days", "2 days "},  // the days pair replaces the weeks
        {"1:02:03", "1 hours 2 min 3 sec "},
        {"4:05", "4 min 5 sec "},
        {"0:0:1:5", "1 sec 500 msec "},
        {"3 year 1 mon 5 second 7 msec", "3 years 1 months 5 sec 7 msec "},
        {"1 days 2 hours ", "1 days 2 hours "},  // what formatDuration writes reads back
        {"000000000000000000000000000000000000002 hours", "2 hours "},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Starting with 9 in the fields shows that parsing clears the units the text does not
        // name, even for an empty text.
        SDuration d(9, 9, 9, 9, 9, 9, 9);
        d.parseDuration(c.input);
        EXPECT_EQ(text(d), c.result) << c.input;
    }
}

TEST(Duration, UnknownUnitsAndColonsAreFatal) {
    SDuration d;
    EXPECT_FATAL(d.parseDuration("5 parsecs"), "Unrecognized token parsecs");
    EXPECT_FATAL(d.parseDuration("5 Hours"), "Unrecognized token Hours");
    // A second space makes the unit token empty, which is refused like an unknown one.
    EXPECT_FATAL(d.parseDuration("5  hours"), "Unrecognized token ");
    EXPECT_FATAL(d.parseDuration("1:2:3:4:5"), "Too many delimiters");
}

TEST(Duration, SetHoursAndSums) {
    SDuration d;
    d.setHours(2.75);
    EXPECT_EQ(text(d), "2 hours 45 min ");
    // The parts are cut toward zero, so hours and minutes share the sign: -1 hour and -30 minutes,
    // not -2 hours and 30 minutes.
    d.setHours(-1.5);
    EXPECT_EQ(d.hours, -1);
    EXPECT_EQ(d.minutes, -30);

    // One millisecond carries through the seconds, minutes and hours into a second day.
    const SDuration sum = SDuration(0, 1, 1, 23, 59, 59, 999).plusDuration(SDuration(0, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(text(sum), "1 months 2 days ");
    EXPECT_EQ(text(SDuration(0, 0, 1, 2, 0, 0, 0)), "1 days 2 hours ");
}

TEST(TimeSpan, ContainsBothEnds) {
    CQelTimeSpan span;
    span.set(date(1, 1, 2000), date(1, 2, 2000));
    EXPECT_TRUE(span.contains(date(1, 1, 2000)));
    EXPECT_TRUE(span.contains(date(1, 2, 2000)));
    EXPECT_FALSE(span.contains(date(1, 2, 2000, 0, 0, 0, 1)));
}

TEST(TimeSpan, TimeOfDaySpanMayRunPastMidnight) {
    auto clock = [](int h, int m) { return date(1, 1, 1, h, m); };
    CTimeOfDaySpan night;
    // A start later than the end means the span wraps: from 22:00 to midnight and from midnight to
    // 6:00.
    night.set(clock(22, 0), clock(6, 0));
    EXPECT_TRUE(night.contains(date(5, 5, 2005, 23, 30)));  // the date is ignored
    EXPECT_TRUE(night.contains(clock(5, 0)));
    EXPECT_FALSE(night.contains(clock(12, 0)));

    CTimeOfDaySpan day;
    day.set(clock(8, 0), clock(17, 0));
    EXPECT_TRUE(day.contains(clock(8, 0)));
    EXPECT_TRUE(day.contains(clock(17, 0)));
    EXPECT_FALSE(day.contains(date(1, 1, 1, 17, 0, 0, 1)));
}

TEST(Timer, MeasuresOnTheProgramClock) {
    CTimer timer;
    const std::uint32_t started = timer.start();
    EXPECT_EQ(timer.startTicks, started);
    const std::uint32_t elapsed = timer.elapsed();
    EXPECT_EQ(timer.startTicks, started);
    EXPECT_LT(elapsed, kTicksPerSecond);
    // Unlike elapsed, which leaves the start alone, lap moves the start to the present tick and
    // keeps the time passed in elapsedTicks.
    const std::uint32_t lapped = timer.lap();
    EXPECT_EQ(timer.startTicks, lapped);
    EXPECT_EQ(timer.elapsedTicks, lapped - started);
}

}  // namespace
