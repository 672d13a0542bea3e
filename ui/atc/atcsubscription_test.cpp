/*
 * Checks what a CATCSubscription says, assigns, saves and measures, mostly through the phrase
 * numbers and tags left in messageUnderConstruction and the symbols left in the phrase dictionary.
 * The fixture writes small phrase and speaker files, loads them into its own dictionary, puts that
 * in the global phraseDictionary, and lends its subscription an airplane. A typical test begins a
 * controller message, calls one say method and reads the last phrase. Sites, weather and globes
 * are locals of a test, so the pointers to them have to be taken back before the test body ends.
 */
#include "ui/atc/atcsubscription.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/atc/testing/phrase_files.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/segment.h"
#include "core/sim/flightplanpart.h"
#include "core/terrain/globe.h"
#include "core/sim/worldobject.h"
#include "core/airport/runway.h"
#include "core/math/units.h"
#include "core/sim/airport.h"
#include "core/sim/testing/situation_testing.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "platform/testing/stream_capture.h"
#include "support/testing/fatal_testing.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/testing/goal_testing.h"

namespace {

// An airplane whose heading the test sets.
class HeadedPlane : public CAirplane {
public:
    // Fixes the heading at the field's value, so expected phrases depend on no flight model or
    // orientation.
    double trueHeading() const override { return heading; }
    double heading = 0.0;
};

// A site of the test's own; it lets go of the subscriptions it was lent.
class TestSite : public CATCSite {
public:
    // Runs before the base destructor, which therefore finds an empty list and can't reach
    // subscriptions that belong to the test.
    ~TestSite() override { subscriptions.clear(); }
};

// The ground stands at 500 ft everywhere.
class RaisedGlobe : public CGlobe {
public:
    double groundAltitudeAt(const SPosition&, bool) const override { return elevation; }
    double elevation = 500.0;
};

// Swaps the global globe for its own while alive. Copying is ruled out because a second destructor
// would restore the pointer again, perhaps after a later swap.
class ScopedGround {
public:
    // The initialiser saves the old globe before the body overwrites the global; reading it later
    // would save the address of globe_ itself.
    ScopedGround() : previous_(globe) { globe = &globe_; }
    ~ScopedGround() { globe = previous_; }
    void setElevation(double feet) { globe_.elevation = feet; }
    ScopedGround(const ScopedGround&) = delete;
    ScopedGround& operator=(const ScopedGround&) = delete;

private:
    RaisedGlobe globe_;
    CGlobe* previous_;
};

// GoogleTest builds a new fixture for each test, so call sign state, squawk code and message start
// afresh every time.
class SubscriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text of each grammar phrase names its own number, so a test can read from the
        // message which form of call was chosen.
        phrasetesting::writeDataFile("atcgram.txt",
                                     "970 \"C970 \"\n980 \"C980 \"\n950 \"P950 \"\n900 \"P900 \"\neof\n");
        std::vector<phrasetesting::SFragment> words = phrasetesting::spokenWords();
        // The thirteen extra words take the numbers 300 to 312. They are the compass sectors and
        // services that later tests expect as fragment symbols.
        int number = 300;
        for (const char* w : {"north", "northeast", "east", "southeast", "south", "southwest", "west", "northwest",
                              "departure", "approach", "clearance", "ATIS", "center"})
            words.push_back({number++, 2, w, w, std::string(w) + ".wav"});
        phrasetesting::writeDataFile("c1.txt", phrasetesting::fragmentFileText(words));
        phrasetesting::writeDataFile("p1.txt", phrasetesting::fragmentFileText(words));
        // The order of the speakers gives their numbers: "atc" becomes 0 and "pilot" becomes 1,
        // which is what atcSpeakerNumber and the voice checks rely on. The file has to be written
        // before loadSpeakers reads it.
        phrasetesting::writeDataFile("speakers.txt",
                                     phrasetesting::speakerFileText({{"atc", "c1.txt"}, {"pilot", "p1.txt"}}));
        previous_ = phraseDictionary;
        phraseDictionary = &phrases_;
        phrases_.loadSpeakers("speakers.txt", 1);
        plane.setAircraftId("N123AB");
        plane.setShortCallSign("3AB");
        subscription.subscriber = &plane;
        subscription.atcSpeakerNumber = 0;
    }
    void TearDown() override {
        // Both pointers are taken back while the members still exist. Otherwise phraseDictionary
        // would point at phrases_ after its destruction, and the subscription would still hold the
        // airplane while it is being destroyed.
        subscription.subscriber = nullptr;
        phraseDictionary = previous_;
    }

    // Needs at least one phrase in the message: with phraseCount 0 the index would be -1. Tests
    // that expect no phrase check the count instead.
    const SRadioPhrase& lastPhrase() const {
        const CRadioTransmission& m = subscription.messageUnderConstruction;
        return m.phrases[m.phraseCount - 1];
    }

    // Members are destroyed in reverse order, so the subscription goes first, then the airplane
    // and the dictionary, while the data folder and the saved globals outlast them all.
    phrasetesting::ScopedDataFolder folder_;
    phrasetesting::ScopedPhraseGlobals globals_;
    CZylPhrases phrases_;
    CZylPhrases* previous_ = nullptr;
    HeadedPlane plane;
    CATCSubscription subscription;
};

// The order of the calls is the point here. Before the controller has spoken the pilot opens with
// 950; the first controller message gives 970, and after it both sides change over, to 980 for the
// controller and 900 for the pilot.
TEST_F(SubscriptionTest, TheFirstControllerCallUsesTheFullCallSignAndLaterOnesTheShortOne) {
    CRadioTransmission message;
    subscription.beginPilotMessage(message);
    EXPECT_EQ(std::string(message.text.text()), "P950 ");
    EXPECT_EQ(message.pilotWasSender, 1);
    subscription.beginControllerMessage(message);
    EXPECT_EQ(std::string(message.text.text()), "C970 ");
    EXPECT_EQ(message.pilotWasSender, 0);
    EXPECT_EQ(std::string(message.senderName.text()), "");
    subscription.beginControllerMessage(message);
    EXPECT_EQ(std::string(message.text.text()), "C980 ");
    subscription.beginPilotMessage(message);
    EXPECT_EQ(std::string(message.text.text()), "P900 ");
    EXPECT_EQ(std::string(message.senderName.text()), "N123AB");
    // The pilot got a voice of the pilot speakers, and keeps it.
    EXPECT_EQ(subscription.pilotSpeakerNumber, 1);
}

TEST_F(SubscriptionTest, AMessageTakesTwentyPhrasesAndNoMore) {
    subscription.beginControllerMessageHere();
    // Capturing starts after the message has begun, so the text holds only what the 25 calls below
    // print.
    ScopedStreamCapture said;
    for (int i = 0; i < 25; ++i) subscription.sayRoger();
    EXPECT_EQ(subscription.messageUnderConstruction.phraseCount, CRadioTransmission::kMaxPhrases);
    EXPECT_STREQ(lastPhrase().tag, "rogr");
    // Each phrase left out is said.
    const std::string text = said.text();
    std::size_t leftOut = 0;
    // Counts the complaints by searching on from one character past the last hit. Of 25 phrases 20
    // fit, so 5 complaints are expected; without the ++at the same hit would be found forever.
    for (std::size_t at = 0; (at = text.find("phrase 1160 is left out", at)) != std::string::npos; ++at) ++leftOut;
    EXPECT_EQ(leftOut, 5u) << text;
}

TEST_F(SubscriptionTest, SerialNumbersFollowTheOrderOfConstruction) {
    CATCSubscription a;
    CATCSubscription b;
    // Reading the text of a into b must not carry over the number of a. b keeps the number it got
    // when built, and c still gets the next one.
    readFromText(b, writeToText(a));
    CATCSubscription c;
    EXPECT_EQ(b.subscriberNumber, a.subscriberNumber + 1);
    EXPECT_EQ(c.subscriberNumber, b.subscriberNumber + 1);
}

TEST_F(SubscriptionTest, IFRCodesAreUniqueAtTheSiteAndVFRCodesAre1200) {
    TestSite site;
    // Declared after the site, so the subscriptions are destroyed first, while the site they point
    // to still exists.
    std::vector<std::unique_ptr<CATCSubscription>> pilots;
    std::set<int> codes;
    for (int i = 0; i < 60; ++i) {
        pilots.push_back(std::make_unique<CATCSubscription>());
        CATCSubscription& s = *pilots.back();
        // Every third pilot flies VFR, which gives 20 VFR and 40 IFR pilots. Odd and even rounds
        // take different say methods, so both ways of assigning a code are covered.
        s.vfr = i % 3 == 0;
        s.site = &site;
        // The site has to list the subscription before a code is chosen, since codes in use are
        // found through this list.
        site.subscriptions.push_back(&s);
        s.beginControllerMessageHere();
        if (i % 2)
            s.sayIFRClearance();
        else
            s.sayClearedThrough();
        const int code = s.desiredSquawkCode;
        if (s.vfr) {
            EXPECT_EQ(code, 1200);
            continue;
        }
        EXPECT_FALSE(s.squawkIsInvalid(code)) << code;
        // The code is a decimal number whose digits are read as octal ones: 6543 gives 6, then 5,
        // 4 and 3. The first digit may be at most 6, which keeps the whole 7000 block out.
        EXPECT_LE(code / 1000, 6);
        for (int digit : {code / 100 % 10, code / 10 % 10, code % 10}) EXPECT_LE(digit, 7) << code;
        // insert reports false for a code already in the set, which is how a duplicate shows. 1200
        // is exempt, because it counts as valid for IFR too and may be shared.
        EXPECT_TRUE(code == 1200 || codes.insert(code).second) << code;
    }
}

TEST_F(SubscriptionTest, InvalidCodes) {
    TestSite site;
    CATCSubscription other;
    other.desiredSquawkCode = 4321;
    site.subscriptions = {&subscription, &other};
    subscription.site = &site;
    // For IFR a code fails when it is negative, above 7777, one of the emergency codes 7500, 7600
    // and 7700, or held by another subscription at the site, as 4321 is here. For VFR 1200 passes
    // and the free code 4322 does not.
    struct Case {
        int vfr, code;
        bool invalid;
    } cases[] = {{0, -1, true},   {0, 7778, true},  {0, 7500, true},  {0, 7600, true}, {0, 7700, true},
                 {0, 4321, true}, {0, 4322, false}, {0, 1200, false}, {0, 0, false},   {1, 1200, false},
                 {1, 4322, true}};
    for (const Case& c : cases) {
        subscription.vfr = c.vfr;
        EXPECT_EQ(subscription.squawkIsInvalid(c.code), c.invalid) << c.vfr << " " << c.code;
    }
    // A code no longer valid is replaced when cleared through.
    subscription.vfr = 0;
    subscription.desiredSquawkCode = 4321;
    subscription.beginControllerMessageHere();
    subscription.sayClearedThrough();
    EXPECT_NE(subscription.desiredSquawkCode, 4321);
    EXPECT_EQ(lastPhrase().phrase, 3520);
    // The subscription belongs to the fixture and outlives the local site, so the pointer must not
    // stay behind. Other tests with a local site do the same.
    subscription.site = nullptr;
}

TEST_F(SubscriptionTest, HeadingsWithinFiveDegreesAreSpokenAsTheSame) {
    plane.setMagneticVariation(10.0);
    // Magnetic heading is true heading less the variation of 10, so 100 becomes 90: 85 and 95
    // count as the same, 96 gives 1110 and 84 gives 1100. A true heading of 8 becomes 358, which
    // tests the wrap through north: 3 is 5 degrees off and 354 is 4, but 352 is 6 off to the left.
    // 180 is nearer by the left, 178 degrees against 182.
    struct Case {
        double trueHeading;
        int heading, phrase, readback;
    } cases[] = {{100.0, 85, 1116, 1117}, {100.0, 95, 1116, 1117}, {100.0, 96, 1110, 1110},
                 {100.0, 84, 1100, 1100}, {8.0, 3, 1116, 1117},    {8.0, 354, 1116, 1117},
                 {8.0, 352, 1100, 1100},  {8.0, 180, 1100, 1100}};
    for (const Case& c : cases) {
        plane.heading = c.trueHeading;
        subscription.beginControllerMessageHere();
        subscription.sayHeading(c.heading);
        EXPECT_EQ(lastPhrase().phrase, c.phrase) << c.trueHeading << " " << c.heading;
        EXPECT_EQ(lastPhrase().readbackPhrase, c.readback);
        EXPECT_STREQ(lastPhrase().tag, "vcwy");
        EXPECT_EQ(subscription.desiredMagneticHeading, c.heading);
    }
}

TEST_F(SubscriptionTest, ClimbsAndDescentsGoToTheCruisingLevelsOfTheDirection) {
    ScopedGround ground;
    // Headings 0 and 90 get even thousands, and those from 180 to 270 odd ones: a climb from 7400
    // ft goes to 10000 at heading 90 and to 9000 at 270. A descent depends on the ground as well:
    // from 5400 ft at heading 90 it goes to 4000 over ground at 500 ft, but is refused over ground
    // at 3000 ft.
    struct Case {
        bool climb;
        double altitude, heading, ground;
        int lastPhrase;
        float target;
    } cases[] = {{true, 7400.0, 90.0, 500.0, 5540, 10000.0f},   {true, 7400.0, 270.0, 500.0, 5540, 9000.0f},
                 {true, 1200.0, 0.0, 500.0, 5540, 6000.0f},     {true, 29500.0, 90.0, 500.0, 5540, 34000.0f},
                 {true, 29500.0, 180.0, 500.0, 5540, 35000.0f}, {false, 9400.0, 90.0, 500.0, 5550, 8000.0f},
                 {false, 9400.0, 200.0, 500.0, 5550, 7000.0f},  {false, 4600.0, 90.0, 500.0, 5530, 5000.0f},
                 {false, 5400.0, 90.0, 500.0, 5550, 4000.0f},   {false, 5400.0, 90.0, 3000.0, 5530, 5000.0f}};
    for (const Case& c : cases) {
        ground.setElevation(c.ground);
        // Only the altitude changes; latitude and longitude are carried over from the present
        // position.
        SPosition at = plane.position();
        at.altitude = c.altitude;
        plane.setPosition(at);
        plane.heading = c.heading;
        if (c.climb)
            subscription.answerClimbRequest();
        else
            subscription.answerDescentRequest();
        EXPECT_EQ(lastPhrase().phrase, c.lastPhrase) << c.altitude << " " << c.heading;
        EXPECT_EQ(subscription.desiredAltitude, c.target) << c.altitude << " " << c.heading;
        EXPECT_EQ(phrases_.flightAltitude, static_cast<int>(c.target));
        // A refused descent consists of 1080 followed by 5530, and the target is the present
        // altitude rounded to a thousand: both 4600 and 5400 give 5000.
        if (c.lastPhrase == 5530) {
            EXPECT_EQ(subscription.messageUnderConstruction.phrases[0].phrase, 1080);
            EXPECT_EQ(subscription.messageUnderConstruction.phraseCount, 2);
        }
    }
}

TEST_F(SubscriptionTest, TheIFRClearanceClimbsAHundredFeetANauticalMileUnderEightTenthsOfTheCeiling) {
    ScopedGround ground;
    // The ceiling is set by reading a short object text into the airplane; 20000 ft puts the limit
    // at 0.8 * 20000 = 16000 ft.
    readFromText(plane, "<bgno>\n<CEIL>\n20000\n<endo>\n");
    CFlightPlan* plan = attachFlightPlan(plane);
    ASSERT_NE(plan, nullptr);
    for (double nm : {0.0, 120.0}) {
        auto* waypoint = new CFPNavaidWaypoint();
        // Sixty units of latitude make a nautical mile, so the second waypoint lies at 7200, two
        // degrees north of the first.
        waypoint->position = makePosition(nm * 60.0, 0.0, 0.0);
        plan->waypoints.append(waypoint);
    }
    subscription.vfr = 0;
    subscription.desiredAltitude = 3000.0f;
    subscription.beginControllerMessageHere();
    subscription.sayIFRClearance();
    // The 120 miles allow 12000 ft of climb and the spoken altitude comes out at 13000, still
    // under the limit of 16000. It is spoken only: desiredAltitude keeps its 3000.
    EXPECT_EQ(phrases_.flightAltitude, 13000);
    EXPECT_EQ(subscription.desiredAltitude, 3000.0f);
    EXPECT_EQ(lastPhrase().phrase, 4500);
    EXPECT_EQ(lastPhrase().readbackPhrase, 4501);
    EXPECT_STREQ(lastPhrase().tag, "clgr");

    // Without waypoints there is no route length to limit the climb, so the ceiling alone decides
    // and the answer is 16000.
    plan->clear();
    subscription.sayIFRClearance();
    EXPECT_EQ(phrases_.flightAltitude, 16000);
}

TEST(SubscriptionAltitudes, RoundingAndDescentDistance) {
    // From a thousand feet up the rounding goes to thousands, below that to hundreds: 12499 gives
    // 12000 but 949 gives 900. Halves go away from zero, so 12500 becomes 13000 and -50 becomes
    // -100.
    struct Case {
        float feet, rounded;
    } cases[] = {{12500.0f, 13000.0f}, {12499.0f, 12000.0f}, {999.0f, 1000.0f}, {949.0f, 900.0f},
                 {-1450.0f, -1000.0f}, {-50.0f, -100.0f},    {0.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(roundAltitude(c.feet), c.rounded) << c.feet;
    // Losing 6000 ft at a speed of 120 takes a distance of 12. A target above the start gives 0,
    // and the result is held to 200 even when the last argument is 201.
    EXPECT_EQ(descentDistance(9000.0f, 3000.0f, 120.0f, 0.0f), 12.0f);
    EXPECT_EQ(descentDistance(3000.0f, 9000.0f, 120.0f, 0.0f), 0.0f);
    EXPECT_EQ(descentDistance(9000.0f, 3000.0f, 120.0f, 201.0f), 200.0f);
}

TEST_F(SubscriptionTest, TheStreamKeepsTheAssignmentsAndLeavesOutAnEmptyTaxiPath) {
    subscription.desiredAltitude = 5500.0f;
    subscription.desiredMagneticHeading = 270.0f;
    subscription.useAbbreviatedCallsign = 1;
    subscription.vfr = 0;
    subscription.desiredSquawkCode = 4356;
    subscription.atisCode = 'K';
    subscription.tunedFrequency = CComFreq(119.45);
    subscription.returnValue = 3;
    subscription.pilotSpeakerNumber = 1;
    subscription.atcListenerId = 7;
    subscription.pilotListenerId = 8;
    // The abbreviated form was switched on above, so this message opens with "C980 ", the text
    // looked for after reading back. The same message is then queued, which gives the queue its
    // count of 1.
    subscription.beginControllerMessage(subscription.lastTransmission);
    subscription.controllerQueue.push(subscription.lastTransmission);
    const std::string text = writeToText(subscription);
    EXPECT_EQ(text.find("<taxi>"), std::string::npos);
    EXPECT_EQ(text.find("<pltT>"), std::string::npos);

    // A fresh subscription without an airplane or a site, so the values checked below have to come
    // from the text.
    CATCSubscription back;
    readFromText(back, text);
    EXPECT_EQ(back.desiredAltitude, 5500.0f);
    EXPECT_EQ(back.desiredMagneticHeading, 270.0f);
    EXPECT_EQ(back.useAbbreviatedCallsign, 1);
    EXPECT_EQ(back.vfr, 0);
    EXPECT_EQ(back.desiredSquawkCode, 4356);
    EXPECT_EQ(back.atisCode, 'K');
    // Compared in whole kilohertz, which avoids comparing floating point frequencies directly.
    EXPECT_EQ(back.tunedFrequency.toKHz(), CComFreq(119.45).toKHz());
    EXPECT_EQ(back.returnValue, 3);
    EXPECT_EQ(back.atcSpeakerNumber, 0);
    EXPECT_EQ(back.pilotSpeakerNumber, 1);
    EXPECT_EQ(back.atcListenerId, 7);
    EXPECT_EQ(back.pilotListenerId, 8);
    EXPECT_EQ(back.controllerQueue.count(), 1);
    EXPECT_EQ(std::string(back.lastTransmission.text.text()), "C980 ");
}

TEST_F(SubscriptionTest, CentreAndATISSubscriptionsAreNotSaved) {
    for (std::uint32_t type : {CComm::kCenter, CComm::kATIS, CComm::kTower}) {
        // The subscription takes over the reference that comes with the new record and lets go of
        // it when it ends, so the test doesn't release it.
        CComm* comm = new CComm;
        comm->flags = type;
        CATCSubscription s;
        s.commRecord = comm;
        const std::string text = writeToText(s);
        // Both sides are truth values: the tag must be missing exactly when the type is not a
        // tower.
        EXPECT_EQ(text.find("<vfr_>") == std::string::npos, type != CComm::kTower) << type;
    }
}

}  // namespace

namespace {

TEST_F(SubscriptionTest, RunwayDistancesAreMeasuredFromTheActiveThreshold) {
    TestSite site;
    CRunwayEndData end;
    end.pos = makePosition(36000.0, 0.0, 0.0);
    site.activeEnd = &end;
    // A runway pointing north: across is to the west.
    site.runwayAxis[2] = 1.0;
    site.crossAxis[0] = -1.0;
    subscription.site = &site;
    SPosition north;
    // The distance is in feet, 6076 to a nautical mile, so the point lies one mile beyond the
    // threshold along the runway.
    north.setFromCourseDistance(end.pos, 6076.0, 0.0);
    EXPECT_NEAR(subscription.distanceAlongRunway(north), 1.0, 1e-3);
    EXPECT_NEAR(subscription.distanceAcrossRunway(north), 0.0, 1e-3);
    // The arguments here are statute miles, while the two distance methods answer in nautical
    // miles: 1.0 comes back as 5280 / 6076, about 0.869. Across counts positive to the west, so
    // -0.5 lies to the east and has the greater longitude.
    const SPosition point = subscription.pointFromThreshold(1.0, -0.5);
    EXPECT_NEAR(subscription.distanceAlongRunway(point), 5280.0 / 6076.0, 1e-3);
    EXPECT_NEAR(subscription.distanceAcrossRunway(point), -0.5 * 5280.0 / 6076.0, 1e-3);
    EXPECT_GT(point.longitude.value, end.pos.longitude.value);
    subscription.site = nullptr;
}

TEST_F(SubscriptionTest, PositionReportsSayTheDistanceAndTheCompassSector) {
    auto* comm = new CComm;
    comm->flags = CComm::kCenter;
    comm->position = makePosition(36000.0, 0.0, 0.0);
    subscription.commRecord = comm;
    // The distance is cut, not rounded: 2.9 miles is spoken as "2" and 12.7 as "12", while 1.46
    // and 0.55 keep one digit as "1.4" and "0.5". Each sector is 45 degrees wide around its
    // direction, so south ends at 202.5: course 200 is still south and 210 is southwest.
    struct Case {
        double nm, course;
        const char *distance, *direction;
    } cases[] = {{1.46, 5.0, "1.4", "north"},       {2.9, 90.0, "2", "east"},  {12.7, 350.0, "12", "north"},
                 {0.55, 210.0, "0.5", "southwest"}, {0.55, 200.0, "0.5", "south"}, {3.2, 130.0, "3", "southeast"}};
    for (const Case& c : cases) {
        SPosition at;
        at.setFromCourseDistance(comm->position, c.nm * 6076.0, c.course * UNITS_PI / 180.0);
        at.altitude = 4500.7;
        plane.setPosition(at);
        subscription.beginControllerMessageHere();
        subscription.sayPositionReport();
        EXPECT_EQ(lastPhrase().phrase, 5010);
        // The expected words are stored as a symbol in the same dictionary, so both sides are
        // described in the same way and can be compared as they stand.
        phrases_.setSpelledSymbol(0, "expected", c.distance);
        EXPECT_EQ(phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("distance")),
                  phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("expected")))
            << c.nm;
        phrases_.setFragmentSymbol(0, "expected", c.direction, 2);
        EXPECT_EQ(phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("compass_direction")),
                  phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("expected")))
            << c.course;
        // The altitude is cut to whole feet as well: 4500.7 is reported as 4500.
        EXPECT_EQ(phrases_.flightAltitude, 4500);
    }
}

TEST_F(SubscriptionTest, FlightServiceOpensExtendsAndClosesThePlan) {
    CFlightPlan* plan = attachFlightPlan(plane);
    ASSERT_NE(plan, nullptr);
    subscription.beginControllerMessageHere();
    // Extending a plan that has not been opened adds no phrase, which is why the count is checked
    // here and not lastPhrase. Opening then sets filingStatus to 1 and closing sets it to 2.
    subscription.sayFlightPlanExtended();
    EXPECT_EQ(subscription.messageUnderConstruction.phraseCount, 0);
    subscription.sayFlightPlanOpened();
    EXPECT_EQ(plan->filingStatus, 1);
    EXPECT_EQ(lastPhrase().phrase, 6500);
    EXPECT_STREQ(lastPhrase().tag, "ifrp");
    subscription.sayFlightPlanClosed();
    EXPECT_EQ(plan->filingStatus, 2);
    EXPECT_STREQ(lastPhrase().tag, "clos");
    subscription.vfr = 0;
    subscription.sayCloseFlightPlan();
    EXPECT_EQ(lastPhrase().phrase, 6020);
    subscription.vfr = 1;
    subscription.sayCloseFlightPlan();
    EXPECT_EQ(lastPhrase().phrase, 6030);
}

TEST_F(SubscriptionTest, TheApproachRunwayNamesThePatternSideOnlyToVFRTrafficAskedFor) {
    TestSite site;
    CRunway runway(nullptr);
    site.activeRunway = &runway;
    subscription.site = &site;
    // The second phrase needs both VFR and withTraffic. 'R' and 'r' give 3080, while 'L' and an
    // unset side of 0 both give 3070; in the other rows 3530 stands alone.
    struct Case {
        char side;
        int vfr, withTraffic, count, last;
    } cases[] = {{'R', 1, 1, 2, 3080}, {'r', 1, 1, 2, 3080}, {'L', 1, 1, 2, 3070},
                 {0, 1, 1, 2, 3070},   {'R', 0, 1, 1, 3530}, {'R', 1, 0, 1, 3530}};
    for (const Case& c : cases) {
        runway.pattern = c.side;
        subscription.vfr = c.vfr;
        subscription.beginControllerMessageHere();
        subscription.sayApproachRunway(c.withTraffic);
        EXPECT_EQ(subscription.messageUnderConstruction.phraseCount, c.count) << c.side;
        EXPECT_EQ(lastPhrase().phrase, c.last) << c.side;
        EXPECT_EQ(lastPhrase().readbackPhrase, c.last);
    }
    subscription.site = nullptr;
}

}  // namespace

namespace {

TEST_F(SubscriptionTest, TheGoalTreeIsSavedUnderItsTagAndAnUnknownTagIsPassedOver) {
    // The registry has to be alive while the text is read, since goals are created again from the
    // tag saved with them.
    goaltesting::ScopedGoalRegistry registry;
    auto* top = new goaltesting::CScriptedGoal;
    top->phase = 3;
    top->subgoal = new goaltesting::CScriptedGoal;
    subscription.topGoal = top;
    const std::string text = writeToText(subscription);

    CATCSubscription back;
    readFromText(back, text);
    ASSERT_NE(back.topGoal, nullptr);
    // Reading ties the goal to the subscription that read it, not to the one that was saved.
    EXPECT_EQ(back.topGoal->subscription, &back);
    EXPECT_EQ(back.topGoal->phase, 3);
    EXPECT_NE(back.topGoal->subgoal, nullptr);
    StringList lines;
    back.describeGoals(lines);
    ASSERT_EQ(lines.count(), 3u);
    // StringList counts from 1, so this is the first of the three lines.
    EXPECT_STREQ(lines.at(1)->text(), "ATC");

    std::string unknown = text;
    // Only the first tag is changed, which is the top goal's, and the replacement has the same
    // length. The whole goal tree is then passed over, its subgoal included.
    unknown.replace(unknown.find("scrp"), 4, "zzzz");
    CATCSubscription passed;
    readFromText(passed, unknown);
    EXPECT_EQ(passed.topGoal, nullptr);
    // The rest of the subscription is still read.
    EXPECT_EQ(passed.atcSpeakerNumber, 0);
}

}  // namespace

namespace {

TEST_F(SubscriptionTest, ContactInstructionsNameTheServiceAndTheFrequency) {
    using Builder = void (CATCSubscription::*)(const CFreq&);
    // Each row holds a pointer to a member function, so one loop can run all seven calls. ATIS
    // shares the tag "cctr" with the center, so for these two only the service symbol tells them
    // apart.
    struct Case {
        Builder say;
        const char *tag, *service;
    } cases[] = {{&CATCSubscription::sayContactTower, "ctwr", "tower"},
                 {&CATCSubscription::sayContactGround, "cgnd", "ground"},
                 {&CATCSubscription::sayContactDeparture, "cdep", "departure"},
                 {&CATCSubscription::sayContactApproach, "capp", "approach"},
                 {&CATCSubscription::sayContactClearance, "ccld", "clearance"},
                 {&CATCSubscription::sayContactATIS, "cctr", "ATIS"},
                 {&CATCSubscription::sayContactCenter, "cctr", "center"}};
    const CComFreq frequency(121.85);
    for (const Case& c : cases) {
        // Sets another frequency first; without this, a call that forgot to set it would pass on
        // the value left by the row before.
        phrases_.setFrequency(CComFreq(118.0));
        subscription.beginControllerMessageHere();
        (subscription.*c.say)(frequency);
        EXPECT_EQ(lastPhrase().phrase, 2510);
        EXPECT_EQ(lastPhrase().readbackPhrase, 2511);
        EXPECT_STREQ(lastPhrase().tag, c.tag);
        EXPECT_EQ(phrases_.frequency.toKHz(), frequency.toKHz()) << c.service;
        phrases_.setFragmentSymbol(0, "expected", c.service, 2);
        EXPECT_EQ(phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("service")),
                  phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("expected")))
            << c.service;
    }
    phrases_.setSpelledSymbol(0, "expected", "121.85");
    EXPECT_EQ(phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("frequency")),
              phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("expected")));
}

TEST_F(SubscriptionTest, TheSquawkInstructionSpeaksFourDigits) {
    // A code below 1000 is spoken with its leading zero, so 123 has to come out as "0123".
    subscription.desiredSquawkCode = 123;
    subscription.beginControllerMessageHere();
    subscription.saySquawkCode();
    EXPECT_EQ(lastPhrase().phrase, 1070);
    EXPECT_EQ(lastPhrase().readbackPhrase, 1071);
    phrases_.setSpelledSymbol(0, "expected", "0123");
    EXPECT_EQ(phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("squawk_code")),
              phrasetesting::describeValue(phrases_, 0, phrases_.findSymbol("expected")));
}

}  // namespace

namespace {

// The program's weather while alive, replaced by the test's own.
class ScopedWeather {
public:
    // Saves the old pointer before replacing it. The destructor body puts it back before weather_
    // itself is destroyed.
    ScopedWeather() : previous_(weather) { weather = &weather_; }
    ~ScopedWeather() { weather = previous_; }
    ScopedWeather(const ScopedWeather&) = delete;
    ScopedWeather& operator=(const ScopedWeather&) = delete;
    CWeather weather_;

private:
    CWeather* previous_;
};

TEST_F(SubscriptionTest, TheTakeoffClearanceGivesTheWindToTheNearestTenDegreesAndTheGusts) {
    // The heading goes to the nearest ten, with 274 giving 270 and 275 giving 280. Gusts are
    // spoken only when they exceed the wind: 20 over 12 gives 1130, while 10 under 12 gives 1120.
    // With no wind the clearance stands alone, even with a gust of 20.
    struct Case {
        int speed, heading, gust;
        int phrases, windPhrase, windHeading;
    } cases[] = {{12, 274, 20, 2, 1130, 270}, {12, 275, 0, 2, 1120, 280}, {12, 274, 10, 2, 1120, 270},
                 {0, 274, 20, 1, 0, 0}};
    for (const Case& c : cases) {
        ScopedWeather world;
        TestSite site;
        site.airport = new CAirport;
        subscription.site = &site;
        CWeatherStatus status;
        status.windSpeed = c.speed;
        status.windHeading = c.heading;
        status.windGust = c.gust;
        world.weather_.setWeatherAround(status, site.airport->position(), 1000.0f, 5000.0f, 1, true);
        // Cleared so that a heading left by an earlier row can't satisfy the check.
        phrases_.windHeading = 0;
        subscription.beginControllerMessageHere();
        subscription.sayClearedForTakeoff();
        // Taken back before the first ASSERT, which leaves the function at once on failure and
        // would otherwise leave the pointer to a destroyed site.
        subscription.site = nullptr;
        const CRadioTransmission& m = subscription.messageUnderConstruction;
        ASSERT_EQ(m.phraseCount, c.phrases) << c.speed << " " << c.gust;
        EXPECT_EQ(m.phrases[0].phrase, 3500);
        EXPECT_EQ(m.phrases[0].readbackPhrase, 3501);
        if (c.phrases < 2) continue;
        EXPECT_EQ(lastPhrase().phrase, c.windPhrase) << c.gust;
        EXPECT_STREQ(lastPhrase().tag, "atis");
        EXPECT_EQ(phrases_.windHeading, c.windHeading);
    }
}

}  // namespace

namespace {

TEST_F(SubscriptionTest, TheUserSpeaksWithTheUserVoiceAndOthersAvoidIt) {
    for (const char* f : {"p2.txt", "p3.txt"})
        phrasetesting::writeDataFile(f, phrasetesting::fragmentFileText({{1, 2, "word", "Word", "w.wav"}}));
    // The four speakers get the numbers 0 to 3: the controller is 0, the pilots are 1 and 2, and
    // the user's voice is 3.
    phrasetesting::writeDataFile("speakers.txt", phrasetesting::speakerFileText({{"atc", "c1.txt"},
                                                                                 {"pilot", "p1.txt"},
                                                                                 {"pilot", "p2.txt"},
                                                                                 {"user", "p3.txt"}}));
    phrases_.loadSpeakers("speakers.txt", 1);
    ASSERT_GE(userSpeaker, 0);
    std::set<int> voices;
    // One round picks a single voice, so many are needed for both 1 and 2 to turn up in the set.
    for (int i = 0; i < 40; ++i) {
        CATCSubscription other;
        other.subscriber = &plane;
        other.choosePilotVoice();
        other.subscriber = nullptr;
        EXPECT_NE(other.pilotSpeakerNumber, userSpeaker);
        EXPECT_GE(other.pilotSpeakerNumber, 1);
        voices.insert(other.pilotSpeakerNumber);
    }
    EXPECT_EQ(voices.size(), 2u);
    plane.setGestalt(gestalt::user);
    // Starts from a valid pilot voice, to show that the user's airplane changes to the user voice
    // even when a voice is already set.
    subscription.pilotSpeakerNumber = 1;
    subscription.choosePilotVoice();
    EXPECT_EQ(subscription.pilotSpeakerNumber, userSpeaker);
    // A user voice that is no pilot's is fatal.
    userSpeaker = 0;
    EXPECT_FATAL(subscription.choosePilotVoice(), "Error: User selected speaker 0 but this is not a pilot speaker");
    plane.clearGestalt(gestalt::user);
}

}  // namespace

namespace {

TEST_F(SubscriptionTest, TheAirportObjectIsTheSituationsAirportOfTheSameIdentifier) {
    // Declared before the situation, so both airports outlive it. They are locals, and are
    // therefore removed from the world at the end of the test.
    CAirport other, same;
    ScopedSituation world;
    other.facilityId = "XZVB";
    same.facilityId = "XZVA";
    world.world().addAirportObject(&other);
    world.world().addAirportObject(&same);
    TestSite site;
    subscription.site = &site;
    EXPECT_EQ(subscription.airportObject(), nullptr);
    site.airport = new CAirport;
    // The site's airport is a separate object that shares only the identifier, so a match shows
    // that the lookup goes by facilityId and not by address.
    site.airport->facilityId = "XZVA";
    EXPECT_EQ(subscription.airportObject(), &same);
    site.airport->facilityId = "XZVC";
    EXPECT_EQ(subscription.airportObject(), nullptr);
    subscription.site = nullptr;
    for (CAirport* a : {&other, &same}) world.world().removeObject(a, 0);
}

}  // namespace

namespace {

TEST_F(SubscriptionTest, AnEndingSubscriptionFreesItsRunwayAndLetsGoOfItsCommRecord) {
    TestSite site;
    CComm* comm = new CComm;
    // Gives the test a reference of its own beside the one the subscription takes over. The count
    // of 1 left after the block is the test's, given back by the last line.
    comm->retain();
    {
        CATCSubscription ending;
        ending.site = &site;
        ending.subscriber = &plane;
        ending.commRecord = comm;
        site.runwayUser = &plane;
        ending.beginControllerMessageHere();
        ending.sayGoAround();
        EXPECT_EQ(site.runwayUser, nullptr);
        // The go-around has already freed the runway; it is taken again so that the check after
        // the block tests the destructor alone.
        site.runwayUser = &plane;
    }
    EXPECT_EQ(site.runwayUser, nullptr);
    EXPECT_EQ(comm->refCount, 1);
    comm->release();
}

}  // namespace

namespace {

TEST_F(SubscriptionTest, TheRunwayStartReachesTwoHundredFeetBesideAndAQuarterAlong) {
    TestSite site;
    CRunway runway(nullptr);
    runway.base.pos = makePosition(36000.0, 0.0, 0.0);
    runway.recip.pos = makePosition(36040.0, 0.0, 0.0);
    runway.alongVector = SVector(0.0, 0.0, 1.0);
    runway.acrossUnit = SVector(1.0, 0.0, 0.0);
    runway.length = 4000.0f;
    runway.width = 100.0f;
    site.activeRunway = &runway;
    site.activeEnd = &runway.base;
    subscription.site = &site;
    // Across, the reach is half the width of 100 ft plus 200, so 249 is near and 251 is not.
    // Along, it is a quarter of 4000 ft, so 999 is near and 1001 is not. Before the threshold the
    // limit falls between 129 and 131 ft.
    struct Case {
        double across, along;
        bool near;
    } cases[] = {{0.0, 0.0, true},    {0.0, -129.0, true}, {0.0, -131.0, false}, {0.0, 999.0, true},
                 {0.0, 1001.0, false}, {249.0, 10.0, true}, {-249.0, 10.0, true}, {251.0, 10.0, false}};
    for (const Case& c : cases) {
        // The vector is built on the runway's own axes, x across and z along, so the table can be
        // read directly as offsets from the threshold.
        plane.setPosition(addVector(runway.base.pos, SVector(c.across, 0.0, c.along)));
        EXPECT_EQ(subscription.isNearRunwayStart(), c.near) << c.across << " " << c.along;
    }
    subscription.site = nullptr;
}

}  // namespace
