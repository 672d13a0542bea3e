/*
 * Runs an interactive loop that edits the vertices of the global `designerModel` in one of three
 * axis views. Each pass draws a frame, then serves the mouse, then the keys. Drawing turns the
 * mouse position into `view.cursor`, and the click handler stores that cursor as a vertex, so a
 * frame must be drawn before its click is served. Mode, chosen point, zoom and button state live
 * in the `SPointView` passed from step to step, while the vertices and polygons are shared with
 * the rest of the designer.
 */
#include "shape/pointeditor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/draw2d.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "shape/designer.h"
#include "shape/designergeometry.h"
#include "shape/designerprompt.h"
#include "shape/faceteditor.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

using namespace designerkeys;

namespace {

// The strip at the left edge where the held button moves the cursor's third coordinate.
constexpr int kDepthStripWidth = 7;

// The two axes a view shows across and up.
void viewAxes(int view, int& across, int& up) {
    // View 0 gives x and z, view 1 gives z and y, view 2 gives x and y, as indices into `cursor`.
    across = view == 1 ? 2 : 0;
    up = view == 0 ? 2 : 1;
}

// Feet at the screen's right edge and top edge, as the cursor measures them. The layer draws
// square pixels, so the width takes the height's feet per pixel: a click lands under the mouse.
double halfWidthFeet(const SPointView& view) {
    // The cast comes first so that the ratio isn't an integer division: 640 x 480 at zoom 65536
    // gives 341.33 feet, where 640 / 480 in integers would give 256.
    return static_cast<double>(xSize) / ySize * view.zoom / 256;
}
double halfHeightFeet(const SPointView& view) { return static_cast<double>(view.zoom) / 256; }

}  // namespace

// Keeps vertices, normals and polygon corners in step: both tables close the gap, then the corners
// are renumbered. Polygons keep their corner count, so one that used the removed vertex may name a
// neighbour twice.
bool removeVertex(int index) {
    SDesignerModel& m = designerModel;
    if (index < 0 || index >= m.vertexCount) return false;
    // Removing the last vertex moves zero bytes here, as nothing follows it.
    std::memmove(&m.vertices[index], &m.vertices[index + 1],
                 sizeof(DesignerVertex) * static_cast<std::size_t>(m.vertexCount - index - 1));
    std::memmove(&m.normals[index], &m.normals[index + 1],
                 sizeof(DesignerVertex) * static_cast<std::size_t>(m.vertexCount - index - 1));
    --m.vertexCount;
    if (m.vertexCount == 0) {
        m.polygonCount = 0;  // no corner could name anything
        m.selectedPolygon = -1;
        return true;
    }
    for (int i = 0; i < m.polygonCount; ++i)
        for (int k = 0; k < m.polygons[i].vertexCount; ++k) {
            std::int32_t& c = m.polygons[i].vertexIndex[k];
            // With vertex 2 removed, corners 1, 2, 3 become 1, 1, 2. The lower bound matters for
            // vertex 0, whose corners would otherwise become -1.
            if (c >= index) c = std::max(c - 1, 0);
        }
    return true;
}

void deletePoint() {
    char line[20];
    if (!designerAsk("Point to delete : ", line)) return;
    char* end = nullptr;
    const long index = std::strtol(line, &end, 10);
    // `end` equals `line` when no number was read, so an empty answer doesn't count as point 0.
    if (end != line) removeVertex(static_cast<int>(index));
}

bool servePointEditorKeys(SPointView& view) {
    if (takeKey(kEsc)) return false;
    serveDesignerCtrlCommands();
    if (takeKey(kI)) view.view = (view.view + 1) % 3;
    // A larger zoom word shows more feet, so minus zooms out. The lower bound of 1024 keeps the
    // visible height and the eye's distance above zero.
    if (takeKey(kMinus)) view.zoom = std::min(view.zoom + 1024, kPointZoomMaximum);
    if (takeKey(kEquals)) view.zoom = std::max(view.zoom - 1024, 1024);
    if (takeKey(kD)) deletePoint();
    if (takeKey(kM)) {
        char line[20];
        if (designerAsk("Point to move : ", line)) {
            const int point = std::atoi(line);
            // A number outside the table leaves the mode and any earlier choice as they were.
            if (point >= 0 && point < designerModel.vertexCount) view.mode = 1, view.point = point;
        }
    }
    if (takeKey(kH)) showDesignerHelp("point.hlp");
    return true;
}

void servePointEditorClick(SPointView& view) {
    const bool down = (mouseButtons & 1) != 0;
    const bool pressed = down && !view.leftWasDown;
    // Recorded before the early returns, so a press that begins in the strip and slides off it
    // isn't taken as a new click.
    view.leftWasDown = down;
    if (!pressed || mouseX < kDepthStripWidth) return;  // the strip sets the cursor's depth
    SDesignerModel& m = designerModel;
    const float* c = view.cursor;
    if (view.mode == 0) {
        if (appendDesignerVertex(c[0], c[1], c[2]) >= 0) return;
        char text[80];
        std::snprintf(text, sizeof text, "Too many vertices (max is %d).  Hit a key...", kDesignerMaxVertices);
        designerNotice(text);
        return;
    }
    // The move ends even if the chosen point is gone, which can happen when vertices are deleted
    // between choosing and clicking.
    view.mode = 0;
    if (view.point < 0 || view.point >= m.vertexCount) return;
    DesignerVertex& v = m.vertices[view.point];
    v.x = c[0], v.y = c[1], v.z = c[2];
    // The polygons on the point have new planes (and the smooth shade new vertex normals).
    if (m.gouraud) return computeVertexNormals();
    // With flat shading only the polygons that have the point as a corner need a new plane.
    for (int i = 0; i < m.polygonCount; ++i) {
        DesignerPolygon& p = m.polygons[i];
        if (std::find(p.vertexIndex, p.vertexIndex + p.vertexCount, view.point) != p.vertexIndex + p.vertexCount)
            computePolygonPlane(p);
    }
}

void setPointEditorView(SPointView& view) {
    SFacetView& m = view.model;
    // Indexed by view, in units of 65536 to a full turn.
    static constexpr std::int32_t kPitch[3] = {16384, 0, 0}, kHeading[3] = {0, 49152, 0};
    m.viewPitch = kPitch[view.view];
    m.viewHeading = kHeading[view.view];
    // zoom x 16 model units of 1/256 foot, as 16.16 feet.
    const std::int32_t distance = std::min(view.zoom, kPointZoomMaximum) * 16 * 256;
    // At zoom 65536 the distance is 268435456, or 4096 feet, 16 times the 256 feet from centre to
    // top edge. At the largest zoom it is 2143289344, just inside 32 bits; 512 * 1024 would reach
    // 2^31.
    m.eyeX = view.view == 1 ? distance : 0;
    m.eyeY = view.view == 0 ? distance : 0;
    m.eyeZ = view.view == 2 ? -distance : 0;
}

void drawPointEditorFrame(SPointView& view) {
    const SDesignerModel& m = designerModel;
    designerClearScreen();
    if (view.model.depthBuffer) clearDepthRows();
    setPointEditorView(view);
    if (view.mode == 1 && view.point >= 0 && view.point < m.vertexCount) {
        const DesignerVertex& v = m.vertices[view.point];
        designerTextf(0, 0, "Move point : %d", view.point);
        designerTextf(0, kDesignerRowHeight, "from %f,%f,%f", static_cast<double>(v.x), static_cast<double>(v.y),
                      static_cast<double>(v.z));
    } else {
        designerText(0, 0, "Insert at end");
    }
    // The cursor follows the mouse on the view's plane; the left strip sets the third axis.
    int across = 0, up = 0;
    viewAxes(view.view, across, up);
    // The axis indices 0, 1 and 2 add up to 3, so this is the one the view doesn't show: for view
    // 1, 3 - 2 - 1 = 0, the x axis.
    const int depthAxis = 3 - across - up;
    // At zoom 65536 on 640 x 480, mouse x 440 gives 120 / 320 * 341.33 = 128 feet.
    view.cursor[across] = static_cast<float>((mouseX - xSize / 2.0) / (xSize / 2.0) * halfWidthFeet(view));
    // Negated because screen rows count downward while the view's axis points up.
    view.cursor[up] = static_cast<float>(-(mouseY - ySize / 2.0) / (ySize / 2.0) * halfHeightFeet(view));
    if ((mouseButtons & 1) && mouseX < kDepthStripWidth) {
        // The depth changes only here, and otherwise carries over from frame to frame.
        view.cursor[depthAxis] = static_cast<float>(-(mouseY - ySize / 2.0) / (ySize / 2.0) * halfHeightFeet(view));
        fillRect(0, mouseY - 1, 6, mouseY + 1, 255);
    }
    designerTextf(0, ySize - kDesignerRowHeight, "%f,%f,%f", static_cast<double>(view.cursor[0]),
                  static_cast<double>(view.cursor[1]), static_cast<double>(view.cursor[2]));
    colorIndex = 8;
    hLine(0, ySize / 2, xSize - 1);
    vLine(xSize / 2, 0, ySize - 1);
    static const char kLetters[] = "XYZ";
    char letter[2] = {kLetters[across], 0};
    designerText(xSize - 10, ySize / 2 + 2, letter);
    letter[0] = kLetters[up];
    designerText(xSize / 2 + 3, 0 + 2 * kDesignerRowHeight, letter);
    setDesignerLight();
    // Served before the model is drawn, so a shading toggle shows in this same frame.
    serveDesignerModelToggles(view.model);
    drawDesignerModel(view.model);
    drawDesignerVertexNumbers(view.model, true, false);
    view.model.blink ^= 1;
    showScreen();
}

void runPointEditor() {
    // Local to the run, so each start is in the top view, inserting, with the cursor at the
    // origin.
    SPointView view;
    const std::int32_t savedZoom = viewZoom;
    flushKeyboard();
    while (!quitRequested) {
        if (isKeyWaiting()) clearKeyBuffer();  // the editor reads the key table, not typed keys
        drawPointEditorFrame(view);  // presenting the frame takes the window's messages
        servePointEditorClick(view);
        if (!servePointEditorKeys(view)) break;
    }
    // Reached by Esc and by a quit request alike, so the shared `viewZoom` gets its earlier value
    // back either way.
    viewZoom = savedZoom;
    flushKeyboard();
}
