/*
 * Shows a log book as a table with one row a trip, and the events behind a row in a details
 * window. Opening a window reads the book's events into the window's own list, groups them into
 * trips and fills the table, keeping each trip's event range in a list parallel to the table rows.
 * Details windows point into that event list, so the log book window deletes them before it goes.
 * Event and row lists count from 1, table rows and stored ranges from 0, hence the + 1 at each
 * crossing. Open windows are registered in one shared list, which lets a second request for a file
 * raise the existing window.
 */
#include "ui/windows/logbook.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/qeltime.h"
#include "core/sim/logbook.h"
#include "platform/paths.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/logbookchooser.h"

namespace {

// Null covers both a missing event and an event without that item, so callers can pass a trip's
// unset events straight in.
const char* logItemText(const CEvent* event, const char* tag) {
    const CEventInfo* info = event ? event->findInfo(makeTag(tag)) : nullptr;
    return info ? info->text.text() : nullptr;
}

// A simulated date a file gives: only one a calendar holds becomes a time.
bool readSimulatedTime(const CEventInfo& info, CQelTime& out) {
    const std::vector<std::int32_t>& n = info.numbers;
    if (n.size() < 6 || n[0] < 1 || n[0] > 12 || n[1] < 1 || n[1] > 31 || n[2] < 1 || n[2] > 9999 || n[3] < 0 ||
        n[3] > 23 || n[4] < 0 || n[4] > 59 || n[5] < 0 || n[5] > 59)
        return false;
    // The numbers come as month, day, year, hour, minute, second; any after the sixth are ignored.
    // On a false return the output is left untouched.
    out.setDate(n[0], n[1], n[2]);
    out.setTime(n[3], n[4], n[5], 0);
    return true;
}

// Singular and plural are separate phrases, translated before the number goes in, so a translation
// may place the number where it likes.
StringSB durationCountText(std::int32_t n, const char* one, const char* many) {
    return StringSB(translateText(n == 1 ? one : many)).fillInt(n);
}

}  // namespace

// ---- grouping ----

std::vector<CUILogBook::STrip> CUILogBook::groupTrips(const CEventList& events) {
    // One pass over the events. A row ends with a stop event, just before a second start, or at
    // the end of the list. Start, take-off, landing, stop, start, take-off gives the ranges 0 to 3
    // and 4 to 5, the second without a landing or a stop.
    std::vector<STrip> trips;
    const int count = static_cast<int>(events.count());
    int p = 0;
    while (p < count) {
        STrip trip;
        trip.row = {p, p};
        int i = p;
        for (; i < count; ++i) {
            const CEvent* event = events.at(static_cast<std::uint32_t>(i + 1));
            const std::uint32_t id = event->id;
            if (id == makeTag("Llnd")) {
                // Later landings overwrite earlier ones, so a trip with several legs shows where
                // it last landed.
                trip.landing = event;
            } else if (id == makeTag("Lsrt") || id == makeTag("Lrst")) {
                // Leaves i on this event for the next row. The row already holds a start, so i has
                // moved past p and the outer loop advances.
                if (trip.start) break;  // begins the next row
                trip.start = event;
                // Drops events before the start from the range; a row that never meets a start
                // keeps the range from p.
                trip.row.first = i;
            } else if (id == makeTag("Lstt")) {
                trip.stop = event;
                // Steps past the stop event so that it belongs to this row and not to the next.
                ++i;
                break;
            } else if (id == makeTag("Ltof")) {
                // Keeps the first take-off, and none that follows a landing, so the row pairs the
                // trip's first departure with its last arrival.
                if (!trip.takeOff && !trip.landing) trip.takeOff = event;
            }
        }
        // i is one past the row's final event, while the stored range includes its end.
        trip.row.last = i - 1;
        trips.push_back(trip);
        p = i;
    }
    return trips;
}

// Prefers the elapsed time stored with the stop event and otherwise subtracts the two simulated
// dates. If neither can be read the parts stay 0 and the text is "0:00 hours". One day, 2 hours
// and 5 minutes give "1 day 2:05 hours"; seconds are not shown.
StringSB CUILogBook::durationText(const CEvent& start, const CEvent& stop) {
    std::int32_t years = 0, months = 0, days = 0, hours = 0, minutes = 0;
    if (const CEventInfo* elapsed = stop.findInfo(makeTag("ETdl"))) {
        // Stored as months, days, years, hours, minutes, seconds.
        auto at = [elapsed](std::size_t i) { return i < elapsed->numbers.size() ? elapsed->numbers[i] : 0; };
        // at() gives 0 for numbers the file leaves out, so a short list still yields a duration.
        months = at(0);
        days = at(1);
        years = at(2);
        hours = at(3);
        minutes = at(4);
    } else if (const CEventInfo* begun = start.findInfo(makeTag("Esim"))) {
        CQelTime t1, t2;
        const CEventInfo* ended = stop.findInfo(makeTag("Esim"));
        // Both dates must be readable; with one alone there is nothing to subtract.
        if (readSimulatedTime(*begun, t1) && ended && readSimulatedTime(*ended, t2)) {
            const SDuration d = t2.difference(t1);
            years = d.years;
            months = d.months;
            days = d.days;
            hours = d.hours;
            minutes = d.minutes;
        }
    }
    StringSB text;
    if (years > 0) text += durationCountText(years, "<<1>> year ", "<<1>> years ");
    if (months > 0) text += durationCountText(months, "<<1>> month ", "<<1>> months ");
    if (days > 0) text += durationCountText(days, "<<1>> day ", "<<1>> days ");
    // Hours and minutes are shown even when 0, unlike the larger units, so the text is never
    // empty.
    StringSB clock(translateText("<<1>>:<<2>> hours"));
    clock.fillInt(hours);
    // Pads the minutes to two digits: 5 becomes 05, while hours stay as they are.
    clock.fill(StringSB(translateText(minutes < 10 ? "0<<1>>" : "<<1>>")).fillInt(minutes));
    text += clock;
    return text;
}

// The order of the cells is the order of the table's columns. A trip still under way has no stop
// event and so shows "n/a" for its duration.
std::array<StringSB, 5> CUILogBook::tripCells(const STrip& trip) {
    const char* none = translateText("n/a");
    auto cell = [none](const CEvent* event, const char* tag) {
        const char* text = logItemText(event, tag);
        return StringSB(text ? text : none);
    };
    return {cell(trip.start, "Esim"), cell(trip.start, "Vnam"),
            trip.start && trip.stop ? durationText(*trip.start, *trip.stop) : StringSB(none),
            cell(trip.takeOff, "Anam"), cell(trip.landing, "Anam")};
}

// ---- the log book window ----

CUILogBook::CUILogBook(const char* fileName) : CZylWindow("logbook.win") {
    logBook_ = CLogBookList::findOrOpen(fileName, true);
    open();
}

CUILogBook::CUILogBook(CLogBook* logBook) : CZylWindow("logbook.win"), logBook_(logBook) {
    // Balances the release in the destructor. A null log book is allowed and gives a window
    // without rows.
    if (logBook_) logBook_->addReference();
    open();
}

CUILogBook::~CUILogBook() {
    // The details refer to this window's events.
    while (!details_.empty()) delete details_.back();
    CUILogBookList::instance().remove(this);
    releaseLogBook(logBook_);
}

CTableList* CUILogBook::table() const {
    // The cast is there because the lookup is made on a non-const window. Callers must allow for
    // null, when the control is absent or no table.
    return dynamic_cast<CTableList*>(const_cast<CUILogBook*>(this)->findById(makeTag("list")));
}

void CUILogBook::open() {
    // Must come before fill(), which groups the events read here.
    if (logBook_) logBook_->readEvents(events);
    fill();
    CTableList* list = table();
    enableChild(makeTag("detl"), list && list->selectionCount() > 0);
    CUILogBookList::instance().append(this);
}

// Adds columns and rows without clearing any, so it is meant to run once for each window.
void CUILogBook::fill() {
    StringSB text;
    if (logBook_ && logBook_->getPilot(text)) setChildText(makeTag("pilt"), text.text());
    if (logBook_ && logBook_->getComment(text)) setChildText(makeTag("cmnt"), text.text());
    if (logBook_ && logBook_->getTitle(text)) setText(text.text());
    CTableList* list = table();
    if (!list) return;
    for (int column = 0; column < 5; ++column) list->addColumn(-1, nullptr);
    for (const STrip& trip : groupTrips(events)) {
        // Appended in step with the table's rows, since openDetails() finds a trip by row number;
        // reordering one without the other would open the wrong events.
        rows.append(new SRowInfo(trip.row));
        const std::array<StringSB, 5> cells = tripCells(trip);
        const int row = list->addRow(-1);
        for (int column = 0; column < 5; ++column) list->setCellText(row, column, cells[column].text());
    }
}

void CUILogBook::deleteLogBook() {
    // The book that is recording keeps its file and its window; the user gets an alert instead.
    if (eventManager && eventManager->logBook() == logBook_) {
        openAlert(translateText("You cannot delete the active log book."));
        return;
    }
    if (std::string disk; logBook_ && platform::resolvePath(logBook_->fileName().text(), disk))
        std::remove(disk.c_str());
    // Runs whether or not a file was removed. No member may be touched after this, here or in the
    // caller, and the window must have been made with new.
    delete this;
}

void CUILogBook::openDetails() {
    CTableList* list = table();
    const int row = list && list->selectionCount() > 0 ? list->selectedRow(0) : -1;
    const SRowInfo* info = row >= 0 ? rows.at(static_cast<std::uint32_t>(row + 1)) : nullptr;
    // The new window enters itself in details_, through which this one deletes it if it is still
    // open at the end.
    if (info) new CUILogBookDetails(events, info->first, info->last, this);
}

int CUILogBook::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this) return 1;
    // The options' menu floats on the desktop, outside the window.
    auto* options = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("optn")));
    // True when the notice comes from the options' own menu, which the containment test below
    // would otherwise reject.
    const bool fromOptions = options && source == options->getMenu();
    if (!fromOptions && !isOrContains(source)) return 1;
    const std::uint32_t id = source->id;
    if (event == kNoticeSelect && id == makeTag("list")) {
        CTableList* list = table();
        enableChild(makeTag("detl"), list && list->selectionCount() > 0);
    } else if (event == kNoticeSelect && fromOptions) {
        // For a menu choice, data carries the tag of the chosen item.
        const auto item = static_cast<std::uint32_t>(data);
        if (item == makeTag("actv")) {
            if (eventManager) eventManager->setLogBook(logBook_);
        } else if (item == makeTag("dllb")) {
            // May delete this window, so nothing but the return may follow on this path.
            deleteLogBook();
        } else if (item == makeTag("edit")) {
            new CUIEditLogBook(logBook_);
        } else if (item == makeTag("nwlb")) {
            new CUINewLogBook;
        }
    } else if (event == kNoticeAction && (id == makeTag("detl") || id == makeTag("list"))) {
        // Reached from the details button and from the list's own action notice alike; without a
        // selected row it does nothing.
        openDetails();
    }
    return 1;
}

CUILogBookList& CUILogBookList::instance() {
    static CUILogBookList windows;
    return windows;
}

CUILogBook* CUILogBookList::find(const char* fileName) const {
    for (std::uint32_t i = 1; i <= count(); ++i) {
        CUILogBook* window = at(i);
        // Names are compared exactly, including case, so two spellings of one path count as
        // different books. Windows without a log book are passed over.
        if (window->logBook() && fileName && std::strcmp(window->logBook()->fileName().text(), fileName) == 0)
            return window;
    }
    return nullptr;
}

// ---- the details window ----

CUILogBookDetails::CUILogBookDetails(CEventList& events, int first, int last, CUILogBook* owner)
    : CZylWindow("logbookd.win"), owner_(owner) {
    // Both ends are included: the range 4 to 5 takes the fifth and sixth events. The list refers
    // to the owner's events and does not copy them.
    for (int i = first; i <= last; ++i)
        if (CEvent* event = events.at(static_cast<std::uint32_t>(i + 1))) shown.append(event);
    if (owner_) owner_->details_.push_back(this);
    fill();
}

CUILogBookDetails::~CUILogBookDetails() {
    // Lets the user close a details window first without leaving the owner a dangling pointer to
    // delete later.
    if (owner_) std::erase(owner_->details_, this);
}

CTableList* CUILogBookDetails::table() const {
    return dynamic_cast<CTableList*>(const_cast<CUILogBookDetails*>(this)->findById(makeTag("list")));
}

void CUILogBookDetails::fill() {
    if (shown.count() > 0) {
        // The heading's dates come from the first and last events of the range, whatever kinds
        // they are.
        if (const char* text = logItemText(shown.first(), "Edat")) setChildText(makeTag("strt"), text);
        if (const char* text = logItemText(shown.last(), "Edat")) setChildText(makeTag("endd"), text);
    }
    CTableList* list = table();
    if (!list) return;
    list->addColumn(-1, nullptr);
    list->addColumn(-1, nullptr);
    static const std::pair<const char*, const char*> kinds[] = {
        {"Llnd", "Land"}, {"Lrst", "Resume Trip"}, {"Lsrt", "Start Trip"}, {"Lstt", "Stop Trip"}, {"Ltof", "Take Off"}};
    for (std::uint32_t i = 1; i <= shown.count(); ++i) {
        const CEvent* event = shown.at(i);
        StringSB caption;
        for (const auto& [id, name] : kinds)
            if (event->id == makeTag(id)) caption = translateText(name);
        // Events outside the five kinds show their own text, indented beneath the trip events.
        if (caption.isEmpty()) caption = StringSB("    ").plus(event->text);
        int row = list->addRow(-1);
        list->setCellText(row, 0, caption.text());
        if (const char* when = logItemText(event, "Esim")) list->setCellText(row, 1, when);
        for (std::uint32_t k = 1; k <= event->infos.count(); ++k) {
            const CEventInfo* info = event->infos.at(k);
            bool stamp = false;
            for (const char* tag : {"Edat", "Esim", "Vnam", "Vsvh"}) stamp = stamp || info->tag == makeTag(tag);
            // Skips the stamps, of which the simulated time already stands in the second column,
            // and items lacking a label or a text, which would make half-empty lines.
            if (stamp || info->label.isEmpty() || info->text.isEmpty()) continue;
            // Moves row on to a fresh line for each item, so the event's caption and time above
            // are not overwritten.
            row = list->addRow(-1);
            StringSB line(translateText("        <<1>>:  <<2>>"));
            line.fill(info->label).fill(info->text);
            list->setCellText(row, 0, line.text());
        }
    }
}

CUILogBook* openLogBookWindow(const char* fileName) {
    if (CUILogBook* open = CUILogBookList::instance().find(fileName)) {
        // A window without a parent cannot be raised and is simply returned.
        if (CContainer* holder = open->getParent()) holder->bringToFront(open);
        return open;
    }
    return new CUILogBook(fileName);
}

CUILogBook* openActiveLogBookWindow() {
    // Null when there is no event manager or no active book, in which case no window opens.
    CLogBook* active = eventManager ? eventManager->logBook() : nullptr;
    return active ? openLogBookWindow(active->fileName().text()) : nullptr;
}
