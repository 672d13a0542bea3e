/*
 * Moves and draws three kinds of particle: rain and snow in a box that travels with the eye, and
 * drops on the windshield in screen pixels. For rain and snow the count is set first, which seeds
 * the particles; update then moves them by wind, own velocity and the view's motion, and draw
 * builds camera-facing triangles around the eye. The windshield does its update inside draw. The
 * draws fill static vertex arrays, pair them with index lists that don't change, and put the
 * pipeline state back before returning, so they can't run at the same time on two threads. The
 * texture names from the plug-in interface are kept apart from the textures used for drawing.
 */
#include "core/weather/precipitation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/podset.h"
#include "core/math/simutil.h"
#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "platform/system.h"

double rainFallSpeed = -200.0;
double snowFallSpeed = -10.0;

SRainEffect gRainEffect;
SSnowEffect gSnowEffect;
CWindshieldEffects gWindshieldEffects;

namespace {

// Feet per second in one knot; wind arrives in knots while the particles move in feet and seconds.
constexpr double kPrecipFeetPerKnot = 1.689;
constexpr double kPrecipTwoPi = 6.283185307179586;

// Every primitive of a full effect fits one batch of the pipeline.
constexpr int kRainVertices = SRainEffect::kMostDrops * 3;
constexpr int kSnowVertices = SSnowEffect::kMostFlakes * 4;
constexpr int kShieldVertices = CWindshieldEffects::kMostDrops * 4;
// The largest batches are 700 * 3 = 2100 rain, 1000 * 4 = 4000 snow and 150 * 4 = 600 windshield
// vertices. Raising a particle limit past the pipeline's capacity stops the build here.
static_assert(kRainVertices <= kMini3DVertexCount && kSnowVertices <= kMini3DVertexCount &&
              kShieldVertices <= kMini3DVertexCount);

// Scratch space overwritten by each draw; nothing in it carries over to the next frame.
SLitVertex rainVertices[kRainVertices];
SLitVertex snowVertices[kSnowVertices];
SD3DTLVertex shieldVertices[kShieldVertices];

// Index lists fixed by the primitive shape, built once.
template <int Primitives, int Corners>
struct SPrecipIndices {
    // A shape with n corners splits into n - 2 triangles of three indices: 3 for a streak, 6 for a
    // drop.
    std::uint16_t at[Primitives * (Corners - 2) * 3];
    template <class Fill>
    explicit SPrecipIndices(Fill fill) {
        // The fill function gets the primitive's first index slot and its first vertex number. For
        // the third four-cornered shape, p = 2, that is slot 12 and vertex 8.
        for (int p = 0; p < Primitives; ++p) fill(at + p * (Corners - 2) * 3, static_cast<std::uint16_t>(p * Corners));
    }
};

const std::uint16_t* rainIndices() {
    static const SPrecipIndices<SRainEffect::kMostDrops, 3> list([](std::uint16_t* t, std::uint16_t k) {
        t[0] = k;
        t[1] = static_cast<std::uint16_t>(k + 1);
        t[2] = static_cast<std::uint16_t>(k + 2);
    });
    return list.at;
}

// Snow uses the engine's shared quad index list, which has to cover the largest flake count.
static_assert(SSnowEffect::kMostFlakes <= kMostIndexedQuads);

const std::uint16_t* shieldIndices() {
    static const SPrecipIndices<CWindshieldEffects::kMostDrops, 4> list([](std::uint16_t* t, std::uint16_t k) {
        // Two triangles that share the diagonal between corners 1 and 3. The drop starting at
        // vertex 8 gets 9, 11, 8 and 9, 10, 11.
        const std::uint16_t order[6] = {1, 3, 0, 1, 2, 3};
        for (int i = 0; i < 6; ++i) t[i] = static_cast<std::uint16_t>(k + order[i]);
    });
    return list.at;
}

STextureRef precipTexture(const char* name) {
    STextureRef ref;
    std::strncpy(ref.name, name, sizeof ref.name - 1);
    return ref;
}

STextureRef& snowFlakeTexture() {
    static STextureRef ref = precipTexture("snoflaks.raw");
    return ref;
}

STextureRef& windshieldTexture() {
    static STextureRef ref = precipTexture("RainDrops2.raw");
    return ref;
}

// The names the plug-in interface can change; nothing draws with them.
struct SPrecipNames {
    char rain[3][16];
    char snow[16];
};
constexpr SPrecipNames kBuiltInNames = {{"NDROP1.RAW", "NDROP2.RAW", "NDROP3.RAW"}, "SNOFLAKS.RAW"};
SPrecipNames& precipNames() {
    static SPrecipNames names = kBuiltInNames;
    return names;
}

// Reads at most the given field width, so a source field needs no terminating zero. At most 15
// characters are kept and the rest of the record is zeroed, which always leaves a terminator: 64
// letters in a row become 15 letters and a zero.
void copyPrecipTextureName(char (&to)[16], const char* from, std::size_t field) {
    const std::size_t n = std::min<std::size_t>(strnlen(from, field), sizeof to - 1);
    std::memcpy(to, from, n);
    std::memset(to + n, 0, sizeof to - n);
}

double precipUnit() { return static_cast<double>(randomUnit()); }

// The camera's right and up axes in the world, from the current matrix's inverse rotation.
void precipCameraAxes(float right[3], float up[3]) {
    // The inverse matrix is laid out in rows of four, so a world axis of the camera is read down a
    // column, at steps of four.
    const float* m = CMini3D::getInverseMatrix();
    right[0] = m[0], right[1] = m[4], right[2] = m[8];
    up[0] = m[1], up[1] = m[5], up[2] = m[9];
}

// Two calls within the same millisecond restart the sequence at the same point. The seed belongs
// to the platform generator, so later draws by other users of it are affected too.
void reseedPrecipFromClock() { platform::seedRandom(platform::milliseconds()); }

}  // namespace

// ---- rain ----

void SRainEffect::clear() { *this = SRainEffect(); }

void SRainEffect::setDropCount(int n) {
    n = std::clamp(n, 0, kMostDrops);
    // The scene sets the count once a frame. Without this return the drops would jump to new
    // random places each time instead of falling.
    if (n == dropCount) return;
    // A new count re-seeds the drops from the first one on, including those already falling, and
    // also when the count goes down.
    for (int i = 0; i < n; ++i) {
        SRainDrop& d = drops[i];
        d.position.x = 200 * precipUnit() - 100;
        d.position.y = 200 * precipUnit() - 100;
        d.position.z = 200 * precipUnit() - 100;
        d.velocity.x = precipUnit() - 0.5;
        // The fall speed is copied into the drop here, so a later change of the global acts at the
        // next seeding. With -200 the drops fall at 199 to 200 ft/s.
        d.velocity.y = precipUnit() + rainFallSpeed;
        d.velocity.z = precipUnit() - 0.5;
    }
    dropCount = n;
}

void SRainEffect::update(const SVector& wind, const SCloudFrame& frame) {
    if (frame.paused) return;
    const double dt = frame.seconds;
    // Positions are relative to the eye, so the view's own velocity is taken off the wind. A 10
    // knot wind along x with the view moving at 5 ft/s along x gives 16.89 - 5 = 11.89 ft/s.
    const SVector carried = wind * kPrecipFeetPerKnot - frame.viewVelocity;
    const SPosition& eye = SViewPoint::eye;
    // Below the ground under the eye a drop is lifted back over it.
    const double groundBelowEye = frame.groundBelowEye - eye.altitude;
    for (int i = 0; i < dropCount; ++i) {
        SVector& p = drops[i].position;
        p.addInPlace((carried + drops[i].velocity) * dt);
        if (p.y < groundBelowEye) p.y += 200;
        // A drop leaving one side comes in at the opposite one with its overshoot kept: 100.5
        // becomes -99.5. That keeps the rain evenly spread without new random numbers.
        for (double* c : {&p.x, &p.y, &p.z}) {
            if (*c < -100)
                *c += 200;
            else if (*c > 100)
                *c -= 200;
        }
    }
}

void SRainEffect::draw() {
    // Vertices are in feet from the eye, so the model origin has to be the eye before they are
    // drawn.
    SViewPoint::setModelOrigin(SViewPoint::eye);
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(64);
    const int savedFlags = CMini3D::renderFlags;
    CMini3D::renderFlags &= ~0x01;  // untextured streaks
    float r[3], u[3];
    precipCameraAxes(r, u);
    constexpr std::uint32_t kStreakColour = 0xA00E606A;
    for (int i = 0; i < dropCount; ++i) {
        const SVector& p = drops[i].position;
        const float x = static_cast<float>(p.x), y = static_cast<float>(p.y), z = static_cast<float>(p.z);
        SLitVertex* v = rainVertices + i * 3;
        // A thin triangle: a base 0.04 ft wide along the camera's right axis and a tip 1.5 ft up
        // the camera's up axis, above the right corner. Using the camera's axes keeps it from
        // being seen edge-on.
        v[0] = {x + 0.02f * r[0] + 1.5f * u[0], y + 0.02f * r[1] + 1.5f * u[1], z + 0.02f * r[2] + 1.5f * u[2], 0,
                kStreakColour, 0, 1, 0};
        v[1] = {x - 0.02f * r[0], y - 0.02f * r[1], z - 0.02f * r[2], 0, kStreakColour, 0, 1, 1};
        v[2] = {x + 0.02f * r[0], y + 0.02f * r[1], z + 0.02f * r[2], 0, kStreakColour, 0, 0, 1};
    }
    // The index list is built for the full 700 drops; a smaller count uses its beginning.
    if (dropCount > 0) CMini3D::drawPolyListD3DL(rainVertices, dropCount * 3, rainIndices(), dropCount);
    CMini3D::renderFlags = savedFlags;
    CMini3D::setZBufferMode(192);
    CMini3D::disableBlending();
}

// ---- snow ----

void SSnowEffect::clear() { *this = SSnowEffect(); }

void SSnowEffect::setFlakeCount(int n) {
    n = std::clamp(n, 0, kMostFlakes);
    if (n == flakeCount) return;
    const auto spread = [] { return platform::nextRandom() * 100.0 / platform::randMax - 50; };
    for (int i = 0; i < n; ++i) {
        SSnowFlake& f = flakes[i];
        f.position.x = spread();
        f.position.y = spread();
        f.position.z = spread();
        f.velocity.x = precipUnit() - 0.5;
        f.velocity.y = precipUnit() + snowFallSpeed;
        f.velocity.z = precipUnit() - 0.5;
        // The size runs from 0.01 ft upward; a draw of 32767 gives 0.19 + 0.01 = 0.2 ft. It is
        // half the side of the drawn square.
        f.size = static_cast<float>(platform::nextRandom() * 5.7985167e-6 + 0.01);
    }
    flakeCount = n;
    // Starts the eye's movement from here, so the next update doesn't shift fresh flakes by a
    // distance travelled before they were seeded.
    lastEye = SViewPoint::eye;
}

void SSnowEffect::update(const SVector& wind, const SCloudFrame& frame) {
    // Returning before the last eye position is stored means that a move made during the pause is
    // applied in the first running frame.
    if (frame.paused) return;
    const double dt = frame.seconds;
    const SVector carried = wind * kPrecipFeetPerKnot - frame.viewVelocity;
    const SPosition eye = SViewPoint::eye;
    // The flakes stay where they are in the world as the eye moves through them.
    const SVector eyeMove = subtractPosition(lastEye, eye);
    const double groundBelowEye = frame.groundBelowEye - eye.altitude;
    for (int i = 0; i < flakeCount; ++i) {
        SSnowFlake& f = flakes[i];
        SVector& p = f.position;
        p.addInPlace((carried + f.velocity) * dt + eyeMove);
        // The new height is 0 to 100 ft above the eye. A draw of 0.3 gives 30 and stays; 0.8 gives
        // 80, which the box check below replaces with another random height.
        if (p.y < groundBelowEye) p.y = 100 * precipUnit();
        // Unlike rain, a flake outside the box gets a random place on the axis it left by and
        // keeps the other two coordinates.
        for (double* c : {&p.x, &p.y, &p.z})
            if (*c < -50 || *c > 50) *c = 100 * precipUnit() - 50;
    }
    lastEye = eye;
}

void SSnowEffect::draw() {
    SViewPoint::setModelOrigin(SViewPoint::eye);
    const int savedFog = CMini3D::fogEnabled;
    const int savedFlags = CMini3D::renderFlags;
    CMini3D::disableFog();
    CMini3D::useTexture(snowFlakeTexture(), 0);
    CMini3D::renderFlags |= 0x01;
    CMini3D::setZBufferMode(64);
    CMini3D::enableBlending();
    setMini3DDestBlend(1);
    float r[3], u[3];
    precipCameraAxes(r, u);
    constexpr std::uint32_t kFlakeColour = 0x4BFFFFFF;
    for (int j = 0; j < flakeCount; ++j) {
        const SSnowFlake& f = flakes[j];
        const float s = f.size;
        const float p[3] = {static_cast<float>(f.position.x), static_cast<float>(f.position.y),
                            static_cast<float>(f.position.z)};
        // Flakes take the 16 cells of the texture in turn by their number. Flake 5 has column 5 %
        // 4 = 1 and row 5 / 4 % 4 = 1, so both offsets are 0.25.
        const float cell = 0.25f * static_cast<float>(j % 4), row = 0.25f * static_cast<float>(j / 4 % 4);
        // A cell is 8/32 wide and the flake uses 1/32 to 7/32 of it, leaving a margin to the
        // neighbouring cells.
        const float u0 = cell + 1.0f / 32, u1 = cell + 7.0f / 32;
        const float vLow = 1 - row + 7.0f / 32, vHigh = 1 - row + 1.0f / 32;
        SLitVertex* v = snowVertices + j * 4;
        const auto corner = [&](float kr, float ku, float tu, float tv) {
            return SLitVertex{p[0] + (kr * r[0] + ku * u[0]) * s, p[1] + (kr * r[1] + ku * u[1]) * s,
                              p[2] + (kr * r[2] + ku * u[2]) * s, 0, kFlakeColour, 0, tu, tv};
        };
        v[0] = corner(1, 1, u0, vLow);
        v[1] = corner(-1, 1, u1, vLow);
        v[2] = corner(-1, -1, u1, vHigh);
        v[3] = corner(1, -1, u0, vHigh);
    }
    if (flakeCount > 0) CMini3D::drawPolyListD3DL(snowVertices, flakeCount * 4, quadIndices(), flakeCount * 2);
    // The destination blend is switched separately from blending itself, so it needs its own
    // reset, or the next blended draw would inherit the snow's mode.
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(192);
    CMini3D::renderFlags = savedFlags;
    CMini3D::fogEnabled = savedFog;
}

// ---- windshield ----

CWindshieldEffects::CWindshieldEffects() {
    for (int i = 0; i < 16; ++i) {
        // Cell 5 starts at u = 0.25 and v = 0.25; the integer division picks the row.
        cells_[i][0] = 0.25f * static_cast<float>(i % 4);
        cells_[i][1] = 0.25f * static_cast<float>(i / 4);
    }
}

void CWindshieldEffects::placeAtRandom(SWindshieldDrop& d) const {
    // Places run from 1 to the current screen size, so the screen size must be set before drops
    // are added.
    d.x = 1 + platform::nextRandom() * static_cast<double>(xSize - 1) / platform::randMax;
    d.y = 1 + platform::nextRandom() * static_cast<double>(ySize - 1) / platform::randMax;
}

void CWindshieldEffects::addDrops(int n) {
    reseedPrecipFromClock();
    n = std::min(n, kMostDrops);
    // Drops already present keep their place and age; a negative or smaller request leaves the
    // loop at once.
    while (dropCount_ < n) {
        SWindshieldDrop& d = drops_[dropCount_++];
        placeAtRandom(d);
        d.unused = 0;
        d.life = kFullLife;
        // The fade step sets how long a drop lives. With the smallest step, 4, a drop starting at
        // 75 is renewed in the 19th update.
        d.fadeStep = 4 + static_cast<std::int32_t>(platform::nextRandom() * 0.00042725913);
    }
}

void CWindshieldEffects::update() {
    const double width = xSize, height = ySize;
    const double centreX = width / 2, centreY = height / 2;
    for (int i = 0; i < dropCount_; ++i) {
        SWindshieldDrop& d = drops_[i];
        d.life -= d.fadeStep;
        // A renewed drop keeps its fade step and still takes part in this update's movement.
        if (d.life <= 0) {
            placeAtRandom(d);
            d.life = kFullLife;
        }
        // The airflow spreads the drops out from the middle and carries the lower ones down.
        if (d.x > centreX)
            d.x += 0.2 + platform::nextRandom() * 0.000036622212;
        else
            d.x -= 0.2 + platform::nextRandom() * 0.000036622212;
        if (d.y > centreY) d.y += 1 + platform::nextRandom() * 0.00012207404;
        // Leaving the screen changes the place but not the remaining life.
        if (d.x > width || d.x < 0 || d.y < 0 || d.y > height) placeAtRandom(d);
    }
}

void CWindshieldEffects::draw(const SCloudFrame& frame) {
    reseedPrecipFromClock();
    if (frame.cockpitPanelShown) {
        const float heading = frame.cockpitPanelHeading;
        // Drops show only on the panels that look ahead.
        const double turn = std::fmod(std::fmod(static_cast<double>(heading), kPrecipTwoPi) + kPrecipTwoPi, kPrecipTwoPi);
        // The two fmod calls bring the heading, in radians, into one turn from zero, negative ones
        // included: -0.3 becomes about 5.98 and draws, -1.57 becomes about 4.71 and doesn't.
        // Returning here also skips the update, so the drops neither age nor move meanwhile.
        if (turn > 0.7 && turn < 5.5) return;
    }
    update();
    if (dropCount_ == 0) return;
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(0);
    CMini3D::useTexture(windshieldTexture(), 0);
    const int savedFlags = CMini3D::renderFlags;
    CMini3D::renderFlags |= 0x01;
    constexpr float kHalfHeight = 17.5f;
    for (int i = 0; i < dropCount_; ++i) {
        const SWindshieldDrop& d = drops_[i];
        // The update has just run, so full life means that the drop was renewed in this very
        // frame. It is drawn 42 pixels wide once, then 35.
        const float w = d.life == kFullLife ? 21.0f : 17.5f;
        const auto x = static_cast<float>(d.x), y = static_cast<float>(d.y);
        // The remaining life goes into the top byte, the alpha, so a drop fades as it ages. Life
        // stays at 75 or less and the lower three bytes hold the fixed colour, so the sum can't
        // carry: full life gives 0x4B67D3DC.
        const std::uint32_t colour = (static_cast<std::uint32_t>(d.life) << 24) + 0x67D3DC;
        // The cell is drawn again each frame, so a drop changes its shape while it lives.
        const int cell = platform::nextRandom() % 16;
        const float cu = cells_[cell][0], cv = cells_[cell][1];
        SD3DTLVertex* v = shieldVertices + i * 4;
        // These vertices are already in screen pixels and bypass the camera. The upper edge of the
        // drop takes the larger v, so the cell appears upright.
        v[0] = {x - w, y - kHalfHeight, 2, 0.5f, colour, 0, cu, cv + 0.25f};
        v[1] = {x + w, y - kHalfHeight, 2, 0.5f, colour, 0, cu + 0.25f, cv + 0.25f};
        v[2] = {x + w, y + kHalfHeight, 2, 0.5f, colour, 0, cu + 0.25f, cv};
        v[3] = {x - w, y + kHalfHeight, 2, 0.5f, colour, 0, cu, cv};
    }
    CMini3D::drawPolyListD3DTL(shieldVertices, dropCount_ * 4, shieldIndices(), dropCount_ * 2);
    CMini3D::renderFlags = savedFlags;
    CMini3D::setZBufferMode(192);
    CMini3D::disableBlending();
}

// ---- names and files ----

void setRainTextureNames(const char* names) {
    if (!names) return;
    // The caller must supply 192 readable bytes; the three names start at 0, 64 and 128.
    for (int i = 0; i < 3; ++i) copyPrecipTextureName(precipNames().rain[i], names + 64 * i, 64);
}

void setSnowTextureName(const char* name) {
    if (name) copyPrecipTextureName(precipNames().snow, name, 64);
}

// An index outside 0 to 2 is pulled to the nearest name. The pointer refers to the stored record,
// so its text changes with the next set or reset.
const char* rainTextureName(int which) { return precipNames().rain[std::clamp(which, 0, 2)]; }
const char* snowTextureName() { return precipNames().snow; }

void resetPrecipitationTextureNames() {
    precipNames() = kBuiltInNames;
}

// Lists the name the draw uses, so a name set through the plug-in interface makes no difference
// here.
void listSnowFiles(StringList& list) { findArtFile(snowFlakeTexture().name, list); }
