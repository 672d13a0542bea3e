/*
 * Steps one AI aircraft through its flight as a state machine whose longer phases are handed to
 * subgoals. Before a subgoal starts, pushSubgoal stores the phase to resume, and update restores
 * it with popSubgoal once that subgoal has ended. The pilot and its subgoals share one flight info
 * holding the vehicle, the airports, the ATC sites and the COM radio, so a change of direction is
 * made there. A route comes either from stream keys that resolveRoute looks up, or straight from
 * setRoute. The vehicle part at the end forwards the vehicle's calls to the pilot.
 */
#include "ui/pilots/aipilot.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "core/base/stream.h"
#include "core/flight/airvehicle.h"
#include "core/math/position.h"
#include "core/math/simutil.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navdata.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/flightevents.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcmanager.h"
#include "ui/atc/atcsite.h"
#include "ui/pilots/arrivegoal.h"
#include "ui/pilots/cruisegoals.h"
#include "ui/pilots/departgoals.h"
#include "wincore/winmain.h"

namespace {

constexpr double kFeetPerNauticalMile = 6076.0;
// In feet this is 2 * 6076 = 12152, measured from the airport's position; nearAirport also accepts
// any point the airport contains, however far out.
constexpr double kNearAirportMiles = 2.0;
constexpr double kAnimatedLiftFeet = 2000.0;

// An airport key from a stream: letters, digits, '-' and '_', cut at anything else (a line
// break or a tag mark would not survive the text form) and at 15 characters.
void keepKeyCharacters(StringSB& key) {
    constexpr std::size_t kMaxKey = 15;
    // A null text counts as empty. The first bad character ends the key instead of being skipped,
    // so "AB CD" becomes "AB" and not "ABCD".
    const char* text = key.text() ? key.text() : "";
    std::string kept;
    for (const char* at = text; *at && kept.size() < kMaxKey; ++at) {
        // isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the unsigned char.
        const unsigned char c = static_cast<unsigned char>(*at);
        if (!std::isalnum(c) && c != '-' && c != '_') break;
        kept.push_back(static_cast<char>(c));
    }
    key = kept.c_str();
}

StringSB siteName(const CATCSite* site) { return site ? site->name() : StringSB(); }
// The pointer is good only as long as the string it came from. textOf(siteName(...)) works as a
// call argument because the temporary lives to the end of the full expression; keep the string in
// a variable to use the text later.
const char* textOf(const StringSB& s) { return s.text() ? s.text() : ""; }

double milesFrom(const CAirport* airport, const SPosition& at) {
    // No airport counts as immensely far away, so a distance test against it fails without a null
    // check.
    return airport ? greatCircleDistance(airport->position(), at) / kFeetPerNauticalMile : 1.0e30;
}

bool nearAirport(const CAirport* airport, const SPosition& at) {
    if (!airport) return false;
    return airport->contains(at) || milesFrom(airport, at) < kNearAirportMiles;
}

// The ceiling of an aircraft: the air vehicle's 'CEIL'; the vehicle's altitude limit for other
// vehicles and for an air vehicle that names none.
double ceilingOf(CVehicle& vehicle) {
    const auto* air = dynamic_cast<const CAirVehicle*>(&vehicle);
    return air && air->serviceCeiling() > 0.0 ? air->serviceCeiling() : CVehicle::kMaxAltitude;
}

}  // namespace

CAIPilot::~CAIPilot() {
    // The sites are reached through the flight info, so they have to go back before it is deleted.
    releaseSites();
    delete flightInfo;
    flightInfo = nullptr;
}

// Clearing both pointers makes a second call harmless. currentSite is left alone: resolveRoute
// sets it again, and the other callers delete the flight info straight afterwards.
void CAIPilot::releaseSites() {
    if (!flightInfo) return;
    if (atcManager) {
        if (flightInfo->departureSite) atcManager->releaseSite(flightInfo->departureSite);
        if (flightInfo->destinationSite) atcManager->releaseSite(flightInfo->destinationSite);
    }
    flightInfo->departureSite = flightInfo->destinationSite = nullptr;
}

// The keys are only stored here; resolveRoute turns them into airports later. Tags not handled
// here go to the base goal.
int CAIPilot::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("strt"):
            stream.readString(originKey);
            keepKeyCharacters(originKey);
            return kHandled;
        case makeTag("end_"):
            stream.readString(destinationKey);
            keepKeyCharacters(destinationKey);
            return kHandled;
        case makeTag("dlyT"): stream.readFloat(delayTimer); return kHandled;
        default: return CPilotGoal::handleTag(tagText, stream);
    }
}

void CAIPilot::writeBody(CStream& stream) {
    const CFlightInfo* info = flightInfo;
    char comment[128];
    std::snprintf(comment, sizeof comment, "---- leave %s ----", textOf(siteName(info ? info->departureSite : nullptr)));
    stream.writeTag("strt", comment);
    // The live airport is preferred to the stored key because swapping the airports leaves
    // originKey and destinationKey as they were. After a flight from A to B and the swap, this
    // writes B as the origin, so the file keeps the current direction. The stored key serves while
    // no airport is resolved.
    stream.writeString(info && info->departureAirport ? info->departureAirport->key : originKey);
    std::snprintf(comment, sizeof comment, "---- goto %s ----", textOf(siteName(info ? info->destinationSite : nullptr)));
    stream.writeTag("end_", comment);
    stream.writeString(info && info->destinationAirport ? info->destinationAirport->key : destinationKey);
    stream.writeTag("dlyT", "---- delayTimer ----");
    stream.writeFloat(delayTimer);
    CPilotGoal::writeBody(stream);
}

std::uint32_t CAIPilot::getTag() const { return makeTag("pilt"); }
const char* CAIPilot::getName() const { return "CAIPilot"; }

// Starts from an empty flight info, so airports, sites and radio set earlier are gone and must be
// supplied again. The delay timer and phase go back to their starting values too.
void CAIPilot::attachToVehicle(CVehicle* target) {
    releaseSites();
    delete flightInfo;
    flightInfo = new CFlightInfo;
    flightInfo->vehicle = target;
    delayTimer = kDelaySeconds;
    phase = kPhaseStart;
}

// Giving up does not delete anything here: update turns the abandoned mark into kFailed on its
// next run, and isKept then answers false.
bool CAIPilot::findComRadio() {
    if (!flightInfo) return false;
    flightInfo->comRadio = flightInfo->vehicle ? findRadioByKind(flightInfo->vehicle, radiokind::kCom, 1) : nullptr;
    if (flightInfo->comRadio) return true;
    // A vehicle without a radio flies on without its pilot rather than ending the program.
    abandon("Aircraft must have a Com Radio Operating");
    return false;
}

// Either airport may be null; it then gets no site and an empty key. The caller's references to
// the airports are not released here, unlike those resolveRoute obtains itself.
void CAIPilot::setRoute(CVehicle* target, CAirport* departure, CAirport* destination) {
    attachToVehicle(target);
    flightInfo->setAirports(departure, destination);
    if (atcManager) {
        if (departure) flightInfo->departureSite = atcManager->findOrAddSite(departure->key);
        if (destination) flightInfo->destinationSite = atcManager->findOrAddSite(destination->key);
    }
    originKey = departure ? departure->key : StringSB();
    destinationKey = destination ? destination->key : StringSB();
    findComRadio();
    clearSubgoals();
    status = kRunning;
    timer = 0.0f;
    delayTimer = kDelaySeconds;
    phase = kPhaseStart;
}

// Needs the flight info from attachToVehicle and does nothing without it. setAirports has to run
// before the two releases, or an airport could lose its last reference first. After them the local
// pointers are only tested for null, not followed.
void CAIPilot::resolveRoute() {
    if (!flightInfo) return;
    CAirport* departure = gDBCache ? gDBCache->findAirportByKey(originKey, 1) : nullptr;
    CAirport* destination = gDBCache ? gDBCache->findAirportByKey(destinationKey, 1) : nullptr;
    flightInfo->setAirports(departure, destination);
    // The look-ups came with references of their own; the flight info holds its own now.
    if (departure) departure->release();
    if (destination) destination->release();
    // Gives back the sites of an earlier call before new ones are requested, so repeated calls do
    // not pile up site references.
    releaseSites();
    if (atcManager) {
        flightInfo->departureSite = atcManager->findOrAddSite(originKey);
        flightInfo->destinationSite = atcManager->findOrAddSite(destinationKey);
    }
    flightInfo->currentSite = flightInfo->departureSite;
    // An airport the stream names that nobody knows leaves the pilot nowhere to go.
    if (!departure || !destination)
        abandon("an airport of its route is not known");
    findComRadio();
}

// Used when the flight to the destination ends without success. The airports, the current site and
// the flight plan must turn round together; the arrival that follows then leads to the former
// departure airport.
void CAIPilot::reverseFlight() {
    flightInfo->swapAirports();
    flightInfo->currentSite = flightInfo->departureSite;
    if (CVehicle* flown = vehicle())
        if (CFlightPlan* plan = vehicleFlightPlan(*flown)) plan->reverse();
}

// Overwrites both phase and subgoal, so the caller must first push what is to resume after the
// departure: decide pushes its own phase, delayBeforeDeparture pushes kPhaseDelay.
void CAIPilot::startDeparture() {
    auto* depart = new CPilotDepart;
    depart->init(flightInfo);
    subgoal = depart;
    flightInfo->currentSite = flightInfo->departureSite;
    phase = kPhaseDepart;
}

void CAIPilot::update() {
    if (!flightInfo) return;
    if (flightInfo->abandoned) {
        status = kFailed;
        return;
    }
    // A running subgoal has the frame to itself. When it ends, the restored phase waits until the
    // next update. Only a failed fly-to is treated differently from success; any other subgoal
    // simply gives way to the pushed phase.
    if (subgoal) {
        subgoal->update();
        if (subgoal->status == kRunning) return;
        // This must come before popSubgoal, which replaces the phase being tested.
        if (phase == kPhaseFlyTo && subgoal->status != kSucceeded) reverseFlight();
        delete subgoal;
        subgoal = nullptr;
        popSubgoal(phase, subgoal);
        return;
    }
    switch (phase) {
        case kPhaseStart: {
            // The phase stays kPhaseStart while the engines start; the radio check is what
            // popSubgoal brings back.
            pushSubgoal(kPhaseRadioCheck, nullptr);
            auto* start = new CPilotStartEngines;
            start->init(flightInfo);
            subgoal = start;
            return;
        }
        case kPhaseRadioCheck: {
            CVehicle* flown = vehicle();
            // An inactive radio stops the pilot only in the user's aircraft; any other goes on to
            // kPhaseDecide.
            if (flightInfo->comRadio && !flightInfo->comRadio->isActive() && flown &&
                flown->testGestalt(gestalt::user)) {
                postFlightEvent(translateText("Please turn on COM radio 1 first."), 2, flown, makeTag("finl"), 5);
                status = kFailed;
            }
            phase = kPhaseDecide;
            return;
        }
        case kPhaseDecide: decide(); return;
        case kPhaseArrive: {
            // The wait on the ground follows the arrival whether that succeeded or failed.
            pushSubgoal(kPhaseDelay, nullptr);
            auto* arrive = new CPilotArrive;
            arrive->init(flightInfo);
            flightInfo->currentSite = flightInfo->destinationSite;
            arrive->handedToGround = 0;
            arrive->vfr = 1;
            subgoal = arrive;
            return;
        }
        case kPhaseDelay: delayBeforeDeparture(); return;
        default: return;
    }
}

// Picks the next step from where the aircraft is. On the ground the departure airport is tested
// first, so an aircraft within reach of both airports departs rather than waits.
void CAIPilot::decide() {
    CVehicle* flown = vehicle();
    if (!flown) return;
    const SPosition at = flown->position();
    if (flown->isOnGround()) {
        if (nearAirport(flightInfo->departureAirport, at)) {
            if (phase == kPhaseDepart) return;
            pushSubgoal(phase, subgoal);
            subgoal = nullptr;
            startDeparture();
        } else if (nearAirport(flightInfo->destinationAirport, at)) {
            delayTimer = kDelaySeconds;
            phase = kPhaseDelay;
            flown->setGroundHold(1);
        } else if (flown->isPhysicsMode()) {
            postFlightEvent(translateText("Too far from any known runway"), 2, flown, makeTag("tooF"), 5);
        } else {
            // Away from both airports, an aircraft not in physics mode is raised 2000 feet so that
            // a later pass can find it airborne and start the fly-to. With a ceiling of 12000, one
            // standing at 11000 is lifted to 13000 and given up.
            SPosition lifted = at;
            lifted.altitude += kAnimatedLiftFeet;
            flown->setPosition(lifted);
            // Lifted above what it can fly, the aircraft is given up instead of the program.
            if (lifted.altitude > ceilingOf(*flown)) abandon("Logic Hole");
        }
        return;
    }
    if (phase == kPhaseFlyTo) return;
    phase = kPhaseArrive;
    // Pushed before the fly-to takes over, so the arrival comes next when that goal ends.
    pushSubgoal(kPhaseArrive, subgoal);
    subgoal = new CPilotFlyTo(flightInfo);
    phase = kPhaseFlyTo;
}

// Also the way from a finished departure to the cruise: kPhaseDelay is restored after the
// departure, and an airborne aircraft is passed on to kPhaseDecide at once.
void CAIPilot::delayBeforeDeparture() {
    CVehicle* flown = vehicle();
    if (!flown) return;
    if (!flown->isOnGround()) {
        phase = kPhaseDecide;
        return;
    }
    delayTimer -= frameSeconds();
    // The timer must fall below zero, so reaching exactly zero costs one more frame: with frames
    // of 0.5 seconds, 60 seconds end on the 121st.
    if (!(delayTimer < 0.0f)) return;
    delayTimer = kDelaySeconds;
    flightInfo->swapAirports();
    flightInfo->currentSite = flightInfo->departureSite;
    if (CFlightPlan* plan = vehicleFlightPlan(*flown)) {
        plan->reverse();
        // The index is read after the reversal, so the step forward counts along the new
        // direction.
        plan->setCurrentIndex(plan->getCurrentIndex() + 1);
    }
    pushSubgoal(kPhaseDelay, nullptr);
    startDeparture();
}

// Adds one line for this goal and lets the subgoal add its own at depth + 1. Phases without a case
// leave the buffer empty and get the general line from describeLine.
void CAIPilot::describe(StringList& list, int depth) const {
    const CATCSite* site = flightInfo ? flightInfo->currentSite : nullptr;
    const StringSB name = siteName(site);
    char line[200];
    line[0] = '\0';
    switch (phase) {
        case kPhaseDepart:
            if (site)
                std::snprintf(line, sizeof line, "(%d: %s,%s from %s) ", depth, getName(), "Depart", textOf(name));
            else
                std::snprintf(line, sizeof line, "(%d: %s,%s) ", depth, getName(), "Depart");
            break;
        case kPhaseFlyTo:
            if (site)
                std::snprintf(line, sizeof line, "(%d: %s,%s %s) ", depth, getName(), "Fly to", textOf(name));
            else
                std::snprintf(line, sizeof line, "(%d: %s,%s) ", depth, getName(), "Fly To");
            break;
        case kPhaseArrive:
            if (site)
                std::snprintf(line, sizeof line, "(%d: %s,%s at %s) ", depth, getName(), "Arrive", textOf(name));
            else
                std::snprintf(line, sizeof line, "(%d: %s,%s) ", depth, getName(), "Arrive");
            break;
        case kPhaseDelay:
            std::snprintf(line, sizeof line, "(%d: %s,%s %f) ", depth, getName(), "Delay before departure",
                          static_cast<double>(delayTimer));
            break;
        default:
            break;
    }
    if (line[0])
        list.append(new StringSB(line));
    else
        describeLine(list, depth, phaseWord(phase));
    if (subgoal) subgoal->describe(list, depth + 1);
}

void CAIPilot::dumpLines(StringList& lines) const {
    CVehicle* flown = vehicle();
    const StringSB id = flown ? flown->getAircraftId() : StringSB();
    char line[256];
    std::snprintf(line, sizeof line, "AI Pilot %s : %s to %s", textOf(id),
                  textOf(siteName(flightInfo ? flightInfo->departureSite : nullptr)),
                  textOf(siteName(flightInfo ? flightInfo->destinationSite : nullptr)));
    lines.append(new StringSB(line));
    if (CFlightPlan* plan = flown ? vehicleFlightPlan(*flown) : nullptr) {
        StringSB route;
        // The list counts from 1, so the last index equals count(). Three waypoints A, B and C
        // give "A -> B -> C".
        for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i) {
            const StringSB waypoint = plan->waypoints.at(i)->getName();
            if (i > 1) route.appendText(" -> ");
            route.appendText(textOf(waypoint));
        }
        lines.append(new StringSB(route));
    }
    describe(lines, 0);
}

void CAIPilot::dump(CDebugTextTarget& target) const {
    StringList lines;
    dumpLines(lines);
    // The text goes through "%s" so that a percent sign in a name is not taken as a format.
    for (std::uint32_t i = 1; i <= lines.count(); ++i) debugPrintf(target, "%s", textOf(*lines.at(i)));
}

void CAIPilot::dump() const {
    StringList lines;
    dumpLines(lines);
    for (std::uint32_t i = 1; i <= lines.count(); ++i) ::debugPrintf("%s", textOf(*lines.at(i)));
}

// ---- the vehicle's part ----

void CAIPilotPart::readFrom(CStream& stream, int callHooks) { pilot_.readFrom(stream, callHooks); }

int CAIPilotPart::writeTo(CStream& stream, const char* beginComment, const char* endComment) {
    return pilot_.writeTo(stream, beginComment, endComment);
}

// Must run before prepare, since resolveRoute returns at once without a flight info. It also sets
// the delay timer back to 60 seconds, so a value read from the stream before this call is lost.
void CAIPilotPart::setVehicle(CVehicle* vehicle) { pilot_.attachToVehicle(vehicle); }

void CAIPilotPart::prepare() { pilot_.resolveRoute(); }

// The step length passed in is not used; the ground delay takes its time from frameSeconds().
void CAIPilotPart::step(double) { pilot_.update(); }

bool CAIPilotPart::isKept() const { return pilot_.status == CPilotGoal::kRunning; }

void CAIPilotPart::debugDump(CDebugTextTarget& target) { pilot_.dump(target); }

// The new part has no vehicle yet, and its pilot does nothing until setVehicle is called; the
// vehicle passed here is not used.
CVehiclePart* makeAIPilotPart(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("pilt") ? new CAIPilotPart : nullptr;
}
