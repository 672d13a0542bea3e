/*
 * Tests the hanging chain, the brick that owns such a chain, and the hooks that join a load to a
 * carrier. The chain tests fix one or both ends, call Prepare, step the simulation and then read
 * node positions, which are relative to the chain's own position. The brick tests read an object
 * from tagged text, place it, call Prepare and then run single parts of a frame by hand. The last
 * test joins everything in one world: a carrier hook catches a resting load and must carry its
 * weight from the first step.
 */
#include "core/sim/brick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/object/alerthook.h"
#include "core/sim/hooks.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "support/testing/fatal_testing.h"
#include "core/object/testing/object_world.h"

namespace {

// Latitude and longitude are in arc-seconds, hence the factor 3600: 47 and 8 degrees, at 100 ft.
SPosition chainOrigin() { return makePosition(47.0 * 3600, 8.0 * 3600, 100.0); }

// A chain of the given length with end 0 at the origin and end 1 `apart` feet east of it.
void hangChain(CChain& chain, double length, double apart, double altitude = 100.0) {
    chain.setLength(length, 0.5);
    SPosition a = chainOrigin();
    a.altitude = altitude;
    chain.attachEnd(0, a, SVector());
    chain.attachEnd(1, addVector(a, SVector(apart, 0.0, 0.0)), SVector());
    // Prepare comes after both ends are attached, so it works from the final span between them.
    chain.Prepare();
}

TEST(Chain, LengthMakesWholeLinks) {
    struct Case {
        double length, spacing;
        int links;
        double linkLength;
    };
    // The link count rounds up and the links shrink to fit the length: 2.2 / 0.5 is 4.4, so 5
    // links of 0.44 ft. A length below the spacing still gives one link, 0.1 ft long.
    const Case cases[] = {{2.2, 0.5, 5, 0.44}, {1.0, 0.5, 2, 0.5}, {0.1, 0.5, 1, 0.1}, {10.0, 0.5, 20, 0.5}};
    for (const Case& c : cases) {
        CChain chain;
        chain.setLength(c.length, c.spacing);
        EXPECT_EQ(chain.linkCount(), c.links) << c.length;
        EXPECT_NEAR(chain.linkLength(), c.linkLength, 1e-6) << c.length;
        EXPECT_NEAR(chain.getTotalLength(), c.length, 1e-5) << c.length;
        ASSERT_NE(chain.nodes(), nullptr);
    }
}

TEST(Chain, ALongFrameIsHalvedUntilEachStepIsShort) {
    struct Case {
        double frame;
        int steps;
        double step;
    };
    // Halving doubles the step count until the step is short enough: 0.3 becomes 0.15, then 0.075,
    // which makes 4 steps. A frame of 0.1 passes whole while 0.15 is halved, so the limit lies
    // between them. Zero and negative frames take no step.
    const Case cases[] = {{0.3, 4, 0.075}, {0.1, 1, 0.1}, {0.15, 2, 0.075}, {0.0, 0, 0.0}, {-1.0, 0, 0.0}};
    for (const Case& c : cases) {
        CChain chain;
        hangChain(chain, 10.0, 5.0);
        // Cleared here so that the count covers only the frame simulated next.
        chain.resetLinkSteps();
        chain.simulateLinks(c.frame);
        EXPECT_EQ(chain.linkSteps(), c.steps) << c.frame;
        // Without a step there is no step length to compare.
        if (c.steps) {
            EXPECT_DOUBLE_EQ(chain.lastStepSeconds(), c.step) << c.frame;
        }
    }
}

TEST(Chain, ATautChainIsLaidStraightASlackOneSags) {
    CChain taut;
    // The ends are as far apart as the chain is long, which already counts as taut.
    hangChain(taut, 10.0, 10.0);
    ASSERT_TRUE(taut.isTaut());
    taut.simulateFor(0.05);
    // A chain has one node more than it has links, so the index runs up to and including
    // linkCount().
    for (int i = 0; i <= taut.linkCount(); ++i) {
        EXPECT_NEAR(taut.nodes()[i].position.y, 0.0, 1e-6) << i;
        // Nodes are evenly spread along the line: with 20 links, node 5 belongs at x = 2.5 ft.
        EXPECT_NEAR(taut.nodes()[i].position.x, 10.0 * i / taut.linkCount(), 1e-3) << i;
    }

    CChain slack;
    // Only 0.02 ft of slack is enough to leave the taut case and let the links be simulated.
    hangChain(slack, 10.0, 9.98);
    EXPECT_FALSE(slack.isTaut());
    for (int i = 0; i < 30; ++i) slack.simulateFor(0.05);
    const int middle = slack.linkCount() / 2;
    // A shallow curve 0.02 ft longer than its 9.98 ft span hangs roughly 0.27 ft deep, so 0.05 ft
    // is a loose bound that leaves room for motion still dying out after 1.5 s.
    EXPECT_LT(slack.nodes()[middle].position.y, -0.05);
    // the ends stay where they are held
    EXPECT_NEAR(slack.nodes()[0].position.length(), 0.0, 1e-3);
    EXPECT_NEAR(slack.nodes()[slack.linkCount()].position.x, 9.98, 1e-3);
}

TEST(Chain, NoNodeGoesBelowTheGroundClearance) {
    // A long chain hung from 1 ft over ground at 0 ft: its middle would lie far below.
    CChain chain;
    hangChain(chain, 30.0, 4.0, 1.0);
    for (int i = 0; i < 60; ++i) {
        chain.simulateFor(0.05);
        // Node heights are relative to the chain, so the clearance of 0.33 ft over ground at 0 is
        // converted: at an altitude of 1 ft the lowest permitted y is -0.67.
        const double floor = -(chain.position().altitude - 0.33);
        // Checked after every frame, not just at the end, because the limit must hold while the
        // chain is still falling.
        for (int n = 0; n <= chain.linkCount(); ++n)
            ASSERT_GE(chain.nodes()[n].position.y, floor - 1e-9) << "frame " << i << " node " << n;
    }
}

TEST(Chain, AChainWithAFreeEndHangsAndItsEndRestsOnTheGround) {
    // 10 ft of chain from 5 ft over the ground at 0 ft: the free end lies on the ground.
    CChain chain;
    chain.setLength(10.0, 0.5);
    SPosition top = chainOrigin();
    top.altitude = 5.0;
    chain.attachEnd(0, top, SVector());
    // End 1 is deliberately left unattached; Prepare has to cope with a single held end.
    chain.Prepare();
    // 120 frames of 0.05 s give the chain 6 s to fall and settle.
    for (int i = 0; i < 120; ++i) chain.simulateFor(0.05);
    const int n = chain.linkCount();
    // From 5 ft up this is -4.67, less than the chain's 10 ft, so the free end must reach the
    // ground.
    const double floor = -(chain.position().altitude - 0.33);
    EXPECT_NEAR(chain.nodes()[n].position.y, floor, 0.05);
    for (int i = 1; i <= n; ++i) {
        ASSERT_GE(chain.nodes()[i].position.y, floor - 1e-9) << i;
        // Neighbouring nodes may stretch a link by 5 percent: 0.525 ft for a link of 0.5 ft.
        EXPECT_LE((chain.nodes()[i].position - chain.nodes()[i - 1].position).length(), chain.linkLength() * 1.05) << i;
    }
}

TEST(Chain, EndsCarryTheChainObject) {
    CChain chain;
    hangChain(chain, 10.0, 9.0);
    const SPosition moved = addVector(chainOrigin(), SVector(0.0, 0.0, 50.0));
    chain.attachEnd(0, moved, SVector());
    // Both ends move 50 ft along z together. The chain's position follows end 0, so end 1 keeps
    // its relative x of 9 ft.
    chain.attachEnd(1, addVector(moved, SVector(9.0, 0.0, 0.0)), SVector());
    chain.simulateFor(0.05);
    EXPECT_LT(subtractPosition(chain.position(), moved).length(), 0.01);
    EXPECT_NEAR(chain.nodes()[chain.linkCount()].position.x, 9.0, 1e-3);
}

// One hook sits 11 ft above the brick's origin and the attach point 1 ft above it. The heading is
// written in degrees but held in radians, so 90 is read back as half of pi.
const char* const kHookedBrick =
    "<bgno>\n<b_ap>\n0,1,0\n<hdgC>\n90\n<hdgD>\n2\n<hdgE>\n3\n<tk_p>\n0.5\n<tk_b>\n0.25\n"
    "<hoks>\n<bgno>\n<hook>\n<bgno>\n<name>\nsling\n<type>\ncarg\n<mLoc>\n0,11,0\n<tolr>\n10\n<endo>\n<endo>\n"
    "<emas>\n10\n<endo>\n";

TEST(Brick, ReadsItsTagsAndSizesItsChainToTheHook) {
    CBrick brick;
    readFromText(brick, kHookedBrick);
    EXPECT_FLOAT_EQ(brick.commandedHeading(), static_cast<float>(3.14159265358979 / 2));
    EXPECT_FLOAT_EQ(brick.headingRateGain(), 2.0f);
    EXPECT_FLOAT_EQ(brick.headingErrorGain(), 3.0f);
    EXPECT_FLOAT_EQ(brick.firstTiltTime(), 0.5f);
    EXPECT_FLOAT_EQ(brick.secondTiltTime(), 0.25f);
    EXPECT_EQ(brick.attachPoint().y, 1.0);
    EXPECT_EQ(brick.typeTag(), makeTag("brck"));
    brick.setPosition(chainOrigin());
    brick.Prepare();
    // hook 1 sits 10 ft above the attach point: 20 links of 0.5 ft
    EXPECT_EQ(brick.chain()->linkCount(), 20);
    EXPECT_NEAR(brick.chain()->linkLength(), 0.5, 1e-6);
    EXPECT_EQ(brick.deleteMark(), 0);
    // A brick that passed Prepare accepts physics mode here; the brick without hooks below does
    // not.
    brick.markState2();
    EXPECT_TRUE(brick.isPhysicsMode());
}

// The alert function receives nothing but the text, so the recorder leaves it in a global where
// the test can read it. A later alert replaces an earlier one.
std::string lastAlert;
void recordAlert(const char* text) { lastAlert = text; }

TEST(Brick, ABrickWithoutHooksIsDroppedWithAnAlert) {
    const AlertFunction before = useAlertFunction(&recordAlert);
    lastAlert.clear();
    CBrick brick;
    readFromText(brick, "<bgno>\n<b_ap>\n0,1,0\n<emas>\n10\n<endo>\n");
    brick.Prepare();
    // The former function goes back before the expectations, so later tests do not report through
    // this recorder.
    useAlertFunction(before);
    EXPECT_EQ(lastAlert, "CBrick::Prepare - no hooks!");
    EXPECT_NE(brick.deleteMark(), 0);
    // Asking for physics must have no effect once the brick is marked for deletion.
    brick.markState2();
    EXPECT_FALSE(brick.isPhysicsMode());
}

TEST(Brick, ABrickJustAboveTheGroundIsSetOnItAndStops) {
    CBrick brick;
    readFromText(brick, kHookedBrick);
    SPosition at = chainOrigin();
    // A gap of 0.005 ft counts as contact; the brick is then put exactly at ground elevation, and
    // its motion and forces are cleared.
    at.altitude = brick.groundElevation() + 0.005;
    brick.setPosition(at);
    brick.Prepare();
    brick.setAirVelocityWorld(SVector(3.0, -1.0, 2.0));
    brick.setAngularVelocity(SVector(0.1, 0.2, 0.3));
    brick.applyContactForces();
    EXPECT_DOUBLE_EQ(brick.position().altitude, brick.groundElevation());
    EXPECT_EQ(brick.velocityWorld().length(), 0.0);
    EXPECT_EQ(brick.angularVelocity().length(), 0.0);
    EXPECT_EQ(brick.forceTotal().length(), 0.0);

    at.altitude = brick.groundElevation() + 5.0;  // airborne: left alone
    brick.setPosition(at);
    // The velocity is set afresh because the contact above zeroed it; otherwise the last check
    // could not tell a brick left alone from a stopped one.
    brick.setAirVelocityWorld(SVector(3.0, -1.0, 2.0));
    brick.applyContactForces();
    EXPECT_DOUBLE_EQ(brick.position().altitude, at.altitude);
    EXPECT_GT(brick.velocityWorld().length(), 0.0);
}

TEST(Brick, HookForcesCarryTheChainEndAtTheAttachPoint) {
    CBrick brick;
    readFromText(brick, kHookedBrick);
    SPosition at = chainOrigin();
    at.altitude = brick.groundElevation() + 50.0;
    brick.setPosition(at);
    brick.Prepare();
    // Applying the hook forces is what moves chain end 0 to the brick's attach point; end 1 stays
    // free until something holds the hook.
    brick.applyHookForces();
    EXPECT_TRUE(brick.chain()->isEndAttached(0));
    EXPECT_FALSE(brick.chain()->isEndAttached(1));  // nobody holds the hook
    EXPECT_LT(subtractPosition(brick.chain()->endPosition(0), brick.attachPosition()).length(), 1e-6);
}

TEST(Hooks, HolderReadsIndexesAndPlacesItsHooks) {
    CSimulatedObject o;
    readFromText(o,
                 "<bgno>\n<hoks>\n<bgno>\n<hook>\n<bgno>\n<name>\nfront\n<type>\ncarg\n<mLoc>\n0,0,10\n<male>\n"
                 "<find>\n<brak>\n500\n<endo>\n<hook>\n<bgno>\n<endo>\n<endo>\n<endo>\n");
    CCaptainHook* holder = o.hookHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->hookCount(), 2);
    // Hook indexes start at 1, so with two hooks both 0 and 3 lie outside and give null.
    EXPECT_EQ(holder->hookByIndex(0), nullptr);
    EXPECT_EQ(holder->hookByIndex(3), nullptr);
    CHook* front = holder->hookByIndex(1);
    ASSERT_NE(front, nullptr);
    EXPECT_STREQ(front->name().text(), "front");
    EXPECT_EQ(front->type(), makeTag("carg"));
    EXPECT_FALSE(front->isFemale());
    EXPECT_TRUE(front->finds());
    EXPECT_FLOAT_EQ(front->breakLimit(), 500.0f);
    // The second hook was read from an empty block and shows the defaults: the name "NoName" and
    // female.
    EXPECT_STREQ(holder->hookByIndex(2)->name().text(), "NoName");
    EXPECT_TRUE(holder->hookByIndex(2)->isFemale());

    // Facing east, the hook 10 ft ahead lies 10 ft east.
    o.setPosition(chainOrigin());
    o.setOrientation(SVector(0.0, 3.14159265358979 / 2, 0.0));
    EXPECT_LT(subtractPosition(front->worldPosition(), addVector(chainOrigin(), SVector(10, 0, 0))).length(), 1e-6);

    EXPECT_FALSE(holder->isAnyHookAttached());
    // State 2 means attached, and one such hook is enough for the holder to report it. It also
    // makes the copy below meaningful, since the copy must not inherit that state.
    holder->hookByIndex(2)->setState(2);
    EXPECT_TRUE(holder->isAnyHookAttached());

    // A copy of the object holds copies of the hooks, free and owned by the copy.
    std::unique_ptr<CWorldObject> copy(o.clone());
    auto* twin = static_cast<CSimulatedObject*>(copy.get());
    ASSERT_NE(twin->hookHolder(), nullptr);
    EXPECT_EQ(twin->hookHolder()->hookByIndex(1)->owner(), twin);
    EXPECT_FALSE(twin->hookHolder()->isAnyHookAttached());
    EXPECT_STREQ(twin->hookHolder()->hookByIndex(1)->name().text(), "front");
}

TEST(Hooks, AHookWithoutAnOwnerHasNoPlace) {
    ScopedTempCurrentFolder folder;
    // A hook's place is worked out from its owner, so one built on its own ends in a fatal error
    // instead of giving a position.
    CHook hook;
    EXPECT_FATAL(hook.worldPosition(), "CHook: No Owner");
}

}  // namespace

namespace {

// The user's carrier with a male `carg` hook 5 ft below it, which catches within 10 ft.
const char* const kCarrier =
    "<bgno>\n<hoks>\n<bgno>\n<hook>\n<bgno>\n<type>\ncarg\n<mLoc>\n0,-5,0\n<tolr>\n10\n<male>\n<find>\n"
    "<endo>\n<endo>\n<endo>\n";

// A load resting on the ground is caught by a carrier rising 3 ft above its sling: from the
// load's first step on the hook it moves with the carrier and the carrier carries its weight,
// step after step.
TEST(Brick, AHeldBrickWeighsOnItsCarrierFromItsFirstStep) {
    ScopedAttentionObjects attention;
    ScopedSituation world;
    auto* brick = new CBrick;
    readFromText(*brick, kHookedBrick);
    SPosition ground = chainOrigin();
    ground.altitude = brick->groundElevation();
    brick->setPosition(ground);
    brick->Prepare();
    brick->markState2();
    brick->applyContactForces();  // resting
    ASSERT_EQ(brick->airspeed(), 0.0);
    world.world().addObject(brick);

    auto* carrier = new CSimulatedObject;
    readFromText(*carrier, kCarrier);
    // The sling is 11 ft above the load's origin and the carrier's hook 5 ft below the carrier's,
    // so 19 ft between the origins leaves a gap of 3 ft, inside the 10 ft tolerance.
    carrier->setPosition(addVector(ground, SVector(0.0, 11.0 + 5.0 + 3.0, 0.0)));
    // Mass is held in slugs, so the 2000 lb are converted.
    carrier->setMass(2000.0 * CSimulatedObject::kSlugsPerPound);
    carrier->massPass();
    world.world().addObject(carrier);
    carrier->setVelocityWorld(SVector(0.0, 1.0, 0.0));
    gCurrentObject = carrier;

    CHook* hook = carrier->hookHolder()->hookByIndex(1);
    // The search and one update must be enough to attach, which the check for state 2 confirms
    // before any load is measured.
    hook->findPartner();
    hook->update(0.02);
    ASSERT_EQ(hook->state(), 2);
    const double weight = brick->totalWeight();
    ASSERT_GT(weight, 0.0);
    for (int step = 1; step <= 5; ++step) {
        brick->simulateFrameFor(0.05);
        brick->preSimulatePhysics();
        hook->update(0.02);
        // The load pulls down on the carrier, so the force on y is the negative weight. Checking
        // each step catches a first step without load as well as a weight that drifts or adds up.
        EXPECT_NEAR(hook->force().y, -weight, 1e-6) << "step " << step;
        // The load was at rest, so its 1 ft/s can only come from the rising carrier.
        EXPECT_NEAR(brick->airspeed(), 1.0, 1e-9) << "step " << step;
    }
}

}  // namespace
