#include "core/sim/flightevents.h"

#include <gtest/gtest.h>

#include "support/tag.h"

namespace {

TEST(FlightEvents, APendingCodeIsNotPostedAgain) {
    CEventManager events;
    EXPECT_TRUE(events.postEvent("Prop RPM is NaN", 0x20002, nullptr, makeTag("_nan"), 5));
    EXPECT_FALSE(events.postEvent("Prop TAS is NaN", 0x20002, nullptr, makeTag("_nan"), 5));
    EXPECT_TRUE(events.postEvent("Random Ignition Failure", 2, nullptr, 0, 5));
    EXPECT_TRUE(events.postEvent("Random Ignition Failure", 2, nullptr, 0, 5));  // no code: always
    EXPECT_EQ(events.pending().size(), 3u);
    events.clearEvent(makeTag("_nan"));
    EXPECT_TRUE(events.postEvent("Prop TAS is NaN", 0x20002, nullptr, makeTag("_nan"), 5));
}

TEST(FlightEvents, PostsGoNowhereWithoutTheProgramsManager) {
    CEventManager* previous = eventManager;
    eventManager = nullptr;
    postFlightEvent("lost", 2, nullptr, 0, 5);
    CEventManager events;
    eventManager = &events;
    postFlightEvent("kept", 2, nullptr, 0, 5);
    eventManager = previous;
    ASSERT_EQ(events.pending().size(), 1u);
    EXPECT_EQ(events.pending()[0].text, "kept");
}

}  // namespace
