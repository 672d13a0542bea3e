// The date and time window: the running situation's clock in universal time or in the local
// time of the user vehicle's longitude, each field stored back as it is edited.
#pragma once
#include <cstdint>

#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"

class CQelTime;

// Whole hours the local clock runs behind universal time at a longitude (arc-seconds east):
// 6 at 90 degrees west, -8 at 120 degrees east, 0 within 15 degrees of Greenwich.
int localOffsetHours(double longitudeArcSeconds);
// Hours and minutes of a typed time: 7:05, 07:05 or 0705; false for anything else.
bool parseTimeText(const char* text, int& hours, int& minutes);

class CUIDateTime : public CZylWindow {
public:
    static constexpr float kPeriod = 30.0f;

    CUIDateTime();
    void idle() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The offset in force: 0 in universal mode and without a user vehicle.
    int offsetHours() const;
    // The fields from the situation's clock, the time only when it changed (or the mode did).
    void refreshTime();
    void refreshDate();
    // The periodic date refresh at that clock reading.
    void refreshDateIfDue(std::uint32_t nowTicks);

    std::uint8_t periodicRefresh = 1;
    std::uint32_t lastRefresh = 0;
    float period = kPeriod;
    int cachedHours = -1, cachedMinutes = -1;
    int cachedDay = -1, cachedYear = -1, cachedMonth = -1;
    std::uint8_t shownAsUniversal = 0;
    std::uint8_t universal = 1;
    std::uint8_t busy = 0;

private:
    // Local hours of the situation's clock before they are brought into 0..23: below 0 the
    // local date is a day behind, from 24 on a day ahead.
    int rawLocalHours(const CQelTime& time) const;
    void parseTime(const char* text);
    void parseDay(const char* text);
    void parseYear(const char* text);
    void setMonth(int month);
    void store(const CQelTime& time, bool corrected);
};
