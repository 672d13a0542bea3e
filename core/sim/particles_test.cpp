/*
 * Steps particle generators, their pooled particles and the visual effects built on them through
 * fixed slices of simulated time, then checks counts, positions, velocities, draw calls and stored
 * text. A test sets the global `frameStep`, calls `simulate()` by hand and reads the state back,
 * so nothing depends on a real clock. The base fixture swaps in its own class registry and empties
 * the pools around each test; one derived fixture records what reaches the renderer, another takes
 * ownership of effect generators. The pools, the registry pointer and the recording lists are
 * shared state, so set-up and tear-down must stay in step.
 */
#include "core/sim/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/airportdraw.h"
#include "core/terrain/globe.h"
#include "core/terrain/tiling.h"
#include "core/weather/effectspawn.h"
#include "engine/mini3d.h"
#include "engine/mini3d_points.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr std::int32_t kStep50ms = 3277;  // 0.05 s in 1/65536 s, rounded
// Rounded up from 6553.6, and the tests lean on that: 10 per second gives 10 x 6554 / 65536 =
// 1.00006, whose integer part is 1. At 6553 it would be 0.9999 and the step would make nothing.
constexpr std::int32_t kStep100ms = 6554;

// A registry that makes both particle kinds, empty pools, and the frame step put back.
class Particles : public ::testing::Test {
protected:
    // The old registry pointer is saved before it is replaced, and both particle tags are
    // registered because generators make their particles by the tag in the descriptor.
    void SetUp() override {
        previousRegistry_ = gZylInstance;
        registry_.registerClass(category::ptcl, makeTag("ptcl"), &newObject<CParticle>);
        registry_.registerClass(category::ptcl, makeTag("fcte"), &newObject<CFacetEffect>);
        gZylInstance = &registry_;
        previousStep_ = frameStep;
        resetAll();
    }
    // The global must stop pointing at `registry_` here, since that member dies with the fixture.
    // The pools are emptied last, so whatever a test left in them is not carried into the next
    // one.
    void TearDown() override {
        frameStep = previousStep_;
        gZylInstance = previousRegistry_;
        resetAll();
    }
    static void resetAll() {
        resetParticles();
        resetParticleGenerators();
        resetFacetEffects();
        resetFacetEffectGenerators();
    }

    struct GeneratorDeleter {
        void operator()(CParticleGenerator* g) const { delete g; }
    };
    using Generator = std::unique_ptr<CParticleGenerator, GeneratorDeleter>;

    // A `maximum` of 0 sets no limit and a `stop` of 0 means emission has no end; the defaults
    // therefore leave only the rate and the pool size to bound the count.
    static Generator makeGenerator(double rate, std::int32_t maximum, const SParticleDescriptor& descriptor,
                                   double lifespan = 100.0, double stop = 0.0) {
        Generator g(new (std::nothrow) CParticleGenerator);
        SParticleEmitterSetup setup;
        setup.position = makePosition(47.0 * 3600, 8.0 * 3600, 1000.0);
        setup.lifespan = lifespan;
        setup.stopTime = stop;
        setup.rate = rate;
        setup.maximumParticles = maximum;
        g->start(setup, descriptor);
        return g;
    }
    // 100 s outlasts the simulated time of the tests that use it, so their counts show emission
    // alone, with no deaths mixed in.
    static SParticleDescriptor longLived() {
        SParticleDescriptor d;
        d.lifespan = 100.0;
        return d;
    }

    CZylInstance registry_;
    CZylInstance* previousRegistry_ = nullptr;
    std::int32_t previousStep_ = 0;
};

// The first step gathers 10 x 3277 / 65536 = 0.50 of a particle, makes none and keeps the time.
// The second reaches 6554, or 1.00006 particles: one is made and the timer goes to 0, dropping the
// small remainder.
TEST_F(Particles, TenPerSecondInTwentiethsMakesOneOnTheSecondStep) {
    auto g = makeGenerator(10.0, 0, longLived());
    frameStep = kStep50ms;
    g->simulate();
    EXPECT_EQ(g->particleCount(), 0);
    EXPECT_EQ(g->creationTimer(), kStep50ms);  // still gathering
    g->simulate();
    EXPECT_EQ(g->particleCount(), 1);
    EXPECT_EQ(g->creationTimer(), 0);
    EXPECT_EQ(g->particles().size(), 1u);
}

TEST_F(Particles, EmissionPerStepFollowsRateAndMaximum) {
    struct Case {
        double rate;
        std::int32_t step;
        std::int32_t maximum;
        int steps;
        std::int32_t expected;
    } cases[] = {
        {30.0, kStep100ms, 0, 1, 3},  // the integer part of rate x time
        {30.0, kStep100ms, 2, 1, 2},  // the maximum ends the step
        {10.0, kStep100ms, 2, 3, 2},  // and holds on later steps
        {15.0, kStep100ms, 0, 2, 2},  // 1.5 per step: the half is dropped each time
        {0.0, kStep100ms, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s max " << c.maximum << " steps " << c.steps);
        auto g = makeGenerator(c.rate, c.maximum, longLived());
        frameStep = c.step;
        for (int i = 0; i < c.steps; ++i) g->simulate();
        EXPECT_EQ(g->particleCount(), c.expected);
        // Deleted by hand because the pointer would otherwise live to the end of the loop body,
        // after the check on the next line.
        g.reset();
        EXPECT_EQ(particlesInUse(), 0);  // the generator gave its particles back
    }
}

// Allocation from a full pool answers null to the `nothrow` form instead of falling back to the
// heap, so callers have to test the result.
TEST_F(Particles, PoolHoldsFiveHundredAndReusesFreedSlots) {
    CParticle* live[kParticlePoolSize];
    for (auto*& p : live) {
        p = new (std::nothrow) CParticle;
        ASSERT_NE(p, nullptr);
    }
    EXPECT_EQ(new (std::nothrow) CParticle, nullptr);  // the 501st
    // With the other 499 slots taken, the freed one is the only slot the next allocation can
    // return, which is why its address can be predicted.
    delete live[123];
    CParticle* again = new (std::nothrow) CParticle;
    EXPECT_EQ(again, live[123]);
    live[123] = again;
    for (auto* p : live) delete p;
    EXPECT_EQ(particlesInUse(), 0);
}

// Three steps make 450 particles and the fourth gets only 50 of its 150. The timer still ends at
// 0, so a full pool builds up no backlog to burst out when slots come free.
TEST_F(Particles, FullPoolEndsEmissionAndDropsTheTime) {
    auto g = makeGenerator(600.0, 0, longLived());
    frameStep = kMaxFrameStep;  // 150 a step
    for (int i = 0; i < 4; ++i) g->simulate();
    EXPECT_EQ(g->particleCount(), kParticlePoolSize);
    EXPECT_EQ(g->creationTimer(), 0);
    // One particle ends: the next step makes exactly one.
    g->particles()[7]->markForDeletion();
    // The count can return to the full 500 within one step only if the marked particle is removed
    // before emission runs. In the other order emission would meet a full pool and the step would
    // end at 499.
    g->simulate();
    EXPECT_EQ(g->particleCount(), kParticlePoolSize);
    EXPECT_EQ(particlesInUse(), kParticlePoolSize);
}

// Emission stops at 2 s, the generator's own lifespan is 3 s and its particles live 0.5 s, so the
// last of them is gone well before the generator's age runs out.
TEST_F(Particles, StopTimeEndsEmissionAndTheGeneratorGoesWithItsLastParticle) {
    SParticleDescriptor d;
    d.lifespan = 0.5;
    auto g = makeGenerator(10.0, 0, d, 3.0, 2.0);
    frameStep = kStep100ms;
    int madeAfterStop = 0;
    int gone = -1;
    // The limit of 40 steps keeps a generator that is never marked from looping for ever; `gone`
    // would then stay -1 and fail the check below.
    for (int i = 0; i < 40 && gone < 0; ++i) {
        const std::int32_t before = g->particleCount();
        g->simulate();
        // Step 20 is the 21st, at an age of about 2.1 s, clearly past the stop time.
        if (i >= 20 && g->particleCount() > before) ++madeAfterStop;
        if (g->deleteMark()) gone = i;
    }
    EXPECT_EQ(madeAfterStop, 0);
    // After 29 steps the age is 190066, short of 3 x 65536 = 196608; the 30th step, index 29,
    // brings it to 196620.
    EXPECT_EQ(gone, 29);  // the first step whose age passes 3 s; the particles ended before
    EXPECT_EQ(g->particleCount(), 0);
}

// The run is 10 s against a generator lifespan of 1 s, so with a stop time of 0 the lifespan does
// not end it either. Particles live 0.25 s, so those counted at the end were made recently.
TEST_F(Particles, ZeroStopTimeEmitsForEver) {
    SParticleDescriptor d;
    d.lifespan = 0.25;
    auto g = makeGenerator(10.0, 0, d, 1.0, 0.0);
    frameStep = kStep100ms;
    for (int i = 0; i < 100; ++i) g->simulate();
    EXPECT_GT(g->particleCount(), 0);
    EXPECT_EQ(g->deleteMark(), 0);
}

// `velocity()` is in 1/256 ft/s, so a speed of 10 along an axis reads 2560. The axes are x east, y
// up and z north, which makes a negative z south.
TEST_F(Particles, ConeVelocitiesFollowTheAxis) {
    struct Case {
        SVector axis;
        SVector expected;  // feet per second x 256
    } cases[] = {
        {{0, 0, -1}, {0, 0, -2560}},  // south
        {{0, -1, 0}, {0, -2560, 0}},  // down
        {{1, 0, 0}, {2560, 0, 0}},
    };
    for (const Case& c : cases) {
        SParticleDescriptor d = longLived();
        d.velocityMethod = 2;
        d.coneAxis = c.axis;
        d.speed = 10.0;
        auto g = makeGenerator(10.0, 0, d);
        frameStep = kStep100ms;
        g->simulate();
        ASSERT_EQ(g->particleCount(), 1);
        const SVector& v = g->particles()[0]->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1.0);
        EXPECT_NEAR(v.y, c.expected.y, 1.0);
        EXPECT_NEAR(v.z, c.expected.z, 1.0);
    }
}

// The bands are fractions of the radius of 10: half to one and a half for the sphere, a quarter to
// three quarters for the circle. One step at 200 per second gives 20 samples of each.
TEST_F(Particles, SphereAndCirclePlaceWithinTheirBands) {
    struct Case {
        std::int32_t method;
        double low, high;
    } cases[] = {{2, 5.0, 15.0}, {3, 2.5, 7.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        SParticleDescriptor d = longLived();
        d.positionMethod = c.method;
        d.sphereRadius = 10.0;
        d.circleRadius = 10.0;
        d.circleNormal = {0, 1, 0};
        d.speed = 4.0;
        auto g = makeGenerator(200.0, 0, d);
        frameStep = kStep100ms;
        g->simulate();
        ASSERT_EQ(g->particleCount(), 20);
        for (CParticle* p : g->particles()) {
            // Taken right after the single step that made the particles, so travel in later steps
            // does not widen the band.
            const SVector offset = subtractPosition(p->position(), g->descriptor().origin);
            const double distance = std::sqrt(offset.dot(offset));
            EXPECT_GE(distance, c.low - 1e-3);
            EXPECT_LE(distance, c.high + 1e-3);
            if (c.method == 3) {
                EXPECT_NEAR(offset.y, 0.0, 1e-3);  // in the circle's plane
            }
            if (c.method == 2) {
                // Radial: the velocity points away from the origin at 256 x speed.
                const SVector& v = p->velocity();
                EXPECT_NEAR(std::sqrt(v.dot(v)), 1024.0, 2.0);
                // The length alone would also accept a particle flying inward; a positive dot
                // product with the offset rules that out.
                EXPECT_GT(v.dot(offset), 0.0);
            }
        }
    }
}

// Lifetime and step are both in 1/65536 s, so this particle lives 1 s in steps of 0.5 s. It
// belongs to no generator, hence the delete at the end.
TEST_F(Particles, ParticlesAgeAndMove) {
    CParticle* p = new (std::nothrow) CParticle;
    const SPosition start = makePosition(47.0 * 3600, 8.0 * 3600, 1000.0);
    p->setPosition(start);
    // The setter takes whole feet per second, unlike the scaled value `velocity()` returns: 10
    // upward for half a second lifts the particle 5 ft, from 1000 to 1005.
    p->setVelocity(0, 10, 0);
    p->setLifetime(65536);
    frameStep = 32768;
    p->simulate();
    EXPECT_NEAR(p->position().altitude, 1005.0, 1e-6);
    EXPECT_FALSE(p->isDead());
    p->simulate();
    // The age is now 65536, the same as the lifetime. Death needs an age greater than the
    // lifetime, so it takes a third step.
    EXPECT_FALSE(p->isDead());  // age equals lifetime: not yet over
    p->simulate();
    EXPECT_TRUE(p->isDead());
    delete p;
}

TEST_F(Particles, FacetGeneratorGivesItsTexture) {
    SParticleDescriptor d = longLived();
    // This tag decides which class the registry builds. With the default one the generator would
    // make plain particles and the cast below would give null.
    std::strcpy(d.type, "fcte");
    auto* g = new (std::nothrow) CFacetEffectGenerator;
    SParticleEmitterSetup setup;
    setup.rate = 10.0;
    setup.lifespan = 10.0;
    g->start(setup, d, "smoke.tga");
    frameStep = kStep100ms;
    g->simulate();
    ASSERT_EQ(g->particleCount(), 1);
    auto* facet = dynamic_cast<CFacetEffect*>(g->particles()[0]);
    ASSERT_NE(facet, nullptr);
    EXPECT_STREQ(facet->texture().text(), "smoke.tga");
    CParticleGenerator* base = g;
    // Deleting through the base pointer has to reach the derived class's own destructor and
    // deallocation, or the slot would go back to the wrong pool.
    delete base;  // back to the facet generators' pool
    EXPECT_EQ(particlesInUse(), 0);
    EXPECT_NE(new (std::nothrow) CFacetEffectGenerator, nullptr);
}

// Drawing: a 640 x 480 view looking north from `eye`, the renderer's lit lists recorded.
class ParticleDrawing : public Particles {
protected:
    // Holds a copy of the vertices, so a record stays valid after the renderer call that produced
    // it has returned.
    struct SList {
        std::vector<SLitVertex> vertices;
        int flags;
        float eye[3];  // the eye in the list's frame
    };
    // A static, since the renderer entry is a plain function pointer with no fixture to reach. It
    // therefore outlives each test and `SetUp` has to clear it.
    static std::vector<SList>& lists() {
        static std::vector<SList> recorded;
        return recorded;
    }
    static std::vector<std::string>& textures() {
        static std::vector<std::string> bound;
        return bound;
    }
    // The eye is read during the call because the current matrix can differ from one list to the
    // next; read later, it might not belong to these vertices.
    static int record(const SLitVertex* v, int n, const std::uint16_t*, int, int flags) {
        const float* e = CMini3D::currentMatrix->eye;
        lists().push_back({std::vector<SLitVertex>(v, v + n), flags, {e[0], e[1], e[2]}});
        return 0;
    }
    static void* bind(STextureRef& ref, int) {
        textures().emplace_back(ref.name);
        return nullptr;
    }
    // The base fixture goes first. The renderer's entry and the texture cache are then replaced,
    // so that drawing ends in the recording functions above instead of on a device.
    void SetUp() override {
        Particles::SetUp();
        lists().clear();
        textures().clear();
        rendererEntries.APIDLLpolyListD3DL = &record;
        rendererActive = 1;
        // Static because the cache is installed by address and must outlive this function. Only
        // the bind entry records; the others do nothing or answer false.
        static const STextureCache cache = {&bind, [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return false; }};
        setTextureCache(&cache);
        savedOrigin_ = runwayViewOrigin;
        // Puts the view origin at the eye, so distances given from `eye` are also distances from
        // the viewer.
        runwayViewOrigin = eye;
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
        for (int i = 0; i < 3; ++i) vgaPalette[i] = 0;
    }
    void TearDown() override {
        runwayViewOrigin = savedOrigin_;
        Particles::TearDown();
    }
    // The edge of the recorded square, feet, and its centre's distance north of the eye.
    static double edge(const SList& list) {
        // The first two vertices must be neighbouring corners for this to be an edge and not a
        // diagonal.
        const SLitVertex& a = list.vertices[0];
        const SLitVertex& b = list.vertices[1];
        return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    // The square's centre from the eye, feet east, up and north.
    static SVector fromEye(const SList& list) {
        // Sums a quarter of each vertex, which is the centre only for a list of exactly four.
        // Taking off the eye recorded with the list makes lists drawn in different frames
        // comparable.
        SVector c{};
        for (const SLitVertex& v : list.vertices) c = c + SVector{v.x, v.y, v.z} * 0.25;
        return c - SVector{list.eye[0], list.eye[1], list.eye[2]};
    }
    static double north(const SList& list) { return fromEye(list).z; }

    const SPosition eye = makePosition(47.0 * 3600, 8.0 * 3600, 1000.0);
    ScopedDrawState draw_;
    SPosition savedOrigin_{};
};

// A plain particle draws as a point at either distance and a dull facet as a square. Only a
// luminous facet switches: a square at 100 ft, a point at 2,000 ft.
TEST_F(ParticleDrawing, PointOrSquareBySizeOnScreen) {
    struct Case {
        bool facet, luminous;
        double ahead;
        bool point;
    };
    // A foot projects to 3.2 rows at 100 ft and to 0.16 at 2,000 ft.
    const Case cases[] = {
        {false, false, 100, true},  {false, true, 100, true}, {true, false, 100, false},
        {true, false, 2000, false}, {true, true, 100, false}, {true, true, 2000, true},
    };
    for (const Case& c : cases) {
        lists().clear();
        CParticle* p = new (std::nothrow) CParticle;
        p->setPosition(addVector(eye, SVector{0, 0, c.ahead}));
        p->setColour(255, 255, 255);
        if (c.facet) p->setFacet(999);
        if (c.luminous) p->setLuminous();
        // Set again for each case, so the fog flag checked below does not depend on what an
        // earlier case left behind.
        CMini3D::fogEnabled = 1;
        p->drawDetail();
        delete p;
        ASSERT_EQ(lists().size(), 1u);
        const SList& list = lists()[0];
        EXPECT_NEAR(north(list), c.ahead, 1e-3) << "at the particle's own position";
        EXPECT_EQ(list.flags & 0x01, 0) << "flat";
        EXPECT_EQ(list.vertices[0].diffuse, mini3DPaletteColour(quickMap[32767]));
        // A point is two pixels across (feet per pixel: depth over 319.3); a square one foot.
        const double expected = c.point ? 2 * c.ahead / (239.5 * 640.0 / 480.0) : 1.0;
        // The point's edge is 2 x depth / 319.33: 0.63 ft at 100 ft and 12.5 ft at 2,000 ft. It
        // grows with distance in feet so as to stay the same on the screen.
        EXPECT_NEAR(edge(list), expected, 1e-3) << c.facet << c.luminous << c.ahead;
        // A luminous square glows through the haze.
        const bool fogged = c.point || !c.luminous;
        // The far luminous facet is fogged even so, because at that size it draws as a point.
        EXPECT_EQ((list.flags & 0x08) != 0, fogged) << c.facet << c.luminous << c.ahead;
    }
    // A `CParticle` with the facet setting draws an untextured square; textures come only with
    // `CFacetEffect`.
    EXPECT_TRUE(textures().empty());
}

// Three particles spread round a point 300 ft ahead. The spread gives them different distances, so
// a list drawn at the wrong particle's place would show.
TEST_F(ParticleDrawing, GeneratorDrawsEveryParticleAndFacetsTheirTexture) {
    SParticleDescriptor d = longLived();
    std::strcpy(d.type, "fcte");
    d.facet = 1;
    d.positionMethod = 2;
    d.sphereRadius = 20;
    auto* g = new (std::nothrow) CFacetEffectGenerator;
    SParticleEmitterSetup setup;
    setup.position = addVector(eye, SVector{0, 0, 300});
    setup.rate = 30.0;
    setup.lifespan = 10.0;
    g->start(setup, d, "smoke.raw");
    frameStep = kStep100ms;
    g->simulate();
    ASSERT_EQ(g->particleCount(), 3);
    g->drawDetail();
    ASSERT_EQ(lists().size(), 3u);
    // The texture is bound once for each particle, not once for the whole generator.
    EXPECT_EQ(textures(), (std::vector<std::string>{"smoke.raw", "smoke.raw", "smoke.raw"}));
    for (int i = 0; i < 3; ++i) {
        const SList& list = lists()[i];
        EXPECT_EQ(list.flags & 0x01, 0x01) << "textured";
        EXPECT_EQ(list.vertices[0].diffuse, 0xFFFFFFFFu) << "the texture as it is";
        EXPECT_NEAR(edge(list), 1.0, 1e-3);
        // Each at its own particle, in list order.
        const SVector at = subtractPosition(g->particles()[i]->position(), eye);
        EXPECT_NEAR(north(list), at.z, 1e-2);
    }
    CParticleGenerator* base = g;
    delete base;
}

// Visual effects: generators handed to a recording owner instead of the situation.
class ParticleEffects : public Particles {
protected:
    static std::vector<CWorldObject*>& owned() {
        static std::vector<CWorldObject*> generators;
        return generators;
    }
    // Answering true accepts the generator, and from then on the owner has to delete it;
    // `TearDown` does so.
    static bool own(CWorldObject* generator) {
        owned().push_back(generator);
        return true;
    }
    void SetUp() override {
        Particles::SetUp();
        owned().clear();
        resetParticleEffects();
        previousOwner_ = setParticleEffectOwner(&own);
        savedSwitch_ = disableVisualFx;
        disableVisualFx = 0;
    }
    // The owned generators are deleted while the pools are still in use, and only then does the
    // base class reset the pools. The other way round, the deletes would touch slots already
    // handed back.
    void TearDown() override {
        for (CWorldObject* g : owned()) delete g;
        owned().clear();
        setParticleEffectOwner(previousOwner_);
        disableVisualFx = savedSwitch_;
        resetParticleEffects();
        Particles::TearDown();
    }
    const SPosition at = makePosition(47.0 * 3600, 8.0 * 3600, 1000.0);
    ParticleEffectOwner previousOwner_ = nullptr;
    int savedSwitch_ = 0;
};

// Emission is checked through the particles themselves, so a kind whose recipe was mixed up with
// another's would fail on its facet or luminous setting.
TEST_F(ParticleEffects, EachKindEmitsItsOwnParticlesAtThePoint) {
    struct Case {
        int kind;
        bool facet, luminous;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, true, false}};
    for (const Case& c : cases) {
        int key = 0;
        CParticleGenerator* g = showParticleEffect(&key, c.kind, at, 1);
        ASSERT_NE(g, nullptr) << c.kind;
        ASSERT_EQ(owned().back(), g);
        EXPECT_LT(subtractPosition(g->position(), at).length(), 1e-6);
        frameStep = kStep100ms;
        g->simulate();
        ASSERT_GT(g->particleCount(), 0) << c.kind;
        for (CParticle* p : g->particles()) {
            EXPECT_EQ(p->facet(), c.facet) << c.kind;
            EXPECT_EQ(p->luminous(), c.luminous) << c.kind;
            EXPECT_LT(subtractPosition(p->position(), at).length(), 3.0) << c.kind;
            EXPECT_GT(p->velocity().y, 0) << "thrown upward: " << c.kind;
        }
    }
    int key = 0;
    // Kinds outside 1 to 3 show nothing, and so does any kind while effects are switched off; the
    // count of 3 below proves that these four calls handed nothing to the owner.
    for (int kind : {0, 4, -1}) EXPECT_EQ(showParticleEffect(&key, kind, at, 1), nullptr);
    disableVisualFx = 1;
    EXPECT_EQ(showParticleEffect(&key, 1, at, 1), nullptr);
    EXPECT_EQ(owned().size(), 3u);
}

// The address passed first identifies the effect. Calling again with the same one moves its
// generator and restarts its age, so a continuing effect keeps one generator instead of taking a
// new one each time.
TEST_F(ParticleEffects, OneGeneratorFollowsAKeyUntilItGoes) {
    int skid = 0, touchdown = 0;
    CParticleGenerator* g = showParticleEffect(&skid, 1, at, 1);
    ASSERT_NE(g, nullptr);
    frameStep = kStep100ms;
    for (int i = 0; i < 10; ++i) g->simulate();  // 1 s: past its emission window
    const SPosition moved = addVector(at, SVector{0, 0, 80});
    EXPECT_EQ(showParticleEffect(&skid, 1, moved, 1), g) << "the same generator, moved";
    EXPECT_LT(subtractPosition(g->position(), moved).length(), 1e-6);
    // Older particles may die in the same step (random lifespans): look for new ones where it went.
    const auto nearMoved = [&] {
        int n = 0;
        for (CParticle* p : g->particles()) n += subtractPosition(p->position(), moved).length() < 3.0;
        return n;
    };
    // Moving the generator leaves its existing particles behind, 80 ft away. With none near the
    // new place beforehand, any found after the step are new.
    ASSERT_EQ(nearMoved(), 0);
    g->simulate();
    EXPECT_GT(nearMoved(), 0) << "emitting again";
    EXPECT_NE(showParticleEffect(&touchdown, 1, at, 1), g) << "another key, another generator";
    EXPECT_EQ(owned().size(), 2u);

    // Stopped, it makes nothing more and goes once its particles are gone.
    EXPECT_EQ(showParticleEffect(&skid, 1, moved, 1), g);  // its age starts again
    // A last argument of 0 stops the effect: the call answers null, but the generator stays with
    // its owner until it marks itself.
    EXPECT_EQ(showParticleEffect(&skid, 1, at, 0), nullptr);
    const int held = g->particleCount();
    g->simulate();
    EXPECT_LE(g->particleCount(), held);
    // Up to 10 s of steps, a bound that keeps a generator which never goes from hanging the test.
    for (int i = 0; i < 100 && !g->deleteMark(); ++i) g->simulate();
    ASSERT_TRUE(g->deleteMark());
    // Marked for deletion it is not taken again; deleted, its slot may be, by another.
    CParticleGenerator* next = showParticleEffect(&skid, 1, at, 1);
    // The old generator has not been deleted yet, so its slot is still taken and a different
    // address really means a different generator.
    EXPECT_NE(next, g);
    ASSERT_NE(next, nullptr);
    // Struck off the owner's list before the delete, or `TearDown` would delete it a second time.
    std::erase(owned(), g);
    delete g;
    // Deleting the old generator must not disturb the key, which by now leads to its successor.
    EXPECT_EQ(showParticleEffect(&skid, 1, at, 1), next);
}

// When the owner refuses, the effect code itself has to free the generator. Filling the pool to
// its exact size afterwards shows that no slot was lost.
TEST_F(ParticleEffects, AGeneratorNobodyTakesGoesBackToItsPool) {
    setParticleEffectOwner([](CWorldObject*) { return false; });
    int key = 0;
    EXPECT_EQ(showParticleEffect(&key, 2, at, 1), nullptr);
    // The whole pool is still there to take.
    setParticleEffectOwner(&own);
    // Sized once, so the elements never move: each address is a separate key and each call needs a
    // generator of its own.
    std::vector<int> keys(kParticleGeneratorPoolSize + 1);
    for (int i = 0; i < kParticleGeneratorPoolSize; ++i) ASSERT_NE(showParticleEffect(&keys[i], 2, at, 1), nullptr);
    EXPECT_EQ(showParticleEffect(&keys.back(), 2, at, 1), nullptr) << "a full pool shows nothing";
}

// Here drawing goes through the globe's sorted display list instead of a direct call, so the
// positions have to survive the change to the list's frame.
TEST_F(ParticleDrawing, OnTheGlobesListEachParticleDrawsWhereItIs) {
    CGlobe world;
    world.setViewPosition(eye);
    // 100 miles, with the fog starting at the same distance, keeps particles some 400 ft away well
    // inside the view.
    world.drawDistance = 100 * 5280.0f;
    world.fogStart = 100 * 5280.0f;
    world.fogEnd = 101 * 5280.0f;
    world.eyeVector = SVector{0, 0, 0};
    for (SLoadedTileRecord& r : world.current) r = SLoadedTileRecord{};
    // Only the first record names a tile, the one under the eye; the rest were blanked in the loop
    // above.
    world.current[0].column = halfGlobeTileX(eye);
    world.current[0].row = detailTileZ(eye) / 32;
    CGlobe* savedGlobe = globe;
    globe = &world;
    SParticleDescriptor d = longLived();
    d.positionMethod = 2;
    d.sphereRadius = 40;
    Generator g = makeGenerator(50.0, 0, d);
    g->keepEmittingAt(addVector(eye, SVector{30, 5, 400}));
    frameStep = kStep100ms;
    g->simulate();
    ASSERT_EQ(g->particleCount(), 5);
    g->submitForDrawing();
    // The generator enters the list as one item and draws its five particles when that item's turn
    // comes.
    EXPECT_EQ(world.displayList.count, 1);
    world.sortDisplayList();
    world.drawDisplayList();
    globe = savedGlobe;
    ASSERT_EQ(lists().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const SVector want = world.eyeRelative(g->particles()[i]->position());
        const SVector got = fromEye(lists()[i]);
        EXPECT_LT((got - want).length(), 0.05) << i;
        // Guards the comparison above: if the particles all sat at the origin, drawing every one
        // of them there would pass too. A radius of 40 puts them 20 to 60 ft out.
        EXPECT_GT(subtractPosition(g->particles()[i]->position(), g->position()).length(), 1.0)
            << "apart from the origin";
    }
}

// The clone takes new particles from the same pool, 3 + 3 = 6 in use, so either generator can be
// deleted without freeing the other's.
TEST_F(Particles, CloneCopiesParticlesIntoThePools) {
    auto g = makeGenerator(30.0, 0, longLived());
    frameStep = kStep100ms;
    g->simulate();
    Generator copy(static_cast<CParticleGenerator*>(g->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->particleCount(), 3);
    EXPECT_EQ(particlesInUse(), 6);
    EXPECT_NE(copy->particles()[0], g->particles()[0]);
}

// Each row has one bad setting and is valid otherwise, so the message can come from that setting
// alone. Starting the generator accepts it; the stop comes with the first emission.
TEST_F(Particles, BadDescriptorsStop) {
    struct Case {
        std::int32_t position;
        std::int32_t velocity;
        SVector normal;
        const char* message;
    } cases[] = {
        {4, 1, {0, 1, 0}, "Unknown position info in particle descriptor"},
        {1, 3, {0, 1, 0}, "Unknown velocity info in particle descriptor"},
        {3, 1, {0, 0, 0}, "nonzero normal needed for SetParticlePositionsCircle"},
    };
    for (const Case& c : cases) {
        // While this is in scope a fatal stop arrives as a `FatalError` exception, which lets the
        // loop go on to the next row.
        ScopedFatalCatcher catcher;
        SParticleDescriptor d = longLived();
        d.positionMethod = c.position;
        d.velocityMethod = c.velocity;
        d.circleNormal = c.normal;
        auto g = makeGenerator(10.0, 0, d);
        frameStep = kStep100ms;
        try {
            g->simulate();
            ADD_FAILURE() << "no stop for " << c.message;
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Writes a generator, reads it into a new one and writes that again. Comparing the two texts also
// covers fields that are not checked one by one.
TEST_F(Particles, GeneratorRoundTripsThroughItsTextAndHoldsNoParticles) {
    SParticleDescriptor d = longLived();
    d.positionMethod = 3;
    d.circleNormal = {0, 0, 1};
    d.circleRadius = 12.5;
    d.velocityMethod = 2;
    d.coneAxis = {0, 1, 0};
    d.coneSpread = 0.25;
    d.speed = 40.0;
    d.speedSpread = 2.0;
    d.facet = 1;
    d.luminous = 1;
    d.red = 200;
    d.green = 100;
    d.blue = 50;
    auto g = makeGenerator(30.0, 7, d, 9.0, 4.0);
    frameStep = kStep100ms;
    g->simulate();
    ASSERT_EQ(g->particleCount(), 3);

    CMemoryStream out(1u << 16, "levl", 1, CStream::kTextMode);
    g->writeTo(out, nullptr, nullptr);
    const std::string text = out.getData();
    EXPECT_NE(text.find("<pcnt>"), std::string::npos);
    EXPECT_NE(text.find("---- rgb color ----"), std::string::npos);

    // The stream is given a pointer to writable data, so it gets a copy and `text` stays intact
    // for the comparison at the end.
    std::string copyText = text;
    CMemoryStream in(copyText.data(), static_cast<std::uint32_t>(copyText.size()), "levl", 0, CStream::kTextMode);
    Generator read(new (std::nothrow) CParticleGenerator);
    read->readFrom(in, 0);
    // The first generator held 3 when it was written; the recipe is stored, but its particles are
    // not restored.
    EXPECT_EQ(read->particleCount(), 0);
    const SParticleDescriptor& r = read->descriptor();
    EXPECT_STREQ(r.type, "ptcl");
    EXPECT_EQ(r.positionMethod, 3);
    EXPECT_DOUBLE_EQ(r.circleNormal.z, 1.0);
    EXPECT_DOUBLE_EQ(r.circleRadius, 12.5);
    EXPECT_EQ(r.velocityMethod, 2);
    EXPECT_DOUBLE_EQ(r.coneSpread, 0.25);
    EXPECT_DOUBLE_EQ(r.speedSpread, 2.0);
    EXPECT_EQ(r.facet, 1);
    EXPECT_EQ(r.luminous, 1);
    EXPECT_EQ(r.blue, 50);

    CMemoryStream again(1u << 16, "levl", 1, CStream::kTextMode);
    read->writeTo(again, nullptr, nullptr);
    std::string second = again.getData();
    // Only the particle count differs: the read generator holds none.
    const auto at = text.find("<pcnt>");
    // Compares everything up to the count's tag, since the number after it is 3 in one text and 0
    // in the other.
    EXPECT_EQ(second.substr(0, at), text.substr(0, at));
}

// 256 x 1e12 and 65536 x 1e30 are far outside 32 bits, and converting such a double to an integer
// is undefined in C++, so the values must be clamped first. The southward axis tests the lower
// limit, the lifespan the upper.
TEST_F(Particles, OutOfRangeRecipeValuesSaturate) {
    SParticleDescriptor d;
    d.velocityMethod = 2;
    d.coneAxis = {0, 0, -1};
    d.speed = 1e12;
    d.lifespan = 1e30;
    auto g = makeGenerator(10.0, 0, d);
    frameStep = kStep100ms;
    g->simulate();
    ASSERT_EQ(g->particleCount(), 1);
    EXPECT_EQ(g->particles()[0]->velocity().z, static_cast<double>(INT32_MIN));
    EXPECT_EQ(g->particles()[0]->lifetime(), INT32_MAX);
}

}  // namespace
