/*
 * Provides configurable subsystems that fetch numbers from others by message, combine them with a
 * chosen operator and turn the result into an on/off state (monitor) or a gauge reading
 * (indicator). The base owns the polled messages, and their order decides the part each one plays.
 * Four-character tags name the settings both in the text form and in messages, and each class
 * passes tags it does not know to its parent. On each poll the data runs from askValue through
 * combine to compare or convert.
 */
#include "core/subsystems/generic.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/base/polynomial.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

// The creation function is null here, unlike in the two records below, which name this one as
// their parent.
const SClassInfo CGenericBase::classRecord("CGenericBase", makeTag("genB"), nullptr, &CDependent::classRecord, 0);
const SClassInfo CGenericMonitor::classRecord("CGenericMonitor", makeTag("genM"),
                                              &newObjectAs<CSubsystem, CGenericMonitor>, &CGenericBase::classRecord, 0);
const SClassInfo CGenericIndicator::classRecord("CGenericIndicator", makeTag("genI"),
                                                &newObjectAs<CSubsystem, CGenericIndicator>, &CGenericBase::classRecord,
                                                0);

namespace {

// Copies all five bytes, terminator included; the array references reject buffers of another size
// at compile time.
void copyTagText(char (&to)[5], const char (&from)[5]) { std::memcpy(to, from, sizeof to); }

struct STagComment {
    const char* tag;
    const char* comment;
};

// Reading, writing and messages all look operators up here. A new entry also needs a case in
// combine, which otherwise returns its first argument unchanged.
constexpr STagComment kOperators[] = {
    {"****", "-- Value1 * Value2 --"},
    {"++++", "-- Value1 + Value2 --"},
    {"----", "-- Value1 - Value2 --"},
    {"////", "-- Value1 / Value2 --"},
};

// Shared in the same way by the monitor's reading, writing and messages. A comparator without a
// case in compare gives 0.
constexpr STagComment kComparators[] = {
    {".EQ.", "-- Value == Comparator --"},
    {".GE.", "-- Value >= Comparator --"},
    {".GT.", "-- Value > Comparator --"},
    {".LE.", "-- Value <= Comparator --"},
    {".LT.", "-- Value < Comparator --"},
    {".NE.", "-- Value != Comparator --"},
    {"BTWN", "-- Value >= LoLimit AND Value <= HiLimit --"},
    {"XEED", "-- Value > LoLimit OR Value > HiLimit --"},
};

template <std::size_t N>
const STagComment* findTag(const STagComment (&table)[N], std::uint32_t tag) {
    // A linear search; the result points into the constant table, so it stays valid and must not
    // be deleted.
    for (const STagComment& entry : table)
        if (makeTag(entry.tag) == tag) return &entry;
    return nullptr;
}

// Asks one value message; true with its answer when it brought a number.
bool askValue(EventMessage& message, float& out) {
    // Cleared first, because the same message object is asked on every poll and an old 1 would
    // pass for a new answer.
    message.result = 0;
    message.request(kMessageGetData);
    if (message.result != 1) return false;
    // On a false return out is left as it was, so callers put their fallback value in it
    // beforehand.
    if (message.dataType != msgtype::real && message.dataType != msgtype::intType &&
        message.dataType != msgtype::charType)
        return false;
    message.getFloatValue(out);
    return true;
}

bool addressedTo(const CSubsystem& subsystem, const EventMessage& message) {
    return message.group == subsystem.unitId();
}

}  // namespace

// ---- the base ----

CGenericBase::~CGenericBase() {
    // The vector holds raw pointers that belong to this object.
    for (EventMessage* m : pollMessages) delete m;
}

CGenericBase& CGenericBase::operator=(const CGenericBase& o) {
    // Needed for correctness: on self-assignment the code below would delete the very messages it
    // is about to copy.
    if (this == &o) return *this;
    CDependent::operator=(o);
    copyTagText(operation, o.operation);
    absolute = o.absolute;
    for (EventMessage* m : pollMessages) delete m;
    pollMessages.clear();
    // Each message is copied, since both objects delete their own. The order is kept because poll
    // goes by index.
    for (const EventMessage* m : o.pollMessages) {
        EventMessage* copy = nullptr;
        EventMessage::replaceWithCopy(this, copy, m);
        pollMessages.push_back(copy);
    }
    return *this;
}

int CGenericBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mVal"): {
            // Starts as null so that the delete below is harmless if reading fails before a
            // message exists.
            EventMessage* message = nullptr;
            try {
                EventMessage::readSpec(this, stream, message);
            } catch (...) {
                delete message;  // a fatal report that returns by throwing (tests, fuzzing)
                throw;
            }
            // Position follows the order of the mVal tags in the text, and poll relies on it.
            pollMessages.push_back(message);
            return kHandled;
        }
        case makeTag("abs_"):
            absolute = 1;
            return kHandled;
        default:
            if (findTag(kOperators, makeTag(tagText))) {
                // Four bytes only; the terminator in the fifth stays in place.
                std::memcpy(operation, tagText, 4);
                return kHandled;
            }
            return CDependent::handleTag(tagText, stream);
    }
}

// With an operator that is not in the list, such as UNKN, b is ignored and a passes through.
float CGenericBase::combine(float a, float b) const {
    switch (makeTag(operation)) {
        case makeTag("++++"):
            return a + b;
        case makeTag("****"):
            return a * b;
        case makeTag("----"):
            return a - b;
        case makeTag("////"):
            return a / b;
        default:
            return a;
    }
}

int CGenericBase::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!addressedTo(*this, message) || (id != kMessageGetData && id != kMessageSetData))
        return CDependent::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    std::int32_t sent = 0;
    if (const STagComment* op = findTag(kOperators, dataTag)) {
        if (id == kMessageGetData) {
            // Each operator is asked about separately: while ++++ is set, a get for ++++ answers 1
            // and a get for **** answers 0.
            message.replyInt(this, makeTag(operation) == dataTag ? 1 : 0);
        } else {
            message.getIntConverted(sent);
            message.replyInt(this, sent);
            // The text comes from the table entry, because the message carries the tag only as a
            // number.
            std::memcpy(operation, op->tag, 4);
        }
        return 1;
    }
    if (dataTag == makeTag("abs_")) {
        if (id == kMessageSetData) {
            message.getIntConverted(sent);
            absolute = sent;
        }
        // Comes after the set, so a set is answered with the value now stored.
        message.replyInt(this, absolute);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

void CGenericBase::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (const STagComment* op = findTag(kOperators, makeTag(operation))) stream.writeTag(op->tag, op->comment);
    if (absolute) stream.writeTag("abs_", "-- Absolute Value1 --");
    // Written in vector order, so that reading the text back gives every message the same index.
    for (const EventMessage* m : pollMessages) {
        stream.writeTag("mVal", nullptr);
        writeMessageObject(stream, m);
    }
}

// ---- monitor ----

CGenericMonitor::CGenericMonitor() : CGenericBase(makeTag("genM")) {
    // The monitor starts switched on, and its state stays 1 until a poll gets past the gate and
    // compares.
    hardware_ = hardware::STATE;
    state_ = 1;
    active_ = 1;
}

int CGenericMonitor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("hiLm"):
            stream.readFloat(highLimit);
            return kHandled;
        case makeTag("loLm"):
            stream.readFloat(lowLimit);
            return kHandled;
        case makeTag("comp"):
            stream.readFloat(comparatorValue);
            return kHandled;
        default:
            // Comparators are tried before the base sees the tag, which then looks for operators.
            if (findTag(kComparators, makeTag(tagText))) {
                std::memcpy(comparator, tagText, 4);
                return kHandled;
            }
            return CGenericBase::handleTag(tagText, stream);
    }
}

void CGenericMonitor::writeBody(CStream& stream) {
    CGenericBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    // Limits and comparator value are written even when the chosen comparator does not use them.
    stream.writeTag("loLm", "-- Low Limit --");
    stream.writeFloat(lowLimit);
    stream.writeTag("hiLm", "-- High Limit --");
    stream.writeFloat(highLimit);
    stream.writeTag("comp", "-- Comparator Value --");
    stream.writeFloat(comparatorValue);
    if (const STagComment* c = findTag(kComparators, makeTag(comparator))) stream.writeTag(c->tag, c->comment);
}

// BTWN includes both limits: with 10 and 20, the values 10 and 20 give 1 and 20.5 gives 0. .EQ.
// and .NE. compare floats exactly, without a tolerance.
std::int32_t CGenericMonitor::compare(float value) const {
    switch (makeTag(comparator)) {
        case makeTag(".EQ."):
            return value == comparatorValue;
        case makeTag(".GE."):
            return value >= comparatorValue;
        case makeTag(".GT."):
            return value > comparatorValue;
        case makeTag(".LE."):
            return value <= comparatorValue;
        case makeTag(".LT."):
            return value < comparatorValue;
        case makeTag(".NE."):
            return value != comparatorValue;
        case makeTag("BTWN"):
            return lowLimit <= value && value <= highLimit;
        case makeTag("XEED"):
            return value < lowLimit || value > highLimit;
        default:
            return 0;
    }
}

void CGenericMonitor::poll(float&) {
    // A closed gate or an empty list keeps the last state; it does not reset it to 0.
    if (gateOfSources() == 0 || pollMessages.empty()) return;
    float value = 0.0f;
    // Without an answer the value stays 0 and is still compared.
    askValue(*pollMessages[0], value);
    float operand = 0.0f;
    if (pollMessages.size() >= 3) {
        // The second and third messages refresh the stored limits; one that is not answered leaves
        // the earlier limit in force.
        askValue(*pollMessages[1], lowLimit);
        askValue(*pollMessages[2], highLimit);
        operand = highLimit;
    } else if (pollMessages.size() == 2 && askValue(*pollMessages[1], operand) &&
               makeTag(operation) == makeTag("UNKN")) {
        comparatorValue = operand;
    }
    value = combine(value, operand);
    // Applied after combining, so 12 - 30 = -18 is compared as 18.
    if (absolute && value < 0.0f) value = -value;
    setState(compare(value));
}

int CGenericMonitor::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!addressedTo(*this, message) || (id != kMessageGetData && id != kMessageSetData))
        return CGenericBase::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (const STagComment* c = findTag(kComparators, dataTag)) {
        if (id == kMessageGetData) {
            message.replyInt(this, makeTag(comparator) == dataTag ? 1 : 0);
        } else {
            std::int32_t sent = 0;
            message.getIntConverted(sent);
            message.replyInt(this, sent);
            std::memcpy(comparator, c->tag, 4);
        }
        return 1;
    }
    // One pointer serves get and set alike. A limit set here is overwritten at the next answered
    // poll when three messages are configured.
    float* member = dataTag == makeTag("comp")   ? &comparatorValue
                    : dataTag == makeTag("hiLm") ? &highLimit
                    : dataTag == makeTag("loLm") ? &lowLimit
                                                 : nullptr;
    if (!member) return CGenericBase::receiveMessage(id, group, message);
    if (id == kMessageSetData) message.getFloatValue(*member);
    message.replyFloat(this, *member);
    return 1;
}

CGenericMonitor* CGenericMonitor::clone() const {
    auto* copy = new CGenericMonitor;
    // Assigning through the base type runs the base operator=, which copies the messages. The
    // monitor's own fields follow by hand, so a new one must be added below.
    static_cast<CGenericBase&>(*copy) = *this;
    copyTagText(copy->comparator, comparator);
    copy->highLimit = highLimit;
    copy->lowLimit = lowLimit;
    copy->comparatorValue = comparatorValue;
    return copy;
}

// ---- indicator ----

CGenericIndicator::CGenericIndicator() : CGenericBase(makeTag("genI")) {
    hardware_ = hardware::GAUGE;
    state_ = 1;
    active_ = 1;
    // Summing is the default; five bytes are copied so that the terminator is included.
    std::memcpy(operation, "++++", 5);
}

// The indicator owns its polynomial; deleting null does nothing when there is none.
CGenericIndicator::~CGenericIndicator() { delete polynomial; }

int CGenericIndicator::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("cvrt"): {
            // The new polynomial is read completely before the old one is deleted. If reading
            // throws, the unique_ptr frees the new one and the old one stays.
            auto made = std::make_unique<CPolynomial>();
            made->readFrom(stream, 1);
            delete polynomial;
            polynomial = made.release();
            return kHandled;
        }
        case makeTag("alia"):
            stream.readString(word);
            std::memset(alias, 0, sizeof alias);
            // Keeps at most four characters, so "heading" becomes "head".
            std::snprintf(alias, sizeof alias, "%.4s", word.text());
            return kHandled;
        case makeTag("offV"):
            stream.readFloat(offset);
            return kHandled;
        case makeTag("indn"):
            stream.readFloat(indication_);
            return kHandled;
        default:
            return CGenericBase::handleTag(tagText, stream);
    }
}

void CGenericIndicator::writeBody(CStream& stream) {
    CGenericBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (polynomial) {
        stream.writeTag("cvrt", "-- Conversion Polynomial --");
        polynomial->writeTo(stream, nullptr, nullptr);
    }
    // An empty alias means none is set, so no tag is written.
    if (alias[0]) {
        stream.writeTag("alia", nullptr);
        stream.writeString(StringSB(alias));
    }
    stream.writeTag("offV", nullptr);
    stream.writeFloat(offset);
}

float CGenericIndicator::convert(float x) const {
    // Without a polynomial the value passes through unchanged.
    return polynomial ? static_cast<float>(polynomial->evaluate(x)) : x;
}

void CGenericIndicator::poll(float& elapsed) {
    float combined = 0.0f;
    if (isActive() && !pollMessages.empty()) {
        // The offset is a fallback, not an addend: with offV 5, an unanswered first message starts
        // the sum at 5, while an answer of 7 replaces it.
        float working = offset;
        for (std::size_t i = 0; i < pollMessages.size(); ++i) {
            askValue(*pollMessages[i], working);
            // The first value is taken as it is, so that an operator such as **** does not start
            // from 0. With ++++ and answers 7 and 3 the result is 10.
            combined = i == 0 ? working : combine(combined, working);
        }
    }
    // The sign is dropped before conversion, so the polynomial can still give a negative reading.
    if (absolute && combined < 0.0f) combined = -combined;
    // Runs even when inactive or without messages; then 0 is converted and passed on, whereas the
    // monitor would keep its last state.
    indication_ = lagIndication(convert(combined), elapsed);
}

int CGenericIndicator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!addressedTo(*this, message) || (id != kMessageGetData && id != kMessageSetData))
        return CGenericBase::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    float* member = nullptr;
    // The alias is a second name for the indication; the alias[0] test keeps an unset alias from
    // being compared.
    if (dataTag == makeTag("indn") || (alias[0] && dataTag == makeTag(alias)))
        member = &indication_;
    else if (dataTag == makeTag("offV"))
        member = &offset;
    if (!member) return CGenericBase::receiveMessage(id, group, message);
    if (id == kMessageSetData) message.getFloatValue(*member);
    message.replyFloat(this, *member);
    return 1;
}

CGenericIndicator* CGenericIndicator::clone() const {
    auto* copy = new CGenericIndicator;
    // Also replaces the ++++ set by the constructor with this object's operator.
    static_cast<CGenericBase&>(*copy) = *this;
    // Needs its own copy, because each destructor deletes its polynomial.
    copy->polynomial = polynomial ? polynomial->clone() : nullptr;
    copy->offset = offset;
    copyTagText(copy->alias, alias);
    return copy;
}
