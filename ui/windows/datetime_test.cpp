/*
 * Drives a CUIDateTime over a test situation by sending it the notices its fields would send, then
 * compares the situation's clock and the text on show. The two free functions are checked by
 * tables, without a window. The window tests share one order: set clock and longitude, build the
 * window, switch its mode if needed, edit, read back. Longitudes are arc-seconds east, so 54000
 * make one hour and 1296000 a full circle.
 */
#include "ui/windows/datetime.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/qeltime.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/testing/plan_window.h"
#include "wincore/clock.h"

namespace {

// A date and time down to the minute; seconds are left out, so no comparison here notices them.
struct SClock {
    int month, day, year, hours, minutes;
};

bool operator==(const SClock& a, const SClock& b) {
    return a.month == b.month && a.day == b.day && a.year == b.year && a.hours == b.hours && a.minutes == b.minutes;
}

// gtest prints a failed comparison through this operator, which it finds because it shares
// SClock's namespace.
std::ostream& operator<<(std::ostream& out, const SClock& c) {
    return out << c.month << "/" << c.day << "/" << c.year << " " << c.hours << ":" << c.minutes;
}

// The window over a running situation whose user vehicle stands at a longitude.
class DateTimeWindow : public PlanWindowTest {
protected:
    DateTimeWindow() : PlanWindowTest("date") {}

    // Changes the clock without a notice to any window, so an open window's date fields catch up
    // only at their periodic refresh.
    void setClock(const SClock& c, double longitudeArcSeconds) {
        vehicle->setPosition(makePosition(47 * 3600.0, longitudeArcSeconds, 1000));
        CQelTime time;
        time.setDate(c.month, c.day, c.year);
        time.setTime(c.hours, c.minutes, 30, 0);
        situation->setSituationTime(time);
    }
    static SClock clock() {
        SClock c{};
        int seconds = 0;
        situation->situationTime.getDate(c.month, c.day, c.year);
        situation->situationTime.getTime(c.hours, c.minutes, seconds);
        return c;
    }
    static void setUniversal(CUIDateTime& window, bool on) {
        window.eventNotice(window.findById(makeTag("uutc")), makeTag(on ? "chek" : "uchk"), 0);
    }
    // The text must be in the field before the notice goes out, since the notice carries none (its
    // data is 0).
    static void type(CUIDateTime& window, const char* id, const char* text) {
        CComponent* field = window.findById(makeTag(id));
        field->setText(text);
        window.eventNotice(field, kNoticeTextEdited, 0);
    }
    static std::string shown(CUIDateTime& window, const char* id) { return textOf(window.findById(makeTag(id))); }
};

// Part hours are cut towards zero, not rounded: 1296000 - 972000 = 324000 arc-seconds west, and
// 324000 / 54000 = 6; 11.5 hours west gives 11, and 8 degrees east, about 0.53 hours, gives 0.
TEST(LocalOffset, WholeHoursFromTheWrappedLongitude) {
    struct Case {
        double longitude;
        int hours;
    } const cases[] = {
        {972000, 6},      // 90 degrees west
        {0, 0},           // Greenwich
        {28800, 0},       // 8 degrees east: no hour yet
        {432000, -8},     // 120 degrees east
        {1295000, 0},     // just west of Greenwich
        {1296000 - 54000 * 11.5, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(localOffsetHours(c.longitude), c.hours) << c.longitude;
}

TEST(TimeText, HoursThenExactlyTwoMinuteDigits) {
    struct Case {
        const char* text;
        bool accepted;
        int hours, minutes;
    } const cases[] = {
        {"7:05", true, 7, 5},   {"07:05", true, 7, 5}, {"0705", true, 7, 5},  {"21:30", true, 21, 30},
        {"1234", true, 12, 34}, {"7:5", false, 0, 0},  {"123:45", false, 0, 0}, {"12:345", false, 0, 0},
        {":05", false, 0, 0},   {"", false, 0, 0},     {"ab", false, 0, 0},   {"7:65", true, 7, 65},
    };
    for (const Case& c : cases) {
        // Starting at -1 catches a parser that accepts a text without filling both numbers. After
        // a refusal neither is looked at.
        int hours = -1, minutes = -1;
        EXPECT_EQ(parseTimeText(c.text, hours, minutes), c.accepted) << c.text;
        if (c.accepted) {
            // One number holds both parts, 7:05 as 705 and 7:65 as 765: the parser lets minutes
            // above 59 through, and the window holds them to 59 when it stores them.
            EXPECT_EQ(hours * 100 + minutes, c.hours * 100 + c.minutes) << c.text;
        }
    }
}

TEST_F(DateTimeWindow, OpensInUniversalTimeAndShowsLocalTimeWithItsDateWhenToggled) {
    setClock({7, 10, 2026, 3, 30}, 972000);
    CUIDateTime window;
    EXPECT_EQ(window.findById(makeTag("uutc"))->getValue(), 1);
    EXPECT_EQ(shown(window, "time"), "3:30");
    EXPECT_EQ(shown(window, "day "), "10");
    EXPECT_EQ(window.findById(makeTag("mnth"))->getValue(), 7);
    EXPECT_EQ(shown(window, "year"), "2026");
    setUniversal(window, false);
    EXPECT_EQ(shown(window, "time"), "21:30") << "redrawn at once, the clock unchanged";
    EXPECT_EQ(shown(window, "day "), "9") << "the previous day";

    struct Case {
        double longitude;
        SClock universal;
        const char *time, *day;
    } const cases[] = {
        {28800, {7, 10, 2026, 12, 0}, "12:00", "10"},   // 8 degrees east: universal time
        {432000, {7, 10, 2026, 20, 5}, "4:05", "11"},   // 120 degrees east: the next day
        {972000, {3, 1, 2024, 2, 0}, "20:00", "29"},    // back over a leap day
        {0, {12, 31, 2026, 23, 59}, "23:59", "31"},
    };
    // 20:05 plus 8 hours is 28:05, hence 4:05 on the 11th; 2:00 on March 1 less 6 is 20:00 on
    // February 29.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        setClock(c.universal, c.longitude);
        CUIDateTime local;
        setUniversal(local, false);
        EXPECT_EQ(shown(local, "time"), c.time);
        EXPECT_EQ(shown(local, "day "), c.day);
    }
}

TEST_F(DateTimeWindow, ATypedLocalTimeIsStoredAsUniversalTime) {
    struct Case {
        double longitude;
        SClock start;
        const char* typed;
        SClock stored;
    } const cases[] = {
        {972000, {7, 10, 2026, 12, 0}, "21:30", {7, 11, 2026, 3, 30}},  // past midnight: the next day
        {972000, {7, 10, 2026, 12, 0}, "18:00", {7, 10, 2026, 0, 0}},   // exactly 24: 0, same date
        {972000, {7, 10, 2026, 12, 0}, "0705", {7, 10, 2026, 13, 5}},
        {972000, {7, 10, 2026, 12, 0}, "7:65", {7, 10, 2026, 13, 59}},
        {972000, {7, 10, 2026, 12, 0}, "7:5", {7, 10, 2026, 12, 0}},    // refused
        {972000, {7, 11, 2026, 3, 30}, "22:00", {7, 11, 2026, 4, 0}},   // from the local date shown
        {432000, {7, 10, 2026, 20, 0}, "05:00", {7, 10, 2026, 21, 0}},  // east: the day before
        {432000, {7, 10, 2026, 2, 0}, "12:00", {7, 10, 2026, 4, 0}},
        {28800, {7, 10, 2026, 12, 0}, "12:00", {7, 10, 2026, 12, 0}},   // 8 degrees east: never the day before
    };
    // The typed time belongs to the local date on show, not the universal one. At 3:30 on the 11th
    // the western window shows the 10th, so 22:00 plus 6 is 28, or 4:00 on the 11th. In the east,
    // 5:00 on the 11th less 8 is -3, or 21:00 on the 10th.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setClock(c.start, c.longitude);
        CUIDateTime window;
        setUniversal(window, false);
        type(window, "time", c.typed);
        EXPECT_EQ(clock(), c.stored);
    }
    // The longitude is six hours west, so an offset added by mistake would store 6:00.
    setClock({7, 10, 2026, 12, 0}, 972000);
    CUIDateTime window;
    type(window, "time", "0:00");
    EXPECT_EQ(clock(), (SClock{7, 10, 2026, 0, 0})) << "universal mode adds nothing";
}

TEST_F(DateTimeWindow, DaysAreHeldToTheMonthAndYearsToTheRange) {
    struct Case {
        SClock start;
        const char* field;
        const char* typed;
        SClock stored;
        const char* shownAfter;
    } const cases[] = {
        {{4, 2, 2026, 9, 0}, "day ", "31", {4, 30, 2026, 9, 0}, "30"},
        {{2, 2, 2024, 9, 0}, "day ", "29", {2, 29, 2024, 9, 0}, "29"},
        {{2, 2, 2023, 9, 0}, "day ", "29", {2, 28, 2023, 9, 0}, "28"},
        {{2, 2, 2100, 9, 0}, "day ", "29", {2, 28, 2100, 9, 0}, "28"},  // no leap year
        {{2, 2, 2000, 9, 0}, "day ", "29", {2, 29, 2000, 9, 0}, "29"},
        {{5, 6, 2026, 9, 0}, "year", "5000", {5, 6, 3000, 9, 0}, "3000"},
        {{5, 6, 2026, 9, 0}, "year", "1999", {5, 6, 1999, 9, 0}, "1999"},
        {{5, 6, 2026, 9, 0}, "year", "999", {5, 6, 2026, 9, 0}, "999"},  // no date, the text stays
        {{5, 6, 2026, 9, 0}, "year", "abc", {5, 6, 2026, 9, 0}, "abc"},
        {{2, 29, 2024, 9, 0}, "year", "2023", {2, 28, 2023, 9, 0}, "2023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setClock(c.start, 0);
        CUIDateTime window;
        type(window, c.field, c.typed);
        EXPECT_EQ(clock(), c.stored);
        // A value held to a limit is written back into its field, so 31 becomes 30 in April, while
        // a refused text such as 999 stays as typed.
        EXPECT_EQ(shown(window, c.field), c.shownAfter);
    }
}

TEST_F(DateTimeWindow, TheMonthKeepsDayAndYearAndTheDateFollowsTheClockEveryPeriod) {
    setClock({3, 31, 2026, 9, 0}, 0);
    CUIDateTime window;
    window.eventNotice(window.findById(makeTag("mnth")), kNoticeSelect, 5);
    EXPECT_EQ(clock(), (SClock{5, 31, 2026, 9, 0}));
    window.eventNotice(window.findById(makeTag("mnth")), kNoticeSelect, 4);
    EXPECT_EQ(clock(), (SClock{4, 30, 2026, 9, 0})) << "held to April's length";

    setClock({6, 1, 2026, 9, 0}, 0);
    // The reading comes from the window and goes back with seconds added, so the test needs no
    // waiting. The 30-second bound is inclusive: 29 changes nothing, 30 does.
    const std::uint32_t opened = window.lastRefresh;
    window.refreshDateIfDue(opened + 29 * kTicksPerSecond);
    EXPECT_EQ(shown(window, "day "), "30") << "not yet";
    window.refreshDateIfDue(opened + 30 * kTicksPerSecond);
    EXPECT_EQ(shown(window, "day "), "1");
}

}  // namespace
