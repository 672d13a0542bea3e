/*
 * Feeds short tagged texts to a node through readText, then checks the fields it ends up with, the
 * text it writes back and its answers to messages. Tests that need activity or addressing call
 * prepareMessages after reading and before the first query, and the subscription test also calls
 * setupAnnouncers. The last two tests cover how announcers deliver changes and how a subscription
 * request finds its publisher.
 */
#include "core/subsystems/dependent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// The order of tags matters: a SWITCH turns the default state of 1 into 0, but a state read
// earlier survives, and one read later replaces the default. So state 1 before or after SWITCH
// gives 1, while SWITCH alone gives 0. Kind names are case-sensitive.
TEST(DependentTest, HardwareKindSetsTheDefaultStateUnlessTheStateCameFirst) {
    struct Case {
        const char* body;
        std::int32_t state;
        std::int32_t silent;
    };
    const Case cases[] = {
        {"<hwId>\nSWITCH\n", 0, 0},
        {"<st8t>\n1\n<hwId>\nSWITCH\n", 1, 0},
        {"<hwId>\nSWITCH\n<st8t>\n1\n", 1, 0},
        {"<hwId>\nLIGHT\n", 1, 0},
        {"<hwId>\nFUSE\n", 1, 0},
        {"<hwId>\nBUS\n", 1, 1},
        {"<st8t>\n0\n<hwId>\nBUS\n", 0, 1},
        {"<hwId>\nswitch\n", 1, 1},  // no such kind: UNKNOWN
    };
    for (const Case& c : cases) {
        CDependent node;
        // The table bodies leave out the end tag, so it is appended here.
        readText(node, std::string(c.body) + "<endo>\n");
        EXPECT_EQ(node.getState(), c.state) << c.body;
        EXPECT_EQ(node.silentState(), c.silent) << c.body;
    }
}

TEST(DependentTest, WithoutWiresTheNodeFollowsItsState) {
    CDependent node;
    readText(node, "<st8t>\n0\n<endo>\n");
    node.prepareMessages();
    EXPECT_EQ(node.isActive(), 0);
    // No second prepareMessages is needed, because setState re-evaluates the activity itself.
    node.setState(1);
    EXPECT_EQ(node.isActive(), 1);
}

// A written description must read back to the same network: marked wires too.
TEST(DependentTest, WrittenWiresKeepTheirMarks) {
    CDependent node;
    // The tag before each id decides the wire's kind, and the mark in front of the id is stripped:
    // "~mstr" becomes id mstr with inverted set.
    readText(node, "<unId>\nlite\n<swch>\n~mstr\n<eBus>\n:bus1\n<lite>\nlmp2\n<_AND>\n<endo>\n");
    const std::string written = bodyText(node, "sveh");
    CDependent back;
    readText(back, written + "<endo>\n");
    // Must stop the test on failure, since the loop below indexes three wires.
    ASSERT_EQ(back.wires().size(), 3u) << written;
    const struct {
        const char* id;
        std::int32_t kind, inverted, excluded;
    } expected[] = {{"mstr", hardware::SWITCH, 1, 0}, {"bus1", hardware::BUS, 0, 1}, {"lmp2", hardware::LIGHT, 0, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const CWireInfo* wire = back.wires()[i];
        EXPECT_EQ(wire->independentId, makeTag(expected[i].id)) << i;
        EXPECT_EQ(wire->kind, expected[i].kind) << i;
        EXPECT_EQ(wire->inverted, expected[i].inverted) << i;
        EXPECT_EQ(wire->excluded, expected[i].excluded) << i;
    }
    EXPECT_EQ(back.gate(), CDependent::kAnd);
    // Writing the copy again must give identical text, which also covers whatever the field checks
    // above leave out.
    EXPECT_EQ(bodyText(back, "sveh"), written);
}

TEST(DependentTest, SavedStateOnlyWhenOn) {
    CDependent on, off;
    // Only this node reads a state; the other keeps its initial state of 1.
    readText(off, "<st8t>\n0\n<endo>\n");
    EXPECT_NE(bodyText(on, "levl").find("<st8t>"), std::string::npos);
    EXPECT_EQ(bodyText(off, "levl").find("<st8t>"), std::string::npos);
}

TEST(DependentTest, WireObjectsAndAnnouncersAreReadOnlyFromVehicleFiles) {
    // The first end tag closes the nested wire object and the last one closes the node. If a
    // skipped wire's end tag were taken for the node's own, the load would stay 0.
    const std::string text = "<wire>\n<bgno>\n<wrId>\nbus1\n<wrHw>\nBUS\n<endo>\n<annS>\n<load>\n3\n<endo>\n";
    CDependent vehicleFile, situation;
    readText(vehicleFile, text, "sveh");
    readText(situation, text, "levl");
    ASSERT_EQ(vehicleFile.wires().size(), 1u);
    EXPECT_EQ(vehicleFile.wires()[0]->kind, hardware::BUS);
    EXPECT_NE(vehicleFile.stateAnnouncer(), nullptr);
    EXPECT_TRUE(situation.wires().empty());
    EXPECT_EQ(situation.stateAnnouncer(), nullptr);
    EXPECT_EQ(situation.load(), 3.0f);  // reading went on after the skipped wire
}

TEST(DependentTest, PollingMethodMustBeKnown) {
    CDependent node;
    readText(node, "<tPol>\nPersistent\n<endo>\n");
    EXPECT_EQ(node.pollingMethod(), 1);
    CDependent wrong;
    // A name differing only in case is fatal; it does not fall back to the default method 0.
    EXPECT_FATAL(readText(wrong, "<tPol>\npersistent\n<endo>\n"), "Invalid Polling Method");
}

TEST(DependentTest, Messages) {
    CDependent node;
    // The state precedes the hardware kind, and the node stays inactive until the set message
    // below.
    readText(node, "<unId>\ninvr\n<FreQ>\n400\n<st8t>\n0\n<hwId>\nSWITCH\n<endo>\n");
    node.prepareMessages();
    EventMessage freq = addressed("invr", "FreQ");
    ASSERT_EQ(node.receiveMessage(kMessageGetData, freq.group, freq), 1);
    EXPECT_EQ(freq.realValue(), 400.0);  // the stored value, inactive as it is
    EXPECT_EQ(node.getFrequency(), 0.0f);
    EXPECT_EQ(freq.responder, static_cast<CEventHandler*>(&node));

    EventMessage other = addressed("invr", "xxxx", hardware::LIGHT);
    EXPECT_EQ(node.receiveMessage(kMessageGetData, other.group, other), 0);  // another kind
    EventMessage unit = addressed("invr", "xxxx", 0, 2);
    EXPECT_EQ(node.receiveMessage(kMessageGetData, unit.group, unit), 0);  // another unit

    EventMessage set = addressed("invr", "cont");
    set.setIntValue(1);
    // Setting "cont" to 1 goes through to the state, and with no wires the activity follows it.
    ASSERT_EQ(node.receiveMessage(kMessageSetData, set.group, set), 1);
    EXPECT_EQ(node.getState(), 1);
    EXPECT_EQ(node.isActive(), 1);

    EventMessage pointer = addressed("invr", "xxxx");
    // Gives the message a pointer value first, because the reply to "refr" depends on the value's
    // type: a pointer receives the node, an integer receives 0.
    pointer.setVoidValue(nullptr);
    ASSERT_EQ(node.receiveMessage(makeTag("refr"), pointer.group, pointer), 1);
    EXPECT_EQ(pointer.value.pointer(), static_cast<void*>(&node));
    EventMessage number = addressed("invr", "xxxx");
    // Starts from 5 so that the 0 expected below must have been written by the node.
    number.setIntValue(5);
    node.receiveMessage(makeTag("refr"), number.group, number);
    EXPECT_EQ(number.intValue(), 0);
}

TEST(AnnouncerTest, AnnouncesChangesOnly) {
    // Declared before the announcer, so it outlives the object it is subscribed to.
    struct Listener : CAnnouncement {
        void receiveAnnouncement(CAnnouncer& a) override { heard.push_back(a.getValue()); }
        std::vector<int> heard;
    } listener;
    CAnnouncer announcer;
    announcer.addSubscriber(&listener);
    announcer.setValue(1);
    // Repeating the value must not reach the listener, so three calls leave only 1 and 0 in its
    // record.
    announcer.setValue(1);
    EXPECT_EQ(announcer.getChangedValue(), 0);
    announcer.setValue(0);
    EXPECT_EQ(listener.heard, (std::vector<int>{1, 0}));
    EXPECT_EQ(announcer.getChangedValue(), 0);
}

TEST(AnnouncerTest, SubscribeMatchesTagAndAddress) {
    CDependent publisher;
    readText(publisher, "<unId>\nmstr\n<annS>\n<endo>\n");
    publisher.prepareMessages();
    publisher.setupAnnouncers();
    CDependent listener;
    CAnnouncer request;
    // Starting from the publisher's own address guarantees a match; only the receiver is replaced,
    // to name the listener.
    EventMessage address(*publisher.messageInfo());
    address.receiver = &listener;
    request.setMessage(makeTag("st8t"), &address);
    EXPECT_EQ(publisher.subscribe(request), 1);
    ASSERT_EQ(publisher.stateAnnouncer()->subscribers().size(), 1u);

    // Changing the unit alone is enough to make the same tag miss the publisher.
    address.setAddressPart(kAddressUnit, 7);
    request.setMessage(makeTag("st8t"), &address);
    EXPECT_EQ(publisher.subscribe(request), 0);
    CDependent silent;
    EXPECT_EQ(silent.subscribe(request), 0);
}

}  // namespace
