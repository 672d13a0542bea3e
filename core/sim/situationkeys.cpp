/*
 * Carries out the keyboard commands of the flight. A table pairs each command's tag with a handler
 * made from one template, which finds the situation, releases the key and then runs the action.
 * Some actions change the situation or its user object directly, while others go to the key
 * services that the situation world may supply. Slewing and pausing from code take the same
 * handlers as the keys, so both ways have the same effects. Apart from these bindings, queued key
 * events can be offered to the user object, which may take a press for itself.
 */
#include "core/sim/situationkeys.h"

#include <cstdio>
#include <cstring>

#include "core/input/controls.h"
#include "core/input/keyboard.h"
#include "core/input/keys.h"
#include "core/sim/flightevents.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/terrain/globe.h"
#include "support/tag.h"
#include "support/translate.h"
#include "core/sim/situationworld.h"

std::int32_t statusOverlayMode = 0;
// Holds 0 or 1: the command flips it by subtracting from 1, so another value would not toggle.
std::int32_t sceneryEditorShown = 0;
int allowMultipleMaps = 0;
int allowDebugInfo = 0;
int allowSkyTweaker = 0;
// Zero turns off the command that opens the ATC menu; the tuning command does not look at it.
int useFactoryATC = 1;
// This and the next switch are read only when the warp factor comes back down to 1.
int distanceCompressionUpdateFuel = 0;
int distanceCompressionUpdateTime = 0;

namespace {
// Answers while the situation world supplies no key services, so the commands need no null check.
CSituationKeyServices defaultKeyServices;

// The mute state from before the pause, restored when the flight resumes.
bool muteBeforePause = false;

constexpr std::int32_t kMessageSeconds = 5;
constexpr std::int32_t kShownAndLogged = 3;

void post(const char* text) { postFlightEvent(text, kShownAndLogged, nullptr, 0, kMessageSeconds); }

// The factor follows the translated words as an argument: the translation is never a format.
void postWarpFactor(int factor) {
    char text[160];
    // The length is bounded, so a translation that is too long is cut, and the factor at its end
    // is lost first.
    std::snprintf(text, sizeof text, "%s%d", translateText("Distance Compression x"), factor);
    post(text);
}

// Gives null both when there is no user vehicle and when it is not a simulated object; the callers
// then do nothing.
CSimulatedObject* userSimulatedObject(CSituation& s) { return dynamic_cast<CSimulatedObject*>(s.getUserVehicle()); }

// A vehicle with gestalt bit 128 as the view object, the one ATC talks to.
CVehicle* atcVehicle(CSituation& s) {
    auto* vehicle = dynamic_cast<CVehicle*>(s.viewObject());
    return vehicle && vehicle->testGestalt(gestalt::user) ? vehicle : nullptr;
}

void printFlightPlan(CSituation&) { situationKeyServices().printFlightPlan(gCurrentObject); }

void timeForward(CSituation& s) {
    // The clock moves by 1800 seconds, the 30 minutes of the message, before the globe is
    // refreshed.
    s.advanceTime(1800.0f);
    post(translateText("Move time forward 30 minutes"));
    if (globe) globe->refresh();
}

void timeBackward(CSituation& s) {
    s.rewindTime(1800.0f);
    post(translateText("Move time backwards 30 minutes"));
    if (globe) globe->refresh();
}

// Without debug information the overlay's first mode is skipped.
void cycleStatusDisplay(CSituation&) {
    // The modes run 0, 1, 2, 3 and back to 0; without debug information they run 0, 2, 3, 0.
    statusOverlayMode = (statusOverlayMode + 1) % 4;
    if (statusOverlayMode == 1 && allowDebugInfo == 0) statusOverlayMode = 2;
}

void closeTopWindow(CSituation& s) {
    if (s.floatingWindows.count() == 0) return;
    // The last window in the list is the front one.
    s.closeFloatingWindow(s.floatingWindows.last(), true);
}

// Sends the front window to the back and activates the one then in front: A, B, C with C in front
// becomes C, A, B with B in front. A single window is taken out, put back and made active again.
void cycleWindows(CSituation& s) {
    if (s.floatingWindows.count() == 0) return;
    CManagedWindow* front = s.floatingWindows.last();
    s.floatingWindows.remove(front);
    if (front->isActive()) front->setActive(false);
    // The list counts from one, so this is the place furthest back.
    s.floatingWindows.insertAt(1, front);
    CManagedWindow* next = s.floatingWindows.last();
    if (!next->isActive()) next->setActive(true);
}

void takeScreenshot(CSituation&) { situationKeyServices().takeScreenshot(); }

void toggleMovieCapture(CSituation&) { situationKeyServices().toggleMovieCapture(); }

void toggleSlew(CSituation& s) {
    if (s.isSceneryEditorActive()) return;
    CSlewObject* slew = s.getSlewObject();
    if (!slew) return;
    if (s.isSlewing()) {
        slew->detach();
    } else if (auto* user = dynamic_cast<CModelObject*>(gCurrentObject)) {
        slew->attachTo(user);
    }
    // The state is asked again here because the switch may not have happened: without a model
    // object as the current one nothing is attached. The cache and the sounds then follow the
    // state actually reached.
    if (!s.isSlewing() && s.getModelObjectCache()) s.getModelObjectCache()->clear();
    if (s.isSlewing())
        s.stopObjectSounds();
    else
        s.startObjectSounds();
}

void nextVehicle(CSituation& s) { s.requestNextViewVehicle(); }
void previousVehicle(CSituation& s) { s.requestPreviousViewVehicle(); }
void homeVehicle(CSituation& s) { s.requestHomeViewVehicle(); }

void restartSituation(CSituation& s) {
    if (s.getFileName().length() == 0) return;
    // The name is copied first, since it is needed after the flight has ended and the world has
    // been reset.
    const StringSB file(s.getFileName());
    s.endFlight();
    s.resetWorld(true);
    situationKeyServices().enterSituation(file.text());
}

void togglePause(CSituation& s) {
    const bool pausing = !s.isPaused();
    if (pausing) {
        // Remembered only on the way into the pause, so sound that was already muted stays muted
        // when the flight resumes.
        muteBeforePause = gSoundEngine->isMuted();
        gSoundEngine->setMute(true);
    } else {
        gSoundEngine->setMute(muteBeforePause);
    }
    // The new state is set before the world is told, so whoever reacts to the change finds it in
    // place.
    s.paused = pausing ? 1 : 0;
    situationWorld().pauseChanged(s.isPaused());
}

void cloneObject(CSituation& s) {
    CWorldObject* user = gCurrentObject;
    if (!user) return;
    CWorldObject* copy = user->clone();
    if (!copy) return;
    s.addObject(copy);
    if (copy->isModelObject()) {
        // The clone starts with a placeholder identifier instead of the original's, and the
        // situation then assigns its own.
        copy->setIdentifier("NO-ID");
        s.assignId(copy);
    }
    // From here the copy is the current object, so the commands that use it act on the copy and no
    // longer on the original.
    copy->makeCurrent(0, 0);
    // The state bits stay 0 while the copy is prepared and are set to 1 only afterwards.
    copy->setStateBits(0);
    copy->Prepare();
    copy->setStateBits(1);
}

void killObject(CSituation&) {
    if (gCurrentObject) gCurrentObject->markForDeletion();
}

void toggleMapWindow(CSituation&) {
    situationKeyServices().toggleWindow(makeTag("mapw"), allowMultipleMaps != 0);
}
void toggleVectorWindow(CSituation&) {
    situationKeyServices().toggleWindow(makeTag("vect"), allowMultipleMaps != 0);
}
void toggleGpsWindow(CSituation&) { situationKeyServices().toggleWindow(makeTag("gpsw"), false); }
void toggleFrameRateWindow(CSituation&) { situationKeyServices().toggleWindow(makeTag("frat"), false); }

void increaseDistanceCompression(CSituation& s) {
    CSimulatedObject* object = userSimulatedObject(s);
    if (!object) return;
    object->setWarpFactor(2 * object->getWarpFactor());
    // The message reads the factor back from the object, so it shows what was really set.
    postWarpFactor(object->getWarpFactor());
}

// Back to real distances the fuel and the clock catch up with the flight, as set.
void decreaseDistanceCompression(CSituation& s) {
    CSimulatedObject* object = userSimulatedObject(s);
    // A factor below 2 cannot be halved further, so the command stops at 1: 4 becomes 2, then 1,
    // then nothing happens.
    if (!object || object->getWarpFactor() < 2) return;
    object->setWarpFactor(object->getWarpFactor() / 2);
    postWarpFactor(object->getWarpFactor());
    // Only the step that reaches 1 settles fuel and time; going from 4 to 2 just posts the new
    // factor.
    if (object->getWarpFactor() != 1) return;
    const double average = object->warpAverageSpeed();
    // Fuel is burned only by a vehicle, while the clock below moves for any simulated object. Both
    // use the same average, taken once before either changes anything.
    if (distanceCompressionUpdateFuel)
        if (auto* vehicle = dynamic_cast<CVehicle*>(object)) vehicle->applyFuelBurn(average);
    if (distanceCompressionUpdateTime) s.advanceTime(static_cast<float>(average));
    object->reportWarp();
}

void togglePickHelp(CSituation& s) { s.pickHelp = 1 - s.pickHelp; }
void toggleAxisWindow(CSituation&) { situationKeyServices().toggleWindow(makeTag("axis"), false); }
void toggleChecklistWindow(CSituation&) { situationKeyServices().toggleWindow(makeTag("clst"), false); }
void mrepCommand(CSituation&) {}
void toggleReplayWindow(CSituation&) { situationKeyServices().toggleWindow(makeTag("insR"), false); }

void openAtcMenu(CSituation& s) {
    if (useFactoryATC == 0) return;
    // The view object has to be a vehicle with the user bit; with another object in view the key
    // does nothing.
    if (CVehicle* vehicle = atcVehicle(s)) situationKeyServices().openAtcMenu(vehicle);
}

void tuneAtc(CSituation& s) {
    if (CVehicle* vehicle = atcVehicle(s)) situationKeyServices().tuneAtc(vehicle);
}

void toggleProfiler(CSituation&) { situationKeyServices().showProfiler(); }

void toggleSkyTweaker(CSituation&) {
    if (allowSkyTweaker) situationKeyServices().toggleSkyTweaker();
}

void openDebugWindow(CSituation&) { situationKeyServices().openDebugWindow(); }
void toggleTaskWindow(CSituation&) { situationKeyServices().toggleWindow(makeTag("task"), false); }

void toggleSceneryEditor(CSituation&) {
    sceneryEditorShown = 1 - sceneryEditorShown;
    situationKeyServices().showSceneryEditor(sceneryEditorShown != 0);
}

void toggleCargoDoor(CSituation& s) {
    if (auto* vehicle = dynamic_cast<CVehicle*>(s.getUserVehicle())) situationKeyServices().pulseCargoDoor(vehicle);
}

using Action = void (*)(CSituation&);

// Every command first tells the controls that it ran, so a held key acts once.
template <std::uint32_t Tag, Action Run>
int runKeyCommand(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    // A target that is not a situation runs nothing, but still gets the same return value.
    auto* running = dynamic_cast<CSituation*>(target);
    if (!running) return 1;
    // The key is released before the action, which may end the flight and reset the world. The
    // controls can be absent, as the action can also be started from code.
    if (running->keyCommands) running->keyCommands->releaseKey(Tag);
    Run(*running);
    return 1;
}

struct SKeyCommand {
    std::uint32_t tag;
    ControlCallback handler;
};

// One text supplies both the tag in the table and the tag that the handler releases, so the two
// cannot differ.
#define ZYL_KEY(text, action) SKeyCommand{makeTag(text), &runKeyCommand<makeTag(text), action>}

// In binding order.
const SKeyCommand kKeyCommands[] = {
    ZYL_KEY("prnt", printFlightPlan),
    ZYL_KEY("timf", timeForward),
    ZYL_KEY("timb", timeBackward),
    ZYL_KEY("stat", cycleStatusDisplay),
    ZYL_KEY("clos", closeTopWindow),
    ZYL_KEY("cycl", cycleWindows),
    ZYL_KEY("ssht", takeScreenshot),
    ZYL_KEY("moov", toggleMovieCapture),
    ZYL_KEY("slew", toggleSlew),
    ZYL_KEY("nveh", nextVehicle),
    ZYL_KEY("pveh", previousVehicle),
    ZYL_KEY("hveh", homeVehicle),
    ZYL_KEY("rsit", restartSituation),
    ZYL_KEY("paus", togglePause),
    ZYL_KEY("clon", cloneObject),
    ZYL_KEY("kill", killObject),
    ZYL_KEY("mwin", toggleMapWindow),
    ZYL_KEY("vwin", toggleVectorWindow),
    ZYL_KEY("gwin", toggleGpsWindow),
    ZYL_KEY("fpsw", toggleFrameRateWindow),
    ZYL_KEY("cdis", increaseDistanceCompression),
    ZYL_KEY("ddis", decreaseDistanceCompression),
    ZYL_KEY("phlp", togglePickHelp),
    ZYL_KEY("axis", toggleAxisWindow),
    ZYL_KEY("cklw", toggleChecklistWindow),
    ZYL_KEY("mrep", mrepCommand),
    ZYL_KEY("bbox", toggleReplayWindow),
    ZYL_KEY("atcm", openAtcMenu),
    ZYL_KEY("attn", tuneAtc),
    ZYL_KEY("sprf", toggleProfiler),
    ZYL_KEY("skyt", toggleSkyTweaker),
    ZYL_KEY("dbgS", openDebugWindow),
    ZYL_KEY("dllw", toggleTaskWindow),
    ZYL_KEY("sedt", toggleSceneryEditor),
    ZYL_KEY("carg", toggleCargoDoor),
};

#undef ZYL_KEY

}  // namespace

CSituationKeyServices& situationKeyServices() {
    // Asked for on every call, so services that the world changes later take effect at once.
    CSituationKeyServices* services = situationWorld().keyServices();
    return services ? *services : defaultKeyServices;
}

void CSituation::bindKeyCommands() {
    // Without controls there is nothing to bind; the key manager is used below and must exist by
    // then.
    if (!keyCommands) return;
    for (const SKeyCommand& each : kKeyCommands) {
        // A tag no key set knows still gets a key of its own.
        if (keyManager->findKey(each.tag))
            keyCommands->bind(each.tag, each.handler);
        else
            keyCommands->bindNewKey(each.tag, each.handler, 0);
    }
}

void CSituation::releaseKeyCommands() {
    if (keyCommands) keyCommands->unbindAll();
}

// Does nothing if the state is already the wanted one, since the command can only toggle. The
// command may also decline, for example while the scenery editor is active, so the state
// afterwards is not certain to be the one asked for.
void CSituation::setSlewing(bool on) {
    if (on == isSlewing()) return;
    runKeyCommand<makeTag("slew"), toggleSlew>(this, nullptr, 0);
}

void CSituation::setPaused(bool value) {
    if (value == isPaused()) return;
    // Goes through the key's own handler, so the sound is muted or restored and the world is told
    // just as for a key press.
    runKeyCommand<makeTag("paus"), togglePause>(this, nullptr, 0);
}

// Passes the queued events to the current object in their order. A press that the object takes is
// marked in the queue itself, while a press it declines stays as it was for the next reader.
void CSituation::offerKeysToUserObject() {
    CWorldObject* user = gCurrentObject;
    if (!user) return;
    for (int i = 0; i < keyQueue.count; ++i) {
        SKeyEvent& record = keyQueue.records[i];
        if (!record.down) {
            // A release is passed on whether or not the object took the press, and its record is
            // left unchanged.
            user->keyReleased(record.code);
        } else if (user->keyPressed(record.code)) {
            // Taken: the poll passes releases over.
            record.down = 0;
        }
        // The hook may have ended the flight or changed the user object.
        if (gCurrentObject != user) return;
    }
}
