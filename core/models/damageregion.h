// Damage regions of model parts: a named box with hit points, and the scrape points that
// touch the ground first. The contact skin of a simulated body is made from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "support/stringsb.h"

class CDamageRegion;
class CBoundingSurface;
struct SAffineTransform;

class CScrapePoint : public CStreamableObject {
public:
    CScrapePoint() = default;
    // Region, location and collision flag; the working fields start afresh.
    CScrapePoint(const CScrapePoint& other)
        : CStreamableObject(other), location(other.location), region(other.region), collides(other.collides) {}
    CScrapePoint& operator=(const CScrapePoint&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;

    SVector location;  // feet
    CDamageRegion* region = nullptr;
    std::int32_t collides = 0;
    // What the contact pass keeps in the point.
    double height = 0.0;
    std::int32_t passStamp = -1;
    SVector horizontalOffset;
    SVector normalComponent;
};

class CDamageRegion : public CStreamableObject {
public:
    CDamageRegion() = default;
    CDamageRegion(const CDamageRegion&) = delete;
    CDamageRegion& operator=(const CDamageRegion&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;

    // Name, box, hit points and copies of the scrape points, which belong to the copy.
    CDamageRegion* clone() const;
    void appendScrapePoint(std::unique_ptr<CScrapePoint> point);
    CScrapePoint* scrapePoint(std::size_t index) const {
        return index < scrapePoints_.size() ? scrapePoints_[index].get() : nullptr;
    }
    std::size_t scrapePointCount() const { return scrapePoints_.size(); }
    // Both corners and every scrape point.
    void transform(const SAffineTransform& t);

    StringSB name{"noname"};
    SVector minimum, maximum;  // feet
    std::int32_t hitPoints = 1;

private:
    std::vector<std::unique_ptr<CScrapePoint>> scrapePoints_;
};

// What a model fills with its damage regions: the contact skin of the body (it lies above
// the models, so they reach it through this base).
class CDamageRegionSink {
public:
    virtual ~CDamageRegionSink() = default;
    // The region placed in body axes by the transform; answers the last face it set.
    virtual CBoundingSurface* addDamageRegion(const CDamageRegion& region, const SAffineTransform& transform) = 0;
};
