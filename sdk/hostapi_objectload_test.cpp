/*
 * Drives the load-completion entry through the host table against a live situation, checking its 1
 * or 0 answer and the camera manager it gives a model object.
 */
#include <gtest/gtest.h>

#include "core/models/camera.h"
#include "core/sim/modelobject.h"
#include "core/sim/worldobject.h"
#include "sdk/testing/hostapi_testing.h"

namespace {

class ObjectLoadEntryTest : public HostApiSituationTest {
protected:
    static SDLLObjectRef loadRefOf(const CWorldObject* object) {
        return SDLLObjectRef{static_cast<std::int32_t>(object->serial()), 0, 0};
    }
    std::int32_t complete(const SDLLObjectRef* ref) const {
        return entry<ZylCompleteObjectLoadFn>(kHostCompleteObjectLoad)(ref);
    }
};

TEST_F(ObjectLoadEntryTest, ModelObjectsGetCamerasAndUnknownReferencesNothing) {
    auto* model = new CModelObject;
    situation->addObject(model);
    auto* plain = new CWorldObject;
    situation->addObject(plain);
    ASSERT_EQ(model->getCameraManager(), nullptr);

    const SDLLObjectRef modelRef = loadRefOf(model);
    EXPECT_EQ(complete(&modelRef), 1);
    CCameraManager* cameras = model->getCameraManager();
    ASSERT_NE(cameras, nullptr);
    // A second completion answers 1 again and must keep the manager made by the first; a rebuilt
    // one would fail the pointer comparison.
    EXPECT_EQ(complete(&modelRef), 1);
    EXPECT_EQ(model->getCameraManager(), cameras);

    // A plain object still answers 1: the result tells that the reference resolved, not that
    // cameras were made.
    const SDLLObjectRef plainRef = loadRefOf(plain);
    EXPECT_EQ(complete(&plainRef), 1);

    const SDLLObjectRef unknown{static_cast<std::int32_t>(plain->serial() + 1000), 0, 0};
    const SDLLObjectRef empty{};
    EXPECT_EQ(complete(&unknown), 0);
    EXPECT_EQ(complete(&empty), 0);
    EXPECT_EQ(complete(nullptr), 0);
}

}  // namespace
