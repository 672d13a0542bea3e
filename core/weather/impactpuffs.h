// Splashes and dust or debris puffs where something meets the ground or water: short-lived
// camera-facing billboards whose texture steps through an animation. Three pools of 20 by
// puff type; the scene advances them every step and hands them to the display list once a
// frame as one item at the last puff's place.
#pragma once

#include <cstdint>

#include "core/math/position.h"

class CEffectDisplayList;

struct SImpactPuff {
    float frame = 0.0f;  // animation frame, from 0 upward
    float rate = 0.0f;   // frames per second
    float size = 0.0f;   // feet, half the billboard's width
    std::int32_t active = 0;
    std::uint32_t colour = 0;
    double eyeVector[3] = {};  // offset from the eye, refreshed while drawing
    SPosition position;        // the impact altitude plus the size
};

class CImpactPuffs {
public:
    static constexpr int kPoolCount = 3;
    static constexpr int kPoolSize = 20;

    CImpactPuffs() { clear(); }
    // Every count 0, default size 10 ft, every puff inactive.
    void clear();

    // Size below 0: the default size. Types: 8 splash; 0, 1, 5 and 2, 3, 4, 6 the two
    // explosion pools; any other makes nothing, as does a full pool.
    void spawn(const SPosition& position, int type, float size);
    void update(float seconds);
    // One display-list item for all live puffs, at the last position; none without a live puff.
    void submit(CEffectDisplayList& list);
    // The display list's callback: data is the manager.
    static int draw(void* manager);
    void drawPuffs();

    // The pool a puff type goes to, -1 for none.
    static int poolOfType(int type);
    int liveCount() const { return activeCounts[0] + activeCounts[1] + activeCounts[2]; }

    std::int32_t activeCounts[kPoolCount] = {};
    float defaultSize = 10.0f;
    SPosition lastPosition;  // at the impact altitude
    SImpactPuff pools[kPoolCount][kPoolSize];
};

// The program's one manager, a static object.
extern CImpactPuffs* gImpactPuffs;
