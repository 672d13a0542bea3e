// Blend masks: per mask and resolution (256, 128 and 16 pixels) a run list over a tile's
// pixels (skip, then alternately copy and skip), read from a mask file.
#pragma once

#include <cstdint>
#include <vector>

class CMask {
public:
    static constexpr int kMaxMasks = 32;
    static constexpr int kMaxResolutions = 3;
    static constexpr int kEdges[kMaxResolutions] = {256, 128, 16};

    // Through the pods; fatal when the file is missing or its counts do not fit. Runs that
    // reach past the tile are refused too.
    void Load(const char* name);
    const std::vector<std::int32_t>& runs(int mask, int resolution) const { return runs_[mask][resolution]; }

    int selected = 0;
    std::int32_t maskCount = 0;
    std::int32_t resolutionCount = 0;
    std::int32_t reserved = 0;

private:
    std::vector<std::int32_t> runs_[kMaxMasks][kMaxResolutions];
};
