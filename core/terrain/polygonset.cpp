#include "core/terrain/polygonset.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "core/terrain/shapefile.h"

namespace {

constexpr double kCollinear = 0.001;
constexpr double kLeftOf = 0.0001;

double polygonVertexDistance(const SComplexVertex& a, const SComplexVertex& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool polygonTagIs(const char* tagText, const char* four) { return std::strncmp(tagText, four, 4) == 0; }

// A count read from a stream, refused when the stream could not hold that many values of at
// least `each` bytes: a damaged count must not size an allocation.
bool plausiblePolygonCount(CStream& stream, std::int32_t count, std::uint32_t each) {
    if (count < 0) return false;
    const std::uint32_t length = stream.getLength(), at = stream.tell();
    const std::uint64_t left = length > at ? length - at : 0;
    return static_cast<std::uint64_t>(count) * each <= left;
}

}  // namespace

double orientation(const SComplexVertex& a, const SComplexVertex& b, const SComplexVertex& c) {
    return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
}

bool segmentsCross(const SComplexVertex& a, const SComplexVertex& b, const SComplexVertex& c,
                   const SComplexVertex& d) {
    const double o1 = orientation(a, b, c);
    if (std::fabs(o1) < kCollinear) return false;
    const double o2 = orientation(a, b, d);
    if (std::fabs(o2) < kCollinear) return false;
    const double o3 = orientation(c, d, a);
    if (std::fabs(o3) < kCollinear) return false;
    const double o4 = orientation(c, d, b);
    if (std::fabs(o4) < kCollinear) return false;
    return (o1 > kLeftOf) != (o2 > kLeftOf) && (o3 > kLeftOf) != (o4 > kLeftOf);
}

// ---- CComplexPolygon ----

int CComplexPolygon::handleTag(const char* tagText, CStream& stream) {
    if (polygonTagIs(tagText, "pvrt")) {
        std::int32_t count = 0;
        stream.readInt(count);
        if (!plausiblePolygonCount(stream, count, 1)) return kHandled;
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t index = -1;
            stream.readInt(index);
            // An index outside the pool names no vertex; it is dropped.
            if (SComplexVertex* v = owner ? owner->vertexAt(index) : nullptr) vertices.push_back(v);
        }
        return kHandled;
    }
    if (polygonTagIs(tagText, "rndx")) {
        stream.readInt(recordIndex);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CComplexPolygon::writeBody(CStream& stream) {
    if (stream.callerIs("levl") || stream.callerIs("sveh")) return;
    if (recordIndex != -1) {
        stream.writeTag("rndx", "---- record index ----");
        stream.writeInt(recordIndex);
    }
    stream.writeTag("pvrt", "---- vertex reference list ----");
    stream.writeInt(static_cast<std::int32_t>(vertices.size()));
    for (const SComplexVertex* v : vertices) stream.writeInt(owner ? owner->vertexIndex(v) : -1);
}

void CComplexPolygon::copyFrom(const CComplexPolygon& other) {
    if (&other == this) return;
    owner = other.owner;
    vertices.clear();
    for (SComplexVertex* v : other.vertices) vertices.push_back(owner ? owner->addVertex(*v, false) : v);
    spare = other.spare;
    recordIndex = other.recordIndex;
}

CComplexPolygon* CComplexPolygon::clone() const {
    auto* copy = new CComplexPolygon(owner);
    copy->copyFrom(*this);
    return copy;
}

double CComplexPolygon::signedArea() const {
    const std::size_t n = vertices.size();
    if (n < 3) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const SComplexVertex& a = *vertices[i];
        const SComplexVertex& b = *vertices[(i + 1) % n];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum * 0.5;
}

bool CComplexPolygon::containsPoint(const SComplexVertex& p) const {
    const std::size_t n = vertices.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const SComplexVertex& a = *vertices[i];
        const SComplexVertex& b = *vertices[(i + 1) % n];
        const double di = a.z - p.z, dj = b.z - p.z;
        if ((di > 0) == (dj > 0)) continue;
        if ((dj * (a.x - p.x) - di * (b.x - p.x)) / (dj - di) > 0) inside = !inside;
    }
    return inside;
}

void CComplexPolygon::removeCloseVertices() {
    if (vertices.size() < 2 || !owner) return;
    const double tolerance = owner->tolerance;
    std::vector<SComplexVertex*> kept{vertices.front()};
    for (std::size_t i = 1; i < vertices.size(); ++i)
        if (polygonVertexDistance(*vertices[i], *vertices[i - 1]) > tolerance) kept.push_back(vertices[i]);
    if (kept.size() > 1 && polygonVertexDistance(*kept.back(), *kept.front()) <= tolerance) kept.pop_back();
    vertices = std::move(kept);
}

bool CComplexPolygon::isSelfIntersecting() const {
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if ((j + 1) % n == i) continue;
            if (segmentsCross(*vertices[i], *vertices[i + 1], *vertices[j], *vertices[(j + 1) % n])) return true;
        }
    return false;
}

void CComplexPolygon::reverse() { std::reverse(vertices.begin(), vertices.end()); }

// ---- CComplexPolygonSet ----

CComplexPolygonSet::~CComplexPolygonSet() { clear(); }

void CComplexPolygonSet::clear() {
    polygons.clear();
    pool.clear();
}

void CComplexPolygonSet::readFinished() {
    for (std::size_t i = 1; i < pool.size(); ++i)
        if (pool[i]->x < pool[i - 1]->x) {
            sortVertices();
            return;
        }
}

int CComplexPolygonSet::handleTag(const char* tagText, CStream& stream) {
    if (polygonTagIs(tagText, "poly")) {
        CComplexPolygon* polygon = NewPolygon(this);
        polygon->readFrom(stream, 1);
        appendPolygon(polygon);
        return kHandled;
    }
    if (polygonTagIs(tagText, "vert") || polygonTagIs(tagText, "vrt2")) {
        std::int32_t count = 0;
        stream.readInt(count);
        if (!plausiblePolygonCount(stream, count, 3)) return kHandled;
        for (std::int32_t i = 0; i < count; ++i) {
            SComplexVertex v;
            stream.readVectorParts(v.x, v.y, v.z);
            addVertex(v, true);
        }
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CComplexPolygonSet::writeBody(CStream& stream) {
    if (stream.callerIs("levl") || stream.callerIs("sveh")) return;
    stream.writeTag("vert", "---- vertex pool ----");
    stream.writeInt(vertexCount());
    for (const auto& v : pool) stream.writeVectorParts(v->x, v->y, v->z);
    for (const auto& p : polygons) {
        stream.writeTag("poly", "---- polygon ----");
        p->writeTo(stream, nullptr, nullptr);
    }
}

int CComplexPolygonSet::vertexIndex(const SComplexVertex* vertex) const {
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (pool[i].get() == vertex) return static_cast<int>(i);
    return -1;
}

CComplexPolygon* CComplexPolygonSet::polygonAt(int index) const {
    return index >= 0 && index < polygonCount() ? polygons[index].get() : nullptr;
}

SComplexVertex* CComplexPolygonSet::vertexAt(int index) const {
    return index >= 0 && index < vertexCount() ? pool[index].get() : nullptr;
}

SComplexVertex* CComplexPolygonSet::findVertex(const SComplexVertex& position, int& index) const {
    // Positions are 1-based: pool[k - 1] is position k.
    int lo = 0, hi = vertexCount();
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        SComplexVertex* p = pool[mid - 1].get();
        if (polygonVertexDistance(*p, position) <= tolerance) {
            index = mid - 1;
            return p;
        }
        if (p->x > position.x) {
            hi = mid - 1;
        } else if (p->x < position.x) {
            lo = mid;
        } else {
            for (int k = mid; k >= std::max(lo, 1) && pool[k - 1]->x == p->x; --k)
                if (polygonVertexDistance(*pool[k - 1], position) <= tolerance) {
                    index = k - 1;
                    return pool[k - 1].get();
                }
            for (int k = mid + 1; k <= hi && pool[k - 1]->x == p->x; ++k)
                if (polygonVertexDistance(*pool[k - 1], position) <= tolerance) {
                    index = k - 1;
                    return pool[k - 1].get();
                }
            // After the vertex of the same x, so that the pool stays ordered.
            index = mid - 1;
            return nullptr;
        }
    }
    index = lo - 1;
    return nullptr;
}

SComplexVertex* CComplexPolygonSet::addVertex(const SComplexVertex& position, bool forced) {
    int index = -1;
    if (!forced)
        if (SComplexVertex* found = findVertex(position, index)) return found;
    auto made = std::make_unique<SComplexVertex>();
    made->x = position.x;
    made->y = position.y;
    made->z = position.z;
    SComplexVertex* v = made.get();
    if (pool.empty() || forced)
        pool.push_back(std::move(made));
    else
        pool.insert(pool.begin() + (index + 1), std::move(made));
    return v;
}

bool CComplexPolygonSet::findPolygonContaining(const SComplexVertex& point, int& index) const {
    for (std::size_t i = 0; i < polygons.size(); ++i)
        if (polygons[i]->containsPoint(point)) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

void CComplexPolygonSet::adoptPolygon(std::unique_ptr<CComplexPolygon> copy) {
    // A copy from another set takes its vertices from this pool.
    if (copy->owner != this) {
        const std::vector<SComplexVertex*> ring = copy->vertices;
        copy->owner = this;
        copy->vertices.clear();
        for (const SComplexVertex* v : ring) copy->vertices.push_back(addVertex(*v, false));
    }
    polygons.push_back(std::move(copy));
}

void CComplexPolygonSet::addPolygon(const CComplexPolygon& polygon) {
    std::unique_ptr<CComplexPolygon> copy(polygon.clone());
    adoptPolygon(std::move(copy));
}

void CComplexPolygonSet::appendPolygon(CComplexPolygon* polygon) { polygons.emplace_back(polygon); }

bool CComplexPolygonSet::addPolygonChecked(const CComplexPolygon& polygon, int limit) {
    std::unique_ptr<CComplexPolygon> copy(polygon.clone());
    if (copy->signedArea() < 0) copy->reverse();
    if (static_cast<int>(copy->vertices.size()) < limit && copy->isSelfIntersecting()) return false;
    adoptPolygon(std::move(copy));
    return true;
}

void CComplexPolygonSet::addPolygonsOf(const CComplexPolygonSet& other) {
    for (const auto& p : other.polygons) addPolygon(*p);
}

void CComplexPolygonSet::sortVertices() {
    std::sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
}

void CComplexPolygonSet::assign(const CComplexPolygonSet& other) {
    if (&other == this) return;
    clear();
    addPolygonsOf(other);
}

void CComplexPolygonSet::addShapeRecord(const SShapeRecord& record, std::int32_t recordIndex) {
    constexpr int kCheckLimit = 500;
    std::unique_ptr<CComplexPolygon> current;
    SShapePoint previous;
    const std::size_t points = std::min(record.points.size(), static_cast<std::size_t>(std::max(record.numPoints, 0)));
    std::size_t nextPart = 1;
    for (std::size_t i = 0; i < points; ++i) {
        if (!current) {
            current.reset(NewPolygon(this));
            current->recordIndex = recordIndex;
        }
        const SComplexVertex v{record.points[i].x, 0.0, record.points[i].y};
        if (i == 0)
            current->appendVertex(addVertex(v, true));
        else if (!(record.points[i] == previous))
            current->appendVertex(addVertex(v, false));
        previous = record.points[i];
        // The part ends where the next one starts; the last entry of the starts is the count.
        while (nextPart < record.parts.size() && record.parts[nextPart] <= static_cast<std::int32_t>(i)) ++nextPart;
        const bool partEnds = i + 1 == points ||
                              (nextPart < record.parts.size() && record.parts[nextPart] == static_cast<std::int32_t>(i + 1));
        if (partEnds) {
            current->removeCloseVertices();
            if (current->vertices.size() > 2) addPolygonChecked(*current, kCheckLimit);
            current.reset();
        }
    }
}

CComplexPolygon* CComplexPolygonSet::NewPolygon(CComplexPolygonSet* owner) { return new CComplexPolygon(owner); }
