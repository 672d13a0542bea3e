// Planar polygons on the globe: rings of references into the vertex pool of a polygon set,
// so neighbouring polygons share their common vertices. All geometry works in the x-z plane
// (x east, z north); y is carried along. A positive signed area runs counter-clockwise, the
// orientation the sets keep.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/terrain/planargeometry.h"
#include "support/dslist.h"

struct SShapeRecord;
class CComplexPolygonSet;

// A pool vertex. Made and deleted only by the owning set's pool operations; the scratch fields
// mean nothing between operations.
struct SComplexVertex : SVector {
    std::int32_t mark = 0;       // removeUnusedVertices, reduceVertices
    std::int32_t mergeMark = 0;  // mergeDuplicateVertices

    SComplexVertex() = default;
    explicit SComplexVertex(const SVector& position) : SVector(position) {}
};

// Both lists only refer to their vertices: the set deletes them itself.
class CComplexVertexList : public DSTypedList<SComplexVertex> {
public:
    CComplexVertexList() : DSTypedList(true) {}
};
class CComplexVertexIter : public DSTypedIter<SComplexVertex> {
    using DSTypedIter::DSTypedIter;
};

// An orientation above this counts as "left" in the strict tests.
inline constexpr double kLeftTolerance = 0.0001;
// Distance at or below which two vertices of a new set are the same.
inline constexpr double kDefaultVertexTolerance = 0.2;
// Below this many vertices addPolygonChecked runs its (quadratic) self-intersection test.
inline constexpr int kSelfIntersectionLimit = 500;
// Capacity of one clip's crossing list and of its open pieces.
inline constexpr int kMaxClipTransitions = 80;

// Proper crossing of a-b with c-d: touching at an end, passing through a vertex and
// collinear overlap are no crossings.
bool segmentsCross(const SVector& a, const SVector& b, const SVector& c, const SVector& d);
// p lies on segment a-b within the collinearity tolerance.
bool pointOnSegment(const SVector& a, const SVector& b, const SVector& p);
// Widens the box min..max to take in p, componentwise.
void widenBox(SVector& min, SVector& max, const SVector& p);
// Two boxes of the x-z plane further apart than an arc-second (false where a number is not
// one). A polygon whose box lies so from a window clips to nothing: each cut adds points
// only on its edges, inside the box but for rounding far below that margin.
bool boxesApart(const SVector& min0, const SVector& max0, const SVector& min1, const SVector& max1);
// Both segments axis-parallel on one line, overlapping over a positive length, running in
// opposite directions (exact comparisons).
bool axisSegmentsOverlap(const SVector& p, const SVector& q, const SVector& r, const SVector& s);

class CComplexPolygon : public CStreamableObject {
public:
    // An empty ring of the given owner, spare 0, no record.
    explicit CComplexPolygon(CComplexPolygonSet* owner);
    CComplexPolygon(const CComplexPolygon&) = delete;
    CComplexPolygon& operator=(const CComplexPolygon&) = delete;

    // Empties the reference list; no vertex is deleted.
    ~CComplexPolygon() override;
    void readFinished() override {}
    void readStarting() override {}
    // "pvrt" and "rndx". A "pvrt" index outside the owner's pool is skipped and marks the
    // polygon (hasBadReference), so the reader can refuse it.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void removeAllVertices();
    // Ear clipping into the target set.
    virtual void triangulateInto(CComplexPolygonSet* target);
    virtual void spareHook(int /*value*/) {}
    virtual void copyFrom(const CComplexPolygon& other);
    virtual CComplexPolygon* clone() const;
    // One face of a model file: "1,n,x" and the pool indices from the last vertex to the first.
    virtual void writeModelFace(std::FILE* file) const;
    // Reads such a face, restoring the written order. False (ring left empty) when the face
    // is cut short or names a vertex outside the owner's pool.
    virtual bool readModelFace(std::FILE* file);
    // Writes the polygon alone as the model file "models\<name>", counter-clockwise: a
    // clockwise ring is reversed in place first.
    virtual void saveModel(const char* name);
    virtual void toShapeRecord(SShapeRecord& record) const;

    CComplexPolygonSet* owner() const { return owner_; }
    void setOwner(CComplexPolygonSet* owner) { owner_ = owner; }
    CComplexVertexList& vertices() { return vertices_; }
    const CComplexVertexList& vertices() const { return vertices_; }
    int vertexCount() const { return static_cast<int>(vertices_.count()); }
    // The vertex at a 0-based ring position; none outside the ring.
    SComplexVertex* vertexAt(int index) const { return vertices_.at(static_cast<uint32_t>(index + 1)); }
    std::int32_t spare() const { return spare_; }
    void setSpare(std::int32_t value) { spare_ = value; }
    std::int32_t recordIndex() const { return recordIndex_; }
    void setRecordIndex(std::int32_t index) { recordIndex_ = index; }
    // A stream read met a vertex reference outside the owner's pool.
    bool hasBadReference() const { return badReference_; }

    void appendVertex(SComplexVertex* vertex);
    // Reverses the ring in place.
    void reverse();
    void getBoundingBox(SVector& min, SVector& max) const;
    double signedArea() const;
    double area() const;
    bool containsPoint(const SVector& p) const;
    bool containsRect(const SVector& corner0, const SVector& corner1) const;
    bool rectCrossesOutline(const SVector& corner0, const SVector& corner1) const;
    bool segmentCrossesOutline(const SVector& a, const SVector& b) const;
    // Drops ring vertices within the owner's tolerance of their predecessor; they stay in the pool.
    void removeCloseVertices();
    bool isSelfIntersecting() const;

    // Decomposition.
    bool isConvex(int& reflexIndex) const;
    bool isDiagonalInCone(int a, int b) const;
    bool isDiagonalClear(int a, int b) const;
    void splitAtDiagonal(int a, int b, CComplexPolygon* first, CComplexPolygon* second) const;

    // Clipping (defined with the clip operations).
    bool findClipTransitions(int kind, const SVector& p0, const SVector& p1, double value,
                             int (&partners)[kMaxClipTransitions], int& count) const;
    void clipToHalfPlane(int kind, const SVector& p0, const SVector& p1, double value, CComplexPolygonSet* target);
    void clipToWindow(const SVector& min, const SVector& max, CComplexPolygonSet* target);
    bool findOverlappingEdge(int from, int first, int last, const SVector& p, const SVector& q, int& start,
                             int& end) const;

protected:
    CComplexPolygonSet* owner_ = nullptr;
    CComplexVertexList vertices_;
    std::int32_t spare_ = 0;
    std::int32_t recordIndex_ = -1;
    bool badReference_ = false;
};

// Splits a counter-clockwise polygon into convex pieces of at most eight vertices, added to
// the target.
void SplitIntoSmallConvex(CComplexPolygon* polygon, CComplexPolygonSet* target);

// The set deletes its polygons itself.
class CComplexPolygonList : public DSTypedList<CComplexPolygon> {
public:
    CComplexPolygonList() : DSTypedList(true) {}
};
class CComplexPolygonIter : public DSTypedIter<CComplexPolygon> {
    using DSTypedIter::DSTypedIter;
};

// A set of polygons over one vertex pool ordered by x. Indices given and returned are 0-based.
class CComplexPolygonSet : public CStreamableObject {
public:
    CComplexPolygonSet();
    CComplexPolygonSet(const CComplexPolygonSet&) = delete;
    CComplexPolygonSet& operator=(const CComplexPolygonSet&) = delete;

    ~CComplexPolygonSet() override;
    // Sorts the pool when a forced read left it out of x order.
    void readFinished() override;
    void readStarting() override;
    // "vert"/"vrt2" (the pool) and "poly". A polygon naming a vertex outside the pool is
    // dropped and the read marked as rejected.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual int polygonCount() const;
    virtual int vertexCount() const;
    // 0-based pool index by identity, -1 when absent.
    virtual int vertexIndex(const SComplexVertex* vertex) const;
    virtual void setTolerance(double tolerance);
    virtual double getTolerance() const;
    virtual CComplexPolygon* polygonAt(int index) const;
    virtual SComplexVertex* vertexAt(int index) const;
    // A pool vertex within the tolerance (binary search by x); none with index = the place
    // after which a new vertex keeps the pool ordered.
    virtual SComplexVertex* findVertex(const SVector& position, int& index) const;
    virtual SComplexVertex* findVertex(const SVector& position) const;
    virtual CComplexPolygon* polygonContainingRect(const SVector& corner0, const SVector& corner1);
    virtual void getBoundingBox(SVector& min, SVector& max) const;
    virtual bool findPolygonContaining(const SVector& point, int& index) const;
    virtual bool containsPoint(const SVector& point) const;
    virtual SComplexVertex* findVertexNear(const SVector& position, double distance) const;
    virtual CComplexPolygon* pickPolygon(int screenX, int screenY);
    virtual SComplexVertex* pickVertex(int screenX, int screenY);
    virtual void drawOutlines();
    // Stores a copy re-homed to this set; the polygon stays the caller's.
    virtual void addPolygon(const CComplexPolygon* polygon);
    // Stores the object itself, which the set then owns.
    virtual void appendPolygon(CComplexPolygon* polygon);
    // Stores a counter-clockwise copy; false (nothing stored) when a polygon of fewer than
    // `limit` vertices intersects itself.
    virtual bool addPolygonChecked(const CComplexPolygon* polygon, int limit);
    // Take the polygon out of the list and delete it; false when it is not in the set.
    virtual bool removePolygon(CComplexPolygon* polygon);
    virtual void removePolygonAt(int index);
    // Takes the vertex out of every polygon (deleting those left with fewer than three) and
    // out of the pool, and deletes it.
    virtual void removeVertex(SComplexVertex* vertex);
    // The pool vertex within the tolerance, else a new one (appended when forced).
    virtual SComplexVertex* addVertex(const SVector& position, bool forced);
    virtual SComplexVertex* addVertexCopy(const SComplexVertex& vertex, bool forced);
    virtual void addPolygonsOf(const CComplexPolygonSet& other);
    // Every ring of a shapefile Polygon record becomes a counter-clockwise polygon with the
    // record's index, holes included; a point (X, Y) is the vertex (X, 0, Y).
    virtual void addShapeRecord(const SShapeRecord& record, std::int32_t recordIndex);

    // The set's files; every failure is fatal. The binary form is the stream form under
    // "data\<name>"; loading replaces the set, saving cleans it up first.
    void saveBinary(const char* name);
    void loadBinary(const char* name);
    // The text model "models\<name>": the pool, then one face per polygon.
    void saveModel(const char* name);
    void loadModel(const char* name);
    // Adds every Polygon record of a shapefile, each ring a polygon with the record's number.
    void importShapefile(const char* path);
    // <name>.shp and .shx (and, with the table, .dbf), one record per polygon, its ring
    // clockwise as the format has outer rings.
    void exportShapefile(const char* name, bool withTable);
    // A copy of a dBASE table holding, per polygon in order, the source record it came from.
    void exportDBF(const char* sourcePath, const char* newName);
    virtual void translate(const SVector& offset);
    virtual void triangulateInto(CComplexPolygonSet* target);
    virtual void splitAllIntoSmallConvex(CComplexPolygonSet* target);
    virtual void sortVertices();
    // Snaps every vertex within the distance of one earlier in x order onto it.
    virtual void reduceVertices(float distance);
    virtual void scale(float factor);
    virtual void toDegrees();
    virtual void toArcSeconds();
    virtual void assign(const CComplexPolygonSet& other);
    virtual CComplexPolygonSet* clone() const;
    virtual void noOperationArg(int /*value*/) {}
    virtual void cleanUp();
    virtual void removeUnusedVertices();
    virtual void mergeDuplicateVertices();
    virtual void removeEmptyPolygons();
    virtual void removeDegeneratePolygons();
    // Polygons and sets of this set's classes; not added anywhere.
    virtual CComplexPolygon* NewPolygon(CComplexPolygonSet* owner);
    virtual CComplexPolygon* NewPolygon(CComplexPolygonSet* owner, const CComplexPolygon* templatePolygon);
    virtual CComplexPolygonSet* NewPolygonSet();

    // Deletes every polygon and every pool vertex.
    void clear();
    CComplexVertexList& pool() { return pool_; }
    const CComplexVertexList& pool() const { return pool_; }
    CComplexPolygonList& polygons() { return polygons_; }
    const CComplexPolygonList& polygons() const { return polygons_; }
    // The last stream read dropped a polygon that named a vertex outside the pool.
    bool readFailed() const { return readFailed_; }
    // The ground point under a screen point: the view ray met with the plane y = 0.
    bool pickGroundPoint(int screenX, int screenY, SVector& point) const;

    // Clipping (defined with the clip operations).
    void clipToWindow(const SVector& min, const SVector& max, CComplexPolygonSet* target);
    void clipToBoundary(int kind, CComplexPolygonSet* target);
    void clipToCoordinate(int kind, double value, CComplexPolygonSet* target);
    void addCleanedPolygonsTo(CComplexPolygonSet* target);
    void addCleanedPolygon(const CComplexPolygon* polygon);
    bool splitAtOverlaps(const CComplexPolygon* source, CComplexPolygon* destination, int first, int last);

protected:
    // Makes a copy of another set's polygon refer to this set's pool, keeping its ring order.
    void rehome(CComplexPolygon* copy);
    // Puts a new vertex into the pool after the 0-based index findVertex reported, or at the end.
    SComplexVertex* placeVertex(SComplexVertex* vertex, int index, bool forced);

    CComplexVertexList pool_;
    CComplexPolygonList polygons_;
    double tolerance_ = kDefaultVertexTolerance;
    bool readFailed_ = false;
};
