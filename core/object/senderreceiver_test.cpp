/*
 * Exercises the links between senders and receivers through a recording listener: delivery order,
 * the enabled flags, destruction from either side, and changes made while a broadcast is running.
 * Both the events received and the lengths of the two lists are checked, since a subscription must
 * vanish from both sides at once.
 */
#include "core/object/senderreceiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records what it is told, then runs onNotify, which lets a test change subscriptions from inside
// a broadcast.
class Listener : public CReceiver {
public:
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override {
        events.push_back(event);
        lastSubject = subject;
        lastDatum = datum;
        if (onNotify) onNotify();
    }
    std::vector<std::uint32_t> events;
    std::uint32_t lastSubject = 0;
    void* lastDatum = nullptr;
    std::function<void()> onNotify;
};

// Counts a null list as 0, because a side without links holds no list at all.
std::uint32_t count(const DSList* list) { return list ? list->count() : 0; }

TEST(SenderReceiverTest, BroadcastReachesEnabledReceiversInOrder) {
    CSender plan;
    Listener a, b, c;
    std::vector<Listener*> order;
    a.onNotify = [&] { order.push_back(&a); };
    c.onNotify = [&] { order.push_back(&c); };
    plan.subscribe(&a);
    plan.subscribe(&b);
    plan.subscribe(&c);
    // Disabling keeps the subscription, so after reset b receives event 3 without subscribing
    // again.
    b.disable();
    int datum = 0;
    plan.broadcast(1, 2, &datum);
    EXPECT_EQ(order, (std::vector<Listener*>{&a, &c}));
    EXPECT_TRUE(b.events.empty());
    EXPECT_EQ(a.lastSubject, 2u);
    EXPECT_EQ(a.lastDatum, &datum);
    b.reset();
    plan.broadcast(3, 0, nullptr);
    EXPECT_EQ(b.events, (std::vector<std::uint32_t>{3}));
}

TEST(SenderReceiverTest, DisabledSenderBroadcastsNothing) {
    CSender plan;
    Listener a;
    plan.subscribe(&a);
    plan.disable();
    plan.broadcast(1, 2, nullptr);
    EXPECT_TRUE(a.events.empty());
    plan.reset();
    plan.broadcast(1, 2, nullptr);
    EXPECT_EQ(a.events.size(), 1u);
    plan.disable();
    plan.notifyReceiver(&a, 4, 0, nullptr);  // direct notices ignore the sender's state
    plan.notifyReceiver(nullptr, 4, 0, nullptr);
    EXPECT_EQ(a.events.back(), 4u);
}

TEST(SenderReceiverTest, SenderWithoutSubscribersDoesNothing) {
    CSender plan;
    plan.broadcast(1, 2, nullptr);
    plan.unsubscribe(nullptr);
    plan.subscribe(nullptr);
    EXPECT_EQ(plan.receivers(), nullptr);
}

// The inner scope destroys the receiver while its three senders live on. Two of them lose their
// only receiver and drop their lists; the third keeps `other`.
TEST(SenderReceiverTest, DeletedReceiverLeavesEverySender) {
    CSender one, two, three;
    Listener other;
    three.subscribe(&other);
    {
        Listener gone;
        one.subscribe(&gone);
        two.subscribe(&gone);
        three.subscribe(&gone);
        EXPECT_EQ(count(gone.senders()), 3u);
    }
    EXPECT_EQ(one.receivers(), nullptr);
    EXPECT_EQ(two.receivers(), nullptr);
    EXPECT_EQ(count(three.receivers()), 1u);
}

// The reverse order: the sender dies first. Receiver a keeps its link to `stays`, while b had no
// other sender and its list goes back to null.
TEST(SenderReceiverTest, DeletedSenderLeavesEachReceiverWithOneSenderFewer) {
    Listener a, b;
    CSender stays;
    stays.subscribe(&a);
    {
        CSender gone;
        gone.subscribe(&a);
        gone.subscribe(&b);
    }
    EXPECT_EQ(count(a.senders()), 1u);
    EXPECT_EQ(b.senders(), nullptr);
}

TEST(SenderReceiverTest, UnsubscribeUnlinksBothSides) {
    CSender plan;
    Listener a;
    plan.subscribe(&a);
    plan.unsubscribe(&a);
    EXPECT_EQ(plan.receivers(), nullptr);
    EXPECT_EQ(a.senders(), nullptr);
}

TEST(SenderReceiverTest, ReceiverMayUnsubscribeDuringBroadcast) {
    CSender plan;
    Listener a, b, c;
    a.onNotify = [&] { plan.unsubscribe(&a); };
    // b removes c, which stands later in the list, so the running iterator must not deliver to it;
    // of the three, only b is still subscribed at the end.
    b.onNotify = [&] { plan.unsubscribe(&c); };
    plan.subscribe(&a);
    plan.subscribe(&b);
    plan.subscribe(&c);
    plan.broadcast(1, 0, nullptr);
    EXPECT_EQ(a.events.size(), 1u);
    EXPECT_EQ(b.events.size(), 1u);  // not skipped by a's removal
    EXPECT_TRUE(c.events.empty());   // removed before its turn
    EXPECT_EQ(count(plan.receivers()), 1u);
}

TEST(SenderReceiverTest, ReceiverDeletedDuringBroadcastIsSafe) {
    class SelfDeleting : public CReceiver {
    public:
        void notify(std::uint32_t, std::uint32_t, void*) override { delete this; }
    };
    CSender plan;
    Listener last;
    // Created with new because notify deletes the object; its destructor unlinks it while the
    // iterator is still walking the list.
    plan.subscribe(new SelfDeleting);
    plan.subscribe(&last);
    plan.broadcast(1, 0, nullptr);
    EXPECT_EQ(last.events.size(), 1u);
    EXPECT_EQ(count(plan.receivers()), 1u);
}

}  // namespace
