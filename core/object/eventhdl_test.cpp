/*
 * Links small handlers to one another and checks who gets a message, which result is stored and
 * which links remain. Answerer gives a fixed answer and counts its calls, while Leaver unlinks
 * itself in the middle of forwarding. The checks on links rely on the lists being null when empty,
 * so a null list is the sign that a removal was complete. Later tests cover the pointer events,
 * command bindings and help text of the same base.
 */
#include "core/object/eventhdl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/testing/fatal_testing.h"
#include "core/object/eventmsg.h"
#include "core/object/objhelp.h"
#include "support/stringsb.h"

namespace {

// Answers with its own value when its answer is 1; counts the calls.
class Answerer : public CEventHandler {
public:
    explicit Answerer(int answer, std::int32_t value = 0) : answer_(answer), value_(value) {}
    // The reply is written only for the answer 1, so a test can tell from the responder and the
    // value which handler really answered.
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
        ++calls;
        if (answer_ == 1) message.replyInt(this, value_);
        return answer_;
    }
    int calls = 0;

private:
    int answer_;
    std::int32_t value_;
};

// Unlinks itself from its sender while it handles a message.
class Leaver : public CEventHandler {
public:
    explicit Leaver(CEventHandler* owner) : owner_(owner) {}
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage&) override {
        ++calls;
        // This changes the sender's list while forwardMessage is still walking it, and deletes the
        // list if this was the last receiver.
        owner_->removeReceiver(this);
        return 0;
    }
    int calls = 0;

private:
    CEventHandler* owner_;
};

// A handler without links has no list at all, so null counts as 0.
std::uint32_t count(const CEventHandlerList* list) { return list ? list->count() : 0; }

TEST(EventHandlerTest, ForwardingStopsAtTheFirstReceiverThatAnswers) {
    struct Case {
        int first;
        int second;
        int expectedResult;
        int secondCalls;
    };
    // Each row gives the two answers, the stored result and the calls of the second. {1, 0, 1, 0}:
    // the first answers, so the second is never called. {2, 1, 1, 1}: 2 is not an answer, so the
    // walk goes on and the second's 1 replaces it.
    const Case cases[] = {{0, 1, 1, 1}, {1, 0, 1, 0}, {0, 0, 0, 1}, {2, 1, 1, 1}};
    for (const Case& c : cases) {
        CEventHandler sender;
        Answerer a(c.first, 10), b(c.second, 20);
        sender.addReceiver(&a);
        sender.addReceiver(&b);
        EventMessage message(&sender);
        // Starts from a value that no row expects, so a result that was never stored would show.
        message.result = -5;
        EXPECT_EQ(sender.forwardMessage(kMessageGetData, 0, message), c.expectedResult);
        EXPECT_EQ(message.result, c.expectedResult);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(b.calls, c.secondCalls);
    }
}

TEST(EventHandlerTest, TwoReceiversAnsweringZeroThenOneGiveTheSecondsAnswer) {
    CEventHandler gauge;
    Answerer first(0), second(1, 42);
    gauge.addReceiver(&first);
    gauge.addReceiver(&second);
    EventMessage message(&gauge);
    // Goes through the message's own send instead of calling forwardMessage, which shows that the
    // gauge, having no answer itself, passes the question on to its receivers.
    message.send(kMessageGetData, makeTag("test"), 0);
    EXPECT_EQ(message.result, 1);
    EXPECT_EQ(message.responder, &second);
    EXPECT_EQ(message.intValue(), 42);
}

TEST(EventHandlerTest, ReceiverThatRefusesMessagesIsSkipped) {
    CEventHandler sender;
    Answerer refusing(1, 1), accepting(1, 2);
    sender.addReceiver(&refusing);
    sender.addReceiver(&accepting);
    // Refusing is a state of the receiver, not of the link: it stays in the sender's list and in
    // its old place. Once it accepts again it is asked first and answers before the other.
    EXPECT_TRUE(refusing.refuseMessages());
    EventMessage message(&sender);
    sender.forwardMessage(kMessageGetData, 0, message);
    EXPECT_EQ(refusing.calls, 0);
    EXPECT_EQ(message.responder, &accepting);
    EXPECT_TRUE(refusing.acceptMessages());
    sender.forwardMessage(kMessageGetData, 0, message);
    EXPECT_EQ(refusing.calls, 1);
}

TEST(EventHandlerTest, DisabledForwardingCallsNobodyAndStoresZero) {
    CEventHandler sender;
    Answerer receiver(1, 1);
    sender.addReceiver(&receiver);
    EXPECT_TRUE(sender.disableForwarding());
    EventMessage message(&sender);
    // The old result must be overwritten with 0, or the sender could take the 7 for an answer to
    // this message.
    message.result = 7;
    EXPECT_EQ(sender.forwardMessage(kMessageGetData, 0, message), 0);
    EXPECT_EQ(message.result, 0);
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_FALSE(sender.enableForwarding());
    EXPECT_EQ(sender.forwardMessage(kMessageGetData, 0, message), 1);
}

TEST(EventHandlerTest, NoReceiversStoresZero) {
    CEventHandler lonely;
    EventMessage message(&lonely);
    message.result = 3;
    EXPECT_EQ(lonely.forwardMessage(kMessageGetData, 0, message), 0);
    EXPECT_EQ(message.result, 0);
}

TEST(EventHandlerTest, ReceiverMayUnlinkItselfWhileForwarding) {
    CEventHandler sender;
    Leaver leaver(&sender);
    Answerer after(1, 5);
    sender.addReceiver(&leaver);
    sender.addReceiver(&after);
    EventMessage message(&sender);
    // The leaver returns 0, so the walk goes on to the receiver behind it, which has moved up one
    // place in the list by then; the 1 is that receiver's answer.
    EXPECT_EQ(sender.forwardMessage(kMessageGetData, 0, message), 1);
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(after.calls, 1);  // not skipped by the removal before it
    EXPECT_EQ(count(sender.receivers()), 1u);
    EXPECT_EQ(leaver.senders(), nullptr);
}

TEST(EventHandlerTest, LastReceiverUnlinkingItselfDropsTheListSafely) {
    CEventHandler sender;
    Leaver leaver(&sender);
    sender.addReceiver(&leaver);
    EventMessage message(&sender);
    // The list is deleted during the walk, so the iterator must end there without reading it
    // again.
    EXPECT_EQ(sender.forwardMessage(kMessageGetData, 0, message), 0);
    EXPECT_EQ(sender.receivers(), nullptr);
}

TEST(EventHandlerTest, AddThenRemoveReceiverLeavesBothWithoutLists) {
    CEventHandler a, b;
    a.addReceiver(&b);
    EXPECT_EQ(count(a.receivers()), 1u);
    EXPECT_EQ(count(b.senders()), 1u);
    EXPECT_EQ(a.senders(), nullptr);
    a.removeReceiver(&b);
    EXPECT_EQ(a.receivers(), nullptr);
    EXPECT_EQ(b.senders(), nullptr);
    // Null is ignored by both calls and does not even create a list, unlike addSender, where it is
    // fatal.
    a.addReceiver(nullptr);
    a.removeReceiver(nullptr);
    EXPECT_EQ(a.receivers(), nullptr);
}

TEST(EventHandlerTest, HandlerLinkedTwiceIsListedTwice) {
    CEventHandler a, b;
    a.addReceiver(&b);
    a.addReceiver(&b);
    EXPECT_EQ(count(a.receivers()), 2u);
    EXPECT_EQ(count(b.senders()), 2u);
    // One removal takes out one of the two entries at each end, so the two lists stay in step.
    a.removeReceiver(&b);
    EXPECT_EQ(count(a.receivers()), 1u);
    EXPECT_EQ(count(b.senders()), 1u);
}

TEST(EventHandlerTest, DestroyedHandlerLeavesNoLinkBehind) {
    CEventHandler upstream, downstream, other;
    {
        CEventHandler middle;
        upstream.addReceiver(&middle);
        middle.addReceiver(&downstream);
        middle.addReceiver(&other);
        // other is now both a receiver and a sender of middle, so the destructor has to undo two
        // separate links with it, one from each of its lists.
        other.addReceiver(&middle);  // linked both ways
    }
    EXPECT_EQ(upstream.receivers(), nullptr);
    EXPECT_EQ(downstream.senders(), nullptr);
    EXPECT_EQ(other.senders(), nullptr);
    EXPECT_EQ(other.receivers(), nullptr);
}

TEST(EventHandlerTest, NullSenderIsFatal) {
    CEventHandler handler;
    EXPECT_FATAL(handler.addSender(nullptr), "Invalid sender");
    // With the fatal error caught by the test, the handler must still be unchanged: the check
    // comes before the list is made.
    EXPECT_EQ(handler.senders(), nullptr);
}

TEST(EventHandlerTest, PointerDownGoesToPointerDownFromWithItself) {
    class Pointer : public CEventHandler {
    public:
        int pointerDownFrom(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler* from) override {
            // Puts the three arguments into separate digits, so that a swap would show: 3, 4 and 1
            // give 341.
            seen = x * 100 + y * 10 + buttons;
            source = from;
            return 1;
        }
        int seen = 0;
        CEventHandler* source = nullptr;
    } pointer;
    // The base's pointerDown calls the override with the handler itself as the source and returns
    // its answer; without an override the base answers 0.
    EXPECT_EQ(pointer.pointerDown(3, 4, 1), 1);
    EXPECT_EQ(pointer.seen, 341);
    EXPECT_EQ(pointer.source, &pointer);

    CEventHandler base;
    EXPECT_EQ(base.pointerDown(1, 1, 1), 0);
    EXPECT_EQ(base.pointerOver(1, 1), 0);
    EXPECT_EQ(base.pointerUp(1, 1, 1), 0);
}

class Commanded : public CEventHandler {
public:
    int command(std::uint32_t flags) override {
        lastCommand = flags;
        return 9;
    }
    std::uint32_t lastCommand = 0xDEAD;
};

// The result shows what was passed: the user data plus the item's flags, or the user data alone
// when the item is null.
int callbackWithData(CEventHandler*, SCallbackItem* item, std::intptr_t userData) {
    return static_cast<int>(userData) + (item ? static_cast<int>(item->flags) : 0);
}

TEST(EventHandlerTest, RunCallbackPicksTheFunctionOrTheCommand) {
    Commanded target;
    SCallbackItem item{0x12345};
    SCallbackRecord withData{callbackWithData, 100, &item};
    EXPECT_EQ(target.runCallback(withData), 100 + 0x12345);
    // The record has an item, but without user data the function is called with null and 0, so the
    // sum is 0 and not 0x12345.
    SCallbackRecord functionOnly{callbackWithData, 0, &item};
    EXPECT_EQ(target.runCallback(functionOnly), 0);  // called with the handler alone
    SCallbackRecord commandOnly{nullptr, 0, &item};
    EXPECT_EQ(target.runCallback(commandOnly), 9);
    // The flags 0x12345 lose what lies above the low 16 bits on the way to the command.
    EXPECT_EQ(target.lastCommand, 0x2345u);
    SCallbackRecord noItem{};
    target.runCallback(noItem);
    EXPECT_EQ(target.lastCommand, 0u);
}

TEST(EventHandlerTest, ObjectHelpIsMadeOnceFromTheBaseNames) {
    CEventHandler handler;
    CObjectHelp* help = handler.getObjectHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(handler.getObjectHelp(), help);
    EXPECT_STREQ(help->getClassName().text(), "CEventHandler");
    EXPECT_STREQ(help->signature(), "0000");
    EXPECT_STREQ(help->author(), "ZYL!");
    ASSERT_NE(help->lineage(), nullptr);
    // The lineage has one entry, the empty line of the base, which is why nothing follows
    // "Lineage: " in the text below.
    ASSERT_EQ(help->lineage()->count(), 1u);
    EXPECT_STREQ(help->lineage()->at(1)->text(), "");
    EXPECT_STREQ(help->helpText().text(),
                 "Class: CEventHandler\nSignature: 0000\nAuthor: ZYL!\nLineage: \n\nNo Help file\n");
}

TEST(EventHandlerTest, ObjectHelpUsesTheClassOverrides) {
    class Gauge : public CEventHandler {
    public:
        void className(StringSB& out) const override { out.assignText("CTestGauge"); }
        void classSignature(char (&out)[5]) const override { tagToString(makeTag("tgag"), out); }
        // The names go in from the class itself up to its base, and the call to the base comes
        // last. Its empty line gives the lineage text its closing comma and space.
        void addHelpLines(StringList& lines) const override {
            lines.append(new StringSB("CTestGauge"));
            lines.append(new StringSB("CGauge"));
            CEventHandler::addHelpLines(lines);
        }
    } gauge;
    CObjectHelp* help = gauge.getObjectHelp();
    EXPECT_STREQ(help->signature(), "tgag");
    EXPECT_STREQ(help->lineageText().text(), "CTestGauge, CGauge, ");
}

TEST(EventHandlerTest, BaseNames) {
    CEventHandler handler;
    StringSB name;
    handler.className(name);
    EXPECT_STREQ(name.text(), "CEventHandler");
    // The same string is used again: the name replaces the earlier text and is not added to it.
    handler.parentName(name);
    EXPECT_STREQ(name.text(), "NoParent");
    EXPECT_EQ(handler.handlerFlag(), 1);
    handler.setHandlerFlag(0);
    EXPECT_EQ(handler.handlerFlag(), 0);
}

}  // namespace
