#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "app/cameraseams.h"
#include "app/cockpitcamseams.h"
#include "app/engineseams.h"
#include "app/trafficseams.h"
#include "app/soundseams.h"
#include "app/terrainseams.h"
#include "app/loadingscreen.h"
#include "app/modelseams.h"
#include "app/propulsionseams.h"
#include "app/navseams.h"
#include "app/netseams.h"
#include "app/objectseams.h"
#include "app/partmakers.h"
#include "app/pluginseams.h"
#include "app/radarseams.h"
#include "app/radioseams.h"
#include "app/registrations.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/situationseams.h"
#include "app/uimenu.h"
#include "app/weatherseams.h"
#include "app/windowseams.h"
#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/airport/runwaysurface.h"
#include "core/base/deferred.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/statefile.h"
#include "core/flight/airvehicle.h"
#include "core/flight/wheel.h"
#include "core/input/controls.h"
#include "core/input/mouse.h"
#include "core/math/position.h"
#include "core/radio/radio.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/particles.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/trafficpopulation.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"
#include "core/systems/fuelnetwork.h"
#include "core/vehsfx/unifiedsfx.h"
#include "core/models/cameratypes.h"
#include "core/models/modelbuffer.h"
#include "core/models/simplemodel.h"
#include "core/net/chatmanager.h"
#include "core/net/network.h"
#include "core/sim/airportdraw.h"
#include "core/sim/boundingsurface.h"
#include "core/sound/soundengine.h"
#include "core/sound/speechrecognizer.h"
#include "core/terrain/globe.h"
#include "core/terrain/globetiles.h"
#include "core/terrain/imagefile.h"
#include "core/terrain/sceneryfile.h"
#include "core/sim/screen/overlay.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "engine/cpuid.h"
#include "engine/bitfont.h"
#include "engine/draw2d.h"
#include "engine/drawsurface.h"
#include "engine/mini3d.h"
#include "engine/mrgl.h"
#include "sdk/dllmanager.h"
#include "support/filelookup.h"
#include "ui/atc/atcmanager.h"
#include "ui/windows/chatwindows.h"
#include "ui/windows/findpilot.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/languageinfo.h"
#include "ui/windows/logbook.h"
#include "ui/windows/quickflight.h"
#include "ui/windows/waypointdetails.h"
#include "ui/windows/waypointdir.h"
#include "wincore/clock.h"
#include "wincore/dinput.h"
#include "engine/fixmatrix.h"
#include "engine/texturecache.h"
#include "platform/atomicfile.h"
#include "platform/system.h"
#include "core/object/alerthook.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/eventmanager.h"
#include "wincore/forceeffect.h"
#include "wincore/joystick.h"
#include "wincore/video.h"
#include "wincore/winmain.h"
#include "cockpit/framework/bitmapfile.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/needle.h"
#include "core/models/edmesh.h"
#include "core/models/modeltools.h"
#include "core/radio/byteimage.h"
#include "engine/packedbitmap.h"
#include "shape/shapetools.h"

namespace {

StartupTrace startupTrace = nullptr;

// Start-up's steps in their order. Shut-down undoes only those that ran: a start ended early
// writes no settings or cameras it never read.
enum EStartStep : int {
    kRenderSettingsStep,
    kTimerStep,
    kCpuStep,
    kPodSetStep,
    kPathJoinerStep,
    kGlobalSettingsStep,
    kLookupOrderStep,
    kLanguagesStep,
    kDesktopInputStep,
    kManagersStep,
    kSineTablesStep,
    k2dStep,
    kUserCamerasStep,
    kPipelineStep,
    kTextureStep,
    kModelBufferStep,
    kUIFontsStep,
    kLoadingScreenStep,
    kJoysticksStep,
    kSoundStep,
    kSituationStep,
    kNetworkStep,
    kTitleStep,
    kStartStepCount
};
int startStepsDone = 0;

bool startStepRan(EStartStep which) { return startStepsDone > which; }

// SIGINT or SIGTERM (or the window closed) during start-up ends it at once, the orderly way:
// the steps left are skipped and the shell does not run.
bool startUpStopped() {
    if (platform::terminationRequested()) quitRequested = 1;
    return quitRequested != 0;
}

// Runs a start-up step, telling the trace its name first, unless start-up has stopped.
template <class Step>
void startStep(EStartStep which, const char* name, Step&& run) {
    if (startStepsDone != which || startUpStopped()) return;
    if (startupTrace) startupTrace(name);
    run();
    startStepsDone = which + 1;
}

// Runs a shut-down step, telling the trace its name first, when the start-up step whose work
// it undoes has run.
template <class Step>
void stopStep(EStartStep undoes, const char* name, Step&& run) {
    if (!startStepRan(undoes)) return;
    if (startupTrace) startupTrace(name);
    run();
}

// The manager's start stops and restarts every interface and loads the game settings.
void startJoysticks() {
    Joystick::joystickManager->addInterface(new CDIInterface);
    Joystick::joystickManager->start();
}

// The program's sound engine, made before the flight begins and current from then on.
CFlightSoundEngine programSoundEngine;
const bool programSoundEngineSet = (gFlightSoundEngine = &programSoundEngine, true);

}  // namespace

CSoundEngine* currentSoundEngine = nullptr;

StartupTrace setStartupTrace(StartupTrace trace) {
    const StartupTrace previous = startupTrace;
    startupTrace = trace;
    return previous;
}

namespace {

// The runway drawing reads the cameras' zoom; the first runway built fills the surface list.
void installAirportServices() {
    runwaySurfaceList = new CRunwaySurfaceList;
}

// The radios reach ATC and the radio text font through the radio seams.
void installRadioServices() { installRadioSeams(); }

void installWeatherServices() { installWeatherSeams(); }

// The pod set mounts the language window's languages and hands the terrain its scenery areas.
class CProgramPodWorld final : public CPodWorld {
public:
    void readSceneryArea(CZylPod& pods, const char* path, CStream& stream) override {
        ::readSceneryArea(pods, path, stream);
    }
    void listLanguageIds(StringList& ids) override { ::listLanguageIds(ids); }
} programPodWorld;

void installSceneryServices() {
    setPodWorld(&programPodWorld);
    installTerrainSeams();
}

// Alerts open the toolkit's alert box; the engine smooths lines, reads art and textures through
// the cockpit's and the terrain's code.
void installDrawingServices() {
    programObjectParts().alert = openAlert;
    useProgramObjectWorld();
    installEngineSeams();
}

// Services the lower layers reach through the seams they declare.
void installServices() {
    installRegistrations();
    installVehicleParts();
    installNavigationSeams();
    installAirportServices();
    installSceneryServices();
    installWeatherServices();
    installRadioServices();
    installRadarSeams();
    installSituationSeams();
    installModelSeams();
    installPropulsionSeams();
    installCockpitCameraSeams();
    installExteriorCameraSeams();
    installFlightSoundSeams();
    registerTurbineSoundSets();  // every set code, so the trainer is heard from its first frame
    installPluginSeams();
    installWindowSeams();
    installDrawingServices();
}

void loadGlobalSettingsStep() {
    loadGlobalSettings();
}

void installFileLookupOrderStep() {
    installFileLookupOrder();
    setWindowCreator("CUIWaypointDirectory", []() -> CComponent* { return new CUIWaypointDirectory; });
}

void createManagersStep() {
    eventManager = new (std::nothrow) CEventManager;
    if (eventManager) eventManager->openLogBook(logbookFile);
    deferredTaskManager = new (std::nothrow) CDeferredTaskManager;
    new (std::nothrow) CControlEventManager;  // stores itself in controlEventManager
}

void initPipelineStep() {
    CMini3D::init();
    createLightLists();  // the runway lights and markings draw through these
    createRunwayDrawing();
}

void initTextureStep() {
    initTexture(textureCacheSize);
}

// Windows keep their placement under "Windows" in the settings file.
class CSettingsWindowPlaces final : public CWindowPlaceStore {
public:
    void readInt(const char* section, const char* key, int* value) override { readIniInt(section, key, value); }
    void writeInt(const char* section, const char* key, const int* value) override {
        writeIniInt(section, key, value);
    }
} settingsWindowPlaces;

void startSoundStep() {
    if (gFlightSoundEngine) gSoundEngine = gFlightSoundEngine;
    currentSoundEngine = gFlightSoundEngine;
    if (currentSoundEngine) currentSoundEngine->initialize(6291456);
    // Spoken requests: a recognizer only with the setting on and a model and microphone.
    startSpeechRecognition(useSpeechRecognition);
}

void startSituationStep() {
    fillCloudRandomTable();
    startSituation();
    // The situation is built before the shell's frame services exist: its plug-ins are made
    // here, as its spectrum is made by the shell.
    if (situation) createPluginManager();
    // The situation owns the mouse device its frames read the pointer from, acquired and at the
    // screen's centre as the shell's own, which stands in when there is none.
    if (situation) {
        CMouseInputDevice* mouse = situation->prepareMouseInput();
        mouse->acquire();
        mouse->setPosition(screenWidth / 2, screenHeight / 2);
    } else {
        prepareMouseInput();
    }
}

void startNetworkStep() {
    char host[sizeof masterHost] = "";
    readIniText("Network", "masterHost", host, sizeof host);
    if (host[0]) std::snprintf(masterHost, sizeof masterHost, "%s", host);
    startNetworkClient();
    installNetworkSeams();
    // The chat hub hears the client's lines; its requests (through the network seams) and the
    // pilot finder's Chat button open the chat windows.
    startChatManager();
}

}  // namespace

void startupSubsystems(int, char**) {
    startStep(kRenderSettingsStep, "loadRenderSettings", [] { loadRenderSettings(); });
    startStep(kTimerStep, "initTimer", [] { initTimer(); });
    startStep(kCpuStep, "identifyCpu", [] { identifyCpu(); });
    startStep(kPodSetStep, "mountStartupPodSet", [] { mountStartupPodSet(); });
    startStep(kPathJoinerStep, "setPathJoiner", [] { keepFoldersInJoinedPaths(true); });
    startStep(kGlobalSettingsStep, "loadGlobalSettings", loadGlobalSettingsStep);
    startStep(kLookupOrderStep, "installFileLookupOrder", installFileLookupOrderStep);
    startStep(kLanguagesStep, "readLanguageList", [] { readLanguageList(); });
    startStep(kDesktopInputStep, "initDesktopInput", [] {
        initDesktopInput();
        setWindowPlaceStore(&settingsWindowPlaces);
    });
    startStep(kManagersStep, "createManagers", createManagersStep);
    startStep(kSineTablesStep, "initSineTables", [] { initSineTables(); });
    startStep(k2dStep, "init2d", [] { init2d(); });
    startStep(kUserCamerasStep, "loadUserCameras", [] { loadUserCameras(); });
    startStep(kPipelineStep, "CMini3D::init", initPipelineStep);
    startStep(kTextureStep, "initTexture", initTextureStep);
    startStep(kModelBufferStep, "allocModelWorkBuffer", [] {
        allocModelWorkBuffer(5000);
        allocFrameScratchList();
    });
    startStep(kUIFontsStep, "loadUIFonts", [] { loadUIFonts(); });
    startStep(kLoadingScreenStep, "showLoadingScreen", [] {
        showLoadingScreen();
        showTitleText(1);
    });
    startStep(kJoysticksStep, "startJoysticks", [] { startJoysticks(); });
    startStep(kSoundStep, "startSoundEngine", startSoundStep);
    startStep(kSituationStep, "startSituation", startSituationStep);
    startStep(kNetworkStep, "startNetworkClient", startNetworkStep);
    startStep(kTitleStep, "showTitleText", [] { showTitleText(1); });
}

void startUp(int argc, char** argv) {
    // The console log of an earlier run goes before anything of this one runs; only the
    // program's start removes it, not every program that links the shell.
    std::remove("console.txt");
    installServices();
    startupSubsystems(argc, argv);
}

namespace {

// Double-click messages; the window asks for none, but one that comes counts as a click.
constexpr std::uint32_t kLeftDoubleClick = 0x0203;
constexpr std::uint32_t kRightDoubleClick = 0x0206;
constexpr std::uint32_t kMiddleDoubleClick = 0x0209;

// For headless runs: the number of frames of the flight and what it flew (the vehicles, the
// user vehicle's type and mode), written to the file that ZYL_FRAME_LOG names as the flight
// goes and at its end. The file is replaced whole, so a watcher never reads half of it.
void reportFrames(std::int32_t frames) {
    const char* path = std::getenv("ZYL_FRAME_LOG");
    if (!path || !*path) return;
    int vehicles = 0;
    if (situation && situation->allObjects) {
        CWorldObjectIter walker(situation->allObjects);
        while (CWorldObject* object = walker.getItem(true)) vehicles += dynamic_cast<CVehicle*>(object) ? 1 : 0;
    }
    char text[256];
    int length = std::snprintf(text, sizeof text, "frames %d\nvehicles %d\n", static_cast<int>(frames), vehicles);
    if (const CVehicle* user = userVehicle())
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "user %.32s %s\n",
                                user->typeText(), user->isPhysicsMode() ? "physics" : "animated");
    platform::replaceFile(path, std::string_view(text, static_cast<std::size_t>(length)));
}

// While the flight runs the frame log is written again each time the count of frames reaches
// a power of two: a watcher sees the frames come without a write every frame.
ShellTrace frameLogChainedTrace = nullptr;
std::int32_t framesLogged = 0;

void logFramesAsTheyCome(const char* what) {
    if (frameLogChainedTrace) frameLogChainedTrace(what);
    if (!situation || std::strcmp(what, "frame") != 0) return;
    const std::int32_t frames = situation->frameCount;
    if (frames <= framesLogged || (frames & (frames - 1)) != 0) return;
    framesLogged = frames;
    reportFrames(frames);
}

}  // namespace

int shellMouseHook(platform::WindowHandle, std::uint32_t message, platform::WParam, platform::LParam second) {
    CMouseInputDevice* mouse = currentMouseDevice;
    if (!mouse) return 0;
    const auto word = static_cast<std::uint32_t>(second);
    const auto x = static_cast<std::int32_t>(word & 0xFFFF);
    const auto y = static_cast<std::int32_t>(word >> 16);
    namespace msg = platform::msg;
    switch (message) {
        case msg::leftButtonDown:
            mouse->addEventAt(x, y, kMouseLeft, 1);
            break;
        case msg::leftButtonUp:
            mouse->addEventAt(x, y, kMouseLeft, 0);
            break;
        case msg::rightButtonDown:
            mouse->addEventAt(x, y, kMouseRight, 1);
            break;
        case msg::rightButtonUp:
            mouse->addEventAt(x, y, kMouseRight, 0);
            break;
        case msg::middleButtonDown:
            mouse->addEventAt(x, y, kMouseMiddle, 1);
            break;
        case msg::middleButtonUp:
            mouse->addEventAt(x, y, kMouseMiddle, 0);
            break;
        case kLeftDoubleClick:
        case kRightDoubleClick:
        case kMiddleDoubleClick: {
            const std::int32_t button = message == kLeftDoubleClick    ? kMouseLeft
                                        : message == kRightDoubleClick ? kMouseRight
                                                                       : kMouseMiddle;
            mouse->addEventAt(x, y, button, 1);
            mouse->addEventAt(x, y, button, 0);
            break;
        }
        default:
            break;
    }
    return 0;
}

void shellLoop() {
    // A start-up that was ended early leaves nothing for the shell: shut-down follows.
    if (startStepsDone < kStartStepCount) return;
    // The hook stays for the whole run, as the window procedure never drops one.
    static bool hooked = false;
    if (!hooked) {
        addWindowsMessageHook(shellMouseHook);
        hooked = true;
    }
    // The shell runs the flights until quit is requested; their frame count is reported.
    const char* frameLog = std::getenv("ZYL_FRAME_LOG");
    const bool logging = frameLog && *frameLog;
    if (logging) frameLogChainedTrace = setShellTrace(logFramesAsTheyCome);
    runShell();
    if (logging) setShellTrace(frameLogChainedTrace);
    if (situation) reportFrames(situation->frameCount);
}

namespace {

// Undoes the start-up steps that ran, in the order their work must end.
void runStopSteps() {
    stopStep(kGlobalSettingsStep, "saveGlobalSettings", [] { saveGlobalSettings(); });
    stopStep(kSoundStep, "stopMusic", [] {
        if (currentSoundEngine) currentSoundEngine->stopMusic();
    });
    stopStep(kNetworkStep, "stopNetworkClient", [] {
        // The chat windows still open go with the hub, while the client can send their goodbyes.
        stopChatManager();
        removeNetworkSeams();
        stopNetworkClient();
    });
    stopStep(kSituationStep, "stopSituation", [] {
        stopSituation();
        // The situation goes after the shell's frame services: its spectrum is deleted here,
        // and the plug-ins hear the end of its world here before they go.
        deleteFrequencySpectrum();
        if (dllManager) dllManager->endSituation();
        destroyPluginManager();
        removePluginSeams();
        removeWindowSeams();
        releaseMouseInput();  // the device ends with the situation
    });
    stopStep(kSoundStep, "shutdownSoundEngine", [] {
        stopSpeechRecognition();
        if (currentSoundEngine) currentSoundEngine->shutdown();
        currentSoundEngine = nullptr;
    });
    stopStep(kJoysticksStep, "stopJoysticks", [] { Joystick::joystickManager->stop(); });
    stopStep(kDesktopInputStep, "unloadUIFonts", [] {
        // With the windows still open: they keep their places in the settings as they go, and
        // they read their theme and fonts until then.
        deleteDesktop();
        if (startStepRan(kUIFontsStep)) unloadUIFonts();
        setWindowPlaceStore(nullptr);
    });
    stopStep(kModelBufferStep, "freeModelWorkBuffer", [] {
        freeFrameScratchList();
        freeModelWorkBuffer();
    });
    stopStep(kPipelineStep, "CMini3D::free", [] {
        freeRunwayDrawing();
        freeLightLists();
        CMini3D::free();
    });
    stopStep(kTextureStep, "shutdownTexture", [] { shutdownTexture(); });
    stopStep(kUserCamerasStep, "saveUserCameras", [] {
        if (!saveUserCameras()) reportUnsavedFile("System\\camera.sav");
    });
    stopStep(k2dStep, "shutdown2d", [] { shutdown2d(); });
    stopStep(kManagersStep, "deleteManagers", [] {
        delete deferredTaskManager;
        deferredTaskManager = nullptr;
        delete eventManager;
        eventManager = nullptr;
    });
    stopStep(kPodSetStep, "dismountPodSet", [] { dismountPodSet(); });
    stopStep(kCpuStep, "disableMmx", [] { disableMmx(); });
    stopStep(kTimerStep, "endTimerPeriod", [] { endTimerPeriod(); });
    stopStep(kLoadingScreenStep, "freeLoadingScreen", [] { freeLoadingScreen(); });
    stopStep(kManagersStep, "deleteControlEventManager", [] {
        delete controlEventManager;
        controlEventManager = nullptr;
    });
}

// The services start-up installed go, and what they made with them.
void removeServices() {
    delete runwaySurfaceList;
    runwaySurfaceList = nullptr;
    removeVehicleParts();
    removeSituationSeams();
    removeRadioSeams();
    removeRadarSeams();
    removeNavigationSeams();
    removeEngineSeams();
    removeModelSeams();
    removePropulsionSeams();
    removeWeatherSeams();
    removeTerrainSeams();
    removeFlightSoundSeams();
    setPodWorld(nullptr);
    clearGlobeTileCaches();
    resetParticleEffects();
}

}  // namespace

void shutdownSubsystems() {
    runStopSteps();
    startStepsDone = 0;
}

void shutDown() {
    shutdownSubsystems();
    removeServices();
}
