/*
 * Gives the arrival goals their radio traffic and the straight-in final. Outgoing phrases are
 * built in the subscription and then queued on COM 1; incoming ones are looked at on the queue and
 * stay there. The final is worked out backwards from the threshold to its fix.
 */
#include "ui/pilots/pilotflying.h"

#include <cmath>
#include <cstring>

#include "core/airport/runway.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/comm.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/pilotgoal.h"

double pilotNmBetween(const SPosition& a, const SPosition& b) { return greatCircleDistance(a, b) / kPilotFeetPerNm; }

std::uint32_t pilotClassification(const CVehicle* vehicle) {
    return vehicle && vehicle->vehicleInfo() ? vehicle->vehicleInfo()->classification() : 0;
}

void SCommRelease::operator()(CComm* comm) const {
    if (comm) comm->release();
}

PilotCommRef pilotFindComm(const CATCSite* site, std::uint32_t type) {
    if (!site) return nullptr;
    // Held from the start by the releasing pointer, so the record is also given back when the site
    // has no such comm.
    PilotCommRef comm(new CComm);
    if (!site->findComm(type, *comm)) return nullptr;
    return comm;
}

CRadioTransmission* pilotInbound(CFlightInfo* info) {
    if (!info || !info->subscription || !info->comRadio) return nullptr;
    CRadioTransmissionQueue& inbound = info->comRadio->incomingQueue();
    // Points to the entry in the queue itself, not to a copy.
    return inbound.isEmpty() ? nullptr : &inbound.front();
}

void pilotSendMessage(CFlightInfo* info) {
    if (!info || !info->subscription || !info->comRadio) return;
    info->comRadio->outgoingQueue().push(info->subscription->messageUnderConstruction);
}

void pilotSay(CFlightInfo* info, void (CATCSubscription::*say)()) {
    if (!info || !info->subscription) return;
    // The message must be begun before the phrase builder adds to it, and is queued last.
    info->subscription->beginPilotMessageHere();
    (info->subscription->*say)();
    pilotSendMessage(info);
}

bool pilotTagIs(const char* tag, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!std::strcmp(tag, name)) return true;
    return false;
}

double approachFixDistance(double glidePathDegrees) {
    const double angle = glidePathDegrees == 0.0 ? 3.0 : glidePathDegrees;
    // The slant length, not the distance over the ground: 1000 / sin(3 degrees) is about 19107 ft.
    return 1000.0 / std::sin(angle * RADIANS_PER_DEGREE);
}

CSegment straightInFinal(const CRunwayEndData& end) {
    SPosition fix;
    // The fix lies behind the threshold, so the course to it is the runway's reversed: 270 + 180 =
    // 450 wraps to 90 degrees.
    fix.setFromCourseDistance(end.pos, approachFixDistance(end.glidePathAngle), wrapTwoPi(end.trueHeading * RADIANS_PER_DEGREE + UNITS_PI));
    // Set after the position is computed, so that this height is the one that stands.
    fix.altitude = end.pos.altitude + 1000.0;
    CSegment final(fix, end.pos);
    final.type = 7;
    return final;
}
