#include "ui/atc/departureapproach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/stream.h"
#include "core/flight/airplane.h"
#include "core/math/units.h"
#include "core/math/units_distance.h"
#include "core/navdb/centerdb.h"
#include "core/navdb/comm.h"
#include "core/navdb/flightplan.h"
#include "core/object/eventmsg.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/airwaves.h"
#include "core/radio/radio.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/servicemenu.h"

namespace {

// tan 20 degrees: farther off the final course than this is not yet lined up.
constexpr double kOffCourseRatio = 0.3639;
constexpr double kHighestVectorSpeed = 422.25;  // ft/s, 250 kt
constexpr double kVFRHandoffMiles = 6.0;        // statute
constexpr double kVFRApproachMiles = 7.0;       // statute

double milesFromSite(const CATCSubscription& subscription, double milesPerFoot) {
    if (!subscription.subscriber) return 0.0;
    return greatCircleDistance(subscription.sitePosition(), subscription.subscriber->position()) * milesPerFoot;
}

double subscriberAltitude(const CATCSubscription& subscription) {
    return subscription.subscriber ? subscription.subscriber->position().altitude : 0.0;
}

// The end of an approach: the site's tower frequency (after the last vector, when there is
// one), or the end of radar service where the site has no tower.
void handToTower(CATCGoal& goal, const CGoalFollowSegment* vector) {
    CATCSubscription& s = *goal.subscription;
    CComm tower;
    goal.phase = CATCGoal::kPhaseNone;
    s.beginControllerMessageHere();
    if (siteComm(s, CComm::kTower, tower)) {
        if (vector) s.sayHeading(vector->vectorHeading());
        s.sayContactTower(tower.frequencies[0]);
        s.sayGoodDay();
        goal.transmitAndWait();
    } else {
        s.sayTerminated();
        goal.sendMessage();
    }
}

void readFollowSegment(CGoalFollowSegment*& follow, CATCSubscription* subscription, CStream& stream) {
    delete follow;
    follow = new CGoalFollowSegment;
    follow->reset(subscription);
    follow->readFrom(stream, 1);
}

}  // namespace

// ---- departure ----

CGoalDeparture::CGoalDeparture(CATCSubscription* attached) { CGoalDeparture::reset(attached); }

void CGoalDeparture::reset(CATCSubscription* attached) {
    CFlightFollowing::reset(attached);
    phase = kTakeoff;
    takeoffTimer = 0.0f;
    chooseVoice(0, CComm::kDeparture);
    if (subscription) subscription->useAbbreviatedCallsign = 0;
}

void CGoalDeparture::classTag(char* text) const { std::snprintf(text, 5, "%s", "dprt"); }
StringSB CGoalDeparture::goalName() const { return StringSB("Departure"); }

const char* CGoalDeparture::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kTakeoff: return "Takeoff";
        case kHandoffCenter: return "handoff center";
        case kTrafficUpdate: return "Traffic Update";
        case kGoodDay: return "goodday";
        default: return CFlightFollowing::phaseWord(phaseValue);
    }
}

bool CGoalDeparture::namesOwnPhase(int phaseValue) const {
    return phaseValue == kTakeoff || phaseValue == kHandoffCenter || phaseValue == kTrafficUpdate ||
           phaseValue == kGoodDay;
}

void CGoalDeparture::offerChoices() {
    if (subgoalOffersChoices(*this) || !subscription) return;
    SServiceMenu menu;
    menu.heading = "Departure";
    menu.requests = {"Request flight following", "Report position", "Request higher altitude",
                     "Request lower altitude",
                     currentPlanWaypoint(*subscription) ? "Request vectors to waypoint" : "(No waypoint to travel to)"};
    openServiceWindow(this, menu);
}

int CGoalDeparture::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    PilotRequest say = nullptr;
    switch (choice) {
        case 1: say = &CATCSubscription::sayRequestFlightFollowing; break;
        case 2: say = &CATCSubscription::sayPositionReport; break;
        case 3: say = &CATCSubscription::sayRequestHigher; break;
        case 4: say = &CATCSubscription::sayRequestLower; break;
        case 5:
            if (currentPlanWaypoint(*subscription)) say = &CATCSubscription::sayRequestVectorToWaypoint;
            break;
        default: break;
    }
    return transmitPilotRequest(*subscription, say);
}

bool CGoalDeparture::answerRequest() {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return false;
    if (isEnRouteRequest(tag)) {
        dropOldestPilotMessage();
        answerEnRouteRequest(*this, tag);
        return true;
    }
    if (tag != makeTag("flfw")) {
        if (!subgoal) dropOldestPilotMessage();
        return false;
    }
    dropOldestPilotMessage();
    subscription->beginControllerMessageHere();
    subscription->sayRoger();
    sendMessage();
    useFlightFollowing = 1;
    return true;
}

void CGoalDeparture::handToCenter() {
    CFreq frequency;
    char name[64] = {};
    const CVehicle* vehicle = subscription->subscriber;
    const bool found = vehicle && findAirTrafficCenter(vehicle->position(), frequency, name);
    handOffToCenter(*this, found ? &frequency : nullptr);
}

void CGoalDeparture::update() {
    CFlightFollowing::update();
    if (!subscription || status != kRunning) return;
    // Every answer saves what the service was doing.
    if (count >= kCapacity) return;
    if (answerRequest()) return;
    if (subgoal || !subscription->controllerQueue.isEmpty()) return;
    if (phase == kTakeoff) {
        takeoffTimer += subscription->frameSeconds();
        if (takeoffTimer > kVectorSeconds) {
            takeoffTimer = 0.0f;
            if (currentPlanWaypoint(*subscription)) {
                vectorToCurrentWaypoint(*this);
                return;
            }
        }
        if (milesFromSite(*subscription, NM_PER_FOOT) > kHandoffMiles) phase = kHandoffCenter;
    }
    if (phase == kHandoffCenter) handToCenter();
}

int CGoalDeparture::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("tkff")) {
        stream.readFloat(takeoffTimer);
        return kHandled;
    }
    return CFlightFollowing::handleTag(tagText, stream);
}

void CGoalDeparture::writeBody(CStream& stream) {
    CFlightFollowing::writeBody(stream);
    stream.writeTag("tkff", "---- takeoffTimer ----");
    stream.writeFloat(takeoffTimer);
}

// ---- IFR approach ----

CGoalIFRApproach::CGoalIFRApproach(CATCSubscription* attached) { CGoalIFRApproach::reset(attached); }

CGoalIFRApproach::~CGoalIFRApproach() { delete followSegment; }

void CGoalIFRApproach::reset(CATCSubscription* attached) {
    CFlightFollowing::reset(attached);
    phase = kPhaseNone;
    if (subscription) subscription->useAbbreviatedCallsign = 0;
    chooseVoice(0, CComm::kApproach);
    buildChute();
    delete followSegment;
    followSegment = nullptr;
    currentSegment = 0;
    altitudeNagTimer = 0.0f;
    handoffTimer = 0.0f;
    approachGranted = 0;
    assignedSquawk = 0;
    finalAltitude = 0;
    desiredAltitude = -1;
}

void CGoalIFRApproach::classTag(char* text) const { std::snprintf(text, 5, "%s", "ifra"); }
StringSB CGoalIFRApproach::goalName() const { return StringSB("IFR Approach"); }

const char* CGoalIFRApproach::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kGotoChute: return "Goto chute";
        case kAlign: return "Align for approach";
        case kHandoffTower: return "Handoff to tower";
        default: return CFlightFollowing::phaseWord(phaseValue);
    }
}

bool CGoalIFRApproach::namesOwnPhase(int phaseValue) const {
    return phaseValue == kGotoChute || phaseValue == kAlign || phaseValue == kHandoffTower;
}

void CGoalIFRApproach::buildChute() {
    if (!subscription) return;
    const CATCSubscription& s = *subscription;
    segment0.setEnds(s.pointFromThreshold(-5.0, -5.0), s.pointFromThreshold(15.0, -5.0));
    segment1.setEnds(s.pointFromThreshold(-5.0, 5.0), s.pointFromThreshold(15.0, 5.0));
    segment2.setEnds(s.pointFromThreshold(15.0, 0.0), s.pointFromThreshold(6.0, 0.0));
}

const CSegment& CGoalIFRApproach::chuteSegment(int n) const {
    if (n == 1) return segment1;
    if (n == 2) return segment2;
    return segment0;
}

double CGoalIFRApproach::elevation() const { return subscription ? subscription->sitePosition().altitude : 0.0; }

std::int32_t CGoalIFRApproach::altitudeAbove(int feet) const {
    return static_cast<std::int32_t>(roundAltitude(static_cast<float>(static_cast<int>(elevation()) + feet)));
}

bool CGoalIFRApproach::inChute(double along, double across) const {
    if (along < 5.0) return false;
    const double x = along - 5.0;
    double angle = std::fabs(std::atan2(across, x)) * DEGREES_PER_RADIAN;
    if (angle > 90.0) angle = 180.0 - angle;
    return angle < (x >= 2.0 ? 30.0 : 20.0);
}

void CGoalIFRApproach::addAltitudeInstruction(double along, double across) {
    CATCSubscription& s = *subscription;
    const double distance = std::sqrt(along * along + across * across);
    double ceiling = elevation();
    if (distance >= 60.0)
        ceiling += 20000.0;
    else if (distance >= 30.0)
        ceiling += 15000.0;
    else if (distance >= 15.0)
        ceiling += 12000.0;
    else
        ceiling += 5000.0;
    const double altitude = subscriberAltitude(s);
    if (altitude > ceiling) {
        s.sayDescendMaintain(static_cast<float>(std::trunc(ceiling)));
        return;
    }
    // No altitude assigned yet: nothing to climb or descend to.
    if (desiredAltitude < 0) return;
    if (desiredAltitude - 1000.0 > altitude)
        s.sayClimbMaintain(static_cast<float>(desiredAltitude));
    else if (desiredAltitude + 1000.0 < altitude)
        s.sayDescendMaintain(static_cast<float>(desiredAltitude));
}

void CGoalIFRApproach::chooseEntry(double along, double across) {
    if (inChute(along, across)) {
        if (along >= 7.0 || (along != 0.0 && std::fabs(across / along) >= kOffCourseRatio)) {
            currentSegment = 2;
            phase = kAlign;
        } else {
            phase = kHandoffTower;
        }
        desiredAltitude = altitudeAbove(2000);
        return;
    }
    currentSegment = across >= 0.0 ? 1 : 0;
    desiredAltitude = altitudeAbove(4000);
    phase = kGotoChute;
}

void CGoalIFRApproach::sayVector() {
    if (followSegment) subscription->sayHeading(followSegment->vectorHeading());
}

void CGoalIFRApproach::answerApproachRequest(double along, double across) {
    CATCSubscription& s = *subscription;
    approachGranted = 1;
    chooseEntry(along, across);
    if (assignedSquawk == 0 && s.squawkIsInvalid(s.desiredSquawkCode)) {
        push(phase, subgoal);
        subgoal = new CGoalSquawkNag(subscription);
        assignedSquawk = 1;
    }
    if (phase == kHandoffTower) return;
    delete followSegment;
    followSegment = new CGoalFollowSegment(subscription, chuteSegment(currentSegment));
    s.beginControllerMessageHere();
    s.sayApproachRunway(0);
    sayVector();
    addAltitudeInstruction(along, across);
    transmitAndWait();
}

bool CGoalIFRApproach::answerRequest(double along, double across) {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return false;
    // The approach saves what the service was doing twice: the code reminder and the message.
    if (count + (tag == makeTag("tapp") ? 2 : 1) > kCapacity) return false;
    switch (tag) {
        case makeTag("rapp"):
            dropOldestPilotMessage();
            if (followSegment) {
                subscription->beginControllerMessageHere();
                sayVector();
                addAltitudeInstruction(along, across);
                transmitAndWait();
            }
            return true;
        case makeTag("tapp"):
            dropOldestPilotMessage();
            answerApproachRequest(along, across);
            return true;
        default:
            if (!subgoal) dropOldestPilotMessage();
            return false;
    }
}

void CGoalIFRApproach::holdSpeedFor(bool approach) {
    CVehicle* vehicle = subscription->subscriber;
    const auto* plane = dynamic_cast<const CAirplane*>(vehicle);
    CAirplaneControl* control = airplaneControlOf(vehicle);
    if (!plane || !control) return;
    const double speed = approach ? plane->getApproachSpeed() : plane->getCruiseSpeed();
    control->holdSpeed(std::min(speed, kHighestVectorSpeed));
}

void CGoalIFRApproach::tellPilotToInterceptILS() {
    CATCSubscription& s = *subscription;
    if (!s.subscriberIsAIFlown() || !s.subscribedRadio) return;
    CRadioTransmissionQueue& queue = s.subscribedRadio->incomingQueue();
    if (queue.isFull()) return;
    CRadioTransmission order;
    order.frequency = s.tunedFrequency;
    order.position = s.sitePosition();
    order.atcId = s.subscriberNumber;
    order.phraseCount = 1;
    order.phrases[0].phrase = -1;
    order.phrases[0].readbackPhrase = -1;
    for (int i = 0; i < 4; ++i) order.phrases[0].tag[i] = "iils"[i];
    order.phrases[0].tag[4] = 0;
    queue.push(order);
}

void CGoalIFRApproach::remind(double along, double across) {
    CATCSubscription& s = *subscription;
    if (s.returnValue == 1) {
        s.beginControllerMessageHere();
        sayVector();
        transmitAndWait();
    } else {
        altitudeNagTimer += s.frameSeconds();
        if (altitudeNagTimer > kNagSeconds) {
            altitudeNagTimer = 0.0f;
            s.beginControllerMessageHere();
            addAltitudeInstruction(along, across);
            if (s.messageUnderConstruction.phraseCount > 0) transmitAndWait();
        }
    }
    s.returnValue = 0;
}

void CGoalIFRApproach::stepPhase(double along, double across) {
    CATCSubscription& s = *subscription;
    switch (phase) {
        case kGotoChute:
            holdSpeedFor(false);
            if (!followSegment) followSegment = new CGoalFollowSegment(subscription, chuteSegment(currentSegment));
            followSegment->update();
            if (!inChute(along, across)) {
                remind(along, across);
                break;
            }
            holdSpeedFor(true);
            phase = kAlign;
            currentSegment = 2;
            desiredAltitude = altitudeAbove(3000);
            followSegment->segment.copy(segment2);
            followSegment->chooseInterceptPhase();
            s.beginControllerMessageHere();
            sayVector();
            addAltitudeInstruction(along, across);
            transmitAndWait();
            break;
        case kAlign:
            if (!followSegment) followSegment = new CGoalFollowSegment(subscription, segment2);
            followSegment->update();
            if (along < 10.0 && finalAltitude == 0) {
                s.beginControllerMessageHere();
                desiredAltitude = altitudeAbove(800);
                addAltitudeInstruction(along, across);
                transmitAndWait();
                finalAltitude = 1;
                tellPilotToInterceptILS();
                // One instruction at a time: the handoff waits for this readback.
                break;
            }
            if (along != 0.0 && std::fabs(across / along) < kOffCourseRatio && along < 6.0) {
                phase = kHandoffTower;
                s.beginControllerMessageHere();
                sayVector();
                transmitAndWait();
                break;
            }
            remind(along, across);
            break;
        case kHandoffTower: handToTower(*this, followSegment); break;
        default:
            break;
    }
}

void CGoalIFRApproach::update() {
    if (!subscription) return;
    const SPosition at = subscription->subscriber ? subscription->subscriber->position() : SPosition{};
    const double along = subscription->distanceAlongRunway(at);
    const double across = subscription->distanceAcrossRunway(at);
    CATCGoal::update();
    if (status != kRunning) return;
    if (answerRequest(along, across)) return;
    if (!subgoal && subscription->controllerQueue.isEmpty() && count < kCapacity) stepPhase(along, across);
}

void CGoalIFRApproach::offerChoices() {
    if (subgoalOffersChoices(*this) || !subscription) return;
    SServiceMenu menu = siteMenu(*subscription, "<<1>> Approach");
    menu.requests = {"Request approach for landing"};
    if (approachGranted) menu.requests.push_back("Request approach vector");
    openServiceWindow(this, menu);
}

int CGoalIFRApproach::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    PilotRequest say = nullptr;
    if (choice == 1) say = &CATCSubscription::sayRequestApproach;
    if (approachGranted && choice == 2) say = &CATCSubscription::sayRequestApproachVector;
    return transmitPilotRequest(*subscription, say);
}

int CGoalIFRApproach::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("lttd"): stream.readFloat(altitudeNagTimer); return kHandled;
        case makeTag("hndf"): stream.readFloat(handoffTimer); return kHandled;
        case makeTag("curs"):
            stream.readInt(currentSegment);
            if (currentSegment < 0 || currentSegment > 2) currentSegment = 0;
            return kHandled;
        case makeTag("seg0"): segment0.readFrom(stream, 1); return kHandled;
        case makeTag("seg1"): segment1.readFrom(stream, 1); return kHandled;
        case makeTag("seg2"): segment2.readFrom(stream, 1); return kHandled;
        case makeTag("pprc"): stream.readInt(approachGranted); return kHandled;
        case makeTag("ssgn"): stream.readInt(assignedSquawk); return kHandled;
        case makeTag("dalt"): stream.readInt(desiredAltitude); return kHandled;
        case makeTag("falt"): stream.readInt(finalAltitude); return kHandled;
        case makeTag("fllw"): readFollowSegment(followSegment, subscription, stream); return kHandled;
        default: return CFlightFollowing::handleTag(tagText, stream);
    }
}

void CGoalIFRApproach::writeBody(CStream& stream) {
    CFlightFollowing::writeBody(stream);
    stream.writeTag("lttd", "---- altitudeNagTimer ----");
    stream.writeFloat(altitudeNagTimer);
    stream.writeTag("hndf", "---- handoffTimer ----");
    stream.writeFloat(handoffTimer);
    stream.writeTag("curs", "---- current segment ----");
    stream.writeInt(currentSegment);
    stream.writeTag("seg0", "---- segment0 ----");
    segment0.writeTo(stream, nullptr, nullptr);
    stream.writeTag("seg1", "---- segment1 ----");
    segment1.writeTo(stream, nullptr, nullptr);
    stream.writeTag("seg2", "---- segment2 ----");
    segment2.writeTo(stream, nullptr, nullptr);
    stream.writeTag("pprc", "---- approachGranted ----");
    stream.writeInt(approachGranted);
    stream.writeTag("ssgn", "---- assignedSquawk ----");
    stream.writeInt(assignedSquawk);
    stream.writeTag("dalt", "---- desiredAltitude ----");
    stream.writeInt(desiredAltitude);
    stream.writeTag("falt", "---- finalAltitude ----");
    stream.writeInt(finalAltitude);
    if (!followSegment) return;
    stream.writeTag("fllw", "---- follow segment subgoal ----");
    followSegment->writeTo(stream, nullptr, nullptr);
}

// ---- VFR approach ----

CGoalVFRApproach::CGoalVFRApproach(CATCSubscription* attached) { CGoalVFRApproach::reset(attached); }

void CGoalVFRApproach::reset(CATCSubscription* attached) {
    CFlightFollowing::reset(attached);
    phase = kPhaseNone;
    if (subscription) subscription->useAbbreviatedCallsign = 0;
    chooseVoice(0, CComm::kApproach);
    approachGranted = 0;
}

void CGoalVFRApproach::classTag(char* text) const { std::snprintf(text, 5, "%s", "vfra"); }
StringSB CGoalVFRApproach::goalName() const { return StringSB("VFR Approach"); }

const char* CGoalVFRApproach::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kHandoffTower: return "Handoff to tower";
        case kContacted: return "Contacted";
        default: return CFlightFollowing::phaseWord(phaseValue);
    }
}

bool CGoalVFRApproach::namesOwnPhase(int phaseValue) const {
    return phaseValue == kHandoffTower || phaseValue == kContacted;
}

void CGoalVFRApproach::offerChoices() {
    if (subgoalOffersChoices(*this) || !subscription) return;
    SServiceMenu menu = siteMenu(*subscription, "<<1>> Approach");
    menu.requests = {"Request approach for landing"};
    if (approachGranted) {
        menu.requests.push_back("Request vector to airport");
        menu.requests.push_back("Request flight following");
    }
    openServiceWindow(this, menu);
}

int CGoalVFRApproach::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    PilotRequest say = nullptr;
    if (choice == 1) say = &CATCSubscription::sayRequestApproach;
    if (approachGranted && choice == 2) say = &CATCSubscription::sayRequestVectorToAirport;
    if (approachGranted && choice == 3) say = &CATCSubscription::sayRequestFlightFollowing;
    return transmitPilotRequest(*subscription, say);
}

bool CGoalVFRApproach::answerRequest(double miles) {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return false;
    CATCSubscription& s = *subscription;
    switch (tag) {
        case makeTag("flfw"):
            dropOldestPilotMessage();
            phase = kContacted;
            s.beginControllerMessageHere();
            s.sayRoger();
            sendMessage();
            useFlightFollowing = 1;
            return true;
        case makeTag("rvta"):
            dropOldestPilotMessage();
            phase = kContacted;
            s.beginControllerMessageHere();
            s.sayHeadingToAirport();
            transmitAndWait();
            return true;
        case makeTag("tapp"):
            dropOldestPilotMessage();
            s.beginControllerMessageHere();
            if (miles > kVFRApproachMiles) {
                phase = kContacted;
                s.sayApproachRunway(0);
                transmitAndWait();
                approachGranted = 1;
            } else {
                phase = kHandoffTower;
            }
            return true;
        default:
            if (!subgoal) dropOldestPilotMessage();
            return false;
    }
}

void CGoalVFRApproach::stepPhase(double miles) {
    if (phase == kHandoffTower) {
        handToTower(*this, nullptr);
        return;
    }
    if (phase != kContacted) return;
    if (!subgoal && subscription->desiredSquawkCode != 1200 && count < kCapacity) {
        push(phase, nullptr);
        subgoal = new CGoalSquawkNag(subscription);
    }
    if (miles < kVFRHandoffMiles) phase = kHandoffTower;
}

void CGoalVFRApproach::update() {
    if (!subscription) return;
    const double miles = milesFromSite(*subscription, MILES_PER_FOOT);
    CATCGoal::update();
    if (status != kRunning || count >= kCapacity) return;
    if (answerRequest(miles)) return;
    if (subscription->controllerQueue.isEmpty()) stepPhase(miles);
}

int CGoalVFRApproach::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pprc"): stream.readInt(approachGranted); return kHandled;
        case makeTag("cntc"): stream.readInt(contacted); return kHandled;
        default: return CFlightFollowing::handleTag(tagText, stream);
    }
}

void CGoalVFRApproach::writeBody(CStream& stream) {
    CFlightFollowing::writeBody(stream);
    stream.writeTag("pprc", "---- approachGranted ----");
    stream.writeInt(approachGranted);
    stream.writeTag("cntc", "---- contacted ----");
    stream.writeInt(contacted);
}
