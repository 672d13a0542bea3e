/*
 * Runs eight calculator sub-pages over one shared set of fields. setOwner places the fields and
 * loads starting values, subPageChanged chooses which of them show and where, and draw puts fixed
 * text and computed results around them. A click reaches mouseNotice, which recomputes whatever
 * depends on the clicked field or copies a reading from the aircraft, while update only drives the
 * alarm countdown. Pressure altitude, temperature and the trip end points serve more than one
 * sub-page, so a change made on one carries over to the next. The conversion factors for the
 * receiver's chosen units are applied when results are stored in fields or drawn.
 */
#include "ui/gps/gpscalpage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/air.h"
#include "core/weather/domesky.h"
#include "ui/gps/gpsmessages.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {
// Both factors turn a speed into feet per second: 130 knots is about 219.6 ft/s, and 130 km/h
// about 118.5 ft/s.
constexpr double kCalFeetPerKnot = 1.689;
constexpr double kCalFeetPerKmh = 0.911344;

// Falls back to a default time when no situation is loaded, so callers need no null test.
CQelTime calNow() { return situation ? situation->situationTime : CQelTime{}; }

// The remainder of a negative number is negative in C++, so the range is added and the remainder
// taken again. With range 24, -3 becomes 21 and 24 becomes 0.
int calWrap(int n, int range) { return ((n % range) + range) % range; }

// The calibrated airspeed over the root of the density ratio of the air at the pressure
// altitude and temperature.
double calTrueAirspeed(double calibrated, double pressureAltitude, double temperatureF) {
    // A ratio of zero or less cannot go through the fractional power, so the calibrated speed is
    // returned unchanged. Writing the test as a negated comparison also catches NaN.
    const double ratio = 1.0 - pressureAltitude / air::kPressureAltitudeScale;
    if (!(ratio > 0.0)) return calibrated;
    const double pressureRatio = std::pow(ratio, -1.0 / air::exponentN);
    // The gas relation needs an absolute temperature, so Fahrenheit is shifted to Rankine; at or
    // below absolute zero there is no density to compute.
    const double temperatureR = temperatureF + 459.67;
    if (!(temperatureR > 0.0)) return calibrated;
    const double densityRatio = pressureRatio * air::kSurfaceTemperature / temperatureR;
    return densityRatio > 0.0 ? calibrated / std::sqrt(densityRatio) : calibrated;
}

// The limits are in place before the value is set, so the field never receives a value while still
// holding its old range.
void calRange(CGPSIntField& field, int minimum, int maximum, int value) {
    field.setMaximum(maximum);
    field.setMinimum(minimum);
    field.setValue(value);
}

// With upToCursor, only the text as far as the cursor counts, provided the field has a cursor; a
// negative cursor falls back to the whole trimmed text. The buffer has one extra byte for the
// terminator.
std::string calTrimmed(const CGPSStringField& field, bool upToCursor) {
    char text[CGPSPageField::kTextSize + 1] = {};
    if (upToCursor && field.cursor >= 0)
        field.textUpToCursor(text);
    else
        field.trimmedText(text);
    return text;
}
}  // namespace

CGPSPageCAL::CGPSPageCAL() {
    firstSubPage = 1;
    currentSubPage = 1;
    // Has to agree with the cases in subPageChanged and draw, which both run from 1 to 8.
    subPageCount = 8;
    pageGroup = 8;
}

// The fields are members, not heap objects, and are destroyed before the base class destructor
// runs. They are detached here so that the page does not still list them as children by then.
CGPSPageCAL::~CGPSPageCAL() {
    for (CGPSPageField* field : allFields()) removeChild(field);
    removeChild(&sunDate);
}

// Serves both the destructor and subPageChanged. A field left out of this list would be neither
// detached nor hidden when the sub-page changes. sunDate is not in it, so both callers treat it
// separately.
std::vector<CGPSPageField*> CGPSPageCAL::allFields() {
    return {&fromState,   &toState,        &fromIdentifier, &toIdentifier,     &groundSpeed,        &fuelFlow,
            &reserve,     &timeZone,       &alarmHour,      &alarmMinute,      &hoursLeft,          &minutesLeft,
            &elapsed,     &indicatedAltitude, &baroInches,  &baroHundredths,   &pressureAltitude,   &temperature,
            &temperatureSign, &calibratedAirspeed, &trueAirspeed, &heading,    &sunWaypoint,        &sunTimeZone,
            &indLabel,    &baroLabel,      &prsLabel,       &tempLabel,        &denLabel,           &casLabel,
            &tasLabel,    &hdgLabel};
}

void CGPSPageCAL::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    sunriseFound = sunsetFound = 0;
    fromFound = toFound = 0;
    setName("CAL");
    // A length of 0 leaves the field's own length alone. The parent test keeps a field from being
    // added twice if an owner is set again.
    const auto place = [&](CGPSPageField& field, int row, int column, int length) {
        field.setOwner(receiver);
        field.setCell(row, column);
        if (length > 0) field.setLength(length);
        if (field.getParent() != this) addChild(&field);
    };
    place(fromState, 0, 13, 2);
    fromState.stateCount = 2;
    fromState.setFieldText("Fr");
    place(toState, 1, 13, 2);
    toState.stateCount = 2;
    toState.setFieldText("To");
    place(fromIdentifier, 0, 16, 5);
    place(toIdentifier, 1, 16, 5);
    place(groundSpeed, 3, 8, 0);
    calRange(groundSpeed, 0, 999, 130);
    place(fuelFlow, 2, 10, 0);
    calRange(fuelFlow, 0, 999, 10);
    place(reserve, 2, 18, 0);
    calRange(reserve, 0, 999, 5);
    place(timeZone, 0, 13, 0);
    place(alarmHour, 1, 18, 0);
    calRange(alarmHour, 0, 23, 0);
    place(alarmMinute, 1, 20, 0);
    calRange(alarmMinute, 0, 59, 0);
    place(hoursLeft, 2, 18, 0);
    calRange(hoursLeft, 0, 9, 0);
    place(minutesLeft, 2, 20, 0);
    calRange(minutesLeft, 0, 59, 0);
    // Hyphens mean that no alarm is set; updateTimeLeft does nothing while either alarm field
    // still holds them.
    for (CGPSIntField* unset : {&alarmHour, &alarmMinute, &hoursLeft, &minutesLeft}) unset->fillWithHyphens();
    place(elapsed, 3, 18, 4);
    place(indicatedAltitude, 1, 14, 0);
    calRange(indicatedAltitude, -3020, 30450, 900);
    place(baroInches, 2, 15, 0);
    calRange(baroInches, 22, 32, 29);
    place(baroHundredths, 2, 18, 0);
    calRange(baroHundredths, 0, 99, 82);
    place(pressureAltitude, 1, 14, 0);
    calRange(pressureAltitude, -3020, 30450, 1000);
    // Needs the indicated altitude and both baro fields to hold their starting values already.
    computePressureAltitude();
    pressureAltitude.setValue(1000);
    place(temperature, 2, 17, 0);
    calRange(temperature, 0, 99, 14);
    place(temperatureSign, 2, 16, 1);
    temperatureSign.stateCount = 2;
    computeDensityAltitude();
    place(calibratedAirspeed, 0, 16, 0);
    calRange(calibratedAirspeed, 0, 999, 130);
    place(trueAirspeed, 0, 16, 0);
    calRange(trueAirspeed, 0, 999, 0);
    // Comes after calibrated airspeed, pressure altitude and temperature are loaded, because all
    // three feed the result.
    computeTrueAirspeed();
    place(heading, 1, 17, 0);
    calRange(heading, 0, 359, 22);
    place(sunWaypoint, 0, 7, 5);
    sunWaypoint.setFieldText("KDFW");
    sunDate.setOwner(receiver);
    sunDate.moveToCell(1, 7);
    if (sunDate.getParent() != this) addChild(&sunDate);
    place(sunTimeZone, 1, 20, 0);
    const struct {
        CGPSBlinkField* label;
        const char* text;
        int row;
    } labels[] = {{&indLabel, "Ind", 1}, {&baroLabel, "Baro", 2}, {&prsLabel, "Prs", 3}, {&tempLabel, "Temp", 2},
                  {&denLabel, "Den", 3}, {&casLabel, "CAS", 0},  {&tasLabel, "TAS", 3},  {&hdgLabel, "Hdg", 1}};
    // The length follows from the text, so "Baro" takes four cells and "Ind" three. The rows are
    // only starting places for Prs, Temp and TAS, which subPageChanged moves.
    for (const auto& l : labels) {
        place(*l.label, l.row, 7, static_cast<int>(std::strlen(l.text)));
        l.label->setFieldText(l.text);
    }
    elapsedStart = calNow();
    // The lookups need the owner, and this one also reads sunDate, so they wait until the fields
    // are set up.
    setSunWaypoint(calTrimmed(sunWaypoint, false).c_str());
    setFromWaypoint("KSFO");
    setToWaypoint("KDFW");
    // Comes last so that only the fields of sub-page 1 are left visible after everything has been
    // added.
    subPageChanged();
}

void CGPSPageCAL::subPageChanged() {
    // Everything is hidden first, so each case only has to name what it shows. Any field or label
    // used in different cells on different sub-pages must be given its cell in every case that
    // shows it, or it keeps the one from the sub-page visited before.
    for (CGPSPageField* field : allFields()) field->setVisible(false);
    sunDate.setVisible(false);
    const auto show = [](std::initializer_list<CGPSPageField*> fields) {
        for (CGPSPageField* field : fields) field->setVisible(true);
    };
    switch (currentSubPage) {
        case 1:
        case 2:
            show({&fromState, &toState, &fromIdentifier, &toIdentifier, &groundSpeed});
            if (currentSubPage == 1) {
                groundSpeed.setCell(3, 8);
            } else {
                groundSpeed.setCell(1, 7);
                show({&fuelFlow, &reserve});
            }
            break;
        case 3: show({&timeZone, &alarmHour, &alarmMinute, &hoursLeft, &minutesLeft, &elapsed}); break;
        case 4:
            show({&indicatedAltitude, &baroInches, &baroHundredths, &indLabel, &baroLabel, &prsLabel});
            prsLabel.setCell(3, 7);
            break;
        case 5:
            show({&pressureAltitude, &temperature, &temperatureSign, &prsLabel, &tempLabel, &denLabel});
            prsLabel.setCell(1, 7);
            tempLabel.setCell(2, 7);
            break;
        case 6:
            // Uses the same pressure altitude and temperature fields as sub-page 5, so values
            // entered there are already filled in here.
            show({&calibratedAirspeed, &pressureAltitude, &temperature, &temperatureSign, &casLabel, &prsLabel,
                  &tempLabel, &tasLabel});
            prsLabel.setCell(1, 7);
            tempLabel.setCell(2, 7);
            tasLabel.setCell(3, 7);
            break;
        case 7:
            show({&tasLabel, &hdgLabel, &trueAirspeed, &heading});
            tasLabel.setCell(0, 7);
            break;
        case 8:
            show({&sunWaypoint, &sunTimeZone});
            sunDate.setVisible(true);
            break;
        default: break;
    }
}

// ---- look-ups and computations ----

int CGPSPageCAL::lookUpWaypoint(const char* identifier, StringSB& text, SPosition& position) const {
    // Without an owner there is no database to search, and the answer is the same as for an
    // unknown identifier.
    return owner && owner->firstAirportOrVOR(identifier, text, position) ? 1 : 0;
}

// On success the field takes the text returned by the search. On failure the typed text stays and
// fromFound drops to 0, which makes drawTrip show dashes unless this end is set to the present
// position.
void CGPSPageCAL::setFromWaypoint(const char* identifier) {
    StringSB text;
    fromFound = lookUpWaypoint(identifier, text, fromWaypointPosition);
    if (fromFound) fromIdentifier.setFieldText(text.text());
}

void CGPSPageCAL::setToWaypoint(const char* identifier) {
    StringSB text;
    toFound = lookUpWaypoint(identifier, text, toWaypointPosition);
    if (toFound) toIdentifier.setFieldText(text.text());
}

void CGPSPageCAL::setSunWaypoint(const char* identifier) {
    // Cleared before the search, so an identifier that is not found does not leave the previous
    // waypoint's times on display.
    sunriseFound = sunsetFound = 0;
    StringSB text;
    SPosition at;
    if (!lookUpWaypoint(identifier, text, at)) return;
    // The month state counts from 0 and needs 1 added: state 0 is January.
    CQelTime date;
    // The day field counts from 1 already.
    date.setDate(sunDate.month.state + 1, sunDate.day.getValue(), sunDate.year.getValue());
    date.setTime(0, 0, 0, 0);
    sunriseFound = sunriseTime(date, at, sunrise) ? 1 : 0;
    sunsetFound = sunsetTime(date, at, sunset) ? 1 : 0;
    sunWaypoint.setFieldText(text.text());
}

SPosition CGPSPageCAL::fromPosition() const {
    const CVehicle* vehicle = owner ? owner->ownerVehicleOf() : nullptr;
    // State 1 selects the aircraft's present position, read afresh at every call so that the trip
    // follows its movement. With no vehicle the result is a default position.
    if (fromState.state == 1) return vehicle ? vehicle->position() : SPosition{};
    return fromWaypointPosition;
}

SPosition CGPSPageCAL::toPosition() const {
    const CVehicle* vehicle = owner ? owner->ownerVehicleOf() : nullptr;
    if (toState.state == 1) return vehicle ? vehicle->position() : SPosition{};
    return toWaypointPosition;
}

int CGPSPageCAL::localHour() {
    int hour = 0, minute = 0, second = 0;
    calNow().getTime(hour, minute, second);
    // Only the hour takes the zone offset, and it wraps around midnight: hour 3 with an offset of
    // -5 gives 22. currentMinute therefore needs no zone.
    lastLocalHour = calWrap(hour + timeZone.utcOffset(), 24);
    return lastLocalHour;
}

int CGPSPageCAL::currentMinute() const {
    int hour = 0, minute = 0, second = 0;
    calNow().getTime(hour, minute, second);
    return minute;
}

double CGPSPageCAL::baroInchesValue() const { return baroInches.getValue() + baroHundredths.getValue() / 100.0; }

double CGPSPageCAL::temperatureF() const {
    // The field holds only the magnitude and temperatureSign holds the sign. An entry of 14 gives
    // 57.2 °F, and with state 1 it gives 6.8 °F.
    const double celsius = temperatureSign.state == 1 ? -temperature.getValue() : temperature.getValue();
    return celsius * 1.8 + 32.0;
}

void CGPSPageCAL::computePressureAltitude() {
    // Computed and truncated in whole feet first, then converted to the display unit and truncated
    // again. Without an owner the factor is 1.
    const double feet = std::trunc(computeFromAltitude(indicatedAltitude.getNumber(), baroInchesValue()));
    pressureAltitude.setValue(static_cast<int>(std::trunc(feet * (owner ? altitudeFactor(*owner) : 1.0))));
}

void CGPSPageCAL::computeDensityAltitude() {
    densityAltitude = static_cast<float>(densityAltitudeF(temperatureF(), pressureAltitude.getNumber()));
}

void CGPSPageCAL::computeTrueAirspeed() {
    const double tas = calTrueAirspeed(calibratedAirspeed.getNumber(), pressureAltitude.getNumber(), temperatureF());
    trueAirspeed.setValue(static_cast<int>(std::trunc(tas * (owner ? speedFactor(*owner) : 1.0))));
}

int CGPSPageCAL::roundedDensityAltitude(double feet) {
    const int whole = static_cast<int>(std::trunc(feet));
    // The remainder takes the sign of the dividend, so negative altitudes need a test of their
    // own. 1250.9 truncates to 1250, leaves 50 and gives 1300; -1250 leaves -50 and gives -1300.
    const int remainder = whole % 100;
    const int down = whole - remainder;
    if (remainder >= 50) return down + 100;
    if (remainder <= -50) return down - 100;
    return down;
}

double CGPSPageCAL::groundSpeedFeet() const {
    // The number in the field is not converted when units change; it is simply read as km/h or as
    // knots according to the owner's distance unit.
    const bool kilometres = owner && owner->distanceUnits == 1;
    return groundSpeed.getValue() * (kilometres ? kCalFeetPerKmh : kCalFeetPerKnot);
}

// ---- events ----

void CGPSPageCAL::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventDirectTo && owner) owner->offerActiveToDirectTo();
}

void CGPSPageCAL::update(float) {
    if (!owner) return;
    // Does not look at currentSubPage, so the alarm can expire while a sub-page other than the
    // clock is selected.
    updateTimeLeft();
}

// Works out the time from now to the alarm, both in the clock's zone. At 22:50 with the alarm at
// 01:10, the hours are 1 - 22 - 1 = -22, which wraps to 2, and the minutes are 10 - 50 = -40,
// which wraps to 20, giving 2:20. Callers must have checked owner, since expiry posts a message
// through it.
void CGPSPageCAL::updateTimeLeft() {
    if (alarmHour.isAllHyphens() || alarmMinute.isAllHyphens()) return;
    const int hour = localHour(), minute = currentMinute();
    // The hour is borrowed only when the alarm minute lies before the current one.
    const int hours = calWrap(alarmHour.getValue() - hour - (alarmMinute.getValue() < minute ? 1 : 0), 24);
    // The hours field has a single digit, so ten hours or more shows as hyphens while the alarm
    // itself stays set. A minute after expiry the count wraps to 23 hours and lands here too.
    if (hours >= 10) {
        hoursLeft.fillWithHyphens();
        minutesLeft.fillWithHyphens();
        return;
    }
    const int minutes = calWrap(alarmMinute.getValue() - minute, 60);
    const int alarm = alarmHour.getValue() * 60 + alarmMinute.getValue();
    if (hours == 0 && minutes == 0) {
        hoursLeft.fillWithHyphens();
        minutesLeft.fillWithHyphens();
        // The alarm minute lasts through many updates, so the posted alarm is remembered as
        // minutes of the day (07:30 is 450) and not posted again.
        if (expiredAlarm_ != alarm) {
            expiredAlarm_ = alarm;
            owner->msgPage.messages.append(new CGPSMessage{"*Timer Expired", "", "", ""});
        }
        return;
    }
    // A running countdown re-arms the alarm, so the same time can expire again the next day.
    expiredAlarm_ = -1;
    hoursLeft.setValue(hours);
    minutesLeft.setValue(minutes);
}

void CGPSPageCAL::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    if (!owner || !mouse.isClick()) return;
    if (mouse.isFor(&fromIdentifier)) {
        setFromWaypoint(calTrimmed(fromIdentifier, true).c_str());
    } else if (mouse.isFor(&toIdentifier)) {
        setToWaypoint(calTrimmed(toIdentifier, true).c_str());
    } else if (mouse.isFor(&sunWaypoint) || mouse.isFor(&sunDate) || mouse.isFor(&sunDate.day) ||
               mouse.isFor(&sunDate.month) || mouse.isFor(&sunDate.year) || mouse.isFor(&sunTimeZone)) {
        setSunWaypoint(calTrimmed(sunWaypoint, false).c_str());
    } else if (mouse.isFor(&elapsed)) {
        elapsedStart = calNow();
    } else if (mouse.isFor(&hoursLeft) || mouse.isFor(&minutesLeft)) {
        // The alarm is the time left from now; the minutes carry into the hour.
        const int hours = hoursLeft.isAllHyphens() ? 0 : hoursLeft.getValue();
        const int minutes = minutesLeft.isAllHyphens() ? 0 : minutesLeft.getValue();
        // At 22:50 with 1:20 entered, the sum is 70: one hour carries, the hour 1 + 22 + 1 wraps
        // to 0 and the minute is 10, so the alarm is 00:10. Fields still in hyphens count as zero.
        const int sum = currentMinute() + minutes;
        alarmHour.setValue(calWrap(hours + localHour() + sum / 60, 24));
        alarmMinute.setValue(sum % 60);
    } else if (mouse.isFor(&timeZone) || mouse.isFor(&alarmHour) || mouse.isFor(&alarmMinute)) {
        updateTimeLeft();
    } else if (mouse.isFor(&indicatedAltitude) || mouse.isFor(&baroInches) || mouse.isFor(&baroHundredths)) {
        // The order matters, because true airspeed is computed from the pressure altitude just
        // stored.
        computePressureAltitude();
        computeTrueAirspeed();
    } else if (mouse.isFor(&pressureAltitude) || mouse.isFor(&temperature) || mouse.isFor(&temperatureSign) ||
               mouse.isFor(&calibratedAirspeed)) {
        // Density altitude needs no call here, since drawAltitudes recomputes it whenever sub-page
        // 5 is drawn.
        computeTrueAirspeed();
    } else {
        // Any other target ends up here; copyFromAircraft ignores whatever is not one of the eight
        // labels.
        copyFromAircraft(mouse.target);
    }
}

// Labels are told apart by address, and one label may fill several fields, so that the inputs
// behind a copied result match it. The owner has been checked by mouseNotice.
void CGPSPageCAL::copyFromAircraft(const CComponent* label) {
    const CVehicle* vehicle = owner->ownerVehicleOf();
    if (!vehicle) return;
    const bool ind = label == &indLabel, baro = label == &baroLabel, prs = label == &prsLabel;
    const bool temp = label == &tempLabel, den = label == &denLabel, cas = label == &casLabel;
    const bool tas = label == &tasLabel, hdg = label == &hdgLabel;
    if (!(ind || baro || prs || temp || den || cas || tas || hdg)) return;
    const double inches = vehicle->staticPressure();
    const double outsideF = vehicle->outsideTemperature();
    // Altitude zero with the outside static pressure as the setting yields the pressure altitude
    // of the surrounding air directly.
    const double airPressureAltitude = computeFromAltitude(0.0, inches);
    if (ind || prs || den || tas) indicatedAltitude.setValue(static_cast<int>(vehicle->position().altitude * altitudeFactor(*owner)));
    if (baro || prs || den || tas) {
        // Splits the pressure into the two fields that baroInchesValue joins again: 29.5 becomes
        // 29 and 50.
        baroInches.setValue(static_cast<int>(std::floor(inches)));
        baroHundredths.setValue(static_cast<int>(std::trunc((inches - std::floor(inches)) * 100.0)));
    }
    // Ind and Baro replace just one input, so the result is recomputed from the fields; Prs, Den
    // and TAS take the aircraft's own pressure altitude below.
    if (ind || baro) computePressureAltitude();
    if (prs || den || tas)
        pressureAltitude.setValue(static_cast<int>(std::trunc(airPressureAltitude * altitudeFactor(*owner))));
    if (temp || den || tas) {
        // Truncates toward zero, then stores magnitude and sign apart: 5 °F is -15 °C, kept as 15
        // with state 1.
        const int celsius = static_cast<int>(std::trunc((outsideF - 32.0) * 5.0 / 9.0));
        temperature.setValue(celsius < 0 ? -celsius : celsius);
        temperatureSign.setState(celsius < 0 ? 1 : 0);
    }
    if (den) densityAltitude = static_cast<float>(densityAltitudeF(outsideF, airPressureAltitude));
    if (cas || tas) {
        const int speed = static_cast<int>(std::trunc(vehicle->airspeed() * speedFactor(*owner)));
        calibratedAirspeed.setValue(speed);
        if (tas) trueAirspeed.setValue(speed);
    }
    if (hdg) heading.setValue(static_cast<int>(vehicle->magneticHeading()));
    // Recomputing after TAS would overwrite the speed just copied, and heading has no part in the
    // calculation.
    if (!hdg && !tas) computeTrueAirspeed();
}

// ---- drawing ----

void CGPSPageCAL::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    switch (currentSubPage) {
        case 1: drawTrip(); break;
        case 2: drawFuel(); break;
        case 3: drawClock(); break;
        case 4:
        case 5: drawAltitudes(); break;
        case 6:
        case 7: drawSpeeds(); break;
        case 8: drawSun(); break;
        default: break;
    }
    drawPagedFrame();
}

void CGPSPageCAL::drawTripHeader() {
    drawText(0, 8, "Wpt");
    drawText(0, 7, ">");
    drawText(0, 15, ">");
    drawText(1, 15, ">");
    // Decided at every draw, because the identifier shares its cells with "P.Pos" and must
    // reappear once the state is switched back.
    fromIdentifier.setVisible(fromState.state != 1);
    toIdentifier.setVisible(toState.state != 1);
    if (fromState.state == 1) drawText(0, 16, "P.Pos");
    if (toState.state == 1) drawText(1, 16, "P.Pos");
}

void CGPSPageCAL::drawTrip() {
    drawTripHeader();
    char text[48];
    const char* speedUnit = speedUnitText(*owner);
    const SPosition from = fromPosition(), to = toPosition();
    // An end set to the present position needs no lookup. Two ends at the same place are treated
    // like a missing one, as there is no course between them.
    const bool found = (fromState.state == 1 || fromFound) && (toState.state == 1 || toFound);
    if (found && from.differs(to)) {
        std::snprintf(text, sizeof text, "%03d^", CKLN89GPSRadio::courseBetween(from, to));
        drawText(1, 8, text);
        double distance = std::trunc(CKLN89GPSRadio::distanceBetween(from, to) * distanceFactor(*owner));
        // Keeps the distance within the four columns printed for it.
        if (distance > 9999.0) distance = 9999.0;
        std::snprintf(text, sizeof text, "%4d%s ESA   NA", static_cast<int>(distance), distanceUnitText(*owner));
        drawText(2, 7, text);
        StringSB ete;
        CKLN89GPSRadio::eteText(from, to, groundSpeedFeet(), ete);
        std::snprintf(text, sizeof text, "%s ETE %s", speedUnit, ete.text());
        drawText(3, 11, text);
        return;
    }
    drawText(1, 8, "---^");
    std::snprintf(text, sizeof text, "----%s ESA   NA", distanceUnitText(*owner));
    drawText(2, 7, text);
    std::snprintf(text, sizeof text, "%s ETE -:--", speedUnit);
    drawText(3, 11, text);
}

void CGPSPageCAL::drawFuel() {
    drawTripHeader();
    drawText(1, 10, speedUnitText(*owner));
    drawText(1, 15, ">");
    drawText(2, 7, "FF:    Res:");
    const double speed = groundSpeedFeet();
    const double weight = fuelUnitWeight(*owner);
    // Flow is entered per hour and converted to weight per second, to match distance in feet over
    // feet per second. With a flow of 10, a reserve of 5 and a two-hour trip, the weight is 20 + 5
    // = 25 times the unit weight, which fuelFactor then converts for display.
    const double flow = fuelFlow.getValue() * weight / 3600.0;
    const double kept = reserve.getValue() * weight;
    double required = 1e9;
    // At a standstill the trip never ends: no fuel is enough.
    if (speed > 0.0)
        required = std::trunc((CKLN89GPSRadio::distanceBetween(fromPosition(), toPosition()) / speed * flow + kept) *
                              fuelFactor(*owner));
    char text[32];
    // Four digits are the most the line can hold; the 1e9 left in place at zero speed also ends up
    // as dashes.
    if (required < 10000.0)
        std::snprintf(text, sizeof text, "Fuel Req  %4d", static_cast<int>(required));
    else
        std::snprintf(text, sizeof text, "Fuel Req  ----");
    drawText(3, 7, text);
}

void CGPSPageCAL::drawClock() {
    char text[32];
    drawText(0, 7, "Time");
    std::snprintf(text, sizeof text, "%02d%02d", localHour(), currentMinute());
    drawText(0, 18, text);
    drawText(1, 7, "Alarm at:");
    drawText(2, 13, "in:   :");
    drawText(3, 7, "Elapsed");
    const SDuration span = calNow().difference(elapsedStart);
    // The field has room for one hour digit, so 9:59 is the highest reading and longer spans show
    // 0:00. Negative spans, when the clock has been set back before the start, do the same.
    if (span.hours > 9 || span.days || span.months || span.years || span.hours < 0 || span.minutes < 0)
        std::snprintf(text, sizeof text, "0:00");
    else
        std::snprintf(text, sizeof text, "%01d:%02d", span.hours, span.minutes);
    elapsed.setFieldText(text);
}

void CGPSPageCAL::drawAltitudes() {
    char text[32];
    const char* altitudeUnit = altitudeUnitText(*owner);
    if (currentSubPage == 4) {
        drawText(0, 8, "PRESSURE ALT");
        drawText(1, 10, ":");
        drawText(1, 19, altitudeUnit);
        drawText(2, 11, ":");
        drawText(2, 17, ".");
        drawText(2, 20, baroUnitText(*owner));
        // The sign counts toward the five places, so -302 prints as -0302.
        std::snprintf(text, sizeof text, "%05d%s",
                      static_cast<int>(std::trunc(pressureAltitude.getNumber() * altitudeFactor(*owner))), altitudeUnit);
        drawText(3, 14, text);
        return;
    }
    // The sign sits directly left of the temperature, so a positive value gets a leading zero
    // there: 014 against -14.
    temperatureSign.setFieldText(temperatureSign.state == 1 ? "-" : "0");
    drawText(0, 8, "DENSITY ALT");
    drawText(1, 10, ":");
    drawText(1, 19, altitudeUnit);
    drawText(2, 11, ":");
    drawText(2, 19, "^C");
    computeDensityAltitude();
    // Rounding to the nearest 100 is done in feet, before the unit factor, so the figure shown in
    // another unit need not be a multiple of 100.
    std::snprintf(text, sizeof text, "%05d%s",
                  static_cast<int>(roundedDensityAltitude(densityAltitude) * altitudeFactor(*owner)), altitudeUnit);
    drawText(3, 14, text);
}

void CGPSPageCAL::drawSpeeds() {
    char text[32];
    const char* speedUnit = speedUnitText(*owner);
    drawText(0, 10, ":");
    drawText(0, 19, speedUnit);
    drawText(1, 10, ":");
    // Here true airspeed is a result and is drawn as text; on sub-page 7 it is an input and its
    // own field shows it.
    if (currentSubPage == 6) {
        temperatureSign.setFieldText(temperatureSign.state == 1 ? "-" : "0");
        drawText(1, 19, altitudeUnitText(*owner));
        drawText(2, 11, ":");
        drawText(2, 19, "^C");
        std::snprintf(text, sizeof text, "%03d%s",
                      static_cast<int>(std::trunc(trueAirspeed.getNumber() * speedFactor(*owner))), speedUnit);
        drawText(3, 16, text);
        return;
    }
    drawText(1, 20, "^");
    std::snprintf(text, sizeof text, "Headwind %03d%s", 0, speedUnit);
    drawText(2, 7, text);
    std::snprintf(text, sizeof text, "%03d^True %03d%s", 0, 0, speedUnit);
    drawText(3, 7, text);
}

void CGPSPageCAL::drawSun() {
    char text[32];
    // The name entries are format strings taking hour and minute, while the never entries are
    // drawn as they stand.
    const struct {
        const CQelTime* time;
        std::int32_t found;
        const char* name;
        const char* never;
        int row;
    } events[] = {{&sunrise, sunriseFound, "SUNRISE     %02d%02d", "SUNRISE    Never", 2},
                  {&sunset, sunsetFound, "SUNSET      %02d%02d", "SUNSET     Never", 3}};
    for (const auto& e : events) {
        if (!e.found) {
            drawText(e.row, 7, e.never);
            continue;
        }
        int hour = 0, minute = 0, second = 0;
        e.time->getTime(hour, minute, second);
        // The zone is applied only at drawing, so the stored times stay independent of sunTimeZone
        // and the hour wraps past midnight.
        std::snprintf(text, sizeof text, e.name, calWrap(hour + sunTimeZone.utcOffset(), 24), minute);
        drawText(e.row, 7, text);
    }
}
