// The AI trainer ZYL2 of "world\\traffic.sit" flying in the running program, undrawn, at fixed
// 1/60 s frames: from its apron stand at Zylvane Valley it starts its engine, is cleared by
// ground, taxis along the airport's taxi graph, is cleared by the tower, lifts off the active
// runway, climbs out, cruises to Kestrel Ridge and flies its traffic pattern, reporting each leg
// on the field's common frequency, lands, stops and taxis to parking, where it waits to fly
// back. The user's trainer, parked on the grass beside the threshold of runway 24 (on the
// runway it would hold ZYL2 short of it), with COM 1 on the tower's 119.45 and COM 2 (selected on the
// audio panel) on the ATIS's 127.35, hears the take-off
// call and the ATIS. Halfway along the taxi the flight is saved and loaded again, and ZYL2 goes
// on from where it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "core/airport/runway.h"
#include "core/airport/taxiway.h"
#include "core/base/deferred.h"
#include "core/input/controls.h"
#include "core/math/position.h"
#include "core/navdb/freq.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/airwaves.h"
#include "core/radio/commradio.h"
#include "core/radio/transmission.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "ui/atc/atcsite.h"
#include "ui/pilots/aipilot.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }
using program_window::atcLog;

constexpr int kSecond = 60;
constexpr int kMinute = 60 * kSecond;
// Kestrel Ridge's common traffic frequency, which its multicom service answers.
constexpr double kKestrelTraffic = 122.80;
constexpr double kKnotsPerFootSecond = 3600.0 / 6076.0;

CVehicle* findTrafficVehicle() {
    if (!situation) return nullptr;
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (auto* vehicle = dynamic_cast<CVehicle*>(object)) {
            const StringSB id = vehicle->getAircraftId();
            if (id.text() && std::strcmp(id.text(), "ZYL2") == 0) return vehicle;
        }
    return nullptr;
}

CAIPilot* pilotOf(CVehicle* vehicle) {
    auto* part = vehicle ? dynamic_cast<CAIPilotPart*>(vehicle->aiPilotPart()) : nullptr;
    return part ? &part->pilot() : nullptr;
}

// The pilot's running goals, outermost first, by class name, and its description.
std::string goalsOf(const CAIPilot& pilot) {
    std::string text;
    for (const CPilotGoal* goal = pilot.subgoal; goal; goal = goal->subgoal) {
        text += typeid(*goal).name();
        text += ' ';
    }
    StringList lines;
    pilot.describe(lines, 0);
    for (std::uint32_t i = 1; i <= lines.count(); ++i)
        if (lines.at(i)->text()) text += lines.at(i)->text();
    return text;
}

CCommRadio* userCom(int number) {
    return dynamic_cast<CCommRadio*>(findRadioByKind(userVehicle(), radiokind::kCom, number));
}

double knots(const CVehicle& vehicle) {
    const SVector& v = vehicle.velocityWorld();
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * kKnotsPerFootSecond;
}

// Feet from `at` to the line from a to b.
double offSegment(const SPosition& a, const SPosition& b, const SPosition& at) {
    const double ab = greatCircleDistance(a, b);
    const double pa = greatCircleDistance(a, at), pb = greatCircleDistance(b, at);
    if (!(ab > 1.0) || pa * pa >= pb * pb + ab * ab || pb * pb >= pa * pa + ab * ab) return std::min(pa, pb);
    // The triangle's height over ab, from its sides.
    const double s = (pa + pb + ab) / 2.0;
    return 2.0 * std::sqrt(std::max(0.0, s * (s - pa) * (s - pb) * (s - ab))) / ab;
}

// Feet from `at` to the nearest edge of the taxi graph.
double offTaxiway(const CTaxiwayGraph& graph, const SPosition& at) {
    double nearest = 1.0e30;
    for (std::uint32_t i = 1; i <= graph.edges.count(); ++i) {
        const CTaxiwayEdge* edge = graph.edges.at(i);
        nearest = std::min(nearest, offSegment(addVector(graph.origin, edge->nodeA->location),
                                               addVector(graph.origin, edge->nodeB->location), at));
    }
    return nearest;
}

// Feet from `at` to the active runway's centre line, from its threshold on.
double offActiveRunway(const CATCSite& site, const SPosition& at) {
    const CRunwayEndData* end = site.getActiveEnd();
    const CRunway* runway = site.getActiveRunway();
    if (!end || !runway) return 1.0e30;
    SPosition far;
    far.setFromCourseDistance(end->pos, runway->length, end->trueHeading * M_PI / 180.0);
    return offSegment(end->pos, far, at);
}

// What the run saw of ZYL2, frame by frame.
struct SSeen {
    std::set<std::string> goals;  // goal class names its description showed
    bool taxied = false, airborne = false;
    bool liftOffOnRunway = false, nan = false, saved = false, reloaded = false, movedAfterReload = false;
    double maxOffTaxiway = 0.0, maxAltitude = 0.0, taxiFeet = 0.0;
    int liftOffFrame = -1, reloadFrame = -1;
    SPosition lastGround, reloadedAt;
    bool takeoffCallHeard = false, atisHeard = false;
    // The pattern's reports heard on Kestrel Ridge's frequency: downwind, base, final.
    bool reported[3] = {};
    // On the ground at Kestrel Ridge, below 30 kt inside the airport, then taxiing to parking.
    int touchdownFrame = -1, stoppedFrame = -1, parkedFrame = -1;
    double feetToParking = 0.0;
    std::set<std::string> transmissions;
};
SSeen seen;

const char* const kGoalNames[] = {"CPilotStartEngines", "CPilotDepart", "CPilotTaxiToTakeoff", "CPilotTaxiViaSegments",
                                  "CPilotTakeoff", "CPilotFlyTo", "CPilotArrive", "CPilotVFRApproach",
                                  "CPilotVFRLand", "CPilotLandOnActive", "CPilotTaxiToParking"};

void noteGoals(const CAIPilot& pilot) {
    const std::string goals = goalsOf(pilot);
    for (const char* name : kGoalNames)
        if (goals.find(name) != std::string::npos) seen.goals.insert(name);
}

// The messages on the air this frame, each remembered once with its frequency.
void listen() {
    CCommRadio* com1 = userCom(1);
    // COM 2 is the KX 155's COM half.
    CRadio* com2 = findRadioByKind(userVehicle(), radiokind::kCom, 2);
    for (std::uint32_t i = 1; i <= transmissionsInProgress.count(); ++i) {
        const CRadioTransmission* message = transmissionsInProgress.at(i);
        char line[400];
        std::snprintf(line, sizeof line, "%.2f %s: %s", message->frequency.toMHz(),
                      message->pilotWasSender ? "pilot" : "atc", message->text.text() ? message->text.text() : "");
        seen.transmissions.insert(line);
        float volume = 0.0f;
        const std::string text = message->text.text() ? message->text.text() : "";
        if (message->pilotWasSender && com1 && com1->isListening(message->frequency, volume) &&
            std::fabs(message->frequency.toMHz() - 119.45) < 0.005 && text.find("akeoff") != std::string::npos)
            seen.takeoffCallHeard = true;
        if (!message->pilotWasSender && com2 && com2->isListening(message->frequency, volume) &&
            std::fabs(message->frequency.toMHz() - 127.35) < 0.005)
            seen.atisHeard = true;
        if (message->pilotWasSender && std::fabs(message->frequency.toMHz() - kKestrelTraffic) < 0.005) {
            const char* const legs[] = {"entering downwind", "entering base", "entering final"};
            for (int leg = 0; leg < 3; ++leg)
                if (text.find(legs[leg]) != std::string::npos) seen.reported[leg] = true;
        }
    }
}

// Frames as the shell runs them, undrawn.
void frames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) {
        pumpMessages();
        run.runUndrawnFrame();
        if (deferredTaskManager) deferredTaskManager->runTasks();
        if (controlEventManager) controlEventManager->endFrame();
    }
}

// Saves the flight and loads it again, as the menu's save and load do.
void saveAndReload() {
    situation->saveSituation("trafficmid");
    seen.saved = std::ifstream("world/trafficmid.sit").good();
    situation->resetWorld(true);
    situation->loadSituationFile("trafficmid", nullptr);
    seen.reloaded = findTrafficVehicle() != nullptr && pilotOf(findTrafficVehicle()) != nullptr;
    if (CVehicle* again = findTrafficVehicle()) seen.reloadedAt = again->position();
    seen.reloadFrame = run.frame;
}

void flyTraffic() {
    // The user's radios get power: they hear what goes out on their frequencies.
    check(program_window::subsystemInt("mstr", "st8t", 1, true) == 1, "the user's master switch goes on");
    check(program_window::subsystemInt("adio", "com2", 1, true) == 1, "the audio panel's COM 2 goes on");
    CVehicle* traffic = findTrafficVehicle();
    check(traffic != nullptr, "the situation holds ZYL2");
    if (!traffic) return;
    check(pilotOf(traffic) != nullptr, "ZYL2 has its AI pilot");
    // Its engine start, over within the flight's first frames.
    if (CAIPilot* pilot = pilotOf(traffic)) noteGoals(*pilot);
    const CATCSite* valley = pilotOf(traffic) && pilotOf(traffic)->flightInfo ? pilotOf(traffic)->flightInfo->departureSite : nullptr;
    check(valley != nullptr && valley->taxiGraph.edges.count() > 0, "the pilot's departure site has Zylvane Valley's taxi graph");
    const SPosition start = traffic->position();
    const auto began = std::chrono::steady_clock::now();
    // From the apron to a stop at Kestrel Ridge, 42 nm away, within 45 minutes; then the taxi
    // to parking.
    const int limit = 55 * kMinute;
    CAirport* kestrel = pilotOf(traffic) && pilotOf(traffic)->flightInfo ? pilotOf(traffic)->flightInfo->destinationAirport : nullptr;
    check(kestrel != nullptr && kestrel->key == "XZKR", "ZYL2 flies to Kestrel Ridge");
    const int firstFrame = run.frame;
    for (int i = 0; i < limit && !quitRequested; ++i) {
        frames(1);
        listen();
        traffic = findTrafficVehicle();
        if (!traffic) {
            check(false, "ZYL2 stays in the world");
            break;
        }
        CAIPilot* pilot = pilotOf(traffic);
        if (i % 30 == 0 && pilot) noteGoals(*pilot);
        if (pilot && pilot->flightInfo && pilot->flightInfo->destinationAirport)
            kestrel = pilot->flightInfo->destinationAirport;
        const SPosition at = traffic->position();
        if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude) || !std::isfinite(at.altitude)) {
            seen.nan = true;
            break;
        }
        const double speed = knots(*traffic);
        const bool onGround = traffic->isOnGround();
        if (!seen.airborne && onGround) {
            // The goals' text is asked for only on the ground before the lift-off: airborne,
            // its building was a share of every frame of the flight.
            const bool taxiing = pilot && goalsOf(*pilot).find("CPilotTaxiToTakeoff") != std::string::npos;
            if (taxiing && speed > 3.0 && valley) {
                seen.taxied = true;
                // Along the taxiways, then on the runway; the turn from the holding point onto
                // the threshold (its last 300 ft) leaves both.
                const CRunwayEndData* end = valley->getActiveEnd();
                const bool liningUp = end && greatCircleDistance(at, end->pos) < 300.0;
                const double off = liningUp ? 0.0 : std::min(offTaxiway(valley->taxiGraph, at), offActiveRunway(*valley, at));
                seen.maxOffTaxiway = std::max(seen.maxOffTaxiway, off);
                seen.taxiFeet += speed / kKnotsPerFootSecond / kSecond;
            }
            seen.lastGround = at;
            // Halfway along the taxi: the flight saved and loaded again.
            if (!seen.saved && seen.taxiFeet > 800.0) {
                saveAndReload();
                // The world was made anew: so was the site.
                CAIPilot* again = pilotOf(findTrafficVehicle());
                valley = again && again->flightInfo ? again->flightInfo->departureSite : nullptr;
                continue;
            }
        }
        if (seen.reloadFrame >= 0 && !seen.movedAfterReload && greatCircleDistance(at, seen.reloadedAt) > 100.0)
            seen.movedAfterReload = true;
        if (!seen.airborne && !onGround && at.altitude > start.altitude + 50.0) {
            seen.airborne = true;
            seen.liftOffFrame = run.frame;
            // The last wheel on the ground lay on the active runway, near its centre line.
            if (valley) seen.liftOffOnRunway = offActiveRunway(*valley, seen.lastGround) < 50.0;
        }
        seen.maxAltitude = std::max(seen.maxAltitude, at.altitude);
        if (seen.airborne && kestrel && onGround && kestrel->contains(at)) {
            if (seen.touchdownFrame < 0) seen.touchdownFrame = run.frame;
            if (seen.stoppedFrame < 0 && speed < 30.0) seen.stoppedFrame = run.frame;
        }
        if (seen.stoppedFrame >= 0 && pilot) {
            const std::string goals = goalsOf(*pilot);
            if (goals.find("CPilotTaxiToParking") != std::string::npos)
                seen.feetToParking += speed / kKnotsPerFootSecond / kSecond;
            // Parked: the arrival is over and the pilot waits on the ground for its flight back.
            if (seen.feetToParking > 0.0 && goals.find("CPilotArrive") == std::string::npos && onGround) {
                seen.parkedFrame = run.frame;
                break;
            }
        }
        if (i % (5 * kMinute) == 0 && pilot)
            std::fprintf(stderr, "minute %d: %.0f ft, %.0f kt, %s\n", i / kMinute, at.altitude, speed,
                         goalsOf(*pilot).c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const int flown = run.frame - firstFrame;
    std::fprintf(stderr, "taxi: %.0f ft, at most %.0f ft off the taxiways\n", seen.taxiFeet, seen.maxOffTaxiway);
    std::fprintf(stderr, "traffic: %d frames (%.1f simulated minutes) in %.1f s, %.3f ms a frame\n", flown,
                 flown / static_cast<double>(kMinute), seconds, 1000.0 * seconds / std::max(flown, 1));
    for (const std::string& line : seen.transmissions) std::fprintf(stderr, "  heard %s\n", line.c_str());
    for (const std::string& goal : seen.goals) std::fprintf(stderr, "  goal %s\n", goal.c_str());
    check(!seen.nan, "ZYL2's position stays a number");
    for (const char* goal : {"CPilotStartEngines", "CPilotDepart", "CPilotTaxiToTakeoff", "CPilotTakeoff", "CPilotFlyTo",
                             "CPilotArrive", "CPilotVFRLand", "CPilotLandOnActive", "CPilotTaxiToParking"})
        check(seen.goals.count(goal) == 1, goal);
    check(seen.taxied, "ZYL2 taxis");
    check(seen.maxOffTaxiway < 60.0, "ZYL2 taxis along Zylvane Valley's taxi graph");
    check(seen.saved && seen.reloaded, "the flight saved mid-taxi loads again with ZYL2's pilot");
    check(seen.movedAfterReload, "ZYL2 goes on after the reload");
    check(seen.airborne, "ZYL2 lifts off");
    check(seen.maxAltitude > start.altitude + 5000.0, "ZYL2 climbs out to its cruise");
    check(seen.liftOffOnRunway, "ZYL2 lifts off the active runway");
    check(seen.takeoffCallHeard, "the user's COM 1 hears ZYL2's take-off call");
    check(seen.atisHeard, "the user's COM 2 hears the ATIS");
    check(seen.reported[0], "ZYL2 reports entering Kestrel Ridge's downwind");
    check(seen.reported[1], "ZYL2 reports entering base");
    check(seen.reported[2], "ZYL2 reports entering final");
    std::fprintf(stderr, "touchdown at minute %.1f, below 30 kt at %.1f, %.0f ft taxied to parking, parked at %.1f\n",
                 (seen.touchdownFrame - firstFrame) / double(kMinute), (seen.stoppedFrame - firstFrame) / double(kMinute),
                 seen.feetToParking, (seen.parkedFrame - firstFrame) / double(kMinute));
    check(seen.touchdownFrame >= 0, "ZYL2 lands at Kestrel Ridge");
    check(seen.stoppedFrame >= 0 && seen.stoppedFrame - firstFrame <= 45 * kMinute,
          "ZYL2 stops below 30 kt inside Kestrel Ridge within 45 minutes of the start");
    check(seen.feetToParking > 100.0, "ZYL2 taxis on to parking");
    check(seen.parkedFrame >= 0, "ZYL2 parks and waits for its flight back");
    const std::string log = atcLog();
    check(log.find("ZYL2") != std::string::npos || log.find("Zylhawk") != std::string::npos, "\"atclog.txt\" holds ZYL2's talk");
}

void onShell(const char* what) {
    if (!run.atFlightStep(what, 3)) return;
    flyTraffic();
    quitRequested = 1;
}

int flyTrafficSituation() {
    if (const int failed = program_window::runTrafficSituation(onShell, true)) return failed;
    check(run.flightFrame >= 0, "the flight started");
    return run.failures;
}

}  // namespace

TEST(AITrafficWindow, ZYL2FliesFromZylvaneValleyIntoKestrelRidgesPatternTalkingToATC) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTrafficSituation()), ::testing::ExitedWithCode(0), "");
}
