// The sling load of the default situation on a cargo hook: found, caught and lifted.
#include <gtest/gtest.h>

#include "app/testing/program_data_testing.h"
#include "core/sim/brick.h"
#include "core/sim/hooks.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"

namespace {

class DefaultCargo : public ProgramDataFlight {
protected:
    DefaultCargo() : ProgramDataFlight({"world", "models", "art"}) {}
};

TEST_F(DefaultCargo, AHookOverTheSlingLoadCatchesAndLiftsIt) {
    flyDefaultSituation();
    CBrick* load = nullptr;
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (!load) load = dynamic_cast<CBrick*>(object);
    ASSERT_NE(load, nullptr);
    CHook* sling = load->hookHolder()->hookByIndex(1);

    // A carrier whose hook hangs 8 ft over the sling's free end, flown as the user's vehicle.
    auto* carrier = new CSimulatedObject;
    readFromText(*carrier,
                 "<bgno>\n<emas>\n80\n<hoks>\n<bgno>\n<hook>\n<bgno>\n<name>\ncargo\n<type>\ncarg\n<mLoc>\n0,-5,0\n"
                 "<tolr>\n10\n<male>\n<find>\n<endo>\n<endo>\n<endo>\n");
    carrier->setPosition(addVector(sling->worldPosition(), SVector(0.0, 13.0, 0.0)));
    situation->addObject(carrier);
    ScopedAttentionObjects attention;
    gCurrentObject = carrier;
    carrier->markState2();
    CHook* hook = carrier->hookHolder()->hookByIndex(1);
    ASSERT_EQ(hook->partner(), sling);

    const double ground = load->position().altitude;
    carrier->applyHookForces();  // within reach: caught and pulled up to the hook
    ASSERT_TRUE(load->hookHolder()->isAnyHookAttached());
    EXPECT_NEAR(load->position().altitude - ground, 8.0, 1e-6);
    for (int step = 1; step <= 100; ++step) {
        carrier->setPosition(addVector(carrier->position(), SVector(0.0, 5.0, 0.0)));
        carrier->applyHookForces();
    }
    EXPECT_TRUE(load->hookHolder()->isAnyHookAttached());
    EXPECT_LT(subtractPosition(sling->worldPosition(), hook->worldPosition()).length(), 1e-6);
    EXPECT_NEAR(load->position().altitude - ground, 508.0, 1e-6);
    load->applyHookForces();  // the chain now runs up to the carrier
    EXPECT_TRUE(load->chain()->isEndAttached(1));
}

}  // namespace
