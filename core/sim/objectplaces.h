// The latitudes and longitudes of an object list's objects, packed beside their pointers, for
// the queries that read the place of every object: a walk over the separately allocated
// objects misses the cache at nearly each one. The places are taken again when an object is
// placed, read or removed (worldPlacementEpoch) or a query meets an item other than the one
// taken at its place; objects that move by simulation are read from the object at every query.
// So a query answers as the plain walk does.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sim/objectcache.h"
#include "core/sim/worldobject.h"

class CObjectPlaces {
public:
    // The objects of the list (empty places skipped) whose latitude and longitude (arc-seconds)
    // pass `inside(latitude, longitude)`.
    template <class Inside>
    std::int32_t count(const CWorldObjectList& list, const Inside& inside) {
        std::int32_t found = 0;
        if (isCurrent(list) && countTaken(list, inside, found)) return found;
        take(list);
        countTaken(list, inside, found);
        return found;
    }

private:
    struct SPlace {
        const void* item;  // the list's item when taken; null: read the object at that place
        double latitude;
        double longitude;
    };

    // Nothing was placed, read or removed since the places were taken, and the list is as long.
    bool isCurrent(const CWorldObjectList& list) const {
        return taken_ && epoch_ == worldPlacementEpoch && places_.size() == list.count();
    }
    void take(const CWorldObjectList& list);
    // False (and `found` unfinished) when an item differs from the one taken at its place.
    template <class Inside>
    bool countTaken(const CWorldObjectList& list, const Inside& inside, std::int32_t& found) const {
        found = 0;
        const std::size_t n = places_.size();
        void* const* items = n ? list.array()->items() + 1 : nullptr;
        for (std::size_t i = 0; i < n; ++i) {
            const SPlace& place = places_[i];
            const void* item = items[i];
            if (place.item == item) {
                if (item) found += inside(place.latitude, place.longitude) ? 1 : 0;
            } else if (place.item) {
                return false;
            } else {
                const SPosition& at = static_cast<const CWorldObject*>(item)->position();
                found += inside(at.latitude, at.longitude.value) ? 1 : 0;
            }
        }
        return true;
    }

    std::vector<SPlace> places_;
    std::uint32_t epoch_ = 0;
    bool taken_ = false;
};
