#include "engine/texturecache.h"

#include <gtest/gtest.h>

namespace {

TEST(SinCosTables, QuarterTurnsAreExactAndTheTablesAgree) {
    buildSinCosTables();
    struct Case {
        int index;
        std::int32_t sine, cosine;
    };
    for (const Case& c : {Case{0, 0, 65536}, Case{1024, 65536, 0}, Case{2048, 0, -65536}, Case{3072, -65536, 0}}) {
        EXPECT_EQ(sinTable[c.index], c.sine) << c.index;
        EXPECT_EQ(cosTable[c.index], c.cosine) << c.index;
    }
    EXPECT_EQ(sinTable[512], 46341);  // 45 degrees
    for (int i = 0; i < kSinTableSize; ++i) ASSERT_EQ(cosTable[i], sinTable[(i + 1024) % kSinTableSize]) << i;
}

TEST(TextureCache, IsMadeWithItsSizeAndFreedToNothing) {
    initTexture(1 << 20);
    ASSERT_NE(textureCacheMemory, nullptr);
    EXPECT_EQ(textureCacheBytes, 1u << 20);
    textureCacheMemory[(1 << 20) - 1] = 7;
    initTexture(0);  // a new size replaces the old cache
    EXPECT_EQ(textureCacheBytes, 0u);
    freeTextureCache();
    EXPECT_EQ(textureCacheMemory, nullptr);
    EXPECT_EQ(textureCacheBytes, 0u);
}

}  // namespace
