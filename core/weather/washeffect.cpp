/*
 * Keeps a pool of wash spots over water and draws them from a display-list callback. addSpot fills
 * a record, age advances and retires it, and queueDraw stores the frame's time and terrain in the
 * manager for drawWashEffects to read later. Retired records stay in the list for reuse, so
 * activeCount must change together with a record's active flag. The turn angles and animation
 * counter are shared by all spots and advance in the callback, not in age.
 */
#include "core/weather/washeffect.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/math/matrix.h"
#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"

SWashEffectManager gWashEffectManager;
SWashAnimation washAnimation;

namespace {

constexpr std::int32_t kWaterGround = 8;
constexpr int kWashFreshLimit = 10;
constexpr int kWashLayerCount = 12;  // the base disc and eleven animation frames
constexpr float kWashUvNear = 1.0f / 64.0f;
constexpr float kWashUvFar = 63.0f / 64.0f;

// Names are filled in once, on the first call. The format already holds a zero, so index 10 gives
// RAD010.RAW, which fits the 16 bytes.
STextureRef* washTextures() {
    static STextureRef table[kWashLayerCount];
    static const bool named = [] {
        for (int i = 0; i < kWashLayerCount; ++i) std::snprintf(table[i].name, 16, "RAD0%d.RAW", i);
        return true;
    }();
    (void)named;
    return table;
}

// The record stays in the list for addSpot to reuse. Call this only on an active spot, or
// activeCount drops twice for one spot.
void retireSpot(SWashEffectManager& manager, SWashEffect& spot) {
    spot.active = 0;
    spot.age = 0;
    --manager.activeCount;
}

// The terrain's altitude under a point; flat land at 0 ft without a probe.
double groundUnder(const CGroundProbe* ground, const SPosition& at) {
    return ground ? ground->groundAltitude(at) : 0.0;
}

// One square of half-size g about the centre (spot-relative feet), turned by the angle about
// the vertical; every corner sits on the terrain under it.
void drawWashSquare(const SWashEffect& spot, const CGroundProbe* ground, const SVector& centre, float g,
                    float degrees) {
    static constexpr std::uint16_t kTriangles[6] = {0, 3, 2, 0, 2, 1};
    const double a = degrees * (3.14159265358979323846 / 180.0);
    const double c = std::cos(a), s = std::sin(a);
    const float corners[4][2] = {{-g, -g}, {g, -g}, {g, g}, {-g, g}};
    const float uv[4][2] = {
        {kWashUvNear, kWashUvFar}, {kWashUvFar, kWashUvFar}, {kWashUvFar, kWashUvNear}, {kWashUvNear, kWashUvNear}};
    SLitVertex v[4];
    for (int k = 0; k < 4; ++k) {
        const double x = centre.x + corners[k][0] * c - corners[k][1] * s;
        const double z = centre.z + corners[k][0] * s + corners[k][1] * c;
        const double y = groundUnder(ground, addVector(spot.position, SVector(x, 0.0, z))) - spot.position.altitude;
        const double dx = x - centre.x, dy = y - centre.y, dz = z - centre.z;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        std::uint32_t colour = 0x00FFFFFFu;
        // Opacity falls linearly with the 3D distance from the centre: 9 ft at a reach of 9.5
        // gives 13 of 255. Corners beyond the reach keep zero alpha, which also keeps a negative
        // value out of the unsigned cast.
        if (d <= spot.reach) {
            const auto alpha = static_cast<std::uint32_t>((1.0 - d / spot.reach) * 255.0);
            colour = (alpha << 24) | 0xFFFFFFu;
        }
        v[k] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0, colour, 0, uv[k][0], uv[k][1]};
    }
    CMini3D::drawPolyListD3DL(v, 4, kTriangles, 2);
}

void drawWashSpot(const SWashEffect& spot, const CGroundProbe* ground) {
    // No reach: the wash shows nowhere (and the disc's growth would divide by it).
    if (!(spot.reach > 0.0f)) return;
    double h = spot.position.altitude - groundUnder(ground, spot.position);
    if (h < spot.size) h = 0.0;
    const auto g = static_cast<float>(spot.size * (1.0 + 1.5 * h / spot.reach));
    // The widened disc is tested again: with size 15, reach 75 and h 20, g becomes 21, so h drops
    // to 0 and the centre moves back to the hub, while the wider g stays.
    if (h < g) h = 0.0;
    if (h >= spot.reach) return;
    SMatrix3x3 hub;
    hub.setFromAngles(spot.orientation);
    const SVector centre = hub.transform(SVector(0.0, -h, 0.0));

    SViewPoint::setModelOrigin(spot.position);
    STextureRef* textures = washTextures();
    CMini3D::useTexture(textures[0], 0);
    // These states hold for both squares. The end of the function sets fixed values, not the ones
    // found here, so an early return added in between would leave them changed.
    CMini3D::enableBlending();
    setMini3DDestBlend(1);
    CMini3D::setZBufferMode(0);
    drawWashSquare(spot, ground, centre, g, washAnimation.angle1);
    if (spot.age == 1) {
        // The counter runs from 6 to 66, giving layers 1 to 11; the range check keeps the index
        // inside the texture table.
        const int frame = static_cast<int>(washAnimation.frameCounter / 6.0f);
        if (frame >= 1 && frame < kWashLayerCount) {
            CMini3D::useTexture(textures[frame], 0);
            drawWashSquare(spot, ground, centre, g, washAnimation.angle2);
        }
    }
    CMini3D::setZBufferMode(192);
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
}

}  // namespace

std::int32_t SWashEffectManager::addSpot(const SPosition& position, const SVector& orientation, float size, float reach,
                                         const CGroundProbe& ground) {
    SPosition below = position;
    below.altitude = ground.groundAltitude(position);
    const std::int32_t type = ground.groundType(below);
    if (type != kWaterGround) return type;
    if (!spots) {
        spots = new (std::nothrow) SWashEffectList;
        if (!spots) {
            GTFO_AT("core\\effects", 0, "%s", "unable to allocate prop wash list.");
            return type;
        }
    }
    SWashEffect* spot = nullptr;
    SWashEffectIter it(spots);
    while (SWashEffect* s = it.getItem(true))
        if (!s->active) {
            spot = s;
            break;
        }
    if (!spot) {
        spot = new (std::nothrow) SWashEffect;
        if (!spot) {
            GTFO_AT("core\\effects", 0, "%s", "Unable to allocated new projection.");
            return type;
        }
        // Nothing owns a spot the list refused, so it is deleted here. The ground type is returned
        // all the same, so a result of 8 does not prove that a spot was made.
        if (spots->append(spot) == 0) {
            delete spot;
            return type;
        }
    }
    spot->position = position;
    spot->orientation = orientation;
    spot->size = size;
    spot->reach = reach;
    spot->active = 1;
    spot->age = 0;
    ++activeCount;
    lastPosition = position;
    return type;
}

void SWashEffectManager::age() {
    if (!spots) return;
    const SWashEffect* fresh[kWashFreshLimit];
    int freshCount = 0;
    {
        SWashEffectIter it(spots);
        // Gathered before the loop below raises the ages. Retired spots have age 0, so they are
        // not taken.
        while (const SWashEffect* s = it.getItem(true))
            if (s->age == 1 && freshCount < kWashFreshLimit) fresh[freshCount++] = s;
    }
    SWashEffectIter it(spots);
    while (SWashEffect* s = it.getItem(true)) {
        if (!s->active) continue;
        if (s->age > 9) {
            retireSpot(*this, *s);
            continue;
        }
        ++s->age;
        // Only from age 4 can a spot be displaced. A fresh one goes from 1 to 2 in this pass, so
        // it is never compared with itself.
        if (s->age <= 3) continue;
        for (int i = 0; i < freshCount; ++i) {
            const SVector d = subtractPosition(fresh[i]->position, s->position);
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 0.1 * s->size) {
                retireSpot(*this, *s);
                break;
            }
        }
    }
}

void SWashEffectManager::queueDraw(const SCloudFrame& frame) {
    frameSeconds = frame.seconds;
    // The terrain is only borrowed, so it must outlive the callback's run.
    ground = frame.ground;
    if (activeCount > 0 && frame.displayList) frame.displayList->addObject(&drawWashEffects, this, lastPosition, 16);
}

void SWashEffectManager::clear() {
    delete spots;
    spots = nullptr;
    activeCount = 0;
    lastPosition = SPosition{};
}

int drawWashEffects(void* data) {
    auto& manager = *static_cast<SWashEffectManager*>(data);
    if (manager.spots) {
        SWashEffectIter it(manager.spots);
        while (const SWashEffect* s = it.getItem(true))
            if (s->active && s->age != 0) drawWashSpot(*s, manager.ground);
    }
    const float seconds = manager.frameSeconds;
    washAnimation.angle1 += 20.0f * seconds;
    // The angles restart at 0 instead of keeping the excess. They follow the frame time, while the
    // counter below moves by 6 on each run whatever the time.
    if (washAnimation.angle1 >= 360.0f) washAnimation.angle1 = 0.0f;
    washAnimation.angle2 -= 20.0f * seconds;
    if (washAnimation.angle2 <= -360.0f) washAnimation.angle2 = 0.0f;
    washAnimation.frameCounter += 6.0f;
    if (washAnimation.frameCounter >= 72.0f) washAnimation.frameCounter = 6.0f;
    return 1;
}
