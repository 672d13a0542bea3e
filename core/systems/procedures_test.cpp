// The systems container's procedures and its checklist and failure runners, driven through
// its messages and updates as the vehicle drives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/checklist.h"
#include "core/systems/failures.h"
#include "core/systems/systems.h"
#include "support/stringsb.h"

namespace {

// A switch the lists move.
std::string switchEntry(const char* unit) {
    // The unit name doubles as the `unId` that state() looks up. The switch starts at 0, so a
    // later 1 shows that an item reached it.
    return std::string("<subs>\ndpnd ") + unit + "\n<bgno>\n<unId>\n" + unit + "\n<hwId>\nSWITCH\n<st8t>\n0\n<endo>\n";
}
// An item: a setd of `dataTag` to `group` with an integer value.
std::string procedureItem(const char* group, const char* dataTag, int value, const char* more = "") {
    // `more` goes before the message, inside the item, so a `dlay` passed here belongs to the
    // item. For example, value 1 is written as `INT,1`.
    return std::string("<item>\n<bgno>\n") + more + "<emsg>\n<bgno>\n<grou>\n'" + group + "'\n<type>\nINT," +
           std::to_string(value) + "\n<dtag>\n'" + dataTag + "'\n<endo>\n<endo>\n";
}
// The same word serves as the list's name and its type; the tests and the container refer to a
// list by it.
std::string procedureList(const char* type, const std::string& items) {
    return std::string("<list>\n<bgno>\n<name>\n") + type + "\n<type>\n" + type + "\n" + items + "<endo>\n";
}

// Holds a container addressed as `elec` on a test vehicle with one engine. A test calls load()
// first, then sends messages with tell() or tellInt() and lets time pass with updates(). One
// update is half a second, so delays in the tests are counted in updates.
class ProceduresTest : public ::testing::Test {
protected:
    ProceduresTest() : systems(makeTag("elec")) {
        link.engines = &engines;
        link.step = 0.5;
        systems.setVehicle(&vehicle);
        vehicle.addReceiver(&systems);
    }
    // The container is declared last and so destroyed first; taking it off the vehicle here keeps
    // the vehicle from holding a receiver that is gone.
    ~ProceduresTest() override { vehicle.removeReceiver(&systems); }

    // Writes the three switches ahead of the lists that move them and connects everything once the
    // whole text is read. Without failure lists the `fals` section is left out entirely.
    void load(const std::string& checklists, const std::string& failures = "") {
        std::string text = "<bgno>\n" + switchEntry("aaaa") + switchEntry("bbbb") + switchEntry("cccc");
        text += "<chck>\n<bgno>\n" + checklists + "<endo>\n";
        if (!failures.empty()) text += "<fals>\n<bgno>\n" + failures + "<endo>\n";
        readText(systems, text + "<endo>\n", "sveh");
        systems.connectAll();
    }
    // Gives -1 for a unit that is not there, which no test expects, so a missing switch shows up
    // as a failed check.
    int state(const char* unit) {
        for (CSubsystem* s : systems.subsystems())
            if (s->unitId() == makeTag(unit)) return s->getState();
        return -1;
    }
    void tell(const char* dataTag, const char* text) {
        EventMessage m(&vehicle);
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
        m.setStringValue(new StringSB(text));
        // The message takes over the string allocated above and frees it.
        m.ownsData = 1;
        m.send(kMessageSetData, makeTag("elec"), 0);
        EXPECT_EQ(m.responder, static_cast<CEventHandler*>(&systems));
    }
    void tellInt(const char* dataTag, int value) {
        EventMessage m(&vehicle);
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
        m.setIntValue(value);
        m.send(kMessageSetData, makeTag("elec"), 0);
    }
    void updates(int n) {
        for (int i = 0; i < n; ++i) systems.update();
    }

    // Lets the `dpnd` entries in the text create CDependent objects. It is declared before the
    // container, so it is in place for as long as the container lives.
    ScopedSubsystemRegistry registry{{"dpnd", &newObjectAs<CSubsystem, CDependent>}};
    ScopedTestVehicleLink link;
    CTestEngineManager engines{1};
    CTestVehicle vehicle;
    CSystems systems;
};

TEST_F(ProceduresTest, AWaitingChecklistStartsWhenItsDelayRunsOut) {
    load(procedureList("Go", procedureItem("aaaa", "st8t", 1)));
    // 1.5 s is three updates of half a second: two leave the list waiting, the third starts it and
    // the fourth runs its item.
    tell("Wait", "Go,1.5");
    updates(2);
    EXPECT_EQ(state("aaaa"), 0);
    updates(1);  // the delay ran out: the list starts and runs its first item on the next update
    EXPECT_TRUE(systems.checklists()->isRunning());
    updates(1);
    EXPECT_EQ(state("aaaa"), 1);

    tell("Wait", "Go");  // without a delay: the next update
    EXPECT_EQ(systems.pendingChecklist(), "Go");
    updates(1);
    EXPECT_TRUE(systems.pendingChecklist().isEmpty());
}

TEST_F(ProceduresTest, AFailureSetRunsAtOnceOrAfterItsDelay) {
    // The 20 s delay would take 40 updates, so both switches moving in one update proves that an
    // instant set skips it.
    load(procedureList("Go", ""), procedureList("Break", procedureItem("aaaa", "st8t", 1, "<dlay>\n20\n") +
                                                             procedureItem("bbbb", "st8t", 1)));
    tell("Fail", "Break,1");  // instant: the whole set on the next update
    EXPECT_EQ(systems.failures()->instant, 1);
    updates(1);
    EXPECT_EQ(state("aaaa") + state("bbbb"), 2);

    // Puts both switches back to 0 so that the delayed run below can be seen to move them.
    for (const char* unit : {"aaaa", "bbbb"}) {
        EventMessage off = addressed(unit, "st8t");
        off.setIntValue(0);
        systems.receiveMessage(kMessageSetData, off.group, off);
    }
    // Here the number is a delay in seconds, where `Fail` takes it as the instant flag. The flag
    // set earlier stays at 1, so the 20 s item delay is skipped again once the set starts.
    tell("Fait", "Break,1");
    EXPECT_FLOAT_EQ(systems.pendingFailureDelay(), 1.0f);
    updates(2);  // runs out on the second update
    EXPECT_EQ(state("aaaa"), 0);
    updates(1);
    EXPECT_EQ(state("aaaa"), 1);
    EXPECT_EQ(systems.failures()->instant, 1) << "a delayed set keeps the runner's flag";
    updates(3);
    EXPECT_EQ(state("bbbb"), 1);
}

TEST_F(ProceduresTest, TheFailureNumberIsTruncatedAndSaturates) {
    load(procedureList("Go", ""), procedureList("Break", ""));
    const struct {
        const char* text;
        std::int32_t instant;
    } cases[] = {{"Break,0.5", 0}, {"Break,-0.9", 0}, {"Break,1e300", 1}, {"Break,-1e300", 1}, {"Break,2", 1}};
    // The number is cut towards zero before it is tested, so 0.5 and -0.9 give 0. Values far
    // beyond the integer range must still come out nonzero and give 1.
    for (const auto& c : cases) {
        tell("Fail", c.text);
        EXPECT_EQ(systems.failures()->instant, c.instant) << c.text;
    }
}

TEST_F(ProceduresTest, EngineStartWatchesTheEnginesAndRunsThePostStartList) {
    // The second item is addressed to the container itself: the start list tells it through `mEng`
    // which engine to watch, and -1 leads to the general PostEngineStart list once the engine
    // runs.
    load(procedureList("EngineStart", procedureItem("aaaa", "st8t", 1) + procedureItem("elec", "mEng", -1)) +
         procedureList("PostEngineStart", procedureItem("bbbb", "st8t", 1)) +
         procedureList("EngineStop", procedureItem("cccc", "st8t", 1)));
    tellInt("bEng", 1);
    EXPECT_EQ(systems.procedureState(), 2);
    updates(4);
    EXPECT_EQ(state("aaaa"), 1);
    EXPECT_EQ(systems.watchedEngine(), -1);
    EXPECT_EQ(systems.procedureState(), 2) << "the start waits for the engine";
    tellInt("bEng", 1);  // ignored while starting
    // The test engine does not start by itself, so the state is set by hand; this is what ends the
    // wait.
    engines.engines[0].state = CEngineLink::kRunning;
    updates(4);
    EXPECT_EQ(systems.procedureState(), 0);
    EXPECT_EQ(systems.watchedEngine(), 0);
    EXPECT_EQ(state("bbbb"), 1);
    EXPECT_EQ(state("cccc"), 0);
}

TEST_F(ProceduresTest, AStartListThatWatchesNoEngineIsFollowedByTheStopList) {
    // No item sends `mEng`, so nothing holds the procedure open when the list ends, and the
    // engine's state at that point decides what follows.
    load(procedureList("EngineStart", procedureItem("aaaa", "st8t", 1)) +
         procedureList("EngineStop", procedureItem("cccc", "st8t", 1)));
    tellInt("bEng", 1);
    updates(6);
    EXPECT_EQ(state("cccc"), 1);
    EXPECT_EQ(systems.procedureState(), 0) << "the engine never ran: stopped";
}

TEST_F(ProceduresTest, AWatchedEngineThatNeitherRunsNorTurnsFailsTheStart) {
    load(procedureList("EngineStart", procedureItem("elec", "mEng", 0) + procedureItem("aaaa", "st8t", 1)) +
         procedureList("EngineStop", procedureItem("cccc", "st8t", 1)) +
         procedureList("PostEngine1Start", procedureItem("bbbb", "st8t", 1)));
    tellInt("bEng", 1);
    // Set before the first update because a watched engine that neither runs nor cranks ends the
    // start at once.
    engines.engines[0].starter = 1;
    updates(2);
    EXPECT_EQ(systems.watchedEngine(), 1) << "0 watches engine 1";
    EXPECT_EQ(systems.procedureState(), 2);
    engines.engines[0].starter = 0;  // cranking stopped, not running
    // The stop list runs in place of PostEngine1Start, the list for a successful start of engine
    // 1.
    updates(4);
    EXPECT_EQ(state("cccc"), 1);
    EXPECT_EQ(state("bbbb"), 0);
}

TEST_F(ProceduresTest, ASubstituteStartRunsItsListAtOnceAndStartsTheEngines) {
    // The 30 s delay would take 60 updates; one update must run both items, start the engines and
    // leave the runner idle.
    load(procedureList("SubstituteEngineStart", procedureItem("aaaa", "st8t", 1, "<dlay>\n30\n") +
                                                    procedureItem("bbbb", "st8t", 1)));
    systems.setSubstituteStart(1);
    updates(1);
    EXPECT_EQ(state("aaaa") + state("bbbb"), 2);
    EXPECT_TRUE(engines.allEnginesRunning());
    EXPECT_FALSE(systems.checklists()->isRunning());
}

TEST_F(ProceduresTest, TheChecklistFileIsListedAndOutlivesReleasedSubsystems) {
    readText(systems, "<bgno>\n<file>\nhawk.amp\n<chck>\n<bgno>\n<file>\nhawk.ckl\n<endo>\n<fals>\n<bgno>\n<file>\nhawk.fal\n<endo>\n<endo>\n", "sveh");
    StringList files;
    systems.listFiles(files);
    ASSERT_EQ(files.count(), 2u) << "the failure file is not listed";
    EXPECT_EQ(*files.at(1), "world\\hawk.amp");
    EXPECT_EQ(*files.at(2), "world\\hawk.ckl");
    // Releasing the subsystems drops the failure runner but keeps the checklist runner.
    systems.releaseSubsystems();
    EXPECT_NE(systems.checklists(), nullptr);
    EXPECT_EQ(systems.failures(), nullptr);
}

TEST_F(ProceduresTest, ConfigurationsRunAtOnce) {
    load(procedureList("ConfigureLanding", procedureItem("aaaa", "st8t", 1, "<dlay>\n30\n") +
                                               procedureItem("bbbb", "st8t", 1)));
    // 7 matches no configuration and starts nothing, while 2 picks ConfigureLanding and runs it
    // without waiting for the 30 s delay.
    systems.configure(7);
    EXPECT_FALSE(systems.checklists()->isRunning());
    systems.configure(2);
    updates(1);
    EXPECT_EQ(state("aaaa") + state("bbbb"), 2);
}

TEST_F(ProceduresTest, ACopiedContainerRunsItsOwnLists) {
    load(procedureList("Go", procedureItem("aaaa", "st8t", 1)));
    std::unique_ptr<CSystems> copy(systems.clone());
    ASSERT_NE(copy->checklists(), nullptr);
    // Items are sent to the runner's receiver, so a copied runner must point at the copy;
    // otherwise its lists would move the original's switches.
    EXPECT_EQ(copy->checklists()->receiver(), static_cast<CEventHandler*>(copy.get()));
    EXPECT_EQ(copy->checklists()->sets().size(), 1u);
    EXPECT_EQ(systems.checklists()->receiver(), static_cast<CEventHandler*>(&systems));
}

TEST_F(ProceduresTest, SavedSituationsKeepOnlyTheChecklistFile) {
    load(procedureList("Go", procedureItem("aaaa", "st8t", 1)));
    CMemoryStream out(1u << 16, "levl", 1, CStream::kTextMode);
    systems.writeTo(out, nullptr, nullptr);
    const std::string saved(out.getData(), out.tell());
    EXPECT_EQ(saved.find("chck"), std::string::npos);
    // A runner in a saved situation reads into the one there is.
    CCheckSetManager* before = systems.checklists();
    // The new list is added to the existing runner, which goes from one set to two, and pointers
    // to that runner stay valid.
    readText(systems, "<bgno>\n<chck>\n<bgno>\n" + procedureList("More", "") + "<endo>\n<endo>\n", "levl");
    EXPECT_EQ(systems.checklists(), before);
    EXPECT_EQ(before->sets().size(), 2u);
}

}  // namespace
