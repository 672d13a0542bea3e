#include "core/terrain/networkclock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/system.h"
#include "wincore/clock.h"

namespace {

// Drives the running clock from a counter of the test's own and starts the network clock
// afresh; both are put back afterwards.
class NetworkClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = networkClockState();
        networkClockState() = SNetworkClock{};
        platform::setCounterAvailable(true);
        nanoseconds() = 5000000000000ull;
        platform::setCounterSource(&counter);
        initTimer();
        advanceSeconds(0.001);  // a running clock of 0 reads as never read
    }
    void TearDown() override {
        platform::setCounterSource(nullptr);
        initTimer();
        networkClockState() = saved_;
    }
    // Whole ticks of the running clock (1,179,648 a second).
    static void advanceTicks(std::uint64_t ticks) { nanoseconds() += ticks * 1000000000ull / kTicksPerSecond + 1; }
    static void advanceSeconds(double seconds) { nanoseconds() += static_cast<std::uint64_t>(seconds * 1e9); }

private:
    static std::uint64_t& nanoseconds() {
        static std::uint64_t value = 0;
        return value;
    }
    static std::uint64_t counter() { return nanoseconds(); }
    SNetworkClock saved_;
};

TEST_F(NetworkClockTest, TheFirstCallOnlyStartsTheClockAndASecondAdds4096) {
    NetworkStamp stamp = -1;
    EXPECT_EQ(networkTime(stamp), 0);
    EXPECT_EQ(stamp, 0);
    advanceSeconds(1.0);
    EXPECT_EQ(networkTime(stamp), 4096);
    advanceSeconds(2.0);
    EXPECT_FLOAT_EQ(secondsSinceNetworkTime(stamp), 2.0f);
}

TEST_F(NetworkClockTest, ManyCallsAFewTicksApartLoseNothing) {
    NetworkStamp stamp = 0;
    networkTime(stamp);
    // 288 ticks make one unit; steps of 7 ticks each add a fortieth of one.
    for (int i = 0; i < 288 * 40; ++i) {
        advanceTicks(7);
        networkTime(stamp);
    }
    EXPECT_EQ(stamp, 7 * 40);
}

TEST_F(NetworkClockTest, AClockGoingBackwardsLeavesTheCountAlone) {
    NetworkStamp stamp = 0;
    networkTime(stamp);
    advanceSeconds(1.0);
    networkTime(stamp);
    networkClockState().lastTicks += kTicksPerSecond;  // the last reading lies a second ahead
    advanceSeconds(0.5);
    EXPECT_EQ(networkTime(stamp), 4096);
    advanceSeconds(1.0);  // and from the new reading on, time counts again
    EXPECT_EQ(networkTime(stamp), 2 * 4096);
}

TEST_F(NetworkClockTest, AgesOfStampsInTheFutureAndInThePast) {
    NetworkStamp now = 0;
    networkTime(now);
    advanceSeconds(10.0);
    networkTime(now);
    EXPECT_EQ(secondsSinceNetworkTime(now + 100), 0.0f);
    EXPECT_FLOAT_EQ(secondsSinceNetworkTime(now - 8192), 2.0f);
    // Across the wrap of the 32-bit count.
    networkClockState().count = INT32_MAX - 4095;
    networkTime(now);
    advanceSeconds(3.0);
    EXPECT_FLOAT_EQ(secondsSinceNetworkTime(now), 3.0f);
    EXPECT_LT(networkClockState().count, 0);
}

TEST(NetworkClock, SubtractingSecondsTruncatesTowardZero) {
    const struct {
        NetworkStamp stamp;
        float seconds;
        NetworkStamp expected;
    } cases[] = {
        {0, 1.5f, -6144},
        {10000, 1.0f, 5904},
        {100, 0.0003f, 99},    // 1.2288 units: one
        {100, -0.0003f, 101},  // toward zero the other way too
        {INT32_MIN, 1.0f, INT32_MAX - 4095},
    };
    for (const auto& c : cases) {
        NetworkStamp out = 0;
        networkTimeMinusSeconds(c.stamp, c.seconds, out);
        EXPECT_EQ(out, c.expected) << c.stamp << " - " << c.seconds;
    }
}

}  // namespace
