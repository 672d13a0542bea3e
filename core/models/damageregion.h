// Damage regions of model parts: a named box with hit points, and the scrape points that
// touch the ground first. The contact skin of a simulated body is made from them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CDamageRegion;
class CBoundingSurface;
struct SAffineTransform;

class CScrapePoint : public CStreamableObject {
public:
    CScrapePoint() = default;
    CScrapePoint(CDamageRegion* owner, const SVector& position) : location(position), region(owner) {}
    // Region, location and collision flag; the working fields start afresh.
    CScrapePoint(const CScrapePoint& other)
        : CStreamableObject(other), location(other.location), region(other.region), collides(other.collides) {}
    // Region, location and collision flag; the working fields stay.
    CScrapePoint& operator=(const CScrapePoint& other);

    int handleTag(const char* tagText, CStream& stream) override;
    // Only into model files and situations (`fedf`, `levl`).
    void writeBody(CStream& stream) override;

    // Places the point afresh: the contact pass's fields and the collision flag are cleared.
    void set(CDamageRegion* owner, const SVector& position);
    CScrapePoint* clone() const;
    void transform(const SAffineTransform& t);
    void translate(double dx, double dy, double dz);

    SVector location;  // feet
    CDamageRegion* region = nullptr;
    std::int32_t collides = 0;
    // What the contact pass keeps in the point.
    double height = 0.0;
    std::int32_t passStamp = -1;
    SVector horizontalOffset;
    SVector normalComponent;
};

// A region owns the points of its list.
class CScrapePointList : public DSTypedList<CScrapePoint> {
public:
    CScrapePointList() : DSTypedList(false) {}
};

class CScrapePointIter : public DSTypedIter<CScrapePoint> {
public:
    using DSTypedIter::DSTypedIter;
};

class CDamageRegion : public CStreamableObject {
public:
    CDamageRegion() = default;
    CDamageRegion(const CDamageRegion&) = delete;
    // Name, box and hit points; this region's points give way to copies of the other's.
    CDamageRegion& operator=(const CDamageRegion& other);
    ~CDamageRegion() override { delete scrapePoints_; }

    int handleTag(const char* tagText, CStream& stream) override;
    // Only into model files and situations (`fedf`, `levl`).
    void writeBody(CStream& stream) override;

    CDamageRegion* clone() const;
    void setBox(const SVector& low, const SVector& high) {
        minimum = low;
        maximum = high;
    }
    // Grows the box over the point; a box of six zeros is empty and becomes the point.
    void extendBox(double x, double y, double z);
    // The box only; the scrape points stay.
    void scale(double factor);
    // Both corners and every scrape point; the corners are not re-sorted.
    void transform(const SAffineTransform& t);
    void addScrapePoint(std::unique_ptr<CScrapePoint> point);
    // Out of the list, handed to the caller; null when the region does not hold it.
    std::unique_ptr<CScrapePoint> takeScrapePoint(CScrapePoint* point);
    // Debug drawing in the software 3D layer's current frame: the box's edges in the current
    // line colour, its corners labelled, and a small cube at each scrape point.
    void draw() const;
    // 0-based; null past the end.
    CScrapePoint* getScrapePoint(std::size_t index) const {
        return index < getScrapePointCount() ? scrapePoints_->at(static_cast<std::uint32_t>(index + 1)) : nullptr;
    }
    std::size_t getScrapePointCount() const { return scrapePoints_ ? scrapePoints_->count() : 0; }

    StringSB name{"noname"};
    SVector minimum, maximum;  // feet
    std::int32_t hitPoints = 1;

private:
    CScrapePointList* scrapePoints_ = nullptr;
};

// A list of regions; it owns them unless made for references only.
class CDamageRegionList : public DSTypedList<CDamageRegion> {
public:
    explicit CDamageRegionList(bool referencesOnly = false) : DSTypedList(referencesOnly) {}
};

class CDamageRegionIter : public DSTypedIter<CDamageRegion> {
public:
    using DSTypedIter::DSTypedIter;
};

// What a model fills with its damage regions: the contact skin of the body (it lies above
// the models, so they reach it through this base).
class CDamageRegionSink {
public:
    virtual ~CDamageRegionSink() = default;
    // The region placed in body axes by the transform; answers the last face it set.
    virtual CBoundingSurface* addDamageRegion(const CDamageRegion& region, const SAffineTransform& transform) = 0;
};
