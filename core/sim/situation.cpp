/*
 * Runs the simulated world: it owns the object lists, clocks, light and windows and carries them
 * through one frame at a time. In runFrame, step prepares the view, controls and pointer, the top
 * editor gets its simulate and draw passes, and measureStep times the frame for the next one.
 * Objects enter through the add methods and leave through removeObject, which only queues them;
 * deleteQueuedObjects frees them at the end of the frame. startSituation sets the global pointer
 * before it calls init, and resetWorld empties the world, also on behalf of the destructor.
 */
#include "core/sim/situation.h"

#include <vector>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <typeinfo>

#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/math/intersect.h"
#include "core/models/camera.h"
#include "core/models/cameratypes.h"
#include "core/models/globalmodels.h"
#include "core/models/multicram.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/airportdraw.h"
#include "core/sim/damage.h"
#include "core/sim/mapviewermaker.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/serialindex.h"
#include "core/object/eventmsg.h"
#include "core/object/zylinstance.h"
#include "core/sim/companion.h"
#include "core/sim/frameclock.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/simobject.h"
#include "core/sim/randomtable.h"
#include "core/sim/slewobject.h"
#include "core/sim/timeofday.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "engine/colourdraw.h"
#include "core/sound/soundengine.h"
#include "core/terrain/globe.h"
#include "core/terrain/globedraw.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/projectedtextures.h"
#include "core/terrain/scene.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/tiledata.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/texturecache.h"
#include "engine/vertexlight.h"
#include "platform/random.h"
#include "support/gtfo.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"
#include "core/sim/situationworld.h"
#include "engine/engineworld.h"

CSituation* situation = nullptr;

namespace {

// The situation that made the shared picture store, which deletes it.
const CSituation* bitmapManagerMaker = nullptr;
// Set only when makeNeedleStore reports that it made a store. A situation that shares an existing
// one leaves this alone, so its destructor leaves the store standing.
const CSituation* needleStoreMaker = nullptr;

}  // namespace

float randomTable[kRandomTableSize];

namespace {

// Counted in frameStep units of 1/65536 s: 5 * 65536 = 327680 = 0x50000. pollMouse can therefore
// subtract frameStep directly.
constexpr std::int32_t kMouseIdleTime = 0x50000;  // 5 s
constexpr float kDegreesPerRadian = 57.2957763671875f;  // exactly a float, multiplied in double
constexpr float kTenth = 0.1f;  // 0.10000000149011612

}  // namespace

// Without a situation the answer is 1, daylight. updateDayPhaseAndLight sets 0 for dawn, 1 for a
// sun above the horizon, 2 for dusk and 3 for night.
int flyingDayPhase() { return situation ? static_cast<int>(situation->getDayPhase()) : 1; }

namespace {

// The engine's dashes and animated textures move on with the running situation's frames and
// the frame step.
void handDownEngineFrame() { engineFrame = {situation ? situation->frameCount : 0, frameStep}; }

}  // namespace

namespace {
// Read by the constructor and again by the destructor, so the maker in force when a situation dies
// must be able to destroy the viewer made at its start.
SMapViewerMaker mapViewerMaker;
}  // namespace

void setMapViewerMaker(const SMapViewerMaker* maker) { mapViewerMaker = maker ? *maker : SMapViewerMaker{}; }

// ---- construction and destruction ----

CSituation::CSituation() : skyTexture("SKY") {
    dayClock.clear();
    nightClock.clear();
    totalClock.clear();

    gDBCache = new CNavDataManager;
    gZylInstance = new CZylInstance;
    gZylInstance->initialize();

    allObjects = new CWorldObjectList(true);
    // setArray hands back the array it replaces, which is deleted here. The list owns the new one;
    // serialIndex_ is a borrowed pointer for lookups by serial and is cleared once the list is
    // gone. The swap comes before any object is added, so the index misses none.
    delete allObjects->setArray(serialIndex_ = new CSerialIndexedArray);
    navaidObjects = new CWorldObjectList(true);
    airportObjects = new CWorldObjectList(true);
    simulatedObjects = new CWorldObjectList(true);
    airplanes = new CWorldObjectList(true);
    airVehicles = new CWorldObjectList(true);
    modelObjectCache = new SModelObjectCache;
    vehicleInfos = new CVehicleInfoList;
    deletionQueue = new CWorldObjectList(true);

    if (controlEventManager) {
        controlEventManager->createControls();
        controlEventManager->loadControls();
    }
    loadRunwayModels("Models");
    loadRunwayArt();

    frameStep = kMaxFrameStep;
    pendingCall = nullptr;
    resetCount = 0;
    frameCount = 0;
    handDownEngineFrame();
    slewRate = 10.0f;
    rotationRate = 15.0f;
    elapsedMs = 1;

    keyCommands = new CControlManager(1);
    keyCommands->setTarget(this);
    bindKeyCommands();
    keyCommands->setActive(keyCommands);

    weather = new (std::nothrow) CWeather;
    if (!weather) GTFO("No memory for new weather object");
    // A situation made while another lives (tests do) shares the first one's needles and
    // pictures; the needles come first.
    if (situationWorld().makeNeedleStore()) needleStoreMaker = this;
    if (!packedBitmapManager) {
        packedBitmapManager = new CPackedBitmapManager;
        bitmapManagerMaker = this;
    }

    brightness = 1.0f;
    // -1 means that no light has been computed yet: step passes the level on to the globe only
    // when it is zero or more.
    ambientLevel = -1.0f;
    colourMode = 1;
    situationState = 0;

    loadUserCameras();
    readWorldTiles();

    loadFloatingWindowImages();
    loadPointerCursors();
    arrowCursor = cursorManager->findCursor("mparrow.csr");
    handCursor = cursorManager->findCursor("mphand.csr");
    crossCursor = cursorManager->findCursor("mpcross.csr");
    rangeCursor = cursorManager->findCursor("mprange.csr");
    mainWindow = makeMainWindow();
    if (mapViewerMaker.make) mapViewer = mapViewerMaker.make();
}

// The order matters: windows go first, then the world is emptied while the lists, caches and frame
// services that resetWorld uses still exist, and the lists go near the end. Moving one of those
// deletes up would leave resetWorld with a dangling pointer.
CSituation::~CSituation() {
    deleteFloatingWindows();
    if (mapViewer && mapViewerMaker.destroy) mapViewerMaker.destroy(mapViewer);
    mapViewer = nullptr;
    currentMainWindow = nullptr;
    delete mainWindow;
    mainWindow = nullptr;
    endLoadingScreen();
    resetWorld(true);
    clearVehicleInfos();
    frameServices().destroyWorldServices();
    if (keyCommands) keyCommands->setActive(nullptr);
    delete slewObject;
    slewObject = nullptr;
    delete gZylInstance;
    gZylInstance = nullptr;
    if (controlEventManager) controlEventManager->deleteControls();

    delete currentSceneryManager;
    currentSceneryManager = nullptr;
    delete globe;
    globe = nullptr;
    // resetWorld has already deleted these, but makes them anew unless leavingFlight is set, so
    // they are deleted once more here.
    deleteWorldSingletons();
    releaseMouseDevice();
    freeFloatingWindowImages();
    // The needles hold the pictures' frames: they go first.
    if (needleStoreMaker == this) {
        situationWorld().releaseNeedleStore();
        needleStoreMaker = nullptr;
    }
    if (bitmapManagerMaker == this) {
        delete packedBitmapManager;
        bitmapManagerMaker = nullptr;
    }
    // Until here dying objects can still reach this situation through the global pointer. It is
    // cleared before the lists are deleted, so that findWorldObjectBySerial returns null instead
    // of searching a freed list.
    if (situation == this) situation = nullptr;
    delete keyCommands;
    keyCommands = nullptr;
    delete allObjects;
    serialIndex_ = nullptr;
    delete navaidObjects;
    delete airportObjects;
    delete simulatedObjects;
    delete airplanes;
    delete airVehicles;
    delete modelObjectCache;
    delete vehicleInfos;
    vehicleInfos = nullptr;
    delete deletionQueue;
    allObjects = navaidObjects = airportObjects = simulatedObjects = airplanes = airVehicles = deletionQueue = nullptr;
    modelObjectCache = nullptr;
    // After the scenery manager and the globe: half-tiles still pending are dropped unread.
    delete gDBCache;
    gDBCache = nullptr;
    deleteGlobalModels();
    keyManager->save(nullptr);  // the stored name
}

void CSituation::createWorldSingletons() {
    if (!scene) {
        scene = new (std::nothrow) CScene;
        if (!scene) GTFO("No memory for new scene object");
    }
    if (!groundTypeDatabaseInit()) GTFO("No memory for new ground type database");
    if (!weather) {
        weather = new (std::nothrow) CWeather;
        if (!weather) GTFO("No memory for new weather object");
    }
}

void CSituation::deleteWorldSingletons() {
    delete scene;
    scene = nullptr;
    groundTypeDatabaseDestroy();
    delete weather;
    weather = nullptr;
}

// The second half of construction, run after the global pointer is set. Call it once per
// situation, since slewObject is assigned without a look at an earlier one. The scenery manager
// and the globe made here outlive resetWorld; the scene and the ground type database do not.
void CSituation::init() {
    scanVehicleInfos();
    cameraTypes.load("Data", "cameras.txt");
    if (!currentSceneryManager) {
        currentSceneryManager = new CSceneryManager;
        if (podSet) podSet->loadSceneryFiles();
    }
    if (!globe) {
        globe = new CGlobe;
        globe->clearStateFlags(1 | 2 | 4 | 32);
    }
    // The frequency spectrum, the ATC manager, the phrases and the plug-ins live above.
    frameServices().createWorldServices();
    if (!scene) {
        scene = new (std::nothrow) CScene;
        if (!scene) GTFO("No memory for new scene object");
    }
    if (!groundTypeDatabaseInit()) GTFO("No memory for new ground type database");
    situationTime.setNow();
    currentSceneryManager->start();
    // Scaled by 1 / randMax, so a draw of 0 gives 0 and a draw of randMax gives about 1.
    // resetWorld leaves the table as it is.
    for (float& value : randomTable)
        value = static_cast<float>(platform::nextRandom()) * (1.0f / static_cast<float>(platform::randMax));
    slewObject = new CSlewObject;
}

void CSituation::listArtFiles(StringList& list) {
    listFloatingWindowImages(list);
    listOverlayArt(list);
    listMapIconArt(list);
    if (scene) scene->addArtFiles(list);
    listRunwayArt(list);
}

// ---- the frame ----

void CSituation::measureStep() {
    CFrameServices& services = frameServices();
    const int rate = services.movieCapturing() ? services.movieCaptureRate() : 0;
    // While a movie is captured the step comes from its rate and not from the clock: 25 frames a
    // second give 65536 / 25 = 2621, however long the drawing takes.
    if (rate > 0) {
        // Not held to a quarter second; a rate past 65,536 still moves time on.
        frameStep = std::max(65536 / rate, 1);
    } else {
        // A reading not above the last one counts as a wrap of the signed counter. The
        // difference is taken modulo 2^32 and then read as signed.
        const auto reading = static_cast<std::int32_t>(readFrameClock());
        // The wrap is one of 31 bits: from 2147483000 to 17353 the difference is -2147465647, and
        // adding 2147483647 gives 18000 ticks. The unsigned subtraction avoids a signed overflow.
        const std::uint32_t difference = static_cast<std::uint32_t>(reading) - static_cast<std::uint32_t>(lastTicks);
        const std::int32_t ticks = reading > lastTicks ? static_cast<std::int32_t>(difference)
                                                       : static_cast<std::int32_t>(difference + 2147483647u);
        // Eighteen ticks make one unit of 1/65536 s, so 18000 ticks give a step of 1000, about 15
        // ms. Fewer than 18 ticks give 0, and an unchanged reading gives 2147483647 ticks, far
        // over the limit; both fall back to kMaxFrameStep. The step is thus never zero when
        // runFrame divides by it.
        const std::int32_t step = ticks / 18;
        frameStep = step > kMaxFrameStep || step <= 0 ? kMaxFrameStep : step;
        lastTicks = reading;
    }
    handDownEngineFrame();
}

// The step measured near the end serves the next frame, so the work before measureStep runs on the
// length of an earlier one. Queued objects are deleted after all simulating and drawing, which
// keeps pointers to an object removed during the frame usable until then.
void CSituation::runFrame() {
    // Set at the end of a frame in which leavingFlight holds. The dropped frame takes no clock
    // reading, so the next measurement spans both frames before the limit is applied.
    if (skipNextFrame) {
        skipNextFrame = 0;
        return;
    }
    CFrameServices& services = frameServices();
    services.desktopIdle();
    inFrame = 1;
    situationState = 2;
    step();
    if (globe) globe->update();
    if (gCameraObject && gCameraObject->isModelObject()) static_cast<CModelObject*>(gCameraObject)->updateCamera();
    if (isSceneryEditorActive()) services.updateSceneryEditor();

    CEditorBase* editor = CEditorBase::top();
    if (appInactive) {
        if (editor) editor->simulatePass();
    } else {
        if (editor) {
            if (mouseDevice) mouseDevice->hideCursor();
            editor->draw3D();
            editor->simulatePass();
            editor->draw2D();
            if (services.movieCapturing()) services.captureMovieFrame();
            if (mouseDevice && mouseCapture == 0 && mouseIdle > 0) mouseDevice->showCursor();
        }
        // step sets stepped and resetWorld clears it, so a frame whose pending call reset the
        // world is not presented.
        if (stepped) services.present();
    }

    measureStep();
    // Whole milliseconds only: a step of 1000 adds 1000000 / 65536 = 15 and the rest is not
    // carried over. totalTime below adds the step itself, and its unsigned sum wraps instead of
    // overflowing.
    elapsedMs += frameStep * 1000 / 65536;
    totalTime =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(totalTime) + static_cast<std::uint32_t>(frameStep));

    SFrameRateSamples& samples = frameRateSamples;
    const float rate = 65536.0f / static_cast<float>(frameStep);
    // Half the old value and half the new: 40 followed by a frame at 60 gives 50, so a frame's
    // weight halves with each one after it.
    smoothedFrameRate = (smoothedFrameRate + rate) * 0.5f;
    // The samples form a ring. Until it is full the new one goes behind the last and count grows.
    // Once full, start + count lands on start, so the oldest sample is overwritten and start moves
    // on to the next oldest.
    const int index = (samples.start + samples.count) % SFrameRateSamples::kSize;
    samples.rate[index] = rate;
    samples.smoothed[index] = smoothedFrameRate;
    if (samples.count < SFrameRateSamples::kSize)
        ++samples.count;
    else
        samples.start = (samples.start + 1) % SFrameRateSamples::kSize;

    if (leavingFlight) skipNextFrame = 1;
    clearKeyBuffer();
    soundsSuspended = 0;
    updateGlobalModels();
    deleteQueuedObjects(false);
    if (appInactive) services.pumpMessages();
}

// soundsSuspended stays set until a later runFrame reaches its end, and until then updateListener
// leaves the sound engine alone.
void CSituation::endFlight() {
    inFrame = 0;
    situationState = 3;
    soundsSuspended = 1;
    frameServices().exchangeCompanionData(true);
}

// The order carries the frame: the view position is set before updateEye, and the display list is
// emptied before anything is submitted to it. globeFrame receives frameSeconds and dayPhase as the
// last simulate left them, since this frame's simulation comes later.
void CSituation::step() {
    stepped = 1;
    ++frameCount;
    handDownEngineFrame();
    if (isSceneryEditorActive() && globe && gCameraObject) globe->setViewPosition(gCameraObject->position());
    if (gDBCache) gDBCache->service(0);
    deleteClosingWindows();
    if (mainWindow) mainWindow->updateViewport(true);
    if (globe && !isSceneryEditorActive()) {
        // The eye of the frame: the camera's object (its cameras carry no eye of their own
        // yet), else the user's vehicle.
        const CWorldObject* eyeObject = gCameraObject ? gCameraObject : getDefaultUserObject();
        if (eyeObject) globe->setViewPosition(eyeObject->position());
    }
    if (globe) globe->updateEye();
    if (globe) {
        // The display list lives for one frame: emptied before the objects add themselves.
        globe->clearDisplayList();
        // The owners' projected textures, drawn in the display list after the terrain.
        if (gProjectedTextures) gProjectedTextures->update();
        setDisplayListUserObject(getUserVehicle());
        globeFrame.frameSeconds = frameSeconds;
        globeFrame.dayPhase = dayPhase;
        globeFrame.sceneryEditorActive = isSceneryEditorActive();
        if (ambientLevel >= 0.0f) globeFrame.terrainLight = globeFrame.objectLight = ambientLevel;
    }
    if (gCurrentObject) gCurrentObject->selectModelManager();
    if (gCameraObject) gCameraObject->selectModelManager();
    if (scene) scene->updateLightning(cloudFrame());
    if (currentSceneryManager) currentSceneryManager->update();
    if (pendingCall) {
        // Copied and cleared before the call, so that a call which asks for another one leaves it
        // standing for the next frame instead of having it wiped on return.
        const PendingCall call = pendingCall;
        pendingCall = nullptr;
        (this->*call)();
    }
    processControls();
    resetEventMessageCounters();
    pollMouse();
    CFrameServices& services = frameServices();
    services.exchangeCompanionData(false);
    // resetWorld puts frameCount back to 0, so the first frame of a new world is also kept from
    // the plug-ins.
    if (frameCount > 1) {
        services.pluginsBeginFrame();
        services.pluginsIdle(frameSeconds);
    }
    services.networkService();
}

void CSituation::processControls() {
    offerKeysToUserObject();
    if (controlEventManager) controlEventManager->pollControls();
    if (isRunning() && gCurrentObject && gCurrentObject->isModelObject()) {
        auto* user = static_cast<CModelObject*>(gCurrentObject);
        user->updateCamera();
        user->readControls();
    }
}

// mouseIdle is the time left before the pointer hides. It stands still during a capture, mouse
// look or a button held by the view object, so a long press does not hide the pointer. Only the
// three lowest button bits are compared.
void CSituation::pollMouse() {
    if (!mouseDevice) return;
    mouseDevice->poll();
    std::int32_t x = 0, y = 0, buttons = 0;
    mouseDevice->getState(x, y, buttons);

    // A press or release wakes the pointer as a move does.
    if (x != mouseX || y != mouseY || (buttons & 7) != (mouseButtons & 7) || isSceneryEditorActive()) {
        mouseIdle = kMouseIdleTime;
    } else if (mouseIdle > 0 && !mouseCapture && !mouseLook && !viewButtons) {
        mouseIdle -= frameStep;
        if (mouseIdle < 0) mouseIdle = 0;
    }
    mouseX = x;
    mouseY = y;

    // With the time run out nothing is routed and the queued events are not read in this frame. A
    // capture still open is closed with a release first, so that its owner is not left waiting for
    // one.
    if (mouseIdle <= 0) {
        if (mouseCapture) {
            viewPointerUp(x, y, buttons);
            mouseCapture = 0;
        }
        mouseDevice->hideCursor();
        return;
    }
    mouseDevice->showCursor();
    // The current state first, then every queued event; the view object sees each, then the
    // buttons still down once a frame.
    do {
        passPointerToViewObject(x, y, buttons);
        routePointer(x, y, buttons);
        if ((buttons & 7) != (mouseButtons & 7)) {
            mouseIdle = kMouseIdleTime;
            if ((buttons & 7) && !mouseCapture) {
                // An accepted press is followed at once by a move at the same point, and the
                // capture lasts only if the move is accepted too.
                if (viewPointerDown(x, y, buttons)) {
                    mouseCapture = 1;
                    if (!viewPointerMove(x, y, buttons)) mouseCapture = 0;
                }
            } else if (!(buttons & 7) && mouseCapture) {
                viewPointerUp(x, y, buttons);
                mouseCapture = 0;
            }
            mouseButtons = buttons;
        } else if (mouseCapture) {
            if (!viewPointerMove(x, y, buttons)) {
                viewPointerUp(x, y, buttons);
                mouseCapture = 0;
            }
            mouseIdle = kMouseIdleTime;
        }
    } while (mouseDevice->nextEvent(x, y, buttons));
    if (viewButtons)
        if (CWorldObject* object = viewObject()) object->pointerDown(x, y, viewButtons);
}

CWorldObject* CSituation::viewObject() const { return gCameraObject ? gCameraObject : gCurrentObject; }

// viewButtons holds the buttons the view object still has down. While there is one, the object
// keeps getting moves and the release even over a window, so a drag that ends there is still
// finished.
void CSituation::passPointerToViewObject(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    CWorldObject* object = viewObject();
    buttons &= 7;
    if (!object) {
        viewButtons = 0;
        return;
    }
    const bool overWindow = frameServices().windowAtPoint(x, y) || floatingWindowAt(x, y);
    if (overWindow && !viewButtons) {
        viewX = viewY = -1;  // a move back out of the window is a move again
        return;
    }
    // Without a held button the move is a hover, which routePointer hands on; a press is the
    // situation's to route (mouseButtonDown).
    if (x != viewX || y != viewY) {
        viewX = x;
        viewY = y;
        if (viewButtons) object->pointerOver(x, y);
    }
    // The buttons the view object holds that are no longer down. With viewButtons 5 and buttons 1
    // this is 5 & ~1 = 4: bit 4 is released and bit 1 stays held.
    const std::int32_t released = viewButtons & ~buttons;
    if (released) {
        viewButtons &= ~released;
        object->pointerUp(x, y, released);
    }
}

namespace {

// The view over the whole screen, the eye at the origin (everything is drawn relative to it).
// The camera families place their eye and set the view as they update; a plain camera of a type
// no family makes yet looks north at its target from 60 ft south at the same height.
void setCameraView() {
    CMini3D::setDepthRange(0.5f, 1000000.0f);
    CMini3D::setViewport(0.0f, 0.0f, static_cast<float>(xSize), static_cast<float>(ySize));
    CMini3D::setEyePosition(0.0, 0.0, 0.0);
    // The objects' view tests start from the eye, not from where the last frame drew last.
    CMini3D::translateTo(0.0, 0.0, 0.0);
    CCamera* camera = CCamera::currentCamera;
    CWorldObject* viewed = camera && camera->target() ? camera->target() : gCameraObject;
    // typeid compares the exact class, so a camera of a class derived from CCamera leaves here and
    // keeps the eye and view it set for itself.
    if (!camera || typeid(*camera) != typeid(CCamera) || !viewed) return;
    SPosition target;
    viewed->getPosition(target);
    camera->setEyePosition(addVector(target, SVector{0.0, 0.0, -60.0}));
    camera->setView(0.0, 0.0, 0.0);
}

}  // namespace

void CSituation::restoreMainView() {
    CMini3D::setViewport(0.0f, 0.0f, static_cast<float>(xSize), static_cast<float>(ySize));
}

// perFrameRunning is called on the objects before any is submitted, so what it changes shows in
// the same picture.
void CSituation::draw3D() {
    runningPass();
    CMini3D::beginScene();
    CMini3D::clearZBuffer();  // the last frame's depths would hide this one
    setCameraView();
    if (mainWindow) mainWindow->updateViewport(false);
    drawWorld();
    CMini3D::endScene();
    if (isRunning()) updateGlobalModels();
}

void CSituation::drawWorld() {
    submitVisibleObjects();
    if (scene) scene->draw(cloudFrame());
}

// The overlay's camera part: the user object's current camera draws over the frame (the
// cockpit camera's arrows toward the neighbouring panels). Locking the frame reads it back, so
// views from outside, which draw nothing over it, leave it alone.
void CSituation::draw2D() {
    // Later parts cover earlier ones: the main window's frame, the cockpit, the camera's overlay,
    // the floating windows and last the overlay.
    if (mainWindow) drawOverFrame([this] { drawMainWindowFrame(); });
    CWorldObject* object = viewObject();
    if (object && object->drawsCockpit()) drawOverFrame([object] { object->drawCockpit(); });
    if (gCurrentObject && gCurrentObject->isModelObject()) {
        CCameraManager* cameras = static_cast<CModelObject*>(gCurrentObject)->getCameraManager();
        CCamera* camera = cameras ? cameras->currentCamera() : nullptr;
        if (camera && camera->isInteriorView()) drawOverFrame([cameras] { cameras->drawOverlay(); });
    }
    drawFloatingWindows();
    drawOverlay();
    redrawWholeFrame(static_cast<int>(xSize), static_cast<int>(ySize));
}

void CSituation::drawFloatingWindows() {
    // A copy: a window's drawing may close it (a movie at its end).
    windowsToDraw.clear();
    for (std::uint32_t i = 1; i <= floatingWindows.count(); ++i) windowsToDraw.push_back(floatingWindows.at(i));
    for (CManagedWindow* window : windowsToDraw) {
        // Looked up again, since drawing an earlier window in the copy may have closed this one.
        // List indices start at 1, and 0 means not found.
        if (floatingWindows.findIndex(window) == 0) continue;
        if (window->has3DView()) {
            CMini3D::beginScene();
            window->draw3DView();
            CMini3D::endScene();
        }
        drawOverFrame([window] { window->drawWindow(); });
    }
}

void CSituation::submitVisibleObjects() {
    CWorldObjectIter walker(&visibleObjects());
    while (CWorldObject* object = walker.getItem(true)) object->submitForDrawing();
}

void CSituation::runningPass() {
    if (!isRunning()) return;
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* object = walker.getItem(true)) object->perFrameRunning();
}

void CSituation::simulate() {
    if (isRunning()) {
        frameSeconds = static_cast<float>(frameStep) * (1.0f / 65536.0f);
        // The clocks move in portions of at least a second. With 1.25 s gathered, whole is 1 and
        // ms is 250. The entire portion goes to one clock by the phase of this moment, and
        // twilight counts as day.
        secondAccumulator += frameSeconds;
        if (secondAccumulator >= 1.0f) {
            const auto whole = static_cast<std::int32_t>(secondAccumulator);
            const auto ms = static_cast<std::int32_t>((secondAccumulator - static_cast<float>(whole)) * 1000.0f);
            const SDuration passed(0, 0, 0, 0, 0, whole, ms);
            (dayPhase == 3 ? nightClock : dayClock).addDuration(passed);
            totalClock.addDuration(passed);
            advanceTime(secondAccumulator);
        }
        if (isSlewCurrent()) slewObject->stepSlew();
        // The debug pause stops the objects but not the clocks above. A single step clears its own
        // request first and so runs just one pass.
        if (!debugPause) {
            simulateObjects();
        } else if (debugSingleStep) {
            debugSingleStep = 0;
            simulateObjects();
        }
        if (modelObjectCache) modelObjectCache->update(frameSeconds);
    }
    if (scene) scene->update(cloudFrame());
    updateDayPhaseAndLight();
}

// hit is cleared before the search, so a result left in it by an earlier call cannot pass for a
// new one.
bool CSituation::intersectSegment(const SPosition& from, const SPosition& to, int mask, CWorldObject* object,
                                  SSegmentHit& hit) {
    clearSegmentHit(hit);
    intersectSegment(from, to, mask, hit, object, 0);
    return hit.hasHit != 0;
}

void CSituation::simulateObjects() {
    bool anyDeleted = false;
    // Objects may leave the list while it is walked; the cursor follows.
    CWorldObjectIter walker(simulatedObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        // An object with a holder is not simulated. If it is the current object its camera still
        // moves on, so the view stays live.
        if (!object->getHolder()) {
            object->beforeSimulate();
            object->simulate();
            object->afterSimulate();
            if (object->deleteMark()) anyDeleted = true;
        } else if (object == gCurrentObject && object->isModelObject()) {
            auto* model = static_cast<CModelObject*>(object);
            model->updateCamera();
            model->updateCameraTarget();
        }
    }
    // Marked objects are removed in a second walk, after the others have had their turn, and the 1
    // sends them to the deletion queue instead of deleting them on the spot.
    if (anyDeleted) {
        CWorldObjectIter again(simulatedObjects);
        while (CWorldObject* object = again.getItem(true))
            if (object->deleteMark()) removeObject(object, 1);
    }
    const float seconds = static_cast<float>(frameStep) / 65535.0f;
    CFrameServices& services = frameServices();
    services.updateATC(seconds);
    services.advanceTransmissions(seconds);
    if (weather) weather->update();
    // simulate computes the new phase only after this, so in the frame where the phase changes
    // currentDayPhase still holds the old one.
    currentDayPhase = dayPhase;
}

// Two kinds of object are not deleted outright: the slew object, which the destructor deletes, and
// airports, which are shared and only give up one reference. In the scenery editor the queue waits
// unless force is set, as resetWorld does.
void CSituation::deleteQueuedObjects(bool force) {
    if (!force && isSceneryEditorActive()) return;
    CFrameServices& services = frameServices();
    // Taken off the queue one by one: a dying object may still ask the situation about itself.
    while (CWorldObject* object = deletionQueue->removeAt(1)) {
        unlink(object);
        if (object == slewObject) continue;
        if (isAirportObject(object)) {
            static_cast<CAirport*>(object)->release();  // the situation's reference; others may hold it
            continue;
        }
        services.pluginDestroyObject(object);
        delete object;
    }
}

// ---- clocks, day phase and light ----

void CSituation::getClocks(SDuration& day, SDuration& night, SDuration& total) const {
    day = dayClock;
    night = nightClock;
    total = totalClock;
}

void CSituation::clearClocks() {
    dayClock.clear();
    nightClock.clear();
    totalClock.clear();
}

void CSituation::updateDayPhaseAndLight() {
    gDomeSky->setTime(situationTime);
    // The sun's elevation in degrees picks the phase: above 0 is day, from there to just above -20
    // is twilight, and lower is night, when the moon's position replaces the sun's.
    const auto e = static_cast<float>(gDomeSky->sunElevation() * kDegreesPerRadian);
    float ambient = 0.0f;
    double elevation = 0.0, azimuth = 0.0;
    if (e > 0.0f) {
        dayPhase = 1;
        ambient = e > 5.0f ? 0.5f : static_cast<float>((e * 0.2 * 10.0 + 0.5 * 100.0) * 0.01);
        sunUp = 1;
        elevation = gDomeSky->sunElevation();
        azimuth = gDomeSky->sunAzimuth();
    } else if (e > -20.0f) {
        const auto degrees = static_cast<float>(gDomeSky->sunAzimuth() * kDegreesPerRadian);
        // An azimuth past 180 degrees puts the sun in the west, which makes it dusk (2); otherwise
        // it is dawn (0).
        dayPhase = degrees > 180.0f ? 2 : 0;
        sunUp = 0;
        // Falls in a straight line from 0.3 at the horizon to 0.1 at -20 degrees, where it meets
        // the night level. At -10 degrees: 10 * 0.025 * 0.4 + 0.1 = 0.2.
        ambient = (e + 20.0f) * 0.025f * (0.5f - kTenth) + kTenth;
        elevation = gDomeSky->sunElevation();
        azimuth = gDomeSky->sunAzimuth();
    } else {
        dayPhase = 3;
        ambient = kTenth;
        sunUp = 0;
        elevation = gDomeSky->moonElevation();
        azimuth = gDomeSky->moonAzimuth();
    }
    float intensity = dayPhase == 1 ? ambient : gDomeSky->nightLight() + kTenth;
    // Solid cloud or fog cuts both lights to three quarters. Otherwise only the ambient light is
    // dimmed, and a topCloseness of 1 brings it to the same 0.75, so it does not jump on entering
    // the cloud.
    if (scene && (scene->solidAbove() || scene->isInFog())) {
        ambient *= 0.75f;
        intensity *= 0.75f;
    } else if (scene) {
        ambient *= static_cast<float>(1.0 - 0.25 * scene->topCloseness());
    }
    const float previous = ambientLevel;
    ambientLevel = ambient;
    applyAmbient(ambient);

    // Elevation and azimuth become a vector from the sun or moon toward the ground, hence the
    // signs: a body straight overhead gives the direction (0, -1, 0).
    const double x = -(std::cos(elevation) * std::sin(azimuth));
    const double y = std::sin(elevation);
    const double w = -(std::cos(elevation) * std::cos(azimuth));
    SVector direction;
    // Moonlight has a sixteenth of the sun vector's length before moonFactor scales it. With the
    // body at or below the horizon, as throughout twilight, a fixed vector of length 0.1 is used.
    if (dayPhase == 3 && elevation > 0.0) {
        const double moon = gDomeSky->moonFactor();
        direction = SVector(x / 16.0 * moon, -y / 16.0 * moon, w / 16.0 * moon);
    } else if (dayPhase != 3 && elevation > 0.0) {
        direction = SVector(x, -y, w);
    } else {
        direction = SVector(0.0, static_cast<double>(kTenth), 0.0);
    }
    applyLightDirection(direction * static_cast<double>(intensity));
    // The refresh is skipped while the level stays the same. After a reset ambientLevel is -1, so
    // the first pass sees a change.
    if (ambientLevel != previous) refreshLighting();
}

// ---- objects ----

void CSituation::link(CWorldObject* object) {
    // Each becomes a receiver of the other. unlink has to undo both sides before either is
    // deleted, or the survivor keeps a dangling pointer.
    object->addReceiver(this);
    addReceiver(object);
}

void CSituation::unlink(CWorldObject* object) {
    object->removeReceiver(this);
    removeReceiver(object);
}

bool CSituation::acceptsDetailLevel(std::int32_t level) const {
    if (!currentSceneryManager || isSceneryEditorActive()) return true;
    return currentSceneryManager->acceptsDetailLevel(level);
}

// Files the object under each list its kind calls for; visibleObjects takes it only if its detail
// level is accepted at this moment. A list added here needs its matching removal in both
// removeObject and resetWorld.
void CSituation::addObject(CWorldObject* object) {
    if (!object) return;
    allObjects->append(object);
    if (acceptsDetailLevel(object->getDetailLevel())) visibleObjects().append(object);
    if (object->testGestalt(gestalt::hasModel | gestalt::scenery) == (gestalt::hasModel | gestalt::scenery))
        object->followGround();
    if (dynamic_cast<CSimulatedObject*>(object) || object->testGestalt(gestalt::simulated))
        simulatedObjects->append(object);
    if (const auto* vehicle = dynamic_cast<const CVehicle*>(object)) {
        if (vehicle->testFlags(kAirplaneKind)) airplanes->append(object);
        if (vehicle->testFlags(kAirVehicleKind)) airVehicles->append(object);
    }
    link(object);
}

void CSituation::resetObjectRegistry() {
    for (std::vector<CWorldObject*>& bucket : objectRegistry) bucket.clear();
}

void CSituation::addNavaidObject(CWorldObject* object) {
    if (!object) return;
    // Unlike addObject, this does not look at simulatedObjects, so a navaid added here is not
    // simulated.
    navaidObjects->append(object);
    allObjects->append(object);
    if (acceptsDetailLevel(object->getDetailLevel())) visibleObjects().append(object);
    link(object);
}

bool CSituation::isAirportObject(CWorldObject* object) const { return dynamic_cast<CAirport*>(object) != nullptr; }

void CSituation::showLoadingStatus(const char* text) {
    loadingStep(text);
    frameServices().loadingStatus(text);
}

void CSituation::addAirportObject(CWorldObject* object) {
    if (!object) return;
    // Airports skip the detail level test and go straight to the visible objects. The situation
    // takes over a reference with the airport and gives it back in deleteQueuedObjects or
    // resetWorld.
    airportObjects->append(object);
    allObjects->append(object);
    visibleObjects().append(object);
    if (object->testGestalt(gestalt::simulated)) simulatedObjects->append(object);
    link(object);
}

// Takes the object out of the lists and global pointers but does not delete it. With queue 0 it is
// only detached, and deleting it is left to the caller.
void CSituation::removeObject(CWorldObject* object, int queue) {
    if (!object) return;
    if (isSceneryEditorActive() && object == frameServices().sceneryEditorObject()) return;
    frameServices().networkDropObject(object);
    // Neither the slew object nor the object it moves is taken out; slewing has to end first, as
    // resetWorld does with detach.
    if (slewObject && (object == slewObject || object == slewObject->target())) return;
    unlink(object);
    if (object == listenerObject) listenerObject = nullptr;
    airportObjects->remove(object);
    simulatedObjects->remove(object);
    airplanes->remove(object);
    airVehicles->remove(object);
    navaidObjects->remove(object);
    // Noted before the removal because it decides the queueing at the end: an object no longer in
    // allObjects is not queued, so removing it twice does not delete it twice.
    const bool found = allObjects->findIndex(object) != 0;
    if (found) {
        allObjects->remove(object);
        if (modelObjectCache) modelObjectCache->release(object);
    }
    visibleObjects().remove(object);
    // The current object is settled before the camera and the focus, since both fall back to
    // gCurrentObject. An object that is all three leaves all three null.
    if (object == gCurrentObject) {
        if (object->testGestalt(gestalt::user)) releaseUserVehicle();
        object->makeCurrent(0, 0);
        gCurrentObject = nullptr;
    }
    if (object == gCameraObject)
        gCameraObject = gCurrentObject && gCurrentObject->testGestalt(gestalt::hasCameras) ? gCurrentObject : nullptr;
    if (object == gFocusObject) gFocusObject = gCurrentObject;
    object->stopSounds();
    if (found && queue) deletionQueue->append(object);
}

CWorldObject* CSituation::objectBySerial(std::uint32_t serial) const {
    return serialIndex_ ? serialIndex_->findSerial(serial) : nullptr;
}

CWorldObject* findWorldObjectBySerial(std::uint32_t serial) {
    return situation ? situation->objectBySerial(serial) : nullptr;
}

bool CSituation::containsObject(CWorldObject* object) const { return object && allObjects->findIndex(object) != 0; }

CModelObject* CSituation::findObjectById(const char* text) const {
    for (std::uint32_t i = 1; i <= allObjects->count(); ++i) {
        CWorldObject* object = allObjects->at(i);
        if (object->isModelObject() && object->identifier().compareText(text, true) == 0)
            return static_cast<CModelObject*>(object);
    }
    return nullptr;
}

CModelObject* CSituation::findObjectByName(const char* text) const {
    for (std::uint32_t i = 1; i <= allObjects->count(); ++i) {
        CWorldObject* object = allObjects->at(i);
        if (!object->isModelObject()) continue;
        auto* model = static_cast<CModelObject*>(object);
        if (model->getName().compareText(text, true) == 0) return model;
    }
    return nullptr;
}

CWorldObject* CSituation::firstObject() const { return allObjects->first(); }

CWorldObject* CSituation::lastObject() const { return allObjects->last(); }

// Steps around the list, whose indices run from 1 to n. With three objects, the third (i = 3)
// leads back to 1, and an object not in the list (i = 0) leads to the first.
CWorldObject* CSituation::nextObject(CWorldObject* object) const {
    const std::uint32_t n = allObjects->count();
    if (n == 0) return nullptr;
    const std::uint32_t i = allObjects->findIndex(object);  // 0: before the first
    return allObjects->at(i >= n ? 1 : i + 1);
}

CWorldObject* CSituation::previousObject(CWorldObject* object) const {
    const std::uint32_t n = allObjects->count();
    if (n == 0) return nullptr;
    const std::uint32_t i = allObjects->findIndex(object);
    return allObjects->at(i <= 1 ? n : i - 1);
}

CModelObject* CSituation::firstSelectable() const {
    for (std::uint32_t i = 1; i <= allObjects->count(); ++i) {
        CWorldObject* object = allObjects->at(i);
        if (object->testGestalt(gestalt::selectable) && object->isModelObject())
            return static_cast<CModelObject*>(object);
    }
    return nullptr;
}

namespace {

bool selectableSimulated(CWorldObject* object) {
    return object->testGestalt(gestalt::selectable) && dynamic_cast<CSimulatedObject*>(object);
}

}  // namespace

// i is unsigned and indices start at 1, so the loop ends at 0 without going below it, and an empty
// list never enters it.
CWorldObject* CSituation::lastSelectable() const {
    for (std::uint32_t i = allObjects->count(); i >= 1; --i)
        if (selectableSimulated(allObjects->at(i))) return allObjects->at(i);
    return nullptr;
}

// Tries n places, starting behind the object and reaching the object itself last. It is therefore
// returned when it is the only match, and null means that nothing in the list matches.
CWorldObject* CSituation::nextSelectable(CWorldObject* object) const {
    const std::uint32_t n = allObjects->count();
    std::uint32_t i = allObjects->findIndex(object);
    for (std::uint32_t k = 0; k < n; ++k) {
        i = i >= n ? 1 : i + 1;
        if (selectableSimulated(allObjects->at(i))) return allObjects->at(i);
    }
    return nullptr;
}

CWorldObject* CSituation::previousSelectable(CWorldObject* object) const {
    const std::uint32_t n = allObjects->count();
    std::uint32_t i = allObjects->findIndex(object);
    for (std::uint32_t k = 0; k < n; ++k) {
        i = i <= 1 ? n : i - 1;
        if (selectableSimulated(allObjects->at(i))) return allObjects->at(i);
    }
    return nullptr;
}

// The first object with the user bit decides. If it is the slew object the answer is what it
// moves; if it is no CModelObject the answer is null, without a look at the rest.
CModelObject* CSituation::getDefaultUserObject() const {
    for (std::uint32_t i = 1; i <= allObjects->count(); ++i) {
        CWorldObject* object = allObjects->at(i);
        if (!object->testGestalt(gestalt::user)) continue;
        if (object == slewObject) return slewObject->target();
        return dynamic_cast<CModelObject*>(object);
    }
    return nullptr;
}

int CSituation::isSlewCurrent() const {
    return slewObject && gCurrentObject == static_cast<const CWorldObject*>(slewObject) ? 1 : 0;
}

CWorldObject* CSituation::getUserVehicle() const {
    if (slewObject && gCurrentObject == slewObject) return slewObject->target();
    return gCurrentObject;
}

// simulateObjects and updateListener pass over objects with a holder, and a null holder lets them
// run again. An object added later does not get the holder from here.
void CSituation::setHolderOfAll(CWorldObject* holder) {
    holderObject = holder;
    for (std::uint32_t i = 1; i <= allObjects->count(); ++i) allObjects->at(i)->setHolder(holder);
}

std::int32_t CSituation::nextSerial() {
    // Serials run from 1 to 2147483647 and then start at 1 again; 0 and negative numbers are not
    // handed out.
    serialCounter =
        serialCounter >= std::numeric_limits<std::int32_t>::max() || serialCounter < 0 ? 1 : serialCounter + 1;
    return serialCounter;
}

void CSituation::assignId(CWorldObject* object) {
    char text[32];
    // At most four characters of the type text, then the serial: "abcdef" and 12 give "abcd12".
    // With ten digits that is 15 bytes including the terminator, well within text.
    std::snprintf(text, sizeof text, "%.4s%d", object->typeText(), static_cast<int>(nextSerial()));
    object->setIdentifier(text);
}

// The owner's identifier goes behind the object's own: "abcd12" with an owner "wxyz7" becomes
// "abcd12wxyz7". The owner needs its identifier before this call.
void CSituation::assignIdWithSuffix(CWorldObject* owner, CWorldObject* object) {
    assignId(object);
    StringSB id(object->identifier());
    id.append(owner->identifier());
    object->setIdentifier(id.text());
}

void CSituation::updateListener(const SPosition& eye, const SPolar& orientation, const SVector& velocity,
                                CWorldObject* object) {
    setListener(eye, orientation, velocity, object);
    if (soundsSuspended) return;
    CSoundEngine* const sounds = gSoundEngine;
    // The lock spans the listener and the objects' sounds, so no return may be put between here
    // and the unlock.
    sounds->lock();
    sounds->setListenerLocation(eye.latitude, eye.altitude, eye.longitude.value);
    sounds->setListenerOrientation(orientation.pitch, orientation.heading, 0.0);
    sounds->setListenerVelocity(velocity.x, velocity.y, velocity.z);
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* each = walker.getItem(true))
        if (!each->getHolder() && (dynamic_cast<CSimulatedObject*>(each) || each->testGestalt(gestalt::simulated)))
            each->updateSounds();
    sounds->unlock();
}

void CSituation::startObjectSounds() {
    if (!isRunning()) return;
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (!object->getHolder()) object->startSounds();
}

void CSituation::stopObjectSounds() {
    // Stops only objects that have a holder, while startObjectSounds starts only those without
    // one. Call this once the holder is set.
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (object->getHolder()) object->stopSounds();
}

// ---- reset ----

void CSituation::resetWorld(bool all) {
    // Slewing and the user's vehicle are given up first, while the objects behind them still
    // exist. Without all, the objects stay in allObjects and only the visible list is emptied.
    if (slewObject && gCurrentObject == slewObject) slewObject->detach();
    releaseUserVehicle();
    // A new world has no wreck in it.
    CDamageData::crashState = 0;
    if (currentSceneryManager) currentSceneryManager->reset();
    if (gDBCache) gDBCache->reset();
    deleteQueuedObjects(true);

    CFrameServices& services = frameServices();
    if (all) {
        // Airports are counted references, so they are taken out and released before the loop
        // below, which plainly deletes what is left.
        while (CWorldObject* airport = airportObjects->removeAt(1)) {
            unlink(airport);
            simulatedObjects->remove(airport);
            allObjects->remove(airport);
            visibleObjects().remove(airport);
            // The reference the situation was handed with the airport.
            if (auto* shared = dynamic_cast<CAirport*>(airport)) shared->release();
        }
        gFocusObject = nullptr;
        gCameraObject = nullptr;
        std::uint32_t i = 1;
        // i moves on only past the slew object; each removal brings the next object to the same
        // index, and the null past the end stops the loop. The slew object itself survives and
        // merely leaves the list in removeAll.
        while (CWorldObject* object = allObjects->at(i)) {
            if (object == slewObject) {
                ++i;
                continue;
            }
            allObjects->removeAt(i);
            simulatedObjects->remove(object);
            navaidObjects->remove(object);
            airplanes->remove(object);
            airVehicles->remove(object);
            visibleObjects().remove(object);
            if (modelObjectCache) modelObjectCache->release(object);
            if (object == gCurrentObject) {
                object->makeCurrent(0, 0);
                gCurrentObject = nullptr;
            }
            unlink(object);
            services.pluginDestroyObject(object);
            delete object;
        }
        navaidObjects->removeAll();
        airportObjects->removeAll();
        allObjects->removeAll();
        airplanes->removeAll();
        airVehicles->removeAll();
        simulatedObjects->removeAll();
    }
    visibleObjects().removeAll();

    if (globe) globe->clearStateFlags(1 | 2 | 4 | 32);
    resetTextureCache();
    services.renewWorldServices(!leavingFlight);
    deleteWorldSingletons();
    gCurrentObject = nullptr;
    gCameraObject = nullptr;
    gFocusObject = nullptr;
    // With leavingFlight set there is no scene or weather after this, so code that runs meanwhile
    // has to test those pointers.
    if (!leavingFlight) createWorldSingletons();
    if (modelObjectCache) modelObjectCache->clear();

    // A starting light until updateDayPhaseAndLight computes one: about unit length, slanting down
    // at 45 degrees.
    applyLightDirection(SVector(-0.7069962615396354, -0.7069962615396354, 0.0));
    brightness = 1.0f;
    applyAmbient(1.0f);
    ambientLevel = -1.0f;
    stepped = 0;
    loaded = 0;
    situationTime.setNow();
    frameStep = kMaxFrameStep;
    ++resetCount;
    frameCount = 0;
    handDownEngineFrame();
    // A call left over from the old world must not run in the new one.
    pendingCall = nullptr;
    clearClocks();
    services.pluginsEndSituation();
}

// ---- start and stop ----

void startSituation() {
    // A second start does nothing while a situation exists. The engine's frame is handed down
    // again below, because the global pointer was still null during construction.
    if (situation) return;
    situation = new CSituation;
    handDownEngineFrame();
    situation->init();
    // The companion library comes with its exchange; the first one is forced (without the
    // library it calls nothing).
    loadCompanionLibrary();
    frameServices().exchangeCompanionData(true);
}

void stopSituation() {
    // Deleting null does nothing, so stopping without a situation is allowed. With the pointer
    // null, handDownEngineFrame passes on a frame count of 0.
    delete situation;
    situation = nullptr;
    freeCompanionLibrary();
    handDownEngineFrame();
}
