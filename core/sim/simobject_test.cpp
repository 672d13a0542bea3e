/*
 * Checks the simulated object by feeding it short tagged descriptions and comparing what its
 * accessors then report. Most cases follow one path: text goes in through readFromText as a
 * situation ("levl") or a vehicle part ("sveh"), Prepare or a setter runs, and the derived mass,
 * mode, velocity or air values are compared. Cases that read or write children need a
 * ScopedRegistry first, because a child is created from its class tag through the global registry.
 * Input that must stop the program is checked with EXPECT_FATAL, inside a temporary current
 * folder.
 */
#include "core/input/testing/input_testing.h"
#include "core/sim/simobject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/models/camera.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/testing/object_testing.h"
#include "core/weather/objweather.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A registry that knows the simulated object, in place of the program's for the test.
class ScopedRegistry {
public:
    // Swaps the global registry for one with two classes: "comp" gives a real child, and "mobj"
    // gives an object that a `chld` entry must refuse. Declare it before the objects of a test, so
    // that it is destroyed after them.
    ScopedRegistry() : previous_(gZylInstance) {
        gZylInstance = new CZylInstance;
        gZylInstance->registerClass(category::wobj, makeTag("comp"), &newObject<CSimulatedObject>);
        gZylInstance->registerClass(category::wobj, makeTag("mobj"), &newObject<CModelObject>);
    }
    ~ScopedRegistry() {
        delete gZylInstance;
        gZylInstance = previous_;
    }
    // A copy would delete the same registry a second time and put the old pointer back twice.
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    CZylInstance* previous_;
};

TEST(SimulatedObject, FreshObject) {
    CSimulatedObject o;
    // The type text is "mobj", although classSignature gives "comp", the tag written for a child.
    EXPECT_STREQ(o.typeText(), "mobj");
    EXPECT_EQ(o.testGestalt(0x40001012), 0x40001012u);
    EXPECT_TRUE(o.isAnimatedMode());
    EXPECT_EQ(o.getWarpFactor(), 1);
    EXPECT_NE(o.controlManager(), nullptr);
    EXPECT_NE(o.chaseCamera(), nullptr);
    EXPECT_EQ(o.localWeather(), nullptr);
}

TEST(SimulatedObject, StepRate) {
    struct Case {
        const char* text;
        double before, after;
    };
    // The tag holds a rate per second, while maxStep is a time: 50 becomes 1/50 = 0.02 s on
    // reading. Zero or a negative rate leaves 0.0, and Prepare then replaces that with 0.04 s, or
    // 25 steps a second.
    for (const Case& c : {Case{"0", 0.0, 0.04}, Case{"-5", 0.0, 0.04}, Case{"50", 0.02, 0.02}}) {
        CSimulatedObject o;
        readFromText(o, std::string("<bgno>\n<mxdt>\n") + c.text + "\n<endo>\n", "sveh");
        EXPECT_EQ(o.maxStep(), c.before) << c.text;
        o.Prepare();
        EXPECT_EQ(o.maxStep(), c.after) << c.text;
    }
}

TEST(SimulatedObject, MassAndWeight) {
    CSimulatedObject a;
    readFromText(a, "<bgno>\n<emas>\n1\n<endo>\n", "sveh");
    EXPECT_EQ(a.emptyWeight(), 32.174);
    CSimulatedObject b;
    readFromText(b, "<bgno>\n<ewei>\n32.174\n<endo>\n", "sveh");
    // Reading a weight multiplies by kSlugsPerPound and does not divide by kGravity, so the exact
    // comparison uses that product and the comparison with 1.0 needs a tolerance.
    EXPECT_EQ(b.emptyMass(), 32.174 * 0.031080997078386276);
    EXPECT_NEAR(b.emptyMass(), 1.0, 1e-15);

    auto* child = new CSimulatedObject;
    readFromText(*child, "<bgno>\n<emas>\n2\n<endo>\n", "sveh");
    a.addChild(child);
    // The totals are gathered by this pass from the object and its child: 1 + 2 = 3 slugs, and 3 x
    // 32.174 = 96.522 lb.
    a.massPass();
    EXPECT_EQ(a.totalMass(), 3.0);
    EXPECT_EQ(a.totalWeight(), 3.0 * 32.174);
    EXPECT_EQ(child->getParent(), &a);
}

TEST(SimulatedObject, WarpFactorIsClamped) {
    CSimulatedObject o;
    for (auto [in, out] : {std::pair{0, 1}, std::pair{100, 64}, std::pair{8, 8}, std::pair{-3, 1}}) {
        o.setWarpFactor(in);
        EXPECT_EQ(o.getWarpFactor(), out) << in;
    }
}

TEST(SimulatedObject, PrepareChoosesTheMode) {
    CSimulatedObject animated;
    animated.Prepare();
    EXPECT_TRUE(animated.isAnimatedMode());
    EXPECT_NE(animated.localWeather(), nullptr);
    EXPECT_NE(bodyText(animated, "levl").find("<lofi>"), std::string::npos);

    CSimulatedObject user;
    // Reading `user` does not change the mode by itself; the object stays animated until Prepare
    // switches it to physics. From then on its written body no longer carries `lofi`.
    readFromText(user, "<bgno>\n<lofi>\n<user>\n<bvel>\n0,0,100\n<endo>\n", "levl");
    EXPECT_TRUE(user.isAnimatedMode());
    user.Prepare();
    EXPECT_TRUE(user.isPhysicsMode());
    EXPECT_EQ(user.airspeed(), 100.0);
    EXPECT_EQ(bodyText(user, "levl").find("<lofi>"), std::string::npos);
}

TEST(SimulatedObject, CentreOfGravityLimits) {
    ScopedTempCurrentFolder folder;  // gtfo.txt lands there
    CSimulatedObject o;
    readFromText(o, "<bgno>\n<imbl>\n0.5\n<mxCG>\n1,2,3\n<endo>\n", "sveh");
    EXPECT_EQ(o.cgLimits().x, 1.0);
    // The object already has limits from the read above, yet a new description with `imbl` and no
    // `mxCG` still stops the program. Limits from an earlier read do not count.
    EXPECT_FATAL(readFromText(o, "<bgno>\n<imbl>\n0.5\n<endo>\n", "sveh"), "Icompatible Specification of CG");
    // No mass tag was given, so the empty mass is still 0, which is not positive.
    EXPECT_FATAL(o.checkMass(), "emptyMass of ComplexObject not positive");
}

TEST(SimulatedObject, ReadsItsTags) {
    CSimulatedObject o;
    readFromText(o,
                 "<bgno>\n<CofG>\n1,2,3\n<rcen>\n0.5,0,0\n<aion>\n<bang>\n0.1,0.2,0.3\n<mine>\n10,20,30\n"
                 "<pAng>\n0.01,0,0.02\n<pine>\n1,1,1\n<chas>\n<bgno>\n<dist>\n50\n<endo>\n"
                 "<hoks>\n<bgno>\n<hook>\n<bgno>\n<endo>\n<endo>\n<emas>\n4\n<endo>\n",
                 "sveh");
    EXPECT_EQ(o.getCGDesign().z, 3.0);
    // The centre of gravity is the design point plus the offset from `rcen`: 1 + 0.5 = 1.5 along
    // x.
    EXPECT_EQ(o.getCG().x, 1.5);
    EXPECT_EQ(o.aiPilotOn(), 1);
    EXPECT_EQ(o.angularVelocity().y, 0.2);
    EXPECT_EQ(o.inertia().z, 30.0);
    EXPECT_EQ(o.parkAngles().z, 0.02);
    EXPECT_EQ(o.emptyMass(), 4.0);  // after the skipped objects
}

TEST(SimulatedObject, AWrittenChildReadsBackWithItsAttachment) {
    ScopedRegistry registry;
    CSimulatedObject parent;
    auto* child = new CSimulatedObject;
    child->setIdentifier("WHEEL");
    // Three angles come first, at 65,536 to the turn, then three offsets in 1/256 ft. So 16384 is
    // a quarter turn and 1280 is 5 ft.
    child->setChildAttachment(16384, -8192, 100, 256, -512, 1280);
    parent.addChild(child);
    const std::string body = bodyText(parent, "levl");
    EXPECT_NE(body.find("<chld>\ncomp\n<bgno>"), std::string::npos) << body;

    CSimulatedObject back;
    // bodyText gives the tags without the enclosing pair, so the pair is added here before reading
    // back.
    readFromText(back, "<bgno>\n" + body + "<endo>\n");
    ASSERT_NE(back.children(), nullptr);
    ASSERT_EQ(back.children()->count(), 1u);
    CSimulatedObject* read = back.findById("WHEEL");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getParent(), &back);
    int raw[6];
    read->getChildAttachmentRaw(raw);
    EXPECT_EQ(std::vector<int>(raw, raw + 6), (std::vector<int>{16384, -8192, 100, 256, -512, 1280}));
    double angles[3], offset[3];
    read->getChildAttachment(angles, offset);
    EXPECT_EQ(angles[0], 16384 * 9.587379924285613e-05);  // the units constant, a hair off pi / 2
    EXPECT_DOUBLE_EQ(offset[2], 5.0);
}

TEST(SimulatedObject, RawAttachmentOfWildFileValuesStaysInRange) {
    CSimulatedObject o;
    readFromText(o, "<bgno>\n<ornt>\n1e300\n-1e300\n-2.9\nnan\n7.9\n0\n<endo>\n", "levl");
    int raw[6];
    o.getChildAttachmentRaw(raw);
    EXPECT_EQ(raw[0], 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    EXPECT_EQ(raw[1], -2147483647 - 1);
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3. The fourth value, nan, is read
    // without its result being compared.
    EXPECT_EQ(raw[2], -2);
    EXPECT_EQ(raw[4], 7);
}

TEST(SimulatedObject, UnknownChildClassesAreSkippedWhole) {
    ScopedRegistry registry;
    CSimulatedObject o;
    readFromText(o, "<bgno>\n<chld>\nzzzz\n<bgno>\n<emas>\n9\n<endo>\n<emas>\n2\n<endo>\n");
    EXPECT_EQ(o.children(), nullptr);
    // The 9 lies inside the skipped child and must not reach the parent. The 2 after it is read
    // only if the skip ends at the child's own `endo`.
    EXPECT_EQ(o.emptyMass(), 2.0);
    // a class that is no simulated object is passed over too
    readFromText(o, "<bgno>\n<chld>\nmobj\n<bgno>\n<emas>\n9\n<endo>\n<endo>\n");
    EXPECT_EQ(o.children(), nullptr);
    EXPECT_EQ(o.emptyMass(), 2.0);
}

TEST(SimulatedObject, ChildrenNamingTheirOwnFileStopAtTheDepthLimit) {
    ScopedRegistry registry;
    ScopedTempCurrentFolder folder;
    std::filesystem::create_directories("world");
    // The file names itself as the description of its child, so reading would never end without a
    // depth limit. The tag gives just "loop.txt"; the reader looks for it under "world".
    std::ofstream("world/loop.txt", std::ios::binary)
        << "<bgno>\n<chld>\ncomp\n<bgno>\n<stat>\nloop.txt\n<endo>\n<endo>\n";
    CSimulatedObject o;
    readFromText(o, "<bgno>\n<stat>\nloop.txt\n<endo>\n");
    int depth = 0;
    for (CSimulatedObject* at = &o; at->children(); at = at->children()->first()) ++depth;
    EXPECT_GT(depth, 0);
    EXPECT_LE(depth, CModelObject::kMaxStaticDepth);

    // nesting written out in one description stops as well
    std::string text;
    for (int i = 0; i < 20; ++i) text += "<chld>\ncomp\n<bgno>\n";
    text += "<emas>\n1\n";
    for (int i = 0; i < 20; ++i) text += "<endo>\n";
    CSimulatedObject deep;
    readFromText(deep, "<bgno>\n" + text + "<emas>\n3\n<endo>\n");
    depth = 0;
    for (CSimulatedObject* at = &deep; at->children(); at = at->children()->first()) ++depth;
    // Of the 20 nested children the first 8 are made and the ninth is skipped with everything
    // inside it, including the mass of 1. The mass of 3 that follows still reaches the outermost
    // object, so the skip leaves the stream at the right place.
    EXPECT_EQ(depth, CSimulatedObject::kMaxChildDepth);
    EXPECT_EQ(deep.emptyMass(), 3.0);
}

TEST(SimulatedObject, AirData) {
    CSimulatedObject o;
    // Before Prepare there is no local weather, and the getters answer with fixed sea-level
    // values.
    EXPECT_EQ(o.outsideTemperature(), 59.0);
    EXPECT_EQ(o.staticPressure(), 29.92);
    EXPECT_EQ(o.speedOfSound(), 1116.39);
    o.setForwardSpeed(1116.39 / 2.0);
    EXPECT_EQ(o.mach(), 0.5);
    // At Mach 0.5 the factor is 1 + 0.2 x 0.25 = 1.05, applied to the absolute temperature: 518.67
    // x 1.05 - 459.67 = 84.93 degrees F.
    EXPECT_DOUBLE_EQ(o.totalTemperature(), (59.0 + 459.67) * (1.0 + 0.2 * 0.25) - 459.67);

    o.Prepare();
    ASSERT_NE(o.localWeather(), nullptr);
    EXPECT_NEAR(o.outsideTemperature(), 59.0, 0.01);
    EXPECT_NEAR(o.staticPressure(), 29.92, 0.01);
    EXPECT_EQ(o.speedOfSound(), 1116.39);
}

// After a jump the air around the object is that of the new place at once, not after a frame.
TEST(SimulatedObject, AJumpBringsTheAirOfTheNewPlace) {
    CSimulatedObject o;
    o.Prepare();
    ASSERT_NE(o.localWeather(), nullptr);
    const double low = o.outsideTemperature();
    SPosition high = o.position();
    high.altitude = 30000.0;
    o.setPosition(high);
    EXPECT_EQ(o.outsideTemperature(), low) << "not before the sync";
    o.syncAfterMove();
    // Thirty thousand feet at that rate is some 60 degrees C, or 108 degrees F, so a limit of 90
    // leaves room for the exact profile.
    EXPECT_LT(o.outsideTemperature(), low - 90.0);  // about 2 degrees C a thousand feet
}

TEST(SimulatedObject, VelocitiesStayConsistent) {
    CSimulatedObject o;
    o.setOrientation(SVector(0.0, M_PI / 2.0, 0.0));  // heading east
    o.setAirVelocityBody(SVector(0.0, 0.0, 200.0));
    // Forward is body z. With the nose turned a quarter turn to the east, 200 ft/s forward becomes
    // 200 along world x.
    EXPECT_NEAR(o.airVelocityWorld().x, 200.0, 1e-9);
    EXPECT_NEAR(o.velocityWorld().x, 200.0, 1e-9);
    EXPECT_NEAR(o.velocityBody().z, 200.0, 1e-9);
    EXPECT_EQ(o.airspeed(), 200.0);
    o.setAirVelocityWorld(SVector(0.0, 0.0, 50.0));
    // A world velocity along z is now across the nose, so it shows up as -50 on body x. The
    // airspeed is the length of the vector and stays positive.
    EXPECT_NEAR(o.airVelocityBody().x, -50.0, 1e-9);
    EXPECT_EQ(o.airspeed(), 50.0);
}

TEST(SimulatedObject, CentreOfGravityPosition) {
    CSimulatedObject o;
    readFromText(o, "<bgno>\n<CofG>\n0,10,0\n<endo>\n", "sveh");
    SPosition p;
    p.altitude = 1000.0;
    o.setPosition(p);
    EXPECT_EQ(o.cgPosition().altitude, 1000.0);  // animated: the model position
    o.setPhysicsMode();
    // setPhysicsMode changes just the mode, so the position is set again to recompute the centre
    // of gravity: 1000 + 10 = 1010 ft.
    o.setPosition(p);
    EXPECT_NEAR(o.cgPosition().altitude, 1010.0, 1e-6);
    EXPECT_FALSE(o.isOnGround());
}

TEST(SimulatedObject, FindByIdSearchesDepthFirst) {
    CSimulatedObject root;
    root.setIdentifier("ROOT");
    auto* a = new CSimulatedObject;
    auto* a1 = new CSimulatedObject;
    auto* b = new CSimulatedObject;
    a1->setIdentifier("X");
    b->setIdentifier("X");
    a->addChild(a1);
    root.addChild(a);
    root.addChild(b);
    EXPECT_EQ(root.findById("ROOT"), &root);
    // Both a1 and b carry "X"; a1 wins because the whole branch under a is searched before b.
    // Identifiers are compared with case, so "x" finds nothing.
    EXPECT_EQ(root.findById("X"), a1);
    EXPECT_EQ(root.findById("x"), nullptr);
    root.removeChild(b);
    // A removed child belongs to the caller again and must be deleted here.
    delete b;
    EXPECT_EQ(root.children()->count(), 1u);
}

TEST(SimulatedObject, CloneCopiesMotionAndChildren) {
    CSimulatedObject o;
    readFromText(o, "<bgno>\n<emas>\n3\n<bvel>\n1,2,3\n<mxdt>\n20\n<endo>\n", "levl");
    o.addChild(new CSimulatedObject);
    o.Prepare();
    std::unique_ptr<CWorldObject> copy(o.clone());
    auto* c = dynamic_cast<CSimulatedObject*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->emptyMass(), 3.0);
    EXPECT_EQ(c->velocityBody().z, 3.0);
    EXPECT_EQ(c->maxStep(), 0.05);
    ASSERT_NE(c->children(), nullptr);
    EXPECT_EQ(c->children()->count(), 1u);
    EXPECT_NE(c->children()->first(), o.children()->first());
    EXPECT_EQ(c->children()->first()->getParent(), c);
    // The weather data is not shared with the copy, although the original got its own in Prepare.
    EXPECT_EQ(c->localWeather(), nullptr);
}

TEST(SimulatedObject, RequestInfoAnswersTheAirspeed) {
    ScopedTempCurrentFolder folder;  // gtfo.txt lands there
    CSimulatedObject o;
    o.setForwardSpeed(120.0);
    double out = 0.0;
    // The answer is written through the last argument as a double, and 1 reports that the request
    // was handled. An unknown request is fatal, not a zero result.
    EXPECT_EQ(o.RequestInfo(makeTag("deps"), nullptr, &out), 1);
    EXPECT_EQ(out, 120.0);
    EXPECT_FATAL(o.RequestInfo(makeTag("abcd"), nullptr, &out), "CModelObject::RequestInfo : can't process message");
}

}  // namespace

namespace {

TEST(SimulatedObject, PrepareBindsTheCameraKeys) {
    ScopedAttentionObjects restore;
    ScopedKeyManager keys_(true);  // the built-in key commands, as the key file gives them
    CSimulatedObject o;
    o.reduceToAnimated();
    o.Prepare();
    CControlManager* keys = o.controlManager();
    ASSERT_NE(keys, nullptr);
    for (const char* tag : {"camn", "camp", "cs01", "cs08", "cd01", "cd08"})
        EXPECT_NE(keys->findEventById(makeTag(tag)), nullptr) << tag;
    // The numbered camera keys stop at 08.
    EXPECT_EQ(keys->findEventById(makeTag("cs09")), nullptr);

    // the next-camera key moves the view object's camera
    gCameraObject = &o;
    CControlEvent* next = keys->findEventById(makeTag("camn"));
    ASSERT_NE(next->callback, nullptr);
    EXPECT_EQ(o.currentCamera()->tag(), makeTag("spot"));
    next->callback(next->target, nullptr, 0);
    EXPECT_EQ(o.currentCamera()->tag(), makeTag("flyb"));

    o.releaseKeys();  // only the slew commands go
    EXPECT_NE(keys->findEventById(makeTag("camn")), nullptr);
}

}  // namespace
