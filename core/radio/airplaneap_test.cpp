/*
 * Checks the autopilot manager and the shared module terms by driving test modules whose
 * integrator counts their updates and whose target shows up in the outputs they claim. The manager
 * tests add modules in a chosen order, engage them by operation or tag, run an update pass, then
 * compare masks, module state and outputs. The description tests read text into a manager, write
 * it out and read it again, with module factories registered by tag for the time of the test. The
 * last group sets an owner on a single module and checks the gain factor, command filter, control
 * lookup and strip chart. Expected masks are sums of channel bits, so an exact value also shows
 * that no other channel stayed engaged.
 */
#include "core/radio/airplaneap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/table.h"
#include "core/base/testing/streamtext.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "core/radio/testing/ap_airplane.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// A manager over a vehicle, holding one test module per tag, in the order given.
class AirplaneApManagerTest : public ::testing::Test {
protected:
    // The order of the tags becomes the list order, which is also the order the update pass runs
    // in. A tag beginning with 'z' gets the simplified marker 1, the value that removeModules
    // later selects by.
    void build(std::initializer_list<const char*> tags) {
        manager.setOwner(&vehicle);
        for (const char* tag : tags) manager.addModule(new CTestApModule(tag, tag[0] == 'z' ? 1 : 0));
    }
    // The tag must be one given to build, because the result is dereferenced after the check. With
    // a tag listed twice this would return the first.
    CTestApModule& module(const char* tag) {
        auto* found = dynamic_cast<CTestApModule*>(manager.findModule(makeTag(tag)));
        EXPECT_NE(found, nullptr) << tag;
        return *found;
    }
    std::vector<std::string> listedTags() const {
        std::vector<std::string> tags;
        // Module positions count from 1, so the loop includes moduleCount() itself.
        for (std::uint32_t i = 1; i <= manager.moduleCount(); ++i) {
            // Four tag characters and the terminator.
            char text[5];
            tagToString(manager.moduleAt(i)->classTag, text);
            tags.emplace_back(text);
        }
        return tags;
    }
    // Covers the nine channel outputs and the six components of the two step vectors. The
    // comparison is exact because clearing stores plain zeros rather than computing them.
    bool outputsAllZero() const {
        const SApOutputs& o = manager.outputs;
        for (double v : {o.elevator, o.rudder, o.aileron, o.throttle, o.flaps, o.brakes, o.elevatorTrim, o.rudderTrim,
                         o.aileronTrim, manager.velocityStep.x, manager.velocityStep.y, manager.velocityStep.z,
                         manager.attitudeStep.x, manager.attitudeStep.y, manager.attitudeStep.z})
            if (v != 0.0) return false;
        return true;
    }

    // Declared before the manager, so it is destroyed after it: the modules hold a bare pointer to
    // this vehicle as their owner.
    CTestApVehicle vehicle;
    CAirplaneApManager manager;
};

// The heading hold claims rudder and aileron (1 + 2), which collides with the bank hold on the
// aileron but not with 'pdmp' on the elevator.
TEST_F(AirplaneApManagerTest, EngagingDisengagesAndResetsOnlyTheOverlappingModules) {
    build({"ayaw", "pdmp", "ahdg"});
    EXPECT_EQ(manager.engageBankHold(0.1), apchannel::kAileron);
    EXPECT_EQ(manager.engage(makeTag("pdmp"), 0.0), apchannel::kAileron | apchannel::kElevator);
    manager.update();
    // The integrator has to be nonzero here, or the later check for 0 could not tell a reset from
    // a law that never ran.
    ASSERT_EQ(module("ayaw").integrator, 1.0);

    // 7 is the heading hold's 1 + 2 plus the elevator bit 4 that 'pdmp' keeps; the bank hold's
    // aileron bit now belongs to the heading hold.
    EXPECT_EQ(manager.engageHeadingHold(1.0), 7);
    EXPECT_EQ(manager.engagedChannels, 7);
    EXPECT_EQ(module("ayaw").engaged, 0);
    EXPECT_EQ(module("ayaw").integrator, 0.0);
    EXPECT_EQ(module("ayaw").target, 0.0);
    EXPECT_EQ(module("ayaw").firstUpdate, 1);
    EXPECT_EQ(module("pdmp").engaged, 1);
    EXPECT_EQ(module("pdmp").integrator, 1.0);
    EXPECT_EQ(module("ahdg").target, 1.0);
}

// Engaging a module that is already engaged must not count as a fresh start: a reset would lose
// the integrator and make the law treat its next step as the first.
TEST_F(AirplaneApManagerTest, EngagingAgainRetargetsAndKeepsTheLawsState) {
    build({"apit"});
    manager.engagePitchHold(0.1);
    manager.update();
    manager.update();
    CSegment path;
    path.userValues[0] = 42.0;
    // A segment request carries no value, so the target goes from 0.1 to 0 while the segment is
    // stored. The integrator stays at 2 from the two updates above.
    manager.engageSegment(makeTag("apit"), path);
    EXPECT_EQ(module("apit").integrator, 2.0);
    EXPECT_EQ(module("apit").firstUpdate, 0);
    EXPECT_EQ(module("apit").target, 0.0);
    EXPECT_EQ(module("apit").segment.userValues[0], 42.0);
    EXPECT_EQ(manager.engagePitchHold(0.2), apchannel::kElevator | apchannel::kElevatorTrim);
    EXPECT_EQ(module("apit").target, 0.2);
    EXPECT_EQ(module("apit").integrator, 2.0);
}

// The change count stands still only when engaging leaves everything as it was; each real
// change moves it, so a caller that remembered the count knows when to engage again.
TEST_F(AirplaneApManagerTest, TheChangeCountStandsStillOnlyWhenEngagingAgainChangesNothing) {
    build({"ayaw", "ahdg", "apit", "ydmp"});
    // Both holds are set up before the table starts, so its first two cases repeat requests that
    // already stand. They can stand together because heading uses bits 1 + 2 and pitch uses 4 +
    // 256.
    manager.engageHeadingHold(1.0);
    manager.engagePitchHold(0.1);
    CSegment path;
    path.userValues[0] = 42.0;
    struct {
        const char* what;
        std::function<void()> act;
        bool moves;
    } cases[] = {
        {"the same heading again", [&] { manager.engageHeadingHold(1.0); }, false},
        {"the same pitch again", [&] { manager.engagePitchHold(0.1); }, false},
        {"another heading", [&] { manager.engageHeadingHold(1.5); }, true},
        {"the same heading on another path", [&] { manager.engageSegment(makeTag("ahdg"), path); }, true},
        {"a hold sharing the channel", [&] { manager.engageBankHold(1.5); }, true},
        {"back to the heading", [&] { manager.engageHeadingHold(1.5); }, true},
        {"a half-bank word", [&] { manager.setHalfBank(1); }, true},
        {"the heading again after it", [&] { manager.engageHeadingHold(1.5); }, false},
        {"the heading let go with the rudder", [&] { manager.releaseChannels(apchannel::kRudder); }, true},
        {"the heading engaged again", [&] { manager.engageHeadingHold(1.5); }, true},
        {"a disengage", [&] { manager.disengageByTag(makeTag("apit")); }, true},
        {"a toggle", [&] { manager.toggleByTag(makeTag("apit"), 0.3); }, true},
        {"everything off", [&] { manager.disengageAll(); }, true},
    };
    // The cases share one manager and depend on their order. For example, the heading can be
    // engaged as a real change after the release only because the release dropped it, and the
    // toggle turns pitch on because the case before turned it off.
    for (const auto& c : cases) {
        const std::uint32_t before = manager.changeCount();
        c.act();
        // Only whether the count moved is compared, not by how much, since one operation may count
        // more than one change.
        EXPECT_EQ(manager.changeCount() != before, c.moves) << c.what;
    }
}

// The channels to free come from the requested class tag, not from a listed module. The lateral
// beam therefore throws out and resets the heading hold even though nothing takes its place, and
// the return value is 0 while pitch keeps its 4 + 256.
TEST_F(AirplaneApManagerTest, EngagingAClassNotListedStillDisengagesTheOverlaps) {
    build({"ahdg", "apit"});
    manager.engageHeadingHold(0.5);
    manager.engagePitchHold(0.1);
    manager.update();
    EXPECT_EQ(manager.engageLateralBeam(CSegment()), 0);
    EXPECT_EQ(manager.engagedChannels, apchannel::kElevator | apchannel::kElevatorTrim);
    EXPECT_EQ(module("ahdg").engaged, 0);
    EXPECT_EQ(module("ahdg").integrator, 0.0);
    EXPECT_EQ(module("apit").engaged, 1);
}

// Runs each operation in both modes, first with both classes listed and then with the full class
// alone. The second part shows that simplified mode does not fall back to the full class.
TEST_F(AirplaneApManagerTest, EachEngageOperationPicksTheClassOfTheMode) {
    struct Case {
        const char* full;
        const char* simple;  // null: the operation does nothing in simplified mode
        std::function<std::int32_t(CAirplaneApManager&)> engage;
    };
    const CSegment path;
    const Case cases[] = {
        {"ahdg", "zhdg", [](CAirplaneApManager& m) { return m.engageHeadingHold(1); }},
        {"ayaw", "zyaw", [](CAirplaneApManager& m) { return m.engageBankHold(1); }},
        {"apit", "zpit", [](CAirplaneApManager& m) { return m.engagePitchHold(1); }},
        {"aspd", "zspd", [](CAirplaneApManager& m) { return m.engageSpeedHold(1); }},
        {"aaoa", "zaoa", [](CAirplaneApManager& m) { return m.engageAOAHold(1); }},
        {"gnds", "zgnd", [](CAirplaneApManager& m) { return m.engageGroundSteering(1); }},
        {"aalt", "zalt", [](CAirplaneApManager& m) { return m.engageAltitudeHold(1); }},
        {"aagl", "zagl", [](CAirplaneApManager& m) { return m.engageAGLHold(1); }},
        {"avrh", "zvrh", [](CAirplaneApManager& m) { return m.engageVerticalRateHold(1); }},
        {"albs", "zlbs", [&](CAirplaneApManager& m) { return m.engageLateralBeam(path); }},
        {"avbs", "zvbs", [&](CAirplaneApManager& m) { return m.engageVerticalBeam(path); }},
        {"gdss", "zgds", [&](CAirplaneApManager& m) { return m.engageGroundSegment(path); }},
        {"abrk", nullptr, [](CAirplaneApManager& m) { return m.engageBrakeHold(1); }},
        {"pspd", nullptr, [](CAirplaneApManager& m) { return m.engagePitchSpeedHold(1); }},
        {"ydmp", nullptr, [](CAirplaneApManager& m) { return m.engageYawDamper(1); }},
        {"atrm", nullptr, [](CAirplaneApManager& m) { return m.engageAileronTrim(); }},
        {"etrm", nullptr, [](CAirplaneApManager& m) { return m.engageElevatorTrim(); }},
    };
    for (const Case& c : cases) {
        for (int simplifiedMode = 0; simplifiedMode <= 1; ++simplifiedMode) {
            SCOPED_TRACE(std::string(c.full) + (simplifiedMode ? " simplified" : " full"));
            // A new manager for each case and mode, so the returned mask holds only the bits of
            // the class just engaged.
            CAirplaneApManager both;
            both.setOwner(&vehicle);
            both.addModule(new CTestApModule(c.full));
            if (c.simple) both.addModule(new CTestApModule(c.simple, 1));
            if (simplifiedMode) both.setSimplifiedMode();
            const char* wanted = simplifiedMode ? c.simple : c.full;
            const std::int32_t mask = c.engage(both);
            // An operation without a simplified class must return 0 in that mode, even though its
            // full module is listed.
            EXPECT_EQ(mask, wanted ? airplaneApChannels(makeTag(wanted)) : 0);
            EXPECT_EQ(both.isEngagedByTag(makeTag(c.full)), simplifiedMode ? 0 : 1);
            if (c.simple) {
                // The loop variable is 0 or 1, so it serves directly as the expected engaged state
                // of the simplified class.
                EXPECT_EQ(both.isEngagedByTag(makeTag(c.simple)), simplifiedMode);
            }

            // With only the full class listed, the simplified mode finds nothing.
            CAirplaneApManager fullOnly;
            fullOnly.setOwner(&vehicle);
            fullOnly.addModule(new CTestApModule(c.full));
            if (simplifiedMode) fullOnly.setSimplifiedMode();
            EXPECT_EQ(c.engage(fullOnly) != 0, simplifiedMode == 0);
        }
    }
}

// 'aspd' is listed but never engaged, which shows that the pass skips it: its update count stays 0
// and the throttle stays clear. 'apit' runs before 'ahdg', so the heading's 0.5 is what remains in
// the vectors both modules write.
TEST_F(AirplaneApManagerTest, TheUpdatePassClearsEveryOutputAndRunsTheEngagedModulesInOrder) {
    build({"apit", "ahdg", "aspd"});
    manager.engagePitchHold(0.3);
    manager.engageHeadingHold(0.5);
    manager.update();
    EXPECT_EQ(manager.outputs.elevator, 0.3);
    EXPECT_EQ(manager.outputs.elevatorTrim, 0.3);
    EXPECT_EQ(manager.outputs.rudder, 0.5);
    EXPECT_EQ(manager.outputs.aileron, 0.5);
    EXPECT_EQ(manager.outputs.throttle, 0.0);
    // The last module run wrote the shared vectors.
    EXPECT_EQ(manager.attitudeStep.y, 0.5);
    EXPECT_EQ(module("apit").firstUpdate, 0);
    EXPECT_EQ(module("aspd").updates, 0);
    EXPECT_EQ(module("aspd").firstUpdate, 1);

    // Naming only the elevator also takes the trim output away, since the pitch module leaves as a
    // whole. Its old 0.3 disappears because the next pass clears the outputs and no engaged module
    // writes those two again.
    manager.releaseChannels(apchannel::kElevator);
    manager.update();
    EXPECT_EQ(manager.outputs.elevator, 0.0);
    EXPECT_EQ(manager.outputs.elevatorTrim, 0.0);
    EXPECT_EQ(manager.outputs.aileron, 0.5);
}

TEST_F(AirplaneApManagerTest, DisengagingAnUnknownTagZeroesEveryOutputAndVector) {
    build({"ahdg", "apit"});
    manager.engageHeadingHold(0.5);
    manager.engagePitchHold(0.25);
    manager.update();
    // Something must be nonzero at this point for the check after the unknown tag to mean
    // anything.
    ASSERT_FALSE(outputsAllZero());
    manager.disengageByTag(makeTag("nope"));
    EXPECT_TRUE(outputsAllZero());
    // Zeroing the outputs does not disengage: the mask is still 1 + 2 + 4 + 256, and both modules
    // remain engaged.
    EXPECT_EQ(manager.engagedChannels,
              apchannel::kRudder | apchannel::kAileron | apchannel::kElevator | apchannel::kElevatorTrim);

    manager.disengageByTag(makeTag("ahdg"));
    EXPECT_EQ(manager.engagedChannels, apchannel::kElevator | apchannel::kElevatorTrim);
    EXPECT_EQ(module("ahdg").integrator, 0.0);
    // Unlike releaseChannels, disengaging everything resets the modules, so the pitch integrator
    // returns to 0.
    manager.disengageAll();
    EXPECT_EQ(manager.engagedChannels, 0);
    EXPECT_EQ(module("apit").engaged, 0);
    EXPECT_EQ(module("apit").integrator, 0.0);
}

// Releasing the aileron removes the heading hold's rudder bit too, leaving 4 + 256. Its integrator
// of 1 and target of 0.5 survive, which is the difference from a disengage.
TEST_F(AirplaneApManagerTest, ReleasingAChannelDropsTheWholeModuleWithoutAReset) {
    build({"ahdg", "apit"});
    manager.engageHeadingHold(0.5);
    manager.engagePitchHold(0.1);
    manager.update();
    manager.releaseChannels(apchannel::kAileron);
    EXPECT_EQ(manager.engagedChannels, apchannel::kElevator | apchannel::kElevatorTrim);
    EXPECT_EQ(module("ahdg").engaged, 0);
    EXPECT_EQ(module("ahdg").integrator, 1.0);
    EXPECT_EQ(module("ahdg").target, 0.5);
    EXPECT_EQ(module("apit").engaged, 1);
}

TEST_F(AirplaneApManagerTest, TogglingEngagesWithTheValueAndDisengagesWithAReset) {
    build({"aalt", "apit"});
    manager.engagePitchHold(0.1);
    // The altitude hold shares the elevator channel with the pitch hold, so toggling it on
    // disengages 'apit' as an ordinary engagement would.
    manager.toggleByTag(makeTag("aalt"), 3000.0);
    EXPECT_EQ(module("aalt").engaged, 1);
    EXPECT_EQ(module("aalt").target, 3000.0);
    EXPECT_EQ(module("apit").engaged, 0);
    manager.update();
    EXPECT_EQ(manager.altitudeTarget(), 3000.0);
    // This call also fills the cached pitch source, which the check after the second toggle
    // expects to be cleared.
    EXPECT_EQ(manager.pitchCommand(), 3000.0);
    // The value plays no part when the module is engaged: the toggle turns it off and resets it.
    manager.toggleByTag(makeTag("aalt"), 0.0);
    EXPECT_EQ(module("aalt").engaged, 0);
    EXPECT_EQ(module("aalt").integrator, 0.0);
    EXPECT_EQ(manager.engagedChannels, 0);
    EXPECT_EQ(manager.pitchSource, nullptr);
    manager.toggleByTag(makeTag("none"), 1.0);
    EXPECT_EQ(manager.engagedChannels, 0);
}

TEST_F(AirplaneApManagerTest, CommandsComeFromTheEngagedModuleOfTheirChannel) {
    build({"apit", "avrh", "ayaw", "ahdg"});
    // With no module on the elevator channel the command is 0 rather than an error.
    EXPECT_EQ(manager.pitchCommand(), 0.0);
    manager.engagePitchHold(0.1);
    manager.engageBankHold(0.2);
    // Reading the commands here caches 'apit' and 'ayaw' as sources. Without these reads the later
    // checks would find the new modules by a first search and prove nothing about the cache.
    EXPECT_EQ(manager.pitchCommand(), 0.1);
    EXPECT_EQ(manager.bankCommand(), 0.2);
    // The cached sources go with the modules an engagement throws out.
    manager.engageVerticalRateHold(0.3);
    manager.engageHeadingHold(0.4);
    EXPECT_EQ(manager.pitchCommand(), 0.3);
    EXPECT_EQ(manager.bankCommand(), 0.4);
    // The vertical rate hold was the cached source, so its release must clear the cache for the
    // command to fall back to 0.
    manager.releaseChannels(apchannel::kElevator);
    EXPECT_EQ(manager.pitchCommand(), 0.0);
}

// A word goes at once to the engaged modules only, and the manager remembers it for later ones.
// That is why 'apit' still has 0 after setHalfBank(1) and receives both words when it is engaged.
TEST_F(AirplaneApManagerTest, TheWordsReachTheEngagedModulesAndThoseEngagedLater) {
    build({"ahdg", "apit"});
    manager.engageHeadingHold(0.0);
    manager.setHalfBank(1);
    manager.setTurbulenceMode(2);
    EXPECT_EQ(module("ahdg").halfBankWord, 1);
    EXPECT_EQ(module("apit").halfBankWord, 0);
    manager.engagePitchHold(0.0);
    EXPECT_EQ(module("apit").halfBankWord, 1);
    EXPECT_EQ(module("apit").turbulenceWord, 2);
    // The reset clears the module's copy of the word; a later engagement would get it from the
    // manager again.
    manager.disengageByTag(makeTag("apit"));
    EXPECT_EQ(module("apit").halfBankWord, 0);
}

TEST_F(AirplaneApManagerTest, RemovingModulesByMarkerKeepsTheOthersInOrder) {
    build({"zhdg", "ahdg", "zalt", "apit", "zpit"});
    manager.engageHeadingHold(0.0);
    manager.setSimplifiedMode();
    // In simplified mode this engages 'zpit', whose marker is 1, while 'ahdg' stays engaged from
    // the full mode.
    manager.engagePitchHold(0.0);
    // Caches 'zpit' as the pitch source just before it is deleted. The pointer has to be dropped
    // with the module, or the next pitch command would read freed memory.
    manager.pitchCommand();
    manager.removeModules(1);
    EXPECT_EQ(listedTags(), (std::vector<std::string>{"ahdg", "apit"}));
    EXPECT_EQ(manager.pitchSource, nullptr);
    manager.removeModules(0);
    EXPECT_EQ(manager.moduleCount(), 0u);
}

TEST_F(AirplaneApManagerTest, ACopyRunsItsOwnModulesIntoItsOwnOutputs) {
    build({"ahdg", "apit"});
    module("apit").proportionalGain = 2.5;
    // The module owns this table, so a copy needs a table of its own; with a shared pointer both
    // modules would delete the same one.
    module("apit").dynoRatioTable = new CTable;
    module("apit").dynoRatioTable->addEntry(0.0, 1.0);
    manager.engagePitchHold(0.2);
    manager.setHalfBank(1);
    std::unique_ptr<CAirplaneApManager> copy(manager.clone());
    ASSERT_EQ(copy->moduleCount(), 2u);
    CAirplaneAp* pitch = copy->findModule(makeTag("apit"));
    EXPECT_NE(pitch, manager.findModule(makeTag("apit")));
    EXPECT_EQ(pitch->proportionalGain, 2.5);
    ASSERT_NE(pitch->dynoRatioTable, nullptr);
    EXPECT_NE(pitch->dynoRatioTable, module("apit").dynoRatioTable);
    EXPECT_EQ(copy->engagedChannels, manager.engagedChannels);
    EXPECT_EQ(copy->halfBankWord, 1);
    // The owner is only referred to, so the copy flies the same vehicle.
    EXPECT_EQ(pitch->owner, &vehicle);
    copy->update();
    // The output links must be set up anew for the copy. If they were carried over, 0.2 would land
    // in the original's elevator, which is checked to be 0.
    EXPECT_EQ(copy->outputs.elevator, 0.2);
    EXPECT_EQ(manager.outputs.elevator, 0.0);
}

// ---- reading and writing ----

const char* const kApDescription =
    "<bgno>\n"
    "<loop>\nahdg\n<bgno>\n<pGan>\n1.5\n<iGan>\n0.25\n<dGan>\n-0.5\n<rLim>\n3\n<dMax>\n4\n<timK>\n0.7\n"
    "<scop>\n<dRat>\n<bgno>\n<data>\n<bgno>\n<xxyy>\n0\n2\n<endo>\n<data>\n<bgno>\n<xxyy>\n100\n1\n<endo>\n"
    "<endo>\n<endo>\n"
    "<loop>\napit\n<bgno>\n<endo>\n"
    "<endo>\n";

// The heading module carries a value for each gain and limit plus a table and the scope mark,
// while 'apit' has an empty block. The table and the mark are read but not written, so the second
// manager must lack both.
TEST(AirplaneApDescriptionTest, AVehicleDescriptionRoundTripKeepsGainsAndLimitsButNotTableOrScope) {
    ScopedApRegistry registry{{"ahdg", &newTestApModule<'a', 'h', 'd', 'g'>},
                              {"apit", &newTestApModule<'a', 'p', 'i', 't'>}};
    CAirplaneApManager read;
    readFromText(read, kApDescription);
    ASSERT_EQ(read.moduleCount(), 2u);
    CAirplaneAp* heading = read.moduleAt(1);
    EXPECT_EQ(heading->classTag, makeTag("ahdg"));
    EXPECT_EQ(heading->scope, 1);
    ASSERT_NE(heading->dynoRatioTable, nullptr);
    // Reading the end of the module prepares the table, so lookups can follow without a further
    // step.
    EXPECT_TRUE(heading->dynoRatioTable->isPrepared());

    const std::string text = writeToText(read);
    EXPECT_NE(text.find("<pGan> -- proportional gain --"), std::string::npos) << text;
    EXPECT_NE(text.find("<timK> -- Command Filter Time Constant --"), std::string::npos) << text;
    EXPECT_EQ(text.find("dRat"), std::string::npos) << text;
    EXPECT_EQ(text.find("scop"), std::string::npos) << text;
    // For a caller other than a vehicle description the modules are left out entirely.
    EXPECT_EQ(writeToText(read, "levl").find("loop"), std::string::npos);

    CAirplaneApManager back;
    readFromText(back, text);
    ASSERT_EQ(back.moduleCount(), 2u);
    const CAirplaneAp& h = *back.moduleAt(1);
    EXPECT_EQ(h.classTag, makeTag("ahdg"));
    EXPECT_EQ(h.proportionalGain, 1.5);
    EXPECT_EQ(h.integralGain, 0.25);
    EXPECT_EQ(h.derivativeGain, -0.5);
    EXPECT_EQ(h.rateLimit, 3.0);
    EXPECT_EQ(h.maxDynoRatio, 4.0);
    // 0.7 has no exact binary form, so this equality also needs the written text to carry enough
    // digits to give the same double again.
    EXPECT_EQ(h.filterConstant, 0.7);
    EXPECT_EQ(h.scope, 0);
    EXPECT_EQ(h.dynoRatioTable, nullptr);
    EXPECT_EQ(back.moduleAt(2)->classTag, makeTag("apit"));
    // Module outputs are linked to the manager that read them.
    EXPECT_EQ(back.moduleAt(2)->elevatorOut, &back.outputs.elevator);
}

// A negative ratio limit or filter constant counts as not set, so the text must equal that of an
// untouched module. Once the integral gain is 0.125 its entry appears, while the zero proportional
// gain and the negative limit are still left out.
TEST(AirplaneApDescriptionTest, OnlyValuesThatMeanSomethingAreWritten) {
    CTestApModule module("apit");
    module.maxDynoRatio = -1.0;
    module.filterConstant = -2.0;
    EXPECT_EQ(writeToText(module), writeToText(*std::make_unique<CTestApModule>("apit")));
    module.integralGain = 0.125;
    const std::string text = writeToText(module);
    EXPECT_NE(text.find("<iGan> -- integral gain --"), std::string::npos) << text;
    EXPECT_EQ(text.find("dMax"), std::string::npos) << text;
    EXPECT_EQ(text.find("pGan"), std::string::npos) << text;
}

// The whole block of the unknown tag has to be consumed up to its end. Otherwise its gain of 9 or
// its end mark would disturb the reading of 'apit', which must come out with 2.
TEST(AirplaneApDescriptionTest, AnUnregisteredModuleIsSkippedAndLogged) {
    ScopedApRegistry registry{{"apit", &newTestApModule<'a', 'p', 'i', 't'>}};
    CAirplaneApManager read;
    testing::internal::CaptureStderr();
    readFromText(read,
                 "<bgno>\n<loop>\nqqqq\n<bgno>\n<pGan>\n9\n<endo>\n<loop>\napit\n<bgno>\n<pGan>\n2\n<endo>\n"
                 "<endo>\n");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("AP is not registered (qqqq)"), std::string::npos) << log;
    ASSERT_EQ(read.moduleCount(), 1u);
    EXPECT_EQ(read.moduleAt(1)->proportionalGain, 2.0);
}

// The factory under 'ahdg' makes an 'ayaw' module. The mismatch must be caught before the module
// is added, hence the count of 0.
TEST(AirplaneApDescriptionTest, AModuleOfTheWrongClassIsFatal) {
    ScopedApRegistry registry{{"ahdg", &newTestApModule<'a', 'y', 'a', 'w'>}};
    CAirplaneApManager read;
    EXPECT_FATAL(readFromText(read, "<bgno>\n<loop>\nahdg\n<bgno>\n<endo>\n<endo>\n"),
                 "CreateAutopilot: wrong AP type returned");
    EXPECT_EQ(read.moduleCount(), 0u);
}

// The folder is relative to the current one, so the caller switches to its temporary folder first.
// Binary mode keeps the line ends exactly as given.
void writeApWorldFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories("world");
    std::ofstream("world/" + name, std::ios::binary) << text;
}

TEST(AirplaneApDescriptionTest, ASystemFileOfTheWorldFolderIsReadAsAVehicleDescription) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    ScopedApRegistry registry{{"apit", &newTestApModule<'a', 'p', 'i', 't'>}};
    writeApWorldFile("fcs.txt", "<bgno>\n<loop>\napit\n<bgno>\n<pGan>\n3\n<endo>\n<endo>\n");
    CAirplaneApManager read;
    // Read from a situation, the file still counts as the vehicle's description.
    readFromText(read, "<bgno>\n<fcsf>\nfcs.txt\n<fcsf>\nmissing.txt\n<endo>\n", "levl");
    ASSERT_EQ(read.moduleCount(), 1u);
    EXPECT_EQ(read.moduleAt(1)->proportionalGain, 3.0);
    EXPECT_EQ(read.systemFile.compare(StringSB("missing.txt"), false), 0);

    StringList files;
    // A name whose file is not on disk is not listed, so the list stays empty until the name is
    // set back to the existing file.
    read.listDataFiles(files);
    EXPECT_EQ(files.count(), 0u);
    read.systemFile = "fcs.txt";
    read.listDataFiles(files);
    ASSERT_EQ(files.count(), 1u);
    EXPECT_STREQ(files.at(1)->text(), "world\\fcs.txt");
}

// From the world folder the name climbs one level to a file that does exist, holds a valid
// description and uses a registered class. A count of 0 therefore means the name was refused, not
// that the file was missing or unreadable.
TEST(AirplaneApDescriptionTest, ASystemFileNameStaysInTheProgramFolder) {
    TempFolder folder;
    const std::filesystem::path root(folder.path());
    std::filesystem::create_directories(root / "inner" / "world");
    ScopedCurrentFolder here((root / "inner").string());
    ScopedApRegistry registry{{"apit", &newTestApModule<'a', 'p', 'i', 't'>}};
    std::ofstream(root / "inner" / "outside.txt", std::ios::binary) << "<bgno>\n<loop>\napit\n<bgno>\n<endo>\n<endo>\n";
    CAirplaneApManager read;
    readFromText(read, "<bgno>\n<fcsf>\n..\\outside.txt\n<endo>\n");
    EXPECT_EQ(read.moduleCount(), 0u);
    StringList files;
    read.listDataFiles(files);
    EXPECT_EQ(files.count(), 0u);
}

// ---- the shared terms of the laws ----

TEST(AirplaneApModuleTest, AModuleWithoutOwnerOrABaseCloneIsFatal) {
    CTestApModule module("apit");
    // The owner gives both the step time and the place of the debug chart, so either call without
    // one ends in the fatal path instead of returning a default.
    EXPECT_FATAL(module.stepTime(), "Owner is null");
    EXPECT_FATAL(module.scopeAdd(1.0, 2.0), "Owner is null");
    CAirplaneAp base("base");
    EXPECT_FATAL(base.clone(), "This base class should never be cloned");
}

TEST(AirplaneApModuleTest, TheGainFactorComesFromTheTableOrTheVehicleAndIsBounded) {
    CTestApVehicle vehicle;
    vehicle.setDynamicPressure(50.0);
    CTestApModule module("apit");
    module.owner = &vehicle;
    // With no table and no installed source the factor is 1, whatever the dynamic pressure.
    EXPECT_EQ(module.dynoFactor(), 1.0);
    AirplaneApDynoRatioSource previous = setAirplaneApDynoRatioSource([](const CVehicle&) { return 6.0; });
    EXPECT_EQ(module.dynoFactor(), 6.0);
    module.maxDynoRatio = 4.0;
    EXPECT_EQ(module.boundedDynoFactor(), 4.0);
    // The source is shared by the whole process, so the earlier one is put back for the tests that
    // follow.
    setAirplaneApDynoRatioSource(previous);

    module.dynoRatioTable = new CTable;
    module.dynoRatioTable->addEntry(0.0, 2.0);
    module.dynoRatioTable->addEntry(100.0, -8.0);
    // At pressure 50, halfway between the entries, the table gives 2 + 0.5 * (-8 - 2) = -3. The
    // limit of 4 leaves it alone.
    EXPECT_DOUBLE_EQ(module.dynoFactor(), -3.0);
    EXPECT_DOUBLE_EQ(module.boundedDynoFactor(), -3.0);
    module.maxDynoRatio = 2.5;
    // The limit works on both sides and keeps the sign: -3 against 2.5 becomes -2.5.
    EXPECT_DOUBLE_EQ(module.boundedDynoFactor(), -2.5);
}

TEST(AirplaneApModuleTest, TheCommandFilterFollowsAtItsConstant) {
    CTestApVehicle vehicle;
    vehicle.setStep(0.1);
    CTestApModule module("apit");
    module.owner = &vehicle;
    // The unfiltered value is also stored as the filter state, which is where the next call starts
    // from.
    EXPECT_EQ(module.filteredCommand(5.0), 5.0);  // no constant: no filtering
    module.filterConstant = 2.0;
    // The state moves from 5 by 2 * 0.1 of the remaining 5, giving 6.
    EXPECT_DOUBLE_EQ(module.filteredCommand(10.0), 6.0);
    module.filterConstant = 10.0;  // k dt reaches 1: the state jumps
    EXPECT_EQ(module.filteredCommand(-1.0), -1.0);
}

// The module remembers its cast of the owner to an airplane, so each change of owner must be
// noticed. The control itself is looked up every time, which is why a trim replaced on the same
// airplane is found at once.
TEST(AirplaneApModuleTest, AModuleReadsTheControlsOfTheOwnerItHasNow) {
    CApTestAirplane first, second;
    CTestApVehicle notAnAirplane;
    CApTestControl firstTrim(1.0, 10.0), secondTrim(2.0, 10.0), newTrim(3.0, 10.0);
    first.setControl(CAeroControlAccess::kElevatorTrim, &firstTrim);
    second.setControl(CAeroControlAccess::kElevatorTrim, &secondTrim);
    CTestApModule module("ptrm");
    module.owner = &first;
    EXPECT_EQ(module.ownerControl(CAeroControlAccess::kElevatorTrim), &firstTrim);
    EXPECT_EQ(module.ownerControl(CAeroControlAccess::kAileronTrim), nullptr);
    module.owner = &second;
    EXPECT_EQ(module.ownerControl(CAeroControlAccess::kElevatorTrim), &secondTrim);
    second.setControl(CAeroControlAccess::kElevatorTrim, &newTrim);
    EXPECT_EQ(module.ownerControl(CAeroControlAccess::kElevatorTrim), &newTrim);
    module.owner = &notAnAirplane;
    EXPECT_EQ(module.ownerControl(CAeroControlAccess::kElevatorTrim), nullptr);
    module.owner = nullptr;
    // A missing owner gives null here, not the fatal error that stepTime raises.
    EXPECT_EQ(module.ownerControl(CAeroControlAccess::kElevatorTrim), nullptr);
}

TEST(AirplaneApModuleTest, TheStripChartKeepsFivePairsAndDropsTheRestWithOneLogLine) {
    CTestApVehicle vehicle;
    CAirplaneApManager manager;
    manager.setOwner(&vehicle);
    auto* module = new CTestApModule("apit");
    module->scope = 1;
    // One pair more than the chart holds, so each update has a pair to drop.
    module->scopePairs = 6;
    manager.addModule(module);
    manager.engagePitchHold(1.0);
    testing::internal::CaptureStderr();
    manager.update();
    manager.update();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(airplaneApScopeCount(), 5);
    // The fifth pair is the last one kept; the sixth is dropped and does not overwrite an earlier
    // one.
    EXPECT_EQ(airplaneApScopePoints()[4].value, 5.0);
    EXPECT_EQ(airplaneApScopePoints()[4].scale, 10.0);
    // Two updates each drop a pair, so a log line for every dropped pair would give at least two.
    EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

}  // namespace
