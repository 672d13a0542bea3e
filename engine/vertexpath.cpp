// The pipeline's own vertex path: per-vertex transform, light and fog, outcodes, the
// clipper, screen-space culling and the batch of clipped triangles.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/mini3d.h"
#include "engine/renderer.h"

namespace {

constexpr int kStageSize = 32;
// Room for 3,333 triangles of three indices each.
constexpr int kBatchIndices = 9999;

// Clipping input plus the output of up to five passes, one row each. The rows are shared by all
// callers, so a clipped polygon lasts only until the next clip.
SClipVertex stage[6][kStageSize];

struct SBatch {
    int first = 0;  // entry of workVertexList where the batch starts
    int count = 0;  // vertices in it
    int indexCount = 0;
    // Indices count from the batch's own first vertex, not from the start of the working list.
    std::uint16_t indices[kBatchIndices];
} batch;

// A clipped triangle for which the list left no room after its own vertices.
alignas(64) SClipVertex spill[3];
const std::uint16_t spillIndices[3] = {0, 1, 2};

// Triangles that name only vertices of the list; model files are outside input.
std::vector<std::uint16_t> checkedIndices;

// Decides at each hand-over between the renderer's entry and the software rasterizer.
bool tlOffered() { return rendererActive && rendererEntries.APIDLLpolyListTL; }

// z must not be zero here; clipAll sees to that before calling. Screen y grows downward, hence the
// negative half height in perspective and the subtraction in orthographic view.
void project(SClipVertex& p) {
    p.rhw = 1 / p.z;
    if (CMini3D::orthographic) {
        p.sx = CMini3D::viewportCenterX + p.x;
        p.sy = CMini3D::viewportCenterY - p.y;
    } else {
        p.sx = p.x * p.rhw * CMini3D::viewportHalfWidth + CMini3D::viewportCenterX;
        p.sy = p.y * p.rhw * CMini3D::viewportNegHalfHeight + CMini3D::viewportCenterY;
    }
}

enum EPlane { right, left, top, bottom, nearZ };

// Signed distance inside the plane: positive inside, zero or below outside.
float inside(const SClipVertex& p, EPlane plane) {
    if (CMini3D::orthographic) {
        // The half height is stored negated, so the sign is turned back for the comparisons.
        const float hw = CMini3D::viewportHalfWidth, hh = -CMini3D::viewportNegHalfHeight;
        switch (plane) {
            case right:
                return hw - p.x;
            case left:
                return p.x + hw;
            case top:
                return hh - p.y;
            case bottom:
                return p.y + hh;
            case nearZ:
                return p.z - 1;
        }
    }
    switch (plane) {
        case right:
            return p.z - p.x;
        case left:
            return p.x + p.z;
        case top:
            return p.z - p.y;
        case bottom:
            return p.y + p.z;
        default:
            return p.z;
    }
}

// The point of the edge a to b on the plane; t measured from a.
SClipVertex intersect(const SClipVertex& a, const SClipVertex& b, EPlane plane) {
    // Starting from a copy of a leaves the fields not mixed below, such as the outcode and the
    // screen position, at a's values.
    SClipVertex out = a;
    const float da = inside(a, plane), db = inside(b, plane);
    // Callers pass the inside vertex as a, so da is positive, db is zero or less, and the divisor
    // can't be zero. With a at x = 0 and b at x = 6, both at z = 2, the right plane gives 2 / (2 +
    // 4) = 1/3 and x = 2.
    const float t = da / (da - db);
    auto mix = [t](float from, float to) { return from + t * (to - from); };
    out.x = mix(a.x, b.x);
    out.y = mix(a.y, b.y);
    out.z = mix(a.z, b.z);
    // The clipped coordinate is set exactly onto the plane, so that rounding in the mix can't
    // leave it slightly outside the view.
    if (CMini3D::orthographic) {
        const float hw = CMini3D::viewportHalfWidth, hh = -CMini3D::viewportNegHalfHeight;
        switch (plane) {
            case right:
                out.x = hw;
                break;
            case left:
                out.x = -hw;
                break;
            case top:
                out.y = hh;
                break;
            case bottom:
                out.y = -hh;
                break;
            case nearZ:
                out.z = 1;
                break;
        }
    } else {
        switch (plane) {
            case right:
                out.x = out.z;
                break;
            case left:
                out.x = -out.z;
                break;
            case top:
                out.y = out.z;
                break;
            case bottom:
                out.y = -out.z;
                break;
            default:
                break;
        }
    }
    // When drawing to memory, texture, colour and fog aren't mixed, and the cut vertex keeps those
    // of a.
    if (!CMini3D::drawingToMemory) {
        out.u = mix(a.u, b.u);
        out.v = mix(a.v, b.v);
        out.blue = mix(a.blue, b.blue);
        out.green = mix(a.green, b.green);
        out.red = mix(a.red, b.red);
        out.alpha = mix(a.alpha, b.alpha);
        out.fog = mix(a.fog, b.fog);
        if (!CMini3D::orthographic) out.w = mix(a.w, b.w);
    }
    return out;
}

// One Sutherland-Hodgman pass; returns the output count.
int clipPass(const SClipVertex* in, int count, SClipVertex* out, EPlane plane) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const SClipVertex& p = in[i];
        const SClipVertex& q = in[(i + 1) % count];
        // A vertex exactly on the plane counts as outside; cutting the edge toward it gives t = 1,
        // so its position comes back as the cut point.
        const bool pIn = inside(p, plane) > 0;
        const bool qIn = inside(q, plane) > 0;
        if (pIn && qIn) {
            out[n++] = p;
        } else if (!pIn && qIn) {
            // The ends are swapped so that the inside vertex comes first. Neighbouring triangles
            // walk a shared edge in opposite directions and still compute the same cut point.
            out[n++] = intersect(q, p, plane);
        } else if (pIn && !qIn) {
            out[n++] = p;
            out[n++] = intersect(p, q, plane);
        }
        // A step adds at most two vertices, so stopping above 30 keeps n within the 32 of a row;
        // the rest of the polygon is dropped.
        if (n > kStageSize - 2) break;
    }
    return n;
}

// Runs the passes of the current projection; returns the count left in *result.
int clipAll(int count, SClipVertex** result) {
    int level = 0;
    // Perspective needs no near pass: staying between x = z and x = -z already rules out negative
    // z.
    const EPlane perspective[] = {right, left, top, bottom};
    const EPlane ortho[] = {right, left, top, bottom, nearZ};
    const EPlane* planes = CMini3D::orthographic ? ortho : perspective;
    const int planeCount = CMini3D::orthographic ? 5 : 4;
    for (int i = 0; i < planeCount; ++i) {
        count = clipPass(stage[level], count, stage[level + 1], planes[i]);
        ++level;
        if (count < 3) return 0;
    }
    if (!CMini3D::orthographic) {
        for (int i = 0; i < count; ++i) {
            SClipVertex& p = stage[level][i];
            if (p.z != 0) {
                const float lo = std::min(-p.z, p.z), hi = std::max(-p.z, p.z);
                // Later passes can round x or y slightly past the planes, which would put the
                // projected point outside the viewport.
                p.x = std::clamp(p.x, lo, hi);
                p.y = std::clamp(p.y, lo, hi);
            } else {
                // At z = 0 the projection would divide by zero, so the point is moved to the
                // middle of the view at depth 1.
                p.x = 0;
                p.y = 0;
                p.z = 1;
            }
        }
    }
    // Projection comes last because cut vertices still carry the screen position of the vertex
    // they were copied from.
    for (int i = 0; i < count; ++i) project(stage[level][i]);
    *result = stage[level];
    return count;
}

void rasterizeTriples(SClipVertex* list, const std::uint16_t* indices, int triangles) {
    const auto& raster = softwareRasterizer();
    for (int t = 0; t < triangles; ++t)
        raster.rasterizeTriangle(list[indices[t * 3]], list[indices[t * 3 + 1]], list[indices[t * 3 + 2]]);
}

}  // namespace

int CMini3D::transformToEye(const float* position, SClipVertex& out) {
    const SMini3DMatrix& m = *currentMatrix;
    const float* r = m.rotation;
    // The eye position is subtracted before rotating, and the rotation is applied by columns:
    // r[0], r[3], r[6] make up the eye's x axis.
    const float dx = position[0] - m.eye[0], dy = position[1] - m.eye[1], dz = position[2] - m.eye[2];
    const float x = dx * r[0] + dy * r[3] + dz * r[6];
    const float y = dx * r[1] + dy * r[4] + dz * r[7];
    const float z = dx * r[2] + dy * r[5] + dz * r[8];
    return projectEyeSpace(x, y, z, out);
}

// Stores the eye-space point and returns a bit for each plane it is beyond: 1 right, 2 left, 4
// top, 8 bottom, 0x10 near. Screen coordinates are written only when no bit is set; other vertices
// get theirs after clipping.
int CMini3D::projectEyeSpace(float x, float y, float z, SClipVertex& out) {
    out.x = x;
    out.y = y;
    out.z = z;
    int code = 0;
    if (orthographic) {
        const float hw = viewportHalfWidth, hh = -viewportNegHalfHeight;
        if (x > hw) code |= 1;
        if (x < -hw) code |= 2;
        if (y > hh) code |= 4;
        if (y < -hh) code |= 8;
        if (z >= 1) {
            if (!code) {
                out.rhw = 1 / z;
                out.sx = viewportCenterX + x;
                out.sy = viewportCenterY - y;
            }
        } else {
            code |= 0x10;
        }
    } else {
        // Behind the eye several bits come together: (3, 0, -1) sets 1, 4, 8 and 0x10, which makes
        // 0x1D.
        if (x > z) code |= 1;
        if (x < -z) code |= 2;
        if (y > z) code |= 4;
        if (y < -z) code |= 8;
        if (z > 0) {
            if (!code) {
                out.rhw = 1 / z;
                out.sx = x * out.rhw * viewportHalfWidth + viewportCenterX;
                out.sy = y * out.rhw * viewportNegHalfHeight + viewportCenterY;
            }
        } else {
            code |= 0x10;
        }
    }
    out.outcode = code;
    return code;
}

// Writes blue, green, red, alpha, the reverse of the order in which lightColor is indexed. If
// diffuseFactor isn't positive, a stays 0 and the colour channels get no light, ambient included.
void CMini3D::computeVertexColor(const SVertex& v, float* out) {
    float a = 0;
    if (diffuseFactor > 0) {
        const float* light = currentMatrix->light;
        // The minus sign makes surfaces that face against the light vector bright; those turned
        // away are clamped to 0 and keep just the ambient part.
        float b = -(light[0] * v.nx + light[1] * v.ny + light[2] * v.nz);
        b = std::clamp(b, 0.0f, 1.0f);
        a = std::clamp(b + ambientLight, 0.0f, 1.0f);
    }
    const float d = diffuseFactor * a;
    out[0] = std::min(1.0f, lightColor[2] * d);
    out[1] = std::min(1.0f, lightColor[1] * d);
    out[2] = std::min(1.0f, lightColor[0] * d);
    out[3] = alpha;
}

float CMini3D::fogFactor(float z) {
    if (!fogEnabled) return 0;
    // Fog is 0 up to fogStart and grows linearly to 1. With a start of 100 and a scale of 0.01, a
    // depth of 150 gives 0.5.
    return std::clamp((z - fogStart) * fogScale, 0.0f, 1.0f);
}

void CMini3D::drawClipVertexList(SClipVertex* list, int n, const std::uint16_t* indices, int triangles, int outcodes) {
    // A triangle naming a vertex past the list is left out.
    for (int i = 0; i < triangles * 3; ++i) {
        // The first bad index triggers one rebuild that keeps whole triangles only. The loop must
        // end there, since indices and triangles now describe the filtered copy.
        if (indices[i] < n) continue;
        checkedIndices.clear();
        for (int t = 0; t < triangles; ++t) {
            const std::uint16_t* tri = indices + t * 3;
            if (tri[0] < n && tri[1] < n && tri[2] < n) checkedIndices.insert(checkedIndices.end(), tri, tri + 3);
        }
        indices = checkedIndices.data();
        triangles = static_cast<int>(checkedIndices.size() / 3);
        break;
    }
    // Done before clipping, so that cut vertices are mixed from the updated list.
    if (renderFlagWord & 0x400) objectTransforms().computeProjectedTexCoords(list, n);
    // With no outcode bits the list is drawn as it stands, without going through emitTriangle and
    // its cullMode test.
    if (outcodes == 0) {
        if (tlOffered())
            rendererEntries.APIDLLpolyListTL(list, n, indices, triangles, renderFlagWord);
        else
            rasterizeTriples(list, indices, triangles);
        return;
    }
    // Clipped triangles are collected from entry n on, behind the list's own vertices, because
    // later triangles still read those.
    batch.first = n;
    batch.count = 0;
    batch.indexCount = 0;
    for (int t = 0; t < triangles; ++t)
        clipTriangle(list[indices[t * 3]], list[indices[t * 3 + 1]], list[indices[t * 3 + 2]]);
    if (batch.indexCount >= 3) flushBatch();
    batch.count = 0;
    batch.indexCount = 0;
}

void CMini3D::clipTriangle(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c) {
    // A bit common to all three corners puts the whole triangle beyond one plane. Codes 1, 5 and 1
    // share bit 1 and are dropped; codes 1, 2 and 0 share none and go to the clipper.
    if (a.outcode & b.outcode & c.outcode) return;
    if ((a.outcode | b.outcode | c.outcode) == 0) {
        emitTriangle(a, b, c);
        return;
    }
    stage[0][0] = a;
    stage[0][1] = b;
    stage[0][2] = c;
    SClipVertex* poly = nullptr;
    const int count = clipAll(3, &poly);
    // A clipped triangle is convex, so a fan from its first vertex covers it: 5 vertices give 3
    // triangles. A count of 0 gives none.
    for (int i = 1; i + 1 < count; ++i) emitTriangle(poly[0], poly[i], poly[i + 1]);
}

void CMini3D::emitTriangle(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c) {
    const float m = (b.sy - a.sy) * (c.sx - b.sx);
    const float o = (b.sx - a.sx) * (c.sy - b.sy);
    // m and o compare the turning direction on screen. Corners (0,0), (1,0), (1,1) give m = 0 and
    // o = 1, kept in mode 0 and dropped in mode 1. Triangles without area have m equal to o and
    // are dropped in both; other modes cull nothing.
    if (cullMode == 0 && m >= o) return;
    if (cullMode == 1 && m <= o) return;
    // The batch is sent before the new triangle would overrun the index array or once it nears the
    // end of the list. An empty batch is never flushed here.
    if (batch.indexCount >= 3 && batch.count > 2 &&
        (batch.first + batch.count >= 9997 || batch.indexCount + 3 > kBatchIndices))
        flushBatch();
    SClipVertex* work = workList();
    if (batch.first + batch.count + 3 > kMini3DVertexCount) {
        // The list's own vertices fill the working block: this triangle goes alone.
        spill[0] = a;
        spill[1] = b;
        spill[2] = c;
        if (tlOffered())
            rendererEntries.APIDLLpolyListTL(spill, 3, spillIndices, 1, renderFlagWord);
        else
            softwareRasterizer().rasterizeTriangle(spill[0], spill[1], spill[2]);
        return;
    }
    // Vertices are copied for each triangle rather than shared, so the three indices simply run on
    // from k.
    const int k = batch.count;
    work[batch.first + k] = a;
    work[batch.first + k + 1] = b;
    work[batch.first + k + 2] = c;
    batch.indices[batch.indexCount++] = static_cast<std::uint16_t>(k);
    batch.indices[batch.indexCount++] = static_cast<std::uint16_t>(k + 1);
    batch.indices[batch.indexCount++] = static_cast<std::uint16_t>(k + 2);
    batch.count += 3;
}

void CMini3D::flushBatch() {
    SClipVertex* first = workList() + batch.first;
    if (tlOffered())
        rendererEntries.APIDLLpolyListTL(first, batch.count, batch.indices, batch.indexCount / 3, renderFlagWord);
    else
        rasterizeTriples(first, batch.indices, batch.indexCount / 3);
    // batch.first stays, so the next triangles overwrite the same entries of the working list.
    batch.count = 0;
    batch.indexCount = 0;
}

void CMini3D::clipPolygon(const SClipVertex* vertices, int count) {
    // Vertices beyond the 32 that a row holds are left out.
    if (count > kStageSize) count = kStageSize;
    std::copy(vertices, vertices + count, stage[0]);
    SClipVertex* poly = nullptr;
    // The convex path always clips against the perspective planes.
    const int saved = orthographic;
    // clipAll and the helpers it calls read this global to choose planes and projection, so it is
    // switched for the call and restored before rasterizing.
    orthographic = 0;
    const int left = clipAll(count, &poly);
    orthographic = saved;
    // clipAll returns 0 when nothing is left of the polygon, and poly may then still be null.
    if (left >= 3) softwareRasterizer().rasterizePolygon(poly, left);
}
