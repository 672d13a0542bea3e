/*
 * Spawns, ages and draws billboard squares held in fixed slots, with free functions forwarding to
 * one global pool. A spawn takes the first free slot, rolls its growth and drift and packs the lit
 * colour; updates then grow the square until it ends or restarts. Drawing gathers the puffs ahead
 * of the eye, sorts them by size and sends one triangle list per run of the same texture. The
 * active count must change together with a slot's active flag, since updating, queueing and
 * drawing return early on it.
 */
#include "core/sim/puffs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "core/weather/weather.h"
#include "engine/mini3d.h"
#include "engine/mini3d_points.h"
#include "platform/random.h"

CPuffPool puffPool;

namespace {

// The texture corners sit 1/64 inside the square so the filter never reaches the far edge.
constexpr float kPuffUvNear = 0.015625f;
constexpr float kPuffUvFar = 0.984375f;

// The rate runs from 6.4 up to 32 a second, as 16 * 1.6 is 25.6, so a puff needs between 0.5 and
// 2.5 seconds to reach the full size of 16.
float randomPuffGrowthRate() { return 6.4f + static_cast<float>(platform::nextRandomUnit() * 16.0 * 1.6); }

int puffLitComponent(int value, float light) {
    return static_cast<int>(std::lround(static_cast<float>(value) * light));
}

}  // namespace

CPuffPool::CPuffPool() {
    vertices_ = static_cast<SLitVertex*>(CMini3D::alloc32(kPuffCount * 4));
    // Two triangles a square, wound as the pipeline's other facing squares.
    constexpr std::uint16_t square[6] = {0, 2, 1, 0, 3, 2};
    // The pattern is the same for every square, so it is filled once: square k uses vertices 4k to
    // 4k + 3. The highest index is 799, which fits 16 bits.
    for (int k = 0; k < kPuffCount; ++k)
        for (int i = 0; i < 6; ++i) indices_[k * 6 + i] = static_cast<std::uint16_t>(k * 4 + square[i]);
    for (int i = 0; i < kPuffTextureCount; ++i)
        std::snprintf(textures_[i].name, sizeof textures_[i].name, "puff%02d.RAW", i * 2);
}

CPuffPool::~CPuffPool() { CMini3D::free32(vertices_); }

void CPuffPool::clear() {
    for (SPuff& p : puffs_) p = SPuff{};
    activeCount_ = 0;
    lastIndex_ = 0;
    lastSpawn_ = SPosition{};
    drawCount_ = 0;
    batchesDrawn_ = 0;
}

int CPuffPool::spawnPuff(const SPosition& position, int red, int green, int blue, int alpha, float baseSize, int mode,
                         int dayPhase) {
    int slot = 0;
    while (slot < kPuffCount && puffs_[slot].active) ++slot;
    // A full pool is refused before anything is written, so the count and the last spawn position
    // stay as they were.
    if (slot == kPuffCount) return kPuffCount;
    SPuff& p = puffs_[slot];
    ++activeCount_;
    lastIndex_ = slot;
    p.active = 1;
    p.size = 0.0f;
    p.growthRate = randomPuffGrowthRate();
    p.position = position;
    lastSpawn_ = position;
    // Zero is a valid base size and is kept; a negative one selects the default.
    p.baseSize = baseSize >= 0.0f ? baseSize : defaultBaseSize_;
    p.drift[0] = (platform::nextRandomUnit() - 0.5) * p.baseSize;
    p.drift[1] = p.baseSize * 0.5;
    p.drift[2] = (platform::nextRandomUnit() - 0.5) * p.baseSize;

    const float light = getDayPhaseLightFactor(dayPhase);
    int r = red, g = green, b = blue;
    if (mode == 1 || mode == 3) {
        // Dust varies: each puff lightened toward white by its own amount.
        const int w = platform::nextRandom() & 127;
        // The weight is at most 127 of 256, so a channel moves just under halfway to 255: blue 148
        // with weight 127 becomes 148 + 53 = 201 before the light is applied.
        r = puffLitComponent(r + ((255 - r) * w) / 256, light);
        g = puffLitComponent(g + ((255 - g) * w) / 256, light);
        b = puffLitComponent(b + ((255 - b) * w) / 256, light);
        if (mini3DGreyScale) {
            const int grey = static_cast<int>(std::lround(0.3 * r + 0.59 * g + 0.11 * b));
            r = g = b = grey;
        }
    } else {
        r = puffLitComponent(r, light);
        g = puffLitComponent(g, light);
        b = puffLitComponent(b, light);
    }
    p.colour = (static_cast<std::uint32_t>(alpha & 255) << 24) | (static_cast<std::uint32_t>(r & 255) << 16) |
               (static_cast<std::uint32_t>(g & 255) << 8) | static_cast<std::uint32_t>(b & 255);
    p.recycle = mode == 2 || mode == 3 ? 1 : 0;
    return slot;
}

// The match is against the stored spawn position, which drift never changes, so a puff is found by
// where it started however far it has risen. Without a match the count comes back unchanged.
int CPuffPool::removePuffAt(const SPosition& position) {
    for (SPuff& p : puffs_) {
        if (p.active && p.position.equals(position)) {
            p.active = 0;
            --activeCount_;
            break;
        }
    }
    return activeCount_;
}

void CPuffPool::updatePuffs(float seconds) {
    if (activeCount_ < 1) return;
    for (SPuff& p : puffs_) {
        if (!p.active) continue;
        p.size += seconds * p.growthRate;
        if (p.size < kPuffFullSize) {
            p.drift[1] += 2.0 * seconds;
        } else if (p.recycle) {
            // A restart keeps the slot, colour and sideways drift and leaves the active count
            // alone. Growth beyond 16 is dropped, not carried over.
            p.size = 0.0f;
            p.drift[1] = p.baseSize * 0.5;
            p.growthRate = randomPuffGrowthRate();
        } else {
            p.active = 0;
            --activeCount_;
        }
    }
}

void CPuffPool::queuePuffsForDrawing() {
    // The whole pool goes in as one entry, placed at the latest spawn position. The leading ::
    // picks the free callback, as the plain name would find the member function here.
    if (activeCount_ >= 1) globeDisplayListAddObject(&::drawPuffs, this, lastSpawn_, 400);
}

// Every batch is written from the start of the vertex buffer, so the index table also serves from
// its first entry each time.
void CPuffPool::flushBatch(int squares) {
    CMini3D::drawPolyListD3DL(vertices_, squares * 4, indices_, squares * 2);
    ++batchesDrawn_;
}

void CPuffPool::drawPuffs() {
    batchesDrawn_ = 0;
    if (activeCount_ < 1) return;
    // Every square is placed from the eye, so the pipeline's origin goes there.
    const SPosition eye = SViewPoint::eye;
    SViewPoint::setModelOrigin(eye);
    drawCount_ = 0;
    for (SPuff& p : puffs_) {
        if (!p.active) continue;
        const SVector d = subtractPosition(p.position, eye);
        p.viewOffset[0] = d.x + p.drift[0];
        p.viewOffset[1] = d.y + p.drift[1];
        p.viewOffset[2] = d.z + p.drift[2];
        const float at[3] = {static_cast<float>(p.viewOffset[0]), static_cast<float>(p.viewOffset[1]),
                             static_cast<float>(p.viewOffset[2])};
        if (CMini3D::depthOf(at) > 1.0f) drawList_[drawCount_++] = &p;
    }
    // Leaving here comes before any of the render state below is switched, so there is nothing to
    // put back.
    if (drawCount_ == 0) return;

    const int savedFlags = CMini3D::renderFlags;
    CMini3D::enableClipping();
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(64);
    CMini3D::renderFlags |= 0x01;  // textured
    // Older puffs are larger and stand further up: drawn first, and neighbours in size share a texture.
    std::sort(drawList_, drawList_ + drawCount_, [](const SPuff* a, const SPuff* b) { return a->size > b->size; });

    const float* m = CMini3D::getInverseMatrix();
    const float right[3] = {m[0], m[4], m[8]};
    const float up[3] = {m[1], m[5], m[9]};
    int texture = -1;
    int pending = 0;
    for (int i = 0; i < drawCount_; ++i) {
        const SPuff& p = *drawList_[i];
        // The whole part of the size picks the texture, so 12.2 uses number 12. The clamp keeps
        // the index in range for sizes set from outside through puff().
        const int wanted = std::clamp(static_cast<int>(p.size), 0, kPuffTextureCount - 1);
        if (wanted != texture) {
            // Waiting squares go out before the new texture is bound, otherwise they would be
            // drawn with it.
            if (pending) flushBatch(pending);
            pending = 0;
            CMini3D::useTexture(textures_[wanted], 0);
            texture = wanted;
        }
        // Half the side of the square: size 12.2 on base size 1 gives 3.8125 + 1 = 4.8125.
        const float h = p.size * 0.3125f + p.baseSize;
        const float o[3] = {static_cast<float>(p.viewOffset[0]), static_cast<float>(p.viewOffset[1]),
                            static_cast<float>(p.viewOffset[2])};
        // Adding sum gives the top right corner and subtracting it the bottom left; diff gives the
        // bottom right and top left in the same way.
        const float sum[3] = {h * (right[0] + up[0]), h * (right[1] + up[1]), h * (right[2] + up[2])};
        const float diff[3] = {h * (right[0] - up[0]), h * (right[1] - up[1]), h * (right[2] - up[2])};
        SLitVertex* v = vertices_ + pending * 4;
        v[0] = {o[0] + sum[0], o[1] + sum[1], o[2] + sum[2], 0, p.colour, 0, kPuffUvFar, kPuffUvNear};
        v[1] = {o[0] - diff[0], o[1] - diff[1], o[2] - diff[2], 0, p.colour, 0, kPuffUvNear, kPuffUvNear};
        v[2] = {o[0] - sum[0], o[1] - sum[1], o[2] - sum[2], 0, p.colour, 0, kPuffUvNear, kPuffUvFar};
        v[3] = {o[0] + diff[0], o[1] + diff[1], o[2] + diff[2], 0, p.colour, 0, kPuffUvFar, kPuffUvFar};
        ++pending;
    }
    // The last run has no texture change after it, so it is sent here.
    if (pending) flushBatch(pending);
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(192);
    CMini3D::renderFlags = savedFlags;
}

int spawnPuff(const SPosition& position, int red, int green, int blue, int alpha, float baseSize, int mode,
              int dayPhase) {
    return puffPool.spawnPuff(position, red, green, blue, alpha, baseSize, mode, dayPhase);
}

namespace {

bool surfaceRaisesDust(int surfaceClass) { return surfaceClass >= 2 && surfaceClass <= 4; }

}  // namespace

int spawnSurfacePuff(const SPosition& position, int surfaceClass, float baseSize, int dayPhase) {
    if (surfaceRaisesDust(surfaceClass)) return spawnPuff(position, 255, 200, 148, 128, baseSize, 1, dayPhase);
    return spawnPuff(position, 255, 255, 255, 128, baseSize, 0, dayPhase);
}

int spawnColouredPuff(const SPosition& position, int red, int green, int blue, int, float baseSize, int dayPhase) {
    return spawnPuff(position, red, green, blue, 128, baseSize, 0, dayPhase);
}

int spawnRecyclingSurfacePuff(const SPosition& position, int surfaceClass, float baseSize, int dayPhase) {
    if (surfaceRaisesDust(surfaceClass)) return spawnPuff(position, 255, 200, 148, 128, baseSize, 3, dayPhase);
    return spawnPuff(position, 255, 255, 255, 128, baseSize, 2, dayPhase);
}

int removePuffAt(const SPosition& position) { return puffPool.removePuffAt(position); }
void updatePuffs(float seconds) { puffPool.updatePuffs(seconds); }
void queuePuffsForDrawing() { puffPool.queuePuffsForDrawing(); }

int drawPuffs(void* data) {
    static_cast<CPuffPool*>(data)->drawPuffs();
    return 1;
}
