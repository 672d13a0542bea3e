/*
 * Edits one articulated part through typed commands, keys and the mouse. Most keys run the same
 * text commands a user could type; doCommand carries out what it knows, drops the words it used
 * and hands the rest of the line to the base editor. Clicks are handled from the drawing calls,
 * after the part has been drawn, and mostly set partSelection, which commands and status lines
 * then read. Its indices can outlast the faces and vertices they meant, so commands check them
 * against the part's counts. While angleTool is set, the angle tool takes the clicks and the
 * status display for itself.
 */
#include "shape/editors/partededitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "shape/editors/editorkeys.h"
#include "shape/editors/viewray.h"
#include "core/models/model.h"
#include "core/models/modeltools.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"

namespace {

constexpr std::uint32_t kPartPointColour = 6;
constexpr std::int32_t kPartPickDepth = 1073741824;
constexpr double kPartDegreesPerRadian = 57.29577791868204;

const char* const kPartRunways[] = {"rwy1", "rwy2", "rwy3", "rwy4",    "rwy5",     "rwy6",    "rwy7",
                                    "rwy8", "rwy9", "rwy0", "rwyleft", "rwyright", "rwycent", "rwy1b"};

// The length of the bounding box's diagonal: a box of 3 by 4 by 12 gives 13.
double partDiagonal(const CArticPart& part) {
    SVector low, high;
    part.getBounds(low, high);
    return (high - low).length();
}

// Looks only at what follows the last dot and ignores case: "a.b.MDL" passes, while "a.mdl.txt"
// and a name without a dot do not.
bool hasModelExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot && (strcasecmp(dot, ".mdl") == 0 || strcasecmp(dot, ".bin") == 0 || strcasecmp(dot, ".s3d") == 0);
}

// A part made from the designer's model.
std::unique_ptr<CArticPart> partFromDesigner() {
    // Takes whatever model the designer holds at the moment, so a successful loadDesignerModel has
    // to come right before.
    auto made = std::make_unique<CArticPart>();
    made->importDesignerModel();
    return made;
}

}  // namespace

// An edge is shared when the same two vertex numbers are neighbours in both polygons, in either
// direction: corners 0 1 2 and 2 1 3 share the edge 1-2. Numbers are compared and not positions,
// so two vertices at the same place do not count as one. An index out of range, or the same
// polygon twice, gives false.
bool polygonsShareEdge(const CArticPart& part, int a, int b) {
    if (a < 0 || b < 0 || a >= part.faceCount() || b >= part.faceCount() || a == b) return false;
    const CPartPolygon& pa = part.polygon(a);
    const CPartPolygon& pb = part.polygon(b);
    for (int i = 0; i < pa.vertexCount; ++i) {
        // The remainder closes the ring: with three corners, the last edge runs from corner 2 back
        // to corner 0.
        const int from = pa.refs[i], to = pa.refs[(i + 1) % pa.vertexCount];
        for (int k = 0; k < pb.vertexCount; ++k) {
            const int p = pb.refs[k], q = pb.refs[(k + 1) % pb.vertexCount];
            if ((p == from && q == to) || (p == to && q == from)) return true;
        }
    }
    return false;
}

CArticPartEditor::CArticPartEditor(CArticPart* edited) : part(edited) {
    prompt = "part> ";
    // A null part is allowed, but requestFitFor reads the part, so it is not called without one.
    if (part) requestFitFor(256.0);
}

CArticPartEditor::~CArticPartEditor() {
    // A borrowed part belongs to someone else and is left alone; otherwise the part is deleted
    // with the editor, including one that loadPart put in its place.
    if (!borrowed) delete part;
    // The indices mean nothing once the part they point into is gone.
    partSelection.vertex = -1;
    partSelection.polygon = -1;
}

// Needs a part. A diagonal of 13 at scale 256 asks for a fit of 3328.
void CArticPartEditor::requestFitFor(double scale) {
    requestViewFit(static_cast<std::int32_t>(std::lround(partDiagonal(*part) * scale)));
}

// ---- commands ----

int CArticPartEditor::loadPart(const StringSB& line) {
    if (borrowed) cadError("Can't replace existing part");
    const StringSB name = line.tokenAt(1);
    if (name.indexOf('.') < 0) cadError("No extension");
    // A wrong extension or a failed load keeps the present part, and the two words still count as
    // used.
    if (!hasModelExtension(name.text()) || !modelTools().loadDesignerModel(name.text())) return 2;
    // The new part is complete before the old one is deleted, so an exception during the import
    // leaves the editor with a valid part.
    std::unique_ptr<CArticPart> made = partFromDesigner();
    delete part;
    part = made.release();
    partSelection.vertex = -1;
    partSelection.polygon = -1;
    requestFitFor(256.0);
    return 2;
}

// Takes either a plain factor, as in "scale 2", or "scale tofit x 5", which works out the factor
// that makes the part 5 long along x.
int CArticPartEditor::scalePart(const StringSB& line) {
    double factor = 0.0;
    if (line.tokenAt(1) == "tofit") {
        const StringSB axis = line.tokenAt(2);
        const double size = line.tokenAt(3).toDouble();
        SVector low, high;
        if (part) part->getBounds(low, high);
        double extent = 0.0;
        if (axis == "x")
            extent = high.x - low.x;
        else if (axis == "y")
            extent = high.y - low.y;
        else if (axis == "z")
            extent = high.z - low.z;
        else
            cadError("scale tofit: Unrecognized axes <<1>>", axis);
        // The extent is counted in whole 1/256 units, as the layer's coordinates are.
        extent = std::round(extent * 256.0);
        // A part without extent along the axis cannot be fitted: it stays as it is.
        if (extent == 0.0) return 10;
        // For x from 1 to 3 the extent is 2, counted as 512 units; a wanted size of 5 gives 5 / 2
        // = 2.5.
        factor = size / (extent * (1.0 / 256.0));
    } else {
        factor = line.tokenAt(1).toDouble();
    }
    if (part) part->scale(factor);
    // Remembered even when there is no part to scale.
    lastScale = static_cast<float>(factor);
    return 10;
}

void CArticPartEditor::convertRunways() {
    // Not put back afterwards, so this facet stays the default for later commands too.
    partSelection.defaultFacet = 62;
    for (const char* name : kPartRunways) {
        const std::string model = std::string(name) + ".mdl";
        // A runway model that does not load is passed over, so the others are still converted.
        if (!modelTools().loadDesignerModel(model.c_str())) continue;
        std::unique_ptr<CArticPart> made = partFromDesigner();
        made->writeBinary((std::string(name) + ".bin").c_str(), 0);
    }
}

// Each branch sets uses to the number of words its command takes, even when there is no part or no
// selection, so the rest of the line is read the same way in either case. A command that is not
// known here leaves uses at 0, and the base editor gets the whole line.
void CArticPartEditor::doCommand(StringSB line) {
    const StringSB w0 = line.tokenAt(0), w1 = line.tokenAt(1), w2 = line.tokenAt(2), w3 = line.tokenAt(3);
    const int vertex = partSelection.vertex;
    // A selection past the last face is turned into -1 here, so the branches below only need to
    // test for 0 or more.
    const int polygon = part && partSelection.polygon < part->faceCount() ? partSelection.polygon : -1;
    int uses = 0;
    if (w0 == "dup" || w0 == "duplicate") {
        if (w1.isEmpty()) {
            uses = 1;
            if (part && selectMode == kSelectVertex && vertex >= 0 && vertex < part->vertexCount()) {
                part->unshareVertex(vertex);
            } else if (part && selectMode == kSelectPolygon && polygon >= 0) {
                // A copy and not a reference, so the loop goes over the corner numbers as they
                // were before unshareVertex started to change the part.
                const CPartPolygon corners = part->polygon(polygon);
                for (int k = 0; k < corners.vertexCount; ++k) part->unshareVertex(corners.refs[k]);
            }
        } else {
            // With a number after it, as in "dup 30", the command splits creases over the whole
            // part and ignores the selection.
            uses = 2;
            if (part) part->splitCreases(static_cast<float>(w1.toDouble()));
        }
    } else if (w0 == "shading") {
        uses = 1;
        if (part && selectMode == kSelectPolygon && polygon >= 0) {
            CPartPolygon& p = part->polygon(polygon);
            // Anything but 1 becomes 1, and 1 becomes 2, so after the first use the command
            // switches between those two.
            p.shading = p.shading == 1 ? 2 : 1;
            p.useDefaultFacet = 0;
        }
    } else if (w0 == "save") {
        if (w2 == "as" && w3 == "shadow") {
            uses = 4;
            if (part) part->writeBinaryFlat(w1.text());
        } else {
            uses = 2;
            char name[80];
            // The name is cut to 79 characters before the dot is looked for, so the check sees
            // exactly the name that save receives.
            std::snprintf(name, sizeof name, "%s", w1.text());
            // The part's writer stops the program on a name without an extension: a typed
            // name is told so instead.
            if (!std::strchr(name, '.')) cadError("Filename needs extension");
            if (part) part->save(name);
        }
    } else if (w0 == "load") {
        uses = loadPart(line);
    } else if (w0 == "lambert") {
        uses = 2;
        if (part) part->flattenCreases(static_cast<float>(w1.toDouble()));
    } else if (w0 == "runway") {
        uses = 1;
        convertRunways();
    } else if (w0 == "reduce") {
        if (w1 == "polygon") {
            uses = 3;
            if (part) part->mergeCoplanarThroughDesigner(w2.toDouble());
        } else if (w1 == "vertex") {
            // The second number is optional and -1 stands for its absence. Any fourth word is
            // taken for it, so "reduce vertex 0.1 5" uses four words and "reduce vertex 0.1"
            // three.
            uses = w3.isEmpty() ? 3 : 4;
            if (part) part->weldThroughDesigner(w2.toDouble(), w3.isEmpty() ? -1.0 : w3.toDouble());
        } else {
            cadError("reduce: syntax error at token (<<1>>)", w1);
        }
    } else if (w0 == "delete" && w1 == "polygon") {
        uses = 2;
        if (part && polygon >= 0) {
            // The polygon goes first, since only then can its corners count as unused. Both steps
            // can shift numbers, so both selections are dropped.
            part->deletePolygon(polygon);
            part->removeUnusedVertices();
            partSelection.polygon = -1;
            partSelection.vertex = -1;
        }
    } else if (w0 == "set" && w1 == "defaultfacet") {
        uses = 3;
        partSelection.defaultFacet = w2.toInt();
    } else if (w0 == "set" && w1 == "origin" && pointValid) {
        uses = 2;
        for (int i = 0; part && i < part->vertexCount(); ++i) {
            CPartVertex& v = part->vertex(i);
            // Moves every vertex so that the picked point becomes the origin: with the point at 1
            // 2 3, a vertex at 4 2 3 ends at 3 0 0.
            v.x = static_cast<float>(v.x - point[0]);
            v.y = static_cast<float>(v.y - point[1]);
            v.z = static_cast<float>(v.z - point[2]);
        }
        // The planes follow from the vertex positions, so they are computed again once all
        // vertices have moved.
        if (part) part->computePlanes();
    } else if (w0 == "center") {
        uses = 1;
        if (part) part->centre();
    } else if (w0 == "clip") {
        uses = 5;
        partSelection.clip = 1;
        const StringSB values[4] = {w1, w2, w3, line.tokenAt(4)};
        // Kept as whole 1/256 units: 1.5 is stored as 384.
        for (int i = 0; i < 4; ++i)
            partSelection.clipValues[i] = static_cast<std::int32_t>(std::lround(values[i].toDouble() * 256.0));
    } else if (w0 == "scale") {
        uses = scalePart(line);
    } else if (w0 == "show" && w1 == "angle") {
        uses = 2;
        angleTool = 1;
        // Repeating the command starts the measurement again from the first polygon.
        angleStep = 0;
    } else if (w0 == "test") {
        uses = 1;  // the part module keeps no self-test of its polygon splitting
    }
    line.skipTokens(uses);
    CModelEditor::doCommand(line);
}

// ---- keys ----

void CArticPartEditor::runKeyCommand(const char* command) {
    // Command errors arrive as CCadError. They are caught and shown here, so a key pressed without
    // a fitting selection or argument does not end the input handling.
    try {
        doCommand(StringSB(command));
    } catch (const CCadError& error) {
        showCadError(error.what());
    }
}

// The chain takes at most one of these keys per call, in the order listed; the base editor's own
// input runs afterwards in every case.
void CArticPartEditor::handleInput() {
    if (takeKey(kEditorKeyS)) {
        // Goes through vertex, polygon and point. drawStatus uses the same number as an index into
        // its mode texts, so a new mode has to be added in both places.
        selectMode = (selectMode + 1) % 3;
    } else if (takeKey(kEditorKeyW)) {
        runKeyCommand("wireframe");
    } else if (takeKey(kEditorKeyL)) {
        runKeyCommand("shading");
    } else if (takeKey(kEditorKeyU)) {
        runKeyCommand("dup");
    } else if (takeKey(kEditorKeyD)) {
        runKeyCommand("delete polygon");
    } else if (takeKey(kCadKeyR)) {
        resetView();
        if (part) requestFitFor(1.0);
    } else if (takeKey(kEditorKeyM)) {
        runKeyCommand(cadShared.mouse ? "return mouse" : "use mouse");
    } else if (takeKey(kEditorKeyT)) {
        if (part && partSelection.polygon >= 0 && partSelection.polygon < part->faceCount()) {
            CPartPolygon& p = part->polygon(partSelection.polygon);
            p.transparent = !p.transparent;
        }
    }
    CModelEditor::handleInput();
}

// ---- the mouse ----

bool CArticPartEditor::pickSurfacePoint(double out[3]) const {
    // Sends a ray through the mouse position and takes the nearest hit on the part. On a miss out
    // is left as it was, so the caller must go by the result and not by the numbers.
    SVector from, to;
    viewRayThroughScreen(static_cast<float>(cadShared.mouseX), static_cast<float>(cadShared.mouseY), from, to);
    SModelHit hit;
    if (!part->segmentHitNearest(from, to, hit) || !hit.hit) return false;
    out[0] = hit.point.x;
    out[1] = hit.point.y;
    out[2] = hit.point.z;
    return true;
}

int CArticPartEditor::polygonUnderMouse() const {
    // pickPolygon takes the depth by reference, so every pick gets a fresh copy of the starting
    // value.
    std::int32_t depth = kPartPickDepth;
    return part->pickPolygon(static_cast<float>(cadShared.mouseX), static_cast<float>(cadShared.mouseY), depth);
}

// Reads the part without a check, so it may only be called with one; drawObject returns early when
// there is none.
void CArticPartEditor::handleClicks() {
    if (isLeftButtonDown()) {
        // Cleared at once, so that one press acts once and not again with the next drawing.
        clearLeftButton();
        if (selectMode == kSelectVertex) {
            partSelection.vertex =
                part->pickVertex(static_cast<float>(cadShared.mouseX), static_cast<float>(cadShared.mouseY));
        } else if (selectMode == kSelectPolygon) {
            partSelection.polygon = polygonUnderMouse();
        } else {
            pointValid = pickSurfacePoint(point) ? 1 : 0;
        }
    }
    // The right button is taken only in polygon mode with a face selected; otherwise the press is
    // left for others to read.
    if (isRightButtonDown() && selectMode == kSelectPolygon && partSelection.polygon >= 0) {
        clearRightButton();
        const int other = polygonUnderMouse();
        const int selected = partSelection.polygon;
        if (other >= 0 && other != selected) {
            // A polygon holds a single texture name, so two faces are joined only when their names
            // agree, and only along a common edge.
            if (polygonsShareEdge(*part, selected, other) &&
                std::strcmp(part->polygon(selected).texture, part->polygon(other).texture) == 0) {
                part->mergePolygons(selected, other);
                // With face 5 selected and face 2 merged into it, the selected face is number 4
                // afterwards.
                if (other < selected) partSelection.polygon = selected - 1;  // the merged one moved down
            }
            part->removeUnusedVertices();
        }
    }
}

void CArticPartEditor::drawObject() {
    if (!part) return;
    part->draw();
    // The angle tool takes the clicks while it runs.
    if (!angleTool) handleClicks();
    if (showNormals) part->drawNormals();
    if (pointValid) {
        int sx = 0, sy = 0;
        // The cross, with arms of five pixels, is left out when the point has no pixel on the
        // screen.
        if (pixelOfPoint(SVector(point[0], point[1], point[2]), sx, sy)) {
            colorIndex = kPartPointColour;
            drawLine(sx - 5, sy, sx + 5, sy);
            drawLine(sx, sy - 5, sx, sy + 5);
        }
    }
}

void CArticPartEditor::mouseTool() {
    if (!isLeftButtonDown()) return;
    // The press is used up even without a part or when it hits nothing; a miss leaves the step as
    // it is, so the user can simply click again.
    clearLeftButton();
    if (!part) return;
    if (angleStep == 0) {
        firstPolygon = polygonUnderMouse();
        if (firstPolygon >= 0) angleStep = 1;
    } else if (angleStep == 1) {
        // The second face goes into the ordinary selection, so it stays selected as far as
        // commands are concerned, and a miss clears that selection.
        partSelection.polygon = polygonUnderMouse();
        if (partSelection.polygon >= 0) angleStep = 2;
    } else {
        // Later clicks only raise the step. drawStatus shows the angle for every step above 1, so
        // the result stays on the screen.
        ++angleStep;
    }
}

void CArticPartEditor::afterDraw() {
    if (angleTool) mouseTool();
}

// ---- status ----

void CArticPartEditor::drawStatus() {
    // One buffer serves all the lines, so each text has to be drawn before the next one is
    // formatted.
    char text[160];
    const int left = clipLeft, bottom = clipBottom;
    if (angleTool) {
        if (angleStep == 0) {
            drawText("Left click poly1", 7, bottom - 44);
        } else if (angleStep == 1) {
            drawText("Left click poly2", 7, bottom - 44);
        } else if (part && firstPolygon >= 0 && firstPolygon < part->faceCount() && partSelection.polygon >= 0 &&
                   partSelection.polygon < part->faceCount()) {
            const float* a = part->polygon(firstPolygon).normal;
            const float* b = part->polygon(partSelection.polygon).normal;
            // Rounding can push the product of two unit normals slightly past 1, where acos gives
            // no number, hence the clamp. The angle is the one between the normals: two faces of a
            // flat sheet read 0.0, and two at a right angle read 90.0.
            const double dot = std::clamp(static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
                                              static_cast<double>(a[2]) * b[2],
                                          -1.0, 1.0);
            std::snprintf(text, sizeof text, "angle: %4.1f degrees", std::fabs(std::acos(dot) * kPartDegreesPerRadian));
            drawText(text, 7, bottom - 44);
        }
        // Leaves before the base editor's status too, so only the tool's own line is shown while
        // it runs.
        return;
    }
    CModelEditor::drawStatus();
    if (!part) return;
    const char* name = fileName.isEmpty() ? "No filename" : fileName.text();
    drawCadTextCentred(name, clipTop);
    std::snprintf(text, sizeof text, "vertices: %d", part->vertexCount());
    drawCadTextRight(text, clipTop);
    std::snprintf(text, sizeof text, "faces: %d", part->faceCount());
    drawCadTextRight(text, clipTop + 11);
    static const char* const kModes[] = {"selected mode: vert", "selected mode: poly", "selected mode: point"};
    drawText(kModes[selectMode % 3], left + 7, bottom - 44);
    const int vertex = partSelection.vertex;
    if (vertex >= 0 && vertex < part->vertexCount()) {
        std::snprintf(text, sizeof text, "selected vertex: %d", vertex);
        drawText(text, left + 7, bottom - 33);
        const CPartVertex& v = part->vertex(vertex);
        std::snprintf(text, sizeof text, "vertex: %3.2f %3.2f %3.2f", v.x, v.y, v.z);
        drawText(text, left + 280, bottom - 33);
    }
    const int polygon = partSelection.polygon;
    if (polygon >= 0 && polygon < part->faceCount()) {
        const CPartPolygon& p = part->polygon(polygon);
        std::snprintf(text, sizeof text, "selected poly: %d", polygon);
        drawText(text, left + 7, bottom - 22);
        // A face with shading 1 that is transparent and uses the depth buffer shows "l,x,z".
        std::string flags = p.shading == 1 ? "l" : p.shading == 2 ? "g" : "";
        if (p.transparent) flags += ",x";
        if (p.zBuffer) flags += ",z";
        drawText(flags.c_str(), left + 280, bottom - 22);
        // The other form prints four corners, so a triangle needs its own, or it would show a
        // fourth corner it does not have.
        if (p.vertexCount == 3) {
            std::snprintf(text, sizeof text, "n:%d : %d %d %d", 3, p.refs[0], p.refs[1], p.refs[2]);
            drawText(text, left + 280, bottom - 44);
            std::snprintf(text, sizeof text, "tex:%s (%2.2f,%2.2f) (%2.2f,%2.2f) (%2.2f,%2.2f)", p.texture, p.u[0], p.v[0],
                          p.u[1], p.v[1], p.u[2], p.v[2]);
        } else {
            std::snprintf(text, sizeof text, "n:%d : %d %d %d %d", p.vertexCount, p.refs[0], p.refs[1], p.refs[2],
                          p.refs[3]);
            drawText(text, left + 280, bottom - 44);
            std::snprintf(text, sizeof text, "tex:%s (%2.2f,%2.2f) (%2.2f,%2.2f) (%2.2f,%2.2f) (%2.2f,%2.2f)", p.texture,
                          p.u[0], p.v[0], p.u[1], p.v[1], p.u[2], p.v[2], p.u[3], p.v[3]);
        }
        // Both branches leave the texture line in the buffer, so this one call draws it for either
        // kind of face.
        drawText(text, left + 280, bottom - 33);
        std::snprintf(text, sizeof text, "orig tex:%s", p.originalTexture);
        drawText(text, left + 420, bottom - 22);
    }
    // The numbers show only in point mode, while the cross from drawObject stays visible in the
    // other modes as well.
    if (pointValid && selectMode == kSelectPoint) {
        std::snprintf(text, sizeof text, "point: %3.2f %3.2f %3.2f", point[0], point[1], point[2]);
        drawText(text, left + 7, bottom - 55);
    }
}

void runPartEditor(CArticPart& part) {
    CArticPartEditor editor(&part);
    editor.run();
}
