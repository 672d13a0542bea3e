// The two other cloud layer classes of the scene, in their first form: high clouds for any
// layer 18,000 ft or more above the ground and cumulus for few and scattered layers below.
// Both are see-through and draw nothing yet.
#pragma once

#include <cstdint>

#include "core/weather/cloudlayer.h"

class CHighCloudModel : public CCloudLayer {
public:
    CHighCloudModel();

    void draw() override {}
    bool isSeeThrough() const override { return true; }
    // Whether the eye stands in a streak's column or inside a streak; no streaks yet.
    virtual bool isEyeInColumn() const { return false; }
    virtual bool isEyeInside() const { return false; }
    virtual std::int32_t getMode() const { return mode_; }
    virtual void setMode(std::int32_t mode) { mode_ = mode; }
    virtual void setBlock(const void* block);

private:
    std::int32_t mode_ = 2;
    std::uint8_t block_[24] = {};
};

class CCumulus : public CCloudLayer {
public:
    CCumulus();

    void draw() override {}
    bool isSeeThrough() const override { return true; }
    // Builds the layer's puffs from its kind and thickness; none yet.
    void buildPuffs() {}
    int puffCount() const { return 0; }
};
