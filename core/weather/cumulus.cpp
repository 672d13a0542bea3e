/*
 * Draws two kinds of cloud layer, flat high streaks and camera-facing cumulus puffs, on a square
 * field that stays centred on the eye. At each draw the elements are shifted against the eye's
 * horizontal motion, wrapped at the field's edges, turned into quads in one shared vertex buffer
 * and sent to the pipeline. Streaks go out one at a time, each with a reflection. Puffs are sorted
 * far to near and batched by texture, while those behind the eye are handed to the display list.
 * Both layers end with a white veil when the eye is inside a cloud. Puffs must be built before a
 * cumulus layer draws anything.
 */
#include "core/weather/cumulus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <new>

#include "core/math/simutil.h"
#include "core/math/vector.h"
#include "core/math/viewpoint.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "support/gtfo.h"

// Both counts are read only when buildPuffs runs, so a change shows at the next build. They are
// rounded down to whole clouds of four: 248 gives 62 clouds, and 250 would give 62 as well.
std::int32_t fewCloudCount = 248;
std::int32_t scatteredCloudCount = 500;

namespace {

// Texture coordinates stop 1/128 short of each side, which keeps the outermost rim of the image
// off the quad's edges.
constexpr float kEdgeUv0 = 1.0f / 128.0f;
constexpr float kEdgeUv1 = 127.0f / 128.0f;
constexpr int kQuadBatch = 256;  // quads a list sends at most
constexpr int kCumulusDisplayKind = 384;
// Puffs fade over the last four miles before the field's edge.
constexpr double kFullAlphaReach = 295680.0;
// The two reaches add up to 316,800 ft, exactly half the field. A puff has therefore faded to
// nothing where it wraps to the opposite side, and the jump isn't seen. Change one and the other
// must follow.
constexpr double kFadeReach = 21120.0;

// One buffer serves every draw in this file, and each use fills it from the start. Whatever is
// waiting in it must be sent before another function writes here.
alignas(32) SLitVertex fieldVertices[kQuadBatch * 4];

// The batch borrows the shared quad index list, so it may not hold more quads than that list
// covers.
static_assert(kQuadBatch <= kMostIndexedQuads);

// Sends the first quads of the shared buffer, four vertices and two triangles each. Zero is
// accepted and does nothing, so callers can flush without checking whether anything is pending.
void sendFieldQuads(int quads) {
    if (quads > 0) CMini3D::drawPolyListD3DL(fieldVertices, quads * 4, quadIndices(), quads * 2);
}

// How far the eye moved since the last draw (nothing on the first), which the field's
// elements move against.
SVector eyeMotion(SPosition& lastEye, int& firstDraw) {
    // Call this once per draw for each layer: it overwrites lastEye, so a second call in the same
    // frame would report no motion. Draws that were skipped are made up for by the next call,
    // which returns the whole distance since the last one.
    const SPosition& eye = SViewPoint::eye;
    if (firstDraw) {
        lastEye = eye;
        firstDraw = 0;
    }
    const SVector d = subtractPosition(eye, lastEye);
    lastEye = eye;
    return d;
}

// Keeps a field coordinate in 0..633,600 by whole turns, so a wrapped element keeps its
// place over the ground however far the eye went in one frame.
bool wrapIntoField(double& v) {
    // Returns whether the value had to be moved. Both ends count as inside, so exactly 633,600 is
    // left alone.
    if (v >= 0.0 && v <= kCloudFieldSize) return false;
    // The floor handles either direction and any number of turns: -100 has floor -1 and becomes
    // 633,500, while 1,300,000 has floor 2 and becomes 32,800.
    v -= std::floor(v / kCloudFieldSize) * kCloudFieldSize;
    // A tiny negative value can round up to exactly 633,600 after the addition; this takes it to
    // 0.
    if (v >= kCloudFieldSize) v -= kCloudFieldSize;
    return true;
}

// The camera's axes in the current frame: columns of the pipeline's unscaled rotation.
struct SFieldAxes {
    float right[3], up[3], forward[3];
};
SFieldAxes fieldAxes() {
    const float* m = CMini3D::getInverseMatrix();
    SFieldAxes a{};
    for (int k = 0; k < 3; ++k) {
        a.right[k] = m[k * 4];
        a.up[k] = m[k * 4 + 1];
        a.forward[k] = m[k * 4 + 2];
    }
    // Only forward is brought to unit length, so that dot products with it are distances in feet.
    // A zero vector is left as it is instead of being divided by zero.
    const float n = std::sqrt(a.forward[0] * a.forward[0] + a.forward[1] * a.forward[1] + a.forward[2] * a.forward[2]);
    if (n > 0.0f)
        for (float& f : a.forward) f /= n;
    return a;
}

// Puts the axes in the matrix's columns, so that a quad built in local x and y, as in
// drawListedPuff, comes out along the camera's right and up.
SFloatMatrix3x3 fieldOrientation(const SFieldAxes& a) {
    SFloatMatrix3x3 m;
    for (int k = 0; k < 3; ++k) {
        m.m[k][0] = a.right[k];
        m.m[k][1] = a.up[k];
        m.m[k][2] = a.forward[k];
    }
    return m;
}

// A quad facing the camera around a centre, corners from lower left round anticlockwise.
void fieldFacingQuad(SLitVertex* v, const SFieldAxes& a, const float centre[3], float halfWidth, float halfHeight,
                     std::uint32_t colour) {
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    // Image rows run downwards, so the two lower corners take the larger v.
    const float uu[4] = {kEdgeUv0, kEdgeUv1, kEdgeUv1, kEdgeUv0}, vv[4] = {kEdgeUv1, kEdgeUv1, kEdgeUv0, kEdgeUv0};
    for (int c = 0; c < 4; ++c) {
        float p[3];
        for (int k = 0; k < 3; ++k) p[k] = centre[k] + sx[c] * halfWidth * a.right[k] + sy[c] * halfHeight * a.up[k];
        v[c] = {p[0], p[1], p[2], 0, colour, 0, uu[c], vv[c]};
    }
}

// A white square of the given half side, 20 ft in front of the eye.
void drawFieldVeil(float half, std::uint32_t colour) {
    // With the origin at the eye, the corners can be given as plain offsets from it. At 20 ft, a
    // half side of 1,500 ft or more fills practically the whole view. The pipeline modes set below
    // are not put back here; the caller must hold an SFieldPipelineFlags.
    SViewPoint::setModelOrigin(SViewPoint::eye);
    const SFieldAxes a = fieldAxes();
    const float centre[3] = {a.forward[0] * 20.0f, a.forward[1] * 20.0f, a.forward[2] * 20.0f};
    fieldFacingQuad(fieldVertices, a, centre, half, half, colour);
    CMini3D::useTexture(cloudTexture(kTexWhite), 0);
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(64);
    setMini3DCulling(0);
    sendFieldQuads(1);
}

// A flat quad over the field, south-west corner first, at local height 0.
void flatStreakQuad(SLitVertex* v, const SHighCloudStreak& s, std::uint32_t colour) {
    // Subtracting the centre turns field coordinates into offsets from the eye: a west edge at 0
    // lies 316,800 ft to the west. The streak's one image is stretched over its full length and
    // width.
    const auto x0 = static_cast<float>(s.east - kCloudFieldCentre);
    const auto z0 = static_cast<float>(s.north - kCloudFieldCentre);
    const float x1 = x0 + s.length, z1 = z0 + s.width;
    v[0] = {x0, 0, z0, 0, colour, 0, kEdgeUv0, kEdgeUv0};
    v[1] = {x1, 0, z0, 0, colour, 0, kEdgeUv1, kEdgeUv0};
    v[2] = {x1, 0, z1, 0, colour, 0, kEdgeUv1, kEdgeUv1};
    v[3] = {x0, 0, z1, 0, colour, 0, kEdgeUv0, kEdgeUv1};
}

// The eye is always at the field's centre, so this asks whether the streak lies over or under the
// eye, whatever the height. A streak with east 300,000 and length 132,000 reaches 432,000 and so
// spans 316,800 on that axis. The far edges are excluded.
bool coversFieldCentre(const SHighCloudStreak& s) {
    return s.east <= kCloudFieldCentre && kCloudFieldCentre < s.east + s.length && s.north <= kCloudFieldCentre &&
           kCloudFieldCentre < s.north + s.width;
}

// No result may exceed kMostStreaks, because buildStreaks fills that fixed array up to this count.
// Overcast uses all 25 places.
int streaksForKind(std::int32_t kind) {
    switch (kind) {
        case kCloudFew:
            return 3;
        case kCloudScattered:
            return 10;
        case kCloudBroken:
            return 20;
        case kCloudOvercast:
            return 25;
        default:
            return 0;
    }
}

// Packs alpha and one grey level for red, green and blue. Nothing is masked, so both arguments
// must be within 0..255 or they spill into neighbouring channels.
std::uint32_t streakGreyWord(int alpha, int grey) {
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(grey) << 16 |
           static_cast<std::uint32_t>(grey) << 8 | static_cast<std::uint32_t>(grey);
}

// 255 inside the field's inner square, falling to 0 at its edge on the axis that is out.
int puffAlphaAtOffset(double east, double north) {
    double out = 0.0;
    if (std::fabs(north) > kFullAlphaReach)
        out = std::fabs(north);
    else if (std::fabs(east) > kFullAlphaReach)
        out = std::fabs(east);
    else
        return 255;
    // For example, 306,240 ft out is 10,560 ft into the 21,120 ft fade, giving 127.5, cut to 127.
    // North is tested first and alone sets the result when both axes are out.
    const double a = 255.0 - (out - kFullAlphaReach) / kFadeReach * 255.0;
    return static_cast<int>(std::clamp(a, 0.0, 255.0));
}

std::uint32_t cumulusRgb(const SCloudFrame& frame) {
    // Without a dome sky the frame's own sky colour is used instead.
    const std::uint32_t sky = gDomeSky ? gDomeSky->skyColour(0.0, 0.0) : frame.skyColourNow();
    const float light = getDayPhaseLightFactor(frame.dayPhase);
    const auto channel = [&](int shift) {
        // Each channel is half the sky's plus 175, capped at 255, then scaled by daylight. A sky
        // channel of 128 gives 239 and one of 200 reaches the cap, so clouds stay pale with a hint
        // of the sky. The packing below counts on a light factor within 0..1.
        const int field = static_cast<int>((sky >> shift) & 0xFF) >> 1;
        return static_cast<std::uint32_t>(static_cast<float>(std::min(field + 175, 255)) * light);
    };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Records the pipeline's fog, blending, depth and culling modes when constructed and puts them
// back when the scope ends, on every way out. Create it before the first mode change, or the
// changed mode is what gets restored. Copying is barred because a copy would restore a second
// time.
struct SFieldPipelineFlags {
    int fog, blending, depth, cull;
    SFieldPipelineFlags()
        : fog(CMini3D::fogEnabled),
          blending(CMini3D::blendingEnabled),
          depth(CMini3D::depthFlags),
          cull(CMini3D::cullMode) {}
    SFieldPipelineFlags(const SFieldPipelineFlags&) = delete;
    SFieldPipelineFlags& operator=(const SFieldPipelineFlags&) = delete;
    ~SFieldPipelineFlags() {
        if (fog)
            CMini3D::enableFog();
        else
            CMini3D::disableFog();
        if (blending)
            CMini3D::enableBlending();
        else
            CMini3D::disableBlending();
        CMini3D::setZBufferMode(depth);
        setMini3DCulling(cull);
    }
};

}  // namespace

// ---- CHighCloudModel ----

CHighCloudModel::CHighCloudModel() {
    // Seeded from the processor time used so far, ahead of buildStreaks, which draws its random
    // numbers at the end of this constructor. The kind and mode must also be set before that call.
    platform::seedRandom(static_cast<std::uint32_t>(std::clock()));
    base_ = 30000.0;
    thickness_ = 175.0;
    kind_ = kCloudBroken;
    mode_ = 2;
    buildStreaks();
}

void CHighCloudModel::setBlock(const void* block) {
    // Copies exactly 24 bytes, so the caller's block must be at least that long. A null pointer
    // keeps the earlier contents.
    if (block) std::memcpy(block_, block, sizeof block_);
}

// The index is clamped to the array and not to the current count, so an index past the count gives
// an entry the present layer doesn't draw.
const SHighCloudStreak& CHighCloudModel::streak(int i) const { return streaks_[std::clamp(i, 0, kMostStreaks - 1)]; }

void CHighCloudModel::buildStreaks() {
    kindCount_ = streaksForKind(kind_);
    count_ = kindCount_;
    // In other modes the count still changes, but the streaks keep whatever places they had.
    if (mode_ != 2 || count_ == 0) return;
    for (int i = 0; i < count_; ++i) {
        SHighCloudStreak& s = streaks_[i];
        // West edges are spaced evenly from the field's west side towards its centre: 20 streaks
        // stand 15,840 ft apart. Sizes and north positions are random.
        s.east = kCloudFieldCentre / count_ * i;
        const float a = randomUnit() * 211200.0f;
        // Draws below 105,600 ft are replaced by 132,000, so about half of all streaks share that
        // length and none is shorter than 105,600.
        s.length = a >= 105600.0f ? a : 132000.0f;
        const float b = randomUnit() * 237600.0f;
        s.width = b >= 132000.0f ? b : 132000.0f;
        s.north = randomUnit() * 475200.0;
        // A streak narrower than it is long is widened to 1.75 times its length: 150,000 by
        // 132,000 becomes 150,000 by 262,500.
        if (s.width < s.length) s.width = s.length * 1.75f;
        s.variant = platform::nextRandom() & 1;
    }
}

bool CHighCloudModel::eyeInAStreak() const {
    for (int i = 0; i < count_; ++i)
        if (coversFieldCentre(streaks_[i])) return true;
    return false;
}

// There is no lower limit, so an eye anywhere below the streak counts too. Positions are those of
// the last followEye, while the altitude is the current one.
bool CHighCloudModel::isEyeInColumn() const { return SViewPoint::eye.altitude <= base_ + thickness_ && eyeInAStreak(); }

bool CHighCloudModel::isEyeInside() const {
    const double h = SViewPoint::eye.altitude;
    return h >= base_ && h <= base_ + thickness_ && eyeInAStreak();
}

void CHighCloudModel::followEye() {
    const SVector d = eyeMotion(lastEye_, firstDraw_);
    for (int i = 0; i < count_; ++i) {
        streaks_[i].east -= d.x;
        streaks_[i].north -= d.z;
        wrapIntoField(streaks_[i].east);
        wrapIntoField(streaks_[i].north);
    }
}

void CHighCloudModel::draw(const SCloudFrame& frame) {
    if (kind_ <= kCloudNone) return;
    followEye();
    const float v = CMini3D::ambientLight;
    // Ambient light sets both opacity and grey. At 0.5 the alpha is 127, the grey 254 and the
    // reflection's alpha 31; at 0 the streaks are fully transparent.
    const int g = v <= 0.0f ? 0 : v >= 1.0f ? 255 : static_cast<int>(v * 255.0f);
    const int grey = std::min(g + 127, 255);
    const std::uint32_t above = streakGreyWord(g, grey), mirrored = streakGreyWord(g / 4, grey);

    const SFieldPipelineFlags saved;
    const SPosition& eye = SViewPoint::eye;
    const bool below = eye.altitude < base_;
    const auto base = static_cast<float>(base_);
    const auto mirrorAt = static_cast<float>(frame.groundBelowEye - base_);
    static const float flipUp[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
    CMini3D::setZBufferMode(64);
    CMini3D::enableBlending();
    // Gathered afresh over all streaks in the loop, and drawVeil reads it, so the veil has to come
    // after the loop. It also keeps the white sheet on top of the streaks.
    inside_ = 0;
    for (int i = 0; i < count_; ++i) {
        const SHighCloudStreak& s = streaks_[i];
        CMini3D::useTexture(cloudTexture(s.variant ? kTexWisp3 : kTexWisp2), 0);
        SViewPoint::setOriginAboveEye(base);
        setMini3DCulling(below ? 1 : 0);
        flatStreakQuad(fieldVertices, s, above);
        sendFieldQuads(1);
        // Its reflection, seen in the ground under the eye.
        SViewPoint::setOriginAboveEye(mirrorAt);
        pushMini3DMatrixRotation(flipUp, 0.0, 0.0, 0.0);
        setMini3DCulling(0);
        flatStreakQuad(fieldVertices, s, mirrored);
        sendFieldQuads(1);
        popMini3DMatrix();
        if (coversFieldCentre(s)) inside_ = 1;
    }
    drawVeil(frame);
}

void CHighCloudModel::drawVeil(const SCloudFrame& frame) {
    const double h = SViewPoint::eye.altitude;
    // The flag covers only the horizontal position, so height is checked here. The veil is also
    // left out when the user's windshield is not in view.
    if (h < base_ || h > base_ + thickness_ || !inside_ || !frame.userWindshieldInView) return;
    // Thickest in the middle of the layer, clear at its base and top.
    const double middle = thickness_ > 0.0 ? 1.0 - std::fabs((h - base_) / thickness_ * 2.0 - 1.0) : 1.0;
    // Doubling before the clamp makes the veil opaque through the middle half of the layer. With a
    // base of 30,000 and 175 ft of thickness, an eye an eighth of the way up gets 0.25 * 2, or
    // alpha 127, and from a quarter up it gets 255. A layer of zero thickness skips the division
    // and counts as its own middle.
    const int alpha = static_cast<int>(std::clamp(middle * 2.0, 0.0, 1.0) * 255.0);
    drawFieldVeil(2500.0f, static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFFu);
}

// ---- CCumulus ----

CCumulus::CCumulus() {
    // Only the layer's defaults are set here. The puff count stays 0, and draw does nothing, until
    // buildPuffs is called.
    kind_ = kCloudFew;
    base_ = 6000.0;
    thickness_ = 2000.0;
}

CCumulus::~CCumulus() = default;

const SCumulusPuff& CCumulus::puff(int i) const {
    // Stands in for a puff when there are none, so the reference returned is valid even for an
    // empty field.
    static const SCumulusPuff none;
    return count_ > 0 ? puffs_[std::clamp(i, 0, count_ - 1)] : none;
}

const SCumulusPuff& CCumulus::sortedPuff(int i) const {
    return count_ > 0 ? *order_[std::clamp(i, 0, count_ - 1)] : puff(0);
}

// Sizes one puff from the layer's thickness and a fresh random number, within a range set by its
// texture. At 2,000 ft and a random 0.5, texture 0 gets a half-height of 1,500 and a half-width of
// 3,000. Calling it again gives another size, so sizeClouds must follow.
void CCumulus::sizePuff(SCumulusPuff& p) const {
    const auto t = static_cast<float>(thickness_);
    const float r = randomUnit();
    float width = 2.0f;
    switch (p.texture) {
        case 0:
            p.halfHeight = (t + 500.0f + 1000.0f * r) / 2.0f;
            break;
        case 1:
        case 2:
            p.halfHeight = (t + 300.0f * r) / 2.0f;
            break;
        case 3:
            p.halfHeight = (t + 50.0f * r) / 2.0f;
            width = 3.0f;
            break;
        case 4:
            p.halfHeight = (t + 1500.0f * r) / 2.0f;
            break;
        default:
            p.halfHeight = (t + 500.0f * r) / 2.0f;
            break;
    }
    p.halfWidth = width * p.halfHeight;
}

// Every puff of a cloud of four knows the cloud's largest half-width.
void CCumulus::sizeClouds() {
    // A cloud is four neighbours in puffs_, which is never reordered. Sorting moves only the
    // pointers in order_, so this grouping holds after a draw.
    for (int c = 0; c + 4 <= count_; c += 4) {
        float widest = 0.0f;
        for (int k = c; k < c + 4; ++k) widest = std::max(widest, puffs_[k].halfWidth);
        for (int k = c; k < c + 4; ++k) puffs_[k].cloudHalfWidth = widest;
    }
}

void CCumulus::updateDepths() {
    const SFieldAxes a = fieldAxes();
    const auto base = static_cast<float>(base_);
    for (int i = 0; i < count_; ++i) {
        SCumulusPuff& p = puffs_[i];
        p.relativeEast = p.east - kCloudFieldCentre;
        p.relativeNorth = p.north - kCloudFieldCentre;
        p.relativeUp = 0.0;
        // Distance along the view direction, used for sorting. The vertical term is the same for
        // every puff, so it shifts all depths alike and doesn't affect their order. Must run again
        // after puffs move or the camera turns.
        p.depth = static_cast<float>(p.relativeEast) * a.forward[0] + base * a.forward[1] +
                  static_cast<float>(p.relativeNorth) * a.forward[2];
    }
}

void CCumulus::buildPuffs() {
    std::int32_t n = 0;
    if (kind_ == kCloudFew)
        n = fewCloudCount;
    else if (kind_ == kCloudScattered)
        n = scatteredCloudCount;
    else
        return;
    // Too small a count, like any kind other than few or scattered, returns before the reset and
    // leaves existing puffs in place.
    if (n < 4) return;
    n -= n % 4;
    // Both arrays are replaced together, since order_ points into puffs_. The count is zeroed
    // first and set only once both allocations are there, so it never describes released memory.
    puffs_.reset();
    order_.reset();
    count_ = 0;
    puffs_.reset(new (std::nothrow) SCumulusPuff[static_cast<std::size_t>(n)]);
    order_.reset(new (std::nothrow) SCumulusPuff*[static_cast<std::size_t>(n)]);
    if (!puffs_ || !order_) GTFO_AT("core\\cloud", 3108, "Unable to allocate cumulus clouds.");
    count_ = n;
    int previous = -1;
    for (int c = 0; c < n; c += 4) {
        const double centreEast = randomUnit() * kCloudFieldSize;
        const double centreNorth = randomUnit() * kCloudFieldSize;
        for (int k = c; k < c + 4; ++k) {
            SCumulusPuff& p = puffs_[k];
            // A puff near the north or east side can start beyond the field's edge; followEye
            // wraps it at the next draw.
            p.east = centreEast + randomUnit() * 2500.0;
            p.north = centreNorth + randomUnit() * 4500.0;
            p.up = 0.0;
            p.altitude = static_cast<float>(base_ + thickness_ / 2.0);
            p.alpha = 255;
            p.wrapped = 0;
            p.variant = platform::nextRandom() & 1;
            p.texture = platform::nextRandom() % 7;
            // One second try makes repeated textures in a row rarer, from 1 in 7 to about 1 in 49,
            // but doesn't rule them out.
            if (p.texture == previous) p.texture = platform::nextRandom() % 7;
            previous = p.texture;
            sizePuff(p);
            order_[k] = &p;
        }
    }
    sizeClouds();
    updateDepths();
}

void CCumulus::standOverEye() {
    if (count_ < 4) return;
    // The eye a quarter of the cloud's width inside its first puff's west and south edges,
    // where the draw finds it under the cloud.
    const double east = kCloudFieldCentre - puffs_[0].cloudHalfWidth / 4.0 - puffs_[0].east;
    const double north = kCloudFieldCentre - puffs_[0].cloudHalfWidth / 4.0 - puffs_[0].north;
    for (int k = 0; k < 4; ++k) {
        puffs_[k].east += east;
        puffs_[k].north += north;
        wrapIntoField(puffs_[k].east);
        wrapIntoField(puffs_[k].north);
    }
    updateDepths();
}

void CCumulus::setThickness(float feet) {
    thickness_ = feet;
    // The sizes are drawn at random again, so puffs change relative to each other as well as with
    // the thickness. Their altitudes follow at the next draw.
    for (int i = 0; i < count_; ++i) sizePuff(puffs_[i]);
    sizeClouds();
}

void CCumulus::followEye() {
    const SVector d = eyeMotion(lastEye_, firstDraw_);
    for (int i = 0; i < count_; ++i) {
        SCumulusPuff& p = puffs_[i];
        p.east -= d.x;
        p.north -= d.z;
        const bool wrappedEast = wrapIntoField(p.east);
        const bool wrappedNorth = wrapIntoField(p.north);
        if (wrappedEast || wrappedNorth) {
            p.wrapped = 1;
            p.alpha = 0;
        }
    }
}

int CCumulus::drawListedPuff(void* data) {
    // Returns 1 when a quad was sent and 0 for a null pointer. Colour, size and orientation are
    // those that draw last stored in the puff.
    if (!data) return 0;
    const auto& p = *static_cast<const SCumulusPuff*>(data);
    const SFieldPipelineFlags saved;
    CMini3D::useTexture(cloudTexture(kTexCumulus0 + p.texture), 0);
    CMini3D::setZBufferMode(64);
    CMini3D::enableBlending();
    CMini3D::enableFog();
    setMini3DCulling(0);
    // The list placed the origin at the puff; the quad turns with the camera it was listed for.
    pushMini3DMatrixRotation(p.orientation, 0.0, 0.0, 0.0);
    const float w = p.halfWidth, h = p.halfHeight;
    SLitVertex* v = fieldVertices;
    v[0] = {-w, -h, 0, 0, p.colour, 0, kEdgeUv0, kEdgeUv1};
    v[1] = {w, -h, 0, 0, p.colour, 0, kEdgeUv1, kEdgeUv1};
    v[2] = {w, h, 0, 0, p.colour, 0, kEdgeUv1, kEdgeUv0};
    v[3] = {-w, h, 0, 0, p.colour, 0, kEdgeUv0, kEdgeUv0};
    sendFieldQuads(1);
    popMini3DMatrix();
    return 1;
}

void CCumulus::draw(const SCloudFrame& frame) {
    if (count_ == 0 || kind_ == kCloudBroken || kind_ == kCloudOvercast) return;
    const SPosition& eye = SViewPoint::eye;
    SViewPoint::setModelOrigin(eye);
    // The order matters: positions are moved first, depths are taken from the moved positions, and
    // the sort then uses those depths.
    followEye();
    updateDepths();
    // Centres a puff a quarter of its full height above the base. With a base of 6,000 and a
    // half-height of 1,500 the centre is at 6,750, replacing the mid-layer altitude given by
    // buildPuffs.
    for (int i = 0; i < count_; ++i) puffs_[i].altitude = static_cast<float>(base_ + puffs_[i].halfHeight / 2.0f);
    // Blended quads have to be drawn far to near for nearer puffs to cover those behind them.
    std::sort(order_.get(), order_.get() + count_,
              [](const SCumulusPuff* a, const SCumulusPuff* b) { return a->depth > b->depth; });

    const std::uint32_t rgb = cumulusRgb(frame);
    const SFieldPipelineFlags saved;
    CMini3D::setZBufferMode(64);
    CMini3D::enableBlending();
    CMini3D::enableFog();
    setMini3DCulling(0);
    const SFieldAxes axes = fieldAxes();
    const SFloatMatrix3x3 facing = fieldOrientation(axes);
    // Past a cloud's west and south edges by at most its largest half-width.
    const auto inside = [](const SCumulusPuff& p) {
        return p.east <= kCloudFieldCentre && kCloudFieldCentre < p.east + p.cloudHalfWidth &&
               p.north <= kCloudFieldCentre && kCloudFieldCentre < p.north + p.cloudHalfWidth;
    };
    inCloud_ = false;
    int texture = -1, pending = 0;
    for (int k = 0; k < count_; ++k) {
        SCumulusPuff& p = *order_[k];
        if (inside(p)) inCloud_ = true;
        p.alpha = puffAlphaAtOffset(p.relativeEast, p.relativeNorth);
        p.colour = static_cast<std::uint32_t>(p.alpha) << 24 | rgb;
        const float at[3] = {static_cast<float>(p.relativeEast), static_cast<float>(p.altitude - eye.altitude),
                             static_cast<float>(p.relativeNorth)};
        const float ahead = at[0] * axes.forward[0] + at[1] * axes.forward[1] + at[2] * axes.forward[2];
        // Puffs up to 1 ft behind the eye's plane or anywhere ahead are drawn here; those further
        // back go to the display list. Unlike the sorting depth, this uses the puff's real height
        // above or below the eye.
        if (ahead >= -1.0f) {
            // Only neighbours in sorted order share a batch, because gathering all puffs of one
            // texture would break the far-to-near order. With textures 2, 2, 5 the first flush is
            // empty and the arrival of 5 sends two quads.
            if (p.texture != texture || pending == kQuadBatch) {
                sendFieldQuads(pending);
                pending = 0;
                if (p.texture != texture) {
                    texture = p.texture;
                    CMini3D::useTexture(cloudTexture(kTexCumulus0 + texture), 0);
                }
            }
            fieldFacingQuad(fieldVertices + pending * 4, axes, at, p.halfWidth, p.halfHeight, p.colour);
            ++pending;
            continue;
        }
        p.position = addVector(eye, SVector(p.relativeEast, 0.0, p.relativeNorth));
        // The sum above carries the eye's altitude, since its vertical part is 0, so the puff's
        // own altitude is written over it.
        p.position.altitude = p.altitude;
        p.orientation = facing;
        // The list is given a pointer to the puff itself, so the array must stay in place until
        // the list has called drawListedPuff. Without a list these puffs are not drawn.
        if (frame.displayList)
            frame.displayList->addBox(&CCumulus::drawListedPuff, &p, p.position, p.orientation,
                                      SVector(-p.halfWidth, -p.halfHeight, 0.0), SVector(p.halfWidth, p.halfHeight, 0.0),
                                      kCumulusDisplayKind);
    }
    // Sends the last partial batch. This must precede the veil, which overwrites the start of the
    // same buffer.
    sendFieldQuads(pending);
    if (inCloud_ && eye.altitude >= base_ && eye.altitude <= base_ + thickness_) {
        drawFieldVeil(1500.0f, 190u << 24 | 0xFFFFFFu);
    }
}
