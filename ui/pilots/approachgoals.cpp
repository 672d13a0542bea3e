/*
 * Flies an aircraft from its first call to approach control until the tower takes over or the
 * landing ends, once under IFR and once under VFR. Each update first runs the sub-goal, then
 * listens to the radio, and only then acts on the phase, so an instruction takes effect in the
 * frame it is heard. Assigned headings and altitudes go from the ATC subscription into the goal
 * and on to the aircraft's autopilot set, if it has one. Both goals share the opening call and the
 * reply timer, which turns 60 seconds of silence into failure.
 */
#include "ui/pilots/approachgoals.h"

#include <algorithm>
#include <cstring>

#include "core/airport/runway.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/navdb/comm.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/landonactive.h"
#include "ui/pilots/aircraftstate.h"
#include "ui/pilots/pilotaircraft.h"
#include "ui/pilots/pilotflying.h"
#include "ui/pilots/pilotlanding.h"

namespace {

// The instruction's assignments, kept by both approach goals.
void takeAssignedHeading(CPilotGoal& goal, float& desiredHeading) {
    // The assignment is magnetic and in degrees, while the autopilot is given a true heading in
    // radians. With a variation of -10, an assigned 90 becomes 80 true, about 1.396 radians.
    CATCSubscription* subscription = goal.flightInfo->subscription;
    desiredHeading = static_cast<float>(goal.vehicle()->getMagneticVariation() + subscription->desiredMagneticHeading);
    if (CAirplaneControl* control = pilotstate::control(goal.vehicle())) control->holdHeading(desiredHeading * RADIANS_PER_DEGREE);
    // The phase value comes from the IFR goal's enumeration even when the VFR goal calls, so the
    // VFR kFollowVector must have the same number for that goal's switch to find it.
    goal.phase = CPilotIFRApproach::kFollowVectors;
}

void takeAssignedAltitude(CPilotGoal& goal, float& desiredAltitude) {
    desiredAltitude = goal.flightInfo->subscription->desiredAltitude;
    if (CAirplaneControl* control = pilotstate::control(goal.vehicle())) control->holdAltitude(desiredAltitude);
    goal.phase = CPilotIFRApproach::kFollowVectors;
}

// A subscription takes precedence over the current site, even if its own site is null. Without a
// site or an active runway the result is 0, so heights derived from it are then measured from sea
// level.
double subscriptionRunwayElevation(const CFlightInfo& info) {
    const CATCSite* site = info.subscription ? info.subscription->site : info.currentSite;
    return site && site->activeRunway ? site->activeRunway->elevation : 0.0;
}

}  // namespace

// Returns false only when the site has no approach facility, leaving the goal unchanged. A failed
// tuning returns true with the status set to failed, so callers must not read true as a call that
// was made. Once tuned, the subscription is used without a check.
bool callApproach(CPilotGoal& goal, int vfr, int waitPhase) {
    CFlightInfo* info = goal.flightInfo;
    CATCSite* site = info->currentSite;
    const PilotCommRef approach = pilotFindComm(site, CComm::kApproach);
    if (!approach) return false;
    if (!goal.tuneToFacility(*approach, site)) {
        goal.status = CPilotGoal::kFailed;
        return true;
    }
    info->subscription->vfr = vfr;
    pilotSay(info, &CATCSubscription::sayRequestApproach);
    goal.phase = waitPhase;
    goal.timer = 0.0f;
    return true;
}

// Exactly 60 seconds still waits; only more fails. Without a situation the frame time is 0 and the
// timer stands still.
void runReplyTimer(CPilotGoal& goal) {
    goal.timer += static_cast<float>(pilotstate::frameSeconds());
    if (goal.timer > 60.0f) {
        goal.timer = 0.0f;
        goal.status = CPilotGoal::kFailed;
    }
}

// Gives a height above the field, not above sea level; the caller adds the elevation. The limits
// belong to the farther band: at exactly 15 nm the result is 12000, and a field at 500 allows
// 12500 there.
float vfrDescentCeiling(double nm) {
    if (nm < 15.0) return 5000.0f;
    if (nm < 30.0) return 12000.0f;
    if (nm < 60.0) return 15000.0f;
    return 20000.0f;
}

// ---- IFR ----

int CPilotIFRApproach::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dhed"): stream.readFloat(desiredHeading); return kHandled;
        case makeTag("dalt"): stream.readFloat(desiredAltitude); return kHandled;
        case makeTag("vctr"): stream.readFloat(vectorTimer); return kHandled;
        default: return CPilotGoal::handleTag(tagText, stream);
    }
}

// Each tag written here needs its case in handleTag, or the value would go to the base class on
// reading.
void CPilotIFRApproach::writeBody(CStream& stream) {
    stream.writeTag("dhed", "---- desiredHeading ----");
    stream.writeFloat(desiredHeading);
    stream.writeTag("dalt", "---- desiredAltitude ----");
    stream.writeFloat(desiredAltitude);
    stream.writeTag("vctr", "---- vectorTimer ----");
    stream.writeFloat(vectorTimer);
    CPilotGoal::writeBody(stream);
}

void CPilotIFRApproach::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    desiredHeading = desiredAltitude = vectorTimer = 0.0f;
    approachSegment = CSegment();
    if (!info) return;
    info->currentSite = info->destinationSite;
    // The segments of an earlier goal are dropped even if the site has no active runway end; the
    // list then stays empty and approachSegment keeps its default.
    info->segments.clear();
    if (info->currentSite && info->currentSite->activeEnd) {
        // Kept here too: the ILS clearance checks the terrain under the final's start.
        approachSegment.copy(straightInFinal(*info->currentSite->activeEnd));
        info->segments.appendCopyAsCurrent(approachSegment);
    }
}

const char* CPilotIFRApproach::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kFollowVectors: return "follow vectors";
        case kRequestVector: return "request vector";
        case kWaitForReply: return "wait for reply";
        case kOnLocalizer: return "use localizer/glideslope";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

void CPilotIFRApproach::update() {
    runSubgoal();
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
    CVehicle* plane = vehicle();
    if (!plane) return;
    keepAboveGround(plane, 500);
    // Listening comes before the sub-goal check because the handover to the tower arrives while
    // the landing goal is still flying.
    listen();
    if (subgoal) return;
    switch (phase) {
        case kStart:
            if (CAirplaneControl* control = pilotstate::control(plane)) control->holdAltitude(plane->position().altitude);
            // The result is ignored: without an approach facility the phase stays kStart, the call
            // is tried again each frame and the timer below fails the goal after 60 seconds. A
            // successful call sets the timer to 0 first.
            callApproach(*this, 0, kWaitForReply);
            runReplyTimer(*this);
            break;
        case kFollowVectors:
            // Counts the time since the last assigned heading; an altitude alone does not reset
            // it. After 180 seconds the pilot asks for a vector, and if that gets no answer the
            // reply timer fails the goal.
            vectorTimer += static_cast<float>(pilotstate::frameSeconds());
            if (vectorTimer > 180.0f) {
                vectorTimer = 0.0f;
                phase = kRequestVector;
            }
            // With a runway at 600 this begins below 3600.
            if (plane->position().altitude < subscriptionRunwayElevation(*flightInfo) + 3000.0) pilotaircraft::setConfiguration(plane, 5);
            break;
        case kRequestVector:
            phase = kWaitForReply;
            timer = 0.0f;
            pilotSay(flightInfo, &CATCSubscription::sayRequestApproachVector);
            break;
        case kWaitForReply: runReplyTimer(*this); break;
        case kDone: status = kSucceeded; break;
        default: break;
    }
}

void CPilotIFRApproach::listen() {
    CRadioTransmission* front = pilotInbound(flightInfo);
    if (!front) return;
    const CRadioTransmission& heard = *front;
    for (int i = 0; i < heard.phraseCount; ++i) {
        const char* tag = heard.phrases[i].tag;
        // Once on the localizer only the handover counts; altitude and heading instructions are
        // ignored so that they can't pull the plane off the landing.
        if (phase == kOnLocalizer) {
            if (pilotTagIs(tag, {"ctwr", "trmd"})) {
                // With the landing cleared and the phase at kDone, the same update goes on to its
                // switch and reports success.
                phase = kDone;
                clearSubgoals();
            }
        } else if (pilotTagIs(tag, {"altv", "clmb", "desc", "main"})) {
            takeAssignedAltitude(*this, desiredAltitude);
        } else if (!std::strcmp(tag, "vcwy")) {
            takeAssignedHeading(*this, desiredHeading);
            vectorTimer = 0.0f;
        } else if (!std::strcmp(tag, "iils")) {
            clearedForILS();
            // The clearance is off the queue: nothing is left to read back.
            return;
        }
    }
    if (heard.needsReadback()) transmitAndWait(flightInfo->subscription);
}

// Takes the clearance off the queue and replaces any running sub-goal with a landing. kDone is
// saved underneath, so the approach is complete when the landing ends. The popped transmission is
// the one listen was reading, so the caller must not touch it afterwards.
void CPilotIFRApproach::clearedForILS() {
    CRadioTransmission taken;
    flightInfo->comRadio->incomingQueue().pop(taken);
    delete subgoal;
    subgoal = nullptr;
    pushSubgoal(kDone, nullptr);
    phase = kOnLocalizer;
    auto* landing = new CPilotLandOnActive;
    landing->init(flightInfo);
    landing->setLandingOption(0);
    landing->setApproachSpeed(static_cast<float>(pilotaircraft::approachSpeed(vehicle())));
    landing->setApproachAltitude(landingApproachAltitude(subscriptionRunwayElevation(*flightInfo), approachSegment.nearEnd));
    subgoal = landing;
}

// ---- VFR ----

int CPilotVFRApproach::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dhed"): stream.readFloat(desiredHeading); return kHandled;
        case makeTag("dalt"): stream.readFloat(desiredAltitude); return kHandled;
        default: return CPilotGoal::handleTag(tagText, stream);
    }
}

void CPilotVFRApproach::writeBody(CStream& stream) {
    stream.writeTag("dhed", "---- desiredHeading ----");
    stream.writeFloat(desiredHeading);
    stream.writeTag("dalt", "---- desiredAltitude ----");
    stream.writeFloat(desiredAltitude);
    CPilotGoal::writeBody(stream);
}

void CPilotVFRApproach::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    desiredHeading = desiredAltitude = 0.0f;
    if (info) info->currentSite = info->destinationSite;
}

const char* CPilotVFRApproach::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kFollowVector: return "follow vector";
        case kRequestVector: return "request vector";
        case kWaitForReply: return "wait for reply";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

void CPilotVFRApproach::update() {
    runSubgoal();
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
    CVehicle* plane = vehicle();
    if (!plane) return;
    listen();
    // The status is checked too, because listen may just have ended the goal; the switch must not
    // send another call after that.
    if (subgoal || status != kRunning) return;
    CAirplaneControl* control = pilotstate::control(plane);
    switch (phase) {
        case kStart:
            if (control) {
                control->holdAltitude(plane->position().altitude);
                control->holdSpeed(std::min(pilotaircraft::cruiseSpeed(plane), kPilotSpeedLimit));
            }
            // Without approach control the goal drops its subscription and moves to kFollowVector,
            // where the missing subscription ends it as succeeded in the next frame.
            if (!callApproach(*this, 1, kWaitForReply)) {
                flightInfo->subscription = nullptr;
                phase = kFollowVector;
            }
            runReplyTimer(*this);
            break;
        case kFollowVector: {
            if (!flightInfo->subscription) {
                status = kSucceeded;
                break;
            }
            const CAirport* airport = flightInfo->currentSite ? flightInfo->currentSite->airport : nullptr;
            if (!airport) break;
            const float ceiling =
                static_cast<float>(airport->elevation) + vfrDescentCeiling(pilotNmBetween(airport->position(), plane->position()));
            // The altitude is only ever lowered. With 10000 assigned and a field at 1000, nothing
            // changes at 40 nm, where the ceiling is 16000; at 12 nm it is 6000, which becomes the
            // new altitude. Until one is assigned, desiredAltitude is 0 and the ceiling normally
            // stays above it.
            if (ceiling < desiredAltitude) {
                desiredAltitude = ceiling;
                if (control) control->holdAltitude(desiredAltitude);
            }
            break;
        }
        case kRequestVector:
            pilotSay(flightInfo, &CATCSubscription::sayRequestVectorToAirport);
            phase = kWaitForReply;
            timer = 0.0f;
            break;
        case kWaitForReply: runReplyTimer(*this); break;
        default: break;
    }
}

void CPilotVFRApproach::listen() {
    CRadioTransmission* front = pilotInbound(flightInfo);
    if (!front) return;
    const CRadioTransmission& heard = *front;
    // Phrases are taken in order, so one transmission can assign both altitude and heading, and a
    // later phrase can replace the phase set by an earlier one.
    for (int i = 0; i < heard.phraseCount; ++i) {
        const char* tag = heard.phrases[i].tag;
        if (!std::strcmp(tag, "appr")) {
            // The answer to the first call brings no vector by itself; this makes the pilot ask
            // for one, which also restarts the reply timer.
            phase = kRequestVector;
        } else if (pilotTagIs(tag, {"clmb", "desc", "main"})) {
            takeAssignedAltitude(*this, desiredAltitude);
        } else if (!std::strcmp(tag, "vcwy")) {
            takeAssignedHeading(*this, desiredHeading);
        } else if (pilotTagIs(tag, {"ctwr", "trmd"})) {
            status = kSucceeded;
        }
    }
    if (heard.needsReadback()) transmitAndWait(flightInfo->subscription);
}
