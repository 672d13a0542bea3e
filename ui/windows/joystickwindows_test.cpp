/*
 * Drives both joystick windows against a device built in memory, with a test clock and a temporary
 * folder. The tests change element values directly, send notices as if from a control and run idle
 * passes, then read the lists, the maps, the hold counts and the saved files. The fixture builds
 * the globals the windows rely on and puts the shared ones back afterwards, because the maps and
 * the static flags outlive a single test.
 */
#include "ui/windows/joystickwindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/flight/helicopter.h"
#include "core/input/joycontrol.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/windows/testing/source_data.h"
#include "wincore/testing/joystick_manager.h"

namespace {

using Joystick::joystickManager;

// Adds only a name to the base class; the tests put their devices in by hand.
class CJoyWindowsInterface : public Joystick::CJoyInterface {
public:
    CJoyWindowsInterface() : CJoyInterface("Test") {}
};

// A device of axes from 0 to 65,535 at rest in the middle, and buttons.
Joystick::SDevice* makeJoyDevice(const char* name, int axes, int buttons) {
    auto* device = new Joystick::SDevice;
    device->setName(name);
    for (int i = 0; i < axes; ++i) {
        auto* axis = new Joystick::SAxis(Joystick::kRoleNone);
        axis->setName(("Axis " + std::to_string(i)).c_str());
        axis->max = 65535;
        // Live and held value start out equal, so a later difference between them comes from the
        // test itself.
        axis->current = axis->heldValue = 32768;
        device->addAxis(axis);
    }
    for (int i = 0; i < buttons; ++i) {
        auto* button = new Joystick::SButton;
        button->setName(("Button " + std::to_string(i)).c_str());
        device->addButton(button);
    }
    return device;
}

// Each test gets a stick with three axes and four buttons, and no vehicle unless it sets one.
class JoystickWindowsTest : public ::testing::Test {
protected:
    JoystickWindowsTest() {
        // The windows are built from their .win files, which have to be in the temporary folder
        // first.
        copySourceData({"UI"});
        // The tests look for this name to see whether a change was saved.
        joystickManager->fileName = "control.txt";
        face = new CJoyWindowsInterface;
        joystickManager->addInterface(face);
        stick = makeJoyDevice("Stick", 3, 4);
        face->addDevice(stick);
        control = new CJoystickControl;
        joystickManager->loaded = 1;
        situation_.world();
    }
    ~JoystickWindowsTest() override {
        delete control;
        // Runs while the scoped manager still exists, as members are destroyed after this body.
        // The next pointer is read before the delete, since it lies in the object that goes.
        for (Joystick::CJoyInterface* i = joystickManager->interfaces; i;) {
            Joystick::CJoyInterface* next = i->next;
            joystickManager->removeInterface(i);
            delete i;
            i = next;
        }
        // The maps are global and point to elements of this test's devices, so they are emptied
        // before another test can read them.
        aircraftAxes.clearElements();
        helicopterAxes.clearElements();
        groundAxes.clearElements();
        gCurrentObject = nullptr;
        // Both flags are static; without the reset the outcome of a test would depend on the one
        // that ran before it.
        CUISetupAxes::allAxes = false;
        CUITestControls::lockFlag = true;
    }

    Joystick::SAxis* axis(int i) const { return joystickManager->axisAt(i); }
    static CTableList* table(CComponent* window, const char* id) {
        return dynamic_cast<CTableList*>(window->findById(makeTag(id)));
    }
    // Calls the window's handler directly and leaves the control's own state alone. A missing
    // control fails the test but returns only from this helper, not from the test body.
    static void tell(CZylWindow* window, const char* id, std::uint32_t event, std::intptr_t data = 0) {
        CComponent* control = window->findById(makeTag(id));
        ASSERT_NE(control, nullptr) << id;
        window->eventNotice(control, event, data);
    }
    // Idle passes with the clock moved on by the seconds before each.
    void pass(CComponent* window, double seconds) {
        clock_.advance(seconds);
        window->idle();
    }
    // If several alerts are open, the last child of the desktop wins; with none the text is empty.
    static std::string alertText() {
        std::string text;
        char buffer[256];
        for (CComponent* child : desktop->children())
            if (auto* alert = dynamic_cast<CAlert*>(child))
                text = alert->getChildText(makeTag("mesg"), buffer, sizeof buffer);
        return text;
    }

    // The folder comes first, so it is in place before the other members are built and goes after
    // them.
    ScopedTempCurrentFolder folder_;
    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedSituation situation_;
    ScopedDesktop screen_{1024, 768};
    uitesting::ScopedTestClock clock_;
    CJoyWindowsInterface* face = nullptr;
    Joystick::SDevice* stick = nullptr;
    CJoystickControl* control = nullptr;
};

TEST_F(JoystickWindowsTest, AnAxisMovedByAnEighthBindsToThePickedRowWithinASecond) {
    aircraftAxes.clearElements();
    // Begins with axis 2 on the aileron so that the binding has a row to take it from.
    aircraftAxes.setElement(0, axis(2));  // the axis goes from the aileron to the elevator
    auto* window = new CUISetupAxes;
    window->idle();  // the poll timer starts
    CTableList* list = table(window, "list");
    ASSERT_EQ(list->rowCount(), 9);
    EXPECT_STREQ(list->getCellText(0, 1), "Axis 2");
    // Row 1 of the grouped table is the elevator, axis 1.
    list->selectRow(1, false, false);
    EXPECT_EQ(window->selectedAxis, 1);

    // An eighth of the range is 8,191.875, so 8,000 does not bind. The poll still remembers 40768
    // as the new starting point.
    axis(2)->current = 32768 + 8000;  // short of 65,535 / 8
    pass(window, 1.0);
    EXPECT_EQ(aircraftAxes.element(1), nullptr);
    axis(2)->current = 32768 + 8000 + 8200;  // 8,200 on from where it was last seen
    // Half a second after the last poll the timer is not due, so the larger move has not been
    // looked at yet. The second half makes it due.
    pass(window, 0.5);
    EXPECT_EQ(aircraftAxes.element(1), nullptr) << "the poll runs once a second";
    pass(window, 0.5);
    EXPECT_EQ(aircraftAxes.element(1), axis(2));
    EXPECT_EQ(aircraftAxes.element(0), nullptr) << "taken from the other row of the set";
    EXPECT_STREQ(list->getCellText(1, 1), "Axis 2");
    EXPECT_STREQ(list->getCellText(0, 1), "");
    // Binding saves by itself; the test asks for no write.
    EXPECT_TRUE(std::filesystem::exists("control.txt"));
    delete window;
}

TEST_F(JoystickWindowsTest, WithoutAPickedRowNeitherAMoveNorClearTouchesTheMaps) {
    aircraftAxes.setElement(0, axis(0));
    auto* window = new CUISetupAxes;
    window->idle();
    // From 32768 down to 0 is four times the distance needed, so only the missing pick keeps this
    // move from binding.
    axis(1)->current = 0;
    pass(window, 1.0);
    tell(window, "clra", kNoticeAction);
    // Checks each slot of the map, so a stray binding anywhere in it would show.
    for (int i = 0; i < aircraftAxes.count(); ++i) EXPECT_EQ(aircraftAxes.element(i), i == 0 ? axis(0) : nullptr) << i;
    // The same notice works as soon as a row is picked, which shows that the pick was what it
    // lacked.
    table(window, "list")->selectRow(0, false, false);
    tell(window, "clra", kNoticeAction);
    EXPECT_EQ(aircraftAxes.element(0), nullptr);
    delete window;
}

TEST_F(JoystickWindowsTest, TheAllAxesBoxSwitchesTheTableAndKeepsThePickedAxis) {
    auto* window = new CUISetupAxes;
    CTableList* list = table(window, "list");
    list->selectRow(8, false, false);  // "Prop", axis 14
    tell(window, "alla", kNoticeCheck);
    // In the full table rows and axis numbers agree, so axis 14 is selected in row 14.
    ASSERT_EQ(list->rowCount(), 18);
    EXPECT_STREQ(list->getCellText(14, 0), "Prop 1");
    EXPECT_TRUE(list->isRowSelected(14));
    // The grouped table has no axis 8, which leaves the list without a selection while the window
    // still remembers the number.
    list->selectRow(8, false, false);  // "Throttle 3"
    tell(window, "alla", kNoticeUncheck);
    EXPECT_EQ(list->rowCount(), 9);
    EXPECT_EQ(list->selectionCount(), 0);
    EXPECT_EQ(window->selectedAxis, 8) << "kept for the next table that has it";
    delete window;
    // A second window shows that allAxes does not belong to the first one.
    window = new CUISetupAxes;
    EXPECT_EQ(table(window, "list")->rowCount(), 9) << "the flag outlives the window";
    delete window;
}

TEST_F(JoystickWindowsTest, TheUserVehicleChoosesTheSetAndOnlyThreeSetsExist) {
    CHelicopter helicopter;
    // The window asks for the user's vehicle in its constructor, so this has to be set before it
    // is made.
    gCurrentObject = &helicopter;
    auto* window = new CUISetupAxes;
    EXPECT_EQ(window->axisSet, 1);
    CTableList* list = table(window, "list");
    ASSERT_EQ(list->rowCount(), 6);
    // Row 3 holds axis 5 and row 4 holds axis 3: the helicopter table is not in the order of its
    // numbers.
    EXPECT_STREQ(list->getCellText(3, 0), "Collective");
    EXPECT_STREQ(list->getCellText(4, 0), "Trim");
    tell(window, "type", kNoticeSelect, 2);
    EXPECT_EQ(list->rowCount(), 3);
    // The set number is stored before the list is rebuilt, and the rebuild is where the fatal
    // error is raised.
    EXPECT_FATAL(tell(window, "type", kNoticeSelect, 3), "Unsupported axis set");
    delete window;
    // Cleared before the next window opens, so that it finds no vehicle and falls back to set 0.
    // The helicopter is also a local, and the pointer must not outlast it.
    gCurrentObject = nullptr;
    window = new CUISetupAxes;
    EXPECT_EQ(window->axisSet, 0);
    delete window;
}

TEST_F(JoystickWindowsTest, EachJoystickWindowHoldsTheElementsAndClosesTheOther) {
    auto* axes = new CUISetupAxes;
    // Turns false once the window is deleted, so the test can ask without touching a dead object.
    SafePtr<CComponent> axesAlive(axes);
    EXPECT_EQ(axis(0)->holdCount, 1);
    CComponent* test = openTestControlsWindow();
    ASSERT_NE(test, nullptr);
    SafePtr<CComponent> testAlive(test);
    EXPECT_FALSE(axesAlive);
    // The old window gave back its hold and the new one kept its own. A count of 2 would mean that
    // a release was missed, 0 that the elements were let go.
    EXPECT_EQ(axis(0)->holdCount, 1) << "one window, one hold";
    axes = new CUISetupAxes;
    EXPECT_FALSE(testAlive);
    EXPECT_EQ(axis(0)->holdCount, 1);
    delete axes;
    EXPECT_EQ(axis(0)->holdCount, 0);
}

TEST_F(JoystickWindowsTest, TheTestButtonRunsTheMenuBarsTestControlsCommand) {
    // Static because the callback captures nothing, and set to 0 separately so that a repeated run
    // in one process starts anew.
    static int chosen = 0;
    chosen = 0;
    auto* bar = new CZylMenuBar(desktop);
    // The window finds the bar on the desktop by this id, not by its type alone.
    bar->id = makeTag("MBar");
    CComponentMenu* menu = bar->addMenu(1, "Options");
    const auto item = static_cast<std::int32_t>(makeTag("tstc"));
    menu->addItem("Test Controls...", item, 255);
    // The callback only counts. No test window opens, so the axis window is still there to be
    // deleted below.
    menu->setItemCallback(item, [](std::int32_t, std::int32_t) { ++chosen; });
    auto* window = new CUISetupAxes;
    tell(window, "test", kNoticeAction);
    EXPECT_EQ(chosen, 1);
    delete window;
    delete bar;
}

TEST_F(JoystickWindowsTest, WithoutDevicesTheTestWindowIsOnlyAnAlert) {
    // Removing the one device brings the count to 0, the case in which no window is built.
    face->removeDevice(stick, true);
    EXPECT_EQ(openTestControlsWindow(), nullptr);
    EXPECT_EQ(alertText(), "No devices found.  Please connect a compatible controller.");
}

TEST_F(JoystickWindowsTest, TheTestWindowShowsAxesAndButtonsLive) {
    // Pressed before the window exists: its row still opens blank, and the first idle pass puts in
    // the mark.
    joystickManager->buttonAt(2)->current = 1;  // held as the window opens
    auto* window = openTestControlsWindow();
    ASSERT_EQ(window->axisRows.size(), 3u);
    ASSERT_EQ(window->buttonRows.size(), 4u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(window->axisRows[n].label->y, 15 + 42 * n);
        EXPECT_EQ(window->axisRows[n].slider->y, 31 + 42 * n);
        EXPECT_EQ(textOf(window->axisRows[n].label), "Axis " + std::to_string(n));
    }
    CTableList* buttons = table(window, "butn");
    EXPECT_STREQ(buttons->getCellText(2, 0), " ");
    window->idle();
    EXPECT_STREQ(buttons->getCellText(2, 0), "X");
    EXPECT_STREQ(buttons->getCellText(1, 0), " ");
    EXPECT_STREQ(buttons->getCellText(3, 1), "Button 3");
    // The window holds the elements, so value() stays at 32768 while current and the slider go to
    // 1000.
    axis(1)->current = 1000;  // the simulation sees the held value, the slider the live one
    window->idle();
    EXPECT_EQ(window->axisRows[1].slider->getValue(), 1000);
    EXPECT_EQ(axis(1)->value(), 32768);
    delete window;
}

TEST_F(JoystickWindowsTest, TheLockReleasesOnceAndIsRememberedForTheNextOpening) {
    auto* window = openTestControlsWindow();
    EXPECT_EQ(window->getChildValue(makeTag("lock")), 1);
    EXPECT_EQ(axis(0)->holdCount, 1);
    tell(window, "lock", kNoticeUncheck);
    EXPECT_EQ(axis(0)->holdCount, 0);
    delete window;
    // The uncheck already released the hold; the destructor must not do it a second time.
    EXPECT_EQ(axis(0)->holdCount, 0) << "never below 0";
    EXPECT_EQ(joystickManager->buttonAt(0)->holdCount, 0);
    // The second window starts unlocked and takes no hold at all, because lockFlag is kept between
    // openings.
    window = openTestControlsWindow();
    EXPECT_EQ(window->getChildValue(makeTag("lock")), 0);
    EXPECT_EQ(axis(0)->holdCount, 0);
    delete window;
}

TEST_F(JoystickWindowsTest, SwapReversesTheAxisAndSavesAtOnceAndDumpNamesItsFile) {
    auto* window = openTestControlsWindow();
    // Any earlier save is removed, so the file found below must come from the swap.
    std::filesystem::remove("control.txt");
    CPBGCheckBox* swap = window->axisRows[1].swap;
    swap->setState(1);
    // The notice carries the box itself as its source, which is how the window finds the row it
    // belongs to.
    window->eventNotice(swap, kNoticeCheck, 0);
    EXPECT_EQ(axis(1)->swap, 1);
    EXPECT_EQ(axis(0)->swap, 0);
    EXPECT_TRUE(std::filesystem::exists("control.txt"));
    tell(window, "dump", kNoticeAction);
    EXPECT_TRUE(std::filesystem::exists("Zyl Controller Diagnostics.txt"));
    EXPECT_EQ(alertText(), "Current values saved in the file \"Zyl Controller Diagnostics.txt\".");
    delete window;
}

TEST_F(JoystickWindowsTest, ChoosingAnotherDeviceRebuildsAndGrowsTheWindowByWhatIsMissing) {
    // Eight rows need 349, enough to make the window grow when this device is chosen.
    face->addDevice(makeJoyDevice("Pedals", 8, 1));
    auto* window = openTestControlsWindow();
    int width = 0, before = 0, boxWidth = 0, boxHeight = 0;
    window->clientArea.getSize(width, before);
    CComponent* box = window->findById(makeTag("axes"));
    box->getSize(boxWidth, boxHeight);
    const int margin = before - box->y - boxHeight;
    // Setting the popup's value is reported like a choice by the user, so no notice is sent by
    // hand here.
    window->findById(makeTag("devc"))->setValue(1);
    EXPECT_EQ(window->deviceIndex, 1);
    ASSERT_EQ(window->axisRows.size(), 8u);
    EXPECT_EQ(window->buttonRows.size(), 1u);
    EXPECT_EQ(textOf(window->axisRows[0].label), "Axis 0");
    EXPECT_EQ(window->axisRows[0].label->getParent(), box);
    // The last row begins at 15 + 42 * 7 = 309, its slider 16 lower, and the slider is 24 high:
    // 349.
    const int bottom = 15 + 42 * 7 + 16 + 24;
    int after = 0;
    window->clientArea.getSize(width, after);
    // The space that was below the box before the change is still below it afterwards.
    EXPECT_EQ(after, box->y + bottom + margin);
    // Back to three axes: the rows are fewer, but the height has to stay.
    window->findById(makeTag("devc"))->setValue(0);
    int again = 0;
    window->clientArea.getSize(width, again);
    EXPECT_EQ(again, after) << "it never shrinks";
    delete window;
}

}  // namespace
