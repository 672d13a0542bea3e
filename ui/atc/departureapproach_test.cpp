/*
 * Flies a simulated aircraft through the departure, IFR approach and VFR approach goals and
 * compares phrases, phases and assigned values with tables of cases. The usual path is to attach
 * the goal to the fixture's subscription with reset, place the aircraft, send a request by its
 * four-letter tag, run one frame, and then look at what was said and which phase comes next. A
 * phrase that needs an answer holds the goal back until readBack, so a test reads nextPhase while
 * the answer is due and phase once it has come. Replies the goal does not wait on are compared
 * through queued instead of said.
 */
#include "ui/atc/departureapproach.h"

#include <gtest/gtest.h>

#include "core/base/testing/streamtext.h"
#include "support/tag.h"
#include "ui/atc/testing/service_testing.h"

namespace {

// Fixture for an IFR arrival. The vfr flag is cleared before a test attaches the goal, since
// CFlightFollowing::reset reads it to decide whether traffic is watched from the start.
class IFRApproachTest : public servicetesting::ServiceFixture {
protected:
    IFRApproachTest() : ServiceFixture(CComm::kApproach, 124.5) { subscription_.vfr = 0; }
    // Detaches the goal while the subscription still exists: this body runs first, then the member
    // goal is destroyed, and the base class that supplies the subscription goes last.
    ~IFRApproachTest() override { approach_.reset(nullptr); }
    // The table test calls this once per case, so clear comes before reset and a case does not
    // start from the phase or segment the last one ended with.
    void start() {
        approach_.clear();
        approach_.reset(&subscription_);
        // The code is the aircraft's own: no reminder runs beside the approach.
        subscription_.desiredSquawkCode = 4321;
    }
    CGoalIFRApproach approach_;
};

}  // namespace

// The place of the aircraft at the time of the request decides the entry. On the centreline at 10
// nm it is already lined up and joins segment 2 at 2000 ft; at 5 nm it is too close for a vector
// and goes to the tower. Abeam the field it is sent to the chute at 4000 ft, by segment 1 from the
// east and by segment 0 from the west.
TEST_F(IFRApproachTest, TheApproachRequestChoosesTheWayIn) {
    addComm(CComm::kTower, 118.3);
    struct Case {
        const char* name;
        double across, along;  // nm
        int phase, segment;
        int altitudeAboveField;
    } cases[] = {
        {"10 nm on the centreline", 0.0, 10.0, CGoalIFRApproach::kAlign, 2, 2000},
        {"5 nm on the centreline", 0.0, 5.0, CGoalIFRApproach::kHandoffTower, 0, 2000},
        {"abeam, east", 3.0, 0.0, CGoalIFRApproach::kGotoChute, 1, 4000},
        {"abeam, west", -3.0, 0.0, CGoalIFRApproach::kGotoChute, 0, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        placePlaneNm(c.across, 3000.0, c.along);
        request("tapp");
        frame(approach_);
        EXPECT_EQ(nextPhase(approach_), c.phase);
        EXPECT_EQ(approach_.currentSegment, c.segment);
        // The assigned altitude is compared directly with feet above the field, which holds only
        // while the fixture's runway lies at about sea level.
        EXPECT_EQ(approach_.desiredAltitude, c.altitudeAboveField);
        EXPECT_EQ(approach_.approachGranted, 1);
        // The close-in case takes two frames: the first grants the approach and changes the phase
        // without a word, the second speaks the handoff. Only the last two phrases are fixed here,
        // so others may come before them. Phase 0 afterwards means that the service is over.
        if (c.phase == CGoalIFRApproach::kHandoffTower) {
            EXPECT_TRUE(said(approach_).empty());
            frame(approach_);
            const std::vector<servicetesting::SPhrase> handoff = said(approach_);
            ASSERT_GE(handoff.size(), 2u);
            EXPECT_EQ(handoff[handoff.size() - 2], (servicetesting::SPhrase{2510, "ctwr"}));
            EXPECT_EQ(handoff.back(), (servicetesting::SPhrase{1060, "gddy"}));
            EXPECT_EQ(nextPhase(approach_), 0);
        } else {
            ASSERT_FALSE(said(approach_).empty());
            EXPECT_EQ(said(approach_).front(), (servicetesting::SPhrase{3530, "appr"}));
            ASSERT_NE(approach_.followSegment, nullptr);
            // The follower keeps its own copy of the segment it was given, so the ends are
            // compared by value and not by address.
            if (c.segment == 2) {
                EXPECT_EQ(approach_.followSegment->segment.nearEnd.latitude, approach_.segment2.nearEnd.latitude);
                EXPECT_EQ(approach_.followSegment->segment.farEnd.latitude, approach_.segment2.farEnd.latitude);
            }
        }
    }
}

// With no altitude assigned (-1) only a ceiling applies, and it depends on the distance: 20000 ft
// at 65 nm, 15000 at 40, 12000 at 20 and 5000 at 10. An aircraft under it hears nothing, as at 65
// nm and 19000 ft. With 3000 ft assigned, being 500 ft low is tolerated, while 1500 ft off in
// either direction brings a correction: phrase 5540 from below, 5550 from above.
TEST_F(IFRApproachTest, TheCeilingGrowsWithTheDistance) {
    start();
    struct Case {
        double along;  // nm, on the centreline
        double altitude;
        int desired;
        std::vector<servicetesting::SPhrase> words;
        float said;
    } cases[] = {
        {65.0, 21000.0, -1, {{5550, "altv"}}, 20000.0f},
        {65.0, 19000.0, -1, {}, 0.0f},
        {40.0, 16000.0, -1, {{5550, "altv"}}, 15000.0f},
        {20.0, 13000.0, -1, {{5550, "altv"}}, 12000.0f},
        {10.0, 6000.0, -1, {{5550, "altv"}}, 5000.0f},
        {10.0, 2500.0, 3000, {}, 0.0f},
        {10.0, 1500.0, 3000, {{5540, "altv"}}, 3000.0f},
        {10.0, 4500.0, 3000, {{5550, "altv"}}, 3000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.along);
        SCOPED_TRACE(c.altitude);
        placePlaneNm(0.0, c.altitude, c.along);
        approach_.desiredAltitude = c.desired;
        // addAltitudeInstruction only adds to the message under construction, so a new message is
        // begun for each case; otherwise the words of the last case would still be in it.
        subscription_.beginControllerMessageHere();
        approach_.addAltitudeInstruction(c.along, 0.0);
        EXPECT_EQ(servicetesting::phrasesOf(subscription_.messageUnderConstruction), c.words);
        // A silent case assigns nothing, so the subscription may still hold the altitude of an
        // earlier case and is not checked.
        if (!c.words.empty()) {
            EXPECT_FLOAT_EQ(subscription_.desiredAltitude, c.said);
        }
    }
}

// The near edge at 5 nm belongs to the chute, while 4.9 nm is outside even on the centreline. The
// half width lies between 0.3 and 0.4 nm at 6 nm out and between 2.8 and 2.9 nm at 10, so it grows
// by roughly 0.6 nm for each mile. The case at -2.8 shows that the other side is treated alike.
TEST_F(IFRApproachTest, TheChuteIsANarrowingWedgeBeyondFiveMiles) {
    start();
    struct Case {
        double along, across;
        bool inside;
    } cases[] = {{4.9, 0.0, false}, {5.0, 0.0, true}, {6.0, 0.3, true}, {6.0, 0.4, false},
                 {10.0, 2.8, true}, {10.0, 2.9, false}, {10.0, -2.8, true}, {30.0, -14.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.along);
        SCOPED_TRACE(c.across);
        EXPECT_EQ(approach_.inChute(c.along, c.across), c.inside);
    }
}

// Follows one arrival inward. At 12 nm it is aligned and has no final altitude yet; at 9 nm it
// gets 800 ft; at 5.5 nm and 0.2 nm off the centreline the tower is next. finalAltitude is a flag
// that the descent was given, and the altitude itself is in desiredAltitude. The aircraft is AI
// flown because the last check looks for the message meant for an AI pilot.
TEST_F(IFRApproachTest, AlignedAircraftGetTheirFinalAltitudeThenTheTower) {
    addComm(CComm::kTower, 118.3);
    plane_.setAIFlown(true);
    start();
    placePlaneNm(0.0, 2000.0, 12.0);
    request("tapp");
    frame(approach_);
    readBack(approach_);
    ASSERT_EQ(approach_.phase, CGoalIFRApproach::kAlign);
    EXPECT_EQ(approach_.finalAltitude, 0);
    placePlaneNm(0.0, 2000.0, 9.0);
    frame(approach_);
    EXPECT_EQ(approach_.finalAltitude, 1);
    EXPECT_EQ(approach_.desiredAltitude, 800);
    readBack(approach_);
    placePlaneNm(0.2, 900.0, 5.5);
    frame(approach_);
    EXPECT_EQ(nextPhase(approach_), CGoalIFRApproach::kHandoffTower);
    readBack(approach_);
    // The handoff follows the heading's readback.
    EXPECT_EQ(servicetesting::phrasesOf(subscription_.lastTransmission).back(), (servicetesting::SPhrase{1060, "gddy"}));
    EXPECT_EQ(approach_.phase, 0);
    // The AI pilot was told to intercept the localiser, silently.
    CRadioTransmissionQueue& heard = radio_.incomingQueue();
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_STREQ(heard.front().phrases[0].tag, "iils");
}

// The request is made 20 nm abeam, which assigns 4000 ft. At that altitude the reminder has
// nothing to add and must stay silent; at 6000 ft the aircraft is 2000 ft high and must be told to
// descend.
TEST_F(IFRApproachTest, TheAltitudeReminderComesOnlyWithSomethingToSay) {
    start();
    placePlaneNm(20.0, 3000.0, 0.0);
    request("tapp");
    frame(approach_);
    readBack(approach_);
    ASSERT_EQ(approach_.phase, CGoalIFRApproach::kGotoChute);
    // At the assigned 4000 ft: 90 s pass without a word.
    placePlaneNm(20.0, 4000.0, 0.0);
    for (int i = 0; i < 200; ++i) frame(approach_);
    EXPECT_TRUE(said(approach_).empty());
    placePlaneNm(20.0, 6000.0, 0.0);
    int frames = 0;
    // The limit of 400 frames keeps a goal that never speaks from hanging the test. The time check
    // below allows one second over the interval, because the timer advances in whole frames.
    while (said(approach_).empty() && frames < 400) {
        frame(approach_);
        ++frames;
    }
    EXPECT_EQ(said(approach_), (std::vector<servicetesting::SPhrase>{{5550, "altv"}}));
    EXPECT_LE(frames * servicetesting::kServiceFrame, CGoalIFRApproach::kNagSeconds + 1.0f);
}

// The goal is saved in the middle of its first vector, when a follower exists. Latitudes are
// compared with a tolerance because they pass through text. Writing the copy again must give the
// same text, which catches a field that is written but not read back.
TEST_F(IFRApproachTest, TheStreamKeepsTheChuteAndTheFollower) {
    start();
    placePlaneNm(3.0, 3000.0, 0.0);
    request("tapp");
    frame(approach_);
    readBack(approach_);
    const std::string text = writeToText(approach_);
    CGoalIFRApproach copy;
    copy.reset(&subscription_);
    readFromText(copy, text);
    EXPECT_EQ(copy.phase, approach_.phase);
    EXPECT_EQ(copy.currentSegment, 1);
    EXPECT_EQ(copy.desiredAltitude, 4000);
    ASSERT_NE(copy.followSegment, nullptr);
    EXPECT_NEAR(copy.followSegment->segment.farEnd.latitude, approach_.segment1.farEnd.latitude, 1e-3);
    EXPECT_EQ(writeToText(copy), text);
    copy.reset(nullptr);
}

namespace {

class DepartureTest : public servicetesting::ServiceFixture {
protected:
    DepartureTest() : ServiceFixture(CComm::kDeparture, 125.35) {}
    ~DepartureTest() override { departure_.reset(nullptr); }
    CGoalDeparture departure_;
};

}  // namespace

// The aircraft stays 10 nm out for 1850 s, so the 900 s timer runs out at about 900 and 1800 s and
// two vectors are due. The plan gives the vectors a waypoint to aim at. Distance alone then ends
// the service: 39 nm changes nothing and 41 nm does.
TEST_F(DepartureTest, AVectorEveryFifteenMinutesThenTheCentreBeyondFortyMiles) {
    departure_.reset(&subscription_);
    placePlaneNm(0.0, 5000.0, -10.0);
    givePlan(runway_.base.pos, addVector(runway_.base.pos, SVector(0.0, 0.0, 100.0 * servicetesting::kFeetPerNm)));
    int vectors = 0;
    const int frames = static_cast<int>(1850.0f / servicetesting::kServiceFrame);
    for (int i = 0; i < frames; ++i) {
        frame(departure_);
        if (!said(departure_).empty()) {
            EXPECT_EQ(said(departure_).front().tag, "vcwy");
            ++vectors;
            // The vector is answered at once, so the goal is not still waiting for a readback when
            // the next one falls due.
            readBack(departure_);
        }
    }
    EXPECT_EQ(vectors, 2);
    EXPECT_EQ(departure_.phase, CGoalDeparture::kTakeoff);
    placePlaneNm(0.0, 5000.0, -39.0);
    frame(departure_);
    EXPECT_EQ(departure_.phase, CGoalDeparture::kTakeoff);
    placePlaneNm(0.0, 5000.0, -41.0);
    frame(departure_);
    // No centre database here: the service ends.
    EXPECT_EQ(said(departure_), (std::vector<servicetesting::SPhrase>{{1000, "trmd"}, {7520, "rown"}, {1060, "gddy"}}));
    EXPECT_EQ(nextPhase(departure_), 0);
}

// Requests differ in how they are answered. A plain acknowledgement goes to the queue and needs no
// reply, an altitude is said and waited on, and a waypoint vector without a flight plan gets no
// words at all. The pilot's queue must be empty in each case, so even the request without a reply
// is taken off it.
TEST_F(DepartureTest, RequestsAreAnswered) {
    struct Case {
        const char* request;
        std::vector<servicetesting::SPhrase> waited;
        std::vector<servicetesting::SPhrase> queued;
        int following;
    } cases[] = {
        {"flfw", {}, {{1160, "rogr"}}, 1},
        {"rpps", {}, {{1160, "rogr"}}, 0},
        {"hirr", {{5540, "altv"}}, {}, 0},
        {"nxwy", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        departure_.reset(&subscription_);
        // The queue belongs to the subscription, which outlives the case, so an acknowledgement
        // left there could be counted for the next request.
        subscription_.controllerQueue.clear();
        placePlaneNm(0.0, 5000.0, -10.0);
        request(c.request);
        frame(departure_);
        EXPECT_EQ(said(departure_), c.waited);
        EXPECT_EQ(queued(), c.queued);
        EXPECT_EQ(departure_.useFlightFollowing, c.following);
        EXPECT_TRUE(subscription_.pilotQueue.isEmpty());
    }
}

namespace {

// With vfr set, CFlightFollowing::reset leaves traffic watching off. The test of the following
// request relies on this to see it turned on.
class VFRApproachTest : public servicetesting::ServiceFixture {
protected:
    VFRApproachTest() : ServiceFixture(CComm::kApproach, 124.5) { subscription_.vfr = 1; }
    ~VFRApproachTest() override { approach_.reset(nullptr); }
    CGoalVFRApproach approach_;
};

}  // namespace

// Distances here are statute miles of 5280 ft, not nautical ones. At 10 miles the approach is
// granted in words and the aircraft counts as contacted. At 6.9 and at 3 miles the request itself
// leads to the tower: the first frame is silent and the second speaks the handoff.
TEST_F(VFRApproachTest, CloseInTheRequestGoesStraightToTheTower) {
    addComm(CComm::kTower, 118.3);
    subscription_.desiredSquawkCode = 1200;
    struct Case {
        double statuteMiles;
        bool approachSaid;
    } cases[] = {{10.0, true}, {6.9, false}, {3.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statuteMiles);
        approach_.clear();
        approach_.reset(&subscription_);
        placePlane(0.0, 2000.0, c.statuteMiles * 5280.0);
        request("tapp");
        frame(approach_);
        if (c.approachSaid) {
            EXPECT_EQ(said(approach_), (std::vector<servicetesting::SPhrase>{{3530, "appr"}}));
            EXPECT_EQ(nextPhase(approach_), CGoalVFRApproach::kContacted);
            EXPECT_EQ(approach_.approachGranted, 1);
        } else {
            EXPECT_TRUE(said(approach_).empty());
            EXPECT_EQ(approach_.phase, CGoalVFRApproach::kHandoffTower);
            frame(approach_);
            EXPECT_EQ(said(approach_), (std::vector<servicetesting::SPhrase>{{2510, "ctwr"}, {1060, "gddy"}}));
        }
    }
}

// No tower frequency is added, so the handoff has nowhere to send the aircraft. The phase is set
// by hand to start after the contact. At 5 miles one frame moves it to the handoff and the next
// queues the end of service, with no readback to wait for, and leaves phase 0.
TEST_F(VFRApproachTest, WithoutATowerTheServiceEnds) {
    subscription_.desiredSquawkCode = 1200;
    approach_.reset(&subscription_);
    placePlane(0.0, 2000.0, 5.0 * 5280.0);
    approach_.phase = CGoalVFRApproach::kContacted;
    frame(approach_);
    EXPECT_EQ(approach_.phase, CGoalVFRApproach::kHandoffTower);
    frame(approach_);
    EXPECT_EQ(queued(), (std::vector<servicetesting::SPhrase>{{1000, "trmd"}}));
    EXPECT_EQ(approach_.phase, 0);
}

namespace {

int chooseRadarLine(CATCGoal& goal, int value) {
    clearFrequencySpectrum();
    return servicetesting::chooseLine(goal, value);
}

// The count is tested first because phrases[0] can still hold the tag of an earlier message after
// the count has gone back to 0.
std::string firstPhraseTag(const CATCSubscription& subscription) {
    return subscription.messageUnderConstruction.phraseCount > 0 ? subscription.messageUnderConstruction.phrases[0].tag
                                                                 : "";
}

}  // namespace

TEST_F(DepartureTest, TheVectorLineIsOfferedOnlyWithAWaypointToFlyTo) {
    departure_.reset(&subscription_);
    struct Case {
        int line;
        bool plan;
        int answer;
        const char* tag;
    } cases[] = {{1, false, 1, "flfw"}, {2, false, 1, "rpps"}, {3, false, 1, "hirr"}, {4, false, 1, "lowr"},
                 {5, false, 0, ""},     {6, false, 0, ""},     {5, true, 1, "nxwy"},  {-1, false, 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.plan && !vehicleFlightPlan(plane_)) givePlan(runway_.base.pos, runway_.recip.pos);
        // A refused line leaves the message alone, so without this the tag of the case before
        // would be read again.
        subscription_.messageUnderConstruction.phraseCount = 0;
        EXPECT_EQ(chooseRadarLine(departure_, c.line), c.answer);
        EXPECT_EQ(firstPhraseTag(subscription_), c.tag);
    }
}

TEST_F(IFRApproachTest, TheVectorRequestNeedsAGrantedApproach) {
    start();
    EXPECT_EQ(chooseRadarLine(approach_, 2), 0);
    EXPECT_EQ(chooseRadarLine(approach_, 1), 1);
    EXPECT_EQ(firstPhraseTag(subscription_), "tapp");
    approach_.approachGranted = 1;
    EXPECT_EQ(chooseRadarLine(approach_, 2), 1);
    EXPECT_EQ(firstPhraseTag(subscription_), "rapp");
    EXPECT_EQ(chooseRadarLine(approach_, 3), 0);
}

TEST_F(IFRApproachTest, OwnPhasesHaveTheirWordsAndOthersAnEmptyLineAfter) {
    start();
    struct Case {
        int phase;
        const char* word;
        std::size_t lines;
    } cases[] = {{CGoalIFRApproach::kGotoChute, "Goto chute", 1},
                 {CGoalIFRApproach::kAlign, "Align for approach", 1},
                 {CGoalIFRApproach::kHandoffTower, "Handoff to tower", 1},
                 {0, "none", 2}};
    for (const Case& c : cases) {
        approach_.phase = c.phase;
        StringList lines;
        approach_.describe(lines, 0);
        ASSERT_EQ(lines.count(), c.lines);
        // The list counts from 1, so at(1) is the first line even when it is the only one.
        EXPECT_EQ(std::string(lines.at(1)->text()), std::string("(0: IFR Approach,") + c.word + ") ");
    }
}

// At 12 statute miles the aircraft is too far out for the tower, so both requests end in the
// contacted phase. The vector is said and waited on; the following request is acknowledged through
// the queue and turns traffic watching on.
TEST_F(VFRApproachTest, VectorAndFollowingRequestsContactTheAircraft) {
    subscription_.desiredSquawkCode = 1200;
    struct Case {
        const char* request;
        std::vector<servicetesting::SPhrase> waited;
        std::vector<servicetesting::SPhrase> queued;
        int following;
    } cases[] = {{"rvta", {{0, "vcwy"}}, {}, 0}, {"flfw", {}, {{1160, "rogr"}}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        approach_.clear();
        approach_.reset(&subscription_);
        subscription_.controllerQueue.clear();
        placePlane(0.0, 2000.0, 12.0 * 5280.0);
        request(c.request);
        frame(approach_);
        // The heading's phrase depends on the turn; its tag is the vector's.
        std::vector<servicetesting::SPhrase> waited = said(approach_);
        for (servicetesting::SPhrase& p : waited) p.id = 0;
        EXPECT_EQ(waited, c.waited);
        EXPECT_EQ(queued(), c.queued);
        EXPECT_EQ(approach_.useFlightFollowing, c.following);
        EXPECT_EQ(nextPhase(approach_), CGoalVFRApproach::kContacted);
    }
}
