/*
 * Carries simulated radio messages from a sender to the listeners on a frequency. tune and
 * tuneSubscriber enter listeners under ids; transmit puts a copy of a message in
 * transmissionsInProgress and starts it on the user's radios; advanceTransmissions counts its time
 * and, once it has ended, hands it to the queue of the listener it is addressed to. Both lists
 * hold heap objects, which are taken off the list before they are deleted. Range is measured
 * between stored positions, so a moving listener has to be reported through moveListener.
 */
#include "core/radio/spectrum.h"

#include <cstdarg>
#include <cstdio>

#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

CListenerList theListeners;
CRadioTransmissionList theTransmissions(true);
std::int32_t nextListenerId = 0;

// Points at the setting itself, so a change takes effect at the next line logged.
const int* atcLogSetting = nullptr;
CSpectrumRadio* noUserCommRadio(int) { return nullptr; }
UserCommRadioFinder userCommRadio = &noUserCommRadio;

// One line appended to "atclog.txt", the file opened and closed for it, while the setting is on.
__attribute__((format(printf, 1, 2))) void atcLog(const char* format, ...) {
    if (!atcLogSetting || !*atcLogSetting) return;
    std::FILE* log = openFileInFolder("", "atclog.txt", "a");
    if (!log) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fclose(log);
}

// Distances are compared in single precision, as the range is.
float distanceFeet(const SPosition& a, const SPosition& b) { return static_cast<float>(greatCircleDistance(a, b)); }

SListener* newListener(CListenerList& list) {
    auto* listener = new (std::nothrow) SListener;
    if (!listener) {
        GTFO("No memory for new listener");
        return nullptr;
    }
    // Ids count up from 0 and are not reused until resetListenerIds, which leaves -1 free to mean
    // no listener.
    listener->id = nextListenerId++;
    list.append(listener);
    return listener;
}

}  // namespace

CListenerList& listenerList = theListeners;
CRadioTransmissionList& transmissionsInProgress = theTransmissions;
CFrequencySpectrum* frequencySpectrum = nullptr;

void setATCLogSetting(const int* setting) { atcLogSetting = setting; }

UserCommRadioFinder setUserCommRadioFinder(UserCommRadioFinder finder) {
    const UserCommRadioFinder previous = userCommRadio;
    userCommRadio = finder ? finder : &noUserCommRadio;
    return previous;
}

// ---- listeners ----

SListener* CListenerList::find(std::int32_t id) const {
    for (std::uint32_t i = 1; i <= count(); ++i)
        if (at(i)->id == id) return at(i);
    return nullptr;
}

// A radio already tuned to this frequency keeps its listener and id, with the other fields
// refreshed. A change of frequency gives it a new id, so callers must store the result; -1 means
// there was no memory.
std::int32_t CListenerList::tune(const char* name, CSpectrumRadio* radio, const CFreq& frequency, int audible,
                                 const SPosition& position, CRadioTransmissionQueue* queue) {
    SListener* listener = nullptr;
    if (radio) {
        // Radios are matched by number, not by address, so another object with the same number
        // takes over the entry.
        const std::int32_t number = radio->spectrumRadioNumber();
        for (std::uint32_t i = 1; i <= count() && !listener; ++i)
            if (at(i)->radio && at(i)->radio->spectrumRadioNumber() == number) listener = at(i);
    }
    if (listener && listener->frequency != frequency) {
        untune(listener->id);
        listener = nullptr;
    }
    if (!listener) listener = newListener(*this);
    if (!listener) return -1;
    listener->owner = radio;
    listener->radio = radio;
    listener->frequency = frequency;
    listener->position = position;
    listener->audible = audible;
    listener->queue = queue;
    listener->name = name ? name : "";
    if (audible && radio) {
        if (CRadioTransmission* heard = findNearestTransmission(frequency, position)) {
            radio->playTransmission(*heard);
            radio->showTransmissionText(*heard);
        }
    }
    atcLog("%s (%d) tuned to %3.2f and became listener %d\n", listener->name.text(), listener->id,
           frequency.toMHz(), listener->id);
    return listener->id;
}

std::int32_t CListenerList::tuneSubscriber(const char* name, const void* owner, const CFreq& frequency,
                                           const SPosition& position, CRadioTransmissionQueue* queue) {
    SListener* listener = nullptr;
    // The radio test keeps a subscriber from taking over a radio's entry.
    for (std::uint32_t i = 1; i <= count() && !listener; ++i)
        if (!at(i)->radio && at(i)->owner == owner) listener = at(i);
    if (listener && listener->frequency != frequency) {
        untune(listener->id);
        listener = nullptr;
    }
    if (!listener) listener = newListener(*this);
    if (!listener) return -1;
    listener->owner = owner;
    listener->radio = nullptr;
    listener->frequency = frequency;
    listener->position = position;
    // Not audible, so deliver skips the range test for it.
    listener->audible = 0;
    listener->queue = queue;
    listener->name = name ? name : "";
    atcLog("%s (%d) tuned to %3.2f and became listener %d\n", listener->name.text(), listener->id,
           frequency.toMHz(), listener->id);
    return listener->id;
}

void CListenerList::moveListener(std::int32_t id, const SPosition& position) {
    if (SListener* listener = find(id)) listener->position = position;
}

void CListenerList::untune(std::int32_t id) {
    SListener* listener = find(id);
    if (!listener) {
        atcLog("untune: could not find listener %d\n", id);
        return;
    }
    if (listener->audible && listener->radio) listener->radio->stopTransmission();
    // Messages still in progress for this id stay in the list and keep the frequency busy, but
    // with addressee -1 no listener gets them at the end.
    DSTypedIter<CRadioTransmission> walk(&transmissionsInProgress);
    while (CRadioTransmission* message = walk.getItem(true)) {
        if (message->addressee != id) continue;
        message->addressee = -1;
        logMessageRemoved(*message);
    }
    remove(listener);
    atcLog("%s (%d) untuned from %3.2f\n", listener->name.text(), listener->id, listener->frequency.toMHz());
    // Deleted last, because the log line above still reads it.
    delete listener;
}

// ---- messages ----

void logMessageRemoved(const CRadioTransmission& message) { atcLog("msg removed (%s)\n", message.text.text()); }

// Null when nothing on the frequency is within range; of two at equal distance the earlier in the
// list wins. The distance is also written into the message found, so a later search from another
// position overwrites it.
CRadioTransmission* findNearestTransmission(const CFreq& frequency, const SPosition& position) {
    CRadioTransmission* nearest = nullptr;
    float best = 1e20f;
    for (std::uint32_t i = 1; i <= transmissionsInProgress.count(); ++i) {
        CRadioTransmission* message = transmissionsInProgress.at(i);
        if (message->frequency != frequency) continue;
        const float distance = distanceFeet(message->position, position);
        if (distance < kReceptionRangeFeet && distance < best) {
            best = distance;
            nearest = message;
        }
    }
    if (nearest) nearest->transmitterDistance = best;
    return nearest;
}

bool isFrequencyClear(const CFreq& frequency, const SPosition& position) {
    for (std::uint32_t i = 1; i <= transmissionsInProgress.count(); ++i) {
        const CRadioTransmission* message = transmissionsInProgress.at(i);
        if (message->frequency == frequency && distanceFeet(message->position, position) < kReceptionRangeFeet)
            return false;
    }
    return true;
}

void transmit(const CRadioTransmission& message) {
    CRadioTransmission* copy = message.clone();
    if (!copy) return;
    copy->timer = 0.0f;
    copy->duration = copy->computeDuration();
    // Listed before the walk below, whose search could not find it otherwise.
    transmissionsInProgress.append(copy);
    atcLog("%s (%d) says %3.2f %s\n", copy->senderName.text(), copy->senderListener, copy->frequency.toMHz(),
           copy->text.text());
    CSpectrumRadio* const userRadios[] = {userCommRadio(1), userCommRadio(2)};
    DSTypedIter<SListener> walk(&listenerList);
    while (SListener* listener = walk.getItem(true)) {
        CSpectrumRadio* radio = listener->radio;
        if (!radio || (radio != userRadios[0] && radio != userRadios[1])) continue;
        // The new message cuts in just where it is the nearest one in range on the listener's
        // frequency; a closer one still being sent keeps playing.
        if (findNearestTransmission(listener->frequency, listener->position) != copy) continue;
        radio->stopTransmission();
        radio->playTransmission(*copy);
        radio->showTransmissionText(*copy);
    }
}

namespace {
void deliver(const CRadioTransmission& message) {
    DSTypedIter<SListener> walk(&listenerList);
    while (SListener* listener = walk.getItem(true)) {
        if (listener->id != message.addressee) continue;
        // Only what a radio plays is limited by range; a subscriber hears from anywhere.
        if (listener->audible && !(distanceFeet(listener->position, message.position) < kReceptionRangeFeet))
            continue;
        if (!listener->queue) continue;
        // The new message is dropped and the waiting ones stay. The notice goes to stderr,
        // whatever the log setting.
        if (listener->queue->isFull()) {
            std::fprintf(stderr, "radio message for %s (%d) lost, its queue is full: \"%.80s\"\n",
                         listener->name.text(), listener->id, message.text.text());
            continue;
        }
        listener->queue->push(message);
        atcLog("%s (%d) gets msg from (%d) (%s) on %3.2f\n", listener->name.text(), listener->id,
               message.senderListener, message.text.text(), message.frequency.toMHz());
    }
}
}  // namespace

void advanceTransmissions(float seconds) {
    DSTypedIter<CRadioTransmission> walk(&transmissionsInProgress);
    while (CRadioTransmission* message = walk.getItem(true)) {
        message->timer += seconds;
        // The end must be passed, not just reached: with a duration of 2.0 s and steps of 0.5 s
        // the message is delivered at 2.5.
        if (!(message->timer > message->duration)) continue;
        // Removed first, so during delivery it no longer counts as in progress; deleted last,
        // since deliver reads it.
        transmissionsInProgress.remove(message);
        deliver(*message);
        delete message;
    }
}

// Call it with the listener list empty: listeners keep their old ids, and new ones would repeat
// them.
void resetListenerIds() { nextListenerId = 0; }

// Takes the first entry until none is left. Messages still in progress are dropped without
// delivery, and the id counter goes on.
void clearFrequencySpectrum() {
    while (SListener* listener = listenerList.removeAt(1)) delete listener;
    while (CRadioTransmission* message = transmissionsInProgress.removeAt(1)) delete message;
}

void createFrequencySpectrum() {
    if (!frequencySpectrum) frequencySpectrum = new CFrequencySpectrum;
}

void deleteFrequencySpectrum() {
    delete frequencySpectrum;
    // Null again, so that createFrequencySpectrum can build a new one.
    frequencySpectrum = nullptr;
}
