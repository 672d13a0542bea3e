/*
 * Runs three airport radio services as goals of the ATC goal tree. Flight service and clearance
 * delivery show a menu, turn the chosen line into a pilot transmission, and in a later update read
 * the tag of that request, drop it and compose the controller's answer. ATIS takes no requests:
 * its update composes a new broadcast whenever the controller queue is empty and the frequency is
 * clear. The services meet in the subscription, where ATIS stores the letter of its broadcast in
 * atisCode and clearance delivery compares that letter with the current hour.
 */
#include "ui/atc/flightservice.h"

#include <cstdio>

#include "core/atc/zylphrases.h"
#include "core/navdb/comm.h"
#include "core/navdb/flightplan.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "core/sim/situation.h"
#include "core/weather/weatherstatus.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/servicemenu.h"

namespace {

// Without a situation the time stays 00:00, which gives the ATIS letter 'A'.
void simulationClock(int& hour, int& minute) {
    int second = 0;
    hour = minute = 0;
    if (situation) situation->situationTime.getTime(hour, minute, second);
}

}  // namespace

// ---- flight service ----

CGoalFlightService::CGoalFlightService(CATCSubscription* attached) { CGoalFlightService::reset(attached); }

// A null subscription detaches the goal, so the subscription is tested before its flag is cleared.
void CGoalFlightService::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    phase = kPhaseNone;
    chooseVoice(0, CComm::kFSS);
    if (subscription) subscription->useAbbreviatedCallsign = 0;
}

// The caller's buffer must hold five characters: the four of the tag and the terminator.
void CGoalFlightService::classTag(char* text) const { std::snprintf(text, 5, "%s", "fss_"); }
StringSB CGoalFlightService::goalName() const { return StringSB("Flight Service"); }

bool CGoalFlightService::hasPlan() const {
    return subscription && currentPlanWaypoint(*subscription);
}

void CGoalFlightService::offerChoices() {
    if (subgoalOffersChoices(*this)) return;
    SServiceMenu menu;
    menu.heading = "Flight Service";
    // The position of a line is its choice number in receiveMessage, so this list and the switch
    // there must change together.
    if (hasPlan())
        menu.requests = {"Open IFR flight plan", "Open VFR flight plan", "Extend flight plan 30 minutes",
                         "Close flight plan"};
    else
        menu.notices = {"(No flight plan)"};
    openServiceWindow(this, menu);
}

int CGoalFlightService::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    // -1 is accepted before any other check, so it succeeds even without a plan or on a busy
    // frequency, and sends nothing.
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    if (!hasPlan()) return 0;
    PilotRequest say = nullptr;
    switch (choice) {
        case 1: say = &CATCSubscription::sayIFRFlightPlanFiled; break;
        case 2: say = &CATCSubscription::sayVFRFlightPlanFiled; break;
        case 3: say = &CATCSubscription::sayExtendThirtyMinutes; break;
        case 4: say = &CATCSubscription::sayCloseFlightPlan; break;
        default: break;
    }
    // A choice outside 1 to 4 arrives here with say still null, so transmitPilotRequest has to
    // cope with a null request.
    return transmitPilotRequest(*subscription, say);
}

// Relies on update having checked the subscription. A known request is dropped before its answer
// is composed, so that the next update does not answer it again.
void CGoalFlightService::answerRequest() {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return;
    CATCSubscription& s = *subscription;
    switch (tag) {
        case makeTag("clos"):
            dropOldestPilotMessage();
            s.beginControllerMessageHere();
            s.sayFlightPlanClosed();
            break;
        case makeTag("extd"):
            dropOldestPilotMessage();
            s.beginControllerMessageHere();
            s.sayFlightPlanExtended();
            break;
        case makeTag("ifrp"):
        case makeTag("vfrp"):
            dropOldestPilotMessage();
            // The rules are stored before the answer is composed, so whatever reads vfr from here
            // on sees the plan just opened: 1 for "vfrp", 0 for "ifrp".
            s.vfr = tag == makeTag("vfrp") ? 1 : 0;
            s.beginControllerMessageHere();
            s.sayFlightPlanOpened();
            break;
        default:
            // While a subgoal exists an unknown request stays queued, where the subgoal can still
            // find it. Without one it is dropped, or it would hold up the requests behind it.
            if (!subgoal) dropOldestPilotMessage();
            return;
    }
    transmitAndWait();
}

void CGoalFlightService::update() {
    CATCGoal::update();
    // Checked after the base update, which may have changed the status or the stack. With the
    // stack full the request is left unread and waits for a later frame.
    if (!subscription || status != kRunning || count >= kCapacity) return;
    answerRequest();
}

// ---- clearance delivery ----

CGoalClearance::CGoalClearance(CATCSubscription* attached) { CGoalClearance::reset(attached); }

void CGoalClearance::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    phase = kPhaseNone;
    // Until offerChoices has run, a menu choice is therefore taken without sending anything.
    offerState = kNoFlightPlan;
    chooseVoice(0, CComm::kClearance);
    if (subscription) subscription->useAbbreviatedCallsign = 0;
}

void CGoalClearance::classTag(char* text) const { std::snprintf(text, 5, "%s", "cler"); }
StringSB CGoalClearance::goalName() const { return StringSB("Clearance Delivery"); }

void CGoalClearance::offerChoices() {
    if (subgoalOffersChoices(*this) || !subscription) return;
    SServiceMenu menu = siteMenu(*subscription, "<<1>> Clearance Delivery");
    CComm atis;
    // atisCode 0 means that no letter has been recorded. Any other letter, even an old one, opens
    // the request line; whether it is current is decided only in answerRequest.
    if (!subscription->flightPlan()) {
        offerState = kNoFlightPlan;
        menu.notices = {"(No flight plan to clear)"};
    } else if (siteComm(*subscription, CComm::kATIS, atis) && subscription->atisCode == 0) {
        offerState = kATISFirst;
        menu.notices = {"(Contact ATIS first)"};
    } else {
        offerState = kMayRequest;
        menu.requests = {"Request clearance"};
    }
    openServiceWindow(this, menu);
}

int CGoalClearance::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    if (offerState < 0) return 0;
    // The menu then holds only a notice, so the choice counts as handled but nothing is
    // transmitted.
    if (offerState != kMayRequest) return 1;
    return transmitPilotRequest(*subscription, choice == 1 ? &CATCSubscription::sayClearanceRequest : nullptr);
}

void CGoalClearance::answerRequest() {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return;
    if (tag != makeTag("cldl")) {
        if (!subgoal) dropOldestPilotMessage();
        return;
    }
    dropOldestPilotMessage();
    CATCSubscription& s = *subscription;
    s.beginControllerMessageHere();
    CComm atis;
    if (siteComm(s, CComm::kATIS, atis)) {
        int hour = 0, minute = 0;
        simulationClock(hour, minute);
        const char letter = s.atisCode;
        // The letter must match the hour in the way composeBroadcast derives it: at 15:10 'P' or
        // 'p' gets the clearance, while 'O' or 0 sends the pilot to the ATIS frequency.
        if (letter == 'A' + hour || letter == 'a' + hour)
            s.sayIFRClearance();
        else
            s.sayContactATIS(atis.frequencies[0]);
    } else {
        s.sayIFRClearance();
    }
    transmitAndWait();
}

void CGoalClearance::update() {
    CATCGoal::update();
    if (!subscription || status != kRunning || count >= kCapacity) return;
    answerRequest();
}

// ---- ATIS ----

CGoalATIS::CGoalATIS(CATCSubscription* attached) { CGoalATIS::reset(attached); }

void CGoalATIS::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    phase = kPhaseNone;
    chooseVoice(CSpeaker::kATIS, CComm::kATIS);
}

void CGoalATIS::classTag(char* text) const { std::snprintf(text, 5, "%s", "atis"); }
StringSB CGoalATIS::goalName() const { return StringSB("ATIS"); }

void CGoalATIS::update() {
    if (!subscription) return;
    // The goals above send the queue; one broadcast waits there at a time.
    if (!subscription->controllerQueue.isEmpty()) return;
    // Keeps a new broadcast from starting over one still on the air. Weather and time are read
    // only after this, so each broadcast carries the values of its own start.
    if (!isFrequencyClear(subscription->tunedFrequency, subscription->sitePosition())) return;
    CWeatherStatus weather;
    subscription->siteWeather(weather);
    int hour = 0, minute = 0;
    simulationClock(hour, minute);
    composeBroadcast(weather, hour, minute);
    sendMessage();
}

namespace {

// Bit 4 is tested first, so a code with both bits set, such as 12, reads "moderate".
const char* intensityWord(std::int32_t code) {
    if (code & 4) return "moderate";
    if (code & 8) return "heavy";
    return "light";
}

}  // namespace

// Each symbol is set just before the phrase that speaks it, because later phrases reuse the same
// symbols. Without a dictionary the symbols are skipped but the phrases are still added.
void CGoalATIS::composeBroadcast(const CWeatherStatus& w, int hour, int minute) {
    CATCSubscription& s = *subscription;
    CRadioTransmission& message = s.messageUnderConstruction;
    s.beginControllerMessageHere();
    // No call-sign opening: the broadcast is for everyone.
    message.text = "";
    message.waves = "";
    const int speaker = s.atcSpeakerNumber;
    CZylPhrases* words = phraseDictionary;
    const auto add = [&s](int phrase) { s.addPhrase(phrase, "atis", -1); };

    const CAirport* airport = s.airport();
    if (airport && words) {
        const StringSB& id = airport->icaoId.length() == 3 ? airport->icaoId : airport->facilityId;
        const StringSB spoken = StringSB::initPrefix(id, 31);
        words->setLettersSymbol(speaker, "airport", spoken.text() ? spoken.text() : "");
    }
    // Hour 14 gives 'O' and hour 23 gives 'X', so the hour must lie in 0 to 23 to yield a letter.
    const char letter = static_cast<char>('A' + hour);
    const char letterText[2] = {letter, 0};
    s.atisCode = letter;
    char zulu[16];
    // Minutes fall back to the last half hour: 14:29 gives "1400" and 14:45 gives "1430".
    std::snprintf(zulu, sizeof zulu, "%02d%02d", hour, minute < 30 ? 0 : 30);
    if (words) {
        words->setSpelledSymbol(speaker, "atis_code", letterText);
        words->setSpelledSymbol(speaker, "zulu_time", zulu);
    }
    add(1000);

    if (w.windSpeed != 0) {
        if (words) {
            words->setWindSpeed(w.windSpeed, CZylPhrases::kKnots);
            // Rounds to the nearest ten degrees: 247 becomes 24.7, then 25.2 with the half added,
            // is cut to 25 and spoken as 250.
            words->setWindHeading(static_cast<int>(w.windHeading * 0.1 + 0.5) * 10);
        }
        // Gusts are mentioned only above the steady wind: 12 with gusts of 20 adds 1020, 12 with
        // gusts of 12 adds 1010.
        if (w.windSpeed < w.windGust && w.windGust != 0) {
            if (words) words->setGustSpeed(w.windGust, CZylPhrases::kKnots);
            add(1020);
        } else {
            add(1010);
        }
    } else {
        add(1030);
    }

    if (words) words->setVisibility(static_cast<int>(w.visibility), CZylPhrases::kStatuteMiles);
    add(1040);

    const auto precipitation = [&](const char* kind, int inflection) {
        if (words) {
            words->setFragmentSymbol(speaker, "intensity", intensityWord(w.getIntensity()), 2);
            words->setFragmentSymbol(speaker, "precipitation", kind, inflection);
        }
        add(1130);
    };
    // Snow and rain together add 1130 twice, snow first, each time with its own words in the
    // shared symbols.
    if (w.hasSnow()) precipitation("snow", 3);
    if (w.hasRain()) precipitation("rain", 1);

    // The second bound keeps the loop inside the layer array even when cloudLayerCount is larger.
    for (unsigned layer = 0; layer < w.cloudLayerCount && layer < CWeatherStatus::kCloudLayers; ++layer) {
        if (words) words->setAltitude(static_cast<int>(w.getCloudBase(layer)), CZylPhrases::kFeet);
        // The phrase numbers do not rise with the cover: 2 takes 1070 but 3 takes 1060. Any other
        // cover adds no phrase.
        switch (w.getCloudCover(layer)) {
            case 2: add(1070); break;
            case 3: add(1060); break;
            case 4: add(1080); break;
            case 5: add(1090); break;
            default: break;
        }
    }

    // The weather keeps whole degrees Celsius.
    if (words) words->setTemperature(w.temperature, CZylPhrases::kCelsius);
    add(1100);
    // A dew point above the temperature is left out: 15 and 15 adds 1110, 15 and 16 does not.
    if (w.dewPoint <= w.temperature) {
        if (words) words->setDewpoint(w.dewPoint, CZylPhrases::kCelsius);
        add(1110);
    }
    if (words) words->setAltimeter(w.altimeter, CZylPhrases::kInchesOfMercury);
    add(1120);

    CComm record;
    // A record whose first frequency is 0 counts as missing, so the tower is tried next.
    bool found = siteComm(s, CComm::kClearance, record) && record.frequencies[0].toMHz() != 0.0;
    if (!found) found = siteComm(s, CComm::kTower, record) && record.frequencies[0].toMHz() != 0.0;
    // With no one to call, the broadcast ends after the altimeter.
    if (!found) return;
    add(1150);
    if (words) words->setFrequency(record.frequencies[0]);
    add(1160);
    add(1170);
}
