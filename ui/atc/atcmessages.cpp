// The builders that set a phrase's symbols and append it to the message under construction.
#include <cmath>
#include <cstdio>

#include "core/atc/zylphrases.h"
#include "core/flight/airplane.h"
#include "core/math/angles.h"
#include "core/navdb/flightplan.h"
#include "core/sim/airport.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/airport/runway.h"
#include "core/weather/weatherstatus.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"

namespace {
// The headings controllers speak come from radians by this factor, not 180/pi.
constexpr double kSpokenDegreesPerRadian = 57.297469361769856;
constexpr double kFeetPerNm = 6076.0;

// Does nothing without a phrase dictionary, so callers can set a spelled symbol without testing
// the global pointer themselves.
void setSpelled(int speaker, const char* name, const char* text) {
    if (phraseDictionary) phraseDictionary->setSpelledSymbol(speaker, name, text);
}
}  // namespace

// The altitude symbol is set before the phrase that speaks it is appended, an order the builders
// here keep for their symbols. desiredAltitude is stored outside the dictionary test, so the
// assigned altitude is on record even when there is no dictionary.
void CATCSubscription::sayAltitude(int phraseId, float altitude) {
    if (phraseDictionary) phraseDictionary->setFlightAltitude(altitude, CZylPhrases::kFeet);
    desiredAltitude = altitude;
    addPhrase(phraseId, "altv", 5551);
}

void CATCSubscription::sayContact(const CFreq& frequency, const char* tag, const char* service) {
    if (phraseDictionary) {
        phraseDictionary->setFragmentSymbol(currentSpeaker, "service", service, 2);
        phraseDictionary->setFrequency(frequency);
    }
    addPhrase(2510, tag, 2511);
}

void CATCSubscription::sayContactATIS(const CFreq& frequency) {
    if (phraseDictionary) {
        phraseDictionary->setFrequency(frequency);
        char text[32];
        // Two decimals are written, so 121.5 MHz becomes "121.50". The spelled text is set after
        // setFrequency; keep that order, since both calls concern the frequency that phrase 2510
        // speaks.
        std::snprintf(text, sizeof text, "%3.2f", frequency.toMHz());
        phraseDictionary->setSpelledSymbol(currentSpeaker, "frequency", text);
        phraseDictionary->setFragmentSymbol(currentSpeaker, "service", "ATIS", 2);
    }
    addPhrase(2510, "cctr", 2511);
}

void CATCSubscription::sayExtendThirtyMinutes() {
    if (phraseDictionary) phraseDictionary->setNumberSymbol(currentSpeaker, "minutes", 30);
    addPhrase(6040, "extd", -1);
}

namespace {
// Without a situation this yields a default-constructed time, so callers need no null test of
// their own.
CQelTime situationNow() { return situation ? situation->situationTime : CQelTime(); }

// Hours and minutes are zero-padded and run together, and the seconds are dropped: 9:05:40 is
// spelled "0905".
void setTimeSymbol(int speaker, const CQelTime& time) {
    int hour = 0, minute = 0, second = 0;
    time.getTime(hour, minute, second);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d", hour, minute);
    setSpelled(speaker, "time", text);
}
}  // namespace

// Without a current waypoint nothing is changed or said. The extension accumulates: two calls add
// 60 minutes. The arrival time is read only after the plan has updated its times, so that the
// phrase speaks the extended arrival and not the earlier one.
void CATCSubscription::sayFlightPlanExtended() {
    CFlightPlan* plan = flightPlan();
    CFPWaypoint* waypoint = plan ? plan->getCurrentWaypoint() : nullptr;
    if (!waypoint) return;
    waypoint->arrivalExtension.minutes += 30;
    plan->updateTimesAndNotify();
    setTimeSymbol(currentSpeaker, waypoint->arrivalTime);
    addPhrase(6510, "extd", -1);
}

// The phrase is appended even when there is no plan; only the closing time and the status depend
// on one. Status 2 marks the plan closed, where sayFlightPlanOpened writes 1.
void CATCSubscription::sayFlightPlanClosed() {
    addPhrase(6520, "clos", -1);
    if (CFlightPlan* plan = flightPlan()) {
        plan->closedTime = situationNow();
        plan->filingStatus = 2;
    }
}

void CATCSubscription::sayFlightPlanOpened() {
    // The current time is only the fallback. A plan with a first waypoint has that waypoint's
    // departure time spoken instead, while openedTime still records the moment of opening.
    CQelTime spoken = situationNow();
    if (CFlightPlan* plan = flightPlan()) {
        plan->openedTime = situationNow();
        plan->filingStatus = 1;
        if (const CFPWaypoint* first = plan->getFirstWaypoint()) spoken = first->departureTime;
    }
    setTimeSymbol(currentSpeaker, spoken);
    addPhrase(6500, "ifrp", -1);
}

// Without an active end the "runway" symbol is left as it was, but the phrase is still appended.
void CATCSubscription::sayRunwayPhrase(int phraseId, const char* tag, int readbackId) {
    if (phraseDictionary && site && site->activeEnd)
        phraseDictionary->setRunwaySymbol(currentSpeaker, "runway", site->activeEnd->id.text());
    addPhrase(phraseId, tag, readbackId);
}

void CATCSubscription::sayApproachRunway(int withTraffic) {
    sayRunwayPhrase(3530, "appr", 3530);
    // The pattern side is added only for VFR flights with other traffic. A missing site or runway
    // gives side 0, which falls through to the left-hand phrase, as does every letter other than r
    // or R.
    if (!vfr || !withTraffic) return;
    const char side = site && site->activeRunway ? site->activeRunway->pattern : 0;
    if (side == 'r' || side == 'R')
        addPhrase(3080, "rtpt", 3080);
    else
        addPhrase(3070, "lfpt", 3070);
}

void CATCSubscription::sayClearedToLand() { sayRunwayPhrase(3560, "clnd", 3561); }
void CATCSubscription::sayTaxiToRunway() { sayRunwayPhrase(2520, "xitr", 2521); }

// The runway is given up along with the instruction, otherwise claimRunway would keep refusing it
// to other vehicles. The holdsRunway test limits this to a flight that has it; sayGoAround works
// the same way.
void CATCSubscription::sayMissedApproach() {
    addPhrase(3590, "miss", 3591);
    if (holdsRunway()) freeRunway(subscriber);
}

void CATCSubscription::sayGoAround() {
    addPhrase(3540, "gord", 3541);
    if (holdsRunway()) freeRunway(subscriber);
}

void CATCSubscription::sayRequestVectorToAirport() {
    if (phraseDictionary) phraseDictionary->setLettersSymbol(currentSpeaker, "airport", siteName().text());
    addPhrase(3020, "rvta", -1);
}

void CATCSubscription::sayClearedForTakeoff() {
    // The clearance names the runway it is for.
    sayRunwayPhrase(3500, "gtto", 3501);
    CWeatherStatus status;
    siteWeather(status);
    const double wind = status.windSpeed, gust = status.windGust;
    // Wind below 1 knot is not mentioned, so the clearance then consists of the runway phrase
    // alone.
    if (wind < 1.0 || !phraseDictionary) return;
    phraseDictionary->setWindSpeed(wind, CZylPhrases::kKnots);
    // The wind heading is rounded to the nearest ten degrees: 274 gives 27.9, cut to 27 and spoken
    // as 270, while 275 gives 28 and is spoken as 280. A heading of 357 comes out as 360, but 3
    // comes out as 0.
    phraseDictionary->setWindHeading(static_cast<int>(status.windHeading * 0.1 + 0.5) * 10);
    if (gust > wind && gust != 0.0) {
        phraseDictionary->setGustSpeed(gust, CZylPhrases::kKnots);
        addPhrase(1130, "atis", -1);
    } else {
        addPhrase(1120, "atis", -1);
    }
}

// A valid code already assigned is kept, so repeating the clearance does not change the squawk; a
// new one is drawn only when the current code is invalid.
void CATCSubscription::sayClearedThrough() {
    if (squawkIsInvalid(desiredSquawkCode)) desiredSquawkCode = randomSquawk();
    if (phraseDictionary) phraseDictionary->setNumberSymbol(currentSpeaker, "squawk_code", desiredSquawkCode);
    addPhrase(3520, "thru", 3521);
}

void CATCSubscription::sayIFRClearance() {
    const auto* airplane = dynamic_cast<const CAirplane*>(subscriber);
    // The cap is 80 percent of the service ceiling in whole feet, for example 11200 for a ceiling
    // of 14000. A subscriber that is not an airplane gets 1000, which also serves as the altitude
    // when the plan lacks waypoints.
    const float ceiling = airplane ? std::trunc(0.8f * static_cast<float>(airplane->serviceCeiling())) : 1000.0f;
    float altitude = ceiling;
    const CFlightPlan* plan = flightPlan();
    if (plan && plan->getFirstWaypoint() && plan->getLastWaypoint()) {
        const SPosition& first = plan->getFirstWaypoint()->position;
        const SPosition& last = plan->getLastWaypoint()->position;
        // The cruising altitude grows by 100 ft for each nautical mile between the plan's ends,
        // starting from the ground at the first one. With ground at 500 ft and 60 nm to go this
        // gives 6500 ft, before the cap and the rounding.
        altitude = static_cast<float>(groundAltitudeAt(first) + 100.0 * greatCircleDistance(first, last) / kFeetPerNm);
        if (altitude > ceiling) altitude = ceiling;
    }
    altitude = roundAltitude(altitude);
    // 1200 and the emergency codes are never handed to an IFR flight another one holds.
    int code = 1200;
    if (!vfr) {
        do code = randomSquawk();
        while (code != 1200 && squawkIsInvalid(code));
    }
    desiredSquawkCode = code;
    if (phraseDictionary) {
        phraseDictionary->setNumberSymbol(currentSpeaker, "squawk_code", code);
        phraseDictionary->setFlightAltitude(altitude, CZylPhrases::kFeet);
    }
    addPhrase(4500, "clgr", 4501);
}

void CATCSubscription::sayClearanceRequest() {
    const CFlightPlan* plan = flightPlan();
    // The cast yields null for a missing plan, an empty one, or a last waypoint that is not an
    // airport. The request is then not made at all, since it has no destination to name.
    const auto* last = dynamic_cast<const CFPAirportWaypoint*>(plan ? plan->getLastWaypoint() : nullptr);
    if (!last) return;
    // The record's first identifier, else its second one.
    const StringSB text = last->getIdentifier();
    if (phraseDictionary) {
        const char letter[2] = {atisCode, 0};
        phraseDictionary->setSpelledSymbol(currentSpeaker, "atis_code", letter);
        phraseDictionary->setLettersSymbol(currentSpeaker, "airport", text.text());
    }
    addPhrase(4000, "cldl", -1);
}

// The heading is magnetic and in whole degrees, spelled with three digits, so 5 becomes "005". It
// is also stored as the desired heading before the turn phrase is chosen.
void CATCSubscription::sayHeading(int heading) {
    desiredMagneticHeading = static_cast<float>(heading);
    char text[16];
    std::snprintf(text, sizeof text, "%03d", heading);
    setSpelled(currentSpeaker, "heading", text);
    const double current = subscriber ? wrap360(subscriber->trueHeading() - subscriber->getMagneticVariation()) : 0.0;
    // The signed difference takes the short way round: from 350 to 010 it is +20, which selects
    // phrase 1110, and from 010 to 350 it is -20, which selects 1100. Within 5 degrees either way,
    // phrase 1116 is used.
    const double d = wrap180(heading - current);
    if (d < -5.0)
        addPhrase(1100, "vcwy", 1100);
    else if (d > 5.0)
        addPhrase(1110, "vcwy", 1110);
    else
        addPhrase(1116, "vcwy", 1117);
}

void CATCSubscription::sayHeadingToPosition(const SPosition& position) {
    if (!subscriber) return;
    // courseTo gives radians from true north. The variation is subtracted to make the course
    // magnetic, as sayHeading expects, and wrapping brings a result such as -4 back to 356 before
    // the fraction is cut off.
    const double course = subscriber->position().courseTo(position) * kSpokenDegreesPerRadian;
    sayHeading(static_cast<int>(wrap360(course - subscriber->getMagneticVariation())));
}

void CATCSubscription::sayHeadingToAirport() {
    if (const CAirport* a = airport()) sayHeadingToPosition(a->position());
}

void CATCSubscription::saySquawkCode() {
    char text[16];
    // Four digits are written, so that a code such as 421 keeps its leading zero and is spelled
    // "0421".
    std::snprintf(text, sizeof text, "%04d", desiredSquawkCode);
    setSpelled(currentSpeaker, "squawk_code", text);
    addPhrase(1070, "sqwk", 1071);
}

void CATCSubscription::sayAltimeter() {
    CWeatherStatus status;
    siteWeather(status);
    if (phraseDictionary) phraseDictionary->setAltimeter(status.altimeter, CZylPhrases::kInchesOfMercury);
    addPhrase(1020, "altm", -1);
}

void CATCSubscription::sayTrafficAdvisory(const STrafficRecord& traffic) {
    if (phraseDictionary) {
        phraseDictionary->setClockSymbol(currentSpeaker, traffic.clock);
        phraseDictionary->setFlightAltitude(traffic.altitude, CZylPhrases::kFeet);
    }
    addPhrase(5500, "traf", 5501);
}

void CATCSubscription::setDistanceSymbol(double feet) {
    const double nm = feet / kFeetPerNm;
    char text[32];
    // From 2 nm up whole miles are spoken, below that tenths, and both are cut rather than
    // rounded: 2.9 nm becomes "2" and 1.97 nm becomes "1.9". Truncating before printing keeps
    // %3.1f from rounding 1.97 up to "2.0".
    if (nm >= 2.0)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(nm));
    else
        std::snprintf(text, sizeof text, "%3.1f", std::trunc(nm * 10.0) / 10.0);
    setSpelled(currentSpeaker, "distance", text);
}

namespace {
// The sectors are 22.5 degrees wide and start at north, so each name covers two neighbours: 0 and
// 15 are both north, 1 and 2 both northeast. An index outside 0 to 15 gives null.
const char* compassSector(int sector) {
    static const char* const kNames[16] = {"north",     "northeast", "northeast", "east",      "east",  "southeast",
                                           "southeast", "south",     "south",     "southwest", "southwest", "west",
                                           "west",      "northwest", "northwest", "north"};
    return sector >= 0 && sector < 16 ? kNames[sector] : nullptr;
}
}  // namespace

void CATCSubscription::sayPositionReport() {
    if (!subscriber) return;
    const SPosition reference = sitePosition();
    setDistanceSymbol(greatCircleDistance(subscriber->position(), reference));
    // The course runs from the reference to the aircraft, so the direction tells where the
    // aircraft is as seen from the site. A course of 100 degrees gives sector 4, "east". When the
    // sector has no name the symbol is left unset.
    const int sector = static_cast<int>(reference.courseTo(subscriber->position()) * kSpokenDegreesPerRadian / 22.5);
    if (const char* direction = compassSector(sector); direction && phraseDictionary)
        phraseDictionary->setFragmentSymbol(currentSpeaker, "compass_direction", direction, 2);
    if (phraseDictionary)
        phraseDictionary->setFlightAltitude(std::trunc(subscriber->position().altitude), CZylPhrases::kFeet);
    addPhrase(5010, "rpps", -1);
}

void CATCSubscription::sayOffCourse(float feet) {
    setDistanceSymbol(feet);
    addPhrase(7510, "offc", 7511);
}

namespace {
// The nearest thousand feet (at least 3) and the step between cruising altitudes there.
void cruisingLevels(const CVehicle* vehicle, int& n, int& step) {
    // Without a vehicle the altitude counts as 0, giving n = 3 and a step of 2. Otherwise 7200 ft
    // gives n = 7 with a step of 2, and 31000 ft gives n = 31 with a step of 4.
    const double altitude = vehicle ? vehicle->position().altitude : 0.0;
    n = static_cast<int>((altitude + 500.0) * 0.001);
    if (n < 3) n = 3;
    step = altitude < 29000.0 ? 2 : 4;
}
// East-bound flights cruise at even thousands, west-bound at odd ones.
int withParity(const CVehicle* vehicle, int n) {
    const double heading = vehicle ? vehicle->trueHeading() : 0.0;
    const bool even = heading >= 0.0 && heading < 180.0;
    if ((n % 2 == 0) != even) ++n;
    return n;
}
}  // namespace

void CATCSubscription::answerClimbRequest() {
    int n = 0, step = 0;
    cruisingLevels(subscriber, n, step);
    // withParity raises n by at most one, so from 7200 ft the target is 9000 or 10000 ft,
    // depending on the heading.
    const float target = static_cast<float>((withParity(subscriber, n) + step) * 1000);
    beginControllerMessageHere();
    sayClimbMaintain(target);
}

void CATCSubscription::answerDescentRequest() {
    int n = 0, step = 0;
    cruisingLevels(subscriber, n, step);
    const double altitude = subscriber ? subscriber->position().altitude : 0.0;
    const double aboveGround = subscriber ? altitude - groundAltitudeAt(subscriber->position()) : 0.0;
    // A descent is refused below 5000 ft, or when a full step down would leave less than 1000 ft
    // above the ground. At 7200 ft over ground at 5000 ft, 2200 - 2000 leaves 200, so the answer
    // is negative and the flight is told to maintain 7000. A missing subscriber has altitude 0 and
    // is refused too.
    if (altitude < 5000.0 || aboveGround - step * 1000.0 < 1000.0) {
        beginControllerMessageHere();
        addPhrase(1080, "ngtv", 1080);
        const float level = static_cast<float>(n * 1000);
        if (phraseDictionary) phraseDictionary->setFlightAltitude(level, CZylPhrases::kFeet);
        addPhrase(5530, "main", 5530);
        desiredAltitude = level;
        return;
    }
    // The parity is settled before the step is taken off; both steps are even, so the target keeps
    // it. From 7200 ft the result is 5000 or 6000 ft.
    const float target = static_cast<float>((withParity(subscriber, n) - step) * 1000);
    beginControllerMessageHere();
    sayDescendMaintain(target);
}
