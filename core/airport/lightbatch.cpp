/*
 * Collects airport lights as small textured squares facing the camera, one triangle list per
 * colour, and draws them all in one blended pass. Single points, rows and light lines each work
 * out a size from depth and intensity, then go through addSprite, which picks the list, sets the
 * fade and appends two triangles. The lists are shared globals: they must be created before lights
 * are added, and emptied with reset between batches, since flush leaves their contents in place.
 * Vertex positions and the camera axes come from the matrix current when a light is added, so that
 * matrix must be set first.
 */
#include "core/airport/lightbatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/airport/runway.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"

// ---- colour lists ----

SGrowableTriangleList* lightLists[kLightListCount] = {};
// Counted in triangles, two to a light: 500 leaves room for 250 lights. The order is that of
// lightLists and lightTextures.
const int kLightListLimit[kLightListCount] = {500, 500, 2400, 1000, 2400};
SLightBatch runwayLightBatch;

// Makes only the lists that are missing, so a repeated call keeps those already there.
void createLightLists() {
    for (auto*& list : lightLists)
        if (!list) list = new SGrowableTriangleList;
}

// The pointers go back to null, so addSprite drops lights from then on and createLightLists can
// build the lists anew.
void freeLightLists() {
    for (auto*& list : lightLists) {
        if (!list) continue;
        list->release();
        delete list;
        list = nullptr;
    }
}

// True as soon as one list has reached its limit, even if the others have room. Lists not yet
// created do not count.
bool lightListsFull() {
    for (int i = 0; i < kLightListCount; ++i)
        if (lightLists[i] && lightLists[i]->triangleCount >= kLightListLimit[i]) return true;
    return false;
}

// Two codes lead to each list, such as 1 and 249 to red. Colour 0 means no light and gives -1,
// which callers must check before indexing.
int lightListOf(int colour) {
    switch (colour) {
        case 0:
            return -1;
        case 1:
        case 249:
            return kRedLights;
        case 3:
        case 251:
            return kYellowLights;
        case 2:
        case 250:
            return kGreenLights;
        case 7:
        case 255:
            return kWhiteLights;
        case 4:
        case 252:
            return kBlueLights;
        default:
            GTFO("illegal runway light color");
            return -1;
    }
}

float runwayLightDistanceFadeMinFeet = 12152.0f;
float runwayLightDistanceFadeMaxFeet = 30380.0f;
float runwayLightDistanceFadeMaxRatio = 0.75f;
float runwayLightFogPenetration = 1000.0f;

namespace {

STextureRef lightTexture(const char* name) {
    STextureRef ref;
    std::strncpy(ref.name, name, sizeof ref.name - 1);
    return ref;
}

// Indexed like lightLists: flush pairs texture i with list i, so the order must match the colour
// constants.
STextureRef lightTextures[kLightListCount] = {lightTexture("redlite.raw"), lightTexture("ylwlite.raw"),
                                              lightTexture("grnlite.raw"), lightTexture("whtlite.raw"),
                                              lightTexture("blulite.raw")};

// Takes the stronger of two fades, fog and distance, and turns it into an alpha from 223 down to
// 0. Halfway between the two distances, at 21266 feet, the distance fade is 0.75 / 2 = 0.375; with
// no fog yet, 223 - 83.6 gives 139. The outer cases of each fade are settled first, so the
// divisors in the middle cases are above zero.
int lightAlpha(float depth) {
    const float fs = CMini3D::fogStart, fe = CMini3D::fogEnd;
    const float pen = runwayLightFogPenetration;
    float f;
    if (depth <= fs)
        f = 0;
    else if (depth >= fe + pen)
        f = 1;
    else
        f = (depth - fs) / (fe + pen - fs);
    const float dmin = runwayLightDistanceFadeMinFeet;
    const float dmax = runwayLightDistanceFadeMaxFeet;
    const float ratio = std::clamp(runwayLightDistanceFadeMaxRatio, 0.0f, 1.0f);
    float g;
    if (depth < dmin)
        g = 0;
    else if (depth >= dmax)
        g = ratio;
    else
        g = ratio * (depth - dmin) / (dmax - dmin);
    return static_cast<int>(223.0f - 223.0f * std::max(f, g));
}

// The size of a standard light at a depth; `reach` is the numerator of the depth scale.
int pointSize(float depth, float intensity, int reach, int largest, float nearDepth, int smallest) {
    // Needs a depth above zero. With reach 10000 and depth 3000, k is 3; past 10000 it is 0, and
    // the smallest size keeps the light alive until nearDepth. Beyond that the size can be 0,
    // which addSprite drops.
    const int k = std::min(static_cast<int>(static_cast<float>(reach) / depth), largest);
    int size = static_cast<int>(static_cast<float>(k) * intensity + 0.5f);
    if (depth < nearDepth && size < smallest) size = smallest;
    return size;
}

}  // namespace

// ---- batch ----

void SLightBatch::reset() {
    // Only the counts go to zero; the lists themselves stay for the next batch.
    for (auto* list : lightLists)
        if (list) list->vertexCount = list->triangleCount = 0;
}

void SLightBatch::flush() {
    CMini3D::setZBufferMode(0);
    CMini3D::enableBlending();
    // The fog is already in each light's alpha through lightAlpha, so the renderer's own fog would
    // fade the lights twice.
    CMini3D::disableFog();
    setMini3DDestBlend(1);
    for (int i = 0; i < kLightListCount; ++i) {
        CMini3D::useTexture(lightTextures[i], 0);
        SGrowableTriangleList* list = lightLists[i];
        // An empty list is skipped, and the counts are left alone, so a second flush without reset
        // draws the same lights again.
        if (list && list->triangleCount >= 1 && list->vertexCount >= 1)
            CMini3D::drawPolyListD3DL(list->vertices, list->vertexCount, list->triangles, list->triangleCount);
    }
    CMini3D::disableBlending();
    setMini3DDestBlend(0);
}

void SLightBatch::addPoint(float x, float y, float z, int colour, float intensity) {
    const float p[3] = {x, y, z};
    SClipVertex v;
    if (CMini3D::transformToEye(p, v)) return;
    const double at[3] = {x, y, z};
    addSprite(at, v, pointSize(v.z, intensity, 10000, 4, 36960.0f, 1), colour);
}

// With a smallest size of 5, a light nearer than 36960 never falls below it, and an intensity
// above 1 can make it larger: at depth 4000 and 1.5, 5 * 1.5 + 0.5 gives 8. Farther away, k is 0
// and so is the size.
void SLightBatch::addLargePoint(float x, float y, float z, int colour, float intensity) {
    const float p[3] = {x, y, z};
    SClipVertex v;
    if (CMini3D::transformToEye(p, v)) return;
    const double at[3] = {x, y, z};
    addSprite(at, v, pointSize(v.z, intensity, 20000, 5, 36960.0f, 5), colour);
}

// Expects the projection of the same point as `position`: the first gives depth and visibility,
// the second the place in the world. A light is dropped without notice if its list is missing or
// full.
void SLightBatch::addSprite(const double position[3], const SClipVertex& projected, int size, int colour) {
    if (colour == 0 || size == 0 || projected.outcode != 0) return;
    const float depth = projected.z;
    const float halfHeight = -CMini3D::viewportNegHalfHeight;
    const float pixel = halfHeight > 0 ? depth / halfHeight : 1.0f;
    // The half side of the square. Depth over half the viewport's height grows with distance and
    // so keeps far lights from shrinking away: at depth 6000 and half height 300 it is 20, which
    // outweighs a size of 4.
    const float s = std::max({pixel, static_cast<float>(size), 1.0f});
    const int which = lightListOf(colour);
    if (which < 0) return;
    SGrowableTriangleList* list = lightLists[which];
    if (!list || list->triangleCount >= kLightListLimit[which]) return;
    // White with only the alpha varying; the colour comes from the list's texture.
    const std::uint32_t diffuse = 0x00FFFFFFu | (static_cast<std::uint32_t>(lightAlpha(depth)) << 24);
    const float* m = CMini3D::getInverseMatrix();
    const float a[3] = {m[0] * s, m[4] * s, m[8] * s};  // the camera's right axis
    const float b[3] = {m[1] * s, m[5] * s, m[9] * s};  // and its up axis
    const float px = static_cast<float>(position[0]), py = static_cast<float>(position[1]),
                pz = static_cast<float>(position[2]);
    // Stays a little inside the texture, so its outer edge is not sampled.
    constexpr float lo = 1.0f / 32, hi = 31.0f / 32;
    const SLitVertex corners[4] = {
        {px + a[0] + b[0], py + a[1] + b[1], pz + a[2] + b[2], 0, diffuse, 0, hi, lo},
        {px + b[0] - a[0], py + b[1] - a[1], pz + b[2] - a[2], 0, diffuse, 0, lo, lo},
        {px - a[0] - b[0], py - a[1] - b[1], pz - a[2] - b[2], 0, diffuse, 0, lo, hi},
        {px + a[0] - b[0], py + a[1] - b[1], pz + a[2] - b[2], 0, diffuse, 0, hi, hi},
    };
    // The triangles count the other corners from this index, so the four vertices must be added
    // one after another.
    const int first = list->addVertex(corners[0]);
    for (int i = 1; i < 4; ++i) list->addVertex(corners[i]);
    // Clockwise on screen, as the renderer keeps front faces.
    list->addTriangle(first, first + 2, first + 1);
    list->addTriangle(first, first + 3, first + 2);
}

// ---- walk ----

int projectEyePoint(const double eye[3], SClipVertex& out) {
    return CMini3D::projectEyeSpace(static_cast<float>(eye[0]), static_cast<float>(eye[1]), static_cast<float>(eye[2]),
                                    out);
}

// Prepares a walk over evenly spaced points, both ends included. Only the ends are transformed,
// since even steps in the world are even steps in eye space too.
void SLightLineDuvudo::start(float x1, float y1, float z1, float x2, float y2, float z2, float spacing) {
    const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
    SClipVertex ea, eb;
    const int codeA = CMini3D::transformToEye(a, ea);
    const int codeB = CMini3D::transformToEye(b, eb);
    count = 0;
    t = 0;
    // Both ends outside the same clipping plane means the whole line is, so the walk is over
    // before it starts. Otherwise each point is still tested by the caller.
    done = (codeA & codeB) != 0;
    if (done) return;
    for (int i = 0; i < 3; ++i) {
        startPos[i] = a[i];
        endPos[i] = b[i];
    }
    eyeStart[0] = ea.x;
    eyeStart[1] = ea.y;
    eyeStart[2] = ea.z;
    eyeEnd[0] = eb.x;
    eyeEnd[1] = eb.y;
    eyeEnd[2] = eb.z;
    const double dx = endPos[0] - startPos[0], dy = endPos[1] - startPos[1], dz = endPos[2] - startPos[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The spacing is stretched to fit a whole number of steps: length 1000 at spacing 240 gives n
    // = 4, steps of 250 and five points. A spacing of zero or less, or a line shorter than one
    // spacing, leaves just the two ends.
    n = spacing > 0 ? static_cast<int>(length / spacing) : 1;
    if (n < 1) n = 1;
    for (int i = 0; i < 3; ++i) {
        step[i] = (endPos[i] - startPos[i]) / n;
        eyeStep[i] = (eyeEnd[i] - eyeStart[i]) / n;
        position[i] = startPos[i];
        eyePosition[i] = eyeStart[i];
    }
    dt = 1.0f / static_cast<float>(n);
}

// Hands out the current point and then moves on, so the first call gives the start. When it
// returns false the outputs are untouched, and later calls return false as well.
bool SLightLineDuvudo::next(double positionOut[3], double eyeOut[3], float& tOut) {
    ++count;
    if (done || t > 1.0f) {
        done = 1;
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        positionOut[i] = position[i];
        eyeOut[i] = eyePosition[i];
        position[i] += step[i];
        eyePosition[i] += eyeStep[i];
    }
    tOut = t;
    t += dt;
    return true;
}

// Places the row at height 0. Each light is compared on screen with the last one added, so lights
// that `previous` covers are left out.
void addLightRow(float x1, float z1, float x2, float z2, float spacing, int colour, float intensity,
                 SLightBatch& batch) {
    SLightLineDuvudo walk;
    walk.start(x1, 0, z1, x2, 0, z2, spacing);
    SPreviousLight previous;
    double position[3], eye[3];
    float t;
    bool first = true;
    while (walk.next(position, eye, t)) {
        // Cleared before the tests below, so only the walk's first point counts as first, even if
        // it is then skipped.
        const bool isFirst = first;
        first = false;
        // Points at or behind the eye must go before the projection, which divides by depth.
        if (eye[2] <= 0) continue;
        SClipVertex v;
        if (projectEyePoint(eye, v)) continue;
        const int size = pointSize(v.z, intensity, 20000, 4, 36960.0f, 1);
        const int sx = static_cast<int>(v.sx), sy = static_cast<int>(v.sy);
        if (previous.covers(colour, sx, sy, size, isFirst)) continue;
        batch.addSprite(position, v, size, colour);
        // Remembers only lights that were passed on, so a skipped light never hides the next one.
        previous.take(colour, sx, sy, size);
    }
}

// ---- light lines ----

CLightLine::CLightLine(CRunway* ownerIn, float x1In, float z1In, float x2In, float z2In, float spacingIn)
    : owner(ownerIn), x1(x1In), z1(z1In), x2(x2In), z2(z2In), spacing(spacingIn) {}

// The callback tells walkLights whether the light was added. It reads lightPos, so that must hold
// the light being offered.
void CLightLine::draw() {
    walkLights([this](const SClipVertex& v, int size, int c) {
        if (!isLightVisible(lightPos[0], lightPos[2])) return false;
        runwayLightBatch.addSprite(lightPos, v, size, c);
        return true;
    });
}

// Works like pointSize, but keeps at least size 1 out to 105600. At depth 4000, k is 2, and an
// intensity of 1.5 gives 3. Needs an owner.
int CLightLine::lightSize() {
    const double depth = eyePos[2];
    const int k = depth == 0 ? 4 : std::min(static_cast<int>(10000.0 / depth), 4);
    int size = static_cast<int>(static_cast<float>(k) * owner->lightIntensity + 0.5f);
    if (depth < 105600.0 && size < 1) size = 1;
    return size;
}

namespace {
bool isPrecision(std::int32_t markings) { return markings == 7 || markings == 9 || markings == 10; }
// Compared with lightPos[2] by the colour rules, so the current matrix must be the one the light
// positions belong to.
float eyeZ() { return CMini3D::currentMatrix->eye[2]; }
}  // namespace

// Yellow (251) marks the zone at the end away from the viewer. With length 8000 and a zone of
// 2000, a light at 7000 is yellow from z = 0 if the base end is a precision one, but white from z
// = 8000.
int CEdgeLight::lightColour() {
    const double z = lightPos[2];
    const double ez = eyeZ();
    const double c = cautionZoneLength;
    if (isPrecision(owner->recip.markings) && z <= c && ez > z) return 251;
    if (isPrecision(owner->base.markings) && z >= owner->length - c && ez < z) return 251;
    return 255;
}

// Colours depend on the side the light is seen from: looking towards the nearer end, the last 1000
// are red and the 2000 before that alternate with white. With spacing 50, the light at 1050 gives
// 1, odd and red; the one at 1100 gives 2 and white. The spacing is a divisor and must not be
// zero.
int CCenterlineLights::lightColour() {
    const double z = lightPos[2];
    const double ez = eyeZ();
    const double s = spacing;
    if (z < 1000) return ez > z ? 249 : 255;
    if (z < 3000) {
        if (ez <= z) return 255;
        return (static_cast<int>((z - 1000) / s) & 1) ? 249 : 255;
    }
    // From here the same rules apply, mirrored, measured from the far end.
    const double d = owner->length - z;
    if (d <= 1000) return ez < z ? 249 : 255;
    if (d <= 3000) {
        if (ez >= z) return 255;
        return (static_cast<int>((d - 1000) / s) & 1) ? 249 : 255;
    }
    return 255;
}

// Shows a light only if it lies farther from the eye along the runway than across it, within 45
// degrees of its direction. From 100 to the side, lights up to 100 ahead or behind are left out.
bool CCenterlineLights::isLightVisible(double x, double z) {
    const float* eye = CMini3D::currentMatrix->eye;
    return std::fabs(x - eye[0]) < std::fabs(z - eye[2]);
}
