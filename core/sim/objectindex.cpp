#include "core/sim/objectindex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/math/units.h"
#include "core/math/units_distance.h"
#include "core/sim/objectcache.h"
#include "core/sim/worldobject.h"

namespace {

constexpr double kTurn = 1296000.0;
// Beyond this many cells a query walks the list instead.
constexpr std::int64_t kMaxCellsPerQuery = 4096;
// Reaches are widened by this share so rounding never drops an object the exact test keeps.
constexpr double kSlack = 1e-6;

bool indexOn = true;

// Normal positions only: a wild longitude or a non-finite one goes to the walked objects.
bool isIndexable(const SPosition& p) {
    return std::isfinite(p.latitude) && std::isfinite(p.longitude.value) && std::fabs(p.latitude) < kTurn &&
           std::fabs(p.longitude.value) < 2.0 * kTurn;
}

double positiveLongitude(double value) {
    if (value >= 0.0 && value < kTurn) return value;  // what fmod gives it
    double v = std::fmod(value, kTurn);
    if (v < 0.0) v += kTurn;
    return v >= kTurn ? 0.0 : v;
}

std::int64_t row(double latitude) {
    return static_cast<std::int64_t>(std::floor(latitude / CObjectIndex::kCellArcsec));
}

constexpr std::int64_t kIndexColumns = static_cast<std::int64_t>(kTurn / CObjectIndex::kCellArcsec);

std::int64_t column(double longitude) {
    const auto c = static_cast<std::int64_t>(std::floor(positiveLongitude(longitude) / CObjectIndex::kCellArcsec));
    return c >= kIndexColumns ? kIndexColumns - 1 : c;
}

}  // namespace

bool setObjectIndexEnabled(bool on) { return std::exchange(indexOn, on); }
bool objectIndexEnabled() { return indexOn; }

bool CObjectIndex::holdsItemsOf(const CWorldObjectList& list) const {
    const std::uint32_t n = list.count();
    if (n != items_.size()) return false;
    return n == 0 || std::memcmp(list.array()->items() + 1, items_.data(), n * sizeof(void*)) == 0;
}

bool CObjectIndex::update(const CWorldObjectList& list, std::int32_t frame) {
    ++queriesSinceRebuild_;
    if (built_ && epoch_ == worldPlacementEpoch && holdsItemsOf(list)) {
        if (frame == frame_) return true;
        frame_ = frame;
        if (readRadii()) return true;
    }
    built_ = false;  // out of date until rebuilt
    if (queriesSinceRebuild_ < kQueriesPerRebuild) return false;
    rebuild(list, frame);
    return true;
}

bool CObjectIndex::readRadii() {
    maxRadius_ = 0.0;
    for (std::uint32_t ordinal : placed_) {
        const double radius = objects_[ordinal]->getRadius();
        if (!(radius <= kLargeRadius)) return false;
        maxRadius_ = std::max(maxRadius_, radius);
    }
    return true;
}

void CObjectIndex::rebuild(const CWorldObjectList& list, std::int32_t frame) {
    built_ = true;
    for (SKeptAnswer& kept : kept_) kept.valid = false;
    queriesSinceRebuild_ = 0;
    frame_ = frame;
    epoch_ = worldPlacementEpoch;
    const std::uint32_t n = list.count();
    items_.assign(n ? list.array()->items() + 1 : nullptr, n ? list.array()->items() + 1 + n : nullptr);
    objects_.clear();
    walked_.clear();
    placed_.clear();
    cellKeys_.clear();
    cellStart_.clear();
    maxRadius_ = 0.0;

    // The walk stops at the first empty place, as the plain one does.
    std::vector<std::pair<std::int64_t, std::uint32_t>> placed;
    placed.reserve(n);
    CWorldObjectIter walker(const_cast<CWorldObjectList*>(&list));
    while (CWorldObject* object = walker.getItem(true)) {
        const auto ordinal = static_cast<std::uint32_t>(objects_.size());
        objects_.push_back(object);
        if (!object->isModelObject()) continue;  // never tested
        const double radius = object->getRadius();
        const SPosition& at = object->position();
        if (object->movesBySimulation() || !isIndexable(at) || !(radius <= kLargeRadius)) {
            walked_.push_back(ordinal);
            continue;
        }
        maxRadius_ = std::max(maxRadius_, radius);
        placed.emplace_back(cellKey(row(at.latitude), column(at.longitude.value)), ordinal);
    }
    std::sort(placed.begin(), placed.end());
    placed_.reserve(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (i == 0 || placed[i].first != placed[i - 1].first) {
            cellKeys_.push_back(placed[i].first);
            cellStart_.push_back(static_cast<std::uint32_t>(i));
        }
        placed_.push_back(placed[i].second);
    }
    cellStart_.push_back(static_cast<std::uint32_t>(placed_.size()));
    picked_.reserve(objects_.size());
    for (SKeptAnswer& kept : kept_) kept.objects.reserve(objects_.size());
}

const std::vector<CWorldObject*>* CObjectIndex::candidates(const SPosition& from, double length) {
    if (!isIndexable(from) || !std::isfinite(length)) return nullptr;
    const double reach = (maxRadius_ + length) * (1.0 + kSlack) + 1e-3;
    // The cosine at the poleward edge of the cell-high band holding the start: no more than the
    // start's own, so the reach east and west it gives is no narrower, and the band's queries
    // share it.
    const auto band = static_cast<std::int64_t>(std::fabs(from.latitude) / kCellArcsec) + 1;
    if (band != cosineBand_) {
        cosineBand_ = band;
        bandCosine_ = std::cos(static_cast<double>(band) * kCellArcsec * RADIANS_PER_ARCSEC);
    }
    const double cosLatitude = bandCosine_;
    const double halfLatitude = reach * 3600.0 / FEET_PER_LATITUDE_DEGREE * (1.0 + kSlack);
    if (!(cosLatitude > 1e-6)) return nullptr;
    const double halfLongitude = reach * 3600.0 / (FEET_PER_LONGITUDE_DEGREE * cosLatitude) * (1.0 + kSlack);
    if (!(halfLongitude < kTurn / 4.0)) return nullptr;
    const double longitude = positiveLongitude(from.longitude.value);
    // The reach's rows and columns before they are cut to whole cells.
    const double south = (from.latitude - halfLatitude) / kCellArcsec, north = (from.latitude + halfLatitude) / kCellArcsec;
    const double west = (longitude - halfLongitude) / kCellArcsec, east = (longitude + halfLongitude) / kCellArcsec;

    // Within the cells of an answer kept since the index was built (a wheel's next probe
    // mostly is): its objects hold all of these cells' objects. (floor(x) >= n exactly when
    // x >= n, and floor(x) <= n when x < n + 1.)
    for (const SKeptAnswer& kept : kept_)
        if (kept.valid && south >= static_cast<double>(kept.range[0]) && north < static_cast<double>(kept.range[1] + 1) &&
            west >= static_cast<double>(kept.range[2]) && east < static_cast<double>(kept.range[3] + 1))
            return &kept.objects;
    std::int64_t range[4] = {static_cast<std::int64_t>(std::floor(south)), static_cast<std::int64_t>(std::floor(north)),
                             static_cast<std::int64_t>(std::floor(west)), static_cast<std::int64_t>(std::floor(east))};
    if ((range[1] - range[0] + 1) * (range[3] - range[2] + 1) > kMaxCellsPerQuery) return nullptr;
    // The answer covers the cells of a reach kReuseFeet longer, so the probes that follow
    // nearby fall within it; the extra objects fail their sphere test.
    const double widenLatitude = kReuseFeet * 3600.0 / FEET_PER_LATITUDE_DEGREE;
    const double widenLongitude = kReuseFeet * 3600.0 / (FEET_PER_LONGITUDE_DEGREE * cosLatitude);
    const std::int64_t wide[4] = {
        std::min(range[0], static_cast<std::int64_t>(std::floor((from.latitude - halfLatitude - widenLatitude) / kCellArcsec))),
        std::max(range[1], static_cast<std::int64_t>(std::floor((from.latitude + halfLatitude + widenLatitude) / kCellArcsec))),
        std::min(range[2], static_cast<std::int64_t>(std::floor((longitude - halfLongitude - widenLongitude) / kCellArcsec))),
        std::max(range[3], static_cast<std::int64_t>(std::floor((longitude + halfLongitude + widenLongitude) / kCellArcsec)))};
    if ((wide[1] - wide[0] + 1) * (wide[3] - wide[2] + 1) <= kMaxCellsPerQuery) std::copy(wide, wide + 4, range);

    picked_.assign(walked_.begin(), walked_.end());
    if (!cellKeys_.empty()) {
        for (std::int64_t r = range[0]; r <= range[1]; ++r)
            for (std::int64_t c = range[2]; c <= range[3]; ++c) {
                const std::int64_t key = cellKey(r, (c % kIndexColumns + kIndexColumns) % kIndexColumns);
                const auto found = std::lower_bound(cellKeys_.begin(), cellKeys_.end(), key);
                if (found == cellKeys_.end() || *found != key) continue;
                const auto cell = static_cast<std::size_t>(found - cellKeys_.begin());
                picked_.insert(picked_.end(), placed_.begin() + cellStart_[cell],
                               placed_.begin() + cellStart_[cell + 1]);
            }
    }
    std::sort(picked_.begin(), picked_.end());
    // The older answer gives way: probes on both sides of a cell border keep one each.
    SKeptAnswer& kept = kept_[nextKept_];
    nextKept_ = (nextKept_ + 1) % kKeptAnswers;
    kept.objects.clear();
    for (std::uint32_t ordinal : picked_) kept.objects.push_back(objects_[ordinal]);
    std::copy(range, range + 4, kept.range);
    kept.valid = true;
    return &kept.objects;
}
