#include "ui/pilots/pilotgoal.h"

#include <memory>

#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/gtfo.h"
#include "support/tag.h"

// ---- the flight information ----

CFlightInfo::~CFlightInfo() { setAirports(nullptr, nullptr); }

void CFlightInfo::setAirports(CAirport* departure, CAirport* destination) {
    departureAirport = departure;
    destinationAirport = destination;
}

void CFlightInfo::swapAirports() {
    std::swap(departureAirport, destinationAirport);
    std::swap(departureSite, destinationSite);
}

// ---- the stack ----

CPilotGoalStack::~CPilotGoalStack() { CPilotGoalStack::clear(); }

void CPilotGoalStack::clear() {
    while (count > 0) {
        --count;
        delete savedGoals[count];
        savedGoals[count] = nullptr;
    }
    count = 0;
}

int CPilotGoalStack::handleTag(const char* tagText, CStream& stream) {
    return CStreamableObject::handleTag(tagText, stream);
}

void CPilotGoalStack::writeBody(CStream& stream) { CStreamableObject::writeBody(stream); }

// ---- the goal ----

CPilotGoal::~CPilotGoal() { CPilotGoal::clearSubgoals(); }

int CPilotGoal::handleTag(const char* tagText, CStream& stream) { return CPilotGoalStack::handleTag(tagText, stream); }

void CPilotGoal::writeBody(CStream& stream) { CPilotGoalStack::writeBody(stream); }

void CPilotGoal::clearSubgoals() {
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

bool CPilotGoal::runSubgoal() {
    if (!subgoal) return false;
    subgoal->update();
    if (subgoal->status == kRunning) return true;
    delete subgoal;
    subgoal = nullptr;
    popSubgoal(phase, subgoal);
    return false;
}

void CPilotGoal::update() {
    runSubgoal();
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
}

const char* CPilotGoal::getName() const { return ""; }

void CPilotGoal::describe(StringList&, int) const {}

bool CPilotGoal::keepAboveGround(CVehicle*, int) { return false; }

void CPilotGoal::pushSubgoal(int savedPhase, CPilotGoal* goal) {
    if (count + 1 >= kCapacity) {
        GTFO("Push: Pilot Goal stack overflow");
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
    savedGoals[count] = nullptr;
}

bool CPilotGoal::tuneToFacility(const CComm&, CATCSite*) { return false; }

void CPilotGoal::transmitAndWait(CATCSubscription*) {}

CVehicle* CPilotGoal::vehicle() const { return flightInfo ? flightInfo->vehicle : nullptr; }

const char* CPilotGoal::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kPhaseNone: return "none";
        case kPhaseSuccess: return "success";
        case kPhaseFail: return "fail";
        default: return "?";
    }
}

CPilotGoal* makePilotGoal(std::uint32_t tag) {
    if (!gZylInstance) return nullptr;
    std::unique_ptr<CStreamableObject> made(gZylInstance->create(category::plgl, tag));
    auto* goal = dynamic_cast<CPilotGoal*>(made.get());
    if (goal) made.release();
    return goal;
}

bool isAlignedWithSegment(CVehicle*, const CSegment&, double, double) { return false; }
