// Test support for the ATC services: a north-pointing runway whose active end is its south
// one (the approach comes from the south), its airport with comm records, an airplane that
// subscribes, the registry of goals, voices, and what a service says.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/radio/testing/radio_testing.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/testing/situation_testing.h"
#include "platform/testing/stream_capture.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/departureapproach.h"
#include "ui/atc/flightservice.h"
#include "ui/atc/multicom.h"
#include "ui/atc/testing/goal_testing.h"

namespace servicetesting {

constexpr float kServiceFrame = 0.5f;
constexpr double kFeetPerNm = 6076.0;

struct SPhrase {
    int id;
    std::string tag;
    bool operator==(const SPhrase& other) const { return id == other.id && tag == other.tag; }
};
inline std::ostream& operator<<(std::ostream& out, const SPhrase& p) { return out << p.id << " '" << p.tag << "'"; }

inline std::vector<SPhrase> phrasesOf(const CRadioTransmission& message) {
    std::vector<SPhrase> out;
    for (int i = 0; i < message.phraseCount; ++i) out.push_back({message.phrases[i].phrase, message.phrases[i].tag});
    return out;
}
inline std::vector<int> idsOf(const CRadioTransmission& message) {
    std::vector<int> out;
    for (int i = 0; i < message.phraseCount; ++i) out.push_back(message.phrases[i].phrase);
    return out;
}

// The pilot picks a line of the service's window; -1 closes it.
inline int chooseLine(CATCGoal& goal, int line) {
    EventMessage message;
    message.setIntValue(line);
    return goal.receiveMessage(kATCWindowId, 0, message);
}

// Controller, pilot and ATIS voices over the call-sign words, in a folder of the test's own.
class ScopedServiceVoices {
public:
    ScopedServiceVoices() : previous_(phraseDictionary) {
        using namespace phrasetesting;
        writeDataFile("atcgram.txt", "970 \"C970 \"\n980 \"C980 \"\n950 \"P950 \"\n900 \"P900 \"\neof\n");
        writeDataFile("atisgram.txt", "1000 \"ATIS \"\neof\n");
        for (const char* name : {"c1.txt", "p1.txt", "a1.txt"}) writeDataFile(name, fragmentFileText(spokenWords()));
        writeDataFile("speakers.txt", speakerFileText({{"atc", "c1.txt"}, {"pilot", "p1.txt"}, {"atis", "a1.txt"}}));
        phraseDictionary = &phrases_;
        phrases_.loadSpeakers("speakers.txt", 1);
    }
    ~ScopedServiceVoices() { phraseDictionary = previous_; }
    ScopedServiceVoices(const ScopedServiceVoices&) = delete;
    ScopedServiceVoices& operator=(const ScopedServiceVoices&) = delete;

    // The words a symbol holds, as the dictionary would speak them.
    static std::string symbolWords(int speaker, const char* name) {
        return phrasetesting::describeValue(*phraseDictionary, speaker, phraseDictionary->findSymbol(name));
    }

private:
    phrasetesting::ScopedDataFolder folder_;
    phrasetesting::ScopedPhraseGlobals globals_;
    CZylPhrases phrases_;
    CZylPhrases* previous_;
};

// The goal family with every service, as the program registers it.
class ScopedServiceRegistry {
public:
    ScopedServiceRegistry() : previous_(gZylInstance) {
        registry_.registerClass(category::goal, makeTag("tack"), &newObjectAs<CATCGoal, CGoalTransmitWaitAck>);
        registry_.registerClass(category::goal, makeTag("atop"), &newObjectAs<CATCGoal, CGoalATCTop>);
        registry_.registerClass(category::goal, makeTag("fllw"), &newObjectAs<CATCGoal, CGoalFollowSegment>);
        registry_.registerClass(category::goal, makeTag("snag"), &newObjectAs<CATCGoal, CGoalSquawkNag>);
        registry_.registerClass(category::goal, makeTag("gndc"), &newObjectAs<CATCGoal, CGoalGroundControl>);
        registry_.registerClass(category::goal, makeTag("towr"), &newObjectAs<CATCGoal, CGoalTower>);
        registry_.registerClass(category::goal, makeTag("fss_"), &newObjectAs<CATCGoal, CGoalFlightService>);
        registry_.registerClass(category::goal, makeTag("cler"), &newObjectAs<CATCGoal, CGoalClearance>);
        registry_.registerClass(category::goal, makeTag("atis"), &newObjectAs<CATCGoal, CGoalATIS>);
        registry_.registerClass(category::goal, makeTag("dprt"), &newObjectAs<CATCGoal, CGoalDeparture>);
        registry_.registerClass(category::goal, makeTag("ifra"), &newObjectAs<CATCGoal, CGoalIFRApproach>);
        registry_.registerClass(category::goal, makeTag("vfra"), &newObjectAs<CATCGoal, CGoalVFRApproach>);
        registry_.registerClass(category::goal, makeTag("mult"), &newObjectAs<CATCGoal, CGoalMulticom>);
        registry_.registerClass(category::goal, makeTag("cntr"), &newObjectAs<CATCGoal, CGoalCenter>);
        gZylInstance = &registry_;
    }
    ~ScopedServiceRegistry() { gZylInstance = previous_; }
    ScopedServiceRegistry(const ScopedServiceRegistry&) = delete;
    ScopedServiceRegistry& operator=(const ScopedServiceRegistry&) = delete;

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

class ServicePlane : public CAirplane {
public:
    void setAIFlown(bool on) { aiPilotOn_ = on ? 1 : 0; }
};

class ServiceSite : public CATCSite {
public:
    ~ServiceSite() override { subscriptions.clear(); }
};

class ServiceFixture : public ::testing::Test {
protected:
    explicit ServiceFixture(std::uint32_t serviceBit, double mhz = 120.0) {
        world_.world().frameSeconds = kServiceFrame;
        runway_.base.pos = makePosition(36000.0, 0.0, 0.0);
        runway_.recip.pos = addVector(runway_.base.pos, SVector(0.0, 0.0, 4000.0));
        runway_.alongVector = SVector(0.0, 0.0, 1.0);
        runway_.acrossUnit = SVector(1.0, 0.0, 0.0);
        runway_.length = 4000.0f;
        runway_.width = 100.0f;
        site_.airport = new CAirport;
        site_.airport->facilityId = "XZVA";
        site_.airport->setPosition(runway_.base.pos);
        site_.activeRunway = &runway_;
        site_.activeEnd = &runway_.base;
        // Along the runway points away from it, into the approach.
        site_.runwayAxis[2] = -1.0;
        site_.crossAxis[0] = 1.0;
        comm_->flags = serviceBit;
        comm_->frequencies[0].setMHz(mhz);
        subscription_.commRecord = comm_;
        subscription_.tunedFrequency.setMHz(mhz);
        subscription_.site = &site_;
        subscription_.subscriber = &plane_;
        subscription_.subscribedRadio = &radio_;
        site_.subscriptions.push_back(&subscription_);
        plane_.setAircraftId("N123AB");
        placePlane(0.0, 0.0, 0.0);
    }
    ~ServiceFixture() override {
        site_.runwayUser = nullptr;
        subscription_.subscriber = nullptr;
        subscription_.subscribedRadio = nullptr;
        subscription_.site = nullptr;
    }

    void addComm(std::uint32_t flags, double mhz) {
        auto* comm = new CComm;
        comm->flags = flags;
        comm->frequencies[0].setMHz(mhz);
        site_.airport->comms.append(comm);
    }
    // Feet beside, up and along the approach from the active threshold.
    void placePlane(double across, double up, double along) {
        plane_.setPosition(addVector(runway_.base.pos, SVector(across, up, -along)));
    }
    void placePlaneNm(double across, double up, double along) {
        placePlane(across * kFeetPerNm, up, along * kFeetPerNm);
    }
    // A plan of two user waypoints, the second current.
    CFlightPlan& givePlan(const SPosition& from, const SPosition& to) {
        CFlightPlan* plan = attachFlightPlan(plane_);
        plan->waypoints.append(new CFPUserWaypoint(from));
        plan->waypoints.append(new CFPUserWaypoint(to));
        plan->setCurrentIndex(2);
        return *plan;
    }
    void request(const char* tag) { goaltesting::queuePilotReply(subscription_, tag); }
    // What the goal says and waits for; nothing when it waits for nothing.
    static std::vector<SPhrase> said(const CATCGoal& goal) {
        const auto* waiting = dynamic_cast<const CGoalTransmitWaitAck*>(goal.subgoal);
        return waiting ? phrasesOf(waiting->transmission) : std::vector<SPhrase>{};
    }
    // The phase the goal goes on with once its transmission is read back.
    static int nextPhase(const CATCGoal& goal) {
        return goal.phase == CATCGoal::kPhaseTransmit ? goal.phases[goal.count - 1] : goal.phase;
    }
    // What waits in the controller queue, oldest first, without taking it.
    std::vector<SPhrase> queued() {
        if (subscription_.controllerQueue.isEmpty()) return {};
        return phrasesOf(subscription_.controllerQueue.front());
    }
    // Runs frames of the goal, reading every instruction back, until it waits for nothing.
    void readBack(CATCGoal& goal, int frames = 60) {
        for (int i = 0; i < frames && dynamic_cast<CGoalTransmitWaitAck*>(goal.subgoal); ++i) {
            auto* waiting = dynamic_cast<CGoalTransmitWaitAck*>(goal.subgoal);
            if (waiting->phase == CGoalTransmitWaitAck::kWaitForReadback && subscription_.pilotQueue.isEmpty())
                request("rdbk");
            frame(goal);
        }
    }
    void frame(CATCGoal& goal) {
        goal.update();
        advanceTransmissions(kServiceFrame);
    }

    // The centre database, made for the program at its first use, says once that the test's
    // folder has none.
    ScopedStreamCapture centreReport_;
    goaltesting::ScopedSpectrum spectrum_;
    ScopedServiceVoices voices_;
    // The situation first: it makes a registry of its own, which the test's replaces.
    ScopedSituation world_;
    ScopedServiceRegistry registry_;
    CRunway runway_{nullptr};
    ServiceSite site_;
    CComm* comm_ = new CComm;  // released by the subscription
    ServicePlane plane_;
    CTestRadio radio_;
    CATCSubscription subscription_;
};

}  // namespace servicetesting
