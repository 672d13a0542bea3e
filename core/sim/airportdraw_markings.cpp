// Runway pavement, painted markings and designators.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/airport/runwaysurface.h"
#include "core/models/modelmanager.h"
#include "core/sim/airport.h"
#include "core/sim/airportdraw.h"
#include "core/sim/airportdraw_detail.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "support/tag.h"

using runwaydraw::eye;

namespace {

std::uint32_t markingColour(float x, float z) {
    const float f = markingTotalFadeOutDistance;
    const float f2 = f * f;
    const int g = static_cast<int>(CMini3D::ambientLight * 255.0f);
    const float share = f2 > 0 ? std::max(0.0f, 1.0f - (x * x + z * z) / f2) : 0.0f;
    const int a = static_cast<int>(255.0f * share);
    const std::uint32_t grey = static_cast<std::uint32_t>(std::clamp(g, 0, 255));
    return (static_cast<std::uint32_t>(a) << 24) | (grey << 16) | (grey << 8) | grey;
}

SLitVertex markingVertex(float x, float z) { return {x, 0, z, 0, markingColour(x, z), 0, 0.5f, 0.5f}; }

// The pavement textures of a runway: its own, else its surface description.
struct SPavement {
    const CRunway& runway;
    const CRunwaySurface* surface = nullptr;

    explicit SPavement(const CRunway& r) : runway(r) {
        if (r.ownTextureCount <= 0) {
            // Static because surface keeps an address that may lie inside this list, so the list
            // has to outlive the constructor.
            static const CRunwaySurfaceList empty;
            surface = &(runwaySurfaceList ? *runwaySurfaceList : empty).findSurface(r.surfaceType);
        }
    }
    // With surface null the runway's count is at least 1, so last() and the clamp in stretch()
    // never index below zero.
    int ownCount() const { return std::min(runway.ownTextureCount, CRunway::kMaxOwnTextures); }
    const char* last() const { return surface ? surface->distantTexture() : runway.ownTextures[ownCount() - 1]; }
    const char* stretch(int i) const {
        if (surface) return surface->textureForStretch(i);
        return runway.ownTextures[std::min(i, ownCount() - 1)];
    }
};

void pavementState(const CRunway& runway) {
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(0);
    CMini3D::enableFog();
    if (runway.surfaceType == 1 || runway.surfaceType == 2)
        CMini3D::disableBlending();
    else
        CMini3D::enableBlending();
}

// A stretch wholly outside the view would shade nothing: it is not sent.
void drawStretch(float width, float z1, float z2, const char* textureName) {
    if (isGroundBoxOutsideView(0, width, z1, z2)) return;
    CMini3D::useTexture(runwaydraw::texture(textureName), 0);
    const float ambient = CMini3D::ambientLight;
    // Texture coordinates stop 1/128 short of the edges, which keeps sampling off the texture's
    // very border.
    constexpr float lo = 1.0f / 128, hi = 127.0f / 128;
    // The fourth word, the colour of a pre-lit vertex, carries the ambient level.
    SVertex quad[4] = {{0, 0, z1, ambient, 0, 0, lo, hi},
                       {width, 0, z1, ambient, 0, 0, hi, hi},
                       {width, 0, z2, ambient, 0, 0, hi, lo},
                       {0, 0, z2, ambient, 0, 0, lo, lo}};
    // Corners run near left, near right, far right, far left; both triangles wind clockwise seen
    // from above, like those of addMarkingRect.
    static const std::uint16_t triangles[6] = {0, 3, 2, 0, 2, 1};
    CMini3D::drawPolyList(quad, 4, triangles, 2);
}

// Compares the whole value, so a sum of two listed types is not soft. DrawID leaves designators
// off soft runways shorter than 4,000 ft.
bool isSoftSurface(std::int32_t type) {
    switch (type) {
        case 4:
        case 8:
        case 16:
        case 64:
        case 256:
        case 512:
        case 1024:
        case 2048:
            return true;
        default:
            return false;
    }
}

// One painted character: the tag that selects its model, and the width and length in feet that
// DrawID uses for spacing, whether or not the model is drawn.
struct SGlyph {
    char c;
    const char* tag;
    float width, length;
};
constexpr SGlyph kGlyphs[] = {
    {'0', "zero", 20, 60}, {'1', "one_", 7, 60},  {'2', "two_", 20, 60}, {'3', "thre", 20, 60}, {'4', "four", 20, 60},
    {'5', "five", 20, 60}, {'6', "six_", 20, 63}, {'7', "seve", 23, 60}, {'8', "eigh", 20, 60}, {'9', "nine", 20, 60},
    {'L', "left", 20, 60}, {'R', "righ", 20, 60}, {'C', "cntr", 20, 60}, {'s', "oneb", 20, 60},
};

// Only l, r and c are raised to capitals. The lower-case 's' must stay distinct, since it is the
// key of the wide "oneb" figure that DrawID uses for a lone 1.
const SGlyph* glyphOf(char c) {
    if (c == 'l' || c == 'r' || c == 'c') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const SGlyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

bool isLetter(char c) { return c == 'L' || c == 'R' || c == 'C' || c == 'l' || c == 'r' || c == 'c'; }

// A designator the glyphs cannot show is reported once per text.
int skipped = 0;
void reportSkipped(const char* text) {
    static char seen[32][8];
    static int seenCount = 0;
    for (int i = 0; i < seenCount; ++i)
        if (std::strncmp(seen[i], text, 7) == 0) return;
    if (seenCount < 32) std::snprintf(seen[seenCount++], sizeof seen[0], "%.7s", text);
    ++skipped;
    std::fprintf(stderr, "runway designator \"%.7s\" has no glyphs; none drawn\n", text);
}

}  // namespace

int skippedDesignatorCount() { return skipped; }

// Paves from this end to the middle, with z counted from the end. The part before a displaced
// threshold gets the last texture in roughly square stretches; the rest takes its textures by
// stretch number.
void CRunway::drawSurfaceHalf(CRunwayEndData& end) {
    const SPavement pavement(*this);
    pavementState(*this);
    const float w = width, l = length;
    const float d = static_cast<float>(end.displacedThreshold);
    if (d > 0) {
        const char* zone = pavement.last();
        int n = w > 0 ? static_cast<int>(d / w) : 1;
        if (n < 1) n = 1;
        // Whole feet per stretch, so a remainder can be left over: 500 ft at width 150 gives 3
        // stretches of 166 ft, and the line after the loop fills the last 2 ft.
        const int s = static_cast<int>(d) / n;
        float z = 0;
        for (int i = 0; i < n; ++i, z += static_cast<float>(s)) drawStretch(w, z, z + static_cast<float>(s), zone);
        if (static_cast<float>(n * s) < d) drawStretch(w, z, d, zone);
    }
    const float start = std::max(d, 0.0f);
    // A length of 10,000 ft at width 150 without displacement gives 33 stretches of about 151.5
    // ft. The minimum of 1 also keeps the division below from dividing by zero.
    int m = w > 0 ? static_cast<int>((l / 2 - start) / w) : 1;
    if (m < 1) m = 1;
    const float s = (l - start) / (2.0f * static_cast<float>(m));
    for (int i = 0; i < m; ++i) {
        const float z1 = start + static_cast<float>(i) * s;
        const float z2 = i == m - 1 ? l / 2 : z1 + s;
        drawStretch(w, z1, z2, pavement.stretch(i));
    }
}

// Covers the whole length in eight equal pieces of one texture, ignoring thresholds. Pieces
// outside the view are still dropped by drawStretch.
void CRunway::drawFarSurface() {
    const SPavement pavement(*this);
    pavementState(*this);
    const char* name = pavement.last();
    for (int i = 0; i < 8; ++i)
        drawStretch(width, length * static_cast<float>(i) / 8, length * static_cast<float>(i + 1) / 8, name);
}

// (x, z) is the near left corner. The four vertices are appended in corner order, and the fade is
// computed at the corners alone, so a long rectangle fades linearly between its ends.
void CRunway::addMarkingRect(float x, float z, float sx, float sz) {
    const SLitVertex v[4] = {markingVertex(x, z), markingVertex(x + sx, z), markingVertex(x + sx, z + sz),
                             markingVertex(x, z + sz)};
    if (!((v[0].diffuse | v[1].diffuse | v[2].diffuse | v[3].diffuse) >> 24)) return;
    SGrowableTriangleList& list = *runwayMeshList;
    const int first = list.addVertex(v[0]);
    for (int i = 1; i < 4; ++i) list.addVertex(v[i]);
    list.addTriangle(first, first + 3, first + 2);
    list.addTriangle(first, first + 2, first + 1);
}

// (x, z) is the tip, pointing towards greater z, with the wings trailing about 45 ft behind. The
// outline runs from the tip round the left wing, the notch and the right wing, so a fan from
// vertex 0 fills it with four triangles.
void CRunway::addChevron(float x, float z) {
    const SLitVertex v[6] = {
        markingVertex(x, z),           markingVertex(x - 7.5f, z - 45),        markingVertex(x - 4.54f, z - 45.4931f),
        markingVertex(x, z - 18.253f), markingVertex(x + 4.54f, z - 45.4931f), markingVertex(x + 7.5f, z - 45)};
    std::uint32_t any = 0;
    for (const SLitVertex& c : v) any |= c.diffuse >> 24;
    if (!any) return;
    SGrowableTriangleList& list = *runwayMeshList;
    const int first = list.addVertex(v[0]);
    for (int i = 1; i < 6; ++i) list.addVertex(v[i]);
    for (int i = 1; i < 5; ++i) list.addTriangle(first, first + i + 1, first + i);  // clockwise seen from above
}

// Works in the base end's frame for the full length, so one call serves both ends. The stripes
// start and stop 6 ft inside the two thresholds, and a 3 ft bar closes each end.
void CRunway::addSideStripes() {
    const float c = width / 2, mw = markedWidth;
    const float db = static_cast<float>(base.displacedThreshold), dr = static_cast<float>(recip.displacedThreshold);
    const float from = std::max(0.0f, db + 6), to = length - dr - 6;
    const float left = c - mw / 2, right = (width + mw) / 2 - 3;
    // Pieces of at most 500 ft give the corner-based fade enough points along the stripe. From 6
    // to 1206 they are 500, 500 and 200 ft long.
    for (float z = from; z < to; z += 500) {
        const float piece = std::min(500.0f, to - z);
        addMarkingRect(left, z, 3, piece);
        addMarkingRect(right, z, 3, piece);
    }
    addMarkingRect(left, db + 6, mw, 3);
    addMarkingRect(left, length - dr - 9, mw, 3);
}

// Starts where the cursor was left, so it has to follow the other markings that move it. Stripes
// of 120 ft with 80 ft gaps end before the middle: from 390 on a 10,000 ft runway the last begins
// at 4790.
void CRunway::addCentrelineStripes(CRunwayEndData& end) {
    const int code = end.markings;
    const float t = code == 7 || code == 9 || code == 10 ? 3.0f : 1.5f;
    const float c = width / 2;
    for (float z = markingCursor; z + 120 < length / 2; z += 200) addMarkingRect(c - t / 2, z, t, 120);
}

// Places a row of chevrons with their tips 5 ft before the threshold, each centred in an equal
// share of the width, then moves the cursor to the threshold. Below half a foot neither happens.
void CRunway::addDisplacedThresholdArrows(float d) {
    if (d < 0.5f) return;
    const float w = width, c = w / 2;
    const int n = w >= 100 ? 4 : w >= 60 ? 3 : 2;
    for (int i = 0; i < n; ++i)
        addChevron(w / (2.0f * static_cast<float>(n)) + static_cast<float>(i) * w / static_cast<float>(n),
                   markingCursor + d - 5);
    // Centreline arrows step back 200 ft at a time while the 120 ft they need still fits. A 500 ft
    // displacement with the cursor at 0 puts tips at 435 and 235.
    for (float z = markingCursor + d - 65; z - 120 > 0; z -= 200) {
        addChevron(c, z);
        addMarkingRect(c - 0.75f, z - 120, 1.5f, 80);
    }
    markingCursor += d;
}

// Paints four stripes a side, or one solid block a side when the gap would be too thin on screen.
// Runways under 4,000 ft get neither, and their cursor and thresholdZoneLength stay as they were.
void CRunway::addThresholdStripes(CRunwayEndData&) {
    if (length < 4000) return;
    stripeWidth = 12;
    stripeGap = 3;
    stripeCentreGap = 8;
    if (width < 150) {
        const float k = width / 150;
        stripeWidth *= k;
        stripeGap *= k;
        stripeCentreGap *= k;
    }
    const float c = width / 2;
    const float z0 = markingCursor + 20;
    const runwaydraw::SEye e = eye();
    const float px = c - stripeCentreGap - stripeWidth;
    const float d = std::sqrt((e.x - px) * (e.x - px) + e.y * e.y + (e.z - z0) * (e.z - z0));
    int pixels = 0;
    if (d > 0) {
        const double s = static_cast<double>(projScaleX) / 65536.0;
        const std::int32_t zoom = runwaydraw::cameraZoom();
        // Projected width of one gap, with projScaleX and the zoom both scaled by 65536. A 3 ft
        // gap 600 ft away at scale 319 and zoom 1 spans 1.6, cut to 1, so blocks are drawn.
        pixels = static_cast<int>(stripeGap * s / d * 65536.0 / static_cast<double>(zoom ? zoom : 65536));
    }
    if (pixels >= 2) {
        for (int i = 0; i < 4; ++i) {
            const float step = static_cast<float>(i) * (stripeWidth + stripeGap);
            addMarkingRect(c - stripeCentreGap - stripeWidth - step, z0, stripeWidth, 150);
            addMarkingRect(c + stripeCentreGap + step, z0, stripeWidth, 150);
        }
    } else {
        // Same outline as the four stripes with their gaps, 4 x 12 + 3 x 3 = 57 ft at full width,
        // so the change of detail does not move the edges.
        const float block = 4 * stripeWidth + 3 * stripeGap;
        addMarkingRect(c + stripeCentreGap, z0, block, 150);
        addMarkingRect(c - stripeCentreGap - block, z0, block, 150);
    }
    thresholdZoneLength = 150 + stripeTrailingGap + 20;
    markingCursor += thresholdZoneLength;
}

// Rows come every 500 ft from the threshold, with n / 2 bars a side: 3, 3, 2, 2, 1, 1 as n falls
// from 7. If the other end is also coded 7, rows stop 975 ft short of the middle so the two sets
// stay apart.
void CRunway::addTouchdownZone(CRunwayEndData& end, CRunwayEndData& other) {
    float b = 6, g = 5, o = 36, aimWidth = 30, aimOffset = 36;
    if (width < 150) {
        const float k = width / 150;
        b *= k;
        g *= k;
        o *= k;
        aimWidth *= k;
        aimOffset *= k;
    }
    const float c = width / 2, d = static_cast<float>(end.displacedThreshold);
    const float limit = other.markings == 7 ? length / 2 - 975 : length;
    int n = 7;
    for (float row = 500; d + row < limit && n > 0; row += 500) {
        const float z = d + row;
        // The aiming bars replace this row, and the continue leaves n alone, so the thinning of
        // the other rows is not advanced.
        if (row == 1000) {
            addMarkingRect(c - aimOffset - aimWidth, d + 1020, aimWidth, 150);
            addMarkingRect(c + aimOffset, d + 1020, aimWidth, 150);
            continue;
        }
        const int k = n / 2;
        for (int i = 0; i < k; ++i) {
            const float step = static_cast<float>(i) * (b + g);
            addMarkingRect(c - o - b - step, z, b, 75);
            addMarkingRect(c + o + step, z, b, 75);
        }
        --n;
    }
}

namespace {
float aimingPointDistance(float length) {
    return length < 3000 ? 500 : length < 4000 ? 825 : length < 8000 ? 1000 : 1320;
}
}  // namespace

void CRunway::addTouchdownPairs(CRunwayEndData& end) {
    const float w = width, l = length, c = w / 2, d = static_cast<float>(end.displacedThreshold);
    const float o = w <= 60 ? 10 : w <= 75 ? 16 : w <= 100 ? 10 : 30;
    const float b = w <= 75 ? 5 : 10;
    static const float r1[] = {1000}, r2[] = {500, 1500}, r3[] = {500, 1500, 2000}, r4[] = {500, 1500, 2000, 2500},
                       r5[] = {500, 1000, 2000, 2500, 3000};
    // This choice and the count below must use the same length limits, or the loop would read past
    // the chosen array.
    const float* rows = l < 3000 ? r1 : l < 4000 ? r2 : l < 5000 ? r3 : l < 8000 ? r4 : r5;
    const int count = l < 3000 ? 1 : l < 4000 ? 2 : l < 5000 ? 3 : l < 8000 ? 4 : 5;
    for (int i = 0; i < count; ++i) {
        addMarkingRect(c - o - b, d + rows[i], b, 75);
        addMarkingRect(c + o, d + rows[i], b, 75);
    }
}

// Three 50 ft segments a side, the middle one set outwards by its own width. On a 75 ft runway the
// offsets from the centre are 16, 24 and 16 ft.
void CRunway::addAimingPointBrackets(float d) {
    const float w = width, c = w / 2;
    const float o = w <= 60 ? 10 : w <= 75 ? 16 : w <= 100 ? 10 : 30;
    const float b = w <= 60 ? 8 : w <= 75 ? 8 : w <= 100 ? 16 : 18;
    const float z = d + aimingPointDistance(length);
    const float offsets[3] = {o, o + b, o};
    for (int i = 0; i < 3; ++i) {
        const float zi = z + 50.0f * static_cast<float>(i);
        addMarkingRect(c - offsets[i] - b, zi, b, 50);
        addMarkingRect(c + offsets[i], zi, b, 50);
    }
}

void CRunway::addAimingPointBars(float d) {
    const float w = width, c = w / 2;
    const float o = w <= 60 ? 10 : w <= 75 ? 16 : w <= 100 ? 10 : 30;
    const float b = w <= 60 ? 16 : w <= 75 ? 16 : w <= 100 ? 32 : 36;
    const float z = d + aimingPointDistance(length);
    addMarkingRect(c - o - b, z, b, 150);
    addMarkingRect(c + o, z, b, 150);
}

// Lays out one end from the threshold inwards. Arrows, bar, stripes and designator each start at
// the cursor and move it on, so their order sets the spacing; the touchdown and aiming marks
// measure from the displaced threshold instead.
void CRunway::addEndMarkings(CRunwayEndData& end, CRunwayEndData& other) {
    markingCursor = 0;
    const int code = end.markings;
    const float d = static_cast<float>(end.displacedThreshold);
    const float c = width / 2;
    if (code == 5) {
        DrawID(end.id.text());
        return;
    }
    addDisplacedThresholdArrows(d);
    if (d > 0) {
        addMarkingRect(0, markingCursor, width, 10);
        markingCursor += 10;
    }
    const bool striped = code == 4 || code == 7 || code == 9 || code == 10;
    if (striped) addThresholdStripes(end);
    DrawID(end.id.text());
    switch (code) {
        case 4: {
            float b = 30, o = 36;
            if (width < 150) {
                b *= width / 150;
                o *= width / 150;
            }
            addMarkingRect(c - o - b, d + 1020, b, 150);
            addMarkingRect(c + o, d + 1020, b, 150);
            break;
        }
        case 7:
            addTouchdownZone(end, other);
            break;
        case 9:
            addTouchdownPairs(end);
            addAimingPointBrackets(d);
            break;
        case 10:
            addTouchdownPairs(end);
            addAimingPointBars(d);
            break;
        default:
            break;
    }
    addCentrelineStripes(end);
}

bool CRunway::selectGlyph(char c, float& w, float& l) {
    const SGlyph* g = glyphOf(c);
    if (!g) return false;
    w = g->width;
    l = g->length;
    if (numeralModelManager) numeralModelManager->selectEntry(makeTag(g->tag), 0);
    return true;
}

// Draws the letter, then the number beyond it, and advances the cursor by the space they take even
// when they are too faint to draw. The early returns leave the cursor where it was.
void CRunway::DrawID(const char* designator) {
    CMini3D::enableBlending();
    if ((isSoftSurface(surfaceType) && length < 4000) || width < 50) return;
    char text[5] = {};
    std::snprintf(text, sizeof text, "%s", designator ? designator : "");
    // One leading zero goes on US airports, turning "09L" into "9L"; the four bytes moved include
    // the terminator.
    if (airport && std::strcmp(airport->country.text(), "US") == 0 && text[0] == '0')
        std::memmove(text, text + 1, sizeof text - 1);
    // The letter, then the number cut at its first 'S'; both checked before anything moves.
    std::size_t n = std::strlen(text);
    const char letter = n > 0 && isLetter(text[n - 1]) ? text[n - 1] : 0;
    if (letter) text[--n] = 0;
    if (char* cut = std::strchr(text, 'S')) *cut = 0;
    n = std::strlen(text);
    bool drawable = n == 1 || n == 2;
    for (std::size_t i = 0; i < n; ++i) drawable = drawable && glyphOf(text[i]);
    if (!drawable) {
        reportSkipped(designator ? designator : "");
        return;
    }
    const float c = width / 2;
    const runwaydraw::SEye e = eye();
    const float f = markingTotalFadeOutDistance;
    markingCursor += 20;
    float z0 = markingCursor;
    // Measured from the eye, unlike the painted rectangles, and taken once at the first glyph's
    // position, so the whole designator fades as one.
    const float alpha = 1.0f - (e.x * e.x + (z0 - e.z) * (z0 - e.z)) / (f * f);
    CMini3D::setAlpha(alpha);
    auto place = [&](char ch, float x) {
        float w, l;
        if (alpha > 0.05f && selectGlyph(ch, w, l)) {
            pushMini3DTranslation(x, 0, z0);
            // A glyph whose model did not load draws nothing.
            if (numeralModelManager && numeralModelManager->getCurrentModel()) numeralModelManager->draw();
            popMini3DMatrix();
        }
    };
    if (letter) {
        const SGlyph& g = *glyphOf(letter);
        place(letter, c - g.width / 2);
        z0 += g.length + 20;
        markingCursor += g.length + 20;
    }
    if (n == 1) {
        const SGlyph& g = *glyphOf(text[0] == '1' ? 's' : text[0]);
        place(g.c, c - g.width / 2);
        markingCursor += g.length;
    } else {
        const SGlyph &g1 = *glyphOf(text[0]), &g2 = *glyphOf(text[1]);
        // The gap between two figures is 2 * s: 15 ft, or 27 ft for "11". For "27" the total is 15
        // + 20 + 23 = 58 ft, centred on the runway.
        const float s = text[0] == '1' && text[1] == '1' ? 13.5f : 7.5f;
        const float total = 2 * s + g1.width + g2.width;
        place(text[0], c - total / 2);
        place(text[1], (total + width) / 2 - g2.width);
        markingCursor += std::max(g1.length, g2.length);
    }
    markingCursor += 40;
    CMini3D::setAlpha(1);
}
