// The simple model editor's model viewer: the model spun, lit and posed with keys over a dark
// grey backdrop, its counts and frame written over the picture.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/math/xform.h"
#include "core/models/modeltools.h"
#include "core/models/modeltoolsmenu.h"
#include "core/models/multipartmodel.h"
#include "core/models/orbitcontrol.h"
#include "core/models/simplepart.h"
#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/text2d.h"
#include "engine/vertex.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace modelviewer {

constexpr double kPi = 3.14159265358979323846;

// Scan codes of the viewer's keys.
enum : int {
    kEsc = 1,
    kOne = 2,
    kQ = 16,
    kW = 17,
    kR = 19,
    kOpenBracket = 26,
    kCloseBracket = 27,
    kCtrl = 29,
    kA = 30,
    kS = 31,
    kH = 35,
    kL = 38,
    kLeftShift = 42,
    kComma = 51,
    kPeriod = 52,
    kRightShift = 54,
    kAlt = 56,
    kF1 = 59,
    kF5 = 63,
    kF8 = 66,
    kUp = 72,
    kPadMinus = 74,
    kLeft = 75,
    kPad5 = 76,
    kRight = 77,
    kPadPlus = 78,
    kDown = 80,
    kIns = 82,
    kDel = 83,
    kRightCtrl = 285,
};

// Part 0's frame count: the viewer steps through its frames.
int firstPartFrames(const C3DModel& model) {
    // The cast gives null for a part of another kind, and the answer is then 1. It is never below
    // 1, so frames - 1 is always a usable last index.
    const auto* part = dynamic_cast<const CSimpleModelPart*>(model.part(0));
    return part && part->model.frameCount > 0 ? part->model.frameCount : 1;
}

// The range check keeps the code inside the table; a code at or above kKeyCodeCount simply reads
// as up.
bool held(int code) { return code >= 0 && code < kKeyCodeCount && keyDown[code] != 0; }

// A key that went down: it acts once.
bool pressed(int code) {
    if (!held(code)) return false;
    // Clearing the entry makes the key act once, and also hides it from whatever reads the table
    // later in the same pass.
    keyDown[code] = 0;
    return true;
}

// The arguments are all doubles, so the format may use only floating-point conversions; values it
// does not use are ignored. Text beyond 159 characters is cut.
std::string formatted(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

}  // namespace modelviewer

using namespace modelviewer;

// Rewrites the vertices themselves, not just the view. Parts of other kinds are passed over, and
// verticesChanged runs once after the last part.
void CSimpleModelEditor::transformModel(const SXform& xform) {
    for (int i = 0; i < model_->partCount(); ++i)
        if (auto* part = dynamic_cast<CSimpleModelPart*>(model_->part(i))) part->model.transform(xform);
    verticesChanged();
}

// With Ctrl down the keys edit the model; without it they change only the view, the light and the
// switch height. Single-step keys go through pressed, while those scaled by seconds go through
// held.
bool CSimpleModelEditor::viewerKeys(SViewerState& s, double seconds) {
    if (pressed(kEsc)) return false;
    const bool ctrl = held(kCtrl) || held(kRightCtrl);
    const bool alt = held(kAlt), shift = held(kLeftShift) || held(kRightShift);
    if (ctrl) {
        // Units for this frame: half a second gives 2.5, with Alt 0.25, with Shift 12.5, and with
        // both 2.5 again.
        const double rate = 5.0 * (alt ? 0.1 : 1.0) * (shift ? 5.0 : 1.0) * seconds;
        SVector move;
        if (held(kRight)) move.x += rate;
        if (held(kLeft)) move.x -= rate;
        if (held(kUp)) move.z += rate;
        if (held(kDown)) move.z -= rate;
        if (held(kQ)) move.y += rate;
        if (held(kA)) move.y -= rate;
        // Without this test, merely holding Ctrl would run each vertex through an idle transform
        // on every frame and mark the model changed.
        if (move.x != 0.0 || move.y != 0.0 || move.z != 0.0) {
            SXform xform;
            // Only the last column is filled in, which makes the transform a pure move.
            xform.m[0][3] = static_cast<float>(move.x);
            xform.m[1][3] = static_cast<float>(move.y);
            xform.m[2][3] = static_cast<float>(move.z);
            transformModel(xform);
            s.tripod = true;
        }
        const struct {
            int key;
            int axis;  // 0 x, 1 y
            double sign;
        } kTurns[] = {{kDel, 1, 1.0}, {kIns, 1, -1.0}, {kPadMinus, 0, 1.0}, {kPadPlus, 0, -1.0}};
        // One press gives one quarter turn. The turns go into the vertices and add up, and Ins
        // undoes Del as Num+ undoes Num-.
        for (const auto& turn : kTurns) {
            if (!pressed(turn.key)) continue;
            SXform xform;
            // The position is zero, so the turn is about the model's origin: a model away from it
            // swings round as well as turning.
            const SVector angles = turn.axis == 1 ? SVector(0.0, turn.sign * kPi / 2, 0.0) : SVector(turn.sign * kPi / 2, 0.0, 0.0);
            xform.setFromAnglesAndPosition(SVector(), angles);
            transformModel(xform);
            s.tripod = true;
        }
        return true;
    }
    if (orbitControl) orbitControl->handleKeys(kOrbitAll);
    if (held(kPad5)) s.spin = 0.0;
    // One full turn a second, applied only when drawing; the vertices keep their places.
    if (held(kF5)) s.spin += 2 * kPi * seconds;
    if (held(kF8)) s.spin -= 2 * kPi * seconds;
    // Back to 45 degrees on both angles, the values SViewerState starts with.
    if (pressed(kR)) s.light[0] = s.light[1] = kPi / 4;
    // Half a turn a second, or a tenth of that with Alt.
    const double lightRate = kPi * seconds * (alt ? 0.1 : 1.0);
    if (held(kW)) s.light[0] += lightRate;
    if (held(kS)) s.light[0] -= lightRate;
    if (held(kOpenBracket)) s.light[1] += lightRate;
    if (held(kCloseBracket)) s.light[1] -= lightRate;
    const int frames = firstPartFrames(*model_);
    // The index stays within 0 and frames - 1. The key is tested first, so it is used up even at
    // either end.
    if (pressed(kComma) && s.frame > 0) --s.frame;
    if (pressed(kPeriod) && s.frame < frames - 1) ++s.frame;
    if (pressed(kH)) {
        // The question works on a copy, so a cancel leaves the model's switch height as it was.
        double size = model_->switchSize();
        if (modelTools().inputNumber("Enter in switch height", size, 0.0, 999999.875))
            model_->setSwitchSize(static_cast<float>(size));
    }
    if (pressed(kOne)) s.tripod = !s.tripod;
    if (pressed(kL)) s.lightBox = !s.lightBox;
    if (pressed(kF1))
        modelTools().pick("Model viewer keys",
                          {"Keypad\tAdjust spot view", "R\tReset light", "<\tPrevious frame",
                           "H\tSelect detail switch pixel height", "[,],W,S\tAdjust directional light angle",
                           "1\tToggle tripod", "L\tToggle light box", "Ctrl+arrows\tInteractive bias",
                           "Ctrl+Ins/Del/Num+/Num-\tRotate model in degree increments"},
                          0, nullptr, nullptr);
    return true;
}

namespace modelviewer {

// Points come in pairs with one colour a pair, so colours needs half as many entries as ends:
// points 0 and 1 take colour 0, points 2 and 3 colour 1.
void drawLines(const std::vector<SVector>& ends, const std::vector<std::uint32_t>& colours) {
    std::vector<SLitVertex> list(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i)
        list[i] = {static_cast<float>(ends[i].x), static_cast<float>(ends[i].y), static_cast<float>(ends[i].z), 0,
                   colours[i / 2], 0, 0.0f, 0.0f};
    // The list draws a line through its points: one list a segment.
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) CMini3D::drawLineList(&list[i], 2);
}

// Four edges along each of three axes make 12 edges and 24 points, with corners at -1 and 1. For
// axis 0, a = -1 and b = 1 the edge runs from (-1, -1, 1) to (1, -1, 1).
void drawWireBox(std::uint32_t colour) {
    std::vector<SVector> ends;
    for (int axis = 0; axis < 3; ++axis)
        for (int a = -1; a <= 1; a += 2)
            for (int b = -1; b <= 1; b += 2) {
                SVector from, to;
                const double u = a, v = b;
                if (axis == 0) from = SVector(-1, u, v), to = SVector(1, u, v);
                if (axis == 1) from = SVector(u, -1, v), to = SVector(u, 1, v);
                if (axis == 2) from = SVector(u, v, -1), to = SVector(u, v, 1);
                ends.push_back(from);
                ends.push_back(to);
            }
    drawLines(ends, std::vector<std::uint32_t>(12, colour));
}

// Three lines from the origin: x red, y green, z blue.
void drawTripod(double length) {
    drawLines({SVector(), SVector(length, 0, 0), SVector(), SVector(0, length, 0), SVector(), SVector(0, 0, length)},
              {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
}

}  // namespace modelviewer

// The temporary editor only points at this model, so edits made with the viewer's keys stay in it.
void C3DModel::viewer() { CSimpleModelEditor(*this).viewer(); }

// Each pass draws, measures the time that took, then reads the keys, so a key shows in the next
// picture and the first picture has a time of 0.
void CSimpleModelEditor::viewer() {
    if (model_->partCount() == 0) {
        modelTools().showError("Nothing to spin!");
        return;
    }
    model_->classifyParts();
    if (orbitControl) orbitControl->reset(kOrbitAll);
    SViewerState s;
    multiPartViewerRunning = 1;
    std::uint32_t last = readTicks();
    for (;;) {
        // Read on every frame, so a change of size takes effect with the next picture.
        const int width = xSize, height = ySize;
        CMini3D::beginScene();
        CMini3D::clearFrame();
        CMini3D::clearZBuffer();
        CMini3D::setViewport(0, 0, static_cast<float>(width), static_cast<float>(height));
        CMini3D::setDepthRange(1.0f, 2550.0f);
        if (orbitControl) orbitControl->apply();
        CMini3D::setAmbientLight(0.25f);
        CMini3D::setLightConstants(1.0f, 1.0f, 64.0f);
        SXform light;
        light.setFromAnglesAndPosition(SVector(), SVector(s.light[0], s.light[1], 0.0));
        // The two angles turn the z axis into the light's direction.
        setMini3DLightVector(light.transformPoint(SVector(0, 0, 1)), 0.75f);
        CMini3D::disableBlending();
        CMini3D::disableFog();
        CMini3D::setAlpha(1.0f);
        STextureRef none;
        CMini3D::useTexture(none, 0);
        CMini3D::setZBufferMode(0);
        SD3DTLVertex quad[4];
        const float corners[4][2] = {{0, 0},
                                     {static_cast<float>(width), 0},
                                     {static_cast<float>(width), static_cast<float>(height)},
                                     {0, static_cast<float>(height)}};
        // The backdrop is given in screen pixels and drawn first, so the model covers it. The
        // fourth value is one over the third: 1 / 10000 = 0.0001.
        for (int i = 0; i < 4; ++i) quad[i] = {corners[i][0], corners[i][1], 10000.0f, 0.0001f, 0xFF404040u, 0, 0.5f, 0.5f};
        static const std::uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
        CMini3D::drawPolyListD3DTL(quad, 4, kQuad, 2);
        // Reset after the backdrop, so that its 4 vertices and 2 triangles are not counted as the
        // model's.
        CMini3D::verticesDrawn = CMini3D::trianglesDrawn = 0;
        SVector minimum, maximum;
        model_->getBounds(minimum, maximum);
        const float origin[3] = {0, 0, 0};
        const float currentHeight = CMini3D::projectedSize(origin, static_cast<float>(maximum.y - minimum.y));
        CMini3D::setZBufferMode(0xC0);
        pushMini3DMatrix(0.0, s.spin, 0.0, 0.0, 0.0, 0.0);
        model_->render(static_cast<float>(s.frame));
        popMini3DMatrix();
        if (s.lightBox) {
            // The box is turned by the light's angles and then set 10 units back along the turned
            // z axis, so it follows the light. Two pushes need the two pops below, or the matrices
            // would pile up frame by frame.
            pushMini3DMatrix(s.light[0], s.light[1], 0.0, 0.0, 0.0, 0.0);
            pushMini3DTranslation(0.0, 0.0, -10.0);
            drawWireBox(modelTools().blinkColor());
            popMini3DMatrix();
            popMini3DMatrix();
        }
        if (s.tripod) drawTripod(3.0);
        CMini3D::disableBlending();
        CMini3D::endScene();
        // Taken before the text is drawn, so the text can't add to the counts.
        const int vertices = CMini3D::verticesDrawn, polygons = CMini3D::trianglesDrawn;
        CMini3D::lockFrame();
        drawText("F1 for keys", 0, 0);
        // The first frame has no time yet and shows 0.00 instead of dividing by zero.
        drawText(formatted("%3.2f", s.seconds > 0 ? 1.0 / s.seconds : 0.0).c_str(), width - 140, height - 33);
        char line[160];
        std::snprintf(line, sizeof line, "Vertex count : %d   Poly count : %d   Frame %d of %d", vertices, polygons,
                      s.frame + 1, firstPartFrames(*model_));
        drawText(line, 0, height - 33);
        if (model_->hasDetailSwitch())
            drawText(formatted("Current height : %3.2f   Switch height : %3.2f", currentHeight, model_->switchSize()).c_str(),
                     0, height - 44);
        CMini3D::unlockFrame();
        CMini3D::presentFrame();
        const std::uint32_t now = readTicks();
        // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 0x20. The result counts 65536 to the second, so 589824 ticks give 32768, half a second.
        frameStep = static_cast<std::int32_t>((now - last) / 18);
        last = now;
        s.seconds = frameStep / 65536.0;
        // A quit request ends the loop without reading the keys.
        if (quitRequested || !viewerKeys(s, s.seconds)) break;
    }
    multiPartViewerRunning = 0;
    // Keys typed while viewing would otherwise wait for the menu and act there.
    flushKeyboard();
}
