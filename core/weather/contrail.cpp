#include "core/weather/contrail.h"

void CContrail::emit(const SPosition& position, const SVector& velocity) {
    puffs[next].position = position;
    puffs[next].velocity = velocity;
    puffs[next].age = 0.0f;
    next = (next + 1) % kMaxPuffs;
    if (count < kMaxPuffs) ++count;
}

void CContrail::age(float dt) {
    for (int i = 0; i < count; ++i) puffs[i].age += dt;
}
