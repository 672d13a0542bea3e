/*
 * Checks the two static helpers of the site that need no running simulation: the choice of the
 * active runway and the naming of taxi graph files. A table of small airports drives the wind,
 * lights and length rules with an empty plan, and a separate test lets a plan override the wind.
 * Airports are built in memory by addRunway and released at the end of each test.
 */
#include "ui/atc/atcsite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/math/units.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/airport.h"

namespace {

// One runway in the order the tables below list it. Only the first end's heading is given;
// addRunway derives the other. Bit 0 of flags takes the runway out of the wind choice.
struct SRunwayRow {
    const char* key;
    const char* first;
    double firstHeading;
    const char* second;
    float length;
    int firstLights;
    int secondLights;
    std::uint32_t flags;
};

CRunway* addRunway(CAirport& airport, const SRunwayRow& row) {
    auto* r = new CRunway(&airport);
    r->runwayKey = row.key;
    r->base.id = row.first;
    r->base.trueHeading = row.firstHeading;
    r->base.numLightSystems = row.firstLights;
    r->recip.id = row.second;
    // The opposite heading stays within 0 to 360: 270 gives 90, and 0 gives 180.
    r->recip.trueHeading = row.firstHeading >= 180.0 ? row.firstHeading - 180.0 : row.firstHeading + 180.0;
    r->recip.numLightSystems = row.secondLights;
    r->length = row.length;
    r->statusFlags = row.flags;
    airport.addRunway(r);
    return r;
}

struct SChoiceCase {
    const char* what;
    std::vector<SRunwayRow> runways;
    float wind;
    const char* expected;
};

class RunwayChoice : public ::testing::TestWithParam<SChoiceCase> {};

TEST_P(RunwayChoice, TakesTheEndTheWindAndLightsCallFor) {
    const SChoiceCase& c = GetParam();
    auto* airport = new CAirport;
    airport->key = "XTST";
    for (const SRunwayRow& row : c.runways) addRunway(*airport, row);
    // The empty plan forces the choice by wind. The end is tested for null before its id is read.
    const SRunwayChoice choice = CATCSite::chooseActiveRunway(*airport, c.wind, {});
    ASSERT_NE(choice.end, nullptr);
    EXPECT_STREQ(choice.end->id.text(), c.expected) << c.what;
    airport->release();
}

// With wind 270, runway 36/18 is 90 degrees off at both ends, and a tie goes to the first end,
// hence "36" where 27 is flagged. In the fourth case heading 250 is 20 degrees off and 280 is 10
// off; the gain of 10 is below 30, the lights are equal, and 4000 ft is shorter than 8000, so "25"
// stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunwayChoice,
    ::testing::Values(
        SChoiceCase{"a later runway 90 degrees better replaces the first",
                    {{"3618", "36", 0.0, "18", 5000, 0, 0, 0}, {"2709", "27", 270.0, "09", 5000, 0, 0, 0}}, 270.0f, "27"},
        SChoiceCase{"the second end is scored though the first is a candidate",
                    {{"0927", "09", 90.0, "27", 5000, 0, 0, 0}}, 270.0f, "27"},
        SChoiceCase{"a later runway no better aligned is passed over",
                    {{"2709", "27", 270.0, "09", 5000, 0, 0, 0}, {"1836", "18", 180.0, "36", 5000, 0, 0, 0}}, 270.0f, "27"},
        SChoiceCase{"within 30 degrees a better aligned end without more lights keeps the longer",
                    {{"2507", "25", 250.0, "07", 8000, 0, 0, 0}, {"2810", "28", 280.0, "10", 4000, 0, 0, 0}}, 270.0f, "25"},
        SChoiceCase{"within 30 degrees the same lights on a runway as long win",
                    {{"2507", "25", 250.0, "07", 4000, 0, 0, 0}, {"2810", "28", 280.0, "10", 4000, 0, 0, 0}}, 270.0f, "28"},
        SChoiceCase{"within 30 degrees more lights win on a shorter runway",
                    {{"2507", "25", 250.0, "07", 8000, 0, 0, 0}, {"2810", "28", 280.0, "10", 3000, 2, 0, 0}}, 270.0f, "28"},
        SChoiceCase{"a runway never chosen is skipped",
                    {{"3618", "36", 0.0, "18", 5000, 0, 0, 0}, {"2709", "27", 270.0, "09", 5000, 0, 0, 1}}, 270.0f, "36"},
        SChoiceCase{"with only closed runways the first runway's first end",
                    {{"3618", "36", 0.0, "18", 5000, 0, 0, 1}, {"2709", "27", 270.0, "09", 5000, 0, 0, 1}}, 270.0f, "36"}));

TEST(RunwayChoicePlan, ThePlanRunwayOfThisAirportBeatsTheWind) {
    auto* airport = new CAirport;
    airport->key = "XTST";
    addRunway(*airport, {"3618", "36", 0.0, "18", 5000, 0, 0, 0});
    addRunway(*airport, {"2709", "27", 270.0, "09", 5000, 0, 0, 0});
    // The first entry names a runway that exists here but under another airport's key, and the
    // second a runway that does not exist. Only the third matches, and its "18" is the reciprocal
    // end, although the wind favours 27.
    const std::vector<SPlanRunway> plan = {{"XOTH", "2709", "27"}, {"XTST", "9999", "99"}, {"XTST", "3618", "18"}};
    SRunwayChoice choice = CATCSite::chooseActiveRunway(*airport, 270.0f, plan);
    ASSERT_NE(choice.end, nullptr);
    EXPECT_STREQ(choice.end->id.text(), "18") << "the other airport's and the unknown runway are passed over";
    choice = CATCSite::chooseActiveRunway(*airport, 270.0f, {{"XTST", "3618", "36"}});
    EXPECT_STREQ(choice.end->id.text(), "36");
    airport->release();
}

TEST(TaxiGraphFile, DeviceNamesGetAnUnderscoreAndNamesStayInTheProgramFolder) {
    struct Case {
        const char* id;
        const char* file;  // null: refused
    };
    // Lower case input comes out in upper case. "CONX" shows that a device name counts only as the
    // whole identifier, and the last three are refused because they carry path or drive
    // characters.
    const Case cases[] = {{"CON", "CON_.bgr"}, {"prn", "PRN_.bgr"}, {"COM", "COM_.bgr"}, {"LPT", "LPT_.bgr"},
                          {"CONX", "CONX.bgr"}, {"ZVA", "ZVA.bgr"}, {"../x", nullptr}, {"/etc/x", nullptr},
                          {"C:X", nullptr}};
    for (const Case& c : cases) {
        char out[64];
        const bool ok = CATCSite::taxiGraphFileName(c.id, out, sizeof out);
        EXPECT_EQ(ok, c.file != nullptr) << c.id;
        if (ok && c.file) {
            EXPECT_STREQ(out, c.file) << c.id;
        }
    }
    // "LONGER.bgr" needs 11 bytes with its terminator, so it cannot fit in 6 and must be refused,
    // not shortened.
    char small[6];
    EXPECT_FALSE(CATCSite::taxiGraphFileName("LONGER", small, sizeof small)) << "a name that does not fit";
}

}  // namespace
