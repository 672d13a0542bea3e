// The situation's line and proximity queries: walks over its object lists, each exact object
// test behind a sphere pre-test measured from the segment's start. The walk over all objects
// goes through an index over positions when it can; it picks the same objects in the same order.
#include <cmath>

#include "core/airport/runway.h"
#include "core/math/intersect.h"
#include "core/math/units.h"
#include "core/math/units_distance.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/objectcache.h"
#include "core/sim/objectindex.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "support/gtfo.h"

namespace {

constexpr int kTerrain = 1;
constexpr int kPlainObjects = 2;
constexpr int kMarkedObjects = 4;

bool testTerrain(const SPosition& from, const SPosition& to, SSegmentHit& hit) {
    if (!globe) return false;
    const double before = hit.nearest;
    const std::int32_t hadHit = hit.hasHit;
    if (!globe->intersectSegment(from, to, hit) || !hit.hasHit) return false;
    if (hadHit && !(hit.nearest < before)) return true;
    hit.objectWords[0] = 1;  // the terrain was hit
    hit.object = nullptr;
    return true;
}

// The segment's start as every object is measured from it: the offset is subtractPosition's,
// with the cosine of the start's latitude taken once per query instead of once per object,
// and only when an object is near enough north to south to need it.
struct SOrigin {
    explicit SOrigin(const SPosition& from) : position(from) {}
    double cosLatitude() const {
        if (!hasCosine) {
            cosine = latitudeCosine(position.latitude);
            hasCosine = true;
        }
        return cosine;
    }
    const SPosition& position;
    mutable double cosine = 0.0;
    mutable bool hasCosine = false;
};

// The segment's length as subtractPosition measures it; one end above the other has no east
// or north part, so the cosine is left out.
double segmentLength(const SPosition& from, const SPosition& to) {
    if (from.latitude == to.latitude && from.longitude.value == to.longitude.value && std::isfinite(from.latitude) &&
        std::isfinite(from.longitude.value))
        return SVector(0.0, to.altitude - from.altitude, 0.0).length();
    return subtractPosition(to, from).length();
}

// One object's exact test when its sphere, grown by the segment's length, holds the start.
bool testObject(CWorldObject* object, const SOrigin& origin, const SPosition& to, double length, int kinds,
                SSegmentHit& hit) {
    if (!object->isModelObject()) return false;
    const int kind = object->testGestalt(gestalt::hitKind4) ? kMarkedObjects : kPlainObjects;
    if (!(kinds & kind)) return false;
    const double reach = object->getRadius() + length;
    const SPosition& at = object->position();
    // North alone already out of reach: the whole offset is too (a sum of squares is never
    // below one of its terms), so the answer is the full test's.
    const double z = (at.latitude - origin.position.latitude) * FEET_PER_LATITUDE_DEGREE / 3600.0;
    if (!(z * z < reach * reach)) return false;
    SVector d;
    d.z = z;
    d.x = wrapLongitude(at.longitude.value - origin.position.longitude.value) * FEET_PER_LONGITUDE_DEGREE / 3600.0 *
          origin.cosLatitude();
    d.y = at.altitude - origin.position.altitude;
    if (!(d.lengthSquared() < reach * reach)) return false;
    const double before = hit.nearest;
    if (!object->intersectSegment(origin.position, to, hit)) return false;
    if (hit.nearest < before || !hit.object) {
        hit.object = object;
        hit.objectWords[0] = 0;
    }
    return true;
}

// The index of the situation's whole list, kept between queries; one list at a time.
struct SIndexCache {
    const CWorldObjectList* list = nullptr;
    CObjectIndex index;
    bool busy = false;  // an object's own test asking again walks the list
};

SIndexCache& indexCache() {
    static SIndexCache cache;
    return cache;
}

// Calls visit(object) for every object of the situation's whole list that may lie within
// `length` feet of `from` (besides its own radius), in list order, through the index when it
// can. `visit` may ask for more queries: those walk the list.
template <class Visit>
void visitObjectsNear(CWorldObjectList* all, std::int32_t frame, const SPosition& from, double length, Visit visit) {
    SIndexCache& cache = indexCache();
    if (objectIndexEnabled() && !cache.busy) {
        bool current = true;
        if (cache.list != all) {
            cache.list = all;
            cache.index.rebuild(*all, frame);
        } else {
            current = cache.index.update(*all, frame);
        }
        const std::vector<CWorldObject*>* picked = current ? cache.index.candidates(from, length) : nullptr;
        if (picked) {
            // Cleared however the walk ends (a fatal report may throw through it).
            struct SRelease {
                bool& flag;
                ~SRelease() { flag = false; }
            } release{cache.busy};
            cache.busy = true;
            for (CWorldObject* object : *picked) visit(object);
            return;
        }
    }
    CWorldObjectIter walker(all);
    while (CWorldObject* object = walker.getItem(true)) visit(object);
}

}  // namespace

bool CSituation::intersectSegmentList(const SPosition& from, const SPosition& to, int kinds, CWorldObjectList* list,
                                      SSegmentHit& hit) {
    if (!list) return false;
    bool any = (kinds & kTerrain) && testTerrain(from, to, hit);
    if (kinds & (kPlainObjects | kMarkedObjects)) {
        const double length = segmentLength(from, to);
        const SOrigin origin(from);
        CWorldObjectIter walker(list);
        while (CWorldObject* object = walker.getItem(true))
            if (testObject(object, origin, to, length, kinds, hit)) any = true;
    }
    return any;
}

bool CSituation::intersectSegment(const SPosition& from, const SPosition& to, int kinds, SSegmentHit& hit,
                                  CWorldObject* excluded, int nearOnly) {
    if (excluded && nearOnly) return intersectSegmentList(from, to, kinds, nearListOf(excluded), hit);
    bool any = (kinds & kTerrain) && testTerrain(from, to, hit);
    if ((kinds & (kPlainObjects | kMarkedObjects)) && allObjects) {
        const double length = segmentLength(from, to);
        const SOrigin origin(from);
        visitObjectsNear(allObjects, frameCount, from, length, [&](CWorldObject* object) {
            if (object != excluded && testObject(object, origin, to, length, kinds, hit)) any = true;
        });
    }
    return any;
}

double CSituation::objectClearance(const SPosition& centre, double range, CWorldObject* excluded) {
    if (!allObjects || !(range > 0.0)) return range;
    // Near the poles the queries' flat measures about nearby latitudes part too far.
    if (!(std::fabs(centre.latitude) < 89.0 * 3600.0)) return -1.0;
    double clear = range;
    const SOrigin origin(centre);
    visitObjectsNear(allObjects, frameCount, centre, range, [&](CWorldObject* object) {
        if (object == excluded || !object->isModelObject()) return;
        // testObject's offset, measured from the centre.
        const SPosition& at = object->position();
        SVector d;
        d.z = (at.latitude - centre.latitude) * FEET_PER_LATITUDE_DEGREE / 3600.0;
        d.x = wrapLongitude(at.longitude.value - centre.longitude.value) * FEET_PER_LONGITUDE_DEGREE / 3600.0 *
              origin.cosLatitude();
        d.y = at.altitude - centre.altitude;
        // A hundredth off the offset covers a query measured about a start nearby.
        const double gap = d.length() * 0.99 - object->getRadius();
        // A gap that is not a number is no clearance at all.
        if (!(gap >= clear)) clear = gap >= -1e300 ? gap : -1e300;
    });
    return clear;
}

CWorldObjectList* CSituation::nearListOf(CWorldObject* object) {
    if (!object || object != gCurrentObject || !modelObjectCache || !object->isModelObject()) return nullptr;
    return modelObjectCache->entryFor(static_cast<CModelObject*>(object));
}

bool CSituation::isInsideObjectSphere(const SPosition& position, CWorldObject* object) {
    CWorldObjectList* list = nearListOf(object);
    if (!list) return false;
    CWorldObjectIter walker(list);
    while (CWorldObject* other = walker.getItem(true)) {
        if (!other->isModelObject() || !other->testGestalt(gestalt::hitKind4)) continue;
        const double r = other->getRadius();
        if (subtractPosition(other->position(), position).lengthSquared() < r * r) return true;
    }
    return false;
}

std::int32_t CSituation::objectCount() const { return allObjects ? static_cast<std::int32_t>(allObjects->count()) : 0; }

void CSituation::checkDuplicateIds() {
    if (!allObjects) return;
    CWorldObjectIter outer(allObjects);
    while (CWorldObject* a = outer.getItem(true)) {
        if (!a->isModelObject()) continue;
        const StringSB id = static_cast<CModelObject*>(a)->getObjectId();
        CWorldObjectIter inner(allObjects);
        while (CWorldObject* b = inner.getItem(true)) {
            if (b == a || !b->isModelObject()) continue;
            if (static_cast<CModelObject*>(b)->getObjectId() == id) GTFO("%s", "Duplicate ID");
        }
    }
}

CWorldObject* CSituation::findObjectByRemoteId(std::uint32_t id) {
    if (!allObjects) return nullptr;
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (object->remoteId() == id) return object;
    return nullptr;
}

void CSituation::activateRunwayLights(CRunway* runway, std::int32_t minutes, std::int32_t level) {
    if (!runway || !airportObjects) return;
    CWorldObjectIter walker(airportObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        auto* airport = dynamic_cast<CAirport*>(object);
        if (airport && airport->runways.findIndex(runway) != 0) {
            airport->activatePilotLighting(minutes, level);
            return;
        }
    }
}

void CSituation::requestPilotLighting(const char* airportKey, std::int32_t minutes, std::int32_t level) {
    if (!airportKey || !airportObjects) return;
    CWorldObjectIter walker(airportObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        auto* airport = dynamic_cast<CAirport*>(object);
        if (airport && airport->key == airportKey) {
            airport->activatePilotLighting(minutes, level);
            return;
        }
    }
}
