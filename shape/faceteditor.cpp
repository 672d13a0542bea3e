/*
 * Runs a full-screen loop that shows a polygon model, edits it with keys and mouse, and draws
 * status text over it. A frame is drawn and presented first; then keys and clicks change the view
 * or the shared designerModel, and the next frame shows the result. Drawing and picking share one
 * path: the model's vertices are transformed into vertexList3D under the same index, and polygons
 * are filled, outlined, numbered or picked from there. That path pushes a matrix which its caller
 * must pop. Key handling works on the shared keyDown table, where the first handler to take a
 * press hides it from the later ones.
 */
#include "shape/faceteditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "cockpit/framework/bitmapfile.h"
#include "engine/blit.h"
#include "engine/draw2d.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/polyclip.h"
#include "engine/polyscan.h"
#include "engine/text2d.h"
#include "engine/texturecache.h"
#include "engine/vertexlight.h"
#include "shape/designer.h"
#include "shape/designergeometry.h"
#include "shape/designerprompt.h"
#include "shape/designerreduce.h"
#include "wincore/clock.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

using namespace designerkeys;

// A code below 256 has a second slot 256 higher, and either one counts as held. Codes from 256 up
// have just their own slot, so the range test also keeps the index from running further.
bool designerkeys::keyHeld(int code) { return keyDown[code] || (code < 256 && keyDown[256 + code]); }

// Clears both slots, so one press acts once until the key is reported down again. The press is
// used up even when the caller then finds that it can't act on it.
bool designerkeys::takeKey(int code) {
    if (!keyHeld(code)) return false;
    keyDown[code] = 0;
    if (code < 256) keyDown[256 + code] = 0;
    return true;
}

// Indexed by view.renderer, which Ctrl+R cycles modulo 5, so a new mode needs both a name here and
// a larger modulus there.
const char* const kDesignerRendererNames[5] = {"Texture map", "Texture map w/ol", "Flat shade", "Flat shade w/ol",
                                               "Outline"};

namespace {

// The view's rotation and eye on the fixed-point layer, every vertex transformed.
void transformModel(const SFacetView& view) {
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    // The eye is kept in 16.16 and the layer is given 24.8, the scale the vertices get below. An
    // eyeZ of -65536 becomes -256, the same place as a vertex with z = -1.0.
    setEyePosition3D(view.eyeX / 256, view.eyeY / 256, view.eyeZ / 256);
    // The view angles fold the zoom into the rotation: it is set first to show this frame.
    // The 60-degree view magnifies by 1 / tan 30.
    viewZoom = view.fov60 ? static_cast<std::int32_t>(view.zoom * std::tan(std::numbers::pi / 6)) : view.zoom;
    setViewAngles3D(view.viewPitch, view.viewBank, view.viewHeading);
    setModelOrigin(0, 0, 0);
    // Stays pushed on return, because the callers still draw or pick with it. Each of them ends
    // with popMatrix.
    pushMatrix(view.pitch, view.bank, view.heading, 0, 0, 0);
    const SDesignerModel& t = designerModel;
    for (int i = 0; i < t.vertexCount; ++i) {
        const std::int32_t point[3] = {static_cast<std::int32_t>(t.vertices[i].x * 256),
                                       static_cast<std::int32_t>(t.vertices[i].y * 256),
                                       static_cast<std::int32_t>(t.vertices[i].z * 256)};
        // The slot in vertexList3D equals the model's vertex number, so a polygon's vertexIndex
        // can be used on both tables. This is why the editor refuses a model above
        // kDesignerMaxVertices before it draws.
        transformVertex(i, point);
    }
}

// Whether the polygon's front looks at the eye (the eye offset is in the model's frame).
bool facesEye(const DesignerPolygon& p) {
    // Any corner would do, as they all lie on the polygon's plane; the first is taken. The dot
    // product is positive on the normal's side: with a corner at the origin, normal (0, 0, -1) and
    // the eye at z = -1 it gives 1, so the polygon is shown. Edge-on gives 0 and counts as turned
    // away.
    const DesignerVertex& v = designerModel.vertices[p.vertexIndex[0]];
    const double ex = eyeOffset[0] / 256.0 - v.x, ey = eyeOffset[1] / 256.0 - v.y, ez = eyeOffset[2] / 256.0 - v.z;
    return p.normalX * ex + p.normalY * ey + p.normalZ * ez > 0;
}

// With no part chosen (partNumber -1) the filter hides nothing, even when it is switched on.
bool hiddenByPart(const SFacetView& view, const DesignerPolygon& p) {
    return view.showPartOnly && designerModel.partNumber >= 0 && p.part != designerModel.partNumber;
}

// A status line at the row, the row moved on.
template <class... Values>
void textLine(int& row, const char* format, Values... values) {
    designerTextf(4, row, format, values...);
    row += kDesignerRowHeight;
}

// The pages a screen holds, a key after each; false when Esc ends them early.
struct SPager {
    // Pixel row of the next line, counted from the top of the current page.
    int row = 0;
    bool line(const char* text) {
        // Keeps the bottom row of the screen free. When the line would reach into it, the full
        // page is shown first and the text then opens the new page; after Esc the text is not
        // drawn at all.
        if (row + kDesignerRowHeight > ySize - kDesignerRowHeight) {
            if (!page()) return false;
        }
        designerText(0, row, text);
        row += kDesignerRowHeight;
        return true;
    }
    bool page() {
        showScreen();
        // Keys pressed before the page appeared are dropped, or an old one would dismiss it
        // unread.
        flushKeyboard();
        const int key = waitKey();
        clearFrameBuffer();
        row = 0;
        // A request to quit ends the listing just as Esc does, so a long list can't hold up the
        // shutdown.
        return key != 27 && !quitRequested;
    }
};

}  // namespace

// ---- commands ----

void adjustForFiltering() {
    // Pulls u and v in by one texel of a 64-texel map, which is 4 of the 256 units, on both sides:
    // 0 becomes 4, and 256 becomes 248 + 4 = 252. The change is written into the model and adds
    // up: a second press moves that 4 on to 7.875.
    SDesignerModel& t = designerModel;
    for (int i = 0; i < t.polygonCount; ++i)
        for (int k = 0; k < t.polygons[i].vertexCount; ++k) {
            t.polygons[i].u[k] = std::clamp(t.polygons[i].u[k] * 0.96875f + 4, 4.0f, 252.0f);
            t.polygons[i].v[k] = std::clamp(t.polygons[i].v[k] * 0.96875f + 4, 4.0f, 252.0f);
        }
}

// Names are compared exactly, case included, and the first match becomes the current part.
// Otherwise the name is added at the end of the table.
bool chooseOrAddPart(const char* name) {
    SDesignerModel& t = designerModel;
    for (int i = 0; i < t.partCount; ++i)
        if (std::strcmp(t.partNames[i], name) == 0) {
            t.partNumber = i;
            return true;
        }
    // If the name is refused, the current part stays as it was. On success partCount is expected
    // to include the new entry, so the line below selects the last one.
    if (!setDesignerPartName(t.partCount, name)) return false;
    t.partNumber = t.partCount - 1;
    return true;
}

void listPolygons(bool currentPartOnly) {
    const SDesignerModel& t = designerModel;
    clearFrameBuffer();
    SPager pager;
    for (int i = 0; i < t.polygonCount; ++i) {
        const DesignerPolygon& p = t.polygons[i];
        // The same rule as hiddenByPart, but driven by the argument: with no current part every
        // polygon is listed.
        if (currentPartOnly && t.partNumber >= 0 && p.part != t.partNumber) continue;
        char text[400];
        int length = std::snprintf(text, sizeof text, "Poly %d :", i);
        for (int k = 0; k < p.vertexCount; ++k)
            length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), " %d",
                                    p.vertexIndex[k]);
        // A part number outside the table prints as an empty name instead of indexing past
        // partNames.
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), " Part : %s Color : %d",
                      p.part >= 0 && p.part < t.partCount ? t.partNames[p.part] : "", p.colour);
        if (!pager.line(text)) return;
    }
    // Shows the last, partly filled page. An empty list still gives one blank page that waits for
    // a key.
    pager.page();
}

void showFacetEditorKeys() {
    static const char* const kPages[3][20] = {
        {"Facet/Part editor keys", "", "Arrows      Move the eye (Shift: pitch and heading)",
         "Home/PgUp   Bank (with Shift)", "Q / A       Eye up / down", "Alt         Slow movement",
         "+ / -       Zoom in / out", "R           Reset the view", "Ctrl+R      Next renderer",
         "X           Realign the model", "Ctrl+L      Load a model", "Ctrl+S      Save the .MDL model",
         "Ctrl+B      Save the .BIN display list", "Ctrl+W      Save the .ASM listing",
         "Ctrl+A      Adjust for 64x64 filtering", nullptr},
        {"Ctrl+C      Next background colour", "C           Next current colour", "Ctrl+T      Next missing-texture colour",
         "Ctrl+O      Next outline colour", "Shift+M / M Mouse polygon mode / next operation",
         "Shift+W     Wheel polygon reducer", "Shift+A     Antialiased outlines", "Shift+B     Bias the model",
         "Shift+T     Translate the model", "Shift+F     Field of view 90 / 60", "Shift+U     Show UVs",
         "Shift+I     Show vertices", "Shift+L     List the parts", "Shift+P     Show the palette",
         ". / Ctrl+.  Next / previous polygon", nullptr},
        {"B           Create a box", "D           Delete a polygon", "Ctrl+D      Delete a range of polygons",
         "F           New facet", "G           Gouraud shading", "L           List the polygons",
         "N           Other side of the facet", "P           Choose or add a part", "S           Sweep a profile",
         "T           Texture map polygon", "U           Give the polygon the current part and colour",
         "V / Ctrl+V  Vertex numbers", "Z           Z-buffer", "F10         Show the current part only",
         "Keypad +    Increment detail level", "Keypad -    Decrement detail level", nullptr},
    };
    for (const auto& page : kPages) {
        clearFrameBuffer();
        int row = 0;
        // The loop stops at the null pointer, not at an empty string, so "" gives a blank line.
        // Every page must keep its closing nullptr within the 20 entries.
        for (const char* const* line = page; *line; ++line) textLine(row, "%s", *line);
        showScreen();
        flushKeyboard();
        if (waitKey() == 27 || quitRequested) break;
    }
    flushKeyboard();
}

// Draws the 256 colours as a 16 by 16 grid with the index of each row's first colour at its left.
// Row 2, column 3 is colour 2 * 16 + 3 = 35, drawn at x = 22 + 42 = 64 and y = 4 + 24 = 28.
void showPalette() {
    clearFrameBuffer();
    for (int row = 0; row < 16; ++row) {
        char number[8];
        std::snprintf(number, sizeof number, "%3d", row * 16);
        drawText(number, 0, 4 + row * 12);
        for (int column = 0; column < 16; ++column) {
            const int x = 22 + column * 14, y = 4 + row * 12;
            fillRect(x, y, x + 9, y + 7, row * 16 + column);
        }
    }
    designerMessage("Hit a key...", ySize - kDesignerRowHeight);
}

// ---- drawing ----

namespace {

// Binds a textured polygon's texture for modes 0 and 1 and hands its corners' u and v to the
// layer in texels of the bound map; false when it is drawn in its colour instead.
// The textures a frame found missing; the frame's first draw empties it.
std::vector<std::string>& missingTextures() {
    // One list shared by the frame's start, which clears it, and the binding of textures, which
    // fills it. A texture that turns up later is therefore found on the next draw.
    static std::vector<std::string> names;
    return names;
}

bool bindPolygonTexture(const SFacetView& view, const DesignerPolygon& p) {
    // Renderers 2 to 4 don't use textures, and without a texture cache there is nothing to bind.
    if (p.kind != 2 || view.renderer > 1 || !gTextureCache) return false;
    // One reference for every polygon: its slot hint finds a texture the last one used at once.
    static STextureRef ref;
    // The length must leave room for the closing zero, so a name exactly as long as the field is
    // turned away too.
    const std::size_t length = std::strlen(p.textureName);
    // A name the cache cannot hold would stop the program; such a polygon keeps its colour.
    if (length >= sizeof ref.name) return false;
    if (std::strcmp(ref.name, p.textureName) != 0) std::memcpy(ref.name, p.textureName, length + 1);
    // A model names textures that may not be there; each missing one is tried once a frame.
    std::vector<std::string>& missing = missingTextures();
    if (std::find(missing.begin(), missing.end(), ref.name) != missing.end()) return false;
    if (!useTextureRefIfLoadable(ref, 0)) {
        // Remembered so that other polygons with the same texture don't repeat the failed load in
        // this frame.
        missing.emplace_back(ref.name);
        return false;
    }
    // u and v count texels of a 256-texel map.
    const double scale = 65536.0 * (textureSizeWords[0] > 0 ? textureSizeWords[0] : 256) / 256;
    for (int k = 0; k < p.vertexCount; ++k) {
        // Corners are shared between polygons, and the u and v written here replace those of the
        // polygon drawn before. Binding must therefore come directly before the fill of the same
        // polygon.
        SPolygonVertex& v = vertexList3D[p.vertexIndex[k]];
        // For a 64-texel map the scale is 65536 * 64 / 256 = 16384, so u = 252 becomes 4128768,
        // which is texel 63.0 in 16.16.
        v.rest[kPolyU] = roundToFixedWord(p.u[k] * scale);  // a file's wild values wrap
        v.rest[kPolyV] = roundToFixedWord(p.v[k] * scale);
    }
    return true;
}

// One polygon's fill: flat and lit by its plane, or smooth from its corners' light.
void fillDesignerPolygon(const SFacetView& view, const DesignerPolygon& p) {
    const bool smooth = designerModel.gouraud != 0;
    SFaceStyle style;
    style.flags = view.depthBuffer ? 0xC0 : 0;  // depth test and write
    style.kind = view.depthBuffer ? 1 : 0;
    int colour = p.colour;
    // No texture name at all means the missing-texture colour and flat shading, even with Gouraud
    // on. A polygon that has a name but whose texture isn't bound keeps its own colour and follows
    // the Gouraud setting.
    if (!p.textureName[0]) {
        colour = view.missingColour;
        style.flags |= 0x10;
    } else if (bindPolygonTexture(view, p)) {
        // Smooth texturing needs the depth buffer.
        style.flags |= 0x01 | (smooth && view.depthBuffer ? 0x04 : 0x10);
    } else {
        style.flags |= smooth ? 0x04 : 0x10;
    }
    // Each branch above sets either 0x10 for flat or 0x04 for smooth, never both, so the face
    // light is worked out just for the flat ones.
    style.faceLit = (style.flags & 0x10) != 0;
    colorIndex = static_cast<std::uint32_t>(colour) & 0xFF;
    // The face light reads the unit normal in 16.16; the facing test is done already.
    const std::int32_t plane[4] = {static_cast<std::int32_t>(p.normalX * 65535),
                                   static_cast<std::int32_t>(p.normalY * 65535),
                                   static_cast<std::int32_t>(p.normalZ * 65535), 0};
    // Takes the corners from vertexList3D by index, so transformModel, and lightVertex when
    // shading is smooth, must have run for this frame.
    drawStyledPolygon(p.vertexCount, p.vertexIndex, plane, style);
}

// Mode 4 has no fill, so the outlines are its whole picture; modes 1 and 3 lay them over the fill.
bool rendererHasOutlines(const SFacetView& view) { return view.renderer == 1 || view.renderer == 3 || view.renderer == 4; }

// Every shown polygon's edges over the drawn model, plain or antialiased.
void drawDesignerOutlines(const SFacetView& view) {
    const SDesignerModel& t = designerModel;
    const int colour = t.backgroundColours[t.outlineIndex] & 0xFF;
    // The smoothed line mixes through the bitmap palette's tables: make them the frame's.
    if (view.antialias) setBitmapPalette(vgaPalette);
    setDrawColor(-colour);
    refreshDrawColor();
    for (int i = 0; i < t.polygonCount; ++i) {
        const DesignerPolygon& p = t.polygons[i];
        // Only the part filter applies here. Facing and blink aren't tested, so edges of polygons
        // turned away are drawn too, and a blinking polygon keeps its outline.
        if (hiddenByPart(view, p)) continue;
        for (int k = 0; k < p.vertexCount; ++k) {
            // The modulo closes the loop: with 4 corners, k = 3 joins corner 3 to corner 0.
            const int a = p.vertexIndex[k], b = p.vertexIndex[(k + 1) % p.vertexCount];
            int x[2], y[2];
            // The antialiased line is drawn in screen coordinates, so both ends are projected
            // first; when projectVertexLine answers false the edge is left out.
            if (!view.antialias)
                drawVertexLine(a, b);
            else if (projectVertexLine(a, b, x, y))
                drawLineAA(x[0], y[0], x[1], y[1], colour);
        }
    }
}

}  // namespace

// Points along -y and +z in equal parts. 46333 is about 0.707 in 16.16, so the vector's length is
// about 1: the root of 2 * 46333 squared is roughly 65525.
void setDesignerLight() { setLightVector16(0, -46333, 46333); }

void serveDesignerModelToggles(SFacetView& view) {
    // Ctrl combinations are left untouched for the caller, which gives the same letters other
    // meanings.
    if (keyHeld(kCtrl)) return;
    if (keyDown[kShift]) {
        if (takeKey(kA)) view.antialias ^= 1;
        // With Shift held the plain toggles below are skipped, so Shift+G or Shift+Z does not
        // switch anything here.
        return;
    }
    if (takeKey(kG)) {
        designerModel.gouraud ^= 1;
        // Edits may have moved corners since the normals were last built, and smooth shading
        // lights the corners from them.
        computeVertexNormals();
    }
    if (takeKey(kZ)) view.depthBuffer ^= 1;
    if (takeKey(kF10)) view.showPartOnly ^= 1;
}

void drawDesignerVertexNumbers(const SFacetView& view, bool allVertices, bool selectedCorners) {
    const SDesignerModel& t = designerModel;
    // Transforms the model again, since drawDesignerModel has already popped its matrix; the
    // popMatrix at the end balances this one.
    transformModel(view);
    auto number = [](int index) {
        const SPolygonVertex& v = vertexList3D[index];
        // A vertex behind the eye or left of the screen gets no number.
        if (v.rest[kPolySx] < 0 || v.z <= 0) return;
        char text[12];
        std::snprintf(text, sizeof text, "%d", index);
        drawText(text, v.rest[kPolySx] / 65536, v.rest[kPolySy] / 65536);
    };
    if (allVertices)
        for (int i = 0; i < t.vertexCount; ++i) number(i);
    // The selection may be -1 for none, so it is checked before it is used as an index.
    if (selectedCorners && t.selectedPolygon >= 0 && t.selectedPolygon < t.polygonCount)
        for (int k = 0; k < t.polygons[t.selectedPolygon].vertexCount; ++k)
            number(t.polygons[t.selectedPolygon].vertexIndex[k]);
    popMatrix();
}

void drawDesignerModel(const SFacetView& view) {
    SDesignerModel& t = designerModel;
    missingTextures().clear();
    transformModel(view);
    needsClipping = 1;
    setAmbientIntensity(32000);
    // The corners' light for smooth shading, from the vertex normals.
    if (t.gouraud)
        for (int i = 0; i < t.vertexCount; ++i) {
            // Normals lie parallel to the vertices, so i names the same corner in both tables. The
            // factor 65535 turns a unit component into just under 1.0 in 16.16.
            const DesignerVertex& n = t.normals[i];
            const std::int32_t normal[3] = {static_cast<std::int32_t>(n.x * 65535), static_cast<std::int32_t>(n.y * 65535),
                                            static_cast<std::int32_t>(n.z * 65535)};
            lightVertex(i, normal);
        }
    if (view.renderer != 4) {
        // Planes, facing and depth in table order, which the memory reads well; only the
        // polygons that will be filled are sorted and visited again.
        std::vector<int> order;
        // Indexed by polygon number, not by place in the order. Entries of skipped polygons stay 0
        // and are not read.
        std::vector<std::int32_t> depth(static_cast<std::size_t>(t.polygonCount));
        order.reserve(static_cast<std::size_t>(t.polygonCount));
        for (int i = 0; i < t.polygonCount; ++i) {
            DesignerPolygon& p = t.polygons[i];
            if (hiddenByPart(view, p)) continue;
            // Leaves the selected polygon and the merger's first pick out of the fill while blink
            // is set; drawFrame flips it every frame, so they flash.
            if (view.blink && (i == t.selectedPolygon || i == view.mergerFirst)) continue;
            // Must come before facesEye, which reads the normal: an edit since the last frame may
            // have changed it.
            computePolygonPlane(p);
            if (!facesEye(p)) continue;
            // A polygon is placed by its nearest corner: z values of 300, 500 and 420 give 300.
            // Drawing the farthest first lets near polygons cover far ones when the depth buffer
            // is off.
            std::int32_t nearest = INT32_MAX;
            for (int k = 0; k < p.vertexCount; ++k) nearest = std::min(nearest, vertexList3D[p.vertexIndex[k]].z);
            depth[static_cast<std::size_t>(i)] = nearest;
            order.push_back(i);
        }
        // Farthest first; equal depths keep their table order.
        std::stable_sort(order.begin(), order.end(), [&depth](int a, int b) {
            return depth[static_cast<std::size_t>(a)] > depth[static_cast<std::size_t>(b)];
        });
        // Depth order visits the table at random: ask for a polygon's lines a few fills ahead.
        constexpr std::size_t kAhead = 8;
        for (std::size_t j = 0; j < order.size(); ++j) {
            // The last eight fills have nothing further ahead to ask for, and the test keeps the
            // index inside the order. The prefetch affects speed alone, not the picture.
            if (j + kAhead < order.size()) {
                const DesignerPolygon& next = t.polygons[order[j + kAhead]];
                __builtin_prefetch(next.textureName);
                __builtin_prefetch(next.vertexIndex);
                __builtin_prefetch(&next.colour);
            }
            fillDesignerPolygon(view, t.polygons[order[j]]);
        }
    }
    // Comes after every fill, or later polygons would paint over the edges.
    if (rendererHasOutlines(view)) drawDesignerOutlines(view);
    popMatrix();
}

// Picks the polygon whose projected centre, the average of its corners, lies nearest to the mouse,
// which need not be the one under the pointer. Hidden parts and polygons turned away don't take
// part. Returns -1 when none qualifies.
int pickPolygonAtMouse(const SFacetView& view, int mx, int my) {
    const SDesignerModel& t = designerModel;
    transformModel(view);
    int best = -1;
    // The square of 32768 pixels; a centre farther away than that is not picked.
    long long bestDistance = 1LL << 30;
    for (int i = 0; i < t.polygonCount; ++i) {
        const DesignerPolygon& p = t.polygons[i];
        if (hiddenByPart(view, p) || !facesEye(p)) continue;
        long long cx = 0, cy = 0;
        bool behind = false;
        for (int k = 0; k < p.vertexCount; ++k) {
            const SPolygonVertex& v = vertexList3D[p.vertexIndex[k]];
            if (v.z <= 0 || v.rest[kPolySx] < 0) behind = true;
            cx += v.rest[kPolySx] / 65536, cy += v.rest[kPolySy] / 65536;
        }
        // A polygon with a corner behind the eye has no usable centre, so it is put at twice the
        // screen size. It loses to ordinary ones but can still win alone: on 640 by 480 with the
        // mouse at (0, 0) its distance is 1280² + 960² = 2560000, below the limit.
        if (behind)
            cx = 2LL * xSize, cy = 2LL * ySize;
        else
            cx /= p.vertexCount, cy /= p.vertexCount;
        const long long d = (cx - mx) * (cx - mx) + (cy - my) * (cy - my);
        // The strict comparison keeps the lower polygon number when two centres are equally near.
        if (d < bestDistance) bestDistance = d, best = i;
    }
    popMatrix();
    return best;
}

// ---- the editor ----

namespace {

// What the mouse and wheel modes keep between frames.
struct SWheelSnapshot {
    // Full copies of both tables from just before the last wheel reduction, which makes a single
    // level of undo.
    std::vector<DesignerVertex> vertices;
    std::vector<DesignerPolygon> polygons;
    // Tells whether there is anything to go back to. It stays set after an undo, so a second U
    // restores the same state again.
    bool taken = false;
};
SWheelSnapshot& wheelSnapshot() {
    static SWheelSnapshot snapshot;
    return snapshot;
}

// The merger's tolerance is an angle in degrees, the weld's a distance in model units.
constexpr float kMergerTolerance = 0.2f, kWeldTolerance = 0.01f;
// One keypad press of the detail level.
constexpr std::int32_t kDetailStep = 0x1000;

// The mode stays on while the model is the one it was switched on for and has not grown.
bool modelStillTheSame(const SFacetView& view) {
    // Fewer vertices or polygons are fine, as reducing is what the modes do. With 100 vertices
    // marked, 96 pass and 101 end the mode.
    const SDesignerModel& t = designerModel;
    return std::strcmp(view.mouseModel, t.modelName) == 0 && t.vertexCount <= view.mouseVertices &&
           t.polygonCount <= view.mousePolygons;
}

void takeModelMark(SFacetView& view) {
    // Both modes share this one mark, so switching either of them renews it for the other as well.
    const SDesignerModel& t = designerModel;
    view.mouseVertices = t.vertexCount;
    view.mousePolygons = t.polygonCount;
    std::snprintf(view.mouseModel, sizeof view.mouseModel, "%.79s", t.modelName);
}

}  // namespace

// Puts the eye one unit back on z with no rotation and a zoom of 1.0. The renderer and the other
// switches are kept.
void CFacetPartEditor::resetView() {
    view.eyeX = view.eyeY = 0;
    view.eyeZ = -65536;
    view.pitch = view.bank = view.heading = 0;
    view.zoom = 65536;
}

bool CFacetPartEditor::shift() const { return keyDown[kShift] != 0; }
bool CFacetPartEditor::ctrl() const { return keyHeld(kCtrl); }
bool CFacetPartEditor::alt() const { return keyHeld(kAlt); }

void CFacetPartEditor::serveMovement() {
    // Steps grow with the time the last frame took, so speed doesn't depend on the frame rate. The
    // divisions drop fractions: a frameStep of 40 moves by 20, or by 1 with Alt.
    const int move = alt() ? view.frameStep / 32 : view.frameStep / 2;
    const int turn = alt() ? view.frameStep / 16 : view.frameStep / 2;
    // Angles wrap at 65536: turning by -20 from 0 gives 65516.
    auto wrap = [](std::int32_t& angle, int by) { angle = (angle + by) & 0xFFFF; };
    // Held keys are read without being taken, so movement goes on in every frame. The void cast
    // gives both arms of the choice the same type, since wrap returns nothing.
    if (keyHeld(kUp)) shift() ? wrap(view.pitch, turn) : void(view.eyeZ += move);
    if (keyHeld(kDown)) shift() ? wrap(view.pitch, -turn) : void(view.eyeZ -= move);
    if (keyHeld(kLeft)) shift() ? wrap(view.heading, -turn) : void(view.eyeX -= move);
    if (keyHeld(kRight)) shift() ? wrap(view.heading, turn) : void(view.eyeX += move);
    if (shift() && keyHeld(kHome)) wrap(view.bank, turn);
    if (shift() && keyHeld(kPgUp)) wrap(view.bank, -turn);
    if (keyHeld(kQ)) view.eyeY += move;
    // Ctrl+A and Shift+A are commands of their own, so the eye stays put while either modifier is
    // held.
    if (!ctrl() && !shift() && keyHeld(kA)) view.eyeY -= move;
    // Plus lowers the value because magnification runs the other way: 65536 - 4096 = 61440 is
    // shown as zoom 1.07. One press makes one step.
    if (takeKey(kEquals)) view.zoom = std::max(view.zoom - 4096, kDesignerZoomMinimum);
    if (takeKey(kMinus)) view.zoom = std::min(view.zoom + 4096, kDesignerZoomMaximum);
}

// Serves three groups of commands on the same letters: Ctrl first, then Shift, then plain keys.
// The return after a group keeps one press from acting in the next, and Ctrl wins when both
// modifiers are held.
void CFacetPartEditor::serveToggles() {
    SDesignerModel& t = designerModel;
    if (takeKey(kPadPlus)) detailLevel3D = std::min(detailLevel3D + kDetailStep, kFullDetailLevel);
    if (takeKey(kPadMinus)) detailLevel3D = std::max(detailLevel3D - kDetailStep, 0);
    serveDesignerModelToggles(view);
    if (ctrl()) {
        // Runs before the tests below and so has first claim on the Ctrl keys.
        serveDesignerCtrlCommands();
        if (takeKey(kR)) view.renderer = (view.renderer + 1) % 5;
        if (takeKey(kA)) adjustForFiltering();
        if (takeKey(kC)) t.backgroundIndex = (t.backgroundIndex + 1) % kDesignerColourCount;
        if (takeKey(kT)) view.missingColour = (view.missingColour + 1) % 16;
        if (takeKey(kO)) t.outlineIndex = (t.outlineIndex + 1) % kDesignerColourCount;
        if (takeKey(kV)) view.cornerNumbers ^= 1;
        if (takeKey(kD)) deletePolygonRange();
        // From polygon 0, or from no selection, this goes to the last polygon; in an empty model
        // that gives -1, still no selection.
        if (takeKey(kPeriod)) t.selectedPolygon = t.selectedPolygon <= 0 ? t.polygonCount - 1 : t.selectedPolygon - 1;
        return;
    }
    if (shift()) {
        if (takeKey(kM)) {
            view.mouseMode ^= 1;
            // A first pick from an earlier session of the mode must not pair up with the next
            // click.
            view.mergerFirst = -1;
            takeModelMark(view);
        }
        if (takeKey(kW)) {
            view.wheelMode ^= 1;
            takeModelMark(view);
            if (!view.wheelMode) {
                // Leaving the mode drops the undo copy and frees its tables.
                wheelSnapshot() = SWheelSnapshot{};
                t.selectedPolygon = -1;
            }
        }
        if (takeKey(kB)) biasModel();
        if (takeKey(kT)) translateModel();
        if (takeKey(kF)) view.fov60 ^= 1;
        if (takeKey(kU)) view.showUVs ^= 1;
        if (takeKey(kI)) view.showVertexInfo ^= 1;
        if (takeKey(kL)) {
            clearFrameBuffer();
            SPager pager;
            for (int i = 0; i < t.partCount; ++i) {
                char text[64];
                std::snprintf(text, sizeof text, "Part %d : %s", i, t.partNames[i]);
                if (!pager.line(text)) break;
            }
            pager.page();
        }
        if (takeKey(kP)) showPalette();
        return;
    }
    if (takeKey(kR)) resetView();
    if (takeKey(kX)) {
        // The angles must be handed over before they are zeroed. Realigning takes them into the
        // model, and the view then starts again from none.
        realignModel(view.pitch, view.bank, view.heading);
        view.pitch = view.bank = view.heading = 0;
    }
    if (takeKey(kC)) t.currentColour = (t.currentColour + 1) % 16;
    // Operation 0 just selects. The count must match the cases in serveMouseModes and the texts in
    // drawStatus.
    if (takeKey(kM)) view.mouseOperation = (view.mouseOperation + 1) % 6;
    if (takeKey(kV)) view.vertexNumbers ^= 1;
    if (takeKey(kL)) listPolygons(view.showPartOnly != 0);
    if (takeKey(kH)) showFacetEditorKeys();
    takeKey(kT);  // "Texture map polygon" has no action
}

void CFacetPartEditor::servePolygonKeys() {
    SDesignerModel& t = designerModel;
    if (ctrl() || shift()) return;
    // Steps through the polygons and after the last one passes through -1, no selection, before
    // starting again at 0.
    if (takeKey(kPeriod)) t.selectedPolygon = t.selectedPolygon + 1 >= t.polygonCount ? -1 : t.selectedPolygon + 1;
    // Creating and assigning need a current part. In the tests below the key is taken first, so
    // without a part the press is used up and nothing happens.
    const bool part = t.partNumber >= 0;
    if (takeKey(kB) && part) createBox();
    if (takeKey(kF) && part) newFacet();
    if (takeKey(kS) && part) sweepProfile();
    if (takeKey(kD)) {
        int doomed = t.selectedPolygon;
        // With nothing selected the number is asked for; a cancelled prompt gives -1, which the
        // range test below rejects.
        if (doomed < 0) {
            char line[20];
            doomed = designerAsk("Polygon # to delete : ", line) ? std::atoi(line) : -1;
        }
        if (doomed >= 0 && doomed < t.polygonCount) deletePolygons(doomed, doomed);
        // The table may have become shorter, and the selection must not point past its end.
        if (t.selectedPolygon >= t.polygonCount) t.selectedPolygon = -1;
    }
    if (takeKey(kN) && t.selectedPolygon >= 0 && t.selectedPolygon < t.polygonCount &&
        t.polygonCount < kDesignerMaxPolygons) {
        // Works on a copy, so the original keeps its side. The new polygon uses the same vertices,
        // and the table must still have room for one more.
        DesignerPolygon copy = t.polygons[t.selectedPolygon];
        turnPolygonInsideOut(copy);
        t.polygons[t.polygonCount++] = copy;
    }
    // In wheel mode U means undo. Testing the mode before takeKey leaves the press for
    // serveMouseModes, which runs later in the same pass.
    if (!view.wheelMode && takeKey(kU) && t.selectedPolygon >= 0 && t.selectedPolygon < t.polygonCount && part) {
        DesignerPolygon& p = t.polygons[t.selectedPolygon];
        p.colour = p.colour2 = t.currentColour;
        p.part = t.partNumber;
    }
    if (takeKey(kP)) {
        char name[20];
        if (designerAsk("Part name : ", name)) chooseOrAddPart(name);
    }
}

bool CFacetPartEditor::serveKeys() {
    // Tested first, so no other command runs in the frame that closes the editor. False ends the
    // loop in runFacetPartEditor.
    if (takeKey(kEsc)) return false;
    serveMovement();
    serveToggles();
    servePolygonKeys();
    serveMouseModes();
    return true;
}

void CFacetPartEditor::serveMouseModes() {
    SDesignerModel& t = designerModel;
    // True only in the frame where the left button goes down. The state is stored before any
    // return below, so a button already held when a mode is switched on doesn't count as a click.
    const bool pressed = (mouseButtons & 1) && !view.leftWasDown;
    view.leftWasDown = (mouseButtons & 1) != 0;
    if (view.wheelMode) {
        // A model loaded or enlarged meanwhile ends the mode, and the undo copy goes with it,
        // since it belongs to the earlier model.
        if (!modelStillTheSame(view)) {
            view.wheelMode = 0;
            wheelSnapshot() = SWheelSnapshot{};
            t.selectedPolygon = -1;
            return;
        }
        t.selectedPolygon = pickPolygonAtMouse(view, mouseX, mouseY);
        if (pressed && t.selectedPolygon >= 0) {
            SWheelSnapshot& s = wheelSnapshot();
            // Must be copied before the reduction, which changes the tables in place.
            s.vertices.assign(t.vertices, t.vertices + t.vertexCount);
            s.polygons.assign(t.polygons, t.polygons + t.polygonCount);
            s.taken = true;
            const int result = wheelReducePolygon(t.selectedPolygon);
            // A negative result names no polygon, so the picked one stays selected.
            if (result >= 0) t.selectedPolygon = result;
        }
        if (takeKey(kU) && wheelSnapshot().taken) {
            const SWheelSnapshot& s = wheelSnapshot();
            std::copy(s.vertices.begin(), s.vertices.end(), t.vertices);
            std::copy(s.polygons.begin(), s.polygons.end(), t.polygons);
            // The counts go back together with the tables. They had passed modelStillTheSame at
            // the click, so the undo doesn't end the mode.
            t.vertexCount = static_cast<int>(s.vertices.size());
            t.polygonCount = static_cast<int>(s.polygons.size());
        }
        return;
    }
    if (!view.mouseMode) return;
    // Without a loaded model nothing can be picked, but unlike a changed model this leaves the
    // mode on.
    if (!t.modelName[0]) {
        t.selectedPolygon = -1;
        return;
    }
    if (!modelStillTheSame(view)) {
        view.mouseMode = 0;
        return;
    }
    t.selectedPolygon = pickPolygonAtMouse(view, mouseX, mouseY);
    const int clicked = t.selectedPolygon;
    if (!pressed || clicked < 0) return;
    switch (view.mouseOperation) {
        case 1:
            // Merging takes two clicks: the first is remembered and blinks, the second merges the
            // pair, and the memory is cleared for the next one.
            if (view.mergerFirst < 0) {
                view.mergerFirst = clicked;
            } else {
                mergeClickedPolygons(view.mergerFirst, clicked, kMergerTolerance, false);
                view.mergerFirst = -1;
            }
            break;
        case 2: attachPolygon(clicked, kWeldTolerance); break;
        case 3: detachPolygon(clicked); break;
        case 4: weldPolygonCorner(clicked, kWeldTolerance); break;
        case 5: weldVertices(kWeldTolerance); break;
        default: break;
    }
}

void CFacetPartEditor::drawStatus() {
    const SDesignerModel& t = designerModel;
    int row = 0;
    textLine(row, "Current part : %s", t.partNumber >= 0 && t.partNumber < t.partCount ? t.partNames[t.partNumber] : "");
    textLine(row, "Points : %d", t.vertexCount);
    textLine(row, "Polygons : %d", t.polygonCount);
    textLine(row, "Parts : %d", t.partCount);
    // Shown as magnification, the inverse of the stored value: 32768 reads as 2.00.
    textLine(row, "Zoom : %4.2f  FOV : %4.1f", 65536.0 / view.zoom, view.fov60 ? 60.0 : 90.0);
    textLine(row, "%s", t.modelName[0] ? t.modelName : "No model loaded");
    textLine(row, "X: %0.4f Y: %0.4f Z: %0.4f", view.eyeX / 65536.0, view.eyeY / 65536.0, view.eyeZ / 65536.0);
    textLine(row, "P: %x B: %x H: %x", view.pitch & 0xFFFF, view.bank & 0xFFFF, view.heading & 0xFFFF);
    if (t.selectedPolygon >= 0 && t.selectedPolygon < t.polygonCount)
        textLine(row, "Selected polygon : %d", t.selectedPolygon);
    else
        textLine(row, "%s", "No polygon selected");
    textLine(row, "Renderer : %s", kDesignerRendererNames[view.renderer]);
    textLine(row, "Gouraud : %s", t.gouraud ? "on" : "off");
    textLine(row, "Z-buffer : %s", view.depthBuffer ? "on" : "off");
    // Appears only while the level is below full, in hexadecimal and decimal.
    if (detailLevel3D < kFullDetailLevel) textLine(row, "Detail : %04x / %05d", detailLevel3D, detailLevel3D);
    if (t.selectedPolygon >= 0 && t.selectedPolygon < t.polygonCount) {
        const DesignerPolygon& p = t.polygons[t.selectedPolygon];
        textLine(row, "V order : %3d %3d %3d   N : %d", p.vertexIndex[0], p.vertexIndex[1], p.vertexIndex[2],
                 p.vertexCount);
        textLine(row, "Normal : %6.2f %6.2f %6.2f", static_cast<double>(p.normalX), static_cast<double>(p.normalY),
                 static_cast<double>(p.normalZ));
        textLine(row, "Angle sum : %10.6lf", polygonAngleSum(p));
        const char* partName = p.part >= 0 && p.part < t.partCount ? t.partNames[p.part] : "";
        textLine(row, "Part number : %d (%s)", p.part, partName[0] ? partName : "no name");
        // When a source name is known it is shown with the name the texture is drawn under in
        // brackets.
        if (p.sourceTextureName[0])
            textLine(row, "Texture : %s (%s)", p.sourceTextureName, p.textureName);
        else
            textLine(row, "Texture : %s", p.textureName[0] ? p.textureName : "none");
        if (view.showUVs) {
            textLine(row, "%s", "UVs :");
            for (int k = 0; k < p.vertexCount; ++k)
                textLine(row, "%03d : %010.6f %010.6f / %08.6f %08.6f", p.vertexIndex[k], static_cast<double>(p.u[k]),
                         static_cast<double>(p.v[k]), p.u[k] / 256.0, p.v[k] / 256.0);
        }
        if (view.showVertexInfo) {
            textLine(row, "%s", "Vertices :");
            for (int k = 0; k < p.vertexCount; ++k) {
                const DesignerVertex& v = t.vertices[p.vertexIndex[k]];
                textLine(row, "%03d : %+011.6f %+011.6f %+011.6f", p.vertexIndex[k], static_cast<double>(v.x),
                         static_cast<double>(v.y), static_cast<double>(v.z));
            }
        }
    }
    if (view.wheelMode) textLine(row, "%s", "Wheel polygon reducer on");
    if (view.mouseMode) {
        // Indexed by view.mouseOperation, in the same order as the cases in serveMouseModes. Texts
        // without a number ignore the tolerance passed to them.
        static const char* const kOperations[6] = {"", " - Polygon merger (tol = %4.2f degs)",
                                                   " - Polygon attacher (tol = %4.2f units)", " - Polygon detacher",
                                                   " - Polygon vertex welder (tol = %4.2f units)",
                                                   " - Vertex welder (tol = %4.2f units)"};
        char operation[80];
        const double tolerance = view.mouseOperation == 1 ? kMergerTolerance : kWeldTolerance;
        std::snprintf(operation, sizeof operation, kOperations[view.mouseOperation], tolerance);
        textLine(row, "Mouse polygon selection on%s", operation);
        if (view.mouseOperation == 1 && view.mergerFirst >= 0 && t.selectedPolygon >= 0) {
            const DesignerPolygon &a = t.polygons[view.mergerFirst], &b = t.polygons[t.selectedPolygon];
            // Rounding can push the product of two unit normals slightly past 1, where acos gives
            // no number; the clamp prevents that. Perpendicular polygons give 0 and show as 90
            // degrees.
            const double dot = std::clamp(
                static_cast<double>(a.normalX * b.normalX + a.normalY * b.normalY + a.normalZ * b.normalZ), -1.0, 1.0);
            textLine(row, "Angle between polygon normals : %8.6lf", std::acos(dot) * 180 / std::numbers::pi);
        }
    }
    // A 10 by 10 pixel sample of the current colour in the bottom right corner.
    fillRect(xSize - 11, ySize - 11, xSize - 2, ySize - 2, t.currentColour);
}

void CFacetPartEditor::drawFrame() {
    SDesignerModel& t = designerModel;
    // The typed keys are not the editor's: the ring is emptied (asking first lets a key feed
    // type, as the window would).
    if (isKeyWaiting()) clearKeyBuffer();
    if (view.depthBuffer) clearDepthRows();
    // Painting the background also wipes the previous frame, so it has to come before the model,
    // the status text and the pointer.
    fillRect(0, 0, xSize - 1, ySize - 1, t.backgroundColours[t.backgroundIndex]);
    setDesignerLight();
    drawDesignerModel(view);
    if (view.vertexNumbers || view.cornerNumbers)
        drawDesignerVertexNumbers(view, view.vertexNumbers != 0, view.cornerNumbers != 0);
    drawStatus();
    if (view.mouseMode || view.wheelMode) {
        // The cross is drawn last so that neither the model nor the text can cover it.
        hLine(mouseX - 4, mouseY, mouseX + 4);
        vLine(mouseX, mouseY - 4, mouseY + 4);
    }
    showScreen();
    view.blink ^= 1;
}

void runFacetPartEditor() {
    SDesignerModel& t = designerModel;
    auto tooMany = [&] {
        clearFrameBuffer();
        char text[120];
        std::snprintf(text, sizeof text, "ERROR: Too many vertices! (npoints:%d > %d)", t.vertexCount,
                      kDesignerMaxVertices);
        drawText(text, 0, 0);
        std::snprintf(text, sizeof text, "vertexList[] in 2d.c only supports %d vertices", kDesignerMaxVertices);
        drawText(text, 0, kDesignerRowHeight);
        designerMessage("You won't be able to view the model, but you can reduce it, etc.", 2 * kDesignerRowHeight);
    };
    // Checked before the first frame, because drawing writes one entry of vertexList3D per vertex.
    // Nothing has been saved or changed yet, so returning here needs no restoring.
    if (t.vertexCount > kDesignerMaxVertices) {
        tooMany();
        return;
    }
    CFacetPartEditor editor;
    editor.resetView();
    // Drawing overwrites the global zoom, and the text colour is set for this screen. Both ways
    // out of the loop lead to the lines that put them back.
    const std::int32_t savedZoom = viewZoom;
    const int savedText = getTextColor();
    setTextColor(t.textColours[t.backgroundIndex]);
    t.partNumber = -1;
    t.selectedPolygon = -1;
    // Smooth shading may already be on, so the normals must be ready for the first frame.
    computeVertexNormals();
    flushKeyboard();
    clearFrameBuffer();
    showScreen();
    std::uint32_t before = readTicks();
    while (!quitRequested) {
        editor.drawFrame();  // presenting the frame takes the window's messages
        if (!editor.serveKeys()) break;
        // Tested again after the keys, since a command may have loaded or built a larger model,
        // and before the next frame transforms it.
        if (t.vertexCount > kDesignerMaxVertices) {
            tooMany();
            break;
        }
        const std::uint32_t now = readTicks();
        // The unsigned difference stays right when the tick counter wraps. 720 ticks give a step
        // of 40, and a very short frame still counts as 1.
        editor.view.frameStep = std::max(1, static_cast<int>((now - before) / 18));
        before = now;
    }
    viewZoom = savedZoom;
    setTextColor(savedText);
    flushKeyboard();
}
