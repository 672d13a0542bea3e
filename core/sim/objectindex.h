// An index over the positions of an object list for the segment queries: the objects that
// stand still go into latitude/longitude cells, so a query tests only those whose cells its
// reach touches. Moving (simulated) objects, very large ones and objects at odd positions
// are walked as before. The candidates come out in list order, so a query answers exactly as
// the plain walk does.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/math/position.h"

class CWorldObject;
class CWorldObjectList;

class CObjectIndex {
public:
    // Cells of half an arc-minute (about 3,000 ft north to south).
    static constexpr double kCellArcsec = 30.0;
    // Objects whose sphere is wider than this are walked at every query.
    static constexpr double kLargeRadius = 2000.0;

    // Whether the index still describes the list: the same items in the same order, nothing
    // made, removed or placed since, and the same frame (radii follow the models).
    bool isCurrentFor(const CWorldObjectList& list, std::int32_t frame) const;
    void rebuild(const CWorldObjectList& list, std::int32_t frame);
    // The objects that may lie within `reach` feet of `from` (besides their own radius),
    // in list order. False when the reach spans too much of the world for cells to help;
    // the caller then walks the list.
    bool candidates(const SPosition& from, double length, std::vector<CWorldObject*>& out);

private:
    static std::int64_t cellKey(std::int64_t row, std::int64_t column) { return row * 1000003 + column; }

    std::vector<void*> items_;  // the list's item block when built
    std::uint32_t epoch_ = 0;
    std::int32_t frame_ = 0;
    bool built_ = false;

    std::vector<CWorldObject*> objects_;  // in walk order; an ordinal indexes it
    std::vector<std::uint32_t> walked_;   // ordinals tested at every query
    std::vector<std::uint32_t> cellItems_;
    struct SSpan {
        std::uint32_t begin;
        std::uint32_t end;
    };
    std::unordered_map<std::int64_t, SSpan> cells_;
    double maxRadius_ = 0.0;
    std::vector<std::uint32_t> picked_;
};

// Whether the situation's segment queries use the index (on by default); returns the
// previous setting. Tests compare both ways.
bool setObjectIndexEnabled(bool on);
bool objectIndexEnabled();
