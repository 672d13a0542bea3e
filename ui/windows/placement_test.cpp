/*
 * Places a vehicle at made-up airports and measures where it ends up, which way it points and
 * whether it has stopped. The fixture writes small airport and runway databases to a temporary
 * folder, starts a situation that records slew switches and adds one vehicle. Tests then call the
 * placement functions with different waypoints and taxiway files. Expected points are computed
 * from the same runway ends that were written to the database, so distances can be checked to half
 * a foot.
 */
#include "ui/windows/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/airport/taxiway.h"
#include "core/input/testing/input_testing.h"
#include "core/math/units.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/airport.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sim/testing/object_testing.h"
#include "core/terrain/globe.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/uiobject.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// Latitude and longitude are in seconds of arc, hence the factor 3600.
constexpr double kPlaceLat = 47.0 * 3600, kPlaceLon = 8.0 * 3600;
constexpr double kRecipDisplaced = 300.0;

// Runway 06/24 from the airport's reference point 6,000 ft on 060 (the 24 end displaced),
// runway 15/33 from 2,000 ft north of it 4,000 ft on 150.
const SPosition kRef = makePosition(kPlaceLat, kPlaceLon, 0);
// Takes the course in degrees and converts it to the radians that setFromCourseDistance is given.
SPosition along(const SPosition& from, double feet, double degrees) {
    SPosition out;
    out.setFromCourseDistance(from, feet, degrees * UNITS_PI / 180.0);
    return out;
}
// The order matters, because each point is computed from earlier ones: k33 needs k15, and k15
// needs kRef.
const SPosition k06 = kRef, k24 = along(kRef, 6000, 60), k15 = along(kRef, 2000, 0), k33 = along(k15, 4000, 150);

// The ends come as one text of four characters: "0624" is split into "06" and "24", and behind the
// airport key it forms the runway key "XZVA0624".
DBRecord placementRunway(const std::string& airport, const std::string& ends, const SPosition& base,
                         const SPosition& recip, int recipDisplaced) {
    const SDBSchema& s = runwaySchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "rkey", airport + ends);
    setRecordText(s, r, "rapt", airport);
    setRecordInt(s, r, "rlen", static_cast<int>(greatCircleDistance(base, recip)));
    setRecordInt(s, r, "rwid", 100);
    setRecordText(s, r, "beid", ends.substr(0, 2));
    setRecordText(s, r, "reid", ends.substr(2, 2));
    setRecordDouble(s, r, "blat", base.latitude);
    setRecordDouble(s, r, "blon", base.longitude.value);
    setRecordDouble(s, r, "rlat", recip.latitude);
    setRecordDouble(s, r, "rlon", recip.longitude.value);
    setRecordInt(s, r, "redt", recipDisplaced);
    return r;
}

// Counts the switches of slew mode the placement asks for.
class SlewRecordingSituation : public CSituation {
public:
    // Does not call the base class, so a request is recorded but slew mode itself does not change.
    void setSlewing(bool on) override { slewCalls.push_back(on); }
    std::vector<bool> slewCalls;
};

// Terrain at 800 ft north of 48 degrees, 120 ft south of it.
class TwoLevelGlobe : public CGlobe {
public:
    // Exactly 48 degrees counts as the lower level. The two heights are far apart, so using the
    // wrong one cannot pass unnoticed.
    double groundAltitudeAt(const SPosition& position, bool) const override {
        return position.latitude > 48.0 * 3600 ? 800.0 : 120.0;
    }
};

// Airports with the same two runways: XZVA (FAA XZVA, ICAO KZVA) and one per odd identifier.
class Placement : public NavDBTest {
protected:
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedAttentionObjects attention_;

    void SetUp() override {
        std::vector<DBRecord> airports, runways;
        // The columns are the database key, the FAA identifier and the ICAO identifier. The keys
        // stay plain even where an identifier is odd, so each airport can be looked up normally
        // and only its taxiway file name is put to the test.
        for (const auto& [key, faa, icao] :
             std::vector<std::tuple<std::string, std::string, std::string>>{{"XZVA", "XZVA", "KZVA"},
                                                                            {"XZVB", "XZVB", "KZVB"},
                                                                            {"XZVC", "con", "KZVC"},
                                                                            {"XZVD", "A/B", ""},
                                                                            {"XZVE", "A\\B", ""},
                                                                            {"XZVF", "..", "KZVF"},
                                                                            {"XZVG", "A\tB", ""},
                                                                            {"XZVH", "A.B", ""}}) {
            DBRecord a = airport(key, "XZ", kPlaceLat, kPlaceLon);
            setRecordText(airportSchema(), a, "afaa", faa);
            setRecordText(airportSchema(), a, "aica", icao);
            airports.push_back(a);
            runways.push_back(placementRunway(key, "0624", k06, k24, static_cast<int>(kRecipDisplaced)));
            runways.push_back(placementRunway(key, "1533", k15, k33, 0));
        }
        writeDb(airportSchema(), airports);
        writeDb(runwaySchema(), runways);
        // An empty name yields the "data" folder itself, which must exist before a graph is saved
        // into it.
        std::filesystem::create_directories(dataFile(""));

        auto* own = new SlewRecordingSituation;
        own->init();
        // teleportObject refuses to move anything while the situation is not loaded.
        own->loaded = 1;
        situation = own;
        // The same object as the global, kept under its own type so that tests can read the
        // recorded calls.
        slew = own;
        vehicle = new CSimulatedObject;
        situation->addObject(vehicle);
        gCurrentObject = vehicle;
    }
    void TearDown() override {
        // Cleared before the situation ends, so the global does not go on pointing at this test's
        // vehicle.
        gCurrentObject = nullptr;
        stopSituation();
    }

    // A taxiway graph in "data" under the name: a plain node nearest the reference point, then
    // a far source node and the near one the placement takes.
    void writeTaxiways(const char* name) {
        CTaxiwayGraph graph;
        graph.origin = kRef;
        // From the reference point the plain node is 10 away, the far source 500 and the near
        // source about 112. Taking the nearest node of any kind, or the first source in the list,
        // would therefore give a wrong place.
        for (const auto& [x, z, flow] : std::vector<std::tuple<double, double, int>>{
                 {10, 0, CTaxiwayNode::kPlain}, {300, 400, CTaxiwayNode::kSource}, {-100, 50, CTaxiwayNode::kSource}}) {
            auto* node = new CTaxiwayNode;
            node->location = SVector(x, 0, z);
            node->flow = flow;
            graph.nodes.append(node);
        }
        graph.save("made.bgr");  // then renamed: the saver itself takes only plain names
        // A name such as "A/B.bgr" lies in a subfolder, which has to exist before the rename.
        std::filesystem::create_directories(dataFile(name).parent_path());
        std::filesystem::rename(dataFile("made.bgr"), dataFile(name));
    }

    // Moving and turning, so that stopping it shows.
    void setMoving() {
        vehicle->setOrientation(SVector(0.1, 1.0, 0.2));
        vehicle->setForwardSpeed(150.0);
        vehicle->setAngularVelocity(SVector(0.1, 0.2, 0.3));
    }

    std::filesystem::path dataFile(const char* name) const { return std::filesystem::path(dir.path()) / "data" / name; }

    SlewRecordingSituation* slew = nullptr;
    CSimulatedObject* vehicle = nullptr;
};

// The first four values are indexes into the table of runway ends in the test below, so their
// order must match it. firstBase and lastBase are replaced by a real end before that table is
// used.
enum class Spot { k06, k24, k15, k33, taxiway, firstBase, lastBase };

// The base end of the first or last runway in the airport's list (the database's order).
Spot baseEndOf(bool first, const char* key = "XZVA") {
    CAirport airport(key, true, nullptr);
    const CRunway* runway = airport.runways.at(first ? 1 : airport.runways.count());
    // Asks the loaded airport for its order instead of assuming that the database keeps the order
    // of writing.
    return std::string(runway->runwayKey.text()).ends_with("0624") ? Spot::k06 : Spot::k15;
}

// Each case names a waypoint's runway and end, the first-runway option, whether a graph file
// exists, and the expected spot. Together they fix the order of choice: a matching runway wins
// over taxiways, the first runway wins over taxiways when requested, and the last runway is taken
// when nothing else fits.
TEST_F(Placement, ChoosesTheRunwayEndThenTheTaxiwayStartThenTheLastRunway) {
    struct Case {
        const char* runwayKey;
        const char* end;
        bool useFirstRunway;
        bool taxiwayFile;
        Spot spot;
    };
    const Case cases[] = {
        {"XZVA0624", "24", false, false, Spot::k24},
        {"XZVA0624", "", false, false, Spot::k06},
        {"XZVA0624", "06", false, true, Spot::k06},
        {"XZVA0624", "2", false, false, Spot::k06},  // the reciprocal only on its exact id
        {"XZVA1533", "33", false, true, Spot::k33},
        {"", "", false, false, Spot::lastBase},            // no runway, no taxiways: the last runway
        {"xzva0624", "24", false, false, Spot::lastBase},  // the key is matched exactly
        {"XZVA9999", "", true, true, Spot::firstBase},     // the first runway before the taxiways
        {"", "24", false, true, Spot::taxiway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runwayKey) + "/" + c.end + (c.taxiwayFile ? " with taxiways" : ""));
        // Clears the file of an earlier case, which would otherwise turn a last-runway case into a
        // taxiway one.
        std::filesystem::remove(dataFile("XZVA.bgr"));
        if (c.taxiwayFile) writeTaxiways("XZVA.bgr");
        // Repeated for every case because the previous placement stopped the vehicle, and the
        // checks for standstill would then prove nothing.
        setMoving();
        CFPAirportWaypoint waypoint("XZVA", c.runwayKey, c.end, "", "");
        ASSERT_TRUE(teleportToAirport(waypoint, vehicle, c.useFirstRunway));

        const SPosition at = vehicle->position();
        const SVector angles = vehicle->getAngularPosition();
        EXPECT_EQ(angles.x, 0.0);
        EXPECT_EQ(angles.z, 0.0);
        EXPECT_EQ(vehicle->airVelocityBody().length(), 0.0);
        EXPECT_EQ(vehicle->angularVelocity().length(), 0.0);
        struct End {
            SPosition threshold, other;
            double lineUp, heading;
        };
        // The line-up point lies 100 ft in from the threshold, and the displacement is added to
        // that: 100 + 300 = 400 ft from the 24 end.
        const End ends[] = {{k06, k24, 100.0, 60.0},
                            {k24, k06, 100.0 + kRecipDisplaced, 240.0},
                            {k15, k33, 100.0, 150.0},
                            {k33, k15, 100.0, 330.0}};
        if (c.spot == Spot::taxiway) {
            // Expects the nearer source node, as an offset in feet from the reference point.
            const SVector offset = subtractPosition(at, kRef);
            EXPECT_NEAR(offset.x, -100.0, 0.5);
            EXPECT_NEAR(offset.z, 50.0, 0.5);
            EXPECT_EQ(angles.y, 0.0);
            continue;
        }
        Spot spot = c.spot;
        if (spot == Spot::firstBase || spot == Spot::lastBase) spot = baseEndOf(spot == Spot::firstBase);
        // Valid as an index because the taxiway case has already left the loop and the two
        // symbolic spots were resolved above.
        const End& e = ends[static_cast<int>(spot)];
        EXPECT_NEAR(greatCircleDistance(at, e.threshold), e.lineUp, 0.5);
        // Distance from the threshold alone would accept a point on the wrong side of it. For the
        // 24 end the vehicle must be 400 ft from one end and about 5,600 ft from the other, which
        // puts it on the runway.
        EXPECT_NEAR(greatCircleDistance(at, e.other), greatCircleDistance(e.threshold, e.other) - e.lineUp, 0.5);
        EXPECT_NEAR(angles.y, e.heading * UNITS_PI / 180.0, 1e-3);
    }
}

// With a null vehicle the position is returned and nothing moves, not even the fixture's vehicle,
// which is the current object and would be teleportObject's default.
TEST_F(Placement, OnlyThePositionIsComputedWithoutAVehicle) {
    const SPosition before = vehicle->position();
    SPosition place;
    ASSERT_TRUE(positionAtAirport(CFPAirportWaypoint("XZVA", "XZVA0624", "24", "", ""), nullptr, place));
    EXPECT_NEAR(greatCircleDistance(place, k24), 100.0 + kRecipDisplaced, 0.5);
    EXPECT_EQ(vehicle->position().latitude, before.latitude);
    // An unknown airport has no runway: nothing is placed.
    EXPECT_FALSE(positionAtAirport(CFPAirportWaypoint("NONE", "", "", "", ""), vehicle, place));
}

// The file name comes from the database: device names get "_", and an identifier that could
// lead elsewhere than a plain file in "data" has no taxiway file at all.
TEST_F(Placement, TaxiwayFilesAreNamedOnlyByPlainIdentifiers) {
    struct Case {
        const char* airport;
        const char* file;  // where a graph is put
        bool taxiway;
    };
    // In the refused cases a graph is placed where the unchecked identifier could lead, so a
    // missing check would show as a taxiway start. For example ".." followed by ".bgr" gives
    // "...bgr".
    const Case cases[] = {
        {"XZVC", "CON_.bgr", true},  // FAA "con", upper-cased
        {"XZVB", "KZVB.bgr", true},  // no FAA file: the ICAO one
        {"XZVD", "A/B.bgr", false},  {"XZVE", "A/B.bgr", false}, {"XZVF", "...bgr", false},
        {"XZVG", "A\tB.bgr", false}, {"XZVH", "A.B.bgr", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airport);
        writeTaxiways(c.file);
        // The waypoint names no runway and the first runway is not requested, so the taxiway file
        // is the first choice to be tried.
        ASSERT_TRUE(teleportToAirport(CFPAirportWaypoint(c.airport, "", "", "", ""), vehicle));
        const SVector offset = subtractPosition(vehicle->position(), kRef);
        if (c.taxiway) {
            EXPECT_NEAR(offset.x, -100.0, 0.5);
            EXPECT_NEAR(offset.z, 50.0, 0.5);
        } else {
            // A refused name falls through to the base end of the last runway, 100 ft in, since
            // neither base end is displaced.
            const SPosition last = baseEndOf(false, c.airport) == Spot::k06 ? k06 : k15;
            EXPECT_NEAR(greatCircleDistance(vehicle->position(), last), 100.0, 0.5);
        }
        // Removed so that a later case cannot find this graph.
        std::filesystem::remove(dataFile(c.file));
    }
}

TEST_F(Placement, KeepsTheHeightAboveTheGroundInWholeFeet) {
    TwoLevelGlobe terrain;
    CGlobe* const previous = globe;
    globe = &terrain;
    // Starts 1500.7 ft above the high ground. The move to the low ground keeps 1500 whole feet,
    // and 120 + 1500 gives the 1620 expected below.
    vehicle->setPosition(makePosition(49.0 * 3600, kPlaceLon, 800.0 + 1500.7));
    // The altitude of 99999 must have no effect here. No object is passed, so this also covers the
    // default to the current object.
    ASSERT_TRUE(teleportObject(makePosition(kPlaceLat, kPlaceLon, 99999.0), true));
    const double kept = vehicle->position().altitude;
    ASSERT_TRUE(teleportObject(makePosition(kPlaceLat, kPlaceLon + 60, 4321.0), false));
    const double given = vehicle->position().altitude;
    // Put back before the terrain object goes out of scope; the altitudes were copied out
    // beforehand.
    globe = previous;
    EXPECT_EQ(kept, 1620.0);
    EXPECT_EQ(given, 4321.0);
    EXPECT_EQ(vehicle->position().longitude.value, kPlaceLon + 60);
}

TEST_F(Placement, TheMovedObjectBecomesTheViewAndSlewModeIsPutBack) {
    for (const bool slewing : {false, true}) {
        SCOPED_TRACE(slewing);
        CModelObject other;
        gCameraObject = &other;
        // Making the slew object current is what puts the situation into slew mode for this round,
        // as the recording setter cannot. The vehicle is therefore passed explicitly to the call
        // below.
        gCurrentObject = slewing ? static_cast<CWorldObject*>(situation->getSlewObject()) : vehicle;
        slew->slewCalls.clear();
        ASSERT_TRUE(teleportObject(makePosition(kPlaceLat, kPlaceLon, 10), false, vehicle));
        EXPECT_EQ(gCameraObject, vehicle);
        // The first call switches slew off for the move and the second restores the earlier state.
        // Both come even when slew was off, giving false twice.
        EXPECT_EQ(slew->slewCalls, (std::vector<bool>{false, slewing}));
    }
    // Leaves no pointer to the fixture's vehicle in the global camera.
    gCameraObject = nullptr;
}

TEST_F(Placement, TheVehiclesWindowsCloseBeforeItMoves) {
    ScopedDesktop screen(640, 480);
    // These pointers become null when their window is destroyed, so each can be tested after the
    // call without touching freed memory.
    SafePtr<CComponent> cockpit(new CZylWindow), gps(new CZylWindow), other(new CZylWindow);
    cockpit->id = makeTag("ckpt");
    gps->id = makeTag("gpsw");
    // Carries an id that is not a vehicle window's, and so must survive the move.
    other->id = makeTag("othr");
    ASSERT_TRUE(teleportObject(kRef, false, vehicle));
    EXPECT_FALSE(cockpit);
    EXPECT_FALSE(gps);
    EXPECT_TRUE(other);
}

TEST_F(Placement, NothingMovesWithoutALoadedSituationOrAnObject) {
    // With no current object and none passed, there is nothing to move even though the situation
    // is loaded.
    gCurrentObject = nullptr;
    EXPECT_FALSE(teleportObject(kRef, false));
    // The reverse case: a vehicle is passed, but the situation no longer counts as loaded.
    situation->loaded = 0;
    EXPECT_FALSE(teleportObject(kRef, false, vehicle));
    // Shows that both refusals happened before slew mode was touched.
    EXPECT_TRUE(slew->slewCalls.empty());
}

}  // namespace
