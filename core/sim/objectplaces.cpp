/*
 * Rebuilds places_ so that entry i - 1 stands for list item i.
 */
#include "core/sim/objectplaces.h"

void CObjectPlaces::take(const CWorldObjectList& list) {
    taken_ = true;
    epoch_ = worldPlacementEpoch;
    const std::uint32_t n = list.count();
    places_.clear();
    places_.reserve(n);
    for (std::uint32_t i = 1; i <= n; ++i) {
        const CWorldObject* object = list.at(i);
        if (!object || object->movesBySimulation()) {
            // Even an empty place gets an entry, keeping places_ as long as the list.
            places_.push_back({nullptr, 0.0, 0.0});
            continue;
        }
        const SPosition& at = object->position();
        places_.push_back({object, at.latitude, at.longitude.value});
    }
}
