#include "core/sim/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr std::int32_t kStep50ms = 3277;  // 0.05 s in 1/65536 s, rounded
constexpr std::int32_t kStep100ms = 6554;

// A registry that makes both particle kinds, empty pools, and the frame step put back.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        previousRegistry_ = gZylInstance;
        registry_.registerClass(category::ptcl, makeTag("ptcl"), &newObject<CParticle>);
        registry_.registerClass(category::ptcl, makeTag("fcte"), &newObject<CFacetEffect>);
        gZylInstance = &registry_;
        previousStep_ = frameStep;
        resetAll();
    }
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
    static SParticleDescriptor longLived() {
        SParticleDescriptor d;
        d.lifespan = 100.0;
        return d;
    }

    CZylInstance registry_;
    CZylInstance* previousRegistry_ = nullptr;
    std::int32_t previousStep_ = 0;
};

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
        g.reset();
        EXPECT_EQ(particlesInUse(), 0);  // the generator gave its particles back
    }
}

TEST_F(Particles, PoolHoldsFiveHundredAndReusesFreedSlots) {
    CParticle* live[kParticlePoolSize];
    for (auto*& p : live) {
        p = new (std::nothrow) CParticle;
        ASSERT_NE(p, nullptr);
    }
    EXPECT_EQ(new (std::nothrow) CParticle, nullptr);  // the 501st
    delete live[123];
    CParticle* again = new (std::nothrow) CParticle;
    EXPECT_EQ(again, live[123]);
    live[123] = again;
    for (auto* p : live) delete p;
    EXPECT_EQ(particlesInUse(), 0);
}

TEST_F(Particles, FullPoolEndsEmissionAndDropsTheTime) {
    auto g = makeGenerator(600.0, 0, longLived());
    frameStep = kMaxFrameStep;  // 150 a step
    for (int i = 0; i < 4; ++i) g->simulate();
    EXPECT_EQ(g->particleCount(), kParticlePoolSize);
    EXPECT_EQ(g->creationTimer(), 0);
    // One particle ends: the next step makes exactly one.
    g->particles()[7]->markForDeletion();
    g->simulate();
    EXPECT_EQ(g->particleCount(), kParticlePoolSize);
    EXPECT_EQ(particlesInUse(), kParticlePoolSize);
}

TEST_F(Particles, StopTimeEndsEmissionAndTheGeneratorGoesWithItsLastParticle) {
    SParticleDescriptor d;
    d.lifespan = 0.5;
    auto g = makeGenerator(10.0, 0, d, 3.0, 2.0);
    frameStep = kStep100ms;
    int madeAfterStop = 0;
    int gone = -1;
    for (int i = 0; i < 40 && gone < 0; ++i) {
        const std::int32_t before = g->particleCount();
        g->simulate();
        if (i >= 20 && g->particleCount() > before) ++madeAfterStop;
        if (g->deleteMark()) gone = i;
    }
    EXPECT_EQ(madeAfterStop, 0);
    EXPECT_EQ(gone, 29);  // the first step whose age passes 3 s; the particles ended before
    EXPECT_EQ(g->particleCount(), 0);
}

TEST_F(Particles, ZeroStopTimeEmitsForEver) {
    SParticleDescriptor d;
    d.lifespan = 0.25;
    auto g = makeGenerator(10.0, 0, d, 1.0, 0.0);
    frameStep = kStep100ms;
    for (int i = 0; i < 100; ++i) g->simulate();
    EXPECT_GT(g->particleCount(), 0);
    EXPECT_EQ(g->deleteMark(), 0);
}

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
                EXPECT_GT(v.dot(offset), 0.0);
            }
        }
    }
}

TEST_F(Particles, ParticlesAgeAndMove) {
    CParticle* p = new (std::nothrow) CParticle;
    const SPosition start = makePosition(47.0 * 3600, 8.0 * 3600, 1000.0);
    p->setPosition(start);
    p->setVelocity(0, 10, 0);
    p->setLifetime(65536);
    frameStep = 32768;
    p->simulate();
    EXPECT_NEAR(p->position().altitude, 1005.0, 1e-6);
    EXPECT_FALSE(p->isDead());
    p->simulate();
    EXPECT_FALSE(p->isDead());  // age equals lifetime: not yet over
    p->simulate();
    EXPECT_TRUE(p->isDead());
    delete p;
}

TEST_F(Particles, FacetGeneratorGivesItsTexture) {
    SParticleDescriptor d = longLived();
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
    delete base;  // back to the facet generators' pool
    EXPECT_EQ(particlesInUse(), 0);
    EXPECT_NE(new (std::nothrow) CFacetEffectGenerator, nullptr);
}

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

    std::string copyText = text;
    CMemoryStream in(copyText.data(), static_cast<std::uint32_t>(copyText.size()), "levl", 0, CStream::kTextMode);
    Generator read(new (std::nothrow) CParticleGenerator);
    read->readFrom(in, 0);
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
    EXPECT_EQ(second.substr(0, at), text.substr(0, at));
}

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
