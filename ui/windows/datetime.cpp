/*
 * Shows the situation's time and date, in universal or local time, and writes edits back to it.
 * The situation keeps universal time; local time is worked out from the user vehicle's longitude,
 * so showing and parsing apply the same hour offset in opposite directions and may cross into
 * another day. Every edit ends in store(), which redraws the fields only if the input had to be
 * corrected. Cached values keep unchanged fields from being rewritten, and busy keeps the window
 * from treating its own writes as edits.
 */
#include "ui/windows/datetime.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/textfields.h"
#include "wincore/clock.h"

namespace {

constexpr std::uint32_t kUniversal = makeTag("uutc");
constexpr std::uint32_t kTime = makeTag("time");
constexpr std::uint32_t kDay = makeTag("day ");
constexpr std::uint32_t kMonth = makeTag("mnth");
constexpr std::uint32_t kYear = makeTag("year");
constexpr std::uint32_t kChecked = makeTag("chek");
constexpr std::uint32_t kUnchecked = makeTag("uchk");

const SDuration kOneDay(0, 0, 1, 0, 0, 0, 0);

// Months count from 1 here but from 0 in daysInMonth().
int monthLength(int month, int year) { return CQelTime::daysInMonth(month - 1, year); }

// The time moved by whole days, forward or back.
void shiftDays(CQelTime& time, int days) {
    for (; days > 0; --days) time.addDuration(kOneDay);
    for (; days < 0; ++days) time.subtractDuration(kOneDay);
}

// Takes hours not yet wrapped into a day: -3 gives -1, 28 gives 1, and 0 to 23 give 0.
int dayShiftOf(int rawHours) { return rawHours < 0 ? -1 : rawHours >= 24 ? 1 : 0; }

}  // namespace

// The hours to add to local time to get universal time, so negative in the east: 90 degrees east
// gives -6. One hour stands for a full 15 degrees, and truncation towards zero leaves 0 for less
// than that on either side of Greenwich.
int localOffsetHours(double longitudeArcSeconds) {
    // West of Greenwich the clock runs behind, east of it ahead.
    return static_cast<int>(std::trunc(-wrapLongitude(longitudeArcSeconds) / (15.0 * 3600.0)));
}

// Accepts "9:30" and "0930" alike. Without a colon the first two digits are the hours, so "930"
// reads as 93 and a single minute digit, and fails. Characters other than digits are skipped. The
// outputs are written only on success and are not range checked: "99:99" passes, and the caller
// has to limit it.
bool parseTimeText(const char* text, int& hours, int& minutes) {
    char hourDigits[3] = {}, minuteDigits[3] = {};
    int hourCount = 0, minuteCount = 0;
    bool split = false;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == ':' && !split && minuteCount == 0) {
            split = true;
        } else if (std::isdigit(static_cast<unsigned char>(*c))) {
            if (!split && hourCount < 2) {
                hourDigits[hourCount++] = *c;
            } else {
                if (minuteCount < 2) minuteDigits[minuteCount] = *c;
                // Counts digits beyond the second without storing them, so that "12:345" is
                // refused below.
                ++minuteCount;
            }
        }
    }
    if (minuteCount != 2 || hourCount < 1) return false;
    hours = std::atoi(hourDigits);
    minutes = std::atoi(minuteDigits);
    return true;
}

CUIDateTime::CUIDateTime() : CZylWindow("datetime.win") {
    // Setting the box could send a notice; busy makes eventNotice() ignore it.
    busy = 1;
    setChildValue(kUniversal, 1);
    busy = 0;
    refreshTime();
    refreshDate();
}

int CUIDateTime::offsetHours() const {
    // An offset of 0 makes every local calculation below come out as universal time.
    if (universal || !situation) return 0;
    CWorldObject* user = situation->getUserVehicle();
    if (!user) return 0;
    SPosition where;
    user->getPosition(where);
    return localOffsetHours(where.longitude.value);
}

int CUIDateTime::rawLocalHours(const CQelTime& time) const {
    int hours = 0, minutes = 0, seconds = 0;
    time.getTime(hours, minutes, seconds);
    // Left unwrapped on purpose, since dayShiftOf() needs the overflow: 22 hours at offset -6
    // gives 28, which is the next local day.
    return hours - offsetHours();
}

void CUIDateTime::refreshTime() {
    if (!situation) return;
    int hours = 0, minutes = 0, seconds = 0;
    situation->situationTime.getTime(hours, minutes, seconds);
    // Compares universal hours and minutes, plus the display mode, so switching the mode redraws
    // even within the same minute.
    if (hours == cachedHours && minutes == cachedMinutes && universal == shownAsUniversal) return;
    cachedHours = hours;
    cachedMinutes = minutes;
    shownAsUniversal = universal;
    int local = hours - offsetHours();
    // Wraps into 0 to 23: 2 hours at offset 5 gives -3, shown as 21. The date follows separately
    // in refreshDate().
    if (local < 0) local += 24;
    if (local >= 24) local -= 24;
    // Adds the leading zero that minutes below 10 need.
    StringSB text(translateText(minutes >= 10 ? "<<1>>:<<2>>" : "<<1>>:0<<2>>"));
    text.fillInt(local).fillInt(minutes);
    busy = 1;
    setChildText(kTime, text.text());
    busy = 0;
}

void CUIDateTime::refreshDate() {
    if (!situation) return;
    CQelTime local = situation->situationTime;
    // Moves a copy to the local day before the date is taken from it; the situation's own time is
    // untouched.
    shiftDays(local, dayShiftOf(rawLocalHours(local)));
    int month = 0, day = 0, year = 0;
    local.getDate(month, day, year);
    busy = 1;
    // Only a field whose value changed is written; the caches are -1 when a rewrite is to be
    // forced.
    if (day != cachedDay) setChildText(kDay, StringSB().plusInt(day).text());
    if (year != cachedYear) setChildText(kYear, StringSB().plusInt(year).text());
    if (month != cachedMonth) setChildValue(kMonth, month);
    busy = 0;
    cachedDay = day;
    cachedYear = year;
    cachedMonth = month;
}

void CUIDateTime::refreshDateIfDue(std::uint32_t nowTicks) {
    if (!periodicRefresh) return;
    // The distance is taken in both directions in 64 bits, so a tick counter that starts over at 0
    // counts as far apart and leads to a refresh.
    const long long apart = std::llabs(static_cast<long long>(nowTicks) - static_cast<long long>(lastRefresh));
    if (static_cast<double>(apart) < static_cast<double>(period) * kTicksPerSecond) return;
    lastRefresh = nowTicks;
    refreshDate();
}

void CUIDateTime::idle() {
    CZylWindow::idle();
    // Tried on every idle call, as it returns early while the minute is the same; the date waits
    // for its period.
    refreshTime();
    refreshDateIfDue(readTicks());
}

void CUIDateTime::store(const CQelTime& time, bool corrected) {
    if (!situation) return;
    situation->setSituationTime(time);
    // Input taken as typed is left alone in its field.
    if (!corrected) return;
    // No real value is -1, so both refreshes below rewrite their fields with the corrected values.
    cachedHours = cachedMinutes = cachedDay = cachedMonth = cachedYear = -1;
    refreshTime();
    refreshDate();
}

void CUIDateTime::parseTime(const char* text) {
    int hours = 0, minutes = 0;
    if (!situation || !parseTimeText(text, hours, minutes)) return;
    // From the local date the window shows: away from Greenwich it may be a day off the
    // universal one.
    CQelTime time = situation->situationTime;
    shiftDays(time, dayShiftOf(rawLocalHours(time)));
    bool corrected = false;
    // From local back to universal: 3 typed at offset -6 gives -3, which becomes 21 on the day
    // before; 23 typed at offset 5 gives 28, which becomes 4 on the next day.
    hours += offsetHours();
    if (hours > 24) {
        hours -= 24;
        shiftDays(time, 1);
        corrected = true;
    } else if (hours == 24) {
        hours = 0;
        corrected = true;
    } else if (hours < 0) {  // east of Greenwich: the universal day is the day before
        hours += 24;
        shiftDays(time, -1);
        corrected = true;
    }
    if (minutes > 59) {
        minutes = 59;
        corrected = true;
    }
    if (hours > 24) {
        hours = 23;
        corrected = true;
    }
    // Seconds restart at 0 with every time entered.
    time.setTime(hours, minutes, 0, 0);
    store(time, corrected);
}

void CUIDateTime::parseDay(const char* text) {
    if (!situation) return;
    CQelTime time = situation->situationTime;
    // Taken before the date changes, and undone after setDate(). With universal time 22:00 on
    // April 30 at offset -6 the window shows May 1; typing 5 sets May 5, and one day back gives
    // May 4, 22:00 universal.
    const int shift = dayShiftOf(rawLocalHours(time));
    CQelTime local = time;
    shiftDays(local, shift);
    int month = 0, day = 0, year = 0;
    local.getDate(month, day, year);
    // Text without a leading number gives 0, which is turned away below.
    int typed = std::atoi(text ? text : "");
    bool corrected = false;
    // The limit comes from the local month shown, so 31 typed in April becomes 30.
    if (typed > monthLength(month, year)) {
        typed = monthLength(month, year);
        corrected = true;
    }
    if (typed < 1) return;  // nothing a day can be
    time.setDate(month, typed, year);
    shiftDays(time, -shift);
    store(time, corrected);
}

void CUIDateTime::parseYear(const char* text) {
    if (!situation) return;
    CQelTime time = situation->situationTime;
    int year = std::atoi(text ? text : "");
    bool corrected = false;
    if (year > 3000) {
        year = 3000;
        corrected = true;
    }
    // A smaller year, such as 199, leaves the date as it was.
    if (year >= 1000) {
        int month = 0, day = 0, oldYear = 0;
        time.getDate(month, day, oldYear);
        if (day > monthLength(month, year)) day = monthLength(month, year);  // February 29
        time.setDate(month, day, year);
    }
    store(time, corrected);
}

void CUIDateTime::setMonth(int month) {
    // The range check also keeps monthLength() from being asked for a month that does not exist.
    if (!situation || month < 1 || month > 12) return;
    CQelTime time = situation->situationTime;
    int oldMonth = 0, day = 0, year = 0;
    time.getDate(oldMonth, day, year);
    // Going from January 31 to April gives April 30; the day field is then out of date, which is
    // why this counts as a correction.
    const bool corrected = day > monthLength(month, year);
    if (corrected) day = monthLength(month, year);
    time.setDate(month, day, year);
    store(time, corrected);
}

int CUIDateTime::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Leaves out notices caused by the window's own writes, and those from outside its children.
    if (busy || !source || source == this || !isOrContains(source)) return 1;
    const std::uint32_t id = source->id;
    char text[64] = {};
    if (id == kUniversal && (event == kChecked || event == kUnchecked)) {
        universal = event == kChecked ? 1 : 0;
        // The date caches do not record the mode, so they are cleared; the time notices the change
        // by itself.
        cachedDay = cachedMonth = cachedYear = -1;
        refreshTime();
        refreshDate();
    } else if (id == kMonth && event == kNoticeSelect) {
        setMonth(static_cast<int>(data));
    } else if (event == kNoticeTextEdited && (id == kTime || id == kDay || id == kYear)) {
        source->getText(text, sizeof text);
        if (id == kTime) parseTime(text);
        if (id == kDay) parseDay(text);
        if (id == kYear) parseYear(text);
    }
    return 1;
}
