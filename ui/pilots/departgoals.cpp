/*
 * Takes an aircraft from engine start to climb-out through goals that are stepped by update.
 * CPilotStartEngines starts the engines and waits for them. CPilotDepart is a state machine that
 * calls ground and tower, obeys instructions from the radio's incoming queue, and runs taxi and
 * takeoff as sub-goals; where the site lacks a frequency it drops the subscription and claims the
 * runway itself. CPilotTakeoff goes from alignment to climb-out on a runway segment lent by the
 * departure goal, which therefore has to outlive it.
 */
#include "ui/pilots/departgoals.h"

#include <algorithm>

#include "core/airport/runway.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/navdb/comm.h"
#include "core/propulsion/enginemanager.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/radio.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/aircraftstate.h"
#include "ui/pilots/pilotaircraft.h"
#include "ui/pilots/taxigoals.h"

namespace {

// Speeds are kept in ft/s, the unit in which the control and the airspeed checks below take them.
constexpr double kDepartFiveKnots = 5.0 * pilotaircraft::kFeetPerSecondPerKnot;
constexpr double kDepartTenKnots = 10.0 * pilotaircraft::kFeetPerSecondPerKnot;
constexpr double kDepartTwentyKnots = 20.0 * pilotaircraft::kFeetPerSecondPerKnot;

// Plain functions, so that callFacility can take either request as a pointer and share the rest of
// the call.
void sayTaxiRequest(CATCSubscription& subscription) { subscription.sayRequestTaxiToRunway(); }
void sayTakeoffRequest(CATCSubscription& subscription) { subscription.sayRequestTakeoff(); }

}  // namespace

// ---- engine start ----

int CPilotStartEngines::handleTag(const char* tagText, CStream& stream) {
    // This tag has to match the one in writeBody; other tags belong to the base class.
    if (makeTag(tagText) == makeTag("timr")) {
        stream.readFloat(timeoutTimer);
        return kHandled;
    }
    return CPilotGoal::handleTag(tagText, stream);
}

void CPilotStartEngines::writeBody(CStream& stream) {
    stream.writeTag("timr", "---- timeout timer ----");
    stream.writeFloat(timeoutTimer);
    CPilotGoal::writeBody(stream);
}

void CPilotStartEngines::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    // A goal that is started again gets the full timeout.
    timeoutTimer = 0.0f;
}

void CPilotStartEngines::update() {
    CPilotGoal::update();
    if (subgoal || status != kRunning) return;
    CVehicle* plane = vehicle();
    switch (phase) {
        case kPhaseNone:
            timeoutTimer = 0.0f;
            // Without a vehicle or its systems there is nothing to start, so the goal fails at
            // once and does not sit out the timeout.
            if (!plane || !plane->systems()) {
                status = kFailed;
                return;
            }
            if (!plane->allEnginesRunning()) {
                // A vehicle moved without integration steps neither its checklists nor its
                // engine models, so the procedure would never bring them to life: they run at
                // once (otherwise the pilot sat out the whole timeout before every departure).
                auto* engines = dynamic_cast<CEngineManager*>(plane->engineManager());
                // If the engine manager is not a CEngineManager, even an animated vehicle falls
                // back to the procedure.
                if (plane->isAnimatedMode() && engines)
                    engines->quickStartAll();
                else
                    plane->systems()->runProcedure("EngineStart");
            }
            // Engines that are already running take this way too, so success comes on the next
            // update at the earliest.
            phase = kWaitForEngines;
            return;
        case kWaitForEngines:
            // If the vehicle disappears during the wait, the success test cannot pass and the
            // timeout ends the goal.
            timeoutTimer += static_cast<float>(pilotstate::frameSeconds());
            if (timeoutTimer > kStartTimeout) status = kFailed;
            // Engines that came to life win over the timeout of the same frame.
            if (plane && plane->allEnginesRunning()) status = kSucceeded;
            return;
        default:
            return;
    }
}

const char* CPilotStartEngines::phaseWord(int phaseValue) const {
    return phaseValue == kWaitForEngines ? "Waiting for engine(s) to start" : CPilotGoal::phaseWord(phaseValue);
}

// ---- departure ----

CPilotDepart::~CPilotDepart() { delete runwaySegment; }

void CPilotDepart::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    // Runway, frequencies and claims are all looked up through currentSite, so it has to be the
    // departure site before the first update.
    if (info) info->currentSite = info->departureSite;
    // A restart may concern another runway, so the cached segment is dropped; the null makes
    // ensureRunwaySegment build a new one.
    delete runwaySegment;
    runwaySegment = nullptr;
}

// Builds the segment on first need and keeps it until init or the destructor deletes it. While
// none can be had it returns false, and a later call tries again.
bool CPilotDepart::ensureRunwaySegment() {
    if (!runwaySegment && flightInfo) runwaySegment = pilotaircraft::newActiveRunwaySegment(flightInfo->currentSite);
    return runwaySegment != nullptr;
}

// Gives 0 without an active runway, so the distance test before the taxi then passes only at the
// segment's end itself.
double CPilotDepart::runwayWidth() const {
    const CATCSite* site = flightInfo ? flightInfo->currentSite : nullptr;
    return site && site->getActiveRunway() ? site->getActiveRunway()->width : 0.0;
}

// False means that the site has no such service, and the caller goes on without a controller. True
// means that the call was handled, which includes a failed tuning, so the caller still has to look
// at status.
bool CPilotDepart::callFacility(std::uint32_t service, void (*say)(CATCSubscription&)) {
    CATCSite* site = flightInfo->currentSite;
    // The record is shared: the radio keeps a reference on the station it tuned.
    CComm* comm = new CComm;
    if (!site || !site->findComm(service, *comm)) {
        comm->release();
        return false;
    }
    const bool tuned = tuneToFacility(*comm, site);
    // Gives up this function's own reference, whether or not the tuning worked.
    comm->release();
    if (!tuned) {
        status = kFailed;
        return true;
    }
    CATCSubscription* subscription = flightInfo->subscription;
    // If the outgoing queue is full or there is no subscription, nothing is said, but the wait
    // below still starts; its timeout then ends the goal if no instruction arrives.
    if (subscription && flightInfo->comRadio && !flightInfo->comRadio->outgoingQueue().isFull()) {
        subscription->beginPilotMessageHere();
        say(*subscription);
        flightInfo->comRadio->outgoingQueue().push(subscription->messageUnderConstruction);
    }
    phase = kWaitForReply;
    timer = 0.0f;
    return true;
}

// Handles only the front message in each update and may change the phase that update is about to
// run.
void CPilotDepart::actOnInstruction() {
    if (!flightInfo->subscription || !flightInfo->comRadio) return;
    CRadioTransmissionQueue& inbound = flightInfo->comRadio->incomingQueue();
    if (inbound.isEmpty()) return;
    const CRadioTransmission& message = inbound.front();
    CAirplaneControl* control = pilotstate::control(vehicle());
    // A count read from a file is not trusted past the record's room.
    const int phrases = std::clamp(message.phraseCount, 0, static_cast<std::int32_t>(CRadioTransmission::kMaxPhrases));
    // Phrases are obeyed in order, so when several of them set a phase the last one stands.
    for (int i = 0; i < phrases; ++i) {
        switch (makeTag(message.phrases[i].tag)) {
            case makeTag("cdep"):
            case makeTag("trmd"):
                // The runway is not freed here; that is left to the kDone step.
                phase = kDone;
                break;
            case makeTag("ctwr"):
                // The aircraft is stopped before its sub-goal is dropped, since nothing else would
                // take back the speed that was last commanded.
                if (control) control->holdSpeed(0.0);
                if (subgoal) {
                    delete subgoal;
                    subgoal = nullptr;
                    // The saved state is taken back before the phase is set below, so
                    // kContactTower stands whatever this call leaves in phase.
                    popSubgoal(phase, subgoal);
                }
                phase = kContactTower;
                break;
            case makeTag("gtto"):
                phase = kAlign;
                break;
            case makeTag("hldp"):
                phase = kHoldPosition;
                timer = 0.0f;
                break;
            case makeTag("xitr"):
                // Sets a slow speed at once; the taxi sub-goal is created when update reaches
                // kTaxiToRunway.
                if (control) control->holdSpeed(kDepartFiveKnots);
                phase = kTaxiToRunway;
                break;
            default:
                break;
        }
    }
    if (message.needsReadback()) {
        transmitAndWait(flightInfo->subscription);
    } else {
        // Acted on: left in the queue it would be obeyed again every frame and fill the queue.
        CRadioTransmission done;
        inbound.pop(done);
    }
}

void CPilotDepart::update() {
    CPilotGoal::update();
    if (status != kRunning || !flightInfo) return;
    // Instructions are heard while a sub-goal runs too: the tower call ends the taxi at once.
    actOnInstruction();
    // While a sub-goal runs this goal only listens, so the two do not give the control conflicting
    // orders.
    if (subgoal || status != kRunning) return;

    CVehicle* plane = vehicle();
    CAirplaneControl* control = pilotstate::control(plane);
    CATCSite* site = flightInfo->currentSite;
    switch (phase) {
        case kCallGround:
            pilotaircraft::setConfiguration(plane, 3);
            if (callFacility(CComm::kGround, &sayTaxiRequest)) {
                // The status test skips the stop when tuning has just failed and the goal is over.
                if (control && status == kRunning) control->holdSpeed(0.0);
                return;
            }
            // Without a subscription the later phases choose their uncontrolled branches:
            // kBesideRunway goes straight to the tower call and kTakeoffEnded to kDone.
            flightInfo->subscription = nullptr;
            // If the runway cannot be claimed the phase stays as it is, so the claim is tried
            // again on each update until it succeeds.
            if (site && site->claimRunway(plane)) phase = kTaxiToRunway;
            return;
        case kWaitForReply:
            timer += static_cast<float>(pilotstate::frameSeconds());
            // Any instruction that sets another phase ends this wait before the timeout does.
            if (timer > kReplyTimeout) {
                timer = 0.0f;
                status = kFailed;
            }
            return;
        case kTaxiToRunway: {
            if (!ensureRunwaySegment() || !plane) {
                status = kFailed;
                return;
            }
            pilotaircraft::releaseParkingBrake(plane);
            // An aircraft that is already in the air cannot taxi, so the goal gives the runway
            // back before it fails.
            if (pilotstate::heightAboveGround(*plane) > kAirborneHeight) {
                plane->setGroundHold(1);
                if (site) site->freeRunway(plane);
                status = kFailed;
                return;
            }
            // Within one runway width of the segment's end the taxi is skipped: on a runway 150 ft
            // wide, that means 150 ft or less.
            if (runwaySegment->flatDistanceToEnd(plane->position(), 1) <= runwayWidth()) {
                phase = kBesideRunway;
                return;
            }
            // The phase given here is the one to resume when the taxi ends, so the goal continues
            // beside the runway. It is pushed before subgoal is replaced.
            pushSubgoal(kBesideRunway, subgoal);
            auto* taxi = new CPilotTaxiToTakeoff;
            taxi->init(flightInfo);
            subgoal = taxi;
            return;
        }
        case kBesideRunway:
            if (control) control->holdSpeed(0.0);
            // Under control the handoff has to come as an instruction, because kWaitForHandoff
            // does nothing by itself in this switch.
            if (flightInfo->subscription) {
                phase = kWaitForHandoff;
                timer = 0.0f;
            } else {
                phase = kContactTower;
            }
            return;
        case kAlign:
            if (!ensureRunwaySegment() || !plane) {
                status = kFailed;
                return;
            }
            pilotaircraft::releaseParkingBrake(plane);
            if (pilotaircraft::isLinedUp(*plane, *runwaySegment, runwayWidth())) {
                pushSubgoal(kTakeoffEnded, subgoal);
                // The segment is only lent: this goal keeps ownership and deletes it in init or in
                // its destructor.
                subgoal = new CPilotTakeoff(flightInfo, runwaySegment);
            } else if (control) {
                // Creeps along the segment until isLinedUp accepts the position, which is tested
                // again on each update.
                control->holdSpeed(kDepartFiveKnots);
                control->steerGroundSegment(*runwaySegment);
            }
            return;
        case kTakeoffEnded:
            pilotaircraft::releaseParkingBrake(plane);
            if (flightInfo->subscription) {
                phase = kWaitForHandoff;
                timer = 0.0f;
            } else {
                phase = kDone;
            }
            return;
        case kDone:
            status = kSucceeded;
            // Gives the runway back at the end of both controlled and uncontrolled departures.
            if (site) site->freeRunway(plane);
            pilotaircraft::setConfiguration(plane, 0);
            return;
        case kContactTower:
            pilotaircraft::releaseParkingBrake(plane);
            // On true the goal is either waiting for the reply or has failed, so there is nothing
            // left to do in this update.
            if (callFacility(CComm::kTower, &sayTakeoffRequest)) return;
            // With no tower frequency the runway is claimed directly. A refused claim leaves the
            // phase at kContactTower, and the next update asks again.
            if (site && site->claimRunway(plane)) phase = kAlign;
            flightInfo->subscription = nullptr;
            return;
        default:
            return;  // 13 and 18 wait for the controller
    }
}

// Phases without a word of their own, such as kCallGround and kDone, are left to the base class.
const char* CPilotDepart::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kWaitForReply:
            return "wait for reply";
        case kHoldPosition:
            return "wait for taxi permission";
        case kTaxiToRunway:
            return "taxi to runway";
        case kBesideRunway:
            return "beside runway";
        case kAlign:
            return "align";
        case kTakeoffEnded:
            return "takeoff";
        case kWaitForHandoff:
            return "wait for handoff";
        case kContactTower:
            return "contact tower";
        default:
            return CPilotGoal::phaseWord(phaseValue);
    }
}

// ---- takeoff ----

CPilotTakeoff::CPilotTakeoff(CFlightInfo* info, CSegment* runway) {
    init(info);
    // Borrowed from the caller and not deleted here; a null makes update build a segment of its
    // own.
    runwaySegment = runway;
}

void CPilotTakeoff::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    phase = kAlign;
}

void CPilotTakeoff::update() {
    CPilotGoal::update();
    if (subgoal || status != kRunning || !flightInfo) return;
    CVehicle* plane = vehicle();
    CAirplaneControl* control = pilotstate::control(plane);
    if (!runwaySegment) {
        // ownRunway_ owns the segment made here, while runwaySegment is the pointer used in both
        // cases, so a lent segment is never freed by this goal.
        ownRunway_.reset(pilotaircraft::newActiveRunwaySegment(flightInfo->currentSite));
        runwaySegment = ownRunway_.get();
    }
    // Something missing makes the goal wait, not fail; the segment is tried again on the next
    // update.
    if (!plane || !control || !runwaySegment) return;
    const CATCSite* site = flightInfo->currentSite;
    const double stall = pilotaircraft::stallSpeed(plane);
    const double cruise = pilotaircraft::cruiseSpeed(plane);
    switch (phase) {
        case kAlign: {
            const double width = site && site->getActiveRunway() ? site->getActiveRunway()->width : 0.0;
            if (pilotaircraft::isLinedUp(*plane, *runwaySegment, width)) {
                phase = kAccelerate;
                // Set once, on leaving the alignment, and not again during the run.
                pilotaircraft::setConfiguration(plane, 1);
            } else {
                control->holdSpeed(kDepartFiveKnots);
                control->steerGroundSegment(*runwaySegment);
            }
            return;
        }
        case kAccelerate:
            // Cruise speed is the target from the start of the run to climb-out, so the commanded
            // speed does not change between the phases.
            control->holdSpeed(cruise);
            control->steerGroundSegment(*runwaySegment);
            // With a stall speed of 50 knots, rotation begins above 60 knots and the ground hold
            // is released above 70.
            if (pilotaircraft::indicatedAirspeed(plane) > stall + kDepartTenKnots) phase = kRotate;
            return;
        case kRotate:
            control->holdSpeed(cruise);
            // From here the runway's heading is held in place of ground steering along the
            // segment.
            control->holdHeading(runwaySegment->polar.heading);
            if (pilotaircraft::indicatedAirspeed(plane) > stall + kDepartTwentyKnots) {
                // The ground hold goes off before the next phase asks for a climb.
                plane->setGroundHold(0);
                phase = kLiftOff;
            }
            return;
        case kLiftOff: {
            control->holdSpeed(cruise);
            // Keeps the aircraft on the runway's extended line while it climbs.
            control->steerLateralBeam(*runwaySegment);
            control->holdVerticalRate(pilotaircraft::bestClimbRate(plane));
            // Without an airport the field counts as being at 0 ft, so the climb-out height is
            // then measured from sea level.
            const double elevation = site && site->airport ? site->airport->elevation : 0.0;
            // Height is taken over the field's elevation and not over the ground below, so hills
            // or valleys past the runway do not shift the end of the takeoff.
            if (plane->position().altitude > elevation + kClimbOutHeight) status = kSucceeded;
            return;
        }
        default:
            return;
    }
}

// kRotate has no word here and is left to the base class.
const char* CPilotTakeoff::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kAlign:
            return "align";
        case kAccelerate:
            return "accelerate";
        case kLiftOff:
            return "lift off";
        default:
            return CPilotGoal::phaseWord(phaseValue);
    }
}
