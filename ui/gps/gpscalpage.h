// The CAL pages, the receiver's calculators: trip distance, track and time, trip fuel, a clock
// with an alarm and an elapsed-time counter, pressure and density altitude, true airspeed, a
// heading page and sunrise and sunset. Clicking an input's label copies the aircraft's value.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "support/stringsb.h"
#include "ui/gps/gpsnumberfields.h"
#include "ui/gps/gpspage.h"
#include "ui/gps/gpsposfields.h"

class CGPSPageCAL : public CGPSPage {
public:
    CGPSPageCAL();
    ~CGPSPageCAL() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void update(float seconds) override;
    std::int32_t pageType() const override { return 14; }
    void subPageChanged() override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    // Airports by identifier first, then VORs; 1 when found.
    int lookUpWaypoint(const char* identifier, StringSB& text, SPosition& position) const;
    void setFromWaypoint(const char* identifier);
    void setToWaypoint(const char* identifier);
    void setSunWaypoint(const char* identifier);
    SPosition fromPosition() const;
    SPosition toPosition() const;
    int localHour();
    int currentMinute() const;
    void computePressureAltitude();
    void computeDensityAltitude();
    void computeTrueAirspeed();
    // Density altitude truncated to feet and rounded to the nearest 100, a half away from zero.
    static int roundedDensityAltitude(double feet);

    CGPSStateField fromState;
    CGPSStateField toState;
    CGPSAlphaNumSpaceField fromIdentifier;
    CGPSAlphaNumSpaceField toIdentifier;
    CGPSIntField groundSpeed;
    CGPSIntField fuelFlow;
    CGPSIntField reserve;
    CGPSTimeZoneField timeZone;
    CGPSIntField alarmHour;
    CGPSIntField alarmMinute;
    CGPSIntField hoursLeft;
    CGPSIntField minutesLeft;
    CGPSBlinkField elapsed;
    CGPSAltAptField indicatedAltitude;
    CGPSIntField baroInches;
    CGPSIntField baroHundredths;
    CGPSAltAptField pressureAltitude;
    CGPSIntField temperature;
    CGPSStateField temperatureSign;
    CGPSVelocityField calibratedAirspeed;
    CGPSVelocityField trueAirspeed;
    CGPSIntField heading;
    CGPSAlphaNumSpaceField sunWaypoint;
    CGPSDateField sunDate;
    CGPSTimeZoneField sunTimeZone;
    CGPSBlinkField indLabel, baroLabel, prsLabel, tempLabel, denLabel, casLabel, tasLabel, hdgLabel;

    SPosition fromWaypointPosition;
    SPosition toWaypointPosition;
    std::int32_t fromFound = 0;
    std::int32_t toFound = 0;
    CQelTime elapsedStart;
    std::int32_t lastLocalHour = 0;
    float densityAltitude = 0.0f;
    CQelTime sunrise;
    CQelTime sunset;
    std::int32_t sunriseFound = 0;
    std::int32_t sunsetFound = 0;

private:
    std::vector<CGPSPageField*> allFields();
    void drawTripHeader();
    void drawTrip();
    void drawFuel();
    void drawClock();
    void drawAltitudes();
    void drawSpeeds();
    void drawSun();
    void copyFromAircraft(const CComponent* label);
    double temperatureF() const;
    double baroInchesValue() const;
    // The ground speed field in feet per second.
    double groundSpeedFeet() const;
    void updateTimeLeft();

    // The alarm time whose expiry was last posted, so it is posted once.
    std::int32_t expiredAlarm_ = -1;
};
