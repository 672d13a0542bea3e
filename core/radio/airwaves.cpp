/*
 * Keeps two program-wide lists, the parties tuned to a frequency and the messages still on the
 * air, and matches them by frequency and distance. `transmit` puts a copy of a message on the air
 * and lets the user's radios play it when it is the nearest they can hear. `advanceTransmissions`
 * ages the messages each frame, and an ended one leaves the list and goes to the queue of its
 * addressee. Ids tie the two lists together, so `untune` must detach a listener from the messages
 * before it is deleted.
 */
#include "core/radio/airwaves.h"

#include <cstdarg>
#include <cstdio>

#include "core/radio/vehicleradios.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

CListenerList spectrumListeners;
CRadioTransmissionList spectrumMessages(true);
// Ids count up from 0, which leaves -1 free to mean no listener: a failed tune returns it, and a
// message addressed to nobody carries it.
std::int32_t nextListenerId = 0;

UserCommRadioFinder userCommRadioFinder = &findUserCommRadio;

// Distances are compared in single precision, as the range is.
float spectrumDistanceFeet(const SPosition& a, const SPosition& b) { return static_cast<float>(greatCircleDistance(a, b)); }

// An id is used up only when the record could be made. The caller must expect null when memory
// runs out.
SListener* appendNewListener(CListenerList& list) {
    auto* listener = new (std::nothrow) SListener;
    if (!listener) {
        GTFO("No memory for new listener");
        return nullptr;
    }
    listener->id = nextListenerId++;
    list.append(listener);
    return listener;
}

}  // namespace

// The caller's arguments are worked out even while the setting is off. When the file can't be
// opened the line is dropped.
void appendATCLog(const char* format, ...) {
    if (!useATCLog) return;
    std::FILE* log = openFileInFolder("", "atclog.txt", "a");
    if (!log) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fclose(log);
}

int useATCLog = 0;
CListenerList& listenerList = spectrumListeners;
CRadioTransmissionList& transmissionsInProgress = spectrumMessages;
CFrequencySpectrum* frequencySpectrum = nullptr;

UserCommRadioFinder setUserCommRadioFinder(UserCommRadioFinder finder) {
    const UserCommRadioFinder previous = userCommRadioFinder;
    // The finder is never null, which lets `transmit` call it unchecked.
    userCommRadioFinder = finder ? finder : &findUserCommRadio;
    return previous;
}

// ---- listeners ----

SListener* CListenerList::find(std::int32_t id) const {
    const std::uint32_t n = count();
    // Slots are numbered from 1, so an empty list has no slot to take the address of.
    if (n == 0) return nullptr;
    SListener* const* listeners = const_cast<CListenerList*>(this)->slotAt(1);
    for (std::uint32_t i = 0; i < n; ++i)
        if (listeners[i]->id == id) return listeners[i];
    return nullptr;
}

// On the same frequency the record and its id stay and the other settings are overwritten. Moving
// listener 0 from 121.5 to 122.8 instead deletes it and makes a listener with the next id, so
// messages under way to 0 reach nobody.
SListener* CListenerList::settle(SListener* found, const char* name, const void* owner, CSpectrumRadio* radio,
                                 const CFreq& frequency, int audible, const SPosition& position,
                                 CRadioTransmissionQueue* queue) {
    if (found && found->frequency != frequency) {
        // This silences an audible radio before `tune` looks for something to play on the new
        // frequency; the other order would cut off the new message.
        untune(found->id);
        found = nullptr;
    }
    SListener* listener = found ? found : appendNewListener(*this);
    if (!listener) return nullptr;
    listener->owner = owner;
    listener->radio = radio;
    listener->frequency = frequency;
    listener->position = position;
    listener->audible = audible;
    listener->queue = queue;
    listener->name = name ? name : "";
    return listener;
}

namespace {
std::int32_t loggedAsTunedListener(const SListener& listener) {
    appendATCLog("%s (%d) tuned to %3.2f and became listener %d\n", listener.name.text(), listener.id,
           listener.frequency.toMHz(), listener.id);
    return listener.id;
}
}  // namespace

std::int32_t CListenerList::tune(const char* name, CSpectrumRadio* radio, const CFreq& frequency, int audible,
                                 const SPosition& position, CRadioTransmissionQueue* queue) {
    SListener* found = nullptr;
    // Radios are matched by number, not by address. Without a radio there is nothing to match, and
    // each call makes a new listener.
    if (radio) {
        const std::int32_t number = radio->spectrumRadioNumber();
        for (std::uint32_t i = 1; i <= count() && !found; ++i)
            if (at(i)->radio && at(i)->radio->spectrumRadioNumber() == number) found = at(i);
    }
    SListener* listener = settle(found, name, radio, radio, frequency, audible, position, queue);
    if (!listener) return -1;
    if (audible && radio) {
        // The lookup also sets the message's distance for this position, so it has to come before
        // the playing.
        if (CRadioTransmission* heard = findNearestTransmission(frequency, position)) {
            radio->playTransmission(*heard);
            radio->showTransmissionText(*heard);
        }
    }
    return loggedAsTunedListener(*listener);
}

std::int32_t CListenerList::tuneSubscriber(const char* name, const void* owner, const CFreq& frequency,
                                           const SPosition& position, CRadioTransmissionQueue* queue) {
    SListener* found = nullptr;
    // A radio's listener has its radio as owner too, so the test for no radio keeps the two kinds
    // apart.
    for (std::uint32_t i = 1; i <= count() && !found; ++i)
        if (!at(i)->radio && at(i)->owner == owner) found = at(i);
    SListener* listener = settle(found, name, owner, nullptr, frequency, 0, position, queue);
    return listener ? loggedAsTunedListener(*listener) : -1;
}

void CListenerList::moveListener(std::int32_t id, const SPosition& position) {
    if (SListener* listener = find(id)) listener->position = position;
}

void CListenerList::untune(std::int32_t id) {
    SListener* listener = find(id);
    if (!listener) {
        appendATCLog("untune: could not find listener %d\n", id);
        return;
    }
    if (listener->audible && listener->radio) listener->radio->stopTransmission();
    // The messages stay on the air and can still be heard until their time is up; they only lose
    // their addressee.
    DSTypedIter<CRadioTransmission> walk(&transmissionsInProgress);
    while (CRadioTransmission* message = walk.getItem(true)) {
        if (message->addressee != id) continue;
        message->addressee = -1;
        logMessageRemoved(*message);
    }
    remove(listener);
    // The log line reads the record, so it is written before the delete.
    appendATCLog("%s (%d) untuned from %3.2f\n", listener->name.text(), listener->id, listener->frequency.toMHz());
    delete listener;
}

// ---- messages ----

void logMessageRemoved(const CRadioTransmission& message) { appendATCLog("msg removed (%s)\n", message.text.text()); }

namespace {
// Every frame asks these of every listener: the list's items are walked in place and the
// frequencies compared by their parts, without a call for each.
CRadioTransmission* const* messagesInProgressBlock(std::uint32_t& count) {
    // An empty list gives null and a count of 0, so the callers' loops don't run. The callers
    // leave the list unchanged while they walk the block.
    count = transmissionsInProgress.count();
    return count ? transmissionsInProgress.slotAt(1) : nullptr;
}

bool messageOnFrequency(const CRadioTransmission& message, const CFreq& frequency) {
    return message.frequency.whole == frequency.whole && message.frequency.fraction == frequency.fraction;
}
}  // namespace

CRadioTransmission* findNearestTransmission(const CFreq& frequency, const SPosition& position) {
    CRadioTransmission* nearest = nullptr;
    // Any distance within range is below this start value. The strict comparison further down
    // keeps the earlier of two equally distant messages.
    float best = 1e20f;
    std::uint32_t count = 0;
    CRadioTransmission* const* messages = messagesInProgressBlock(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CRadioTransmission* message = messages[i];
        if (!messageOnFrequency(*message, frequency)) continue;
        const float distance = spectrumDistanceFeet(message->position, position);
        if (distance < kReceptionRangeFeet && distance < best) {
            best = distance;
            nearest = message;
        }
    }
    // The distance is stored in the shared message and holds for the latest lookup only.
    // `transmit` therefore looks up anew for each listener just before playing.
    if (nearest) nearest->transmitterDistance = best;
    return nearest;
}

// The first message in range settles the answer, and no message's stored distance is touched.
bool isFrequencyClear(const CFreq& frequency, const SPosition& position) {
    std::uint32_t count = 0;
    CRadioTransmission* const* messages = messagesInProgressBlock(count);
    for (std::uint32_t i = 0; i < count; ++i)
        if (messageOnFrequency(*messages[i], frequency) && spectrumDistanceFeet(messages[i]->position, position) < kReceptionRangeFeet)
            return false;
    return true;
}

void transmit(const CRadioTransmission& message) {
    CRadioTransmission* copy = message.clone();
    if (!copy) return;
    copy->timer = 0.0f;
    copy->duration = copy->computeDuration();
    // The copy must be on the list before the lookups below, as it is compared by address with the
    // nearest message they find.
    transmissionsInProgress.append(copy);
    appendATCLog("%s (%d) says %3.2f %s\n", copy->senderName.text(), copy->senderListener, copy->frequency.toMHz(),
           copy->text.text());
    CSpectrumRadio* const userRadios[] = {userCommRadioFinder(1), userCommRadioFinder(2)};
    DSTypedIter<SListener> walk(&listenerList);
    while (SListener* listener = walk.getItem(true)) {
        CSpectrumRadio* radio = listener->radio;
        // Testing for no radio first keeps a subscriber from matching a user radio that wasn't
        // found, since both are null.
        if (!radio || (radio != userRadios[0] && radio != userRadios[1])) continue;
        // With a message on the air from 50000 feet, a new one from 100000 feet doesn't interrupt
        // it, nor does one from exactly 50000.
        if (findNearestTransmission(listener->frequency, listener->position) != copy) continue;
        radio->stopTransmission();
        radio->playTransmission(*copy);
        radio->showTransmissionText(*copy);
    }
}

namespace {
// An addressee of -1 matches no listener, as ids start at 0.
void deliverEndedMessage(const CRadioTransmission& message) {
    DSTypedIter<SListener> walk(&listenerList);
    while (SListener* listener = walk.getItem(true)) {
        if (listener->id != message.addressee) continue;
        // Only what a radio plays is limited by range; a subscriber hears from anywhere.
        if (listener->audible && !(spectrumDistanceFeet(listener->position, message.position) < kReceptionRangeFeet))
            continue;
        if (!listener->queue) continue;
        // A full queue loses the new message and keeps the old ones. The loss goes to stderr
        // whether or not the log setting is on, with the text cut to 80 characters.
        if (listener->queue->isFull()) {
            std::fprintf(stderr, "radio message for %s (%d) lost, its queue is full: \"%.80s\"\n",
                         listener->name.text(), listener->id, message.text.text());
            continue;
        }
        listener->queue->push(message);
        appendATCLog("%s (%d) gets msg from (%d) (%s) on %3.2f\n", listener->name.text(), listener->id,
               message.senderListener, message.text.text(), message.frequency.toMHz());
    }
}
}  // namespace

void advanceTransmissions(float seconds) {
    DSTypedIter<CRadioTransmission> walk(&transmissionsInProgress);
    while (CRadioTransmission* message = walk.getItem(true)) {
        message->timer += seconds;
        // A message of 2 seconds is still on the air at 2.0 and ends at 2.01.
        if (!(message->timer > message->duration)) continue;
        // Once off the list it no longer blocks the frequency or counts as nearest. It is deleted
        // last because the delivery reads it.
        transmissionsInProgress.remove(message);
        deliverEndedMessage(*message);
        delete message;
    }
}

// Listeners still on the list keep their ids, so a new one may get the same id as one of them;
// `find` then returns the earlier.
void resetListenerIds() { nextListenerId = 0; }

// Unlike `untune`, this calls no radio and logs nothing, so it works even when the listeners'
// radios are already gone.
void clearFrequencySpectrum() {
    while (SListener* listener = listenerList.removeAt(1)) delete listener;
    while (CRadioTransmission* message = transmissionsInProgress.removeAt(1)) delete message;
}

void createFrequencySpectrum() {
    // A spectrum that already exists is kept, and the ids then run on.
    if (!frequencySpectrum) frequencySpectrum = new CFrequencySpectrum;
}

void deleteFrequencySpectrum() {
    delete frequencySpectrum;
    frequencySpectrum = nullptr;
}
