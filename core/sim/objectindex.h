// An index over the positions of an object list for the segment queries: the objects that
// stand still go into latitude/longitude cells, so a query tests only those whose cells its
// reach touches. Moving (simulated) objects, very large ones and objects at odd positions
// are walked as before. The candidates come out in list order, so a query answers exactly as
// the plain walk does.
#pragma once

#include <cstdint>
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

    // A rebuild serves at least this many queries: while the list keeps changing, the
    // queries in between walk the list.
    static constexpr int kQueriesPerRebuild = 8;
    // An answer covers the cells of a reach this much longer (feet), for the probes after it.
    static constexpr double kReuseFeet = 200.0;

    // Brings the index up to the list: rebuilt when its items or their order changed or an
    // object was removed, read or placed since; in a new frame the radii are read again
    // (they follow the models of the time of day). False when the query is to walk the list.
    bool update(const CWorldObjectList& list, std::int32_t frame);
    void rebuild(const CWorldObjectList& list, std::int32_t frame);
    // The objects that may lie within `length` feet of `from` (besides their own radius), in
    // list order, held until the next call; more may come with them. Null when the reach
    // spans too much of the world for cells to help: the caller then walks the list.
    const std::vector<CWorldObject*>* candidates(const SPosition& from, double length);

private:
    static std::int64_t cellKey(std::int64_t row, std::int64_t column) { return row * 1000003 + column; }
    bool holdsItemsOf(const CWorldObjectList& list) const;
    // False when an object's sphere has grown too wide for its cell.
    bool readRadii();

    std::vector<void*> items_;  // the list's item block when built
    std::uint32_t epoch_ = 0;
    std::int32_t frame_ = 0;
    bool built_ = false;
    int queriesSinceRebuild_ = 0;

    std::vector<CWorldObject*> objects_;    // in walk order; an ordinal indexes it
    std::vector<std::uint32_t> walked_;     // ordinals tested at every query
    std::vector<std::uint32_t> placed_;     // ordinals in cells, by cell key then ordinal
    std::vector<std::int64_t> cellKeys_;    // the occupied cells, ascending
    std::vector<std::uint32_t> cellStart_;  // each cell's first place in placed_, and the end
    double maxRadius_ = 0.0;
    std::int64_t cosineBand_ = -1;  // the row band whose cosine bandCosine_ holds
    double bandCosine_ = 0.0;
    std::vector<std::uint32_t> picked_;
    // The cells (rows, then columns) of the last answers from cells, and the answers.
    struct SKeptAnswer {
        bool valid = false;
        std::int64_t range[4] = {};
        std::vector<CWorldObject*> objects;
    };
    static constexpr int kKeptAnswers = 2;
    SKeptAnswer kept_[kKeptAnswers];
    int nextKept_ = 0;
};

// Whether the situation's segment queries use the index (on by default); returns the
// previous setting. Tests compare both ways.
bool setObjectIndexEnabled(bool on);
bool objectIndexEnabled();
