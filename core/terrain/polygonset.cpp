// The polygon set: its x-ordered vertex pool, editing, clean-up, queries and transforms.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/base/stream.h"
#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/terrain/complexpolygon.h"
#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Straight-line distance over x, y and z, so two vertices on the same spot of the map but at
// different heights count as apart.
double poolDistance(const SVector& a, const SVector& b) { return (a - b).length(); }

// A mark chain longer than this can only come from marks that loop.
constexpr int kMaxMarkChain = 50000;

// Exact-equality key of a position; -0 and +0 are one key, as == has them.
struct SExactKey {
    double x, y, z;
    bool operator==(const SExactKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct SExactKeyHash {
    std::size_t operator()(const SExactKey& k) const {
        auto bits = [](double v) {
            std::uint64_t b = 0;
            // Equal keys must hash alike. -0.0 and 0.0 compare equal but differ in their sign bit,
            // so both are turned into 0.0 before the bits are taken.
            v = v == 0.0 ? 0.0 : v;
            std::memcpy(&b, &v, sizeof b);
            return b;
        };
        std::uint64_t h = bits(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= bits(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= bits(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

}  // namespace

CComplexPolygonSet::CComplexPolygonSet() = default;

CComplexPolygonSet::~CComplexPolygonSet() { clear(); }

// The set owns its polygons and its pool vertices, while the rings only point into the pool.
// Vertices are therefore deleted through the pool, once each, and not through the rings that share
// them. List positions run from 1 to count().
void CComplexPolygonSet::clear() {
    for (uint32_t i = 1; i <= polygons_.count(); ++i) delete polygons_.at(i);
    polygons_.removeAll();
    for (uint32_t i = 1; i <= pool_.count(); ++i) delete pool_.at(i);
    pool_.removeAll();
}

void CComplexPolygonSet::readStarting() { readFailed_ = false; }

// Polygons in the stream refer to vertices by pool position, so ordering has to wait until reading
// is done. The first step down in x triggers the sort. Sorting moves pointers and not vertices, so
// the rings just read stay valid.
void CComplexPolygonSet::readFinished() {
    for (uint32_t i = 2; i <= pool_.count(); ++i) {
        if (pool_.at(i)->x < pool_.at(i - 1)->x) {
            sortVertices();
            return;
        }
    }
}

int CComplexPolygonSet::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("poly"): {
            CComplexPolygon* polygon = NewPolygon(this);
            polygon->readFrom(stream, 1);
            // A polygon with a reference that can't be resolved is dropped and recorded in
            // readFailed_. The tag still counts as handled, so reading goes on with the next one.
            if (polygon->hasBadReference()) {
                readFailed_ = true;
                delete polygon;
            } else {
                appendPolygon(polygon);
            }
            return kHandled;
        }
        case makeTag("vert"):
        case makeTag("vrt2"): {
            std::int32_t count = 0;
            stream.readInt(count);
            // Forced: the pool keeps the stream's order, which the references address.
            for (std::int32_t k = 0; k < count && !stream.atEnd(); ++k) {
                SVector v;
                stream.readVector(v);
                addVertex(v, true);
            }
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writing changes the set: the clean-up drops unused vertices, merges duplicates and removes
// polygons with fewer than three vertices. It runs before the caller is looked at, so it happens
// even when nothing is written. Indices and vertex pointers held from before may no longer be
// valid.
void CComplexPolygonSet::writeBody(CStream& stream) {
    cleanUp();
    if (stream.callerIs("levl") || stream.callerIs("sveh")) return;
    // The pool goes out before the polygons, since a reader needs the vertices in place before a
    // polygon can refer to them.
    stream.writeTag("vert", "---- vertex pool ----");
    stream.writeInt(vertexCount());
    for (uint32_t i = 1; i <= pool_.count(); ++i) stream.writeVector(*pool_.at(i));
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        stream.writeTag("poly", "---- polygon ----");
        polygons_.at(i)->writeTo(stream, nullptr, nullptr);
    }
}

int CComplexPolygonSet::polygonCount() const { return static_cast<int>(polygons_.count()); }

int CComplexPolygonSet::vertexCount() const { return static_cast<int>(pool_.count()); }

// Returns a zero-based index, looking for this very vertex object and not for an equal position.
// The binary search is a shortcut; the linear search at the end gives the answer when the pool is
// out of order or the pointer is null.
int CComplexPolygonSet::vertexIndex(const SComplexVertex* vertex) const {
    // In an x-ordered pool the vertex lies in the run of its x; elsewhere (forced appends,
    // a vertex of another pool) the whole pool is searched.
    const uint32_t n = pool_.count();
    if (vertex && n > 0) {
        // The first position whose x is not below the vertex's, if the pool is in order.
        uint32_t lo = 1;
        uint32_t hi = n + 1;
        // With x values 0, 0, 10, 10, 20 and a vertex at 10, the bounds go from 1 and 6 to 1 and
        // 3, then 3 and 3. The run to scan is then positions 3 and 4.
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (pool_.at(mid)->x < vertex->x)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (uint32_t i = lo; i <= n && pool_.at(i)->x == vertex->x; ++i)
            if (pool_.at(i) == vertex) return static_cast<int>(i) - 1;
    }
    return static_cast<int>(pool_.findIndex(const_cast<SComplexVertex*>(vertex))) - 1;
}

void CComplexPolygonSet::setTolerance(double tolerance) { tolerance_ = tolerance; }

double CComplexPolygonSet::getTolerance() const { return tolerance_; }

// Callers count from 0 and the list from 1. A negative index is caught before the cast, which
// would turn it into a huge unsigned number.
CComplexPolygon* CComplexPolygonSet::polygonAt(int index) const {
    return index < 0 ? nullptr : polygons_.at(static_cast<uint32_t>(index) + 1);
}

SComplexVertex* CComplexPolygonSet::vertexAt(int index) const {
    return index < 0 ? nullptr : pool_.at(static_cast<uint32_t>(index) + 1);
}

// Needs the pool in ascending x order. Distance is tested on the vertices the search probes and,
// once a probe has exactly the position's x, on its neighbours with that x. On a hit, index is the
// vertex's zero-based place. On a miss, it is the place after which a new vertex belongs, with -1
// for the front.
SComplexVertex* CComplexPolygonSet::findVertex(const SVector& position, int& index) const {
    // lo and hi are 1-based pool positions; every vertex at or before lo lies west of the position.
    int lo = 0;
    int hi = vertexCount();
    while (lo < hi) {
        // Rounding up keeps the loop moving. With lo 1 and hi 2 the probe is 2; rounded down it
        // would be 1, and lo = mid would change nothing.
        const int mid = (lo + hi + 1) / 2;
        SComplexVertex* p = pool_.at(static_cast<uint32_t>(mid));
        if (poolDistance(*p, position) <= tolerance_) {
            index = mid - 1;
            return p;
        }
        if (p->x > position.x) {
            hi = mid - 1;
        } else if (p->x < position.x) {
            lo = mid;
        } else {
            // A run of equal x: its near twin may lie on either side of the probe.
            for (int k = mid - 1; k >= std::max(lo, 1); --k) {
                SComplexVertex* q = pool_.at(static_cast<uint32_t>(k));
                if (q->x != position.x) break;
                if (poolDistance(*q, position) <= tolerance_) {
                    index = k - 1;
                    return q;
                }
            }
            for (int k = mid + 1; k <= hi; ++k) {
                SComplexVertex* q = pool_.at(static_cast<uint32_t>(k));
                if (q->x != position.x) break;
                if (poolDistance(*q, position) <= tolerance_) {
                    index = k - 1;
                    return q;
                }
            }
            // A new vertex goes beside the probe, keeping the pool in x order.
            index = mid - 1;
            return nullptr;
        }
    }
    // lo is now the number of vertices west of the position. For x values 0, 10, 20 and a position
    // at 15, lo ends at 2 and index at 1, so the new vertex goes between 10 and 20.
    index = lo - 1;
    return nullptr;
}

SComplexVertex* CComplexPolygonSet::findVertex(const SVector& position) const {
    int index = 0;
    return findVertex(position, index);
}

// Unforced, this returns the vertex findVertex comes up with, so rings can share it, and makes a
// new one only on a miss. Forced, it skips the search and appends, which may break the x order
// until sortVertices runs. The set owns the result either way.
SComplexVertex* CComplexPolygonSet::addVertex(const SVector& position, bool forced) {
    int index = -1;
    if (!forced) {
        if (SComplexVertex* found = findVertex(position, index)) return found;
    }
    auto* v = new (std::nothrow) SComplexVertex(position);
    if (!v) {
        GTFO("No memory for new complex vertex");
        return nullptr;
    }
    return placeVertex(v, index, forced);
}

// index is what a failed findVertex left behind. The list's insertAfter counts from 1, so index 1
// inserts after the second vertex and -1 becomes 0, the front.
SComplexVertex* CComplexPolygonSet::placeVertex(SComplexVertex* vertex, int index, bool forced) {
    if (forced || pool_.count() == 0)
        pool_.append(vertex);
    else
        pool_.insertAfter(static_cast<uint32_t>(index + 1), vertex);
    return vertex;
}

// Works as addVertex does, but a new vertex is copied whole from the given one instead of being
// built from its position alone.
SComplexVertex* CComplexPolygonSet::addVertexCopy(const SComplexVertex& vertex, bool forced) {
    int index = -1;
    if (!forced) {
        if (SComplexVertex* found = findVertex(vertex, index)) return found;
    }
    auto* v = new (std::nothrow) SComplexVertex(vertex);
    if (!v) {
        GTFO("No memory for cloned complex vertex");
        return nullptr;
    }
    return placeVertex(v, index, forced);
}

// Pointers into the pool stay valid, but indices don't, including those kept in mark and
// mergeMark. Vertices of equal x may end up in either order. The early return also keeps slotAt
// away from an empty list.
void CComplexPolygonSet::sortVertices() {
    if (pool_.count() < 2) return;
    SComplexVertex** items = pool_.slotAt(1);
    std::sort(items, items + pool_.count(),
              [](const SComplexVertex* a, const SComplexVertex* b) { return a->x < b->x; });
}

// Takes ownership without cloning, so the polygon must already have this set as owner and use its
// pool vertices, as the one built in handleTag does.
void CComplexPolygonSet::appendPolygon(CComplexPolygon* polygon) { polygons_.append(polygon); }

// The set keeps a clone and the caller keeps the original. Neither the orientation nor the number
// of vertices is checked here; addPolygonChecked looks at the orientation.
void CComplexPolygonSet::addPolygon(const CComplexPolygon* polygon) {
    CComplexPolygon* copy = polygon->clone();
    if (!copy) return;
    rehome(copy);
    polygons_.append(copy);
}

// Moves a clone from another set's pool into this one. Its positions go through an unforced
// addVertex, so a corner may be matched to a vertex already here, which is how neighbouring
// polygons come to share an edge.
void CComplexPolygonSet::rehome(CComplexPolygon* copy) {
    if (copy->owner() == this) return;
    // The copy's own ring, so an orientation fixed on the copy stays fixed.
    std::vector<SComplexVertex*> ring;
    // The pointers are gathered before the ring is emptied. The vertices themselves belong to the
    // former owner's pool and are only read here.
    for (int i = 0; i < copy->vertexCount(); ++i) ring.push_back(copy->vertexAt(i));
    copy->setOwner(this);
    copy->removeAllVertices();
    for (SComplexVertex* v : ring) copy->appendVertex(addVertex(*v, false));
}

// Stores the ring with a signed area that isn't negative, reversing the copy if need be. The
// self-intersection test is made for rings below limit vertices: with a limit of 100, a ring of 99
// is tested and one of 100 goes in untested. False means that nothing was added.
bool CComplexPolygonSet::addPolygonChecked(const CComplexPolygon* polygon, int limit) {
    CComplexPolygon* copy = polygon->clone();
    if (!copy) return false;
    if (copy->signedArea() < 0) copy->reverse();
    if (copy->vertexCount() < limit && copy->isSelfIntersecting()) {
        delete copy;
        return false;
    }
    rehome(copy);
    polygons_.append(copy);
    return true;
}

void CComplexPolygonSet::addPolygonsOf(const CComplexPolygonSet& other) {
    for (uint32_t i = 1; i <= other.polygons_.count(); ++i) addPolygon(other.polygons_.at(i));
}

// The set is rebuilt from the other's polygons, so vertices no polygon uses don't come across.
// This set's own tolerance stays and decides which vertices merge.
void CComplexPolygonSet::assign(const CComplexPolygonSet& other) {
    // Without this check, clear() would delete the very polygons that are about to be copied.
    if (&other == this) return;
    clear();
    addPolygonsOf(other);
}

CComplexPolygonSet* CComplexPolygonSet::clone() const {
    auto* copy = new (std::nothrow) CComplexPolygonSet;
    if (!copy) {
        GTFO("No memory for clone of CComplexPolygonSet");
        return nullptr;
    }
    copy->assign(*this);
    return copy;
}

// The polygon is deleted, so the caller's pointer is dead after a true result. False means that it
// isn't in this set and nothing was touched.
bool CComplexPolygonSet::removePolygon(CComplexPolygon* polygon) {
    for (uint32_t i = polygons_.count(); i >= 1; --i) {
        if (polygons_.at(i) == polygon) {
            removePolygonAt(static_cast<int>(i) - 1);
            return true;
        }
    }
    return false;
}

// An index out of range is ignored. The ring's vertices stay in the pool, where other polygons may
// share them, until removeUnusedVertices sweeps them.
void CComplexPolygonSet::removePolygonAt(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= polygons_.count()) return;
    delete polygons_.removeAt(static_cast<uint32_t>(index) + 1);
}

void CComplexPolygonSet::removeVertex(SComplexVertex* vertex) {
    for (uint32_t i = 1; i <= polygons_.count();) {
        CComplexPolygon* polygon = polygons_.at(i);
        CComplexVertexList& ring = polygon->vertices();
        // A ring may hold the same vertex more than once, so removal repeats until none is left.
        while (ring.remove(vertex)) {
        }
        // Two points enclose nothing, so the polygon goes as well. i isn't advanced then, because
        // the next polygon has moved into this slot.
        if (polygon->vertexCount() < 3) {
            removePolygon(polygon);
            continue;
        }
        ++i;
    }
    // The vertex is deleted last, when no ring of this set points to it, and only if it was in
    // this pool.
    if (pool_.remove(vertex)) delete vertex;
}

// Mark and sweep: marks are cleared, set to 1 through the rings, and the vertices still at 0 are
// deleted. Survivors keep their order, so a pool ordered by x stays so. Whatever mark held before
// is lost.
void CComplexPolygonSet::removeUnusedVertices() {
    for (uint32_t i = 1; i <= pool_.count(); ++i) pool_.at(i)->mark = 0;
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        const CComplexPolygon* polygon = polygons_.at(i);
        for (int k = 0; k < polygon->vertexCount(); ++k) polygon->vertexAt(k)->mark = 1;
    }
    CComplexVertexList kept;
    for (uint32_t i = 1; i <= pool_.count(); ++i) {
        SComplexVertex* v = pool_.at(i);
        if (v->mark == 0)
            delete v;
        else
            kept.append(v);
    }
    pool_ = std::move(kept);
}

void CComplexPolygonSet::mergeDuplicateVertices() {
    // Each vertex is marked with the first earlier pool vertex of exactly its position.
    const int n = vertexCount();
    std::unordered_map<SExactKey, int, SExactKeyHash> firstAt;
    firstAt.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        SComplexVertex* v = vertexAt(i);
        // -1 means the vertex is kept. For positions A, B, A, A the marks are -1, -1, 0, 0. They
        // name the first holder, which is itself kept, so one step finds the replacement.
        v->mergeMark = -1;
        // NaN equals nothing, not even itself, so such a vertex can't match another and is kept.
        if (std::isnan(v->x) || std::isnan(v->y) || std::isnan(v->z)) continue;
        auto [at, added] = firstAt.try_emplace(SExactKey{v->x, v->y, v->z}, i);
        if (!added) v->mergeMark = at->second;
    }
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        CComplexPolygon* polygon = polygons_.at(i);
        // The marks are indices into this pool and mean nothing for the vertices of a polygon that
        // belongs to another set.
        if (polygon->owner() != this) {
            GTFO("Polygon is not a member of this set");
            return;
        }
        CComplexVertexList& ring = polygon->vertices();
        for (uint32_t k = 1; k <= ring.count(); ++k) {
            SComplexVertex* v = ring.at(k);
            // Rings are redirected while the pool is still complete. The duplicates are deleted
            // only after this loop; otherwise the marks and ring pointers would lead to freed
            // vertices.
            if (v->mergeMark != -1) ring.setAt(k, vertexAt(v->mergeMark));
        }
        polygon->removeCloseVertices();
    }
    CComplexVertexList kept;
    for (int i = 0; i < n; ++i) {
        SComplexVertex* v = vertexAt(i);
        if (v->mergeMark != -1)
            delete v;
        else
            kept.append(v);
    }
    pool_ = std::move(kept);
    removeDegeneratePolygons();
}

void CComplexPolygonSet::removeEmptyPolygons() {
    CComplexPolygonList kept;
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        CComplexPolygon* polygon = polygons_.at(i);
        if (polygon->vertexCount() == 0)
            delete polygon;
        else
            kept.append(polygon);
    }
    polygons_ = std::move(kept);
}

// A ring of two vertices or fewer encloses no area. The list is rebuilt in order, so the polygons
// after a dropped one move down and their indices change.
void CComplexPolygonSet::removeDegeneratePolygons() {
    CComplexPolygonList kept;
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        CComplexPolygon* polygon = polygons_.at(i);
        if (polygon->vertexCount() <= 2)
            delete polygon;
        else
            kept.append(polygon);
    }
    polygons_ = std::move(kept);
}

// Unused vertices go first, so that the merge handles only those some ring needs. Merging can
// shorten rings, so the check for polygons with too few vertices comes after it.
void CComplexPolygonSet::cleanUp() {
    removeUnusedVertices();
    mergeDuplicateVertices();
    removeDegeneratePolygons();
}

// Thins the pool by moving ring corners onto vertices no farther than distance away. The sort
// comes first because the inner loop relies on x order to stop early, and because marks are pool
// indices that a later sort would spoil.
void CComplexPolygonSet::reduceVertices(float distance) {
    sortVertices();
    const int n = vertexCount();
    for (int i = 0; i < n; ++i) vertexAt(i)->mark = -1;
    const double limit = distance;
    for (int i = 0; i + 1 < n; ++i) {
        const SComplexVertex& a = *vertexAt(i);
        for (int j = i + 1; j < n; ++j) {
            SComplexVertex& b = *vertexAt(j);
            // Later vertices lie at least as far east, so once the gap in x alone exceeds the
            // limit, none of them can be close enough.
            if (b.x - a.x > limit) break;
            // Marks point to a lower index and a later match overwrites an earlier one, so chains
            // form. With x values 0, 1, 2 and a limit of 1, vertex 2 points to 1 and 1 to 0, and
            // both end at vertex 0.
            if (poolDistance(a, b) <= limit) b.mark = i;
        }
    }
    for (uint32_t p = 1; p <= polygons_.count(); ++p) {
        CComplexVertexList& ring = polygons_.at(p)->vertices();
        for (uint32_t k = 1; k <= ring.count(); ++k) {
            SComplexVertex* v = ring.at(k);
            if (v->mark == -1) continue;
            int steps = 0;
            while (v->mark != -1) {
                if (++steps > kMaxMarkChain) {
                    GTFO("vertex reducing failed");
                    return;
                }
                // Follows the chain to an unmarked vertex, which is the one that survives the
                // sweep below.
                v = vertexAt(v->mark);
            }
            ring.setAt(k, v);
        }
    }
    CComplexVertexList kept;
    for (int i = 0; i < n; ++i) {
        SComplexVertex* v = vertexAt(i);
        if (v->mark != -1)
            delete v;
        else
            kept.append(v);
    }
    pool_ = std::move(kept);
    // Several corners of a ring may now be the same vertex. The clean-up tidies such rings and
    // drops the polygons left with fewer than three.
    cleanUp();
}

// The first polygon in list order wins where several overlap. index is left as it was when none
// contains the point.
bool CComplexPolygonSet::findPolygonContaining(const SVector& point, int& index) const {
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        if (polygons_.at(i)->containsPoint(point)) {
            index = static_cast<int>(i) - 1;
            return true;
        }
    }
    return false;
}

bool CComplexPolygonSet::containsPoint(const SVector& point) const {
    int index = 0;
    return findPolygonContaining(point, index);
}

CComplexPolygon* CComplexPolygonSet::polygonContainingRect(const SVector& corner0, const SVector& corner1) {
    for (uint32_t i = 1; i <= polygons_.count(); ++i)
        if (polygons_.at(i)->containsRect(corner0, corner1)) return polygons_.at(i);
    return nullptr;
}

// Goes through the whole pool, so it doesn't depend on x order. It returns the first vertex in
// pool order within the distance, limit included, which need not be the nearest.
SComplexVertex* CComplexPolygonSet::findVertexNear(const SVector& position, double distance) const {
    for (uint32_t i = 1; i <= pool_.count(); ++i)
        if (poolDistance(*pool_.at(i), position) <= distance) return pool_.at(i);
    return nullptr;
}

// The box is taken over the pool and not the rings, so vertices no polygon uses widen it too. An
// empty pool gives a default vector for both corners.
void CComplexPolygonSet::getBoundingBox(SVector& min, SVector& max) const {
    if (pool_.count() == 0) {
        min = max = SVector();
        return;
    }
    min = max = *pool_.at(1);
    for (uint32_t i = 2; i <= pool_.count(); ++i) widenBox(min, max, *pool_.at(i));
}

// Working on the pool moves a shared vertex once, however many rings use it. A common offset also
// leaves the x order as it was.
void CComplexPolygonSet::translate(const SVector& offset) {
    for (uint32_t i = 1; i <= pool_.count(); ++i) pool_.at(i)->addInPlace(offset);
}

void CComplexPolygonSet::scale(float factor) {
    for (uint32_t i = 1; i <= pool_.count(); ++i) {
        SComplexVertex& v = *pool_.at(i);
        v.x *= factor;
        v.y *= factor;
        v.z *= factor;
    }
}

void CComplexPolygonSet::toDegrees() {
    for (uint32_t i = 1; i <= pool_.count(); ++i) {
        SComplexVertex& v = *pool_.at(i);
        v.x /= 3600.0;
        // Longitudes past 180 continue from the west: 1260000 arc seconds are 350 degrees and
        // become -10. y isn't an angle and is left alone.
        if (v.x > 180.0) v.x -= 360.0;
        v.z /= 3600.0;
    }
}

// x and z go from degrees to arc seconds, so 90 becomes 324000, and x is wrapped. Heights are
// discarded: y is set to 0 and toDegrees doesn't bring it back.
void CComplexPolygonSet::toArcSeconds() {
    for (uint32_t i = 1; i <= pool_.count(); ++i) {
        SComplexVertex& v = *pool_.at(i);
        v.x = wrapLongitudeArcsec(v.x * 3600.0);
        v.y = 0.0;
        v.z *= 3600.0;
    }
}

CComplexPolygon* CComplexPolygonSet::NewPolygon(CComplexPolygonSet* owner) {
    auto* polygon = new (std::nothrow) CComplexPolygon(owner);
    if (!polygon) GTFO("No memory CComplexPolygonSet::NewPolygon");
    return polygon;
}

// The template passes on its record index alone. The new polygon has no vertices yet, and a null
// template is allowed.
CComplexPolygon* CComplexPolygonSet::NewPolygon(CComplexPolygonSet* owner, const CComplexPolygon* templatePolygon) {
    CComplexPolygon* polygon = NewPolygon(owner);
    if (polygon && templatePolygon) polygon->setRecordIndex(templatePolygon->recordIndex());
    return polygon;
}

CComplexPolygonSet* CComplexPolygonSet::NewPolygonSet() {
    auto* set = new (std::nothrow) CComplexPolygonSet;
    if (!set) GTFO("No memory for new complex polygon set");
    return set;
}

// Turns a screen point into the point where the ray from the eye through it meets the plane y = 0.
// A false result means there is no ground point to use.
bool CComplexPolygonSet::pickGroundPoint(int screenX, int screenY, SVector& point) const {
    SVector eye;
    CMini3D::getTranslation(eye);
    // The screen point's world position lies one view unit from the eye along its ray.
    float through[3] = {};
    CMini3D::screenToWorld(static_cast<float>(screenX), static_cast<float>(screenY), through);
    SVector eyePosition;
    CMini3D::getEyePosition(eyePosition);
    SVector direction = SVector(through[0], through[1], through[2]) - eyePosition;
    // The ray becomes a segment of 20000 units, so ground farther than that from the eye isn't
    // hit.
    direction.setLength(20000.0);
    double t = 0.0;
    return intersectSegmentPlane(eye, eye + direction, SVector(), SVector(0.0, 1.0, 0.0), t, point);
}

// The smallest polygon under the pointer wins, so one lying inside a larger one can still be
// picked. Between equal areas the earlier one stays, as the comparison is strict.
CComplexPolygon* CComplexPolygonSet::pickPolygon(int screenX, int screenY) {
    SVector ground;
    if (!pickGroundPoint(screenX, screenY, ground)) return nullptr;
    CComplexPolygon* best = nullptr;
    // This start value is a limit too: a polygon with an area of 1e8 or more isn't picked.
    double bestArea = 1e8;
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        CComplexPolygon* polygon = polygons_.at(i);
        if (!polygon->containsPoint(ground)) continue;
        const double a = polygon->area();
        if (a < bestArea) {
            bestArea = a;
            best = polygon;
        }
    }
    return best;
}

namespace {

// Into the fixed-point layer's vertex list (feet to 24.8 model units).
void transformVertexFeet(int index, const SVector& v) {
    // 256 units to the foot leave eight bits for the fraction, so 1.5 feet become 384.
    const std::int32_t point[3] = {roundToFixedWord(v.x * 256.0), roundToFixedWord(v.y * 256.0),
                                   roundToFixedWord(v.z * 256.0)};
    transformVertex(index, point);
}

}  // namespace

// Returns the vertex drawn nearest to the screen point, or null if none could be projected. There
// is no pick radius, so a caller that wants one must check the distance itself.
SComplexVertex* CComplexPolygonSet::pickVertex(int screenX, int screenY) {
    SComplexVertex* best = nullptr;
    double bestDistance = 1e6;
    for (uint32_t i = 1; i <= pool_.count(); ++i) {
        SComplexVertex* v = pool_.at(i);
        // Entry 0 of the shared vertex list is scratch space here; each vertex overwrites it and
        // whatever was there before.
        transformVertexFeet(0, *v);
        // Screen x and y (16.16); a clipped vertex carries its outcode with the sign bit set.
        const SPolygonVertex& projected = vertexList3D[0];
        if (projected.rest[1] < 0) continue;
        // The shift drops the 16 fraction bits, so distances are measured between whole pixels.
        const double dx = (projected.rest[1] >> 16) - screenX;
        const double dy = (projected.rest[2] >> 16) - screenY;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < bestDistance) {
            bestDistance = d;
            best = v;
        }
    }
    return best;
}

void CComplexPolygonSet::drawOutlines() {
    // Edge by edge through the first two list entries, so no ring outgrows the vertex list.
    static constexpr std::int32_t kEdge[2] = {0, 1};
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        const CComplexPolygon* polygon = polygons_.at(i);
        const int n = polygon->vertexCount();
        for (int j = 0; j < n; ++j) {
            transformVertexFeet(0, *polygon->vertexAt(j));
            // The remainder closes the ring: with four vertices, the edge from index 3 goes back
            // to 0. An empty ring doesn't enter the loop, so there is no division by zero.
            transformVertexFeet(1, *polygon->vertexAt((j + 1) % n));
            drawVertexLineStrip(2, kEdge);
        }
    }
}
