/*
 * Keeps the faces that make up a body's skin, finds where that skin meets the ground, and adds the
 * resulting support and friction to the owner's force and moment totals. Damage regions become
 * boxes of six faces; the manager owns regions and faces, while faces hold plain pointers to
 * scrape points they share with their neighbours. computeContacts drives a pass: it saves the
 * totals so far, turns the ground normal into body axes, finds the lowest points, and then takes
 * the water, suspension or bare hull path. Pass stamps on the points keep a shared corner from
 * being handled twice. Refilling the skin has a fixed order: rewind, add the regions, then
 * removeStaleRegions, because the cursors decide what is reused and what is dropped.
 */
#include "core/sim/boundingsurface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "core/math/affine.h"
#include "core/models/modelmanager.h"
#include "core/sim/simobject.h"

// Any nonzero value makes lookup return the plain table value, so the slickness stored on the
// faces has no effect.
int ignoreSlickness = 0;

namespace {

constexpr int kRows = 4;
constexpr int kColumns = CBoundingSurface::kGroundTypeCount;

// Rows are friction rows, columns ground types (concrete, asphalt, turf, dirt, gravel, metal,
// sand, wood, water, mats, snow, ice, grooved, treated).
const float kSliding[kRows][kColumns] = {
    {0.5f, 0.5f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
    {0.6f, 0.4f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
    {0.6f, 0.4f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
    {0.6f, 0.4f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
};
const float kHolding[kRows][kColumns] = {
    {0.5f, 0.6f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
    {0.6f, 0.4f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
    {0.6f, 0.4f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
    {0.6f, 0.4f, 0.3f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 1.0f, 0.3f, 0.08f, 0.05f, 0.4f, 0.4f},
};
const float kGround[kRows][kColumns] = {
    {0.03f, 0.03f, 0.05f, 0.05f, 0.01f, 0.01f, 0.09f, 0.01f, 1.0f, 0.01f, 0.01f, 0.01f, 0.03f, 0.02f},
    {0.03f, 0.03f, 0.05f, 0.05f, 0.01f, 0.01f, 0.09f, 0.01f, 1.0f, 0.01f, 0.01f, 0.01f, 0.03f, 0.02f},
    {0.02f, 0.03f, 0.05f, 0.07f, 0.01f, 0.01f, 0.09f, 0.01f, 1.0f, 0.01f, 0.01f, 0.01f, 0.03f, 0.02f},
    {0.02f, 0.03f, 0.05f, 0.07f, 0.01f, 0.01f, 0.09f, 0.01f, 1.0f, 0.01f, 0.01f, 0.01f, 0.03f, 0.02f},
};

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// How far above the lowest point a vertex still takes part in friction.
constexpr double kFrictionBand = 0.5;
constexpr double kSlidingSpeed = 0.01;   // ft/s
constexpr double kFlatFacing = 0.9;      // a face this level is one contact
constexpr double kWaterClearance = 1.0;  // ft
constexpr double kAngularWaterDrag = 1000.0;

// How far ahead the contact walk fetches faces.
constexpr std::size_t kPrefetchFaces = 8;
// The stamp of a point being gathered; the passes stamp 0 .. 999.
constexpr std::int32_t kGathered = INT32_MIN;

// The running minima of a measuring pass: the lowest point, and the lowest in each quadrant
// about the normal. Each point's height is set once a pass, so they equal the heights of
// the points they stand for.
struct LowestPoints {
    CScrapePoint* lowest = nullptr;
    double lowestHeight = 0.0;
    CScrapePoint* quadrant[4] = {};
    double quadrantHeight[4] = {};

    // Sets the point's height and its parts along and across the normal (nx, ny, nz), and
    // keeps it where it is the lowest yet.
    void measure(CScrapePoint* p, const SVector location, double nx, double ny, double nz) {
        const double h = location.x * nx + location.y * ny + location.z * nz;
        p->height = h;
        // The strict comparison keeps the first point met when several are equally low, so the
        // result depends on the order of the faces.
        if (!lowest || h < lowestHeight) {
            lowest = p;
            lowestHeight = h;
        }
        // Splits the location into the part along the normal and the rest, which lies in the plane
        // through the body's origin. This split assumes a normal of length one.
        const SVector along(nx * h, ny * h, nz * h);
        const SVector off = location - along;
        p->normalComponent = along;
        p->horizontalOffset = off;
        int q;
        // Quadrants run 0 (+x, +z), 1 (+x, -z), 2 (-x, -z), 3 (-x, +z), which is a walk around the
        // normal; applySupportPlane relies on that order. A point with x or z exactly zero belongs
        // to no quadrant, though it can still be the lowest point.
        if (off.x > 0.0)
            q = off.z > 0.0 ? 0 : off.z < 0.0 ? 1 : -1;
        else if (off.x < 0.0)
            q = off.z < 0.0 ? 2 : off.z > 0.0 ? 3 : -1;
        else
            return;
        if (q >= 0 && (!quadrant[q] || h < quadrantHeight[q])) {
            quadrant[q] = p;
            quadrantHeight[q] = h;
        }
    }
};

// Lists the faces turned toward the ground (against the body normal nx, ny, nz) in facing,
// in order, keeping on each face how squarely it faces, and calls visit with each.
template <class Visit>
void walkFacing(const std::vector<std::unique_ptr<CBoundingSurface>>& surfaces, std::vector<CBoundingSurface*>& facing,
                double nx, double ny, double nz, Visit visit) {
    facing.clear();
    const std::size_t count = surfaces.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The skins of many bodies outgrow the near caches: fetch ahead of the walk.
        if (i + kPrefetchFaces < count) __builtin_prefetch(surfaces[i + kPrefetchFaces].get());
        CBoundingSurface* surface = surfaces[i].get();
        const SVector& normal = surface->normal;
        // The sign is turned so that a face looking straight at the ground scores 1: normal (0,
        // -1, 0) against body normal (0, 1, 0) gives 1, a side face gives 0. The value is stored
        // even for rejected faces, because applyFriction reads it when it has to go through the
        // whole skin.
        const double squareness = -(normal.x * nx + normal.y * ny + normal.z * nz);
        // unchanged (a body at rest) leaves the face's line clean
        if (surface->facing != squareness) surface->facing = squareness;
        if (squareness <= 0.0) continue;
        facing.push_back(surface);
        visit(*surface);
    }
}

// Not zero when the two differ in any bit.
std::uint64_t bitsDiffer(const SVector& a, const SVector& b) {
    return (std::bit_cast<std::uint64_t>(a.x) ^ std::bit_cast<std::uint64_t>(b.x)) |
           (std::bit_cast<std::uint64_t>(a.y) ^ std::bit_cast<std::uint64_t>(b.y)) |
           (std::bit_cast<std::uint64_t>(a.z) ^ std::bit_cast<std::uint64_t>(b.z));
}

SVector withLength(SVector v, double length) {
    v.setLength(length);
    return v;
}

// A table entry; the unknown ground type (-1, or any negative) has no friction, types past
// the table take its last column.
double lookup(const float (&table)[kRows][kColumns], int row, int groundType, double slickness) {
    if (groundType < 0) return 0.0;
    groundType = std::min(groundType, kColumns - 1);
    row = std::clamp(row, 0, kRows - 1);
    // For example, sliding on asphalt with row 1 and slickness 0.5 gives 0.4 * 0.5 = 0.2.
    const double value = table[row][groundType];
    return ignoreSlickness ? value : value * slickness;
}

// A box corner by the signs of the points P1 .. P8.
SVector corner(const CDamageRegion& r, int index) {
    // Each corner differs from the next in one axis only, and the last from the first. Index 0 is
    // the minimum on all axes, index 5 the maximum on all axes.
    static const bool kMaxX[8] = {false, false, true, true, true, true, false, false};
    static const bool kMaxY[8] = {false, true, true, false, false, true, true, false};
    static const bool kMaxZ[8] = {false, false, false, false, true, true, true, true};
    return {kMaxX[index] ? r.maximum.x : r.minimum.x, kMaxY[index] ? r.maximum.y : r.minimum.y,
            kMaxZ[index] ? r.maximum.z : r.minimum.z};
}

// The faces by corner numbers (0-based P1 .. P8); with this winding every normal points out.
const int kFaceRings[6][4] = {{3, 4, 7, 0}, {1, 6, 5, 2}, {0, 7, 6, 1}, {2, 5, 4, 3}, {4, 5, 6, 7}, {0, 1, 2, 3}};

// What every contact of one friction pass shares, and the sums the contacts add to.
struct FrictionPass {
    // The body normal; velocities are reduced to their part across it before friction is worked
    // out.
    SVector n;
    SVector savedForce;
    double fn;  // the saved force along the normal
    double dt;
    double mass;
    // The largest moment one contact may add. It is applied only when dt is above zero, as
    // applyFriction does not renew it otherwise.
    double momentLimit;
    int groundType;
    SVector force, moment;
};

// One contact's friction, added to the sums; 1 when it counts. A point slides with
// concrete's coefficient and holds with the ground's sliding one; a flat face the other way
// round, holding with concrete's holding coefficient. The coefficients are looked up only
// where they are used.
[[gnu::always_inline]] inline int frictionAt(FrictionPass& f, const SVector& location, const SVector& velocity,
                                             const CBoundingSurface& surface, bool flat) {
    // A positive fn means the saved force pulls the body off the ground, so there is no load to
    // rub with and the contact is not counted. Below this line fn is zero or negative, which is
    // why a coefficient times fn is a length pointing against the motion.
    if (f.fn > 0.0) return 0;
    const SVector vt = velocity.removeComponent(f.n);
    const double speed = vt.length();
    // vt scaled to a length, as setLength does it, with the length already known
    auto scaledTo = [&vt, speed](double length) { return speed == 0.0 ? SVector() : vt * (length / speed); };
    SVector force;
    SVector arm;
    if (speed > kSlidingSpeed) {
        const double slidingMu = flat ? surface.slidingFriction(f.groundType) : surface.slidingFriction(0);
        // With a coefficient of 0.5 and fn of -1000 the length is -500, so the force is 500
        // opposite to vt.
        force = scaledTo(slidingMu * f.fn);
        // never more than stops the point within the sub-step
        if (f.dt > 0.0) {
            // Mass 10 at speed 0.5 with a sub-step of 0.1 allows 10 * 0.5 / 0.1 = 50. A larger
            // force would push the point backwards within the sub-step and make it jitter.
            const double limit = f.mass * speed / f.dt;
            if (force.length() > limit) force.setLength(limit);
        }
        arm = force;
    } else {
        // The unit vector against the creep, or zero when the point stands still. In the latter
        // case a is zero and the contact counts without adding a force.
        const SVector u = scaledTo(-1.0);
        double a = f.savedForce.dot(u);
        // The saved force does not push along the creep, so there is nothing to hold against. The
        // contact still counts and thus lowers the average taken in applyFriction.
        if (a >= 0.0) return 1;
        const double holdingMu = flat ? surface.holdingFriction(0) : surface.slidingFriction(f.groundType);
        // Both values are negative, so the larger is the weaker force: friction cancels the push
        // but never exceeds the grip. With a grip of -500, a push of -300 is held fully by 300,
        // while a push of -800 meets only 500.
        a = std::max(a, holdingMu * f.fn);
        force = u * -a;
        arm = u;
    }
    f.force = f.force + force;
    SVector moment = crossProduct(location, arm);
    if (f.dt > 0.0 && moment.length() > f.momentLimit) moment.setLength(f.momentLimit);
    f.moment = f.moment + moment;
    return 1;
}

}  // namespace

// ---- SBoundingBox ----

void SBoundingBox::reset() {
    // The box starts inside out, so the first point passed to extend sets all six bounds. Until
    // then minimum lies above maximum.
    const double big = static_cast<double>(1.0e37f);
    minimum = SVector(big, big, big);
    maximum = SVector(-big, -big, -big);
}

void SBoundingBox::extend(const SVector& p) {
    // The tests for minimum and maximum are separate rather than either-or, because the first
    // point after reset must become both.
    if (p.x < minimum.x) minimum.x = p.x;
    if (p.y < minimum.y) minimum.y = p.y;
    if (p.z < minimum.z) minimum.z = p.z;
    if (p.x > maximum.x) maximum.x = p.x;
    if (p.y > maximum.y) maximum.y = p.y;
    if (p.z > maximum.z) maximum.z = p.z;
}

// ---- CBoundingSurface ----

void CBoundingSurface::addVertex(CScrapePoint* point) {
    // A fifth vertex starts the face over: it goes into slot 0 and the count drops to 1, while the
    // other slots keep their old pointers until they are overwritten.
    vertexCount = vertexCount >= 4 ? 1 : vertexCount + 1;
    vertices[vertexCount - 1] = point;
}

void CBoundingSurface::computeNormal() {
    // With a slot empty the old normal stays, which updateSurface makes use of. Only the first
    // three vertices set the plane; a fourth has no influence on it.
    if (!vertices[0] || !vertices[1] || !vertices[2]) return;
    const SVector& a = vertices[0]->location;
    const SVector& b = vertices[1]->location;
    const SVector& c = vertices[2]->location;
    normal = crossProduct(b - a, c - b).normalized();
}

double CBoundingSurface::slidingFriction(int groundType) const {
    return lookup(kSliding, frictionRow, groundType, slickness);
}

double CBoundingSurface::holdingFriction(int groundType) const {
    return lookup(kHolding, frictionRow, groundType, slickness);
}

double CBoundingSurface::groundCoefficient(int groundType) const {
    return lookup(kGround, frictionRow, groundType, slickness);
}

SVector CBoundingSurface::getCentre() const {
    if (!vertices[0] || !vertices[2]) return {};
    // The middle of the diagonal from vertex 0 to vertex 2, which is the true centre for the
    // rectangles that addDamageRegion builds.
    return (vertices[0]->location + vertices[2]->location) * 0.5;
}

bool CBoundingSurface::hasVertex(const CScrapePoint* point) const {
    for (const CScrapePoint* v : vertices)
        if (v == point) return true;
    return false;
}

// Moves the region's points, so the region's other faces move along with this one. The normals
// need no update, since a shift does not turn a face. The facing lists stay valid too:
// findLowestPoints compares point locations and notices the move.
void CBoundingSurface::raiseRegion(double dy) {
    if (!region) return;
    for (std::size_t i = 0; i < region->getScrapePointCount(); ++i) region->getScrapePoint(i)->location.y += dy;
}

// ---- CBoundingSurfaceManager ----

CBoundingSurfaceManager::CBoundingSurfaceManager() { setProbeSpacing(kDefaultProbeSpacing); }

CBoundingSurfaceManager::~CBoundingSurfaceManager() {
    // faces point into the regions' scrape points: they go first
    surfaces_.clear();
    regions_.clear();
}

// The caller owns the new manager. It starts with the default probe spacing, and none of this
// one's regions or faces are copied.
CBoundingSurfaceManager* CBoundingSurfaceManager::cloneEmpty() const { return new CBoundingSurfaceManager; }

// Appends a face built from the template. The pointers to the points are copied, not the points,
// so those must outlive the face. The returned pointer stays good while the list grows, because
// the list holds owning pointers and not the faces themselves.
CBoundingSurface* CBoundingSurfaceManager::addSurface(const CBoundingSurface& templ) {
    auto surface = std::make_unique<CBoundingSurface>();
    surface->vertexCount = templ.vertexCount;
    std::memcpy(surface->vertices, templ.vertices, sizeof surface->vertices);
    surface->region = templ.region;
    surface->facing = templ.facing;
    surface->frictionRow = templ.frictionRow;
    surface->computeNormal();
    surfaces_.push_back(std::move(surface));
    // The facing lists hold plain pointers gathered from the old skin, so the next pass must walk
    // the faces again.
    facingValid_ = false;
    return surfaces_.back().get();
}

// Overwrites the face at the cursor, or appends one when the cursor is past the end. Slickness is
// not touched, so a reused face keeps what setSlickness gave it.
CBoundingSurface* CBoundingSurfaceManager::updateSurface(const CBoundingSurface& templ) {
    facingValid_ = false;
    CBoundingSurface* surface;
    if (surfaceCursor_ >= surfaces_.size()) {
        surfaces_.push_back(std::make_unique<CBoundingSurface>());
        surfaceCursor_ = surfaces_.size();
        surface = surfaces_.back().get();
    } else {
        surface = surfaces_[surfaceCursor_++].get();
    }
    surface->vertexCount = templ.vertexCount;
    // Copied before computeNormal runs, so that the template's normal stands when a vertex is
    // missing and computeNormal leaves early.
    surface->normal = templ.normal;
    std::memcpy(surface->vertices, templ.vertices, sizeof surface->vertices);
    surface->region = templ.region;
    surface->facing = templ.facing;
    surface->frictionRow = templ.frictionRow;
    surface->computeNormal();
    return surface;
}

// Puts one region, turned into place by the transform, and its six faces into the skin, reusing
// the entries at the cursors. Returns the last face built, the one at minimum z of the
// untransformed box.
CBoundingSurface* CBoundingSurfaceManager::addDamageRegion(const CDamageRegion& templ,
                                                           const SAffineTransform& transform) {
    CDamageRegion* region;
    if (regionCursor_ >= regions_.size()) {
        // The list takes ownership of the clone. Eight corner points are added behind whatever
        // points the clone brought along, and a reused region already has them, so it skips this
        // step.
        regions_.emplace_back(templ.clone());
        regionCursor_ = regions_.size();
        region = regions_.back().get();
        for (int i = 0; i < 8; ++i) {
            auto point = std::make_unique<CScrapePoint>();
            point->location = corner(templ, i);
            point->region = region;
            region->addScrapePoint(std::move(point));
        }
    } else {
        region = regions_[regionCursor_++].get();
        region->name = templ.name;
        region->minimum = templ.minimum;
        region->maximum = templ.maximum;
        region->hitPoints = templ.hitPoints;
    }
    // the corner points are the last eight (a new region's own points come first)
    const std::size_t first = region->getScrapePointCount() >= 8 ? region->getScrapePointCount() - 8 : 0;
    // A reused region's corners still hold the result of the previous fill. Setting them back to
    // the template's box first keeps the new transform from being applied on top of the old one.
    for (int i = 0; i < 8; ++i)
        if (CScrapePoint* point = region->getScrapePoint(first + static_cast<std::size_t>(i)))
            point->location = corner(templ, i);
    region->transform(transform);

    CBoundingSurface face;
    face.region = region;
    face.frictionRow = 1;
    face.facing = 1.0;
    CBoundingSurface* last = nullptr;
    for (const auto& ring : kFaceRings) {
        // Restarting the count sends the next four vertices to slots 0 to 3, so one template
        // serves the six faces.
        face.vertexCount = 0;
        for (int corner : ring) face.addVertex(region->getScrapePoint(first + static_cast<std::size_t>(corner)));
        last = updateSurface(face);
    }
    return last;
}

// Starts a refill: the entries stay and are overwritten in order from the front. What the refill
// does not reach is dropped by removeStaleRegions.
void CBoundingSurfaceManager::rewind() {
    regionCursor_ = 0;
    surfaceCursor_ = 0;
}

// Drops the regions from the cursor on. With five regions and a refill that used three, the fifth
// goes first and then the fourth.
void CBoundingSurfaceManager::removeStaleRegions() {
    facingValid_ = false;
    while (regions_.size() > regionCursor_) {
        CDamageRegion* stale = regions_.back().get();
        // The faces go before their region, because they point to scrape points the region owns.
        // The lowest point and the quadrant points are cleared for the same reason.
        std::erase_if(surfaces_, [stale](const std::unique_ptr<CBoundingSurface>& s) { return s->region == stale; });
        if (lowest_ && lowest_->region == stale) lowest_ = nullptr;
        for (CScrapePoint*& q : quadrants_)
            if (q && q->region == stale) q = nullptr;
        regions_.pop_back();
    }
    // Faces were erased, so the cursor may now lie beyond the end of the list.
    surfaceCursor_ = std::min(surfaceCursor_, surfaces_.size());
}

int CBoundingSurfaceManager::hasDuplicateRegionNames() const {
    for (std::size_t i = 0; i < regions_.size(); ++i)
        for (std::size_t j = i + 1; j < regions_.size(); ++j)
            if (regions_[i]->name == regions_[j]->name) return 1;
    return 0;
}

CBoundingSurface* CBoundingSurfaceManager::findFacingSurface(const char* regionName, const SVector& direction) const {
    CBoundingSurface* best = nullptr;
    // Starting at zero means a face must be turned toward the direction to be chosen; if none with
    // that name is, the result is null. The direction's length does not affect the choice.
    double bestDot = 0.0;
    for (const auto& s : surfaces_) {
        if (!s->region || s->region->name != regionName) continue;
        const double d = s->normal.dot(direction);
        if (d > bestDot) {
            bestDot = d;
            best = s.get();
        }
    }
    return best;
}

void CBoundingSurfaceManager::setProbeSpacing(double s) {
    // Written this way round to reject NaN as well as zero and negative spacings; the probes then
    // stay as they were.
    if (!(s > 0.0)) return;
    const SVector positions[4] = {{0.0, 0.0, s}, {s, 0.0, 0.0}, {0.0, 0.0, -s}, {-s, 0.0, 0.0}};
    for (int i = 0; i < 4; ++i) probes_[i] = SContactProbe{positions[i], 0.0, 0.0};
}

void CBoundingSurfaceManager::setSlickness(int code) {
    static const double kSlickness[6] = {1.0, 0.95, 0.9, 0.8, 0.5, 0.1};
    // An unknown code counts as 1.0, which leaves the table values unchanged. Only faces already
    // in the skin are set, so faces appended later do not get this value.
    const double value = code >= 0 && code < 6 ? kSlickness[code] : 1.0;
    for (const auto& s : surfaces_) s->slickness = value;
}

// Only the faces go; the regions and their points stay, along with the region cursor.
void CBoundingSurfaceManager::removeAllSurfaces() {
    facingValid_ = false;
    surfaces_.clear();
    surfaceCursor_ = 0;
}

// ---- the contact pass ----

void CBoundingSurfaceManager::computeBodyNormal() {
    // Turning the one normal into body axes lets heights be taken straight from the body-fixed
    // vertex locations, with no need to turn each vertex into the world.
    bodyNormal_ = owner_->rotateByOrientationTransposed(owner_->groundNormal_);
}

double CBoundingSurfaceManager::heightAboveGround() const {
    // The gap straight down times the normal's y part is the distance square to a sloping ground
    // plane: 10 ft above a slope with y part 0.8 gives 8 ft.
    return (owner_->position_.altitude - owner_->groundHeight_) * owner_->groundNormal_.y;
}

// Finds the lowest point and the lowest in each quadrant by one of three routes that do less work
// the longer the normal stays the same. The first pass with a new normal walks the faces, the
// second gathers their points into a list, and later ones only compare that list with the last
// measurement.
CScrapePoint* CBoundingSurfaceManager::findLowestPoints() {
    surfaceCursor_ = 0;
    advancePass();
    const std::int32_t pass = passCounter_;
    if (!facingValid_ || bitsDiffer(bodyNormal_, facingNormal_)) {
        // A turning body: one walk over the faces, nothing kept for the next pass.
        walkFaces(pass);
        facingNormal_ = bodyNormal_;
        facingGathered_ = false;
    } else if (!facingGathered_) {
        // Still since the last pass: from now on only the points of this walk are visited.
        gatherFacing();
        measureFacing(pass);
        facingGathered_ = true;
    } else {
        // A body at rest: when no point moved (and none reads as met already), the last
        // results stand as they are.
        std::uint64_t moved = facingMeasured_ ? 0 : 1;
        for (FacingPoint& f : facingPoints_) {
            CScrapePoint* p = f.point;
            // The old stamp is kept before it is overwritten, since measureFacing needs it to tell
            // which points would have been skipped as already met.
            f.stamp = p->passStamp;
            p->passStamp = pass;
            moved |= bitsDiffer(p->location, f.location) | static_cast<std::uint64_t>(f.stamp == pass);
        }
        if (!moved) {
            // Restored from the copies, because lowest_ may have been cleared since by a pass that
            // found the body clear of the ground or by a ground placement. The heights stored on
            // the points still hold.
            for (int q = 0; q < 4; ++q) quadrants_[q] = measuredQuadrants_[q];
            lowest_ = measuredLowest_;
        } else {
            measureFacing(pass);
        }
    }
    facingValid_ = true;
    return lowest_;
}

void CBoundingSurfaceManager::walkFaces(std::int32_t pass) {
    const double nx = bodyNormal_.x, ny = bodyNormal_.y, nz = bodyNormal_.z;
    LowestPoints minima;
    walkFacing(surfaces_, facingSurfaces_, nx, ny, nz, [&](CBoundingSurface& surface) {
        const int vertexCount = surface.vertexCount;
        for (int v = 0; v < vertexCount; ++v) {
            CScrapePoint* p = surface.vertices[v];
            // A box corner belongs to three faces; the stamp lets only the first of them measure
            // it.
            if (!p || p->passStamp == pass) continue;
            p->passStamp = pass;
            minima.measure(p, p->location, nx, ny, nz);
        }
    });
    for (int q = 0; q < 4; ++q) quadrants_[q] = minima.quadrant[q];
    lowest_ = minima.lowest;
}

// Lists each point of the facing faces once, with the stamp it had. The points are left carrying
// the kGathered mark, so measureFacing must follow at once to give them a real stamp; otherwise
// the next gathering would pass over them.
void CBoundingSurfaceManager::gatherFacing() {
    const double nx = bodyNormal_.x, ny = bodyNormal_.y, nz = bodyNormal_.z;
    facingPoints_.clear();
    walkFacing(surfaces_, facingSurfaces_, nx, ny, nz, [&](CBoundingSurface& surface) {
        const int vertexCount = surface.vertexCount;
        for (int v = 0; v < vertexCount; ++v) {
            CScrapePoint* p = surface.vertices[v];
            if (!p || p->passStamp == kGathered) continue;
            facingPoints_.push_back({p, p->passStamp, p->location});
            p->passStamp = kGathered;
        }
    });
    facingNormal_ = bodyNormal_;
}

void CBoundingSurfaceManager::measureFacing(std::int32_t pass) {
    const double nx = bodyNormal_.x, ny = bodyNormal_.y, nz = bodyNormal_.z;
    LowestPoints minima;
    bool measured = true;
    for (FacingPoint& f : facingPoints_) {
        CScrapePoint* p = f.point;
        p->passStamp = pass;
        // a stamp left from a thousand passes ago reads as met already
        if (f.stamp == pass) {
            // A skipped point has no height from this pass, so the results may not be reused.
            // Clearing facingMeasured_ makes the next pass measure again.
            measured = false;
            continue;
        }
        const SVector location = p->location;
        f.location = location;
        minima.measure(p, location, nx, ny, nz);
    }
    for (int q = 0; q < 4; ++q) quadrants_[q] = measuredQuadrants_[q] = minima.quadrant[q];
    lowest_ = measuredLowest_ = minima.lowest;
    facingMeasured_ = measured;
}

// Moves the owner along the ground normal, upward for a positive distance; the shift is negated
// because it is then subtracted. bothRecords also moves the centre of gravity position, which the
// contact pass wants and the placement functions do not.
void CBoundingSurfaceManager::moveOwner(double distance, bool bothRecords) {
    const SVector shift = owner_->groundNormal_ * -distance;
    owner_->position_ = owner_->position_.subtractVector(shift);
    if (bothRecords) owner_->cgPosition_ = owner_->cgPosition_.subtractVector(shift);
}

void CBoundingSurfaceManager::computeSpring() {
    const double mass = owner_->totalMass_;
    // The stiffness gives a mass on the spring one swing per second, and c_ is the critical
    // damping for it (2 * mass * 2 pi), so the body settles without bouncing. Both are for the
    // whole body; applyProbe gives each of the four probes a quarter.
    k_ = kTwoPi * kTwoPi * mass;
    c_ = 2.0 * kTwoPi * mass;
    staticDeflection_ = k_ != 0.0 ? savedForce_.dot(bodyNormal_) / k_ : 0.0;
}

void CBoundingSurfaceManager::computeContacts(CSuspensionContacts* suspension) {
    if (!owner_) return;
    CSimulatedObject& o = *owner_;
    // Without ground contact only the suspension's own forces are passed on. The saved force and
    // moment serve as empty sums here, and contactState_ is left alone.
    if (!((objectCollisions & 1) && o.groundContact_)) {
        if (suspension) {
            savedForce_ = SVector();
            savedMoment_ = SVector();
            suspension->sumForces(savedForce_, savedMoment_, 1);
            o.forceTotal_ = o.forceTotal_ + savedForce_;
            o.momentTotal_ = o.momentTotal_ + savedMoment_;
        }
        return;
    }
    // Taken before any contact force is added, because the load on the ground and the push that
    // friction holds against must come from the other forces only.
    savedForce_ = o.forceTotal_;
    savedMoment_ = o.momentTotal_;
    computeBodyNormal();
    const double f = heightAboveGround();
    if (!findLowestPoints()) {
        contactState_ = 0;
        return;
    }
    const SVector& n = bodyNormal_;
    // Measured from the owner's position along the normal, so it is negative for a point below it.
    // f + h is the gap under the lowest point: 3.0 and -3.2 mean it is 0.2 ft deep.
    const double h = lowest_->height;

    if (o.groundType_ == CBoundingSurface::kWater) {
        if (f + h >= kWaterClearance) {
            contactState_ = 0;
            return;
        }
        // The owner's position itself is under the surface: it is lifted back to it, drag is full,
        // and only the downward part of the air velocity is removed.
        if (f < 0.0) {
            moveOwner(-f, true);
            dragFactor_ = 1.0;
            const SVector air = o.airVelocityWorld_;
            if (air.y < 0.0) o.setAirVelocityWorld(SVector(air.x, 0.0, air.z));
        } else if (f > 0.0) {
            // Drag grows with the depth of the lowest point relative to the height of the owner: h
            // of -3 and f of 3.5 give about 0.86. Dividing by at least 1 keeps a small f from
            // blowing up the ratio, and the result is capped at 1.
            const double factor = -h / std::max(f, 1.0);
            dragFactor_ = factor < 1.0 ? factor : 1.0;
        }
        computeSpring();
        supportNormal_ = SVector(0.0, 1.0, 0.0);
        clearance_ = 0.0;
        for (SContactProbe& p : probes_) applyProbe(p);
        const SVector& v = o.airVelocityBody_;
        // Drag grows with the square of the speed but is capped at three times the weight, so a
        // fast entry cannot produce an unbounded force.
        const double linear = std::min(3.0 * o.totalWeight_, dragFactor_ * v.lengthSquared());
        o.forceTotal_ = o.forceTotal_ - withLength(v, linear);
        const SVector& w = o.angularVelocity_;
        o.momentTotal_ = o.momentTotal_ - withLength(w, kAngularWaterDrag * w.lengthSquared());
        contactState_ = 4;
        return;
    }

    if (suspension && suspension->computeContacts(*this)) {
        // The suspension carries the body. The hull is lifted only when its lowest point is not
        // one of the suspension's, since those points are handled there.
        if (!suspension->ownsPoint(lowest_)) {
            const double correction = -(f + h);
            // only a correction that raises the body
            if (correction * o.groundNormal_.y > 0.0) moveOwner(correction, true);
        }
    } else {
        computeSpring();
        const double d = f + h;
        // Kept from before the body is lifted, so the probes still see the depth: at d of -0.2
        // they push with 0.2 * k_ in total, even though moveOwner has already closed the gap.
        clearance_ = d;
        if (d > 0.0) {
            contactState_ = 0;
            lowest_ = nullptr;
        } else {
            contactState_ = 1;
            if (!(suspension && suspension->ownsPoint(lowest_))) {
                moveOwner(-d, true);
                o.velocityWorld_.y = 0.0;
                o.velocityBody_ = o.velocityBody_.removeComponent(n);
                applySupportPlane();
                applyFriction();
            }
        }
    }
    if (suspension) {
        // The suspension's own state, when nonzero, replaces the one set above. The check for a
        // null lowest_ is needed because the airborne case clears it.
        if (const int state = suspension->getGroundState())
            contactState_ = state;
        else if (lowest_ && suspension->ownsPoint(lowest_))
            contactState_ = 3;
    }
}

// Builds a plane from the lowest points of three quadrants and lets the probes push against it.
// This needs the quadrant points of the current pass.
void CBoundingSurfaceManager::applySupportPlane() {
    CSimulatedObject& o = *owner_;
    int mask = 0;
    // A set bit marks a quadrant left out of the plane. With points in quadrants 0, 1 and 3 the
    // mask is 4, and those three form the corners.
    for (int q = 0; q < 4; ++q)
        if (!quadrants_[q]) mask |= 1 << q;
    if (mask == 0) {
        // Four points seldom lie in one plane, so the one farthest out across the normal is left
        // out.
        int far = 0;
        for (int q = 1; q < 4; ++q)
            if (quadrants_[q]->horizontalOffset.lengthSquared() > quadrants_[far]->horizontalOffset.lengthSquared())
                far = q;
        mask = 1 << far;
    }
    if (mask == 1 || mask == 2 || mask == 4 || mask == 8) {
        const SVector* corners[3];
        int k = 0;
        for (int q = 0; q < 4; ++q)
            if (!(mask & (1 << q))) corners[k++] = &quadrants_[q]->location;
        // Taking the corners in quadrant order goes around the normal in one direction, so the
        // plane's normal comes out pointing away from the ground.
        supportNormal_ = crossProduct(*corners[1] - *corners[0], *corners[2] - *corners[1]).normalized();
        for (SContactProbe& p : probes_) applyProbe(p);
        return;
    }
    // With two or more quadrants empty there is no plane to rest on, so the saved force along the
    // normal is simply cancelled and the probes add nothing.
    o.forceTotal_ = o.forceTotal_ - bodyNormal_ * savedForce_.dot(bodyNormal_);
}

void CBoundingSurfaceManager::applyProbe(SContactProbe& probe) {
    CSimulatedObject& o = *owner_;
    const SVector& n = bodyNormal_;
    // Drops the probe onto the support plane and takes its height along the body normal. On a
    // plane level with the ground this is zero; a tilted plane gives opposite probes unequal
    // heights and thus a moment that levels the body.
    probe.height = probe.position.removeComponent(supportNormal_).dot(n);
    const SVector v = crossProduct(o.angularVelocity_, probe.position) + o.airVelocityBody_;
    const double normal = -(probe.height + clearance_) * k_ - v.dot(n) * c_;
    // The ground can push but not pull, so a probe that is clear or rising fast enough adds
    // nothing.
    if (normal < 0.0) {
        probe.force = 0.0;
        return;
    }
    probe.force = normal / 4.0;
    const SVector force = n * probe.force;
    o.forceTotal_ = o.forceTotal_ + force;
    o.momentTotal_ = o.momentTotal_ + crossProduct(probe.position, force);
}

void CBoundingSurfaceManager::applyFriction() {
    CSimulatedObject& o = *owner_;
    if (o.subStep_ > 0.0) {
        const SVector& i = o.inertia_;
        const SVector& w = o.angularVelocity_;
        // The spin momentum divided by the sub-step is the moment that would stop the spin within
        // it; a friction moment above that would reverse the spin.
        momentLimit_ = SVector(i.x * w.x, i.y * w.y, i.z * w.z).length() / o.subStep_;
    }
    surfaceCursor_ = 0;
    // A new stamp is needed here, because the points still carry the one from the lowest-points
    // pass and would all be skipped.
    advancePass();
    int count = 0;
    const std::int32_t pass = passCounter_;
    const double lowestHeight = lowest_->height;
    // Friction works from the saved force, not the running total, so the support forces added just
    // before do not count as load.
    FrictionPass f{bodyNormal_,   savedForce_,  savedForce_.dot(bodyNormal_),
                   o.subStep_,    o.totalMass_, momentLimit_,
                   o.groundType_, SVector(),    SVector()};
    const SVector spin = o.angularVelocity_;
    const SVector groundVelocity = o.velocityBody_;
    const SVector airVelocity = o.airVelocityBody_;
    // The faces that look at the ground, in list order: those the lowest-points pass found,
    // unless the skin changed since.
    if (!facingValid_) {
        facingSurfaces_.clear();
        for (const auto& surface : surfaces_) facingSurfaces_.push_back(surface.get());
    }
    for (CBoundingSurface* surface : facingSurfaces_) {
        // Matters for the list rebuilt from the whole skin, which also holds faces turned away
        // from the ground.
        if (surface->facing <= 0.0) continue;
        for (int v = 0; v < surface->vertexCount; ++v) {
            CScrapePoint* p = surface->vertices[v];
            if (!p || p->passStamp == pass) continue;
            // Stamped before the height test, so a vertex that is too high is not looked at again
            // through a neighbouring face.
            p->passStamp = pass;
            // With the lowest point at -3.2, vertices below -2.7 take part.
            if (p->height - lowestHeight >= kFrictionBand) continue;
            // A cosine of 0.9 is about 26 degrees from level.
            if (surface->facing >= kFlatFacing) {
                // a flat face is one contact, at its centre and moving with the ground speed
                const SVector centre = surface->getCentre();
                count += frictionAt(f, centre, crossProduct(spin, centre) + groundVelocity, *surface, true);
                // the count read once: a stamp is not the face's
                for (int rest = v + 1, end = surface->vertexCount; rest < end; ++rest)
                    if (CScrapePoint* r = surface->vertices[rest]) r->passStamp = pass;
                break;
            }
            count += frictionAt(f, p->location, crossProduct(spin, p->location) + airVelocity, *surface, false);
        }
    }
    frictionForce_ = f.force;
    frictionMoment_ = f.moment;
    frictionContacts_ = count;
    if (count == 0) return;
    // Each contact was worked out with the full load, so the sum is averaged: four contacts of 500
    // in the same direction give 500, not 2000.
    const SVector force = frictionForce_ * (1.0 / count);
    const SVector moment = frictionMoment_ * (1.0 / count);
    o.forceTotal_ = o.forceTotal_ + force;
    // The contact locations are measured from the body's origin; taking off the cross product with
    // cgOffset_ moves the force's moment over to that offset.
    o.momentTotal_ = o.momentTotal_ + moment - crossProduct(o.cgOffset_, force);
}

// ---- ground placement ----

double CBoundingSurfaceManager::minimumFacingHeight() {
    // Starts at zero, so the result is never above the body's origin and is zero for an empty
    // skin. The facing lists and stamps are not used, which leaves the state of the contact passes
    // alone; bodyNormal_ must be up to date, so both callers compute it first.
    double lowestHeight = 0.0;
    for (const auto& surface : surfaces_) {
        if (!(surface->normal.dot(bodyNormal_) < 0.0)) continue;
        for (int v = 0; v < surface->vertexCount; ++v)
            if (const CScrapePoint* p = surface->vertices[v])
                lowestHeight = std::min(lowestHeight, p->location.dot(bodyNormal_));
    }
    return lowestHeight;
}

void CBoundingSurfaceManager::liftOutOfGround() {
    if (!owner_) return;
    computeBodyNormal();
    const double clearance = heightAboveGround() + minimumFacingHeight();
    // Only raises: a body already clear of the ground stays where it is.
    if (clearance < 0.0) moveOwner(-clearance, false);
    lowest_ = nullptr;
}

void CBoundingSurfaceManager::placeOnGround() {
    if (!owner_) return;
    computeBodyNormal();
    const double clearance = heightAboveGround() + minimumFacingHeight();
    // Moves in either direction: at height 5 with a lowest point of -3 the gap is 2, and the body
    // goes down by 2.
    moveOwner(-clearance, false);
    lowest_ = nullptr;
}

// ---- the owner's side ----

void CSimulatedObject::createCollisionSurfaces() {
    CModelManager* manager = activeModelManager();
    // Leaving here keeps a skin that already exists. In a refresh the cursors are then still at
    // zero, so removeStaleRegions empties it.
    if (!manager || !manager->hasDamageRegions()) return;
    if (!boundingSurfaces_) boundingSurfaces_ = new CBoundingSurfaceManager;
    boundingSurfaces_->setOwner(this);
    manager->fillBoundingSurfaces(*boundingSurfaces_);
}

void CSimulatedObject::refreshCollisionSurfaces() {
    // The order matters: rewind lets the fill overwrite entries from the front, and only after the
    // fill do the cursors show which regions are left over.
    if (boundingSurfaces_) boundingSurfaces_->rewind();
    createCollisionSurfaces();
    if (boundingSurfaces_) boundingSurfaces_->removeStaleRegions();
}

void CSimulatedObject::applyContactForces() {
    // No suspension is passed, so the body is handled by its hull or by the water path alone.
    if (boundingSurfaces_) boundingSurfaces_->computeContacts(nullptr);
}

void CSimulatedObject::deleteCollisionSurfaces() {
    delete boundingSurfaces_;
    // Cleared because the other functions test this pointer, and createCollisionSurfaces builds a
    // new manager only when it is null.
    boundingSurfaces_ = nullptr;
}
