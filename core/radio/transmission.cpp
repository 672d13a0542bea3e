/*
 * Copies, measures, saves and restores radio messages, and keeps them in a ring. A message lasts
 * as long as its waves, whose lengths come from the flight sound engine, or as its text takes to
 * scroll, whichever is longer. Saving writes tags with values, and reading picks the field by tag;
 * phrases, read-back texts, the sender's name and the listener ids are not saved and come back as
 * defaults. The ring copies messages in at head and out at tail, and is itself saved as a run of
 * nested messages that reading pushes again in order.
 */
#include "core/radio/transmission.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/radio/radio.h"
#include "core/sound/soundengine.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Keeps the phrase loops inside the array whatever count a message carries: -3 becomes 0 and 25
// becomes 20.
int clampedRadioPhraseCount(std::int32_t count) { return std::clamp(count, 0, CRadioTransmission::kMaxPhrases); }

}  // namespace

// ---- reading time ----

float readingTimeForWidth(int pixels) {
    // 1.15 as a whole-number ratio: 700 px are 805 px of scrolling, not 804.99.
    const std::int64_t scrolled = static_cast<std::int64_t>(pixels) * 115 / 100;
    // The integer division has already dropped any part of a pixel: 101 px become 116, not 116.15,
    // which is about 1.66 seconds.
    return static_cast<float>(scrolled) / 70.0f;
}

// Finds the widest line by measuring them one by one through the ATC link; the number of lines
// does not matter. A null text takes no time.
float radioTextReadingTime(const char* text) {
    if (!text) return 0.0f;
    int widest = 0;
    char line[512];
    const char* p = text;
    for (;;) {
        // Either character ends a line, so "\r\n" gives one extra empty line, which is measured
        // like the others.
        const char* end = p + std::strcspn(p, "\r\n");
        // A line longer than the window could show is measured by its first part.
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(end - p), sizeof line - 1);
        // The line is copied because textLineWidth gets no length: it needs a NUL where the text
        // itself may have a line break.
        std::memcpy(line, p, length);
        line[length] = 0;
        widest = std::max(widest, radioATCLink().textLineWidth(line));
        // Stops at the text's NUL; stepping over it as over a line break would read past the
        // string.
        if (!*end) break;
        p = end + 1;
    }
    return readingTimeForWidth(widest);
}

// ---- the message ----

CRadioTransmission::CRadioTransmission() = default;

// Leaves the copying to the assignment, so a new field is added there and the limit on the phrase
// count holds here too.
CRadioTransmission::CRadioTransmission(const CRadioTransmission& other) : CStreamableObject(other) { *this = other; }

CRadioTransmission& CRadioTransmission::operator=(const CRadioTransmission& other) {
    if (this == &other) return *this;
    pilotWasSender = other.pilotWasSender;
    frequency = other.frequency;
    position = other.position;
    sender = other.sender;
    senderListener = other.senderListener;
    addressee = other.addressee;
    senderName = other.senderName;
    // The limited count is stored before it bounds the copy below. Phrases of the target past that
    // count keep their old contents, so readers must stop at phraseCount.
    phraseCount = clampedRadioPhraseCount(other.phraseCount);
    std::copy(other.phrases, other.phrases + phraseCount, phrases);
    atcId = other.atcId;
    text = other.text;
    waves = other.waves;
    readbackText = other.readbackText;
    readbackWaves = other.readbackWaves;
    duration = other.duration;
    timer = other.timer;
    transmitterDistance = other.transmitterDistance;
    return *this;
}

// When memory runs out the failure goes to GTFO and the result is null.
CRadioTransmission* CRadioTransmission::clone() const {
    auto* copy = new (std::nothrow) CRadioTransmission;
    if (!copy) {
        GTFO("No memory for radio transmission clone");
        return nullptr;
    }
    *copy = *this;
    return copy;
}

// Phrase number 0 is a valid read-back; just negative numbers mean none. A counted phrase left at
// its default of 0 therefore needs one.
bool CRadioTransmission::needsReadback() const {
    const int n = clampedRadioPhraseCount(phraseCount);
    for (int i = 0; i < n; ++i)
        if (phrases[i].readbackPhrase >= 0) return true;
    return false;
}

// The returned position is the separator or NUL after the name, ready to be passed in again. For
// "a.wav b.wav" the first call stops at the blank, the second at the NUL, and the third finds no
// name and returns null.
const char* nextWaveName(const char* at, char (&name)[256]) {
    name[0] = 0;
    if (!at) return nullptr;
    at += std::strspn(at, " \t\r\n");
    const std::size_t length = std::strcspn(at, " \t\r\n");
    if (length == 0) return nullptr;
    // The strict comparison keeps room for the NUL: 255 characters fit, 256 leave the name empty
    // while the position still moves on.
    if (length < sizeof name) {
        std::memcpy(name, at, length);
        name[length] = 0;
    }
    return at + length;
}

// Adds up the waves, since they play one after another. Without a flight sound engine they count
// as zero and the text alone decides.
float CRadioTransmission::computeDuration() const {
    float spoken = 0.0f;
    char name[256];
    // A name too long for any file is no file: empty, it counts nothing.
    for (const char* p = waves.text(); gFlightSoundEngine && (p = nextWaveName(p, name));)
        spoken += static_cast<float>(gFlightSoundEngine->getSoundFileDuration(name));
    return std::max(spoken, radioTextReadingTime(text.text()));
}

int CRadioTransmission::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pilt"):
            stream.readInt(pilotWasSender);
            return kHandled;
        case makeTag("freq"): {
            double mhz = 0.0;
            stream.readDouble(mhz);
            // The file holds megahertz alone, so the spacing is set to 1 again here, the same as a
            // new message has.
            frequency = CFreq(mhz, 1);
            return kHandled;
        }
        case makeTag("llps"):
            stream.readVectorFlag(position);
            return kHandled;
        case makeTag("sndr"):
            stream.readInt(sender);
            return kHandled;
        case makeTag("atID"):
            stream.readInt(atcId);
            return kHandled;
        case makeTag("text"):
            stream.readString(text);
            return kHandled;
        case makeTag("wave"):
            stream.readString(waves);
            return kHandled;
        case makeTag("dura"):
            stream.readFloat(duration);
            return kHandled;
        case makeTag("timr"):
            stream.readFloat(timer);
            return kHandled;
        case makeTag("dist"):
            stream.readFloat(transmitterDistance);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// A tag written here needs a case in handleTag that reads the same type, or the value is not taken
// back into its field.
void CRadioTransmission::writeBody(CStream& stream) {
    stream.writeTag("pilt", "---- pilot was sender ----");
    stream.writeInt(pilotWasSender);
    stream.writeTag("freq", "---- frequency ----");
    stream.writeDouble(frequency.toMHz());
    stream.writeTag("llps", "---- llPos ----");
    stream.writeVectorFlag(position);
    stream.writeTag("sndr", "---- sender ----");
    stream.writeInt(sender);
    stream.writeTag("atID", "---- atcID ----");
    stream.writeInt(atcId);
    stream.writeTag("text", "---- text ----");
    stream.writeString(text);
    stream.writeTag("wave", "---- waves ----");
    stream.writeString(waves);
    stream.writeTag("dura", "---- duration ----");
    stream.writeFloat(duration);
    stream.writeTag("timr", "---- timer ----");
    stream.writeFloat(timer);
    stream.writeTag("dist", "---- transmitter Distance ----");
    stream.writeFloat(transmitterDistance);
}

// ---- the queue ----

void CRadioTransmissionQueue::push(const CRadioTransmission& message) {
    // One slot stays unused, so that head equal to tail can mean nothing but empty; seven messages
    // are therefore full.
    if (isFull()) {
        GTFO("Message queue is full");
        return;
    }
    slots[head] = message;
    head = (head + 1) % kSlots;
}

void CRadioTransmissionQueue::pop(CRadioTransmission& into) {
    if (isEmpty()) {
        GTFO("Message queue is Empty");
        return;
    }
    // The slot is not cleared. Its old contents stay until a push reaches it again.
    into = slots[tail];
    tail = (tail + 1) % kSlots;
}

// Gives the slot itself and not a copy, so changes reach the queued message.
CRadioTransmission& CRadioTransmissionQueue::front() {
    if (isEmpty()) GTFO("Can't peek at empty queue");
    return slots[tail];
}

const char* CRadioTransmissionQueue::peekTag() {
    if (isEmpty()) {
        GTFO("Can't peek at empty queue");
        return "";
    }
    // A slot keeps the phrases of an earlier message past its own count.
    const CRadioTransmission& oldest = slots[tail];
    return oldest.phraseCount > 0 ? oldest.phrases[0].tag : "";
}

int CRadioTransmissionQueue::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("radt")) return CStreamableObject::handleTag(tagText, stream);
    // The message is read to its end before the ring is checked, so that after a dropped one the
    // stream stands at the next tag.
    CRadioTransmission message;
    message.readFrom(stream, 1);
    if (isFull()) {
        // A damaged or hand-made file may hold more than the ring: the first seven stay.
        std::fprintf(stderr, "radio message queue holds seven; a saved message past them is dropped: \"%.80s\"\n",
                     message.text.text());
        return kHandled;
    }
    push(message);
    return kHandled;
}

// Goes from the oldest to the newest without saving head or tail. With tail 6 and head 1 it writes
// slots 6, 7 and 0, which an empty ring takes back into slots 0 to 2.
void CRadioTransmissionQueue::writeBody(CStream& stream) {
    for (int i = tail; i != head; i = (i + 1) % kSlots) {
        stream.writeTag("radt", "---- radio transmission ----");
        slots[i].writeTo(stream, nullptr, nullptr);
    }
}
