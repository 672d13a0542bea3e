/*
 * Checks frameRest, the pure arithmetic behind the frame pace, without sleeping or reading a
 * clock. A table fixes the split between sleep and wait for single frames, and a sweep over many
 * costs then checks the lower bounds on a frame's length that should hold for each.
 */
#include "wincore/framepace.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kMs = 1000000;
// Divided as integers, 16666666 ns, just as frameRest does it, so the table can compare exact
// values.
constexpr std::int64_t kPeriod60 = 1000000000 / 60;  // 16.67 ms

TEST(FramePace, TheRestOfAFrameFollowsItsCostTheDisplayAndWhetherTheProgramRests) {
    struct Case {
        const char* what;
        SFrameSpan frame;
        int refreshRate;
        bool resting;
        SFrameRest rest;
    };
    // Resting rows can be traced by hand. After 40 ms with 5 ms of processor time the share is 100
    // ms, no more than the tick, so 60 ms are left to wait. A cost of 20 ms asks for 400 ms, less
    // the 30 elapsed: 370. A cost of 1000 ms asks for 20 s, is held at 15 s, and less 300 ms
    // leaves 14700.
    const Case cases[] = {
        {"a fast frame sleeps the rest of the period", {4 * kMs, 4 * kMs}, 60, false, {kPeriod60 - 4 * kMs, 0}},
        {"a display that reports no rate is taken at 60 Hz", {4 * kMs, 4 * kMs}, 0, false, {kPeriod60 - 4 * kMs, 0}},
        {"a faster display, a shorter period", {2 * kMs, 2 * kMs}, 144, false, {1000000000 / 144 - 2 * kMs, 0}},
        {"a frame of exactly the period sleeps nothing", {kPeriod60, kPeriod60}, 60, false, {0, 0}},
        {"a slow frame sleeps nothing", {40 * kMs, 40 * kMs}, 60, false, {0, 0}},
        {"a clock that went back counts as no time", {-5 * kMs, 0}, 60, false, {kPeriod60, 0}},
        {"resting, the period is slept and events waited for up to the slow tick",
         {4 * kMs, 4 * kMs},
         60,
         true,
         {kPeriod60 - 4 * kMs, 100 * kMs - kPeriod60}},
        {"resting after a slow frame, only the wait", {40 * kMs, 5 * kMs}, 60, true, {0, 60 * kMs}},
        {"resting, a costly frame waits twenty times its processor time", {30 * kMs, 20 * kMs}, 60, true,
         {0, 370 * kMs}},
        {"resting waits fifteen seconds at most", {300 * kMs, 1000 * kMs}, 60, true, {0, 14700 * kMs}},
        {"resting after a frame longer than the tick and cheap, nothing", {150 * kMs, 5 * kMs}, 60, true, {0, 0}},
    };
    for (const Case& c : cases) {
        const SFrameRest rest = frameRest(c.frame, c.refreshRate, c.resting);
        EXPECT_EQ(rest.sleep, c.rest.sleep) << c.what;
        EXPECT_EQ(rest.wait, c.rest.wait) << c.what;
    }
}

// Over frames of any cost up to the longest rest, a resting frame lasts at least twenty times
// its processor time and the slow tick, and a flying one no less than the period.
TEST(FramePace, RestingFramesStayWithinATenthOfACoreAndFlyingOnesWithinTheCap) {
    // Twenty times 750 ms is the 15 s limit; from there on the limit would win and the first check
    // below would no longer hold.
    for (std::int64_t cost = 0; cost < 750 * kMs; cost += 7 * kMs) {
        const SFrameSpan frame{cost, cost};
        const SFrameRest resting = frameRest(frame, 60, true);
        const std::int64_t restingLength = cost + resting.sleep + resting.wait;
        EXPECT_GE(restingLength, 20 * cost) << cost;
        EXPECT_GE(restingLength, 100 * kMs) << cost;
        const SFrameRest flying = frameRest(frame, 60, false);
        EXPECT_EQ(flying.wait, 0) << cost;
        // A 14 ms frame is filled up to the period, while one of 21 ms is already longer and keeps
        // its own length.
        EXPECT_EQ(cost + flying.sleep, cost > kPeriod60 ? cost : kPeriod60) << cost;
    }
}

}  // namespace
