/*
 * Drives hooks through pairing, capture, tow, break and release in a small situation built anew
 * for each fixture test. The fixture adds one carrier as the user's vehicle, and the tests add
 * loads at known distances from its hook. Most then call findPartner and the holder's update by
 * hand and read states, forces and positions from both sides of the pair. The last test needs no
 * situation and checks the fatal messages of bare hooks.
 */
#include "core/sim/hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sim/simobject.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// One hook under `hoks`; `extra` adds tags such as "<male>\n<find>\n".
std::string hookedObject(const char* type, const char* location, int tolerance, const char* extra) {
    // The extra tags land inside the hook's own block, before the first of the three closing endo
    // tags. Without a male tag the hook is female.
    return std::string("<bgno>\n<hoks>\n<bgno>\n<hook>\n<bgno>\n<type>\n") + type + "\n<mLoc>\n" + location +
           "\n<tolr>\n" + std::to_string(tolerance) + "\n" + extra + "<endo>\n<endo>\n<endo>\n";
}

const SPosition kField = makePosition(3600.0, 7200.0, 1000.0);

// A situation whose user vehicle carries a male `carg` hook 5 ft below its origin.
class HookWorld : public ::testing::Test {
protected:
    HookWorld() {
        carrier = add(hookedObject("carg", "0,-5,0", 10, "<male>\n<find>\n<brak>\n500\n"), kField);
        // Only hooks of the user's vehicle capture and tow in update, so the carrier has to be the
        // current object.
        gCurrentObject = carrier;
    }

    CSimulatedObject* add(const std::string& text, const SPosition& at, double pounds = 600.0) {
        auto* object = new CSimulatedObject;
        readFromText(*object, text);
        object->setPosition(at);
        object->setMass(pounds * CSimulatedObject::kSlugsPerPound);
        object->massPass();
        world.world().addObject(object);
        return object;
    }
    // A female load whose hook is `below` ft under the carrier's hook.
    CSimulatedObject* addLoad(double below, const char* type = "carg", double east = 0.0) {
        SPosition at = kField;
        // The 5 is the carrier's own hook offset: with below = 30 the load's origin, where its
        // hook lies, is 35 ft under the carrier's origin.
        at.altitude -= 5.0 + below;
        return add(hookedObject(type, "0,0,0", 0, ""), addVector(at, SVector(east, 0.0, 0.0)));
    }
    static CHook* hookOf(CSimulatedObject* object) { return object->hookHolder()->hookByIndex(1); }
    CHook* carrierHook() const { return hookOf(carrier); }

    ScopedAttentionObjects attention;
    ScopedSituation world;
    CSimulatedObject* carrier = nullptr;
};

TEST_F(HookWorld, TheNearestHookOfTheSameTypeAndTheOtherSexBecomesThePartner) {
    // The hooks that must be refused lie nearer than the expected 20 ft, so distance alone would
    // choose them: the mail hook is 2 ft below the carrier's hook and the male one 5 ft above it.
    addLoad(30.0);
    addLoad(2.0, "mail");                                   // other type
    add(hookedObject("carg", "0,0,0", 0, "<male>\n"), kField);  // same sex
    CSimulatedObject* near = addLoad(20.0);
    addLoad(20.0, "carg", 0.0);  // as near, found later: the first stays
    carrier->markState2();
    EXPECT_EQ(carrierHook()->partner(), hookOf(near));
    EXPECT_EQ(hookOf(near)->partner(), carrierHook());
    EXPECT_EQ(carrierHook()->state(), 1);
    EXPECT_EQ(hookOf(near)->state(), 1);
    EXPECT_NEAR(carrierHook()->offsetToPartner().radius, 20.0, 1e-6);
}

TEST_F(HookWorld, APairedCandidateIsTakenWhole) {
    // Another hook already holds the load: it is set free, not left pointing at it.
    CSimulatedObject* load = addLoad(3.0);
    CSimulatedObject* rival = add(hookedObject("carg", "0,0,0", 0, "<male>\n"), kField);
    hookOf(rival)->setPartner(hookOf(load));
    hookOf(rival)->setState(1);
    // The load has to point back at the rival, since setFree on the load reaches the rival through
    // this pointer.
    hookOf(load)->setPartner(hookOf(rival));
    carrierHook()->findPartner();
    EXPECT_EQ(hookOf(load)->partner(), carrierHook());
    EXPECT_EQ(hookOf(rival)->partner(), nullptr);
    EXPECT_EQ(hookOf(rival)->state(), 0);
}

TEST_F(HookWorld, CaptureNeedsTheLoadInsideTheTolerance) {
    // The carrier's tolerance is 10 and the comparison is strict, so 9.5 is caught while 10.0
    // stays paired at its distance.
    struct Case {
        double below;
        int state;
    } const cases[] = {{9.5, 2}, {10.0, 1}};
    for (const Case& c : cases) {
        CSimulatedObject* load = addLoad(c.below);
        carrierHook()->findPartner();
        ASSERT_EQ(carrierHook()->partner(), hookOf(load)) << c.below;
        carrier->hookHolder()->update(0.02);
        EXPECT_EQ(carrierHook()->state(), c.state) << c.below;
        EXPECT_EQ(hookOf(load)->state(), c.state) << c.below;
        const double gap = subtractPosition(hookOf(load)->worldPosition(), carrierHook()->worldPosition()).length();
        if (c.state == 2)
            EXPECT_LT(gap, 1e-6);  // pulled onto the carrier's hook
        else
            EXPECT_NEAR(gap, c.below, 1e-6);
        // The old load must go, or the next search could pair with it instead of the new one.
        carrierHook()->setFree();
        world.world().removeObject(load, true);
    }
}

TEST_F(HookWorld, ADisarmedHookDoesNotCatch) {
    addLoad(1.0);
    carrierHook()->findPartner();
    // The armed flag matters for capture, not for pairing, so the pair stays in state 1 although
    // the load is only 1 ft away.
    carrierHook()->setArmed(false);
    carrier->hookHolder()->update(0.02);
    EXPECT_EQ(carrierHook()->state(), 1);
}

TEST_F(HookWorld, TheTowLoadsTheCarrierWithWeightAndInertia) {
    CSimulatedObject* load = addLoad(1.0);
    load->setVelocityWorld(SVector(0.0, 0.0, 1.0));
    // The tow adds force only when the load's airspeed reaches 0.01, so the load needs some air
    // velocity.
    load->setAirVelocityWorld(SVector(0.0, 0.0, 1.0));
    carrier->setOrientation(SVector(0.0, 3.14159265358979 / 2, 0.0));  // facing east
    carrier->setAcceleration(SVector(2.0, 0.0, 0.0));
    carrierHook()->setBreakLimit(0.0f);
    carrierHook()->findPartner();
    carrier->hookHolder()->update(0.02);
    ASSERT_EQ(carrierHook()->state(), 2);
    // World force on the carrier: 600 lb down and the load's inertia against the
    // acceleration; the carrier faces east, so west is its body -z.
    const double mass = 600.0 * CSimulatedObject::kSlugsPerPound;
    const SVector& f = carrierHook()->force();
    EXPECT_NEAR(f.x, 0.0, 1e-9);
    EXPECT_NEAR(f.y, -600.0, 1e-9);
    EXPECT_NEAR(f.z, -2.0 * mass, 1e-9);
    // The load is not turned, so its body axes match the world's and the reaction shows as 600 up
    // and 2 * mass to the east.
    EXPECT_NEAR(hookOf(load)->force().y, 600.0, 1e-9);
    EXPECT_NEAR(hookOf(load)->force().x, 2.0 * mass, 1e-9);
    EXPECT_EQ(carrier->hookHolder()->totalForce().y, f.y);

    // The load's own step takes over the carrier's motion.
    carrier->setVelocityWorld(SVector(4.0, 1.0, 0.0));
    // The load is not the user's vehicle, so its holder takes the other branch and copies velocity
    // and acceleration from the carrier.
    load->hookHolder()->update(0.02);
    EXPECT_EQ(load->velocityWorld().x, 4.0);
    EXPECT_EQ(load->accelerationWorld().x, 2.0);

    // The sub-step adds the hook force to the carrier's sums.
    carrier->applyHookForces();
    EXPECT_NEAR(carrier->forceTotal().y, -600.0, 1e-9);
}

TEST_F(HookWorld, TheBreakTestUsesThePreviousStepsForce) {
    // The force is 600 after the first step: a limit of 500 drops the load on the second, 0 never
    // breaks and 700 holds.
    struct Case {
        float limit;
        int stateAfterSecondStep;
    } const cases[] = {{500.0f, 1}, {0.0f, 2}, {700.0f, 2}};
    for (const Case& c : cases) {
        CSimulatedObject* load = addLoad(1.0);
        load->setAirVelocityWorld(SVector(0.0, 0.0, 1.0));
        carrierHook()->setBreakLimit(c.limit);
        carrierHook()->findPartner();
        carrier->hookHolder()->update(0.02);  // catches and tows: 600 lb
        ASSERT_EQ(carrierHook()->state(), 2) << c.limit;
        EXPECT_NEAR(carrierHook()->force().length(), 600.0, 1e-9);
        // Capture is tested before the break, so a load dropped in this step stays in state 1
        // until another update.
        carrier->hookHolder()->update(0.02);
        EXPECT_EQ(carrierHook()->state(), c.stateAfterSecondStep) << c.limit;
        EXPECT_EQ(hookOf(load)->state(), c.stateAfterSecondStep) << c.limit;
        if (c.stateAfterSecondStep == 1) {
            // Dropped: still paired, and the carrier no longer feels the load.
            EXPECT_EQ(carrierHook()->partner(), hookOf(load));
            EXPECT_EQ(carrier->hookHolder()->totalForce().length(), 0.0);
            EXPECT_EQ(hookOf(load)->force().length(), 0.0);
        }
        carrierHook()->setFree();
        world.world().removeObject(load, true);
    }
}

TEST_F(HookWorld, ALoadAtRestIsHeldWithoutForce) {
    CSimulatedObject* load = addLoad(1.0);
    carrierHook()->findPartner();
    carrier->hookHolder()->update(0.02);
    ASSERT_EQ(carrierHook()->state(), 2);
    // The 30 ft move exceeds the tolerance of 10, but an attached hook does not test it again and
    // pulls the load along.
    carrier->setPosition(addVector(kField, SVector(0.0, 30.0, 0.0)));
    carrier->hookHolder()->update(0.02);
    EXPECT_LT(subtractPosition(hookOf(load)->worldPosition(), carrierHook()->worldPosition()).length(), 1e-6);
    EXPECT_EQ(carrierHook()->force().length(), 0.0);
    EXPECT_EQ(hookOf(load)->force().length(), 0.0);
}

TEST_F(HookWorld, LettingGoDisarmingAndReleasing) {
    CSimulatedObject* load = addLoad(1.0);
    load->setAirVelocityWorld(SVector(0.0, 0.0, 1.0));
    carrierHook()->findPartner();
    carrier->hookHolder()->update(0.02);
    ASSERT_EQ(carrierHook()->state(), 2);

    carrierHook()->letGo();
    EXPECT_EQ(carrierHook()->state(), 1);
    EXPECT_EQ(hookOf(load)->state(), 1);
    carrier->hookHolder()->update(0.02);  // still armed and in reach: caught again
    EXPECT_EQ(carrierHook()->state(), 2);

    carrierHook()->disarm();
    EXPECT_FALSE(carrierHook()->isArmed());
    EXPECT_EQ(carrierHook()->state(), 1);
    EXPECT_EQ(carrierHook()->force().length(), 0.0);
    EXPECT_EQ(hookOf(load)->force().length(), 0.0);
    carrier->hookHolder()->update(0.02);
    EXPECT_EQ(carrierHook()->state(), 1);

    // Unlike letGo, this ends the pairing itself: both partner pointers become null and the states
    // return to 0.
    carrier->hookHolder()->releaseAll();
    EXPECT_EQ(carrierHook()->partner(), nullptr);
    EXPECT_EQ(hookOf(load)->partner(), nullptr);
    EXPECT_EQ(hookOf(load)->state(), 0);
}

TEST_F(HookWorld, ADestroyedLoadLeavesTheCarrierFree) {
    CSimulatedObject* load = addLoad(1.0);
    carrierHook()->findPartner();
    carrier->hookHolder()->update(0.02);
    ASSERT_EQ(carrierHook()->state(), 2);
    // With false the test deletes the object itself; the load's hook then clears the carrier's
    // pointer and state through setFree as it is destroyed.
    world.world().removeObject(load, false);
    delete load;
    EXPECT_EQ(carrierHook()->partner(), nullptr);
    EXPECT_EQ(carrierHook()->state(), 0);
    carrier->hookHolder()->update(0.02);  // nothing left to reach
    EXPECT_FALSE(carrier->hookHolder()->isAnyHookAttached());
}

TEST_F(HookWorld, PartnerPositionAndTypeLookupAnswerWithoutEndingTheProgram) {
    // The output starts with a known value so that a changed altitude on the failing path would
    // show.
    SPosition out = kField;
    EXPECT_FALSE(carrierHook()->partnerWorldPosition(out));
    EXPECT_EQ(out.altitude, kField.altitude);
    EXPECT_EQ(carrier->hookHolder()->hookOfType(makeTag("mail")), nullptr);
    EXPECT_EQ(carrier->hookHolder()->hookOfType(makeTag("carg")), carrierHook());
    CSimulatedObject* load = addLoad(4.0);
    carrierHook()->findPartner();
    ASSERT_TRUE(carrierHook()->partnerWorldPosition(out));
    EXPECT_LT(subtractPosition(out, hookOf(load)->worldPosition()).length(), 1e-9);
}

TEST(Hooks, StepsThatNeedAPartnerOrOwnerEndTheProgram) {
    CHook hook;
    EXPECT_FATAL(hook.offsetToPartner(), "CHook: No hook selected");
    EXPECT_FATAL(hook.applyTow(), "Hook: No Hook selected");
    CHook partner;
    // applyTow checks for a partner before an owner, so the owner message can appear only once a
    // partner is set.
    hook.setPartner(&partner);
    EXPECT_FATAL(hook.applyTow(), "CHook: No Owner");
    // The local partner is destroyed before hook and does not point back, so it would not clear
    // this pointer, and hook's own setFree would then write to a dead object.
    hook.setPartner(nullptr);
}

}  // namespace
