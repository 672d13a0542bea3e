/*
 * Keeps a fixed pool of trail segments, ages and widens them, and draws them as textured strips
 * through CMini3D. addPoint takes a segment from the free store and links it at the head, update
 * ages the chain and hands dead segments back, and queueDraw lists a callback that runs draw. The
 * chain, the free store and liveCount_ have to change together, because liveCount_ also locates
 * the top of the store. Contrails fill one shared vertex buffer, so their draws must not overlap.
 * Drawing also advances textureOffset_, so it changes the object.
 */
#include "core/weather/contrail.h"

#include <cstring>

#include "core/math/viewpoint.h"
#include "core/math/xform.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/weather.h"
#include "engine/mini3d.h"

namespace {

constexpr int kContrailBufferVertices = 1002;
// A multiple of 6, since draw adds six vertices a pair and flushes on reaching it: 996 / 6 = 166
// pairs. It must stay within the buffer size above.
constexpr int kContrailFlushVertices = 996;
constexpr int kContrailPairsPerFlush = kContrailFlushVertices / 6;
constexpr float kContrailGrowthEnd = 0.35f;  // b at which the half-width reaches the full width
constexpr int kContrailOffsetPairsNewer = 10;
constexpr int kContrailOffsetPairsOlder = 2;

SLitVertex* contrailVertices = nullptr;
int contrailsAlive = 0;

// Two quads per pair of segments (left edge to fin, fin to right edge), each face both ways.
struct SContrailIndices {
    std::uint16_t at[kContrailPairsPerFlush * 24];
    SContrailIndices() {
        // Within a pair, 0, 1, 2 are the newer segment's left edge, right edge and fin, and 3, 4,
        // 5 the older one's. The last twelve entries repeat the first four triangles with the
        // winding reversed. This order must match the put calls in draw.
        static const std::uint16_t pair[24] = {0, 5, 3, 0, 2, 5, 2, 4, 5, 2, 1, 4, 0, 3, 5, 0, 5, 2, 2, 5, 4, 2, 4, 1};
        for (int p = 0; p < kContrailPairsPerFlush; ++p)
            for (int i = 0; i < 24; ++i) at[p * 24 + i] = static_cast<std::uint16_t>(p * 6 + pair[i]);
    }
};
const SContrailIndices contrailIndices;

// The list holds a bare pointer, so the contrail must still exist at the same address when this
// runs.
int drawContrailEntry(void* data) {
    static_cast<CContrail*>(data)->draw();
    return 0;
}

std::uint32_t contrailVertexColour(const CContrail::SSegment& s, float alpha) {
    const int a = alpha < 0.0f ? 0 : alpha > 255.0f ? 255 : static_cast<int>(alpha);
    return static_cast<std::uint32_t>(a) << 24 | (s.colour & 0x00FFFFFFu);
}

// Falls linearly from the segment's own alpha at age 0 to nothing at kDeathAge, 0.04 being 1 / 25.
// At age 9 with alpha 255 it gives 0.64 * 255 = 163.2, which contrailVertexColour cuts to 163.
float contrailFade(const CContrail::SSegment& s) {
    return (CContrail::kDeathAge - s.age) * 0.04f * static_cast<float>(s.colour >> 24);
}

void flushContrailVertices(int vertices) {
    CMini3D::drawPolyListD3DL(contrailVertices, vertices, contrailIndices.at, vertices / 6 * 8);
}

}  // namespace

STextureRef CContrail::texture_ = [] {
    STextureRef ref;
    std::strcpy(ref.name, "con00.raw");
    return ref;
}();

CContrail::CContrail() {
    // Filled backwards so that the top of the stack, the last slot, holds segments_[0], and the
    // first points use the array in ascending order.
    for (int i = 0; i < kSegments; ++i) freeStore_[i] = &segments_[kSegments - 1 - i];
    if (!contrailVertices) contrailVertices = static_cast<SLitVertex*>(CMini3D::alloc32(kContrailBufferVertices));
    ++contrailsAlive;
}

CContrail::CContrail(const CContrail& other)
    : newest_(nullptr),
      ageRate_(other.ageRate_),
      fullWidth_(other.fullWidth_),
      red_(other.red_),
      green_(other.green_),
      blue_(other.blue_),
      alpha_(other.alpha_),
      liveCount_(other.liveCount_),
      textureStep_(other.textureStep_),
      textureOffset_(other.textureOffset_) {
    // The chain and the free store point into the other's array: move them onto ours.
    auto own = [&](const SSegment* s) -> SSegment* { return s ? &segments_[s - other.segments_] : nullptr; };
    // Dead segments and used store slots are moved over too, so liveCount_ marks the same top of
    // the store here as in the other contrail.
    for (int i = 0; i < kSegments; ++i) {
        segments_[i] = other.segments_[i];
        segments_[i].next = own(other.segments_[i].next);
        freeStore_[i] = own(other.freeStore_[i]);
    }
    newest_ = own(other.newest_);
    if (!contrailVertices) contrailVertices = static_cast<SLitVertex*>(CMini3D::alloc32(kContrailBufferVertices));
    ++contrailsAlive;
}

CContrail::~CContrail() {
    // The pointer is reset along with the release because the constructors allocate only when it
    // is null.
    if (--contrailsAlive == 0) {
        CMini3D::free32(contrailVertices);
        contrailVertices = nullptr;
    }
}

SLitVertex* CContrail::sharedVertices() { return contrailVertices; }
int CContrail::liveContrails() { return contrailsAlive; }

void CContrail::addPoint(const SPosition& position, const SVector& orientation, int red, int green, int blue, int alpha,
                         int dayPhase) {
    // A full pool drops the new point; the oldest segment is not recycled.
    if (liveCount_ >= kSegments) return;
    // The free segments fill slots 0 to kSegments - 1 - liveCount_, and the last of these is taken
    // first. With 3 alive that is slot 496.
    SSegment& s = *freeStore_[kSegments - 1 - liveCount_];
    ++liveCount_;

    SXform rotation;
    rotation.setFromAnglesAndPosition(SVector(), orientation);
    s.rightEdge = rotation.transformPoint(SVector(1.0, 0.0, 0.0));
    s.leftEdge = rotation.transformPoint(SVector(-1.0, 0.0, 0.0));
    s.fin = rotation.transformPoint(SVector(0.0, 0.5, 0.0));
    // Must equal the offset already in rightEdge, because the first growing update takes it back
    // out before applying the new half-width.
    s.width = s.rightEdge;

    s.position = position;
    s.age = 0.0f;
    s.active = 1;
    s.ageRate = ageRate_;
    s.next = newest_;
    newest_ = &s;

    const float light = getDayPhaseLightFactor(dayPhase);
    // The product is truncated, then masked rather than clamped: 255 at light 0.5 gives 127. Alpha
    // is not dimmed.
    const auto scaled = [light](int c) { return static_cast<std::uint32_t>(static_cast<int>(light * c)) & 0xFFu; };
    s.colour = static_cast<std::uint32_t>(alpha & 0xFF) << 24 | scaled(red) << 16 | scaled(green) << 8 | scaled(blue);
    s.noAlpha = alpha < 1 ? 1 : 0;
}

void CContrail::addPointDefault(const SPosition& position, const SVector& orientation, int dayPhase) {
    addPoint(position, orientation, red_, green_, blue_, alpha_, dayPhase);
}

void CContrail::addPointWhite(const SPosition& position, const SVector& orientation, int dayPhase) {
    addPoint(position, orientation, 255, 255, 255, 0, dayPhase);
}

float CContrail::getWidth() { return fullWidth_; }
void CContrail::setWidth(float width) { fullWidth_ = width; }

void CContrail::setColour(int red, int green, int blue, int alpha) {
    red_ = red;
    green_ = green;
    blue_ = blue;
    alpha_ = alpha;
}

void CContrail::setAgeRate(float rate) {
    // Each segment carries its own rate, so live ones must be rewritten for the change to reach
    // them; ageRate_ covers those added later.
    for (SSegment& s : segments_) s.ageRate = rate;
    ageRate_ = rate;
}

void CContrail::clear() {
    for (int i = 0; i < kSegments; ++i) {
        segments_[i].active = 0;
        segments_[i].next = nullptr;
        freeStore_[i] = &segments_[kSegments - 1 - i];
    }
    newest_ = nullptr;
    liveCount_ = 0;
}

void CContrail::update(float dt) {
    SSegment* previous = nullptr;
    SSegment* s = newest_;
    while (s) {
        // Read before the segment can die, as its next pointer is cleared on the way back to the
        // store.
        SSegment* const older = s->next;
        s->age += dt * s->ageRate;
        if (s->age >= kDeathAge) {
            if (previous)
                previous->next = older;
            else
                newest_ = older;
            s->active = 0;
            s->next = nullptr;
            --liveCount_;
            // The count drops first, so the segment lands on the new top slot: going from 3 alive
            // to 2 writes slot 497, which the next addPoint takes.
            freeStore_[kSegments - 1 - liveCount_] = s;
            if (liveCount_ == 0) newest_ = nullptr;
            s = older;
            continue;
        }
        const float b = s->age * 0.04f;
        double halfWidth = b;
        // While growing, the last half-width is removed from both edges so the new one replaces
        // it. The factor 2.857143 is 1 / 0.35, so the width reaches fullWidth_ as b reaches
        // kContrailGrowthEnd: b = 0.3 with a full width of 50 gives about 42.9.
        if (b < kContrailGrowthEnd) {
            s->rightEdge = s->rightEdge - s->width;
            s->leftEdge.addInPlace(s->width);
            halfWidth = b * fullWidth_ * 2.857143f;
        }
        // Past the growth the half-width is added again every update: the trail keeps spreading.
        s->width.setLength(halfWidth);
        s->rightEdge.addInPlace(s->width);
        s->leftEdge = s->leftEdge - s->width;
        previous = s;
        s = older;
    }
}

void CContrail::queueDraw(CEffectDisplayList& list) {
    if (liveCount_ > 0 && newest_) list.addObject(&drawContrailEntry, this, newest_->position, 128);
}

void CContrail::draw() {
    if (liveCount_ < 3 || !contrailVertices) return;
    // The display list's later items expect the depth and blending they had.
    const int savedDepth = CMini3D::depthFlags;
    const int savedBlending = CMini3D::blendingEnabled;
    CMini3D::useTexture(texture_, 0);
    CMini3D::enableBlending();
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(64);

    const SPosition eye = SViewPoint::eye;
    SViewPoint::setModelOrigin(eye);
    int count = 0;
    int pair = 0;
    for (const SSegment* s = newest_; s && s->next; s = s->next, ++pair) {
        const SSegment& n = *s->next;
        // Vertices are measured from the eye, matching the model origin set above, and the
        // difference is taken before narrowing to float so that large world coordinates do not
        // cost precision.
        const SVector here = subtractPosition(s->position, eye);
        const SVector there = subtractPosition(n.position, eye);
        const float centre[3] = {static_cast<float>(here.x), static_cast<float>(here.y), static_cast<float>(here.z)};
        SClipVertex projected;
        // Only the newer segment's centre is tested, so a pair is kept or dropped whole by that
        // one point.
        const bool visible = CMini3D::transformToEye(centre, projected) == 0;

        float vNewer = 0.96875f, vOlder = 0.03125f;
        if (pair < kContrailOffsetPairsNewer) vNewer += textureOffset_;
        if (pair < kContrailOffsetPairsOlder) vOlder += textureOffset_;
        // Advanced before the visibility check, so culled pairs still count and the texture does
        // not shift as segments enter or leave the view. The value carries over to the next draw.
        textureOffset_ += textureStep_;
        if (textureOffset_ > 1.0f) textureOffset_ -= static_cast<float>(static_cast<int>(textureOffset_));
        if (!visible) continue;

        // The head fades in from nothing; every other segment fades with its own age.
        const std::uint32_t newer = contrailVertexColour(*s, s == newest_ ? 0.0f : contrailFade(*s));
        const std::uint32_t older = contrailVertexColour(n, contrailFade(n));
        SLitVertex* v = contrailVertices + count;
        const auto put = [](SLitVertex& out, const SVector& at, const SVector& edge, std::uint32_t colour, float u,
                            float tv) {
            out = {static_cast<float>(at.x + edge.x),
                   static_cast<float>(at.y + edge.y),
                   static_cast<float>(at.z + edge.z),
                   0,
                   colour,
                   0,
                   u,
                   tv};
        };
        put(v[0], here, s->leftEdge, newer, 1.0f / 32.0f, vNewer);
        put(v[1], here, s->rightEdge, newer, 31.0f / 32.0f, vNewer);
        put(v[2], here, s->fin, newer, 0.5f, vNewer);
        put(v[3], there, n.leftEdge, older, 1.0f / 32.0f, vOlder);
        put(v[4], there, n.rightEdge, older, 31.0f / 32.0f, vOlder);
        put(v[5], there, n.fin, older, 0.5f, vOlder);
        count += 6;
        // A full chain of 500 has 499 pairs: three flushes of 166 and one pair left for the flush
        // after the loop.
        if (count >= kContrailFlushVertices) {
            flushContrailVertices(count);
            count = 0;
        }
    }
    if (count > 0) flushContrailVertices(count);
    CMini3D::setZBufferMode(savedDepth);
    // Blending was switched on above, so it needs undoing only if it was off on entry.
    if (!savedBlending) CMini3D::disableBlending();
}
