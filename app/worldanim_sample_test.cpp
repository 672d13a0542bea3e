// The default situation's moving objects on the program's own data: the truck looping the
// apron and the sling load by the field.
#include <gtest/gtest.h>

#include <cmath>

#include "app/registrations.h"
#include "app/testing/program_data_testing.h"
#include "core/sim/animobject.h"
#include "core/sim/brick.h"
#include "core/sim/hooks.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/terrain/globe.h"

namespace {

class DefaultWorldObjects : public ProgramDataFlight {
protected:
    DefaultWorldObjects() : ProgramDataFlight({"world", "models", "art"}) {}
};

TEST_F(DefaultWorldObjects, TheTruckLoopsTheApron) {
    flyDefaultSituation();
    auto* truck = findWorldObject<CAnimatedObject>();
    ASSERT_NE(truck, nullptr);
    EXPECT_NE(truck->dayModelManager(), nullptr);
    EXPECT_EQ(truck->action(), CAnimatedObject::kLoop);
    EXPECT_EQ(truck->lastSegment()->next(), truck->firstSegment());
    int segments = 1;
    for (CAnimationSegment* s = truck->firstSegment()->next(); s != truck->firstSegment(); s = s->next()) ++segments;
    EXPECT_EQ(segments, 4);
    truck->firstSegment()->begin();
    const SPosition start = truck->position();
    for (int i = 0; i < 96 * 4; ++i) truck->simulateFor(0.25);  // once round: 96 s
    EXPECT_STREQ(truck->currentSegment()->id(), "leg1");
    EXPECT_LT(subtractPosition(truck->position(), start).length(), 20.0);
}

TEST_F(DefaultWorldObjects, TheSlingLoadRestsOnTheGroundWithItsChain) {
    flyDefaultSituation();
    auto* load = findWorldObject<CBrick>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->deleteMark(), 0);
    ASSERT_NE(load->hookHolder(), nullptr);
    ASSERT_NE(load->hookHolder()->hookByIndex(1), nullptr);
    EXPECT_EQ(load->hookHolder()->hookByIndex(1)->type(), makeTag("carg"));
    EXPECT_EQ(load->chain()->linkCount(), 20);  // a 10-ft sling
    EXPECT_TRUE(load->isPhysicsMode());
    // On the ground whether or not the test has the sample terrain.
    SPosition at = load->position();
    at.altitude = load->groundElevation();
    load->setPosition(at);
    const float frame = situation->frameSeconds;
    situation->frameSeconds = 1.0f / 30.0f;  // the chain steps with the situation's frame
    for (int i = 0; i < 60; ++i) load->simulateFrameFor(1.0 / 30.0);
    situation->frameSeconds = frame;
    EXPECT_NEAR(load->position().altitude, load->groundElevation(), 0.05);
    EXPECT_LT(load->velocityWorld().length(), 0.5);
    // The chain hangs from the load's sling ring and lies on the ground beside it.
    EXPECT_LT(subtractPosition(load->chain()->position(), load->attachPosition()).length(), 0.01);
    const double floor = -(load->chain()->altitudeAboveGround() - CChain::kGroundClearance);
    double lowest = 0.0;
    for (int n = 0; n <= load->chain()->linkCount(); ++n) {
        const SVector& p = load->chain()->nodes()[n].position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << n;
        EXPECT_GE(p.y, floor - 1e-6) << n;
        EXPECT_LT(p.length(), 10.5) << n;
        lowest = std::fmin(lowest, p.y);
    }
    EXPECT_LT(lowest, -3.0);
}

}  // namespace
