// Calendar date and time of day, durations, time spans and tick timers.
//
// CQelTime keeps a broken-down date with its own leap rule: a year divisible by 100, or any
// year before 1532, is a leap year only when divisible by 400; any other year when divisible
// by 4. Day and month are 0-based; operations accept any field values and leave invalid
// combinations to isValid.
#pragma once
#include <cstddef>
#include <cstdint>

#include "support/stringsb.h"

struct SDuration {
    std::int32_t ms = 0;
    std::int32_t seconds = 0;
    std::int32_t minutes = 0;
    std::int32_t hours = 0;
    std::int32_t days = 0;
    std::int32_t months = 0;
    std::int32_t years = 0;

    SDuration() = default;
    SDuration(std::int32_t years, std::int32_t months, std::int32_t days, std::int32_t hours, std::int32_t minutes,
              std::int32_t seconds, std::int32_t ms);

    void clear();
    void set(std::int32_t years, std::int32_t months, std::int32_t days, std::int32_t hours, std::int32_t minutes,
             std::int32_t seconds, std::int32_t ms);
    void get(std::int32_t& years, std::int32_t& months, std::int32_t& days, std::int32_t& hours, std::int32_t& minutes,
             std::int32_t& seconds, std::int32_t& ms) const;
    void assign(const SDuration& other);
    void setHours(double hours);
    void addDuration(const SDuration& other);
    SDuration plusDuration(const SDuration& other) const;

    // "1 days 2 hours ": each non-zero field from years down, with a trailing blank.
    void formatDuration(char* out, std::size_t size) const;
    StringSB formatDuration() const;
    // Fatal on more than three ':' ("Too many delimiters") or an unknown unit.
    void parseDuration(const char* text);
};

class CQelTime {
public:
    std::int32_t ms = 0;
    std::int32_t second = 0;
    std::int32_t minute = 0;
    std::int32_t hour = 0;
    std::int32_t day = 0;    // 0 is the 1st
    std::int32_t month = 0;  // 0 is January
    std::int32_t year = 1;

    CQelTime() = default;
    CQelTime(const CQelTime&) = default;
    CQelTime& operator=(const CQelTime&) = default;
    virtual ~CQelTime() = default;

    void assign(const CQelTime& other);
    // Tokens "m/d/y", "m:s", "h:m:s" and "h:m:s:fraction", then normalise; an invalid result is fatal.
    void parse(const char* text);
    void setNow();

    void setDate(int month, int day, int year);  // 1-based month and day
    void getDate(int& month, int& day, int& year) const;
    void setTime(int hour, int minute, int second, int ms);
    void getTime(int& hour, int& minute, int& second) const;
    void getTimeOfDayMs(int& hour, int& minute, int& second, int& ms) const;
    void setSeconds(std::int32_t seconds);

    void normalise();
    CQelTime plus(const SDuration& d) const;
    CQelTime minus(const SDuration& d) const;
    void addDuration(const SDuration& d);
    void subtractDuration(const SDuration& d);
    SDuration difference(const CQelTime& other) const;

    std::int32_t daysBetween(const CQelTime& other) const;  // negative when this is earlier
    int dayOfWeek() const;                                  // 1 Sunday .. 7 Saturday
    int dayOfYear() const;
    static int daysInMonth(int month, int year);
    static bool isLeapYear(int year);

    bool isBefore(const CQelTime& other) const;
    bool isAtOrBefore(const CQelTime& other) const;
    bool isAfter(const CQelTime& other) const;
    bool isAtOrAfter(const CQelTime& other) const;
    bool isValid() const;
    double julianDay() const;

    void formatTime(char* out, std::size_t size) const;  // "9:05:03", "9:05:03:007"
    void formatDate(char* out, std::size_t size) const;  // "7/4/2001"
    StringSB formatTime() const;
    StringSB formatDate() const;

private:
    int compare(const CQelTime& other) const;
};

class CQelTimeSpan {
public:
    CQelTime start;
    CQelTime end;

    CQelTimeSpan() = default;
    CQelTimeSpan(const CQelTimeSpan&) = default;
    CQelTimeSpan& operator=(const CQelTimeSpan&) = default;
    virtual ~CQelTimeSpan() = default;

    virtual void get(CQelTime& start, CQelTime& end) const;
    virtual void set(const CQelTime& start, const CQelTime& end);
    virtual bool contains(const CQelTime& time) const;  // both ends included
    virtual void assign(const CQelTimeSpan& other);
};

// A span of times of day; one whose start is not before its end runs past midnight.
class CTimeOfDaySpan : public CQelTimeSpan {
public:
    bool contains(const CQelTime& time) const override;
};

// Measures on the program clock; differences wrap at 2^32 ticks, so one timing must stay
// under about an hour.
class CTimer {
public:
    std::uint32_t startTicks = 0;
    std::uint32_t elapsedTicks = 0;

    CTimer() = default;
    CTimer(const CTimer&) = default;
    CTimer& operator=(const CTimer&) = default;
    virtual ~CTimer();

    virtual std::uint32_t start();
    virtual std::uint32_t lap();
    virtual std::uint32_t elapsed();
};
