/*
 * Reduces and repairs the polygons and vertices of the shared designerModel, either over the whole
 * model or on picked polygons. Polygons name their vertices by index, so a weld first rewrites
 * corner indices and removeUnusedVertices then closes the gaps and renumbers the corners. A merge
 * gathers corners and texture coordinates in an outline, stores it in one polygon, which
 * recomputes the plane, and deletes the others. Vertex and polygon numbers held by a caller can
 * therefore change in these calls.
 */
#include "shape/designerreduce.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "shape/designer.h"
#include "shape/designergeometry.h"
#include "shape/designerprompt.h"
#include "support/gtfo.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

// Degrees in one radian: divide by it to get radians, multiply by it to get degrees.
constexpr double kDegrees = 180.0 / std::numbers::pi;

double cosDegrees(double angle) { return std::cos(angle / kDegrees); }

// For unit normals this is the cosine of the angle between them, so an angle within a tolerance is
// tested as a dot product at or above its cosine. A tolerance of 8.5 degrees asks for about 0.989.
double normalDot(const DesignerPolygon& a, const DesignerPolygon& b) {
    return a.normalX * b.normalX + a.normalY * b.normalY + a.normalZ * b.normalZ;
}

bool zeroNormal(const DesignerPolygon& p) { return p.normalX == 0 && p.normalY == 0 && p.normalZ == 0; }

// The equal corner pairs of two polygons.
int sharedCorners(const DesignerPolygon& a, const DesignerPolygon& b) {
    // Counts pairs, not distinct vertices: corners 1,1,2 against 1,2,3 give 3. The polygon
    // reducers remove repeated corners first, so that 2 means one common edge between triangles.
    int count = 0;
    for (int i = 0; i < a.vertexCount; ++i)
        for (int j = 0; j < b.vertexCount; ++j) count += a.vertexIndex[i] == b.vertexIndex[j];
    return count;
}

bool hasCorner(const DesignerPolygon& p, int vertex) {
    return std::find(p.vertexIndex, p.vertexIndex + p.vertexCount, vertex) != p.vertexIndex + p.vertexCount;
}

// A vertex's place and number. The search for neighbours reads the places in the order of x in
// turn, rather than the vertices by number all over the model.
struct SPlace {
    float x, y, z;
    int index;
};

// The bits of x as an unsigned number that orders as the floats do under <, -0 as 0.
std::uint32_t orderKey(float x) {
    // Minus zero equals zero here and is replaced by it, so both get one key.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x == 0.0f ? 0.0f : x);
    // Negative floats grow in bits as they fall in value, so their bits are inverted; the others
    // get the top bit and land above them. -2, -1 and 1 become 3FFFFFFF, 407FFFFF and BF800000, in
    // rising order.
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// Sorts the places by x, those of equal x in the order they came: a radix sort of the keys, a
// byte a pass, which a model's many vertices of one x (the rows of a grid) do not slow.
void sortByX(std::vector<SPlace>& places) {
    const std::size_t n = places.size();
    // Also keeps the reading of keys[0] below valid, as an empty list has no first key.
    if (n < 2) return;
    std::vector<std::uint32_t> keys(n), movedKeys(n);
    std::vector<SPlace> moved(n);
    // One reading of the keys fills the counts for all four bytes; the passes reorder the keys but
    // do not change how often a byte value occurs.
    std::size_t counts[4][256] = {};
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = orderKey(places[i].x);
        for (int d = 0; d < 4; ++d) ++counts[d][keys[i] >> (8 * d) & 0xFF];
    }
    // The lowest byte goes first. Each pass keeps the order of keys with equal bytes, so the work
    // of the earlier passes survives; starting from the highest byte would spoil the order.
    for (int d = 0; d < 4; ++d) {
        const int shift = 8 * d;
        if (counts[d][keys[0] >> shift & 0xFF] == n) continue;  // one value of this byte
        std::size_t next[256];
        std::size_t at = 0;
        // Turns the counts into the first slot of each byte value: counts 2, 0, 3 give starts 0,
        // 2, 2.
        for (int b = 0; b < 256; ++b) {
            next[b] = at;
            at += counts[d][b];
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t to = next[keys[i] >> shift & 0xFF]++;
            moved[to] = places[i];
            movedKeys[to] = keys[i];
        }
        places.swap(moved);
        // The keys move with their places, as the next pass reads keys[i] as the key of places[i].
        keys.swap(movedKeys);
    }
}

template <class A, class B>
bool withinBox(const A& a, const B& b, float tolerance) {
    // A box test, not a distance: with tolerance 0.1, an offset of 0.09 on all three axes passes,
    // though the points lie about 0.156 apart. The comparison is strict, so a tolerance of 0
    // matches nothing, not even equal points.
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

// Outline of corners with their texture coordinates.
struct SOutline {
    // The three arrays run in step, one entry a corner, and have room for the corners of two full
    // polygons joined together.
    int count = 0;
    int index[kDesignerMaxCorners * 2] = {};
    float u[kDesignerMaxCorners * 2] = {}, v[kDesignerMaxCorners * 2] = {};
    void add(const DesignerPolygon& p, int corner) {
        index[count] = p.vertexIndex[corner], u[count] = p.u[corner], v[count] = p.v[corner];
        ++count;
    }
    void removeAt(int k) {
        for (int i = k; i + 1 < count; ++i) index[i] = index[i + 1], u[i] = u[i + 1], v[i] = v[i + 1];
        --count;
    }
    // Moves the start on by one corner, so 0,1,2,3 becomes 1,2,3,0. The shape and its winding stay
    // the same.
    void rotate() {
        std::rotate(index, index + 1, index + count);
        std::rotate(u, u + 1, u + count);
        std::rotate(v, v + 1, v + count);
    }
    // Reverses the winding, which turns the polygon to face the other way once its plane is
    // computed again.
    void reverse() {
        std::reverse(index, index + count);
        std::reverse(u, u + count);
        std::reverse(v, v + count);
    }
    // Replaces the corners, their texture coordinates and the plane. The texture name and the part
    // of p stay, so a merged polygon keeps those of the polygon it was stored into.
    void storeInto(DesignerPolygon& p) const {
        p.vertexCount = count;
        std::copy(index, index + count, p.vertexIndex);
        std::copy(u, u + count, p.u);
        std::copy(v, v + count, p.v);
        computePolygonPlane(p);
    }
    double angleAt(int k) const {
        // Adding count before the remainder keeps the index from going negative: for corner 0 of
        // 4, the previous one is (0 + 4 - 1) % 4 = 3.
        return cornerAngle(index[(k + count - 1) % count], index[k], index[(k + 1) % count]);
    }
};

void fromPolygon(SOutline& o, const DesignerPolygon& p) {
    o.count = 0;
    for (int k = 0; k < p.vertexCount; ++k) o.add(p, k);
}

// After a merge: a straight corner 1 moves the start on, a zero normal drops corner 1.
void straightenStart(DesignerPolygon& p) {
    SOutline o;
    fromPolygon(o, p);
    if (!zeroNormal(p)) {
        // Turning the outline takes the nearly straight corner from position 1 to position 0; no
        // corner is lost.
        if (o.count >= 3 && o.angleAt(1) > 170) {
            o.rotate();
            o.storeInto(p);
        }
    } else if (o.count > 3) {
        o.removeAt(1);
        o.storeInto(p);
    }
}

// Verbosity 1 or more shows a message, 0 a status and a negative value nothing. The reducers below
// use the same scale.
void report(int verbosity, const char* text) {
    if (verbosity >= 1)
        designerMessageBox("%s", text);
    else if (verbosity == 0)
        designerStatusBox("%s", text);
}

// One scan of triangle pairs; pairs (h, h + 1) only, or every pair.
bool mergeCandidates(const DesignerPolygon& a, const DesignerPolygon& b, double cosTolerance, bool keepPartsApart) {
    // Both must be triangles, so a quad made by a merge is not a candidate again. The textures
    // must agree because the merged polygon keeps one texture name.
    return a.vertexCount == 3 && b.vertexCount == 3 && normalDot(a, b) >= cosTolerance && sharedCorners(a, b) == 2 &&
           std::strcmp(a.sourceTextureName, b.sourceTextureName) == 0 && (!keepPartsApart || a.part == b.part);
}

void cleanPolygons(bool keepPartsApart) {
    removeDuplicatePolygons(keepPartsApart);
    removeRepeatedCorners();
}

}  // namespace

// ---- angles ----

double cornerAngle(int a, int p, int q) {
    // The angle in degrees at p between the directions to a and q. It does not tell which side is
    // the inside, so a reflex corner of 200 degrees reads as 160.
    const DesignerVertex &va = designerModel.vertices[a], &vp = designerModel.vertices[p],
                         &vq = designerModel.vertices[q];
    const double ax = va.x - vp.x, ay = va.y - vp.y, az = va.z - vp.z;
    const double qx = vq.x - vp.x, qy = vq.y - vp.y, qz = vq.z - vp.z;
    double la = std::sqrt(ax * ax + ay * ay + az * az), lq = std::sqrt(qx * qx + qy * qy + qz * qz);
    // A length of 0 means the corner coincides with p. The dot product is then 0 as well, so
    // dividing by 1 gives a cosine of 0 and an angle of 90 degrees instead of a division by zero.
    if (la == 0) la = 1;
    if (lq == 0) lq = 1;
    const double cosine = (ax * qx + ay * qy + az * qz) / (la * lq);
    // Rounding can carry the cosine slightly past -1 or 1, where acos has no result, so both ends
    // are answered directly.
    if (cosine <= -1) return 180.0000000235;
    if (cosine >= 1) return 0;
    return std::acos(cosine) * kDegrees;
}

// Serves as the test for convexity. A flat convex polygon of n corners sums to (n - 2) * 180, or
// 360 for a quad; with a reflex corner of 200 read as 160, the quad falls to 320.
double polygonAngleSum(const DesignerPolygon& p) {
    double sum = 0;
    const int n = p.vertexCount;
    for (int i = 0; i < n; ++i) {
        const double angle =
            cornerAngle(p.vertexIndex[i], p.vertexIndex[(i + 1) % n], p.vertexIndex[(i + 2) % n]);
        // Takes off the small excess that cornerAngle returns for a straight corner.
        sum += angle > 180 ? 180 : angle;
    }
    return sum;
}

// ---- cleaning ----

void removeUnusedVertices() {
    SDesignerModel& t = designerModel;
    // Maps old vertex numbers to new ones. -1 means unused, and 0 is just a mark for used until
    // the next loop writes the real number. If vertices 1 and 3 of five are unused, 0, 2 and 4
    // become 0, 1 and 2.
    std::vector<int> renumbered(static_cast<std::size_t>(t.vertexCount), -1);
    for (int i = 0; i < t.polygonCount; ++i)
        for (int k = 0; k < t.polygons[i].vertexCount; ++k) {
            const int v = t.polygons[i].vertexIndex[k];
            if (v >= 0 && v < t.vertexCount) renumbered[static_cast<std::size_t>(v)] = 0;
        }
    int kept = 0;
    for (int i = 0; i < t.vertexCount; ++i) {
        if (renumbered[static_cast<std::size_t>(i)] < 0) continue;
        // kept is at most i, so the copy goes downwards and does not overwrite a vertex still to
        // be read. The normals share the vertex numbers and must move too.
        t.vertices[kept] = t.vertices[i];
        t.normals[kept] = t.normals[i];
        renumbered[static_cast<std::size_t>(i)] = kept++;
    }
    t.vertexCount = kept;
    for (int i = 0; i < t.polygonCount; ++i)
        for (int k = 0; k < t.polygons[i].vertexCount; ++k) {
            int& v = t.polygons[i].vertexIndex[k];
            // The corners still hold old numbers here, so the limit is the old count, kept as the
            // size of the map; t.vertexCount is already the new one.
            if (v >= 0 && v < static_cast<int>(renumbered.size())) v = renumbered[static_cast<std::size_t>(v)];
        }
}

void removeDegenerateTriangles() {
    // The index stands still after a deletion, since the following polygon then takes this slot.
    for (int i = 0; i < designerModel.polygonCount;) {
        const int* c = designerModel.polygons[i].vertexIndex;
        if (designerModel.polygons[i].vertexCount == 3 && (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]))
            deletePolygons(i, i);
        else
            ++i;
    }
}

// The corner lists must agree position by position: 1,2,3 and 2,3,1 are both kept, and so is
// 3,2,1, which faces the other way. The polygon with the lower number stays.
void removeDuplicatePolygons(bool keepPartsApart) {
    SDesignerModel& t = designerModel;
    for (int i = 0; i < t.polygonCount; ++i)
        for (int j = i + 1; j < t.polygonCount;) {
            const DesignerPolygon &a = t.polygons[i], &b = t.polygons[j];
            const bool same = a.vertexCount == b.vertexCount &&
                              std::equal(a.vertexIndex, a.vertexIndex + a.vertexCount, b.vertexIndex) &&
                              (!keepPartsApart || a.part == b.part);
            if (same)
                deletePolygons(j, j);
            else
                ++j;
        }
}

// Drops one repeated corner at a time and looks at the same polygon again, until none repeats.
// 1,2,2,3 becomes 1,2,3, while 1,1,1,2 becomes 1,1,2 and is then deleted as a triangle with a
// repeat.
void removeRepeatedCorners() {
    SDesignerModel& t = designerModel;
    for (int i = 0; i < t.polygonCount;) {
        DesignerPolygon& p = t.polygons[i];
        int first = -1;
        for (int k = 0; k < p.vertexCount && first < 0; ++k)
            for (int j = k + 1; j < p.vertexCount; ++j)
                if (p.vertexIndex[j] == p.vertexIndex[k]) {
                    first = k;
                    break;
                }
        if (first < 0) {
            ++i;
            continue;
        }
        if (p.vertexCount <= 3) {
            deletePolygons(i, i);
            continue;
        }
        SOutline o;
        fromPolygon(o, p);
        o.removeAt(first);
        o.storeInto(p);
    }
}

// ---- the vertex reducer ----

void reduceVertices(float tolerance, float angle, int verbosity) {
    SDesignerModel& t = designerModel;
    // A negative angle switches the test of normals off. With verbosity 1 or more, the answers
    // below replace this choice.
    bool normalTest = angle >= 0;
    if (verbosity >= 1) {
        char line[21];
        designerClearScreen();
        // Esc at this first question leaves before the model is touched; an empty line keeps the
        // tolerance passed in.
        if (!designerPrompt("Enter tolerance [.1] : ", line, 20, 0)) return;
        if (line[0]) tolerance = static_cast<float>(std::atof(line));
        designerClearScreen();
        designerPrompt("Check normals? [n] : ", line, 20, 0);
        normalTest = line[0] == 'y' || line[0] == 'Y';
        if (normalTest) {
            designerClearScreen();
            designerPrompt("Enter angle tolerance [90.0] : ", line, 20, 0);
            angle = line[0] ? static_cast<float>(std::atof(line)) : 90.0f;
        }
    }
    if (verbosity >= 0) designerStatusBox("Reducing %d vertices", t.vertexCount);
    const int originalVertices = t.vertexCount, originalPolygons = t.polygonCount;
    // Afterwards each vertex left belongs to a polygon, so a stray one cannot draw others to
    // itself.
    removeUnusedVertices();
    const double cosAngle = cosDegrees(angle);
    // A weld can give a vertex another owner, whose normal may allow a further weld. The passes go
    // on until one removes no vertex.
    for (;;) {
        const int before = t.vertexCount;
        std::vector<SPlace> order(static_cast<std::size_t>(before));
        // target[i] == i means that vertex i stays; another value is the vertex it is welded to.
        std::vector<int> target(static_cast<std::size_t>(before));
        for (int i = 0; i < before; ++i) {
            const DesignerVertex& v = t.vertices[i];
            order[static_cast<std::size_t>(i)] = {v.x, v.y, v.z, i};
            target[static_cast<std::size_t>(i)] = i;
        }
        sortByX(order);
        // The polygon whose normal stands for the vertex. A later polygon overwrites an earlier
        // one, so the last user counts.
        std::vector<int> owner;
        if (normalTest) {
            owner.assign(static_cast<std::size_t>(before), -1);
            for (int i = 0; i < t.polygonCount; ++i)
                for (int k = 0; k < t.polygons[i].vertexCount; ++k)
                    owner[static_cast<std::size_t>(t.polygons[i].vertexIndex[k])] = i;
        }
        for (std::size_t s = 0; s < order.size(); ++s) {
            const SPlace& vi = order[s];
            const int i = vi.index;
            // A vertex already welded away draws no others, so welds do not creep along a row. At
            // tolerance 0.1, x values 0, 0.08 and 0.16 leave 0 and 0.16: the middle one joins the
            // first, and the last is too far from it.
            if (target[static_cast<std::size_t>(i)] != i) continue;
            // The order by x lets the scan stop at the first place beyond the tolerance. Looking
            // ahead is enough, as an earlier kept place has already been tried against this one.
            for (std::size_t r = s + 1; r < order.size() && order[r].x <= vi.x + tolerance; ++r) {
                const int q = order[r].index;
                if (target[static_cast<std::size_t>(q)] != q || !withinBox(order[r], vi, tolerance)) continue;
                if (normalTest) {
                    const int pi = owner[static_cast<std::size_t>(i)], pq = owner[static_cast<std::size_t>(q)];
                    if (pi < 0 || pq < 0 || normalDot(t.polygons[pi], t.polygons[pq]) < cosAngle) continue;
                }
                target[static_cast<std::size_t>(q)] = i;
            }
        }
        for (int i = 0; i < t.polygonCount; ++i)
            for (int k = 0; k < t.polygons[i].vertexCount; ++k) {
                int& v = t.polygons[i].vertexIndex[k];
                // One look-up is enough: a vertex that has taken others in is not welded away
                // later in the same pass.
                v = target[static_cast<std::size_t>(v)];
            }
        removeUnusedVertices();
        if (t.vertexCount == before) break;
    }
    // Welding two corners of one triangle leaves it without area, with the same index twice.
    removeDegenerateTriangles();
    // Counts calls of the reducer, not the rounds of the loop above.
    ++t.vertexReducerPasses;
    char text[200];
    std::snprintf(text, sizeof text, "Original vertices: %d\nNew total: %d\nTotal passes: %d\n\nPolys removed: %d",
                  originalVertices, t.vertexCount, t.vertexReducerPasses, originalPolygons - t.polygonCount);
    report(verbosity, text);
}

// ---- the polygon reducers ----

bool mergeTrianglePair(int a, int b) {
    // Joins two triangles with a common edge into a quad in slot a and deletes b. On a refusal it
    // returns false with the model unchanged. Both polygons must be triangles, as the loops run
    // over three corners.
    SDesignerModel& t = designerModel;
    DesignerPolygon &pa = t.polygons[a], &pb = t.polygons[b];
    if (sharedCorners(pa, pb) != 2) return false;
    // The position in b of the corner that a does not have.
    int far = -1;
    for (int k = 0; k < 3; ++k)
        if (!hasCorner(pa, pb.vertexIndex[k])) far = k;
    if (far < 0) return false;
    SOutline quad;
    for (int k = 0; k < 3; ++k) {
        quad.add(pa, k);
        // The far corner goes between the two ends of the common edge. For a = 0,1,2 and b = 2,1,3
        // the edge is 1-2 and the far corner 3, which gives the quad 0,1,3,2.
        if (hasCorner(pb, pa.vertexIndex[k]) && hasCorner(pb, pa.vertexIndex[(k + 1) % 3])) quad.add(pb, far);
    }
    if (quad.count != 4) return false;
    DesignerPolygon merged = pa;
    quad.storeInto(merged);
    // A flat convex quad sums to 360; the half degree leaves room for rounding and a slight bend.
    // A concave outline falls short and is refused.
    if (polygonAngleSum(merged) < 359.5) return false;
    computePolygonPlane(pa);
    // Keeps the facing of a before the merge, to be compared with that of the quad.
    const DesignerPolygon former = pa;
    pa = merged;
    straightenStart(pa);
    // A normal more than 30 degrees off the former one means the quad came out turned, so its
    // winding is reversed. That puts other corners at the start, so the start is checked again.
    if (cosDegrees(30) > normalDot(pa, former)) {
        SOutline o;
        fromPolygon(o, pa);
        o.reverse();
        o.storeInto(pa);
        straightenStart(pa);
    }
    deletePolygons(b, b);
    return true;
}

// Walks the list once and tries neighbours only. Triangles 0 to 3 can merge as 0 with 1, after
// which 2 and 3 have moved down to slots 1 and 2 and are the next pair tried.
void reducePolygonsOnce(float tolerance, bool keepPartsApart, int verbosity) {
    SDesignerModel& t = designerModel;
    if (verbosity >= 0) designerStatusBox("Reducing %d polygons...", t.polygonCount);
    const int original = t.polygonCount;
    // Repeated corners would distort the count of shared corners that the candidate test depends
    // on.
    cleanPolygons(keepPartsApart);
    const double cosTolerance = cosDegrees(tolerance);
    for (int h = 0; h + 1 < t.polygonCount; ++h)
        if (mergeCandidates(t.polygons[h], t.polygons[h + 1], cosTolerance, keepPartsApart)) mergeTrianglePair(h, h + 1);
    cleanPolygons(keepPartsApart);
    removeUnusedVertices();
    ++t.polygonReducerPasses;
    char text[200];
    std::snprintf(text, sizeof text, "Original polygons: %d\nNew total: %d\nTotal passes: %d", original,
                  t.polygonCount, t.polygonReducerPasses);
    report(verbosity, text);
}

namespace {

// The polygon reducers' two questions; an empty answer (or Esc) keeps the default.
void askPolygonReducer(float& tolerance, bool& keepPartsApart) {
    char line[21];
    if (designerAsk("Enter tolerance angle [8.5] : ", line)) tolerance = static_cast<float>(std::atof(line));
    designerAsk("Ignore different part names? [y] : ", line);
    // The question is put the other way round from the flag: n to ignoring part names means
    // keeping the parts apart. Esc leaves the line empty and so counts as yes.
    keepPartsApart = line[0] == 'n' || line[0] == 'N';
}

}  // namespace

void reducePolygonsSinglePass(int verbosity) {
    float tolerance = 8.5f;
    bool keepPartsApart = false;
    if (verbosity >= 1) askPolygonReducer(tolerance, keepPartsApart);
    reducePolygonsOnce(tolerance, keepPartsApart, verbosity);
}

// The full reducer: tries every pair wherever its two polygons stand in the list, not just
// neighbours, and repeats until a round merges nothing. The work per round grows with the square
// of the polygon count.
void reducePolygons(float tolerance, bool keepPartsApart, int verbosity) {
    SDesignerModel& t = designerModel;
    if (verbosity >= 0) {
        designerClearScreen();
        designerText(0, 0, "Scanning polygons...");
        showScreen();
    }
    const int original = t.polygonCount;
    cleanPolygons(keepPartsApart);
    const double cosTolerance = cosDegrees(tolerance);
    for (bool merged = true; merged;) {
        const int before = t.polygonCount;
        // After a merge slot i holds a quad, which fits no further partner, so the inner loop
        // breaks off and the next i is tried.
        for (int i = 0; i < t.polygonCount; ++i)
            for (int j = i + 1; j < t.polygonCount; ++j)
                if (mergeCandidates(t.polygons[i], t.polygons[j], cosTolerance, keepPartsApart) &&
                    mergeTrianglePair(i, j))
                    break;
        merged = t.polygonCount != before;
    }
    cleanPolygons(keepPartsApart);
    removeUnusedVertices();
    ++t.polygonReducerPasses;
    if (verbosity < 0) return;
    char text[200];
    std::snprintf(text, sizeof text, "Original polygons: %d    New total: %d\n\nTotal passes: %d%s", original,
                  t.polygonCount, t.polygonReducerPasses, verbosity >= 1 ? "\n\nHit a key..." : "");
    designerClearScreen();
    designerText(0, 0, text);
    showScreen();
    if (verbosity >= 1) {
        // Drops keys already waiting, so that the result is not dismissed before it is read.
        flushKeyboard();
        waitKey();
    }
}

// ---- the mouse operations ----

bool mergePolygonPair(int a, int b) {
    // Unlike mergeTrianglePair, takes quads as well and removes corners that become straight. The
    // model is not written until the outline has passed the tests, so a refusal leaves it as it
    // was.
    SDesignerModel& t = designerModel;
    const DesignerPolygon &pa = t.polygons[a], &pb = t.polygons[b];
    const int shared = sharedCorners(pa, pb);
    if (shared > 2) {
        designerNotice("ERROR: Polygons share more than 2 vertices!");
        return false;
    }
    if (shared != 2) return false;
    // The shared edge in each: the corner whose next corner is also shared.
    auto edgeStart = [](const DesignerPolygon& p, const DesignerPolygon& other) {
        for (int k = 0; k < p.vertexCount; ++k)
            if (hasCorner(other, p.vertexIndex[k]) && hasCorner(other, p.vertexIndex[(k + 1) % p.vertexCount]))
                return k;
        return -1;
    };
    const int ea = edgeStart(pa, pb), eb = edgeStart(pb, pa);
    if (ea < 0 || eb < 0) return false;
    // Starts past the common edge in a, then goes through its start, the other corners of b and
    // its end. With a = 0,1,2,3 and b = 2,1,4,5 the edge is 1-2 and the outline 3,0,1,4,5,2. For
    // two rectangles in a row, 1 and 2 are straight and drop out, leaving 3,0,4,5.
    SOutline o;
    for (int k = 2; k < pa.vertexCount; ++k) o.add(pa, (ea + k) % pa.vertexCount);
    o.add(pa, ea);
    for (int k = 2; k < pb.vertexCount; ++k) o.add(pb, (eb + k) % pb.vertexCount);
    o.add(pa, (ea + 1) % pa.vertexCount);
    int straight[kDesignerMaxCorners * 2], straightCount = 0;
    for (int k = 0; k < o.count; ++k)
        if (o.angleAt(k) > 179.98) straight[straightCount++] = k;
    if (straightCount >= 4) {
        designerNotice("ERROR: More than 3 vertices to delete!");
        return false;
    }
    // Goes from the last position to the first, so that a removal does not shift the positions
    // still to be removed.
    for (int k = straightCount - 1; k >= 0; --k) o.removeAt(straight[k]);
    if (o.count >= 3 && o.angleAt(0) > 170) o.rotate();
    const bool bothTriangles = pa.vertexCount == 3 && pb.vertexCount == 3;
    // The result must have three or four corners, and two triangles must give a triangle; their
    // four-cornered union is refused here.
    if (!(o.count == 3 || (!bothTriangles && o.count == 4))) return false;
    o.storeInto(t.polygons[a]);
    deletePolygons(b, b);
    return true;
}

// Puts the tests of mergeCandidates to a picked pair, but without asking for triangles. Unused
// vertices are removed even when no merge takes place, so vertex numbers can change on a false
// result too.
bool mergeClickedPolygons(int a, int b, float tolerance, bool keepPartsApart) {
    SDesignerModel& t = designerModel;
    if (a < 0 || b < 0 || a == b || a >= t.polygonCount || b >= t.polygonCount) return false;
    const DesignerPolygon &pa = t.polygons[a], &pb = t.polygons[b];
    bool merged = false;
    if (normalDot(pa, pb) >= cosDegrees(tolerance) && sharedCorners(pa, pb) == 2 &&
        std::strcmp(pa.sourceTextureName, pb.sourceTextureName) == 0 && (!keepPartsApart || pa.part == pb.part))
        merged = mergePolygonPair(a, b);
    removeUnusedVertices();
    return merged;
}

void attachPolygon(int polygon, float tolerance) {
    SDesignerModel& t = designerModel;
    if (polygon < 0 || polygon >= t.polygonCount) return;
    DesignerPolygon& p = t.polygons[polygon];
    for (int k = 0; k < p.vertexCount; ++k) {
        const DesignerVertex corner = t.vertices[p.vertexIndex[k]];
        // Searches from the highest number down and takes the first vertex in range. With a
        // positive tolerance the corner's own vertex matches at the latest; with 0 nothing matches
        // and the corner stays.
        for (int v = t.vertexCount - 1; v >= 0; --v)
            if (withinBox(t.vertices[v], corner, tolerance)) {
                p.vertexIndex[k] = v;
                break;
            }
    }
    removeUnusedVertices();
}

// Gives the polygon its own copy of each vertex it shares with another, so that it can move alone.
// Vertices no other polygon uses are kept as they are.
void detachPolygon(int polygon) {
    SDesignerModel& t = designerModel;
    if (polygon < 0 || polygon >= t.polygonCount) return;
    DesignerPolygon& p = t.polygons[polygon];
    for (int k = 0; k < p.vertexCount; ++k) {
        bool usedElsewhere = false;
        for (int i = 0; i < t.polygonCount && !usedElsewhere; ++i)
            usedElsewhere = i != polygon && hasCorner(t.polygons[i], p.vertexIndex[k]);
        if (!usedElsewhere) continue;
        // With no room left the work stops here, and corners copied before this point stay
        // detached.
        if (t.vertexCount >= kDesignerMaxVertices) {
            designerNotice("Cannot add any more points!");
            return;
        }
        t.vertices[t.vertexCount] = t.vertices[p.vertexIndex[k]];
        t.normals[t.vertexCount] = t.normals[p.vertexIndex[k]];
        // The copy lies at the old count, so that becomes the corner's number before the count
        // goes up.
        p.vertexIndex[k] = t.vertexCount++;
    }
}

// Redirects one corner of one polygon. Other polygons that use from keep it, and the vertex is
// removed only if no polygon uses it any more.
bool weldCornerTo(int polygon, int from, int to, float tolerance) {
    SDesignerModel& t = designerModel;
    if (polygon < 0 || polygon >= t.polygonCount) return false;
    if (from < 0 || to < 0 || from >= t.vertexCount || to >= t.vertexCount) {
        designerNotice("Invalid point.");
        return false;
    }
    DesignerPolygon& p = t.polygons[polygon];
    int* corner = std::find(p.vertexIndex, p.vertexIndex + p.vertexCount, from);
    if (corner == p.vertexIndex + p.vertexCount) {
        designerNotice("Point not on polygon.");
        return false;
    }
    if (!withinBox(t.vertices[from], t.vertices[to], tolerance)) return false;
    *corner = to;
    removeUnusedVertices();
    return true;
}

void weldPolygonCorner(int polygon, float tolerance) {
    char line[21];
    if (!designerAsk("Enter weld points a,b (weld a -> b) : ", line)) return;
    int from = -1, to = -1;
    // Anything but two numbers becomes -1, which weldCornerTo answers with its notice of an
    // invalid point.
    if (std::sscanf(line, "%d,%d", &from, &to) != 2) from = to = -1;
    weldCornerTo(polygon, from, to, tolerance);
}

bool weldAllTo(int vertex, float tolerance) {
    SDesignerModel& t = designerModel;
    if (vertex < 0 || vertex >= t.vertexCount) {
        designerNotice("Invalid point.");
        return false;
    }
    const DesignerVertex kept = t.vertices[vertex];
    for (int i = 0; i < t.polygonCount; ++i)
        for (int k = 0; k < t.polygons[i].vertexCount; ++k) {
            int& c = t.polygons[i].vertexIndex[k];
            // Compares against the one fixed position of the kept vertex, so the order of the
            // polygons does not affect which corners are drawn in.
            if (withinBox(t.vertices[c], kept, tolerance)) c = vertex;
        }
    removeUnusedVertices();
    return true;
}

void weldVertices(float tolerance) {
    char line[21];
    if (!designerAsk("Enter weld point : ", line)) return;
    char* end = nullptr;
    const long vertex = std::strtol(line, &end, 10);
    // Text without a leading number becomes -1 and is reported as an invalid point; 12abc reads as
    // 12.
    weldAllTo(end == line ? -1 : static_cast<int>(vertex), tolerance);
}

// ---- the wheel reducer ----

namespace {

// Whether A links to B by the pattern (corner positions, -1 when it does not apply).
bool linkedBy(int pattern, const DesignerPolygon& a, const DesignerPolygon& b) {
    // Each pattern describes a common edge by corner positions. One position matches itself and is
    // the hub of the fan: 1 in pattern 0, 0 in patterns 1 and 3, 2 in patterns 2 and 4. Triangles
    // 5,9,6 and 7,9,5 link by pattern 0 around vertex 9.
    const int* A = a.vertexIndex;
    const int* B = b.vertexIndex;
    const bool triangles = a.vertexCount == 3;
    switch (pattern) {
        case 0: return A[0] == B[2] && A[1] == B[1];
        case 1: return triangles && A[2] == B[1] && A[0] == B[0];
        case 2: return triangles && A[1] == B[0] && A[2] == B[2];
        case 3: return !triangles && A[3] == B[1] && A[0] == B[0];
        case 4: return !triangles && A[1] == B[3] && A[2] == B[2];
        default: return false;
    }
}

// Corner positions each chain polygon gives, and the open chain's last polygon's two more.
constexpr int kTriangleTake[5] = {2, 1, 0, -1, -1};
// The row is the pattern; -1 marks one that does not apply to this shape.
constexpr int kQuadTake[5][2] = {{2, 3}, {-1, -1}, {-1, -1}, {1, 2}, {3, 0}};
// Closes an open fan. Triangles 0,1,2 and 0,2,3 link by pattern 1: each gives its corner 1, that
// is 1 and 2, and the last adds its corners 2 and 0, for the outline 1,2,3,0.
constexpr int kChainEnd[5][2] = {{-1, -1}, {2, 0}, {1, 2}, {3, 0}, {1, 2}};

bool similarNormal(const DesignerPolygon& a, const DesignerPolygon& b) {
    auto near = [](float x, float y) {
        // Compares in steps of 1/256, cut to whole numbers: 0.5 and 0.48 give 128 and 122 and
        // agree, while 0.5 and 0.47 give 128 and 120 and do not.
        return std::abs(static_cast<int>(x * 256) - static_cast<int>(y * 256)) < 8;
    };
    return near(a.normalX, b.normalX) && near(a.normalY, b.normalY) && near(a.normalZ, b.normalZ);
}

int wheelRefusal(const char* text) {
    designerNotice(text);
    return -1;
}

}  // namespace

// Replaces a fan of triangles or quads around one hub, closed or open, with a single polygon in
// the selected slot. A refusal returns -1 before the model has been changed.
int wheelReducePolygon(int selected) {
    SDesignerModel& t = designerModel;
    if (selected < 0 || selected >= t.polygonCount) return -1;
    const DesignerPolygon& chosen = t.polygons[selected];
    const int sides = chosen.vertexCount;
    if (sides != 3 && sides != 4)
        return wheelRefusal("The wheel polygon reducer only handles polys with 3 or 4 sides.");
    // The selected polygon is candidate 0; the chain tests and the list of deletions below rely on
    // that.
    std::vector<int> candidates{selected};
    for (int i = 0; i < t.polygonCount; ++i)
        if (i != selected && t.polygons[i].vertexCount == sides && similarNormal(t.polygons[i], chosen))
            candidates.push_back(i);
    const auto count = static_cast<int>(candidates.size());
    auto poly = [&](int c) -> const DesignerPolygon& { return t.polygons[candidates[static_cast<std::size_t>(c)]]; };
    // The first pattern that links two candidates is used for the whole chain, even when neither
    // of the two is the selected polygon.
    int pattern = -1;
    for (int a = 0; a < count && pattern < 0; ++a)
        for (int b = 0; b < count && pattern < 0; ++b)
            for (int p = 0; p < 5 && pattern < 0 && a != b; ++p)
                if (linkedBy(p, poly(a), poly(b))) pattern = p;
    const char* invalid = "Invalid polygon selected in wheel polygon reducer!";
    if (pattern < 0) return wheelRefusal(invalid);
    std::vector<int> link(static_cast<std::size_t>(count), -1);
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b)
            if (a != b && linkedBy(pattern, poly(a), poly(b))) {
                link[static_cast<std::size_t>(a)] = b;
                break;
            }
    std::vector<int> chain;
    if (pattern == 0) {
        // Pattern 0 must form a closed ring: the links start at the selected polygon and have to
        // lead back to it. A missing link refuses, and the limit on length stops a loop that does
        // not come back.
        for (int c = 0; chain.size() <= static_cast<std::size_t>(count); c = link[static_cast<std::size_t>(c)]) {
            if (c < 0) return wheelRefusal(invalid);
            if (c == 0 && !chain.empty()) break;
            chain.push_back(c);
        }
        if (chain.size() > static_cast<std::size_t>(count)) return wheelRefusal(invalid);
    } else {
        // An open fan has to be read from its start, so this steps back to a candidate that no
        // other links to. The step limit ends the search if the links go round in a ring.
        int first = 0;
        for (int steps = 0; steps <= count; ++steps) {
            const auto before = std::find(link.begin(), link.end(), first);
            if (before == link.end()) break;
            first = static_cast<int>(before - link.begin());
        }
        for (int c = first; c >= 0 && chain.size() <= static_cast<std::size_t>(count);
             c = link[static_cast<std::size_t>(c)])
            chain.push_back(c);
        // A chain longer than the candidate list has run into a loop, and one without candidate 0
        // would not contain the selected polygon.
        if (chain.size() > static_cast<std::size_t>(count) ||
            std::find(chain.begin(), chain.end(), 0) == chain.end())
            return wheelRefusal(invalid);
    }
    if (chain.size() < 2) return wheelRefusal(invalid);
    // A triangle gives one corner and a quad two, and an open chain adds two at its end: a ring of
    // four quads makes 8 corners, an open fan of three triangles 5.
    const int corners = static_cast<int>(chain.size()) * (sides == 3 ? 1 : 2) + (pattern == 0 ? 0 : 2);
    if (corners > kDesignerMaxCorners) return wheelRefusal("Max points exceeded in wheel polygon reducer!");
    SOutline o;
    for (const int c : chain) {
        if (sides == 3 && kTriangleTake[pattern] >= 0) o.add(poly(c), kTriangleTake[pattern]);
        if (sides == 4 && kQuadTake[pattern][0] >= 0) {
            o.add(poly(c), kQuadTake[pattern][0]);
            o.add(poly(c), kQuadTake[pattern][1]);
        }
    }
    if (pattern != 0) {
        o.add(poly(chain.back()), kChainEnd[pattern][0]);
        o.add(poly(chain.back()), kChainEnd[pattern][1]);
    }
    if (o.count != corners) return wheelRefusal(invalid);
    // Worked out on a copy, which brings along the texture and part of the selected polygon.
    DesignerPolygon result = chosen;
    o.storeInto(result);
    // The angle sum of a convex polygon, less a tenth of a degree for rounding: six corners need
    // at least 719.9.
    if (polygonAngleSum(result) < (corners * 180.0 - 360) - 0.1)
        return wheelRefusal("All polys on selected plane must form a convex polygon.");
    t.polygons[selected] = result;
    std::vector<int> doomed;
    for (const int c : chain)
        if (c != 0) doomed.push_back(candidates[static_cast<std::size_t>(c)]);
    // Sorting through the reverse iterators puts the highest number first, so a deletion does not
    // shift the ones still to come. The lowest number ends up last, where the return value reads
    // it.
    std::sort(doomed.rbegin(), doomed.rend());
    for (const int index : doomed) deletePolygons(index, index);
    removeUnusedVertices();
    // The lower of the selected number and the lowest one deleted: with 5 selected and 7 and 3
    // deleted, 3. Polygons below it keep their numbers.
    return doomed.empty() ? selected : std::min(selected, doomed.back());
}

// ---- the main menu's entries ----

void runVertexReducerMenu() { reduceVertices(0.1f, -1, 1); }

void runPolygonReducerMenu() {
    char line[21];
    designerClearScreen();
    if (!designerPrompt("Enter 1 for full pass or 2 for single pass [1] : ", line, 20, 0)) return;
    if (line[0] == '2') {
        reducePolygonsSinglePass(1);
        return;
    }
    // An empty line or a 1 goes on to the full pass; other text that does not begin with 1 or 2
    // returns with the model unchanged.
    if (line[0] && line[0] != '1') return;
    float tolerance = 8.5f;
    bool keepPartsApart = false;
    askPolygonReducer(tolerance, keepPartsApart);
    reducePolygons(tolerance, keepPartsApart, 1);
}
