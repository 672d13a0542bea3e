/*
 * Events are built, logged, kept for a time and deleted here. A post passes the check for a
 * duplicate id, becomes a CEvent stamped with the time and its vehicle, and goes to addEvent,
 * which writes it to the log book if marked and then either deletes it or appends it to the queue.
 * The first kept event registers the manager as a deferred task; run then counts the queue down by
 * frameStep and unregisters once it is empty. The manager owns an event from addEvent on, so
 * callers must not rely on a pointer they handed over.
 */
#include "core/sim/flightevents.h"

#include <cstdio>
#include <ctime>

#include "core/base/framestep.h"
#include "core/base/qeltime.h"
#include "core/sim/logbook.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "support/translate.h"
#include "wincore/clock.h"
#include "core/sim/situationworld.h"

CEventManager* eventManager = nullptr;

// The day is padded to three places, which supplies the space before it: the 7th gives "Dec  7"
// and the 17th "Dec 17", so the length stays 24 for a four-digit year. When the time can't be
// converted, the text is empty.
StringSB localTimeText(bool withLineFeed) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return StringSB("");
    // asctime's names and layout, which no locale changes.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d%s", days[local.tm_wday % 7],
                  months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year, withLineFeed ? "\n" : "");
    return StringSB(text);
}

// ---- information items ----

CEventInfo::CEventInfo(std::uint32_t infoTag, const char* infoText, const char* infoLabel, std::int32_t infoValue)
    : tag(infoTag), value(infoValue), label(infoLabel ? infoLabel : ""), text(infoText ? infoText : "") {}

// Capacity goes 0, 10, 20, so the six numbers of a time stamp need one allocation.
void CEventInfo::addInt(std::int32_t number) {
    if (numbers.size() == numbers.capacity()) numbers.reserve(numbers.capacity() + 10);
    numbers.push_back(number);
}

// ---- events ----

CEvent::CEvent(const char* eventText, std::int32_t eventFlags, CWorldObject* eventVehicle, std::uint32_t eventId,
               std::int32_t seconds) {
    // Leaving before any field is set keeps the defaults: id 0, valid 0 and no items, whatever the
    // other arguments were.
    if (eventFlags & kEmpty) return;
    created = static_cast<std::int32_t>(readTicks());
    vehicle = eventVehicle;
    flags = eventFlags;
    id = eventId;
    // Whole seconds become 1/65,536 s: 5 becomes 327,680. The shift is done unsigned to keep it
    // defined for negative values; from 32,768 seconds on, the result no longer fits the signed
    // field.
    countdown = static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds) << 16);
    valid = 1;
    text = eventText ? eventText : "";
    stampTimes();
    stampVehicle();
}

void CEvent::addInfo(CEventInfo* info) {
    if (info) infos.append(info);
}

// The list counts from 1, so the loop includes count() itself.
CEventInfo* CEvent::findInfo(std::uint32_t tag) const {
    for (std::uint32_t i = 1; i <= infos.count(); ++i)
        if (infos.at(i)->tag == tag) return infos.at(i);
    return nullptr;
}

void CEvent::removeFirstInfo(std::uint32_t tag) {
    if (CEventInfo* info = findInfo(tag)) delete infos.remove(info);
}

// Old stamps go first, so that stamping again never leaves two items with one tag. Without a
// situation only the local time is stamped.
void CEvent::stampTimes() {
    removeFirstInfo(makeTag("Edat"));
    removeFirstInfo(makeTag("Esim"));
    removeFirstInfo(makeTag("ETdl"));
    addInfo(new CEventInfo(makeTag("Edat"), localTimeText(false).text()));
    if (!situation) return;
    CQelTime now = situation->situationTime;
    now.ms = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    now.getDate(month, day, year);
    now.getTime(hour, minute, second);
    StringSB simulated = now.formatDate();
    simulated.append("  ");
    simulated.append(now.formatTime());
    auto* date = new CEventInfo(makeTag("Esim"), simulated.text());
    for (int n : {month, day, year, hour, minute, second}) date->addInt(n);
    addInfo(date);
    SDuration elapsed;
    situation->getTotalClock(elapsed);
    auto* duration = new CEventInfo(makeTag("ETdl"), "");
    // The order is months, days, years, matching the month, day, year of the date item; readers
    // pick the numbers by position.
    for (std::int32_t n :
         {elapsed.months, elapsed.days, elapsed.years, elapsed.hours, elapsed.minutes, elapsed.seconds})
        duration->addInt(n);
    addInfo(duration);
}

void CEvent::stampVehicle() {
    removeFirstInfo(makeTag("Vnam"));
    removeFirstInfo(makeTag("Vsvh"));
    // The cast yields null both for no vehicle and for an object that isn't a CModelObject;
    // neither gets vehicle items.
    const auto* object = dynamic_cast<const CModelObject*>(vehicle);
    if (!object) return;
    addInfo(new CEventInfo(makeTag("Vnam"), object->getName().text()));
    addInfo(new CEventInfo(makeTag("Vsvh"), object->staticFile().text()));
}

// ---- the manager ----

CEventManager::CEventManager()
    : CDeferredTask(nullptr, 0, kFrameTime), logBook_(CLogBookList::findOrOpen("Log Books\\Default.log", true)) {}

CEventManager::~CEventManager() {
    if (eventManager == this) eventManager = nullptr;
    // A manager deleted while queued must not be run again.
    if (registered_ && deferredTaskManager) deferredTaskManager->removeTask(this);
}

void CEventManager::openLogBook(const char* fileName) {
    if (!fileName || !*fileName) return;
    CLogBook* previous = logBook_;
    logBook_ = CLogBookList::findOrOpen(fileName, true);
    releaseLogBook(previous);
}

void CEventManager::setLogBook(CLogBook* logBook) {
    if (!logBook) return;
    // The reference first: the active one given again must stay alive.
    logBook->addReference();
    releaseLogBook(logBook_);
    logBook_ = logBook;
}

// Only the pointer is cleared. The name and file stamped at building stay with the event, and a
// pending reset then passes without its notice.
void CEventManager::forgetVehicle(const CWorldObject* vehicle) {
    if (!vehicle) return;
    for (std::uint32_t i = 1; i <= queue_.count(); ++i)
        if (queue_.at(i)->vehicle == vehicle) queue_.at(i)->vehicle = nullptr;
}

CEvent* CEventManager::postEvent(const char* text, std::int32_t flags, CWorldObject* vehicle, std::uint32_t id,
                                 std::int32_t seconds) {
    // The refusal comes before anything else happens, so a repeated "fatl" neither asks for the
    // damage report again nor builds an event. Id 0 is exempt.
    if (id != 0)
        for (std::uint32_t i = 1; i <= queue_.count(); ++i)
            if (queue_.at(i)->id == id) return nullptr;
    if (id == makeTag("fatl")) situationWorld().openDamageReport();
    auto* event = new CEvent(text, flags, vehicle, id, seconds);
    addEvent(event);
    // One written and finished at once is gone already.
    return queue_.findIndex(event) != 0 ? event : nullptr;
}

void CEventManager::addEvent(CEvent* event) {
    if (!event) return;
    const bool toLog = (event->flags & CEvent::kLog) && !(event->flags & CEvent::kLogged);
    if (toLog) {
        // Only a record on disk counts as written; a lost one is told once.
        if (logBook_ && logBook_->recordEvent(*event)) {
            event->flags |= CEvent::kLogged;
        } else if (!lossReported_) {
            lossReported_ = true;
            std::fprintf(stderr, "log book \"%s\": an event could not be written\n",
                         logBook_ ? logBook_->fileName().text() : "");
        }
    }
    // A record that was only to be written is done with, whether it reached the file or not.
    const bool written = toLog || (event->flags & CEvent::kLogged);
    // With no display time, flags 1 ends here, while flags 2 is kept until the next run and flags
    // 4 until run has handled its vehicle.
    if (event->countdown == 0 && !(event->flags & CEvent::kResetVehicle) && written) {
        delete event;
        return;
    }
    queue_.append(event);
    event->queued = 1;
    if (!registered_ && deferredTaskManager) registered_ = deferredTaskManager->addTask(this) ? 1 : 0;
}

bool CEventManager::run() {
    // The current event is removed during the walk, so the iterator must have moved past it
    // already. The notice posted below can't lengthen the queue: it is marked for the log and has
    // no display time, so addEvent deletes it at once.
    CEventIter walker(&queue_);
    while (CEvent* event = walker.getItem(true)) {
        // Clearing the vehicle makes the notice come once, though the event may stay for many more
        // frames.
        if ((event->flags & CEvent::kResetVehicle) && event->vehicle) {
            // The vehicles have nothing to reset; the user is told all the same.
            event->vehicle = nullptr;
            postEvent(translateText("Your airplane has been reset!"), 3, nullptr, 0, 0);
        }
        event->countdown -= frameStep;
        if (event->countdown > 0) continue;
        event->queued = 0;
        queue_.remove(event);
        delete event;
    }
    // Clearing the mark lets the next kept event register the manager again.
    if (queue_.count() == 0) registered_ = 0;
    return registered_ != 0;
}

// Without a manager even a "fatl" post opens no damage report.
void postFlightEvent(const char* text, std::int32_t flags, CWorldObject* vehicle, std::uint32_t id,
                     std::int32_t seconds) {
    if (eventManager) eventManager->postEvent(text, flags, vehicle, id, seconds);
}

void addFlightEvent(CEvent* event) {
    if (eventManager)
        eventManager->addEvent(event);
    else
        delete event;
}
