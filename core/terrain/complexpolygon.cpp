/*
 * Tests, measures, cleans, copies and stores a single polygon ring. The ring holds pointers to
 * vertices in its owner's pool, so emptying or replacing the list deletes no vertex. The stream
 * and model-face forms store pool indices, and reading them back needs an owner whose pool is
 * already filled. saveModel and toShapeRecord write coordinates instead and work without an owner.
 * Ring positions wrap with a modulo, so the closing edge is implied and the first vertex is not
 * repeated.
 */
#include "core/terrain/complexpolygon.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/terrain/shapefile.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"
#include "support/tag.h"

bool segmentsCross(const SVector& a, const SVector& b, const SVector& c, const SVector& d) {
    // Any orientation too small to tell a side ends the test: touching and collinear cases.
    const double o1 = orientation(a, b, c);
    if (std::fabs(o1) < kCollinearTolerance) return false;
    const double o2 = orientation(a, b, d);
    if (std::fabs(o2) < kCollinearTolerance) return false;
    const double o3 = orientation(c, d, a);
    if (std::fabs(o3) < kCollinearTolerance) return false;
    const double o4 = orientation(c, d, b);
    if (std::fabs(o4) < kCollinearTolerance) return false;
    // Both pairs must be split. c and d on different sides of a-b alone would also accept a
    // segment that crosses only the extension of a-b.
    return ((o1 > kLeftTolerance) != (o2 > kLeftTolerance)) && ((o3 > kLeftTolerance) != (o4 > kLeftTolerance));
}

bool pointOnSegment(const SVector& a, const SVector& b, const SVector& p) {
    if (std::fabs(orientation(a, b, p)) >= kCollinearTolerance) return false;
    // For a collinear point the x range decides. On a segment of constant x it says nothing, so z
    // is used: with a = (2, 0) and b = (2, 5), the point (2, 7) is rejected by z alone.
    if (a.x != b.x) return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
    return p.z >= std::min(a.z, b.z) && p.z <= std::max(a.z, b.z);
}

void widenBox(SVector& min, SVector& max, const SVector& p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    min.z = std::min(min.z, p.z);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
    max.z = std::max(max.z, p.z);
}

CComplexPolygon::CComplexPolygon(CComplexPolygonSet* owner) : owner_(owner) {}

CComplexPolygon::~CComplexPolygon() { vertices_.removeAll(); }

void CComplexPolygon::removeAllVertices() { vertices_.removeAll(); }

void CComplexPolygon::appendVertex(SComplexVertex* vertex) { vertices_.append(vertex); }

void CComplexPolygon::reverse() { vertices_.reverse(); }

void CComplexPolygon::getBoundingBox(SVector& min, SVector& max) const {
    const int n = vertexCount();
    if (n == 0) {
        // An empty ring gives two equal default corners, which a caller cannot tell from the box
        // of a single point there.
        min = max = SVector();
        return;
    }
    min = max = *vertexAt(0);
    for (int i = 1; i < n; ++i) widenBox(min, max, *vertexAt(i));
}

// Shoelace sum over the x-z plane. The square (0,0), (2,0), (2,2), (0,2) adds 0 + 4 + 4 + 0,
// giving 4; in reverse order it gives -4.
double CComplexPolygon::signedArea() const {
    const int n = vertexCount();
    if (n < 3) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const SComplexVertex& a = *vertexAt(i);
        const SComplexVertex& b = *vertexAt((i + 1) % n);
        sum += a.x * b.z - b.x * a.z;
    }
    return 0.5 * sum;
}

double CComplexPolygon::area() const { return std::fabs(signedArea()); }

// Even-odd count of the edges met by a ray from p towards greater x.
bool CComplexPolygon::containsPoint(const SVector& p) const {
    const int n = vertexCount();
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const SComplexVertex& vi = *vertexAt(i);
        const SComplexVertex& vj = *vertexAt((i + 1) % n);
        const double di = vi.z - p.z;
        const double dj = vj.z - p.z;
        // A vertex level with p counts as below it, so a ray through a vertex shared by a rising
        // pair of edges counts once. The test also drops horizontal edges, which keeps dj - di
        // from being zero in the division.
        if ((di > 0) == (dj > 0)) continue;
        // The quotient is the x of the crossing relative to p. For p = (0, 0) and an edge from (3,
        // -1) to (3, 1) it is (3 + 3) / 2 = 3, to the right, and toggles the state.
        if ((dj * (vi.x - p.x) - di * (vj.x - p.x)) / (dj - di) > 0) inside = !inside;
    }
    return inside;
}

bool CComplexPolygon::segmentCrossesOutline(const SVector& a, const SVector& b) const {
    const int n = vertexCount();
    for (int i = 0; i < n; ++i)
        if (segmentsCross(a, b, *vertexAt(i), *vertexAt((i + 1) % n))) return true;
    return false;
}

bool CComplexPolygon::rectCrossesOutline(const SVector& corner0, const SVector& corner1) const {
    // The two given corners are opposite ones; these are the other two, and the four sides are
    // tested in ring order.
    const SVector c01(corner1.x, 0.0, corner0.z);
    const SVector c10(corner0.x, 0.0, corner1.z);
    return segmentCrossesOutline(corner0, c01) || segmentCrossesOutline(c01, corner1) ||
           segmentCrossesOutline(corner1, c10) || segmentCrossesOutline(c10, corner0);
}

// One corner stands for all four, since a border that leaves the ring has to cross the outline.
// Mere touching is not a crossing.
bool CComplexPolygon::containsRect(const SVector& corner0, const SVector& corner1) const {
    return containsPoint(corner0) && !rectCrossesOutline(corner0, corner1);
}

void CComplexPolygon::removeCloseVertices() {
    const int n = vertexCount();
    if (n <= 1) return;
    const double tolerance = owner_ ? owner_->getTolerance() : kDefaultVertexTolerance;
    CComplexVertexList kept;
    kept.append(vertexAt(0));
    // Each vertex is compared with its predecessor in the ring as it was, removed or not.
    for (int i = 1; i < n; ++i) {
        // With a tolerance of 0.2, points at x = 0, 0.15, 0.3 and 5 leave 0 and 5: 0.3 is measured
        // against 0.15, although that one was dropped.
        SComplexVertex* v = vertexAt(i);
        if ((*v - *vertexAt(i - 1)).length() > tolerance) kept.append(v);
    }
    // The loop never compares across the ring's closure, so the last kept vertex is checked
    // against the first here. List positions are 1-based, which makes count() the last one.
    if (kept.count() > 1 && (*kept.last() - *kept.first()).length() <= tolerance) kept.removeAt(kept.count());
    vertices_ = std::move(kept);
}

bool CComplexPolygon::isSelfIntersecting() const {
    const int n = vertexCount();
    for (int i = 0; i + 1 < n; ++i) {
        const SComplexVertex& a = *vertexAt(i);
        const SComplexVertex& b = *vertexAt(i + 1);
        for (int j = i + 2; j < n; ++j) {
            const int jn = (j + 1) % n;
            // Edge j then ends where edge i starts, so the two are neighbours. This happens for i
            // = 0 and the closing edge; the neighbour on the other side is skipped by starting at
            // i + 2.
            if (jn == i) continue;
            if (segmentsCross(a, b, *vertexAt(j), *vertexAt(jn))) return true;
        }
    }
    return false;
}

void CComplexPolygon::copyFrom(const CComplexPolygon& other) {
    // Copying onto itself would empty the list before reading it.
    if (&other == this) return;
    owner_ = other.owner_;
    vertices_.removeAll();
    const int n = other.vertexCount();
    for (int i = 0; i < n; ++i) {
        SComplexVertex* v = other.vertexAt(i);
        // The copy joins the other polygon's set. The unforced addVertex reuses a pool vertex
        // within the tolerance, so the copy shares vertices instead of growing the pool. Without
        // an owner the pointers themselves are shared.
        vertices_.append(owner_ ? owner_->addVertex(*v, false) : v);
    }
    spare_ = other.spare_;
    recordIndex_ = other.recordIndex_;
}

CComplexPolygon* CComplexPolygon::clone() const {
    auto* copy = new (std::nothrow) CComplexPolygon(owner_);
    if (!copy) {
        GTFO("No memory to clone complex polygon");
        return nullptr;
    }
    copy->copyFrom(*this);
    // The clone is in no set's polygon list, so the caller must delete it or hand it over.
    return copy;
}

int CComplexPolygon::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pvrt"): {
            std::int32_t count = 0;
            stream.readInt(count);
            for (std::int32_t k = 0; k < count; ++k) {
                // A count larger than the stream holds stops at its end.
                if (stream.atEnd()) {
                    badReference_ = true;
                    break;
                }
                std::int32_t index = 0;
                stream.readInt(index);
                SComplexVertex* v = owner_ ? owner_->vertexAt(index) : nullptr;
                if (v)
                    vertices_.append(v);
                else
                    badReference_ = true;
            }
            // A negative count skips the loop and would otherwise pass for an empty ring.
            if (count < 0) badReference_ = true;
            return kHandled;
        }
        case makeTag("rndx"):
            stream.readInt(recordIndex_);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CComplexPolygon::writeBody(CStream& stream) {
    if (stream.callerIs("levl") || stream.callerIs("sveh")) return;
    // The tag is left out for -1, which is also the value a new polygon starts with, so a reader
    // gets the same state back.
    if (recordIndex_ != -1) {
        stream.writeTag("rndx", "---- record index ----");
        stream.writeInt(recordIndex_);
    }
    stream.writeTag("pvrt", "---- vertex reference list ----");
    const int n = vertexCount();
    stream.writeInt(n);
    for (int i = 0; i < n; ++i) stream.writeInt(owner_ ? owner_->vertexIndex(vertexAt(i)) : -1);
}

void CComplexPolygon::writeModelFace(std::FILE* file) const {
    const int n = vertexCount();
    std::fprintf(file, "1,%d,x\n", n);
    for (int i = n - 1; i >= 0; --i)
        std::fprintf(file, "%d,0.0,255.0\n", owner_ ? owner_->vertexIndex(vertexAt(i)) : -1);
}

// Expects an empty ring: the final reversal turns the whole list, and a failure empties it.
bool CComplexPolygon::readModelFace(std::FILE* file) {
    int first = 0;
    int count = 0;
    char word[16];
    // The width of 15 leaves room for the terminating zero in `word`.
    if (std::fscanf(file, "%d,%d,%15s\n", &first, &count, word) != 3 || count < 0) return false;
    for (int k = 0; k < count; ++k) {
        int index = 0;
        float a = 0;
        float b = 0;
        SComplexVertex* v = nullptr;
        if (std::fscanf(file, "%d,%f,%f\n", &index, &a, &b) == 3 && owner_) v = owner_->vertexAt(index);
        if (!v) {
            vertices_.removeAll();
            return false;
        }
        vertices_.append(v);
    }
    // Faces are written last vertex first.
    vertices_.reverse();
    return true;
}

void CComplexPolygon::saveModel(const char* name) {
    // The reversal comes before the file is opened, so the ring stays reversed even when saving
    // fails.
    if (signedArea() < 0) reverse();
    OwnedFile file(openFileInFolder("models", name, "w"));
    if (!file) {
        GTFO("Can't open file for saving");
        return;
    }
    const int n = vertexCount();
    std::FILE* f = file.get();
    std::fprintf(f, "%d\n", n);
    for (int i = 0; i < n; ++i) {
        const SComplexVertex& v = *vertexAt(i);
        std::fprintf(f, "%lf,%lf,%lf\n", v.x, v.y, v.z);
    }
    std::fprintf(f, "1\n");
    std::fprintf(f, "1,%d,x\n", n);
    // These are ring positions, matching the vertex lines just written, not pool indices. They run
    // backwards as in writeModelFace.
    for (int i = n - 1; i >= 0; --i) std::fprintf(f, "%d,0.0,255.0\n", i);
    std::fprintf(f, "%d\n%d\n", 0, 0);
}

void CComplexPolygon::toShapeRecord(SShapeRecord& record) const {
    const int n = vertexCount();
    freeShapeRecord(record);
    record.numParts = 1;
    // A shapefile ring repeats its first point: 4 vertices give 5 points and parts {0, 5}, the
    // second entry marking the end. An empty ring gives no points, so the modulo by n below is
    // never reached with zero.
    record.numPoints = n > 0 ? n + 1 : 0;
    record.parts = {0, record.numPoints};
    record.points.reserve(static_cast<std::size_t>(record.numPoints));
    for (int i = 0; i < record.numPoints; ++i) {
        const SComplexVertex& v = *vertexAt(i % n);
        record.points.push_back({v.x, v.z});
    }
    SVector min;
    SVector max;
    getBoundingBox(min, max);
    record.box[0] = min.x;
    record.box[1] = min.z;
    record.box[2] = max.x;
    record.box[3] = max.z;
}
