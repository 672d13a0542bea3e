/*
 * Drives a situation from startSituation to stopSituation with queued key records, key files in a
 * temporary current folder, and stand-alone sound and world objects. The fixture's members set up
 * the managers and global state, a test then feeds keyQueue or the event manager, and the results
 * are read back through globals such as situation and gCurrentObject. Commands bound to hear
 * report through one shared vector, which is emptied before each fixture test. Teardown stops the
 * situation while the fixture's members still exist, so a test that leaves early through an ASSERT
 * is cleaned up too.
 */
#include "wincore/testing/joystick_manager.h"
#include "core/sim/situation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input/controls.h"
#include "core/input/epic.h"
#include "core/input/keyboard.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"
#include "core/object/zylinstance.h"
#include "core/sim/slewobject.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "wincore/joystick.h"
#include "wincore/winmain.h"

namespace {

// Codes of the events that reached hear, in order of arrival; at file scope because the handler is
// a plain function with no access to the fixture.
std::vector<std::uint32_t> heard;

// Takes the code from the manager's current event and not from its arguments, so it can only run
// while controlEventManager is dispatching one.
int hear(CEventHandler*, SCallbackItem*, std::intptr_t) {
    heard.push_back(controlEventManager->currentEvent()->code);
    return 1;
}

// The situation reads and writes "system\default.key" in the program folder, here a fresh
// current folder.
class SituationTest : public ::testing::Test {
protected:
    // Declared ahead of the other members, so it is constructed before them and destroyed after
    // them.
    ScopedJoystickManager joysticks_;
    void SetUp() override {
        // Both settings are put back in TearDown; in between, the joystick file is control.txt in
        // the test's own folder.
        savedJoystickFile = Joystick::joystickManager->fileName;
        savedSaveEnabled = Joystick::joystickManager->saveEnabled;
        Joystick::joystickManager->fileName = folder / "control.txt";
        heard.clear();
        // The queue and the key states are globals, so what an earlier test left in them would
        // otherwise count as input here.
        keyQueue.count = 0;
        std::memset(keyDown, 0, sizeof keyDown);
    }
    void TearDown() override {
        // Several tests have already stopped the situation by now, so this call must also work
        // when none is running.
        stopSituation();
        // An interface that is still current is unregistered before it is deleted, so the joystick
        // manager does not keep a pointer to a dead object.
        if (CEPICInterface* epic = currentEpicInterface) {
            Joystick::joystickManager->removeInterface(epic);
            delete epic;
        }
        Joystick::joystickManager->fileName = savedJoystickFile;
        Joystick::joystickManager->saveEnabled = savedSaveEnabled;
    }

    // The situation loads the key manager and installs the keyboard hook.
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedWindowState window_;
    TempFolder folder;
    // Initialised from folder.path(), so it must stay declared below folder; reverse destruction
    // also ends it while folder still exists.
    ScopedCurrentFolder current{folder.path()};
    CControlEventManager events;
    std::string savedJoystickFile;
    std::uint8_t savedSaveEnabled = 1;
};

TEST_F(SituationTest, MakesAndLoadsTheControlsAndWritesTheKeyFileWhenItGoes) {
    // Shift+P for pause.
    folder.write(
        "system/default.key",
        "<bgno>\n<kset>\nglob\n<bgno>\n<kkey>\n<bgno>\n<kyid>\npaus\n<code>\n262169\n<endo>\n<endo>\n<endo>\n");
    // The key file has to be on disk before this call, which loads it: the decimal 262169 in it is
    // 262144 + 25, the 0x40019 expected below.
    startSituation();
    ASSERT_NE(situation, nullptr);
    EXPECT_NE(gZylInstance, nullptr);
    // Positions in the control list start at 1, so two entries are at(1) and at(2).
    ASSERT_EQ(events.controls().count(), 2u);
    EXPECT_STREQ(events.controls().at(1)->getId().text, "keyb");
    EXPECT_STREQ(events.controls().at(2)->getId().text, "joys");
    EXPECT_EQ(keyManager->findKeyById("paus")->code(), 0x40019u);
    EXPECT_EQ(keyManager->fileName(), "system\\default.key");

    // Each frame the queued presses reach the bindings.
    CEventHandler target;
    CControlManager commands(1);
    commands.setTarget(&target);
    // The binding names the key's tag, not its code: the queued 0x40019 has to be matched to
    // "paus" by the key manager before hear can run.
    commands.bind(makeTag("paus"), hear);
    commands.setActive(&commands);
    keyQueue.records[0] = {1, 'P', 0x40019};
    // The record counts as queued only through count, which processControls brings back to 0 once
    // it has handled the press.
    keyQueue.count = 1;
    situation->processControls();
    EXPECT_EQ(heard, std::vector<std::uint32_t>{0x40019});
    EXPECT_EQ(keyQueue.count, 0);

    // Changed after the load, so finding it in the file proves that stopping writes the live
    // bindings and not just what was read.
    keyManager->rebindKeyId("mute", 0x32, kKeyAlt);
    stopSituation();
    EXPECT_EQ(situation, nullptr);
    EXPECT_EQ(gZylInstance, nullptr);
    EXPECT_EQ(events.controls().count(), 0u);
    const std::string saved = folder.read("system/default.key");
    EXPECT_NE(saved.find("\t\t\tmute\r\n"), std::string::npos);
    // The code is saved in decimal: 0x32 joined with kKeyAlt gives 0x20032, written as 131122.
    EXPECT_NE(saved.find("\t\t\t" + std::to_string(0x20032) + "\r\n"), std::string::npos);
}

// The mute state a recording engine keeps; the current engine while it lives.
class CMuteRecorder : public CSoundEngine {
public:
    void setMute(bool mute) override { muted = mute; }
    bool isMuted() override { return muted; }
    bool muted = false;
};

// The pause key, and setting the flag, which runs the pause command only when the flag
// changes: a second pause does not remember the pause's own mute, so resuming puts back the
// mute found first.
TEST_F(SituationTest, PauseMutesTheSoundAndResumingPutsBackTheMuteItFound) {
    startSituation();
    ASSERT_NE(situation, nullptr);
    // The argument is ignored, because the same key event both pauses and resumes.
    const auto pressPause = [this](bool) { events.sendKeyId("paus"); };
    const auto setTwice = [](bool on) {
        situation->setPaused(on);
        situation->setPaused(on);
    };
    // Four cases run: by key or by flag, each with the sound on or muted beforehand. When it was
    // muted beforehand, it must still be muted after resuming.
    for (const bool byKey : {true, false}) {
        for (const bool mutedBefore : {false, true}) {
            CMuteRecorder sounds;
            sounds.muted = mutedBefore;
            byKey ? pressPause(true) : setTwice(true);
            EXPECT_TRUE(situation->isPaused());
            EXPECT_TRUE(sounds.muted) << "muted before: " << mutedBefore << ", by key: " << byKey;
            byKey ? pressPause(false) : setTwice(false);
            EXPECT_FALSE(situation->isPaused());
            EXPECT_EQ(sounds.muted, mutedBefore) << "muted before: " << mutedBefore << ", by key: " << byKey;
        }
    }
    stopSituation();
}

// The user object that takes one key code, writing down the presses and releases it is offered.
class KeyTakingObject : public CWorldObject {
public:
    int keyPressed(std::uint32_t code) override {
        // The offer is logged before the decision, so seen records a press whether or not it is
        // taken.
        seen.push_back("down " + std::to_string(code));
        return code == taken ? 1 : 0;
    }
    int keyReleased(std::uint32_t code) override {
        seen.push_back("up " + std::to_string(code));
        return 0;
    }
    std::uint32_t taken = 0;
    std::vector<std::string> seen;
};

TEST_F(SituationTest, KeysGoToTheUserObjectFirstAndAPressItTakesRunsNoCommand) {
    startSituation();
    ASSERT_NE(situation, nullptr);
    CEventHandler target;
    CControlManager commands(1);
    commands.setTarget(&target);
    commands.bind(makeTag("paus"), hear);
    commands.setActive(&commands);
    const std::uint32_t pause = keyManager->findKeyById("paus")->code();
    for (const bool takes : {false, true}) {
        KeyTakingObject user;
        user.taken = takes ? pause : 0;
        gCurrentObject = &user;
        heard.clear();
        // A press followed by a release of the same code; the first field is 1 for down and 0 for
        // up.
        keyQueue.records[0] = {1, 'p', pause};
        keyQueue.records[1] = {0, 0, pause};
        keyQueue.count = 2;
        situation->processControls();
        const std::string code = std::to_string(pause);
        EXPECT_EQ(user.seen, (std::vector<std::string>{"down " + code, "up " + code}));
        // A refused press reaches hear once and the release adds nothing, so the count is 1 and
        // not 2.
        EXPECT_EQ(heard.size(), takes ? 0u : 1u) << "taken: " << takes;
        EXPECT_EQ(keyQueue.count, 0);
        // Cleared before user goes out of scope, or the global would point at a destroyed object.
        gCurrentObject = nullptr;
    }
    stopSituation();
}

TEST_F(SituationTest, WithoutAControlEventManagerThereAreNoControls) {
    // Only the global pointer is hidden; the fixture's events object lives on and is checked for
    // controls at the end.
    controlEventManager = nullptr;
    startSituation();
    ASSERT_NE(situation, nullptr);
    situation->processControls();
    stopSituation();
    controlEventManager = &events;
    EXPECT_EQ(events.controls().count(), 0u);
}

}  // namespace

namespace {

TEST_F(SituationTest, SlewModeIsTheSlewObjectBeingTheCurrentObject) {
    startSituation();
    ASSERT_NE(situation, nullptr);
    ASSERT_NE(situation->getSlewObject(), nullptr);
    // Kept so that teardown finds the situation's own current object again, not the local one or
    // the slew object.
    CWorldObject* const was = gCurrentObject;
    CWorldObject other;
    gCurrentObject = &other;
    EXPECT_EQ(situation->isSlewCurrent(), 0);
    gCurrentObject = situation->getSlewObject();
    EXPECT_EQ(situation->isSlewCurrent(), 1);
    gCurrentObject = was;
}

}  // namespace

namespace {

TEST_F(SituationTest, ItsArtListingNamesTheRunwayArt) {
    folder.write("art/redlite.act", "");  // a palette beside a texture is listed after it
    startSituation();
    ASSERT_NE(situation, nullptr);
    StringList list(false);
    situation->listArtFiles(list);
    std::vector<std::string> names;
    // removeAt(1) takes out the first entry and gives null once the list is empty; each removed
    // string is deleted here.
    while (StringSB* name = list.removeAt(1)) {
        names.push_back(name->text());
        delete name;
    }
    const std::vector<std::string> runwayArt = {"art\\WHITE.RAW",    "art\\APACGRY4.RAW", "art\\REDLITE.RAW",
                                                "art\\REDLITE.ACT",  "art\\WHTLITE.RAW",  "art\\YLWLITE.RAW",
                                                "art\\GRNLITE.RAW",  "art\\BLULITE.RAW",  "art\\VASIBOX.RAW",
                                                "art\\SOLIDRED.RAW", "art\\SOLIDWHT.RAW"};
    // Guards the iterator arithmetic below: with fewer than the 11 expected names, end() minus 11
    // would lie before the beginning.
    ASSERT_GE(names.size(), runwayArt.size());
    EXPECT_NE(std::find(names.begin(), names.end(), "art\\MAPICON.PBG"), names.end()) << "the map icons";
    // The runway art must be exactly the last 11 names, in this order, which places the map icons
    // somewhere before them.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(runwayArt.size()), names.end()),
              runwayArt);
}

}  // namespace

namespace {

// A situation that ends under a test's key manager saves the keys in the test's own folder
// and says nothing: the test needs no "system" folder for it.
TEST(ScopedKeys, ASituationEndingUnderThemSavesTheKeysInTheTestsFolderQuietly) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    const std::string file = folder / ScopedKeyManager::kFileName;
    testing::internal::CaptureStderr();
    {
        ScopedKeyManager keys(true);
        { ScopedSituation world; }
        // Read while keys is alive, since the file is expected to be gone once its scope closes.
        EXPECT_NE(folder.read(ScopedKeyManager::kFileName).find("paus"), std::string::npos);
    }
    // The capture ends after keys is destroyed, so messages from its cleanup would be caught too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
