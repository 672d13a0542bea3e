#include "core/models/modelmanager.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/tag.h"

namespace {

TEST(ModelManager, EntriesByTagAndIndex) {
    CKeyframeModelManager m;
    EXPECT_FALSE(m.hasModel());
    EXPECT_EQ(m.currentModelName(), nullptr);
    EXPECT_EQ(m.loadModel("", makeTag("comp"), 0, 0), 0);
    EXPECT_EQ(m.loadModel("lod0.bin", makeTag("comp"), 0, 0), 1);
    EXPECT_EQ(m.loadModel("gear.bin", makeTag("gear"), 1, 0), 1);
    EXPECT_EQ(m.modelCount(), 2u);
    EXPECT_STREQ(m.currentModelName()->text(), "gear.bin");
    m.selectCompositeModel();
    EXPECT_STREQ(m.currentModelName()->text(), "lod0.bin");
    EXPECT_TRUE(m.hasEntry(makeTag("gear"), 1));
    EXPECT_FALSE(m.hasEntry(makeTag("gear"), 0));
    m.selectEntry(makeTag("gear"), 1);
    EXPECT_STREQ(m.currentModelName()->text(), "gear.bin");
    EXPECT_EQ(m.loadModel("lod1.bin", makeTag("comp"), 0, 0), 1);  // replaces the entry
    EXPECT_EQ(m.modelCount(), 2u);

    std::unique_ptr<CModelManager> copy(m.clone());
    EXPECT_TRUE(copy->isKeyframed());
    EXPECT_STREQ(copy->entryFile(makeTag("comp"), 0)->text(), "lod1.bin");
}

}  // namespace
