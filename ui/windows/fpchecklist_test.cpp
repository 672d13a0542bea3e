/*
 * Drives the checklist as a user would, by sending notices from its boxes and buttons, and checks
 * the effect on the plan, the vehicle, the menu and the window itself. The fixture supplies a
 * vehicle with a plan. Several tests end with the window deleting itself, which they observe
 * through a SafePtr that turns false; only windows that are still open are deleted by hand.
 */
#include "ui/windows/fpchecklist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/navdb/flightplan.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/testing/plan_window.h"
#include "wincore/testing/joystick_manager.h"
#include "support/testing/scoped_seam.h"
#include "ui/windows/windowsworld.h"

namespace {

// Counts what the plan tells its subscribers.
class PlanNotices : public CReceiver {
public:
    void notify(std::uint32_t, std::uint32_t, void*) override { ++heard; }
    int heard = 0;
};

class FPChecklist : public PlanWindowTest {
protected:
    FPChecklist() : PlanWindowTest("fpck") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        // Fetched after the base SetUp, which prepares the vehicle and its plan.
        plan = uiPlanManager->getFlightPlan();
    }
    void TearDown() override {
        // The layout test leaves this at 1, which would open the compact layout in later tests.
        checklistCompact = 0;
        PlanWindowTest::TearDown();
    }
    // The user ticking or clearing a box.
    static void click(CUIFPChecklist* window, const char* id, int state) {
        CComponent* box = window->findById(makeTag(id));
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_NE(box, nullptr) << id;
        // The value is set before the notice, so the box and the message agree when the window
        // hears of it.
        box->setValue(state);
        box->notice(box, state ? kNoticeCheck : kNoticeUncheck, 0);
    }
    static void act(CUIFPChecklist* window, const char* id) {
        CComponent* control = window->findById(makeTag(id));
        ASSERT_NE(control, nullptr) << id;
        control->notice(control, kNoticeAction, 0);
    }

    CFlightPlan* plan = nullptr;
};

TEST_F(FPChecklist, TicksLiveInThePlanAndPublishNothing) {
    PlanNotices notices;
    plan->subscribe(&notices);
    auto* window = new CUIFPChecklist;
    click(window, "ck03", 1);
    EXPECT_EQ(plan->checklistDone[3], 1);
    EXPECT_EQ(notices.heard, 0);
    delete window;

    // A new window has nothing but the plan to read from, so the third box being ticked shows
    // where the tick is kept.
    window = new CUIFPChecklist;
    const int expected[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->getChildValue(makeTag(("ck0" + std::to_string(i + 1)).c_str())), expected[i]) << i;
    click(window, "ck03", 0);
    EXPECT_EQ(plan->checklistDone[3], 0);
    EXPECT_EQ(notices.heard, 0);
    delete window;
}

TEST_F(FPChecklist, BoxesAreLockedWhileThePlanIsOpenedWithATC) {
    auto* window = new CUIFPChecklist;
    struct Case {
        int status;
        bool enabled;
    } cases[] = {{1, false}, {2, true}, {0, true}};
    for (const Case& c : cases) {
        plan->filingStatus = c.status;
        // The window isn't called directly; it has to pick up the new status from the plan's own
        // notice. Only status 1 locks the boxes.
        plan->notifyChanged();
        for (const char* id : {"ck01", "ck02", "ck03", "ck04"})
            EXPECT_EQ(window->findById(makeTag(id))->isEnabled(), c.enabled) << c.status << " " << id;
    }
    delete window;

    gCurrentObject = nullptr;  // no vehicle, no plan
    window = new CUIFPChecklist;
    EXPECT_FALSE(window->findById(makeTag("ck01"))->isEnabled());
    act(window, "goto");  // nothing to go to
    delete window;
}

TEST_F(FPChecklist, GoToMovesOnlyToADepartureAirport) {
    vehicle->setPosition(makePosition(47.0 * 3600, 8.0 * 3600, 1234));
    // A navaid as the first waypoint makes the airport cast fail, so the position set above must
    // stay as it was.
    plan->waypoints.append(new CFPNavaidWaypoint("NOWHERE"));
    plan->updateTimesAndNotify();
    auto* window = new CUIFPChecklist;
    act(window, "goto");
    EXPECT_EQ(vehicle->position().latitude, 47.0 * 3600);
    EXPECT_EQ(vehicle->position().altitude, 1234);
    delete window;
}

TEST_F(FPChecklist, ButtonsRunTheMenuStartThePlanAndSwitchTheLayout) {
    // Static so that the callback below can reach it without a capture, and cleared because a
    // static outlives one run of the test.
    static std::vector<std::string> chosen;
    chosen.clear();
    auto* bar = new CZylMenuBar(desktop);
    bar->id = makeTag("MBar");
    CComponentMenu* menu = bar->addMenu(1, "Flight");
    for (const char* command : {"sfpl", "sful", "sbag", "envo"}) {
        const auto item = static_cast<std::int32_t>(makeTag(command));
        menu->addItem(command, item, 0);
        menu->setItemCallback(item, [](std::int32_t, std::int32_t id) {
            // Four characters of the tag and the terminator.
            char text[5];
            tagToString(static_cast<std::uint32_t>(id), text);
            chosen.emplace_back(text);
        });
    }
    auto* window = new CUIFPChecklist;
    SafePtr<CComponent> alive(window);
    for (const char* id : {"plan", "fuel", "hevy", "envr"}) act(window, id);
    EXPECT_EQ(chosen, (std::vector<std::string>{"sfpl", "sful", "sbag", "envo"}));

    // A member function of a local class can't use an automatic variable of the enclosing
    // function, so this is static as well.
    static bool succeed;
    succeed = false;
    struct Starter : CWindowsWorld {
        bool startFlightPlan() override { return succeed; }
    } starter;
    const ScopedSeam<CWindowsWorld> seam(setWindowsWorld, &starter);
    act(window, "begn");
    EXPECT_TRUE(alive) << "a start that fails keeps the window";
    window->setPosition(21, 31);
    // The old window goes and another takes its place under the same id, so it is looked up again
    // on the desktop. It should stand at 21,31, where the old one was moved.
    act(window, "ZOOM");
    EXPECT_FALSE(alive);
    auto* small = dynamic_cast<CUIFPChecklist*>(desktop->findById(makeTag("fpck")));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->compact, 1);
    EXPECT_EQ(small->x, 21);
    EXPECT_EQ(small->y, 31);
    SafePtr<CComponent> smallAlive(small);
    // The same button now succeeds, and this time the window must close.
    succeed = true;
    act(small, "begn");
    EXPECT_FALSE(smallAlive);
    delete bar;
}

TEST_F(FPChecklist, ThePlanGoingClosesTheWindow) {
    auto* window = new CUIFPChecklist;
    SafePtr<CComponent> alive(window);
    // Taking the plan away from the vehicle has to reach the window as the notice that the plan is
    // gone. The window then deletes itself, so there is no delete here.
    vehicle->setFlightPlanPart(nullptr);
    EXPECT_FALSE(alive);
}

}  // namespace
