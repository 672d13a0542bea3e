/*
 * Does the arithmetic, parsing and formatting of calendar times and durations, and the tests and
 * tick counts of spans and timers. Date operations load the 32-bit fields into a 64-bit Fields,
 * change them through the carry, borrow and walk helpers, and store them back clamped. The time of
 * day is settled first because its carry or borrow changes the day; days are then walked against
 * real month lengths, and a duration's months and years come last. Comparisons read the raw
 * fields, so both sides should be normalised beforehand.
 */
#include "core/base/qeltime.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

#include "support/gtfo.h"
#include "core/base/numtext.h"
#include "wincore/clock.h"

namespace {

using i64 = std::int64_t;

// Arithmetic runs on 64-bit copies of the fields so that no input can overflow; results
// are stored back clamped to 32 bits.
std::int32_t clamp32(i64 value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Rounds down where plain division rounds toward zero: floorDiv(-1, 12) is -1, not 0. wrapMonth
// needs this to put month -1 into the year before.
i64 floorDiv(i64 a, i64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool leap(i64 year) {
    // 1528 fails here because it is not divisible by 400; 1532 is the first year that the
    // divisible-by-4 test accepts.
    if (year % 100 == 0 || year < 1532) return year % 400 == 0;
    return year % 4 == 0;
}

i64 monthLength(i64 month, i64 year) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 0..11 has no days, so no day fits in it and isValid rejects the date. Loops
    // that step by month length must wrap the month first or they would not advance.
    if (month < 0 || month > 11) return 0;
    return month == 1 && leap(year) ? 29 : kLengths[month];
}

// Days from (month, year) to the same month of the next year.
i64 yearLength(i64 month, i64 year) { return 365 + (leap(month <= 1 ? year : year + 1) ? 1 : 0); }

// Days from (month, year) to the same month 400 years later, or 0 when the leap rule
// changes inside the span.
i64 cycleLength(i64 month, i64 year) {
    // The span holds 400 Februaries. From January or February the first is this year's; from March
    // on it is next year's.
    const i64 firstFebruary = month <= 1 ? year : year + 1;
    const i64 lastFebruary = firstFebruary + 399;
    // 400 * 365 = 146000 days plus the leap days: 97 in 400 years under the later rule, one under
    // the earlier rule. A span touching both rules has no fixed length, and the callers then go
    // year by year.
    if (firstFebruary >= 1532) return 146097;
    if (lastFebruary < 1532) return 146001;
    return 0;
}

// Working copy of a CQelTime. Day and month stay 0-based, and sums of several 32-bit values fit
// without overflow.
struct Fields {
    i64 ms, second, minute, hour, day, month, year;
};

Fields load(const CQelTime& t) { return {t.ms, t.second, t.minute, t.hour, t.day, t.month, t.year}; }

void store(const Fields& f, CQelTime& t) {
    t.ms = clamp32(f.ms);
    t.second = clamp32(f.second);
    t.minute = clamp32(f.minute);
    t.hour = clamp32(f.hour);
    t.day = clamp32(f.day);
    t.month = clamp32(f.month);
    t.year = clamp32(f.year);
}

void wrapMonth(Fields& f) {
    // The year must be changed first, since the next line overwrites the month it is derived from.
    // Month 14 becomes month 2 of the next year, month -1 becomes month 11 of the year before.
    f.year += floorDiv(f.month, 12);
    f.month -= floorDiv(f.month, 12) * 12;
}

// Steps whole months forward while the day does not fit in its month. Whole years and
// 400-year cycles are taken in one step each; they give the same result as the month walk.
void walkDaysForward(Fields& f) {
    // A negative day is left as it is; going back is the work of walkDaysBack. A month out of
    // range has length 0, so with a day of 0 or more it gets past this test and is wrapped below.
    if (f.day < monthLength(f.month, f.year) || f.day < 0) return;
    if (f.month < 0 || f.month > 11) wrapMonth(f);  // a month of no days would never end the walk
    for (;;) {
        // The largest step that still fits is taken first. When less than a year is left the loop
        // ends, so the month loop below has few steps to make.
        const i64 cycle = cycleLength(f.month, f.year);
        if (cycle != 0 && f.day >= cycle) {
            f.day -= cycle;
            f.year += 400;
        } else if (f.day >= yearLength(f.month, f.year)) {
            f.day -= yearLength(f.month, f.year);
            ++f.year;
        } else {
            break;
        }
    }
    // Day 31 in January, the 32nd, becomes day 0 of February.
    while (f.day >= monthLength(f.month, f.year)) {
        f.day -= monthLength(f.month, f.year);
        if (++f.month == 12) {
            f.month = 0;
            ++f.year;
        }
    }
}

// Steps whole months back while the day is negative, adding each earlier month's length;
// returns the number of months stepped.
i64 walkDaysBack(i64& day, i64& month, i64& year) {
    i64 steps = 0;
    if (day >= 0) return 0;
    if (month < 0 || month > 11) {
        Fields f{0, 0, 0, 0, 0, month, year};
        wrapMonth(f);
        month = f.month;
        year = f.year;
    }
    for (;;) {
        // Lengths are taken from the earlier start of the span, because those are the days being
        // stepped over. A jump is made only if the day stays negative after it, so the month loop
        // makes the final step and the count equals that of a pure month walk. 400 years count as
        // 4800 steps.
        const i64 cycle = cycleLength(month, year - 400);
        if (cycle != 0 && day + cycle < 0) {
            day += cycle;
            year -= 400;
            steps += 4800;
        } else if (day + yearLength(month, year - 1) < 0) {
            day += yearLength(month, year - 1);
            --year;
            steps += 12;
        } else {
            break;
        }
    }
    while (day < 0) {
        // The month is changed before its length is added, as the borrowed days belong to the
        // month being entered. Day -1 in March 2001 becomes February with -1 + 28 = 27, the 28th.
        if (--month < 0) {
            month = 11;
            --year;
        }
        day += monthLength(month, year);
        ++steps;
    }
    return steps;
}

// Carries from milliseconds up to whole days, with every field truncating as the 32-bit
// arithmetic of the calendar does.
void carryTimeOfDay(Fields& f) {
    // Smallest unit first, because each carry feeds the next: 23:59:59 with 1000 ms ends as
    // 0:00:00 and one more day. Negative remainders stay negative; -1 ms carries nothing.
    f.second += f.ms / 1000;
    f.ms %= 1000;
    f.minute += f.second / 60;
    f.second %= 60;
    f.hour += f.minute / 60;
    f.minute %= 60;
    f.day += f.hour / 24;
    f.hour %= 24;
}

// Brings a field into 0..unit-1 by adding the unit as often as needed; returns the borrow.
i64 borrowInto(i64& value, i64 unit) {
    if (value >= 0) return 0;
    // Rounds the number of units up, so the value just reaches 0 or more. With unit 60, -60
    // borrows 1 and leaves 0, while -61 borrows 2 and leaves 59.
    const i64 units = (-value + unit - 1) / unit;
    value += units * unit;
    return units;
}

// Days from 1 January of year 1 to the date, by the calendar's leap rule; the time of day is
// not counted.
i64 dayNumber(i64 day, i64 month, i64 year) {
    // Leap years in 1..n: multiples of 400 below 1532, the Gregorian rule from 1532 on.
    auto leapsUpTo = [](i64 n) {
        if (n < 1532) return floorDiv(n, 400);
        // Three leap years lie before 1532: 400, 800 and 1200. The Gregorian count up to 1531 is
        // subtracted so that only later years are added; for n = 1532 this gives 3 + 371 - 370 =
        // 4.
        const i64 before = 1531 / 400;
        auto gregorian = [](i64 m) { return floorDiv(m, 4) - floorDiv(m, 100) + floorDiv(m, 400); };
        return before + gregorian(n) - gregorian(1531);
    };
    i64 days = (year - 1) * 365 + leapsUpTo(year - 1);
    // Limiting the month keeps the loop short for field values that were never normalised.
    const i64 months = month < 0 ? 0 : (month > 12 ? 12 : month);
    for (i64 m = 0; m < months; ++m) days += monthLength(m, year);
    return days + day;
}

// Whitespace tokens as the string lexer cuts them: each single delimiter ends a token, so
// two blanks in a row give an empty token.
bool isDelimiter(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Hands out views into the caller's text, which must outlive both this object and the tokens taken
// from it.
class Tokens {
public:
    explicit Tokens(std::string_view text) : rest_(text) {}
    bool empty() const { return rest_.empty(); }
    std::string_view next() {
        std::size_t pos = 0;
        while (pos < rest_.size() && !isDelimiter(rest_[pos])) ++pos;
        const std::string_view token = rest_.substr(0, pos);
        // Drops exactly one delimiter. A single blank at the very end leaves nothing behind, so it
        // gives no extra empty token.
        rest_ = pos < rest_.size() ? rest_.substr(pos + 1) : std::string_view{};
        return token;
    }

private:
    std::string_view rest_;
};

// Reads a decimal number from a piece of text (leading digits; anything else is 0). The
// whole piece is read: a run of leading zeros may be longer than any fixed buffer.
i64 pieceToInt(std::string_view piece) { return textToInt(std::string(piece).c_str()); }

// Splits a text at a delimiter into at most `max` pieces; returns the delimiter count.
std::size_t splitAt(std::string_view text, char delimiter, std::string_view* pieces, std::size_t max) {
    std::size_t count = 0;
    std::size_t start = 0;
    // Runs one position past the end so that the last piece is closed like the others. Counting
    // goes on after `max` pieces are stored, which lets parseClock notice a text with too many
    // colons.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != delimiter) continue;
        if (count < max) pieces[count] = text.substr(start, i - start);
        ++count;
        start = i + 1;
    }
    return count - 1;
}

// The fraction after the last ':' of a time: up to nine digits, padded to three with '0'.
i64 fractionToMs(std::string_view fraction) {
    // The zero fill keeps the text terminated after at most nine copied digits. "5" is padded to
    // 500 ms and "007" gives 7 ms, while "1234" gives 1234 ms, which normalise later carries into
    // the seconds.
    char digits[16] = {};
    const std::size_t n = fraction.size() < 9 ? fraction.size() : 9;
    std::memcpy(digits, fraction.data(), n);
    for (std::size_t i = n; i < 3; ++i) digits[i] = '0';
    return textToInt(digits);
}

// The flags tell the caller which parts the text named, so that a field left out can keep its
// earlier value instead of becoming 0.
struct ClockFields {
    i64 hour = 0, minute = 0, second = 0, ms = 0;
    bool hasHour = false, hasMs = false;
};

// "m:s", "h:m:s" or "h:m:s:fraction"; false (after the fatal report) for more colons.
bool parseClock(std::string_view text, ClockFields& out) {
    std::string_view pieces[4];
    const std::size_t colons = splitAt(text, ':', pieces, 4);
    if (colons > 3) {
        GTFO("Too many delimiters");
        return false;
    }
    if (colons == 1) {
        out.minute = pieceToInt(pieces[0]);
        out.second = pieceToInt(pieces[1]);
        return true;
    }
    // Callers pass only text that contains a ':', so at least two colons and three filled pieces
    // are certain here.
    out.hasHour = true;
    out.hour = pieceToInt(pieces[0]);
    out.minute = pieceToInt(pieces[1]);
    out.second = pieceToInt(pieces[2]);
    if (colons == 3) {
        out.hasMs = true;
        out.ms = fractionToMs(pieces[3]);
    }
    return true;
}

std::size_t textLength(const char* out) { return std::strlen(out); }

}  // namespace

// ---- SDuration ----

SDuration::SDuration(std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h, std::int32_t mi, std::int32_t s,
                     std::int32_t milli) {
    set(y, mo, d, h, mi, s, milli);
}

void SDuration::clear() { *this = SDuration(); }

void SDuration::set(std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h, std::int32_t mi, std::int32_t s,
                    std::int32_t milli) {
    years = y;
    months = mo;
    days = d;
    hours = h;
    minutes = mi;
    seconds = s;
    ms = milli;
}

void SDuration::get(std::int32_t& y, std::int32_t& mo, std::int32_t& d, std::int32_t& h, std::int32_t& mi,
                    std::int32_t& s, std::int32_t& milli) const {
    y = years;
    mo = months;
    d = days;
    h = hours;
    mi = minutes;
    s = seconds;
    milli = ms;
}

void SDuration::assign(const SDuration& other) { *this = other; }

void SDuration::setHours(double value) {
    // Truncates toward zero at each step; values beyond the 32-bit range are clamped.
    auto truncate = [](double v) -> std::int32_t {
        // Only NaN differs from itself. It turns up for an infinite input, where value -
        // wholeHours is infinity minus infinity; the hours are then clamped and the smaller fields
        // become 0.
        if (!(v == v)) return 0;
        if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
        if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(v);
    };
    const double wholeHours = std::trunc(value);
    hours = truncate(wholeHours);
    // Each remainder keeps the sign of the value: 1.5 gives 1 hour 30 minutes, and -1.5 gives -1
    // hour and -30 minutes.
    const double minutesPart = (value - wholeHours) * 60.0;
    minutes = truncate(minutesPart);
    const double secondsPart = (minutesPart - std::trunc(minutesPart)) * 60.0;
    seconds = truncate(secondsPart);
    ms = truncate((secondsPart - std::trunc(secondsPart)) * 1000.0);
}

// Carries run from milliseconds to days and stop there, since a month has no fixed number of days.
// Months are not carried into years either: 8 months plus 8 months stays 16. All carried sums are
// formed before anything is stored, so a duration can be added to itself.
void SDuration::addDuration(const SDuration& other) {
    i64 m = i64{ms} + other.ms;
    i64 s = i64{seconds} + other.seconds + m / 1000;
    m %= 1000;
    i64 mi = i64{minutes} + other.minutes + s / 60;
    s %= 60;
    i64 h = i64{hours} + other.hours + mi / 60;
    mi %= 60;
    const i64 d = i64{days} + other.days + h / 24;
    h %= 24;
    ms = clamp32(m);
    seconds = clamp32(s);
    minutes = clamp32(mi);
    hours = clamp32(h);
    days = clamp32(d);
    months = clamp32(i64{months} + other.months);
    years = clamp32(i64{years} + other.years);
}

SDuration SDuration::plusDuration(const SDuration& other) const {
    SDuration sum = *this;
    sum.addDuration(other);
    return sum;
}

void SDuration::formatDuration(char* out, std::size_t size) const {
    if (size == 0) return;
    out[0] = 0;
    const struct {
        std::int32_t value;
        const char* unit;
    } parts[] = {{years, "years"}, {months, "months"}, {days, "days"}, {hours, "hours"},
                 {minutes, "min"}, {seconds, "sec"},   {ms, "msec"}};
    std::size_t used = 0;
    for (const auto& part : parts) {
        if (part.value == 0 || used + 1 >= size) continue;
        const int n = std::snprintf(out + used, size - used, "%d %s ", part.value, part.unit);
        // snprintf returns the length it wanted, not what it wrote. After a cut, `used` is set to
        // the terminator's place, so the remaining parts are skipped: with size 8, "10 years "
        // leaves "10 year" and used = 7.
        if (n > 0) used += static_cast<std::size_t>(n) < size - used ? static_cast<std::size_t>(n) : size - used - 1;
    }
}

StringSB SDuration::formatDuration() const {
    char text[128];  // seven fields of at most 18 characters
    formatDuration(text, sizeof text);
    return StringSB(text);
}

void SDuration::parseDuration(const char* text) {
    clear();
    if (!text) return;
    const std::string_view whole(text);
    // The clock form is looked for and read in the first 127 characters only; the unit form below
    // reads the whole text.
    const std::string_view head = whole.substr(0, 127);
    if (head.find(':') != std::string_view::npos) {
        ClockFields clock;
        if (!parseClock(head, clock)) return;
        if (clock.hasHour) hours = clamp32(clock.hour);
        minutes = clamp32(clock.minute);
        seconds = clamp32(clock.second);
        if (clock.hasMs) ms = clamp32(clock.ms);
        return;
    }
    Tokens tokens(whole);
    while (!tokens.empty()) {
        // Number and unit are taken in pairs with one delimiter between them. A second blank, or a
        // number at the end without a unit, gives an empty unit and ends in the error branch. Text
        // from formatDuration fits this form.
        const std::int32_t n = clamp32(pieceToInt(tokens.next()));
        const std::string_view unit = tokens.next();
        if (unit == "msec") {
            ms = n;
        } else if (unit == "sec" || unit == "second" || unit == "seconds") {
            seconds = n;
        } else if (unit == "min" || unit == "minute" || unit == "minutes") {
            minutes = n;
        } else if (unit == "hr" || unit == "hour" || unit == "hours") {
            hours = n;
        } else if (unit == "day" || unit == "days") {
            days = n;
        } else if (unit == "week" || unit == "weeks") {
            // Weeks have no field of their own and are added to the days read so far: "2 days 1
            // week" gives 9.
            days = clamp32(i64{days} + i64{n} * 7);
        } else if (unit == "mon" || unit == "month" || unit == "months") {
            months = n;
        } else if (unit == "year" || unit == "years") {
            years = n;
        } else {
            GTFO("Unrecognized token %.*s", static_cast<int>(unit.size()), unit.data());
            return;
        }
    }
}

// ---- CQelTime ----

void CQelTime::assign(const CQelTime& other) {
    ms = other.ms;
    second = other.second;
    minute = other.minute;
    hour = other.hour;
    day = other.day;
    month = other.month;
    year = other.year;
}

void CQelTime::parse(const char* text) {
    if (!text) text = "";
    // Starts from the present fields, so a text with only a date keeps the time of day, and "m:s"
    // keeps the hour and milliseconds. Nothing is stored until all tokens are read.
    Fields f = load(*this);
    Tokens tokens{std::string_view(text)};
    while (!tokens.empty()) {
        const std::string_view token = tokens.next();
        if (token.find(':') != std::string_view::npos) {
            ClockFields clock;
            if (!parseClock(token, clock)) return;
            if (clock.hasHour) f.hour = clock.hour;
            f.minute = clock.minute;
            f.second = clock.second;
            if (clock.hasMs) f.ms = clock.ms;
        } else if (token.find('/') != std::string_view::npos) {
            std::string_view pieces[3];
            const std::size_t slashes = splitAt(token, '/', pieces, 3);
            // The text counts month and day from 1, the fields from 0. Missing parts read as 0, so
            // "7/4" has year 0 and fails the date check below. A token with neither ':' nor '/' is
            // skipped.
            f.month = pieceToInt(pieces[0]) - 1;
            f.day = (slashes >= 1 ? pieceToInt(pieces[1]) : 0) - 1;
            f.year = slashes >= 2 ? pieceToInt(pieces[2]) : 0;
        }
    }
    store(f, *this);
    // A day the month does not have is an error, not a carry into the next month; the time
    // of day may carry (a long fraction gives whole seconds).
    const bool dateValid = year > 0 && month >= 0 && month <= 11 && day >= 0 && day < daysInMonth(month, year);
    // The date had to be judged before this call, which would turn 2/30 into a day in March. A
    // carry from the time is accepted: 1/31/2001 23:59:59:1000 becomes 2/1/2001 0:00:00.
    if (dateValid) normalise();
    if (!dateValid || !isValid()) GTFO("Illegal time/date %s", text);
}

void CQelTime::setNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* utc = std::gmtime(&now);
    if (!utc) {
        GTFO("Illegal time/date");
        return;
    }
    // gmtime gives UTC, with months from 0 and years from 1900. time() counts whole seconds, so
    // the milliseconds are set to 0.
    setDate(utc->tm_mon + 1, utc->tm_mday, utc->tm_year + 1900);
    setTime(utc->tm_hour, utc->tm_min, utc->tm_sec, 0);
    if (!isValid()) GTFO("Illegal time/date");
}

void CQelTime::setDate(int m, int d, int y) {
    // Subtracting in 64 bits lets the smallest int clamp instead of overflowing. Nothing is
    // checked here; isValid tells whether the date exists.
    month = clamp32(i64{m} - 1);
    day = clamp32(i64{d} - 1);
    year = y;
}

void CQelTime::getDate(int& m, int& d, int& y) const {
    m = clamp32(i64{month} + 1);
    d = clamp32(i64{day} + 1);
    y = year;
}

void CQelTime::setTime(int h, int mi, int s, int milli) {
    hour = h;
    minute = mi;
    second = s;
    ms = milli;
}

void CQelTime::getTime(int& h, int& mi, int& s) const {
    h = hour;
    mi = minute;
    s = second;
}

void CQelTime::getTimeOfDayMs(int& h, int& mi, int& s, int& milli) const {
    getTime(h, mi, s);
    milli = ms;
}

void CQelTime::setSeconds(std::int32_t seconds) {
    ms = 0;
    // Leaves the date alone and does not carry into it: 3723 gives 1:02:03, and 90000 gives hour
    // 25 until normalise is called.
    hour = seconds / 3600;
    minute = seconds % 3600 / 60;
    second = seconds % 60;
}

void CQelTime::normalise() {
    Fields f = load(*this);
    carryTimeOfDay(f);
    walkDaysForward(f);
    // Has an effect only after a negative day, which makes walkDaysForward return before wrapping.
    // The day itself stays negative for isValid to reject.
    wrapMonth(f);
    store(f, *this);
}

CQelTime CQelTime::plus(const SDuration& d) const {
    CQelTime result(*this);
    result.addDuration(d);
    return result;
}

CQelTime CQelTime::minus(const SDuration& d) const {
    CQelTime result(*this);
    result.subtractDuration(d);
    return result;
}

void CQelTime::addDuration(const SDuration& d) {
    Fields f = load(*this);
    f.ms += d.ms;
    f.second += d.seconds;
    f.minute += d.minutes;
    f.hour += d.hours;
    f.day += d.days;
    carryTimeOfDay(f);
    walkDaysForward(f);
    // Months are added after the days have been settled in the starting month, and the day is not
    // fitted again: 31 January plus one month gives day 30 in February, which isValid refuses.
    f.month += d.months;
    wrapMonth(f);
    f.year += d.years;
    store(f, *this);
}

void CQelTime::subtractDuration(const SDuration& d) {
    Fields f = load(*this);
    f.ms -= d.ms;
    // borrowInto corrects the smaller field and returns what the next larger one must give up, so
    // the lines have to run in this order. One second before 1/1/2001 0:00:00 borrows up to day
    // -1, which walkDaysBack turns into 12/31/2000.
    f.second -= i64{d.seconds} + borrowInto(f.ms, 1000);
    f.minute -= i64{d.minutes} + borrowInto(f.second, 60);
    f.hour -= i64{d.hours} + borrowInto(f.minute, 60);
    f.day -= i64{d.days} + borrowInto(f.hour, 24);
    walkDaysBack(f.day, f.month, f.year);
    f.month -= d.months;
    f.year -= borrowInto(f.month, 12);
    f.year -= d.years;
    store(f, *this);
}

SDuration CQelTime::difference(const CQelTime& other) const {
    i64 m = i64{ms} - other.ms;
    i64 s = i64{second} - other.second - borrowInto(m, 1000);
    i64 mi = i64{minute} - other.minute - borrowInto(s, 60);
    i64 h = i64{hour} - other.hour - borrowInto(mi, 60);
    i64 d = i64{day} - other.day - borrowInto(h, 24);
    // Copies, because the walk changes its arguments and the original month and year are needed
    // again below.
    i64 walkMonth = month;
    i64 walkYear = year;
    const i64 monthsBorrowed = walkDaysBack(d, walkMonth, walkYear);
    // Each month walked back for days is taken off the month difference. From 2/28/2001 to
    // 3/1/2001 the days are -27 + 28 = 1 and the months 1 - 1 = 0. If this time is the earlier
    // one, the borrow reaches the years, which turn negative while the other fields do not.
    i64 mo = i64{month} - other.month - monthsBorrowed;
    const i64 y = i64{year} - other.year - borrowInto(mo, 12);
    SDuration result;
    result.set(clamp32(y), clamp32(mo), clamp32(d), clamp32(h), clamp32(mi), clamp32(s), clamp32(m));
    return result;
}

std::int32_t CQelTime::daysBetween(const CQelTime& other) const {
    return clamp32(dayNumber(day, month, year) - dayNumber(other.day, other.month, other.year));
}

int CQelTime::dayOfWeek() const {
    CQelTime reference;
    reference.setDate(7, 27, 1997);  // a Sunday
    const i64 days = daysBetween(reference);
    if (days >= 0) return static_cast<int>(1 + days % 7);
    // One day before the reference gives 8 - 1 = 7, a Saturday. Whole weeks before it give 8,
    // which must become 1 for Sunday.
    const int result = static_cast<int>(8 - (-days) % 7);
    return result == 8 ? 1 : result;
}

int CQelTime::dayOfYear() const {
    CQelTime first;
    first.setDate(1, 1, year);
    // daysBetween is 0 on 1 January, hence the 1: 7/4/2001 is 181 + 3 + 1 = 185.
    return clamp32(1 + i64{daysBetween(first)});
}

int CQelTime::daysInMonth(int month, int year) { return static_cast<int>(monthLength(month, year)); }

bool CQelTime::isLeapYear(int year) { return leap(year); }

int CQelTime::compare(const CQelTime& o) const {
    // Ordered from year to milliseconds, so the first difference decides. Hour 24 of one day and
    // hour 0 of the next count as different times.
    const std::int32_t a[] = {year, month, day, hour, minute, second, ms};
    const std::int32_t b[] = {o.year, o.month, o.day, o.hour, o.minute, o.second, o.ms};
    for (int i = 0; i < 7; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

bool CQelTime::isBefore(const CQelTime& other) const { return compare(other) < 0; }
bool CQelTime::isAtOrBefore(const CQelTime& other) const { return compare(other) <= 0; }
bool CQelTime::isAfter(const CQelTime& other) const { return compare(other) > 0; }
bool CQelTime::isAtOrAfter(const CQelTime& other) const { return compare(other) >= 0; }

bool CQelTime::isValid() const {
    return year > 0 && month >= 0 && month <= 11 && day >= 0 && day < daysInMonth(month, year) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && ms >= 0 && ms <= 999;
}

double CQelTime::julianDay() const {
    const double d = day + 1.0 + ms / 86400000.0 + second / 86400.0 + minute / 1440.0 + hour / 24.0;
    i64 m = i64{month} + 1;
    i64 y = year;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const i64 a = y / 100;
    const i64 b = 2 - a + a / 4;
    // Noon on 1/1/2000 has y = 1999, m = 13, b = -13 and d = 1.5: 2452653 + 428 + 1.5 - 13 -
    // 1524.5 = 2451545. The half day is there because Julian days begin at noon.
    return std::trunc(365.25 * static_cast<double>(y + 4716)) + std::trunc(30.6001 * static_cast<double>(m + 1)) + d +
           static_cast<double>(b) - 1524.5;
}

void CQelTime::formatTime(char* out, std::size_t size) const {
    if (size == 0) return;
    std::snprintf(out, size, "%d%c%02d%c%02d", hour, ':', minute, ':', second);
    if (ms != 0) {
        const std::size_t used = textLength(out);
        // Three digits are needed for reading back, as parse pads a short fraction on the right: 7
        // ms written as ":7" would return as 700.
        std::snprintf(out + used, size - used, "%c%03d", ':', ms);
    }
}

void CQelTime::formatDate(char* out, std::size_t size) const {
    if (size == 0) return;
    std::snprintf(out, size, "%d%c%d%c%04d", clamp32(i64{month} + 1), '/', clamp32(i64{day} + 1), '/', year);
}

StringSB CQelTime::formatTime() const {
    char text[64];
    formatTime(text, sizeof text);
    return StringSB(text);
}

StringSB CQelTime::formatDate() const {
    char text[64];
    formatDate(text, sizeof text);
    return StringSB(text);
}

// ---- Spans ----

void CQelTimeSpan::get(CQelTime& s, CQelTime& e) const {
    s.assign(start);
    e.assign(end);
}

void CQelTimeSpan::set(const CQelTime& s, const CQelTime& e) {
    start.assign(s);
    end.assign(e);
}

bool CQelTimeSpan::contains(const CQelTime& time) const { return start.isAtOrBefore(time) && time.isAtOrBefore(end); }

void CQelTimeSpan::assign(const CQelTimeSpan& other) {
    start.assign(other.start);
    end.assign(other.end);
}

bool CTimeOfDaySpan::contains(const CQelTime& time) const {
    // Keeps the default date so that only the time of day counts. The span's own start and end are
    // compared with their dates, so they should carry the default date too.
    CQelTime t;
    t.setTime(time.hour, time.minute, time.second, time.ms);
    if (start.isBefore(end)) return start.isAtOrBefore(t) && t.isAtOrBefore(end);
    // From 22:00 to 6:00, 23:00 passes the first test, 5:00 the second, and 12:00 neither. Equal
    // ends contain every time of day.
    return t.isAtOrAfter(start) || t.isAtOrBefore(end);
}

// ---- CTimer ----

CTimer::~CTimer() { CTimer::lap(); }

std::uint32_t CTimer::start() {
    startTicks = readTicks();
    return startTicks;
}

std::uint32_t CTimer::lap() {
    // One reading closes the old interval and opens the next, so no ticks are lost between laps.
    // Unsigned subtraction stays right across one wrap: from 0xFFFFFFF0 to 0x10 is 32 ticks.
    const std::uint32_t now = readTicks();
    elapsedTicks = now - startTicks;
    startTicks = now;
    return now;
}

std::uint32_t CTimer::elapsed() {
    // Leaves startTicks alone, so repeated calls measure from the same start, unlike lap.
    elapsedTicks = readTicks() - startTicks;
    return elapsedTicks;
}
