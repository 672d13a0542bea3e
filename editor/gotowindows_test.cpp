/*
 * Drives the go-to windows through their buttons against a small airport database written to disk
 * for each test. The tests fill in fields, press find or goto, and then read the fields, the
 * target and the marker. A successful goto deletes the window, so those tests check the global
 * pointer and don't touch their own pointer again.
 */
#include "editor/gotowindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "editor/testing/editor_windows.h"
#include "support/tag.h"

namespace {

struct SGotoAirport {
    const char* name;
    const char* icao;
    const char* faa;
    double latitude;  // arc seconds
};

class GotoWindows : public EditorWindowTest {
protected:
    GotoWindows() {
        // The codes overlap on purpose: XZVB is the FAA code of NORTH FIELD and the ICAO code of
        // WEST FIELD. Each latitude is different, so it tells which record was found.
        writeAirports({{"ZYLVANE VALLEY", "XZVA", "ZVA", 170000.0},
                       {"SOUTH FIELD", "", "XZS", 160000.0},
                       {"NORTH FIELD", "KQQQ", "XZVB", 180000.0},
                       {"WEST FIELD", "XZVB", "ZVB", 150000.0}});
    }
    // Removes an airport window that a test left open; when the pointer is null the delete does
    // nothing.
    ~GotoWindows() override { delete gSEGotoAirportWindow; }

    // A separate void function because ASSERT_TRUE returns from the function it is in, which a
    // constructor doesn't allow.
    static void writeAirports(const std::vector<SGotoAirport>& airports) {
        const SDBSchema& schema = airportSchema();
        std::vector<DBRecord> records;
        int key = 0;
        for (const auto& a : airports) {
            DBRecord r = newRecord(schema);
            // Gives every airport its own key: A1, A2 and so on.
            setRecordText(schema, r, "akey", "A" + std::to_string(++key));
            setRecordText(schema, r, "aica", a.icao);
            setRecordText(schema, r, "afaa", a.faa);
            setRecordText(schema, r, "anam", a.name);
            setRecordDouble(schema, r, "alat", a.latitude);
            setRecordDouble(schema, r, "alon", 30000.0);
            records.push_back(std::move(r));
        }
        std::filesystem::create_directories("database");
        ASSERT_TRUE(writeDatabase("database", schema, records, 1));
    }
    static std::string field(CZylWindow& window, const char* id) { return textOf(window.findById(makeTag(id))); }
};

// The typed texts are in lower case and "zylvane" is only the start of a name, so upper-casing and
// matching by beginning are covered too.
TEST_F(GotoWindows, IdentifiersAreSearchedByFaaCodeThenIcaoCodeAndNamesShowTheIcaoCodeFirst) {
    struct {
        const char* icao;
        const char* name;
        const char* shownId;
        const char* shownName;
        double latitude;
    } cases[] = {
        {"xzva", "", "XZVA", "ZYLVANE VALLEY", 170000.0},  // only an ICAO code: the second search
        {"xzvb", "", "XZVB", "NORTH FIELD", 180000.0},     // the FAA code wins over an ICAO code
        {"", "zylvane", "XZVA", "ZYLVANE VALLEY", 170000.0},
        {"", "south", "XZS", "SOUTH FIELD", 160000.0},  // no ICAO code: the FAA one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.icao) + c.name);
        auto* window = new CSEGotoAirportWindow;
        window->setChildText(makeTag("icao"), c.icao);
        window->setChildText(makeTag("name"), c.name);
        press(*window, "find");
        EXPECT_EQ(field(*window, "icao"), c.shownId);
        EXPECT_EQ(field(*window, "name"), c.shownName);
        EXPECT_NEAR(window->target.latitude, c.latitude, 1e-6);
        EXPECT_EQ(window->target.altitude, 0.0);
        // Find leaves the window open, so each case deletes its own.
        delete window;
    }
}

// "SOUTH" alone would find SOUTH FIELD; the unknown identifier beside it must stop the name from
// being tried.
TEST_F(GotoWindows, AnUnknownAirportChangesNothingAndGoingThereKeepsTheWindow) {
    marker->setPosition(makePosition(1000.0, 2000.0, 0.0));
    auto* window = new CSEGotoAirportWindow;
    window->setChildText(makeTag("icao"), "qqzz");
    window->setChildText(makeTag("name"), "SOUTH");
    press(*window, "goto");
    ASSERT_EQ(gSEGotoAirportWindow, window);
    EXPECT_EQ(field(*window, "icao"), "qqzz");
    EXPECT_EQ(field(*window, "name"), "SOUTH");
    // The target still has its starting value, as a failed search doesn't set it.
    EXPECT_EQ(window->target.latitude, 0.0);
    EXPECT_EQ(marker->position().latitude, 1000.0);
}

TEST_F(GotoWindows, GoingToAnAirportMovesTheMarkerAndClosesTheWindow) {
    // A leftover offset and drag, set so the checks below can see them cleared.
    gEditOffset = SVector(5.0, 0.0, 5.0);
    gDraggingSelected = 1;
    auto* window = new CSEGotoAirportWindow;
    window->setChildText(makeTag("icao"), "XZVA");
    press(*window, "goto");
    EXPECT_EQ(gSEGotoAirportWindow, nullptr);
    EXPECT_NEAR(marker->position().latitude, 170000.0, 1e-6);
    EXPECT_NEAR(marker->position().longitude.value, 30000.0, 1e-6);
    EXPECT_EQ(gDraggingSelected, 0);
    EXPECT_EQ(gEditOffset.x, 0.0);
}

TEST_F(GotoWindows, TheLocationWindowShowsTheMarkerAndGoesToTheTypedPlace) {
    marker->setPosition(makePosition(169200.0, 30000.0, 0.0));  // 47 00 N, 8 20 E
    auto* window = new CSEGotoLocationWindow;
    const std::string shown = field(*window, "lati");
    EXPECT_FALSE(shown.empty());
    // Moves the marker away first, so only the texts in the window can bring it back.
    marker->setPosition(makePosition(0.0, 0.0, 0.0));
    press(*window, "goto");  // the shown texts read back as the place they show
    EXPECT_EQ(gSEGotoLocationWindow, nullptr);
    // One arc second of tolerance, since the place has been through text and back.
    EXPECT_NEAR(marker->position().latitude, 169200.0, 1.0);
    EXPECT_NEAR(marker->position().longitude.value, 30000.0, 1.0);
}

}  // namespace
