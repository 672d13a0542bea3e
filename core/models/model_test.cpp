// Models made from file names: the class by extension, shared models by name, references.
#include "core/models/model.h"

#include <gtest/gtest.h>

#include <string>

#include "core/models/globalmodels.h"
#include "core/models/simplepart.h"
#include "core/models/testing/model_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// Says it is articulated and counts the calls to removeAllCallbacks, so a test can see how often
// the frame update reached it.
class ArticulatedProbe : public TestModel {
public:
    bool isArticulated() const override { return true; }
    void removeAllCallbacks() override { ++clears; }
    int clears = 0;
};

// Registers just two model classes: names ending in .bin and .smf come out as CZyl3DModel, .acm as
// TestModel. An extension whose class is not registered here, such as .arm, ends in the class
// dictionary error.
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
    // The length is given because the text holds zero bytes; without it the string would end after
    // the first character.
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
    // The list has to drop the model along with its last holder, or it would go on pointing at a
    // model nobody holds.
    EXPECT_FALSE(globalModelList().contains(first));
}

TEST_F(ModelFactory, ModelsNotSharedAreMadeAfreshPerRequest) {
    CModel* first = createModelByExtension("plane.acm");
    CModel* second = createModelByExtension("plane.acm");
    // Both models are alive at this point, so different addresses prove two objects. Releasing the
    // first before making the second could let the memory be reused.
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

    // The messages are compared whole. "a.b.bin" is refused because its extension is read as
    // ".b.bin", not ".bin".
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
            // Reached only when the call returns without a fatal error, so a name accepted by
            // mistake fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Model, SizeAndRadiusComeFromTheBox) {
    TestModel model;
    // The sides are maximum minus minimum: 3 - (-1) = 4, 5 - 0 = 5 and 2 - (-2) = 4. The radius
    // expected below equals the longest side, not half the diagonal, which would be about 3.77.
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
    // Counts the entries that point at this model, so other models in the list would not disturb
    // the result.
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

namespace {

// The simple model wrapper, made by its class tag as a scenery file names it.
class SimpleModelWrapper : public ::testing::Test {
protected:
    SimpleModelWrapper() : current(folder.path()) {
        registry.add(category::modl, makeTag("smmd"), &newObject<CZylSimpleModel>);
        // One triangle in the plane z = 0, from (0, 0) to (4, 2), textured "tri.raw".
        folder.write("models/tri.txt",
                     "1\n3,1,1,0\nv1\n1,1,32,0,0,tri.raw\n\"\"\n"
                     "0,0,0,0,0,1,0,0\n4,0,0,0,0,1,1,0\n0,2,0,0,0,1,0,1\n0,1,2\n");
    }
    // Declared before the current folder, so it is built first and destroyed last: the folder
    // still exists while the tests run in it.
    TempFolder folder;
    ScopedCurrentFolder current;
    ScopedModelRegistry registry;
};

TEST_F(SimpleModelWrapper, LoadsItsRecordSharesItByNameAndHitsItsFaces) {
    CModel* model = createModelByTag("tri.txt", makeTag("smmd"));
    auto* simple = dynamic_cast<CZylSimpleModel*>(model);
    ASSERT_NE(simple, nullptr);
    ASSERT_NE(simple->mesh(), nullptr);
    EXPECT_EQ(simple->mesh()->vertexCount(), 3);
    SVector minimum, maximum;
    model->getBoundingBox(minimum, maximum);
    EXPECT_EQ(maximum.x, 4.0);
    EXPECT_EQ(maximum.y, 2.0);
    EXPECT_FLOAT_EQ(model->getRadius(), 4.0f);

    EXPECT_EQ(createModelByTag("TRI.TXT", makeTag("smmd")), model) << "shared by name";
    EXPECT_EQ(model->referenceCount(), 2);
    // Gives back the hold taken by the second request; the first one keeps the model alive for the
    // checks that follow.
    model->release();

    // Through the triangle, beside it, and missing the box altogether.
    EXPECT_TRUE(model->segmentHits(SVector(1, 0.5, -1), SVector(1, 0.5, 1)));
    // The slanted edge is x/4 + y/2 = 1. The point (1, 0.5) gives 0.5 and lies inside; (3.5, 1.8)
    // gives 1.775, outside the triangle though still within its 4 by 2 box.
    EXPECT_FALSE(model->segmentHits(SVector(3.5, 1.8, -1), SVector(3.5, 1.8, 1)));
    SModelHit hit;
    EXPECT_TRUE(model->segmentHitNearest(SVector(1, 0.5, -1), SVector(1, 0.5, 3), hit));
    // The hit is a fraction of the segment, not a distance: from z = -1 to z = 3 the plane z = 0
    // lies 1 of 4 units along.
    EXPECT_NEAR(hit.best, 0.25, 1e-6);

    StringList files;
    model->collectFileNames(files);
    ASSERT_GE(files.count(), 1u);
    EXPECT_STREQ(files.at(1)->text(), "models\\tri.txt");

    CZylSimpleModel copy;
    copy.copyFrom(*simple);
    ASSERT_NE(copy.mesh(), nullptr);
    // The copy gets a mesh of its own and starts with one reference, whatever the source's count.
    EXPECT_NE(copy.mesh(), simple->mesh());
    EXPECT_EQ(copy.mesh()->vertexCount(), 3);
    EXPECT_EQ(copy.referenceCount(), 1);
    model->release();
}

TEST_F(SimpleModelWrapper, AMissingFileAndAnEmptyWrapperAreFatal) {
    CZylSimpleModel empty;
    EXPECT_FATAL(empty.load("gone.txt"), "Can't open file gone.txt");
    EXPECT_FATAL(empty.draw(), "Can't draw null model");
    // With no mesh loaded a hit test just answers no, while drawing is fatal.
    EXPECT_FALSE(empty.segmentHits(SVector(0, 0, -1), SVector(0, 0, 1)));
}

}  // namespace
