// Decomposition of counter-clockwise polygons: ear-clipping triangulation and the split into
// convex pieces of at most eight vertices. Both work in loops, so a ring of any size leaves
// the call stack alone.
#include <memory>
#include <utility>
#include <vector>

#include "core/terrain/complexpolygon.h"
#include "support/gtfo.h"

namespace {

// Bounds the output: a convex ring of 8 is kept, while one of 9 is cut at 0 and 4 into pieces of 6
// and 5 vertices.
constexpr int kMaxConvexPieceVertices = 8;

// Adding n first keeps the left side of % from going negative: for i = 0 and n = 5 the result is
// 4, not -1.
int ringPrevious(int i, int n) { return (i - 1 + n) % n; }
int ringNext(int i, int n) { return (i + 1) % n; }

// A piece of the target made from the ring positions, in order.
std::unique_ptr<CComplexPolygon> makePiece(CComplexPolygonSet* target, const CComplexPolygon& source,
                                           std::initializer_list<int> positions) {
    std::unique_ptr<CComplexPolygon> piece(target->NewPolygon(target, &source));
    // An unforced add returns a pool vertex within the tolerance if there is one, so pieces on
    // both sides of a cut share its ends.
    for (int i : positions) piece->appendVertex(target->addVertex(*source.vertexAt(i), false));
    return piece;
}

}  // namespace

// Tells whether the diagonal from a to b starts out into the interior at a, for a
// counter-clockwise ring. It looks only at the corner at a; isDiagonalClear has to confirm that
// nothing lies in the way.
bool CComplexPolygon::isDiagonalInCone(int a, int b) const {
    const int n = vertexCount();
    const SComplexVertex& va = *vertexAt(a);
    const SComplexVertex& va0 = *vertexAt(ringPrevious(a, n));
    const SComplexVertex& va1 = *vertexAt(ringNext(a, n));
    const SComplexVertex& vb = *vertexAt(b);
    // At a convex or straight corner, b must lie clearly between the two edges. In the square (0,
    // 0), (10, 0), (10, 10), (0, 10) with a = 0 and b = 2, both orientations are 100.
    if (orientation(va, va1, va0) >= 0)
        return orientation(va, vb, va0) > kLeftTolerance && orientation(vb, va, va1) > kLeftTolerance;
    // A reflex corner: the diagonal only has to leave the outside cone.
    return !(orientation(va, vb, va1) >= 0 && orientation(vb, va, va0) >= 0);
}

bool CComplexPolygon::isDiagonalClear(int a, int b) const {
    const int n = vertexCount();
    const SComplexVertex& va = *vertexAt(a);
    const SComplexVertex& vb = *vertexAt(b);
    for (int i = 0; i < n; ++i) {
        const int j = ringNext(i, n);
        // Edges that end at a or b touch the diagonal there by nature and would always be
        // rejected.
        if (i == a || j == a || i == b || j == b) continue;
        const SComplexVertex& e0 = *vertexAt(i);
        const SComplexVertex& e1 = *vertexAt(j);
        // segmentsCross reports proper crossings only, so the four point tests catch a vertex
        // lying on the diagonal, an end touching an edge, and overlaps.
        if (segmentsCross(va, vb, e0, e1) || pointOnSegment(va, vb, e0) || pointOnSegment(va, vb, e1) ||
            pointOnSegment(e0, e1, va) || pointOnSegment(e0, e1, vb))
            return false;
    }
    return true;
}

// Straight corners count as convex. The index is written only when the answer is false, and rings
// of up to three vertices pass whatever their direction.
bool CComplexPolygon::isConvex(int& reflexIndex) const {
    const int n = vertexCount();
    if (n <= 3) return true;
    // Every corner, the one at vertex 0 included.
    for (int i = 0; i < n; ++i) {
        const int j = ringNext(i, n);
        if (orientation(*vertexAt(i), *vertexAt(j), *vertexAt(ringNext(j, n))) < 0) {
            reflexIndex = j;
            return false;
        }
    }
    return true;
}

void CComplexPolygon::splitAtDiagonal(int a, int b, CComplexPolygon* first, CComplexPolygon* second) const {
    // Makes the order of the two ends irrelevant, as the range tests below need a <= b.
    if (b < a) std::swap(a, b);
    const int n = vertexCount();
    for (int i = 0; i < n; ++i) {
        const SComplexVertex& v = *vertexAt(i);
        // Both ends go to both pieces. With n = 6, a = 1 and b = 4, the first gets 0, 1, 4, 5 and
        // the second 1, 2, 3, 4, each in the ring's own direction.
        if (i <= a || i >= b) first->appendVertex(first->owner()->addVertex(v, false));
        if (a <= i && i <= b) second->appendVertex(second->owner()->addVertex(v, false));
    }
}

void CComplexPolygon::triangulateInto(CComplexPolygonSet* target) {
    if (vertexCount() < 3) return;
    if (vertexCount() == 3) {
        target->addPolygonChecked(this, kSelfIntersectionLimit);
        return;
    }
    // One ear per round, always the first one from vertex 0; the remainder shrinks by its tip.
    CComplexPolygon work(owner_);
    // Ears are cut from a copy, so the caller's ring keeps all its vertices.
    work.copyFrom(*this);
    for (;;) {
        const int n = work.vertexCount();
        if (n < 3) return;
        if (n == 3) {
            target->addPolygonChecked(&work, kSelfIntersectionLimit);
            return;
        }
        int ear = -1;
        for (int i = 0; i < n && ear < 0; ++i) {
            // This is the far end of the diagonal; the corner cut off is the one between, i + 1. A
            // square gives the triangles 0, 1, 2 and then 0, 2, 3.
            const int tip = (i + 2) % n;
            if (work.isDiagonalInCone(i, tip) && work.isDiagonalClear(i, tip)) ear = i;
        }
        // No ear: the rest is not simple, or all its corners are straight.
        if (ear < 0) return;
        auto triangle = makePiece(target, work, {ear, (ear + 1) % n, (ear + 2) % n});
        target->addPolygonChecked(triangle.get(), kSelfIntersectionLimit);
        // The list counts from 1, hence the added 1. With n = 5 and ear = 4 the corner is position
        // 0, removed as entry 1.
        work.vertices().removeAt(static_cast<uint32_t>((ear + 1) % n) + 1);
    }
}

void SplitIntoSmallConvex(CComplexPolygon* polygon, CComplexPolygonSet* target) {
    // Pieces still to split, the next one last; the caller's polygon is not ours to delete.
    struct SPending {
        CComplexPolygon* polygon;
        // Empty for the caller's polygon; otherwise it keeps the piece alive for as long as it
        // waits or is being split.
        std::unique_ptr<CComplexPolygon> owned;
    };
    std::vector<SPending> pending;
    pending.push_back({polygon, nullptr});
    while (!pending.empty()) {
        // The entry is moved out before the pop, so the pushes at the end of the round cannot
        // disturb the polygon in use.
        SPending current = std::move(pending.back());
        pending.pop_back();
        CComplexPolygon* p = current.polygon;
        const int n = p->vertexCount();
        if (n < 3) {
            GTFO("Can't split degenerate polygon");
            return;
        }
        if (p->signedArea() <= 0) {
            GTFO("Polygon does not go counter clockwise");
            return;
        }
        int reflex = 0;
        int cutA = -1;
        int cutB = -1;
        const bool convex = p->isConvex(reflex);
        if (convex) {
            if (n <= kMaxConvexPieceVertices) {
                target->addPolygonChecked(p, kSelfIntersectionLimit);
                continue;
            }
            // In a convex ring no diagonal search is needed, and halving keeps the number of
            // rounds small: 20 vertices give 11 and 11, and each of these 7 and 6.
            cutA = 0;
            cutB = n / 2;
        } else {
            for (int i = 0; i < n && cutA < 0; ++i) {
                for (int j = i + 2; j < i + n; ++j) {
                    const int k = j % n;
                    // Neighbours have no diagonal between them. For n = 6 and i = 2, j runs up to
                    // 7, which is position 1, the vertex before i.
                    if (k == ringNext(i, n) || i == ringNext(k, n)) continue;
                    if (p->isDiagonalInCone(i, k) && p->isDiagonalClear(i, k)) {
                        cutA = i;
                        cutB = k;
                        break;
                    }
                }
            }
            if (cutA < 0) {
                p->saveModel("broke.mdl");
                GTFO("Wrote broke.mdl as bad case");
                return;
            }
        }
        std::unique_ptr<CComplexPolygon> first(target->NewPolygon(target, p));
        std::unique_ptr<CComplexPolygon> second(target->NewPolygon(target, p));
        p->splitAtDiagonal(cutA, cutB, first.get(), second.get());
        // Halves of a convex ring are not examined here; the area test at the top meets them when
        // they are taken from the stack.
        if (!convex) {
            const char* bad = first->signedArea() <= 0    ? "bad vertex order1.  wrote order.mdl order1.mdl order2.mdl"
                              : second->signedArea() <= 0 ? "bad vertex order2.  wrote order.mdl order1.mdl order2.mdl"
                                                          : nullptr;
            if (bad) {
                p->saveModel("order.mdl");
                first->saveModel("order1.mdl");
                second->saveModel("order2.mdl");
                GTFO("%s", bad);
                return;
            }
        }
        CComplexPolygon* firstPiece = first.get();
        CComplexPolygon* secondPiece = second.get();
        // The second piece is pushed first, so the first one is split next and its parts reach the
        // target earlier.
        pending.push_back({secondPiece, std::move(second)});
        pending.push_back({firstPiece, std::move(first)});
    }
}

void CComplexPolygonSet::triangulateInto(CComplexPolygonSet* target) {
    // Entries count from 1. The count is read anew each round, so the target has to be another
    // set, or the loop would also visit the pieces it adds.
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        polygons_.at(i)->triangulateInto(target);
        // Now and then the pieces' shared vertices are merged, and once at the end.
        if (i > 1 && (i - 1) % 20 == 0) target->cleanUp();
    }
    target->cleanUp();
}

void CComplexPolygonSet::splitAllIntoSmallConvex(CComplexPolygonSet* target) {
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        SplitIntoSmallConvex(polygons_.at(i), target);
        // Runs after polygons 21, 41 and so on; i > 1 keeps it from running after the first, where
        // the remainder is zero too.
        if (i > 1 && (i - 1) % 20 == 0) target->cleanUp();
    }
    target->cleanUp();
}
