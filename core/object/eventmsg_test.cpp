/*
 * Checks how an EventMessage is filled, addressed, sent, answered and reported, with plain
 * handlers and a small counting handler at the receiving end. The fixture gives each test its own
 * current folder, a recording alert function and a closed log, so that reports can be read back
 * from a vector and a file. The logging setting, the alert function and the log are shared by the
 * whole process, which is why the fixture puts them back or closes them. The dispatch and send
 * counters are shared too, and a test resets them before it counts. Cases that differ only in data
 * run from tables, and a failure names its row.
 */
#include "core/object/eventmsg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/object/alerthook.h"
#include "core/object/eventhdl.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "core/object/testing/object_world.h"

namespace {

// The four letters come back as "Group: test" in the expected reports.
constexpr std::uint32_t kGroup = makeTag("test");

// Counts what reaches it; answers with a value when told to.
class Counter : public CEventHandler {
public:
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
        ++calls;
        if (!answer) return 0;
        // Replying makes this handler the message's responder, which is what lets later requests
        // and direct sends go straight to it.
        message.replyInt(this, 5);
        return 1;
    }
    bool answer = false;
    int calls = 0;
};

// At namespace scope because recordAlert is a plain function with no object to write to; it
// outlives each test, so SetUp empties it.
std::vector<std::string> alerts;
void recordAlert(const char* text) { alerts.emplace_back(text); }

// Binary mode keeps the "\r\n" line ends as they were written. A missing file gives an empty text,
// which the tests take as "nothing logged".
std::string readLog() {
    std::ifstream in("EventMessage.log", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Unanswered messages are reported as the setting asks; every test starts with a fresh log
// in a folder of its own.
class EventMessageTest : public ::testing::Test {
protected:
    // The members have already moved to the new folder when this runs, so closing the log here
    // makes the next report open its file there. The logging setting is saved but not changed: a
    // test that depends on it sets it itself.
    void SetUp() override {
        previousSetting_ = logEventMessageErrors;
        previousAlert_ = useAlertFunction(recordAlert);
        alerts.clear();
        closeEventMessageLog();
    }
    // Runs before the members are destroyed, so the log is closed while its folder is still the
    // current one.
    void TearDown() override {
        logEventMessageErrors = previousSetting_;
        useAlertFunction(previousAlert_);
        closeEventMessageLog();
    }

private:
    // Must stay ahead of here_, which takes its path; destruction in reverse order also ends here_
    // first.
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    int previousSetting_ = 0;
    AlertFunction previousAlert_ = nullptr;
};

TEST_F(EventMessageTest, DefaultMessage) {
    EventMessage message;
    EXPECT_EQ(message.dataType, makeTag("    "));
    EXPECT_EQ(message.receiver, nullptr);
    EXPECT_EQ(message.responder, nullptr);
    // -1 stands for no rejected word, because 0 is already the index of an address word.
    EXPECT_EQ(message.rejectIndex, -1);
    for (int i = 0; i < kAddressPartCount; ++i) EXPECT_EQ(message.addressPart(i), 0);
    EXPECT_EQ(message.ownsData, 0);
}

// A reply takes the asked type when that is real, int or char. For the other types asked here it
// keeps its own: int for an integer reply, real for a floating one.
TEST_F(EventMessageTest, RepliesAreConvertedToTheTypeAsked) {
    enum Reply { kInt, kUnsigned, kDouble, kFloat };
    struct Case {
        std::uint32_t askedType;
        Reply reply;
        // A double holds each 32-bit integer exactly, signed or unsigned, so one column serves all
        // four reply functions and the casts below lose nothing.
        double given;
        std::uint32_t expectedType;
        double expected;  // read back by the expected type
    };
    // Some rows traced: 0x141 as a char keeps its low byte, 0x41; 4294967295 has all 32 bits set
    // and reads as -1 in an int; -2.7 is cut toward zero to -2, not rounded down to -3; 1e12 does
    // not fit an int and gives INT32_MIN.
    const Case cases[] = {
        {msgtype::real, kInt, 7, msgtype::real, 7.0},
        {msgtype::none, kInt, 7, msgtype::intType, 7},
        {msgtype::voidPointer, kInt, -3, msgtype::intType, -3},
        {msgtype::charType, kInt, 0x141, msgtype::charType, 0x41},
        {msgtype::real, kUnsigned, 4294967295.0, msgtype::real, 4294967295.0},
        {msgtype::intType, kUnsigned, 4294967295.0, msgtype::intType, -1},
        {msgtype::intType, kDouble, -2.7, msgtype::intType, -2},
        {msgtype::intType, kDouble, 2.7, msgtype::intType, 2},
        {msgtype::charType, kDouble, -2.7, msgtype::charType, -2},
        {msgtype::none, kDouble, 2.5, msgtype::real, 2.5},
        {msgtype::intType, kFloat, 1.75, msgtype::intType, 1},
        {msgtype::string, kFloat, 1.75, msgtype::real, 1.75},
        {msgtype::intType, kDouble, 1e12, msgtype::intType, INT32_MIN},  // out of range
    };
    CEventHandler answering;
    for (const Case& c : cases) {
        EventMessage message;
        message.dataType = c.askedType;
        switch (c.reply) {
            case kInt:
                message.replyInt(&answering, static_cast<std::int32_t>(c.given));
                break;
            case kUnsigned:
                message.replyUnsigned(&answering, static_cast<std::uint32_t>(c.given));
                break;
            case kDouble:
                message.replyDouble(&answering, c.given);
                break;
            case kFloat:
                message.replyFloat(&answering, static_cast<float>(c.given));
                break;
        }
        SCOPED_TRACE(c.given);
        EXPECT_EQ(message.responder, &answering);
        EXPECT_EQ(message.dataType, c.expectedType);
        // The signed char cast lets the expected -2 compare equal on platforms where plain char is
        // unsigned.
        if (c.expectedType == msgtype::real)
            EXPECT_EQ(message.value.realValue(), c.expected);
        else if (c.expectedType == msgtype::charType)
            EXPECT_EQ(static_cast<signed char>(message.value.charValue()), c.expected);
        else
            EXPECT_EQ(message.value.intValue(), c.expected);
    }
}

// The numeric replies 7, 8 and 9.0 leave both type and value alone, so 3.5 is still there as a
// real, yet the responder is recorded.
TEST_F(EventMessageTest, ReadOnlyMessageRecordsOnlyTheResponder) {
    CEventHandler answering;
    EventMessage message;
    message.setRealValue(3.5);
    message.readOnly = 1;
    message.replyInt(&answering, 7);
    message.answerInt(&answering, 8);
    message.replyDouble(&answering, 9.0);
    EXPECT_EQ(message.responder, &answering);
    EXPECT_EQ(message.dataType, msgtype::real);
    EXPECT_EQ(message.value.realValue(), 3.5);
    // Destroyed before the message is, so answerString may only borrow the pointer; a message that
    // owned it would free a local variable.
    StringSB text("kept");
    message.answerString(&answering, &text);  // strings go in even when read-only
    EXPECT_EQ(message.dataType, msgtype::string);
    EXPECT_EQ(message.value.pointer(), &text);
}

// The getters write the converted value even when they return false; the result only tells whether
// the message already held the asked kind. A char of -3 gives i = -3 and d = -3.0 with both
// results false.
TEST_F(EventMessageTest, ReadingConvertsCharIntAndReal) {
    struct Case {
        const char* what;
        EventMessage message;
        std::int32_t intValue;
        bool isInt;
        double realValue;
        bool isReal;
    };
    std::vector<Case> cases(4);
    cases[0] = {"char", {}, -3, false, -3.0, false};
    cases[0].message.setCharValue(static_cast<char>(-3));
    cases[1] = {"real", {}, -2, false, -2.9, true};
    cases[1].message.setRealValue(-2.9);
    cases[2] = {"int", {}, 41, true, 41.0, false};
    cases[2].message.setIntValue(41);
    // 3e9 is above the int maximum of 2147483647, so the int reading is INT32_MIN while the real
    // readings keep 3e9.
    cases[3] = {"big real", {}, INT32_MIN, false, 3e9, true};
    cases[3].message.setRealValue(3e9);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t i = 0;
        double d = 0;
        float f = 0;
        EXPECT_EQ(c.message.getIntConverted(i), c.isInt);
        EXPECT_EQ(i, c.intValue);
        EXPECT_EQ(c.message.intValue(), c.intValue);
        EXPECT_EQ(c.message.getDoubleValue(d), c.isReal);
        EXPECT_EQ(d, c.realValue);
        EXPECT_EQ(c.message.realValue(), c.realValue);
        EXPECT_EQ(c.message.getFloatValue(f), c.isReal);
        // The expected value is narrowed as well: -2.9 has no exact float, so the float would not
        // equal the double.
        EXPECT_EQ(f, static_cast<float>(c.realValue));
    }
}

TEST_F(EventMessageTest, PointersTravelWhole) {
    // Addresses above 4 GB must come back intact through the value slot.
    EventMessage message;
    // The address is only compared, never followed. It needs a 64-bit uintptr_t; a 32-bit one
    // would cut it to 0x9ABCDEF0.
    void* high = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x123456789ABCDEF0ull));
    message.setVoidValue(high);
    void* out = nullptr;
    EXPECT_TRUE(message.getVoidPointer(out));
    EXPECT_EQ(out, high);
    double d = 1.0;
    message.setRealPointer(&d);
    double* dp = nullptr;
    EXPECT_TRUE(message.getRealPointer(dp));
    EXPECT_EQ(dp, &d);
    std::int32_t* ip = nullptr;
    // The slot holds a pointer, but its type says real, so asking for an int pointer is refused.
    EXPECT_FALSE(message.getIntPointer(ip));

    EventMessage copy;
    copy = message;
    EXPECT_EQ(copy.value.pointer(), &d);
}

TEST_F(EventMessageTest, InitSetsValueAndAddressWithCopies) {
    CEventHandler receiver;
    EventMessage message;
    // The last two arguments are the hardware and engine words, here 4 and 2. Each is also kept in
    // a copy field, which has to stay equal to its address word.
    message.initReal(&receiver, 2.5, 4, 2);
    EXPECT_EQ(message.receiver, &receiver);
    EXPECT_EQ(message.dataType, msgtype::real);
    EXPECT_EQ(message.realValue(), 2.5);
    EXPECT_EQ(message.addressPart(kAddressHardware), 4);
    EXPECT_EQ(message.hardwareCopy, 4);
    EXPECT_EQ(message.engineCopy, 2);
    message.initInt(&receiver, 9, 1, 3);
    EXPECT_EQ(message.dataType, msgtype::intType);
    EXPECT_EQ(message.intValue(), 9);
    // Changing the engine word later refreshes engineCopy from 3 to 6; the copies do not depend on
    // the init functions.
    message.setAddressPart(kAddressEngine, 6);
    EXPECT_EQ(message.engineCopy, 6);
    message.setAddressPart(kAddressTank, 6);
    EXPECT_EQ(message.engineCopy, 6);
    EXPECT_EQ(message.addressPart(kAddressTank), 6);
}

// Each field gets a value other than its default, so a field that is carried over can be told from
// one that is not. Routing and address go across; target, result, the counters, readOnly and
// rejectIndex stand at their defaults in the copy.
TEST_F(EventMessageTest, AssignmentCopiesTheAddressButNotTheBookkeeping) {
    CEventHandler a, b;
    EventMessage source(&a);
    source.responder = &b;
    source.id = kMessageGetData;
    source.group = kGroup;
    source.system = 3;
    source.target = 4;
    source.action = 5;
    source.result = 1;
    source.tryCount = 6;
    source.noReplyCount = 7;
    source.specified = 1;
    source.readOnly = 1;
    source.rejectIndex = 2;
    source.setAddressPart(kAddressGear, 8);
    source.setAddressPart(kAddressHardware, 9);
    source.setField("DATATYPE", "STRING,abc");

    EventMessage copy;
    copy = source;
    EXPECT_EQ(copy.receiver, &a);
    EXPECT_EQ(copy.responder, &b);
    EXPECT_EQ(copy.id, kMessageGetData);
    EXPECT_EQ(copy.group, kGroup);
    EXPECT_EQ(copy.system, 3u);
    EXPECT_EQ(copy.action, 5u);
    EXPECT_EQ(copy.specified, 1);
    EXPECT_EQ(copy.addressPart(kAddressGear), 8);
    EXPECT_EQ(copy.hardwareCopy, 9);
    // Holds although target differs (4 against 0), so target is not part of the comparison.
    EXPECT_TRUE(copy.sameAddress(source));
    EXPECT_EQ(copy.target, 0u);
    EXPECT_EQ(copy.result, 0);
    EXPECT_EQ(copy.tryCount, 0u);
    EXPECT_EQ(copy.noReplyCount, 0u);
    EXPECT_EQ(copy.readOnly, 0);
    EXPECT_EQ(copy.rejectIndex, -1);
    // The copy points at the source's string without owning it.
    EXPECT_EQ(copy.value.pointer(), source.value.pointer());
    // Only one of the two may own the string: both destructors run at the end of the test, and a
    // second owner would free it twice.
    EXPECT_EQ(copy.ownsData, 0);
    EXPECT_EQ(source.ownsData, 1);
}

TEST_F(EventMessageTest, SameAddressComparesWordsGroupSystemAndType) {
    EventMessage a, b;
    a.setAddress(1, 2);
    b.setAddress(1, 2);
    EXPECT_TRUE(a.sameAddress(b));
    b.id = kMessageSetData;  // the ID is not part of the address
    EXPECT_TRUE(a.sameAddress(b));
    b.system = 1;
    EXPECT_FALSE(a.sameAddress(b));
    // Put back so that the data type is the only difference left for the next check.
    b.system = 0;
    // The value 0 is not what counts; the setter turns the blank type into int, and the type is
    // compared.
    b.setIntValue(0);
    EXPECT_FALSE(a.sameAddress(b));
}

// Zero is a wildcard on either side: asking for 0 accepts the message's 1, and a zero word in the
// message accepts the 5 asked for. Only two different nonzero values fail, and the failure stores
// the word's index for the report to name.
TEST_F(EventMessageTest, MatchAddressPart) {
    EventMessage message;
    message.setAddressPart(kAddressTank, 1);
    EXPECT_TRUE(message.matchAddressPart(kAddressTank, 0));
    EXPECT_TRUE(message.matchAddressPart(kAddressTank, 1));
    EXPECT_TRUE(message.matchAddressPart(kAddressGear, 5));  // zero in the message matches
    EXPECT_EQ(message.rejectIndex, -1);
    EXPECT_FALSE(message.matchAddressPart(kAddressTank, 2));
    EXPECT_EQ(message.rejectIndex, kAddressTank);
}

// The message starts at the sender, which passes it on to its receiver. Requests 1 to 100 each
// arrive and raise tryCount to 100; the 101st only moves it to 101, and the 50 after that change
// nothing, so the counter cannot run on.
TEST_F(EventMessageTest, UnansweredRequestGivesUpAfterOneHundredSends) {
    CEventHandler sender;
    Counter receiver;
    sender.addReceiver(&receiver);
    EventMessage message(&sender);
    for (int i = 0; i < 100; ++i) message.request(kMessageGetData);
    EXPECT_EQ(receiver.calls, 100);
    EXPECT_EQ(message.tryCount, 100u);
    message.request(kMessageGetData);
    EXPECT_EQ(message.tryCount, 101u);
    for (int i = 0; i < 50; ++i) message.request(kMessageGetData);
    EXPECT_EQ(receiver.calls, 100);
    EXPECT_EQ(message.tryCount, 101u);

    // Once its owner resets it, an answer makes later requests go straight to the responder.
    message.tryCount = 0;
    receiver.answer = true;
    message.request(kMessageGetData);
    EXPECT_EQ(message.responder, &receiver);
    EXPECT_EQ(message.tryCount, 0u);
    // Clears what the earlier sends counted, so that one dispatch and no send prove that the
    // second request skipped the search through the sender.
    resetEventMessageCounters();
    message.request(kMessageSetData);
    EXPECT_EQ(message.id, kMessageSetData);
    EXPECT_EQ(eventMessageDispatchCount(), 1u);
    EXPECT_EQ(eventMessageSendCount(), 0u);
    // The value the receiver returned from receiveMessage.
    EXPECT_EQ(message.result, 1);
}

// With the setting at 0 noReplyCount stays 0, so the limit of one hundred unanswered sends is
// never reached; 150 sends lie well past it.
TEST_F(EventMessageTest, WithoutLoggingEverySendGoesOut) {
    logEventMessageErrors = 0;
    CEventHandler sender;
    Counter receiver;
    sender.addReceiver(&receiver);
    EventMessage message(&sender);
    for (int i = 0; i < 150; ++i) message.send(kMessageGetData, kGroup, 0);
    EXPECT_EQ(receiver.calls, 150);
    EXPECT_EQ(message.noReplyCount, 0u);
    EXPECT_TRUE(alerts.empty());
}

// 3 joins bit 1, the alert, with bit 2, the log. Both sends raise noReplyCount, but only the one
// that finds it at zero is reported.
TEST_F(EventMessageTest, FirstUnansweredSendIsReportedOnceInAlertAndLog) {
    logEventMessageErrors = 3;
    CEventHandler receiver;
    EventMessage message(&receiver);
    message.send(kMessageGetData, kGroup, 0);
    message.send(kMessageGetData, kGroup, 0);
    EXPECT_EQ(message.noReplyCount, 2u);
    ASSERT_EQ(alerts.size(), 1u);
    // "Address Unknown" ends the report because no handler turned down an address word, so
    // rejectIndex is still -1.
    const std::string report = "MessageGetData: No Reply\nCEventHandler : 0000\nGroup: test\nAddress Unknown";
    EXPECT_EQ(alerts[0], report);
    // Closing writes out what is still buffered before the file is read.
    closeEventMessageLog();
    // The same report as the alert, with "\r\n" line ends and an empty line to part it from the
    // next one.
    EXPECT_EQ(readLog(), "MessageGetData: No Reply\r\nCEventHandler : 0000\r\nGroup: test\r\nAddress Unknown\r\n\r\n");
}

TEST_F(EventMessageTest, SettingBitsChooseAlertOrLog) {
    struct Case {
        int setting;
        // The expected number; in the loop below the plain name alerts still means the recorded
        // list.
        std::size_t alerts;
        bool logged;
    };
    // Setting 4 has neither report bit, so nothing is shown or logged, yet the send is still
    // counted, unlike with setting 0.
    const Case cases[] = {{1, 1, false}, {2, 0, true}, {4, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        alerts.clear();
        // The log must be closed before it is removed, since Windows does not normally delete an
        // open file; otherwise a row could read the report of the row before.
        closeEventMessageLog();
        std::remove("EventMessage.log");
        logEventMessageErrors = c.setting;
        CEventHandler receiver;
        // A new message for each row, because a message is reported only on its first unanswered
        // send.
        EventMessage message(&receiver);
        message.send(kMessageSetData, kGroup, 0);
        EXPECT_EQ(alerts.size(), c.alerts);
        closeEventMessageLog();
        EXPECT_EQ(!readLog().empty(), c.logged);
        EXPECT_EQ(message.noReplyCount, 1u);
    }
}

// A "refr" message is neither a get nor a set, so no answer is expected. It leaves noReplyCount
// alone too and so does not move toward the forwarding limit.
TEST_F(EventMessageTest, OnlyGetAndSetMessagesAreReported) {
    logEventMessageErrors = 3;
    CEventHandler receiver;
    EventMessage message(&receiver);
    message.send(makeTag("refr"), kGroup, 0);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(message.noReplyCount, 0u);
}

// The message carries tank 1 and the gauge asks for tank 2, so matchAddressPart fails, stores the
// tank word in rejectIndex and the gauge returns 0. The report then ends in "Rejected TANK"
// instead of "Address Unknown".
TEST_F(EventMessageTest, ReportNamesTheRejectedAddressWord) {
    class TankGauge : public CEventHandler {
    public:
        int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
            return message.matchAddressPart(kAddressTank, 2) ? 1 : 0;
        }
        // The name and signature do not appear in the expected text: the report names the
        // message's own receiver, here the sender, not the handler that refused.
        void className(StringSB& out) const override { out.assignText("CTankGauge"); }
        // The array of five has room for the four letters and the closing zero.
        void classSignature(char (&out)[5]) const override { tagToString(makeTag("tank"), out); }
    };
    logEventMessageErrors = 1;
    CEventHandler sender;
    TankGauge tank;
    sender.addReceiver(&tank);
    EventMessage message(&sender);
    message.setAddressPart(kAddressTank, 1);
    message.send(kMessageSetData, makeTag("fuel"), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "MessageSetData: No Reply\nCEventHandler : 0000\nGroup: fuel\nRejected TANK");
}

// Setting 2 only logs, but any counted send moves toward the limit: 100 of the 120 are forwarded.
// Unlike tryCount, which stops at 101, noReplyCount goes on counting to 120.
TEST_F(EventMessageTest, ForwardingStopsAfterOneHundredUnansweredSendsWhileLogging) {
    logEventMessageErrors = 2;
    CEventHandler sender;
    Counter receiver;
    sender.addReceiver(&receiver);
    EventMessage message(&sender);
    for (int i = 0; i < 120; ++i) message.send(kMessageGetData, kGroup, 0);
    EXPECT_EQ(receiver.calls, 100);
    EXPECT_EQ(message.noReplyCount, 120u);
}

TEST_F(EventMessageTest, DirectOperationsNeedAResponder) {
    CEventHandler sender;
    Counter receiver;
    sender.addReceiver(&receiver);
    EventMessage message(&sender);
    resetEventMessageCounters();
    // With no responder these three calls do nothing: they do not fall back to a search through
    // the sender, store no ID and count no dispatch.
    message.sendDirect(kMessageGetData, kGroup, 1);
    message.dispatch(kMessageGetData);
    message.sendDirectStored();
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_EQ(message.id, 0u);  // nothing stored without a responder
    EXPECT_EQ(eventMessageDispatchCount(), 0u);

    receiver.answer = true;
    // Goes through the sender and counts as a send, not a dispatch. The answer records the
    // responder that the direct calls below rely on.
    message.sendAction(kMessageGetData);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(eventMessageSendCount(), 1u);
    receiver.answer = false;  // a direct dispatch keeps the responder whatever it answers
    message.sendDirect(kMessageSetData, kGroup, 2);
    message.dispatch(makeTag("refr"));
    // Repeats the message with the fields already stored in it, so system is still the 2 given to
    // sendDirect.
    message.sendDirectStored();
    EXPECT_EQ(receiver.calls, 4);
    EXPECT_EQ(message.responder, &receiver);
    // The receiver now returns 0, and a direct dispatch stores that as the result.
    EXPECT_EQ(message.result, 0);
    EXPECT_EQ(message.system, 2u);
    EXPECT_EQ(eventMessageDispatchCount(), 3u);
}

// A null receiver is allowed: both calls come back with no responder, and no alert is raised
// although the setting asks for one.
TEST_F(EventMessageTest, MessageWithoutReceiverGoesUnanswered) {
    logEventMessageErrors = 3;
    EventMessage message;
    message.send(kMessageGetData, kGroup, 0);
    message.request(kMessageGetData);
    EXPECT_EQ(message.responder, nullptr);
    EXPECT_TRUE(alerts.empty());  // nobody to name in a report
}

TEST_F(EventMessageTest, SetFieldReadsWordsAsQuotedTagsNumbersOrBareTags) {
    // All four spell one number. A tag has its first letter in the top byte, so "getd" is
    // 0x67657464, or 1734702180 in decimal; the closing quote is optional. Each spelling gets a
    // new message, so an earlier success cannot hide a failure.
    for (const char* text : {"'getd", "'getd'", "getd", "1734702180"}) {
        EventMessage message;
        message.setField("ID", text);
        EXPECT_EQ(message.id, kMessageGetData) << text;
    }
    EventMessage message;
    // A negative number wraps into the unsigned field: -1 becomes 0xFFFFFFFF.
    message.setField("GROUP", "-1");
    EXPECT_EQ(message.group, 0xFFFFFFFFu);
    message.setField("SYSTEM", "12");
    EXPECT_EQ(message.system, 12u);
    message.setField("TARGET", "'targ");
    EXPECT_EQ(message.target, makeTag("targ"));
    // A bare tag shorter than four letters is filled up with spaces.
    message.setField("ACTION", "ab");
    EXPECT_EQ(message.action, makeTag("ab  "));
    message.setField("ENGINE", "2");
    EXPECT_EQ(message.addressPart(kAddressEngine), 2);
    EXPECT_EQ(message.engineCopy, 2);
    message.setField("DATATAG", "'rpm_");
    // Address words are signed and tags unsigned, hence the cast.
    EXPECT_EQ(message.addressPart(kAddressDataTag), static_cast<std::int32_t>(makeTag("rpm_")));
    message.setField("SWITCH", "3");
    EXPECT_EQ(message.addressPart(kAddressSwitch), 3);
    message.setField("group", "9");  // names are compared with case
    EXPECT_EQ(message.group, 0xFFFFFFFFu);
}

TEST_F(EventMessageTest, SetFieldHardwareTakesTypeNamesOrNumbers) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Names give their index in the hardware kind list, matched with case, so "battery" and "LAMP"
    // both fall to 0. Text that is a number, such as "5", is taken as it stands.
    const Case cases[] = {{"LIGHT", 3},    {"RADIO", 9},     {"SWITCH", 2}, {"BATTERY", 13}, {"battery", 0},
                          {"SOUNDFX", 18}, {"INVERTER", 20}, {"LAMP", 0},   {"5", 5}};
    for (const Case& c : cases) {
        EventMessage message;
        message.setField("HARDWARE", c.text);
        EXPECT_EQ(message.addressPart(kAddressHardware), c.expected) << c.text;
        EXPECT_EQ(message.hardwareCopy, c.expected) << c.text;
    }
}

// The part before the comma chooses the type and the part after it is read as that type's value.
// The steps share one message on purpose, since each also shows what is left of the step before.
TEST_F(EventMessageTest, SetFieldDataTypeWithValues) {
    EventMessage message;
    message.setField("DATATYPE", "STRING,abc");
    EXPECT_EQ(message.dataType, msgtype::string);
    EXPECT_EQ(message.ownsData, 1);
    ASSERT_NE(message.value.pointer(), nullptr);
    EXPECT_STREQ(static_cast<StringSB*>(message.value.pointer())->text(), "abc");

    message.setField("DATATYPE", "INT,-12");
    EXPECT_EQ(message.dataType, msgtype::intType);
    EXPECT_EQ(message.intValue(), -12);
    EXPECT_EQ(message.ownsData, 0);  // the string went with the type change

    message.setField("DATATYPE", "REAL,2.25");
    EXPECT_EQ(message.realValue(), 2.25);
    // Only the first letter of the text is kept.
    message.setField("DATATYPE", "CHAR,xyz");
    EXPECT_EQ(message.value.charValue(), 'x');
    message.setField("DATATYPE", "NOTATYPE,5");  // unknown name: the type stays
    EXPECT_EQ(message.dataType, msgtype::charType);
    // An empty type name counts as unknown, so the char type from before remains.
    message.setField("DATATYPE", ",7");
    EXPECT_EQ(message.dataType, msgtype::charType);
    message.setField("DATATYPE", "'rptr");
    EXPECT_EQ(message.dataType, msgtype::realPointer);
    // The type's own four-character tag works as well as its name; the space before the comma
    // belongs to the tag.
    message.setField("DATATYPE", "int ,4");
    EXPECT_EQ(message.dataType, msgtype::intType);
    EXPECT_EQ(message.intValue(), 4);
    // A void pointer has no text form, so the text after the comma creates nothing to own.
    message.setField("DATATYPE", "VOID,ignored");
    EXPECT_EQ(message.dataType, msgtype::voidPointer);
    EXPECT_EQ(message.ownsData, 0);
}

TEST_F(EventMessageTest, OwnedStringIsFreedWhenAnAnswerReplacesIt) {
    // Run under the address sanitizer: neither a leak nor a double free.
    CEventHandler answering;
    // Lives outside the blocks, so the check at the end also shows that no message freed or
    // changed it.
    StringSB answer("answer");
    {
        EventMessage message;
        message.setField("DATATYPE", "STRING,abc");
        message.answerString(&answering, &answer);
        EXPECT_EQ(message.ownsData, 0);
    }
    {
        EventMessage message;
        message.setField("DATATYPE", "STRING,abc");
        // The asked type is string, which an integer cannot become, so the message turns into an
        // int and must free its string on the way.
        message.replyInt(&answering, 3);
        EXPECT_EQ(message.intValue(), 3);
    }
    {
        EventMessage message;
        message.setField("DATATYPE", "STRING,abc");
        StringSB* own = static_cast<StringSB*>(message.value.pointer());
        own->appendText("d");
        message.answerString(&answering, own);  // its own string again: still owned
        EXPECT_EQ(message.ownsData, 1);
    }
    EXPECT_STREQ(answer.text(), "answer");
}

// The copy keeps group and address but belongs to the holder and starts without a responder. The
// slot pointer itself is rewritten, so pointers to the old message are no longer valid.
TEST_F(EventMessageTest, ReplaceWithCopyGivesTheHolderAFreshCopy) {
    CEventHandler holder, other, answering;
    EventMessage source(&other);
    source.group = kGroup;
    source.setAddressPart(kAddressUnit, 2);
    source.responder = &answering;
    EventMessage* slot = new EventMessage;
    slot->setField("DATATYPE", "STRING,old");  // freed with the message it replaces
    EventMessage::replaceWithCopy(&holder, slot, &source);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->receiver, &holder);
    EXPECT_EQ(slot->responder, nullptr);
    EXPECT_EQ(slot->group, kGroup);
    EXPECT_EQ(slot->addressPart(kAddressUnit), 2);
    // A null source just empties the slot: the message is freed and the pointer set to null, so
    // nothing is left to delete here.
    EventMessage::replaceWithCopy(&holder, slot, nullptr);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(EventMessageTest, OwnedDataSurvivesBeingReplacedByACopyOfItself) {
    // Under the address sanitizer: no use after free, no leak, no double free.
    {
        EventMessage message;
        message.setField("DATATYPE", "STRING,abc");
        // Points at the same string without owning it, so the assignment back must notice the
        // equal pointers and keep the string instead of freeing it first.
        const EventMessage saved = message;
        message = saved;
        EXPECT_EQ(message.ownsData, 1);
        EXPECT_STREQ(static_cast<StringSB*>(message.value.pointer())->text(), "abc");
    }
    CEventHandler holder;
    for (bool itself : {true, false}) {
        SCOPED_TRACE(itself ? "the slot's own message" : "a saved copy");
        EventMessage* slot = new EventMessage;
        slot->setField("DATATYPE", "STRING,abc");
        const EventMessage saved = *slot;
        // The source is either the message about to be freed or a copy that shares its string. In
        // both cases ownership has to pass to the new message, though a copy does not normally
        // take it.
        EventMessage::replaceWithCopy(&holder, slot, itself ? slot : &saved);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->receiver, &holder);
        EXPECT_EQ(slot->ownsData, 1);
        EXPECT_STREQ(static_cast<StringSB*>(slot->value.pointer())->text(), "abc");
        // Frees the string once. saved still holds the old pointer, but it does not own it and so
        // leaves it alone when destroyed.
        delete slot;
    }
}

}  // namespace
