// A vapour trail of up to 500 puffs that an engine emits while it runs in cold air. This
// first form keeps and ages the puffs; drawing comes with the effects.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"

class CContrail {
public:
    static constexpr int kMaxPuffs = 500;
    struct Puff {
        SPosition position;
        SVector velocity;
        float age = 0.0f;
    };

    void emit(const SPosition& position, const SVector& velocity);
    void age(float dt);
    int puffCount() const { return count; }
    void registerDraw() { ++drawRegistrations; }
    int drawRegistrations = 0;

private:
    Puff puffs[kMaxPuffs];
    int next = 0;
    int count = 0;
};
