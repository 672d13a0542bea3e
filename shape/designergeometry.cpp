/*
 * Builds, reshapes and edits the mesh in the global designerModel. The cores in the first half
 * take plain numbers, check them and report a refusal through their return value; the commands in
 * the second half prompt, parse the answer, call a core and show a notice. Polygons name vertices
 * by index, so vertices have to be appended before the polygons that use them. Box, sweep and
 * sphere builders check the room for the whole shape before the first append, which is why they
 * don't test every append. The sphere builders replace the model, while box and sweep add to it.
 */
#include "shape/designergeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "shape/designer.h"
#include "shape/designerprompt.h"
#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "wincore/video.h"

namespace {

// Matches capitals; 'x' or any other key gives -1, which callers take as cancelling the command.
int axisOfKey(int key) { return key == 'X' ? 0 : key == 'Y' ? 1 : key == 'Z' ? 2 : -1; }

// Asked once for a whole shape before anything is appended, so a refusal leaves no half-built
// shape behind.
bool roomFor(int vertices, int polygons) {
    return designerModel.vertexCount + vertices <= kDesignerMaxVertices &&
           designerModel.polygonCount + polygons <= kDesignerMaxPolygons;
}

// Typed numbers reach the cores unchecked, so this also has to turn away the negative markers -1
// and -2.
bool validVertex(int index) { return index >= 0 && index < designerModel.vertexCount; }

// Resets the counts and the selection; the array contents stay and are overwritten by later
// appends. The selection must go too, since it would point at a polygon that no longer counts.
void emptyModel() {
    designerModel.vertexCount = 0;
    designerModel.polygonCount = 0;
    designerModel.selectedPolygon = -1;
}

// Smallest and largest coordinate on an axis over every vertex.
void extentOf(int axis, float& lowest, float& highest) {
    // The start values are crossed over, so the first vertex replaces both. With no vertices they
    // stay crossed, and callers return early on an empty model for that reason.
    lowest = 999999.875f, highest = -999999.875f;
    for (int i = 0; i < designerModel.vertexCount; ++i) {
        const float c = vertexAxis(designerModel.vertices[i], axis);
        lowest = std::min(lowest, c), highest = std::max(highest, c);
    }
}

// A textured quad of a sphere generator: corners D, C, B, A of the four vertices appended last.
void addSphereQuad(bool clamp) {
    // Relies on the caller having appended exactly the quad's four vertices just before.
    const int first = designerModel.vertexCount - 4;
    const int corners[4] = {first + 3, first + 2, first + 1, first};
    const int index = appendDesignerPolygon(corners, 4);
    if (index < 0) return;
    DesignerPolygon& p = designerModel.polygons[index];
    p.kind = 2;
    std::snprintf(p.textureName, sizeof p.textureName, "%s", "rustplat.raw");
    for (int k = 0; k < 4; ++k) {
        const DesignerVertex& v = designerModel.vertices[corners[k]];
        // Turns the vertex's 0 to 1 texture position into texels: s = 0.25 gives u = 64.
        p.u[k] = v.s * 256, p.v[k] = v.t * 256;
        // Keeps the coordinates off the texture's edges: s = 0 gives 4 instead of 0, s = 1 gives
        // 251 instead of 256.
        if (clamp) p.u[k] = std::clamp(p.u[k], 4.0f, 251.0f), p.v[k] = std::clamp(p.v[k], 4.0f, 251.0f);
    }
}

// The differences between the three sphere generators, so that one addPatch serves them all.
struct SPatch {
    float headingSpan, pitchSpan;  // degrees a heading step and a pitch step divide
    float sDivisor;                // s = h / sDivisor
    bool octant;                   // t = p / 90 instead of (p + 90) / 180
    bool clamp;
};

// The angles are in degrees with y up: pitch 90 is the top pole, heading 0 points along +x and
// heading 90 along +z. The append result is used as an index without a test, so patchFits must
// have passed first.
void addSphereVertex(float h, float p, float radius, const SPatch& patch) {
    const double rad = std::numbers::pi / 180.0;
    const int index = appendDesignerVertex(static_cast<float>(radius * std::cos(p * rad) * std::cos(h * rad)),
                                           static_cast<float>(radius * std::sin(p * rad)),
                                           static_cast<float>(radius * std::cos(p * rad) * std::sin(h * rad)));
    DesignerVertex& v = designerModel.vertices[index];
    v.s = h / patch.sDivisor;
    v.t = patch.octant ? p / 90 : (p + 90) / 180;
}

// Neighbouring quads don't share vertices; four new ones are appended per quad, each with its own
// texture position. The steps divide by n and m, so both must be at least 1.
void addPatch(int n, int m, float radius, const SPatch& patch) {
    const float stepH = patch.headingSpan / static_cast<float>(n), stepP = patch.pitchSpan / static_cast<float>(m);
    // Runs from 0 to m inclusive, which makes m + 1 rows; patchFits counts the same number and has
    // to change along with this loop.
    for (int i = 0; i <= m; ++i) {
        const float p0 = 90 - static_cast<float>(i) * stepP, p1 = p0 + stepP;
        for (int j = 0; j < n; ++j) {
            const float h0 = static_cast<float>(j) * stepH, h1 = h0 + stepH;
            addSphereVertex(h0, p0, radius, patch);
            addSphereVertex(h1, p0, radius, patch);
            addSphereVertex(h1, p1, radius, patch);
            addSphereVertex(h0, p1, radius, patch);
            addSphereQuad(patch.clamp);
        }
    }
}

bool patchFits(int n, int m, int passes) {
    if (n < 1 || m < 1) return false;
    // Typed sizes such as 100000 by 100000 multiply beyond an int, hence the wider type. For n =
    // 4, m = 2 and one pass this is 12 quads, needing 48 vertices.
    const long long quads = static_cast<long long>(n) * (m + 1) * passes;
    return quads * 4 <= kDesignerMaxVertices && quads <= kDesignerMaxPolygons;
}

// The three sizes a generator asks for; false when one is left empty.
bool askGenerator(int& n, int& m, float& radius) {
    char line[80];
    if (!designerAsk("Enter in size in heading : ", line)) return false;
    // Text that is no number becomes 0 here, which patchFits refuses later.
    n = std::atoi(line);
    if (!designerAsk("Enter in size in pitch : ", line)) return false;
    m = std::atoi(line);
    if (!designerAsk("Enter in radius : ", line)) return false;
    radius = static_cast<float>(std::atof(line));
    return true;
}

}  // namespace

// ---- cores ----

int appendDesignerVertex(float x, float y, float z) {
    // Gives the new index, or -1 when the table is full. The normal at the same index is cleared
    // with it, so no normal of an earlier vertex remains; real normals come from
    // computeVertexNormals.
    SDesignerModel& t = designerModel;
    if (t.vertexCount >= kDesignerMaxVertices) return -1;
    t.vertices[t.vertexCount] = DesignerVertex{x, y, z, 0, 0};
    t.normals[t.vertexCount] = DesignerVertex{};
    return t.vertexCount++;
}

int appendDesignerPolygon(const int* corners, int count) {
    SDesignerModel& t = designerModel;
    // Count, room and corners are all checked before the slot is touched, so a refused polygon
    // changes nothing.
    if (t.polygonCount >= kDesignerMaxPolygons || count < 3 || count > kDesignerMaxCorners) return -1;
    for (int k = 0; k < count; ++k)
        if (!validVertex(corners[k])) return -1;
    DesignerPolygon& p = t.polygons[t.polygonCount];
    // The slot may still hold a deleted polygon, so every field is reset before the new values go
    // in.
    p = DesignerPolygon{};
    p.kind = 1;
    p.vertexCount = count;
    std::copy(corners, corners + count, p.vertexIndex);
    // A negative part number means no part is chosen; the polygon then goes to part 0.
    p.part = std::max(t.partNumber, 0);
    p.colour = p.colour2 = t.currentColour;
    // Needs the corner count and indices, so it comes after they are set.
    computePolygonPlane(p);
    return t.polygonCount++;
}

// Inside and outside faces share the same eight corners, so B doubles the polygons to twelve but
// not the vertices.
bool addBox(const float size[3], const float centre[3], char sides) {
    const bool inside = sides == 'I' || sides == 'B', outside = sides == 'O' || sides == 'B';
    if (!roomFor(8, (inside ? 6 : 0) + (outside ? 6 : 0))) return false;
    const int first = designerModel.vertexCount;
    const float w = size[0] / 2, h = size[1] / 2, d = size[2] / 2;
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner k +
    // 4 lies above corner k. For size 2,4,6 around the origin, corner 0 is (1,-2,3) and corner 6
    // is (-1,2,-3). The face tables below depend on this order.
    for (const float dy : {-h, h}) {
        appendDesignerVertex(centre[0] + w, centre[1] + dy, centre[2] + d);
        appendDesignerVertex(centre[0] - w, centre[1] + dy, centre[2] + d);
        appendDesignerVertex(centre[0] - w, centre[1] + dy, centre[2] - d);
        appendDesignerVertex(centre[0] + w, centre[1] + dy, centre[2] - d);
    }
    // The same six faces in both tables, with the corners running the opposite way round in the
    // second: that turns the face to the other side.
    static constexpr int kInside[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}, {3, 2, 1, 0}};
    static constexpr int kOutside[6][4] = {{1, 0, 4, 5}, {2, 1, 5, 6}, {3, 2, 6, 7}, {0, 3, 7, 4}, {7, 6, 5, 4}, {0, 1, 2, 3}};
    auto addFaces = [first](const int (&faces)[6][4]) {
        for (const auto& face : faces) {
            int corners[4];
            for (int k = 0; k < 4; ++k) corners[k] = first + face[k];
            appendDesignerPolygon(corners, 4);
        }
    };
    if (inside) addFaces(kInside);
    if (outside) addFaces(kOutside);
    return true;
}

// Turns a profile around an axis through points[0]; the remaining points, five at most, are the
// profile. The list is cut to six because the profile array holds five.
bool addSweep(char axis, const int* points, int pointCount, int sections, char sides) {
    pointCount = std::min(pointCount, 6);
    const int q = pointCount - 1;
    if (q < 1 || sections < 1) return false;
    for (int j = 0; j < pointCount; ++j)
        if (!validVertex(points[j])) return false;
    const bool inside = sides == 'I' || sides == 'B', outside = (sides == 'O' || sides == 'B') && q >= 2;
    // A profile of one point gives rings of vertices but no quads. Four points and 8 sections give
    // q = 3, 27 vertices and 16 quads for each side asked for.
    const int quadRows = q >= 2 ? sections * (q - 1) : 0;
    if (!roomFor((sections + 1) * q, (inside ? quadRows : 0) + (outside ? quadRows : 0))) return false;
    const DesignerVertex c = designerModel.vertices[points[0]];
    DesignerVertex profile[5];
    for (int j = 0; j < q; ++j) profile[j] = designerModel.vertices[points[1 + j]];
    const int first = designerModel.vertexCount;
    const double step = 2 * std::numbers::pi / sections;
    // One ring more than there are sections: the last lies on top of the first, so the quads can
    // join ring k to k + 1 without wrapping round at the seam.
    for (int k = 0; k <= sections; ++k) {
        const double a = (k + 1) * step;
        const auto sa = static_cast<float>(std::sin(a)), ca = static_cast<float>(std::cos(a));
        for (int j = 0; j < q; ++j) {
            const DesignerVertex& p = profile[j];
            if (axis == 'X') {
                // Keeps the point's distance from the axis and its position along it; the angle at
                // which it was drawn is dropped. Around Y, an offset of x 3 and z 4 gives a ring
                // of radius 5.
                const float r = std::hypot(p.y - c.y, p.z - c.z);
                appendDesignerVertex(p.x, r * sa + c.y, r * ca + c.z);
            } else if (axis == 'Y') {
                const float r = std::hypot(p.x - c.x, p.z - c.z);
                appendDesignerVertex(r * ca + c.x, p.y, r * sa + c.z);
            } else {
                const float r = std::hypot(p.x - c.x, p.y - c.y);
                appendDesignerVertex(r * ca + c.x, r * sa + c.y, p.z);
            }
        }
    }
    // Index of profile point j on ring k, matching the append order above: with first = 10 and q =
    // 3, V(2, 1) is 17.
    auto V = [first, q](int k, int j) { return first + k * q + j; };
    for (int k = 0; k < sections; ++k)
        for (int j = 0; j + 1 < q; ++j) {
            if (inside) {
                const int quad[4] = {V(k + 1, j), V(k + 1, j + 1), V(k, j + 1), V(k, j)};
                appendDesignerPolygon(quad, 4);
            }
            if (outside) {
                const int quad[4] = {V(k, j), V(k, j + 1), V(k + 1, j + 1), V(k + 1, j)};
                appendDesignerPolygon(quad, 4);
            }
        }
    return true;
}

// Both ends are included: deleting 2 to 4 of ten polygons leaves seven, and the old 5 becomes 2.
// Vertices stay in the table even when no polygon uses them any more.
bool deletePolygons(int first, int last) {
    SDesignerModel& t = designerModel;
    if (first < 0 || first > last || last >= t.polygonCount) return false;
    const int removed = last - first + 1;
    // Source and target can overlap, so memcpy would not do. Moving raw bytes also requires
    // DesignerPolygon to stay trivially copyable.
    std::memmove(&t.polygons[first], &t.polygons[last + 1],
                 sizeof(DesignerPolygon) * static_cast<std::size_t>(t.polygonCount - last - 1));
    t.polygonCount -= removed;
    return true;
}

// Subtracts the value, so a caller that wants to move the model forward passes a negative one.
void biasAxis(int axis, float value) {
    for (int i = 0; i < designerModel.vertexCount; ++i) vertexAxis(designerModel.vertices[i], axis) -= value;
}

void realignVertices(int pitch, int bank, int heading) {
    auto radians = [](int angle) {
        // Angles count 65536 to a full turn and are rounded to the nearest quarter: 10000 becomes
        // 16384, 8191 becomes 0 and -16384 becomes 49152, three quarters. The model thus turns in
        // right angles whatever is passed.
        const int snapped = ((angle + 8192) & ~0x3FFF) & 0xFFFF;
        return snapped * 2 * std::numbers::pi / 65536;
    };
    const double p = radians(pitch), b = radians(bank), h = radians(heading);
    const double sp = std::sin(p), cp = std::cos(p), sb = std::sin(b), cb = std::cos(b), sh = std::sin(h),
                 ch = std::cos(h);
    for (int i = 0; i < designerModel.vertexCount; ++i) {
        DesignerVertex& v = designerModel.vertices[i];
        // Copied first because v.x and v.y are overwritten before the later lines need the old
        // values.
        const double x = v.x, y = v.y, z = v.z;
        // Bank about z is applied first, then pitch about x, then heading about y. A heading of
        // one quarter alone takes (x, y, z) to (z, y, -x).
        v.x = static_cast<float>((cb * ch + sp * sb * sh) * x + (sp * cb * sh - sb * ch) * y + (cp * sh) * z);
        v.y = static_cast<float>((cp * sb) * x + (cp * cb) * y - sp * z);
        v.z = static_cast<float>((sp * sb * ch - cb * sh) * x + (sp * cb * ch + sb * sh) * y + (cp * ch) * z);
    }
}

// Moves the model so that its middle is at the origin on all three axes. The two points replace
// the model's extent on the given axis; an axis of -1 uses the extent throughout.
void centreVertices(int axis, int minPoint, int maxPoint) {
    if (designerModel.vertexCount == 0) return;
    float middle[3];
    for (int a = 0; a < 3; ++a) {
        float lowest, highest;
        extentOf(a, lowest, highest);
        if (a == axis && validVertex(minPoint) && validVertex(maxPoint)) {
            lowest = vertexAxis(designerModel.vertices[minPoint], a);
            highest = vertexAxis(designerModel.vertices[maxPoint], a);
        }
        // All middles are worked out before any vertex moves, since the two points are vertices of
        // the same model. An extent of 2 to 6 gives 4 and ends up as -2 to 2.
        middle[a] = (lowest + highest) / 2;
    }
    for (int i = 0; i < designerModel.vertexCount; ++i)
        for (int a = 0; a < 3; ++a) vertexAxis(designerModel.vertices[i], a) -= middle[a];
}

// The texture coordinates are reversed along with the corners, so each corner keeps its own. The
// plane depends on the corner order and has to be recomputed.
void turnPolygonInsideOut(DesignerPolygon& p) {
    std::reverse(p.vertexIndex, p.vertexIndex + p.vertexCount);
    std::reverse(p.u, p.u + p.vertexCount);
    std::reverse(p.v, p.v + p.vertexCount);
    computePolygonPlane(p);
}

void turnAllInsideOut() {
    for (int i = 0; i < designerModel.polygonCount; ++i) turnPolygonInsideOut(designerModel.polygons[i]);
}

// Shifts the model vertically until its lowest vertex is at y = 0; a model floating above the
// ground comes down the same way as a sunken one goes up.
void groundVertices() {
    float lowest = 999999.9f;
    for (int i = 0; i < designerModel.vertexCount; ++i) lowest = std::min(lowest, designerModel.vertices[i].y);
    for (int i = 0; i < designerModel.vertexCount; ++i) designerModel.vertices[i].y -= lowest;
}

// The new vertex is the plain average: (0,0,0), (2,0,0) and (4,3,0) give (2,1,0). A vertex listed
// twice weighs twice. The result is -1 for a bad index or a full table, and then nothing is added.
int addCentreVertex(const int* vertices, int count) {
    if (count < 1) return -1;
    double sum[3] = {};
    for (int k = 0; k < count; ++k) {
        if (!validVertex(vertices[k])) return -1;
        const DesignerVertex& v = designerModel.vertices[vertices[k]];
        sum[0] += v.x, sum[1] += v.y, sum[2] += v.z;
    }
    return appendDesignerVertex(static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                                static_cast<float>(sum[2] / count));
}

// The model is emptied before the sizes are checked, so a refused size leaves an empty model and
// not the old one.
bool buildGlobe(int headings, int pitches, float radius) {
    emptyModel();
    if (!patchFits(headings, pitches, 1)) return false;
    addPatch(headings, pitches, radius, SPatch{360, 180, 360, false, false});
    return true;
}

bool buildShell(int headings, int pitches, float radius) {
    emptyModel();
    if (!patchFits(headings, pitches, 1)) return false;
    // Covers half a turn and spreads the full texture width over it, as s is the heading over 180.
    addPatch(headings, pitches, radius, SPatch{180, 180, 180, false, true});
    return true;
}

bool buildOctants(int headings, int pitches, float radius) {
    emptyModel();
    if (!patchFits(headings, pitches, 8)) return false;
    // Every pass builds the octant in the same place, and the quarter turn afterwards clears that
    // place for the next. After four passes the half turn in pitch flips the finished half over,
    // and four more fill the other side.
    for (int pass = 0; pass < 8; ++pass) {
        addPatch(headings, pitches, radius, SPatch{90, 90, 90, true, true});
        // The last octant needs no place cleared after it, so the final turn is left out.
        if (pass == 7) break;
        realignVertices(0, 0, 16384);
        if (pass == 3) realignVertices(32768, 0, 0);
    }
    return true;
}

// scaledAxes is a bit mask, 1 for x, 2 for y and 4 for z. The size is measured between two
// vertices or, with both points negative, over the whole model; one valid point alone is refused.
bool sizeToDistance(int scaledAxes, int measureAxis, float distance, int minPoint, int maxPoint) {
    float lowest, highest;
    if (minPoint >= 0 || maxPoint >= 0) {
        if (!validVertex(minPoint) || !validVertex(maxPoint)) return false;
        lowest = vertexAxis(designerModel.vertices[minPoint], measureAxis);
        highest = vertexAxis(designerModel.vertices[maxPoint], measureAxis);
    } else {
        if (designerModel.vertexCount == 0) return false;
        extentOf(measureAxis, lowest, highest);
    }
    const float extent = highest - lowest;
    if (extent == 0) return false;  // nothing to measure a size against
    // Scaling is about the origin, not the model's middle. An extent of 4 brought to a distance of
    // 10 gives 2.5.
    const float factor = distance / extent;
    for (int i = 0; i < designerModel.vertexCount; ++i)
        for (int a = 0; a < 3; ++a)
            if (scaledAxes & (1 << a)) vertexAxis(designerModel.vertices[i], a) *= factor;
    return true;
}

// Scales so that the first point's x becomes xSize and the second point's z becomes zSize, with
// height following the mean factor. From x = 50 to 100 and z = 40 to 120 the factors are 2 and 3,
// so y grows by 2.5.
bool stadiumScale(int xPoint, int zPoint, float xSize, float zSize) {
    if (!validVertex(xPoint) || !validVertex(zPoint)) return false;
    const float x = designerModel.vertices[xPoint].x, z = designerModel.vertices[zPoint].z;
    if (x == 0 || z == 0) return false;
    const float fx = xSize / x, fz = zSize / z;
    for (int i = 0; i < designerModel.vertexCount; ++i) {
        DesignerVertex& v = designerModel.vertices[i];
        v.x *= fx, v.y *= (fx + fz) / 2, v.z *= fz;
    }
    return true;
}

// Gives every polygon corner a vertex of its own; a cube of 8 shared vertices and 6 quads ends up
// with 24. When that would not fit, the result is the needed number made negative and the model is
// unchanged.
int detachAllFaces() {
    SDesignerModel& t = designerModel;
    if (t.polygonCount == 0 || t.vertexCount == 0) return t.vertexCount;
    long long corners = 0;
    for (int i = 0; i < t.polygonCount; ++i) corners += t.polygons[i].vertexCount;
    if (corners > kDesignerMaxVertices) return static_cast<int>(-corners);
    // The table is refilled from the front while old vertices are still being read, so the
    // originals have to be kept aside. Vertices that no polygon uses are not carried over.
    const std::vector<DesignerVertex> old(t.vertices, t.vertices + t.vertexCount);
    t.vertexCount = 0;
    for (int i = 0; i < t.polygonCount; ++i) {
        DesignerPolygon& p = t.polygons[i];
        for (int k = 0; k < p.vertexCount; ++k) {
            t.vertices[t.vertexCount] = old[static_cast<std::size_t>(p.vertexIndex[k])];
            p.vertexIndex[k] = t.vertexCount++;
        }
    }
    return t.vertexCount;
}

// Cuts every triangle in two at the middle of its longest edge. Shape and room are checked for the
// whole mesh first, so a refusal changes nothing.
bool bisectTriangles() {
    SDesignerModel& t = designerModel;
    // Fixed before the loop, because the new halves are appended to the same table and must not be
    // cut again.
    const int count = t.polygonCount;
    for (int i = 0; i < count; ++i)
        if (t.polygons[i].vertexCount != 3) return false;
    if (!roomFor(count, count)) return false;
    auto distance = [&](int a, int b) {
        const DesignerVertex &p = t.vertices[a], &q = t.vertices[b];
        return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
    };
    for (int i = 0; i < count; ++i) {
        DesignerPolygon& p = t.polygons[i];
        const int* c = p.vertexIndex;
        const float e01 = distance(c[0], c[1]), e12 = distance(c[1], c[2]), e20 = distance(c[2], c[0]);
        // Starts with the edge from corner 2 to 0, which also wins when all three are equal. In
        // each choice b follows a round the triangle, which the replacement below relies on.
        int a = 2, b = 0;  // corner positions of the split edge
        if (e01 > e12 && e01 > e20)
            a = 0, b = 1;
        else if (e12 > e20)
            a = 1, b = 2;
        const DesignerVertex &va = t.vertices[c[a]], &vb = t.vertices[c[b]];
        const int m = appendDesignerVertex((va.x + vb.x) / 2, (va.y + vb.y) / 2, (va.z + vb.z) / 2);
        const float mu = (p.u[a] + p.u[b]) / 2, mv = (p.v[a] + p.v[b]) / 2;
        DesignerPolygon& copy = t.polygons[t.polygonCount++];
        // Copied before p changes. One half then gives up corner b and the other corner a, both
        // for the middle, so each keeps the old winding. With corners (0,0), (4,0), (0,3) the edge
        // 1-2 of length 5 is cut at (2,1.5), giving 0,1,m and 0,m,2.
        copy = p;
        p.vertexIndex[b] = m, p.u[b] = mu, p.v[b] = mv;
        copy.vertexIndex[a] = m, copy.u[a] = mu, copy.v[a] = mv;
        computePolygonPlane(p);
        computePolygonPlane(copy);
    }
    return true;
}

// ---- the commands with their prompts ----

namespace {

// A vertex index typed by the user, -2 when the text is not one.
int pointOf(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Digits followed by other text still count, so "12abc" is 12. The failure value is -2 because
    // biasModel gives -1 a meaning of its own.
    return end == text ? -2 : static_cast<int>(value);
}

// The answer to "Which axis ..." as 0..2, -1 for any other key.
int askAxis(const char* prompt) { return axisOfKey(designerAskKey(prompt)); }

void sizeCommand(int scaledAxes, int measureAxis, const char* prompt) {
    char line[21];
    if (!designerAsk(prompt, line)) return;
    float distance = 0;
    int minPoint = -1, maxPoint = -1;
    // "10" measures the whole model and "10,3,7" measures between vertices 3 and 7. "10,3" is
    // refused below, since a single point spans no distance.
    const int read = std::sscanf(line, "%f,%d,%d", &distance, &minPoint, &maxPoint);
    if (read == 2) {
        designerNotice("Need distance and two points.");
        return;
    }
    if (read < 1) return;
    // sizeToDistance would refuse these as well, but its one result could not tell a bad point
    // from a flat model.
    if (read == 3 && (!validVertex(minPoint) || !validVertex(maxPoint))) {
        designerNotice("Invalid point.");
        return;
    }
    if (read < 3) minPoint = maxPoint = -1;
    if (!sizeToDistance(scaledAxes, measureAxis, distance, minPoint, maxPoint))
        designerNotice("The model has no extent on that axis.  Hit a key...");
}

}  // namespace

void newFacet() {
    char line[61];
    if (!designerAskBelow("Enter in point list going CW, ie 1,2,3", line)) return;
    float numbers[16];
    const int count = readNumberList(line, numbers, 16);
    // The buffer takes one number more than is accepted, so a list of sixteen is refused instead
    // of being cut to fifteen.
    if (count < 3 || count > 15) return;
    int corners[16];
    for (int k = 0; k < count; ++k) corners[k] = static_cast<int>(numbers[k]);
    appendDesignerPolygon(corners, count);
}

void deletePolygonRange() {
    char line[51];
    if (!designerAsk("Polygon range #s to delete (a,b) : ", line)) return;
    int a = -1, b = -1;
    // The deletion runs after both numbers were read; a lone number takes the same message as a
    // range outside the table.
    if (std::sscanf(line, "%d,%d", &a, &b) != 2 || !deletePolygons(a, b))
        designerMessage("Bad range.  Hit a key...", 22);
}

void sweepProfile() {
    const int axis = designerAskKey("Sweep around X) Y) Z) axis : ");
    char line[80];
    if (!designerAsk("Enter in point list : ", line)) return;
    float numbers[6];
    const int count = readNumberList(line, numbers, 6);
    int points[6];
    for (int k = 0; k < count; ++k) points[k] = static_cast<int>(numbers[k]);
    char sectionsText[21];
    if (!designerAsk("Enter in # of sections : ", sectionsText)) return;
    const int sides = designerAskKey("I)nside, O)utside, B)oth ?");
    // Any axis key other than X or Y means Z. An empty point list or a section count that is no
    // number arrives as 0, which addSweep refuses.
    addSweep(static_cast<char>(axis == 'X' || axis == 'Y' ? axis : 'Z'), points, count, std::atoi(sectionsText),
             static_cast<char>(sides));
}

void createBox() {
    char line[80];
    float size[3], centre[3];
    if (!designerAsk("Enter in X,Y,Z box dimentions : ", line) || readNumberList(line, size, 3) != 3) return;
    // A zero or negative size would give a flat box or one with its faces turned round.
    if (size[0] <= 0 || size[1] <= 0 || size[2] <= 0) return;
    if (!designerAsk("Enter in X,Y,Z box center : ", line) || readNumberList(line, centre, 3) != 3) return;
    addBox(size, centre, static_cast<char>(designerAskKey("I)nside, O)utside, B)oth ?")));
}

void biasModel() {
    char line[11];
    if (!designerAsk("Bias around what point? (or -1 for user-defined) : ", line)) return;
    const int point = pointOf(line);
    // Text that is no number arrives as -2 and is caught here, while -1 passes on to ask for a
    // value.
    if (point < -1 || point >= designerModel.vertexCount) {
        designerNotice("Invalid point.");
        return;
    }
    float value = 0;
    if (point == -1) {
        char number[21];
        if (!designerAsk("Enter point : ", number)) return;
        value = static_cast<float>(std::atof(number));
    }
    const int axis = askAxis("Which axis to use - X, Y, or Z? : ");
    if (axis < 0) return;
    // Subtracting the vertex's own coordinate puts that vertex at 0 on the axis.
    biasAxis(axis, point == -1 ? value : vertexAxis(designerModel.vertices[point], axis));
}

void translateModel() {
    char line[11], pointText[21];
    if (!designerAsk("Enter distance or location in feet : ", line)) return;
    const auto distance = static_cast<float>(std::atof(line));
    designerClearScreen();
    pointText[0] = 0;
    // Uses the plain prompt because an empty answer is meaningful here: Enter alone moves the
    // model by the distance instead of placing a point.
    if (!designerPrompt("Press <Enter> or enter point to set to location : ", pointText, 20, 0)) return;
    int point = -1;
    if (pointText[0]) {
        point = pointOf(pointText);
        if (!validVertex(point)) {
            designerNotice("Invalid point.");
            return;
        }
    }
    const int axis = askAxis("Which axis to use - X, Y, or Z? : ");
    if (axis < 0) return;
    // biasAxis subtracts, hence the reversed signs. With a point at 3 and a distance of 10 the
    // value is -7, which brings the point to 10.
    biasAxis(axis, point < 0 ? -distance : vertexAxis(designerModel.vertices[point], axis) - distance);
}

void realignModel(int pitch, int bank, int heading) {
    designerClearScreen();
    designerText(0, 0, "Realign object");
    showScreen();
    realignVertices(pitch, bank, heading);
    // The turn leaves the stored normals facing the old way, so smooth shading needs new ones.
    if (designerModel.gouraud) computeVertexNormals();
}

void centreModel() {
    char line[21];
    designerClearScreen();
    line[0] = 0;
    if (!designerPrompt("Press <Enter> or enter min,max points : ", line, 20, 0)) return;
    if (!line[0]) {
        centreVertices(-1, -1, -1);
        return;
    }
    float numbers[2];
    const int count = readNumberList(line, numbers, 2);
    if (count < 2) {
        designerNotice("Need two points.");
        return;
    }
    const int lowest = static_cast<int>(numbers[0]), highest = static_cast<int>(numbers[1]);
    if (!validVertex(lowest) || !validVertex(highest)) {
        designerNotice("Invalid point.");
        return;
    }
    const int axis = askAxis("Which axis to center - X, Y, or Z? : ");
    if (axis >= 0) centreVertices(axis, lowest, highest);
}

void turnInsideOut() {
    turnAllInsideOut();
    designerNotice("Model turned inside out.  Hit a key...");
}

void groundModel() {
    groundVertices();
    designerNotice("Object grounded.  Hit a key...");
}

void createCentreVertex() {
    char line[21];
    if (!designerAsk("Enter # of vertices to use : ", line)) return;
    const int count = std::atoi(line);
    if (count < 1 || count > 8) return;
    int vertices[8];
    for (int k = 0; k < count; ++k) {
        if (!designerAsk("Enter vertex # : ", line)) return;
        vertices[k] = pointOf(line);
        // One bad number ends the command before anything is added.
        if (!validVertex(vertices[k])) return;
    }
    const int index = addCentreVertex(vertices, count);
    if (index < 0) return;
    char text[80];
    std::snprintf(text, sizeof text, "New vertex created : %d.  Press a key...", index);
    designerNotice(text);
}

namespace {

// The model is emptied first, also when a size is then left empty.
void runGenerator(bool (*build)(int, int, float)) {
    emptyModel();
    int n = 0, m = 0;
    float radius = 0;
    // The builder's result is dropped: sizes it refuses simply leave the model empty.
    if (askGenerator(n, m, radius)) build(n, m, radius);
}

}  // namespace

void generateGlobe() { runGenerator(buildGlobe); }
void generateShell() { runGenerator(buildShell); }
void generateOctants() { runGenerator(buildOctants); }

void sizeModelOneAxis() {
    const int axis = askAxis("Enter axis to size - X, Y, or Z : ");
    if (axis < 0) return;
    char prompt[100];
    std::snprintf(prompt, sizeof prompt, "Enter %c distance in feet (,min,max for user-defined min/max points) : ",
                  "XYZ"[axis]);
    // The mask holds just the measured axis, so the other two keep their size; the three commands
    // below pass 7 and keep the proportions.
    sizeCommand(1 << axis, axis, prompt);
}

void sizeModelToX() { sizeCommand(7, 0, "Enter X distance in feet (,min,max for user-defined min/max points) : "); }
void sizeModelToY() { sizeCommand(7, 1, "Enter Y distance in feet (,min,max for user-defined min/max points) : "); }
void sizeModelToZ() { sizeCommand(7, 2, "Enter Z distance in feet (,min,max for user-defined min/max points) : "); }

void sizeStadium() {
    char line[21];
    int points[2];
    float sizes[2];
    if (!designerAsk("Enter in X point : ", line)) return;
    points[0] = pointOf(line);
    if (!designerAsk("Enter in Z point : ", line)) return;
    points[1] = pointOf(line);
    if (!designerAsk("Enter in X size : ", line)) return;
    sizes[0] = static_cast<float>(std::atof(line));
    if (!designerAsk("Enter in Z size : ", line)) return;
    sizes[1] = static_cast<float>(std::atof(line));
    // Points typed wrongly, as well as points with x or z at 0, are left to stadiumScale, so one
    // notice covers both.
    if (!stadiumScale(points[0], points[1], sizes[0], sizes[1]))
        designerNotice("The points must be vertices off the centre lines.  Hit a key...");
}

void detachFaces() {
    if (designerModel.polygonCount == 0 || designerModel.vertexCount == 0) return;
    const int faces = designerModel.polygonCount;
    designerStatusBox("Detaching faces...");
    const int vertices = detachAllFaces();
    // A negative result carries the number of vertices that would have been needed; its sign is
    // turned back for the message.
    if (vertices < 0) {
        designerErrorBox("Can't detach faces - will result in %d vertices, max is %d", -vertices,
                            kDesignerMaxVertices);
        return;
    }
    designerStatusBox("Faces detached (%d faces -> %d vertices)", faces, vertices);
}

void bisectMesh() {
    // bisectTriangles gives false for both a non-triangle and a lack of room; testing the shape
    // here first lets each have its own notice.
    for (int i = 0; i < designerModel.polygonCount; ++i)
        if (designerModel.polygons[i].vertexCount != 3) {
            designerNotice("Not 3 faces");
            return;
        }
    if (!bisectTriangles()) designerNotice("Too many vertices or polygons to bisect the mesh.  Hit a key...");
}
