#include "app/modelseams.h"

#include <gtest/gtest.h>

#include "core/input/testing/input_testing.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "support/tag.h"

namespace {

class Spot : public CCamera {
public:
    Spot() : CCamera(makeTag("spot")) {}
};
class Chase : public CCamera {
public:
    Chase() : CCamera(makeTag("chas")) {}
};

// The program's seams for the test's while.
class ScopedModelSeams {
public:
    ScopedModelSeams()
        : cameras_(setCameraServices(SCameraServices())), models_(setModelManagerServices(SModelManagerServices())) {
        installModelSeams();
    }
    ~ScopedModelSeams() {
        setCameraServices(cameras_);
        setModelManagerServices(models_);
    }

private:
    SCameraServices cameras_;
    SModelManagerServices models_;
};

TEST(ModelSeams, CameraKeysBringTheirCameraForwardWhileTheManagerIsActive) {
    ScopedKeyManager keys(true);
    ScopedControlState state;
    CControlEventManager events;
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("spot"), &newObject<Spot>);
    registry.add(category::came, makeTag("chas"), &newObject<Chase>);
    ScopedModelSeams seams;
    {
        CCameraManager manager;
        manager.addCameraByType(makeTag("spot"), nullptr);
        manager.addCameraByType(makeTag("chas"), nullptr);
        manager.prepareCameras();
        EXPECT_EQ(events.dispatchKeyId(makeTag("cam3")), 0);  // not active yet
        manager.selectCamera(true);
        EXPECT_EQ(events.dispatchKeyId(makeTag("cam3")), 1);
        EXPECT_EQ(manager.getCurrentCameraTag(), makeTag("chas"));
        EXPECT_TRUE(manager.getCurrentCamera()->isActive());
        events.dispatchKeyId(makeTag("cam1"));  // no cockpit camera: nothing changes
        EXPECT_EQ(manager.getCurrentCameraTag(), makeTag("chas"));
        events.dispatchKeyId(makeTag("cam2"));
        EXPECT_EQ(manager.getCurrentCameraTag(), makeTag("spot"));
    }
    EXPECT_EQ(events.managers().count(), 0u);  // the bindings went with the manager
}

}  // namespace
