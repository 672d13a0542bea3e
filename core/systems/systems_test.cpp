/*
 * Exercises the systems container through text: each test writes a small description, loads and
 * connects it, then sends messages or runs updates and looks at the nodes that result. Stream
 * kinds decide what a read does, "sveh" building subsystems and "levl" restoring values into those
 * already there. The fixture holds one container attached to a test vehicle, and the helpers
 * compose entries, wires and proxy messages in the description format. Later tests also cover
 * included files, the log and announcement files, and a vehicle building and replacing its own
 * container.
 */
#include "core/systems/systems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "platform/testing/temp_folder.h"
#include "core/object/testing/object_world.h"

namespace {

// The alert hook is a plain function and can't carry an object, so it finds its list through this
// pointer. It is null whenever no ScopedAlerts exists, and alerts are then dropped.
std::vector<std::string>* gAlerts = nullptr;
void recordAlert(const char* text) {
    if (gAlerts) gAlerts->push_back(text);
}

// Collects alert texts for as long as it lives and then puts the earlier alert function back. Use
// one at a time: the destructor sets the shared pointer to null, so an outer instance would
// collect nothing after an inner one ended.
class ScopedAlerts {
public:
    // Members are initialised in declaration order, so texts is ready before the hook is
    // installed. previous_ keeps the function that was replaced.
    ScopedAlerts() : previous_(useAlertFunction(&recordAlert)) { gAlerts = &texts; }
    ~ScopedAlerts() {
        gAlerts = nullptr;
        useAlertFunction(previous_);
    }
    std::vector<std::string> texts;

private:
    AlertFunction previous_;
};

// One subsystem entry of a vehicle description.
std::string systemsEntry(const char* classTag, const char* uniqueId, const std::string& body) {
    // The body must end its own last line. With "dpnd", "m" and a body giving unit mstr, the
    // result is the subs line, "dpnd m", a bgno line, the body and an endo line.
    return std::string("<subs>\n") + classTag + " " + uniqueId + "\n<bgno>\n" + body + "<endo>\n";
}

// Gives each test a fresh container on its own vehicle, with only the classes listed in the
// registry available. The member order matters: the registry and link are built first and outlive
// the container, whose subsystems come from them.
class SystemsTest : public ::testing::Test {
protected:
    SystemsTest() : systems(makeTag("elec")) {
        systems.setVehicle(&vehicle);
        vehicle.addReceiver(&systems);
    }
    // The container is declared after the vehicle and destroyed before it, so it is taken off the
    // receiver list while both still exist.
    ~SystemsTest() override { vehicle.removeReceiver(&systems); }

    // Reads and connects in one go, as most tests want. It doesn't empty the container first, so a
    // test that loads twice calls releaseSubsystems in between.
    void load(const std::string& entries) {
        readText(systems, "<bgno>\n" + entries + "<endo>\n", "sveh");
        systems.connectAll();
    }
    // The first subsystem with the unit id wins. The result is null both when there is none and
    // when it isn't a CDependent, and many callers use it unchecked, so a wrong id in a
    // description shows up as a crash.
    CDependent* node(const char* unitId) {
        for (CSubsystem* s : systems.subsystems())
            if (s->unitId() == makeTag(unitId)) return dynamic_cast<CDependent*>(s);
        return nullptr;
    }
    // A setd of the state through the container, as a panel switch sends it.
    void setState(const char* unitId, int state) {
        // The message goes through the container, not straight to the node, so the routing by unit
        // id is tested as well.
        EventMessage m = addressed(unitId, "st8t");
        m.setIntValue(state);
        systems.receiveMessage(kMessageSetData, m.group, m);
    }

    ScopedSubsystemRegistry registry{{"dpnd", &newObjectAs<CSubsystem, CDependent>},
                                     {"batt", &newObjectAs<CSubsystem, CBattery>},
                                     {"flsh", &newObjectAs<CSubsystem, CFlasher>},
                                     {"annr", &newObjectAs<CSubsystem, CAnnunciator>},
                                     {"etrm", &newObjectAs<CSubsystem, CElevatorTrimControl>}};
    ScopedTestVehicleLink link;
    CTestVehicle vehicle;
    CSystems systems;
};

// Neither of these two entries gives a state, and the defaults differ: the tests below see a
// SWITCH start at 0 and a BUS at 1.
const std::string kMaster = systemsEntry("dpnd", "m", "<unId>\nmstr\n<hwId>\nSWITCH\n");
const std::string kSystemsBus = systemsEntry("dpnd", "b", "<unId>\nbus1\n<hwId>\nBUS\n");

TEST_F(SystemsTest, GatesCombineTheWiredNodes) {
    struct Case {
        const char* light;  // the light's wiring and gate
        int master, bus;
        int active;
    };
    // Without a gate tag the wires combine as OR. A tilde inverts a wire and a colon excludes it,
    // yet an excluded wire still counts towards the number an AND needs: with both nodes on,
    // ":mstr" and bus1 give one live wire out of two, so the light stays off.
    const Case cases[] = {
        {"<swch>\nmstr\n<eBus>\nbus1\n", 0, 1, 1},
        {"<swch>\nmstr\n<eBus>\nbus1\n", 0, 0, 0},
        {"<swch>\nmstr\n<eBus>\nbus1\n<_AND>\n", 1, 1, 1},
        {"<swch>\nmstr\n<eBus>\nbus1\n<_AND>\n", 0, 1, 0},
        {"<swch>\n~mstr\n", 0, 1, 1},
        {"<swch>\n~mstr\n", 1, 1, 0},
        {"<swch>\n:mstr\n<eBus>\nbus1\n<_AND>\n", 1, 1, 0},  // AND counts the excluded wire
        {"<swch>\n:mstr\n<eBus>\nbus1\n", 0, 1, 1},
        {"<swch>\nmstr\n<eBus>\nnone\n", 0, 0, 1},  // an unanswered wire: the light follows its state
    };
    for (const Case& c : cases) {
        // Each row describes the same unit ids again, so the previous row's nodes have to go first
        // or the lookups would find them.
        systems.releaseSubsystems();
        load(kMaster + kSystemsBus + systemsEntry("dpnd", "l", std::string("<unId>\nlite\n<hwId>\nLIGHT\n") + c.light));
        // The states are set after connecting, so the light has to follow changes arriving over
        // its wires, not just the values it was loaded with.
        setState("mstr", c.master);
        setState("bus1", c.bus);
        EXPECT_EQ(node("lite")->isActive(), c.active) << c.light << " master " << c.master << " bus " << c.bus;
    }
}

// A set of a node's state, as a proxy message of a description.
std::string stateProxy(const char* tag, const char* unitId, int state) {
    // The tag chooses the moment: pxy1 is sent when the node comes on and pxy0 when it goes off.
    // The message sets the state of unitId to the given number.
    return std::string("<") + tag + ">\n<bgno>\n<conn>\n'" + unitId + "'\n<type>\nINT," + std::to_string(state) +
           "\n<dtag>\n'st8t'\n<endo>\n";
}

// Each change here triggers the opposite change, so propagation without a limit would never
// return. The test asks for an end in which state and activity agree, not for a particular value.
TEST_F(SystemsTest, WiringThatFeedsBackOnItselfSettles) {
    // A node whose rise turns it off and whose fall turns it on again.
    load(systemsEntry("dpnd", "m", "<unId>\nmstr\n<st8t>\n0\n" + stateProxy("pxy1", "mstr", 0) +
                                       stateProxy("pxy0", "mstr", 1)));
    // Once the proxies know where their node is, nothing slows the loop down.
    for (int state : {1, 0, 1, 0}) {
        setState("mstr", state);
        // Compared with the node's own state and not with the one just sent, since the loop may
        // come to rest on either.
        EXPECT_EQ(node("mstr")->isActive(), node("mstr")->getState());
    }

    // The same through two nodes, with a light wired to one of them and to the other's opposite.
    systems.releaseSubsystems();
    // Setting noda on turns nodb on, which turns noda off, which turns nodb off, which turns noda
    // on again. The light has an AND of noda and the inverse of nodb, so it shows whether a third
    // node is left in step when the loop stops.
    load(systemsEntry("dpnd", "a", "<unId>\nnoda\n<st8t>\n0\n" + stateProxy("pxy1", "nodb", 1) +
                                       stateProxy("pxy0", "nodb", 0)) +
         systemsEntry("dpnd", "b", "<unId>\nnodb\n<st8t>\n0\n" + stateProxy("pxy1", "noda", 0) +
                                       stateProxy("pxy0", "noda", 1)) +
         systemsEntry("dpnd", "l", "<unId>\nlite\n<swch>\nnoda\n<eBus>\n~nodb\n<_AND>\n"));
    for (int state : {1, 0, 1, 0}) {
        setState("noda", state);
        for (const char* unitId : {"noda", "nodb"})
            EXPECT_EQ(node(unitId)->isActive(), node(unitId)->getState()) << unitId;
        EXPECT_EQ(node("lite")->isActive(), node("noda")->isActive() && !node("nodb")->isActive());
    }
}

// A colon takes a wire out of the gate but not out of the node graph: the light must still be
// listed under the master it ignores.
TEST_F(SystemsTest, AnExcludedWireStillLinksTheNodes) {
    load(kMaster + kSystemsBus + systemsEntry("dpnd", "l", "<unId>\nlite\n<swch>\n:mstr\n<eBus>\nbus1\n"));
    const auto& below = node("mstr")->dependents();
    // Stops the test here if the list is empty, as the next line reads its first element.
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(below[0], node("lite"));
}

TEST_F(SystemsTest, SwitchStatePublishesAnnouncesAndRunsDown) {
    load(systemsEntry("dpnd", "m", "<unId>\nmstr\n<hwId>\nSWITCH\n<st8t>\n1\n<annS>\n") +
         systemsEntry("dpnd", "l", "<unId>\nlite\n<swch>\nmstr\n"));
    CDependent* master = node("mstr");
    ASSERT_EQ(master->getState(), 1);
    ASSERT_EQ(node("lite")->isActive(), 1);
    setState("mstr", 0);
    // One set has three effects, checked in turn: the node's message becomes a "chan" carrying the
    // new state, its state announcer takes the same value, and the light wired to it goes out.
    EXPECT_EQ(master->messageInfo()->id, makeTag("chan"));
    EXPECT_EQ(master->messageInfo()->intValue(), 0);
    EXPECT_EQ(master->stateAnnouncer()->getValue(), 0);
    EXPECT_EQ(node("lite")->isActive(), 0);
}

// The node nodC hangs on both nodA and nodB. Counted once, the loads are 1 + 2 + 3 + 4 + 5 = 15;
// counted per path they would be 20. The node offn is off, so its 100 is left out and it gets no
// voltage.
TEST_F(SystemsTest, LoadReachedTwiceCountsOnceAndVoltageArrivesInWholeVolts) {
    load(systemsEntry("dpnd", "r", "<unId>\nroot\n<volt>\n27.8\n<load>\n1\n") +
         systemsEntry("dpnd", "b", "<unId>\nbus1\n<eBus>\nroot\n<load>\n2\n") +
         systemsEntry("dpnd", "a", "<unId>\nnodA\n<eBus>\nbus1\n<load>\n3\n") +
         systemsEntry("dpnd", "c", "<unId>\nnodB\n<eBus>\nbus1\n<load>\n4\n") +
         systemsEntry("dpnd", "d", "<unId>\nnodC\n<eBus>\nnodA\n<eBus>\nnodB\n<load>\n5\n") +
         systemsEntry("dpnd", "e", "<unId>\noffn\n<eBus>\nbus1\n<st8t>\n0\n<load>\n100\n"));
    systems.update();
    EXPECT_EQ(node("root")->getDependentLoad(), 15.0f);
    // The root's 27.8 arrives as 27, not 28: the fraction is cut off, not rounded, and the root
    // itself reports the cut value too.
    for (const char* id : {"root", "bus1", "nodA", "nodB", "nodC"}) EXPECT_EQ(node(id)->getVoltage(), 27.0f) << id;
    EXPECT_EQ(node("offn")->getVoltage(), 0.0f);
}

TEST_F(SystemsTest, BatteryIndexIsTheLastBattery) {
    load(kSystemsBus);
    // With no battery at all the answer is still 1, so a 1 doesn't prove that there is one.
    EXPECT_EQ(systems.batteryIndex(), 1);
    systems.releaseSubsystems();
    load(systemsEntry("batt", "1", "") + kSystemsBus + systemsEntry("batt", "2", "<unId>\nbat2\n") + kMaster);
    // Positions count from one: the batteries are first and third of the four entries, and the
    // later one is reported.
    EXPECT_EQ(systems.batteryIndex(), 3);
}

// Entries are matched by unique id, not by position. When two subsystems of one class share an id
// the first takes the value, so frst changes and scnd keeps its 0. The entry "gone" matches
// nothing: it is skipped with its nested block, and the entries after it are still read.
TEST_F(SystemsTest, SavedSituationMatchesEntriesByUniqueId) {
    load(systemsEntry("dpnd", "same", "<unId>\nfrst\n<hwId>\nSWITCH\n") +
         systemsEntry("dpnd", "same", "<unId>\nscnd\n<hwId>\nSWITCH\n") + systemsEntry("batt", "bat", ""));
    // Created after the load, so only alerts raised by reading the situation are counted.
    ScopedAlerts alerts;
    readText(systems,
             "<bgno>\n" + systemsEntry("dpnd", "gone", "<st8t>\n1\n<bgno>\n<endo>\n") +
                 systemsEntry("dpnd", "same", "<st8t>\n1\n") + systemsEntry("batt", "bat", "<chrg>\n0.5\n") +
                 "<endo>\n",
             "levl");
    EXPECT_EQ(node("frst")->getState(), 1);
    EXPECT_EQ(node("scnd")->getState(), 0);
    // The battery's entry gives no unit id, and it is found under its class tag.
    EXPECT_FLOAT_EQ(dynamic_cast<CBattery*>(node("batt"))->getCharge(), 0.5f);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "Unable to find Subsystem (dpnd)\nSaved Game may be invalid.");
}

// The lookup stops at the first subsystem with the id, here the battery, and then finds the class
// different. It doesn't go on to the second holder, although that one would fit, so scnd stays at
// 0. The alert names the class that was found, not the one in the file.
TEST_F(SystemsTest, ADuplicateIdOfAnotherClassIsRefusedAndReadingGoesOn) {
    load(systemsEntry("batt", "same", "") + systemsEntry("dpnd", "same", "<unId>\nscnd\n<hwId>\nSWITCH\n") +
         systemsEntry("dpnd", "next", "<unId>\nnext\n<hwId>\nSWITCH\n"));
    ScopedAlerts alerts;
    readText(systems,
             "<bgno>\n" + systemsEntry("dpnd", "same", "<st8t>\n1\n") + systemsEntry("dpnd", "next", "<st8t>\n1\n") +
                 "<endo>\n",
             "levl");
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "Unable to match Subsystem (batt)\nSaved Game may be invalid.\nDuplicate Unique Id.");
    EXPECT_EQ(node("scnd")->getState(), 0);
    EXPECT_EQ(node("next")->getState(), 1);
}

TEST_F(SystemsTest, SavingAndReadingBackRestoresStatesAndCharge) {
    const std::string description = systemsEntry("batt", "bat", "") + kMaster + kSystemsBus;
    load(description);
    setState("mstr", 1);
    dynamic_cast<CBattery*>(node("batt"))->setCharge(0.25f);
    // The container writes only the body of its block, so the opening and closing lines are added
    // before it can be read as a whole.
    const std::string saved = "<bgno>\n" + bodyText(systems, "levl") + "<endo>\n";

    CTestVehicle other;
    CSystems copy(makeTag("elec"));
    copy.setVehicle(&other);
    // The copy needs the description first: a situation restores values into subsystems that exist
    // and creates none.
    readText(copy, "<bgno>\n" + description + "<endo>\n", "sveh");
    copy.connectAll();
    readText(copy, saved, "levl");
    // The subsystems keep the order of the description: battery, master, bus. The master's 1 is
    // the telling one, because a fresh switch starts at 0 while a fresh bus is already at 1.
    EXPECT_EQ(copy.subsystems()[1]->getState(), 1);
    EXPECT_EQ(copy.subsystems()[2]->getState(), 1);
    EXPECT_FLOAT_EQ(dynamic_cast<CBattery*>(copy.subsystems()[0])->getCharge(), 0.25f);
}

TEST_F(SystemsTest, ElecMessages) {
    load(kSystemsBus);
    EventMessage watch = addressed("elec", "mEng");
    watch.setIntValue(0);
    EXPECT_EQ(systems.receiveMessage(kMessageSetData, watch.group, watch), 1);
    // The message counts engines from zero and the container from one, so 0 is stored as 1.
    EXPECT_EQ(systems.watchedEngine(), 1);

    // One string carries two values: the part before the comma is the checklist's name and the
    // number after it the delay.
    StringSB type("PreTakeoff,2.5");
    EventMessage wait = addressed("elec", "Wait");
    wait.setStringValue(&type);
    systems.receiveMessage(kMessageSetData, wait.group, wait);
    EXPECT_STREQ(systems.pendingChecklist().text(), "PreTakeoff");
    EXPECT_FLOAT_EQ(systems.pendingChecklistDelay(), 2.5f);
    // The message was given the address of a local string, so the pointer is taken out before the
    // message is destroyed.
    wait.value.setPointer(nullptr);

    EventMessage ask = addressed("elec", "SYST");
    ask.setVoidValue(nullptr);
    // The container answers this request with its own address, which is how other code can get
    // hold of it.
    EXPECT_EQ(systems.receiveMessage(makeTag("refr"), ask.group, ask), 1);
    EXPECT_EQ(ask.value.pointer(), static_cast<void*>(&systems));

    EventMessage change = addressed("bus1", "st8t");
    change.setIntValue(0);
    // A "chan" only reports a change. Passing one in for bus1 must not be taken for a set, so the
    // call returns 0 and the node stays on.
    EXPECT_EQ(systems.receiveMessage(makeTag("chan"), change.group, change), 0);
    EXPECT_EQ(node("bus1")->getState(), 1);
}

TEST_F(SystemsTest, UpdatePollsByPeriodAndForcePassByFlag) {
    load(systemsEntry("dpnd", "a", "<unId>\nslow\n<updt>\n0.25\n"));
    link.step = 0.1;
    CSubsystem* slow = systems.subsystems()[0];
    // The countdown starts full: the first update fires, then every third 0.1 s step.
    int fired = 0;
    for (int i = 0; i < 6; ++i) {
        const float before = slow->updateCountdown();
        systems.update();
        // The counter climbs between polls and falls back when one happens, so a smaller value
        // after the update marks a poll.
        if (slow->updateCountdown() < before) ++fired;
    }
    EXPECT_EQ(fired, 3);
    // The entry sets no flag for the forced pass, so the list is empty and the two calls below
    // have to cope with having nothing to visit.
    EXPECT_TRUE(systems.forcePassList().empty());
    systems.forcePass();
    systems.subStep();
}

// A wire object to the node `unitId` of the hardware kind `kind`.
std::string wireTo(const char* unitId, const char* kind) {
    return std::string("<wire>\n<bgno>\n<wrId>\n") + unitId + "\n<wrHw>\n" + kind + "\n<endo>\n";
}

// An electric trim: the switch a rocker half holds, and behind it a flasher whose every pulse
// steps the trim, nose down from the one, nose up from the other.
TEST_F(SystemsTest, AFlasherBehindAHeldSwitchStepsTheTrimOnlyWhileTheSwitchIsOn) {
    // Both switch and flasher pairs end in the same trim, which moves by 0.01 per message. The
    // loop builds sD, fD, etsD and etfD for "incr", and the same names with U for "decr".
    std::string entries = kSystemsBus + systemsEntry("etrm", "t", "<step>\n0.01\n");
    for (const char* way : {"incr", "decr"}) {
        const std::string unit = way[0] == 'i' ? "D" : "U";
        entries += systemsEntry("dpnd", ("s" + unit).c_str(), "<unId>\nets" + unit + "\n<hwId>\nSWITCH\n" +
                                                                  wireTo("bus1", "BUS"));
        // The flasher is wired to its switch, so it runs only while that is on. Its pxy1 goes out
        // on each rise and carries no value: the tag alone tells the trim which way to step.
        entries += systemsEntry("flsh", ("f" + unit).c_str(),
                                "<unId>\netf" + unit + "\n<time>\n0.05\n" + wireTo(("ets" + unit).c_str(), "SWITCH") +
                                    "<pxy1>\n<bgno>\n<grou>\n'etrm'\n<dtag>\n'" + way + "'\n<endo>\n");
    }
    load(entries);
    // Equal to the flasher's time, so every update can flip it and a full on and off takes two.
    link.step = 0.05;
    // The request starts out holding -9.0, far from any trim expected here, so a request nobody
    // answered wouldn't pass for 0.
    auto trim = [this] { return sendReal(systems, kMessageGetData, "etrm", "unit", -9.0); };
    auto run = [this](int updates) {
        for (int i = 0; i < updates; ++i) systems.update();
    };
    run(10);
    EXPECT_EQ(trim(), 0.0) << "no switch held, no pulse";

    // One step at the press, then one every second update: on and off take an interval each.
    setState("etsD", 1);
    run(10);
    const double held = trim();
    // Ten updates hold five pulses, and 5 * 0.01 = 0.05. The tolerance allows one step more or
    // less, depending on where in the cycle the press falls.
    EXPECT_NEAR(held, 0.05, 0.011);
    setState("etsD", 0);
    run(10);
    EXPECT_EQ(trim(), held) << "let go, the trim stays where it is";

    setState("etsU", 1);
    run(20);
    setState("etsU", 0);
    // Twenty updates make about ten steps, or 0.10 the other way; asking for more than 0.07 leaves
    // room for the phase of the flasher.
    EXPECT_LT(trim(), held - 0.07) << "the other switch trims the other way";
}

// A master caution: an OR of the cautions announces its activity to an annunciator, which a
// press and release of its button set back to 0 until the next caution comes on.
TEST_F(SystemsTest, TheMasterCautionLightsOnACautionAndStaysOutOnceAcknowledged) {
    // The node caut has two wires and no gate tag, so either caution turns it on. Its annA tag
    // announces its activity, and the annunciator's info block listens for "actv" from that group.
    load(systemsEntry("dpnd", "1", "<unId>\ncau1\n<hwId>\nSTATE\n<st8t>\n0\n") +
         systemsEntry("dpnd", "2", "<unId>\ncau2\n<hwId>\nSTATE\n<st8t>\n0\n") +
         systemsEntry("dpnd", "c", "<unId>\ncaut\n<hwId>\nSTATE\n" + wireTo("cau1", "STATE") +
                                       wireTo("cau2", "STATE") + "<annA>\n") +
         systemsEntry("annr", "m",
                      "<unId>\nmcau\n<info>\n<bgno>\n<anId>\nactv\n<bgno>\n<grou>\n'caut'\n<user>\n"
                      "UNIT,1\n<user>\nHARDWARE,5\n<endo>\n<endo>\n"));
    CDependent* caution = node("mcau");
    ASSERT_NE(caution, nullptr);
    EXPECT_EQ(caution->isActive(), 0);
    setState("cau1", 1);
    EXPECT_EQ(caution->isActive(), 1) << "a caution lights it";
    setState("mcau", 1);  // the button pressed
    setState("mcau", 0);  // and let go
    EXPECT_EQ(caution->isActive(), 0) << "acknowledged";
    // An update must not light it again: the activity of caut is still 1 and hasn't risen since
    // the acknowledgement.
    systems.update();
    EXPECT_EQ(caution->isActive(), 0) << "it stays out while the same caution is on";
    // The first caution goes off before the second comes on, so the OR falls to 0 and rises again.
    // In the other order it would stay at 1 and there would be no new rise to light the
    // annunciator.
    setState("cau1", 0);
    setState("cau2", 1);
    EXPECT_EQ(caution->isActive(), 1) << "the next caution lights it again";
}

// A description file in the folder "world" of the test's own folder.
void writeWorldFile(const char* name, const std::string& text) {
    // The path is relative, so the caller must already have made its temporary folder the current
    // one.
    std::filesystem::create_directories("world");
    // Binary mode keeps the line ends as written. The stream is a temporary that closes at the end
    // of the statement, so the file is complete before anything reads it.
    std::ofstream(std::string("world/") + name, std::ios::binary) << text;
}

TEST_F(SystemsTest, FileDescriptionsThatIncludeThemselvesAreReadOnce) {
    // Declared before the change of folder, so on the way out the old current folder is restored
    // before this one goes.
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    writeWorldFile("a.amp", "<bgno>\n<dbug>\n" + kSystemsBus + "<file>\nb.amp\n<endo>\n");
    writeWorldFile("b.amp", "<bgno>\n" + kMaster + "<file>\nA.AMP\n<endo>\n");
    load("<file>\na.amp\n");
    // Reading a.amp gives bus1 and leads to b.amp, which gives mstr and asks for A.AMP. That is
    // recognised as the first file despite the capitals and refused, which leaves two subsystems.
    ASSERT_EQ(systems.subsystems().size(), 2u);
    EXPECT_NE(node("bus1"), nullptr);
    EXPECT_NE(node("mstr"), nullptr);
    // The container still has its log open, so buffered text is pushed out before the file is read
    // through a second handle.
    std::fflush(systems.logFile());
    std::ifstream log("subsystem.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("includes itself (A.AMP)"), std::string::npos) << text;
}

TEST_F(SystemsTest, FileNamesStayInTheProgramFolder) {
    TempFolder folder;
    const std::filesystem::path root(folder.path());
    std::filesystem::create_directories(root / "inner" / "world");
    ScopedCurrentFolder here((root / "inner").string());
    // A valid description sits exactly where the name would lead from the world folder. The empty
    // list below therefore means the name was refused, not that the file was absent.
    std::ofstream(root / "inner" / "outside.amp", std::ios::binary) << "<bgno>\n" + kSystemsBus + "<endo>\n";
    load("<file>\n..\\outside.amp\n");
    EXPECT_TRUE(systems.subsystems().empty());
}

}  // namespace

namespace {

// A file that can't be opened gives an empty string, so the searches in it fail and no error is
// raised. Binary mode keeps the carriage returns that one of the checks looks for.
std::string fileText(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST_F(SystemsTest, TellWritesTheAnnouncersAndDbugLogsUnansweredWires) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    // The tell tag stands before the entries, yet their announcers are in the file, so it is
    // written only after they have been read. The light's wire names a unit that doesn't exist,
    // which is what the log has to record.
    load("<dbug>\n<tell>\n" + systemsEntry("dpnd", "m", "<unId>\nmstr\n<annS>\n<annA>\n") +
         systemsEntry("dpnd", "l", "<unId>\nlite\n<eBus>\nnone\n"));
    const std::string announcements = fileText("announce.svh");
    EXPECT_NE(announcements.find("<anId> -- Announciator Info --\r\nst8t\r\n"), std::string::npos) << announcements;
    EXPECT_NE(announcements.find("actv"), std::string::npos) << announcements;
    std::fflush(systems.logFile());
    const std::string log = fileText("subsystem.log");
    EXPECT_NE(log.find("Address Request Denied"), std::string::npos) << log;
    EXPECT_NE(log.find("Unit Id: lite"), std::string::npos) << log;
    EXPECT_NE(log.find("Address Id: none"), std::string::npos) << log;
    // The wire was given as eBus, and the log reports BUS as the hardware it was looking for.
    EXPECT_NE(log.find("Address Hardware: BUS"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST_F(SystemsTest, TheVehicleBuildsItsSystemsFromItsDescriptionAndRestoresThemFromSituations) {
    CTestVehicle plane;
    const std::string description = "<bgno>\n" + kMaster + "<endo>\n";
    std::string copy = description;
    CMemoryStream vehicleFile(copy.data(), static_cast<std::uint32_t>(copy.size()), "sveh", 0, CStream::kTextMode);
    // With no container yet, a new one is made, given the tag and vehicle passed in, and filled
    // from the description. The test connects it afterwards.
    CSystems* built = CSystems::readForVehicle(nullptr, &plane, makeTag("plan"), vehicleFile);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->tag(), makeTag("plan"));
    EXPECT_EQ(built->vehicle(), &plane);
    ASSERT_EQ(built->subsystems().size(), 1u);
    built->connectAll();

    std::string saved = "<bgno>\n" + systemsEntry("dpnd", "m", "<st8t>\n1\n") + "<endo>\n";
    CMemoryStream situation(saved.data(), static_cast<std::uint32_t>(saved.size()), "levl", 0, CStream::kTextMode);
    // A situation is read into the container handed over, and the same pointer comes back.
    EXPECT_EQ(CSystems::readForVehicle(built, &plane, makeTag("plan"), situation), built);
    EXPECT_EQ(built->subsystems()[0]->getState(), 1);

    // A message the vehicle passes on reaches the subsystems through the container.
    EventMessage ask = addressed("mstr", "st8t");
    // The test never adds the container as a receiver itself, so an answer here shows that
    // readForVehicle did.
    plane.forwardMessage(kMessageGetData, ask.group, ask);
    EXPECT_EQ(ask.intValue(), 1);

    std::string again = description;
    CMemoryStream second(again.data(), static_cast<std::uint32_t>(again.size()), "sveh", 0, CStream::kTextMode);
    // A description read over an existing container yields its replacement. The old pointer isn't
    // used after this, and the single receiver counted below shows that the earlier registration
    // didn't stay beside the new one.
    CSystems* replaced = CSystems::readForVehicle(built, &plane, makeTag("plan"), second);
    ASSERT_NE(replaced, nullptr);
    ASSERT_NE(plane.receivers(), nullptr);
    EXPECT_EQ(plane.receivers()->count(), 1u);
    // The caller owns the container. It is taken off the vehicle before being deleted, because the
    // vehicle lives on until the end of the test.
    plane.removeReceiver(replaced);
    delete replaced;
}

}  // namespace
