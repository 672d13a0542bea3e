/*
 * Holds the state changes, geometry and text screens of the shape designer, all working on the one
 * global designerModel. Vertices have to be in the table and counted before a polygon that uses
 * them is registered, because registration checks corners against vertexCount and reads their
 * positions for the plane. Screen output goes through designerText, which also feeds the optional
 * trace, and becomes visible when designerWaitKey presents the frame.
 */
#include "shape/designer.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "engine/text2d.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

SDesignerModel designerModel;

// Only the counts drop to zero; old vertices, polygons and part names stay in their tables. The
// current part, colour and texture survive, as do the screen colours.
void resetDesignerModelForLoad() {
    SDesignerModel& m = designerModel;
    m.vertexCount = 0;
    m.polygonCount = 0;
    m.partCount = 0;
    m.tree.reset();
    m.modelName[0] = 0;
    m.gouraud = 0;
    m.selectedPolygon = -1;
    m.vertexReducerPasses = 0;
    m.polygonReducerPasses = 0;
}

void clearDesignerModel() {
    resetDesignerModelForLoad();
    designerModel.partNumber = 0;
    designerModel.currentColour = 0;
    designerModel.currentTexture[0] = 0;
}

// A pure range test against the table's capacity, not vertexCount; it changes nothing.
bool reserveDesignerVertex(int index) { return index >= 0 && index < kDesignerMaxVertices; }

bool registerDesignerPolygon(const DesignerPolygon& polygon) {
    SDesignerModel& m = designerModel;
    if (m.polygonCount >= kDesignerMaxPolygons || polygon.vertexCount < 1 ||
        polygon.vertexCount > kDesignerMaxCorners)
        return false;
    // One bad corner rejects the whole polygon before anything is stored.
    for (int k = 0; k < polygon.vertexCount; ++k)
        if (polygon.vertexIndex[k] < 0 || polygon.vertexIndex[k] >= m.vertexCount) return false;
    DesignerPolygon& added = m.polygons[m.polygonCount++];
    added = polygon;
    // The plane is worked out on the stored copy, so the caller's polygon is untouched. With one
    // or two corners the plane values passed in are kept.
    if (added.vertexCount >= 3) computePolygonPlane(added);
    return true;
}

bool setDesignerPartName(int part, const char* name) {
    if (part < 0 || part >= kDesignerMaxParts) return false;
    SDesignerModel& m = designerModel;
    // Blanks the skipped entries, which may still hold names from an earlier model. With partCount
    // 2, naming part 5 empties 2, 3 and 4 and raises the count to 6.
    for (int i = m.partCount; i < part; ++i) m.partNames[i][0] = 0;
    setDesignerName(m.partNames[part], name);
    if (m.partCount <= part) m.partCount = part + 1;
    return true;
}

const char* designerPartName(int part) {
    if (part < 0 || part >= designerModel.partCount) return "";
    return designerModel.partNames[part];
}

namespace {

// A corner index a polygon may hold; outside the table it reads as vertex 0.
const DesignerVertex& cornerVertex(const DesignerPolygon& p, int k) {
    const int index = p.vertexIndex[k];
    return designerModel.vertices[index >= 0 && index < kDesignerMaxVertices ? index : 0];
}

}  // namespace

// Corners (0,0,5), (0,1,5), (1,0,5) give the normal (0,0,-1) and planeD -5. Corners in a line give
// a zero normal and planeD 0, since the length of 1 avoids a division by zero.
void computePolygonPlane(DesignerPolygon& p) {
    const DesignerVertex& a = cornerVertex(p, 0);
    const DesignerVertex& b = cornerVertex(p, 1);
    const DesignerVertex& c = cornerVertex(p, 2);
    float nx = (b.y - a.y) * (c.z - b.z) - (b.z - a.z) * (c.y - b.y);
    float ny = (b.z - a.z) * (c.x - b.x) - (b.x - a.x) * (c.z - b.z);
    float nz = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length == 0) length = 1;
    nx /= length, ny /= length, nz /= length;
    p.normalX = nx, p.normalY = ny, p.normalZ = nz;
    p.planeD = nx * a.x + ny * a.y + nz * a.z;
}

void computeVertexNormals() {
    SDesignerModel& m = designerModel;
    // The sums below accumulate, so the whole table must start at zero.
    for (DesignerVertex& n : m.normals) n = DesignerVertex{};
    for (int i = 0; i < m.polygonCount; ++i) {
        DesignerPolygon& p = m.polygons[i];
        computePolygonPlane(p);
        const int corners = p.vertexCount < kDesignerMaxCorners ? p.vertexCount : kDesignerMaxCorners;
        for (int k = 0; k < corners; ++k) {
            const int index = p.vertexIndex[k];
            if (index < 0 || index >= kDesignerMaxVertices) continue;
            m.normals[index].x += p.normalX;
            m.normals[index].y += p.normalY;
            m.normals[index].z += p.normalZ;
        }
    }
    // Each polygon adds a unit normal, so its area carries no weight. Vertices without polygons,
    // or whose normals cancel out, keep a zero normal.
    for (DesignerVertex& n : m.normals) {
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (length > 0) n.x /= length, n.y /= length, n.z /= length;
    }
}

// Counts matching pairs, so an index repeated within a list counts again. {1,2,3,4} and {3,2,7}
// share 2 and 3, which gives true; three matches give false.
bool countSharedVertices(const int* first, int firstCount, const int* second, int secondCount) {
    int shared = 0;
    for (int i = 0; i < firstCount; ++i)
        for (int j = 0; j < secondCount; ++j)
            if (first[i] == second[j]) ++shared;
    return shared == 2;
}

void completeDesignerFileName(char* name, int size, const char* extension) {
    const std::size_t length = std::strlen(name);
    // "ship" with ".MDL" becomes "ship.MDL"; a name of nine characters stays as typed.
    if (std::strchr(name, '.') || length > 8) return;
    std::snprintf(name + length, static_cast<std::size_t>(size) - length, "%s", extension);
}

// ---- screens ----

namespace {
DesignerTextTrace textTrace = nullptr;
}

// Returning the previous trace lets a caller put it back afterwards.
DesignerTextTrace setDesignerTextTrace(DesignerTextTrace trace) {
    const DesignerTextTrace previous = textTrace;
    textTrace = trace;
    return previous;
}

void designerClearScreen() {
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    clearFrameBuffer();
    // A renderer's clear empties only its own surface: the designer's text and its software
    // 3-D drawing are in the rows, and stayed under the next screen.
    if (rendererActive) clearFrameRows();
}

void designerText(int x, int y, const char* text) {
    // backgroundIndex selects the text colour too, keeping it paired with the background; 255
    // serves until colours are loaded.
    setTextColor(designerModel.colourCount ? designerModel.textColours[designerModel.backgroundIndex] : 255);
    drawText(text, x, y);
    if (textTrace) textTrace(text);
}

void designerTextf(int x, int y, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer output is cut to 255 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    designerText(x, y, text);
}

int designerWaitKey() {
    showScreen();
    const int key = waitKey();
    // A zero key also counts as Esc, so callers need only one test for leaving.
    return quitRequested || key == 0 ? 27 : key;
}

// The mask keeps the value within the range toupper accepts.
int designerWaitKeyUpper() { return std::toupper(designerWaitKey() & 0xFF); }

bool designerPrompt(const char* prompt, char* buffer, int maximum, int y) {
    // inputString draws the prompt itself, bypassing designerText, so the trace is called here.
    if (textTrace) textTrace(prompt);
    const int key = inputString(buffer, maximum, 0, y, prompt);
    if (key == 27 || quitRequested) {
        buffer[0] = 0;
        return false;
    }
    return true;
}

void designerMessage(const char* text, int y) {
    designerText(0, y, text);
    designerWaitKey();
}

void showDesignerHelp(const char* name) {
    char path[300];
    std::snprintf(path, sizeof path, "help/%s", name);
    std::FILE* file = std::fopen(path, "rt");
    if (!file) return;
    designerClearScreen();
    int y = 0;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\r\n")] = 0;
        line[79] = 0;  // at most 79 characters a line
        // Keeps the bottom row free. With ySize 200, rows run from y 0 to 176; at 187 the page
        // waits for a key and starts again at the top.
        if (y + kDesignerRowHeight > ySize - kDesignerRowHeight) {
            // Esc alone just turns the page; only quitting ends the loop early.
            if (designerWaitKey() == 27 && quitRequested) break;
            designerClearScreen();
            y = 0;
        }
        designerText(0, y, line);
        y += kDesignerRowHeight;
    }
    std::fclose(file);
    designerWaitKey();
}
