/*
 * Holds the camera, matrix stack, fog, light and render state of the 3D layer in static members
 * and draws triangle and line lists with them. Many setters store a value and also forward it to
 * the renderer if it has a matching entry. A triangle list goes to the software memory target, to
 * a renderer entry that takes its vertex format, or through a shared work list where the host
 * transforms the vertices and collects outcodes for clipping. Projection scale and viewport must
 * be set before the view rotation, which is stored already scaled by them.
 */
#include "engine/mini3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "engine/softraster.h"
#include "support/gtfo.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

float CMini3D::eyePosition[3];
float CMini3D::viewAngles[3];
float resolutionFactor = 1.0f;
float CMini3D::projectionScale;
float CMini3D::scaleX, CMini3D::scaleY, CMini3D::inverseScaleX, CMini3D::inverseScaleY;
// Inverse of the scaled rotation last given to setViewRotation. Pushes and pops do not change it,
// so the view-to-world functions work from the camera whatever entry is current.
float CMini3D::inverseView[9];
float CMini3D::depthNear = 1.0f, CMini3D::depthFar = 1600.0f;
float CMini3D::viewportLeft, CMini3D::viewportTop, CMini3D::viewportRight, CMini3D::viewportBottom;
// Derived from the four edges by deriveViewport. The half height is kept negative because screen y
// grows downward while view y grows upward.
float CMini3D::viewportHalfWidth, CMini3D::viewportNegHalfHeight, CMini3D::viewportCenterX, CMini3D::viewportCenterY;
int CMini3D::orthographic;
SMini3DMatrix CMini3D::matrixStack[kMini3DMatrixDepth];
int CMini3D::matrixDepth;
// Points at matrixStack[matrixDepth]; push and pop have to move the two together.
SMini3DMatrix* CMini3D::currentMatrix = CMini3D::matrixStack;
int CMini3D::renderFlags = 0x205, CMini3D::depthFlags = 0xC0, CMini3D::fogEnabled, CMini3D::blendingEnabled,
    CMini3D::destBlend, CMini3D::multiTextureBlend, CMini3D::cullMode, CMini3D::clippingEnabled;
int CMini3D::shadowsSuppressed, CMini3D::wholeListShadows;
float CMini3D::fogColor[3];
float CMini3D::fogStart, CMini3D::fogEnd = 1600.0f, CMini3D::fogScale = 1.0f / 1600.0f;
std::uint32_t CMini3D::softwareFogColor;
float CMini3D::ambientLight = 0.5f, CMini3D::diffuseFactor = 1.0f, CMini3D::specularFactor = 1.0f,
      CMini3D::specularPower;
float CMini3D::lightColor[3] = {1.0f, 1.0f, 1.0f};
float CMini3D::alpha = 1.0f;
SVertex* CMini3D::vertexBuffer;
SClipVertex* CMini3D::workVertexList;
int CMini3D::trianglesDrawn, CMini3D::verticesDrawn, CMini3D::listsDrawn;
int CMini3D::drawingToMemory;

namespace {

void* workBlock = nullptr;  // the raw allocation behind workVertexList
// The screen's row pointers while rowTable is aimed at a caller's block. There is one copy, so a
// second beginRenderToMemory before the end would overwrite it.
std::uint8_t* savedRows[kMaxRows];

const SRendererEntries& api() { return rendererEntries; }

// An entry is used only while it is bound and a renderer is active.
template <class F>
bool offered(F entry) {
    return rendererActive && entry != nullptr;
}

// Drawn in software into a frame nobody sees: the lists need not be transformed at all.
bool sceneUnseen() { return !rendererActive && &softwareRasterizer() == &unseenRasterizerEntries(); }

// float to a 32-bit integer, truncated toward zero; out of range saturates.
std::int32_t toFixed(float value) {
    // The result is 16.16 fixed point, so 1.5 becomes 98304. The product is taken in double, where
    // it is exact and the range checks can see values an integer could not hold.
    const double v = static_cast<double>(value) * 65536.0;
    // NaN is the one value that differs from itself. It has to be caught first, because both range
    // checks are false for it and the cast would be undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

// Clears eye, light and transform along with the rotation, so transform stays all zero until
// updateInverseMatrix next derives it for the entry.
void identityEntry(SMini3DMatrix& m) {
    std::memset(&m, 0, sizeof m);
    m.rotation[0] = m.rotation[4] = m.rotation[8] = 1.0f;
}

void refreshCurrent() { CMini3D::updateInverseMatrix(*CMini3D::currentMatrix); }

// Shared by setViewport and beginRenderToMemory so that the derived values always match the edges.
// Edges 0, 0, 639, 479 give the half sizes 319.5 and -239.5 and the centre (319.5, 239.5).
void deriveViewport(float left, float top, float right, float bottom) {
    CMini3D::viewportLeft = left;
    CMini3D::viewportTop = top;
    CMini3D::viewportRight = right;
    CMini3D::viewportBottom = bottom;
    CMini3D::viewportHalfWidth = (right - left) / 2;
    CMini3D::viewportNegHalfHeight = -(bottom - top) / 2;
    CMini3D::viewportCenterX = left + CMini3D::viewportHalfWidth;
    CMini3D::viewportCenterY = top + (bottom - top) / 2;
}

void relativeToView(const float* point, float* out) { CMini3D::clipView().toView(point, out); }

int sideBits(const float* v) { return CMini3D::clipView().sideBits(v); }

// Steps 1 to 4 of every list: counters, transform, flag word.
void beginList(int triangles, int n, bool count) {
    if (count) {
        CMini3D::trianglesDrawn += triangles;
        CMini3D::verticesDrawn += n;
        CMini3D::listsDrawn += 1;
    }
}

// Publishes the state a list is drawn with: the current matrix goes to the renderer if it takes
// one, and the flag word is rebuilt from the separate settings. It must run before the list is
// handed on, or changes to fog, blending or depth mode since the last list would be missed.
void sendTransformAndFlags() {
    if (offered(api().APIDLLsetTransform)) {
        SMini3DMatrix& m = *CMini3D::currentMatrix;
        api().APIDLLsetTransform(m.transform, CMini3D::scaleX, CMini3D::scaleY, CMini3D::orthographic, m.light, m.eye);
    }
    // The start values 0x205 and 0xC0 combine to 0x2C5; fog makes that 0x2CD, blending alone 0x3E7
    // and both together 0x3EF.
    renderFlagWord = CMini3D::renderFlags | CMini3D::depthFlags;
    if (CMini3D::fogEnabled) renderFlagWord |= 0x08;
    if (CMini3D::blendingEnabled) renderFlagWord |= 0x122;
    shadeKind = 0;
    destBlendWord = CMini3D::destBlend;
}

// The work list has room for kMini3DVertexCount entries, so this has to come before the first
// write to it.
void checkVertexLimit(int n) {
    if (n > kMini3DVertexCount) GTFO("CMini3D::polyList - Too many verticies : %d", n);
}

std::uint32_t packColor(const float* bgra) {
    // Truncated to a byte; a colour that is not a number (from a broken normal) packs as 0.
    auto byte = [](float f) -> std::uint32_t {
        // The negated comparison also catches NaN, which a test for f <= 0 would let through to
        // the cast.
        if (!(f > 0)) return 0;
        if (f >= 1) return 255;
        return static_cast<std::uint32_t>(f * 255.0f);
    };
    // The floats come in blue, green, red, alpha order and alpha ends in the top byte: {0, 0.5, 1,
    // 1} packs as 0xFFFF7F00.
    return (byte(bgra[3]) << 24) | (byte(bgra[2]) << 16) | (byte(bgra[1]) << 8) | byte(bgra[0]);
}

// Undoes packColor up to its truncation: 0xFF804020 gives blue 32/255, green 64/255, red 128/255
// and alpha 1.
void colorFromDiffuse(std::uint32_t diffuse, SClipVertex& out) {
    out.blue = static_cast<float>(diffuse & 0xFF) / 255.0f;
    out.green = static_cast<float>((diffuse >> 8) & 0xFF) / 255.0f;
    out.red = static_cast<float>((diffuse >> 16) & 0xFF) / 255.0f;
    out.alpha = static_cast<float>(diffuse >> 24) / 255.0f;
}

void memoryList(EMemoryList kind, const void* v, int n, const std::uint16_t* indices, int triangles) {
    checkVertexLimit(n);
    softwareRasterizer().rasterizeMemoryList(kind, v, n, indices, triangles);
}

}  // namespace

// Restores the start values in host memory only. No renderer entry is called, so a renderer keeps
// what it was last sent, and the vertex buffer and work list stay allocated.
void CMini3D::resetState() {
    for (float& f : eyePosition) f = 0;
    for (float& f : viewAngles) f = 0;
    projectionScale = scaleX = scaleY = inverseScaleX = inverseScaleY = 0;
    std::memset(inverseView, 0, sizeof inverseView);
    depthNear = 1.0f;
    depthFar = 1600.0f;
    viewportLeft = viewportTop = viewportRight = viewportBottom = 0;
    viewportHalfWidth = viewportNegHalfHeight = viewportCenterX = viewportCenterY = 0;
    orthographic = 0;
    for (SMini3DMatrix& m : matrixStack) identityEntry(m);
    matrixDepth = 0;
    currentMatrix = matrixStack;
    renderFlags = 0x205;
    depthFlags = 0xC0;
    fogEnabled = blendingEnabled = destBlend = multiTextureBlend = cullMode = clippingEnabled = 0;
    shadowsSuppressed = wholeListShadows = 0;
    fogColor[0] = fogColor[1] = fogColor[2] = 0;
    fogStart = 0;
    fogEnd = 1600.0f;
    fogScale = 1.0f / 1600.0f;
    softwareFogColor = 0;
    ambientLight = 0.5f;
    diffuseFactor = specularFactor = 1.0f;
    specularPower = 0;
    lightColor[0] = lightColor[1] = lightColor[2] = 1.0f;
    alpha = 1.0f;
    trianglesDrawn = verticesDrawn = listsDrawn = 0;
    drawingToMemory = 0;
}

// ---- life cycle and frame ----

int CMini3D::init() {
    debugPrint("CMini3D::init\n");
    // The null test lets init run again without losing the buffer it already holds.
    if (!vertexBuffer) vertexBuffer = static_cast<SVertex*>(alloc32(kMini3DVertexCount));
    return 1;
}

// Nulls the pointers as well as releasing the blocks, so that a later init or workList call
// allocates afresh. The work list is released through workBlock, since workVertexList is the
// aligned address and not the one malloc returned.
void CMini3D::free() {
    free32(vertexBuffer);
    vertexBuffer = nullptr;
    std::free(workBlock);
    workBlock = nullptr;
    workVertexList = nullptr;
}

// Allocates on first use and then returns the same block to each caller. A list's vertices
// therefore last only until the next list is prepared.
SClipVertex* CMini3D::workList() {
    if (!workVertexList) {
        workBlock = std::malloc(kMini3DVertexCount * sizeof(SClipVertex) + 64);
        if (!workBlock) GTFO("CMini3D::allocVertexList - Out of memory!");
        // Rounds up to a 64-byte boundary; the 64 spare bytes requested above keep the whole list
        // inside the block. An address ending in 0x10 moves up 48 bytes to one ending in 0x40.
        const auto address = (reinterpret_cast<std::uintptr_t>(workBlock) + 63) & ~std::uintptr_t{63};
        workVertexList = reinterpret_cast<SClipVertex*>(address);
    }
    return workVertexList;
}

int CMini3D::reinitVideoMode() { return 1; }

void CMini3D::presentFrame() {
    if (rendererActive) {
        rendererPresent(1);
        pumpMessages();
    } else {
        showScreen();
    }
    overlayDepth = 3.0f;
}

// A library that transforms on the device also lights there what the host would light for a
// library that does not, so both draw the same scene alike.
int CMini3D::beginScene() {
    if (rendererActive && offered(api().APIDLLenableLighting)) api().APIDLLenableLighting(1);
    return rendererBeginScene();
}
int CMini3D::endScene() { return rendererEndScene(); }
int CMini3D::lockFrame() { return lockScreenFrame(); }
int CMini3D::unlockFrame() { return unlockScreenFrame(0); }

void CMini3D::clearFrame() {
    if (rendererActive)
        rendererClear();
    else
        clearFrameBuffer();
}

void CMini3D::clearZBuffer() {
    if (rendererActive)
        rendererClearZBuffer();
    else
        clearDepthRows();
}

// ---- view and projection ----

void CMini3D::setEyePosition(double x, double y, double z) {
    // Only stores the position. The current entry's eye, which the lists are transformed with,
    // follows at the next translateTo.
    eyePosition[0] = static_cast<float>(x);
    eyePosition[1] = static_cast<float>(y);
    eyePosition[2] = static_cast<float>(z);
}

void CMini3D::setProjectionScale(float scale) { projectionScale = scale; }
void CMini3D::setZoom(float zoom) { projectionScale = zoom / 18; }
float CMini3D::getZoom() { return projectionScale * 18; }

// Replaces the current entry's rotation with m scaled for the projection, then derives the
// inverse, the transform and the 16.16 copies from it. The projection setters and setViewport do
// not recompute any of this, so this has to be called again after they change; a zero scale would
// also be divided by below.
void CMini3D::setViewRotation(const float m[9], const float angles[3]) {
    viewAngles[0] = angles[0];
    viewAngles[1] = angles[1];
    viewAngles[2] = angles[2];
    float* r = currentMatrix->rotation;
    std::memcpy(r, m, 9 * sizeof(float));
    scaleX = projectionScale;
    // Corrects y for the viewport's aspect ratio, with both edges counted in: 0 to 639 by 0 to 479
    // gives 640 / 480, so scaleY is 1.333 times the projection scale.
    scaleY = (viewportRight - viewportLeft + 1) / (viewportBottom - viewportTop + 1) * projectionScale;
    // Points are multiplied as row vectors, so columns 0 and 1 produce view x and y. Scaling them
    // turns the side planes of the view into x = z, x = -z, y = z and y = -z, which the outcodes
    // and clipping rely on.
    for (int row = 0; row < 3; ++row) {
        r[row * 3] *= scaleX;
        r[row * 3 + 1] *= scaleY;
    }
    inverseScaleX = 1 / scaleX;
    inverseScaleY = 1 / scaleY;
    // The inverse by cofactors over the determinant.
    const float c00 = r[4] * r[8] - r[5] * r[7], c01 = r[5] * r[6] - r[3] * r[8], c02 = r[3] * r[7] - r[4] * r[6];
    const float det = r[0] * c00 + r[1] * c01 + r[2] * c02;
    // With a zero determinant the previous inverse stays in place, which avoids a division by
    // zero.
    if (det != 0) {
        const float inv = 1 / det;
        inverseView[0] = c00 * inv;
        inverseView[1] = (r[2] * r[7] - r[1] * r[8]) * inv;
        inverseView[2] = (r[1] * r[5] - r[2] * r[4]) * inv;
        inverseView[3] = c01 * inv;
        inverseView[4] = (r[0] * r[8] - r[2] * r[6]) * inv;
        inverseView[5] = (r[2] * r[3] - r[0] * r[5]) * inv;
        inverseView[6] = c02 * inv;
        inverseView[7] = (r[1] * r[6] - r[0] * r[7]) * inv;
        inverseView[8] = (r[0] * r[4] - r[1] * r[3]) * inv;
    }
    refreshCurrent();
    for (int i = 0; i < 9; ++i) {
        viewMatrix16[i] = toFixed(r[i]);
        inverseViewMatrix16[i] = toFixed(inverseView[i]);
    }
}

void CMini3D::getViewAngles(double& a0, double& a1, double& a2) {
    a0 = viewAngles[0];
    a1 = viewAngles[1];
    a2 = viewAngles[2];
}

// Expresses the eye relative to an object's position: eye (10, 0, 5) and object (4, 0, 0) give (6,
// 0, 5). The result replaces the entry's eye, so repeated calls do not add up.
void CMini3D::translateTo(double x, double y, double z) {
    currentMatrix->eye[0] = eyePosition[0] - static_cast<float>(x);
    currentMatrix->eye[1] = eyePosition[1] - static_cast<float>(y);
    currentMatrix->eye[2] = eyePosition[2] - static_cast<float>(z);
    refreshCurrent();
}

// The renderer learns of a new range at the next setViewport, which is the call that passes it on;
// clipCodesWithDepth uses the near value at once.
void CMini3D::setDepthRange(float nearZ, float farZ) {
    depthNear = nearZ;
    depthFar = farZ;
}

void CMini3D::setViewport(float left, float top, float right, float bottom) {
    deriveViewport(left, top, right, bottom);
    // While a memory target is set only the host's derived values change, and the renderer keeps
    // its own viewport.
    if (!drawingToMemory && offered(api().APIDLLsetViewport))
        api().APIDLLsetViewport(left, top, right, bottom, depthNear, depthFar);
    if (offered(api().APIDLLresetDynamicLight)) api().APIDLLresetDynamicLight();
}

void CMini3D::getViewport(float* left, float* top, float* right, float* bottom) {
    *left = viewportLeft;
    *top = viewportTop;
    *right = viewportRight;
    *bottom = viewportBottom;
}

// ---- matrix stack ----

const float* CMini3D::getInverseMatrix() { return currentMatrix->transform; }

// Builds the 4 x 4 transform for row vectors from the entry's rotation and eye. The view scales
// are divided out of columns 0 and 1 because sendTransformAndFlags passes them separately. It must
// run after each change to the rotation or eye, or the renderer would be sent a stale transform.
void CMini3D::updateInverseMatrix(SMini3DMatrix& entry) {
    const float* r = entry.rotation;
    // The scales are zero until setViewRotation has run; using 1 then keeps the transform finite.
    const float ix = scaleX != 0 ? 1 / scaleX : 1.0f;
    const float iy = scaleY != 0 ? 1 / scaleY : 1.0f;
    float* t = entry.transform;
    for (int row = 0; row < 3; ++row) {
        t[row * 4] = r[row * 3] * ix;
        t[row * 4 + 1] = r[row * 3 + 1] * iy;
        t[row * 4 + 2] = r[row * 3 + 2];
        t[row * 4 + 3] = 0;
    }
    const float* e = entry.eye;
    // The last row is minus the eye taken through the unscaled rotation, so that the eye itself
    // maps to the origin. With an identity rotation and eye (1, 2, 3) it is (-1, -2, -3). It reads
    // the columns filled by the loop above.
    for (int col = 0; col < 3; ++col) t[12 + col] = -(e[0] * t[col] + e[1] * t[4 + col] + e[2] * t[8 + col]);
    t[15] = 1;
}

namespace {
// Pushes an entry turned by R (rows applied to vectors) about a local origin.
void pushRotated(const float R[9], double ox, double oy, double oz) {
    if (CMini3D::matrixDepth + 1 > kMini3DMatrixDepth - 1) GTFO("Matrix unbalance");
    const SMini3DMatrix& parent = *CMini3D::currentMatrix;
    SMini3DMatrix& next = CMini3D::matrixStack[++CMini3D::matrixDepth];
    // The eye is moved to the local origin first and turned by R afterwards, which gives its place
    // in the pushed frame. The light is a direction, so it is turned but not moved.
    const float d[3] = {parent.eye[0] - static_cast<float>(ox), parent.eye[1] - static_cast<float>(oy),
                        parent.eye[2] - static_cast<float>(oz)};
    for (int k = 0; k < 3; ++k) {
        next.eye[k] = R[k * 3] * d[0] + R[k * 3 + 1] * d[1] + R[k * 3 + 2] * d[2];
        next.light[k] = R[k * 3] * parent.light[0] + R[k * 3 + 1] * parent.light[1] + R[k * 3 + 2] * parent.light[2];
        // R times the parent's rotation: a local row vector is first taken back to the parent's
        // axes by R and from there to the view, so nested pushes still cost one multiplication per
        // point.
        for (int j = 0; j < 3; ++j)
            next.rotation[k * 3 + j] = R[k * 3] * parent.rotation[j] + R[k * 3 + 1] * parent.rotation[3 + j] +
                                       R[k * 3 + 2] * parent.rotation[6 + j];
    }
    CMini3D::currentMatrix = &next;
    refreshCurrent();
}
}  // namespace

// Builds R from angles in radians. Applied to a vector it turns about y by a1 first, then about x
// by a0 and last about z by a2; swapping the order gives another matrix. Three zero angles give
// the identity, and the push then only moves the origin.
void pushMini3DMatrix(double a0, double a1, double a2, double ox, double oy, double oz) {
    const float s0 = std::sin(static_cast<float>(a0)), c0 = std::cos(static_cast<float>(a0));
    const float s1 = std::sin(static_cast<float>(a1)), c1 = std::cos(static_cast<float>(a1));
    const float s2 = std::sin(static_cast<float>(a2)), c2 = std::cos(static_cast<float>(a2));
    const float R[9] = {c1 * c2 + s0 * s1 * s2,
                        c0 * s2,
                        s0 * c1 * s2 - s1 * c2,
                        s0 * s1 * c2 - c1 * s2,
                        c0 * c2,
                        s1 * s2 + s0 * c1 * c2,
                        c0 * s1,
                        -s0,
                        c0 * c1};
    pushRotated(R, ox, oy, oz);
}

// pushRotated needs the turn from the parent's axes into the local ones. For a rotation the
// transpose is the inverse, so m is the turn from local to parent, applied to column vectors.
void pushMini3DMatrixRotation(const float m[9], double ox, double oy, double oz) {
    const float R[9] = {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};  // the transpose
    pushRotated(R, ox, oy, oz);
}

// Without a turn the rotation and light carry over unchanged and only the eye shifts. The copied
// transform is the parent's until refreshCurrent derives it again.
void pushMini3DTranslation(double ox, double oy, double oz) {
    if (CMini3D::matrixDepth + 1 > kMini3DMatrixDepth - 1) GTFO("Matrix unbalance");
    const SMini3DMatrix& parent = *CMini3D::currentMatrix;
    SMini3DMatrix& next = CMini3D::matrixStack[++CMini3D::matrixDepth];
    next = parent;
    next.eye[0] = parent.eye[0] - static_cast<float>(ox);
    next.eye[1] = parent.eye[1] - static_cast<float>(oy);
    next.eye[2] = parent.eye[2] - static_cast<float>(oz);
    CMini3D::currentMatrix = &next;
    refreshCurrent();
}

// The entry below kept its transform while others were stacked on it, so nothing is recomputed.
// Returns the depth that remains, 0 for the root entry.
int popMini3DMatrix() {
    if (CMini3D::matrixDepth - 1 < 0) GTFO("Matrix unbalance2");
    CMini3D::currentMatrix = &CMini3D::matrixStack[--CMini3D::matrixDepth];
    return CMini3D::matrixDepth;
}

// ---- projection and visibility ----

CMini3D::SClipView CMini3D::clipView() {
    // A snapshot of the current entry and viewport, to be taken again after either changes. The
    // half height is turned positive here.
    SClipView view{};
    const SMini3DMatrix& m = *currentMatrix;
    std::copy(std::begin(m.eye), std::end(m.eye), view.eye);
    std::copy(std::begin(m.rotation), std::end(m.rotation), view.rotation);
    view.halfWidth = viewportHalfWidth;
    view.halfHeight = -viewportNegHalfHeight;
    view.orthographic = orthographic != 0;
    return view;
}

int CMini3D::clipCodes(const float* point) { return clipView().codes(point); }

// Adds 0x10 at or before the near depth and 0x20 at or beyond fogEnd to the side bits. The far
// limit is fogEnd and not depthFar, so setFog moves it: with the start values a depth of 1600 sets
// 0x20.
int CMini3D::clipCodesWithDepth(const float* point) {
    const SClipView view = clipView();
    float v[3];
    view.toView(point, v);
    int code = view.sideBits(v);
    if (v[2] <= depthNear) code |= 0x10;
    if (v[2] >= fogEnd) code |= 0x20;
    return code;
}

float CMini3D::depthOf(const float* point) {
    float v[3];
    relativeToView(point, v);
    return v[2];
}

// Gives the projected size of extent at a point, or at the local origin when point is null. With a
// projection scale of 1, an extent of 10 at depth 100 gives 24. Nearer than depth 1, or behind the
// eye, it returns the viewport height instead of dividing by a tiny or negative depth.
float CMini3D::projectedSize(const float* point, float extent) {
    float z;
    if (point) {
        z = depthOf(point);
    } else {
        const SMini3DMatrix& m = *currentMatrix;
        z = -(m.eye[0] * m.rotation[2] + m.eye[1] * m.rotation[5] + m.eye[2] * m.rotation[8]);
    }
    if (z >= 1) return extent / z * projectionScale * 240;
    return viewportBottom - viewportTop;
}

int CMini3D::isSphereVisible(const float* centre, float radius) {
    // The plane x = z is slanted by 45 degrees, so a sphere reaches it while x - z is at most the
    // radius times the square root of 2. With scale 1 and radius 10, d is 14.14: a centre at x =
    // 20, z = 10 is kept, one at x = 30, z = 10 is rejected.
    const float d = projectionScale * radius * 1.414f;
    float v[3];
    relativeToView(centre, v);
    const float x = v[0], y = v[1], z = v[2];
    if (z + d < 0 || z - d > fogEnd || z < x - d || -z > d + x || z < y - d || -z > d + y) return 0;
    return 1;
}

// inverseView also undoes the view scales, so v is given in scaled view units. The result is not
// normalized.
void CMini3D::viewToWorldDirection(const float* v, float* out) {
    for (int j = 0; j < 3; ++j) out[j] = v[0] * inverseView[j] + v[1] * inverseView[3 + j] + v[2] * inverseView[6 + j];
}

void CMini3D::viewToWorld(const float* v, float* out) {
    viewToWorldDirection(v, out);
    // Adds the world eye rather than the current entry's eye, so pushed matrices play no part.
    for (int j = 0; j < 3; ++j) out[j] += eyePosition[j];
}

// Returns the world point at view depth 1 under a pixel. The viewport centre gives the view vector
// (0, 0, 1) and the right edge gives x = 1; subtracting eyePosition leaves the direction of the
// ray.
void CMini3D::screenToWorld(float x, float y, float* out) {
    const float v[3] = {(x - viewportCenterX) / viewportHalfWidth, (y - viewportCenterY) / viewportNegHalfHeight, 1};
    viewToWorld(v, out);
}

// ---- textures ----

void* CMini3D::useTexture(STextureRef& ref, int stage) {
    if (drawingToMemory) return reinterpret_cast<char*>(&ref) + 24;  // past the display-list record
    return textureCache().useTextureRef(ref, stage);
}

void CMini3D::useTextureIndex(int stage) {
    static STextureRef white = [] {
        STextureRef r;
        std::strcpy(r.name, "BBWHITE.RAW");
        return r;
    }();
    if (drawingToMemory) return;
    textureCache().useTextureRef(white, stage);
}

void CMini3D::updateTextureImage(STextureRef& ref, const void* pixels, int width, int height, const void* palette) {
    textureCache().updateTextureRef(ref, pixels, width, height, palette);
}

void CMini3D::updateTextureImageBGRA(STextureRef& ref, const void* pixels, int width, int height) {
    textureCache().updateTextureRefBGRA(ref, pixels, width, height);
}

bool CMini3D::isTextureLoaded(STextureRef& ref) { return textureCache().isTextureRefLoaded(ref); }

int CMini3D::setMultiTextureBlend(int mode) {
    multiTextureBlend = mode;
    return api().APIDLLsetMultiTextureBlend ? api().APIDLLsetMultiTextureBlend(mode) : 0;  // no active test
}

void CMini3D::setTextureClamp(int uClamp, int vClamp, int stage) {
    if (offered(api().APIDLLsetTextureClamp)) api().APIDLLsetTextureClamp(uClamp, vClamp, stage);
}

int getMipMapping() { return mipMapping; }

// ---- render state ----

int CMini3D::setZBufferMode(int flags) {
    // Takes effect at the next list, when sendTransformAndFlags merges it into the flag word.
    depthFlags = flags;
    return flags;
}

int setMini3DDestBlend(int mode) {
    CMini3D::destBlend = mode;
    return rendererEntries.APIDLLsetDestBlend ? rendererEntries.APIDLLsetDestBlend(mode) : mode;  // no active test
}

void CMini3D::enableFog() {
    // Software drawing needs no entry for fog. An active renderer without one leaves fogEnabled as
    // it was.
    if (!rendererActive || api().APIDLLsetFog) fogEnabled = 1;
}
void CMini3D::disableFog() { fogEnabled = 0; }

void CMini3D::setFog(int red, int green, int blue, float start, float end) {
    fogStart = start;
    fogEnd = end;
    fogColor[0] = static_cast<float>(red) / 255;
    fogColor[1] = static_cast<float>(green) / 255;
    fogColor[2] = static_cast<float>(blue) / 255;
    const auto r = static_cast<std::uint32_t>(red) & 0xFF, g = static_cast<std::uint32_t>(green) & 0xFF,
               b = static_cast<std::uint32_t>(blue) & 0xFF;
    // At 32 bits the colour is packed in the display's own channel order, so the channel shifts
    // must be known by now. At other depths it is red, green, blue from the top: 255, 128, 0
    // becomes 0xFF8000.
    if (bitsPerPixel == 32)
        softwareFogColor = (b << displayChannels32.blueShift) | (g << displayChannels32.greenShift) |
                           (r << displayChannels32.redShift);
    else
        softwareFogColor = (r << 16) | (g << 8) | b;
    if (offered(api().APIDLLsetFog)) api().APIDLLsetFog(fogColor[0], fogColor[1], fogColor[2], start, end);
    // The reciprocal of the fog's length, 1 / 1500 for a fog from 100 to 1600; end has to differ
    // from start.
    fogScale = 1 / (end - start);
}

int CMini3D::getFogColor() {
    const auto c = [](float f) { return static_cast<int>(f * 255) & 0xFF; };
    return (c(fogColor[0]) << 16) | (c(fogColor[1]) << 8) | c(fogColor[2]);
}

void CMini3D::enableBlending() { blendingEnabled = 1; }
void CMini3D::disableBlending() { blendingEnabled = 0; }

// Clamps first so that the level fits the top byte of drawColor: 0.5 becomes 127, stored as 0x7F
// above the unchanged colour bits. The light constants are sent again because their entry carries
// alpha as its last argument.
void CMini3D::setAlpha(float a) {
    if (a < 0) a = 0;
    if (a > 1) a = 1;
    alpha = a;
    if (offered(api().APIDLLsetLightConstants))
        api().APIDLLsetLightConstants(diffuseFactor, specularFactor, specularPower, a);
    alphaLevel = static_cast<std::int32_t>(a * 255);
    drawColor = (drawColor & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alphaLevel) << 24);
}

int setMini3DCulling(int mode) {
    CMini3D::cullMode = mode;
    if (offered(rendererEntries.APIDLLenableCulling)) return rendererEntries.APIDLLenableCulling(mode);
    return mode;
}

void CMini3D::enableClipping() {
    clippingEnabled = 1;
    if (offered(api().APIDLLenableClipping)) api().APIDLLenableClipping(1);
}
void CMini3D::disableClipping() {
    clippingEnabled = 0;
    if (offered(api().APIDLLenableClipping)) api().APIDLLenableClipping(0);
}
int CMini3D::isClippingEnabled() { return clippingEnabled; }

// ---- lights and material ----

void CMini3D::setAmbientLight(float level) {
    ambientLight = level;
    if (offered(api().APIDLLsetAmbientLight)) api().APIDLLsetAmbientLight(level);
}

// Stores the direction with its length set to the intensity: (0, 3, 4) at intensity 2 becomes (0,
// 1.2, 1.6), and a zero direction gives no light. It goes into the current entry, and a push
// copies or turns it from there, so it has to be set before the push.
void setMini3DLightVector(const float direction[3], float intensity) {
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    const float g = length > 0 ? intensity / length : 0;
    float* light = CMini3D::currentMatrix->light;
    for (int k = 0; k < 3; ++k) light[k] = direction[k] * g;
    if (offered(rendererEntries.APIDLLsetLightVector)) rendererEntries.APIDLLsetLightVector(light, intensity);
}

void CMini3D::setLightConstants(float diffuse, float specular, float power) {
    diffuseFactor = diffuse;
    specularFactor = specular;
    specularPower = power;
    if (offered(api().APIDLLsetLightConstants)) api().APIDLLsetLightConstants(diffuse, specular, power, alpha);
}

void CMini3D::setLightColor(float red, float green, float blue) {
    lightColor[0] = red;
    lightColor[1] = green;
    lightColor[2] = blue;
    if (api().APIDLLsetLightColor) api().APIDLLsetLightColor(red, green, blue);  // no active test
}

// ---- memory target ----

void CMini3D::beginRenderToMemory(int width, int height, std::uint32_t* pixels, int orthographicFlag) {
    // The row table holds 1440 rows; a taller block would run past it.
    if (height > kMaxRows) GTFO("CMini3D::beginRenderToMemory - ySize too big!");
    orthographic = orthographicFlag;
    drawingToMemory = 1;
    // The edges are inclusive, so a 256 x 256 block gets 0, 0, 255, 255. endRenderToMemory leaves
    // this viewport in place, and the caller sets the next one.
    deriveViewport(0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1));
    if (offered(api().APIDLLresetDynamicLight)) api().APIDLLresetDynamicLight();
    // Saves the whole table, so the end can restore it without knowing the height. The block's
    // rows follow each other without padding, and the block must stay alive until
    // endRenderToMemory.
    std::memcpy(savedRows, rowTable, sizeof savedRows);
    for (int i = 0; i < height; ++i)
        rowTable[i] = reinterpret_cast<std::uint8_t*>(pixels + static_cast<std::ptrdiff_t>(i) * width);
}

// Must follow a beginRenderToMemory, since the row table is refilled from what that call saved.
void CMini3D::endRenderToMemory() {
    drawingToMemory = 0;
    std::memcpy(rowTable, savedRows, sizeof savedRows);
    orthographic = 0;
}

// ---- polygon lists ----

void CMini3D::drawPolyList(SVertex* v, int n, const std::uint16_t* indices, int triangles) {
    // The first route that applies ends the call: memory target, the entry that takes unlit
    // vertices, the one for float colours, the one for packed colours, and last the host's own
    // transform and clipping. The middle two still need the host to compute the vertex colours.
    beginList(triangles, n, true);
    if (drawingToMemory) return memoryList(EMemoryList::vertex, v, n, indices, triangles);
    sendTransformAndFlags();
    objectTransforms().computeObjectToWorld(0);
    if (offered(api().APIDLLpolyList)) {
        api().APIDLLpolyList(v, n, indices, triangles, renderFlagWord);
        return;
    }
    checkVertexLimit(n);
    // Counters and flag words are kept up even for an unseen frame; only the work per vertex is
    // saved.
    if (sceneUnseen()) return;
    if (offered(api().APIDLLpolyListL)) {
        // Borrows the work list's block for another vertex format, so the block cannot hold clip
        // vertices at the same time.
        auto* out = reinterpret_cast<SColorVertex*>(workList());
        for (int i = 0; i < n; ++i) {
            float c[4];
            computeVertexColor(v[i], c);
            out[i] = {v[i].x, v[i].y, v[i].z, c[0], c[1], c[2], c[3], v[i].u, v[i].v};
        }
        api().APIDLLpolyListL(out, n, indices, triangles, renderFlagWord);
        return;
    }
    if (offered(api().APIDLLpolyListD3DL)) {
        auto* out = reinterpret_cast<SLitVertex*>(workList());
        for (int i = 0; i < n; ++i) {
            float c[4];
            computeVertexColor(v[i], c);
            out[i] = {v[i].x, v[i].y, v[i].z, 0, packColor(c), 0, v[i].u, v[i].v};
        }
        api().APIDLLpolyListD3DL(out, n, indices, triangles, renderFlagWord);
        return;
    }
    SClipVertex* work = workList();
    // The OR of the outcodes stays zero only if no vertex has a bit set, which tells a list wholly
    // inside the view from one that may need clipping.
    int outcodes = 0;
    for (int i = 0; i < n; ++i) {
        SClipVertex& w = work[i];
        outcodes |= transformToEye(&v[i].x, w);
        w.u = v[i].u;
        w.v = v[i].v;
        // Writes four floats from blue onward, so blue, green, red and alpha must stay adjacent
        // and in that order in SClipVertex.
        computeVertexColor(v[i], &w.blue);
        // Needs the view depth, so the transform has to come first.
        w.fog = fogFactor(w.z);
    }
    drawClipVertexList(work, n, indices, triangles, outcodes);
}

void CMini3D::drawPolyListD3DL(SLitVertex* v, int n, const std::uint16_t* indices, int triangles) {
    beginList(triangles, n, true);
    if (drawingToMemory) return memoryList(EMemoryList::lit, v, n, indices, triangles);
    sendTransformAndFlags();
    if (offered(api().APIDLLpolyListD3DL)) {
        api().APIDLLpolyListD3DL(v, n, indices, triangles, renderFlagWord);
        return;
    }
    checkVertexLimit(n);
    if (sceneUnseen()) return;
    SClipVertex* work = workList();
    int outcodes = 0;
    for (int i = 0; i < n; ++i) {
        SClipVertex& w = work[i];
        outcodes |= transformToEye(&v[i].x, w);
        // These vertices arrive lit, so their packed colour is only unpacked and no light is
        // computed.
        colorFromDiffuse(v[i].diffuse, w);
        w.u = v[i].u;
        w.v = v[i].v;
        w.fog = fogFactor(w.z);
    }
    drawClipVertexList(work, n, indices, triangles, outcodes);
}

void CMini3D::drawPolyListL(SColorVertex* v, int n, const std::uint16_t* indices, int triangles) {
    // Handed over at once, with the flag word the previous list left.
    if (offered(api().APIDLLpolyListL)) {
        api().APIDLLpolyListL(v, n, indices, triangles, renderFlagWord);
        return;
    }
    beginList(triangles, n, true);
    if (drawingToMemory) return memoryList(EMemoryList::color, v, n, indices, triangles);
    sendTransformAndFlags();
    checkVertexLimit(n);
    if (sceneUnseen()) return;
    SClipVertex* work = workList();
    int outcodes = 0;
    for (int i = 0; i < n; ++i) {
        SClipVertex& w = work[i];
        outcodes |= transformToEye(&v[i].x, w);
        w.blue = v[i].blue;
        w.green = v[i].green;
        w.red = v[i].red;
        w.alpha = v[i].alpha;
        w.u = v[i].u;
        w.v = v[i].v;
        w.fog = fogFactor(w.z);
    }
    drawClipVertexList(work, n, indices, triangles, outcodes);
}

void CMini3D::drawPolyListD3DTL(SD3DTLVertex* v, int n, const std::uint16_t* indices, int triangles) {
    beginList(triangles, n, true);
    if (drawingToMemory) return memoryList(EMemoryList::transformed, v, n, indices, triangles);
    sendTransformAndFlags();
    if (offered(api().APIDLLpolyListD3DTL)) {
        api().APIDLLpolyListD3DTL(v, n, indices, triangles, renderFlagWord);
        return;
    }
    checkVertexLimit(n);
    if (sceneUnseen()) return;
    SClipVertex* work = workList();
    int outcodes = 0;
    for (int i = 0; i < n; ++i) {
        SClipVertex& w = work[i];
        // The vertices arrive projected, so view x and y are recovered by undoing the projection,
        // which gives the clipper coordinates to work on. With centre and half width 319.5, sx =
        // 639 at depth 10 gives x = 10, exactly on the right plane.
        w.z = v[i].z;
        w.x = (v[i].sx - viewportCenterX) * w.z / viewportHalfWidth;
        w.y = (v[i].sy - viewportCenterY) * w.z / viewportNegHalfHeight;
        w.rhw = v[i].rhw;
        w.sx = v[i].sx;
        w.sy = v[i].sy;
        w.u = v[i].u;
        w.v = v[i].v;
        colorFromDiffuse(v[i].diffuse, w);
        w.fog = 0;
        const float p[3] = {w.x, w.y, w.z};
        // Bits 1, 2, 4 and 8 mean beyond the right, left, top and bottom plane, and 0x10 a depth
        // of zero or less. A point on a side plane counts as inside; (12, -20, 10) gets 1 | 8 = 9.
        int code = 0;
        if (p[0] > p[2]) code |= 1;
        if (p[0] < -p[2]) code |= 2;
        if (p[1] > p[2]) code |= 4;
        if (p[1] < -p[2]) code |= 8;
        if (p[2] <= 0) code |= 0x10;
        w.outcode = code;
        outcodes |= code;
    }
    // The second triangle's indices are not read, so this path expects two triangles that share an
    // edge and form a convex quad.
    if (!rendererActive && n == 4 && triangles == 2) {
        // The quad as one convex polygon: the first triangle, then the vertex it left out.
        SClipVertex quad[4];
        bool used[4] = {};
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            const int index = indices[i];
            if (index >= 4) return;
            quad[k++] = work[index];
            used[index] = true;
        }
        // One slot is left after the first triangle: indices 0, 1, 2 leave vertex 3, and the
        // polygon runs 0, 1, 2, 3.
        for (int i = 0; i < 4 && k < 4; ++i)
            if (!used[i]) quad[k++] = work[i];
        if (k < 4) return;
        if (quad[0].outcode | quad[1].outcode | quad[2].outcode | quad[3].outcode)
            clipPolygon(quad, 4);
        else
            softwareRasterizer().rasterizePolygon(quad, 4);
        return;
    }
    drawClipVertexList(work, n, indices, triangles, outcodes);
}

void CMini3D::drawOptimizedMesh(void*& mesh, std::uint32_t& uploadState, SVertex* v, int n,
                                const std::uint16_t* indices, int triangles, SUVBasisVectors* basis) {
    if (mesh && offered(api().APIDLLrenderOptimizedMesh)) {
        // Counted here for this path only; drawPolyList does its own counting, so a mesh is not
        // counted twice.
        beginList(triangles, n, true);
        if (drawingToMemory) return memoryList(EMemoryList::vertex, v, n, indices, triangles);
        sendTransformAndFlags();
        objectTransforms().computeObjectToWorld(0);
        // The mesh handle and upload state go by address, so the entry can change the caller's
        // copies.
        api().APIDLLrenderOptimizedMesh(&mesh, &uploadState, v, n, indices, triangles, basis, renderFlagWord);
        return;
    }
    drawPolyList(v, n, indices, triangles);
}

namespace {
// Moves end a toward b onto each side plane a lies outside of.
void clipEndToward(SClipVertex& a, const SClipVertex& b) {
    auto lerp = [&](float t) {
        a.x += t * (b.x - a.x);
        a.y += t * (b.y - a.y);
        a.z += t * (b.z - a.z);
    };
    // t is the share of the way to b at which the plane is met. From (3, 0, 1) toward (0, 0, 1) it
    // is -2 / -3, which moves x to 1. Both ends must not lie beyond the same plane, or the divisor
    // could be zero; the outcode test in drawLineList rules that out.
    if (a.x > a.z) lerp((a.z - a.x) / ((a.z - a.x) - (b.z - b.x)));
    if (a.x < -a.z) lerp((a.x + a.z) / ((a.x + a.z) - (b.x + b.z)));
    if (a.y > a.z) lerp((a.z - a.y) / ((a.z - a.y) - (b.z - b.y)));
    if (a.y < -a.z) lerp((a.y + a.z) / ((a.y + a.z) - (b.y + b.z)));
}
}  // namespace

void CMini3D::drawLineList(SLitVertex* v, int n) {
    // On the host's path the vertices form a strip: each is joined to the next, so n vertices give
    // n - 1 segments and fewer than two draw nothing. Lines do not enter the list counters.
    sendTransformAndFlags();
    if (offered(api().APIDLLlineListD3DL)) {
        api().APIDLLlineListD3DL(v, n, renderFlagWord);
        return;
    }
    checkVertexLimit(n);
    if (sceneUnseen()) return;
    SClipVertex* work = workList();
    for (int i = 0; i < n; ++i) transformToEye(&v[i].x, work[i]);
    for (int i = 0; i + 1 < n; ++i) {
        // Works on copies, because clipping moves the ends and vertex i + 1 is also the start of
        // the next segment.
        SClipVertex a = work[i], b = work[i + 1];
        // A shared bit puts both ends beyond the same plane, so no part of the segment can be
        // seen.
        if (a.outcode & b.outcode) continue;
        if (a.outcode | b.outcode) {
            // Keeps the unclipped start, so that b is clipped along the original segment and not
            // the shortened one.
            const SClipVertex a0 = a;
            clipEndToward(a, b);
            clipEndToward(b, a0);
            const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
            if (sideBits(pa) || sideBits(pb) || a.z <= 0 || b.z <= 0) return;
        }
        SD3DTLVertex ends[2];
        const SClipVertex* src[2] = {&a, &b};
        for (int k = 0; k < 2; ++k) {
            const SClipVertex& p = *src[k];
            // The perspective division: x = 5 at depth 10, with half width and centre 319.5, lands
            // at sx = 479.25. The depth must be above zero here.
            const float rhw = 1 / p.z;
            float sx = p.x * rhw * viewportHalfWidth + viewportCenterX;
            float sy = p.y * rhw * viewportNegHalfHeight + viewportCenterY;
            // An end on the right plane projects onto the viewport edge itself; the clamp brings
            // it one pixel in, from 639 to 638.
            if (sx > viewportRight - 1) sx = viewportRight - 1;
            if (sy > viewportBottom - 1) sy = viewportBottom - 1;
            const SLitVertex& in = v[i + k];
            ends[k] = {sx, sy, p.z, rhw, in.diffuse, in.specular, in.u, in.v};
        }
        if (offered(api().APIDLLlineListD3DTL)) {
            api().APIDLLlineListD3DTL(ends, 2, renderFlagWord);
        } else if (!rendererActive) {
            // The software line has a single colour, taken from the segment's first vertex.
            colorIndex = v[i].diffuse;
            drawLineUnclipped(static_cast<int>(ends[0].sx), static_cast<int>(ends[0].sy), static_cast<int>(ends[1].sx),
                              static_cast<int>(ends[1].sy));
        }
    }
}
