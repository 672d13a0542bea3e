/*
 * Checks how a log book's events become trips, cell texts and durations, first on events built in
 * memory, then through the windows. The trip and duration tests call static functions of
 * CUILogBook and need no desktop. The window tests work in a temporary folder with a copy of the
 * UI templates: logBookWith fills a log book through the shared list, a window opens on it, and
 * notices or menu choices drive it. The fixture keeps a reference on each log book it makes until
 * TearDown, so expected reference counts include that one.
 */
#include "ui/windows/logbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/sim/logbook.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// An event as a log book file gives it back, with items of a tag and a text (and numbers).
struct SItem {
    const char* tag;
    const char* text;
    std::vector<std::int32_t> numbers = {};
    const char* label = "";
};

// The caller owns the event that comes back: logBookWith and the duration test delete theirs,
// while eventsOf hands its events to the list it fills.
CEvent* loggedEvent(const char* id, std::vector<SItem> items, const char* text = "") {
    auto* event = new CEvent(nullptr, CEvent::kEmpty, nullptr, 0, 0);
    event->id = makeTag(id);
    event->flags = 1;
    event->text = text;
    for (const SItem& item : items) {
        auto* info = new CEventInfo(makeTag(item.tag), item.text, item.label);
        for (std::int32_t n : item.numbers) info->addInt(n);
        event->addInfo(info);
    }
    return event;
}

// Event k, counted from 0, gets the airport "APk" and day k + 1 at 9:00, so an expected cell shows
// which event it came from. The third event has "AP2" and "1/3/2001  9:00:00". Neighbours lie one
// day apart, which makes each duration a whole number of days.
CEventList eventsOf(const std::vector<const char*>& ids) {
    CEventList events;
    int n = 0;
    for (const char* id : ids) {
        const std::string airport = std::string("AP") + std::to_string(n);
        // The increment has to come after the airport is named and before the item's numbers below
        // are read, so that text and numbers give the same day.
        const std::string when = "1/" + std::to_string(++n) + "/2001  9:00:00";
        events.append(loggedEvent(
            id, {{"Esim", when.c_str(), {1, n, 2001, 9, 0, 0}}, {"Vnam", "Zylhawk"}, {"Anam", airport.c_str()}}));
    }
    return events;
}

std::vector<std::string> cellsOf(const CUILogBook::STrip& trip) {
    std::vector<std::string> out;
    for (const StringSB& cell : CUILogBook::tripCells(trip)) out.emplace_back(cell.text());
    return out;
}

// A trip's start and vehicle come from its start event alone: in the first case each event names
// "Zylhawk", yet with no start event the cell is "n/a". In the second, a start on day 1 and a stop
// on day 4 give "3 days 0:00 hours". In the third, "Lrst" closes the open row {0, 0}, which then
// has no stop and no duration.
TEST(LogBookTrips, RowsRunFromAStartToAStop) {
    struct Case {
        std::vector<const char*> ids;
        std::vector<std::pair<int, int>> rows;
        std::vector<std::vector<std::string>> cells;
    } cases[] = {
        // Take-offs and landings only: the first take-off before any landing, the last landing.
        {{"Ltof", "Llnd", "Ltof", "Llnd"}, {{0, 3}}, {{"n/a", "n/a", "n/a", "AP0", "AP3"}}},
        {{"Lsrt", "Ltof", "Llnd", "Lstt", "Lsrt", "Ltof"},
         {{0, 3}, {4, 5}},
         {{"1/1/2001  9:00:00", "Zylhawk", "3 days 0:00 hours", "AP1", "AP2"},
          {"1/5/2001  9:00:00", "Zylhawk", "n/a", "AP5", "n/a"}}},
        {{"Lsrt", "Lrst", "Lstt"},
         {{0, 0}, {1, 2}},
         {{"1/1/2001  9:00:00", "Zylhawk", "n/a", "n/a", "n/a"},
          {"1/2/2001  9:00:00", "Zylhawk", "1 day 0:00 hours", "n/a", "n/a"}}},
        // What comes before the start belongs to the row, but the row's events begin at it.
        {{"Ltof", "Lsrt", "Lstt", "ouch"},
         {{1, 2}, {3, 3}},
         {{"1/2/2001  9:00:00", "Zylhawk", "1 day 0:00 hours", "AP0", "n/a"}, {"n/a", "n/a", "n/a", "n/a", "n/a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        // Kept in a named variable because the trips hold pointers to these events, which must
        // outlive them.
        const CEventList events = eventsOf(c.ids);
        const std::vector<CUILogBook::STrip> trips = CUILogBook::groupTrips(events);
        ASSERT_EQ(trips.size(), c.rows.size());
        for (std::size_t i = 0; i < trips.size(); ++i) {
            EXPECT_EQ(std::make_pair(trips[i].row.first, trips[i].row.last), c.rows[i]) << i;
            EXPECT_EQ(cellsOf(trips[i]), c.cells[i]) << i;
        }
    }
}

// Seconds are cut off, not rounded: 2:05:59 reads "2:05", and 7/4 9:05:03 to 7/5 11:10:00 is 1 day
// 2:04:57 and reads "1 day 2:04 hours". Years, months and days of zero are left out, but hours and
// minutes stand even at zero. With neither an elapsed time nor two valid dates, as with month 13,
// the text is "0:00 hours".
TEST(LogBookTrips, TheDurationComesFromTheStopsElapsedTimeElseFromTheTwoDates) {
    struct Case {
        std::vector<std::int32_t> elapsed;  // months, days, years, hours, minutes, seconds
        const char* from;
        std::vector<std::int32_t> fromNumbers, toNumbers;
        const char* text;
    } cases[] = {
        {{0, 1, 0, 2, 5, 59}, nullptr, {}, {}, "1 day 2:05 hours"},
        {{0, 0, 0, 0, 45, 0}, nullptr, {}, {}, "0:45 hours"},
        {{2, 0, 0, 0, 0, 0}, nullptr, {}, {}, "2 months 0:00 hours"},
        {{1, 2, 1, 10, 10, 0}, nullptr, {}, {}, "1 year 1 month 2 days 10:10 hours"},
        {{}, "Esim", {7, 4, 2001, 9, 5, 3}, {7, 5, 2001, 11, 10, 0}, "1 day 2:04 hours"},
        {{}, "Esim", {7, 4, 2001, 9, 5, 3}, {}, "0:00 hours"},                        // the stop has no date
        {{}, "Esim", {13, 4, 2001, 9, 5, 3}, {7, 5, 2001, 11, 10, 0}, "0:00 hours"},  // no calendar's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<SItem> stopItems;
        // An empty list leaves the item out of the stop altogether, so the last three rows have no
        // elapsed time and depend on the dates.
        if (!c.elapsed.empty()) stopItems.push_back({"ETdl", "", c.elapsed});
        if (!c.toNumbers.empty()) stopItems.push_back({"Esim", "", c.toNumbers});
        CEvent* start = loggedEvent("Lsrt", {{"Esim", "", c.fromNumbers}});
        CEvent* stop = loggedEvent("Lstt", stopItems);
        EXPECT_STREQ(CUILogBook::durationText(*start, *stop).text(), c.text);
        delete start;
        delete stop;
    }
}

template <class Window>
int openCount() {
    int n = 0;
    for (CComponent* child : desktop->children()) n += dynamic_cast<Window*>(child) ? 1 : 0;
    return n;
}

// The program's templates in a folder of the test's own, a desktop and an event manager.
class LogBookWindow : public ::testing::Test {
protected:
    // folder_ is already built when this body runs, so the relative "UI" lands in the temporary
    // folder. The error code keeps a failed copy from throwing.
    LogBookWindow() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
    }
    // A log book "Log Books\<name>.log" holding the events.
    CLogBook* logBookWith(const char* name, std::vector<CEvent*> events) {
        const std::string file = std::string("Log Books\\") + name + ".log";
        CLogBook* book = CLogBookList::findOrOpen(file.c_str(), true);
        // Each event is deleted as soon as it is appended, so callers pass fresh events and must
        // not use them again.
        for (CEvent* event : events) {
            book->appendEvent(*event);
            delete event;
        }
        books_.push_back(book);
        return book;
    }
    // Runs before the members are destroyed, so the log books are released while the folder, the
    // desktop and the event manager still exist.
    void TearDown() override {
        for (CLogBook* book : books_) releaseLogBook(book);
    }
    // Returns void because the ASSERT macros leave the function with a plain return. A failure
    // here ends this helper but not the test that called it.
    static void choose(CUILogBook& window, const char* item) {
        auto* options = dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag("optn")));
        ASSERT_NE(options, nullptr);
        ASSERT_NE(options->getMenu(), nullptr);
        options->getMenu()->chooseItem(static_cast<std::int32_t>(makeTag(item)));
    }

    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{800, 600};
    ScopedFlightEvents events_;
    std::vector<CLogBook*> books_;
};

TEST_F(LogBookWindow, ShowsTheHeaderAndTheTripsAndTheDetailsOfTheChosenOne) {
    CLogBook* book = logBookWith(
        "trips", {loggedEvent("Lsrt", {{"Edat", "Sat Dec 19 10:00:00 2026"}, {"Esim", "7/4/2001  9:05:03"}}),
                  loggedEvent("ouch",
                              {{"Edat", "x"},
                               {"Esim", "7/4/2001  9:15:00"},
                               {"dmge", "Left gear", {}, "Damage"},
                               {"Vnam", "Zylhawk", {}, "Vehicle"}},
                              "Ouch!"),
                  loggedEvent("Lstt", {{"Edat", "Sat Dec 19 11:00:00 2026"}, {"ETdl", "", {0, 0, 0, 0, 55, 0}}})});
    book->setPilot("Jo Pilot");
    book->setComment("Sunny");
    book->setTitle("My Trips");
    auto* window = openLogBookWindow("Log Books\\trips.log");
    EXPECT_EQ(openLogBookWindow("Log Books\\trips.log"), window) << "the open one";
    EXPECT_EQ(textOf(window->findById(makeTag("pilt"))), "Jo Pilot");
    EXPECT_EQ(textOf(window->findById(makeTag("cmnt"))), "Sunny");
    EXPECT_EQ(textOf(window), "My Trips");
    CTableList* list = window->table();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_STREQ(list->getCellText(0, 2), "0:55 hours");
    CComponent* details = window->findById(makeTag("detl"));
    EXPECT_FALSE(details->isEnabled());
    list->selectRow(0, false, false);
    window->eventNotice(list, kNoticeSelect, 0);
    EXPECT_TRUE(details->isEnabled());

    window->eventNotice(details, kNoticeAction, 0);
    // With exactly one such window the loop below surely sets shown, so it can be used without a
    // null test.
    ASSERT_EQ(openCount<CUILogBookDetails>(), 1);
    CUILogBookDetails* shown = nullptr;
    for (CComponent* child : desktop->children())
        if (auto* d = dynamic_cast<CUILogBookDetails*>(child)) shown = d;
    EXPECT_EQ(textOf(shown->findById(makeTag("strt"))), "Sat Dec 19 10:00:00 2026");
    EXPECT_EQ(textOf(shown->findById(makeTag("endd"))), "Sat Dec 19 11:00:00 2026");
    CTableList* rows = shown->table();
    // Three events give four rows: the middle one adds a row for its damage item, indented deeper,
    // while its "Edat", "Esim" and "Vnam" items add none.
    ASSERT_EQ(rows->rowCount(), 4);
    EXPECT_STREQ(rows->getCellText(0, 0), "Start Trip");
    EXPECT_STREQ(rows->getCellText(0, 1), "7/4/2001  9:05:03");
    EXPECT_STREQ(rows->getCellText(1, 0), "    Ouch!");
    EXPECT_STREQ(rows->getCellText(2, 0), "        Damage:  Left gear") << "a stamp item shows no row";
    EXPECT_STREQ(rows->getCellText(3, 0), "Stop Trip");

    delete window;
    EXPECT_EQ(openCount<CUILogBookDetails>(), 0) << "the details go with their log book";
    EXPECT_EQ(CUILogBookList::instance().find("Log Books\\trips.log"), nullptr);
    EXPECT_EQ(book->referenceCount(), 1);
}

// Choosing 'dllb' on the active log book raises an alert and leaves file and window alone; on
// another it removes the file and closes the window.
TEST_F(LogBookWindow, TheActiveLogBookIsNotDeletedAnotherOneIs) {
    CLogBook* active = logBookWith("active", {});
    events_.events.setLogBook(active);
    auto* window = new CUILogBook(active);
    choose(*window, "dllb");
    EXPECT_EQ(openCount<CAlert>(), 1);
    EXPECT_TRUE(std::filesystem::exists("Log Books/active.log"));
    EXPECT_EQ(CUILogBookList::instance().count(), 1u) << "the window stays";

    logBookWith("old", {});
    auto* other = openLogBookWindow("Log Books\\old.log");
    choose(*other, "actv");
    EXPECT_EQ(events_.events.logBook(), other->logBook());
    // Makes the first log book active again. Without this step the other one would still be
    // active, and the next choice would only raise an alert.
    choose(*window, "actv");
    choose(*other, "dllb");
    EXPECT_FALSE(std::filesystem::exists("Log Books/old.log"));
    EXPECT_EQ(CUILogBookList::instance().find("Log Books\\old.log"), nullptr) << "the window closed";
    // Gives the event manager the fixture's own log book again before TearDown releases the active
    // one. The other window is not deleted here, as it closed along with its file.
    events_.events.setLogBook(&events_.logBook);
    delete window;
}

TEST_F(LogBookWindow, AnUnreadableFileGivesAnEmptyWindow) {
    std::filesystem::create_directories("Log Books");
    std::filesystem::create_directory("Log Books/broken.log");  // a folder where the file should be
    auto* window = openLogBookWindow("Log Books\\broken.log");
    EXPECT_EQ(window->table()->rowCount(), 0);
    EXPECT_EQ(textOf(window->findById(makeTag("pilt"))), "");
    delete window;
}

}  // namespace
