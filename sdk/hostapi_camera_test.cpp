/*
 * Calls the camera entries through the host table, as a plug-in does, and checks what reaches the
 * camera layer and the vehicle. Pan and zoom land in static members of CCamera, so the fixture
 * saves them before a test and puts them back after it. Tests that need a view first call
 * viewed(), or make a vehicle of their own, and set gCurrentObject, from which the situation finds
 * the viewed object. Panel requests only show their effect after the vehicle's
 * selectModelManager(), and notices are read back from the scoped event record.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/base/framestep.h"
#include "core/base/testing/streamtext.h"
#include "core/models/camera.h"
#include "core/models/exteriorcamera.h"
#include "core/models/interiorcamera.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/modelobject.h"
#include "core/sim/testing/cockpit_testing.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"

namespace {

// A cockpit whose panel is shown or hidden.
class ShownCockpit : public CQuietCockpit {
public:
    bool showsCockpit() const override { return shown; }
    void showCockpit(bool on) override { shown = on; }
    // Starts shown, so the first show request in the test meets a panel that needs no change.
    bool shown = true;
};

// The view offsets, the zooms and frameStep outlive a test; without the restore in TearDown one
// test's pan or decay step would reach the next.
class CameraEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        // TearDown restores by index, so this order (pitch, heading, exterior zoom, current zoom)
        // must match the one there.
        saved_ = {CCamera::viewPitchOffset, CCamera::viewHeadingOffset, CCamera::exteriorCamZoom, CCamera::currentZoom};
        savedStep_ = frameStep;
    }
    void TearDown() override {
        // Cleared before the base class takes the situation down, so the global does not point at
        // the test's object meanwhile.
        gCurrentObject = nullptr;
        HostApiSituationTest::TearDown();
        CCamera::viewPitchOffset = saved_[0];
        CCamera::viewHeadingOffset = saved_[1];
        CCamera::exteriorCamZoom = saved_[2];
        CCamera::currentZoom = saved_[3];
        frameStep = savedStep_;
    }
    // The viewed object with a spot camera (current) and a fly-by camera.
    CModelObject* viewed() {
        // Handed to the situation with addObject and not deleted here. The entries ask
        // situation->viewObject(), and setting gCurrentObject is enough to make this object the
        // answer.
        auto* user = new CModelObject;
        user->completeLoad();
        situation->addObject(user);
        gCurrentObject = user;
        spot_ = new CSpotCam;
        flyBy_ = new CFlyByCam;
        user->getCameraManager()->addCamera(spot_);
        user->getCameraManager()->addCamera(flyBy_);
        // Selected through the manager rather than the entry, so the entry under test has not yet
        // run when a test starts.
        user->getCameraManager()->selectCameraByTag(makeTag("spot"));
        return user;
    }

    std::array<std::int32_t, 4> saved_{};
    std::int32_t savedStep_ = 0;
    CCamera* spot_ = nullptr;
    CCamera* flyBy_ = nullptr;
};

TEST_F(CameraEntriesTest, WithoutAViewedObjectNothingChanges) {
    // 11 and 22 are mere markers. Had the entries acted, the pan below would leave 5215 and the
    // zoom 65535.
    CCamera::viewPitchOffset = 11;
    CCamera::exteriorCamZoom = 22;
    EXPECT_EQ(entry<ZylCurrentCameraFn>(kHostCurrentCamera)(), 0);
    entry<ZylSelectTagFn>(kHostSelectCamera)(static_cast<std::int32_t>(makeTag("flyb")));
    entry<ZylPanCameraFn>(kHostPanCamera)(0.5f, 0.5f, 0);
    entry<ZylZoomCameraFn>(kHostZoomCamera)(1.0f);
    // Relies on the indices from the right panel to hide running without a gap and on all of them
    // taking no arguments. kHostSelectPanel needs a tag and is called separately.
    for (int panel = kHostSelectRightPanel; panel <= kHostHidePanel; ++panel) entry<ZylPanelActionFn>(panel)();
    entry<ZylSelectTagFn>(kHostSelectPanel)(static_cast<std::int32_t>(makeTag("main")));
    EXPECT_EQ(CCamera::viewPitchOffset, 11);
    EXPECT_EQ(CCamera::exteriorCamZoom, 22);
}

TEST_F(CameraEntriesTest, TheViewedObjectSelectsAndAttachesItsCamera) {
    CModelObject* user = viewed();
    const auto current = entry<ZylCurrentCameraFn>(kHostCurrentCamera);
    const auto select = entry<ZylSelectTagFn>(kHostSelectCamera);
    EXPECT_EQ(current(), static_cast<std::int32_t>(makeTag("spot")));
    select(0);
    EXPECT_EQ(user->currentCamera(), spot_) << "tag 0 changes nothing";
    // A non-zero pan rate beforehand makes the reset by attach() visible; from 0 the check below
    // would prove nothing.
    CCamera::viewPitchOffset = 300;
    select(static_cast<std::int32_t>(makeTag("flyb")));
    EXPECT_EQ(user->currentCamera(), flyBy_);
    EXPECT_EQ(current(), static_cast<std::int32_t>(makeTag("flyb")));
    EXPECT_EQ(CCamera::currentCamera, flyBy_);
    EXPECT_EQ(CCamera::viewPitchOffset, 0) << "attached: the pan rates back to 0";
    // An outside camera has no panels to select.
    entry<ZylSelectTagFn>(kHostSelectPanel)(static_cast<std::int32_t>(makeTag("main")));
    // The fly-by camera is no CCockpitCam, so the entry's dynamic_cast gives null and the call
    // ends there.
    entry<ZylPanelActionFn>(kHostHomePanel)();
    EXPECT_EQ(user->currentCamera(), flyBy_);
}

TEST_F(CameraEntriesTest, PanAndZoomAreConvertedToTheCameraUnits) {
    viewed();
    const auto pan = entry<ZylPanCameraFn>(kHostPanCamera);
    // 0.5 * 32768 / pi is 5215.19, cut to 5215.
    pan(0.5f, 0.0f, 0);
    EXPECT_EQ(CCamera::viewPitchOffset, 5215);
    EXPECT_EQ(CCamera::viewHeadingOffset, 0);
    // A quarter of 2621 is 655.25, cut to 655. Each pan sets the rates afresh before the decay, so
    // 5215 becomes 4560, and the negative heading moves towards 0 in the same way, to -4560.
    frameStep = 2621;
    pan(0.5f, -0.5f, 1);
    EXPECT_EQ(CCamera::viewPitchOffset, 5215 - 655) << "decayed a quarter of the frame step";
    EXPECT_EQ(CCamera::viewHeadingOffset, -5215 + 655);
    // 0.01 gives a rate of 104, less than the decay of 655; without the stop it would swing to
    // -551.
    pan(0.01f, 0.0f, 1);
    EXPECT_EQ(CCamera::viewPitchOffset, 0) << "stops at 0";
    // 1.0 * 65535 is 65535. It reaches the exterior zoom as well as the current one because the
    // spot camera is in view.
    entry<ZylZoomCameraFn>(kHostZoomCamera)(1.0f);
    EXPECT_EQ(CCamera::exteriorCamZoom, 65535);
    EXPECT_EQ(CCamera::currentZoom, 65535);
}

TEST_F(CameraEntriesTest, ShowAndHideToggleThePanelOnTheVehiclesNextUpdate) {
    // The registry and the part maker must be in place before readFromText, which creates the
    // cameras and the cockpit through them.
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    registry.add(category::came, makeTag("spot"), &newObject<CSpotCam>);
    // Static so that the maker can set it without a capture, and reset below because its value
    // would outlive a repeated run of the test.
    static ShownCockpit* cockpit;
    cockpit = nullptr;
    ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
        return tag == makeTag("ckmg") ? (cockpit = new ShownCockpit) : nullptr;
    });
    CVehicle vehicle("plan");
    readFromText(vehicle, kCockpitAndSpotVehicle, "sveh");
    ASSERT_NE(cockpit, nullptr);
    gCurrentObject = &vehicle;
    vehicle.getCameraManager()->selectCameraByTag(makeTag("cock"));
    const auto show = entry<ZylPanelActionFn>(kHostShowPanel);
    const auto hide = entry<ZylPanelActionFn>(kHostHidePanel);
    show();
    // Stands for the vehicle's next update: this call serves the pending show or hide request.
    vehicle.selectModelManager();
    EXPECT_TRUE(cockpit->shown) << "shown already: nothing to do";
    hide();
    EXPECT_TRUE(cockpit->shown) << "not before the update";
    vehicle.selectModelManager();
    EXPECT_FALSE(cockpit->shown);
    show();
    vehicle.selectModelManager();
    EXPECT_TRUE(cockpit->shown);
    EXPECT_EQ(vehicle.panelToggleRequested(), 0) << "not the VFR/IFR set";
    // From an outside camera neither acts.
    vehicle.getCameraManager()->selectCameraByTag(makeTag("spot"));
    hide();
    vehicle.selectModelManager();
    EXPECT_TRUE(cockpit->shown);
    // The vehicle is a local and dies at the end of this body, before TearDown runs, so the global
    // has to be cleared here.
    gCurrentObject = nullptr;
}

TEST_F(CameraEntriesTest, ANoticeIsAFlightEventOfItsWholeSeconds) {
    ScopedFlightEvents events;
    entry<ZylNoticeToUserFn>(kHostNoticeToUser)("x", 3);
    entry<ZylNoticeToUserFn>(kHostNoticeToUser)(nullptr, 3);
    // An assertion that stops the test, since kept()[0] is read next. The null text has posted
    // nothing, hence one event for two calls.
    ASSERT_EQ(events.kept().size(), 1u);
    const CEvent* notice = events.kept()[0];
    // 3 seconds * 65536 is 196608.
    EXPECT_EQ(notice->countdown, 196608);
    EXPECT_EQ(notice->flags & 0xFFFF, 2);
    EXPECT_EQ(notice->vehicle, nullptr);
    EXPECT_EQ(events.texts()[0], "x");
}

}  // namespace
