// The log book windows: one log book as its header and a table of trips (a run of events from
// a start or resume event to a stop event, with its simulated start, vehicle, duration and the
// airports of its take-off and landing), and the details of one trip's events. A details
// window lives no longer than the log book window whose events it shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/object/senderreceiver.h"
#include "core/sim/flightevents.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"

class CLogBook;
class CTableList;
class CUILogBookDetails;

class CUILogBook : public CZylWindow, public CReceiver {
public:
    // One table row: 0-based indices of its first and last event.
    struct SRowInfo {
        int first = 0;
        int last = 0;
    };
    class SRowInfoList : public DSTypedList<SRowInfo> {
    public:
        using DSTypedList::DSTypedList;
    };
    // A row as it is grouped, with the events that fill its cells (none when absent).
    struct STrip {
        SRowInfo row;
        const CEvent* start = nullptr;
        const CEvent* stop = nullptr;
        const CEvent* takeOff = nullptr;
        const CEvent* landing = nullptr;
    };

    // The log book of that file, found or made.
    explicit CUILogBook(const char* fileName);
    // Takes one more reference on the log book.
    explicit CUILogBook(CLogBook* logBook);
    // Closes its details windows and releases the log book.
    ~CUILogBook() override;
    CUILogBook(const CUILogBook&) = delete;
    CUILogBook& operator=(const CUILogBook&) = delete;

    void notify(std::uint32_t, std::uint32_t, void*) override {}
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The trips of the events, in order.
    static std::vector<STrip> groupTrips(const CEventList& events);
    // Start date, vehicle, duration, departure and arrival: "n/a" where unknown.
    static std::array<StringSB, 5> tripCells(const STrip& trip);
    // "1 day 2:05 hours": the stop's elapsed time, else the time between the two simulated
    // dates.
    static StringSB durationText(const CEvent& start, const CEvent& stop);

    CLogBook* logBook() const { return logBook_; }
    CTableList* table() const;

    CEventList events;
    SRowInfoList rows;

private:
    friend class CUILogBookDetails;
    void open();
    void fill();
    void deleteLogBook();
    void openDetails();

    CLogBook* logBook_ = nullptr;
    std::vector<CUILogBookDetails*> details_;
};

// Every open log book window.
class CUILogBookList : public DSTypedList<CUILogBook> {
public:
    CUILogBookList() : DSTypedList(true) {}
    static CUILogBookList& instance();
    // The window showing that exact file name, none when there is none.
    CUILogBook* find(const char* fileName) const;
};

// The events first..last (0-based, both included) of a log book window, which it refers to.
class CUILogBookDetails : public CZylWindow {
public:
    CUILogBookDetails(CEventList& events, int first, int last, CUILogBook* owner = nullptr);
    ~CUILogBookDetails() override;
    CUILogBookDetails(const CUILogBookDetails&) = delete;
    CUILogBookDetails& operator=(const CUILogBookDetails&) = delete;

    CTableList* table() const;

    CEventList shown{true};

private:
    friend class CUILogBook;
    void fill();
    CUILogBook* owner_ = nullptr;
};

// The window of that log book file: an open one comes to the front, else one is made.
CUILogBook* openLogBookWindow(const char* fileName);
// The event manager's active log book.
CUILogBook* openActiveLogBookWindow();
