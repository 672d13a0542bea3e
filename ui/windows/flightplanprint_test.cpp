/*
 * Checks the printed flight plan by reading it back. A test builds a plan from hand-filled
 * waypoints, renders it to PDF, has pdftotext turn it into words with positions, and compares
 * these with the expected lines, columns and pages. The fixture holds the plan, equipment and
 * airport data, so a test fills those first and calls printedWords afterwards. Helpers write
 * airport, navaid and fix data into raw records at fixed byte offsets, which must agree with the
 * layout the renderer reads. The last test needs no PDF: it writes database records and queries
 * the navigation database's airport source.
 */
#include "ui/windows/flightplanprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "platform/testing/temp_folder.h"

namespace {

// Logical units of the printable area: 300 an inch, from its corner a quarter inch in.
constexpr double kPrintWidth = 2400.0;
// Where the leg table begins: 2400 / 20 = 120 units, or 0.4 inch, from the left edge of the
// printable area.
constexpr double kPrintMargin = kPrintWidth / 20.0;
// Distance between tab stops, 2400 / 9 = 266.7 units. Stop n lies at 120 + n * 266.7, so stop 3 is
// at 920 and stop 7 at about 1987.
constexpr double kPrintLegColumn = kPrintWidth / 9.0;

// A word of the printout with its top left corner. y grows downwards, so a larger y is lower on
// the page.
struct SPrintedWord {
    int page;
    double x, y;
    std::string text;
};

// Leaves out the closing zero, so a text may fill its field to the last byte: a four-letter code
// at 14 ends just where the next field starts at 18. Bytes after a shorter text stay as the
// waypoint's constructor left them.
void printPutText(unsigned char* record, int offset, const char* text) {
    std::memcpy(record + offset, text, std::strlen(text));
}
// Offsets such as 89 and 109 are not multiples of four, so the bytes are copied instead of stored
// through an int pointer. They keep the machine's own byte order.
void printPutInt(unsigned char* record, int offset, std::int32_t value) { std::memcpy(record + offset, &value, 4); }
void printPutDouble(unsigned char* record, int offset, double value) { std::memcpy(record + offset, &value, 8); }

// The key is what the airport source is asked for, so it must equal the one a test uses in
// runwaysOf and commsOf. With an empty icao the printout names the airport by faa.
CFPAirportWaypoint* printAirport(const char* key, const char* icao, const char* faa, const char* name, int elevation) {
    auto* w = new CFPAirportWaypoint;
    w->databaseKey = key;
    printPutText(w->airportRecord, 14, icao);
    printPutText(w->airportRecord, 18, faa);
    printPutText(w->airportRecord, 23, name);
    printPutInt(w->airportRecord, 109, elevation);
    return w;
}

// The id has the five bytes from 14 up to the name at 19; a shorter one is passed with blanks at
// its end, as in "ABC  ".
CFPNavaidWaypoint* printNavaid(const char* id, int type, double mhz) {
    auto* w = new CFPNavaidWaypoint;
    printPutText(w->record, 14, id);
    printPutText(w->record, 19, "Somewhere");
    printPutDouble(w->record, 59, mhz);
    printPutInt(w->record, 89, type);
    return w;
}

CFPWaypoint* printUserPoint(const char* name, double altitude = 3000.0) {
    auto* w = new CFPUserWaypoint;
    w->userName = name;
    w->altitude = altitude;
    return w;
}

// Turns degrees into arc seconds: 48 becomes 172800. The second coordinate is the same for each
// point, so a plan with falling latitudes runs due south, on a true course of 180 degrees.
CFPWaypoint* placedAt(CFPWaypoint* w, double latitudeDegrees) {
    w->position = makePosition(latitudeDegrees * 3600.0, 8.0 * 3600.0, 0.0);
    return w;
}

// Airports the test names, with the given runways and frequencies.
class CPrintedAirports final : public CPrintAirportData {
public:
    // Indexing the map adds an empty list for an unknown key, so an airport the test gave no data
    // simply has no runways.
    std::vector<SPrintRunway> runways(const std::string& key) override { return runwaysOf[key]; }
    std::vector<SPrintComm> comms(const std::string& key) override { return commsOf[key]; }
    std::map<std::string, std::vector<SPrintRunway>> runwaysOf;
    std::map<std::string, std::vector<SPrintComm>> commsOf;
};

// Counting from 100 keeps the numbers at three digits, and each name is a distinct word to search
// for. "TWR" with 7 gives TWR100 at 118.00 up to TWR106 at 118.30. The trailing blanks vanish when
// the printout is split into words.
std::vector<SPrintComm> printNumberedComms(const char* prefix, int count) {
    std::vector<SPrintComm> comms;
    for (int i = 0; i < count; ++i) comms.push_back({prefix + std::to_string(100 + i) + "  ", 118.0 + i * 0.05});
    return comms;
}

class PrintoutTest : public ::testing::Test {
protected:
    // The printout's words as the PDF reader finds them, in logical units, pages from 1.
    std::vector<SPrintedWord> printedWords() {
        const std::optional<std::string> pdf = renderFlightPlanPdf(plan, equipment, airports);
        // An empty list stands both for a plan that printed nothing and for a pdftotext that
        // failed, so tests assert on the words before using them.
        if (!pdf) return {};
        folder.write("plan.pdf", *pdf);
        const std::string command = "pdftotext -q -bbox " + folder / "plan.pdf" + " " + folder / "plan.html";
        if (std::system(command.c_str()) != 0) return {};
        const std::string html = folder.read("plan.html");
        std::vector<SPrintedWord> words;
        int page = 0;
        // A single pattern for page starts and words keeps the matches in document order, so the
        // page count is right whenever a word is met. A page start leaves the three groups empty.
        const std::regex item(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), item); it != std::sregex_iterator(); ++it) {
            if ((*it)[0].str() == "<page ") {
                ++page;
                continue;
            }
            std::string text = (*it)[3];
            // The reader's HTML writes & as an entity; it is decoded so that tests can search for
            // plain text.
            for (std::size_t p; (p = text.find("&amp;")) != std::string::npos;) text.replace(p, 5, "&");
            // From PDF points, 72 an inch, to logical units: 18 points are the quarter-inch
            // corner, 300 / 72 the scale. A word at 46.8 points gives 28.8 * 300 / 72 = 120, the
            // margin.
            words.push_back(
                {page, (std::stod((*it)[1]) - 18.0) * 300.0 / 72.0, (std::stod((*it)[2]) - 18.0) * 300.0 / 72.0, text});
        }
        return words;
    }

    // Compares whole words and returns the first match; page 0 accepts every page. The pointer
    // leads into the list passed in, which must outlive it, and is null when the word is absent.
    static const SPrintedWord* find(const std::vector<SPrintedWord>& words, const std::string& text, int page = 0) {
        for (const SPrintedWord& w : words)
            if (w.text == text && (page == 0 || w.page == page)) return &w;
        return nullptr;
    }
    // The words of the line that holds the word, left to right.
    static std::string lineOf(const std::vector<SPrintedWord>& words, const SPrintedWord& word) {
        std::vector<const SPrintedWord*> line;
        // Four units, about one point, allow for small differences in the top edges of words on a
        // line, yet stay far below the line spacing of more than 30.
        for (const SPrintedWord& w : words)
            if (w.page == word.page && std::abs(w.y - word.y) < 4.0) line.push_back(&w);
        // The reader's order need not run along the line, so the words are put in order by x.
        std::sort(line.begin(), line.end(), [](const SPrintedWord* a, const SPrintedWord* b) { return a->x < b->x; });
        std::string text;
        for (const SPrintedWord* w : line) text += (text.empty() ? "" : " ") + w->text;
        return text;
    }

    TempFolder folder;
    CFlightPlan plan;
    // The three weights add up to the ramp weight: 1500 + 340.5 + 240 = 2080.5, which prints as
    // 2080.
    SFlightPlanEquipment equipment{"Zylhawk Trainer", "N123AB", 1500.0, 340.5, 240.0, 40.0};
    CPrintedAirports airports;
};

TEST_F(PrintoutTest, APlanOfOneWaypointPrintsNothing) {
    plan.waypoints.append(printUserPoint("ALONE"));
    EXPECT_FALSE(renderFlightPlanPdf(plan, equipment, airports).has_value());
    // A PDF written under a relative name would land in this folder and break the check that it is
    // empty.
    ScopedCurrentFolder inFolder(folder.path());
    printFlightPlan(nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The first and last waypoints supply the DEPARTURE and ARRIVAL lines. Between them come a navaid
// with every column filled, a fix with little more than an altitude, and a point with a negative
// altitude.
TEST_F(PrintoutTest, TheFirstPageSumsTheWeightsAndTheLegRowsPrintEachValueUnderItsHeading) {
    CFPAirportWaypoint* from = printAirport("KXYZ001", "KXYZ", "XYZ", "Home Field", 420);
    from->departureTime.setDate(7, 4, 2001);
    from->departureTime.hour = 9;
    from->departureTime.minute = 5;
    from->departureTime.second = 3;
    from->departureTime.ms = 7;
    plan.waypoints.append(placedAt(from, 48.0));
    CFPNavaidWaypoint* vor = printNavaid("ABC  ", 17, 113.9);
    vor->altitude = 18500.0;
    vor->speed = 168.9;  // feet a second: 100 knots
    // Distances are in feet, 6076 to the nautical mile, so the row shows 2.5.
    vor->legDistance = 2.5 * 6076.0;
    vor->legTime.hours = 1;
    vor->legTime.minutes = 7;
    // Subtracted from the true course: 180 - 5 prints as 175.
    vor->magneticVariation = 5.0f;
    plan.waypoints.append(placedAt(vor, 47.5));
    CFPWaypointWaypoint* fix = new CFPWaypointWaypoint;
    printPutText(fix->record, 14, "FIXXY");
    fix->altitude = 9500.0;
    plan.waypoints.append(placedAt(fix, 47.0));
    plan.waypoints.append(placedAt(printUserPoint("LOWPT", -3000.0), 46.5));
    // Without an ICAO code the ARRIVAL line has to fall back on X12.
    CFPAirportWaypoint* to = printAirport("X12001", "", "X12", "Away Strip", 15);
    to->arrivalTime.setDate(12, 31, 2002);
    to->arrivalTime.hour = 14;
    plan.waypoints.append(placedAt(to, 46.0));

    const std::vector<SPrintedWord> words = printedWords();
    ASSERT_FALSE(words.empty());
    const SPrintedWord* equipmentWord = find(words, "EQUIPMENT:");
    ASSERT_NE(equipmentWord, nullptr);
    EXPECT_EQ(lineOf(words, *equipmentWord), "EQUIPMENT: Zylhawk Trainer (N123AB)");
    EXPECT_EQ(lineOf(words, *find(words, "Ramp")), "Ramp Weight: 2080");
    EXPECT_EQ(lineOf(words, *find(words, "Fuel")), "Fuel Weight: 240 (40 gals.)");
    EXPECT_EQ(lineOf(words, *find(words, "DEPARTURE:")), "DEPARTURE: KXYZ - Home Field");
    EXPECT_NE(find(words, "7/4/2001"), nullptr);
    EXPECT_NE(find(words, "9:05:03:007"), nullptr);
    EXPECT_EQ(lineOf(words, *find(words, "ARRIVAL:")), "ARRIVAL: X12 - Away Strip");
    // This must be a whole word, so milliseconds that were not set are left off, while the
    // departure's 7 prints as :007.
    EXPECT_NE(find(words, "14:00:00"), nullptr);

    const SPrintedWord* navaidName = find(words, "ABC");
    ASSERT_NE(navaidName, nullptr);
    // 18500 feet prints as a flight level, 18500 / 100 = 185, whereas the 9500 of the next row
    // stays in feet.
    EXPECT_EQ(lineOf(words, *navaidName), "ABC (VOR/DME) 113.90 2.5 01:07 FL185 175\xC2\xB0 100");
    EXPECT_EQ(lineOf(words, *find(words, "FIXXY")), "FIXXY 0.0 00:00 9500 180\xC2\xB0 N\\A");
    // An altitude of -3000 prints as N\A, as a speed that was not set does; unset distance and
    // time print as zeros.
    EXPECT_EQ(lineOf(words, *find(words, "LOWPT")), "LOWPT 0.0 00:00 N\\A 180\xC2\xB0 N\\A");

    // Each value starts at its heading's tab stop.
    const struct {
        const char* heading;
        const char* value;
        // In steps of kPrintLegColumn from the margin. Stop 1 has no heading, as the waypoint's
        // name and type take two columns; FREQ starts at 120 + 2 * 266.7 = 653.
        int stop;
    } columns[] = {{"WAYPOINT", "ABC", 0}, {"FREQ", "113.90", 2},     {"LEG", "2.5", 3},  {"TIME", "01:07", 4},
                   {"ALT", "FL185", 5},    {"MAG", "175\xC2\xB0", 6}, {"SPEED", "100", 7}};
    for (const auto& c : columns) {
        const SPrintedWord* heading = find(words, c.heading);
        const SPrintedWord* value = find(words, c.value);
        ASSERT_TRUE(heading && value) << c.heading;
        EXPECT_NEAR(heading->x, kPrintMargin + c.stop * kPrintLegColumn, 2.0) << c.heading;
        EXPECT_NEAR(value->x, heading->x, 2.0) << c.value;
    }
}

TEST_F(PrintoutTest, AnAirportListsRunwaysAndFrequenciesSideBySide) {
    plan.waypoints.append(printAirport("KXYZ001", "KXYZ", "XYZ", "Home Field", 420));
    plan.waypoints.append(printUserPoint("NEXT"));
    // Three runways against seven frequencies, so the longer list decides the height of the block.
    airports.runwaysOf["KXYZ001"] = {
        {"09", "27", 5000, 100, 110.3}, {"18", "36", 3200, 75, 0.0}, {"04", "22", 2800, 60, 0.0}};
    airports.commsOf["KXYZ001"] = printNumberedComms("TWR", 7);

    const std::vector<SPrintedWord> words = printedWords();
    const SPrintedWord* header = find(words, "ELEV.");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(lineOf(words, *header), "KXYZ (Home Field) ELEV. 420 FT.");
    EXPECT_NEAR(header->x, kPrintMargin + 6 * kPrintLegColumn, 2.0);
    std::vector<const SPrintedWord*> rows;
    for (int i = 0; i < 7; ++i) rows.push_back(find(words, "TWR" + std::to_string(100 + i)));
    // All seven rows must exist before the lines below dereference them.
    ASSERT_TRUE(std::find(rows.begin(), rows.end(), nullptr) == rows.end());
    const double lineHeight = rows[1]->y - rows[0]->y;
    EXPECT_GT(lineHeight, 30.0);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(rows[static_cast<std::size_t>(i)]->y, rows[0]->y + i * lineHeight, 1.0);
    // Line i pairs frequency i with runway i. The third runway has no ILS, so its line ends with
    // the size, and from the fourth line on only frequencies remain.
    EXPECT_EQ(lineOf(words, *rows[0]), "TWR100 118.00 09\\27 5000x100 110.30");
    EXPECT_EQ(lineOf(words, *rows[2]), "TWR102 118.10 04\\22 2800x60");
    EXPECT_EQ(lineOf(words, *rows[3]), "TWR103 118.15");
    EXPECT_NEAR(find(words, "09\\27")->x, kPrintMargin + 3 * kPrintLegColumn, 2.0);
    // The seven lines are the block: the leg table's heading follows the last.
    const SPrintedWord* legHeading = find(words, "WAYPOINT");
    ASSERT_NE(legHeading, nullptr);
    // Allows 0 to 6 units beyond the next line. Were the runways listed below the frequencies, the
    // heading would be three lines lower.
    EXPECT_NEAR(legHeading->y, rows[6]->y + lineHeight + 3.0, 3.0);
}

TEST_F(PrintoutTest, AWaypointThatDoesNotFitStartsTheNextPageUnderTheTitle) {
    plan.waypoints.append(printAirport("KXYZ001", "KXYZ", "XYZ", "Home Field", 420));
    for (int i = 0; i < 30; ++i) plan.waypoints.append(printUserPoint(("P" + std::to_string(100 + i)).c_str()));
    plan.waypoints.append(printAirport("BIG0001", "KBIG", "BIG", "Big Field", 10));
    // Thirty lines no longer fit below the thirty rows of page 1, so the airport moves to page 2.
    airports.commsOf["BIG0001"] = printNumberedComms("BIG", 30);
    plan.waypoints.append(printUserPoint("AFTER"));
    plan.waypoints.append(printAirport("HUGE001", "KHUG", "HUG", "Huge Field", 10));
    airports.commsOf["HUGE001"] = printNumberedComms("HUG", 100);
    plan.waypoints.append(printUserPoint("LAST"));

    const std::vector<SPrintedWord> words = printedWords();
    ASSERT_FALSE(words.empty());
    for (int i = 0; i < 30; ++i) {
        const SPrintedWord* row = find(words, "P" + std::to_string(100 + i));
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->page, 1);
        // The printable height: 11 inches less a quarter at top and bottom, 10.5 * 300 = 3150.
        EXPECT_LT(row->y, 3150.0);
    }
    const SPrintedWord* big = find(words, "KBIG");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->page, 2);
    // The title is on every page, so the search names the page; otherwise it would return the one
    // on page 1.
    const SPrintedWord* title = find(words, "Zylvane", 2);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(lineOf(words, *title), "Zylvane Flight Plan 2");
    EXPECT_LT(title->y, big->y);
    EXPECT_EQ(find(words, "AFTER")->page, 2);
    // A block taller than a page is cut at the page's end; the plan goes on after it.
    EXPECT_EQ(find(words, "HUG100")->page, 3);
    // The frequencies past the end of page 3 are dropped, not carried over; page 4 goes on with
    // the next waypoint.
    EXPECT_EQ(find(words, "HUG199"), nullptr);
    for (const SPrintedWord& w : words) EXPECT_LT(w.y, 3150.0) << w.text;
    EXPECT_EQ(find(words, "LAST")->page, 4);
    EXPECT_EQ(lineOf(words, *find(words, "Zylvane", 4)), "Zylvane Flight Plan 4");
}

using PrintAirportDatabaseTest = NavDBTest;

// The localizer of a runway is the first record flagged 0x40 of its first end, else of its second.
TEST_F(PrintAirportDatabaseTest, RunwaysCarryTheirLocalizerAndCommsTheirFirstFrequency) {
    const SDBSchema& runway = runwaySchema();
    // Runway, localizer and communication records all carry KXYZ, the key the queries below ask
    // for.
    const auto runwayRecord = [&](const char* key, const char* end1, const char* end2, int length, int width) {
        DBRecord r = recordWith(runway, {{"rkey", key}, {"rapt", "KXYZ"}, {"beid", end1}, {"reid", end2}});
        setRecordInt(runway, r, "rlen", length);
        setRecordInt(runway, r, "rwid", width);
        return r;
    };
    writeDb(runway, {runwayRecord("R1", "06", "24", 7200, 150), runwayRecord("R2", "15", "33", 4600, 100),
                     runwayRecord("R3", "10", "28", 3000, 75)});
    const SDBSchema& ils = ilsSchema();
    const auto ilsRecord = [&](const char* key, const char* end, int type, double mhz) {
        DBRecord r = recordWith(ils, {{"ikey", key}, {"iapt", "KXYZ"}, {"irwy", end}});
        setRecordInt(ils, r, "ityp", type);
        setRecordDouble(ils, r, "ifrq", mhz);
        return r;
    };
    // Runway 06\24 skips I1, which lacks the 0x40 flag, and takes 110.3 from its second end. 0x41
    // contains 0x40, so 15\33 takes 109.5 from its first end and 111.1 is not used. 10\28 has no
    // record and keeps 0.
    writeDb(ils, {ilsRecord("I1", "06", 0x10, 108.1), ilsRecord("I2", "24", 0x40, 110.3),
                  ilsRecord("I3", "15", 0x41, 109.5), ilsRecord("I4", "33", 0x40, 111.1)});
    const SDBSchema& comm = commSchema();
    const auto commRecord = [&](const char* key, const char* name, double mhz) {
        DBRecord r = recordWith(comm, {{"ckey", key}, {"capt", "KXYZ"}, {"cnam", name}});
        setRecordDouble(comm, r, "cfq1", mhz);
        return r;
    };
    writeDb(comm, {commRecord("C1", "TOWER", 118.3), commRecord("C2", "GROUND", 121.9)});

    std::vector<SPrintRunway> runways = navigationDatabaseAirports().runways("KXYZ");
    // Sorted so that the test does not depend on the order in which the database returns records.
    std::sort(runways.begin(), runways.end(), [](const auto& a, const auto& b) { return a.end1 < b.end1; });
    ASSERT_EQ(runways.size(), 3u);
    const struct {
        const char* end1;
        const char* end2;
        int length, width;
        double ils;
    } expected[] = {{"06", "24", 7200, 150, 110.3}, {"10", "28", 3000, 75, 0.0}, {"15", "33", 4600, 100, 109.5}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runways[i].end1, expected[i].end1);
        EXPECT_EQ(runways[i].end2, expected[i].end2);
        EXPECT_EQ(runways[i].length, expected[i].length) << i;
        EXPECT_EQ(runways[i].width, expected[i].width) << i;
        EXPECT_NEAR(runways[i].ilsMHz, expected[i].ils, 1e-9) << i;
    }
    std::vector<SPrintComm> comms = navigationDatabaseAirports().comms("KXYZ");
    std::sort(comms.begin(), comms.end(), [](const auto& a, const auto& b) { return a.mhz < b.mhz; });
    ASSERT_EQ(comms.size(), 2u);
    // Just the start is compared, so blanks that pad the name do not matter.
    EXPECT_EQ(comms[0].name.substr(0, 5), "TOWER");
    EXPECT_NEAR(comms[0].mhz, 118.3, 1e-9);
    EXPECT_EQ(comms[1].name.substr(0, 6), "GROUND");
    // An unknown airport gives an empty list, not an error.
    EXPECT_TRUE(navigationDatabaseAirports().runways("NONE").empty());
}

}  // namespace
