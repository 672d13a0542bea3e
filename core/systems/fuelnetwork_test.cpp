/*
 * Builds small pipe networks from text descriptions and checks how the pressure solve, the draws,
 * the messages and the save and load paths change them. Most tests go through the fixture's `rig`,
 * which loads the nodes, finds them by tag, sends them messages and holds the vehicle and engines
 * they talk to. Time moves only when a test calls `timeSlice`, and because a change can wait for
 * the next step to be solved, several tests step once before they look or draw again. The recorder
 * and the switch below hang on the vehicle as receivers and are locals of a test, so each test
 * removes them before it ends. Two file-level pointers reach into test locals in the same way and
 * are null outside their scopes.
 */
#include "core/systems/fuelnetwork.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/systems/fuelsystem.h"
#include "core/systems/testing/fuel_testing.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"
#include "core/object/testing/object_world.h"

namespace {

// The alert hook is a plain function pointer and carries no object, so the list is reached through
// this pointer. While it is null an alert is dropped.
std::vector<std::string>* gFuelAlerts = nullptr;
void recordFuelAlert(const char* text) {
    if (gFuelAlerts) gFuelAlerts->push_back(text);
}

// Collects alert texts for the length of a scope. Only one may live at a time: a nested one would
// set the shared pointer to null on its way out, and the outer one would record nothing more.
class FuelAlerts {
public:
    // The hook goes in before the pointer is set; an alert in between meets a null pointer and is
    // ignored.
    FuelAlerts() : previous_(useAlertFunction(&recordFuelAlert)) { gFuelAlerts = &texts; }
    ~FuelAlerts() {
        // Cleared before the old hook returns, so no alert can reach a list that is about to be
        // destroyed.
        gFuelAlerts = nullptr;
        useAlertFunction(previous_);
    }
    std::vector<std::string> texts;

private:
    AlertFunction previous_;
};

// A plain node that counts its solves, to show which walks reach it.
std::map<std::uint32_t, int>* gSolveCounts = nullptr;
// Registered in place of the plain `fSub` class by the test that needs it; without a map to count
// in, it behaves as its base.
class CCountingFuelNode : public CFuelSubsys {
public:
    float updatePressure() override {
        // Counted before the base walk starts, so a re-entry through a cycle counts as a visit of
        // its own.
        if (gSolveCounts) ++(*gSolveCounts)[unitId()];
        return CFuelSubsys::updatePressure();
    }
};

// Records the `setd` messages that reach the vehicle, by group.
class CEdgeRecorder : public CEventHandler {
public:
    // Names itself as the responder and returns 1, so the sender sees the message as answered.
    // Other message kinds return 0 and leave no entry.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id != kMessageSetData) return 0;
        std::int32_t value = 0;
        message.getIntConverted(value);
        seen.emplace_back(group, value);
        message.setResponder(this);
        return 1;
    }
    std::vector<std::pair<std::uint32_t, std::int32_t>> seen;
};

// A switch that answers `getd` to its group with its value.
class CPolledSwitch : public CEventHandler {
public:
    // Answers for the group `swch` alone. A poll addressed to any other group stays unanswered,
    // which the polling test uses for its `deaf` node.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id != kMessageGetData || group != makeTag("swch")) return 0;
        message.replyInt(this, value);
        return 1;
    }
    std::int32_t value = 0;
};

// `extra` is appended as it stands, so each tag and value in it has to bring its own newline.
std::string cellBody(const char* capacity, const char* quantity, const char* extra = "") {
    return std::string("<fcap>\n") + capacity + "\n<fqty>\n" + quantity + "\n" + extra;
}

// The order of the members matters: the registry is constructed before the rig and destroyed after
// it, so it is there for as long as the rig has nodes.
class FuelNetworkTest : public ::testing::Test {
protected:
    ScopedFuelRegistry registry;
    FuelRig rig;
};

// Two cells feed the pump and the pump feeds the tap. The cells hold 40 gallons together, 2 of
// them unusable, which leaves the 38 expected below.
TEST_F(FuelNetworkTest, TheFixtureSolvesFromCellsThroughThePumpToTheTap) {
    rig.load(kFuelNetworkFixture);
    CFuelTap* tap = rig.node<CFuelTap>("tap1");
    CFuelSubsys* pump = rig.node("pump");
    ASSERT_TRUE(tap && pump);
    EXPECT_EQ(tap->path(), pump);
    EXPECT_EQ(pump->path(), rig.node("celL"));
    EXPECT_FLOAT_EQ(tap->pressure(), 20.0f);
    EXPECT_TRUE(tap->hasFuel());
    EXPECT_EQ(tap->grade(), 8);
    ASSERT_EQ(rig.engines.taps.size(), 1u);
    EXPECT_EQ(rig.engines.taps[0], (std::pair<std::int32_t, CEngineFuelTap*>(1, tap)));
    EXPECT_FLOAT_EQ(rig.system.getUsableGallons(), 38.0f);
    EXPECT_FLOAT_EQ(rig.system.getCapacityGallons(), 40.0f);
    const CFuelSubsysList expectDown{pump};
    EXPECT_EQ(rig.node("celL")->downstream(), expectDown);
    // Prepared again (a second flight with the same vehicle): the links are made once.
    rig.system.prepare();
    // `addDownstream` appends without looking for duplicates, so pipes linked a second time would
    // show here as two entries for the pump.
    EXPECT_EQ(rig.node("celL")->downstream(), expectDown);
    EXPECT_EQ(pump->pipes().size(), 2u);
    EXPECT_EQ(tap->path(), pump);
}

// A draw follows `path_` alone and does not try the other pipes. When the walk comes back to a tap
// whose pass counter is already raised it stops and reports no fuel, so the cell stays at 10
// although tapX has a pipe to it.
TEST_F(FuelNetworkTest, ACycleOfTapsEndsItsDraw) {
    // Each tap ends up the other's path; a draw must not go round for ever.
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10")) + fuelEntry("fTap", "tapY", "<pipe>\ntapX\n") +
                    fuelEntry("fTap", "tapX", "<pipe>\ntapY\n<pipe>\ncell\n"));
    // Both paths must close the loop before the draw means anything: with the cell as its path,
    // tapX would simply be supplied.
    ASSERT_EQ(rig.node("tapX")->path(), rig.node("tapY"));
    ASSERT_EQ(rig.node("tapY")->path(), rig.node("tapX"));
    EXPECT_EQ(rig.node("tapX")->draw(1.0f), 0);
    EXPECT_FLOAT_EQ(rig.node("cell")->getQuantity(), 10.0f);
}

// After a draw the path moves on to the other cell of equal pressure. `paths[i]` is therefore the
// cell that supplies the next draw, not the one that supplied draw i: the first gallon comes from
// the left (19, 20) and leaves the path on the right.
TEST_F(FuelNetworkTest, EqualPressuresTakeTurnsAtSupplyingTheDraw) {
    rig.load(kFuelNetworkFixture);
    CFuelSubsys* pump = rig.node("pump");
    CFuelSubsys* left = rig.node("celL");
    CFuelSubsys* right = rig.node("celR");
    const std::vector<std::pair<float, float>> after{{19, 20}, {19, 19}, {18, 19}, {18, 18}};
    const std::vector<CFuelSubsys*> paths{right, left, right, left};
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(rig.node("tap1")->draw(1.0f), 1);
        EXPECT_FLOAT_EQ(left->getQuantity(), after[i].first) << i;
        EXPECT_FLOAT_EQ(right->getQuantity(), after[i].second) << i;
        EXPECT_EQ(pump->path(), paths[i]) << i;
    }
}

// A base pressure alone does not make a source. A plain node counts as having an active path only
// through an active node on its own path, while a cell always has one, so 5 beats 50 here.
TEST_F(FuelNetworkTest, AnEmptyPathTakesTheNextPipeWhateverItsPressure) {
    // The strong source has no path of its own, so it is not active: the weaker cell feeds.
    rig.loadEntries(fuelEntry("fSub", "high", "<basP>\n50\n") + fuelEntry("fCel", "low", "<basP>\n5\n" + cellBody("1", "1")) +
                    fuelEntry("fTap", "tap", "<pipe>\nhigh\n<pipe>\nlow\n"));
    CFuelSubsys* tap = rig.node("tap");
    EXPECT_EQ(tap->path(), rig.node("low"));
    EXPECT_FLOAT_EQ(tap->pressure(), 5.0f);
    EXPECT_EQ(tap->isActive(), 1);
}

// The counter is 1-based: the first visit of X raises it to 1 and starts at pipe 0, the second
// raises it to 2 and starts at pipe 1. The tap solves X, X solves Y, Y solves X again, which goes
// straight to Z; back in the first visit, X moves on to its second pipe and solves Z once more.
// That gives X 2, Y 1 and Z 2.
TEST_F(FuelNetworkTest, ARevisitedNodeWalksItsListFromTheRaisedPassCounter) {
    std::map<std::uint32_t, int> counts;
    gSolveCounts = &counts;
    {
        ScopedFuelRegistry counting{{"fSub", &newObject<CCountingFuelNode>}};
        FuelRig cycle;
        // X asks Y and Z; Y asks X. The second visit of X starts at its second pipe.
        cycle.loadEntries(fuelEntry("fSub", "nodX", "<pipe>\nnodY\n<pipe>\nnodZ\n") +
                          fuelEntry("fSub", "nodY", "<pipe>\nnodX\n") + fuelEntry("fSub", "nodZ", "<basP>\n3\n") +
                          fuelEntry("fTap", "tap", "<pipe>\nnodX\n"));
        EXPECT_EQ(counts[makeTag("nodX")], 2);
        EXPECT_EQ(counts[makeTag("nodY")], 1);
        EXPECT_EQ(counts[makeTag("nodZ")], 2);
        EXPECT_FLOAT_EQ(cycle.node("nodX")->pressure(), 3.0f);
    }
    // The map is a local of this test, so the pointer must not outlive it.
    gSolveCounts = nullptr;
}

// Runs each kind of walk through the loop; the calls without an expectation pass by returning at
// all.
TEST_F(FuelNetworkTest, EveryWalkEndsInACycleOfPipes) {
    // A feeds B and B feeds A; a cell hangs under A, the tap under B.
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10")) +
                    fuelEntry("fSub", "nodA", "<pipe>\nnodB\n<pipe>\ncell\n<xfer>\n<xrFF>\n1\n") +
                    fuelEntry("fSub", "nodB", "<pipe>\nnodA\n") +
                    fuelEntry("fTap", "tap", "<pipe>\nnodB\n<stFF>\n0.5\n"));
    CFuelSubsys* a = rig.node("nodA");
    CFuelSubsys* b = rig.node("nodB");
    EXPECT_EQ(b->path(), a);
    EXPECT_EQ(a->path(), rig.node("cell"));
    // Must start at 0, because cells add their capacity to it rather than set it.
    float capacity = 0.0f;
    EXPECT_FLOAT_EQ(b->reachableFuel(capacity), 10.0f);
    EXPECT_FLOAT_EQ(capacity, 10.0f);
    a->notifyDownstream();
    b->setState(0);
    b->setState(1);
    for (int i = 0; i < 4; ++i) rig.system.timeSlice(1.0f);
    // Fuel left the cell (the path also takes turns through the loop back to B).
    EXPECT_LT(rig.node("cell")->getQuantity(), 10.0f);
    // The tap asks for 0.5 gallon a second over four steps of one second, so at most 2 gallons can
    // leave the cell; a step whose path runs into the loop takes less.
    EXPECT_GE(rig.node("cell")->getQuantity(), 8.0f);
    EXPECT_EQ(rig.node("tap")->draw(1.0f), 1);
}

// Of 10 gallons 2 are unusable, so a draw of 8 takes exactly what can be used. It still returns 0,
// because the cell is now at its limit, and it marks the tap for a new solve.
TEST_F(FuelNetworkTest, ACellDrawnToItsUnusableFuelStopsAndTheTapResolvesNextStep) {
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10", "<nUse>\n2\n")) +
                    fuelEntry("fTap", "tap", "<pipe>\ncell\n"));
    auto* cell = rig.node<CFuelCell>("cell");
    auto* tap = rig.node<CFuelTap>("tap");
    EXPECT_EQ(cell->draw(8.0f), 0);
    EXPECT_FLOAT_EQ(cell->getQuantity(), 2.0f);
    EXPECT_FLOAT_EQ(cell->pressure(), 0.0f);
    EXPECT_EQ(cell->getState(), 0);
    EXPECT_TRUE(tap->needsSolve());
    // The tap still reports fuel here: its activity is settled by the solve in the next step, not
    // by the cell running out.
    EXPECT_TRUE(tap->hasFuel());
    rig.system.timeSlice(0.01f);
    EXPECT_FALSE(tap->needsSolve());
    EXPECT_FALSE(tap->hasFuel());
    EXPECT_EQ(cell->draw(1.0f), 0);
    EXPECT_FLOAT_EQ(cell->getQuantity(), 2.0f);
}

// The upper cell has a base pressure of 0. The lower one supplies the draw itself only when its
// own pressure is greater, as with 5; at 0 against 0 the gallon comes from above. Each case builds
// its own rig, since a draw changes the quantities.
TEST_F(FuelNetworkTest, ACellBelowAStrongerOnePassesTheDrawUp) {
    struct Case {
        const char* lowerPressure;
        float upper, lower;
    } cases[] = {{"0", 9, 10}, {"5", 10, 9}};  // equal pressures: the upper cell still supplies
    for (const Case& c : cases) {
        ScopedFuelRegistry fresh;
        FuelRig r;
        r.loadEntries(fuelEntry("fCel", "upr", cellBody("10", "10")) +
                      fuelEntry("fCel", "down", std::string("<basP>\n") + c.lowerPressure + "\n<pipe>\nupr\n" +
                                                     cellBody("10", "10")) +
                      fuelEntry("fTap", "tap", "<pipe>\ndown\n"));
        EXPECT_EQ(r.node("tap")->draw(1.0f), 1);
        EXPECT_FLOAT_EQ(r.node("upr")->getQuantity(), c.upper) << c.lowerPressure;
        EXPECT_FLOAT_EQ(r.node("down")->getQuantity(), c.lower) << c.lowerPressure;
    }
}

// Follows the burn through three phases: drawn at once, held back while the tap is cut off, then
// drawn together. Usable fuel goes from 38 to 37.5, stays there, and ends at 36.5.
TEST_F(FuelNetworkTest, TheEngineBurnIsDrawnWhileTheTapIsActiveAndSavedUpWhileNot) {
    rig.load(kFuelNetworkFixture);
    auto* tap = rig.node<CFuelTap>("tap1");
    tap->setFuelFlow(6.0, 0.5);  // 6 lb/s for half a second: 0.5 gallon
    EXPECT_FLOAT_EQ(tap->flow(), 1.0f);
    rig.system.timeSlice(0.5f);
    EXPECT_FLOAT_EQ(rig.node("celL")->getQuantity(), 19.5f);
    EXPECT_FLOAT_EQ(tap->fuelUsed(), 0.5f);

    // The pump switched off without bypass cuts the tap off: nothing drawn, flow 0.
    EventMessage off = rig.ask(kMessageSetData, "pump", "nabl", 0);
    EXPECT_EQ(off.result, 1);
    // This step lets the tap find out that the pump has stopped, before the engine reports any
    // more burn.
    rig.system.timeSlice(0.5f);
    EXPECT_FALSE(tap->hasFuel());
    tap->setFuelFlow(6.0, 0.5);
    // Two reports of half a gallon each add up in the increment instead of replacing one another,
    // so 1 gallon is waiting.
    tap->setFuelFlow(6.0, 0.5);
    rig.system.timeSlice(0.5f);
    EXPECT_FLOAT_EQ(tap->flow(), 0.0f);
    EXPECT_FLOAT_EQ(rig.system.getUsableGallons(), 37.5f);

    // On again: the increment saved meanwhile is drawn in one step.
    rig.ask(kMessageSetData, "pump", "nabl", 1);
    // The first step brings the tap's path back; the quantity is looked at only after the second.
    rig.system.timeSlice(0.5f);
    EXPECT_TRUE(tap->hasFuel());
    rig.system.timeSlice(0.5f);
    EXPECT_FLOAT_EQ(rig.system.getUsableGallons(), 36.5f);
    EXPECT_FLOAT_EQ(tap->drawIncrement(), 0.0f);
}

TEST_F(FuelNetworkTest, WithFiniteFuelOffOnlyATapFlowOfItsOwnDraws) {
    {
        // Restored at the end of the block, so later tests see the setting they expect.
        const ScopedValue<int> off(finiteFuel, 0);
        rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10")) +
                        fuelEntry("fTap", "tap", "<pipe>\ncell\n<stFF>\n0.25\n"));
        auto* tap = rig.node<CFuelTap>("tap");
        // This burn would come to 10 gallons, the whole cell, but with the setting at 0 it never
        // enters the increment. The tap's own flow of 0.25 gallon a second is still taken, which
        // leaves 9.75.
        tap->setFuelFlow(60.0, 1.0);
        EXPECT_FLOAT_EQ(tap->drawIncrement(), 0.0f);
        rig.system.timeSlice(1.0f);
    }
    EXPECT_FLOAT_EQ(rig.node("cell")->getQuantity(), 9.75f);
}

// With bypass the pump's state stays 1 when it is off, so the path through it holds and only the
// pressure falls, from 25 to its base pressure of 2.
TEST_F(FuelNetworkTest, APumpWithBypassKeepsFlowingWhenOffAtItsBasePressure) {
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10")) +
                    fuelEntry("fPmp", "pump", "<pipe>\ncell\n<setP>\n25\n<basP>\n2\n<nabl>\n<pass>\n") +
                    fuelEntry("fTap", "tap", "<pipe>\npump\n"));
    EXPECT_FLOAT_EQ(rig.node("tap")->pressure(), 25.0f);
    rig.ask(kMessageSetData, "pump", "nabl", 0);
    rig.system.timeSlice(0.1f);
    // Solved by hand so that the pressure read below comes from a fresh walk and does not depend
    // on what the short step solved.
    rig.node("tap")->updatePressure();
    EXPECT_EQ(rig.node("pump")->getState(), 1);
    EXPECT_FLOAT_EQ(rig.node("tap")->pressure(), 2.0f);
    EXPECT_TRUE(rig.node<CFuelTap>("tap")->hasFuel());
}

// The cases run in order on one network and some build on earlier ones: 3600 gallons an hour set
// on the tap reads back as a flow of 1 gallon a second and as 21600 pounds an hour. `value` has no
// meaning for the reads. Note the scales: 5 of 10 gallons is 0.5 as `aPct` but 50 as `fPct`.
TEST_F(FuelNetworkTest, MessagesReadAndSetTheNodesValues) {
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "5")) + fuelEntry("fCel", "none", "") +
                    fuelEntry("fTap", "tap", "<pipe>\ncell\n") + fuelEntry("fHtr", "heat", "<degC>\n"));
    struct Case {
        std::uint32_t id;
        const char* unit;
        const char* tag;
        double value;
        double reply;  // what the message carries back
    } cases[] = {
        {kMessageSetData, "tap", "xrFF", -1.0, -1.0},  // replied as given, stored as 0
        {kMessageGetData, "tap", "xrFF", 0, 0.0},
        {kMessageSetData, "tap", "xrFF", 2.0, 2.0},
        {kMessageGetData, "tap", "xrFF", 0, 2.0},
        {kMessageGetData, "tap", "aQty", 0, 5.0},
        {kMessageGetData, "tap", "aPct", 0, 0.5},
        {kMessageGetData, "cell", "fPct", 0, 50.0},
        {kMessageGetData, "cell", "wqty", 0, 30.0},
        {kMessageGetData, "none", "fPct", 0, 0.0},  // no capacity: empty rather than a division by 0
        {kMessageGetData, "none", "fRat", 0, 0.0},
        {kMessageSetData, "none", "fPct", 50.0, 0.0},
        {kMessageSetData, "tap", "gph_", 3600.0, 3600.0},
        {kMessageGetData, "tap", "flow", 0, 1.0},
        {kMessageGetData, "tap", "pph_", 0, 21600.0},
        {kMessageSetData, "heat", "degF", 1.0, 1.0},
        {kMessageGetData, "heat", "degC", 0, 0.0},
        {kMessageGetData, "cell", "zzzz", 0, 1.0},  // an unknown tag reads the state
    };
    for (const Case& c : cases) {
        EventMessage m = rig.ask(c.id, c.unit, c.tag, c.value);
        EXPECT_EQ(m.result, 1) << c.unit << " " << c.tag;
        EXPECT_EQ(m.responder, rig.node(c.unit)) << c.tag;
        EXPECT_NEAR(m.realValue(), c.reply, 1e-4) << c.unit << " " << c.tag;
    }
    EXPECT_EQ(rig.ask(kMessageGetData, "nobody", "flow").result, 0);
    // Unknown tags are treated differently by direction: a read falls back to the state, as the
    // last case shows, while a set is not answered at all.
    EXPECT_EQ(rig.ask(kMessageSetData, "tap", "zzzz", 1).result, 0);

    // A total capacity of 0 answers the share with the responder alone.
    EventMessage share = rig.ask(kMessageGetData, "none", "aPct");
    EXPECT_EQ(share.result, 1);
    EXPECT_EQ(share.responder, rig.node("none"));
    EXPECT_EQ(share.dataType, msgtype::none);
}

// The message is chosen by the node's state and not by the direction of the change, so a tap that
// loses its fuel while switched on sends its `pxy1` message again.
TEST_F(FuelNetworkTest, ActivityChangesSendOneEdgeMessageChosenByTheState) {
    CEdgeRecorder recorder;
    // Attached before the load, because loading already solves the network and makes the tap
    // active, which sends the first message.
    rig.vehicle.addReceiver(&recorder);
    const std::string lamp1 = "<pxy1>\n<bgno>\n<grou>\n'lmp1'\n<dtag>\n'st8t'\n<type>\nINT,1\n<endo>\n";
    const std::string lamp0 = "<pxy0>\n<bgno>\n<grou>\n'lmp0'\n<dtag>\n'st8t'\n<type>\nINT,0\n<endo>\n";
    // A second `pxy1` for the same node. The first is kept and this one is deleted, so `xtra`
    // never shows up in the recorder.
    const std::string ignored = "<pxy1>\n<bgno>\n<grou>\n'xtra'\n<endo>\n";
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10")) +
                    fuelEntry("fTap", "tap", "<pipe>\ncell\n" + lamp1 + ignored + lamp0));
    using Seen = std::vector<std::pair<std::uint32_t, std::int32_t>>;
    EXPECT_EQ(recorder.seen, (Seen{{makeTag("lmp1"), 1}}));
    // Off: the falling edge, carrying its own value (read-only against the reply).
    rig.ask(kMessageSetData, "tap", "st8t", 0);
    rig.node("tap")->updatePressure();
    EXPECT_EQ(recorder.seen, (Seen{{makeTag("lmp1"), 1}, {makeTag("lmp0"), 0}}));
    // Losing its path while on sends the rising-edge message, as the state chooses.
    rig.ask(kMessageSetData, "tap", "st8t", 1);
    rig.node("tap")->updatePressure();
    rig.node("cell")->setQuantity(0.0f);
    rig.node("tap")->updatePressure();
    // Four in all: active on load, switched off, switched on again, and the loss of the cell's
    // fuel.
    EXPECT_EQ(recorder.seen.size(), 4u);
    EXPECT_EQ(recorder.seen.back(), (std::pair<std::uint32_t, std::int32_t>(makeTag("lmp1"), 1)));
    rig.vehicle.removeReceiver(&recorder);
}

// A node owns its edge messages, so a clone that merely took over the pointers would leave two
// owners for one message.
TEST_F(FuelNetworkTest, ACopiedNodeOwnsCopiesOfItsEdgeMessages) {
    const std::string lamp1 = "<pxy1>\n<bgno>\n<grou>\n'lmp1'\n<dtag>\n'st8t'\n<type>\nINT,1\n<endo>\n";
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10")) +
                    fuelEntry("fTap", "tap", "<pipe>\ncell\n" + lamp1));
    const std::unique_ptr<CFuelSubsys> copy(rig.node("tap")->clone());
    const EventMessage* original = rig.node("tap")->risingEdgeMessage();
    const EventMessage* copied = copy->risingEdgeMessage();
    ASSERT_NE(original, nullptr);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->group, makeTag("lmp1"));
    // The copy's message is aimed at the copy and not at the node it came from. The cast is needed
    // because the node has several bases and the receiver is stored as its event handler part.
    EXPECT_EQ(copied->receiver, static_cast<CEventHandler*>(copy.get()));
    EXPECT_EQ(copy->fallingEdgeMessage(), nullptr);
}

// The poll runs in each step, so the lever's value takes effect at the next `timeSlice`. The pump
// is on in its description, which makes the first step a real change from on to off.
TEST_F(FuelNetworkTest, PolledSwitchesSetTheStatePumpAndHeater) {
    CPolledSwitch lever;
    rig.vehicle.addReceiver(&lever);
    const std::string poll = "<mPol>\n<bgno>\n<grou>\n'swch'\n<dtag>\n'st8t'\n<endo>\n";
    const std::string unanswered = "<mPol>\n<bgno>\n<grou>\n'none'\n<dtag>\n'st8t'\n<endo>\n";
    rig.loadEntries(fuelEntry("fCel", "cell", cellBody("10", "10")) + fuelEntry("fSub", "node", poll) +
                    fuelEntry("fPmp", "pump", "<pipe>\ncell\n<setP>\n20\n<nabl>\n" + poll) +
                    fuelEntry("fHtr", "heat", poll) + fuelEntry("fSub", "deaf", unanswered));
    auto* pump = rig.node<CFuelPumper>("pump");
    auto* heater = rig.node<CFuelHeater>("heat");
    lever.value = 0;
    rig.system.timeSlice(0.1f);
    EXPECT_EQ(rig.node("node")->getState(), 0);
    EXPECT_EQ(pump->pumpOn(), 0);
    EXPECT_EQ(pump->getState(), 0) << "without bypass an idle pump stops the flow";
    EXPECT_EQ(heater->heaterOn(), 0);
    EXPECT_EQ(rig.node("deaf")->getState(), 1) << "an unanswered poll changes nothing";
    lever.value = 1;
    rig.system.timeSlice(0.1f);
    EXPECT_EQ(rig.node("node")->getState(), 1);
    EXPECT_EQ(pump->pumpOn(), 1);
    EXPECT_EQ(pump->getState(), 1);
    EXPECT_EQ(heater->heaterOn(), 1);
    rig.vehicle.removeReceiver(&lever);
}

// Orders fill from the lowest up, and cells of one order share by capacity. A load of 20 puts 10
// into `one`; the remaining 10 splits 10:30 between the two cells of order 2, giving 2.5 and 7.5.
// The capacity of all four cells is 55, which still answers 1, while 100 answers 0 and leaves the
// filled orders full.
TEST_F(FuelNetworkTest, FillsByOrderStopAfterTheHighestOrderPresent) {
    rig.loadEntries(fuelEntry("fCel", "one", cellBody("10", "0")) +
                    fuelEntry("fCel", "twoA", cellBody("10", "0", "<ordr>\n2\n")) +
                    fuelEntry("fCel", "twoB", cellBody("30", "0", "<ordr>\n2\n")) +
                    fuelEntry("fCel", "zero", cellBody("5", "5", "<ordr>\n0\n<nUse>\n1\n")));
    struct Case {
        float load;
        int fitted;
        float one, twoA, twoB;
    } cases[] = {{20, 1, 10, 2.5, 7.5}, {55, 1, 10, 10, 30}, {100, 0, 10, 10, 30}, {5, 1, 5, 0, 0}, {0, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(rig.system.loadGallons(c.load), c.fitted) << c.load;
        EXPECT_FLOAT_EQ(rig.node("one")->getQuantity(), c.one) << c.load;
        EXPECT_FLOAT_EQ(rig.node("twoA")->getQuantity(), c.twoA) << c.load;
        EXPECT_FLOAT_EQ(rig.node("twoB")->getQuantity(), c.twoB) << c.load;
        EXPECT_FLOAT_EQ(rig.node("zero")->getQuantity(), 1.0f) << c.load;  // order 0 is never filled
    }
    // A far order is filled next, without walking the orders between.
    rig.ask(kMessageSetData, "twoB", "ordr", 2000000000.0);
    EXPECT_EQ(rig.system.loadGallons(30.0f), 1);
    EXPECT_FLOAT_EQ(rig.node("twoB")->getQuantity(), 10.0f);
}

// Thirty seconds at 1 gallon a second leave 8 of the 38 usable gallons, shared equally by the two
// cells. The hour after that would burn far more than is left and so reaches the lower limit.
TEST_F(FuelNetworkTest, BurningASkippedSpanNeverLeavesLessThanOneGallon) {
    rig.load(kFuelNetworkFixture);
    // A step of 0 seconds sets the flow rate without saving up any fuel to draw.
    rig.node<CFuelTap>("tap1")->setFuelFlow(6.0, 0.0);  // 1 gallon a second
    rig.system.burnElapsedTime(30.0f);
    EXPECT_FLOAT_EQ(rig.node("celL")->getQuantity(), 4.0f);  // 8 usable gallons left, by order
    EXPECT_FLOAT_EQ(rig.node("celR")->getQuantity(), 4.0f);
    rig.system.burnElapsedTime(3600.0f);
    EXPECT_FLOAT_EQ(rig.node("celL")->getQuantity(), 1.0f);  // 1 gallon spread, unusable included
    EXPECT_FLOAT_EQ(rig.node("celR")->getQuantity(), 1.0f);
}

// The single-precision sixth lies slightly above 1/6, so its reciprocal is about 5.9999998 and 10
// gallons weigh a little under 60 pounds. The exact comparisons catch a change to a plain 6 or to
// a double.
TEST_F(FuelNetworkTest, TheNetworkConvertsWithSinglePrecisionSixPoundsPerGallon) {
    rig.load(kFuelNetworkFixture);
    EXPECT_EQ(rig.node("celL")->gallonsPerPound(), 1.0f / 6.0f);
    rig.system.loadGallons(10.0f);
    double mass = 0.0;
    SVector first, second;
    rig.system.getMassProperties(mass, first, second);
    // 5 gallons a side, weighed at the reciprocal of the float sixth, not at 6.
    const double expected = 10.0 * (1.0 / static_cast<double>(1.0f / 6.0f)) * 0.031080997078386276;
    EXPECT_DOUBLE_EQ(mass, expected);
    EXPECT_NE(mass, 60.0 * 0.031080997078386276);
    // Equal weights on both sides cancel in the first moment, while the second moment uses squared
    // distances, which add up.
    EXPECT_NEAR(first.x, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(first.y, expected * 2.6);
    EXPECT_DOUBLE_EQ(second.y, expected * (0.2 * 0.2 + 6.0 * 6.0));
    EXPECT_EQ(rig.system.loadPounds(60.0f), 1);
    EXPECT_FLOAT_EQ(rig.node("celL")->getQuantity(), 5.0f);
}

// A situation names each node by class and tag but leaves out what the vehicle description
// supplies, so it can be read only into a network that is already loaded. The quantities are 25
// gallons split in two, and the increment is 6 lb/s for 0.75 s, which is 0.75 gallon.
TEST_F(FuelNetworkTest, ASavedSituationCarriesRunningStateOnlyAndReadsBack) {
    rig.load(kFuelNetworkFixture);
    rig.system.loadGallons(25.0f);
    rig.node<CFuelTap>("tap1")->setFuelFlow(6.0, 0.75);
    rig.ask(kMessageSetData, "pump", "nabl", 0);
    CMemoryStream out(1u << 16, "levl", 1, CStream::kTextMode);
    rig.system.writeTo(out, nullptr, nullptr);
    // The length comes from the stream position, because the buffer is larger than the text
    // written to it.
    const std::string saved(out.getData(), out.tell());
    for (const char* absent : {"<name>", "<unId>", "<pipe>", "<bPos>"}) EXPECT_EQ(saved.find(absent), std::string::npos) << absent;
    EXPECT_NE(saved.find("fCel celL"), std::string::npos);
    EXPECT_NE(saved.find("<qty_>"), std::string::npos);
    EXPECT_NE(saved.find("AVGAS_100LL"), std::string::npos);
    // Written as a vehicle description instead, the same system leaves the running quantity out.
    EXPECT_EQ(bodyText(rig.system, "sveh").find("<qty_>"), std::string::npos);

    FuelRig other;
    other.load(kFuelNetworkFixture);
    readText(other.system, saved, "levl");
    EXPECT_FLOAT_EQ(other.node("celL")->getQuantity(), 12.5f);
    EXPECT_FLOAT_EQ(other.node("celR")->getQuantity(), 12.5f);
    EXPECT_FLOAT_EQ(other.node<CFuelTap>("tap1")->drawIncrement(), 0.75f);
}

// Class and tag must both match: `gone` has no node, and `celL` exists but is a cell and not a
// tap. Each gives one alert, and the entry after them is still read, so a skipped entry's body has
// to be consumed whole.
TEST_F(FuelNetworkTest, ASavedEntryThatMatchesNoNodeIsReportedAndSkipped) {
    rig.load(kFuelNetworkFixture);
    FuelAlerts alerts;
    const std::string saved = "<bgno>\n" + fuelEntry("fCel", "gone", "<qty_>\n3\n") +
                              fuelEntry("fTap", "celL", "<qty_>\n3\n") + fuelEntry("fCel", "celR", "<qty_>\n4\n") +
                              "<endo>\n";
    readText(rig.system, saved, "levl");
    EXPECT_EQ(alerts.texts, (std::vector<std::string>(2, "Unable to match fuel subsystems")));
    EXPECT_FLOAT_EQ(rig.node("celL")->getQuantity(), 20.0f);
    EXPECT_FLOAT_EQ(rig.node("celR")->getQuantity(), 4.0f);
}

// Covers two ways a description yields no network: a class nobody registered is fatal, while a
// description with a grade but no nodes is read quietly, keeps its grade and reports itself as not
// kept.
TEST_F(FuelNetworkTest, UnknownClassesAndEmptyDescriptionsStopOrLeaveNothing) {
    ScopedFatalCatcher fatal;
    try {
        rig.loadEntries(fuelEntry("fXyz", "n", ""));
        ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "CreateFuelSubsystem: not registered");
    }
    CFuelSystem empty;
    readText(empty, "<bgno>\n<grad>\nJET_A\n<endo>\n", "sveh");
    EXPECT_FALSE(empty.isKept());
    EXPECT_EQ(empty.grade(), 32);
}

// A clone must link its own nodes. If a copied pipe still pointed at the original, the draw of 2
// gallons would lower `celL` there, and its downstream list would grow to two.
TEST_F(FuelNetworkTest, AClonedNetworkConnectsAnewAndLeavesTheOriginalAlone) {
    rig.load(kFuelNetworkFixture);
    CVehiclePart* part = rig.system.clone();
    auto* copy = dynamic_cast<CFuelSystem*>(part);
    ASSERT_NE(copy, nullptr);
    CTestVehicle other;
    copy->setOwner(&other);
    // The nodes find their pipes by messages through the vehicle, so the copy needs its owner and
    // its place among the receivers before `prepare` runs.
    other.addReceiver(copy);
    copy->prepare();
    // The index is 1-based, in the order of the description: 1 is the left cell, 3 the pump and 4
    // the tap.
    CFuelSubsys* copiedTap = copy->getSubsystem(4);
    ASSERT_EQ(copiedTap->path(), copy->getSubsystem(3));
    EXPECT_EQ(copiedTap->draw(2.0f), 1);
    EXPECT_FLOAT_EQ(copy->getSubsystem(1)->getQuantity(), 18.0f);
    EXPECT_FLOAT_EQ(rig.node("celL")->getQuantity(), 20.0f);
    EXPECT_EQ(rig.node("celL")->downstream().size(), 1u);
    // Removed before the delete, since the vehicle lives to the end of the test and would keep a
    // pointer to a dead receiver.
    other.removeReceiver(copy);
    delete part;
}

// Makes the fuel system for `fSys`; every other tag gets null.
CVehiclePart* makeFuelNetworkPart(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("fSys") ? new CFuelSystem : nullptr;
}

// Here the network belongs to a vehicle read from text, and the fixture's own rig is never loaded.
// The single tap found in `rig.engines` was therefore registered by this vehicle.
TEST_F(FuelNetworkTest, AVehicleConnectsItsNetworkThroughItsOwnMessages) {
    ScopedVehiclePartMaker maker(&makeFuelNetworkPart);
    CVehicle vehicle;
    readText(vehicle, "<bgno>\n<fSys>\n" + kFuelNetworkFixture + "<endo>\n", "sveh");
    vehicle.Prepare();
    // The pipes were found through the vehicle: the tap is fed, and answers through it.
    EventMessage m = addressed("tap1", "pres");
    m.receiver = &vehicle;
    m.sendAction(kMessageGetData);
    ASSERT_NE(m.responder, nullptr);
    EXPECT_DOUBLE_EQ(m.realValue(), 20.0);
    EXPECT_EQ(rig.engines.taps.size(), 1u);
    // A description without nodes leaves the vehicle without a network.
    CVehicle bare;
    readText(bare, "<bgno>\n<fSys>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    EventMessage none = addressed("tap1", "pres");
    none.receiver = &bare;
    none.sendAction(kMessageGetData);
    EXPECT_EQ(none.responder, nullptr);
}

// At 2 degrees a second one step goes from 10 to 12. A rate of 0 does not mean standing still: the
// temperature goes to the target in one step.
TEST_F(FuelNetworkTest, TheHeaterApproachesItsTargetAtItsRate) {
    rig.loadEntries(fuelEntry("fHtr", "heat", "<temp>\n10\n<setT>\n20\n<rate>\n2\n"));
    CFuelSubsys* heater = rig.node("heat");
    rig.system.timeSlice(1.0f);
    EXPECT_FLOAT_EQ(heater->temperature(), 12.0f);
    rig.ask(kMessageSetData, "heat", "rate", 0);
    rig.system.timeSlice(1.0f);
    EXPECT_FLOAT_EQ(heater->temperature(), 20.0f);
}

}  // namespace
