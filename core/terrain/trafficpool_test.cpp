/*
 * Checks how CSceneryManager takes, starts, returns and reuses traffic vehicles, against worlds
 * that record what they are asked to do. The manager reaches airports, vehicles and their
 * descriptions through the globally installed CTrafficWorld, so a test world must be installed
 * before the manager is used and stay in place until the manager has given up its vehicles. A
 * vehicle is made from a description, given a flight, activated, returned to the idle pool and
 * taken again, and the tests read the flags and counters this leaves behind. The vehicle budget is
 * a global as well, so tests that depend on it set it before they populate a cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/testing/scenery_world.h"
#include "core/terrain/tiling.h"
#include "platform/random.h"

namespace {

// Serves as both vehicle and airport, so one cast works for whatever object the manager hands to
// the world. The fields hold the result of the latest world calls, which the tests then compare.
class TrafficThing : public CStreamableObject {
public:
    std::string name;
    std::uint32_t classification = 0, usage = 0;
    bool airplane = true;
    SPosition position;
    // inSituation and parked are independent: parkVehicle only clears inSituation when a vehicle
    // leaves the situation, while parkAt sets parked for one placed on the ground.
    bool inSituation = false, readied = false, parked = false, airborne = false, spawned = false;
    double heading = 0.0;
    CStreamableObject* from = nullptr;
    CStreamableObject* to = nullptr;
};

// The words are bit sets: classification 17 is 16 and 1 together. The index of a description in
// infos ends up in the name of the vehicle made from it.
struct SInfo {
    std::uint32_t classification, usage;
    bool airplane;
};

// The vehicles, their descriptions and the airports as the traffic sees them.
class PoolWorld : public CTrafficWorld {
public:
    // Frees the airports only. Vehicles from vehicleFromInfo are owned by whoever asked for them.
    ~PoolWorld() override {
        for (TrafficThing* a : airportThings) delete a;
    }
    // Ignores the cell and replaces the whole list, so the coordinates a test passes to
    // populateTraffic do not affect which airports it gets.
    void cellAirports(int, int, std::vector<SPopulationAirport>& out) override { out = airports; }
    void addBirdFlock(const SPosition&) override { ++flocks; }
    bool isTrafficAirplane(CStreamableObject& v) override { return thing(v).airplane; }
    void vehicleWords(CStreamableObject& v, std::uint32_t& c, std::uint32_t& u) override {
        c = thing(v).classification;
        u = thing(v).usage;
    }
    void vehicleName(CStreamableObject& v, StringSB& out) override { out = thing(v).name.c_str(); }
    int vehicleInfoCount() override { return static_cast<int>(infos.size()); }
    void vehicleInfoWords(int i, std::uint32_t& c, std::uint32_t& u) override {
        c = infos[i].classification;
        u = infos[i].usage;
    }
    // Makes a new vehicle on each call, even for the same index, and made counts them. The name
    // depends on the index alone, so description 0 gives "made 0" each time.
    CStreamableObject* vehicleFromInfo(int i) override {
        auto* v = new TrafficThing;
        v->classification = infos[i].classification;
        v->usage = infos[i].usage;
        v->airplane = infos[i].airplane;
        v->name = "made " + std::to_string(i);
        ++made;
        return v;
    }
    void readyTrafficVehicle(CStreamableObject& v) override { thing(v).readied = true; }
    // Counts the deletion so that a test can balance it against made. Deleting through the base
    // reference relies on CStreamableObject having a virtual destructor.
    void deleteVehicle(CStreamableObject& v) override {
        ++deleted;
        delete &v;
    }
    void addToSituation(CStreamableObject& v) override { thing(v).inSituation = true; }
    void parkVehicle(CStreamableObject& v) override { thing(v).inSituation = false; }
    void objectPosition(CStreamableObject& o, SPosition& out) override { out = thing(o).position; }
    // Puts the place 500 feet from the airport on course 0. With no origin, or with parkingKnown
    // off, it returns false and leaves out untouched.
    bool parkingPosition(CStreamableObject* from, SPosition& out) override {
        if (!from || !parkingKnown) return false;
        out.setFromCourseDistance(thing(*from).position, 500.0, 0.0);
        return true;
    }
    void parkAt(CStreamableObject& v, const SPosition& p) override {
        thing(v).parked = true;
        thing(v).airborne = false;
        thing(v).position = p;
    }
    // The same figures for every vehicle; the air start test derives its expected altitudes from
    // this ceiling and cruise speed, so a change here must be carried over there.
    bool airplanePerformance(CStreamableObject&, double& ceiling, double& cruise) override {
        ceiling = 20000.0;
        cruise = 120.0;
        return true;
    }
    // Clears parked as parkAt clears airborne, so a reused vehicle shows only its latest kind of
    // start.
    void startInAir(CStreamableObject& v, const SPosition& p, double heading) override {
        thing(v).airborne = true;
        thing(v).parked = false;
        thing(v).position = p;
        thing(v).heading = heading;
    }
    void startAIPilot(CStreamableObject& v, CStreamableObject* from, CStreamableObject* to) override {
        thing(v).from = from;
        thing(v).to = to;
    }
    CStreamableObject* chooseDestination(Destination d, CStreamableObject*) override {
        choices.push_back(d);
        return destination;
    }
    bool currentObjectPosition(SPosition& out) override {
        out = current;
        return hasCurrent;
    }
    // Looks the id up exactly, and an unknown id gives null.
    CStreamableObject* lastAirportWithId(const char* id) override {
        auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->second;
    }
    void finishSpawn(CStreamableObject& v, const SPosition& p) override {
        thing(v).spawned = true;
        thing(v).position = p;
    }

    // The cast is unchecked, so every object that reaches this world must be a TrafficThing.
    static TrafficThing& thing(CStreamableObject& o) { return static_cast<TrafficThing&>(o); }

    // Keeps the object in airportThings until the world is destroyed. A test may therefore clear
    // airports between cases without invalidating a vehicle's from or to.
    TrafficThing* airportAt(const SPosition& p) {
        auto* a = new TrafficThing;
        a->position = p;
        airportThings.push_back(a);
        return a;
    }
    // Airports a mile apart eastwards from 40N 100W, each group's runways shorter in turn.
    void addAirports(SPopulationAirport::Group group, int count, bool unlitSoft = false) {
        for (int i = 0; i < count; ++i) {
            SPopulationAirport a;
            a.group = group;
            // The count runs on across groups. Five airports of each group, added in turn, get
            // runways of 9000 to 8600, 8500 to 8100 and 8000 to 7600, so the list stays sorted by
            // falling length.
            a.longestRunway = 9000.0f - 100.0f * static_cast<float>(airports.size());
            a.unlitSoftRunway = unlitSoft;
            // Latitude and longitude are in arc-seconds, hence the factor 3600. Each airport lies
            // 80 arc-seconds east of the one before, whatever its group.
            SPosition p = makePosition(40.0 * 3600.0, -100.0 * 3600.0 + 80.0 * static_cast<double>(airports.size()), 0);
            a.position = p;
            a.airport = airportAt(p);
            airports.push_back(a);
        }
    }
    // An airport that is not in the current list, null included, counts as medium. Look up origins
    // before airports is cleared, or they all fall into that group.
    SPopulationAirport::Group groupOf(CStreamableObject* airport) const {
        for (const SPopulationAirport& a : airports)
            if (a.airport == airport) return a.group;
        return SPopulationAirport::kMedium;
    }

    std::vector<SPopulationAirport> airports;
    std::vector<TrafficThing*> airportThings;
    std::vector<SInfo> infos;
    std::map<std::string, CStreamableObject*> byId;
    std::vector<Destination> choices;
    CStreamableObject* destination = nullptr;
    SPosition current;
    bool hasCurrent = false;
    bool parkingKnown = true;
    int flocks = 0, made = 0, deleted = 0;
};

class TrafficPool : public ::testing::Test {
protected:
    // Saves the installed world and both global counts before the body changes them, so that the
    // destructor can put them back for the next test.
    TrafficPool()
        : previous_(trafficWorld()),
          vehicles_(numDynamicScenery),
          flocks_(numBirdFlocksPerQuadTile) {
        setTrafficWorld(&world);
        numBirdFlocksPerQuadTile = 0;
        // A fixed seed makes the random choices repeat from run to run.
        platform::seedRandom(5);
        // One description for each airport group: class 16 for the large ones, class 1 with usage
        // 3 for the medium ones, and usage 4 for the small ones.
        world.infos = {{16, 3, true}, {1, 3, true}, {1, 4, true}};
    }
    // The manager must be reset while this world is still installed, because giving vehicles back
    // calls into it. Only then may the previous world return.
    ~TrafficPool() override {
        manager.reset();  // the active vehicles come back to the pool the manager deletes
        setTrafficWorld(previous_);
        numDynamicScenery = vehicles_;
        numBirdFlocksPerQuadTile = flocks_;
    }
    PoolWorld world;
    CSceneryManager manager;

private:
    CTrafficWorld* previous_;
    int vehicles_, flocks_;
};

// A manager that lets the test see every vehicle it activates.
class WatchedManager : public CSceneryManager {
public:
    // Records the vehicle before passing the call on. Null is passed on too but not recorded, so
    // activated holds only real vehicles.
    void activateVehicle(CStreamableObject* vehicle) override {
        if (vehicle) activated.push_back(&PoolWorld::thing(*vehicle));
        CSceneryManager::activateVehicle(vehicle);
    }
    // Plain pointers that the list does not own. They go stale once a reset deletes the vehicles,
    // so the list is cleared after a reset.
    std::vector<TrafficThing*> activated;
};

class TrafficBudget : public TrafficPool {
protected:
    // Counts the starts by the group of the origin airport. The group value is used directly as
    // the index, so it must stay within 0 to 2.
    std::vector<int> byGroup() const {
        std::vector<int> out(3, 0);
        for (TrafficThing* v : watched.activated) ++out[world.groupOf(v->from)];
        return out;
    }
    // Runs before the base destructor, so this second manager also returns its vehicles while the
    // test world is still installed.
    ~TrafficBudget() override { watched.reset(); }
    WatchedManager watched;
};

}  // namespace

TEST_F(TrafficBudget, TheCellsShareTheBudgetAndTheCellStopsAtIt) {
    // Starts are listed as large, medium, small. With a budget of 10, two pending tiles give 3 + 2
    // + 1 = 6 starts, while a single tile takes all six from the large airports and never reaches
    // the others. With nine already flying, one start fills the budget; with ten, none is made.
    struct Case {
        const char* what;
        int budget, pending, activeBefore;
        int large, medium, small;
        std::vector<int> starts;
    } const cases[] = {
        {"two tiles pending", 10, 2, 0, 5, 5, 5, {3, 2, 1}},
        {"one tile: the sixth start stops the cell", 10, 1, 0, 8, 5, 5, {6, 0, 0}},
        {"few airports", 10, 1, 0, 1, 1, 1, {1, 1, 1}},
        {"budget 3", 3, 1, 0, 5, 5, 5, {2, 0, 0}},
        {"a share of 0 still asks one each", 1, 2, 0, 5, 5, 5, {1, 0, 0}},
        {"nine already flying", 10, 1, 9, 5, 5, 5, {1, 0, 0}},
        {"the budget is full", 10, 1, 10, 5, 5, 5, {0, 0, 0}},
        {"no pending tile counts as one", 10, 0, 0, 1, 1, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Each case starts with no active vehicles, since those left from the case before would
        // count against its budget.
        watched.reset();
        watched.activated.clear();
        world.airports.clear();
        numDynamicScenery = c.budget;
        watched.setPendingTileCount(c.pending);
        world.addAirports(SPopulationAirport::kLarge, c.activeBefore);
        // Fills part of the budget with vehicles that are activated without a flight, so they have
        // no origin.
        for (int i = 0; i < c.activeBefore; ++i) {
            CStreamableObject* v = watched.takeTrafficVehicle(16, 3, 0, 0);
            ASSERT_NE(v, nullptr);
            watched.activateVehicle(v);
        }
        world.airports.clear();
        // Forgets the vehicles that were flying beforehand, leaving only those populateTraffic
        // starts to be counted by group.
        watched.activated.clear();
        world.addAirports(SPopulationAirport::kLarge, c.large);
        world.addAirports(SPopulationAirport::kMedium, c.medium);
        world.addAirports(SPopulationAirport::kSmall, c.small);
        watched.populateTraffic(0, 0);
        EXPECT_EQ(byGroup(), c.starts) << c.what;
        // The total includes the vehicles from before the call, so this also shows that populating
        // the cell returned none of them. In the case with nine flying it is 9 + 1 = 10.
        EXPECT_EQ(watched.activeVehicleCount(), c.activeBefore + static_cast<int>(watched.activated.size())) << c.what;
    }
}

// Large airports send airline traffic (class 16), medium ones general aviation (15, never
// 16), an unlit grass strip only the lightest (3); small fields usage 4.
TEST_F(TrafficBudget, EachGroupAsksForItsKindOfVehicle) {
    // Each case offers a single description, so a start shows that the group accepts exactly that
    // vehicle. Class 17 is refused at a medium airport although its bit 1 fits, because it also
    // carries 16; class 4 passes on an ordinary medium field but not on the grass strip, where
    // class 2 does.
    struct Case {
        const char* what;
        SPopulationAirport::Group group;
        bool unlitSoft;
        SInfo only;
        bool starts;
    } const cases[] = {
        {"large, airliner", SPopulationAirport::kLarge, false, {16, 1, true}, true},
        {"large, trainer", SPopulationAirport::kLarge, false, {1, 1, true}, false},
        {"medium, trainer", SPopulationAirport::kMedium, false, {1, 2, true}, true},
        {"medium, class 4", SPopulationAirport::kMedium, false, {4, 1, true}, true},
        {"medium grass strip, class 4", SPopulationAirport::kMedium, true, {4, 1, true}, false},
        {"medium grass strip, class 2", SPopulationAirport::kMedium, true, {2, 1, true}, true},
        {"medium, airliner and trainer", SPopulationAirport::kMedium, false, {17, 1, true}, false},
        {"medium, usage 4 only", SPopulationAirport::kMedium, false, {1, 4, true}, false},
        {"small, usage 4", SPopulationAirport::kSmall, false, {8, 4, true}, true},
        {"small, usage 1", SPopulationAirport::kSmall, false, {8, 1, true}, false},
        {"small, not an airplane", SPopulationAirport::kSmall, false, {8, 4, false}, false},
    };
    for (const Case& c : cases) {
        WatchedManager fresh;  // no idle vehicle of an earlier case
        world.airports.clear();
        world.infos = {c.only};
        world.addAirports(c.group, 1, c.unlitSoft);
        fresh.populateTraffic(0, 0);
        // The count is read before the reset, which may leave the recorded pointers stale.
        EXPECT_EQ(fresh.activated.size(), c.starts ? 1u : 0u) << c.what;
        fresh.reset();
    }
}

TEST_F(TrafficPool, VehiclesMatchByTheirWords) {
    // A needed word of 0 asks for nothing; otherwise one shared bit is enough, so class 2 meets
    // need 3 but class 0 does not. An excluded bit outweighs a match: usage 6 meets need 3 through
    // bit 2, yet is refused because it contains 4. A vehicle that is no airplane fails even with
    // no needs at all.
    struct Case {
        std::uint32_t classification, usage, needClass, needUsage, notClass, notUsage;
        bool airplane, matches;
    } const cases[] = {
        {1, 1, 0, 0, 0, 0, true, true},     {1, 1, 0, 0, 0, 0, false, false},  {16, 3, 16, 3, 0, 0, true, true},
        {16, 3, 15, 3, 0, 0, true, false},  {17, 3, 15, 3, 16, 0, true, false}, {1, 3, 15, 3, 16, 0, true, true},
        {1, 6, 15, 3, 0, 4, true, false},   {1, 2, 15, 4, 0, 0, true, false},  {0, 0, 3, 0, 0, 0, true, false},
        {2, 0, 3, 0, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        TrafficThing v;
        v.classification = c.classification;
        v.usage = c.usage;
        v.airplane = c.airplane;
        EXPECT_EQ(manager.vehicleMatches(&v, c.needClass, c.needUsage, c.notClass, c.notUsage), c.matches)
            << c.classification << "/" << c.usage << " need " << c.needClass << "/" << c.needUsage << " not "
            << c.notClass << "/" << c.notUsage;
    }
    EXPECT_FALSE(manager.vehicleMatches(nullptr, 0, 0, 0, 0));
}

TEST_F(TrafficPool, IdleVehiclesComeFirstThenDescriptionsEachOnce) {
    // A description that makes no traffic airplane is deleted and the next one tried; the
    // descriptions come in random order.
    world.infos = {{1, 3, false}, {1, 3, true}};
    CStreamableObject* first = nullptr;
    // Twelve seeds let both orders of the two descriptions turn up.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        platform::seedRandom(seed);
        CSceneryManager other;
        const int made = world.made, deleted = world.deleted;
        CStreamableObject* taken = other.takeTrafficVehicle(1, 3, 0, 0);
        ASSERT_NE(taken, nullptr);
        EXPECT_TRUE(PoolWorld::thing(*taken).readied);
        EXPECT_EQ(PoolWorld::thing(*taken).name, "made 1");
        // Exactly one vehicle is kept. If the usable description comes first, one is made and none
        // deleted; otherwise two are made and one deleted.
        EXPECT_EQ(world.made - made - 1, world.deleted - deleted);
        // The vehicle was taken but never activated or returned, so the test deletes it itself.
        delete taken;
    }
    // Together these two checks prove the order varies: the unusable description came first for
    // some seeds but not for all twelve.
    EXPECT_GT(world.deleted, 0);
    EXPECT_LT(world.deleted, 12);
    // Restarts the counters so that the checks below can use absolute numbers.
    world.made = world.deleted = 0;
    world.infos = {{1, 3, true}};
    first = manager.takeTrafficVehicle(1, 3, 0, 0);
    ASSERT_NE(first, nullptr);
    // Back in the pool, it is the one taken next, without a new one made.
    manager.activateVehicle(first);
    EXPECT_EQ(manager.activeVehicleCount(), 1);
    manager.returnVehicle(first);
    EXPECT_EQ(manager.idleVehicleCount(), 1);
    EXPECT_FALSE(PoolWorld::thing(*first).inSituation);
    // Asks for the class only, which the idle vehicle still meets. The same pointer and an
    // unchanged made count show that it was reused.
    EXPECT_EQ(manager.takeTrafficVehicle(1, 0, 0, 0), first);
    EXPECT_EQ(world.made, 1);
    // Nothing matches: every description is tried once, none kept.
    world.infos = {{2, 3, true}, {4, 3, true}, {1, 1, false}};
    // No description has usage bit 8, so nothing is even made for this request.
    EXPECT_EQ(manager.takeTrafficVehicle(0, 8, 0, 0), nullptr);
    // Only the third description fits these words. It is made, found to be no airplane and
    // deleted, which takes made from 1 to 2 and deleted from 0 to 1.
    EXPECT_EQ(manager.takeTrafficVehicle(1, 1, 0, 2), nullptr);
    EXPECT_EQ(world.made, 2);
    EXPECT_EQ(world.deleted, 1);
}

TEST_F(TrafficPool, AnOccupiedParkingPlaceSendsTheVehicleUp) {
    SPosition field = makePosition(40.0 * 3600.0, -100.0 * 3600.0, 0.0);
    TrafficThing* from = world.airportAt(field);
    struct Case {
        const char* what;
        bool parkingKnown, occupied;
        bool parked;
    } const cases[] = {
        {"free place", true, false, true},
        {"occupied place", true, true, false},
        {"no ATC site", false, false, false},
    };
    for (const Case& c : cases) {
        // Clears away the active vehicles of the case before, so that only the vehicle set up
        // below can occupy the place.
        manager.reset();
        world.parkingKnown = c.parkingKnown;
        if (c.occupied) {
            CStreamableObject* other = manager.takeTrafficVehicle(0, 0, 0, 0);
            SPosition place;
            world.parkingPosition(from, place);
            // Within five arc-seconds both ways.
            place.latitude += 4.0;
            place.longitude.value -= 4.0;
            // The position is set before activation, so the vehicle is already at the place when
            // it becomes active.
            PoolWorld::thing(*other).position = place;
            manager.activateVehicle(other);
        }
        world.infos = {{1, 3, true}};
        // The only description has class 1, so just an idle class 2 vehicle could answer this. If
        // there is none, a class 2 description is added and the request repeated.
        CStreamableObject* vehicle = manager.takeTrafficVehicle(2, 0, 0, 0);
        if (!vehicle) {
            world.infos.push_back({2, 3, true});
            vehicle = manager.takeTrafficVehicle(2, 0, 0, 0);
        }
        ASSERT_NE(vehicle, nullptr);
        // The flight starts before the vehicle is activated, so any active vehicle found at the
        // parking place is the other one. Origin and destination are the same airport here.
        manager.startTrafficFlight(vehicle, from, from, 1);
        manager.activateVehicle(vehicle);
        EXPECT_EQ(PoolWorld::thing(*vehicle).parked, c.parked) << c.what;
        EXPECT_EQ(PoolWorld::thing(*vehicle).airborne, !c.parked) << c.what;
        EXPECT_EQ(PoolWorld::thing(*vehicle).from, from) << c.what;
    }
}

// Around the origin the start lies 15 to 25 statute miles out, high enough to glide in at
// 9.87 ft per foot-per-knot; between two airports it lies on the way, heading on.
TEST_F(TrafficPool, AirStartsLieAroundOrOnTheWay) {
    const SPosition a = makePosition(40.0 * 3600.0, -100.0 * 3600.0, 0.0);
    SPosition b;
    // Distances are in feet, with 6076 to the nautical mile, so the second airport is 100 nautical
    // miles away.
    b.setFromCourseDistance(a, 100.0 * 6076.0, 0.5);
    TrafficThing* from = world.airportAt(a);
    TrafficThing* to = world.airportAt(b);
    // Without a known parking position each flight has to begin in the air.
    world.parkingKnown = false;
    world.infos = {{1, 3, true}};
    int around = 0, onTheWay = 0;
    for (int i = 0; i < 60; ++i) {
        CStreamableObject* vehicle = manager.takeTrafficVehicle(0, 0, 0, 0);
        ASSERT_NE(vehicle, nullptr);
        // The first 20 flights return to their origin and must start around it. The other 40 go to
        // the second airport and may start either way, as the random choice falls.
        manager.startTrafficFlight(vehicle, from, i < 20 ? from : to, 0);
        const TrafficThing& v = PoolWorld::thing(*vehicle);
        ASSERT_TRUE(v.airborne);
        const double out = greatCircleDistance(a, v.position);
        // A point on the route adds nothing to the distance between the airports, so the two legs
        // must sum to it within 50 feet.
        if (i >= 20 && std::fabs(out + greatCircleDistance(v.position, b) - greatCircleDistance(a, b)) < 50.0) {
            ++onTheWay;
            const double f = out / greatCircleDistance(a, b);
            EXPECT_GE(f, 0.333 - 1e-3);
            EXPECT_LE(f, 0.6663 + 1e-3);
            EXPECT_NEAR(v.heading, a.courseTo(b), 1e-6);
            // A third of 100 nm or more left: cruising at 0.6 of the ceiling.
            EXPECT_NEAR(v.position.altitude, 12000.0, 1e-6);
        } else {
            ++around;
            EXPECT_GE(out, 15.0 * 5280.0 - 1.0);
            EXPECT_LE(out, 25.0 * 5280.0 + 1.0);
            // At a cruise speed of 120 this gives about 6514 feet at 15 miles and 10857 at 25, so
            // the 1000 foot floor does not come into play here.
            EXPECT_NEAR(v.position.altitude, std::max(out * 9.87 / 120.0, 1000.0), 2.0);
        }
        // Sending the vehicle back each round lets the next take reuse it instead of making
        // another.
        manager.activateVehicle(vehicle);
        manager.returnVehicle(vehicle);
    }
    EXPECT_GE(around, 20);
    EXPECT_GT(onTheWay, 5);
}

TEST_F(TrafficPool, VehiclesGoBackByHalfTileByNearnessAndAll) {
    const SPosition here = makePosition(40.0 * 3600.0, -100.0 * 3600.0, 0.0);
    // At 300 nautical miles this vehicle lies well outside the half tile of the other two, which
    // are only 60 feet apart.
    SPosition far;
    far.setFromCourseDistance(here, 300.0 * 6076.0, 0.0);
    SPosition close;
    close.setFromCourseDistance(here, 60.0, 1.0);
    world.infos = {{1, 3, true}};
    std::vector<TrafficThing*> v;
    for (const SPosition& p : {here, far, close}) {
        CStreamableObject* made = manager.takeTrafficVehicle(0, 0, 0, 0);
        PoolWorld::thing(*made).position = p;
        manager.activateVehicle(made);
        v.push_back(&PoolWorld::thing(*made));
    }
    // Clears only the half tile of the distant vehicle; the two near ones stay active.
    manager.releaseTrafficInArea(halfGlobeTileX(far), halfGlobeTileZ(far));
    EXPECT_EQ(manager.activeVehicleCount(), 2);
    // Reading the vehicle after its return is valid because the pool keeps it idle instead of
    // deleting it.
    EXPECT_FALSE(v[1]->inSituation);
    // A cell without airports still clears the current object's surroundings.
    world.current = here;
    world.hasCurrent = true;
    numDynamicScenery = 10;
    // The airport list is empty, so nothing new can start, and the count below shows only what was
    // returned near the current object.
    manager.populateTraffic(1, 1);
    EXPECT_EQ(manager.activeVehicleCount(), 0);
    EXPECT_EQ(manager.idleVehicleCount(), 3);
    // Each vehicle is activated before the next is taken, so the three idle ones are used up one
    // by one.
    for (int i = 0; i < 3; ++i) manager.activateVehicle(manager.takeTrafficVehicle(0, 0, 0, 0));
    EXPECT_EQ(manager.activeVehicleCount(), 3);
    EXPECT_EQ(world.made, 3);  // all from the pool
    manager.returnAllTraffic();
    EXPECT_EQ(manager.activeVehicleCount(), 0);
    EXPECT_EQ(manager.idleVehicleCount(), 3);
}

TEST_F(TrafficPool, ASpawnedVehicleFliesBetweenTheNamedAirports) {
    // The two airports are found by id only; they are not in the list that cells see.
    TrafficThing* sjc = world.airportAt(makePosition(37.36 * 3600.0, -121.93 * 3600.0, 0.0));
    TrafficThing* hwd = world.airportAt(makePosition(37.66 * 3600.0, -122.12 * 3600.0, 0.0));
    world.byId = {{"SJC", sjc}, {"HWD", hwd}};
    world.infos = {{1, 3, true}};
    CStreamableObject* vehicle = manager.takeTrafficVehicle(0, 0, 0, 0);
    // Activating and returning the vehicle puts it in the idle pool, where spawnTrafficAt looks
    // for it by name.
    manager.activateVehicle(vehicle);
    manager.returnVehicle(vehicle);
    const SPosition there = makePosition(37.5 * 3600.0, -122.0 * 3600.0, 3000.0);
    // A trailing space or a different capital is enough to miss the vehicle, and a miss starts
    // nothing.
    manager.spawnTrafficAt(there, "made 0 ", "SJC", "HWD");  // names must match exactly
    manager.spawnTrafficAt(there, "Made 0", "SJC", "HWD");
    EXPECT_EQ(manager.activeVehicleCount(), 0);
    manager.spawnTrafficAt(there, "made 0", "SJC", "HWD");
    ASSERT_EQ(manager.activeVehicleCount(), 1);
    const TrafficThing& v = PoolWorld::thing(*vehicle);
    EXPECT_EQ(v.from, sjc);
    EXPECT_EQ(v.to, hwd);
    EXPECT_TRUE(v.spawned);
    EXPECT_TRUE(v.inSituation);
    EXPECT_TRUE(v.position.equals(there));
    // Not idle any more: a second spawn finds nothing.
    manager.spawnTrafficAt(there, "made 0", "SJC", "HWD");
    EXPECT_EQ(manager.activeVehicleCount(), 1);
}

namespace {

// Traffic that lives among the scenery world's objects, as in the situation.
class ListedTraffic : public CTrafficWorld {
public:
    // Keeps a reference only, so the scenery world must outlive this object.
    explicit ListedTraffic(scenerytesting::TestWorld& world) : world_(world) {}
    void cellAirports(int, int, std::vector<SPopulationAirport>&) override {}
    void addBirdFlock(const SPosition&) override {}
    bool isTrafficAirplane(CStreamableObject&) override { return true; }
    int vehicleInfoCount() override { return 1; }
    CStreamableObject* vehicleFromInfo(int) override { return new scenerytesting::TestObject; }
    void addToSituation(CStreamableObject& v) override { world_.all.push_back(&scenerytesting::asTest(v)); }
    // The vehicle must be in the list, because erasing the end iterator is undefined. Activation
    // therefore has to come before any return.
    void parkVehicle(CStreamableObject& v) override {
        world_.all.erase(std::find(world_.all.begin(), world_.all.end(), &v));
    }
    void objectPosition(CStreamableObject& o, SPosition& out) override { out = scenerytesting::asTest(o).position; }

private:
    scenerytesting::TestWorld& world_;
};

}  // namespace

// A half tile leaving the globe takes its scenery along but not the traffic in it, which the
// manager keeps until the navigation data drops the cell.
TEST(TrafficAndTiles, AnUnloadedHalfTileLeavesItsTrafficToThePool) {
    scenerytesting::TestWorld world;
    ListedTraffic traffic(world);
    CSceneryWorld* sceneryBefore = sceneryWorld();
    CTrafficWorld* trafficBefore = trafficWorld();
    setSceneryWorld(&world);
    setTrafficWorld(&traffic);
    {
        // The inner block destroys the manager while both test worlds are still installed; the
        // previous ones come back only after that.
        CSceneryManager manager;
        const SPosition here = makePosition(40.0 * 3600.0, -100.0 * 3600.0, 0.0);
        const int halfX = halfGlobeTileX(here), halfZ = halfGlobeTileZ(here);
        // A scenery object at the same position as the vehicle, so the two differ only in who
        // looks after them.
        scenerytesting::TestObject* flock = world.place(here, 0, "flock");
        CStreamableObject* vehicle = manager.takeTrafficVehicle(0, 0, 0, 0);
        scenerytesting::asTest(*vehicle).position = here;
        manager.activateVehicle(vehicle);
        manager.unloadTile(halfX, halfZ);
        // Only the vehicle is still listed and only the scenery object was removed, although both
        // lay in the unloaded half tile.
        EXPECT_EQ(world.all, (std::vector<scenerytesting::TestObject*>{&scenerytesting::asTest(*vehicle)}));
        EXPECT_EQ(world.removed, (std::vector<scenerytesting::TestObject*>{flock}));
        // Releasing the same half tile takes the vehicle out of the situation but keeps it, idle,
        // for later use.
        manager.releaseTrafficInArea(halfX, halfZ);
        EXPECT_TRUE(world.all.empty());
        EXPECT_EQ(manager.idleVehicleCount(), 1);
    }
    setTrafficWorld(trafficBefore);
    setSceneryWorld(sceneryBefore);
}
