/*
 * Checks the damage, distance, speech and EPIC entries through the host table. A vehicle with
 * fixed part reports stands in for the current one, and a fake speech engine records what it is
 * told to speak. The fixture clears the current object and shuts speech down after each test,
 * since both are global state. Several tests first show the answer 0 with the needed piece
 * missing, then the working case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/sim/modelobject.h"
#include "core/sim/vehicle.h"
#include "sdk/testing/hostapi_testing.h"
#include "wincore/speech.h"

namespace {

// A vehicle whose engine reports 0.5, whose wing and wheels report 0 and whose rotor,
// propeller and airframe do not answer.
class CReportingVehicle : public CVehicle {
public:
    // The comma expression stores the value first and then returns true, which marks the part as
    // answering.
    bool engineDamage(double& out) const override { return out = 0.5, true; }
    bool wingDamage(double& out) const override { return out = 0.0, true; }
    bool wheelDamage(double& out) const override { return out = 0.0, true; }
    bool propellerDamage(double& out) const override { return noReport(out); }
    // Answers with 1.0 on purpose for the mean: if the airframe were counted, the result would be
    // 1.5 / 4 = 0.375 instead of 0.5 / 3.
    bool airframeDamage(double& out) const override { return out = 1.0, true; }
};

// starts decides whether the engine comes up, and spoken keeps the texts in order, so a test can
// tell a refused text from an accepted one.
class CFakeSpeech : public CSpeechEngine {
public:
    bool starts = true;
    std::vector<std::string> spoken;
    bool start() override { return starts; }
    void stop() override {}
    bool speak(const std::string& text) override {
        spoken.push_back(text);
        return true;
    }
};

class DamageEntries : public HostApiSituationTest {
protected:
    void TearDown() override {
        gCurrentObject = nullptr;
        speechKill();
        setSpeechEngine(nullptr);
        HostApiSituationTest::TearDown();
    }
};

TEST_F(DamageEntries, ReportsAreTheUserVehiclesPartsAndTheMeanOverThoseThatAnswer) {
    for (int index : {kHostReportAllDamage, kHostReportEngineDamage, kHostReportWingDamage})
        EXPECT_EQ(entry<ZylReportDamageFn>(index)(), 0.0f) << index;  // no vehicle
    EXPECT_EQ(entry<ZylUserQueryFn>(kHostUserNeedsRepair)(), 0);
    EXPECT_EQ(entry<ZylUserQueryFn>(kHostRepairUser)(), 0);

    auto* vehicle = new CReportingVehicle;
    situation->addObject(vehicle);
    gCurrentObject = vehicle;
    // Engine, wing and wheels answered; the airframe is not one of the five parts.
    EXPECT_FLOAT_EQ(entry<ZylReportDamageFn>(kHostReportAllDamage)(), 0.5f / 3.0f);
    EXPECT_FLOAT_EQ(entry<ZylReportDamageFn>(kHostReportEngineDamage)(), 0.5f);
    // Here 0 means that the part gave no report, unlike the wing, whose 0 is a real answer and
    // counts in the mean.
    EXPECT_EQ(entry<ZylReportDamageFn>(kHostReportPropellerDamage)(), 0.0f);
    EXPECT_EQ(entry<ZylReportDamageFn>(kHostReportRotorDamage)(), 0.0f);
    // The need for repair does not follow from the reports: the engine reports 0.5 and the answer
    // is still 0.
    EXPECT_EQ(entry<ZylUserQueryFn>(kHostUserNeedsRepair)(), 0);

    // Starts at 7 so that the 0 below must have been written by the entry.
    std::int32_t moisture = 7;
    EXPECT_EQ(entry<ZylVisibleMoistureFn>(kHostVisibleMoisture)(&moisture), 0);
    EXPECT_EQ(moisture, 0);
}

TEST_F(DamageEntries, NamedObjectDistanceIsTheGreatCircleFeetToTheFirstOfTheName) {
    auto* tower = new CModelObject;
    tower->setName("Tower");
    tower->setPosition(makePosition(3600.0, 0.0, 0.0));
    situation->addObject(tower);
    const SDLLPosition from{3600.0, 60.0, 500.0};
    float feet = -1.0f;
    EXPECT_EQ(entry<ZylNamedObjectDistanceFn>(kHostNamedObjectDistance)("Tower", &from, &feet), 1);
    // The expected value uses altitude 0 although the request gives 500, so altitude must not
    // enter the distance.
    EXPECT_NEAR(feet, greatCircleDistance(tower->position(), makePosition(3600.0, 60.0, 0.0)), 0.01);
    // Both sides above come from the same function; this bound makes sure that they are not simply
    // both 0.
    EXPECT_GT(feet, 6000.0f);
    // Set back to -1 to show that a name not found leaves the output untouched.
    feet = -1.0f;
    EXPECT_EQ(entry<ZylNamedObjectDistanceFn>(kHostNamedObjectDistance)("Nobody", &from, &feet), 0);
    EXPECT_EQ(feet, -1.0f);
}

TEST_F(DamageEntries, SpeechAnswersZeroWhenItFailedAndTheEngineOtherwise) {
    CFakeSpeech fake;
    // Must be set before speechInit(), which is where the engine is started.
    fake.starts = false;
    setSpeechEngine(&fake);
    speechInit();
    EXPECT_EQ(entry<ZylUserQueryFn>(kHostTextToSpeechAvailable)(), 0);
    EXPECT_EQ(entry<ZylTextToSpeechFn>(kHostTextToSpeech)("hello"), 0);
    EXPECT_TRUE(fake.spoken.empty());
    // Ends the failed state, so that the next speechInit() starts the engine anew.
    speechKill();

    fake.starts = true;
    speechInit();
    EXPECT_NE(entry<ZylUserQueryFn>(kHostTextToSpeechAvailable)(), 0);
    // The answer is 0 here too, so only the recorded text below proves that it was accepted.
    EXPECT_EQ(entry<ZylTextToSpeechFn>(kHostTextToSpeech)("parked"), 0);  // queued
    EXPECT_EQ(fake.spoken, std::vector<std::string>{"parked"});
}

TEST_F(DamageEntries, EpicEntriesAnswerZeroWithoutTheCardLibrary) {
    // A real record, so that the 0 from the send entry comes from the missing library and not from
    // its null check.
    const std::uint8_t event[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(entry<ZylUserQueryFn>(kHostEpicAvailable)(), 0);
    EXPECT_EQ(entry<ZylEpicThreeFn>(kHostEpicRead)(1, 2, 3), 0);
    EXPECT_EQ(entry<ZylEpicThreeFn>(kHostEpicWrite)(1, 2, 3), 0);
    EXPECT_EQ(entry<ZylEpicSendEventFn>(kHostEpicSendEvent)(event), 0);
    EXPECT_EQ(entry<ZylEpicSendPHFn>(kHostEpicSendPH)(1, 2, 3, 4, 5), 0);
    EXPECT_EQ(entry<ZylEpicSendQPFn>(kHostEpicSendQP)(9), 0);
}

}  // namespace
