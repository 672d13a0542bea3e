/*
 * Reads, writes, copies and moves damage boxes and their scrape points. Positions are held in
 * feet: tags in 1/256 ft are converted on reading, and the box corners are converted back on
 * writing. A region owns its points through a list made with the first point, while a point holds
 * a plain pointer back to its region, so the code that adds or copies a point has to set that
 * pointer.
 */
#include "core/models/damageregion.h"

#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/math/affine.h"
#include "engine/debugdraw.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Both factors are powers of two, so scaling by them does not round ordinary values.
constexpr double kFeetPerFixedUnit = 1.0 / 256.0;
constexpr double kFixedUnitsPerFoot = 256.0;

bool writesRegions(const CStream& stream) { return stream.callerIs("fedf") || stream.callerIs("levl"); }

void regionFatal(int line, const char* text) { GTFO_AT("damageregion", line, "%s", text); }

// The tag's three numbers are read raw and then scaled: 256,512,-256 becomes 1,2,-1 ft.
void readFixedVector(CStream& stream, SVector& out) {
    stream.readVectorParts(out.x, out.y, out.z);
    out = out * kFeetPerFixedUnit;
}

}  // namespace

// Both location tags fill the same field, so the later one in the stream wins.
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

// The region pointer is copied as it stands, so a point copied for another region must have it set
// again afterwards.
CScrapePoint& CScrapePoint::operator=(const CScrapePoint& other) {
    region = other.region;
    location = other.location;
    collides = other.collides;
    return *this;
}

// The location goes out in feet whichever tag it was read from, and the flag is written even when
// it is 0.
void CScrapePoint::writeBody(CStream& stream) {
    if (!writesRegions(stream)) return;
    stream.writeTag("vloc", "---- location (float) ----");
    stream.writeVector(location);
    stream.writeTag("clls", "---- collision point ----");
    stream.writeInt(collides);
}

// Only stores the owner; the point does not join that region's list here.
void CScrapePoint::set(CDamageRegion* owner, const SVector& position) {
    region = owner;
    location = position;
    height = 0.0;
    passStamp = -1;
    horizontalOffset = SVector();
    normalComponent = SVector();
    collides = 0;
}

// The caller owns the copy, which still names the original's region. The nothrow form returns null
// instead of throwing, so the failure can be reported with its line.
CScrapePoint* CScrapePoint::clone() const {
    auto* copy = new (std::nothrow) CScrapePoint(*this);
    if (!copy) regionFatal(__LINE__, "No memory to clone scrape point");
    return copy;
}

void CScrapePoint::transform(const SAffineTransform& t) { location = t.transformPoint(location); }

void CScrapePoint::translate(double dx, double dy, double dz) {
    // Adding 0.0 would turn a -0.0 coordinate into +0.0; skipping it leaves the value untouched.
    if (dx != 0.0) location.x += dx;
    if (dy != 0.0) location.y += dy;
    if (dz != 0.0) location.z += dz;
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
            // Set here because the stream carries no owner for the point, and addScrapePoint does
            // not fill it in.
            point->region = this;
            point->readFrom(stream, 1);
            addScrapePoint(std::move(point));
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CDamageRegion::writeBody(CStream& stream) {
    if (!writesRegions(stream)) return;
    stream.writeTag("name", "---- name ----");
    stream.writeString(name);
    // In 1/256 ft: the scaling is exact, so the corners read back as they were.
    stream.writeTag("min_", "---- min point of bound box ----");
    // A corner at -10 ft goes out as -2560.
    stream.writeVector(minimum * kFixedUnitsPerFoot);
    stream.writeTag("max_", "---- max point of bound box ----");
    stream.writeVector(maximum * kFixedUnitsPerFoot);
    // A new region starts at 1, so leaving the tag out reads back the same.
    if (hitPoints != 1) {
        stream.writeTag("hitp", "---- hit points ----");
        stream.writeInt(hitPoints);
    }
    CScrapePointIter walker(scrapePoints_);
    while (CScrapePoint* point = walker.getItem(true)) {
        stream.writeTag("scrp", "---- Scrape point ----");
        point->writeTo(stream, nullptr, nullptr);
    }
}

CDamageRegion& CDamageRegion::operator=(const CDamageRegion& other) {
    // Without this test the region would delete its own points before copying them.
    if (this == &other) return *this;
    name = other.name;
    minimum = other.minimum;
    maximum = other.maximum;
    hitPoints = other.hitPoints;
    delete scrapePoints_;
    // addScrapePoint makes a new list only when this is null; the old pointer would lead it into
    // freed memory.
    scrapePoints_ = nullptr;
    CScrapePointIter walker(other.scrapePoints_);
    while (CScrapePoint* point = walker.getItem(true)) {
        std::unique_ptr<CScrapePoint> copy(point->clone());
        // The copies belong to this region, not to the one they came from.
        copy->region = this;
        addScrapePoint(std::move(copy));
    }
    return *this;
}

// Goes through the assignment, since the copy constructor is deleted; that also gives the new
// region its own points.
CDamageRegion* CDamageRegion::clone() const {
    auto* copy = new (std::nothrow) CDamageRegion;
    if (!copy) regionFatal(__LINE__, "No memory to clone CDamageRegion ");
    *copy = *this;
    return copy;
}

// The list takes ownership, and the point's region must already be set by the caller.
void CDamageRegion::addScrapePoint(std::unique_ptr<CScrapePoint> point) {
    if (!scrapePoints_) {
        scrapePoints_ = new (std::nothrow) CScrapePointList;
        if (!scrapePoints_) regionFatal(__LINE__, "No memory for new scrape point list");
    }
    scrapePoints_->append(point.release());
}

std::unique_ptr<CScrapePoint> CDamageRegion::takeScrapePoint(CScrapePoint* point) {
    // Ownership passes to the caller only after the list has let the point go, so the two never
    // both own it. The point still names this region.
    if (!scrapePoints_ || !point || !scrapePoints_->remove(point)) return nullptr;
    return std::unique_ptr<CScrapePoint>(point);
}

void CDamageRegion::extendBox(double x, double y, double z) {
    const bool empty = minimum.x == 0.0 && minimum.y == 0.0 && minimum.z == 0.0 && maximum.x == 0.0 &&
                       maximum.y == 0.0 && maximum.z == 0.0;
    if (empty) {
        minimum = maximum = SVector(x, y, z);
        return;
    }
    // fmin and fmax return the other argument when one is NaN, so a NaN coordinate leaves its axis
    // unchanged.
    minimum = SVector(std::fmin(minimum.x, x), std::fmin(minimum.y, y), std::fmin(minimum.z, z));
    maximum = SVector(std::fmax(maximum.x, x), std::fmax(maximum.y, y), std::fmax(maximum.z, z));
}

// Scales about the origin, so a box lying off it also moves: -10 to 0.5 ft, doubled, becomes -20
// to 1 ft.
void CDamageRegion::scale(double factor) {
    minimum = minimum * factor;
    maximum = maximum * factor;
}

void CDamageRegion::transform(const SAffineTransform& t) {
    minimum = t.transformPoint(minimum);
    maximum = t.transformPoint(maximum);
    CScrapePointIter walker(scrapePoints_);
    while (CScrapePoint* point = walker.getItem(true)) point->transform(t);
}

namespace {

// A scrape cube's low corner in 1/256 ft: the point less 42 units, truncated; false when the
// cube would not fit the layer's 32-bit words.
bool scrapeCubeCorner(const SVector& p, std::int32_t (&corner)[3]) {
    const double feet[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        const double v = std::trunc(feet[k] * 256.0 - 42.0);
        // Written as a negated range so that NaN fails too. The 84 taken off the upper limit
        // leaves room for the cube's far corner.
        if (!(v >= -2147483648.0 && v <= 2147483647.0 - 84.0)) return false;
        // A coordinate of 1 ft gives 256 - 42 = 214, so the cube spans 214 to 298 with the point
        // at its middle.
        corner[k] = static_cast<std::int32_t>(v);
    }
    return true;
}

}  // namespace

void CDamageRegion::draw() const {
    const double low[3] = {minimum.x, minimum.y, minimum.z}, high[3] = {maximum.x, maximum.y, maximum.z};
    drawDebugBox(low, high, -1);
    // Each scrape point a cube 84/256 ft across round it.
    for (std::size_t i = 0; i < getScrapePointCount(); ++i) {
        std::int32_t corner[3];
        // A point out of range loses only its own cube; the loop goes on to the others.
        if (!scrapeCubeCorner(getScrapePoint(i)->location, corner)) continue;
        const std::int32_t far[3] = {corner[0] + 84, corner[1] + 84, corner[2] + 84};
        drawVertexBox(corner, far);
    }
}
