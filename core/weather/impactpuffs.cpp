/*
 * Keeps short animated billboards in three fixed pools and draws them facing the viewer. A spawn
 * claims a free slot, update advances its frame and frees it at the end of the animation, and
 * submit queues one callback that draws whatever is live. The active flags and the per-pool counts
 * describe the same puffs and must change together, because update, submit and drawing skip work
 * on the counts alone. Drawing fills one shared vertex array, which is flushed before its squares
 * are overwritten.
 */
#include "core/weather/impactpuffs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "engine/mini3d.h"
#include "platform/random.h"

namespace {

CImpactPuffs impactPuffManager;

constexpr int kSplashFrames = 16;
constexpr int kExplosionFrames = 25;
// The texture coordinates stop just short of 0 and 1, which keeps sampling off the outermost edge
// of the image.
constexpr float kImpactUvNear = 1.0f / 128.0f;
constexpr float kImpactUvFar = 127.0f / 128.0f;

struct SImpactTextures {
    STextureRef splash[kSplashFrames];
    STextureRef explosion[kExplosionFrames];
    SImpactTextures() {
        for (int i = 0; i < kSplashFrames; ++i) std::snprintf(splash[i].name, 16, "splash%02d.raw", i);
        // Odd frames up to 31, then every frame from 33 to 41.
        for (int i = 0; i < 16; ++i) std::snprintf(explosion[i].name, 16, "xplo%04d.raw", 2 * i + 1);
        // Continues at slot 16, after frame 31 in slot 15, and ends with frame 41 in slot 24,
        // filling all 25 entries.
        for (int i = 0; i < 9; ++i) std::snprintf(explosion[16 + i].name, 16, "xplo%04d.raw", 33 + i);
    }
};

SImpactTextures& impactTextures() {
    // Built on the first call, so the file names are formatted once and the same references serve
    // every later draw.
    static SImpactTextures textures;
    return textures;
}

// One pool's squares at most: four corners and two triangles each.
SLitVertex impactVertices[CImpactPuffs::kPoolSize * 4];
// A flush draws up to a whole pool through the shared index list, so that list must cover at least
// kPoolSize squares.
static_assert(CImpactPuffs::kPoolSize <= kMostIndexedQuads);

float impactRandomFraction() { return static_cast<float>(platform::nextRandom()) / 32767.0f; }

void flushImpactSquares(int squares) {
    if (squares > 0) CMini3D::drawPolyListD3DL(impactVertices, squares * 4, quadIndices(), squares * 2);
}

}  // namespace

CImpactPuffs* gImpactPuffs = &impactPuffManager;

void CImpactPuffs::clear() {
    for (std::int32_t& c : activeCounts) c = 0;
    defaultSize = 10.0f;
    lastPosition = SPosition{};
    for (auto& pool : pools)
        for (SImpactPuff& p : pool) p = SImpactPuff{};
}

int CImpactPuffs::poolOfType(int type) {
    switch (type) {
        case 8:
            return 0;
        case 0:
        case 1:
        case 5:
            return 1;
        case 2:
        case 3:
        case 4:
        case 6:
            return 2;
        default:
            return -1;
    }
}

void CImpactPuffs::spawn(const SPosition& position, int type, float size) {
    const int pool = poolOfType(type);
    if (pool < 0) return;
    SImpactPuff* slot = nullptr;
    for (SImpactPuff& p : pools[pool])
        if (!p.active) {
            slot = &p;
            break;
        }
    if (!slot) return;
    ++activeCounts[pool];
    // A reused slot still holds its last puff's values, so everything is set anew except
    // eyeVector, which drawPuffs fills before reading.
    slot->active = 1;
    slot->frame = 0.0f;
    const float r = impactRandomFraction();
    // The random rate keeps puffs spawned together from animating in step. With r = 0.5 a splash
    // runs at 24 frames per second, pool 1 at 14.375 and pool 2 at 18.4.
    if (pool == 0)
        slot->rate = 16.0f * (1.0f + r);
    else
        slot->rate = (pool == 1 ? 25.0f : 32.0f) * (0.4f + 0.35f * r);
    slot->colour = 0xFFFFFFFFu;
    slot->size = size >= 0.0f ? size : defaultSize;
    slot->position = position;
    // Raises the centre by half the billboard's height: size 10 at altitude 100 gives a centre at
    // 110, so an upright square rests on the impact point.
    slot->position.altitude += slot->size;
    lastPosition = position;
}

void CImpactPuffs::update(float seconds) {
    for (int pool = 0; pool < kPoolCount; ++pool) {
        if (activeCounts[pool] <= 0) continue;
        const float limit = pool == 0 ? static_cast<float>(kSplashFrames) : static_cast<float>(kExplosionFrames);
        for (SImpactPuff& p : pools[pool]) {
            if (!p.active) continue;
            p.frame += seconds * p.rate;
            // Frees the slot once the animation has run out; a splash at rate 24 gets there after
            // two thirds of a second.
            if (p.frame >= limit) {
                p.active = 0;
                --activeCounts[pool];
            }
        }
    }
}

void CImpactPuffs::submit(CEffectDisplayList& list) {
    if (liveCount() <= 0) return;
    list.addObject(&CImpactPuffs::draw, this, lastPosition, 400);
}

int CImpactPuffs::draw(void* manager) {
    static_cast<CImpactPuffs*>(manager)->drawPuffs();
    return 1;
}

void CImpactPuffs::drawPuffs() {
    // Every square is placed from the eye.
    const SPosition eye = SViewPoint::eye;
    // With the eye as origin the vertices are small offsets, which float holds more precisely than
    // full world positions.
    SViewPoint::setModelOrigin(eye);
    SImpactTextures& textures = impactTextures();
    for (int pool = 0; pool < kPoolCount; ++pool) {
        if (activeCounts[pool] <= 0) continue;
        SImpactPuff* live[kPoolSize];
        int n = 0;
        for (SImpactPuff& p : pools[pool]) {
            if (!p.active) continue;
            const SVector d = subtractPosition(p.position, eye);
            p.eyeVector[0] = d.x;
            p.eyeVector[1] = d.y;
            p.eyeVector[2] = d.z;
            live[n++] = &p;
        }
        if (n == 0) continue;
        // Furthest animation first, which also puts puffs sharing a texture next to each other and
        // so keeps texture changes few.
        std::stable_sort(live, live + n,
                         [](const SImpactPuff* a, const SImpactPuff* b) { return a->frame > b->frame; });

        STextureRef* table = pool == 0 ? textures.splash : textures.explosion;
        const int last = pool == 0 ? kSplashFrames - 1 : kExplosionFrames - 1;
        auto frameIndex = [last](const SImpactPuff& p) {
            // Rounding can land one past the table: a live splash at frame 15.6 rounds to 16 and
            // is held at 15.
            return std::clamp(static_cast<int>(std::lround(p.frame)), 0, last);
        };
        int bound = frameIndex(*live[0]);
        CMini3D::useTexture(table[bound], 0);
        CMini3D::enableBlending();
        // Only the second explosion pool adds its light to what lies behind.
        setMini3DDestBlend(pool == 2 ? 1 : 0);
        CMini3D::setZBufferMode(64);
        const float* m = CMini3D::getInverseMatrix();
        // The camera's right and up axes, read from the inverse matrix; building each square along
        // them turns it to the viewer.
        const float right[3] = {m[0], m[4], m[8]};
        const float up[3] = {m[1], m[5], m[9]};

        int squares = 0;
        for (int i = 0; i < n; ++i) {
            const SImpactPuff& p = *live[i];
            const int k = frameIndex(p);
            if (k != bound) {
                // Squares already gathered belong to the texture still bound, so they must be
                // drawn before the next one replaces it.
                flushImpactSquares(squares);
                squares = 0;
                CMini3D::useTexture(table[k], 0);
                bound = k;
            }
            const float s = p.size;
            const float c[3] = {static_cast<float>(p.eyeVector[0]), static_cast<float>(p.eyeVector[1]),
                                static_cast<float>(p.eyeVector[2])};
            auto corner = [&](float sr, float su, float u, float v) {
                return SLitVertex{c[0] + s * (sr * right[0] + su * up[0]),
                                  c[1] + s * (sr * right[1] + su * up[1]),
                                  c[2] + s * (sr * right[2] + su * up[2]),
                                  0,
                                  p.colour,
                                  0,
                                  u,
                                  v};
            };
            SLitVertex* v = impactVertices + squares * 4;
            // The corners go round the square from lower left; size 10 puts this one 10 feet left
            // of and 10 below the centre.
            v[0] = corner(-1, -1, kImpactUvNear, kImpactUvFar);
            v[1] = corner(1, -1, kImpactUvFar, kImpactUvFar);
            v[2] = corner(1, 1, kImpactUvFar, kImpactUvNear);
            v[3] = corner(-1, 1, kImpactUvNear, kImpactUvNear);
            ++squares;
        }
        flushImpactSquares(squares);
    }
    // Pool 2 may have left its additive blend on, so the blend state is put back for whatever is
    // drawn next.
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(192);
}
