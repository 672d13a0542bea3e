/*
 * Drives a real menu bar on a test desktop and checks what each command leaves behind: windows
 * opened or raised, flags set, items checked or enabled. Commands go in by two routes, chooseItem
 * on the bar and sendKeyId on the control event manager, and both have to end in the same binding.
 * The fixture makes the event manager before a test builds its bar and puts a counting creator in
 * place of the key setup window's, so that a count that stays the same means a window was raised,
 * not made.
 */
#include "app/uimenu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings.h"
#include "app/shell.h"
#include "core/input/testing/input_testing.h"
#include "core/net/netstate.h"
#include "core/net/testing/fake_transport.h"
#include "core/sim/situation.h"
#include "core/sound/soundengine.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/quickflight.h"
#include "wincore/winmain.h"

namespace {

// Set to 0 for each test by the fixture, and raised by the creators here that really make a
// window.
int windowsMade = 0;

// Puts the window on the desktop itself, since the front checks look among the desktop's children.
// The test that opened it calls forgetWindow and then deletes it.
CComponent* makeWindow() {
    ++windowsMade;
    auto* window = new CComponent;
    window->addTo(nullptr, 0);
    return window;
}

// The creator returns null, so there is never an open window to find and each allowed command
// reaches it again: save and then sava count 2.
int savesMade = 0;
CComponent* makeSaveWindow() {
    ++savesMade;
    return nullptr;  // counted, nothing opened
}

// A situation whose slew and scenery editor states a test sets.
class StateSituation : public CSituation {
public:
    int isSlewCurrent() const override { return slewing; }
    bool isSceneryEditorActive() const override { return editing; }
    // Counts the request instead of starting sounds, so a test can tell whether unmuting asked for
    // them.
    void startObjectSounds() override { ++soundStarts; }
    int slewing = 0;
    bool editing = false;
    int soundStarts = 0;
};

// Counts by class rather than through quitDialog, so a second question that the bar did not keep
// would still show up.
int questionsOpen() {
    int count = 0;
    for (CComponent* child : desktop->children()) count += dynamic_cast<COKCancel*>(child) != nullptr;
    return count;
}

// The desktop lists its children front first. The first child in the component's own layer
// decides, so one in another layer may stand before it without making this false.
bool inFront(const CComponent* component) {
    for (CComponent* child : desktop->children())
        if (child->layer == component->layer) return child == component;
    // Reached when no child shares the layer, so the component itself is not on the desktop.
    return false;
}

// Something else comes in front of the windows.
void raiseAnother(CComponent& other) {
    other.addTo(nullptr, 0);
    desktop->bringToFront(&other);
}

class MenuBarTest : public ::testing::Test {
protected:
    MenuBarTest() {
        std::error_code ignored;
        // The bar's template is read from UI under the working directory. Files already there are
        // kept, so each test can repeat the copy, and an error shows up only in the tests that
        // need the template.
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        // Has to exist before a test builds its bar, and is deleted in the destructor, after the
        // bar local to the test body has gone.
        controlEventManager = new CControlEventManager;
        windowsMade = 0;
        previousCreator_ = setWindowCreator("CUIKeySetup", makeWindow);
    }
    ~MenuBarTest() override {
        setWindowCreator("CUIKeySetup", previousCreator_);
        delete controlEventManager;
        useOSMenus = osMenus_;
        introFlag = introFlag_;
    }

    // A bar with one menu of the items a test chooses, as the template lays them out.
    static void addItems(CUIMenu& bar) {
        bar.removeAllMenus();  // whatever the template gave
        CComponentMenu* menu = bar.addMenu(makeTag("optn"), "Options");
        menu->addItem("Keys & Buttons...", makeTag("keys"), 255);
        menu->addItem("Quit", makeTag("quit"), 255);
        menu->addItem("Return to intro", makeTag("debg"), 255);
        menu->addItem("Pause", makeTag("paus"), 255);
    }

    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // desktop is there for both. Being first, it also goes last.
    ScopedDesktop screen_{640, 480};
    ScopedWindowState window_;
    ScopedKeyManager keys_{true};
    ScopedControlState controls_;
    WindowCreator previousCreator_ = nullptr;
    // Read before the test body can change them; the destructor writes them back.
    int osMenus_ = useOSMenus, introFlag_ = introFlag;
};

TEST_F(MenuBarTest, AnItemAndItsKeyRunOneBindingAndOpenTheWindowOnce) {
    CUIMenu bar;
    addItems(bar);
    CComponent other;
    bar.chooseItem(makeTag("keys"));
    EXPECT_EQ(windowsMade, 1);
    raiseAnother(other);
    // Asks with the same class and tag as the command, so it gets the command's window and the
    // creator is not called.
    CComponent* window = showWindowOnce("CUIKeySetup", makeTag("keys"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(inFront(window)) << "found and brought forward, not made again";
    // The key of the ID runs the same binding as the item.
    desktop->bringToFront(&other);
    // The result is 1 when a binding ran; with no binding left for the ID it is 0, as the last
    // test shows.
    EXPECT_EQ(controlEventManager->sendKeyId("keys"), 1);
    EXPECT_EQ(windowsMade, 1);
    EXPECT_TRUE(inFront(window));
    forgetWindow(window);
    delete window;
}

// A window that made itself again (for a new user vehicle) under the id it was opened with is
// the one the next command brings forward; a window of another class with that id is not.
TEST_F(MenuBarTest, AWindowThatReplacedItselfIsFoundByItsIdAndClass) {
    // A type of its own, so that a plain CComponent with the same id can be told from it by class.
    struct CReplaced : CComponent {};
    const WindowCreator previous = setWindowCreator("CReplaced", []() -> CComponent* {
        ++windowsMade;
        auto* window = new CReplaced;
        window->addTo(nullptr, 0);
        return window;
    });
    CComponent* first = showWindowOnce("CReplaced", makeTag("sful"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(windowsMade, 1);
    auto* again = new CReplaced;
    again->addTo(nullptr, 0);
    // The shared id is what leads the next command to the replacement, which no creator made.
    again->id = first->id;
    delete first;
    CComponent other;
    raiseAnother(other);
    EXPECT_EQ(showWindowOnce("CReplaced", makeTag("sful")), again);
    EXPECT_EQ(windowsMade, 1) << "not made a second time";
    EXPECT_TRUE(inFront(again));
    forgetWindow(again);
    delete again;
    // Only a window of the class the command made is taken for it.
    CComponent impostor;
    // Id and desktop match but the class does not, so the creator runs again and the count goes
    // from 1 to 2.
    impostor.addTo(nullptr, 0);
    impostor.id = makeTag("sful");
    CComponent* made = showWindowOnce("CReplaced", makeTag("sful"));
    EXPECT_NE(made, &impostor);
    EXPECT_EQ(windowsMade, 2);
    forgetWindow(made);
    delete made;
    setWindowCreator("CReplaced", previous);
}

// The quick flight dialog is found by its template's id: a second command brings the one open
// to the front, and a command after it ended opens another.
TEST_F(MenuBarTest, TheQuickFlightCommandOpensOneDialogWithItsOwnId) {
    const WindowCreator previous =
        setWindowCreator("CQuickFlight", []() -> CComponent* { return new CQuickFlight; });
    CUIMenu bar;
    CComponent other;
    EXPECT_EQ(controlEventManager->sendKeyId("qfly"), 1);
    // The command's ID is qfly but the dialog carries qzyl from its template, so the open one must
    // be found under an id other than the command's.
    CComponent* dialog = desktop->findById(makeTag("qzyl"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<CQuickFlight*>(dialog), nullptr);
    raiseAnother(other);
    EXPECT_EQ(controlEventManager->sendKeyId("qfly"), 1);
    int open = 0;
    for (CComponent* child : desktop->children()) open += dynamic_cast<CQuickFlight*>(child) != nullptr;
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(inFront(dialog));
    // Once it has ended, the command opens a new one.
    dynamic_cast<CQuickFlight*>(dialog)->end(makeTag("canc"));
    EXPECT_EQ(desktop->findById(makeTag("qzyl")), nullptr);
    EXPECT_EQ(controlEventManager->sendKeyId("qfly"), 1);
    dialog = desktop->findById(makeTag("qzyl"));
    ASSERT_NE(dialog, nullptr);
    forgetWindow(dialog);
    delete dialog;
    setWindowCreator("CQuickFlight", previous);
}

TEST_F(MenuBarTest, QuitTwiceGivesOneQuestionAndItsAnswerDecides) {
    CUIMenu bar;
    addItems(bar);
    CComponent other;
    bar.chooseItem(makeTag("quit"));
    ASSERT_NE(bar.quitDialog, nullptr);
    // Kept to show that the second choice raises this very question; a replacement would also
    // leave quitDialog non-null.
    COKCancel* question = bar.quitDialog;
    ASSERT_NE(question->findById(makeTag("mesg")), nullptr);
    EXPECT_EQ(textOf(question->findById(makeTag("mesg"))), "Are you sure you want to quit Zylvane?");
    raiseAnother(other);
    bar.chooseItem(makeTag("quit"));
    EXPECT_EQ(questionsOpen(), 1);
    EXPECT_EQ(bar.quitDialog, question);
    EXPECT_TRUE(inFront(question));

    question->cancel();  // deletes itself
    EXPECT_EQ(bar.quitDialog, nullptr);
    EXPECT_EQ(questionsOpen(), 0);
    EXPECT_EQ(quitRequested, 0);
    bar.chooseItem(makeTag("quit"));
    ASSERT_NE(bar.quitDialog, nullptr);
    bar.quitDialog->ok();
    EXPECT_EQ(bar.quitDialog, nullptr);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(questionsOpen(), 0);
}

TEST_F(MenuBarTest, DebgReturnsToTheIntroWithoutAsking) {
    CUIMenu bar;
    addItems(bar);
    // Cleared first, so the 1 below can only come from the command.
    introFlag = 0;
    bar.chooseItem(makeTag("debg"));
    EXPECT_EQ(introFlag, 1);
    EXPECT_EQ(bar.quitDialog, nullptr);
}

TEST_F(MenuBarTest, OsMenusHideTheBarWhileTheKeysStillWork) {
    CUIMenu bar;
    useOSMenus = 0;
    bar.show(1);
    EXPECT_TRUE(bar.isShown());
    EXPECT_EQ(controlEventManager->sendKeyId("menu"), 1);
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(controlEventManager->sendKeyId("menu"), 1);
    EXPECT_TRUE(bar.isShown());

    useOSMenus = 1;
    bar.show(1);
    EXPECT_FALSE(bar.isShown());
    // The toggle cannot bring the bar back either while the OS menus are asked for.
    controlEventManager->sendKeyId("menu");
    EXPECT_FALSE(bar.isShown());
    controlEventManager->sendKeyId("quit");
    ASSERT_NE(bar.quitDialog, nullptr);
    bar.quitDialog->cancel();
}

TEST_F(MenuBarTest, TheTemplateHoldsEveryBoundCommandPauseAndTheReturnToTheIntro) {
    CUIMenu bar;
    // Stops here if the template was not loaded, since menuAt(0) below needs a menu.
    ASSERT_GT(bar.menuCount(), 0);
    for (const char* id :
         {"menu", "load", "save", "sava", "quit", "ogrp", "osnd", "keys", "axes", "tstc", "ockp", "otun", "real",
          "tree", "oair", "date", "gogo", "mute", "MPst", "dcon", "chat", "fndp", "motd", "admn", "sfly", "qfly",
          "goto", "sfpl", "navl", "fpck", "logb", "vdir", "cwpt", "sair", "ouch", "sful", "sbag", "adet", "cgin",
          "envo", "envc", "envw", "envm", "metr", "who ", "webs", "webt", "webg", "paus", "debg"}) {
        EXPECT_NE(bar.findItem(makeTag(id)), nullptr) << id;
        // These two are only looked for among the items; the bar's own control manager is not
        // asked about them.
        if (std::string(id) != "debg" && std::string(id) != "paus") {
            EXPECT_NE(bar.controls->findEventById(makeTag(id)), nullptr) << id << " is bound";
        }
    }
    EXPECT_STREQ(bar.menuAt(0)->itemAt(0)->text.get(), "Load Scenario...");
}

TEST_F(MenuBarTest, MuteTogglesTheEnginesStateAndTheCheckFollowsIt) {
    CFlightSoundEngine engine;  // current while it lives, with no device open
    const int wasMuted = gSoundEngine->isMuted();
    // Muted before the bar is built, so its first check mark must come from the engine. The
    // choices then give 0, 1, 0 and the key gives 1.
    gSoundEngine->setMute(1);
    {
        CUIMenu bar;
        ASSERT_NE(bar.findItem(makeTag("mute")), nullptr);
        EXPECT_EQ(bar.findItem(makeTag("mute"))->checked, 1) << "a new bar shows the engine's state";
        for (int expected : {0, 1, 0}) {
            bar.chooseItem(makeTag("mute"));
            EXPECT_EQ(gSoundEngine->isMuted(), expected);
            EXPECT_EQ(bar.findItem(makeTag("mute"))->checked, expected);
        }
        EXPECT_EQ(controlEventManager->sendKeyId("mute"), 1) << "the key is the same command";
        EXPECT_EQ(gSoundEngine->isMuted(), 1);
    }
    gSoundEngine->setMute(wasMuted);
}

// Muting stops every voice; what loops must be started again when the sound comes back.
TEST_F(MenuBarTest, UnmutingStartsTheObjectsSoundsAgainAndMutingDoesNot) {
    CFlightSoundEngine engine;
    const int wasMuted = gSoundEngine->isMuted();
    CSituation* const wasSituation = situation;
    StateSituation state;
    situation = &state;
    // Starts with sound on, so the first choice mutes and the second unmutes.
    gSoundEngine->setMute(0);
    {
        CUIMenu bar;
        bar.chooseItem(makeTag("mute"));
        EXPECT_EQ(state.soundStarts, 0) << "muted";
        bar.chooseItem(makeTag("mute"));
        EXPECT_EQ(state.soundStarts, 1) << "unmuted";
    }
    // Put back before state, a local, goes out of scope.
    situation = wasSituation;
    gSoundEngine->setMute(wasMuted);
}

TEST_F(MenuBarTest, SavingOpensNothingWhileSlewingOrEditingScenery) {
    const WindowCreator previous = setWindowCreator("CSaveSituation", makeSaveWindow);
    CSituation* const wasSituation = situation;
    StateSituation state;
    situation = &state;
    CUIMenu bar;
    struct Case {
        int slewing;
        bool editing;
        int opened;
    };
    // Either state alone blocks both commands: 2 windows are asked for with neither, 0 in the
    // other three cases.
    for (const Case& c : {Case{0, false, 2}, Case{1, false, 0}, Case{0, true, 0}, Case{1, true, 0}}) {
        state.slewing = c.slewing;
        state.editing = c.editing;
        savesMade = 0;
        bar.chooseItem(makeTag("save"));
        bar.chooseItem(makeTag("sava"));
        EXPECT_EQ(savesMade, c.opened) << "slewing " << c.slewing << ", editing " << c.editing;
    }
    situation = wasSituation;
    setWindowCreator("CSaveSituation", previous);
}

TEST_F(MenuBarTest, TheMultiplayerItemsFollowTheServerConnection) {
    CUIMenu bar;
    bar.removeAllMenus();
    CComponentMenu* menu = bar.addMenu(makeTag("mult"), "Multiplayer");
    for (const char* id : {"MPst", "dcon", "chat", "motd", "admn", "fndp"}) menu->addItem(id, makeTag(id), 255);
    ScopedNetClient client;
    // Only "Multiplayer..." while offline or logging on; the others only once logged on.
    for (const int state : {0, 2, 3, -1}) {
        netState.serverState = state;
        bar.idle();
        const bool on = state == 3;
        EXPECT_EQ(bar.findItem(makeTag("MPst"))->enabled, on ? 0 : 1) << state;
        for (const char* id : {"dcon", "chat", "motd", "admn", "fndp"}) EXPECT_EQ(bar.findItem(makeTag(id))->enabled, on ? 1 : 0) << id;
    }
}

TEST_F(MenuBarTest, TheCurrentBarIsClearedWithItsBar) {
    {
        CUIMenu first;
        EXPECT_EQ(currentMenuBar, &first);
        EXPECT_EQ(first.id, makeTag("MBar")) << "the id other windows find the bar by";
        {
            CUIMenu second;
            EXPECT_EQ(currentMenuBar, &second);
        }
        // The pointer does not fall back to the first bar, though that one is still alive.
        EXPECT_EQ(currentMenuBar, nullptr);
    }
    EXPECT_EQ(currentMenuBar, nullptr);
}

TEST_F(MenuBarTest, TheBarsBindingsEndWithIt) {
    {
        CUIMenu bar;
        EXPECT_EQ(controlEventManager->sendKeyId("keys"), 1);
    }
    EXPECT_EQ(controlEventManager->sendKeyId("keys"), 0);
    EXPECT_EQ(windowsMade, 1);
    // The window outlives the bar that opened it; it is fetched here only to be deleted.
    CComponent* window = showWindowOnce("CUIKeySetup", makeTag("keys"));
    forgetWindow(window);
    delete window;
}

}  // namespace
