/*
 * Brings an AI aircraft down on the active runway of the current site, by a traffic pattern under
 * VFR and straight in under IFR. Each update first steps the sub-goal, then lets a received
 * transmission change the phase, and acts on the phase when no sub-goal is left. The legs are in
 * the segment list of the flight info, which other goals share: downwind, final and runway at
 * index 0, 1 and 2 for VFR, the final alone for IFR. Both classes leave the touchdown to a landing
 * sub-goal and save their landed phase under it, so that they resume there and wait a limited time
 * for the handoff.
 */
#include "ui/pilots/pilotlanding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/airport/runway.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/comm.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "support/stringsb.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/cruisegoals.h"
#include "ui/pilots/landonactive.h"
#include "ui/pilots/aircraftstate.h"
#include "ui/pilots/pilotaircraft.h"
#include "ui/pilots/pilotflying.h"

namespace {

// Distances here are in feet, 6076 to the nautical mile.
constexpr double kPatternOffset = 9114.0;        // 1.5 nm beside the runway
constexpr double kOneNm = 6076.0;
constexpr double kTwoNm = 12152.0;
constexpr double kThreeNm = 18228.0;
constexpr double kFinalNoMinimum = 3816.0;       // 200 ft / tan 3 degrees
// In ft/s², to go with airspeeds in ft/s.
constexpr double kTurnGravity = 32.174;

// The running sub-goal is dropped and the goal resumes the pair saved under it.
void dropRunningSubgoal(CPilotGoal& goal) {
    if (!goal.subgoal) return;
    delete goal.subgoal;
    goal.subgoal = nullptr;
    // An empty pop is fatal, hence the test. The pop overwrites the phase, so a caller that wants
    // another phase sets it after this call; with nothing saved the phase stays.
    if (goal.count > 0) goal.popSubgoal(goal.phase, goal.subgoal);
}

// The caller owns the result and stores it as its sub-goal.
CPilotLandOnActive* makeLanding(CFlightInfo* info, double runwayElevation, const SPosition& groundPoint) {
    auto* landing = new CPilotLandOnActive;
    // Comes before the setters, since init clears the fields of a goal.
    landing->init(info);
    landing->setLandingOption(0);
    landing->setApproachSpeed(static_cast<float>(pilotaircraft::approachSpeed(info->vehicle)));
    landing->setApproachAltitude(landingApproachAltitude(runwayElevation, groundPoint));
    return landing;
}

double activeRunwayElevation(const CFlightInfo* info) {
    const CATCSite* site = info->currentSite;
    // Without an active runway the elevation counts as 0, and the approach altitude then rests on
    // 1000 ft or the ground at the given point.
    return site && site->activeRunway ? site->activeRunway->elevation : 0.0;
}

}  // namespace

// Gives how far from the final the turn onto it must begin: the lead of a turn at 30 degrees of
// bank, plus one second of flight to start it. At 200 ft/s the radius is 40000 / (0.577 * 32.174),
// about 2153 ft; for 90 degrees the tangent is 1, so the lead is about 2353 ft.
double baseTurnLead(double trueAirspeed, double turnAngle) {
    // The sign of the turn does not matter, and a turn beyond 90 degrees counts as 90. With the 5
    // degree limit below, the half angle stays between 45 and 87.5 degrees, where the tangent is
    // finite and not zero.
    const double angle = std::fabs(std::clamp(turnAngle, -UNITS_PI / 2.0, UNITS_PI / 2.0));
    if (angle < 5.0 * RADIANS_PER_DEGREE) return 0.0;
    const double radius = trueAirspeed * trueAirspeed / (std::tan(30.0 * RADIANS_PER_DEGREE) * kTurnGravity);
    return radius / std::tan((UNITS_PI - angle) / 2.0) + trueAirspeed;
}

// Takes the higher of 1000 ft above the runway and 100 ft above the ground at the point. With a
// runway at 500 ft and ground at 300 ft that is 1500 ft; with ground at 1600 ft it is 1700 ft.
float landingApproachAltitude(double runwayElevation, const SPosition& groundPoint) {
    return static_cast<float>(std::max(runwayElevation + 1000.0, globeGroundAltitude(groundPoint) + 100.0));
}

// ---- VFR ----

CPilotVFRLand::~CPilotVFRLand() { deleteLegs(); }

// These three legs belong to the goal; the shared list holds copies. Setting the pointers to null
// allows repeated calls, and a null downwind leg tells update that the pattern has not been built.
void CPilotVFRLand::deleteLegs() {
    delete runwaySegment;
    delete finalSegment;
    delete downwindLeg;
    runwaySegment = finalSegment = downwindLeg = nullptr;
}

// The pattern legs have no tag; they are worked out again from the site and the pattern side.
// Phase, timer and sub-goals are left to the base.
int CPilotVFRLand::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pttr"): stream.readFloat(patternAltitudeAGL); return kHandled;
        case makeTag("lftP"): stream.readInt(leftPattern); return kHandled;
        case makeTag("sprl"): stream.readInt(spiralDirection); return kHandled;
        case makeTag("clrd"): stream.readInt(clearedForApproach); return kHandled;
        case makeTag("hndo"): stream.readInt(gotHandoff); return kHandled;
        default: return CPilotGoal::handleTag(tagText, stream);
    }
}

void CPilotVFRLand::writeBody(CStream& stream) {
    stream.writeTag("pttr", "---- patternAltitudeAGL ----");
    stream.writeFloat(patternAltitudeAGL);
    stream.writeTag("lftP", "---- leftPattern ----");
    stream.writeInt(leftPattern);
    stream.writeTag("sprl", "---- spiralDirection ----");
    stream.writeInt(spiralDirection);
    stream.writeTag("clrd", "---- clearedForApproach ----");
    stream.writeInt(clearedForApproach);
    stream.writeTag("hndo", "---- gotHandoff ----");
    stream.writeInt(gotHandoff);
    CPilotGoal::writeBody(stream);
}

void CPilotVFRLand::readFinished() {
    // While the site or its active runway is still unknown this leaves the legs null, and update
    // builds them in the first frame of a flying phase.
    if (flightInfo) buildPattern(flightInfo->segments);
}

void CPilotVFRLand::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    patternAltitudeAGL = 1000.0f;
    leftPattern = 1;
    spiralDirection = 1;
    clearedForApproach = 0;
    gotHandoff = 0;
    deleteLegs();
    // The list is shared, so legs left by an earlier goal would otherwise be taken for this
    // pattern.
    if (info) info->segments.clear();
}

// Turns the height above the field into an altitude: 1000 ft over a threshold at 650 ft gives 1650
// ft. Without an active end the threshold counts as 0.
double CPilotVFRLand::patternAltitude() const {
    const CATCSite* site = flightInfo ? flightInfo->currentSite : nullptr;
    const double threshold = site && site->activeEnd ? site->activeEnd->pos.altitude : 0.0;
    return patternAltitudeAGL + threshold;
}

double CPilotVFRLand::patternSpeed() const {
    return std::min(pilotaircraft::cruiseSpeed(vehicle()), kPilotSpeedLimit);
}

// Works out the three legs and appends copies to the list. It does not clear the list, so callers
// that want the pattern at index 0 clear it first. Without an active runway and end it appends
// nothing, which update recognises by a count of 0.
void CPilotVFRLand::buildPattern(CSegmentManager& list) {
    deleteLegs();
    const CATCSite* site = flightInfo ? flightInfo->currentSite : nullptr;
    if (!site || !site->activeRunway || !site->activeEnd) return;
    const CRunway& runway = *site->activeRunway;
    const CRunwayEndData& end = *site->activeEnd;
    // Either end of the runway can be the active one; the runway leg must run from the landing end
    // to the other.
    const bool fromBase = end.pos.equals(runway.base.pos);
    runwaySegment = new CSegment(fromBase ? runway.base.pos : runway.recip.pos, fromBase ? runway.recip.pos : runway.base.pos);
    finalSegment = new CSegment;
    finalSegment->copy(straightInFinal(end));

    // Negative is to the left of the landing direction. For a landing to the east, 90 degrees, a
    // left pattern gives a course across of 0, so the downwind lies to the north.
    const double side = (leftPattern ? -90.0 : 90.0) * RADIANS_PER_DEGREE;
    const double landing = end.trueHeading * RADIANS_PER_DEGREE;
    const double across = wrapTwoPi(runwaySegment->polar.heading + side);
    SPosition farEnd, downwindStart, downwindEnd;
    // The downwind starts abeam the far end of the runway and ends abeam the outer end of the
    // final, so it is flown against the landing direction.
    farEnd.setFromCourseDistance(end.pos, runway.length, landing);
    farEnd.altitude = end.pos.altitude;
    downwindStart.setFromCourseDistance(farEnd, kPatternOffset, across);
    downwindStart.altitude = farEnd.altitude;
    downwindEnd.setFromCourseDistance(finalSegment->nearEnd, kPatternOffset, across);
    downwindEnd.altitude = finalSegment->nearEnd.altitude;

    downwindLeg = new CSegment(downwindStart, downwindEnd);
    downwindLeg->turnAngle = wrapPi(side);
    downwindLeg->type = 11;
    // flyBase subtracts this angle from the final's heading to get the base heading, so its sign
    // must follow the pattern side.
    finalSegment->turnAngle = side;
    // update recognises the final by this type when it decides whether the aircraft may go below
    // 200 ft.
    finalSegment->type = 7;
    runwaySegment->type = 1;
    // The copies are taken after the turn angles and types are set, since later changes to the
    // goal's own legs would not reach them. The order fixes the indexes used with setIndex.
    list.appendCopy(*downwindLeg);
    list.appendCopy(*finalSegment);
    list.appendCopy(*runwaySegment);
}

// Phases without a word here, such as landed, go to the base, which knows none, success and fail
// and gives "?" otherwise.
const char* CPilotVFRLand::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kWaitForReply: return "wait for reply";
        case kInitFlyToPattern: return "init fly to pattern";
        case kFlyToPattern: return "fly to pattern";
        case kTowardPattern: return "Toward Pattern";
        case kParallelPattern: return "Parallel Pattern";
        case kEnterPattern: return "enter pattern";
        case kSpiralDown: return "spiral down";
        case kDownwind: return "downwind";
        case kBase: return "base";
        case kFinal: return "final";
        case kWaitForHandoff: return "wait for handoff";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

void CPilotVFRLand::describe(StringList& list, int depth) const {
    if (phase != kWaitForHandoff) {
        CPilotGoal::describe(list, depth);
        return;
    }
    // While waiting for the handoff the seconds waited follow the word, as in "wait for handoff
    // 12.5". The base is bypassed here, so the sub-goal's lines have to be added by hand.
    char word[64];
    std::snprintf(word, sizeof word, "%s %g", phaseWord(phase), static_cast<double>(timer));
    describeLine(list, depth, word);
    if (subgoal) subgoal->describe(list, depth + 1);
}

void CPilotVFRLand::update() {
    // The result is not used, because the ground check and the radio must go on while a sub-goal
    // runs; the test for a sub-goal comes after them.
    runSubgoal();
    // The base update is not called, so the two shared end phases are mapped to the status here.
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
    CVehicle* plane = vehicle();
    if (!plane) return;
    bool lifted = false;
    CSegmentManager& legs = flightInfo->segments;
    if (legs.count() > 0) {
        // On a 3 degree final the aircraft passes 200 ft about 3816 ft from the threshold. Closer
        // than that it has to go lower, so it is no longer raised.
        const bool nearThreshold = legs.currentType() == 7 && legs.current() &&
                                   greatCircleDistance(plane->position(), legs.current()->farEnd) <= kFinalNoMinimum;
        if (!nearThreshold) lifted = keepAboveGround(plane, 200);
    }
    // Comes before the phase switch, so that an instruction can take effect in the same frame. It
    // may also delete the sub-goal or start a read-back, hence the test after it.
    listen();
    if (subgoal || status != kRunning) return;
    if (!downwindLeg && flying()) {
        // Reloaded: the pattern was not streamed, and the site was not known while reading.
        legs.clear();
        buildPattern(legs);
        if (legs.count() == 0) {
            status = kFailed;
            return;
        }
        // Base and final work on the final leg, the other flying phases on the downwind.
        legs.setIndex(phase == kBase || phase == kFinal ? 1 : 0);
    }
    switch (phase) {
        case kCallTower: callTower(); break;
        case kWaitForReply:
            timer += static_cast<float>(pilotstate::frameSeconds());
            // An approach clearance ends this wait through listen. After two minutes without one
            // the goal fails. The time does not run while a sub-goal is active, since update
            // returns before the switch.
            if (timer > 120.0f) {
                timer = 0.0f;
                status = kFailed;
            }
            break;
        case kInitFlyToPattern:
            // Cleared first because buildPattern appends. A go-around also comes through here, so
            // a pattern side changed in the meantime takes effect now.
            legs.clear();
            buildPattern(legs);
            if (legs.count() == 0) {
                // No active runway to fly a pattern to.
                status = kFailed;
                break;
            }
            legs.setIndex(0);
            phase = kFlyToPattern;
            break;
        // The last two are the phases saved under a dead-reckoning leg. When the leg ends, the
        // choice is made again from the new position.
        case kFlyToPattern:
        case kParallelPattern:
        case kTowardPattern: flyToPattern(); break;
        case kEnterPattern: enterPattern(); break;
        case kSpiralDown: spiralDown(lifted); break;
        case kDownwind: flyDownwind(); break;
        case kBase: flyBase(); break;
        case kFinal: startFinal(); break;
        case kLanded:
            // With a subscription the goal waits to be handed to the next facility; without one,
            // or with the handoff already received, it ends at once.
            if (flightInfo->subscription && gotHandoff == 0) {
                phase = kWaitForHandoff;
                timer = 0.0f;
            } else {
                status = kSucceeded;
                plane->setGroundHold(1);
            }
            break;
        case kWaitForHandoff:
            timer += static_cast<float>(pilotstate::frameSeconds());
            // A handoff that never comes holds the goal up for 60 seconds at most, not counting
            // time spent in a sub-goal.
            if (timer > 60.0f || gotHandoff) {
                timer = 0.0f;
                phase = kEnd;
            }
            break;
        case kEnd: status = kSucceeded; break;
        default: break;
    }
}

// The phases that cannot go on without the legs. update rebuilds a lost pattern in these alone,
// because a failed rebuild ends the goal, which would be wrong while it is still calling or has
// landed.
bool CPilotVFRLand::flying() const {
    switch (phase) {
        case kFlyToPattern:
        case kEnterPattern:
        case kDownwind:
        case kBase:
        case kFinal:
        case kSpiralDown:
        case kParallelPattern:
        case kTowardPattern: return true;
        default: return false;
    }
}

// Applies the phrases in the order spoken, so the last one that sets a phase decides it.
void CPilotVFRLand::listen() {
    CRadioTransmission* front = pilotInbound(flightInfo);
    if (!front) return;
    const CRadioTransmission& heard = *front;
    CAirplaneControl* control = pilotstate::control(vehicle());
    for (int i = 0; i < heard.phraseCount; ++i) {
        const char* tag = heard.phrases[i].tag;
        if (!std::strcmp(tag, "appr")) {
            clearedForApproach = 1;
            // The pattern is built later, in update, so a pattern side in the same transmission
            // counts whether it is spoken before or after the clearance.
            phase = kInitFlyToPattern;
        } else if (!std::strcmp(tag, "extd")) {
            phase = kDownwind;
            pilotaircraft::setConfiguration(vehicle(), 5);
        } else if (!std::strcmp(tag, "tbas")) {
            // Goes to base without the checks that end the downwind in flyDownwind.
            phase = kBase;
        } else if (!std::strcmp(tag, "lfpt")) {
            leftPattern = 1;
        } else if (!std::strcmp(tag, "rtpt")) {
            leftPattern = 0;
        } else if (!std::strcmp(tag, "gord")) {
            // Drops the landing in progress. The phase is set afterwards because the pop brings
            // back the saved one.
            dropRunningSubgoal(*this);
            phase = kInitFlyToPattern;
        } else if (!std::strcmp(tag, "cgnd")) {
            clearSubgoals();
            if (control) control->holdSpeed(0.0);
            // Ends the wait for the handoff, or keeps it from starting.
            gotHandoff = 1;
        } else if (pilotTagIs(tag, {"trmd", "ccld"})) {
            gotHandoff = 0;
            if (control) control->holdSpeed(0.0);
            clearSubgoals();
            // The goal then ends with success, not failure. The sub-goals are cleared first, since
            // update does not act on the phase while one is left.
            phase = kEnd;
        }
    }
    // Comes after the loop: the read-back sets the transmit phase, which a phrase handled later
    // would overwrite.
    if (heard.needsReadback()) transmitAndWait(flightInfo->subscription);
}

// Tries the tower first, then the multicom frequency, and otherwise flies without a radio. Only
// the tower has to be waited for; in the other two cases the goal clears itself for the approach.
void CPilotVFRLand::callTower() {
    if (CAirplaneControl* control = pilotstate::control(vehicle())) control->holdSpeed(patternSpeed());
    CATCSite* site = flightInfo->currentSite;
    // An aircraft that is already cleared does not ask again and passes over the tower.
    const PilotCommRef tower = clearedForApproach == 0 ? pilotFindComm(site, CComm::kTower) : nullptr;
    if (tower) {
        if (!tuneToFacility(*tower, site)) {
            status = kFailed;
            return;
        }
        pilotSay(flightInfo, &CATCSubscription::sayRequestApproach);
        timer = 0.0f;
        phase = kWaitForReply;
        return;
    }
    if (const PilotCommRef multicom = pilotFindComm(site, CComm::kMulticom)) {
        if (!tuneToFacility(*multicom, site)) {
            status = kFailed;
            return;
        }
    } else {
        // Later steps read the null as no radio: flyBase goes to final without claiming the
        // runway, and the landed phase does not wait for a handoff.
        flightInfo->subscription = nullptr;
    }
    clearedForApproach = 1;
    phase = kInitFlyToPattern;
}

// Chooses one dead-reckoning leg by altitude and by distance from the start of the downwind, and
// saves the phase to resume after it. Low aircraft come back here until they are high enough to
// enter the pattern.
void CPilotVFRLand::flyToPattern() {
    CVehicle* plane = vehicle();
    CSegmentManager& legs = flightInfo->segments;
    const CSegment* leg = legs.current();
    if (!leg) {
        status = kFailed;
        return;
    }
    phase = kFlyToPattern;
    const float speed = static_cast<float>(patternSpeed());
    if (CAirplaneControl* control = pilotstate::control(plane)) control->holdSpeed(speed);
    const double altitude = plane->position().altitude;
    // The 50 ft above the limit tested below matters: with a pattern at 1650 ft the legs are flown
    // at 2700 ft, so an aircraft that has reached it passes the 2650 ft test next time and goes on
    // to enter the pattern.
    const float reckonAltitude = static_cast<float>(patternAltitude() + 1050.0);
    const double toStart = greatCircleDistance(plane->position(), leg->nearEnd);
    // The dead-reckoning goal flies magnetic headings.
    const float towardEnd =
        static_cast<float>(plane->trueToMagnetic(wrapTwoPi(leg->bearingToEnd(plane->position(), 1)) * DEGREES_PER_RADIAN));
    auto* reckon = new CPilotDeadReckon;
    if (altitude > patternAltitude() + 1000.0) {
        phase = kEnterPattern;
        // update comes here without a sub-goal, so the saved goal is null and the pair just names
        // the phase to resume.
        pushSubgoal(kEnterPattern, subgoal);
        reckon->setup(flightInfo, CPilotDeadReckon::kEndByRange, toStart - kTwoNm, towardEnd, reckonAltitude, speed);
    } else if (toStart < kThreeNm) {
        pushSubgoal(kParallelPattern, subgoal);
        phase = kParallelPattern;
        const CRunwayEndData* end = flightInfo->currentSite ? flightInfo->currentSite->activeEnd : nullptr;
        reckon->setup(flightInfo, CPilotDeadReckon::kEndByRange, kOneNm,
                      static_cast<float>(plane->trueToMagnetic(end ? end->trueHeading : 0.0)), reckonAltitude, speed);
    } else {
        // Low and far out: the leg covers the distance down to three miles from the start of the
        // downwind. From 10 nm, 60760 ft, that is 42532 ft.
        pushSubgoal(kTowardPattern, subgoal);
        phase = kTowardPattern;
        reckon->setup(flightInfo, CPilotDeadReckon::kEndByRange, toStart - kThreeNm, towardEnd, reckonAltitude, speed);
    }
    subgoal = reckon;
}

void CPilotVFRLand::enterPattern() {
    CVehicle* plane = vehicle();
    // With a pattern at 1650 ft, an aircraft above 3150 ft spirals down first; a lower one loses
    // the rest of its height on the downwind.
    if (plane->position().altitude > patternAltitude() + 1500.0) {
        phase = kSpiralDown;
        const double off = wrapPi(flightInfo->segments.currentCourse() - pilotstate::heading(*plane));
        // 1 turns right and -1 left. A heading within 90 degrees of the downwind course gives a
        // right spiral: on a course of 180 a heading of 150 is 30 off and turns right, a heading
        // of 0 turns left.
        spiralDirection = std::fabs(off) < UNITS_PI / 2.0 ? 1 : -1;
        return;
    }
    turnDownwind();
}

// The common way onto the downwind from a direct entry or a spiral, so both set the configuration
// and make the report.
void CPilotVFRLand::turnDownwind() {
    phase = kDownwind;
    pilotaircraft::setConfiguration(vehicle(), 5);
    pilotSay(flightInfo, &CATCSubscription::sayReportDownwind);
}

void CPilotVFRLand::spiralDown(bool lifted) {
    // Having been raised means the aircraft was under the minimum height, so the descent ends here
    // whatever its heading.
    if (lifted) {
        turnDownwind();
        return;
    }
    CVehicle* plane = vehicle();
    CSegmentManager& legs = flightInfo->segments;
    const CSegment* leg = legs.current();
    const double pattern = patternAltitude();
    const double altitude = plane->position().altitude;
    // The floor of 1 keeps the division below from failing when the aircraft stands still.
    const double speed = std::max(plane->airspeed(), 1.0);
    const double toStart = leg ? greatCircleDistance(plane->position(), leg->nearEnd) : 0.0;
    // A 20 ft/s descent that reaches the pattern altitude at the pattern.
    const double allowed = pattern + 20.0 * toStart / speed;
    CAirplaneControl* control = pilotstate::control(plane);
    // The target stays 90 degrees ahead of the present heading, so the turn goes on from frame to
    // frame.
    const double turning = wrapTwoPi(pilotstate::heading(*plane) + spiralDirection * UNITS_PI / 2.0);
    // The spiral ends when the aircraft is low enough and also points within 30 degrees of the
    // downwind course; low enough alone would leave it flying the wrong way.
    if (altitude <= allowed && std::fabs(wrapPi(legs.currentCourse() - pilotstate::heading(*plane))) < 30.0 * RADIANS_PER_DEGREE) {
        turnDownwind();
        return;
    }
    if (!control) return;
    control->holdHeading(turning);
    control->holdSpeed(pilotaircraft::approachSpeed(plane));
    // Descends while too high, then circles 50 ft above the pattern altitude until the heading
    // fits.
    if (altitude > allowed || altitude - pattern > 100.0)
        control->holdVerticalRate(-20.0);
    else
        control->holdAltitude(pattern + 50.0);
}

void CPilotVFRLand::flyDownwind() {
    CVehicle* plane = vehicle();
    CSegmentManager& legs = flightInfo->segments;
    // Set in each frame because an instruction to extend the downwind can arrive while a later leg
    // is current.
    legs.setIndex(0);
    const CSegment* leg = legs.current();
    if (!leg) {
        status = kFailed;
        return;
    }
    const double pattern = patternAltitude();
    const double altitude = plane->position().altitude;
    const double approach = pilotaircraft::approachSpeed(plane);
    CAirplaneControl* control = pilotstate::control(plane);
    if (control) {
        control->steerLateralBeam(*leg);
        control->holdSpeed(approach + 20.0 * kPilotFeetPerKnot);
        // At 200 ft or more above the pattern it descends at 20 ft/s; closer than that the
        // altitude hold takes over.
        if (altitude >= pattern + 200.0)
            control->holdVerticalRate(-20.0);
        else
            control->holdAltitude(pattern);
    }
    const double indicated = pilotaircraft::indicatedAirspeed(plane);
    // Base waits until height, speed, distance and track all fit; until then the downwind just
    // gets longer. The speed limit is 5 knots above the speed held. The distance is measured from
    // abeam the far end of the runway, so with a 6000 ft runway the turn comes at least about
    // 12228 ft past the landing end.
    const bool legDone = std::fabs(altitude - pattern) < 100.0 && indicated < approach + 25.0 * kPilotFeetPerKnot &&
                         greatCircleDistance(plane->position(), leg->nearEnd) > kThreeNm &&
                         isAlignedWithSegment(plane, *leg, 3.0 * RADIANS_PER_DEGREE, 300.0);
    if (!legDone) return;
    legs.next();
    if (!legs.current()) {
        status = kFailed;
        return;
    }
    phase = kBase;
    pilotSay(flightInfo, &CATCSubscription::sayReportBase);
}

void CPilotVFRLand::flyBase() {
    CVehicle* plane = vehicle();
    CSegmentManager& legs = flightInfo->segments;
    // An early turn to base ordered by radio leaves the index on the downwind, so the final is
    // selected here.
    legs.setIndex(1);
    const CSegment* final = legs.current();
    if (!final) {
        status = kFailed;
        return;
    }
    const double pattern = patternAltitude();
    if (CAirplaneControl* control = pilotstate::control(plane)) {
        // For a landing to the north with a left pattern the turn angle is -90 degrees, so the
        // base is flown at 90, eastward from the downwind in the west.
        control->holdHeading(wrapTwoPi(final->polar.heading - final->turnAngle));
        control->holdSpeed(pilotaircraft::approachSpeed(plane) + 10.0 * kPilotFeetPerKnot);
        control->holdAltitude(pattern);
    }
    // The base goes on until the distance to the final's line is below the turn lead. The downwind
    // is 9114 ft out, and at 200 ft/s the turn begins about 2353 ft from the line.
    if (final->absCrossTrackDistance(plane->position()) >= baseTurnLead(plane->airspeed(), final->turnAngle)) return;
    legs.next();
    if (!legs.current()) {
        status = kFailed;
        return;
    }
    CATCSubscription* subscription = flightInfo->subscription;
    if (!subscription) {
        phase = kFinal;
        return;
    }
    const CComm* facility = subscription->getCommRecord();
    // With a tower the runway is not claimed here. A missing record counts as no tower.
    const bool tower = facility && (facility->flags & CComm::kTower);
    if (!tower && !subscription->claimRunway(plane)) {
        // Someone holds the runway of the uncontrolled field: once more around.
        phase = kFlyToPattern;
        return;
    }
    // Said once the runway is claimed or a tower is in charge, so an aircraft sent around again
    // does not report final.
    pilotSay(flightInfo, &CATCSubscription::sayReportFinal);
    phase = kFinal;
}

void CPilotVFRLand::startFinal() {
    CSegmentManager& legs = flightInfo->segments;
    // flyBase has already moved on to the runway leg; the final is needed for the ground point.
    legs.setIndex(1);
    const CSegment* final = legs.current();
    // The landing sub-goal resumes here as landed when it ends, whether by success or failure.
    pushSubgoal(kLanded, subgoal);
    phase = kFinal;
    CPilotLandOnActive* landing =
        makeLanding(flightInfo, activeRunwayElevation(flightInfo), final ? final->farEnd : vehicle()->position());
    // Set after makeLanding, whose init would clear it.
    landing->phase = 10;
    subgoal = landing;
}

// ---- IFR ----

int CPilotIFRLand::handleTag(const char* tagText, CStream& stream) {
    // This tag differs from the VFR goal's "hndo", although both carry a handoff flag.
    if (makeTag(tagText) == makeTag("hand")) {
        stream.readInt(gotHandoff);
        return kHandled;
    }
    return CPilotGoal::handleTag(tagText, stream);
}

void CPilotIFRLand::writeBody(CStream& stream) {
    stream.writeTag("hand", "---- gotHandoff ----");
    stream.writeInt(gotHandoff);
    CPilotGoal::writeBody(stream);
}

void CPilotIFRLand::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    if (info) info->segments.clear();
    gotHandoff = 0;
}

const char* CPilotIFRLand::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kWaitForClearance: return "wait for reply";
        case kFinal: return "final";
        case kLanded: return "landed";
        case kWaitForHandoff: return "wait for handoff";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

// Replaces the list with the straight-in final as its current segment. Without an active end the
// list is left as it is.
void CPilotIFRLand::buildFinalSegment() {
    const CATCSite* site = flightInfo ? flightInfo->currentSite : nullptr;
    if (!site || !site->activeEnd) return;
    flightInfo->segments.clear();
    flightInfo->segments.appendCopyAsCurrent(straightInFinal(*site->activeEnd));
}

void CPilotIFRLand::update() {
    runSubgoal();
    // As in the VFR goal, the base update is not called, so the end phases are mapped here.
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
    CVehicle* plane = vehicle();
    if (!plane) return;
    keepAboveGround(plane, 100);
    listen();
    if (subgoal || status != kRunning) return;
    switch (phase) {
        case kPhaseNone: callTower(); break;
        case kWaitForClearance:
            timer += static_cast<float>(pilotstate::frameSeconds());
            // Silence is handled differently from the VFR goal, which gives up after its wait;
            // here the aircraft goes on to land after 60 seconds.
            if (timer > 60.0f) {
                // No answer: the aircraft lands all the same.
                timer = 0.0f;
                phase = kFinal;
            }
            break;
        case kFinal: startLanding(); break;
        case kLanded:
            // Set before the handoff is considered, so the aircraft is held during the wait too.
            plane->setGroundHold(1);
            if (flightInfo->subscription && gotHandoff == 0) {
                phase = kWaitForHandoff;
                timer = 0.0f;
            } else {
                phase = kEnd;
            }
            break;
        case kWaitForHandoff:
            timer += static_cast<float>(pilotstate::frameSeconds());
            // The flag is not tested here: a handoff puts the phase back to landed through listen,
            // and landed with the flag set goes on to the end.
            if (timer > 30.0f) {
                timer = 0.0f;
                phase = kEnd;
            }
            break;
        case kEnd: status = kSucceeded; break;
        default: break;
    }
}

void CPilotIFRLand::listen() {
    CRadioTransmission* front = pilotInbound(flightInfo);
    if (!front) return;
    const CRadioTransmission& heard = *front;
    for (int i = 0; i < heard.phraseCount; ++i) {
        const char* tag = heard.phrases[i].tag;
        if (!std::strcmp(tag, "clnd")) {
            phase = kFinal;
        } else if (!std::strcmp(tag, "cgnd")) {
            if (CAirplaneControl* control = pilotstate::control(vehicle())) control->holdSpeed(0.0);
            gotHandoff = 1;
            // Has to come before the phase is set, since the pop puts back the saved phase.
            dropRunningSubgoal(*this);
            phase = kLanded;
        } else if (pilotTagIs(tag, {"capp", "miss", "trmd"})) {
            // The status changes in the next update, because the end phases are mapped before the
            // radio is heard.
            phase = kPhaseFail;
            gotHandoff = 0;
        }
    }
    // After the loop for the same reason as in the VFR goal: the transmit phase must not be
    // overwritten by a phrase.
    if (heard.needsReadback()) transmitAndWait(flightInfo->subscription);
}

// Under IFR a tower is required: a site without one, or a radio that takes no subscription, makes
// the goal fail, with no multicom to fall back on.
void CPilotIFRLand::callTower() {
    if (CAirplaneControl* control = pilotstate::control(vehicle())) control->holdSpeed(pilotaircraft::approachSpeed(vehicle()));
    CATCSite* site = flightInfo->currentSite;
    if (const PilotCommRef tower = pilotFindComm(site, CComm::kTower)) {
        if (tuneToFacility(*tower, site)) {
            phase = kWaitForClearance;
            timer = 0.0f;
            pilotSay(flightInfo, &CATCSubscription::sayRequestApproach);
        } else {
            status = kFailed;
        }
    } else {
        status = kFailed;
    }
    // Built before any clearance, so the final is in the list when startLanding asks for its far
    // end.
    buildFinalSegment();
}

void CPilotIFRLand::startLanding() {
    // Null is saved because update comes here without a sub-goal; when the landing ends the goal
    // resumes at landed.
    pushSubgoal(kLanded, nullptr);
    phase = kFinal;
    const CSegment* final = flightInfo->segments.current();
    // Without a final the ground under the aircraft itself takes the place of the final's far end
    // in the approach altitude.
    subgoal = makeLanding(flightInfo, activeRunwayElevation(flightInfo), final ? final->farEnd : vehicle()->position());
}
