#include "wincore/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/system.h"

namespace {

// A counter the test moves by hand, in nanoseconds.
std::uint64_t fakeNow = 0;
std::uint64_t fakeCounter() { return fakeNow; }

class InjectedClock : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setCounterAvailable(true);
        platform::setCounterSource(&fakeCounter);
        fakeNow = kOrigin;
        initTimer();
        start = readTicks();
    }
    void TearDown() override {
        platform::setCounterSource(nullptr);
        initTimer();
    }
    // The ticks a whole elapsed time is worth, rounded down.
    static std::uint32_t ticksFor(std::uint64_t nanoseconds) {
        return static_cast<std::uint32_t>(static_cast<unsigned __int128>(nanoseconds) * kTicksPerSecond / 1000000000u);
    }
    static constexpr std::uint64_t kOrigin = 987654321012345ull;
    std::uint32_t start = 0;
};

TEST_F(InjectedClock, TicksAddUpToTheElapsedTimeAtAnyReadingRate) {
    // Back to back (far under a tick apart), around the old rounding edge of half a tick
    // (0.42 and 0.56 us), about a tick, and coarse: the sum is the same as one long reading.
    const std::uint64_t spacings[] = {1, 37, 100, 423, 424, 560, 847, 848, 1000, 16667, 999983};
    for (const std::uint64_t spacing : spacings) {
        fakeNow = kOrigin;
        initTimer();
        start = readTicks();
        std::uint64_t elapsed = 0;
        const std::uint64_t span = spacing < 100 ? 2000000 : 200000000;  // 2 ms or 200 ms
        while (elapsed + spacing <= span) {
            elapsed += spacing;
            fakeNow = kOrigin + elapsed;
            const std::uint32_t ticks = readTicks() - start;
            if (ticks != ticksFor(elapsed)) {
                ADD_FAILURE() << spacing << " ns apart: " << ticks << " ticks after " << elapsed << " ns";
                break;
            }
        }
    }
    // 200 ms read about every 0.1 us counts its 235,929 ticks; 1/18 s read 0.56 us apart
    // counts 65,536 of them.
    EXPECT_EQ(ticksFor(200000000), 235929u);
    EXPECT_EQ(ticksFor(1000000000 / 18 + 1), 65536u);
}

TEST_F(InjectedClock, ACounterThatRunsBackwardsAddsNothingAndTakesNothingBack) {
    fakeNow = kOrigin + 1000000;
    const std::uint32_t atOneMs = readTicks() - start;
    EXPECT_EQ(atOneMs, ticksFor(1000000));
    fakeNow = kOrigin + 400000;  // backwards
    EXPECT_EQ(readTicks() - start, atOneMs);
    fakeNow = kOrigin + 1500000;  // forwards again: only the time beyond 1 ms counts
    EXPECT_EQ(readTicks() - start, ticksFor(1500000));
}

TEST_F(InjectedClock, TheTotalWrapsAt32Bits) {
    const std::uint64_t hour = 3600ull * 1000000000ull;  // 4,246,732,800 ticks: wraps once
    fakeNow = kOrigin + hour;
    EXPECT_EQ(readTicks() - start, static_cast<std::uint32_t>(4246732800ull));
    fakeNow = kOrigin + 2 * hour + 5;  // and again
    EXPECT_EQ(readTicks() - start, static_cast<std::uint32_t>(2 * 4246732800ull));
}

TEST_F(InjectedClock, StartingTheClockAgainContinuesTheTotal) {
    fakeNow = kOrigin + 7000000;
    const std::uint32_t before = readTicks();
    fakeNow += 123456789;  // a restart much later: the gap before it does not count
    initTimer();
    EXPECT_EQ(readTicks(), before);
    fakeNow += 1000000;
    EXPECT_EQ(readTicks() - before, ticksFor(1000000));
}

TEST(Clock, AReadingBeforeTheStartStartsTheClock) {
    // A fresh process, where nothing has started the clock yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::setCounterSource(&fakeCounter);
            fakeNow = 5000000000ull;
            const std::uint32_t first = readTicks();
            fakeNow += 1000000000ull;
            std::_Exit(readTicks() - first == kTicksPerSecond ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Clock, CounterTicksNeverGoBackAndRunAtTheNominalRate) {
    platform::setCounterAvailable(true);
    initTimer();
    const std::uint32_t start = readTicks();
    std::uint32_t last = start;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = readTicks();
        EXPECT_GE(static_cast<std::uint32_t>(now - start), static_cast<std::uint32_t>(last - start));
        last = now;
    }
    platform::sleepMilliseconds(50);
    const double seconds = static_cast<double>(readTicks() - start) / kTicksPerSecond;
    EXPECT_GE(seconds, 0.049);
    EXPECT_LT(seconds, 5.0);
}

TEST(Clock, WithoutACounterTheMillisecondTimerGives1180TicksEach) {
    platform::setCounterAvailable(false);
    initTimer();
    // Retry until no millisecond boundary falls between the readings.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint32_t before = platform::milliseconds();
        const std::uint32_t ticks = readTicks();
        if (platform::milliseconds() != before) continue;
        EXPECT_EQ(ticks, before * 1180u);  // 32-bit arithmetic, wrapping as the clock does
        break;
    }
    endTimerPeriod();
    platform::setCounterAvailable(true);
    initTimer();
}

}  // namespace
