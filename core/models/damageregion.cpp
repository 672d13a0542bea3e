#include "core/models/damageregion.h"

#include "core/base/stream.h"
#include "core/math/affine.h"
#include "support/tag.h"

namespace {

constexpr double kFeetPerFixedUnit = 1.0 / 256.0;

void readFixedVector(CStream& stream, SVector& out) {
    stream.readVectorParts(out.x, out.y, out.z);
    out = out * kFeetPerFixedUnit;
}

}  // namespace

int CScrapePoint::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("vloc"):
            stream.readVector(location);
            return kHandled;
        case makeTag("loc_"):
            readFixedVector(stream, location);
            return kHandled;
        case makeTag("clls"):
            stream.readInt(collides);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

int CDamageRegion::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("min_"):
            readFixedVector(stream, minimum);
            return kHandled;
        case makeTag("max_"):
            readFixedVector(stream, maximum);
            return kHandled;
        case makeTag("fmin"):
            stream.readVector(minimum);
            return kHandled;
        case makeTag("fmax"):
            stream.readVector(maximum);
            return kHandled;
        case makeTag("hitp"):
            stream.readInt(hitPoints);
            return kHandled;
        case makeTag("scrp"): {
            auto point = std::make_unique<CScrapePoint>();
            point->region = this;
            point->readFrom(stream, 1);
            appendScrapePoint(std::move(point));
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

CDamageRegion* CDamageRegion::clone() const {
    auto* copy = new CDamageRegion;
    copy->name = name;
    copy->minimum = minimum;
    copy->maximum = maximum;
    copy->hitPoints = hitPoints;
    for (const auto& point : scrapePoints_) {
        auto p = std::make_unique<CScrapePoint>(*point);
        p->region = copy;
        copy->scrapePoints_.push_back(std::move(p));
    }
    return copy;
}

void CDamageRegion::appendScrapePoint(std::unique_ptr<CScrapePoint> point) {
    scrapePoints_.push_back(std::move(point));
}

void CDamageRegion::transform(const SAffineTransform& t) {
    minimum = t.transformPoint(minimum);
    maximum = t.transformPoint(maximum);
    for (const auto& point : scrapePoints_) point->location = t.transformPoint(point->location);
}
