/*
 * Turns the menu bar's commands into windows, a mute switch and a quit dialog. A menu choice
 * reaches eventNotice, which sends it on as a key id when the key manager knows it; the callbacks
 * bound in the constructor carry the commands out. Window commands end in showWindowOnce, which
 * raises the window already open for that class name and tag, or makes one with the creator
 * registered under the class name. A creator must therefore be registered before its command can
 * open anything. The tables of creators, open windows and made classes are shared by the whole
 * program, not held by a bar.
 */
#include "app/uimenu.h"

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/net/network.h"
#include "core/sim/situation.h"
#include "core/sound/soundengine.h"
#include "sdk/dllmanager.h"
#include "support/safeptr.h"
#include "support/translate.h"
#include "wincore/winmain.h"

// Set by the constructor, so the bar built last wins; the destructor clears it only while it still
// points to that bar.
CUIMenu* currentMenuBar = nullptr;

namespace {

// The id names the command, className is the key into creators(), and tag becomes the window's id.
// Rows may share a window: "save" and "sava" both lead to CSaveSituation under "save".
struct SWindowCommand {
    const char* id;
    const char* className;
    const char* tag;
};

// The commands that open a window, in binding order among the others.
constexpr SWindowCommand kWindowCommands[] = {
    {"load", "CLoadSituation", "load"},
    {"save", "CSaveSituation", "save"},
    {"sava", "CSaveSituation", "save"},
    {"ogrp", nullptr, nullptr},
    {"osnd", "CUISound", "SndO"},
    {"keys", "CUIKeySetup", "keys"},
    {"axes", "CUISetupAxes", "axes"},
    {"tstc", "CUITestControls", "test"},
    {"ockp", "CUICockpit", "cock"},
    {"otun", "CUIAutoTune", "tune"},
    {"real", "CUIRealism", "real"},
    {"tree", "CUIScenery", "tree"},
    {"oair", "CUIAirplaneOptions", "aplo"},
    {"date", "CUIDateTime", "date"},
    {"gogo", "CStartupOptions", "gogo"},
    {"MPst", "CMP_Start", "netw"},
    {"dcon", "CMP_Disconnect", "disc"},
    {"chat", "CUIChat", "chat"},
    {"fndp", "CUIFindPilot", "fndp"},
    {"motd", "CMP_MOTD", "motd"},
    {"admn", "CMP_SysopLogin", "admn"},
    {"sfly", "CUIZylNow", "Zyl!"},
    {"qfly", "CQuickFlight", "qzyl"},
    {"goto", "CUITeleport", "goto"},
    {"sfpl", "CUIFlightPlanner", "plan"},
    {"navl", "CUINavLog", "navl"},
    {"fpck", "CUIFPChecklist", "fpck"},
    {"logb", "CUILogBookProxy", "lbpr"},
    {"vdir", "CUIWaypointDirectory", "wdir"},
    {"cwpt", "CUICurWaypoint", "curw"},
    {"sair", "CUISetupAircraft", "seta"},
    {"ouch", "CUIDamageReport", "ouch"},
    {"sful", "CUIFuel", "fuel"},
    {"sbag", "CUIWeight", "phat"},
    {"adet", "CUIUnderConstruction", "WAIT"},
    {"cgin", "CUICGIndicator", "cgin"},
    {"envo", "CUIEnvironment", "envr"},
    {"envc", "CUIClouds", "clds"},
    {"envw", "CUIWinds", "wind"},
    {"envm", "CUIMoreEnvironment", "env+"},
    {"metr", "CUIImportMETAR", "metr"},
    {"who ", "CUIAbout", "abot"},
    {"webs", "CUIUnderConstruction", "WAIT"},
    {"webt", "CUIUnderConstruction", "WAIT"},
    {"webg", "CUIUnderConstruction", "WAIT"},
};
constexpr std::size_t kWindowCommandCount = std::size(kWindowCommands);

struct SCreator {
    std::string className;
    WindowCreator creator;
};
// A local static is built on first use, so a registration made during static initialisation finds
// the table ready.
std::vector<SCreator>& creators() {
    static std::vector<SCreator> table;
    return table;
}

// Windows opened through the commands, until the desktop lists its windows. A window that
// deletes itself (a dialog that ends, a window that closes) leaves an empty entry behind.
std::vector<std::pair<std::string, SafePtr<CComponent>>>& openWindows() {
    static std::vector<std::pair<std::string, SafePtr<CComponent>>> list;
    return list;
}

// The class each command's creator made, so that a window which replaced itself (for a new
// user vehicle, say) is found by its id and its class, never by its id alone.
std::map<std::string, std::type_index>& madeClasses() {
    static std::map<std::string, std::type_index> classes;
    return classes;
}

// Finds only classes that showWindowOnce has made before, and the dynamic type must match exactly.
// The tag alone would not do: CMP_Start and CMultiplayerWindow both carry "netw".
CComponent* adoptReplacement(const char* className, std::uint32_t tag) {
    const auto made = madeClasses().find(className);
    if (made == madeClasses().end() || !desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (child->id == tag && std::type_index(typeid(*child)) == made->second) {
            // Listed again, so the next call finds it without searching the desktop.
            openWindows().emplace_back(className, child);
            return child;
        }
    return nullptr;
}

CUIMenu* menuOf(CEventHandler* target) { return dynamic_cast<CUIMenu*>(target); }

// Saving a flight makes no sense while slewing or editing scenery.
bool savingBlocked() { return situation && (situation->isSlewCurrent() || situation->isSceneryEditorActive()); }

// The row is a template argument, so each row has a function of its own with the plain callback
// signature.
template <std::size_t I>
int runWindowCommand(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    CUIMenu* menu = menuOf(target);
    if (!menu) return 1;
    const SWindowCommand& command = kWindowCommands[I];
    // Comes before the early returns, so the graphics item and a refused save release their keys
    // too.
    menu->controls->releaseKey(makeTag(command.id));
    if (!command.className) return 1;  // the graphics item only releases its key
    if ((std::strcmp(command.id, "save") == 0 || std::strcmp(command.id, "sava") == 0) && savingBlocked()) return 1;
    // Only "MPst" looks at the shift key. Its two windows share a tag but differ in class name, so
    // each is tracked separately.
    const bool leftShift = keyDown[42] != 0;
    if (std::strcmp(command.id, "MPst") == 0 && leftShift)
        showWindowOnce("CMultiplayerWindow", makeTag("netw"));
    else
        showWindowOnce(command.className, makeTag(command.tag));
    return 1;
}

template <std::size_t... I>
constexpr std::array<ControlCallback, sizeof...(I)> windowCallbacks(std::index_sequence<I...>) {
    return {&runWindowCommand<I>...};
}
// Entry i runs row i of kWindowCommands; the binding loop in the constructor relies on the shared
// index.
constexpr auto kWindowCallbacks = windowCallbacks(std::make_index_sequence<kWindowCommandCount>{});

int runQuit(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CUIMenu* menu = menuOf(target)) {
        menu->controls->releaseKey(makeTag("quit"));
        menu->quitCommand();
    }
    return 1;
}

int runMenuToggle(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CUIMenu* menu = menuOf(target)) {
        menu->controls->releaseKey(makeTag("menu"));
        menu->menuCommand();
    }
    return 1;
}

int runMute(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    CUIMenu* menu = menuOf(target);
    if (!menu) return 1;
    menu->controls->releaseKey(makeTag("mute"));
    gSoundEngine->setMute(gSoundEngine->isMuted() ? 0 : 1);
    // Muting stopped every voice: the objects start their sounds again.
    if (!gSoundEngine->isMuted() && situation) situation->startObjectSounds();
    // The mark is read back from the engine after the switch, so it shows the state the engine
    // reports.
    menu->checkItem(makeTag("mute"), gSoundEngine->isMuted() != 0);
    return 1;
}

}  // namespace

// Keeps one entry per class name and returns the creator it replaces, so a caller can put it back.
// A null creator stays in the table, but showWindowOnce then makes no new window.
WindowCreator setWindowCreator(const char* className, WindowCreator creator) {
    for (SCreator& entry : creators())
        if (entry.className == className) return std::exchange(entry.creator, creator);
    creators().push_back({className, creator});
    return nullptr;
}

// Drops the list entry only; the window itself is not deleted and its class stays in
// madeClasses().
void forgetWindow(CComponent* window) {
    auto& list = openWindows();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->second.get() == window) {
            list.erase(it);
            return;
        }
}

CComponent* showWindowOnce(const char* className, std::uint32_t tag) {
    // Emptied entries must go first, because the loop below reads the id through each pointer
    // whose name matches.
    std::erase_if(openWindows(), [](const auto& entry) { return !entry.second; });
    CComponent* open = nullptr;
    for (auto& [name, window] : openWindows())
        if (name == className && window->id == tag) open = window.get();
    if (!open) open = adoptReplacement(className, tag);
    if (open) {
        if (CContainer* holder = open->getParent()) holder->bringToFront(open);
        return open;
    }
    for (const SCreator& entry : creators())
        if (entry.className == className && entry.creator) {
            CComponent* window = entry.creator();
            if (window) {
                // Later lookups compare this id, so it is set here whatever the creator gave the
                // window.
                window->id = tag;
                openWindows().emplace_back(className, window);
                madeClasses().insert_or_assign(className, std::type_index(typeid(*window)));
            }
            return window;
        }
    return nullptr;
}

// Needs gSoundEngine to exist already, since the mute mark is read from it; desktop and situation
// may still be null.
CUIMenu::CUIMenu() : CZylMenuBar(nullptr) {
    removeAllMenus();
    // A missing template leaves an empty bar; the keys still work.
    CPodFileStream stream("UI\\Templates", "MenuBar.win", "rt", nullptr, CStream::kTextMode);
    if (stream.isOpen()) readFrom(stream, 1);
    // Other windows find the main bar on the desktop by this id.
    setId(makeTag("MBar"));
    controls = new CControlManager(0);
    controls->setTarget(this);
    // In the order of the commands: the toggle, the scenario files, quit, the options ...
    controls->bind(makeTag("menu"), runMenuToggle);
    // Quit and mute open no window, so they are slipped in ahead of two rows: load, save, sava,
    // quit, ogrp and so on, then oair, mute, date. Taking "ogrp" or "date" out of the table would
    // lose the quit or mute binding as well.
    for (std::size_t i = 0; i < kWindowCommandCount; ++i) {
        if (std::strcmp(kWindowCommands[i].id, "ogrp") == 0) controls->bind(makeTag("quit"), runQuit);
        if (std::strcmp(kWindowCommands[i].id, "date") == 0) controls->bind(makeTag("mute"), runMute);
        controls->bind(makeTag(kWindowCommands[i].id), kWindowCallbacks[i]);
    }
    controls->setActive(this);
    currentMenuBar = this;
    if (desktop) desktop->addEventNotice(this);
    checkItem(makeTag("mute"), gSoundEngine->isMuted() != 0);
    if (situation) checkItem(makeTag("paus"), situation->isPaused());
}

CUIMenu::~CUIMenu() {
    delete controls;
    if (desktop) desktop->removeEventNotice(this);
    // The bar's users test the pointer between flights.
    if (currentMenuBar == this) currentMenuBar = nullptr;
    // The dialog can outlive the bar and would otherwise notify a deleted object.
    if (quitDialog) quitDialog->removeEventNotice(this);
}

void CUIMenu::idle() {
    CZylMenuBar::idle();
    enableMultiplayerItems();
}

// Runs on each idle pass, so the items follow a login or logout without being told. "MPst" is
// enabled exactly when the other five are not.
void CUIMenu::enableMultiplayerItems() {
    char text[256];
    const bool loggedOn = CNetwork::getServerStatus(text) == 3;
    enableItem(makeTag("MPst"), !loggedOn);
    enableItem(makeTag("dcon"), loggedOn);
    enableItem(makeTag("motd"), loggedOn);
    enableItem(makeTag("admn"), loggedOn);
    enableItem(makeTag("fndp"), loggedOn);
    enableItem(makeTag("chat"), loggedOn);
}

// With useOSMenus set the bar stays hidden whatever the flag, so menuCommand cannot bring it up
// either.
void CUIMenu::show(int flag) { setVisible(!useOSMenus && flag != 0); }

CComponent* CUIMenu::menuCommand() {
    show(isVisible() ? 0 : 1);
    return nullptr;
}

// Returns at once with the dialog open; the answer arrives later in eventNotice. A second call
// raises the same dialog instead of adding another.
CComponent* CUIMenu::quitCommand() {
    if (quitDialog) {
        if (CContainer* holder = quitDialog->getParent()) holder->bringToFront(quitDialog.get());
        return quitDialog.get();
    }
    quitDialog = new COKCancel(translateText("Are you sure you want to quit Zylvane?"), false);
    quitDialog->addEventNotice(this);
    return quitDialog.get();
}

// Returns null when the window has no parent, even though its creator has run.
CComponent* CUIMenu::welcome() {
    CComponent* window = showWindowOnce("CUIWelcome", makeTag("hwdy"));
    // Without a desktop the window is nobody's: nothing shows it or runs the idle pass where one
    // with nothing to show goes. What it does as it is made is done.
    if (window && !window->getParent()) {
        forgetWindow(window);
        delete window;
        return nullptr;
    }
    return window;
}

int CUIMenu::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeSelect) {
        const auto id = static_cast<std::uint32_t>(data);
        // every plug-in hears every menu choice
        if (dllManager)
            dllManager->eventNotice(nullptr, 0, source ? static_cast<std::int32_t>(source->id) : 0,
                                    static_cast<std::int32_t>(kNoticeSelect), static_cast<std::int32_t>(id));
        // Handled here by setting a flag, and not passed on as a key.
        if (id == makeTag("debg")) {
            introFlag = 1;
        } else if (keyManager && keyManager->findKey(id) && controlEventManager) {
            controlEventManager->sendKeyId(id);
        }
    } else if (event == kNoticeDialogCancel && source == quitDialog.get()) {
        // Letting go of the pointer makes the next quitCommand open a fresh dialog.
        quitDialog = nullptr;
    } else if (event == kNoticeDialogOk && source == quitDialog.get()) {
        quitDialog = nullptr;
        // Only raises the flag; nothing is torn down inside the notice.
        quitRequested = 1;
    }
    return 1;
}
