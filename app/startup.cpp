#include "app/startup.h"

#include "core/input/controls.h"
#include "wincore/dinput.h"
#include "wincore/joystick.h"
#include "app/registrations.h"
#include "app/settings.h"
#include "core/base/deferred.h"
#include "support/filelookup.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/math/position.h"
#include "core/navdb/magvar.h"
#include "core/sim/situation.h"
#include "core/terrain/sceneryfile.h"
#include "ui/windows/languageinfo.h"
#include "engine/draw2d.h"
#include "wincore/clock.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

// The phases in their order; steps for subsystems that have not joined the program yet
// are left out until they do.
void startUp(int, char**) {
    // Services the lower layers reach through the seams they declare.
    installRegistrations();
    setMagneticVariationSource(getMagneticVariation);
    setLanguageIdLister(listLanguageIds);
    setSceneryAreaReader(readSceneryArea);
    loadRenderSettings();
    initTimer();
    mountStartupPodSet();
    setPathJoiner(joinPathKeepingFolders);
    loadGlobalSettings();
    installFileLookupOrder();
    deferredTaskManager = new CDeferredTaskManager;
    new CControlEventManager;  // stores itself in controlEventManager
    openVideo(640, 480);
    setKeyboardFlush(flushKeyboard);
    Joystick::joystickManager.addInterface(new CDIInterface);
    Joystick::joystickManager.start();
    startSituation();
}

namespace {

// The work after every frame.
void endOfFrame() {
    if (deferredTaskManager) deferredTaskManager->runTasks();
    if (controlEventManager) controlEventManager->endFrame();
}

}  // namespace

void shellLoop() {
    // The frame loop, until the window closes or quit is requested. Presenting pumps the
    // messages; the sleep stands in for the frame's work so an idle program does not spin.
    std::uint32_t last = readTicks();
    while (!quitRequested) {
        if (situation) situation->processControls();
        showScreen();
        const std::uint32_t now = readTicks();
        measureFrameStep(last, now);
        last = now;
        endOfFrame();
        sleepSeconds(0.005);
    }
}

void shutDown() {
    saveGlobalSettings();
    stopSituation();
    Joystick::joystickManager.stop();
    shutdown2d();
    delete deferredTaskManager;
    deferredTaskManager = nullptr;
    dismountPodSet();
    endTimerPeriod();
    delete controlEventManager;
    controlEventManager = nullptr;
}
