/*
 * Tests the look-up worker with a fake name look-up, so no real query is made. The flag
 * slowMayFinish can hold the worker inside a look-up, which lets a test queue, cancel or reuse
 * requests at a known moment. The fixture installs the fake and removes it once the worker has
 * ended. The copying of host entries is tested by itself, without a worker.
 */
#include "support/resolver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/netsocket.h"
#include "platform/system.h"
#include "platform/testing/wait_for.h"

namespace {

// A resolver of our own: names starting with "slow" wait for the test's go-ahead, "bad"
// names fail, others answer 10.0.0.n with n the name's length.
std::atomic<int> lookups{0};
std::atomic<bool> slowMayFinish{true};
std::mutex orderMutex;
// Names in the order they were looked up. The worker adds them under orderMutex; the tests read
// them after the last look-up has been answered.
std::vector<std::string> order;

bool fakeLookup(const char* name, platform::HostEntry& entry) {
    // Counted before the wait below, so lookups == 1 tells a test that the worker is inside its
    // first look-up.
    ++lookups;
    {
        std::lock_guard<std::mutex> lock(orderMutex);
        order.emplace_back(name);
    }
    if (std::strncmp(name, "slow", 4) == 0)
        while (!slowMayFinish) platform::sleepMilliseconds(1);
    if (std::strncmp(name, "bad", 3) == 0) return false;
    entry.name = std::string("official.") + name;
    entry.addressType = platform::kAddressTypeInet;
    entry.addressLength = 4;
    // For example "two" has three letters and answers 10.0.0.3.
    entry.addresses = {SIPAddress{10, 0, 0, static_cast<std::uint8_t>(std::strlen(name))}.raw()};
    return true;
}

class Resolver : public ::testing::Test {
protected:
    void SetUp() override {
        createDnsMutex();
        previous_ = setHostNameLookup(&fakeLookup);
        lookups = 0;
        slowMayFinish = true;
        order.clear();
    }
    void TearDown() override {
        // The flag must come first: dnsShutdown waits for the worker, which would stay in a held
        // "slow" look-up for good. The old look-up returns last, when no worker can still call the
        // fake.
        slowMayFinish = true;
        dnsShutdown();
        setHostNameLookup(previous_);
    }
    static int waitResult(SDnsRequest& r, SHostRecord& out) {
        // 1 is kPending.
        int state = 1;
        testwait::waitFor([&] { return (state = dnsResult(r, out)) != SDnsRequest::kPending; });
        return state;
    }
    HostNameLookup previous_ = nullptr;
};

TEST_F(Resolver, DottedNameNeedsNoQuery) {
    SDnsRequest r;
    initDnsRequest(r);
    dnsLookup(r, "10.1.2.3");
    SHostRecord out;
    ASSERT_EQ(waitResult(r, out), SDnsRequest::kDone);
    EXPECT_EQ(out.addressCount, 1);
    EXPECT_EQ(out.addresses[0], (SIPAddress{10, 1, 2, 3}));
    EXPECT_STREQ(out.name, "10.1.2.3");
    // The worker answered from the text alone, without calling the fake.
    EXPECT_EQ(lookups, 0);
}

TEST_F(Resolver, QueuedRequestsAreAnsweredInOrderByOneWorkerThatThenEnds) {
    slowMayFinish = false;
    SDnsRequest first, second, failing;
    dnsLookup(first, "slow.one");
    dnsLookup(second, "two");
    dnsLookup(failing, "bad.name");
    SHostRecord out;
    // The worker is held in the first look-up, so the second cannot have been answered yet.
    EXPECT_EQ(dnsResult(second, out), SDnsRequest::kPending);
    slowMayFinish = true;
    ASSERT_EQ(waitResult(first, out), SDnsRequest::kDone);
    EXPECT_STREQ(out.name, "official.slow.one");
    ASSERT_EQ(waitResult(second, out), SDnsRequest::kDone);
    EXPECT_EQ(out.addresses[0], (SIPAddress{10, 0, 0, 3}));
    // Junk in the record shows that a failed result clears it, not merely leaves it alone.
    std::memset(out.name, 0x55, sizeof out.name);
    out.addressCount = 0x5555;
    ASSERT_EQ(waitResult(failing, out), SDnsRequest::kFailed);
    EXPECT_EQ(out.addressCount, 0);
    EXPECT_EQ(out.name[0], 0);
    EXPECT_TRUE(testwait::waitFor([] { return dnsWorkerState() == 0; }));
    EXPECT_EQ(order, (std::vector<std::string>{"slow.one", "two", "bad.name"}));
}

TEST_F(Resolver, CancelledRequestDropsItsAnswerAndTheWorkerGoesOn) {
    slowMayFinish = false;
    SDnsRequest cancelled, next;
    dnsLookup(cancelled, "slow.cancelled");
    // Waiting for the look-up to begin makes the cancel hit the request being resolved, not one
    // that is only queued.
    ASSERT_TRUE(testwait::waitFor([] { return lookups == 1; }));
    dnsLookup(next, "next");
    dnsCancel(cancelled);
    slowMayFinish = true;
    SHostRecord out;
    ASSERT_EQ(waitResult(next, out), SDnsRequest::kDone);
    // The held look-up did finish, since "next" was answered after it, yet its answer was not
    // stored.
    EXPECT_EQ(dnsResult(cancelled, out), SDnsRequest::kIdle);
    EXPECT_EQ(out.addressCount, 0);
}

TEST_F(Resolver, LookupOfAPendingRequestRequeuesIt) {
    slowMayFinish = false;
    SDnsRequest busy, reused;
    dnsLookup(busy, "slow.busy");
    // With the worker busy here, both look-ups of the reused request happen while it is still
    // queued.
    ASSERT_TRUE(testwait::waitFor([] { return lookups == 1; }));
    dnsLookup(reused, "slow.first");
    dnsLookup(reused, "again");  // taken out of the queue and appended anew
    slowMayFinish = true;
    SHostRecord out;
    ASSERT_EQ(waitResult(reused, out), SDnsRequest::kDone);
    EXPECT_STREQ(out.name, "official.again");
    EXPECT_EQ(waitResult(busy, out), SDnsRequest::kDone);
    // "slow.first" is absent: its name was replaced before the worker came to it.
    EXPECT_EQ(order, (std::vector<std::string>{"slow.busy", "again"}));
}

TEST(HostRecord, CopiesWithoutRepeatsAndWithinItsBounds) {
    platform::HostEntry e;
    e.name = "host";
    // "host" repeats the official name and the second "a1" the first, so both are skipped. a1 to
    // a4 fill the four places and a5 is left out.
    e.aliases = {"host", "a1", "a1", "a2", "a3", "a4", "a5"};
    e.addressType = platform::kAddressTypeInet;
    e.addressLength = 4;
    for (int i = 1; i <= 14; ++i) e.addresses.push_back(SIPAddress{10, 0, 0, static_cast<std::uint8_t>(i)}.raw());
    e.addresses.insert(e.addresses.begin() + 1, e.addresses[0]);
    SHostRecord out;
    ASSERT_TRUE(copyHostEntry(&e, out));
    EXPECT_STREQ(out.name, "host");
    ASSERT_EQ(out.aliasCount, 4);
    EXPECT_STREQ(out.aliases[0], "a1");
    EXPECT_STREQ(out.aliases[3], "a4");
    ASSERT_EQ(out.addressCount, 12);
    EXPECT_EQ(out.addresses[1], (SIPAddress{10, 0, 0, 2}));
    EXPECT_EQ(out.addresses[11], (SIPAddress{10, 0, 0, 12}));

    e.name = std::string(200, 'n');
    e.addressType = 10;  // not IPv4
    EXPECT_FALSE(copyHostEntry(&e, out));
    // The name is copied, cut from 200 characters to 127, even though the call fails for want of
    // an IPv4 address.
    EXPECT_EQ(std::strlen(out.name), 127u);
    EXPECT_FALSE(copyHostEntry(nullptr, out));
}

}  // namespace
