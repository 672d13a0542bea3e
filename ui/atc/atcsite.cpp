/*
 * Runs one ATC facility: picks the runway in use, lets one vehicle at a time hold it, and keeps a
 * subscription for each radio tuned in. setup loads the airport record and taxi graph, then
 * chooses the runway from the user's flight plan or the wind and derives the axes from it.
 * subscribe gives a radio a goal tree, which update drives each frame. Saving writes the airport
 * key, the runway holder's name, the wind and some of the subscriptions; completeLoad turns these
 * back into pointers, and needs the airport to be set by then.
 */
#include "ui/atc/atcsite.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/airport/runway.h"
#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/navdb/comm.h"
#include "core/navdb/flightplan.h"
#include "core/radio/airwaves.h"
#include "core/radio/radio.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "support/filelookup.h"
#include "support/translate.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsubscription.h"

namespace {

// Packs four characters into one number, the first in the highest byte, so that tags can serve as
// case labels in handleTag. The text must have at least four characters, since all four are read
// unchecked.
constexpr std::uint32_t tagOf(const char* t) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

// The runways the user's flight plan names at its airport waypoints, in plan order.
std::vector<SPlanRunway> planRunwaysOfUser() {
    std::vector<SPlanRunway> out;
    CVehicle* vehicle = userVehicle();
    CFlightPlan* plan = vehicle ? vehicleFlightPlan(*vehicle) : nullptr;
    if (!plan) return out;
    // The list counts from 1. Waypoints that are not airports are skipped, and one airport can add
    // two entries, its arrival runway ahead of its departure runway; chooseActiveRunway takes the
    // first entry that matches, so this order decides.
    for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i) {
        auto* wp = dynamic_cast<CFPAirportWaypoint*>(plan->waypoints.at(i));
        if (!wp) continue;
        if (!wp->arrivalRunwayKey.isEmpty())
            out.push_back({wp->databaseKey, wp->arrivalRunwayKey, wp->arrivalRunwayEnd});
        if (!wp->departureRunwayKey.isEmpty())
            out.push_back({wp->databaseKey, wp->departureRunwayKey, wp->departureRunwayEnd});
    }
    return out;
}

StringSB callSignOf(const CATCSubscription* subscription) {
    return subscription->subscriber ? subscription->subscriber->getAircraftId() : StringSB();
}

CATCGoal* newTopGoal(CATCSubscription* subscription) {
    auto* goal = new CGoalATCTop;
    goal->subscription = subscription;
    return goal;
}

bool sameText(const StringSB& a, const StringSB& b) { return std::strcmp(a.text(), b.text()) == 0; }

}  // namespace

CATCSite::CATCSite() {
    CWeatherStatus status;
    if (weather) weather->getStatusAt(status, SPosition());
    windHeadingAtChoice = static_cast<float>(status.windHeading);
}

CATCSite::~CATCSite() {
    // The log line needs name(), which reads the airport, so it comes before releaseAirport.
    appendATCLog("site %s destructed\n", name().text());
    while (!subscriptions.empty()) {
        CATCSubscription* subscription = subscriptions.back();
        subscriptions.pop_back();
        deleteSubscription(subscription);
    }
    releaseAirport();
}

// The radio and the runway claim are cleared before the delete so that neither refers to a
// subscription that is gone. The entry in the subscriptions list is not touched here: callers
// remove it first.
void CATCSite::deleteSubscription(CATCSubscription* subscription) {
    if (subscription->subscribedRadio) subscription->subscribedRadio->forgetSubscription(subscription);
    if (runwayUser && subscription->subscriber == runwayUser) runwayUser = nullptr;
    delete subscription;
}

CATCSubscription* CATCSite::subscribe(CRadio& radio, CComm* comm, const CFreq& frequency) {
    CATCSubscription* subscription = nullptr;
    for (CATCSubscription* s : subscriptions)
        if (s->subscribedRadio == &radio) subscription = s;
    const std::uint32_t type = comm ? comm->flags : 0;
    if (subscription) {
        const std::uint32_t oldType = subscription->commRecord ? subscription->commRecord->flags : 0;
        // A change of frequency or service, or a missing goal, restarts the conversation with a
        // new goal tree and empty queues. Retuning with everything unchanged leaves the goals and
        // pending messages as they are.
        if (subscription->tunedFrequency != frequency || !subscription->topGoal || oldType != type) {
            delete subscription->topGoal;
            subscription->topGoal = newTopGoal(subscription);
            // The new record is retained before the old one is released. If both are the same
            // record, the opposite order could drop its last reference and leave a dead pointer.
            CComm* held = comm ? comm->retain() : nullptr;
            if (subscription->commRecord) subscription->commRecord->release();
            subscription->commRecord = held;
            subscription->pilotQueue.clear();
            subscription->controllerQueue.clear();
            subscription->tunedFrequency = frequency;
        }
    } else {
        subscription = new CATCSubscription;
        subscriptions.push_back(subscription);
        subscription->tunedFrequency = frequency;
        subscription->site = this;
        subscription->commRecord = comm ? comm->retain() : nullptr;
        subscription->topGoal = newTopGoal(subscription);
    }
    subscription->subscribedRadio = &radio;
    subscription->subscriber = radio.ownerVehicle();
    // The site's side listens on the frequency: the pilot's messages land in the pilot queue.
    subscription->atcListenerId = listenerList.tuneSubscriber(name().text(), subscription, frequency,
                                                              subscription->sitePosition(), &subscription->pilotQueue);
    appendATCLog("%s subscribed and became id %d\n", callSignOf(subscription).text(), subscription->subscriberNumber);
    return subscription;
}

void CATCSite::unsubscribe(CATCSubscription* subscription) {
    if (!subscription) return;
    appendATCLog("%s unsubscribed\n", callSignOf(subscription).text());
    // The listeners are untuned before the subscription is deleted, because the site's listener
    // was given the address of its pilot queue. The ids go back to -1, which marks no listener.
    if (subscription->pilotListenerId >= 0) listenerList.untune(subscription->pilotListenerId);
    subscription->pilotListenerId = -1;
    if (subscription->atcListenerId >= 0) listenerList.untune(subscription->atcListenerId);
    subscription->atcListenerId = -1;
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it)
        if (*it == subscription) {
            subscriptions.erase(it);
            deleteSubscription(subscription);
            return;
        }
}

// The runway and its end belong to the airport record, so they are cleared together with it and
// must not be used after the release.
void CATCSite::releaseAirport() {
    if (airport) airport->release();
    airport = nullptr;
    activeRunway = nullptr;
    activeEnd = nullptr;
}

void CATCSite::setup(const StringSB& key) {
    airportKey = key;
    manager = nullptr;
    releaseAirport();
    runwayUser = nullptr;
    // An empty key leaves the site without an airport, which makes it a centre: name() then
    // returns the translated "Center" and no runway is chosen.
    if (key.isEmpty()) return;
    auto* found = new CAirport(key.text(), true, nullptr);
    // A record whose key is still empty after construction was not found. It is released and the
    // site stays without an airport.
    if (found->key.isEmpty()) {
        found->release();
        return;
    }
    airport = found;
    loadTaxiGraph();
    CWeatherStatus status;
    if (weather) weather->getStatusAt(status, airport->position());
    // The fraction is cut off before the runway is chosen, so 274.8 is used and stored as 274.
    // writeBody saves this number and completeLoad chooses with it again.
    windHeadingAtChoice = static_cast<float>(static_cast<std::int32_t>(status.windHeading));
    const SRunwayChoice choice = chooseActiveRunway(*airport, windHeadingAtChoice, planRunwaysOfUser());
    activeRunway = choice.runway;
    activeEnd = choice.end;
    setAxes();
    runwayUser = nullptr;
}

// Both axes stay zero without an active runway. runwayAxis points against the vector the runway
// gives for the active end; crossAxis is horizontal and perpendicular to it, so an axis of (0, 0,
// 1) gives (-1, 0, 0).
void CATCSite::setAxes() {
    for (double& v : runwayAxis) v = 0.0;
    for (double& v : crossAxis) v = 0.0;
    if (!activeRunway || !activeEnd) return;
    SVector along;
    activeRunway->alongUnitVector(along, *activeEnd);
    runwayAxis[0] = -along.x;
    runwayAxis[1] = -along.y;
    runwayAxis[2] = -along.z;
    // runwayAxis x (0, 1, 0)
    const double cx = -runwayAxis[2], cz = runwayAxis[0];
    // Dropping the vertical part shortens the vector for a sloping runway, so it is scaled back to
    // length 1. A zero length leaves crossAxis at zero instead of dividing by it.
    const double n = std::sqrt(cx * cx + cz * cz);
    if (n > 0.0) {
        crossAxis[0] = cx / n;
        crossAxis[2] = cz / n;
    }
}

StringSB CATCSite::name() const {
    if (!airport) return StringSB(translateText("Center"));
    return airport->facilityId.isEmpty() ? airport->icaoId : airport->facilityId;
}

bool CATCSite::taxiGraphFileName(const StringSB& identifier, char* out, std::size_t size) {
    StringSB stem(identifier);
    // Upper case comes first so that "prn" is recognised as a device too. The whole stem is
    // compared, so "CONX" passes unchanged.
    stem.toUpper();
    for (const char* device : {"CON", "COM", "LPT", "PRN"})
        if (std::strcmp(stem.text(), device) == 0) {
            stem.appendText("_");
            break;
        }
    const int n = std::snprintf(out, size, "%s.bgr", stem.text());
    // snprintf returns the length the full name needs, so a result of size or more means it was
    // cut short. Such a name is refused, as it could match a different file.
    if (n < 0 || static_cast<std::size_t>(n) >= size) return false;
    return isProgramDataName(out);
}

void CATCSite::loadTaxiGraph() {
    if (!airport) return;
    // The facility identifier is tried before the ICAO one, and the first that has a non-empty
    // file wins. The origin's altitude is set after the loop, so it is the airport's elevation
    // whether or not a graph was loaded.
    for (const StringSB* identifier : {&airport->facilityId, &airport->icaoId}) {
        char file[64];
        if (identifier->isEmpty() || !taxiGraphFileName(*identifier, file, sizeof file)) continue;
        if (getFileSize("data", file) <= 0) continue;
        taxiGraph.load(file);
        break;
    }
    taxiGraph.origin.altitude = airport->elevation;
}

int CATCSite::endScore(const CRunwayEndData& end) {
    // The end's lighting codes; each light system counts once.
    return end.numLightSystems;
}

SRunwayChoice CATCSite::chooseActiveRunway(CAirport& airport, float windHeading,
                                           const std::vector<SPlanRunway>& plan) {
    SRunwayChoice best;
    for (const SPlanRunway& p : plan) {
        if (!sameText(p.airportKey, airport.key)) continue;
        for (std::uint32_t i = 1; i <= airport.runways.count(); ++i) {
            CRunway* r = airport.runways.at(i);
            if (!sameText(r->runwayKey, p.runway)) continue;
            best.runway = r;
            // A plan end that does not match the base end selects the reciprocal one. An entry
            // naming a runway this airport lacks falls through to the next entry, and the wind
            // decides only when none matches.
            best.end = sameText(r->base.id, p.runwayEnd) ? &r->base : &r->recip;
            return best;
        }
    }
    double bestAngle = 999.0;
    for (std::uint32_t i = 1; i <= airport.runways.count(); ++i) {
        CRunway* r = airport.runways.at(i);
        if (r->statusFlags & 1u) continue;
        // Both ends are scored: the better aligned one is this runway's candidate.
        const double a = std::fabs(wrap180(r->base.trueHeading - windHeading));
        const double b = std::fabs(wrap180(r->recip.trueHeading - windHeading));
        CRunwayEndData* end = b < a ? &r->recip : &r->base;
        const double angle = b < a ? b : a;
        // A candidate must be strictly better aligned than the current best. A gain of 30 degrees
        // or more then wins outright; a smaller one needs more lights, or equal lights and at
        // least the same length. With wind 270, heading 280 gains 10 on heading 250, so it wins
        // with equal lights only if its runway is no shorter.
        if (angle >= bestAngle) continue;
        const double better = bestAngle - angle;
        if (!best.runway || better >= 30.0) {
            best = {r, end};
            bestAngle = angle;
            continue;
        }
        const int score = endScore(*end), bestScore = endScore(*best.end);
        if (score > bestScore || (score == bestScore && r->length >= best.runway->length)) {
            best = {r, end};
            bestAngle = angle;
        }
    }
    // When bit 0 of the status flags rules out every runway, the first one's base end is used, so
    // an airport with runways always gets an active end.
    if (!best.runway && airport.runways.count() > 0) {
        best.runway = airport.runways.at(1);
        best.end = &best.runway->base;
    }
    return best;
}

void CATCSite::update(float) {
    CVehicle* user = userVehicle();
    // Copied: a goal may end its own subscription. The copy keeps its room, so a frame
    // allocates nothing.
    updating_.assign(subscriptions.begin(), subscriptions.end());
    for (CATCSubscription* subscription : updating_) {
        if (!subscription->topGoal) continue;
        CVehicle* subscriber = subscription->subscriber;
        // A vehicle marked the user's that is no longer the user vehicle has nobody flying it.
        if (subscriber && subscriber->testGestalt(gestalt::user) && subscriber != user) continue;
        subscription->topGoal->update();
    }
}

bool CATCSite::findComm(std::uint32_t mask, CComm& out) const {
    return airport && airport->getCommByType(mask, out);
}

bool CATCSite::claimRunway(CVehicle* vehicle) {
    // A held runway is granted again to its holder and refused to everyone else, without looking
    // at the traffic.
    if (runwayUser) return runwayUser == vehicle;
    if (situation && situation->airplanes && activeRunway && vehicle) {
        CWorldObjectList& planes = *situation->airplanes;
        for (std::uint32_t i = 1; i <= planes.count(); ++i) {
            CWorldObject* other = planes.at(i);
            if (other == vehicle) continue;
            const SPosition& p = other->position();
            const SPosition& v = vehicle->position();
            // An object at exactly the vehicle's own position does not block it. Any other one
            // blocks the claim when it is on the active runway less than 50 ft up. For an object
            // that is not simulated, the altitude itself stands in for the height above ground.
            if (p.latitude == v.latitude && p.longitude.value == v.longitude.value && p.altitude == v.altitude)
                continue;
            auto* sim = dynamic_cast<CSimulatedObject*>(other);
            const double agl = sim ? p.altitude - sim->groundHeight() : p.altitude;
            if (agl < 50.0 && activeRunway->contains(p)) return false;
        }
    }
    runwayUser = vehicle;
    return true;
}

// Only the holder's call has an effect, so a vehicle cannot release a runway that another one
// holds.
void CATCSite::freeRunway(CVehicle* vehicle) {
    if (runwayUser == vehicle) runwayUser = nullptr;
}

// The runway user is read as a name only; completeLoad looks the vehicle up later. A subscription
// gets its site before it is read, and tags not listed go to the base class.
int CATCSite::handleTag(const char* tagText, CStream& stream) {
    switch (tagOf(tagText)) {
        case tagOf("rprt"): stream.readString(airportKey); return kHandled;
        // The runway user is written under 'actu'; older files hold it under 'atcu'.
        case tagOf("actu"):
        case tagOf("atcu"): stream.readString(runwayUserName); return kHandled;
        case tagOf("wind"): stream.readFloat(windHeadingAtChoice); return kHandled;
        case tagOf("sbsr"): {
            auto* subscription = new CATCSubscription;
            subscription->site = this;
            subscription->readFrom(stream, 1);
            subscriptions.push_back(subscription);
            return kHandled;
        }
        default: return CStreamableObject::handleTag(tagText, stream);
    }
}

void CATCSite::writeBody(CStream& stream) {
    // A site without an airport writes nothing, its subscriptions included. Each tag written below
    // must have a matching case in handleTag.
    if (!airport) return;
    stream.writeTag("rprt", "---- airportKey ----");
    stream.writeString(airportKey);
    if (runwayUser) {
        stream.writeTag("actu", "---- active runway user ----");
        stream.writeString(runwayUser->getName());
    }
    stream.writeTag("wind", "---- wind heading when active was chosen ----");
    stream.writeFloat(windHeadingAtChoice);
    for (CATCSubscription* subscription : subscriptions) {
        // Only subscriptions whose subscriber carries the current gestalt are saved; those without
        // a subscriber are left out.
        if (!subscription->subscriber || subscription->subscriber->testGestalt(gestalt::current) == 0) continue;
        stream.writeTag("sbsr", "---- ATC subscription ----");
        subscription->writeTo(stream, nullptr, nullptr);
    }
}

void CATCSite::completeLoad() {
    if (airport) {
        // The saved wind is used, not the present weather, so a wind shift since the save does not
        // move the active runway.
        const SRunwayChoice choice = chooseActiveRunway(*airport, windHeadingAtChoice, planRunwaysOfUser());
        activeRunway = choice.runway;
        activeEnd = choice.end;
        setAxes();
        // "NO-ID" counts as no holder. If the name is not found or belongs to something other than
        // a vehicle, the runway is left unheld.
        if (!runwayUserName.isEmpty() && std::strcmp(runwayUserName.text(), "NO-ID") != 0 && situation)
            runwayUser = dynamic_cast<CVehicle*>(situation->findObjectByName(runwayUserName.text()));
    }
    for (CATCSubscription* subscription : subscriptions) subscription->completeLoad();
}
