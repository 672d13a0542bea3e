/*
 * Turns fixed-point normals into shade intensities. Both intensity functions get ambient plus
 * diffuse light from one helper; the vertex version can add a highlight by comparing the reflected
 * light with the direction to the eye. That direction is kept between calls and remade when
 * eyeOffset differs from its stored copy. The light vector, the eye offset and the settings are
 * globals, so they must be set before a vertex is lit.
 */
#include "engine/vertexlight.h"

#include <algorithm>
#include <cstring>

#include "engine/fixmatrix.h"
#include "engine/polyscan.h"

std::int32_t ambientIntensity = 0x8000;
std::int32_t specularEnabled = 1;
const std::int32_t diffuseScale = 0x10000;
const std::int32_t specularScale = 0x10000;

namespace {
// The eye offset the eye direction was last made from, and that direction times 0xFFFF.
std::int32_t cachedEyeOffset[3] = {};
// Belongs to the stored offset and must be cleared with it: a zero offset beside an old direction
// would pass for a valid entry.
std::int32_t cachedEyeDirection[3] = {};

constexpr std::int32_t kFullShade = 0xFFFF;
constexpr std::int32_t kSpecularThreshold = 48001;

std::int32_t dot16(const std::int32_t a[3], const std::int32_t b[3]) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(mul16(a[0], b[0])) + mul16(a[1], b[1]) +
                                     mul16(a[2], b[2]));
}

// Ambient plus the diffuse share of what is left, 0..0xFFFF.
std::int32_t diffuseShade(const std::int32_t n[3], std::int32_t& h) {
    // The light vector points along the light's travel, so a surface facing the light has a
    // negative h. The caller reuses h for the reflection.
    h = dot16(n, lightVector16);
    const std::int32_t l =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(-static_cast<std::int64_t>(h), 0, kFullShade));
    // With ambient 0x8000 and half light 0x8000, the share is 0x3FFF and m is 0xBFFF; shifted by
    // 4, plus 256, that is 3327.
    const std::int64_t m = static_cast<std::int64_t>(ambientIntensity) + mul16(kFullShade - ambientIntensity, l);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(m, 0, kFullShade));
}

const std::int32_t* eyeDirection() {
    if (std::memcmp(cachedEyeOffset, eyeOffset, sizeof cachedEyeOffset) != 0) {
        std::memcpy(cachedEyeOffset, eyeOffset, sizeof cachedEyeOffset);
        normalizeToFixed(cachedEyeDirection, eyeOffset[0], eyeOffset[1], eyeOffset[2]);
    }
    return cachedEyeDirection;
}
}  // namespace

// Keeping ambient within the full shade keeps the remainder for diffuse light from going negative.
void setAmbientIntensity(std::int32_t a) { ambientIntensity = std::clamp(a, 0, kFullShade); }

void setLightVector16(std::int32_t x, std::int32_t y, std::int32_t z) {
    lightVector16[0] = x;
    lightVector16[1] = y;
    lightVector16[2] = z;
}

void setSpecularEnabled(std::int32_t on) { specularEnabled = on; }

std::int32_t computeDiffuseIntensity(std::int32_t nx, std::int32_t ny, std::int32_t nz) {
    const std::int32_t n[3] = {nx, ny, nz};
    std::int32_t h = 0;
    return (diffuseShade(n, h) >> 4) + 256;
}

std::int32_t computeVertexIntensity(std::int32_t nx, std::int32_t ny, std::int32_t nz) {
    const std::int32_t n[3] = {nx, ny, nz};
    std::int32_t h = 0;
    const std::int32_t m = diffuseShade(n, h);
    if (!specularEnabled) return (mul16(m, diffuseScale) >> 4) + 256;

    // The light reflected about the normal, against the direction to the eye.
    std::int32_t r[3];
    // This gives the reflected light's direction negated; the minus sign in the next step undoes
    // that.
    for (int k = 0; k < 3; ++k)
        r[k] = static_cast<std::int32_t>(2 * static_cast<std::int64_t>(mul16(n[k], h)) - lightVector16[k]);
    const std::int64_t c = -static_cast<std::int64_t>(dot16(eyeDirection(), r));
    if (c < 0) return (m >> 4) + 256;
    std::int32_t d = 0;
    // At the threshold, about 0.73 of full, the 32nd power is down to 3 units, less than one step
    // after the shift by 4.
    if (c >= kSpecularThreshold) {
        d = static_cast<std::int32_t>(std::min<std::int64_t>(c, kFullShade));
        for (int i = 0; i < 5; ++i) d = mul16(d, d);  // the 32nd power
    }
    // The sum isn't clamped to the diffuse maximum of 4351; a full highlight on a fully lit
    // surface reaches 8445.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(mul16(d, specularScale)) + mul16(m, diffuseScale)) >>
                                     4) +
           256;
}

// The index isn't checked, so the caller must pass an existing entry of vertexList3D.
std::int32_t lightVertex(int index, const std::int32_t normal[3]) {
    const std::int32_t intensity = computeVertexIntensity(normal[0], normal[1], normal[2]);
    vertexList3D[index].rest[kPolyA] = intensity;
    return intensity;
}

void resetVertexLightState() {
    ambientIntensity = 0x8000;
    specularEnabled = 1;
    std::memset(cachedEyeOffset, 0, sizeof cachedEyeOffset);
    std::memset(cachedEyeDirection, 0, sizeof cachedEyeDirection);
}
