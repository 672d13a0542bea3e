// Flight events: the short notices the simulation tells the user or keeps in the log book
// (camera changes, warnings, damage, take-offs and landings). Each is a CEvent with a text, a
// four-character id, flag bits, an optional vehicle, a display time and information items
// that stamp the moment. The one CEventManager writes the events marked for the log book,
// keeps the others for their display time and refuses an id while an event of that id is
// kept. It runs as a deferred task after every frame while it holds events.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/deferred.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CLogBook;
class CWorldObject;

// The computer's local time as the C library's standard 24-character text in the C locale
// ("Thu Dec 17 05:45:41 2026"), with or without the line feed that text ends with.
StringSB localTimeText(bool withLineFeed);

// One information item of an event: a tag, a number, a caption and a text, and a list of
// numbers.
class CEventInfo {
public:
    CEventInfo(std::uint32_t tag, const char* text, const char* label = "", std::int32_t value = 0);
    void addInt(std::int32_t number);

    std::uint32_t tag;
    std::int32_t value;
    StringSB label;
    StringSB text;
    std::vector<std::int32_t> numbers;  // grows by ten places at a time
};

// Owns its items.
class CEventInfoList : public DSTypedList<CEventInfo> {
public:
    using DSTypedList::DSTypedList;
};

class CEvent {
public:
    // The flag bits the posters choose; kLogged is the manager's own.
    enum Flags : std::int32_t {
        kLog = 1,           // write to the active log book
        kShow = 2,          // show on the status line while kept
        kResetVehicle = 4,  // reset the event's vehicle when the manager runs
        kLogged = 8,        // written to the log book
        kWarningMark = 0x20000,
        kRed = 0x40000,    // the status line draws it red
        kEmpty = 0x80000,  // build nothing: no text, no stamps, not valid
    };

    // Stamps the computer's and the situation's time and the vehicle; the display time is in
    // whole seconds.
    CEvent(const char* text, std::int32_t flags, CWorldObject* vehicle, std::uint32_t id, std::int32_t seconds);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Takes the item.
    void addInfo(CEventInfo* info);
    // The first item with the tag, none when absent.
    CEventInfo* findInfo(std::uint32_t tag) const;
    StringSB getText() const { return text; }

    std::int32_t created = 0;    // clock ticks when built
    std::int32_t countdown = 0;  // display time left, 1/65,536 s
    CWorldObject* vehicle = nullptr;
    std::uint8_t valid = 0;
    std::uint8_t queued = 0;
    std::int32_t flags = 0;
    std::uint32_t id = 0;
    StringSB text;
    CEventInfoList infos;

private:
    void stampTimes();
    void stampVehicle();
    void removeFirstInfo(std::uint32_t tag);
};

// Owns its events.
class CEventList : public DSTypedList<CEvent> {
public:
    using DSTypedList::DSTypedList;
};

class CEventIter : public DSTypedIter<CEvent> {
public:
    using DSTypedIter::DSTypedIter;
};

class CEventManager : public CDeferredTask {
public:
    // The active log book is "Log Books\Default.log", made when missing.
    CEventManager();
    // Deletes the kept events; the global pointer forgets it. The active log book keeps its
    // reference: the log book list deletes it at exit.
    ~CEventManager() override;
    CEventManager(const CEventManager&) = delete;
    CEventManager& operator=(const CEventManager&) = delete;

    // The manager outlives its turns as a task: start-up owns it.
    void dispose() override {}
    // Counts the kept events down by the frame step and deletes those that have run out;
    // false once none is left.
    bool run() override;
    // The log book of that file name, found or made, becomes the active one; an empty name
    // is ignored.
    virtual void openLogBook(const char* fileName);
    // Takes a reference on the log book and makes it active; none is ignored.
    virtual void setLogBook(CLogBook* logBook);
    // Builds the event and adds it; none when an event of the same (non-zero) id is kept, or
    // when the event was written and finished at once.
    virtual CEvent* postEvent(const char* text, std::int32_t flags, CWorldObject* vehicle, std::uint32_t id,
                              std::int32_t seconds);
    // Takes the event: writes it to the log book when marked, then keeps it for its display
    // time, or deletes it when nothing more is to be done with it.
    virtual void addEvent(CEvent* event);
    // A vehicle that leaves the world: the kept events forget it.
    void forgetVehicle(const CWorldObject* vehicle);

    // The kept events, oldest first.
    const CEventList& queue() const { return queue_; }
    bool isRegistered() const { return registered_ != 0; }
    CLogBook* logBook() const { return logBook_; }

private:
    CEventList queue_;
    std::uint8_t registered_ = 0;
    CLogBook* logBook_ = nullptr;
    bool lossReported_ = false;
};

// The program's flight event manager; null while there is none (posts then go nowhere).
extern CEventManager* eventManager;
// Posts through the program's manager when there is one.
void postFlightEvent(const char* text, std::int32_t flags, CWorldObject* vehicle, std::uint32_t id,
                     std::int32_t seconds);
// Hands the event to the program's manager, or deletes it when there is none.
void addFlightEvent(CEvent* event);

