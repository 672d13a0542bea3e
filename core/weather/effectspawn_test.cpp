/*
 * Checks that a reset restores the defaults, that state 4 returns 3 yet still stores the position,
 * and that a clone carries that position.
 */
#include "core/weather/effectspawn.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EffectSpawn, DefaultsAndStates) {
    SEffectSpawn s;
    s.kind = 3;
    s.size = 5;
    initEffectSpawn(s);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.size, -1.0f);
    EXPECT_EQ(s.persistent, 0);
    EXPECT_EQ(updateEffectSpawn(s, makePosition(1, 2, 3), 4), 3);
    EXPECT_EQ(s.position.latitude, 1);
    SEffectSpawn t;
    cloneEffectSpawn(t, s);
    EXPECT_EQ(t.position.longitude.value, 2);
}

}  // namespace
