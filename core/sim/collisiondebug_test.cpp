/*
 * Checks that a collision debug object can be created through the registry, filled from text and
 * made current, while its models stay undrawn. Test models count their draw calls, and a plain
 * model object with the same model serves as the control.
 */
#include "core/sim/collisiondebug.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/object/registry.h"
#include "core/sim/testing/object_testing.h"
#include "engine/testing/draw_state.h"

namespace {

// Gives the draw count of the first day model, or -1 when none was loaded, so a failed load cannot
// pass for a model that was not drawn. The cast relies on the test registering TestModel as the
// model class.
int modelDraws(CModelObject& object) {
    CModelManager* manager = object.dayModelManager();
    if (manager == nullptr || manager->getEntryCount() == 0) return -1;
    return static_cast<TestModel*>(manager->entry(0)->model)->draws;
}

TEST(CollisionDebug, AStreamEntryMakesASelectableObjectWhoseModelsAreNotDrawn) {
    ScopedDrawState state;
    ScopedAttentionObjects attention;
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("3dmd"), &newObject<TestModel>);
    registry.add(category::wobj, makeTag("cldb"), &newCollisionDebug);
    gCurrentObject = gCameraObject = gFocusObject = nullptr;

    std::unique_ptr<CStreamableObject> made(gZylInstance->create(category::wobj, makeTag("cldb")));
    auto* debug = dynamic_cast<CCollisionDebug*>(made.get());
    ASSERT_NE(debug, nullptr);
    readFromText(*debug, "<bgno>\n<geop>\n37 37'07.00\"N\n122 22'30.00\"W\n120\n<name>\nProbe\n<endo>\n");
    EXPECT_STREQ(debug->getName().text(), "Probe");
    EXPECT_NEAR(debug->position().altitude, 120.0, 1e-9);
    EXPECT_TRUE(debug->testGestalt(gestalt::modelObject));

    EXPECT_EQ(debug->makeCurrent(1, 1), gestalt::selectable);
    EXPECT_EQ(gCurrentObject, debug);
    debug->makeCurrent(0, 0);

    // The same model on a plain model object is drawn; on this one, and on its copy, not.
    CModelObject plain;
    plain.loadModel("probe.bin", makeTag("comp"), 0, 0);
    debug->loadModel("probe.bin", makeTag("comp"), 0, 0);
    plain.drawDetail();
    debug->drawDetail();
    std::unique_ptr<CWorldObject> copy(debug->clone());
    ASSERT_NE(dynamic_cast<CCollisionDebug*>(copy.get()), nullptr);
    copy->drawDetail();
    // The plain object's single draw proves that the model loads and counts, which gives the zeros
    // below their meaning.
    EXPECT_EQ(modelDraws(plain), 1);
    EXPECT_EQ(modelDraws(*debug), 0);
    EXPECT_EQ(modelDraws(*static_cast<CModelObject*>(copy.get())), 0);

    // Four letters and the terminating zero.
    char signature[5];
    debug->classSignature(signature);
    EXPECT_STREQ(signature, "cldb");
}

}  // namespace
