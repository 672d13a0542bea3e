// Models made from file names: the class by extension, shared models by name, references.
#include "core/models/model.h"

#include <gtest/gtest.h>

#include <string>

#include "core/models/globalmodels.h"
#include "core/models/testing/model_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

class ArticulatedProbe : public TestModel {
public:
    bool isArticulated() const override { return true; }
    void removeAllCallbacks() override { ++clears; }
    int clears = 0;
};

class ModelFactory : public ::testing::Test {
protected:
    ModelFactory() {
        registry.add(category::modl, makeTag("3dmd"), &newObject<CZyl3DModel>);
        registry.add(category::modl, makeTag("keyf"), &newObject<TestModel>);  // a model of its own per request
    }
    ScopedModelRegistry registry;
};

TEST_F(ModelFactory, SharedModelsAreOnePerNameWhateverTheLetterCase) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    folder.write("models/a.bin", std::string("\x20\0\0\0\0\0\0\0\0\0\0\0", 12));  // a model of no parts
    CModel* first = createModelByExtension("A.BIN");
    CModel* second = createModelByExtension("a.bin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(dynamic_cast<CZyl3DModel*>(first), nullptr);
    EXPECT_EQ(first->referenceCount(), 2);
    EXPECT_EQ(findModel("a.BiN"), first);

    first->release();
    EXPECT_EQ(findModel("a.bin"), first);  // one holder left
    second->release();
    EXPECT_EQ(findModel("a.bin"), nullptr);
    EXPECT_FALSE(globalModelList().contains(first));
}

TEST_F(ModelFactory, ModelsNotSharedAreMadeAfreshPerRequest) {
    CModel* first = createModelByExtension("plane.acm");
    CModel* second = createModelByExtension("plane.acm");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->referenceCount(), 1);
    first->release();
    second->release();
    EXPECT_EQ(findModel("plane.acm"), nullptr);
}

TEST_F(ModelFactory, TheExtensionStartsAtTheFirstDot) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    folder.write("models/beacon.SMF", "C3DModel\n4\n0\n0,50\n");
    CModel* smf = createModelByExtension("beacon.SMF");
    EXPECT_NE(dynamic_cast<CZyl3DModel*>(smf), nullptr);
    smf->release();
    EXPECT_EQ(createModelByExtension(""), nullptr);
    EXPECT_EQ(createModelByExtension(nullptr), nullptr);

    const struct {
        const char* name;
        const char* message;
    } kRefused[] = {
        {"a.b.bin", "unknown model extension (a.b.bin)"},
        {"hangar", "model filename (hangar) needs an extension"},
        {"tree.arm", "Model type not in class dictionary"},  // no articulated class yet
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.name);
        ScopedFatalCatcher fatal;
        try {
            createModelByExtension(c.name);
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Model, SizeAndRadiusComeFromTheBox) {
    TestModel model;
    model.setSize({-1.0, 0.0, -2.0}, {3.0, 5.0, 2.0});
    double dx = 0, dy = 0, dz = 0;
    model.getSize(dx, dy, dz);
    EXPECT_EQ(dx, 4.0);
    EXPECT_EQ(dy, 5.0);
    EXPECT_EQ(dz, 4.0);
    EXPECT_EQ(model.getRadius(), 5.0f);
}

TEST(Model, RegisteringTwiceListsTheModelOnce) {
    TestModel model;
    model.registerModel("one.bin");
    model.registerModel("two.bin");
    EXPECT_STREQ(model.name(), "two.bin");
    int listed = 0;
    for (std::size_t i = 0; i < globalModelList().count(); ++i) listed += globalModelList().at(i) == &model;
    EXPECT_EQ(listed, 1);
}

TEST(GlobalModels, OnlyArticulatedModelsLoseTheirPartCallbacksEachFrame) {
    ArticulatedProbe articulated;
    articulated.registerModel("tree.arm");
    TestModel plain;
    plain.registerModel("hut.bin");
    updateGlobalModels();
    updateGlobalModels();
    EXPECT_EQ(articulated.clears, 2);
}

}  // namespace
