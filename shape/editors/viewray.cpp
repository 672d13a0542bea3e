#include "shape/editors/viewray.h"

#include <cstdint>

#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"

namespace {
// Far beyond any view distance the editors stand back to.
constexpr double kViewRayFeet = 100000.0;

double viewRayDeterminant(const double (&a)[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}
}  // namespace

bool screenOfPoint(const SVector& point, double& x, double& y) {
    const double at[3] = {point.x, point.y, point.z};
    transformVertexDouble(0, at);
    const SPolygonVertex& v = vertexList3D[0];
    if (v.rest[1] < 0) return false;
    x = v.rest[1] / 65536.0;
    y = v.rest[2] / 65536.0;
    return true;
}

bool pixelOfPoint(const SVector& point, int& x, int& y) {
    double fx = 0, fy = 0;
    if (!screenOfPoint(point, fx, fy)) return false;
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
    return true;
}

void viewRayThroughScreen(float x, float y, SVector& from, SVector& to) {
    // The layer projects a view point (vx, vy, vz) to vx * scale / vz + centre (16.16); a
    // view direction through the pixel is that taken back at vz = 1.
    const double sx = projScaleX != 0 ? (x * 65536.0 - projCenterX) / projScaleX : 0.0;
    const double sy = projScaleY != 0 ? (y * 65536.0 - projCenterY) / projScaleY : 0.0;
    const double view[3] = {sx, sy, 1.0};
    // The layer's view matrix holds the pixel shape and the zoom besides the rotation: the
    // direction comes back through its inverse. A view point is v[k] = sum of m[3j + k] d[j].
    const std::int32_t* m = viewMatrix16;
    double a[3][3];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) a[k][j] = m[3 * j + k] / 65536.0;
    const double det = viewRayDeterminant(a);
    from = SVector(eyeOffset[0] / 256.0, eyeOffset[1] / 256.0, eyeOffset[2] / 256.0);
    to = from;
    if (det == 0.0) return;
    // Cramer's rule: each component with its column replaced by the view direction.
    double solved[3];
    for (int c = 0; c < 3; ++c) {
        double b[3][3];
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < 3; ++j) b[r][j] = j == c ? view[r] : a[r][j];
        solved[c] = viewRayDeterminant(b) / det;
    }
    const SVector d(solved[0], solved[1], solved[2]);
    const double length = d.length();
    if (length > 0.0) to = from + d * (kViewRayFeet / length);
}
