// Visual glide slope indicators: VASI boxes, three-colour, pulsating and bar-and-column
// indicators, PAPI.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/base/framestep.h"
#include "core/sim/airportdraw.h"
#include "core/sim/airportdraw_detail.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"

using runwaydraw::eye;
using runwaydraw::kDegrees;
using runwaydraw::kGreen;
using runwaydraw::kRed;
using runwaydraw::kWhite;
using runwaydraw::kYellow;

namespace {

// The pulsating indicator's timer and phase; one for the whole program.
std::int32_t pulseTimer = 0;
// Flips when pulseTimer passes 32768. The two warnings run in opposite phase: while this is true
// the too-high white is dark and the too-low red is lit, and the reverse while it is false.
bool pulseOn = false;

// The eye's elevation angle seen from the unit row at z, degrees.
double eyeAngle(float z) {
    // Sideways distance is ignored, and the absolute value gives the same angle before and behind
    // the row. An eye 300 up and 5725 away along z gives atan(0.0524), about 3 degrees. The eye
    // must still be in runway coordinates, so call this before a unit's translation is pushed.
    const runwaydraw::SEye e = eye();
    return std::atan(e.y / std::fabs(e.z - z)) * kDegrees;
}

// Any placement but 'R' yields the left side, 'B' included; callers that support 'B' add the
// right-hand unit themselves.
float sideStart(const CRunway& runway, const CRunwayEndData& end) {
    return end.glideslopePlacement == 'R' ? runway.width + 50 : -50.0f;
}

// Accepts two codes for each colour. Zero, which means unlit elsewhere, is not among them and
// would end in GTFO, so drawVgsiBoxLamps returns before asking for a texture when the colour is 0.
const char* lampTexture(int colour) {
    switch (colour) {
        case 249:
        case 1:
            return "redlite.raw";
        case 250:
        case 2:
            return "grnlite.raw";
        case 251:
        case 3:
            return "ylwlite.raw";
        case 255:
        case 7:
            return "whtlite.raw";
        default:
            GTFO("illegal runway light color");
            return nullptr;
    }
}

// The bars of one VASI routine: z offset, colour threshold offset and units per side.
struct SVasiBar {
    // z is measured from the aiming distance, positive being farther from the approaching eye;
    // offset is in degrees and is added to the glide path angle.
    float z, offset;
    int units;
};

void vasiBars(CRunway& runway, CRunwayEndData& end, const SVasiBar* bars, int count, bool bothSides) {
    const float step = static_cast<float>(runway.vgsiBoxWidth / 256.0 + 20.0);
    const float z0 = end.aimingDistance;
    // outward is -1 or 1, so the units of a bar march away from the runway edge, starting at x0.
    auto side = [&](float x0, float outward) {
        for (int b = 0; b < count; ++b)
            for (int u = 0; u < bars[b].units; ++u)
                runway.drawVgsiBoxAngled(end, x0 + outward * step * static_cast<float>(u), z0 + bars[b].z,
                                         bars[b].offset);
    };
    const int placement = end.glideslopePlacement;
    if (bothSides || placement == 'B') {
        side(-50, -1);
        side(runway.width + 50, 1);
        return;
    }
    // The sign of x0 is enough to tell the side, because the left start is -50 and the right one
    // lies beyond the runway's width.
    const float x0 = sideStart(runway, end);
    side(x0, x0 < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Draws the housing and then the lamps over it. A colour of 0 leaves the housing dark, which the
// pulsating indicator uses for its off phase.
void CRunway::drawVgsiBox(float x, float z, int colour) {
    CMini3D::useTexture(runwaydraw::texture("vasibox.raw"), 0);
    // From here to popMini3DMatrix the origin is the unit itself. An early return in between would
    // leave the matrix pushed for whatever is drawn next.
    pushMini3DTranslation(x, 0, z);
    // The housing is left out once it is small on screen; the lamps below have their own distance
    // limit and carry on without it.
    if (CMini3D::projectedSize(nullptr, static_cast<float>(4 * vgsiBoxWidth)) > 30) {
        const float w = static_cast<float>(vgsiBoxWidth), h = static_cast<float>(vgsiBoxHeight),
                    d = static_cast<float>(vgsiBoxDepth);
        const std::uint32_t lit = 0xFFFFFFFFu;
        // Body: the five faces but the one towards the approach, then that face; each
        // clockwise seen from outside.
        SLitVertex box[12] = {
            {0, 0, 0, 0, lit, 0, .25f, .25f}, {w, 0, 0, 0, lit, 0, .25f, .25f}, {w, h, 0, 0, lit, 0, .25f, .25f},
            {0, h, 0, 0, lit, 0, .25f, .25f}, {0, 0, d, 0, lit, 0, .25f, .25f}, {w, 0, d, 0, lit, 0, .25f, .25f},
            {w, h, d, 0, lit, 0, .25f, .25f}, {0, h, d, 0, lit, 0, .25f, .25f}, {0, 0, 0, 0, lit, 0, .75f, .25f},
            {w, 0, 0, 0, lit, 0, .75f, .25f}, {w, h, 0, 0, lit, 0, .75f, .25f}, {0, h, 0, 0, lit, 0, .75f, .25f},
        };
        static const std::uint16_t body[30] = {5, 6, 7, 5, 7, 4, 4, 7, 3, 4, 3, 0, 1, 2, 6,
                                               1, 6, 5, 3, 7, 6, 3, 6, 2, 1, 5, 4, 1, 4, 0};
        // Vertices 8 to 11 repeat the corners 0 to 3 with u at .75 instead of .25, so this face
        // takes its colour from the other half of the texture.
        static const std::uint16_t face[6] = {8, 11, 10, 8, 10, 9};
        CMini3D::drawPolyListD3DL(box, 8, body, 10);
        CMini3D::drawPolyListD3DL(box, 12, face, 2);
    }
    const runwaydraw::SEye e = eye();  // relative to the unit now
    float factor = 1;
    // Beyond 1000 the lamps dim with the eye's angle off the unit's axis: full up to 15 degrees,
    // gone past 30, and linear between. At 24 degrees the factor is (30 - 24) / 15 = 0.4.
    if (std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z) > 1000) {
        const double az = std::fabs(std::atan(e.x / e.z)) * kDegrees;
        factor = az > 30 ? 0.0f : az > 15 ? static_cast<float>((30 - az) / 15) : 1.0f;
    }
    // Negative z is the approach side, so the lamps cannot be seen from behind the unit.
    if (e.z < 0 && colour != 0) {
        vgsiColour = colour;
        drawVgsiBoxLamps(factor);
    }
    popMini3DMatrix();
}

// With a glide path of 3 degrees and an offset of 0.5, the box turns white from 3.5 degrees
// upwards and is red below.
void CRunway::drawVgsiBoxAngled(CRunwayEndData& end, float x, float z, float offset) {
    drawVgsiBox(x, z, eyeAngle(z) >= end.glidePathAngle + offset ? kWhite : kRed);
}

// Draws the row of lamps as glowing quads that face the eye, replacing lamps that fall close
// together on screen with one quad at their mean position. Takes its colour from vgsiColour, which
// must be set beforehand.
void CRunway::drawVgsiBoxLamps(float factor) {
    if (vgsiColour == 0 || factor < 0.05f) return;
    const float origin[3] = {0, 0, 0};
    SClipVertex at;
    if (CMini3D::transformToEye(origin, at) || at.z >= 18480) return;
    const float depth = at.z;
    float merge = depth < 10560 ? 2.0f : 1.0f;
    float left, top, right, bottom;
    CMini3D::getViewport(&left, &top, &right, &bottom);
    // The quad's half size grows with depth, so a distant lamp keeps about the same size on
    // screen: depth 6000 with a viewport bottom of 600 gives 20. The next test stops it falling
    // below the real lamp size at close range.
    float s = bottom > 0 ? depth / (bottom / 2) : vgsiLampSize / 2;
    if (2 * s < vgsiLampSize) {
        s = vgsiLampSize / 2;
        merge = CMini3D::projectedSize(origin, vgsiLampSize);
    }
    STextureRef& glow = runwaydraw::texture(lampTexture(vgsiColour));
    // Remembered so that fog is switched back on at the end only if it was on here.
    const int fogWas = CMini3D::fogEnabled;
    CMini3D::disableFog();
    CMini3D::enableBlending();
    setMini3DDestBlend(1);
    CMini3D::setZBufferMode(0);
    CMini3D::useTexture(glow, 0);
    const float pixelSize = CMini3D::projectedSize(origin, s);
    // The inverse matrix supplies the eye's sideways and upward axes in the unit's coordinates;
    // scaled by s, they turn the quad towards the viewer.
    const float* m = CMini3D::getInverseMatrix();
    const float a[3] = {m[0] * s, m[4] * s, m[8] * s}, b[3] = {m[1] * s, m[5] * s, m[9] * s};
    // The fade travels in the alpha byte over plain white: a factor of 0.5 gives 127.
    const std::uint32_t colour =
        0x00FFFFFFu | (static_cast<std::uint32_t>(std::clamp(factor, 0.0f, 1.0f) * 255.0f) << 24);
    auto billboard = [&](const double* p) {
        const float x = static_cast<float>(p[0]), y = static_cast<float>(p[1]), z = static_cast<float>(p[2]);
        constexpr float lo = 1.0f / 32, hi = 31.0f / 32;
        SLitVertex quad[4] = {{x + a[0] + b[0], y + a[1] + b[1], z + a[2] + b[2], 0, colour, 0, hi, lo},
                              {x + b[0] - a[0], y + b[1] - a[1], z + b[2] - a[2], 0, colour, 0, lo, lo},
                              {x - a[0] - b[0], y - a[1] - b[1], z - a[2] - b[2], 0, colour, 0, lo, hi},
                              {x + a[0] - b[0], y + a[1] - b[1], z + a[2] - b[2], 0, colour, 0, hi, hi}};
        static const std::uint16_t triangles[6] = {0, 2, 1, 0, 3, 2};
        CMini3D::drawPolyListD3DL(quad, 4, triangles, 2);
    };
    const float y = static_cast<float>(vgsiBoxHeight / 2);
    // With lamps of size 4, a gap of 2 and a count of 3, first is 4, the step is 6 and last is 22,
    // three steps further on.
    const float first = vgsiLampSize / 2 + vgsiLampGap;
    const float last =
        (vgsiLampGap + vgsiLampSize) * static_cast<float>(vgsiLampCount) + vgsiLampSize / 2 + vgsiLampGap;
    SLightLineDuvudo walk;
    walk.start(first, y, 0, last, y, 0, vgsiLampGap + vgsiLampSize);
    double p[3], e[3], sum[3] = {};
    float t, gx = 0, gy = 0;
    int merged = 0;
    while (walk.next(p, e, t)) {
        SClipVertex v;
        if (projectEyePoint(e, v)) continue;
        // Distance is taken from the first lamp of the group, not the previous one, so a long row
        // of close lamps cannot chain into a single quad.
        if (merged > 0) {
            const float dx = v.sx - gx, dy = v.sy - gy;
            if (std::sqrt(dx * dx + dy * dy) < pixelSize + merge) {
                for (int k = 0; k < 3; ++k) sum[k] += p[k];
                ++merged;
                continue;
            }
            const double mean[3] = {sum[0] / merged, sum[1] / merged, sum[2] / merged};
            billboard(mean);
        }
        for (int k = 0; k < 3; ++k) sum[k] = p[k];
        merged = 1;
        gx = v.sx;
        gy = v.sy;
    }
    // The last group is still open when the walk ends. If no lamp could be projected, merged is 0
    // and the division is skipped.
    if (merged > 0) {
        const double mean[3] = {sum[0] / merged, sum[1] / merged, sum[2] / merged};
        billboard(mean);
    }
    CMini3D::disableBlending();
    setMini3DDestBlend(0);
    if (fogWas) CMini3D::enableFog();
}

void CRunway::drawVasi(CRunwayEndData& end) {
    // For a 3 degree path the far bar turns white at 3.5 and the near bar at 3. Between the two
    // the pilot sees red over white, which means on the path.
    static const SVasiBar bars[] = {{115, 0.5f, 1}, {-115, 0, 1}};
    vasiBars(*this, end, bars, 2, false);
}

void CRunway::drawVasi4(CRunwayEndData& end) {
    static const SVasiBar bars[] = {{115, 0.5f, 2}, {-115, 0, 2}};
    vasiBars(*this, end, bars, 2, false);
}

void CRunway::drawVasi6(CRunwayEndData& end) {
    // Three bars give two usable paths: with a 3 degree angle the thresholds are 4, 3.5 and 3 from
    // far to near.
    static const SVasiBar bars[] = {{345, 1.0f, 3}, {115, 0.5f, 3}, {-115, 0, 3}};
    vasiBars(*this, end, bars, 3, false);
}

void CRunway::drawVasi12(CRunwayEndData& end) {
    const float z0 = end.aimingDistance;
    const float leftStep = static_cast<float>(vgsiBoxWidth + 20.0);
    const float rightStep = static_cast<float>(vgsiBoxWidth / 256.0 + 20.0);
    const struct { float z, offset; } bars[] = {{115, 0.5f}, {-115, 0}};
    for (const auto& bar : bars)
        for (int u = 0; u < 3; ++u)
            drawVgsiBoxAngled(end, -50 - leftStep * static_cast<float>(u), z0 + bar.z, bar.offset);
    for (const auto& bar : bars)
        for (int u = 0; u < 3; ++u)
            drawVgsiBoxAngled(end, width + 50 + rightStep * static_cast<float>(u), z0 + bar.z, bar.offset);
}

void CRunway::drawVasi16(CRunwayEndData& end) {
    // Two, three and three units on both sides make sixteen; the placement is not consulted.
    static const SVasiBar bars[] = {{345, 1.0f, 2}, {155, 0.5f, 3}, {-115, 0, 3}};
    vasiBars(*this, end, bars, 3, true);
}

void CRunway::drawThreeColourVgsi(CRunwayEndData& end) {
    const float z0 = end.aimingDistance;
    const double dev = eyeAngle(z0) - end.glidePathAngle;
    // A 3 degree path shows green from 2.75 to 3.25, red below and yellow above.
    const int colour = std::fabs(dev) <= 0.25 ? kGreen : dev < -0.25 ? kRed : kYellow;
    drawVgsiBox(sideStart(*this, end), z0, colour);
    if (end.glideslopePlacement == 'B') drawVgsiBox(width + 50, z0, colour);
}

void CRunway::drawPulsatingVgsi(CRunwayEndData& end) {
    pulseTimer += frameStep;
    if (pulseTimer > 32768) {
        // Subtracting rather than clearing keeps the remainder, so the pulse rate does not drift
        // with the frame length.
        pulseTimer -= 32768;
        pulseOn = !pulseOn;
    }
    const float z0 = end.aimingDistance;
    const double a = eyeAngle(z0), g = end.glidePathAngle;
    int colour;
    // For a 3 degree path: steady white from 3 up to 3.25, pulsing white from there on, steady red
    // between 2.75 and 3, pulsing red at 2.75 and below.
    if (a >= g && a < g + 0.25)
        colour = kWhite;
    else if (a >= g + 0.25)
        colour = pulseOn ? 0 : kWhite;
    else if (a > g - 0.25)
        colour = kRed;
    else
        colour = pulseOn ? kRed : 0;
    drawVgsiBox(sideStart(*this, end), z0, colour);
    if (end.glideslopePlacement == 'B') drawVgsiBox(width + 50, z0, colour);
}

void CRunway::drawBarAndColumnVgsi(CRunwayEndData& end) {
    const float z0 = end.aimingDistance;
    // Both sides are the default here; only 'L' and 'R' reduce it to one.
    float units[2] = {-50, width + 50};
    int count = 2;
    if (end.glideslopePlacement == 'L') {
        count = 1;
    } else if (end.glideslopePlacement == 'R') {
        units[0] = width + 50;
        count = 1;
    }
    lightIntensity = lightIntensityStandard;
    const double dev = eyeAngle(z0) - end.glidePathAngle;
    int column[3] = {};
    int lights = 0;
    int colour = kWhite;
    // The column grows away from the bar as the deviation grows: 0.4 degrees high puts lights 150
    // and 75 beyond it, on the path the bar stands alone, and 0.5 or more low puts three in front
    // and turns everything red.
    if (dev >= 0.5) {
        lights = 3;
        column[0] = 225, column[1] = 150, column[2] = 75;
    } else if (dev >= 0.333) {
        lights = 2;
        column[0] = 150, column[1] = 75;
    } else if (dev >= 0.167) {
        lights = 1;
        column[0] = 75;
    } else if (dev > -0.167) {
        lights = 0;
    } else if (dev > -0.333) {
        lights = 1;
        column[0] = -75;
    } else if (dev > -0.5) {
        lights = 2;
        column[0] = -75, column[1] = -150;
    } else {
        lights = 3;
        column[0] = -75, column[1] = -150, column[2] = -225;
        colour = kRed;
    }
    for (int u = 0; u < count; ++u) {
        const float xb = units[u];
        // The gap in the middle of the bar is where the column's lights line up.
        for (float dx : {-20.0f, -10.0f, 10.0f, 20.0f})
            runwayLightBatch.addLargePoint(xb + dx, 0, z0, colour, lightIntensity);
        for (int k = 0; k < lights; ++k)
            runwayLightBatch.addLargePoint(xb, 0, z0 + static_cast<float>(column[k]), colour, lightIntensity);
    }
}

void CRunway::drawPapi(CRunwayEndData& end) {
    const int config = end.glideslopeConfiguration;
    if (config == 3 || config == 6 || config == 12 || config == 16) {
        static bool reported = false;
        if (!reported) std::fprintf(stderr, "runway PAPI of configuration %d: none drawn\n", config);
        reported = true;
        return;
    }
    static const double thresholds[4] = {0.5, 0.1667, 0.1667, 0.5};
    const float z0 = end.aimingDistance;
    // Nothing is shown once the eye is level with the units or past them.
    if (!(z0 > eye().z)) return;
    lightIntensity = lightIntensityStandard;
    const double dev = eyeAngle(z0) - end.glidePathAngle;
    auto set = [&](float x0, float step) {
        for (int i = 0; i < 4; ++i) {
            // Unit 0 is nearest the runway. The last two thresholds are negated, so on the path
            // the inner two are red and the outer two white; 0.3 degrees high gives three whites,
            // 0.3 low gives three reds.
            const bool white = i < 2 ? dev > thresholds[i] : dev >= -thresholds[i];
            runwayLightBatch.addLargePoint(x0 + step * static_cast<float>(i), 0, z0, white ? kWhite : kRed,
                                           lightIntensity);
        }
    };
    // Unlike sideStart, any placement but 'L' gets the right-hand set here, and 'B' then adds the
    // left.
    if (end.glideslopePlacement == 'L') {
        set(-50, -20);
        return;
    }
    set(width + 50, 20);
    if (end.glideslopePlacement == 'B') set(-50, -20);
}
