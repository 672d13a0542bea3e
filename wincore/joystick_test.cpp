/*
 * Tests the joystick elements, devices and manager on devices built by hand, so no hardware is
 * needed. The element tests feed raw numbers to update() and compare what value() shows after
 * reversal, calibration, null zone, holding and release. The manager tests share a fixture with
 * one started interface and a four-axis stick. They check the compatibility slots, indexing and
 * labels, and they write, damage or hand-craft a settings file in a temporary folder to see what
 * reading it back changes.
 */
#include "wincore/joystick.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"

namespace Joystick {
namespace {

// An interface whose devices the test builds by hand.
class CTestInterface : public CJoyInterface {
public:
    explicit CTestInterface(const char* n = "Test") : CJoyInterface(n) {}
    bool start() override {
        ++starts;
        // The base class starts first, whatever startAnswer says, because && evaluates its left
        // side first. An interface told to fail has therefore still been through its start; only
        // the answer differs.
        return CJoyInterface::start() && startAnswer;
    }
    bool poll() override {
        ++polls;
        return CJoyInterface::poll();
    }
    int starts = 0;
    int polls = 0;
    bool startAnswer = true;
};

// Names go by position, not by role, so a lone rudder axis is still called "X Axis". axisRoles
// needs at least axes entries, and axes may not exceed 5, the number of names in the table. The
// result is not opened yet, and the caller must delete it or hand it to an interface.
SDevice* makeDevice(const char* deviceName, int axisRoles[], int axes, int hats, int buttons) {
    auto* d = new SDevice;
    d->setName(deviceName);
    static const char* const kAxisNames[] = {"X Axis", "Y Axis", "Z Axis", "RZ Axis", "Slider 0"};
    for (int i = 0; i < axes; ++i) {
        auto* a = new SAxis(axisRoles[i]);
        a->setName(kAxisNames[i]);
        d->addAxis(a);
    }
    for (int i = 0; i < hats; ++i) {
        auto* h = new SHat;
        // The joined string dies at the end of this statement, so setName must not keep the
        // pointer it gets.
        h->setName(("POV Hat " + std::to_string(i)).c_str());
        d->addHat(h);
    }
    for (int i = 0; i < buttons; ++i) {
        auto* b = new SButton;
        b->setName(("Button " + std::to_string(i)).c_str());
        d->addButton(b);
    }
    return d;
}

// Binary mode keeps "\r\n" as two characters, which the settings tests compare. A file that can't
// be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the old content. The stream closes on return, so a read that follows sees the whole
// text.
void spill(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// ---- elements ----

TEST(JoystickAxis, NullZoneSnapsNearTheCentre) {
    // A new axis has its centre at 32767. 31500 is 1267 away and snaps, 31000 is 1767 away and
    // passes unchanged; above the centre the limit lies between 1633 (34400) and 1733 (34500).
    struct Case {
        std::int32_t raw, expected;
    } cases[] = {{31500, 32767}, {31000, 31000}, {34400, 32767}, {34500, 34500},
                 {32767, 32767}, {0, 0},         {65535, 65535}};
    for (const Case& c : cases) {
        SAxis axis;
        axis.update(c.raw);
        EXPECT_EQ(axis.value(), c.expected) << c.raw;
    }
}

TEST(JoystickAxis, AValueOnTheEdgeOfTheNullZoneStaysWhereItIs) {
    // 30000 either side of the centre with a tenth as zone: the edges are exactly 3000 away.
    struct Case {
        // The comparison is strict: 29767 is 3000 below the centre and stays, 29768 is 2999 below
        // and snaps. setMin and setMax leave the centre at 32767, which makes both sides equally
        // wide.
        std::int32_t raw, expected;
    } cases[] = {{29767, 29767}, {29768, 32767}, {35766, 32767}, {35767, 35767}};
    for (const Case& c : cases) {
        SAxis axis;
        axis.setMin(2767);
        axis.setMax(62767);
        axis.nullZone = 0.1f;
        axis.update(c.raw);
        EXPECT_EQ(axis.value(), c.expected) << c.raw;
    }
}

TEST(JoystickAxis, SwapReversesBeforeCalibrationAndNullZone) {
    SAxis axis;
    axis.swap = 1;
    // Reversing mirrors the value within the range: 0 + 65535 - 1000 = 64535.
    axis.update(1000);
    EXPECT_EQ(axis.value(), 64535);
    axis.update(34400);  // reversed to 31135, just inside the null zone
    EXPECT_EQ(axis.value(), 32767);
}

TEST(JoystickAxis, AutoCalibrationWidensOnlyUpToTheZones) {
    SAxis axis;
    axis.setMin(1000);
    axis.setMax(60000);
    axis.minZone = 500;
    axis.maxZone = 62000;
    axis.autoCalibrate = 1;
    // 700 lies below min but above minZone, so min follows it. The next value, 100, is past the
    // zone and pulls min only as far as 500; 65535 likewise stops at maxZone.
    axis.update(700);
    EXPECT_EQ(axis.min, 700);
    axis.update(100);
    EXPECT_EQ(axis.min, 500);
    axis.update(65535);
    EXPECT_EQ(axis.max, 62000);
}

TEST(JoystickElement, AReleasedButtonStaysUpUntilTheDeviceLetsGoAndPressesAgain) {
    SButton button;
    button.update(1);
    // Release hides the press from readers although the device still reports it. Only a reported 0
    // ends that state, so a button kept down can't count as a second press.
    button.release();
    EXPECT_EQ(button.value(), 0);
    button.update(1);  // still held down on the device
    EXPECT_EQ(button.value(), 0);
    button.update(0);
    button.update(1);
    EXPECT_EQ(button.value(), 1);
}

TEST(JoystickElement, HoldFreezesWhatReadersSeeUntilTheLastHoldEnds) {
    SAxis axis;
    axis.update(10000);
    axis.hold(true);
    // Holds are counted, so two holds need two releases before the new value shows. Meanwhile
    // update() goes on storing into current, and that is why 50000 appears at once when the last
    // hold ends.
    axis.hold(true);
    axis.update(50000);
    EXPECT_EQ(axis.value(), 10000);
    EXPECT_EQ(axis.current, 50000);
    axis.hold(false);
    EXPECT_EQ(axis.value(), 10000);
    axis.hold(false);
    EXPECT_EQ(axis.value(), 50000);
    axis.hold(false);  // never below zero
    EXPECT_EQ(axis.holdCount, 0);
}

TEST(JoystickElement, ReleaseWhileHeldLeavesTheLiveValue) {
    SButton button;
    button.update(1);
    button.hold(true);
    // During a hold, readers see a stored value apart from current. Release clears what readers
    // see and leaves current at 1.
    button.release();
    EXPECT_EQ(button.value(), 0);
    EXPECT_EQ(button.current, 1);
}

class JoystickHatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With zero axes makeDevice reads no role; the array has one entry because C++ has no
        // arrays of length zero.
        int none[1] = {};
        device = makeDevice("Stick", none, 0, 1, 2);
        device->open();
        hat = device->hatList();
    }
    void TearDown() override { delete device; }

    // Joins the names of all pressed buttons, each followed by a semicolon, so that a comparison
    // also fails when a second button is down by mistake.
    std::string pressed() const {
        std::string names;
        for (SElement* b = device->buttons; b; b = b->next)
            if (b->value()) names += std::string(b->getName()) + ";";
        return names;
    }

    SDevice* device = nullptr;
    SHat* hat = nullptr;
};

TEST_F(JoystickHatTest, OpeningMakesEightNamedDirectionButtonsAfterTheOrdinaryOnes) {
    // Two ordinary buttons and eight directions for the one hat. The directions exist only once
    // the device has been opened.
    ASSERT_EQ(device->buttonCount, 10);
    EXPECT_EQ(hat->firstButton, device->buttons->next->next);
    EXPECT_STREQ(device->buttons->next->next->getName(), "POV Hat 0 Up");
    EXPECT_TRUE(hat->firstButton->isPovButton());
    device->open();  // a second open makes no second set
    EXPECT_EQ(device->buttonCount, 10);
    // Renaming a hat after opening also renames its direction buttons. The second in the list is
    // Up Right, the next one clockwise from Up.
    hat->setName("Coolie");
    EXPECT_STREQ(hat->firstButton->next->getName(), "Coolie Up Right");
}

// A button goes down only when the angle matches its direction exactly. 100 lies between Right
// (90) and Down Right (135) and presses none, and neither does -1, yet the hat reports both
// numbers unchanged. The cases run on one hat, so each update must also let go of the button
// pressed before.
TEST_F(JoystickHatTest, EachDirectionPressesExactlyItsButton) {
    struct Case {
        std::int32_t degrees;
        const char* pressed;
    } cases[] = {{0, "POV Hat 0 Up;"},
                 {90, "POV Hat 0 Right;"},
                 {135, "POV Hat 0 Down Right;"},
                 {315, "POV Hat 0 Up Left;"},
                 {-1, ""},
                 {100, ""}};
    for (const Case& c : cases) {
        hat->update(c.degrees);
        EXPECT_EQ(pressed(), c.pressed) << c.degrees;
        EXPECT_EQ(hat->value(), c.degrees);
    }
}

TEST(JoystickDevice, ElementListsInsertAndRemoveInPlace) {
    SDevice device;
    auto* a = new SAxis;
    auto* b = new SAxis;
    auto* c = new SAxis;
    device.addAxis(a);
    // The list starts as a alone; inserting on both sides of it gives b, a, c and so covers a new
    // head and a new tail.
    EXPECT_TRUE(device.insertAxisBefore(b, a));
    EXPECT_TRUE(device.insertAxisAfter(c, a));
    EXPECT_EQ(device.axes, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(device.axisCount, 3);
    // This axis is in no list, so it is refused both as a place to insert at and as something to
    // remove.
    SAxis stray;
    EXPECT_FALSE(device.insertAxisBefore(&stray, &stray));
    EXPECT_FALSE(device.removeAxis(&stray));
    EXPECT_TRUE(device.removeAxis(a));
    EXPECT_EQ(a->device, nullptr);
    EXPECT_EQ(device.axisCount, 2);
    EXPECT_EQ(b->next, c);
    // Removing unlinks the axis and clears its device pointer but does not destroy it, so the test
    // does. The two axes still listed are left to the device.
    delete a;
}

// ---- the manager ----

class JoystickManagerTest : public ::testing::Test {
protected:
    // The first interface is not started by addInterface, so the fixture starts it by hand once
    // its stick is in place. The fourth axis gets no role, which leaves the rudder slot free for
    // the tests.
    void SetUp() override {
        manager.fileName = folder / "control.txt";
        first = new CTestInterface("DirectInput");
        manager.addInterface(first);
        int roles[] = {kRoleX, kRoleY, kRoleThrottle, kRoleNone};
        stick = makeDevice("Stick", roles, 4, 1, 3);
        first->addDevice(stick);
        first->start();
    }
    std::string path() const { return manager.fileName; }

    // Declared before the manager: members are destroyed in reverse order, so the folder outlives
    // the manager whose file lies in it.
    TempFolder folder;
    CManager manager;
    CTestInterface* first = nullptr;
    SDevice* stick = nullptr;
};

TEST_F(JoystickManagerTest, OnlyInterfacesJoiningALaterPlaceStartAtOnce) {
    EXPECT_EQ(first->starts, 1);  // the fixture's own start
    auto* second = new CTestInterface("EPIC");
    manager.addInterface(second);
    EXPECT_EQ(second->starts, 1);
    EXPECT_EQ(manager.interfaceCount, 1);
    // Adding an interface that is already listed does not start it again.
    manager.addInterface(second);
    EXPECT_EQ(second->starts, 1);
}

TEST_F(JoystickManagerTest, StartStopsAfterTheFirstInterfaceThatFails) {
    auto* second = new CTestInterface("EPIC");
    manager.addInterface(second);
    // The second interface keeps the one start it got from addInterface, because the manager never
    // reaches it. The manager counts as loaded all the same.
    first->startAnswer = false;
    EXPECT_FALSE(manager.start());  // no file yet
    EXPECT_EQ(second->starts, 1);
    EXPECT_TRUE(manager.loaded);
}

TEST_F(JoystickManagerTest, CompatibilityTakesAxesByRoleTheFirstHatAndOrdinaryButtons) {
    EXPECT_EQ(manager.compatAxes[0], manager.axisAt(0));
    EXPECT_EQ(manager.compatAxes[1], manager.axisAt(1));
    EXPECT_EQ(manager.compatAxes[2], manager.axisAt(2));
    EXPECT_EQ(manager.compatAxes[3], nullptr);  // no rudder
    EXPECT_EQ(manager.compatHat, stick->hats);
    EXPECT_EQ(manager.compatButtons[0], manager.buttonAt(0));
    EXPECT_EQ(manager.compatButtons[2], manager.buttonAt(2));
    EXPECT_EQ(manager.compatButtons[3], nullptr) << "hat direction buttons take no slot";
    // The sequence numbers count from 1: slot 2 holds the third button.
    EXPECT_EQ(manager.compatSequence[2], 3);

    // Slots must not point at a device that is gone, so they are emptied even though the device
    // stays in the list.
    first->removeDevice(stick, false);  // unplugged, still listed
    EXPECT_EQ(manager.compatAxes[0], nullptr);
    EXPECT_EQ(manager.compatHat, nullptr);
    EXPECT_EQ(manager.compatButtons[0], nullptr);
}

TEST_F(JoystickManagerTest, IndexingRunsThroughEveryDevice) {
    int roles[] = {kRoleRudder};
    SDevice* pedals = makeDevice("Pedals", roles, 1, 0, 1);
    first->addDevice(pedals);
    EXPECT_EQ(manager.deviceCount(), 2);
    EXPECT_EQ(manager.axisCount(), 5);
    // Hat directions count here, unlike in the compatibility slots: 3 + 8 on the stick and 1 on
    // the pedals make 12, which puts the pedals' button at index 11.
    EXPECT_EQ(manager.buttonCount(), 12);
    EXPECT_EQ(manager.deviceAt(1), pedals);
    EXPECT_EQ(manager.axisAt(4), pedals->axes);
    EXPECT_EQ(manager.buttonAt(11), pedals->buttons);
    EXPECT_EQ(manager.axisAt(5), nullptr);
    // The pedals arrived after the start, and their rudder axis still fills the free slot without
    // another call.
    EXPECT_EQ(manager.compatAxes[3], pedals->axes);
}

TEST_F(JoystickManagerTest, LabelsNameTheDeviceOnlyWhenThereAreSeveral) {
    StringSB label;
    manager.elementLabel(stick->axes, label);
    EXPECT_STREQ(label.text(), "X Axis");
    int roles[] = {kRoleRudder};
    // A null name leaves the device unnamed, and the label then shows "undefined" in its place. An
    // axis that belongs to no device gets "unknown" instead.
    SDevice* pedals = makeDevice(nullptr, roles, 1, 0, 0);
    first->addDevice(pedals);
    manager.elementLabel(stick->axes, label);
    EXPECT_STREQ(label.text(), "X Axis (Stick)");
    manager.elementLabel(pedals->axes, label);
    EXPECT_STREQ(label.text(), "X Axis (undefined)");
    SAxis loose;
    manager.elementLabel(&loose, label);
    EXPECT_STREQ(label.text(), "undefined (unknown)");
}

TEST_F(JoystickManagerTest, FindsTheAxisMovedByAQuarterAndTheButtonPressed) {
    std::int32_t index = -1;
    SAxis* y = manager.axisAt(1);
    // A quarter of 65535 is 16383 in whole numbers, so a move of 16382 is too small and one of
    // 16383 is enough. The axis returns to 40000 in between to give both moves the same starting
    // point.
    y->update(40000);
    y->update(40000 + 16382);  // just short of a quarter
    EXPECT_EQ(manager.findMovedAxis(&index), nullptr);
    y->update(40000);
    y->update(40000 - 16383);
    EXPECT_EQ(manager.findMovedAxis(&index), y);
    EXPECT_EQ(index, 1);

    SButton* b = manager.buttonAt(2);
    b->update(1);
    EXPECT_EQ(manager.findPressedButton(&index), b);
    EXPECT_EQ(index, 2);
    // Without the release, a button kept down would be found again by each later search, as the
    // second call shows it is not.
    EXPECT_EQ(b->value(), 0) << "a learned button is released";
    EXPECT_EQ(manager.findPressedButton(&index), nullptr);
}

TEST_F(JoystickManagerTest, CalibrationsAtTheEndsOfTheNumberRangeAreSafeToUse) {
    // Whatever numbers the settings file holds, no difference of them may overflow.
    spill(path(),
          "Begin Controller Settings\nVersion: 65536\n*** Begin Interface\nName: DirectInput\nVersion: 65536\n"
          "*** Begin Device\nName: Stick\nVersion: 65536\n"
          "*** Begin Axis\nName: X Axis\nVersion: 65536\nmin: -2147483648\nmax: 2147483647\ncenter: 0\n"
          "nullzone: 0.05\nminzone: 0\nmaxzone: 65535\nswap: 0\n"
          "*** Begin Axis\nName: Y Axis\nVersion: 65536\nmin: 0\nmax: -2147483648\ncenter: 2147483647\n"
          "nullzone: 0.05\nminzone: 0\nmaxzone: 65535\nswap: 1\n"
          "--- End Device (Stick)\n--- End Interface (DirectInput)\nEnd Controller Settings\n");
    // The axis blocks in this text have no end lines; the next begin line is enough to close one.
    ASSERT_TRUE(manager.readFile());
    SAxis* x = manager.axisAt(0);
    SAxis* y = manager.axisAt(1);
    // Makes sure that the extreme numbers really arrived. With ordinary calibration the checks
    // below would prove nothing.
    ASSERT_EQ(x->min, INT32_MIN);
    ASSERT_EQ(y->max, INT32_MIN);
    // Five percent of either half of this range is over 100 million, so 65535 is still close to
    // the centre and snaps to 0.
    x->update(65535);
    EXPECT_EQ(x->value(), 0) << "inside a null zone that wide";
    // Reversing gives 0 - 2147483648 - 65535, which is below what 32 bits hold, so the result
    // stops at the lowest number. Its distance from the centre doesn't fit 32 bits either.
    y->update(65535);
    EXPECT_EQ(y->value(), INT32_MIN) << "reversed past the lowest number: held there";
    std::int32_t index = -1;
    EXPECT_EQ(manager.findMovedAxis(&index), y);
    EXPECT_EQ(index, 1);
}

TEST_F(JoystickManagerTest, HoldAllFreezesEveryElement) {
    SAxis* x = manager.axisAt(0);
    x->update(1000);
    manager.holdAll(true);
    x->update(60000);
    EXPECT_EQ(x->value(), 1000);
    EXPECT_EQ(manager.holdCount, 1);
    manager.holdAll(false);
    EXPECT_EQ(x->value(), 60000);
    EXPECT_EQ(manager.holdCount, 0);
}

TEST_F(JoystickManagerTest, TheSettingsFileRestoresCalibrationAndCompatibility) {
    SAxis* x = manager.axisAt(0);
    x->setMin(1200);
    x->setMax(64000);
    // 0.125 is exact in binary and in six decimals, so the round trip loses nothing.
    x->nullZone = 0.125f;
    x->swap = 1;
    // Slot 0 held button 0 before. Choosing another one shows later that the slot came from the
    // file and not from the automatic assignment.
    manager.compatButtons[0] = manager.buttonAt(2);
    // This fixture never calls manager.start(), so the test sets the flag itself before writing.
    manager.loaded = 1;
    manager.writeFile();
    std::string text = slurp(path());
    // A search backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(text.rfind("Begin Controller Settings\r\nVersion: 65536\r\n", 0), 0u);
    EXPECT_NE(text.find("*** Begin Axis\r\nName: X Axis\r\nVersion: 65536\r\nmin: 1200\r\nmax: 64000\r\n"
                        "center: 32767\r\nnullzone: 0.125000\r\nminzone: 0\r\nmaxzone: 65535\r\nswap: 1\r\n"
                        "--- End Axis (X Axis)\r\n"),
              std::string::npos);
    // An empty slot is written too, with "undefined" for all three names.
    EXPECT_NE(text.find("Axis 3\r\n  Interface: undefined\r\n  Device: undefined\r\n  Element: undefined\r\n"),
              std::string::npos);

    // Everything saved is put back to other values first, so the checks after readFile can't pass
    // on what was left in memory.
    x->setMin(0);
    x->setMax(65535);
    x->nullZone = 0.05f;
    x->swap = 0;
    manager.clearCompatibility();
    EXPECT_TRUE(manager.readFile());
    EXPECT_EQ(x->min, 1200);
    EXPECT_EQ(x->max, 64000);
    EXPECT_FLOAT_EQ(x->nullZone, 0.125f);
    EXPECT_EQ(x->swap, 1);
    EXPECT_EQ(manager.compatButtons[0], manager.buttonAt(2));
    EXPECT_EQ(manager.compatAxes[0], x);
}

// The settings are written at every start and stop: a kill at any moment of the write, or
// a disk without room, leaves a whole file, the old or the new.
TEST_F(JoystickManagerTest, TheSettingsFileIsNeverLeftCutShort) {
    SAxis* x = manager.axisAt(0);
    manager.loaded = 1;
    std::vector<std::string> wholes;
    // 1200 and 7 also differ in length, so the two whole files have different sizes and a mixture
    // of them matches neither.
    for (int min : {1200, 7}) {
        x->setMin(min);
        ASSERT_TRUE(manager.writeFile());
        wholes.push_back(slurp(path()));
    }
    childprocess::expectWholeAfterKills(path(), 30, [&](unsigned i) {
        x->setMin(i % 2 ? 1200 : 7);
        manager.writeFile();
    }, wholes);

    const std::string old = slurp(path());
    // 4444 is in neither earlier file, so any trace of the failed write would show. There is room
    // for half the old text only: writeFile has to report failure and leave the old file alone.
    x->setMin(4444);
    EXPECT_EQ(childprocess::runOnAFullDisk(old.size() / 2, [&] { return manager.writeFile() ? 1 : 0; }), 0);
    EXPECT_EQ(slurp(path()), old);
}

TEST_F(JoystickManagerTest, ReadsLfOnlyFilesAndKeepsTheLastCharacterOfEveryLine) {
    spill(path(),
          "Begin Controller Settings\nVersion: 65536\n*** Begin Interface\nName: DirectInput\nVersion: 65536\n"
          "*** Begin Device\nName: Stick\nVersion: 65536\n*** Begin Axis\nName: Y Axis\nVersion: 65536\n"
          "min: 17\nmax: 60009\ncenter: 30001\nnullzone: 0.2\nminzone: 3\nmaxzone: 65533\nswap: 1");
    EXPECT_TRUE(manager.readFile());
    SAxis* y = manager.axisAt(1);
    // A reader that cut one character too many from a line would give 1 here, and 6000 instead of
    // 60009 below.
    EXPECT_EQ(y->min, 17);
    EXPECT_EQ(y->max, 60009);
    EXPECT_EQ(y->center, 30001);
    EXPECT_EQ(y->maxZone, 65533);
    EXPECT_EQ(y->swap, 1) << "a last line without a line end is read whole";
}

TEST_F(JoystickManagerTest, AFileOfAnotherVersionChangesNothing) {
    SAxis* x = manager.axisAt(0);
    manager.loaded = 1;
    x->setMin(999);
    manager.writeFile();
    std::string text = slurp(path());
    // The first match is the version in the file's header, not one of an interface or device. Both
    // texts are 14 characters long, so nothing else moves.
    text.replace(text.find("Version: 65536"), 14, "Version: 65537");
    spill(path(), text);
    x->setMin(0);
    manager.clearCompatibility();
    EXPECT_FALSE(manager.readFile());
    EXPECT_EQ(x->min, 0);
    EXPECT_EQ(manager.compatAxes[0], nullptr);
}

TEST_F(JoystickManagerTest, CompatibilityIndicesOutsideTheSlotsAreIgnored) {
    // Empties the slots that the fixture's stick had filled, so that whatever stands there
    // afterwards came from the file.
    manager.clearCompatibility();
    spill(path(),
          "Begin Controller Settings\r\nVersion: 65536\r\nBegin Compatibility Settings\r\n"
          "Axis 4\r\n  Interface: DirectInput\r\n  Device: Stick\r\n  Element: X Axis\r\n"
          "Axis -1\r\n  Interface: DirectInput\r\n  Device: Stick\r\n  Element: X Axis\r\n"
          "Hat 1\r\n  Interface: DirectInput\r\n  Device: Stick\r\n  Element: POV Hat 0\r\n"
          "Button 32\r\n  Interface: DirectInput\r\n  Device: Stick\r\n  Element: Button 0\r\n"
          "Button 31\r\n  Interface: DirectInput\r\n  Device: Stick\r\n  Element: Button 1\r\n"
          "Axis 3\r\n  Interface: DirectInput\r\n  Device: Stick\r\n  Element: Button 1\r\n"
          "End Compatibility Settings\r\nEnd Controller Settings\r\n");
    EXPECT_TRUE(manager.readFile());
    for (auto* slot : manager.compatAxes) EXPECT_EQ(slot, nullptr) << "a button is no axis";
    EXPECT_EQ(manager.compatHat, nullptr);
    // Slot 31 is the last one, and its entry follows four rejected ones: a bad index skips that
    // entry, not the rest of the file.
    EXPECT_EQ(manager.compatButtons[31], manager.buttonAt(1));
    for (int i = 0; i < 31; ++i) EXPECT_EQ(manager.compatButtons[i], nullptr);
}

TEST_F(JoystickManagerTest, TwoInterfacesOfOneNameBothReadTheirBlock) {
    auto* twin = new CTestInterface("DirectInput");
    manager.addInterface(twin);
    int roles[] = {kRoleX};
    twin->addDevice(makeDevice("Stick", roles, 1, 0, 0));
    spill(path(),
          "Begin Controller Settings\r\nVersion: 65536\r\n*** Begin Interface\r\nName: DirectInput\r\n"
          "Version: 65536\r\n*** Begin Device\r\nName: Stick\r\nVersion: 65536\r\n*** Begin Axis\r\nName: X Axis\r\n"
          "Version: 65536\r\nmin: 5\r\nmax: 6\r\ncenter: 7\r\nnullzone: 0.1\r\nminzone: 0\r\nmaxzone: 9\r\n"
          "swap: 0\r\n--- End Axis (X Axis)\r\n--- End Device (Stick)\r\n"
          "--- End Interface (DirectInput)\r\nBegin Compatibility Settings\r\nButton 0\r\n  Interface: DirectInput\r\n"
          "  Device: Stick\r\n  Element: Button 2\r\nEnd Compatibility Settings\r\nEnd Controller Settings\r\n");
    EXPECT_TRUE(manager.readFile());
    // One block in the file serves both interfaces of that name, on the same pass through the
    // file.
    EXPECT_EQ(manager.axisAt(0)->min, 5);
    EXPECT_EQ(twin->devices->axes->min, 5);
    EXPECT_EQ(manager.compatButtons[0], manager.buttonAt(2)) << "reading went on after the block";
}

TEST_F(JoystickManagerTest, GameSettingsReadAndWriteTheirOwnBlock) {
    struct CBlock : CGameSettings {
        void write(std::FILE* f) override { writeLine(f, "game line"); }
        void read(std::FILE* f) override {
            std::string line;
            readLine(f, line);
            seen = line;
        }
        std::string seen;
    } block;
    manager.setGameSettings(&block);
    // Null is ignored here; taking the block out goes through clearGameSettings.
    manager.setGameSettings(nullptr);
    EXPECT_EQ(manager.gameSettings, &block);
    manager.loaded = 1;
    manager.writeFile();
    EXPECT_NE(slurp(path()).find("\r\nBegin Game Settings\r\ngame line\r\nEnd Game Settings\r\n"), std::string::npos);
    EXPECT_TRUE(manager.readFile());
    EXPECT_EQ(block.seen, "game line");
    CBlock other;
    // Clearing works only with the pointer that is set, so one block can't remove another.
    manager.clearGameSettings(&other);
    EXPECT_EQ(manager.gameSettings, &block);
    // The block lives on this function's stack and the manager outlives it, so it must be taken
    // out before the test returns.
    manager.clearGameSettings(&block);
    EXPECT_EQ(manager.gameSettings, nullptr);
}

TEST_F(JoystickManagerTest, StartAndStopWriteOnlyWhenLoadedAndSavingIsOn) {
    EXPECT_FALSE(manager.start()) << "no file yet";
    EXPECT_FALSE(std::filesystem::exists(path()));
    // Stopping also resets loaded, which is why the second stop below writes nothing.
    manager.stop();  // loaded, saving on: written
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_FALSE(manager.loaded);
    std::filesystem::remove(path());
    manager.stop();
    EXPECT_FALSE(std::filesystem::exists(path())) << "not loaded";
    // Sets loaded again, so that the last check depends on saveEnabled alone.
    manager.start();
    manager.saveEnabled = 0;
    manager.stop();
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(JoystickManagerTest, UpdatePollsEveryInterface) {
    auto* second = new CTestInterface("EPIC");
    manager.addInterface(second);
    EXPECT_TRUE(manager.update());
    EXPECT_EQ(first->polls, 1);
    EXPECT_EQ(second->polls, 1);
}

TEST_F(JoystickManagerTest, TheDumpListsInterfacesAndTheMapping) {
    std::string dump = folder / "dump.txt";
    manager.writeDump(dump.c_str());
    std::string text = slurp(dump);
    for (const char* heading : {"Name:  DirectInput", "Name:          Stick", "  Default Role: 1", "  Swap:         No",
                                "Compatibility Settings", "Axis Information", "Hat Information", "Button Information"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
}

}  // namespace
}  // namespace Joystick
