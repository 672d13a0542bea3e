// The airplane's key commands: control steps with their repeat groups, flaps, brakes, gear,
// lights, mixture and the simulation rate.
#include <cstdio>

#include "core/base/framestep.h"
#include "core/flight/airplane.h"
#include "core/object/eventmsg.h"
#include "core/sim/flightevents.h"
#include "core/sim/simobject.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/controller.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/gearcontrol.h"
#include "support/tag.h"
#include "support/translate.h"

// Nonzero lets the wheel brake keys step the air brake out too. `coupleAirBrake` reads it at each
// call, so a change takes effect with the next key.
int coupleAirbrakeToBrake = 1;

namespace {

using R = CAeroControlAccess;

// More than this many 1/65536 s of held key (0.125 s) make one step.
constexpr std::int32_t kRepeatThreshold = 8192;
// 30 knots.
constexpr double kAirBrakeCouplingSpeed = 50.67;

// A held step command: its repeat group, the control it steps and which way.
struct SAirplaneStepKey {
    const char* tag;
    // Keys with the same group number share one `keyRepeat_` entry, so holding opposite keys such
    // as "adel" and "auel" feeds a single sum.
    int group;
    int role;
    // True means `increment()`, not a movement upwards: "adel" carries true and raises the
    // elevator's pilot input.
    bool up;
};
constexpr SAirplaneStepKey kAirplaneStepKeys[] = {
    {"adel", 1, R::kElevator, true},      {"auel", 1, R::kElevator, false},
    {"arai", 2, R::kAileron, true},       {"alai", 2, R::kAileron, false},
    {"alrd", 3, R::kRudder, true},        {"arrd", 3, R::kRudder, false},
    {"adtr", 4, R::kElevatorTrim, true},  {"autr", 4, R::kElevatorTrim, false},
    {"atal", 5, R::kAileronTrim, false},  {"atar", 4, R::kAileronTrim, true},
    {"atrl", 4, R::kRudderTrim, true},    {"atrr", 4, R::kRudderTrim, false},
};

// Returns a pointer into the constant table, so it stays valid for the whole run. Null means the
// tag is no held step command, and `airplaneKey` then goes on to its switches.
const SAirplaneStepKey* findStepKey(std::uint32_t tag) {
    for (const SAirplaneStepKey& key : kAirplaneStepKeys)
        if (makeTag(key.tag) == tag) return &key;
    return nullptr;
}

// The callback gets no command tag that it uses, so the four characters are built into the
// function as template arguments and each key gets its own instance. A target that is not a
// CAirplane is ignored, yet the result is still 1.
template <char A, char B, char C, char D>
int onAirplaneKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* airplane = dynamic_cast<CAirplane*>(target)) airplane->airplaneKey(makeTag(A, B, C, D));
    return 1;
}

// Pairs a tag with its handler. The two must spell the same four characters: the tag decides what
// is bound and released, the handler's own characters decide what `airplaneKey` runs.
struct SAirplaneCommandKey {
    std::uint32_t tag;
    int (*handler)(CEventHandler*, SCallbackItem*, std::intptr_t);
};
// Every command the airplane binds besides the autopilot's; 'abrk' is the vehicle's key,
// which reaches `keyBrake`.
constexpr SAirplaneCommandKey kAirplaneCommandKeys[] = {
    {makeTag("adel"), &onAirplaneKey<'a','d','e','l'>},
    {makeTag("auel"), &onAirplaneKey<'a','u','e','l'>},
    {makeTag("arai"), &onAirplaneKey<'a','r','a','i'>},
    {makeTag("alai"), &onAirplaneKey<'a','l','a','i'>},
    {makeTag("alrd"), &onAirplaneKey<'a','l','r','d'>},
    {makeTag("arrd"), &onAirplaneKey<'a','r','r','d'>},
    {makeTag("actr"), &onAirplaneKey<'a','c','t','r'>},
    {makeTag("acta"), &onAirplaneKey<'a','c','t','a'>},
    {makeTag("affu"), &onAirplaneKey<'a','f','f','u'>},
    {makeTag("afex"), &onAirplaneKey<'a','f','e','x'>},
    {makeTag("afrt"), &onAirplaneKey<'a','f','r','t'>},
    {makeTag("affd"), &onAirplaneKey<'a','f','f','d'>},
    {makeTag("adtr"), &onAirplaneKey<'a','d','t','r'>},
    {makeTag("autr"), &onAirplaneKey<'a','u','t','r'>},
    {makeTag("atal"), &onAirplaneKey<'a','t','a','l'>},
    {makeTag("atar"), &onAirplaneKey<'a','t','a','r'>},
    {makeTag("atrl"), &onAirplaneKey<'a','t','r','l'>},
    {makeTag("atrr"), &onAirplaneKey<'a','t','r','r'>},
    {makeTag("lbrk"), &onAirplaneKey<'l','b','r','k'>},
    {makeTag("rbrk"), &onAirplaneKey<'r','b','r','k'>},
    {makeTag("pbrk"), &onAirplaneKey<'p','b','r','k'>},
    {makeTag("agtg"), &onAirplaneKey<'a','g','t','g'>},
    {makeTag("agfd"), &onAirplaneKey<'a','g','f','d'>},
    {makeTag("apht"), &onAirplaneKey<'a','p','h','t'>},
    {makeTag("acfg"), &onAirplaneKey<'a','c','f','g'>},
    {makeTag("allt"), &onAirplaneKey<'a','l','l','t'>},
    {makeTag("anlt"), &onAirplaneKey<'a','n','l','t'>},
    {makeTag("alnd"), &onAirplaneKey<'a','l','n','d'>},
    {makeTag("aipa"), &onAirplaneKey<'a','i','p','a'>},
    {makeTag("amix"), &onAirplaneKey<'a','m','i','x'>},
    {makeTag("vsfr"), &onAirplaneKey<'v','s','f','r'>},
    {makeTag("aabk"), &onAirplaneKey<'a','a','b','k'>},
    {makeTag("aabm"), &onAirplaneKey<'a','a','b','m'>}
};

// An empty control slot or a subsystem that is not a CDependent fails the cast, so a light key on
// an airplane without that light does nothing.
void toggleSwitch(CSubsystem* subsystem) {
    if (auto* light = dynamic_cast<CDependent*>(subsystem)) light->toggleState();
}

void postAirplaneText(const char* text, std::int32_t kind, CWorldObject* vehicle, std::uint32_t tag) {
    postFlightEvent(translateText(text), kind, vehicle, tag, 5);
}

}  // namespace

// Walks the same table as `releaseCommandKeys`, so a command added there is both bound and
// released without further changes.
void CAirplane::bindCommandKeys() {
    for (const SAirplaneCommandKey& key : kAirplaneCommandKeys) bindKeyCommand(key.tag, key.handler);
}

void CAirplane::releaseCommandKeys() {
    for (const SAirplaneCommandKey& key : kAirplaneCommandKeys) releaseKeyCommand(key.tag);
}

// Asks the group's own repeat state whether enough time on `keyClock_` has built up. At 60 frames
// a second a frame step is 65536 / 60 = 1092: seven frames give 7644, still too little, and the
// eighth gives 8736, which passes 8192 and makes a step.
bool CAirplane::repeatDue(int group) { return keyRepeat_[group].due(keyClock_, kRepeatThreshold); }

// Moves the control one step; a role without a controller is skipped, which lets the steering be
// stepped on airplanes that lack it.
void CAirplane::stepControl(int role, bool up) {
    CController* c = controller(role);
    if (!c) return;
    if (up)
        c->increment();
    else
        c->decrement();
}

// Steps the air brake out once per call, strictly above the coupling speed: at 50.0 nothing moves,
// at 51.0 it does. The brake keys do not pass through `repeatDue`, so each repeat of a held key
// that arrives here adds another step.
void CAirplane::coupleAirBrake() {
    if (coupleAirbrakeToBrake && airspeed_ > kAirBrakeCouplingSpeed)
        if (auto* air = dynamic_cast<CAirBrakeControl*>(controls_[R::kAirBrake])) air->stepOut();
}

// The 'abrk' counterpart of the "lbrk" and "rbrk" cases in `airplaneKey`: it passes 0 where they
// pass -1 and 1. The air brake coupling runs even when there is no wheel brake control.
void CAirplane::keyBrake() {
    if (auto* brakes = dynamic_cast<CBrakeControl*>(controls_[R::kBrake])) brakes->rampBrakes(0);
    coupleAirBrake();
}

void CAirplane::cycleSimFrameRate() {
    // The airplane's own rate comes from its longest allowed step: 1/50 s gives 50. Without a
    // positive step it counts as 0, which also avoids dividing by zero.
    const int own = maxStep_ > 0.0 ? static_cast<int>(1.0 / maxStep_) : 0;
    int rate = minFrameRate < own ? own : minFrameRate;
    // Goes to the next multiple of ten above the current rate: 95 becomes 100, and 50 becomes 60.
    rate = rate / 10 * 10 + 10;
    char text[64];
    // Past 100 the minimum is cleared, so 100 leads to 110 and back to the default. An airplane
    // whose own rate is already 100 or more lands here on each press.
    if (rate > 100) {
        minFrameRate = 0;
        std::snprintf(text, sizeof text, "Sim Frame Rate: %d (default)", own);
    } else {
        minFrameRate = rate;
        std::snprintf(text, sizeof text, "Sim Frame Rate: %d", rate);
    }
    postFlightEvent(translateText(text), 2, this, 0, 5);
    reportKeyCommand(makeTag("vsfr"));
}

// Returns false just for a tag it does not know. A held key whose step is not yet due, or a
// command for a control the airplane lacks, still counts as handled.
bool CAirplane::airplaneKey(std::uint32_t command) {
    if (const SAirplaneStepKey* step = findStepKey(command)) {
        // The wait comes before the steering is worked out, so the control and the steering step
        // together or not at all.
        if (!repeatDue(step->group)) return true;
        const bool steers = (step->role == R::kAileron && aileronSteer) ||
                            (step->role == R::kRudder && rudderSteer);
        stepControl(step->role, step->up);
        // The steering turns right downwards: the aileron right and the rudder left step it
        // the other way from their own controls.
        if (steers) stepControl(R::kSteering, step->role == R::kRudder ? step->up : !step->up);
        return true;
    }
    // A cast of an empty slot gives null, so the cases below test these pointers instead of asking
    // which equipment the airplane has.
    auto* flaps = dynamic_cast<CFlapControl*>(controls_[R::kFlap]);
    auto* brakes = dynamic_cast<CBrakeControl*>(controls_[R::kBrake]);
    auto* gear = dynamic_cast<CGearControl*>(controls_[R::kGear]);
    auto* airBrake = dynamic_cast<CAirBrakeControl*>(controls_[R::kAirBrake]);
    // These commands return from here because they differ in reporting: the lights and mixture
    // report after acting, `cycleSimFrameRate` reports for itself, and the brake and "aabk" cases
    // do not report. Moving one to the second switch would add a report.
    switch (command) {
        case makeTag("allt"):
            toggleSwitch(controls_[R::kLandingLight]);
            reportKeyCommand(command);
            return true;
        case makeTag("anlt"):
            toggleSwitch(controls_[R::kNavLight]);
            reportKeyCommand(command);
            return true;
        case makeTag("amix"):
            // Whatever value other than 15 is set, the press selects 15, so the first press always
            // ends in one of the two known settings.
            if (autoMixture == 15) {
                autoMixture = 18;
                postAirplaneText("Auto Mixture (Best Economy)", 3, this, makeTag("mixE"));
            } else {
                autoMixture = 15;
                postAirplaneText("Auto Mixture (Best Power)", 3, this, makeTag("mixP"));
            }
            reportKeyCommand(command);
            return true;
        case makeTag("vsfr"):
            cycleSimFrameRate();
            return true;
        case makeTag("lbrk"):
        case makeTag("rbrk"):
            if (brakes) brakes->rampBrakes(command == makeTag("lbrk") ? -1 : 1);
            coupleAirBrake();
            return true;
        case makeTag("aabk"):
            if (airBrake) airBrake->stepOut();
            return true;
        default:
            break;
    }
    // From here on the report goes out before the action, and also for a tag that the second
    // switch then rejects with false.
    reportKeyCommand(command);
    switch (command) {
        case makeTag("actr"):
            // The elevator and the trims are left alone here; "acta" is the command that centers
            // everything.
            for (int role : {R::kAileron, R::kRudder, R::kSteering})
                if (CController* c = controller(role)) c->center();
            break;
        case makeTag("acta"):
            centerAllControls();
            break;
        case makeTag("affu"):
            if (flaps) flaps->flapsUp();
            break;
        case makeTag("afex"):
            if (flaps) flaps->extendFlaps();
            break;
        case makeTag("afrt"):
            if (flaps) flaps->retractFlaps();
            break;
        case makeTag("affd"):
            if (flaps) flaps->fullFlaps();
            break;
        case makeTag("pbrk"):
            if (brakes) brakes->toggleParkingBrake();
            break;
        case makeTag("agtg"):
            if (gear) gear->toggleGear();
            break;
        case makeTag("agfd"):
            if (gear) gear->emergencyGearDown();
            break;
        case makeTag("apht"): {
            CVehiclePart* part = systems();
            CEventHandler* systemsHandler = part ? part->eventHandler() : nullptr;
            if (!systemsHandler) break;
            EventMessage get(this);
            get.dataType = msgtype::intType;
            get.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("ptht")));
            get.group = makeTag("ptht");
            // Stays 0 if the systems do not answer the query, so the message below then asks for
            // 1. An answer other than 0 asks for 0.
            std::int32_t on = 0;
            if (systemsHandler->receiveMessage(kMessageGetData, get.group, get)) get.getIntConverted(on);
            // The new value goes out in a second message under the same tag as the query, since
            // the systems keep the state and this class holds no copy.
            EventMessage set(this);
            set.dataType = msgtype::intType;
            set.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("ptht")));
            set.group = makeTag("ptht");
            set.setIntValue(on ? 0 : 1);
            systemsHandler->receiveMessage(kMessageSetData, set.group, set);
            break;
        }
        case makeTag("acfg"):
            if (auto* highLift = dynamic_cast<CHighLiftControl*>(controls_[R::kHighLift])) highLift->cycleHighLift();
            break;
        case makeTag("alnd"):
            break;
        case makeTag("aipa"):
            // With the AI pilot on, the command is passed on as "alnd" through this same method,
            // so both tags are reported.
            if (aiPilotOn())
                airplaneKey(makeTag("alnd"));
            else
                postAirplaneText("The Copilot is not active", 2, this, makeTag("term"));
            break;
        case makeTag("aabm"):
            if (airBrake) airBrake->fullPositive();
            break;
        default:
            return false;
    }
    return true;
}
