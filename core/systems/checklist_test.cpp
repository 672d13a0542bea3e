/*
 * Loads small checklist texts into a runner, steps it by hand and compares the messages it sends,
 * their order and timing, and the step results. The text helpers build items and lists, load() has
 * a runner read them, and a run begins by type or by name. Messages land in a CheckRecorder, while
 * sounds, log entries and alerts are caught by doubles installed for one test or one case. Failure
 * runners, which share the text format, are checked where their behaviour differs from that of
 * checklists.
 */
#include "core/systems/checklist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/object/alerthook.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/failures.h"
#include "support/tag.h"
#include "core/object/testing/object_world.h"

namespace {

// The vehicle as the runner sees it: every message it is sent is answered and noted, as
// "GROUP=value" for item messages and "aCam:DATATAG=value" for the cockpit's.
class CheckRecorder : public CEventHandler {
public:
    // Both delivery routes end in the same record, so the tests need not know which one the runner
    // uses.
    int forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        return receiveMessage(id, group, message);
    }
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // A silent vehicle neither notes the message nor names a responder, so the runner sees an
        // address that nobody answers.
        if (silent) return 0;
        // Four tag characters and the terminator.
        char group[5];
        tagToString(message.group, group);
        std::string note = group;
        // A cockpit message is told apart by its id, not its group, and noted by its data tag. A
        // data tag of zero leaves the text after the colon empty, as in "aCam:=1".
        if (id == makeTag("aCam")) {
            char dataTag[5];
            tagToString(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), dataTag);
            note = std::string("aCam:") + dataTag;
        }
        sent.push_back(note + "=" + std::to_string(message.intValue()));
        // Naming a responder is what marks the message as answered;
        // UnansweredItemsAreReportedWhenAsked relies on its absence.
        message.setResponder(this);
        return 1;
    }
    // The item messages alone, in the order they came.
    std::vector<std::string> items() const {
        std::vector<std::string> out;
        // rfind with position 0 tests only the start of the note, so it works as a "starts with".
        for (const std::string& s : sent)
            if (s.rfind("aCam", 0) != 0) out.push_back(s);
        return out;
    }
    std::vector<std::string> sent;
    bool silent = false;
};

// A callout engine: every sound lasts `length` seconds.
class CalloutEngine : public CScopedFlightSoundEngine {
public:
    std::uint32_t playSound(const char* name) override {
        played.push_back(name);
        // An arbitrary fixed handle; the later calls for flags and duration ignore which sound
        // they are given.
        return 7;
    }
    void addSoundFlags(std::uint32_t, unsigned bits) override { flags = bits; }
    double getSoundDuration(std::uint32_t) override { return length; }
    std::vector<std::string> played;
    unsigned flags = 0;
    double length = 0.0;
};

// An item that sets the unit's state to the value.
std::string checkItem(const char* unit, int value, const std::string& more = "") {
    // The unit serves as both item name and message group, so it must be four characters long. The
    // extra tags go in before <emsg>, which makes them belong to the item and not to its message.
    return "<item>\n<bgno>\n<name>\n" + std::string(unit) + "\n" + more + "<emsg>\n<bgno>\n<grou>\n'" + unit +
           "'\n<type>\nINT," + std::to_string(value) + "\n<dtag>\n'st8t'\n<endo>\n<endo>\n";
}
// The text is looked up by type when a list runs but by name when it is listed, which several
// tests below depend on.
std::string linkItem(const char* type) { return "<item>\n<bgno>\n<link>\n" + std::string(type) + "\n<endo>\n"; }
std::string pauseItem() { return "<item>\n<bgno>\n<cont>\n<endo>\n"; }
std::string checkList(const char* type, const std::string& items, const std::string& more = "") {
    // The list's name is its type plus " list", so a lookup by the wrong one of the two finds
    // nothing. Extra tags come before the items, where a <dlay> sets the list's default and not an
    // item's own delay.
    return "<list>\n<bgno>\n<name>\n" + std::string(type) + " list\n<type>\n" + type + "\n" + more + items + "<endo>\n";
}

class ChecklistTest : public ::testing::Test {
protected:
    void load(CCheckSetManager& runner, const std::string& lists) { readText(runner, "<bgno>\n" + lists + "<endo>\n"); }
    // Normal steps of dt until the runner stops (at most n); the frame (1-based) of each item.
    std::vector<int> framesOfItems(int n, float dt) {
        // Compares the item count before and after each step, so two items sent in one step would
        // give the same frame number twice. lastFrame changes only if the runner stops within n
        // steps; otherwise it keeps its earlier value.
        std::vector<int> frames;
        for (int frame = 1; frame <= n && runner.isRunning(); ++frame) {
            const std::size_t before = recorder.items().size();
            runner.stepNormal(dt);
            for (std::size_t i = before; i < recorder.items().size(); ++i) frames.push_back(frame);
            if (!runner.isRunning()) lastFrame = frame;
        }
        return frames;
    }

    // Declared before the runner, which is given its address: members are built in this order and
    // destroyed in reverse, so the recorder outlives the runner.
    CheckRecorder recorder;
    CCheckSetManager runner{&recorder};
    int lastFrame = 0;
};

TEST_F(ChecklistTest, PostDelaysSpaceTheItems) {
    // Default delay 2: item a waits it, b's -1 lets c follow on the next frame, c's own 3 s
    // delay runs out before the list counts as finished.
    load(runner, checkList("Go", checkItem("aaaa", 1) + checkItem("bbbb", 1, "<dlay>\n-1\n") +
                                     checkItem("cccc", 1, "<dlay>\n3\n"),
                           "<dlay>\n2\n"));
    runner.runByType("Go");
    // With steps of 1 s, a goes out in frame 1, b two seconds later in frame 3 and c in frame 4;
    // c's 3 s then end the run in frame 7.
    EXPECT_EQ(framesOfItems(20, 1.0f), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(lastFrame, 7);
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"aaaa=1", "bbbb=1", "cccc=1"}));
    EXPECT_EQ(recorder.sent.back(), "aCam:=1") << "the end-of-run cockpit message";
}

// The waiting types form a stack: C was asked for last and runs before B, while A, already
// running, is not interrupted.
TEST_F(ChecklistTest, TypesQueuedWhileAListRunsRunLastFirst) {
    load(runner, checkList("A", checkItem("aaaa", 1)) + checkList("B", checkItem("bbbb", 1)) +
                     checkList("C", checkItem("cccc", 1)));
    runner.runByType("A");
    runner.runByType("B");
    runner.runByType("C");
    std::vector<int> answers;
    for (int i = 0; i < 10 && runner.isRunning(); ++i) answers.push_back(runner.stepNormal(0.5f));
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"aaaa=1", "cccc=1", "bbbb=1"}));
    // A step answers 0 while a list goes on, -1 when it ends and a waiting one takes over, and 1
    // when nothing is left. Three lists therefore give two -1s and a single 1.
    EXPECT_EQ(answers, (std::vector<int>{0, -1, 0, -1, 0, 1}));
}

// A type in the wrong case starts nothing and leaves current() null; a name in the wrong case
// lists nothing.
TEST_F(ChecklistTest, TypesAndNamesCompareExactly) {
    load(runner, checkList("EngineStart", checkItem("aaaa", 1)));
    runner.runByType("enginestart");
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(runner.current(), nullptr);
    StringList names;
    runner.listItemsOf("enginestart list", names);
    EXPECT_EQ(names.count(), 0u);
    runner.listItemsOf("EngineStart list", names);
    EXPECT_EQ(names.count(), 1u);
}

// Two lists are named "B list", and the lookup must settle on the earlier one, sets()[1]. Unlike
// runByType, start() during a run does not queue: "A list" is dropped and has to be started again
// once B has ended.
TEST_F(ChecklistTest, StartingByNameLeavesARunningListAndFindsTheFirstOfTheName) {
    load(runner, checkList("A", checkItem("aaaa", 1)) + checkList("B", checkItem("bbbb", 1)) +
                     checkList("B", checkItem("cccc", 1)));
    runner.start(StringSB("No list"));
    EXPECT_EQ(runner.current(), nullptr);
    runner.start(StringSB("B list"));
    ASSERT_TRUE(runner.isRunning());
    EXPECT_EQ(runner.current(), runner.sets()[1]);
    runner.start(StringSB("A list"));  // B goes on
    EXPECT_EQ(runner.current(), runner.sets()[1]);
    for (int i = 0; i < 5 && runner.isRunning(); ++i) runner.stepNormal(1.0f);
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"bbbb=1"}));
    runner.start(StringSB("A list"));
    EXPECT_EQ(runner.current(), runner.sets()[0]);
    EXPECT_TRUE(runner.isRunning());
}

// An instant run ignores the 30 s delay but not the pause: the first call answers 0 with b still
// unsent, and the second carries on behind the pause and answers 1.
TEST_F(ChecklistTest, AnInstantRunStopsAtAPauseItem) {
    load(runner, checkList("Go", checkItem("aaaa", 1, "<dlay>\n30\n") + pauseItem() + checkItem("bbbb", 1)));
    runner.runByType("Go");
    EXPECT_EQ(runner.stepInstant(0.0f), 0);
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"aaaa=1"}));
    EXPECT_EQ(runner.stepInstant(0.0f), 1);
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"aaaa=1", "bbbb=1"}));
    EXPECT_FALSE(runner.isRunning());
    // An instant run sends no cockpit messages at all, not even the one that closes a normal run.
    for (const std::string& s : recorder.sent) EXPECT_EQ(s.rfind("aCam", 0), std::string::npos) << s;
}

// The item behind both links must still arrive, which shows that the runner returns to the calling
// list after "Sub" and steps over "None", a type that no list has.
TEST_F(ChecklistTest, SubListsRunInPlaceAndAMissingOneIsSkipped) {
    load(runner, checkList("Main", checkItem("aaaa", 1) + linkItem("Sub") + linkItem("None") + checkItem("cccc", 1)) +
                     checkList("Sub", checkItem("bbbb", 1)));
    runner.runByType("Main");
    for (int i = 0; i < 20 && runner.isRunning(); ++i) runner.stepNormal(1.0f);
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"aaaa=1", "bbbb=1", "cccc=1"}));
    StringList names;
    runner.listItemsOf("Main list", names);
    // The listing follows links by name, not type: "Sub" names no list.
    ASSERT_EQ(names.count(), 2u);
    EXPECT_EQ(*names.at(1), "aaaa");
    EXPECT_EQ(*names.at(2), "cccc");
}

// The link comes before the item in both lists, so the runner goes down to the depth limit before
// it sends anything. Without that limit neither the run nor the listing would end.
TEST_F(ChecklistTest, LinkCyclesEndInTheRunnerAndTheListing) {
    // A calls B and B calls A, by type and by name alike.
    const auto cyclic = [](const char* self, const char* other, const char* unit) {
        return "<list>\n<bgno>\n<name>\n" + std::string(self) + "\n<type>\n" + self + "\n" + linkItem(other) +
               checkItem(unit, 1) + "<endo>\n";
    };
    load(runner, cyclic("A", "B", "aaaa") + cyclic("B", "A", "bbbb"));
    runner.runByType("A");
    runner.stepInstant(0.0f);
    // Ending in one call is possible because these lists hold no pause item.
    EXPECT_FALSE(runner.isRunning()) << "one instant call ends the run";
    EXPECT_FALSE(recorder.items().empty());

    runner.clearQueue();
    runner.runByType("A");
    std::size_t deepest = 0;
    int steps = 0;
    // The cap of 200 steps turns an endless cycle into a failed check instead of a test that
    // hangs.
    for (; steps < 200 && runner.isRunning(); ++steps) {
        runner.stepNormal(1.0f);
        deepest = std::max(deepest, runner.callStack().size());
    }
    EXPECT_LT(steps, 200);
    EXPECT_EQ(deepest, static_cast<std::size_t>(kMaxSubListDepth));

    StringList names;
    runner.listItemsOf("A", names);
    // The starting list is level 0 and the links lead through kMaxSubListDepth further levels,
    // each adding its single item.
    EXPECT_EQ(names.count(), static_cast<std::uint32_t>(kMaxSubListDepth + 1)) << "one item per level";
}

// A depth limit alone would still allow 4^8 = 65536 paths, so the listing also needs a limit on
// the links followed in total.
TEST_F(ChecklistTest, AListingOfListsOfManyLinksStaysBounded) {
    // Each of A and B calls the other four times: 4^8 paths to the depth limit.
    const auto fanned = [](const char* self, const char* other, const char* unit) {
        std::string links;
        for (int i = 0; i < 4; ++i) links += linkItem(other);
        return "<list>\n<bgno>\n<name>\n" + std::string(self) + "\n<type>\n" + self + "\n" + checkItem(unit, 1) + links +
               "<endo>\n";
    };
    load(runner, fanned("A", "B", "aaaa") + fanned("B", "A", "bbbb"));
    StringList names;
    runner.listItemsOf("A", names);
    // Its own item, then one per link followed, depth first.
    ASSERT_EQ(names.count(), static_cast<std::uint32_t>(kMaxListedLinks + 1));
    // Here the item stands before the links, so the first names come from one straight descent:
    // A's item at odd positions and B's at even ones, counted from 1.
    for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(kMaxSubListDepth) + 1; ++i)
        EXPECT_EQ(*names.at(i), i % 2 ? "aaaa" : "bbbb") << i;
}

// The item message goes out in every case; only its side effects vary. <nLog> on the item stops
// the log entry and the panel view but leaves the callout, while <nLog> on the list or an instant
// run stops all three.
TEST_F(ChecklistTest, LoggingViewsAndCalloutsFollowTheFlags) {
    struct Case {
        const char* itemFlags;
        const char* listFlags;
        bool instant;
        bool logged, shown, spoken;
    } cases[] = {
        {"", "", false, true, true, true},
        {"<nLog>\n", "", false, false, false, true},  // still sent, still spoken
        {"", "<nLog>\n", false, false, false, false},
        {"", "", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.itemFlags) + c.listFlags + (c.instant ? "instant" : ""));
        // Log, sound, vehicle and runner are new for each case, so the counts below cover one item
        // only.
        ScopedFlightEvents events;
        CalloutEngine sound;
        CheckRecorder vehicle;
        CCheckSetManager checks(&vehicle);
        load(checks, checkList("Go", checkItem("aaaa", 1, std::string(c.itemFlags) +
                                                              "<cpnl>\npanl\n<gage>\nalt1\n<wav_>\ncheck.wav\n"),
                               c.listFlags));
        checks.runByType("Go");
        if (c.instant)
            checks.stepInstant(0.1f);
        else
            checks.stepNormal(0.1f);
        EXPECT_EQ(vehicle.items(), (std::vector<std::string>{"aaaa=1"}));
        EXPECT_EQ(events.logBook.events.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(events.logBook.events[0].text, "aaaa");
            EXPECT_EQ(events.logBook.events[0].flags, 3);
        }
        // The view change must be the first message, so that the panel is on show before the item
        // acts on it.
        const bool shown = !vehicle.sent.empty() && vehicle.sent.front() == "aCam:panl=0";
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(sound.played.size(), c.spoken ? 1u : 0u);
    }
}

// The item asks for 1 s but its sound lasts 2.5 s. Counted from frame 1 the next item falls due at
// 3.5 s, so it goes out in frame 4; with 1 s it would have been frame 2.
TEST_F(ChecklistTest, ACalloutLongerThanThePostDelayLengthensItForGood) {
    CalloutEngine sound;
    sound.length = 2.5;
    load(runner, checkList("Go", checkItem("aaaa", 1, "<dlay>\n1\n<wav_>\nlong.wav\n") + checkItem("bbbb", 1)));
    runner.runByType("Go");
    EXPECT_EQ(framesOfItems(10, 1.0f), (std::vector<int>{1, 4}));  // 2.5 s, not 1
    EXPECT_EQ(sound.flags, 31u);
    EXPECT_FLOAT_EQ(runner.sets()[0]->items()[0]->postDelay, 2.5f);
    // A shorter sound does not bring the delay back down: the 2.5 s were stored in the item
    // itself, and the second run keeps the frames 1 and 4.
    sound.length = 0.5;
    runner.runByType("Go");
    EXPECT_EQ(framesOfItems(10, 1.0f), (std::vector<int>{1, 4})) << "the next run waits as long";
}

// Names that climb with ".." or begin with a drive are refused, both for an included file and for
// a sound. The rest of the text is still read, so one list remains.
TEST_F(ChecklistTest, CalloutAndFileNamesStayInsideTheProgramFolder) {
    CalloutEngine sound;
    load(runner, "<file>\n..\\outside.ckl\n" +
                     checkList("Go", checkItem("aaaa", 1, "<wav_>\n..\\..\\etc\\passwd\n") +
                                         checkItem("bbbb", 1, "<wav_>\nC:\\sound\\x.wav\n")));
    EXPECT_EQ(runner.sets().size(), 1u);
    runner.runByType("Go");
    runner.stepInstant(0.0f);
    // The second run uses normal steps because an instant run plays no callouts and would prove
    // nothing about the names.
    runner.runByType("Go");
    for (int i = 0; i < 5; ++i) runner.stepNormal(1.0f);
    EXPECT_TRUE(sound.played.empty());
}

// Each reading of the file adds one "Go" list and the loaded text has none of its own, so the
// number of lists equals the number of readings, kMaxIncludeDepth.
TEST_F(ChecklistTest, AFileThatNamesItselfIsReadAFewTimesAndStops) {
    std::filesystem::create_directories("world");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // load() reads it.
    std::ofstream("world/self.ckl") << "<bgno>\n<file>\nself.ckl\n" << checkList("Go", checkItem("aaaa", 1))
                                    << "<endo>\n";
    load(runner, "<file>\nself.ckl\n");
    EXPECT_EQ(runner.fileName(), "self.ckl");
    EXPECT_EQ(runner.sets().size(), static_cast<std::size_t>(kMaxIncludeDepth));
    StringList files;
    runner.listFiles(files);
    // The file is listed once, however often it was read, and with its folder in front.
    ASSERT_EQ(files.count(), 1u);
    EXPECT_EQ(*files.at(1), "world\\self.ckl");
}

TEST_F(ChecklistTest, UnansweredItemsAreReportedWhenAsked) {
    std::vector<std::string> alerts;
    // The alert function is a lambda without captures, so it can reach the local vector only
    // through a static pointer.
    static std::vector<std::string>* sink = nullptr;
    sink = &alerts;
    // The runners' own reports; the message layer adds its general one.
    const AlertFunction previous = useAlertFunction([](const char* text) {
        const std::string s = text;
        if (s.rfind("Checklist", 0) == 0 || s.rfind("Failure", 0) == 0) sink->push_back(s);
    });
    const int previousLogging = logEventMessageErrors;
    recorder.silent = true;
    CFailureSetManager failures(&recorder);
    load(runner, checkList("Go", checkItem("mstr", 1)));
    load(failures, checkList("Go", checkItem("pnup", 1)));
    // The pass with logging off must add nothing; the pass with logging on adds one report per
    // runner, each opening with the runner's own kind.
    for (int logging : {0, 1}) {
        logEventMessageErrors = logging;
        runner.runByType("Go");
        runner.stepInstant(0.0f);
        failures.runByType("Go");
        failures.stepInstant(0.0f);
    }
    // Logging flag and alert function are global, so they are put back before the test ends. The
    // pointer is cleared only after the lambda is out of use, since it would otherwise outlive the
    // vector.
    logEventMessageErrors = previousLogging;
    useAlertFunction(previous);
    sink = nullptr;
    EXPECT_EQ(alerts, (std::vector<std::string>{"Checklist Error: Unknown Address\n   Group: mstr",
                                                "Failure Error: Unknown Address\n   Group: pnup"}));
}

// The clone is taken halfway, with b sent, c still to come and A waiting. It must take over the
// current list, the place in it and the queue, so it sends c and then a.
TEST_F(ChecklistTest, ACloneRunsOnItsOwnReceiverFromTheSameList) {
    load(runner, checkList("A", checkItem("aaaa", 1)) + checkList("B", checkItem("bbbb", 1) + checkItem("cccc", 2)));
    runner.runByType("B");
    runner.stepNormal(1.0f);
    runner.runByType("A");
    std::unique_ptr<CCheckSetManager> copy(runner.clone());
    CheckRecorder other;
    copy->setReceiver(&other);
    ASSERT_NE(copy->current(), nullptr);
    EXPECT_EQ(copy->current()->type, "B");
    EXPECT_EQ(copy->queue().size(), 1u);
    for (int i = 0; i < 10 && copy->isRunning(); ++i) copy->stepNormal(1.0f);
    EXPECT_EQ(other.items(), (std::vector<std::string>{"cccc=2", "aaaa=1"}));
    // The original was not stepped after the cloning, so its vehicle knows only b: the copy's
    // messages went to the new receiver alone.
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"bbbb=1"}));
}

// The caller's tag decides what is written. For "levl" both runners write just their file name;
// for "sveh" a checklist writes nothing and a failure runner writes its lists in full.
TEST_F(ChecklistTest, WrittenFormsFollowTheCaller) {
    CFailureSetManager failures(&recorder);
    const std::string lists = checkList("Vac", checkItem("pnup", 1, "<dlay>\n-1\n<nLog>\n"), "<dlay>\n2\n");
    load(runner, "<file>\nnone.ckl\n" + lists);
    load(failures, "<file>\nnone.fal\n" + lists);
    EXPECT_EQ(bodyText(runner, "sveh"), "");
    EXPECT_EQ(bodyText(runner, "levl"), "<file> -- Checklist File Name --\nnone.ckl\n");
    EXPECT_EQ(bodyText(failures, "levl"), "<file> -- Failure File Name --\nnone.fal\n");
    const std::string written = bodyText(failures, "sveh");
    for (const char* expected : {"<list> -- Failure --", "<name> -- Failure Description --",
                                 "<type> -- Failure Type --", "<dlay> -- Default Delay --", "<item> -- Check Item --",
                                 "<nLog> -- Do Not Log Item --", "<emsg> -- Message Data --"})
        EXPECT_NE(written.find(expected), std::string::npos) << expected;
    EXPECT_EQ(written.find("Post Delay"), std::string::npos) << "a negative delay is not written";
    CFailureSetManager reread(&recorder);
    // bodyText gives the body without its enclosing tags, so they are added before it is read
    // again. Writing the reread lists must give the same text, which shows that nothing written is
    // lost in reading.
    readText(reread, "<bgno>\n" + written + "<endo>\n");
    EXPECT_EQ(bodyText(reread, "sveh"), written);
}

// Where a checklist stops at a pause, a failure runner goes through the 50 s delay, the pause and
// the linked list in a single step and answers 1.
TEST_F(ChecklistTest, FailureSetsRunToTheEndInOneInstantCall) {
    CFailureSetManager failures(&recorder);
    load(failures, checkList("Break", checkItem("aaaa", 1, "<dlay>\n50\n") + pauseItem() + linkItem("More")) +
                       checkList("More", checkItem("bbbb", 0)));
    failures.setInstant(5);
    // The setting is kept as a plain 0 or 1, so 5 becomes 1.
    EXPECT_EQ(failures.instant, 1);
    failures.runByType("Break");
    EXPECT_EQ(failures.step(0.0f), 1);
    EXPECT_EQ(recorder.items(), (std::vector<std::string>{"aaaa=1", "bbbb=0"}));
    failures.runByType("Break");
    // The run has been started but not stepped, so it is reset() that ends it.
    failures.reset();
    EXPECT_FALSE(failures.isRunning());
}

}  // namespace
