/*
 * Tests an airport from loading to drawing state. Many cases write small airport, runway and comm
 * databases into a temporary folder, build a CAirport from them by key or identifier and check
 * what the loader derived; others start from a bare airport and set its fields directly. Later
 * groups move the eye to load and drop taxiway models, advance the frame step to run down pilot
 * lighting, pass airports through text and binary streams, and hand references to a running
 * situation. The eye, the frame step and the surface submitter are globals shared with other
 * tests, so the cases that change them put a value back afterwards.
 */
#include "core/sim/airport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/airport/testing/taxiway_tiles.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/math/viewpoint.h"
#include "core/sim/airportdraw.h"
#include "core/weather/domesky.h"
#include "core/input/testing/input_testing.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/weather/objweather.h"
#include "core/sim/testing/object_testing.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// Positions are in seconds of arc, so 47 degrees is 47 * 3600 = 169200 and an offset of 10 added
// to kLat is ten arc seconds, not ten feet.
constexpr double kLat = 47.0 * 3600, kLon = 8.0 * 3600;

// The identifiers derive from the key: "XZVA" gives the FAA text "XZVA" and the ICAO text "KXZV".
// The lookup test depends on the two differing, because that shows which index found the record.
DBRecord airportRecord(const std::string& key, const std::string& flags = "NNNNNNNN", const std::string& region = "") {
    const SDBSchema& s = airportSchema();
    DBRecord r = NavDBTest::airport(key, "USA", kLat, kLon);
    setRecordText(s, r, "afaa", key.substr(0, 4));
    setRecordText(s, r, "aica", "K" + key.substr(0, 3));
    setRecordText(s, r, "anam", key + " FIELD");
    setRecordText(s, r, "areg", region);
    setRecordInt(s, r, "aelv", 1480);
    // The order of these tags is the bit order of facilityFlags: character i of flags is stored
    // under tags[i] and decodes to bit i. The stream tests use the same numbering, with circ as
    // bit 3 and lfee as bit 4.
    const char* tags[8] = {"fssf", "notd", "atcf", "circ", "lfee", "mcju", "mill", "cust"};
    // Expects eight characters. substr throws once the start lies past the end of the string, so a
    // text of fewer than seven would abort the test.
    for (int i = 0; i < 8; ++i) setRecordText(s, r, tags[i], flags.substr(static_cast<std::size_t>(i), 1));
    return r;
}

// A runway of the airport; with ends 0 the loader places them from the airport.
DBRecord runwayRecord(const std::string& airport, const std::string& ends, int length, int surface,
                      bool placed = true) {
    const SDBSchema& s = runwaySchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "rkey", airport + ends);
    setRecordText(s, r, "rapt", airport);
    setRecordInt(s, r, "rlen", length);
    setRecordInt(s, r, "rwid", 100);
    setRecordInt(s, r, "rsfc", surface);
    // The four characters of ends name both ends: "0624" gives base "06" and reciprocal "24". They
    // are names alone; every record here gets the true headings 60 and 240, so "0725" or "1533"
    // lies on the same line as "0624".
    setRecordText(s, r, "beid", ends.substr(0, 2));
    setRecordText(s, r, "reid", ends.substr(2, 2));
    setRecordDouble(s, r, "bthd", 60.0);
    setRecordDouble(s, r, "rthd", 240.0);
    setRecordDouble(s, r, "bmhd", 58.0);  // the magnetic headings do not place the ends
    setRecordDouble(s, r, "rmhd", 238.0);
    // A placed runway starts exactly at the airport's position and runs length feet on course 60.
    // Without this block the four coordinates stay as newRecord left them and the loader has to
    // work out the ends.
    if (placed) {
        const SPosition a = makePosition(kLat, kLon, 0);
        SPosition b;
        b.setFromCourseDistance(a, length, 60.0 * M_PI / 180.0);
        setRecordDouble(s, r, "blat", a.latitude);
        setRecordDouble(s, r, "blon", a.longitude.value);
        setRecordDouble(s, r, "rlat", b.latitude);
        setRecordDouble(s, r, "rlon", b.longitude.value);
    }
    return r;
}

// The key joins the airport and the first three characters of the name, so two records of one
// airport need names that differ there. At most five frequencies fit, one for each tag.
DBRecord commRecord(const std::string& airport, const std::string& name, std::int32_t type,
                    std::vector<double> frequencies) {
    const SDBSchema& s = commSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "ckey", airport + name.substr(0, 3));
    setRecordText(s, r, "capt", airport);
    setRecordText(s, r, "cnam", name);
    setRecordInt(s, r, "ctyp", type);
    const char* tags[5] = {"cfq1", "cfq2", "cfq3", "cfq4", "cfq5"};
    for (std::size_t i = 0; i < frequencies.size(); ++i) setRecordDouble(s, r, tags[i], frequencies[i]);
    setRecordDouble(s, r, "clat", kLat);
    setRecordDouble(s, r, "clon", kLon);
    return r;
}

using AirportTest = NavDBTest;

// A point 2,500 ft along the runways' common centreline, and one 200 ft beside it.
TEST_F(AirportTest, SurfaceAtNamesTheLastRunwayHoldingThePoint) {
    // Pairs show the precedence: {1, 4} gives 2 and {4, 1} gives 0, in both cases the type of the
    // runway listed second. Surfaces 0, 2 and 5 stand for the codes without a type of their own,
    // which give 1.
    const struct Case {
        std::vector<int> surfaces;  // one runway each, all along the same centreline
        std::int32_t type;
    } cases[] = {{{1}, 0}, {{4}, 2}, {{8}, 3}, {{0}, 1}, {{2}, 1}, {{5}, 1}, {{1, 4}, 2}, {{4, 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surfaces.front());
        std::vector<DBRecord> runways;
        const char* ends[] = {"0624", "0725"};
        for (std::size_t i = 0; i < c.surfaces.size(); ++i)
            runways.push_back(runwayRecord("XZVA", ends[i], 5000, c.surfaces[i]));
        // Both databases are written again for each case. The count asserted below would expose a
        // runway carried over from the case before.
        writeDb(airportSchema(), {airportRecord("XZVA")});
        writeDb(runwaySchema(), runways);
        CAirport airport("XZVA", true, nullptr);
        ASSERT_EQ(airport.getRunwayCount(), static_cast<int>(c.surfaces.size()));
        const CRunway* first = airport.runways.at(1);
        SPosition on, beside;
        // The second argument is the sideways offset and the third the distance along the runway.
        // The runway is 100 ft wide, so its edge is 50 ft from the centreline and the point at 200
        // ft is clearly off it.
        first->positionFromEnd(on, 0, 2500, first->base);
        first->positionFromEnd(beside, 200, 2500, first->base);
        std::int32_t type = -1;
        EXPECT_TRUE(airport.surfaceAt(on, type));
        EXPECT_EQ(type, c.type);
        // -7 is no surface type, so finding it unchanged proves that a failed query does not write
        // to its output.
        type = -7;
        EXPECT_FALSE(airport.surfaceAt(beside, type));
        EXPECT_EQ(type, -7);
    }
}

// Worked example: "YNYNYNYN" sets bits 0, 2, 4 and 6, which is 1 + 4 + 16 + 64 = 0x55, and the
// shifted pattern gives 0xAA. The record is decoded straight from memory, so no database is
// needed.
TEST(AirportRecord, FacilityFlagsAndRegionsDecode) {
    struct Case {
        const char* flags;
        const char* region;
        std::uint32_t expectedFlags;
        std::int32_t expectedRegion;
    } cases[] = {
        {"YNYNYNYN", "ANM", 0x55, 7},
        {"NYNYNYNY", "AAL", 0xAA, 1},
        {"YYYYYYYY", "AWP", 0xFF, 10},
        {"yNNNNNNN", "XYZ", 0x00, 0},  // only a capital Y sets a flag; an unknown code leaves 0
    };
    for (const Case& c : cases) {
        const DBRecord r = airportRecord("XZVA", c.flags, c.region);
        CAirport airport;
        airport.decodeRecord(r.data());
        EXPECT_EQ(airport.facilityFlags, c.expectedFlags) << c.flags;
        EXPECT_EQ(airport.region, c.expectedRegion) << c.region;
        EXPECT_STREQ(airport.key.text(), "XZVA");
        EXPECT_EQ(airport.databaseElevation, 1480);
    }
}

// Both runways are 5000 ft long. The surface breaks the tie for bestRunway, which moves on to the
// second runway, while longestRunway needs a greater length to change and so keeps the first.
TEST_F(AirportTest, HardRunwayIsBestWhileTheFirstOfEqualLengthStaysLongest) {
    writeDb(airportSchema(), {airportRecord("XZVA")});
    writeDb(runwaySchema(), {runwayRecord("XZVA", "0624", 5000, 0), runwayRecord("XZVA", "1533", 5000, 2)});
    // The loader puts the runway keys into this list in load order. The test takes the strings out
    // and deletes them itself at the end.
    StringList ids(false);
    CAirport airport("XZVA", true, &ids);
    ASSERT_EQ(airport.getRunwayCount(), 2);
    ASSERT_NE(airport.bestRunway, nullptr);
    ASSERT_NE(airport.longestRunway, nullptr);
    EXPECT_EQ(airport.bestRunway->surfaceType, 2);
    EXPECT_EQ(airport.longestRunway->surfaceType, 0);
    ASSERT_EQ(ids.count(), 2u);
    EXPECT_STREQ(ids.at(1)->text(), "XZVA0624");
    while (StringSB* id = ids.removeAt(1)) delete id;
}

TEST_F(AirportTest, RunwayWithoutEndsIsPlacedAroundTheAirport) {
    writeDb(airportSchema(), {airportRecord("XZVA")});
    writeDb(runwaySchema(), {runwayRecord("XZVA", "0624", 6000, 2, false)});
    CAirport airport("XZVA", true, nullptr);
    ASSERT_EQ(airport.getRunwayCount(), 1);
    const CRunway* runway = airport.runways.at(1);
    const SPosition centre = makePosition(kLat, kLon, 0);
    // The 6000 ft runway is centred on the airport, so each end must lie half its length, 3000 ft,
    // away.
    EXPECT_NEAR(greatCircleDistance(centre, runway->base.pos), 3000.0, 1.0);
    EXPECT_NEAR(greatCircleDistance(centre, runway->recip.pos), 3000.0, 1.0);
    // The base end lies on the reciprocal heading (south-west of the centre).
    EXPECT_LT(runway->base.pos.latitude, kLat);
    EXPECT_GT(runway->recip.pos.latitude, kLat);
    // Ends that the loader worked out count the same as ends read from the record.
    EXPECT_TRUE(airport.hasRunwayWithEnds());
    // The rectangle holds the runway; a point on its edge is outside.
    EXPECT_TRUE(airport.contains(centre));
    // Only the latitude moves, up to that of the north-east corner; the longitude stays well
    // inside, so the northern edge alone decides the result.
    SPosition edge = centre;
    edge.latitude = airport.northEast.latitude;
    EXPECT_FALSE(airport.contains(edge));
}

// DEAD has five zero frequencies and is dropped, leaving three of four records. They are written
// in the order TOWER, APPROACH, GROUND, so the alphabetical order below comes from sorting. List
// positions start at 1.
TEST_F(AirportTest, CommsWithoutFrequenciesAreSkippedAndTheRestSortedByName) {
    writeDb(airportSchema(), {airportRecord("XZVA")});
    writeDb(commSchema(), {commRecord("XZVA", "TOWER", 1, {118.3}), commRecord("XZVA", "DEAD", 4, {0, 0, 0, 0, 0}),
                           commRecord("XZVA", "APPROACH", 8, {124.35}), commRecord("XZVA", "GROUND", 4, {121.9})});
    CAirport airport("XZVA", true, nullptr);
    ASSERT_EQ(airport.comms.count(), 3u);
    EXPECT_STREQ(airport.comms.at(1)->name.text(), "APPROACH");
    EXPECT_STREQ(airport.comms.at(2)->name.text(), "GROUND");
    EXPECT_STREQ(airport.comms.at(3)->name.text(), "TOWER");

    // The third record (in list order) is the only tower: copied with the asked flags.
    CComm out;
    ASSERT_TRUE(airport.getCommByType(1, out));
    EXPECT_STREQ(out.name.text(), "TOWER");
    EXPECT_EQ(out.flags, 1u);
    CComm untouched;
    // The mask 0x400 matches none of the types 1, 4 and 8. The marker 77 shows that a failed
    // search leaves the caller's record as it was.
    untouched.flags = 77;
    EXPECT_FALSE(airport.getCommByType(0x400, untouched));
    EXPECT_EQ(untouched.flags, 77u);
}

// The approach record has the type 8 | 16 = 24. Asking for 8 matches because one shared bit is
// enough, and the copy then carries the mask 8 instead of 24.
TEST_F(AirportTest, GetCommByTypeCopiesTheThirdRecordWithTheMask) {
    writeDb(airportSchema(), {airportRecord("XZVA")});
    writeDb(commSchema(), {commRecord("XZVA", "A TOWER", 1, {118.3}), commRecord("XZVA", "B GROUND", 4, {121.9}),
                           commRecord("XZVA", "C APPROACH", 8 | 16, {124.35})});
    CAirport airport("XZVA", true, nullptr);
    CComm out;
    ASSERT_TRUE(airport.getCommByType(8, out));
    EXPECT_STREQ(out.name.text(), "C APPROACH");
    EXPECT_EQ(out.flags, 8u);
    EXPECT_EQ(airport.comms.at(3)->flags, 8u | 16u);  // the airport's record keeps its own
}

// "XZVA" without byKey matches the FAA identifier; "KXZV" misses there and is found by the ICAO
// one. An unmatched airport still has the country "USA", which is the reset value. No runways are
// written, so the count is zero for matched airports too.
TEST_F(AirportTest, KeyWithoutMatchLeavesAResetAirport) {
    writeDb(airportSchema(), {airportRecord("XZVA")});
    struct Case {
        const char* text;
        bool byKey;
        const char* expectedKey;
    } cases[] = {{"NONE", true, ""}, {"NONE", false, ""}, {"XZVA", false, "XZVA"}, {"KXZV", false, "XZVA"}};
    for (const Case& c : cases) {
        CAirport airport(c.text, c.byKey, nullptr);
        EXPECT_STREQ(airport.key.text(), c.expectedKey) << c.text;
        EXPECT_STREQ(airport.country.text(), "USA");
        EXPECT_EQ(airport.getRunwayCount(), 0);
    }
}

// bestRunway and longestRunway are plain pointers into the airport's own list. Copying them as
// they are would leave the copy pointing at runways of the source, so assign has to choose again
// among the runways it has just added.
TEST_F(AirportTest, AssignChoosesItsRunwaysAgainAmongTheCopies) {
    writeDb(airportSchema(), {airportRecord("XZVA")});
    writeDb(runwaySchema(), {runwayRecord("XZVA", "0624", 5000, 0), runwayRecord("XZVA", "1533", 4000, 2)});
    writeDb(commSchema(), {commRecord("XZVA", "TOWER", 1, {118.3})});
    CAirport source("XZVA", true, nullptr);
    CAirport copy("XZVA", true, nullptr);  // its own runways go in the assignment
    copy.assign(source);
    ASSERT_EQ(copy.getRunwayCount(), 2);
    // Compares addresses, not contents, since an equal runway belonging to the source would not
    // do.
    auto owned = [&](const CRunway* r) {
        for (std::uint32_t i = 1; i <= copy.runways.count(); ++i)
            if (copy.runways.at(i) == r) return true;
        return false;
    };
    EXPECT_TRUE(owned(copy.bestRunway));
    EXPECT_TRUE(owned(copy.longestRunway));
    EXPECT_EQ(copy.longestRunway->length, 5000.0f);
    // The hard surface outweighs length here: the 4000 ft runway with surface 2 is best although
    // the one with surface 0 has 5000 ft.
    EXPECT_EQ(copy.bestRunway->length, 4000.0f);
    EXPECT_EQ(copy.bestRunway->surfaceType, 2);
    // Each runway refers back to its airport, so a copied runway must name the copy.
    EXPECT_EQ(copy.runways.at(1)->airport, &copy);
    // The records are shared, not copied.
    EXPECT_EQ(copy.comms.at(1), source.comms.at(1));
    // One reference is held by each airport's list. A third would mean the assignment had taken
    // one too many.
    EXPECT_EQ(source.comms.at(1)->refCount, 2);
    // Assigning an airport to itself must do nothing; clearing the list before copying would empty
    // the very runways to be copied.
    EXPECT_EQ(copy.assign(copy), &copy);
    EXPECT_EQ(copy.getRunwayCount(), 2);
}

TEST(Airport, ReleaseDeletesOnTheLastReferenceAndCloneShares) {
    // The counter is static and may already include other airports, so the test checks differences
    // from this starting value.
    const std::int32_t live = CAirport::liveCount;
    auto* airport = new CAirport;
    EXPECT_EQ(CAirport::liveCount, live + 1);
    EXPECT_EQ(airport->clone(), airport);
    EXPECT_EQ(airport->refCount, 2);
    airport->release();
    EXPECT_EQ(CAirport::liveCount, live + 1);
    airport->release();
    EXPECT_EQ(CAirport::liveCount, live);
}

TEST(Airport, TheHundredAndFirstArrowIsDropped) {
    CAirport airport;
    SPosition a = makePosition(kLat, kLon, 0), b = makePosition(kLat + 10, kLon, 0);
    for (int i = 0; i < CAirport::kMaxArrows; ++i) airport.addArrow(a, b);
    // A distinct position: had the extra arrow replaced the last one, the latitude check on slot
    // 99 would fail. Stored as a new entry it would use index 100, past the end of the array.
    SPosition far = makePosition(kLat + 99, kLon, 0);
    airport.addArrow(far, far);
    EXPECT_EQ(airport.arrowCount, CAirport::kMaxArrows);
    EXPECT_EQ(airport.arrows[CAirport::kMaxArrows - 1].from.latitude, a.latitude);
    airport.clearArrows();
    EXPECT_EQ(airport.arrowCount, 0);
}

// Timers are in 16.16 fixed-point seconds, so 60 * 65536 is one minute. Code 2 lights without a
// timer, code 8 needs one that is running, and code 0 stays dark here, with no night and no
// weather to call for light. updateRunwayLights returns the decision and also stores it in the
// runway.
TEST(Airport, LightingRuleAndPilotLighting) {
    struct Case {
        std::int32_t code;
        std::int32_t timer;
        bool lit;
    } cases[] = {{2, 0, true}, {8, 0, false}, {8, 60 * 65536, true}, {0, 0, false}};
    for (const Case& c : cases) {
        CAirport airport;
        airport.addRunway(new CRunway(&airport));
        airport.lightingSchedule = c.code;
        airport.pilotLightTimer = c.timer;
        EXPECT_EQ(airport.updateRunwayLights(), c.lit) << c.code;
        EXPECT_EQ(airport.runways.at(1)->lightsOn, c.lit ? 1 : 0) << c.code;
    }
    CAirport pilot;
    pilot.lightingSchedule = 8;
    // One minute at level 3: the minutes become 1 * 60 * 65536 in the timer, and the level can be
    // read back while the timer runs.
    pilot.activatePilotLighting(1, 3);
    EXPECT_EQ(pilot.pilotLightTimer, 60 * 65536);
    EXPECT_EQ(pilot.pilotControlledLightLevel(), 3);
}

// By day the weather decides: low visibility, or an overcast layer with rain.
TEST(Airport, ByDayTheWeatherCallsForTheLights) {
    // The limit for visibility includes 3.0. Cover 5 with rain lights, while cover 5 without rain
    // and cover 4 with rain do not, so both conditions are needed together.
    struct Case {
        float visibility;
        std::int32_t cover;
        bool rain;
        bool lit;
    } const cases[] = {
        {2.0f, 1, false, true},  {3.0f, 1, false, true},  {10.0f, 1, false, false},
        {10.0f, 5, true, true},  {10.0f, 5, false, false}, {10.0f, 4, true, false},
    };
    for (const Case& c : cases) {
        CAirport airport;
        EXPECT_FALSE(airport.weatherCallsForLights()) << "no weather record";
        airport.weather = new CObjectWeatherData;
        CWeatherStatus& status = airport.weather->status;
        status.visibility = c.visibility;
        status.clearCloudLayers();
        // A thin lower layer is present in every case. The overcast one is added second, so the
        // rule has to look beyond the first layer.
        status.addCloudLayer(1, 3000.0f, 0.0f);
        status.addCloudLayer(c.cover, 5000.0f, 0.0f);
        status.phenomena = c.rain ? CWeatherStatus::kRainMask : 0;
        EXPECT_EQ(airport.weatherCallsForLights(), c.lit) << c.visibility << " " << c.cover << " " << c.rain;
    }
}

// 47 degrees 3 minutes is 47.05 degrees, or 169380 seconds of arc. With no runways, preparing
// shrinks the boundary to the airport's own point, so opposite corners equal its position. Corners
// left unset would show that reading did not prepare it.
TEST(Airport, AnAirportReadFromAStreamIsPreparedAtItsPlace) {
    CAirport airport;
    readFromText(airport, "<bgno>\n<geop>\n47 03'00.00\"N\n  8 09'00.00\"E\n1480.\n<endo>\n");
    EXPECT_NEAR(airport.position().latitude, 47.05 * 3600, 0.01);
    EXPECT_EQ(airport.southWest.latitude, airport.position().latitude);
    EXPECT_EQ(airport.northEast.longitude.value, airport.position().longitude.value);
}

TEST(Airport, TheCreatorMakesAPreparedAirport) {
    CStreamableObject* made = newAirport();
    auto* airport = dynamic_cast<CAirport*>(made);
    ASSERT_NE(airport, nullptr);
    EXPECT_EQ(airport->typeTag(), makeTag("airp"));
    EXPECT_TRUE(airport->testGestalt(gestalt::visible));
    EXPECT_EQ(airport->getDetailLevel(), 0);
    // The creator hands over the first reference, so the caller must release it.
    airport->release();
}

// ---- taxiway models ----

// Puts the eye `east` ft east of and `above` ft over the airport; the submission hands the
// airport to nobody.
class TaxiwayReach : public ::testing::Test {
protected:
    // Submitting needs a receiver, and this one ignores the airport so that only the loading and
    // dropping is tested. The destructor sets the receiver to null, not to an earlier one.
    TaxiwayReach() { setAirportSurfaceSubmitter([](CAirport*) {}); }
    ~TaxiwayReach() override {
        SViewPoint::setEye(savedEye_);
        setAirportSurfaceSubmitter(nullptr);
    }
    static void eyeAt(const CAirport& airport, double east, double above) {
        // The vector's axes are east, up and north, in feet.
        SViewPoint::setEye(addVector(airport.position(), SVector(east, above, 0)));
    }
    ScopedTempCurrentFolder folder_;
    // Initialised before the constructor body and before a test moves the eye, so it holds the
    // value to restore.
    SPosition savedEye_ = SViewPoint::eye;
    const ScopedValue<float> pavementDistance_{viewableTaxiwayPavementDistance};
};

// A missing model file leaves the models loaded and empty: the loaded state alone shows the
// thresholds.
TEST_F(TaxiwayReach, ModelsLoadWithinReachAndDropBeyondATimesTwelveTenths) {
    // Loading and dropping use different limits so that an eye hovering near one does not reload
    // the models again and again. For 20,000 ft, models load within 20,000 and drop past 1.2 times
    // that, 24,000. For 10,000 the loading limit is still above 15,000, so a small setting does
    // not shrink it in proportion. Height has its own limits, 5000 ft to load and 6000 to drop. At
    // 16,000 ft the outcome depends on whether the models were loaded before.
    const struct Case {
        float pavementDistance;
        double east, above;
        bool loadedBefore, loadedAfter;
    } cases[] = {
        {10000, 15000, 0, false, true},  {10000, 16000, 0, false, false}, {10000, 16000, 0, true, true},
        {10000, 19000, 0, true, true},   {10000, 19100, 0, true, false},  {20000, 19900, 0, false, true},
        {20000, 23900, 0, true, true},   {20000, 24100, 0, true, false},  {10000, 0, 4900, false, true},
        {10000, 0, 5100, false, false},  {10000, 0, 5900, true, true},    {10000, 0, 6100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pavementDistance << " " << c.east << " " << c.above);
        viewableTaxiwayPavementDistance = c.pavementDistance;
        CAirport airport;
        airport.setPosition(makePosition(kLat, kLon, 1480));
        airport.facilityId = "XZVA";
        // Starts the case from the loaded state, which the distance rule may then keep or end.
        if (c.loadedBefore) airport.loadTaxiwayModels();
        ASSERT_EQ(airport.taxiwayModels.loaded != 0, c.loadedBefore);
        eyeAt(airport, c.east, c.above);
        airport.submitForDrawing();
        EXPECT_EQ(airport.taxiwayModels.loaded != 0, c.loadedAfter);
    }
}

// The model file is named by an identifier, and a new airport has none. Even an eye 100 ft away
// therefore finds nothing to load.
TEST_F(TaxiwayReach, WithoutAnIdentifierNothingLoads) {
    CAirport airport;
    EXPECT_FALSE(airport.hasTaxiwayModels());
    eyeAt(airport, 100, 0);
    airport.submitForDrawing();
    EXPECT_EQ(airport.taxiwayModels.loaded, 0);
}

// An 8,000 ft cell around the airport, paved whole, as data\XZVA.tms.
void writePavedSet() {
    using namespace taxiwaytesting;
    std::filesystem::create_directory("data");
    CTaxiwayModelSet set;
    set.tilesX = set.tilesZ = 1;
    set.feetPerTile = 8000;
    // The offset centres the tile on the airport: 8000 ft from -4000 reaches +4000 on both axes.
    // Points up to 4000 ft away along an axis are paved.
    set.lowerLeft = {-4000, 0, -4000};
    auto* tile = new CTaxiwayTile;
    give(tile->pavementBlock, surfaceBlock({square(-4000, -4000, 8000)}));
    set.tiles[0] = tile;
    // The stream is a local object, so the file is closed when this function returns, before an
    // airport opens it.
    CPodFileStream out("data", "XZVA.tms", "wb", "none", CStream::kBinaryMode);
    ASSERT_TRUE(out.isOpen());
    set.writeTo(out, nullptr, nullptr);
}

// The runway runs north-east from the airport's position; the pavement lies all around it.
TEST_F(AirportTest, RunwaysOverTaxiwaysOverNothing) {
    writeDb(airportSchema(), {airportRecord("XZVA")});
    writeDb(runwaySchema(), {runwayRecord("XZVA", "0624", 5000, 4)});
    writePavedSet();
    CAirport airport("XZVA", true, nullptr);
    ASSERT_EQ(airport.getRunwayCount(), 1);
    EXPECT_TRUE(airport.hasTaxiwayModels());
    const CRunway* runway = airport.runways.at(1);
    SPosition onRunway, onTaxiway, beyond;
    runway->positionFromEnd(onRunway, 0, 2500, runway->base);
    // 1000 ft west and south is behind the runway's base end but within the paved cell, while 5000
    // ft west lies beyond the cell's 4000 ft edge.
    onTaxiway = addVector(airport.position(), SVector(-1000, 0, -1000));
    beyond = addVector(airport.position(), SVector(-5000, 0, 0));
    onTaxiway.altitude = 0;  // the ground under whatever altitude is asked about

    std::int32_t type = -7;
    // The file exists, yet surfaceAt does not load it; it consults only models already in memory.
    EXPECT_FALSE(airport.surfaceAt(onTaxiway, type)) << "models not loaded";
    EXPECT_EQ(type, -7);
    EXPECT_FALSE(airport.contains(onTaxiway));

    airport.loadTaxiwayModels();
    // Must follow the loading, as it returns false with no models. The boundary covered just the
    // runway until now, which is why contains rejected this same point above.
    EXPECT_TRUE(airport.extendBoundsByTaxiways());
    EXPECT_TRUE(airport.contains(onTaxiway));
    const struct {
        const SPosition* where;
        bool found;
        // The runway point is on pavement as well, so type 2 (turf, from surface 4) instead of 0
        // shows that runways are asked first.
        std::int32_t type;
    } cases[] = {{&onRunway, true, 2}, {&onTaxiway, true, 0}, {&beyond, false, -7}};
    for (const auto& c : cases) {
        type = -7;
        EXPECT_EQ(airport.surfaceAt(*c.where, type), c.found);
        EXPECT_EQ(type, c.type);
    }
    // The loaded models keep an origin of their own, which has to follow when the elevation
    // changes.
    airport.setElevation(1234);
    EXPECT_EQ(airport.taxiwayModels.origin.altitude, 1234.0);
}

// ---- lighting ----

TEST(Airport, PilotLightingHoldsItsLevelForTheMinutesGiven) {
    const std::int32_t saved = frameStep;
    CAirport airport;
    airport.lightingSchedule = 8;
    airport.activatePilotLighting(1, 3);
    // 65536 is one second in 16.16 fixed point, so each simulate call takes a second off the
    // timer. After 59 calls one second is left and the level still holds; the sixtieth brings it
    // to zero.
    frameStep = 65536;
    for (int second = 1; second < 60; ++second) {
        airport.simulate();
        ASSERT_EQ(airport.pilotControlledLightLevel(), 3) << second;
        ASSERT_TRUE(airport.lightsOn()) << second;
    }
    airport.simulate();
    EXPECT_EQ(airport.pilotControlledLightLevel(), 0);
    EXPECT_FALSE(airport.lightsOn());
    // Without code 8 there is no pilot level.
    airport.lightingSchedule = 2;
    // The call is the same as before, but the level is tied to the schedule code and stays 0.
    airport.activatePilotLighting(1, 3);
    EXPECT_EQ(airport.pilotControlledLightLevel(), 0);
    frameStep = saved;
}

// ---- the stream ----

std::string lineAfter(const std::string& text, const std::string& tag) {
    // Finds the first occurrence of the tag and returns the line below it without its indentation.
    // "(none)" makes a missing tag visible in a failed comparison.
    const std::size_t at = text.find("<" + tag + ">");
    if (at == std::string::npos) return "(none)";
    std::size_t start = text.find('\n', at) + 1;
    while (text[start] == ' ' || text[start] == '\t') ++start;
    return text.substr(start, text.find('\n', start) - start);
}

TEST(AirportStream, WrittenTagsFollowTheFields) {
    CAirport airport;
    // An empty country is written as "USA", whereas an empty city, region 0 and an empty runway
    // list write no line.
    airport.country = "";
    airport.facilityFlags = 1u << 4;
    std::string text = writeToText(airport, "levl");
    EXPECT_EQ(lineAfter(text, "ctry"), "USA");
    EXPECT_EQ(lineAfter(text, "aptp"), "0");  // the airport type, apart from the object type
    EXPECT_EQ(lineAfter(text, "type"), "airp");
    EXPECT_NE(text.find("<lfee>"), std::string::npos);
    EXPECT_EQ(text.find("<fssf>"), std::string::npos);
    EXPECT_EQ(text.find("<city>"), std::string::npos);
    EXPECT_EQ(text.find("<regn>"), std::string::npos);
    EXPECT_EQ(text.find("<rnwy>"), std::string::npos);

    // Only a level stream carries the airport's lines.
    EXPECT_EQ(writeToText(airport, "sveh").find("<name>"), std::string::npos);

    CAirport flagged;
    // Flag tags carry no value; being present sets the bit. lfee and circ give 16 + 8 = 24, and
    // reading adds to the bits already there.
    readFromText(flagged, "<bgno>\n<lfee>\n<circ>\n<endo>\n");
    EXPECT_EQ(flagged.facilityFlags, (1u << 4) | (1u << 3));
    readFromText(flagged, "<bgno>\n<name>\nX\n<endo>\n");
    EXPECT_EQ(flagged.facilityFlags, (1u << 4) | (1u << 3)) << "nothing in a stream clears a flag";
    text = writeToText(flagged, "levl");
    EXPECT_NE(text.find("<lfee>"), std::string::npos);
    EXPECT_NE(text.find("<circ>"), std::string::npos);
}

// Text and binary: the airport type and the object type both come back, and so do the
// runways that know their ends.
TEST(AirportStream, ARoundTripKeepsTheAirportTypeAndTheRunways) {
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        SCOPED_TRACE(mode);
        CAirport airport;
        airport.setPosition(makePosition(kLat, kLon, 1480));
        airport.airportType = 3;
        airport.facilityId = "XZVA";
        airport.name = "ZYLVANE VALLEY";
        airport.city = "ZYLVANE";
        airport.region = 4;
        // 0x81 sets bits 0 and 7, the first and last flags, and unicom[5] below is likewise the
        // last of its array, so a loop that stops short would show.
        airport.facilityFlags = 0x81;
        airport.fssId = "ZVF";
        airport.lightingSchedule = 8;
        airport.fuelTypes = 6;
        airport.unicom[5] = 122.8f;
        airport.magneticVariation = -2.5;
        auto* placed = new CRunway(&airport);
        placed->base.pos = makePosition(kLat, kLon, 0);
        placed->recip.pos = makePosition(kLat + 30, kLon + 30, 0);
        placed->length = 4000;
        airport.addRunway(placed);
        airport.addRunway(new CRunway(&airport));  // no ends: not written

        CAirport back;
        // The first write only measures. Its count sizes the memory stream that takes the second
        // write, so both must use the same stream type, version and mode.
        CCountingStream counting("levl", 1, mode);
        airport.writeTo(counting, nullptr, nullptr);
        CMemoryStream stream(counting.getCount() + 1, "levl", 1, mode);
        airport.writeTo(stream, nullptr, nullptr);
        stream.rewind();
        back.readFrom(stream, 1);

        EXPECT_EQ(back.airportType, 3);
        EXPECT_EQ(back.typeTag(), makeTag("airp"));
        EXPECT_STREQ(back.facilityId.text(), "XZVA");
        EXPECT_STREQ(back.name.text(), "ZYLVANE VALLEY");
        EXPECT_STREQ(back.city.text(), "ZYLVANE");
        EXPECT_EQ(back.region, 4);
        EXPECT_EQ(back.facilityFlags, 0x81u);
        EXPECT_STREQ(back.fssId.text(), "ZVF");
        EXPECT_EQ(back.lightingSchedule, 8);
        EXPECT_TRUE(back.testGestalt(gestalt::simulated)) << "prepared after reading";
        EXPECT_EQ(back.fuelTypes, 6);
        EXPECT_FLOAT_EQ(back.unicom[5], 122.8f);
        EXPECT_DOUBLE_EQ(back.magneticVariation, -2.5);
        ASSERT_EQ(back.getRunwayCount(), 1);
        // The runway read back must name the new airport, not the one it was written from.
        EXPECT_EQ(back.runways.at(1)->airport, &back);
        EXPECT_FLOAT_EQ(back.runways.at(1)->length, 4000.0f);
    }
}

// Files written with the airport type under 'type', ahead of the object type.
TEST(AirportStream, TheOlderSharedTypeLineStillGivesTheAirportType) {
    CAirport airport;
    // The same tag appears twice with different meanings: the number 5 goes to airportType and the
    // text "airp" to the object type. The second read uses aptp for the number, leaving type to
    // the object alone.
    readFromText(airport, "<bgno>\n<type>\n5\n<type>\nairp\n<endo>\n", "levl");
    EXPECT_EQ(airport.airportType, 5);
    EXPECT_EQ(airport.typeTag(), makeTag("airp"));
    readFromText(airport, "<bgno>\n<aptp>\n2\n<type>\nxair\n<endo>\n", "levl");
    EXPECT_EQ(airport.airportType, 2);
    EXPECT_EQ(airport.typeTag(), makeTag("xair"));
}

}  // namespace

namespace {

// The situation holds the reference it was handed: removing the airport gives it back without
// deleting an airport another holder keeps.
class AirportInSituation : public ::testing::Test {
protected:
    // These members are built before SetUp and destroyed after TearDown, so the folder and input
    // managers outlast the situation that runs among them.
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    void SetUp() override { startSituation(); }
    void TearDown() override { stopSituation(); }
};

TEST_F(AirportInSituation, RemovingOrResettingGivesBackOnlyTheSituationsReference) {
    ASSERT_NE(situation, nullptr);
    auto* airport = new CAirport;  // the manager's reference
    // retain raises the count to 2 and the situation takes that second reference. Passing the bare
    // pointer would give away the test's own, and the checks below would read a deleted airport.
    situation->addAirport(airport->retain());
    EXPECT_TRUE(situation->isAirportObject(airport));
    situation->removeObject(airport, 1);
    // removeObject queues the object, so the count is checked after the queue has been emptied.
    situation->deleteQueuedObjects(true);
    EXPECT_EQ(airport->refCount, 1);
    situation->addAirport(airport->retain());
    // Resetting the world is the second way out and must also give back exactly one reference.
    situation->resetWorld(true);
    EXPECT_EQ(airport->refCount, 1);
    airport->release();
}

}  // namespace

namespace {

// The lights by the situation's time of day: noon and midnight over the valley in June.
class AirportLightsByDay : public ::testing::Test {
protected:
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    SPosition savedEye_ = SViewPoint::eye;
    void SetUp() override {
        // The eye is placed before the situation starts, at 47.05 north and 8.15 east in seconds
        // of arc. TearDown undoes the two steps in reverse.
        SViewPoint::setEye(makePosition(169380.0, 29340.0, 1480.0));
        startSituation();
    }
    void TearDown() override {
        stopSituation();
        SViewPoint::setEye(savedEye_);
    }
    void at(int hour) {
        CQelTime t;
        t.setDate(6, 21, 2026);
        t.setTime(hour, 0, 0, 0);
        situation->situationTime = t;
        // Brings the day phase and light into line with the new time; the cases check the phase
        // before they trust a lighting result.
        situation->updateDayPhaseAndLight();
    }
};

TEST_F(AirportLightsByDay, CodeEightNeedsThePilotCodeZeroTheNightOrLowVisibility) {
    ASSERT_NE(situation, nullptr);
    // Code 8 stays dark at midnight even in 2 miles, since neither night nor weather replaces the
    // pilot's request. Code 0 is lit by night in clear air or by day in 2 miles, and code 2 is lit
    // at noon in clear air.
    const struct Case {
        std::int32_t code;
        int hour;
        float visibility;
        bool lit;
    } cases[] = {
        {8, 12, 10, false}, {8, 0, 10, false}, {8, 0, 2, false},  {0, 0, 10, true},
        {0, 12, 2, true},   {0, 12, 10, false}, {2, 12, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " at " << c.hour << " in " << c.visibility << " mi");
        at(c.hour);
        ASSERT_EQ(situation->getDayPhase() == 1, c.hour == 12);
        CAirport airport;
        airport.lightingSchedule = c.code;
        // An airport created while a situation runs may already have a weather record, which would
        // be lost on replacement. Deleting null does nothing, so no check is needed.
        delete airport.weather;
        airport.weather = new CObjectWeatherData;
        CWeatherStatus& status = airport.weather->status;
        status.visibility = c.visibility;
        // Without clouds or rain, visibility is the only weather condition left to decide the
        // case.
        status.clearCloudLayers();
        status.phenomena = 0;
        EXPECT_EQ(airport.lightsOn(), c.lit);
    }
}

}  // namespace
