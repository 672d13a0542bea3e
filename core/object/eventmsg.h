// Event messages: how objects read and change each other's values. A message names what is
// asked (ID, e.g. `getd` or `setd`), whom it is for (GROUP, SYSTEM and eight address words),
// the data type and an 8-byte value slot for the question or the answer. The sender hands it
// to its receiver; handlers pass it along their receiver links until one answers by recording
// itself as the responder. Later sends can go straight to the remembered responder.
//
// A message is usually a long-lived member of the object that sends it, set up once (often
// from a message description in a data file) and sent again every frame.
#pragma once

#include <cstdint>

#include "support/tag.h"

class CEventHandler;
class CStream;
class StringSB;

namespace msgtype {
inline constexpr std::uint32_t charType = makeTag("char");
inline constexpr std::uint32_t charPointer = makeTag("cptr");
inline constexpr std::uint32_t string = makeTag("stri");  // a StringSB*
inline constexpr std::uint32_t intType = makeTag("int ");
inline constexpr std::uint32_t intPointer = makeTag("iptr");
inline constexpr std::uint32_t real = makeTag("real");  // a double
inline constexpr std::uint32_t realPointer = makeTag("rptr");
inline constexpr std::uint32_t voidPointer = makeTag("void");
inline constexpr std::uint32_t none = makeTag("    ");
}  // namespace msgtype

inline constexpr std::uint32_t kMessageGetData = makeTag("getd");
inline constexpr std::uint32_t kMessageSetData = makeTag("setd");

// Indices of the address words.
enum EAddressPart : int {
    kAddressUnit,
    kAddressHardware,
    kAddressEngine,
    kAddressTank,
    kAddressGear,
    kAddressUnknown,
    kAddressDataTag,
    kAddressSwitch,
    kAddressPartCount
};

// The names of the address words, by index ("UNIT" ... "SWITCH").
const char* addressPartName(int index);

// The value slot: one char, a 32-bit integer, a double or a full pointer.
class SMessageValue {
public:
    char charValue() const;
    std::int32_t intValue() const;
    double realValue() const;
    void* pointer() const;
    void setChar(char value);
    void setInt(std::int32_t value);
    void setReal(double value);
    void setPointer(void* value);
    void clear();

    alignas(8) unsigned char bytes[8] = {};
};
static_assert(sizeof(SMessageValue) == 8);

class EventMessage {
public:
    EventMessage() = default;
    explicit EventMessage(CEventHandler* receiver) : receiver(receiver) {}
    // A copy as operator= makes it: never owning what it points to.
    EventMessage(const EventMessage& other);
    // Frees the data the message owns.
    ~EventMessage();
    // Copies DATATYPE, receiver, responder, ID, GROUP, SYSTEM, ACTION, the specified flag, the
    // value and the address words. Not the result, TARGET, the counters, the flags or the
    // reject index. Data this message owned is freed first, unless the other holds that same
    // data (a copy of this message): then it stays, still ours.
    EventMessage& operator=(const EventMessage& other);

    void initInt(CEventHandler* receiver, std::int32_t value, std::int32_t hardware, std::int32_t engine);
    void initReal(CEventHandler* receiver, double value, std::int32_t hardware, std::int32_t engine);

    // Answers: each records the handler as responder. A read-only message keeps its type and
    // value (answerString still stores the string).
    void setResponder(CEventHandler* handler);
    void answerInt(CEventHandler* handler, std::int32_t value);
    void answerReal(CEventHandler* handler, double value);
    void answerString(CEventHandler* handler, StringSB* value);
    void setVoidPointer(CEventHandler* handler, void* value);
    // Converted to the type the sender asked for: `char` keeps the low byte, `real` a double,
    // any other type becomes `int `.
    void replyInt(CEventHandler* handler, std::int32_t value);
    void replyUnsigned(CEventHandler* handler, std::uint32_t value);
    // `char` and `int ` get the value truncated toward zero, any other type becomes `real`.
    void replyDouble(CEventHandler* handler, double value);
    void replyFloat(CEventHandler* handler, float value);

    // Setting a value without a responder.
    void setCharValue(char value);
    void setIntValue(std::int32_t value);
    void setIntPointer(std::int32_t* value);
    void setRealValue(double value);
    void setRealPointer(double* value);
    void setStringValue(StringSB* value);
    void setVoidValue(void* value);

    // Reading: true when DATATYPE is the named type.
    bool getIntValue(std::int32_t& out) const;
    bool getIntPointer(std::int32_t*& out) const;
    bool getRealValue(double& out) const;
    bool getRealPointer(double*& out) const;
    bool getVoidPointer(void*& out) const;
    // `char` sign-extended, `real` truncated toward zero, else the 32-bit value; true for `int `.
    bool getIntConverted(std::int32_t& out) const;
    // `char` and `int ` converted, else the double; true for `real`.
    bool getDoubleValue(double& out) const;
    bool getFloatValue(float& out) const;
    double realValue() const;
    std::int32_t intValue() const;

    // Addressing. Indices 1 and 2 (HARDWARE, ENGINE) keep their copies.
    std::int32_t addressPart(int index) const;
    void setAddressPart(int index, std::int32_t value);
    void setAddress(std::int32_t hardware, std::int32_t engine);
    // The eight address words, GROUP, SYSTEM and DATATYPE equal.
    bool sameAddress(const EventMessage& other) const;
    // A receiver's test of one address word: zero on either side matches; otherwise the words
    // must be equal. A mismatch records the index as the reject index.
    bool matchAddressPart(int index, std::int32_t value);

    // Through the receiver; the outcome is read from the message (responder, value, result).
    void send(std::uint32_t id, std::uint32_t group, std::uint32_t system);
    void sendAction(std::uint32_t id);
    void sendId();
    // Straight to the remembered responder when there is one, else through the receiver; gives
    // up after 100 unanswered requests in a row until tryCount is reset.
    void request(std::uint32_t id);
    // Straight to the responder; nothing without one.
    void sendDirect(std::uint32_t id, std::uint32_t group, std::uint32_t system);
    void dispatch(std::uint32_t id);
    void sendDirectStored();

    // Sets one field from text, by its field name (ID, GROUP, DATATYPE, HARDWARE ...).
    void setField(const char* name, const char* text);

    // Message descriptions in tagged streams. The holder owns the message in its slot.
    // Replaces the slot's message with one read from the stream, its receiver the holder.
    static void readSpec(CEventHandler* holder, CStream& stream, EventMessage*& slot);
    // Nothing for an empty slot.
    static void writeSpec(CStream& stream, const EventMessage* slot);
    // Replaces the slot's message with a copy of `other` whose receiver is the holder and which
    // has no responder; the slot is left empty when there is no other. `other` may be the
    // slot's own message or a copy of it: data the old message owned and the copy points at
    // passes to the copy.
    static void replaceWithCopy(CEventHandler* holder, EventMessage*& slot, const EventMessage* other);

    // Fields, in record order.
    std::uint32_t dataType = msgtype::none;
    CEventHandler* receiver = nullptr;
    CEventHandler* responder = nullptr;
    std::int32_t result = 0;
    std::int32_t hardwareCopy = 0;
    std::int32_t engineCopy = 0;
    std::int32_t address[kAddressPartCount] = {};
    std::uint32_t id = 0;
    std::uint32_t group = 0;
    std::uint32_t system = 0;
    std::uint32_t target = 0;
    std::uint32_t action = 0;
    std::uint32_t tryCount = 0;      // consecutive unanswered requests
    std::uint32_t noReplyCount = 0;  // unanswered get and set sends, counted while logging is on
    SMessageValue value;
    std::uint8_t specified = 0;  // read from a message description
    // The message owns the pointer in its value slot: a StringSB for `stri` (deleted), a block
    // from std::malloc for the other pointer types (freed).
    std::uint8_t ownsData = 0;
    std::uint8_t readOnly = 0;  // answers record the responder only
    std::int32_t rejectIndex = -1;

private:
    void sendThroughReceiver();
    void directDispatch();
    void reportMissingReply();
    // Frees the owned data, unless the slot is about to take the same pointer again.
    void releaseData(const void* keep = nullptr);
};

// Shared counters of sends through a receiver and of direct dispatches; reset once per
// simulation step.
void resetEventMessageCounters();
std::uint32_t eventMessageSendCount();
std::uint32_t eventMessageDispatchCount();

// Closes "EventMessage.log"; the next report starts it afresh.
void closeEventMessageLog();

// Setting, section SIM: unanswered get and set messages are shown (1) and logged (2).
extern int logEventMessageErrors;
