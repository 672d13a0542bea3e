/*
 * Emits, moves, ages and draws particles whose storage comes from fixed pools. A generator's
 * simulate() steps its particles, deletes the dead ones, then creates new ones through
 * gZylInstance and sets them up in initParticle() from the descriptor that start() copied in. The
 * generator owns the particles in its list and deletes them with itself. showParticleEffect()
 * builds on this: it starts a generator from a built-in recipe, hands it to an owner and remembers
 * it by key, so that later calls move or stop the same one.
 */
#include "core/sim/particles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/zylinstance.h"
#include "core/sim/airportdraw.h"
#include "core/sim/situation.h"
#include "core/weather/effectspawn.h"
#include "engine/framebuffer.h"
#include "engine/mini3d_points.h"
#include "platform/random.h"
#include "support/gtfo.h"

namespace {

// A fixed pool of raw slots with a used flag each; the search starts at the last slot taken.
template <class T, int N>
struct TPool {
    // Raw aligned bytes: taking a slot constructs nothing, the new expression does that in the
    // memory returned.
    alignas(T) unsigned char slots[N][sizeof(T)];
    bool used[N] = {};
    int next = 0;

    // Null when the pool is full or the size exceeds a slot, as for a larger derived class without
    // its own operators. The class operators are noexcept, so new (std::nothrow) then gives null
    // and runs no constructor.
    void* take(std::size_t size) {
        if (size > sizeof(T)) return nullptr;
        if (!used[next]) {
            used[next] = true;
            return slots[next];
        }
        int i = next;
        for (int step = 1; step < N; ++step) {
            i = (next + step) % N;
            if (!used[i]) {
                used[i] = true;
                next = i;
                return slots[i];
            }
        }
        // Full: the next search begins at the slot tried last. With N = 4 and next = 2 the tries
        // are 2, 3, 0, 1, and next becomes 1.
        next = i;
        return nullptr;
    }
    // Accepts only the start of a slot in this pool: with 100-byte slots, offset 200 frees slot 2
    // and offset 250 is refused.
    void give(void* object) {
        auto* bytes = static_cast<unsigned char*>(object);
        const auto offset = bytes - &slots[0][0];
        if (offset < 0 || offset >= static_cast<std::ptrdiff_t>(sizeof slots) || offset % sizeof(T) != 0) {
            GTFO("Bad pointer passed to CParticle::delete");
            return;
        }
        used[offset / sizeof(T)] = false;
    }
    // Runs no destructors. Old pointers into the pool must not be used afterwards, since take()
    // may hand their slots out again.
    void reset() {
        std::memset(used, 0, sizeof used);
        next = 0;
    }
    int inUse() const {
        int n = 0;
        for (bool u : used) n += u ? 1 : 0;
        return n;
    }
};

TPool<CParticle, kParticlePoolSize> particlePool;
TPool<CFacetEffect, kFacetEffectPoolSize> facetPool;
TPool<CParticleGenerator, kParticleGeneratorPoolSize> generatorPool;
TPool<CFacetEffectGenerator, kFacetEffectGeneratorPoolSize> facetGeneratorPool;

// The spread is the full width, not the distance to either side: with a random unit from 0 to 1, a
// spread of 2 gives -1 to 1.
double spreadTerm(double spread) { return (platform::nextRandomUnit() - 0.5) * spread; }

// Values from data may be out of range or not numbers: they saturate instead of overflowing.
std::int32_t toInt32(double value) {
    // NaN is the one value unequal to itself; converting it or an out-of-range value to an integer
    // is undefined.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Timers wrap as the 32-bit counters they are rather than overflow.
std::int32_t addWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

// Clears the pool's flags and touches no generator's list, so a generator must not go on using
// particles it held before.
void resetParticles() { particlePool.reset(); }
void resetParticleGenerators() { generatorPool.reset(); }
void resetFacetEffects() { facetPool.reset(); }
void resetFacetEffectGenerators() { facetGeneratorPool.reset(); }
int particlesInUse() { return particlePool.inUse() + facetPool.inUse(); }

// ---- descriptor

int SParticleDescriptor::handleTag(const char* tagText, CStream& stream) {
    // Each case reads the same values in the same order as writeBody() writes them; change both
    // together.
    switch (makeTag(tagText)) {
        case makeTag("type"): {
            StringSB text;
            stream.readString(text);
            // Four characters are kept because simulate() passes type to makeTag() to choose the
            // class it creates.
            std::memset(type, 0, sizeof type);
            std::snprintf(type, sizeof type, "%.4s", text.text());
            return kHandled;
        }
        case makeTag("posm"):
            stream.readInt(positionMethod);
            return kHandled;
        case makeTag("cpsi"):
            stream.readVector(circleNormal);
            stream.readDouble(circleRadius);
            return kHandled;
        case makeTag("spsr"):
            stream.readDouble(sphereRadius);
            return kHandled;
        case makeTag("velm"):
            stream.readInt(velocityMethod);
            return kHandled;
        case makeTag("cnvi"):
            stream.readVector(coneAxis);
            stream.readDouble(coneSpread);
            return kHandled;
        case makeTag("sped"):
            stream.readDouble(speed);
            stream.readDouble(speedSpread);
            return kHandled;
        case makeTag("life"):
            stream.readDouble(lifespan);
            stream.readDouble(lifespanSpread);
            return kHandled;
        case makeTag("fcet"):
            stream.readInt(facet);
            return kHandled;
        case makeTag("lumi"):
            stream.readInt(luminous);
            return kHandled;
        case makeTag("colr"):
            stream.readInt(red);
            stream.readInt(green);
            stream.readInt(blue);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void SParticleDescriptor::writeBody(CStream& stream) {
    // The body is written only when the stream's current tag is levl.
    if (makeTag(stream.getTag()) != makeTag("levl")) return;
    stream.writeTag("type", "---- type ----");
    stream.writeString(StringSB(type));
    stream.writeTag("posm", "---- position method ----");
    stream.writeInt(positionMethod);
    stream.writeTag("cpsi", "---- circle position info ----");
    stream.writeVector(circleNormal);
    stream.writeDouble(circleRadius);
    stream.writeTag("spsr", "---- sphere pos radius ----");
    stream.writeDouble(sphereRadius);
    stream.writeTag("velm", "---- velocity method ----");
    stream.writeInt(velocityMethod);
    stream.writeTag("cnvi", "---- cone velocity info ----");
    stream.writeVector(coneAxis);
    stream.writeDouble(coneSpread);
    stream.writeTag("sped", "---- speed, speed spread ----");
    stream.writeDouble(speed);
    stream.writeDouble(speedSpread);
    stream.writeTag("life", "---- lifespan, lifespan spread ----");
    stream.writeDouble(lifespan);
    stream.writeDouble(lifespanSpread);
    stream.writeTag("fcet", "---- facet ----");
    stream.writeInt(facet);
    stream.writeTag("lumi", "---- luminous ----");
    stream.writeInt(luminous);
    stream.writeTag("colr", "---- rgb color ----");
    stream.writeInt(red);
    stream.writeInt(green);
    stream.writeInt(blue);
}

// ---- particles

CParticle::CParticle() : colourIndex_(quickMap[0]) {}

void* CParticle::operator new(std::size_t size, const std::nothrow_t&) noexcept { return particlePool.take(size); }
void CParticle::operator delete(void* object) noexcept { particlePool.give(object); }
void* CFacetEffect::operator new(std::size_t size, const std::nothrow_t&) noexcept { return facetPool.take(size); }
// A generator deletes both kinds through CParticle pointers and relies on a virtual destructor to
// reach the operator, and so the pool, of the object's own class.
void CFacetEffect::operator delete(void* object) noexcept { facetPool.give(object); }

void CParticle::setVelocity(std::int32_t x, std::int32_t y, std::int32_t z) {
    velocity_ = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
}

// The index is refreshed at once because a new particle can be drawn before its first simulate().
void CParticle::setColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
    updateColourIndex();
}

void CParticle::updateColourIndex() {
    // Out-of-range components are clamped so the lookup stays inside the map.
    auto five = [](std::int32_t c) { return c < 0 ? 0 : (c > 255 ? 31 : c / 8); };
    // Five bits for each component, 15 in all: 200, 200, 190 become 25, 25, 23 and the index (25 *
    // 32 + 25) * 32 + 23 = 26423.
    colourIndex_ = quickMap[(five(red_) * 32 + five(green_)) * 32 + five(blue_)];
}

// The fields CParticle adds are copied by hand; a new one has to be added here, or clones lose it.
void CParticle::assign(const CParticle& other) {
    copyFrom(other);
    velocity_ = other.velocity_;
    age_ = other.age_;
    lifetime_ = other.lifetime_;
    facet_ = other.facet_;
    size_ = other.size_;
    colourIndex_ = other.colourIndex_;
    red_ = other.red_;
    green_ = other.green_;
    blue_ = other.blue_;
    luminous_ = other.luminous_;
    unread_ = other.unread_;
}

void CFacetEffect::assign(const CParticle& other) {
    CParticle::assign(other);
    // A plain particle may be the source too: the shared fields are copied and the texture stays
    // as it was.
    if (auto* facet = dynamic_cast<const CFacetEffect*>(&other)) texture_ = facet->texture_;
}

// Null when the pool is full, which CParticleGenerator::assign() allows for.
CWorldObject* CParticle::clone() {
    auto* copy = new (std::nothrow) CParticle;
    if (copy) copy->assign(*this);
    return copy;
}

CWorldObject* CFacetEffect::clone() {
    auto* copy = new (std::nothrow) CFacetEffect;
    if (copy) copy->assign(*this);
    return copy;
}

// A lifetime of zero or less never runs out. Otherwise the particle dies once its age has passed
// the lifetime: with a lifetime of 65536 and steps of 1092, the age is 65520 after 60 steps and
// the 61st marks it. The generator does the deleting.
void CParticle::age() {
    if (lifetime_ <= 0) return;
    age_ = addWrapping(age_, frameStep);
    if (lifetime_ < age_) markForDeletion();
}

// frameStep counts 1/65,536 s, so a step of 32768 moves the particle by half its velocity.
void CParticle::move() {
    const double seconds = static_cast<double>(frameStep) / 65536.0;
    position_ = addVector(position_, velocity_ * seconds);
}

void CParticle::simulate() {
    age();
    emptyStep();
    // Looking the index up at each step picks up a change in quickMap's contents.
    updateColourIndex();
    move();
}

// Sizes are in the 3D layer's model units, 1/256 ft.
void CParticle::drawDetail() {
    placeModelOrigin(position_);
    const float edge = static_cast<float>(size_) / 256.0f;
    // A luminous square spanning fewer than two rows is drawn as a point; a facet that is not
    // luminous stays a square however small it gets.
    if (!facet_ || (luminous_ && mini3DRowsSpanned(edge) < 2)) {
        drawMini3DPoint(mini3DPaletteColour(colourIndex_));
        return;
    }
    drawFacet(edge);
}

// A luminous particle keeps its colour through the haze: it is drawn without fog.
void CParticle::drawFacet(float edge) {
    drawMini3DFacingSquare(edge, mini3DPaletteColour(colourIndex_), nullptr, luminous_);
}

void CFacetEffect::drawFacet(float edge) {
    // A fresh reference each draw: the cache finds the texture by its name. The texture
    // stands in for the colour, shown as it is.
    STextureRef ref;
    std::strncpy(ref.name, texture_.text(), sizeof ref.name - 1);
    drawMini3DFacingSquare(edge, 0xFFFFFFFFu, &ref, luminous_);
}

// ---- generators

CParticleGenerator::CParticleGenerator() { gestalt_ |= 3; }

CParticleGenerator::~CParticleGenerator() { deleteParticles(); }

void* CParticleGenerator::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return generatorPool.take(size);
}
void CParticleGenerator::operator delete(void* object) noexcept { generatorPool.give(object); }
void* CFacetEffectGenerator::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return facetGeneratorPool.take(size);
}
void CFacetEffectGenerator::operator delete(void* object) noexcept { facetGeneratorPool.give(object); }

void CParticleGenerator::deleteParticles() {
    for (CParticle* particle : particles_) delete particle;
    particles_.clear();
}

// Also restarts a running generator: its timers return to zero and its old particles go. Seconds
// and particles per second are both scaled by 65536, so 0.5 s becomes 32768 and a rate of 30
// becomes 1966080.
void CParticleGenerator::start(const SParticleEmitterSetup& setup, const SParticleDescriptor& descriptor) {
    ageTimer_ = 0;
    creationTimer_ = 0;
    stopTime_ = 0;
    deleteParticles();
    count_ = 0;
    initialising_ = nullptr;
    position_ = setup.position;
    lifespan_ = toInt32(setup.lifespan * 65536.0);
    stopTime_ = toInt32(setup.stopTime * 65536.0);
    creationRate_ = toInt32(setup.rate * 65536.0);
    // Zero means no limit in simulate().
    maximum_ = setup.maximumParticles;
    descriptor_.assign(descriptor);
    // Set after assign() so that the setup's position replaces the origin that came with the
    // descriptor.
    descriptor_.origin = setup.position;
}

void CFacetEffectGenerator::start(const SParticleEmitterSetup& setup, const SParticleDescriptor& descriptor,
                                  const char* texture) {
    CParticleGenerator::start(setup, descriptor);
    texture_ = texture;
}

// Clones the particles, so that each generator owns and deletes its own. The source must be
// another generator, because this one's list is emptied before the copying starts.
void CParticleGenerator::assign(const CParticleGenerator& other) {
    copyFrom(other);
    velocity_ = other.velocity_;
    creationRate_ = other.creationRate_;
    creationTimer_ = other.creationTimer_;
    lifespan_ = other.lifespan_;
    ageTimer_ = other.ageTimer_;
    stopTime_ = other.stopTime_;
    count_ = other.count_;
    maximum_ = other.maximum_;
    deleteParticles();
    // Room for both particle pools in full, so the list does not reallocate while its particles
    // come from them.
    if (!other.particles_.empty()) particles_.reserve(kParticlePoolSize + kFacetEffectPoolSize);
    for (CParticle* particle : other.particles_) {
        CWorldObject* copy = particle->clone();
        // A full pool leaves the copy short; the count follows what was copied.
        if (copy) particles_.push_back(static_cast<CParticle*>(copy));
    }
    count_ = static_cast<std::int32_t>(particles_.size());
    descriptor_.assign(other.descriptor_);
}

void CFacetEffectGenerator::assign(const CParticleGenerator& other) {
    CParticleGenerator::assign(other);
    if (auto* facet = dynamic_cast<const CFacetEffectGenerator*>(&other)) texture_ = facet->texture_;
}

CWorldObject* CParticleGenerator::clone() {
    auto* copy = new (std::nothrow) CParticleGenerator;
    if (copy) copy->assign(*this);
    return copy;
}

CWorldObject* CFacetEffectGenerator::clone() {
    auto* copy = new (std::nothrow) CFacetEffectGenerator;
    if (copy) copy->assign(*this);
    return copy;
}

int CParticleGenerator::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("vel_"):
            stream.readVector(velocity_);
            return kHandled;
        case makeTag("crte"):
            stream.readInt(creationRate_);
            return kHandled;
        case makeTag("pttm"):
            stream.readInt(creationTimer_);
            return kHandled;
        case makeTag("life"):
            // An integer in 1/65,536 s; the descriptor's tag of the same name holds two doubles in
            // seconds.
            stream.readInt(lifespan_);
            return kHandled;
        case makeTag("aget"):
            stream.readInt(ageTimer_);
            return kHandled;
        case makeTag("stop"):
            stream.readInt(stopTime_);
            return kHandled;
        case makeTag("pcnt"): {
            // The particles are never stored: the count is what the generator holds.
            std::int32_t ignored = 0;
            // The value still has to be read to bring the stream to the next tag.
            stream.readInt(ignored);
            return kHandled;
        }
        case makeTag("maxp"):
            stream.readInt(maximum_);
            return kHandled;
        case makeTag("ptds"):
            descriptor_.readFrom(stream, 0);
            return kHandled;
        default:
            return CWorldObject::handleTag(tagText, stream);
    }
}

void CParticleGenerator::writeBody(CStream& stream) {
    if (stream.callerIs("levl")) {
        stream.writeTag("vel_", "---- velocity ----");
        stream.writeVector(velocity_);
        stream.writeTag("crte", "---- creation rate ----");
        stream.writeInt(creationRate_);
        stream.writeTag("pttm", "---- particle timer ----");
        stream.writeInt(creationTimer_);
        stream.writeTag("life", "---- lifespan ----");
        stream.writeInt(lifespan_);
        stream.writeTag("aget", "---- age timer ----");
        stream.writeInt(ageTimer_);
        stream.writeTag("stop", "---- stop time ----");
        stream.writeInt(stopTime_);
        stream.writeTag("pcnt", "---- particle count ----");
        stream.writeInt(count_);
        stream.writeTag("maxp", "---- max particles ----");
        stream.writeInt(maximum_);
        stream.writeTag("ptds", "---- particle descriptor ----");
        descriptor_.writeTo(stream, nullptr, nullptr);
    }
    CWorldObject::writeBody(stream);
}

void CParticleGenerator::drawDetail() {
    for (CParticle* particle : particles_) particle->drawDetail();
}

// Steps the existing particles, then creates new ones, then ages the generator. A new particle
// therefore takes its first step in the next call.
void CParticleGenerator::simulate() {
    for (std::size_t i = 0; i < particles_.size();) {
        CParticle* particle = particles_[i];
        particle->simulate();
        if (!particle->isDead()) {
            ++i;
            continue;
        }
        // The index stays put, since the next particle has moved into this place. Erasing before
        // deleting keeps a dangling pointer out of the list.
        particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(i));
        if (--count_ < 0) GTFO("Particle generator's count is negative");
        if (count_ != static_cast<std::int32_t>(particles_.size()))
            GTFO("Particle list and particle count don't match");
        delete particle;
    }

    // Zero emits without end, a negative stop time not at all. A stop time of 19660 (0.3 s) with
    // steps of 1092 allows emission in 19 steps, at ages 0 to 19656.
    if (stopTime_ == 0 || (stopTime_ > 0 && ageTimer_ < stopTime_)) {
        creationTimer_ = addWrapping(creationTimer_, frameStep);
        // Both factors are scaled by 65536, so the upper 32 bits of the product are whole
        // particles. At a rate of 30 (1966080) and steps of 1092, two steps give 0.9998, so none,
        // and three give 1.4996, so one. While n is 0 the timer keeps its time, which lets slow
        // rates add up over frames.
        const auto product = static_cast<std::int64_t>(creationTimer_) * creationRate_;
        const auto n = static_cast<std::int16_t>(product >> 32);
        if (n > 0) {
            for (int made = 0; made < n && (maximum_ == 0 || count_ < maximum_); ++made) {
                CStreamableObject* object =
                    gZylInstance ? gZylInstance->create(makeTag("ptcl"), makeTag(descriptor_.type)) : nullptr;
                auto* particle = dynamic_cast<CParticle*>(object);
                // Null or an object of another class ends creation for this step; delete does
                // nothing with null.
                if (!particle) {
                    delete object;
                    break;
                }
                // Hands the particle to initParticle(), which takes no argument. It is cleared
                // right after, so the pointer cannot outlive the particle.
                initialising_ = particle;
                initParticle();
                initialising_ = nullptr;
                if (particles_.capacity() == 0) particles_.reserve(kParticlePoolSize + kFacetEffectPoolSize);
                particles_.push_back(particle);
                ++count_;
            }
            // Restarts even if the maximum cut creation short, so a full generator does not save
            // up particles for a later burst.
            creationTimer_ = 0;
        }
    }

    ageTimer_ = addWrapping(ageTimer_, frameStep);
    // Past its lifespan the generator still waits for its last particle, because deleting it would
    // delete the particles too.
    if (ageTimer_ > lifespan_ && count_ == 0) markForDeletion();
}

// The place is chosen before the velocity, because the direction found for a sphere or circle also
// steers the velocity.
void CParticleGenerator::initParticle() {
    CParticle* particle = initialising_;
    if (!particle) return;
    const SParticleDescriptor& d = descriptor_;
    SVector direction{};
    SPosition at = d.origin;
    switch (d.positionMethod) {
        case 1:
            break;
        case 2: {
            direction = {platform::nextRandomUnit() - 0.5, platform::nextRandomUnit() - 0.5,
                         platform::nextRandomUnit() - 0.5};
            direction.normalize();
            // A shell around the origin, not a filled ball: with a random unit from 0 to 1, a
            // radius of 1.5 gives distances from 0.75 to 2.25.
            const double distance = (platform::nextRandomUnit() + 0.5) * d.sphereRadius;
            at = addVector(d.origin, direction * distance);
            break;
        }
        case 3: {
            const SVector& n = d.circleNormal;
            SVector p{platform::nextRandomUnit() - 0.5, platform::nextRandomUnit() - 0.5,
                      platform::nextRandomUnit() - 0.5};
            // Solves n.dot(p) = 0 for one component, which puts p in the circle's plane; the
            // divisor must be nonzero, hence the choice. For a normal of (0, 1, 0), y becomes 0
            // while x and z stay random.
            if (n.x != 0.0) {
                p.x = -(n.z * p.z + n.y * p.y) / n.x;
            } else if (n.y != 0.0) {
                p.y = -(n.x * p.x + n.z * p.z) / n.y;
            } else if (n.z != 0.0) {
                p.z = -(n.x * p.x + n.y * p.y) / n.z;
            } else {
                GTFO("nonzero normal needed for SetParticlePositionsCircle");
                return;
            }
            // Perpendicular to both n and p, so mixing p and q gives directions within the plane.
            const SVector q = crossProduct(n, p);
            const double c1 = platform::nextRandomUnit() - 0.5;
            const double c2 = platform::nextRandomUnit() - 0.5;
            direction = p * c1 + q * c2;
            direction.normalize();
            // Runs from a quarter to three quarters of the radius: 2 to 6 for a radius of 8.
            const double distance = (platform::nextRandomUnit() + 0.5) * d.circleRadius * 0.5;
            at = addVector(d.origin, direction * distance);
            break;
        }
        default:
            GTFO("Unknown position info in particle descriptor");
            return;
    }
    particle->setPosition(at);

    const double s = d.speed + spreadTerm(d.speedSpread);
    const double scaled = 256.0 * s;
    SVector v{};
    switch (d.velocityMethod) {
        case 1:
            // Straight out from the sphere's centre; with the other position methods the velocity
            // stays zero.
            if (d.positionMethod == 2) v = direction * scaled;
            break;
        case 2:
            if (d.positionMethod == 3) {
                // Leans the axis outward, then rescales to the wanted speed. The axis is not
                // normalised here, so a longer one leans less.
                const SVector w = direction * std::sin(d.coneSpread) + d.coneAxis;
                const double length = std::sqrt(w.dot(w));
                if (length > 0.0) v = w * (scaled / length);
            } else {
                SVector a = d.coneAxis;
                a.normalize();
                SVector dir{};
                // A vertical axis has no heading to spread around, so the heading comes from the
                // full circle and e is the tilt: a spread of 0.6 tilts by up to 0.3 radians. The
                // sign keeps a downward axis pointing down.
                if (std::sqrt(a.x * a.x + a.z * a.z) == 0.0) {
                    const double e = spreadTerm(d.coneSpread);
                    const double b = (platform::nextRandomUnit() - 0.5) * 6.283;
                    const double sign = a.y < 0.0 ? -1.0 : 1.0;
                    dir = {std::sin(e) * std::sin(b), sign * std::cos(e), std::sin(e) * std::cos(b)};
                } else {
                    // Elevation counts downward, hence the minus signs here and in dir. Without
                    // spread, the axis (1, 0, 0) gives elevation 0 and heading pi / 2, which leads
                    // back to (1, 0, 0).
                    const double elevation = std::asin(-a.y) + spreadTerm(d.coneSpread);
                    const double heading = std::atan2(a.x, a.z) + spreadTerm(d.coneSpread);
                    dir = {std::cos(elevation) * std::sin(heading), -std::sin(elevation),
                           std::cos(elevation) * std::cos(heading)};
                }
                v = dir * scaled;
            }
            break;
        default:
            GTFO("Unknown velocity info in particle descriptor");
            return;
    }
    // Fractions are cut off: a speed of 4.0 / 256 scales to 4.0, and a component of 3.7 becomes 3.
    particle->setVelocity(toInt32(v.x), toInt32(v.y), toInt32(v.z));
    // A lifespan of 1.2 with a spread of 0.8 gives 0.8 to 1.6 s. The spread must stay below twice
    // the lifespan, as a lifetime of zero or less never runs out.
    particle->setLifetime(toInt32((d.lifespan + spreadTerm(d.lifespanSpread)) * 65536.0));
    particle->setColour(d.red, d.green, d.blue);
    if (d.luminous != 0) particle->setLuminous();
    if (d.facet != 0) {
        particle->setFacet(d.size);
    } else {
        particle->clearFacet();
    }
}

// initParticle() reads only the descriptor's origin, so it has to move along with position_.
// Particles already out keep their course. The age of zero puts off both the lifespan and a
// positive stop time; a negative stop time stays in force.
void CParticleGenerator::keepEmittingAt(const SPosition& at) {
    position_ = at;
    descriptor_.origin = at;
    ageTimer_ = 0;
}

// A stop time at the age ends the emission; a negative one (no positive time to stop at yet)
// does too, since only zero means never.
void CParticleGenerator::stopEmitting() {
    // At age 3276 a stop time of 13107 becomes 3276, and the next simulate() creates nothing.
    // Particles already out live on.
    if (stopTime_ == 0 || ageTimer_ < stopTime_) stopTime_ = ageTimer_ > 0 ? ageTimer_ : -1;
}

// ---- visual effects

namespace {

struct SEffectRecipe {
    SParticleDescriptor descriptor;
    SParticleEmitterSetup setup;
};

// Speeds are in the descriptor's unit, 1/256 ft/s.
SEffectRecipe recipe(int kind) {
    // The position is left for the caller to fill in; start() copies it to the descriptor's
    // origin.
    SEffectRecipe r;
    SParticleDescriptor& d = r.descriptor;
    d.velocityMethod = 2;
    d.coneAxis = {0, 1, 0};
    switch (kind) {
        case 1:  // a grey puff rising slowly
            d.positionMethod = 2;
            d.sphereRadius = 1.5;
            d.coneSpread = 0.6;
            d.speed = 4.0 / 256;
            d.speedSpread = 2.0 / 256;
            d.lifespan = 1.2;
            d.lifespanSpread = 0.8;
            d.facet = 1;
            d.red = 200, d.green = 200, d.blue = 190;
            r.setup = {{}, 0.5, 0.3, 30.0, 15};
            break;
        case 2:  // bright sparks thrown up and out
            d.coneSpread = 1.2;
            d.speed = 25.0 / 256;
            d.speedSpread = 10.0 / 256;
            d.lifespan = 0.35;
            d.lifespanSpread = 0.3;
            d.luminous = 1;
            d.red = 255, d.green = 200, d.blue = 80;
            r.setup = {{}, 0.3, 0.2, 60.0, 12};
            break;
        default:  // 3: white water thrown up
            d.positionMethod = 2;
            d.sphereRadius = 1.0;
            d.coneSpread = 0.8;
            d.speed = 12.0 / 256;
            d.speedSpread = 6.0 / 256;
            d.lifespan = 0.7;
            d.lifespanSpread = 0.4;
            d.facet = 1;
            d.red = 215, d.green = 225, d.blue = 240;
            r.setup = {{}, 0.4, 0.25, 40.0, 15};
            break;
    }
    return r;
}

// The generator each key started last, known by its pool slot and serial.
struct SEffectSlot {
    const void* key = nullptr;
    int kind = 0;
    CParticleGenerator* generator = nullptr;
    // Tells the remembered generator from a later one built at the same address.
    std::uint32_t serial = 0;
};
// As many as the pool has generators, so a newly made one finds an entry that is free or whose
// generator has gone.
constexpr int kEffectSlots = kParticleGeneratorPoolSize;
SEffectSlot effectSlots[kEffectSlots];

// Still in its pool slot, the same object, and not on its way out.
bool stillLive(const SEffectSlot& slot) {
    if (!slot.generator) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(slot.generator);
    const auto offset = bytes - &generatorPool.slots[0][0];
    if (offset < 0 || offset >= static_cast<std::ptrdiff_t>(sizeof generatorPool.slots)) return false;
    // The address and the used flag are checked before the generator is read, since the pointer
    // may be left over from a deleted one. A reused slot passes both and is caught by the serial.
    if (!generatorPool.used[offset / sizeof(CParticleGenerator)]) return false;
    return slot.generator->serial() == slot.serial && slot.generator->deleteMark() == 0;
}

// False leaves the generator with the caller, which then deletes it.
bool giveToSituation(CWorldObject* generator) {
    if (!situation) return false;
    situation->addObject(generator);
    return true;
}
ParticleEffectOwner effectOwner = &giveToSituation;

}  // namespace

// Returns the previous owner so that the caller can put it back; null selects the default.
ParticleEffectOwner setParticleEffectOwner(ParticleEffectOwner owner) {
    const ParticleEffectOwner previous = effectOwner;
    effectOwner = owner ? owner : &giveToSituation;
    return previous;
}

// Only forgets the generators: those still running are neither stopped nor deleted.
void resetParticleEffects() {
    for (SEffectSlot& slot : effectSlots) slot = SEffectSlot{};
}

// Called repeatedly while an effect lasts: the first call creates the generator, later ones with
// the same key and kind move it and reset its age, and on = 0 stops it. A null key is not
// remembered, so each such call starts another generator, which ends by its own times.
CParticleGenerator* showParticleEffect(const void* key, int kind, const SPosition& at, int on) {
    SEffectSlot* mine = nullptr;
    for (SEffectSlot& slot : effectSlots)
        if (slot.key == key && slot.kind == kind && key) mine = &slot;
    if (mine && !stillLive(*mine)) {
        *mine = SEffectSlot{};
        mine = nullptr;
    }
    // Comes before the disableVisualFx test, so an effect already running can still be stopped
    // once effects are disabled.
    if (!on) {
        if (mine) mine->generator->stopEmitting();
        return nullptr;
    }
    if (kind < 1 || kind > 3 || disableVisualFx) return nullptr;
    if (mine) {
        mine->generator->keepEmittingAt(at);
        return mine->generator;
    }
    auto* generator = new (std::nothrow) CParticleGenerator;
    if (!generator) return nullptr;
    SEffectRecipe r = recipe(kind);
    r.setup.position = at;
    generator->start(r.setup, r.descriptor);
    if (!effectOwner(generator)) {
        delete generator;
        return nullptr;
    }
    // A free slot, else one whose generator has gone.
    if (key)
        for (SEffectSlot& slot : effectSlots)
            if (!slot.key || !stillLive(slot)) {
                slot = {key, kind, generator, generator->serial()};
                break;
            }
    return generator;
}

void CFacetEffectGenerator::initParticle() {
    CParticle* particle = initialising_;
    CParticleGenerator::initParticle();
    // Only facet effects carry a texture; a plain particle stays as the base class set it up.
    if (auto* facet = dynamic_cast<CFacetEffect*>(particle)) facet->setTexture(texture_.text());
}
