// What the arrival goals ask of their aircraft and their radio beyond the shared aircraft
// state: the approach speed, the received instruction at the front of COM 1, and the
// straight-in final to a runway end.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "core/math/position.h"
#include "core/navdb/segment.h"

class CATCSite;
class CATCSubscription;
class CComm;
class CFlightInfo;
class CRadioTransmission;
class CRunwayEndData;
class CVehicle;

constexpr double kPilotFeetPerNm = 6076.0;
constexpr double kPilotFeetPerKnot = 1.689;
// The highest speed below 10,000 ft: 250 kt.
constexpr double kPilotSpeedLimit = 422.25;

// Great-circle distance in nautical miles.
double pilotNmBetween(const SPosition& a, const SPosition& b);
// The vehicle's classification word (0 without a description).
std::uint32_t pilotClassification(const CVehicle* vehicle);

// A comm record shared by reference, given back when it goes.
struct SCommRelease {
    void operator()(CComm* comm) const;
};
using PilotCommRef = std::unique_ptr<CComm, SCommRelease>;
// The site's first comm record of the type, as a record of its own: a radio tuned with it keeps
// a reference. Null when the site has none.
PilotCommRef pilotFindComm(const CATCSite* site, std::uint32_t type);

// The oldest transmission COM 1 has received, left on the queue; null without a subscription,
// without a radio or with nothing received.
CRadioTransmission* pilotInbound(CFlightInfo* info);
// Pushes the subscription's message under construction onto COM 1's outbound queue; nothing
// without both.
void pilotSendMessage(CFlightInfo* info);
// A pilot message of one phrase builder, queued on COM 1; nothing without a subscription.
void pilotSay(CFlightInfo* info, void (CATCSubscription::*say)());
// Whether a phrase tag is one of the names.
bool pilotTagIs(const char* tag, std::initializer_list<const char*> names);

// Feet from the threshold to the approach fix of a glide path (degrees; 0 counts as 3).
double approachFixDistance(double glidePathDegrees);
// From the approach fix, on the extended centreline 1000 ft above the threshold, to the
// threshold; type 7.
CSegment straightInFinal(const CRunwayEndData& end);
