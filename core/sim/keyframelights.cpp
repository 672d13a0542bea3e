// The lights of keyframed models: pulsing glows that drive their bulb parts, and spots that
// add a cone and a projected texture.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/stream.h"
#include "core/models/modelmanager.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehiclelights.h"
#include "core/terrain/globe.h"
#include "engine/mini3d.h"
#include "engine/mini3d_points.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr double kKeyedPi = 3.14159265358979323846;
constexpr double kKeyedRadians = kKeyedPi / 180.0;
// The square samples the texture from 1/32 to 31/32, so its outermost strip is never drawn.
constexpr float kGlowLow = 1.0f / 32.0f, kGlowHigh = 31.0f / 32.0f;
// Two triangles, 0-2-1 and 0-3-2, that share the diagonal from corner 0 to corner 2. The order
// fits the corners as drawFacing writes them: right-up, left-up, left-down, right-down.
constexpr std::uint16_t kGlowSquare[6] = {0, 2, 1, 0, 3, 2};

// Callbacks set through setProjectedTextureServices. Each is tested before it is called, so a spot
// still updates and draws its cone and glow when there are none.
SProjectedTextureServices projectedTextures;

STextureRef keyedTexture(const char* name) {
    STextureRef ref;
    setLightTextureName(ref, name);
    return ref;
}
STextureRef flareTexture = keyedTexture("FLARE2.RAW");
STextureRef keyedConeTexture = keyedTexture("LGTCNEW1.RAW");

// A colour other than red and green comes out white, kNoGlow included, so draw() has to leave
// before it asks for a kNoGlow light's colour.
std::uint32_t glowRgb(std::int32_t colour) {
    switch (colour) {
        case CKeyframeLight::kRed:
            return 0xC80000u;
        case CKeyframeLight::kGreen:
            return 0x00C800u;
        default:
            return 0xFFFFFFu;
    }
}

// The clamp comes before the cast because a negative or too large double has no defined unsigned
// value: 300 gives 255, -5 gives 0. The rgb must have its top byte clear, since the alpha is
// merged in with an OR.
std::uint32_t withAlpha(std::uint32_t rgb, double alpha) {
    const double a = std::fmin(std::fmax(alpha, 0.0), 255.0);
    return (static_cast<std::uint32_t>(a) << 24) | rgb;
}

// The visibility fade at a depth, at least `least`; the least without a visibility.
double visibilityFade(double z, double least) {
    // With a visibility of 10000, a depth of 2500 gives 0.75; a depth of 9500 gives 0.05, which a
    // least of 0.2 lifts to 0.2. A visibility of 0 skips the division.
    const float visibility = globeVisibility();
    return std::fmax(visibility > 0.0f ? 1.0 - z / visibility : least, least);
}

// A viewer-facing square of the half size at the point, in the current frame, flare-textured.
void drawFacing(const SVector& at, float half, std::uint32_t argb) {
    // The inverse matrix gives the viewer's right and up axes as seen from the current frame, so
    // the square faces the eye however the light is turned.
    const float* m = CMini3D::getInverseMatrix();
    const float a[3] = {m[0] * half, m[4] * half, m[8] * half};  // right
    const float b[3] = {m[1] * half, m[5] * half, m[9] * half};  // up
    const auto x = static_cast<float>(at.x), y = static_cast<float>(at.y), z = static_cast<float>(at.z);
    SLitVertex v[4] = {
        {x + a[0] + b[0], y + a[1] + b[1], z + a[2] + b[2], 0, argb, 0, kGlowHigh, kGlowLow},
        {x + b[0] - a[0], y + b[1] - a[1], z + b[2] - a[2], 0, argb, 0, kGlowLow, kGlowLow},
        {x - a[0] - b[0], y - a[1] - b[1], z - a[2] - b[2], 0, argb, 0, kGlowLow, kGlowHigh},
        {x + a[0] - b[0], y + a[1] - b[1], z + a[2] - b[2], 0, argb, 0, kGlowHigh, kGlowHigh},
    };
    // The texture, blend and Z-buffer settings made here outlast the call. draw() and drawSpot()
    // put the blend and Z-buffer modes back through restoreGlowState when they end.
    CMini3D::useTexture(flareTexture, 0);
    CMini3D::renderFlags |= 0x01;
    CMini3D::enableBlending();
    setMini3DDestBlend(1);
    CMini3D::setZBufferMode(0x40);
    CMini3D::drawPolyListD3DL(v, 4, kGlowSquare, 2);
}

// The glow of `size` feet at the light (the frame's origin), drawn 1.7 ft from the eye on the
// line to it so nothing hides it, shrunk there to the size it has at the light.
void drawGlow(float size, std::uint32_t argb, float depth) {
    SVector eye;
    CMini3D::getTranslation(eye);
    const double distance = eye.length();
    // At 1.7 ft or nearer the factor below would be zero or negative and put the glow at the light
    // or behind it. The negated tests also turn away a NaN.
    if (!(distance > 1.7) || !(depth > 0.0f)) return;
    // For an eye 170 ft away the point lies at 0.99 of the way from the light to the eye. A size
    // of 2 then becomes 2 * 1.7 / 170 = 0.02, which covers the same angle as 2 ft at the light.
    const SVector at = eye * (1.0 - 1.7 / distance);
    drawFacing(at, static_cast<float>(size * 1.7 / distance), argb);
}

// Pushes the light's frame: at the location, turned to the polar heading and pitch.
void pushLightFrame(const SVector& location, const SLightPolar& polar) {
    // The caller owes one popMini3DMatrix for this push. Locations are in the owner's frame, so
    // the current matrix must be the owner's when this runs.
    pushMini3DMatrix(-polar.pitch, polar.heading, 0.0, location.x, location.y, location.z);
}

// Runs at the end of draw() and drawSpot() even when nothing was drawn, so what follows starts
// from the same modes either way.
void restoreGlowState() {
    CMini3D::setZBufferMode(0xC0);
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
}

}  // namespace

// The struct is copied. It has to be set before spots call registerProjection, which does nothing
// while there is no register callback.
void setProjectedTextureServices(const SProjectedTextureServices& services) { projectedTextures = services; }

// ---- keyframe light ----

CKeyframeLight::CKeyframeLight(const char* classTag) : CVehicleLight(classTag) {}

CVehicleLight* CKeyframeLight::clone() const { return copyLight(*this, "No memory to clone keyframe light"); }

// Gives a unit vector in the owner's frame; the radius takes no part. Heading 0 and pitch 0 point
// along +z, a heading of 90 degrees along +x, and a positive pitch tilts towards +y. Must run
// again whenever polar changes.
void CKeyframeLight::directionFromPolar() {
    const double cp = std::cos(polar.pitch);
    direction = SVector{std::sin(polar.heading) * cp, std::sin(polar.pitch), std::cos(polar.heading) * cp};
}

int CKeyframeLight::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("_loc"):
            stream.readVector(location);
            return kHandled;
        case makeTag("colr"): {
            StringSB text;
            stream.readString(text);
            const char* t = text.text();
            // The names are matched with their exact case. Any other text gives kNoGlow, which
            // makes draw() skip the light while update() still drives its parts.
            colour = std::strcmp(t, "White") == 0   ? kWhite
                     : std::strcmp(t, "Red") == 0   ? kRed
                     : std::strcmp(t, "Green") == 0 ? kGreen
                                                    : kNoGlow;
            return kHandled;
        }
        case makeTag("cycl"):
            stream.readFloat(cycleLength);
            return kHandled;
        case makeTag("dcyc"):
            stream.readFloat(dutyCycle);
            return kHandled;
        case makeTag("polr"): {
            StringSB text;
            stream.readString(text);
            double r = 0, p = 0, h = 0;
            char tail = 0;
            // The trailing %c catches anything left after the third number: "400, -10, 90"
            // converts 3 values and passes, while "400,-10,90x" converts 4 and is refused. Numbers
            // may be parted by commas, spaces or both.
            if (std::sscanf(text.text(), " %lf%*[ ,]%lf%*[ ,]%lf %c", &r, &p, &h, &tail) != 3) {
                // On bad text polar and direction keep their earlier values, and the tag still
                // counts as handled.
                GTFO("Light Polar requires 3 paramaters (r,p,h)");
                return kHandled;
            }
            // The text holds degrees and polar holds radians, so -10 becomes about -0.1745. The
            // direction is worked out right after so that the two agree.
            polar = {r, p * kKeyedRadians, h * kKeyedRadians};
            directionFromPolar();
            return kHandled;
        }
        // The tag carries no value; its presence alone sets the flag.
        case makeTag("rset"):
            reset = 1;
            return kHandled;
        default:
            return CVehicleLight::handleTag(tagText, stream);
    }
}

void CKeyframeLight::writeBody(CStream& stream) {
    CVehicleLight::writeBody(stream);
    // The tags below are written only for the caller "sveh". Values left out, such as a cycle
    // length of 0 or a duty cycle of 1, leave a light that reads the file at its initial value.
    if (!stream.callerIs("sveh")) return;
    if (colour != kNoGlow) {
        stream.writeTag("colr", "-- glow colour (White|Red|Green) --");
        stream.writeString(StringSB(colour == kRed ? "Red" : colour == kGreen ? "Green" : "White"));
    }
    if (cycleLength != 0.0f) {
        stream.writeTag("cycl", "-- cycle length (secs) --");
        stream.writeFloat(cycleLength);
    }
    if (dutyCycle != 1.0f) {
        stream.writeTag("dcyc", "-- duty cycle --");
        stream.writeFloat(dutyCycle);
    }
    if (polar.radius != 0.0 || polar.pitch != 0.0 || polar.heading != 0.0) {
        // A double printed with %.17g takes at most 24 characters, so three of them, two commas
        // and the NUL need 75 bytes. Seventeen digits are enough to read the same printed double
        // back.
        char text[96];
        std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", polar.radius, polar.pitch / kKeyedRadians,
                      polar.heading / kKeyedRadians);
        stream.writeTag("polr", "-- polar direction (r,p,h degrees) --");
        stream.writeString(StringSB(text));
    }
    if (reset) stream.writeTag("rset", "-- restart the cycle when switched off --");
}

float CKeyframeLight::brightness(float phase) const {
    // With a full duty cycle or no cycle the phase itself is the brightness, a ramp rather than a
    // pulse.
    if (!(dutyCycle < 1.0f && cycleLength > 0.0f)) return phase;
    const float lo = 0.5f - dutyCycle / 2.0f, hi = (dutyCycle + 1.0f) / 2.0f;
    if (phase < lo || phase > hi) return 0.0f;
    const float half = (hi - lo) / 2.0f;
    // A duty cycle of 0 makes both ends 0.5, and the division below would be 0 / 0 at that phase.
    if (!(half > 0.0f)) return 0.0f;
    return std::fmin(1.0f - std::fabs((phase - (lo + hi) / 2.0f) / half), 1.0f);
}

void CKeyframeLight::update(float seconds) {
    float phase = 0.0f;
    const bool cycling = cycleLength > 0.0f;
    if (cycling && isOn()) {
        // The wrap keeps the remainder, so the pulse does not drift: with a cycle of 2 s, a timer
        // of 2.1 becomes 0.1 and the phase 0.05. The phase is taken before the step is added, so
        // the first update shows the start of the cycle.
        if (timer > cycleLength) timer -= cycleLength;
        phase = timer / cycleLength;
        timer += seconds;
    } else if (isOff() && reset) {
        // Without the reset flag the timer just stops while the light is off, and the cycle goes
        // on from there when it is switched on.
        timer = 0.0f;
    }
    // A light that is off has phase 0, and brightness gives 0 for it at any duty cycle, so a
    // cycling part goes dark without a separate test.
    const float b = brightness(phase);
    // The timer has already moved on by now, because draw() reads it even when there is no manager
    // to drive parts.
    if (!keyframeManager) return;
    for (const StringSB* name : {&partName, &alternatePartName}) {
        if (name->isEmpty()) continue;
        // A cycling light sets its parts to the pulse; a steady one sets them to key 1 when on and
        // 0 otherwise.
        if (cycling)
            keyframeManager->setPartKey(name->text(), b, phase);
        else
            keyframeManager->setPartKey(name->text(), isOn() ? 1.0f : 0.0f, 0.0f);
    }
}

bool CKeyframeLight::needOwner() const {
    if (owner) return true;
    GTFO("Invalid Owner");
    return false;
}

SVector CKeyframeLight::getWorldDirection() const {
    // Unlike needOwner, this reports nothing: without an owner the result is a zero vector. A
    // direction of no length also gives zero instead of a division by 0.
    if (!owner) return {};
    const SVector d = owner->rotateByOrientation(direction);
    const double length = d.length();
    return length > 0.0 ? d * (1.0 / length) : SVector{};
}

// Uses owner without a test, so callers go through needOwner first.
SPosition CKeyframeLight::pointInWorld() const {
    return addVector(owner->position(), owner->rotateByOrientation(location));
}

// The cosine between the light's heading and the line to the eye: 1 for an eye level with the
// light and straight ahead, 0.5 at 60 degrees aside, 0 straight above, negative behind. The pitch
// of the direction is ignored; only its heading counts.
double CKeyframeLight::facing(const SVector& worldDirection, const SPosition& at) const {
    SPosition eye;
    globeGetEyePosition(eye);
    const SVector v = subtractPosition(eye, at);
    const double length = v.length();
    if (!(length > 0.0)) return 0.0;
    const double h = std::atan2(worldDirection.x, worldDirection.z);
    return (std::cos(h) * v.z + std::sin(h) * v.x) / length;
}

void CKeyframeLight::draw() {
    if (!needOwner() || colour == kNoGlow) return;
    directionFromPolar();
    // From here to the pop there is no early return, so a light that fails the depth test still
    // leaves the matrix stack balanced.
    pushLightFrame(location, polar);
    CMini3D::disableFog();
    const float z = mini3DOriginDepth();
    if (z >= 1.0f && z < CMini3D::fogEnd && z < 52800.0f) {
        const std::uint32_t rgb = glowRgb(colour);
        // For this value the radius is a marker, not a distance. The glow is a square of fixed
        // size at the light itself, without fade or facing.
        if (polar.radius == kOmnidirectional) {
            // The pulse here is the plain ramp and ignores the duty cycle: 0.5 s into a 2 s cycle
            // gives 0.25 and an alpha of 63. A timer past the cycle is held at 255 by withAlpha.
            const double b = cycleLength > 0.0f ? timer / cycleLength : 1.0;
            drawFacing(SVector{}, 0.75f, withAlpha(rgb, static_cast<int>(b * 255.0)));
        } else {
            const double a = facing(getWorldDirection(), pointInWorld());
            if (a > 0.0) {
                const double fade = visibilityFade(z, 0.2);
                // update() adds its step after wrapping, so the timer may stand past the cycle
                // here; unwrapped, its phase would fall beyond the pulse and show as dark.
                if (cycleLength > 0.0f && timer > cycleLength) timer -= cycleLength;
                const float phase = cycleLength > 0.0f ? timer / cycleLength : 1.0f;
                const double b = cycleLength > 0.0f ? brightness(phase) : 1.0;
                float left, top, right, bottom;
                CMini3D::getViewport(&left, &top, &right, &bottom);
                const float halfHeight = (bottom - top + 1.0f) * 0.5f;
                // The size grows with depth so that a far glow keeps its size on screen: with a
                // half height of 240, a depth of 2400 gives 10 ft, while a depth of 120 gives 0.5
                // and is raised to 0.75.
                const double size = std::fmax(halfHeight > 0.0f ? z / halfHeight : 0.0, 0.75) * fade * a;
                drawGlow(static_cast<float>(size), withAlpha(rgb, static_cast<int>(b * fade * 255.0)), z);
            }
        }
    }
    restoreGlowState();
    popMini3DMatrix();
}

// ---- keyframe spot ----

CKeyframeSpot::CKeyframeSpot() : CKeyframeLight("kspt") {}

CKeyframeSpot::~CKeyframeSpot() {
    // The registered callback holds a pointer to this spot, so it must be withdrawn before the
    // spot is gone. An id of -1 means not registered.
    if (projectionId != -1 && projectedTextures.unregisterCallback) projectedTextures.unregisterCallback(projectionId);
}

// The projection's registration is the spot's own: the copy registers when it is added.
CVehicleLight* CKeyframeSpot::clone() const {
    CKeyframeSpot* copy = copyLight<CKeyframeSpot, CKeyframeLight>(*this, "No memory to clone keyframe light");
    if (!copy) return nullptr;
    // The spot's own fields are copied one by one, so a new field needs a line here. worldPosition
    // is left out because update() and project() work it out anew.
    copy->conePartName = conePartName;
    copy->zoom = zoom;
    copy->coneLength = coneLength;
    copy->coneBaseRadius = coneBaseRadius;
    copy->coneRimRadius = coneRimRadius;
    return copy;
}

int CKeyframeSpot::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cone"):
            stream.readString(conePartName);
            return kHandled;
        case makeTag("zoom"):
            stream.readFloat(zoom);
            return kHandled;
        case makeTag("cnln"):
            stream.readFloat(coneLength);
            return kHandled;
        case makeTag("cnbr"):
            stream.readFloat(coneBaseRadius);
            return kHandled;
        case makeTag("cnrm"):
            stream.readFloat(coneRimRadius);
            return kHandled;
        default:
            return CKeyframeLight::handleTag(tagText, stream);
    }
}

void CKeyframeSpot::writeBody(CStream& stream) {
    CKeyframeLight::writeBody(stream);
    // The same test in the base method ends only that method, so it is needed again here. Zoom and
    // the cone sizes are written whatever their value, the cone part only when named.
    if (!stream.callerIs("sveh")) return;
    if (!conePartName.isEmpty()) {
        stream.writeTag("cone", "-- cone part name --");
        stream.writeString(conePartName);
    }
    stream.writeTag("zoom", "-- projection zoom --");
    stream.writeFloat(zoom);
    stream.writeTag("cnln", "-- cone length (ft) --");
    stream.writeFloat(coneLength);
    stream.writeTag("cnbr", "-- cone base radius (ft) --");
    stream.writeFloat(coneBaseRadius);
    stream.writeTag("cnrm", "-- cone rim radius (ft) --");
    stream.writeFloat(coneRimRadius);
}

void CKeyframeSpot::update(float seconds) {
    CKeyframeLight::update(seconds);
    if (!needOwner()) return;
    worldPosition = pointInWorld();
    // The cone part is set to key 0 whether the light is on or off.
    if (!conePartName.isEmpty() && keyframeManager) keyframeManager->setPartKey(conePartName.text(), 0.0f, 0.0f);
}

namespace {

// The pointer must be the CKeyframeSpot pointer that registerProjection handed over, since a cast
// back from void* does no adjustment.
int projectSpot(void* spot) { return static_cast<CKeyframeSpot*>(spot)->project(); }

}  // namespace

void CKeyframeSpot::registerProjection() {
    // Calling this again does not register twice. If the callback gives back -1, a later call
    // tries again.
    if (projectionId != -1 || !projectedTextures.registerCallback) return;
    projectionId = projectedTextures.registerCallback(&projectSpot, this);
}

int CKeyframeSpot::project() {
    if (!needOwner()) return 0;
    const SVector d = getWorldDirection();
    // The owner may have moved since the last update, so the position is taken afresh, even for a
    // spot that turns out to be off. The result is 1 for a spot that is on and 0 otherwise.
    worldPosition = pointInWorld();
    if (!isOn()) return 0;
    if (projectedTextures.project) projectedTextures.project(worldPosition, d, polar.radius, zoom);
    return 1;
}

void CKeyframeSpot::drawSpot() {
    if (!needOwner()) return;
    pushLightFrame(location, polar);
    const float z = mini3DOriginDepth();
    if (z < CMini3D::fogEnd && z >= 1.0f) {
        // The cone's strength lies between 0.1 and 0.3: at half the visibility it is 0.15, and
        // with no visibility set it is 0.1.
        const double coneFade = std::fmax(visibilityFade(z, 0.0) * 0.3, 0.1);
        if (coneLength > 0.0f && (coneBaseRadius > 0.0f || coneRimRadius > 0.0f)) {
            const float tests[5][3] = {{0, 0, 0},
                                       {coneRimRadius, 0, coneLength},
                                       {-coneRimRadius, 0, coneLength},
                                       {0, coneRimRadius, coneLength},
                                       {0, -coneRimRadius, coneLength}};
            // A bit survives the AND only if all five points lie outside the same side of the
            // view, and then the cone is skipped. Starting with all bits set lets the first point
            // decide.
            int outside = ~0;
            for (const auto& t : tests) outside &= CMini3D::clipCodes(t);
            if (outside == 0) {
                // The strength of 0.1 to 0.3 becomes an alpha of 1 to 3 out of 255.
                const auto alpha = static_cast<std::uint32_t>(coneFade * 10.2);
                constexpr int kSegments = 8;
                // Nine pairs of points for eight segments: the last pair lies where the first does
                // but has u = 1 instead of 0, so the texture closes round the cone.
                SLitVertex v[(kSegments + 1) * 2];
                std::uint16_t indices[kSegments * 6];
                for (int i = 0; i <= kSegments; ++i) {
                    const double angle = kKeyedPi + i * kKeyedPi / 4.0;
                    const auto cs = static_cast<float>(std::cos(angle)), sn = static_cast<float>(std::sin(angle));
                    const float u = static_cast<float>(i) / kSegments;
                    v[2 * i] = {cs * coneBaseRadius, sn * coneBaseRadius, 0, 0, (alpha << 24) | 0xFFFFFFu, 0, u, 0};
                    // The rim has alpha 0, so the beam fades out along its length.
                    v[2 * i + 1] = {cs * coneRimRadius, sn * coneRimRadius, coneLength, 0, 0x00FFFFFFu, 0, u, 1};
                }
                for (int i = 0; i < kSegments; ++i) {
                    const auto b = static_cast<std::uint16_t>(2 * i);
                    // Even indices are base points and odd ones rim points. Segment 1 gives 2-3-5
                    // and 2-5-4; segment 7 reaches index 17, the last of the 18 points.
                    const std::uint16_t quad[6] = {
                        b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 3),
                        b, static_cast<std::uint16_t>(b + 3), static_cast<std::uint16_t>(b + 2)};
                    std::memcpy(indices + 6 * i, quad, sizeof quad);
                }
                CMini3D::useTexture(keyedConeTexture, 0);
                CMini3D::renderFlags |= 0x01;
                CMini3D::enableBlending();
                setMini3DDestBlend(1);
                CMini3D::setZBufferMode(0x40);
                CMini3D::drawPolyListD3DL(v, (kSegments + 1) * 2, indices, kSegments * 2);
            }
        }
        const double a = facing(getWorldDirection(), pointInWorld());
        if (a > 0.0) {
            const double fade = visibilityFade(z, 0.2);
            // The cube makes the glow fall off quickly away from the beam: with a facing of 0.5
            // and a fade of 0.8 the alpha is 25, while the size only drops to 0.3.
            drawGlow(static_cast<float>(a * fade * 0.75),
                     withAlpha(0xFFFFFFu, static_cast<int>(a * a * a * fade * 255.0)), z);
        }
    }
    restoreGlowState();
    popMini3DMatrix();
}
