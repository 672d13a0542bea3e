/*
 * Drives one master and two KAP 140 panels by message and checks both the replies and the state of
 * the panels. The fixture attaches the panels as receivers, link() reads a text description into
 * the master and connects it, and setd() and getd() then work on it by tag. The panel pointers are
 * filled by connect(), so forwarding can be checked only after link(). Many results are read
 * straight from panel1 and panel2, which shows which panel a message really reached.
 */
#include "core/radio/autopilotmaster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/object/eventmsg.h"
#include "core/radio/autopilotmodels.h"
#include "core/radio/testing/airplaneap_testing.h"

namespace {

// The description of a master linked to the panels 'appl' and 'app2' (or to 'appl' only).
std::string masterDescription(bool secondPanel) {
    // The group tag in a panel message ties it to a panel, so 'appl' and 'app2' must match the
    // unit ids given in SetUp().
    std::string text = "<bgno>\n<mAP1>\n<bgno>\n<id__>\n'getd'\n<grou>\n'appl'\n<dtag>\n'apOn'\n<user>\nUNIT,1\n<endo>\n";
    if (secondPanel)
        text += "<mAP2>\n<bgno>\n<id__>\n'getd'\n<grou>\n'app2'\n<dtag>\n'apOn'\n<user>\nUNIT,1\n<endo>\n";
    return text + "<endo>\n";
}

class AutopilotMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A KAP 140 refuses to engage unless it is active, so the engaging tests depend on
        // setActive(1).
        for (CKAP140Panel* panel : {&panel1, &panel2}) {
            panel->setOwner(&vehicle);
            panel->manager().setOwner(&vehicle);
            panel->setActive(1);
        }
        panel1.setUnitId(makeTag("appl"));
        panel2.setUnitId(makeTag("app2"));
        // Both panels are attached even for link(false), so a null panel2() there comes from the
        // description and not from an absent receiver.
        master.addReceiver(&panel1);
        master.addReceiver(&panel2);
    }
    void link(bool secondPanel = true) {
        readFromText(master, masterDescription(secondPanel));
        master.connect();
    }
    EventMessage message(std::uint32_t id, const char* tag) {
        EventMessage m;
        m.id = id;
        m.group = makeTag("MrAp");
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        return m;
    }
    // A return of 1 means the master took the message, not that a panel got it: with no current
    // panel a set is still answered.
    void setd(const char* tag, std::int32_t value) {
        EventMessage m = message(kMessageSetData, tag);
        m.setIntValue(value);
        EXPECT_EQ(master.receiveMessage(kMessageSetData, m.group, m), 1) << tag;
    }
    std::int32_t getd(const char* tag) {
        EventMessage m = message(kMessageGetData, tag);
        EXPECT_EQ(master.receiveMessage(kMessageGetData, m.group, m), 1) << tag;
        EXPECT_EQ(m.responder, &master) << tag;
        return m.intValue();
    }

    // Declaration order matters: members are destroyed in reverse, so the master goes before the
    // panels it points to, and the panels before their vehicle.
    CTestApVehicle vehicle;
    CKAP140Panel panel1;
    CKAP140Panel panel2;
    CAutopilotMasterPanel master;
};

TEST_F(AutopilotMasterTest, ConnectFindsBothPanelsAndSelectsTheFirst) {
    link();
    EXPECT_EQ(master.panel1(), &panel1);
    EXPECT_EQ(master.panel2(), &panel2);
    EXPECT_EQ(master.currentPanel(), &panel1);
    EXPECT_EQ(getd("slct"), 1);
}

TEST_F(AutopilotMasterTest, SelectionIsLimitedToOneAndTwo) {
    link();
    const struct {
        std::int32_t asked;
        std::int32_t selected;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {5, 2}};
    // The cases share one master, so each starts from the selection left by the one before.
    for (const auto& c : cases) {
        setd("slct", c.asked);
        EXPECT_EQ(getd("slct"), c.selected) << c.asked;
        EXPECT_EQ(getd("xfer"), c.selected == 2 ? 1 : 0) << c.asked;
        EXPECT_EQ(master.currentPanel(), c.selected == 1 ? &panel1 : &panel2) << c.asked;
    }
}

TEST_F(AutopilotMasterTest, TransferMovesAnEngagedAutopilotToTheOtherPanel) {
    link();
    setd("apOn", 1);
    ASSERT_EQ(panel1.autopilotEngaged(), 1);
    setd("xfer", 1);
    EXPECT_EQ(panel1.autopilotEngaged(), 0);
    EXPECT_EQ(panel2.autopilotEngaged(), 1);
    EXPECT_EQ(getd("slct"), 2);
    EXPECT_EQ(getd("apOn"), 1);
    // With nothing engaged a transfer moves just the selection, here from 2 back to 1, and leaves
    // both panels off.
    setd("apOn", 0);
    setd("xfer", 1);
    EXPECT_EQ(getd("slct"), 1);
    EXPECT_EQ(panel1.autopilotEngaged(), 0);
    EXPECT_EQ(panel2.autopilotEngaged(), 0);
}

TEST_F(AutopilotMasterTest, EngagingOnePanelDisengagesTheOther) {
    link();
    // Engaged directly, behind the master, so that the next message finds another panel to turn
    // off.
    panel2.setAutopilotEngaged(1);
    setd("apOn", 1);
    EXPECT_EQ(panel1.autopilotEngaged(), 1);
    EXPECT_EQ(panel2.autopilotEngaged(), 0);
    setd("slct", 2);
    setd("apOn", 1);
    EXPECT_EQ(panel1.autopilotEngaged(), 0);
    EXPECT_EQ(panel2.autopilotEngaged(), 1);
}

TEST_F(AutopilotMasterTest, YawDamperAndTurbulenceGoToBothPanelsButTheRockerOnlyToTheSelected) {
    link();
    setd("slct", 2);
    setd("ydOn", 1);
    setd("Turb", 1);
    for (const CKAP140Panel* panel : {&panel1, &panel2}) {
        EXPECT_EQ(panel->yawDamper(), 1);
        EXPECT_EQ(panel->turbulenceMode(), 1);
    }
    setd("__lt", 1);
    EXPECT_EQ(panel2.rollLeft(), 1);
    EXPECT_EQ(panel1.rollLeft(), 0);
    EXPECT_EQ(getd("__lt"), 1);
}

TEST_F(AutopilotMasterTest, WithoutASecondPanelSelectingTwoLeavesNothingToForwardTo) {
    link(false);
    EXPECT_EQ(master.panel2(), nullptr);
    setd("slct", 2);
    EXPECT_EQ(master.currentPanel(), nullptr);
    // Selection 2 has no panel here, so sets go nowhere and gets give 0; panel 1 must not receive
    // them instead.
    setd("apOn", 1);
    setd("__up", 1);
    EXPECT_EQ(getd("apOn"), 0);
    EXPECT_EQ(getd("__up"), 0);
    EXPECT_EQ(panel1.autopilotEngaged(), 0);
    EXPECT_EQ(panel1.rockerUp(), 0);
}

TEST_F(AutopilotMasterTest, MessagesForAnotherUnitAreNotAnswered) {
    link();
    EventMessage m = message(kMessageGetData, "slct");
    // The group still matches, so the unit number alone makes the master decline.
    m.setAddressPart(kAddressUnit, 3);
    EXPECT_EQ(master.receiveMessage(kMessageGetData, m.group, m), 0);
    EXPECT_EQ(m.responder, nullptr);
}

TEST_F(AutopilotMasterTest, ACopyKeepsTheSelectionAndFindsItsPanelsAgainOnConnect) {
    link();
    setd("slct", 2);
    std::unique_ptr<CAutopilotMasterPanel> copy(master.clone());
    // clone() carries the selection as a number but no panel pointers, so until connect() the copy
    // has nothing to forward to.
    EXPECT_EQ(copy->selection(), 2);
    EXPECT_EQ(copy->panel1(), nullptr);
    EXPECT_EQ(copy->currentPanel(), nullptr);
    copy->addReceiver(&panel1);
    copy->addReceiver(&panel2);
    copy->connect();
    EXPECT_EQ(copy->panel2(), &panel2);
    EXPECT_EQ(copy->selection(), 1) << "connect selects the first panel found";
}

TEST_F(AutopilotMasterTest, AWrittenDescriptionKeepsBothPanelLinks) {
    link();
    CAutopilotMasterPanel back;
    back.addReceiver(&panel1);
    back.addReceiver(&panel2);
    readFromText(back, writeToText(master));
    back.connect();
    EXPECT_EQ(back.panel1(), &panel1);
    EXPECT_EQ(back.panel2(), &panel2);
}

}  // namespace
