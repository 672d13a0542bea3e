/*
 * Runs an arrival from cruise to the parking place as a phase machine, with the approach, the
 * landing and the taxi done by sub-goals. Each update runs the current sub-goal, turns an end
 * phase into a status, listens to the radio and, if no sub-goal is left, takes one step of its
 * own. Starting a sub-goal first saves the phase to resume afterwards, so the flow lives partly in
 * pushSubgoal() calls. A controller's instruction can overwrite the phase at almost any point, and
 * the `vfr` flag set with the approach later picks the landing.
 */
#include "ui/pilots/arrivegoal.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/navdb/comm.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/approachgoals.h"
#include "ui/pilots/aircraftstate.h"
#include "ui/pilots/pilotaircraft.h"
#include "ui/pilots/pilotflying.h"
#include "ui/pilots/pilotlanding.h"
#include "ui/pilots/taxigoals.h"

// The tags must match those in writeBody(); anything else belongs to the base goal.
int CPilotArrive::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("hndd"): stream.readInt(handedToGround); return kHandled;
        case makeTag("vfr_"): stream.readInt(vfr); return kHandled;
        default: return CPilotGoal::handleTag(tagText, stream);
    }
}

void CPilotArrive::writeBody(CStream& stream) {
    stream.writeTag("hndd", "---- handedToGround ----");
    stream.writeInt(handedToGround);
    stream.writeTag("vfr_", "---- vfr ----");
    stream.writeInt(vfr);
    CPilotGoal::writeBody(stream);
}

// `vfr` is not reset here, so a goal initialised again keeps the kind of its last approach.
void CPilotArrive::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    if (info) info->currentSite = info->destinationSite;
    handedToGround = 0;
}

// kChooseApproach has no word of its own and falls through to the base class, as kCruise does.
const char* CPilotArrive::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kIFRApproach: return "IFR approach";
        case kVFRApproach: return "VFR approach";
        case kLand: return "land";
        case kLanded: return "landed";
        case kContactGround: return "contact ground";
        case kWaitForReply: return "wait for reply";
        case kTaxiToParking: return "taxi to parking";
        case kDoneTaxiing: return "done taxiing";
        case kWaitForHandoff: return "wait for handoff";
        case kDone: return "done";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

void CPilotArrive::update() {
    runSubgoal();
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
    listen();
    // Tested after listen(), since a readback started there is itself a sub-goal and has to finish
    // before the new phase is acted on.
    if (subgoal || !vehicle()) return;
    switch (phase) {
        case kCruise: cruise(); break;
        case kChooseApproach: chooseApproach(); break;
        case kLand: startLanding(); break;
        case kLanded:
            // The landing ended with the aircraft still flying, as after a go-around, so the
            // approach is chosen again. Once the tower has handed it to ground the aircraft is
            // treated as landed, whatever isOnGround() says.
            if (!vehicle()->isOnGround() && handedToGround == 0) {
                phase = kChooseApproach;
            } else {
                phase = kContactGround;
                vehicle()->setGroundHold(1);
            }
            break;
        case kContactGround: contactGround(); break;
        case kWaitForReply:
            timer += static_cast<float>(pilotstate::frameSeconds());
            // Strictly more than 30 s: with one-second frames the 31st update fails the arrival.
            if (timer > 30.0f) {
                timer = 0.0f;
                status = kFailed;
            }
            break;
        case kTaxiToParking: startTaxi(); break;
        case kDoneTaxiing:
            if (CAirplaneControl* control = pilotstate::control(vehicle())) control->holdSpeed(0.0);
            // With no controller there is no handoff to wait for. The runway is then given up in
            // kDone, where freeRunway() finds no subscription and does nothing.
            if (!flightInfo->subscription) {
                phase = kDone;
            } else {
                phase = kWaitForHandoff;
                timer = 0.0f;
                freeRunway();
            }
            break;
        case kWaitForHandoff:
            timer += static_cast<float>(pilotstate::frameSeconds());
            // Unlike the wait for ground's reply, silence here is not a failure: the aircraft is
            // already parked.
            if (timer > 30.0f) {
                timer = 0.0f;
                phase = kDone;
            }
            break;
        case kDone:
            // Called again because "trmd" or "ccld" can jump to kDone from any phase, skipping the
            // earlier calls.
            freeRunway();
            pilotaircraft::releaseParkingBrake(vehicle());
            status = kSucceeded;
            break;
        default: break;
    }
}

// Heard even while a sub-goal flies: the instruction to stop, to call ground or to taxi in.
// The sub-goals have looked at the transmission before this, the outermost listener.
void CPilotArrive::listen() {
    CRadioTransmission* heard = pilotInbound(flightInfo);
    if (!heard) return;
    // Every phrase is looked at, so the last match decides the phase: "cgnd" then "txtp" ends in
    // kTaxiToParking, with handedToGround still set to 1.
    for (int i = 0; i < heard->phraseCount; ++i) {
        const char* tag = heard->phrases[i].tag;
        if (pilotTagIs(tag, {"trmd", "ccld"})) {
            phase = kDone;
        } else if (!std::strcmp(tag, "cgnd")) {
            phase = kContactGround;
            handedToGround = 1;
        } else if (!std::strcmp(tag, "txtp")) {
            phase = kTaxiToParking;
        }
    }
    // The phase has to be set by now: transmitAndWait() saves it as the one to resume after the
    // acknowledgement.
    if (heard->needsReadback()) {
        transmitAndWait(flightInfo->subscription);
    } else {
        // Every goal of the tree has seen it this frame; left there it would hold the queue.
        CRadioTransmission done;
        flightInfo->comRadio->incomingQueue().pop(done);
    }
}

// Holds the present heading and altitude and waits for the moment to descend. Inside 10 nm the
// goal goes straight to kLand with no approach; otherwise it leaves cruise once the distance
// needed to descend exceeds the distance left. Without both airports it does nothing and stays in
// kCruise.
void CPilotArrive::cruise() {
    CAirport* destination = flightInfo->destinationAirport;
    if (!flightInfo->departureAirport || !destination) return;
    CVehicle* plane = vehicle();
    const double cruiseSpeed = pilotaircraft::cruiseSpeed(plane);
    if (CAirplaneControl* control = pilotstate::control(plane)) {
        control->holdSpeed(cruiseSpeed);
        control->holdHeading(pilotstate::heading(*plane));
        control->holdAltitude(plane->position().altitude);
    }
    const double d = pilotNmBetween(destination->position(), plane->position());
    if (d < 10.0) {
        phase = kLand;
    } else if (descentDistance(static_cast<float>(plane->position().altitude), static_cast<float>(destination->elevation),
                               static_cast<float>(cruiseSpeed * 0.5920663), static_cast<float>(d)) > d) {
        phase = kChooseApproach;
    }
}

void CPilotArrive::chooseApproach() {
    CComm approach;
    const bool hasApproach = flightInfo->destinationAirport &&
                             flightInfo->destinationAirport->getCommByType(CComm::kApproach, approach);
    CPilotGoal* goal = nullptr;
    // Saves kLand as the phase to resume when the approach ends. The phase assigned below just
    // names the running sub-goal, since update() returns early while there is one.
    pushSubgoal(kLand, nullptr);
    // An instrument approach needs both a frequency and a classification of 3 or more; class 2 at
    // the same airport flies the visual one.
    if (hasApproach && pilotClassification(vehicle()) > 2) {
        goal = new CPilotIFRApproach;
        phase = kIFRApproach;
        vfr = 0;
    } else {
        goal = new CPilotVFRApproach;
        phase = kVFRApproach;
        vfr = 1;
    }
    goal->init(flightInfo);
    subgoal = goal;
}

void CPilotArrive::startLanding() {
    pushSubgoal(kLanded, nullptr);
    // Drops the final that CPilotIFRApproach::init() added. It has to come before the landing's
    // init(), or anything that one adds would be lost as well.
    flightInfo->segments.clear();
    // The cast gives both branches a common type; the two landing classes do not convert to each
    // other.
    CPilotGoal* goal = vfr ? static_cast<CPilotGoal*>(new CPilotVFRLand) : new CPilotIFRLand;
    goal->init(flightInfo);
    subgoal = goal;
}

// Prefers ground, then multicom, then taxis in without radio. A facility that exists but cannot be
// tuned fails the arrival instead of falling through to the next choice.
void CPilotArrive::contactGround() {
    CATCSite* site = flightInfo->currentSite;
    if (PilotCommRef ground = pilotFindComm(site, CComm::kGround)) {
        if (!tuneToFacility(*ground, site)) {
            status = kFailed;
            return;
        }
        // The call is made through the subscription, so tuning has to come first.
        pilotSay(flightInfo, &CATCSubscription::sayRequestTaxiToRamp);
        phase = kWaitForReply;
        timer = 0.0f;
    } else if (PilotCommRef multicom = pilotFindComm(site, CComm::kMulticom)) {
        if (!tuneToFacility(*multicom, site)) {
            status = kFailed;
            return;
        }
        pilotSay(flightInfo, &CATCSubscription::sayReportRunwayVacated);
        phase = kTaxiToParking;
    } else {
        // Clearing the old subscription also makes kDoneTaxiing skip the handoff wait.
        flightInfo->subscription = nullptr;
        phase = kTaxiToParking;
    }
}

void CPilotArrive::startTaxi() {
    // The autopilot holds set in cruise would otherwise still be engaged while the taxi goal
    // steers.
    if (CAirplaneControl* control = pilotstate::control(vehicle())) control->disengageAll();
    pushSubgoal(kDoneTaxiing, nullptr);
    auto* taxi = new CPilotTaxiToParking;
    taxi->init(flightInfo);
    subgoal = taxi;
    freeRunway();
}

void CPilotArrive::freeRunway() {
    if (flightInfo->subscription) flightInfo->subscription->freeRunway(vehicle());
}
