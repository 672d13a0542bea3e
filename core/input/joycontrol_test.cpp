/*
 * Runs the joystick control against a made-up stick instead of hardware. The fixture registers the
 * stick with the joystick manager and creates the control last; the tests then set raw values with
 * update and check the axis sets, the button maps, the commands sent and the text of the settings
 * file. The axis sets and some of the manager's fields are global state, so TearDown clears or
 * restores them before the next test. The file goes to a temporary folder.
 */
#include "wincore/testing/joystick_manager.h"
#include "core/input/joycontrol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/input/epic.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace {

using Joystick::joystickManager;

// The joystick the tests hold: X, Y and throttle axes, four buttons and a hat.
class CTestInterface : public Joystick::CJoyInterface {
public:
    CTestInterface() : CJoyInterface("Test") {}
};

// Two axes share the throttle role so that the tests can see which one wins the slot. The hat is
// added before the buttons, yet the manager's numbering puts the four ordinary buttons at 0 to 3
// and the hat's eight directions after them.
Joystick::SDevice* makeStick() {
    auto* d = new Joystick::SDevice;
    d->setName("Stick");
    const struct {
        const char* name;
        std::int32_t role;
    } axes[] = {{"X Axis", Joystick::kRoleX},
                {"Y Axis", Joystick::kRoleY},
                {"Slider 0", Joystick::kRoleThrottle},
                {"Throttle B", Joystick::kRoleThrottle}};
    for (const auto& a : axes) {
        auto* axis = new Joystick::SAxis(a.role);
        axis->setName(a.name);
        d->addAxis(axis);
    }
    auto* hat = new Joystick::SHat;
    hat->setName("POV Hat 0");
    d->addHat(hat);
    for (int i = 0; i < 4; ++i) {
        auto* b = new Joystick::SButton;
        b->setName(("Button " + std::to_string(i)).c_str());
        d->addButton(b);
    }
    return d;
}

// Reads in binary mode so that the \r\n line ends stay visible to the comparisons.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Global because the bound callback is a plain function with no access to the fixture; SetUp
// empties it.
std::vector<std::string> dispatched;
int recordCommand(CEventHandler*, SCallbackItem*, std::intptr_t) {
    // The arguments are unused; the key comes from the event being dispatched. A "?" in the list
    // shows a call without an event or key.
    const CControlEvent* event = controlEventManager->currentEvent();
    dispatched.push_back(event && event->key ? event->key->id() : "?");
    return 1;
}

class JoystickControlTest : public ::testing::Test {
protected:
    ScopedJoystickManager joysticks_;
    void SetUp() override {
        // readGameBlock drops button lines whose ID findKey does not know, so the key sets must
        // exist before a file is read.
        keyManager->buildDefaultSets();
        dispatched.clear();
        savedFileName = joystickManager->fileName;
        savedLoaded = joystickManager->loaded;
        // Must be saved before the control is created, as its constructor sets saveEnabled to 0.
        savedSaveEnabled = joystickManager->saveEnabled;
        joystickManager->fileName = folder / "control.txt";
        face = new CTestInterface;
        joystickManager->addInterface(face);  // started at once: DirectInput is first
        stick = makeStick();
        face->addDevice(stick);
        stick->open();
        control = new CJoystickControl;
    }
    // The control goes first, while the manager still has its interfaces. Each interface is taken
    // out of the manager before it is deleted, so the manager never keeps a pointer to a deleted
    // one.
    void TearDown() override {
        delete control;
        joystickManager->removeInterface(face);
        delete face;
        // The control's constructor creates this interface but its destructor does not delete it,
        // so it is removed here.
        if (CEPICInterface* epic = currentEpicInterface) {
            joystickManager->removeInterface(epic);
            delete epic;
        }
        joystickManager->fileName = savedFileName;
        joystickManager->loaded = savedLoaded;
        joystickManager->saveEnabled = savedSaveEnabled;
        // The sets are globals and would otherwise carry pointers to this test's stick into the
        // next one.
        aircraftAxes.clearElements();
        helicopterAxes.clearElements();
        groundAxes.clearElements();
    }

    Joystick::SAxis* axis(int i) const { return joystickManager->axisAt(i); }
    Joystick::SButton* button(int i) const { return joystickManager->buttonAt(i); }
    std::vector<std::string> mapIds() const {
        std::vector<std::string> ids;
        for (std::uint32_t i = 1; i <= control->buttonMaps.count(); ++i) {
            // Four characters of the tag and the terminator.
            char text[5];
            tagToString(control->buttonMaps.at(i)->id, text);
            ids.push_back(text);
        }
        return ids;
    }

    ScopedKeyManager keys_;
    ScopedControlState controls_;
    TempFolder folder;
    std::string savedFileName;
    std::uint8_t savedLoaded = 0;
    std::uint8_t savedSaveEnabled = 1;
    CTestInterface* face = nullptr;
    Joystick::SDevice* stick = nullptr;
    CJoystickControl* control = nullptr;
};

TEST_F(JoystickControlTest, CreatingTheControlHandsItTheSettingsFileAndTheCard) {
    EXPECT_EQ(currentJoystickControl, control);
    EXPECT_EQ(joystickManager->saveEnabled, 0);
    EXPECT_EQ(joystickManager->gameSettings, &joystickSettings);
    EXPECT_NE(currentEpicInterface, nullptr);
    EXPECT_EQ(epicIsOpen(), 0) << "no card library on this machine";
    delete control;
    // TearDown deletes the control too; null turns that into a no-op.
    control = nullptr;
    EXPECT_EQ(currentJoystickControl, nullptr);
    EXPECT_EQ(joystickManager->gameSettings, nullptr);
}

TEST_F(JoystickControlTest, AxesMapFromTheirRolesAndScaleToTheirRanges) {
    control->makeDefaultAxes();
    EXPECT_EQ(aircraftAxes.element(0), axis(0));
    EXPECT_EQ(aircraftAxes.element(1), axis(1));
    EXPECT_EQ(aircraftAxes.element(6), axis(2)) << "the first throttle wins";
    EXPECT_EQ(helicopterAxes.element(5), axis(2));
    EXPECT_EQ(groundAxes.element(1), axis(2));
    // The stick has no axis with role 13, the only one that fills ground slot 2.
    EXPECT_EQ(groundAxes.element(2), nullptr);

    // The axes run from 0 to 65535 by default, so the ends give -1 and 1 on bipolar slot 0 but 0
    // and 1 on throttle slot 6. Raw 16384 is about a quarter of the way.
    struct Case {
        int index;
        std::int32_t raw;
        float expected;
    } cases[] = {{0, 0, -1.0f}, {0, 65535, 1.0f}, {6, 0, 0.0f}, {6, 65535, 1.0f}, {6, 16384, 16384.0f / 65535.0f}};
    for (const Case& c : cases) {
        aircraftAxes.element(c.index)->update(c.raw);
        EXPECT_TRUE(control->hasAxis(c.index, aircraftAxes));
        EXPECT_FLOAT_EQ(control->getAxis(c.index, aircraftAxes), c.expected) << c.index << " " << c.raw;
    }
    EXPECT_FALSE(control->hasAxis(2, aircraftAxes));
    EXPECT_EQ(control->getAxis(2, aircraftAxes), kAxisAbsent);
    // A range of zero width has no position to report, so the axis must read as absent although an
    // element is mapped.
    axis(0)->max = 0;
    axis(0)->min = 0;
    EXPECT_EQ(control->getAxis(0, aircraftAxes), kAxisAbsent) << "min equal to max";
}

TEST_F(JoystickControlTest, EveryRoleFindsItsDefaultAxis) {
    // A second device whose axes carry the other roles; the stick's come first.
    auto* box = new Joystick::SDevice;
    box->setName("Box");
    // Role 3 comes before role 8, so it keeps slot 2. Role 26 comes after the stick's throttle and
    // finds helicopter slot 5 taken. Role 9 has no slot and must turn up nowhere.
    for (std::int32_t role : {3, 8, 5, 6, 7, 13, 14, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 9})
        box->addAxis(new Joystick::SAxis(role));
    face->addDevice(box);
    control->makeDefaultAxes();

    // The cast holds because makeDefaultAxes puts nothing but axes into the sets; -1 stands for an
    // empty slot.
    auto roleAt = [](SAxisAccess& set, int index) {
        auto* e = static_cast<Joystick::SAxis*>(set.element(index));
        return e ? e->defaultRole : -1;
    };
    const std::int32_t aircraft[18] = {1, 2, 3, 16, 14, 13, 4, 5, 6, 7, 18, 19, 20, 21, 22, 23, 24, 25};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(roleAt(aircraftAxes, i), aircraft[i]) << aircraftAxisName(i);
    // No role leads to helicopter slots 3 and 4, so they stay empty even with all these axes
    // present.
    const std::int32_t helicopter[6] = {1, 2, 3, -1, -1, 4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(roleAt(helicopterAxes, i), helicopter[i]) << "helicopter " << i;
    const std::int32_t ground[3] = {1, 4, 13};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(roleAt(groundAxes, i), ground[i]) << "ground " << i;
}

TEST_F(JoystickControlTest, ValuesOutsideTheCalibrationAreClamped) {
    control->makeDefaultAxes();
    axis(0)->setMin(1000);
    axis(0)->setMax(3000);
    axis(0)->setCenter(2000);
    axis(0)->update(60000);
    // The result is that of the maximum, 3000: t = 2000 / 2000 = 1, and 2 * 1 - 1 = 1 on the
    // bipolar slot.
    EXPECT_FLOAT_EQ(control->getAxis(0, aircraftAxes), 1.0f);
}

TEST_F(JoystickControlTest, ButtonsMapInOrderAndHatsTakeTheViewCommands) {
    control->makeDefaultButtons();
    // Four ordinary buttons use up the first four ordinary IDs, and the hat's directions the first
    // eight of ten view IDs. The IDs left over get no map.
    EXPECT_EQ(mapIds(), (std::vector<std::string>{"mike", "afrt", "afex", "abrk", "cplf", "cprt", "cpup", "cpdn",
                                                  "ckup", "ckdn", "cklf", "ckri"}));
    EXPECT_EQ(control->buttonMaps.at(4)->element, button(3));
    EXPECT_EQ(control->buttonMaps.at(5)->element, stick->hatList()->firstButton);
}

TEST_F(JoystickControlTest, PressedButtonsSendTheirKeyIdsEveryFrameUntilReleased) {
    control->makeDefaultButtons();
    // poll returns at once while there is no event manager, so nothing would be recorded without
    // this one.
    CControlEventManager events;
    struct CTarget : CEventHandler {
    } target;
    CControlManager manager(1);
    manager.setTarget(&target);
    manager.bind(makeTag("mike"), recordCommand);
    manager.bind(makeTag("afex"), recordCommand);
    manager.setActive(&manager);

    button(0)->update(1);
    button(2)->update(1);
    EXPECT_TRUE(control->isCommandDown(makeTag("mike")));
    EXPECT_TRUE(control->isKeyDown(keyManager->findKey(makeTag("afex"))));
    EXPECT_FALSE(control->isKeyDown(nullptr));
    control->poll();
    control->poll();
    // Each poll sends both held buttons in the order of the map list. Button 1 is up, so "afrt" is
    // missing.
    EXPECT_EQ(dispatched, (std::vector<std::string>{"mike", "afex", "mike", "afex"}));

    control->releaseCommand(makeTag("mike"));
    EXPECT_FALSE(control->isCommandDown(makeTag("mike")));
    // Emptied so that the next check sees just the poll after the release; button 2 is still held.
    dispatched.clear();
    control->poll();
    EXPECT_EQ(dispatched, std::vector<std::string>{"afex"});
    // The manager is a local of this test and must not stay active after it ends.
    manager.setActive(nullptr);
}

TEST_F(JoystickControlTest, ButtonStateAndNamesComeFromTheManager) {
    control->makeDefaultButtons();
    button(1)->update(1);
    // Four ordinary buttons plus the eight directions of the hat.
    EXPECT_EQ(control->getButtonCount(), 12);
    EXPECT_EQ(control->getButtonState(1), 1);
    EXPECT_EQ(control->getButtonState(99), 0);
    EXPECT_STREQ(control->getButtonName(makeTag("afrt")).text(), "Button 1");
    // "camn" is the tenth ordinary ID, and with four ordinary buttons it has no default map.
    EXPECT_TRUE(control->getButtonName(makeTag("camn")).isEmpty());
}

TEST_F(JoystickControlTest, AssigningAButtonRetagsMovesOrRemovesAMap) {
    // No defaults were built, so the list starts empty and this call adds the first map.
    control->assignButton("camn", button(0));
    control->assignButton("camp", button(0));
    EXPECT_EQ(mapIds(), std::vector<std::string>{"camp"}) << "the element's map takes the new ID";
    control->assignButton("camp", button(1));
    EXPECT_EQ(control->buttonMaps.at(1)->element, button(1));
    // Neither the ID nor the button is in the list, so a second map is added. The null element in
    // the next call then deletes the "camp" map and leaves this one.
    control->assignButton("cam1", button(2));
    control->assignButton("camp", nullptr);
    EXPECT_EQ(mapIds(), std::vector<std::string>{"cam1"});
}

TEST_F(JoystickControlTest, AssigningAnAxisTakesItFromItsOtherSlots) {
    control->makeDefaultAxes();
    // The axis sat in slot 0 of both the aircraft and the helicopter set; assignAxis clears it
    // only in the set it is given.
    control->assignAxis(3, aircraftAxes, axis(0));
    EXPECT_EQ(aircraftAxes.element(3), axis(0));
    EXPECT_EQ(aircraftAxes.element(0), nullptr);
    EXPECT_EQ(helicopterAxes.element(0), axis(0)) << "other sets keep it";
}

// While loaded is 0, writeFile leaves the disk alone, although the mapping itself changes. This
// keeps an early change from replacing a file that has not been read yet.
TEST_F(JoystickControlTest, MappingChangesAreSavedOnlyOnceTheFileWasLoaded) {
    control->assignButton("camn", button(0));
    EXPECT_FALSE(std::filesystem::exists(joystickManager->fileName));
    joystickManager->loaded = 1;
    control->assignButton("camp", button(1));
    EXPECT_TRUE(std::filesystem::exists(joystickManager->fileName));
}

TEST_F(JoystickControlTest, TheGameBlockRestoresTheMappings) {
    control->makeDefaultAxes();
    control->makeDefaultButtons();
    // These three changes differ from the defaults, so finding them again after load proves that
    // they came from the file.
    control->assignAxis(1, groundAxes, axis(3));
    control->assignAxis(2, helicopterAxes, axis(1));
    control->assignButton("camn", button(2));  // afex's button now sends camn
    joystickManager->loaded = 1;
    joystickManager->writeFile();
    std::string text = slurp(joystickManager->fileName);
    EXPECT_NE(text.find("Begin Game Settings\r\n*** Begin Zyl Settings\r\nVersion: 65536\r\n\r\nAircraft Axis 0\r\n"
                        "  Interface: Test\r\n  Device: Stick\r\n  Element: X Axis\r\n"),
              std::string::npos);
    // The stick has no rudder, so slot 2 is saved with three lines that name nothing.
    EXPECT_NE(text.find("Aircraft Axis 2\r\n  Interface: \r\n  Device: \r\n  Element: \r\n"), std::string::npos);
    EXPECT_NE(text.find("Button 1835625317\r\n"), std::string::npos) << "mike as a signed number";

    control->load();  // defaults first, then the file's block over them
    EXPECT_EQ(groundAxes.element(1), axis(3));
    EXPECT_EQ(helicopterAxes.element(2), axis(1));
    EXPECT_EQ(aircraftAxes.element(0), axis(0));
    ASSERT_EQ(control->buttonMaps.count(), 12u);
    // "camn" is not among the defaults, so its line adds a new map in third place, the file's
    // order. The default "afex" map is not named in the file and is deleted, which keeps the count
    // at 12.
    EXPECT_EQ(mapIds()[2], "camn");
}

TEST_F(JoystickControlTest, ReadingSkipsUnknownKeysAndOutOfRangeAxesAndNullsWhatItDoesNotName) {
    control->makeDefaultAxes();
    control->makeDefaultButtons();
    // Slot 18 is one past the last aircraft slot, so its reference is read and dropped. The first
    // button line has an ID the key manager does not know, the second names a device that is not
    // there, and the third is valid.
    std::ofstream(joystickManager->fileName, std::ios::binary)
        << "Begin Controller Settings\nVersion: 65536\nBegin Game Settings\n*** Begin Zyl Settings\nVersion: 65536\n"
           "Aircraft Axis 18\n  Interface: Test\n  Device: Stick\n  Element: Y Axis\n"
           "Ground Axis 1\n  Interface: Test\n  Device: Stick\n  Element: Y Axis\n"
           "Button 2054847098\n  Interface: Test\n  Device: Stick\n  Element: Button 3\n"
           "Button 1835625317\n  Interface: Test\n  Device: Gone\n  Element: Button 3\n"
           "Button 1667329390\n  Interface: Test\n  Device: Stick\n  Element: Button 3\n"
           "*** End Zyl Settings\nEnd Game Settings\nEnd Controller Settings\n";
    joystickManager->readFile();
    EXPECT_EQ(groundAxes.element(1), axis(1));
    EXPECT_EQ(aircraftAxes.element(0), nullptr) << "axes the block does not name are unmapped";
    // "mike" keeps its default map because its saved element is missing, "camn" gets a new one,
    // and the other defaults go because no line names them.
    EXPECT_EQ(mapIds(), (std::vector<std::string>{"mike", "camn"}));
    EXPECT_EQ(control->buttonMaps.at(1)->element, button(0)) << "an unknown element keeps the default";
}

TEST_F(JoystickControlTest, ABlockOfAnotherVersionLeavesTheDefaults) {
    control->makeDefaultAxes();
    control->makeDefaultButtons();
    // The block would empty ground slot 1 if it were applied, so the axis still found there shows
    // that the version check came first.
    std::ofstream(joystickManager->fileName, std::ios::binary)
        << "Begin Controller Settings\r\nVersion: 65536\r\nBegin Game Settings\r\n*** Begin Zyl Settings\r\n"
           "Version: 65537\r\nGround Axis 1\r\n  Interface: \r\n  Device: \r\n  Element: \r\n*** End Zyl Settings\r\n"
           "End Game Settings\r\nEnd Controller Settings\r\n";
    joystickManager->readFile();
    EXPECT_EQ(groundAxes.element(1), axis(2));
    EXPECT_EQ(control->buttonMaps.count(), 12u);
}

TEST(AircraftAxes, NamesAndIndicesMatch) {
    EXPECT_STREQ(aircraftAxisName(0), "XAxis");
    EXPECT_STREQ(aircraftAxisName(17), "Prop4Axis");
    EXPECT_EQ(aircraftAxisName(18), nullptr);
    EXPECT_EQ(aircraftAxisIndex("Throttle2Axis"), 7);
    // The comparison is exact, so a different case is an unknown name.
    EXPECT_EQ(aircraftAxisIndex("throttle2axis"), -1);
    EXPECT_TRUE(aircraftAxes.isBipolar(2));
    EXPECT_FALSE(aircraftAxes.isBipolar(3));
    EXPECT_TRUE(groundAxes.isBipolar(0));
    EXPECT_FALSE(groundAxes.isBipolar(1));
}

}  // namespace
