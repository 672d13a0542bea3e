/*
 * Carries the start-up window from its creation to its own deletion. The constructor either
 * carries out a skip option and marks the window as closing, or puts an intro camera on the user
 * vehicle. The idle pass then does the waiting: it shows the window, starts the requested flight,
 * closes when another camera takes over, and turns the hints. The camera's phase is the signal
 * shared between the button handler and the idle pass.
 */
#include "ui/windows/welcome.h"

#include <cstdlib>

#include "core/input/keys.h"
#include "core/models/camera.h"
#include "core/models/exteriorcamera.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/quickflight.h"
#include "wincore/clock.h"

bool CUITimer::isDue(std::uint32_t now) const {
    if (!armed) return false;
    // The unsigned difference read as signed takes the short way round the clock: from 0xFFFFFFF0
    // to 0x10 is 32 ticks. It is widened before the absolute value because the lowest 32-bit
    // number has no positive counterpart.
    const auto gap = static_cast<std::int32_t>(now - lastFired);
    const std::int64_t since = std::llabs(static_cast<std::int64_t>(gap));
    return since >= static_cast<std::int64_t>(period * static_cast<float>(kTicksPerSecond));
}

const char* const CUIWelcome::kHints[kHintCount] = {"Click Quick Flight to jump right into the action",
                                                    "Click Adventures for a challenge",
                                                    "Click Flight Planner to create your own flight", ""};

namespace {

CModelObject* welcomeUserVehicle() {
    return situation ? dynamic_cast<CModelObject*>(situation->getUserVehicle()) : nullptr;
}

}  // namespace

CUIWelcome::CUIWelcome(int startupOptions, bool firstRun) : CZylWindow("welcome.win") {
    period = 5.0f;
    switch (startupOptions) {
        case 1:
            enterCockpit();
            closing_ = true;
            break;
        case 2:
            runMenuCommand(makeTag("szyl"));
            closing_ = true;
            break;
        case 3:
            openPlanner();
            closing_ = true;
            break;
        default: {
            CModelObject* user = welcomeUserVehicle();
            if (user && user->getCameraManager()) {
                introCam = new CIntroCam;
                introCam->setReferenceCount(2);  // the camera manager's and the window's
                user->getCameraManager()->addCamera(introCam);
                // Selects by tag, so the camera must already have been added above.
                user->selectCameraByTag(makeTag("hwdy"));
                vehicle = user;
            }
            break;
        }
    }
    // The caller still holds the window as it comes back, so one that has nothing to show
    // goes at its first idle pass.
    setVisible(!closing_ && startupOptions == 0 && !firstRun);
}

CUIWelcome::~CUIWelcome() {
    if (!introCam) return;
    CModelObject* user = welcomeUserVehicle();
    // If the user has changed vehicles, the old one is not touched through the stored pointer and
    // only the window's own reference is dropped.
    if (user && user == vehicle) {
        // A view chosen in the meantime, such as the cockpit, is left as it is.
        if (user->currentCamera() == introCam) user->selectCameraByTag(makeTag("spot"));
        if (CCameraManager* cameras = user->getCameraManager()) {
            cameras->removeCamera(introCam);
            // Drops the manager's reference; the release at the end drops the window's.
            introCam->release();
        }
    }
    introCam->release();
}

void CUIWelcome::enterCockpit() {
    if (startupEngine) autoStartEngines();
    returnToUserVehicle();
    if (CModelObject* user = welcomeUserVehicle()) user->selectCameraByTag(makeTag("cock"));
}

void CUIWelcome::runMenuCommand(std::uint32_t command) { runMainMenuCommand(command); }

void CUIWelcome::openPlanner() {
    const bool shift = keyManager && keyManager->isShiftDown();
    runMenuCommand(makeTag(shift ? "sfpl" : "fpck"));
}

void CUIWelcome::idle() {
    // The base pass may delete this window, so no member may be read before the guard is asked.
    CComponentGuard guard(this);
    CZylWindow::idle();
    if (!guard.alive) return;
    if (closing_) {
        delete this;
        return;
    }
    if (introCam) {
        if (!isVisible() && introCam->phase >= 1) {
            setVisible(true);
            hintsRunning = 1;
            // Reading 0 is normally far in the past, which makes the first hint due in this same
            // pass.
            lastHintTime = 0;
        }
        CModelObject* user = welcomeUserVehicle();
        if (startRequested && introCam->phase >= 1) {
            enterCockpit();
            delete this;
            return;
        }
        if (!user || user->currentCamera() != introCam) {
            delete this;
            return;
        }
    }
    const std::uint32_t now = readTicks();
    if (isDue(now)) {
        fire(now);
        // Starts from -1, so the order is 0, 1, 2, 3 and then 0 again.
        hintIndex = hintIndex >= kHintCount - 1 ? 0 : hintIndex + 1;
        setChildText(makeTag("msg!"), translateText(kHints[hintIndex]));
    }
}

int CUIWelcome::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event != kNoticeAction || !source || source == this) return CZylWindow::eventNotice(source, event, data);
    switch (source->id) {
        case makeTag("zyl!"):
            // The camera comes round again first; the idle pass then starts the flight.
            setVisible(false);
            startRequested = 1;
            // Holds the idle pass back until the phase reaches 1 again.
            if (introCam) introCam->phase = 0;
            return 1;
        case makeTag("advn"):
            runMenuCommand(makeTag("szyl"));
            break;
        case makeTag("plan"):
            openPlanner();
            break;
        case makeTag("tran"):
            break;  // the training command opens nothing yet
        default:
            return CZylWindow::eventNotice(source, event, data);
    }
    delete this;
    return 1;
}
