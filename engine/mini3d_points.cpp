/*
 * Builds small view-facing squares around the current matrix's origin and draws each as two
 * triangles through CMini3D's lit list. The current matrix gives both the square's axes and its
 * depth, so it must be in place before a call. Each draw changes the global render words under a
 * guard that puts them back on return.
 */
#include "engine/mini3d_points.h"

#include <algorithm>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"

namespace {

// Clockwise on screen, as the renderer keeps front faces.
constexpr std::uint16_t kSquare[6] = {0, 2, 1, 0, 3, 2};

// Four corners at ± half along the camera's right and up axes in the current frame.
void square(float half, std::uint32_t argb, SLitVertex (&out)[4]) {
    const float* m = CMini3D::getInverseMatrix();
    // A stride of four reads the first two columns of the matrix, the view's axes in local terms.
    const float a[3] = {m[0] * half, m[4] * half, m[8] * half};  // right
    const float b[3] = {m[1] * half, m[5] * half, m[9] * half};  // up
    // Corners run right-top, left-top, left-bottom, right-bottom; u is 1 on the right, v is 1 at
    // the bottom.
    out[0] = {a[0] + b[0], a[1] + b[1], a[2] + b[2], 0, argb, 0, 1, 0};
    out[1] = {b[0] - a[0], b[1] - a[1], b[2] - a[2], 0, argb, 0, 0, 0};
    out[2] = {-a[0] - b[0], -a[1] - b[1], -a[2] - b[2], 0, argb, 0, 0, 1};
    out[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2], 0, argb, 0, 1, 1};
}

// Feet one screen pixel covers at a depth, the larger of the two axes.
float feetPerPixel(float depth) {
    const float across = CMini3D::scaleX * CMini3D::viewportHalfWidth;
    const float down = CMini3D::scaleY * -CMini3D::viewportNegHalfHeight;
    // The smaller scale gives the larger footprint; a scale of zero or less becomes 1, so the
    // division holds.
    const float scale = std::min(across > 0 ? across : 1.0f, down > 0 ? down : 1.0f);
    return depth / scale;
}

// The render words a square changes, put back when it is drawn.
class SavedState {
public:
    SavedState()
        : flags_(CMini3D::renderFlags),
          depth_(CMini3D::depthFlags),
          fog_(CMini3D::fogEnabled),
          blend_(CMini3D::blendingEnabled) {}
    // The flag word carries fog, blending and depth bits too, so it goes back together with the
    // separate fields. The texture binding is not covered.
    ~SavedState() {
        CMini3D::renderFlags = flags_;
        CMini3D::depthFlags = depth_;
        CMini3D::fogEnabled = fog_;
        CMini3D::blendingEnabled = blend_;
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    int flags_, depth_, fog_, blend_;
};

}  // namespace

int mini3DGreyScale = 0;

std::uint32_t mini3DPaletteColour(int index) {
    // Wraps the index to 0-255, so 256 reads entry 0; entries are three bytes.
    const int i = (index & 255) * 3;
    return 0xFF000000u | (static_cast<std::uint32_t>(vgaPalette[i]) << 16) |
           (static_cast<std::uint32_t>(vgaPalette[i + 1]) << 8) | vgaPalette[i + 2];
}

float mini3DOriginDepth() {
    const float origin[3] = {0, 0, 0};
    return CMini3D::depthOf(origin);
}

int mini3DRowsSpanned(float height) {
    const float depth = mini3DOriginDepth();
    // Also refuses an origin less than 1 ahead, which keeps the divisor at 1 or more.
    if (depth < 1) return -1;
    const float rows = height * CMini3D::scaleY * -CMini3D::viewportNegHalfHeight / depth;
    // The negated test catches NaN as well as values too large for the cast.
    if (!(rows < 2147483647.0f)) return 2147483647;
    // Truncates: height 10 at depth 100 with scaleY 4/3 and half height 239.5 gives 31.9, so 31.
    return static_cast<int>(rows);
}

void drawMini3DPoint(std::uint32_t argb) {
    const float depth = mini3DOriginDepth();
    if (!(depth > 0)) return;
    SLitVertex v[4];
    // One pixel is passed as the half edge, hence two across.
    square(feetPerPixel(depth), argb, v);
    SavedState saved;
    CMini3D::renderFlags &= ~0x01;
    CMini3D::drawPolyListD3DL(v, 4, kSquare, 2);
}

void drawMini3DFacingSquare(float edge, std::uint32_t argb, STextureRef* texture, bool unfogged) {
    SLitVertex v[4];
    square(edge / 2, argb, v);
    // Must precede the state changes below, since it captures the values to restore.
    SavedState saved;
    if (unfogged) CMini3D::disableFog();
    if (texture) {
        CMini3D::useTexture(*texture, 0);
        CMini3D::renderFlags |= 0x01;
        CMini3D::enableBlending();
        CMini3D::setZBufferMode(0x40);
    } else {
        CMini3D::renderFlags &= ~0x01;
    }
    CMini3D::drawPolyListD3DL(v, 4, kSquare, 2);
}
