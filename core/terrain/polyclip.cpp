// Cutting polygons to one side of a line, to windows and at the 0/360 meridian. Pieces are
// built from the pool of a temporary set of the target's class, then cleaned into the target,
// so pieces meeting along a clip line share their vertices.
#include <array>
#include <utility>
#include <memory>

#include "core/terrain/complexpolygon.h"
#include "support/gtfo.h"

namespace {

// Edge classes against a clip boundary.
enum EClipEdge { kClipLeaving = 0, kClipEntering = 1, kClipBothKept = 2, kClipBothDropped = 3 };

constexpr double kArcsecPerDegree = 3600.0;
// Where kind 8 closes its pieces: just short of 360 degrees, so the pieces stay east of 180.
constexpr double kMeridianEastArcsec = 359.9999999 * kArcsecPerDegree;

// One clip boundary: which side is kept and where an edge crosses it.
class CClipBoundary {
public:
    // Kinds 0 to 3 use only `value`, kinds 4 to 7 only the two points, and 8 and 9 neither, so
    // callers pass empty points or 0 for the rest.
    CClipBoundary(int kind, const SVector& p0, const SVector& p1, double value) : kind_(kind), value_(value) {
        if (kind < 4 || kind > 7) return;
        // Kinds 4 and 7 use the rectangle's other diagonal.
        const bool other = kind == 4 || kind == 7;
        // With p0 = (0, 2) and p1 = (10, 6), kinds 5 and 6 rise from (0, 2) to (10, 6), while 4
        // and 7 fall from (0, 6) to (10, 2).
        reference_ = other ? SVector(p0.x, 0.0, p1.z) : SVector(p0.x, 0.0, p0.z);
        vertical_ = p1.x == p0.x;
        if (!vertical_) slope_ = (p1.z - p0.z) / (p1.x - p0.x) * (other ? -1.0 : 1.0);
    }

    // Points on the line are kept by kinds 0 to 4 and 6 but not by 5 and 7. So 0 and 1 share their
    // line, while 5 and 6 have no point in common.
    bool keeps(const SVector& q) const {
        switch (kind_) {
            case 0: return q.z <= value_;
            case 1: return q.z >= value_;
            case 2: return q.x >= value_;
            case 3: return q.x <= value_;
            case 4:
            case 6: return onLowSide(q);
            case 5:
            case 7: return !onLowSide(q);
            case 8: return q.x / kArcsecPerDegree > 180.0;
            case 9: return q.x / kArcsecPerDegree <= 180.0;
            default: return false;
        }
    }

    // Classifies edge a->b; for an entering or leaving edge also gives the crossing point.
    EClipEdge classify(const SVector& a, const SVector& b, SVector& crossing) const {
        const bool keepA = keeps(a), keepB = keeps(b);
        if (keepA && keepB) return kClipBothKept;
        if (!keepA && !keepB) return kClipBothDropped;
        crossing = crossingOf(a, b);
        return keepA ? kClipLeaving : kClipEntering;
    }

    // Kinds 0 and 1 fix z, so only x tells their crossings apart; kinds 2, 3, 8 and 9 fix x.
    double sortKey(const SVector& crossing) const { return kind_ <= 1 ? crossing.x : crossing.z; }

private:
    // A vertical line (the caller's points share x) has no low-z side; its west counts as low.
    bool onLowSide(const SVector& q) const {
        if (vertical_) return q.x <= reference_.x;
        return q.z - reference_.z <= slope_ * (q.x - reference_.x);
    }

    // The edge must have one end kept and one dropped; that keeps the divisors for kinds 0 to 7
    // from being zero.
    SVector crossingOf(const SVector& a, const SVector& b) const {
        switch (kind_) {
            case 0:
            // Storing `value_` itself, not an interpolated z, gives the crossings of one line
            // equal z, which axisSegmentsOverlap needs for its == tests.
            case 1: return {a.x + (value_ - a.z) * (b.x - a.x) / (b.z - a.z), 0.0, value_};
            case 2:
            case 3: return {value_, 0.0, b.z + (a.z - b.z) * (value_ - b.x) / (a.x - b.x)};
            case 8:
            case 9: return meridianCrossing(a, b);
            default: break;
        }
        const SVector ra = a - reference_, rb = b - reference_;
        double t;
        if (vertical_) {
            t = -ra.x / (rb.x - ra.x);
        } else {
            // For the line through (0, 2) with slope 0.4, the edge (10, 0) to (10, 10) gives t =
            // (4 + 2) / 10 = 0.6, so z = 6.
            t = (slope_ * ra.x - ra.z) / ((rb.z - ra.z) - (rb.x - ra.x) * slope_);
        }
        return a + (b - a) * t;
    }

    // The edge is taken to run over the meridian from its end east of 180 to the other.
    SVector meridianCrossing(const SVector& a, const SVector& b) const {
        const bool aEast = a.x / kArcsecPerDegree > 180.0;
        const SVector& east = aEast ? a : b;
        const SVector& west = aEast ? b : a;
        const double lambdaE = east.x / kArcsecPerDegree, lambdaW = west.x / kArcsecPerDegree;
        // Adding 360 to the western end puts both ends on one scale. From 359 to 3 degrees the
        // span is 4 and f is 1 / 4, so z values 10 and 14 meet the meridian at 11.
        const double span = lambdaW + 360.0 - lambdaE;
        const double f = span > 0.0 ? (360.0 - lambdaE) / span : 0.0;
        const double z = east.z + f * (west.z - east.z);
        return {kind_ == 8 ? kMeridianEastArcsec : 0.0, 0.0, z};
    }

    int kind_;
    double value_;
    SVector reference_;
    double slope_ = 0.0;
    bool vertical_ = false;
};

// `ordinal` is the crossing's place in the walk round the ring. It survives the sort by `key`, so
// partners can be recorded in walk order.
struct SClipTransition {
    double key;
    int ordinal;
};

// The pieces being built; the current one on top.
class CClipPieceStack {
public:
    // The three pointers are borrowed and must outlive the stack. `target` serves only as the
    // factory, `pieces` receives the finished pieces, and `source` is the template for each new
    // one.
    CClipPieceStack(CComplexPolygonSet* target, CComplexPolygonSet* pieces, const CComplexPolygon* source)
        : target_(target), pieces_(pieces), source_(source) {}

    void push() {
        if (count_ + 1 >= kMaxClipTransitions) GTFO("Polygon crosses window too many times");
        stack_[count_++].reset(target_->NewPolygon(pieces_, source_));
    }
    // The current piece; a fresh one when a badly paired walk emptied the stack.
    CComplexPolygon* current() {
        if (count_ == 0) push();
        return stack_[count_ - 1].get();
    }
    // Stores the current piece in the pieces' set when it has more than `minimum` vertices,
    // and drops it.
    void finishCurrent(int minimum) {
        if (count_ == 0) return;
        // The piece is freed on return even after it was added, so the set must not rely on this
        // pointer.
        std::unique_ptr<CComplexPolygon> piece = std::move(stack_[--count_]);
        if (piece->vertexCount() > minimum) pieces_->addPolygonChecked(piece.get(), kSelfIntersectionLimit);
    }

private:
    CComplexPolygonSet* target_;
    CComplexPolygonSet* pieces_;
    const CComplexPolygon* source_;
    std::array<std::unique_ptr<CComplexPolygon>, kMaxClipTransitions> stack_;
    int count_ = 0;
};

}  // namespace

// Boxes up to 1 unit apart still count as near. That costs only time, since the clip passes then
// drop what lies outside.
bool boxesApart(const SVector& min0, const SVector& max0, const SVector& min1, const SVector& max1) {
    constexpr double kMargin = 1.0;
    return max0.x + kMargin < min1.x || min0.x - kMargin > max1.x || max0.z + kMargin < min1.z ||
           min0.z - kMargin > max1.z;
}

// A true result means the second edge runs back over part of the first, as where a clipped outline
// returns along the clip line. Touching at one end does not count, because the range comparisons
// are strict.
bool axisSegmentsOverlap(const SVector& p, const SVector& q, const SVector& r, const SVector& s) {
    if (p.x != q.x && p.z != q.z) return false;
    if (p.x == q.x && q.x == r.x && r.x == s.x) {
        const double lo1 = p.z < q.z ? p.z : q.z, hi1 = p.z < q.z ? q.z : p.z;
        const double lo2 = r.z < s.z ? r.z : s.z, hi2 = r.z < s.z ? s.z : r.z;
        return hi1 > lo2 && hi2 > lo1 && (q.z <= p.z) != (s.z <= r.z);
    }
    if (p.z == q.z && q.z == r.z && r.z == s.z) {
        const double lo1 = p.x < q.x ? p.x : q.x, hi1 = p.x < q.x ? q.x : p.x;
        const double lo2 = r.x < s.x ? r.x : s.x, hi2 = r.x < s.x ? s.x : r.x;
        return hi1 > lo2 && hi2 > lo1 && (p.x <= q.x) != (r.x <= s.x);
    }
    return false;
}

bool CComplexPolygon::findClipTransitions(int kind, const SVector& p0, const SVector& p1, double value,
                                          int (&partners)[kMaxClipTransitions], int& count) const {
    const CClipBoundary boundary(kind, p0, p1, value);
    SClipTransition transitions[kMaxClipTransitions];
    count = 0;
    bool anyKept = false;
    const int n = vertexCount();
    for (int i = 0; i < n; ++i) {
        SVector crossing;
        const EClipEdge edge = boundary.classify(*vertexAt(i), *vertexAt((i + 1) % n), crossing);
        if (edge == kClipBothKept || edge == kClipLeaving) anyKept = true;
        if (edge == kClipBothKept || edge == kClipBothDropped) continue;
        if (count == kMaxClipTransitions) GTFO("Too many clipping transitions");
        transitions[count] = {boundary.sortKey(crossing), count};
        ++count;
    }
    // An exchange sort that never swaps equal keys keeps the walk order among them.
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = 0; j + 1 < count - i; ++j) {
            if (transitions[j].key > transitions[j + 1].key) std::swap(transitions[j], transitions[j + 1]);
        }
    }
    // Crossings met at x = 30, 20, 10, 0 sort to ordinals 3, 2, 1, 0, so 3 pairs with 2 and 1 with
    // 0: each pair bounds one stretch of the line inside the polygon.
    for (int i = 0; i + 1 < count; i += 2) {
        partners[transitions[i].ordinal] = transitions[i + 1].ordinal;
        partners[transitions[i + 1].ordinal] = transitions[i].ordinal;
    }
    // A closed ring crosses an even number of times; an odd last one pairs with itself.
    if (count % 2 == 1) partners[transitions[count - 1].ordinal] = transitions[count - 1].ordinal;
    return anyKept;
}

void CComplexPolygon::clipToHalfPlane(int kind, const SVector& p0, const SVector& p1, double value,
                                      CComplexPolygonSet* target) {
    int partners[kMaxClipTransitions];
    int count = 0;
    const bool anyKept = findClipTransitions(kind, p0, p1, value, partners, count);
    if (count == 0) {
        if (anyKept) target->addPolygonChecked(this, kSelfIntersectionLimit);
        return;
    }
    const std::unique_ptr<CComplexPolygonSet> pieces(target->NewPolygonSet());
    {
        CClipPieceStack stack(target, pieces.get(), this);
        // This piece takes the vertices of a walk that starts on the kept side. When the walk
        // starts on the dropped side it can stay empty, and the finish after the loop drops it.
        stack.push();
        const CClipBoundary boundary(kind, p0, p1, value);
        int k = 0;
        const int n = vertexCount();
        // An edge adds its start only, so each kept vertex enters once, and the end of an entering
        // edge follows with the next edge.
        for (int i = 0; i < n; ++i) {
            const SComplexVertex& a = *vertexAt(i);
            SVector crossing;
            switch (boundary.classify(a, *vertexAt((i + 1) % n), crossing)) {
                case kClipBothKept: stack.current()->appendVertex(pieces->addVertex(a, false)); break;
                case kClipBothDropped: break;
                case kClipEntering:
                    // Entering ahead of the partner starts a new piece; otherwise the piece that
                    // left at the partner is on top again and continues.
                    if (k < partners[k]) stack.push();
                    stack.current()->appendVertex(pieces->addVertex(crossing, false));
                    ++k;
                    break;
                case kClipLeaving:
                    stack.current()->appendVertex(pieces->addVertex(a, false));
                    stack.current()->appendVertex(pieces->addVertex(crossing, false));
                    // The outline came in at the partner, so the piece is closed. Pieces with too
                    // few vertices are dropped later, in addCleanedPolygonsTo.
                    if (partners[k] < k) stack.finishCurrent(0);
                    ++k;
                    break;
            }
        }
        stack.finishCurrent(2);
    }
    pieces->addCleanedPolygonsTo(target);
}

void CComplexPolygon::clipToWindow(const SVector& min, const SVector& max, CComplexPolygonSet* target) {
    SVector low, high;
    getBoundingBox(low, high);
    if (boxesApart(low, high, min, max)) return;
    const std::unique_ptr<CComplexPolygonSet> first(target->NewPolygonSet());
    const std::unique_ptr<CComplexPolygonSet> second(target->NewPolygonSet());
    const SVector none;
    clipToHalfPlane(2, none, none, min.x, first.get());
    first->clipToCoordinate(0, max.z, second.get());
    // `first` is free again only once the second pass has read it; without the clear, its uncut
    // pieces would mix with the third pass's output.
    first->clear();
    second->clipToCoordinate(3, max.x, first.get());
    first->clipToCoordinate(1, min.z, target);
}

// Edges `from` to `last` are searched, with `last` joined back to `first`, so a sub-range is
// treated as a closed ring.
bool CComplexPolygon::findOverlappingEdge(int from, int first, int last, const SVector& p, const SVector& q,
                                          int& start, int& end) const {
    if (p.x != q.x && p.z != q.z) return false;
    for (int f = from; f <= last; ++f) {
        const int successor = f == last ? first : f + 1;
        if (axisSegmentsOverlap(p, q, *vertexAt(f), *vertexAt(successor))) {
            start = f;
            end = successor;
            return true;
        }
    }
    return false;
}

void CComplexPolygonSet::clipToWindow(const SVector& min, const SVector& max, CComplexPolygonSet* target) {
    const int n = polygonCount();
    for (int i = 0; i < n; ++i) polygonAt(i)->clipToWindow(min, max, target);
    target->mergeDuplicateVertices();
    // Counting down keeps the indices still to visit valid while polygons are removed. The merge
    // comes first, so the vertex counts tested here are those of the merged rings.
    for (int i = target->polygonCount() - 1; i >= 0; --i) {
        CComplexPolygon* polygon = target->polygonAt(i);
        if (polygon->vertexCount() <= 2) target->removePolygon(polygon);
    }
    // Runs last, to drop also the vertices of the polygons just removed.
    target->removeUnusedVertices();
}

void CComplexPolygonSet::clipToBoundary(int kind, CComplexPolygonSet* target) {
    const SVector none;
    const int n = polygonCount();
    for (int i = 0; i < n; ++i) polygonAt(i)->clipToHalfPlane(kind, none, none, 0.0, target);
}

void CComplexPolygonSet::clipToCoordinate(int kind, double value, CComplexPolygonSet* target) {
    const SVector none;
    const int n = polygonCount();
    for (int i = 0; i < n; ++i) polygonAt(i)->clipToHalfPlane(kind, none, none, value, target);
}

void CComplexPolygonSet::addCleanedPolygonsTo(CComplexPolygonSet* target) {
    const int n = polygonCount();
    for (int i = 0; i < n; ++i) {
        const CComplexPolygon* polygon = polygonAt(i);
        if (polygon->vertexCount() > 2) target->addCleanedPolygon(polygon);
    }
}

void CComplexPolygonSet::addCleanedPolygon(const CComplexPolygon* polygon) {
    const std::unique_ptr<CComplexPolygon> destination(NewPolygon(this, polygon));
    splitAtOverlaps(polygon, destination.get(), 0, polygon->vertexCount() - 1);
}

// Copies vertices `first` to `last` into `destination`, cutting off a ring of its own where a
// later edge runs back over an earlier one. In the ring (0, 0), (10, 0), (10, 10), (20, 10), (20,
// 0), (30, 0), (30, 10), (0, 10), edge 6-7 runs back over edge 2-3: vertices 3 to 6 become a
// second polygon, and the walk goes on from 2 to 7, leaving 0, 1, 2, 7.
bool CComplexPolygonSet::splitAtOverlaps(const CComplexPolygon* source, CComplexPolygon* destination, int first,
                                         int last) {
    CComplexPolygonSet* pool = destination->owner();
    int cur = first;
    if (first < last) {
        int next = first + 1;
        while (cur < last) {
            const SComplexVertex& q = *source->vertexAt(cur);
            const SComplexVertex& r = *source->vertexAt(next);
            if (cur >= next) {
                // The overlap search wrapped to the start.
                destination->appendVertex(pool->addVertex(q, false));
                break;
            }
            int o1 = 0, o2 = 0;
            if (source->findOverlappingEdge(next, first, last, q, r, o1, o2)) {
                if (next < o1) {
                    const std::unique_ptr<CComplexPolygon> split(NewPolygon(this, source));
                    splitAtOverlaps(source, split.get(), next, o1);
                }
                // `cur` stays, so the shortened edge from `cur` to `o2` is itself checked against
                // the edges after it.
                next = o2;
                continue;
            }
            // Equal neighbours are stored once, as when a vertex lies on the clip line and the
            // crossing repeats it.
            if (q.x != r.x || q.y != r.y || q.z != r.z) destination->appendVertex(pool->addVertex(q, false));
            cur = next;
            ++next;
        }
    }
    if (cur == last) destination->appendVertex(pool->addVertex(*source->vertexAt(last), false));
    if (destination->vertexCount() < 3) return false;
    return addPolygonChecked(destination, kSelfIntersectionLimit);
}
