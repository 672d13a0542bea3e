// Particle systems: generators placed in the world emit short-lived particles (points, flat
// squares or textured squares), move and age them, and go once their life and their last
// particle are over. Every class lives in a fixed pool made once for the program, so making a
// particle never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sim/worldobject.h"
#include "support/stringsb.h"

// The recipe for the particles of one generator.
struct SParticleDescriptor : CStreamableObject {
    char type[5] = {'p', 't', 'c', 'l', 0};  // the class tag in the `ptcl` family
    SPosition origin{};
    std::int32_t positionMethod = 1;  // 1 point, 2 sphere, 3 circle
    SVector circleNormal{};
    double circleRadius = 0.0;
    double sphereRadius = 0.0;
    std::int32_t velocityMethod = 1;  // 1 radial, 2 cone
    SVector coneAxis{};
    double coneSpread = 0.0;
    double speed = 0.0;
    double speedSpread = 0.0;
    double lifespan = 0.0;
    double lifespanSpread = 0.0;
    std::int32_t facet = 0;
    std::int32_t size = 256;
    std::int32_t red = 0, green = 0, blue = 0;
    std::int32_t luminous = 0;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void assign(const SParticleDescriptor& other) { *this = other; }
};

struct SParticleEmitterSetup {
    SPosition position{};
    double lifespan = 0.0;  // seconds
    double stopTime = 0.0;  // seconds
    double rate = 0.0;      // particles per second
    std::int32_t maximumParticles = 0;
};

class CParticle : public CWorldObject {
public:
    CParticle();
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* object) noexcept;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("ptcl"), out); }

    virtual void setVelocity(std::int32_t x, std::int32_t y, std::int32_t z);
    virtual void setLifetime(std::int32_t lifetime) { lifetime_ = lifetime; }
    virtual void setColour(std::int32_t red, std::int32_t green, std::int32_t blue);
    virtual void setLuminous() { luminous_ = true; }
    virtual void storeUnread(std::int32_t value) { unread_ = value; }
    virtual void clearFacet() { facet_ = false; }
    virtual void setFacet(std::int32_t) { facet_ = true; }
    virtual bool isDead() const { return deleteMark_ != 0; }
    virtual void assign(const CParticle& other);
    virtual int emptyStep() { return 0; }
    virtual void updateColourIndex();
    virtual void age();
    virtual void move();

    CWorldObject* clone() override;
    void drawDetail() override;
    void simulate() override;
    void setPosition(const SPosition& position) override { position_ = position; }
    // Particles fly every frame (move).
    bool movesBySimulation() const override { return true; }
    void markForDeletion() override { deleteMark_ = 1; }

    const SVector& velocity() const { return velocity_; }
    std::int32_t lifetime() const { return lifetime_; }
    bool facet() const { return facet_; }
    bool luminous() const { return luminous_; }
    std::uint8_t colourIndex() const { return colourIndex_; }

protected:
    // The square of a facet particle, edge in feet: flat in its colour.
    virtual void drawFacet(float edge);

    SVector velocity_{};
    std::int32_t age_ = 0;
    std::int32_t lifetime_ = 0;  // 0: unlimited
    bool facet_ = false;
    std::int32_t size_ = 256;
    std::uint8_t colourIndex_;
    std::int32_t red_ = 0, green_ = 0, blue_ = 0;
    bool luminous_ = false;
    std::int32_t unread_ = 0;
};

class CFacetEffect : public CParticle {
public:
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* object) noexcept;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("fcte"), out); }
    virtual void setTexture(const char* name) { texture_ = name; }
    void assign(const CParticle& other) override;
    CWorldObject* clone() override;
    const StringSB& texture() const { return texture_; }

protected:
    // Textured with its texture instead.
    void drawFacet(float edge) override;

    StringSB texture_;
};

class CParticleGenerator : public CWorldObject {
public:
    CParticleGenerator();
    ~CParticleGenerator() override;
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* object) noexcept;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("pgen"), out); }

    virtual void initParticle();
    virtual void start(const SParticleEmitterSetup& setup, const SParticleDescriptor& descriptor);
    virtual void assign(const CParticleGenerator& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CWorldObject* clone() override;
    void drawDetail() override;
    void simulate() override;

    // Effects that follow a moving point: the origin moves there and the emission window
    // starts again; the particles already made stay where they are.
    void keepEmittingAt(const SPosition& at);
    // It follows its emitter every frame (keepEmittingAt).
    bool movesBySimulation() const override { return true; }
    // Ends the emission now; the generator goes once its particles are gone.
    void stopEmitting();

    std::int32_t particleCount() const { return count_; }
    const std::vector<CParticle*>& particles() const { return particles_; }
    const SParticleDescriptor& descriptor() const { return descriptor_; }
    std::int32_t creationTimer() const { return creationTimer_; }

protected:
    void deleteParticles();

    SVector velocity_{};
    CParticle* initialising_ = nullptr;
    // Reserved for the whole particle pool once, so appending never allocates.
    std::vector<CParticle*> particles_;
    std::int32_t creationRate_ = 0;  // 16.16 per second
    std::int32_t creationTimer_ = 0;
    std::int32_t lifespan_ = 0;
    std::int32_t ageTimer_ = 0;
    std::int32_t stopTime_ = 0;
    std::int32_t count_ = 0;
    std::int32_t maximum_ = 0;
    SParticleDescriptor descriptor_;
};

class CFacetEffectGenerator : public CParticleGenerator {
public:
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* object) noexcept;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("fctg"), out); }
    virtual void start(const SParticleEmitterSetup& setup, const SParticleDescriptor& descriptor, const char* texture);
    using CParticleGenerator::start;
    void initParticle() override;
    void assign(const CParticleGenerator& other) override;
    CWorldObject* clone() override;

protected:
    StringSB texture_;
};

constexpr int kParticlePoolSize = 500;
constexpr int kParticleGeneratorPoolSize = 50;
constexpr int kFacetEffectPoolSize = 100;
constexpr int kFacetEffectGeneratorPoolSize = 50;

// The pools' resets, which the class registry runs: every object free, next-index 0.
void resetParticles();
void resetParticleGenerators();
void resetFacetEffects();
void resetFacetEffectGenerators();
// Objects in use in each pool (particles, generators, facet effects, facet generators).
int particlesInUse();

// Visual effects shown as particles, by kind: 1 smoke or dust, 2 sparks, 3 splash. With `on`,
// starts a generator for the effect at the position and hands it to the world; while the
// generator the same key started last for the kind still lives, that one moves there and
// keeps emitting instead. Without `on` that generator stops emitting. Returns the generator;
// null for other kinds, with no world to take it, with the visual effects switched off or a
// full pool.
CParticleGenerator* showParticleEffect(const void* key, int kind, const SPosition& at, int on);
// What takes a new effect generator into the world; by default the situation's addObject
// (none without a situation). Returns the previous one; null restores the default.
using ParticleEffectOwner = bool (*)(CWorldObject* generator);
ParticleEffectOwner setParticleEffectOwner(ParticleEffectOwner owner);
// Forgets every key (a new situation).
void resetParticleEffects();
