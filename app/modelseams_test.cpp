#include "app/modelseams.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/registrations.h"
#include "core/input/testing/input_testing.h"
#include "core/models/aircraftmodel.h"
#include "core/models/camera.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "ui/windows/quickflight.h"
#include "wincore/testing/joystick_manager.h"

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

namespace {

TEST(ModelSeams, TheRunCommandsAirplaneLoadsItsModelThroughItsDetailFile) {
    ScopedTempCurrentFolder folder;
    ScopedKeyManager keys;
    ScopedJoystickManager joysticks;
    namespace fs = std::filesystem;
    fs::copy(fs::path(ZYL_PROGRAM_DIR) / "world", "world", fs::copy_options::recursive);
    fs::copy(fs::path(ZYL_PROGRAM_DIR) / "models", "models", fs::copy_options::recursive);
    installRegistrations();
    startSituation();
    ASSERT_NE(situation, nullptr);
    startQuickFlight();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    CModelManager* manager = user->dayModelManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isKeyframed());
    EXPECT_STREQ(manager->getCurrentModelName(), "zylhawk.acm");
    auto* model = dynamic_cast<CKeyframeModel*>(manager->getCurrentModel());
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->aircraft(), nullptr);
    EXPECT_EQ(model->aircraft()->partCount(), 16);
    EXPECT_EQ(manager->getRadius(), 36);  // the wing's span
    stopSituation();
}

}  // namespace
