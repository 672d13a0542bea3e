/*
 * Drives the three airport services through a shared service fixture, partly frame by frame and
 * partly by calling their methods directly. ATIS tests compare phrase numbers and dictionary
 * symbols with the weather and time given, and two of them load the shipped voice files to check
 * the spoken text. Flight service and clearance tests choose menu lines or place tagged requests,
 * then check the answer and the state left in the subscription. Several cases clear the simulated
 * frequencies first, because a transmission still on the air would keep the goal silent.
 */
#include "ui/atc/flightservice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/weather/weatherstatus.h"
#include "support/tag.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/testing/service_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"

namespace {

class ATISTest : public servicetesting::ServiceFixture {
protected:
    ATISTest() : ServiceFixture(CComm::kATIS, 127.35) {}
    // Detaches the goal while the subscription, which belongs to the base fixture, still exists.
    ~ATISTest() override { atis_.reset(nullptr); }
    void start() { atis_.reset(&subscription_); }
    // Composes directly, past the queue and frequency checks of update. start() must have run,
    // because composeBroadcast uses the subscription without a test.
    std::vector<int> broadcast(const CWeatherStatus& weather, int hour = 12, int minute = 0) {
        atis_.composeBroadcast(weather, hour, minute);
        return servicetesting::idsOf(subscription_.messageUnderConstruction);
    }
    // Calm, clear, 15 and 10 degrees.
    static CWeatherStatus calm() {
        // Temperature and dew point keep the values the constructor gives them.
        CWeatherStatus w;
        w.clearCloudLayers();
        w.windSpeed = 0;
        w.windGust = 0;
        w.phenomena = 0;
        return w;
    }
    CGoalATIS atis_;
};

}  // namespace

// The cases sit on both sides of each change: 14:29 and 14:30 for the time, 14:59 and 15:00 for
// the letter, and hour 0 for the start of the alphabet.
TEST_F(ATISTest, LetterFollowsTheHourAndTheTimeDropsToTheHalfHour) {
    struct Case {
        int hour, minute;
        char letter;
        const char* time;
    } cases[] = {{14, 29, 'O', "1400"}, {14, 30, 'O', "1430"}, {14, 59, 'O', "1430"}, {15, 0, 'P', "1500"}, {0, 5, 'A', "0000"}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        world_.world().situationTime.setTime(c.hour, c.minute, 0, 0);
        // Both the queued broadcast and the occupied frequency of the previous case have to go, or
        // update would return early and leave the old letter in place.
        subscription_.controllerQueue.clear();
        clearFrequencySpectrum();
        frame(atis_);
        EXPECT_EQ(subscription_.atisCode, c.letter);
        const int speaker = subscription_.atcSpeakerNumber;
        // The expected time is stored through the same call under another name, so that the test
        // compares two spelled forms and need not know how the voice spells digits.
        phraseDictionary->setSpelledSymbol(speaker, "expected_time", c.time);
        EXPECT_EQ(servicetesting::ScopedServiceVoices::symbolWords(speaker, "zulu_time"),
                  servicetesting::ScopedServiceVoices::symbolWords(speaker, "expected_time"));
        const char letter[2] = {c.letter, 0};
        phraseDictionary->setSpelledSymbol(speaker, "expected_letter", letter);
        EXPECT_EQ(servicetesting::ScopedServiceVoices::symbolWords(speaker, "atis_code"),
                  servicetesting::ScopedServiceVoices::symbolWords(speaker, "expected_letter"));
    }
}

// Pins the two comparisons in composeBroadcast at their edges: gusts equal to the wind are not
// mentioned, and a dew point equal to the temperature still is.
TEST_F(ATISTest, WeatherDecidesWhichPhrasesAreSaid) {
    start();
    struct Case {
        const char* name;
        int wind, gust, temperature, dewPoint;
        std::vector<int> phrases;
    } cases[] = {
        {"calm", 0, 0, 15, 10, {1000, 1030, 1040, 1100, 1110, 1120}},
        {"steady wind", 12, 0, 15, 10, {1000, 1010, 1040, 1100, 1110, 1120}},
        {"gusts equal to the wind", 12, 12, 15, 10, {1000, 1010, 1040, 1100, 1110, 1120}},
        {"gusts above the wind", 12, 20, 15, 10, {1000, 1020, 1040, 1100, 1110, 1120}},
        {"dew point equal to the temperature", 0, 0, 15, 15, {1000, 1030, 1040, 1100, 1110, 1120}},
        {"dew point above the temperature", 0, 0, 15, 16, {1000, 1030, 1040, 1100, 1120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWeatherStatus w = calm();
        w.windSpeed = c.wind;
        w.windGust = c.gust;
        w.temperature = c.temperature;
        w.dewPoint = c.dewPoint;
        EXPECT_EQ(broadcast(w), c.phrases);
    }
}

TEST_F(ATISTest, CloudsPrecipitationAndTheFrequencyToCall) {
    start();
    CWeatherStatus w = calm();
    // Cover 1 is no layer: its altitude is set, nothing is said.
    w.addCloudLayer(1, 1000.0f, 0.0f);
    w.addCloudLayer(3, 3000.0f, 0.0f);
    w.addCloudLayer(5, 8000.0f, 0.0f);
    w.phenomena = 0x2000 | 0x4000 | 4;  // rain, snow, moderate
    addComm(CComm::kTower, 118.3);
    const std::vector<int> withTower = broadcast(w);
    // The two 1130 are snow and rain. Of the three layers only covers 3 and 5 speak, as 1060 and
    // 1090, and the tower's frequency brings the closing 1150, 1160 and 1170.
    EXPECT_EQ(withTower, (std::vector<int>{1000, 1030, 1040, 1130, 1130, 1060, 1090, 1100, 1110, 1120, 1150, 1160, 1170}));
    for (int i = 0; i < subscription_.messageUnderConstruction.phraseCount; ++i)
        EXPECT_STREQ(subscription_.messageUnderConstruction.phrases[i].tag, "atis");
    // The dictionary keeps the last frequency set, which shows whose record the broadcast chose.
    EXPECT_EQ(phraseDictionary->frequency, CFreq(118.3, 1));
    // Clearance delivery comes before the tower.
    addComm(CComm::kClearance, 121.65);
    // The tower record is still there, so the changed frequency proves the order of preference and
    // not just a lack of choice.
    broadcast(w);
    EXPECT_EQ(phraseDictionary->frequency, CFreq(121.65, 1));
}

TEST_F(ATISTest, BroadcastsFollowEachOtherOnlyWhileTheFrequencyIsFree) {
    start();
    frame(atis_);
    ASSERT_FALSE(subscription_.controllerQueue.isEmpty());
    // rfind from position 0 can match only at the start, so this tests how the text begins.
    EXPECT_TRUE(subscription_.controllerQueue.front().text.length() == 0 ||
                std::string(subscription_.controllerQueue.front().text.text()).rfind("C970", 0) != 0);
    // The goals above send it; until then no second one is composed.
    frame(atis_);
    CRadioTransmission sent;
    // One pop must empty the queue, which shows that the second frame added nothing.
    subscription_.controllerQueue.pop(sent);
    EXPECT_TRUE(subscription_.controllerQueue.isEmpty());
    // Puts the broadcast on the air. The queue is now empty, so only the frequency check in update
    // can hold the next one back.
    transmit(sent);
    frame(atis_);
    EXPECT_TRUE(subscription_.controllerQueue.isEmpty()) << "busy frequency";
}

namespace {

using servicetesting::chooseLine;

class FlightServiceTest : public servicetesting::ServiceFixture {
protected:
    FlightServiceTest() : ServiceFixture(CComm::kFSS, 122.2) {}
    // The goal must let go of the subscription before the base fixture destroys it.
    ~FlightServiceTest() override { service_.reset(nullptr); }
    CGoalFlightService service_;
};

}  // namespace

// The kind of plan is read from vfr: 1 ends the request with phrase 6030, 0 with 6020.
TEST_F(FlightServiceTest, ClosingSaysWhichKindOfPlanIsClosed) {
    service_.reset(&subscription_);
    // Refused at the plan check in receiveMessage.
    EXPECT_EQ(chooseLine(service_, 4), 0) << "no flight plan";
    givePlan(runway_.base.pos, addVector(runway_.base.pos, SVector(0.0, 0.0, 100000.0)));
    struct Case {
        int vfr;
        int phrase;
    } cases[] = {{1, 6030}, {0, 6020}};
    for (const Case& c : cases) {
        subscription_.vfr = c.vfr;
        // The request of the previous case still occupies the frequency, and the pilot could not
        // talk over it.
        clearFrequencySpectrum();
        ASSERT_EQ(chooseLine(service_, 4), 1);
        EXPECT_EQ(servicetesting::phrasesOf(subscription_.messageUnderConstruction).back(), (servicetesting::SPhrase{c.phrase, "clos"}));
    }
    // Accepted although the last request is still on the air, since -1 is handled before the check
    // that the pilot may talk.
    EXPECT_EQ(chooseLine(service_, -1), 1);
    EXPECT_EQ(chooseLine(service_, 5), 0);
    // Busy: nothing goes out.
    EXPECT_EQ(chooseLine(service_, 1), 0);
}

// A vfr of -1 in a case marks a request that does not set the rules, so vfr is then left
// unchecked.
TEST_F(FlightServiceTest, OpeningAPlanSetsTheRulesBeforeTheAnswer) {
    service_.reset(&subscription_);
    givePlan(runway_.base.pos, addVector(runway_.base.pos, SVector(0.0, 0.0, 100000.0)));
    struct Case {
        const char* request;
        int vfr;
        servicetesting::SPhrase answer;
    } cases[] = {{"ifrp", 0, {6500, "ifrp"}}, {"vfrp", 1, {6500, "ifrp"}}, {"clos", -1, {6520, "clos"}},
                 {"extd", -1, {6510, "extd"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Starts from the opposite rules, so that the expected value can only come from the
        // answer: "ifrp" begins with 1 and must end with 0.
        subscription_.vfr = c.vfr == 0 ? 1 : 0;
        if (c.vfr < 0) subscription_.vfr = 1;
        request(c.request);
        frame(service_);
        if (c.vfr >= 0) {
            EXPECT_EQ(subscription_.vfr, c.vfr);
        }
        EXPECT_EQ(said(service_), std::vector<servicetesting::SPhrase>{c.answer});
        readBack(service_);
        // Back in phase 0 the goal is ready for the next request in the loop.
        EXPECT_EQ(service_.phase, 0);
    }
}

namespace {

class ClearanceTest : public servicetesting::ServiceFixture {
protected:
    ClearanceTest() : ServiceFixture(CComm::kClearance, 121.65) {}
    ~ClearanceTest() override {
        // The window was opened for this goal by offerChoices, so it is deleted first, while both
        // the goal and the desktop still exist.
        if (auto* open = findDesktopWindow<CATCWindow>(kATCWindowId)) delete open;
        clearance_.reset(nullptr);
    }
    // Declared before the goal and therefore destroyed after it.
    ScopedDesktop screen_{640, 480};
    CGoalClearance clearance_;
};

}  // namespace

TEST_F(ClearanceTest, APilotWhoMissedTheCurrentATISIsSentBackToIt) {
    addComm(CComm::kATIS, 127.35);
    clearance_.reset(&subscription_);
    subscription_.vfr = 0;
    // At 15:10 the current letter is 'P'. 'O' is one hour old and 0 means none was heard; both get
    // the answer that names the ATIS.
    world_.world().situationTime.setTime(15, 10, 0, 0);
    struct Case {
        char heard;
        servicetesting::SPhrase answer;
    } cases[] = {{'O', {2510, "cctr"}}, {'P', {4500, "clgr"}}, {'p', {4500, "clgr"}}, {0, {2510, "cctr"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        subscription_.atisCode = c.heard;
        request("cldl");
        frame(clearance_);
        EXPECT_EQ(said(clearance_), std::vector<servicetesting::SPhrase>{c.answer});
        readBack(clearance_);
    }
}

// With no ATIS record at the site the letter is not looked at, so the clearance needs no
// preparation.
TEST_F(ClearanceTest, WithoutATISTheClearanceIsGivenAtOnce) {
    clearance_.reset(&subscription_);
    request("cldl");
    frame(clearance_);
    EXPECT_EQ(said(clearance_), (std::vector<servicetesting::SPhrase>{{4500, "clgr"}}));
}

// The rows build on each other: a plan or an ATIS record, once added, stays for the rows that
// follow, so their order matters.
TEST_F(ClearanceTest, TheOfferDependsOnThePlanAndTheATIS) {
    clearance_.reset(&subscription_);
    struct Case {
        const char* name;
        bool plan, atis;
        char heard;
        int state;
        int lineOneAnswer;
    } cases[] = {
        {"no plan", false, false, 0, CGoalClearance::kNoFlightPlan, 1},
        {"plan, no ATIS", true, false, 0, CGoalClearance::kMayRequest, 1},
        {"plan, ATIS not heard", true, true, 0, CGoalClearance::kATISFirst, 1},
        {"plan, ATIS heard", true, true, 'C', CGoalClearance::kMayRequest, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guards here and below add the plan and the record once, however many rows ask for
        // them.
        if (c.plan && !vehicleFlightPlan(plane_)) givePlan(runway_.base.pos, runway_.recip.pos);
        CComm found;
        if (c.atis && !site_.findComm(CComm::kATIS, found)) addComm(CComm::kATIS, 127.35);
        // Removes the window of the previous row so that offerChoices starts with none open.
        if (auto* open = findDesktopWindow<CATCWindow>(kATCWindowId)) delete open;
        subscription_.atisCode = c.heard;
        clearance_.offerChoices();
        EXPECT_EQ(clearance_.offerState, c.state);
        clearFrequencySpectrum();
        // Line one returns 1 in all three states, because a menu with only a notice also counts
        // the choice as handled. The sender check below tells a real request apart.
        EXPECT_EQ(chooseLine(clearance_, 1), c.lineOneAnswer);
        if (c.state == CGoalClearance::kMayRequest) {
            EXPECT_EQ(subscription_.messageUnderConstruction.pilotWasSender, 1);
            EXPECT_EQ(chooseLine(clearance_, 2), 0);
        }
    }
}

TEST_F(ATISTest, TheShippedATISVoiceSaysEveryPartOfABroadcast) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(ZYL_SOURCE_DATA) / "data";
    // Replaces the files of the same names in the working folder's data, so the dictionary loads
    // the shipped voices.
    for (const char* name : {"speakers.txt", "atcgram.txt", "atisgram.txt", "atcvoice1.txt", "atcvoice2.txt",
                             "pilotvoice1.txt", "atisvoice1.txt", "uservoice.txt"})
        fs::copy_file(shipped / name, fs::path("data") / name, fs::copy_options::overwrite_existing);
    CZylPhrases shippedPhrases;
    CZylPhrases* previous = phraseDictionary;
    // The global now points to a local object, so the old pointer has to be put back before this
    // test returns.
    phraseDictionary = &shippedPhrases;
    shippedPhrases.loadSpeakers("speakers.txt", 1);
    start();
    CWeatherStatus w = calm();
    // The values are picked to reach many phrases in one broadcast: wind with gusts, two cloud
    // layers, heavy rain, a dew point and a clearance frequency.
    w.windSpeed = 12;
    w.windGust = 20;
    w.addCloudLayer(2, 2500.0f, 0.0f);
    w.addCloudLayer(4, 6000.0f, 0.0f);
    w.phenomena = 0x2000 | 8;
    site_.airport->icaoId = "ZVA";
    addComm(CComm::kClearance, 121.65);
    // 14:45 is spoken as "1430", which the list below looks for.
    broadcast(w, 14, 45);
    // Copied out, so the checks no longer depend on the dictionary, which is switched back first.
    const std::string text = subscription_.messageUnderConstruction.text.text();
    phraseDictionary = previous;
    EXPECT_EQ(text.find("<no"), std::string::npos) << text;
    for (const char* said : {"information", "gusts", "few clouds at", "ceiling broken", "heavy", "rain", "dew point",
                             "121.65", "1430"})
        EXPECT_NE(text.find(said), std::string::npos) << said << " in " << text;
}

// The weather keeps degrees Celsius: the broadcast stores them in the dictionary's Fahrenheit
// and speaks them in Celsius again, the numbers the weather gives.
TEST_F(ATISTest, TemperatureAndDewPointAreTheWeathersDegreesCelsius) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(ZYL_SOURCE_DATA) / "data";
    for (const char* name : {"speakers.txt", "atcgram.txt", "atisgram.txt", "atcvoice1.txt", "atcvoice2.txt",
                             "pilotvoice1.txt", "atisvoice1.txt", "uservoice.txt"})
        fs::copy_file(shipped / name, fs::path("data") / name, fs::copy_options::overwrite_existing);
    CZylPhrases shippedPhrases;
    CZylPhrases* previous = phraseDictionary;
    phraseDictionary = &shippedPhrases;
    shippedPhrases.loadSpeakers("speakers.txt", 1);
    start();
    struct Case {
        int temperature, dewPoint;
        int fahrenheit, dewFahrenheit;
        const char* said;
    };
    // Celsius becomes the nearest whole Fahrenheit and must survive the way back: 9 is 48.2,
    // stored as 48, which is 8.9 and spoken as 9; -3 is 26.6, stored as 27, which is -2.8 and
    // spoken as -3.
    for (const Case& c : {Case{9, 4, 48, 39, "temperature 9 dew point 4"}, Case{15, 10, 59, 50, "temperature 15 dew point 10"},
                          Case{-3, -7, 27, 19, "temperature -3 dew point -7"}}) {
        SCOPED_TRACE(c.said);
        CWeatherStatus w = calm();
        w.temperature = c.temperature;
        w.dewPoint = c.dewPoint;
        broadcast(w);
        EXPECT_EQ(shippedPhrases.temperature, c.fahrenheit);
        EXPECT_EQ(shippedPhrases.dewpoint, c.dewFahrenheit);
        const std::string text = subscription_.messageUnderConstruction.text.text();
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
    }
    // Restored only after the loop, since each case composes with the shipped dictionary, but
    // before that dictionary is destroyed.
    phraseDictionary = previous;
}
