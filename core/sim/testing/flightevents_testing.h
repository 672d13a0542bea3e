// Test support for flight events: a scope in which they go to a manager of the test's own,
// whose log book records what it is given.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/base/framestep.h"
#include "core/sim/flightevents.h"
#include "core/sim/logbook.h"
#include "support/tag.h"

// An event as the log book was given it, with its items' tags and texts.
struct SLoggedEvent {
    std::string text;
    std::uint32_t id = 0;
    std::int32_t flags = 0;
    std::vector<std::pair<std::uint32_t, std::string>> infos;
};

// A log book that keeps what it is given instead of writing a file; it writes nothing when
// told to fail.
class RecordingLogBook : public CLogBook {
public:
    RecordingLogBook() : CLogBook("recording") {}
    bool recordEvent(CEvent& event) override {
        if (failing) return false;
        SLoggedEvent logged{event.text.text(), event.id, event.flags, {}};
        for (std::uint32_t i = 1; i <= event.infos.count(); ++i)
            logged.infos.emplace_back(event.infos.at(i)->tag, event.infos.at(i)->text.text());
        events.push_back(std::move(logged));
        return true;
    }
    int count(const char* id) const {
        int n = 0;
        for (const SLoggedEvent& e : events) n += e.id == makeTag(id) ? 1 : 0;
        return n;
    }
    std::vector<SLoggedEvent> events;
    bool failing = false;
};

// While alive, flight events go to this manager.
class ScopedFlightEvents {
public:
    ScopedFlightEvents() : previous_(eventManager) {
        eventManager = &events;
        events.setLogBook(&logBook);
    }
    ~ScopedFlightEvents() { eventManager = previous_; }
    ScopedFlightEvents(const ScopedFlightEvents&) = delete;
    ScopedFlightEvents& operator=(const ScopedFlightEvents&) = delete;
    // The kept events, oldest first.
    std::vector<const CEvent*> kept() const {
        std::vector<const CEvent*> out;
        for (std::uint32_t i = 1; i <= events.queue().count(); ++i) out.push_back(events.queue().at(i));
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const CEvent* e : kept()) out.emplace_back(e->text.text());
        return out;
    }
    // How many kept events carry the id.
    int count(const char* id) const {
        int n = 0;
        for (const CEvent* e : kept()) n += e->id == makeTag(id) ? 1 : 0;
        return n;
    }
    // Lets the display time of every kept event run out.
    void expireAll() {
        const std::int32_t step = frameStep;
        frameStep = 0x7FFFFFFF;
        events.run();
        frameStep = step;
    }

    RecordingLogBook logBook;
    CEventManager events;

private:
    CEventManager* previous_;
};
