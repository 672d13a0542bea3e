#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/input/controls.h"
#include "wincore/dinput.h"
#include "wincore/joystick.h"
#include "app/registrations.h"
#include "app/settings.h"
#include "core/base/deferred.h"
#include "support/filelookup.h"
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

// For headless runs: the number of frames of the flight, written at its end to the file
// that ZYL_FRAME_LOG names.
void reportFrames(std::int32_t frames) {
    const char* path = std::getenv("ZYL_FRAME_LOG");
    if (!path || !*path) return;
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "frames %d\n", static_cast<int>(frames));
        std::fclose(file);
    }
}

}  // namespace

void shellLoop() {
    // The frame loop, until the window closes or quit is requested. A frame measures its own
    // step and presents (which pumps the messages); the sleep keeps a program with nothing
    // to draw from spinning.
    while (!quitRequested) {
        if (situation) situation->runFrame();
        endOfFrame();
        sleepSeconds(0.005);
    }
    if (situation) {
        situation->endFlight();
        reportFrames(situation->frameCount);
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
