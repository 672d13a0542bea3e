#include "app/shell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/fmanseams.h"
#include "app/loadingscreen.h"
#include "app/netseams.h"
#include "app/pluginseams.h"
#include "app/settings.h"
#include "app/uimenu.h"
#include "core/atc/zylphrases.h"
#include "core/base/deferred.h"
#include "core/input/controls.h"
#include "core/input/mouse.h"
#include "core/models/aircraftmodel.h"
#include "core/net/chatmanager.h"
#include "core/net/network.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "core/sim/companion.h"
#include "core/sim/editobject.h"
#include "core/sim/frameservices.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/coastslicing.h"
#include "editor/sceneryeditor.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/softraster.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "sdk/dllmanager.h"
#include "shape/designer.h"
#include "shape/edtools.h"
#include "shape/filemanager.h"
#include "shape/objecteditor.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "ui/atc/atcmanager.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/waypointdetails.h"
#include "ui/windows/movies.h"
#include "ui/windows/quickflight.h"
#include "ui/windows/shellwindows.h"
#include "ui/windows/themechooser.h"
#include "ui/windows/uieditor.h"
#include "ui/windows/vehicledetails.h"
#include "wincore/clock.h"
#include "wincore/forceeffect.h"
#include "wincore/framepace.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

int introFlag = 0;

// The shell's own keys. Escape hands its ID to every control and asks for the graphics
// options at the next start; the editors pass their IDs on the same way (their windows join
// with the UI editor).
class CESCHandler : public CEventHandler {
public:
    CESCHandler() : controls(new CControlManager(0)) {}
    ~CESCHandler() override { delete controls; }

    virtual void escape() {
        controls->releaseKey(makeTag("esc "));
        askUserForGraphicSettings = 1;
    }
    // ---- the UI editor: Ctrl+U ----
    virtual void uiEditor() {
        controls->releaseKey(makeTag("uedt"));
        showUIEditor();
    }
    // ---- end of the UI editor ----
    // ---- the theme chooser: Alt+T ----
    virtual void themeManager() {
        controls->releaseKey(makeTag("thmn"));
        showThemeManager();
    }
    // ---- end of the theme chooser ----
    virtual void menuEditor() { controls->releaseKey(makeTag("medt")); }

    CControlManager* controls;
};

namespace {

constexpr std::uint32_t kDefa = makeTag("defa");
constexpr std::uint32_t kLoad = makeTag("load");
constexpr std::uint32_t kSits = makeTag("sits");
constexpr std::uint32_t kGchg = makeTag("gchg");
constexpr std::uint32_t kQuit = makeTag("quit");
constexpr std::uint32_t kNetw = makeTag("netw");
constexpr std::uint32_t kTools[] = {makeTag("fman"), makeTag("keyf"), makeTag("help"), makeTag("shap")};

constexpr int kAltKey = 56;
constexpr int kCtrlKey = 29;

char situationPath[kSituationPathSize];

CUIIntroDialog* plainIntro() { return new (std::nothrow) CUIIntroDialog; }
CUIGraphics* plainGraphics() { return new (std::nothrow) CUIGraphics; }

// The shape designer's work record: what the designer changes of the 2D layer (its palette,
// colour tables and clip window), put back when it returns to the intro.
struct SShapeDesignerWork {
    std::uint8_t palette[sizeof vgaPalette];
    std::int32_t clip[4];
};

// A full-screen tool run with the control-event queueing and the desktop's input switched off,
// both given back when it returns.
template <class Run>
void runWithDesktopOff(Run&& run) {
    keyboardEnabled = 0;
    if (desktop) desktop->inputActive = 0;
    run();
    if (desktop) desktop->inputActive = 1;
    keyboardEnabled = 1;
}

void runShapeDesignerTool() {
    auto* work = new (std::nothrow) SShapeDesignerWork;
    if (!work) {
        gEdTools->showError("No memory!");
        return;
    }
    std::memcpy(work->palette, vgaPalette, sizeof vgaPalette);
    work->clip[0] = clipLeft, work->clip[1] = clipTop, work->clip[2] = clipRight, work->clip[3] = clipBottom;
    runWithDesktopOff(runShapeDesigner);
    std::memcpy(vgaPalette, work->palette, sizeof vgaPalette);
    setColorTable16();
    setClipWindow(work->clip[0], work->clip[1], work->clip[2], work->clip[3]);
    delete work;
}

// ---- the object editor: Ctrl with the Shape Designer button ----
// The way in to the command-line editors (object, articulated model and part, damage
// regions), full-screen with the control-event queueing and the desktop switched off.
bool runObjectEditorOnCtrl(std::uint32_t tool) {
    if (tool != makeTag("shap") || !(keyDown[kCtrlKey] || keyDown[256 + kCtrlKey])) return false;
    runWithDesktopOff([] {
        if (auto* editor = new (std::nothrow) CObjectEditor) {
            editor->run();
            delete editor;
        }
    });
    return true;
}
// ---- end of the object editor ----

// ---- 'keyf': the aircraft model editor on an empty model of its own, full-screen with the
// control-event queueing and the desktop switched off ----
void runAircraftModelEditor() {
    auto* model = new (std::nothrow) CAircraftModel;
    if (!model) return;
    runWithDesktopOff([model] { model->editMenu(); });
    model->freeParts();
    delete model;
}
// ---- end 'keyf' ----

// The intro's content tools: the object editor (Ctrl with Shape Designer), the aircraft model
// editor, the shape designer and the file manager's menu (which switches the desktop off itself).
void runContentTool(std::uint32_t tool) {
    if (runObjectEditorOnCtrl(tool)) return;
    if (tool == makeTag("keyf")) return runAircraftModelEditor();  // the aircraft model editor
    if (tool == makeTag("shap")) {
        runShapeDesignerTool();
        return;
    }
    if (tool != makeTag("fman")) return;
    CFileManagerWorld* previous = setFileManagerWorld(&programFileManagerWorld());
    auto* manager = new (std::nothrow) CZylFileManager;
    if (manager) {
        manager->runMenu();
        delete manager;
    }
    setFileManagerWorld(previous);
}

ContentToolRunner toolRunner = runContentTool;
IntroDialogMaker introMaker = plainIntro;
GraphicsWindowMaker graphicsMaker = plainGraphics;
ShellTrace shellTrace = nullptr;
bool headlessScenePixels = false;

void trace(const char* what) {
    if (shellTrace) shellTrace(what);
}

void traceChoice(std::uint32_t choice) {
    if (!shellTrace) return;
    char text[12] = "choice ";
    for (int i = 0; i < 4; ++i) text[7 + i] = static_cast<char>(choice >> (24 - 8 * i));
    shellTrace(text);
}

// Bounded: the path never runs past its buffer, whatever the source.
void setPath(const char* text) { std::snprintf(situationPath, sizeof situationPath, "%s", text ? text : ""); }

int runUiEditor(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    static_cast<CESCHandler*>(target)->uiEditor();
    return 1;
}
int runThemeManager(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    static_cast<CESCHandler*>(target)->themeManager();
    return 1;
}
int runMenuEditor(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    static_cast<CESCHandler*>(target)->menuEditor();
    return 1;
}

// The situation's mouse step, until its hit testing joins: the device's events are taken so
// the queue does not grow (the desktop sees the window's messages itself).
void stepMouse() {
    CMouseInputDevice* mouse = currentMouseDevice;
    if (!mouse) return;
    mouse->poll();
    std::int32_t x = 0, y = 0, buttons = 0;
    while (mouse->nextEvent(x, y, buttons)) {
    }
}

// The desktop's part of the frame: its windows and menus over the scene, in the renderer's
// locked frame when one draws the scene.
class CShellFrameServices : public CFrameServices {
public:
    bool windowAtPoint(int x, int y) override { return desktop && desktop->childAtPoint(x, y) != nullptr; }
    int menuBarBottom() override {
        return currentMenuBar && currentMenuBar->isShown() ? currentMenuBar->absY() + currentMenuBar->height : 0;
    }
    void updateSceneryEditor() override { ::updateSceneryEditor(); }
    void sceneryEditorSelect(CWorldObject* object) override { selectSceneryObject(object); }
    void sceneryEditorSecondPick(CWorldObject* object) override { showSceneryObjectProperties(object); }
    void sceneryEditorPoint(const SPosition& position) override { clickSceneryGround(position); }
    CWorldObject* sceneryEditorObject() override { return getEditedObject(); }
    void networkDropObject(CWorldObject* object) override { dropNetworkObject(object); }
    void openVehicleDetail(CWorldObject* vehicle) override { openVehicleDetails(dynamic_cast<CVehicle*>(vehicle)); }
    void openAirportDetail(CWorldObject* airport) override {
        if (auto* shown = dynamic_cast<CAirport*>(airport)) ::openAirportDetail(shown->key.text());
    }
    void openNavaidDetail(CBasicNavaid* navaid) override { ::openNavaidDetail(navaid); }
    bool movieCapturing() override { return isMovieCapturing() != 0; }
    int movieCaptureRate() override { return movieCaptureFPS(); }
    // The desktop's windows are drawn with the present: the frame is grabbed once they are.
    void captureMovieFrame() override { captureDue_ = true; }
    void present() override {
        if (desktop) {
            desktop->idle();
            drawOverFrame([] { desktop->drawAll(); });
        } else {
            drawOverFrame([] {});
        }
        if (captureDue_) {
            captureDue_ = false;
            ::captureMovieFrame();
        }
        CFrameServices::present();
    }
    // The radios' frequency spectrum, the ATC manager, the phrases and the plug-ins live with
    // the world.
    void createWorldServices() override {
        createFrequencySpectrum();
        createATCManager();
        createPluginManager();
    }
    // The manager goes before the spectrum its subscriptions listen on.
    void renewWorldServices(bool create) override {
        deleteATCManager();
        deleteFrequencySpectrum();
        if (create) {
            createFrequencySpectrum();
            createATCManager();
        }
    }
    void destroyWorldServices() override {
        deleteATCManager();
        deleteFrequencySpectrum();
        delete phraseDictionary;
        phraseDictionary = nullptr;
        destroyPluginManager();
    }
    // Before the spectrum carries the frame's transmissions.
    void updateATC(float seconds) override {
        if (atcManager) atcManager->update(seconds);
    }
    void advanceTransmissions(float seconds) override { ::advanceTransmissions(seconds); }
    void networkService() override {
        if (networkObject) networkObject->service();
    }
    // The companion library's exchange; its chat lines arrive with no sender and no channel.
    void exchangeCompanionData(bool force) override { ::exchangeCompanionData(force); }
    void companionChatLine(const char* text) override {
        if (chatManager) chatManager->receiveChat(text, 0, 0, "", "");
    }
    void pluginsBeginFrame() override { ::pluginsBeginFrame(); }
    void pluginsIdle(float seconds) override { ::pluginsIdle(seconds); }
    void pluginsStartSituation() override {
        if (dllManager) dllManager->startSituation();
    }
    void pluginsEndSituation() override {
        if (dllManager) dllManager->endSituation();
    }
    void pluginDestroyObject(CWorldObject* object) override {
        sceneryObjectDestroyed(object);
        if (dllManager) dllManager->destroyObject(object);
    }
    void runPluginScript(const char* script, const char* situationFile) override {
        if (dllManager) dllManager->runScript(script, situationFile, 0);
    }
    void stopPluginScript(const char* referenceName) override {
        if (dllManager) dllManager->stopScriptByRefName(referenceName);
    }

private:
    static void createATCManager();
    static void deleteATCManager();

    bool captureDue_ = false;
};

void CShellFrameServices::createATCManager() {
    // The controllers speak through the phrases: made with the first manager, they last until
    // the world goes, whichever way the manager came (a load renews it alone).
    if (!phraseDictionary) {
        phraseDictionary = new CZylPhrases;
        phraseDictionary->loadSpeakers("speakers.txt", 1);
    }
    if (atcManager) return;
    atcManager = new (std::nothrow) CATCManager;
    if (!atcManager) GTFO("No memory for new atc manager object");
}

void CShellFrameServices::deleteATCManager() {
    delete atcManager;
    atcManager = nullptr;
}

// The desktop over the loading screen, presented.
void presentDesktop() {
    if (ySize <= 0 || !rowTable[0]) return;
    if (desktop) {
        desktop->idle();
        CMini3D::lockFrame();
        desktop->drawAll();
        CMini3D::unlockFrame();
    }
    showScreen();
}

void endOfFrame() {
    applyNextEffect();
    if (deferredTaskManager) deferredTaskManager->runTasks();
    if (controlEventManager) controlEventManager->endFrame();
}

// One step of every modal loop of the shell. The desktop joins with the toolkit's windows;
// until then the title is drawn and the messages pumped.
void idleStep() {
    if (situation) situation->processControls();
    showTitleText(0);
    presentDesktop();
    pumpMessages();
    stepMouse();
    endOfFrame();
    restFrame(false);
}

void runGraphicsDialog() {
    trace("graphics");
    showLoadingScreen();
    showTitleText(1);
    for (;;) {
        CUIGraphics* window = graphicsMaker();
        if (!window) return;
        centerWindow(desktop, window);
        while (!window->closed && !quitRequested) {
            window->idle();
            if (!window->closed) idleStep();
        }
        // A language change closes the window to build it again in the new language.
        const bool again = window->languageChanged;
        delete window;
        if (!again || quitRequested) return;
    }
}

std::uint32_t runIntro() {
    trace("intro");
    if (desktop) desktop->mouseFlag = 1;
    showLoadingScreen();
    CUIIntroDialog* dialog = introMaker();
    if (dialog) centerWindow(desktop, dialog);
    std::uint32_t choice = kQuit;  // no dialog: nothing to choose
    if (dialog) {
        while (!dialog->choice && !quitRequested) {
            dialog->idle();
            if (!dialog->choice) idleStep();
        }
        char path[kSituationPathSize];
        dialog->selectedPath(path, sizeof path);
        path[sizeof path - 1] = 0;
        setPath(path);
        choice = dialog->choice;
        delete dialog;
    }
    applyGraphics();
    remapUIFonts();  // the fonts' own colours at the new depth
    introFlag = 0;
    return choice;
}

// One flight, restarted without loading while the graphics options are confirmed in it.
void runFlight(bool load, bool defaultStart) {
    for (;;) {
        freeLoadingScreen();
        applyGraphics();
        remapUIFonts();
        auto* menuBar = new CUIMenu;
        if (dllManager) dllManager->initGlobalMenus();
        menuBar->show(0);
        if (load) {
            trace("flight");
            const int wasWaiting = waitWhileInactive;
            waitWhileInactive = 0;
            if (situationPath[0] && situation) {
                situation->resetWorld(true);
                situation->loadSituationFile(situationPath, nullptr);
            } else {
                startQuickFlight(false);
            }
            if (defaultStart) menuBar->welcome();
            waitWhileInactive = wasWaiting;
            load = false;
        }
        if (desktop) desktop->mouseFlag = 1;
        menuBar->show(1);
        while (!quitRequested && !introFlag) {
            trace("frame");
            if (situation) situation->runFrame();
            pumpMessages();
            // The situation's frame takes the pointer's events itself, the next frame those
            // pumped now.
            if (!situation) stepMouse();
            endOfFrame();
            restFrame(situation && situation->isPaused());
        }
        trace("endFlight");
        if (situation) situation->endFlight();
        menuBar->show(0);
        delete menuBar;
        if (graphicsAccepted && !quitRequested) continue;
        introFlag = 1;
        return;
    }
}

}  // namespace

const char* shellSituationPath() { return situationPath; }

IntroDialogMaker setIntroDialogMaker(IntroDialogMaker maker) {
    const IntroDialogMaker previous = introMaker;
    introMaker = maker ? maker : plainIntro;
    return previous;
}

ContentToolRunner setContentToolRunner(ContentToolRunner runner) {
    const ContentToolRunner previous = toolRunner;
    toolRunner = runner ? runner : runContentTool;
    return previous;
}

GraphicsWindowMaker setGraphicsWindowMaker(GraphicsWindowMaker maker) {
    const GraphicsWindowMaker previous = graphicsMaker;
    graphicsMaker = maker ? maker : plainGraphics;
    return previous;
}

bool setHeadlessScenePixels(bool wanted) {
    const bool previous = headlessScenePixels;
    headlessScenePixels = wanted;
    return previous;
}

// Headless, rasterising the scene would cost the whole frame for pixels nobody reads.
CHeadlessScene::CHeadlessScene() : unseen_(platform::isHeadless() && !headlessScenePixels) {
    if (unseen_) previous_ = setSoftwareRasterizer(&unseenRasterizerEntries());
}

CHeadlessScene::~CHeadlessScene() {
    if (unseen_) setSoftwareRasterizer(previous_);
}

ShellTrace setShellTrace(ShellTrace traceTo) {
    const ShellTrace previous = shellTrace;
    shellTrace = traceTo;
    return previous;
}

namespace {

// Alt held at start asks for the graphics options, Ctrl for the intro dialog.
std::uint32_t firstChoice() {
    for (int i = 0; i < 10; ++i) {
        pumpMessages();
        if (keyDown[kAltKey]) {
            askUserForGraphicSettings = 1;
            break;
        }
        if (keyDown[kCtrlKey]) {
            showIntroDialog = 1;
            break;
        }
    }
    if (showIntroDialog) askUserForGraphicSettings = 0;
    introFlag = showIntroDialog;
    return askUserForGraphicSettings ? kGchg : kDefa;
}

// Leaving shows the opening screen again and, when asked, saves the flight to start from next time.
void leaveShell() {
    trace("leaving");
    firstRun = 0;
    if (desktop) desktop->inputActive = 0;  // nothing answers input while leaving
    notifyProgramEnd();
    showLoadingScreen();
    showTitleText(1);
    if (startupOptions == 4 && situation && situation->isLoaded() && !situation->isSceneryEditorActive() &&
        !situation->isSlewCurrent())
        situation->saveSituation(kAutoSaveFile);
}

}  // namespace

void runShell() {
    CShellFrameServices services;
    setFrameServices(&services);
    const CHeadlessScene scene;
    auto* handler = new CESCHandler;
    handler->controls->setTarget(handler);
    handler->controls->bind(makeTag("uedt"), runUiEditor);
    handler->controls->bind(makeTag("thmn"), runThemeManager);
    handler->controls->bind(makeTag("medt"), runMenuEditor);
    handler->controls->setActive(handler);
    if (desktop) desktop->setBounds(0, 0, xSize, ySize);
    // The mouse device was prepared with the situation at start-up.

    std::uint32_t choice = firstChoice();

    while (!quitRequested) {
        situationPath[0] = 0;
        if (introFlag) choice = runIntro();
        traceChoice(choice);
        bool flight = false, load = false, defaultStart = false;
        if (choice == kDefa) {
            defaultStart = true;
            std::FILE* autoSave = startupOptions == 4 ? platform::openResolved(kAutoSaveFile, "rb") : nullptr;
            if (autoSave) {
                std::fclose(autoSave);
                setPath(kAutoSaveFile);
                defaultStart = false;
            } else {
                setPath("");
            }
            flight = load = true;
        } else if (choice == kLoad || choice == kSits) {
            flight = load = true;
        } else if (choice == kGchg) {
            if (desktop) desktop->mouseFlag = 1;
            runGraphicsDialog();
            if (!graphicsAccepted && !introFlag) quitRequested = 1;
            choice = kDefa;
            continue;
        } else if (std::find(std::begin(kTools), std::end(kTools), choice) != std::end(kTools)) {
            // The tool runs to its end; the intro comes back.
            toolRunner(choice);
            introFlag = 1;
        } else if (choice == kQuit) {
            // The flight's steps still run, without loading and without frames: the opening
            // screen is freed, so leaving shows its own.
            quitRequested = 1;
            flight = true;
        } else if (choice == kNetw) {
            introFlag = 1;
            openAlert(". . . . Network Test Complete.");
        } else {
            introFlag = 1;
            openAlert("Unknown Choice");
        }
        if (flight) runFlight(load && !quitRequested, defaultStart);
    }

    leaveShell();
    delete handler;
    // A recording still running gets its movie atom, so the file plays.
    stopMovieCapture();
    setFrameServices(nullptr);
}
