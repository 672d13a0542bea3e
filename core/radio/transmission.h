// One spoken radio message as it travels from its sender through the frequency spectrum to
// the radios that play and show it, and the small ring in which a radio keeps its messages.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/navdb/freq.h"
#include "support/stringsb.h"

// One phrase of the message: its identifier, the phrase that reads it back (-1 for none) and
// its kind (`rdbk`, `rogr`, ...) as four characters and a NUL.
struct SRadioPhrase {
    std::int32_t phrase = 0;
    std::int32_t readbackPhrase = 0;
    char tag[5] = {};
};

class CRadioTransmission : public CStreamableObject {
public:
    static constexpr int kMaxPhrases = 20;

    CRadioTransmission();
    CRadioTransmission(const CRadioTransmission& other);
    // Copies every field, of the phrases only the first phraseCount.
    CRadioTransmission& operator=(const CRadioTransmission& other);
    ~CRadioTransmission() override = default;

    // A new record assigned from this one; the caller owns it.
    CRadioTransmission* clone() const;
    // True when any phrase needs a read-back.
    bool needsReadback() const;
    // Seconds the message occupies the frequency: the longer of its waves' length and the
    // time its text takes to scroll by in the radio text window.
    float computeDuration() const;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t pilotWasSender = 0;  // 1 a pilot sent it, 0 an ATC facility
    CFreq frequency{0.0, 1};
    SPosition position;  // the transmitter's
    // Identifies the sending party (for a pilot, its radio's number); compared, never
    // interpreted, and never a pointer: a value read back from a file names no live party.
    std::int32_t sender = 0;
    std::int32_t senderListener = -1;  // the sender's listener id in the spectrum
    std::int32_t addressee = -1;       // the one listener it is for
    StringSB senderName;               // for the ATC log
    std::int32_t phraseCount = 0;      // 0..kMaxPhrases
    SRadioPhrase phrases[kMaxPhrases];
    std::int32_t atcId = 0;  // the ATC conversation it belongs to
    StringSB text;
    StringSB waves;  // file names in the "sound" folder, separated by blanks, tabs or line breaks
    StringSB readbackText;
    StringSB readbackWaves;
    float duration = 0.0f;             // seconds
    float timer = 0.0f;                // seconds since it started
    float transmitterDistance = 0.0f;  // feet, set when a receiver picks the nearest message
};

// The file names of a message's waves one at a time: the next name from `at` (blanks, tabs
// and line breaks separate them) goes into `name` and the position after it is returned; null
// when no name is left. A name too long for `name` leaves it empty.
const char* nextWaveName(const char* at, char (&name)[256]);

// A ring of eight slots holding at most seven messages, copied in and out.
class CRadioTransmissionQueue : public CStreamableObject {
public:
    static constexpr int kSlots = 8;

    CRadioTransmissionQueue() = default;
    ~CRadioTransmissionQueue() override = default;

    // A full queue and an empty one are fatal ("Message queue is full", "Message queue is
    // Empty", "Can't peek at empty queue").
    void push(const CRadioTransmission& message);
    void pop(CRadioTransmission& into);
    CRadioTransmission& front();
    // The oldest message's first phrase kind (empty without phrases).
    const char* peekTag();
    bool isFull() const { return (head + 1) % kSlots == tail; }
    bool isEmpty() const { return head == tail; }
    // Empties the ring (head and tail back to 0).
    void clear() { head = tail = 0; }
    int count() const { return (head - tail + kSlots) % kSlots; }

    // Saved messages come back pushed; past seven the rest are dropped and logged.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t head = 0;
    std::int32_t tail = 0;
    CRadioTransmission slots[kSlots];
};

// How long the radio text window takes to scroll a text by: the pixel width of its widest
// line in the window's font (`CRadioATCLink::textLineWidth`), times 1.15 truncated, over the
// window's 70 pixels a second.
float radioTextReadingTime(const char* text);
float readingTimeForWidth(int pixels);
