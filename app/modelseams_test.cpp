/*
 * Checks the hooks that installModelSeams() puts in place by driving real camera managers, key
 * events and a running flight through them. The camera tests register small camera classes by tag,
 * let a manager create them, then dispatch key ids and read which camera is current and what it
 * received. The flight tests start the sample situation in a temporary folder and look at the
 * loaded model, the listener and the globe's viewer. Hooks, key bindings and the situation are
 * process-wide state, so scoped objects restore them and their declaration order matters: whatever
 * uses a hook must be destroyed before the hook is.
 */
#include "app/modelseams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "app/cameraseams.h"
#include "app/registrations.h"
#include "core/input/testing/input_testing.h"
#include "core/models/aircraftmodel.h"
#include "core/models/camera.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/weather/testing/star_testing.h"
#include "support/tag.h"
#include "app/testing/program_data_testing.h"
#include "wincore/testing/joystick_manager.h"
#include "core/models/modelworld.h"
#include "core/models/cameraworld.h"
// ---- the articulated model editor the object editor opens ----
#include <memory>

#include "shape/editors/articmodeleditor.h"
#include "shape/articeditormaker.h"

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
    // Each setter returns the pointer it replaces, kept for the destructor, and leaves null
    // behind, so installModelSeams() starts from the same empty state whatever ran before.
    ScopedModelSeams()
        : cameras_(setCameraWorld(nullptr)), models_(setModelWorld(nullptr)), makers_(setArticEditorMaker(nullptr)) {
        installModelSeams();
    }
    // Restores the records as well as the three pointers, since camera use during a test may
    // change them and a later test in the same process would see it.
    ~ScopedModelSeams() {
        programCameraRecords() = records_;
        setCameraWorld(cameras_);
        setModelWorld(models_);
        setArticEditorMaker(makers_);
    }

private:
    CCameraWorld* cameras_;
    CModelWorld* models_;
    CArticEditorMaker* makers_;
    // A copy, not a reference. Member initialisers run before the constructor body, so it holds
    // the records from before installModelSeams().
    const SProgramCameraRecords records_ = programCameraRecords();
};

// ---- the articulated model editor the object editor opens ----
TEST(ModelSeams, TheObjectEditorGetsAnArticulatedModelEditorWithoutAModel) {
    // This holds only while no earlier test leaves a maker installed, which is why
    // ScopedModelSeams puts the old one back.
    EXPECT_EQ(std::unique_ptr<CCad>(articEditorMaker().makeArticEditor()), nullptr) << "none before start-up";
    ScopedModelSeams seams;
    // Declared after the seams, so the editor is destroyed while they are still installed. The
    // caller owns what makeArticEditor() returns.
    std::unique_ptr<CCad> made(articEditorMaker().makeArticEditor());
    auto* editor = dynamic_cast<CArticModelEditor*>(made.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->model, nullptr);
    EXPECT_STREQ(editor->prompt.text(), "articulated> ");
}

TEST(ModelSeams, CameraKeysBringTheirCameraForwardWhileTheManagerIsActive) {
    ScopedKeyManager keys(true);
    ScopedControlState state;
    CControlEventManager events;
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("spot"), &newObject<Spot>);
    registry.add(category::came, makeTag("chas"), &newObject<Chase>);
    ScopedModelSeams seams;
    {
        // The inner block ends the manager's life before events and the seams go, so the binding
        // count can be checked after it.
        CCameraManager manager;
        manager.addCameraByType(makeTag("spot"), nullptr);
        manager.addCameraByType(makeTag("chas"), nullptr);
        manager.prepareCameras();
        // dispatchKeyId() returns how many bindings took the key: 0 until selectCamera(true) makes
        // the manager active, 1 afterwards.
        EXPECT_EQ(events.dispatchKeyId(makeTag("cam3")), 0);  // not active yet
        manager.selectCamera(true);
        EXPECT_EQ(events.dispatchKeyId(makeTag("cam3")), 1);
        // The key's number is not the camera's place in the manager: with spot added first and
        // chas second, cam3 picks chas and cam2 picks spot.
        EXPECT_EQ(manager.getCurrentCameraTag(), makeTag("chas"));
        EXPECT_TRUE(manager.getCurrentCamera()->isActive());
        events.dispatchKeyId(makeTag("cam1"));  // no cockpit camera: nothing changes
        EXPECT_EQ(manager.getCurrentCameraTag(), makeTag("chas"));
        events.dispatchKeyId(makeTag("cam2"));
        EXPECT_EQ(manager.getCurrentCameraTag(), makeTag("spot"));
    }
    EXPECT_EQ(events.managers().count(), 0u);  // the bindings went with the manager
}

// A spot camera with one acknowledged and one held command, and a record of plug-in keys.
class KeyedSpot : public CCamera {
public:
    KeyedSpot() : CCamera(makeTag("spot")) {}
    // The callbacks capture nothing and get the camera as an argument. The downcast holds because
    // a KeyedSpot binds them for itself.
    void bindKeys() override {
        bindKey(
            makeTag("czri"), [](CCamera& c) { ++static_cast<KeyedSpot&>(c).zoomed; }, true);
        bindKey(
            makeTag("cplf"), [](CCamera& c) { ++static_cast<KeyedSpot&>(c).panned; }, false);
        // An id without a key must be harmless both to bind here and to unbind below.
        bindKey(
            makeTag("zzzz"), [](CCamera& c) { ++static_cast<KeyedSpot&>(c).panned; }, false);  // no such key
    }
    void unbindKeys() override {
        unbindKey(makeTag("czri"));
        unbindKey(makeTag("cplf"));
        unbindKey(makeTag("zzzz"));
    }
    void onPluginKey(std::uint32_t id, std::intptr_t userData) override {
        // Keeps the low 32 bits of the user data, enough for the small values the test binds, so
        // each entry compares as a plain pair.
        pluginKeys.push_back({id, static_cast<std::uint32_t>(userData)});
    }
    int zoomed = 0;
    int panned = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pluginKeys;
};

TEST(ModelSeams, ACamerasOwnKeysReachItOnlyWhileItIsTheActiveCamera) {
    ScopedKeyManager keys(true);
    ScopedControlState state;
    CControlEventManager events;
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("spot"), &newObject<KeyedSpot>);
    registry.add(category::came, makeTag("chas"), &newObject<Chase>);
    ScopedModelSeams seams;
    {
        CCameraManager manager;
        // The static_cast relies on the registry entry above, which makes a KeyedSpot for this
        // tag. The pointer is used only inside this block, while the manager lives.
        auto* spot = static_cast<KeyedSpot*>(manager.addCameraByType(makeTag("spot"), nullptr));
        manager.addCameraByType(makeTag("chas"), nullptr);
        manager.prepareCameras();
        EXPECT_EQ(events.dispatchKeyId(makeTag("czri")), 0);  // not active yet
        manager.selectCamera(true);
        ASSERT_EQ(manager.getCurrentCamera(), spot);
        EXPECT_EQ(events.dispatchKeyId(makeTag("czri")), 1);
        EXPECT_EQ(events.dispatchKeyId(makeTag("cplf")), 1);
        EXPECT_EQ(spot->zoomed, 1);
        EXPECT_EQ(spot->panned, 1);
        // A plug-in key bound while active takes effect at once, by tag or by code.
        spot->bindPluginKey(makeTag("plgk"), 7);
        // The second argument lands above the low 16 bits of the id: (0x2 << 16) | 0x1E gives
        // 0x2001E, the id dispatched below.
        spot->bindPluginKeyCode(0x1E, 0x2, 9);
        EXPECT_EQ(events.dispatchKeyId(makeTag("plgk")), 1);
        EXPECT_EQ(events.dispatchKeyId(0x2001E), 1);
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> plugged = {{makeTag("plgk"), 7u}, {0x2001Eu, 9u}};
        EXPECT_EQ(spot->pluginKeys, plugged);

        events.dispatchKeyId(makeTag("cam3"));  // the chase camera: the spot's keys go
        EXPECT_EQ(manager.getCurrentCameraTag(), makeTag("chas"));
        EXPECT_FALSE(spot->isActive());
        EXPECT_EQ(events.dispatchKeyId(makeTag("czri")), 0);
        EXPECT_EQ(events.dispatchKeyId(makeTag("plgk")), 0);
        EXPECT_EQ(spot->zoomed, 1);
        // Coming back binds the camera's own keys again, exactly once: a doubled binding would
        // return 2 and raise zoomed from 1 to 3.
        events.dispatchKeyId(makeTag("cam2"));
        EXPECT_EQ(events.dispatchKeyId(makeTag("czri")), 1);
        EXPECT_EQ(spot->zoomed, 2);
    }
    EXPECT_EQ(events.managers().count(), 0u);  // every binding went with its camera
}

}  // namespace

namespace {

// The run command's quick flight of the sample airplane, from the program folder's data.
class SampleQuickFlight : public ::testing::Test {
protected:
    // folder_ already exists when this runs, so the relative targets "world" and "models" land in
    // the temporary folder. The data must be there before startSituation(). A failed assertion
    // here skips the test body, but TearDown() still runs.
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "world", "world", fs::copy_options::recursive);
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "models", "models", fs::copy_options::recursive);
        placeStarCatalogue();
        installRegistrations();
        startSituation();
        ASSERT_NE(situation, nullptr);
        flyDefaultSituation();
    }
    // Runs after the test body's locals are gone. A test whose cameras or seams the situation may
    // still use stops it itself first, so stopSituation() must accept a second call.
    void TearDown() override { stopSituation(); }

    // First member, so it is created first and removed last, after the key and joystick managers.
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
};

TEST_F(SampleQuickFlight, TheRunCommandsAirplaneLoadsItsModelThroughItsDetailFile) {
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
}

// A camera that holds the listener still, as the fly-by camera does.
class StillCamera : public CCamera {
public:
    StillCamera() : CCamera(makeTag("flyb")) {}
    // A nonzero answer makes the listener's velocity zero even while the target moves.
    int isListenerStationary() const override { return 1; }
};

TEST_F(SampleQuickFlight, TheViewOfTheCameraObjectPlacesTheListenerAndTheGlobesViewer) {
    auto* user = dynamic_cast<CSimulatedObject*>(userVehicle());
    ASSERT_NE(user, nullptr);
    // The listener follows only views of gCameraObject, so the checks below mean something only if
    // that is the user's airplane.
    ASSERT_EQ(gCameraObject, user);
    ScopedModelSeams seams;
    user->setVelocityWorld(SVector(10.0, -2.0, 55.0));

    SPosition eye = user->position();
    eye.altitude += 40.0;
    CCamera moving(makeTag("spot"));
    moving.setEyePosition(eye);
    // update() gives the camera its target, and setView() then passes the view on, so the order
    // matters.
    moving.update(user);
    moving.setView(0.1, 0.0, -1.0);
    EXPECT_EQ(situation->getListenerPosition().altitude, eye.altitude);
    EXPECT_EQ(situation->getListenerVelocity().z, 55.0);  // the target's, not the eye's
    // The heading of -1.0 is wrapped by a full turn into the positive range: 2 * kCameraPi - 1.0,
    // about 5.283.
    EXPECT_NEAR(situation->getListenerOrientation().heading, 2 * kCameraPi - 1.0, 1e-9);
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(globe->viewPosition().altitude, eye.altitude);

    StillCamera still;
    still.setEyePosition(eye);
    still.update(user);
    still.setView(0.0, 0.0, 0.0);
    // The target still moves at 55.0, so the zero comes from the camera's answer alone.
    EXPECT_EQ(situation->getListenerVelocity().z, 0.0);

    // Another object's view leaves the listener where it is.
    SPosition elsewhere = eye;
    // Far enough from eye that a listener moved by mistake would show in the altitude.
    elsewhere.altitude += 1000.0;
    CCamera other(makeTag("spot"));
    other.setEyePosition(elsewhere);
    other.update(nullptr);
    other.setView(0.0, 0.0, 0.0);
    EXPECT_EQ(situation->getListenerPosition().altitude, eye.altitude);

    {
        ScopedFlightEvents events;
        CCamera::announceName("Spot Camera");
        ASSERT_EQ(events.kept().size(), 1u);
        EXPECT_STREQ(events.kept().back()->text.text(), "Spot Camera");
        EXPECT_EQ(events.kept().back()->flags, 2);
        // Fixed point with 16 fraction bits: 5 << 16 is 327680, at 65536 to the second.
        EXPECT_EQ(events.kept().back()->countdown, 5 << 16);  // shown for 5 s
    }
    stopSituation();  // before the cameras and seams of this test go
}

}  // namespace
