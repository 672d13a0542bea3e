/*
 * Drives the ground controller goal frame by frame against a small made-up airport and checks what
 * it says, which phase it goes to, and who holds the runway. A test queues a four-letter pilot
 * request, then calls frame, which runs one update, moves the radio on and gives a readback the
 * goal waits for. The first phrase of each message composed there collects in said. An instruction
 * leaves the goal in the transmit phase, so tests read the coming phase from the goal's stack or
 * call settle first.
 */
#include "ui/atc/groundcontrol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/atc/testing/phrase_files.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/navdb/segment.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "support/testing/scoped_value.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"

namespace {

constexpr float kGroundFrame = 0.5f;
const CFreq kGroundFrequency(121.85, 1);
const CFreq kGroundTowerFrequency(118.3, 1);
const CFreq kGroundClearanceFrequency(124.7, 1);
const SPosition kGroundOrigin = makePosition(36000.0, 0.0, 0.0);
constexpr double kKnot = 1.689;
const char* const kArrowsHint = "Follow the arrows on the pavement.";

// SVector takes east, up, north, so the arguments change places here. Values are feet from the
// west end of the runway.
SPosition groundPoint(double east, double north, double up = 0.0) {
    return addVector(kGroundOrigin, SVector(east, up, north));
}

// An airplane the test flies by hand: AI or not.
class GroundTestPlane : public CAirplane {
public:
    void setAIFlown(bool on) { aiPilotOn_ = on ? 1 : 0; }
};

// Runway 09/27 from the origin 4000 ft east (27 active), a ramp south of 27 joined to it by
// two taxiways, and the frequencies the test gives the airport.
class GroundControl : public ::testing::Test {
protected:
    // Order matters here: the phrase files are written before loadSpeakers reads them, and the
    // goal is reset last, once the site, subscriber and frequency it works with are in place.
    GroundControl() {
        phrasetesting::writeDataFile(
            "atcgram.txt", "970 \"C970 \"\n980 \"C980 \"\n950 \"P950 \"\n900 \"P900 \"\n2520 \"taxi to \" $runway\neof\n");
        const std::vector<phrasetesting::SFragment> words = phrasetesting::spokenWords();
        phrasetesting::writeDataFile("c1.txt", phrasetesting::fragmentFileText(words));
        phrasetesting::writeDataFile("p1.txt", phrasetesting::fragmentFileText(words));
        phrasetesting::writeDataFile("speakers.txt",
                                     phrasetesting::speakerFileText({{"atc", "c1.txt"}, {"pilot", "p1.txt"}}));
        previousPhrases_ = phraseDictionary;
        phraseDictionary = &phrases_;
        phrases_.loadSpeakers("speakers.txt", 1);
        goaltesting::copyWindowArt();

        world_.world().frameSeconds = kGroundFrame;
        site.airport = new CAirport;
        site.airport->facilityId = "XZVA";
        runway = new CRunway(site.airport);
        runway->base.id = "09";
        runway->base.trueHeading = 90.0;
        runway->recip.id = "27";
        runway->recip.trueHeading = 270.0;
        runway->base.pos = kGroundOrigin;
        runway->recip.pos = groundPoint(4000.0, 0.0);
        runway->length = 4000.0f;
        runway->width = 100.0f;
        runway->afterRead();
        site.airport->addRunway(runway);
        site.activeRunway = runway;
        // Runway 27 starts at the east end, so distance along it grows westward: 300 ft past its
        // threshold is 3700 ft east of the origin.
        site.activeEnd = &runway->recip;
        CTaxiwayGraph& graph = site.taxiGraph;
        // Node locations are offsets from this origin, unlike the positions of the plane and the
        // runway ends.
        graph.origin = kGroundOrigin;
        // The ramp is 400 ft south of the bend, and the hold node 900 ft east of it and 200 ft
        // south of the runway. The plane starts 100 ft south of the ramp node, which makes that
        // its nearest.
        CTaxiwayNode* ramp = addNode(3000.0, -600.0);
        CTaxiwayNode* bend = addNode(3000.0, -200.0);
        CTaxiwayNode* hold = addNode(3900.0, -200.0);
        graph.connect(ramp, bend, 50.0f, 1);
        graph.connect(bend, hold, 50.0f, 1);

        airportObject.facilityId = "XZVA";
        world_.world().addAirportObject(&airportObject);

        plane.setAircraftId("N123AB");
        plane.setPosition(groundPoint(3000.0, -700.0));
        plane.setGestalt(gestalt::user);
        subscription.site = &site;
        subscription.subscriber = &plane;
        subscription.tunedFrequency = kGroundFrequency;
        ground.reset(&subscription);
    }
    // The members declared after world_ are destroyed before it, so the world must let go of the
    // airport object and the other plane first. The second removal runs in every test, although
    // just one test adds that plane.
    ~GroundControl() override {
        world_.world().removeObject(&airportObject, 0);
        world_.world().airplanes->remove(&other);
        subscription.subscriber = nullptr;
        phraseDictionary = previousPhrases_;
    }
    CTaxiwayNode* addNode(double east, double north) {
        auto* n = new CTaxiwayNode;
        n->location = SVector(east, 0.0, north);
        site.taxiGraph.nodes.append(n);
        return n;
    }
    void addComm(std::uint32_t flags, const CFreq& frequency) {
        auto* comm = new CComm;
        comm->flags = flags;
        comm->frequencies[0] = frequency;
        site.airport->comms.append(comm);
    }
    // Goes straight into the pilot queue without using the radio, so no air time passes before the
    // goal sees it. The tag is copied as four characters with no terminator.
    void request(const char* tag) {
        CRadioTransmission message;
        message.phraseCount = 1;
        std::memcpy(message.phrases[0].tag, tag, 4);
        subscription.pilotQueue.push(message);
    }
    // One frame: the first phrase of what the controller composed goes to `said`; a
    // readback the service waits for is given.
    void frame() {
        // Both the phrase count and the arrows are emptied before the update, so whatever is there
        // afterwards was made in this frame.
        CRadioTransmission& composed = subscription.messageUnderConstruction;
        composed.phraseCount = 0;
        airportObject.clearArrows();
        ground.update();
        advanceTransmissions(kGroundFrame);
        if (composed.phraseCount > 0) said.push_back(composed.phrases[0]);
        // The empty-queue test keeps a second readback from piling up while the first has not been
        // taken.
        if (auto* waiting = dynamic_cast<CGoalTransmitWaitAck*>(ground.subgoal);
            waiting && waiting->phase == CGoalTransmitWaitAck::kWaitForReadback && subscription.pilotQueue.isEmpty())
            request("rdbk");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the service has said its instruction and had it read back.
    void settle() {
        // Stops after 100 frames, 50 seconds of simulated time, so a transmission that does not
        // end cannot hang the test.
        for (int i = 0; i < 100 && ground.phase == CATCGoal::kPhaseTransmit; ++i) frame();
    }
    std::string lastTag() const { return said.empty() ? std::string() : std::string(said.back().tag, 4); }
    // The phase saved under the transmission the service waits for.
    int phaseAfterTransmission() const { return ground.count > 0 ? ground.phases[ground.count - 1] : -1; }

    goaltesting::ScopedSpectrum spectrum_;
    phrasetesting::ScopedDataFolder folder_;
    phrasetesting::ScopedPhraseGlobals globals_;
    // The situation brings a class registry of its own: the goals' comes after it.
    ScopedSituation world_;
    goaltesting::ScopedGoalRegistry registry_;
    ScopedFlightEvents events_;
    ScopedDesktop screen_{640, 480};
    CZylPhrases phrases_;
    CZylPhrases* previousPhrases_ = nullptr;
    CAirport airportObject;
    GroundTestPlane plane;
    GroundTestPlane other;
    CATCSite site;
    CRunway* runway = nullptr;
    CATCSubscription subscription;
    CGoalGroundControl ground;
    std::vector<SRadioPhrase> said;
};

// The cases stand on both sides of each limit. For this runway of 4000 by 100 ft the limits are 50
// ft before the threshold, 2000 ft past it, 50 ft aside and 8 kt, so -40 passes and -60 fails,
// 1990 passes and 2010 fails, 45 aside passes and 55 fails, 7.5 kt passes and 8.5 fails.
TEST_F(GroundControl, LinedUpOnTheFirstHalfBelowEightKnotsGoesToTheTowerWithoutTaxiing) {
    addComm(CComm::kTower, kGroundTowerFrequency);
    struct Case {
        double fromThreshold, beside, knots;
        const char* first;
    } cases[] = {
        {300.0, 0.0, 0.0, "ctwr"},   {-40.0, 30.0, 7.5, "ctwr"}, {1990.0, -45.0, 0.0, "ctwr"},
        {300.0, 0.0, 8.5, "xitr"},   {-60.0, 0.0, 0.0, "xitr"},  {2010.0, 0.0, 0.0, "xitr"},
        {300.0, 55.0, 0.0, "xitr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromThreshold);
        SCOPED_TRACE(c.beside);
        SCOPED_TRACE(c.knots);
        ground.reset(&subscription);
        // The last case left the plane holding the runway; each one has to start with it free.
        site.runwayUser = nullptr;
        said.clear();
        // West from the threshold of 27 is along the runway; north is beside it.
        plane.setPosition(groundPoint(4000.0 - c.fromThreshold, c.beside));
        // West is negative east. 7.5 kt gives 12.7 ft/s, below the limit of 13.5, and 8.5 kt gives
        // 14.4.
        plane.setVelocityWorld(SVector(-c.knots * kKnot, 0.0, 0.0));
        request("rxir");
        frame();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(lastTag(), c.first);
        // Claimed in both outcomes, since the claim is made before the position is looked at.
        EXPECT_EQ(site.runwayUser, &plane);
        if (std::string(c.first) == "ctwr") {
            EXPECT_EQ(said[0].phrase, 2510);
            EXPECT_EQ(phaseAfterTransmission(), CGoalGroundControl::kGoodDay);
            EXPECT_EQ(phrases_.frequency, kGroundTowerFrequency);
        } else {
            EXPECT_EQ(phaseAfterTransmission(), CGoalGroundControl::kTaxiToRunway);
        }
    }
}

TEST_F(GroundControl, TaxiToTheRunwayLaysTheRouteAsArrowsEveryFrameAndHintsOnce) {
    request("rxir");
    frame();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].phrase, 2520);
    EXPECT_EQ(said[0].readbackPhrase, 2521);
    EXPECT_EQ(lastTag(), "xitr");
    EXPECT_NE(std::string(subscription.lastTransmission.text.text()).find("twoseven"), std::string::npos)
        << "the active end named: " << subscription.lastTransmission.text.text();
    EXPECT_EQ(phaseAfterTransmission(), CGoalGroundControl::kTaxiToRunway);
    EXPECT_EQ(ground.pathExists, 1);
    EXPECT_EQ(ground.arrowPainter, &airportObject);
    settle();
    ASSERT_EQ(ground.phase, CGoalGroundControl::kTaxiToRunway);
    const CSegmentManager& path = *subscription.taxiPath;
    // One leg from the plane to the ramp, two taxiways, and one leg from the hold node to the
    // runway.
    ASSERT_EQ(path.count(), 4u);
    for (int i = 0; i < 3; ++i) {
        frame();
        // Four, not eight or twelve, because frame clears the arrows each time; the goal must lay
        // them anew.
        ASSERT_EQ(airportObject.arrowCount, 4);
        for (int a = 0; a < 4; ++a) {
            EXPECT_TRUE(airportObject.arrows[a].from.equals(path.at(a + 1)->nearEnd)) << a;
            EXPECT_TRUE(airportObject.arrows[a].to.equals(path.at(a + 1)->farEnd)) << a;
        }
    }
    ASSERT_EQ(events_.texts(), std::vector<std::string>{kArrowsHint});
    const CEvent* hint = events_.kept().front();
    EXPECT_EQ(hint->flags & ~CEvent::kLogged, CEvent::kShow);
    EXPECT_EQ(hint->countdown, 5 * 65536);
    EXPECT_EQ(hint->vehicle, &plane);
    EXPECT_EQ(ground.showedMessage, 1);

    // An airport object that left the situation gets no more arrows.
    world_.world().removeObject(&airportObject, 0);
    // The goal looks the airport object up again while taxiing, finds none, and drops its pointer
    // instead of drawing on the old one.
    frame();
    EXPECT_EQ(airportObject.arrowCount, 0);
    EXPECT_EQ(ground.arrowPainter, nullptr);
    world_.world().addAirportObject(&airportObject);

    // Near the start of the runway the tower takes over.
    plane.setPosition(groundPoint(4000.0, -150.0));
    // The first frame sees the plane near the runway start and changes the phase; the second
    // speaks.
    frames(2);
    EXPECT_EQ(lastTag(), "trmd") << "no tower record here";
}

// Going to the runway takes four arrows, as in the test above. Going to the terminal takes one,
// because the plane is 100 ft from the ramp node, the nearest, and the route is that single leg.
TEST_F(GroundControl, ArrowsAndTheHintDependOnWhoFlies) {
    // To the runway only the user gets the hint; to parking anyone the arrows are laid for.
    struct Case {
        const char* request;
        bool user, ai;
        int arrows;
        bool hint;
    } cases[] = {{"rxir", true, false, 4, true},  {"rxir", false, false, 4, false}, {"rxir", true, true, 0, false},
                 {"rxir", false, true, 0, false}, {"rxtt", false, false, 1, true},  {"rxtt", true, true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.request << c.user << c.ai);
        ground.reset(&subscription);
        site.runwayUser = nullptr;
        // Events pile up across cases, and the count below must see this case's alone.
        events_.expireAll();
        plane.setPosition(groundPoint(3000.0, -700.0));
        if (c.user)
            plane.setGestalt(gestalt::user);
        else
            plane.clearGestalt(gestalt::user);
        plane.setAIFlown(c.ai);
        request(c.request);
        frame();
        settle();
        frame();
        EXPECT_EQ(airportObject.arrowCount, c.arrows);
        EXPECT_EQ(events_.texts().size(), c.hint ? 1u : 0u);
    }
}

// The other plane stands halfway along the runway, so the claim is refused; 400 ft above the same
// spot it no longer counts as in the way.
TEST_F(GroundControl, ABusyRunwayHoldsPositionUntilItFrees) {
    other.setPosition(groundPoint(2000.0, 0.0));
    world_.world().airplanes->append(&other);
    request("rxir");
    frame();
    EXPECT_EQ(lastTag(), "hldp");
    EXPECT_EQ(said.back().phrase, 2500);
    EXPECT_EQ(said.back().readbackPhrase, 2501);
    EXPECT_EQ(phaseAfterTransmission(), CGoalGroundControl::kHoldPosition);
    settle();
    said.clear();
    frames(5);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(ground.phase, CGoalGroundControl::kHoldPosition);
    EXPECT_EQ(site.runwayUser, nullptr);

    other.setPosition(groundPoint(2000.0, 0.0, 400.0));
    // One frame is enough: the step that wins the claim gives the clearance too, with no second
    // request from the pilot.
    frame();
    EXPECT_EQ(lastTag(), "xitr");
    EXPECT_EQ(said.back().phrase, 2520);
    EXPECT_EQ(phaseAfterTransmission(), CGoalGroundControl::kTaxiToRunway);
    EXPECT_EQ(site.runwayUser, &plane);
    EXPECT_EQ(ground.pathExists, 1);
}

TEST_F(GroundControl, TaxiToTheTerminalFollowsTheRouteWhenThereIsOne) {
    struct Case {
        bool graph;
        int phrase;
        const char* tag;
        int phase;
    } cases[] = {{true, 2530, "txtp", CGoalGroundControl::kTaxiToParking},
                 {false, 2540, "txca", CGoalGroundControl::kLandedHandoff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The graph is not rebuilt, so the case without it has to come last.
        if (!c.graph) site.taxiGraph.clear();
        ground.reset(&subscription);
        // 50 ft east and 50 ft north of the hold node, about 71 ft away, so that node is the
        // nearest and becomes the destination.
        plane.setPosition(groundPoint(3950.0, -150.0));
        request("rxtt");
        frame();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().phrase, c.phrase);
        EXPECT_EQ(said.back().readbackPhrase, c.phrase + 1);
        EXPECT_EQ(lastTag(), c.tag);
        EXPECT_EQ(phaseAfterTransmission(), c.phase);
        EXPECT_EQ(ground.pathExists, c.graph ? 1 : 0);
        if (c.graph) {
            EXPECT_LT(greatCircleDistance(ground.taxiDestination, groundPoint(3900.0, -200.0)), 0.5);
        }
    }
}

TEST_F(GroundControl, AtParkingOnlyAnAirportWithATowerHandsOver) {
    struct Case {
        bool tower;
        int phase;
    } cases[] = {{false, CGoalGroundControl::kTaxiToParking}, {true, CGoalGroundControl::kGoodDay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tower);
        // The record stays for later cases, so the one without a tower comes first.
        if (c.tower) addComm(CComm::kTower, kGroundTowerFrequency);
        ground.reset(&subscription);
        said.clear();
        plane.setPosition(groundPoint(4050.0, -150.0));
        request("rxtt");
        frame();
        settle();
        plane.setPosition(ground.taxiDestination);
        // More than enough frames: one to notice the arrival, one to end the service, one for the
        // goodbye. Without a tower the goal just stays in the taxi phase.
        frames(10);
        if (c.tower) {
            ASSERT_EQ(said.size(), 3u);
            EXPECT_EQ(std::string(said[1].tag, 4), "trmd") << "no clearance delivery";
            EXPECT_EQ(std::string(said[2].tag, 4), "gddy");
            EXPECT_EQ(ground.phase, CGoalGroundControl::kIdle);
        } else {
            EXPECT_EQ(said.size(), 1u);
            EXPECT_EQ(ground.phase, c.phase);
        }
    }
}

TEST_F(GroundControl, ClimbingAboveAHundredFeetEndsTheService) {
    ground.phase = CGoalGroundControl::kTaxiToParking;
    plane.setPosition(groundPoint(3000.0, -700.0, 99.0));
    frame();
    EXPECT_TRUE(said.empty());
    plane.setPosition(groundPoint(3000.0, -700.0, 101.0));
    frame();
    EXPECT_EQ(lastTag(), "trmd");
    EXPECT_EQ(said.back().phrase, 1000);
    // Idle is what the goal returns to after the readback. The plane is still at 101 ft then, and
    // the idle phase is what keeps the ending from being said again.
    EXPECT_EQ(phaseAfterTransmission(), CGoalGroundControl::kIdle);
    settle();
    said.clear();
    frames(3);
    EXPECT_TRUE(said.empty()) << "idle above the field says nothing more";
}

// A departure needs a tower record and an arrival one for clearance delivery; the other kind does
// not help. An AI-flown arrival is ended even with the record there.
TEST_F(GroundControl, HandoffsNameTheRecordsFirstFrequencyOrEndTheService) {
    struct Case {
        int phase;
        std::uint32_t comm;
        bool ai;
        const char* tag;
        bool waits;
        CFreq frequency;
    } cases[] = {
        {CGoalGroundControl::kTakeoffHandoff, CComm::kTower, false, "ctwr", true, kGroundTowerFrequency},
        {CGoalGroundControl::kTakeoffHandoff, CComm::kClearance, false, "trmd", false, CFreq()},
        {CGoalGroundControl::kLandedHandoff, CComm::kClearance, false, "ccld", true, kGroundClearanceFrequency},
        {CGoalGroundControl::kLandedHandoff, CComm::kClearance, true, "trmd", false, CFreq()},
        {CGoalGroundControl::kLandedHandoff, CComm::kTower, false, "trmd", false, CFreq()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.comm << " " << c.ai);
        while (CComm* comm = site.airport->comms.removeAt(1)) comm->release();
        addComm(c.comm, c.comm == CComm::kTower ? kGroundTowerFrequency : kGroundClearanceFrequency);
        ground.reset(&subscription);
        // A message left queued by the last case would keep the goal from stepping.
        subscription.controllerQueue.clear();
        plane.setAIFlown(c.ai);
        phrases_.setFrequency(CFreq());
        said.clear();
        ground.phase = c.phase;
        frame();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(lastTag(), c.tag);
        if (c.waits) {
            EXPECT_EQ(said[0].phrase, 2510);
            EXPECT_EQ(said[0].readbackPhrase, 2511);
            EXPECT_EQ(phaseAfterTransmission(), CGoalGroundControl::kGoodDay);
            EXPECT_EQ(phrases_.frequency, c.frequency);
        } else {
            // A plain send has no sub-goal, so the next phase is current at once rather than saved
            // on the stack.
            EXPECT_EQ(ground.phase, CGoalGroundControl::kGoodDay);
            EXPECT_EQ(ground.subgoal, nullptr) << "sent without waiting";
        }
    }
}

TEST_F(GroundControl, GoodDayFreesTheRunway) {
    site.runwayUser = &plane;
    ground.phase = CGoalGroundControl::kGoodDay;
    frame();
    EXPECT_EQ(site.runwayUser, nullptr);
    EXPECT_EQ(lastTag(), "gddy");
    EXPECT_EQ(said.back().phrase, 1060);
    EXPECT_EQ(ground.phase, CGoalGroundControl::kIdle);
    EXPECT_EQ(ground.subgoal, nullptr);
}

TEST_F(GroundControl, TheWindowOffersTheFourRequestsUnderTheServiceName) {
    const ScopedValue<int> kept(showServiceNames);
    int& setting = showServiceNames;
    struct Case {
        int setting;
        std::vector<std::string> rows;
    } cases[] = {
        {1,
         {"XZVA Ground Control", "Request taxi to runway", "Request taxi to terminal", "Radio check",
          "Altimeter setting", ""}},
        {0, {"Request taxi to runway", "Request taxi to terminal", "Radio check", "Altimeter setting", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        setting = c.setting;
        ground.offerChoices();
        CATCWindow* window = findDesktopWindow<CATCWindow>(kATCWindowId);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->showsGoal(&ground));
        // The rows are labels lab0, lab1 and so on. With the heading shown, the requests start at
        // lab1, without it at lab0. The empty last row shows that nothing follows the four
        // requests.
        for (std::size_t row = 0; row < c.rows.size(); ++row) {
            const std::uint32_t id = makeTag('l', 'a', 'b', static_cast<char>('0' + row));
            EXPECT_EQ(textOf(window->findById(id)), c.rows[row]) << row;
        }
        ground.offerChoices();
        EXPECT_EQ(findDesktopWindow<CATCWindow>(kATCWindowId), window) << "one window at a time";
        // An open window makes offerChoices return early, so the next case needs it gone.
        delete window;
    }
}

TEST_F(GroundControl, AChoiceIsSentOnlyOnAClearFrequency) {
    auto choose = [&](int value) {
        EventMessage message;
        message.setIntValue(value);
        return ground.receiveMessage(kATCWindowId, 0, message);
    };
    // Same frequency and same place as the plane, so the pilot has to wait.
    CRadioTransmission someoneElse;
    someoneElse.frequency = kGroundFrequency;
    someoneElse.position = plane.position();
    transmit(someoneElse);
    const std::uint32_t before = transmissionsInProgress.count();
    EXPECT_EQ(choose(1), 0);
    EXPECT_EQ(transmissionsInProgress.count(), before);
    EXPECT_EQ(choose(-1), 1);
    clearFrequencySpectrum();

    struct Case {
        int choice, answer;
        const char* tag;
    } cases[] = {{1, 1, "rxir"}, {2, 1, "rxtt"}, {3, 1, "rdck"}, {4, 1, "ralt"}, {5, 0, nullptr}, {0, 0, nullptr}};
    // Valid choices run from 1 to 4, one per request, so 0 and 5 are refused and put nothing on
    // the air.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(choose(c.choice), c.answer);
        if (c.tag) {
            ASSERT_EQ(transmissionsInProgress.count(), 1u);
            const CRadioTransmission* sent = transmissionsInProgress.at(1);
            EXPECT_EQ(sent->pilotWasSender, 1);
            EXPECT_EQ(std::string(sent->phrases[0].tag, 4), c.tag);
        } else {
            EXPECT_EQ(transmissionsInProgress.count(), 0u);
        }
        // What was just sent occupies the frequency itself and would make the next choice fail.
        clearFrequencySpectrum();
    }
}

TEST_F(GroundControl, TheDescriptionNamesTheActiveEndWhileTaxiingToTheRunway) {
    struct Case {
        int phase;
        std::vector<std::string> lines;
    } cases[] = {
        {CGoalGroundControl::kTaxiToRunway, {"(1: Ground Control,taxi to runway 27) "}},
        {CGoalGroundControl::kHoldPosition, {"(1: Ground Control,hold position) "}},
        {CATCGoal::kPhaseSuccess, {"(1: Ground Control,success) ", ""}},
    };
    // The runway is named in one phase. Success is a phase of the base class, so an empty line
    // follows its description.
    for (const Case& c : cases) {
        ground.phase = c.phase;
        StringList lines;
        ground.describe(lines, 1);
        std::vector<std::string> got;
        for (std::uint32_t i = 1; i <= lines.count(); ++i) got.emplace_back(lines.at(i)->text());
        EXPECT_EQ(got, c.lines);
    }
    // A sub-goal's lines follow, one level deeper.
    ground.phase = CGoalGroundControl::kIdle;
    request("rxir");
    frame();
    StringList lines;
    ground.describe(lines, 1);
    // The goal's own line, an empty one because transmit is a base phase, and the sub-goal's line
    // at depth 2.
    ASSERT_EQ(lines.count(), 3u);
    EXPECT_STREQ(lines.at(1)->text(), "(1: Ground Control,transmit) ");
    EXPECT_STREQ(lines.at(3)->text(), "(2: Transmit Wait Ack,waiting for channel) ");
}

TEST_F(GroundControl, TheServiceRoundTripsThroughItsStream) {
    ground.phase = CGoalGroundControl::kTaxiToParking;
    ground.pathExists = 1;
    ground.showedMessage = 1;
    ground.taxiDestination = groundPoint(3900.0, -200.0);
    const std::string text = writeToText(ground);
    EXPECT_NE(text.find("---- taxiDestination ----"), std::string::npos);
    CGoalGroundControl back;
    readFromText(back, text);
    EXPECT_EQ(back.phase, CGoalGroundControl::kTaxiToParking);
    EXPECT_EQ(back.pathExists, 1);
    EXPECT_EQ(back.showedMessage, 1);
    EXPECT_LT(greatCircleDistance(back.taxiDestination, ground.taxiDestination), 0.01);
    // Writing the copy again must give the same text, which also covers the written base class
    // fields not checked one by one.
    EXPECT_EQ(writeToText(back), text);

    // Made by its tag under a top goal.
    std::unique_ptr<CATCGoal> made(makeGoal(makeTag("gndc")));
    EXPECT_NE(dynamic_cast<CGoalGroundControl*>(made.get()), nullptr);
}

TEST_F(GroundControl, AGroundFrequencyRunsGroundControlUnderTheTopGoal) {
    CComm* comm = new CComm;  // released by the subscription
    comm->flags = CComm::kGround;
    subscription.commRecord = comm;
    // This and the speaker number below differ from what the service's reset leaves, so the later
    // checks show that it ran.
    subscription.useAbbreviatedCallsign = 1;
    subscription.atcSpeakerNumber = -1;
    CGoalATCTop top;
    top.reset(&subscription);
    // The first update creates the service from the ground flag of the comm record.
    top.update();
    auto* service = dynamic_cast<CGoalGroundControl*>(top.subgoal);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->subscription, &subscription);
    EXPECT_EQ(service->phase, CGoalGroundControl::kIdle);
    EXPECT_EQ(subscription.useAbbreviatedCallsign, 0);
    EXPECT_EQ(subscription.atcSpeakerNumber, 0) << "the only controller voice";
    // The pilot's request reaches the service through the top goal.
    request("rxir");
    top.update();
    EXPECT_EQ(service->phase, CATCGoal::kPhaseTransmit);
    EXPECT_EQ(site.runwayUser, &plane);
}

TEST_F(GroundControl, RequestsRepeatedWhileUnansweredWaitForRoomToSaveTheService) {
    // Calls update rather than frame, so no radio time passes and no readback comes. Each answer
    // saves one more phase until the stack holds kCapacity; the last three requests then stay in
    // the queue, to be answered once there is room.
    for (int i = 0; i < CGoalStack::kCapacity + 3; ++i) {
        request("rxir");
        ground.update();
    }
    EXPECT_EQ(ground.count, CGoalStack::kCapacity);
    EXPECT_EQ(subscription.pilotQueue.count(), 3) << "the later requests wait";
    EXPECT_EQ(ground.status, CATCGoal::kRunning);
}

}  // namespace
