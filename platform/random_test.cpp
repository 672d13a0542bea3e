/*
 * Pins down the generator's exact output and its range. The state is shared by the whole process,
 * so both tests seed it before drawing.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

// From seed 1 the state becomes 214013 + 2531011 = 2745024, and 2745024 >> 16 is 41.
TEST(Random, FollowsTheWindowsSequence) {
    platform::seedRandom(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
        EXPECT_EQ(platform::nextRandom(), expected);
}

TEST(Random, ReseedingRepeatsTheSequenceAndStaysInRange) {
    platform::seedRandom(0xDEADBEEF);
    int first[100];
    for (int& v : first) {
        v = platform::nextRandom();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, platform::randMax);
    }
    platform::seedRandom(0xDEADBEEF);
    for (int v : first) EXPECT_EQ(platform::nextRandom(), v);
}

}  // namespace
