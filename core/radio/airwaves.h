// The frequency spectrum: the shared air through which radio messages travel. Parties that
// want to hear a frequency register as listeners; a message handed to the spectrum stays in
// progress as long as it lasts (radios that tune in late join it part-way) and, once ended,
// is pushed into the queue of the one listener it is addressed to. Traced to "atclog.txt"
// while the setting `useATCLog` is on.
#pragma once
#include <cstdint>

#include "core/math/position.h"
#include "core/navdb/freq.h"
#include "core/radio/transmission.h"
#include "support/dslist.h"
#include "support/stringsb.h"

// What the spectrum asks of a radio that listens: the radio base implements it.
class CSpectrumRadio {
public:
    virtual ~CSpectrumRadio() = default;
    // The radio's program-wide unique number.
    virtual std::int32_t spectrumRadioNumber() const = 0;
    // Plays the message from where its timer stands, then shows its text.
    virtual void playTransmission(CRadioTransmission& message) = 0;
    virtual void showTransmissionText(CRadioTransmission& message) = 0;
    virtual void stopTransmission() = 0;
};

// The reception range: 130 nautical miles. A distance counts only when strictly less.
constexpr float kReceptionRangeFeet = 792000.0f;

struct SListener {
    StringSB name;                            // for the log
    const void* owner = nullptr;              // the radio, or the ATC subscription of a subscriber
    SPosition position;                       // kept current by its vehicle
    int audible = 0;                          // a radio of the user's vehicle that plays what it hears
    CSpectrumRadio* radio = nullptr;          // none for a subscriber
    CFreq frequency;
    CRadioTransmissionQueue* queue = nullptr;  // delivered messages go here
    std::int32_t id = 0;
};

class CListenerList : public DSTypedList<SListener> {
public:
    // Made without the owning flag: the spectrum deletes its listeners itself.
    CListenerList() : DSTypedList(true) {}

    // A radio's listener: the one it has is reused on the same frequency and replaced on
    // another. An audible radio starts hearing the nearest message in progress. Returns the id.
    std::int32_t tune(const char* name, CSpectrumRadio* radio, const CFreq& frequency, int audible,
                      const SPosition& position, CRadioTransmissionQueue* queue);
    // An ATC subscription's listener, found by its owner; never audible.
    std::int32_t tuneSubscriber(const char* name, const void* owner, const CFreq& frequency,
                                const SPosition& position, CRadioTransmissionQueue* queue);
    // An id no listener has changes nothing.
    void moveListener(std::int32_t id, const SPosition& position);
    // Messages in progress addressed to it are addressed to nobody.
    void untune(std::int32_t id);
    SListener* find(std::int32_t id) const;

private:
    // The listener found for the caller kept on the same frequency, else a new one (the found
    // one untuned), given the caller's settings; none when no memory can be had.
    SListener* settle(SListener* found, const char* name, const void* owner, CSpectrumRadio* radio,
                      const CFreq& frequency, int audible, const SPosition& position, CRadioTransmissionQueue* queue);
};

using CRadioTransmissionList = DSTypedList<CRadioTransmission>;

// The program's listeners and messages in progress; both live from start to end, their
// records only during a flight.
extern CListenerList& listenerList;
extern CRadioTransmissionList& transmissionsInProgress;

// Starts a copy of the message (the caller keeps its own); the user's COM 1 and COM 2 that
// hear it nearest start playing it.
void transmit(const CRadioTransmission& message);
// Once a frame: ends the messages whose timer has passed their duration and delivers them.
void advanceTransmissions(float seconds);
// False while a message on the frequency is in progress within range of the position.
bool isFrequencyClear(const CFreq& frequency, const SPosition& position);
// The nearest message in progress on the frequency within range (the first wins a tie), its
// transmitterDistance set; none without one.
CRadioTransmission* findNearestTransmission(const CFreq& frequency, const SPosition& position);
void logMessageRemoved(const CRadioTransmission& message);
void resetListenerIds();
// Deletes every listener and every message in progress.
void clearFrequencySpectrum();

// The situation's spectrum object: making it restarts the listener ids, deleting it clears
// the spectrum.
class CFrequencySpectrum {
public:
    CFrequencySpectrum() { resetListenerIds(); }
    ~CFrequencySpectrum() { clearFrequencySpectrum(); }
    CFrequencySpectrum(const CFrequencySpectrum&) = delete;
    CFrequencySpectrum& operator=(const CFrequencySpectrum&) = delete;
};
// Null outside a flight's world.
extern CFrequencySpectrum* frequencySpectrum;
// The frame services' part: made with the world's singletons, renewed when the world is reset
// (gone when leaving), deleted with the situation.
void createFrequencySpectrum();
void deleteFrequencySpectrum();

// The setting `useATCLog` (section SIM): nonzero writes the trace.
extern int useATCLog;
// One line appended to "atclog.txt", the file opened and closed for it, while the setting is on.
__attribute__((format(printf, 1, 2))) void appendATCLog(const char* format, ...);
// The user's current vehicle's communication radio of unit 1 or 2, or none: `findUserCommRadio`
// unless a test puts a finder of its own (null puts it back).
using UserCommRadioFinder = CSpectrumRadio* (*)(int unit);
UserCommRadioFinder setUserCommRadioFinder(UserCommRadioFinder finder);
