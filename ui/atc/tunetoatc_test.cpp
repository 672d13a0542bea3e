/*
 * Checks the tuning dialogue in two layers. The first group calls the choice and message functions
 * directly, with no radio or window, and moves the state by hand where update would do it. The
 * second group runs update against a desktop and an active radio, answers through the real window,
 * and deletes each window so that the next one may open.
 */
#include "ui/atc/tunetoatc.h"

#include <gtest/gtest.h>

#include "core/navdb/comm.h"
#include "core/object/eventmsg.h"
#include "support/tag.h"
#include "ui/atc/atcwindow.h"

namespace {

TEST(TuneToATCMenu, EachLineGivesItsServiceAndTheGroundMenuHasSix) {
    const std::uint32_t airborne[] = {1, 16, 64, 8, 128, 32, 512};
    const std::uint32_t ground[] = {2, 4, 1, 128, 32, 512};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CTuneToATC::serviceOfChoice(true, i + 1), airborne[i]) << i + 1;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CTuneToATC::serviceOfChoice(false, i + 1), ground[i]) << i + 1;
    for (int bad : {0, 7, 8, -2}) EXPECT_EQ(CTuneToATC::serviceOfChoice(false, bad), 0u) << bad;
    for (int bad : {0, 8}) EXPECT_EQ(CTuneToATC::serviceOfChoice(true, bad), 0u) << bad;
}

TEST(TuneToATCMenu, GroundChoiceSevenIsRefusedAndLeavesTheMenuOpen) {
    // A null radio is enough here, because takeChoice doesn't touch it.
    CTuneToATC tune(nullptr, 1);
    EXPECT_EQ(tune.takeChoice(7), 0);
    EXPECT_EQ(tune.step, 0);
    EXPECT_EQ(tune.finished, 0);
    // Set by hand, as update would when it opens the menu. The line refused a moment ago is now
    // valid.
    tune.airborne = 1;
    EXPECT_EQ(tune.takeChoice(7), 1);
    EXPECT_EQ(tune.chosenService, 512u) << "multicom in the air";
    EXPECT_EQ(tune.step, 1);
}

TEST(TuneToATCMenu, FacilitiesArePickedByLineAndCancelGoesBackReleasingThem) {
    CTuneToATC tune(nullptr, 1);
    ASSERT_EQ(tune.takeChoice(2), 1);
    EXPECT_EQ(tune.chosenService, 4u);
    auto* a = new CComm;
    auto* b = new CComm;
    b->retain();  // ours, to see the dialogue give its reference back
    // The list takes over the references from creation, so the dialogue releases them. Only the
    // extra one on b is left for the test to give back at the end.
    tune.facilities = {a, b};
    EXPECT_EQ(tune.takeChoice(3), 0) << "no third facility";
    EXPECT_EQ(tune.takeChoice(2), 1);
    EXPECT_EQ(tune.chosenComm, b);
    EXPECT_EQ(tune.step, 2);
    // Picking a facility moved on to step 2, where choices are refused, so the step is put back to
    // try cancel.
    tune.step = 1;
    EXPECT_EQ(tune.takeChoice(-1), 1);
    EXPECT_EQ(tune.step, 0);
    EXPECT_TRUE(tune.facilities.empty());
    EXPECT_EQ(tune.chosenComm, nullptr);
    b->release();
}

TEST(TuneToATCMenu, CancelInTheMenuOrAnyAnswerToNoneFoundEnds) {
    CTuneToATC menu(nullptr, 1);
    EXPECT_EQ(menu.takeChoice(-1), 1);
    EXPECT_EQ(menu.finished, 1);
    CTuneToATC none(nullptr, 1);
    // Choosing a service with no facilities listed leaves the state that the none-found window is
    // shown in. There 5 ends the dialogue although it names no line.
    ASSERT_EQ(none.takeChoice(1), 1);
    EXPECT_EQ(none.takeChoice(5), 1);
    EXPECT_EQ(none.finished, 1);
}

TEST(TuneToATCMenu, OnlyTheWindowsIntChoiceIsTaken) {
    CTuneToATC tune(nullptr, 1);
    EventMessage other(nullptr);
    other.action = makeTag("none");
    other.id = makeTag("othr");
    // Action and value are both valid, so the refusal can only come from the message's id.
    other.setIntValue(1);
    EXPECT_EQ(tune.receiveMessage(other.id, 0, other), 0);
    EventMessage choice(nullptr);
    choice.action = makeTag("none");
    choice.id = kATCWindowId;
    choice.setIntValue(2);
    EXPECT_EQ(tune.receiveMessage(kATCWindowId, 0, choice), 1);
    EXPECT_EQ(tune.chosenService, 4u) << "ground control";
    EventMessage text(nullptr);
    text.action = makeTag("none");
    text.id = kATCWindowId;
    EXPECT_EQ(tune.receiveMessage(kATCWindowId, 0, text), 0) << "no int value";
}

}  // namespace

#include <filesystem>
#include <string>

#include "core/radio/commradio.h"
#include "core/sim/vehicle.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/testing/window_state.h"

namespace {

// The dialogue object is a local of each test, so its destructor, which looks for the window on
// the desktop, runs while the fixture's desktop still exists.
class TuneToATCDialogue : public ::testing::Test {
protected:
    TuneToATCDialogue() {
        goaltesting::copyWindowArt();
        // Without this, update returns before it opens anything.
        radio.setActive(1);
    }
    static CATCWindow* shown() { return findDesktopWindow<CATCWindow>(kATCWindowId); }
    // The labels have consecutive ids starting at lab0. In the service menu label 0 is the heading
    // and the choices start at 1; in the none-found window label 0 is the message itself.
    static std::string line(CATCWindow& window, int k) {
        return textOf(window.findById(makeTag("lab0") + static_cast<std::uint32_t>(k)));
    }

    ScopedWindowState window_;
    ScopedDesktop screen_{640, 480};
    CVehicle vehicle;
    CCommRadio radio;
};

TEST_F(TuneToATCDialogue, TheGroundMenuThenNoneFoundEndsTheDialogue) {
    CTuneToATC tune(&radio, 1);
    tune.update(vehicle);
    CATCWindow* menu = shown();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->receiver, &tune);
    EXPECT_EQ(line(*menu, 0), "Auto Tune Com Radio 1");
    EXPECT_EQ(line(*menu, 1), "Clearance Delivery");
    EXPECT_EQ(line(*menu, 6), "Multicom");
    tune.update(vehicle);
    EXPECT_EQ(shown(), menu) << "one window at a time";
    EXPECT_EQ(menu->sendChoice(2), 1);
    // The choice has moved the step, but update opens nothing while an ATC window exists, so the
    // menu must go first.
    delete menu;
    tune.update(vehicle);
    CATCWindow* none = shown();
    ASSERT_NE(none, nullptr) << "no navigation data: no facility";
    EXPECT_EQ(line(*none, 0), "None found");
    EXPECT_EQ(none->sendChoice(1), 1);
    EXPECT_EQ(tune.finished, 1);
    delete none;
}

TEST_F(TuneToATCDialogue, ARadioThatIsNotWorkingFreezesIt) {
    radio.setActive(0);
    CTuneToATC tune(&radio, 1);
    // The step is still 0 after this call, so the menu opens as soon as the radio works again.
    tune.update(vehicle);
    EXPECT_EQ(shown(), nullptr);
    radio.setActive(1);
    tune.update(vehicle);
    EXPECT_NE(shown(), nullptr);
}

}  // namespace
