/*
 * Carries a question along the receiver links and brings the answer back in the same object. send,
 * sendAction and sendId drop the remembered responder and go through sendThroughReceiver; a
 * handler that can answer calls one of the answer or reply methods, which store it as responder
 * and usually fill the value slot. After that, sendDirect, dispatch and request call the
 * responder's receiveMessage without searching again. The type tag says how the slot's bytes are
 * read and how an owned pointer is freed, so changing it starts with releaseData. The send
 * counters and the log file are shared by all messages.
 */
#include "core/object/eventmsg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/object/alerthook.h"
#include "core/object/eventhdl.h"
#include "core/object/hardwaretype.h"
#include "support/stringsb.h"
#include "support/translate.h"

// A bit mask: 1 shows an alert, 2 writes the log, 3 does both. At 0 unanswered messages are not
// counted either, so noReplyCount stays put and forwarding is never cut off by it.
int logEventMessageErrors = 0;

namespace {

// Forwarding stops once a message has gone unanswered this often (counted only while
// unanswered messages are logged), and request gives up after as many tries in a row.
constexpr std::uint32_t kNoReplyLimit = 100;
constexpr std::uint32_t kTryLimit = 100;

std::uint32_t sendCount = 0;
std::uint32_t dispatchCount = 0;

// Opened by the first report that is logged and kept open until closeEventMessageLog.
std::FILE* logFile = nullptr;
// Remembers a failed open, so that later reports do not try again; closeEventMessageLog clears it.
bool logFileFailed = false;

// The order must follow EAddressPart: setField uses the position of a matching name as the address
// index.
const char* const kAddressPartNames[kAddressPartCount] = {"UNIT", "HARDWARE", "ENGINE",  "TANK",
                                                          "GEAR", "UNKNOWN",  "DATATAG", "SWITCH"};

// Truncation toward zero as the x86 conversion does it: out of range (and NaN) gives the
// "integer indefinite" value instead of undefined behaviour.
std::int32_t truncateToInt(double value) {
    // Written as a negated test so that NaN, which fails both comparisons, also takes the early
    // return. The bounds lie just outside the range because the fraction is dropped: 2147483647.9
    // still gives 2147483647.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

bool isPointerType(std::uint32_t type) {
    return type == msgtype::charPointer || type == msgtype::string || type == msgtype::intPointer ||
           type == msgtype::realPointer || type == msgtype::voidPointer;
}

// A tag from up to four characters of text; missing characters are blanks.
std::uint32_t tagFromText(const char* text, bool stopAtQuote) {
    // "ab" becomes 'a', 'b', blank, blank; text beyond four characters is ignored.
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && text[i]; ++i) {
        if (stopAtQuote && text[i] == '\'') break;
        c[i] = text[i];
    }
    return makeTag(c[0], c[1], c[2], c[3]);
}

// A plus sign does not count, so "+5" is read as a tag. A tag that begins with a digit needs the
// leading quote.
bool startsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// A word given as 'xxxx (four characters after the quote), a decimal number, or a bare tag.
std::uint32_t wordFromText(const char* text) {
    if (text[0] == '\'') return tagFromText(text + 1, true);
    // Parsed in 64 bits and then cut to 32, so "-1" and "4294967295" both give 0xFFFFFFFF. Parsing
    // stops at the first character that does not fit: "2abc" gives 2 and ".5" gives 0.
    if (startsNumber(text[0])) return static_cast<std::uint32_t>(std::strtoll(text, nullptr, 10));
    return tagFromText(text, false);
}

struct STypeName {
    const char* name;
    std::uint32_t type;
};

const STypeName kTypeNames[] = {
    {"CHAR", msgtype::charType},       {"CHARPTR", msgtype::charPointer}, {"STRING", msgtype::string},
    {"INT", msgtype::intType},         {"INTPTR", msgtype::intPointer},   {"REAL", msgtype::real},
    {"REALPTR", msgtype::realPointer}, {"VOID", msgtype::voidPointer},
};

// Writes the text with CR LF line ends, as text mode does on Windows.
void writeWithCrLf(std::FILE* file, const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') std::fputc('\r', file);
        std::fputc(*p, file);
    }
}

void appendToLog(const char* report) {
    if (logFileFailed) return;
    if (!logFile) {
        // Binary mode, because writeWithCrLf adds the carriage returns itself; text mode on
        // Windows would add a second one. An existing log is emptied.
        logFile = std::fopen("EventMessage.log", "wb");
        if (!logFile) {
            logFileFailed = true;
            return;
        }
    }
    writeWithCrLf(logFile, report);
    writeWithCrLf(logFile, "\n\n");
    // Flushed after each report, so that the text does not sit in the stream's buffer if the
    // program ends abruptly.
    std::fflush(logFile);
}

}  // namespace

const char* addressPartName(int index) {
    // An index outside the table, such as the initial reject index of -1, gives an empty string.
    return index >= 0 && index < kAddressPartCount ? kAddressPartNames[index] : "";
}

// ---- the value slot ----

char SMessageValue::charValue() const { return static_cast<char>(bytes[0]); }

// Copying bytes avoids reading the array through a pointer of another type. Nothing checks what
// was stored: the caller has to know from the type tag which accessor fits.
std::int32_t SMessageValue::intValue() const {
    std::int32_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

double SMessageValue::realValue() const {
    double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

void* SMessageValue::pointer() const {
    void* v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The setters write only as many bytes as their type has; the rest of the slot keeps its earlier
// contents until clear.
void SMessageValue::setChar(char value) { bytes[0] = static_cast<unsigned char>(value); }
void SMessageValue::setInt(std::int32_t value) { std::memcpy(bytes, &value, sizeof value); }
void SMessageValue::setReal(double value) { std::memcpy(bytes, &value, sizeof value); }
void SMessageValue::setPointer(void* value) { std::memcpy(bytes, &value, sizeof value); }
void SMessageValue::clear() { std::memset(bytes, 0, sizeof bytes); }

// ---- construction and copying ----

EventMessage::EventMessage(const EventMessage& other) { *this = other; }

EventMessage::~EventMessage() { releaseData(); }

// Also does the work of the copy constructor, where ownsData still has its default of 0 and the
// release step therefore does nothing.
EventMessage& EventMessage::operator=(const EventMessage& other) {
    if (this == &other) return *this;
    // A copy never owns what it points to; but taking back a copy of our own value keeps the
    // data alive, and ours.
    const bool sameData = dataType == other.dataType && isPointerType(dataType);
    // Must come before the type and value are overwritten, since releaseData reads the old ones to
    // find and free the data.
    releaseData(sameData ? other.value.pointer() : nullptr);
    dataType = other.dataType;
    receiver = other.receiver;
    responder = other.responder;
    id = other.id;
    group = other.group;
    system = other.system;
    action = other.action;
    specified = other.specified;
    // Only the part that the type uses is copied. With `none` or a tag of no known type the slot
    // keeps its old bytes.
    if (dataType == msgtype::charType)
        value.setChar(other.value.charValue());
    else if (dataType == msgtype::intType)
        value.setInt(other.value.intValue());
    else if (dataType == msgtype::real)
        value.setReal(other.value.realValue());
    else if (isPointerType(dataType))
        value.setPointer(other.value.pointer());
    // The address words and their two copies are taken over together, so they agree afterwards if
    // they agreed in the other message.
    std::memcpy(address, other.address, sizeof address);
    hardwareCopy = other.hardwareCopy;
    engineCopy = other.engineCopy;
    return *this;
}

// Works on the current type and slot, so callers run it before changing either. `keep` is the
// pointer about to be stored; null means that nothing is to be kept.
void EventMessage::releaseData(const void* keep) {
    if (!ownsData) return;
    void* data = value.pointer();
    // The null test stops an owned null pointer from matching the default `keep`; it goes on to
    // delete or free, which accept null, and ownership ends.
    if (data && data == keep) return;  // the slot takes the same pointer again: still ours
    if (dataType == msgtype::string)
        delete static_cast<StringSB*>(data);
    else if (isPointerType(dataType))
        std::free(data);
    // Without this the destructor or the next setter would free the same data twice.
    ownsData = 0;
}

void EventMessage::initInt(CEventHandler* r, std::int32_t v, std::int32_t hardware, std::int32_t engine) {
    receiver = r;
    setIntValue(v);
    setAddress(hardware, engine);
}

void EventMessage::initReal(CEventHandler* r, double v, std::int32_t hardware, std::int32_t engine) {
    receiver = r;
    setRealValue(v);
    setAddress(hardware, engine);
}

// ---- answering ----

void EventMessage::setResponder(CEventHandler* handler) { responder = handler; }

// The responder is recorded even when the value may not change, because sendThroughReceiver judges
// by it alone whether the message was answered.
void EventMessage::answerInt(CEventHandler* handler, std::int32_t v) {
    responder = handler;
    if (!readOnly) setIntValue(v);
}

void EventMessage::answerReal(CEventHandler* handler, double v) {
    responder = handler;
    if (!readOnly) setRealValue(v);
}

void EventMessage::answerString(CEventHandler* handler, StringSB* v) {
    responder = handler;
    setStringValue(v);
}

void EventMessage::setVoidPointer(CEventHandler* handler, void* v) {
    responder = handler;
    setVoidValue(v);
}

// Unlike answerInt, this keeps a `char` or `real` question in its own type. For 300, a `real`
// message gets 300.0 and a `char` message gets the low byte, 44.
void EventMessage::replyInt(CEventHandler* handler, std::int32_t v) {
    responder = handler;
    if (readOnly) return;
    if (dataType == msgtype::charType)
        setCharValue(static_cast<char>(v));
    else if (dataType == msgtype::real)
        setRealValue(static_cast<double>(v));
    else
        setIntValue(v);
}

// Differs from replyInt for values above INT32_MAX: 4000000000 reaches a `real` message as
// 4000000000.0, but an `int ` message as the same bits, -294967296.
void EventMessage::replyUnsigned(CEventHandler* handler, std::uint32_t v) {
    responder = handler;
    if (readOnly) return;
    if (dataType == msgtype::charType)
        setCharValue(static_cast<char>(v));
    else if (dataType == msgtype::real)
        setRealValue(static_cast<double>(v));
    else
        setIntValue(static_cast<std::int32_t>(v));
}

// 3.9 becomes 3 and -3.9 becomes -3 in an `int ` message. A `char` message takes the low byte of
// the truncated number, so 300.7 ends as 44.
void EventMessage::replyDouble(CEventHandler* handler, double v) {
    responder = handler;
    if (readOnly) return;
    if (dataType == msgtype::charType)
        setCharValue(static_cast<char>(truncateToInt(v)));
    else if (dataType == msgtype::intType)
        setIntValue(truncateToInt(v));
    else
        setRealValue(v);
}

void EventMessage::replyFloat(CEventHandler* handler, float v) { replyDouble(handler, v); }

// ---- setting values ----

void EventMessage::setCharValue(char v) {
    releaseData();
    dataType = msgtype::charType;
    value.setChar(v);
}

void EventMessage::setIntValue(std::int32_t v) {
    releaseData();
    dataType = msgtype::intType;
    value.setInt(v);
}

// Passing the new pointer to releaseData keeps data alive when the message already owns that very
// pointer.
void EventMessage::setIntPointer(std::int32_t* v) {
    releaseData(v);
    dataType = msgtype::intPointer;
    value.setPointer(v);
}

void EventMessage::setRealValue(double v) {
    releaseData();
    dataType = msgtype::real;
    value.setReal(v);
}

void EventMessage::setRealPointer(double* v) {
    releaseData(v);
    dataType = msgtype::realPointer;
    value.setPointer(v);
}

// A different string is stored without ownership: ownsData is 0 after the old data is released,
// and whoever wants the message to delete the new string has to set it.
void EventMessage::setStringValue(StringSB* v) {
    releaseData(v);
    dataType = msgtype::string;
    value.setPointer(v);
}

void EventMessage::setVoidValue(void* v) {
    releaseData(v);
    dataType = msgtype::voidPointer;
    value.setPointer(v);
}

// ---- reading values ----

bool EventMessage::getIntValue(std::int32_t& out) const {
    out = value.intValue();
    return dataType == msgtype::intType;
}

bool EventMessage::getIntPointer(std::int32_t*& out) const {
    out = static_cast<std::int32_t*>(value.pointer());
    return dataType == msgtype::intPointer;
}

bool EventMessage::getRealValue(double& out) const {
    out = value.realValue();
    return dataType == msgtype::real;
}

bool EventMessage::getRealPointer(double*& out) const {
    out = static_cast<double*>(value.pointer());
    return dataType == msgtype::realPointer;
}

bool EventMessage::getVoidPointer(void*& out) const {
    out = value.pointer();
    return dataType == msgtype::voidPointer;
}

// Here the output is converted and usable for `char` and `real` too: a `real` of 2.9 gives 2,
// though the result is false because the type is not `int `.
bool EventMessage::getIntConverted(std::int32_t& out) const {
    out = intValue();
    return dataType == msgtype::intType;
}

bool EventMessage::getDoubleValue(double& out) const {
    out = realValue();
    return dataType == msgtype::real;
}

bool EventMessage::getFloatValue(float& out) const {
    out = static_cast<float>(realValue());
    return dataType == msgtype::real;
}

// The cast to signed char fixes the sign on platforms where plain char is unsigned: byte 0xFF
// reads as -1. Types other than `char` and `int ` have their bytes read as a double.
double EventMessage::realValue() const {
    if (dataType == msgtype::charType) return static_cast<signed char>(value.charValue());
    if (dataType == msgtype::intType) return value.intValue();
    return value.realValue();
}

std::int32_t EventMessage::intValue() const {
    if (dataType == msgtype::charType) return static_cast<signed char>(value.charValue());
    if (dataType == msgtype::real) return truncateToInt(value.realValue());
    return value.intValue();
}

// ---- addressing ----

std::int32_t EventMessage::addressPart(int index) const {
    return index >= 0 && index < kAddressPartCount ? address[index] : 0;
}

// Address words should be changed through here, since a direct write to the array would leave
// hardwareCopy and engineCopy behind.
void EventMessage::setAddressPart(int index, std::int32_t v) {
    if (index < 0 || index >= kAddressPartCount) return;
    address[index] = v;
    if (index == kAddressHardware) hardwareCopy = v;
    if (index == kAddressEngine) engineCopy = v;
}

void EventMessage::setAddress(std::int32_t hardware, std::int32_t engine) {
    setAddressPart(kAddressHardware, hardware);
    setAddressPart(kAddressEngine, engine);
}

// Zero is no wildcard here, unlike in matchAddressPart: a 0 equals only another 0.
bool EventMessage::sameAddress(const EventMessage& other) const {
    return std::memcmp(address, other.address, sizeof address) == 0 && group == other.group && system == other.system &&
           dataType == other.dataType;
}

// With ENGINE set to 1, a handler testing for 2 gets false and the reject index becomes 2, which
// the report shows as "Rejected ENGINE". A match leaves an earlier reject index standing.
bool EventMessage::matchAddressPart(int index, std::int32_t v) {
    if (index < 0 || index >= kAddressPartCount) return false;
    if (v == 0 || address[index] == 0 || address[index] == v) return true;
    rejectIndex = index;
    return false;
}

// ---- sending ----

void EventMessage::sendThroughReceiver() {
    // Counts attempts, including those that are not forwarded for lack of a receiver or because
    // the limit is reached.
    ++sendCount;
    // Without a receiver there is nobody to ask; the message simply goes unanswered.
    if (noReplyCount < kNoReplyLimit && receiver) receiver->forwardMessage(id, group, *this);
    if (!responder) reportMissingReply();
}

// Keeps the responder, so the same handler can be asked again, and stores what receiveMessage
// returns in result.
void EventMessage::directDispatch() {
    if (!responder) return;
    result = responder->receiveMessage(id, group, *this);
    ++dispatchCount;
}

void EventMessage::send(std::uint32_t newId, std::uint32_t newGroup, std::uint32_t newSystem) {
    // Cleared first, so that a responder found after sending can only come from this send and not
    // from an earlier one.
    responder = nullptr;
    id = newId;
    group = newGroup;
    system = newSystem;
    sendThroughReceiver();
}

void EventMessage::sendAction(std::uint32_t newId) {
    responder = nullptr;
    id = newId;
    sendThroughReceiver();
}

void EventMessage::sendId() {
    responder = nullptr;
    sendThroughReceiver();
}

// With a remembered responder the try count plays no part. Otherwise each search adds one, and an
// answer sets it back to 0, so only unbroken failures add up.
void EventMessage::request(std::uint32_t newId) {
    if (responder) {
        id = newId;
        directDispatch();
        return;
    }
    if (tryCount >= kTryLimit) {
        // The hundredth failure leaves the count at 100; the first refused request moves it to
        // 101, where it stays. Refused requests send nothing and leave the ID unchanged.
        if (tryCount == kTryLimit) tryCount = kTryLimit + 1;
        return;
    }
    ++tryCount;
    id = newId;
    sendThroughReceiver();
    if (responder) tryCount = 0;
}

void EventMessage::sendDirect(std::uint32_t newId, std::uint32_t newGroup, std::uint32_t newSystem) {
    if (!responder) return;
    id = newId;
    group = newGroup;
    system = newSystem;
    directDispatch();
}

void EventMessage::dispatch(std::uint32_t newId) {
    if (!responder) return;
    id = newId;
    directDispatch();
}

void EventMessage::sendDirectStored() { directDispatch(); }

// Only get and set messages that have a receiver are reported and counted; other IDs may go
// unanswered without notice.
void EventMessage::reportMissingReply() {
    if (!logEventMessageErrors || (id != kMessageGetData && id != kMessageSetData) || !receiver) return;
    // Only the first failure of a message is reported, so one that is sent every frame does not
    // flood the log or the screen.
    if (noReplyCount == 0) {
        StringSB name;
        receiver->className(name);
        char signature[5] = {};
        receiver->classSignature(signature);
        // Ends the signature after four characters, whatever was written to the last byte.
        signature[4] = 0;

        char groupText[5];
        tagToString(group, groupText);
        char groupLine[64];
        std::snprintf(groupLine, sizeof groupLine, translateFormat("Group: %s"), groupText);
        char rejectLine[64];
        if (rejectIndex >= 0 && rejectIndex < kAddressPartCount)
            std::snprintf(rejectLine, sizeof rejectLine, translateFormat("Rejected %s"), addressPartName(rejectIndex));
        else
            std::snprintf(rejectLine, sizeof rejectLine, "%s", translateText("Address Unknown"));

        const char* format = id == kMessageGetData ? "MessageGetData: No Reply\n%s : %s\n%s\n%s"
                                                   : "MessageSetData: No Reply\n%s : %s\n%s\n%s";
        char report[1024];
        // Cut off at 1023 characters if the class name is very long.
        std::snprintf(report, sizeof report, translateFormat(format), name.text(), signature, groupLine, rejectLine);

        if (logEventMessageErrors & 1) showAlert(report);
        if (logEventMessageErrors & 2) appendToLog(report);
    }
    // A running total: an answer in between does not lower it, and at kNoReplyLimit
    // sendThroughReceiver stops forwarding this message.
    ++noReplyCount;
}

// ---- fields from text ----

void EventMessage::setField(const char* name, const char* text) {
    // Field names are compared exactly, including case; a name that matches none is ignored.
    if (!name || !text) return;
    auto is = [name](const char* field) { return std::strcmp(name, field) == 0; };

    if (is("ID")) {
        id = wordFromText(text);
    } else if (is("GROUP")) {
        group = wordFromText(text);
    } else if (is("SYSTEM")) {
        system = wordFromText(text);
    } else if (is("TARGET")) {
        target = wordFromText(text);
    } else if (is("ACTION")) {
        action = wordFromText(text);
    } else if (is("DATATYPE")) {
        // The text is a type with an optional value after the first comma: "REAL,2.5" sets the
        // type to `real` and the slot to 2.5.
        const char* comma = std::strchr(text, ',');
        const std::size_t typeLength = comma ? static_cast<std::size_t>(comma - text) : std::strlen(text);
        char typeText[64] = {};
        // Copies at most 63 characters, so the zero-filled buffer always keeps its terminator.
        std::memcpy(typeText, text, typeLength < sizeof typeText - 1 ? typeLength : sizeof typeText - 1);

        // Starts from the current type, which therefore survives an unknown upper-case name or an
        // empty type: ",5" on an `int ` message only sets the value to 5. Text beginning otherwise
        // is read as a word, so "real" works as well as "REAL".
        std::uint32_t type = dataType;
        if (typeText[0] >= 'A' && typeText[0] <= 'Z') {
            for (const STypeName& entry : kTypeNames)
                if (std::strcmp(typeText, entry.name) == 0) type = entry.type;
        } else if (typeText[0]) {
            type = wordFromText(typeText);
        }
        // Done while dataType still names the old type, which decides between delete and free.
        if (type != dataType) releaseData();
        dataType = type;

        if (!comma) return;
        const char* valueText = comma + 1;
        if (type == msgtype::intType) {
            value.setInt(static_cast<std::int32_t>(std::strtol(valueText, nullptr, 10)));
        } else if (type == msgtype::charType) {
            // Takes the character itself, not a number: "CHAR,7" stores '7'.
            value.setChar(valueText[0]);
        } else if (type == msgtype::real) {
            value.setReal(std::strtod(valueText, nullptr));
        } else if (type == msgtype::string) {
            // Needed although the type change above may have released already: when the type was
            // `stri` before, the old string is still owned here.
            releaseData();
            value.setPointer(new (std::nothrow) StringSB(valueText));
            // Set even if the allocation failed; an owned null pointer is harmless to release.
            ownsData = 1;
        }
    } else if (is("HARDWARE")) {
        // An upper-case first letter means a hardware name, anything else a decimal number; the
        // quoted tag form is not understood here.
        const std::int32_t v = text[0] >= 'A' && text[0] <= 'Z'
                                   ? hardwareKindFromName(text)
                                   : static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
        setAddressPart(kAddressHardware, v);
    } else {
        for (int i = 0; i < kAddressPartCount; ++i) {
            // HARDWARE is left out because the branch above handles it. The other address words
            // take a number or a tag, so "DATATAG" with "abcd" stores that tag.
            if (i != kAddressHardware && is(kAddressPartNames[i])) {
                setAddressPart(i, static_cast<std::int32_t>(wordFromText(text)));
                return;
            }
        }
    }
}

void EventMessage::replaceWithCopy(CEventHandler* holder, EventMessage*& slot, const EventMessage* other) {
    // The copy is made before the old message goes: the other may be that message itself, or
    // a copy pointing at the data it owns, which then passes to the new message.
    EventMessage* copy = nullptr;
    if (other) {
        // Counters, flags and the reject index are not copied, so the new message starts with them
        // at their defaults.
        copy = new EventMessage(*other);
        copy->receiver = holder;
        copy->responder = nullptr;
        // Without this transfer, deleting the old message would free data the copy still points
        // at. Type and pointer must both match, as the type decides how the data is freed later.
        if (slot && slot->ownsData && slot->dataType == copy->dataType &&
            slot->value.pointer() == copy->value.pointer()) {
            copy->ownsData = 1;
            slot->ownsData = 0;
        }
    }
    // By now the old message has given up any shared data, so its destructor frees only what the
    // copy does not use. An empty slot is fine, since deleting null does nothing.
    delete slot;
    slot = copy;
}

// ---- shared state ----

void resetEventMessageCounters() {
    // Resets only the shared totals; each message's tryCount and noReplyCount carry on.
    sendCount = 0;
    dispatchCount = 0;
}

std::uint32_t eventMessageSendCount() { return sendCount; }
std::uint32_t eventMessageDispatchCount() { return dispatchCount; }

void closeEventMessageLog() {
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    // Gives the next report another chance to open the file after an earlier failure.
    logFileFailed = false;
}
