/*
 * Runs a pilot's goals as a tree: a goal has one active subgoal and a stack of saved phases and
 * goals to go back to. Each update() runs the subgoal first; when that ends, the saved phase and
 * goal are popped, and the success and fail phases become the status. The tree is saved and read
 * back recursively, and a goal whose subgoal cannot be read starts again from its restart phase.
 * The flight information is shared by pointer and holds references to both airports.
 */
#include "ui/pilots/pilotgoal.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/matrix.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/airport.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// Trees deeper than any pilot builds come only from damaged files.
constexpr int kMaxPilotGoalDepth = 32;
// Counts the readPilotGoal() calls now nested inside one another, since a goal's "subg" tag reads
// another goal. With 32 open, the next one is skipped.
int pilotGoalReadDepth = 0;

}  // namespace

// The goal's code goes ahead of its body, because a reader needs it to choose which goal to make.
void writePilotGoal(CStream& stream, CPilotGoal& goal) {
    char code[5];
    tagToString(goal.getTag(), code);
    stream.writeCode(code);
    goal.writeTo(stream, nullptr, nullptr);
}

CPilotGoal* readPilotGoal(CStream& stream, std::uint32_t tag, CFlightInfo* info) {
    CPilotGoal* goal = pilotGoalReadDepth < kMaxPilotGoalDepth ? makePilotGoal(tag) : nullptr;
    if (!goal) {
        // An unknown goal or one nested too deep is stepped over, so that reading can go on behind
        // it.
        stream.skipObject();
        return nullptr;
    }
    // Must come before readFrom(): init() resets phase, status and subgoal and would wipe what was
    // read. It also sets the flight information that nested goals are given.
    goal->init(info);
    ++pilotGoalReadDepth;
    goal->readFrom(stream, 1);
    --pilotGoalReadDepth;
    return goal;
}

// ---- the flight information ----

CFlightInfo::~CFlightInfo() { setAirports(nullptr, nullptr); }

void CFlightInfo::setAirports(CAirport* departure, CAirport* destination) {
    // Retains the new airports before releasing the old, so that passing an airport already held
    // cannot drop its last reference in between.
    if (departure) departure->retain();
    if (destination) destination->retain();
    if (departureAirport) departureAirport->release();
    if (destinationAirport) destinationAirport->release();
    departureAirport = departure;
    destinationAirport = destination;
}

// No counts change, since the same two airports stay held.
void CFlightInfo::swapAirports() {
    std::swap(departureAirport, destinationAirport);
    std::swap(departureSite, destinationSite);
}

// ---- the stack ----

CPilotGoalStack::~CPilotGoalStack() { CGoalStackBase::clear(); }

void CPilotGoalStack::deleteSavedGoal(int slot) {
    CPilotGoal* goal = savedGoals[slot];
    // Empties the slot before deleting, so the stack never points to a goal being destroyed.
    savedGoals[slot] = nullptr;
    delete goal;
}

bool CPilotGoalStack::readSavedGoal(int slot, CStream& stream, std::uint32_t code) {
    CFlightInfo* info = nullptr;
    // The stack has no flight information of its own; it borrows that of the goal it is part of.
    if (auto* self = dynamic_cast<CPilotGoal*>(this)) info = self->flightInfo;
    savedGoals[slot] = readPilotGoal(stream, code, info);
    return savedGoals[slot] != nullptr;
}

void CPilotGoalStack::writeSavedGoal(int slot, CStream& stream) { writePilotGoal(stream, *savedGoals[slot]); }

// ---- the goal ----

CPilotGoal::~CPilotGoal() { CPilotGoal::clearSubgoals(); }

int CPilotGoal::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("phas"): stream.readInt(phase); return kHandled;
        case makeTag("stts"): stream.readInt(status); return kHandled;
        case makeTag("subg"): {
            const std::uint32_t code = stream.readCode();
            // Should the tag come twice, the later subgoal replaces the earlier one.
            delete subgoal;
            subgoal = readPilotGoal(stream, code, flightInfo);
            // Only noted here, as more tags may follow; readFinished() acts on it.
            if (!subgoal) streamDamaged_ = true;
            return kHandled;
        }
        default:
            return CPilotGoalStack::handleTag(tagText, stream);
    }
}

void CPilotGoal::writeBody(CStream& stream) {
    CPilotGoalStack::writeBody(stream);
    stream.writeTag("phas", "--phase ");
    stream.writeInt(phase);
    stream.writeTag("stts", "--status ");
    stream.writeInt(status);
    if (!subgoal) return;
    char comment[96];
    std::snprintf(comment, sizeof comment, "- subgoal %s ", subgoal->getName());
    stream.writeTag("subg", comment);
    writePilotGoal(stream, *subgoal);
}

// A phase read from the file may count on the subgoal that was lost, so the whole goal is reset:
// no subgoals, the restart phase and running again.
void CPilotGoal::readFinished() {
    if (!streamDamaged_) return;
    streamDamaged_ = false;
    clearSubgoals();
    phase = restartPhase();
    status = kRunning;
}

void CPilotGoal::clearSubgoals() {
    // Drops the saved goals first, then the active one, which is not on the stack.
    clear();
    delete subgoal;
    subgoal = nullptr;
}

std::uint32_t CPilotGoal::getTag() const { return makeTag("plgl"); }

void CPilotGoal::init(CFlightInfo* info) {
    phase = kPhaseNone;
    subgoal = nullptr;
    status = kRunning;
    timer = 0.0f;
    flightInfo = info;
}

// Returns true while the subgoal still needs the frame. When it ends, the saved pair is taken
// back: a saved phase 12 becomes the phase, its goal the subgoal, which first runs on the next
// call.
bool CPilotGoal::runSubgoal() {
    if (!subgoal) return false;
    subgoal->update();
    if (subgoal->status == kRunning) return true;
    delete subgoal;
    // popSubgoal() leaves its arguments alone when the stack is empty, so without this line the
    // pointer would dangle.
    subgoal = nullptr;
    popSubgoal(phase, subgoal);
    return false;
}

void CPilotGoal::update() {
    runSubgoal();
    // Tested after the subgoal has run, so a success or fail phase that was just popped counts in
    // the same frame.
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
}

const char* CPilotGoal::getName() const { return ""; }

void CPilotGoal::describeLine(StringList& list, int depth, const char* word) const {
    // A longer line is cut off by snprintf, not overrun.
    char line[160];
    std::snprintf(line, sizeof line, "(%d: %s,%s) ", depth, getName(), word);
    list.append(new StringSB(line));
}

void CPilotGoal::describe(StringList& list, int depth) const {
    describeLine(list, depth, phaseWord(phase));
    if (subgoal) subgoal->describe(list, depth + 1);
}

bool CPilotGoal::keepAboveGround(CVehicle* target, int minimumFeet) {
    if (!target || !target->isAnimatedMode()) return false;
    const double height = target->heightAboveGround();
    // Written as a negation so that a height that is not a number also leaves the vehicle where it
    // is.
    if (!(height < minimumFeet)) return false;
    SPosition raised = target->position();
    // Raises by what is lacking: 20 ft up with a minimum of 50 adds 30 ft.
    raised.altitude += minimumFeet - height;
    target->setPosition(raised);
    return true;
}

void CPilotGoal::pushSubgoal(int savedPhase, CPilotGoal* goal) {
    // Refuses when one slot is left, so the stack holds at most kCapacity - 1 goals.
    if (count + 1 >= kCapacity) {
        GTFO("Push: Pilot Goal stack overflow");
        delete goal;  // ours once pushed; nothing holds it when the push is refused
        return;
    }
    savedPhases[count] = savedPhase;
    savedGoals[count] = goal;
    ++count;
}

void CPilotGoal::popSubgoal(std::int32_t& savedPhase, CPilotGoal*& goal) {
    if (count <= 0) {
        GTFO("Pop: Pilot Goal stack empty");
        return;
    }
    --count;
    savedPhase = savedPhases[count];
    goal = savedGoals[count];
    // The goal now belongs to the caller; clearing the slot keeps the stack from deleting it as
    // well.
    savedGoals[count] = nullptr;
}

CVehicle* CPilotGoal::vehicle() const { return flightInfo ? flightInfo->vehicle : nullptr; }

const char* CPilotGoal::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kPhaseNone: return "none";
        case kPhaseSuccess: return "success";
        case kPhaseFail: return "fail";
        default: return "?";
    }
}

float CPilotGoal::frameSeconds() { return situation ? situation->getFrameSeconds() : 0.0f; }

// Prints the reason and sets a flag on the flight; the goal's own phase and status stay as they
// are.
void CPilotGoal::abandon(const char* reason) {
    CVehicle* flown = vehicle();
    const StringSB id = flown ? flown->getAircraftId() : StringSB();
    // The text may be null, for instance without a vehicle, and must not reach %s as such.
    std::fprintf(stderr, "AI pilot of %s gives up: %s\n", id.text() ? id.text() : "", reason);
    if (flightInfo) flightInfo->abandoned = true;
}

CPilotGoal* makePilotGoal(std::uint32_t tag) {
    if (!gZylInstance) return nullptr;
    std::unique_ptr<CStreamableObject> made(gZylInstance->create(category::plgl, tag));
    auto* goal = dynamic_cast<CPilotGoal*>(made.get());
    // Ownership passes on only once the object has proved to be a goal; anything else is destroyed
    // on return.
    if (goal) made.release();
    return goal;
}

bool isAlignedWithSegment(CVehicle* target, const CSegment& segment, double maxHeading, double maxCrossTrack) {
    if (!target) return false;
    double heading = target->getAngularPosition().y;
    // Under 10 ft the heading comes from the angular position, higher up from the attitude
    // quaternion.
    if (!(target->heightAboveGround() < 10.0)) {
        SMatrix3x3 state;
        state.setFromQuaternion(target->quaternion());
        heading = state.toFloat().toAngles().y;
    }
    // Wrapped so that a course of 350 degrees and a heading of 10 differ by 20. Both limits are
    // exclusive, and maxHeading is in radians.
    const double difference = wrapPi(segment.polar.heading - heading);
    const double crossTrack = segment.absCrossTrackDistance(target->position());
    return std::fabs(difference) < maxHeading && crossTrack < maxCrossTrack;
}
