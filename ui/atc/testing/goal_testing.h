// Test support: a scripted goal, a class registry that makes the goals by tag, and the
// frequency spectrum emptied when a test ends.
#pragma once
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/atc/testing/phrase_files.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/airwaves.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/flightfollowing.h"
#include "ui/atc/landinggoals.h"
#include "ui/atc/groundcontrol.h"
#include "ui/atc/tower.h"

namespace goaltesting {

// The ATC window's template and digit art as the program ships them, in the current folder.
inline void copyWindowArt() {
    namespace fs = std::filesystem;
    const fs::path data(ZYL_SOURCE_DATA);
    fs::create_directories("UI/Templates");
    fs::create_directories("art");
    fs::copy_file(data / "UI" / "Templates" / "atcservices.win", "UI/Templates/atcservices.win",
                  fs::copy_options::overwrite_existing);
    for (const char* name : {"atcdigits.pbg", "atcdigits.ACT"})
        fs::copy_file(data / "art" / name, fs::path("art") / name, fs::copy_options::overwrite_existing);
}

// A goal whose next status the test sets; it counts its updates and the choices it gets.
class CScriptedGoal : public CATCGoal {
public:
    void classTag(char* text) const override { std::snprintf(text, 5, "%s", "scrp"); }
    StringSB goalName() const override { return StringSB("Scripted"); }
    void update() override {
        CATCGoal::update();
        ++updates;
        if (status == kRunning) status = nextStatus;
    }
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
        choices.push_back(message.intValue());
        return acceptChoice == message.intValue() ? 1 : 0;
    }
    std::int32_t nextStatus = kRunning;
    int updates = 0;
    int acceptChoice = -100;
    std::vector<int> choices;
};

// The goal family as the program registers it, plus the scripted goal.
class ScopedGoalRegistry {
public:
    ScopedGoalRegistry() : previous_(gZylInstance) {
        registry_.registerClass(category::goal, makeTag("scrp"), &newObject<CScriptedGoal>);
        registry_.registerClass(category::goal, makeTag("tack"), &newObjectAs<CATCGoal, CGoalTransmitWaitAck>);
        registry_.registerClass(category::goal, makeTag("atop"), &newObjectAs<CATCGoal, CGoalATCTop>);
        registry_.registerClass(category::goal, makeTag("traf"), &newObjectAs<CATCGoal, CGoalSendTrafficUpdate>);
        registry_.registerClass(category::goal, makeTag("flfl"), &newObjectAs<CATCGoal, CFlightFollowing>);
        registry_.registerClass(category::goal, makeTag("fllw"), &newObjectAs<CATCGoal, CGoalFollowSegment>);
        registry_.registerClass(category::goal, makeTag("snag"), &newObjectAs<CATCGoal, CGoalSquawkNag>);
        registry_.registerClass(category::goal, makeTag("vfrl"), &newObjectAs<CATCGoal, CGoalVFRLanding>);
        registry_.registerClass(category::goal, makeTag("ifrl"), &newObjectAs<CATCGoal, CGoalIFRLanding>);
        registry_.registerClass(category::goal, makeTag("gndc"), &newObjectAs<CATCGoal, CGoalGroundControl>);
        registry_.registerClass(category::goal, makeTag("towr"), &newObjectAs<CATCGoal, CGoalTower>);
        gZylInstance = &registry_;
    }
    ~ScopedGoalRegistry() { gZylInstance = previous_; }
    ScopedGoalRegistry(const ScopedGoalRegistry&) = delete;
    ScopedGoalRegistry& operator=(const ScopedGoalRegistry&) = delete;

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// In a folder of its own: a phrase dictionary with one controller and one pilot voice that
// know the call-sign words, current while the scope lives; services choose their voice when
// they start.
class ScopedATCVoices {
public:
    ScopedATCVoices() : previous_(phraseDictionary) {
        phrasetesting::writeDataFile("atcgram.txt", "970 \"C970 \"\n980 \"C980 \"\n950 \"P950 \"\n900 \"P900 \"\neof\n");
        phrasetesting::writeDataFile("c1.txt", phrasetesting::fragmentFileText(phrasetesting::spokenWords()));
        phrasetesting::writeDataFile("speakers.txt",
                                     phrasetesting::speakerFileText({{"atc", "c1.txt"}, {"pilot", "c1.txt"}}));
        phraseDictionary = &phrases_;
        phrases_.loadSpeakers("speakers.txt", 1);
    }
    ~ScopedATCVoices() { phraseDictionary = previous_; }
    ScopedATCVoices(const ScopedATCVoices&) = delete;
    ScopedATCVoices& operator=(const ScopedATCVoices&) = delete;

private:
    phrasetesting::ScopedDataFolder folder_;
    phrasetesting::ScopedPhraseGlobals globals_;
    CZylPhrases phrases_;
    CZylPhrases* previous_;
};

// A pilot message whose first phrase carries the tag, waiting in the subscription's queue.
inline void queuePilotReply(CATCSubscription& subscription, const char* tag) {
    CRadioTransmission reply;
    reply.phraseCount = 1;
    std::memcpy(reply.phrases[0].tag, tag, 4);
    subscription.pilotQueue.push(reply);
}

class ScopedSpectrum {
public:
    ScopedSpectrum() { clearFrequencySpectrum(); }
    ~ScopedSpectrum() { clearFrequencySpectrum(); }
    ScopedSpectrum(const ScopedSpectrum&) = delete;
    ScopedSpectrum& operator=(const ScopedSpectrum&) = delete;
};

}  // namespace goaltesting
