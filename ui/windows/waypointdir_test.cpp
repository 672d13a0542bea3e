/*
 * Runs the waypoint directory window against small invented databases, without a user at the
 * controls. The fixture writes the data files and blanks the remembered country and state, then
 * helpers press buttons, pick rows and move a test clock, because a search starts only in an idle
 * pass after its delay. Tests therefore set the criteria first, press search, advance the clock,
 * call idle, and only then read the table, the status text or the selection. A receiver records
 * the window's broadcasts in order. The teleport tests add a loaded situation with a vehicle, and
 * check where it ends up and which windows survive.
 */
#include "ui/windows/waypointdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/math/units.h"
#include "core/navdb/database.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "engine/testing/draw_state.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "wincore/testing/joystick_manager.h"
#include "support/testing/scoped_seam.h"
#include "ui/windows/teleport.h"
#include "ui/windows/windowsworld.h"

namespace {

// Receives the directory's broadcasts; takes the waypoint it is offered on 'wsel'.
class DirectoryWatcher : public CReceiver {
public:
    // Each event is logged before it is acted on, so the log keeps the broadcast order. The datum
    // is treated as a directory only for 'wsel'; other events may carry something else. A second
    // 'wsel' would free the waypoint taken by the first.
    void notify(std::uint32_t event, std::uint32_t, void* datum) override {
        events.push_back(event);
        if (event == makeTag("wsel"))
            chosen.reset(static_cast<CUIWaypointDirectory*>(datum)->getSelectedWaypoint(true));
    }
    std::vector<std::uint32_t> events;
    std::unique_ptr<CFPWaypoint> chosen;
};

class WaypointDirectoryTest : public NavDBTest {
protected:
    // The layouts are copied with an error code, so a failed copy does not throw here; existing
    // files are kept. The body runs after the members are initialised, so the saved country and
    // state are taken before the two globals are blanked.
    WaypointDirectoryTest() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        country_[0] = state_[0] = '\0';
        const SDBSchema& c = countrySchema();
        writeDb(c, {recordWith(c, {{"ccod", "XZ"}, {"cnam", "ZYLVANIA"}}),
                    recordWith(c, {{"ccod", "XQ"}, {"cnam", "QUELLAND"}}),
                    recordWith(c, {{"ccod", "XA"}, {"cnam", "AARDLAND"}})});
        // A state's key is its country code followed by its own code: XZ and LW give XZLW. The
        // code LW alone is therefore ambiguous between ZYLVANIA and AARDLAND, and QUELLAND is left
        // without states on purpose of the state list test.
        const SDBSchema& s = stateSchema();
        // Two countries have a state called LOWLANDS; AARDLAND's comes first by name.
        writeDb(s, {recordWith(s, {{"skey", "XZLW"}, {"snam", "LOWLANDS"}}),
                    recordWith(s, {{"skey", "XZHL"}, {"snam", "HIGHLANDS"}}),
                    recordWith(s, {{"skey", "XALW"}, {"snam", "LOWLANDS"}})});
        const SDBSchema& w = waypointSchema();
        writeDb(w, {recordWith(w, {{"wkey", "ZYLEN"}, {"wnam", "ZYLEN"}, {"wcty", "XZ"}, {"wsta", "LW"}})});
    }

    // 250 airports in ZYLVANIA, named in no particular order; every fifth in the highlands.
    // The last has no FAA identifier.
    void writeAirports(int count = 250) {
        // Multiplying by 37 shuffles the names without repeating one, as long as the count is no
        // multiple of 37. With 250 airports, number 1 is FIELD 037 and number 249 is FIELD 213.
        // The zero padding makes text order equal number order.
        const SDBSchema& a = airportSchema();
        std::vector<DBRecord> list;
        for (int i = 0; i < count; ++i) {
            char key[12], name[24], faa[8];
            std::snprintf(key, sizeof key, "K%04d", i);
            std::snprintf(name, sizeof name, "FIELD %03d", (i * 37) % count);
            std::snprintf(faa, sizeof faa, "F%03d", i);
            DBRecord r = recordWith(a, {{"akey", key},
                                        {"anam", name},
                                        {"afaa", i == count - 1 ? "" : faa},
                                        {"aica", std::string("XZ") + (faa + 1)},
                                        {"actr", "XZ"},
                                        {"asta", i % 5 == 0 ? "HL" : "LW"}});
            // The elevation differs per airport, so a row can be traced to its record: number 249
            // has 1249. The owner value 3 is the one the table shows as Military.
            setRecordInt(a, r, "aown", 3);
            setRecordInt(a, r, "aelv", 1000 + i);
            list.push_back(r);
        }
        writeDb(a, list);
    }

    // The control is handed its own action notice, as a press would do. The assertion leaves only
    // this helper, so a test carries on after a missing control. Nothing is touched after the
    // notice, because the press may delete the window and the control with it.
    static void act(CUIWaypointDirectory& window, const char* id) {
        CComponent* c = window.findById(makeTag(id));
        ASSERT_NE(c, nullptr) << id;
        c->notice(c, kNoticeAction, 0);
    }
    // Gives null both for an unknown id and for a control that is not a table.
    static CTableList* table(CUIWaypointDirectory& window, const char* id) {
        return dynamic_cast<CTableList*>(window.findById(makeTag(id)));
    }
    // Compares the first column exactly, including case, and returns the first match. The result
    // goes straight into selectRow in several tests, so the name must be in the list.
    static int rowNamed(CTableList* list, const char* text) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (std::string(list->getCellText(r, 0)) == text) return r;
        return -1;
    }
    static std::string status(CUIWaypointDirectory& window) { return textOf(window.findById(makeTag("xOFn"))); }
    // A missing control also reads as disabled, so a false result does not show that the control
    // exists.
    static bool enabled(CUIWaypointDirectory& window, const char* id) {
        CComponent* c = window.findById(makeTag(id));
        return c && c->isEnabled();
    }
    // Search pressed, and the idle pass after the delay.
    void search(CUIWaypointDirectory& window) {
        // 0.3 s is just past the quarter second the window waits after a press, so this single
        // idle pass runs the search. Without the advance the search would stay pending.
        act(window, "srch");
        clock_.advance(0.3);
        window.idle();
    }
    void chooseCountry(CUIWaypointDirectory& window, const char* name) {
        CTableList* countries = table(window, "clst");
        ASSERT_NE(countries, nullptr);
        countries->selectRow(rowNamed(countries, name), false, false);
    }

    // These copies must stay ahead of anything that changes the globals: members are initialised
    // in declaration order, and the tests write to both arrays through searches or directly. The
    // references below are only short names for the same arrays.
    const ScopedValue<char[64]> savedCountry_{defaultSearchCountry}, savedState_{defaultSearchState};
    char (&country_)[64] = defaultSearchCountry;
    char (&state_)[64] = defaultSearchState;
    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
    uitesting::ScopedTestClock clock_;
};

// The lower-case "field" has to match names stored in capitals. The status gives both the rows
// shown and the full number of matches.
TEST_F(WaypointDirectoryTest, ManyMatchesShowTheFirst200ByName) {
    writeAirports();
    auto* window = new CUIWaypointDirectory;
    window->idle();
    chooseCountry(*window, "ALL COUNTRIES");
    window->setChildText(makeTag("name"), "field");
    search(*window);
    EXPECT_EQ(status(*window), "Displaying 200 of 250");
    CTableList* list = table(*window, "list");
    ASSERT_EQ(list->rowCount(), 200);
    // The strict comparison checks two things at once: the rows are sorted by name and no airport
    // appears twice.
    for (int r = 1; r < list->rowCount(); ++r)
        EXPECT_LT(std::string(list->getCellText(r - 1, 0)), std::string(list->getCellText(r, 0))) << r;
    // The selection counts from 1 and 0 means none, while table rows and result entries count from
    // 0. Several matches select nothing by themselves; choosing row 7 makes the selection 8, and
    // its record is entry 7 of the results.
    EXPECT_EQ(window->selection, 0);
    // The rows and the result entries stay paired: choosing a row picks that row's airport.
    list->selectRow(7, false, false);
    ASSERT_EQ(window->selection, 8);
    CDatabase db("airport", 0, 0, nullptr, 0);
    unsigned char a[260];
    // The record is read through a separate database object, so the name compared with the cell
    // comes from the file and not from the window. The name field has 40 characters, and the
    // buffer has one more for the terminator.
    ASSERT_TRUE(db.getRecord(window->results->offsetAt(7), a, sizeof a));
    char name[41];
    recordText(a, 23, 40, name);
    EXPECT_STREQ(name, list->getCellText(7, 0));
    EXPECT_TRUE(enabled(*window, "detl"));
    EXPECT_TRUE(enabled(*window, "warp"));
    delete window;
}

TEST_F(WaypointDirectoryTest, OneMatchIsSelectedAndShowsTheIcaoIdentifierWithoutAnFaaOne) {
    writeAirports();
    auto* window = new CUIWaypointDirectory;
    window->idle();
    EXPECT_FALSE(enabled(*window, "detl"));
    EXPECT_FALSE(enabled(*window, "warp"));
    // Airport 249 is the last one written, so its FAA field is empty and only the ICAO identifier
    // XZ249 can match. The lower-case input must find it too.
    window->setChildText(makeTag("wpid"), "xz249");
    search(*window);
    EXPECT_EQ(status(*window), "1 item(s) found.");
    CTableList* list = table(*window, "list");
    ASSERT_EQ(list->rowCount(), 1);
    // A single match is selected without a click, which also enables the detail and teleport
    // buttons that were disabled on opening.
    EXPECT_EQ(window->selection, 1);
    EXPECT_EQ(list->selectedRow(0), 0);
    EXPECT_STREQ(window->selectedKey.text(), "K0249");
    const char* expected[6] = {"", "XZ249", "Military", "1249", "ZYLVANIA", "LOWLANDS"};
    // The check starts at column 1; column 0 holds the name and its slot in the expected list is
    // only a filler. The state is LOWLANDS because 249 is not divisible by 5.
    for (int c = 1; c < 6; ++c) EXPECT_STREQ(list->getCellText(0, c), expected[c]) << c;
    EXPECT_TRUE(enabled(*window, "detl"));
    EXPECT_TRUE(enabled(*window, "warp"));
    delete window;
}

TEST_F(WaypointDirectoryTest, TheStateListFollowsTheCountry) {
    auto* window = new CUIWaypointDirectory;
    window->idle();
    CTableList* states = table(*window, "slst");
    ASSERT_NE(states, nullptr);
    struct Case {
        const char* country;
        bool enabled;
        std::vector<std::string> rows;
    };
    // A country without states keeps the list enabled with a single NO STATES row; only ALL
    // COUNTRIES disables it. The states come out sorted, as LOWLANDS was written before HIGHLANDS.
    const Case cases[] = {
        {"ALL COUNTRIES", false, {"NO STATES"}},
        {"QUELLAND", true, {"NO STATES"}},
        {"ZYLVANIA", true, {"ALL STATES", "HIGHLANDS", "LOWLANDS"}},
    };
    for (const Case& c : cases) {
        chooseCountry(*window, c.country);
        std::vector<std::string> rows;
        for (int r = 0; r < states->rowCount(); ++r) rows.emplace_back(states->getCellText(r, 0));
        EXPECT_EQ(rows, c.rows) << c.country;
        EXPECT_EQ(states->isEnabled(), c.enabled) << c.country;
        EXPECT_EQ(states->selectedRow(0), 0) << c.country;
    }
    delete window;
}

TEST_F(WaypointDirectoryTest, AStateNameSearchesTheChosenCountrysState) {
    writeAirports(20);
    auto* window = new CUIWaypointDirectory;
    window->idle();
    chooseCountry(*window, "ZYLVANIA");
    CTableList* states = table(*window, "slst");
    // The country must be chosen first, since choosing it fills the state list. Of the 20
    // airports, numbers 0, 5, 10 and 15 lie in the highlands, which leaves 16. The search also
    // stores both names for the next window.
    states->selectRow(rowNamed(states, "LOWLANDS"), false, false);
    window->setChildText(makeTag("name"), "FIELD");
    search(*window);
    EXPECT_EQ(status(*window), "16 item(s) found.") << "the four highland fields are left out";
    EXPECT_STREQ(state_, "LOWLANDS");
    EXPECT_STREQ(country_, "ZYLVANIA");
    delete window;
}

TEST_F(WaypointDirectoryTest, WaypointsHaveNoIdentifierField) {
    auto* window = new CUIWaypointDirectory;
    window->idle();
    auto* kinds = dynamic_cast<CPBGPopupMenu*>(window->findById(makeTag("type")));
    ASSERT_NE(kinds, nullptr);
    struct Case {
        const char* kind;
        bool name, identifier;
    };
    for (const Case& c : {Case{"wywy", true, false}, Case{"snav", true, true}, Case{"sarw", true, true}}) {
        // Setting the popup's value is enough to change the window's kind and to enable or disable
        // the fields; no separate notice is sent here.
        kinds->setValue(static_cast<int>(makeTag(c.kind)));
        EXPECT_EQ(window->kind, makeTag(c.kind));
        EXPECT_EQ(enabled(*window, "name"), c.name) << c.kind;
        EXPECT_EQ(enabled(*window, "wpid"), c.identifier) << c.kind;
    }
    delete window;
}

TEST_F(WaypointDirectoryTest, TwoQuickPressesRunOneSearchAQuarterSecondAfterTheSecond) {
    writeAirports(10);
    auto* window = new CUIWaypointDirectory;
    window->idle();
    window->setChildText(makeTag("name"), "FIELD");
    act(*window, "srch");
    clock_.advance(0.1);
    window->idle();
    act(*window, "srch");
    EXPECT_EQ(status(*window), "Please wait... searching for matching entries.");
    clock_.advance(0.2);  // 0.3 s after the first press
    window->idle();
    EXPECT_TRUE(window->searchPending);
    EXPECT_EQ(table(*window, "list")->rowCount(), 0);
    clock_.advance(0.06);
    window->idle();
    EXPECT_FALSE(window->searchPending);
    EXPECT_EQ(table(*window, "list")->rowCount(), 10);
    EXPECT_EQ(status(*window), "10 item(s) found.");
    delete window;
}

TEST_F(WaypointDirectoryTest, TheLastCountrySearchedIsPreselectedNextTime) {
    writeAirports(5);
    auto* first = new CUIWaypointDirectory;
    first->idle();
    // The fixture has blanked the stored country, and the fallback name is not among the test
    // countries, so no row is selected.
    EXPECT_EQ(table(*first, "clst")->selectedRow(0), -1) << "UNITED STATES is not in the data";
    chooseCountry(*first, "ZYLVANIA");
    first->setChildText(makeTag("name"), "FIELD");
    // The search, not the choice in the list, stores the country. The later search over all
    // countries must leave ZYLVANIA in place, which the second window then reads when it opens.
    search(*first);
    chooseCountry(*first, "ALL COUNTRIES");
    search(*first);
    delete first;
    EXPECT_STREQ(country_, "ZYLVANIA") << "a search over all countries keeps the stored one";

    auto* second = new CUIWaypointDirectory;
    second->idle();
    CTableList* countries = table(*second, "clst");
    ASSERT_GE(countries->selectedRow(0), 0);
    EXPECT_STREQ(countries->getCellText(countries->selectedRow(0), 0), "ZYLVANIA");
    delete second;
}

TEST_F(WaypointDirectoryTest, ThePreselectedCountryIsScrolledIntoView) {
    const SDBSchema& c = countrySchema();
    std::vector<DBRecord> countries;
    for (int i = 0; i < 30; ++i) {
        // The codes run from QA to QZ for the first 26 countries and from RA to RD for the last
        // four, so that all 30 are distinct.
        char code[3] = {'Q', static_cast<char>('A' + i % 26), 0}, name[16];
        if (i >= 26) code[0] = 'R';
        std::snprintf(name, sizeof name, "LAND %02d", i);
        countries.push_back(recordWith(c, {{"ccod", code}, {"cnam", name}}));
    }
    // This replaces the fixture's three countries. The list then holds ALL COUNTRIES at row 0 and
    // LAND 00 at row 1, which puts LAND 27 at row 28. The stored name is in lower case to show
    // that case does not matter.
    writeDb(c, countries);
    std::snprintf(country_, sizeof country_, "land 27");
    auto* window = new CUIWaypointDirectory;
    window->idle();
    CTableList* list = table(*window, "clst");
    ASSERT_EQ(list->selectedRow(0), 28);
    // The exact top row depends on the height of the list, so only its limits are checked: the
    // list has scrolled, and not past the selected row.
    EXPECT_GT(list->topRow(), 0);
    EXPECT_LE(list->topRow(), 28);
    delete window;
}

TEST_F(WaypointDirectoryTest, SelectNeedsAReceiverAndASelection) {
    writeAirports(5);
    auto* window = new CUIWaypointDirectory;
    window->idle();
    EXPECT_EQ(textOf(window->findById(makeTag("wsel"))), "Close");
    // The return value tells whether the window may close. With no receiver the button only
    // closes, so no selection is needed; with one, a selection must exist and is broadcast before
    // the call returns.
    EXPECT_TRUE(window->chooseSelection()) << "Close with nobody subscribed";
    {
        // The inner scope ends the watcher's life while the window is still open. Its destruction
        // must end the subscription, which turns the button's text back to Close.
        DirectoryWatcher watcher;
        window->subscribe(&watcher);
        EXPECT_EQ(textOf(window->findById(makeTag("wsel"))), "Select");
        EXPECT_FALSE(window->chooseSelection()) << "nothing selected: the window stays";
        window->setChildText(makeTag("wpid"), "F003");
        search(*window);
        ASSERT_EQ(window->selection, 1);
        EXPECT_TRUE(window->chooseSelection());
        ASSERT_NE(watcher.chosen, nullptr);
        EXPECT_STREQ(watcher.chosen->databaseKey.text(), "K0003");
    }
    EXPECT_EQ(textOf(window->findById(makeTag("wsel"))), "Close") << "the only receiver went";
    delete window;
}

TEST_F(WaypointDirectoryTest, ASearchWithoutCriteriaOrAKindChangeClearsTheSelection) {
    writeAirports(5);
    auto* window = new CUIWaypointDirectory;
    window->idle();
    auto* kinds = dynamic_cast<CPBGPopupMenu*>(window->findById(makeTag("type")));
    ASSERT_NE(kinds, nullptr);
    for (const char* change : {"no criteria", "kind"}) {
        // Each round sets the kind and the country again, because the round before may have
        // changed them. With ALL COUNTRIES chosen, emptying the identifier leaves nothing to
        // search by.
        kinds->setValue(static_cast<int>(makeTag("sarw")));
        chooseCountry(*window, "ALL COUNTRIES");
        window->setChildText(makeTag("wpid"), "F003");
        search(*window);
        ASSERT_EQ(window->selection, 1) << change;
        if (std::string(change) == "kind") {
            kinds->setValue(static_cast<int>(makeTag("snav")));
        } else {
            window->setChildText(makeTag("wpid"), "");
            search(*window);
        }
        // All traces of the old match must go together: the selection, its key, the two buttons
        // and the row. A key left behind would still name an airport that the table no longer
        // shows.
        EXPECT_EQ(window->selection, 0) << change;
        EXPECT_STREQ(window->selectedKey.text(), "") << change;
        EXPECT_FALSE(enabled(*window, "detl")) << change;
        EXPECT_FALSE(enabled(*window, "warp")) << change;
        EXPECT_EQ(table(*window, "list")->rowCount(), 0) << change;
    }
    delete window;
}

TEST_F(WaypointDirectoryTest, ClosingTellsTheReceivers) {
    // The watcher is declared before the window is made and is still there when the window is
    // deleted, so it can receive 'bye.'. That being the only event also shows that the press
    // without a selection broadcast nothing.
    DirectoryWatcher watcher;
    auto* window = new CUIWaypointDirectory;
    window->subscribe(&watcher);
    window->idle();
    act(*window, "wsel");  // with a receiver and no selection: stays open
    EXPECT_TRUE(desktop->hasChild(window));
    delete window;
    EXPECT_EQ(watcher.events, std::vector<std::uint32_t>{makeTag("bye.")});

    // Without receivers the press closes and deletes the window, so no delete follows. The saved
    // pointer is only compared with the desktop's children and never followed.
    auto* alone = new CUIWaypointDirectory;
    alone->idle();
    const CComponent* asComponent = alone;  // the window is gone after
    act(*alone, "wsel");                    // Close: nobody listens
    EXPECT_FALSE(desktop->hasChild(asComponent));
}

TEST_F(WaypointDirectoryTest, DetailHandsTheWaypointToTheOpener) {
    writeAirports(5);
    // A member function of a local class cannot use the test's ordinary local variables, so the
    // pointer is static. It is set back to null at the end because a static would keep its value
    // if the test ran again in the same process.
    static CFPWaypoint* opened = nullptr;
    struct Details : CWindowsWorld {
        void openWaypointDetail(CFPWaypoint* w, int flag, CFPWaypoint*, CFPWaypoint*) override {
            EXPECT_EQ(flag, 1);
            opened = w;
        }
    } details;
    const ScopedSeam<CWindowsWorld> seam(setWindowsWorld, &details);
    auto* window = new CUIWaypointDirectory;
    window->idle();
    window->setChildText(makeTag("wpid"), "F002");
    search(*window);
    act(*window, "detl");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(window->builtWaypoint, nullptr) << "the detail window owns it";
    EXPECT_STREQ(opened->databaseKey.text(), "K0002");
    delete opened;
    opened = nullptr;
    delete window;
}

TEST_F(WaypointDirectoryTest, ATeleportThatCannotStartShowsTheWindowAgainAfterFourPasses) {
    writeAirports(5);
    DirectoryWatcher watcher;
    auto* window = new CUIWaypointDirectory;
    window->subscribe(&watcher);
    window->idle();
    window->setChildText(makeTag("wpid"), "F001");
    search(*window);
    act(*window, "warp");
    ASSERT_NE(window->teleportAlert, nullptr);
    EXPECT_FALSE(window->isVisible());
    // Counting from 1 gives one pass fewer than the limit, during which the alert stays up and the
    // window stays hidden. The next pass tries the teleport, finds no situation, and brings the
    // window back.
    for (int pass = 1; pass < CUIWaypointDirectory::kTeleportPasses; ++pass) {
        window->idle();
        EXPECT_NE(window->teleportAlert, nullptr) << pass;
    }
    window->idle();  // no situation is loaded
    EXPECT_EQ(window->teleportAlert, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(desktop->hasChild(window));
    EXPECT_TRUE(watcher.events.empty()) << "nothing was about to move";
    delete window;
}

// A loaded situation whose user vehicle (a plain vehicle) stands at 0N 0E; an airport with one runway from
// 47N 8E 6,000 ft on 060, and a navaid at 46N 7E.
class DirectoryTeleport : public WaypointDirectoryTest {
protected:
    void SetUp() override {
        const SDBSchema& a = airportSchema();
        // The qualified name is needed: the variable being declared is already in scope in its own
        // initialiser, so a plain airport would mean the variable and not the fixture's function.
        DBRecord airport = NavDBTest::airport("XZVA", "XZ", kBase.latitude, kBase.longitude.value);
        setRecordText(a, airport, "afaa", "ZVA");
        setRecordText(a, airport, "anam", "ZYLVANE VALLEY");
        writeDb(a, {airport});
        const SDBSchema& r = runwaySchema();
        SPosition recip;
        // The far end of the runway is computed from the near end, the length and the course in
        // radians, so both ends agree with the 6000 stored as the length and with the names 06 and
        // 24.
        recip.setFromCourseDistance(kBase, 6000, 60 * UNITS_PI / 180.0);
        DBRecord runway = recordWith(r, {{"rkey", "XZVA0624"}, {"rapt", "XZVA"}, {"beid", "06"}, {"reid", "24"}});
        setRecordInt(r, runway, "rlen", 6000);
        setRecordInt(r, runway, "rwid", 100);
        setRecordDouble(r, runway, "blat", kBase.latitude);
        setRecordDouble(r, runway, "blon", kBase.longitude.value);
        setRecordDouble(r, runway, "rlat", recip.latitude);
        setRecordDouble(r, runway, "rlon", recip.longitude.value);
        writeDb(r, {runway});
        const SDBSchema& n = navaidSchema();
        DBRecord navaid = recordWith(n, {{"nkey", "ZLV"}, {"naid", "ZLV"}, {"nnam", "ZYLVANE"}});
        setRecordInt(n, navaid, "ntyp", 1);
        setRecordDouble(n, navaid, "nlat", kNavaid.latitude);
        setRecordDouble(n, navaid, "nlon", kNavaid.longitude.value);
        writeDb(n, {navaid});

        // The teleport refuses to start without a loaded situation, so one is marked as loaded by
        // hand. The vehicle is both added to the situation and made the current object, which is
        // the one the tests expect to move.
        auto* own = new CSituation;
        own->init();
        own->loaded = 1;
        situation = own;
        vehicle = new CVehicle("plan");
        situation->addObject(vehicle);
        gCurrentObject = vehicle;
    }
    void TearDown() override {
        // The current object is cleared first, so that it no longer points at the vehicle while
        // the situation is being stopped.
        gCurrentObject = nullptr;
        stopSituation();
    }

    // Teleport pressed, and the four idle passes after it; the window is gone then.
    void teleportTo(const char* kind, const char* identifier, DirectoryWatcher& watcher) {
        auto* window = new CUIWaypointDirectory;
        window->subscribe(&watcher);
        window->idle();
        // The kind is set before the search, because a kind change clears any selection.
        if (auto* kinds = dynamic_cast<CPBGPopupMenu*>(window->findById(makeTag("type"))))
            kinds->setValue(static_cast<int>(makeTag(kind)));
        window->setChildText(makeTag("wpid"), identifier);
        search(*window);
        ASSERT_EQ(window->selection, 1) << identifier;
        act(*window, "warp");
        // The last of these passes deletes the window, so the loop must not run longer and the
        // pointer must not be used after it.
        for (int pass = 0; pass < CUIWaypointDirectory::kTeleportPasses; ++pass) window->idle();
    }

    // Positions are in seconds of arc: 47 degrees is 169,200 and 8 degrees is 28,800. North and
    // east are positive.
    const SPosition kBase = makePosition(47.0 * 3600, 8.0 * 3600, 0);
    const SPosition kNavaid = makePosition(46.0 * 3600, 7.0 * 3600, 0);
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedAttentionObjects attention_;
    CVehicle* vehicle = nullptr;
};

TEST_F(DirectoryTeleport, AnAirportPutsTheVehicleOnItsRunwayAndTheWindowGoes) {
    DirectoryWatcher watcher;
    teleportTo("sarw", "ZVA", watcher);
    // The order matters to receivers: 'redy' and 'warp' come before the window says goodbye.
    EXPECT_EQ(watcher.events, (std::vector<std::uint32_t>{makeTag("redy"), makeTag("warp"), makeTag("bye.")}));
    EXPECT_NEAR(greatCircleDistance(vehicle->position(), kBase), 100.0, 1.0) << "the line-up point of runway 06";
}

TEST_F(DirectoryTeleport, ANavaidPutsTheVehicleAtItsPosition) {
    DirectoryWatcher watcher;
    teleportTo("snav", "ZLV", watcher);
    EXPECT_EQ(watcher.events.back(), makeTag("bye."));
    // A navaid has no runway to line up on, so the vehicle must land on the stored position
    // itself, away from its start at 0N 0E.
    EXPECT_NEAR(greatCircleDistance(vehicle->position(), kNavaid), 0.0, 1.0);
}

TEST_F(DirectoryTeleport, TheTeleportWindowsDirectoryFillsItsFieldsAndItsTeleportClosesBoth) {
    auto* teleport = new CUITeleportLatLon;
    // The pointer becomes null when the window is deleted, which lets the test ask about a window
    // that may be gone.
    SafePtr<CComponent> teleportAlive(teleport);
    // A directory from the teleport window's button, searched for the navaid.
    auto openDirectory = [&]() -> CUIWaypointDirectory* {
        for (int i = 0; i < teleport->childCount(); ++i)
            if (CComponent* button = teleport->childAt(i)->findById(makeTag("dirc")))
                button->notice(button, kNoticeAction, 0);
        CUIWaypointDirectory* opened = nullptr;
        // The button gives back no pointer to the window it opens, so the directory is looked up
        // among the desktop's children. Null comes back unless the search selected exactly one
        // match.
        for (CComponent* child : desktop->children())
            if (auto* directory = dynamic_cast<CUIWaypointDirectory*>(child)) opened = directory;
        if (!opened) return nullptr;
        opened->idle();
        if (auto* kinds = dynamic_cast<CPBGPopupMenu*>(opened->findById(makeTag("type"))))
            kinds->setValue(static_cast<int>(makeTag("snav")));
        opened->setChildText(makeTag("wpid"), "ZLV");
        search(*opened);
        return opened->selection == 1 ? opened : nullptr;
    };
    CUIWaypointDirectory* window = openDirectory();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window->findById(makeTag("wsel"))), "Select");
    // Select hands the navaid to the teleport window, which fills in 46 and 7 degrees with east
    // chosen. The vehicle stays at latitude 0 until a teleport is pressed.
    act(*window, "wsel");
    char text[16];
    EXPECT_STREQ(teleport->getChildText(makeTag("lath"), text, sizeof text), "46");
    EXPECT_STREQ(teleport->getChildText(makeTag("lonh"), text, sizeof text), "7");
    EXPECT_EQ(teleport->getChildValue(makeTag("dirE")), 1);
    EXPECT_EQ(vehicle->position().latitude, 0.0) << "a choice moves nothing";
    ASSERT_TRUE(teleportAlive);

    window = openDirectory();
    ASSERT_NE(window, nullptr);
    SafePtr<CComponent> directoryAlive(window);
    act(*window, "warp");
    // The directory is checked before each pass, since the teleport deletes it and a further idle
    // would use a dead pointer.
    for (int pass = 0; pass < CUIWaypointDirectory::kTeleportPasses && directoryAlive; ++pass) window->idle();
    EXPECT_FALSE(directoryAlive);
    EXPECT_FALSE(teleportAlive) << "the directory's teleport closes the window that opened it";
    EXPECT_NEAR(greatCircleDistance(vehicle->position(), kNavaid), 0.0, 1.0);
    // Reached with a live window only when the expectation above has failed; it then cleans up.
    if (teleportAlive) delete teleport;
}

}  // namespace
