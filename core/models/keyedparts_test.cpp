#include "core/models/keyedparts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KeyedParts, KeysInvertsWrapsAndClones) {
    CKeyedPartManager parts;
    EXPECT_TRUE(parts.isEmpty());
    EXPECT_FLOAT_EQ(parts.keyValue(), 0.0f);
    parts.readPartList("blade1, blade2,hub");
    ASSERT_EQ(parts.getCount(), 3u);
    EXPECT_EQ(parts.getPart(2)->name, "blade2");
    EXPECT_EQ(parts.getPart(4), nullptr);
    parts.setKeyValue(0.25f);
    EXPECT_FLOAT_EQ(parts.getPart(3)->key, 0.25f);
    parts.advanceKey(0.9f);
    EXPECT_NEAR(parts.keyValue(), 0.15f, 1e-6);
    parts.setInverted(1);
    parts.setKeyValue(0.25f);
    EXPECT_FLOAT_EQ(parts.getPart(1)->key, 0.75f);
    EXPECT_FLOAT_EQ(parts.keyValue(), 0.25f);
    parts.setAlpha(0.5f);
    std::unique_ptr<CKeyedPartManager> copy(parts.clone());
    EXPECT_FLOAT_EQ(copy->getAlpha(), 0.5f);
    EXPECT_EQ(copy->isInverted(), 1);
}

}  // namespace
