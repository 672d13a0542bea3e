#include "ui/pilots/aipilot.h"

#include "support/tag.h"

CAIPilot::~CAIPilot() { delete flightInfo; }

int CAIPilot::handleTag(const char* tagText, CStream& stream) { return CPilotGoal::handleTag(tagText, stream); }
void CAIPilot::writeBody(CStream& stream) { CPilotGoal::writeBody(stream); }
std::uint32_t CAIPilot::getTag() const { return makeTag("pilt"); }
void CAIPilot::update() { CPilotGoal::update(); }
const char* CAIPilot::getName() const { return "CAIPilot"; }
void CAIPilot::describe(StringList& list, int depth) const { CPilotGoal::describe(list, depth); }

void CAIPilot::attachToVehicle(CVehicle* vehicle) {
    delete flightInfo;
    flightInfo = new CFlightInfo;
    flightInfo->vehicle = vehicle;
    delayTimer = 60.0f;
    phase = 14;
}

void CAIPilot::setRoute(CVehicle* vehicle, CAirport*, CAirport*) { attachToVehicle(vehicle); }
void CAIPilot::dump() const {}
void CAIPilot::resolveRoute() {}
