// Complex polygons and the sets that hold them: rings of references into the set's vertex
// pool, kept ordered by x, so that neighbouring polygons share their common vertices. Planar
// tests work in the x-z plane (x east, z north); y is carried along.
//
// This is the part the navigation database needs (shapefile import, copying, containment and
// the stream form); clipping, triangulation and editing are yet to come.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"

struct SShapeRecord;
class CComplexPolygonSet;

struct SComplexVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::int32_t mark = 0;
    std::int32_t mergeMark = 0;
};

// Twice the signed area of a, b, c; positive when c lies left of a -> b.
double orientation(const SComplexVertex& a, const SComplexVertex& b, const SComplexVertex& c);
// Proper crossing only: touching ends, passing through a vertex and collinear overlap are not.
bool segmentsCross(const SComplexVertex& a, const SComplexVertex& b, const SComplexVertex& c,
                   const SComplexVertex& d);

class CComplexPolygon : public CStreamableObject {
public:
    explicit CComplexPolygon(CComplexPolygonSet* owner) : owner(owner) {}
    ~CComplexPolygon() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void removeAllVertices() { vertices.clear(); }
    virtual void copyFrom(const CComplexPolygon& other);
    virtual CComplexPolygon* clone() const;

    void appendVertex(SComplexVertex* vertex) { vertices.push_back(vertex); }
    double signedArea() const;
    bool containsPoint(const SComplexVertex& p) const;
    void removeCloseVertices();
    bool isSelfIntersecting() const;
    void reverse();

    CComplexPolygonSet* owner;
    std::vector<SComplexVertex*> vertices;  // not owned: the owner's pool holds them
    std::int32_t spare = 0;
    std::int32_t recordIndex = -1;  // 1-based shapefile record, -1 for none
};

class CComplexPolygonSet : public CStreamableObject {
public:
    CComplexPolygonSet() = default;
    CComplexPolygonSet(const CComplexPolygonSet&) = delete;
    CComplexPolygonSet& operator=(const CComplexPolygonSet&) = delete;
    ~CComplexPolygonSet() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual int polygonCount() const { return static_cast<int>(polygons.size()); }
    virtual int vertexCount() const { return static_cast<int>(pool.size()); }
    virtual int vertexIndex(const SComplexVertex* vertex) const;  // -1 when not in the pool
    virtual CComplexPolygon* polygonAt(int index) const;
    virtual SComplexVertex* vertexAt(int index) const;
    // The pool vertex within the tolerance that the binary search by x meets; index is where
    // it is, or the place after which a new vertex keeps the pool ordered.
    virtual SComplexVertex* findVertex(const SComplexVertex& position, int& index) const;
    // The first polygon holding the point, with its 0-based index.
    virtual bool findPolygonContaining(const SComplexVertex& point, int& index) const;
    virtual void addPolygon(const CComplexPolygon& polygon);
    virtual void appendPolygon(CComplexPolygon* polygon);  // the set takes it
    // A counter-clockwise copy, refused when it crosses itself below `limit` vertices.
    virtual bool addPolygonChecked(const CComplexPolygon& polygon, int limit);
    virtual SComplexVertex* addVertex(const SComplexVertex& position, bool forced);
    virtual void addPolygonsOf(const CComplexPolygonSet& other);
    virtual void sortVertices();
    virtual void assign(const CComplexPolygonSet& other);
    // Every ring of a Polygon record becomes a polygon with the record's number; shapefile
    // points (X, Y) become vertices (X, 0, Y).
    virtual void addShapeRecord(const SShapeRecord& record, std::int32_t recordIndex);
    virtual CComplexPolygon* NewPolygon(CComplexPolygonSet* owner);

    void clear();

    double tolerance = 0.2;

protected:
    void adoptPolygon(std::unique_ptr<CComplexPolygon> copy);

    std::vector<std::unique_ptr<SComplexVertex>> pool;
    std::vector<std::unique_ptr<CComplexPolygon>> polygons;
};
