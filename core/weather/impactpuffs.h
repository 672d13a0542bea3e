// Splashes and dust or debris puffs where something meets the ground, in their first form:
// the scene advances and submits them; none is made or drawn yet.
#pragma once

#include "core/math/position.h"

class CImpactPuffs {
public:
    // Size below 0: the default size.
    void spawn(const SPosition& /*position*/, int /*type*/, float /*size*/) {}
    void update(float /*seconds*/) {}
    // Hands the live puffs to the globe's display list; nothing lives yet.
    void submit() {}
    void draw() {}
    int liveCount() const { return 0; }
};

// The program's one manager, a static object.
extern CImpactPuffs* gImpactPuffs;
