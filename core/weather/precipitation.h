// Rain streaks, snowflakes and drops on the windshield, in their first form: the scene sets
// their counts, hands them the wind and asks them to draw; they keep the counts and draw
// nothing yet.
#pragma once

#include <cstdint>

#include "core/math/vector.h"

struct SRainEffect {
    static constexpr int kMostDrops = 700;
    void clear() { dropCount = 0; }
    void setDropCount(int n);
    // Wind at the eye, knots.
    void update(const SVector& /*wind*/) {}
    void draw() {}
    std::int32_t dropCount = 0;
};

struct SSnowEffect {
    static constexpr int kMostFlakes = 1000;
    void clear() { flakeCount = 0; }
    void setFlakeCount(int n);
    void update(const SVector& /*wind*/) {}
    void draw() {}
    std::int32_t flakeCount = 0;
};

class CWindshieldEffects {
public:
    static constexpr int kMostDrops = 150;
    virtual ~CWindshieldEffects() = default;
    // Grows the drops toward n; they never shrink during a flight.
    void addDrops(int n);
    virtual void draw() {}
    std::int32_t dropCount() const { return dropCount_; }

private:
    std::int32_t dropCount_ = 0;
};

extern SRainEffect gRainEffect;
extern SSnowEffect gSnowEffect;
extern CWindshieldEffects gWindshieldEffects;
