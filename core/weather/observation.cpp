/*
 * Keeps weather observations in a quad tree over latitude and longitude, in arc-seconds, and reads
 * and writes each one as tagged stream data. A leaf gathers pointers until it is full, then splits
 * into four children; insertion and removal both reach a leaf by following the quadrant of the
 * observation's position. Radius queries drop whole children by their edges, then single
 * observations by a cheap angular limit, and measure the great-circle distance for the rest. The
 * master tree spans the earth and keeps a set and an ordered list in step with the leaves.
 */
#include "core/weather/observation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/math/units.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

std::uint32_t provisionalId = 1;

}  // namespace

CWeatherObservation::CWeatherObservation() {
    char id[16];
    // The mask keeps the ID to four digits, so IDs repeat: the 65,536th observation gets 0000 and
    // the next one 0001 again.
    std::snprintf(id, sizeof id, "%04X", provisionalId++ & 0xFFFFu);
    status.setStationId(id);
}

// Position, time and the position flag stay as they are, so an observation held by a tree remains
// in the right leaf.
void CWeatherObservation::reset() {
    statusKnown = false;
    status.reset();
}

int CWeatherObservation::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"): {
            StringSB line;
            stream.readString(line);
            status.setStationId(line.text());
            return kHandled;
        }
        case makeTag("lpos"):
            stream.readVectorFlag(position);
            positionKnown = true;
            return kHandled;
        case makeTag("stat"):
            status.readFrom(stream, 1);
            statusKnown = true;
            return kHandled;
        case makeTag("time"):
            stream.readTime(time);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// What is written depends on the enclosing tag: "wthr" gets everything, "levl" gets everything but
// the time, and under another tag, or none, nothing is written.
void CWeatherObservation::writeBody(CStream& stream) {
    const char* caller = stream.getTag();
    if (!caller) return;
    const bool full = std::strncmp(caller, "wthr", 4) == 0;
    if (!full && std::strncmp(caller, "levl", 4) != 0) return;
    if (full) {
        stream.writeTag("time", " --- Observation time  ");
        stream.writeTime(time);
    }
    stream.writeTag("lpos", " --- observation position");
    stream.writeVectorFlag(position);
    stream.writeTag("name", " --- station name");
    stream.writeString(StringSB(status.stationId));
    stream.writeTag("stat", " --- weather status ");
    status.writeTo(stream, nullptr, nullptr);
}

// ---- the tree ----

CWOTree::~CWOTree() {
    // Frees the pointer list and, through the children's destructors, the subtree, but not the
    // observations themselves; deleteAll does that.
    delete list_;
    delete[] children_;
}

// Children already cut keep their old boxes, so the bounds have to be set before subdividing.
void CWOTree::setBounds(const SPosition& nw, const SPosition& se) {
    copyPosition(northWest, nw);
    copyPosition(southEast, se);
}

// Row 0 is the north half and column 0 the west half. A position exactly on a middle line goes
// south or east. The box itself is not checked, so a position outside it still gets a quadrant. On
// a leaf the result is false and row and column are left unset.
bool CWOTree::quadrantOf(const SPosition& p, int& row, int& column) const {
    if (!subdivided_) return false;
    // Single precision, as the boxes were cut.
    const float north = static_cast<float>(northWest.latitude), south = static_cast<float>(southEast.latitude);
    const float west = static_cast<float>(northWest.longitude.value);
    const float east = static_cast<float>(southEast.longitude.value);
    const float midLatitude = north + (south - north) / 2;
    const float midLongitude = west + (east - west) / 2;
    row = midLatitude < p.latitude ? 0 : 1;
    column = midLongitude <= p.longitude.value ? 1 : 0;
    return true;
}

void CWOTree::subdivide() {
    if (subdivided_) return;
    CWeatherObservationList* old = list_;
    list_ = nullptr;
    // Children are indexed row * 2 + column: north-west, north-east, south-west, south-east. For
    // the whole earth the halves are 324,000 high and 648,000 wide, so child 3 runs from latitude
    // 0 to -324,000 and from longitude 648,000 to 1,296,000.
    children_ = new CWOTree[4];
    const float north = static_cast<float>(northWest.latitude), south = static_cast<float>(southEast.latitude);
    const float west = static_cast<float>(northWest.longitude.value);
    const float east = static_cast<float>(southEast.longitude.value);
    const float halfHeight = (north - south) / 2;
    const float halfWidth = (east - west) / 2;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const float childNorth = north - row * halfHeight, childWest = west + column * halfWidth;
            CWOTree& child = children_[row * 2 + column];
            child.depth_ = depth_ + 1;
            // The store rule would fold a longitude of 1,296,000 to 0: set the value as cut.
            child.northWest.latitude = childNorth;
            child.northWest.longitude.value = childWest;
            child.southEast.latitude = childNorth - halfHeight;
            child.southEast.longitude.value = childWest + halfWidth;
        }
    // Must be set before the old entries are filed again: place would otherwise take this node for
    // a leaf and put them into a new list here.
    subdivided_ = true;
    // A leaf holds each observation once: its own need no look for duplicates.
    if (old)
        for (CWeatherObservation* o : *old) place(o, false);
    delete old;
}

bool CWOTree::insert(CWeatherObservation* o) { return place(o, true); }

bool CWOTree::place(CWeatherObservation* o, bool checkHeld) {
    if (!subdivided_) {
        if (!list_) {
            list_ = new CWeatherObservationList;
            list_->reserve(kLeafCapacity);
        }
        // The 251st observation splits a leaf above the depth limit. If all 250 old ones fall into
        // one child, that child is merely full; the new one then splits it in turn, and so on down
        // to the limit.
        if (static_cast<int>(list_->size()) < kLeafCapacity || depth_ >= kMaxDepth) {
            if (checkHeld && std::find(list_->begin(), list_->end(), o) != list_->end()) return false;
            list_->push_back(o);
            return true;
        }
        subdivide();
    }
    int row, column;
    if (!quadrantOf(o->position, row, column) || !children_) return false;
    return children_[row * 2 + column].place(o, checkHeld);
}

// Descends by the observation's present position, so that must still lead to the leaf it was filed
// in; move an observation by removing it first, then inserting it again. True means a leaf was
// reached, whether or not it held the pointer. Emptied leaves are not merged back.
bool CWOTree::remove(CWeatherObservation* o) {
    if (!subdivided_) {
        if (list_) list_->erase(std::remove(list_->begin(), list_->end(), o), list_->end());
        return true;
    }
    int row, column;
    if (!quadrantOf(o->position, row, column) || !children_) return false;
    return children_[row * 2 + column].remove(o);
}

// Deletes the observations too, so pointers to them kept elsewhere dangle afterwards. The
// subdivision stays and can be filled again.
void CWOTree::deleteAll() {
    if (subdivided_) {
        for (int i = 0; i < 4; ++i) children_[i].deleteAll();
        return;
    }
    if (!list_) return;
    for (CWeatherObservation* o : *list_) delete o;
    list_->clear();
}

int CWOTree::count() const {
    if (!subdivided_) return list_ ? static_cast<int>(list_->size()) : 0;
    int n = 0;
    for (int i = 0; i < 4; ++i) n += children_[i].count();
    return n;
}

// The corners may come in either order and the edges count as inside. Longitudes are compared as
// plain numbers: corners at 10,000 and 1,290,000 select the wide span between them, not the strip
// across 0. Results are appended to what the list already holds.
void CWOTree::collectInBox(CWeatherObservationList& list, const SPosition& a, const SPosition& b) const {
    const double south = std::min(a.latitude, b.latitude), north = std::max(a.latitude, b.latitude);
    const double west = std::min(a.longitude.value, b.longitude.value);
    const double east = std::max(a.longitude.value, b.longitude.value);
    if (!subdivided_) {
        if (!list_) return;
        for (CWeatherObservation* o : *list_)
            if (o->position.latitude >= south && o->position.latitude <= north && o->position.longitude.value >= west &&
                o->position.longitude.value <= east)
                list.push_back(o);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const CWOTree& c = children_[i];
        if (c.southEast.latitude > north || c.northWest.latitude < south || c.northWest.longitude.value > east ||
            c.southEast.longitude.value < west)
            continue;
        c.collectInBox(list, a, b);
    }
}

bool CWOTree::intersectsCircle(const SPosition& centre, float radius) const {
    const auto within = [&](double latitude, double longitude) {
        return static_cast<float>(greatCircleDistance(centre, makePosition(latitude, longitude, 0.0))) <= radius;
    };
    const double north = northWest.latitude, south = southEast.latitude;
    // No point of the box is nearer in latitude than its facing edge, so if that edge is out of
    // reach on the centre's own meridian, the whole box is.
    if (centre.latitude > north && !within(north, centre.longitude.value)) return false;
    if (centre.latitude < south && !within(south, centre.longitude.value)) return false;
    // Longitudes wrap: outside the box's span the nearer of its two edges, either way round,
    // decides, so a circle reaches across longitude 0.
    const double west = northWest.longitude.value, east = southEast.longitude.value;
    const double lon = centre.longitude.value;
    if (lon >= west && lon <= east) return true;
    return within(centre.latitude, west) || within(centre.latitude, east);
}

namespace {

constexpr double kPoleArcsec = 324000.0;
constexpr double kTurnArcsec = 1296000.0;

// A cheap test that passes over observations too far to reach: no point on the earth lies
// nearer the centre than its difference in latitude, nor, where the circle does not reach a
// pole, further round in longitude than the circle's tangent meridians. The limits carry a
// margin far beyond the rounding of the exact distance, so the exact test still decides
// every observation that is not plainly out.
class CReachFilter {
public:
    CReachFilter(const SPosition& centre, float radius) : centre_(centre) {
        const double lat = centre.latitude, lon = centre.longitude.value;
        // The negated comparisons also catch values that are not numbers. The filter then stays
        // inactive and the exact test sees every observation.
        if (!(radius > 0.0f) || !std::isfinite(radius) || !(std::fabs(lat) <= kPoleArcsec) || !std::isfinite(lon))
            return;
        const double reach = (static_cast<double>(radius) * (1.0 + 1e-6) + 1.0) / EARTH_RADIUS_FEET;  // radians
        latitudeReach_ = reach / RADIANS_PER_ARCSEC;
        // Set before the returns below, so the latitude limit works even when no longitude limit
        // can be given.
        active_ = true;
        const double phi = std::fabs(lat) * RADIANS_PER_ARCSEC;
        if (phi + reach >= kPoleArcsec * RADIANS_PER_ARCSEC * (1.0 - 1e-9)) return;  // round a pole: any longitude
        // The tangent meridian's angle from the centre. At latitude 60 degrees with a reach of 1
        // degree, sin(1)/cos(60) is about 0.0349, which gives about 2.0003 degrees, or 7,201
        // arc-seconds.
        const double s = std::sin(reach) / std::cos(phi);
        if (!(s < 1.0)) return;
        longitudeReach_ = std::asin(s) * (1.0 + 1e-6) / RADIANS_PER_ARCSEC + 1e-3;
    }

    // True only when the observation surely lies beyond the radius.
    bool plainlyOut(const SPosition& p) const {
        if (!active_ || !(std::fabs(p.latitude) <= kPoleArcsec)) return false;
        if (std::fabs(p.latitude - centre_.latitude) > latitudeReach_) return true;
        if (longitudeReach_ < 0.0) return false;
        // Takes the shorter way round: longitudes 1,295,000 and 1,000 differ by 1,294,000, which
        // becomes 2,000.
        double turn = std::fabs(std::fmod(p.longitude.value - centre_.longitude.value, kTurnArcsec));
        if (turn > kTurnArcsec / 2) turn = kTurnArcsec - turn;
        return turn > longitudeReach_;  // false for a longitude that is not a number
    }

private:
    // A reference, so the centre has to outlive the filter.
    const SPosition& centre_;
    bool active_ = false;
    double latitudeReach_ = 0.0;
    double longitudeReach_ = -1.0;  // arc-seconds; below 0 when every longitude can reach
};

}  // namespace

// Appends in leaf order, not by distance. Each match has its distance field overwritten, even
// though the tree is const, so use it before the next query; observations not matched keep the
// value of an earlier one.
void CWOTree::collectWithinRadius(CWeatherObservationList& list, const SPosition& centre, float radius) const {
    if (!subdivided_) {
        if (!list_) return;
        const CReachFilter filter(centre, radius);
        for (CWeatherObservation* o : *list_) {
            if (filter.plainlyOut(o->position)) continue;
            const float d = static_cast<float>(greatCircleDistance(centre, o->position));
            if (d <= radius) {
                o->distance = d;
                list.push_back(o);
            }
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (children_[i].intersectsCircle(centre, radius)) children_[i].collectWithinRadius(list, centre, radius);
}

// IDs do not guide the descent, so a miss looks at every observation. When several share an ID,
// the first in child and leaf order is returned.
CWeatherObservation* CWOTree::findById(const char* id) const {
    if (!subdivided_) {
        if (!list_) return nullptr;
        for (CWeatherObservation* o : *list_)
            if (std::strncmp(o->status.stationId, id, sizeof o->status.stationId) == 0) return o;
        return nullptr;
    }
    for (int i = 0; i < 4; ++i)
        if (CWeatherObservation* o = children_[i].findById(id)) return o;
    return nullptr;
}

// ---- the master tree ----

CWOMasterTree::CWOMasterTree() {
    allObservations.reserve(1000);
    held_.reserve(4096);
    northWest.latitude = 324000.0;
    northWest.longitude.value = 0.0;
    southEast.latitude = -324000.0;
    // The east edge is the full turn rather than 0, which would leave the box without width. All
    // four bounds must stand before the split, which cuts the children from them.
    southEast.longitude.value = 1296000.0;
    subdivide();
}

// The observations survive the tree unless deleteAll has run before.
CWOMasterTree::~CWOMasterTree() = default;

// The set detects duplicates, so the leaf need not be scanned. If filing fails the entry is taken
// back, which keeps the set, the leaves and the list in agreement.
bool CWOMasterTree::insert(CWeatherObservation* o) {
    if (!held_.insert(o).second) return false;
    if (!place(o, false)) {
        held_.erase(o);
        return false;
    }
    allObservations.push_back(o);
    return true;
}

bool CWOMasterTree::remove(CWeatherObservation* o) {
    held_.erase(o);
    const bool result = CWOTree::remove(o);
    // Erasing in place keeps the insertion order, at the cost of a pass over the whole list.
    allObservations.erase(std::remove(allObservations.begin(), allObservations.end(), o), allObservations.end());
    return result;
}

void CWOMasterTree::deleteAll() {
    // The leaves delete the observations; the list and the set then hold dangling pointers until
    // they are cleared.
    CWOTree::deleteAll();
    allObservations.clear();
    held_.clear();
}
